// Multi-level one-dimensional decomposition and reconstruction, and the
// operations on a packed decomposition (coefficient vector + length vector).
//
// Every level is one call of the single-level line functions of dwt1d.hpp,
// so a level is bit-identical to dwt_neo / idwt_neo (idwt_neo_per in PER).
// Scratch is sized once per call for the largest level; approximations move
// between two ping-pong buffers instead of being copied, the first level of a
// reconstruction reads the packed vector in place and the last level writes
// straight into the caller's output whenever the lengths allow it. Scratch is
// left uninitialised (everything in it is written before it is read), and a
// failed allocation returns with the outputs unwritten. A level that the
// single-level transform refuses (a signal too short for its mode, lengths
// that do not fit) ends the call there: a decomposition keeps the levels
// already written, a reconstruction writes nothing.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "dwt1d.hpp"
#include "kelda.h"
#include "kernels.hpp"
#include "scratch.hpp"

namespace {

using kelda::dwt1d::dwt_neo_line;
using kelda::dwt1d::idwt_line;
using kelda::dwt1d::neo_edge_length;
using kelda::dwt1d::per_scratch_length;

using kelda::scratch::Buffer;

// n doubles of scratch, or an empty buffer when memory runs out.
Buffer take(long n) {
  Buffer b;
  b.ensure(static_cast<std::size_t>(std::max(n, 1L)));
  return b;
}

bool is_type(const char *type, const char *want) { return type != nullptr && std::strcmp(type, want) == 0; }

// One reconstruction level. A PER decomposition wraps around, so it is undone
// by the exact periodic inverse; every other mode uses the plain inverse,
// which does not depend on the mode.
class Synthesis {
 public:
  Synthesis(const double *lowR, const double *highR, int F, int mode)
      : lowR_(lowR), highR_(highR), F_(F), per_(mode == PER) {
    if (per_) wrap_ = take(per_scratch_length(F));
  }

  bool ready() const { return !per_ || static_cast<bool>(wrap_); }

  bool level(const double *cA, const double *cD, int n, double *out, int m) {
    return idwt_line(cA, cD, n, lowR_, highR_, F_, out, m, per_, wrap_.data());
  }

 private:
  const double *lowR_, *highR_;
  int F_;
  bool per_;
  Buffer wrap_;
};

// The approximation at level N - steps of a level-N decomposition, written to
// out (outLen values; the level's own length is lengths[steps + 1]). Steps of
// zero copy the level-N approximation. A level that the single-level inverse
// refuses stops the reconstruction before `out` is written.
void reconstruct(const double *coefs, const int *lengths, int steps, const double *lowR, const double *highR,
                 int F, int mode, double *out, int outLen) {
  if (outLen < 0) return;
  if (steps == 0) {
    const int n = std::min(outLen, lengths[1]);
    std::copy_n(coefs, n, out);
    std::fill(out + n, out + outLen, 0.0);
    return;
  }
  // Level i (0-based) turns n = lengths[i + 1] values of each kind into
  // m = lengths[i + 2]; every level but the last lands in ping-pong buffer i % 2.
  long maxM[2] = {0, 0};
  for (int i = 0; i < steps; ++i) {
    if (i + 1 < steps) maxM[i % 2] = std::max<long>(maxM[i % 2], lengths[i + 2]);
  }
  const int last = lengths[steps + 1];
  const bool direct = last == outLen;
  Buffer buf = take(maxM[0] + maxM[1] + (direct ? 0 : std::max(last, 0)));
  Synthesis syn(lowR, highR, F, mode);
  if (!buf || !syn.ready()) return;
  double *ping[2] = {buf.data(), buf.data() + maxM[0]};

  const double *a = coefs;  // the level-N approximation is read in place
  long p = lengths[0];      // start of the next detail
  int n = lengths[1];
  double *dst = nullptr;
  for (int i = 0; i < steps; ++i) {
    const int m = lengths[i + 2];
    if (i + 1 < steps)
      dst = ping[i % 2];
    else
      dst = direct ? out : ping[1] + maxM[1];
    if (!syn.level(a, coefs + p, n, dst, m)) return;
    a = dst;
    p += lengths[i + 1];
    n = m;
  }
  if (!direct) {
    const int k = std::min(outLen, last);
    std::copy_n(dst, k, out);
    std::fill(out + k, out + outLen, 0.0);
  }
}

// Start of the detail of level k (1 <= k <= N) in a vector of coefsLen values.
long detail_start(int coefsLen, const int *lengths, int N, int k) {
  long s = coefsLen;
  for (int j = N; j > N - k; --j) s -= lengths[j];
  return s;
}

long sum_lengths(const int *lengths, int count) {
  long s = 0;
  for (int i = 0; i < count; ++i) s += lengths[i];
  return s;
}

// Sum of squares accumulated in index order, each product added to the sum.
double energy(const double *x, long n) {
  double e = 0.0;
  for (long i = 0; i < n; ++i) e = x[i] * x[i] + e;
  return e;
}

}  // namespace

extern "C" {

void wave_len_validate(int L, int F, int *maxLevel, int *ok) noexcept {
  *maxLevel = 0;
  *ok = 0;
  if (F < 1 || L < 2 * F) return;
  *ok = 1;
  long len = L;
  int level = 0;
  do {
    len = (len + F - 1) / 2;
    ++level;
  } while (len >= 2L * F);
  *maxLevel = level;
}

void wave_dec_len_cal(int F, int L, int level, int *lengths) noexcept {
  if (level < 0) return;
  const bool per = getdwtMode() == PER;
  lengths[level + 1] = L;
  for (int i = level; i >= 1; --i) {
    const int next = lengths[i + 1];
    lengths[i] = per ? static_cast<int>(std::ceil(static_cast<double>(next) / 2.0)) : (next + F - 1) / 2;
  }
  lengths[0] = lengths[1];
}

void upcoef_len_cal(int n, int F, int level, int *workLen, int *fullLen) noexcept {
  *workLen = n;
  *fullLen = n;
  for (int i = 0; i < level; ++i) {
    *fullLen = F + 2 * *fullLen - 1;
    *workLen = F + 2 * *workLen - 2;
  }
}

void wavedec(const double *x, int L, double *coefs, int coefsLen, const double *lowD, const double *highD, int F,
             const int *lengths, int /*lengthsLen*/, int level, int mode) noexcept {
  const int N = level;
  if (N < 1 || L < 1 || F < 1 || coefsLen < sum_lengths(lengths, N + 1)) return;
  // Level i reads the approximation of level i (x, then ping-pong buffer
  // (i - 1) % 2) and writes lengths[N - i] coefficients of each kind; the
  // forward level keeps only the extended edges in `ext`.
  long maxA[2] = {0, 0};
  for (int i = 0; i + 1 < N; ++i) maxA[i % 2] = std::max<long>(maxA[i % 2], lengths[N - i]);
  const long E = neo_edge_length(F);
  Buffer buf = take(E + maxA[0] + maxA[1]);
  if (!buf) return;
  double *ext = buf.data(), *ping[2] = {ext + E, ext + E + maxA[0]};

  const double *in = x;
  int inLen = L;
  long p = static_cast<long>(coefsLen) - lengths[N];  // the detail of level 1 ends the vector
  for (int i = 0; i < N; ++i) {
    const int n = lengths[N - i];
    // The deepest approximation goes straight to the start of the vector.
    double *a = i + 1 < N ? ping[i % 2] : coefs;
    if (!dwt_neo_line(in, inLen, lowD, highD, F, a, coefs + p, n, mode, ext)) return;
    in = a;
    inLen = n;
    p -= lengths[N - i - 1];
  }
}

void waverec(const double *coefs, int /*coefsLen*/, double *out, int L, const double *lowR, const double *highR,
             int F, const int *lengths, int /*lengthsLen*/, int level, int mode) noexcept {
  if (level < 1 || F < 1) return;
  reconstruct(coefs, lengths, level, lowR, highR, F, mode, out, L);
}

void upwlev(const double *coefs, int coefsLen, const int *lengths, int lengthsLen, const double *lowR,
            const double *highR, int F, double *newCoefs, int newCoefsLen, int *newLengths, int /*newLengthsLen*/,
            double *cA, int cALen) noexcept {
  const int N = lengthsLen - 2;
  if (N < 1 || F < 1) return;
  std::copy_n(coefs, std::min(cALen, lengths[0]), cA);
  // One level up from the level-N approximation and detail, before anything
  // is moved, so that newCoefs may even share storage with coefs.
  const int m = lengths[2];
  Buffer up = take(m);
  Synthesis syn(lowR, highR, F, getdwtMode());
  if (!up || !syn.ready() || !syn.level(coefs, coefs + lengths[0], lengths[1], up.data(), m)) return;

  for (int i = lengthsLen - 1; i >= 2; --i) newLengths[i - 1] = lengths[i];
  newLengths[0] = newLengths[1];
  // Details of levels N - 1 ... 1 keep their place relative to the end.
  const long from = static_cast<long>(lengths[0]) + lengths[1];
  const long shift = static_cast<long>(newCoefsLen) - coefsLen;
  if (coefsLen > from)
    std::memmove(newCoefs + from + shift, coefs + from, static_cast<std::size_t>(coefsLen - from) * sizeof(double));
  std::copy_n(up.data(), m, newCoefs);
}

void detcoef(const double *coefs, int coefsLen, const int *lengths, int /*lengthsLen*/, double *out, int outLen,
             int level, int k) noexcept {
  if (k < 1 || k > level || outLen < 0) return;
  const long s = detail_start(coefsLen, lengths, level, k);
  if (s < 0 || s + outLen > coefsLen) return;
  std::copy_n(coefs + s, outLen, out);
}

void appcoef(const double *coefs, int /*coefsLen*/, double *out, int outLen, const double *lowR,
             const double *highR, int F, const int *lengths, int /*lengthsLen*/, int level, int k) noexcept {
  if (k < 0 || k > level || F < 1) return;
  reconstruct(coefs, lengths, level - k, lowR, highR, F, getdwtMode(), out, outLen);
}

void wrcoef(const double *coefs, int coefsLen, const double *lowR, const double *highR, int F,
            const int *lengths, int /*lengthsLen*/, double *out, int L, const char *type, int level, int k,
            int mode) noexcept {
  const int N = level;
  if (N < 1 || k < 0 || k > N || F < 1 || coefsLen < 0) return;
  const bool detail = is_type(type, "d");
  const long s = k != 0 ? detail_start(coefsLen, lengths, N, k) : coefsLen;
  if (s < 0) return;
  Buffer S = take(coefsLen);
  if (!S) return;
  if (detail) {
    std::fill_n(S.data(), coefsLen, 0.0);
    if (k != 0) std::copy_n(coefs + s, lengths[N - k + 1], S.data() + s);
  } else {
    std::copy_n(coefs, s, S.data());
    std::fill(S.data() + s, S.data() + coefsLen, 0.0);  // details of levels k ... 1
  }
  reconstruct(S.data(), lengths, N, lowR, highR, F, mode, out, L);
}

void wenergy(const double *coefs, int coefsLen, const int *lengths, int /*lengthsLen*/, double *ea, int /*eaLen*/,
             double *ed, int level) noexcept {
  if (level < 0 || coefsLen < 0) return;
  const double total = energy(coefs, coefsLen);
  *ea = 100.0 * energy(coefs, lengths[0]) / total;
  long start = lengths[0];
  for (int i = 0; i < level; ++i) {
    ed[i] = 100.0 * energy(coefs + start, lengths[i + 1]) / total;
    start += lengths[i + 1];
  }
}

void upcoef(const double *c, int n, const double *lowR, const double *highR, int F, double *out, int outLen,
            int /*bufLen*/, const char *type, int level) noexcept {
  if (n < 1 || F < 1 || outLen < 0) return;
  // Each level turns c values into 2c + F - 2 (the full synthesis convolution
  // of the upsampled vector); at least one level is always run.
  const int levels = std::max(level, 1);
  long len = n;
  for (int l = 0; l < levels; ++l) {
    len = 2 * len + F - 2;
    if (len > INT_MAX) return;
  }
  if (outLen > len) return;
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
}

}  // extern "C"
