// Multi-level two-dimensional decomposition and reconstruction: the size
// table, the packed coefficient vector and the operations on it.
//
// Every level runs the single-level passes of dwt2d.cpp with one workspace
// per call, sized by the first (largest) level. The decomposition keeps the
// running approximation in two work matrices, used in turn; the
// reconstruction builds every level inside the output matrix.
//
// Every call checks the whole size table first: against the vector's length
// T (its total), against the matrix it describes (each row follows from the
// one above it), and every level's sizes against what a level can do. Only
// then does it write, so a call that cannot complete leaves its outputs
// untouched. Offsets into the vector are walked level by level in 64 bits.
//
// A reconstruction that knows the decomposition was periodic (PER) inverts
// each level with the exact periodic inverse, and otherwise with the
// non-wrapping inverse, which is exact there.
#include <algorithm>
#include <cstring>

#include "dwt2d.hpp"
#include "kelda.h"
#include "scratch.hpp"
#include "sizes.hpp"
#include "status.hpp"

namespace {

namespace check = kelda::dwt2d;
namespace sizes = kelda::sizes;
namespace status = kelda::status;
using kelda::dwt2d::Filters;
using kelda::dwt2d::Workspace;
using kelda::scratch::Buffer;
using sizes::table_area;

int rows_of(const int *S, int k) { return S[2 * k]; }
int cols_of(const int *S, int k) { return S[2 * k + 1]; }

// T of an N-level table, or a refusal saying why there is none.
bool table_total(const int *S, int N, long long &T) {
  if (N < 1) return status::refuse(KELDA_STATUS_ARGUMENT, "%d levels: a decomposition has at least 1", N);
  T = sizes::table_total(S, N);
  if (T >= 0) return true;
  for (int k = 1; k <= N; ++k)
    if (rows_of(S, k) < 1 || cols_of(S, k) < 1)
      return status::refuse(KELDA_STATUS_SIZE, "size table row %d is %d x %d: sizes are at least 1", k, rows_of(S, k),
                            cols_of(S, k));
  return status::refuse(KELDA_STATUS_OVERFLOW, "the size table of %d levels describes more values than an int counts",
                        N);
}

// A packed decomposition: C and S present, and an N-level table whose total
// is the vector's length T, with row 0 repeating row 1. N is bounded by T
// before the table is read.
bool packed(const double *C, int T, const int *S, int N) {
  if (!check::present({C, S})) return false;
  if (N < 1) return status::refuse(KELDA_STATUS_ARGUMENT, "%d levels: a decomposition has at least 1", N);
  if (T < sizes::table_least_total(N))
    return status::refuse(KELDA_STATUS_SIZE, "a vector of %d values cannot hold %d levels", T, N);
  const long long total = sizes::table_total(S, N, T);
  if (total != T)
    return status::refuse(KELDA_STATUS_SIZE, "the size table (rows 1 .. %d) does not describe a vector of %d values", N,
                          T);
  if (rows_of(S, 0) != rows_of(S, 1) || cols_of(S, 0) != cols_of(S, 1))
    return status::refuse(KELDA_STATUS_SIZE, "size table row 0 (%d x %d) differs from row 1 (%d x %d)", rows_of(S, 0),
                          cols_of(S, 0), rows_of(S, 1), cols_of(S, 1));
  return true;
}

// How S can be read as the table of an m x n matrix for F taps; none, with
// a refusal, when it is the table of no such matrix.
sizes::Reading reading(const int *S, int N, int m, int n, int F) {
  const sizes::Reading fit = sizes::table_reading(S, N, m, n, F);
  if (fit != sizes::Reading::none) return fit;
  const int k = std::min(sizes::table_break(S, N, m, n, F, true), sizes::table_break(S, N, m, n, F, false));
  status::refuse(KELDA_STATUS_SIZE, "size table row %d (%d x %d) is not the table of a %d x %d matrix with %d-tap filters",
                 k, rows_of(S, k), cols_of(S, k), m, n, F);
  return fit;
}

// The table's own matrix (row N + 1) as a matrix, then the table's reading.
sizes::Reading reading_of_own_matrix(const int *S, int N, int F) {
  const int m = rows_of(S, N + 1), n = cols_of(S, N + 1);
  return check::matrix("the size table's matrix", m, n, F) ? reading(S, N, m, n, F) : sizes::Reading::none;
}

// An output matrix of exactly the size of row k.
bool output_is_row(const int *S, int k, int outRows, int outCols) {
  if (outRows == rows_of(S, k) && outCols == cols_of(S, k)) return true;
  return status::refuse(KELDA_STATUS_SIZE, "output of %d x %d: size table row %d is %d x %d", outRows, outCols, k,
                        rows_of(S, k), cols_of(S, k));
}

// A level argument in [lo, N].
bool level_in(int level, int lo, int N) {
  if (level >= lo && level <= N) return true;
  return status::refuse(KELDA_STATUS_ARGUMENT, "level %d: not in %d .. %d", level, lo, N);
}

// H of level N - i: the walk stepped i times.
sizes::TableWalk walk_to(const int *S, int i) {
  sizes::TableWalk w(S);
  while (w.i < i) w.next();
  return w;
}

bool decompose(const double *x, int m, int n, Filters row, Filters col, int F, const int *S, double *C, int T, int N,
               int mode) {
  if (!check::present({x, row.low, row.high, col.low, col.high}) || !check::mode_known(mode) ||
      !check::filter_length(F) || !check::matrix("matrix", m, n, F) || !packed(C, T, S, N))
    return false;
  const int k = sizes::table_break(S, N, m, n, F, mode == PER);
  if (k >= 0)
    return status::refuse(KELDA_STATUS_SIZE,
                          "size table row %d (%d x %d) is not the table of a %d x %d matrix with %d-tap filters in "
                          "extension mode %d",
                          k, rows_of(S, k), cols_of(S, k), m, n, F, mode);
  long long work = 0;
  for (int k = 0; k < N; ++k) {
    if (!check::forward_fits(rows_of(S, k + 2), cols_of(S, k + 2), F, mode, rows_of(S, k + 1), cols_of(S, k + 1),
                             N - k))
      return false;
    work = std::max(work, table_area(S, k + 1));
  }
  // The running approximation alternates between two work matrices. All
  // scratch is taken before the first level writes.
  Buffer W[2];
  if (N > 1 && (!W[0].ensure(static_cast<std::size_t>(work)) || (N > 2 && !W[1].ensure(static_cast<std::size_t>(work)))))
    return false;
  Workspace ws;
  for (int k = N - 1; k >= 0; --k)  // level 1, usually the largest, first
    if (!kelda::dwt2d::reserve_forward(ws, rows_of(S, k + 2), cols_of(S, k + 2), cols_of(S, k + 1), F, mode)) return false;
  // Level 1 first; the last level writes its approximation into C itself.
  sizes::TableWalk at = walk_to(S, N - 1);
  for (int k = N - 1; k >= 0; --k) {
    const double *in = k == N - 1 ? x : W[k % 2].data();
    double *cA = k == 0 ? C : W[(k + 1) % 2].data();
    kelda::dwt2d::forward_neo(in, rows_of(S, k + 2), cols_of(S, k + 2), row, col, F, mode, cA, C + at.h, C + at.v(),
                              C + at.d(), rows_of(S, k + 1), cols_of(S, k + 1), ws);
    if (k > 0) at.h -= 3 * table_area(S, k), --at.i;
  }
  return true;
}

// The approximation of row `steps` + 1 rebuilt from the first `steps` + 2
// rows of S (the table of a `steps`-level decomposition with the same
// offsets), into `out` of that row's size. Checks every level first.
bool reconstruct(const double *C, Filters row, Filters col, int F, double *out, const int *S, int steps, bool per) {
  const long long capacity = table_area(S, steps + 1);
  long long work = 0;
  for (int i = 0; i < steps; ++i) {
    if (!check::inverse_fits(rows_of(S, i + 1), cols_of(S, i + 1), F, rows_of(S, i + 2), cols_of(S, i + 2), per,
                             steps - i))
      return false;
    // Levels land in `out` and a work matrix in turn: none may be larger than `out`.
    if (table_area(S, i + 1) > capacity || table_area(S, i + 2) > capacity)
      return status::refuse(KELDA_STATUS_SIZE, "size table row %d is larger than the %d x %d output", i + 2,
                            rows_of(S, steps + 1), cols_of(S, steps + 1));
    work = std::max(work, table_area(S, i + 1));
  }
  // The approximations alternate between a work matrix and the output, so
  // that the last level lands in the output.
  // All scratch is taken before the first write.
  Buffer W;
  Workspace ws;
  if (!W.ensure(static_cast<std::size_t>(work))) return false;
  for (int i = steps - 1; i >= 0; --i)  // the finest level, usually the largest, first
    if (!kelda::dwt2d::reserve_inverse(ws, cols_of(S, i + 1), rows_of(S, i + 2), cols_of(S, i + 2), F)) return false;
  double *buf[2] = {out, W.data()};
  std::copy_n(C, table_area(S, 0), buf[steps % 2]);
  sizes::TableWalk at(S);
  for (int i = 0; i < steps; ++i, at.next())
    kelda::dwt2d::inverse(buf[(steps - i) % 2], C + at.h, C + at.v(), C + at.d(), rows_of(S, i + 1),
                          cols_of(S, i + 1), row, col, F, buf[(steps - i - 1) % 2], rows_of(S, i + 2),
                          cols_of(S, i + 2), per, ws);
  return true;
}

double sum_of_squares(const double *x, long long n) {
  double s = 0.0;
  for (long long i = 0; i < n; ++i) s = s + x[i] * x[i];
  return s;
}

// The energy of n values from `from` in percent of `total`.
double share(const double *from, long long n, double total) { return 100.0 * sum_of_squares(from, n) / total; }

// The arguments of an energy call: a packed decomposition and outputs of N values each.
bool energy_args(const double *C, int T, const int *S, int N, int len, std::initializer_list<const void *> outs) {
  if (!check::present(outs) || !packed(C, T, S, N)) return false;
  if (len == N) return true;
  return status::refuse(KELDA_STATUS_SIZE, "energy outputs of %d values for %d levels", len, N);
}

}  // namespace

extern "C" {

void wave_mem_cal(const int *S, int N, int *T) noexcept {
  status::clear();
  long long total = 0;
  if (!check::present({S, T}) || !table_total(S, N, total)) return;
  *T = static_cast<int>(total);
}

void matrix_wavedec_len_cal(int m, int n, int N, int F, int *S) noexcept {
  status::clear();
  if (!check::present({S}) || !check::filter_length(F) || !check::matrix("matrix", m, n, F)) return;
  if (N < 1) return (void)status::refuse(KELDA_STATUS_ARGUMENT, "%d levels: a decomposition has at least 1", N);
  if (!sizes::fits_int(2 * (static_cast<long long>(N) + 2)))
    return (void)status::refuse(KELDA_STATUS_OVERFLOW, "the size table of %d levels has more entries than an int counts",
                                N);
  const int mode = getdwtMode();
  S[2 * N + 2] = m;
  S[2 * N + 3] = n;
  for (int k = N; k >= 1; --k)
    for (int side = 0; side < 2; ++side) S[2 * k + side] = static_cast<int>(sizes::dwt_len(S[2 * k + 2 + side], F, mode));
  S[0] = S[2];
  S[1] = S[3];
}

void matrix_locate(int N, const int *S, int *h, int *v, int *d) noexcept {
  status::clear();
  long long total = 0;
  if (!check::present({S, h, v, d}) || !table_total(S, N, total)) return;
  // The last block ends at |row 0| + 3 (|row 1| + ... + |row N|) = |row 0| + T - |row 1|.
  if (rows_of(S, 0) < 1 || cols_of(S, 0) < 1 ||
      !sizes::fits_int(table_area(S, 0) - table_area(S, 1) + total))
    return (void)status::refuse(KELDA_STATUS_SIZE, "size table row 0 (%d x %d) does not fit the table's vector",
                                rows_of(S, 0), cols_of(S, 0));
  sizes::TableWalk at(S);
  for (int i = 0; i < N; ++i, at.next()) {
    h[i] = static_cast<int>(at.h);
    v[i] = static_cast<int>(at.v());
    d[i] = static_cast<int>(at.d());
  }
}

void wavedec2(const double *x, int m, int n, const double *lowD, const double *highD, int F, const int *S, double *C,
              int T, int N, int mode) noexcept {
  status::clear();
  decompose(x, m, n, {lowD, highD}, {lowD, highD}, F, S, C, T, N, mode);
}

void wavedec2a(const double *x, int m, int n, const double *rowLow, const double *rowHigh, const double *colLow,
               const double *colHigh, int F, const int *S, double *C, int T, int N, int mode) noexcept {
  status::clear();
  decompose(x, m, n, {rowLow, rowHigh}, {colLow, colHigh}, F, S, C, T, N, mode);
}

}  // extern "C"

namespace {

// waverec2 and waverec2a: the whole decomposition, inverted as `mode` says.
void waverec(const double *C, int T, Filters row, Filters col, int F, double *out, int outRows, int outCols,
             const int *S, int N, int mode) {
  status::clear();
  if (!check::present({row.low, row.high, col.low, col.high, out}) || !check::mode_known(mode) ||
      !check::filter_length(F) || !check::matrix("output", outRows, outCols, F) || !packed(C, T, S, N) ||
      reading(S, N, outRows, outCols, F) == sizes::Reading::none)
    return;
  reconstruct(C, row, col, F, out, S, N, mode == PER);
}

}  // namespace

extern "C" {

void waverec2(const double *C, int T, const double *lowR, const double *highR, int F, double *out, int outRows,
              int outCols, const int *S, int N, int mode) noexcept {
  waverec(C, T, {lowR, highR}, {lowR, highR}, F, out, outRows, outCols, S, N, mode);
}

void waverec2a(const double *C, int T, const double *rowLow, const double *rowHigh, const double *colLow,
               const double *colHigh, int F, double *out, int outRows, int outCols, const int *S, int N,
               int mode) noexcept {
  waverec(C, T, {rowLow, rowHigh}, {colLow, colHigh}, F, out, outRows, outCols, S, N, mode);
}

void wenergy_2output(const double *C, int T, const int *S, double *Ea, double *Ed, int EdLen, int N) noexcept {
  status::clear();
  if (!energy_args(C, T, S, N, EdLen, {Ea, Ed})) return;
  const double total = sum_of_squares(C, T);
  *Ea = share(C, table_area(S, 0), total);
  sizes::TableWalk at(S);
  for (int i = 0; i < N; ++i, at.next()) Ed[i] = share(C + at.h, 3 * at.size(), total);
}

void wenergy_4output(const double *C, int T, const int *S, double *Ea, double *Eh, double *Ev, double *Ed, int len,
                     int N) noexcept {
  status::clear();
  if (!energy_args(C, T, S, N, len, {Ea, Eh, Ev, Ed})) return;
  const double total = sum_of_squares(C, T);
  *Ea = share(C, table_area(S, 0), total);
  sizes::TableWalk at(S);
  for (int i = 0; i < N; ++i, at.next()) {
    Eh[i] = share(C + at.h, at.size(), total);
    Ev[i] = share(C + at.v(), at.size(), total);
    Ed[i] = share(C + at.d(), at.size(), total);
  }
}

void detcoef2(const double *C, int T, double *out, int outLen, const int *S, int N, int level,
              const char *type) noexcept {
  status::clear();
  if (!check::present({out, type}) || !packed(C, T, S, N) || !level_in(level, 1, N)) return;
  const sizes::TableWalk at = walk_to(S, N - level);
  if (outLen != at.size())
    return (void)status::refuse(KELDA_STATUS_SIZE, "output of %d values: the details of level %d hold %lld", outLen,
                                level, at.size());
  const int slot = check::subband(type);
  const long long first = slot == 1 ? at.h : slot == 2 ? at.v() : slot == 3 ? at.d() : 0;
  std::copy_n(C + first, at.size(), out);
}

void appcoef2(const double *C, int T, const double *lowR, const double *highR, int F, double *out, int outRows,
              int outCols, const int *S, int N, int level, int mode) noexcept {
  status::clear();
  if (!check::present({lowR, highR, out}) || !check::mode_known(mode) || !check::filter_length(F) ||
      !packed(C, T, S, N) || !level_in(level, 0, N))
    return;
  const sizes::Reading fit = reading_of_own_matrix(S, N, F);
  if (fit == sizes::Reading::none || !output_is_row(S, N - level + 1, outRows, outCols)) return;
  if (level == N) return (void)std::copy_n(C, table_area(S, 0), out);
  // The first N - level levels of the table describe the approximation of
  // the requested level.
  const Filters f{lowR, highR};
  reconstruct(C, f, f, F, out, S, N - level, sizes::reads_periodic(fit, mode));
}

void wrcoef2(const double *C, int T, const double *lowR, const double *highR, int F, double *out, int outRows,
             int outCols, const int *S, int N, int level, const char *type, int mode) noexcept {
  status::clear();
  if (!check::present({lowR, highR, out, type}) || !check::mode_known(mode) || !check::filter_length(F) ||
      !check::matrix("output", outRows, outCols, F) || !packed(C, T, S, N))
    return;
  const int slot = check::subband(type);
  if (!level_in(level, slot >= 1 ? 1 : 0, N) || reading(S, N, outRows, outCols, F) == sizes::Reading::none) return;
  // The kept range: the approximation and every detail coarser than the
  // level for "a", one detail block for "h", "v", "d", nothing otherwise.
  const sizes::TableWalk at = walk_to(S, N - level);
  long long first = 0, count = 0;
  if (slot == 0) count = at.h;
  if (slot >= 1) first = slot == 1 ? at.h : slot == 2 ? at.v() : at.d(), count = at.size();
  Buffer kept;
  if (!kept.zeros(static_cast<std::size_t>(T))) return;
  std::copy_n(C + first, count, kept.data() + first);
  const Filters f{lowR, highR};
  reconstruct(kept.data(), f, f, F, out, S, N, mode == PER);
}

void upwlev2(const double *C, int T, const double *lowR, const double *highR, int F, const int *S, int sRows,
             int sCols, double *cA, int cALen, double *NC, int NCLen, int *NS, int nsRows, int nsCols,
             int N) noexcept {
  status::clear();
  if (!check::present({C, lowR, highR, S, cA, NC, NS}) || !check::filter_length(F)) return;
  if (N < 1) return (void)status::refuse(KELDA_STATUS_ARGUMENT, "%d levels: a decomposition has at least 1", N);
  if (static_cast<long long>(sRows) != N + 2LL || sCols != 2)
    return (void)status::refuse(KELDA_STATUS_SIZE, "a size table of %d x %d for %d levels: %lld x 2 expected", sRows,
                                sCols, N, N + 2LL);
  if (static_cast<long long>(nsRows) != N + 1LL || nsCols != 2)
    return (void)status::refuse(KELDA_STATUS_SIZE, "a new size table of %d x %d for %d levels: %lld x 2 expected",
                                nsRows, nsCols, N, N + 1LL);
  if (!packed(C, T, S, N)) return;
  const sizes::Reading fit = reading_of_own_matrix(S, N, F);
  if (fit == sizes::Reading::none) return;
  if (cALen != table_area(S, 0))
    return (void)status::refuse(KELDA_STATUS_SIZE, "cA of %d values: the approximation holds %lld", cALen,
                                table_area(S, 0));
  // The rebuilt approximation (row 2), then the details of levels N - 1 .. 1.
  const long long tail = T - 4 * table_area(S, 1), newLen = table_area(S, 2) + tail;
  if (NCLen != newLen)
    return (void)status::refuse(KELDA_STATUS_SIZE, "new vector of %d values: the decomposition one level up holds %lld",
                                NCLen, newLen);
  const bool per = sizes::reads_periodic(fit, getdwtMode());
  if (!check::inverse_fits(rows_of(S, 0), cols_of(S, 0), F, rows_of(S, 2), cols_of(S, 2), per, N)) return;
  // The inverse level first: it is the one step that can run out of memory.
  const sizes::TableWalk at(S);
  Workspace ws;
  if (!kelda::dwt2d::inverse(C, C + at.h, C + at.v(), C + at.d(), rows_of(S, 0), cols_of(S, 0), {lowR, highR},
                             {lowR, highR}, F, NC, rows_of(S, 2), cols_of(S, 2), per, ws))
    return;
  std::copy_n(C + 4 * table_area(S, 1), tail, NC + table_area(S, 2));
  std::copy_n(C, cALen, cA);
  // New table, column-major (N + 1) x 2: old rows 2, 2, 3, ..., N + 1.
  for (int r = 0; r <= N; ++r) {
    const int old = r == 0 ? 2 : r + 1;
    NS[r] = rows_of(S, old);
    NS[N + 1 + r] = cols_of(S, old);
  }
}

void upcoef2(const double *x, int rows, int cols, const double *lowR, const double *highR, int F, double *out,
             int outRows, int outCols, int fullRows, int fullCols, int N, const char *type) noexcept {
  status::clear();
  if (!check::present({x, lowR, highR, out, type}) || !check::filter_length(F) ||
      !check::matrix("input", rows, cols, F) || !check::matrix("output", outRows, outCols, F, true))
    return;
  if (N < 1 || N > sizes::kMaxUpwardLevel)
    return (void)status::refuse(KELDA_STATUS_ARGUMENT, "level %d: not in 1 .. %d", N, sizes::kMaxUpwardLevel);
  long long R = 0, Cc = 0;
  if (!sizes::upcoef2_len(rows, F, N, R) || !sizes::upcoef2_len(cols, F, N, Cc) || sizes::volume_values(R, Cc) < 0)
    return (void)status::refuse(KELDA_STATUS_OVERFLOW, "%d levels up from %d x %d with %d-tap filters overflow int", N,
                                rows, cols, F);
  if (fullRows != R || fullCols != Cc)
    return (void)status::refuse(KELDA_STATUS_SIZE, "full size %d x %d: %d levels up from %d x %d make %lld x %lld",
                                fullRows, fullCols, N, rows, cols, R, Cc);
  if (outRows > R || outCols > Cc)
    return (void)status::refuse(KELDA_STATUS_SIZE, "output of %d x %d: more than the %lld x %lld reconstruction",
                                outRows, outCols, R, Cc);
  // Each step reads one buffer and writes the other; the last writes W. The
  // largest input is that of the last step.
  long long r = rows, c = cols;
  for (int k = 1; k < N; ++k) r = 2 * r + F - 2, c = 2 * c + F - 2;
  const std::size_t full = static_cast<std::size_t>(R * Cc), largestIn = static_cast<std::size_t>(r * c);
  Buffer W, V, zero;
  if (!W.zeros(full)) return;
  const int slot = kelda::dwt2d::subband(type);
  if (slot >= 0) {
    if (!zero.zeros(largestIn) || (N > 1 && !V.ensure(largestIn))) return;
    const Filters f{lowR, highR};
    Workspace ws;
    const double *in[4] = {zero.data(), zero.data(), zero.data(), zero.data()};
    in[slot] = x;
    double *buf[2] = {W.data(), V.data()};
    r = rows, c = cols;
    for (int k = 0; k < N; ++k) {
      const double *a = k == 0 ? in[0] : buf[(N - k) % 2];
      const double *h = k == 0 ? in[1] : zero.data(), *v = k == 0 ? in[2] : zero.data(), *d = k == 0 ? in[3] : zero.data();
      const int oR = static_cast<int>(2 * r + F - 2), oC = static_cast<int>(2 * c + F - 2);
      if (!kelda::dwt2d::inverse(a, h, v, d, static_cast<int>(r), static_cast<int>(c), f, f, F, buf[(N - k - 1) % 2],
                                 oR, oC, false, ws))
        return;
      r = oR, c = oC;
    }
  }
  wkeep_2D_center(W.data(), fullRows, fullCols, out, outRows, outCols);
}

}  // extern "C"
