// Inputs shared by the benchmarks.
#pragma once

#include <random>
#include <vector>

namespace bench {

// n uniform samples in [-1, 1), the same for the same seed.
inline std::vector<double> random_vec(std::size_t n, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> v(n);
  for (auto &x : v) x = u(rng);
  return v;
}

}  // namespace bench
