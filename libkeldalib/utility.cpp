// Array primitives: transposition, filter reversal and mirroring, dyadic
// up- and downsampling, cropping, the reference convolution, ramps and
// extrema.
//
// Sizes. Every size a function reads bounds its accesses: a sample that lies
// outside the input it was given reads as zero, and nothing is written past
// the output extent it was given. Sizes documented as unread (outLen of the
// filter-shaping functions, outRows/outCols of matrix_tran, the output size
// that a matrix operation keeps from its input) stay unread: the sizes that
// are read decide every write. A negative size, or a null array where values
// are read or written, is refused.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

#include "extrema.hpp"
#include "sizes.hpp"
#include "kelda.h"
#include "scratch.hpp"
#include "status.hpp"

namespace {

// How one axis of an output is drawn from the same axis of an input of `in`
// samples: `source(o)` is the input index that output index o takes, or -1
// when that output is zero (an inserted zero, or a sample outside the input).
struct Axis {
  enum Kind { same, keep_odd, keep_even, feed_odd, feed_even, shift } kind;
  int in;          // input samples along the axis
  int out;         // output samples along the axis
  long first = 0;  // shift: input index of output 0

  long source(long o) const {
    long k = -1;
    switch (kind) {
      case same: k = o; break;
      case keep_odd: k = 2 * o; break;
      case keep_even: k = 2 * o + 1; break;
      // Samples between zeros, none at the ends; the last output is the last sample.
      case feed_odd:
        k = o == out - 1L ? in - 1L : (o % 2 == 0 && o / 2 < in - 1L ? o / 2 : -1);
        break;
      // Samples between zeros, zeros at both ends.
      case feed_even: k = o != out - 1L && o % 2 == 1 ? o / 2 : -1; break;
      case shift: k = o + first; break;
    }
    return k >= 0 && k < in ? k : -1;
  }
};

namespace status = kelda::status;

// A refusal unless the sizes are not negative and the arrays holding values
// are present.
bool sizes_given(const char *call, std::initializer_list<long long> counts) {
  for (const long long c : counts)
    if (c < 0) return status::refuse(KELDA_STATUS_SIZE, "%s: a negative size (%lld)", call, c);
  return true;
}
bool arrays_given(const char *call, const void *in, long long inCount, const void *out, long long outCount) {
  return (inCount == 0 || status::present(call, {in})) && (outCount == 0 || status::present(call, {out}));
}

// out(i, j) = in(rows.source(i), cols.source(j)), zero where either is -1.
// `in` is rows.in x cols.in and `out` rows.out x cols.out, column by column;
// each output column is written contiguously.
void resample(const double *in, const Axis &rows, const Axis &cols, double *out) {
  for (long j = 0; j < cols.out; ++j) {
    double *o = out + j * static_cast<std::ptrdiff_t>(rows.out);
    const long c = cols.source(j);
    if (c < 0) {
      std::fill_n(o, rows.out, 0.0);
      continue;
    }
    const double *col = in + c * static_cast<std::ptrdiff_t>(rows.in);
    for (long i = 0; i < rows.out; ++i) {
      const long r = rows.source(i);
      o[i] = r < 0 ? 0.0 : col[r];
    }
  }
}

// resample after the checks: sizes not negative, arrays present.
void resample_call(const char *call, const double *in, const Axis &rows, const Axis &cols, double *out) {
  if (!sizes_given(call, {rows.in, rows.out, cols.in, cols.out}) ||
      !arrays_given(call, in, static_cast<long long>(rows.in) * cols.in, out,
                    static_cast<long long>(rows.out) * cols.out))
    return;
  resample(in, rows, cols, out);
  status::clear();
}

void resample_1D(const char *call, const double *in, Axis a, double *out) {
  resample_call(call, in, a, {Axis::same, 1, 1}, out);
}

// out[i] = in[n-1-i], negated where i + parity is odd (a plain sign change:
// a zero becomes -0).
template <int parity>
void reverse_mirror(const double *in, int n, double *out) {
  for (int i = 0; i < n; ++i) {
    const double v = in[n - 1 - i];
    out[i] = (i + parity) % 2 != 0 ? -v : v;
  }
}

// A filter-shaping call of n values: out[i] from in, n >= 0, arrays present.
template <class Shape>
void shape(const char *call, const double *in, int n, double *out, Shape write) {
  if (!sizes_given(call, {n}) || !arrays_given(call, in, n, out, n)) return;
  write();
  status::clear();
}

// Running extremum; an empty vector has none: the result is not a number.
template <double (*value)(double), bool smaller>
void extremum(const char *call, const double *x, int n, double *out) {
  if (!status::present(call, {out}) || (n > 0 && !status::present(call, {x}))) return;
  *out = n < 1 ? NAN : kelda::extrema::of<value, smaller>(x, n);
  status::clear();
}

}  // namespace

extern "C" {

// Blocked so that both the reads and the writes stay within a few cache lines.
void matrix_tran(const double *in, int m, int n, double *out, int, int) noexcept {
  constexpr int kTile = 32;
  const long long count = static_cast<long long>(m) * n;
  if (!sizes_given("matrix_tran", {m, n}) || !arrays_given("matrix_tran", in, count, out, count)) return;
  for (int c0 = 0; c0 < m; c0 += kTile) {
    const int c1 = std::min(m, c0 + kTile);
    for (int r0 = 0; r0 < n; r0 += kTile) {
      const int r1 = std::min(n, r0 + kTile);
      for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c)
          out[static_cast<std::ptrdiff_t>(r) * m + c] = in[static_cast<std::ptrdiff_t>(c) * n + r];
    }
  }
  status::clear();
}

void wrev(const double *in, int n, double *out, int) noexcept {
  shape("wrev", in, n, out, [&] {
    for (int i = 0; i < n; ++i) out[i] = in[n - 1 - i];
  });
}

void qmf_odd(const double *in, int n, double *out, int) noexcept {
  shape("qmf_odd", in, n, out, [&] { reverse_mirror<1>(in, n, out); });
}

void qmf_even(const double *in, int n, double *out, int) noexcept {
  shape("qmf_even", in, n, out, [&] { reverse_mirror<0>(in, n, out); });
}

// wrev of qmf_even: out[i] = (-1)^(n-1-i) in[i]. Each output depends on the
// input at the same index only, so out may be in.
void qmf_wrev(const double *in, int n, double *out, int) noexcept {
  shape("qmf_wrev", in, n, out, [&] {
    for (int i = 0; i < n; ++i) out[i] = (n - 1 - i) % 2 != 0 ? -in[i] : in[i];
  });
}

void verbatim_copy(const double *in, int n, double *out, int) noexcept {
  shape("verbatim_copy", in, n, out, [&] { std::copy_n(in, n, out); });
}

void dyaddown_1D_keep_odd(const double *in, int inLen, double *out, int outLen) noexcept {
  resample_1D("dyaddown_1D_keep_odd", in, {Axis::keep_odd, inLen, outLen}, out);
}

void dyaddown_1D_keep_even(const double *in, int inLen, double *out, int outLen) noexcept {
  resample_1D("dyaddown_1D_keep_even", in, {Axis::keep_even, inLen, outLen}, out);
}

void dyadup_1D_feed_odd(const double *in, int n, double *out, int outLen) noexcept {
  resample_1D("dyadup_1D_feed_odd", in, {Axis::feed_odd, n, outLen}, out);
}

void dyadup_1D_feed_even(const double *in, int n, double *out, int outLen) noexcept {
  resample_1D("dyadup_1D_feed_even", in, {Axis::feed_even, n, outLen}, out);
}

// The matrix variants: a row operation acts on the row index, a column
// operation on the column index, a two-way operation on both.
void dyaddown_2D_keep_odd_row(const double *in, int R, int C, double *out, int outR, int) noexcept {
  resample_call("dyaddown_2D_keep_odd_row", in, {Axis::keep_odd, R, outR}, {Axis::same, C, C}, out);
}

void dyaddown_2D_keep_even_row(const double *in, int R, int C, double *out, int outR, int) noexcept {
  resample_call("dyaddown_2D_keep_even_row", in, {Axis::keep_even, R, outR}, {Axis::same, C, C}, out);
}

void dyaddown_2D_keep_odd_col(const double *in, int R, int C, double *out, int, int outC) noexcept {
  resample_call("dyaddown_2D_keep_odd_col", in, {Axis::same, R, R}, {Axis::keep_odd, C, outC}, out);
}

void dyaddown_2D_keep_even_col(const double *in, int R, int C, double *out, int, int outC) noexcept {
  resample_call("dyaddown_2D_keep_even_col", in, {Axis::same, R, R}, {Axis::keep_even, C, outC}, out);
}

void dyaddown_2D_keep_odd(const double *in, int R, int C, double *out, int outR, int outC) noexcept {
  resample_call("dyaddown_2D_keep_odd", in, {Axis::keep_odd, R, outR}, {Axis::keep_odd, C, outC}, out);
}

void dyaddown_2D_keep_even(const double *in, int R, int C, double *out, int outR, int outC) noexcept {
  resample_call("dyaddown_2D_keep_even", in, {Axis::keep_even, R, outR}, {Axis::keep_even, C, outC}, out);
}

void dyadup_2D_feed_odd_row(const double *in, int R, int C, double *out, int outR, int) noexcept {
  resample_call("dyadup_2D_feed_odd_row", in, {Axis::feed_odd, R, outR}, {Axis::same, C, C}, out);
}

void dyadup_2D_feed_even_row(const double *in, int R, int C, double *out, int outR, int) noexcept {
  resample_call("dyadup_2D_feed_even_row", in, {Axis::feed_even, R, outR}, {Axis::same, C, C}, out);
}

void dyadup_2D_feed_odd_col(const double *in, int R, int C, double *out, int, int outC) noexcept {
  resample_call("dyadup_2D_feed_odd_col", in, {Axis::same, R, R}, {Axis::feed_odd, C, outC}, out);
}

// The caller gives out R rows (outR = R); outR is the row count written.
void dyadup_2D_feed_even_col(const double *in, int R, int C, double *out, int outR, int outC) noexcept {
  resample_call("dyadup_2D_feed_even_col", in, {Axis::same, R, outR}, {Axis::feed_even, C, outC}, out);
}

void dyadup_2D_feed_odd(const double *in, int R, int C, double *out, int outR, int outC) noexcept {
  resample_call("dyadup_2D_feed_odd", in, {Axis::feed_odd, R, outR}, {Axis::feed_odd, C, outC}, out);
}

void dyadup_2D_feed_even(const double *in, int R, int C, double *out, int outR, int outC) noexcept {
  resample_call("dyadup_2D_feed_even", in, {Axis::feed_even, R, outR}, {Axis::feed_even, C, outC}, out);
}

// Croppers. A window reaching past the input is filled with zeros there.
void wkeep_1D_center(const double *in, int L, double *out, int n) noexcept {
  resample_1D("wkeep_1D_center", in, {Axis::shift, L, n, (static_cast<long>(L) - n) / 2}, out);
}

void wkeep_1D_left(const double *in, int L, double *out, int n) noexcept {
  resample_1D("wkeep_1D_left", in, {Axis::shift, L, n, 0}, out);
}

void wkeep_1D_right(const double *in, int L, double *out, int n) noexcept {
  resample_1D("wkeep_1D_right", in, {Axis::shift, L, n, static_cast<long>(L) - n}, out);
}

void wkeep_1D_index(const double *in, int L, double *out, int n, int first) noexcept {
  resample_1D("wkeep_1D_index", in, {Axis::shift, L, n, first - 1L}, out);
}

void wkeep_2D_center(const double *in, int R, int C, double *out, int outR, int outC) noexcept {
  resample_call("wkeep_2D_center", in, {Axis::shift, R, outR, (static_cast<long>(R) - outR) / 2},
                {Axis::shift, C, outC, (static_cast<long>(C) - outC) / 2}, out);
}

void wkeep_2D_index(const double *in, int R, int C, double *out, int outR, int outC, int firstRow,
                    int firstCol) noexcept {
  resample_call("wkeep_2D_index", in, {Axis::shift, R, outR, firstRow - 1L}, {Axis::shift, C, outC, firstCol - 1L},
                out);
}

// The literal full convolution, the reference of every transform: the signal
// sits between F-1 zeros on each side of a scratch buffer, and each output
// accumulates its products from the last filter tap to the first. Outputs
// past the full convolution (n > L+F-1) meet only zeros.
void conv(const double *in, int L, double *out, int n, const double *f, int F) noexcept {
  if (!sizes_given("conv", {L, n, F}) || !arrays_given("conv", in, L, out, n) || !arrays_given("conv", f, F, out, n))
    return;
  if (n == 0) return status::clear();
  if (F == 0) {
    std::fill_n(out, n, 0.0);
    return status::clear();
  }
  const std::size_t pad = F - 1, len = L;
  kelda::scratch::Buffer buf;
  if (!buf.zeros(std::max(len + 2 * pad, n + pad))) return;
  std::copy_n(in, len, buf.data() + pad);
  for (int i = 0; i < n; ++i) {
    double acc = 0.0;
    for (int j = F - 1; j >= 0; --j) acc = buf[pad + i - j] * f[j] + acc;
    out[i] = acc;
  }
  status::clear();
}

// Circular convolution: the full convolution of the signal repeated twice,
// read from index F. Only the F + n samples that are read are computed.
void i_conv(const double *in, int L, double *out, int n, const double *f, int F) noexcept {
  if (!sizes_given("i_conv", {L, n, F}) || !arrays_given("i_conv", in, L, out, n) ||
      !arrays_given("i_conv", f, F, out, n))
    return;
  if (n == 0) return status::clear();
  if (F == 0 || L == 0) {
    std::fill_n(out, n, 0.0);
    return status::clear();
  }
  int twiceLen = 0, fullLen = 0;
  if (!kelda::sizes::mul(L, 2, twiceLen) || !kelda::sizes::add(F, n, fullLen))
    return (void)status::refuse(KELDA_STATUS_OVERFLOW, "i_conv: %d samples, %d taps and %d outputs overflow int", L,
                                F, n);
  kelda::scratch::Buffer twice, full;
  if (!twice.ensure(twiceLen) || !full.ensure(fullLen)) return;
  std::copy_n(in, L, twice.data());
  std::copy_n(in, L, twice.data() + L);
  conv(twice.data(), twiceLen, full.data(), fullLen, f, F);
  std::copy_n(full.data() + F, n, out);
  status::clear();
}

// One point is the start of the ramp (the formula would divide 0 by 0).
void linspace(double a, double b, int n, double *out) noexcept {
  if (!sizes_given("linspace", {n}) || !arrays_given("linspace", nullptr, 0, out, n)) return;
  if (n == 1) out[0] = a;
  for (int i = 0; n >= 2 && i < n; ++i) out[i] = (b - a) * i / (n - 1) + a;
  status::clear();
}

// 2^n for 0 <= n <= 30, 1 below; larger n, whose power an int cannot hold,
// saturate at INT_MAX.
void kelda_exp2(int n, int *out) noexcept {
  if (!status::present("kelda_exp2", {out})) return;
  *out = n <= 0 ? 1 : n <= 30 ? 1 << n : INT_MAX;
  status::clear();
}

double kelda_abs(double x) noexcept {
  status::clear();
  return kelda::extrema::magnitude(x);
}

void kelda_min(const double *x, int n, double *out) noexcept {
  extremum<kelda::extrema::identity, true>("kelda_min", x, n, out);
}
void kelda_max(const double *x, int n, double *out) noexcept {
  extremum<kelda::extrema::identity, false>("kelda_max", x, n, out);
}
void kelda_min_abs(const double *x, int n, double *out) noexcept {
  extremum<kelda::extrema::magnitude, true>("kelda_min_abs", x, n, out);
}
void kelda_max_abs(const double *x, int n, double *out) noexcept {
  extremum<kelda::extrema::magnitude, false>("kelda_max_abs", x, n, out);
}

}  // extern "C"
