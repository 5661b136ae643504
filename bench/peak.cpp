// The single-core multiply + add peak of this processor's vector units, for
// the comparison harness: independent chains of acc = v * c + acc (a
// multiply, then an add: the library never fuses them), the step every
// transform kernel repeats, two filters sharing each loaded vector. Loaded by
// bench/compare through ctypes.
namespace {

using v2 = double __attribute__((vector_size(16)));
using v4 = double __attribute__((vector_size(32)));
using v8 = double __attribute__((vector_size(64)));

// `iters` rounds of eight multiply-adds on vectors of type V; returns the
// flops done (two per lane per multiply-add). The empty asm statements tell
// the compiler that the v's may change each round, so no product is hoisted
// out of the loop; the accumulators stay in registers.
template <typename V>
[[gnu::always_inline]] inline double run(long iters) {
  constexpr int lanes = sizeof(V) / sizeof(double);
  V c0, c1, v0, v1, v2, v3;
  for (int l = 0; l < lanes; ++l) c0[l] = 1.0 - 1e-9 * l, c1[l] = 0.75 + 1e-9 * l;
  asm volatile("" : "+x"(c0), "+x"(c1));
  v0 = c0 * 0.5, v1 = c0 * 0.25, v2 = c1 * 0.5, v3 = c1 * 0.25;
  V a0 = c0 * 0.0, a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0, a7 = a0;
  for (long i = 0; i < iters; ++i) {
    asm volatile("" : "+x"(v0), "+x"(v1), "+x"(v2), "+x"(v3));
    a0 = v0 * c0 + a0;
    a1 = v0 * c1 + a1;
    a2 = v1 * c0 + a2;
    a3 = v1 * c1 + a3;
    a4 = v2 * c0 + a4;
    a5 = v2 * c1 + a5;
    a6 = v3 * c0 + a6;
    a7 = v3 * c1 + a7;
  }
  const V s = ((a0 + a1) + (a2 + a3)) + ((a4 + a5) + (a6 + a7));
  asm volatile("" : : "x"(s));
  return 2.0 * 8 * lanes * static_cast<double>(iters);
}

[[gnu::target("avx512f")]] double run512(long iters) { return run<v8>(iters); }
[[gnu::target("avx2")]] double run256(long iters) { return run<v4>(iters); }
double run128(long iters) { return run<v2>(iters); }

}  // namespace

extern "C" {

// The widest vectors the library's kernels use on this processor, by the
// same rule as their dispatch: 512 (AVX-512F), 256 (AVX2) or 128 (the x86-64
// baseline).
[[gnu::visibility("default")]] int kelda_bench_vector_bits() {
  if (__builtin_cpu_supports("avx512f")) return 512;
  if (__builtin_cpu_supports("avx2")) return 256;
  return 128;
}

// `iters` rounds of multiply-adds on vectors of `bits`; returns the flops done.
[[gnu::visibility("default")]] double kelda_bench_peak(int bits, long iters) {
  if (bits == 512) return run512(iters);
  if (bits == 256) return run256(iters);
  return run128(iters);
}
}
