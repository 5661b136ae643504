// Coefficient coding of vectors and matrices: random sizes (a matrix's
// R * C past INT_MAX only as sizes that no array backs, which must be
// refused or never reached), code ranges and flags.
#include "fuzz_input.hpp"

namespace {
// The values of an a x b matrix; none when a size is negative.
long long area(int a, int b) { return a > 0 && b > 0 ? static_cast<long long>(a) * b : 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  const int variant = static_cast<int>(in.range(0, 5));
  const int R = in.length(60), C = in.length(60);
  const long long count = variant < 3 ? R : area(R, C);
  const fuzz::Array x = fuzz::Array::input(in, count);
  fuzz::Array out = fuzz::Array::output(count);
  const int low = in.flag() ? static_cast<int>(in.range(-150, 150)) : in.size(300);
  const int high = in.flag() ? in.size(300) : INT_MIN, absFlag = in.size(2);
  switch (variant) {
    case 0: wcodemat(x, R, out, in.size(), low, high); break;
    case 1: wcodemat_abs(x, R, out, in.size(), low, high); break;
    case 2: wcodematd(x, R, out, in.size(), in.value(), in.value()); break;
    case 3: wcodemat_matrix(x, R, C, out, in.size(), in.size(), low, high, absFlag); break;
    case 4: wcodemat_matrix_row(x, R, C, out, in.size(), in.size(), low, high, absFlag); break;
    default: wcodemat_matrix_col(x, R, C, out, in.size(), in.size(), low, high, absFlag); break;
  }
  fuzz::check({&x}, {&out});
  return 0;
}
