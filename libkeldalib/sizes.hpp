// The size rules of the library, each written once: derived lengths computed
// in 64 bits and refused when they leave int, the output lengths of every
// transform per mode, what each transform serves, and the consistency of a
// length vector or size table with the coefficient vector it describes.
// Every exported function checks its sizes here before it touches memory;
// the tests and the gateway layer use the same rules.
#pragma once

#include <climits>

namespace kelda::sizes {

// A derived length, computed in 64 bits, that a call may use as an int.
constexpr bool fits_int(long long v) noexcept { return v >= 0 && v <= INT_MAX; }

// ---------------------------------------------------------------- checked arithmetic
// a * b and a + b as ints, or false when the result leaves [0, INT_MAX].
constexpr bool mul(long long a, long long b, int &out) noexcept {
  if (a < 0 || b < 0) return false;
  if (a != 0 && b > INT_MAX / a) return false;
  out = static_cast<int>(a * b);
  return true;
}
constexpr bool add(long long a, long long b, int &out) noexcept {
  const long long s = a + b;  // operands are ints: no 64-bit overflow
  if (!fits_int(s)) return false;
  out = static_cast<int>(s);
  return true;
}

// ---------------------------------------------------------------- discrete transforms

// ---------------------------------------------------------------- stationary transform

// ---------------------------------------------------------------- continuous transform

// ---------------------------------------------------------------- dual-tree transform

}  // namespace kelda::sizes
