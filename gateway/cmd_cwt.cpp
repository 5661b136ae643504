// The continuous wavelet transform of a real or complex signal over a list
// of scales, by the integrated-wavelet method of the established toolboxes:
//
//   1. The mother wavelet psi is sampled once over its support [lb, ub]:
//      2^10 points of linspace(lb, ub) for a wavelet of the continuous
//      table, the ten-level cascade over [0, F - 1] at 2^10 points per unit
//      for a discrete one (full_range_scalef). dx is the spacing of the
//      first two points.
//   2. Its running integral I[k] = dx (psi[0] + ... + psi[k]), conjugated
//      for a complex wavelet.
//   3. At scale a, ceil(a (ub - lb) + 1) taps g[i] = I[floor(i / (a dx))],
//      those reading inside I: the integral stretched to one tap per signal
//      sample.
//   4. c = the full correlation of the signal with g (convolution with g
//      reversed), and coefs(a, k) = -sqrt(a) (c[s + k + 1] - c[s + k]) for
//      the n signal samples k, s = floor((taps - 2) / 2): the centred
//      difference, which undoes the integration.
//
// So coefs(a, b) approximates the integral of x(t) psi*((t - b) / a) /
// sqrt(a). Taps that cannot meet the signal (a wavelet much longer than it)
// are left out; they would add only zeros.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "args.hpp"
#include "sizes.hpp"

namespace kelda::gateway {

namespace {

// The signal: real, or complex with its imaginary part.
struct Signal {
  const double *re = nullptr, *im = nullptr;
  int n = 0;
};

// The integrated mother wavelet (step 2) over P samples of spacing dx on a
// support of width W; im is empty for a real wavelet.
struct Integral {
  std::vector<double> re, im;
  double dx = 0, W = 0;
  long long P = 0;
};

// Steps 1 and 2.
Integral integrated(const Args &a, const std::string &w) {
  int discrete = -1, continuous = -1;
  wavelet_fun_parser(w.c_str(), &discrete);
  cwt_fun_parser(w.c_str(), &continuous);
  double lb = 0, ub = 0;
  int points = sizes::transform_points;
  bool complex = false;
  if (discrete >= 0) {
    const int F = analysis_bank(a, w).length();
    const long long span = sizes::cascade_span(F, sizes::full_range_levels);
    if (span < 0) a.refuse("the wavelet \"%s\" is too long to sample.", w.c_str());
    points = static_cast<int>(span);
    ub = F - 1;
  } else {
    const cwt_identity &row = ci[continuous];
    lb = row.lb;
    ub = row.ub;
    complex = row.type == 1;
  }
  std::vector<double> psi(static_cast<std::size_t>(complex ? 2 * points : points));
  full_range_scalef(w.c_str(), psi.data(), static_cast<int>(psi.size()));
  a.check_status();
  std::vector<double> t(static_cast<std::size_t>(points));
  linspace(lb, ub, points, t.data());
  a.check_status();
  Integral I;
  I.dx = t[1] - t[0];
  I.W = ub - lb;
  I.P = points;
  // The running sum of `points` samples from `from`, times dx (negated: the
  // conjugate's imaginary part).
  const auto running = [&](std::size_t from, bool negate, std::vector<double> &out) {
    out.resize(static_cast<std::size_t>(points));
    double sum = 0;
    for (std::size_t k = 0; k < out.size(); ++k) {
      sum += psi[from + k];
      out[k] = negate ? -(sum * I.dx) : sum * I.dx;
    }
  };
  running(0, false, I.re);
  if (complex) running(static_cast<std::size_t>(points), true, I.im);
  return I;
}

// The taps of one scale (step 3): `count` of them from tap `first` on (a
// window, when the whole would be longer than the signal can meet).
struct Taps {
  double a = 0;
  long long first = 0;
  int count = 0;
};

// Whether tap i of scale a reads inside the integral: floor(i / (a dx)) < P,
// compared before any conversion (a tiny scale sends the index past any
// integer).
bool reads_inside(const Integral &I, double a, long long i) {
  return static_cast<double>(i) / (a * I.dx) < static_cast<double>(I.P);
}

// The taps of scale a for a signal of n samples, or refused. The taps that
// read inside the integral are a prefix (the index grows with i).
Taps taps_at(const Args &a, const Integral &I, double scale, int n, const std::string &w) {
  if (!std::isfinite(scale) || !(scale > 0)) a.refuse("the scales must be positive and finite; one is %g.", scale);
  const long long total = sizes::scale_taps(scale, I.W);
  if (total < 0) a.refuse("scale %g is too large: its wavelet would have more than %d samples.", scale, INT_MAX);
  long long k = std::min<long long>(total, static_cast<long long>(static_cast<double>(I.P) * scale * I.dx) + 1);
  while (k > 0 && !reads_inside(I, scale, k - 1)) --k;
  while (k < total && reads_inside(I, scale, k)) ++k;
  if (k < 2)
    a.refuse("scale %g is too small for \"%s\": its wavelet would have fewer than 2 samples.", scale, w.c_str());
  Taps t;
  t.a = scale;
  t.count = static_cast<int>(k);
  // Only taps within n + 1 of the centre meet the signal: keep 2n + 2 of
  // them, placed so that the correlation's centre stays where it was.
  if (k >= 2LL * n + 2) {
    const long long s = (k - 2) / 2;
    t.first = k - s - n - 2;
    t.count = 2 * n + 2;
  }
  return t;
}

// g[q] = I[floor((first + q) / (a dx))], q < count, for one part of I.
void gather(const std::vector<double> &part, const Integral &I, const Taps &t, std::vector<double> &g) {
  g.resize(static_cast<std::size_t>(t.count));
  for (int q = 0; q < t.count; ++q) {
    const auto j = static_cast<long long>(static_cast<double>(t.first + q) / (t.a * I.dx));
    g[static_cast<std::size_t>(q)] = part[static_cast<std::size_t>(j)];
  }
}

// Step 4 for one scale: the n + 1 correlations around the centre, then the
// scaled differences into row `row` of the S-row outputs (im: null when the
// result is real).
void one_scale(const Args &a, const Signal &x, const Integral &I, const Taps &t, double *re, double *im, int S,
               int row) {
  const int n = x.n, m = n + 1;
  std::vector<double> gRe, gIm, cRe(static_cast<std::size_t>(m)), cIm;
  gather(I.re, I, t, gRe);
  const bool complexWavelet = !I.im.empty();
  if (complexWavelet) gather(I.im, I, t, gIm);
  if (im) cIm.resize(static_cast<std::size_t>(m));
  if (!x.im && !complexWavelet) {
    cwt_conv_real(x.re, n, gRe.data(), t.count, cRe.data(), m);
  } else if (!x.im) {
    cwt_conv_complex(x.re, n, gRe.data(), gIm.data(), t.count, cRe.data(), cIm.data(), m);
  } else if (!complexWavelet) {
    cwt_conv_real(x.re, n, gRe.data(), t.count, cRe.data(), m);
    a.check_status();
    cwt_conv_real(x.im, n, gRe.data(), t.count, cIm.data(), m);
  } else {
    cwt_conv_complex_complex(x.re, x.im, n, gRe.data(), gIm.data(), t.count, cRe.data(), cIm.data(), m);
  }
  a.check_status();
  const double f = -std::sqrt(t.a);
  for (int k = 0; k < n; ++k) {
    const std::size_t o = static_cast<std::size_t>(row) + static_cast<std::size_t>(S) * k;
    re[o] = f * (cRe[static_cast<std::size_t>(k) + 1] - cRe[static_cast<std::size_t>(k)]);
    if (im) im[o] = f * (cIm[static_cast<std::size_t>(k) + 1] - cIm[static_cast<std::size_t>(k)]);
  }
}

// The magnitudes |c| into output 2 and the shares of energy
// 100 |c|^2 / sum |c|^2 into output 3 (all 0 for a zero transform; a NaN
// coefficient makes them all NaN).
void scalograms(const Args &a, const double *re, const double *im, int S, int n) {
  const std::size_t count = static_cast<std::size_t>(S) * static_cast<std::size_t>(n);
  const auto power = [&](std::size_t i) { return im ? re[i] * re[i] + im[i] * im[i] : re[i] * re[i]; };
  double *mag = a.output(2, S, n);
  double total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    mag[i] = im ? std::hypot(re[i], im[i]) : std::fabs(re[i]);
    total += power(i);
  }
  if (a.out() < 3) return;
  double *energy = a.output(3, S, n);
  for (std::size_t i = 0; i < count; ++i) energy[i] = total == 0 ? 0.0 : 100 * power(i) / total;
}

}  // namespace

// coefs = cwt(x, scales, wname); [coefs, sc] = cwt(...);
// [coefs, sc, energy] = cwt(...): one row per scale, one column per sample.
void cmd_cwt(Args &a) {
  a.outputs(3);
  int code = 0, flow = 0;
  cwt_form_validate(a.ctx(), &code, &flow);
  a.check(code, 3);
  const std::string w = a.text(3);
  cwt_content_validate(a.ctx(), &code, w.c_str());
  a.check(code);
  Signal x;
  if (flow == 2) {
    const ComplexVector v = a.complex_vector(1);
    x = {v.re, v.im, v.n};
  } else {
    const Vector v = a.vector(1);
    x = {v.data, nullptr, v.n};
  }
  const Vector scales = a.vector(2);
  const int S = scales.n, n = x.n;
  if (static_cast<long long>(S) * n > sizes::continuous_values_max)
    a.refuse("%d scales of %d samples are more coefficients than a result may hold (%lld).", S, n,
             sizes::continuous_values_max);
  const Integral I = integrated(a, w);
  std::vector<Taps> taps;
  for (int k = 0; k < S; ++k) taps.push_back(taps_at(a, I, scales.data[k], n, w));
  const bool complex = x.im != nullptr || !I.im.empty();
  double *re = nullptr, *im = nullptr;
  if (complex)
    a.complex_output(1, S, n, &re, &im);
  else
    re = a.output(1, S, n);
  for (int k = 0; k < S; ++k) one_scale(a, x, I, taps[static_cast<std::size_t>(k)], re, im, S, k);
  if (a.out() >= 2) scalograms(a, re, im, S, n);
}

}  // namespace kelda::gateway
