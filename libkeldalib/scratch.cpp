#include "scratch.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

#include "status.hpp"

namespace kelda::scratch {

bool Buffer::ensure(std::size_t n) noexcept {
  if (n <= n_ && p_ != nullptr) return true;
  release();
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  const std::size_t count = std::max<std::size_t>(n, 1);
  if (count > (std::size_t{1} << 60) / sizeof(double)) {
    return status::refuse(KELDA_STATUS_MEMORY, "cannot take %zu doubles of scratch memory", n);
  }
  const std::size_t bytes = count * sizeof(double);
  if (bytes >= kHuge / 2) {
    const std::size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
    p_ = static_cast<double *>(std::aligned_alloc(kHuge, rounded));
#ifdef MADV_HUGEPAGE
    if (p_ != nullptr) madvise(p_, rounded, MADV_HUGEPAGE);
#endif
  } else {
    p_ = static_cast<double *>(std::malloc(bytes));
  }
  if (p_ == nullptr) {
    return status::refuse(KELDA_STATUS_MEMORY, "out of memory taking %zu doubles of scratch memory", n);
  }
  n_ = n;
  return true;
}

bool Buffer::zeros(std::size_t n) noexcept {
  if (!ensure(n)) return false;
  std::fill_n(p_, n, 0.0);
  return true;
}

void Buffer::release() noexcept {
  std::free(p_);
  p_ = nullptr;
  n_ = 0;
}

}  // namespace kelda::scratch
