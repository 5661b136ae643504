// One level of the 1-D transform, forward and inverse, in every variant:
// random signal and coefficient lengths, filters of the registry or of any
// length, modes in and out of range.
#include "fuzz_input.hpp"

namespace {

using fuzz::Array;

using fuzz::Filters;
using fuzz::filters;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  const int variant = static_cast<int>(in.range(0, 14));
  const int L = in.length(200), n = in.length(120), mode = in.mode();
  Filters f = filters(in, variant >= 5);
  const Array x = Array::input(in, L), y = Array::input(in, L);
  Array a = Array::output(n), d = Array::output(n);
  switch (variant) {
    case 0: dwt_neo(x, L, f.low, f.high, f.F, a, d, n, mode); break;
    case 1: dwt(x, L, f.low, f.high, f.F, a, d, n, mode); break;
    case 2: dwt_nex(x, L, f.low, f.high, f.F, a, d, n); break;
    case 3: dwt_no_extension(x, L, f.low, f.high, f.F, a, d, n); break;
    case 4: dwt_conv(x, L, f.low, f.high, f.F, a, d, n); break;
    // inverses: x and y are the coefficients (L of each), a the n samples
    case 5: idwt_neo(x, y, L, f.low, f.high, f.F, a, n); break;
    case 6: idwt_neo_per(x, y, L, f.low, f.high, f.F, a, n); break;
    case 7: idwt_approx_neo(x, L, f.low, f.F, a, n); break;
    case 8: idwt_detail_neo(x, L, f.high, f.F, a, n); break;
    case 9: idwt_complete(x, y, L, f.low, f.high, f.F, a, n); break;
    case 10: idwt_approx(x, L, f.low, f.F, a, n); break;
    case 11: idwt_detail(x, L, f.high, f.F, a, n); break;
    case 12: idwt_complete_ex(x, y, L, f.low, f.high, f.F, a, n, mode); break;
    case 13: idwt_approx_ex(x, L, f.low, f.F, a, n, mode); break;
    default: idwt_detail_ex(x, L, f.high, f.F, a, n, mode); break;
  }
  fuzz::check({&x, &y, &f.low, &f.high}, {&a, &d});
  return 0;
}
