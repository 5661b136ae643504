// The array primitives: transposition, filter shaping, dyadic resampling of
// vectors and matrices, cropping, the two convolutions, ramps and extrema,
// with random sizes, offsets and sizes that the functions do not read.
#include "fuzz_input.hpp"

namespace {
// The values of an a x b matrix; none when a size is negative.
long long area(int a, int b) { return a > 0 && b > 0 ? static_cast<long long>(a) * b : 0; }
}  // namespace

namespace {

using fuzz::Array;

using Shaper = void (*)(const double *, int, double *, int);
using Resampler1 = void (*)(const double *, int, double *, int);
using Resampler2 = void (*)(const double *, int, int, double *, int, int);
using Extremum = void (*)(const double *, int, double *);

// A 1-based first index: near the input, or hostile.
int offset(fuzz::Input &in) { return in.flag() ? static_cast<int>(in.range(-100, 100)) : in.size(); }

// How the output of a matrix resampler is shaped: rows and columns written.
enum class Out { rows, cols, both };
// The shape must tell the truth about f: it decides which of the two output sizes are real and how
// large the output block is. A function marked rows is handed an arbitrary column count, so one
// that did read it would run outside a block made for C columns.
struct Matrix2 {
  Resampler2 f;
  Out shape;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  // Variants 0 to 8 have their own case, and 9 falls to the default.
  const int variant = static_cast<int>(in.range(0, 9));
  // All four are drawn before the switch, whether or not the variant uses them. A negative length
  // reaches the library unchanged while the matching array is empty, so R = -1 with C = 5 passes
  // -1 beside a block of no values.
  const int R = in.length(50), C = in.length(50), outR = in.length(110), outC = in.length(110);
  switch (variant) {
    case 0: {
      const Array x = Array::input(in, area(R, C));
      Array out = Array::output(area(R, C));
      // Transposing keeps the number of values, so the output is sized from R and C. The two
      // trailing sizes are arbitrary, and the block does not depend on them.
      matrix_tran(x, R, C, out, in.size(), in.size());
      fuzz::check({&x}, {&out});
      break;
    }
    case 1: {
      // These five share one signature and write as many values as they read, so the output has R
      // values and the final size is arbitrary.
      const Shaper f = in.pick<Shaper>({wrev, qmf_odd, qmf_even, qmf_wrev, verbatim_copy});
      const Array x = Array::input(in, R);
      Array out = Array::output(R);
      f(x, R, out, in.size());
      fuzz::check({&x}, {&out});
      break;
    }
    case 2: {
      const Resampler1 f = in.pick<Resampler1>({dyaddown_1D_keep_odd, dyaddown_1D_keep_even, dyadup_1D_feed_odd,
                                                dyadup_1D_feed_even, wkeep_1D_center, wkeep_1D_left, wkeep_1D_right});
      const Array x = Array::input(in, R);
      Array out = Array::output(outR);
      // Here outR is both the block's size and the size passed. Its limit of 110 is more than
      // twice the longest input of 50, so upsampling meets outputs that are too short and too
      // long.
      f(x, R, out, outR);
      fuzz::check({&x}, {&out});
      break;
    }
    case 3: {
      const Array x = Array::input(in, R);
      Array out = Array::output(outR);
      wkeep_1D_index(x, R, out, outR, offset(in));
      fuzz::check({&x}, {&out});
      break;
    }
    case 4: {
      // Each function is paired with the dimensions it changes. dyadup_2D_feed_even_col is not in
      // this table because variant 5 calls it.
      const Matrix2 m = in.pick<Matrix2>({{dyaddown_2D_keep_odd_row, Out::rows}, {dyaddown_2D_keep_even_row, Out::rows},
                                          {dyaddown_2D_keep_odd_col, Out::cols}, {dyaddown_2D_keep_even_col, Out::cols},
                                          {dyaddown_2D_keep_odd, Out::both}, {dyaddown_2D_keep_even, Out::both},
                                          {dyadup_2D_feed_odd_row, Out::rows}, {dyadup_2D_feed_even_row, Out::rows},
                                          {dyadup_2D_feed_odd_col, Out::cols}, {dyadup_2D_feed_odd, Out::both},
                                          {dyadup_2D_feed_even, Out::both}, {wkeep_2D_center, Out::both}});
      const Array x = Array::input(in, area(R, C));
      // With R = 4, C = 6, outR = 3 and outC = 9, rows gives 3 x 6 = 18 values, cols gives 4 x 9 =
      // 36, and both gives 3 x 9 = 27.
      const int rows = m.shape == Out::cols ? R : outR, cols = m.shape == Out::rows ? C : outC;
      Array out = Array::output(area(rows, cols));
      // A size the call does not read may be anything.
      m.f(x, R, C, out, m.shape == Out::cols ? in.size() : outR, m.shape == Out::rows ? in.size() : outC);
      fuzz::check({&x}, {&out});
      break;
    }
    case 5: {
      const Array x = Array::input(in, area(R, C));
      // Both calls below take outR and outC as real sizes, so one allocation serves either branch.
      Array out = Array::output(area(outR, outC));
      if (in.flag())
        dyadup_2D_feed_even_col(x, R, C, out, outR, outC);
      else
        wkeep_2D_index(x, R, C, out, outR, outC, offset(in), offset(in));
      fuzz::check({&x}, {&out});
      break;
    }
    case 6: {
      // The filter length is independent of R, so the filter may be longer than the signal, empty
      // or negative in length.
      const int F = in.length(30);
      const Array x = Array::input(in, R), f = Array::input(in, F);
      Array out = Array::output(outR);
      (in.flag() ? conv : i_conv)(x, R, out, outR, f, F);
      fuzz::check({&x, &f}, {&out});
      break;
    }
    case 7: {
      Array out = Array::output(outR);
      // There is no input array to guard, so the check concerns only an output that must keep its
      // guard values on refusal.
      linspace(in.value(), in.value(), outR, out);
      fuzz::check({}, {&out});
      break;
    }
    case 8: {
      const Extremum f = in.pick<Extremum>({kelda_min, kelda_max, kelda_min_abs, kelda_max_abs});
      const Array x = Array::input(in, R);
      // One value whatever R is. For an empty x, a refusal has to leave the guard in place.
      Array out = Array::output(1);
      f(x, R, out);
      fuzz::check({&x}, {&out});
      break;
    }
    default: {
      // The preset is below 1, so the test traps both on a result under 1 and on a call that
      // leaves p unwritten, even for negative or huge requests.
      int p = -7;
      kelda_exp2(in.size(), &p);
      if (p < 1) __builtin_trap();
      break;
    }
  }
  return 0;
}
