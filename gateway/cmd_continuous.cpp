// Wavelet functions as samples. The mother-wavelet commands evaluate a
// continuous wavelet at n points between two bounds, [psi, x] =
// mexihat(lb, ub, n), with norm 1 (the raw formula). wavefun gives a
// discrete wavelet's scaling and wavelet functions by the cascade from one
// coefficient, or samples a continuous wavelet of the transform's table over
// its support; wavefun2 gives the tensor products of a discrete wavelet's
// functions.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "args.hpp"
#include "cascade_sign.hpp"
#include "sizes.hpp"

namespace kelda::gateway {

namespace {

using FormFn = void (*)(void *, int *);
using ContentFn = void (*)(void *, int *, const double *, const double *, const int *);
using ContentKFn = void (*)(void *, int *, const double *, const double *, const int *, const int *);
using RealFn = void (*)(const double *, int, double *, int, double);

// The two bounds (arguments 1, 2) and the point count (argument 3).
struct Points {
  double lb = 0, ub = 0;
  int n = 0;
};

Points read_points(const Args &a, FormFn form, int inputs) {
  a.outputs(2);
  int code = 0;
  form(a.ctx(), &code);
  a.check(code, inputs);
  return {a.number(1, "the lower bound"), a.number(2, "the upper bound"), a.integer(3, "the number of points")};
}

// The content validator's verdict (bounds in order, more than one point),
// then what the sampling trusts besides.
void require_points(const Args &a, const Points &p, int code) {
  a.check(code);
  if (!std::isfinite(p.lb) || !std::isfinite(p.ub)) a.refuse("the bounds must be finite.");
  if (p.n > sizes::continuous_values_max)
    a.refuse("%d points are more than a sampled wavelet may have (%lld).", p.n, sizes::continuous_values_max);
}

// A bandwidth (positive) or centre frequency (any finite value) at `pos`.
double parameter(const Args &a, int pos, const char *what, bool positive) {
  const double v = a.number(pos, what);
  if (!std::isfinite(v) || (positive && !(v > 0)))
    a.refuse(positive ? "%s (argument #%d) must be positive and finite." : "%s (argument #%d) must be finite.", what,
             pos);
  return v;
}

// Output 2, the points, as a row; returns them for the wavelet to read.
const double *output_points(const Args &a, const Points &p) {
  double *x = a.output(2, 1, p.n);
  linspace(p.lb, p.ub, p.n, x);
  a.check_status();
  return x;
}

void real_mother(Args &a, FormFn form, ContentFn content, RealFn f) {
  const Points p = read_points(a, form, 3);
  int code = 0;
  content(a.ctx(), &code, &p.lb, &p.ub, &p.n);
  require_points(a, p, code);
  double *psi = a.output(1, 1, p.n);
  f(output_points(a, p), p.n, psi, p.n, 1.0);
  a.check_status();
}

// A complex wavelet: output 1 as a complex row; *x the points.
void complex_outputs(const Args &a, const Points &p, const double **x, double **re, double **im) {
  a.complex_output(1, 1, p.n, re, im);
  *x = output_points(a, p);
}

}  // namespace

// [psi, x] = sinus(lb, ub, n), and likewise poisson, mexihat, morlet, DOGauss.
void cmd_sinus(Args &a) { real_mother(a, sinus_form_validate, sinus_content_validate, sinus); }
void cmd_poisson(Args &a) { real_mother(a, poisson_form_validate, poisson_content_validate, poisson); }
void cmd_mexihat(Args &a) { real_mother(a, mexihat_form_validate, mexihat_content_validate, mexihat); }
void cmd_morlet(Args &a) { real_mother(a, morlet_form_validate, morlet_content_validate, morlet); }
void cmd_DOGauss(Args &a) { real_mother(a, DOGauss_form_validate, DOGauss_content_validate, DOGauss); }

// [psi, x] = Gauss(lb, ub, n, k): the k-th derivative of a Gaussian, k in 1 .. 8.
void cmd_Gauss(Args &a) {
  const Points p = read_points(a, Gauss_form_validate, 4);
  const int k = a.integer(4, "the order");
  int code = 0;
  Gauss_content_validate(a.ctx(), &code, &p.lb, &p.ub, &p.n, &k);
  require_points(a, p, code);
  if (k < 1) a.refuse("the order is %d; it must be 1 to 8.", k);
  double *psi = a.output(1, 1, p.n);
  Gauss(output_points(a, p), p.n, psi, p.n, k, 1.0);
  a.check_status();
}

// [psi, x] = cauchy(lb, ub, n): the Cauchy wavelet of the transform's table,
// (1 - x^2 + 2i x^2) / (2 pi (1 + x^2)^2).
void cmd_cauchy(Args &a) {
  const Points p = read_points(a, cauchy_form_validate, 3);
  int code = 0;
  cauchy_content_validate(a.ctx(), &code, &p.lb, &p.ub, &p.n);
  require_points(a, p, code);
  const double *x = nullptr;
  double *re = nullptr, *im = nullptr;
  complex_outputs(a, p, &x, &re, &im);
  cauchy_neo(x, p.n, re, im, p.n, 1.0);
  a.check_status();
}

// [psi, x] = cmorlet(lb, ub, n, fb, fc) and shanwavf(lb, ub, n, fb, fc):
// bandwidth fb > 0, centre frequency fc.
namespace {
using ModulatedFn = void (*)(const double *, int, double, double, double *, double *, int, double);

void modulated(Args &a, FormFn form, ContentFn content, ModulatedFn f) {
  const Points p = read_points(a, form, 5);
  int code = 0;
  content(a.ctx(), &code, &p.lb, &p.ub, &p.n);
  require_points(a, p, code);
  const double fb = parameter(a, 4, "the bandwidth", true), fc = parameter(a, 5, "the centre frequency", false);
  const double *x = nullptr;
  double *re = nullptr, *im = nullptr;
  complex_outputs(a, p, &x, &re, &im);
  f(x, p.n, fb, fc, re, im, p.n, 1.0);
  a.check_status();
}
}  // namespace

void cmd_cmorlet(Args &a) { modulated(a, cmorlet_form_validate, cmorlet_content_validate, cmorlet); }
void cmd_shanwavf(Args &a) { modulated(a, shanwavf_form_validate, shanwavf_content_validate, shanwavf); }

// [psi, x] = fbspwavf(lb, ub, n, m, fb, fc): spline order m >= 1.
void cmd_fbspwavf(Args &a) {
  const Points p = read_points(a, fbspwavf_form_validate, 6);
  const int m = a.integer(4, "the order");
  int code = 0;
  fbspwavf_content_validate(a.ctx(), &code, &p.lb, &p.ub, &p.n, &m);
  require_points(a, p, code);
  const double fb = parameter(a, 5, "the bandwidth", true), fc = parameter(a, 6, "the centre frequency", false);
  const double *x = nullptr;
  double *re = nullptr, *im = nullptr;
  complex_outputs(a, p, &x, &re, &im);
  fbspwavf(x, p.n, m, fb, fc, re, im, p.n, 1.0);
  a.check_status();
}

namespace {

// A discrete wavelet's scaling function phi and wavelet function psi from
// the pair (low, high) after `iter` cascade levels, on the `span` points of
// cascade_span: 0, the cascade times (sqrt 2)^iter, then zeros.
struct Functions {
  std::vector<double> phi, psi;
};

Functions cascade(const Args &a, const std::vector<double> &low, const std::vector<double> &high, int iter,
                  bool negate, int span) {
  const int F = static_cast<int>(low.size());
  const long long len = sizes::cascade_length(F, iter);
  if (F < 2 || len + 1 > span) a.refuse("the filters of this wavelet do not fit its grid.");
  Functions f;
  f.phi.assign(static_cast<std::size_t>(span), 0.0);
  f.psi.assign(static_cast<std::size_t>(span), 0.0);
  const double one = 1.0, scale = std::pow(1.4142135623730951, iter);
  const int n = static_cast<int>(len);
  upcoef(&one, 1, low.data(), high.data(), F, f.phi.data() + 1, n, n, "a", iter);
  a.check_status();
  upcoef(&one, 1, low.data(), high.data(), F, f.psi.data() + 1, n, n, "d", iter);
  a.check_status();
  for (double &v : f.phi) v *= scale;
  for (double &v : f.psi) v *= negate ? -scale : scale;
  return f;
}

// The points of a discrete wavelet after `iter` levels, refused when there
// would be more than `most` values in a result of `dims` dimensions.
int discrete_span(const Args &a, int F, int iter, int dims) {
  if (iter < 1) a.refuse("the iteration count is %d; a discrete wavelet needs at least 1.", iter);
  const long long span = sizes::cascade_span(F, iter);
  if (span < 0 || (dims == 2 ? span * span : span) > sizes::continuous_values_max)
    a.refuse("%d iterations with filters of length %d give more values than a result may hold (%lld).", iter, F,
             sizes::continuous_values_max);
  return static_cast<int>(span);
}

// The cascade of a biorthogonal wavelet's decomposition side: the analysis
// low-pass filter reversed and its mirror.
Functions decomposition_functions(const Args &a, const std::string &w, int iter, int span) {
  const Bank b = analysis_bank(a, w);
  const int F = b.length();
  std::vector<double> lo(b.low.rbegin(), b.low.rend()), hi(lo.size());
  qmf_wrev(lo.data(), F, hi.data(), F);
  a.check_status();
  return cascade(a, lo, hi, iter, true, span);
}

void output_row(const Args &a, int slot, const std::vector<double> &v) { a.output_vector(slot, v, false); }

void output_grid(const Args &a, int slot, int F, int span) {
  linspace(0, F - 1, span, a.output(slot, 1, span));
  a.check_status();
}

// The named wavelet's row in the discrete table.
const wavelet_identity &discrete_row(const std::string &w) {
  int row = -1;
  wavelet_fun_parser(w.c_str(), &row);
  return wi[row];
}

// Reads wavefun's or wavefun2's name and iteration count with the command's
// validators.
int read_name_and_iterations(const Args &a, std::string &w, FormFn form,
                             void (*validate)(void *, int *, const char *, int *)) {
  int code = 0;
  form(a.ctx(), &code);
  a.check(code, 2);
  w = a.text(1);
  int iter = a.integer(2, "the iteration count");
  validate(a.ctx(), &code, w.c_str(), &iter);
  a.check(code);
  return iter;
}

// A continuous wavelet of the transform's table at 2^iter points over its
// support: [psi, x].
void continuous_wavefun(const Args &a, const std::string &w, int iter) {
  a.outputs(2);
  int row = -1;
  cwt_fun_parser(w.c_str(), &row);
  const cwt_identity &c = ci[row];
  if (iter < 1 || iter > sizes::continuous_values_log2)
    a.refuse("the iteration count is %d; a continuous wavelet takes 1 to %d.", iter, sizes::continuous_values_log2);
  const int n = 1 << iter;
  if (c.type == 0) {
    full_range_scalef(w.c_str(), a.output(1, 1, n), n);
    a.check_status();
  } else {
    std::vector<double> f(2 * static_cast<std::size_t>(n));
    full_range_scalef(w.c_str(), f.data(), 2 * n);
    a.check_status();
    double *re = nullptr, *im = nullptr;
    a.complex_output(1, 1, n, &re, &im);
    std::copy(f.begin(), f.begin() + n, re);
    std::copy(f.begin() + n, f.end(), im);
  }
  linspace(c.lb, c.ub, n, a.output(2, 1, n));
  a.check_status();
}

}  // namespace

// [phi, psi, x] = wavefun(w, iter) for an orthogonal wavelet;
// [phi1, psi1, phi2, psi2, x] = wavefun(w, iter) for a biorthogonal one
// (decomposition functions, then reconstruction functions);
// [psi, x] = wavefun(w, iter) for a continuous wavelet.
void cmd_wavefun(Args &a) {
  std::string w;
  const int iter = read_name_and_iterations(a, w, wavefun_form_validate, wavefun_content_validate);
  int index = -1;
  wavelet_fun_parser(w.c_str(), &index);
  if (index < 0) return continuous_wavefun(a, w, iter);
  const wavelet_identity &row = discrete_row(w);
  const bool orthogonal = row.type == 0;
  a.outputs(orthogonal ? 3 : 5);
  const Bank s = synthesis_bank(a, w);
  const int F = s.length(), span = discrete_span(a, F, iter, 1);
  int slot = 1;
  if (!orthogonal) {
    const Functions d = decomposition_functions(a, w, iter, span);
    output_row(a, slot++, d.phi);
    output_row(a, slot++, d.psi);
  }
  const Functions r = cascade(a, s.low, s.high, iter, cascade::negated(row), span);
  output_row(a, slot++, r.phi);
  output_row(a, slot++, r.psi);
  output_grid(a, slot, F, span);
}

// [S, W1, W2, W3, x] = wavefun2(w, iter): with phi and psi the functions of
// the reconstruction side as wavefun gives them (columns below), S = phi
// phi', W1 = psi phi' (the function of the horizontal details: psi down the
// rows), W2 = phi psi' (vertical), W3 = psi psi' (diagonal); x is the grid
// of both axes.
void cmd_wavefun2(Args &a) {
  a.outputs(5);
  std::string w;
  const int iter = read_name_and_iterations(a, w, wavefun2_form_validate, wavefun2_content_validate);
  const wavelet_identity &row = discrete_row(w);
  const Bank s = synthesis_bank(a, w);
  const int F = s.length(), span = discrete_span(a, F, iter, 2);
  const Functions f = cascade(a, s.low, s.high, iter, cascade::negated(row), span);
  const std::vector<double> *pairs[4][2] = {{&f.phi, &f.phi}, {&f.psi, &f.phi}, {&f.phi, &f.psi}, {&f.psi, &f.psi}};
  for (int k = 0; k < 4; ++k) {
    const std::vector<double> &down = *pairs[k][0], &across = *pairs[k][1];
    double *m = a.output(k + 1, span, span);
    for (int j = 0; j < span; ++j)
      for (int i = 0; i < span; ++i)
        m[i + static_cast<std::size_t>(span) * j] = down[static_cast<std::size_t>(i)] * across[static_cast<std::size_t>(j)];
  }
  output_grid(a, 5, F, span);
}

}  // namespace kelda::gateway
