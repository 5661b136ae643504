// Size rules of the discrete commands, each written once for every gateway.
#pragma once

#include <vector>

#include "kelda.h"
#include "sizes.hpp"

namespace kelda::gateway::rules {

// Coefficients of each kind that one level makes of L samples: ceil(L / 2) in
// PER, floor((L + F - 1) / 2) in every other mode.
constexpr long long coef_length(long long L, long long F, int mode) noexcept {
  return mode == PER ? (L + 1) / 2 : (L + F - 1) / 2;
}

// Fewest samples a forward level can extend by F at each end: the mirrors
// and periods cannot reach past the signal (whole-point mirrors not even to
// its far edge), SP1 needs two samples for its slope.
constexpr int forward_min_length(int F, int mode) noexcept {
  switch (mode) {
    case SYMH: case ASYMH: case PPD: case PER: return F;
    case SYMW: case ASYMW: return F + 1;
    case SP1: return 2;
    default: return 1;
  }
}

// The first entry of an N-level length vector (N + 2 entries) that breaks
// the rule for filters of length F in `mode` (entry N + 1 the signal length,
// at least 1; entries N .. 1 each from the entry above; entry 0 = entry 1),
// or -1 when it holds; then `total` is the length of the coefficient vector
// it describes, entries 0 .. N summed.
inline int length_vector_break(const std::vector<int> &lv, int F, int mode, long long &total) noexcept {
  const int N = static_cast<int>(lv.size()) - 2;
  if (N < 1 || lv[static_cast<std::size_t>(N + 1)] < 1) return N + 1;
  total = 0;
  for (int k = N; k >= 1; --k) {
    const auto i = static_cast<std::size_t>(k);
    if (lv[i] != coef_length(lv[i + 1], F, mode)) return k;
    total += lv[i];
  }
  if (lv[0] != lv[1]) return 0;
  total += lv[0];
  return -1;
}

}  // namespace kelda::gateway::rules
