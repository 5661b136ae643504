// Convolution kernels shared by every transform.
//
// Both kernels work block by block. A block first stages the input samples it
// needs into a small local buffer (zeros where the input has no sample; in the
// forward kernel the even and odd samples go to separate halves, so that
// downsampling becomes contiguous), then one register-blocked micro-kernel
// computes the outputs: eight accumulators per filter stay in registers while
// the taps are applied one by one, from the last filter tap to the first.
// Filters longer than kMaxTaps take a plain loop with the same order.
#include "kernels.hpp"

#include "sizes.hpp"

// The vector types of vectors.hpp never cross a function boundary (all is
// inlined into the kernel entry points), so the ABI note about passing AVX
// vectors does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "vectors.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kelda::kernel {
namespace {

constexpr long kBlock = 256;    // outputs per staged block
constexpr int kMaxTaps = 512;   // longer filters take the plain loop

using namespace vectors;

// The instruction sets the kernels are built for: the vector type the
// micro-kernel works in and how many outputs it keeps in registers at once
// (enough independent chains of adds to keep the adders busy).
struct Baseline {
  using V = v4;
  static constexpr int W = 8;
};
struct Avx2 {
  using V = v4;
  static constexpr int W = 8;
};
struct Avx512 {
  using V = v8;
  static constexpr int W = 64;
};

// Every lane c.
template <typename V>
[[gnu::always_inline]] inline V splat(double c) {
  if constexpr (sizeof(V) == sizeof(v8))
    return V{c, c, c, c, c, c, c, c};
  else
    return V{c, c, c, c};
}

// The even and the odd samples of the concatenation a, b.
template <typename V>
[[gnu::always_inline]] inline void deinterleave(const V &a, const V &b, V &ev, V &od) {
  if constexpr (sizeof(V) == sizeof(v8)) {
    ev = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
    od = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
  } else {
    ev = __builtin_shufflevector(a, b, 0, 2, 4, 6);
    od = __builtin_shufflevector(a, b, 1, 3, 5, 7);
  }
}

// Its inverse: lo, hi = a[0], b[0], a[1], b[1], ... (lo the first half).
template <typename V>
[[gnu::always_inline]] inline void interleave(const V &a, const V &b, V &lo, V &hi) {
  if constexpr (sizeof(V) == sizeof(v8)) {
    lo = __builtin_shufflevector(a, b, 0, 8, 1, 9, 2, 10, 3, 11);
    hi = __builtin_shufflevector(a, b, 4, 12, 5, 13, 6, 14, 7, 15);
  } else {
    lo = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    hi = __builtin_shufflevector(a, b, 2, 6, 3, 7);
  }
}

// Calls body(std::integral_constant<int, K>{}) for the K in [0, N) equal to
// k: picks the build of a loop compiled for that value. False when k is
// outside [0, N).
template <int N, typename Body>
[[gnu::always_inline]] inline bool with_constant(long k, const Body &body) {
  return [&]<std::size_t... K>(std::index_sequence<K...>) {
    return ((k == static_cast<long>(K) ? (body(std::integral_constant<int, static_cast<int>(K)>{}), true) : false) ||
            ...);
  }(std::make_index_sequence<N>{});
}

using kelda::sizes::floor_div;

// Micro-kernel: for W consecutive outputs w, branch b accumulates
//     acc_b[w] = acc_b[w] + src_b[offs[t] + w] * coef_b[t],   t = 0 .. T-1
// in tap order t, starting from +0, in vectors of V (W a multiple of its
// lanes) or one output at a time (W = 1). Each coefficient comes broadcast
// to a whole vector.
// With SHARED every branch reads the same source (src[0]): one load feeds all.
// With LANES (eight vectors of eight lanes, keep_lanes), each branch's sums
// are transposed in registers and lane l goes to out_b[stride*l ..+ 8).
template <typename V, int NB, bool SHARED, int W, bool LANES = false>
inline void micro(const double *const *src, const long *offs, const V *const *coef, int T, double *const *out,
                  long stride = 0) {
  constexpr int lanes = sizeof(V) / sizeof(double);
  if constexpr (W % lanes == 0) {
    constexpr int Q = W / lanes;
    V acc[NB][Q] = {};
    for (int t = 0; t < T; ++t) {
      const long o = offs[t];
      if constexpr (SHARED) {
        V v[Q];
        for (int q = 0; q < Q; ++q) v[q] = load<V>(src[0] + o + lanes * q);
        for (int b = 0; b < NB; ++b) {
          const V cv = coef[b][t];
          for (int q = 0; q < Q; ++q) acc[b][q] = v[q] * cv + acc[b][q];
        }
      } else {
        for (int b = 0; b < NB; ++b) {
          const V cv = coef[b][t];
          for (int q = 0; q < Q; ++q) acc[b][q] = load<V>(src[b] + o + lanes * q) * cv + acc[b][q];
        }
      }
    }
    if constexpr (LANES) {
      static_assert(sizeof(V) == sizeof(v8) && Q == 8);
      for (int b = 0; b < NB; ++b) {
        transpose(acc[b]);
        for (int l = 0; l < 8; ++l) store<V>(out[b] + stride * l, acc[b][l]);
      }
    } else {
      for (int b = 0; b < NB; ++b)
        for (int q = 0; q < Q; ++q) store<V>(out[b] + lanes * q, acc[b][q]);
    }
  } else {
    double acc[NB][W] = {};
    for (int t = 0; t < T; ++t)
      for (int b = 0; b < NB; ++b)
        for (int w = 0; w < W; ++w) acc[b][w] = src[b][offs[t] + w] * coef[b][t][0] + acc[b][w];
    for (int b = 0; b < NB; ++b)
      for (int w = 0; w < W; ++w) out[b][w] = acc[b][w];
  }
}

// Run the micro-kernel over `count` outputs: whole groups of S::W, then one
// vector at a time, then one output at a time.
template <typename S, int NB, bool SHARED>
void run(const double *const *src, const long *offs, const typename S::V *const *coef, int T, double *const *out,
         long count) {
  using V = typename S::V;
  constexpr int lanes = sizeof(V) / sizeof(double);
  long r = 0;
  auto group = [&]<int W>(long r) {
    const double *s[NB];
    double *o[NB];
    for (int b = 0; b < NB; ++b) s[b] = src[b] + r, o[b] = out[b] + r;
    micro<V, NB, SHARED, W>(s, offs, coef, T, o);
  };
  for (; r + S::W <= count; r += S::W) group.template operator()<S::W>(r);
  for (; r + lanes <= count; r += lanes) group.template operator()<lanes>(r);
  for (; r < count; ++r) group.template operator()<1>(r);
}

// ev[t] = src[2t], od[t] = src[2t + 1] for t < count.
template <typename V>
void split(const double *src, double *ev, double *od, long count) {
  constexpr int lanes = sizeof(V) / sizeof(double);
  long t = 0;
  for (; t + lanes <= count; t += lanes) {
    V e, o;
    deinterleave(load<V>(src + 2 * t), load<V>(src + 2 * t + lanes), e, o);
    store<V>(ev + t, e);
    store<V>(od + t, o);
  }
  for (; t < count; ++t) {
    ev[t] = src[2 * t];
    od[t] = src[2 * t + 1];
  }
}

#if defined(__x86_64__)
[[gnu::target("avx512f")]] inline void stream_line(double *p, const v8 &v) { _mm512_stream_pd(p, (__m512d)v); }
[[gnu::target("avx")]] inline void stream_line(double *p, const v4 &lo, const v4 &hi) {
  _mm256_stream_pd(p, (__m256d)lo);
  _mm256_stream_pd(p + 4, (__m256d)hi);
}
inline void stream_line(double *p, const double *v) {
  for (int k = 0; k < 8; k += 2) _mm_stream_pd(p + k, _mm_loadu_pd(v + k));
}
inline void end_streams() { _mm_sfence(); }
#else
inline void stream_line(double *p, const v8 &v) { store<v8>(p, v); }
inline void stream_line(double *p, const v4 &lo, const v4 &hi) { store<v4>(p, lo), store<v4>(p + 4, hi); }
inline void stream_line(double *p, const double *v) { std::copy(v, v + 8, p); }
inline void end_streams() {}
#endif

bool whole_doubles(const double *p) { return reinterpret_cast<std::uintptr_t>(p) % sizeof(double) == 0; }

// How many doubles p lies past a boundary of `lanes` doubles (0 when p is
// not on a double's boundary).
long lanes_past(const double *p, long lanes) {
  return whole_doubles(p) ? static_cast<long>(reinterpret_cast<std::uintptr_t>(p) / sizeof(double) % lanes) : 0;
}

// Vectors written in order, v_j to p[lanes * j ..), with non-temporal stores
// of whole aligned vectors. p starts R lanes past a vector boundary: the
// aligned vector that ends in v_j holds the last R lanes of v_{j-1} and the
// first lanes - R of v_j. v_0 is stored as it comes, and the last vector once
// more by finish(), for the lanes at either end of the run that share an
// aligned vector with values around it. A vector store that straddles two
// lines, or a line that a plain store reads before it writes, costs a pass
// bound by its stores more than the shift.
template <typename V>
struct Streamed {  // elsewhere than on x86-64: plain stores
  double *p;
  explicit Streamed(double *to) : p(to) {}
  void put(long at, const V &v) { store<V>(p + at, v); }
  void finish() const {}
};
#if defined(__x86_64__)
template <>
struct Streamed<v8> {
  double *p;
  long R, last = 0;
  __m512i idx;
  v8 prev;
  [[gnu::target("avx512f")]] explicit Streamed(double *to)
      : p(to), R(lanes_past(to, 8)) {
    alignas(64) long long k[8];
    for (int q = 0; q < 8; ++q) k[q] = q < R ? 8 - R + q : 8 + q - R;
    idx = _mm512_load_si512(k);
  }
  [[gnu::target("avx512f")]] void put(long at, const v8 &v) {
    if (at == 0)
      store<v8>(p, v);
    else
      _mm512_stream_pd(p + at - R, _mm512_permutex2var_pd((__m512d)prev, idx, (__m512d)v));
    prev = v, last = at;
  }
  void finish() const {
    if (R != 0) store<v8>(p + last, prev);
  }
};
template <>
struct Streamed<v4> {
  double *p;
  long R, last = 0;
  __m256i idx, mask;
  v4 prev;
  [[gnu::target("avx2")]] explicit Streamed(double *to)
      : p(to), R(lanes_past(to, 4)) {
    // Both vectors turned R lanes on (32-bit halves), then lanes below R from the first.
    alignas(32) int k[8];
    alignas(32) long long m[4];
    for (int q = 0; q < 8; ++q) k[q] = (q - 2 * static_cast<int>(R) + 8) % 8;
    for (int q = 0; q < 4; ++q) m[q] = q < R ? -1 : 0;
    idx = _mm256_load_si256(reinterpret_cast<const __m256i *>(k));
    mask = _mm256_load_si256(reinterpret_cast<const __m256i *>(m));
  }
  [[gnu::target("avx2")]] void put(long at, const v4 &v) {
    if (at == 0) {
      store<v4>(p, v);
    } else {
      const __m256d a = _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(_mm256_castpd_si256((__m256d)prev), idx));
      const __m256d b = _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(_mm256_castpd_si256((__m256d)v), idx));
      _mm256_stream_pd(p + at - R, _mm256_blendv_pd(b, a, _mm256_castsi256_pd(mask)));
    }
    prev = v, last = at;
  }
  void finish() const {
    if (R != 0) store<v4>(p + last, prev);
  }
};
#endif

// dst[t] = src[t] for t < count, the whole 64-byte lines of dst with
// non-temporal stores (the caller ends the call with end_streams(), which
// orders them before whatever follows).
template <typename S>
void stream(double *dst, const double *src, long count) {
  long t = 0;
  if (whole_doubles(dst)) {
    const long head = std::min<long>(count, (8 - lanes_past(dst, 8)) % 8);
    std::copy(src, src + head, dst);
    for (t = head; t + 8 <= count; t += 8) {
      if constexpr (std::is_same_v<S, Avx512>)
        stream_line(dst + t, load<v8>(src + t));
      else if constexpr (std::is_same_v<S, Avx2>)
        stream_line(dst + t, load<v4>(src + t), load<v4>(src + t + 4));
      else
        stream_line(dst + t, src + t);
    }
  }
  std::copy(src + t, src + count, dst + t);
}

// dst[t] = sample p0 + step*t of the concatenated pieces (zero outside them),
// for t < count.
void stage(const Pieces &x, long p0, int step, long count, double *dst) {
  // The pieces are consecutive: they cover t in [first, last) and leave zeros
  // on either side.
  const long total = x.len[0] + x.len[1] + x.len[2];
  const long first = std::min(count, std::max(0L, -floor_div(p0, step)));
  const long last = std::max(first, std::min(count, -floor_div(p0 - total, step)));
  std::fill(dst, dst + first, 0.0);
  std::fill(dst + last, dst + count, 0.0);
  long g = 0;  // global index of the piece's first sample
  for (int k = 0; k < 3; ++k) {
    const long len = x.len[k];
    if (len > 0) {
      // t with g <= p0 + step*t < g + len
      const long lo = std::max(first, -floor_div(p0 - g, step));
      const long hi = std::min(last, -floor_div(p0 - g - len, step));
      const double *src = x.data[k] + (p0 - g);
      if (step == 1)
        std::copy(src + lo, src + std::max(lo, hi), dst + lo);
      else
        for (long t = lo; t < hi; ++t) dst[t] = src[step * t];
    }
    g += len;
  }
}

// ev[t] = sample p0 + 2t, od[t] = sample p0 + 2t + 1 of the concatenated
// pieces (zero outside them), for t < count: the pairs inside the middle
// piece are split in one pass, read in place, and only those at the ends
// are staged sample by sample (in a short line, such as a column of a
// matrix, the ends are a large share of the blocks).
template <typename V>
void stage_split(const Pieces &x, long p0, long count, double *ev, double *od) {
  const long lo = x.len[0], hi = x.len[0] + x.len[1];
  // t with lo <= p0 + 2t and p0 + 2t + 1 < hi
  const long a = std::clamp(-floor_div(p0 - lo, 2), 0L, count);
  const long b = std::clamp(floor_div(hi - p0 - 2, 2) + 1, a, count);
  for (int ph = 0; ph < 2; ++ph) {
    double *dst = ph == 0 ? ev : od;
    stage(x, p0 + ph, 2, a, dst);
    stage(x, p0 + ph + 2 * b, 2, count - b, dst + b);
  }
  if (b > a) split<V>(x.data[1] + (p0 + 2 * a - lo), ev + a, od + a, b - a);
}

// Pairs of samples from address `at` to the next 64-byte boundary, when
// `at` is 16-byte aligned (0 otherwise): where a run that moves on two
// samples at a time starts loading or storing whole cache lines.
long pairs_to_line(std::uintptr_t at) { return at % 16 == 0 ? static_cast<long>(-(at / 16) & 3) : 0; }

double sample(const Pieces &x, long p) {
  for (int k = 0; k < 3; ++k) {
    if (p >= 0 && p < x.len[k]) return x.data[k][p];
    p -= x.len[k];
  }
  return 0.0;
}

// Plain form of the forward kernel for very long filters (and for the
// outputs of a dilated call that do not read the middle piece alone).
template <int NF>
void keep_plain(const Pieces &x, const double *const *f, int F, long first, int step, double *const *y, long n,
                long dil = 1) {
  const long len = x.len[0] + x.len[1] + x.len[2];
  for (long i = 0; i < n; ++i) {
    double acc[NF] = {};
    for (int j = F - 1; j >= 0; --j) {
      const long p = first + step * i - dil * j;
      if (p < 0 || p >= len) continue;
      const double v = sample(x, p);
      for (int k = 0; k < NF; ++k) acc[k] = v * f[k][j] + acc[k];
    }
    for (int k = 0; k < NF; ++k) y[k][i] = acc[k];
  }
}

// y_k[i] = sum_{j=F-1..0} f_k[j] * x[first + step*i - j] for NF filters at once,
// consecutive outputs in the lanes of a vector.
// Block outputs i0 + r read x[w0 + step*r + (F-1-j)], w0 = first + step*i0 - (F-1):
// tap j reads phase (F-1-j) % step of the staged window at offset (F-1-j) / step.
template <typename S, int NF>
class Phases {
 public:
  Phases(const double *const *f, int F, int step) : F_(F), step_(step), phaseLen_(kBlock + (F - 1) / step + 1) {
    for (int t = 0; t < F; ++t) {
      const int k = t, j = F - 1 - t;  // taps from the last to the first
      offs_[t] = (k % step) * phaseLen_ + k / step;
      for (int b = 0; b < NF; ++b) coef_[b][t] = splat<V>(f[b][j]);
    }
  }

  void operator()(const Pieces &x, long first, double *const *y, long n) {
    const double *src[NF];
    const V *cf[NF];
    for (int b = 0; b < NF; ++b) src[b] = buf_.data(), cf[b] = coef_[b].data();
    for (long i0 = 0; i0 < n; i0 += kBlock) {
      const long nb = std::min(kBlock, n - i0);
      const long w0 = first + step_ * i0 - (F_ - 1);
      const long need = nb + (F_ - 1) / step_ + 1;
      if (step_ == 2) {
        stage_split<V>(x, w0, need, buf_.data(), buf_.data() + phaseLen_);
      } else {
        for (int ph = 0; ph < step_; ++ph) stage(x, w0 + ph, step_, need, buf_.data() + ph * phaseLen_);
      }
      double *out[NF];
      for (int b = 0; b < NF; ++b) out[b] = y[b] + i0;
      run<S, NF, true>(src, offs_.data(), cf, F_, out, nb);
    }
  }

 private:
  using V = typename S::V;
  int F_, step_;
  long phaseLen_;
  std::array<long, kMaxTaps> offs_;
  std::array<V, kMaxTaps> coef_[NF];
  std::array<double, 2 * (kBlock + kMaxTaps + 1)> buf_;
};

template <typename S, int NF>
void keep_phases(const Pieces &x, const double *const *f, int F, long first, int step, double *const *y, long n) {
  Phases<S, NF>(f, F, step)(x, first, y, n);
}

// The forward kernel with step 2 on 512-bit vectors, each lane its own run
// of outputs. An unaligned 64-byte load straddles two cache lines, and with
// consecutive outputs in the lanes seven taps in eight read that way; here
// every tap reads whole aligned rows. Two kernels run this way: keep_lanes
// below, whose 8 lanes are runs of one signal's outputs (an eighth of the
// call each, or kColumns apart), and the kernel over many signals
// (conv_keep2_signals), one signal per lane.
// Filters of kLanesFrom to kLanesTo taps take it (shorter ones measured
// slower: the transposes cost them more than they save).
constexpr long kColumns = 128;  // outputs of a lane in one block, at most
constexpr int kLanesFrom = 16, kLanesTo = 64;
// Rows of each phase a block of kColumns outputs may read.
constexpr long kLaneRows = (kColumns + kLanesTo / 2 + 7) / 8 * 8;

// One block of 8 lanes: lane l's samples start at lane[l], and sample
// 2k + p of a lane is row k of phase p, `rows` rows per phase (whole
// transposes). The rows are made in `grid` by transposing each lane's run
// of samples (which splits even and odd samples on the way) as the outputs
// come to need them, so that the transposes overlap the sums before; tap t
// of output g reads row g + t/2 of phase t%2 (offs[t] = 8 * (t%2 * rows +
// t/2)); the sums of 8 outputs are transposed back, and output g of lane l
// for filter b goes to held[b][stride*l + g], for g < nb rounded up to 8.
// Each lane's samples are fetched kAhead samples ahead, as a stream of their
// own, up to `reach` samples from its start (none with 0).
constexpr long kAhead = 64;

template <int NF>
void lane_block(const double *const *lane, long rows, long nb, int F, const long *offs, const v8 *const *cf,
                double *grid, double *const *held, long stride, long reach) {
  const int T = (F + 1) / 2;  // taps of the longer phase
  long ready = 0;
  for (long g0 = 0; g0 < nb; g0 += 8) {
    for (; ready < std::min(rows, g0 + 8 + T - 1); ready += 8)
      for (int half = 0; half < 2; ++half) {
        v8 r[8];
        const long next = std::min(2 * ready + 8 * half + kAhead, reach - 1);
        for (int l = 0; l < 8; ++l) {
          r[l] = load<v8>(lane[l] + 2 * ready + 8 * half);
          if (reach > 0) __builtin_prefetch(lane[l] + next);
        }
        transpose(r);
        // r[c] is sample 2*ready + 8*half + c of every lane: row ready + 4*half + c/2 of phase c%2.
        for (int c = 0; c < 8; ++c) store<v8>(grid + 8 * ((c % 2) * rows + ready + 4 * half + c / 2), r[c]);
      }
    const double *s[NF];
    double *out[NF];
    for (int b = 0; b < NF; ++b) s[b] = grid + 8 * g0, out[b] = held[b] + g0;
    micro<v8, NF, true, 64, true>(s, offs, cf, F, out, stride);
  }
}

// Taps in the order of the lane kernels: tap t (filter tap F-1-t) of filter
// b broadcast to coef[b][t].
template <int NF>
void lane_taps(const double *const *f, int F, std::array<v8, kLanesTo> *coef) {
  for (int t = 0; t < F; ++t)
    for (int b = 0; b < NF; ++b) coef[b][t] = splat<v8>(f[b][F - 1 - t]);
}

// Row offsets of the taps in a grid of `rows` rows per phase.
void lane_offsets(int F, long rows, long *offs) {
  for (int t = 0; t < F; ++t) offs[t] = 8 * ((t % 2) * rows + t / 2);
}

// keep_lanes: outputs [i0, i0 + 8*span) in 8 lanes of `span` outputs (a
// multiple of kColumns), lane l holding outputs i0 + l*span + g, g < span,
// whose samples start at x[w0 + 2*(i0 + l*span)]; a block takes the next
// kColumns outputs of every lane. Every output keeps the order and the terms
// of keep() below. Returns the outputs done (whole blocks); the caller
// computes the rest.
template <int NF>
long keep_lanes(const Pieces &x, const double *const *f, int F, long first, double *const *y, long n) {
  constexpr long block = 8 * kColumns;
  if (n < block || F < kLanesFrom || F > kLanesTo) return 0;
  const int T = (F + 1) / 2;                         // taps of the longer phase
  const long rows = (kColumns + T - 1 + 7) / 8 * 8;  // rows of each phase, whole transposes
  alignas(64) std::array<double, 2 * 8 * kLaneRows> grid;
  alignas(64) std::array<double, 8 * 2 * kLaneRows> staged;
  std::array<long, kLanesTo> offs;
  std::array<v8, kLanesTo> coef[NF];
  lane_taps<NF>(f, F, coef);
  lane_offsets(F, rows, offs.data());
  const v8 *cf[NF];
  for (int b = 0; b < NF; ++b) cf[b] = coef[b].data();
  const long w0 = first - (F - 1), lo = x.len[0], hi = x.len[0] + x.len[1];
  const auto lanes = [&](long i0, long span) {
    for (long k = 0; k < span; k += kColumns) {
      const double *lane[8];
      // Samples of every lane that may be fetched ahead: while the lanes read
      // the middle piece in place, on into the lane's next block (in long
      // lanes, where the lane goes on: 2^20 samples, 20 taps, 0.75 against
      // 0.77 to 0.94 ms stopping at the block's end).
      long reach = hi - (w0 + 2 * (i0 + 7 * span + k));
      for (int l = 0; l < 8; ++l) {
        const long start = w0 + 2 * (i0 + l * span + k);
        if (start >= lo && start + 2 * rows <= hi) {
          lane[l] = x.data[1] + (start - lo);
        } else {
          stage(x, start, 1, 2 * rows, staged.data() + l * 2 * rows);
          lane[l] = staged.data() + l * 2 * rows;
          reach = 2 * rows;
        }
      }
      reach = std::min(reach, 2 * rows + kAhead);
      double *out[NF];
      for (int b = 0; b < NF; ++b) out[b] = y[b] + i0 + k;
      lane_block<NF>(lane, rows, kColumns, F, offs.data(), cf, grid.data(), out, span, reach);
    }
  };
  // The call runs in 8 long lanes, one eighth of it each: every lane reads
  // one stream of samples and writes one stream of sums per filter for the
  // whole call, which the hardware prefetchers follow, and the sums go
  // straight from the transposes to the outputs, a 64-byte run per lane and
  // filter for each group of 8 outputs. (With lanes kColumns apart, a lane's
  // run of samples ended after 2 KiB; calls of 2^23 samples and more then
  // held each block's sums and copied them out by a string move, as the
  // direct stores were slower there. In long lanes the direct stores are
  // faster: 20 taps, 2^24 samples 17.9 to 21.0 against 27.7 to 27.9 ms
  // held, 2^23 8.2 to 9.7 against 13.0 to 14.0 ms.) An odd number of
  // kColumns apart, the lanes' loads and stores fall in different sets of the
  // first-level cache.
  const long m = (n / block - 1) | 1;
  lanes(0, m * kColumns);
  long i0 = 8 * m * kColumns;
  for (; i0 + block <= n; i0 += block) lanes(i0, kColumns);
  return i0;
}

// The kernel over many signals (conv_keep2_signals) on up to 8 of them, one
// per lane (lanes past `count` repeat signal 0, and their sums are
// dropped). A block holds at most kColumns outputs of every signal; the
// outputs that read a signal's head extension, and those from where the
// rows would leave its middle piece, take blocks of their own, whose
// samples are staged.
void signals_group(const Pieces *x, int count, const double *const *f, int F, long first, double *const *y0,
                   double *const *y1, long n, bool streaming) {
  const int T = (F + 1) / 2;
  alignas(64) std::array<double, 2 * 8 * kLaneRows> grid;
  alignas(64) std::array<double, 8 * 2 * kLaneRows> staged;
  alignas(64) std::array<double, 2 * 8 * kColumns> held;
  std::array<long, kLanesTo> offs;
  std::array<v8, kLanesTo> coef[2];
  lane_taps<2>(f, F, coef);
  const v8 *cf[2] = {coef[0].data(), coef[1].data()};
  double *h[2] = {held.data(), held.data() + 8 * kColumns};
  // Block outputs i0 + g read samples w0 + 2(i0 + g) + t of each signal, t < F.
  const long w0 = first - (F - 1);
  const long lo = x[0].len[0], hi = lo + x[0].len[1];
  // Outputs from `inside` on read no sample before the middle piece.
  const long inside = std::clamp((lo - w0 + 1) / 2, 0L, n);
  for (long i0 = 0; i0 < n;) {
    long nb = std::min(kColumns, n - i0);
    if (i0 < inside) {
      nb = std::min(nb, inside - i0);
    } else {
      // The longest run of whole groups of 8 whose rows lie in the middle
      // piece, when there is one; the rest of the signal is staged.
      const long avail = std::max(0L, (hi - (w0 + 2 * i0)) / 2);
      const long fit = (avail / 8 * 8 - (T - 1)) / 8 * 8;
      if (fit >= 8) nb = std::min(nb, fit);
    }
    const long rows = ((nb + 7) / 8 * 8 + T - 1 + 7) / 8 * 8;
    lane_offsets(F, rows, offs.data());
    const double *lane[8];
    const long start = w0 + 2 * i0;
    for (int l = 0; l < 8; ++l) {
      const Pieces &s = x[l < count ? l : 0];
      if (start >= s.len[0] && start + 2 * rows <= s.len[0] + s.len[1]) {
        lane[l] = s.data[1] + (start - s.len[0]);
      } else {
        lane[l] = staged.data() + l * 2 * rows;
        stage(s, start, 1, 2 * rows, staged.data() + l * 2 * rows);
      }
    }
    lane_block<2>(lane, rows, nb, F, offs.data(), cf, grid.data(), h, kColumns, 0);
    for (int l = 0; l < count; ++l)
      for (int b = 0; b < 2; ++b) {
        const double *src = h[b] + kColumns * l;
        double *dst = (b == 0 ? y0 : y1)[l] + i0;
        if (streaming)
          stream<Avx512>(dst, src, nb);
        else
          std::copy_n(src, nb, dst);  // a string move: it writes whole lines without reading them first
      }
    i0 += nb;
  }
  if (streaming) end_streams();
}

// The forward kernel with step 2 for filters of at most kShortTaps taps, read
// in place: output i reads s[2i + t] with coefficient f[F-1-t], t = 0 .. F-1.
// Staging would copy every sample once more than the sums need. Here the
// samples 2i + 2k .. of a group of outputs are loaded as two vectors and
// split into even and odd lanes in registers: the even lanes are tap 2k, the
// odd ones tap 2k + 1. Every output keeps the order and the terms of
// keep_phases. Computes outputs [0, n) as far as the loads stay inside
// s[0 .. avail) and returns how many it did (whole groups). kShortTaps:
// kernels.hpp.

// Calls of fewer outputs (the lines of a 3-D transform) measured faster
// staged: the in-place kernel's set-up and its ends weigh on them.
constexpr long kShortFrom = 256;

bool short_forward(int F, int step, long n) { return step == 2 && F <= kShortTaps && n >= kShortFrom; }

template <typename V>
[[gnu::always_inline]] inline void split_pair(const double *p, V &ev, V &od) {
  deinterleave(load<V>(p), load<V>(p + sizeof(V) / sizeof(double)), ev, od);
}

// Lanes K .. K+7 of the concatenation a, b: the vector one sample on.
template <int K, typename V, std::size_t... I>
[[gnu::always_inline]] inline V shifted(const V &a, const V &b, std::index_sequence<I...>) {
  return __builtin_shufflevector(a, b, (K + static_cast<int>(I))...);
}

// With STREAMING, the outputs `streams` names go through Streamed (the plain
// build keeps its stores free of the test).
template <typename S, int NF, int F, bool STREAMING = false>
long keep_short(const double *s, long avail, const double *const *f, double *const *y, long n,
                Streams streams = Streams::none) {
  using V = typename S::V;
  constexpr int lanes = sizeof(V) / sizeof(double), Q = 2;  // outputs of a group: Q vectors
  constexpr int pairs = (F + 1) / 2;
  // On 512-bit vectors the later tap pairs are the first one's split moved
  // on by k lanes, taken from the split of the next vector (carried to the
  // next group): every load is then of the whole lines a 64-byte aligned
  // start gives.
  constexpr bool shift = lanes == 8 && pairs > 1;
  V coef[NF][2 * pairs];
  for (int b = 0; b < NF; ++b)
    for (int t = 0; t < 2 * pairs; ++t) coef[b][t] = splat<V>(t < F ? f[b][F - 1 - t] : 0.0);
  // A group of Q*lanes outputs at i loads s[2i .. 2i + 2*(pairs-1) + 2*Q*lanes),
  // or s[2i .. 2i + 2*(Q+1)*lanes) when it shifts.
  const long fit = std::min(n, shift ? avail / 2 - lanes : (avail - 2 * (pairs - 1)) / 2);
  double *out[NF];
  for (int b = 0; b < NF; ++b) out[b] = y[b];
  // The outputs that go past the cache: the last filter's (the details), or all.
  std::array<std::optional<Streamed<V>>, STREAMING ? NF : 0> sent;
  if constexpr (STREAMING && !std::is_same_v<S, Baseline>)
    for (int b = 0; b < NF; ++b)
      if (sends(streams, b == NF - 1) && whole_doubles(out[b]))
        sent[b].emplace(out[b]);
  long i = 0;
  V E[Q + 1], O[Q + 1];
  if constexpr (shift)
    if (Q * lanes <= fit) split_pair(s, E[0], O[0]);
  for (; i + Q * lanes <= fit; i += Q * lanes) {
    V acc[NF][Q] = {};
    auto tap_pair = [&](int k, int q, const V &ev, const V &od) {
#pragma GCC unroll 8
      for (int b = 0; b < NF; ++b) {
        acc[b][q] = ev * coef[b][2 * k] + acc[b][q];
        if (2 * k + 1 < F) acc[b][q] = od * coef[b][2 * k + 1] + acc[b][q];
      }
    };
    if constexpr (shift) {
#pragma GCC unroll 8
      for (int q = 1; q <= Q; ++q) split_pair(s + 2 * (i + lanes * q), E[q], O[q]);
#pragma GCC unroll 8
      for (int q = 0; q < Q; ++q) {
        tap_pair(0, q, E[q], O[q]);
        [&]<std::size_t... K>(std::index_sequence<K...>) {
          ((tap_pair(K + 1, q, shifted<K + 1>(E[q], E[q + 1], std::make_index_sequence<8>{}),
                     shifted<K + 1>(O[q], O[q + 1], std::make_index_sequence<8>{}))),
           ...);
        }(std::make_index_sequence<pairs - 1>{});
      }
      E[0] = E[Q], O[0] = O[Q];
    } else {
#pragma GCC unroll 8
      for (int k = 0; k < pairs; ++k)
#pragma GCC unroll 8
        for (int q = 0; q < Q; ++q) {
          V ev, od;
          split_pair(s + 2 * (i + lanes * q + k), ev, od);
          tap_pair(k, q, ev, od);
        }
    }
#pragma GCC unroll 8
    for (int b = 0; b < NF; ++b)
#pragma GCC unroll 8
      for (int q = 0; q < Q; ++q) {
        if constexpr (STREAMING) {
          if (sent[b]) {
            sent[b]->put(i + lanes * q, acc[b][q]);
            continue;
          }
        }
        store<V>(out[b] + i + lanes * q, acc[b][q]);
      }
  }
  if constexpr (STREAMING) {
    if (std::any_of(sent.begin(), sent.end(), [](const auto &o) { return o.has_value(); })) {
      end_streams();
      for (const auto &o : sent)
        if (o) o->finish();
    }
  }
  return i;
}

template <typename S, int NF, int... Fs>
long keep_short_any(const double *s, long avail, const double *const *f, int F, double *const *y, long n,
                    Streams streams, std::integer_sequence<int, Fs...>) {
  long done = 0;
  if constexpr (NF == 2) {
    if (streams != Streams::none) {
      ((F == Fs + 1 ? (done = keep_short<S, NF, Fs + 1, true>(s, avail, f, y, n, streams), 0) : 0), ...);
      return done;
    }
  }
  ((F == Fs + 1 ? (done = keep_short<S, NF, Fs + 1>(s, avail, f, y, n), 0) : 0), ...);
  return done;
}

// Outputs [from, n) of keep_short's sums one vector of outputs at a time,
// the last vector moved back to end at output n (it computes again, with
// the same bits, outputs already written): the outputs keep_short leaves
// after its last whole group. Stops where a vector's loads would leave
// s[0 .. avail) and returns where it stopped.
template <typename S, int NF, int F>
long keep_short_vectors(const double *s, long avail, const double *const *f, double *const *y, long from, long n) {
  using V = typename S::V;
  constexpr int lanes = sizeof(V) / sizeof(double), pairs = (F + 1) / 2;
  // The vector of outputs at i loads s[2i .. 2i + 2*(pairs-1) + 2*lanes).
  const auto fits = [&](long i) { return i >= 0 && i + lanes <= n && 2 * (i + pairs - 1 + lanes) <= avail; };
  if (from >= n || !fits(std::min(from, n - lanes))) return from;
  V coef[NF][2 * pairs];
  for (int b = 0; b < NF; ++b)
    for (int t = 0; t < 2 * pairs; ++t) coef[b][t] = splat<V>(t < F ? f[b][F - 1 - t] : 0.0);
  const auto vector_at = [&](long i) {
    V acc[NF] = {};
#pragma GCC unroll 8
    for (int k = 0; k < pairs; ++k) {
      V ev, od;
      split_pair(s + 2 * (i + k), ev, od);
#pragma GCC unroll 8
      for (int b = 0; b < NF; ++b) {
        acc[b] = ev * coef[b][2 * k] + acc[b];
        if (2 * k + 1 < F) acc[b] = od * coef[b][2 * k + 1] + acc[b];
      }
    }
    for (int b = 0; b < NF; ++b) store<V>(y[b] + i, acc[b]);
  };
  long i = from;
  for (; fits(i); i += lanes) vector_at(i);
  if (i < n && fits(n - lanes)) vector_at(n - lanes), i = n;
  return i;
}

// The forward kernel with step 2 for a filter of at most kShortTaps taps on
// a signal held whole in x[0 .. len): the outputs whose window lies inside
// it read it in place (keep_short, then keep_short_vectors), the others,
// and any the vectors could not reach, take the plain loop. Nothing is
// staged.
template <typename S, int NF, int F>
void keep_inside(const double *x, long len, const double *const *f, long first, double *const *y, long n) {
  Pieces whole;
  whole.data[1] = x, whole.len[1] = len;
  // Output i reads x[first + 2i - (F-1) .. first + 2i].
  const long lo = std::clamp(-floor_div(first - (F - 1), 2L), 0L, n);
  const long hi = std::clamp(floor_div(len - 1 - first, 2L) + 1, lo, n);
  const auto plain = [&](long i0, long i1) {
    if (i1 <= i0) return;
    double *at[NF];
    for (int b = 0; b < NF; ++b) at[b] = y[b] + i0;
    keep_plain<NF>(whole, f, F, first + 2 * i0, 2, at, i1 - i0);
  };
  plain(0, lo);
  long done = lo;
  if (hi > lo) {
    const double *s = x + (first + 2 * lo - (F - 1));
    const long avail = len - (first + 2 * lo - (F - 1));
    double *mid[NF];
    for (int b = 0; b < NF; ++b) mid[b] = y[b] + lo;
    const long grouped = keep_short<S, NF, F>(s, avail, f, mid, hi - lo);
    done = lo + keep_short_vectors<S, NF, F>(s, avail, f, mid, grouped, hi - lo);
  }
  plain(done, n);
}

// The forward kernel: on AVX-512 with step 2, whole blocks of outputs in
// strided lanes (keep_lanes); with step 2 and a short filter, the outputs
// whose samples lie in the middle piece read it in place (keep_short); the
// rest in consecutive lanes (keep_phases).
template <typename S, int NF>
void keep(const Pieces &x, const double *const *f, int F, long first, int step, double *const *y, long n,
          Streams streams) {
  if (F > kMaxTaps) return keep_plain<NF>(x, f, F, first, step, y, n);
  if (short_forward(F, step, n)) {
    // Output i reads samples first + 2i - (F-1) .. first + 2i. From output lo
    // on they start inside the middle piece, at a 64-byte boundary where the
    // samples' alignment allows it (each output moves 16 bytes on): loads of
    // whole cache lines.
    const long g = x.len[0];
    long lo = std::clamp(-floor_div(first - (F - 1) - g, 2L), 0L, n);
    const long skip = pairs_to_line(reinterpret_cast<std::uintptr_t>(x.data[1]) +
                                    sizeof(double) * (first + 2 * lo - (F - 1) - g));
    lo = std::min(n, lo + skip);
    const long base = first + 2 * lo - (F - 1) - g;
    double *mid[NF];
    for (int b = 0; b < NF; ++b) mid[b] = y[b] + lo;
    const long done = base >= 0 && base < x.len[1]
                          ? keep_short_any<S, NF>(x.data[1] + base, x.len[1] - base, f, F, mid, n - lo, streams,
                                                  std::make_integer_sequence<int, kShortTaps>{})
                          : 0;
    if (done > 0) {
      keep_phases<S, NF>(x, f, F, first, step, y, lo);
      double *rest[NF];
      for (int b = 0; b < NF; ++b) rest[b] = mid[b] + done;
      return keep_phases<S, NF>(x, f, F, first + 2 * (lo + done), step, rest, n - lo - done);
    }
  }
  if constexpr (std::is_same_v<S, Avx512>) {
    if (step == 2) {
      // The lanes start where the outputs meet a 64-byte boundary, when every
      // filter's do at the same output: each store of 8 sums then writes one
      // whole line.
      const auto line = [&](int b) { return reinterpret_cast<std::uintptr_t>(y[b]) % 64; };
      bool same = line(0) % sizeof(double) == 0;
      for (int b = 1; b < NF; ++b) same = same && line(b) == line(0);
      const long lead = same ? std::min(n, static_cast<long>((64 - line(0)) % 64 / sizeof(double))) : 0;
      double *at[NF];
      for (int b = 0; b < NF; ++b) at[b] = y[b] + lead;
      const long done = keep_lanes<NF>(x, f, F, first + 2 * lead, at, n - lead);
      if (done > 0) {
        keep_phases<S, NF>(x, f, F, first, step, y, lead);
        double *rest[NF];
        for (int b = 0; b < NF; ++b) rest[b] = at[b] + done;
        return keep_phases<S, NF>(x, f, F, first + 2 * (lead + done), step, rest, n - lead - done);
      }
    }
  }
  keep_phases<S, NF>(x, f, F, first, step, y, n);
}


// The forward kernel with a dilation d > 1: tap j reads x[first + step*i - d*j].
// With step 1, outputs whose window lies inside the middle piece read it in
// place: tap t (j = F-1-t, the last tap first) of output i sits d*t after the
// window's start first + i - d*(F-1). Every other output takes the plain loop.
template <typename S, int NF>
void keep_dilated(const Pieces &x, const double *const *f, int F, long first, int step, double *const *y, long n,
                  long dil) {
  long lo = n, hi = n;  // outputs [lo, hi) read in place
  if (step == 1 && F <= kMaxTaps) {
    const long g = x.len[0], span = dil * (F - 1);
    lo = std::clamp(g - first + span, 0L, n);
    hi = std::clamp(g + x.len[1] - first, lo, n);
  }
  if (lo > 0) keep_plain<NF>(x, f, F, first, step, y, lo, dil);
  if (hi > lo) {
    using V = typename S::V;
    std::array<long, kMaxTaps> offs;
    std::array<V, kMaxTaps> coef[NF];
    for (int t = 0; t < F; ++t) {
      offs[t] = dil * t;
      for (int b = 0; b < NF; ++b) coef[b][t] = splat<V>(f[b][F - 1 - t]);
    }
    const double *src[NF];
    const V *cf[NF];
    double *out[NF];
    for (int b = 0; b < NF; ++b) {
      src[b] = x.data[1] + (first + lo - dil * (F - 1) - x.len[0]);
      cf[b] = coef[b].data();
      out[b] = y[b] + lo;
    }
    run<S, NF, true>(src, offs.data(), cf, F, out, hi - lo);
  }
  if (n > hi) {
    double *rest[NF];
    for (int b = 0; b < NF; ++b) rest[b] = y[b] + hi;
    keep_plain<NF>(x, f, F, first + step * hi, step, rest, n - hi, dil);
  }
}

// The dilated synthesis (see conv_dilated_synthesis): each tap class of each
// branch accumulates in its own block of sums, read in place; a block's sums
// are then combined class by class. Tap t of a class list reads
// x_b[base + i + offs[t]], base = first - d*(F-1).
template <typename S>
void synthesis(const double *const *x, const double *const *f, int F, long first, long dil, int P, double scale,
               double *y, long n) {
  if (F > kMaxTaps) {
    for (long i = 0; i < n; ++i) {
      double acc[2][2] = {};
      for (int j = F - 1; j >= 0; --j)
        for (int b = 0; b < 2; ++b) acc[j % P][b] = x[b][first + i - dil * j] * f[b][j] + acc[j % P][b];
      y[i] = P == 1 ? scale * (acc[0][0] + acc[0][1]) : scale * ((acc[0][0] + acc[0][1]) + (acc[1][0] + acc[1][1]));
    }
    return;
  }
  struct Class {
    std::array<long, kMaxTaps> offs;
    std::array<typename S::V, kMaxTaps> coef[2];
    int T = 0;
    std::array<double, kBlock> acc[2];
  };
  Class cl[2];
  for (int j = F - 1; j >= 0; --j) {
    Class &c = cl[j % P];
    c.offs[c.T] = dil * (F - 1 - j);
    for (int b = 0; b < 2; ++b) c.coef[b][c.T] = splat<typename S::V>(f[b][j]);
    ++c.T;
  }
  const long base = first - dil * (F - 1);
  for (long i0 = 0; i0 < n; i0 += kBlock) {
    const long nb = std::min(kBlock, n - i0);
    const double *src[2] = {x[0] + base + i0, x[1] + base + i0};
    for (int c = 0; c < P; ++c) {
      Class &k = cl[c];
      const typename S::V *cf[2] = {k.coef[0].data(), k.coef[1].data()};
      double *out[2] = {k.acc[0].data(), k.acc[1].data()};
      if (k.T > 0)
        run<S, 2, false>(src, k.offs.data(), cf, k.T, out, nb);
      else
        for (int b = 0; b < 2; ++b) std::fill_n(out[b], nb, 0.0);
    }
    double *yp = y + i0;
    if (P == 1)
      for (long r = 0; r < nb; ++r) yp[r] = scale * (cl[0].acc[0][r] + cl[0].acc[1][r]);
    else
      for (long r = 0; r < nb; ++r)
        yp[r] = scale * ((cl[0].acc[0][r] + cl[0].acc[1][r]) + (cl[1].acc[0][r] + cl[1].acc[1][r]));
  }
}

// The inverse's micro-kernel over both output parities at once. Each
// parity p reads the staged coefficients at offsets u in [lo_p, hi_p), its
// tap u - lo_p, in increasing u; the two ranges overlap, so a vector loaded
// at offset u feeds both parities' sums where both take it. For W
// consecutive pairs w and each branch b:
//     acc_pb[w] = acc_pb[w] + src_b[u + w] * coef_pb[u - lo_p],  u = lo_p .. hi_p - 1
// from +0: every sum keeps the order of the parity taken alone. The pairs
// are written interleaved to y[0 .. 2W).
template <typename S, int NB, int W, typename B>
inline void micro_pair(const double *const *src, const B &bounds, const typename S::V *const *coef, double *y) {
  const auto &lo = bounds.lo, &hi = bounds.hi;
  using V = typename S::V;
  constexpr int lanes = sizeof(V) / sizeof(double);
  constexpr bool vec = W % lanes == 0;
  constexpr int Q = vec ? W / lanes : W;
  using A = std::conditional_t<vec, V, double>;
  A acc[2][NB][Q] = {};
  auto sweep = [&]<bool P0, bool P1>(long u0, long u1) {
#pragma GCC unroll 8
    for (long u = u0; u < u1; ++u)
      for (int b = 0; b < NB; ++b) {
        A v[Q];
        for (int q = 0; q < Q; ++q) {
          if constexpr (vec) {
            v[q] = load<V>(src[b] + u + lanes * q);
#if !defined(__clang__)
            // Keeps the loaded vector in a register on AVX2: folded into
            // each multiply, it would be loaded once per parity. On AVX-512
            // GCC then stores every loaded vector to the stack, and letting
            // it fold the loads ran faster (20 taps: 2^15 samples 0.023
            // against 0.025 ms, 2^20 0.87 against 0.92 ms).
            if constexpr (std::is_same_v<S, Avx2>) asm("" : "+v"(v[q]));
#endif
          } else
            v[q] = src[b][u + q];
        }
        if constexpr (P0) {
          const V &c = coef[b][u - lo[0]];
          for (int q = 0; q < Q; ++q) {
            if constexpr (vec)
              acc[0][b][q] = v[q] * c + acc[0][b][q];
            else
              acc[0][b][q] = v[q] * c[0] + acc[0][b][q];
          }
        }
        if constexpr (P1) {
          const V &c = coef[NB + b][u - lo[1]];
          for (int q = 0; q < Q; ++q) {
            if constexpr (vec)
              acc[1][b][q] = v[q] * c + acc[1][b][q];
            else
              acc[1][b][q] = v[q] * c[0] + acc[1][b][q];
          }
        }
      }
  };
  const long both0 = std::max(lo[0], lo[1]), both1 = std::min(hi[0], hi[1]);
  if (lo[0] < lo[1])
    sweep.template operator()<true, false>(lo[0], both0);
  else
    sweep.template operator()<false, true>(lo[1], both0);
  sweep.template operator()<true, true>(both0, both1);
  if (hi[0] > hi[1])
    sweep.template operator()<true, false>(both1, hi[0]);
  else
    sweep.template operator()<false, true>(both1, hi[1]);
  // Output pair w: y[2w] from parity 0, y[2w + 1] from parity 1, each the
  // detail sum plus the approximation sum (or the one sum).
  auto total = [&](int p, int q) { return NB == 1 ? acc[p][0][q] : acc[p][NB - 1][q] + acc[p][0][q]; };
  for (int q = 0; q < Q; ++q) {
    if constexpr (vec) {
      V first, second;
      interleave(V(total(0, q)), V(total(1, q)), first, second);
      store<V>(y + 2 * lanes * q, first);
      store<V>(y + 2 * lanes * q + lanes, second);
    } else {
      y[2 * q] = total(0, q);
      y[2 * q + 1] = total(1, q);
    }
  }
}

// micro_pair over `count` pairs: groups of half of S::W (the sums of both
// parities stay in registers), then one vector, then one pair at a time.
template <typename S, int NB, typename B>
void run_pair(const double *const *src, const B &bounds, const typename S::V *const *coef, double *y, long count) {
  using V = typename S::V;
  constexpr int lanes = sizeof(V) / sizeof(double);
  auto group = [&]<int W>(long r) {
    const double *s[NB];
    for (int b = 0; b < NB; ++b) s[b] = src[b] + r;
    micro_pair<S, NB, W>(s, bounds, coef, y + 2 * r);
  };
  long r = 0;
  for (; r + S::W / 2 <= count; r += S::W / 2) group.template operator()<S::W / 2>(r);
  for (; r + lanes <= count; r += lanes) group.template operator()<lanes>(r);
  for (; r < count; ++r) group.template operator()<1>(r);
}

// acc = w * c + acc, the multiply and the add kept together and in this
// order. Written as plain vector arithmetic, GCC regroups a fully unrolled
// sweep sum by sum, loading each vector once per product instead of once per
// offset, and lets the products pile up in spilled registers. (clang, which
// checks the asm's 512-bit operands where this function stands, outside the
// AVX-512 build, takes the plain form.)
[[gnu::always_inline]] inline void mul_add(v8 &acc, const v8 &w, const v8 &c) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
  v8 t;
  asm("vmulpd %3, %2, %1\n\tvaddpd %0, %1, %0" : "+v"(acc), "=&v"(t) : "v"(w), "v"(c));
#else
  acc = w * c + acc;
#endif
}

// The inverse's sweeps over groups of 32 pairs for a filter whose reach is
// a constant (RC: FixedReach), on AVX-512, one branch at a time so that the
// taps of both parities stay in registers. The offsets o of a group are
// visited in increasing order and the vector at o is loaded once for every
// sum that reads it: vector q of parity p takes it as its tap o - 8q - lo_p.
// Each sum still takes its taps in the order of micro_pair and from +0.
// The first of two branches leaves its sums in `held`; the last adds them
// (detail + approximation) and writes the pairs interleaved to y[0 .. 64 groups).
constexpr int kGroupPairs = 32;

template <typename RC, int NB, bool LAST>
[[gnu::always_inline]] inline void sweep_branch(const double *src, const v8 *const *coef, v8 *held, double *y,
                                                long groups) {
  // Both parities spelled out: indexed by a loop variable, GCC kept the
  // bounds and the taps in memory even with the loop unrolled.
  constexpr long L0 = RC::lo[0], H0 = RC::hi[0], L1 = RC::lo[1], H1 = RC::hi[1];
  constexpr int Q = kGroupPairs / 8, span = std::max(H0, H1);
  v8 c0[H0 - L0], c1[H1 - L1];
  for (long t = 0; t < H0 - L0; ++t) c0[t] = coef[0][t];
  for (long t = 0; t < H1 - L1; ++t) c1[t] = coef[1][t];
  for (long g = 0; g < groups; ++g) {
    v8 acc[2][Q] = {};
    const double *s = src + kGroupPairs * g;
#pragma GCC unroll 128
    for (int o = 0; o < span + 8 * (Q - 1); ++o) {
      const v8 w = load<v8>(s + o);
#pragma GCC unroll 8
      for (int q = 0; q < Q; ++q) {
        const int u = o - 8 * q;
        if (u >= L0 && u < H0) mul_add(acc[0][q], w, c0[u - L0]);
        if (u >= L1 && u < H1) mul_add(acc[1][q], w, c1[u - L1]);
      }
    }
    v8 *h = held + 2 * Q * g;
    for (int q = 0; q < Q; ++q) {
      if constexpr (!LAST) {
        h[q] = acc[0][q], h[Q + q] = acc[1][q];
      } else {
        if constexpr (NB == 2) acc[0][q] = acc[0][q] + h[q], acc[1][q] = acc[1][q] + h[Q + q];
        v8 first, second;
        interleave(acc[0][q], acc[1][q], first, second);
        store<v8>(y + 2 * kGroupPairs * g + 16 * q, first);
        store<v8>(y + 2 * kGroupPairs * g + 16 * q + 8, second);
      }
    }
  }
}

// The frame of the sweeps that take one branch at a time: for each branch b
// in order, sweep(std::bool_constant<b == NB - 1>, src[b], its taps of both
// parities, held), the approximation's sums held for the detail's.
template <int NB, typename Sweep>
[[gnu::always_inline]] inline void branch_by_branch(const double *const *src, const v8 *const *coef,
                                                    const Sweep &sweep) {
  alignas(64) v8 held[2 * kBlock / 8];
  for (int b = 0; b < NB; ++b) {
    const v8 *cb[2] = {coef[b], coef[NB + b]};
    if (b == NB - 1)
      sweep(std::true_type{}, src[b], cb, held);
    else
      sweep(std::false_type{}, src[b], cb, held);
  }
}

// sweep_branch over `groups` groups (at most kBlock / kGroupPairs) of every branch.
template <typename RC, int NB>
[[gnu::target("avx512f"), gnu::noinline]] void sweep_groups(const double *const *src, const v8 *const *coef, double *y, long groups) {
  branch_by_branch<NB>(src, coef, [&](auto last, const double *s, const v8 *const *cb, v8 *held) __attribute__((target("avx512f"))) {
    sweep_branch<RC, NB, decltype(last)::value>(s, cb, held, y, groups);
  });
}

// The inverse's sweeps for short filters of an even length, 6 to 20 taps
// (RC: a FixedReach of A even, where both parities read the offsets
// [0, T)), on AVX-512, a vector of 8 pairs at a time, one branch at a time
// with the taps of both parities in registers, as in sweep_branch. Loaded
// where it starts, each of the T windows of a vector but the first would
// straddle two cache lines, and those loads, not the arithmetic, bound the
// paired sweep. Here the vector 8 samples on is loaded once and every
// window in between is shifted out of the two (valignq), which runs beside
// the multiplies and the adds; from 14 taps the odd windows are still
// loaded, which keeps the shifts from crowding out the arithmetic (the
// window at 8 is the next vector itself). Each sum keeps the order of
// micro_pair.
// (idwt_neo of 16 taps, 2^15 outputs: 0.0129 against 0.0163 ms paired;
// 2^20: 0.51 against 0.77 ms. Loading every window, the 2^20 call was
// slower than paired, 0.88 ms.)
template <int T, int D>
[[gnu::always_inline, gnu::target("avx512f")]] inline v8 window(const v8 &a, const v8 &b, const double *p) {
  constexpr bool shift = T <= 6 || D % 2 == 0;
  if constexpr (D == 0)
    return a;
  else if constexpr (D == 8)
    return b;
  else if constexpr (shift)
    // (The all-lanes mask spares GCC's warning about the unmasked form's
    // undefined source; the instruction is the same.)
    return v8(_mm512_castsi512_pd(
        _mm512_maskz_alignr_epi64(0xff, _mm512_castpd_si512(__m512d(b)), _mm512_castpd_si512(__m512d(a)), D)));
  else
    return v8(_mm512_loadu_pd(p + D));
}

template <int T, int D>
[[gnu::always_inline, gnu::target("avx512f")]] inline void shifted_taps(const v8 &a, const v8 &b, const double *p,
                                                                         const v8 *c0, const v8 *c1, v8 &acc0,
                                                                         v8 &acc1) {
  const v8 w = window<T, D>(a, b, p);
  mul_add(acc0, w, c0[D]);
  mul_add(acc1, w, c1[D]);
  if constexpr (D + 1 < T) shifted_taps<T, D + 1>(a, b, p, c0, c1, acc0, acc1);
}

// (Loads and stores here are the AVX-512 intrinsics: clang refuses a 512-bit
// vector returned by load<v8>, built without AVX-512, to a function built
// with it.)
template <int T, int NB, bool LAST>
[[gnu::always_inline, gnu::target("avx512f")]] inline void shift_branch(const double *src, const v8 *const *coef,
                                                                        v8 *held, double *y, long vectors) {
  v8 c0[T], c1[T];
  for (int t = 0; t < T; ++t) c0[t] = coef[0][t], c1[t] = coef[1][t];
  // The windows of the last vector end T - 1 samples into the next one:
  // the lanes after them are not read.
  constexpr __mmask8 tail = T > 8 ? 0xff : (1u << (T - 1)) - 1;
  v8 a = v8(_mm512_loadu_pd(src));
  for (long q = 0; q < vectors; ++q) {
    const double *p = src + 8 * q;
    const v8 b = v8(q + 1 < vectors ? _mm512_loadu_pd(p + 8) : _mm512_maskz_loadu_pd(tail, p + 8));
    v8 acc0 = {}, acc1 = {};
    shifted_taps<T, 0>(a, b, p, c0, c1, acc0, acc1);
    if constexpr (!LAST) {
      held[2 * q] = acc0, held[2 * q + 1] = acc1;
    } else {
      if constexpr (NB == 2) acc0 = acc0 + held[2 * q], acc1 = acc1 + held[2 * q + 1];
      v8 first, second;
      interleave(acc0, acc1, first, second);
      _mm512_storeu_pd(y + 16 * q, __m512d(first));
      _mm512_storeu_pd(y + 16 * q + 8, __m512d(second));
    }
    a = b;
  }
}

// shift_branch over `vectors` vectors of 8 pairs (at most kBlock / 8) of every branch.
template <typename RC, int NB>
[[gnu::target("avx512f"), gnu::noinline]] void sweep_shifts(const double *const *src, const v8 *const *coef, double *y,
                                                            long vectors) {
  constexpr int T = RC::hi[0];
  static_assert(RC::lo[0] == 0 && RC::lo[1] == 0 && RC::hi[1] == T && T <= 10);
  branch_by_branch<NB>(src, coef, [&](auto last, const double *s, const v8 *const *cb, v8 *held) __attribute__((target("avx512f"))) {
    shift_branch<T, NB, decltype(last)::value>(s, cb, held, y, vectors);
  });
}

// Where the inverse's taps read. Output par + 2r of a call with A = first -
// phase takes the taps j with A + par - j even (from the last to the first),
// tap j reading coefficient floor((A + par - j) / 2) + r; those offsets are
// consecutive, and the two parities' ranges meet (taps j and j + 1 read the
// same coefficient), so one load serves both (micro_pair). As offsets from
// the smallest, dmin, parity par reads [lo[par], hi[par]). A parity without
// taps (a filter of one tap) gets the empty range where the other starts,
// and sums to +0.
struct Reach {
  long dmin = 0, lo[2] = {0, 0}, hi[2] = {0, 0};
};

constexpr Reach reach(int F, long A) {
  Reach R;
  long d0[2] = {0, 0};
  int T[2] = {0, 0};
  for (int par = 0; par < 2; ++par)
    for (int j = F - 1; j >= 0; --j) {
      const long t = A + par - j;
      if (((t % 2) + 2) % 2 != 0) continue;
      const long d = floor_div(t, 2L);
      if (T[par] == 0) d0[par] = d;
      R.dmin = T[0] + T[1] == 0 ? d : std::min(R.dmin, d);
      ++T[par];
    }
  for (int par = 0; par < 2; ++par) R.lo[par] = T[par] > 0 ? d0[par] - R.dmin : 0, R.hi[par] = R.lo[par] + T[par];
  for (int par = 0; par < 2; ++par)
    if (T[par] == 0) R.lo[par] = R.hi[par] = R.lo[1 - par];
  return R;
}

// The reach of F taps for A of parity E, as constants (it depends on A only
// through its parity, up to dmin).
template <int F, int E>
struct FixedReach {
  static constexpr Reach R = reach(F, E);
  static constexpr long lo[2] = {R.lo[0], R.lo[1]}, hi[2] = {R.hi[0], R.hi[1]};
};

// Runs body(FixedReach<F, A mod 2>) for the filter lengths 1 .. kFixedReach.
constexpr int kFixedReach = 7;

template <typename Body>
bool reach_fixed(int F, long A, const Body &body) {
  return with_constant<2 * kFixedReach>(2L * (F - 1) + ((A % 2) + 2) % 2, [&](auto K) {
    constexpr int k = decltype(K)::value;
    body(FixedReach<k / 2 + 1, k % 2>{});
  });
}

// Whether F is an even length of From to To taps.
template <int From, int To>
constexpr bool even_in(int F) {
  return F % 2 == 0 && F >= From && F <= To;
}

// Runs body(FixedReach<F, A mod 2>) for the even filter lengths of From to
// To taps (false for any other F); with EVEN_A, for an even A only.
template <int From, int To, bool EVEN_A, typename Body>
bool reach_even(int F, long A, const Body &body) {
  const int E = static_cast<int>(((A % 2) + 2) % 2);
  if (!even_in<From, To>(F) || (EVEN_A && E != 0)) return false;
  return with_constant<To - From + 2>(F - From + E, [&](auto K) {
    constexpr int k = decltype(K)::value;
    if constexpr (!EVEN_A || k % 2 == 0) body(FixedReach<From + k / 2 * 2, k % 2>{});
  });
}

// The filter lengths whose whole groups take sweep_groups on AVX-512: even,
// kGroupsFrom to kGroupsTo taps.
// Longer ones would not keep their taps in registers (taken in two chunks,
// 24 to 40 taps measured no faster); with fewer taps a group makes too few
// products per vector loaded: 8 and 16 taps ran faster on data in the cache
// but slower from 2^17 outputs on (16 taps, 2^20: 0.84 against 0.74 ms).
// (Even filters of 8 to 16 taps, and long calls of 18 and 20, take
// sweep_shifts.)
constexpr int kGroupsFrom = 18, kGroupsTo = 20;

constexpr bool grouped(int F) { return even_in<kGroupsFrom, kGroupsTo>(F); }

// Whether the whole vectors of pairs of a call of F taps and m outputs take
// sweep_shifts on AVX-512 (with A even: up() computes the first output
// alone to make it so): even filters of 6 to 16 taps, and of 18 and 20
// taps from kShiftsLongFrom outputs on. With 6 taps the AVX2 build took a
// third longer (idwt_neo db3 2^20 0.357 against 0.243 ms, waverec db3 2^20
// 0.73 against 0.53, 2^16 0.044 against 0.029; medians of 6 alternated
// processes); with 4 it was faster (idwt_neo db2 per 2^20 0.26 against
// 0.32 ms, waverec db2 per 0.58 against 0.95). Shorter calls of 18 and 20 taps,
// whose coefficients more likely sit in the cache, take sweep_groups, which
// ran 5 % faster there (20 taps, 2^15 and 2^16 outputs) and 9 to 27 %
// slower from 2^18 outputs on (the window loads wait on the cache misses).
constexpr int kShiftsFrom = 6, kShiftsAlwaysTo = 16, kShiftsTo = 20;
constexpr long kShiftsLongFrom = 1L << 17;

constexpr bool shifted(int F, long m) {
  return even_in<kShiftsFrom, kShiftsAlwaysTo>(F) || (even_in<kShiftsFrom, kShiftsTo>(F) && m >= kShiftsLongFrom);
}

// Output k of the upsampled convolution of `up` summed term by term, in the
// same order (taps from the last to the first, detail + approximation).
template <int NB>
double up_literal(const double *const *c, const double *const *f, long n, int F, int phase, long k) {
  double acc[NB] = {};
  for (int j = F - 1; j >= 0; --j) {
    const long t = k - j - phase;
    if (t % 2 != 0 || t < 0 || t / 2 >= n) continue;
    for (int b = 0; b < NB; ++b) acc[b] = c[b][t / 2] * f[b][j] + acc[b];
  }
  return NB == 1 ? acc[0] : acc[NB - 1] + acc[0];
}

// The inverse kernel streams a large output (see kStreamFrom) through a block
// in the cache only for filters of up to this many taps. Longer filters
// spend longer on each block, and their outputs went faster with plain
// stores (medians of 6 to 10 alternated processes, 2^24 samples, staged and
// streamed against plain: idwt_neo db3 10.4 against 7.6 ms, db4 15.4 against
// 12.2, db8 13.5 against 11.5, db10 15.6 against 14.3; waverec db8 25.9
// against 21.0; haar 5.8 against 7.0, db2 7.1 against 7.1).
constexpr int kStreamedTaps = 4;

// A signal one block long was staged whole. The pairs whose windows lie
// inside its coefficients read them in place, in a block of their own, from
// this many on: the two more blocks cost more than the copy they spare
// below (idwt3, medians of 6 alternated processes, staged whole against in
// place: 256^3, 128 pairs per line, 4 taps 21.0 against 20.0 ms; 128^3, 64
// pairs, 3.61 against 3.64 ms; 64^3, 32 pairs, 4 taps 0.439 against 0.448
// ms, 8 taps 0.639 against 0.690).
constexpr long kInPlaceLeast = 64;

// Polyphase form of "upsample, convolve, crop". Output i reads s[k], k = first + i;
// only taps j with k - j - phase even meet a coefficient, q = (k - j - phase) / 2.
// Outputs of one parity, i = par + 2r, form a run over which q moves by one, so
// the taps of that parity read the staged coefficients contiguously. Both
// parities of a block are computed from one staged window and written out
// interleaved in one pass. With two branches the sums are kept apart and
// added as detail + approximation.
template <typename S, int NB>
void up(const double *const *c0, const double *const *f, long n, int F, int phase, long first, double *y0, long m,
        long count = 1, long inStride = 0, long outStride = 0) {
  // Signal s: coefficients at c0[b] + s * inStride, output at y0 + s * outStride.
  const double *c[NB];
  double *y = y0;
  auto signal = [&](long s) {
    for (int b = 0; b < NB; ++b) c[b] = c0[b] + s * inStride;
    y = y0 + s * outStride;
  };
  if (F > kMaxTaps) {
    for (long s = 0; s < count; ++s) {
      signal(s);
      for (long i = 0; i < m; ++i) y[i] = up_literal<NB>(c, f, n, F, phase, first + i);
    }
    return;
  }
  // With A = first - phase odd, the two outputs of a pair read offsets one
  // apart: a sweep whose reach is not compiled in takes one more vector load
  // and two partial passes for it (waverec of 10 taps in PER, 2^20 samples:
  // 1.53 against 1.24 ms). The first output then goes alone and the pairs
  // start one later, unless that moves them off whole lines and their reach
  // is compiled (4 taps in PER: 0.67 against 0.86 ms).
  const bool shifts = std::is_same_v<S, Avx512> && shifted(F, m);
  const bool compiled = F <= kFixedReach || (std::is_same_v<S, Avx512> && grouped(F) && !shifts);
  if ((first - phase) % 2 != 0 && m > 0 && (!compiled || reinterpret_cast<std::uintptr_t>(y0 + 1) % 16 == 0)) {
    for (long s = 0; s < count; ++s) {
      signal(s);
      y[0] = up_literal<NB>(c, f, n, F, phase, first);
    }
    ++first, ++y0, --m;
  }
  // Taps of each parity, last first.
  struct Parity {
    std::array<typename S::V, kMaxTaps / 2 + 1> coef[NB];
    int T = 0;
  };
  Parity pr[2];
  for (int par = 0; par < 2; ++par)
    for (int j = F - 1; j >= 0; --j) {
      if ((((first + par - j - phase) % 2) + 2) % 2 != 0) continue;
      Parity &p = pr[par];
      for (int b = 0; b < NB; ++b) p.coef[b][p.T] = splat<typename S::V>(f[b][j]);
      ++p.T;
    }
  const Reach R = reach(F, first - phase);
  const long span = std::max(R.hi[0], R.hi[1]);
  const typename S::V *cf[2 * NB];
  for (int k = 0; k < 2 * NB; ++k) cf[k] = pr[k / NB].coef[k % NB].data();
  std::array<double, kBlock + kMaxTaps + 2> buf[NB];
  const long pairs = (m + 1) / 2;  // r such that 2r < m
  // Large outputs of short filters are interleaved a block at a time into
  // `held`, then streamed.
  const bool streaming = m >= kStreamFrom && F <= kStreamedTaps;
  std::array<double, 2 * kBlock> held;
  for (long s = 0; s < count; ++s) {
    signal(s);
    // The first block ends where the outputs meet a 64-byte boundary (if
    // their alignment allows), so that the later ones store whole lines:
    // blocks end on the grid of kBlock pairs from there, or sooner (below).
    const long lead = pairs_to_line(reinterpret_cast<std::uintptr_t>(y));
    // Pairs [inFrom, inTo) read windows inside the coefficients (none
    // counted below kInPlaceLeast).
    const bool inside = n - span >= kInPlaceLeast;
    const long inFrom = inside ? -R.dmin : 0, inTo = inside ? n - span - R.dmin : 0;
    // SWEEP: whole groups of pairs take sweep_groups, or whole vectors of
    // pairs sweep_shifts (bounds is then a FixedReach); or neither.
    enum Sweep { kPairs, kGroups, kShifts };
    auto blocks = [&]<Sweep SWEEP>(const auto &bounds) {
      for (long r0 = 0, nb; r0 < pairs; r0 += nb) {
        nb = std::min(r0 < lead ? lead : lead + ((r0 - lead) / kBlock + 1) * kBlock, pairs) - r0;
        // A block ends where the windows come inside the coefficients or
        // leave them: only the pairs at the ends are staged.
        for (const long at : {inFrom, inTo})
          if (at > r0 && at < r0 + nb) nb = at - r0;
        const double *src[NB];
        // Blocks whose window lies inside the coefficients read them in place;
        // only blocks at the ends stage a copy padded with zeros.
        const long lo = R.dmin + r0, hi = lo + nb + span;
        for (int b = 0; b < NB; ++b) {
          if (lo >= 0 && hi <= n) {
            src[b] = c[b] + lo;
            continue;
          }
          Pieces cp;
          cp.data[0] = c[b];
          cp.len[0] = n;
          stage(cp, lo, 1, nb + span, buf[b].data());
          src[b] = buf[b].data();
        }
        double *yp = streaming ? held.data() : y + 2 * r0;
        const long full = std::min(nb, (m - 2 * r0) / 2);
        long done = 0;
        if constexpr (SWEEP == kGroups) {
          done = full / kGroupPairs * kGroupPairs;
          sweep_groups<std::decay_t<decltype(bounds)>, NB>(src, cf, yp, done / kGroupPairs);
        } else if constexpr (SWEEP == kShifts) {
          done = full / 8 * 8;
          if (done > 0) sweep_shifts<std::decay_t<decltype(bounds)>, NB>(src, cf, yp, done / 8);
        }
        const double *rest[NB];
        for (int b = 0; b < NB; ++b) rest[b] = src[b] + done;
        run_pair<S, NB>(rest, bounds, cf, yp + 2 * done, full - done);
        if (full < nb) {  // the last pair, cut by m
          const double *s[NB];
          for (int b = 0; b < NB; ++b) s[b] = src[b] + full;
          double two[2];
          micro_pair<S, NB, 1>(s, bounds, cf, two);
          yp[2 * full] = two[0];
        }
        if (streaming) stream<S>(y + 2 * r0, held.data(), std::min(2 * nb, m - 2 * r0));
      }
    };
    // A short filter's reach is one of a few, each compiled with its offsets
    // fixed: the sweeps over them unroll (8 taps measured slower so, on
    // AVX-512: 0.72 against 0.52 ms for 2^20 samples).
    bool fixed = false;
    if constexpr (std::is_same_v<S, Avx512>) {
      if (shifts)
        fixed = reach_even<kShiftsFrom, kShiftsTo, true>(
            F, first - phase, [&](const auto &rc) { blocks.template operator()<kShifts>(rc); });
      if (!fixed)
        fixed = reach_even<kGroupsFrom, kGroupsTo, false>(
            F, first - phase, [&](const auto &rc) { blocks.template operator()<kGroups>(rc); });
    }
    if (!fixed && F <= kFixedReach)
      fixed = reach_fixed(F, first - phase, [&](const auto &rc) { blocks.template operator()<kPairs>(rc); });
    if (!fixed) blocks.template operator()<kPairs>(R);
  }
  if (streaming) end_streams();
}

// One step of a two-tap level on 2 * lanes samples held in two vectors:
// the lanes approximations and details they make, summed as keep_short sums
// them (the sample of the last tap first, from +0).
template <typename V>
struct Step {
  V a, d;
};

template <typename V>
[[gnu::always_inline]] inline Step<V> two_taps(const V &x0, const V &x1, const V *c) {
  V ev, od;
  deinterleave(x0, x1, ev, od);
  const V zero = {};
  Step<V> s;
  s.a = ev * c[0] + zero;
  s.a = od * c[1] + s.a;
  s.d = ev * c[2] + zero;
  s.d = od * c[3] + s.d;
  return s;
}

// haar_levels3: a group of 8 vectors of samples makes 4 vectors of each
// kind on the first level, 2 on the second and 1 on the third. The first
// two levels' approximations are stored only in the groups that hold the
// values the caller reads again (the first held0 and held1, and the last
// group's): stored whole, they were a fifth of a 2^24-sample decomposition
// (wavedec haar, 3 levels, 16.1 against 14.8 ms).
template <typename V>
struct Three {
  const V *c;
  double *a0, *a1, *a2, *d0, *d1, *d2;
  long held0, held1, last;
  [[gnu::always_inline]] inline void group(long i, const V *X) {
    constexpr int lanes = sizeof(V) / sizeof(double);
    static_assert(2 * lanes >= kThreeTail, "the last group holds the last kThreeTail of each approximation");
    Step<V> s1[4], s2[2];
    for (int q = 0; q < 4; ++q) s1[q] = two_taps(X[2 * q], X[2 * q + 1], c);
    for (int q = 0; q < 2; ++q) s2[q] = two_taps(s1[2 * q].a, s1[2 * q + 1].a, c);
    const Step<V> s3 = two_taps(s2[0].a, s2[1].a, c);
    if (out != nullptr) {
      for (int q = 0; q < 4; ++q) out[0].put(i + lanes * q, s1[q].d);
      for (int q = 0; q < 2; ++q) out[1].put(i / 2 + lanes * q, s2[q].d);
      out[2].put(i / 4, s3.d);
    } else {
      for (int q = 0; q < 4; ++q) store<V>(d0 + i + lanes * q, s1[q].d);
      for (int q = 0; q < 2; ++q) store<V>(d1 + i / 2 + lanes * q, s2[q].d);
      store<V>(d2 + i / 4, s3.d);
    }
    if (i < held0 || i == last)
      for (int q = 0; q < 4; ++q) store<V>(a0 + i + lanes * q, s1[q].a);
    if (i / 2 < held1 || i == last)
      for (int q = 0; q < 2; ++q) store<V>(a1 + i / 2 + lanes * q, s2[q].a);
    if (out != nullptr && lastA)
      out[3].put(i / 4, s3.a);
    else
      store<V>(a2 + i / 4, s3.a);
  }
  // With `out`, d0, d1 and d2 go through out[0 .. 3), and a2 through out[3]
  // if lastA.
  Streamed<V> *out = nullptr;
  bool lastA = false;
};

// The groups from i on whose samples start R lanes past a 64-byte boundary,
// up to the last one: each vector of samples is made from two aligned loads
// (a load across two cache lines costs the memory-bound pass more than the
// shift), the later of which serves the next vector too. The last group
// loads unaligned, so that nothing past x[2n) is read.
template <typename V, int R>
long three_aligned(Three<V> &t, const double *x, long i, long n) {
  constexpr int lanes = sizeof(V) / sizeof(double);
  V A[9];
  if (i + 8 * lanes <= n) A[0] = load<V>(x + 2 * i - R);
  for (; i + 8 * lanes <= n; i += 4 * lanes) {
    V X[8];
    for (int q = 0; q < 8; ++q) {
      A[q + 1] = load<V>(x + 2 * i - R + lanes * (q + 1));
      X[q] = shifted<R>(A[q], A[q + 1], std::make_index_sequence<lanes>{});
    }
    t.group(i, X);
    A[0] = A[8];
  }
  return i;
}

template <typename S>
void levels3(const double *x, long n, const double *f0, const double *f1, double *const *a, double *const *d,
             const long *held, Streams streams) {
  using V = typename S::V;
  constexpr int lanes = sizeof(V) / sizeof(double);
  const V c[4] = {splat<V>(f0[1]), splat<V>(f0[0]), splat<V>(f1[1]), splat<V>(f1[0])};
  Three<V> t{c, a[0], a[1], a[2], d[0], d[1], d[2], held[0], held[1], n - 4 * lanes};
  std::optional<std::array<Streamed<V>, 4>> outs;
  if constexpr (!std::is_same_v<S, Baseline>) {
    if (sends(streams, true) && whole_doubles(d[0]) && whole_doubles(d[1]) && whole_doubles(d[2]) &&
        whole_doubles(a[2])) {
      outs.emplace(std::array<Streamed<V>, 4>{Streamed<V>(d[0]), Streamed<V>(d[1]), Streamed<V>(d[2]),
                                              Streamed<V>(a[2])});
      t.out = outs->data(), t.lastA = sends(streams, false);
    }
  }
  auto plain = [&](long i) {
    V X[8];
    for (int q = 0; q < 8; ++q) X[q] = load<V>(x + 2 * i + lanes * q);
    t.group(i, X);
  };
  long i = 0;
  const long R = lanes_past(x, lanes);
  if (R != 0 && 4 * lanes <= n) {
    plain(0);  // its aligned loads would start before x
    i = 4 * lanes;
    with_constant<lanes>(R, [&](auto K) {
      if constexpr (decltype(K)::value > 0) i = three_aligned<V, decltype(K)::value>(t, x, i, n);
    });
  }
  for (; i + 4 * lanes <= n; i += 4 * lanes) plain(i);
  if (outs) {
    end_streams();
    for (int k = 0; k < (t.lastA ? 4 : 3); ++k) (*outs)[k].finish();
  }
}

// haar_up_levels3: one level of the two-tap inverse on `lanes` pairs of
// coefficients, the outputs of each pair summed as micro_pair sums them
// (detail branch plus approximation branch, each from +0), written as two
// vectors of interleaved outputs. (D + 0) + (A + 0) is computed as
// (D + A) + 0, one add fewer and the same bits: both are D + A except that
// -0 becomes +0, and D + A is -0 only when D and A both are.
template <typename V>
[[gnu::always_inline]] inline void up_two_taps(const V &s, const V &d, const V *c, V &lo, V &hi) {
  const V zero = {};
  const V ev = (d * c[2] + s * c[0]) + zero;
  const V od = (d * c[3] + s * c[1]) + zero;
  interleave(ev, od, lo, hi);
}

// The same for one output: output p (0 or 1) of the pair (s, d).
inline double up_two_taps(double s, double d, const double *g0, const double *g1, int p) {
  return (d * g1[p] + 0.0) + (s * g0[p] + 0.0);
}

// The four inputs are read at three rates, which the processor's own
// prefetching follows badly: each group asks for the lines it will need
// kUpAhead samples of d[2] ahead (and as far ahead in the others). The
// kernel alone at 2^20 outputs (minimum of 200 calls): 0.29 against 0.44 ms;
// 128 to 512 measured alike, 2048 slower.
constexpr long kUpAhead = 256;

// haar_up_levels3 on a group of `lanes` first-level pairs, from r on: the
// 8 vectors of outputs [8r, 8r + 8 lanes) from a[r ..], d0[r ..],
// d1[2r ..], d2[4r ..].
template <typename V>
struct UpThree {
  const V *c;
  const double *a, *d0, *d1, *d2;
  [[gnu::always_inline]] inline void group(long r, V *o) const {
    constexpr int lanes = sizeof(V) / sizeof(double);
    V s1[2];
    up_two_taps(load<V>(a + r), load<V>(d0 + r), c, s1[0], s1[1]);
#pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) {
      V s2[2];
      up_two_taps(s1[q], load<V>(d1 + 2 * r + lanes * q), c, s2[0], s2[1]);
#pragma GCC unroll 2
      for (int h = 0; h < 2; ++h)
        up_two_taps(s2[h], load<V>(d2 + 4 * r + lanes * (2 * q + h)), c, o[4 * q + 2 * h], o[4 * q + 2 * h + 1]);
    }
  }
  // Asks for the lines the group kUpAhead samples of d2 on will read.
  [[gnu::always_inline]] inline void ahead(long r) const {
    constexpr long pf = kUpAhead;
#pragma GCC unroll 4
    for (int q = 0; q < 4; ++q) __builtin_prefetch(d2 + 4 * r + pf + 8 * q);
#pragma GCC unroll 2
    for (int q = 0; q < 2; ++q) __builtin_prefetch(d1 + 2 * r + pf / 2 + 8 * q);
    __builtin_prefetch(d0 + r + pf / 4);
    __builtin_prefetch(a + r + pf / 4);
  }
};

// The groups of outputs [0, whole) with y starting R lanes past a vector
// boundary: the first group is stored as it comes; from the second on, each
// store takes the last R lanes of one vector and the first lanes - R of the
// next, so that every store covers whole aligned vectors (a store across two
// cache lines costs this store-bound pass more than the shift); the last
// vector is stored once more as it comes, for its last R lanes. Outputs
// stored twice get the same value twice.
//
// An output that can stay in the cache (fewer than kStreamFrom values) has
// its lines asked for, for writing, as far ahead as the inputs: its stores
// then find their lines there (waverec haar at 2^20, 19 levels: 0.40 against
// 0.33 ms, medians of 8 alternated processes). A larger one goes to memory
// whatever it does, and asking for its lines measured 3 % slower at 2^24.
template <typename V, int R>
[[gnu::always_inline]] inline void up3_aligned(const UpThree<V> &t, double *y, long whole) {
  constexpr int lanes = sizeof(V) / sizeof(double);
  V o[8];
  t.group(0, o);
#pragma GCC unroll 8
  for (int q = 0; q < 8; ++q) store<V>(y + lanes * q, o[q]);
  V prev = o[7];
  long r = lanes;
  const bool cached = whole < kStreamFrom;
  for (; 8 * r < whole; r += lanes) {
    if (8 * r + 2 * kUpAhead + 64 <= whole) {
      t.ahead(r);
      if (cached)
#pragma GCC unroll 8
        for (int q = 0; q < lanes; ++q) __builtin_prefetch(y + 8 * (r + q) + 2 * kUpAhead, 1);
    }
    t.group(r, o);
    double *at = y + 8 * r - R;
    store<V>(at, shifted<lanes - R>(prev, o[0], std::make_index_sequence<lanes>{}));
#pragma GCC unroll 8
    for (int q = 1; q < 8; ++q)
      store<V>(at + lanes * q, shifted<lanes - R>(o[q - 1], o[q], std::make_index_sequence<lanes>{}));
    prev = o[7];
  }
  store<V>(y + 8 * r - lanes, prev);
}

// The outputs go to memory with plain stores, however many: streamed past
// the cache, as the inverse kernel streams its large outputs, a 2^24-sample
// haar reconstruction ran 1.07 to 1.33 times slower (two builds alternated
// call by call in one process).
template <typename S>
void up_levels3(const double *a, const double *const *d, const double *g0, const double *g1, double *y, long m) {
  using V = typename S::V;
  constexpr int lanes = sizeof(V) / sizeof(double);
  const V c[4] = {splat<V>(g0[0]), splat<V>(g0[1]), splat<V>(g1[0]), splat<V>(g1[1])};
  const double *d0 = d[0], *d1 = d[1], *d2 = d[2];
  const UpThree<V> t{c, a, d0, d1, d2};
  const long whole = m / (8 * lanes) * (8 * lanes);
  const long R = lanes_past(y, lanes);
  if (whole > 0) with_constant<lanes>(R, [&](auto K) { up3_aligned<V, decltype(K)::value>(t, y, whole); });
  for (long i = whole; i < m; ++i) {
    const double s1 = up_two_taps(a[i >> 3], d0[i >> 3], g0, g1, (i >> 2) & 1);
    const double s2 = up_two_taps(s1, d1[i >> 2], g0, g1, (i >> 1) & 1);
    y[i] = up_two_taps(s2, d2[i >> 1], g0, g1, i & 1);
  }
}

}  // namespace

namespace {

Pieces whole(const double *x, long len) {
  Pieces p;
  p.data[1] = x;
  p.len[1] = len;
  return p;
}

// Every kernel is compiled three times, for the x86-64 baseline, AVX2 and
// AVX-512, and each call runs the widest build the processor supports. All
// give the same bits: no multiply-add is fused, and every output is
// accumulated in the same order whatever the vector width. (The choice is
// made here rather than by the loader so that no resolver symbol joins the
// library's exports.)
//
// A kernel call is a generic lambda taking the instruction set S as a
// template argument; dispatch() runs it inside a function compiled for the
// chosen set, into which everything the lambda calls is inlined (flatten).
#if defined(__x86_64__) && defined(__GNUC__)
Vectors detect() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return Vectors::avx512;
  if (__builtin_cpu_supports("avx2")) return Vectors::avx2;
  return Vectors::baseline;
}
#define KELDA_TARGET(set) gnu::target(set),
#else
Vectors detect() { return Vectors::baseline; }
#define KELDA_TARGET(set)
#endif

const Vectors supported = detect();
Vectors allowed = supported;

template <typename Job>
[[gnu::flatten]] void on_baseline(const Job &job) {
  job.template operator()<Baseline>();
}
template <typename Job>
[[KELDA_TARGET("avx2") gnu::flatten]] void on_avx2(const Job &job) {
  job.template operator()<Avx2>();
}
template <typename Job>
[[KELDA_TARGET("avx512f") gnu::flatten]] void on_avx512(const Job &job) {
  job.template operator()<Avx512>();
}

// Filters shorter than this run no faster on AVX-512 than on AVX2 (their
// calls are bound by memory and by staging, not by arithmetic), and
// measurably slower for 2 to 4 taps: they take the AVX2 build. The forward
// kernel for them with step 2 (keep_short), which stages nothing, runs
// faster on AVX-512 and takes it, and so do inverse calls of 6 taps, whose
// whole vectors of pairs take sweep_shifts.
constexpr int kWideFrom = 8;

template <typename Job>
void dispatch(const Job &job, int taps = kWideFrom) {
  switch (allowed) {
    case Vectors::avx512:
      if (taps >= kWideFrom) return on_avx512(job);
      [[fallthrough]];
    case Vectors::avx2:
      return on_avx2(job);
    default:
      return on_baseline(job);
  }
}

// Every window of a step-1 call inside the middle piece.
bool in_middle(const Pieces &x, int F, long first, int step, long n, long dil) {
  return step == 1 && F <= kMaxTaps && first - dil * (F - 1) >= x.len[0] && first + n <= x.len[0] + x.len[1];
}

template <int NF>
void keep_any(const Pieces &x, const double *const *f, int F, long first, int step, double *const *y, long n,
              long dil, Streams streams = Streams::none) {
  if (dil != 1 || in_middle(x, F, first, step, n, dil))
    dispatch([&]<typename S>() { keep_dilated<S, NF>(x, f, F, first, step, y, n, dil); }, F);
  else
    dispatch([&]<typename S>() { keep<S, NF>(x, f, F, first, step, y, n, streams); },
             short_forward(F, step, n) ? kWideFrom : F);
}

template <int NB>
void up_any(const double *const *c, const double *const *f, long n, int F, int phase, long first, double *y,
            long m) {
  dispatch([&]<typename S>() { up<S, NB>(c, f, n, F, phase, first, y, m); }, shifted(F, m) ? kWideFrom : F);
}

}  // namespace

Vectors vectors_supported() noexcept { return supported; }

Vectors vectors_in_use() noexcept { return allowed; }

void limit_vectors(Vectors most) noexcept { allowed = std::min(most, supported); }

void allow_wide_vectors(bool allow) noexcept { limit_vectors(allow ? Vectors::avx512 : Vectors::baseline); }

void conv_keep2(const double *x, int len, const double *f0, const double *f1, int F, long first, int step,
                double *y0, double *y1, int n, long dilation) noexcept {
  conv_keep2(whole(x, len), f0, f1, F, first, step, y0, y1, n, dilation);
}

void conv_keep2(const Pieces &x, const double *f0, const double *f1, int F, long first, int step, double *y0,
                double *y1, int n, long dilation, Streams streams) noexcept {
  const double *fs[2] = {f0, f1};
  double *ys[2] = {y0, y1};
  keep_any<2>(x, fs, F, first, step, ys, n, dilation, streams);
}

void conv_keep(const Pieces &x, const double *f, int F, long first, int step, double *y, int n,
               long dilation) noexcept {
  const double *fs[1] = {f};
  double *ys[1] = {y};
  keep_any<1>(x, fs, F, first, step, ys, n, dilation);
}

void conv_dilated_synthesis(const double *xA, const double *fA, const double *xD, const double *fD, int F,
                            long first, long dilation, int P, double scale, double *y, long n) noexcept {
  const double *xs[2] = {xA, xD};
  const double *fs[2] = {fA, fD};
  dispatch([&]<typename S>() { synthesis<S>(xs, fs, F, first, dilation, P, scale, y, n); }, F);
}

void conv_up(const double *c, int n, const double *f, int F, int phase, long first, double *y, int m) noexcept {
  const double *cs[1] = {c};
  const double *fs[1] = {f};
  up_any<1>(cs, fs, n, F, phase, first, y, m);
}

void conv_up2(const double *cA, const double *fA, const double *cD, const double *fD, int n, int F, int phase,
              long first, double *y, int m) noexcept {
  const double *cs[2] = {cA, cD};
  const double *fs[2] = {fA, fD};
  up_any<2>(cs, fs, n, F, phase, first, y, m);
}

void conv_up2_signals(const double *cA, const double *fA, const double *cD, const double *fD, int n, long inStride,
                      long count, int F, int phase, long first, double *y, int m, long outStride) noexcept {
  const double *cs[2] = {cA, cD};
  const double *fs[2] = {fA, fD};
  // Short signals in the cache, one after the other, are bound by the
  // arithmetic and the staging, not by memory: they take the widest set
  // whatever the filter's length (idwt3 256^3 with 4 taps, 66,000 lines of
  // 256 samples, medians of alternated processes in three runs: 25.9, 30.0
  // and 26.1 ms against 22.5, 28.5 and 25.5; 6 taps 26.6 against 25.3 ms).
  dispatch([&]<typename S>() { up<S, 2>(cs, fs, n, F, phase, first, y, m, count, inStride, outStride); });
}

void conv_keep2_signals(const Pieces *x, int count, const double *f0, const double *f1, int F, long first,
                        double *const *y0, double *const *y1, int n, bool streaming) noexcept {
  const double *f[2] = {f0, f1};
  // Only the AVX-512 build runs the signals in lanes: with AVX2's four lanes
  // the transposes cost more than they save (2-D 256 x 256 level in cache,
  // 16 taps: 0.214 ms against 0.189 signal by signal).
  if (F >= kLanesFrom && F <= kLanesTo && n > 0 && allowed == Vectors::avx512)
    return on_avx512([&]<typename S>() {
      for (int s = 0; s < count; s += 8)
        signals_group(x + s, std::min(8, count - s), f, F, first, y0 + s, y1 + s, n, streaming);
    });
  // Signal by signal: streaming measured slower there (2-D 2048 x 2048, 8
  // taps, the outputs of each signal streamed from a buffer: 8.0 against 5.7 ms).
  // Signals too short for the in-place and lane kernels all take the staged
  // one: its taps are set up once for the whole group.
  if (F <= kMaxTaps && n < kShortFrom)
    return dispatch(
        [&]<typename S>() {
          Phases<S, 2> phases(f, F, 2);
          for (int s = 0; s < count; ++s) {
            double *y[2] = {y0[s], y1[s]};
            phases(x[s], first, y, n);
          }
        },
        F);
  for (int s = 0; s < count; ++s) conv_keep2(x[s], f0, f1, F, first, 2, y0[s], y1[s], n);
}

void conv_keep2_spaced_signals(const double *x, long len, long inStride, long count, const double *f0,
                               const double *f1, int F, long first, double *y0, double *y1, long outStride, int n,
                               Ahead ahead) noexcept {
  const double *f[2] = {f0, f1};
  if (F > kShortTaps) {
    Pieces p[8];
    double *a[8], *d[8];
    for (long s0 = 0; s0 < count; s0 += 8) {
      ahead.ask(s0 / 8, (count + 7) / 8);
      const int k = static_cast<int>(std::min(8L, count - s0));
      for (int s = 0; s < k; ++s) {
        p[s] = whole(x + (s0 + s) * inStride, len);
        a[s] = y0 + (s0 + s) * outStride, d[s] = y1 + (s0 + s) * outStride;
      }
      conv_keep2_signals(p, k, f0, f1, F, first, a, d, n);
    }
    return;
  }
  dispatch([&]<typename S>() {
    with_constant<kShortTaps + 1>(F, [&](auto K) {
      constexpr int Fc = decltype(K)::value;
      if constexpr (Fc >= 1)
        for (long s = 0; s < count; ++s) {
          ahead.ask(s, count);
          double *y[2] = {y0 + s * outStride, y1 + s * outStride};
          keep_inside<S, 2, Fc>(x + s * inStride, len, f, first, y, n);
        }
    });
  });
}

void haar_levels3(const double *x, long n, const double *f0, const double *f1, double *const *a, double *const *d,
                  const long *held, Streams streams) noexcept {
  dispatch([&]<typename S>() { levels3<S>(x, n, f0, f1, a, d, held, streams); });
}

void haar_up_levels3(const double *a, const double *const *d, const double *g0, const double *g1, double *y,
                     long m) noexcept {
  dispatch([&]<typename S>() { up_levels3<S>(a, d, g0, g1, y, m); });
}

double sum_of_squares(const double *x, long n) noexcept {
  double s = 0.0;
  for (long i = 0; i < n; ++i) s = x[i] * x[i] + s;
  return s;
}

}  // namespace kelda::kernel
