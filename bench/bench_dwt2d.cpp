// Multi-level 2-D decomposition and reconstruction of a square matrix over
// five levels (db4, sym8; 2048 x 2048, and 256 x 256 for instruction counts
// under callgrind), and one 3-D level of a cube (db2, db4; 256^3, 128^3, and
// 64^3 for callgrind), in SYMH. Each benchmark also reports the peak of the memory the library
// allocated during one call, over the size of the input (the allocation
// functions defined below count it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>

#include "inputs.hpp"
#include "kelda.h"

namespace {

std::atomic<long> live{0}, peak{0};

void count(long bytes) {
  const long now = live += bytes;
  long old = peak.load();
  while (now > old && !peak.compare_exchange_weak(old, now)) {
  }
}

}  // namespace

// The allocation functions of this executable count the bytes in use (as
// the allocator reports them) and hand every call to glibc's own allocator,
// so the library allocates exactly as it would without them.
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_memalign(std::size_t, std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void __libc_free(void *);

void *malloc(std::size_t n) {
  void *p = __libc_malloc(n);
  if (p != nullptr) count(static_cast<long>(malloc_usable_size(p)));
  return p;
}
void *calloc(std::size_t k, std::size_t n) {
  void *p = __libc_calloc(k, n);
  if (p != nullptr) count(static_cast<long>(malloc_usable_size(p)));
  return p;
}
void *realloc(void *q, std::size_t n) {
  const long before = q != nullptr ? static_cast<long>(malloc_usable_size(q)) : 0;
  void *p = __libc_realloc(q, n);
  if (p != nullptr) count(static_cast<long>(malloc_usable_size(p)) - before);
  return p;
}
void *aligned_alloc(std::size_t a, std::size_t n) {
  void *p = __libc_memalign(a, n);
  if (p != nullptr) count(static_cast<long>(malloc_usable_size(p)));
  return p;
}
int posix_memalign(void **out, std::size_t a, std::size_t n) {
  void *p = __libc_memalign(a, n);
  if (p == nullptr) return 12;  // ENOMEM
  count(static_cast<long>(malloc_usable_size(p)));
  *out = p;
  return 0;
}
void free(void *p) {
  if (p == nullptr) return;
  count(-static_cast<long>(malloc_usable_size(p)));
  __libc_free(p);
}
}

namespace {

using bench::random_vec;

struct Bank {
  std::vector<double> lowD, highD, lowR, highR;
  int L;
};

Bank bank(const char *name) {
  int row = -1;
  wavelet_fun_parser(name, &row);
  filter_bank a{0, nullptr, nullptr}, s{0, nullptr, nullptr};
  wi[row].analysis(wi[row].member, &a);
  wi[row].synthesis(wi[row].member, &s);
  return {{a.low, a.low + a.length}, {a.high, a.high + a.length}, {s.low, s.low + s.length},
          {s.high, s.high + s.length}, a.length};
}

const char *kWavelets[] = {"db4", "sym8"};
const char *kWavelets3[] = {"db2", "db4"};
constexpr int kLevels = 5;

// Peak bytes the library held during fn(), over the input's bytes.
template <class Fn>
double peak_ratio(Fn fn, std::size_t inputDoubles) {
  const long base = live.load();
  peak = base;
  fn();
  return static_cast<double>(peak.load() - base) / (8.0 * static_cast<double>(inputDoubles));
}

struct Decomposition {
  std::vector<int> S;
  std::vector<double> C;
};

Decomposition decompose(const std::vector<double> &x, int side, const Bank &b) {
  Decomposition d{std::vector<int>(2 * (kLevels + 2)), {}};
  matrix_wavedec_len_cal(side, side, kLevels, b.L, d.S.data());
  int T = 0;
  wave_mem_cal(d.S.data(), kLevels, &T);
  d.C.assign(T, 0.0);
  wavedec2(x.data(), side, side, b.lowD.data(), b.highD.data(), b.L, d.S.data(), d.C.data(), T, kLevels, SYMH);
  return d;
}

void BM_wavedec2(benchmark::State &state) {
  const Bank b = bank(kWavelets[state.range(0)]);
  const int side = static_cast<int>(state.range(1));
  const auto x = random_vec(static_cast<std::size_t>(side) * side, 1);
  Decomposition d = decompose(x, side, b);
  const int T = static_cast<int>(d.C.size());
  for (auto _ : state) {
    wavedec2(x.data(), side, side, b.lowD.data(), b.highD.data(), b.L, d.S.data(), d.C.data(), T, kLevels, SYMH);
    benchmark::DoNotOptimize(d.C.data());
    benchmark::ClobberMemory();
  }
  state.counters["peak_scratch_over_input"] = peak_ratio(
      [&] { wavedec2(x.data(), side, side, b.lowD.data(), b.highD.data(), b.L, d.S.data(), d.C.data(), T, kLevels, SYMH); },
      x.size());
  state.SetLabel(kWavelets[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * x.size());
}

void BM_waverec2(benchmark::State &state) {
  const Bank b = bank(kWavelets[state.range(0)]);
  const int side = static_cast<int>(state.range(1));
  const auto x = random_vec(static_cast<std::size_t>(side) * side, 1);
  const Decomposition d = decompose(x, side, b);
  const int T = static_cast<int>(d.C.size());
  std::vector<double> out(x.size());
  auto call = [&] {
    waverec2(d.C.data(), T, b.lowR.data(), b.highR.data(), b.L, out.data(), side, side, d.S.data(), kLevels, SYMH);
  };
  for (auto _ : state) {
    call();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["peak_scratch_over_input"] = peak_ratio(call, x.size());
  state.SetLabel(kWavelets[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * x.size());
}

void BM_dwt3(benchmark::State &state) {
  const Bank b = bank(kWavelets3[state.range(0)]);
  const int cube = static_cast<int>(state.range(1));
  const auto x = random_vec(static_cast<std::size_t>(cube) * cube * cube, 2);
  const int o = (cube + b.L - 1) / 2;
  std::vector<double> out(8 * static_cast<std::size_t>(o) * o * o);
  auto call = [&] {
    dwt3(x.data(), cube, cube, cube, out.data(), 0, 0, 0, o, o, o, b.lowD.data(), b.highD.data(), b.lowD.data(),
         b.highD.data(), b.lowD.data(), b.highD.data(), b.L, b.L, b.L, SYMH);
  };
  for (auto _ : state) {
    call();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["peak_scratch_over_input"] = peak_ratio(call, x.size());
  state.SetLabel(kWavelets3[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * x.size());
}

void BM_idwt3(benchmark::State &state) {
  const Bank b = bank(kWavelets3[state.range(0)]);
  const int cube = static_cast<int>(state.range(1));
  const int o = (cube + b.L - 1) / 2;
  const auto in = random_vec(8 * static_cast<std::size_t>(o) * o * o, 3);
  std::vector<double> out(static_cast<std::size_t>(cube) * cube * cube);
  auto call = [&] {
    idwt3(in.data(), o, o, o, out.data(), cube, cube, cube, b.lowR.data(), b.highR.data(), b.lowR.data(),
          b.highR.data(), b.lowR.data(), b.highR.data(), b.L, b.L, b.L);
  };
  for (auto _ : state) {
    call();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  // The reconstructed volume is the matrix the scratch is compared with.
  state.counters["peak_scratch_over_input"] = peak_ratio(call, out.size());
  state.SetLabel(kWavelets3[state.range(0)]);
  state.SetItemsProcessed(state.iterations() * out.size());
}

}  // namespace

// Arguments: the wavelet (an index into kWavelets or kWavelets3) and the side.
BENCHMARK(BM_wavedec2)->ArgsProduct({{0, 1}, {2048, 256}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_waverec2)->ArgsProduct({{0, 1}, {2048, 256}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dwt3)->ArgsProduct({{0, 1}, {256, 128, 64}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_idwt3)->ArgsProduct({{0, 1}, {256, 128, 64}})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
