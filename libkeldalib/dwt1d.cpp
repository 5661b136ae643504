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
#include "sizes.hpp"
#include "status.hpp"

namespace kelda::dwt1d {
namespace {

using kernel::conv_keep2;
using kernel::conv_up;
using kernel::conv_up2;
using sizes::floor_div;

// Offset of the centred window of K samples in N: what wkeep_1D_center keeps.
long centre(long N, long K) { return (N - K) / 2; }

// Kept length of a forward level: L + F - 1 samples, or the even length in PER.
long neo_kept_length(int L, int F, int mode) { return mode == PER ? L + (L % 2) : static_cast<long>(L) + F - 1; }

}  // namespace

int neo_extended_length(int L, int F, int mode) noexcept {
  return static_cast<int>(sizes::extended_len(L, F, mode));
}

int neo_edge_length(int F) noexcept { return 2 * F + 1; }

bool neo_fits(int L, int F, int n, int mode) noexcept {
  return n >= 0 && n <= sizes::dwt_len(L, F, mode) && sizes::dwt_neo_serves(L, F, mode);
}

long neo_first(int L, int F, int mode) noexcept {
  // kept[j] = conv[centre + j] of the N-sample full convolution, and the
  // coefficients are kept[2i + 1].
  const long N = neo_extended_length(L, F, mode) + F - 1L;
  return centre(N, neo_kept_length(L, F, mode)) + 1;
}

bool idwt_fits(int n, int m, int F, bool per) noexcept {
  return n >= 1 && F >= 1 && m >= 0 && m <= sizes::idwt_len_max(n, F, per);
}

bool dwt_neo_line(const double *x, int L, const double *lowD, const double *highD, int F, double *cA, double *cD,
                  int n, int mode, double *ext) noexcept {
  if (!neo_fits(L, F, n, mode)) return false;
  conv_keep2(kelda::extension::edged(x, L, F, mode, ext), lowD, highD, F, neo_first(L, F, mode), 2, cA, cD, n, 1,
             kernel::streams_for(L, false));
  return true;
}

int per_scratch_length(int F) noexcept { return 2 * (F + 4); }

long idwt_first(int n, int m, int F, bool per) noexcept {
  // feed_even gives 2n + 1 samples; the full convolution has 2n + F, of
  // which the centred m are kept. The forward PER level reads
  // x[2i + ceil(F/2) - j]; its inverse is advanced by F - ceil(F/2).
  return per ? F - (F + 1) / 2 : centre(2L * n + F, m);
}

Inside per_inside(int n, int m, int F) noexcept {
  // Sample i reads the coefficients q in [floor((first + i - F) / 2),
  // floor((first + i - 1) / 2)]: fewer than F/2 + 1 samples at either end
  // reach past it.
  const long first = idwt_first(n, m, F, true), head = std::clamp<long>(F - first, 0, m);
  return {head, std::clamp<long>(2L * n + 1 - first, head, m)};
}

bool idwt_line_window(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                      int m, long i0, long i1, bool per, double *out, double *scratch) noexcept {
  if (!idwt_fits(n, m, F, per) || i0 < 0 || i1 > m || i0 > i1) return false;
  const long first = idwt_first(n, m, F, per);
  if (!per) {
    conv_up2(cA, lowR, cD, highR, n, F, 1, first + i0, out, static_cast<int>(i1 - i0));
    return true;
  }
  // Periodic: sample i is s[first + i] with s the polyphase convolution
  // (phase 1) of the periodically continued coefficients. The samples that
  // reach past either end (per_inside) are computed from short wrapped
  // copies, the rest straight from cA and cD. Every sample sums the same
  // terms in the same order either way.
  const auto [head, tail] = per_inside(n, m, F);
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

namespace sizes = kelda::sizes;
namespace status = kelda::status;

// The checks every variant shares. Each refuses with a status saying why and
// returns false; nothing has been written then.
bool filters_given(const char *call, const double *f0, const double *f1, int F) {
  if (F < 1) return status::refuse(KELDA_STATUS_SIZE, "%s: filters of %d taps, at least 1 expected", call, F);
  return status::present(call, {f0, f1});
}

// A forward call of L samples into n coefficients of each kind, at most `most`.
bool forward_given(const char *call, const double *x, int L, const double *f0, const double *f1, int F,
                   const double *y0, const double *y1, int n, long long most) {
  if (L < 1) return status::refuse(KELDA_STATUS_SIZE, "%s: signal of %d samples, at least 1 expected", call, L);
  if (!filters_given(call, f0, f1, F) || !status::present(call, {x})) return false;
  if (n < 0 || n > most)
    return status::refuse(KELDA_STATUS_SIZE, "%s: %d coefficients of each kind asked, %lld at most from %d samples",
                          call, n, most, L);
  return n == 0 || status::present(call, {y0, y1});
}

// An inverse call of n coefficients of each kind into m samples, at most `most`.
bool inverse_given(const char *call, const double *c0, const double *c1, int n, const double *f0, const double *f1,
                   int F, const double *out, int m, long long most) {
  if (n < 1) return status::refuse(KELDA_STATUS_SIZE, "%s: %d coefficients, at least 1 expected", call, n);
  if (!filters_given(call, f0, f1, F) || !status::present(call, {c0, c1})) return false;
  if (m < 0 || m > most)
    return status::refuse(KELDA_STATUS_SIZE, "%s: %d samples asked, %lld at most from %d coefficients", call, m, most,
                          n);
  return m == 0 || status::present(call, {out});
}

bool too_short(const char *call, int L, long long by, int mode) {
  return status::refuse(KELDA_STATUS_SIZE, "%s: mode %d cannot extend %d samples by %lld at each end", call, mode, L,
                        by);
}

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

// The caller has checked m <= N - 1.
template <int NB>
void idwt_feed_odd(const double *const *c, const double *const *f, int n, int F, double *out, int m) {
  const long N = 2L * n + F - 2;
  if constexpr (NB == 1)
    kelda::kernel::conv_up(c[0], n, f[0], F, 0, feed_odd_first(N, m), out, m);
  else
    kelda::kernel::conv_up2(c[0], f[0], c[1], f[1], n, F, 0, feed_odd_first(N, m), out, m);
}

// One branch of idwt_neo: the central m of the 2n + F sums.
void idwt_branch_neo(const char *call, const double *c, int n, const double *f, int F, double *out, int m) {
  if (!inverse_given(call, c, c, n, f, f, F, out, m, sizes::idwt_len_max(n, F, false))) return;
  kelda::kernel::conv_up(c, n, f, F, 1, (2L * n + F - m) / 2, out, m);
  status::clear();
}

template <int NB>
void idwt_complete_call(const char *call, const double *const *c, const double *const *f, int n, int F, double *out,
                        int m) {
  if (!inverse_given(call, c[0], c[NB - 1], n, f[0], f[NB - 1], F, out, m, sizes::idwt_odd_len_max(n, F))) return;
  idwt_feed_odd<NB>(c, f, n, F, out, m);
  status::clear();
}

// The _ex inverses: both coefficient vectors extended by F - 1 at each end
// first, to E = n + 2F - 2 samples (so PER, which would add a sample to an
// odd n, cannot serve an odd n).
template <int NB>
void idwt_feed_odd_ex(const char *call, const double *const *c, const double *const *f, int n, int F, double *out,
                      int m, int mode) {
  const long long E = n + 2LL * F - 2;
  if (!inverse_given(call, c[0], c[NB - 1], n, f[0], f[NB - 1], F, out, m, sizes::idwt_odd_len_max(E, F))) return;
  if (!sizes::dwt_serves(n, F, mode) || sizes::per_odd(n, mode)) return (void)too_short(call, n, F - 1LL, mode);
  if (!sizes::fits_int(E))
    return (void)status::refuse(KELDA_STATUS_OVERFLOW, "%s: %d coefficients extended by %d taps overflow int", call,
                                n, F);
  kelda::scratch::Buffer ext;
  if (!ext.ensure(static_cast<std::size_t>(NB) * E)) return;
  const double *ce[NB];
  for (int b = 0; b < NB; ++b) {
    double *e = ext.data() + static_cast<long>(b) * E;
    wextend_1D_center(c[b], n, e, static_cast<int>(E), mode);
    ce[b] = e;
  }
  idwt_feed_odd<NB>(ce, f, static_cast<int>(E), F, out, m);
  status::clear();
}

}  // namespace

extern "C" {

void dwt_neo(const double *x, int L, const double *lowD, const double *highD, int F, double *cA, double *cD, int n,
             int mode) noexcept {
  if (!forward_given("dwt_neo", x, L, lowD, highD, F, cA, cD, n, sizes::dwt_len(L, F, mode))) return;
  if (!sizes::dwt_neo_serves(L, F, mode)) return (void)too_short("dwt_neo", L, F, mode);
  kelda::scratch::Buffer edge;
  if (!edge.ensure(static_cast<std::size_t>(neo_edge_length(F)))) return;
  if (dwt_neo_line(x, L, lowD, highD, F, cA, cD, n, mode, edge.data())) status::clear();
}

void dwt(const double *x, int L, const double *lowD, const double *highD, int F, double *cA, double *cD, int n,
         int mode) noexcept {
  // The convolution of x extended by F - 1 at each end (and, in PER with odd
  // L, by the repeated last sample): N samples, of which the odd ones count.
  const long long E = sizes::extended_len(L, F - 1LL, mode), N = E + F - 1;
  if (!forward_given("dwt", x, L, lowD, highD, F, cA, cD, n, N / 2)) return;
  if (!sizes::dwt_serves(L, F, mode)) return (void)too_short("dwt", L, F - 1LL, mode);
  kelda::scratch::Buffer edge;
  if (!edge.ensure(2 * static_cast<std::size_t>(F) + 1)) return;
  const kelda::kernel::Pieces xe = kelda::extension::edged(x, L, F - 1, mode, edge.data());
  kelda::kernel::conv_keep2(xe, lowD, highD, F, odd_window_first(N, n), 2, cA, cD, n);
  status::clear();
}

void dwt_nex(const double *x, int L, const double *lowD, const double *highD, int F, double *cA, double *cD,
             int n) noexcept {
  const long N = static_cast<long>(L) + F - 1;
  if (!forward_given("dwt_nex", x, L, lowD, highD, F, cA, cD, n, N / 2)) return;
  keep_pair(x, L, lowD, highD, F, odd_window_first(N, n), cA, cD, n);
  status::clear();
}

void dwt_no_extension(const double *x, int L, const double *lowD, const double *highD, int F, double *cA,
                      double *cD, int n) noexcept {
  if (!forward_given("dwt_no_extension", x, L, lowD, highD, F, cA, cD, n, sizes::dwt_len_ordinary(L, F))) return;
  keep_pair(x, L, lowD, highD, F, 1, cA, cD, n);
  status::clear();
}

void dwt_conv(const double *x, int L, const double *lowD, const double *highD, int F, double *outLow,
              double *outHigh, int n) noexcept {
  if (!forward_given("dwt_conv", x, L, lowD, highD, F, outLow, outHigh, n, static_cast<long long>(L) + F - 1)) return;
  kelda::kernel::conv_keep2(x, L, lowD, highD, F, 0, 1, outLow, outHigh, n);
  status::clear();
}

void idwt_neo(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
              double *out, int m) noexcept {
  if (!inverse_given("idwt_neo", cA, cD, n, lowR, highR, F, out, m, sizes::idwt_len_max(n, F, false))) return;
  idwt_neo_line(cA, cD, n, lowR, highR, F, out, m);
  status::clear();
}

void idwt_approx_neo(const double *c, int n, const double *f, int F, double *out, int m) noexcept {
  idwt_branch_neo("idwt_approx_neo", c, n, f, F, out, m);
}

void idwt_detail_neo(const double *c, int n, const double *f, int F, double *out, int m) noexcept {
  idwt_branch_neo("idwt_detail_neo", c, n, f, F, out, m);
}

void idwt_neo_per(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                  double *out, int m) noexcept {
  if (!inverse_given("idwt_neo_per", cA, cD, n, lowR, highR, F, out, m, sizes::idwt_len_max(n, F, true))) return;
  kelda::scratch::Buffer s;
  if (!s.ensure(static_cast<std::size_t>(per_scratch_length(F)))) return;
  idwt_per_line(cA, cD, n, lowR, highR, F, out, m, s.data());
  status::clear();
}

void idwt_complete(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                   double *out, int m) noexcept {
  const double *c[2] = {cA, cD};
  const double *f[2] = {lowR, highR};
  idwt_complete_call<2>("idwt_complete", c, f, n, F, out, m);
}

void idwt_approx(const double *c, int n, const double *f, int F, double *out, int m) noexcept {
  idwt_complete_call<1>("idwt_approx", &c, &f, n, F, out, m);
}

void idwt_detail(const double *c, int n, const double *f, int F, double *out, int m) noexcept {
  idwt_complete_call<1>("idwt_detail", &c, &f, n, F, out, m);
}

void idwt_complete_ex(const double *cA, const double *cD, int n, const double *lowR, const double *highR, int F,
                      double *out, int m, int mode) noexcept {
  const double *c[2] = {cA, cD};
  const double *f[2] = {lowR, highR};
  idwt_feed_odd_ex<2>("idwt_complete_ex", c, f, n, F, out, m, mode);
}

void idwt_approx_ex(const double *c, int n, const double *f, int F, double *out, int m, int mode) noexcept {
  idwt_feed_odd_ex<1>("idwt_approx_ex", &c, &f, n, F, out, m, mode);
}

void idwt_detail_ex(const double *c, int n, const double *f, int F, double *out, int m, int mode) noexcept {
  idwt_feed_odd_ex<1>("idwt_detail_ex", &c, &f, n, F, out, m, mode);
}

}  // extern "C"
