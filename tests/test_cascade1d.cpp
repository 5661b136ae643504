// The one-pass multi-level decomposition gives the bits of dwt_neo applied
// level by level, in every mode, for short, odd and just-long-enough levels,
// several filter lengths and blocks small enough that every level crosses
// many block boundaries and moves its window often, on every instruction set.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cascade1d.hpp"
#include "kelda.h"
#include "kernels.hpp"
#include "reference.hpp"
#include "scratch.hpp"
#include "sizes.hpp"

namespace {

using ref::Vec;
namespace k = kelda::kernel;
namespace sizes = kelda::sizes;

constexpr int kModes = 9;  // ZPD ... PER

// The length vector of the deepest decomposition, at most `most` levels,
// whose every level serves its input in `mode`.
std::vector<int> lengths_for(int L, int F, int mode, int most) {
  std::vector<int> down = {L};  // signal, level 1, level 2, ...
  while (static_cast<int>(down.size()) <= most && sizes::dwt_neo_serves(down.back(), F, mode))
    down.push_back(static_cast<int>(sizes::dwt_len(down.back(), F, mode)));
  const int N = static_cast<int>(down.size()) - 1;
  std::vector<int> len(N + 2);
  for (int i = 0; i <= N; ++i) len[N + 1 - i] = down[i];
  len[0] = len[1];
  return len;
}

// dwt_neo level by level: details packed from the end, the last
// approximation first.
Vec level_by_level(const Vec &x, const Vec &lo, const Vec &hi, const std::vector<int> &len, int mode) {
  const int N = static_cast<int>(len.size()) - 2, F = static_cast<int>(lo.size());
  int total = 0;
  for (int i = 0; i <= N; ++i) total += len[i];
  Vec want(total), a = x;
  int end = total;
  for (int i = 0; i < N; ++i) {
    const int n = len[N - i];
    Vec cA(n), cD(n);
    dwt_neo(a.data(), static_cast<int>(a.size()), lo.data(), hi.data(), F, cA.data(), cD.data(), n, mode);
    std::copy(cD.begin(), cD.end(), want.begin() + (end - n));
    end -= n;
    a = cA;
  }
  std::copy(a.begin(), a.end(), want.begin());
  return want;
}

Vec cascade(const Vec &x, const Vec &lo, const Vec &hi, const std::vector<int> &len, int mode, long block) {
  const int N = static_cast<int>(len.size()) - 2, F = static_cast<int>(lo.size());
  int total = 0;
  for (int i = 0; i <= N; ++i) total += len[i];
  Vec coefs(total, NAN);
  kelda::scratch::Buffer s;
  EXPECT_TRUE(s.ensure(static_cast<std::size_t>(kelda::cascade1d::scratch_length(len.data(), N, F, mode, block))));
  kelda::cascade1d::decompose(x.data(), lo.data(), hi.data(), F, len.data(), N, mode, coefs.data(), block, s.data());
  return coefs;
}

TEST(Cascade1d, SameBitsAsLevelByLevel) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(17);
  for (int F : {1, 2, 3, 4, 7, 12, 20}) {
    const Vec lo = ref::random_vec(rng, F), hi = ref::random_vec(rng, F);
    // Levels with just enough samples (F, F + 1), short odd ones, and long
    // ones whose deeper levels also cross blocks; PER makes odd levels even.
    for (int L : {F, F + 1, F + 2, 2 * F + 1, 8 * F + 7, 97, 300, 1001, 4099}) {
      const Vec x = ref::random_vec(rng, L);
      for (int mode = 0; mode < kModes; ++mode) {
        const std::vector<int> len = lengths_for(L, F, mode, 40);
        if (len.size() < 3) continue;  // not even one level
        const Vec want = level_by_level(x, lo, hi, len, mode);
        for (long block : {1L, 2L, 3L, 5L, 16L, 64L, kelda::cascade1d::kBlock}) {
          for (k::Vectors v : {k::Vectors::baseline, k::Vectors::avx2, k::Vectors::avx512}) {
            if (v > widest || (v != widest && block != 3)) continue;
            k::limit_vectors(v);
            EXPECT_TRUE(ref::same_bits(cascade(x, lo, hi, len, mode, block), want))
                << "F=" << F << " L=" << L << " mode " << mode << " levels " << len.size() - 2 << " block " << block
                << " set " << static_cast<int>(v);
          }
          k::limit_vectors(widest);
        }
      }
    }
  }
}

// Two-tap filters take three levels at a time, with narrower vectors than
// AVX-512 only on levels of 2^21 samples or more: the same bits with every
// set, at several hand-over sizes, in every mode, for an odd length whose
// last coefficients read the extension.
TEST(Cascade1d, LongTwoTapLevelsThreeAtATime) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(29);
  const Vec lo = ref::random_vec(rng, 2), hi = ref::random_vec(rng, 2);
  const int L = (1 << 21) + 37;
  const Vec x = ref::random_vec(rng, L);
  for (int mode = 0; mode < kModes; ++mode) {
    const std::vector<int> len = lengths_for(L, 2, mode, 40);
    const Vec want = level_by_level(x, lo, hi, len, mode);
    for (long block : {64L, 100L, kelda::cascade1d::kBlock})
      for (k::Vectors v : {k::Vectors::baseline, k::Vectors::avx2, k::Vectors::avx512}) {
        if (v > widest || (v != widest && block != 100)) continue;
        k::limit_vectors(v);
        EXPECT_TRUE(ref::same_bits(cascade(x, lo, hi, len, mode, block), want))
            << "mode " << mode << " block " << block << " set " << static_cast<int>(v);
      }
    k::limit_vectors(widest);
  }
}

// The scratch stays a few blocks per level however long the signal.
TEST(Cascade1d, ScratchDoesNotGrowWithTheSignal) {
  const int F = 8;
  const long block = kelda::cascade1d::kBlock;
  for (int mode : {SYMH, PER}) {
    const std::vector<int> len = lengths_for(1 << 26, F, mode, 40);
    const int N = static_cast<int>(len.size()) - 2;
    EXPECT_LT(kelda::cascade1d::scratch_length(len.data(), N, F, mode, block), 20L * block * N) << mode;
  }
}

}  // namespace
