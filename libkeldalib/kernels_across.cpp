// The across-lines kernels (see kernels.hpp). Every vector lane is its own
// output and does the same operations in the same order, so the vector
// width changes no bits: each kernel is compiled for AVX-512, AVX2 and the
// baseline, and every call takes the set vectors_in_use() names.
#include "kernels.hpp"

// The vector types of vectors.hpp never cross a function boundary (all is
// inlined into the entry points), so the ABI note about passing wide
// vectors does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "vectors.hpp"

#include <cstring>
#include <type_traits>

namespace kelda::kernel {
namespace {

using namespace vectors;

// A vector the kernel multiplies by more than one weight, held in a
// register: left alone, GCC folds the load into every multiply that uses it
// and so loads it once per weight. (Clang keeps a load with several uses in
// a register by itself, and refuses the register constraint for vectors
// wider than the file's base instruction set.)
template <class V>
[[gnu::always_inline]] inline V load_once(const double *p) {
  V v = load<V>(p);
#if !defined(__clang__)
  if constexpr (sizeof(V) > sizeof(double)) asm("" : "+x"(v));
#endif
  return v;
}

// The same lanes one block further along the line (kLaneBlock), which the
// caller sums next: asked for while this block is summed. A prefetch reads
// nothing into the program and never faults, wherever it points.
[[gnu::always_inline]] inline void fetch_next_block(const double *p) { __builtin_prefetch(p + kLaneBlock, 0, 3); }

// One request per 64-byte cache line is enough: vector u of a group of
// vectors of K lanes asks for the next block when it starts a new run of 8
// lanes (a group narrower than that asks at its first vector).
template <int K>
constexpr bool fetches(int u) {
  return K > 1 && (u * K) % 8 == 0;
}

// Lines [k0, k1) into the sums of U vectors of lanes: with First, line k
// feeds a[0], a[1] through weights c0[k], c1[k]; with Second, b[0], b[1]
// through c0[k - 2], c1[k - 2]. Each vector is loaded once for all of them.
template <class V, int U, bool First, bool Second>
[[gnu::always_inline]] inline void keep2_lines(const double *const *line, const double *c0, const double *c1, int k0,
                                               int k1, long i, V (&a)[2][U], V (&b)[2][U]) {
  constexpr int K = sizeof(V) / sizeof(double);
  for (int k = k0; k < k1; ++k) {
    const double *p = line[k] + i;
    const double w0 = First ? c0[k] : 0.0, w1 = First ? c1[k] : 0.0;
    const double x0 = Second ? c0[k - 2] : 0.0, x1 = Second ? c1[k - 2] : 0.0;
#pragma GCC unroll 8
    for (int u = 0; u < U; ++u) {
      if (fetches<K>(u)) fetch_next_block(p + u * K);
      const V v = load_once<V>(p + u * K);
      if constexpr (First) a[0][u] = v * w0 + a[0][u], a[1][u] = v * w1 + a[1][u];
      if constexpr (Second) b[0][u] = v * x0 + b[0][u], b[1][u] = v * x1 + b[1][u];
    }
  }
}

// The lanes left after the widest vectors go through ever narrower ones
// (down to single lanes, which stay in scalar registers rather than in the
// one-lane vector type that GCC keeps in memory): step.operator()<W>(i)
// sums lanes from i with vectors W and returns where it stopped.
template <class V>
struct Narrower;
template <>
struct Narrower<v8> {
  using type = v4;
};
template <>
struct Narrower<v4> {
  using type = v2;
};
template <>
struct Narrower<v2> {
  using type = double;
};

template <class V, class Step>
[[gnu::always_inline]] inline void narrowing(Step step, long i) {
  i = step.template operator()<V>(i);
  if constexpr (!std::is_same_v<V, double>) narrowing<typename Narrower<V>::type>(step, i);
}

// U vectors of lanes at once while whole groups fit, then one vector at a
// time, then narrower ones: all do the same per-lane operations.
template <class V, int U>
[[gnu::always_inline]] inline long keep2_groups(const double *const *line, const double *c0, const double *c1, int T,
                                                double *y0, double *y1, long i, long n) {
  constexpr int K = sizeof(V) / sizeof(double);
  for (; i + U * K <= n; i += U * K) {
    V a[2][U] = {}, unused[2][U];
    keep2_lines<V, U, true, false>(line, c0, c1, 0, T, i, a, unused);
#pragma GCC unroll 8
    for (int u = 0; u < U; ++u) store(y0 + i + u * K, a[0][u]), store(y1 + i + u * K, a[1][u]);
  }
  return i;
}

template <class V, int U>
[[gnu::always_inline]] inline void keep2(const double *const *line, const double *c0, const double *c1, int T,
                                         double *y0, double *y1, long n) {
  const long i = keep2_groups<V, U>(line, c0, c1, T, y0, y1, 0, n);
  narrowing<V>([&]<class W>(long at) { return keep2_groups<W, 1>(line, c0, c1, T, y0, y1, at, n); }, i);
}

// Two outputs two lines apart (lines_keep2_pair): line k feeds the first
// output's sums through weight k (k < T) and the second's through weight
// k - 2 (k >= 2), in increasing k, so each output sums its own terms in
// their order; each vector is loaded once for all four sums. With
// OutAhead each group asks for the lines of its outputs one block of lanes
// on, to be written (lines_keep2_pair_ahead).
template <class V, int U, bool OutAhead = false>
[[gnu::always_inline]] inline long pair_groups(const double *const *line, const double *c0, const double *c1, int T,
                                               double *const *y, long i, long n) {
  constexpr int K = sizeof(V) / sizeof(double);
  const int firstOnly = T < 2 ? T : 2, secondFrom = T > 2 ? T : 2;
  // Read once: a store through one of them could otherwise be the store
  // that changes the list, and the list would be read again after it.
  double *const y0 = y[0], *const y1 = y[1], *const z0 = y[2], *const z1 = y[3];
  for (; i + U * K <= n; i += U * K) {
    V a[2][U] = {}, b[2][U] = {};
    keep2_lines<V, U, true, false>(line, c0, c1, 0, firstOnly, i, a, b);
    keep2_lines<V, U, true, true>(line, c0, c1, 2, T, i, a, b);
    keep2_lines<V, U, false, true>(line, c0, c1, secondFrom, T + 2, i, a, b);
#pragma GCC unroll 8
    for (int u = 0; u < U; ++u) {
      if (OutAhead && fetches<K>(u)) {
        const long at = i + u * K + kLaneBlock;
        __builtin_prefetch(y0 + at, 1, 3), __builtin_prefetch(y1 + at, 1, 3);
        __builtin_prefetch(z0 + at, 1, 3), __builtin_prefetch(z1 + at, 1, 3);
      }
      store(y0 + i + u * K, a[0][u]), store(y1 + i + u * K, a[1][u]);
      store(z0 + i + u * K, b[0][u]), store(z1 + i + u * K, b[1][u]);
    }
  }
  return i;
}

template <class V, int U, bool OutAhead>
[[gnu::always_inline]] inline void pair_with(const double *const *line, const double *c0, const double *c1, int T,
                                             double *const *y, long n) {
  const long i = pair_groups<V, U, OutAhead>(line, c0, c1, T, y, 0, n);
  narrowing<V>([&]<class W>(long at) { return pair_groups<W, 1>(line, c0, c1, T, y, at, n); }, i);
}

template <class V, int U>
[[gnu::always_inline]] inline void pair(const double *const *line, const double *c0, const double *c1, int T,
                                        double *const *y, long n, bool outAhead) {
  if (outAhead)
    pair_with<V, U, true>(line, c0, c1, T, y, n);
  else
    pair_with<V, U, false>(line, c0, c1, T, y, n);
}

// The lines of one branch (T of them, weights c) into the sums of U vectors
// of lanes from lane i, in line order.
template <class V, int U, bool Ahead>
[[gnu::always_inline]] inline void up2_branch(const double *const *line, const double *c, int T, long i,
                                              V (&sum)[U]) {
  constexpr int K = sizeof(V) / sizeof(double);
  for (int t = 0; t < T; ++t) {
    const double *p = line[t] + i;
    const double w = c[t];
#pragma GCC unroll 8
    for (int u = 0; u < U; ++u) {
      if (Ahead && fetches<K>(u)) fetch_next_block(p + u * K);
      sum[u] = load<V>(p + u * K) * w + sum[u];
    }
  }
}

template <class V, int U, bool Ahead>
[[gnu::always_inline]] inline long up2_groups(const double *const *a, const double *ca, int Ta, const double *const *d,
                                              const double *cd, int Td, double *y, long i, long n) {
  constexpr int K = sizeof(V) / sizeof(double);
  for (; i + U * K <= n; i += U * K) {
    V sa[U] = {}, sd[U] = {};
    up2_branch<V, U, Ahead>(a, ca, Ta, i, sa);
    up2_branch<V, U, Ahead>(d, cd, Td, i, sd);
#pragma GCC unroll 8
    for (int u = 0; u < U; ++u) store(y + i + u * K, V(sd[u] + sa[u]));
  }
  return i;
}

// One line of a subband (U vectors of lanes from p) into the sums of the
// outputs h with Use[h], through weights w0 and w1.
template <class V, int U, bool Ahead, bool Use0, bool Use1>
[[gnu::always_inline]] inline void up2_pair_line(const double *p, double w0, double w1, V (&sum)[2][U]) {
  constexpr int K = sizeof(V) / sizeof(double);
#pragma GCC unroll 8
  for (int u = 0; u < U; ++u) {
    if (Ahead && fetches<K>(u)) fetch_next_block(p + u * K);
    const V v = load_once<V>(p + u * K);
    if constexpr (Use0) sum[0][u] = v * w0 + sum[0][u];
    if constexpr (Use1) sum[1][u] = v * w1 + sum[1][u];
  }
}

// Lines [l0, l1) of lines_up2_pair into the sums of the outputs h with
// Use[h] (weight l - s[h]): each vector of a and d loaded once.
template <class V, int U, bool Ahead, bool Use0, bool Use1>
[[gnu::always_inline]] inline void up2_pair_lines(const double *const *a, const double *const *d,
                                                  const double *const *ca, const double *const *cd, const int *s,
                                                  int l0, int l1, long i, V (&sa)[2][U], V (&sd)[2][U]) {
  for (int l = l0; l < l1; ++l) {
    const double *pa = a[l] + i, *pd = d[l] + i;
    const double wa0 = Use0 ? ca[0][l - s[0]] : 0.0, wa1 = Use1 ? ca[1][l - s[1]] : 0.0;
    const double wd0 = Use0 ? cd[0][l - s[0]] : 0.0, wd1 = Use1 ? cd[1][l - s[1]] : 0.0;
    up2_pair_line<V, U, Ahead, Use0, Use1>(pa, wa0, wa1, sa);
    up2_pair_line<V, U, Ahead, Use0, Use1>(pd, wd0, wd1, sd);
  }
}

// Two outputs over one list of lines (lines_up2_pair) whose ranges
// [s[h], s[h] + T[h]) overlap: the lines before the overlap feed the output
// that starts first, the overlap both, the lines after it the output that
// ends last, in increasing line order, so each output sums its own terms
// in their order.
template <class V, int U, bool Ahead>
[[gnu::always_inline]] inline long up2_pair_groups(const double *const *a, const double *const *d,
                                                   const double *const *ca, const double *const *cd, const int *s,
                                                   const int *T, double *const *y, long i, long n) {
  constexpr int K = sizeof(V) / sizeof(double);
  const int e0 = s[0] + T[0], e1 = s[1] + T[1];
  const int from = s[0] < s[1] ? s[0] : s[1], both = s[0] < s[1] ? s[1] : s[0];
  const int upto = e0 < e1 ? e0 : e1, to = e0 < e1 ? e1 : e0;
  double *const y0 = y[0], *const y1 = y[1];  // read once, as in pair_groups
  for (; i + U * K <= n; i += U * K) {
    V sa[2][U] = {}, sd[2][U] = {};
    if (s[0] < s[1])
      up2_pair_lines<V, U, Ahead, true, false>(a, d, ca, cd, s, from, both, i, sa, sd);
    else
      up2_pair_lines<V, U, Ahead, false, true>(a, d, ca, cd, s, from, both, i, sa, sd);
    up2_pair_lines<V, U, Ahead, true, true>(a, d, ca, cd, s, both, upto, i, sa, sd);
    if (e0 > e1)
      up2_pair_lines<V, U, Ahead, true, false>(a, d, ca, cd, s, upto, to, i, sa, sd);
    else
      up2_pair_lines<V, U, Ahead, false, true>(a, d, ca, cd, s, upto, to, i, sa, sd);
#pragma GCC unroll 8
    for (int u = 0; u < U; ++u) {
      store(y0 + i + u * K, V(sd[0][u] + sa[0][u]));
      store(y1 + i + u * K, V(sd[1][u] + sa[1][u]));
    }
  }
  return i;
}

template <class V, int U, bool Ahead>
[[gnu::always_inline]] inline void up2_with(const double *const *a, const double *ca, int Ta, const double *const *d,
                                            const double *cd, int Td, double *y, long n);

template <class V, int U>
[[gnu::always_inline]] inline void up2_pair(const double *const *a, const double *const *d, int,
                                            const double *const *ca, const double *const *cd, const int *s,
                                            const int *T, double *const *y, long n, bool ahead) {
  if (s[0] + T[0] < s[1] || s[1] + T[1] < s[0]) {  // apart: one output at a time
    for (int h = 0; h < 2; ++h)
      if (ahead)
        up2_with<V, U, true>(a + s[h], ca[h], T[h], d + s[h], cd[h], T[h], y[h], n);
      else
        up2_with<V, U, false>(a + s[h], ca[h], T[h], d + s[h], cd[h], T[h], y[h], n);
    return;
  }
  long i = ahead ? up2_pair_groups<V, U, true>(a, d, ca, cd, s, T, y, 0, n)
                 : up2_pair_groups<V, U, false>(a, d, ca, cd, s, T, y, 0, n);
  narrowing<V>([&]<class W>(long at) { return up2_pair_groups<W, 1, false>(a, d, ca, cd, s, T, y, at, n); }, i);
}

template <class V, int U, bool Ahead>
[[gnu::always_inline]] inline void up2_with(const double *const *a, const double *ca, int Ta, const double *const *d,
                                            const double *cd, int Td, double *y, long n) {
  long i = up2_groups<V, U, Ahead>(a, ca, Ta, d, cd, Td, y, 0, n);
  i = up2_groups<V, 1, Ahead>(a, ca, Ta, d, cd, Td, y, i, n);
  narrowing<typename Narrower<V>::type>(
      [&]<class W>(long at) { return up2_groups<W, 1, false>(a, ca, Ta, d, cd, Td, y, at, n); }, i);
}

template <class V, int U>
[[gnu::always_inline]] inline void up2(const double *const *a, const double *ca, int Ta, const double *const *d,
                                       const double *cd, int Td, double *y, long n, bool ahead) {
  if (ahead)
    up2_with<V, U, true>(a, ca, Ta, d, cd, Td, y, n);
  else
    up2_with<V, U, false>(a, ca, Ta, d, cd, Td, y, n);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define KELDA_AVX512 [[gnu::target("avx512f"), gnu::flatten]]
#define KELDA_AVX2 [[gnu::target("avx2"), gnu::flatten]]
#else
#define KELDA_AVX512 [[gnu::flatten]]
#define KELDA_AVX2 [[gnu::flatten]]
#endif
// 0 baseline, 1 AVX2, 2 AVX-512: the set the kernels use (kernels.hpp).
int widest() { return static_cast<int>(vectors_in_use()); }

KELDA_AVX512 void keep2_avx512(const double *const *line, const double *c0, const double *c1, int T, double *y0,
                               double *y1, long n) {
  keep2<v8, 4>(line, c0, c1, T, y0, y1, n);
}
KELDA_AVX2 void keep2_avx2(const double *const *line, const double *c0, const double *c1, int T, double *y0,
                           double *y1, long n) {
  keep2<v4, 4>(line, c0, c1, T, y0, y1, n);
}
[[gnu::flatten]] void keep2_base(const double *const *line, const double *c0, const double *c1, int T, double *y0,
                                 double *y1, long n) {
  keep2<v2, 4>(line, c0, c1, T, y0, y1, n);
}
KELDA_AVX512 void pair_avx512(const double *const *line, const double *c0, const double *c1, int T, double *const *y,
                              long n, bool outAhead) {
  pair<v8, 4>(line, c0, c1, T, y, n, outAhead);
}
KELDA_AVX2 void pair_avx2(const double *const *line, const double *c0, const double *c1, int T, double *const *y,
                          long n, bool outAhead) {
  pair<v4, 2>(line, c0, c1, T, y, n, outAhead);
}
[[gnu::flatten]] void pair_base(const double *const *line, const double *c0, const double *c1, int T,
                                double *const *y, long n, bool outAhead) {
  pair<v2, 2>(line, c0, c1, T, y, n, outAhead);
}
KELDA_AVX512 void up2_pair_avx512(const double *const *a, const double *const *d, int L, const double *const *ca,
                                  const double *const *cd, const int *s, const int *T, double *const *y, long n,
                                  bool ahead) {
  up2_pair<v8, 4>(a, d, L, ca, cd, s, T, y, n, ahead);
}
KELDA_AVX2 void up2_pair_avx2(const double *const *a, const double *const *d, int L, const double *const *ca,
                              const double *const *cd, const int *s, const int *T, double *const *y, long n,
                              bool ahead) {
  up2_pair<v4, 4>(a, d, L, ca, cd, s, T, y, n, ahead);
}
[[gnu::flatten]] void up2_pair_base(const double *const *a, const double *const *d, int L, const double *const *ca,
                                    const double *const *cd, const int *s, const int *T, double *const *y, long n,
                                    bool ahead) {
  up2_pair<v2, 2>(a, d, L, ca, cd, s, T, y, n, ahead);
}
KELDA_AVX512 void up2_avx512(const double *const *a, const double *ca, int Ta, const double *const *d,
                             const double *cd, int Td, double *y, long n, bool ahead) {
  up2<v8, 4>(a, ca, Ta, d, cd, Td, y, n, ahead);
}
KELDA_AVX2 void up2_avx2(const double *const *a, const double *ca, int Ta, const double *const *d, const double *cd,
                         int Td, double *y, long n, bool ahead) {
  up2<v4, 4>(a, ca, Ta, d, cd, Td, y, n, ahead);
}
[[gnu::flatten]] void up2_base(const double *const *a, const double *ca, int Ta, const double *const *d,
                               const double *cd, int Td, double *y, long n, bool ahead) {
  up2<v2, 4>(a, ca, Ta, d, cd, Td, y, n, ahead);
}

}  // namespace

void lines_keep2(const double *const *line, const double *c0, const double *c1, int T, double *y0, double *y1,
                 long n) noexcept {
  switch (widest()) {
    case 2: return keep2_avx512(line, c0, c1, T, y0, y1, n);
    case 1: return keep2_avx2(line, c0, c1, T, y0, y1, n);
    default: return keep2_base(line, c0, c1, T, y0, y1, n);
  }
}

namespace {

void keep2_pair(const double *const *line, const double *c0, const double *c1, int T, double *y0, double *y1,
                double *z0, double *z1, long n, bool outAhead) {
  double *const y[4] = {y0, y1, z0, z1};
  switch (widest()) {
    case 2: return pair_avx512(line, c0, c1, T, y, n, outAhead);
    case 1: return pair_avx2(line, c0, c1, T, y, n, outAhead);
    default: return pair_base(line, c0, c1, T, y, n, outAhead);
  }
}

}  // namespace

void lines_keep2_pair(const double *const *line, const double *c0, const double *c1, int T, double *y0, double *y1,
                      double *z0, double *z1, long n) noexcept {
  keep2_pair(line, c0, c1, T, y0, y1, z0, z1, n, false);
}

void lines_keep2_pair_ahead(const double *const *line, const double *c0, const double *c1, int T, double *y0,
                            double *y1, double *z0, double *z1, long n) noexcept {
  keep2_pair(line, c0, c1, T, y0, y1, z0, z1, n, true);
}

void lines_up2(const double *const *a, const double *ca, int Ta, const double *const *d, const double *cd, int Td,
               double *y, long n, bool ahead) noexcept {
  switch (widest()) {
    case 2: return up2_avx512(a, ca, Ta, d, cd, Td, y, n, ahead);
    case 1: return up2_avx2(a, ca, Ta, d, cd, Td, y, n, ahead);
    default: return up2_base(a, ca, Ta, d, cd, Td, y, n, ahead);
  }
}

void lines_up2_pair(const double *const *a, const double *const *d, int L, const double *ca0, const double *cd0,
                    int s0, int T0, const double *ca1, const double *cd1, int s1, int T1, double *y0, double *y1,
                    long n, bool ahead) noexcept {
  const double *const ca[2] = {ca0, ca1}, *const cd[2] = {cd0, cd1};
  const int s[2] = {s0, s1}, T[2] = {T0, T1};
  double *const y[2] = {y0, y1};
  switch (widest()) {
    case 2: return up2_pair_avx512(a, d, L, ca, cd, s, T, y, n, ahead);
    case 1: return up2_pair_avx2(a, d, L, ca, cd, s, T, y, n, ahead);
    default: return up2_pair_base(a, d, L, ca, cd, s, T, y, n, ahead);
  }
}

}  // namespace kelda::kernel
