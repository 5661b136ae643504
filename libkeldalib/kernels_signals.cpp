// The forward kernel over many signals at once (see kernels.hpp): one
// signal per vector lane. A group of signals is read a block of outputs at
// a time; each lane's run of samples is transposed in registers into rows
// (row k of phase p holds sample 2k + p of every lane of the group, so the
// transposes split even and odd samples on the way), every tap of every
// output then reads one whole row, and the sums of a few outputs of every
// lane are transposed back so that each signal's outputs leave as a run.
// Each lane keeps the terms and the order of the single-signal kernel.
// Only the AVX-512 build runs this way (eight lanes): with AVX2's four the
// transposes cost more than they save (2-D 256 x 256 level in cache, 16
// taps: 0.214 ms against 0.189 signal by signal).
#include "kernels.hpp"

// The vector types of vectors.hpp never cross a function boundary (all is
// inlined into the entry points), so the ABI note about passing wide
// vectors does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

#include "vectors.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KELDA_LANES 1
#endif

namespace kelda::kernel {
namespace {

using namespace vectors;

constexpr long kRun = 128;        // outputs of each lane in one block, at most
constexpr int kMostTaps = 64;     // longer filters go signal by signal
// Shorter filters go signal by signal too: the transposes cost them more
// than the single-signal kernel's set-up saves (2-D 256 x 256 level in
// cache: 4 taps 0.068 ms against 0.057, 8 taps 0.085 against 0.078, 16 taps
// 0.124 against 0.142).
constexpr int kLanesFrom = 16;
#if defined(KELDA_LANES)
constexpr long kMostRows = (kRun + kMostTaps / 2 + 7) / 8 * 8;


template <typename V>
[[gnu::always_inline]] inline V splat(double c) {
  static_assert(sizeof(V) == sizeof(v8));
  return V{c, c, c, c, c, c, c, c};
}

// dst[t] = sample p0 + t of the pieces read as one signal (zero outside
// it), for t < count.
void window(const Pieces &x, long p0, long count, double *dst) {
  std::fill(dst, dst + count, 0.0);
  long g = 0;  // index of the piece's first sample
  for (int k = 0; k < 3; ++k) {
    const long lo = std::max(g, p0), hi = std::min(g + x.len[k], p0 + count);
    if (lo < hi) std::copy(x.data[k] + (lo - g), x.data[k] + (hi - g), dst + (lo - p0));
    g += x.len[k];
  }
}

// dst[0 .. 8) = src[0 .. 8) with a non-temporal store, dst on a 64-byte line.
[[gnu::target("avx512f")]] inline void stream_line(v8, double *dst, const double *src) {
  _mm512_stream_pd(dst, (__m512d)load<v8>(src));
}

// dst[t] = src[t], t < count: the whole 64-byte lines of dst with
// non-temporal stores.
template <typename V>
[[gnu::always_inline]] inline void stream(const double *src, long count, double *dst) {
  long t = std::min<long>(count, (-(reinterpret_cast<std::uintptr_t>(dst) / sizeof(double))) & 7);
  std::copy(src, src + t, dst);
  for (; t + 8 <= count; t += 8) {
    stream_line(V{}, dst + t, src + t);
  }
  std::copy(src + t, src + count, dst + t);
}

// Rows a block of nb outputs reads, in whole transposes.
long rows_for(long nb, int T) { return ((nb + 7) / 8 * 8 + T - 1 + 7) / 8 * 8; }

// One group of at most L signals (L the lanes of V): lanes past `count`
// repeat signal 0, and their sums are dropped.
template <typename V>
void group(const Pieces *x, int count, const double *const *f, int F, long first, double *const *y0,
           double *const *y1, long n, bool streaming) {
  constexpr int L = sizeof(V) / sizeof(double);
  const int T = (F + 1) / 2;  // taps of the longer phase
  alignas(64) std::array<double, 2 * kMostRows * L> grid;
  alignas(64) std::array<double, L * 2 * kMostRows> staged;
  alignas(64) std::array<double, 2 * L * kRun> held;
  std::array<long, kMostTaps> offs;
  std::array<V, kMostTaps> coef[2];
  long rows = 0;  // rows of each phase in this block
  for (int t = 0; t < F; ++t) {
    for (int b = 0; b < 2; ++b) coef[b][t] = splat<V>(f[b][F - 1 - t]);
  }
  // The block's outputs i0 + g read samples w0 + 2(i0 + g) + t of each
  // signal, t < F: tap t reads row g + t/2 of phase t%2.
  const long w0 = first - (F - 1);
  const long lo = x[0].len[0], hi = lo + x[0].len[1];
  // Outputs from `inside` on read no sample before the middle piece.
  const long inside = std::clamp((lo - w0 + 1) / 2, 0L, n);
  for (long i0 = 0; i0 < n;) {
    long nb = std::min(kRun, n - i0);
    if (i0 < inside) {
      nb = std::min(nb, inside - i0);
    } else {
      // The longest run of whole groups of 8 whose rows lie in the middle
      // piece, when there is one; the rest of the signal is staged.
      const long avail = std::max(0L, (hi - (w0 + 2 * i0)) / 2);
      const long fit = (avail / 8 * 8 - (T - 1)) / 8 * 8;
      if (fit >= 8) nb = std::min(nb, fit);
    }
    rows = rows_for(nb, T);
    for (int t = 0; t < F; ++t) offs[t] = L * ((t % 2) * rows + t / 2);
    const double *lane[L];
    const long start = w0 + 2 * i0;
    for (int l = 0; l < L; ++l) {
      if (l >= count) {
        lane[l] = lane[0];
        continue;
      }
      const Pieces &s = x[l];
      if (start >= s.len[0] && start + 2 * rows <= s.len[0] + s.len[1]) {
        lane[l] = s.data[1] + (start - s.len[0]);
      } else {
        lane[l] = staged.data() + l * 2 * rows;
        window(s, start, 2 * rows, staged.data() + l * 2 * rows);
      }
    }
    long ready = 0;  // rows made so far
    for (long g0 = 0; g0 < nb; g0 += L) {
      // Rows are made as the outputs come to need them.
      for (; ready < std::min(rows, g0 + L + T - 1); ready += L)
        for (int half = 0; half < 2; ++half) {
          V r[L];
          for (int l = 0; l < L; ++l) r[l] = load<V>(lane[l] + 2 * ready + L * half);
          transpose(r);
          // r[c] is sample 2*ready + L*half + c of every lane.
          for (int c = 0; c < L; ++c)
            store<V>(grid.data() + L * ((c % 2) * rows + ready + (L / 2) * half + c / 2), r[c]);
        }
      V acc[2][L] = {};
      const double *src = grid.data() + L * g0;
      for (int t = 0; t < F; ++t) {
        V v[L];
        for (int q = 0; q < L; ++q) v[q] = load<V>(src + offs[t] + L * q);
        for (int b = 0; b < 2; ++b) {
          const V cv = coef[b][t];
          for (int q = 0; q < L; ++q) acc[b][q] = v[q] * cv + acc[b][q];
        }
      }
      for (int b = 0; b < 2; ++b) {
        transpose(acc[b]);
        for (int l = 0; l < L; ++l) store<V>(held.data() + (b * L + l) * kRun + g0, acc[b][l]);
      }
    }
    for (int l = 0; l < count; ++l) {
      const double *h0 = held.data() + l * kRun, *h1 = held.data() + (L + l) * kRun;
      if (streaming) {
        stream<V>(h0, nb, y0[l] + i0);
        stream<V>(h1, nb, y1[l] + i0);
      } else {
        // A string move: it writes whole lines without reading them first.
        std::copy_n(h0, nb, y0[l] + i0);
        std::copy_n(h1, nb, y1[l] + i0);
      }
    }
    i0 += nb;
  }
  if (streaming) _mm_sfence();
}

template <typename V>
[[gnu::always_inline]] inline void groups(const Pieces *x, int count, const double *const *f, int F, long first,
                                          double *const *y0, double *const *y1, long n, bool streaming) {
  constexpr int L = sizeof(V) / sizeof(double);
  for (int s = 0; s < count; s += L)
    group<V>(x + s, std::min(L, count - s), f, F, first, y0 + s, y1 + s, n, streaming);
}

[[gnu::target("avx512f"), gnu::flatten]] void groups_avx512(const Pieces *x, int count, const double *const *f, int F,
                                                            long first, double *const *y0, double *const *y1,
                                                            long n, bool streaming) {
  groups<v8>(x, count, f, F, first, y0, y1, n, streaming);
}
#endif  // KELDA_LANES

}  // namespace

void conv_keep2_signals(const Pieces *x, int count, const double *f0, const double *f1, int F, long first,
                        double *const *y0, double *const *y1, int n, bool streaming) noexcept {
#if defined(KELDA_LANES)
  const double *f[2] = {f0, f1};
  if (F >= kLanesFrom && F <= kMostTaps && n > 0) {
    if (vectors_in_use() == Vectors::avx512) return groups_avx512(x, count, f, F, first, y0, y1, n, streaming);
  }
#endif
  // Signal by signal: streaming measured slower there (2-D 2048 x 2048, 8
  // taps, the outputs of each signal streamed from a buffer: 8.0 against 5.7 ms).
  for (int s = 0; s < count; ++s) conv_keep2(x[s], f0, f1, F, first, 2, y0[s], y1[s], n);
}

}  // namespace kelda::kernel
