// Multi-level one-dimensional decomposition and reconstruction, and the
// operations on a packed decomposition (coefficient vector + length vector).
//
// The decomposition runs all its levels in one pass (cascade1d.hpp), each
// coefficient bit-identical to dwt_neo on the whole level. A reconstruction
// level is one call of the single-level line functions of dwt1d.hpp, so it is
// bit-identical to idwt_neo (idwt_neo_per for a periodic decomposition);
// with two-tap filters three levels go in one pass of
// kernel::haar_up_levels3, with the same bits.
// Scratch is sized once per call; reconstruction moves approximations
// between two ping-pong buffers instead of copying them, its first level
// reads the packed vector in place and its last level writes straight into
// the caller's output. Scratch is left uninitialised (everything in it is
// written before it is read).
// Every size, and every level of the length vector, is checked with the
// rules of sizes.hpp before anything is written: a call that does not fit
// writes nothing and says why in the status.
#include <algorithm>
#include <climits>
#include <cstring>

#include "cascade1d.hpp"
#include "dwt1d.hpp"
#include "kelda.h"
#include "kernels.hpp"
#include "scratch.hpp"
#include "sizes.hpp"
#include "status.hpp"

namespace {

using kelda::dwt1d::idwt_line;
using kelda::dwt1d::per_scratch_length;
using kelda::kernel::sum_of_squares;
using kelda::scratch::Buffer;

namespace sizes = kelda::sizes;
namespace status = kelda::status;

// n doubles of scratch, or an empty buffer (and the memory status) when
// memory runs out.
Buffer take(long n) {
  Buffer b;
  b.ensure(static_cast<std::size_t>(std::max(n, 1L)));
  return b;
}

bool is_type(const char *type, const char *want) { return std::strcmp(type, want) == 0; }

// ------------------------------------------------------------------ checks

// A decomposition of level N handed to `call`: N >= 1, a length vector of
// N + 2 entries, the arrays present, and coefsLen values packed as the
// length vector says.
bool decomposition_given(const char *call, const double *coefs, int coefsLen, const int *lengths, int lengthsLen,
                         int N) {
  if (N < 1) return status::refuse(KELDA_STATUS_ARGUMENT, "%s: level %d, at least 1 expected", call, N);
  if (lengthsLen != N + 2LL)
    return status::refuse(KELDA_STATUS_SIZE, "%s: a length vector of %d entries for %d levels, %lld expected", call,
                          lengthsLen, N, N + 2LL);
  if (!status::present(call, {lengths})) return false;
  if (!sizes::lengths_pack(lengths, N, coefsLen))
    return status::refuse(KELDA_STATUS_SIZE,
                          "%s: the length vector does not describe %d packed coefficients (entries 0 .. %d must be "
                          "positive, the first two equal, and add up to the coefficient count)",
                          call, coefsLen, N);
  return status::present(call, {coefs});
}

// The same, reconstructed with F-tap filters: the length vector must be that
// of a periodic or an ordinary decomposition; `periodic` receives the
// reading, `mode` deciding only where both fit.
bool reconstruction_given(const char *call, const double *coefs, int coefsLen, const int *lengths, int lengthsLen,
                          int N, const double *lowR, const double *highR, int F, int mode, bool &periodic) {
  if (!decomposition_given(call, coefs, coefsLen, lengths, lengthsLen, N)) return false;
  if (F < 1) return status::refuse(KELDA_STATUS_SIZE, "%s: filters of %d taps, at least 1 expected", call, F);
  if (!status::present(call, {lowR, highR})) return false;
  const sizes::Reading r = sizes::lengths_reading(lengths, N, F);
  if (r == sizes::Reading::none)
    return status::refuse(KELDA_STATUS_SIZE,
                          "%s: the length vector is not that of a %d-level decomposition with %d-tap filters", call, N,
                          F);
  periodic = sizes::reads_periodic(r, mode);
  return true;
}

bool level_given(const char *call, int k, int lo, int hi) {
  if (k >= lo && k <= hi) return true;
  return status::refuse(KELDA_STATUS_ARGUMENT, "%s: level %d outside %d .. %d", call, k, lo, hi);
}

bool length_given(const char *call, const char *what, long long given, long long want) {
  if (given == want) return true;
  return status::refuse(KELDA_STATUS_SIZE, "%s: %s of %lld values, %lld expected", call, what, given, want);
}

// ----------------------------------------------------------- reconstruction

// One reconstruction level. A periodic decomposition wraps around, so it is
// undone by the exact periodic inverse; an ordinary one by the plain
// inverse, which does not depend on the mode.
class Synthesis {
 public:
  Synthesis(const double *lowR, const double *highR, int F, bool periodic)
      : lowR_(lowR), highR_(highR), F_(F), per_(periodic) {
    if (per_) wrap_ = take(per_scratch_length(F));
  }

  bool ready() const { return !per_ || static_cast<bool>(wrap_); }

  void level(const double *cA, const double *cD, int n, double *out, int m) {
    idwt_line(cA, cD, n, lowR_, highR_, F_, out, m, per_, wrap_.data());
  }

  // Whether the three levels from n[0] to n[1], n[1] to n[2] and n[2] to
  // n[3] values are those of kernel::haar_up_levels3: two-tap filters and
  // each output 2r + p read from coefficient r alone, which holds in either
  // reading whenever a level's output starts one sample into the
  // convolution (a periodic level then wraps no coefficient it uses).
  bool three(const int *n) const {
    if (F_ != 2) return false;
    for (int k = 0; k < 3; ++k)
      if (n[k + 1] > 2L * n[k] || kelda::dwt1d::idwt_first(n[k], n[k + 1], F_, per_) != 1) return false;
    return true;
  }

 private:
  const double *lowR_, *highR_;
  int F_;
  bool per_;
  Buffer wrap_;
};

// The approximation at level N - steps of a checked level-N decomposition,
// written to out (lengths[steps + 1] values). Steps of zero copy the level-N
// approximation. False, with `out` unwritten, when scratch cannot be had.
bool reconstruct(const double *coefs, const int *lengths, int steps, const double *lowR, const double *highR, int F,
                 bool periodic, double *out) {
  if (steps == 0) {
    std::copy_n(coefs, lengths[1], out);
    return true;
  }
  // Level i (0-based) turns n = lengths[i + 1] values of each kind into
  // m = lengths[i + 2]; every level but the last lands in ping-pong buffer
  // i % 2, the last one in `out`.
  long maxM[2] = {0, 0};
  for (int i = 0; i + 1 < steps; ++i) maxM[i % 2] = std::max<long>(maxM[i % 2], lengths[i + 2]);
  Buffer buf = take(maxM[0] + maxM[1]);
  Synthesis syn(lowR, highR, F, periodic);
  if (!buf || !syn.ready()) return false;
  double *ping[2] = {buf.data(), buf.data() + maxM[0]};

  const double *a = coefs;  // the level-N approximation is read in place
  long p = lengths[0];      // start of the next detail
  // Two-tap levels go three at a time in one pass; the levels left over are
  // the shortest ones, taken one by one first.
  const int threes = F == 2 ? steps / 3 : 0;
  for (int i = 0; i < steps;) {
    const int n = lengths[i + 1];
    if (i >= steps - 3 * threes && i + 3 <= steps && syn.three(lengths + i + 1)) {
      const int last = i + 2;
      double *dst = last + 1 < steps ? ping[last % 2] : out;
      const double *d[3] = {coefs + p, coefs + p + n, coefs + p + n + lengths[i + 2]};
      kelda::kernel::haar_up_levels3(a, d, lowR, highR, dst, lengths[i + 4]);
      a = dst;
      p += static_cast<long>(n) + lengths[i + 2] + lengths[i + 3];
      i += 3;
      continue;
    }
    const int m = lengths[i + 2];
    double *dst = i + 1 < steps ? ping[i % 2] : out;
    syn.level(a, coefs + p, n, dst, m);
    a = dst;
    p += n;
    ++i;
  }
  return true;
}

}  // namespace

extern "C" {

void wave_len_validate(int L, int F, int *maxLevel, int *ok) noexcept {
  if (!status::present("wave_len_validate", {maxLevel, ok})) return;
  *maxLevel = sizes::max_level(L, F);
  *ok = *maxLevel > 0 ? 1 : 0;
  status::clear();
}

void wave_dec_len_cal(int F, int L, int level, int *lengths) noexcept {
  if (level < 0 || level > INT_MAX - 2)
    return (void)status::refuse(KELDA_STATUS_ARGUMENT, "wave_dec_len_cal: level %d outside 0 .. INT_MAX - 2", level);
  if (F < 1 || L < 1)
    return (void)status::refuse(KELDA_STATUS_SIZE, "wave_dec_len_cal: %d samples, %d taps: at least 1 of each", L, F);
  if (!status::present("wave_dec_len_cal", {lengths})) return;
  const int mode = getdwtMode();
  lengths[level + 1] = L;
  for (int i = level; i >= 1; --i) lengths[i] = static_cast<int>(sizes::dwt_len(lengths[i + 1], F, mode));
  lengths[0] = lengths[1];
  status::clear();
}

void upcoef_len_cal(int n, int F, int level, int *workLen, int *fullLen) noexcept {
  if (!status::present("upcoef_len_cal", {workLen, fullLen})) return;
  if (n < 1 || F < 1)
    return (void)status::refuse(KELDA_STATUS_SIZE, "upcoef_len_cal: %d coefficients, %d taps: at least 1 of each", n,
                                F);
  long long work = 0, full = 0;
  if (!sizes::upcoef_lens(n, F, std::max(level, 0), work, full))
    return (void)status::refuse(KELDA_STATUS_OVERFLOW, "upcoef_len_cal: %d levels up from %d coefficients overflow int",
                                level, n);
  *workLen = static_cast<int>(work);
  *fullLen = static_cast<int>(full);
  status::clear();
}

void wavedec(const double *x, int L, double *coefs, int coefsLen, const double *lowD, const double *highD, int F,
             const int *lengths, int lengthsLen, int level, int mode) noexcept {
  constexpr const char *call = "wavedec";
  const int N = level;
  if (!decomposition_given(call, coefs, coefsLen, lengths, lengthsLen, N)) return;
  if (F < 1) return (void)status::refuse(KELDA_STATUS_SIZE, "%s: filters of %d taps, at least 1 expected", call, F);
  if (!status::present(call, {x, lowD, highD}) || !length_given(call, "a signal", L, lengths[N + 1])) return;
  if (!sizes::lengths_follow(lengths, N, F, mode == PER))
    return (void)status::refuse(KELDA_STATUS_SIZE, "%s: the length vector is not that of %d levels in mode %d", call,
                                N, mode);
  if (!sizes::levels_serve(lengths, N, F, mode))
    return (void)status::refuse(KELDA_STATUS_SIZE,
                                "%s: a level has too few samples for mode %d to extend them by %d at each end", call,
                                mode, F);
  // All levels in one pass (see cascade1d.hpp).
  const long block = kelda::cascade1d::kBlock;
  Buffer buf = take(kelda::cascade1d::scratch_length(lengths, N, F, mode, block));
  if (!buf) return;
  kelda::cascade1d::decompose(x, lowD, highD, F, lengths, N, mode, coefs, block, buf.data());
  status::clear();
}

void waverec(const double *coefs, int coefsLen, double *out, int L, const double *lowR, const double *highR, int F,
             const int *lengths, int lengthsLen, int level, int mode) noexcept {
  constexpr const char *call = "waverec";
  bool periodic = false;
  if (!reconstruction_given(call, coefs, coefsLen, lengths, lengthsLen, level, lowR, highR, F, mode, periodic) ||
      !length_given(call, "an output", L, lengths[level + 1]) || !status::present(call, {out}))
    return;
  if (reconstruct(coefs, lengths, level, lowR, highR, F, periodic, out)) status::clear();
}

void upwlev(const double *coefs, int coefsLen, const int *lengths, int lengthsLen, const double *lowR,
            const double *highR, int F, double *newCoefs, int newCoefsLen, int *newLengths, int newLengthsLen,
            double *cA, int cALen) noexcept {
  constexpr const char *call = "upwlev";
  const int N = lengthsLen < 3 ? 0 : lengthsLen - 2;
  bool periodic = false;
  if (!reconstruction_given(call, coefs, coefsLen, lengths, lengthsLen, N, lowR, highR, F, getdwtMode(), periodic))
    return;
  const long long newLen = static_cast<long long>(coefsLen) - lengths[0] - lengths[1] + lengths[2];
  if (!length_given(call, "a new coefficient vector", newCoefsLen, newLen) ||
      !length_given(call, "a new length vector", newLengthsLen, N + 1) ||
      !length_given(call, "an approximation", cALen, lengths[0]) ||
      !status::present(call, {newCoefs, newLengths, cA}))
    return;
  // One level up from the level-N approximation and detail, before anything
  // is moved, so that newCoefs may even share storage with coefs.
  const int m = lengths[2];
  Buffer up = take(m);
  Synthesis syn(lowR, highR, F, periodic);
  if (!up || !syn.ready()) return;
  syn.level(coefs, coefs + lengths[0], lengths[1], up.data(), m);

  std::copy_n(coefs, cALen, cA);
  // Details of levels N - 1 ... 1 keep their place relative to the end.
  const long from = static_cast<long>(lengths[0]) + lengths[1];
  if (coefsLen > from)
    std::memmove(newCoefs + m, coefs + from, static_cast<std::size_t>(coefsLen - from) * sizeof(double));
  std::copy_n(up.data(), m, newCoefs);
  for (int i = lengthsLen - 1; i >= 2; --i) newLengths[i - 1] = lengths[i];
  newLengths[0] = newLengths[1];
  status::clear();
}

void detcoef(const double *coefs, int coefsLen, const int *lengths, int lengthsLen, double *out, int outLen,
             int level, int k) noexcept {
  constexpr const char *call = "detcoef";
  if (!decomposition_given(call, coefs, coefsLen, lengths, lengthsLen, level) || !level_given(call, k, 1, level) ||
      !length_given(call, "an output", outLen, lengths[level - k + 1]) || !status::present(call, {out}))
    return;
  std::copy_n(coefs + sizes::detail_start(lengths, level, k), outLen, out);
  status::clear();
}

void appcoef(const double *coefs, int coefsLen, double *out, int outLen, const double *lowR, const double *highR,
             int F, const int *lengths, int lengthsLen, int level, int k) noexcept {
  constexpr const char *call = "appcoef";
  bool periodic = false;
  if (!reconstruction_given(call, coefs, coefsLen, lengths, lengthsLen, level, lowR, highR, F, getdwtMode(),
                            periodic) ||
      !level_given(call, k, 0, level) || !length_given(call, "an output", outLen, lengths[level - k + 1]) ||
      !status::present(call, {out}))
    return;
  if (reconstruct(coefs, lengths, level - k, lowR, highR, F, periodic, out)) status::clear();
}

void wrcoef(const double *coefs, int coefsLen, const double *lowR, const double *highR, int F, const int *lengths,
            int lengthsLen, double *out, int L, const char *type, int level, int k, int mode) noexcept {
  constexpr const char *call = "wrcoef";
  const int N = level;
  bool periodic = false;
  if (!status::present(call, {type}) ||
      !reconstruction_given(call, coefs, coefsLen, lengths, lengthsLen, N, lowR, highR, F, mode, periodic) ||
      !level_given(call, k, 0, N) || !length_given(call, "an output", L, lengths[N + 1]) ||
      !status::present(call, {out}))
    return;
  const bool detail = is_type(type, "d");
  const long s = k != 0 ? sizes::detail_start(lengths, N, k) : coefsLen;
  Buffer S = take(coefsLen);
  if (!S) return;
  if (detail) {
    std::fill_n(S.data(), coefsLen, 0.0);
    if (k != 0) std::copy_n(coefs + s, lengths[N - k + 1], S.data() + s);
  } else {
    std::copy_n(coefs, s, S.data());
    std::fill(S.data() + s, S.data() + coefsLen, 0.0);  // details of levels k ... 1
  }
  if (reconstruct(S.data(), lengths, N, lowR, highR, F, periodic, out)) status::clear();
}

void wenergy(const double *coefs, int coefsLen, const int *lengths, int lengthsLen, double *ea, int eaLen,
             double *ed, int level) noexcept {
  constexpr const char *call = "wenergy";
  if (!decomposition_given(call, coefs, coefsLen, lengths, lengthsLen, level) ||
      !length_given(call, "an approximation share", eaLen, 1) || !status::present(call, {ea, ed}))
    return;
  const double total = sum_of_squares(coefs, coefsLen);
  *ea = 100.0 * sum_of_squares(coefs, lengths[0]) / total;
  long start = lengths[0];
  for (int i = 0; i < level; ++i) {
    ed[i] = 100.0 * sum_of_squares(coefs + start, lengths[i + 1]) / total;
    start += lengths[i + 1];
  }
  status::clear();
}

void upcoef(const double *c, int n, const double *lowR, const double *highR, int F, double *out, int outLen,
            int bufLen, const char *type, int level) noexcept {
  constexpr const char *call = "upcoef";
  if (!status::present(call, {type})) return;
  if (n < 1 || F < 1)
    return (void)status::refuse(KELDA_STATUS_SIZE, "%s: %d coefficients, %d taps: at least 1 of each", call, n, F);
  if (!status::present(call, {c, lowR, highR})) return;
  // Each level turns c values into 2c + F - 2 (the full synthesis convolution
  // of the upsampled vector); at least one level is always run.
  const int levels = std::max(level, 1);
  long long len = 0, full = 0;
  if (!sizes::upcoef_lens(n, F, levels, len, full))
    return (void)status::refuse(KELDA_STATUS_OVERFLOW, "%s: %d levels up from %d coefficients overflow int", call,
                                level, n);
  if (outLen < 0 || outLen > len)
    return (void)status::refuse(KELDA_STATUS_SIZE, "%s: %d samples asked of the %lld built", call, outLen, len);
  if (bufLen < len)
    return (void)status::refuse(KELDA_STATUS_SIZE, "%s: a buffer length of %d, %lld expected", call, bufLen, len);
  if (outLen > 0 && !status::present(call, {out})) return;
  Buffer buf = take(2 * len);
  if (!buf) return;
  double *w = buf.data(), *v = w + len;

  int cur = 2 * n + F - 2;
  if (is_type(type, "a"))
    idwt_approx_neo(c, n, lowR, F, w, cur);
  else
    idwt_detail_neo(c, n, highR, F, w, cur);
  for (int l = 1; l < levels; ++l) {
    const int next = 2 * cur + F - 2;
    idwt_approx_neo(w, cur, lowR, F, v, next);
    std::swap(w, v);
    cur = next;
  }
  std::copy_n(w + (cur - outLen) / 2, outLen, out);  // the central outLen samples
  status::clear();
}

}  // extern "C"
