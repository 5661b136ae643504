// The stationary transform, 1-D and 2-D, forward and inverse, single levels
// and multi-level drivers: signal and matrix sizes small and honest (each
// array as long as its length says), levels, row and column counts and the
// scratch column count now and then hostile, filters of the registry or of
// any length.
#include <algorithm>

#include "fuzz_input.hpp"

namespace {

using fuzz::Array;

using fuzz::Filters;
using fuzz::filters;

// Values of a k x n layout: what a call that accepts k and n reads or
// writes. Never more than the largest array; a call can only accept small k
// and n, which this leaves exact.
long long count(long long k, long long n) { return k > 0 && n > 0 ? std::min(k * n, Array::kMax) : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  const int variant = static_cast<int>(in.range(0, 12));
  Filters f = filters(in, variant >= 3 && variant != 7 && variant != 8 && variant != 9);
  if (variant <= 6) {
    const int n = in.length(160), N = in.level();
    // The layout's row count (N + 1 for the single matrix), or any count.
    const bool single = variant == 1 || variant == 5;
    const int rows = in.flag() ? (single && N < INT_MAX ? N + 1 : N) : in.size(8);
    const int cols = in.flag() ? n : in.size(160);
    const int m = in.flag() ? n : in.length(160);  // checked output lengths
    // Matrices read or written: rows x cols forward, rows x n or N x n inverse.
    const long long k = variant <= 2 ? count(rows, cols) : variant == 5 ? count(rows, n) : count(N, n);
    const Array x = Array::input(in, variant == 5 || variant == 6 ? k : n);
    const Array y = Array::input(in, variant == 6 ? k : n);
    // swt_conv and the multi-level inverses write n values unchecked.
    const long long aLen = variant == 1 || variant == 2 ? k : variant == 3 || variant == 4 ? m : n;
    Array a = Array::output(aLen), d = Array::output(variant == 0 ? n : variant == 2 ? k : 0);
    switch (variant) {
      case 0: swt_conv(x, n, a, n, d, n, f.low, f.high, f.F); break;
      case 1: swt_out1(x, n, a, rows, cols, f.low, f.high, f.F, N); break;
      case 2: swt_out2(x, n, a, d, rows, cols, f.low, f.high, f.F, N); break;
      case 3: iswt_conv_step(x, y, n, a, m, f.low, f.high, f.F, N); break;
      case 4: iswt_conv(x, y, n, a, m, f.low, f.high, f.F); break;
      case 5: iswt_input1(x, rows, n, a, m, f.low, f.high, f.F); break;
      default: iswt_input2(x, y, N, n, a, m, f.low, f.high, f.F); break;
    }
    fuzz::check({&x, &y, &f.low, &f.high}, {&a, &d});
    return 0;
  }
  const int R = in.length(48), C = in.length(48), N = in.level();
  const int scratchCols = in.flag() ? C : in.size(48);
  const long long area = count(R, C);
  // Stacks of K matrices: one for the single levels, N, or 3N + 1.
  const long long K = variant == 7 || variant == 10 ? 1 : variant == 9 || variant == 12 ? 3LL * N + 1 : N;
  const long long stack = K > 0 ? std::min(K * area, Array::kMax) : 0;
  const bool oneStack = variant == 9 || variant == 12;
  const Array x = Array::input(in, variant <= 9 ? area : stack);
  const Array h = Array::input(in, variant >= 10 && !oneStack ? stack : 0);
  const Array v = Array::input(in, variant >= 10 && !oneStack ? stack : 0);
  const Array dd = Array::input(in, variant >= 10 && !oneStack ? stack : 0);
  Array o1 = Array::output(variant <= 9 ? stack : area), o2 = Array::output(variant == 7 || variant == 8 ? stack : 0);
  Array o3 = Array::output(variant == 7 || variant == 8 ? stack : 0), o4 = Array::output(variant == 7 || variant == 8 ? stack : 0);
  switch (variant) {
    case 7: swt2_output4(x, R, C, o1, o2, o3, o4, 0, scratchCols, f.low, f.high, f.F, N); break;
    case 8: swt2_output4_step(x, R, C, o1, o2, o3, o4, 0, scratchCols, f.low, f.high, f.F, N); break;
    case 9: swt2_output1_step(x, R, C, o1, 0, scratchCols, f.low, f.high, f.F, N); break;
    case 10: iswt2(x, h, v, dd, R, C, o1, 0, 0, f.low, f.high, f.F, N); break;
    case 11: iswt2_input4_step(x, h, v, dd, R, C, o1, 0, 0, f.low, f.high, f.F, N); break;
    default: iswt2_input1_step(x, R, C, o1, 0, 0, f.low, f.high, f.F, N); break;
  }
  fuzz::check({&x, &h, &v, &dd, &f.low, &f.high}, {&o1, &o2, &o3, &o4});
  return 0;
}
