// The stationary (undecimated) wavelet transform in 1-D and 2-D.
//
// Level j filters with the base filters dilated by d = 2^(j-1) (d - 1 zeros
// after each tap, never stored or multiplied), circularly, keeping every
// sample. On a periodic line of n samples, with Lj = L*d:
//   forward  A_j[i] = sum_{t=L-1..0} lo[t] * A_(j-1)[(i + Lj - d*t) mod n]
//            (and D_j with hi), the circular convolution read Lj ahead;
//   inverse  A_(j-1)[k] = ((U + W) / 2)[(k + s) mod n], s = n - Lj - d, where
//            U and W convolve the even and the odd samples of A_j and D_j.
// Rotated by s, output k of the inverse reads position (k - d - d*t) mod n
// for tap t. When d is even every tap of an output meets samples of one
// parity, so one of U, W is zero and the output is the plain sum over the
// taps; at level 1 the taps of even and odd index go to U and W (in some
// order), and each is summed apart. The kernels keep exactly these sums in
// this order, so each result equals the literal composition bit for bit
// (up to the sign of an exact zero).
//
// A "line" is n samples of width B doubles each, stored one after another: a
// signal or a matrix column (B = 1), or a column-major R x n matrix whose
// rows are filtered along their length all at once (B = R, a sample being a
// column). Outputs whose taps do not wrap around read the line in place; the
// others read a copy of the line's two ends, 2*Lj samples.
#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>

#include "kelda.h"
#include "kernels.hpp"
#include "scratch.hpp"
#include "sizes.hpp"
#include "status.hpp"

namespace {

namespace sizes = kelda::sizes;
namespace status = kelda::status;
using kelda::scratch::Buffer;

using Size = std::ptrdiff_t;

// ------------------------------------------------------------------ one level

// w = the last Lj samples of the line, then its first Lj samples.
void wrap_ends(const double *x, Size n, Size B, Size Lj, double *w) {
  std::copy_n(x + (n - Lj) * B, Lj * B, w);
  std::copy_n(x, Lj * B, w + Lj * B);
}

kelda::kernel::Pieces piece(const double *x, Size len) {
  kelda::kernel::Pieces p;
  p.data[1] = x;
  p.len[1] = len;
  return p;
}

// Forward level with dilation d along a line: yLo, yHi (n samples of width B
// each). Outputs n - Lj .. n - 1 wrap around; w holds 2*Lj*B doubles.
void analyse(const double *x, Size n, Size B, const double *lo, const double *hi, int L, Size d, double *yLo,
             double *yHi, double *w) {
  const Size Lj = L * d, bulk = n - Lj;
  kelda::kernel::conv_keep2(piece(x, n * B), lo, hi, L, Lj * B, 1, yLo, yHi, static_cast<int>(bulk * B), d * B);
  wrap_ends(x, n, B, Lj, w);
  kelda::kernel::conv_keep2(piece(w, 2 * Lj * B), lo, hi, L, Lj * B, 1, yLo + bulk * B, yHi + bulk * B,
                            static_cast<int>(Lj * B), d * B);
}

// Inverse level with dilation d along a line: y (n samples of width B) from
// the approximation a and the detail dt. Outputs 0 .. Lj - 1 wrap around; wa
// and wd hold 2*Lj*B doubles each.
void synthesise(const double *a, const double *dt, Size n, Size B, const double *lo, const double *hi, int L, Size d,
                double *y, double *wa, double *wd) {
  const Size Lj = L * d, first = (Lj - d) * B;
  const int P = d == 1 ? 2 : 1;
  kelda::kernel::conv_dilated_synthesis(a, lo, dt, hi, L, first, d * B, P, 0.5, y + Lj * B, (n - Lj) * B);
  wrap_ends(a, n, B, Lj, wa);
  wrap_ends(dt, n, B, Lj, wd);
  kelda::kernel::conv_dilated_synthesis(wa, lo, wd, hi, L, first, d * B, P, 0.5, y, Lj * B);
}

Size dilation(int level) { return Size{1} << (level - 1); }

// One 2-D forward level of the column-major R x C matrix x: the rows, then
// the columns of each row result. rlo and rhi hold R*C doubles, w 2*Lj*R.
void analyse_2d(const double *x, Size R, Size C, const double *lo, const double *hi, int L, int level, double *A,
                double *H, double *V, double *D, double *rlo, double *rhi, double *w) {
  const Size d = dilation(level);
  analyse(x, C, R, lo, hi, L, d, rlo, rhi, w);
  for (Size c = 0; c < C; ++c) analyse(rlo + c * R, R, 1, lo, hi, L, d, A + c * R, H + c * R, w);
  for (Size c = 0; c < C; ++c) analyse(rhi + c * R, R, 1, lo, hi, L, d, V + c * R, D + c * R, w);
}

// One 2-D inverse level: the columns (A with H into p, V with D into q), then
// the rows of p with q into y. p and q hold R*C doubles, wa and wd 2*Lj*R.
void synthesise_2d(const double *A, const double *H, const double *V, const double *D, Size R, Size C,
                   const double *lo, const double *hi, int L, int level, double *y, double *p, double *q, double *wa,
                   double *wd) {
  const Size d = dilation(level);
  for (Size c = 0; c < C; ++c) {
    synthesise(A + c * R, H + c * R, R, 1, lo, hi, L, d, p + c * R, wa, wd);
    synthesise(V + c * R, D + c * R, R, 1, lo, hi, L, d, q + c * R, wa, wd);
  }
  synthesise(p, q, C, R, lo, hi, L, d, y, wa, wd);
}

// ------------------------------------------------------------- matrix layout

constexpr int kMaxLevels = 32;  // more levels need lines longer than an int
constexpr Size kTile = 256;

// Column-major K x n matrix M from K rows of n values: M[k + K*i] = rows[k][i].
void rows_to_matrix(const double *const *rows, int K, Size n, double *M) {
  for (Size i0 = 0; i0 < n; i0 += kTile) {
    const Size i1 = std::min(n, i0 + kTile);
    for (int k = 0; k < K; ++k)
      for (Size i = i0; i < i1; ++i) M[k + K * i] = rows[k][i];
  }
}

// Rows first .. first + count - 1 of the column-major K x n matrix M into
// count rows of n values, one after another.
void matrix_to_rows(const double *M, int K, Size n, int first, int count, double *rows) {
  for (Size i0 = 0; i0 < n; i0 += kTile) {
    const Size i1 = std::min(n, i0 + kTile);
    for (int k = 0; k < count; ++k)
      for (Size i = i0; i < i1; ++i) rows[k * n + i] = M[first + k + K * i];
  }
}

// ------------------------------------------------------------------ checking

// No array is null.
bool present(std::initializer_list<const void *> ps) {
  if (std::none_of(ps.begin(), ps.end(), [](const void *p) { return p == nullptr; })) return true;
  return status::refuse(KELDA_STATUS_NULL, "a null array");
}

// n samples serve levels 1 .. N of L-tap filters (`what` names the line).
bool serves(long long n, int L, long long N, const char *what) {
  if (N < 1) return status::refuse(KELDA_STATUS_ARGUMENT, "level %lld: levels count from 1", N);
  if (L < 1) return status::refuse(KELDA_STATUS_SIZE, "filter length %d: filters have at least 1 tap", L);
  if (sizes::stationary_fits(n, L, N)) return true;
  const long long shortest = sizes::stationary_shortest(L, N);
  if (shortest < 0)
    return status::refuse(KELDA_STATUS_SIZE, "%lld levels of %d-tap filters: no line of int length is long enough",
                          N, L);
  return status::refuse(KELDA_STATUS_SIZE,
                        "%s of %lld: %lld levels of %d-tap filters need an even length of at least %lld", what, n, N,
                        L, shortest);
}

// count values of n each fit an int (the size of a caller's matrix or stack).
bool fits(long long count, long long n, const char *what) {
  int total = 0;
  if (sizes::mul(count, n, total)) return true;
  return status::refuse(KELDA_STATUS_OVERFLOW, "%s of %lld x %lld values overflows int", what, count, n);
}

bool equals(long long got, long long want, const char *what) {
  if (got == want) return true;
  return status::refuse(KELDA_STATUS_SIZE, "%s is %lld: %lld expected", what, got, want);
}

// An R x C matrix whose rows and columns both serve N levels.
bool serves_2d(int R, int C, int L, long long N) {
  return serves(R, L, N, "row count") && serves(C, L, N, "column count") && fits(R, C, "a matrix");
}

// -------------------------------------------------------------- 1-D drivers

// Levels 1 .. N of x (n samples): A_j and D_j to rows j - 1 of a and dt
// (N rows of n values each), w 2*L*2^(N-1) doubles.
void forward_1d(const double *x, Size n, const double *lo, const double *hi, int L, int N, double *a, double *dt,
                double *w) {
  const double *in = x;
  for (int j = 1; j <= N; ++j) {
    double *A = a + (j - 1) * n;
    analyse(in, n, 1, lo, hi, L, dilation(j), A, dt + (j - 1) * n, w);
    in = A;
  }
}

// Levels N .. 1 from A_N (row N - 1 of s, or the only row when s holds one)
// and D_N .. D_1 (rows of dt) into y (n samples). s holds 2 rows of n and is
// used as ping-pong; w holds 4*L*2^(N-1) doubles.
void inverse_1d(double *s, const double *dt, Size n, const double *lo, const double *hi, int L, int N, double *y,
                double *w) {
  const Size half = static_cast<Size>(L) << (N - 1);
  const double *cur = s;
  for (int j = N; j >= 1; --j) {
    double *next = j == 1 ? y : (cur == s ? s + n : s);
    synthesise(cur, dt + (j - 1) * n, n, 1, lo, hi, L, dilation(j), next, w, w + 2 * half);
    cur = next;
  }
}

// The forward entry points: x into rows, then the rows into the caller's
// layout (out1: D_1 .. D_N, A_N; out2: A_1 .. A_N and D_1 .. D_N).
void forward_entry(const double *x, int n, double *out1, double *swa, double *swd, int rows, int cols,
                   const double *lo, const double *hi, int L, int N) {
  const long long K = out1 != nullptr ? N + 1LL : N;
  if (!present({x, lo, hi, out1 != nullptr ? out1 : swa, out1 != nullptr ? out1 : swd})) return;
  if (!serves(n, L, N, "signal length") || !equals(rows, K, "the row count") ||
      !equals(cols, n, "the column count") || !fits(K, n, "the output"))
    return;
  const Size len = n, half = static_cast<Size>(L) << (N - 1);
  Buffer buf;
  if (!buf.ensure(static_cast<std::size_t>(2 * N * len + 2 * half))) return;
  double *a = buf.data(), *dt = a + N * len;
  forward_1d(x, n, lo, hi, L, N, a, dt, dt + N * len);
  std::array<const double *, kMaxLevels + 1> r;
  if (out1 != nullptr) {
    for (int k = 0; k < N; ++k) r[k] = dt + k * len;
    r[N] = a + (N - 1) * len;
    rows_to_matrix(r.data(), N + 1, len, out1);
  } else {
    for (int k = 0; k < N; ++k) r[k] = a + k * len;
    rows_to_matrix(r.data(), N, len, swa);
    for (int k = 0; k < N; ++k) r[k] = dt + k * len;
    rows_to_matrix(r.data(), N, len, swd);
  }
  status::clear();
}

// The inverse entry points: A_N is row aRow of the K x n matrix ma, D_j row
// dFirst + j - 1 of md; the result goes to out (n samples).
void inverse_entry(const double *ma, int aRow, const double *md, int dFirst, int K, int N, int n, double *out,
                   const double *lo, const double *hi, int L) {
  const Size len = n, half = static_cast<Size>(L) << (N - 1);
  Buffer buf;
  if (!buf.ensure(static_cast<std::size_t>((N + 2) * len + 4 * half))) return;
  double *s = buf.data(), *dt = s + 2 * len;
  matrix_to_rows(ma, K, len, aRow, 1, s);
  matrix_to_rows(md, K, len, dFirst, N, dt);
  inverse_1d(s, dt, len, lo, hi, L, N, out, dt + N * len);
  status::clear();
}

// One inverse level on caller vectors.
void step_entry(const double *A, const double *D, int n, double *out, int outLen, const double *lo,
                const double *hi, int L, int level) {
  if (!present({A, D, out, lo, hi})) return;
  if (!serves(n, L, level, "signal length") || !equals(outLen, n, "the output length")) return;
  const Size half = static_cast<Size>(L) << (level - 1);
  Buffer buf;
  if (!buf.ensure(static_cast<std::size_t>(4 * half))) return;
  synthesise(A, D, n, 1, lo, hi, L, dilation(level), out, buf.data(), buf.data() + 2 * half);
  status::clear();
}

// -------------------------------------------------------------- 2-D drivers

// Levels first .. last of the column-major R x C matrix x (A_(first-1)).
// Level j writes H, V, D to matrix j - first of their stacks (hs, vs, ds,
// matrix k at k*R*C) and A_j to matrix j - first of as when as is given;
// without it, the approximations go through scratch and A_last to aLast.
void forward_2d(const double *x, int R, int C, double *as, double *hs, double *vs, double *ds, double *aLast,
                const double *lo, const double *hi, int L, int first, int last) {
  const Size area = static_cast<Size>(R) * C, half = static_cast<Size>(L) << (last - 1);
  const int between = as == nullptr ? std::min(last - first, 2) : 0;  // scratch approximations
  Buffer buf;
  if (!buf.ensure(static_cast<std::size_t>((2 + between) * area + 2 * half * R))) return;
  double *rlo = buf.data(), *rhi = rlo + area, *scratchA = rhi + area, *w = scratchA + between * area;
  const double *in = x;
  for (int j = first; j <= last; ++j) {
    const Size k = (j - first) * area;
    double *A = as != nullptr ? as + k : j == last ? aLast : scratchA + (j % between) * area;
    analyse_2d(in, R, C, lo, hi, L, j, A, hs + k, vs + k, ds + k, rlo, rhi, w);
    in = A;
  }
  status::clear();
}

// Levels top .. bottom (descending) into out from A_top and H_j, V_j, D_j
// (matrix j - bottom of the stacks hs, vs, ds, matrix k at k*step values).
void inverse_2d(const double *aTop, const double *hs, const double *vs, const double *ds, Size step, int R, int C,
                double *out, const double *lo, const double *hi, int L, int top, int bottom) {
  const Size area = static_cast<Size>(R) * C, half = static_cast<Size>(L) << (top - 1);
  const int between = std::min(top - bottom, 2);
  Buffer buf;
  if (!buf.ensure(static_cast<std::size_t>((2 + between) * area + 4 * half * R))) return;
  double *p = buf.data(), *q = p + area, *s = q + area, *wa = s + between * area, *wd = wa + 2 * half * R;
  const double *cur = aTop;
  for (int j = top; j >= bottom; --j) {
    const Size k = (j - bottom) * step;
    double *next = j == bottom ? out : s + (j % between) * area;
    synthesise_2d(cur, hs + k, vs + k, ds + k, R, C, lo, hi, L, j, next, p, q, wa, wd);
    cur = next;
  }
  status::clear();
}

// The checks every 2-D entry point makes: arrays, the sizes for N levels,
// and K matrices of R x C (the largest stack the call reads or writes).
bool check_2d(std::initializer_list<const void *> arrays, int R, int C, int L, long long N, long long K) {
  return present(arrays) && serves_2d(R, C, L, N) && fits(K, static_cast<long long>(R) * C, "a stack");
}

}  // namespace

extern "C" {

// ------------------------------------------------------------------------ 1-D

KELDA_API void swt_conv(const double *signal, int n, double *approx, int, double *detail, int, const double *lo,
                        const double *hi, int F) noexcept {
  if (!present({signal, approx, detail, lo, hi})) return;
  if (n < 1) {
    status::refuse(KELDA_STATUS_SIZE, "signal length %d: at least 1 sample", n);
    return;
  }
  if (F < 1 || F > n) {
    status::refuse(KELDA_STATUS_SIZE, "filter length %d: from 1 to the signal length %d", F, n);
    return;
  }
  Buffer buf;
  if (!buf.ensure(2 * static_cast<std::size_t>(F))) return;
  // A filter of F taps is the level-1 filter of an F-tap base.
  analyse(signal, n, 1, lo, hi, F, 1, approx, detail, buf.data());
  status::clear();
}

KELDA_API void swt_out1(const double *x, int n, double *out, int rows, int cols, const double *lo, const double *hi,
                        int L, int N) noexcept {
  forward_entry(x, n, out, nullptr, nullptr, rows, cols, lo, hi, L, N);
}

KELDA_API void swt_out2(const double *x, int n, double *swa, double *swd, int rows, int cols, const double *lo,
                        const double *hi, int L, int N) noexcept {
  forward_entry(x, n, nullptr, swa, swd, rows, cols, lo, hi, L, N);
}

KELDA_API void iswt_conv_step(const double *A, const double *D, int n, double *out, int outLen, const double *lo,
                              const double *hi, int L, int level) noexcept {
  step_entry(A, D, n, out, outLen, lo, hi, L, level);
}

KELDA_API void iswt_conv(const double *A, const double *D, int n, double *out, int outLen, const double *lo,
                         const double *hi, int L) noexcept {
  step_entry(A, D, n, out, outLen, lo, hi, L, 1);
}

KELDA_API void iswt_input1(const double *in, int rows, int n, double *out, int, const double *lo, const double *hi,
                           int L) noexcept {
  if (!present({in, out, lo, hi})) return;
  const long long N = static_cast<long long>(rows) - 1;
  if (!serves(n, L, N, "signal length") || !fits(rows, n, "the input")) return;
  inverse_entry(in, rows - 1, in, 0, rows, static_cast<int>(N), n, out, lo, hi, L);
}

KELDA_API void iswt_input2(const double *swa, const double *swd, int N, int n, double *out, int, const double *lo,
                           const double *hi, int L) noexcept {
  if (!present({swa, swd, out, lo, hi})) return;
  if (!serves(n, L, N, "signal length") || !fits(N, n, "the input")) return;
  inverse_entry(swa, N - 1, swd, 0, N, N, n, out, lo, hi, L);
}


// ------------------------------------------------------------------------ 2-D

KELDA_API void swt2_output4(const double *in, int R, int C, double *A, double *H, double *V, double *D, int,
                            int scratchCols, const double *lo, const double *hi, int L, int index) noexcept {
  const long long level = static_cast<long long>(index) + 1;
  if (!check_2d({in, A, H, V, D, lo, hi}, R, C, L, level, 1) || !equals(scratchCols, C, "the scratch column count"))
    return;
  // The input comes row by row: its column-major copy first.
  const Size area = static_cast<Size>(R) * C;
  Buffer x;
  if (!x.ensure(static_cast<std::size_t>(area))) return;
  matrix_tran(in, R, C, x.data(), R, C);
  forward_2d(x.data(), R, C, A, H, V, D, nullptr, lo, hi, L, index + 1, index + 1);
}

KELDA_API void swt2_output4_step(const double *in, int R, int C, double *A, double *H, double *V, double *D, int,
                                 int scratchCols, const double *lo, const double *hi, int L, int N) noexcept {
  if (!check_2d({in, A, H, V, D, lo, hi}, R, C, L, N, N) || !equals(scratchCols, C, "the scratch column count"))
    return;
  forward_2d(in, R, C, A, H, V, D, nullptr, lo, hi, L, 1, N);
}

KELDA_API void swt2_output1_step(const double *in, int R, int C, double *out, int, int scratchCols, const double *lo,
                                 const double *hi, int L, int N) noexcept {
  if (!check_2d({in, out, lo, hi}, R, C, L, N, 3LL * N + 1) || !equals(scratchCols, C, "the scratch column count"))
    return;
  const Size area = static_cast<Size>(R) * C;
  forward_2d(in, R, C, nullptr, out, out + N * area, out + 2 * N * area, out + 3 * N * area, lo, hi, L, 1, N);
}

KELDA_API void iswt2(const double *A, const double *H, const double *V, const double *D, int R, int C, double *out,
                     int, int, const double *lo, const double *hi, int L, int level) noexcept {
  if (!check_2d({A, H, V, D, out, lo, hi}, R, C, L, level, 1)) return;
  inverse_2d(A, H, V, D, 0, R, C, out, lo, hi, L, level, level);
}

KELDA_API void iswt2_input4_step(const double *A, const double *H, const double *V, const double *D, int R, int C,
                                 double *out, int, int, const double *lo, const double *hi, int L, int N) noexcept {
  if (!check_2d({A, H, V, D, out, lo, hi}, R, C, L, N, N)) return;
  const Size area = static_cast<Size>(R) * C;
  inverse_2d(A + (N - 1) * area, H, V, D, area, R, C, out, lo, hi, L, N, 1);
}

KELDA_API void iswt2_input1_step(const double *in, int R, int C, double *out, int, int, const double *lo,
                                 const double *hi, int L, int N) noexcept {
  if (!check_2d({in, out, lo, hi}, R, C, L, N, 3LL * N + 1)) return;
  const Size area = static_cast<Size>(R) * C;
  inverse_2d(in + 3 * N * area, in, in + N * area, in + 2 * N * area, area, R, C, out, lo, hi, L, N, 1);
}

}  // extern "C"
