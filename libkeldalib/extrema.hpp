// The running extremum of a vector, shared by the array primitives and the
// coefficient coding: it starts from the first element and is replaced only
// by a strictly smaller (or larger) one.
#pragma once

namespace kelda::extrema {

inline double identity(double v) { return v; }
// |v| as v >= 0 ? v : -v (so -0 stays -0, and NaN is negated).
inline double magnitude(double v) { return v >= 0 ? v : -v; }

// Extremum of value(x[i]) over i < n, for n >= 1.
template <double (*value)(double), bool smaller>
double of(const double *x, long n) {
  double best = value(x[0]);
  for (long k = 1; k < n; ++k) {
    const double v = value(x[k]);
    if (smaller ? v < best : v > best) best = v;
  }
  return best;
}

}  // namespace kelda::extrema
