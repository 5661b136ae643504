// The vector types of the kernels and their unaligned loads and stores.
// Internal to the kernel files: the types never cross a function boundary
// (everything is inlined into the kernel entry points), so the ABI note about
// passing wide vectors does not apply there.
#pragma once

#include <cstring>

namespace kelda::kernel::vectors {

// Spelled out one by one: an alias template does not carry the attribute
// through its parameter.
using v1 = double __attribute__((vector_size(8)));
using v2 = double __attribute__((vector_size(16)));
using v4 = double __attribute__((vector_size(32)));
using v8 = double __attribute__((vector_size(64)));

template <class V>
[[gnu::always_inline]] inline V load(const double *p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class V>
[[gnu::always_inline]] inline void store(double *p, const V &v) {
  std::memcpy(p, &v, sizeof v);
}

// The 8 x 8 transpose: afterwards r[c][l] holds what r[l][c] held.
[[gnu::always_inline]] inline void transpose(v8 *r) {
  v8 a[8], b[8];
  for (int i = 0; i < 8; i += 2) {
    a[i] = __builtin_shufflevector(r[i], r[i + 1], 0, 8, 2, 10, 4, 12, 6, 14);
    a[i + 1] = __builtin_shufflevector(r[i], r[i + 1], 1, 9, 3, 11, 5, 13, 7, 15);
  }
  for (int i = 0; i < 8; i += 4)
    for (int k = 0; k < 2; ++k) {
      b[i + k] = __builtin_shufflevector(a[i + k], a[i + k + 2], 0, 1, 8, 9, 4, 5, 12, 13);
      b[i + k + 2] = __builtin_shufflevector(a[i + k], a[i + k + 2], 2, 3, 10, 11, 6, 7, 14, 15);
    }
  for (int k = 0; k < 4; ++k) {
    r[k] = __builtin_shufflevector(b[k], b[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
    r[k + 4] = __builtin_shufflevector(b[k], b[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
  }
}

}  // namespace kelda::kernel::vectors
