// The mother wavelets of the continuous transform, evaluated at positions the
// caller gives, the complex sampling functions of the continuous registry,
// and what the Meyer scaling function needs: a power with a sign rule for
// negative bases, a spectrum rotation and an inverse DFT in single precision
// through KISS FFT.
//
// Every function writes one value per position and output array; the
// positions are read one at a time before that position's outputs are
// written, so an output may be the position array itself.
#include <kiss_fft.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

#include "kelda.h"
#include "scratch.hpp"
#include "status.hpp"

namespace {

namespace status = kelda::status;
using kelda::scratch::Buffer;

constexpr double pi = std::numbers::pi;

struct Complex {
  double re, im;
};

bool refuse_null() { return status::refuse(KELDA_STATUS_NULL, "null positions or output array"); }

// psi[i] = value(x[i]) for i < n.
template <class Value>
void real_wavelet(const double *x, int n, double *psi, Value value) {
  status::clear();
  if (n <= 0) return;
  if (x == nullptr || psi == nullptr) return (void)refuse_null();
  for (int i = 0; i < n; ++i) psi[i] = value(x[i]);
}

// re[i] + i im[i] = value(x[i]) for i < n.
template <class Value>
void complex_wavelet(const double *x, int n, double *re, double *im, Value value) {
  status::clear();
  if (n <= 0) return;
  if (x == nullptr || re == nullptr || im == nullptr) return (void)refuse_null();
  for (int i = 0; i < n; ++i) {
    const Complex v = value(x[i]);
    re[i] = v.re;
    im[i] = v.im;
  }
}

// The registry's packed layout: real parts to psi[0 .. n-1], imaginary parts
// to psi[n .. 2n-1].
template <class Sampler>
void packed(const double *x, int n, double *psi, Sampler sample) {
  status::clear();
  if (n <= 0) return;
  if (x == nullptr || psi == nullptr) return (void)refuse_null();
  sample(psi, psi + n);
}

// ------------------------------------------------------------ Gaussian derivatives

// Polynomial coefficients, c[k] multiplying x^k.
struct Poly {
  double re[9] = {}, im[9] = {};
};

// P_N of the N-th derivative P_N(x) exp(-x^2): P_0 = 1, P_{k+1} = P_k' - 2x P_k.
constexpr Poly gauss_poly(int N) {
  Poly p;
  p.re[0] = 1;
  for (int k = 0; k < N; ++k) {
    Poly q;
    for (int j = 1; j <= 8; ++j) q.re[j - 1] += j * p.re[j];
    for (int j = 0; j < 8; ++j) q.re[j + 1] -= 2 * p.re[j];
    p = q;
  }
  return p;
}

// Q_N of the N-th derivative Q_N(x) exp(-x^2 - ix):
// Q_0 = 1, Q_{k+1} = Q_k' - 2x Q_k - i Q_k.
constexpr Poly cgauss_poly(int N) {
  Poly p;
  p.re[0] = 1;
  for (int k = 0; k < N; ++k) {
    Poly q;
    for (int j = 1; j <= 8; ++j) {
      q.re[j - 1] += j * p.re[j];
      q.im[j - 1] += j * p.im[j];
    }
    for (int j = 0; j < 8; ++j) {
      q.re[j + 1] -= 2 * p.re[j];
      q.im[j + 1] -= 2 * p.im[j];
    }
    for (int j = 0; j <= 8; ++j) {  // -i (a + ib) = b - ia
      q.re[j] += p.im[j];
      q.im[j] -= p.re[j];
    }
    p = q;
  }
  return p;
}

// The L2 norms of P_N exp(-x^2) and Q_N exp(-x^2 - ix), N = 1 .. 8.
constexpr double kGaussNorm[9] = {0,
                                  1.1195151349202477,
                                  1.9390570935241955,
                                  4.335863473373268,
                                  11.471616469274394,
                                  34.41484940782318,
                                  114.14114270233422,
                                  411.54174265331835,
                                  1593.8943155654806};
constexpr double kCgaussNorm[9] = {0,
                                   1.5832334870861595,
                                   3.5402177013786877,
                                   9.759706677763324,
                                   30.944013975388554,
                                   109.09386347521105,
                                   419.11154001416133,
                                   1730.9021864247431,
                                   7609.9642225180705};

// sum_k c[k] x^k for k <= N, by Horner's rule.
template <int N>
double horner(const double (&c)[9], double x) {
  double p = c[N];
  for (int k = N - 1; k >= 0; --k) p = p * x + c[k];
  return p;
}

template <int N>
double gauss_derivative(double x) {
  static constexpr Poly P = gauss_poly(N);
  return horner<N>(P.re, x) * std::exp(-x * x) / kGaussNorm[N];
}

template <int N>
Complex cgauss_derivative(double x) {
  static constexpr Poly Q = cgauss_poly(N);
  const double qr = horner<N>(Q.re, x), qi = horner<N>(Q.im, x);
  const double e = std::exp(-x * x), c = std::cos(x), s = std::sin(x);
  return {e * (qr * c + qi * s) / kCgaussNorm[N], e * (qi * c - qr * s) / kCgaussNorm[N]};
}

template <int N>
void gaus(const double *x, int n, double *psi) {
  real_wavelet(x, n, psi, gauss_derivative<N>);
}

template <int N>
void cgau(const double *x, int n, double *re, double *im) {
  complex_wavelet(x, n, re, im, cgauss_derivative<N>);
}

// ------------------------------------------------------------ power, rotation, inverse DFT

// powof's rule: x^a for x >= 0 (0 at x = 0); for x < 0, |x|^a with the sign
// of an odd integral a. False for a negative base with a non-integral a.
bool signed_power(double x, double a, double &out) {
  if (!(x < 0)) {
    out = x == 0 ? 0.0 : std::exp(a * std::log(x));
    return true;
  }
  if (std::trunc(a) != a) return false;
  signed_power(-x, a, out);
  if (std::trunc(a / 2) != a / 2) out = -out;
  return true;
}

// fftshift moves the value at (i + ceil(n/2)) mod n to i.
int shift_of(int n) { return n - n / 2; }

// An inverse DFT of n points in single precision through KISS FFT. The
// configuration and both work arrays are taken when it is made, so a caller
// writes its outputs only once all memory is at hand.
class InverseDft {
 public:
  explicit InverseDft(int n) : n_(n), cfg_(kiss_fft_alloc(n, 1, nullptr, nullptr)) {
    // A kiss_fft_cpx (two floats) takes the room of one double.
    static_assert(sizeof(kiss_fft_cpx) <= sizeof(double));
    if (cfg_ == nullptr)
      status::refuse(KELDA_STATUS_MEMORY, "no memory for an FFT of %d points", n);
    else
      work_.ensure(2 * static_cast<std::size_t>(n));
  }
  InverseDft(const InverseDft &) = delete;
  InverseDft &operator=(const InverseDft &) = delete;
  ~InverseDft() { kiss_fft_free(cfg_); }

  bool ready() const { return cfg_ != nullptr && static_cast<bool>(work_); }
  kiss_fft_cpx *in() const { return reinterpret_cast<kiss_fft_cpx *>(work_.data()); }

  // out[k] = sum_j in[j] e^(+2 pi i jk/n); re[k], im[k] = out[k] * factor.
  void run(double *re, double *im, double factor) const {
    kiss_fft_cpx *out = in() + n_;
    kiss_fft(cfg_, in(), out);
    for (int k = 0; k < n_; ++k) {
      re[k] = static_cast<double>(out[k].r) * factor;
      im[k] = static_cast<double>(out[k].i) * factor;
    }
  }

 private:
  int n_;
  kiss_fft_cfg cfg_;
  Buffer work_;
};

// The Meyer scaling function's spectrum at |w| = a.
double meyer_spectrum(double a) {
  if (a < 2.0943951023931953) return 1;
  if (a < 4.1887902047863905) {
    double nu = 0;
    meyeraux(3 * a / (2 * pi) - 1, &nu);
    return std::cos(pi / 2 * nu);
  }
  return 0;
}

}  // namespace

extern "C" {

// ------------------------------------------------------------ real wavelets

void sinus(const double *x, int n, double *psi, int, double norm) noexcept {
  real_wavelet(x, n, psi, [norm](double v) { return -std::sin(2 * pi * v) / norm; });
}

void poisson(const double *x, int n, double *psi, int, double norm) noexcept {
  real_wavelet(x, n, psi, [norm](double v) {
    const double t = 4 * v * v / 9;
    return (1 - t) / (pi * (1 + t) * norm);
  });
}

void mexihat(const double *x, int n, double *psi, int, double norm) noexcept {
  real_wavelet(x, n, psi,
               [norm](double v) { return std::exp(-v * v / 2) * (1 - v * v) * 0.8673250705840776 / norm; });
}

void morlet(const double *x, int n, double *psi, int, double norm) noexcept {
  real_wavelet(x, n, psi, [norm](double v) { return std::exp(-v * v / 2) * std::cos(5 * v) / norm; });
}

void DOGauss(const double *x, int n, double *psi, int, double norm) noexcept {
  real_wavelet(x, n, psi,
               [norm](double v) { return std::exp(-v * v / 2) / norm - std::exp(-v * v / 8) / (2 * norm); });
}

void Gaus1(const double *x, int n, double *psi, int, double) noexcept { gaus<1>(x, n, psi); }
void Gaus2(const double *x, int n, double *psi, int, double) noexcept { gaus<2>(x, n, psi); }
void Gaus3(const double *x, int n, double *psi, int, double) noexcept { gaus<3>(x, n, psi); }
void Gaus4(const double *x, int n, double *psi, int, double) noexcept { gaus<4>(x, n, psi); }
void Gaus5(const double *x, int n, double *psi, int, double) noexcept { gaus<5>(x, n, psi); }
void Gaus6(const double *x, int n, double *psi, int, double) noexcept { gaus<6>(x, n, psi); }
void Gaus7(const double *x, int n, double *psi, int, double) noexcept { gaus<7>(x, n, psi); }
void Gaus8(const double *x, int n, double *psi, int, double) noexcept { gaus<8>(x, n, psi); }

void Gauss(const double *x, int n, double *psi, int psiLen, int order, double norm) noexcept {
  using Fn = void (*)(const double *, int, double *, int, double) noexcept;
  static constexpr Fn orders[] = {Gaus1, Gaus2, Gaus3, Gaus4, Gaus5, Gaus6, Gaus7, Gaus8};
  if (order < 1 || order > 8)
    return (void)status::refuse(KELDA_STATUS_ARGUMENT, "Gaussian derivative of order %d: 1 to 8 exist", order);
  orders[order - 1](x, n, psi, psiLen, norm);
}

// ------------------------------------------------------------ complex wavelets

void cgau1(const double *x, int n, double *re, double *im, int, double) noexcept { cgau<1>(x, n, re, im); }
void cgau2(const double *x, int n, double *re, double *im, int, double) noexcept { cgau<2>(x, n, re, im); }
void cgau3(const double *x, int n, double *re, double *im, int, double) noexcept { cgau<3>(x, n, re, im); }
void cgau4(const double *x, int n, double *re, double *im, int, double) noexcept { cgau<4>(x, n, re, im); }
void cgau5(const double *x, int n, double *re, double *im, int, double) noexcept { cgau<5>(x, n, re, im); }
void cgau6(const double *x, int n, double *re, double *im, int, double) noexcept { cgau<6>(x, n, re, im); }
void cgau7(const double *x, int n, double *re, double *im, int, double) noexcept { cgau<7>(x, n, re, im); }
void cgau8(const double *x, int n, double *re, double *im, int, double) noexcept { cgau<8>(x, n, re, im); }

void cgauss(const double *x, int n, int order, double *re, double *im, int outLen, double norm) noexcept {
  using Fn = void (*)(const double *, int, double *, double *, int, double) noexcept;
  static constexpr Fn orders[] = {cgau1, cgau2, cgau3, cgau4, cgau5, cgau6, cgau7, cgau8};
  if (order < 1 || order > 8)
    return (void)status::refuse(KELDA_STATUS_ARGUMENT, "complex Gaussian derivative of order %d: 1 to 8 exist",
                                order);
  orders[order - 1](x, n, re, im, outLen, norm);
}

void cmorlet(const double *x, int n, double fb, double fc, double *re, double *im, int, double norm) noexcept {
  const double amplitude = 1 / std::sqrt(pi * fb);
  complex_wavelet(x, n, re, im, [=](double v) {
    const double e = amplitude * std::exp(-v * v / fb);
    return Complex{e * std::cos(2 * pi * fc * v) / norm, e * std::sin(2 * pi * fc * v) / norm};
  });
}

void shanwavf(const double *x, int n, double fb, double fc, double *re, double *im, int, double norm) noexcept {
  complex_wavelet(x, n, re, im, [=](double v) {
    const double s = v == 0 ? 1 : std::sin(pi * fb * v) / (pi * fb * v);
    const double e = std::sqrt(fb) * s;
    return Complex{e * std::cos(2 * pi * fc * v) / norm, e * std::sin(2 * pi * fc * v) / norm};
  });
}

void fbspwavf(const double *x, int n, int order, double fb, double fc, double *re, double *im, int,
              double norm) noexcept {
  complex_wavelet(x, n, re, im, [=](double v) {
    const double u = pi * fb * v / order;
    const double s = v == 0 ? 1 : std::sin(u) / u;
    double p = 0;
    signed_power(s, order, p);  // an integral exponent: always defined
    const double e = std::sqrt(fb) * p;
    return Complex{e * std::cos(2 * pi * fc * v) / norm, e * std::sin(2 * pi * fc * v) / norm};
  });
}

void cauchy(const double *x, int n, double a, double b, double *re, double *im, int, double norm) noexcept {
  complex_wavelet(x, n, re, im, [=](double v) {
    const double e = 2 * pi * v * b / a;
    const double d = (1 + e * e) * (1 + e * e) * norm;
    return Complex{(1 - e * e) / d, -2 * e / d};
  });
}

void cauchy_neo(const double *x, int n, double *re, double *im, int, double norm) noexcept {
  complex_wavelet(x, n, re, im, [norm](double v) {
    const double u = v * v;
    const double d = 2 * pi * (4 * u + (1 - u) * (1 - u)) * norm;
    return Complex{(1 - u) / d, 2 * u / d};
  });
}

// ------------------------------------------------------------ the registry's complex samplers

void cmorlet_packet(const double *x, int n, double *psi, int, double norm) noexcept {
  packed(x, n, psi, [=](double *re, double *im) {
    complex_wavelet(x, n, re, im, [norm](double v) {
      const double e = std::exp(-v * v);
      return Complex{std::cos(2 * pi * v) * e * 0.5641895835477563 / norm,
                     std::sin(2 * pi * v) * e * 0.5641895835477563 / norm};
    });
  });
}

void shanwavf_packet(const double *x, int n, double *psi, int, double norm) noexcept {
  packed(x, n, psi, [=](double *re, double *im) {
    complex_wavelet(x, n, re, im, [norm](double v) {
      const double s = v == 0 ? 1 : std::sin(pi * v) / (pi * v);
      return Complex{std::cos(2 * pi * v) * s / norm, std::sin(2 * pi * v) * s / norm};
    });
  });
}

void fbspwavf_packet(const double *x, int n, double *psi, int psiLen, double norm) noexcept {
  shanwavf_packet(x, n, psi, psiLen, norm);
}

void cauchy_packet(const double *x, int n, double *psi, int psiLen, double norm) noexcept {
  packed(x, n, psi, [=](double *re, double *im) { cauchy_neo(x, n, re, im, psiLen, norm); });
}

void cgau1_packet(const double *x, int n, double *psi, int, double) noexcept {
  packed(x, n, psi, [=](double *re, double *im) { cgau<1>(x, n, re, im); });
}
void cgau2_packet(const double *x, int n, double *psi, int, double) noexcept {
  packed(x, n, psi, [=](double *re, double *im) { cgau<2>(x, n, re, im); });
}
void cgau3_packet(const double *x, int n, double *psi, int, double) noexcept {
  packed(x, n, psi, [=](double *re, double *im) { cgau<3>(x, n, re, im); });
}
void cgau4_packet(const double *x, int n, double *psi, int, double) noexcept {
  packed(x, n, psi, [=](double *re, double *im) { cgau<4>(x, n, re, im); });
}
void cgau5_packet(const double *x, int n, double *psi, int, double) noexcept {
  packed(x, n, psi, [=](double *re, double *im) { cgau<5>(x, n, re, im); });
}
void cgau6_packet(const double *x, int n, double *psi, int, double) noexcept {
  packed(x, n, psi, [=](double *re, double *im) { cgau<6>(x, n, re, im); });
}
void cgau7_packet(const double *x, int n, double *psi, int, double) noexcept {
  packed(x, n, psi, [=](double *re, double *im) { cgau<7>(x, n, re, im); });
}
void cgau8_packet(const double *x, int n, double *psi, int, double) noexcept {
  packed(x, n, psi, [=](double *re, double *im) { cgau<8>(x, n, re, im); });
}

// ------------------------------------------------------------ Meyer scaling function and helpers

void meyeraux(double x, double *out) noexcept {
  status::clear();
  if (out == nullptr) return (void)refuse_null();
  const double x4 = x * x * x * x;
  *out = 35 * x4 - 84 * x4 * x + 70 * x4 * x * x - 20 * x4 * x * x * x;
}

double powof(double x, double a) noexcept {
  status::clear();
  double out = 0;
  if (signed_power(x, a, out)) return out;
  // The one message this function has, on standard error as the toolbox has
  // always printed it.
  std::fputs("Error: Attempt to compute x^alpha with x<0 : complex valued result\n", stderr);
  status::refuse(KELDA_STATUS_ARGUMENT, "%g to the power %g is not real", x, a);
  return 0;
}

int fftshift(const double *src, double *dst, int n) noexcept {
  status::clear();
  if (n <= 0) return 0;
  if (src == nullptr || dst == nullptr) return refuse_null();
  const int k = shift_of(n);
  if (src == dst) {
    std::rotate(dst, dst + k, dst + n);
    return 0;
  }
  const std::less<const double *> before;
  if (before(src, dst + n) && before(dst, src + n)) {  // overlapping but not the same: go through a copy
    Buffer copy;
    if (!copy.ensure(static_cast<std::size_t>(n))) return 0;
    std::copy_n(src, n, copy.data());
    std::rotate_copy(copy.data(), copy.data() + k, copy.data() + n, dst);
    return 0;
  }
  std::rotate_copy(src, src + k, src + n, dst);
  return 0;
}

int ifft(int n, int, double *re, double *im) noexcept {
  status::clear();
  if (n <= 0) return 0;
  if (re == nullptr || im == nullptr) return refuse_null();
  const InverseDft dft(n);
  if (!dft.ready()) return 0;
  kiss_fft_cpx *in = dft.in();
  for (int k = 0; k < n; ++k) in[k] = {static_cast<float>(re[k]), static_cast<float>(im[k])};
  dft.run(re, im, 1);
  return 0;
}

void meyer_phi(const double *w, int n, double lb, double ub, double *re, double *im, int, double norm) noexcept {
  status::clear();
  if (n <= 0) return;
  if (w == nullptr || re == nullptr || im == nullptr) return (void)refuse_null();
  const InverseDft dft(n);
  Buffer spectrum;
  if (!dft.ready() || !spectrum.ensure(2 * static_cast<std::size_t>(n))) return;
  double *A = spectrum.data(), *B = A + n;
  const double d = (ub - lb) / n;
  for (int i = 0; i < n; ++i) {
    const double phi = meyer_spectrum(std::fabs(w[i]));
    const double t = (2.0 * i - n) / (2.0 * n * d);
    A[i] = std::cos(2 * pi * t * lb) * phi / d;
    B[i] = std::sin(2 * pi * t * lb) * phi / d;
  }
  // fftshift of both parts, straight into the transform's single-precision input.
  kiss_fft_cpx *in = dft.in();
  const int k = shift_of(n);
  for (int i = 0; i < n; ++i) {
    const int s = i < n - k ? i + k : i - (n - k);
    in[i] = {static_cast<float>(A[s]), static_cast<float>(B[s])};
  }
  dft.run(re, im, norm);
}

}  // extern "C"
