// Continuous transform: the mother wavelets at their characteristic points,
// the Gaussian derivatives against the derivatives of exp(-x^2) (finite
// differences) and their unit energy, the power, rotation and inverse DFT
// that the Meyer scaling function is built from, and the Meyer function
// itself against the same computation in double precision; the continuous
// registry and its lookup; sampling over the whole support; resampling per
// scale; and the correlations against the literal full convolution (bit for
// bit up to the kernel's piece length, within rounding beyond). Calls whose
// sizes do not fit leave their outputs untouched and say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kelda.h"

namespace {

using Vec = std::vector<double>;
using Cx = std::complex<double>;
constexpr double pi = std::numbers::pi;
// Output arrays are filled with this odd tiny value before a call. It is compared exactly, so an
// element that still equals it was not written.
constexpr double kGuard = -7.25e-123;

// The fixed seed makes a failing case repeatable with the same standard library. Values lie in
// [-1, 1); another library may map the same generator output to other values.
Vec random_vec(std::size_t n, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  Vec v(n);
  for (double &x : v) x = u(g);
  return v;
}

// Both ends are included, so grid(-3, 3, 7) gives -3, -2, ..., 3. n must be at least 2, because n
// = 1 divides zero by zero.
Vec grid(double a, double b, int n) {
  Vec x(n);
  for (int i = 0; i < n; ++i) x[i] = a + (b - a) * i / (n - 1);
  return x;
}

// The exact comparison is intended: the guard is stored and never computed. An empty vector counts
// as untouched.
bool all_guard(const Vec &v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return x == kGuard; });
}

// ------------------------------------------------------------ mother wavelets

using RealFn = void (*)(const double *, int, double *, int, double) noexcept;
using CgauFn = void (*)(const double *, int, double *, double *, int, double) noexcept;
// Slot 0 is null so that the index equals the derivative order; callers must stay within 1 to 8.
const RealFn kGaus[9] = {nullptr, Gaus1, Gaus2, Gaus3, Gaus4, Gaus5, Gaus6, Gaus7, Gaus8};
const CgauFn kCgau[9] = {nullptr, cgau1, cgau2, cgau3, cgau4, cgau5, cgau6, cgau7, cgau8};

// A function that writes nothing returns the guard, not an indeterminate value.
double real_at(RealFn f, double x, double norm = 1) {
  double psi = kGuard;
  f(&x, 1, &psi, 1, norm);
  return psi;
}

// A complex wavelet at one point, through a call taking (x, re, im).
Cx complex_at(const std::function<void(const double *, double *, double *)> &f, double x) {
  double re = kGuard, im = kGuard;
  f(&x, &re, &im);
  return {re, im};
}

// Some expected values follow by hand: the second derivative of exp(-x^2) at 0 is -2, which Gaus2
// divides by its own constant. The row with norm 0 proves that the argument is ignored, since a
// division by it could not give a finite value.
TEST(CwtWavelets, RealWaveletsAtTheirCharacteristicPoints) {
  struct Case {
    const char *what;
    RealFn f;
    double x, norm, want;
  } cases[] = {
      {"sinus at 1/4", sinus, 0.25, 1, -1},
      {"sinus divides by norm", sinus, 0.25, 4, -0.25},
      {"poisson at 0", poisson, 0, 1, 1 / pi},
      {"poisson at 1.5 (t = 1)", poisson, 1.5, 1, 0},
      {"mexihat at 0", mexihat, 0, 1, 0.8673250705840776},
      {"morlet at 0", morlet, 0, 1, 1},
      {"morlet divides by norm", morlet, 0, 2, 0.5},
      {"DOGauss at 0", DOGauss, 0, 1, 0.5},
      {"Gaus1 at 0", Gaus1, 0, 1, 0},
      {"Gaus2 at 0", Gaus2, 0, 1, -2 / 1.9390570935241955},
      {"Gaus2 ignores norm", Gaus2, 0, 0, -2 / 1.9390570935241955},
  };
  for (const Case &c : cases) {
    EXPECT_NEAR(real_at(c.f, c.x, c.norm), c.want, 1e-15) << c.what;
    EXPECT_EQ(kelda_status(), KELDA_STATUS_OK) << c.what;
  }
}

TEST(CwtWavelets, ComplexWaveletsAtTheirCharacteristicPoints) {
  // A norm other than 1 exposes a missing division: at x = 1 the imaginary part of cauchy_neo is 2
  // / (8 pi) = 0.0796 before it and 0.0398 after.
  const double norm = 2;
  // s at x = 3 with order 2 and at x = 4.5 with order 3 is sin(1.5 pi) / (1.5 pi) < 0.
  const double s = -1 / (1.5 * pi);
  // The lambdas bind the extra parameters of each wavelet, so functions with different argument
  // lists share one call shape. For the two spline orders s is about -0.212: squared it gives
  // +0.045, cubed -0.0096, so a power taken of the absolute value would fail the order 3 row.
  struct Case {
    const char *what;
    std::function<void(const double *, double *, double *)> f;
    double x;
    Cx want;
  } cases[] = {
      {"cgau1 at 0", [](auto x, auto re, auto im) { cgau1(x, 1, re, im, 1, 1); }, 0, {0, -1 / 1.5832334870861595}},
      {"shanwavf at 0", [](auto x, auto re, auto im) { shanwavf(x, 1, 1, 1, re, im, 1, 1); }, 0, {1, 0}},
      {"fbspwavf at 0", [](auto x, auto re, auto im) { fbspwavf(x, 1, 2, 1, 1, re, im, 1, 1); }, 0, {1, 0}},
      {"fbspwavf order 2 squares s", [](auto x, auto re, auto im) { fbspwavf(x, 1, 2, 1, 0, re, im, 1, 1); }, 3,
       {s * s, 0}},
      {"fbspwavf order 3 keeps the sign of s",
       [](auto x, auto re, auto im) { fbspwavf(x, 1, 3, 1, 0, re, im, 1, 1); }, 4.5, {s * s * s, 0}},
      {"cauchy at 0", [=](auto x, auto re, auto im) { cauchy(x, 1, 3, 5, re, im, 1, norm); }, 0, {1 / norm, 0}},
      {"cauchy_neo at 0", [=](auto x, auto re, auto im) { cauchy_neo(x, 1, re, im, 1, norm); }, 0,
       {1 / (2 * pi * norm), 0}},
      {"cauchy_neo at 1", [=](auto x, auto re, auto im) { cauchy_neo(x, 1, re, im, 1, norm); }, 1,
       {0, 2 / (8 * pi * norm)}},
      {"cmorlet at 0", [](auto x, auto re, auto im) { cmorlet(x, 1, 2, 1, re, im, 1, 1); }, 0,
       {1 / std::sqrt(2 * pi), 0}},
  };
  for (const Case &c : cases) {
    const Cx v = complex_at(c.f, c.x);
    EXPECT_NEAR(v.real(), c.want.real(), 1e-15) << c.what;
    EXPECT_NEAR(v.imag(), c.want.imag(), 1e-15) << c.what;
  }
}

// GausN and cgauN times their norms are the N-th derivatives of exp(-x^2)
// and exp(-x^2 - ix): each is the derivative of the one before, taken here by
// a five-point difference (error ~ h^4), starting from the function itself.
TEST(CwtWavelets, GaussianDerivativesAreDerivativesOfTheGaussian) {
  // C[N] is the square root of the energy of the N-th derivative of exp(-x^2). For N = 1 the
  // integral of (2x exp(-x^2))^2 is sqrt(pi / 2) = 1.2533, whose root is 1.1195. Entry 0 is 1
  // because order 0 is the plain function.
  const double C[9] = {1, 1.1195151349202477, 1.9390570935241955, 4.335863473373268, 11.471616469274394,
                       34.41484940782318, 114.14114270233422, 411.54174265331835, 1593.8943155654806};
  // The same for exp(-x^2 - ix). Its first derivative has energy 2 sqrt(pi / 2) = 2.5066, with
  // root 1.5832.
  const double D[9] = {1, 1.5832334870861595, 3.5402177013786877, 9.759706677763324, 30.944013975388554,
                       109.09386347521105, 419.11154001416133, 1730.9021864247431, 7609.9642225180705};
  // Multiplying by C[N] undoes the normalisation, as only the unscaled derivatives follow from one
  // another. Order 0 must be handled before the table is used, because kGaus[0] is null.
  const auto real_n = [&](int N, double x) { return N == 0 ? std::exp(-x * x) : real_at(kGaus[N], x) * C[N]; };
  const auto cplx_n = [&](int N, double x) {
    if (N == 0) return std::exp(Cx(-x * x, -x));
    return complex_at([&](auto p, auto re, auto im) { kCgau[N](p, 1, re, im, 1, 1); }, x) * D[N];
  };
  // The h^4 error is then about 1e-12 and the rounding error of the difference about 1e-13, both
  // far below the relative 1e-7 allowed. A much smaller step would let rounding dominate.
  const double h = 1e-3;
  // Works for real and complex functions alike. The factors must be written 8.0, since
  // std::complex<double> does not multiply by an int. For f(x) = x the sum is (-2h + 8h + 8h - 2h)
  // / 12h = 1.
  const auto diff = [h](auto f, double x) {
    return (f(x - 2 * h) - 8.0 * f(x - h) + 8.0 * f(x + h) - f(x + 2 * h)) / (12 * h);
  };
  for (int N = 1; N <= 8; ++N) {
    // The largest error is measured against the largest derivative on the interval. A pointwise
    // relative error would blow up at the zeros of the derivatives.
    double worst = 0, scale = 0, worstC = 0, scaleC = 0;
    // 0.125 is exact in binary, so the loop does reach x = 4 and visits 65 points.
    for (double x = -4; x <= 4; x += 0.125) {
      // Order N is compared with the slope of order N - 1, so a wrong constant in one order also
      // disturbs the check of the next.
      const double want = diff([&](double t) { return real_n(N - 1, t); }, x);
      worst = std::max(worst, std::fabs(real_n(N, x) - want));
      scale = std::max(scale, std::fabs(want));
      const Cx wantC = diff([&](double t) { return cplx_n(N - 1, t); }, x);
      worstC = std::max(worstC, std::abs(cplx_n(N, x) - wantC));
      scaleC = std::max(scaleC, std::abs(wantC));
    }
    EXPECT_LT(worst, 1e-7 * scale) << "Gaus" << N;
    EXPECT_LT(worstC, 1e-7 * scaleC) << "cgau" << N;
  }
}

TEST(CwtWavelets, GaussianDerivativesHaveUnitEnergy) {
  const int n = 48001;  // [-12, 12] in steps of 1/2000
  const Vec x = grid(-12, 12, n);
  // 24 / 48000 = 1/2000. A plain sum times h is accurate enough because the functions have
  // practically vanished at both ends, where exp(-x^2) is exp(-144).
  const double h = 24.0 / (n - 1);
  Vec re(n), im(n);
  for (int N = 1; N <= 8; ++N) {
    kGaus[N](x.data(), n, re.data(), n, 1);
    double e = 0;
    for (double v : re) e += v * v * h;
    EXPECT_NEAR(e, 1, 1e-6) << "Gaus" << N;
    kCgau[N](x.data(), n, re.data(), im.data(), n, 1);
    e = 0;
    // The energy of a complex wavelet counts both parts together; neither part alone has to reach
    // 1.
    for (int i = 0; i < n; ++i) e += (re[i] * re[i] + im[i] * im[i]) * h;
    EXPECT_NEAR(e, 1, 1e-6) << "cgau" << N;
  }
}

TEST(CwtWavelets, OrderDispatchAndOrdersThatDoNotExist) {
  const Vec x = grid(-3, 3, 7);
  // The range goes one step past the upper end and two below the lowest valid order, so that 0 and
  // a negative order are both tried.
  for (int order = -1; order <= 9; ++order) {
    Vec psi(7, kGuard), re(7, kGuard), im(7, kGuard);
    Gauss(x.data(), 7, psi.data(), 7, order, 1);
    // The status has to be saved here, because the cgauss call below sets it anew.
    const int gaussStatus = kelda_status();
    cgauss(x.data(), 7, order, re.data(), im.data(), 7, 1);
    if (order < 1 || order > 8) {
      EXPECT_EQ(gaussStatus, KELDA_STATUS_ARGUMENT);
      EXPECT_EQ(kelda_status(), KELDA_STATUS_ARGUMENT);
      EXPECT_TRUE(all_guard(psi) && all_guard(re) && all_guard(im)) << order;
      // Leaving now also keeps the order from indexing the tables below, where 0 is a null pointer
      // and -1 and 9 lie outside.
      continue;
    }
    Vec want(7), wantRe(7), wantIm(7);
    kGaus[order](x.data(), 7, want.data(), 7, 1);
    kCgau[order](x.data(), 7, wantRe.data(), wantIm.data(), 7, 1);
    // Exact equality is required: dispatching by order must give the very numbers of the direct
    // call.
    EXPECT_EQ(psi, want) << order;
    EXPECT_EQ(re, wantRe) << order;
    EXPECT_EQ(im, wantIm) << order;
  }
}

// ------------------------------------------------------------ power, rotation, inverse DFT, Meyer

TEST(CwtHelpers, PowerWithTheSignRule) {
  struct Case {
    double x, a, want;
  } cases[] = {{0, 0, 0}, {0, 2.5, 0}, {-2, 3, -8}, {-2, 2, 4}, {-2, 0, 1}, {2, 0.5, std::sqrt(2.0)}, {-1.5, -1, -2 / 3.0}};
  // The rows fix the special cases: 0 to the power 0 is 0 here, unlike std::pow, which gives 1. A
  // negative base keeps its sign for odd whole exponents, so (-2)^3 = -8 and (-1.5)^-1 = -2/3.
  for (const Case &c : cases) {
    EXPECT_NEAR(powof(c.x, c.a), c.want, 1e-14) << c.x << "^" << c.a;
    EXPECT_EQ(kelda_status(), KELDA_STATUS_OK);
  }
  // A negative base with a fractional exponent has no real result. The call then reports in three
  // ways, all checked: the message on stderr, the value 0 and the argument status.
  testing::internal::CaptureStderr();
  const double v = powof(-2, 0.5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: Attempt to compute x^alpha with x<0 : complex valued result\n");
  EXPECT_EQ(v, 0);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_ARGUMENT);
}

TEST(CwtHelpers, FftshiftSwapsTheHalvesAlsoInPlace) {
  struct Case {
    Vec in, want;
  } cases[] = {
      {{0, 1, 2, 3}, {2, 3, 0, 1}}, {{0, 1, 2, 3, 4}, {3, 4, 0, 1, 2}}, {{7}, {7}}, {{0, 1}, {1, 0}}, {{0, 1, 2}, {2, 0, 1}}};
  // For odd lengths the longer half comes first in the input and ends up last: of five values, 0 1
  // 2 move behind 3 4.
  for (const Case &c : cases) {
    const int n = static_cast<int>(c.in.size());
    // The copy is shifted onto itself, where a simple element-by-element copy would read values it
    // had already overwritten.
    Vec out(n, kGuard), same = c.in;
    EXPECT_EQ(fftshift(c.in.data(), out.data(), n), 0);
    EXPECT_EQ(out, c.want);
    fftshift(same.data(), same.data(), n);
    EXPECT_EQ(same, c.want);
  }
  // Overlapping but not the same array: as if the source were read first.
  Vec v = {0, 1, 2, 3, 4, 5};
  // The source is v[0..4] and the destination v[1..5]. The result 3 4 0 1 2 therefore starts at
  // index 1, and v[0] keeps its 0 because it lies outside the destination.
  fftshift(v.data(), v.data() + 1, 5);
  EXPECT_EQ(v, (Vec{0, 3, 4, 0, 1, 2}));
}

TEST(CwtHelpers, IfftIsTheUnscaledInverseDftInSinglePrecision) {
  // Four ones add up to 4 at index 0 and cancel elsewhere. A scaled inverse would give 1 there.
  Vec re(4, 1), im(4, 0);
  EXPECT_EQ(ifft(4, 4, re.data(), im.data()), 0);
  EXPECT_EQ(re, (Vec{4, 0, 0, 0}));
  EXPECT_EQ(im, (Vec{0, 0, 0, 0}));
  // The lengths include the primes 7 and 97, so the transform may not depend on a power of two or
  // on small factors.
  for (int n : {1, 6, 7, 12, 97}) {
    const Vec r0 = random_vec(n, n), i0 = random_vec(n, n + 100);
    Vec r = r0, i = i0;
    ifft(n, n, r.data(), i.data());
    double worst = 0, total = 0;
    for (int k = 0; k < n; ++k) {
      Cx want = 0;
      // The positive sign of the exponent makes this the inverse direction, and no division by n
      // follows.
      for (int j = 0; j < n; ++j) want += Cx(r0[j], i0[j]) * std::polar(1.0, 2 * pi * j * k / n);
      worst = std::max(worst, std::abs(Cx(r[k], i[k]) - want));
      // The sum of the input magnitudes bounds the size of any output, so it is a fair scale for
      // rounding error even where an output nearly cancels.
      total += std::abs(Cx(r0[k], i0[k]));
    }
    EXPECT_LT(worst, 1e-6 * total) << n;
  }
}

TEST(CwtHelpers, MeyerAuxiliaryPolynomialAndSpectrumEdges) {
  double v = kGuard;
  meyeraux(0, &v);
  EXPECT_EQ(v, 0);
  // At 1 the polynomial is 35 - 84 + 70 - 20 = 1, so the spectrum joins its flat and its zero part
  // without a jump.
  meyeraux(1, &v);
  EXPECT_EQ(v, 1);
  // One frequency with lb = 0, ub = 1 (d = 1): the time sample is the spectrum value.
  const auto spectrum = [](double w) {
    double re = kGuard, im = kGuard;
    meyer_phi(&w, 1, 0, 1, &re, &im, 1, 1);
    EXPECT_EQ(im, 0);
    return re;
  };
  // These are 2 pi / 3 and 4 pi / 3, the ends of the falling edge. Halfway, at pi, the
  // polynomial's argument is 3 pi / (2 pi) - 1 = 1/2.
  const double third = 2.0943951023931953, twoThirds = 4.1887902047863905;
  EXPECT_EQ(spectrum(std::nextafter(third, 0)), 1);
  EXPECT_EQ(spectrum(third), 1);
  EXPECT_EQ(spectrum(-third), 1);
  EXPECT_NEAR(spectrum(pi), std::cos(pi / 4), 1e-7);  // nu(1/2) = 1/2
  // Just inside the edge the cosine of nearly pi / 2 is tiny but need not be zero, hence the
  // tolerance; at the edge itself the value must be exactly 0.
  EXPECT_NEAR(spectrum(std::nextafter(twoThirds, 0)), 0, 1e-7);
  EXPECT_EQ(spectrum(twoThirds), 0);
}

// The same steps in double precision with a direct DFT.
void meyer_phi_double(const Vec &w, double lb, double ub, double norm, Vec &re, Vec &im) {
  const int n = static_cast<int>(w.size());
  // The spacing of the time samples. Dividing the spectrum by it makes the unscaled DFT
  // approximate the integral of the inverse Fourier transform.
  const double d = (ub - lb) / n;
  std::vector<Cx> spec(n), time(n);
  for (int i = 0; i < n; ++i) {
    // The spectrum is even, so negative frequencies take the value of their mirror image.
    const double a = std::fabs(w[i]);
    double phi = 0;
    if (a < 2 * pi / 3) {
      phi = 1;
    } else if (a < 4 * pi / 3) {
      // Maps the falling edge from 2 pi / 3 to 4 pi / 3 onto 0 to 1. Beyond it phi keeps its
      // initial 0.
      const double y = 3 * a / (2 * pi) - 1;
      phi = std::cos(pi / 2 * (35 * std::pow(y, 4) - 84 * std::pow(y, 5) + 70 * std::pow(y, 6) - 20 * std::pow(y, 7)));
    }
    // Frequencies in cycles, starting at -1 / (2d) with steps of 1 / (n d). For n = 64 on [-8, 8],
    // d is 0.25 and t runs from -2 in steps of 1/16.
    const double t = (2.0 * i - n) / (2.0 * n * d);
    // The phase 2 pi t lb makes the first time sample fall on lb rather than on 0. The index moves
    // the longer half of an odd spectrum to the end: for n = 101, i = 51 lands at 0.
    spec[(i + n / 2) % n] = std::polar(phi / d, 2 * pi * t * lb);  // fftshift
  }
  re.assign(n, 0);
  im.assign(n, 0);
  for (int k = 0; k < n; ++k) {
    Cx s = 0;
    for (int j = 0; j < n; ++j) s += spec[j] * std::polar(1.0, 2 * pi * j * k / n);
    // Here norm multiplies the result, whereas in the wavelets above that use it, it divides.
    re[k] = s.real() * norm;
    im[k] = s.imag() * norm;
  }
}

TEST(CwtHelpers, MeyerPhiAgreesWithDoublePrecisionToSinglePrecision) {
  // An even and an odd length, because the two halves of the spectrum are swapped differently when
  // they are unequal.
  for (int n : {64, 101}) {
    const double lb = -8, ub = 8;
    Vec w(n);
    // n / 2 is an integer division, so the zero frequency sits at index 32 for n = 64 and at index
    // 50 for n = 101.
    for (int i = 0; i < n; ++i) w[i] = 2 * pi * (i - n / 2) / (ub - lb);
    Vec re(n, kGuard), im(n, kGuard), wantRe, wantIm;
    meyer_phi(w.data(), n, lb, ub, re.data(), im.data(), n, 0.5);
    ASSERT_EQ(kelda_status(), KELDA_STATUS_OK);
    meyer_phi_double(w, lb, ub, 0.5, wantRe, wantIm);
    double worst = 0, peak = 0;
    for (int k = 0; k < n; ++k) {
      worst = std::max(worst, std::abs(Cx(re[k], im[k]) - Cx(wantRe[k], wantIm[k])));
      peak = std::max(peak, std::abs(Cx(wantRe[k], wantIm[k])));
    }
    EXPECT_LT(worst, 1e-6 * peak) << n;
  }
}

// ------------------------------------------------------------ registry

TEST(CwtRegistry, TablesAndLookup) {
  for (int i = 0; i < cwtIdentityNum; ++i) {
    int index = -2;
    // Looking up a row's own name must return that row. If two rows shared a name, at least one of
    // them would fail here.
    cwt_fun_parser(ci[i].wname, &index);
    EXPECT_EQ(index, i) << ci[i].wname;
    // Fatal checks, because the family is used as an index into cif right below.
    ASSERT_GE(ci[i].family, 0);
    ASSERT_LT(ci[i].family, cwtFamilyNum);
    EXPECT_STREQ(cif[ci[i].family].type, ci[i].type == 0 ? "REAL" : "COMPLEX") << ci[i].wname;
    // rfind with position 0 can match only at the start of the string, so this tests that the
    // member's name begins with its family's name.
    EXPECT_EQ(std::string(ci[i].wname).rfind(cif[ci[i].family].wname, 0), 0u) << ci[i].wname;
  }
  struct Case {
    const char *name;
    int want;
  } cases[] = {{"DOG", 4}, {"cgau8", 24}, {"morl", 3}, {"dog", -1}, {"gaus", -1}, {"haar", -1}, {"", -1}};
  // The lookup is case sensitive and wants a full member name: DOG is found but dog is not, and
  // the family name gaus without an order is refused.
  for (const Case &c : cases) {
    // -2 differs from the -1 of a failed lookup, so a parser that left the index alone would be
    // noticed.
    int index = -2;
    cwt_fun_parser(c.name, &index);
    EXPECT_EQ(index, c.want) << c.name;
  }
  int index = -2;
  cwt_fun_parser(nullptr, &index);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_NULL);
}

// The registry's complex samplers are the wavelets of fixed parameters in
// the packed layout.
TEST(CwtRegistry, PacketsAreTheWaveletsPacked) {
  const int n = 9;
  const Vec x = grid(-4, 4, n);
  using Packet = void (*)(const double *, int, double *, int, double) noexcept;
  const double norm = 1.5;
  // A tolerance of 0 asks for identical bits. The cgau rows give the packet norm 1.5 but the plain
  // wavelet norm 1 and still demand equality, so norm must have no influence there.
  struct Case {
    const char *what;
    Packet packet;
    std::function<void(double *, double *)> wavelet;
    double tol;
  } cases[] = {
      {"cmorlet", cmorlet_packet, [&](double *re, double *im) { cmorlet(x.data(), n, 1, 1, re, im, n, norm); }, 1e-15},
      {"shanwavf", shanwavf_packet, [&](double *re, double *im) { shanwavf(x.data(), n, 1, 1, re, im, n, norm); }, 1e-15},
      {"fbspwavf", fbspwavf_packet,
       [&](double *re, double *im) { fbspwavf(x.data(), n, 1, 1, 1, re, im, n, norm); }, 1e-15},
      {"cauchy", cauchy_packet, [&](double *re, double *im) { cauchy_neo(x.data(), n, re, im, n, norm); }, 0},
      {"cgau3", cgau3_packet, [&](double *re, double *im) { cgau3(x.data(), n, re, im, n, 1); }, 0},
      {"cgau8", cgau8_packet, [&](double *re, double *im) { cgau8(x.data(), n, re, im, n, 1); }, 0},
  };
  for (const Case &c : cases) {
    // The packed layout is n real parts followed by n imaginary parts. The one extra element
    // catches a write past the 2n values.
    Vec psi(2 * n + 1, kGuard), want(2 * n);
    c.packet(x.data(), n, psi.data(), 2 * n, norm);
    // The second pointer puts the imaginary parts directly behind the real ones, which gives the
    // packed layout to compare with.
    c.wavelet(want.data(), want.data() + n);
    for (int i = 0; i < 2 * n; ++i) EXPECT_NEAR(psi[i], want[i], c.tol) << c.what << " " << i;
    EXPECT_EQ(psi[2 * n], kGuard) << c.what;
  }
}

TEST(CwtWavelets, NullArraysAreRefusedAndNothingIsWrittenForNoPoints) {
  const double x = 0.5;
  double out = kGuard, out2 = kGuard;
  // Between them the calls leave out inputs, real outputs and imaginary outputs. Where another
  // output is valid, it is one of the two guarded variables.
  const std::function<void()> calls[] = {
      [&] { mexihat(nullptr, 1, &out, 1, 1); },
      [&] { morlet(&x, 1, nullptr, 1, 1); },
      [&] { cgau2(&x, 1, &out, nullptr, 1, 1); },
      [&] { cmorlet(nullptr, 1, 1, 1, &out, &out2, 1, 1); },
      [&] { cauchy_packet(&x, 1, nullptr, 2, 1); },
      [&] { cgau5_packet(nullptr, 1, &out, 2, 1); },
      [&] { meyer_phi(&x, 1, 0, 1, nullptr, &out2, 1, 1); },
      [&] { meyeraux(0.5, nullptr); },
      [&] { fftshift(nullptr, &out, 1); },
      [&] { ifft(1, 1, &out, nullptr); },
  };
  for (const auto &call : calls) {
    call();
    EXPECT_EQ(kelda_status(), KELDA_STATUS_NULL);
  }
  // Checked once after all the calls: no call may have filled its valid output before noticing the
  // null one.
  EXPECT_EQ(out, kGuard);
  EXPECT_EQ(out2, kGuard);
  // With no points there is nothing to read or write, so null arrays are accepted. The negative
  // count below is treated in the same way.
  sinus(nullptr, 0, nullptr, 0, 1);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK);
  meyer_phi(&x, -3, 0, 1, &out, &out2, 1, 1);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK);
  EXPECT_EQ(out, kGuard);
}

// ------------------------------------------------------------ sampling over the whole support

TEST(CwtFullRange, HaarIsTheCascadeTimes32AfterALeadingZero) {
  // Haar has two filter taps, so ten levels give 1024 samples. With the leading zero 1025 places
  // are needed, and the 75 left over must be cleared, not kept at the guard.
  Vec f(1100, kGuard);
  full_range_scalef("haar", f.data(), 1100);
  ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  EXPECT_EQ(f[0], 0);
  for (int i = 1; i <= 512; ++i) ASSERT_NEAR(f[i], 1, 1e-13) << i;
  for (int i = 513; i <= 1024; ++i) ASSERT_NEAR(f[i], -1, 1e-13) << i;
  for (int i = 1025; i < 1100; ++i) ASSERT_EQ(f[i], 0) << i;
  // One place too few is refused as a whole; the result is not cut off to fit.
  Vec shorter(1024, kGuard);
  full_range_scalef("haar", shorter.data(), 1024);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_SIZE);
  EXPECT_TRUE(all_guard(shorter));
}

// The cascade of ten levels from one detail coefficient, written out with
// upcoef: the sign and scale that full_range_scalef applies per family.
TEST(CwtFullRange, DiscreteWaveletsKeepOrFlipTheCascadeByFamily) {
  struct Case {
    const char *name;
    bool negated, analysisSide;
  } cases[] = {{"db2", false, false},   {"beylkin", false, false}, {"sym4", true, false}, {"coif3", true, false},
               {"dmey", true, false},   {"bior3.5", true, true},   {"rbior2.4", true, true}};
  for (const Case &c : cases) {
    int row = -1;
    wavelet_fun_parser(c.name, &row);
    // The row is an index into wi below, so a name that is not found has to end the test here.
    ASSERT_GE(row, 0) << c.name;
    filter_bank b{0, nullptr, nullptr};
    (c.analysisSide ? wi[row].analysis : wi[row].synthesis)(wi[row].member, &b);
    // Ten levels of F taps give 1023 (F - 1) + 1 samples, which is the same number: for db2, F = 4
    // and len = 1024 + 2046 = 3070.
    const int F = b.length, len = 1024 + 1023 * (F - 2);
    // Working copies, so that the reversal below leaves the arrays of the filter bank as they are.
    Vec lo(b.low, b.low + F), hi(b.high, b.high + F);
    if (c.analysisSide) {
      std::reverse(lo.begin(), lo.end());
      // The high-pass is not taken from the bank here but built from the reversed low-pass by
      // alternating signs. For F = 4 they run -, +, -, +.
      for (int i = 0; i < F; ++i) hi[i] = (F - 1 - i) % 2 ? -lo[i] : lo[i];
    }
    Vec cascade(len);
    const double one = 1;
    upcoef(&one, 1, lo.data(), hi.data(), F, cascade.data(), len, len, "d", 10);
    // One place for the leading zero, len for the cascade, and two more that must come back as
    // zero.
    Vec f(len + 3, kGuard);
    full_range_scalef(c.name, f.data(), len + 3);
    ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << c.name;
    // sqrt(2)^10 = 32 is the total factor of the ten levels; the families marked negated also
    // change sign.
    const double scale = (c.negated ? -1 : 1) * std::pow(std::sqrt(2.0), 10);
    EXPECT_EQ(f[0], 0) << c.name;
    for (int i = 0; i < len; ++i) ASSERT_NEAR(f[i + 1], scale * cascade[i], 1e-12) << c.name << " " << i;
    EXPECT_EQ(f[len + 1], 0) << c.name;
    EXPECT_EQ(f[len + 2], 0) << c.name;
  }
}

TEST(CwtFullRange, ContinuousWaveletsOverTheirInterval) {
  Vec f(5, kGuard);
  full_range_scalef("mexh", f.data(), 5);  // at -5, -2.5, 0, 2.5, 5
  Vec want(5);
  const Vec x = {-5, -2.5, 0, 2.5, 5};
  mexihat(x.data(), 5, want.data(), 5, 1);
  EXPECT_EQ(f, want);
  EXPECT_EQ(f[2], 0.8673250705840776);
  Vec dog(3, kGuard);
  full_range_scalef("DOG", dog.data(), 3);
  // The middle of three points is x = 0, where DOGauss gives 0.5 before the division, so this pins
  // the norm that the registry passes on.
  EXPECT_DOUBLE_EQ(dog[1], 0.5 / 0.6455109);
  // A complex wavelet: three points (-8, 0, 8), real parts then imaginary
  // parts; the seventh value stays.
  Vec c(7, kGuard);
  // Seven places hold three complex points, as 7 / 2 rounds down. The real parts fill c[0..2] and
  // the imaginary parts c[3..5], which makes c[1] and c[4] the two parts at x = 0.
  full_range_scalef("cmor", c.data(), 7);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK);
  EXPECT_DOUBLE_EQ(c[1], 0.5641895835477563);
  EXPECT_EQ(c[4], 0);
  EXPECT_NEAR(c[0], 0, 1e-27);
  EXPECT_EQ(c[6], kGuard);
}

TEST(CwtFullRange, RefusalsLeaveTheOutputUntouched) {
  struct Case {
    const char *name;
    int fLen;
    int status;
  } cases[] = {{"gaus", 10, KELDA_STATUS_ARGUMENT}, {"Haar", 2000, KELDA_STATUS_ARGUMENT},
               {"morl", 1, KELDA_STATUS_SIZE},      {"cgau2", 3, KELDA_STATUS_SIZE},
               {"db2", 3070, KELDA_STATUS_SIZE},    {"mexh", -4, KELDA_STATUS_SIZE}};
  // An interval needs at least two points. morl with one place has too few, and so has cgau2 with
  // three, which hold a single complex point. db2 with 3070 lacks just the place for the leading
  // zero.
  for (const Case &c : cases) {
    Vec f(3100, kGuard);
    full_range_scalef(c.name, f.data(), c.fLen);
    EXPECT_EQ(kelda_status(), c.status) << c.name;
    EXPECT_TRUE(all_guard(f)) << c.name;
  }
  // The smallest length that fits, one more than the refused one above.
  Vec f(3071, kGuard);
  full_range_scalef("db2", f.data(), 3071);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK);
  full_range_scalef(nullptr, f.data(), 3071);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_NULL);
}

// ------------------------------------------------------------ resampling per scale

TEST(CwtScale, StepAndPicks) {
  int len = 0;
  double step = 0;
  // The step is (101 - 1) / (11 - 1) = 10, so the first and last picks are the first and last
  // samples.
  cwt_len_cal(101, 11, &len, &step);
  EXPECT_EQ(len, 11);
  EXPECT_EQ(step, 10);
  Vec src(101), dst(11, kGuard);
  for (int i = 0; i < 101; ++i) src[i] = i;
  scale_real(src.data(), 101, step, dst.data(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(dst[i], 10 * i);
  // More picks than samples repeat each sample at or just before the position.
  cwt_len_cal(4, 7, &len, &step);
  // The step is now 3 / 6 = 0.5. The positions 0, 0.5, 1, 1.5, 2, 2.5, 3 are rounded down to give
  // the picks.
  Vec up(7, kGuard);
  scale_real(src.data(), 4, step, up.data(), 7);
  EXPECT_EQ(up, (Vec{0, 0, 1, 1, 2, 2, 3}));
}

TEST(CwtScale, RefusalsLeaveTheOutputsUntouched) {
  int len = -9;
  double step = kGuard;
  // One pick has no spacing, since the step divides by n - 1; zero or negative counts and an empty
  // source are refused too.
  for (const auto [srcLen, n] : {std::pair{10, 1}, {10, 0}, {0, 5}, {10, -3}}) {
    cwt_len_cal(srcLen, n, &len, &step);
    EXPECT_EQ(kelda_status(), KELDA_STATUS_SIZE) << srcLen << " " << n;
  }
  EXPECT_EQ(len, -9);
  EXPECT_EQ(step, kGuard);
  const Vec src(10, 1);
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  // The last position, (n - 1) times the step, may not exceed srcLen - 1. Ten picks past the first
  // at step 1, or four at 2.5, both reach 10 where 9 is the limit. 1e300 is finite but far beyond
  // any index.
  for (const auto [srcLen, s, n] : {std::tuple{10, 1.0, 11}, {10, 2.5, 5}, {10, -1.0, 3}, {10, inf, 2},
                                    {10, nan, 2}, {0, 0.0, 1}, {10, 1e300, 2}}) {
    Vec dst(11, kGuard);
    scale_real(src.data(), srcLen, s, dst.data(), n);
    EXPECT_EQ(kelda_status(), KELDA_STATUS_SIZE) << srcLen << " " << s << " " << n;
    EXPECT_TRUE(all_guard(dst));
  }
  Vec dst(5, kGuard);
  // 9 / 4 is exact in binary, so four steps give exactly 9, the last index of ten samples.
  scale_real(src.data(), 10, 9.0 / 4, dst.data(), 5);  // the last pick is the last sample
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK);
}

// ------------------------------------------------------------ correlation

// The literal definition: full convolution of the signal (taken twice when
// periodic) with the reversed wavelet, accumulated from the last tap to the
// first, the centre kept; `bound` receives sum |terms| per output.
Vec literal_correlation(const Vec &sig, const Vec &wav, int outLen, bool periodic, Vec *bound = nullptr) {
  const int L = static_cast<int>(sig.size()), F = static_cast<int>(wav.size());
  Vec x = sig;
  if (periodic) x.insert(x.end(), sig.begin(), sig.end());
  // The kept part starts at half the surplus, rounded down. Signal 1 2 3 with wavelet 1 2 has a
  // full length of 4, so two outputs start at (4 - 2) / 2 = 1 and give 5, 8. In the periodic case
  // the extra F moves the window into the doubled signal, so that the samples before it are
  // wrapped ones.
  const long full = L + F - 1, first = (full - outLen) / 2 + (periodic ? F : 0);
  Vec out(outLen);
  if (bound) bound->assign(outLen, 0);
  for (int i = 0; i < outLen; ++i) {
    double acc = 0;
    // The order of summation is part of the definition. Floating-point addition is not
    // associative, so another order could break the bit-for-bit comparison.
    for (int j = F - 1; j >= 0; --j) {
      const long k = first + i - j;
      // Positions outside the signal count as zero, which is the padding at both ends.
      const double v = k >= 0 && k < static_cast<long>(x.size()) ? x[k] : 0.0;
      acc = v * wav[F - 1 - j] + acc;
      // Summing magnitudes gives a scale for rounding error that stays meaningful when the terms
      // themselves cancel.
      if (bound) (*bound)[i] += std::fabs(v * wav[F - 1 - j]);
    }
    out[i] = acc;
  }
  return out;
}

TEST(CwtConv, SmallCaseKeepsTheCentre) {
  const Vec sig = {1, 2, 3}, wav = {1, 2};  // full result 2, 5, 8, 3
  // With an odd surplus the extra value is dropped at the end: three of four outputs keep 2, 5, 8.
  for (const auto &[outLen, want] : {std::pair{3, Vec{2, 5, 8}}, {2, Vec{5, 8}}, {4, Vec{2, 5, 8, 3}}, {1, Vec{5}}}) {
    Vec out(outLen, kGuard);
    cwt_conv_real(sig.data(), 3, wav.data(), 2, out.data(), outLen);
    EXPECT_EQ(out, want) << outLen;
  }
}

// Up to 256 wavelet samples the kernel's sums are conv's, bit for bit;
// longer wavelets are summed in pieces, within rounding of conv.
TEST(CwtConv, RealAndPeriodicAgainstTheLiteralDefinition) {
  // The lengths 256 and 257 lie on either side of the piece length. The outputs 555 and 44 are
  // full lengths, L + F - 1, and 0 asks for no output at all.
  struct Case {
    int L, F, outLen;
  } cases[] = {{1, 1, 1},      {7, 3, 7},       {7, 7, 13},       {50, 9, 50},     {50, 9, 0},
               {33, 256, 33},  {300, 256, 555}, {300, 257, 300},  {1000, 700, 1000}, {600, 600, 1},
               {5, 40, 44},    {2048, 1300, 2048}};
  for (const Case &c : cases) {
    const Vec sig = random_vec(c.L, c.L), wav = random_vec(c.F, c.F + 7);
    for (bool periodic : {false, true}) {
      // The periodic form refuses a wavelet longer than the signal, while the plain one accepts
      // it.
      if (periodic && c.F > c.L) continue;
      // The extra element shows a write past the end; with outLen = 0 it is the whole array.
      Vec out(c.outLen + 1, kGuard), bound;
      (periodic ? cwt_iconv_real : cwt_conv_real)(sig.data(), c.L, wav.data(), c.F, out.data(), c.outLen);
      ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
      EXPECT_EQ(out[c.outLen], kGuard);
      const Vec want = literal_correlation(sig, wav, c.outLen, periodic, &bound);
      for (int i = 0; i < c.outLen; ++i) {
        if (c.F <= 256)
          ASSERT_EQ(out[i], want[i]) << c.L << " " << c.F << " " << periodic << " " << i;
        else
          ASSERT_NEAR(out[i], want[i], 1e-12 * bound[i]) << c.L << " " << c.F << " " << periodic << " " << i;
      }
    }
  }
}

TEST(CwtConv, ComplexCorrelationsAreTheirRealCorrelations) {
  for (const auto [L, F] : {std::pair{64, 17}, {500, 300}}) {
    // The trailing underscore keeps the wavelet's imaginary part from hiding wi, the table of
    // discrete wavelets.
    const Vec sr = random_vec(L, 1), si = random_vec(L, 2), wr = random_vec(F, 3), wi_ = random_vec(F, 4);
    const int n = L;
    Vec A(n), B(n), C(n), D(n);
    // The four real products of (sr + i si)(wr + i wi_): A and B form the real part as A - B, C
    // and D the imaginary part as D + C. The wavelet is not conjugated.
    cwt_conv_real(sr.data(), L, wr.data(), F, A.data(), n);
    cwt_conv_real(si.data(), L, wi_.data(), F, B.data(), n);
    cwt_conv_real(si.data(), L, wr.data(), F, C.data(), n);
    cwt_conv_real(sr.data(), L, wi_.data(), F, D.data(), n);
    Vec re(n, kGuard), im(n, kGuard);
    cwt_conv_complex(sr.data(), L, wr.data(), wi_.data(), F, re.data(), im.data(), n);
    // For a real signal B and C vanish, which leaves A and D.
    EXPECT_EQ(re, A);
    EXPECT_EQ(im, D);
    cwt_conv_complex_complex(sr.data(), si.data(), L, wr.data(), wi_.data(), F, re.data(), im.data(), n);
    for (int i = 0; i < n; ++i) {
      // Exact comparison: the complex routine has to combine the same four sums, without a
      // different rounding of its own.
      ASSERT_EQ(re[i], A[i] - B[i]) << i;
      ASSERT_EQ(im[i], D[i] + C[i]) << i;
    }
    // Real signal, real wavelet: the plain correlation and a zero imaginary part.
    const Vec zeros(std::max(L, F), 0);
    // One zero array stands for the imaginary part of both the signal and the wavelet, so it is as
    // long as the longer of them. The comparison with 0 below accepts negative zero as well.
    cwt_conv_complex_complex(sr.data(), zeros.data(), L, wr.data(), zeros.data(), F, re.data(), im.data(), n);
    EXPECT_EQ(re, A);
    EXPECT_TRUE(std::all_of(im.begin(), im.end(), [](double v) { return v == 0; }));
  }
}

TEST(CwtConv, RefusalsLeaveTheOutputsUntouched) {
  const Vec sig = random_vec(8, 1), wav = random_vec(8, 2);
  struct Case {
    int L, F, outLen;
    bool periodic;
    int status;
  } cases[] = {{8, 3, 11, false, KELDA_STATUS_SIZE}, {8, 3, -1, false, KELDA_STATUS_SIZE},
               {0, 3, 1, false, KELDA_STATUS_SIZE},  {8, 0, 1, false, KELDA_STATUS_SIZE},
               {-5, 3, 1, false, KELDA_STATUS_SIZE}, {4, 5, 4, true, KELDA_STATUS_SIZE},
               {8, 8, 16, true, KELDA_STATUS_SIZE}};
  // More outputs than the full length are refused: 8 + 3 - 1 = 10 is less than 11, and 8 + 8 - 1 =
  // 15 less than 16. The periodic row 4, 5 fails because the wavelet is longer than the signal.
  for (const Case &c : cases) {
    Vec a(20, kGuard), b(20, kGuard);
    (c.periodic ? cwt_iconv_real : cwt_conv_real)(sig.data(), c.L, wav.data(), c.F, a.data(), c.outLen);
    EXPECT_EQ(kelda_status(), c.status) << c.L << " " << c.F << " " << c.outLen;
    // The complex routines correspond to the plain form, so the periodic rows, whose limits
    // differ, do not apply to them.
    if (!c.periodic) {
      cwt_conv_complex(sig.data(), c.L, wav.data(), wav.data(), c.F, a.data(), b.data(), c.outLen);
      EXPECT_EQ(kelda_status(), c.status);
      cwt_conv_complex_complex(sig.data(), sig.data(), c.L, wav.data(), wav.data(), c.F, a.data(), b.data(),
                               c.outLen);
      EXPECT_EQ(kelda_status(), c.status);
    }
    EXPECT_TRUE(all_guard(a) && all_guard(b));
  }
  Vec out(8, kGuard);
  // Only the imaginary part of the wavelet is null. Both outputs point to one array, which is
  // harmless as nothing may be written.
  cwt_conv_complex(sig.data(), 8, wav.data(), nullptr, 3, out.data(), out.data(), 8);
  EXPECT_EQ(kelda_status(), KELDA_STATUS_NULL);
  EXPECT_TRUE(all_guard(out));
}

}  // namespace
