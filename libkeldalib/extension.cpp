// Signal extension: the nine modes, the mode-name lookup and the 1-D and 2-D
// extenders.
//
// Every extender first checks that the requested extension can be built from
// the samples it was given (see `fits`); when it cannot, it returns without
// touching its output, so it never reads or writes past an array whose
// length it was told.
#include <algorithm>
#include <cstring>

#include "extension.hpp"
#include "kelda.h"
#include "kernels.hpp"
#include "scratch.hpp"
#include "sizes.hpp"
#include "status.hpp"

namespace {

enum class Way { both, left, right, none };

namespace sizes = kelda::sizes;
namespace status = kelda::status;

bool is_per_odd(int L, int mode) { return sizes::per_odd(L, mode); }

// An extension of L samples to Lo the given way can be built from the
// samples at hand (PER with odd L first repeats the last sample, which a
// centred extension then needs an odd growth for).
bool fits(int L, int Lo, int mode, Way way) {
  if (L < 0 || Lo < L) return false;
  const long long grow = static_cast<long long>(Lo) - L;
  long long added = grow;  // samples taken from the signal at one end
  switch (way) {
    case Way::both:
      if (is_per_odd(L, mode) && grow % 2 == 0) return false;
      added = grow / 2;
      break;
    case Way::left:
    case Way::right:
      if (is_per_odd(L, mode)) {
        if (grow < 1) return false;
        added = grow - 1;
      }
      break;
    case Way::none: return false;
  }
  return sizes::extension_fits(L, added, mode);
}

// The extension's samples, each one of: zero, a copy of sample k, its
// negation, or SP1's extrapolation x[a] - j (x[b] - x[a]). A writer W puts
// sample i of its output: Writer for one signal, whose sample k is x(k)
// (Samples for a signal held whole, Writer<Ends> for one known by its
// ends), Lanes for many at once (lines.hpp), each lane with the same
// operations.
template <class Read>
struct Writer {
  Read x;
  double *y;
  void zero(int i) const { y[i] = 0.0; }
  void copy(int i, int k) const { y[i] = x(k); }
  void negate(int i, int k) const { y[i] = -x(k); }
  void extrapolate(int i, int a, int b, int j) const { y[i] = x(a) - static_cast<double>(j) * (x(b) - x(a)); }
};

// A signal held whole.
struct Whole {
  const double *p;
  double operator()(int k) const { return p[k]; }
};
using Samples = Writer<Whole>;

// Output i of the sample before x[0] at distance n - i (y[n-1] is the nearest).
template <class W>
void fill_before(const W &w, int L, int n, int mode) {
  for (int i = n - 1; i >= 0; --i) {
    const int k = n - i;  // distance from the edge
    switch (mode) {
      case SYMH: w.copy(i, k - 1); break;
      case SYMW: w.copy(i, k); break;
      case ASYMH: w.negate(i, k - 1); break;
      case ASYMW: w.negate(i, k); break;
      case SP0: w.copy(i, 0); break;
      case SP1: w.extrapolate(i, 0, 1, k); break;
      case PPD: case PER: w.copy(i, L - k); break;
      default: w.zero(i); break;
    }
  }
}

// Output i of the sample i + 1 after x[L-1] (y[0] is the nearest).
template <class W>
void fill_after(const W &w, int L, int n, int mode) {
  for (int i = 0; i < n; ++i) {
    switch (mode) {
      case SYMH: w.copy(i, L - 1 - i); break;
      case SYMW: w.copy(i, L - 2 - i); break;
      case ASYMH: w.negate(i, L - 1 - i); break;
      case ASYMW: w.negate(i, L - 2 - i); break;
      case SP0: w.copy(i, L - 1); break;
      case SP1: w.extrapolate(i, L - 1, L - 2, i + 1); break;
      case PPD: case PER: w.copy(i, i); break;
      default: w.zero(i); break;
    }
  }
}

void fill_before(const double *x, int L, double *y, int n, int mode) { fill_before(Samples{x, y}, L, n, mode); }
void fill_after(const double *x, int L, double *y, int n, int mode) { fill_after(Samples{x, y}, L, n, mode); }

// The edges of edges() and edges_of_lines(): `head` and `tail` write the
// samples before and after the signal.
template <class W>
void edges_any(const W &head, const W &tail, int L, int by, int mode) {
  if (is_per_odd(L, mode)) {
    // Period of L + 1 samples: x[0 .. L-1] and x[L-1] again.
    for (int i = 0; i < by; ++i) {
      const int q = L + 1 - by + i;
      head.copy(i, q == L ? L - 1 : q);
    }
    tail.copy(0, L - 1);
    for (int i = 0; i < by; ++i) tail.copy(1 + i, i);
    return;
  }
  fill_before(head, L, by, mode);
  fill_after(tail, L, by, mode);
}

// The extenders proper; callers have checked `fits`.
void extend_center(const double *x, int L, double *y, int Lo, int mode) {
  const int n = (Lo - L) >> 1;
  if (L > 0) std::memcpy(y + n, x, sizeof(double) * L);
  if (is_per_odd(L, mode)) {
    // Periodic extension of the L + 1 samples x[0..L-1], x[L-1].
    y[n + L] = x[L - 1];
    for (int i = 0; i < n; ++i) {
      y[i] = y[i + L + 1];
      y[n + L + 1 + i] = x[i];
    }
    return;
  }
  fill_before(x, L, y, n, mode);
  fill_after(x, L, y + n + L, n, mode);
  if ((Lo - L) % 2 != 0) y[Lo - 1] = 0.0;  // an odd growth leaves one sample over: zero
}

void extend_left(const double *x, int L, double *y, int Lo, int mode) {
  const int d = Lo - L;
  if (is_per_odd(L, mode)) {
    std::memcpy(y + d - 1, x, sizeof(double) * L);
    y[Lo - 1] = x[L - 1];
    for (int j = 0; j < d - 1; ++j) y[j] = y[L + 1 + j];
    return;
  }
  if (L > 0) std::memcpy(y + d, x, sizeof(double) * L);
  fill_before(x, L, y, d, mode);
}

void extend_right(const double *x, int L, double *y, int Lo, int mode) {
  const int d = Lo - L;
  if (L > 0) std::memcpy(y, x, sizeof(double) * L);
  if (is_per_odd(L, mode)) {
    y[L] = x[L - 1];
    for (int i = 0; i < d - 1; ++i) y[L + 1 + i] = y[i];
    return;
  }
  fill_after(x, L, y + L, d, mode);
}

void extend(Way way, const double *x, int L, double *y, int Lo, int mode) {
  switch (way) {
    case Way::both: extend_center(x, L, y, Lo, mode); break;
    case Way::left: extend_left(x, L, y, Lo, mode); break;
    case Way::right: extend_right(x, L, y, Lo, mode); break;
    case Way::none: break;
  }
}

Way way_of_char(const char *way) {
  if (way == nullptr) return Way::none;
  switch (way[0]) {
    case 'b': return Way::both;
    case 'l': return Way::left;
    case 'r': return Way::right;
    default: return Way::none;
  }
}

Way way_of_string(const char *way) {
  if (way == nullptr || way[0] == '\0' || way[1] != '\0') return Way::none;
  return way_of_char(way);
}

// Extend each of `count` contiguous lines of length L (stride L) into lines
// of length Lo (stride Lo).
void extend_lines(Way way, const double *in, int L, double *out, int Lo, int count, int mode) {
  for (int k = 0; k < count; ++k)
    extend(way, in + static_cast<long>(k) * L, L, out + static_cast<long>(k) * Lo, Lo, mode);
}

// Extend every row of the R x C matrix `in` to outC samples into the R x outC
// matrix `out`: rows are made contiguous by a transposition first.
bool extend_rows(Way way, const double *in, int R, int C, double *out, int outC, int mode) {
  kelda::scratch::Buffer rowsT, extT;
  if (!rowsT.ensure(static_cast<std::size_t>(R) * C) || !extT.ensure(static_cast<std::size_t>(R) * outC))
    return false;
  matrix_tran(in, C, R, rowsT.data(), C, R);
  extend_lines(way, rowsT.data(), C, extT.data(), outC, R, mode);
  matrix_tran(extT.data(), R, outC, out, R, outC);
  return true;
}

// The checks of an exported extender: a known way, arrays where samples are
// read or written, and an extension the mode can build. Refuses with a
// status saying why.
bool extension_given(const char *call, const double *in, int L, const double *out, int Lo, int mode, Way way) {
  if (way == Way::none)
    return status::refuse(KELDA_STATUS_ARGUMENT, "%s: the way is not one of \"b\", \"l\", \"r\"", call);
  if (L < 0 || Lo < L)
    return status::refuse(KELDA_STATUS_SIZE, "%s: %d samples cannot be extended to %d", call, L, Lo);
  if ((L > 0 && !status::present(call, {in})) || (Lo > 0 && !status::present(call, {out}))) return false;
  if (!fits(L, Lo, mode, way))
    return status::refuse(KELDA_STATUS_SIZE, "%s: mode %d cannot extend %d samples to %d", call, mode, L, Lo);
  return true;
}

// The same for an R x C matrix: its rows grow to outC samples the way
// `rowWay` says, its columns to outR the way `colWay` says (a dimension that
// is not extended is passed as null).
bool matrix_given(const char *call, const double *in, int R, int C, const double *out, int outR, int outC,
                  int mode, const Way *rowWay, const Way *colWay) {
  if (R < 1 || C < 1) return status::refuse(KELDA_STATUS_SIZE, "%s: a %d x %d matrix, at least 1 x 1", call, R, C);
  if (!status::present(call, {in, out})) return false;
  return (rowWay == nullptr || extension_given(call, in, C, out, outC, mode, *rowWay)) &&
         (colWay == nullptr || extension_given(call, in, R, out, outR, mode, *colWay));
}

}  // namespace

bool kelda::extension::center_fits(int L, int Lo, int mode) noexcept { return fits(L, Lo, mode, Way::both); }

kelda::kernel::Pieces kelda::extension::edged(const double *x, int L, int by, int mode, double *edge) noexcept {
  edges(x, L, by, mode, edge, edge + by);
  kernel::Pieces p;
  p.data[0] = edge;
  p.len[0] = by;
  p.data[1] = x;
  p.len[1] = L;
  p.data[2] = edge + by;
  p.len[2] = by + (is_per_odd(L, mode) ? 1 : 0);
  return p;
}

void kelda::extension::edges(const double *x, int L, int by, int mode, double *head, double *tail) noexcept {
  edges_any(Samples{x, head}, Samples{x, tail}, L, by, mode);
}

namespace {

// A signal known by its ends (edges_of_ends): its first K samples in
// `front`, its last K in `back`.
struct Ends {
  const double *front, *back;
  long L, K;
  double operator()(int k) const { return k < K ? front[k] : back[k - (L - K)]; }
};

}  // namespace

long kelda::extension::ends_needed(long L, int by) noexcept { return std::min<long>(L, by + 1L); }

void kelda::extension::edges_of_ends(const double *front, const double *back, int L, int by, int mode, double *head,
                                     double *tail) noexcept {
  const long K = ends_needed(L, by);
  const Ends x{front, back, L, K};
  edges_any(Writer<Ends>{x, head}, Writer<Ends>{x, tail}, L, by, mode);
}

void kelda::extension::head_of_front(const double *front, int L, int by, int mode, double *head) noexcept {
  fill_before(Writer<Ends>{Ends{front, nullptr, L, ends_needed(L, by)}, head}, L, by, mode);
}

namespace {

// Sample i of `count` signals at once: the output line y + i * count, from
// the signals' lines x[k].
struct Lanes {
  const double *const *x;
  double *y;
  long count;
  double *at(int i) const { return y + i * count; }
  void zero(int i) const { std::fill_n(at(i), count, 0.0); }
  void copy(int i, int k) const { std::copy_n(x[k], count, at(i)); }
  void negate(int i, int k) const {
    const double *s = x[k];
    double *d = at(i);
    for (long p = 0; p < count; ++p) d[p] = -s[p];
  }
  void extrapolate(int i, int a, int b, int j) const {
    const double *xa = x[a], *xb = x[b];
    double *d = at(i);
    const double f = static_cast<double>(j);
    for (long p = 0; p < count; ++p) d[p] = xa[p] - f * (xb[p] - xa[p]);
  }
};

}  // namespace

void kelda::extension::edges_of_lines(const double *const *x, long count, int L, int by, int mode, double *head,
                                      double *tail) noexcept {
  edges_any(Lanes{x, head, count}, Lanes{x, tail, count}, L, by, mode);
}

extern "C" {

void extend_method_parse(const char *name, int *mode) noexcept {
  if (!status::present("extend_method_parse", {name, mode})) return;
  for (const auto &row : ei)
    if (std::strcmp(row.name, name) == 0) {
      *mode = row.mode;
      return status::clear();
    }
  status::refuse(KELDA_STATUS_ARGUMENT, "extend_method_parse: no extension mode is named \"%.32s\"", name);
}

void wextend_1D_center(const double *in, int L, double *out, int Lo, int mode) noexcept {
  if (!extension_given("wextend_1D_center", in, L, out, Lo, mode, Way::both)) return;
  extend_center(in, L, out, Lo, mode);
  status::clear();
}

void wextend_1D_left(const double *in, int L, double *out, int Lo, int mode) noexcept {
  if (!extension_given("wextend_1D_left", in, L, out, Lo, mode, Way::left)) return;
  extend_left(in, L, out, Lo, mode);
  status::clear();
}

void wextend_1D_right(const double *in, int L, double *out, int Lo, int mode) noexcept {
  if (!extension_given("wextend_1D_right", in, L, out, Lo, mode, Way::right)) return;
  extend_right(in, L, out, Lo, mode);
  status::clear();
}

void wextend_2D(const double *in, int R, int C, double *out, int outR, int outC, int mode, const char *rowWay,
                const char *colWay) noexcept {
  const Way rw = way_of_char(rowWay), cw = way_of_char(colWay);
  if (!matrix_given("wextend_2D", in, R, C, out, outR, outC, mode, &rw, &cw)) return;
  kelda::scratch::Buffer rows;
  if (!rows.ensure(static_cast<std::size_t>(R) * outC) || !extend_rows(rw, in, R, C, rows.data(), outC, mode))
    return;
  extend_lines(cw, rows.data(), R, out, outR, outC, mode);
  status::clear();
}

// Only the columns grow: each row is extended; outR is not read.
void wextend_2D_col(const double *in, int R, int C, double *out, int /*outR*/, int outC, int mode,
                    const char *way) noexcept {
  const Way w = way_of_string(way);
  if (!matrix_given("wextend_2D_col", in, R, C, out, R, outC, mode, &w, nullptr)) return;
  if (extend_rows(w, in, R, C, out, outC, mode)) status::clear();
}

// Only the rows grow: each column is extended; outC is not read.
void wextend_2D_row(const double *in, int R, int C, double *out, int outR, int /*outC*/, int mode,
                    const char *way) noexcept {
  const Way w = way_of_string(way);
  if (!matrix_given("wextend_2D_row", in, R, C, out, outR, C, mode, nullptr, &w)) return;
  extend_lines(w, in, R, out, outR, C, mode);
  status::clear();
}

}  // extern "C"
