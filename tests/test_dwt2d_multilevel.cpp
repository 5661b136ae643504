// Multi-level 2-D decomposition and reconstruction: the size table, the
// block offsets, bit-identity with the level-by-level composition of the
// exported single-level functions, perfect reconstruction for every wavelet
// of the registry in every mode, and the identities between the operations
// on a decomposition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kelda.h"
#include "banks.hpp"
#include "reference2d.hpp"

namespace {

using banks::Bank;
using banks::max_abs;
using banks::orthonormality_defect;
using banks::ModeScope;
using banks::db2;
using banks::orthogonal;
using banks::registry_bank;

using ref::Vec;
using ref2::Mat;
using IVec = std::vector<int>;

const double s2 = 1.0 / std::sqrt(2.0);

// Haar written on four taps: the same length as db2, for the functions that
// take separate row and column filters.
const Bank &haar4() {
  static const Bank b = orthogonal("haar4", {s2, s2, 0, 0});
  return b;
}

long area(const IVec &S, int k) { return static_cast<long>(S[2 * k]) * S[2 * k + 1]; }

// A decomposition made the way a caller makes one: the size table for the
// current mode, then wavedec2 with that mode.
struct Decomposition {
  IVec S;
  Vec C;
  int N, mode;
};

IVec sizes(int m, int n, int N, int L, int mode) {
  ModeScope scope(mode);
  IVec S(2 * (N + 2), -1);
  matrix_wavedec_len_cal(m, n, N, L, S.data());
  return S;
}

int total(const IVec &S, int N) {
  int T = -1;
  wave_mem_cal(S.data(), N, &T);
  return T;
}

Decomposition decompose(const Mat &x, const Bank &b, int N, int mode) {
  Decomposition d{sizes(x.r, x.c, N, b.F(), mode), {}, N, mode};
  d.C.assign(total(d.S, N), NAN);
  wavedec2(x.v.data(), x.r, x.c, b.lowD.data(), b.highD.data(), b.F(), d.S.data(), d.C.data(),
           static_cast<int>(d.C.size()), N, mode);
  return d;
}

Mat reconstruct(const Decomposition &d, const Bank &b) {
  Mat out(d.S[2 * d.N + 2], d.S[2 * d.N + 3], NAN);
  waverec2(d.C.data(), static_cast<int>(d.C.size()), b.lowR.data(), b.highR.data(), b.F(), out.v.data(), out.r, out.c,
           d.S.data(), d.N, d.mode);
  return out;
}

double max_err(const Mat &a, const Mat &b) {
  if (a.r != b.r || a.c != b.c) return INFINITY;
  double e = 0;
  for (size_t k = 0; k < a.v.size(); ++k) e = std::max(e, std::fabs(a.v[k] - b.v[k]));
  return std::isnan(e) ? INFINITY : e;
}

// Shortest side each mode can extend by L samples per end.
int shortest(int L, int mode) {
  switch (mode) {
    case SYMW: case ASYMW: return L + 1;
    case SYMH: case ASYMH: case PPD: case PER: return L;
    case SP1: return 2;
    default: return 1;
  }
}

// Deepest level at which every decomposed side still takes the extension
// and is at least L (so that no level grows).
int max_level(int m, int n, int L, int mode) {
  int N = 0;
  while (N < 12) {
    const IVec S = sizes(m, n, N + 1, L, mode);
    bool ok = true;
    for (int k = 2; k <= N + 2; ++k)
      ok = ok && std::min(S[2 * k], S[2 * k + 1]) >= std::max(L, shortest(L, mode));
    if (!ok) break;
    ++N;
  }
  return N;
}

// ------------------------------------------------------ bookkeeping ---

TEST(SizeTable, SevenByTenWithFourTapsOverTwoLevels) {
  const IVec S = sizes(7, 10, 2, 4, SYMH);
  EXPECT_EQ(S, (IVec{4, 4, 4, 4, 5, 6, 7, 10}));
  EXPECT_EQ(total(S, 2), 154);
  IVec h(2), v(2), d(2);
  matrix_locate(2, S.data(), h.data(), v.data(), d.data());
  EXPECT_EQ(h, (IVec{16, 64}));
  EXPECT_EQ(v, (IVec{32, 94}));
  EXPECT_EQ(d, (IVec{48, 124}));

  const IVec P = sizes(7, 10, 2, 4, PER);
  EXPECT_EQ(P, (IVec{2, 3, 2, 3, 4, 5, 7, 10}));
  EXPECT_EQ(total(P, 2), 84);
}

// ---------------------------------------------------- bit-identity ---

// wavedec2 equals dwt2D_neo level by level (level 1 first, details straight
// into their blocks), and waverec2 equals idwt2D_neo level by level, or the
// periodic inverse idwt2D_neo_per for a PER decomposition.
TEST(Wavedec2, EqualsTheLevelByLevelComposition) {
  std::mt19937_64 rng(7);
  const Bank &b = db2();
  for (int mode = 0; mode < 9; ++mode)
    for (auto [m, n] : {std::pair{17, 22}, std::pair{24, 13}}) {
      const Mat x = ref2::random_mat(rng, m, n);
      const int N = 3;
      const Decomposition d = decompose(x, b, N, mode);
      const IVec &S = d.S;
      IVec h(N), v(N), dd(N);
      matrix_locate(N, S.data(), h.data(), v.data(), dd.data());
      Vec C(d.C.size(), NAN), work = x.v;
      for (int k = N - 1; k >= 0; --k) {
        Vec a(area(S, k + 1));
        dwt2D_neo(work.data(), S[2 * k + 4], S[2 * k + 5], a.data(), &C[h[k]], &C[v[k]], &C[dd[k]], S[2 * k + 2],
                  S[2 * k + 3], b.lowD.data(), b.highD.data(), 4, mode);
        work = a;
      }
      std::copy(work.begin(), work.end(), C.begin());
      EXPECT_TRUE(ref::same_bits(C, d.C)) << "mode " << mode;

      Vec rec(C.begin(), C.begin() + area(S, 0));
      for (int i = 0; i < N; ++i) {
        Vec next(area(S, i + 2));
        auto inv = mode == PER ? idwt2D_neo_per : idwt2D_neo;
        inv(rec.data(), &C[h[i]], &C[v[i]], &C[dd[i]], S[2 * i + 2], S[2 * i + 3], b.lowR.data(), b.highR.data(), 4,
            next.data(), S[2 * i + 4], S[2 * i + 5]);
        rec = next;
      }
      EXPECT_TRUE(ref::same_bits(rec, reconstruct(d, b).v)) << "mode " << mode;
    }
}

// With separate row and column filters (db2 rows, Haar columns).
TEST(Wavedec2a, EqualsTheLevelByLevelCompositionAndReconstructs) {
  std::mt19937_64 rng(8);
  const Bank &r = db2(), &c = haar4();
  for (int mode = 0; mode < 9; ++mode) {
    const Mat x = ref2::random_mat(rng, 19, 14);
    const int N = 2;
    const IVec S = sizes(19, 14, N, 4, mode);
    Vec C(total(S, N), NAN);
    wavedec2a(x.v.data(), 19, 14, r.lowD.data(), r.highD.data(), c.lowD.data(), c.highD.data(), 4, S.data(), C.data(),
              static_cast<int>(C.size()), N, mode);
    IVec h(N), v(N), d(N);
    matrix_locate(N, S.data(), h.data(), v.data(), d.data());
    Vec want(C.size(), NAN), work = x.v;
    for (int k = N - 1; k >= 0; --k) {
      Vec a(area(S, k + 1));
      dwt2D_neo_a(work.data(), S[2 * k + 4], S[2 * k + 5], a.data(), &want[h[k]], &want[v[k]], &want[d[k]],
                  S[2 * k + 2], S[2 * k + 3], r.lowD.data(), r.highD.data(), c.lowD.data(), c.highD.data(), 4, mode);
      work = a;
    }
    std::copy(work.begin(), work.end(), want.begin());
    EXPECT_TRUE(ref::same_bits(C, want)) << "mode " << mode;

    Mat y(19, 14, NAN);
    waverec2a(C.data(), static_cast<int>(C.size()), r.lowR.data(), r.highR.data(), c.lowR.data(), c.highR.data(), 4,
              y.v.data(), 19, 14, S.data(), N, mode);
    EXPECT_LT(max_err(y, x), 1e-13) << "mode " << mode;
  }
}

// ------------------------------------------ perfect reconstruction ---

// Every wavelet of the registry, every mode, square and non-square, odd and
// even sides, every level the sides admit. Tables stored to fewer digits
// than a double (bathlets and Kingsbury Q-shift to 8 decimals, Beylkin and
// Vaidyanathan to 12) and the discrete Meyer filter (a truncated FIR
// approximation) are only nearly orthonormal, so their bound grows with the
// filter's defect; the Legendre filters legd2 ... legd9 are not orthonormal
// and reconstruct nothing (legd1 is Haar).
TEST(Waverec2, PerfectReconstructionOfEveryRegistryWavelet) {
  std::mt19937_64 rng(9);
  int reconstructed = 0;
  for (int row = 0; row < waveletIdentityNum; ++row) {
    const Bank b = registry_bank(row);
    ASSERT_GT(b.F(), 0) << b.name;
    if (b.name.rfind("legd", 0) == 0 && b.name != "legd1") continue;
    const int L = b.F();
    const double tol = 1e-10 + (wi[row].type == 0 ? 200 * orthonormality_defect(b.lowR) : 0.0);
    // Long filters (up to 76 taps) skip the deep shape to keep the run short.
    std::vector<std::pair<int, int>> shapes{{L + 1, L + 4}, {L + 3, L + 3}};
    if (L <= 20) shapes.emplace_back(4 * L + 2, L + 2);
    for (auto [m, n] : shapes)
      for (int mode = 0; mode < 9; ++mode) {
        const Mat x = ref2::random_mat(rng, m, n);
        const int top = max_level(m, n, L, mode);
        for (int N = 1; N <= top; ++N) {
          const Decomposition d = decompose(x, b, N, mode);
          // Deep SP1 levels extrapolate and grow: the rounding scales with the coefficients.
          EXPECT_LT(max_err(reconstruct(d, b), x), tol * std::max(1.0, max_abs(d.C)))
              << b.name << " " << m << "x" << n << " mode " << mode << " level " << N;
          ++reconstructed;
        }
      }
  }
  EXPECT_GT(reconstructed, 3000);
}

// A single row or column: only ZPD and SP0 extend one sample by L.
TEST(Waverec2, SingleRowAndSingleColumn) {
  std::mt19937_64 rng(10);
  for (auto [m, n] : {std::pair{1, 16}, std::pair{16, 1}})
    for (int mode : {ZPD, SP0})
      for (int N = 1; N <= 2; ++N) {
        const Mat x = ref2::random_mat(rng, m, n);
        const Decomposition d = decompose(x, db2(), N, mode);
        EXPECT_EQ(d.S[0] * d.S[1] > 0, true);
        EXPECT_LT(max_err(reconstruct(d, db2()), x), 1e-13) << m << "x" << n << " mode " << mode << " level " << N;
      }
}

// A matrix too small for the mode at some level is refused before anything
// is written.
TEST(Wavedec2, RefusesAMatrixTooSmallForTheMode) {
  std::mt19937_64 rng(11);
  const Mat x = ref2::random_mat(rng, 9, 9);
  const Decomposition d = decompose(x, db2(), 3, SYMW);  // level 3 sees 4 x 4 < 5
  EXPECT_TRUE(std::all_of(d.C.begin(), d.C.end(), [](double c) { return std::isnan(c); }));
}

// ---------------------------------------- operations on a decomposition

struct Fixture {
  Mat x;
  Decomposition d;
  int T;
};

Fixture fixture(int mode, unsigned seed) {
  std::mt19937_64 rng(seed);
  Mat x = ref2::random_mat(rng, 21, 26);
  Decomposition d = decompose(x, db2(), 3, mode);
  const int T = static_cast<int>(d.C.size());
  return {x, d, T};
}

TEST(Wenergy2, SharesAddUpToOneHundred) {
  const Fixture f = fixture(SYMH, 12);
  const int N = f.d.N;
  double Ea = NAN;
  Vec Ed(N), Eh(N), Ev(N), Ed4(N);
  wenergy_2output(f.d.C.data(), f.T, f.d.S.data(), &Ea, Ed.data(), N, N);
  double sum = Ea;
  for (double e : Ed) sum += e;
  EXPECT_NEAR(sum, 100.0, 1e-10);
  double Ea4 = NAN;
  wenergy_4output(f.d.C.data(), f.T, f.d.S.data(), &Ea4, Eh.data(), Ev.data(), Ed4.data(), N, N);
  EXPECT_EQ(Ea4, Ea);
  double sum4 = Ea4;
  for (int i = 0; i < N; ++i) {
    sum4 += Eh[i] + Ev[i] + Ed4[i];
    EXPECT_NEAR(Eh[i] + Ev[i] + Ed4[i], Ed[i], 1e-10) << "level " << N - i;
  }
  EXPECT_NEAR(sum4, 100.0, 1e-10);
}

TEST(Detcoef2, CopiesTheBlockOfTheLevelAndType) {
  const Fixture f = fixture(SYMH, 13);
  const int N = f.d.N;
  IVec h(N), v(N), d(N);
  matrix_locate(N, f.d.S.data(), h.data(), v.data(), d.data());
  for (int level = 1; level <= N; ++level) {
    const int k = N - level;
    const long size = area(f.d.S, k + 1);
    for (auto [type, offset] : {std::pair{"h", h[k]}, std::pair{"v", v[k]}, std::pair{"d", d[k]}, std::pair{"x", 0}}) {
      Vec out(size, NAN);
      detcoef2(f.d.C.data(), f.T, out.data(), static_cast<int>(size), f.d.S.data(), N, level, type);
      EXPECT_TRUE(std::equal(out.begin(), out.end(), f.d.C.begin() + offset)) << type << " level " << level;
    }
  }
}

TEST(Appcoef2, DeepestLevelIsCopiedAndLevelZeroIsTheReconstruction) {
  for (int mode : {SYMH, PER}) {
    const Fixture f = fixture(mode, 14);
    const Bank &b = db2();
    const int N = f.d.N;
    for (int level = 0; level <= N; ++level) {
      const int k = N - level + 1;
      Mat out(f.d.S[2 * k], f.d.S[2 * k + 1], NAN);
      if (level == 0) out = Mat(f.d.S[2 * N + 2], f.d.S[2 * N + 3], NAN);
      appcoef2(f.d.C.data(), f.T, b.lowR.data(), b.highR.data(), 4, out.v.data(), out.r, out.c, f.d.S.data(), N, level,
               mode);
      if (level == N) EXPECT_TRUE(std::equal(out.v.begin(), out.v.end(), f.d.C.begin()));
      if (level == 0) EXPECT_TRUE(ref2::same_bits(out, reconstruct(f.d, b)));
      if (level > 0 && level < N) {  // the approximation of that level, re-decomposed, gives the same coarser blocks
        const Decomposition again = decompose(out, b, N - level, mode);
        double err = 0;
        for (size_t i = 0; i < again.C.size(); ++i) err = std::max(err, std::fabs(again.C[i] - f.d.C[i]));
        EXPECT_LT(err, 1e-12) << "mode " << mode << " level " << level;
      }
    }
  }
}

// wrcoef2 is linear in the selection: "a" at level N plus "h", "v", "d" at
// every level add up to the full reconstruction; "a" at level 0 is it.
TEST(Wrcoef2, PartsAddUpToTheReconstruction) {
  for (int mode : {SYMH, SP1, PER}) {
    const Fixture f = fixture(mode, 15);
    const Bank &b = db2();
    const int N = f.d.N;
    const Mat full = reconstruct(f.d, b);
    auto part = [&](const char *type, int level) {
      Mat out(f.x.r, f.x.c, NAN);
      wrcoef2(f.d.C.data(), f.T, b.lowR.data(), b.highR.data(), 4, out.v.data(), out.r, out.c, f.d.S.data(), N, level,
              type, mode);
      return out;
    };
    Mat sum = part("a", N);
    for (int level = 1; level <= N; ++level)
      for (const char *type : {"h", "v", "d"}) {
        const Mat p = part(type, level);
        for (size_t i = 0; i < sum.v.size(); ++i) sum.v[i] += p.v[i];
      }
    EXPECT_LT(max_err(sum, full), 1e-12) << "mode " << mode;
    EXPECT_LT(max_err(full, f.x), 1e-12) << "mode " << mode;
    EXPECT_TRUE(ref2::same_bits(part("a", 0), full));
    const Mat none = part("q", 1);
    EXPECT_EQ(max_abs(none.v), 0.0);
  }
}

// One upward level, then an (N - 1)-level reconstruction with the new table
// rearranged into pairs, gives the N-level reconstruction.
TEST(Upwlev2, ThenWaverec2Reconstructs) {
  for (int mode : {SYMH, ZPD, PER}) {
    const Fixture f = fixture(mode, 16);
    const Bank &b = db2();
    const int N = f.d.N;
    const IVec &S = f.d.S;
    const int ncLen = static_cast<int>(area(S, 2) + f.T - 4 * area(S, 1));
    Vec cA(area(S, 0), NAN), NC(ncLen, NAN);
    IVec NS(2 * (N + 1), -1);
    {
      ModeScope scope(mode);
      upwlev2(f.d.C.data(), f.T, b.lowR.data(), b.highR.data(), 4, S.data(), N + 2, 2, cA.data(),
              static_cast<int>(cA.size()), NC.data(), ncLen, NS.data(), N + 1, 2, N);
    }
    EXPECT_TRUE(std::equal(cA.begin(), cA.end(), f.d.C.begin()));
    IVec pairs(2 * (N + 1));
    for (int r = 0; r <= N; ++r) pairs[2 * r] = NS[r], pairs[2 * r + 1] = NS[N + 1 + r];
    EXPECT_EQ(pairs, sizes(f.x.r, f.x.c, N - 1, 4, mode));
    const Decomposition up{pairs, NC, N - 1, mode};
    EXPECT_LT(max_err(reconstruct(up, b), reconstruct(f.d, b)), 1e-12) << "mode " << mode;
    EXPECT_LT(max_err(reconstruct(up, b), f.x), 1e-12) << "mode " << mode;
  }
}

// The non-wrapping reconstruction of a PER decomposition differs near the
// borders; waverec2 told the mode inverts it exactly.
TEST(Waverec2, PerDecompositionNeedsThePeriodicInverse) {
  const Fixture f = fixture(PER, 17);
  const Bank &b = db2();
  Decomposition asIf = f.d;
  asIf.mode = SYMH;
  EXPECT_GT(max_err(reconstruct(asIf, b), f.x), 1e-3);
  EXPECT_LT(max_err(reconstruct(f.d, b), f.x), 1e-13);
}

// upcoef2 is idwt2D_neo applied N times, the lone matrix in the slot of its
// type and zeros elsewhere, cropped to the centre.
TEST(Upcoef2, RepeatedSingleLevelInverseCroppedToTheCentre) {
  std::mt19937_64 rng(18);
  const Bank &b = db2();
  const Mat x2 = ref2::random_mat(rng, 2, 2);
  Mat out(6, 6, NAN);
  upcoef2(x2.v.data(), 2, 2, b.lowR.data(), b.highR.data(), 4, out.v.data(), 6, 6, 6, 6, 1, "a");
  Mat want(6, 6);
  const Mat z(2, 2);
  idwt2D_neo(x2.v.data(), z.v.data(), z.v.data(), z.v.data(), 2, 2, b.lowR.data(), b.highR.data(), 4, want.v.data(),
             6, 6);
  EXPECT_TRUE(ref2::same_bits(out, want));

  const Mat x = ref2::random_mat(rng, 3, 4);
  for (const char *type : {"a", "h", "v", "d", "?"})
    for (int N = 1; N <= 3; ++N) {
      int R = 3, C = 4;
      Vec W(x.v);
      for (int k = 0; k < N; ++k) {
        const Vec zero(static_cast<size_t>(R) * C, 0.0);
        const double *in[4] = {W.data(), zero.data(), zero.data(), zero.data()};
        if (k == 0) {
          const int slot = std::string("ahvd").find(type[0]);
          in[0] = zero.data();
          if (slot >= 0 && slot < 4) in[slot] = x.v.data();
        }
        Vec next(static_cast<size_t>(2 * R + 2) * (2 * C + 2));
        idwt2D_neo(in[0], in[1], in[2], in[3], R, C, b.lowR.data(), b.highR.data(), 4, next.data(), 2 * R + 2,
                   2 * C + 2);
        W = next, R = 2 * R + 2, C = 2 * C + 2;
      }
      Mat crop(R - 3, C - 1);
      wkeep_2D_center(W.data(), R, C, crop.v.data(), crop.r, crop.c);
      Mat got(crop.r, crop.c, NAN);
      upcoef2(x.v.data(), 3, 4, b.lowR.data(), b.highR.data(), 4, got.v.data(), got.r, got.c, R, C, N, type);
      EXPECT_TRUE(ref2::same_bits(got, crop)) << type << " N " << N;
    }
}

}  // namespace
