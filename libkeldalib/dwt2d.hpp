// One level of the separable 2-D transform on the 1-D kernels, with a
// caller-owned workspace so that multi-level loops allocate once, and the
// checks that every 2-D and 3-D entry point makes of its arguments before it
// touches memory. Internal to libkeldalib.
//
// In the 2-D and 3-D code F is the number of taps of each filter; the sizes
// of a matrix are m x n (rows, columns) and those of its subbands r x c.
#pragma once

#include <cstddef>
#include <initializer_list>

#include "lines.hpp"
#include "scratch.hpp"

namespace kelda::dwt2d {

using kelda::lines::Filters;

// Scratch of the single-level passes, grown on demand and reused.
struct Workspace {
  kelda::scratch::Buffer lo, hi;        // a strip of row results (forward), a ring of column results (inverse)
  kelda::lines::Terms terms;            // the terms of one output line of a row pass
  kelda::lines::Table table;            // the columns a row pass reads
  kelda::scratch::Buffer lines;         // SP1: the rows next to the border
  kelda::scratch::Buffer outLo, outHi;  // SP1: a border row's outputs in one strip
  kelda::scratch::Buffer ext;           // the extension edges of the columns of one kernel call
  kelda::scratch::Buffer edge;          // the row extension of x and SP1's border rows (forward), wrapped
                                        // coefficients of a column (inverse)
};

// Forward level. Subband element (i, j) is element (firstR + 2i, firstC + 2j)
// of the full 2-D convolution (rows first, then columns) of x extended by F
// samples on every side in `mode` (plus the repeated last row or column of an
// odd PER size). The caller has checked the sizes (forward_fits); false only
// when out of memory, with nothing written. The subbands must not overlap x.
bool forward(const double *x, int m, int n, Filters row, Filters col, int F, int mode, double *cA, double *cH,
             double *cV, double *cD, int r, int c, long firstR, long firstC, Workspace &ws) noexcept;

// Grows the workspace to what forward (of an m x n matrix into subbands of
// c columns) or inverse (of subbands of c columns into an m x n matrix) needs, so that a multi-level call
// can take all its scratch before it writes anything; false when out of
// memory. forward and inverse call them themselves.
bool reserve_forward(Workspace &ws, int m, int n, int c, int F, int mode) noexcept;
bool reserve_inverse(Workspace &ws, int c, int m, int n, int F) noexcept;

// The forward level that dwt2D_neo computes, after forward_fits.
bool forward_neo(const double *x, int m, int n, Filters row, Filters col, int F, int mode, double *cA, double *cH,
                 double *cV, double *cD, int r, int c, Workspace &ws) noexcept;

// Inverse level: columns first (cA with cH, cV with cD), then rows. With
// `per` each line is inverted periodically (exact inverse of a PER forward
// level); otherwise as idwt_neo. The caller has checked the sizes
// (inverse_fits); false only when out of memory, with nothing written.
// `out` must not overlap the inputs.
bool inverse(const double *cA, const double *cH, const double *cV, const double *cD, int r, int c, Filters row,
             Filters col, int F, double *out, int m, int n, bool per, Workspace &ws) noexcept;

// ---------------------------------------------------------------- checks
// Each returns true when the arguments hold, else sets the call status
// (saying which argument and why) and returns false.

// No array is null.
bool present(std::initializer_list<const void *> arrays) noexcept;
// A known extension mode.
bool mode_known(int mode) noexcept;
// Filters of at least one tap.
bool filter_length(int F) noexcept;
// An m x n matrix: both sides at least 1 (`empty` allows 0 x anything), m n
// within int, and each side's line extended for F taps with an int length.
bool matrix(const char *what, int m, int n, int F, bool empty = false) noexcept;
// One side of a forward level: s samples (`side` names them in a refusal)
// extended in `mode` for F taps make k coefficients of each kind; one side
// of an inverse level: k of each kind make s samples.
bool forward_side(const char *side, int s, int F, int mode, int k, int level) noexcept;
bool inverse_side(const char *side, int k, int F, int s, bool per, int level) noexcept;
// A forward level of an m x n matrix in `mode` can make r x c subbands
// (the extension fits each side, and r, c do not pass the kept block).
bool forward_fits(int m, int n, int F, int mode, int r, int c, int level = 0) noexcept;
// An inverse level of r x c subbands can make an m x n matrix.
bool inverse_fits(int r, int c, int F, int m, int n, bool per, int level = 0) noexcept;

// The subband a letter names: 0 "a", 1 "h", 2 "v", 3 "d", -1 any other
// string. The caller has refused a null one.
int subband(const char *type) noexcept;

}  // namespace kelda::dwt2d
