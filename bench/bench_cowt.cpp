// The dual-tree transform against the single tree it is made of: both 1-D
// trees of 2^20 samples over 6 levels (cowavedec, cowaverec) beside one
// 6-level wavedec / waverec of the same signal, and one 2-D tree of a
// 1024 x 1024 matrix over 4 levels (cowavedec2, cowaverec2) beside wavedec2 /
// waverec2. All filters have 10 taps (Farras first stage, Kingsbury Q-shift
// later stages; the single trees use the Q-shift filters throughout), SYMH.
// Both 1-D trees should cost about two single trees, one 2-D tree about one.
#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

#include "inputs.hpp"
#include "kelda.h"

namespace {

using Vec = std::vector<double>;

constexpr int kLength = 1 << 20, kLevels = 6;
constexpr int kSide = 1024, kLevels2 = 4;
constexpr int L = 10;

// Each Bank owns copies of its four filters, D for the forward transform and R for the inverse.
struct Bank {
  Vec lowD, highD, lowR, highR;
};

// The name must be one the registry knows, because row is used directly as an index into wi after
// the look-up.
Bank bank(const char *name) {
  int row = -1;
  wavelet_fun_parser(name, &row);
  // Both banks start empty; the row's analysis and synthesis functions fill in the lengths and the
  // pointers.
  filter_bank a{0, nullptr, nullptr}, r{0, nullptr, nullptr};
  wi[row].analysis(wi[row].member, &a);
  wi[row].synthesis(wi[row].member, &r);
  // Each pointer and length pair becomes an iterator range, so the vectors copy the taps and do
  // not depend on the registry's storage afterwards.
  return {{a.low, a.low + a.length}, {a.high, a.high + a.length}, {r.low, r.low + r.length}, {r.high, r.high + r.length}};
}

// The registry's dual-tree filters: first stage and later stages, per tree.
struct Trees {
  // The index is the tree. The 1-D benchmarks pass both trees to one call, while the 2-D ones use
  // index 0 only.
  Bank first[2] = {bank("fa1"), bank("fa2")};
  Bank later[2] = {bank("ksq1"), bank("ksq2")};
};

// The static is built on the first call and shared after that. Each benchmark calls this before
// its timing loop, so the registry look-ups are never timed.
const Trees &trees() {
  static const Trees t;
  return t;
}

// The 1-D length table (SYMH, the current mode) and the signal.
struct Signal {
  // The members are initialised in the order they are declared and before the constructor body
  // runs, so lengths already has its storage when the table is written into it.
  Vec x = bench::random_vec(kLength, 1);
  // Six levels need 8 entries: one approximation, six details and a last one that is not part of
  // the coefficients.
  std::vector<int> lengths = std::vector<int>(kLevels + 2);
  int T = 0;
  Signal() {
    wave_dec_len_cal(L, kLength, kLevels, lengths.data());
    // Stopping at end() - 1 leaves out that last entry, so T is the number of coefficients one
    // tree produces.
    T = std::accumulate(lengths.begin(), lengths.end() - 1, 0);
  }
};

void BM_cowavedec(benchmark::State &state) {
  const Trees &t = trees();
  // The seed is fixed inside Signal, so the dual-tree and single-tree runs transform the same
  // samples.
  Signal s;
  // Each tree writes its own T coefficients; the two share one length table because all the
  // filters have L taps.
  Vec C1(s.T), C2(s.T);
  for (auto _ : state) {
    // The filters go in by stage and then by tree: first stage of trees 0 and 1, then later stages
    // of trees 0 and 1, low before high each time.
    cowavedec(s.x.data(), kLength, C1.data(), C2.data(), s.T, t.first[0].lowD.data(), t.first[0].highD.data(),
              t.first[1].lowD.data(), t.first[1].highD.data(), t.later[0].lowD.data(), t.later[0].highD.data(),
              t.later[1].lowD.data(), t.later[1].highD.data(), L, s.lengths.data(), kLevels + 2, kLevels, SYMH);
    // Exposing the pointer and clobbering memory make the compiler treat the coefficients as read,
    // so it cannot drop the stores or the call.
    benchmark::DoNotOptimize(C2.data());
    benchmark::ClobberMemory();
  }
  // The status is read after the loop to keep the check out of the timing. Anything but OK marks
  // the run as an error, so a call that failed early is not reported as a fast one.
  if (kelda_status() != KELDA_STATUS_OK) state.SkipWithError(kelda_status_message());
  // Items are input samples, counted once although two trees are computed, so the rate compares
  // directly with the single tree's: twice the work shows as half the rate.
  state.SetItemsProcessed(state.iterations() * kLength);
}

void BM_cowaverec(benchmark::State &state) {
  const Trees &t = trees();
  Signal s;
  Vec C1(s.T), C2(s.T), out(kLength);
  // The inverse needs real coefficients, so one forward call fills C1 and C2 before the timing
  // starts.
  cowavedec(s.x.data(), kLength, C1.data(), C2.data(), s.T, t.first[0].lowD.data(), t.first[0].highD.data(),
            t.first[1].lowD.data(), t.first[1].highD.data(), t.later[0].lowD.data(), t.later[0].highD.data(),
            t.later[1].lowD.data(), t.later[1].highD.data(), L, s.lengths.data(), kLevels + 2, kLevels, SYMH);
  for (auto _ : state) {
    // The synthesis filters follow the same stage and tree order as the analysis filters of the
    // forward call; each tree must be rebuilt with its own pair.
    cowaverec(C1.data(), C2.data(), s.T, out.data(), kLength, t.first[0].lowR.data(), t.first[0].highR.data(),
              t.first[1].lowR.data(), t.first[1].highR.data(), t.later[0].lowR.data(), t.later[0].highR.data(),
              t.later[1].lowR.data(), t.later[1].highR.data(), L, s.lengths.data(), kLevels + 2, kLevels, SYMH);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  if (kelda_status() != KELDA_STATUS_OK) state.SkipWithError(kelda_status_message());
  state.SetItemsProcessed(state.iterations() * kLength);
}

void BM_wavedec(benchmark::State &state) {
  // The single tree uses the later-stage filters of tree 0 at every level. They have the same L
  // taps, so the length table and T match those of the dual-tree runs.
  const Bank &b = trees().later[0];
  Signal s;
  Vec C(s.T);
  for (auto _ : state) {
    wavedec(s.x.data(), kLength, C.data(), s.T, b.lowD.data(), b.highD.data(), L, s.lengths.data(), kLevels + 2,
            kLevels, SYMH);
    benchmark::DoNotOptimize(C.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLength);
}

void BM_waverec(benchmark::State &state) {
  const Bank &b = trees().later[0];
  Signal s;
  Vec C(s.T), out(kLength);
  // Untimed set-up: it produces the coefficients that the loop rebuilds from.
  wavedec(s.x.data(), kLength, C.data(), s.T, b.lowD.data(), b.highD.data(), L, s.lengths.data(), kLevels + 2,
          kLevels, SYMH);
  for (auto _ : state) {
    waverec(C.data(), s.T, out.data(), kLength, b.lowR.data(), b.highR.data(), L, s.lengths.data(), kLevels + 2,
            kLevels, SYMH);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kLength);
}

// The matrix, its size table (SYMH, the current mode) and T.
struct Matrix {
  Vec x = bench::random_vec(static_cast<std::size_t>(kSide) * kSide, 2);
  // Two numbers, rows and columns, for each of kLevels2 + 2 entries: 2 * (4 + 2) = 12 ints.
  std::vector<int> S = std::vector<int>(2 * (kLevels2 + 2));
  int T = 0;
  // The order matters: the first call fills S, and the second derives the total coefficient count
  // T from it.
  Matrix() {
    matrix_wavedec_len_cal(kSide, kSide, kLevels2, L, S.data());
    wave_mem_cal(S.data(), kLevels2, &T);
  }
};

void BM_cowavedec2(benchmark::State &state) {
  const Trees &t = trees();
  Matrix mx;
  Vec C(mx.T);
  for (auto _ : state) {
    // Unlike wavedec2, this call takes no size table. C is still sized by the T that Matrix
    // computes, the same as for the single tree.
    cowavedec2(mx.x.data(), kSide, kSide, t.first[0].lowD.data(), t.first[0].highD.data(), t.later[0].lowD.data(),
               t.later[0].highD.data(), L, 0, C.data(), mx.T, kLevels2, SYMH);
    benchmark::DoNotOptimize(C.data());
    benchmark::ClobberMemory();
  }
  if (kelda_status() != KELDA_STATUS_OK) state.SkipWithError(kelda_status_message());
  // One item is one matrix element, 1024 * 1024 = 1048576 per iteration, the same count as the 1-D
  // benchmarks have samples.
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_cowaverec2(benchmark::State &state) {
  const Trees &t = trees();
  Matrix mx;
  Vec C(mx.T), out(mx.x.size());
  // Only tree 0's filters are used here, and the inverse below must be given the matching
  // synthesis pairs.
  cowavedec2(mx.x.data(), kSide, kSide, t.first[0].lowD.data(), t.first[0].highD.data(), t.later[0].lowD.data(),
             t.later[0].highD.data(), L, 0, C.data(), mx.T, kLevels2, SYMH);
  for (auto _ : state) {
    cowaverec2(C.data(), mx.T, t.first[0].lowR.data(), t.first[0].highR.data(), t.later[0].lowR.data(),
               t.later[0].highR.data(), L, out.data(), kSide, kSide, 0, kLevels2, SYMH);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  if (kelda_status() != KELDA_STATUS_OK) state.SkipWithError(kelda_status_message());
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_wavedec2(benchmark::State &state) {
  const Bank &b = trees().later[0];
  Matrix mx;
  Vec C(mx.T);
  for (auto _ : state) {
    wavedec2(mx.x.data(), kSide, kSide, b.lowD.data(), b.highD.data(), L, mx.S.data(), C.data(), mx.T, kLevels2,
             SYMH);
    benchmark::DoNotOptimize(C.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_waverec2(benchmark::State &state) {
  const Bank &b = trees().later[0];
  Matrix mx;
  Vec C(mx.T), out(mx.x.size());
  // The size table filled by Matrix serves both this untimed forward call and the timed inverse,
  // so the two agree on where each band lies in C.
  wavedec2(mx.x.data(), kSide, kSide, b.lowD.data(), b.highD.data(), L, mx.S.data(), C.data(), mx.T, kLevels2, SYMH);
  for (auto _ : state) {
    waverec2(C.data(), mx.T, b.lowR.data(), b.highR.data(), L, out.data(), kSide, kSide, mx.S.data(), kLevels2, SYMH);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

}  // namespace

// Each dual-tree benchmark is registered just before its single-tree counterpart, so the two
// appear on neighbouring lines of the report.
BENCHMARK(BM_cowavedec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_wavedec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cowaverec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_waverec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cowavedec2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_wavedec2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cowaverec2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_waverec2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
