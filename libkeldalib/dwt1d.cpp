// One level of the one-dimensional discrete wavelet transform, forward and
// inverse, in every variant. Each variant is "extend, convolve, crop,
// downsample" (or "upsample, convolve, add, crop") folded into one call of
// the strided or polyphase kernel with the offset that the composition
// implies; only the kept samples are ever computed.
#include "dwt1d.hpp"

#include <algorithm>

#include "extension.hpp"
#include "kelda.h"
#include "kernels.hpp"
#include "scratch.hpp"

namespace kelda::dwt1d {
namespace {

using kernel::conv_keep2;
using kernel::conv_up;
using kernel::conv_up2;

bool per_odd(int L, int mode) { return mode == PER && L % 2 != 0; }

// x extended by `by` samples at each end as pieces (edges written into
// `edge`, 2 * by + 1 doubles); false when the signal is too short for the mode.
bool extend_pieces(const double *x, int L, int by, int mode, double *edge, kernel::Pieces &out) {
  const long E = L + 2L * by + (per_odd(L, mode) ? 1 : 0);
  if (L < 1 || by < 0 || !kelda::extension::center_fits(L, static_cast<int>(E), mode)) return false;
  out = kelda::extension::edged(x, L, by, mode, edge);
  return true;
}

// Extend x to E samples at both ends into ext; false when the signal is too
// short for the mode.
bool extend_both(const double *x, int L, double *ext, long E, int mode) {
  if (L < 1 || !kelda::extension::center_fits(L, static_cast<int>(E), mode)) return false;
  wextend_1D_center(x, L, ext, static_cast<int>(E), mode);
  return true;
}

// Offset of the centred window of K samples in N: what wkeep_1D_center keeps.
long centre(long N, long K) { return (N - K) / 2; }

constexpr long floor_div(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int neo_extended_length(int L, int F, int mode) noexcept { return L + 2 * F + (per_odd(L, mode) ? 1 : 0); }

int neo_edge_length(int F) noexcept { return 2 * F + 1; }

namespace {
// Kept length of a forward level: L + F - 1 samples, or the even length in PER.
long neo_kept_length(int L, int F, int mode) { return mode == PER ? L + (L % 2) : static_cast<long>(L) + F - 1; }
}  // namespace

bool neo_fits(int L, int F, int n, int mode) noexcept {
  return L >= 1 && F >= 1 && n >= 0 && n <= neo_kept_length(L, F, mode) / 2 &&
         kelda::extension::center_fits(L, neo_extended_length(L, F, mode), mode);
}

long neo_first(int L, int F, int mode) noexcept {
  // kept[j] = conv[centre + j] of the N-sample full convolution, and the
  // coefficients are kept[2i + 1].
  const long N = neo_extended_length(L, F, mode) + F - 1L;
  return centre(N, neo_kept_length(L, F, mode)) + 1;
}

bool idwt_fits(int n, int m, int F, bool per) noexcept {
  return n >= 1 && F >= 1 && m >= 0 && m <= 2L * n + (per ? 0 : F);
}

bool dwt_neo_line(const double *x, int L, const double *lowD, const double *highD, int F, double *cA, double *cD,
                  int n, int mode, double *ext) noexcept {
  if (!neo_fits(L, F, n, mode)) return false;
  conv_keep2(kelda::extension::edged(x, L, F, mode, ext), lowD, highD, F, neo_first(L, F, mode), 2, cA, cD, n);
  return true;
}

int per_scratch_length(int F) noexcept { return 2 * (F + 4); }

bool idwt_line_window(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                      int m, long i0, long i1, bool per, double *out, double *scratch) noexcept {
  if (!idwt_fits(n, m, F, per) || i0 < 0 || i1 > m || i0 > i1) return false;
  if (!per) {
    // feed_even gives 2n + 1 samples; the full convolution has N = 2n + F,
    // of which the centred m are kept.
    const long N = 2L * n + F;
    conv_up2(cA, lowR, cD, highR, n, F, 1, centre(N, m) + i0, out, static_cast<int>(i1 - i0));
    return true;
  }
  // The forward PER level reads x[2i + ceil(F/2) - j]; its inverse is the
  // synthesis convolution of the periodically continued coefficients,
  // advanced by F - ceil(F/2): sample i is s[first + i] with s the polyphase
  // convolution (phase 1) of the continued vectors. Sample i reads the
  // coefficients q in [floor((first + i - F) / 2), floor((first + i - 1) / 2)],
  // so only the first `head` and the samples from `tail` on reach past
  // either end (fewer than F/2 + 1 each): those are computed from short
  // wrapped copies, the rest straight from cA and cD. Every sample sums the
  // same terms in the same order either way.
  const long first = F - (F + 1) / 2;
  const long head = std::clamp<long>(F - first, 0, m);
  const long tail = std::clamp<long>(2L * n + 1 - first, head, m);
  const long avail = per_scratch_length(F) / 2;
  auto wrapped = [&](long a, long b) {
    a = std::max(a, i0), b = std::min(b, i1);
    if (a >= b) return true;
    const long qlo = floor_div(first + a - F, 2), qhi = floor_div(first + b - 2, 2) + 1;
    const long len = qhi - qlo;
    if (len > avail) return false;
    double *wa = scratch, *wd = scratch + len;
    for (long t = 0; t < len; ++t) {
      const long q = ((qlo + t) % n + n) % n;
      wa[t] = cA[q];
      wd[t] = cD[q];
    }
    conv_up2(wa, lowR, wd, highR, static_cast<int>(len), F, 1, first - 2 * qlo + a, out + (a - i0),
             static_cast<int>(b - a));
    return true;
  };
  if (!wrapped(0, head) || !wrapped(tail, m)) return false;
  const long a = std::max(head, i0), b = std::min(tail, i1);
  if (b > a) conv_up2(cA, lowR, cD, highR, n, F, 1, first + a, out + (a - i0), static_cast<int>(b - a));
  return true;
}

bool idwt_line(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
               double *out, int m, bool per, double *scratch) noexcept {
  return idwt_line_window(cA, cD, n, lowR, highR, F, m, 0, m, per, out, scratch);
}

bool idwt_neo_line(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                   double *out, int m) noexcept {
  return idwt_line(cA, cD, n, lowR, highR, F, out, m, false, nullptr);
}

bool idwt_per_line(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                   double *out, int m, double *scratch) noexcept {
  return idwt_line(cA, cD, n, lowR, highR, F, out, m, true, scratch);
}

}  // namespace kelda::dwt1d

using namespace kelda::dwt1d;

namespace {

// Forward variants that convolve a signal (extended or not) and keep every
// second sample of a window: y[i] = conv[first + 2i] over `len` samples.
void keep_pair(const double *s, long len, const double *lowD, const double *highD, int F, long first,
               double *cA, double *cD, int n) {
  kelda::kernel::conv_keep2(s, static_cast<int>(len), lowD, highD, F, first, 2, cA, cD, n);
}

// The downsample-then-centre-crop tail shared by dwt and dwt_nex: the odd
// samples of an N-sample convolution (D = N / 2 of them), cropped to the
// central n.
long odd_window_first(long N, int n) { return 2 * ((N / 2 - n) / 2) + 1; }

// Inverse variants built on feed_odd: the window of m samples starts one
// sample after the centred one (1-based start 2 + (N - m) / 2, truncated).
long feed_odd_first(long N, int m) { return static_cast<long>(2.0 + static_cast<double>(N - m) / 2.0) - 1; }

template <int NB>
void idwt_feed_odd(const double *const *c, const double *const *f, int n, int F, double *out, int m) {
  const long N = 2L * n + F - 2;
  if (n < 1 || F < 1 || m < 0 || m > N - 1) return;
  if constexpr (NB == 1)
    kelda::kernel::conv_up(c[0], n, f[0], F, 0, feed_odd_first(N, m), out, m);
  else
    kelda::kernel::conv_up2(c[0], f[0], c[1], f[1], n, F, 0, feed_odd_first(N, m), out, m);
}

// The _ex inverses: both coefficient vectors extended by F - 1 at each end first.
template <int NB>
void idwt_feed_odd_ex(const double *const *c, const double *const *f, int n, int F, double *out, int m,
                      int mode) {
  if (n < 1 || F < 1) return;
  const int E = n + 2 * F - 2;
  kelda::scratch::Buffer ext;
  if (!ext.ensure(static_cast<std::size_t>(NB) * E)) return;
  const double *ce[NB];
  for (int b = 0; b < NB; ++b) {
    double *e = ext.data() + static_cast<long>(b) * E;
    if (!extend_both(c[b], n, e, E, mode)) return;  // too short for the mode
    ce[b] = e;
  }
  idwt_feed_odd<NB>(ce, f, E, F, out, m);
}

}  // namespace

extern "C" {

void dwt_neo(const double *x, int L, const double *lowD, const double *highD, int F, double *cA, double *cD, int n,
             int mode) noexcept {
  if (L < 1 || F < 1) return;
  kelda::scratch::Buffer edge;
  if (!edge.ensure(static_cast<std::size_t>(neo_edge_length(F)))) return;
  dwt_neo_line(x, L, lowD, highD, F, cA, cD, n, mode, edge.data());
}

void dwt(const double *x, int L, const double *lowD, const double *highD, int F, double *cA, double *cD, int n,
         int mode) noexcept {
  if (L < 1 || F < 1 || n < 0) return;
  // F - 1 samples at each end; PER with odd L also carries the repeated last
  // sample, so that the extender never writes past the scratch.
  const long E = L + 2L * F - 2 + (per_odd(L, mode) ? 1 : 0);
  const long N = E + F - 1;
  if (n > N / 2) return;
  kelda::scratch::Buffer edge;
  if (!edge.ensure(2 * static_cast<std::size_t>(F) + 1)) return;
  kelda::kernel::Pieces xe;
  if (!extend_pieces(x, L, F - 1, mode, edge.data(), xe)) return;
  kelda::kernel::conv_keep2(xe, lowD, highD, F, odd_window_first(N, n), 2, cA, cD, n);
}

void dwt_nex(const double *x, int L, const double *lowD, const double *highD, int F, double *cA, double *cD,
             int n) noexcept {
  const long N = static_cast<long>(L) + F - 1;
  if (L < 1 || F < 1 || n < 0 || n > N / 2) return;
  keep_pair(x, L, lowD, highD, F, odd_window_first(N, n), cA, cD, n);
}

void dwt_no_extension(const double *x, int L, const double *lowD, const double *highD, int F, double *cA,
                      double *cD, int n) noexcept {
  if (L < 1 || F < 1 || n < 0 || n > (static_cast<long>(L) + F - 1) / 2) return;
  keep_pair(x, L, lowD, highD, F, 1, cA, cD, n);
}

void dwt_conv(const double *x, int L, const double *lowD, const double *highD, int F, double *outLow,
              double *outHigh, int n) noexcept {
  if (L < 1 || F < 1 || n < 0 || n > static_cast<long>(L) + F - 1) return;
  kelda::kernel::conv_keep2(x, L, lowD, highD, F, 0, 1, outLow, outHigh, n);
}

void idwt_neo(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
              double *out, int m) noexcept {
  idwt_neo_line(cA, cD, n, lowR, highR, F, out, m);
}

void idwt_approx_neo(const double *c, int n, const double *f, int F, double *out, int m) noexcept {
  const long N = 2L * n + F;
  if (n < 1 || F < 1 || m < 0 || m > N) return;
  kelda::kernel::conv_up(c, n, f, F, 1, (N - m) / 2, out, m);
}

void idwt_detail_neo(const double *c, int n, const double *f, int F, double *out, int m) noexcept {
  idwt_approx_neo(c, n, f, F, out, m);
}

void idwt_neo_per(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                  double *out, int m) noexcept {
  if (n < 1 || F < 1) return;
  kelda::scratch::Buffer s;
  if (!s.ensure(static_cast<std::size_t>(per_scratch_length(F)))) return;
  idwt_per_line(cA, cD, n, lowR, highR, F, out, m, s.data());
}

void idwt_complete(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                   double *out, int m) noexcept {
  const double *c[2] = {cA, cD};
  const double *f[2] = {lowR, highR};
  idwt_feed_odd<2>(c, f, n, F, out, m);
}

void idwt_approx(const double *c, int n, const double *f, int F, double *out, int m) noexcept {
  idwt_feed_odd<1>(&c, &f, n, F, out, m);
}

void idwt_detail(const double *c, int n, const double *f, int F, double *out, int m) noexcept {
  idwt_feed_odd<1>(&c, &f, n, F, out, m);
}

void idwt_complete_ex(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                      double *out, int m, int mode) noexcept {
  const double *c[2] = {cA, cD};
  const double *f[2] = {lowR, highR};
  idwt_feed_odd_ex<2>(c, f, n, F, out, m, mode);
}

void idwt_approx_ex(const double *c, int n, const double *f, int F, double *out, int m, int mode) noexcept {
  idwt_feed_odd_ex<1>(&c, &f, n, F, out, m, mode);
}

void idwt_detail_ex(const double *c, int n, const double *f, int F, double *out, int m, int mode) noexcept {
  idwt_feed_odd_ex<1>(&c, &f, n, F, out, m, mode);
}

}  // extern "C"
