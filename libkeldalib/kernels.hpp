// The hot loops of every transform. Internal to libkeldalib (hidden symbols).
//
// Every kernel accumulates each output from the last filter tap to the first,
// starting from +0, exactly like the full convolution `conv`:
//     acc = 0; for j = F-1 .. 0: acc = x[..] * f[j] + acc
// A term whose sample lies outside the input is a product with an implicit
// zero; the kernels skip it, which leaves every result bit-identical (up to
// the sign of an exact zero) to the zero-padded literal composition.
#pragma once

#include <cstddef>

namespace kelda::kernel {

// Outputs larger than this many values cannot stay in the cache: where it
// measured faster, the kernels send such outputs to memory with non-temporal
// stores, as plain stores would first read every line they write.
constexpr long kStreamFrom = (16L << 20) / sizeof(double);

// Which outputs of a forward call may go to memory with non-temporal
// stores, past the cache: none, the details (the second filter's), or every
// output the call writes whole. The step-2 calls of short filters and
// haar_levels3 send them so; other calls store as they go. The values are
// the same either way.
enum class Streams { none, details, outputs };

// Whether `streams` sends a detail (or an approximation) past the cache.
constexpr bool sends(Streams streams, bool detail) {
  return streams == Streams::outputs || (streams == Streams::details && detail);
}

// For a forward level over `samples` input values: a level too large for
// the cache sends past it the outputs nothing reads during the call, the
// details alone when its approximations feed the next level.
constexpr Streams streams_for(long samples, bool approximations_read_again) {
  if (samples < kStreamFrom) return Streams::none;
  return approximations_read_again ? Streams::details : Streams::outputs;
}

// Memory the caller reads next, asked for into the cache a part at a time
// while a kernel that works in the cache runs. Asked for all at once, the
// requests hold the processor until memory has answered most of them, and
// nothing else runs meanwhile (dwt3 256^3 spent a seventh of its time so).
struct Ahead {
  const double *p = nullptr;
  long n = 0;
  // Part k of `parts` (whole 64-byte lines; nothing past the end).
  void ask(long k, long parts) const noexcept {
    const long share = ((n + parts - 1) / parts + 7) / 8 * 8, from = k * share;
    for (long t = from; t < n && t < from + share; t += 8) __builtin_prefetch(p + t, 0, 1);
  }
};

// A signal given as up to three consecutive pieces (a left extension, the
// samples, a right extension), read as their concatenation and as zero
// outside it. Lets a transform extend only the edges of a long signal.
struct Pieces {
  const double *data[3] = {nullptr, nullptr, nullptr};
  long len[3] = {0, 0, 0};
};

// Strided convolution, the forward kernel, with the two filters of equal
// length of a forward transform (one pass over x feeds both). For i < n:
//     y_k[i] = sum_{j=F-1..0} f_k[j] * x[first + step*i - dilation*j]
// with x taken as zero outside [0, len). step is 1 (no downsampling) or 2
// (dyadic downsampling: only the kept outputs are computed). A dilation d > 1
// applies the filter with d - 1 zeros after each tap (the stationary
// transform's filters of the later levels) without storing or multiplying
// those zeros; such calls run fastest when every sample they read lies in
// the middle piece, which is then read in place.
void conv_keep2(const double *x, int len, const double *f0, const double *f1, int F, long first, int step,
                double *y0, double *y1, int n, long dilation = 1) noexcept;
void conv_keep2(const Pieces &x, const double *f0, const double *f1, int F, long first, int step, double *y0,
                double *y1, int n, long dilation = 1, Streams streams = Streams::none) noexcept;

// The same with one filter: y[i] = sum_{j=F-1..0} f[j] * x[first + step*i - dilation*j].
void conv_keep(const Pieces &x, const double *f, int F, long first, int step, double *y, int n,
               long dilation = 1) noexcept;

// Dilated synthesis of two branches, the stationary transform's inverse
// kernel. With the taps split into P classes by their index (P = 1: one
// class; P = 2: even and odd taps), for i < n
//     S_b^c[i] = sum_{j=F-1..0, j = c mod P} f_b[j] * x_b[first + i - dilation*j]
//     y[i] = scale * (S_A^0[i] + S_D^0[i])                                (P = 1)
//     y[i] = scale * ((S_A^0[i] + S_D^0[i]) + (S_A^1[i] + S_D^1[i]))      (P = 2)
// Every sample read must lie inside x_A and x_D: it is read in place.
void conv_dilated_synthesis(const double *xA, const double *fA, const double *xD, const double *fD, int F,
                            long first, long dilation, int P, double scale, double *y, long n) noexcept;

// Polyphase upsampled convolution, the inverse kernel. With u the dyadic
// upsampling of c (u[2q + phase] = c[q] for 0 <= q < n, zero elsewhere) and
// s the full convolution of u with f, for i < m:
//     y[i] = s[first + i]
// The inserted zeros are never multiplied.
void conv_up(const double *c, int n, const double *f, int F, int phase, long first, double *y, int m) noexcept;

// Two branches summed in the order of the literal inverse transform, detail
// branch plus approximation branch: y[i] = sD[first + i] + sA[first + i].
void conv_up2(const double *cA, const double *fA, const double *cD, const double *fD, int n, int F, int phase,
              long first, double *y, int m) noexcept;

// conv_up2 over `count` signals spaced evenly: for s < count, the bits of
//     conv_up2(cA + s*inStride, fA, cD + s*inStride, fD, n, F, phase, first, y + s*outStride, m),
// with the taps set up once for them all (the short lines of a 3-D level).
void conv_up2_signals(const double *cA, const double *fA, const double *cD, const double *fD, int n, long inStride,
                      long count, int F, int phase, long first, double *y, int m, long outStride) noexcept;

// The forward kernel with step 2 over `count` signals, each given as its
// pieces: for s < count, y0[s] and y1[s] receive the bits of
//     conv_keep2(x[s], f0, f1, F, first, 2, y0[s], y1[s], n).
// On AVX-512, from 16 taps, runs one signal per vector lane (the signals'
// samples transposed in registers), which spares the per-signal set-up of
// conv_keep2: for the passes of the 2-D and 3-D transforms along their
// contiguous dimension.
// With `streaming` the outputs may go to memory with non-temporal stores:
// for outputs too large to stay in the cache, which plain stores would
// first read.
void conv_keep2_signals(const Pieces *x, int count, const double *f0, const double *f1, int F, long first,
                        double *const *y0, double *const *y1, int n, bool streaming = false) noexcept;

// The forward kernel with step 2 over `count` signals spaced evenly, each
// held whole: for s < count, y0 + s*outStride and y1 + s*outStride receive
// the bits of
//     conv_keep2(x + s*inStride, len, f0, f1, F, first, 2, y0 + s*outStride, y1 + s*outStride, n).
// Filters of at most kShortTaps taps read each signal in place and stage
// nothing: for lines extended where they lie (the contiguous dimension of a
// 3-D level, the columns of a 2-D level's strip). `ahead` is asked for
// over the signals, a part before each.
constexpr int kShortTaps = 8;
void conv_keep2_spaced_signals(const double *x, long len, long inStride, long count, const double *f0,
                               const double *f1, int F, long first, double *y0, double *y1, long outStride, int n,
                               Ahead ahead = {}) noexcept;

// Three levels of a forward transform with two-tap filters at once, each
// level's approximation feeding the next in registers: for n a multiple of
// 32 and k = 0, 1, 2, with s_0 = x and s_{k+1} = a[k],
//     a[k][i] = (+0 + s_k[2i] * f0[1]) + s_k[2i + 1] * f0[0]
//     d[k][i] = (+0 + s_k[2i] * f1[1]) + s_k[2i + 1] * f1[0]
// for i < n >> k: the bits of conv_keep2 with F = 2, step 2 on each level.
// Reads x[0 .. 2n). The details and a[2] are written whole. a[0] and a[1],
// which the call feeds on to the next level itself, only where a caller
// reads them again: their first held[0] and held[1] values and their last
// kThreeTail; elsewhere they hold what was there or their value.
// `streams`: the details, or the details and a[2], can go past the cache.
constexpr long kThreeTail = 4;
void haar_levels3(const double *x, long n, const double *f0, const double *f1, double *const *a, double *const *d,
                  const long *held, Streams streams = Streams::none) noexcept;

// Three levels of an inverse transform with two-tap filters at once, each
// level's outputs feeding the next in registers: with s_0 = a and, for
// k = 0, 1, 2 and p = 0, 1,
//     s_{k+1}[2r + p] = (+0 + d[k][r] * g1[p]) + (+0 + s_k[r] * g0[p])
// writes y[i] = s_3[i] for i < m: the bits of three conv_up2 calls with
// F = 2, phase 1, first 1 (output 2r + p of a level reads coefficient r
// with tap p, detail branch plus approximation branch). Reads a[0 .. n1),
// d[0][0 .. n1), d[1][0 .. n2), d[2][0 .. n3) with n3 = ceil(m / 2),
// n2 = ceil(n3 / 2), n1 = ceil(n2 / 2), and writes nothing else.
void haar_up_levels3(const double *a, const double *const *d, const double *g0, const double *g1, double *y,
                     long m) noexcept;

// Sum of the squares of x[0 .. n), accumulated in index order (s = x[i] * x[i]
// + s): the energy of a block of coefficients.
double sum_of_squares(const double *x, long n) noexcept;

// The instruction sets the kernels are built for, narrowest first. Each call
// runs the widest one the processor supports (unless limited below); every
// set gives the same bits.
enum class Vectors { baseline, avx2, avx512 };
Vectors vectors_supported() noexcept;
Vectors vectors_in_use() noexcept;

// Keeps the kernels to `most` (or narrower, if the processor lacks it);
// limit_vectors(Vectors::avx512) restores the default. The switch exists so
// that tests can show every set gives the same bits; it is process-wide.
void limit_vectors(Vectors most) noexcept;
// limit_vectors(avx512) when allowed, else limit_vectors(baseline).
void allow_wide_vectors(bool allowed) noexcept;

// ------------------------------------------------------------ across lines
// The kernels of the 2-D and 3-D passes along a dimension whose samples are
// strided in memory: each output line is a weighted sum of whole input
// lines, and each lane (a position along the lines, contiguous in memory)
// is its own output, so vector lanes run along the contiguous dimension and
// no line is ever gathered. Callers list the terms of a sum from the last
// filter tap to the first and leave out the lines that lie outside the
// signal, which gives each lane the bits of the strided kernels above.

// Callers sum long lines a block of kLaneBlock lanes at a time, block after
// block along the lines (so that a block's input lines stay in the
// first-level cache while every output line of the block is summed from
// them); while summing one block the kernels ask the cache for the next.
constexpr long kLaneBlock = 256;

// Two filters over the same lines, the forward pass. For i < n and k = 0, 1:
//     y_k[i] = sum_{t=0..T-1} c_k[t] * line[t][i]
// accumulated in the order t = 0, 1, .., T-1 from +0.
void lines_keep2(const double *const *line, const double *c0, const double *c1, int T, double *y0, double *y1,
                 long n) noexcept;

// Two consecutive outputs of a forward pass, whose lines lie two apart:
// with line[0 .. T+1], for i < n and k = 0, 1
//     y_k[i] = sum_{t=0..T-1} c_k[t] * line[t][i]
//     z_k[i] = sum_{t=0..T-1} c_k[t] * line[t + 2][i]
// each accumulated in t order from +0: the bits of lines_keep2 on `line` and
// on `line + 2`, with each line loaded once for both outputs.
void lines_keep2_pair(const double *const *line, const double *c0, const double *c1, int T, double *y0, double *y1,
                      double *z0, double *z1, long n) noexcept;

// lines_keep2_pair, bit for bit, for outputs written far from the cache
// (each output line its own stream to memory): while summing a block of
// lanes it asks for the outputs' lines of the next block (kLaneBlock on)
// to be written. Outputs that stay in the cache only pay for the requests.
void lines_keep2_pair_ahead(const double *const *line, const double *c0, const double *c1, int T, double *y0,
                            double *y1, double *z0, double *z1, long n) noexcept;

// Two branches summed as the inverse kernel sums them, detail plus
// approximation: for i < n
//     y[i] = D[i] + A[i],  A[i] = sum_{t=0..Ta-1} ca[t] * a[t][i],  D likewise,
// each sum accumulated in t order from +0. With `ahead` it asks for the next
// block of the lines as well (for lines read from memory block after block;
// lines just written are in cache and gain nothing from it).
void lines_up2(const double *const *a, const double *ca, int Ta, const double *const *d, const double *cd, int Td,
               double *y, long n, bool ahead = true) noexcept;

// Two outputs of an inverse pass that read neighbouring lines: with a[0 .. L)
// and d[0 .. L), output h (h = 0, 1) is
//     lines_up2(a + s_h, ca_h, T_h, d + s_h, cd_h, T_h, y_h, n, ahead)
// bit for bit, with each line loaded once for both outputs.
void lines_up2_pair(const double *const *a, const double *const *d, int L, const double *ca0, const double *cd0,
                    int s0, int T0, const double *ca1, const double *cd1, int s1, int T1, double *y0, double *y1,
                    long n, bool ahead = true) noexcept;

}  // namespace kelda::kernel
