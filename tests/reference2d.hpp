// Literal compositions of the 2-D and 3-D single-level transforms, for the
// bit-identity tests: the whole matrix is extended, every row and column is
// convolved in full, and the result is cropped and downsampled afterwards
// (or upsampled, convolved in full, added and cropped). Built from the
// exported primitives and the 1-D references of reference.hpp.
#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "kelda.h"
#include "reference.hpp"

namespace ref2 {

using ref::Vec;

// Column-major matrix.
struct Mat {
  int r = 0, c = 0;
  Vec v;
  Mat() = default;
  Mat(int rows, int cols, double fill = 0.0) : r(rows), c(cols), v(static_cast<size_t>(rows) * cols, fill) {}
  double &at(int i, int j) { return v[i + static_cast<size_t>(r) * j]; }
  double at(int i, int j) const { return v[i + static_cast<size_t>(r) * j]; }
  Vec row(int i) const {
    Vec out(c);
    for (int j = 0; j < c; ++j) out[j] = at(i, j);
    return out;
  }
  Vec col(int j) const { return Vec(v.begin() + static_cast<long>(r) * j, v.begin() + static_cast<long>(r) * (j + 1)); }
  void set_row(int i, const Vec &x) {
    for (int j = 0; j < c; ++j) at(i, j) = x[j];
  }
  void set_col(int j, const Vec &x) {
    for (int i = 0; i < r; ++i) at(i, j) = x[i];
  }
};

inline Mat random_mat(std::mt19937_64 &rng, int r, int c) {
  Mat m(r, c);
  m.v = ref::random_vec(rng, r * c);
  return m;
}

inline bool same_bits(const Mat &a, const Mat &b) { return a.r == b.r && a.c == b.c && ref::same_bits(a.v, b.v); }

inline Mat extend(const Mat &x, int R, int C, int mode) {
  Mat e(R, C, NAN);
  wextend_2D(x.v.data(), x.r, x.c, e.v.data(), R, C, mode, "b", "b");
  return e;
}

// Full convolution of every row (then every column) with f.
inline Mat conv_rows(const Mat &x, const Vec &f) {
  const int F = static_cast<int>(f.size());
  Mat y(x.r, x.c + F - 1);
  for (int i = 0; i < x.r; ++i) y.set_row(i, ref::full_conv(x.row(i), f.data(), F));
  return y;
}

inline Mat conv_cols(const Mat &x, const Vec &f) {
  const int F = static_cast<int>(f.size());
  Mat y(x.r + F - 1, x.c);
  for (int j = 0; j < x.c; ++j) y.set_col(j, ref::full_conv(x.col(j), f.data(), F));
  return y;
}

inline Mat center(const Mat &x, int R, int C) {
  Mat y(R, C);
  wkeep_2D_center(x.v.data(), x.r, x.c, y.v.data(), R, C);
  return y;
}

inline Mat keep_even(const Mat &x, int R, int C) {
  Mat y(R, C);
  dyaddown_2D_keep_even(x.v.data(), x.r, x.c, y.v.data(), R, C);
  return y;
}

struct Subbands {
  Mat a, h, v, d;
};

inline int extended(int len, int L, int mode) { return len + 2 * L + (mode == PER && len % 2 ? 1 : 0); }

// dwt2D_neo: extend, full row convolutions, full column convolutions, crop
// the central m' x n', keep the odd rows and columns.
inline Subbands dwt2D_neo(const Mat &x, const Vec &rowLo, const Vec &rowHi, const Vec &colLo, const Vec &colHi,
                          int oR, int oC, int mode) {
  const int L = static_cast<int>(rowLo.size());
  const Mat e = extend(x, extended(x.r, L, mode), extended(x.c, L, mode), mode);
  const int mk = mode == PER ? x.r + x.r % 2 : x.r + L - 1, nk = mode == PER ? x.c + x.c % 2 : x.c + L - 1;
  auto band = [&](const Vec &rf, const Vec &cf) { return keep_even(center(conv_cols(conv_rows(e, rf), cf), mk, nk), oR, oC); };
  return {band(rowLo, colLo), band(rowLo, colHi), band(rowHi, colLo), band(rowHi, colHi)};
}

// dwt2D: extend, keep the odd samples of every full row convolution, then of
// every full column convolution, crop the central oR x oC.
inline Subbands dwt2D(const Mat &x, const Vec &lo, const Vec &hi, int oR, int oC, int mode) {
  const int L = static_cast<int>(lo.size());
  const Mat e = extend(x, extended(x.r, L, mode), extended(x.c, L, mode), mode);
  auto down_rows = [](const Mat &y) {
    Mat z(y.r, y.c / 2);
    for (int i = 0; i < y.r; ++i) z.set_row(i, ref::keep_even(y.row(i), y.c / 2));
    return z;
  };
  auto down_cols = [](const Mat &y) {
    Mat z(y.r / 2, y.c);
    for (int j = 0; j < y.c; ++j) z.set_col(j, ref::keep_even(y.col(j), y.r / 2));
    return z;
  };
  auto band = [&](const Vec &rf, const Vec &cf) {
    return center(down_cols(conv_cols(down_rows(conv_rows(e, rf)), cf)), oR, oC);
  };
  return {band(lo, lo), band(lo, hi), band(hi, lo), band(hi, hi)};
}

// idwt2D_neo: idwt_neo down every column pair (cA, cH) and (cV, cD), then
// along every row pair of the two results.
inline Mat idwt2D_neo(const Subbands &s, const Vec &rowLo, const Vec &rowHi, const Vec &colLo, const Vec &colHi,
                      int oR, int oC) {
  Mat P(oR, s.a.c), Q(oR, s.a.c), out(oR, oC);
  for (int k = 0; k < s.a.c; ++k) {
    P.set_col(k, ref::idwt_neo(s.a.col(k), s.h.col(k), colLo, colHi, oR));
    Q.set_col(k, ref::idwt_neo(s.v.col(k), s.d.col(k), colLo, colHi, oR));
  }
  for (int i = 0; i < oR; ++i) out.set_row(i, ref::idwt_neo(P.row(i), Q.row(i), rowLo, rowHi, oC));
  return out;
}

// idwt2D: every subband extended by L - 1 on every side first.
inline Mat idwt2D(const Subbands &s, const Vec &lo, const Vec &hi, int oR, int oC, int mode) {
  const int L = static_cast<int>(lo.size()), R = s.a.r + 2 * L - 2, C = s.a.c + 2 * L - 2;
  const Subbands e{extend(s.a, R, C, mode), extend(s.h, R, C, mode), extend(s.v, R, C, mode), extend(s.d, R, C, mode)};
  return idwt2D_neo(e, lo, hi, lo, hi, oR, oC);
}

}  // namespace ref2
