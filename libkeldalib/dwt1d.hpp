// One level of the 1-D transform on a single line, for the multi-level,
// 2-D and 3-D transforms: the caller owns every scratch buffer, so loops over
// many lines or levels allocate nothing.
#pragma once

namespace kelda::dwt1d {

// Length of the extended signal that one forward level works on.
int neo_extended_length(int L, int F, int mode) noexcept;

// The size rules of one level, shared by the line transforms here and by
// the 2-D and 3-D passes that check a whole call before writing anything:
// a forward level from L samples to n coefficients of each kind is possible
// (the mode can extend the signal by F, and n does not pass the kept block);
// its kept outputs start at neo_first in the full convolution of the
// extended signal; an inverse level from n coefficients to m samples is
// possible.
bool neo_fits(int L, int F, int n, int mode) noexcept;
long neo_first(int L, int F, int mode) noexcept;
bool idwt_fits(int n, int m, int F, bool per) noexcept;

// Scratch that dwt_neo_line needs: only the extended edges are stored, never
// a copy of the signal (2F + 1 doubles, whatever the signal length).
int neo_edge_length(int F) noexcept;

// Forward level: cA and cD receive n coefficients each; `ext` holds at least
// neo_edge_length(F) doubles (neo_extended_length(L, F, mode) is also enough). Returns false, writing nothing to
// cA or cD, when the signal is too short for the mode or n too large.
bool dwt_neo_line(const double *x, int L, const double *lowD, const double *highD, int F, double *cA, double *cD,
                  int n, int mode, double *ext) noexcept;

// Inverse level (non-periodic): m samples from n coefficients of each kind.
bool idwt_neo_line(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                   double *out, int m) noexcept;

// Exact inverse of a PER forward level; `scratch` holds per_scratch_length(F)
// doubles, whatever the line's length.
int per_scratch_length(int F) noexcept;
bool idwt_per_line(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                   double *out, int m, double *scratch) noexcept;

// One inverse level, periodic (`per`) or not: idwt_per_line or idwt_neo_line.
bool idwt_line(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
               double *out, int m, bool per, double *scratch) noexcept;

// Sample i of an m-sample inverse level from n coefficients of each kind is
// sample idwt_first + i of the convolution of the upsampled coefficients
// (value q at position 2q + 1) with the filter; the periodic level reads the
// coefficients with their index taken modulo n.
long idwt_first(int n, int m, int F, bool per) noexcept;

// The samples [head, tail) of an m-sample periodic inverse level from n
// coefficients of each kind read no coefficient past either end (the others
// wrap).
struct Inside {
  long head, tail;
};
Inside per_inside(int n, int m, int F) noexcept;

// Samples i0 .. i1-1 of that m-sample inverse level, into out[0 .. i1-i0):
// lets a 2-D pass compute a band of a column's samples. Each sample has the
// same bits as in the whole line.
bool idwt_line_window(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                      int m, long i0, long i1, bool per, double *out, double *scratch) noexcept;

}  // namespace kelda::dwt1d
