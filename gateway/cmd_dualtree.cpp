// Dual-tree complex wavelet commands. Filters come as two four-row real
// matrices, Fs for the first level and Fk for all later levels, each row one
// filter of the same length:
//   row 1 tree-1 low-pass, row 2 tree-1 high-pass,
//   row 3 tree-2 low-pass, row 4 tree-2 high-pass,
// analysis filters for the forward commands, synthesis filters for the
// inverse ones. dtfilters("fa") gives the Farras first-stage matrices and
// dtfilters("ksq") the Kingsbury Q-shift ones.
//
// Coefficients are complex: in 1-D tree 1 is the real part and tree 2 the
// imaginary part. In 2-D the trees are combined before packing: the two-tree
// transform gives (T1 + T2) / 2 as real part and (T1 - T2) / 2 as imaginary
// part on the details (the approximations pass unchanged); the four-tree
// transform, with Tij the tree filtering rows with tree i and columns with
// tree j, gives C1 = (T11 + T22) / 2 + i (T12 + T21) / 2 and
// C2 = (T11 - T22) / 2 + i (T12 - T21) / 2. Inverses undo the combination and
// average the trees' reconstructions.
#include <algorithm>
#include <climits>

#include "args.hpp"
#include "checks.hpp"
#include "table2d.hpp"

namespace kelda::gateway {

namespace {

// Two trees' (low, high) pairs of one stage.
struct Stage {
  std::vector<double> lo1, hi1, lo2, hi2;
};

struct DualFilters {
  Stage first, later;
  int L = 0;
};

// The four rows of the real matrix at `pos` (the form validator has checked
// four rows).
Stage stage_at(const Args &a, int pos) {
  const Matrix f = a.matrix(pos);
  Stage s;
  std::vector<double> *rows[4] = {&s.lo1, &s.hi1, &s.lo2, &s.hi2};
  for (int k = 0; k < 4; ++k) {
    rows[k]->resize(static_cast<std::size_t>(f.cols));
    for (int j = 0; j < f.cols; ++j) (*rows[k])[static_cast<std::size_t>(j)] = f.data[k + 4 * static_cast<long long>(j)];
  }
  return s;
}

// Fs at `pos` and Fk at `pos` + 1 (validated: as many values each).
DualFilters filters_at(const Args &a, int pos) {
  DualFilters f;
  f.first = stage_at(a, pos);
  f.later = stage_at(a, pos + 1);
  f.L = static_cast<int>(f.first.lo1.size());
  if (f.L < 1) a.refuse("the filter matrices (arguments #%d and #%d) are empty.", pos, pos + 1);
  return f;
}

// The mode an inverse passes: only PER or not matters to the library.
int reading_mode(bool periodic) { return periodic ? PER : SYMH; }

// The N-level table of an m x n matrix in the current mode, refused when the
// level is out of range, a level is too short for the mode, or one tree
// would hold more values than an int counts.
SizeTable forward_table_2d(const Args &a, const Matrix &x, int N, int F, int mode, int &T) {
  require_level(a, N, std::min(x.rows, x.cols), F);
  long long r = x.rows, c = x.cols;
  for (int k = 1; k <= N; ++k) {
    require_forward(a, r, F, mode, k == 1 ? "each column of the matrix" : "each column of an approximation");
    require_forward(a, c, F, mode, k == 1 ? "each row of the matrix" : "each row of an approximation");
    r = sizes::dwt_len(r, F, mode);
    c = sizes::dwt_len(c, F, mode);
  }
  const long long total = sizes::dual_tree_total_2d(x.rows, x.cols, N, F, mode, INT_MAX);
  if (total < 0) a.refuse("a tree of this decomposition would hold more than %d values.", INT_MAX);
  T = static_cast<int>(total);
  return size_table(x.rows, x.cols, N, F, mode);
}

// One tree filtering rows with tree `ri` and columns with tree `ci` (1 or 2).
const std::vector<double> &low(const Stage &s, int tree) { return tree == 1 ? s.lo1 : s.lo2; }
const std::vector<double> &high(const Stage &s, int tree) { return tree == 1 ? s.hi1 : s.hi2; }

void decompose_tree(const Matrix &x, const DualFilters &f, int ri, int ci, double *C, int T, int N, int mode) {
  cowavedec2a(x.data, x.rows, x.cols, low(f.first, ri).data(), high(f.first, ri).data(), low(f.first, ci).data(),
              high(f.first, ci).data(), low(f.later, ri).data(), high(f.later, ri).data(), low(f.later, ci).data(),
              high(f.later, ci).data(), f.L, 0, C, T, N, mode);
}

void reconstruct_tree(const double *C, int T, const DualFilters &f, int ri, int ci, double *out, int m, int n, int N,
                      int mode) {
  cowaverec2a(C, T, low(f.first, ri).data(), high(f.first, ri).data(), low(f.first, ci).data(),
              high(f.first, ci).data(), low(f.later, ri).data(), high(f.later, ri).data(), low(f.later, ci).data(),
              high(f.later, ci).data(), f.L, out, m, n, 0, N, mode);
}

}  // namespace

// [C, L] = dualtree(x, N, Fs, Fk)
void cmd_dualtree(Args &a) {
  a.outputs(2);
  int code = 0, flow = 0;
  dualtree_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const Vector x = a.vector(1);
  const int N = a.integer(2, "the level");
  const DualFilters f = filters_at(a, 3);
  const int mode = getdwtMode();
  require_level(a, N, x.n, f.L);
  int T = 0;
  const std::vector<int> lengths = decomposition_lengths(a, x.n, N, f.L, mode, T);
  double *re = nullptr, *im = nullptr;
  a.complex_output_vector(1, T, x.column, &re, &im);
  cowavedec(x.data, x.n, re, im, T, f.first.lo1.data(), f.first.hi1.data(), f.first.lo2.data(), f.first.hi2.data(),
            f.later.lo1.data(), f.later.hi1.data(), f.later.lo2.data(), f.later.hi2.data(), f.L, lengths.data(),
            N + 2, N, mode);
  a.check_status();
  a.output_vector(2, lengths, x.column);
}

// x = idualtree(C, L, Fs, Fk)
void cmd_idualtree(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  idualtree_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const ComplexVector C = a.complex_vector(1);
  const std::vector<int> lengths = a.integers(2, "the length vector");
  const DualFilters f = filters_at(a, 3);
  const bool periodic = require_length_vector(a, lengths, 2, C.n, f.L);
  const int N = static_cast<int>(lengths.size()) - 2, n = lengths.back();
  double *out = a.output_vector(1, n, C.column);
  cowaverec(C.re, C.im, C.n, out, n, f.first.lo1.data(), f.first.hi1.data(), f.first.lo2.data(), f.first.hi2.data(),
            f.later.lo1.data(), f.later.hi1.data(), f.later.lo2.data(), f.later.hi2.data(), f.L, lengths.data(),
            N + 2, N, reading_mode(periodic));
  a.check_status();
}

// [C, S] = dualtree2D(X, N, Fs, Fk): two trees.
// [C1, C2, S] = dualtree2D(X, N, Fs, Fk): four trees.
void cmd_dualtree2D(Args &a) {
  a.outputs(3);
  int code = 0, flow = 0;
  dualtree2D_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const Matrix x = a.matrix(1);
  const int N = a.integer(2, "the level");
  const DualFilters f = filters_at(a, 3);
  const int mode = getdwtMode();
  int T = 0;
  const SizeTable S = forward_table_2d(a, x, N, f.L, mode, T);
  const auto t = static_cast<std::size_t>(T);
  const int r = S.rows[0], c = S.cols[0];
  if (a.out() < 3) {
    std::vector<double> trees(2 * t);
    double *t1 = trees.data(), *t2 = trees.data() + t;
    for (int k = 1; k <= 2; ++k) {
      decompose_tree(x, f, k, k, k == 1 ? t1 : t2, T, N, mode);
      a.check_status();
    }
    double *re = nullptr, *im = nullptr;
    a.complex_output_vector(1, T, false, &re, &im);
    copmd(t1, t2, T, r, c, re, im);
    a.check_status();
    output_table(a, 2, S);
    return;
  }
  // Trees 11, 22, 12, 21 (rows, columns).
  static constexpr int order[4][2] = {{1, 1}, {2, 2}, {1, 2}, {2, 1}};
  std::vector<double> trees(4 * t);
  for (int k = 0; k < 4; ++k) {
    decompose_tree(x, f, order[k][0], order[k][1], trees.data() + k * t, T, N, mode);
    a.check_status();
  }
  double *re1 = nullptr, *im1 = nullptr, *re2 = nullptr, *im2 = nullptr;
  a.complex_output_vector(1, T, false, &re1, &im1);
  a.complex_output_vector(2, T, false, &re2, &im2);
  copmd(trees.data(), trees.data() + t, T, r, c, re1, re2);
  a.check_status();
  copmd(trees.data() + 2 * t, trees.data() + 3 * t, T, r, c, im1, im2);
  a.check_status();
  output_table(a, 3, S);
}

// X = idualtree2D(C, S, Fs, Fk)
void cmd_idualtree2D(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  idualtree2D_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const ComplexVector C = a.complex_vector(1);
  const SizeTable S = read_table(a, 2);
  const DualFilters f = filters_at(a, 3);
  const bool periodic = require_table(a, S, 2, C.n, f.L);
  const int T = C.n, m = S.rows.back(), n = S.cols.back();
  const auto t = static_cast<std::size_t>(T), area = static_cast<std::size_t>(m) * static_cast<std::size_t>(n);
  std::vector<double> trees(2 * t), y(area);
  copmr(C.re, C.im, T, S.rows[0], S.cols[0], trees.data(), trees.data() + t);
  a.check_status();
  double *out = a.output(1, m, n);
  reconstruct_tree(trees.data(), T, f, 1, 1, out, m, n, S.N, reading_mode(periodic));
  a.check_status();
  reconstruct_tree(trees.data() + t, T, f, 2, 2, y.data(), m, n, S.N, reading_mode(periodic));
  a.check_status();
  for (std::size_t i = 0; i < area; ++i) out[i] = (out[i] + y[i]) / 2;
}

// X = icplxdual2D(C1, C2, S, Fs, Fk)
void cmd_icplxdual2D(Args &a) {
  a.outputs(1);
  int code = 0, flow = 0;
  icplxdual2D_form_validate(a.ctx(), &code, &flow, a.in());
  a.check(code);
  const ComplexVector C1 = a.complex_vector(1), C2 = a.complex_vector(2);
  const SizeTable S = read_table(a, 3);
  const DualFilters f = filters_at(a, 4);
  const bool periodic = require_table(a, S, 3, C1.n, f.L);
  const int T = C1.n, m = S.rows.back(), n = S.cols.back();
  const auto t = static_cast<std::size_t>(T), area = static_cast<std::size_t>(m) * static_cast<std::size_t>(n);
  // Trees 11, 22, 12, 21 (rows, columns), as dualtree2D makes them.
  static constexpr int order[4][2] = {{1, 1}, {2, 2}, {1, 2}, {2, 1}};
  std::vector<double> trees(4 * t), y(area);
  copmr(C1.re, C2.re, T, S.rows[0], S.cols[0], trees.data(), trees.data() + t);
  a.check_status();
  copmr(C1.im, C2.im, T, S.rows[0], S.cols[0], trees.data() + 2 * t, trees.data() + 3 * t);
  a.check_status();
  double *out = a.output(1, m, n);
  std::fill(out, out + area, 0.0);
  for (int k = 0; k < 4; ++k) {
    reconstruct_tree(trees.data() + k * t, T, f, order[k][0], order[k][1], y.data(), m, n, S.N,
                     reading_mode(periodic));
    a.check_status();
    for (std::size_t i = 0; i < area; ++i) out[i] += y[i];
  }
  for (std::size_t i = 0; i < area; ++i) out[i] /= 4;
}

// [Fd, Fr] = dtfilters("fa" | "ksq"): the Farras first-stage or Kingsbury
// Q-shift filters as the four-row matrices above, analysis (Fd) and
// synthesis (Fr).
void cmd_dtfilters(Args &a) {
  a.outputs(2);
  if (a.in() != 1 || !a.is_string(1)) a.check(20);
  const std::string family = a.text(1);
  if (family != "fa" && family != "ksq") a.refuse("unknown dual-tree filters \"%s\": \"fa\" or \"ksq\".", family.c_str());
  const Bank b[2][2] = {{analysis_bank(a, family + "1"), analysis_bank(a, family + "2")},
                        {synthesis_bank(a, family + "1"), synthesis_bank(a, family + "2")}};
  for (int slot = 1; slot <= 2; ++slot) {
    const Bank &t1 = b[slot - 1][0], &t2 = b[slot - 1][1];
    const int L = t1.length();
    double *F = a.output(slot, 4, L);
    const std::vector<double> *rows[4] = {&t1.low, &t1.high, &t2.low, &t2.high};
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < L; ++j) F[k + 4 * j] = (*rows[k])[static_cast<std::size_t>(j)];
  }
}

}  // namespace kelda::gateway
