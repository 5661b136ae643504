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
// horizontal bands of output rows. Rows of a column-major matrix are
// strided; they are copied into contiguous lines a block at a time, and the
// results copied back the same way.
#include "dwt2d.hpp"

#include <algorithm>

#include "dwt1d.hpp"
#include "extension.hpp"
#include "kelda.h"
#include "kernels.hpp"

using kelda::dwt1d::neo_extended_length;

namespace kelda::lines {

// Lines lie side by side (lineStep 1) in every caller, so the block that
// follows starts `count` samples further on: it is prefetched while this one
// is copied, because a run of a few samples per line is too short for the
// hardware prefetcher to notice.
void gather(const double *src, long lineStep, long sampleStep, int count, int len, double *dst) noexcept {
  for (long j = 0; j < len; ++j) {
    const double *s = src + j * sampleStep;
    __builtin_prefetch(s + count * lineStep);
    for (long b = 0; b < count; ++b) dst[b * len + j] = s[b * lineStep];
  }
}

void scatter(const double *src, int count, int len, double *dst, long lineStep, long sampleStep) noexcept {
  for (long j = 0; j < len; ++j) {
    double *d = dst + j * sampleStep;
    __builtin_prefetch(d + count * lineStep, 1);
    for (long b = 0; b < count; ++b) d[b * lineStep] = src[b * len + j];
  }
}

}  // namespace kelda::lines

namespace kelda::dwt2d {
namespace {

using kelda::kernel::conv_keep2;
using kelda::lines::kBlock;

// Subband columns computed together. The forward level works through the
// subbands in vertical strips of this many columns: the row pass computes,
// for every row, only the outputs of one strip, and the column pass turns
// them into the strip's subband columns at once, so the row results of a
// strip stay in cache instead of filling a whole matrix.
constexpr int kStrip = 128;

// Where the samples of the extended matrix come from, before the column
// extension: column e is column e - L of x, or a column of `head` (the L
// samples that the row extension puts before each row, m x L) or `tail` (the
// samples after, m x tailLen), all column-major.
struct RowExtended {
  const double *x, *head, *tail;
  long m;
  int n, L;
  const double *column(long e) const {
    if (e < L) return head + m * e;
    if (e < L + n) return x + m * (e - L);
    return tail + m * (e - L - n);
  }
};

// head and tail of every row: its two ends are copied into a line (the row
// extension reads at most L + 1 samples at each end) and extended.
void row_edges(const double *x, int m, int n, int L, int mode, double *head, double *tail, Workspace &ws) {
  const int tailLen = neo_extended_length(n, L, mode) - n - L, reach = std::min(n, L + 1);
  double *lines = ws.lines.data(), *hb = ws.outLo.data(), *tb = ws.outHi.data();
  for (int i0 = 0; i0 < m; i0 += kBlock) {
    const int nb = std::min(kBlock, m - i0);
    for (int b = 0; b < nb; ++b) {
      double *line = lines + static_cast<long>(b) * n;
      for (int c = 0; c < reach; ++c) line[c] = x[i0 + b + static_cast<long>(m) * c];
      for (int c = n - reach; c < n; ++c) line[c] = x[i0 + b + static_cast<long>(m) * c];
      kelda::extension::edges(line, n, L, mode, hb + static_cast<long>(b) * L, tb + static_cast<long>(b) * tailLen);
    }
    kelda::lines::scatter(hb, nb, L, head + i0, 1, m);
    kelda::lines::scatter(tb, nb, tailLen, tail + i0, 1, m);
  }
}

// SP1 border rows of the extended matrix: the rows were extended first, and
// each border row extrapolates the two extended rows nearest its edge,
// sample by sample, as the column extension of the extended matrix does.
// Rows 0 .. L-1 of `border` (N samples each) lie above row 0, rows L .. 2L-1
// below row m-1.
void sp1_border(const RowExtended &src, int N, double *border, double *lines) {
  const int m = static_cast<int>(src.m), L = src.L;
  const int from[4] = {0, 1, m - 2, m - 1};
  for (int k = 0; k < 4; ++k)
    for (long e = 0; e < N; ++e) lines[k * static_cast<long>(N) + e] = src.column(e)[from[k]];
  const long w = N;
  const double *y0 = lines, *y1 = lines + w, *z1 = lines + 2 * w, *z0 = lines + 3 * w;
  for (int k = 1; k <= L; ++k) {  // k rows above row 0
    double *row = border + static_cast<long>(L - k) * N;
    for (int c = 0; c < N; ++c) row[c] = y0[c] - static_cast<double>(k) * (y1[c] - y0[c]);
  }
  for (int i = 0; i < L; ++i) {  // i + 1 rows below row m-1
    double *row = border + static_cast<long>(L + i) * N;
    for (int c = 0; c < N; ++c) row[c] = z0[c] - static_cast<double>(i + 1) * (z1[c] - z0[c]);
  }
}

// Row pass of one strip: subband columns j0 .. j0+S-1 of every row, into
// lo/hi (rowsOut x S, column-major, row top + i for row i of x). The strip
// reads the extended columns a .. a+W-1.
void strip_rows(const RowExtended &src, Filters f, int N, long firstC, int j0, int S, int rowsOut, int top,
                const double *border, Workspace &ws) {
  const int m = static_cast<int>(src.m), L = src.L;
  // Samples outside 0 .. N-1 are zeros, which the kernel supplies itself.
  const long a = std::clamp<long>(firstC + 2 * static_cast<long>(j0) - (L - 1), 0, N - 1);
  const long end = std::clamp<long>(firstC + 2 * static_cast<long>(j0 + S - 1) + 1, a + 1, N);
  const int W = static_cast<int>(end - a);
  const long first = firstC + 2 * static_cast<long>(j0) - a;
  double *lines = ws.lines.data(), *oLo = ws.outLo.data(), *oHi = ws.outHi.data();
  for (int i0 = 0; i0 < m; i0 += kBlock) {
    const int nb = std::min(kBlock, m - i0);
    for (int w = 0; w < W; ++w) {
      const double *col = src.column(a + w) + i0;
      __builtin_prefetch(col + kBlock);
      for (int b = 0; b < nb; ++b) lines[static_cast<long>(b) * W + w] = col[b];
    }
    for (int b = 0; b < nb; ++b)
      conv_keep2(lines + static_cast<long>(b) * W, W, f.low, f.high, L, first, 2, oLo + static_cast<long>(b) * S,
                 oHi + static_cast<long>(b) * S, S);
    kelda::lines::scatter(oLo, nb, S, ws.lo.data() + top + i0, 1, rowsOut);
    kelda::lines::scatter(oHi, nb, S, ws.hi.data() + top + i0, 1, rowsOut);
  }
  if (border == nullptr) return;
  for (int r = 0; r < 2 * L; ++r) {  // SP1: the border rows, above and below
    conv_keep2(border + static_cast<long>(r) * N + a, W, f.low, f.high, L, first, 2, oLo, oHi, S);
    const int at = r < L ? r : m + r;
    kelda::lines::scatter(oLo, 1, S, ws.lo.data() + at, 1, rowsOut);
    kelda::lines::scatter(oHi, 1, S, ws.hi.data() + at, 1, rowsOut);
  }
}

// Column pass over one strip's row results (rowsOut x S).
void strip_cols(const double *R, int m, int rowsOut, Filters f, int L, int mode, int oR, int S, long firstR,
                double *c0, double *c1, Workspace &ws) {
  const int M = neo_extended_length(m, L, mode);
  for (int j = 0; j < S; ++j) {
    const double *col = R + static_cast<long>(rowsOut) * j;
    double *a = c0 + static_cast<long>(oR) * j, *d = c1 + static_cast<long>(oR) * j;
    if (rowsOut == M)  // SP1: already extended
      conv_keep2(col, M, f.low, f.high, L, firstR, 2, a, d, oR);
    else
      conv_keep2(kelda::extension::edged(col, m, L, mode, ws.ext.data()), f.low, f.high, L, firstR, 2, a, d, oR);
  }
}

// Output rows of the inverse computed together: the column pass produces a
// band of this many rows of its two results, and the row pass turns the band
// into rows of the output while it is in cache.
constexpr int kRows = 256;

// Samples i0 .. i0+nb-1 of one column's inverse level (coefficients a,
// low-pass, and d, high-pass), computed alone; `seg` holds
// per_scratch_length(L) doubles.
void column_rows(const double *a, const double *d, int r, Filters f, int L, int oR, bool per, int i0, int nb,
                 double *out, double *seg) {
  kelda::dwt1d::idwt_line_window(a, d, r, f.low, f.high, L, oR, i0, i0 + nb, per, out, seg);
}

}  // namespace

bool forward(const double *x, int m, int n, Filters row, Filters col, int L, int mode, double *cA, double *cH,
             double *cV, double *cD, int oR, int oC, long firstR, long firstC, Workspace &ws) {
  if (m < 1 || n < 1 || L < 1 || oR < 0 || oC < 0) return false;
  const int M = neo_extended_length(m, L, mode), N = neo_extended_length(n, L, mode);
  if (!kelda::extension::center_fits(n, N, mode) || !kelda::extension::center_fits(m, M, mode)) return false;
  const bool sp1 = mode == SP1;
  const int rowsOut = sp1 ? M : m, tailLen = N - n - L;
  const std::size_t strip = static_cast<std::size_t>(rowsOut) * kStrip, block = static_cast<std::size_t>(kBlock);
  const std::size_t lineLen = std::max<std::size_t>(n, 2 * kStrip + L);
  if (!ws.lo.ensure(strip) || !ws.hi.ensure(strip) || !ws.lines.ensure(std::max(block * lineLen, 4 * std::size_t(N))) ||
      !ws.outLo.ensure(block * std::max(kStrip, L)) || !ws.outHi.ensure(block * std::max(kStrip, tailLen)) ||
      !ws.ext.ensure(2 * static_cast<std::size_t>(L) + 1) ||
      !ws.edge.ensure(static_cast<std::size_t>(m) * (L + tailLen) + (sp1 ? 2 * std::size_t(L) * N : 0)))
    return false;

  // The row extension of every row first, then strip by strip, left to
  // right, the strip's rows and then its columns.
  double *head = ws.edge.data(), *tail = head + static_cast<long>(m) * L;
  double *border = sp1 ? tail + static_cast<long>(m) * tailLen : nullptr;
  row_edges(x, m, n, L, mode, head, tail, ws);
  const RowExtended src{x, head, tail, m, n, L};
  if (sp1) sp1_border(src, N, border, ws.lines.data());
  for (int j0 = 0; j0 < oC; j0 += kStrip) {
    const int S = std::min(kStrip, oC - j0);
    strip_rows(src, row, N, firstC, j0, S, rowsOut, sp1 ? L : 0, border, ws);
    const long at = static_cast<long>(oR) * j0;
    strip_cols(ws.lo.data(), m, rowsOut, col, L, mode, oR, S, firstR, cA + at, cH + at, ws);
    strip_cols(ws.hi.data(), m, rowsOut, col, L, mode, oR, S, firstR, cV + at, cD + at, ws);
  }
  return true;
}

bool forward_neo(const double *x, int m, int n, Filters row, Filters col, int L, int mode, double *cA, double *cH,
                 double *cV, double *cD, int oR, int oC, Workspace &ws) {
  // Each axis keeps the outputs that the 1-D forward level keeps.
  using kelda::dwt1d::neo_first, kelda::dwt1d::neo_fits;
  if (!neo_fits(m, L, oR, mode) || !neo_fits(n, L, oC, mode)) return false;
  return forward(x, m, n, row, col, L, mode, cA, cH, cV, cD, oR, oC, neo_first(m, L, mode), neo_first(n, L, mode),
                 ws);
}

bool inverse(const double *cA, const double *cH, const double *cV, const double *cD, int r, int c, Filters row,
             Filters col, int L, double *out, int oR, int oC, bool per, Workspace &ws) {
  if (!kelda::dwt1d::idwt_fits(r, oR, L, per) || !kelda::dwt1d::idwt_fits(c, oC, L, per)) return false;
  const std::size_t band = static_cast<std::size_t>(kRows) * c, block = static_cast<std::size_t>(kBlock);
  if (!ws.lo.ensure(band) || !ws.hi.ensure(band) || !ws.lines.ensure(2 * block * c) || !ws.outLo.ensure(block * oC) ||
      !ws.ext.ensure(static_cast<std::size_t>(kelda::dwt1d::per_scratch_length(L))) ||
      !ws.edge.ensure(static_cast<std::size_t>(kelda::dwt1d::per_scratch_length(L))))
    return false;
  double *P = ws.lo.data(), *Q = ws.hi.data(), *s = ws.ext.data();
  double *pl = ws.lines.data(), *ql = pl + static_cast<long>(kBlock) * c, *ob = ws.outLo.data();

  for (int i0 = 0; i0 < oR; i0 += kRows) {
    const int nb = std::min(kRows, oR - i0);
    // Columns: rows i0 .. i0+nb-1 of P (from cA and cH) and Q (from cV and
    // cD), kRows x c each.
    for (int k = 0; k < c; ++k) {
      const long in = static_cast<long>(r) * k, o = static_cast<long>(kRows) * k;
      column_rows(cA + in, cH + in, r, col, L, oR, per, i0, nb, P + o, ws.edge.data());
      column_rows(cV + in, cD + in, r, col, L, oR, per, i0, nb, Q + o, ws.edge.data());
    }
    // Rows of P (low-pass) and Q (high-pass) into the rows of out.
    for (int b0 = 0; b0 < nb; b0 += kBlock) {
      const int nbb = std::min(kBlock, nb - b0);
      kelda::lines::gather(P + b0, 1, kRows, nbb, c, pl);
      kelda::lines::gather(Q + b0, 1, kRows, nbb, c, ql);
      for (int b = 0; b < nbb; ++b) {
        const long at = static_cast<long>(b) * c;
        kelda::dwt1d::idwt_line(pl + at, ql + at, c, row.low, row.high, L, ob + static_cast<long>(b) * oC, oC, per, s);
      }
      kelda::lines::scatter(ob, nbb, oC, out + i0 + b0, 1, oR);
    }
  }
  return true;
}

}  // namespace kelda::dwt2d

using kelda::dwt2d::Filters;
using kelda::dwt2d::Workspace;

extern "C" {

void dwt2D_neo(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD, int outRows,
               int outCols, const double *lowD, const double *highD, int L, int mode) noexcept {
  Workspace ws;
  kelda::dwt2d::forward_neo(x, m, n, {lowD, highD}, {lowD, highD}, L, mode, cA, cH, cV, cD, outRows, outCols, ws);
}

void dwt2D_neo_a(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD, int outRows,
                 int outCols, const double *rowLow, const double *rowHigh, const double *colLow,
                 const double *colHigh, int L, int mode) noexcept {
  Workspace ws;
  kelda::dwt2d::forward_neo(x, m, n, {rowLow, rowHigh}, {colLow, colHigh}, L, mode, cA, cH, cV, cD, outRows,
                            outCols, ws);
}

void dwt2D(const double *x, int m, int n, double *cA, double *cH, double *cV, double *cD, int outRows, int outCols,
           const double *lowD, const double *highD, int L, int mode) noexcept {
  if (m < 1 || n < 1 || L < 1) return;
  // Each axis keeps the odd outputs of the full convolution (Mr of them) and
  // then the central outRows of those.
  const long Mr = (neo_extended_length(m, L, mode) + L - 1L) / 2;
  const long Nr = (neo_extended_length(n, L, mode) + L - 1L) / 2;
  if (outRows > Mr || outCols > Nr) return;
  Workspace ws;
  kelda::dwt2d::forward(x, m, n, {lowD, highD}, {lowD, highD}, L, mode, cA, cH, cV, cD, outRows, outCols,
                        2 * ((Mr - outRows) / 2) + 1, 2 * ((Nr - outCols) / 2) + 1, ws);
}

void idwt2D_neo(const double *cA, const double *cH, const double *cV, const double *cD, int inRows, int inCols,
                const double *lowR, const double *highR, int L, double *out, int outRows, int outCols) noexcept {
  Workspace ws;
  kelda::dwt2d::inverse(cA, cH, cV, cD, inRows, inCols, {lowR, highR}, {lowR, highR}, L, out, outRows, outCols,
                        false, ws);
}

void idwt2D_neo_a(const double *cA, const double *cH, const double *cV, const double *cD, int inRows, int inCols,
                  const double *rowLow, const double *rowHigh, const double *colLow, const double *colHigh, int L,
                  double *out, int outRows, int outCols) noexcept {
  Workspace ws;
  kelda::dwt2d::inverse(cA, cH, cV, cD, inRows, inCols, {rowLow, rowHigh}, {colLow, colHigh}, L, out, outRows,
                        outCols, false, ws);
}

void idwt2D_neo_per(const double *cA, const double *cH, const double *cV, const double *cD, int inRows, int inCols,
                    const double *lowR, const double *highR, int L, double *out, int outRows,
                    int outCols) noexcept {
  Workspace ws;
  kelda::dwt2d::inverse(cA, cH, cV, cD, inRows, inCols, {lowR, highR}, {lowR, highR}, L, out, outRows, outCols,
                        true, ws);
}

void idwt2D(const double *cA, const double *cH, const double *cV, const double *cD, int inRows, int inCols,
            const double *lowR, const double *highR, int L, double *out, int outRows, int outCols,
            int mode) noexcept {
  if (inRows < 1 || inCols < 1 || L < 1) return;
  // Each subband grows by L - 1 on every side. An odd PER size would take an
  // odd number of samples per side: refused (idwt2D_neo_per inverts PER).
  const int R = inRows + 2 * L - 2, C = inCols + 2 * L - 2;
  if (!kelda::extension::center_fits(inRows, R, mode) || !kelda::extension::center_fits(inCols, C, mode)) return;
  if (outRows < 0 || outCols < 0 || outRows > 2 * static_cast<long>(R) + L || outCols > 2 * static_cast<long>(C) + L)
    return;
  const std::size_t size = static_cast<std::size_t>(R) * C;
  kelda::lines::Buffer ext;
  if (!ext.ensure(4 * size)) return;
  const double *in[4] = {cA, cH, cV, cD};
  for (int k = 0; k < 4; ++k) wextend_2D(in[k], inRows, inCols, ext.data() + k * size, R, C, mode, "b", "b");
  Workspace ws;
  kelda::dwt2d::inverse(ext.data(), ext.data() + size, ext.data() + 2 * size, ext.data() + 3 * size, R, C,
                        {lowR, highR}, {lowR, highR}, L, out, outRows, outCols, false, ws);
}

}  // extern "C"
