// Dual-tree complex transform: the trees are the level-by-level composition
// of the single-level and multi-level transforms (bit for bit), both trees
// and the 2-D trees reconstruct exactly in every mode and at every level the
// sizes allow, the caller's coefficient vectors are never written, calls
// whose sizes do not fit write nothing and say why, copmd and copmr undo each
// other, and the property the transform exists for: the tree-2 wavelet is
// close to the Hilbert transform of the tree-1 wavelet, so the complex
// coefficients hardly depend on where a feature falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "banks.hpp"
#include "kelda.h"

namespace {

using banks::Bank;
using banks::max_abs;
using banks::ModeScope;
using banks::registry_bank;

using Vec = std::vector<double>;
using IVec = std::vector<int>;

constexpr int kModes = 9;  // ZPD ... PER
constexpr int L = 10;      // every filter of the dual tree

// The four banks of a dual tree: the first stage (Farras) and the later
// stages (Kingsbury Q-shift), member 1 for tree 1 and member 2 for tree 2.
struct DualBanks {
  Bank first[2], later[2];
};

const DualBanks &registry_trees() {
  static const DualBanks d{{registry_bank("fa1"), registry_bank("fa2")},
                           {registry_bank("ksq1"), registry_bank("ksq2")}};
  return d;
}

Vec random_vec(std::size_t n, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  Vec v(n);
  for (double &x : v) x = u(g);
  return v;
}

std::string figure(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3g", v);
  return buf;
}

bool same_bits(const Vec &a, const Vec &b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Equal values, treating -0 and +0 as equal.
bool same_values(const Vec &a, const Vec &b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

double max_diff(const Vec &a, const Vec &b) {
  double m = 0;
  for (std::size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
  return m;
}

IVec lengths_for(int n, int N, int mode) {
  ModeScope scope(mode);
  IVec len(N + 2);
  wave_dec_len_cal(L, n, N, len.data());
  return len;
}

int total(const IVec &len) {
  long t = 0;
  for (std::size_t i = 0; i + 1 < len.size(); ++i) t += len[i];
  return static_cast<int>(t);
}

IVec size_table(int m, int n, int N, int mode) {
  ModeScope scope(mode);
  IVec S(2 * (N + 2));
  matrix_wavedec_len_cal(m, n, N, L, S.data());
  return S;
}

int total_2d(const IVec &S, int N) {
  int T = -1;
  wave_mem_cal(S.data(), N, &T);
  return T;
}

// ------------------------------------------------------------------ 1-D calls

struct Coefs1D {
  IVec len;
  Vec C1, C2;
};

Coefs1D decompose(const DualBanks &d, const Vec &x, int N, int mode) {
  Coefs1D c{lengths_for(static_cast<int>(x.size()), N, mode), {}, {}};
  const int T = total(c.len);
  c.C1.assign(T, NAN);
  c.C2.assign(T, NAN);
  cowavedec(x.data(), static_cast<int>(x.size()), c.C1.data(), c.C2.data(), T, d.first[0].lowD.data(),
            d.first[0].highD.data(), d.first[1].lowD.data(), d.first[1].highD.data(), d.later[0].lowD.data(),
            d.later[0].highD.data(), d.later[1].lowD.data(), d.later[1].highD.data(), L, c.len.data(),
            N + 2, N, mode);
  return c;
}

Vec reconstruct(const DualBanks &d, const Vec &C1, const Vec &C2, const IVec &len, int N, int mode) {
  const int n = len[N + 1];
  Vec y(n, NAN);
  cowaverec(C1.data(), C2.data(), static_cast<int>(C1.size()), y.data(), n, d.first[0].lowR.data(),
            d.first[0].highR.data(), d.first[1].lowR.data(), d.first[1].highR.data(), d.later[0].lowR.data(),
            d.later[0].highR.data(), d.later[1].lowR.data(), d.later[1].highR.data(), L, len.data(), N + 2, N,
            mode);
  return y;
}

// The literal composition for one tree: dwt_neo with the first stage, then
// wavedec of the approximation with the later stage.
Vec composed_tree(const Bank &first, const Bank &later, const Vec &x, const IVec &len, int N, int mode) {
  const int T = total(len), d1 = len[N];
  Vec C(T), a1(d1);
  dwt_neo(x.data(), static_cast<int>(x.size()), first.lowD.data(), first.highD.data(), L, a1.data(),
          C.data() + T - d1, d1, mode);
  if (N == 1)
    std::copy(a1.begin(), a1.end(), C.begin());
  else
    wavedec(a1.data(), d1, C.data(), T - d1, later.lowD.data(), later.highD.data(), L, len.data(), N + 1, N - 1,
            mode);
  return C;
}

// The deepest level at which cowavedec accepts an n-sample signal in `mode`.
int deepest_1d(int n, int mode) {
  const DualBanks &d = registry_trees();
  int N = 0;
  for (int k = 1; k < 40; ++k) {
    decompose(d, Vec(n, 1.0), k, mode);
    if (kelda_status() != KELDA_STATUS_OK) break;
    N = k;
  }
  return N;
}

TEST(Cowt1D, EachTreeIsTheFirstStageLevelThenTheLaterStageDecomposition) {
  const DualBanks &d = registry_trees();
  for (int mode = 0; mode < kModes; ++mode)
    for (int n : {37, 64}) {
      const Vec x = random_vec(n, 7 + n);
      for (int N = 1; N <= 2; ++N) {
        const Coefs1D c = decompose(d, x, N, mode);
        ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
        EXPECT_TRUE(same_values(c.C1, composed_tree(d.first[0], d.later[0], x, c.len, N, mode)))
            << "mode " << mode << " n " << n << " N " << N;
        EXPECT_TRUE(same_values(c.C2, composed_tree(d.first[1], d.later[1], x, c.len, N, mode)))
            << "mode " << mode << " n " << n << " N " << N;
      }
    }
}

TEST(Cowt1D, OneLevelIsADwtNeoAndNeedsNoLaterStage) {
  const DualBanks &d = registry_trees();
  const Vec x = random_vec(45, 3);
  const IVec len = lengths_for(45, 1, SYMH);
  ASSERT_EQ(len, (IVec{27, 27, 45}));
  Vec C1(54, NAN), C2(54, NAN);
  cowavedec(x.data(), 45, C1.data(), C2.data(), 54, d.first[0].lowD.data(), d.first[0].highD.data(),
            d.first[1].lowD.data(), d.first[1].highD.data(), nullptr, nullptr, nullptr, nullptr, L, len.data(), 3,
            1, SYMH);
  ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  for (int t = 0; t < 2; ++t) {
    Vec a(27), dd(27);
    dwt_neo(x.data(), 45, d.first[t].lowD.data(), d.first[t].highD.data(), L, a.data(), dd.data(), 27, SYMH);
    Vec expect = a;
    expect.insert(expect.end(), dd.begin(), dd.end());
    EXPECT_TRUE(same_values(t == 0 ? C1 : C2, expect)) << "[A_1 | D_1] of tree " << t + 1;
  }
  Vec y(45, NAN);
  cowaverec(C1.data(), C2.data(), 54, y.data(), 45, d.first[0].lowR.data(), d.first[0].highR.data(),
            d.first[1].lowR.data(), d.first[1].highR.data(), nullptr, nullptr, nullptr, nullptr, L, len.data(), 3, 1,
            SYMH);
  ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  EXPECT_LT(max_diff(y, x), 1e-7);
}

// Every mode, odd and even lengths, every level up to the deepest that
// wave_len_validate admits (the calls accept deeper ones, checked here too);
// each tree alone (given as both trees) reconstructs too, so the average is
// not hiding two errors that cancel. The Kingsbury filters are stored with 8
// decimals, which bounds how exact a reconstruction can be.
TEST(Cowt1D, PerfectReconstructionInEveryModeAndLevel) {
  const DualBanks &d = registry_trees();
  const DualBanks tree1{{d.first[0], d.first[0]}, {d.later[0], d.later[0]}};
  const DualBanks tree2{{d.first[1], d.first[1]}, {d.later[1], d.later[1]}};
  double worst = 0;
  for (int mode = 0; mode < kModes; ++mode)
    for (int n : {20, 63, 64, 101, 256}) {
      const Vec x = random_vec(n, 100 + n + mode);
      int maxLevel = 0, ok = 0;
      wave_len_validate(n, L, &maxLevel, &ok);
      EXPECT_GE(deepest_1d(n, mode), maxLevel) << "mode " << mode << " n " << n;
      for (int N = 1; N <= maxLevel; ++N) {
        const Coefs1D c = decompose(d, x, N, mode);
        ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
        const Vec C1 = c.C1, C2 = c.C2;
        const Vec y = reconstruct(d, c.C1, c.C2, c.len, N, mode);
        ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
        EXPECT_TRUE(same_bits(C1, c.C1) && same_bits(C2, c.C2)) << "the trees' vectors are only read";
        const Vec y1 = reconstruct(tree1, c.C1, c.C1, c.len, N, mode);
        const Vec y2 = reconstruct(tree2, c.C2, c.C2, c.len, N, mode);
        // Relative to the largest coefficient: SP1's straight-line extension
        // makes boundary coefficients far larger than the signal.
        const double scale = std::max({1.0, max_abs(c.C1), max_abs(c.C2)});
        const double err = std::max({max_diff(y, x), max_diff(y1, x), max_diff(y2, x)}) / scale;
        worst = std::max(worst, err);
        EXPECT_LT(err, 1e-7) << "mode " << mode << " n " << n << " N " << N;
      }
    }
  RecordProperty("worst_1d_error", figure(worst));
}

// ------------------------------------------------------------------ 2-D calls

// One 2-D tree's filters: the first and the later stage, each with its row
// pair and its column pair.
struct Tree2D {
  const Bank *firstRow, *firstCol, *laterRow, *laterCol;
  bool separate;  // through the _a functions
};

Vec decompose_2d(const Tree2D &t, const Vec &x, int m, int n, int N, int mode, int T) {
  Vec C(std::max(T, 1), NAN);
  if (t.separate)
    cowavedec2a(x.data(), m, n, t.firstRow->lowD.data(), t.firstRow->highD.data(), t.firstCol->lowD.data(),
                t.firstCol->highD.data(), t.laterRow->lowD.data(), t.laterRow->highD.data(), t.laterCol->lowD.data(),
                t.laterCol->highD.data(), L, 0, C.data(), T, N, mode);
  else
    cowavedec2(x.data(), m, n, t.firstRow->lowD.data(), t.firstRow->highD.data(), t.laterRow->lowD.data(),
               t.laterRow->highD.data(), L, 0, C.data(), T, N, mode);
  return C;
}

Vec reconstruct_2d(const Tree2D &t, const Vec &C, int m, int n, int N, int mode) {
  Vec out(static_cast<std::size_t>(m) * n, NAN);
  const int T = static_cast<int>(C.size());
  if (t.separate)
    cowaverec2a(C.data(), T, t.firstRow->lowR.data(), t.firstRow->highR.data(), t.firstCol->lowR.data(),
                t.firstCol->highR.data(), t.laterRow->lowR.data(), t.laterRow->highR.data(), t.laterCol->lowR.data(),
                t.laterCol->highR.data(), L, out.data(), m, n, 0, N, mode);
  else
    cowaverec2(C.data(), T, t.firstRow->lowR.data(), t.firstRow->highR.data(), t.laterRow->lowR.data(),
               t.laterRow->highR.data(), L, out.data(), m, n, 0, N, mode);
  return out;
}

// The trees of a 2-D dual-tree transform: tree 1 and tree 2 along both
// directions through cowavedec2, and the mixed trees (tree 1 along rows,
// tree 2 along columns, and back) through cowavedec2a.
std::vector<Tree2D> trees_2d() {
  const DualBanks &d = registry_trees();
  return {{&d.first[0], &d.first[0], &d.later[0], &d.later[0], false},
          {&d.first[1], &d.first[1], &d.later[1], &d.later[1], false},
          {&d.first[0], &d.first[1], &d.later[0], &d.later[1], true},
          {&d.first[1], &d.first[0], &d.later[1], &d.later[0], true}};
}

// The 24 x 20 example: its size table and T, the [A_1 | H_1 V_1 D_1] layout
// of one level, and T the only total a call accepts.
TEST(Cowt2D, SizeTableAndTotalOfA24By20Tree) {
  for (int mode = 0; mode < PER; ++mode) {
    const IVec S = size_table(24, 20, 3, mode);
    EXPECT_EQ(S, (IVec{10, 10, 10, 10, 12, 11, 16, 14, 24, 20})) << "mode " << mode;
    EXPECT_EQ(total_2d(S, 3), 1468);
  }
  const Tree2D t = trees_2d()[0];
  const Vec x = random_vec(24 * 20, 5);
  for (int T : {1467, 1469, 0}) {
    Vec C = decompose_2d(t, x, 24, 20, 3, SYMH, T);
    EXPECT_EQ(kelda_status(), KELDA_STATUS_SIZE) << "T = " << T;
    EXPECT_TRUE(std::all_of(C.begin(), C.end(), [](double v) { return std::isnan(v); })) << "T = " << T;
  }
  const Vec C = decompose_2d(t, x, 24, 20, 3, SYMH, 1468);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  EXPECT_TRUE(std::none_of(C.begin(), C.end(), [](double v) { return std::isnan(v); }));
}

TEST(Cowt2D, OneLevelIsADwt2DNeoAndNeedsNoLaterStage) {
  const DualBanks &d = registry_trees();
  const Vec x = random_vec(24 * 20, 11);
  const IVec S = size_table(24, 20, 1, SYMH);
  const int s1 = S[2] * S[3], T = total_2d(S, 1);
  ASSERT_EQ(T, 4 * s1);
  Vec C(T, NAN);
  cowavedec2(x.data(), 24, 20, d.first[0].lowD.data(), d.first[0].highD.data(), nullptr, nullptr, L, 0, C.data(), T,
             1, SYMH);
  ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  Vec expect(T);
  dwt2D_neo(x.data(), 24, 20, expect.data(), expect.data() + s1, expect.data() + 2 * s1, expect.data() + 3 * s1, S[2],
            S[3], d.first[0].lowD.data(), d.first[0].highD.data(), L, SYMH);
  EXPECT_TRUE(same_values(C, expect));
  Vec out(24 * 20, NAN);
  cowaverec2(C.data(), T, d.first[0].lowR.data(), d.first[0].highR.data(), nullptr, nullptr, L, out.data(), 24, 20,
             0, 1, SYMH);
  ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  EXPECT_LT(max_diff(out, x), 1e-7);
}

// A tree is dwt2D_neo (dwt2D_neo_a) with the first stage, then wavedec2
// (wavedec2a) of A_1 with the later stage, bit for bit.
TEST(Cowt2D, EachTreeIsTheFirstStageLevelThenTheLaterStageDecomposition) {
  for (int mode : {ZPD, SYMH, ASYMW, SP1, PER})
    for (const Tree2D &t : trees_2d()) {
      const int m = 41, n = 50, N = 3;
      const Vec x = random_vec(m * n, 17);
      const IVec S = size_table(m, n, N, mode);
      const int T = total_2d(S, N);
      const Vec C = decompose_2d(t, x, m, n, N, mode, T);
      ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();

      const int r1 = S[2 * N], c1 = S[2 * N + 1], s1 = r1 * c1, g = T - 3 * s1;
      Vec expect(T), a1(s1);
      const Bank &fr = *t.firstRow, &fc = *t.firstCol, &lr = *t.laterRow, &lc = *t.laterCol;
      if (t.separate)
        dwt2D_neo_a(x.data(), m, n, a1.data(), &expect[g], &expect[g + s1], &expect[g + 2 * s1], r1, c1,
                    fr.lowD.data(), fr.highD.data(), fc.lowD.data(), fc.highD.data(), L, mode);
      else
        dwt2D_neo(x.data(), m, n, a1.data(), &expect[g], &expect[g + s1], &expect[g + 2 * s1], r1, c1,
                  fr.lowD.data(), fr.highD.data(), L, mode);
      IVec Sprime(S.begin(), S.begin() + 2 * (N + 1));  // the (N - 1)-level table of the level-1 subbands
      if (t.separate)
        wavedec2a(a1.data(), r1, c1, lr.lowD.data(), lr.highD.data(), lc.lowD.data(), lc.highD.data(), L,
                  Sprime.data(), expect.data(), g, N - 1, mode);
      else
        wavedec2(a1.data(), r1, c1, lr.lowD.data(), lr.highD.data(), L, Sprime.data(), expect.data(), g, N - 1,
                 mode);
      EXPECT_TRUE(same_values(C, expect)) << "mode " << mode << " separate " << t.separate;
    }
}

// The deepest level at which a tree accepts an m x n matrix in `mode`.
int deepest_2d(int m, int n, int mode) {
  const Tree2D t = trees_2d()[0];
  int N = 0;
  for (int k = 1; k < 40; ++k) {
    decompose_2d(t, Vec(static_cast<std::size_t>(m) * n, 1.0), m, n, k, mode, total_2d(size_table(m, n, k, mode), k));
    if (kelda_status() != KELDA_STATUS_OK) break;
    N = k;
  }
  return N;
}

// Every tree, every mode (PER through the exact periodic inverses), odd and
// even sizes, every level up to the deepest that wave_len_validate admits
// for both sides; C is only read, bit for bit.
TEST(Cowt2D, PerfectReconstructionAndTheCoefficientsOnlyRead) {
  double worst = 0;
  for (int mode = 0; mode < kModes; ++mode)
    for (auto [m, n] : {std::pair{24, 20}, {33, 21}, {40, 63}, {80, 81}}) {
      const Vec x = random_vec(static_cast<std::size_t>(m) * n, 31 * m + n + mode);
      int maxRows = 0, maxCols = 0, ok = 0;
      wave_len_validate(m, L, &maxRows, &ok);
      wave_len_validate(n, L, &maxCols, &ok);
      const int maxLevel = std::min(maxRows, maxCols);
      EXPECT_GE(deepest_2d(m, n, mode), maxLevel) << "mode " << mode << " " << m << " x " << n;
      for (int N = 1; N <= maxLevel; ++N)
        for (const Tree2D &t : trees_2d()) {
          const int T = total_2d(size_table(m, n, N, mode), N);
          const Vec C = decompose_2d(t, x, m, n, N, mode, T);
          ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
          const Vec copy = C;
          const Vec y = reconstruct_2d(t, C, m, n, N, mode);
          ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
          EXPECT_TRUE(same_bits(C, copy)) << "the coefficient vector was written";
          const double err = max_diff(y, x) / std::max(1.0, max_abs(C));  // as in 1-D
          worst = std::max(worst, err);
          EXPECT_LT(err, 1e-7) << "mode " << mode << " " << m << " x " << n << " N " << N;
        }
    }
  RecordProperty("worst_2d_error", figure(worst));
}

// -------------------------------------------------------------- copmd, copmr

TEST(Cowt, CopmdAndCopmrUndoEachOther) {
  const int T = 40, r = 3, c = 4;
  const Vec A = random_vec(T, 1), B = random_vec(T, 2);
  Vec P(T), Q(T), A2(T), B2(T);
  copmd(A.data(), B.data(), T, r, c, P.data(), Q.data());
  ASSERT_EQ(kelda_status(), KELDA_STATUS_OK);
  for (int i = r * c; i < T; ++i) {
    EXPECT_EQ(P[i], (B[i] + A[i]) / 2);
    EXPECT_EQ(Q[i], (A[i] - B[i]) / 2);
  }
  copmr(P.data(), Q.data(), T, r, c, A2.data(), B2.data());
  ASSERT_EQ(kelda_status(), KELDA_STATUS_OK);
  EXPECT_TRUE(same_bits(Vec(A2.begin(), A2.begin() + r * c), Vec(A.begin(), A.begin() + r * c)));
  EXPECT_TRUE(same_bits(Vec(B2.begin(), B2.begin() + r * c), Vec(B.begin(), B.begin() + r * c)));
  EXPECT_LT(std::max(max_diff(A2, A), max_diff(B2, B)), 1e-15);

  // B = A: P = A and Q = 0 on the detail part, exactly.
  copmd(A.data(), A.data(), T, r, c, P.data(), Q.data());
  EXPECT_TRUE(same_bits(P, A));
  for (int i = r * c; i < T; ++i) EXPECT_EQ(Q[i], 0.0);

  // In place: the results of separate outputs.
  Vec Ai = A, Bi = B, Pe(T), Qe(T);
  copmr(A.data(), B.data(), T, r, c, Pe.data(), Qe.data());
  copmr(Ai.data(), Bi.data(), T, r, c, Ai.data(), Bi.data());
  EXPECT_TRUE(same_bits(Ai, Pe) && same_bits(Bi, Qe));
}

// ------------------------------------------------------------------ refusals

// Each call whose sizes do not fit leaves every output as it was and says why.
TEST(Cowt, RefusalsWriteNothingAndSetTheStatus) {
  const DualBanks &d = registry_trees();
  const int n = 64, N = 3;
  const Vec x = random_vec(n, 9);
  const IVec len = lengths_for(n, N, SYMH);
  const int T = total(len);
  const double *f1 = d.first[0].lowD.data(), *f2 = d.first[0].highD.data();
  const double *g1 = d.later[0].lowD.data(), *g2 = d.later[0].highD.data();
  Vec C1, C2, out;
  auto dec = [&](const double *sig, int nn, int TT, const int *lv, int lvLen, int NN, int mode, int LL = L) {
    cowavedec(sig, nn, C1.data(), C2.data(), TT, f1, f2, f1, f2, g1, g2, g1, g2, LL, lv, lvLen, NN, mode);
  };
  auto rec = [&](int TT, int nn, const int *lv, int lvLen, int NN, int mode) {
    cowaverec(x.data(), x.data(), TT, out.data(), nn, f1, f2, f1, f2, g1, g2, g1, g2, L, lv, lvLen, NN, mode);
  };
  IVec badEntry = len;
  badEntry[2] += 1;
  IVec badLast = len;
  badLast[N + 1] = n - 1;
  const IVec short5 = lengths_for(5, 1, SYMH);
  const IVec per3 = lengths_for(n, N, PER);
  const Vec m2x2(4, 1.0);
  Vec C2D(16, 0.0);
  auto co2 = [&](const double *xx, int m, int nn, int TT, int NN, int mode) {
    cowavedec2(xx, m, nn, f1, f2, g1, g2, L, 0, C2D.data(), TT, NN, mode);
  };
  auto ico2 = [&](int TT, int m, int nn, int NN, int mode) {
    cowaverec2a(C2D.data(), TT, f1, f2, f1, f2, g1, g2, g1, g2, L, out.data(), m, nn, 0, NN, mode);
  };
  struct Case {
    std::string what;
    std::function<void()> call;
    int status;
  };
  const std::vector<Case> cases = {
      {"T one short", [&] { dec(x.data(), n, T - 1, len.data(), N + 2, N, SYMH); }, KELDA_STATUS_SIZE},
      {"table length not N + 2", [&] { dec(x.data(), n, T, len.data(), N + 1, N, SYMH); }, KELDA_STATUS_SIZE},
      {"table entry changed", [&] { dec(x.data(), n, T, badEntry.data(), N + 2, N, SYMH); }, KELDA_STATUS_SIZE},
      {"table of another signal length", [&] { dec(x.data(), n, T, badLast.data(), N + 2, N, SYMH); },
       KELDA_STATUS_SIZE},
      {"table of PER in SYMH", [&] { dec(x.data(), n, total(per3), per3.data(), N + 2, N, SYMH); },
       KELDA_STATUS_SIZE},
      {"signal shorter than the extension", [&] { dec(x.data(), 5, total(short5), short5.data(), 3, 1, SYMH); },
       KELDA_STATUS_SIZE},
      {"level 0", [&] { dec(x.data(), n, T, len.data(), 2, 0, SYMH); }, KELDA_STATUS_ARGUMENT},
      {"mode 9", [&] { dec(x.data(), n, T, len.data(), N + 2, N, 9); }, KELDA_STATUS_ARGUMENT},
      {"filter length 0", [&] { dec(x.data(), n, T, len.data(), N + 2, N, SYMH, 0); }, KELDA_STATUS_SIZE},
      {"filter length near INT_MAX", [&] { dec(x.data(), n, T, len.data(), N + 2, N, ZPD, INT_MAX / 2); },
       KELDA_STATUS_OVERFLOW},
      {"null signal", [&] { dec(nullptr, n, T, len.data(), N + 2, N, SYMH); }, KELDA_STATUS_NULL},
      {"null table", [&] { dec(x.data(), n, T, nullptr, N + 2, N, SYMH); }, KELDA_STATUS_NULL},
      {"reconstruct: T one more", [&] { rec(T + 1, n, len.data(), N + 2, N, SYMH); }, KELDA_STATUS_SIZE},
      {"reconstruct: table entry changed", [&] { rec(T, n, badEntry.data(), N + 2, N, SYMH); }, KELDA_STATUS_SIZE},
      {"reconstruct: n other than the table's", [&] { rec(T, n - 1, len.data(), N + 2, N, SYMH); },
       KELDA_STATUS_SIZE},
      {"2-D: T of another level count", [&] { co2(m2x2.data(), 2, 2, 16, 2, ZPD); }, KELDA_STATUS_SIZE},
      {"2-D: matrix shorter than the extension", [&] { co2(m2x2.data(), 2, 2, 4 * 36, 1, SYMH); },
       KELDA_STATUS_SIZE},
      {"2-D: m x n overflows int", [&] { co2(m2x2.data(), 65536, 65536, 16, 1, ZPD); }, KELDA_STATUS_OVERFLOW},
      {"2-D: negative T", [&] { co2(m2x2.data(), 2, 2, -1, 1, ZPD); }, KELDA_STATUS_SIZE},
      {"2-D: zero rows", [&] { co2(m2x2.data(), 0, 2, 16, 1, ZPD); }, KELDA_STATUS_SIZE},
      {"2-D: level count far beyond T", [&] { co2(m2x2.data(), 2, 2, 16, INT_MAX - 4, PER); }, KELDA_STATUS_SIZE},
      {"2-D: null matrix", [&] { co2(nullptr, 2, 2, 16, 1, ZPD); }, KELDA_STATUS_NULL},
      {"2-D reconstruct: T one short", [&] { ico2(15, 2, 2, 1, ZPD); }, KELDA_STATUS_SIZE},
      {"2-D reconstruct: negative level", [&] { ico2(16, 2, 2, -1, ZPD); }, KELDA_STATUS_ARGUMENT},
      {"copmd: r c beyond T", [&] { copmd(x.data(), x.data(), 10, 4, 3, C1.data(), C2.data()); }, KELDA_STATUS_SIZE},
      {"copmr: negative T", [&] { copmr(x.data(), x.data(), -1, 0, 0, C1.data(), C2.data()); }, KELDA_STATUS_SIZE},
      {"copmd: null output", [&] { copmd(x.data(), x.data(), 10, 1, 1, nullptr, C2.data()); }, KELDA_STATUS_NULL},
  };
  for (const Case &c : cases) {
    C1.assign(T + 8, -7.0);
    C2.assign(T + 8, -7.0);
    out.assign(n + 8, -7.0);
    C2D.assign(16, -7.0);
    const Vec keepC1 = C1, keepC2 = C2, keepOut = out, keep2D = C2D;
    c.call();
    EXPECT_EQ(kelda_status(), c.status) << c.what;
    EXPECT_STRNE(kelda_status_message(), "") << c.what;
    EXPECT_TRUE(same_bits(C1, keepC1) && same_bits(C2, keepC2) && same_bits(out, keepOut) &&
                same_bits(C2D, keep2D))
        << c.what << ": an output was written";
  }
  // A call that completes clears the status.
  C1.assign(T, 0.0);
  C2.assign(T, 0.0);
  dec(x.data(), n, T, len.data(), N + 2, N, SYMH);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK);
  EXPECT_STREQ(kelda_status_message(), "");
}

// --------------------------------------------------------- the Hilbert pair

using Complex = std::complex<double>;

// Share of the energy of z's spectrum at negative frequencies (the bins above
// n/2; the Nyquist bin counts half to each side).
double negative_share(const std::vector<Complex> &z) {
  const std::size_t n = z.size();
  const double pi = std::acos(-1.0);
  double neg = 0, all = 0;
  for (std::size_t k = 0; k < n; ++k) {
    Complex s = 0;
    for (std::size_t j = 0; j < n; ++j) s += z[j] * std::polar(1.0, -2 * pi * double(k * j % n) / double(n));
    const double e = std::norm(s);
    all += e;
    if (2 * k > n) neg += e;
    if (2 * k == n) neg += e / 2;
  }
  return neg / all;
}

// The level-J wavelet of each tree: the reconstruction of a single detail
// coefficient of level J (mid-block, in a 512-sample ZPD decomposition, far
// from both ends), each tree with its own filters. cowaverec averages the
// trees, so a tree's wavelet is twice the reconstruction with the other
// tree's coefficients all zero.
std::pair<Vec, Vec> wavelets(const DualBanks &d, int J) {
  const int n = 512;
  const IVec len = lengths_for(n, J, ZPD);
  const int T = total(len);
  Vec unit(T, 0.0), zero(T, 0.0);
  unit[len[0] + len[1] / 2] = 1.0;  // D_J follows A_J
  Vec psi1 = reconstruct(d, unit, zero, len, J, ZPD), psi2 = reconstruct(d, zero, unit, len, J, ZPD);
  for (double &v : psi1) v *= 2;
  for (double &v : psi2) v *= 2;
  return {psi1, psi2};
}

double analytic_defect(const DualBanks &d, int J) {
  const auto [psi1, psi2] = wavelets(d, J);
  std::vector<Complex> z(psi1.size());
  for (std::size_t i = 0; i < z.size(); ++i) z[i] = Complex(psi1[i], psi2[i]);
  return negative_share(z);
}

// Normalised correlation of psi2[i + 1] with psi1[i]: the level-1 wavelet of
// tree 2 is that of tree 1 delayed by one sample, with the opposite sign
// (the first-stage filter of tree 2 is that of tree 1 reversed and delayed).
double level1_delay_correlation(const DualBanks &d) {
  const auto [psi1, psi2] = wavelets(d, 1);
  double s = 0, e1 = 0, e2 = 0;
  for (std::size_t i = 0; i + 1 < psi1.size(); ++i) s += psi1[i] * psi2[i + 1];
  for (std::size_t i = 0; i < psi1.size(); ++i) e1 += psi1[i] * psi1[i], e2 += psi2[i] * psi2[i];
  return s / std::sqrt(e1 * e2);
}

constexpr double kAnalyticBound = 0.02;

// The registry's filters make psi1 + i psi2 analytic at levels 2 to 4: less
// than 2 % of its energy at negative frequencies (about 0.4 to 0.8 %).
TEST(CowtHilbertPair, TreeTwoWaveletIsTheHilbertTransformOfTreeOne) {
  const DualBanks &d = registry_trees();
  for (int J = 2; J <= 4; ++J) {
    const double share = analytic_defect(d, J);
    RecordProperty("negative_share_level_" + std::to_string(J), figure(share));
    EXPECT_LT(share, kAnalyticBound) << "level " << J;
  }
  EXPECT_LT(level1_delay_correlation(d), -0.99);
}

// The same measures catch a sign error in any filter of tree 2, in either
// family: a negated later-stage filter or first-stage low-pass filter turns
// psi1 + i psi2 into psi1 - i psi2 at some level (almost all of its energy
// at negative frequencies), a negated first-stage high-pass filter flips the
// level-1 relation.
TEST(CowtHilbertPair, ASignErrorInEitherFamilyBreaksTheBound) {
  struct Flip {
    const char *what;
    bool first, low;
  };
  for (const Flip f : {Flip{"Farras low-pass", true, true}, Flip{"Farras high-pass", true, false},
                       Flip{"Kingsbury low-pass", false, true}, Flip{"Kingsbury high-pass", false, false}}) {
    DualBanks d = registry_trees();
    Bank &b = f.first ? d.first[1] : d.later[1];
    for (Vec *v : f.low ? std::vector<Vec *>{&b.lowD, &b.lowR} : std::vector<Vec *>{&b.highD, &b.highR})
      for (double &c : *v) c = -c;
    double worst = 0;
    for (int J = 2; J <= 4; ++J) worst = std::max(worst, analytic_defect(d, J));
    const double corr = level1_delay_correlation(d);
    RecordProperty(std::string("flipped ") + f.what, figure(worst) + " / " + figure(corr));
    EXPECT_TRUE(worst > 0.9 || corr > 0.99) << f.what << ": largest share " << worst << ", level-1 correlation "
                                            << corr;
  }
}

// Shift sensitivity: a unit step moved through 16 positions. The level-3
// detail energy of tree 1 alone swings with the position; that of the
// complex coefficients (|tree 1|^2 + |tree 2|^2) hardly moves.
TEST(CowtHilbertPair, ComplexEnergyHardlyDependsOnTheShift) {
  const DualBanks &d = registry_trees();
  const int n = 256, N = 3;
  Vec real, complex;
  for (int s = 0; s < 16; ++s) {
    Vec x(n, 0.0);
    std::fill(x.begin() + 100 + s, x.end(), 1.0);
    const Coefs1D c = decompose(d, x, N, SYMH);
    ASSERT_EQ(kelda_status(), KELDA_STATUS_OK);
    double e1 = 0, e2 = 0;
    for (int i = c.len[0]; i < c.len[0] + c.len[1]; ++i) e1 += c.C1[i] * c.C1[i], e2 += c.C2[i] * c.C2[i];
    real.push_back(e1);
    complex.push_back(e1 + e2);
  }
  auto spread = [](const Vec &e) {
    double mean = 0;
    for (double v : e) mean += v / e.size();
    return (*std::max_element(e.begin(), e.end()) - *std::min_element(e.begin(), e.end())) / mean;
  };
  RecordProperty("spread_real", figure(spread(real)));
  RecordProperty("spread_complex", figure(spread(complex)));
  EXPECT_LT(spread(complex), spread(real) / 3) << "real " << spread(real) << ", complex " << spread(complex);
}

}  // namespace
