// Multi-level two-dimensional decomposition and reconstruction: the size
// table, the packed coefficient vector and the operations on it.
//
// Every level runs the single-level passes of dwt2d.cpp with one workspace
// per call, sized by the first (largest) level. The decomposition keeps the
// running approximation in two work matrices, used in turn; the
// reconstruction builds every level inside the output matrix.
// Before anything is written, every level's sizes are checked, so a call
// that cannot complete leaves its outputs untouched.
//
// A reconstruction that knows the decomposition was periodic (PER) inverts
// each level with the exact periodic inverse; in every other mode it uses
// the non-wrapping inverse, which is exact there.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dwt1d.hpp"
#include "dwt2d.hpp"
#include "kelda.h"

namespace {

using kelda::dwt2d::Filters;
using kelda::dwt2d::Workspace;

long rows_of(const int *S, int k) { return S[2 * k]; }
long cols_of(const int *S, int k) { return S[2 * k + 1]; }
long area(const int *S, int k) { return rows_of(S, k) * cols_of(S, k); }

struct Offsets {
  std::vector<int> h, v, d;
  Offsets(int N, const int *S) : h(N), v(N), d(N) { matrix_locate(N, S, h.data(), v.data(), d.data()); }
};

// A forward level of an m x n matrix into oR x oC subbands is possible.
bool forward_fits(long m, long n, int L, int mode, long oR, long oC) {
  using kelda::dwt1d::neo_fits;
  return neo_fits(static_cast<int>(m), L, static_cast<int>(oR), mode) &&
         neo_fits(static_cast<int>(n), L, static_cast<int>(oC), mode);
}

// An inverse level from r x c subbands to oR x oC is possible.
bool inverse_fits(long r, long c, int L, long oR, long oC, bool per) {
  using kelda::dwt1d::idwt_fits;
  return idwt_fits(static_cast<int>(r), static_cast<int>(oR), L, per) &&
         idwt_fits(static_cast<int>(c), static_cast<int>(oC), L, per);
}

bool decompose(const double *x, Filters row, Filters col, int L, const int *S, double *C, int N, int mode) {
  if (N < 1 || x == nullptr || C == nullptr) return false;
  long work = 0;
  for (int k = 0; k < N; ++k) {
    if (!forward_fits(rows_of(S, k + 2), cols_of(S, k + 2), L, mode, rows_of(S, k + 1), cols_of(S, k + 1)))
      return false;
    work = std::max(work, area(S, k + 1));
  }
  const Offsets o(N, S);
  // The running approximation alternates between two work matrices.
  kelda::lines::Buffer W[2];
  if (N > 1 && (!W[0].ensure(static_cast<std::size_t>(work)) || (N > 2 && !W[1].ensure(static_cast<std::size_t>(work)))))
    return false;
  Workspace ws;
  // Level 1 first; the last level writes its approximation into C itself.
  for (int k = N - 1; k >= 0; --k) {
    const double *in = k == N - 1 ? x : W[k % 2].data();
    double *cA = k == 0 ? C : W[(k + 1) % 2].data();
    kelda::dwt2d::forward_neo(in, S[2 * k + 4], S[2 * k + 5], row, col, L, mode, cA, C + o.h[k], C + o.v[k],
                              C + o.d[k], S[2 * k + 2], S[2 * k + 3], ws);
  }
  return true;
}

bool reconstruct(const double *C, Filters row, Filters col, int L, double *out, const int *S, int N, bool per) {
  if (N < 1 || C == nullptr || out == nullptr) return false;
  const long capacity = area(S, N + 1);
  for (int i = 0; i < N; ++i)
    if (!inverse_fits(rows_of(S, i + 1), cols_of(S, i + 1), L, rows_of(S, i + 2), cols_of(S, i + 2), per) ||
        area(S, i + 1) > capacity || area(S, i + 2) > capacity)
      return false;
  const Offsets o(N, S);
  // The approximations alternate between a work matrix and the output, so
  // that the last level lands in the output.
  long work = 0;
  for (int i = 0; i < N; ++i) work = std::max(work, area(S, i + 1));
  kelda::lines::Buffer W;
  if (!W.ensure(static_cast<std::size_t>(work))) return false;
  double *buf[2] = {out, W.data()};
  std::copy_n(C, area(S, 0), buf[N % 2]);
  Workspace ws;
  for (int i = 0; i < N; ++i)
    kelda::dwt2d::inverse(buf[(N - i) % 2], C + o.h[i], C + o.v[i], C + o.d[i], S[2 * i + 2], S[2 * i + 3], row,
                          col, L, buf[(N - i - 1) % 2], S[2 * i + 4], S[2 * i + 5], per, ws);
  return true;
}

// The coefficient range that wrcoef2 keeps: first offset and count, or a
// count of zero for an unknown type.
void selection(const int *S, int N, int level, const char *type, long *first, long *count) {
  const Offsets o(N, S);
  const int k = N - level;
  *first = 0;
  *count = 0;
  if (type == nullptr) return;
  if (std::strcmp(type, "a") == 0) {
    long n = area(S, 0);
    for (int i = 1; i <= k; ++i) n += 3 * area(S, i);
    *count = n;
    return;
  }
  if (k < 0 || k >= N) return;
  const long size = area(S, k + 1);
  if (std::strcmp(type, "h") == 0) *first = o.h[k], *count = size;
  if (std::strcmp(type, "v") == 0) *first = o.v[k], *count = size;
  if (std::strcmp(type, "d") == 0) *first = o.d[k], *count = size;
}

double sum_of_squares(const double *x, long n) {
  double s = 0.0;
  for (long i = 0; i < n; ++i) s = s + x[i] * x[i];
  return s;
}

}  // namespace

extern "C" {

void wave_mem_cal(const int *S, int N, int *T) noexcept {
  long t = 4 * area(S, 1);
  for (int k = 2; k <= N; ++k) t += 3 * area(S, k);
  *T = static_cast<int>(t);
}

void matrix_wavedec_len_cal(int m, int n, int N, int L, int *S) noexcept {
  const bool per = getdwtMode() == PER;
  auto next = [&](int s) { return per ? static_cast<int>(std::ceil(s / 2.0)) : (s + L - 1) / 2; };
  S[2 * N + 2] = m;
  S[2 * N + 3] = n;
  for (int k = N; k >= 1; --k) {
    S[2 * k] = next(S[2 * k + 2]);
    S[2 * k + 1] = next(S[2 * k + 3]);
  }
  S[0] = S[2];
  S[1] = S[3];
}

void matrix_locate(int N, const int *S, int *h, int *v, int *d) noexcept {
  if (N < 1) return;
  h[0] = static_cast<int>(area(S, 0));
  v[0] = static_cast<int>(2 * area(S, 0));
  d[0] = static_cast<int>(3 * area(S, 0));
  for (int i = 1; i < N; ++i) {
    h[i] = static_cast<int>(h[i - 1] + 3 * area(S, i));
    v[i] = static_cast<int>(v[i - 1] + 2 * area(S, i) + area(S, i + 1));
    d[i] = static_cast<int>(d[i - 1] + area(S, i) + 2 * area(S, i + 1));
  }
}

void wavedec2(const double *x, int, int, const double *lowD, const double *highD, int L, const int *S, double *C,
              int, int N, int mode) noexcept {
  decompose(x, {lowD, highD}, {lowD, highD}, L, S, C, N, mode);
}

void wavedec2a(const double *x, int, int, const double *rowLow, const double *rowHigh, const double *colLow,
               const double *colHigh, int L, const int *S, double *C, int, int N, int mode) noexcept {
  decompose(x, {rowLow, rowHigh}, {colLow, colHigh}, L, S, C, N, mode);
}

void waverec2(const double *C, int, const double *lowR, const double *highR, int L, double *out, int, int,
              const int *S, int N, int mode) noexcept {
  reconstruct(C, {lowR, highR}, {lowR, highR}, L, out, S, N, mode == PER);
}

void waverec2a(const double *C, int, const double *rowLow, const double *rowHigh, const double *colLow,
               const double *colHigh, int L, double *out, int, int, const int *S, int N, int mode) noexcept {
  reconstruct(C, {rowLow, rowHigh}, {colLow, colHigh}, L, out, S, N, mode == PER);
}

void wenergy_2output(const double *C, int T, const int *S, double *Ea, double *Ed, int, int N) noexcept {
  const Offsets o(N, S);
  const double total = sum_of_squares(C, T);
  *Ea = 100.0 * sum_of_squares(C, area(S, 0)) / total;
  for (int i = 0; i < N; ++i) Ed[i] = 100.0 * sum_of_squares(C + o.h[i], 3 * area(S, i + 1)) / total;
}

void wenergy_4output(const double *C, int T, const int *S, double *Ea, double *Eh, double *Ev, double *Ed, int,
                     int N) noexcept {
  const Offsets o(N, S);
  const double total = sum_of_squares(C, T);
  *Ea = 100.0 * sum_of_squares(C, area(S, 0)) / total;
  for (int i = 0; i < N; ++i) {
    const long size = area(S, i + 1);
    Eh[i] = 100.0 * sum_of_squares(C + o.h[i], size) / total;
    Ev[i] = 100.0 * sum_of_squares(C + o.v[i], size) / total;
    Ed[i] = 100.0 * sum_of_squares(C + o.d[i], size) / total;
  }
}

void detcoef2(const double *C, int, double *out, int, const int *S, int N, int level, const char *type) noexcept {
  const int k = N - level;
  if (k < 0 || k >= N) return;
  const Offsets o(N, S);
  long first = 0;
  if (type != nullptr && std::strcmp(type, "h") == 0) first = o.h[k];
  if (type != nullptr && std::strcmp(type, "v") == 0) first = o.v[k];
  if (type != nullptr && std::strcmp(type, "d") == 0) first = o.d[k];
  std::copy_n(C + first, area(S, k + 1), out);
}

void appcoef2(const double *C, int, const double *lowR, const double *highR, int L, double *out, int, int,
              const int *S, int N, int level, int mode) noexcept {
  if (level < 0 || level > N) return;
  if (level == N) {
    std::copy_n(C, area(S, 0), out);
    return;
  }
  // The first N - level levels of the table describe the approximation of
  // the requested level.
  reconstruct(C, {lowR, highR}, {lowR, highR}, L, out, S, N - level, mode == PER);
}

void wrcoef2(const double *C, int, const double *lowR, const double *highR, int L, double *out, int, int,
             const int *S, int N, int level, const char *type, int mode) noexcept {
  if (N < 1) return;
  int T = 0;
  wave_mem_cal(S, N, &T);
  long first = 0, count = 0;
  selection(S, N, level, type, &first, &count);
  kelda::lines::Buffer kept;
  if (!kept.zeros(static_cast<std::size_t>(T))) return;
  std::copy_n(C + first, std::min<long>(count, T - first), kept.data() + first);
  reconstruct(kept.data(), {lowR, highR}, {lowR, highR}, L, out, S, N, mode == PER);
}

void upwlev2(const double *C, int T, const double *lowR, const double *highR, int L, const int *S, int, int,
             double *cA, int cALen, double *NC, int NCLen, int *NS, int, int, int N) noexcept {
  if (N < 1) return;
  const bool per = getdwtMode() == PER;
  if (!inverse_fits(rows_of(S, 0), cols_of(S, 0), L, rows_of(S, 2), cols_of(S, 2), per)) return;
  const long tail = T - 4 * area(S, 0);
  if (tail < 0 || NCLen < tail + area(S, 2)) return;
  std::copy_n(C, cALen, cA);
  // New table, column-major (N + 1) x 2: old rows 2, 2, 3, ..., N + 1.
  for (int r = 0; r <= N; ++r) {
    const int old = r == 0 ? 2 : r + 1;
    NS[r] = S[2 * old];
    NS[N + 1 + r] = S[2 * old + 1];
  }
  std::copy_n(C + 4 * area(S, 0), tail, NC + (NCLen - tail));
  const Offsets o(N, S);
  Workspace ws;
  kelda::dwt2d::inverse(C, C + o.h[0], C + o.v[0], C + o.d[0], S[0], S[1], {lowR, highR}, {lowR, highR}, L, NC,
                        S[4], S[5], per, ws);
}

void upcoef2(const double *x, int rows, int cols, const double *lowR, const double *highR, int L, double *out,
             int outRows, int outCols, int fullRows, int fullCols, int N, const char *type) noexcept {
  if (N < 1 || rows < 1 || cols < 1 || L < 1 || fullRows < 0 || fullCols < 0) return;
  // Sizes after each step: R -> 2R + L - 2; the last is the largest.
  long R = rows, Cc = cols, largestIn = 0;
  for (int k = 0; k < N; ++k) {
    largestIn = std::max(largestIn, R * Cc);
    R = 2 * R + L - 2;
    Cc = 2 * Cc + L - 2;
    if (R < 1 || Cc < 1) return;
  }
  const long full = static_cast<long>(fullRows) * fullCols;
  if (R * Cc > full) return;
  kelda::lines::Buffer W;
  if (!W.zeros(static_cast<std::size_t>(full))) return;
  const int slot = type == nullptr               ? -1
                   : std::strcmp(type, "a") == 0 ? 0
                   : std::strcmp(type, "h") == 0 ? 1
                   : std::strcmp(type, "v") == 0 ? 2
                   : std::strcmp(type, "d") == 0 ? 3
                                                 : -1;
  if (slot >= 0) {
    const Filters f{lowR, highR};
    Workspace ws;
    kelda::lines::Buffer zero;
    if (!zero.zeros(static_cast<std::size_t>(largestIn))) return;
    const double *in[4] = {zero.data(), zero.data(), zero.data(), zero.data()};
    in[slot] = x;
    long r = rows, c = cols;
    // Each step reads one buffer and writes the other; the last writes W.
    kelda::lines::Buffer V;
    if (N > 1 && !V.ensure(static_cast<std::size_t>(largestIn))) return;
    double *buf[2] = {W.data(), V.data()};
    kelda::dwt2d::inverse(in[0], in[1], in[2], in[3], r, c, f, f, L, buf[(N - 1) % 2], 2 * r + L - 2,
                          2 * c + L - 2, false, ws);
    for (int k = 1; k < N; ++k) {
      r = 2 * r + L - 2;
      c = 2 * c + L - 2;
      kelda::dwt2d::inverse(buf[(N - k) % 2], zero.data(), zero.data(), zero.data(), r, c, f, f, L,
                            buf[(N - k - 1) % 2], 2 * r + L - 2, 2 * c + L - 2, false, ws);
    }
  }
  wkeep_2D_center(W.data(), fullRows, fullCols, out, outRows, outCols);
}

}  // extern "C"
