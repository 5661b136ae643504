// Array primitives: worked examples, the sizes a caller may get wrong, and
// the matrix resamplers, croppers and circular convolution checked against
// their element formulas on random non-square matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kelda.h"

namespace {

using Vec = std::vector<double>;

Vec random_vec(std::mt19937 &rng, int n) {
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  Vec v(n);
  for (double &x : v) x = d(rng);
  return v;
}

// ---------------------------------------------------------------- vectors --

using VecFn = std::function<void(const double *, int, double *, int)>;

// outLen is kept apart from the input size because several rows ask for a length the input does
// not fit. expected must hold exactly outLen values, since the whole output is compared.
struct VecCase {
  std::string name;
  VecFn fn;
  Vec in;
  int outLen;
  Vec expected;
};

TEST(Utility, VectorExamples) {
  const double a = 7, b = -2, c = 5;
  const Vec h = {1, 2, 3, 4};
  const Vec signal = {1, 2, 3, 4, 5};
  const Vec eight = {0, 1, 2, 3, 4, 5, 6, 7};
  // wkeep_1D_index takes the first position as a fifth argument, counted from 1, and the lambdas
  // bind it to fit VecFn. With first = 3 the output starts at in[2].
  const auto index1 = [](const double *in, int L, double *out, int n) { wkeep_1D_index(in, L, out, n, 1); };
  const auto index3 = [](const double *in, int L, double *out, int n) { wkeep_1D_index(in, L, out, n, 3); };
  // The mirror filters reverse and alternate signs: {1, 2, 3, 4} becomes 4, 3, 2, 1, then qmf_even
  // negates the second and fourth, qmf_odd the first and third. qmf_wrev equals qmf_even reversed
  // again, so it starts with -1 at even length and +1 at odd length. The centre window starts at
  // (in - out) / 2 truncated toward zero: (3 - 6) / 2 is -1, one zero in front and two behind.
  // feed_odd puts the last input sample in the last output slot, so two samples in five slots land
  // at 0 and 4.
  const std::vector<VecCase> cases = {
      {"wrev", wrev, h, 4, {4, 3, 2, 1}},
      {"qmf_even", qmf_even, h, 4, {4, -3, 2, -1}},
      {"qmf_odd", qmf_odd, h, 4, {-4, 3, -2, 1}},
      {"qmf_wrev", qmf_wrev, h, 4, {-1, 2, -3, 4}},
      {"qmf_wrev odd length", qmf_wrev, {1, 2, 3}, 3, {1, -2, 3}},
      {"verbatim_copy", verbatim_copy, h, 4, h},
      {"keep_odd", dyaddown_1D_keep_odd, signal, 3, {1, 3, 5}},
      {"keep_even", dyaddown_1D_keep_even, signal, 2, {2, 4}},
      {"feed_odd", dyadup_1D_feed_odd, {a, b, c}, 5, {a, 0, b, 0, c}},
      {"feed_even", dyadup_1D_feed_even, {a, b, c}, 7, {0, a, 0, b, 0, c, 0}},
      {"feed_odd one sample", dyadup_1D_feed_odd, {a}, 1, {a}},
      {"feed_even one sample", dyadup_1D_feed_even, {a}, 3, {0, a, 0}},
      {"center 7 to 4", wkeep_1D_center, {0, 1, 2, 3, 4, 5, 6}, 4, {1, 2, 3, 4}},
      {"center 8 to 4", wkeep_1D_center, eight, 4, {2, 3, 4, 5}},
      {"left", wkeep_1D_left, eight, 3, {0, 1, 2}},
      {"index first 1 = left", index1, eight, 3, {0, 1, 2}},
      {"index first 3", index3, eight, 3, {2, 3, 4}},
      {"right", wkeep_1D_right, eight, 3, {5, 6, 7}},
      // Sizes that break the callers' rules: samples outside the input read
      // as zero and nothing is written past the output.
      {"keep_odd too long", dyaddown_1D_keep_odd, {1, 2, 3}, 3, {1, 3, 0}},
      {"keep_even too long", dyaddown_1D_keep_even, {1, 2, 3}, 2, {2, 0}},
      {"feed_odd short output", dyadup_1D_feed_odd, {a, b, c}, 4, {a, 0, b, c}},
      {"feed_odd long output", dyadup_1D_feed_odd, {a, b}, 5, {a, 0, 0, 0, b}},
      {"feed_even short output", dyadup_1D_feed_even, {a, b, c}, 4, {0, a, 0, 0}},
      {"feed_odd no samples", dyadup_1D_feed_odd, {}, 2, {0, 0}},
      {"center wider than input", wkeep_1D_center, {1, 2, 3}, 6, {0, 1, 2, 3, 0, 0}},
      {"right wider than input", wkeep_1D_right, {1, 2}, 3, {0, 1, 2}},
      {"left wider than input", wkeep_1D_left, {1, 2}, 3, {1, 2, 0}},
      {"index before the start", [](const double *in, int L, double *out, int n) { wkeep_1D_index(in, L, out, n, 0); },
       {1, 2, 3}, 2, {0, 1}},
  };
  for (const auto &t : cases) {
    SCOPED_TRACE(t.name);
    // One guard sample past the output must stay untouched.
    Vec out(t.outLen + 1, 99.0);
    t.fn(t.in.data(), static_cast<int>(t.in.size()), out.data(), t.outLen);
    EXPECT_EQ(Vec(out.begin(), out.end() - 1), t.expected);
    EXPECT_EQ(out.back(), 99.0);
  }
}

TEST(Utility, MirroringNegatesZeroAndWorksInPlace) {
  // -0.0 compares equal to 0.0, so the equality checks of the example table cannot see a negated
  // zero; signbit can.
  const Vec zeros = {0, 0, 0, 0};
  Vec out(4);
  qmf_even(zeros.data(), 4, out.data(), 4);
  EXPECT_TRUE(!std::signbit(out[0]) && std::signbit(out[1]) && !std::signbit(out[2]) && std::signbit(out[3]));
  qmf_odd(zeros.data(), 4, out.data(), 4);
  EXPECT_TRUE(std::signbit(out[0]) && !std::signbit(out[1]));

  Vec h = {1, 2, 3, 4, 5};
  // Input and output are the same buffer. Each result depends only on the sample at its own index,
  // so no sample is needed after it has been overwritten.
  qmf_wrev(h.data(), 5, h.data(), 5);
  EXPECT_EQ(h, (Vec{1, -2, 3, -4, 5}));
}

TEST(Utility, MatrixTranspose) {
  // The 2 x 3 matrix with rows (a b c), (d e f); m = columns, n = rows.
  const Vec in = {1, 4, 2, 5, 3, 6};
  Vec out(6);
  // Matrices are stored by columns, so in holds (a d), (b e), (c f) and the transpose lists the
  // rows instead. The column count comes before the row count in this call, the reverse of the
  // MatFn functions below.
  matrix_tran(in.data(), 3, 2, out.data(), 0, 0);
  EXPECT_EQ(out, (Vec{1, 2, 3, 4, 5, 6}));

  // Larger than one tile, non-square.
  std::mt19937 rng(7);
  const int rows = 45, cols = 70;
  const Vec big = random_vec(rng, rows * cols);
  Vec t(rows * cols);
  matrix_tran(big.data(), cols, rows, t.data(), 0, 0);
  // Element (i, j) sits at i + j * rows before and at j + i * cols after: (1, 2) moves from 91 to
  // 72. Unequal dimensions make a swapped stride visible. ASSERT stops at the first mismatch
  // instead of printing up to 3150.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) ASSERT_EQ(t[j + i * cols], big[i + j * rows]);
}

// ------------------------------------------------------------ convolution --

TEST(Utility, ConvolutionExamples) {
  const Vec x = {1, 2, 3}, f = {1, 1};
  Vec out(5, 99.0);
  // The full convolution has 3 + 2 - 1 = 4 samples: 1, 2 + 1, 3 + 2 and 3. The fifth slot is a
  // guard that must keep its 99.
  conv(x.data(), 3, out.data(), 4, f.data(), 2);
  EXPECT_EQ(out, (Vec{1, 3, 5, 3, 99}));
  out.assign(3, 99.0);
  conv(x.data(), 3, out.data(), 2, f.data(), 2);
  EXPECT_EQ(out, (Vec{1, 3, 99}));
  // Past the full convolution only zeros remain.
  out.assign(6, 99.0);
  conv(x.data(), 3, out.data(), 6, f.data(), 2);
  EXPECT_EQ(out, (Vec{1, 3, 5, 3, 0, 0}));

  const Vec y = {1, 2, 3, 4}, shift = {1, 0};
  out.assign(4, 99.0);
  // Output i starts from y[(F + i) % L], so with F = 2 the filter {1, 0} picks y[2], y[3], y[0],
  // y[1].
  i_conv(y.data(), 4, out.data(), 4, shift.data(), 2);
  EXPECT_EQ(out, (Vec{3, 4, 1, 2}));
}

// The same sums in the same order as the definitions, so equality is exact.
TEST(Utility, ConvolutionMatchesFormula) {
  std::mt19937 rng(11);
  const std::pair<int, int> sizes[] = {{1, 1}, {5, 3}, {9, 4}, {16, 8}, {7, 7}};
  for (const auto &[L, F] : sizes) {
    const Vec x = random_vec(rng, L), f = random_vec(rng, F);
    const int full = L + F - 1;
    Vec out(full);
    conv(x.data(), L, out.data(), full, f.data(), F);
    for (int i = 0; i < full; ++i) {
      double acc = 0;
      for (int j = F - 1; j >= 0; --j) acc = (i - j >= 0 && i - j < L ? x[i - j] : 0.0) * f[j] + acc;
      EXPECT_EQ(out[i], acc) << "L=" << L << " F=" << F << " i=" << i;
    }

    // The bound keeps the index F + i - j at most 2L - 1. For L = 9 and F = 4 it gives 14 outputs,
    // more than one period of the signal. An F of 2L or more would leave an empty output and
    // nothing to compare.
    const int n = 2 * L - F >= 1 ? 2 * L - F : 0;  // n + F <= 2L: every output is circular
    Vec circ(n);
    i_conv(x.data(), L, circ.data(), n, f.data(), F);
    for (int i = 0; i < n; ++i) {
      double acc = 0;
      for (int j = F - 1; j >= 0; --j) acc = x[(F + i - j) % L] * f[j] + acc;
      EXPECT_EQ(circ[i], acc) << "L=" << L << " F=" << F << " i=" << i;
    }
  }
}

// --------------------------------------------------------------- matrices --

using MatFn = void (*)(const double *, int, int, double *, int, int);

// Restates a function without calling it: shape gives the output size for an R x C input, at the
// value of one output element with zero-based indices.
struct MatCase {
  const char *name;
  MatFn fn;
  std::function<std::pair<int, int>(int R, int C)> shape;  // out rows, columns
  // out(i, j) from in(r, c) as the element formula states it.
  std::function<double(const std::function<double(int, int)> &in, int i, int j, int R, int C)> at;
};

// Number of samples at zero-based even positions, the ones the odd variants keep: 5 gives 3, 4
// gives 2. The even variants keep n / 2.
int up(int n) { return (n + 1) / 2; }
// Samples land where both indices are even. The variants that stretch one direction double the
// other index: feed_odd_row at (4, 3) calls this with (4, 6), which passes the column test and
// reads in(2, 3).
double odd_feed(const std::function<double(int, int)> &in, int i, int j) {
  return i % 2 == 0 && j % 2 == 0 ? in(i / 2, j / 2) : 0.0;
}

TEST(Utility, MatrixResamplersMatchElementFormulas) {
  using In = std::function<double(int, int)>;
  // MatFn is a plain function pointer, so the wkeep_2D_index lambda must stay without captures. It
  // takes the last R / 2 + 1 rows, with the first row counted from 1: for R = 6 that is 4 rows
  // from row 3, zero-based 2. Starting at column 2 it takes C - 1 columns and so ends at the last
  // one. Centre offsets are half the surplus, rounded down: 37 rows cut to 19 start at 9.
  const std::vector<MatCase> cases = {
      {"keep_odd_row", dyaddown_2D_keep_odd_row, [](int R, int C) { return std::pair{up(R), C}; },
       [](const In &in, int i, int j, int, int) { return in(2 * i, j); }},
      {"keep_even_row", dyaddown_2D_keep_even_row, [](int R, int C) { return std::pair{R / 2, C}; },
       [](const In &in, int i, int j, int, int) { return in(2 * i + 1, j); }},
      {"keep_odd_col", dyaddown_2D_keep_odd_col, [](int R, int C) { return std::pair{R, up(C)}; },
       [](const In &in, int i, int j, int, int) { return in(i, 2 * j); }},
      {"keep_even_col", dyaddown_2D_keep_even_col, [](int R, int C) { return std::pair{R, C / 2}; },
       [](const In &in, int i, int j, int, int) { return in(i, 2 * j + 1); }},
      {"keep_odd", dyaddown_2D_keep_odd, [](int R, int C) { return std::pair{up(R), up(C)}; },
       [](const In &in, int i, int j, int, int) { return in(2 * i, 2 * j); }},
      {"keep_even", dyaddown_2D_keep_even, [](int R, int C) { return std::pair{R / 2, C / 2}; },
       [](const In &in, int i, int j, int, int) { return in(2 * i + 1, 2 * j + 1); }},
      {"feed_odd_row", dyadup_2D_feed_odd_row, [](int R, int C) { return std::pair{2 * R - 1, C}; },
       [](const In &in, int i, int j, int, int) { return odd_feed(in, i, 2 * j); }},
      {"feed_even_row", dyadup_2D_feed_even_row, [](int R, int C) { return std::pair{2 * R + 1, C}; },
       [](const In &in, int i, int j, int, int) { return i % 2 == 1 ? in(i / 2, j) : 0.0; }},
      {"feed_odd_col", dyadup_2D_feed_odd_col, [](int R, int C) { return std::pair{R, 2 * C - 1}; },
       [](const In &in, int i, int j, int, int) { return odd_feed(in, 2 * i, j); }},
      {"feed_even_col", dyadup_2D_feed_even_col, [](int R, int C) { return std::pair{R, 2 * C + 1}; },
       [](const In &in, int i, int j, int, int) { return j % 2 == 1 ? in(i, j / 2) : 0.0; }},
      {"feed_odd", dyadup_2D_feed_odd, [](int R, int C) { return std::pair{2 * R - 1, 2 * C - 1}; },
       [](const In &in, int i, int j, int, int) { return odd_feed(in, i, j); }},
      {"feed_even", dyadup_2D_feed_even, [](int R, int C) { return std::pair{2 * R + 1, 2 * C + 1}; },
       [](const In &in, int i, int j, int, int) { return i % 2 == 1 && j % 2 == 1 ? in(i / 2, j / 2) : 0.0; }},
      {"wkeep_2D_center", wkeep_2D_center, [](int R, int C) { return std::pair{up(R), C / 2 + 1}; },
       [](const In &in, int i, int j, int R, int C) { return in(i + (R - up(R)) / 2, j + (C - C / 2 - 1) / 2); }},
      {"wkeep_2D_index", [](const double *in, int R, int C, double *out, int outR,
                            int outC) { wkeep_2D_index(in, R, C, out, outR, outC, R - outR + 1, 2); },
       [](int R, int C) { return std::pair{R / 2 + 1, C - 1}; },
       [](const In &in, int i, int j, int R, int) { return in(R - (R / 2 + 1) + i, 1 + j); }},
  };
  std::mt19937 rng(3);
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 6}, {5, 1}, {3, 4}, {4, 7}, {6, 5}, {7, 2}, {37, 42}};
  for (const auto &t : cases) {
    for (const auto &[R, C] : sizes) {
      const auto [outR, outC] = t.shape(R, C);
      // keep_even_row has no output for a single row, nor has wkeep_2D_index for a single column;
      // such sizes are passed over.
      if (outR < 1 || outC < 1) continue;
      SCOPED_TRACE(std::string(t.name) + " " + std::to_string(R) + "x" + std::to_string(C));
      const Vec in = random_vec(rng, R * C);
      const In at = [&](int r, int c) {
        const bool inside = r >= 0 && r < R && c >= 0 && c < C;
        EXPECT_TRUE(inside) << "formula reads outside the input";
        // NAN equals nothing, itself included, so a formula that reads outside also fails the
        // element comparison.
        return inside ? in[r + c * R] : NAN;
      };
      Vec out(outR * outC + 1, 99.0);
      t.fn(in.data(), R, C, out.data(), outR, outC);
      for (int j = 0; j < outC; ++j)
        for (int i = 0; i < outR; ++i) ASSERT_EQ(out[i + j * outR], t.at(at, i, j, R, C)) << i << "," << j;
      EXPECT_EQ(out.back(), 99.0);
    }
  }
}

TEST(Utility, MatrixWindowPastInputIsZero) {
  const Vec in = {1, 2, 3, 4};  // rows (1 3), (2 4)
  Vec out(9, 99.0);
  // Of this window only row 2 with columns 1 and 2 exists. in(2, 1) = 2 lands at output row 0,
  // column 1, offset 0 + 1 * 2 = 2, and in(2, 2) = 4 at offset 4.
  wkeep_2D_index(in.data(), 2, 2, out.data(), 2, 4, 2, 0);  // rows 2..3, columns 0..3 (1-based)
  EXPECT_EQ(out, (Vec{0, 0, 2, 0, 4, 0, 0, 0, 99}));
  out.assign(10, 99.0);
  // The rows asked for are 0, 2 and 4, zero-based, and only row 0 exists, so each column is one
  // value and two zeros. The last four samples are guards.
  dyaddown_2D_keep_odd_row(in.data(), 2, 2, out.data(), 3, 2);  // 3 rows asked of 2
  EXPECT_EQ(out, (Vec{1, 0, 0, 3, 0, 0, 99, 99, 99, 99}));
}

// ------------------------------------------------------ scalars and ramps --

TEST(Utility, RampsPowersAndExtrema) {
  struct Ramp {
    double a, b;
    int n;
    Vec expected;
  };
  // With n = 1 a divisor of n - 1 would be zero; the last row fixes that result as the start value
  // 4, not the end value 9.
  for (const auto &r : {Ramp{0, 1, 5, {0, 0.25, 0.5, 0.75, 1}}, Ramp{2, 2, 3, {2, 2, 2}}, Ramp{3, -1, 2, {3, -1}},
                        Ramp{4, 9, 1, {4}}}) {
    Vec out(r.n);
    linspace(r.a, r.b, r.n, out.data());
    EXPECT_EQ(out, r.expected) << r.a << ".." << r.b << " n=" << r.n;
  }

  // Product, then quotient, then sum, bit for bit.
  Vec ramp(7);
  linspace(0.1, 2.3, 7, ramp.data());
  // Scaling by a precomputed step can round differently and fail this exact comparison. The double
  // factor comes first, so i / 6 is not an integer division.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(ramp[i], (2.3 - 0.1) * i / 6 + 0.1) << i;

  // Exponents of zero and below give 1, so -40 must not turn into a negative shift. 2 to the 30 is
  // the largest power of two a 32-bit int holds.
  const std::pair<int, int> powers[] = {{0, 1}, {-1, 1}, {-40, 1}, {1, 2}, {10, 1024}, {30, 1 << 30}};
  for (const auto &[n, expected] : powers) {
    int out = -7;
    kelda_exp2(n, &out);
    EXPECT_EQ(out, expected) << "n=" << n;
  }

  EXPECT_EQ(kelda_abs(-2.5), 2.5);
  EXPECT_EQ(kelda_abs(3.0), 3.0);

  using Ext = void (*)(const double *, int, double *);
  struct Extremum {
    const char *name;
    Ext fn;
    Vec x;
    double expected;
  };
  const Vec x = {3, -7, 2, 5, -1};
  // The abs variants return the magnitude, not the signed element: 7 comes from -7 and 1 from -1.
  for (const auto &e : {Extremum{"min", kelda_min, x, -7}, Extremum{"max", kelda_max, x, 5},
                        Extremum{"min_abs", kelda_min_abs, x, 1}, Extremum{"max_abs", kelda_max_abs, x, 7},
                        Extremum{"single", kelda_min, {4}, 4}}) {
    double out = 0;
    e.fn(e.x.data(), static_cast<int>(e.x.size()), &out);
    EXPECT_EQ(out, e.expected) << e.name;
  }
  // Only a strictly smaller (larger) element replaces the running value.
  double out = 0;
  // The two zeros compare equal, so the first one stays and the order of the vector decides the
  // sign of the result. A >= in kelda_max would return +0.0 for negzeros.
  const Vec zeros = {0.0, -0.0};
  kelda_min(zeros.data(), 2, &out);
  EXPECT_FALSE(std::signbit(out));
  kelda_max(zeros.data(), 2, &out);
  EXPECT_FALSE(std::signbit(out));
  const Vec negzeros = {-0.0, 0.0};
  kelda_max(negzeros.data(), 2, &out);
  EXPECT_TRUE(std::signbit(out));
}

}  // namespace
