// The size rules of the library, each written once: derived lengths computed
// in 64 bits and refused when they leave int, the output lengths of every
// transform per mode, what each transform serves, and the consistency of a
// length vector or size table with the coefficient vector it describes.
// Every exported function checks its sizes here before it touches memory;
// the tests and the gateway layer use the same rules.
#pragma once

#include <climits>
#include <cmath>
#include <initializer_list>
#include <type_traits>

#include "kelda.h"

namespace kelda::sizes {

// A derived length, computed in 64 bits, that a call may use as an int.
constexpr bool fits_int(long long v) noexcept { return v >= 0 && v <= INT_MAX; }

// ---------------------------------------------------------------- checked arithmetic
// a * b and a + b as ints, or false when the result leaves [0, INT_MAX].
constexpr bool mul(long long a, long long b, int &out) noexcept {
  if (a < 0 || b < 0) return false;
  if (a != 0 && b > INT_MAX / a) return false;
  out = static_cast<int>(a * b);
  return true;
}
constexpr bool add(long long a, long long b, int &out) noexcept {
  const long long s = a + b;  // operands are ints: no 64-bit overflow
  if (!fits_int(s)) return false;
  out = static_cast<int>(s);
  return true;
}

// floor(a / b) for b > 0, also for negative a (C++ division truncates).
template <class T>
constexpr T floor_div(T a, std::type_identity_t<T> b) noexcept {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// ---------------------------------------------------------------- discrete transforms

// ---------------------------------------------------------------- discrete: 1-D and shared
// Lengths are taken as long long so that every derived length is computed
// in 64 bits; F is the number of taps of each filter of a pair.

// PER makes an odd-length signal even by repeating its last sample first.
constexpr bool per_odd(long long L, int mode) noexcept { return mode == PER && L % 2 != 0; }

// Coefficients of each kind that one forward level makes of s samples:
// ceil(s / 2) in a periodic (PER) level, floor((s + F - 1) / 2) in an ordinary one.
constexpr long long dwt_len_periodic(long long s) noexcept { return (s + 1) / 2; }
constexpr long long dwt_len_ordinary(long long s, long long F) noexcept { return (s + F - 1) / 2; }
// The same per mode: only PER is periodic.
constexpr long long dwt_len(long long s, long long F, int mode) noexcept {
  return mode == PER ? dwt_len_periodic(s) : dwt_len_ordinary(s, F);
}

// Samples one end of an extension may take from a signal of L samples in
// `mode` (a mirror or a period reaches at most across the signal; SYMW and
// ASYMW skip the edge sample), LLONG_MAX for modes that add zeros or repeat
// edges (ZPD, SP0, SP1, unknown modes), and -1 when the mode needs more
// samples than there are (SP0 with none, SP1 with fewer than two).
constexpr long long extension_reach(long long L, int mode) noexcept {
  switch (mode) {
    case SYMH: case ASYMH: case PPD: case PER: return L;
    case SYMW: case ASYMW: return L - 1;
    case SP0: return L >= 1 ? LLONG_MAX : -1;
    case SP1: return L >= 2 ? LLONG_MAX : -1;
    default: return LLONG_MAX;
  }
}

// L samples can be extended by `by` samples at each end in `mode` (PER with
// odd L adds the repeated last sample first, which needs no reach).
constexpr bool extension_fits(long long L, long long by, int mode) noexcept {
  return L >= 0 && by >= 0 && (by == 0 || by <= extension_reach(L, mode));
}

// Length of L samples extended by `by` at each end (one more in PER with odd L).
constexpr long long extended_len(long long L, long long by, int mode) noexcept {
  return L + 2 * by + (per_odd(L, mode) ? 1 : 0);
}

// A forward level of dwt_neo (which the multi-level, 2-D, 3-D and dual-tree
// transforms run) serves L samples: the mode extends them by F at each end,
// and the convolution of the extended signal has an int length.
constexpr bool dwt_neo_serves(long long L, long long F, int mode) noexcept {
  return L >= 1 && F >= 1 && extension_fits(L, F, mode) && fits_int(extended_len(L, F, mode) + F);
}
// dwt extends by F - 1 at each end, and so do the _ex inverses to their n coefficients.
constexpr bool dwt_serves(long long L, long long F, int mode) noexcept {
  return L >= 1 && F >= 1 && extension_fits(L, F - 1, mode) && fits_int(extended_len(L, F, mode) + F);
}

// Most samples an inverse level makes of n coefficients of each kind: the
// full convolution of the upsampled vectors, 2n + F samples (idwt_neo and
// its twins), 2n in a periodic level, 2n + F - 3 for the inverses that
// upsample with feed_odd and keep the window one sample late (idwt_complete
// and its twins, of n coefficients, or of n + 2F - 2 for the _ex inverses).
constexpr long long idwt_len_max(long long n, long long F, bool periodic) noexcept {
  return periodic ? 2 * n : 2 * n + F;
}
constexpr long long idwt_len_max(long long, long long, int) = delete;  // pass mode == PER, not a mode
constexpr long long idwt_odd_len_max(long long n, long long F) noexcept { return 2 * n + F - 3; }

// The deepest level that wave_len_validate admits for L samples: the number
// of steps s -> floor((s + F - 1) / 2) taken while the length before the step
// is at least 2F; 0 when L < 2F. The same in every mode.
constexpr int max_level(long long L, long long F) noexcept {
  if (F < 1 || L < 2 * F) return 0;
  int level = 0;
  for (long long s = L; s >= 2 * F; s = dwt_len_ordinary(s, F)) ++level;
  return level;
}

// Lengths after `level` steps of upcoef from n coefficients: `work` grows as
// F + 2 work - 2 (the samples upcoef builds), `full` as F + 2 full - 1.
// False as soon as either leaves int (so an absurd level stops within 32
// steps, as full at least doubles), or for n < 1, F < 1 or level < 0.
constexpr bool upcoef_lens(long long n, long long F, long long level, long long &work, long long &full) noexcept {
  if (n < 1 || F < 1 || level < 0) return false;
  work = full = n;
  for (long long l = 0; l < level; ++l) {
    work = F + 2 * work - 2;
    full = F + 2 * full - 1;
    if (!fits_int(work) || !fits_int(full)) return false;
  }
  return true;
}

// A 1-D decomposition to level N >= 1 is a coefficient vector and a length
// vector of N + 2 ints: entry 0 the approximation's length, entries 1 .. N
// the details of levels N .. 1, entry N + 1 the signal length.

// The packing of the coefficient vector: entries 0 .. N are at least 1,
// entry 0 equals entry 1, and they add up to coefsLen.
constexpr bool lengths_pack(const int *lengths, int N, long long coefsLen) noexcept {
  if (N < 1 || lengths[0] != lengths[1]) return false;
  long long total = 0;
  for (int k = 0; k <= N; ++k) {
    if (lengths[k] < 1) return false;
    total += lengths[k];
  }
  return total == coefsLen;
}

// Start of the detail of level k (1 <= k <= N) in a packed vector.
constexpr long long detail_start(const int *lengths, int N, int k) noexcept {
  long long s = 0;
  for (int j = 0; j <= N - k; ++j) s += lengths[j];
  return s;
}

// The length vector is what wave_dec_len_cal makes for F taps in a periodic
// or an ordinary mode: entry N + 1 at least 1, each entry k = N .. 1 the
// dwt_len of entry k + 1 and at least 1, entry 0 = entry 1.
constexpr bool lengths_follow(const int *lengths, int N, long long F, bool periodic) noexcept {
  if (N < 1 || lengths[N + 1] < 1) return false;
  for (int k = N; k >= 1; --k)
    if (lengths[k] < 1 ||
        lengths[k] != (periodic ? dwt_len_periodic(lengths[k + 1]) : dwt_len_ordinary(lengths[k + 1], F)))
      return false;
  return lengths[0] == lengths[1];
}

// Which decompositions a length vector can describe. With four taps or more
// a periodic and an ordinary decomposition always differ (ordinary lengths
// grow by F - 1 before halving); with fewer they may coincide.
enum class Reading { none, periodic, ordinary, both };
constexpr Reading lengths_reading(const int *lengths, int N, long long F) noexcept {
  const bool p = lengths_follow(lengths, N, F, true), o = lengths_follow(lengths, N, F, false);
  return p && o ? Reading::both : p ? Reading::periodic : o ? Reading::ordinary : Reading::none;
}

// Whether a reconstruction inverts each level periodically: the reading that
// fits, or, where both fit, whether `mode` is PER.
constexpr bool reads_periodic(Reading r, int mode) noexcept {
  return r == Reading::periodic || (r == Reading::both && mode == PER);
}

// Every level of a decomposition in `mode` serves the input it decomposes.
constexpr bool levels_serve(const int *lengths, int N, long long F, int mode) noexcept {
  for (int k = N + 1; k >= 2; --k)
    if (!dwt_neo_serves(lengths[k], F, mode)) return false;
  return true;
}


// ---------------------------------------------------------------- discrete: 2-D and 3-D
// F is the number of taps of each filter of a pair.

// A line of s samples that a 2-D or 3-D pass runs through one level, in any
// mode: its longest extension (by F at each end, plus one in PER) and the
// full convolution of that still have int lengths.
constexpr bool line_fits_int(long long s, long long F) noexcept {
  return s >= 0 && F >= 1 && fits_int(extended_len(s, F, PER) + 1 + F);
}

// `count` volumes of d1 x d2 x d3 values laid one after another (a matrix is
// a volume of one slice): the number of values, or -1 when a size is
// negative or the number leaves int. Computed a factor at a time, so no
// product leaves 64 bits.
constexpr long long volume_values(long long d1, long long d2, long long d3 = 1, long long count = 1) noexcept {
  if (d1 < 0 || d2 < 0 || d3 < 0 || count < 0) return -1;
  long long v = d1;
  for (long long f : {d2, d3, count}) {
    v *= f;
    if (!fits_int(v)) return -1;
  }
  return v;
}

// A size table S of an N-level 2-D decomposition holds N + 2 rows of (rows,
// columns), row k at S[2k] and S[2k + 1]: row 0 the level-N approximation,
// row k (1 .. N) the three details of level N - k + 1, row N + 1 the
// decomposed matrix. Each row below N + 1 follows from the row above it, on
// each side, by the periodic or by the ordinary output length of one level,
// and row 0 repeats row 1. The packed vector holds T = 4 |row 1| +
// 3 (|row 2| + ... + |row N|) values: A_N, then H, V, D of levels N .. 1.

constexpr long long table_area(const int *S, int k) noexcept {
  return static_cast<long long>(S[2 * k]) * S[2 * k + 1];
}

// The fewest values an N-level vector holds (subbands of one value): a
// caller's T bounds N before the table is read.
constexpr long long table_least_total(long long N) noexcept { return 3 * N + 1; }

// T of an N-level table in 64 bits; -1 for N < 1, an entry of rows 1 .. N
// below 1, or a sum beyond `limit` (reading stops there, so a table is read
// no further than the total it claims allows).
constexpr long long table_total(const int *S, int N, long long limit = INT_MAX) noexcept {
  if (N < 1) return -1;
  long long T = 0;
  for (int k = 1; k <= N; ++k) {
    if (S[2 * k] < 1 || S[2 * k + 1] < 1) return -1;
    const long long a = table_area(S, k);
    if (a > limit) return -1;
    T += (k == 1 ? 4 : 3) * a;
    if (T > limit) return -1;
  }
  return T;
}

// Offsets in the packed vector of the details of level N - i (i = 0 the
// coarsest, i = N - 1 level 1): H at h = |row 0| + 3 (|row 1| + ... +
// |row i|), V at h + |row i + 1|, D at h + 2 |row i + 1|, each |row i + 1|
// values. A walk starts at i = 0 and steps to i + 1; on a table whose total
// fits an int, every offset does.
struct TableWalk {
  const int *S;
  int i = 0;
  long long h;
  explicit constexpr TableWalk(const int *table) noexcept : S(table), h(table_area(table, 0)) {}
  constexpr long long size() const noexcept { return table_area(S, i + 1); }
  constexpr long long v() const noexcept { return h + size(); }
  constexpr long long d() const noexcept { return h + 2 * size(); }
  constexpr void next() noexcept { h += 3 * size(), ++i; }
};

// The first row of an N-level table, from N + 1 down to 0, that breaks the
// rule for an m x n matrix (row N + 1) and F taps, read as periodic or as
// ordinary; -1 when the table holds.
constexpr int table_break(const int *S, int N, long long m, long long n, long long F, bool periodic) noexcept {
  if (S[2 * N + 2] != m || S[2 * N + 3] != n) return N + 1;
  for (int k = N; k >= 1; --k)
    for (int side = 0; side < 2; ++side) {
      const long long above = S[2 * k + 2 + side];
      if (S[2 * k + side] != (periodic ? dwt_len_periodic(above) : dwt_len_ordinary(above, F))) return k;
    }
  if (S[0] != S[2] || S[1] != S[3]) return 0;
  return -1;
}

// Which decompositions a size table can describe (as lengths_reading does
// for a length vector); reads_periodic then tells how to invert it.
constexpr Reading table_reading(const int *S, int N, long long m, long long n, long long F) noexcept {
  const bool p = table_break(S, N, m, n, F, true) < 0, o = table_break(S, N, m, n, F, false) < 0;
  return p && o ? Reading::both : p ? Reading::periodic : o ? Reading::ordinary : Reading::none;
}

// Sizes of upcoef2: each of `level` steps makes 2 s + F - 2 of s (on each
// side). False as soon as a size leaves [1, INT_MAX], or for s < 1, F < 1, or
// a level outside 1 .. kMaxUpwardLevel: sizes that grow at least double at
// every step, so no deeper level has an int size.
constexpr int kMaxUpwardLevel = 30;
constexpr bool upcoef2_len(long long s, long long F, long long level, long long &out) noexcept {
  if (s < 1 || F < 1 || level < 1 || level > kMaxUpwardLevel) return false;
  for (long long k = 0; k < level; ++k) {
    s = 2 * s + F - 2;
    if (s < 1 || !fits_int(s)) return false;
  }
  out = s;
  return true;
}


// ---------------------------------------------------------------- stationary transform
// Level j filters a periodic line of n samples with the base filter of L taps
// dilated by d = 2^(j-1), L*d taps of which every d-th is not zero. The
// inverse of level j reads the line rotated by s = n - (L + 1)*d, which the
// line must hold (s >= 0), and splits it into its even and odd samples, which
// needs an even n. So N levels serve lines of an even n >= (L + 1)*2^(N-1)
// (then every dilated filter is shorter than the line, and the circular
// convolution wraps around at most once). In 2-D this holds for the rows
// and for the columns.

// 2^(j-1) for a level j >= 1, or -1 when it exceeds every int.
constexpr long long stationary_dilation(long long j) noexcept { return j >= 1 && j <= 32 ? 1LL << (j - 1) : -1; }

// (L + 1) * 2^(N-1), the shortest line of N levels (before rounding up to
// even), or -1 when it exceeds every int or L, N are out of range.
constexpr long long stationary_reach(long long L, long long N) noexcept {
  const long long d = stationary_dilation(N);
  if (d < 0 || L < 1 || L >= INT_MAX) return -1;
  const long long r = (L + 1) * d;  // < 2^31 * 2^31
  return fits_int(r) ? r : -1;
}

// The shortest line that N levels of an L-tap filter serve: the reach
// rounded up to even (-1 when none does).
constexpr long long stationary_shortest(long long L, long long N) noexcept {
  const long long r = stationary_reach(L, N);
  return r < 0 ? -1 : r + r % 2;
}

// n samples serve N levels of an L-tap filter.
constexpr bool stationary_fits(long long n, long long L, long long N) noexcept {
  const long long r = stationary_shortest(L, N);
  return r > 0 && n >= r && n % 2 == 0;
}


// ---------------------------------------------------------------- continuous transform
// full_range_scalef samples a discrete wavelet by this many cascade levels
// from one detail coefficient; each level turns c values into 2c + F - 2, so
// an F-tap filter gives 2^10 + (2^10 - 1)(F - 2) samples (1025 for Haar).
constexpr int full_range_levels = 10;
// The samples `levels` cascade levels make from one coefficient with F-tap
// filters, 2^levels + (2^levels - 1)(F - 2), for F <= INT_MAX and
// levels <= 30 (no 64-bit overflow).
constexpr long long cascade_length(long long F, int levels) noexcept {
  long long c = 1;
  for (int k = 0; k < levels; ++k) c = 2 * c + F - 2;
  return c;
}
constexpr long long full_range_cascade_length(long long F) noexcept { return cascade_length(F, full_range_levels); }
// The array full_range_scalef needs: a leading zero and the cascade for a
// discrete wavelet; at least two sample points for a real wavelet of ci, and
// two points per half for a complex one (linspace divides by points - 1).
constexpr long long full_range_discrete_length(long long F) noexcept { return full_range_cascade_length(F) + 1; }
constexpr int full_range_real_min = 2;
constexpr int full_range_complex_min = 4;

// A discrete wavelet function after `levels` cascade levels, laid over its
// support [0, F - 1] at 2^levels points per unit: (F - 1) 2^levels + 1
// points, a leading zero, the cascade and F - 2 zeros; -1 past INT_MAX.
constexpr long long cascade_span(long long F, int levels) noexcept {
  if (F < 2 || levels < 0 || levels > 30) return -1;
  const long long n = (F - 1) * (1LL << levels) + 1;
  return n <= INT_MAX ? n : -1;
}
// A continuous wavelet sampled for the transform: 2^10 points over [lb, ub]
// (twice as many values for a complex one).
constexpr int transform_points = 1 << full_range_levels;
// Most values the continuous commands put in one result (a sampled
// wavelet, a scalogram): 2^27, one GiB of doubles.
constexpr int continuous_values_log2 = 27;
constexpr long long continuous_values_max = 1LL << continuous_values_log2;
// Samples of the integrated wavelet that the transform correlates at scale
// a > 0 with a wavelet sampled over a support of width W: one per signal
// sample over a W, ceil(a W + 1); -1 when that is not a finite count within
// INT_MAX.
inline long long scale_taps(double a, double W) noexcept {
  const double n = std::ceil(a * W + 1);
  return std::isfinite(n) && n <= INT_MAX ? static_cast<long long>(n) : -1;
}

// cwt_len_cal spreads n >= 2 picks (its step divides by n - 1) over a source
// of at least one sample.
constexpr bool scale_count_fits(int srcLen, int n) noexcept { return srcLen >= 1 && n >= 2; }

// scale_real reads src[floor(i * step)] for i < n. The index never falls as i
// grows when step >= 0, so every read lies in the source when the last one
// does. (NaN and infinite steps fail the test.)
inline bool scale_reads_fit(int srcLen, double step, int n) noexcept {
  if (n <= 0) return true;
  if (!(step >= 0) || !std::isfinite(step)) return false;
  return std::floor(static_cast<double>(n - 1) * step) < srcLen;
}

// The correlations keep outLen samples, centred, of the full correlation of
// sigLen signal samples with wavLen wavelet samples; the periodic one takes
// the signal repeated twice and needs the wavelet no longer than the signal.
constexpr long long correlation_full_length(int sigLen, int wavLen) noexcept {
  return static_cast<long long>(sigLen) + wavLen - 1;
}
constexpr bool correlation_fits(int sigLen, int wavLen, int outLen, bool periodic) noexcept {
  return sigLen >= 1 && wavLen >= 1 && outLen >= 0 && outLen <= correlation_full_length(sigLen, wavLen) &&
         (!periodic || wavLen <= sigLen);
}
// Index in the full correlation of the first sample kept.
constexpr long long correlation_first(int sigLen, int wavLen, int outLen) noexcept {
  return (correlation_full_length(sigLen, wavLen) - outLen) / 2;
}


// ---------------------------------------------------------------- dual-tree transform
// A tree of the dual-tree transform is an N-level decomposition whose level 1
// runs with other filters of the same length L, so its 1-D bookkeeping is
// that of the discrete transform (lengths_follow, lengths_pack,
// levels_serve) and its 2-D bookkeeping that of an N-level 2-D
// decomposition: the size table and the total T of the packed vector.

// The N-level size table of an m x n matrix (2 (N + 2) ints: row 0 the
// level-N approximation, row k the details of level N - k + 1, row N + 1 the
// matrix). Its first N + 1 rows are the (N - 1)-level table of the level-1
// subbands, which levels 2 .. N of a tree decompose.
constexpr void dual_tree_size_table(int m, int n, int N, int L, int mode, int *S) noexcept {
  S[2 * N + 2] = m;
  S[2 * N + 3] = n;
  for (int k = N; k >= 1; --k) {
    S[2 * k] = static_cast<int>(dwt_len(S[2 * k + 2], L, mode));
    S[2 * k + 1] = static_cast<int>(dwt_len(S[2 * k + 3], L, mode));
  }
  S[0] = S[2];
  S[1] = S[3];
}

// T of one 2-D tree, 4 |row 1| + 3 (|row 2| + ... + |row N|) of the size
// table, computed level by level in 64 bits; -1 as soon as it passes
// `limit` (the length a caller gave, at least 0), so that an absurd level
// count is refused after at most `limit` / 3 levels of subbands of one value
// or more.
constexpr long long dual_tree_total_2d(int m, int n, int N, int L, int mode, long long limit) noexcept {
  long long r = m, c = n, T = 0;
  for (int k = 1; k <= N; ++k) {
    r = dwt_len(r, L, mode);
    c = dwt_len(c, L, mode);
    const long long area = r * c;  // two ints: no 64-bit overflow
    if (area > limit) return -1;
    T += (k == N ? 4 : 3) * area;
    if (T > limit) return -1;
  }
  return T;
}


// ---------------------------------------------------------------- pictures
// A picture written as a PNG has one pixel per matrix entry. Each side is at
// most a million pixels: PNG readers built on libpng refuse wider or taller
// images by default, so a larger file would be one nobody can open.
constexpr long long picture_side_most = 1000000;
constexpr bool picture_fits(long long rows, long long cols) noexcept {
  return rows >= 1 && cols >= 1 && rows <= picture_side_most && cols <= picture_side_most;
}

}  // namespace kelda::sizes
