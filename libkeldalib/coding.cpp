// Coefficient coding: maps the values of a vector or matrix linearly onto a
// range of codes, the smallest value to the low code and the largest to the
// high code. Outputs are not rounded. When all coded values are equal every
// output is 0/0 + low, not a number.
#include <cstddef>

#include "kelda.h"
#include "kernels.hpp"
#include "scratch.hpp"

namespace {

struct Range {
  double low;
  double width;  // high - low, formed as an int for integer codes
};

Range int_range(int low, int high) {
  // The difference is taken in 64 bits so that no pair of codes overflows.
  return {static_cast<double>(low), static_cast<double>(static_cast<long long>(high) - low)};
}

double value(double v, bool absolute) { return absolute ? kelda_abs(v) : v; }

// low + ((v - mn) / (mx - mn)) * width: quotient, then product, then sum.
double code(double v, double mn, double mx, Range r) { return r.low + ((v - mn) / (mx - mn)) * r.width; }

void code_vector(const double *x, int n, double *out, Range r, bool absolute) {
  if (n < 1) return;
  double mn, mx;
  if (absolute) {
    kelda_min_abs(x, n, &mn);
    kelda_max_abs(x, n, &mx);
  } else {
    kelda_min(x, n, &mn);
    kelda_max(x, n, &mx);
  }
  for (int i = 0; i < n; ++i) out[i] = code(value(x[i], absolute), mn, mx, r);
}

}  // namespace

extern "C" {

void wcodemat(const double *x, int n, double *out, int, int low, int high) noexcept {
  code_vector(x, n, out, int_range(low, high), false);
}

void wcodemat_abs(const double *x, int n, double *out, int, int low, int high) noexcept {
  code_vector(x, n, out, int_range(low, high), true);
}

void wcodematd(const double *x, int n, double *out, int, double low, double high) noexcept {
  code_vector(x, n, out, {low, high - low}, false);
}

void wcodemat_matrix(const double *in, int R, int C, double *out, int, int, int low, int high,
                     int absFlag) noexcept {
  if (R < 1 || C < 1) return;
  code_vector(in, R * C, out, int_range(low, high), absFlag != 0);
}

// Each row with its own extremes. The extremes of all rows are gathered in
// one pass down the columns (the same comparisons, in the same order, as a
// scan along each row), so every access runs along contiguous memory.
void wcodemat_matrix_row(const double *in, int R, int C, double *out, int, int, int low, int high,
                         int absFlag) noexcept {
  if (R < 1 || C < 1) return;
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
}

void wcodemat_matrix_col(const double *in, int R, int C, double *out, int, int, int low, int high,
                         int absFlag) noexcept {
  if (R < 1) return;
  for (int j = 0; j < C; ++j) {
    const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(j) * R;
    code_vector(in + at, R, out + at, int_range(low, high), absFlag != 0);
  }
}

}  // extern "C"
