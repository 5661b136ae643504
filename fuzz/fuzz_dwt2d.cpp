// One level of the 2-D transform, forward and inverse, in every variant:
// random matrix and subband sizes (now and then ones whose values leave
// int), filters of the registry or of any length, modes in and out of range.
#include "fuzz_input.hpp"

namespace {

using fuzz::Array;

// Filters of a registry bank, or of a random length; `twin` is a second
// pair of the same length (the column pair of the _a variants).
struct Filters {
  Array low, high, colLow, colHigh;
  int F;
};
Filters row_and_column_filters(fuzz::Input &in, bool synthesis) {
  Filters f;
  fuzz::Filters row = fuzz::filters(in, synthesis);
  f.F = row.F;
  f.low = std::move(row.low), f.high = std::move(row.high);
  f.colLow = Array::input(in, f.F), f.colHigh = Array::input(in, f.F);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  const int variant = static_cast<int>(in.range(0, 6));
  const int m = in.size(40), n = in.size(40), r = in.size(24), c = in.size(24), mode = in.mode();
  long long mn = 0, rc = 0;
  if (!fuzz::claimed(static_cast<long long>(m) * n, mn) || !fuzz::claimed(static_cast<long long>(r) * c, rc)) return 0;
  // Larger arrays only make each run slower (a 5 x 46341 level with 78 taps
  // takes seconds under the sanitizers) without reaching new code.
  if (mn > (1 << 15) || rc > (1 << 15)) return 0;
  Filters f = row_and_column_filters(in, variant >= 3);
  const bool forward = variant < 3;
  // Forward: x is m x n, the subbands r x c. Inverse: the subbands are r x c, out m x n.
  const Array x = forward ? Array::input(in, mn) : Array::output(mn);
  Array s[4];
  for (Array &b : s) b = forward ? Array::output(rc) : Array::input(in, rc);
  switch (variant) {
    case 0: dwt2D_neo(x, m, n, s[0], s[1], s[2], s[3], r, c, f.low, f.high, f.F, mode); break;
    case 1: dwt2D(x, m, n, s[0], s[1], s[2], s[3], r, c, f.low, f.high, f.F, mode); break;
    case 2:
      dwt2D_neo_a(x, m, n, s[0], s[1], s[2], s[3], r, c, f.low, f.high, f.colLow, f.colHigh, f.F, mode);
      break;
    case 3: idwt2D_neo(s[0], s[1], s[2], s[3], r, c, f.low, f.high, f.F, x, m, n); break;
    case 4: idwt2D_neo_per(s[0], s[1], s[2], s[3], r, c, f.low, f.high, f.F, x, m, n); break;
    case 5: idwt2D_neo_a(s[0], s[1], s[2], s[3], r, c, f.low, f.high, f.colLow, f.colHigh, f.F, x, m, n); break;
    default: idwt2D(s[0], s[1], s[2], s[3], r, c, f.low, f.high, f.F, x, m, n, mode); break;
  }
  if (forward)
    fuzz::check({&x, &f.low, &f.high, &f.colLow, &f.colHigh}, {&s[0], &s[1], &s[2], &s[3]});
  else
    fuzz::check({&s[0], &s[1], &s[2], &s[3], &f.low, &f.high, &f.colLow, &f.colHigh}, {&x});
  return 0;
}
