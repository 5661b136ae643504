// Two-dimensional discrete transform commands: one level (dwt2, idwt2), N
// levels (wavedec2, waverec2) and the operations on a decomposition [C, S]
// (wenergy2, detcoef2, appcoef2, wrcoef2, upwlev2), and upcoef2. C comes out
// as a row vector and is accepted as a row or a column.
#include <algorithm>
#include <cstring>

#include "args.hpp"
#include "checks.hpp"
#include "table2d.hpp"

namespace kelda::gateway {

namespace {

// The filters at `pos`: the wavelet named there, or the pair at pos, pos + 1.
Bank bank_at(const Args &a, int pos, bool synthesis) {
  if (!a.is_string(pos)) return given_bank(a, pos);
  const std::string w = a.text(pos);
  return synthesis ? synthesis_bank(a, w) : analysis_bank(a, w);
}

// The string at `pos`, or "" when the call has none there (for validators).
const char *text_or_empty(const std::vector<std::string> &s, int pos) {
  return pos >= 1 && pos < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(pos)].c_str() : "";
}

// A size given as [rows, cols] at `pos` (the content validator has checked
// two positive entries).
std::vector<int> size_at(const Args &a, int pos) { return a.integers(pos, "the size"); }

// Output `slot` as an r x c matrix, refused when it would hold more values
// than an int counts.
double *matrix_out(const Args &a, int slot, long long r, long long c) {
  int count = 0;
  if (!sizes::mul(r, c, count)) a.refuse("a %lld-by-%lld result would hold more than %d values.", r, c, INT_MAX);
  return a.output(slot, static_cast<int>(r), static_cast<int>(c));
}

// A forward level of an m x n matrix with filters of length F in `mode`.
void require_forward_2d(const Args &a, const Matrix &x, int F, int mode) {
  require_forward(a, x.rows, F, mode, "each column of the matrix");
  require_forward(a, x.cols, F, mode, "each row of the matrix");
}

// An inverse level from `in` coefficients to `out` samples in one direction:
// 2 in - 1 or 2 in periodically, at most 2 in + F - 2 otherwise.
void require_inverse(const Args &a, long long in, long long out, int F, bool periodic, const char *what) {
  if (periodic && out != 2 * in && out != 2 * in - 1)
    a.refuse("in mode per, %lld %s of coefficients give %lld or %lld, not %lld.", in, what, 2 * in - 1, 2 * in, out);
  if (!periodic && (out < 1 || out > 2 * in + F - 2))
    a.refuse("%lld %s of coefficients with filters of length %d give 1 to %lld, not %lld.", in, what, F,
             2 * in + F - 2, out);
}

// The level at `pos` (a real scalar), in least .. N.
int level_at(const Args &a, int pos, int least, int N) {
  const int k = a.integer(pos, "the level");
  require_level_in(a, k, least, N);
  return k;
}

// A decomposition [C, S] at positions 1 and 2, or 2 and 3.
struct Decomposition2 {
  Vector C;
  SizeTable S;
  int spos = 0;
};
Decomposition2 decomposition_at(const Args &a, int cpos) {
  Decomposition2 d;
  d.C = a.vector(cpos);
  d.S = read_table(a, cpos + 1);
  d.spos = cpos + 1;
  return d;
}

}  // namespace

// [cA, cH, cV, cD] = dwt2(X, wname | Lo_D, Hi_D [, "mode", ext])
void cmd_dwt2(Args &a) {
  a.outputs(4);
  int code = 0, flow = 0;
  dwt2_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  dwt2_content_validate(a.ctx(), &code, flow, text_or_empty(s, 2), text_or_empty(s, 3), text_or_empty(s, 4),
                        text_or_empty(s, 5));
  a.check(code);
  if (flow == 3) use_mode(a, s[4]);
  if (flow == 4) use_mode(a, s[5]);

  const Matrix x = a.matrix(1);
  const Bank b = bank_at(a, 2, false);
  const int F = b.length(), mode = getdwtMode();
  require_forward_2d(a, x, F, mode);
  const long long r = sizes::dwt_len(x.rows, F, mode), c = sizes::dwt_len(x.cols, F, mode);
  double *out[4];
  for (int k = 0; k < 4; ++k) out[k] = matrix_out(a, k + 1, r, c);
  dwt2D_neo(x.data, x.rows, x.cols, out[0], out[1], out[2], out[3], static_cast<int>(r), static_cast<int>(c),
            b.low.data(), b.high.data(), F, mode);
  a.check_status();
}

// X = idwt2(cA, cH, cV, cD, wname | Lo_R, Hi_R [, S] [, "mode", ext]); any
// three of the subbands may be [].
void cmd_idwt2(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  idwt2_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  // Per flow: position of the size and of the "mode" literal (0: absent);
  // the filters (a name or a pair) are at position 5.
  struct Layout {
    int size, mode;
  };
  static constexpr Layout layouts[9] = {{0, 0}, {0, 0}, {0, 0}, {6, 0}, {7, 0}, {0, 6}, {0, 7}, {6, 7}, {7, 8}};
  const Layout &l = layouts[flow];
  const auto s = a.texts();
  std::vector<int> z6{1, 1}, z7{1, 1};
  if (l.size == 6) z6 = size_at(a, 6);
  if (l.size == 7) z7 = size_at(a, 7);
  idwt2_content_validate(a.ctx(), &code, flow, text_or_empty(s, 5), z6.data(), text_or_empty(s, 6), z7.data(),
                         text_or_empty(s, 7), text_or_empty(s, 8), text_or_empty(s, 9));
  a.check(code);
  if (l.mode) use_mode(a, s[static_cast<std::size_t>(l.mode + 1)]);

  Matrix band[4];
  int r = 0, c = 0;
  for (int k = 0; k < 4; ++k) {
    band[k] = a.matrix(k + 1);
    if (band[k].rows * static_cast<long long>(band[k].cols) > 0 && r == 0) r = band[k].rows, c = band[k].cols;
  }
  const Bank b = bank_at(a, 5, true);
  const int F = b.length();
  const bool periodic = getdwtMode() == PER;
  long long m = periodic ? 2LL * r : 2LL * r - F + 2, n = periodic ? 2LL * c : 2LL * c - F + 2;
  if (l.size) {
    const std::vector<int> &z = l.size == 6 ? z6 : z7;
    m = z[0];
    n = z[1];
  }
  require_inverse(a, r, m, F, periodic, "rows");
  require_inverse(a, c, n, F, periodic, "columns");
  // An empty subband stands for zeros.
  bool some_empty = false;
  for (const Matrix &m : band) some_empty = some_empty || m.rows == 0;
  const std::vector<double> zeros(some_empty ? static_cast<std::size_t>(r) * static_cast<std::size_t>(c) : 0, 0.0);
  const double *in[4];
  for (int k = 0; k < 4; ++k) in[k] = band[k].rows ? band[k].data : zeros.data();
  double *out = matrix_out(a, 1, m, n);
  (periodic ? idwt2D_neo_per : idwt2D_neo)(in[0], in[1], in[2], in[3], r, c, b.low.data(), b.high.data(), F, out,
                                           static_cast<int>(m), static_cast<int>(n));
  a.check_status();
}

// [C, S] = wavedec2(X, N, wname | Lo_D, Hi_D)
void cmd_wavedec2(Args &a) {
  a.outputs(2);
  int code = 0, flow = 0;
  wavedec2_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  int N = a.integer(2, "the level");
  const auto s = a.texts();
  wavedec2_content_validate(a.ctx(), &code, flow, &N, text_or_empty(s, 3));
  a.check(code);

  const Matrix x = a.matrix(1);
  const Bank b = bank_at(a, 3, false);
  const int F = b.length(), mode = getdwtMode();
  require_level(a, N, std::min(x.rows, x.cols), F);
  const SizeTable t = size_table(x.rows, x.cols, N, F, mode);
  const long long T = table_total(t, INT_MAX);
  if (T < 0) a.refuse("the decomposition would hold more than %d coefficients.", INT_MAX);
  double *C = a.output(1, 1, static_cast<int>(T));
  output_table(a, 2, t);
  const std::vector<int> S = t.pairs();
  wavedec2(x.data, x.rows, x.cols, b.low.data(), b.high.data(), F, S.data(), C, static_cast<int>(T), N, mode);
  a.check_status();
}

// X = waverec2(C, S, wname | Lo_R, Hi_R)
void cmd_waverec2(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  waverec2_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  waverec2_content_validate(a.ctx(), &code, flow, text_or_empty(s, 3));
  a.check(code);

  const Decomposition2 d = decomposition_at(a, 1);
  const Bank b = bank_at(a, 3, true);
  const int F = b.length();
  use_reading_mode(a, require_table(a, d.S, d.spos, d.C.n, F));
  const int mode = getdwtMode();
  const int N = d.S.N, m = d.S.rows[static_cast<std::size_t>(N) + 1], n = d.S.cols[static_cast<std::size_t>(N) + 1];
  double *out = matrix_out(a, 1, m, n);
  const std::vector<int> S = d.S.pairs();
  waverec2(d.C.data, d.C.n, b.low.data(), b.high.data(), F, out, m, n, S.data(), N, mode);
  a.check_status();
}

// [Ea, Eh, Ev, Ed] = wenergy2(C, S), or [Ea, Ed] = wenergy2(C, S) with the
// three details of a level together; entry k of a detail vector is level k.
void cmd_wenergy2(Args &a) {
  int code = 0, flow = 0;
  wenergy2_form_validate(a.ctx(), &code, &flow, a.in(), a.out());
  a.check(code);
  const Decomposition2 d = decomposition_at(a, 1);
  require_packing(a, d.S, d.spos, d.C.n);
  const int N = d.S.N;
  const std::vector<int> S = d.S.pairs();
  double Ea = 0;
  std::vector<double> E[3];
  for (auto &e : E) e.assign(static_cast<std::size_t>(N), 0.0);
  if (flow == 1)
    wenergy_4output(d.C.data, d.C.n, S.data(), &Ea, E[0].data(), E[1].data(), E[2].data(), N, N);
  else
    wenergy_2output(d.C.data, d.C.n, S.data(), &Ea, E[0].data(), N, N);
  a.check_status();
  a.output(1, 1, 1)[0] = Ea;
  // The library lists level N first.
  const int details = flow == 1 ? 3 : 1;
  for (int k = 0; k < details; ++k) {
    std::reverse(E[k].begin(), E[k].end());
    a.output_vector(k + 2, E[k], false);
  }
}

// D = detcoef2("h" | "v" | "d", C, S, k); [H, V, D] = detcoef2("all", C, S, k);
// HVD = detcoef2("compact" | "c", C, S, k); A = detcoef2("a", C, S, N).
void cmd_detcoef2(Args &a) {
  int code = 0, flow = 0;
  detcoef2_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const std::string option = a.text(1);
  detcoef2_content_validate(a.ctx(), &code, flow, option.c_str());
  a.check(code);
  const bool all = option == "all", compact = option == "c" || option == "compact", approx = option == "a";
  a.outputs(all ? 3 : 1);

  const Decomposition2 d = decomposition_at(a, 2);
  require_packing(a, d.S, d.spos, d.C.n);
  const int N = d.S.N;
  const int level = level_at(a, 4, 1, N);
  if (approx && level != N)
    a.refuse("C holds the approximation of level %d only; appcoef2 gives those of other levels.", N);
  const std::vector<int> S = d.S.pairs();
  const int k = N - level + 1;  // the table row of the level's blocks
  const int r = d.S.rows[static_cast<std::size_t>(k)], c = d.S.cols[static_cast<std::size_t>(k)];
  const int block = r * c;  // a block of C: fits an int
  static const char *const details[3] = {"h", "v", "d"};
  if (all) {
    for (int j = 0; j < 3; ++j)
      detcoef2(d.C.data, d.C.n, a.output(j + 1, r, c), block, S.data(), N, level, details[j]);
  } else if (compact) {
    double *out = a.output(1, 1, 3 * block);
    for (int j = 0; j < 3; ++j)
      detcoef2(d.C.data, d.C.n, out + static_cast<long long>(j) * block, block, S.data(), N, level, details[j]);
  } else {
    // "h", "v", "d" name their block; "a" gives the approximation, the block before them at level N.
    detcoef2(d.C.data, d.C.n, a.output(1, r, c), block, S.data(), N, level, option.c_str());
  }
  a.check_status();
}

// A = appcoef2(C, S, wname | Lo_R, Hi_R [, k]); k from 0 to N, default N.
void cmd_appcoef2(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  appcoef2_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  const int level_pos = flow == 1 ? 4 : flow == 4 ? 5 : 0;
  int num4 = 0, num5 = 0;
  if (level_pos == 4) num4 = a.integer(4, "the level");
  if (level_pos == 5) num5 = a.integer(5, "the level");
  appcoef2_content_validate(a.ctx(), &code, flow, text_or_empty(s, 3), &num4, &num5);
  a.check(code);

  const Decomposition2 d = decomposition_at(a, 1);
  const Bank b = bank_at(a, 3, true);
  const int F = b.length();
  use_reading_mode(a, require_table(a, d.S, d.spos, d.C.n, F));
  const int mode = getdwtMode();
  const int N = d.S.N;
  const int level = level_pos ? level_at(a, level_pos, 0, N) : N;
  const int k = N - level + 1;
  const int r = d.S.rows[static_cast<std::size_t>(k)], c = d.S.cols[static_cast<std::size_t>(k)];
  const std::vector<int> S = d.S.pairs();
  appcoef2(d.C.data, d.C.n, b.low.data(), b.high.data(), F, matrix_out(a, 1, r, c), r, c, S.data(), N, level, mode);
  a.check_status();
}

// X = wrcoef2(type, C, S, wname | Lo_R, Hi_R [, k]); type by its first
// letter: a (k from 1 to N), h, v, d (k from 1 to N); k defaults to N.
void cmd_wrcoef2(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  wrcoef2_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  const int level_pos = flow == 1 ? 5 : flow == 2 ? 6 : 0;
  int num5 = 0, num6 = 0;
  if (level_pos == 5) num5 = a.integer(5, "the level");
  if (level_pos == 6) num6 = a.integer(6, "the level");
  wrcoef2_content_validate(a.ctx(), &code, flow, text_or_empty(s, 1), text_or_empty(s, 4), &num5, &num6);
  a.check(code);

  const char type[2] = {s[1][0], '\0'};
  const Decomposition2 d = decomposition_at(a, 2);
  const Bank b = bank_at(a, 4, true);
  const int F = b.length();
  use_reading_mode(a, require_table(a, d.S, d.spos, d.C.n, F));
  const int mode = getdwtMode();
  const int N = d.S.N;
  const int level = level_pos ? level_at(a, level_pos, 1, N) : N;
  const int m = d.S.rows[static_cast<std::size_t>(N) + 1], n = d.S.cols[static_cast<std::size_t>(N) + 1];
  const std::vector<int> S = d.S.pairs();
  wrcoef2(d.C.data, d.C.n, b.low.data(), b.high.data(), F, matrix_out(a, 1, m, n), m, n, S.data(), N, level, type,
          mode);
  a.check_status();
}

// [NC, NS, cA] = upwlev2(C, S, wname | Lo_R, Hi_R)
void cmd_upwlev2(Args &a) {
  a.outputs(3);
  int code = 0, flow = 0;
  upwlev2_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const auto s = a.texts();
  upwlev2_content_validate(a.ctx(), &code, flow, text_or_empty(s, 3));
  a.check(code);

  const Decomposition2 d = decomposition_at(a, 1);
  const Bank b = bank_at(a, 3, true);
  const int F = b.length();
  use_reading_mode(a, require_table(a, d.S, d.spos, d.C.n, F));  // upwlev2 reads the current mode
  const int N = d.S.N;
  const long long NCLen = d.S.area(2) + d.C.n - 4 * d.S.area(1);  // |row 2| <= 4 |row 1|: at most T
  std::vector<int> NS(2 * static_cast<std::size_t>(N + 1));
  double *NC = a.output(1, 1, static_cast<int>(NCLen));
  double *NSout = a.output(2, N + 1, 2);
  double *cA = a.output(3, d.S.rows[0], d.S.cols[0]);
  const std::vector<int> S = d.S.pairs();
  upwlev2(d.C.data, d.C.n, b.low.data(), b.high.data(), F, S.data(), N + 2, 2, cA, static_cast<int>(d.S.area(0)),
          NC, static_cast<int>(NCLen), NS.data(), N + 1, 2, N);
  a.check_status();
  std::copy(NS.begin(), NS.end(), NSout);  // column-major already
}

// Y = upcoef2(type, X, wname | Lo_R, Hi_R [, N [, S]]); type "a", "h", "v"
// or "d"; N levels (default 1); S = [rows, cols] keeps the centre block.
void cmd_upcoef2(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  upcoef2_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  // Per flow: position of the level and of the size (0: absent).
  struct Layout {
    int level, size;
  };
  static constexpr Layout layouts[7] = {{0, 0}, {4, 5}, {5, 6}, {4, 0}, {5, 0}, {0, 0}, {0, 0}};
  const Layout &l = layouts[flow];
  const auto s = a.texts();
  int num4 = 1, level = 1;
  std::vector<int> pair5{1, 1}, pair6{1, 1}, size;
  if (l.level) level = a.integer(l.level, "the level");
  if (l.level == 4) num4 = level;
  if (l.level == 5) pair5 = {level, 1};
  if (l.size) size = size_at(a, l.size);
  if (l.size == 5) pair5 = size;
  if (l.size == 6) pair6 = size;
  upcoef2_content_validate(a.ctx(), &code, flow, text_or_empty(s, 1), text_or_empty(s, 3), &num4, pair5.data(),
                           pair6.data());
  a.check(code);

  const Matrix x = a.matrix(2);
  const Bank b = bank_at(a, 3, true);
  const int F = b.length();
  // Each level turns r rows into 2r + F - 2 (likewise the columns).
  long long R = x.rows, Cc = x.cols;
  for (int k = 0; k < level; ++k) {
    R = 2 * R + F - 2;
    Cc = 2 * Cc + F - 2;
    int area = 0;
    if (!sizes::fits_int(R) || !sizes::fits_int(Cc) || !sizes::mul(R, Cc, area))
      a.refuse("%d levels up from %d-by-%d coefficients would make more than %d values.", level, x.rows, x.cols,
               INT_MAX);
  }
  long long m = R, n = Cc;
  if (l.size) {
    m = size[0];
    n = size[1];
    if (m > R || n > Cc)
      a.refuse("the size %lld-by-%lld is larger than the %lld-by-%lld that %d levels make.", m, n, R, Cc, level);
  }
  double *out = a.output(1, static_cast<int>(m), static_cast<int>(n));
  upcoef2(x.data, x.rows, x.cols, b.low.data(), b.high.data(), F, out, static_cast<int>(m), static_cast<int>(n),
          static_cast<int>(R), static_cast<int>(Cc), level, s[1].c_str());
  a.check_status();
}

}  // namespace kelda::gateway
