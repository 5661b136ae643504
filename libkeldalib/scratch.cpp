#include "scratch.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

#include "status.hpp"

namespace kelda::scratch {
namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;

// The blocks a thread keeps between calls (see scratch.hpp), smallest
// first: block[0 .. count).
struct Kept {
  struct Block {
    double *p;
    std::size_t n;
  };
  Block block[kKeepBlocks] = {};
  int count = 0;
  std::size_t total = 0;

  // Takes the smallest block of at least n doubles; false when none is kept.
  bool take(std::size_t n, double *&p, std::size_t &got) {
    for (int i = 0; i < count; ++i)
      if (block[i].n >= n) {
        p = block[i].p, got = block[i].n;
        total -= got;
        std::copy(block + i + 1, block + count, block + i);
        --count;
        return true;
      }
    return false;
  }

  // Keeps p (n doubles), displacing the smallest blocks while either bound
  // would be exceeded and they are smaller than p; otherwise frees p.
  void put(double *p, std::size_t n) {
    while (count > 0 && (count == kKeepBlocks || total + n > kKeepMost) && block[0].n < n) {
      std::free(block[0].p);
      total -= block[0].n;
      std::copy(block + 1, block + count, block);
      --count;
    }
    if (count == kKeepBlocks || total + n > kKeepMost) return std::free(p);
    int at = count;
    while (at > 0 && block[at - 1].n > n) block[at] = block[at - 1], --at;
    block[at] = {p, n};
    ++count;
    total += n;
  }

  ~Kept() {
    for (int i = 0; i < count; ++i) std::free(block[i].p);
  }
};
thread_local Kept kept;

}  // namespace

std::size_t kept_doubles() noexcept { return kept.total; }

bool Buffer::ensure(std::size_t n) noexcept {
  if (n <= n_ && p_ != nullptr) return true;
  release();
  if (kept.take(n, p_, n_)) return true;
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
  if (p_ != nullptr && n_ >= kKeepLeast && n_ <= kKeepMost)
    kept.put(p_, n_);
  else
    std::free(p_);
  p_ = nullptr;
  n_ = 0;
}

}  // namespace kelda::scratch
