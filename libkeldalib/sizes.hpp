// The size rules of the library, each written once: derived lengths computed
// in 64 bits and refused when they leave int, the output lengths of every
// transform per mode, what each transform serves, and the consistency of a
// length vector or size table with the coefficient vector it describes.
// Every exported function checks its sizes here before it touches memory;
// the tests and the gateway layer use the same rules.
#pragma once

#include <climits>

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

// ---------------------------------------------------------------- discrete transforms

// ---------------------------------------------------------------- stationary transform

// ---------------------------------------------------------------- continuous transform

// ---------------------------------------------------------------- dual-tree transform
// A tree of the dual-tree transform is an N-level decomposition whose level 1
// runs with other filters of the same length L, so its bookkeeping is that of
// an N-level decomposition: the 1-D length table, the 2-D size table, and the
// total T of the packed vector.

// Coefficients of each kind that one level makes of s samples (or of s rows,
// or s columns): ceil(s / 2) in PER, floor((s + L - 1) / 2) in every other mode.
constexpr long long dual_tree_next(long long s, long long L, int mode) noexcept {
  return mode == PER ? (s + 1) / 2 : (s + L - 1) / 2;
}

// The first entry of a 1-D length table of N + 2 ints that breaks the rule
// for n samples (entry N + 1 is n, entries N down to 1 each follow from the
// entry above, entry 0 repeats entry 1), or -1 when the table holds; then T
// is the sum of entries 0 .. N, the length of each tree's packed vector.
constexpr int dual_tree_table_break(const int *lengths, int N, int n, int L, int mode, long long &T) noexcept {
  if (lengths[N + 1] != n) return N + 1;
  T = 0;
  for (int k = N; k >= 1; --k) {
    if (lengths[k] != dual_tree_next(lengths[k + 1], L, mode)) return k;
    T += lengths[k];
  }
  if (lengths[0] != lengths[1]) return 0;
  T += lengths[0];
  return -1;
}

// The N-level size table of an m x n matrix (2 (N + 2) ints: row 0 the
// level-N approximation, row k the details of level N - k + 1, row N + 1 the
// matrix). Its first N + 1 rows are the (N - 1)-level table of the level-1
// subbands, which levels 2 .. N of a tree decompose.
constexpr void dual_tree_size_table(int m, int n, int N, int L, int mode, int *S) noexcept {
  S[2 * N + 2] = m;
  S[2 * N + 3] = n;
  for (int k = N; k >= 1; --k) {
    S[2 * k] = static_cast<int>(dual_tree_next(S[2 * k + 2], L, mode));
    S[2 * k + 1] = static_cast<int>(dual_tree_next(S[2 * k + 3], L, mode));
  }
  S[0] = S[2];
  S[1] = S[3];
}

// T of one 2-D tree, 4 |row 1| + 3 (|row 2| + ... + |row N|) of the size
// table, computed level by level in 64 bits; -1 as soon as it passes
// `limit` (the length a caller gave), so that an absurd level count is
// refused after at most `limit` / 3 levels of subbands of one value or more.
constexpr long long dual_tree_total_2d(int m, int n, int N, int L, int mode, long long limit) noexcept {
  long long r = m, c = n, T = 0;
  for (int k = 1; k <= N; ++k) {
    r = dual_tree_next(r, L, mode);
    c = dual_tree_next(c, L, mode);
    const long long area = r * c;  // two ints: no 64-bit overflow
    if (area > limit) return -1;
    T += (k == N ? 4 : 3) * area;
    if (T > limit) return -1;
  }
  return T;
}

}  // namespace kelda::sizes
