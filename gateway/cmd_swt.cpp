// Stationary transform commands. swt returns, for a signal of n samples and
// N levels, either one (N + 1) x n matrix (rows 1 to N the details D_1 to
// D_N, row N + 1 the approximation A_N) or two N x n matrices (row j: A_j,
// D_j). swt2 returns, for an R x C matrix, one R x C x (3N + 1) array (H_1 ..
// H_N, V_1 .. V_N, D_1 .. D_N, A_N) or four R x C x N arrays A, H, V, D
// (one level: R x C matrices). iswt and iswt2 take those back.
#include <algorithm>

#include "args.hpp"
#include "checks.hpp"
#include "volume.hpp"

namespace kelda::gateway {

namespace {

// The filters of a flow: the wavelet name at `name_pos` (0: none), or the
// pair at `pair_pos` and `pair_pos` + 1.
Bank flow_bank(const Args &a, int name_pos, int pair_pos, bool synthesis) {
  if (name_pos == 0) return given_bank(a, pair_pos);
  const std::string w = a.text(name_pos);
  return synthesis ? synthesis_bank(a, w) : analysis_bank(a, w);
}

const char *text_at(const std::vector<std::string> &s, int pos) {
  return pos < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(pos)].c_str() : "";
}

// Both sizes of an R x C matrix serve N levels.
void require_stationary_2d(const Args &a, int R, int C, int L, int N) {
  require_stationary(a, R, L, N, "the row count");
  require_stationary(a, C, L, N, "the column count");
}

}  // namespace

// swc = swt(x, N, wname | Lo_D, Hi_D); [swa, swd] = swt(x, N, wname | Lo_D, Hi_D)
void cmd_swt(Args &a) {
  a.outputs(2);
  int code = 0, flow = 0;
  swt_form_validate(a.ctx(), &code, &flow, a.in(), a.out());
  a.check(code);
  const auto s = a.texts();
  const bool named = flow == 1 || flow == 3;
  int N = a.integer(2, "the level");
  swt_content_validate(a.ctx(), &code, flow, &N, named ? text_at(s, 3) : "");
  a.check(code);
  const Bank b = flow_bank(a, named ? 3 : 0, 3, false);
  const Vector x = a.vector(1);
  const int L = b.length();
  require_stationary(a, x.n, L, N, "the signal length");
  if (flow <= 2) {
    double *swc = a.output(1, N + 1, x.n);
    swt_out1(x.data, x.n, swc, N + 1, x.n, b.low.data(), b.high.data(), L, N);
  } else {
    double *swa = a.output(1, N, x.n), *swd = a.output(2, N, x.n);
    swt_out2(x.data, x.n, swa, swd, N, x.n, b.low.data(), b.high.data(), L, N);
  }
  a.check_status();
}

// x = iswt(swc, wname | Lo_R, Hi_R); x = iswt(swa, swd, wname | Lo_R, Hi_R)
void cmd_iswt(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  iswt_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  iswt_content_validate(a.ctx(), &code, flow, text_at(s, 2), text_at(s, 3));
  a.check(code);
  const bool single = flow == 1 || flow == 3;
  const Bank b = flow_bank(a, flow == 1 ? 2 : flow == 2 ? 3 : 0, single ? 2 : 3, true);
  const int L = b.length();
  const Matrix m = a.matrix(1);
  if (single) {
    const int N = m.rows - 1;
    if (N < 1) a.refuse("the coefficient matrix has %d row; it needs a detail row and an approximation row.", m.rows);
    require_stationary(a, m.cols, L, N, "the signal length");
    double *x = a.output_vector(1, m.cols, false);
    iswt_input1(m.data, m.rows, m.cols, x, m.cols, b.low.data(), b.high.data(), L);
  } else {
    // Two vectors are one level; two matrices have a level per row.
    const Matrix d = a.matrix(2);
    const bool vectors = m.rows == 1 || m.cols == 1;
    const int N = vectors ? 1 : m.rows, n = vectors ? m.rows * m.cols : m.cols;
    require_stationary(a, n, L, N, "the signal length");
    double *x = a.output_vector(1, n, vectors && m.cols == 1 && n > 1);
    iswt_input2(m.data, d.data, N, n, x, n, b.low.data(), b.high.data(), L);
  }
  a.check_status();
}

// swc = swt2(X, N, wname | Lo_D, Hi_D); [A, H, V, D] = swt2(X, N, wname | Lo_D, Hi_D)
void cmd_swt2(Args &a) {
  a.outputs(4);
  int code = 0, flow = 0;
  swt2_form_validate(a.ctx(), &code, &flow, a.in(), a.out());
  a.check(code);
  const auto s = a.texts();
  const bool named = flow == 1 || flow == 3;
  int N = a.integer(2, "the level");
  swt2_content_validate(a.ctx(), &code, flow, &N, named ? text_at(s, 3) : "");
  a.check(code);
  const Bank b = flow_bank(a, named ? 3 : 0, 3, false);
  const Matrix X = a.matrix(1);
  const int L = b.length(), R = X.rows, C = X.cols;
  require_stationary_2d(a, R, C, L, N);
  if (flow <= 2) {
    const long long d[3] = {R, C, 3LL * N + 1};
    std::vector<double> swc(static_cast<std::size_t>(volume_count(a, d)));
    swt2_output1_step(X.data, R, C, swc.data(), 0, C, b.low.data(), b.high.data(), L, N);
    a.check_status();
    output_volume(a, 1, d, swc);
    return;
  }
  const long long d[3] = {R, C, N};
  const std::size_t count = static_cast<std::size_t>(volume_count(a, d));
  std::vector<double> sub[4];
  for (auto &v : sub) v.resize(count);
  swt2_output4_step(X.data, R, C, sub[0].data(), sub[1].data(), sub[2].data(), sub[3].data(), 0, C, b.low.data(),
                    b.high.data(), L, N);
  a.check_status();
  for (int k = 0; k < 4; ++k) {
    if (N > 1)
      output_volume(a, k + 1, d, sub[k]);
    else
      std::copy(sub[k].begin(), sub[k].end(), a.output(k + 1, R, C));
  }
}

// X = iswt2(swc, wname | Lo_R, Hi_R); X = iswt2(A, H, V, D, wname | Lo_R, Hi_R)
void cmd_iswt2(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  iswt2_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  iswt2_content_validate(a.ctx(), &code, flow, text_at(s, 2), text_at(s, 5));
  a.check(code);
  const bool single = flow == 1 || flow == 2;
  const Bank b = flow_bank(a, flow == 1 ? 2 : flow == 3 ? 5 : 0, single ? 2 : 5, true);
  const int L = b.length();
  if (single) {
    const Volume v = volume_at(a, 1);
    const int K = v.d[2], N = (K - 1) / 3;
    if (K < 4 || (K - 1) % 3 != 0)
      a.refuse("the coefficient array holds %d matrices; N levels make 3N + 1.", K);
    require_stationary_2d(a, v.d[0], v.d[1], L, N);
    double *X = a.output(1, v.d[0], v.d[1]);
    iswt2_input1_step(v.data, v.d[0], v.d[1], X, 0, 0, b.low.data(), b.high.data(), L, N);
  } else {
    Volume sub[4];
    for (int k = 0; k < 4; ++k) {
      sub[k] = volume_at(a, k + 1, true);
      for (int i = 0; i < 3; ++i)
        if (sub[k].d[i] != sub[0].d[i]) a.refuse("the four arrays A, H, V, D must have one size.");
    }
    const int R = sub[0].d[0], C = sub[0].d[1], N = sub[0].d[2];
    require_stationary_2d(a, R, C, L, N);
    double *X = a.output(1, R, C);
    iswt2_input4_step(sub[0].data, sub[1].data, sub[2].data, sub[3].data, R, C, X, 0, 0, b.low.data(), b.high.data(),
                      L, N);
  }
  a.check_status();
}

}  // namespace kelda::gateway
