// Convolution kernels shared by every transform.
//
// Outputs are computed in blocks of `kBlock` held in small accumulator arrays:
// the tap loop runs outside and the output loop inside, so the inner loop is a
// contiguous (or stride-2) multiply-add over independent accumulators that the
// compiler vectorises, while each accumulator still receives its taps from the
// last to the first.
#include "kernels.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace kelda::kernel {
namespace {

constexpr long kBlock = 256;

// Floor division by a positive divisor.
constexpr long floor_div(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
constexpr long ceil_div(long a, long b) { return -floor_div(-a, b); }

// y_k[i] = sum_{j=F-1..0} f_k[j] * x[first + STEP*i - j] for NF filters at once.
template <int NF, int STEP>
void keep_impl(const double *x, long len, const double *const *f, int F, long first, double *const *y, long n) {
  alignas(64) double acc[NF][kBlock];
  for (long i0 = 0; i0 < n; i0 += kBlock) {
    const long nb = std::min(kBlock, n - i0);
    for (int k = 0; k < NF; ++k) std::fill_n(acc[k], nb, 0.0);
    for (int j = F - 1; j >= 0; --j) {
      // Samples inside the input: 0 <= first + STEP*i - j < len.
      const long lo = std::max(i0, ceil_div(j - first, STEP));
      const long hi = std::min(i0 + nb, ceil_div(len + j - first, STEP));
      if (lo >= hi) continue;
      const double *xp = x + (first - j) + STEP * i0;
      double fj[NF];
      for (int k = 0; k < NF; ++k) fj[k] = f[k][j];
      for (long i = lo - i0; i < hi - i0; ++i) {
        const double v = xp[STEP * i];
        for (int k = 0; k < NF; ++k) acc[k][i] = v * fj[k] + acc[k][i];
      }
    }
    for (int k = 0; k < NF; ++k) std::copy_n(acc[k], nb, y[k] + i0);
  }
}

template <int NF>
void keep_dispatch(const double *x, long len, const double *const *f, int F, long first, int step,
                   double *const *y, long n) {
  if (step == 2)
    keep_impl<NF, 2>(x, len, f, F, first, y, n);
  else
    keep_impl<NF, 1>(x, len, f, F, first, y, n);
}

// Polyphase form of "upsample, convolve, crop". Output i reads s[k], k = first + i;
// only taps j with k - j - phase even meet a coefficient, q = (k - j - phase) / 2.
// Outputs of one parity form a contiguous run r = 0, 1, ... over which q moves
// by one, so each tap of that parity is a contiguous multiply-add. With two
// branches the sums are kept apart and added as detail + approximation.
template <int NB>
void up_impl(const double *const *c, const double *const *f, long n, int F, int phase, long first, double *y,
             long m) {
  alignas(64) double acc[NB][kBlock];
  for (int par = 0; par < 2; ++par) {
    const long count = (m - par + 1) / 2;  // outputs i = par + 2r, r < count
    const long k0 = first + par;
    for (long r0 = 0; r0 < count; r0 += kBlock) {
      const long nb = std::min(kBlock, count - r0);
      for (int b = 0; b < NB; ++b) std::fill_n(acc[b], nb, 0.0);
      for (int j = F - 1; j >= 0; --j) {
        const long t = k0 - j - phase;
        if (t % 2 != 0) continue;  // this tap meets an inserted zero at every such output
        const long d = t / 2;      // q = d + r
        const long lo = std::max(r0, -d);
        const long hi = std::min(r0 + nb, n - d);
        for (int b = 0; b < NB; ++b) {
          const double fj = f[b][j];
          const double *cp = c[b] + d;
          double *a = acc[b] - r0;
          for (long r = lo; r < hi; ++r) a[r] = cp[r] * fj + a[r];
        }
      }
      double *yp = y + par + 2 * r0;
      if constexpr (NB == 1) {
        for (long r = 0; r < nb; ++r) yp[2 * r] = acc[0][r];
      } else {
        for (long r = 0; r < nb; ++r) yp[2 * r] = acc[1][r] + acc[0][r];
      }
    }
  }
}

}  // namespace

void conv_keep(const double *x, int len, const double *f, int F, long first, int step, double *y, int n) noexcept {
  const double *fs[1] = {f};
  double *ys[1] = {y};
  keep_dispatch<1>(x, len, fs, F, first, step, ys, n);
}

void conv_keep2(const double *x, int len, const double *f0, const double *f1, int F, long first, int step,
                double *y0, double *y1, int n) noexcept {
  const double *fs[2] = {f0, f1};
  double *ys[2] = {y0, y1};
  keep_dispatch<2>(x, len, fs, F, first, step, ys, n);
}

void conv_up(const double *c, int n, const double *f, int F, int phase, long first, double *y, int m) noexcept {
  // A negative `first` shifts the parity bookkeeping; keep t's parity test exact.
  const double *cs[1] = {c};
  const double *fs[1] = {f};
  up_impl<1>(cs, fs, n, F, phase, first, y, m);
}

void conv_up2(const double *cA, const double *fA, const double *cD, const double *fD, int n, int F, int phase,
              long first, double *y, int m) noexcept {
  const double *cs[2] = {cA, cD};
  const double *fs[2] = {fA, fD};
  up_impl<2>(cs, fs, n, F, phase, first, y, m);
}

std::vector<double> scratch(std::size_t n) {
  try {
    return std::vector<double>(n);
  } catch (const std::bad_alloc &) {
    std::fprintf(stderr, "kelda: out of memory allocating %zu doubles of scratch space\n", n);
    std::abort();
  }
}

}  // namespace kelda::kernel
