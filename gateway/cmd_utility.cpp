// Signal utilities: convolution, reversal, quadrature mirrors, dyadic down-
// and upsampling, cropping, extension and coding of values into a range.
// Vector results keep the orientation of the vector given.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "args.hpp"
#include "checks.hpp"

namespace kelda::gateway {

namespace {

bool even(long long p) { return p % 2 == 0; }

// The first letter of an option, or 0 for "".
char letter(const std::string &s) { return s.empty() ? '\0' : s[0]; }

// Extension of L samples by `by` (at one end or both) in `mode`.
void require_extension(const Args &a, long long L, long long by, int mode, const char *what) {
  if (!sizes::extension_fits(L, by, mode))
    a.refuse("%s has %lld samples; mode %s extends by %lld only from at least %lld.", what, L, mode_name(mode), by,
             least_extendable(by, mode));
}

// Samples after extending L by `by` the given way: at both ends ('b', plus
// the repeated last sample in PER with odd L) or at one end ('l', 'r').
long long extended(const Args &a, long long L, long long by, int mode, char way, const char *what) {
  if (way != 'b' && way != 'l' && way != 'r') a.refuse("the location must begin with b, l or r, not \"%c\".", way);
  require_extension(a, L, by, mode, what);
  const long long n = way == 'b' ? sizes::extended_len(L, by, mode) : L + by;
  if (!sizes::fits_int(n)) a.refuse("the extended length %lld does not fit an int.", n);
  return n;
}

}  // namespace

// y = wconv(x, f): the full convolution of two vectors (length(x) +
// length(f) - 1 values). Scilab's own conv stays in place.
void cmd_wconv(Args &a) {
  a.outputs(1);
  int code = 0;
  conv_validate(a.ctx(), &code);
  a.check(code, 2);
  const Vector x = a.vector(1), f = a.vector(2);
  const long long n = static_cast<long long>(x.n) + f.n - 1;
  if (!sizes::fits_int(n)) a.refuse("the result would have %lld values, too many.", n);
  double *y = a.output_vector(1, static_cast<int>(n), x.column);
  conv(x.data, x.n, y, static_cast<int>(n), f.data, f.n);
  a.check_status();
}

// y = wrev(x): x reversed.
void cmd_wrev(Args &a) {
  a.outputs(1);
  int code = 0;
  wrev_validate(a.ctx(), &code);
  a.check(code, 1);
  const Vector x = a.vector(1);
  wrev(x.data, x.n, a.output_vector(1, x.n, x.column), x.n);
  a.check_status();
}

// Y = wrev2(M, dim): M with the order of its rows (dim 1), of its columns
// (dim 2) or of both (dim 3) reversed.
void cmd_wrev2(Args &a) {
  a.outputs(1);
  int code = 0;
  wrev2_form_validate(a.ctx(), &code, a.in());
  a.check(code);
  const Matrix m = a.matrix(1);
  const int dim = a.integer(2, "the dimension");
  if (dim < 1 || dim > 3) a.refuse("the dimension must be 1 (rows), 2 (columns) or 3 (both), not %d.", dim);
  double *y = a.output(1, m.rows, m.cols);
  const long long R = m.rows;
  for (long long j = 0; j < m.cols; ++j) {
    const long long from = dim == 1 ? j : m.cols - 1 - j;  // the column that lands at j
    const double *src = m.data + from * R;
    if (dim == 2)
      std::copy_n(src, R, y + j * R);
    else
      wrev(src, m.rows, y + j * R, m.rows);
  }
}

// y = qmf(x) or qmf(x, p): x reversed, then every second value negated:
// those at even positions counted from 1 when p is even (the default 0),
// those at odd positions when p is odd.
void cmd_qmf(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  qmf_validate(a.ctx(), &flow, &code, a.in());
  a.check(code);
  const Vector x = a.vector(1);
  const int p = flow == 2 ? a.integer(2, "the parity") : 0;
  double *y = a.output_vector(1, x.n, x.column);
  (even(p) ? qmf_even : qmf_odd)(x.data, x.n, y, x.n);
  a.check_status();
}

namespace {

// The parity and option of dyaddown and dyadup by flow: 1 (v), 2 (v, p),
// 3 (M), 4 (M, o), 5 (M, p), 6 (M, p, o), 7 (M, o, p); the option's first
// letter, 'c' (columns) by default.
struct Dyadic {
  bool matrix = false;
  long long p = 0;
  char way = 'c';
};

Dyadic dyadic_call(Args &a, void (*form)(void *, int *, int *, int),
                   void (*content)(void *, const char *, int *), long long default_p) {
  a.outputs(1);
  int code = 0, flow = 0;
  form(a.ctx(), &flow, &code, a.in());
  a.check(code);
  Dyadic d;
  d.matrix = flow >= 3;
  d.p = default_p;
  const int p_pos = flow == 2 || flow == 5 || flow == 6 ? 2 : flow == 7 ? 3 : 0;
  const int o_pos = flow == 4 || flow == 7 ? 2 : flow == 6 ? 3 : 0;
  if (p_pos) d.p = a.integer(p_pos, "the parity");
  if (o_pos) {
    const std::string o = a.text(o_pos);
    content(a.ctx(), o.c_str(), &code);
    a.check(code);
    d.way = letter(o);
  }
  return d;
}

}  // namespace

// y = dyaddown(x [, p]); Y = dyaddown(M [, p] [, o]) with o "c" (columns,
// the default), "r" (rows) or "m" (both): keeps the values at even
// positions counted from 1 when p is even (the default 0), at odd positions
// when p is odd.
void cmd_dyaddown(Args &a) {
  const Dyadic d = dyadic_call(a, dyaddown_form_validate, dyaddown_content_validate, 0);
  const bool keep_even = even(d.p);
  auto half = [&](int n) { return keep_even ? n / 2 : (n + 1) / 2; };
  if (!d.matrix) {
    const Vector x = a.vector(1);
    const int n = half(x.n);
    (keep_even ? dyaddown_1D_keep_even : dyaddown_1D_keep_odd)(x.data, x.n, a.output_vector(1, n, x.column), n);
    return;
  }
  const Matrix m = a.matrix(1);
  const int R = d.way == 'c' ? m.rows : half(m.rows), C = d.way == 'r' ? m.cols : half(m.cols);
  double *y = a.output(1, R, C);
  if (R == 0 || C == 0) return;
  if (d.way == 'r')
    (keep_even ? dyaddown_2D_keep_even_row : dyaddown_2D_keep_odd_row)(m.data, m.rows, m.cols, y, R, C);
  else if (d.way == 'c')
    (keep_even ? dyaddown_2D_keep_even_col : dyaddown_2D_keep_odd_col)(m.data, m.rows, m.cols, y, R, C);
  else
    (keep_even ? dyaddown_2D_keep_even : dyaddown_2D_keep_odd)(m.data, m.rows, m.cols, y, R, C);
  a.check_status();
}

// y = dyadup(x [, p]); Y = dyadup(M [, p] [, o]): zeros inserted between
// the values, and at both ends when p is odd (the default 1: 2n + 1 values),
// at neither when p is even (2n - 1 values); o as for dyaddown.
void cmd_dyadup(Args &a) {
  const Dyadic d = dyadic_call(a, dyadup_form_validate, dyadup_content_validate, 1);
  const bool ends = !even(d.p);
  auto twice = [&](long long n) {
    const long long r = ends ? 2 * n + 1 : 2 * n - 1;
    if (!sizes::fits_int(r)) a.refuse("the result would have %lld values along a side, too many.", r);
    return static_cast<int>(r);
  };
  if (!d.matrix) {
    const Vector x = a.vector(1);
    const int n = twice(x.n);
    (ends ? dyadup_1D_feed_even : dyadup_1D_feed_odd)(x.data, x.n, a.output_vector(1, n, x.column), n);
    return;
  }
  const Matrix m = a.matrix(1);
  const int R = d.way == 'c' ? m.rows : twice(m.rows), C = d.way == 'r' ? m.cols : twice(m.cols);
  if (!sizes::fits_int(static_cast<long long>(R) * C)) a.refuse("the result would be too large.");
  double *y = a.output(1, R, C);
  if (d.way == 'r')
    (ends ? dyadup_2D_feed_even_row : dyadup_2D_feed_odd_row)(m.data, m.rows, m.cols, y, R, C);
  else if (d.way == 'c')
    (ends ? dyadup_2D_feed_even_col : dyadup_2D_feed_odd_col)(m.data, m.rows, m.cols, y, R, C);
  else
    (ends ? dyadup_2D_feed_even : dyadup_2D_feed_odd)(m.data, m.rows, m.cols, y, R, C);
  a.check_status();
}

// y = wkeep(x, n [, side | first]); Y = wkeep(M, [r c] [, [fr fc]]): the
// central part of n values (r x c), or the part at side "c", "l", "r", or
// the part starting at the 1-based position first ((fr, fc)).
void cmd_wkeep(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  wkeep_form_validate(a.ctx(), &flow, &code, a.in());
  a.check(code);
  const bool matrix = flow == 2 || flow == 5;
  std::vector<int> size = a.integers(2, "the size", INT_MIN), first;
  std::string side;
  if (flow == 4 || flow == 5) first = a.integers(3, "the first position", INT_MIN);
  if (flow == 3) {
    side = a.text(3);
    wkeep_content_validate_string(a.ctx(), flow, &code, nullptr, size.data(), side.c_str());
  } else {
    wkeep_content_validate(a.ctx(), flow, &code, nullptr, size.data(), first.empty() ? nullptr : first.data());
  }
  a.check(code);
  if (matrix) {
    const Matrix m = a.matrix(1);
    double *y = a.output(1, size[0], size[1]);
    if (flow == 2)
      wkeep_2D_center(m.data, m.rows, m.cols, y, size[0], size[1]);
    else
      wkeep_2D_index(m.data, m.rows, m.cols, y, size[0], size[1], first[0], first[1]);
    a.check_status();
    return;
  }
  const Vector x = a.vector(1);
  const int n = size[0];
  double *y = a.output_vector(1, n, x.column);
  if (flow == 4)
    wkeep_1D_index(x.data, x.n, y, n, first[0]);
  else if (letter(side) == 'l')
    wkeep_1D_left(x.data, x.n, y, n);
  else if (letter(side) == 'r')
    wkeep_1D_right(x.data, x.n, y, n);
  else
    wkeep_1D_center(x.data, x.n, y, n);
  a.check_status();
}

// y = wextend(type, mode, x, len [, loc]): x extended in `mode` by len
// values at both ends (loc "b", the default), at the start ("l") or at the
// end ("r"). type 1, "1", "1d", "1D": a vector; 2, "2", "2d", "2D": a
// matrix, by len rows and columns or by [lr lc], with loc a string of two
// letters or two strings (rows, then columns); "ar"/"addrow" adds rows only,
// "ac"/"addcol" columns only.
void cmd_wextend(Args &a) {
  a.outputs(1);
  std::string kind;
  int kind_number = 0;
  if (a.in() >= 1 && a.is_string(1)) kind = a.text(1);
  if (a.in() >= 1 && a.is_scalar(1)) {
    const Matrix k = a.matrix(1);
    kind_number = k.data[0] == 1.0 ? 1 : k.data[0] == 2.0 ? 2 : 0;
  }
  int code = 0, flow = 0;
  wextend_form_validate(a.ctx(), &flow, &code, kind.c_str(), &kind_number, a.in());
  a.check(code);
  const std::string mode_text = a.text(2);
  const bool two_lengths = flow == 3 || flow == 5 || flow == 10;
  std::vector<int> len = a.integers(4, "the extension length", INT_MIN);
  if (!two_lengths) len.resize(2, len[0]);
  // The location: one string (flows 1, 6, 8, 10) or two (flow 3).
  std::string loc = "bb";
  std::vector<std::string> locs;
  const char *locs_c[2] = {"", ""};
  if (flow == 3) {
    int r = 0, c = 0;
    char **s = kelda_gwsupport_GetMatrixOfString(a.ctx(), a.name(), 5, &r, &c);
    if (!s) throw Refusal{};
    for (int i = 0; i < r * c; ++i) {
      locs.emplace_back(s[i]);
      std::free(s[i]);
    }
    std::free(s);
    locs_c[0] = locs[0].c_str();
    locs_c[1] = locs[1].c_str();
    loc = {letter(locs[0]), letter(locs[1])};
  } else if (flow == 1 || flow == 6 || flow == 8 || flow == 10) {
    loc = a.text(5);
    if (flow != 10) loc = {letter(loc), letter(loc)};
  }
  const std::string loc_arg = a.in() >= 5 && a.is_string(5) ? a.text(5) : "";
  wextend_content_validate(a.ctx(), flow, &code, mode_text.c_str(), nullptr, len.data(), loc_arg.c_str(), locs_c);
  a.check(code);
  int mode = 0;
  extend_method_parse(mode_text.c_str(), &mode);

  if (flow == 1 || flow == 2) {
    const Vector x = a.vector(3);
    const char way = flow == 2 ? 'b' : loc[0];
    const int n = static_cast<int>(extended(a, x.n, len[0], mode, way, "the signal"));
    double *y = a.output_vector(1, n, x.column);
    if (way == 'b')
      wextend_1D_center(x.data, x.n, y, n, mode);
    else
      (way == 'l' ? wextend_1D_left : wextend_1D_right)(x.data, x.n, y, n, mode);
    a.check_status();
    return;
  }
  const Matrix m = a.matrix(3);
  const bool rows = flow != 8 && flow != 9, cols = flow != 6 && flow != 7;  // which sides grow
  if (loc.size() < 2) loc.resize(2, loc.empty() ? 'b' : loc[0]);
  const int R = rows ? static_cast<int>(extended(a, m.rows, len[0], mode, loc[0], "each column")) : m.rows;
  const int C = cols ? static_cast<int>(extended(a, m.cols, len[1], mode, loc[1], "each row")) : m.cols;
  if (!sizes::fits_int(static_cast<long long>(R) * C)) a.refuse("the result would be too large.");
  double *y = a.output(1, R, C);
  const char row_way[2] = {loc[1], '\0'}, col_way[2] = {loc[0], '\0'};
  if (rows && cols)
    wextend_2D(m.data, m.rows, m.cols, y, R, C, mode, row_way, col_way);
  else if (rows)
    wextend_2D_row(m.data, m.rows, m.cols, y, R, C, mode, col_way);
  else
    wextend_2D_col(m.data, m.rows, m.cols, y, R, C, mode, row_way);
  a.check_status();
}

// Y = wcodemat(M [, n [, opt [, absol]]]): the values of M mapped linearly
// onto 1 .. n (default 16), over the whole matrix (opt "m", the default),
// row by row ("r") or column by column ("c"), of their absolute values
// unless absol is 0 (default 1). Values are not rounded; a constant part
// gives %nan.
void cmd_wcodemat(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  wcodemat_form_validate(a.ctx(), &flow, &code, a.in());
  a.check(code);
  int levels = flow >= 2 ? a.integer(2, "the number of codes") : 16;
  wcodemat_content_validate(a.ctx(), &code, flow, &levels);
  a.check(code);
  const char opt = flow >= 3 ? letter(a.text(3)) : 'm';
  if (opt != 'm' && opt != 'r' && opt != 'c') a.refuse("the option must begin with m, r or c.");
  int absolute = 1;
  if (flow == 4) absolute = a.integer(4, "the absolute-value flag") != 0;
  const Matrix m = a.matrix(1);
  double *y = a.output(1, m.rows, m.cols);
  auto code_with = opt == 'r' ? wcodemat_matrix_row : opt == 'c' ? wcodemat_matrix_col : wcodemat_matrix;
  code_with(m.data, m.rows, m.cols, y, m.rows, m.cols, 1, levels, absolute);
  a.check_status();
}

// Y = wnorm(X [, low, high]): the values of X (a vector or matrix) mapped
// linearly onto [low, high] (default [0, 1]): the smallest to low, the
// largest to high; a constant X gives %nan.
void cmd_wnorm(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  wnorm_form_validate(a.ctx(), &flow, &code, a.in());
  a.check(code);
  const Matrix m = a.matrix(1);
  double low = 0.0, high = 1.0;
  if (flow == 2) {
    low = a.matrix(2).data[0];
    high = a.matrix(3).data[0];
  }
  const int n = m.rows * m.cols;
  wcodematd(m.data, n, a.output(1, m.rows, m.cols), n, low, high);
  a.check_status();
}

}  // namespace kelda::gateway
