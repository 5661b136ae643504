// The 2-D and 3-D transforms given sizes that contradict each other or
// their arrays, as a caller editing a size table by hand would give them:
// every array is an exact-size heap block (the sanitised build sees the
// first value read or written outside it), inputs stay as they were, a
// refused call leaves every output untouched and says why in the status,
// and a call that completes clears the status.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kelda.h"
#include "banks.hpp"

namespace {

using banks::Bank;
using banks::db2;
using banks::haar;
using banks::ModeScope;
using banks::Vec;
using IVec = std::vector<int>;

// Every double output is filled with this value first, so a refused call that writes even one
// result shows up as a byte difference in verify.
constexpr double kGuard = -7.25e-123;

// The arrays of one call, each in its own exact-size heap block, with a
// copy of its contents to compare against afterwards.
class Probe {
 public:
  // Probe works in three steps: in, out, ints and iout hand out pointers, the tested call runs,
  // then verify compares each block with its copy. The returned pointers stay valid while more
  // arrays are added, because growing the vectors moves the unique_ptr and not the heap block it
  // owns.
  double *in(const Vec &values) { return add(values, false); }
  double *in(long n) { return add(random(n), false); }
  // The count must not be negative here: the cast to size_t would turn -1 into a huge length.
  // Callers clamp it first, unlike in(long), where random does the clamping. A count of 0 still
  // gives a non-null pointer, so an empty array is not mistaken for a null argument.
  double *out(long n) { return add(Vec(static_cast<size_t>(n), kGuard), true); }
  int *ints(const IVec &values, bool output = false) {
    ints_.push_back({std::make_unique<int[]>(values.size()), values, output});
    std::copy(values.begin(), values.end(), ints_.back().p.get());
    return ints_.back().p.get();
  }
  // The integer counterpart of out: -12345 marks entries that a refused call must not have
  // replaced.
  int *iout(long n) { return ints(IVec(static_cast<size_t>(n), -12345), true); }
  double *filter(const Vec &f) { return in(f); }

  // Inputs unchanged always; outputs too when the call was refused.
  void verify(bool refused, const std::string &name) const {
    // memcmp compares bytes, so a change that == would miss, such as 0.0 to -0.0, is still seen.
    // Empty blocks are skipped because data() of an empty vector may be null, which memcmp must
    // not be given even for a length of 0.
    for (const auto &a : doubles_)
      if ((!a.output || refused) && !a.v.empty())
        EXPECT_EQ(std::memcmp(a.p.get(), a.v.data(), a.v.size() * sizeof(double)), 0)
            << name << ": " << (a.output ? "output written" : "input changed");
    for (const auto &a : ints_)
      if (!a.output || refused)
        EXPECT_TRUE(std::equal(a.v.begin(), a.v.end(), a.p.get()))
            << name << ": " << (a.output ? "size output written" : "size table changed");
  }

 private:
  // p is the memory the call sees and v the contents it started with. p is allocated at exactly
  // v.size() elements, with no slack that could hide an access one past the end.
  template <class T>
  struct Block {
    std::unique_ptr<T[]> p;
    std::vector<T> v;
    bool output;
  };
  // Negative counts give an empty vector, so a case may claim a negative size and still build its
  // arrays.
  Vec random(long n) {
    Vec v(static_cast<size_t>(std::max(n, 0L)));
    for (double &x : v) x = std::uniform_real_distribution<double>(-1, 1)(rng_);
    return v;
  }
  // Calls such as f(p.in(n), p.in(n)) leave the order of these additions to the compiler, so which
  // argument gets which random values is not fixed. The cases therefore check status and untouched
  // memory, not numeric results.
  double *add(const Vec &values, bool output) {
    doubles_.push_back({std::make_unique<double[]>(values.size()), values, output});
    std::copy(values.begin(), values.end(), doubles_.back().p.get());
    return doubles_.back().p.get();
  }
  // The seed is fixed and each case has its own Probe, so a case draws the same number sequence
  // whether it runs alone or after others.
  std::mt19937_64 rng_{5};
  std::vector<Block<double>> doubles_;
  std::vector<Block<int>> ints_;
};

struct Case {
  const char *name;
  int status;  // KELDA_STATUS_OK for a call that must complete
  // Builds its arrays in the Probe it is given and makes the call under test last, so that the
  // status read afterwards belongs to that call.
  std::function<void(Probe &)> call;
};

// A refusal first, so that a call that completes must clear it.
void leave_a_refusal() {
  // Two null pointers are enough to set a refusal. The ASSERT below returns from this helper
  // alone; run goes on with the case even when it fails.
  wave_mem_cal(nullptr, 1, nullptr);
  ASSERT_EQ(kelda_status(), KELDA_STATUS_NULL);
}

// Runs each case on its own: a stale refusal is planted, the arrays are built and the call made,
// then status, message and memory are checked. A status that was never updated would still read
// KELDA_STATUS_NULL and fail any case that expects something else.
void run(const std::vector<Case> &cases) {
  for (const Case &c : cases) {
    leave_a_refusal();
    Probe p;
    c.call(p);
    EXPECT_EQ(kelda_status(), c.status) << c.name << ": " << kelda_status_message();
    if (c.status != KELDA_STATUS_OK) EXPECT_STRNE(kelda_status_message(), "") << c.name;
    // Whether outputs must be untouched follows the expected status, not the one returned. A call
    // that should have been refused but ran is thus also reported for what it wrote.
    p.verify(c.status != KELDA_STATUS_OK, c.name);
  }
}

// The 7 x 10 matrix decomposed to level 2 with 4-tap filters (T = 154), and
// the same in PER (T = 84).
const IVec kS{4, 4, 4, 4, 5, 6, 7, 10};
// The two tables differ in how a side shrinks. With 4 taps a side n gives (n + 3) / 2, so 7 x 10
// becomes 5 x 6 and then 4 x 4; in PER it is n / 2 rounded up, giving 4 x 5 and then 2 x 3.
const IVec kSper{2, 3, 2, 3, 4, 5, 7, 10};
// One approximation and three details at the deepest level, then three details for the level
// above: 16 + 3 * 16 + 3 * 30 = 154, and in PER 6 + 3 * 6 + 3 * 20 = 84.
constexpr int kT = 154, kTper = 84;

constexpr int OK = KELDA_STATUS_OK, SIZE = KELDA_STATUS_SIZE, NUL = KELDA_STATUS_NULL,
              OVER = KELDA_STATUS_OVERFLOW, ARG = KELDA_STATUS_ARGUMENT;

// The length of an array for a claimed size: the size itself when it is
// small, else one value (the call must refuse before reading it).
long small(long n) { return n < 0 ? 0 : n <= 4096 ? n : 1; }

// dwt2D_neo of an m x n matrix into r x c subbands.
std::function<void(Probe &)> dwt2(int m, int n, int r, int c, int mode, int F = 4, bool nullX = false) {
  // The closure copies the sizes and allocates nothing until run calls it with a Probe. Arrays are
  // sized from what the arguments claim, so a case contradicts the transform's size rules and not
  // its own buffers, except where small cuts the length down.
  return [=](Probe &p) {
    // Only F == 2 selects the Haar bank. F = 0 still passes the four db2 values, so that case is
    // wrong in its tap count alone.
    const Bank &b = F == 2 ? haar() : db2();
    // The product is taken in long because 46341 * 46341 = 2147488281 no longer fits an int. small
    // then reduces it to 1, so a call that went on would read past a one-value block at once.
    const long mn = small(long(m) * n), rc = small(long(r) * c);
    dwt2D_neo(nullX ? nullptr : p.in(mn), m, n, p.out(rc), p.out(rc), p.out(rc), p.out(rc), r, c, p.filter(b.lowD),
              p.filter(b.highD), F, mode);
  };
}

// idwt2D_neo (or the periodic inverse) of r x c subbands into m x n.
std::function<void(Probe &)> idwt2(int r, int c, int m, int n, bool per, int F = 4) {
  // The same scheme for the inverses: the four subbands are inputs of r * c values each and the m
  // x n matrix is the output.
  return [=](Probe &p) {
    const Bank &b = db2();
    const long rc = small(long(r) * c), mn = small(long(m) * n);
    // Both inverses share one signature, which lets a single pointer pick between them.
    auto f = per ? idwt2D_neo_per : idwt2D_neo;
    f(p.in(rc), p.in(rc), p.in(rc), p.in(rc), r, c, p.filter(b.lowR), p.filter(b.highR), F, p.out(mn), m, n);
  };
}

// The valid sizes are those of the first step of kS, 5 x 6 from 7 x 10, and the refused cases
// mostly change one argument of it. For the inverse the upper limit is 2r + F = 2 * 5 + 4 = 14
// rows, so 15 is the first size refused; the periodic limit is 2 * 4 = 8, so 9 is refused.
TEST(Hostile2D, SingleLevel) {
  run({
      {"complete level", OK, dwt2(7, 10, 5, 6, SYMH)},
      {"null matrix", NUL, dwt2(7, 10, 5, 6, SYMH, 4, true)},
      {"no rows", SIZE, dwt2(0, 10, 5, 6, SYMH)},
      {"negative subband rows", SIZE, dwt2(7, 10, -1, 6, SYMH)},
      {"one subband row too many", SIZE, dwt2(7, 10, 6, 6, SYMH)},
      {"one subband row too many in PER", SIZE, dwt2(7, 10, 5, 5, PER)},
      {"too small for SYMW", SIZE, dwt2(3, 10, 3, 6, SYMW)},
      {"unknown mode", ARG, dwt2(7, 10, 5, 6, 9)},
      {"no taps", SIZE, dwt2(7, 10, 5, 6, SYMH, 0)},
      {"46341 x 46341 values", OVER, dwt2(46341, 46341, 1, 1, ZPD)},
      {"a side that cannot be extended in int", OVER, dwt2(INT_MAX - 3, 1, 1, 1, ZPD)},
      {"dwt2D beyond its decimated size", SIZE,
       [](Probe &p) {
         // The subbands are claimed as 10 x 7 where 5 x 6 is due. Their blocks really hold 70
         // values, so the refusal has to come from the size rule, since no access would leave the
         // memory.
         const Bank &b = db2();
         dwt2D(p.in(70), 7, 10, p.out(70), p.out(70), p.out(70), p.out(70), 10, 7, p.filter(b.lowD),
               p.filter(b.highD), 4, SYMH);
       }},
      {"inverse", OK, idwt2(5, 6, 7, 10, false)},
      {"inverse beyond 2r + F", SIZE, idwt2(5, 6, 15, 10, false)},
      {"periodic inverse beyond 2r", SIZE, idwt2(4, 5, 9, 10, true)},
      {"inverse of no rows", SIZE, idwt2(0, 5, 1, 1, false)},
      {"idwt2D of odd PER subbands", SIZE,
       [](Probe &p) {
         const Bank &b = db2();
         idwt2D(p.in(15), p.in(15), p.in(15), p.in(15), 3, 5, p.filter(b.lowR), p.filter(b.highR), 4, p.out(4), 2, 2,
                PER);
       }},
  });
}

// wavedec2 of the 7 x 10 matrix with the table S and a vector of T values.
std::function<void(Probe &)> wavedec(IVec S, int T, int N, int mode, int m = 7, int n = 10) {
  // The matrix block always has 70 values, whatever m and n say. The 7 x 11 case claims 77, so the
  // table has to be checked before the matrix is read.
  return [=](Probe &p) {
    const Bank &b = db2();
    wavedec2(p.in(70), m, n, p.filter(b.lowD), p.filter(b.highD), 4, p.ints(S), p.out(T), T, N, mode);
  };
}

// waverec2 of a vector of T values with the table S into m x n.
std::function<void(Probe &)> waverec(IVec S, int T, int N, int m, int n, const Bank &b = db2()) {
  // The bank is held by reference while the sizes and the table are copied, so the bank passed in
  // has to outlive the stored case.
  return [=, &b](Probe &p) {
    waverec2(p.in(T), T, p.filter(b.lowR), p.filter(b.highR), b.F(), p.out(long(m) * n), m, n, p.ints(S), N, SYMH);
  };
}

// Each refused case breaks one link between matrix, table, level count and vector length. With N =
// 60 a table would need 2 * 62 = 124 entries where kS has 8, so the level count must be rejected
// before the table is walked. The table with a 6 x 6 row comes with its matching length, 16 + 48 +
// 108 = 172, so the total alone cannot reveal it.
TEST(Hostile2D, DecompositionAndReconstruction) {
  run({
      {"decomposition", OK, wavedec(kS, kT, 2, SYMH)},
      {"periodic decomposition", OK, wavedec(kSper, kTper, 2, PER)},
      {"null size table", NUL,
       [](Probe &p) {
         const Bank &b = db2();
         wavedec2(p.in(70), 7, 10, p.filter(b.lowD), p.filter(b.highD), 4, nullptr, p.out(kT), kT, 2, SYMH);
       }},
      // Rows 0 and 1 of a table for a 3 x 3 matrix disagree; T = 4 |row 0|.
      {"row 0 larger than row 1", SIZE,
       [](Probe &p) {
         // A 3 x 3 matrix and 2 taps give 2 x 2 subbands, and 4 * 4 = 16 values is the right
         // vector length. The table claims a 4 x 4 approximation, which would fill those 16 values
         // by itself and leave no room for the details.
         const Bank &b = haar();
         wavedec2(p.in(9), 3, 3, p.filter(b.lowD), p.filter(b.highD), 2, p.ints({4, 4, 2, 2, 3, 3}), p.out(16), 16, 1,
                  SYMH);
       }},
      {"vector one value short", SIZE, wavedec(kS, kT - 1, 2, SYMH)},
      {"vector one value long", SIZE, wavedec(kS, kT + 1, 2, SYMH)},
      {"table of another matrix", SIZE, wavedec(kS, kT, 2, SYMH, 7, 11)},
      {"periodic table in SYMH", SIZE, wavedec(kSper, kTper, 2, SYMH)},
      {"negative table entry", SIZE, wavedec({4, 4, -4, 4, 5, 6, 7, 10}, kT, 2, SYMH)},
      {"no levels", ARG, wavedec(kS, kT, 0, SYMH)},
      {"more levels than the vector holds", SIZE, wavedec(kS, kT, 60, SYMH)},
      {"reconstruction", OK, waverec(kS, kT, 2, 7, 10)},
      // A 2 x 2 level under a 3 x 3 approximation, into a 4 x 4 matrix.
      {"rows 0 and 1 differ", SIZE, waverec({3, 3, 2, 2, 4, 4}, 16, 1, 4, 4, haar())},
      {"output of another size", SIZE, waverec(kS, kT, 2, 7, 9)},
      {"table row that does not follow", SIZE, waverec({4, 4, 4, 4, 6, 6, 7, 10}, 172, 2, 7, 10)},
      {"null output", NUL,
       [](Probe &p) {
         const Bank &b = db2();
         waverec2(p.in(kT), kT, p.filter(b.lowR), p.filter(b.highR), 4, nullptr, 7, 10, p.ints(kS), 2, SYMH);
       }},
  });
}

// All cases work on the level-2 table kS and a random vector of kT values. The vector need not be
// a real decomposition, because only sizes, levels and types are judged.
TEST(Hostile2D, OperationsOnADecomposition) {
  const Bank &b = db2();
  // r and c give the claimed output size, which must match the chosen level: 5 x 6 at level 1, and
  // the whole 7 x 10 matrix at level 0. T shortens the vector while the table still describes 154
  // values.
  auto appcoef = [&b](int level, int r, int c, int T = kT) {
    return [=, &b](Probe &p) {
      appcoef2(p.in(T), T, p.filter(b.lowR), p.filter(b.highR), 4, p.out(long(r) * c), r, c, p.ints(kS), 2, level,
               SYMH);
    };
  };
  // len sizes the output block and is also the claimed length, so 31 for a level of 5 * 6 = 30
  // values is a contradiction and not an overrun. The level-count case passes N = 0 with an
  // otherwise valid level.
  auto detcoef = [](int level, int len, const char *type, int N = 2) {
    return [=](Probe &p) { detcoef2(p.in(kT), kT, p.out(len), len, p.ints(kS), N, level, type); };
  };
  // The level limits depend on the type: with N = 2, "a" is refused at level 3 and "h" at level 0.
  auto wrcoef = [&b](int level, const char *type) {
    return [=, &b](Probe &p) {
      wrcoef2(p.in(kT), kT, p.filter(b.lowR), p.filter(b.highR), 4, p.out(70), 7, 10, p.ints(kS), 2, level, type,
              SYMH);
    };
  };
  // One value for the approximation and one per level for the details, so len has to agree with N:
  // 2 for 2 levels. N = -1 goes with len = 0 to keep the allocation valid.
  auto energy2 = [](int len, int N) {
    return [=](Probe &p) { wenergy_2output(p.in(kT), kT, p.ints(kS), p.out(1), p.out(len), len, N); };
  };
  auto energy4 = [](int len, int N) {
    return [=](Probe &p) {
      wenergy_4output(p.in(kT), kT, p.ints(kS), p.out(1), p.out(len), p.out(len), p.out(len), len, N);
    };
  };
  // upwlev2: cA of |row 0| = 16, NC of |row 2| + T - 4 |row 1| = 30 + 90.
  auto upwlev = [&b](int sRows, int cALen, int ncLen) {
    // The table block holds the 4 rows of kS in each case; sRows changes only the claimed row
    // count. Going up from level 2 leaves one row fewer, so the new table takes 3 x 2 = 6
    // integers.
    return [=, &b](Probe &p) {
      upwlev2(p.in(kT), kT, p.filter(b.lowR), p.filter(b.highR), 4, p.ints(kS), sRows, 2, p.out(cALen), cALen,
              p.out(ncLen), ncLen, p.iout(6), 3, 2, 2);
    };
  };
  run({
      {"appcoef2 level 1", OK, appcoef(1, 5, 6)},
      {"appcoef2 level 3 of 2", ARG, appcoef(3, 4, 4)},
      {"appcoef2 level -1", ARG, appcoef(-1, 7, 10)},
      {"appcoef2 output of another size", SIZE, appcoef(1, 5, 5)},
      {"appcoef2 vector shorter than the table", SIZE, appcoef(0, 7, 10, 100)},
      {"detcoef2", OK, detcoef(1, 30, "d")},
      {"detcoef2 unknown type reads from the start", OK, detcoef(2, 16, "x")},
      {"detcoef2 level 50", ARG, detcoef(50, 16, "h")},
      {"detcoef2 level 0", ARG, detcoef(0, 16, "h")},
      {"detcoef2 output one value long", SIZE, detcoef(1, 31, "h")},
      {"detcoef2 null type", NUL, detcoef(1, 30, nullptr)},
      {"detcoef2 level count of 0", ARG, detcoef(1, 30, "h", 0)},
      {"wrcoef2", OK, wrcoef(2, "a")},
      {"wrcoef2 a at level N + 1", ARG, wrcoef(3, "a")},
      {"wrcoef2 h at level 0", ARG, wrcoef(0, "h")},
      {"wrcoef2 level -5", ARG, wrcoef(-5, "v")},
      {"wrcoef2 null type", NUL, wrcoef(1, nullptr)},
      {"wenergy_2output", OK, energy2(2, 2)},
      {"wenergy_2output N = -1", ARG, energy2(0, -1)},
      {"wenergy_2output output of 1 for 2 levels", SIZE, energy2(1, 2)},
      {"wenergy_4output", OK, energy4(2, 2)},
      {"wenergy_4output N = -1", ARG, energy4(0, -1)},
      {"upwlev2", OK, upwlev(4, 16, 120)},
      {"upwlev2 cA longer than the approximation", SIZE, upwlev(4, 17, 120)},
      {"upwlev2 new vector too short", SIZE, upwlev(4, 16, 119)},
      {"upwlev2 table of 3 rows for 2 levels", SIZE, upwlev(3, 16, 120)},
  });
}

// These helpers work from sizes alone, without coefficients, so sizes far beyond memory can be
// tried with tiny arrays.
TEST(Hostile2D, Bookkeeping) {
  auto mem = [](IVec S, int N) { return [=](Probe &p) { wave_mem_cal(p.ints(S), N, p.iout(1)); }; };
  auto locate = [](IVec S, int N) {
    return [=](Probe &p) {
      // With N = -1 the three outputs become empty blocks instead of a negative allocation.
      const long n = std::max(N, 0);
      matrix_locate(N, p.ints(S), p.iout(n), p.iout(n), p.iout(n));
    };
  };
  auto table = [](int m, int n, int N, int F) {
    // A table has N + 2 rows of two entries: the approximation, N detail levels and the matrix. N
    // = 2 gives 8 integers, and N = -2 gives none.
    return [=](Probe &p) { matrix_wavedec_len_cal(m, n, N, F, p.iout(std::max(2L * (N + 2), 0L))); };
  };
  // The level-1 table of a 46340 x 46340 matrix with 4 taps: T overflows.
  const IVec big{23171, 23171, 23171, 23171, 46340, 46340};
  // For big, the matrix itself still fits an int (46340 * 46340 = 2147395600), but the vector does
  // not: 4 * 23171 * 23171 = 2147580964. The 65536 case totals exactly 2^32, which would wrap to 0
  // in 32 bits and look like a small, valid length.
  run({
      {"wave_mem_cal", OK, mem(kS, 2)},
      {"wave_mem_cal N = -1", ARG, mem(kS, -1)},
      {"wave_mem_cal of 46340 x 46340 with 4 taps", OVER, mem(big, 1)},
      {"wave_mem_cal of 65536 x 65536 with 2 taps", OVER, mem({32768, 32768, 32768, 32768, 65536, 65536}, 1)},
      {"wave_mem_cal zero row", SIZE, mem({4, 4, 0, 4, 5, 6, 7, 10}, 2)},
      {"matrix_locate", OK, locate(kS, 2)},
      {"matrix_locate of 46340 x 46340", OVER, locate(big, 1)},
      {"matrix_locate N = 0", ARG, locate(kS, 0)},
      {"matrix_wavedec_len_cal", OK, table(7, 10, 2, 4)},
      {"matrix_wavedec_len_cal N = -2", ARG, table(8, 8, -2, 2)},
      {"matrix_wavedec_len_cal no columns", SIZE, table(8, 0, 2, 2)},
      {"matrix_wavedec_len_cal no taps", SIZE, table(8, 8, 2, 0)},
  });
}

// One level takes a side n to 2n + F - 2, so with 4 taps 2 becomes 6 and then 14. fullR and fullC
// must equal that size, while the output may be a smaller crop such as 5 x 3. From a side of 1,
// level 30 reaches 3 * 2^30 - 2, beyond int. With one tap the side stays 1 at any level, so a size
// check would never stop level INT_MAX; the level itself must be refused.
TEST(Hostile2D, Upcoef2) {
  const Bank &b = db2();
  auto up = [&b](int rows, int cols, int N, int fullR, int fullC, int outR, int outC, int F = 4) {
    return [=, &b](Probe &p) {
      upcoef2(p.in(long(rows) * cols), rows, cols, p.filter(b.lowR), p.filter(b.highR), F, p.out(long(outR) * outC),
              outR, outC, fullR, fullC, N, "a");
    };
  };
  run({
      {"upcoef2", OK, up(2, 2, 1, 6, 6, 6, 6)},
      {"upcoef2 crop", OK, up(2, 2, 2, 14, 14, 5, 3)},
      {"upcoef2 full size smaller than reached", SIZE, up(2, 2, 1, 5, 6, 5, 6)},
      {"upcoef2 full size larger than reached", SIZE, up(2, 2, 1, 7, 6, 6, 6)},
      {"upcoef2 output larger than full", SIZE, up(2, 2, 1, 6, 6, 7, 6)},
      {"upcoef2 1 x 1 at level 40", ARG, up(1, 1, 40, 1, 1, 1, 1)},
      {"upcoef2 1 x 1 at level 30", OVER, up(1, 1, 30, 1, 1, 1, 1)},
      {"upcoef2 one tap at level INT_MAX", ARG, up(1, 1, INT_MAX, 1, 1, 1, 1, 1)},
      {"upcoef2 level 0", ARG, up(2, 2, 0, 2, 2, 2, 2)},
      {"upcoef2 null type", NUL,
       [&b](Probe &p) {
         upcoef2(p.in(4), 2, 2, p.filter(b.lowR), p.filter(b.highR), 4, p.out(36), 6, 6, 6, 6, 1, nullptr);
       }},
  });
}

// The valid forward case takes a side of 4 to (4 + 3) / 2 = 3. The inverse limits follow the 2-D
// ones: 2 * 3 + 4 = 10 for idwt3, so 11 is refused, and 2 * 2 = 4 for idwt3_per, so 5 is refused.
TEST(Hostile3D, TransformAndRearrangements) {
  const Bank &b = db2();
  // dwt3 of a d x d x d volume into o x o x o subbands, 4 taps everywhere.
  auto dwt = [&b](int d, int o, int mode, bool nullFilter = false) {
    return [=, &b](Probe &p) {
      // The caps of 64 and 512 equal the full sizes for d = 4 and o = 4, so they shorten the
      // arrays just for the two overflow cases, which must be refused before any access. o = -1
      // gives -8, clamped to an empty block.
      const long v = std::min(long(d) * d * d, 64L), V = std::max(0L, std::min(8L * o * o * o, 512L));
      // Only the first low-pass pointer can be null; the filters of the other two directions stay
      // valid.
      const double *lo = nullFilter ? nullptr : p.filter(b.lowD);
      dwt3(p.in(v), d, d, d, p.out(V), 0, 0, 0, o, o, o, lo, p.filter(b.highD), p.filter(b.lowD), p.filter(b.highD),
           p.filter(b.lowD), p.filter(b.highD), 4, 4, 4, mode);
    };
  };
  auto idwt = [&b](int d, int o, bool per) {
    // The eight subbands lie in one block, hence 8 * d * d * d input values.
    return [=, &b](Probe &p) {
      auto f = per ? idwt3_per : idwt3;
      f(p.in(8L * d * d * d), d, d, d, p.out(long(o) * o * o), o, o, o, p.filter(b.lowR), p.filter(b.highR),
        p.filter(b.lowR), p.filter(b.highR), p.filter(b.lowR), p.filter(b.highR), 4, 4, 4);
    };
  };
  run({
      {"dwt3", OK, dwt(4, 3, SYMH)},
      {"dwt3 subbands one larger", SIZE, dwt(4, 4, SYMH)},
      {"dwt3 negative subbands", SIZE, dwt(4, -1, SYMH)},
      {"dwt3 too small for SYMW", SIZE, dwt(4, 3, SYMW)},
      {"dwt3 unknown mode", ARG, dwt(4, 3, -1)},
      {"dwt3 null filter", NUL, dwt(4, 3, SYMH, true)},
      {"dwt3 2048^3 values", OVER, dwt(2048, 1, ZPD)},
      {"dwt3 8 x 1024^3 subbands", OVER, dwt(4, 1024, ZPD)},
      {"idwt3", OK, idwt(3, 4, false)},
      {"idwt3 beyond 2d + F", SIZE, idwt(3, 11, false)},
      {"idwt3_per beyond 2d", SIZE, idwt(2, 5, true)},
      {"dwt3d_tran_z of 65536 x 65536", OVER, [](Probe &p) { dwt3d_tran_z(p.in(4), 65536, 65536, 1, p.out(4)); }},
      {"dwt3d_tran_z", OK, [](Probe &p) { dwt3d_tran_z(p.in(24), 2, 3, 4, p.out(24)); }},
      {"dwt3d_tran_z negative side", SIZE, [](Probe &p) { dwt3d_tran_z(p.in(4), -2, 2, 1, p.out(4)); }},
      {"dwt3d_tran of 65536 x 65536 slices", OVER, [](Probe &p) { dwt3d_tran(p.in(4), 65536, 65536, 1, p.out(4)); }},
      {"dwt3d_combine of 8 x 1024^3", OVER,
       [](Probe &p) {
         // One subband of 1024^3 = 2^30 values fits an int, but the eight together, 2^33, do not.
         // The one-value blocks mean the total must be checked before copying starts.
         double *in[8];
         for (double *&x : in) x = p.in(1);
         dwt3d_combine(in[0], in[1], in[2], in[3], in[4], in[5], in[6], in[7], 0, 0, 0, p.out(8), 1024, 1024, 1024);
       }},
      {"dwt3d_split null output", NUL,
       [](Probe &p) {
         // Seven outputs are valid and the last pointer is null, so verify also shows that none of
         // the seven was filled before the refusal.
         double *out[8];
         for (double *&x : out) x = p.out(1);
         dwt3d_split(p.in(8), 1, 1, 1, out[0], out[1], out[2], out[3], out[4], out[5], out[6], nullptr);
       }},
      {"dwt3d_line_forward", OK,
       [&b](Probe &p) {
         // Lines of 6 values become (6 + 3) / 2 = 4, so the 2 x 6 x 2 input of 24 values gives two
         // outputs of 2 * 4 * 2 = 16.
         dwt3d_line_forward(p.in(24), 2, 6, 2, p.out(16), p.out(16), 0, 4, 0, p.filter(b.lowD), p.filter(b.highD), 4,
                            SYMH);
       }},
      {"dwt3d_line_forward lines one longer", SIZE,
       [&b](Probe &p) {
         // The outputs really hold 2 * 5 * 2 = 20 values, so only the line length of 5 instead of
         // 4 is wrong.
         dwt3d_line_forward(p.in(24), 2, 6, 2, p.out(20), p.out(20), 0, 5, 0, p.filter(b.lowD), p.filter(b.highD), 4,
                            SYMH);
       }},
      {"dwt3d_line_reverse beyond 2b + F", SIZE,
       [&b](Probe &p) {
         // The longest line allowed is 2 * 4 + 4 = 12. 13 is asked for, with a block of 2 * 13 * 2
         // = 52 values to match.
         dwt3d_line_reverse(p.in(16), p.in(16), 2, 4, 2, p.out(52), 0, 13, 0, p.filter(b.lowR), p.filter(b.highR), 4);
       }},
  });
}

// ------------------------------------------------ reading a size table
//
// appcoef2 and upwlev2 read a size table the way it was made: a table only
// a periodic decomposition makes is inverted periodically, one only an
// ordinary decomposition makes ordinarily, whatever the mode says.

struct Decomposition {
  // x is the 17 x 22 matrix, C its level-2 coefficient vector, S the size table of four row and
  // column pairs, and T the length of C.
  Vec x, C;
  IVec S;
  int T;
};

// The steps depend on each other: the table gives T, T sizes C, and wavedec2 needs all three to
// agree. The fixed seed gives the same matrix for either mode, so the sizes and coefficients are
// what differ.
Decomposition decompose(int mode) {
  std::mt19937_64 rng(21);
  Decomposition d;
  d.x.resize(17 * 22);
  for (double &v : d.x) v = std::uniform_real_distribution<double>(-1, 1)(rng);
  // matrix_wavedec_len_cal takes no mode argument, so the mode in force has to be set before it
  // computes the table; wavedec2 below is told the mode directly.
  ModeScope scope(mode);
  d.S.assign(8, 0);
  matrix_wavedec_len_cal(17, 22, 2, 4, d.S.data());
  wave_mem_cal(d.S.data(), 2, &d.T);
  d.C.assign(d.T, NAN);
  const Bank &b = db2();
  wavedec2(d.x.data(), 17, 22, b.lowD.data(), b.highD.data(), 4, d.S.data(), d.C.data(), d.T, 2, mode);
  return d;
}

double max_err(const Vec &a, const Vec &b) {
  double e = 0;
  // The loop runs over a, so b must be at least as long.
  for (size_t i = 0; i < a.size(); ++i) e = std::max(e, std::fabs(a[i] - b[i]));
  return std::isnan(e) ? INFINITY : e;
}

// Level 0 asks appcoef2 for the matrix itself, so the result can be compared with d.x. The mode
// argument is always the opposite of the one used for the decomposition; following it instead of
// the table would not give the matrix back.
TEST(TableReading, Appcoef2InvertsTheWayTheTableWasMade) {
  const Bank &b = db2();
  for (auto [made, told] : {std::pair{PER, SYMH}, std::pair{SYMH, PER}}) {
    const Decomposition d = decompose(made);
    Vec out(d.x.size(), NAN);
    appcoef2(d.C.data(), d.T, b.lowR.data(), b.highR.data(), 4, out.data(), 17, 22, d.S.data(), 2, 0, told);
    EXPECT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
    EXPECT_LT(max_err(out, d.x), 1e-12) << "made in " << made << ", mode " << told;
  }
}

TEST(TableReading, Upwlev2InvertsTheWayTheTableWasMade) {
  const Bank &b = db2();
  // upwlev2 has no mode parameter, so the contradicting mode is put in force through ModeScope.
  // The inner block ends that scope before the reconstruction, which is told the true mode.
  for (auto [made, current] : {std::pair{PER, SYMH}, std::pair{SYMH, PER}}) {
    const Decomposition d = decompose(made);
    // Going up a level replaces the four level-2 subbands with one level-1 approximation. For PER
    // the rows are 5 x 6, 5 x 6 and 9 x 11 with T = 417, so the new vector has 99 + 417 - 4 * 30 =
    // 396 values, which is 4 * 99.
    const long a0 = long(d.S[0]) * d.S[1], a1 = long(d.S[2]) * d.S[3], a2 = long(d.S[4]) * d.S[5];
    Vec cA(a0), NC(a2 + d.T - 4 * a1);
    // The new table comes back column by column, rows in entries 0 to 2 and columns in 3 to 5,
    // while waverec2 expects row and column pairs. The PER result 9, 9, 17, 11, 11, 22 is
    // therefore reordered below to 9, 11, 9, 11, 17, 22.
    IVec NS(6);
    {
      ModeScope scope(current);
      upwlev2(d.C.data(), d.T, b.lowR.data(), b.highR.data(), 4, d.S.data(), 4, 2, cA.data(), int(a0), NC.data(),
              int(NC.size()), NS.data(), 3, 2, 2);
    }
    ASSERT_EQ(kelda_status(), KELDA_STATUS_OK) << kelda_status_message();
    // One level up, the level-1 decomposition reconstructs the matrix in the mode it was made in.
    const IVec pairs{NS[0], NS[3], NS[1], NS[4], NS[2], NS[5]};
    Vec out(d.x.size(), NAN);
    waverec2(NC.data(), int(NC.size()), b.lowR.data(), b.highR.data(), 4, out.data(), 17, 22, pairs.data(), 1, made);
    EXPECT_LT(max_err(out, d.x), 1e-12) << "made in " << made << ", current mode " << current;
  }
}

}  // namespace
