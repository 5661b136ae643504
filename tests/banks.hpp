// Filter banks and small helpers shared by the transform suites: banks
// written out from a scaling filter (so a suite need not depend on the filter
// tables), banks taken from the registry, the coefficient count of one level,
// the shortest signal a mode can extend, and a scope that sets the current
// extension mode.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kelda.h"

namespace banks {

using Vec = std::vector<double>;

// The four filters of one wavelet as its initializers deliver them.
struct Bank {
  std::string name;
  Vec lowD, highD, lowR, highR;
  int F() const { return static_cast<int>(lowD.size()); }
};

// Orthogonal bank from a scaling filter h: lowR = h, highR[k] = (-1)^k h[F-1-k],
// the decomposition pair is the synthesis pair reversed.
inline Bank orthogonal(const std::string &name, const Vec &h) {
  const int F = static_cast<int>(h.size());
  Bank b{name, {}, {}, h, Vec(F)};
  for (int k = 0; k < F; ++k) b.highR[k] = (k % 2 ? -1.0 : 1.0) * h[F - 1 - k];
  b.lowD.assign(b.lowR.rbegin(), b.lowR.rend());
  b.highD.assign(b.highR.rbegin(), b.highR.rend());
  return b;
}

inline const Bank &haar() {
  static const Bank b = orthogonal("haar", {1 / std::sqrt(2.0), 1 / std::sqrt(2.0)});
  return b;
}

// db2 in closed form.
inline const Bank &db2() {
  static const Bank b = [] {
    const double s3 = std::sqrt(3.0), d = 4 * std::sqrt(2.0);
    return orthogonal("db2", {(1 + s3) / d, (3 + s3) / d, (3 - s3) / d, (1 - s3) / d});
  }();
  return b;
}

// The bank that the registry's initializers hand out for row `row` of wi.
inline Bank registry_bank(int row) {
  filter_bank a{0, nullptr, nullptr}, s{0, nullptr, nullptr};
  wi[row].analysis(wi[row].member, &a);
  wi[row].synthesis(wi[row].member, &s);
  return Bank{wi[row].wname, Vec(a.low, a.low + a.length), Vec(a.high, a.high + a.length),
              Vec(s.low, s.low + s.length), Vec(s.high, s.high + s.length)};
}

inline Bank registry_bank(const char *name) {
  int row = -1;
  wavelet_fun_parser(name, &row);
  EXPECT_GE(row, 0) << name;
  return registry_bank(std::max(row, 0));
}

inline double max_abs(const Vec &v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// How far an orthogonal scaling filter is from an orthonormal one: its sum
// against sqrt(2), its energy against 1 and its products with its own even
// shifts against 0.
inline double orthonormality_defect(const Vec &h) {
  const int F = static_cast<int>(h.size());
  double sum = 0, energy = 0, shift = 0;
  for (double v : h) sum += v, energy += v * v;
  for (int m = 2; m < F; m += 2) {
    double p = 0;
    for (int i = 0; i + m < F; ++i) p += h[i] * h[i + m];
    shift = std::max(shift, std::fabs(p));
  }
  return std::max({std::fabs(sum - std::sqrt(2.0)), std::fabs(energy - 1), shift});
}

// Coefficients of one level of a len-sample signal with an F-tap filter.
inline int neo_size(int len, int F, int mode) { return mode == PER ? (len + 1) / 2 : (len + F - 1) / 2; }

// Shortest signal each mode can extend by `by` samples at each end.
inline int shortest(int by, int mode) {
  switch (mode) {
    case SYMW: case ASYMW: return by + 1;
    case SYMH: case ASYMH: case PPD: case PER: return std::max(by, 1);
    case SP1: return 2;
    default: return 1;
  }
}

// Sets the current extension mode for one scope and puts the old one back.
class ModeScope {
 public:
  explicit ModeScope(int mode) : old_(getdwtMode()) { set(mode); }
  ~ModeScope() { set(old_); }
  ModeScope(const ModeScope &) = delete;
  ModeScope &operator=(const ModeScope &) = delete;

 private:
  static void set(int mode) {
    int status = -1;
    dwt_write(ei[mode].name, &status);  // the first nine rows name modes 0 ... 8
    EXPECT_EQ(status, 0);
    EXPECT_EQ(getdwtMode(), mode);
  }
  int old_;
};

}  // namespace banks
