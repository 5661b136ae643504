// The continuous transform besides its mother wavelets: name lookup in the
// continuous registry, the sampling of any named wavelet over its whole
// support, the resampling of that sampling to the length one scale wants,
// and the correlation of a signal with a real or complex wavelet.
//
// The correlations run on the library's forward convolution kernel, which
// accumulates from the last tap to the first exactly like conv: for a
// wavelet of up to kChunk values the result is bit-identical to conv of the
// signal with the reversed wavelet, cropped. A longer wavelet is taken in
// pieces of kChunk taps, the last piece first, and the pieces' sums are
// added; that result equals conv's within rounding. A complex wavelet's two
// parts share each pass over the signal.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "cascade_sign.hpp"
#include "kelda.h"
#include "kernels.hpp"
#include "scratch.hpp"
#include "sizes.hpp"
#include "status.hpp"

namespace {

namespace sizes = kelda::sizes;
namespace status = kelda::status;
namespace kernel = kelda::kernel;
using kelda::scratch::Buffer;

// Taps per kernel call, within the kernel's register-blocked range.
constexpr int kChunk = 256;

bool any_null(std::initializer_list<const void *> ps) {
  return std::any_of(ps.begin(), ps.end(), [](const void *p) { return p == nullptr; });
}

int find_continuous(const char *name) {
  for (int i = 0; i < cwtIdentityNum; ++i)
    if (std::strcmp(ci[i].wname, name) == 0) return i;
  return -1;
}

// ------------------------------------------------------------ sampling over the whole support

// A discrete wavelet: f[0] = 0, then the cascade of ten synthesis levels from
// one detail coefficient, then zeros, all scaled by (sqrt 2)^10.
void sample_discrete(const wavelet_identity &row, double *f, int fLen) {
  const bool orthogonal = row.type == 0;
  filter_bank bank{0, nullptr, nullptr};
  (orthogonal ? row.synthesis : row.analysis)(row.member, &bank);
  const int F = bank.length;
  if (F < 1 || bank.low == nullptr || bank.high == nullptr)
    return (void)status::refuse(KELDA_STATUS_ARGUMENT, "%s has no filters", row.wname);
  const long long need = sizes::full_range_discrete_length(F);
  if (fLen < need)
    return (void)status::refuse(KELDA_STATUS_SIZE, "%s sampled over its support needs %lld values, %d given",
                                row.wname, need, fLen);
  const int len = static_cast<int>(need - 1);
  Buffer work;
  if (!work.ensure(static_cast<std::size_t>(len) + (orthogonal ? 0 : 2 * static_cast<std::size_t>(F)))) return;
  const double *low = bank.low, *high = bank.high;
  if (!orthogonal) {
    // The analysis low-pass filter reversed (the dual filter of a bior name,
    // the spline filter of an rbior name) and its mirror.
    double *lo = work.data() + len, *hi = lo + F;
    wrev(bank.low, F, lo, F);
    qmf_wrev(lo, F, hi, F);
    low = lo, high = hi;
  }
  const double one = 1.0;
  status::clear();
  upcoef(&one, 1, low, high, F, work.data(), len, len, "d", sizes::full_range_levels);
  const bool done = kelda_status() == KELDA_STATUS_OK;
  filter_clear();
  if (!done) return;
  const bool negate = kelda::cascade::negated(row);
  const double scale = std::pow(1.4142135623730951, 10);
  for (int i = 0; i < fLen; ++i) {
    const double v = i >= 1 && i <= len ? work[i - 1] : 0.0;
    f[i] = (negate ? -v : v) * scale;
  }
  status::clear();
}

// A continuous wavelet at fLen points of [lb, ub], or, complex, at fLen / 2
// points, real parts first.
void sample_continuous(const cwt_identity &row, double *f, int fLen) {
  const bool complex = row.type == 1;
  const int least = complex ? sizes::full_range_complex_min : sizes::full_range_real_min;
  if (fLen < least)
    return (void)status::refuse(KELDA_STATUS_SIZE, "%s sampled over its support needs at least %d values, %d given",
                                row.wname, least, fLen);
  const int points = complex ? fLen / 2 : fLen;
  Buffer t;
  if (!t.ensure(static_cast<std::size_t>(points))) return;
  linspace(row.lb, row.ub, points, t.data());
  row.fun(t.data(), points, f, fLen, row.norm);
  status::clear();
}

// ------------------------------------------------------------ correlation

kernel::Pieces signal(const double *x, int n, bool periodic) {
  kernel::Pieces p;
  p.data[0] = x;
  p.len[0] = n;
  if (periodic) {  // the signal repeated twice
    p.data[1] = x;
    p.len[1] = n;
  }
  return p;
}

// y_b[i] = sum_{j=F-1..0} g_b[j] x[first + i - j] for i < n, b = 0, 1; with
// g1 null (a real wavelet) only y_0 is computed. A filter longer than kChunk
// needs 2n doubles of `partial`.
void correlate(const kernel::Pieces &x, const double *g0, const double *g1, int F, long first, double *y0,
               double *y1, int n, double *partial) {
  if (n == 0) return;
  // Taps j0 .. j0 + T - 1 of the filters into z0 (and z1).
  const auto taps = [&](int j0, int T, double *z0, double *z1) {
    if (g1 == nullptr)
      kernel::conv_keep(x, g0 + j0, T, first - j0, 1, z0, n);
    else
      kernel::conv_keep2(x, g0 + j0, g1 + j0, T, first - j0, 1, z0, z1, n);
  };
  int j0 = std::max(0, F - kChunk);
  taps(j0, F - j0, y0, y1);
  while (j0 > 0) {
    const int j1 = std::max(0, j0 - kChunk);
    double *p0 = partial, *p1 = partial + n;
    taps(j1, j0 - j1, p0, p1);
    for (int i = 0; i < n; ++i) y0[i] = p0[i] + y0[i];
    if (g1 != nullptr)
      for (int i = 0; i < n; ++i) y1[i] = p1[i] + y1[i];
    j0 = j1;
  }
}

// One correlation call's scratch: the reversed wavelet parts g0 and g1 (g1
// null for a real wavelet), `more` doubles for the caller, and the partial
// sums of a long wavelet.
struct Work {
  Buffer buf;
  const double *g0 = nullptr, *g1 = nullptr;
  double *more = nullptr, *partial = nullptr;

  bool take(const double *wav0, const double *wav1, int wavLen, int outLen, std::size_t extra) {
    const std::size_t F = wavLen, n = outLen;
    if (!buf.ensure((wav1 != nullptr ? 2 : 1) * F + extra + (wavLen > kChunk ? 2 * n : 0))) return false;
    double *p = buf.data();
    std::reverse_copy(wav0, wav0 + F, p);
    g0 = p;
    g1 = nullptr;
    p += F;
    if (wav1 != nullptr) {
      std::reverse_copy(wav1, wav1 + F, p);
      g1 = p;
      p += F;
    }
    more = p;
    partial = p + extra;
    return true;
  }
};

// The sizes and arrays of a correlation call.
bool check_correlation(int sigLen, int wavLen, int outLen, bool periodic, std::initializer_list<const void *> inputs,
                       std::initializer_list<const void *> outputs) {
  if (!sizes::correlation_fits(sigLen, wavLen, outLen, periodic))
    return status::refuse(KELDA_STATUS_SIZE,
                          "signal of %d, wavelet of %d, %d outputs: needs both at least 1, outputs 0 to %lld%s",
                          sigLen, wavLen, outLen, std::max(0LL, sizes::correlation_full_length(sigLen, wavLen)),
                          periodic ? ", a wavelet no longer than the signal" : "");
  if (any_null(inputs) || (outLen > 0 && any_null(outputs)))
    return status::refuse(KELDA_STATUS_NULL, "null signal, wavelet or output");
  return true;
}

// The real correlation, plain or periodic.
void correlate_real(const double *sig, int sigLen, const double *wav, int wavLen, double *out, int outLen,
                    bool periodic) {
  status::clear();
  if (!check_correlation(sigLen, wavLen, outLen, periodic, {sig, wav}, {out})) return;
  Work w;
  if (!w.take(wav, nullptr, wavLen, outLen, 0)) return;
  const long first = sizes::correlation_first(sigLen, wavLen, outLen) + (periodic ? wavLen : 0);
  correlate(signal(sig, sigLen, periodic), w.g0, nullptr, wavLen, first, out, nullptr, outLen, w.partial);
}

}  // namespace

extern "C" {

void cwt_fun_parser(const char *name, int *index) noexcept {
  status::clear();
  if (index == nullptr) return (void)status::refuse(KELDA_STATUS_NULL, "null index");
  *index = -1;
  if (name == nullptr) return (void)status::refuse(KELDA_STATUS_NULL, "null wavelet name");
  *index = find_continuous(name);
}

void full_range_scalef(const char *wname, double *f, int fLen) noexcept {
  status::clear();
  if (wname == nullptr || f == nullptr) return (void)status::refuse(KELDA_STATUS_NULL, "null wavelet name or output");
  int index = -1;
  wavelet_fun_parser(wname, &index);
  status::clear();
  if (index >= 0) return sample_discrete(wi[index], f, fLen);
  index = find_continuous(wname);
  if (index >= 0) return sample_continuous(ci[index], f, fLen);
  status::refuse(KELDA_STATUS_ARGUMENT, "no wavelet is named \"%.40s\"", wname);
}

void cwt_len_cal(int srcLen, int n, int *len, double *step) noexcept {
  status::clear();
  if (len == nullptr || step == nullptr) return (void)status::refuse(KELDA_STATUS_NULL, "null output");
  if (!sizes::scale_count_fits(srcLen, n))
    return (void)status::refuse(KELDA_STATUS_SIZE, "%d picks from %d samples: needs at least 2 from at least 1", n,
                                srcLen);
  *len = n;
  *step = static_cast<double>(srcLen - 1) / static_cast<double>(n - 1);
}

void scale_real(const double *src, int srcLen, double step, double *dst, int n) noexcept {
  status::clear();
  if (n <= 0) return;
  if (src == nullptr || dst == nullptr) return (void)status::refuse(KELDA_STATUS_NULL, "null source or output");
  if (!sizes::scale_reads_fit(srcLen, step, n))
    return (void)status::refuse(KELDA_STATUS_SIZE, "%d picks at step %g read past a source of %d samples", n, step,
                                srcLen);
  for (int i = 0; i < n; ++i) dst[i] = src[static_cast<int>(std::floor(i * step))];
}

void cwt_conv_real(const double *sig, int sigLen, const double *wav, int wavLen, double *out, int outLen) noexcept {
  correlate_real(sig, sigLen, wav, wavLen, out, outLen, false);
}

void cwt_iconv_real(const double *sig, int sigLen, const double *wav, int wavLen, double *out, int outLen) noexcept {
  correlate_real(sig, sigLen, wav, wavLen, out, outLen, true);
}

void cwt_conv_complex(const double *sig, int sigLen, const double *wavRe, const double *wavIm, int wavLen,
                      double *outRe, double *outIm, int outLen) noexcept {
  status::clear();
  if (!check_correlation(sigLen, wavLen, outLen, false, {sig, wavRe, wavIm}, {outRe, outIm})) return;
  Work w;
  if (!w.take(wavRe, wavIm, wavLen, outLen, 0)) return;
  correlate(signal(sig, sigLen, false), w.g0, w.g1, wavLen, sizes::correlation_first(sigLen, wavLen, outLen), outRe,
            outIm, outLen, w.partial);
}

void cwt_conv_complex_complex(const double *sigRe, const double *sigIm, int sigLen, const double *wavRe,
                              const double *wavIm, int wavLen, double *outRe, double *outIm, int outLen) noexcept {
  status::clear();
  if (!check_correlation(sigLen, wavLen, outLen, false, {sigRe, sigIm, wavRe, wavIm}, {outRe, outIm})) return;
  Work w;
  if (!w.take(wavRe, wavIm, wavLen, outLen, 2 * static_cast<std::size_t>(outLen))) return;
  const long first = sizes::correlation_first(sigLen, wavLen, outLen);
  // A = sigRe with wavRe and D = sigRe with wavIm straight into the outputs,
  // C = sigIm with wavRe and B = sigIm with wavIm into scratch.
  double *C = w.more, *B = w.more + outLen;
  correlate(signal(sigRe, sigLen, false), w.g0, w.g1, wavLen, first, outRe, outIm, outLen, w.partial);
  correlate(signal(sigIm, sigLen, false), w.g0, w.g1, wavLen, first, C, B, outLen, w.partial);
  for (int i = 0; i < outLen; ++i) {
    outRe[i] = outRe[i] - B[i];
    outIm[i] = outIm[i] + C[i];
  }
}

}  // extern "C"
