#include "scratch.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

#include "status.hpp"

namespace kelda::scratch {
namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;

// The block a thread keeps between calls (see scratch.hpp): mapping and
// zeroing tens of megabytes afresh on every call costs a multi-level
// transform of a long signal as much as its arithmetic.
struct Kept {
  double *p = nullptr;
  std::size_t n = 0;
  ~Kept() { std::free(p); }
};
thread_local Kept kept;

}  // namespace

std::size_t kept_doubles() noexcept { return kept.n; }

bool Buffer::ensure(std::size_t n) noexcept {
  if (n <= n_ && p_ != nullptr) return true;
  release();
  if (kept.p != nullptr && kept.n >= n) {
    p_ = kept.p, n_ = kept.n;
    kept.p = nullptr, kept.n = 0;
    return true;
  }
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
  const bool keep = p_ != nullptr && n_ * sizeof(double) >= kHuge / 2 && n_ <= kKeepMost && n_ > kept.n;
  if (keep) {
    std::free(kept.p);
    kept.p = p_, kept.n = n_;
  } else {
    std::free(p_);
  }
  p_ = nullptr;
  n_ = 0;
}

}  // namespace kelda::scratch
