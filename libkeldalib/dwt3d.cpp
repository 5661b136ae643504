// One level of the three-dimensional discrete wavelet transform and its
// inverse, and the line and rearrangement helpers of the volume layout.
//
// dwt3 runs the single-level line transform along dimension 2, then 1, then
// 3; idwt3 inverts along 3, then 1, then 2. Lines along dimension 1 are
// contiguous in a column-major volume and go through the 1-D level one by
// one; along dimensions 2 and 3 the passes run across lines (lines.hpp),
// each line of the volume a vector lane. Each line gets exactly the 1-D
// level that the layout-changing composition (slice transpositions, moving
// the third dimension to the front) would give it, so the results agree bit
// for bit with that composition without its full-volume copies.
#include <algorithm>

#include "dwt1d.hpp"
#include "dwt2d.hpp"
#include "extension.hpp"
#include "kelda.h"
#include "lines.hpp"
#include "scratch.hpp"
#include "sizes.hpp"
#include "status.hpp"

namespace {

namespace check = kelda::dwt2d;
namespace sizes = kelda::sizes;
namespace status = kelda::status;
using kelda::lines::Filters;
using kelda::lines::Table;
using kelda::lines::Terms;
using kelda::scratch::Buffer;

// The filters of one dimension and their length.
struct Axis {
  Filters f;
  int F;
};

// Output slices of the inverse that its dimension-3 pass makes together
// (see inverse3).
constexpr long kSliceBatch = 4;

// A d1 x d2 x d3 volume, `count` of them one after another: each side at
// least `least`, all the values within int.
bool volume(const char *what, int d1, int d2, int d3, int count = 1, int least = 1) {
  if (d1 < least || d2 < least || d3 < least)
    return status::refuse(KELDA_STATUS_SIZE, "%s of %d x %d x %d: each side must be at least %d", what, d1, d2, d3,
                          least);
  if (sizes::volume_values(d1, d2, d3, count) < 0)
    return status::refuse(KELDA_STATUS_OVERFLOW, "%s of %d x %d x %d (%d of them): more values than an int counts", what,
                          d1, d2, d3, count);
  return true;
}

// The filters of the three dimensions: present, at least one tap each.
bool axes(std::initializer_list<Axis> all) {
  for (const Axis &x : all)
    if (!check::present({x.f.low, x.f.high}) || !check::filter_length(x.F)) return false;
  return true;
}

// The 1-D sides of a level along each dimension (forward: d to o; inverse: d to o).
constexpr const char *kSide[3] = {"samples along dimension 1", "samples along dimension 2",
                                  "samples along dimension 3"};

void forward3(const double *in, int d1, int d2, int d3, double *out, int o1, int o2, int o3, Axis f2, Axis f1, Axis f3,
              int mode) {
  status::clear();
  if (!check::present({in, out}) || !axes({f2, f1, f3}) || !check::mode_known(mode) ||
      !volume("volume", d1, d2, d3) || !volume("subbands", o1, o2, o3, 8, 0) ||
      !check::forward_side(kSide[1], d2, f2.F, mode, o2, 1) || !check::forward_side(kSide[0], d1, f1.F, mode, o1, 1) ||
      !check::forward_side(kSide[2], d3, f3.F, mode, o3, 1))
    return;
  using kelda::dwt1d::neo_extended_length;
  using kelda::dwt1d::neo_first;
  // The rows' outputs, lines along dimension 1, lie `pitch` apart with room
  // around each for its extension along dimension 1 (written there, so that
  // the pass along dimension 1 reads every line in place); each starts on a
  // 64-byte boundary, where the pass along dimension 2 stores whole lines.
  const kelda::lines::Spaced spaced = kelda::lines::spaced(d1, f1.F);
  const long pitch = spaced.pitch;
  const long plane = static_cast<long>(o1) * o2, V = plane * o3, s1 = static_cast<long>(d1) * d2;
  const int F2 = f2.F, F3 = f3.F, N2 = neo_extended_length(d2, F2, mode), N3 = neo_extended_length(d3, F3, mode);
  const long tail2 = N2 - d2 - F2, tail3 = N3 - d3 - F3;
  // Dimensions 2 and 1 make slice k of four o1 x o2 x d3 volumes (those of
  // subbands 0, 2, 4, 6) from slice k of the input; dimension 3 reads them
  // across their slices. The slices are made one by one and each output
  // slices are made two at a time (one pass over their F3 + 2 lines) as soon
  // as the slices they read exist, so the four volumes never exist whole:
  // the `reach` slices at each end stay (the extension along dimension 3 is
  // made from them), the others pass through a ring of F3 + 2, the slices a
  // pair of output slices reads.
  const int reach = std::min(d3, F3 + 1), highEnd = std::max(reach, d3 - reach);
  const long ends = reach + (d3 - highEnd), ring = F3 + 2, q4 = 4 * plane;
  auto at = [&](long k, int g) {
    const long slot = k < reach ? k : k >= highEnd ? reach + (k - highEnd) : ends + k % ring;
    return slot * q4 + g * plane;
  };
  Terms terms;
  Table rows, planes[4];
  Buffer lo, hi, kept, edge2, edge3;
  if (!terms.reserve(std::max(F2, F3)) || !rows.reserve(N2) || !planes[0].reserve(N3) || !planes[1].reserve(N3) ||
      !planes[2].reserve(N3) || !planes[3].reserve(N3) || !lo.ensure(spaced.doubles(o2)) ||
      !hi.ensure(spaced.doubles(o2)) || !kept.ensure(static_cast<std::size_t>(q4 * (ends + ring))) ||
      !edge2.ensure(static_cast<std::size_t>(d1 * (F2 + tail2))) ||
      !edge3.ensure(static_cast<std::size_t>(q4 * (F3 + tail3))))
    return;
  const long first1 = neo_first(d1, f1.F, mode);
  double *const lines1[2] = {spaced.at(lo.data()), spaced.at(hi.data())};
  // Slice k: the rows of the input slice into two d1 x o2 slices, then their
  // columns into slice k of the four volumes.
  double *head2 = edge2.data(), *rowTail = head2 + static_cast<long>(d1) * F2;
  const long first2 = neo_first(d2, F2, mode);
  auto make_slice = [&](long k) {
    const double *slice = in + k * s1;
    // The slices between the ends are made in order: the next one is asked
    // for while the pass along dimension 1 works in the cache, half of it
    // over each of its two calls, a part before each line. The pass along
    // dimension 2 otherwise waits for memory (dwt3 256^3, 8 taps: 41.8 ms;
    // with every slice the same one, in cache, 33.4 ms). Asked for whole
    // before the passes it held the processor until memory answered (8
    // taps 32.6 against 31.1 ms, 4 taps 22.3 against 21.6; medians of 10
    // alternated processes); in four parts between the passes it gained
    // less.
    const long half = (s1 + 1) / 2;
    const bool ahead = k >= reach && k + 1 < highEnd;
    for (long e = 0; e < N2; ++e)
      rows.a[e] = e < F2 ? head2 + d1 * e : e < F2 + d2 ? slice + d1 * (e - F2) : rowTail + d1 * (e - F2 - d2);
    kelda::extension::edges_of_lines(rows.a + F2, d1, d2, F2, mode, head2, rowTail);
    kelda::lines::forward(rows.a, N2, f2.f, F2, first2, o2, d1, lines1[0], lines1[1], pitch, terms);
    for (int h2 = 0; h2 < 2; ++h2) {
      const kelda::kernel::Ahead next =
          ahead ? kelda::kernel::Ahead{slice + s1 + h2 * half, h2 == 0 ? half : s1 - half} : kelda::kernel::Ahead{};
      kelda::lines::forward_signals_in_room(lines1[h2], d1, pitch, o2, f1.f, f1.F, mode, first1,
                                            kept.data() + at(k, 2 * h2), kept.data() + at(k, 2 * h2 + 1), o1, o1,
                                            next);
    }
  };
  // The end slices, then each volume's extension along dimension 3.
  for (long k = 0; k < d3; ++k)
    if (k < reach || k >= highEnd) make_slice(k);
  for (int g = 0; g < 4; ++g) {
    double *head = edge3.data() + g * plane * (F3 + tail3), *tail = head + plane * F3;
    for (long e = 0; e < N3; ++e)
      planes[g].a[e] = e < F3 ? head + plane * e : e < F3 + d3 ? kept.data() + at(e - F3, g) : tail + plane * (e - F3 - d3);
    kelda::extension::edges_of_lines(planes[g].a + F3, plane, d3, F3, mode, head, tail);
  }
  // Output slice j reads the volumes' slices up to last(j): output slices
  // j and j + 1 (or the last alone) are made when last(j + 1) exists.
  const long first3 = neo_first(d3, F3, mode);
  auto last = [&](long j) { return std::min(first3 + 2 * j, F3 + d3 - 1L) - F3; };
  long j = 0;
  for (long k = 0; k < d3; ++k) {
    if (k >= reach && k < highEnd) make_slice(k);
    for (long S; j < o3 && last(std::min(j + 1, o3 - 1L)) <= k; j += S) {
      S = std::min(2L, o3 - j);
      for (int g = 0; g < 4; ++g)
        kelda::lines::forward(planes[g].a, N3, f3.f, F3, first3 + 2 * j, S, plane, out + (2 * g) * V + j * plane,
                              out + (2 * g + 1) * V + j * plane, plane, terms, true);
    }
  }
}

void inverse3(const double *in, int d1, int d2, int d3, double *out, int o1, int o2, int o3, Axis f3, Axis f1,
              Axis f2, bool per) {
  status::clear();
  if (!check::present({in, out}) || !axes({f3, f1, f2}) || !volume("subbands", d1, d2, d3, 8) ||
      !volume("volume", o1, o2, o3, 1, 0) || !check::inverse_side(kSide[2], d3, f3.F, o3, per, 1) ||
      !check::inverse_side(kSide[0], d1, f1.F, o1, per, 1) || !check::inverse_side(kSide[1], d2, f2.F, o2, per, 1))
    return;
  const long plane = static_cast<long>(d1) * d2, V = plane * d3, s = static_cast<long>(o1) * d2;
  Terms terms;
  Table pairs[4], rows;
  Buffer R, S, seg;
  const long batch = std::min<long>(kSliceBatch, o3), r = plane * batch;
  if (!terms.reserve(std::max(f3.F, f2.F)) || !pairs[0].reserve(d3) || !pairs[1].reserve(d3) ||
      !pairs[2].reserve(d3) || !pairs[3].reserve(d3) || !rows.reserve(d2) ||
      !R.ensure(4 * static_cast<std::size_t>(r)) || !S.ensure(2 * static_cast<std::size_t>(s)) ||
      !seg.ensure(static_cast<std::size_t>(kelda::dwt1d::per_scratch_length(f1.F))))
    return;
  // A batch of output slices at a time, all three dimensions while they are
  // in cache: dimension 3 across the planes of the subband pairs (0, 1),
  // (2, 3), (4, 5), (6, 7) gives slices k0 .. k0+batch-1 of four d1 x d2 x o3
  // volumes; then for each slice k, the columns of the pairs (0, 1) and
  // (2, 3) give two o1 x d2 slices, and their rows, across the columns,
  // slice k of the output.
  for (int g = 0; g < 4; ++g) pairs[g].evenly(in + (2 * g) * V, in + (2 * g + 1) * V, plane, d3);
  rows.evenly(S.data(), S.data() + s, o1, d2);
  const long sOut = static_cast<long>(o1) * o2;
  for (long k0 = 0; k0 < o3; k0 += batch) {
    const long k1 = std::min<long>(o3, k0 + batch);
    for (int g = 0; g < 4; ++g)
      kelda::lines::inverse(pairs[g], d3, f3.f, f3.F, o3, per, k0, k1, plane, R.data() + g * r, plane, terms, true);
    for (long k = k0; k < k1; ++k) {
      for (int g = 0; g < 2; ++g) {
        const double *a = R.data() + (2 * g) * r + (k - k0) * plane, *d = R.data() + (2 * g + 1) * r + (k - k0) * plane;
        kelda::lines::inverse_signals(a, d, d1, d1, d2, f1.f, f1.F, S.data() + g * s, o1, o1, per, seg.data());
      }
      kelda::lines::inverse(rows, d2, f2.f, f2.F, o2, per, 0, o2, o1, out + k * sOut, o1, terms, false);
    }
  }
}

// The rearrangements: `count` volumes of a x b x c values, all present.
bool rearrangement(std::initializer_list<const void *> arrays, int a, int b, int c, int count) {
  return check::present(arrays) && volume("volume", a, b, c, count, 0);
}

// Lines of a volume for the line functions: a c lines of b samples in, a c
// lines of e values out.
bool line_volume(std::initializer_list<const void *> arrays, int a, int b, int c, int e) {
  return check::present(arrays) && volume("input", a, b, c, 1, 0) && volume("output", a, e, c, 1, 0);
}

}  // namespace

extern "C" {

void dwt3(const double *in, int d1, int d2, int d3, double *out, int, int, int, int o1, int o2, int o3,
          const double *low2, const double *high2, const double *low1, const double *high1, const double *low3,
          const double *high3, int F2, int F1, int F3, int mode) noexcept {
  forward3(in, d1, d2, d3, out, o1, o2, o3, {{low2, high2}, F2}, {{low1, high1}, F1}, {{low3, high3}, F3}, mode);
}

void idwt3(const double *in, int d1, int d2, int d3, double *out, int o1, int o2, int o3, const double *low3,
           const double *high3, const double *low1, const double *high1, const double *low2, const double *high2,
           int F3, int F1, int F2) noexcept {
  inverse3(in, d1, d2, d3, out, o1, o2, o3, {{low3, high3}, F3}, {{low1, high1}, F1}, {{low2, high2}, F2}, false);
}

void idwt3_per(const double *in, int d1, int d2, int d3, double *out, int o1, int o2, int o3, const double *low3,
               const double *high3, const double *low1, const double *high1, const double *low2,
               const double *high2, int F3, int F1, int F2) noexcept {
  inverse3(in, d1, d2, d3, out, o1, o2, o3, {{low3, high3}, F3}, {{low1, high1}, F1}, {{low2, high2}, F2}, true);
}

void dwt3d_tran(const double *in, int c1, int c2, int K, double *out) noexcept {
  status::clear();
  if (!rearrangement({in, out}, c1, c2, K, 1)) return;
  const long slice = static_cast<long>(c1) * c2;
  if (slice == 0) return;
  for (long s = 0; s < K; ++s) matrix_tran(in + s * slice, c1, c2, out + s * slice, c1, c2);
}

void dwt3d_line_forward(const double *in, int a, int b, int c, double *approx, double *detail, int, int e, int,
                        const double *low, const double *high, int F, int mode) noexcept {
  status::clear();
  if (!line_volume({in, approx, detail, low, high}, a, b, c, e) || !check::mode_known(mode) ||
      !check::filter_length(F) || !check::forward_side("samples per line", b, F, mode, e, 1))
    return;
  Buffer ext;
  if (!ext.ensure(static_cast<std::size_t>(kelda::lines::signals_edge_length(F)))) return;
  kelda::lines::forward_signals(in, b, b, static_cast<long>(a) * c, {low, high}, F, mode, false,
                                kelda::dwt1d::neo_first(b, F, mode), approx, detail, e, e, ext.data(), false);
}

void dwt3d_line_reverse(const double *approx, const double *detail, int a, int b, int c, double *out, int, int e,
                        int, const double *low, const double *high, int F) noexcept {
  status::clear();
  if (!line_volume({approx, detail, out, low, high}, a, b, c, e) || !check::filter_length(F) ||
      !check::inverse_side("coefficients per line", b, F, e, false, 1))
    return;
  kelda::lines::inverse_signals(approx, detail, b, b, static_cast<long>(a) * c, {low, high}, F, out, e, e, false,
                                nullptr);
}

// A b x a x c volume seen as a (b*a) x c matrix: moving the third dimension
// to the front is its transposition.
void dwt3d_tran_z(const double *in, int a, int b, int c, double *out) noexcept {
  status::clear();
  if (!rearrangement({in, out}, a, b, c, 1) || sizes::volume_values(a, b, c) == 0) return;
  matrix_tran(in, c, a * b, out, c, a * b);
}

void dwt3d_tran_z_inv(const double *in, int, int, int, double *out, int a, int b, int c) noexcept {
  status::clear();
  if (!rearrangement({in, out}, a, b, c, 1) || sizes::volume_values(a, b, c) == 0) return;
  matrix_tran(in, a * b, c, out, a * b, c);
}

void dwt3d_combine(const double *in0, const double *in1, const double *in2, const double *in3, const double *in4,
                   const double *in5, const double *in6, const double *in7, int len1, int len2, int len3,
                   double *out, int a, int b, int c) noexcept {
  status::clear();
  if (!rearrangement({in0, in1, in2, in3, in4, in5, in6, in7, out}, a, b, c, 8)) return;
  const double *in[8] = {in0, in1, in2, in3, in4, in5, in6, in7};
  const long V = static_cast<long>(a) * b * c;
  for (int m = 0; m < 8; ++m) dwt3d_tran_z_inv(in[m], len1, len2, len3, out + m * V, a, b, c);
}

void dwt3d_split(const double *in, int a, int b, int c, double *out0, double *out1, double *out2, double *out3,
                 double *out4, double *out5, double *out6, double *out7) noexcept {
  status::clear();
  if (!rearrangement({in, out0, out1, out2, out3, out4, out5, out6, out7}, a, b, c, 8)) return;
  double *out[8] = {out0, out1, out2, out3, out4, out5, out6, out7};
  const long V = static_cast<long>(a) * b * c;
  for (int m = 0; m < 8; ++m) dwt3d_tran_z(in + m * V, a, b, c, out[m]);
}

}  // extern "C"
