// Hostile arguments to the 1-D transforms, the extenders, the coding and
// array primitives and the registry: a call whose sizes contradict each
// other, overflow int or name a null array writes nothing, leaves its inputs
// as they were and says why in the status; a call that completes clears the
// status. Every array is a heap vector of exactly the size the call is told
// (AddressSanitizer reports any access past it) and outputs start as guard
// values, compared bit for bit after each refused call.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../libkeldalib/sizes.hpp"
#include "banks.hpp"
#include "kelda.h"

namespace {

using banks::Bank;
using banks::ModeScope;
using Vec = std::vector<double>;
using IVec = std::vector<int>;

// Only a starting value: run() compares an array with its own bytes from just before the call, so
// a case that follows a completed one is checked against whatever that one wrote, not against
// 42.0.
constexpr double kGuard = 42.0;

// Deterministic test signal. The factor i % 3 + 1 cycles through 1, 2, 3, so neighbouring samples
// differ in scale as well as phase; sample 4 is sin(3.8) * 2. A length of 0 gives an empty vector.
Vec ramp(int n) {
  Vec v(n);
  for (int i = 0; i < n; ++i) v[i] = std::sin(1.0 + 0.7 * i) * (i % 3 + 1);
  return v;
}

// Leaves a non-OK status behind, so that a success must clear it.
void poison() {
  // Level -1 together with a null length vector must be refused, and the call is handed none of
  // the test's arrays, so it cannot disturb the state being compared. A failed ASSERT here returns
  // from poison() alone; run() still goes on to the case.
  wave_dec_len_cal(1, 1, -1, nullptr);
  ASSERT_NE(kelda_status(), KELDA_STATUS_OK);
}

// A call and the status it must leave. `what` names the case in failures.
struct Case {
  std::string what;
  // The lambdas capture by reference, so the arrays and sizes they name must outlive the run()
  // that calls them, and each call sees what earlier cases left in those arrays.
  std::function<void()> call;
  int status;
};

// Runs each case; `state` returns every array the cases read or write, as
// bytes, so that a refused call is seen to change none of them.
void run(const std::vector<Case> &cases, const std::function<std::string()> &state) {
  // Cases run in table order on shared arrays, so moving a completing case changes the input of
  // those after it. The checks are EXPECTs, which lets the rest of the table run after one case
  // fails.
  for (const Case &c : cases) {
    poison();
    // Taken anew for each case and right before the call, because earlier completing cases
    // legitimately change the outputs.
    const std::string before = state();
    c.call();
    EXPECT_EQ(kelda_status(), c.status) << c.what << ": " << kelda_status_message();
    // Branches on the expected status, not the one returned: a call that should be refused but
    // completes still has its arrays compared, so the failure also shows whether it wrote
    // anything.
    if (c.status != KELDA_STATUS_OK) {
      EXPECT_STRNE(kelda_status_message(), "") << c.what;
      // The strings hold raw bytes, so this is stricter than comparing doubles: 0.0 and -0.0
      // differ, and a NaN equals an identical NaN.
      EXPECT_EQ(state(), before) << c.what << ": an array changed";
    } else {
      EXPECT_STREQ(kelda_status_message(), "") << c.what;
    }
  }
}

template <class T>
std::string bytes(const std::vector<T> &v) {
  // The explicit byte count keeps the zero bytes that fill most ints and many doubles; building
  // the string from the pointer alone would stop at the first one. An empty vector gives an empty
  // string.
  return std::string(reinterpret_cast<const char *>(v.data()), v.size() * sizeof(T));
}

template <class... V>
std::string bytes_of(const V &...v) {
  // Fold over +, which needs at least one argument. The pieces are joined without separators; that
  // is unambiguous here because the library gets bare pointers and cannot resize a vector, so the
  // offsets match before and after a call.
  return (bytes(v) + ...);
}

// ------------------------------------------------------------ one level --

TEST(Hostile1D, SingleLevel) {
  const Bank &b = banks::db2();
  // The same 9 is right in SYMH and wrong in PER, where 16 samples give 16 / 2 = 8 coefficients;
  // the PER case therefore asks for L / 2 + 1 = 9 and must be refused.
  const int F = 4, L = 16, n = 9;  // n = floor((16 + 3) / 2)
  const Vec x = ramp(L), x3 = ramp(3);
  // big holds 2 * 9 + 4 = 22 values, more than the 13 and the L + F = 20 that the oversized dwt
  // and dwt_conv cases ask for. Those are refused by the length rule, although the memory would be
  // there.
  Vec cA(n, kGuard), cD(n, kGuard), out(L, kGuard), big(2 * n + F, kGuard);
  const double *lo = b.lowD.data(), *hi = b.highD.data(), *lr = b.lowR.data(), *hr = b.highR.data();
  // The inverse limits are probed just past the edge: with n = 6 and F = 4, idwt_neo allows 2 * 6
  // + 4 = 16 and is asked for 17; idwt_neo_per with n = 7 allows 14 and is asked for 15. The
  // INT_MAX filter length comes with filters of 4 taps, so it has to be refused before a tap is
  // read. The completing dwt_neo and dwt leave real coefficients in cA and cD for the inverse
  // cases.
  const std::vector<Case> cases = {
      {"dwt_neo", [&] { dwt_neo(x.data(), L, lo, hi, F, cA.data(), cD.data(), n, SYMH); }, KELDA_STATUS_OK},
      {"dwt_neo no outputs", [&] { dwt_neo(x.data(), L, lo, hi, F, nullptr, nullptr, 0, SYMH); }, KELDA_STATUS_OK},
      {"dwt_neo n + 1", [&] { dwt_neo(x.data(), L, lo, hi, F, cA.data(), cD.data(), n + 1, SYMH); },
       KELDA_STATUS_SIZE},
      {"dwt_neo n + 1 PER", [&] { dwt_neo(x.data(), L, lo, hi, F, cA.data(), cD.data(), L / 2 + 1, PER); },
       KELDA_STATUS_SIZE},
      {"dwt_neo n < 0", [&] { dwt_neo(x.data(), L, lo, hi, F, cA.data(), cD.data(), -1, SYMH); }, KELDA_STATUS_SIZE},
      {"dwt_neo L = 0", [&] { dwt_neo(x.data(), 0, lo, hi, F, cA.data(), cD.data(), 0, SYMH); }, KELDA_STATUS_SIZE},
      {"dwt_neo F = 0", [&] { dwt_neo(x.data(), L, lo, hi, 0, cA.data(), cD.data(), 1, SYMH); }, KELDA_STATUS_SIZE},
      {"dwt_neo null x", [&] { dwt_neo(nullptr, L, lo, hi, F, cA.data(), cD.data(), n, SYMH); }, KELDA_STATUS_NULL},
      {"dwt_neo null filter", [&] { dwt_neo(x.data(), L, lo, nullptr, F, cA.data(), cD.data(), n, SYMH); },
       KELDA_STATUS_NULL},
      {"dwt_neo null output", [&] { dwt_neo(x.data(), L, lo, hi, F, nullptr, cD.data(), n, SYMH); },
       KELDA_STATUS_NULL},
      {"dwt_neo too short for SYMW", [&] { dwt_neo(x3.data(), 3, lo, hi, F, cA.data(), cD.data(), 3, SYMW); },
       KELDA_STATUS_SIZE},
      {"dwt_neo extension overflows int",
       [&] { dwt_neo(x.data(), L, lo, hi, INT_MAX, cA.data(), cD.data(), n, ZPD); }, KELDA_STATUS_SIZE},
      {"dwt", [&] { dwt(x.data(), L, lo, hi, F, cA.data(), cD.data(), n, SYMH); }, KELDA_STATUS_OK},
      {"dwt n past D", [&] { dwt(x.data(), L, lo, hi, F, big.data(), big.data(), 13, SYMH); }, KELDA_STATUS_SIZE},
      {"dwt too short for SYMW", [&] { dwt(x3.data(), 3, lo, hi, F, cA.data(), cD.data(), 2, SYMW); },
       KELDA_STATUS_SIZE},
      {"dwt_nex n past D", [&] { dwt_nex(x.data(), L, lo, hi, F, cA.data(), cD.data(), n + 1); }, KELDA_STATUS_SIZE},
      {"dwt_no_extension n + 1", [&] { dwt_no_extension(x.data(), L, lo, hi, F, cA.data(), cD.data(), n + 1); },
       KELDA_STATUS_SIZE},
      {"dwt_conv n = L + F", [&] { dwt_conv(x.data(), L, lo, hi, F, big.data(), big.data(), L + F); },
       KELDA_STATUS_SIZE},
      {"idwt_neo", [&] { idwt_neo(cA.data(), cD.data(), n, lr, hr, F, out.data(), L); }, KELDA_STATUS_OK},
      {"idwt_neo m past 2n + F", [&] { idwt_neo(cA.data(), cD.data(), 6, lr, hr, F, out.data(), 2 * 6 + F + 1); },
       KELDA_STATUS_SIZE},
      {"idwt_neo n = 0", [&] { idwt_neo(cA.data(), cD.data(), 0, lr, hr, F, out.data(), 0); }, KELDA_STATUS_SIZE},
      {"idwt_neo null detail", [&] { idwt_neo(cA.data(), nullptr, n, lr, hr, F, out.data(), L); }, KELDA_STATUS_NULL},
      {"idwt_approx_neo null filter", [&] { idwt_approx_neo(cA.data(), n, nullptr, F, out.data(), L); },
       KELDA_STATUS_NULL},
      {"idwt_neo_per m past 2n", [&] { idwt_neo_per(cA.data(), cD.data(), 7, lr, hr, F, out.data(), 15); },
       KELDA_STATUS_SIZE},
      {"idwt_complete m = 2n + F - 2", [&] { idwt_complete(cA.data(), cD.data(), 6, lr, hr, F, out.data(), 14); },
       KELDA_STATUS_SIZE},
      {"idwt_complete_ex PER odd n", [&] { idwt_complete_ex(cA.data(), cD.data(), n, lr, hr, F, out.data(), L, PER); },
       KELDA_STATUS_SIZE},
      {"idwt_approx_ex too short for SYMW", [&] { idwt_approx_ex(cA.data(), 3, lr, F, out.data(), L, SYMW); },
       KELDA_STATUS_SIZE},
      {"idwt_detail_ex", [&] { idwt_detail_ex(cA.data(), n, hr, F, out.data(), L, SYMW); }, KELDA_STATUS_OK},
  };
  // x and x3 are listed with the outputs so that a write into an input is noticed too.
  run(cases, [&] { return bytes_of(x, x3, cA, cD, out, big); });
}

// ------------------------------------------------------------ multi-level --

// A db2 decomposition of 16 samples to level 2 made the way a caller makes
// one, in `mode`.
struct Decomposition {
  // N + 2 entries: the approximation, the details from level N down to level 1, then the signal.
  // Two levels of 16 samples in SYMH give 6, 6, 9, 16.
  IVec lengths;
  // Laid out in the order of `lengths` without the last entry, so its size is the sum of the
  // others: 6 + 6 + 9 = 21.
  Vec coefs;
};

Decomposition decompose(const Vec &x, const Bank &b, int N, int mode) {
  // wave_dec_len_cal takes no mode argument and works from the current mode, so that mode must be
  // set before the lengths are computed. wavedec is told the same mode explicitly; if the two
  // disagreed it would refuse the lengths.
  ModeScope scope(mode);
  Decomposition d{IVec(N + 2), {}};
  wave_dec_len_cal(b.F(), static_cast<int>(x.size()), N, d.lengths.data());
  // The level 1 detail comes last, so its start plus its length is the whole size: 12 + 9 = 21 for
  // lengths 6, 6, 9, 16. The lengths must be filled in before this line.
  d.coefs.assign(kelda::sizes::detail_start(d.lengths.data(), N, 1) + d.lengths[N], 0.0);
  wavedec(x.data(), static_cast<int>(x.size()), d.coefs.data(), static_cast<int>(d.coefs.size()), b.lowD.data(),
          b.highD.data(), b.F(), d.lengths.data(), N + 2, N, mode);
  // An EXPECT, because the fatal ASSERT macros contain a bare return and do not compile in a
  // function that returns a value. On failure the caller still gets the vectors.
  EXPECT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
  return d;
}

TEST(Hostile1D, MultiLevel) {
  const Bank &b = banks::db2();
  const int F = 4, L = 16, N = 2;
  const double *lo = b.lowD.data(), *hi = b.highD.data(), *lr = b.lowR.data(), *hr = b.highR.data();
  const Vec x = ramp(L), x5 = ramp(5);
  const Decomposition d = decompose(x, b, N, SYMH);
  // Ordinary lengths: floor((16 + 3) / 2) = 9, then floor((9 + 3) / 2) = 6. It is an ASSERT
  // because the array sizes and wrong lengths below are worked out from these numbers.
  ASSERT_EQ(d.lengths, (IVec{6, 6, 9, 16}));
  const Decomposition p = decompose(x, b, N, PER);
  // Periodic lengths halve: 16, 8, 4. Their coefficients add up to 4 + 4 + 8 = 16, the count
  // passed when these lengths are offered to wavedec in SYMH, so the total agrees and the mode is
  // what contradicts them.
  ASSERT_EQ(p.lengths, (IVec{4, 4, 8, 16}));
  const int C = static_cast<int>(d.coefs.size());
  const IVec &len = d.lengths;
  // Each vector defeats a simpler check. In `negative`, -5 + 5 = 0 matches the empty coefficient
  // vector passed with it, so a test of the sum would accept it. In `broken`, 6 + 6 + 10 = 22
  // matches coefs22, but 16 samples give 9 or 8 coefficients, not 10. `three` has 3 entries for a
  // call that asks for level 50.
  const IVec negative = {-5, 5, 10}, negative2 = {-3, -3, 8}, broken = {6, 6, 10, 16}, three = {6, 6, 9};
  Vec coefs(C, kGuard), coefs22(22, kGuard), out(L, kGuard), four(4, kGuard), two(2, kGuard), one(1, kGuard), ed(N, kGuard);
  // Dropping the deepest level replaces its approximation and detail by the approximation one
  // level up: 21 - 6 - 6 + 9 = 18 coefficients, with lengths 9, 9, 16.
  Vec newCoefs(C - len[0] - len[1] + len[2], kGuard), cA(len[0], kGuard), two8(2, kGuard);
  // -7 serves as the guard for integers, since no valid length is negative.
  IVec newLengths(N + 1, -7), lengthsOut(N + 2, -7), ints(2, -7);
  // Level one makes floor((5 + 3) / 2) = 4 values and level two 3 from those 4. The second step is
  // the one that is too short for SYMW, so a first level written before the refusal would show up
  // as a change in coefs5.
  Vec coefs5(6 + 5 + 4, kGuard);  // 5 samples, db2, level 2 in SYMW: lengths 3, 3, 4, 5
  const IVec len5 = {3, 3, 4, 5};
  // Most refusals alter one argument of a call that otherwise fits, so the status can be traced to
  // it. appcoef at level 1 yields len[2] = 9 values, hence 16 is refused; wenergy for N + 1 = 3
  // levels would need 5 length entries and gets 4. A level outside the range is reported as
  // ARGUMENT, a wrong array length as SIZE.
  const std::vector<Case> cases = {
      {"wavedec", [&] { wavedec(x.data(), L, coefs.data(), C, lo, hi, F, len.data(), N + 2, N, SYMH); },
       KELDA_STATUS_OK},
      {"wavedec negative lengths",
       [&] { wavedec(x.data(), 10, nullptr, 0, lo, hi, F, negative.data(), 3, 1, SYMH); }, KELDA_STATUS_SIZE},
      {"wavedec lengths of PER in SYMH",
       [&] { wavedec(x.data(), L, coefs.data(), 16, lo, hi, F, p.lengths.data(), N + 2, N, SYMH); },
       KELDA_STATUS_SIZE},
      {"wavedec signal length other than the vector's",
       [&] { wavedec(x.data(), L - 1, coefs.data(), C, lo, hi, F, len.data(), N + 2, N, SYMH); }, KELDA_STATUS_SIZE},
      {"wavedec coefficient vector one short",
       [&] { wavedec(x.data(), L, coefs.data(), C - 1, lo, hi, F, len.data(), N + 2, N, SYMH); }, KELDA_STATUS_SIZE},
      {"wavedec length vector one short",
       [&] { wavedec(x.data(), L, coefs.data(), C, lo, hi, F, len.data(), N + 1, N, SYMH); }, KELDA_STATUS_SIZE},
      {"wavedec level 0", [&] { wavedec(x.data(), L, coefs.data(), C, lo, hi, F, len.data(), 2, 0, SYMH); },
       KELDA_STATUS_ARGUMENT},
      {"wavedec second level too short for SYMW: no level written",
       [&] { wavedec(x5.data(), 5, coefs5.data(), 15, lo, hi, F, len5.data(), 4, 2, SYMW); }, KELDA_STATUS_SIZE},
      {"wavedec null signal", [&] { wavedec(nullptr, L, coefs.data(), C, lo, hi, F, len.data(), N + 2, N, SYMH); },
       KELDA_STATUS_NULL},
      {"waverec", [&] { waverec(d.coefs.data(), C, out.data(), L, lr, hr, F, len.data(), N + 2, N, SYMH); },
       KELDA_STATUS_OK},
      {"waverec lengths claim more than the vector",
       [&] { waverec(d.coefs.data(), C - 1, out.data(), L, lr, hr, F, len.data(), N + 2, N, SYMH); },
       KELDA_STATUS_SIZE},
      {"waverec output of another length",
       [&] { waverec(d.coefs.data(), C, out.data(), L - 1, lr, hr, F, len.data(), N + 2, N, SYMH); },
       KELDA_STATUS_SIZE},
      {"waverec lengths that follow no mode",
       [&] { waverec(coefs22.data(), 22, out.data(), L, lr, hr, F, broken.data(), N + 2, N, SYMH); },
       KELDA_STATUS_SIZE},
      {"waverec null filter", [&] { waverec(d.coefs.data(), C, out.data(), L, lr, nullptr, F, len.data(), N + 2, N, SYMH); },
       KELDA_STATUS_NULL},
      {"appcoef negative lengths",
       [&] { appcoef(four.data(), 4, two.data(), 2, lr, hr, F, negative2.data(), 3, 1, 1); }, KELDA_STATUS_SIZE},
      {"appcoef output of another length",
       [&] { appcoef(d.coefs.data(), C, out.data(), L, lr, hr, F, len.data(), N + 2, N, 1); }, KELDA_STATUS_SIZE},
      {"appcoef level N + 1", [&] { appcoef(d.coefs.data(), C, cA.data(), 6, lr, hr, F, len.data(), N + 2, N, N + 1); },
       KELDA_STATUS_ARGUMENT},
      {"detcoef level 50 with three entries",
       [&] { detcoef(d.coefs.data(), C, three.data(), 3, out.data(), 6, 50, 1); }, KELDA_STATUS_SIZE},
      {"detcoef output longer than the detail",
       [&] { detcoef(d.coefs.data(), C, len.data(), N + 2, out.data(), len[N] + 1, N, 1); }, KELDA_STATUS_SIZE},
      {"detcoef level 0", [&] { detcoef(d.coefs.data(), C, len.data(), N + 2, out.data(), len[N], N, 0); },
       KELDA_STATUS_ARGUMENT},
      {"detcoef", [&] { detcoef(d.coefs.data(), C, len.data(), N + 2, cA.data(), len[1], N, N); }, KELDA_STATUS_OK},
      {"wrcoef null type",
       [&] { wrcoef(d.coefs.data(), C, lr, hr, F, len.data(), N + 2, out.data(), L, nullptr, N, 1, SYMH); },
       KELDA_STATUS_NULL},
      {"wrcoef level N + 1",
       [&] { wrcoef(d.coefs.data(), C, lr, hr, F, len.data(), N + 2, out.data(), L, "a", N, N + 1, SYMH); },
       KELDA_STATUS_ARGUMENT},
      {"wrcoef", [&] { wrcoef(d.coefs.data(), C, lr, hr, F, len.data(), N + 2, out.data(), L, "d", N, 1, SYMH); },
       KELDA_STATUS_OK},
      {"wenergy length vector of another level",
       [&] { wenergy(d.coefs.data(), C, len.data(), N + 2, one.data(), 1, ed.data(), N + 1); }, KELDA_STATUS_SIZE},
      {"wenergy no room for the approximation share",
       [&] { wenergy(d.coefs.data(), C, len.data(), N + 2, one.data(), 0, ed.data(), N); }, KELDA_STATUS_SIZE},
      {"wenergy null details", [&] { wenergy(d.coefs.data(), C, len.data(), N + 2, one.data(), 1, nullptr, N); },
       KELDA_STATUS_NULL},
      {"upwlev new vector of 2",
       [&] {
         // Room for 2 coefficients where 18 are needed.
         upwlev(d.coefs.data(), C, len.data(), N + 2, lr, hr, F, two8.data(), 2, newLengths.data(), N + 1, cA.data(),
                len[0]);
       },
       KELDA_STATUS_SIZE},
      {"upwlev approximation of another length",
       [&] {
         // The new vectors fit here; the approximation is what contradicts the lengths, 2 values
         // against len[0] = 6.
         upwlev(d.coefs.data(), C, len.data(), N + 2, lr, hr, F, newCoefs.data(), static_cast<int>(newCoefs.size()),
                newLengths.data(), N + 1, two.data(), 2);
       },
       KELDA_STATUS_SIZE},
      {"upwlev length vector of 2 entries",
       [&] {
         // upwlev has no level argument, so the level follows from the entry count: 2 entries
         // describe 2 - 2 = 0 levels, which leaves none to remove. That makes it an ARGUMENT
         // error, as level 0 is for wavedec.
         upwlev(d.coefs.data(), C, len.data(), 2, lr, hr, F, newCoefs.data(), static_cast<int>(newCoefs.size()),
                newLengths.data(), N + 1, cA.data(), len[0]);
       },
       KELDA_STATUS_ARGUMENT},
      {"upwlev",
       [&] {
         // Placed after the refused upwlev cases, so that those still find guard values in
         // newCoefs and newLengths.
         upwlev(d.coefs.data(), C, len.data(), N + 2, lr, hr, F, newCoefs.data(), static_cast<int>(newCoefs.size()),
                newLengths.data(), N + 1, cA.data(), len[0]);
       },
       KELDA_STATUS_OK},
  };
  run(cases, [&] {
    // `len` refers to d.lengths, so the length vector of the decomposition itself is compared
    // along with its coefficients.
    return bytes_of(x, x5, d.coefs, coefs, coefs22, out, four, two, one, ed, newCoefs, cA, two8, coefs5) +
           bytes_of(newLengths, lengthsOut, ints, len, negative, negative2, broken, three, len5);
  });
}

TEST(Hostile1D, LengthRules) {
  // -1 differs from the 0 that wave_len_validate is expected to store in level and ok, so a result
  // that was never written cannot pass for a right one.
  int level = -1, ok = -1, work = -1, full = -1;
  IVec lengths(3, -7);
  Vec out(4, kGuard);
  // One coefficient through a one-tap filter stays one value long at any depth: asking for 1 value
  // at 30 levels completes, asking for 2 at 3 levels is refused. Length therefore never stops a
  // deep request, and the level count needs a limit of its own, which the 40 and INT_MAX cases
  // test.
  const Vec c(1, 1.0), f1(1, 1.0);
  // With 4 taps, each level of upcoef_len_cal at least doubles the length, and 31 doublings of 1
  // give 2^31, one more than INT_MAX.
  const std::vector<Case> cases = {
      {"wave_len_validate 2F overflows int", [&] { wave_len_validate(100, INT_MAX, &level, &ok); }, KELDA_STATUS_OK},
      {"wave_len_validate null", [&] { wave_len_validate(100, 4, nullptr, &ok); }, KELDA_STATUS_NULL},
      {"wave_dec_len_cal of INT_MAX samples", [&] { wave_dec_len_cal(4, INT_MAX, 1, lengths.data()); },
       KELDA_STATUS_OK},
      {"wave_dec_len_cal level -1", [&] { wave_dec_len_cal(4, 16, -1, lengths.data()); }, KELDA_STATUS_ARGUMENT},
      {"wave_dec_len_cal level INT_MAX", [&] { wave_dec_len_cal(4, 16, INT_MAX, lengths.data()); },
       KELDA_STATUS_ARGUMENT},
      {"wave_dec_len_cal no taps", [&] { wave_dec_len_cal(0, 16, 1, lengths.data()); }, KELDA_STATUS_SIZE},
      {"upcoef_len_cal 31 levels", [&] { upcoef_len_cal(1, 4, 31, &work, &full); }, KELDA_STATUS_OVERFLOW},
      {"upcoef_len_cal 1 tap, INT_MAX levels", [&] { upcoef_len_cal(1, 1, INT_MAX, &work, &full); },
       KELDA_STATUS_OVERFLOW},
      {"upcoef 1 tap, INT_MAX levels",
       [&] { upcoef(c.data(), 1, f1.data(), f1.data(), 1, out.data(), 1, 1, "a", INT_MAX); }, KELDA_STATUS_OVERFLOW},
      {"upcoef output longer than built",
       [&] { upcoef(c.data(), 1, f1.data(), f1.data(), 1, out.data(), 2, 2, "a", 3); }, KELDA_STATUS_SIZE},
      {"upcoef buffer shorter than built",
       [&] { upcoef(c.data(), 1, f1.data(), f1.data(), 1, out.data(), 1, 0, "a", 3); }, KELDA_STATUS_SIZE},
      {"upcoef null type", [&] { upcoef(c.data(), 1, f1.data(), f1.data(), 1, out.data(), 1, 1, nullptr, 3); },
       KELDA_STATUS_NULL},
      {"upcoef 1 tap, 40 levels of one coefficient",
       [&] { upcoef(c.data(), 1, f1.data(), f1.data(), 1, out.data(), 1, 1, "a", 40); }, KELDA_STATUS_OVERFLOW},
      {"upcoef", [&] { upcoef(c.data(), 1, f1.data(), f1.data(), 1, out.data(), 1, 1, "a", 30); }, KELDA_STATUS_OK},
  };
  // The four ints are copied into a fresh vector each time the lambda runs; captured by reference,
  // they show their current values.
  run(cases, [&] { return bytes_of(lengths, out, c, f1) + bytes(IVec{level, ok, work, full}); });
  // Called again outside the table because run() checks a completed call's status but not its
  // results. A filter this long allows no level for 100 samples, so both answers are 0, while 2 *
  // INT_MAX wrapped in int would be -2.
  wave_len_validate(100, INT_MAX, &level, &ok);
  EXPECT_EQ(level, 0);
  EXPECT_EQ(ok, 0);
  wave_dec_len_cal(4, INT_MAX, 1, lengths.data());
  // The sum is done in long long because INT_MAX + 3 does not fit int: 2147483650 / 2 =
  // 1073741825. One level gives an approximation and a detail of the same length, hence `half`
  // twice.
  const int half = static_cast<int>((INT_MAX + 3LL) / 2);
  EXPECT_EQ(lengths, (IVec{half, half, INT_MAX}));
}

// A decomposition read after the current mode changed: the length vector
// says whether it is periodic (db2: periodic lengths halve rounding up,
// ordinary ones add 3 first), so appcoef and upwlev invert it the way it was
// made whatever the current mode.
TEST(Hostile1D, LengthVectorTellsPeriodicFromOrdinary) {
  const Bank &b = banks::db2();
  // An odd length brings the rounding into play: periodic lengths run 17, 9, 5 and ordinary ones
  // 17, 10, 6, so the two vectors differ at both levels.
  const Vec x = ramp(17);
  for (const int made : {PER, SYMH}) {
    const Decomposition d = decompose(x, b, 2, made);
    const int C = static_cast<int>(d.coefs.size());
    const int now = made == PER ? SYMH : PER;
    Vec want(17), got(17, kGuard);
    // waverec is told the mode outright, so its result serves as the reference for the calls below
    // that are not.
    waverec(d.coefs.data(), C, want.data(), 17, b.lowR.data(), b.highR.data(), 4, d.lengths.data(), 4, 2, made);
    // appcoef and upwlev have no mode parameter. With the current mode set to the opposite one,
    // reading it in place of the length vector would invert the coefficients the wrong way.
    ModeScope scope(now);
    appcoef(d.coefs.data(), C, got.data(), 17, b.lowR.data(), b.highR.data(), 4, d.lengths.data(), 4, 2, 0);
    ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
    // Exact equality: level 0 of appcoef must give the same doubles as waverec, without a
    // tolerance. The comparison with x below then rules out both being wrong in the same way.
    EXPECT_EQ(got, want) << "made in mode " << made;
    for (int i = 0; i < 17; ++i) EXPECT_NEAR(got[i], x[i], 1e-12) << i;

    // Going up from level 2 must land on what a one-level decomposition of the same signal gives,
    // so this is the expected result and also supplies the size of newCoefs: 9 + 9 = 18 for PER,
    // 10 + 10 = 20 for SYMH.
    const Decomposition one = decompose(x, b, 1, made);
    Vec newCoefs(one.coefs.size(), kGuard), cA(d.lengths[0]);
    IVec newLengths(3);
    upwlev(d.coefs.data(), C, d.lengths.data(), 4, b.lowR.data(), b.highR.data(), 4, newCoefs.data(),
           static_cast<int>(newCoefs.size()), newLengths.data(), 3, cA.data(), d.lengths[0]);
    ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
    EXPECT_EQ(newLengths, one.lengths);
    // The approximation is rebuilt by an inverse step and carries rounding error, so coefficients
    // are compared within 1e-12, while the lengths above must match exactly.
    for (size_t i = 0; i < newCoefs.size(); ++i) EXPECT_NEAR(newCoefs[i], one.coefs[i], 1e-12) << i;
  }
}

// ------------------------------------------------------------- extension --

TEST(Hostile1D, Extension) {
  // The four values of x double as a 2 by 2 matrix in the wextend_2D cases.
  const Vec x = ramp(4), x2 = ramp(2);
  // 32 values cover the largest extension requested, 4 rows by 8 columns.
  Vec out(8, kGuard), m(4 * 8, kGuard);
  int mode = 42;
  // Names are matched by case: "per" is a mode and "Per" is not. Extending 2 samples to 8 needs 3
  // more on each side, beyond what SYMW can mirror from 2. A null input is accepted when its
  // length is 0, and a null way counts as an unknown one, so it gives ARGUMENT and not NULL.
  const std::vector<Case> cases = {
      {"extend_method_parse null name", [&] { extend_method_parse(nullptr, &mode); }, KELDA_STATUS_NULL},
      {"extend_method_parse null mode", [&] { extend_method_parse("per", nullptr); }, KELDA_STATUS_NULL},
      {"extend_method_parse unknown name", [&] { extend_method_parse("Per", &mode); }, KELDA_STATUS_ARGUMENT},
      {"wextend_1D_center of nothing", [&] { wextend_1D_center(nullptr, 0, out.data(), 8, ZPD); }, KELDA_STATUS_OK},
      {"wextend_1D_center null output", [&] { wextend_1D_center(x.data(), 4, nullptr, 8, SYMH); }, KELDA_STATUS_NULL},
      {"wextend_1D_center shorter output", [&] { wextend_1D_center(x.data(), 4, out.data(), 3, SYMH); },
       KELDA_STATUS_SIZE},
      {"wextend_1D_center past the mirror", [&] { wextend_1D_center(x2.data(), 2, out.data(), 8, SYMW); },
       KELDA_STATUS_SIZE},
      {"wextend_1D_left null input", [&] { wextend_1D_left(nullptr, 4, out.data(), 8, SYMH); }, KELDA_STATUS_NULL},
      {"wextend_1D_right negative length", [&] { wextend_1D_right(x.data(), -1, out.data(), 8, SYMH); },
       KELDA_STATUS_SIZE},
      {"wextend_2D unknown way", [&] { wextend_2D(x.data(), 2, 2, m.data(), 4, 8, SYMH, "x", "b"); },
       KELDA_STATUS_ARGUMENT},
      {"wextend_2D null way", [&] { wextend_2D(x.data(), 2, 2, m.data(), 4, 6, SYMH, "b", nullptr); },
       KELDA_STATUS_ARGUMENT},
      {"wextend_2D empty matrix", [&] { wextend_2D(x.data(), 0, 2, m.data(), 4, 8, SYMH, "b", "b"); },
       KELDA_STATUS_SIZE},
      {"wextend_2D_col", [&] { wextend_2D_col(x.data(), 2, 2, m.data(), 0, 6, SYMH, "b"); }, KELDA_STATUS_OK},
      {"wextend_2D_row null output", [&] { wextend_2D_row(x.data(), 2, 2, nullptr, 4, 0, SYMH, "l"); },
       KELDA_STATUS_NULL},
  };
  run(cases, [&] { return bytes_of(x, x2, out, m) + bytes(IVec{mode}); });
}

// -------------------------------------------------- coding and primitives --

TEST(Hostile1D, CodingAndPrimitives) {
  // x is read both as six values and as a 2 by 3 matrix.
  const Vec x = ramp(6), f = ramp(3);
  Vec out(6, kGuard), wide(16, kGuard);
  double one = kGuard;
  int power = -7;
  // Empty input is not treated alike: verbatim_copy and kelda_min accept zero values even with
  // null pointers, while wcodemat refuses them. wkeep_1D_index asks for 6 values from position 4
  // of 6, more than remain, and must still complete without reading past x.
  const std::vector<Case> cases = {
      {"wcodemat", [&] { wcodemat(x.data(), 6, out.data(), 6, 0, 255); }, KELDA_STATUS_OK},
      {"wcodemat no values", [&] { wcodemat(x.data(), 0, out.data(), 0, 0, 255); }, KELDA_STATUS_SIZE},
      {"wcodemat_abs null output", [&] { wcodemat_abs(x.data(), 6, nullptr, 6, 0, 255); }, KELDA_STATUS_NULL},
      {"wcodematd null input", [&] { wcodematd(nullptr, 6, out.data(), 6, 0.0, 1.0); }, KELDA_STATUS_NULL},
      {"wcodemat_matrix 0 columns", [&] { wcodemat_matrix(x.data(), 2, 0, out.data(), 2, 0, 0, 9, 0); },
       KELDA_STATUS_SIZE},
      {"wcodemat_matrix_row null input", [&] { wcodemat_matrix_row(nullptr, 2, 3, out.data(), 2, 3, 0, 9, 1); },
       KELDA_STATUS_NULL},
      {"wcodemat_matrix_col", [&] { wcodemat_matrix_col(x.data(), 2, 3, out.data(), 0, 0, 0, 9, 1); },
       KELDA_STATUS_OK},
      {"matrix_tran negative", [&] { matrix_tran(x.data(), -2, 3, out.data(), 0, 0); }, KELDA_STATUS_SIZE},
      {"matrix_tran null output", [&] { matrix_tran(x.data(), 2, 3, nullptr, 0, 0); }, KELDA_STATUS_NULL},
      {"wrev negative", [&] { wrev(x.data(), -1, out.data(), 6); }, KELDA_STATUS_SIZE},
      {"qmf_even null input", [&] { qmf_even(nullptr, 6, out.data(), 6); }, KELDA_STATUS_NULL},
      {"verbatim_copy of nothing", [&] { verbatim_copy(nullptr, 0, nullptr, 0); }, KELDA_STATUS_OK},
      {"dyadup_1D_feed_even negative output", [&] { dyadup_1D_feed_even(x.data(), 6, out.data(), -1); },
       KELDA_STATUS_SIZE},
      {"dyaddown_2D_keep_odd null input", [&] { dyaddown_2D_keep_odd(nullptr, 2, 3, out.data(), 1, 2); },
       KELDA_STATUS_NULL},
      {"wkeep_1D_index past the input", [&] { wkeep_1D_index(x.data(), 6, out.data(), 6, 4); }, KELDA_STATUS_OK},
      {"wkeep_2D_center negative", [&] { wkeep_2D_center(x.data(), 2, 3, out.data(), -1, 2); }, KELDA_STATUS_SIZE},
      {"conv null filter", [&] { conv(x.data(), 6, out.data(), 6, nullptr, 3); }, KELDA_STATUS_NULL},
      {"conv negative length", [&] { conv(x.data(), -6, out.data(), 6, f.data(), 3); }, KELDA_STATUS_SIZE},
      {"i_conv", [&] { i_conv(x.data(), 6, wide.data(), 16, f.data(), 3); }, KELDA_STATUS_OK},
      {"i_conv null output", [&] { i_conv(x.data(), 6, nullptr, 6, f.data(), 3); }, KELDA_STATUS_NULL},
      {"linspace null output", [&] { linspace(0, 1, 6, nullptr); }, KELDA_STATUS_NULL},
      {"kelda_exp2 null output", [&] { kelda_exp2(3, nullptr); }, KELDA_STATUS_NULL},
      {"kelda_exp2", [&] { kelda_exp2(3, &power); }, KELDA_STATUS_OK},
      {"kelda_max null input", [&] { kelda_max(nullptr, 6, &one); }, KELDA_STATUS_NULL},
      {"kelda_min of nothing", [&] { kelda_min(nullptr, 0, &one); }, KELDA_STATUS_OK},
  };
  // `one` and `power` are scalars written through pointers, wrapped in vectors here so that they
  // take part in the same byte comparison.
  run(cases, [&] { return bytes_of(x, f, out, wide) + bytes(Vec{one}) + bytes(IVec{power}); });
}

// -------------------------------------------------- registry and filters --

TEST(Hostile1D, RegistryAndInitializers) {
  // -7 is none of the sentinels checked below (20, 99 and -1), so an output left untouched cannot
  // be mistaken for an answer.
  int status = -7, family = -7, member = -7, index = -7;
  filter_bank bank{3, nullptr, nullptr};
  // dwt_parse writes the mode's name into this buffer through a pointer to a pointer. It has room
  // for 7 characters and the terminator.
  char name[8] = "xxxxxxx";
  // &none is a valid pointer to a null one, a separate case from passing null itself.
  char *named = name, *none = nullptr;
  // The current mode is global and dwt_write changes it, so it is remembered here to show at the
  // end that no refused call switched it.
  const int mode = getdwtMode();
  // orth_filt_group gets a negative length and null arrays together and must answer SIZE, which
  // fixes the order: the length is judged before the pointers.
  const std::vector<Case> cases = {
      {"dwt_write null status", [&] { dwt_write("per", nullptr); }, KELDA_STATUS_NULL},
      {"dwt_parse null", [&] { dwt_parse(nullptr); }, KELDA_STATUS_NULL},
      {"dwt_parse null name", [&] { dwt_parse(&none); }, KELDA_STATUS_NULL},
      {"wavelet_parser null outputs", [&] { wavelet_parser("db2", nullptr, &member); }, KELDA_STATUS_NULL},
      {"wavelet_fun_parser null index", [&] { wavelet_fun_parser("db2", nullptr); }, KELDA_STATUS_NULL},
      {"daubechies null bank", [&] { daubechies_analysis_initialize(2, nullptr); }, KELDA_STATUS_NULL},
      {"haar null bank", [&] { haar_synthesis_initialize(0, nullptr); }, KELDA_STATUS_NULL},
      {"sp_bior unknown member", [&] { sp_bior_analysis_initialize(12, &bank); }, KELDA_STATUS_ARGUMENT},
      {"orth_filt_group negative", [&] { orth_filt_group(nullptr, -1, nullptr, nullptr, nullptr, nullptr); },
       KELDA_STATUS_SIZE},
      {"bior_filt_group null output",
       [&] { bior_filt_group(nullptr, 0, nullptr, 2, nullptr, 0, nullptr, 2, nullptr, 2, nullptr, 0); },
       KELDA_STATUS_NULL},
      {"dwt_parse", [&] { dwt_parse(&named); }, KELDA_STATUS_OK},
  };
  run(cases, [&] {
    // The struct's bytes include its pointers, so an initializer that refuses a member but has
    // already redirected the bank is caught. getdwtMode() above does the same for the global mode.
    return bytes(IVec{status, family, member, index, bank.length, getdwtMode()}) +
           std::string(reinterpret_cast<const char *>(&bank), sizeof bank);
  });
  // dwt_parse is the last case in the table, and its text is checked here because run() looks only
  // at the status of a completed call.
  EXPECT_STREQ(name, ei[mode].name);

  // The lookups that answer with a sentinel still answer it for a null or
  // unknown name, and say why.
  struct Lookup {
    const char *name;
    int status;
  };
  // These calls fail and yet write their outputs, which breaks the rule run() enforces, so they
  // are checked outside the table. "DB2" is unknown although "db2" is a wavelet: the lookup
  // distinguishes case.
  for (const Lookup l : {Lookup{nullptr, KELDA_STATUS_NULL}, Lookup{"DB2", KELDA_STATUS_ARGUMENT}}) {
    dwt_write(l.name, &status);
    EXPECT_EQ(status, 20);
    EXPECT_EQ(kelda_status(), l.status);
    wavelet_parser(l.name, &family, &member);
    EXPECT_EQ(family, 99);
    EXPECT_EQ(member, 99);
    EXPECT_EQ(kelda_status(), l.status);
    wavelet_fun_parser(l.name, &index);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(kelda_status(), l.status);
  }
  EXPECT_EQ(getdwtMode(), mode);
}

}  // namespace
