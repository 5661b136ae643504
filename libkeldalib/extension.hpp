// Internal checks of the extenders, for transforms that must know before
// extending whether a signal can take the extension.
#pragma once

#include "kernels.hpp"

namespace kelda::extension {

// True when wextend_1D_center can extend L samples to Lo in this mode.
bool center_fits(int L, int Lo, int mode) noexcept;

// The samples wextend_1D_center places around x when it extends by `by` at
// each end, without copying x itself: `head` receives the `by` samples before
// it, `tail` the `by` after it (by + 1 in PER with odd L: the repeated last
// sample first). The caller has checked center_fits.
void edges(const double *x, int L, int by, int mode, double *head, double *tail) noexcept;

// The same for `count` signals at once, given as lines: sample k of every
// signal in x[k] (only those the extension reads are looked up), head and
// tail as lines of `count` (sample i at head + i * count); each signal gets
// the bits that edges() gives it.
void edges_of_lines(const double *const *x, long count, int L, int by, int mode, double *head,
                    double *tail) noexcept;

// edges() for a signal known only by its ends, as a streaming transform
// knows it: x[0 .. K) in `front` and x[L - K .. L) in `back`, with
// K = ends_needed(L, by); no other sample is read. In the modes that do not
// wrap (all but PPD and PER) the head reads only `front`, so head_of_front
// can build it before the rest of the signal exists.
long ends_needed(long L, int by) noexcept;
void edges_of_ends(const double *front, const double *back, int L, int by, int mode, double *head,
                   double *tail) noexcept;
void head_of_front(const double *front, int L, int by, int mode, double *head) noexcept;

// x extended by `by` samples at each end, as the pieces head, x, tail: only
// the edges are written, into `edge` (2 * by + 1 doubles). The caller has
// checked center_fits.
kernel::Pieces edged(const double *x, int L, int by, int mode, double *edge) noexcept;

}  // namespace kelda::extension
