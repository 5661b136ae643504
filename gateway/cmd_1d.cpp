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

// The mode a reconstruction function is passed: only PER or not matters.
int reconstruction_mode(bool periodic) { return periodic ? PER : SYMH; }

// The kind of coefficients a call names: only the first letter counts.
const char *kind_of(const std::string &kind) { return !kind.empty() && kind[0] == 'd' ? "d" : "a"; }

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

// [C, L] = wavedec(x, N, wname | Lo_D, Hi_D)
void cmd_wavedec(Args &a) {
  a.outputs(2);
  int code = 0, flow = 0;
  wavedec_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  int N = a.integer(2, "the level");
  const auto s = a.texts();
  wavedec_content_validate(a.ctx(), &code, flow, &N, flow == 1 ? s[3].c_str() : "");
  a.check(code);

  const Vector x = a.vector(1);
  const Bank b = flow == 1 ? analysis_bank(a, s[3]) : given_bank(a, 3);
  const int F = b.length(), mode = getdwtMode();
  require_level(a, N, x.n, F);
  int total = 0;
  const std::vector<int> lengths = decomposition_lengths(a, x.n, N, F, mode, total);
  double *C = a.output_vector(1, total, x.column);
  wavedec(x.data, x.n, C, total, b.low.data(), b.high.data(), F, lengths.data(), N + 2, N, mode);
  a.check_status();
  a.output_vector(2, lengths, x.column);
}

// x = waverec(C, L, wname | Lo_R, Hi_R)
void cmd_waverec(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  waverec_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  waverec_content_validate(a.ctx(), &code, flow, flow == 1 ? s[3].c_str() : "");
  a.check(code);
  const Bank b = flow == 1 ? synthesis_bank(a, s[3]) : given_bank(a, 3);
  const Decomposition d = read_decomposition(a, 1, b.length());
  const int L = d.lengths.back();
  double *out = a.output_vector(1, L, d.c.column);
  waverec(d.c.data, d.c.n, out, L, b.low.data(), b.high.data(), b.length(), d.lengths.data(),
          static_cast<int>(d.lengths.size()), d.N, reconstruction_mode(d.periodic));
  a.check_status();
}

// A = appcoef(C, L, wname | Lo_R, Hi_R [, N]): the approximation at level N
// (default: the deepest; 0 gives the signal back).
void cmd_appcoef(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  appcoef_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  const bool named = flow == 1 || flow == 2;
  appcoef_content_validate(a.ctx(), &code, flow, named ? s[3].c_str() : "");
  a.check(code);
  const Bank b = named ? synthesis_bank(a, s[3]) : given_bank(a, 3);
  const Decomposition d = read_decomposition(a, 1, b.length());
  int k = d.N;
  if (flow == 2) k = a.integer(4, "the level");
  if (flow == 4) k = a.integer(5, "the level");
  require_level_in(a, k, 0, d.N);
  use_reading_mode(a, d.periodic);
  const int n = d.lengths[static_cast<std::size_t>(d.N - k + 1)];
  double *out = a.output_vector(1, n, d.c.column);
  appcoef(d.c.data, d.c.n, out, n, b.low.data(), b.high.data(), b.length(), d.lengths.data(),
          static_cast<int>(d.lengths.size()), d.N, k);
  a.check_status();
}

// D = detcoef(C, L [, N]): the detail of level N (default: the deepest, as
// appcoef).
void cmd_detcoef(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  detcoef_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const Decomposition d = read_decomposition(a, 1, 0);
  const int k = flow == 2 ? a.integer(3, "the level") : d.N;
  require_level_in(a, k, 1, d.N);
  const int n = d.lengths[static_cast<std::size_t>(d.N - k + 1)];
  double *out = a.output_vector(1, n, d.c.column);
  detcoef(d.c.data, d.c.n, d.lengths.data(), static_cast<int>(d.lengths.size()), out, n, d.N, k);
  a.check_status();
}

// [Ea, Ed] = wenergy(C, L): the percentage of the energy in the
// approximation and in the detail of each level, Ed(k) for level k.
void cmd_wenergy(Args &a) {
  a.outputs(2);
  int code = 0;
  wenergy_form_validate(a.ctx(), &code, a.in());
  a.check(code);
  const Decomposition d = read_decomposition(a, 1, 0);
  std::vector<double> ed(static_cast<std::size_t>(d.N));
  double ea = 0.0;
  wenergy(d.c.data, d.c.n, d.lengths.data(), static_cast<int>(d.lengths.size()), &ea, 1, ed.data(), d.N);
  a.check_status();
  std::reverse(ed.begin(), ed.end());  // the library gives level N first
  a.output(1, 1, 1)[0] = ea;
  a.output_vector(2, ed, false);
}

// X = wrcoef(kind, C, L, wname | Lo_R, Hi_R [, N]): the signal rebuilt from
// the approximation ("a") or the detail ("d") of level N alone (default:
// the deepest level).
void cmd_wrcoef(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  wrcoef_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  const bool named = flow == 1 || flow == 2;
  int num5 = 0, num6 = 0;
  if (flow == 2) num5 = a.integer(5, "the level");
  if (flow == 4) num6 = a.integer(6, "the level");
  wrcoef_content_validate(a.ctx(), &code, flow, s[1].c_str(), named ? s[4].c_str() : "", &num5, &num6);
  a.check(code);
  const Bank b = named ? synthesis_bank(a, s[4]) : given_bank(a, 4);
  const Decomposition d = read_decomposition(a, 2, b.length());
  const char *kind = kind_of(s[1]);
  const int k = flow == 2 ? num5 : flow == 4 ? num6 : d.N;
  require_level_in(a, k, kind[0] == 'd' ? 1 : 0, d.N);
  const int L = d.lengths.back();
  double *out = a.output_vector(1, L, d.c.column);
  wrcoef(d.c.data, d.c.n, b.low.data(), b.high.data(), b.length(), d.lengths.data(),
         static_cast<int>(d.lengths.size()), out, L, kind, d.N, k, reconstruction_mode(d.periodic));
  a.check_status();
}

// Y = upcoef(kind, x, wname | Lo_R, Hi_R [, N [, L]]): N levels (default 1)
// of reconstruction from the coefficients x alone, taken as approximation
// ("a") or detail ("d"); all samples, or the central L.
void cmd_upcoef(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  upcoef_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  // Per flow: position of the name (0: a filter pair at 3, 4), of N and of L.
  struct Layout {
    int name, level, length;
  };
  static constexpr Layout layouts[7] = {{0, 0, 0}, {3, 4, 0}, {3, 4, 5}, {0, 5, 0},
                                        {0, 5, 6}, {3, 0, 0}, {0, 0, 0}};
  const Layout &l = layouts[flow];
  const auto s = a.texts();
  int num[7] = {};
  for (int pos : {l.level, l.length})
    if (pos) num[pos] = a.integer(pos, pos == l.level ? "the level" : "the length");
  upcoef_content_validate(a.ctx(), &code, flow, s[1].c_str(), l.name ? s[3].c_str() : "", &num[4], &num[5],
                          &num[6]);
  a.check(code);
  const Bank b = l.name ? synthesis_bank(a, s[3]) : given_bank(a, 3);
  const Vector x = a.vector(2);
  const int F = b.length(), N = l.level ? num[l.level] : 1;
  long long work = 0, full = 0;
  if (!sizes::upcoef_lens(x.n, F, N, work, full))
    a.refuse("%d levels from %d coefficients would give more samples than an int can count.", N, x.n);
  long long n = work;
  if (l.length) {
    n = num[l.length];
    if (n > work) a.refuse("%d levels from %d coefficients give %lld samples, not %lld.", N, x.n, work, n);
  }
  double *out = a.output_vector(1, static_cast<int>(n), x.column);
  upcoef(x.data, x.n, b.low.data(), b.high.data(), F, out, static_cast<int>(n), static_cast<int>(work),
         kind_of(s[1]), N);
  a.check_status();
}

// [NC, NL, cA] = upwlev(C, L, wname | Lo_R, Hi_R): the decomposition one
// level shallower (level N - 1) and the level-N approximation it absorbed.
void cmd_upwlev(Args &a) {
  a.outputs(3);
  int code = 0, flow = 0;
  upwlev_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  upwlev_content_validate(a.ctx(), &code, flow, flow == 1 ? s[3].c_str() : "");
  a.check(code);
  const Bank b = flow == 1 ? synthesis_bank(a, s[3]) : given_bank(a, 3);
  const Decomposition d = read_decomposition(a, 1, b.length());
  use_reading_mode(a, d.periodic);
  const std::vector<int> &lv = d.lengths;
  const long long newLen = static_cast<long long>(d.c.n) - lv[0] - lv[1] + lv[2];
  std::vector<int> NL(lv.size() - 1);
  double *NC = a.output_vector(1, static_cast<int>(newLen), d.c.column);
  double *NLout = a.output_vector(2, static_cast<int>(NL.size()), d.c.column);
  double *cA = a.output_vector(3, lv[0], d.c.column);
  upwlev(d.c.data, d.c.n, lv.data(), static_cast<int>(lv.size()), b.low.data(), b.high.data(), b.length(), NC,
         static_cast<int>(newLen), NL.data(), static_cast<int>(NL.size()), cA, lv[0]);
  a.check_status();
  std::copy(NL.begin(), NL.end(), NLout);
}

}  // namespace kelda::gateway
