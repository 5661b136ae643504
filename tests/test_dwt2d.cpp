// Single-level 2-D transform: subband sizes, bit-identity of every variant
// with its literal composition (extend the matrix, convolve every row and
// column in full, crop, downsample; or upsample, convolve, add, crop),
// refusal of matrices a mode cannot extend, perfect reconstruction, and the
// exact periodic inverse.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>

#include "kelda.h"
#include "banks.hpp"
#include "reference2d.hpp"

namespace {

using banks::Bank;
using banks::db2;
using banks::haar;
using banks::neo_size;
using banks::orthogonal;
using banks::registry_bank;
using banks::shortest;

using ref::Vec;
using ref2::Mat;
using ref2::Subbands;

const double s2 = 1.0 / std::sqrt(2.0);

Subbands forward(const Mat &x, const Vec &lo, const Vec &hi, int oR, int oC, int mode) {
  Subbands s{Mat(oR, oC, NAN), Mat(oR, oC, NAN), Mat(oR, oC, NAN), Mat(oR, oC, NAN)};
  dwt2D_neo(x.v.data(), x.r, x.c, s.a.v.data(), s.h.v.data(), s.v.v.data(), s.d.v.data(), oR, oC, lo.data(),
            hi.data(), static_cast<int>(lo.size()), mode);
  return s;
}

Mat inverse(const Subbands &s, const Vec &lo, const Vec &hi, int oR, int oC) {
  Mat out(oR, oC, NAN);
  idwt2D_neo(s.a.v.data(), s.h.v.data(), s.v.v.data(), s.d.v.data(), s.a.r, s.a.c, lo.data(), hi.data(),
             static_cast<int>(lo.size()), out.v.data(), oR, oC);
  return out;
}

Mat inverse_per(const Subbands &s, const Vec &lo, const Vec &hi, int oR, int oC) {
  Mat out(oR, oC, NAN);
  idwt2D_neo_per(s.a.v.data(), s.h.v.data(), s.v.v.data(), s.d.v.data(), s.a.r, s.a.c, lo.data(), hi.data(),
                 static_cast<int>(lo.size()), out.v.data(), oR, oC);
  return out;
}

// The periodic inverse built from the 1-D one: idwt_neo_per down every
// column pair of the subbands, then along every row pair.
Mat per_by_lines(const Subbands &s, const Vec &lo, const Vec &hi, int oR, int oC) {
  const int r = s.a.r, c = s.a.c, L = static_cast<int>(lo.size());
  Mat P(oR, c), Q(oR, c), want(oR, oC);
  for (int k = 0; k < c; ++k) {
    idwt_neo_per(&s.a.v[r * k], &s.h.v[r * k], r, lo.data(), hi.data(), L, &P.v[oR * k], oR);
    idwt_neo_per(&s.v.v[r * k], &s.d.v[r * k], r, lo.data(), hi.data(), L, &Q.v[oR * k], oR);
  }
  for (int i = 0; i < oR; ++i) {
    const Vec p = P.row(i), q = Q.row(i);
    Vec y(oC);
    idwt_neo_per(p.data(), q.data(), c, lo.data(), hi.data(), L, y.data(), oC);
    want.set_row(i, y);
  }
  return want;
}

double max_err(const Mat &a, const Mat &b) {
  double e = 0;
  for (size_t k = 0; k < a.v.size(); ++k) e = std::max(e, std::fabs(a.v[k] - b.v[k]));
  return std::isnan(e) ? INFINITY : e;
}

bool all_nan(const Mat &m) {
  return std::all_of(m.v.begin(), m.v.end(), [](double x) { return std::isnan(x); });
}

// ------------------------------------------------------------- sizes ---

TEST(Dwt2D, SubbandSizesOfASevenByTenMatrix) {
  std::mt19937_64 rng(1);
  const Mat x = ref2::random_mat(rng, 7, 10);
  const Bank &b = db2();
  // 4-tap filters: 5 x 6 subbands in modes 0 ... 7, 4 x 5 in PER.
  EXPECT_EQ(neo_size(7, 4, SYMH), 5);
  EXPECT_EQ(neo_size(10, 4, SYMH), 6);
  EXPECT_EQ(neo_size(7, 4, PER), 4);
  EXPECT_EQ(neo_size(10, 4, PER), 5);
  for (int mode : {SYMH, PER}) {
    const int oR = neo_size(7, 4, mode), oC = neo_size(10, 4, mode);
    const Subbands s = forward(x, b.lowD, b.highD, oR, oC, mode);
    // The PER matrix is extended to (7 + 2L + 1) x (10 + 2L) before convolving.
    EXPECT_TRUE(ref2::same_bits(s.a, ref2::dwt2D_neo(x, b.lowD, b.highD, b.lowD, b.highD, oR, oC, mode).a));
    if (mode == PER)
      EXPECT_LT(max_err(inverse_per(s, b.lowR, b.highR, 7, 10), x), 1e-14);
    else
      EXPECT_LT(max_err(inverse(s, b.lowR, b.highR, 7, 10), x), 1e-14);
  }
}

// A single row or column takes the extension only in modes that can invent
// L samples from one (ZPD, SP0); cA then has floor(L/2) rows. Other modes
// refuse and leave the outputs untouched.
TEST(Dwt2D, SingleRowAndSingleColumn) {
  std::mt19937_64 rng(2);
  const Bank &b = db2();
  for (auto [m, n] : {std::pair{1, 9}, std::pair{9, 1}, std::pair{1, 1}})
    for (int mode = 0; mode < 9; ++mode) {
      const Mat x = ref2::random_mat(rng, m, n);
      const int oR = neo_size(m, 4, mode), oC = neo_size(n, 4, mode);
      const Subbands s = forward(x, b.lowD, b.highD, oR, oC, mode);
      if (mode == ZPD || mode == SP0) {
        if (m == 1) EXPECT_EQ(oR, 2);
        EXPECT_TRUE(ref2::same_bits(s.a, ref2::dwt2D_neo(x, b.lowD, b.highD, b.lowD, b.highD, oR, oC, mode).a));
        EXPECT_LT(max_err(inverse(s, b.lowR, b.highR, m, n), x), 1e-14) << m << "x" << n << " mode " << mode;
      } else {
        EXPECT_TRUE(all_nan(s.a) && all_nan(s.h) && all_nan(s.v) && all_nan(s.d)) << m << "x" << n << " " << mode;
      }
    }
}

// ------------------------------------------------------ bit-identity ---

class Dwt2DBits : public ::testing::TestWithParam<int> {};

// Random matrices from the shortest side a mode admits up to 14, random
// filters of 1 ... 9 taps, full and reduced subband sizes.
TEST_P(Dwt2DBits, ForwardVariantsMatchTheirLiteralComposition) {
  const int mode = GetParam();
  std::mt19937_64 rng(100 + mode);
  for (int trial = 0; trial < 60; ++trial) {
    const int L = 1 + static_cast<int>(rng() % 9), lo = shortest(L, mode);
    const int m = lo + static_cast<int>(rng() % (15 - std::min(lo, 14))), n = lo + static_cast<int>(rng() % (15 - std::min(lo, 14)));
    const Mat x = ref2::random_mat(rng, m, n);
    const Vec f0 = ref::random_vec(rng, L), f1 = ref::random_vec(rng, L), g0 = ref::random_vec(rng, L),
              g1 = ref::random_vec(rng, L);
    const int shrink = static_cast<int>(rng() % 2);
    const int oR = std::max(0, neo_size(m, L, mode) - shrink), oC = neo_size(n, L, mode);
    const std::string what = std::to_string(m) + "x" + std::to_string(n) + " L " + std::to_string(L);

    const Subbands want = ref2::dwt2D_neo(x, f0, f1, f0, f1, oR, oC, mode);
    const Subbands got = forward(x, f0, f1, oR, oC, mode);
    EXPECT_TRUE(ref2::same_bits(got.a, want.a) && ref2::same_bits(got.h, want.h) &&
                ref2::same_bits(got.v, want.v) && ref2::same_bits(got.d, want.d))
        << "dwt2D_neo " << what;

    const Subbands wantA = ref2::dwt2D_neo(x, f0, f1, g0, g1, oR, oC, mode);
    Subbands gotA{Mat(oR, oC), Mat(oR, oC), Mat(oR, oC), Mat(oR, oC)};
    dwt2D_neo_a(x.v.data(), m, n, gotA.a.v.data(), gotA.h.v.data(), gotA.v.v.data(), gotA.d.v.data(), oR, oC,
                f0.data(), f1.data(), g0.data(), g1.data(), L, mode);
    EXPECT_TRUE(ref2::same_bits(gotA.a, wantA.a) && ref2::same_bits(gotA.h, wantA.h) &&
                ref2::same_bits(gotA.v, wantA.v) && ref2::same_bits(gotA.d, wantA.d))
        << "dwt2D_neo_a " << what;

    const int Mr = (ref2::extended(m, L, mode) + L - 1) / 2, Nr = (ref2::extended(n, L, mode) + L - 1) / 2;
    const int pR = std::min(Mr, oR + static_cast<int>(rng() % 3)), pC = std::min(Nr, oC);
    const Subbands wantP = ref2::dwt2D(x, f0, f1, pR, pC, mode);
    Subbands gotP{Mat(pR, pC), Mat(pR, pC), Mat(pR, pC), Mat(pR, pC)};
    dwt2D(x.v.data(), m, n, gotP.a.v.data(), gotP.h.v.data(), gotP.v.v.data(), gotP.d.v.data(), pR, pC, f0.data(),
          f1.data(), L, mode);
    EXPECT_TRUE(ref2::same_bits(gotP.a, wantP.a) && ref2::same_bits(gotP.h, wantP.h) &&
                ref2::same_bits(gotP.v, wantP.v) && ref2::same_bits(gotP.d, wantP.d))
        << "dwt2D " << what;
  }
}

TEST_P(Dwt2DBits, InverseVariantsMatchTheirLiteralComposition) {
  const int mode = GetParam();
  std::mt19937_64 rng(200 + mode);
  for (int trial = 0; trial < 40; ++trial) {
    const int L = 1 + static_cast<int>(rng() % 9);
    const Vec f0 = ref::random_vec(rng, L), f1 = ref::random_vec(rng, L), g0 = ref::random_vec(rng, L),
              g1 = ref::random_vec(rng, L);
    // idwt2D extends every subband by L - 1: sides the mode admits (even in PER).
    int lo = std::max(1, shortest(L - 1, mode));
    int r = lo + static_cast<int>(rng() % 7), c = lo + static_cast<int>(rng() % 7);
    if (mode == PER) r += r % 2, c += c % 2;
    Subbands s{ref2::random_mat(rng, r, c), ref2::random_mat(rng, r, c), ref2::random_mat(rng, r, c),
               ref2::random_mat(rng, r, c)};
    const std::string what = std::to_string(r) + "x" + std::to_string(c) + " L " + std::to_string(L);

    const int oR = static_cast<int>(rng() % (2 * r + L + 1)), oC = static_cast<int>(rng() % (2 * c + L + 1));
    EXPECT_TRUE(ref2::same_bits(inverse(s, f0, f1, oR, oC), ref2::idwt2D_neo(s, f0, f1, f0, f1, oR, oC)))
        << "idwt2D_neo " << what;

    Mat gotA(oR, oC);
    idwt2D_neo_a(s.a.v.data(), s.h.v.data(), s.v.v.data(), s.d.v.data(), r, c, f0.data(), f1.data(), g0.data(),
                 g1.data(), L, gotA.v.data(), oR, oC);
    EXPECT_TRUE(ref2::same_bits(gotA, ref2::idwt2D_neo(s, f0, f1, g0, g1, oR, oC))) << "idwt2D_neo_a " << what;

    const int R = r + 2 * L - 2, C = c + 2 * L - 2;
    const int eR = static_cast<int>(rng() % (2 * R + L + 1)), eC = static_cast<int>(rng() % (2 * C + L + 1));
    Mat got(eR, eC);
    idwt2D(s.a.v.data(), s.h.v.data(), s.v.v.data(), s.d.v.data(), r, c, f0.data(), f1.data(), L, got.v.data(), eR,
           eC, mode);
    EXPECT_TRUE(ref2::same_bits(got, ref2::idwt2D(s, f0, f1, eR, eC, mode))) << "idwt2D " << what;
  }
}

// Matrices large enough that the forward level works in several column
// strips and the inverse in several row bands, the last ones partial; with
// 5 and 8 taps the forward's column pass reads each column in place,
// extended in the room around it, a whole number of vector groups and then
// the rest; with 18 taps the forward's column pass runs several columns at once (on
// AVX-512), each column spanning several blocks of outputs. The inverse's
// column pass runs the columns new to its ring in one kernel call per run of
// slots, around the ring's end and (in PER) the matrix's last column, with
// the wrapped ends of periodic columns computed apart.
TEST_P(Dwt2DBits, LargeMatricesMatchTheirLiteralComposition) {
  const int mode = GetParam();
  std::mt19937_64 rng(400 + mode);
  for (const auto &[m, n, L] : {std::array{531, 290, 5}, std::array{531, 290, 8}, std::array{531, 290, 18},
                                std::array{1101, 12, 5}, std::array{1100, 9, 18}}) {
    const Mat x = ref2::random_mat(rng, m, n);
    const Vec f0 = ref::random_vec(rng, L), f1 = ref::random_vec(rng, L);
    const int oR = neo_size(m, L, mode), oC = neo_size(n, L, mode);
    const Subbands want = ref2::dwt2D_neo(x, f0, f1, f0, f1, oR, oC, mode);
    const Subbands got = forward(x, f0, f1, oR, oC, mode);
    EXPECT_TRUE(ref2::same_bits(got.a, want.a) && ref2::same_bits(got.h, want.h) && ref2::same_bits(got.v, want.v) &&
                ref2::same_bits(got.d, want.d));
    if (mode == PER) {  // against the 1-D periodic inverse on every line
      EXPECT_TRUE(ref2::same_bits(inverse_per(got, f0, f1, m, n), per_by_lines(got, f0, f1, m, n)));
    } else {
      EXPECT_TRUE(ref2::same_bits(inverse(got, f0, f1, m, n), ref2::idwt2D_neo(got, f0, f1, f0, f1, m, n)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllModes, Dwt2DBits, ::testing::Range(0, 9));

// ----------------------------------------------- variant agreements ---

// With the standard sizes dwt2D equals dwt2D_neo for even L in modes 0 ... 7,
// and in PER when L mod 4 = 2; for L a multiple of 4 the PER dwt2D reads
// every subband one position earlier in each direction.
TEST(Dwt2D, DecimateFirstAgreesWithCropFirstForEvenFilters) {
  std::mt19937_64 rng(3);
  for (int L : {2, 4, 6, 8})
    for (int mode = 0; mode < 9; ++mode)
      for (auto [m, n] : {std::pair{9, 12}, std::pair{12, 11}}) {
        const Mat x = ref2::random_mat(rng, m, n);
        const Vec f0 = ref::random_vec(rng, L), f1 = ref::random_vec(rng, L);
        const int oR = neo_size(m, L, mode), oC = neo_size(n, L, mode);
        const Subbands neo = forward(x, f0, f1, oR, oC, mode);
        Subbands p{Mat(oR, oC), Mat(oR, oC), Mat(oR, oC), Mat(oR, oC)};
        dwt2D(x.v.data(), m, n, p.a.v.data(), p.h.v.data(), p.v.v.data(), p.d.v.data(), oR, oC, f0.data(), f1.data(),
              L, mode);
        const bool agree = mode != PER || L % 4 == 2;
        EXPECT_EQ(ref2::same_bits(neo.d, p.d), agree) << "L " << L << " mode " << mode;
        if (!agree) {  // one position earlier: the full convolution at index first - 2 of dwt2D_neo
          const int mk = m + m % 2, nk = n + n % 2, first = (ref2::extended(m, L, PER) + L - 1 - mk) / 2 - 1;
          const int firstC = (ref2::extended(n, L, PER) + L - 1 - nk) / 2 - 1;
          const Mat e = ref2::extend(x, ref2::extended(m, L, PER), ref2::extended(n, L, PER), PER);
          const Mat full = ref2::conv_cols(ref2::conv_rows(e, f1), f1);
          Mat want(oR, oC);
          for (int i = 0; i < oR; ++i)
            for (int j = 0; j < oC; ++j) want.at(i, j) = full.at(first + 2 * i + 1, firstC + 2 * j + 1);
          EXPECT_TRUE(ref2::same_bits(p.d, want)) << "L " << L;
        }
      }
}

TEST(Dwt2D, SeparateFilterFunctionsWithOnePairEqualTheirPlainTwins) {
  std::mt19937_64 rng(4);
  const Bank &b = db2();
  const Mat x = ref2::random_mat(rng, 11, 8);
  for (int mode = 0; mode < 9; ++mode) {
    const int oR = neo_size(11, 4, mode), oC = neo_size(8, 4, mode);
    const Subbands s = forward(x, b.lowD, b.highD, oR, oC, mode);
    Subbands a{Mat(oR, oC), Mat(oR, oC), Mat(oR, oC), Mat(oR, oC)};
    dwt2D_neo_a(x.v.data(), 11, 8, a.a.v.data(), a.h.v.data(), a.v.v.data(), a.d.v.data(), oR, oC, b.lowD.data(),
                b.highD.data(), b.lowD.data(), b.highD.data(), 4, mode);
    EXPECT_TRUE(ref2::same_bits(s.a, a.a) && ref2::same_bits(s.h, a.h) && ref2::same_bits(s.v, a.v) &&
                ref2::same_bits(s.d, a.d));
    Mat y(11, 8);
    idwt2D_neo_a(s.a.v.data(), s.h.v.data(), s.v.v.data(), s.d.v.data(), oR, oC, b.lowR.data(), b.highR.data(),
                 b.lowR.data(), b.highR.data(), 4, y.v.data(), 11, 8);
    EXPECT_TRUE(ref2::same_bits(y, inverse(s, b.lowR, b.highR, 11, 8)));
  }
}

// ------------------------------------------ perfect reconstruction ---

// Square and non-square, odd and even sides. Modes 0 ... 7 invert with
// idwt2D_neo and with idwt2D; PER with idwt2D_neo_per at every size, and with
// idwt2D when both subband sides are even and at least L - 1. The bound
// allows for the stored digits of the biorthogonal tables (errors near
// 1e-12 there, 1e-15 for the closed-form filters).
TEST(Dwt2D, PerfectReconstruction) {
  std::mt19937_64 rng(5);
  std::vector<Bank> banks{haar(), db2()};
  for (const char *name : {"db4", "sym5", "coif2", "bior2.2", "bior3.5", "rbior4.4"})
    banks.push_back(registry_bank(name));
  for (const Bank &b : banks) {
    const int L = b.F();
    for (auto [m, n] : {std::pair{L + 1, L + 1}, std::pair{L + 2, L + 5}, std::pair{2 * L + 3, L + 4},
                        std::pair{2 * L + 4, 2 * L + 4}})
      for (int mode = 0; mode < 9; ++mode) {
        const Mat x = ref2::random_mat(rng, m, n);
        const int oR = neo_size(m, L, mode), oC = neo_size(n, L, mode);
        const Subbands s = forward(x, b.lowD, b.highD, oR, oC, mode);
        const std::string what = b.name + " " + std::to_string(m) + "x" + std::to_string(n) + " mode " +
                                 std::to_string(mode);
        if (mode == PER) {
          EXPECT_LT(max_err(inverse_per(s, b.lowR, b.highR, m, n), x), 1e-10) << what;
        } else {
          EXPECT_LT(max_err(inverse(s, b.lowR, b.highR, m, n), x), 1e-10) << what;
        }
        Mat y(m, n, NAN);
        idwt2D(s.a.v.data(), s.h.v.data(), s.v.v.data(), s.d.v.data(), oR, oC, b.lowR.data(), b.highR.data(), L,
               y.v.data(), m, n, mode);
        if (mode != PER || (oR % 2 == 0 && oC % 2 == 0 && oR >= L - 1 && oC >= L - 1))
          EXPECT_LT(max_err(y, x), 1e-10) << "idwt2D " << what;
        else
          EXPECT_TRUE(all_nan(y)) << "idwt2D must refuse odd PER subbands: " << what;
      }
  }
}

// idwt2D_neo_per is the 1-D periodic inverse idwt_neo_per down every column
// pair, then along every row pair, bit for bit.
TEST(Dwt2D, PeriodicInverseIsTheOneDimensionalOneOnEveryLine) {
  std::mt19937_64 rng(7);
  for (int trial = 0; trial < 40; ++trial) {
    const int L = 1 + static_cast<int>(rng() % 12), r = 1 + static_cast<int>(rng() % 40),
              c = 1 + static_cast<int>(rng() % 9);
    const int oR = 2 * r - static_cast<int>(rng() % 2), oC = 2 * c - static_cast<int>(rng() % 2);
    const Vec lo = ref::random_vec(rng, L), hi = ref::random_vec(rng, L);
    const Subbands s{ref2::random_mat(rng, r, c), ref2::random_mat(rng, r, c), ref2::random_mat(rng, r, c),
                     ref2::random_mat(rng, r, c)};
    EXPECT_TRUE(ref2::same_bits(inverse_per(s, lo, hi, oR, oC), per_by_lines(s, lo, hi, oR, oC)))
        << r << "x" << c << " L " << L;
  }
}

// The non-wrapping inverse of a PER level misses the wrapped taps near the
// borders; the periodic inverse does not.
TEST(Dwt2D, PeriodicInverseIsNeededForPer) {
  std::mt19937_64 rng(6);
  const Bank &b = db2();
  const Mat x = ref2::random_mat(rng, 8, 10);
  const Subbands s = forward(x, b.lowD, b.highD, 4, 5, PER);
  EXPECT_GT(max_err(inverse(s, b.lowR, b.highR, 8, 10), x), 1e-3);
  EXPECT_LT(max_err(inverse_per(s, b.lowR, b.highR, 8, 10), x), 1e-14);
}

}  // namespace
