// Scratch memory: the one way the library takes working memory.
#pragma once

#include <cstddef>

namespace kelda::scratch {

// What a thread keeps between calls: a released Buffer of kKeepLeast doubles
// (64 KiB) or more stays with its thread instead of going back to the
// system, and the next Buffer on that thread takes the smallest kept block
// that fits. A thread keeps at most kKeepBlocks blocks, together never over
// kKeepMost doubles (256 MiB): a block that would exceed either bound
// displaces smaller ones or is freed, and every kept block is freed when the
// thread ends. Without this, a process's allocator maps (or trims and grows
// again) and the kernel zeroes the pages of every call's scratch: that cost
// a 256 x 256 level eight times its arithmetic, and a 2^24 multi-level
// decomposition as much as its arithmetic.
constexpr std::size_t kKeepLeast = (std::size_t{64} << 10) / sizeof(double);
constexpr std::size_t kKeepMost = (std::size_t{256} << 20) / sizeof(double);
constexpr int kKeepBlocks = 16;

// The doubles of the blocks the calling thread keeps (0: none).
std::size_t kept_doubles() noexcept;

// Scratch doubles for one call (or one multi-level loop), grown on demand and
// released on destruction. Contents are unspecified unless zeros() filled
// them. An allocation failure is never thrown and never ends the process:
// ensure() and zeros() set the call status to KELDA_STATUS_MEMORY and return
// false, and the caller returns with its outputs untouched. Buffers of a
// megabyte or more are aligned to 2 MiB and offered to the kernel as huge
// pages, which spares long signals and large matrices most page faults.
class Buffer {
 public:
  Buffer() = default;
  Buffer(const Buffer &) = delete;
  Buffer &operator=(const Buffer &) = delete;
  Buffer(Buffer &&o) noexcept : p_(o.p_), n_(o.n_) { o.p_ = nullptr, o.n_ = 0; }
  Buffer &operator=(Buffer &&o) noexcept {
    if (this != &o) {
      release();
      p_ = o.p_, n_ = o.n_;
      o.p_ = nullptr, o.n_ = 0;
    }
    return *this;
  }
  ~Buffer() { release(); }
  // At least n doubles (contents not kept); false when out of memory.
  bool ensure(std::size_t n) noexcept;
  // ensure(n), then n zeros.
  bool zeros(std::size_t n) noexcept;
  double *data() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  double &operator[](std::size_t i) const noexcept { return p_[i]; }
  void release() noexcept;

 private:
  double *p_ = nullptr;
  std::size_t n_ = 0;
};

}  // namespace kelda::scratch
