// Signal extension: the mode-name lookup and the 1-D and 2-D extenders, with
// random lengths, growths, modes and ways (the name of a way included).
#include "fuzz_input.hpp"

namespace {
// The values of an a x b matrix; none when a size is negative.
long long area(int a, int b) { return a > 0 && b > 0 ? static_cast<long long>(a) * b : 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  const int variant = static_cast<int>(in.range(0, 6));
  const int mode = in.mode();
  const int R = in.length(40), C = in.length(40), outR = in.length(120), outC = in.length(120);
  const fuzz::Array x = fuzz::Array::input(in, variant < 3 ? R : area(R, C));
  const long long outCount =
      variant < 3 ? outR : area(variant == 4 ? R : outR, variant == 5 ? C : outC);
  fuzz::Array out = fuzz::Array::output(outCount);
  const std::string way = in.name(), way2 = in.name();
  const char *w1 = in.byte() % 16 == 0 ? nullptr : way.c_str(), *w2 = in.byte() % 16 == 0 ? nullptr : way2.c_str();
  switch (variant) {
    case 0: wextend_1D_center(x, R, out, outR, mode); break;
    case 1: wextend_1D_left(x, R, out, outR, mode); break;
    case 2: wextend_1D_right(x, R, out, outR, mode); break;
    case 3: wextend_2D(x, R, C, out, outR, outC, mode, w1, w2); break;
    case 4: wextend_2D_col(x, R, C, out, in.size(), outC, mode, w1); break;
    case 5: wextend_2D_row(x, R, C, out, outR, in.size(), mode, w1); break;
    default: {
      int parsed = -7;
      extend_method_parse(w1, &parsed);
      if (kelda_status() == KELDA_STATUS_OK ? parsed < ZPD || parsed > PER : parsed != -7) __builtin_trap();
      break;
    }
  }
  fuzz::check({&x}, {&out});
  return 0;
}
