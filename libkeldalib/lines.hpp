// The 2-D and 3-D passes along a dimension whose samples are strided in
// memory (the rows of a column-major matrix, the second and third dimension
// of a volume). A pass sees the data as lines: line k holds sample k of
// every 1-D signal, one signal per lane, and the lanes are contiguous. Each
// output line is a weighted sum of input lines (kelda::kernel::lines_keep2
// and lines_up2), so no signal is ever gathered into a contiguous copy and
// each lane gets exactly the bits of the 1-D level along its signal.
// Internal to libkeldalib.
#pragma once

#include "kernels.hpp"
#include "scratch.hpp"

namespace kelda::lines {

// The filter pair (low-pass, high-pass) that a pass runs along its lines;
// its length travels beside it.
struct Filters {
  const double *low, *high;
};

// Lanes worked on together (see kernels.hpp).
constexpr long kLaneBlock = kelda::kernel::kLaneBlock;

// The terms of one output line: the lines it sums (two lists for the two
// branches of an inverse pass) and their weights.
class Terms {
 public:
  // Room for filters of F taps; false when out of memory.
  bool reserve(int F) noexcept;
  const double **a = nullptr, **d = nullptr;
  double *ca = nullptr, *cd = nullptr;
  // An inverse pass's weights by the parity of its output samples (see
  // lines.cpp), 2F of each branch.
  double *wa = nullptr, *wd = nullptr;

 private:
  kelda::scratch::Buffer store_;
};

// Forward pass: for lanes [0, lanes) and j < S, output lines
//     lo_j = sum_{t=F-1..0} low[t] * line[first + 2j - t],   hi_j likewise,
// where line[e] (e < N) is line e of the extended signal and lines outside
// [0, N) are left out (only those that the outputs read are looked up);
// lo_j starts at lo + j * outStride, hi_j at hi + j * outStride. With
// `toMemory` (outputs far larger than the cache, written once) the kernel
// asks ahead for the output lines it is about to write.
void forward(const double *const *line, long N, Filters f, int F, long first, long S, long lanes, double *lo,
             double *hi, long outStride, Terms &terms, bool toMemory = false) noexcept;

// The lines of the two inputs of an inverse pass, by index: approximation
// line q at a[q], detail line q at d[q]. A forward pass reads its lines
// from a alone.
class Table {
 public:
  // Room for c lines of each; false when out of memory.
  bool reserve(long c) noexcept;
  // Lines at a + q * stride and d + q * stride, q < c.
  void evenly(const double *a0, const double *d0, long stride, long c) noexcept;
  const double **a = nullptr, **d = nullptr;

 private:
  kelda::scratch::Buffer store_;
};

// Inverse pass: for lanes [0, lanes) and k0 <= k < k1, output line k (at
// out + (k - k0) * outStride) is sample k of the m-sample inverse level of every
// lane from c approximation and c detail lines, as kelda::dwt1d::idwt_line
// computes it, periodic or not. Only the lines that those samples read are
// looked up in the table (inverse_reach). `ahead`: see kernel::lines_up2.
void inverse(const Table &in, int c, Filters f, int F, int m, bool per, long k0, long k1, long lanes, double *out,
             long outStride, Terms &terms, bool ahead) noexcept;

// The coefficients that samples k0 .. k1-1 (k0 < k1) of that level read:
// q in [lo, hi), before a periodic level wraps q modulo c and before a
// plain level leaves out those outside [0, c).
struct Reach {
  long lo, hi;
};
Reach inverse_reach(int c, int F, int m, bool per, long k0, long k1) noexcept;

// ------------------------------------------------------------ along signals
// The passes along the contiguous dimension, where each 1-D signal is a run
// of samples: the kernel takes kSignals signals at a time, one per vector
// lane.
constexpr int kSignals = 8;

// Doubles of the `edges` scratch of forward_signals.
long signals_edge_length(int F) noexcept;

// Forward pass: for s < count, signal s is the L samples at x + s * stride,
// extended by F samples at each end in `mode` (the edges are written to
// `edges`), or with `extended` the L samples as they stand; its outputs
//     lo_s[i] = sum_{t=F-1..0} low[t] * e_s[first + 2i - t],  hi_s likewise,
// for i < n (e_s the extended signal, zero outside it) go to
// lo + s * outStride and hi + s * outStride. With `streaming` they are
// written with non-temporal stores (outputs too large for the cache). The
// caller has checked that the mode can extend the signals.
void forward_signals(const double *x, int L, long stride, long count, Filters f, int F, int mode, bool extended,
                     long first, double *lo, double *hi, long outStride, int n, double *edges,
                     bool streaming) noexcept;

// Doubles a signal of forward_signals_in_room needs free on either side.
long signals_room(int F) noexcept;

// Scratch laid out for forward_signals_in_room: signal s of L samples at
// at(p) + s * pitch, each starting on a 64-byte boundary (a pass across
// lines stores whole cache lines there) with signals_room(F) doubles free
// before and after it.
struct Spaced {
  long start, pitch;
  // Doubles of scratch that `count` signals take.
  std::size_t doubles(long count) const noexcept { return static_cast<std::size_t>(pitch * count + 7); }
  // Signal 0 in scratch that starts at p.
  double *at(double *p) const noexcept;
};
Spaced spaced(long L, int F) noexcept;

// forward_signals (not `extended`) for signals with signals_room(F)
// doubles of the caller's scratch free before and after each: the
// extension of each signal is written there, around it, and the kernel
// reads the extended signal in place, nothing staged. `ahead` is asked for
// into the cache meanwhile (kernel::Ahead).
void forward_signals_in_room(double *x, int L, long stride, long count, Filters f, int F, int mode, long first,
                             double *lo, double *hi, long outStride, int n, kernel::Ahead ahead = {}) noexcept;

// Inverse level of `count` signals spaced evenly: signal s gets at
// out + s * outStride the m samples that kelda::dwt1d::idwt_line makes from
// the n coefficients at a and d moved on by s * inStride (periodic or not),
// bit for bit; `scratch` holds dwt1d::per_scratch_length(F) doubles.
void inverse_signals(const double *a, const double *d, int n, long inStride, long count, Filters f, int F,
                     double *out, int m, long outStride, bool per, double *scratch) noexcept;

}  // namespace kelda::lines
