// Stationary transform: every level equals the literal composition of
// circular convolutions with the dilated filters (bit for bit, forward and
// inverse, 1-D and 2-D), both layouts hold the same coefficients, every
// wavelet of the registry reconstructs at every level the sizes allow, the
// coefficients of a circularly shifted signal are the shifted coefficients,
// and calls outside the limits write nothing and say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "banks.hpp"
#include "kelda.h"
#include "reference.hpp"

namespace {

using banks::Bank;
using banks::registry_bank;
using ref::random_vec;
using ref::same_bits;
using ref::Vec;

// ------------------------------------------------------ literal reference

// The level-j filter: 2^(j-1) - 1 zeros after every tap, built level by
// level by inserting one zero after every entry.
Vec dilated(const Vec &f, int j) {
  Vec g = f;
  for (int k = 1; k < j; ++k) {
    Vec h(2 * g.size(), 0.0);
    for (std::size_t t = 0; t < g.size(); ++t) h[2 * t] = g[t];
    g = h;
  }
  return g;
}

Vec circular(const Vec &s, const Vec &g) {
  Vec y(s.size());
  i_conv(s.data(), static_cast<int>(s.size()), y.data(), static_cast<int>(y.size()), g.data(),
         static_cast<int>(g.size()));
  return y;
}

struct Levels {
  std::vector<Vec> A, D;  // A[j - 1], D[j - 1] for j = 1 .. N
};

Levels ref_swt(const Vec &x, const Bank &b, int N) {
  Levels r;
  Vec a = x;
  for (int j = 1; j <= N; ++j) {
    r.D.push_back(circular(a, dilated(b.highD, j)));
    a = circular(a, dilated(b.lowD, j));
    r.A.push_back(a);
  }
  return r;
}

// The inverse step of level j: even and odd samples apart, four circular
// convolutions, the average, then the rotation by s = n - Lj - 2^(j-1).
Vec ref_istep(const Vec &A, const Vec &D, const Bank &b, int j) {
  const int n = static_cast<int>(A.size()), L = b.F();
  Vec Pa(n, 0.0), Qa(n, 0.0), Pd(n, 0.0), Qd(n, 0.0);
  for (int i = 0; i < n; i += 2) Pa[i] = A[i], Pd[i] = D[i], Qa[i + 1] = A[i + 1], Qd[i + 1] = D[i + 1];
  const Vec lo = dilated(b.lowR, j), hi = dilated(b.highR, j);
  const Vec ua = circular(Pa, lo), ud = circular(Pd, hi), wa = circular(Qa, lo), wd = circular(Qd, hi);
  Vec avg(n);
  for (int i = 0; i < n; ++i) avg[i] = ((wa[i] + wd[i]) + (ua[i] + ud[i])) / 2;
  const int Lj = static_cast<int>(lo.size()), s = n - Lj - (1 << (j - 1));
  Vec out(n);
  for (int k = 0; k < n; ++k) out[k] = avg[(k + s) % n];
  return out;
}

Vec ref_iswt(const Levels &c, const Bank &b) {
  const int N = static_cast<int>(c.A.size());
  Vec a = c.A[N - 1];
  for (int j = N; j >= 1; --j) a = ref_istep(a, c.D[j - 1], b, j);
  return a;
}

// Column-major R x C matrices.
struct Mat {
  int R, C;
  Vec v;
  Vec row(int r) const {
    Vec x(C);
    for (int c = 0; c < C; ++c) x[c] = v[r + R * c];
    return x;
  }
  Vec col(int c) const { return Vec(v.begin() + R * c, v.begin() + R * (c + 1)); }
  void set_row(int r, const Vec &x) {
    for (int c = 0; c < C; ++c) v[r + R * c] = x[c];
  }
  void set_col(int c, const Vec &x) { std::copy(x.begin(), x.end(), v.begin() + R * c); }
};

Mat random_mat(std::mt19937_64 &rng, int R, int C) { return {R, C, random_vec(rng, R * C)}; }

struct Bands {
  Mat A, H, V, D;
};

// One 2-D level: each row filtered, then each column of the row results.
Bands ref_swt2_level(const Mat &x, const Bank &b, int j) {
  const Vec lo = dilated(b.lowD, j), hi = dilated(b.highD, j);
  Mat rlo = x, rhi = x;
  for (int r = 0; r < x.R; ++r) rlo.set_row(r, circular(x.row(r), lo)), rhi.set_row(r, circular(x.row(r), hi));
  Bands o{x, x, x, x};
  for (int c = 0; c < x.C; ++c) {
    o.A.set_col(c, circular(rlo.col(c), lo));
    o.H.set_col(c, circular(rlo.col(c), hi));
    o.V.set_col(c, circular(rhi.col(c), lo));
    o.D.set_col(c, circular(rhi.col(c), hi));
  }
  return o;
}

// One 2-D inverse level: columns (A with H, V with D), then rows.
Mat ref_iswt2_level(const Bands &s, const Bank &b, int j) {
  Mat p = s.A, q = s.A, y = s.A;
  for (int c = 0; c < s.A.C; ++c) {
    p.set_col(c, ref_istep(s.A.col(c), s.H.col(c), b, j));
    q.set_col(c, ref_istep(s.V.col(c), s.D.col(c), b, j));
  }
  for (int r = 0; r < s.A.R; ++r) y.set_row(r, ref_istep(p.row(r), q.row(r), b, j));
  return y;
}

// --------------------------------------------------------- library calls

struct Swt1 {
  Vec swa, swd, out1;  // N x n, N x n, (N + 1) x n, column-major
};

Swt1 run_swt(const Vec &x, const Bank &b, int N) {
  const int n = static_cast<int>(x.size());
  Swt1 r{Vec(N * n), Vec(N * n), Vec((N + 1) * n)};
  swt_out2(x.data(), n, r.swa.data(), r.swd.data(), N, n, b.lowD.data(), b.highD.data(), b.F(), N);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  swt_out1(x.data(), n, r.out1.data(), N + 1, n, b.lowD.data(), b.highD.data(), b.F(), N);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  return r;
}

// Row k of a column-major K x n matrix.
Vec row_of(const Vec &m, int K, int k) {
  const int n = static_cast<int>(m.size()) / K;
  Vec r(n);
  for (int i = 0; i < n; ++i) r[i] = m[k + K * i];
  return r;
}

Vec run_iswt2(const Swt1 &c, const Bank &b, int N, int n) {
  Vec y(n);
  iswt_input2(c.swa.data(), c.swd.data(), N, n, y.data(), n, b.lowR.data(), b.highR.data(), b.F());
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  return y;
}

Vec run_iswt1(const Swt1 &c, const Bank &b, int N, int n) {
  Vec y(n);
  iswt_input1(c.out1.data(), N + 1, n, y.data(), n, b.lowR.data(), b.highR.data(), b.F());
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  return y;
}

struct Swt2 {
  Vec A, H, V, D, one;  // four stacks of N, one stack of 3N + 1
};

Swt2 run_swt2(const Mat &x, const Bank &b, int N) {
  const int R = x.R, C = x.C, K = N * R * C;
  Swt2 s{Vec(K), Vec(K), Vec(K), Vec(K), Vec((3 * N + 1) * R * C)};
  swt2_output4_step(x.v.data(), R, C, s.A.data(), s.H.data(), s.V.data(), s.D.data(), 0, C, b.lowD.data(),
                    b.highD.data(), b.F(), N);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  swt2_output1_step(x.v.data(), R, C, s.one.data(), 0, C, b.lowD.data(), b.highD.data(), b.F(), N);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  return s;
}

// Matrix k of a stack of R x C matrices.
Mat matrix_of(const Vec &stack, int R, int C, int k) {
  const auto first = stack.begin() + static_cast<long>(k) * R * C;
  return {R, C, Vec(first, first + R * C)};
}

Bank random_bank(std::mt19937_64 &rng, int L) {
  return {"random" + std::to_string(L), random_vec(rng, L), random_vec(rng, L), random_vec(rng, L),
          random_vec(rng, L)};
}

double rel_error(const Vec &y, const Vec &x) {
  double e = 0;
  for (std::size_t i = 0; i < x.size(); ++i) e = std::max(e, std::fabs(y[i] - x[i]));
  return e / banks::max_abs(x);
}

// The fewest samples N levels of L taps serve: (L + 1) * 2^(N-1), made even.
int shortest(int L, int N) {
  const int r = (L + 1) << (N - 1);
  return r + r % 2;
}

// ------------------------------------------------------------------- 1-D

// Sizes at and near the limits, n a multiple of 2^N or not, filters of odd
// and even length (random filters, so that no symmetry hides a wrong tap).
struct Case1 {
  int L, n, N;
};
const Case1 kCases1[] = {
    {4, 18, 2}, {4, 16, 2}, {4, 6, 1}, {4, 10, 2}, {2, 12, 3}, {3, 4, 1}, {3, 16, 3},
    {5, 24, 2}, {8, 72, 3}, {1, 2, 1}, {1, 32, 5}, {20, 84, 2}, {7, 250, 4}, {6, 56, 3},
};

TEST(Swt1D, EveryLevelIsTheLiteralCompositionBitForBit) {
  std::mt19937_64 rng(11);
  for (const Case1 &k : kCases1) {
    const Bank b = random_bank(rng, k.L);
    const Vec x = random_vec(rng, k.n);
    const Levels want = ref_swt(x, b, k.N);
    const Swt1 got = run_swt(x, b, k.N);
    const std::string what = "L=" + std::to_string(k.L) + " n=" + std::to_string(k.n) + " N=" + std::to_string(k.N);
    for (int j = 1; j <= k.N; ++j) {
      EXPECT_TRUE(same_bits(row_of(got.swa, k.N, j - 1), want.A[j - 1])) << what << " A_" << j;
      EXPECT_TRUE(same_bits(row_of(got.swd, k.N, j - 1), want.D[j - 1])) << what << " D_" << j;
      EXPECT_TRUE(same_bits(row_of(got.out1, k.N + 1, j - 1), want.D[j - 1])) << what << " out1 D_" << j;
      // One inverse step from the library's own level j.
      Vec step(k.n);
      iswt_conv_step(want.A[j - 1].data(), want.D[j - 1].data(), k.n, step.data(), k.n, b.lowR.data(),
                     b.highR.data(), k.L, j);
      EXPECT_TRUE(same_bits(step, ref_istep(want.A[j - 1], want.D[j - 1], b, j))) << what << " step " << j;
    }
    EXPECT_TRUE(same_bits(row_of(got.out1, k.N + 1, k.N), want.A[k.N - 1])) << what << " out1 A_N";
    const Vec back = ref_iswt(want, b);
    EXPECT_TRUE(same_bits(run_iswt2(got, b, k.N, k.n), back)) << what;
    EXPECT_TRUE(same_bits(run_iswt1(got, b, k.N, k.n), back)) << what;
    // swt_conv is level 1 with the filters as given; iswt_conv is step 1.
    Vec a(k.n), d(k.n), y(k.n);
    swt_conv(x.data(), k.n, a.data(), 0, d.data(), 0, b.lowD.data(), b.highD.data(), k.L);
    EXPECT_TRUE(same_bits(a, want.A[0]) && same_bits(d, want.D[0])) << what;
    iswt_conv(want.A[0].data(), want.D[0].data(), k.n, y.data(), k.n, b.lowR.data(), b.highR.data(), k.L);
    EXPECT_TRUE(same_bits(y, ref_istep(want.A[0], want.D[0], b, 1))) << what;
  }
}

// With L = 4 and n = 16 the inverse reads the average rotated by 11 at level
// 1 and by 6 at level 2. For an impulse of A at 0 the average holds tap t of
// the halved filter at n - Lj + t*d (d = 2^(j-1), Lj = 4d); the output holds
// it s places earlier, at d*(t + 1).
TEST(Swt1D, InverseRotationOffsetsOfFourTapsOnSixteenSamples) {
  const Bank &b = banks::db2();
  const int n = 16;
  for (const auto [j, s] : {std::pair{1, 11}, std::pair{2, 6}}) {
    Vec A(n, 0.0), D(n, 0.0), y(n);
    A[0] = 1;
    iswt_conv_step(A.data(), D.data(), n, y.data(), n, b.lowR.data(), b.highR.data(), 4, j);
    const int d = 1 << (j - 1), Lj = 4 * d;
    Vec want(n, 0.0);
    for (int t = 0; t < 4; ++t) want[(n - Lj + t * d - s + n) % n] = b.lowR[t] / 2;
    EXPECT_TRUE(same_bits(y, want)) << "level " << j;
  }
}

// A constant signal: zero details, approximations c * sqrt(2)^j.
TEST(Swt1D, ConstantSignalHasZeroDetailsAndScaledApproximations) {
  for (const char *name : {"haar", "db2", "db7", "sym5", "coif3"}) {
    const Bank b = registry_bank(name);
    const int N = 3, n = shortest(b.F(), N) + 6;
    const Vec x(n, 2.5);
    const Swt1 c = run_swt(x, b, N);
    for (int j = 1; j <= N; ++j) {
      const double want = 2.5 * std::pow(std::sqrt(2.0), j);
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(row_of(c.swd, N, j - 1)[i], 0.0, 1e-10) << name << " D_" << j;
        EXPECT_NEAR(row_of(c.swa, N, j - 1)[i], want, 1e-12 * want) << name << " A_" << j;
      }
    }
  }
}

// How close a registry wavelet comes to perfect reconstruction: 1e-10, plus
// for an orthogonal one a multiple of its orthonormality defect (the tables
// held to fewer digits than a double, bathlets and Kingsbury Q-shift to 8
// decimals, and the truncated discrete Meyer filter, are only nearly
// orthonormal; each level is off by about the defect). The Legendre filters
// legd2 ... legd9 are not orthonormal at all and reconstruct nothing (-1).
double reconstruction_bound(int row, const Bank &b) {
  if (b.name.rfind("legd", 0) == 0 && b.name != "legd1") return -1;
  return 1e-10 + (wi[row].type == 0 ? 50 * banks::orthonormality_defect(b.lowR) : 0.0);
}

// Every orthogonal and biorthogonal wavelet of the registry, every level
// from 1 up to 5, on the shortest line the level allows and on a longer one;
// both layouts.
TEST(Swt1D, EveryRegistryWaveletReconstructsAtEveryLevel) {
  std::mt19937_64 rng(3);
  for (int row = 0; row < waveletIdentityNum; ++row) {
    const Bank b = registry_bank(row);
    const double bound = reconstruction_bound(row, b);
    if (bound < 0) continue;
    for (int N = 1; N <= 5; ++N) {
      for (int n : {shortest(b.F(), N), shortest(b.F(), N) + 2 * ((1 << N) - 1)}) {
        const Vec x = random_vec(rng, n);
        const Swt1 c = run_swt(x, b, N);
        EXPECT_LT(rel_error(run_iswt2(c, b, N, n), x), bound) << b.name << " N=" << N << " n=" << n;
        EXPECT_LT(rel_error(run_iswt1(c, b, N, n), x), bound) << b.name << " N=" << N << " n=" << n;
      }
    }
  }
}

// The coefficients of x circularly shifted by m are those of x shifted by m,
// at every level (the same shift at every level), bit for bit.
TEST(Swt1D, CoefficientsOfAShiftedSignalAreTheShiftedCoefficients) {
  std::mt19937_64 rng(8);
  const Bank b = registry_bank("db4");
  const int N = 4, n = 200;
  const Vec x = random_vec(rng, n);
  const Swt1 c = run_swt(x, b, N);
  for (int m : {1, 2, 3, 7, 64, 199}) {
    Vec xs(n);
    for (int i = 0; i < n; ++i) xs[(i + m) % n] = x[i];
    const Swt1 cs = run_swt(xs, b, N);
    for (int j = 0; j < N; ++j) {
      Vec a(n), d(n);
      const Vec a0 = row_of(c.swa, N, j), d0 = row_of(c.swd, N, j);
      for (int i = 0; i < n; ++i) a[(i + m) % n] = a0[i], d[(i + m) % n] = d0[i];
      EXPECT_TRUE(same_bits(row_of(cs.swa, N, j), a) && same_bits(row_of(cs.swd, N, j), d))
          << "shift " << m << " level " << j + 1;
    }
  }
}

// ------------------------------------------------------------------- 2-D

struct Case2 {
  int L, R, C, N;
};
const Case2 kCases2[] = {{4, 10, 14, 2}, {3, 8, 4, 1}, {2, 12, 24, 3}, {5, 12, 14, 2}, {8, 18, 20, 2}};

TEST(Swt2D, EveryLevelIsTheLiteralCompositionBitForBit) {
  std::mt19937_64 rng(21);
  for (const Case2 &k : kCases2) {
    const Bank b = random_bank(rng, k.L);
    const Mat x = random_mat(rng, k.R, k.C);
    const Swt2 got = run_swt2(x, b, k.N);
    const std::string what = "L=" + std::to_string(k.L) + " " + std::to_string(k.R) + "x" + std::to_string(k.C);
    Mat a = x;
    std::vector<Bands> levels;
    for (int j = 1; j <= k.N; ++j) {
      const Bands w = ref_swt2_level(a, b, j);
      const int i = j - 1, N = k.N;
      EXPECT_TRUE(same_bits(matrix_of(got.A, k.R, k.C, i).v, w.A.v)) << what << " A_" << j;
      EXPECT_TRUE(same_bits(matrix_of(got.H, k.R, k.C, i).v, w.H.v)) << what << " H_" << j;
      EXPECT_TRUE(same_bits(matrix_of(got.V, k.R, k.C, i).v, w.V.v)) << what << " V_" << j;
      EXPECT_TRUE(same_bits(matrix_of(got.D, k.R, k.C, i).v, w.D.v)) << what << " D_" << j;
      EXPECT_TRUE(same_bits(matrix_of(got.one, k.R, k.C, i).v, w.H.v) &&
                  same_bits(matrix_of(got.one, k.R, k.C, N + i).v, w.V.v) &&
                  same_bits(matrix_of(got.one, k.R, k.C, 2 * N + i).v, w.D.v))
          << what << " single stack, level " << j;
      // swt2_output4 takes the previous approximation row by row.
      Vec rows(k.R * k.C), A(k.R * k.C), H(A), V(A), D(A);
      for (int r = 0; r < k.R; ++r)
        for (int c = 0; c < k.C; ++c) rows[r * k.C + c] = a.v[r + k.R * c];
      swt2_output4(rows.data(), k.R, k.C, A.data(), H.data(), V.data(), D.data(), 0, k.C, b.lowD.data(),
                   b.highD.data(), k.L, i);
      EXPECT_TRUE(same_bits(A, w.A.v) && same_bits(H, w.H.v) && same_bits(V, w.V.v) && same_bits(D, w.D.v))
          << what << " swt2_output4 level index " << i;
      // One inverse level.
      Vec y(k.R * k.C);
      iswt2(w.A.v.data(), w.H.v.data(), w.V.v.data(), w.D.v.data(), k.R, k.C, y.data(), 0, 0, b.lowR.data(),
            b.highR.data(), k.L, j);
      EXPECT_TRUE(same_bits(y, ref_iswt2_level(w, b, j).v)) << what << " iswt2 level " << j;
      levels.push_back(w);
      a = w.A;
    }
    EXPECT_TRUE(same_bits(matrix_of(got.one, k.R, k.C, 3 * k.N).v, a.v)) << what << " single stack A_N";
    Mat back = levels.back().A;
    for (int j = k.N; j >= 1; --j) {
      Bands s = levels[j - 1];
      s.A = back;
      back = ref_iswt2_level(s, b, j);
    }
    Vec y4(k.R * k.C), y1(k.R * k.C);
    iswt2_input4_step(got.A.data(), got.H.data(), got.V.data(), got.D.data(), k.R, k.C, y4.data(), 0, 0,
                      b.lowR.data(), b.highR.data(), k.L, k.N);
    iswt2_input1_step(got.one.data(), k.R, k.C, y1.data(), 0, 0, b.lowR.data(), b.highR.data(), k.L, k.N);
    EXPECT_TRUE(same_bits(y4, back.v) && same_bits(y1, back.v)) << what;
  }
}

// Every orthogonal and biorthogonal wavelet of the registry at levels 1 to 3,
// on the fewest rows the level allows and two columns more (R = 10, C = 14
// for four taps at level 2), both layouts.
TEST(Swt2D, EveryRegistryWaveletReconstructsAtEveryLevel) {
  std::mt19937_64 rng(4);
  for (int row = 0; row < waveletIdentityNum; ++row) {
    const Bank b = registry_bank(row);
    const double bound = reconstruction_bound(row, b);
    if (bound < 0) continue;
    for (int N = 1; N <= 3; ++N) {
      const int R = shortest(b.F(), N), C = R + (N == 2 && b.F() == 4 ? 4 : 2);
      const Mat x = random_mat(rng, R, C);
      const Swt2 s = run_swt2(x, b, N);
      Vec y4(R * C), y1(R * C);
      iswt2_input4_step(s.A.data(), s.H.data(), s.V.data(), s.D.data(), R, C, y4.data(), 0, 0, b.lowR.data(),
                        b.highR.data(), b.F(), N);
      iswt2_input1_step(s.one.data(), R, C, y1.data(), 0, 0, b.lowR.data(), b.highR.data(), b.F(), N);
      EXPECT_LT(rel_error(y4, x.v), bound) << b.name << " N=" << N << " " << R << "x" << C;
      EXPECT_LT(rel_error(y1, x.v), bound) << b.name << " N=" << N << " " << R << "x" << C;
    }
  }
}

// Identical rows (constant columns): H and D vanish; identical columns: V
// and D vanish; at every level.
TEST(Swt2D, IdenticalRowsOrColumnsGiveZeroSubbands) {
  std::mt19937_64 rng(6);
  const Bank b = registry_bank("db3");
  const int R = 28, C = 30, N = 2;
  const Vec v = random_vec(rng, std::max(R, C));
  Mat rowsSame{R, C, Vec(R * C)}, colsSame{R, C, Vec(R * C)};
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) rowsSame.v[r + R * c] = v[c], colsSame.v[r + R * c] = v[r];
  const Swt2 sr = run_swt2(rowsSame, b, N), sc = run_swt2(colsSame, b, N);
  EXPECT_LT(banks::max_abs(sr.H), 1e-12);
  EXPECT_LT(banks::max_abs(sr.D), 1e-12);
  EXPECT_LT(banks::max_abs(sc.V), 1e-12);
  EXPECT_LT(banks::max_abs(sc.D), 1e-12);
  EXPECT_GT(banks::max_abs(sr.V), 0.1);
  EXPECT_GT(banks::max_abs(sc.H), 0.1);
}

// Shifting the matrix by (mr, mc) shifts every subband of every level by
// (mr, mc), bit for bit.
TEST(Swt2D, SubbandsOfAShiftedMatrixAreTheShiftedSubbands) {
  std::mt19937_64 rng(9);
  const Bank b = registry_bank("sym4");
  const int R = 40, C = 36, N = 2;
  const Mat x = random_mat(rng, R, C);
  const Swt2 s = run_swt2(x, b, N);
  auto shift = [&](const Vec &m, int mr, int mc) {
    Vec y(m.size());
    for (std::size_t k = 0; k < m.size() / (R * C); ++k)
      for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
          y[k * R * C + (r + mr) % R + R * ((c + mc) % C)] = m[k * R * C + r + R * c];
    return y;
  };
  for (const auto [mr, mc] : {std::pair{1, 0}, std::pair{0, 3}, std::pair{5, 2}}) {
    const Swt2 t = run_swt2({R, C, shift(x.v, mr, mc)}, b, N);
    EXPECT_TRUE(same_bits(t.A, shift(s.A, mr, mc)) && same_bits(t.H, shift(s.H, mr, mc)) &&
                same_bits(t.V, shift(s.V, mr, mc)) && same_bits(t.D, shift(s.D, mr, mc)))
        << "shift " << mr << ", " << mc;
  }
}

// --------------------------------------------------------------- limits

// Each level count admits exactly the even lengths from (L + 1) * 2^(N-1)
// on: the shortest one reconstructs, two fewer samples or one more are
// refused; in 2-D the rows and the columns are held to it apart.
TEST(SwtLimits, ShortestAdmissibleLengthPerLevel) {
  EXPECT_EQ(shortest(4, 1), 6);
  EXPECT_EQ(shortest(4, 2), 10);
  EXPECT_EQ(shortest(4, 3), 20);
  std::mt19937_64 rng(2);
  for (const char *name : {"haar", "db2", "bior3.5", "coif1"}) {
    const Bank b = registry_bank(name);
    for (int N = 1; N <= 4; ++N) {
      const int n = shortest(b.F(), N);
      const Vec x = random_vec(rng, n + 1);
      for (const auto [len, fits] : {std::pair{n, true}, std::pair{n - 2, false}, std::pair{n + 1, false}}) {
        Vec swa(N * (n + 1), 9.0), swd(swa), y(n + 1, 9.0);
        const Vec keepA = swa;
        swt_out2(x.data(), len, swa.data(), swd.data(), N, len, b.lowD.data(), b.highD.data(), b.F(), N);
        EXPECT_EQ(kelda_status(), fits ? KELDA_STATUS_OK : KELDA_STATUS_SIZE) << name << " N=" << N << " n=" << len;
        iswt_input2(swa.data(), swd.data(), N, len, y.data(), len, b.lowR.data(), b.highR.data(), b.F());
        EXPECT_EQ(kelda_status(), fits ? KELDA_STATUS_OK : KELDA_STATUS_SIZE) << name << " N=" << N << " n=" << len;
        if (fits) {
          EXPECT_LT(rel_error(Vec(y.begin(), y.begin() + n), Vec(x.begin(), x.begin() + n)), 1e-10) << name;
        } else {
          EXPECT_TRUE(same_bits(swa, keepA) && std::all_of(y.begin(), y.end(), [](double v) { return v == 9.0; }));
        }
        // 2-D: the length on one side, an admissible one on the other.
        const int ok = n + 2;
        const Vec m(static_cast<std::size_t>(ok) * (n + 1), 1.0);
        Vec A(N * ok * (n + 1)), H(A), V(A), D(A);
        for (const auto [R, C] : {std::pair{len, ok}, std::pair{ok, len}}) {
          swt2_output4_step(m.data(), R, C, A.data(), H.data(), V.data(), D.data(), 0, C, b.lowD.data(),
                            b.highD.data(), b.F(), N);
          EXPECT_EQ(kelda_status(), fits ? KELDA_STATUS_OK : KELDA_STATUS_SIZE) << name << " " << R << "x" << C;
        }
      }
    }
  }
}

// Calls whose sizes do not fit write nothing and set the status; a call
// that completes clears it.
TEST(SwtLimits, RefusalsWriteNothingAndSetTheStatus) {
  const Bank &b = banks::db2();
  const double *lo = b.lowD.data(), *hi = b.highD.data();
  const int n = 16, N = 2;
  const Vec x(64, 1.0);
  Vec o1, o2, o3, o4, o5;
  auto out2 = [&](const double *xx, int nn, int rows, int cols, int L, int NN) {
    swt_out2(xx, nn, o1.data(), o2.data(), rows, cols, lo, hi, L, NN);
  };
  struct Case {
    std::string what;
    std::function<void()> call;
    int status;
  };
  const std::vector<Case> cases = {
      {"swt_out2: rows not N", [&] { out2(x.data(), n, N + 1, n, 4, N); }, KELDA_STATUS_SIZE},
      {"swt_out2: cols not n", [&] { out2(x.data(), n, N, n - 2, 4, N); }, KELDA_STATUS_SIZE},
      {"swt_out2: odd n", [&] { out2(x.data(), 15, N, 15, 4, N); }, KELDA_STATUS_SIZE},
      {"swt_out2: n too short for N", [&] { out2(x.data(), 8, N, 8, 4, N); }, KELDA_STATUS_SIZE},
      {"swt_out2: level 0", [&] { out2(x.data(), n, 0, n, 4, 0); }, KELDA_STATUS_ARGUMENT},
      {"swt_out2: negative level", [&] { out2(x.data(), n, -1, n, 4, -1); }, KELDA_STATUS_ARGUMENT},
      {"swt_out2: level INT_MAX", [&] { out2(x.data(), n, INT_MAX, n, 4, INT_MAX); }, KELDA_STATUS_SIZE},
      {"swt_out2: filter length 0", [&] { out2(x.data(), n, N, n, 0, N); }, KELDA_STATUS_SIZE},
      {"swt_out2: filter length INT_MAX", [&] { out2(x.data(), n, N, n, INT_MAX, N); }, KELDA_STATUS_SIZE},
      {"swt_out2: negative n", [&] { out2(x.data(), -16, N, -16, 4, N); }, KELDA_STATUS_SIZE},
      {"swt_out2: N x n overflows int", [&] { out2(x.data(), 1 << 30, 4, 1 << 30, 4, 4); }, KELDA_STATUS_OVERFLOW},
      {"swt_out2: null output", [&] { swt_out2(x.data(), n, nullptr, o2.data(), N, n, lo, hi, 4, N); },
       KELDA_STATUS_NULL},
      {"swt_out2: null filter", [&] { swt_out2(x.data(), n, o1.data(), o2.data(), N, n, lo, nullptr, 4, N); },
       KELDA_STATUS_NULL},
      {"swt_out1: rows N", [&] { swt_out1(x.data(), n, o1.data(), N, n, lo, hi, 4, N); }, KELDA_STATUS_SIZE},
      {"swt_out1: null signal", [&] { swt_out1(nullptr, n, o1.data(), N + 1, n, lo, hi, 4, N); },
       KELDA_STATUS_NULL},
      {"swt_conv: filter longer than the signal",
       [&] { swt_conv(x.data(), 3, o1.data(), 3, o2.data(), 3, lo, hi, 4); }, KELDA_STATUS_SIZE},
      {"swt_conv: no taps", [&] { swt_conv(x.data(), n, o1.data(), n, o2.data(), n, lo, hi, 0); },
       KELDA_STATUS_SIZE},
      {"swt_conv: empty signal", [&] { swt_conv(x.data(), 0, o1.data(), 0, o2.data(), 0, lo, hi, 1); },
       KELDA_STATUS_SIZE},
      {"iswt_conv_step: outLen not n",
       [&] { iswt_conv_step(x.data(), x.data(), n, o1.data(), n - 1, lo, hi, 4, 1); }, KELDA_STATUS_SIZE},
      {"iswt_conv_step: level 3 on 16 samples",
       [&] { iswt_conv_step(x.data(), x.data(), n, o1.data(), n, lo, hi, 4, 3); }, KELDA_STATUS_SIZE},
      {"iswt_conv_step: level 0", [&] { iswt_conv_step(x.data(), x.data(), n, o1.data(), n, lo, hi, 4, 0); },
       KELDA_STATUS_ARGUMENT},
      {"iswt_conv: odd n", [&] { iswt_conv(x.data(), x.data(), 7, o1.data(), 7, lo, hi, 4); }, KELDA_STATUS_SIZE},
      {"iswt_conv: null detail", [&] { iswt_conv(x.data(), nullptr, n, o1.data(), n, lo, hi, 4); },
       KELDA_STATUS_NULL},
      {"iswt_input1: one row", [&] { iswt_input1(x.data(), 1, n, o1.data(), n, lo, hi, 4); },
       KELDA_STATUS_ARGUMENT},
      {"iswt_input1: rows x n overflows int",
       [&] { iswt_input1(x.data(), 3, 1 << 30, o1.data(), n, lo, hi, 4); }, KELDA_STATUS_OVERFLOW},
      {"iswt_input2: N too large for n", [&] { iswt_input2(x.data(), x.data(), 3, n, o1.data(), n, lo, hi, 4); },
       KELDA_STATUS_SIZE},
      {"swt2_output4_step: odd R",
       [&] { swt2_output4_step(x.data(), 9, 6, o1.data(), o2.data(), o3.data(), o4.data(), 0, 6, lo, hi, 4, 1); },
       KELDA_STATUS_SIZE},
      {"swt2_output4_step: scratch columns not C",
       [&] { swt2_output4_step(x.data(), 6, 6, o1.data(), o2.data(), o3.data(), o4.data(), 0, 5, lo, hi, 4, 1); },
       KELDA_STATUS_SIZE},
      {"swt2_output4_step: R x C overflows int",
       [&] {
         swt2_output4_step(x.data(), 1 << 16, 1 << 16, o1.data(), o2.data(), o3.data(), o4.data(), 0, 1 << 16, lo,
                           hi, 4, 1);
       },
       KELDA_STATUS_OVERFLOW},
      {"swt2_output4_step: N stacked matrices overflow int",
       [&] {
         swt2_output4_step(x.data(), 1 << 15, 1 << 15, o1.data(), o2.data(), o3.data(), o4.data(), 0, 1 << 15, lo,
                           hi, 4, 2);
       },
       KELDA_STATUS_OVERFLOW},
      {"swt2_output1_step: 3N + 1 matrices overflow int",
       [&] { swt2_output1_step(x.data(), 1 << 14, 1 << 15, o1.data(), 0, 1 << 15, lo, hi, 4, 1); },
       KELDA_STATUS_OVERFLOW},
      {"swt2_output1_step: C too short for N",
       [&] { swt2_output1_step(x.data(), 20, 10, o1.data(), 0, 10, lo, hi, 4, 3); }, KELDA_STATUS_SIZE},
      {"swt2_output4: negative level index",
       [&] { swt2_output4(x.data(), 6, 6, o1.data(), o2.data(), o3.data(), o4.data(), 0, 6, lo, hi, 4, -1); },
       KELDA_STATUS_ARGUMENT},
      {"swt2_output4: level index INT_MAX",
       [&] { swt2_output4(x.data(), 6, 6, o1.data(), o2.data(), o3.data(), o4.data(), 0, 6, lo, hi, 4, INT_MAX); },
       KELDA_STATUS_SIZE},
      {"iswt2: level 2 on 6 x 6", [&] { iswt2(x.data(), x.data(), x.data(), x.data(), 6, 6, o1.data(), 0, 0, lo, hi, 4, 2); },
       KELDA_STATUS_SIZE},
      {"iswt2: null subband", [&] { iswt2(x.data(), nullptr, x.data(), x.data(), 6, 6, o1.data(), 0, 0, lo, hi, 4, 1); },
       KELDA_STATUS_NULL},
      {"iswt2_input4_step: odd C",
       [&] { iswt2_input4_step(x.data(), x.data(), x.data(), x.data(), 6, 7, o1.data(), 0, 0, lo, hi, 4, 1); },
       KELDA_STATUS_SIZE},
      {"iswt2_input1_step: level 0",
       [&] { iswt2_input1_step(x.data(), 6, 6, o1.data(), 0, 0, lo, hi, 4, 0); }, KELDA_STATUS_ARGUMENT},
  };
  for (const Case &c : cases) {
    for (Vec *o : {&o1, &o2, &o3, &o4, &o5}) o->assign(64, -7.0);
    c.call();
    EXPECT_EQ(kelda_status(), c.status) << c.what;
    EXPECT_STRNE(kelda_status_message(), "") << c.what;
    for (Vec *o : {&o1, &o2, &o3, &o4, &o5})
      EXPECT_TRUE(std::all_of(o->begin(), o->end(), [](double v) { return v == -7.0; })) << c.what;
  }
  out2(x.data(), n, N, n, 4, N);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK);
  EXPECT_STREQ(kelda_status_message(), "");
}

}  // namespace
