// The convolution kernels give the same bits on every instruction set the
// processor runs (baseline, AVX2, AVX-512), with and without signal pieces,
// dilated or not, for every filter length up to past the register-blocked
// limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kernels.hpp"
#include "scratch.hpp"
#include "reference.hpp"

namespace {

using ref::Vec;
namespace k = kelda::kernel;

// The three pieces of a signal as the kernels take them: head, x[0 .. L), tail.
k::Pieces pieces(const Vec &head, const double *x, long L, const Vec &tail) {
  k::Pieces p;
  p.data[0] = head.data(), p.len[0] = static_cast<long>(head.size());
  p.data[1] = x, p.len[1] = L;
  p.data[2] = tail.data(), p.len[2] = static_cast<long>(tail.size());
  return p;
}

// The same pieces one after the other.
Vec concatenated(const Vec &head, const Vec &x, const Vec &tail) {
  Vec j = head;
  j.insert(j.end(), x.begin(), x.end());
  j.insert(j.end(), tail.begin(), tail.end());
  return j;
}

// Room for an output of `len` values in `buf`, which it fills with `mark`:
// the output starts at least 8 values in, `off` doubles past a 64-byte line
// boundary, and ends at least 8 values before the end.
double *guarded(Vec &buf, long len, long off, double mark) {
  buf.assign(static_cast<std::size_t>(len) + 24, mark);
  double *base = buf.data() + 8;
  return base + ((off - static_cast<long>(reinterpret_cast<std::uintptr_t>(base) / sizeof(double))) & 7);
}

// Every value of `buf` outside out[0 .. len) still `mark`.
bool untouched_around(const Vec &buf, const double *out, long len, double mark) {
  for (const double *q = buf.data(); q < buf.data() + buf.size(); ++q)
    if ((q < out || q >= out + len) && *q != mark) return false;
  return true;
}

// The step-2 forward level written out: y_b[i] sums s[first + 2i - j] * f_b[j]
// from +0, from the last tap to the first, leaving out the samples outside s.
void literal_keep2(const Vec &s, const Vec &f0, const Vec &f1, long first, Vec &y0, Vec &y1) {
  const int F = static_cast<int>(f0.size());
  const long len = static_cast<long>(s.size());
  for (std::size_t i = 0; i < y0.size(); ++i) {
    double a0 = 0.0, a1 = 0.0;
    for (int j = F - 1; j >= 0; --j) {
      const long at = first + 2L * static_cast<long>(i) - j;
      if (at < 0 || at >= len) continue;
      a0 = s[at] * f0[j] + a0;
      a1 = s[at] * f1[j] + a1;
    }
    y0[i] = a0, y1[i] = a1;
  }
}

struct Outputs {
  Vec keep0, keep1, up, dil0, dil1, syn;
};

Outputs run_all(const Vec &x, const Vec &head, const Vec &tail, const Vec &f0, const Vec &f1, const Vec &c0,
                const Vec &c1, int n, int m) {
  const int F = static_cast<int>(f0.size());
  const k::Pieces p = pieces(head, x.data(), static_cast<long>(x.size()), tail);
  // Dilated: windows inside x (read in place) and across the pieces (plain).
  const long L = static_cast<long>(x.size()), reach = 3L * (F - 1), syn = std::max(0L, L - 2L * (F - 1));
  Outputs o{Vec(n), Vec(n), Vec(m), Vec(n), Vec(n), Vec(syn)};
  k::conv_keep2(p, f0.data(), f1.data(), F, 1, 2, o.keep0.data(), o.keep1.data(), n);
  k::conv_up2(c0.data(), f0.data(), c1.data(), f1.data(), static_cast<int>(c0.size()), F, 1, F / 2, o.up.data(), m);
  k::conv_keep2(p, f0.data(), f1.data(), F, static_cast<long>(head.size()) + reach - 5, 1, o.dil0.data(),
                o.dil1.data(), n, 3);
  k::conv_dilated_synthesis(c0.data(), f0.data(), c1.data(), f1.data(), F, 2L * (F - 1), 2, 1 + F % 2, 0.5,
                            o.syn.data(), syn);
  return o;
}

bool same(const Outputs &a, const Outputs &b) {
  return ref::same_bits(a.keep0, b.keep0) && ref::same_bits(a.keep1, b.keep1) && ref::same_bits(a.up, b.up) &&
         ref::same_bits(a.dil0, b.dil0) && ref::same_bits(a.dil1, b.dil1) && ref::same_bits(a.syn, b.syn);
}

TEST(Kernels, EveryInstructionSetGivesTheSameBits) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(5);
  for (int F : {1, 2, 3, 4, 7, 8, 9, 20, 63, 102, 511, 512, 513, 700}) {
    for (int L : {1, 5, 16, 257, 1000, 4500}) {
      const Vec x = ref::random_vec(rng, L), head = ref::random_vec(rng, F), tail = ref::random_vec(rng, F + 1);
      const Vec f0 = ref::random_vec(rng, F), f1 = ref::random_vec(rng, F);
      const Vec c0 = ref::random_vec(rng, L), c1 = ref::random_vec(rng, L);
      const int n = (L + 2 * F) / 2, m = 2 * L + 1;
      k::limit_vectors(k::Vectors::baseline);
      const Outputs base = run_all(x, head, tail, f0, f1, c0, c1, n, m);
      for (k::Vectors v : {k::Vectors::avx2, k::Vectors::avx512}) {
        if (v > widest) continue;
        k::limit_vectors(v);
        EXPECT_TRUE(same(run_all(x, head, tail, f0, f1, c0, c1, n, m), base))
            << "F=" << F << " L=" << L << " set " << static_cast<int>(v);
      }
      k::limit_vectors(widest);
      const Outputs wide = run_all(x, head, tail, f0, f1, c0, c1, n, m);
      // The pieces read as their concatenation.
      const Vec joined = concatenated(head, x, tail);
      Vec y0(n), y1(n);
      k::conv_keep2(joined.data(), static_cast<int>(joined.size()), f0.data(), f1.data(), F, 1, 2, y0.data(),
                    y1.data(), n);
      EXPECT_TRUE(ref::same_bits(y0, wide.keep0) && ref::same_bits(y1, wide.keep1)) << "F=" << F << " L=" << L;
      // Dilated: windows in place in the joined signal, across pieces above.
      k::conv_keep2(joined.data(), static_cast<int>(joined.size()), f0.data(), f1.data(), F,
                    static_cast<long>(head.size()) + 3L * (F - 1) - 5, 1, y0.data(), y1.data(), n, 3);
      EXPECT_TRUE(ref::same_bits(y0, wide.dil0) && ref::same_bits(y1, wide.dil1)) << "F=" << F << " L=" << L;
    }
  }
}

// Step-2 forward calls of short filters read the middle piece in place, in
// groups of outputs that start at a cache-line boundary where the samples'
// alignment allows: every output is the literal sum, from the last tap to the
// first, on every instruction set, for each tap count that takes that path,
// for signals at every offset from a line boundary and lengths around the
// group sizes, with and without edge pieces, written with plain or
// non-temporal stores at any offset of the outputs, and nothing around them
// changes.
TEST(Kernels, ShortForwardFiltersMatchTheLiteralSums) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(17);
  // Calls of 256 outputs or more take the in-place path (L from about 512).
  const std::vector<int> lengths = {1, 2, 9, 31, 32, 33, 47, 64, 65, 400, 509, 510, 511, 512, 513, 545, 577, 1100};
  Vec store(1100 + 8);
  for (int F = 1; F <= 9; ++F) {
    const Vec f0 = ref::random_vec(rng, F), f1 = ref::random_vec(rng, F);
    for (int L : lengths) {
      for (int shift = 0; shift < 8; ++shift) {
        const Vec x = ref::random_vec(rng, L), head = ref::random_vec(rng, F % 3), tail = ref::random_vec(rng, 2);
        std::copy(x.begin(), x.end(), store.begin() + shift);
        const k::Pieces p = pieces(head, store.data() + shift, L, tail);
        const Vec joined = concatenated(head, x, tail);
        const long J = static_cast<long>(joined.size());
        for (long first : {0L, 1L, static_cast<long>(F)}) {
          const int n = static_cast<int>((J + F - first) / 2);
          Vec want0(n), want1(n);
          literal_keep2(joined, f0, f1, first, want0, want1);
          for (k::Vectors v : {k::Vectors::baseline, k::Vectors::avx2, k::Vectors::avx512}) {
            if (v > widest) continue;
            k::limit_vectors(v);
            for (const k::Streams streams : {k::Streams::none, k::Streams::details, k::Streams::outputs}) {
              // Each output at its own offset from a line boundary.
              Vec buf[2];
              double *y[2];
              for (int b = 0; b < 2; ++b) y[b] = guarded(buf[b], n, shift + 3 * b + F, 9.0);
              k::conv_keep2(p, f0.data(), f1.data(), F, first, 2, y[0], y[1], n, 1, streams);
              const bool around = untouched_around(buf[0], y[0], n, 9.0) && untouched_around(buf[1], y[1], n, 9.0);
              EXPECT_TRUE(ref::same_bits(Vec(y[0], y[0] + n), want0) && ref::same_bits(Vec(y[1], y[1] + n), want1) &&
                          around)
                  << "F=" << F << " L=" << L << " shift=" << shift << " first=" << first << " set "
                  << static_cast<int>(v) << " streams " << static_cast<int>(streams);
            }
          }
          k::limit_vectors(widest);
        }
      }
    }
  }
}

// Three levels of a two-tap transform at once: every level's outputs are
// the literal sums of the level above's approximations, on every instruction
// set, whatever the alignment of the samples and of the outputs, written with
// plain or non-temporal stores. The details and the third level's
// approximations are written whole; the first two approximations at least
// where asked (their first `held` values) and at their ends, and elsewhere
// hold what was there or their value. Nothing around the outputs changes.
TEST(Kernels, ThreeTwoTapLevelsMatchTheLiteralSums) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(23);
  const Vec f0 = ref::random_vec(rng, 2), f1 = ref::random_vec(rng, 2);
  for (long n : {32L, 64L, 96L, 1056L}) {
    for (int shift = 0; shift < 8; ++shift) {
      Vec store = ref::random_vec(rng, static_cast<int>(2 * n + shift));
      const double *x = store.data() + shift;
      Vec want[2][3];
      for (int lv = 0; lv < 3; ++lv) {
        const double *s = lv == 0 ? x : want[0][lv - 1].data();
        for (int b = 0; b < 2; ++b) {
          const Vec &f = b == 0 ? f0 : f1;
          want[b][lv].resize(n >> lv);
          for (long i = 0; i < (n >> lv); ++i) {
            double acc = 0.0;
            acc = s[2 * i] * f[1] + acc;
            acc = s[2 * i + 1] * f[0] + acc;
            want[b][lv][i] = acc;
          }
        }
      }
      for (k::Vectors v : {k::Vectors::baseline, k::Vectors::avx2, k::Vectors::avx512}) {
        if (v > widest) continue;
        k::limit_vectors(v);
        for (const k::Streams streams : {k::Streams::none, k::Streams::details, k::Streams::outputs})
          for (const long h : {0L, 1L, 20L, n}) {
            const long held[2] = {h, std::min(h, n / 2)};
            // Each output at its own offset from a line boundary.
            Vec got[2][3];
            double *a[3], *d[3];
            for (int lv = 0; lv < 3; ++lv)
              for (int b = 0; b < 2; ++b)
                (b == 0 ? a : d)[lv] = guarded(got[b][lv], n >> lv, shift + 3 * lv + 5 * b, 9.0);
            k::haar_levels3(x, n, f0.data(), f1.data(), a, d, held, streams);
            const std::string where = "n=" + std::to_string(n) + " shift=" + std::to_string(shift) + " held " +
                                      std::to_string(h) + " streams " + std::to_string(static_cast<int>(streams)) +
                                      " set " + std::to_string(static_cast<int>(v));
            for (int lv = 0; lv < 3; ++lv) {
              const long len = n >> lv;
              EXPECT_TRUE(ref::same_bits(Vec(d[lv], d[lv] + len), want[1][lv])) << where << " detail " << lv + 1;
              bool ok = true;
              for (long i = 0; i < len; ++i) {
                const bool asked = lv == 2 || i < held[lv] || i >= len - k::kThreeTail;
                const double seen = a[lv][i];
                ok = ok &&
                     (asked ? ref::same_bits(Vec{seen}, Vec{want[0][lv][i]}) : seen == 9.0 || seen == want[0][lv][i]);
              }
              EXPECT_TRUE(ok) << where << " approximation " << lv + 1;
              for (int b = 0; b < 2; ++b)
                EXPECT_TRUE(untouched_around(got[b][lv], (b == 0 ? a : d)[lv], len, 9.0))
                    << where << " around output " << b << " of level " << lv + 1;
            }
          }
      }
      k::limit_vectors(widest);
    }
  }
}

// Three two-tap inverse levels in one pass: every output is the literal
// composition (detail branch plus approximation branch, each summed from +0),
// signs of zeros included, on every instruction set, for every cut of the
// last groups, outputs at every offset from a line boundary, and outputs
// larger than the cache. The inputs are exactly as long
// as the outputs need, so a sanitised build catches a read past them, and
// the samples around the output must stay untouched.
TEST(Kernels, ThreeTwoTapInverseLevelsMatchTheLiteralSums) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(29);
  // Coefficients with many zeros of either sign, so that products of -0 meet.
  auto coefficients = [&](long n) {
    Vec v = ref::random_vec(rng, static_cast<int>(n));
    for (long i = 0; i < n; ++i)
      if (rng() % 3 == 0) v[i] = rng() % 2 ? 0.0 : -0.0;
    return v;
  };
  auto identical = [](const double *a, const double *b, long n) {
    return n == 0 || std::memcmp(a, b, static_cast<std::size_t>(n) * sizeof(double)) == 0;
  };
  const Vec g0 = {0.75, -0.5}, g1 = {-0.25, 0.0};
  const long large = (16L << 20) / static_cast<long>(sizeof(double)) + 13;
  for (long m : {0L, 1L, 2L, 3L, 7L, 8L, 9L, 31L, 32L, 33L, 63L, 64L, 65L, 127L, 129L, 1000L, 1031L, 4099L, large}) {
    const long n3 = (m + 1) / 2, n2 = (n3 + 1) / 2, n1 = (n2 + 1) / 2;
    const Vec a = coefficients(n1), d0 = coefficients(n1), d1 = coefficients(n2), d2 = coefficients(n3);
    // One level as the inverse kernel defines it: output 2r + p reads coefficient r with tap p.
    auto level = [&](const Vec &s, const Vec &d, long len) {
      Vec out(len);
      for (long i = 0; i < len; ++i) {
        double A = 0.0, D = 0.0;
        A = s[i / 2] * g0[i % 2] + A;
        D = d[i / 2] * g1[i % 2] + D;
        out[i] = D + A;
      }
      return out;
    };
    const Vec want = level(level(level(a, d0, n2), d1, n3), d2, m);
    const double *d[3] = {d0.data(), d1.data(), d2.data()};
    for (k::Vectors v : {k::Vectors::baseline, k::Vectors::avx2, k::Vectors::avx512}) {
      if (v > widest) continue;
      k::limit_vectors(v);
      for (int shift = 0; shift < (m == large ? 2 : 8); ++shift) {
        Vec y(m + 16, 7.0);
        k::haar_up_levels3(a.data(), d, g0.data(), g1.data(), y.data() + shift, m);
        const bool around = untouched_around(y, y.data() + shift, m, 7.0);
        EXPECT_TRUE(identical(y.data() + shift, want.data(), m) && around)
            << "m=" << m << " shift=" << shift << " set " << static_cast<int>(v);
      }
    }
    k::limit_vectors(widest);
  }
}

// The inverse of short filters runs with its reach fixed at compile time,
// and so do, on AVX-512, the whole vectors of pairs of even filters of 8 to
// 16 taps (odd and even tap counts per parity, windows shifted or loaded)
// and the whole groups of filters of 18 and 20 taps; the
// kernel aligns its output stores: every output is the literal sum, detail
// branch plus approximation branch, each from the last tap to the first, on
// every instruction set, for both parities of the start, one and two
// branches, and output arrays at every offset from a line boundary.
TEST(Kernels, InverseFiltersWithFixedReachMatchTheLiteralSums) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(23);
  for (int F : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 16, 18, 20, 22}) {
    const Vec fa = ref::random_vec(rng, F), fd = ref::random_vec(rng, F);
    for (int n : {1, 2, 5, 17, 40, 300}) {
      const Vec ca = ref::random_vec(rng, n), cd = ref::random_vec(rng, n);
      for (int phase : {0, 1})
        for (long first : {0L, 1L, static_cast<long>(F)}) {
          const int m = static_cast<int>(std::max(0L, 2L * n + F - 1 - first));
          // s_b[k] = sum_{j=F-1..0} f_b[j] * u_b[k - j], u_b[2q + phase] = c_b[q].
          auto branch = [&](const Vec &c, const Vec &f, long k) {
            double acc = 0.0;
            for (int j = F - 1; j >= 0; --j) {
              const long t = k - j - phase;
              if (t >= 0 && t % 2 == 0 && t / 2 < n) acc = c[t / 2] * f[j] + acc;
            }
            return acc;
          };
          Vec want1(m), want2(m);
          for (int i = 0; i < m; ++i) {
            want1[i] = branch(ca, fa, first + i);
            want2[i] = branch(cd, fd, first + i) + want1[i];
          }
          for (k::Vectors v : {k::Vectors::baseline, k::Vectors::avx2, k::Vectors::avx512}) {
            if (v > widest) continue;
            k::limit_vectors(v);
            for (int shift = 0; shift < 8; ++shift) {
              Vec y1(m + 8), y2(m + 8);
              k::conv_up(ca.data(), n, fa.data(), F, phase, first, y1.data() + shift, m);
              k::conv_up2(ca.data(), fa.data(), cd.data(), fd.data(), n, F, phase, first, y2.data() + shift, m);
              EXPECT_TRUE(ref::same_bits(Vec(y1.begin() + shift, y1.begin() + shift + m), want1) &&
                          ref::same_bits(Vec(y2.begin() + shift, y2.begin() + shift + m), want2))
                  << "F=" << F << " n=" << n << " phase=" << phase << " first=" << first << " shift=" << shift
                  << " set " << static_cast<int>(v);
            }
          }
          k::limit_vectors(widest);
        }
    }
  }
}

// Long inverse calls of 18 and 20 taps take other sweeps than short ones on
// AVX-512: every output is still the literal sum, for both parities of the
// start and one and two branches.
TEST(Kernels, LongInverseCallsMatchTheLiteralSums) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(41);
  const int n = (1 << 16) + 37;
  const Vec ca = ref::random_vec(rng, n), cd = ref::random_vec(rng, n);
  for (int F : {18, 20}) {
    const Vec fa = ref::random_vec(rng, F), fd = ref::random_vec(rng, F);
    for (long first : {static_cast<long>(F) / 2, static_cast<long>(F) / 2 + 1}) {
      const int m = static_cast<int>(2L * n + F - 1 - first);
      auto branch = [&](const Vec &c, const Vec &f, long kk) {
        double acc = 0.0;
        for (int j = F - 1; j >= 0; --j) {
          const long t = kk - j - 1;
          if (t >= 0 && t % 2 == 0 && t / 2 < n) acc = c[t / 2] * f[j] + acc;
        }
        return acc;
      };
      Vec want1(m), want2(m), y1(m), y2(m);
      for (int i = 0; i < m; ++i) {
        want1[i] = branch(ca, fa, first + i);
        want2[i] = branch(cd, fd, first + i) + want1[i];
      }
      for (k::Vectors v : {k::Vectors::avx2, k::Vectors::avx512}) {
        if (v > widest) continue;
        k::limit_vectors(v);
        k::conv_up(ca.data(), n, fa.data(), F, 1, first, y1.data(), m);
        k::conv_up2(ca.data(), fa.data(), cd.data(), fd.data(), n, F, 1, first, y2.data(), m);
        EXPECT_TRUE(ref::same_bits(y1, want1) && ref::same_bits(y2, want2))
            << "F=" << F << " first=" << first << " set " << static_cast<int>(v);
      }
      k::limit_vectors(widest);
    }
  }
}

// Long step-2 forward calls of 16 to 64 taps run, on AVX-512, in lanes that
// each take a long stretch of the outputs, the outputs past them in shorter
// blocks and the rest one by one, the lanes from where the outputs meet a
// line boundary: every output is still the literal sum, from the last tap to
// the first, with edge pieces read at both ends, for outputs at a boundary,
// off it, and off it by different amounts.
TEST(Kernels, LongForwardCallsMatchTheLiteralSums) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(43);
  for (int F : {16, 20, 33, 64}) {
    // 4.5 blocks of 1024 outputs (three in the long lanes, one after them)
    // and 7.3 blocks (all seven in the long lanes).
    for (int n : {4608 + 3, 7475}) {
      const Vec head = ref::random_vec(rng, F), tail = ref::random_vec(rng, F + 3);
      const Vec x = ref::random_vec(rng, 2 * n - F), f0 = ref::random_vec(rng, F), f1 = ref::random_vec(rng, F);
      const k::Pieces p = pieces(head, x.data(), static_cast<long>(x.size()), tail);
      const long first = 1;
      Vec want0(n), want1(n);
      literal_keep2(concatenated(head, x, tail), f0, f1, first, want0, want1);
      Vec store0(n + 16), store1(n + 16);
      const auto at = [](Vec &v, int off) {
        const auto a = reinterpret_cast<std::uintptr_t>(v.data());
        return v.data() + ((64 - a % 64) % 64) / sizeof(double) + off;
      };
      for (k::Vectors v : {k::Vectors::baseline, k::Vectors::avx2, k::Vectors::avx512})
        for (auto [off0, off1] : {std::pair{0, 0}, {3, 3}, {3, 5}}) {
          if (v > widest) continue;
          k::limit_vectors(v);
          double *y0 = at(store0, off0), *y1 = at(store1, off1);
          k::conv_keep2(p, f0.data(), f1.data(), F, first, 2, y0, y1, n);
          EXPECT_TRUE(ref::same_bits(Vec(y0, y0 + n), want0) && ref::same_bits(Vec(y1, y1 + n), want1))
              << "F=" << F << " n=" << n << " set " << static_cast<int>(v) << " offsets " << off0 << ", " << off1;
        }
      k::limit_vectors(widest);
    }
  }
}

// The inverse kernel over evenly spaced signals gives each the bits of a
// call of its own, on every instruction set, and leaves the gaps between
// the outputs alone: strides that move each signal's output to a different
// alignment, filters short and long (past the plain-loop bound too).
TEST(Kernels, EvenlySpacedSignalsGiveEachTheBitsOfTheInverseKernel) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(31);
  for (int F : {1, 2, 4, 6, 7, 8, 20, 520}) {
    const Vec fa = ref::random_vec(rng, F), fd = ref::random_vec(rng, F);
    for (int n : {1, 9, 131}) {
      const int count = 5, m = 2 * n + F - 2;
      const long inStride = n + 3, outStride = m + 5;
      const Vec ca = ref::random_vec(rng, count * inStride), cd = ref::random_vec(rng, count * inStride);
      for (long first : {0L, static_cast<long>(F) - 1}) {
        for (k::Vectors v : {k::Vectors::baseline, k::Vectors::avx2, k::Vectors::avx512}) {
          if (v > widest) continue;
          k::limit_vectors(v);
          Vec want(count * outStride, -7.0), got(count * outStride, -7.0);
          for (int s = 0; s < count; ++s)
            k::conv_up2(ca.data() + s * inStride, fa.data(), cd.data() + s * inStride, fd.data(), n, F, 1, first,
                        want.data() + s * outStride, m);
          k::conv_up2_signals(ca.data(), fa.data(), cd.data(), fd.data(), n, inStride, count, F, 1, first, got.data(),
                              m, outStride);
          EXPECT_TRUE(ref::same_bits(got, want))
              << "F=" << F << " n=" << n << " first=" << first << " set " << static_cast<int>(v);
        }
        k::limit_vectors(widest);
      }
    }
  }
}

// The across-lines kernels: every lane is the sum of its terms in the order
// listed, the same bits on every instruction set and a plain loop, for lane
// counts around every vector and group width (so that the lanes left after
// the widest vectors go through each narrower one) and for no terms; a pair
// of outputs gives each the bits it gets alone, asking ahead for its output
// lines or not.
TEST(Kernels, AcrossLinesGiveEachLaneItsOwnSumInOrder) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(9);
  for (int T : {0, 1, 2, 3, 5, 16, 40}) {
    for (long n : {1L, 3L, 7L, 8L, 15L, 31L, 33L, 64L, 100L, 257L, 263L}) {
      std::vector<Vec> a, d;
      std::vector<const double *> pa, pd;
      for (int t = 0; t < T + 2; ++t) a.push_back(ref::random_vec(rng, static_cast<int>(n)));
      for (int t = 0; t < T + 2; ++t) d.push_back(ref::random_vec(rng, static_cast<int>(n)));
      for (int t = 0; t < T + 2; ++t) pa.push_back(a[t].data()), pd.push_back(d[t].data());
      const Vec c0 = ref::random_vec(rng, std::max(T, 1)), c1 = ref::random_vec(rng, std::max(T, 1));
      Vec want0(n), want1(n), wantUp(n);
      for (long i = 0; i < n; ++i) {
        double s0 = 0.0, s1 = 0.0, sd = 0.0;
        for (int t = 0; t < T; ++t) {
          s0 = a[t][i] * c0[t] + s0;
          s1 = a[t][i] * c1[t] + s1;
          sd = d[t][i] * c1[t] + sd;
        }
        want0[i] = s0, want1[i] = s1, wantUp[i] = sd + s0;
      }
      for (k::Vectors v : {k::Vectors::baseline, k::Vectors::avx2, k::Vectors::avx512}) {
        if (v > widest) continue;
        k::limit_vectors(v);
        const int wide = static_cast<int>(v);
        Vec y0(n), y1(n), up(n), p0(n), p1(n), q0(n), q1(n), z0(n), z1(n);
        k::lines_keep2(pa.data(), c0.data(), c1.data(), T, y0.data(), y1.data(), n);
        k::lines_up2(pa.data(), c0.data(), T, pd.data(), c1.data(), T, up.data(), n);
        EXPECT_TRUE(ref::same_bits(y0, want0) && ref::same_bits(y1, want1) && ref::same_bits(up, wantUp))
            << "T=" << T << " n=" << n << " wide=" << wide;
        k::lines_keep2(pa.data() + 2, c0.data(), c1.data(), T, z0.data(), z1.data(), n);
        k::lines_keep2_pair(pa.data(), c0.data(), c1.data(), T, p0.data(), p1.data(), q0.data(), q1.data(), n);
        EXPECT_TRUE(ref::same_bits(p0, want0) && ref::same_bits(p1, want1) && ref::same_bits(q0, z0) &&
                    ref::same_bits(q1, z1))
            << "pair: T=" << T << " n=" << n << " wide=" << wide;
        k::lines_keep2_pair_ahead(pa.data(), c0.data(), c1.data(), T, p0.data(), p1.data(), q0.data(), q1.data(), n);
        EXPECT_TRUE(ref::same_bits(p0, want0) && ref::same_bits(p1, want1) && ref::same_bits(q0, z0) &&
                    ref::same_bits(q1, z1))
            << "pair asking ahead: T=" << T << " n=" << n << " wide=" << wide;
        // Two inverse outputs over lines [0, T + 2): (first line, terms) of each.
        const int cases[3][4] = {{0, T, 1, T}, {1, T, 0, T}, {0, T, 2, std::max(T - 1, 0)}};
        for (const auto &cs : cases) {
          Vec u0(n), u1(n), v0(n), v1(n);
          k::lines_up2(pa.data() + cs[0], c0.data(), cs[1], pd.data() + cs[0], c1.data(), cs[1], u0.data(), n);
          k::lines_up2(pa.data() + cs[2], c1.data(), cs[3], pd.data() + cs[2], c0.data(), cs[3], u1.data(), n);
          k::lines_up2_pair(pa.data(), pd.data(), T + 2, c0.data(), c1.data(), cs[0], cs[1], c1.data(), c0.data(),
                            cs[2], cs[3], v0.data(), v1.data(), n, wide % 2 == 0);
          EXPECT_TRUE(ref::same_bits(u0, v0) && ref::same_bits(u1, v1))
              << "inverse pair " << cs[0] << cs[2] << ": T=" << T << " n=" << n << " wide=" << wide;
        }
      }
      k::limit_vectors(widest);
    }
  }
}

// The forward kernel over many signals gives every signal the bits of the
// single-signal kernel on every instruction set, streamed or not: group
// sizes around the vector widths, signals of different lengths and edges in
// one call (read in place or staged), runs of outputs around the block
// width, windows that start before and end past the signal.
TEST(Kernels, ManySignalsGiveEachTheBitsOfTheSingleSignalKernel) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(11);
  for (int F : {1, 2, 3, 4, 7, 8, 9, 16, 20, 64, 65}) {
    for (int n : {1, 7, 8, 9, 60, 127, 128, 129, 300}) {
      for (int count : {1, 3, 8, 9, 17}) {
        std::vector<Vec> x, head, tail;
        std::vector<k::Pieces> p(count);
        for (int s = 0; s < count; ++s) {
          // Most signals as long as the outputs need, some shorter.
          const int L = s % 4 == 3 ? n / 2 + 1 : 2 * n + F;
          x.push_back(ref::random_vec(rng, L));
          head.push_back(ref::random_vec(rng, s % 3 == 1 ? 0 : F));
          tail.push_back(ref::random_vec(rng, F + s % 2));
        }
        for (int s = 0; s < count; ++s) {
          const Vec *piece[3] = {&head[s], &x[s], &tail[s]};
          for (int j = 0; j < 3; ++j) p[s].data[j] = piece[j]->data(), p[s].len[j] = static_cast<long>(piece[j]->size());
        }
        const Vec f0 = ref::random_vec(rng, F), f1 = ref::random_vec(rng, F);
        for (long first : {0L, static_cast<long>(F) + 1, -3L}) {
          k::limit_vectors(k::Vectors::baseline);
          std::vector<Vec> want0(count, Vec(n)), want1(count, Vec(n));
          for (int s = 0; s < count; ++s)
            k::conv_keep2(p[s], f0.data(), f1.data(), F, first, 2, want0[s].data(), want1[s].data(), n);
          for (k::Vectors v : {k::Vectors::baseline, k::Vectors::avx2, k::Vectors::avx512}) {
            if (v > widest) continue;
            k::limit_vectors(v);
            for (bool streaming : {false, true}) {
              std::vector<Vec> y0(count, Vec(n + 1)), y1(count, Vec(n + 1));
              std::vector<double *> o0, o1;
              for (int s = 0; s < count; ++s) o0.push_back(y0[s].data() + s % 2), o1.push_back(y1[s].data());
              k::conv_keep2_signals(p.data(), count, f0.data(), f1.data(), F, first, o0.data(), o1.data(), n,
                                    streaming);
              for (int s = 0; s < count; ++s)
                EXPECT_TRUE(ref::same_bits(Vec(o0[s], o0[s] + n), want0[s]) &&
                            ref::same_bits(Vec(o1[s], o1[s] + n), want1[s]))
                    << "F=" << F << " n=" << n << " count=" << count << " first=" << first << " signal " << s
                    << " set " << static_cast<int>(v) << " streaming " << streaming;
            }
          }
          k::limit_vectors(widest);
        }
      }
    }
  }
}

// The forward kernel over evenly spaced signals held whole gives each the
// bits of a call of its own on every instruction set and writes nothing
// between the outputs: output counts around the vector and group widths
// (the last vector of outputs moved back over the ones before it), windows
// inside the signal and past either end, filters short (read in place) and
// long.
TEST(Kernels, SpacedSignalsGiveEachTheBitsOfTheSingleSignalKernel) {
  const k::Vectors widest = k::vectors_supported();
  std::mt19937_64 rng(37);
  for (int F : {1, 2, 3, 4, 5, 6, 7, 8, 9, 20}) {
    const Vec f0 = ref::random_vec(rng, F), f1 = ref::random_vec(rng, F);
    for (int n : {1, 7, 8, 9, 15, 16, 17, 23, 24, 31, 33, 47, 129}) {
      const int count = 3;
      for (long len : {2L * n + F - 2, 2L * n + F + 1, 2L * n - 5}) {
        if (len < 1) continue;
        const long inStride = len + 3, outStride = n + 5;
        // The last signal ends where the array does (a read past it is one past the array).
        const Vec x = ref::random_vec(rng, static_cast<int>((count - 1) * inStride + len));
        for (long first : {static_cast<long>(F) - 1, static_cast<long>(F), 0L, -2L}) {
          k::limit_vectors(k::Vectors::baseline);
          Vec want0(count * outStride, -7.0), want1(count * outStride, -7.0);
          for (int s = 0; s < count; ++s)
            k::conv_keep2(x.data() + s * inStride, static_cast<int>(len), f0.data(), f1.data(), F, first, 2,
                          want0.data() + s * outStride, want1.data() + s * outStride, n);
          for (k::Vectors v : {k::Vectors::baseline, k::Vectors::avx2, k::Vectors::avx512}) {
            if (v > widest) continue;
            k::limit_vectors(v);
            Vec got0(count * outStride, -7.0), got1(count * outStride, -7.0);
            k::conv_keep2_spaced_signals(x.data(), len, inStride, count, f0.data(), f1.data(), F, first,
                                         got0.data(), got1.data(), outStride, n);
            EXPECT_TRUE(ref::same_bits(got0, want0) && ref::same_bits(got1, want1))
                << "F=" << F << " n=" << n << " len=" << len << " first=" << first << " set "
                << static_cast<int>(v);
          }
          k::limit_vectors(widest);
        }
      }
    }
  }
}

}  // namespace

namespace {

// Scratch that cannot be had is refused, not thrown or aborted on, and a
// buffer that was refused can still be used for a size that fits.
TEST(Kernels, ScratchRefusesWhatMemoryCannotHold) {
  kelda::scratch::Buffer b;
  EXPECT_FALSE(b.ensure(std::size_t{1} << 50));  // 8 PiB
  EXPECT_FALSE(b.ensure(~std::size_t{0} / 4));   // more bytes than an address can count
  EXPECT_EQ(kelda_status(), KELDA_STATUS_MEMORY);
  EXPECT_FALSE(static_cast<bool>(b));
  ASSERT_TRUE(b.zeros(1000));
  EXPECT_EQ(b[999], 0.0);
  ASSERT_TRUE(b.ensure(300000));  // past the huge-page threshold
  b[299999] = 1.0;
  EXPECT_EQ(b[299999], 1.0);
}

}  // namespace

namespace {

// Released blocks of 64 KiB or more stay with their thread for the next
// calls, the smallest that fits taken first, never over the bounds.
// On a thread of its own, which starts with nothing kept and frees what it
// kept when it ends.
void keeps_bounded_blocks() {
  namespace s = kelda::scratch;
  const double *small = nullptr, *large = nullptr;
  {
    s::Buffer a, b, tiny;
    ASSERT_TRUE(a.ensure(std::size_t{1} << 20));
    ASSERT_TRUE(b.ensure(s::kKeepLeast));
    ASSERT_TRUE(tiny.ensure(s::kKeepLeast - 1));  // too small to keep
    large = a.data(), small = b.data();
  }
  EXPECT_EQ(s::kept_doubles(), (std::size_t{1} << 20) + s::kKeepLeast);
  {
    s::Buffer c, d, e;
    ASSERT_TRUE(c.ensure(s::kKeepLeast / 2));
    EXPECT_EQ(c.data(), small);  // the smallest that fits, not mapped afresh
    ASSERT_TRUE(d.ensure(s::kKeepLeast + 1));
    EXPECT_EQ(d.data(), large);
    EXPECT_EQ(s::kept_doubles(), 0u);
    ASSERT_TRUE(e.ensure(s::kKeepLeast));  // nothing left to take
    EXPECT_NE(e.data(), small);
    EXPECT_NE(e.data(), large);
  }
  EXPECT_EQ(s::kept_doubles(), (std::size_t{1} << 20) + 2 * s::kKeepLeast);
  {
    s::Buffer many[s::kKeepBlocks + 2];
    for (auto &m : many) ASSERT_TRUE(m.ensure(s::kKeepLeast));
    s::Buffer big;
    ASSERT_TRUE(big.ensure(s::kKeepMost + 1));  // too large to keep
  }
  EXPECT_LE(s::kept_doubles(), s::kKeepMost);
  EXPECT_LE(s::kept_doubles(), s::kKeepBlocks * (std::size_t{1} << 20));
  {
    s::Buffer most;  // the bound holds: smaller blocks make room or it is freed
    ASSERT_TRUE(most.ensure(s::kKeepMost));
  }
  EXPECT_LE(s::kept_doubles(), s::kKeepMost);
}

TEST(Kernels, ScratchKeepsBoundedBlocksPerThread) {
  std::thread t(keeps_bounded_blocks);
  t.join();
}

}  // namespace

namespace {

// Inverse outputs too large for the cache are streamed to memory a block at a
// time for short filters, stored as they come for long ones: either way they
// are the bits of the same outputs computed by small calls, whatever the
// alignment of the output array (likewise the forward outputs).
TEST(Kernels, StreamedOutputsMatchSmallCalls) {
  std::mt19937_64 rng(9);
  const int w = 100;
  const long n = 1 << 20;  // an inverse of 2^21 samples goes past the cache
  for (const int F : {4, 20}) {
    const Vec x = ref::random_vec(rng, 2 * n + F), f0 = ref::random_vec(rng, F), f1 = ref::random_vec(rng, F);
    const Vec c0 = ref::random_vec(rng, n), c1 = ref::random_vec(rng, n);
    const int L = static_cast<int>(x.size());
    for (long shift : {0L, 1L, 3L}) {
      Vec y0(n + 8), y1(n + 8), out(2 * n + 8);
      k::conv_keep2(x.data(), L, f0.data(), f1.data(), F, 1, 2, y0.data() + shift, y1.data() + 5 - shift,
                    static_cast<int>(n));
      k::conv_up2(c0.data(), f0.data(), c1.data(), f1.data(), static_cast<int>(n), F, 1, F / 2, out.data() + shift,
                  static_cast<int>(2 * n - 1));
      for (long i0 : {0L, 12345L, n - w}) {
        Vec a(w), b(w), u(w);
        k::conv_keep2(x.data(), L, f0.data(), f1.data(), F, 1 + 2 * i0, 2, a.data(), b.data(), w);
        k::conv_up2(c0.data(), f0.data(), c1.data(), f1.data(), static_cast<int>(n), F, 1, F / 2 + i0, u.data(), w);
        EXPECT_TRUE(ref::same_bits(a, Vec(y0.begin() + shift + i0, y0.begin() + shift + i0 + w)) &&
                    ref::same_bits(b, Vec(y1.begin() + 5 - shift + i0, y1.begin() + 5 - shift + i0 + w)))
            << "F=" << F << " shift " << shift << " from " << i0;
        EXPECT_TRUE(ref::same_bits(u, Vec(out.begin() + shift + i0, out.begin() + shift + i0 + w)))
            << "F=" << F << " shift " << shift << " from " << i0;
      }
    }
  }
}

}  // namespace
