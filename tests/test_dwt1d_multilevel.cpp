// Multi-level decomposition and reconstruction: the length rules, worked
// examples, bit-identity with the level-by-level composition of the exported
// single-level transform, perfect reconstruction in every mode, and the
// identities that tie the operations on a decomposition together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "kelda.h"
#include "banks.hpp"

namespace {

using banks::Bank;
using banks::max_abs;
using banks::orthonormality_defect;
using banks::ModeScope;
using banks::orthogonal;
using banks::registry_bank;

using Vec = std::vector<double>;
using IVec = std::vector<int>;

constexpr int kModes = 9;  // ZPD ... PER
const double r2 = std::sqrt(2.0);

Vec scaled(Vec v, double s) {
  for (double &x : v) x *= s;
  return v;
}

// Haar, the 4-tap Daubechies filter in closed form and the 2.2 spline
// biorthogonal pair (zero-padded to six taps), written out so that these
// tests do not depend on the filter tables.
std::vector<Bank> inline_banks() {
  const double s3 = std::sqrt(3.0), d = 4 * r2;
  Bank bior{"bior2.2",
            scaled({0, -1. / 8, 1. / 4, 3. / 4, 1. / 4, -1. / 8}, r2),
            scaled({0, 1. / 4, -1. / 2, 1. / 4, 0, 0}, r2),
            scaled({0, 1. / 4, 1. / 2, 1. / 4, 0, 0}, r2),
            scaled({0, 1. / 8, 1. / 4, -3. / 4, 1. / 4, 1. / 8}, r2)};
  return {orthogonal("haar", {1 / r2, 1 / r2}),
          orthogonal("db2", {(1 + s3) / d, (3 + s3) / d, (3 - s3) / d, (1 - s3) / d}), bior};
}

Vec random_vec(std::mt19937_64 &rng, int n) {
  std::normal_distribution<double> g;
  Vec v(n);
  for (double &x : v) x = g(rng);
  return v;
}

double rel_err(const Vec &a, const Vec &b) {
  double e = 0;
  for (size_t i = 0; i < a.size(); ++i) e = std::max(e, std::fabs(a[i] - b[i]));
  return e / std::max(max_abs(b), 1e-300);
}

// A decomposition made the way a caller makes one: lengths for the current
// mode, then wavedec with that mode.
struct Decomposition {
  IVec lengths;
  Vec coefs;
  int level;
};

Decomposition decompose(const Vec &x, const Bank &b, int level, int mode) {
  ModeScope scope(mode);
  Decomposition d{IVec(level + 2), {}, level};
  wave_dec_len_cal(b.F(), static_cast<int>(x.size()), level, d.lengths.data());
  d.coefs.assign(std::accumulate(d.lengths.begin(), d.lengths.begin() + level + 1, 0), NAN);
  wavedec(x.data(), static_cast<int>(x.size()), d.coefs.data(), static_cast<int>(d.coefs.size()), b.lowD.data(),
          b.highD.data(), b.F(), d.lengths.data(), level + 2, level, mode);
  return d;
}

Vec reconstruct(const Decomposition &d, const Bank &b, int mode) {
  Vec out(d.lengths.back(), NAN);
  waverec(d.coefs.data(), static_cast<int>(d.coefs.size()), out.data(), static_cast<int>(out.size()), b.lowR.data(),
          b.highR.data(), b.F(), d.lengths.data(), d.level + 2, d.level, mode);
  return out;
}

int max_level(int L, int F) {
  int level = -1, ok = -1;
  wave_len_validate(L, F, &level, &ok);
  return level;
}

// Signal lengths that reach level 1 only (2F, 2F + 1) and a few levels.
std::vector<int> test_lengths(int F) { return {2 * F, 2 * F + 1, 8 * F + 6, 8 * F + 7}; }

// ------------------------------------------------------------ length rules --

TEST(MultilevelLengths, DeepestAdmissibleLevel) {
  struct Case {
    int L, F, level, ok;
  };
  for (const Case c : {Case{100, 4, 5, 1}, Case{8, 4, 1, 1}, Case{8, 2, 2, 1}, Case{7, 4, 0, 0},
                       Case{1024, 2, 9, 1}, Case{1, 1, 0, 0}, Case{2, 1, 1, 1}, Case{100, 0, 0, 0}}) {
    int level = -1, ok = -1;
    wave_len_validate(c.L, c.F, &level, &ok);
    EXPECT_EQ(level, c.level) << "L=" << c.L << " F=" << c.F;
    EXPECT_EQ(ok, c.ok) << "L=" << c.L << " F=" << c.F;
  }
}

TEST(MultilevelLengths, LengthVectorDependsOnlyOnWhetherTheModeIsPer) {
  for (int mode = 0; mode < kModes; ++mode) {
    ModeScope scope(mode);
    IVec lengths(5, -1);
    wave_dec_len_cal(4, 100, 3, lengths.data());
    const IVec want = mode == PER ? IVec{13, 13, 25, 50, 100} : IVec{15, 15, 27, 51, 100};
    EXPECT_EQ(lengths, want) << "mode " << mode;
    EXPECT_EQ(std::accumulate(lengths.begin(), lengths.begin() + 4, 0), mode == PER ? 101 : 108);
  }
}

TEST(MultilevelLengths, UpcoefLengthsGrowPerLevel) {
  struct Case {
    int n, F, level, work, full;
  };
  for (const Case c : {Case{1, 4, 3, 22, 29}, Case{5, 2, 1, 10, 11}, Case{7, 6, 0, 7, 7}}) {
    int work = -1, full = -1;
    upcoef_len_cal(c.n, c.F, c.level, &work, &full);
    EXPECT_EQ(work, c.work);
    EXPECT_EQ(full, c.full);
  }
}

// -------------------------------------------------------- worked examples --

TEST(Wavedec, HaarTwoLevelsByHand) {
  const Bank haar = inline_banks()[0];
  const Vec x = {1, 2, 3, 4, 5, 6, 7, 8};
  const Decomposition d = decompose(x, haar, 2, SYMH);
  EXPECT_EQ(d.lengths, (IVec{2, 2, 4, 8}));
  const Vec want = {5, 13, -2, -2, -1 / r2, -1 / r2, -1 / r2, -1 / r2};
  ASSERT_EQ(d.coefs.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(d.coefs[i], want[i], 1e-14) << i;
  const Vec y = reconstruct(d, haar, SYMH);
  for (size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], x[i], 1e-14) << i;
}

// The PER decomposition of an odd-length signal wraps the repeated last
// sample around; the plain inverse gets the first and last samples wrong.
TEST(Waverec, PeriodicDecompositionOfOddLengthComesBack) {
  const Bank db2 = inline_banks()[1];
  const Vec x = {4, -1, 7, 2, 0, 3, 5, -2, 6, 1, -3};
  const Decomposition d = decompose(x, db2, 1, PER);
  EXPECT_EQ(d.lengths, (IVec{6, 6, 11}));
  const Vec y = reconstruct(d, db2, PER);
  EXPECT_LT(rel_err(y, x), 1e-14);

  Vec plain(x.size());
  idwt_neo(d.coefs.data(), d.coefs.data() + 6, 6, db2.lowR.data(), db2.highR.data(), 4, plain.data(), 11);
  EXPECT_GT(std::fabs(plain[0] - x[0]), 0.1) << "the non-wrapping inverse is not the one to use in PER";
}

// ----------------------------------------- level-by-level composition ----

// wavedec and waverec are the exported single-level transforms applied level
// by level, bit for bit (treating -0 and +0 as equal); PER reconstructs with
// the periodic inverse.
TEST(Wavedec, BitIdenticalToLevelByLevelComposition) {
  std::mt19937_64 rng(7);
  for (const Bank &b : inline_banks()) {
    const int F = b.F();
    for (int L : test_lengths(F)) {
      const Vec x = random_vec(rng, L);
      for (int mode = 0; mode < kModes; ++mode) {
        for (int N = 1; N <= max_level(L, F); ++N) {
          const Decomposition d = decompose(x, b, N, mode);
          const IVec &len = d.lengths;
          // Forward: approximation carried down, details packed from the end.
          Vec want(d.coefs.size()), a = x;
          size_t end = want.size();
          for (int i = 0; i < N; ++i) {
            const int n = len[N - i];
            Vec cA(n), cD(n);
            dwt_neo(a.data(), static_cast<int>(a.size()), b.lowD.data(), b.highD.data(), F, cA.data(), cD.data(), n,
                    mode);
            std::copy(cD.begin(), cD.end(), want.begin() + (end - n));
            end -= n;
            a = cA;
          }
          std::copy(a.begin(), a.end(), want.begin());
          const std::string where = b.name + " mode " + std::to_string(mode) + " L " + std::to_string(L) +
                                    " level " + std::to_string(N);
          EXPECT_EQ(d.coefs, want) << where;

          // Inverse: approximation carried up.
          Vec r(d.coefs.begin(), d.coefs.begin() + len[0]);
          size_t p = len[0];
          for (int i = 0; i < N; ++i) {
            const int n = len[i + 1], m = len[i + 2];
            Vec up(m);
            (mode == PER ? idwt_neo_per : idwt_neo)(r.data(), d.coefs.data() + p, n, b.lowR.data(), b.highR.data(),
                                                    F, up.data(), m);
            p += n;
            r = up;
          }
          EXPECT_EQ(reconstruct(d, b, mode), r) << where;
        }
      }
    }
  }
}

// Two-tap reconstructions run three levels per pass: every sample keeps the
// bits (sign of zero included) of the exported single-level inverse applied
// level by level, in every mode, for signal lengths that halve evenly and
// lengths that do not, at every depth, and for the approximations appcoef
// builds partway up. The coefficients hold many zeros of either sign and the
// filters a zero tap, so that the sign of a zero sum shows.
TEST(Waverec, TwoTapLevelsKeepTheBitsOfTheLevelByLevelInverse) {
  std::mt19937_64 rng(17);
  const Vec lo = {0.75, -0.5}, hi = {-0.25, 0.0};
  auto identical = [](const Vec &a, const Vec &b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
  };
  for (int L : {4, 5, 8, 64, 1024, 4096, 7, 23, 1001, 4099}) {
    for (int mode = 0; mode < kModes; ++mode) {
      ModeScope scope(mode);
      for (int N = 1; N <= max_level(L, 2); ++N) {
        IVec len(N + 2);
        wave_dec_len_cal(2, L, N, len.data());
        Vec coefs = random_vec(rng, std::accumulate(len.begin(), len.begin() + N + 1, 0));
        for (double &c : coefs)
          if (rng() % 3 == 0) c = rng() % 2 ? 0.0 : -0.0;
        const int C = static_cast<int>(coefs.size());
        // The approximation of every level, carried up one level at a time.
        std::vector<Vec> want{Vec(coefs.begin(), coefs.begin() + len[0])};
        for (int i = 0, p = len[0]; i < N; p += len[i + 1], ++i) {
          Vec up(len[i + 2]);
          (mode == PER ? idwt_neo_per : idwt_neo)(want.back().data(), coefs.data() + p, len[i + 1], lo.data(),
                                                  hi.data(), 2, up.data(), len[i + 2]);
          want.push_back(up);
        }
        const std::string where = "mode " + std::to_string(mode) + " L " + std::to_string(L) + " level " +
                                  std::to_string(N);
        Vec out(L, NAN);
        waverec(coefs.data(), C, out.data(), L, lo.data(), hi.data(), 2, len.data(), N + 2, N, mode);
        EXPECT_TRUE(identical(out, want[N])) << where;
        for (int k = 0; k < N; ++k) {
          Vec app(len[N - k + 1], NAN);
          appcoef(coefs.data(), C, app.data(), static_cast<int>(app.size()), lo.data(), hi.data(), 2, len.data(),
                  N + 2, N, k);
          EXPECT_TRUE(identical(app, want[N - k])) << where << " appcoef " << k;
        }
      }
    }
  }
}

// ----------------------------------------------- perfect reconstruction ---

void expect_perfect_reconstruction(const Bank &b, double tol, std::mt19937_64 &rng) {
  const int F = b.F();
  for (int L : test_lengths(F)) {
    const Vec x = random_vec(rng, L);
    const int top = max_level(L, F);
    ASSERT_GE(top, 1) << b.name << " L " << L;
    for (int mode = 0; mode < kModes; ++mode)
      for (int N = 1; N <= top; ++N) {
        const Decomposition d = decompose(x, b, N, mode);
        EXPECT_LT(rel_err(reconstruct(d, b, mode), x), tol)
            << b.name << " mode " << mode << " L " << L << " level " << N;
      }
  }
}

TEST(Waverec, PerfectReconstructionOfInlineBanks) {
  std::mt19937_64 rng(11);
  for (const Bank &b : inline_banks()) expect_perfect_reconstruction(b, 1e-13, rng);
}


// Every wavelet of the registry, every mode, even and odd lengths, every
// admissible level: within 1e-10 of the signal. Tables held to fewer digits
// than a double (the bathlets and Kingsbury Q-shift filters to 8 decimals,
// Beylkin and Vaidyanathan to 12) and the discrete Meyer filter (a truncated
// FIR approximation whose squares sum to 1.00224) are only nearly
// orthonormal: a single level is off by about the filter's defect, so their
// bound grows with it (the 50 covers three levels and the linear SP1
// extension). The Legendre filters legd2 ... legd9 are not orthonormal at all
// (their squares sum to 0.53 ... 0.16) and reconstruct nothing; legd1 is Haar.
TEST(Waverec, PerfectReconstructionOfEveryRegistryWavelet) {
  std::mt19937_64 rng(13);
  for (int row = 0; row < waveletIdentityNum; ++row) {
    const Bank b = registry_bank(row);
    ASSERT_GT(b.F(), 0) << b.name;
    ASSERT_EQ(b.lowR.size(), b.lowD.size()) << b.name;
    if (b.name.rfind("legd", 0) == 0 && b.name != "legd1") continue;
    const double tol = 1e-10 + (wi[row].type == 0 ? 50 * orthonormality_defect(b.lowR) : 0.0);
    expect_perfect_reconstruction(b, tol, rng);
  }
}

// --------------------------------------------- operations on a decomposition

TEST(Appcoef, DeepestLevelIsCopiedAndLevelZeroIsTheSignal) {
  std::mt19937_64 rng(3);
  const Bank db2 = inline_banks()[1];
  const Vec x = random_vec(rng, 40);
  for (int mode : {SYMH, PER}) {
    ModeScope scope(mode);
    const Decomposition d = decompose(x, db2, 3, mode);
    Vec deep(d.lengths[0], NAN);
    appcoef(d.coefs.data(), static_cast<int>(d.coefs.size()), deep.data(), static_cast<int>(deep.size()),
            db2.lowR.data(), db2.highR.data(), 4, d.lengths.data(), 5, 3, 3);
    EXPECT_EQ(deep, Vec(d.coefs.begin(), d.coefs.begin() + d.lengths[0]));
    Vec signal(40, NAN);
    appcoef(d.coefs.data(), static_cast<int>(d.coefs.size()), signal.data(), 40, db2.lowR.data(), db2.highR.data(), 4,
            d.lengths.data(), 5, 3, 0);
    EXPECT_EQ(signal, reconstruct(d, db2, mode));
    EXPECT_LT(rel_err(signal, x), 1e-13);
  }
}

// The identities that tie the operations together, in every mode: the
// current mode is the decomposition's, as a caller keeps it.
TEST(Decomposition, OperationsAgreeWithEachOther) {
  std::mt19937_64 rng(5);
  std::vector<Bank> banks = inline_banks();
  for (const char *name : {"db8", "coif3", "bior3.5", "rbior2.8"}) {
    int row = -1;
    wavelet_fun_parser(name, &row);
    ASSERT_GE(row, 0) << name;
    banks.push_back(registry_bank(row));
  }
  for (const Bank &b : banks) {
    const int F = b.F(), L = 8 * F + 7, N = max_level(L, F);
    ASSERT_GE(N, 2);
    const Vec x = random_vec(rng, L);
    for (int mode = 0; mode < kModes; ++mode) {
      ModeScope scope(mode);
      const std::string where = b.name + " mode " + std::to_string(mode);
      const Decomposition d = decompose(x, b, N, mode);
      const int C = static_cast<int>(d.coefs.size());
      const IVec &len = d.lengths;

      // wrcoef: the level-N approximation plus the details of levels 1 ... N.
      Vec sum(L, 0.0), part(L);
      wrcoef(d.coefs.data(), C, b.lowR.data(), b.highR.data(), F, len.data(), N + 2, part.data(), L, "a", N, N, mode);
      for (int i = 0; i < L; ++i) sum[i] += part[i];
      for (int k = 1; k <= N; ++k) {
        wrcoef(d.coefs.data(), C, b.lowR.data(), b.highR.data(), F, len.data(), N + 2, part.data(), L, "d", N, k,
               mode);
        for (int i = 0; i < L; ++i) sum[i] += part[i];
      }
      EXPECT_LT(rel_err(sum, x), 1e-13) << where;
      // "d" at level 0 is zero, any other type at level 0 the full signal.
      wrcoef(d.coefs.data(), C, b.lowR.data(), b.highR.data(), F, len.data(), N + 2, part.data(), L, "d", N, 0, mode);
      EXPECT_EQ(max_abs(part), 0.0) << where;
      wrcoef(d.coefs.data(), C, b.lowR.data(), b.highR.data(), F, len.data(), N + 2, part.data(), L, "x", N, 0, mode);
      EXPECT_EQ(part, reconstruct(d, b, mode)) << where;

      // appcoef at level 1 = the approximation of a one-level decomposition.
      const Decomposition one = decompose(x, b, 1, mode);
      Vec a1(len[N], NAN);
      appcoef(d.coefs.data(), C, a1.data(), len[N], b.lowR.data(), b.highR.data(), F, len.data(), N + 2, N, 1);
      EXPECT_LT(rel_err(a1, Vec(one.coefs.begin(), one.coefs.begin() + one.lengths[0])), 1e-13) << where;

      // detcoef of level k is the k-th detail counted from the end, and at
      // level 1 it is the detail of the one-level decomposition exactly.
      Vec d1(len[N], NAN);
      detcoef(d.coefs.data(), C, len.data(), N + 2, d1.data(), len[N], N, 1);
      EXPECT_EQ(d1, Vec(one.coefs.begin() + one.lengths[0], one.coefs.end())) << where;
      Vec dN(len[1], NAN);
      detcoef(d.coefs.data(), C, len.data(), N + 2, dN.data(), len[1], N, N);
      EXPECT_EQ(dN, Vec(d.coefs.begin() + len[0], d.coefs.begin() + len[0] + len[1])) << where;

      // upwlev = the (N - 1)-level decomposition, and hands back the old approximation.
      const Decomposition lower = decompose(x, b, N - 1, mode);
      Vec newCoefs(C - len[0] - len[1] + len[2], NAN), cA(len[0], NAN);
      IVec newLengths(N + 1, -1);
      upwlev(d.coefs.data(), C, len.data(), N + 2, b.lowR.data(), b.highR.data(), F, newCoefs.data(),
             static_cast<int>(newCoefs.size()), newLengths.data(), N + 1, cA.data(), len[0]);
      EXPECT_EQ(newLengths, lower.lengths) << where;
      EXPECT_LT(rel_err(newCoefs, lower.coefs), 1e-13) << where;
      EXPECT_EQ(cA, Vec(d.coefs.begin(), d.coefs.begin() + len[0])) << where;
      // The new decomposition may also overwrite the old one in place.
      Vec inPlace = d.coefs;
      upwlev(inPlace.data(), C, len.data(), N + 2, b.lowR.data(), b.highR.data(), F, inPlace.data(),
             static_cast<int>(newCoefs.size()), newLengths.data(), N + 1, cA.data(), len[0]);
      EXPECT_EQ(Vec(inPlace.begin(), inPlace.begin() + newCoefs.size()), newCoefs) << where;

      // wenergy: shares of the packed vector, adding up to 100.
      double ea = NAN;
      Vec ed(N, NAN);
      wenergy(d.coefs.data(), C, len.data(), N + 2, &ea, 1, ed.data(), N);
      double total = ea;
      for (double e : ed) total += e;
      EXPECT_NEAR(total, 100.0, 1e-10) << where;
      double last = 0;
      for (int i = C - len[N]; i < C; ++i) last += d.coefs[i] * d.coefs[i];
      double all = 0;
      for (double c : d.coefs) all += c * c;
      EXPECT_NEAR(ed[N - 1], 100 * last / all, 1e-10) << where;
    }
  }
}

TEST(Wenergy, ZeroSignalGivesNotANumber) {
  const Vec coefs(6, 0.0);
  const IVec len = {2, 2, 2, 3};
  double ea = 0;
  Vec ed(2, 0.0);
  wenergy(coefs.data(), 6, len.data(), 4, &ea, 1, ed.data(), 2);
  EXPECT_TRUE(std::isnan(ea));
  EXPECT_TRUE(std::isnan(ed[0]) && std::isnan(ed[1]));
}

// k outside 1 ... N (detcoef) or 0 ... N (appcoef, wrcoef) writes nothing.
TEST(Decomposition, LevelOutsideTheDecompositionWritesNothing) {
  const Bank haar = inline_banks()[0];
  const Decomposition d = decompose(Vec{1, 2, 3, 4, 5, 6, 7, 8}, haar, 2, SYMH);
  const int C = static_cast<int>(d.coefs.size());
  Vec out(8, 42.0);
  for (int k : {0, 3}) detcoef(d.coefs.data(), C, d.lengths.data(), 4, out.data(), 2, 2, k);
  for (int k : {-1, 3}) {
    appcoef(d.coefs.data(), C, out.data(), 2, haar.lowR.data(), haar.highR.data(), 2, d.lengths.data(), 4, 2, k);
    wrcoef(d.coefs.data(), C, haar.lowR.data(), haar.highR.data(), 2, d.lengths.data(), 4, out.data(), 8, "a", 2, k,
           SYMH);
  }
  EXPECT_EQ(out, Vec(8, 42.0));
}

// ------------------------------------------------------------------ upcoef -

// Level 1 is the central part of one single-branch inverse level; further
// levels feed that result through the approximation branch again.
TEST(Upcoef, RepeatedSingleBranchInverse) {
  std::mt19937_64 rng(9);
  for (const Bank &b : inline_banks()) {
    const int F = b.F(), n = 5;
    const Vec c = random_vec(rng, n);
    for (const char *type : {"a", "d", "x"}) {
      const bool approx = std::string(type) == "a";
      for (int level = 1; level <= 3; ++level) {
        int work = 0, full = 0;
        upcoef_len_cal(n, F, level, &work, &full);
        Vec w(2 * n + F - 2);
        (approx ? idwt_approx_neo : idwt_detail_neo)(c.data(), n, approx ? b.lowR.data() : b.highR.data(), F,
                                                     w.data(), static_cast<int>(w.size()));
        for (int l = 1; l < level; ++l) {
          Vec next(2 * w.size() + F - 2);
          idwt_approx_neo(w.data(), static_cast<int>(w.size()), b.lowR.data(), F, next.data(),
                          static_cast<int>(next.size()));
          w = next;
        }
        ASSERT_EQ(static_cast<int>(w.size()), work);
        for (int outLen : {work, work - 3, 1}) {
          Vec out(outLen, NAN);
          upcoef(c.data(), n, b.lowR.data(), b.highR.data(), F, out.data(), outLen, work, type, level);
          const int start = (work - outLen) / 2;
          EXPECT_EQ(out, Vec(w.begin() + start, w.begin() + start + outLen))
              << b.name << " " << type << " level " << level << " outLen " << outLen;
        }
      }
    }
  }
}

}  // namespace
