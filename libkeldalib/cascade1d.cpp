#include "cascade1d.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "dwt1d.hpp"
#include "extension.hpp"
#include "kelda.h"
#include "kernels.hpp"
#include "sizes.hpp"

namespace kelda::cascade1d {
namespace {

using sizes::floor_div;

// One level of the cascade. Its input s (M samples) is the signal for the
// first level and the previous level's approximation for the others; it
// makes n coefficients of each kind, coefficient i reading the extended
// input at s indices d + 2i - (F - 1) .. d + 2i (negative indices are the
// head extension, those from M on the tail).
struct Level {
  int M, n;
  long d;
  long D;       // coefficients [0, D) wait for the end (they read samples that come last)
  long P;       // the first P samples are kept in `front`
  long cap;     // window capacity
  long wbeg, wend;  // the window holds samples [wbeg, wend) at in[0 ..)
  long next;        // the next coefficient to compute in stream order
  const double *in;
  double *win;  // the window, writable (null for the signal itself)
  double *front, *head, *tail;
  double *cD;   // this level's detail in the caller's vector
  bool headReady, tailReady;
};

// Doubles in a cache line.
constexpr long kLine = 64 / sizeof(double);

// The first-level coefficients of one call of kernel::haar_levels3 are a
// multiple of this.
constexpr long kThree = 32;

// With AVX-512, three levels at a time pay at every length. With narrower
// vectors the shifts that let the kernel load whole lines cost more than
// they save while a level lies in the cache (haar, kernels limited to AVX2,
// against one level at a time: 2^16 samples 0.027 against 0.025 ms, 2^20
// 0.46-0.50 against 0.41-0.47 ms; 2^24 12.6-12.9 against 13.0-14.8 ms), so
// there they start at levels of this many samples.
constexpr long kThreeNarrowFrom = 1L << 21;

constexpr long kRecord = (sizeof(Level) + sizeof(double) - 1) / sizeof(double);

bool wraps(int mode) { return mode == PPD || mode == PER; }

long ceil_half(long v) { return -floor_div(-v, 2L); }

// The sizes of level k (0-based) of N; Din is the previous level's D.
Level shape(const int *lengths, int N, int F, int mode, long block, int k, long Din) {
  Level l{};
  l.M = lengths[N - k + 1];
  l.n = lengths[N - k];
  l.d = dwt1d::neo_first(l.M, F, mode) - F;
  if (k > 0) {
    // Later levels receive their input in blocks: each keeps a window of a
    // few blocks. In a wrapping mode, coefficient i waits while it reads the
    // head (d + 2i - F + 1 < 0) or samples that themselves wait (< Din).
    if (wraps(mode)) l.D = std::clamp(ceil_half(Din + F - 1 - l.d), 0L, static_cast<long>(l.n));
    const long kept = std::max({extension::ends_needed(l.M, F), l.d + 2 * l.D - 1, Din});
    l.P = std::min<long>(l.M, kept);
    l.cap = std::min<long>(l.M, 4 * block + 2L * F + 4 + kLine);
  }
  return l;
}

// A window starts one cache line (plus one sample, see place()) into its
// share of the scratch.
long level_words(const Level &l, int F) { return l.cap + l.P + 2L * F + 1 + kLine + 1; }

// Where the window of l starts within [free, free + kLine + 1): the forward
// kernel reads a level's samples in pairs, sample d - (F - 1) + 2i first,
// and takes whole cache lines when such a pair is 16-byte aligned. The
// window keeps the alignment of its samples (it only ever moves by whole
// lines), so that alignment holds all along.
double *place(double *free, const Level &l, int F) {
  const auto at = reinterpret_cast<std::uintptr_t>(free) / sizeof(double);
  return free + ((-at) & (kLine - 1)) + ((l.d - (F - 1)) & 1);
}

class Cascade {
 public:
  Cascade(const double *lowD, const double *highD, int F, int mode, int N, long block, double *coefs, Level *lv)
      : lowD_(lowD), highD_(highD), F_(F), mode_(mode), N_(N), block_(block), coefs_(coefs), lv_(lv) {}

  void run() {
    for (int k = 0; k < N_; ++k) finish(k);
  }

 private:
  long lo(const Level &l, long i) const { return l.d + 2 * i - (F_ - 1); }

  // Coefficients [i0, i0 + count) of level l: details to the caller's
  // vector, approximations to `a`. The samples come from the window (with
  // the extensions it borders) or, for the waiting coefficients of a window
  // that has moved on, from the kept first samples.
  void compute(const Level &l, long i0, long count, double *a, bool fromFront,
               kernel::Streams streams = kernel::Streams::none) const {
    kernel::Pieces p;
    long shift = F_;  // pieces index of sample 0
    if (fromFront) {
      p.data[0] = l.head, p.len[0] = F_;
      p.data[1] = l.front, p.len[1] = l.P;
    } else {
      if (l.wbeg == 0 && l.headReady)
        p.data[0] = l.head, p.len[0] = F_;
      else
        shift = -l.wbeg;
      p.data[1] = l.in, p.len[1] = l.wend - l.wbeg;
      if (l.tailReady) p.data[2] = l.tail, p.len[2] = F_ + (sizes::per_odd(l.M, mode_) ? 1 : 0);
    }
    kernel::conv_keep2(p, lowD_, highD_, F_, l.d + 2 * i0 + shift, 2, a, l.cD + i0, static_cast<int>(count), 1,
                       streams);
  }

  // Coefficients of level l computable now, from l.next on.
  long ready(const Level &l) const {
    if (l.tailReady) return l.n - l.next;
    if (!l.headReady && lo(l, l.next) < 0) return 0;
    // Reads no sample past wend - 1, and leaves the kernel two samples more
    // so that it can split the window's even and odd samples in place.
    const long last = floor_div(l.wend - 3 - l.d, 2L);
    return std::clamp(last + 1 - l.next, 0L, l.n - l.next);
  }

  // Frees room for `count` more samples in the window of l, dropping those no
  // coefficient still to come in stream order reads; the last samples stay
  // for the tail extension.
  bool room(Level &l, long count) const {
    if (l.cap - (l.wend - l.wbeg) >= count) return true;
    compact(l);
    return l.cap - (l.wend - l.wbeg) >= count;
  }

  void compact(Level &l) const {
    const long keep = std::min(lo(l, l.next), l.wend - extension::ends_needed(l.M, F_));
    const long q = l.wbeg + (std::max(l.wbeg, keep) - l.wbeg) / kLine * kLine;
    if (q > l.wbeg) {
      std::memmove(l.win, l.win + (q - l.wbeg), static_cast<std::size_t>(l.wend - q) * sizeof(double));
      l.wbeg = q;
    }
  }

  // `count` samples were appended to the window of l.
  void received(Level &l, long count) const {
    const long a0 = l.wend;
    l.wend += count;
    if (a0 < l.P) std::copy_n(l.win + (a0 - l.wbeg), std::min(count, l.P - a0), l.front + a0);
    if (!l.headReady && !wraps(mode_) && l.wend >= extension::ends_needed(l.M, F_)) {
      extension::head_of_front(l.front, l.M, F_, mode_, l.head);
      l.headReady = true;
    }
  }

  // Where the next `count` approximations of level k go: the window of the
  // level below (null if it has no room yet) or, for the last level, the
  // caller's vector.
  double *landing(int k, long count) const {
    if (k + 1 == N_) return coefs_ + lv_[k].next;
    Level &b = lv_[k + 1];
    return room(b, count) ? b.win + (b.wend - b.wbeg) : nullptr;
  }

  // How `levels` levels from k on computed together write their outputs:
  // those of a level too large for the cache go past it (the details, and
  // the deepest approximation when it is the caller's), as nothing reads
  // them again during the call. Plain stores would first read every line
  // they write: wavedec haar 2^24 samples, 3 levels, took 8.5 ms so against
  // 6.5 ms.
  kernel::Streams streams(int k, int levels) const { return kernel::streams_for(lv_[k].M, k + levels < N_); }

  // With two-tap filters, levels k, k+1 and k+2 computed together in one
  // pass (kernel::haar_levels3), each level's approximations feeding the
  // next in registers: the levels below the first then cost little beyond
  // their stores. It takes the next coefficients of level k whose samples
  // lie in its window, as long as levels k+1 and k+2 have consumed every
  // sample they received (so that their next coefficients read exactly what
  // the level above makes). Returns the coefficients done (0: none).
  long push_three(int k, long count) {
    if (F_ != 2 || k + 2 >= N_) return 0;
    if (lv_[k].M < kThreeNarrowFrom && kernel::vectors_in_use() != kernel::Vectors::avx512) return 0;
    Level &l = lv_[k], &b = lv_[k + 1], &c = lv_[k + 2];
    // The kernel keeps the last kThreeTail samples it hands on (see below).
    if (extension::ends_needed(b.M, F_) > kernel::kThreeTail || extension::ends_needed(c.M, F_) > kernel::kThreeTail)
      return 0;
    const long s0 = lo(l, l.next);
    if (s0 < std::max(0L, l.wbeg) || lo(b, b.next) != b.wend || lo(c, c.next) != c.wend) return 0;
    const long m = std::min(count, (l.wend - s0) / 2) / kThree * kThree;
    if (m == 0) return 0;
    // Levels k+1 and k+2 read none of their window's samples but the last
    // few: each call writes their new samples from the start of the window,
    // where the last call's lie in the cache.
    compact(b), compact(c);
    double *a[3] = {landing(k, m), landing(k + 1, m / 2), landing(k + 2, m / 4)};
    if (a[0] == nullptr || a[1] == nullptr || a[2] == nullptr) return 0;
    double *d[3] = {l.cD + l.next, b.cD + b.next, c.cD + c.next};
    // Of the samples the call hands to levels k+1 and k+2, those are read
    // again that received() keeps as the level's first P and the last
    // ends_needed() that compact() keeps for the tail extension; their next
    // coefficients read only samples still to come.
    const long held[2] = {std::clamp(b.P - b.wend, 0L, m), std::clamp(c.P - c.wend, 0L, m / 2)};
    kernel::haar_levels3(l.in + (s0 - l.wbeg), m, lowD_, highD_, a, d, held, streams(k, 3));
    for (int j = 0; j < 3; ++j) {
      lv_[k + j].next += m >> j;
      if (k + j + 1 < N_) received(lv_[k + j + 1], m >> j);
    }
    return m;
  }

  // Computes the next `count` coefficients of level k (or some of them, in
  // three levels at once) and hands the approximations on; false when the
  // next level has no room yet.
  bool push(int k, long count) {
    if (push_three(k, count) > 0) return true;
    Level &l = lv_[k];
    double *a = coefs_ + l.next;
    if (k + 1 < N_) {
      Level &b = lv_[k + 1];
      if (!room(b, count)) return false;
      a = b.win + (b.wend - b.wbeg);
    }
    compute(l, l.next, count, a, false, streams(k, 1));
    l.next += count;
    if (k + 1 < N_) received(lv_[k + 1], count);
    return true;
  }

  // Every level from k down that can compute a block or more computes all
  // it can, two blocks at a time at most (usually all: it had less than one
  // block and has received at most two since), which leaves little in its
  // window to move. A window of 4 blocks + 2F + 4 samples then always has
  // room for the next hand-over once its level has computed what it can.
  void sweep(int k) {
    for (; k < N_; ++k)
      for (long c; (c = ready(lv_[k])) >= block_ && push(k, std::min(c, 2 * block_));) {
      }
  }

  // All of level k's input is there: build its extensions, compute what is
  // left, then the coefficients that waited, which go to the kept first
  // samples of the next level (and to its window, if that still holds them).
  void finish(int k) {
    Level &l = lv_[k];
    if (k > 0) {
      const long K = extension::ends_needed(l.M, F_);
      extension::edges_of_ends(l.front, l.in + (l.M - K - l.wbeg), l.M, F_, mode_, l.head, l.tail);
      l.headReady = l.tailReady = true;
    }
    while (l.next < l.n) {
      push(k, std::min(block_, l.n - l.next));
      sweep(k + 1);
    }
    if (l.D == 0) return;
    if (k + 1 == N_) return compute(l, 0, l.D, coefs_, l.wbeg > 0);
    Level &b = lv_[k + 1];
    compute(l, 0, l.D, b.front, l.wbeg > 0);
    for (long t = b.wbeg; t < std::min(b.wend, l.D); ++t) b.win[t - b.wbeg] = b.front[t];
  }

  const double *lowD_, *highD_;
  int F_, mode_, N_;
  long block_;
  double *coefs_;
  Level *lv_;
};

}  // namespace

long scratch_length(const int *lengths, int N, int F, int mode, long block) noexcept {
  long total = N * kRecord, D = 0;
  for (int k = 0; k < N; ++k) {
    const Level l = shape(lengths, N, F, mode, block, k, D);
    total += level_words(l, F);
    D = l.D;
  }
  return total;
}

void decompose(const double *x, const double *lowD, const double *highD, int F, const int *lengths, int N, int mode,
               double *coefs, long block, double *scratch) noexcept {
  Level *lv = reinterpret_cast<Level *>(scratch);
  double *free = scratch + N * kRecord;
  long D = 0, detail = 0;
  for (int k = 0; k < N; ++k) detail += lengths[k];
  for (int k = 0; k < N; ++k) {
    Level &l = *new (lv + k) Level(shape(lengths, N, F, mode, block, k, D));
    D = l.D;
    l.next = l.D;
    l.win = place(free, l, F), free += l.cap + kLine + 1;
    l.front = free, free += l.P;
    l.head = free, free += F;
    l.tail = free, free += F + 1;
    l.cD = coefs + detail;  // level 1's detail ends the vector, the deepest one follows the approximation
    if (k + 1 < N) detail -= lengths[N - k - 1];
    if (k == 0) {
      l.in = x;
      l.wend = l.M;
      extension::edges(x, l.M, F, mode, l.head, l.tail);
      l.headReady = l.tailReady = true;
    } else {
      // In a wrapping mode the window starts with room for the samples that come last.
      l.in = l.win;
      l.wend = lv[k - 1].D;
    }
  }
  Cascade(lowD, highD, F, mode, N, block, coefs, lv).run();
}

}  // namespace kelda::cascade1d
