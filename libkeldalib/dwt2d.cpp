// One level of the two-dimensional discrete wavelet transform and its
// inverse.
//
// Forward: every row is extended and run through the strided kernel, which
// computes only the columns that the crop and the downsampling keep; every
// column of those row results is then extended and run through the kernel
// the same way. This is the composition "extend the matrix, convolve the
// rows, convolve the columns, crop, keep the odd rows and columns" with
// nothing computed that is thrown away. Extending the row results instead of
// the rows is exact because, per column, every extension mode but SP1 only
// copies, negates or zeroes samples, which commutes with the convolution bit
// for bit; SP1 extrapolates, so its border rows are built from the extended
// rows first and convolved like the others.
//
// Inverse: the columns of each subband pair go through the polyphase kernel,
// then the rows of the two results.
//
// Neither direction holds a whole intermediate matrix: the forward level
// works in vertical strips of subband columns (each strip's row results are
// turned into its subband columns while they are in cache), the inverse in
// vertical strips of output columns, fed by a ring of whole columns of the
// column pass. Rows of a column-major matrix are
// strided; the row passes run across the columns (lines.hpp), each row a
// vector lane, so nothing is copied into contiguous rows.
#include "dwt2d.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "dwt1d.hpp"
#include "extension.hpp"
#include "kelda.h"
#include "kernels.hpp"
#include "sizes.hpp"
#include "status.hpp"

using kelda::dwt1d::neo_extended_length;

namespace kelda::dwt2d {
namespace {

using kelda::kernel::conv_keep2;

// The forward level works through the subbands in vertical strips: the row
// pass computes, for every row, the outputs of one strip's columns, and the
// column pass turns them into the strip's subband columns while they are
// still in the second-level cache. A strip is as wide as lets its two
// matrices of row results fit in kCacheBytes, within these bounds.
constexpr long kCacheBytes = 512L << 10;
constexpr int kMinStrip = 8, kMaxStrip = 128;

// Subband columns in a strip whose row results have `rowsOut` rows, for
// subbands of c columns.
int strip_width(int rowsOut, int c) {
  const long fit = kCacheBytes / (2L * static_cast<long>(sizeof(double)) * std::max(rowsOut, 1));
  return static_cast<int>(std::clamp<long>(std::min<long>(fit, kMaxStrip), kMinStrip, std::max(c, 1)));
}

// The column pass reads each column of a strip's row results in place,
// extended in room left around it (lines::forward_signals_in_room), where
// the filter is short enough for the kernel that reads signals whole
// without staging. SP1's row results hold their border rows already, and
// longer filters run their columns in vector lanes: both read the columns
// packed, as pieces.
bool columns_in_room(int F, int mode) { return mode != SP1 && F <= kelda::kernel::kShortTaps; }

// Column j of a strip's row results lies at start + j * pitch.
kelda::lines::Spaced strip_layout(int m, int rowsOut, int F, int mode) {
  if (!columns_in_room(F, mode)) return {0, rowsOut};
  return kelda::lines::spaced(m, F);
}

// SP1 border rows of the extended matrix: the rows were extended first, and
// each border row extrapolates the two extended rows nearest its edge,
// sample by sample, as the column extension of the extended matrix does.
// Rows 0 .. F-1 of `border` (N samples each) lie above row 0, rows F .. 2F-1
// below row m-1.
void sp1_border(const double *const *column, int m, int F, int N, double *border, double *lines) {
  const int from[4] = {0, 1, m - 2, m - 1};
  for (int k = 0; k < 4; ++k)
    for (long e = 0; e < N; ++e) lines[k * static_cast<long>(N) + e] = column[e][from[k]];
  const long w = N;
  const double *y0 = lines, *y1 = lines + w, *z1 = lines + 2 * w, *z0 = lines + 3 * w;
  for (int k = 1; k <= F; ++k) {  // k rows above row 0
    double *row = border + static_cast<long>(F - k) * N;
    for (int c = 0; c < N; ++c) row[c] = y0[c] - static_cast<double>(k) * (y1[c] - y0[c]);
  }
  for (int i = 0; i < F; ++i) {  // i + 1 rows below row m-1
    double *row = border + static_cast<long>(F + i) * N;
    for (int c = 0; c < N; ++c) row[c] = z0[c] - static_cast<double>(i + 1) * (z1[c] - z0[c]);
  }
}

// Row pass of one strip: subband columns j0 .. j0+S-1 of every row, into
// lo/hi (column j at j * pitch, row top + i for row i of x), from the N
// columns of the row-extended matrix. With SP1 the 2F border rows fill rows
// 0 .. F-1 and m+F .. m+2F-1.
void strip_rows(const double *const *column, int N, int m, Filters f, int F, long firstC, int j0, int S, int top,
                const double *border, double *lo, double *hi, long pitch, Workspace &ws) {
  const long first = firstC + 2L * j0;
  kelda::lines::forward(column, N, f, F, first, S, m, lo + top, hi + top, pitch, ws.terms);
  if (border == nullptr) return;
  double *oLo = ws.outLo.data(), *oHi = ws.outHi.data();
  for (int r = 0; r < 2 * F; ++r) {  // SP1: the border rows, above and below
    conv_keep2(border + static_cast<long>(r) * N, N, f.low, f.high, F, first, 2, oLo, oHi, S);
    const long at = r < F ? r : m + r;
    for (int j = 0; j < S; ++j) {
      lo[at + pitch * j] = oLo[j];
      hi[at + pitch * j] = oHi[j];
    }
  }
}

// Subbands of this many bytes or more together cannot stay in the cache:
// the column pass writes them with non-temporal stores.
constexpr long kStreamBytes = 16L << 20;

// Column pass over one strip's row results (rowsOut x S, column j at j * pitch).
void strip_cols(double *R, int m, int rowsOut, long pitch, Filters f, int F, int mode, int oR, int S, long firstR,
                double *c0, double *c1, bool streaming, Workspace &ws) {
  if (columns_in_room(F, mode))
    return kelda::lines::forward_signals_in_room(R, m, pitch, S, f, F, mode, firstR, c0, c1, oR, oR);
  const bool sp1 = mode == SP1;  // already extended
  kelda::lines::forward_signals(R, sp1 ? rowsOut : m, pitch, S, f, F, mode, sp1, firstR, c0, c1, oR, oR,
                                ws.ext.data(), streaming);
}

// The inverse works through the output in vertical strips of columns. The
// row pass of a strip reads a window of the columns of the column pass's
// two results (P from cA and cH, Q from cV and cD); each such column is
// computed whole, once, into a ring of slots as the strips move right, and
// read by every strip whose window holds it. A strip is as wide as lets
// the ring fit in kRingBytes, within these bounds. A ring larger than the
// second-level cache measured faster than one inside it (waverec2 2048 x
// 2048, 5 levels, with 2 MB against 512 KB: 8 taps 8.1 against 8.8 ms, 16
// taps 16.8 against 18.9 ms; 1 MB and 4 MB no better than 2 MB): fewer,
// wider strips each re-read fewer shared columns and set up fewer lines.
constexpr long kRingBytes = 2L << 20;
constexpr int kMinColumns = 2, kMaxColumns = 128;

// Slots of the ring that a strip of K columns needs (its window is at most
// (K + F) / 2 + 1 columns).
int ring_slots(int K, int F) { return (K + F) / 2 + 2; }

int inverse_strip(int m, int F) {
  const long fit = kRingBytes / (2L * static_cast<long>(sizeof(double)) * std::max(m, 1));
  return static_cast<int>(std::clamp<long>(2 * (fit - 2) - F, kMinColumns, kMaxColumns));
}

}  // namespace

bool reserve_forward(Workspace &ws, int m, int n, int c, int F, int mode) noexcept {
  const int M = neo_extended_length(m, F, mode), N = neo_extended_length(n, F, mode);
  const bool sp1 = mode == SP1;
  const int rowsOut = sp1 ? M : m, tailLen = N - n - F, S = strip_width(rowsOut, c);
  const std::size_t strip = strip_layout(m, rowsOut, F, mode).doubles(S);
  return ws.lo.ensure(strip) && ws.hi.ensure(strip) && ws.terms.reserve(F) && ws.table.reserve(N) &&
         (!sp1 || ws.lines.ensure(4 * std::size_t(N))) && ws.outLo.ensure(S) && ws.outHi.ensure(S) &&
         ws.ext.ensure(static_cast<std::size_t>(kelda::lines::signals_edge_length(F))) &&
         ws.edge.ensure(static_cast<std::size_t>(m) * (F + tailLen) + (sp1 ? 2 * std::size_t(F) * N : 0));
}

bool forward(const double *x, int m, int n, Filters row, Filters col, int F, int mode, double *cA, double *cH,
             double *cV, double *cD, int oR, int oC, long firstR, long firstC, Workspace &ws) noexcept {
  if (!reserve_forward(ws, m, n, oC, F, mode)) return false;
  const int N = neo_extended_length(n, F, mode);
  const bool sp1 = mode == SP1;
  const int rowsOut = sp1 ? neo_extended_length(m, F, mode) : m, tailLen = N - n - F;
  const int S = strip_width(rowsOut, oC);
  const kelda::lines::Spaced layout = strip_layout(m, rowsOut, F, mode);
  double *lo = layout.at(ws.lo.data()), *hi = layout.at(ws.hi.data());

  // The row extension of every row first, then strip by strip, left to
  // right, the strip's rows and then its columns.
  double *head = ws.edge.data(), *tail = head + static_cast<long>(m) * F;
  double *border = sp1 ? tail + static_cast<long>(m) * tailLen : nullptr;
  // Column e of the row-extended matrix: a column of head, of x or of tail.
  const double **column = ws.table.a;
  for (long e = 0; e < N; ++e)
    column[e] = e < F ? head + m * e : e < F + n ? x + m * (e - F) : tail + m * (e - F - n);
  kelda::extension::edges_of_lines(column + F, m, n, F, mode, head, tail);
  if (sp1) sp1_border(column, m, F, N, border, ws.lines.data());
  const bool streaming = 4L * oR * oC * static_cast<long>(sizeof(double)) >= kStreamBytes;
  for (int j0 = 0; j0 < oC; j0 += S) {
    const int w = std::min(S, oC - j0);
    strip_rows(column, N, m, row, F, firstC, j0, w, sp1 ? F : 0, border, lo, hi, layout.pitch, ws);
    const long at = static_cast<long>(oR) * j0;
    strip_cols(lo, m, rowsOut, layout.pitch, col, F, mode, oR, w, firstR, cA + at, cH + at, streaming, ws);
    strip_cols(hi, m, rowsOut, layout.pitch, col, F, mode, oR, w, firstR, cV + at, cD + at, streaming, ws);
  }
  return true;
}

bool forward_neo(const double *x, int m, int n, Filters row, Filters col, int F, int mode, double *cA, double *cH,
                 double *cV, double *cD, int oR, int oC, Workspace &ws) noexcept {
  // Each axis keeps the outputs that the 1-D forward level keeps.
  using kelda::dwt1d::neo_first;
  return forward(x, m, n, row, col, F, mode, cA, cH, cV, cD, oR, oC, neo_first(m, F, mode), neo_first(n, F, mode),
                 ws);
}

bool reserve_inverse(Workspace &ws, int c, int m, int, int F) noexcept {
  const std::size_t ring = static_cast<std::size_t>(ring_slots(inverse_strip(m, F), F)) * m;
  const std::size_t wrap = static_cast<std::size_t>(kelda::dwt1d::per_scratch_length(F));
  return ws.lo.ensure(ring) && ws.hi.ensure(ring) && ws.terms.reserve(F) && ws.table.reserve(c) &&
         ws.edge.ensure(wrap);
}

bool inverse(const double *cA, const double *cH, const double *cV, const double *cD, int r, int c, Filters row,
             Filters col, int F, double *out, int oR, int oC, bool per, Workspace &ws) noexcept {
  if (!reserve_inverse(ws, c, oR, oC, F)) return false;
  const int K = inverse_strip(oR, F), W = ring_slots(K, F);
  double *P = ws.lo.data(), *Q = ws.hi.data();
  // Columns u of the window are counted without wrapping (a periodic level
  // reads column u mod c); slot u mod W holds column u.
  auto column = [&](long u) { return per ? (u % c + c) % c : u; };
  auto slot = [&](long u) { return (u % W + W) % W * static_cast<long>(oR); };
  long have = std::numeric_limits<long>::min();  // columns below `have` are in the ring
  for (int k0 = 0; k0 < oC; k0 += K) {
    const int k1 = std::min(oC, k0 + K);
    kelda::lines::Reach w = kelda::lines::inverse_reach(c, F, oC, per, k0, k1);
    if (!per) w.lo = std::max(w.lo, 0L), w.hi = std::min(w.hi, static_cast<long>(c));
    // The columns new to the ring, in runs that fill consecutive slots from
    // consecutive columns.
    for (long u0 = std::max(w.lo, have), u1; u0 < w.hi; u0 = u1) {
      u1 = std::min(w.hi, u0 + std::min(W - (u0 % W + W) % W, c - column(u0)));
      const long in = static_cast<long>(r) * column(u0);
      kelda::lines::inverse_signals(cA + in, cH + in, r, r, u1 - u0, col, F, P + slot(u0), oR, oR, per,
                                    ws.edge.data());
      kelda::lines::inverse_signals(cV + in, cD + in, r, r, u1 - u0, col, F, Q + slot(u0), oR, oR, per,
                                    ws.edge.data());
    }
    have = std::max(have, w.hi);
    for (long u = w.lo; u < w.hi; ++u) ws.table.a[column(u)] = P + slot(u), ws.table.d[column(u)] = Q + slot(u);
    kelda::lines::inverse(ws.table, c, row, F, oC, per, k0, k1, oR, out + static_cast<long>(oR) * k0, oR, ws.terms,
                          false);
  }
  return true;
}

// ---------------------------------------------------------------- checks

bool present(std::initializer_list<const void *> arrays) noexcept {
  for (const void *p : arrays)
    if (p == nullptr) return status::refuse(KELDA_STATUS_NULL, "a null array where an array is due");
  return true;
}

bool mode_known(int mode) noexcept {
  if (mode >= ZPD && mode <= PER) return true;
  return status::refuse(KELDA_STATUS_ARGUMENT, "extension mode %d: not one of 0 (ZPD) .. 8 (PER)", mode);
}

bool filter_length(int F) noexcept {
  if (F >= 1) return true;
  return status::refuse(KELDA_STATUS_SIZE, "filter length %d: filters have at least 1 tap", F);
}

bool matrix(const char *what, int m, int n, int F, bool empty) noexcept {
  const int least = empty ? 0 : 1;
  if (m < least || n < least)
    return status::refuse(KELDA_STATUS_SIZE, "%s of %d x %d: each side must be at least %d", what, m, n, least);
  if (!sizes::fits_int(static_cast<long long>(m) * n))
    return status::refuse(KELDA_STATUS_OVERFLOW, "%s of %d x %d: more values than an int counts", what, m, n);
  if (!sizes::line_fits_int(std::max(m, n), F))
    return status::refuse(KELDA_STATUS_OVERFLOW, "%s of %d x %d: a side extended for %d-tap filters overflows int",
                          what, m, n, F);
  return true;
}

// One side of a forward level: s samples to k coefficients of each kind.
bool forward_side(const char *side, int s, int F, int mode, int k, int level) noexcept {
  if (!sizes::line_fits_int(s, F))
    return status::refuse(KELDA_STATUS_OVERFLOW, "level %d: %d %s extended for %d-tap filters overflow int", level, s,
                          side, F);
  if (!sizes::dwt_neo_serves(s, F, mode))
    return status::refuse(KELDA_STATUS_SIZE, "level %d: %d %s are too few for extension mode %d with %d-tap filters",
                          level, s, side, mode, F);
  if (k < 0 || !kelda::dwt1d::neo_fits(s, F, k, mode))
    return status::refuse(KELDA_STATUS_SIZE, "level %d: %d %s give at most %lld subband %s, not %d", level, s, side,
                          sizes::dwt_len(s, F, mode), side, k);
  return true;
}

// One side of an inverse level: k coefficients of each kind to s samples.
bool inverse_side(const char *side, int k, int F, int s, bool per, int level) noexcept {
  if (k >= 1 && s >= 0 && kelda::dwt1d::idwt_fits(k, s, F, per)) return true;
  return status::refuse(KELDA_STATUS_SIZE, "level %d: %d subband %s give at most %lld %s, not %d", level, k, side,
                        sizes::idwt_len_max(k, F, per), side, s);
}

bool forward_fits(int m, int n, int F, int mode, int r, int c, int level) noexcept {
  return forward_side("rows", m, F, mode, r, level) && forward_side("columns", n, F, mode, c, level);
}

bool inverse_fits(int r, int c, int F, int m, int n, bool per, int level) noexcept {
  return inverse_side("rows", r, F, m, per, level) && inverse_side("columns", c, F, n, per, level);
}

int subband(const char *type) noexcept {
  static constexpr const char *kNames[4] = {"a", "h", "v", "d"};
  for (int k = 0; k < 4; ++k)
    if (std::strcmp(type, kNames[k]) == 0) return k;
  return -1;
}

}  // namespace kelda::dwt2d

namespace {

using kelda::dwt2d::Filters;
using kelda::dwt2d::Workspace;
namespace check = kelda::dwt2d;
namespace status = kelda::status;
namespace sizes = kelda::sizes;

// The arguments of a forward level: an m x n matrix into r x c subbands.
bool forward_args(const double *x, int m, int n, Filters row, Filters col, int F, int mode,
                  std::initializer_list<const void *> subbands, int r, int c) {
  return check::present({x, row.low, row.high, col.low, col.high}) && check::present(subbands) &&
         check::mode_known(mode) && check::filter_length(F) && check::matrix("matrix", m, n, F) &&
         check::matrix("subbands", r, c, F, true);
}

void forward_neo(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD, int r, int c,
                 Filters row, Filters col, int F, int mode) {
  status::clear();
  if (!forward_args(x, m, n, row, col, F, mode, {cA, cH, cV, cD}, r, c) ||
      !check::forward_fits(m, n, F, mode, r, c, 1))
    return;
  Workspace ws;
  kelda::dwt2d::forward_neo(x, m, n, row, col, F, mode, cA, cH, cV, cD, r, c, ws);
}

// The arguments of an inverse level: r x c subbands into an m x n matrix.
void inverse(const double *cA, const double *cH, const double *cV, const double *cD, int r, int c, Filters row,
             Filters col, int F, double *out, int m, int n, bool per) {
  status::clear();
  if (!check::present({cA, cH, cV, cD, row.low, row.high, col.low, col.high, out}) || !check::filter_length(F) ||
      !check::matrix("subbands", r, c, F) || !check::matrix("output", m, n, F, true) ||
      !check::inverse_fits(r, c, F, m, n, per, 1))
    return;
  Workspace ws;
  kelda::dwt2d::inverse(cA, cH, cV, cD, r, c, row, col, F, out, m, n, per, ws);
}

}  // namespace

extern "C" {

void dwt2D_neo(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD, int outRows,
               int outCols, const double *lowD, const double *highD, int F, int mode) noexcept {
  forward_neo(x, m, n, cA, cH, cV, cD, outRows, outCols, {lowD, highD}, {lowD, highD}, F, mode);
}

void dwt2D_neo_a(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD, int outRows,
                 int outCols, const double *rowLow, const double *rowHigh, const double *colLow,
                 const double *colHigh, int F, int mode) noexcept {
  forward_neo(x, m, n, cA, cH, cV, cD, outRows, outCols, {rowLow, rowHigh}, {colLow, colHigh}, F, mode);
}

void dwt2D(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD, int outRows, int outCols,
           const double *lowD, const double *highD, int F, int mode) noexcept {
  status::clear();
  const Filters f{lowD, highD};
  if (!forward_args(x, m, n, f, f, F, mode, {cA, cH, cV, cD}, outRows, outCols) ||
      !check::forward_fits(m, n, F, mode, 0, 0, 1))
    return;
  // Each axis keeps the odd outputs of the full convolution (Mr of them) and
  // then the central outRows of those.
  const long Mr = (neo_extended_length(m, F, mode) + F - 1L) / 2;
  const long Nr = (neo_extended_length(n, F, mode) + F - 1L) / 2;
  if (outRows > Mr || outCols > Nr)
    return (void)status::refuse(KELDA_STATUS_SIZE, "%d x %d subbands: a %d x %d matrix gives at most %ld x %ld",
                                outRows, outCols, m, n, Mr, Nr);
  Workspace ws;
  kelda::dwt2d::forward(x, m, n, f, f, F, mode, cA, cH, cV, cD, outRows, outCols, 2 * ((Mr - outRows) / 2) + 1,
                        2 * ((Nr - outCols) / 2) + 1, ws);
}

void idwt2D_neo(const double *cA, const double *cH, const double *cV, const double *cD, int inRows, int inCols,
                const double *lowR, const double *highR, int F, double *out, int outRows, int outCols) noexcept {
  inverse(cA, cH, cV, cD, inRows, inCols, {lowR, highR}, {lowR, highR}, F, out, outRows, outCols, false);
}

void idwt2D_neo_a(const double *cA, const double *cH, const double *cV, const double *cD, int inRows, int inCols,
                  const double *rowLow, const double *rowHigh, const double *colLow, const double *colHigh, int F,
                  double *out, int outRows, int outCols) noexcept {
  inverse(cA, cH, cV, cD, inRows, inCols, {rowLow, rowHigh}, {colLow, colHigh}, F, out, outRows, outCols, false);
}

void idwt2D_neo_per(const double *cA, const double *cH, const double *cV, const double *cD, int inRows, int inCols,
                    const double *lowR, const double *highR, int F, double *out, int outRows,
                    int outCols) noexcept {
  inverse(cA, cH, cV, cD, inRows, inCols, {lowR, highR}, {lowR, highR}, F, out, outRows, outCols, true);
}

void idwt2D(const double *cA, const double *cH, const double *cV, const double *cD, int inRows, int inCols,
            const double *lowR, const double *highR, int F, double *out, int outRows, int outCols,
            int mode) noexcept {
  status::clear();
  if (!check::present({cA, cH, cV, cD, lowR, highR, out}) || !check::mode_known(mode) || !check::filter_length(F) ||
      !check::matrix("subbands", inRows, inCols, F) || !check::matrix("output", outRows, outCols, F, true))
    return;
  // Each subband grows by F - 1 on every side. An odd PER size would take an
  // odd number of samples per side: refused (idwt2D_neo_per inverts PER).
  const long long R = inRows + 2LL * F - 2, C = inCols + 2LL * F - 2;
  if (!kelda::extension::center_fits(inRows, static_cast<int>(R), mode) ||
      !kelda::extension::center_fits(inCols, static_cast<int>(C), mode))
    return (void)status::refuse(KELDA_STATUS_SIZE,
                                "%d x %d subbands cannot be extended by %d on every side in extension mode %d", inRows,
                                inCols, F - 1, mode);
  if (!check::matrix("extended subbands", static_cast<int>(R), static_cast<int>(C), F) ||
      !check::inverse_fits(static_cast<int>(R), static_cast<int>(C), F, outRows, outCols, false, 1))
    return;
  const std::size_t size = static_cast<std::size_t>(R) * C;
  kelda::scratch::Buffer ext;
  if (!ext.ensure(4 * size)) return;
  const double *in[4] = {cA, cH, cV, cD};
  for (int k = 0; k < 4; ++k) {
    wextend_2D(in[k], inRows, inCols, ext.data() + k * size, static_cast<int>(R), static_cast<int>(C), mode, "b", "b");
    if (kelda_status() != KELDA_STATUS_OK) return;
  }
  Workspace ws;
  if (kelda::dwt2d::inverse(ext.data(), ext.data() + size, ext.data() + 2 * size, ext.data() + 3 * size,
                            static_cast<int>(R), static_cast<int>(C), {lowR, highR}, {lowR, highR}, F, out, outRows,
                            outCols, false, ws))
    status::clear();
}

}  // extern "C"
