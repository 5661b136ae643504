// Validation primitives on the stand-in host: argument kinds (N-D arrays
// included), length and size checks, name checks, messages and the banner.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gwsupport_host.hpp"

using namespace kelda::test;

namespace {

// One row of the kinds table: an argument, the label shown on failure, and the answer wanted from
// each of nine predicates. The columns of expect follow the order of the predicates array in the
// test below, so reordering one without the other compares answers against the wrong function.
struct KindCase {
  const char *what;
  Var var;
  // Expected answers of: vector real, vector complex, matrix real, matrix
  // complex, scalar real, void, string scalar, string vector, mlist.
  int expect[9];
};

// Runs every predicate on every shape, so a row fixes what a shape is not as well as what it is.
// Some shapes belong to no kind: 1x1 complex, 2x2 strings, and doubles with just one zero
// dimension, since only 0x0 counts as void. The mlist predicate also answers 1 for
// three-dimensional real arrays, but 0 for complex or four-dimensional ones.
TEST(Kinds, EachShapeIsExactlyItsKinds) {
  const KindCase cases[] = {
      {"1x1 real", scalar(3), {0, 0, 0, 0, 1, 0, 0, 0, 0}},
      {"1x2 real", row(2), {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"5x1 real", col(5), {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"2x2 real", matrix(2, 2), {0, 0, 1, 0, 0, 0, 0, 0, 0}},
      {"1x5 complex", complex(1, 5), {0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"3x4 complex", complex(3, 4), {0, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"1x1 complex", complex(1, 1), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"0x0 double", empty(), {0, 0, 0, 0, 0, 1, 0, 0, 0}},
      {"1x0 double", real(1, 0), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"0x1 double", real(0, 1), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"4x0 double", real(4, 0), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"1x1 string", str("db2"), {0, 0, 0, 0, 0, 0, 1, 0, 0}},
      {"1x3 strings", strings(1, 3), {0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"2x1 strings", strings(2, 1), {0, 0, 0, 0, 0, 0, 0, 1, 0}},
      {"2x2 strings", strings(2, 2), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"0x0 strings", strings(0, 0), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"mlist", mlist(), {0, 0, 0, 0, 0, 0, 0, 0, 1}},
      // Scilab 6 hands N-D arrays over as type 1 and reports their first two
      // dimensions: they are none of the two-dimensional kinds.
      {"2x3x4 real", array({2, 3, 4}), {0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"1x1x3 real", array({1, 1, 3}), {0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"1x5x2 real", array({1, 5, 2}), {0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {"2x3x4 complex", array({2, 3, 4}, true), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"2x2x2x2 real", array({2, 2, 2, 2}), {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  // Same order as the columns of KindCase::expect.
  int (*const predicates[9])(void *, int) = {
      sci_matrix_vector_real, sci_matrix_vector_complex, sci_matrix_matrix_real,
      sci_matrix_matrix_complex, sci_matrix_scalar_real, sci_matrix_void,
      sci_strings_scalar, sci_strings_vector, sci_mlist_check};
  for (const auto &c : cases) {
    for (int p = 0; p < 9; ++p) {
      // A new host for each predicate keeps one call from affecting the next, and the console is
      // cleared so that printed() holds only this call's output.
      Host h{c.var};
      kelda::standin::clear_console();
      EXPECT_EQ(predicates[p](h.ctx(), 1), c.expect[p]) << c.what << ", predicate " << p;
      EXPECT_EQ(printed(), "") << c.what << ": a kind test prints nothing";
    }
  }
}

TEST(Kinds, AMissingPositionIsOfNoKindAfterTheHostPrintsItsError) {
  int (*const predicates[])(void *, int) = {
      sci_matrix_vector_real, sci_matrix_vector_complex, sci_matrix_matrix_real, sci_matrix_matrix_complex,
      sci_matrix_scalar_real, sci_matrix_void, sci_strings_scalar, sci_strings_vector, sci_mlist_check};
  for (auto *predicate : predicates) {
    // Position 2 is present but empty and position 3 lies past the end of the list; both must give
    // 0.
    Host h{row(4), std::nullopt};
    kelda::standin::clear_console();
    EXPECT_EQ(predicate(h.ctx(), 2), 0);
    EXPECT_EQ(predicate(h.ctx(), 3), 0);
    // Checked before indexing, but non-fatal: if the console were empty, the next line would still
    // read element 0.
    EXPECT_FALSE(kelda::standin::console().empty());
    EXPECT_EQ(kelda::standin::console()[0].channel, kelda::standin::Channel::PrintError);
  }
}

// The return value is 1 whatever the shape; the answer comes back through the pointer.
TEST(Kinds, ShapeQueriesAlwaysReturnOne) {
  Host h{row(4), complex(2, 2), empty()};
  // The expected answers alternate 1, 0, 1, 0, so a query that failed to write its result would
  // leave the previous value behind and be caught.
  int a = -1;
  EXPECT_EQ(vector_check(h.ctx(), 1, &a), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(matrix_check(h.ctx(), 1, &a), 1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(real_or_complex(h.ctx(), 2, &a), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(real_or_complex(h.ctx(), 1, &a), 1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(void_check(h.ctx(), 3, &a), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(scalar_check(h.ctx(), 3, &a), 1);
  EXPECT_EQ(a, 0);
}

// Positions 1 to 5 hold 1x8, 8x1, 3x4, 3x4 and 4x3, and the numbers below depend on that order. In
// length_check the last argument is an element count, so the 3x4 matrix has length 12.
TEST(Sizes, LengthChecksAndComparisons) {
  Host h{row(8), col(8), matrix(3, 4), matrix(3, 4), matrix(4, 3)};
  void *ctx = h.ctx();
  EXPECT_EQ(length_check(ctx, 1, 8), 1);
  EXPECT_EQ(length_check(ctx, 1, 7), 0);
  EXPECT_EQ(length_check(ctx, 3, 12), 1);
  // Here the last argument is a second position. Row and column vectors of 8 elements match,
  // because only the length is compared.
  EXPECT_EQ(vector_length_check(ctx, 1, 2), 1);
  EXPECT_EQ(vector_length_check(ctx, 1, 3), 0);
  EXPECT_EQ(matrix_length_check(ctx, 3, 4), 1);
  EXPECT_EQ(matrix_length_check(ctx, 3, 5), 0);
  EXPECT_EQ(matrix_length_check(ctx, 1, 2), 0) << "orientation counts";
  // The last argument is a count again: position 4 also has 3 rows, yet passing 4 gives 0.
  EXPECT_EQ(matrix_row_length_check(ctx, 3, 3), 1);
  EXPECT_EQ(matrix_row_length_check(ctx, 3, 4), 0);
  EXPECT_EQ(matrix_col_length_check(ctx, 3, 4), 1);
  EXPECT_EQ(matrix_col_length_check(ctx, 5, 4), 0);

  // The order is the sign of the actual length minus n: with length 8, n = 5 gives 1 and n = 9
  // gives -1. A negative n must still compare as smaller, which an unsigned comparison would
  // break.
  const struct {
    int n, order;
  } vcases[] = {{5, 1}, {8, 0}, {9, -1}, {0, 1}, {-3, 1}};
  for (auto c : vcases) {
    int order = 99;
    EXPECT_EQ(vector_length_compare(ctx, 1, c.n, &order), 1);
    EXPECT_EQ(order, c.order) << "n = " << c.n;
  }
  // Rows and columns are ordered separately: 3x4 against 2x5 gives 1 for rows and -1 for columns.
  const struct {
    int r, c, ro, co;
  } mcases[] = {{3, 4, 0, 0}, {2, 5, 1, -1}, {4, 1, -1, 1}};
  for (auto c : mcases) {
    int ro = 99, co = 99;
    EXPECT_EQ(matrix_length_compare(ctx, 3, c.r, c.c, &ro, &co), 1);
    EXPECT_EQ(ro, c.ro);
    EXPECT_EQ(co, c.co);
  }
}

TEST(Names, ScalarStringCheckLooksAtTheFirstCharacterOnly) {
  EXPECT_EQ(scalar_string_check("approximation", 'a'), 1);
  EXPECT_EQ(scalar_string_check("a", 'a'), 1);
  EXPECT_EQ(scalar_string_check("da", 'a'), 0);
  EXPECT_EQ(scalar_string_check("", 'a'), 0);
  EXPECT_EQ(scalar_string_check(nullptr, 'a'), 0);
}

// All-lowercase and all-uppercase spellings are accepted, but mixed case, a longer word or a
// trailing space is not.
TEST(Names, ExtensionCheckIsExactAndCaseSensitive) {
  const struct {
    const char *name;
    int found;
  } cases[] = {{"per", 1}, {"PER", 1}, {"Per", 0}, {"pers", 0}, {"sym", 1}, {"SPD", 1},
               {"symh", 1}, {"asymw", 1}, {"", 0}, {"zpd ", 0}, {"mode", 0}, {nullptr, 0}};
  for (auto c : cases) {
    // Starting from 99 proves that the function writes 0 itself for unknown and null names.
    int found = 99;
    extension_check(c.name, &found);
    EXPECT_EQ(found, c.found) << (c.name ? c.name : "(null)");
  }
}

// Both parts must agree: bior2.2 is found in family 4 but not in family 10, where rbior2.2 is.
TEST(Names, WaveletFamilyCheckMatchesNameAndFamily) {
  const struct {
    const char *name;
    int family, found;
  } cases[] = {{"db4", 1, 1}, {"db4", 3, 0}, {"sym4", 3, 1}, {"haar", 0, 1}, {"bior2.2", 4, 1},
               {"rbior2.2", 10, 1}, {"bior2.2", 10, 0}, {"legd3", 9, 1}, {"DB4", 1, 0}, {nullptr, 1, 0}};
  for (auto c : cases) {
    int found = 99;
    wavelet_family_check(c.name, c.family, &found);
    EXPECT_EQ(found, c.found) << (c.name ? c.name : "(null)") << " in family " << c.family;
  }
}

// Code 0 accepts the name and code 6 refuses it. db38 passes while db39 does not, and names such
// as fa1 and ksq2 are refused here.
TEST(Names, DiscreteWaveletNameCheck) {
  const struct {
    const char *name;
    int code;
  } cases[] = {{"haar", 0}, {"db1", 0}, {"db38", 0}, {"db39", 6}, {"coif17", 0}, {"sym20", 0},
               {"bior2.2", 0}, {"rbior3.1", 0}, {"dmey", 0}, {"bath4.0", 0}, {"legd9", 0},
               {"beylkin", 0}, {"vaidyanathan", 0}, {"fa1", 6}, {"ksq2", 6}, {"", 6}, {"Haar", 6}, {nullptr, 6}};
  for (auto c : cases) {
    int code = 99;
    wfilters_content_validate(nullptr, &code, c.name);
    EXPECT_EQ(code, c.code) << (c.name ? c.name : "(null)");
  }
}

// Each table entry is looked up by its own errorCode, and the output must equal its message
// exactly, with nothing added.
TEST(Messages, ValidatePrintPrintsTheMessageOfItsCodeOnly) {
  for (const auto &row : strErrNoti) {
    kelda::standin::clear_console();
    validate_print(row.errorCode);
    EXPECT_EQ(printed(), row.message);
  }
  kelda::standin::clear_console();
  validate_print(20);
  EXPECT_EQ(printed(),
            "Unrecognized Input and Output Numbers or parameter not valid for the algorithm!\n"
            "Please refer to help pages!\n");
  // Codes without a message print nothing. Code 0 is one of them although entry 0 has a message,
  // so a code is not an index into the table.
  for (int code : {0, 10, 21, -1}) {
    kelda::standin::clear_console();
    validate_print(code);
    EXPECT_EQ(printed(), "") << code;
  }
  EXPECT_EQ(errorNum, 10);
  EXPECT_STREQ(strErrNoti[0].message, "Input integer must be positive!\n");
  EXPECT_EQ(strErrNoti[9].errorCode, 9);
}

// The mode is set by name through dwt_write and then read back through what dwt_print shows, so
// the two must share the library's current mode.
TEST(Messages, DwtPrintShowsTheLibrarysCurrentMode) {
  // names and lines run in parallel, and names must also follow the numbering of getdwtMode,
  // because the saved mode indexes it at the end.
  const char *names[] = {"zpd", "symh", "symw", "asymh", "asymw", "sp0", "sp1", "ppd", "per"};
  const char *lines[] = {
      "**     DWT Extension Mode: Zero Padding     **\n", "** DWT Extension Mode: Half Symmetrization  **\n",
      "** DWT Extension Mode: Whole Symmetrization **\n", "** DWT Extension Mode: Half Asymmetrization **\n",
      "** DWT Extension Mode: Whole Asymmetrization**\n", "** DWT Extension Mode: order 0 smooth padding*\n",
      "** DWT Extension Mode: order 1 smooth padding*\n", "**    DWT Extension Mode: Periodic Padding  **\n",
      "**    DWT Extension Mode: Periodization     **\n"};
  // The mode outlives this test, and the loop would otherwise leave it at "per" for whatever runs
  // next.
  const int saved = getdwtMode();
  for (int m = 0; m < 9; ++m) {
    int status = -1;
    dwt_write(names[m], &status);
    ASSERT_EQ(status, 0);
    kelda::standin::clear_console();
    dwt_print();
    EXPECT_EQ(printed(), std::string("\n**********************************************\n") + lines[m] +
                             "**********************************************\n");
  }
  int status = -1;
  dwt_write(names[saved], &status);
}

}  // namespace
