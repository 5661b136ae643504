// Signal extension: the nine modes, the name table, the 1-D and 2-D extenders
// and their refusal of requests they cannot satisfy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kelda.h"

namespace {

using Vec = std::vector<double>;

// Pre-fills the output with 777.0, so a request that wextend_1D_center refuses comes back as a run
// of 777.0 rather than as plausible zeros.
Vec center(const Vec &x, int Lo, int mode) {
  Vec y(Lo, 777.0);
  wextend_1D_center(x.data(), static_cast<int>(x.size()), y.data(), Lo, mode);
  return y;
}

TEST(Extension, CenterOfOneToFourInEveryMode) {
  // Growing 4 samples to 8 puts two new samples on each side. SP1 continues the end slopes: the
  // step is 1, so 0 and -1 go in front and 5 and 6 behind. The last two rows show that mode
  // numbers outside the table, 9 and -1, behave as zero padding.
  const struct { int mode; Vec expected; } cases[] = {
      {ZPD, {0, 0, 1, 2, 3, 4, 0, 0}},     {SYMH, {2, 1, 1, 2, 3, 4, 4, 3}},
      {SYMW, {3, 2, 1, 2, 3, 4, 3, 2}},    {ASYMH, {-2, -1, 1, 2, 3, 4, -4, -3}},
      {ASYMW, {-3, -2, 1, 2, 3, 4, -3, -2}}, {SP0, {1, 1, 1, 2, 3, 4, 4, 4}},
      {SP1, {-1, 0, 1, 2, 3, 4, 5, 6}},    {PPD, {3, 4, 1, 2, 3, 4, 1, 2}},
      {PER, {3, 4, 1, 2, 3, 4, 1, 2}},     {9, {0, 0, 1, 2, 3, 4, 0, 0}},
      {-1, {0, 0, 1, 2, 3, 4, 0, 0}},
  };
  for (const auto &c : cases) EXPECT_EQ(center({1, 2, 3, 4}, 8, c.mode), c.expected) << "mode " << c.mode;
}

TEST(Extension, OddLengthPeriodicModes) {
  // Odd-length PER first repeats the last sample, giving the period 3 + 1 = 4: 1 2 3 3. The growth
  // of 5 splits into two samples before the signal and three after it, the first of those being
  // the repeated 3.
  EXPECT_EQ(center({1, 2, 3}, 8, PER), (Vec{3, 3, 1, 2, 3, 3, 1, 2}));
  EXPECT_EQ(center({1, 2, 3}, 7, PPD), (Vec{2, 3, 1, 2, 3, 1, 2}));
}

TEST(Extension, LeftAndRight) {
  // A one-sided extension puts its whole growth at one end. Odd-length PER is the exception on the
  // left: of the two added samples one goes in front and the repeated 3 still goes behind.
  const struct { Vec x; int Lo, mode; Vec left, right; } cases[] = {
      {{1, 2, 3, 4}, 6, SYMH, {2, 1, 1, 2, 3, 4}, {1, 2, 3, 4, 4, 3}},
      {{1, 2, 3}, 5, PER, {3, 1, 2, 3, 3}, {1, 2, 3, 3, 1}},
      {{1, 2, 3, 4}, 7, SP1, {-2, -1, 0, 1, 2, 3, 4}, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const auto &c : cases) {
    Vec l(c.Lo), r(c.Lo);
    wextend_1D_left(c.x.data(), static_cast<int>(c.x.size()), l.data(), c.Lo, c.mode);
    wextend_1D_right(c.x.data(), static_cast<int>(c.x.size()), r.data(), c.Lo, c.mode);
    EXPECT_EQ(l, c.left);
    EXPECT_EQ(r, c.right);
  }
}

// The extended sample at position p (p < 0 before the signal, p >= L after
// it), from the definition of each mode.
double defined_sample(const Vec &x, long p, int mode, bool perOdd) {
  const long L = static_cast<long>(x.size());
  // The % operator keeps the sign of its left operand, so positions before the signal need the
  // second step: for p = -1 and a period of 4, -1 + 4 = 3 selects the last sample.
  auto mod = [](long a, long b) { return ((a % b) + b) % b; };
  if (p >= 0 && p < L) return x[p];
  switch (mode) {
    // Half-point symmetry repeats the edge sample: p = -1 reads x[0] and p = L reads x[L - 1].
    case SYMH: return p < 0 ? x[-p - 1] : x[2 * L - 1 - p];
    // Whole-point symmetry mirrors about the edge sample without repeating it: p = -1 reads x[1]
    // and p = L reads x[L - 2].
    case SYMW: return p < 0 ? x[-p] : x[2 * L - 2 - p];
    case ASYMH: return p < 0 ? -x[-p - 1] : -x[2 * L - 1 - p];
    case ASYMW: return p < 0 ? -x[-p] : -x[2 * L - 2 - p];
    case SP0: return p < 0 ? x[0] : x[L - 1];
    case SP1:
      // Linear continuation from the two outermost samples. For 1 2 3 4 and p = 5 the distance is
      // 5 - 4 + 1 = 2, giving 4 - 2 * (3 - 4) = 6.
      return p < 0 ? x[0] - static_cast<double>(-p) * (x[1] - x[0])
                   : x[L - 1] - static_cast<double>(p - L + 1) * (x[L - 2] - x[L - 1]);
    case PPD: return x[mod(p, L)];
    case PER: {
      if (!perOdd) return x[mod(p, L)];
      // The odd-length period is L + 1, whose extra slot q == L holds a second copy of the last
      // sample. With L = 3, p = -1 gives q = 3 and so x[2], and p = -2 gives q = 2, the same
      // sample.
      const long q = mod(p, L + 1);
      return q == L ? x[L - 1] : x[q];
    }
    default: return 0.0;
  }
}

// Longest extension per side that the test asks for. The mirrored and periodic modes are bounded
// by the samples available; whole-point modes lose one because the edge is not reused. ZPD, SP0
// and SP1 have no such bound, so 3 * L is just a generous stopping point. The -1 for SP1 on one
// sample makes the caller's loop run zero times.
long reach(int L, int mode) {
  switch (mode) {
    case SYMW: case ASYMW: return L - 1;
    case SP1: return L >= 2 ? 3 * L : -1;
    case ZPD: case SP0: return 3 * L;
    default: return L;
  }
}

// Every mode, every length up to 12 and every admissible extension agree with
// the definition of the mode, at both ends and at each end alone.
TEST(Extension, AgreesWithDefinitionUpToTheLongestExtension) {
  for (int mode = 0; mode <= 8; ++mode)
    for (int L = 1; L <= 12; ++L) {
      Vec x(L);
      // The samples are multiples of one half, so sums, negations and SP1 products are exact in
      // double and the comparisons below can demand equality.
      for (int i = 0; i < L; ++i) x[i] = 1.0 + i * i * 0.5 - (i % 3);
      const bool perOdd = mode == PER && L % 2;
      for (long n = 0; n <= reach(L, mode); ++n) {
        // Odd-length PER needs an odd growth: n samples before the signal and n + 1 after it,
        // hence the extra one. Index k of the result is therefore position k - n in either case.
        const int Lo = static_cast<int>(L + 2 * n + (perOdd ? 1 : 0));
        const Vec y = center(x, Lo, mode);
        for (int k = 0; k < Lo; ++k)
          ASSERT_EQ(y[k], defined_sample(x, k - n, mode, perOdd)) << "mode " << mode << " L " << L << " n " << n;
        const long d = n + (perOdd ? 1 : 0);
        // Nothing is added when n is 0, except for odd-length PER, where d starts at 1 and the
        // case is still checked.
        if (d == 0) continue;
        Vec l(L + d, 777.0), r(L + d, 777.0);
        wextend_1D_left(x.data(), L, l.data(), static_cast<int>(L + d), mode);
        wextend_1D_right(x.data(), L, r.data(), static_cast<int>(L + d), mode);
        for (long k = 0; k < L + d; ++k) {
          // A left extension of odd-length PER data places the repeated sample after the signal.
          const long pl = perOdd ? k - (d - 1) : k - d;
          ASSERT_EQ(l[k], defined_sample(x, pl, mode, perOdd)) << "left mode " << mode << " L " << L << " d " << d;
          ASSERT_EQ(r[k], defined_sample(x, k, mode, perOdd)) << "right mode " << mode << " L " << L << " d " << d;
        }
      }
    }
}

// Requests that cannot be met leave the output exactly as it was, and nothing
// past the given lengths is touched.
TEST(Extension, RefusedRequestsLeaveOutputUntouched) {
  const Vec x{1, 2, 3};
  // With three samples, growths of 8 and 6 ask for four and three per side, one more than SYMH,
  // PPD (3) and SYMW (2) can supply.
  const struct { const char *what; int Lo, mode; } bad[] = {
      {"SYMH reaching past the signal", 3 + 8, SYMH},
      {"SYMW reaching the far edge", 3 + 6, SYMW},
      {"PPD longer than a period", 3 + 8, PPD},
      {"PER odd length with even growth", 3 + 4, PER},
      {"shorter output", 2, ZPD},
  };
  for (const auto &b : bad) {
    // Sixteen elements exceed the largest requested length, 11, so a write past Lo would also show
    // up.
    Vec y(16, 777.0);
    wextend_1D_center(x.data(), 3, y.data(), b.Lo, b.mode);
    EXPECT_EQ(y, Vec(16, 777.0)) << b.what;
  }
  Vec one{5}, y(8, 777.0);
  wextend_1D_left(one.data(), 1, y.data(), 3, SP1);  // SP1 needs two samples
  wextend_1D_right(one.data(), 1, y.data(), 3, SP1);
  wextend_1D_left(x.data(), 3, y.data(), 3, PER);  // odd PER must grow by at least one
  EXPECT_EQ(y, Vec(8, 777.0));
}

TEST(Extension, ModeNames) {
  const struct { const char *name; int mode; } names[] = {
      {"zpd", 0}, {"symh", 1}, {"symw", 2}, {"asymh", 3}, {"asymw", 4}, {"sp0", 5}, {"sp1", 6}, {"ppd", 7},
      {"per", 8}, {"spd", 6}, {"sym", 1},  {"asym", 3},  {"SPD", 6},   {"SYM", 1},  {"PER", 8},
  };
  for (const auto &n : names) {
    // A starting value that is no mode number exposes a name the parser failed to recognise.
    int mode = -5;
    extend_method_parse(n.name, &mode);
    EXPECT_EQ(mode, n.mode) << n.name;
  }
  // Names match in all lower or all upper case, and only as a whole: mixed case, longer words and
  // a trailing space leave the caller's mode alone.
  for (const char *unknown : {"Sym", "Per", "symmetric", "", "zpd "}) {
    int mode = 42;
    extend_method_parse(unknown, &mode);
    EXPECT_EQ(mode, 42) << unknown;
  }
  ASSERT_EQ(extensionIdentityNum, 24);
  // The table keeps the lower-case names in its first 12 entries and their upper-case twins, in
  // the same order, in the next 12.
  for (int r = 0; r < 12; ++r) {
    std::string upper = ei[r].name;
    for (auto &ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(upper, ei[r + 12].name);
    EXPECT_EQ(ei[r].mode, ei[r + 12].mode);
  }
}

TEST(Extension2D, SymmetricBothWays) {
  // Matrices are stored column by column, so element (i, j) sits at i + j * R.
  const Vec m{1, 3, 2, 4};  // rows (1 2) and (3 4)
  Vec out(16);
  wextend_2D(m.data(), 2, 2, out.data(), 4, 4, SYMH, "b", "b");
  // rows (1 1 2 2), (1 1 2 2), (3 3 4 4), (3 3 4 4), stored column by column
  EXPECT_EQ(out, (Vec{1, 1, 3, 3, 1, 1, 3, 3, 2, 2, 4, 4, 2, 2, 4, 4}));
}

// Rows are extended before columns, and each pass uses the 1-D extender its
// way selects.
TEST(Extension2D, MatchesRowThenColumnPasses) {
  const int R = 3, C = 4, outR = 6, outC = 7;
  Vec m(R * C);
  for (int k = 0; k < R * C; ++k) m[k] = k * 1.5 - 4;
  for (int mode = 0; mode <= 8; ++mode)
    for (const char *rw : {"l", "r"})
      for (const char *cw : {"l", "r"}) {
        Vec out(outR * outC);
        wextend_2D(m.data(), R, C, out.data(), outR, outC, mode, rw, cw);
        // The intermediate matrix already has the final number of columns but still R rows, which
        // is why the second pass takes R and outC as its input size.
        Vec rows(R * outC), expected(outR * outC);
        wextend_2D_col(m.data(), R, C, rows.data(), R, outC, mode, rw);
        wextend_2D_row(rows.data(), R, outC, expected.data(), outR, outC, mode, cw);
        EXPECT_EQ(out, expected) << mode << rw << cw;
        // wextend_2D_col is the 1-D extender on every row.
        for (int i = 0; i < R; ++i) {
          Vec row(C), ext(outC);
          for (int j = 0; j < C; ++j) row[j] = m[i + j * R];
          (rw[0] == 'l' ? wextend_1D_left : wextend_1D_right)(row.data(), C, ext.data(), outC, mode);
          for (int j = 0; j < outC; ++j) ASSERT_EQ(rows[i + j * R], ext[j]);
        }
      }
}

TEST(Extension2D, UnknownWaysAndBadSizesLeaveOutputUntouched) {
  const Vec m{1, 3, 2, 4};
  // Forty elements cover the largest output requested below, 8 by 4, with room to spare; one
  // comparison at the end then covers every call.
  const Vec untouched(40, 777.0);
  Vec out = untouched;
  wextend_2D(m.data(), 2, 2, out.data(), 4, 4, SYMH, "x", "b");
  wextend_2D(m.data(), 2, 2, out.data(), 4, 4, SYMH, "b", nullptr);
  wextend_2D(m.data(), 2, 2, out.data(), 8, 4, SYMH, "b", "b");  // 3 samples from a 2-row column
  // A way must match in full: "bb" and "left" are refused although they begin with accepted
  // letters.
  wextend_2D_col(m.data(), 2, 2, out.data(), 2, 4, SYMH, "bb");
  wextend_2D_col(m.data(), 2, 2, out.data(), 2, 4, SYMH, "");
  wextend_2D_row(m.data(), 2, 2, out.data(), 4, 2, SYMH, "left");
  // One output row cannot hold the two input rows, so the request is refused as too small.
  wextend_2D_row(m.data(), 2, 2, out.data(), 1, 2, SYMH, "b");
  EXPECT_EQ(out, untouched);
}

}  // namespace
