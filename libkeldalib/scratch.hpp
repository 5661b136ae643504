// Scratch memory: the one way the library takes working memory.
#pragma once

#include <cstddef>

namespace kelda::scratch {

// What a thread keeps between calls: when a Buffer of a megabyte or more is
// released, the largest such block (up to kKeepMost doubles, 256 MiB) stays
// with its thread instead of going back to the system, and the next Buffer
// that fits in it on that thread takes it over. A thread so holds at most one
// block, no larger than the largest scratch one of its calls needed and
// never more than 256 MiB; a larger block released later replaces it, and it
// is freed when the thread ends.
constexpr std::size_t kKeepMost = (std::size_t{256} << 20) / sizeof(double);

// The doubles of the block the calling thread keeps (0: none).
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
