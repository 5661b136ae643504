// Passes across lines (see lines.hpp): the terms of each output line are
// listed from the last filter tap to the first, as the 1-D kernels
// accumulate them, and handed to the across-lines kernels a block of lanes
// at a time.
#include "lines.hpp"

#include <algorithm>
#include <cstdint>

#include "dwt1d.hpp"
#include "extension.hpp"
#include "kernels.hpp"
#include "sizes.hpp"

namespace kelda::lines {

bool Terms::reserve(int F) noexcept {
  static_assert(sizeof(const double *) <= sizeof(double), "a line pointer fits in a double's room");
  const long room = F + 2L;  // a pair of forward outputs reads F + 2 lines
  if (!store_.ensure(4 * static_cast<std::size_t>(room) + 4 * static_cast<std::size_t>(F))) return false;
  double *s = store_.data();
  a = reinterpret_cast<const double **>(s);
  d = reinterpret_cast<const double **>(s + room);
  ca = s + 2 * room;
  cd = s + 3 * room;
  wa = s + 4 * room;
  wd = wa + 2 * F;
  return true;
}

namespace {

// Two outputs per kernel call pay where a group of lanes can keep all four
// sums in registers: on AVX-512 (32 vector registers). With 16 (AVX2, the
// baseline) the paired kernels run half-width groups and were slower in
// cache than two single calls (4-tap forward 11.7 against 14.3 G mul-add/s
// on AVX2; inverse slower at every length).
bool pairs_pay() noexcept { return kernel::vectors_in_use() == kernel::Vectors::avx512; }

}  // namespace

void forward(const double *const *line, long N, Filters f, int F, long first, long S, long lanes, double *lo,
             double *hi, long outStride, Terms &terms, bool toMemory) noexcept {
  // Outputs j and j + 1 whose lines all lie in [0, N) go together: their
  // F + 2 lines, weights in the order of the taps F-1 .. 0.
  const bool pairs = pairs_pay();
  const auto pair_inside = [&](long j) { return pairs && first + 2 * j - (F - 1) >= 0 && first + 2 * j + 2 < N; };
  for (long i0 = 0; i0 < lanes; i0 += kLaneBlock) {
    const long nb = std::min(kLaneBlock, lanes - i0);
    for (long j = 0; j < S; ++j) {
      if (j + 1 < S && pair_inside(j)) {
        for (int k = 0; k < F + 2; ++k) terms.a[k] = line[first + 2 * j - (F - 1) + k] + i0;
        for (int k = 0; k < F; ++k) terms.ca[k] = f.low[F - 1 - k], terms.cd[k] = f.high[F - 1 - k];
        double *y = lo + j * outStride + i0, *z = hi + j * outStride + i0;
        (toMemory ? kernel::lines_keep2_pair_ahead : kernel::lines_keep2_pair)(terms.a, terms.ca, terms.cd, F, y, z,
                                                                                y + outStride, z + outStride, nb);
        ++j;
        continue;
      }
      int T = 0;
      for (int t = F - 1; t >= 0; --t) {
        const long e = first + 2 * j - t;
        if (e < 0 || e >= N) continue;
        terms.a[T] = line[e] + i0;
        terms.ca[T] = f.low[t];
        terms.cd[T] = f.high[t];
        ++T;
      }
      kernel::lines_keep2(terms.a, terms.ca, terms.cd, T, lo + j * outStride + i0, hi + j * outStride + i0, nb);
    }
  }
}

bool Table::reserve(long c) noexcept {
  if (!store_.ensure(2 * static_cast<std::size_t>(c))) return false;
  a = reinterpret_cast<const double **>(store_.data());
  d = reinterpret_cast<const double **>(store_.data() + c);
  return true;
}

void Table::evenly(const double *a0, const double *d0, long stride, long c) noexcept {
  for (long q = 0; q < c; ++q) a[q] = a0 + q * stride, d[q] = d0 + q * stride;
}

namespace {

// Sample k reads coefficient q = (first + k - j - 1) / 2 through tap j when
// that is whole (the coefficients sit at the odd positions).
Reach reach_from(long first, int F, long k0, long k1) {
  return {sizes::floor_div(first + k0 - F, 2), sizes::floor_div(first + k1 - 2, 2) + 1};
}

}  // namespace

Reach inverse_reach(int c, int F, int m, bool per, long k0, long k1) noexcept {
  return reach_from(kelda::dwt1d::idwt_first(c, m, F, per), F, k0, k1);
}

namespace {

// Sample k of an inverse level reads coefficient q = (first + k - j - 1) / 2
// through every tap j of the parity that makes it whole: which taps, and
// where their coefficients lie from the first that the sample can reach,
// floor((first + k - F) / 2), depend only on the parity p of first + k - F.
// So the terms are worked out once per pass, not per sample and block of
// lanes: per parity their count, the first one's offset and the weights
// (from the last tap to the first, the order of the sums), laid out
// w_0 w_1 w_0 so that those of samples k and k + 1 follow one another
// whichever parity k has.
struct Parities {
  int n[2], from[2], at[2];  // terms, offset of the first coefficient, start of the weights

  Parities(Filters f, int F, Terms &terms) {
    for (int p = 0; p < 2; ++p) {
      n[p] = 0, from[p] = -1;
      for (int j = F - 1; j >= 0; --j) {
        const int t = p - j - 1 + F;  // (first + k - j - 1) - 2 floor((first + k - F) / 2)
        if (t % 2 != 0) continue;
        if (from[p] < 0) from[p] = t / 2;
        ++n[p];
      }
    }
    at[0] = 0, at[1] = n[0];
    int w = 0;
    for (int p : {0, 1, 0})
      for (int j = F - 1; j >= 0; --j)
        if ((p - j - 1 + F) % 2 == 0) terms.wa[w] = f.low[j], terms.wd[w] = f.high[j], ++w;
  }
};

}  // namespace

void inverse(const Table &in, int c, Filters f, int F, int m, bool per, long k0, long k1, long lanes, double *out,
             long outStride, Terms &terms, bool ahead) noexcept {
  const long first = kelda::dwt1d::idwt_first(c, m, F, per);
  const bool pairs = F >= 2 && pairs_pay();
  const Parities par(f, F, terms);
  for (long i0 = 0; i0 < lanes; i0 += kLaneBlock) {
    const long nb = std::min(kLaneBlock, lanes - i0);
    for (long k = k0; k < k1; ++k) {
      const long base = sizes::floor_div(first + k - F, 2);
      const int p = static_cast<int>(first + k - F - 2 * base), p1 = 1 - p;  // parity of first + k - F
      // Samples k and k + 1 whose coefficients all lie inside [0, c) go
      // together: they read the same lines, through taps of either parity.
      const Reach r = reach_from(first, F, k, k + 2);
      double *y = out + (k - k0) * outStride + i0;
      if (pairs && k + 1 < k1 && r.lo >= 0 && r.hi <= c) {
        const int L = static_cast<int>(r.hi - r.lo);
        for (int l = 0; l < L; ++l) terms.a[l] = in.a[r.lo + l] + i0, terms.d[l] = in.d[r.lo + l] + i0;
        const int s0 = par.from[p], s1 = par.from[p1] + p;  // sample k + 1 reaches from base + p
        const double *ca = terms.wa + par.at[p], *cd = terms.wd + par.at[p];
        kernel::lines_up2_pair(terms.a, terms.d, L, ca, cd, s0, par.n[p], ca + par.n[p], cd + par.n[p], s1,
                               par.n[p1], y, y + outStride, nb, ahead);
        ++k;
        continue;
      }
      const long q0 = base + par.from[p];
      const int T = par.n[p];
      if (q0 >= 0 && q0 + T <= c) {  // every coefficient inside: no wrap, none left out
        for (int t = 0; t < T; ++t) terms.a[t] = in.a[q0 + t] + i0, terms.d[t] = in.d[q0 + t] + i0;
        kernel::lines_up2(terms.a, terms.wa + par.at[p], T, terms.d, terms.wd + par.at[p], T, y, nb, ahead);
        continue;
      }
      int n = 0;
      for (int j = F - 1; j >= 0; --j) {
        const long t = first + k - j - 1;
        if (t % 2 != 0) continue;
        long q = sizes::floor_div(t, 2);
        if (per)
          q = (q % c + c) % c;
        else if (q < 0 || q >= c)
          continue;
        terms.a[n] = in.a[q] + i0;
        terms.d[n] = in.d[q] + i0;
        terms.ca[n] = f.low[j];
        terms.cd[n] = f.high[j];
        ++n;
      }
      kernel::lines_up2(terms.a, terms.ca, n, terms.d, terms.cd, n, y, nb, ahead);
    }
  }
}

long signals_edge_length(int F) noexcept { return kSignals * static_cast<long>(dwt1d::neo_edge_length(F)); }

void forward_signals(const double *x, int L, long stride, long count, Filters f, int F, int mode, bool extended,
                     long first, double *lo, double *hi, long outStride, int n, double *edges,
                     bool streaming) noexcept {
  kernel::Pieces p[kSignals];
  double *a[kSignals], *d[kSignals];
  for (long s0 = 0; s0 < count; s0 += kSignals) {
    const int k = static_cast<int>(std::min<long>(kSignals, count - s0));
    for (int s = 0; s < k; ++s) {
      const double *signal = x + (s0 + s) * stride;
      if (extended) {
        p[s] = kernel::Pieces{};
        p[s].data[1] = signal, p[s].len[1] = L;
      } else {
        p[s] = extension::edged(signal, L, F, mode, edges + s * static_cast<long>(dwt1d::neo_edge_length(F)));
      }
      a[s] = lo + (s0 + s) * outStride, d[s] = hi + (s0 + s) * outStride;
    }
    kernel::conv_keep2_signals(p, k, f.low, f.high, F, first, a, d, n, streaming);
  }
}

long signals_room(int F) noexcept { return F + 1L; }

Spaced spaced(long L, int F) noexcept {
  const long room = signals_room(F), start = (room + 7) / 8 * 8;
  return {start, (start + L + room + 7) / 8 * 8};
}

double *Spaced::at(double *p) const noexcept {
  // The first 64-byte boundary at or after p (7 doubles on at most).
  return p + ((-(reinterpret_cast<std::uintptr_t>(p) / sizeof(double))) & 7) + start;
}

void forward_signals_in_room(double *x, int L, long stride, long count, Filters f, int F, int mode, long first,
                             double *lo, double *hi, long outStride, int n, kernel::Ahead ahead) noexcept {
  for (long s = 0; s < count; ++s) {
    double *signal = x + s * stride;
    extension::edges(signal, L, F, mode, signal - F, signal + L);
  }
  kernel::conv_keep2_spaced_signals(x - F, dwt1d::neo_extended_length(L, F, mode), stride, count, f.low, f.high, F,
                                    first, lo, hi, outStride, n, ahead);
}

void inverse_signals(const double *a, const double *d, int n, long inStride, long count, Filters f, int F,
                     double *out, int m, long outStride, bool per, double *scratch) noexcept {
  // The signals share one kernel call (for a periodic level, over the
  // samples that read no wrapped coefficient): the kernel's dispatch and
  // tap set-up were a large share of a 256-sample line's cost (waverec2
  // 2048 x 2048, 8 taps, 5 levels, with a call or three per column: 6.9 ms;
  // one call per run of columns: 5.3 ms).
  const long first = dwt1d::idwt_first(n, m, F, per);
  const dwt1d::Inside in = per ? dwt1d::per_inside(n, m, F) : dwt1d::Inside{0, m};
  if (in.tail > in.head)
    kernel::conv_up2_signals(a, f.low, d, f.high, n, inStride, count, F, 1, first + in.head, out + in.head,
                             static_cast<int>(in.tail - in.head), outStride);
  if (!per) return;
  for (long s = 0; s < count; ++s) {
    const double *as = a + s * inStride, *ds = d + s * inStride;
    double *o = out + s * outStride;
    dwt1d::idwt_line_window(as, ds, n, f.low, f.high, F, m, 0, in.head, true, o, scratch);
    dwt1d::idwt_line_window(as, ds, n, f.low, f.high, F, m, in.tail, m, true, o + in.tail, scratch);
  }
}

}  // namespace kelda::lines
