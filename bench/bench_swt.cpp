// The stationary transform: swt_out2 and iswt_input2 on 2^16 samples over
// six levels, swt2_output4_step and iswt2_input4_step on a 512 x 512 matrix
// over three levels, db4 from the registry.
#include <benchmark/benchmark.h>

#include <vector>

#include "inputs.hpp"
#include "kelda.h"

namespace {

using bench::random_vec;

struct Bank {
  std::vector<double> lowD, highD, lowR, highR;
  int L;
};

// Calls the Daubechies initialisers directly with member 4, so no name look-up is needed, and
// copies the taps into vectors the Bank owns.
Bank db4() {
  filter_bank a{0, nullptr, nullptr}, s{0, nullptr, nullptr};
  daubechies_analysis_initialize(4, &a);
  daubechies_synthesis_initialize(4, &s);
  return {{a.low, a.low + a.length}, {a.high, a.high + a.length}, {s.low, s.low + s.length},
          {s.high, s.high + s.length}, a.length};
}

constexpr int kLength = 1 << 16, kLevels = 6;
constexpr int kSide = 512, kLevels2 = 3;

// The timing loop shared by the four benchmarks. The caller's lambda holds references to its
// buffers, which must outlive this call; out points into one of the outputs so that the compiler
// keeps the writes.
template <class Fn>
void run(benchmark::State &state, Fn call, std::size_t samples, const double *out) {
  for (auto _ : state) {
    call();
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
  // The cast keeps the product signed, as the iteration count is; samples is the input or output
  // size of one level, not multiplied by the levels.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(samples));
}

void BM_swt(benchmark::State &state) {
  const Bank b = db4();
  const auto x = random_vec(kLength, 1);
  // The stationary transform does not halve the signal, so each level keeps kLength values: 6 *
  // 65536 = 393216 doubles in each of the two arrays.
  std::vector<double> swa(kLevels * kLength), swd(swa.size());
  run(state, [&] { swt_out2(x.data(), kLength, swa.data(), swd.data(), kLevels, kLength, b.lowD.data(),
                            b.highD.data(), b.L, kLevels); }, x.size(), swa.data());
}

void BM_iswt(benchmark::State &state) {
  const Bank b = db4();
  // Random coefficients of the right shape are enough for timing, so no forward transform is run
  // first.
  const auto swa = random_vec(kLevels * kLength, 2), swd = random_vec(kLevels * kLength, 3);
  std::vector<double> out(kLength);
  run(state, [&] { iswt_input2(swa.data(), swd.data(), kLevels, kLength, out.data(), kLength, b.lowR.data(),
                               b.highR.data(), b.L); }, out.size(), out.data());
}

void BM_swt2(benchmark::State &state) {
  const Bank b = db4();
  const std::size_t area = static_cast<std::size_t>(kSide) * kSide;
  const auto x = random_vec(area, 4);
  // Each of the four bands holds a full-size matrix per level: 3 * 262144 = 786432 doubles.
  std::vector<double> A(kLevels2 * area), H(A.size()), V(A.size()), D(A.size());
  run(state, [&] { swt2_output4_step(x.data(), kSide, kSide, A.data(), H.data(), V.data(), D.data(), 0, kSide,
                                     b.lowD.data(), b.highD.data(), b.L, kLevels2); }, area, A.data());
}

void BM_iswt2(benchmark::State &state) {
  const Bank b = db4();
  const std::size_t area = static_cast<std::size_t>(kSide) * kSide;
  // The declarators are initialised from left to right, so A.size() is already valid for the
  // others. Different seeds give the bands different values.
  const auto A = random_vec(kLevels2 * area, 5), H = random_vec(A.size(), 6), V = random_vec(A.size(), 7),
             D = random_vec(A.size(), 8);
  std::vector<double> out(area);
  run(state, [&] { iswt2_input4_step(A.data(), H.data(), V.data(), D.data(), kSide, kSide, out.data(), 0, 0,
                                     b.lowR.data(), b.highR.data(), b.L, kLevels2); }, area, out.data());
}

}  // namespace

BENCHMARK(BM_swt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_iswt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_swt2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_iswt2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
