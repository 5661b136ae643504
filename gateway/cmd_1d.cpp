// One-dimensional discrete transform commands. Outputs take the orientation
// of the signal or coefficient vector given (row in, rows out).
#include <algorithm>

#include "args.hpp"
#include "checks.hpp"

namespace kelda::gateway {

namespace {

// The filters a flow names: a wavelet name at `name_pos`, or a filter pair
// at positions `pair_pos` and `pair_pos` + 1.
Bank flow_bank(const Args &a, const std::vector<std::string> &s, int name_pos, int pair_pos, bool synthesis) {
  if (name_pos > 0) {
    const std::string &w = s[static_cast<std::size_t>(name_pos)];
    return synthesis ? synthesis_bank(a, w) : analysis_bank(a, w);
  }
  return given_bank(a, pair_pos);
}

}  // namespace

// [cA, cD] = dwt(x, wname | Lo_D, Hi_D [, "mode", ext])
void cmd_dwt(Args &a) {
  a.outputs(2);
  int code = 0, flow = 0;
  dwt_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  const bool named = flow == 1 || flow == 3;
  // The call's strings in order of position.
  const int first = named ? 2 : 4;
  auto at = [&](int pos) { return pos < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(pos)].c_str() : ""; };
  dwt_content_validate(a.ctx(), &code, flow, at(first), at(first + 1), at(first + 2));
  a.check(code);
  if (flow == 3) use_mode(a, s[4]);
  if (flow == 4) use_mode(a, s[5]);

  const Vector x = a.vector(1);
  const Bank b = flow_bank(a, s, named ? 2 : 0, 2, false);
  const int F = b.length(), mode = getdwtMode();
  require_forward(a, x.n, F, mode, "the signal");
  const int n = static_cast<int>(sizes::dwt_len(x.n, F, mode));
  double *cA = a.output_vector(1, n, x.column);
  double *cD = a.output_vector(2, n, x.column);
  dwt_neo(x.data, x.n, b.low.data(), b.high.data(), F, cA, cD, n, getdwtMode());
  a.check_status();
}

// x = idwt(cA, cD, wname | Lo_R, Hi_R [, L] [, "mode", ext]); cA or cD may be [].
void cmd_idwt(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  idwt_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  // Per flow: position of the wavelet name, of the filter pair, of the
  // output length and of the "mode" literal (0: absent).
  struct Layout {
    int name, pair, length, mode;
  };
  static constexpr Layout layouts[9] = {{0, 0, 0, 0}, {3, 0, 0, 0}, {0, 3, 0, 0}, {3, 0, 4, 0}, {0, 3, 5, 0},
                                        {3, 0, 0, 4}, {3, 0, 4, 5}, {0, 3, 0, 5}, {0, 3, 5, 6}};
  const Layout &l = layouts[flow];
  const auto s = a.texts();
  auto at = [&](int pos) { return pos < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(pos)].c_str() : ""; };
  int num4 = 0, num5 = 0;
  if (l.length == 4) num4 = a.integer(4, "the output length");
  if (l.length == 5) num5 = a.integer(5, "the output length");
  idwt_content_validate(a.ctx(), &code, flow, at(3), &num4, &num5, at(4), at(5), at(6), at(7));
  a.check(code);
  if (l.mode) use_mode(a, s[static_cast<std::size_t>(l.mode + 1)]);

  const Vector cA = a.vector(1), cD = a.vector(2);
  const Bank b = flow_bank(a, s, l.name, l.pair, true);
  const int F = b.length(), mode = getdwtMode();
  const int n = std::max(cA.n, cD.n);
  // An empty approximation or detail stands for zeros.
  const std::vector<double> zeros(static_cast<std::size_t>(n), 0.0);
  const double *pa = cA.n ? cA.data : zeros.data();
  const double *pd = cD.n ? cD.data : zeros.data();
  const bool column = cA.n ? cA.column : cD.column;

  long long m = 0;
  if (l.length) {
    m = l.length == 4 ? num4 : num5;
    if (mode == PER && m != 2LL * n && m != 2LL * n - 1)
      a.refuse("in mode per, %d coefficients give %lld or %lld samples, not %lld.", n, 2LL * n - 1, 2LL * n, m);
    if (mode != PER && m > 2LL * n + F - 2)
      a.refuse("%d coefficients with filters of length %d give at most %lld samples, not %lld.", n, F,
               2LL * n + F - 2, m);
  } else {
    m = mode == PER ? 2LL * n : 2LL * n - F + 2;
    if (m < 1) a.refuse("%d coefficients are too few for filters of length %d.", n, F);
  }
  if (!sizes::fits_int(m)) a.refuse("the output length %lld does not fit an int.", m);
  double *out = a.output_vector(1, static_cast<int>(m), column);
  if (mode == PER)
    idwt_neo_per(pa, pd, n, b.low.data(), b.high.data(), F, out, static_cast<int>(m));
  else
    idwt_neo(pa, pd, n, b.low.data(), b.high.data(), F, out, static_cast<int>(m));
  a.check_status();
}

}  // namespace kelda::gateway
