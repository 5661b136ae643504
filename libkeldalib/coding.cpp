// Coefficient coding: maps the values of a vector or matrix linearly onto a
// range of codes, the smallest value to the low code and the largest to the
// high code. Outputs are not rounded. When all coded values are equal every
// output is 0/0 + low, not a number.
#include <cstddef>

#include "extrema.hpp"
#include "kelda.h"
#include "scratch.hpp"
#include "status.hpp"

namespace {

struct Range {
  double low;
  double width;  // high - low, formed as an int for integer codes
};

Range int_range(int low, int high) {
  // The difference is taken in 64 bits so that no pair of codes overflows.
  return {static_cast<double>(low), static_cast<double>(static_cast<long long>(high) - low)};
}

namespace status = kelda::status;
using kelda::extrema::identity;
using kelda::extrema::magnitude;

double value(double v, bool absolute) { return absolute ? magnitude(v) : v; }

// low + ((v - mn) / (mx - mn)) * width: quotient, then product, then sum.
double code(double v, double mn, double mx, Range r) { return r.low + ((v - mn) / (mx - mn)) * r.width; }

// Codes n values (a whole matrix may hold more than an int counts).
void code_vector(const double *x, long n, double *out, Range r, bool absolute) {
  const double mn = absolute ? kelda::extrema::of<magnitude, true>(x, n) : kelda::extrema::of<identity, true>(x, n);
  const double mx = absolute ? kelda::extrema::of<magnitude, false>(x, n) : kelda::extrema::of<identity, false>(x, n);
  for (long i = 0; i < n; ++i) out[i] = code(value(x[i], absolute), mn, mx, r);
}

// The checks of every coder: at least one value (or a matrix of at least
// 1 x 1), both arrays present.
bool vector_given(const char *call, const double *x, int n, const double *out) {
  if (n < 1) return status::refuse(KELDA_STATUS_SIZE, "%s: %d values, at least 1 expected", call, n);
  return status::present(call, {x, out});
}
bool matrix_given(const char *call, const double *in, int R, int C, const double *out) {
  if (R < 1 || C < 1) return status::refuse(KELDA_STATUS_SIZE, "%s: a %d x %d matrix, at least 1 x 1", call, R, C);
  return status::present(call, {in, out});
}

void code_call(const char *call, const double *x, int n, double *out, Range r, bool absolute) {
  if (!vector_given(call, x, n, out)) return;
  code_vector(x, n, out, r, absolute);
  status::clear();
}

}  // namespace

extern "C" {

void wcodemat(const double *x, int n, double *out, int, int low, int high) noexcept {
  code_call("wcodemat", x, n, out, int_range(low, high), false);
}

void wcodemat_abs(const double *x, int n, double *out, int, int low, int high) noexcept {
  code_call("wcodemat_abs", x, n, out, int_range(low, high), true);
}

void wcodematd(const double *x, int n, double *out, int, double low, double high) noexcept {
  code_call("wcodematd", x, n, out, {low, high - low}, false);
}

void wcodemat_matrix(const double *in, int R, int C, double *out, int, int, int low, int high,
                     int absFlag) noexcept {
  if (!matrix_given("wcodemat_matrix", in, R, C, out)) return;
  code_vector(in, static_cast<long>(R) * C, out, int_range(low, high), absFlag != 0);
  status::clear();
}

// Each row with its own extremes. The extremes of all rows are gathered in
// one pass down the columns (the same comparisons, in the same order, as a
// scan along each row), so every access runs along contiguous memory.
void wcodemat_matrix_row(const double *in, int R, int C, double *out, int, int, int low, int high,
                         int absFlag) noexcept {
  if (!matrix_given("wcodemat_matrix_row", in, R, C, out)) return;
  const bool absolute = absFlag != 0;
  const Range r = int_range(low, high);
  kelda::scratch::Buffer mn, mx;
  if (!mn.ensure(R) || !mx.ensure(R)) return;
  for (int i = 0; i < R; ++i) mn[i] = mx[i] = value(in[i], absolute);
  for (int j = 1; j < C; ++j) {
    const double *col = in + static_cast<std::ptrdiff_t>(j) * R;
    for (int i = 0; i < R; ++i) {
      const double v = value(col[i], absolute);
      if (v < mn[i]) mn[i] = v;
      if (v > mx[i]) mx[i] = v;
    }
  }
  for (int j = 0; j < C; ++j) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(j) * R;
    for (int i = 0; i < R; ++i) out[at + i] = code(value(in[at + i], absolute), mn[i], mx[i], r);
  }
  status::clear();
}

void wcodemat_matrix_col(const double *in, int R, int C, double *out, int, int, int low, int high,
                         int absFlag) noexcept {
  if (!matrix_given("wcodemat_matrix_col", in, R, C, out)) return;
  for (int j = 0; j < C; ++j) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(j) * R;
    code_vector(in + at, R, out + at, int_range(low, high), absFlag != 0);
  }
  status::clear();
}

}  // extern "C"
