// Coefficient coding: worked examples, and row and column coding checked
// against the vector coder applied to each row or column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kelda.h"

namespace {

using Vec = std::vector<double>;

// Equal, or both not a number (a single-sample row or column codes to NaN).
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The callable takes the input, its length and the output; each table entry fixes the code range
// inside its lambda, so coders with integer and with real codes fit one table.
struct VecCase {
  std::string name;
  std::function<void(const double *, int, double *)> fn;
  Vec x;
  Vec expected;
};

// Each sample maps to low + (x - min) / (max - min) * (high - low). For {2, 4, 6} with codes 1 to
// 5, the middle sample gives 1 + 2/4 * 4 = 3. A reversed range needs no special case: 2 in {1, 2,
// 5} with codes 4 to 0 gives 4 + 1/4 * -4 = 3. The absolute variant takes minimum and maximum over
// the magnitudes, so {-4, 1, 2} spans 1 to 4.
TEST(Coding, VectorExamples) {
  const std::vector<VecCase> cases = {
      {"wcodemat 1..5", [](const double *x, int n, double *o) { wcodemat(x, n, o, n, 1, 5); }, {2, 4, 6}, {1, 3, 5}},
      {"wcodemat 0..8", [](const double *x, int n, double *o) { wcodemat(x, n, o, n, 0, 8); }, {-1, 0, 3}, {0, 2, 8}},
      {"wcodemat reversed range", [](const double *x, int n, double *o) { wcodemat(x, n, o, n, 4, 0); },
       {1, 2, 5}, {4, 3, 0}},
      {"wcodemat_abs", [](const double *x, int n, double *o) { wcodemat_abs(x, n, o, n, 0, 3); },
       {-4, 1, 2}, {3, 0, 1}},
      {"wcodematd", [](const double *x, int n, double *o) { wcodematd(x, n, o, n, 0.5, 1.5); },
       {0, 5, 10}, {0.5, 1, 1.5}},
      // The code difference must not overflow an int.
      {"wcodemat widest range", [](const double *x, int n, double *o) { wcodemat(x, n, o, n, -2147483647 - 1, 2147483647); },
       {0, 1}, {-2147483648.0, 2147483647.0}},
  };
  for (const auto &t : cases) {
    // One slot more than the coder may fill: the 99 in it must survive, which exposes a write past
    // the end.
    Vec out(t.x.size() + 1, 99.0);
    t.fn(t.x.data(), static_cast<int>(t.x.size()), out.data());
    EXPECT_EQ(Vec(out.begin(), out.end() - 1), t.expected) << t.name;
    EXPECT_EQ(out.back(), 99.0) << t.name;
  }
}

// Bit for bit: the quotient first, then the product with the code width,
// then the sum with the low code.
TEST(Coding, EvaluationOrder) {
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> d(-50.0, 50.0);
  Vec x(200), out(200);
  for (double &v : x) v = d(rng);
  // The extremes come from the data itself, so the expected values below repeat the coder's
  // arithmetic operation by operation; another grouping could round differently and fail the exact
  // comparison.
  const double mn = *std::min_element(x.begin(), x.end()), mx = *std::max_element(x.begin(), x.end());
  wcodemat(x.data(), 200, out.data(), 200, -7, 93);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(out[i], -7.0 + ((x[i] - mn) / (mx - mn)) * 100.0) << i;
  wcodematd(x.data(), 200, out.data(), 200, 0.3, 1.9);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(out[i], (1.9 - 0.3) * ((x[i] - mn) / (mx - mn)) + 0.3) << i;
}

// With all samples equal, maximum minus minimum is zero, so every quotient is 0/0.
TEST(Coding, ConstantInputIsNotANumber) {
  const Vec x = {3, 3, 3};
  Vec out(3);
  for (const auto &fn : std::vector<std::function<void()>>{
           [&] { wcodemat(x.data(), 3, out.data(), 3, 0, 10); },
           [&] { wcodemat_abs(x.data(), 3, out.data(), 3, 0, 10); },
           [&] { wcodematd(x.data(), 3, out.data(), 3, 0.0, 1.0); },
       }) {
    // Refilled before each coder, so that NaNs left by the previous one cannot pass for this one's
    // result.
    out.assign(3, 0.0);
    fn();
    for (double v : out) EXPECT_TRUE(std::isnan(v));
  }
}

using MatFn = void (*)(const double *, int, int, double *, int, int, int, int, int);

TEST(Coding, MatrixExamples) {
  // Stored column by column, hence 3 before 2.
  const Vec m = {1, 3, 2, 5};  // rows (1 2), (3 5)
  const Vec signs = {-1, 3, 2, -5};  // rows (-1 2), (3 -5)
  struct Case {
    const char *name;
    MatFn fn;
    // A reference, not a copy: it names m or signs, which outlive the loop.
    const Vec &in;
    int absFlag;
    Vec expected;  // column by column
  };
  // Whole coding spans 1 to 5, so 3 becomes 2/4 * 10 = 5 and 2 becomes 2.5. Row and column coding
  // rescale each line by its own extremes, so two-element lines become 0 and 10. The magnitudes of
  // signs equal m, hence the same expectations.
  for (const auto &t : {Case{"whole", wcodemat_matrix, m, 0, {0, 5, 2.5, 10}},
                        Case{"row", wcodemat_matrix_row, m, 0, {0, 0, 10, 10}},
                        Case{"col", wcodemat_matrix_col, m, 0, {0, 10, 0, 10}},
                        Case{"whole abs", wcodemat_matrix, signs, 1, {0, 5, 2.5, 10}},
                        Case{"row abs", wcodemat_matrix_row, signs, 1, {0, 0, 10, 10}},
                        Case{"col abs", wcodemat_matrix_col, signs, 1, {0, 10, 0, 10}}}) {
    Vec out(5, 99.0);
    t.fn(t.in.data(), 2, 2, out.data(), 2, 2, 0, 10, t.absFlag);
    EXPECT_EQ(Vec(out.begin(), out.begin() + 4), t.expected) << t.name;
    EXPECT_EQ(out[4], 99.0) << t.name;
  }
}

// Row and column coding are the vector coder applied to every row or column.
TEST(Coding, RowsAndColumnsMatchVectorCoding) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> d(-3.0, 3.0);
  // The shapes with a single row or column produce one-sample lines, whose NaN results are why the
  // checks use same() instead of plain equality.
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 7}, {6, 1}, {3, 5}, {8, 5}, {40, 33}};
  for (const auto &[R, C] : sizes) {
    Vec in(R * C);
    for (double &v : in) v = d(rng);
    for (int absFlag : {0, 1}) {
      const auto vector_code = [&](const Vec &x, Vec &y) {
        (absFlag ? wcodemat_abs : wcodemat)(x.data(), static_cast<int>(x.size()), y.data(), 0, -3, 250);
      };
      Vec rows(R * C), cols(R * C), whole(R * C), expected(R * C);
      wcodemat_matrix_row(in.data(), R, C, rows.data(), 0, 0, -3, 250, absFlag);
      wcodemat_matrix_col(in.data(), R, C, cols.data(), 0, 0, -3, 250, absFlag);
      wcodemat_matrix(in.data(), R, C, whole.data(), 0, 0, -3, 250, absFlag);
      // One minimum and maximum cover the whole matrix, so it codes like a single vector of R * C
      // samples.
      vector_code(in, expected);
      for (int k = 0; k < R * C; ++k) ASSERT_TRUE(same(whole[k], expected[k])) << R << "x" << C << " at " << k;
      for (int i = 0; i < R; ++i) {
        Vec x(C), y(C);
        // Neighbours in a row lie R apart: with R = 3, row 1 reads elements 1, 4, 7 and so on.
        for (int j = 0; j < C; ++j) x[j] = in[i + j * R];
        vector_code(x, y);
        for (int j = 0; j < C; ++j) ASSERT_TRUE(same(rows[i + j * R], y[j])) << R << "x" << C << " row " << i;
      }
      for (int j = 0; j < C; ++j) {
        // A column is contiguous, so an iterator range copies it.
        Vec x(in.begin() + j * R, in.begin() + (j + 1) * R), y(R);
        vector_code(x, y);
        for (int i = 0; i < R; ++i) ASSERT_TRUE(same(cols[i + j * R], y[i])) << R << "x" << C << " column " << j;
      }
    }
  }
}

}  // namespace
