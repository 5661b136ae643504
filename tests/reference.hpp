// Literal reference compositions of the single-level transforms, built only
// from the exported primitives: extend, full convolution, crop, keep (or
// feed, full convolution, add, crop). The library folds each of these into a
// single kernel call; tests compare the two bit for bit.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "kelda.h"

namespace ref {

using Vec = std::vector<double>;

inline Vec full_conv(const Vec &x, const double *f, int F) {
  Vec y(x.size() + F - 1);
  conv(x.data(), static_cast<int>(x.size()), y.data(), static_cast<int>(y.size()), f, F);
  return y;
}

inline Vec extend_center(const double *x, int L, int E, int mode) {
  Vec e(E);
  wextend_1D_center(x, L, e.data(), E, mode);
  return e;
}

inline Vec center(const Vec &s, int n) {
  Vec out(n);
  wkeep_1D_center(s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

inline Vec keep_even(const Vec &s, int n) {
  Vec out(n);
  dyaddown_1D_keep_even(s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

// dwt_neo: extend by F (PER with odd L also repeats the last sample), full
// convolution, crop to K central samples, keep the even-numbered ones.
inline void dwt_neo(const Vec &x, const Vec &lo, const Vec &hi, Vec &cA, Vec &cD, int n, int mode) {
  const int L = static_cast<int>(x.size()), F = static_cast<int>(lo.size());
  const bool perOdd = mode == PER && L % 2;
  const Vec e = extend_center(x.data(), L, L + 2 * F + (perOdd ? 1 : 0), mode);
  const int K = mode == PER ? L + L % 2 : L + F - 1;
  cA = keep_even(center(full_conv(e, lo.data(), F), K), n);
  cD = keep_even(center(full_conv(e, hi.data(), F), K), n);
}

// dwt: extend by F - 1, full convolution, keep the even-numbered samples,
// crop to the n central ones. PER with odd L carries the repeated sample.
inline void dwt(const Vec &x, const Vec &lo, const Vec &hi, Vec &cA, Vec &cD, int n, int mode) {
  const int L = static_cast<int>(x.size()), F = static_cast<int>(lo.size());
  const bool perOdd = mode == PER && L % 2;
  const Vec e = extend_center(x.data(), L, L + 2 * F - 2 + (perOdd ? 1 : 0), mode);
  const Vec yl = full_conv(e, lo.data(), F), yh = full_conv(e, hi.data(), F);
  const int D = static_cast<int>(yl.size()) / 2;
  cA = center(keep_even(yl, D), n);
  cD = center(keep_even(yh, D), n);
}

inline void dwt_nex(const Vec &x, const Vec &lo, const Vec &hi, Vec &cA, Vec &cD, int n) {
  const int F = static_cast<int>(lo.size());
  const Vec yl = full_conv(x, lo.data(), F), yh = full_conv(x, hi.data(), F);
  const int D = static_cast<int>(yl.size()) / 2;
  cA = center(keep_even(yl, D), n);
  cD = center(keep_even(yh, D), n);
}

inline void dwt_no_extension(const Vec &x, const Vec &lo, const Vec &hi, Vec &cA, Vec &cD, int n) {
  const int F = static_cast<int>(lo.size());
  cA = keep_even(full_conv(x, lo.data(), F), n);
  cD = keep_even(full_conv(x, hi.data(), F), n);
}

inline Vec feed_even(const Vec &c) {
  Vec u(2 * c.size() + 1);
  dyadup_1D_feed_even(c.data(), static_cast<int>(c.size()), u.data(), static_cast<int>(u.size()));
  return u;
}

inline Vec feed_odd(const Vec &c) {
  Vec u(2 * c.size() - 1);
  dyadup_1D_feed_odd(c.data(), static_cast<int>(c.size()), u.data(), static_cast<int>(u.size()));
  return u;
}

// Sum of the branches, detail branch plus approximation branch.
inline Vec branch_sum(const Vec &a, const Vec &d) {
  Vec s(a.size());
  for (size_t k = 0; k < s.size(); ++k) s[k] = d[k] + a[k];
  return s;
}

// idwt_neo (and its one-branch twins when cD is empty): feed_even, full
// convolution, add, centred crop.
inline Vec idwt_neo(const Vec &cA, const Vec &cD, const Vec &lo, const Vec &hi, int m) {
  const int F = static_cast<int>(lo.size());
  Vec s = full_conv(feed_even(cA), lo.data(), F);
  if (!cD.empty()) s = branch_sum(s, full_conv(feed_even(cD), hi.data(), F));
  return center(s, m);
}

// idwt_complete (and twins): feed_odd, full convolution, add, and the window
// that starts one sample after the centred one.
inline Vec idwt_complete(const Vec &cA, const Vec &cD, const Vec &lo, const Vec &hi, int m) {
  const int F = static_cast<int>(lo.size());
  Vec s = full_conv(feed_odd(cA), lo.data(), F);
  if (!cD.empty()) s = branch_sum(s, full_conv(feed_odd(cD), hi.data(), F));
  const int N = static_cast<int>(s.size());
  const int first = static_cast<int>(2 + (N - m) / 2.0);
  Vec out(m);
  wkeep_1D_index(s.data(), N, out.data(), m, first);
  return out;
}

inline Vec idwt_complete_ex(const Vec &cA, const Vec &cD, const Vec &lo, const Vec &hi, int m, int mode) {
  const int F = static_cast<int>(lo.size()), n = static_cast<int>(cA.size()), E = n + 2 * F - 2;
  const Vec eA = extend_center(cA.data(), n, E, mode);
  const Vec eD = cD.empty() ? Vec{} : extend_center(cD.data(), n, E, mode);
  return idwt_complete(eA, eD, lo, hi, m);
}

inline Vec random_vec(std::mt19937_64 &rng, int n) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec v(n);
  for (auto &x : v) x = u(rng);
  return v;
}

// Equal bit for bit, except that -0 and +0 count as equal.
inline bool same_bits(const Vec &a, const Vec &b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (!(a[k] == b[k]) && !(std::isnan(a[k]) && std::isnan(b[k]))) return false;
  return true;
}

}  // namespace ref
