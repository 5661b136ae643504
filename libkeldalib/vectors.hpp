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

}  // namespace kelda::kernel::vectors
