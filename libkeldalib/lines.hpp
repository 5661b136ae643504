// Strided lines of a column-major matrix or volume copied into contiguous
// ones and back, for the 2-D and 3-D passes that run the 1-D level along a
// dimension whose samples are not adjacent in memory. Internal to
// libkeldalib; inline, because the copies sit in the passes' inner loops.
#pragma once

namespace kelda::lines {

// The filter pair (low-pass, high-pass) that a pass runs along its lines;
// its length travels beside it.
struct Filters {
  const double *low, *high;
};

// Lines of a matrix pass copied together: the gather reads this many
// neighbouring samples (one of each line) at once.
constexpr int kMatrixBlock = 16;

// Lines of a volume pass copied together. Volume lines are short, so fewer
// of them per block keep a block in the first-level cache.
constexpr int kVolumeBlock = 8;

// Lines lie side by side (lineStep 1) in every caller, so the block that
// follows starts `count` samples further on: it is prefetched while this one
// is copied, because a run of a few samples per line is too short for the
// hardware prefetcher to notice.

// dst[b*len + j] = src[b*lineStep + j*sampleStep] for b < count, j < len.
inline void gather(const double *src, long lineStep, long sampleStep, int count, int len, double *dst) noexcept {
  for (long j = 0; j < len; ++j) {
    const double *s = src + j * sampleStep;
    __builtin_prefetch(s + count * lineStep);
    for (long b = 0; b < count; ++b) dst[b * len + j] = s[b * lineStep];
  }
}

// dst[b*lineStep + j*sampleStep] = src[b*len + j] for b < count, j < len.
inline void scatter(const double *src, int count, int len, double *dst, long lineStep, long sampleStep) noexcept {
  for (long j = 0; j < len; ++j) {
    double *d = dst + j * sampleStep;
    __builtin_prefetch(d + count * lineStep, 1);
    for (long b = 0; b < count; ++b) d[b * lineStep] = src[b * len + j];
  }
}

}  // namespace kelda::lines
