// Three-dimensional transform: the rearrangement helpers against their index
// definitions, bit-identity of dwt3 and idwt3 with the line-by-line
// composition (every line along dimension 2, then 1, then 3 through the 1-D
// level; the inverse along 3, 1, 2), the subband order, and perfect
// reconstruction with a different wavelet in every dimension.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "kelda.h"
#include "banks.hpp"
#include "reference.hpp"

namespace {

using banks::neo_size;

using ref::Vec;

// Both filters of a pair must have equal length: L() reads lo alone, and dwt3 and the inverses
// receive one length per dimension for both filters.
struct Pair {
  Vec lo, hi;
  int L() const { return static_cast<int>(lo.size()); }
};

// dec holds the analysis filters for the forward transform and rec the synthesis filters for the
// inverse. For biorthogonal names the two differ, so they can't be swapped.
struct Bank {
  Pair dec, rec;
};

// Looks the name up to get its row in the registry table wi, then lets that row's own functions
// fill in the analysis and synthesis filters. The name must be a registered one, because row
// indexes wi directly.
Bank registry_bank(const char *name) {
  int row = -1;
  wavelet_fun_parser(name, &row);
  filter_bank a{0, nullptr, nullptr}, s{0, nullptr, nullptr};
  wi[row].analysis(wi[row].member, &a);
  wi[row].synthesis(wi[row].member, &s);
  // The pointers in a and s are copied into vectors of the given length, so the Bank owns its
  // samples and can outlive both filter_bank structs.
  return {{Vec(a.low, a.low + a.length), Vec(a.high, a.high + a.length)},
          {Vec(s.low, s.low + s.length), Vec(s.high, s.high + s.length)}};
}

// Column-major volume.
struct Vol {
  // Dimension 1 runs fastest, so element (i, j, k) sits at i + d1 * (j + d2 * k). In a 3 x 4 x 5
  // volume, at(1, 2, 3) is v[1 + 3 * (2 + 4 * 3)] = v[43].
  int d1, d2, d3;
  Vec v;
  Vol(int a, int b, int c, double fill = 0.0) : d1(a), d2(b), d3(c), v(static_cast<size_t>(a) * b * c, fill) {}
  double &at(int i, int j, int k) { return v[i + static_cast<size_t>(d1) * (j + static_cast<size_t>(d2) * k)]; }
  double at(int i, int j, int k) const { return v[i + static_cast<size_t>(d1) * (j + static_cast<size_t>(d2) * k)]; }
  // Line along dimension `dim` (1, 2 or 3) through the other two indices.
  Vec line(int dim, int p, int q) const {
    // p and q are the two remaining indices in rising order of dimension: (j, k) for dim 1, (i, k)
    // for dim 2 and (i, j) for dim 3. forward_dim and inverse_dim bound their loops by the same
    // convention.
    const int n = dim == 1 ? d1 : dim == 2 ? d2 : d3;
    Vec out(n);
    for (int t = 0; t < n; ++t) out[t] = dim == 1 ? at(t, p, q) : dim == 2 ? at(p, t, q) : at(p, q, t);
    return out;
  }
  // The number of samples written comes from x, not from the volume, so x must be exactly as long
  // as the extent along dim. The conditional can be assigned to because all three branches are
  // references from the non-const at().
  void set_line(int dim, int p, int q, const Vec &x) {
    for (int t = 0; t < static_cast<int>(x.size()); ++t) (dim == 1 ? at(t, p, q) : dim == 2 ? at(p, t, q) : at(p, q, t)) = x[t];
  }
};

Vol random_vol(std::mt19937_64 &rng, int a, int b, int c) {
  Vol x(a, b, c);
  // The values are drawn in storage order from the caller's generator, so the contents depend on
  // the seed and on everything drawn before this call.
  x.v = ref::random_vec(rng, a * b * c);
  return x;
}

// One 1-D level along `dim` of every line: lo and hi volumes of size n there.
void forward_dim(const Vol &x, int dim, const Pair &f, int n, int mode, Vol &lo, Vol &hi) {
  // P and Q are the extents of the two dimensions other than dim. For dim 2 that is d1 and d3,
  // matching the (p, q) that line() expects.
  const int P = dim == 1 ? x.d2 : x.d1, Q = dim == 3 ? x.d2 : x.d3;
  for (int p = 0; p < P; ++p)
    for (int q = 0; q < Q; ++q) {
      // a and d receive n coefficients each, so lo and hi must already have extent n along dim and
      // the extents of x elsewhere.
      Vec a, d;
      ref::dwt_neo(x.line(dim, p, q), f.lo, f.hi, a, d, n, mode);
      lo.set_line(dim, p, q, a);
      hi.set_line(dim, p, q, d);
    }
}

// Rebuilds m samples along dim from each pair of approximation and detail lines. The line counts
// are taken from a, so d must have the same three extents.
Vol inverse_dim(const Vol &a, const Vol &d, int dim, const Pair &f, int m) {
  Vol out(dim == 1 ? m : a.d1, dim == 2 ? m : a.d2, dim == 3 ? m : a.d3);
  const int P = dim == 1 ? a.d2 : a.d1, Q = dim == 3 ? a.d2 : a.d3;
  for (int p = 0; p < P; ++p)
    for (int q = 0; q < Q; ++q) out.set_line(dim, p, q, ref::idwt_neo(a.line(dim, p, q), d.line(dim, p, q), f.lo, f.hi, m));
  return out;
}

// dwt3 written line by line: dimension 2, then 1, then 3; subband
// m = 4*h2 + 2*h1 + h3.
Vec literal_dwt3(const Vol &x, const Pair &f1, const Pair &f2, const Pair &f3, int o1, int o2, int o3, int mode) {
  // Each pass replaces one extent by its coefficient count: d2 becomes o2 here, d1 becomes o1 in
  // the next pass and d3 becomes o3 in the last.
  Vol L2(x.d1, o2, x.d3), H2(x.d1, o2, x.d3);
  forward_dim(x, 2, f2, o2, mode, L2, H2);
  Vec out;
  // Low comes before high at every level of nesting, and appending in that order gives the subband
  // numbering. High along 2, low along 1 and high along 3 is appended sixth, as m = 4 + 0 + 1 = 5.
  for (const Vol *v2 : {&L2, &H2}) {
    Vol L1(o1, o2, x.d3), H1(o1, o2, x.d3);
    forward_dim(*v2, 1, f1, o1, mode, L1, H1);
    for (const Vol *v1 : {&L1, &H1}) {
      Vol L3(o1, o2, o3), H3(o1, o2, o3);
      forward_dim(*v1, 3, f3, o3, mode, L3, H3);
      out.insert(out.end(), L3.v.begin(), L3.v.end());
      out.insert(out.end(), H3.v.begin(), H3.v.end());
    }
  }
  return out;
}

// Undoes literal_dwt3 in the reverse order of its passes. The extents d1, d2, d3 are those of one
// subband, and o1, o2, o3 those of the volume to rebuild.
Vec literal_idwt3(const Vec &in, int d1, int d2, int d3, const Pair &f1, const Pair &f2, const Pair &f3, int o1,
                  int o2, int o3) {
  const size_t V = static_cast<size_t>(d1) * d2 * d3;
  // Copies subband m out of the concatenated set, where it occupies the V values from m * V on.
  auto band = [&](int m) {
    Vol b(d1, d2, d3);
    std::copy(in.begin() + m * V, in.begin() + (m + 1) * V, b.v.begin());
    return b;
  };
  // Neighbouring subbands 2r and 2r + 1 differ only in h3, so merging them along dimension 3
  // leaves r = 2 * h2 + h1.
  Vol r[4] = {inverse_dim(band(0), band(1), 3, f3, o3), inverse_dim(band(2), band(3), 3, f3, o3),
              inverse_dim(band(4), band(5), 3, f3, o3), inverse_dim(band(6), band(7), 3, f3, o3)};
  // r[0] and r[1] share h2 = 0 and differ in h1, so they merge along dimension 1. s0 and s1 then
  // differ in h2 alone and merge along dimension 2.
  const Vol s0 = inverse_dim(r[0], r[1], 1, f1, o1), s1 = inverse_dim(r[2], r[3], 1, f1, o1);
  return inverse_dim(s0, s1, 2, f2, o2).v;
}

// Takes the filters in dimension order, but dwt3 wants them in the order of its passes: 2, 1, 3,
// with the three lengths in that order too. The NAN fill lets the refusal test see that nothing
// was written.
Vec run_dwt3(const Vol &x, const Pair &f1, const Pair &f2, const Pair &f3, int o1, int o2, int o3, int mode) {
  Vec out(8 * static_cast<size_t>(o1) * o2 * o3, NAN);
  dwt3(x.v.data(), x.d1, x.d2, x.d3, out.data(), 0, 0, 0, o1, o2, o3, f2.lo.data(), f2.hi.data(), f1.lo.data(),
       f1.hi.data(), f3.lo.data(), f3.hi.data(), f2.L(), f1.L(), f3.L(), mode);
  return out;
}

// The inverse functions take filters and lengths in the order 3, 1, 2, unlike dwt3. per selects
// the periodic inverse, which the reconstruction tests ask for in PER mode.
Vec run_idwt3(const Vec &in, int d1, int d2, int d3, const Pair &f1, const Pair &f2, const Pair &f3, int o1, int o2,
              int o3, bool per) {
  Vec out(static_cast<size_t>(o1) * o2 * o3, NAN);
  (per ? idwt3_per : idwt3)(in.data(), d1, d2, d3, out.data(), o1, o2, o3, f3.lo.data(), f3.hi.data(), f1.lo.data(),
                            f1.hi.data(), f2.lo.data(), f2.hi.data(), f3.L(), f1.L(), f2.L());
  return out;
}

double max_err(const Vec &a, const Vec &b) {
  double e = 0;
  for (size_t k = 0; k < a.size(); ++k) e = std::max(e, std::fabs(a[k] - b[k]));
  return std::isnan(e) ? INFINITY : e;
}

// Largest magnitude within subband m, which covers the indices from m * V up to but not including
// (m + 1) * V. V must be the size of one subband, o1 * o2 * o3.
double band_max(const Vec &set, int m, size_t V) {
  double e = 0;
  for (size_t k = m * V; k < (m + 1) * V; ++k) e = std::max(e, std::fabs(set[k]));
  return e;
}

// ----------------------------------------------------- rearrangement ---

TEST(Dwt3Helpers, RearrangementsFollowTheirIndexDefinitions) {
  std::mt19937_64 rng(1);
  // The extents all differ, so an exchanged pair of them would send values to other indices. The
  // input holds eight volumes of 60 values, as the split and combine checks below need.
  const int a = 3, b = 4, c = 5, K = 2;
  const Vec in = ref::random_vec(rng, a * b * c * 8);
  Vec out(in.size(), NAN);
  // Transposes each slice by itself. With s = 1, i = 2 and j = 1, out[12 + 1 + 3 * 2] = out[19]
  // must equal in[12 + 2 + 4 * 1] = in[18]. Only the first 24 values take part.
  dwt3d_tran(in.data(), a, b, K, out.data());  // c1 = a, c2 = b
  for (int s = 0; s < K; ++s)
    for (int i = 0; i < b; ++i)
      for (int j = 0; j < a; ++j) EXPECT_EQ(out[s * a * b + j + a * i], in[s * a * b + i + b * j]);

  // Makes the third index run fastest. With i = 1, j = 2 and k = 3, in[2 + 4 * 1 + 12 * 3] =
  // in[42] moves to out[3 + 5 * 2 + 20 * 1] = out[33], and the inverse must bring it back to 42.
  dwt3d_tran_z(in.data(), a, b, c, out.data());
  Vec back(in.size(), NAN);
  dwt3d_tran_z_inv(out.data(), 0, 0, 0, back.data(), a, b, c);
  for (int i = 0; i < a; ++i)
    for (int j = 0; j < b; ++j)
      for (int k = 0; k < c; ++k) {
        EXPECT_EQ(out[k + c * j + c * b * i], in[j + b * i + b * a * k]);
        EXPECT_EQ(back[j + b * i + b * a * k], in[j + b * i + b * a * k]);
      }

  const int V = a * b * c;
  Vec parts(8 * V), set(8 * V, NAN);
  // Splitting must equal dwt3d_tran_z applied to each of the eight consecutive volumes, which the
  // loop below computes one at a time.
  dwt3d_split(in.data(), a, b, c, &parts[0], &parts[V], &parts[2 * V], &parts[3 * V], &parts[4 * V], &parts[5 * V],
              &parts[6 * V], &parts[7 * V]);
  for (int m = 0; m < 8; ++m) {
    Vec one(V);
    dwt3d_tran_z(&in[m * V], a, b, c, one.data());
    EXPECT_TRUE(std::equal(one.begin(), one.end(), parts.begin() + m * V)) << m;
  }
  // Combining must undo the split exactly. set starts as NAN, which compares unequal to
  // everything, so an entry left unwritten fails the comparison.
  dwt3d_combine(&parts[0], &parts[V], &parts[2 * V], &parts[3 * V], &parts[4 * V], &parts[5 * V], &parts[6 * V],
                &parts[7 * V], 0, 0, 0, set.data(), a, b, c);
  EXPECT_EQ(set, in);
}

TEST(Dwt3Helpers, LineFunctionsRunTheOneDimensionalLevelOnEveryLine) {
  std::mt19937_64 rng(2);
  const Bank w = registry_bank("db3");
  // The helper works on lines stored contiguously: a * c = 6 lines of b = 13 samples, each giving
  // e coefficients per band. The literal 6 is the tap count of db3.
  const int a = 3, b = 13, c = 2, e = neo_size(b, 6, SYMW);
  const Vec in = ref::random_vec(rng, a * b * c);
  Vec lo(a * c * e, NAN), hi(a * c * e, NAN), back(a * c * b, NAN);
  dwt3d_line_forward(in.data(), a, b, c, lo.data(), hi.data(), 0, e, 0, w.dec.lo.data(), w.dec.hi.data(), 6, SYMW);
  dwt3d_line_reverse(lo.data(), hi.data(), a, e, c, back.data(), 0, b, 0, w.rec.lo.data(), w.rec.hi.data(), 6);
  // Line i starts at i * b in the signal and at i * e in each coefficient array. The reverse pass
  // is checked against the reference inverse of the reference coefficients, not merely against the
  // input.
  for (int i = 0; i < a * c; ++i) {
    Vec cA, cD;
    ref::dwt_neo(Vec(in.begin() + i * b, in.begin() + (i + 1) * b), w.dec.lo, w.dec.hi, cA, cD, e, SYMW);
    EXPECT_TRUE(ref::same_bits(cA, Vec(lo.begin() + i * e, lo.begin() + (i + 1) * e)));
    EXPECT_TRUE(ref::same_bits(cD, Vec(hi.begin() + i * e, hi.begin() + (i + 1) * e)));
    EXPECT_TRUE(ref::same_bits(ref::idwt_neo(cA, cD, w.rec.lo, w.rec.hi, b), Vec(back.begin() + i * b, back.begin() + (i + 1) * b)));
  }
}

// ------------------------------------------------------ bit-identity ---

class Dwt3Bits : public ::testing::TestWithParam<int> {};

// Random volumes and random filters of three different lengths.
TEST_P(Dwt3Bits, ForwardAndInverseMatchTheLineByLineComposition) {
  const int mode = GetParam();
  // Adding the mode to the seed gives every mode its own data that is the same on each run.
  std::mt19937_64 rng(300 + mode);
  for (int trial = 0; trial < 12; ++trial) {
    const int L1 = 1 + static_cast<int>(rng() % 6), L2 = 1 + static_cast<int>(rng() % 6), L3 = 1 + static_cast<int>(rng() % 6);
    // Random filters do not form a reconstructing pair, so these cases can demand only agreement
    // with the reference, not the return of x. Brace initialisation evaluates left to right, which
    // keeps the order of the draws fixed.
    const Pair f1{ref::random_vec(rng, L1), ref::random_vec(rng, L1)}, f2{ref::random_vec(rng, L2), ref::random_vec(rng, L2)},
        f3{ref::random_vec(rng, L3), ref::random_vec(rng, L3)};
    // Every extent exceeds its filter length by 2 to 8 samples, which keeps the volumes away from
    // lines shorter than the filter, such as the one refused in the last test.
    const int d1 = L1 + 2 + static_cast<int>(rng() % 7), d2 = L2 + 2 + static_cast<int>(rng() % 7),
              d3 = L3 + 2 + static_cast<int>(rng() % 7);
    const Vol x = random_vol(rng, d1, d2, d3);
    const int o1 = neo_size(d1, L1, mode), o2 = neo_size(d2, L2, mode), o3 = neo_size(d3, L3, mode);
    const std::string what = std::to_string(d1) + "x" + std::to_string(d2) + "x" + std::to_string(d3);
    const Vec set = run_dwt3(x, f1, f2, f3, o1, o2, o3, mode);
    EXPECT_TRUE(ref::same_bits(set, literal_dwt3(x, f1, f2, f3, o1, o2, o3, mode))) << "dwt3 " << what;

    // The inverse is asked for arbitrary output sizes, not just the original ones. With o1 = 4 and
    // L1 = 3 the remainder of 12 gives 0 to 11, so empty outputs and sizes above 2 * o1 both
    // occur.
    const int m1 = static_cast<int>(rng() % (2 * o1 + L1 + 1)), m2 = static_cast<int>(rng() % (2 * o2 + L2 + 1)),
              m3 = static_cast<int>(rng() % (2 * o3 + L3 + 1));
    EXPECT_TRUE(ref::same_bits(run_idwt3(set, o1, o2, o3, f1, f2, f3, m1, m2, m3, false),
                               literal_idwt3(set, o1, o2, o3, f1, f2, f3, m1, m2, m3)))
        << "idwt3 " << what;
  }
}

// A third dimension long against its filter, so that dwt3 makes the output
// slices while later input slices are still to come, and long filters on
// the first two dimensions.
TEST_P(Dwt3Bits, LongThirdDimensionMatchesTheLineByLineComposition) {
  const int mode = GetParam();
  std::mt19937_64 rng(500 + mode);
  for (const int L3 : {2, 5, 8}) {
    const int L1 = 7, L2 = 6;
    const Pair f1{ref::random_vec(rng, L1), ref::random_vec(rng, L1)}, f2{ref::random_vec(rng, L2), ref::random_vec(rng, L2)},
        f3{ref::random_vec(rng, L3), ref::random_vec(rng, L3)};
    // 9 and 8 exceed their filters of 7 and 6 taps by just 2 samples, while 41 is at least five
    // times each length tried for L3.
    const int d1 = 9, d2 = 8, d3 = 41;
    const Vol x = random_vol(rng, d1, d2, d3);
    const int o1 = neo_size(d1, L1, mode), o2 = neo_size(d2, L2, mode), o3 = neo_size(d3, L3, mode);
    const Vec set = run_dwt3(x, f1, f2, f3, o1, o2, o3, mode);
    EXPECT_TRUE(ref::same_bits(set, literal_dwt3(x, f1, f2, f3, o1, o2, o3, mode))) << "L3 " << L3;
    EXPECT_TRUE(ref::same_bits(run_idwt3(set, o1, o2, o3, f1, f2, f3, d1, d2, d3, false),
                               literal_idwt3(set, o1, o2, o3, f1, f2, f3, d1, d2, d3)))
        << "L3 " << L3;
  }
}

// Range excludes its end, so the parameters are the modes 0 to 8, the same nine the mode loops
// below run through.
INSTANTIATE_TEST_SUITE_P(AllModes, Dwt3Bits, ::testing::Range(0, 9));

// dwt3 also equals its description in terms of the exported helpers: slice
// transpositions around dimension 2, the dimension-1 pass, moving dimension 3
// to the front, and the final combine.
TEST(Dwt3, EqualsTheCompositionOfItsHelpers) {
  std::mt19937_64 rng(4);
  const Bank b1 = registry_bank("haar"), b2 = registry_bank("db2"), b3 = registry_bank("db3");
  const int d1 = 8, d2 = 7, d3 = 9, mode = SYMH;
  const int o1 = neo_size(d1, 2, mode), o2 = neo_size(d2, 4, mode), o3 = neo_size(d3, 6, mode);
  const Vol x = random_vol(rng, d1, d2, d3);
  Vec t(d1 * d2 * d3), plo(d1 * o2 * d3), phi(d1 * o2 * d3);
  // Dimension 2 must be contiguous for the line helper, so each d1 x d2 slice is transposed before
  // the pass.
  dwt3d_tran(x.v.data(), d2, d1, d3, t.data());
  dwt3d_line_forward(t.data(), d1, d2, d3, plo.data(), phi.data(), 0, o2, 0, b2.dec.lo.data(), b2.dec.hi.data(), 4, mode);
  std::vector<Vec> q(8, Vec(o1 * o2 * o3));
  for (int h2 = 0; h2 < 2; ++h2) {
    Vec back(d1 * o2 * d3), lo(o1 * o2 * d3), hi(o1 * o2 * d3);
    // Each half is transposed back so that dimension 1 is contiguous again for its own pass over
    // o2 * d3 lines.
    dwt3d_tran(h2 ? phi.data() : plo.data(), d1, o2, d3, back.data());
    dwt3d_line_forward(back.data(), o2, d1, d3, lo.data(), hi.data(), 0, o1, 0, b1.dec.lo.data(), b1.dec.hi.data(), 2,
                       mode);
    for (int h1 = 0; h1 < 2; ++h1) {
      Vec z(o1 * o2 * d3);
      // Now dimension 3 runs fastest, followed by 1 and then 2. The pass therefore covers o2 * o1
      // lines of d3 samples, and its low and high outputs land in neighbouring subbands of q.
      dwt3d_tran_z(h1 ? hi.data() : lo.data(), o2, o1, d3, z.data());
      dwt3d_line_forward(z.data(), o2, d3, o1, q[4 * h2 + 2 * h1].data(), q[4 * h2 + 2 * h1 + 1].data(), 0, o3, 0,
                         b3.dec.lo.data(), b3.dec.hi.data(), 6, mode);
    }
  }
  Vec want(8 * o1 * o2 * o3);
  // The subbands still have dimension 3 in front. Combining them with extents o2, o1, o3 restores
  // the dimension 1 first layout and puts the eight one after another, as dwt3 returns them.
  dwt3d_combine(q[0].data(), q[1].data(), q[2].data(), q[3].data(), q[4].data(), q[5].data(), q[6].data(), q[7].data(),
                0, 0, 0, want.data(), o2, o1, o3);
  EXPECT_TRUE(ref::same_bits(run_dwt3(x, b1.dec, b2.dec, b3.dec, o1, o2, o3, mode), want));
}

// ------------------------------------------------ documented values ---

// 8 x 7 x 9 with 2 taps on dimension 1, 4 on dimension 2 and 6 on dimension 3:
// eight 4 x 5 x 7 subbands, and the inverse gives the volume back, in every
// mode (PER through the periodic inverse), to the digits of the stored
// filter tables.
TEST(Dwt3, ThreeWaveletsReconstructInEveryMode) {
  std::mt19937_64 rng(5);
  const Bank b1 = registry_bank("haar"), b2 = registry_bank("db2"), b3 = registry_bank("sym3");
  const Vol x = random_vol(rng, 8, 7, 9);
  EXPECT_EQ(neo_size(8, 2, SYMH), 4);
  EXPECT_EQ(neo_size(7, 4, SYMH), 5);
  EXPECT_EQ(neo_size(9, 6, SYMH), 7);
  for (int mode = 0; mode < 9; ++mode) {
    const int o1 = neo_size(8, 2, mode), o2 = neo_size(7, 4, mode), o3 = neo_size(9, 6, mode);
    const Vec set = run_dwt3(x, b1.dec, b2.dec, b3.dec, o1, o2, o3, mode);
    // In PER mode only the periodic inverse is used here; the other eight modes go through idwt3.
    const Vec y = run_idwt3(set, o1, o2, o3, b1.rec, b2.rec, b3.rec, 8, 7, 9, mode == PER);
    EXPECT_LT(max_err(y, x.v), 1e-10) << "mode " << mode;
  }
}

TEST(Dwt3, BiorthogonalAndOrthogonalPerDimension) {
  std::mt19937_64 rng(6);
  const Bank b1 = registry_bank("bior2.2"), b2 = registry_bank("coif1"), b3 = registry_bank("rbior3.1");
  // The tap counts are repeated as literals in the neo_size calls, so a change of wavelet name
  // needs the matching change there.
  const Vol x = random_vol(rng, 9, 12, 10);  // 6, 6 and 4 taps
  for (int mode = 0; mode < 9; ++mode) {
    const int o1 = neo_size(9, 6, mode), o2 = neo_size(12, 6, mode), o3 = neo_size(10, 4, mode);
    const Vec set = run_dwt3(x, b1.dec, b2.dec, b3.dec, o1, o2, o3, mode);
    EXPECT_LT(max_err(run_idwt3(set, o1, o2, o3, b1.rec, b2.rec, b3.rec, 9, 12, 10, mode == PER), x.v), 1e-10)
        << "mode " << mode;
  }
}

TEST(Dwt3, FourCubedWithTwoTapsGivesTwoCubedSubbands) {
  std::mt19937_64 rng(7);
  const Bank h = registry_bank("haar");
  const Vol x = random_vol(rng, 4, 4, 4);
  for (int mode = 0; mode < 9; ++mode) {
    // Two coefficients per line in every mode give 8 * 2 * 2 * 2 = 64 values, as many as the
    // volume has. PER goes through the plain inverse here as well.
    EXPECT_EQ(neo_size(4, 2, mode), 2);
    const Vec set = run_dwt3(x, h.dec, h.dec, h.dec, 2, 2, 2, mode);
    EXPECT_EQ(set.size(), 64u);
    EXPECT_LT(max_err(run_idwt3(set, 2, 2, 2, h.rec, h.rec, h.rec, 4, 4, 4, false), x.v), 1e-14);
  }
}

// A volume constant along dimension 3: the subbands high-pass along
// dimension 3 (odd m) vanish in the modes that continue a constant line with
// the same constant, and not in ZPD, ASYMH and ASYMW.
TEST(Dwt3, ConstantAlongTheThirdDimension) {
  std::mt19937_64 rng(8);
  const Bank w = registry_bank("db2");
  Vol x(6, 7, 8);
  const Vec face = ref::random_vec(rng, 6 * 7);
  // One random 6 x 7 face of 42 values is copied into all eight slices, so every line along
  // dimension 3 is constant.
  for (int k = 0; k < 8; ++k) std::copy(face.begin(), face.end(), x.v.begin() + k * 42);
  for (int mode = 0; mode < 9; ++mode) {
    const int o1 = neo_size(6, 4, mode), o2 = neo_size(7, 4, mode), o3 = neo_size(8, 4, mode);
    const size_t V = static_cast<size_t>(o1) * o2 * o3;
    const Vec set = run_dwt3(x, w.dec, w.dec, w.dec, o1, o2, o3, mode);
    double odd = 0;
    // Odd m means h3 = 1. The high-pass taps of db2 sum to zero, so a constant line gives nothing
    // but rounding as long as its extension stays constant; zeros or a change of sign beyond the
    // ends leave a visible detail.
    for (int m = 1; m < 8; m += 2) odd = std::max(odd, band_max(set, m, V));
    if (mode == ZPD || mode == ASYMH || mode == ASYMW)
      EXPECT_GT(odd, 1e-3) << "mode " << mode;
    else
      EXPECT_LT(odd, 1e-14) << "mode " << mode;
  }
}

// The order of the subbands is m = 4*h2 + 2*h1 + h3: a volume that varies
// along one dimension only has details only in the subbands high-pass along
// that dimension alone.
TEST(Dwt3, SubbandOrderPutsDimensionTwoFirst) {
  std::mt19937_64 rng(9);
  const Bank w = registry_bank("haar");
  const Vec ramp = ref::random_vec(rng, 6);
  // Each pair is a dimension and the one subband that may hold its details: h1 counts 2, h2 counts
  // 4 and h3 counts 1.
  for (auto [dim, band] : {std::pair{1, 2}, std::pair{2, 4}, std::pair{3, 1}}) {
    Vol x(6, 6, 6);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j)
        for (int k = 0; k < 6; ++k) x.at(i, j, k) = ramp[dim == 1 ? i : dim == 2 ? j : k];
    const Vec set = run_dwt3(x, w.dec, w.dec, w.dec, 3, 3, 3, SYMH);
    // Subband 0 is left out because it is low-pass in all directions and holds the averages. Six
    // samples and two taps give 3 coefficients per line, so each subband has 27 values.
    for (int m = 1; m < 8; ++m)
      if (m == band)
        EXPECT_GT(band_max(set, m, 27), 1e-3) << "dimension " << dim;
      else
        EXPECT_LT(band_max(set, m, 27), 1e-14) << "dimension " << dim << " subband " << m;
  }
}

// A line too short for the mode is refused before anything is written.
TEST(Dwt3, RefusesAVolumeTooSmallForTheMode) {
  std::mt19937_64 rng(10);
  const Bank w = registry_bank("db2");
  const Vol x = random_vol(rng, 8, 3, 8);  // dimension 2 cannot take 4 mirrored samples per end
  // The output is sized as if the call succeeded, 8 * 5 * 3 * 5 = 600 values, and all of them must
  // still be the NAN put there by run_dwt3.
  const Vec set = run_dwt3(x, w.dec, w.dec, w.dec, 5, 3, 5, SYMW);
  EXPECT_TRUE(std::all_of(set.begin(), set.end(), [](double v) { return std::isnan(v); }));
}

}  // namespace
