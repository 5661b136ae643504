// Single-level 1-D transform: the documented values, bit-identity of every
// variant with its literal composition (extend, full convolution, crop, keep;
// feed, full convolution, add, crop), refusal of lengths a mode cannot take,
// and the exact periodic inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "kelda.h"
#include "banks.hpp"
#include "reference.hpp"

namespace {

using banks::shortest;

using ref::Vec;
const double r2 = std::sqrt(2.0), s = 1.0 / std::sqrt(2.0);
const Vec haarLoD{s, s}, haarHiD{-s, s}, haarLoR{s, s}, haarHiR{s, -s};

void expect_near(const Vec &a, const Vec &b, double tol = 1e-14) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], tol) << "index " << k;
}

TEST(Dwt1D, HaarValues) {
  Vec cA(2), cD(2), x(4);
  const Vec sig{1, 2, 3, 4};
  dwt_neo(sig.data(), 4, haarLoD.data(), haarHiD.data(), 2, cA.data(), cD.data(), 2, SYMH);
  expect_near(cA, {3 / r2, 7 / r2});
  expect_near(cD, {-1 / r2, -1 / r2});
  idwt_neo(cA.data(), cD.data(), 2, haarLoR.data(), haarHiR.data(), 2, x.data(), 4);
  expect_near(x, sig);

  const Vec odd{1, 2, 3};
  dwt_neo(odd.data(), 3, haarLoD.data(), haarHiD.data(), 2, cA.data(), cD.data(), 2, PER);
  expect_near(cA, {3 / r2, 6 / r2});  // the signal is read as 1, 2, 3, 3
  expect_near(cD, {-1 / r2, 0});

  dwt(sig.data(), 4, haarLoD.data(), haarHiD.data(), 2, cA.data(), cD.data(), 2, SYMH);
  expect_near(cA, {2 / r2, 5 / r2});  // the other phase from dwt_neo
  expect_near(cD, {0, -1 / r2});
}

TEST(Dwt1D, ConvReturnsBothFullConvolutions) {
  const Vec x{1, -2, 3, 0.5, 4}, lo{0.25, 1, -3}, hi{2, 0, 1};
  Vec a(7), d(7);
  dwt_conv(x.data(), 5, lo.data(), hi.data(), 3, a.data(), d.data(), 7);
  EXPECT_TRUE(ref::same_bits(a, ref::full_conv(x, lo.data(), 3)));
  EXPECT_TRUE(ref::same_bits(d, ref::full_conv(x, hi.data(), 3)));
}

TEST(Dwt1D, CompleteInverseWindowStartsOneLater) {
  // Five Haar coefficient pairs give N = 10 sums; m = 8 keeps samples 2 .. 9.
  const Vec cA{1, 2, 3, 4, 5}, cD{0.5, -1, 0.25, 2, -3};
  Vec out(8);
  idwt_complete(cA.data(), cD.data(), 5, haarLoR.data(), haarHiR.data(), 2, out.data(), 8);
  Vec sums(10, 0.0);
  const Vec ua = ref::feed_odd(cA), ud = ref::feed_odd(cD);
  for (int k = 0; k < 10; ++k)
    for (int j = 0; j < 2; ++j)
      if (k - j >= 0 && k - j < 9) sums[k] += haarLoR[j] * ua[k - j] + haarHiR[j] * ud[k - j];
  expect_near(out, Vec(sums.begin() + 2, sums.end()));
}

class Dwt1DBits : public ::testing::TestWithParam<int> {};

// Random signals of lengths 1 .. 300 where the mode admits them, random
// filters of 2 .. 102 taps: every variant equals its literal composition.
TEST_P(Dwt1DBits, EveryVariantMatchesItsLiteralComposition) {
  const int mode = GetParam();
  std::mt19937_64 rng(1234 + mode);
  std::uniform_int_distribution<int> pick(1, 300);
  for (int F = 2; F <= 102; ++F) {
    const Vec lo = ref::random_vec(rng, F), hi = ref::random_vec(rng, F);
    for (int trial = 0; trial < 4; ++trial) {
      // The first trial takes the shortest admissible signal, the others random ones.
      const int Lneo = trial == 0 ? shortest(F, mode) : std::max(pick(rng), shortest(F, mode));
      const int Ldwt = trial == 0 ? shortest(F - 1, mode) : std::max(pick(rng), shortest(F - 1, mode));
      const int Lfree = trial == 0 ? 1 : pick(rng);
      SCOPED_TRACE(::testing::Message() << "F=" << F << " mode=" << mode << " L=" << Lneo << "/" << Ldwt << "/"
                                        << Lfree);
      {
        const Vec x = ref::random_vec(rng, Lneo);
        const int n = mode == PER ? (Lneo + 1) / 2 : (Lneo + F - 1) / 2;
        Vec a(n), d(n), ra, rd;
        dwt_neo(x.data(), Lneo, lo.data(), hi.data(), F, a.data(), d.data(), n, mode);
        ref::dwt_neo(x, lo, hi, ra, rd, n, mode);
        ASSERT_TRUE(ref::same_bits(a, ra) && ref::same_bits(d, rd)) << "dwt_neo";
      }
      {
        const Vec x = ref::random_vec(rng, Ldwt);
        const int E = Ldwt + 2 * F - 2 + (mode == PER && Ldwt % 2);
        const int n = std::max(1, (E + F - 1) / 2 - trial);
        Vec a(n), d(n), ra, rd;
        dwt(x.data(), Ldwt, lo.data(), hi.data(), F, a.data(), d.data(), n, mode);
        ref::dwt(x, lo, hi, ra, rd, n, mode);
        ASSERT_TRUE(ref::same_bits(a, ra) && ref::same_bits(d, rd)) << "dwt";
      }
      {
        const Vec x = ref::random_vec(rng, Lfree);
        const int D = (Lfree + F - 1) / 2;
        const int n = std::max(1, D - trial);
        Vec a(n), d(n), ra, rd;
        dwt_nex(x.data(), Lfree, lo.data(), hi.data(), F, a.data(), d.data(), n);
        ref::dwt_nex(x, lo, hi, ra, rd, n);
        ASSERT_TRUE(ref::same_bits(a, ra) && ref::same_bits(d, rd)) << "dwt_nex";
        Vec a2(D), d2(D);
        dwt_no_extension(x.data(), Lfree, lo.data(), hi.data(), F, a2.data(), d2.data(), D);
        ref::dwt_no_extension(x, lo, hi, ra, rd, D);
        ASSERT_TRUE(ref::same_bits(a2, ra) && ref::same_bits(d2, rd)) << "dwt_no_extension";
      }
      {
        // Inverses: n coefficients, every admissible output length class.
        const int n = trial == 0 ? 1 : pick(rng);
        const Vec cA = ref::random_vec(rng, n), cD = ref::random_vec(rng, n);
        const int N = 2 * n + F;
        const int m = std::max(0, N - 1 - 2 * trial - (F % 3));
        Vec out(m), out1(m);
        idwt_neo(cA.data(), cD.data(), n, lo.data(), hi.data(), F, out.data(), m);
        ASSERT_TRUE(ref::same_bits(out, ref::idwt_neo(cA, cD, lo, hi, m))) << "idwt_neo";
        idwt_approx_neo(cA.data(), n, lo.data(), F, out1.data(), m);
        ASSERT_TRUE(ref::same_bits(out1, ref::idwt_neo(cA, {}, lo, hi, m))) << "idwt_approx_neo";
        idwt_detail_neo(cD.data(), n, hi.data(), F, out1.data(), m);
        ASSERT_TRUE(ref::same_bits(out1, ref::idwt_neo(cD, {}, hi, lo, m))) << "idwt_detail_neo";

        const int mc = std::max(0, N - 3 - trial);  // m <= N - 1 with N = 2n + F - 2
        Vec oc(mc), oc1(mc);
        idwt_complete(cA.data(), cD.data(), n, lo.data(), hi.data(), F, oc.data(), mc);
        ASSERT_TRUE(ref::same_bits(oc, ref::idwt_complete(cA, cD, lo, hi, mc))) << "idwt_complete";
        idwt_approx(cA.data(), n, lo.data(), F, oc1.data(), mc);
        ASSERT_TRUE(ref::same_bits(oc1, ref::idwt_complete(cA, {}, lo, hi, mc))) << "idwt_approx";
        idwt_detail(cD.data(), n, hi.data(), F, oc1.data(), mc);
        ASSERT_TRUE(ref::same_bits(oc1, ref::idwt_complete(cD, {}, hi, lo, mc))) << "idwt_detail";

        const int nx = std::max(n, shortest(F - 1, mode));
        const Vec eA = ref::random_vec(rng, nx), eD = ref::random_vec(rng, nx);
        const int Nx = 2 * (nx + 2 * F - 2) + F - 2;
        const int mx = Nx - 1 - trial;
        Vec ox(mx), ox1(mx);
        idwt_complete_ex(eA.data(), eD.data(), nx, lo.data(), hi.data(), F, ox.data(), mx, mode);
        ASSERT_TRUE(ref::same_bits(ox, ref::idwt_complete_ex(eA, eD, lo, hi, mx, mode))) << "idwt_complete_ex";
        idwt_approx_ex(eA.data(), nx, lo.data(), F, ox1.data(), mx, mode);
        ASSERT_TRUE(ref::same_bits(ox1, ref::idwt_complete_ex(eA, {}, lo, hi, mx, mode))) << "idwt_approx_ex";
        idwt_detail_ex(eD.data(), nx, hi.data(), F, ox1.data(), mx, mode);
        ASSERT_TRUE(ref::same_bits(ox1, ref::idwt_complete_ex(eD, {}, hi, lo, mx, mode))) << "idwt_detail_ex";
      }
    }
    {
      const Vec x = ref::random_vec(rng, 40);
      const int n = 40 + F - 1;
      Vec a(n), d(n);
      dwt_conv(x.data(), 40, lo.data(), hi.data(), F, a.data(), d.data(), n);
      ASSERT_TRUE(ref::same_bits(a, ref::full_conv(x, lo.data(), F)) &&
                  ref::same_bits(d, ref::full_conv(x, hi.data(), F)))
          << "dwt_conv";
    }
  }
}

// Every signal length from 1 to 300, each with a random filter length the
// mode admits: the forward level and its inverse match their compositions.
TEST_P(Dwt1DBits, EveryLengthMatchesTheLiteralComposition) {
  const int mode = GetParam();
  std::mt19937_64 rng(99 + mode);
  for (int L = 1; L <= 300; ++L) {
    int Fmax = 102;
    while (Fmax >= 2 && shortest(Fmax, mode) > L) --Fmax;
    if (Fmax < 2) continue;
    const int F = std::uniform_int_distribution<int>(2, Fmax)(rng);
    const Vec lo = ref::random_vec(rng, F), hi = ref::random_vec(rng, F), x = ref::random_vec(rng, L);
    const int n = mode == PER ? (L + 1) / 2 : (L + F - 1) / 2;
    Vec a(n), d(n), ra, rd, y(L);
    dwt_neo(x.data(), L, lo.data(), hi.data(), F, a.data(), d.data(), n, mode);
    ref::dwt_neo(x, lo, hi, ra, rd, n, mode);
    ASSERT_TRUE(ref::same_bits(a, ra) && ref::same_bits(d, rd)) << "dwt_neo L=" << L << " F=" << F;
    idwt_neo(a.data(), d.data(), n, lo.data(), hi.data(), F, y.data(), L);
    ASSERT_TRUE(ref::same_bits(y, ref::idwt_neo(a, d, lo, hi, L))) << "idwt_neo L=" << L << " F=" << F;
  }
}

INSTANTIATE_TEST_SUITE_P(AllModes, Dwt1DBits, ::testing::Range(0, 9));

// A signal shorter than a mode can extend is refused: the outputs are left
// as they were instead of being computed from unread memory.
TEST(Dwt1D, TooShortForTheModeLeavesOutputsUntouched) {
  const Vec x{1, 2, 3}, lo(8, 0.5), hi(8, -0.5);
  for (int mode : {SYMH, SYMW, ASYMH, ASYMW, PPD, PER}) {
    Vec a(8, 777.0), d(8, 777.0);
    dwt_neo(x.data(), 3, lo.data(), hi.data(), 8, a.data(), d.data(), 5, mode);
    dwt(x.data(), 3, lo.data(), hi.data(), 8, a.data(), d.data(), 5, mode);
    idwt_complete_ex(x.data(), x.data(), 3, lo.data(), hi.data(), 8, a.data(), 8, mode);
    EXPECT_EQ(a, Vec(8, 777.0)) << mode;
    EXPECT_EQ(d, Vec(8, 777.0)) << mode;
  }
}

// The periodic inverse undoes a PER level exactly, for even and odd lengths,
// where the ordinary inverse gets the samples near the ends wrong.
TEST(Dwt1D, PeriodicInverseReconstructs) {
  // db2 and a biorthogonal (bior2.2-like, zero-padded to equal length) pair.
  const double a = (1 + std::sqrt(3.0)) / (4 * r2), b = (3 + std::sqrt(3.0)) / (4 * r2),
               c = (3 - std::sqrt(3.0)) / (4 * r2), e = (1 - std::sqrt(3.0)) / (4 * r2);
  const Vec h{a, b, c, e};
  Vec loD(4), hiD(4), loR(4), hiR(4);
  wrev(h.data(), 4, loD.data(), 4);
  qmf_wrev(h.data(), 4, hiD.data(), 4);
  verbatim_copy(h.data(), 4, loR.data(), 4);
  qmf_even(h.data(), 4, hiR.data(), 4);
  const Vec hd{0, -s / 4, s / 2, 3 * s / 2, s / 2, -s / 4}, hr{0, 0, s / 2, s, s / 2, 0};
  Vec bLoD(6), bHiD(6), bLoR(6), bHiR(6);
  wrev(hd.data(), 6, bLoD.data(), 6);
  qmf_even(hd.data(), 6, bHiR.data(), 6);
  verbatim_copy(hr.data(), 6, bLoR.data(), 6);
  qmf_wrev(hr.data(), 6, bHiD.data(), 6);
  struct Bank { const Vec &loD, &hiD, &loR, &hiR; } banks[] = {{loD, hiD, loR, hiR}, {bLoD, bHiD, bLoR, bHiR}};
  std::mt19937_64 rng(7);
  for (const auto &bk : banks)
    for (int L : {1, 2, 3, 4, 5, 6, 7, 10, 33, 64}) {
      const int F = static_cast<int>(bk.loD.size());
      if (L < F) continue;  // the forward PER level extends by F samples
      const Vec x = ref::random_vec(rng, L);
      const int n = (L + 1) / 2;
      Vec cA(n), cD(n), y(L);
      dwt_neo(x.data(), L, bk.loD.data(), bk.hiD.data(), F, cA.data(), cD.data(), n, PER);
      idwt_neo_per(cA.data(), cD.data(), n, bk.loR.data(), bk.hiR.data(), F, y.data(), L);
      expect_near(y, x, 1e-13);
      // The same bank reconstructs through the ordinary inverse in SYMH, so
      // both inverses agree on where the filters are aligned.
      const int ns = (L + F - 1) / 2;
      Vec sA(ns), sD(ns), z(L);
      dwt_neo(x.data(), L, bk.loD.data(), bk.hiD.data(), F, sA.data(), sD.data(), ns, SYMH);
      idwt_neo(sA.data(), sD.data(), ns, bk.loR.data(), bk.hiR.data(), F, z.data(), L);
      expect_near(z, x, 1e-13);
    }
}

}  // namespace

namespace {

// One level forward and back with every orthogonal bank of the registry
// returns the signal in modes ZPD .. PPD, to the precision of the stored
// coefficients.
TEST(Dwt1D, OrthogonalBanksReconstructInTheNonPeriodicModes) {
  std::mt19937_64 rng(11);
  for (int row = 0; row < waveletIdentityNum; ++row) {
    const wavelet_identity &w = wi[row];
    const std::string family = wif[w.family].wname;
    if (w.type != 0 || family == "bath" || family == "legd" || family == "fa" || family == "ksq") continue;
    // Full double precision, except the published symlets (about 11 correct
    // digits), the 12-decimal tables, and dmey, whose 62-tap approximation is
    // not exactly orthonormal (squares sum 1.00224): its error scales with
    // the extended samples, which SP1's straight lines make large.
    const double tol = family == "dmey"                                     ? 5e-2
                       : (family == "beylkin" || family == "vaidyanathan") ? 1e-8
                       : family == "sym"                                   ? 1e-10
                                                                           : 1e-12;
    filter_bank an{}, syn{};
    w.analysis(w.member, &an);
    w.synthesis(w.member, &syn);
    const int F = an.length;
    for (int L : {F + 1, F + 2, 3 * F + 5}) {
      const Vec x = ref::random_vec(rng, L);
      const int n = (L + F - 1) / 2;
      for (int mode = ZPD; mode <= PPD; ++mode) {
        Vec cA(n), cD(n), y(L);
        dwt_neo(x.data(), L, an.low, an.high, F, cA.data(), cD.data(), n, mode);
        idwt_neo(cA.data(), cD.data(), n, syn.low, syn.high, F, y.data(), L);
        double err = 0;
        for (int i = 0; i < L; ++i) err = std::max(err, std::fabs(y[i] - x[i]));
        ASSERT_LE(err, tol) << w.wname << " L=" << L << " mode=" << mode;
      }
    }
  }
}

}  // namespace
