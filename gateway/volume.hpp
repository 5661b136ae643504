// Scilab's arrays of three dimensions as the commands read and create them.
#pragma once

#include <climits>
#include <vector>

#include "args.hpp"
#include "sizes.hpp"

namespace kelda::gateway {

struct Volume {
  const double *data = nullptr;
  int d[3] = {0, 0, 0};
};

// The real array at `pos` (the form validator has checked its kind): three
// dimensions, or with `flat_ok` also a matrix, read as one of depth 1
// (Scilab drops a trailing dimension of 1).
inline Volume volume_at(const Args &a, int pos, bool flat_ok = false) {
  int *dims = nullptr, ndims = 0;
  double *data = nullptr;
  if (kelda_gwsupport_GetRealHypermatofdouble(a.ctx(), a.name(), pos, &dims, &ndims, &data) != KELDA_GWSUPPORT_OK)
    throw Refusal{};
  if ((ndims != 3 && !(flat_ok && ndims == 2)) || kelda_gwsupport_IsVarComplex(a.ctx(), pos))
    a.refuse("argument #%d must be a real array of three dimensions.", pos);
  Volume v;
  v.data = data;
  for (int k = 0; k < ndims; ++k) v.d[k] = dims[k];
  if (ndims == 2) v.d[2] = 1;
  return v;
}

// Values of a d[0] x d[1] x d[2] volume, refused when they do not fit an int.
inline int volume_count(const Args &a, const long long d[3]) {
  int n12 = 0, n = 0;
  if (!sizes::fits_int(d[0]) || !sizes::fits_int(d[1]) || !sizes::fits_int(d[2]) || !sizes::mul(d[0], d[1], n12) ||
      !sizes::mul(n12, d[2], n))
    a.refuse("a %lld-by-%lld-by-%lld array would hold more than %d values.", d[0], d[1], d[2], INT_MAX);
  return n;
}

// Output `slot` as a 3-D array of the given sizes, copied from `values`.
inline void output_volume(const Args &a, int slot, const long long d[3], std::vector<double> &values) {
  int dims[3] = {static_cast<int>(d[0]), static_cast<int>(d[1]), static_cast<int>(d[2])};
  if (kelda_gwsupport_CreateHypermatOfDouble(a.ctx(), a.name(), slot, dims, 3, values.data()) != KELDA_GWSUPPORT_OK)
    throw Refusal{};
}

}  // namespace kelda::gateway
