// The 3-D transform and its line and rearrangement helpers: random volume
// and subband sizes (now and then ones whose values leave int), a filter
// pair of its own length per dimension, modes in and out of range.
#include "fuzz_input.hpp"

namespace {

using fuzz::Array;

fuzz::Filters pair(fuzz::Input &in, bool synthesis) { return fuzz::filters(in, synthesis, 12); }

// a b c, held at INT_MAX + 1 when it passes INT_MAX (the claim then leaves
// int, whatever its true size) and at -1 when it is negative.
long long product(long long a, long long b, long long c) {
  const __int128 p = static_cast<__int128>(a) * b * c;
  return p > INT_MAX ? INT_MAX + 1LL : p < 0 ? -1 : static_cast<long long>(p);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  const int variant = static_cast<int>(in.range(0, 9));
  const int d1 = in.size(12), d2 = in.size(12), d3 = in.size(12);
  const int o1 = in.size(12), o2 = in.size(12), o3 = in.size(12), mode = in.mode();
  const bool synthesis = variant == 1 || variant == 2 || variant == 5;
  fuzz::Filters f1 = pair(in, synthesis), f2 = pair(in, synthesis), f3 = pair(in, synthesis);
  const long long dVol = product(d1, d2, d3), oVol = product(o1, o2, o3);
  long long dLen = 0, oLen = 0, d8 = 0, o8 = 0;
  if (!fuzz::claimed(dVol, dLen) || !fuzz::claimed(oVol, oLen) || !fuzz::claimed(8 * dVol, d8) ||
      !fuzz::claimed(8 * oVol, o8))
    return 0;
  const std::initializer_list<const Array *> filters = {&f1.low, &f1.high, &f2.low, &f2.high, &f3.low, &f3.high};
  switch (variant) {
    case 0: {
      const Array x = Array::input(in, dLen);
      Array out = Array::output(o8);
      dwt3(x, d1, d2, d3, out, 0, 0, 0, o1, o2, o3, f2.low, f2.high, f1.low, f1.high, f3.low, f3.high, f2.F, f1.F,
           f3.F, mode);
      fuzz::check({&x}, {&out});
      break;
    }
    case 1:
    case 2: {
      const Array x = Array::input(in, d8);
      Array out = Array::output(oLen);
      (variant == 1 ? idwt3 : idwt3_per)(x, d1, d2, d3, out, o1, o2, o3, f3.low, f3.high, f1.low, f1.high, f2.low,
                                         f2.high, f3.F, f1.F, f2.F);
      fuzz::check({&x}, {&out});
      break;
    }
    case 3: {
      const Array x = Array::input(in, dLen);
      Array out = Array::output(dLen);
      dwt3d_tran(x, d1, d2, d3, out);
      fuzz::check({&x}, {&out});
      break;
    }
    case 4:
    case 5: {
      // a x c lines of b samples (d1, d2, d3), e = o2 values per output line.
      long long inLen = 0, outLen = 0;
      if (!fuzz::claimed(product(d1, o2, d3), outLen)) return 0;
      inLen = dLen;
      const Array x = Array::input(in, inLen), y = Array::input(in, inLen);
      Array lo = Array::output(outLen), hi = Array::output(outLen);
      if (variant == 4) {
        dwt3d_line_forward(x, d1, d2, d3, lo, hi, 0, o2, 0, f1.low, f1.high, f1.F, mode);
        fuzz::check({&x}, {&lo, &hi});
      } else {
        dwt3d_line_reverse(x, y, d1, d2, d3, lo, 0, o2, 0, f1.low, f1.high, f1.F);
        fuzz::check({&x, &y}, {&lo});
      }
      break;
    }
    case 6:
    case 7: {
      const Array x = Array::input(in, dLen);
      Array out = Array::output(dLen);
      if (variant == 6)
        dwt3d_tran_z(x, d1, d2, d3, out);
      else
        dwt3d_tran_z_inv(x, 0, 0, 0, out, d1, d2, d3);
      fuzz::check({&x}, {&out});
      break;
    }
    case 8: {
      Array parts[8];
      for (Array &p : parts) p = Array::input(in, dLen);
      Array out = Array::output(d8);
      dwt3d_combine(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6], parts[7], 0, 0, 0, out, d1,
                    d2, d3);
      fuzz::check({&parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5], &parts[6], &parts[7]}, {&out});
      break;
    }
    default: {
      const Array x = Array::input(in, d8);
      Array parts[8];
      for (Array &p : parts) p = Array::output(dLen);
      dwt3d_split(x, d1, d2, d3, parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6], parts[7]);
      fuzz::check({&x}, {&parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5], &parts[6], &parts[7]});
      break;
    }
  }
  fuzz::check(filters, {});
  return 0;
}
