// Filter queries: the scaling filters of the named families (normalised to
// sum 1), the four filters of a wavelet from its scaling filter(s), the
// filters of a named wavelet, and the deepest admissible level. Filters are
// returned as rows.
#include <algorithm>
#include <cmath>

#include "args.hpp"
#include "checks.hpp"

namespace kelda::gateway {

namespace {

using Filter = std::vector<double>;

Filter scaled(Filter f, double by) {
  for (double &v : f) v *= by;
  return f;
}

Filter reversed(Filter f) {
  std::reverse(f.begin(), f.end());
  return f;
}

// The scaling filter at argument `pos`, scaled to sum sqrt(2) as the
// filter-group functions expect it.
Filter scaling_filter(const Args &a, int pos) {
  const Vector w = a.vector(pos);
  double sum = 0.0;
  for (int i = 0; i < w.n; ++i) sum += w.data[i];
  if (!std::isfinite(sum) || sum == 0.0) a.refuse("the scaling filter (argument #%d) must have a non-zero sum.", pos);
  return scaled(Filter(w.data, w.data + w.n), std::sqrt(2.0) / sum);
}

// A single-form query of one family's name: run its two validators and
// return the name.
std::string family_name(Args &a, void (*form)(void *, int *), void (*content)(void *, int *, const char *)) {
  a.outputs(1);
  int code = 0;
  form(a.ctx(), &code);
  a.check(code, 1);
  const std::string name = a.text(1);
  content(a.ctx(), &code, name.c_str());
  a.check(code);
  return name;
}

// The scaling filter of an orthogonal wavelet, with sum 1.
void orthogonal_scaling(Args &a, void (*form)(void *, int *), void (*content)(void *, int *, const char *)) {
  const std::string name = family_name(a, form, content);
  a.output_vector(1, scaled(synthesis_bank(a, name).low, 1.0 / std::sqrt(2.0)), false);
}

// [RF, DF]: the reconstruction and decomposition scaling filters of a
// biorthogonal wavelet, each with sum 1.
void biorthogonal_scaling(Args &a, void (*form)(void *, int *), void (*content)(void *, int *, const char *)) {
  a.outputs(2);
  int code = 0;
  form(a.ctx(), &code);
  a.check(code, 1);
  const std::string name = a.text(1);
  content(a.ctx(), &code, name.c_str());
  a.check(code);
  const double s = 1.0 / std::sqrt(2.0);
  a.output_vector(1, scaled(synthesis_bank(a, name).low, s), false);
  a.output_vector(2, scaled(reversed(analysis_bank(a, name).low), s), false);
}

}  // namespace

// F = dbwavf(wname), coifwavf, symwavf, legdwavf: the scaling filter (sum 1).
void cmd_dbwavf(Args &a) { orthogonal_scaling(a, dbwavf_form_validate, dbwavf_content_validate); }
void cmd_coifwavf(Args &a) { orthogonal_scaling(a, coifwavf_form_validate, coifwavf_content_validate); }
void cmd_symwavf(Args &a) { orthogonal_scaling(a, symwavf_form_validate, symwavf_content_validate); }
void cmd_legdwavf(Args &a) { orthogonal_scaling(a, legdwavf_form_validate, legdwavf_content_validate); }

// [RF, DF] = biorwavf(wname), rbiorwavf(wname).
void cmd_biorwavf(Args &a) { biorthogonal_scaling(a, biorwavf_form_validate, biorwavf_content_validate); }
void cmd_rbiorwavf(Args &a) { biorthogonal_scaling(a, rbiorwavf_form_validate, rbiorwavf_content_validate); }

// [Lo_D, Hi_D, Lo_R, Hi_R] = orthfilt(W): the filters of the orthogonal
// wavelet whose scaling filter is W (any non-zero sum; scaled to sqrt(2)).
void cmd_orthfilt(Args &a) {
  a.outputs(4);
  int code = 0;
  orthfilt_form_validate(a.ctx(), &code);
  a.check(code, 1);
  const Filter h = scaling_filter(a, 1);
  const int n = static_cast<int>(h.size());
  Filter loR(h.size()), loD(h.size()), hiR(h.size()), hiD(h.size());
  orth_filt_group(h.data(), n, loR.data(), loD.data(), hiR.data(), hiD.data());
  a.check_status();
  a.output_vector(1, loD, false);
  a.output_vector(2, hiD, false);
  a.output_vector(3, loR, false);
  a.output_vector(4, hiR, false);
}

// [Lo_D, Hi_D, Lo_R, Hi_R] = biorfilt(DF, RF): the filters of the
// biorthogonal wavelet with decomposition scaling filter DF and
// reconstruction scaling filter RF (each scaled to sum sqrt(2)). Lo_D and
// Hi_R have the length of DF, Hi_D and Lo_R that of RF.
void cmd_biorfilt(Args &a) {
  a.outputs(4);
  int code = 0;
  biorfilt_form_validate(a.ctx(), &code);
  a.check(code, 2);
  const Filter hd = scaling_filter(a, 1), hr = scaling_filter(a, 2);
  const int nd = static_cast<int>(hd.size()), nr = static_cast<int>(hr.size());
  Filter loD(hd.size()), hiD(hr.size()), loR(hr.size()), hiR(hd.size());
  bior_filt_group(hd.data(), nd, hr.data(), nr, loD.data(), nd, hiD.data(), nr, loR.data(), nr, hiR.data(), nd);
  a.check_status();
  a.output_vector(1, loD, false);
  a.output_vector(2, hiD, false);
  a.output_vector(3, loR, false);
  a.output_vector(4, hiR, false);
}

// [Lo_D, Hi_D, Lo_R, Hi_R] = wfilters(wname)
// [F1, F2] = wfilters(wname, "d" | "r" | "l" | "h"): the decomposition pair,
// the reconstruction pair, the two low-pass or the two high-pass filters.
void cmd_wfilters(Args &a) {
  std::string option;
  const bool has_option = a.in() == 2 && a.is_string(2);
  if (has_option) option = a.text(2);
  int code = 0, flow = 0;
  wfilters_form_validate(a.ctx(), &code, &flow, has_option ? option.c_str() : nullptr, a.in(), a.out());
  a.check(code);
  const std::string name = a.text(1);
  wfilters_content_validate(a.ctx(), &code, name.c_str());
  a.check(code);
  const Bank d = analysis_bank(a, name), r = synthesis_bank(a, name);
  const Filter *pick[6][4] = {{}, {&d.low, &d.high, &r.low, &r.high}, {&d.low, &d.high}, {&r.low, &r.high},
                              {&d.low, &r.low}, {&d.high, &r.high}};
  for (int slot = 1; slot <= 4 && pick[flow][slot - 1]; ++slot) a.output_vector(slot, *pick[flow][slot - 1], false);
}

// L = wmaxlev(n, wname) or wmaxlev([rows cols], wname): the deepest level a
// signal of n samples (a matrix: its smaller side) can be decomposed to
// with the wavelet; 0 when not even one level fits.
void cmd_wmaxlev(Args &a) {
  a.outputs(1);
  int code = 0;
  wmaxlev_form_validate(a.ctx(), &code);
  a.check(code, 2);
  const std::vector<int> size = a.integers(1, "the size");
  const std::string name = a.text(2);
  wfilters_content_validate(a.ctx(), &code, name.c_str());
  a.check(code);
  const long long n = *std::min_element(size.begin(), size.end());
  a.output(1, 1, 1)[0] = sizes::max_level(n, analysis_bank(a, name).length());
}

}  // namespace kelda::gateway
