// One level of the separable 2-D transform on the 1-D kernels, with a
// caller-owned workspace so that multi-level loops allocate once, plus the
// strided-line gather and scatter that the 2-D and 3-D passes share.
// Internal to libkeldalib.
#pragma once

#include <cstddef>

#include "kernels.hpp"
#include "scratch.hpp"

namespace kelda::lines {

// Lines per block when strided lines are copied into contiguous ones: the
// gather reads `kBlock` neighbouring samples of every line at once.
constexpr int kBlock = 16;

// dst[b*len + j] = src[b*lineStep + j*sampleStep] for b < count, j < len.
void gather(const double *src, long lineStep, long sampleStep, int count, int len, double *dst) noexcept;

// dst[b*lineStep + j*sampleStep] = src[b*len + j] for b < count, j < len.
void scatter(const double *src, int count, int len, double *dst, long lineStep, long sampleStep) noexcept;

using kelda::scratch::Buffer;

}  // namespace kelda::lines

namespace kelda::dwt2d {

struct Filters {
  const double *low;
  const double *high;
};

// Scratch of the single-level passes, grown on demand and reused.
struct Workspace {
  kelda::lines::Buffer lo, hi;        // a strip of row results (forward), a band of column results (inverse)
  kelda::lines::Buffer lines;         // a block of gathered lines
  kelda::lines::Buffer outLo, outHi;  // a block of transformed lines
  kelda::lines::Buffer ext;           // one line's extension edges, or the periodic inverse's scratch
  kelda::lines::Buffer edge;          // the row extension of x and SP1's border rows (forward), wrapped
                                      // coefficients of a band (inverse)
};

// Forward level. Subband element (i, j) is element (firstR + 2i, firstC + 2j)
// of the full 2-D convolution (rows first, then columns) of x extended by L
// samples on every side in `mode` (plus the repeated last row or column of an
// odd PER size). Returns false, writing nothing, when x is too small for the
// mode or out of memory. The subbands must not overlap x.
bool forward(const double *x, int m, int n, Filters row, Filters col, int L, int mode, double *cA, double *cH,
             double *cV, double *cD, int oR, int oC, long firstR, long firstC, Workspace &ws);

// The forward level that dwt2D_neo computes; false, writing nothing, for
// subband sizes beyond the cropped block or a matrix too small for the mode.
bool forward_neo(const double *x, int m, int n, Filters row, Filters col, int L, int mode, double *cA, double *cH,
                 double *cV, double *cD, int oR, int oC, Workspace &ws);

// Inverse level: columns first (cA with cH, cV with cD), then rows. With
// `per` each line is inverted periodically (exact inverse of a PER forward
// level, oR <= 2r, oC <= 2c); otherwise with idwt_neo (oR <= 2r + L,
// oC <= 2c + L). `out` must not overlap the inputs. Returns false, writing
// nothing, for sizes out of range or when out of memory.
bool inverse(const double *cA, const double *cH, const double *cV, const double *cD, int r, int c, Filters row,
             Filters col, int L, double *out, int oR, int oC, bool per, Workspace &ws);

}  // namespace kelda::dwt2d
