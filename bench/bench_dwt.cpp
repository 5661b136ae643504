// One level of the 1-D transform, forward and inverse, in SYMH.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "inputs.hpp"
#include "kelda.h"

namespace {

using bench::random_vec;

void BM_dwt_neo(benchmark::State &state) {
  const int L = static_cast<int>(state.range(0)), F = static_cast<int>(state.range(1));
  // The taps are random, not a wavelet's: only the time is measured, and no result is checked.
  const auto x = random_vec(L, 1), lo = random_vec(F, 2), hi = random_vec(F, 3);
  // The length of each output band, rounded down: L = 1024 and F = 8 give 1031 / 2 = 515.
  const int n = (L + F - 1) / 2;
  std::vector<double> cA(n), cD(n);
  for (auto _ : state) {
    dwt_neo(x.data(), L, lo.data(), hi.data(), F, cA.data(), cD.data(), n, SYMH);
    benchmark::DoNotOptimize(cA.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * L);
}

void BM_idwt_neo(benchmark::State &state) {
  const int L = static_cast<int>(state.range(0)), F = static_cast<int>(state.range(1));
  const int n = (L + F - 1) / 2;
  // The bands are random too and do not come from a forward call, so out is not a signal to
  // compare with anything.
  const auto cA = random_vec(n, 1), cD = random_vec(n, 2), lo = random_vec(F, 3), hi = random_vec(F, 4);
  std::vector<double> out(L);
  for (auto _ : state) {
    idwt_neo(cA.data(), cD.data(), n, lo.data(), hi.data(), F, out.data(), L);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * L);
}

void sizes(benchmark::internal::Benchmark *b) {
  // Every length is paired with every filter size, nine runs in all. The order {L, F} must match
  // range(0) and range(1) above.
  for (int L : {1 << 10, 1 << 14, 1 << 20})
    for (int F : {2, 8, 20}) b->Args({L, F});
}

}  // namespace

BENCHMARK(BM_dwt_neo)->Apply(sizes);
BENCHMARK(BM_idwt_neo)->Apply(sizes);
BENCHMARK_MAIN();
