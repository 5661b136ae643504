// The host wrappers on the stand-in host: what they read and create, the
// wrong-type messages, and failure injection at every host call: each
// wrapper stops at the first failing call, prints through the host once and
// returns its failure value. The string-matrix reader leaves nothing
// allocated on any failure (this suite also runs under a leak checker).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

#include "gwsupport_host.hpp"

using namespace kelda::test;
using kelda::standin::Channel;
using kelda::standin::console;

namespace {

// The console collects messages across calls, so a test that counts them has to empty it first.
void clear() { kelda::standin::clear_console(); }

TEST(Readers, RealMatrixGivesTheHostsStorage) {
  // The arguments of a Host are its inputs in order, and the wrappers count them from 1.
  Host h{real(2, 3, {1, 2, 3, 4, 5, 6})};
  int r = 0, c = 0;
  double *d = nullptr;
  ASSERT_EQ(kelda_gwsupport_GetRealMatrixOfDoubles(h.ctx(), "f", 1, &r, &c, &d), KELDA_GWSUPPORT_OK);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(d[5], 6.0);
}

// The real reader does not turn complex data away: it hands out the real part through its single
// pointer. A caller that must refuse complex input has to test for it separately.
TEST(Readers, AComplexMatrixPassesTheTypeTest) {
  Host h{complex(2, 2)};
  int r = 0, c = 0;
  double *re = nullptr, *im = nullptr;
  EXPECT_EQ(kelda_gwsupport_GetRealMatrixOfDoubles(h.ctx(), "f", 1, &r, &c, &re), KELDA_GWSUPPORT_OK);
  EXPECT_EQ(kelda_gwsupport_GetComplexMatrixOfDoubles(h.ctx(), "f", 1, &r, &c, &re, &im), KELDA_GWSUPPORT_OK);
  EXPECT_EQ(im[0], 0.5);
}

// The reader returns int storage rather than the doubles, and the sign survives the conversion.
TEST(Readers, AsIntegerConvertsInTheHost) {
  Host h{real(1, 3, {1.0, -2.0, 7.0})};
  int r = 0, c = 0, *d = nullptr;
  ASSERT_EQ(kelda_gwsupport_GetRealMatrixOfDoublesAsInteger(h.ctx(), "f", 1, &r, &c, &d), KELDA_GWSUPPORT_OK);
  EXPECT_EQ(d[1], -2);
  EXPECT_EQ(d[2], 7);
}

TEST(Readers, AStringWhereDoublesAreReadGivesTheTypeMessageOnly) {
  using Reader = std::function<int(void *)>;
  // Left unset on purpose of the case: each read below must fail, and the test never looks at
  // these values.
  int r, c, *i;
  double *d, *e;
  const Reader readers[] = {
      [&](void *ctx) { return kelda_gwsupport_GetRealMatrixOfDoubles(ctx, "dwt", 2, &r, &c, &d); },
      [&](void *ctx) { return kelda_gwsupport_GetComplexMatrixOfDoubles(ctx, "dwt", 2, &r, &c, &d, &e); },
      [&](void *ctx) { return kelda_gwsupport_GetRealMatrixOfDoublesAsInteger(ctx, "dwt", 2, &r, &c, &i); },
  };
  for (const auto &read : readers) {
    // The string sits at position 2, after a valid row, so the number in the message proves that
    // the requested position is reported and not the first input.
    Host h{row(4), str("db2")};
    clear();
    EXPECT_EQ(read(h.ctx()), KELDA_GWSUPPORT_ERROR);
    // Exactly one entry means the type message is not followed by a second, general error from the
    // same call.
    ASSERT_EQ(console().size(), 1u);
    EXPECT_EQ(console()[0].channel, Channel::Scierror);
    EXPECT_EQ(console()[0].code, 999);
    EXPECT_EQ(console()[0].text, "dwt: 2 input vector must be double\n");
  }
}

TEST(Readers, TheTwoDimensionalReadersRefuseNDimensionalArrays) {
  // Scilab reports the first two dimensions of a 2x3x4 array to the matrix
  // reader; reading it as a 2x3 matrix would drop 18 of its 24 values.
  Host h{array({2, 3, 4})};
  // The pointers start as null so that the check on d can show that a refused array is not handed
  // out.
  int r = 0, c = 0, *i = nullptr;
  double *d = nullptr, *e = nullptr;
  clear();
  EXPECT_EQ(kelda_gwsupport_GetRealMatrixOfDoubles(h.ctx(), "dwt", 1, &r, &c, &d), KELDA_GWSUPPORT_ERROR);
  EXPECT_EQ(kelda_gwsupport_GetComplexMatrixOfDoubles(h.ctx(), "dwt", 1, &r, &c, &d, &e), KELDA_GWSUPPORT_ERROR);
  EXPECT_EQ(kelda_gwsupport_GetRealMatrixOfDoublesAsInteger(h.ctx(), "dwt", 1, &r, &c, &i), KELDA_GWSUPPORT_ERROR);
  EXPECT_EQ(d, nullptr);
  // The console is not cleared between the three readers, so one message from each adds up to 3.
  ASSERT_EQ(console().size(), 3u);
  for (const auto &p : console()) {
    EXPECT_EQ(p.channel, Channel::Scierror);
    EXPECT_NE(p.text.find("dwt: Wrong size for input argument #1"), std::string::npos) << p.text;
    EXPECT_NE(p.text.find("3 dimensions"), std::string::npos) << p.text;
  }
}

TEST(Readers, HypermatReaderGivesEveryDimension) {
  // The same kind of array that the matrix readers refuse is accepted here, with its dimension
  // count in nd and the sizes in dims.
  Host h{array({2, 3, 4})};
  int *dims = nullptr, nd = 0;
  double *d = nullptr;
  ASSERT_EQ(kelda_gwsupport_GetRealHypermatofdouble(h.ctx(), nullptr, 1, &dims, &nd, &d), KELDA_GWSUPPORT_OK);
  ASSERT_EQ(nd, 3);
  EXPECT_EQ(dims[2], 4);
}

TEST(Readers, ScalarStringIsTheCallersAndOtherKindsGiveTheMessage) {
  Host h{str("sym4"), strings(1, 2), row(3)};
  char *s = nullptr;
  ASSERT_EQ(kelda_gwsupport_GetScalarString(h.ctx(), "dwt", 1, &s), KELDA_GWSUPPORT_OK);
  EXPECT_STREQ(s, "sym4");
  // On success the caller owns the string and has to give it back through this function, not
  // through free.
  freeAllocatedSingleString(s);
  // Position 2 holds a 1 x 2 string matrix and position 3 doubles. Being of string type is not
  // enough; the reader wants a single string, and both get the same message.
  for (int position : {2, 3}) {
    clear();
    EXPECT_EQ(kelda_gwsupport_GetScalarString(h.ctx(), "dwt", position, &s), KELDA_GWSUPPORT_ERROR);
    ASSERT_EQ(console().size(), 1u);
    EXPECT_EQ(console()[0].text,
              "dwt: Wrong type for input argument #" + std::to_string(position) + ": Single string expected.\n");
  }
}

// Releases what kelda_gwsupport_GetMatrixOfString returns: each string first, then the pointer
// array. n must be rows times columns; with n = 0 just the array is freed.
void free_strings(char **s, int n) {
  for (int i = 0; i < n; ++i) std::free(s[i]);
  std::free(s);
}

TEST(Readers, StringMatrixInTheHostsOrder) {
  Host h{strings(2, 3, {"a", "bb", "", "dddd", "e", "ffffff"})};
  int r = 0, c = 0;
  char **s = kelda_gwsupport_GetMatrixOfString(h.ctx(), nullptr, 1, &r, &c);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(c, 3);
  EXPECT_STREQ(s[1], "bb");
  EXPECT_STREQ(s[2], "");
  EXPECT_STREQ(s[5], "ffffff");
  free_strings(s, r * c);

  // A 0 x 0 matrix still returns a non-null array, because null is the failure value. The caller
  // has to free that array too.
  Host none{strings(0, 0)};
  s = kelda_gwsupport_GetMatrixOfString(none.ctx(), nullptr, 1, &r, &c);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(r * c, 0);
  free_strings(s, 0);
}

TEST(Readers, StringMatrixReleasesEverythingOnEveryFailure) {
  // Host calls: address, type, dimensions, lengths, texts. Allocations:
  // lengths, the pointer array, one per string.
  for (int nth = 1; nth <= 5; ++nth) {
    // A fresh Host for each round starts the call count at zero, so nth counts from the wrapper's
    // own first host call.
    Host h{strings(2, 2, {"one", "two", "three", "four"})};
    h.fail_call(nth);
    clear();
    int r = 0, c = 0;
    EXPECT_EQ(kelda_gwsupport_GetMatrixOfString(h.ctx(), nullptr, 1, &r, &c), nullptr) << "host call " << nth;
    EXPECT_EQ(h.calls(), nth) << "no host call after the failing one";
    ASSERT_EQ(console().size(), 1u);
    EXPECT_EQ(console()[0].channel, Channel::PrintError);
  }
  // A 2 x 2 matrix needs 1 + 1 + 4 = 6 allocations, so the loop reaches the last string, where the
  // most memory has to be released.
  for (int nth = 1; nth <= 6; ++nth) {
    Host h{strings(2, 2, {"one", "two", "three", "four"})};
    kelda::standin::fail_allocation(nth);
    clear();
    int r = 0, c = 0;
    EXPECT_EQ(kelda_gwsupport_GetMatrixOfString(h.ctx(), nullptr, 1, &r, &c), nullptr) << "allocation " << nth;
    EXPECT_EQ(console().size(), 1u);
    // The allocation fault is set outside the Host, so a new Host does not remove it. Without this
    // reset it could reach the check after the loop.
    kelda::standin::fail_allocation(0);
  }
  Host h{row(3)};
  int r = 0, c = 0;
  clear();
  EXPECT_EQ(kelda_gwsupport_GetMatrixOfString(h.ctx(), nullptr, 1, &r, &c), nullptr) << "not strings";
  EXPECT_EQ(console().size(), 1u);
}

// An output goes into the slot after the inputs: with 3 inputs, output 1 is position 3 + 1 = 4,
// then 5 and 6 for the next two. The wrapper also has to record that slot as the result, which
// assigned shows.
TEST(Creators, SlotIsPlacedAfterTheInputsAndAssigned) {
  Host h{row(3), row(3), str("db2")};
  double *d = nullptr;
  ASSERT_EQ(kelda_gwsupport_AllocMatrixOfDoubles(h.ctx(), "f", 1, 2, 5, &d), KELDA_GWSUPPORT_OK);
  // Written after the wrapper has returned, to show that d points into the created variable and
  // not at a temporary copy.
  d[9] = 42.0;
  ASSERT_NE(h.created(4), nullptr);
  EXPECT_EQ(h.created(4)->re[9], 42.0);
  EXPECT_EQ(h.assigned(1), 4);

  double *re = nullptr, *im = nullptr;
  ASSERT_EQ(kelda_gwsupport_AllocComplexMatrixOfDoubles(h.ctx(), "f", 2, 1, 2, &re, &im), KELDA_GWSUPPORT_OK);
  EXPECT_TRUE(h.created(5)->complex);
  EXPECT_EQ(h.assigned(2), 5);

  int dims[] = {2, 2, 2};
  double data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(kelda_gwsupport_CreateHypermatOfDouble(h.ctx(), "f", 3, dims, 3, data), KELDA_GWSUPPORT_OK);
  EXPECT_EQ(h.created(6)->dims.size(), 3u);
  EXPECT_EQ(h.created(6)->re[7], 8.0);
  EXPECT_EQ(h.assigned(3), 6);
}

TEST(Creators, StringResultTakesThePointerArrayOnlyOnSuccess) {
  char a[] = "alpha", b[] = "beta";
  Host h{row(3)};
  // The array comes from malloc because a successful call takes it over, while the strings are
  // local arrays that the wrapper must never free.
  char **ptrs = static_cast<char **>(std::malloc(2 * sizeof(char *)));
  ptrs[0] = a;
  ptrs[1] = b;
  h.fail_call(1);
  clear();
  EXPECT_EQ(kelda_gwsupport_CreateMatrixOfString(h.ctx(), "f", 1, 1, 2, ptrs), KELDA_GWSUPPORT_ERROR);
  EXPECT_EQ(h.assigned(1), 0) << "the slot is not assigned";
  EXPECT_EQ(ptrs[1], b) << "the array is still the caller's";
  // Zero turns the injected failure off, so the same array can be offered again. After the second
  // call succeeds it belongs to the wrapper, and the test neither reads nor frees it.
  h.fail_call(0);
  EXPECT_EQ(kelda_gwsupport_CreateMatrixOfString(h.ctx(), "f", 1, 1, 2, ptrs), KELDA_GWSUPPORT_OK);
  EXPECT_EQ(h.created(2)->strings[1], "beta");
  EXPECT_STREQ(b, "beta") << "the strings stay the caller's";
}

TEST(Queries, TypeDimensionsComplexity) {
  // std::nullopt stands for an argument that was left out: it has a position but no value, unlike
  // position 9, which lies past the end of the list.
  Host h{complex(3, 2), str("x"), mlist(), std::nullopt};
  void *ctx = h.ctx();
  EXPECT_EQ(kelda_gwsupport_GetType(ctx, 1), 1);
  EXPECT_EQ(kelda_gwsupport_GetType(ctx, 2), 10);
  EXPECT_EQ(kelda_gwsupport_GetType(ctx, 3), 17);
  int r = 0, c = 0;
  EXPECT_EQ(kelda_gwsupport_GetMatrixdims(ctx, 1, &r, &c), KELDA_GWSUPPORT_OK);
  EXPECT_EQ(r, 3);
  EXPECT_EQ(c, 2);
  EXPECT_NE(kelda_gwsupport_IsVarComplex(ctx, 1), 0);
  EXPECT_EQ(kelda_gwsupport_IsVarComplex(ctx, 2), 0);
  // The four calls below each fail and print once. For GetType and IsVarComplex the console is
  // what tells a failure from an ordinary 0.
  clear();
  EXPECT_EQ(kelda_gwsupport_GetType(ctx, 4), 0) << "missing";
  EXPECT_EQ(kelda_gwsupport_GetType(ctx, 9), 0) << "beyond the inputs";
  EXPECT_EQ(kelda_gwsupport_IsVarComplex(ctx, 4), 0);
  EXPECT_EQ(kelda_gwsupport_GetMatrixdims(ctx, 4, &r, &c), KELDA_GWSUPPORT_ERROR);
  EXPECT_EQ(console().size(), 4u);
}

// Every wrapper, its failure value, and a call that succeeds on the argument
// list {2x3 real, "db2", 2x2 strings, 2x3x4 real}.
struct Wrapper {
  const char *name;
  // The result is widened to long long so that status codes, type numbers and a pointer test all
  // fit one table.
  std::function<long long(void *)> call;
  long long failure;
};

std::vector<Wrapper> wrappers() {
  // The lambdas run after this function has returned, so the places they write to must be static;
  // ordinary locals would be gone by then. They are shared by all entries, so a value holds just
  // until the next call.
  static int r, c, *i, *dims, nd;
  static double *d, *e;
  static unsigned short *u;
  static char *s;
  static int hdims[] = {2, 2, 2};
  static double hdata[8];
  return {
      {"GetRealMatrixOfDoubles", [](void *x) { return kelda_gwsupport_GetRealMatrixOfDoubles(x, "f", 1, &r, &c, &d); }, 0},
      {"GetComplexMatrixOfDoubles",
       [](void *x) { return kelda_gwsupport_GetComplexMatrixOfDoubles(x, "f", 5, &r, &c, &d, &e); }, 0},
      {"GetRealMatrixOfDoublesAsInteger",
       [](void *x) { return kelda_gwsupport_GetRealMatrixOfDoublesAsInteger(x, "f", 1, &r, &c, &i); }, 0},
      {"GetRealHypermatofdouble",
       [](void *x) { return kelda_gwsupport_GetRealHypermatofdouble(x, "f", 4, &dims, &nd, &d); }, 0},
      {"GetScalarString",
       [](void *x) {
         const int ok = kelda_gwsupport_GetScalarString(x, "f", 2, &s);
         // The string exists only after a successful read, so the failing rounds have nothing to
         // free.
         if (ok) freeAllocatedSingleString(s);
         return ok;
       },
       0},
      {"GetMatrixOfString",
       [](void *x) -> long long {
         char **m = kelda_gwsupport_GetMatrixOfString(x, "f", 3, &r, &c);
         if (m) free_strings(m, r * c);
         return m != nullptr;
       },
       0},
      {"AllocMatrixOfDoubles", [](void *x) { return kelda_gwsupport_AllocMatrixOfDoubles(x, "f", 1, 2, 2, &d); }, 0},
      {"AllocComplexMatrixOfDoubles",
       [](void *x) { return kelda_gwsupport_AllocComplexMatrixOfDoubles(x, "f", 1, 2, 2, &d, &e); }, 0},
      {"AllocMatrixOfDoublesAsInteger",
       [](void *x) { return kelda_gwsupport_AllocMatrixOfDoublesAsInteger(x, "f", 1, 2, 2, &i); }, 0},
      {"AllocMatrixOfUnsignedInteger16",
       [](void *x) { return kelda_gwsupport_AllocMatrixOfUnsignedInteger16(x, "f", 1, 2, 2, &u); }, 0},
      {"AllocMatrixOfInteger32", [](void *x) { return kelda_gwsupport_AllocMatrixOfInteger32(x, "f", 1, 2, 2, &i); },
       0},
      {"CreateMatrixOfString",
       [](void *x) {
         static char t[] = "t";
         char **p = static_cast<char **>(std::malloc(sizeof(char *)));
         p[0] = t;
         const int ok = kelda_gwsupport_CreateMatrixOfString(x, "f", 1, 1, 1, p);
         // Ownership decides this: after a failure the array is still the caller's and has to be
         // freed here, after a success it is not. The text t is static and is never freed.
         if (!ok) std::free(p);
         return ok;
       },
       0},
      {"CreateHypermatOfDouble",
       [](void *x) { return kelda_gwsupport_CreateHypermatOfDouble(x, "f", 1, hdims, 3, hdata); }, 0},
      {"GetType", [](void *x) { return kelda_gwsupport_GetType(x, 2); }, 0},
      {"GetMatrixdims", [](void *x) { return kelda_gwsupport_GetMatrixdims(x, 1, &r, &c); }, 0},
  };
}

// The positions are fixed by the calls in wrappers: 1 for the matrix readers, 2 for the string, 3
// for the string matrix, 4 for the hypermatrix and 5 for the complex reader. Reordering the list
// breaks those calls.
Host failure_fixture() { return Host{real(2, 3), str("db2"), strings(2, 2), array({2, 3, 4}), complex(2, 2)}; }

// A first run without faults counts the host calls a wrapper makes. The wrapper is then run once
// per call with that one failing, so a wrapper that gains a host call is covered without changing
// the test.
TEST(FailureInjection, EachWrapperStopsAtTheFailingCallAndPrintsOnce) {
  for (const auto &w : wrappers()) {
    Host ok = failure_fixture();
    clear();
    ASSERT_NE(w.call(ok.ctx()), w.failure) << w.name << " succeeds without faults";
    EXPECT_TRUE(console().empty()) << w.name;
    const int fallible = ok.calls();
    ASSERT_GT(fallible, 0) << w.name;
    for (int nth = 1; nth <= fallible; ++nth) {
      // Each round needs a new Host, since the call counter and the created slots of an earlier
      // run would carry over.
      Host h = failure_fixture();
      h.fail_call(nth);
      clear();
      EXPECT_EQ(w.call(h.ctx()), w.failure) << w.name << ", host call " << nth << " (" << ok.log()[nth - 1] << ")";
      EXPECT_EQ(h.calls(), nth) << w.name << ": a host call after the failing one";
      ASSERT_EQ(console().size(), 1u) << w.name << ", host call " << nth;
      // The log of the faultless run names the call that failed, nth counting from 1 and the log
      // from 0. A failing getAllocatedSingleString is expected on Scierror, each other call on
      // PrintError.
      EXPECT_EQ(console()[0].channel, ok.log()[nth - 1] == "getAllocatedSingleString" ? Channel::Scierror
                                                                                      : Channel::PrintError);
    }
  }
}

// Tested apart from the table of wrappers. Argument 5 is complex, so an undisturbed call would
// return nonzero and the 0 here can only come from the failed first call.
TEST(FailureInjection, IsVarComplexStopsWhenTheHandleFails) {
  Host h = failure_fixture();
  h.fail_call(1);
  clear();
  EXPECT_EQ(kelda_gwsupport_IsVarComplex(h.ctx(), 5), 0);
  EXPECT_EQ(h.calls(), 1);
  EXPECT_EQ(console().size(), 1u);
}

}  // namespace
