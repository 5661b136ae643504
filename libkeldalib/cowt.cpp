// The dual-tree complex wavelet transform: two (in 2-D up to four) discrete
// wavelet decompositions of the same data, whose coefficients are the real
// and imaginary parts of complex ones. Level 1 of a tree runs with the
// first-stage filters and levels 2 .. N with the later-stage filters, so a
// tree is one single-level transform followed by an (N - 1)-level one on its
// level-1 approximation, and its packed vector has exactly the layout of an
// N-level decomposition (the (N - 1)-level vector of levels N .. 2, then the
// level-1 details).
//
// Every call checks all its sizes before it writes anything. The
// reconstructions never write into the caller's coefficient vectors: the
// level-1 approximation is rebuilt in scratch memory.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "dwt2d.hpp"
#include "kelda.h"
#include "scratch.hpp"
#include "sizes.hpp"
#include "status.hpp"

namespace {

namespace sizes = kelda::sizes;
namespace status = kelda::status;
using kelda::scratch::Buffer;

// One tree's filters in 1-D: the level-1 pair and the pair of levels 2 .. N.
struct Tree {
  const double *firstLow, *firstHigh, *laterLow, *laterHigh;
};

// One stage's filters of a 2-D tree, along rows and along columns.
struct Stage {
  const double *rowLow, *rowHigh, *colLow, *colHigh;
};

bool ok() { return kelda_status() == KELDA_STATUS_OK; }

bool any_null(std::initializer_list<const void *> ps) {
  return std::any_of(ps.begin(), ps.end(), [](const void *p) { return p == nullptr; });
}

// The arguments every entry point shares: a level count, a known mode, and
// filters whose extension of a `longest`-sample line still has int length.
bool check_common(int N, int mode, int L, long long longest) {
  if (N < 1) return status::refuse(KELDA_STATUS_ARGUMENT, "level %d: a dual tree has at least 1 level", N);
  if (mode < ZPD || mode > PER) return status::refuse(KELDA_STATUS_ARGUMENT, "unknown extension mode %d", mode);
  if (L < 1) return status::refuse(KELDA_STATUS_SIZE, "filter length %d: filters have at least 1 tap", L);
  if (!sizes::fits_int(longest + 2LL * L + 1))
    return status::refuse(KELDA_STATUS_OVERFLOW, "a line of %lld samples extended by %d-tap filters overflows int",
                          longest, L);
  return true;
}

// A forward level can extend a line of `in` samples in this mode.
bool level_serves(long long in, int L, int mode, int level) {
  if (sizes::dwt_neo_serves(in, L, mode)) return true;
  return status::refuse(KELDA_STATUS_SIZE,
                        "level %d: %lld samples are too short for extension mode %d with %d-tap filters", level, in,
                        mode, L);
}

// A 1-D call: the length table of N levels for n samples in this mode, T its
// total, and (forward) every level able to run.
bool check_1d(int n, int T, int L, const int *lengths, int lengthsLen, int N, int mode, bool forward) {
  if (!check_common(N, mode, L, n)) return false;
  if (n < 1) return status::refuse(KELDA_STATUS_SIZE, "signal length %d: at least 1 sample", n);
  if (lengthsLen != static_cast<long long>(N) + 2)
    return status::refuse(KELDA_STATUS_SIZE, "length table of %d entries for %d levels: %lld expected", lengthsLen,
                          N, static_cast<long long>(N) + 2);
  if (lengths[N + 1] != n || !sizes::lengths_follow(lengths, N, L, mode == PER))
    return status::refuse(KELDA_STATUS_SIZE, "the length table is not that of %d samples, %d-tap filters, mode %d",
                          n, L, mode);
  if (!sizes::lengths_pack(lengths, N, T))
    return status::refuse(KELDA_STATUS_SIZE, "coefficient vectors of %d values: the length table needs %lld", T,
                          sizes::detail_start(lengths, N, 0));  // entries 0 .. N
  if (forward)
    for (int level = 1; level <= N; ++level)
      if (!level_serves(lengths[N + 2 - level], L, mode, level)) return false;
  return true;
}

// Where one 2-D tree's blocks lie: S is its N-level size table (scratch),
// s1 the size of the level-1 subbands, g the length of levels 2 .. N (the
// start of H_1).
struct Geometry {
  Buffer table;
  int *S = nullptr;
  int s1Rows = 0, s1Cols = 0;
  long long s1 = 0, g = 0;
};

// A 2-D call: T is the total of an m x n tree of N levels in this mode, the
// m x n matrix has int size, and (forward) every level can run. Fills `geo`.
bool check_2d(int m, int n, int L, int T, int N, int mode, bool forward, Geometry &geo) {
  if (!check_common(N, mode, L, std::max(m, n))) return false;
  int area = 0;
  if (m < 1 || n < 1) return status::refuse(KELDA_STATUS_SIZE, "a %d x %d matrix: at least 1 x 1", m, n);
  if (!sizes::mul(m, n, area)) return status::refuse(KELDA_STATUS_OVERFLOW, "a %d x %d matrix overflows int", m, n);
  if (T < 0) return status::refuse(KELDA_STATUS_SIZE, "coefficient vector of %d values", T);
  const long long total = sizes::dual_tree_total_2d(m, n, N, L, mode, T);
  if (total != T)
    return status::refuse(KELDA_STATUS_SIZE, "coefficient vector of %d values: a %d x %d tree of %d levels needs %s",
                          T, m, n, N, total < 0 ? "more" : "fewer");
  if (forward) {
    long long r = m, c = n;
    for (int level = 1; level <= N; ++level) {
      if (!level_serves(r, L, mode, level) || !level_serves(c, L, mode, level)) return false;
      r = sizes::dwt_len(r, L, mode), c = sizes::dwt_len(c, L, mode);
    }
  }
  // The table is held as ints in scratch that the library takes as doubles.
  const long long entries = 2LL * N + 4;
  if (!geo.table.ensure(static_cast<std::size_t>((entries + 1) / 2))) return false;
  geo.S = reinterpret_cast<int *>(geo.table.data());
  sizes::dual_tree_size_table(m, n, N, L, mode, geo.S);
  geo.s1Rows = geo.S[2 * N];
  geo.s1Cols = geo.S[2 * N + 1];
  geo.s1 = static_cast<long long>(geo.s1Rows) * geo.s1Cols;
  geo.g = T - 3 * geo.s1;
  return true;
}

// ------------------------------------------------------------------ one tree

// Tree 1-D forward: D_1 to the last d1 values of C, levels N .. 2 of A_1
// (held in a1, d1 values) to the first T - d1.
bool forward_1d(const double *x, int n, const Tree &f, int L, const int *lengths, int N, int mode, double *C,
                int T, double *a1) {
  const int d1 = lengths[N];
  double *A1 = N > 1 ? a1 : C;
  dwt_neo(x, n, f.firstLow, f.firstHigh, L, A1, C + (T - d1), d1, mode);
  if (!ok()) return false;
  if (N > 1) wavedec(a1, d1, C, T - d1, f.laterLow, f.laterHigh, L, lengths, N + 1, N - 1, mode);
  return ok();
}

// Tree 1-D inverse: A_1 rebuilt into a1 (d1 values) from levels N .. 2, then
// level 1 with D_1 into y (n samples).
bool inverse_1d(const double *C, int T, const Tree &f, int L, const int *lengths, int N, int mode, double *a1,
                double *y, int n) {
  const int d1 = lengths[N];
  const double *A1 = C;
  if (N > 1) {
    waverec(C, T - d1, a1, d1, f.laterLow, f.laterHigh, L, lengths, N + 1, N - 1, mode);
    if (!ok()) return false;
    A1 = a1;
  }
  if (mode == PER)
    idwt_neo_per(A1, C + (T - d1), d1, f.firstLow, f.firstHigh, L, y, n);
  else
    idwt_neo(A1, C + (T - d1), d1, f.firstLow, f.firstHigh, L, y, n);
  return ok();
}

// Tree 2-D forward: H_1, V_1, D_1 to C from g on, levels N .. 2 of A_1 (held
// in a1) to the first g values.
bool forward_2d(const double *x, int m, int n, const Stage &first, const Stage &later, int L, double *C, int N,
                int mode, const Geometry &geo, double *a1) {
  double *A1 = N > 1 ? a1 : C;
  double *H1 = C + geo.g;
  dwt2D_neo_a(x, m, n, A1, H1, H1 + geo.s1, H1 + 2 * geo.s1, geo.s1Rows, geo.s1Cols, first.rowLow, first.rowHigh,
              first.colLow, first.colHigh, L, mode);
  if (!ok()) return false;
  if (N > 1)
    wavedec2a(a1, geo.s1Rows, geo.s1Cols, later.rowLow, later.rowHigh, later.colLow, later.colHigh, L, geo.S, C,
              static_cast<int>(geo.g), N - 1, mode);
  return ok();
}

// Tree 2-D inverse: A_1 rebuilt in scratch from levels N .. 2 (with N = 1 it
// is the start of C), then level 1 straight from the caller's H_1, V_1, D_1,
// so that C is only read.
bool inverse_2d(const double *C, const Stage &first, const Stage &later, int L, double *out, int m, int n,
                int N, int mode, const Geometry &geo) {
  const double *A1 = C;
  Buffer a1;
  if (N > 1) {
    if (!a1.ensure(static_cast<std::size_t>(geo.s1))) return false;
    waverec2a(C, static_cast<int>(geo.g), later.rowLow, later.rowHigh, later.colLow, later.colHigh, L, a1.data(),
              geo.s1Rows, geo.s1Cols, geo.S, N - 1, mode);
    if (!ok()) return false;
    A1 = a1.data();
  }
  const double *H1 = C + geo.g;
  kelda::dwt2d::Workspace ws;
  if (kelda::dwt2d::inverse(A1, H1, H1 + geo.s1, H1 + 2 * geo.s1, geo.s1Rows, geo.s1Cols,
                            {first.rowLow, first.rowHigh}, {first.colLow, first.colHigh}, L, out, m, n, mode == PER,
                            ws))
    return true;
  return ok() && status::refuse(KELDA_STATUS_SIZE, "level 1 of a %d x %d tree cannot be inverted", m, n);
}

// --------------------------------------------------------------- entry points

void decompose_2d(const double *x, int m, int n, const Stage &first, const Stage &later, int L, double *C, int T,
                  int N, int mode) {
  status::clear();
  if (any_null({x, C, first.rowLow, first.rowHigh, first.colLow, first.colHigh}) ||
      (N > 1 && any_null({later.rowLow, later.rowHigh, later.colLow, later.colHigh})))
    return (void)status::refuse(KELDA_STATUS_NULL, "null matrix, coefficient vector or filter");
  Geometry geo;
  if (!check_2d(m, n, L, T, N, mode, true, geo)) return;
  Buffer a1;
  if (N > 1 && !a1.ensure(static_cast<std::size_t>(geo.s1))) return;
  if (forward_2d(x, m, n, first, later, L, C, N, mode, geo, a1.data())) status::clear();
}

void reconstruct_2d(const double *C, int T, const Stage &first, const Stage &later, int L, double *out, int m,
                    int n, int N, int mode) {
  status::clear();
  if (any_null({C, out, first.rowLow, first.rowHigh, first.colLow, first.colHigh}) ||
      (N > 1 && any_null({later.rowLow, later.rowHigh, later.colLow, later.colHigh})))
    return (void)status::refuse(KELDA_STATUS_NULL, "null coefficient vector, matrix or filter");
  Geometry geo;
  if (!check_2d(m, n, L, T, N, mode, false, geo)) return;
  if (inverse_2d(C, first, later, L, out, m, n, N, mode, geo)) status::clear();
}

// copmd and copmr: the first r c values (the approximation) pass through,
// each later pair (a, b) becomes (scale (b + a), scale (a - b)). Both values
// are read before either is written, so P and Q may be A and B themselves.
template <bool half>
void combine(const double *A, const double *B, int T, int r, int c, double *P, double *Q) {
  status::clear();
  int head = 0;
  if (T < 0 || r < 0 || c < 0)
    return (void)status::refuse(KELDA_STATUS_SIZE, "T = %d, r = %d, c = %d: none may be negative", T, r, c);
  if (!sizes::mul(r, c, head) || head > T)
    return (void)status::refuse(KELDA_STATUS_SIZE, "an approximation of %d x %d values in a vector of %d", r, c, T);
  if (T > 0 && any_null({A, B, P, Q})) return (void)status::refuse(KELDA_STATUS_NULL, "null coefficient vector");
  if (P != A) std::memmove(P, A, sizeof(double) * static_cast<std::size_t>(head));
  if (Q != B) std::memmove(Q, B, sizeof(double) * static_cast<std::size_t>(head));
  for (int i = head; i < T; ++i) {
    const double a = A[i], b = B[i];
    P[i] = half ? (b + a) / 2 : b + a;
    Q[i] = half ? (a - b) / 2 : a - b;
  }
}

}  // namespace

extern "C" {

void cowavedec(const double *x, int n, double *C1, double *C2, int T, const double *lowD1f, const double *highD1f,
               const double *lowD2f, const double *highD2f, const double *lowD1, const double *highD1,
               const double *lowD2, const double *highD2, int L, const int *lengths, int lengthsLen, int N,
               int mode) noexcept {
  status::clear();
  if (any_null({x, C1, C2, lowD1f, highD1f, lowD2f, highD2f, lengths}) ||
      (N > 1 && any_null({lowD1, highD1, lowD2, highD2})))
    return (void)status::refuse(KELDA_STATUS_NULL, "null signal, coefficient vector, filter or length table");
  if (!check_1d(n, T, L, lengths, lengthsLen, N, mode, true)) return;
  Buffer a1;
  if (N > 1 && !a1.ensure(static_cast<std::size_t>(lengths[N]))) return;
  const Tree t1{lowD1f, highD1f, lowD1, highD1}, t2{lowD2f, highD2f, lowD2, highD2};
  if (forward_1d(x, n, t1, L, lengths, N, mode, C1, T, a1.data()) &&
      forward_1d(x, n, t2, L, lengths, N, mode, C2, T, a1.data()))
    status::clear();
}

void cowaverec(const double *C1, const double *C2, int T, double *out, int n, const double *lowR1f,
               const double *highR1f, const double *lowR2f, const double *highR2f, const double *lowR1,
               const double *highR1, const double *lowR2, const double *highR2, int L, const int *lengths,
               int lengthsLen, int N, int mode) noexcept {
  status::clear();
  if (any_null({C1, C2, out, lowR1f, highR1f, lowR2f, highR2f, lengths}) ||
      (N > 1 && any_null({lowR1, highR1, lowR2, highR2})))
    return (void)status::refuse(KELDA_STATUS_NULL, "null coefficient vector, signal, filter or length table");
  if (!check_1d(n, T, L, lengths, lengthsLen, N, mode, false)) return;
  // Tree 2 goes to scratch first and tree 1 straight into `out`, so a tree
  // that cannot be rebuilt leaves `out` untouched.
  const long long d1 = lengths[N];
  Buffer w;
  if (!w.ensure(static_cast<std::size_t>(n + (N > 1 ? d1 : 0)))) return;
  double *y2 = w.data(), *a1 = w.data() + n;
  const Tree t1{lowR1f, highR1f, lowR1, highR1}, t2{lowR2f, highR2f, lowR2, highR2};
  if (!inverse_1d(C2, T, t2, L, lengths, N, mode, a1, y2, n) || !inverse_1d(C1, T, t1, L, lengths, N, mode, a1, out, n))
    return;
  for (int i = 0; i < n; ++i) out[i] = (y2[i] + out[i]) / 2;
  status::clear();
}

void cowavedec2(const double *x, int m, int n, const double *lowDf, const double *highDf, const double *lowD,
                const double *highD, int L, int /*unused*/, double *C, int T, int N, int mode) noexcept {
  decompose_2d(x, m, n, {lowDf, highDf, lowDf, highDf}, {lowD, highD, lowD, highD}, L, C, T, N, mode);
}

void cowaverec2(const double *C, int T, const double *lowRf, const double *highRf, const double *lowR,
                const double *highR, int L, double *out, int m, int n, int /*unused*/, int N, int mode) noexcept {
  reconstruct_2d(C, T, {lowRf, highRf, lowRf, highRf}, {lowR, highR, lowR, highR}, L, out, m, n, N, mode);
}

void cowavedec2a(const double *x, int m, int n, const double *rowLowDf, const double *rowHighDf,
                 const double *colLowDf, const double *colHighDf, const double *rowLowD, const double *rowHighD,
                 const double *colLowD, const double *colHighD, int L, int /*unused*/, double *C, int T, int N,
                 int mode) noexcept {
  decompose_2d(x, m, n, {rowLowDf, rowHighDf, colLowDf, colHighDf}, {rowLowD, rowHighD, colLowD, colHighD}, L, C, T,
               N, mode);
}

void cowaverec2a(const double *C, int T, const double *rowLowRf, const double *rowHighRf, const double *colLowRf,
                 const double *colHighRf, const double *rowLowR, const double *rowHighR, const double *colLowR,
                 const double *colHighR, int L, double *out, int m, int n, int /*unused*/, int N, int mode) noexcept {
  reconstruct_2d(C, T, {rowLowRf, rowHighRf, colLowRf, colHighRf}, {rowLowR, rowHighR, colLowR, colHighR}, L, out, m,
                 n, N, mode);
}

void copmd(const double *A, const double *B, int T, int r, int c, double *P, double *Q) noexcept {
  combine<true>(A, B, T, r, c, P, Q);
}

void copmr(const double *A, const double *B, int T, int r, int c, double *P, double *Q) noexcept {
  combine<false>(A, B, T, r, c, P, Q);
}

}  // extern "C"
