// Multi-level decomposition and reconstruction of 2^20 samples to the deepest
// admissible level, with filters from the registry, in SYMH and PER.
// Benchmarks are named <transform>/<wavelet>/<mode>.
#include <benchmark/benchmark.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "kelda.h"

namespace {

constexpr int kLength = 1 << 20;

// Everything one benchmark needs, built before its loop: the signal, the filters, and a
// coefficient buffer sized for the chosen level and mode.
struct Setup {
  std::vector<double> x, lowD, highD, lowR, highR, coefs;
  std::vector<int> lengths;
  int F = 0, level = 0, mode = SYMH;
};

Setup make(const char *wavelet, int mode) {
  Setup s;
  int row = -1;
  wavelet_fun_parser(wavelet, &row);
  filter_bank a{0, nullptr, nullptr}, r{0, nullptr, nullptr};
  wi[row].analysis(wi[row].member, &a);
  wi[row].synthesis(wi[row].member, &r);
  s.F = a.length;
  s.lowD.assign(a.low, a.low + a.length);
  s.highD.assign(a.high, a.high + a.length);
  s.lowR.assign(r.low, r.low + r.length);
  s.highR.assign(r.high, r.high + r.length);
  int ok = 0;
  // Sets the level from the signal and filter lengths; longer filters allow fewer levels.
  wave_len_validate(kLength, s.F, &s.level, &ok);
  s.mode = mode;
  int status = 0;
  dwt_write(ei[mode].name, &status);  // the lengths follow the current mode
  s.lengths.resize(s.level + 2);
  wave_dec_len_cal(s.F, kLength, s.level, s.lengths.data());
  // Puts the current mode back to symh so that a PER set-up does not affect later length
  // calculations. The transforms themselves get their mode as an argument.
  dwt_write("symh", &status);
  // Adds the first level + 1 entries, the approximation and the details, and leaves out the last
  // of the level + 2.
  s.coefs.resize(std::accumulate(s.lengths.begin(), s.lengths.begin() + s.level + 1, 0));
  // A fixed seed gives every wavelet and mode the same samples.
  std::mt19937_64 rng(1);
  std::normal_distribution<double> g;
  s.x.resize(kLength);
  for (double &v : s.x) v = g(rng);
  return s;
}

// Timed by BM_wavedec, but run once as set-up by BM_waverec, which needs its coefficients.
void decompose(Setup &s) {
  wavedec(s.x.data(), kLength, s.coefs.data(), static_cast<int>(s.coefs.size()), s.lowD.data(), s.highD.data(), s.F,
          s.lengths.data(), static_cast<int>(s.lengths.size()), s.level, s.mode);
}

void BM_wavedec(benchmark::State &state, const char *wavelet, int mode) {
  Setup s = make(wavelet, mode);
  for (auto _ : state) {
    decompose(s);
    benchmark::DoNotOptimize(s.coefs.data());
    benchmark::ClobberMemory();
  }
  // Reported because the depth varies with the filter length, which matters when times are
  // compared across wavelets.
  state.counters["level"] = s.level;
  state.SetItemsProcessed(state.iterations() * kLength);
}

void BM_waverec(benchmark::State &state, const char *wavelet, int mode) {
  Setup s = make(wavelet, mode);
  decompose(s);
  std::vector<double> out(kLength);
  for (auto _ : state) {
    waverec(s.coefs.data(), static_cast<int>(s.coefs.size()), out.data(), kLength, s.lowR.data(), s.highR.data(), s.F,
            s.lengths.data(), static_cast<int>(s.lengths.size()), s.level, s.mode);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["level"] = s.level;
  state.SetItemsProcessed(state.iterations() * kLength);
}

// Initialising this constant runs the lambda before main, so the benchmarks are registered by the
// time BENCHMARK_MAIN runs them. Five wavelets, two modes and two transforms give 20; the value 0
// itself carries no meaning.
const int registered = [] {
  for (const char *w : {"db2", "db8", "db20", "sym8", "bior4.4"})
    for (int mode : {SYMH, PER}) {
      const std::string tail = std::string("/") + w + "/" + ei[mode].name;
      // The name is only needed during the call, but w is kept until the benchmark runs; it points
      // to a string literal, so it stays valid.
      benchmark::RegisterBenchmark(("wavedec" + tail).c_str(), BM_wavedec, w, mode)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(("waverec" + tail).c_str(), BM_waverec, w, mode)->Unit(benchmark::kMillisecond);
    }
  return 0;
}();

}  // namespace

BENCHMARK_MAIN();
