// Checks that the discrete commands share, with their messages: each ends
// the command (Args::refuse) when the computation could not serve the call.
// The rules themselves are those of sizes.hpp.
#pragma once

#include <vector>

#include "args.hpp"
#include "sizes.hpp"

namespace kelda::gateway {

// Fewest samples that `mode` can extend by `by` at each end (at most by + 1,
// for the whole-point mirrors).
inline long long least_extendable(long long by, int mode) {
  long long lo = 1, hi = by + 2;
  while (lo < hi) {
    const long long mid = lo + (hi - lo) / 2;
    if (sizes::extension_fits(mid, by, mode))
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

// Fewest samples a forward level with filters of length F serves in `mode`.
inline long long forward_min_length(int F, int mode) { return least_extendable(F, mode); }

// A forward level of `samples` values (`what`: "the signal", "the rows")
// with filters of length F in `mode`.
inline void require_forward(const Args &a, long long samples, int F, int mode, const char *what) {
  if (!sizes::dwt_neo_serves(samples, F, mode))
    a.refuse("%s has %lld samples; mode %s with filters of length %d needs at least %lld.", what, samples,
             mode_name(mode), F, forward_min_length(F, mode));
}

// A level count for a decomposition of `samples` values with filters of
// length F: at least 1 and at most what wave_len_validate admits (code 7).
inline void require_level(const Args &a, int level, long long samples, int F) {
  const int most = sizes::max_level(samples, F);
  if (level >= 1 && level <= most) return;
  validate_print(7);
  if (most > 0)
    a.refuse("level %d is out of range: %lld samples with filters of length %d allow levels 1 to %d.", level,
             samples, F, most);
  a.refuse("%lld samples are too few for filters of length %d: one level needs at least %d.", samples, F, 2 * F);
}

// The length vector of an N-level decomposition of `samples` values with
// filters of length F in `mode` (the level is in range), and its total of
// coefficients; refused when a level is too short for the mode or the total
// does not fit an int.
inline std::vector<int> decomposition_lengths(const Args &a, int samples, int N, int F, int mode, int &total) {
  std::vector<int> lengths(static_cast<std::size_t>(N) + 2);
  lengths[static_cast<std::size_t>(N) + 1] = samples;
  long long sum = 0;
  for (int k = N; k >= 1; --k) {
    const auto i = static_cast<std::size_t>(k);
    lengths[i] = static_cast<int>(sizes::dwt_len(lengths[i + 1], F, mode));
    sum += lengths[i];
  }
  lengths[0] = lengths[1];
  sum += lengths[0];
  if (!sizes::levels_serve(lengths.data(), N, F, mode))
    a.refuse("in mode %s a level of this decomposition has fewer samples than its filters need.", mode_name(mode));
  if (!sizes::fits_int(sum)) a.refuse("the decomposition would have %lld coefficients, too many.", sum);
  total = static_cast<int>(sum);
  return lengths;
}

// The length vector `lv` (argument `pos`) of a decomposition with filters of
// length F whose coefficient vector has `count` values. Returns whether its
// levels are inverted periodically: a PER decomposition is recognised by its
// lengths, and where both readings fit, the current mode decides.
inline bool require_length_vector(const Args &a, const std::vector<int> &lv, int pos, long long count, int F) {
  const int N = static_cast<int>(lv.size()) - 2;
  if (N < 1) a.refuse("the length vector (argument #%d) needs at least 3 entries, it has %zu.", pos, lv.size());
  if (!sizes::lengths_pack(lv.data(), N, count))
    a.refuse("the length vector (argument #%d) does not describe the %lld coefficients given.", pos, count);
  const sizes::Reading r = sizes::lengths_reading(lv.data(), N, F);
  if (r == sizes::Reading::none)
    a.refuse("the length vector (argument #%d) is not that of a decomposition with filters of length %d.", pos, F);
  return sizes::reads_periodic(r, getdwtMode());
}

// A packed decomposition read from the call: coefficient vector, length
// vector, level count N, and whether its levels are inverted periodically.
struct Decomposition {
  Vector c;
  std::vector<int> lengths;
  int N = 0;
  bool periodic = false;
};

// The coefficient vector at `pos` and its length vector at `pos` + 1. With
// F > 0 the lengths must also follow the level rule for that filter length
// (reading PER or ordinary); with F = 0 (no filters involved) only the
// packing is checked.
inline Decomposition read_decomposition(const Args &a, int pos, int F) {
  Decomposition d;
  d.c = a.vector(pos);
  d.lengths = a.integers(pos + 1, "the length vector");
  d.N = static_cast<int>(d.lengths.size()) - 2;
  if (F > 0) {
    d.periodic = require_length_vector(a, d.lengths, pos + 1, d.c.n, F);
  } else {
    if (d.N < 1) a.refuse("the length vector (argument #%d) needs at least 3 entries.", pos + 1);
    if (!sizes::lengths_pack(d.lengths.data(), d.N, d.c.n))
      a.refuse("the length vector (argument #%d) does not describe the %d coefficients given.", pos + 1, d.c.n);
  }
  return d;
}

// The current mode for the rest of the command as the library's
// reconstructions that read it need it: PER for a periodic decomposition,
// otherwise the current mode, or symh when that is PER.
inline void use_reading_mode(const Args &a, bool periodic) {
  const int mode = getdwtMode();
  if (periodic && mode != PER) use_mode(a, "per");
  if (!periodic && mode == PER) use_mode(a, "symh");
}

// A level k of an N-level decomposition in [least, N].
inline void require_level_in(const Args &a, int k, int least, int N) {
  if (k < least || k > N) a.refuse("level %d is out of range: this decomposition has levels %d to %d.", k, least, N);
}

// N stationary levels of lines of n samples (`what`: "the signal", "the
// row count") with filters of length L: an even n of at least
// (L + 1) 2^(N-1). Refused with code 7 and the reason.
inline void require_stationary(const Args &a, long long n, int L, int N, const char *what) {
  if (N < 1) a.refuse("the level is %d; it must be at least 1.", N);
  if (L < 1) a.refuse("the filters are empty.");
  if (sizes::stationary_fits(n, L, N)) return;
  validate_print(7);
  if (n % 2 != 0) a.refuse("%s is %lld; the stationary transform needs an even count.", what, n);
  const long long least = sizes::stationary_shortest(L, N);
  if (least < 0) a.refuse("%d levels with filters of length %d need more samples than any array holds.", N, L);
  a.refuse("%s is %lld; %d levels with filters of length %d need at least %lld.", what, n, N, L, least);
}

}  // namespace kelda::gateway
