// Form and content validators of the filter queries and of the one-, two-
// and three-dimensional discrete commands, on the stand-in host: for each
// command one table of argument lists (each accepted form gives its flow,
// each near miss 20, the flow untouched) and one of content cases.
#include <gtest/gtest.h>

#include "gwsupport_host.hpp"

using namespace kelda::test;

namespace {

// Shared argument shapes for the form tables. A row that should fail usually swaps one of them for
// a neighbour of the wrong shape, so changing an extent here can change what many rows test.
const Var V4 = row(4);     // a filter or coefficient vector
const Var V8 = row(8);     // a signal
const Var Z2 = row(2);     // a size pair
const Var M = matrix(4, 4);
const Var S32 = matrix(3, 2);  // bookkeeping matrix of two columns
const Var E = empty();
const Var V3D = array({4, 4, 4});
// The default text is a registered wavelet name, so a bare s() can stand for a good name, while
// mode literals and extensions are spelled out.
Var s(const char *text = "db2") { return str(text); }
// A 1x1 argument. The form tables use it both as a valid level or length and as a wrong kind of
// argument where a vector or a string belongs.
Var n(double v = 2) { return scalar(v); }

// These validators already have the full parameter list of context, code, flow and argument count,
// so the pointer converts without a wrapper.
FormValidator with_flow(void (*f)(void *, int *, int *, int)) { return f; }
// Adapts validators that report a code alone. The flow pointer is dropped, so the flow keeps
// whatever value the caller gave it, and the argument count is not passed on.
FormValidator code_only(void (*f)(void *, int *)) {
  return [f](void *ctx, int *code, int *, int) { f(ctx, code); };
}
// For validators that need the argument count but have a single form and so no flow to report. nin
// is forwarded and the flow pointer is dropped.
FormValidator code_and_count(void (*f)(void *, int *, int)) {
  return [f](void *ctx, int *code, int *, int nin) { f(ctx, code, nin); };
}

// ------------------------------------------------------------ filter queries

TEST(FilterQueries, Forms) {
  // A vector may lie either way but must have more than one element: the column of 4 passes, while
  // the 1x1 scalar and the 4x4 matrix give 20.
  check_forms("orthfilt", code_only(orthfilt_form_validate),
              {{"a vector", {V4}, 0}, {"a column", {col(4)}, 0}, {"a scalar", {n()}, 20},
               {"a matrix", {M}, 20}, {"complex", {complex(1, 4)}, 20}, {"nothing", {}, 20}});
  // The two vectors may differ in length at this stage, as 4 and 6 show. A 1x1 second argument
  // does not count as a vector.
  check_forms("biorfilt", code_only(biorfilt_form_validate),
              {{"two vectors", {V4, row(6)}, 0},
               {"a 1x1 second argument", {V4, n()}, 20},
               {"a matrix second", {V4, M}, 20},
               {"one argument", {V4}, 20}});
  // The six family queries share one signature and one table, since each takes a single name. A
  // new family query can be covered by adding its validator here.
  void (*const forms[])(void *, int *) = {dbwavf_form_validate,   coifwavf_form_validate, symwavf_form_validate,
                                          legdwavf_form_validate, biorwavf_form_validate, rbiorwavf_form_validate};
  for (auto *f : forms)
    check_forms("family query", code_only(f),
                {{"a name", {s()}, 0},
                 {"a number", {n()}, 20},
                 {"a string vector", {strings(1, 2)}, 20},
                 {"nothing", {}, 20}});
}

TEST(FilterQueries, EachFamilyQueryTakesItsOwnFamily) {
  // Each row carries its own validator, so one table covers all six queries and can set a good
  // name beside a name of a neighbouring family.
  struct Row {
    const char *what;
    void (*validate)(void *, int *, const char *);
    const char *name;
    int code;
  };
  // Code 6 means that the name is not of the family asked for, even when it is a known wavelet:
  // haar is refused by symwavf. The bior and rbior rows check both directions, because one
  // family's name contains the other's. The context is null throughout, so these checks must work
  // without a host.
  check_content<Row>("family query",
                     {{"db4 in dbwavf", dbwavf_content_validate, "db4", 0},
                      {"sym4 in dbwavf", dbwavf_content_validate, "sym4", 6},
                      {"coif3 in coifwavf", coifwavf_content_validate, "coif3", 0},
                      {"db3 in coifwavf", coifwavf_content_validate, "db3", 6},
                      {"sym8 in symwavf", symwavf_content_validate, "sym8", 0},
                      {"haar in symwavf", symwavf_content_validate, "haar", 6},
                      {"legd5 in legdwavf", legdwavf_content_validate, "legd5", 0},
                      {"db5 in legdwavf", legdwavf_content_validate, "db5", 6},
                      {"bior2.2 in biorwavf", biorwavf_content_validate, "bior2.2", 0},
                      {"rbior2.2 in biorwavf", biorwavf_content_validate, "rbior2.2", 6},
                      {"rbior3.1 in rbiorwavf", rbiorwavf_content_validate, "rbior3.1", 0},
                      {"bior3.1 in rbiorwavf", rbiorwavf_content_validate, "bior3.1", 6}},
                     [](const Row &r, int *code) { r.validate(nullptr, code, r.name); });
}

TEST(Wfilters, Forms) {
  // wfilters has its own loop because its validator also takes the option text and the number of
  // outputs, which check_forms does not supply. option is separate from args so that a row can
  // model an option that is present but could not be read.
  struct Row {
    const char *what;
    Args args;
    const char *option;
    int nout, code, flow;
  };
  // A name alone needs four outputs, and an option needs two. The options d, r, l and h select
  // flows 2, 3, 4 and 5 by the first letter, so "low" acts as l. Any other count or letter gives
  // 20 and leaves the flow alone.
  const Row rows[] = {
      {"name, four outputs", {s()}, nullptr, 4, 0, 1},
      {"name, two outputs", {s()}, nullptr, 2, 20, kUntouched},
      {"option d", {s(), s("d")}, "d", 2, 0, 2},
      {"option r", {s(), s("r")}, "r", 2, 0, 3},
      {"option of several letters beginning with l", {s(), s("low")}, "low", 2, 0, 4},
      {"option h", {s(), s("h")}, "h", 2, 0, 5},
      {"option x", {s(), s("x")}, "x", 2, 20, kUntouched},
      {"empty option", {s(), s("")}, "", 2, 20, kUntouched},
      {"option d, four outputs", {s(), s("d")}, "d", 4, 20, kUntouched},
      {"a number as argument 2", {s(), n()}, "d", 2, 20, kUntouched},
      {"a number as argument 1", {n(), s("d")}, "d", 2, 20, kUntouched},
      {"option not read", {s(), s("d")}, nullptr, 2, 20, kUntouched},
  };
  for (const Row &r : rows) {
    Host h(r.args);
    // No row expects -99, so a validator that returns without setting the code fails. The flow
    // starts at the marker value so that a refused call can be seen not to have written it.
    int code = -99, flow = kUntouched;
    wfilters_form_validate(h.ctx(), &code, &flow, r.option, h.nin(), r.nout);
    EXPECT_EQ(code, r.code) << r.what;
    EXPECT_EQ(flow, r.flow) << r.what;
  }
}

TEST(Wmaxlev, Forms) {
  // The size argument is either one length or a pair of two elements in either orientation. Three
  // elements are refused, and so is a matrix.
  check_forms("wmaxlev", code_only(wmaxlev_form_validate),
              {{"length as a scalar", {n(64), s()}, 0},
               {"size pair", {Z2, s()}, 0},
               {"size pair as a column", {col(2), s()}, 0},
               {"three-element vector", {row(3), s()}, 20},
               {"number for the name", {n(64), n()}, 20},
               {"matrix", {M, s()}, 20}});
}

// ------------------------------------------------------------ one dimension

TEST(Dwt, Forms) {
  // The number of arguments and their kinds together pick the flow: three arguments are a signal
  // with two filters, and a signal with a name and a lone "mode" is refused. The two filters must
  // be equally long in both filter forms. The nullopt row holds a place in the list with no
  // argument in it.
  check_forms("dwt", with_flow(dwt_form_validate),
              {{"signal, name", {V8, s()}, 0, 1},
               {"column signal, name", {col(8), s()}, 0, 1},
               {"signal, two filters", {V8, V4, V4}, 0, 2},
               {"signal, name, mode", {V8, s(), s("mode"), s("per")}, 0, 3},
               {"signal, two filters, mode", {V8, V4, V4, s("mode"), s("per")}, 0, 4},
               {"1x1 signal", {n(), s()}, 20},
               {"matrix signal", {M, s()}, 20},
               {"complex signal", {complex(1, 8), s()}, 20},
               {"empty signal", {E, s()}, 20},
               {"filters of lengths 4 and 6", {V8, V4, row(6)}, 20},
               {"filters of lengths 4 and 6, mode", {V8, V4, row(6), s("mode"), s("per")}, 20},
               {"number for the name", {V8, n()}, 20},
               {"one string too few", {V8, s(), s("mode")}, 20},
               {"a missing name", {V8, std::nullopt}, 20},
               {"signal only", {V8}, 20}});
}

TEST(Dwt, Content) {
  // s1, s2 and s3 are the strings a command has read, in order, and their meaning depends on the
  // flow. Flow 3 passes name, literal and extension; flow 4 has no name, so it passes the literal
  // in s1 and the extension in s2.
  struct Row {
    const char *what;
    int flow;
    const char *s1, *s2, *s3;
    int code;
  };
  // When several strings are wrong, one code wins: 20 for the literal over 5 for the extension,
  // and 5 over 6 for the name. The literal must match in case too, so "Mode" is refused. A flow
  // the validator does not know passes with 0 whatever the strings are.
  check_content<Row>("dwt",
                     {{"good name", 1, "db2", nullptr, nullptr, 0},
                      {"unknown name", 1, "db99", nullptr, nullptr, 6},
                      {"dual-tree name", 1, "fa1", nullptr, nullptr, 6},
                      {"filters", 2, nullptr, nullptr, nullptr, 0},
                      {"name and mode", 3, "db2", "mode", "per", 0},
                      {"bad name", 3, "db99", "mode", "per", 6},
                      {"bad extension", 3, "db2", "mode", "xyz", 5},
                      {"bad literal", 3, "db2", "Mode", "per", 20},
                      {"bad literal and bad extension", 3, "db2", "mod", "xyz", 20},
                      {"bad name and bad extension", 3, "db99", "mode", "xyz", 5},
                      {"filters and mode", 4, "mode", "symw", nullptr, 0},
                      {"filters, bad extension", 4, "mode", "xyz", nullptr, 5},
                      {"filters, bad literal", 4, "mod", "per", nullptr, 20},
                      {"filters, bad literal and extension", 4, "mod", "xyz", nullptr, 20},
                      {"unlisted flow", 9, "db99", "x", "y", 0}},
                     [](const Row &r, int *code) { dwt_content_validate(nullptr, code, r.flow, r.s1, r.s2, r.s3); });
}

TEST(Idwt, Forms) {
  // Five arguments can mean filters with a length (flow 4) or a name with a mode (flow 5), and six
  // can mean flow 6 or flow 7, so the kinds must decide. One coefficient vector may be empty, and
  // then no lengths are compared; both empty is refused. Vectors are compared by length and not by
  // orientation, so a row and a column of 4 go together.
  check_forms("idwt", with_flow(idwt_form_validate),
              {{"two vectors, name", {V4, V4, s()}, 0, 1},
               {"row and column of one length, name", {V4, col(4), s()}, 0, 1},
               {"two vectors, filters", {V4, V4, Z2, Z2}, 0, 2},
               {"two vectors, name, length", {V4, V4, s(), n(8)}, 0, 3},
               {"two vectors, filters, length", {V4, V4, Z2, Z2, n(8)}, 0, 4},
               {"two vectors, name, mode", {V4, V4, s(), s("mode"), s("per")}, 0, 5},
               {"two vectors, name, length, mode", {V4, V4, s(), n(8), s("mode"), s("per")}, 0, 6},
               {"two vectors, filters, mode", {V4, V4, Z2, Z2, s("mode"), s("per")}, 0, 7},
               {"two vectors, filters, length, mode", {V4, V4, Z2, Z2, n(8), s("mode"), s("per")}, 0, 8},
               {"empty and vector, name", {E, V4, s()}, 0, 1},
               {"vector and empty, filters", {V4, E, Z2, Z2}, 0, 2},
               {"empty and vector, name, length", {E, V4, s(), n(8)}, 0, 3},
               {"vector and empty, filters, length", {V4, E, Z2, Z2, n(8)}, 0, 4},
               {"empty and vector, name, mode", {E, V4, s(), s("mode"), s("per")}, 0, 5},
               {"vector and empty, name, length, mode", {V4, E, s(), n(8), s("mode"), s("per")}, 0, 6},
               {"empty and vector, filters, mode", {E, V4, Z2, Z2, s("mode"), s("per")}, 0, 7},
               {"vector and empty, filters, length, mode", {V4, E, Z2, Z2, n(8), s("mode"), s("per")}, 0, 8},
               {"empty and vector of other lengths are not compared", {E, row(7), s()}, 0, 1},
               {"both empty", {E, E, s()}, 20},
               {"vectors of lengths 4 and 5", {V4, row(5), s()}, 20},
               {"two scalars", {n(), n(), s()}, 20},
               {"a matrix", {M, M, s()}, 20},
               {"filters of lengths 2 and 3", {V4, V4, Z2, row(3)}, 20},
               {"a vector for the length", {V4, V4, s(), Z2}, 20},
               {"a number where the mode literal goes", {V4, V4, s(), n(), s("per")}, 20},
               {"a string where flow 7 takes the literal is missing", {V4, V4, Z2, Z2, n(8), s("mode")}, 20},
               {"coefficients only", {V4, V4}, 20}});
}

TEST(Idwt, Content) {
  // Each field carries the position of its argument in the command. With a name and a mode the
  // literal is argument 4 and the extension 5; a length moves them to 5 and 6, and filters with a
  // length to 6 and 7. Fields a flow does not use hold 0 or null.
  struct Row {
    const char *what;
    int flow;
    const char *s3;
    int num4, num5;
    const char *s4, *s5, *s6, *s7;
    int code;
  };
  // The order of precedence differs from dwt: a length that is not positive gives 1 and wins over
  // everything it is paired with here, and a bad extension (5) wins over a bad literal (20). Flow
  // 3 with db99 and length 0 therefore gives 1, not 6.
  check_content<Row>(
      "idwt",
      {{"name", 1, "db2", 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
       {"bad name", 1, "db99", 0, 0, nullptr, nullptr, nullptr, nullptr, 6},
       {"filters", 2, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, 0},
       {"name, length", 3, "db2", 8, 0, nullptr, nullptr, nullptr, nullptr, 0},
       {"length 0", 3, "db2", 0, 0, nullptr, nullptr, nullptr, nullptr, 1},
       {"good length, bad name", 3, "db99", 8, 0, nullptr, nullptr, nullptr, nullptr, 6},
       {"bad name and length 0", 3, "db99", 0, 0, nullptr, nullptr, nullptr, nullptr, 1},
       {"filters, length", 4, nullptr, 0, 8, nullptr, nullptr, nullptr, nullptr, 0},
       {"filters, negative length", 4, nullptr, 0, -1, nullptr, nullptr, nullptr, nullptr, 1},
       {"name, mode", 5, "db2", 0, 0, "mode", "per", nullptr, nullptr, 0},
       {"name, bad extension", 5, "db2", 0, 0, "mode", "xyz", nullptr, nullptr, 5},
       {"name, bad literal", 5, "db2", 0, 0, "mod", "per", nullptr, nullptr, 20},
       {"bad literal and bad extension", 5, "db2", 0, 0, "mod", "xyz", nullptr, nullptr, 5},
       {"name, length, mode", 6, "db2", 8, 0, nullptr, "mode", "sym", nullptr, 0},
       {"length 0 after a bad extension", 6, "db2", 0, 0, nullptr, "mode", "xyz", nullptr, 1},
       {"bad literal and bad extension", 6, "db2", 8, 0, nullptr, "mod", "xyz", nullptr, 5},
       {"bad name", 6, "db99", 8, 0, nullptr, "mode", "sym", nullptr, 6},
       {"filters, mode", 7, nullptr, 0, 0, nullptr, "mode", "sym", nullptr, 0},
       {"filters, bad literal", 7, nullptr, 0, 0, nullptr, "x", "sym", nullptr, 20},
       {"filters, bad literal and extension", 7, nullptr, 0, 0, nullptr, "x", "xyz", nullptr, 5},
       {"filters, length, mode", 8, nullptr, 0, 8, nullptr, nullptr, "mode", "per", 0},
       {"filters, bad literal and extension", 8, nullptr, 0, 8, nullptr, nullptr, "x", "xyz", 5},
       {"filters, bad extension and length 0", 8, nullptr, 0, 0, nullptr, nullptr, "mode", "xyz", 1}},
      [](const Row &r, int *code) {
        // The validator takes the numbers through non-const pointers, so it is given copies and
        // the const row stays as written.
        int num4 = r.num4, num5 = r.num5;
        idwt_content_validate(nullptr, code, r.flow, r.s3, &num4, &num5, r.s4, r.s5, r.s6, r.s7);
      });
}

TEST(Wavedec, FormsAndContent) {
  // The level must be 1x1, and the filters must be equally long. The form with a name ends at
  // three arguments, so a second string after it is refused.
  check_forms("wavedec", with_flow(wavedec_form_validate),
              {{"signal, level, name", {V8, n(2), s()}, 0, 1},
               {"signal, level, filters", {V8, n(2), V4, V4}, 0, 2},
               {"scalar signal", {n(), n(2), s()}, 20},
               {"vector level", {V8, Z2, s()}, 20},
               {"filters of lengths 4 and 6", {V8, n(2), V4, row(6)}, 20},
               {"no name", {V8, n(2)}, 20},
               {"a string too many", {V8, n(2), s(), s()}, 20}});
  // A row has a single level field because the level is argument 2 in both flows.
  struct Row {
    const char *what;
    int flow, level;
    const char *name;
    int code;
  };
  // With level 0 and a bad name the result is 1, since the later level test decides the code.
  // Level 3 passes with filters: the validator receives no signal length, so it can test the level
  // only by itself.
  check_content<Row>("wavedec",
                     {{"level and name", 1, 2, "db2", 0},
                      {"level 0", 1, 0, "db2", 1},
                      {"dual-tree name", 1, 2, "fa1", 6},
                      {"level 0 and a bad name: the level is tested last", 1, 0, "fa1", 1},
                      {"filters, level 0", 2, 0, nullptr, 1},
                      {"filters, level 3", 2, 3, nullptr, 0}},
                     [](const Row &r, int *code) {
                       int level = r.level;
                       wavedec_content_validate(nullptr, code, r.flow, &level, r.name);
                     });
}

TEST(WaverecAndUpwlev, FormsAndContent) {
  // Both commands accept the same argument lists, so one table serves two validators. The
  // bookkeeping vector needs more than one element, which is why a 1x1 book gives 20.
  const std::vector<FormCase> forms = {{"coefficients, book, name", {V8, row(3), s()}, 0, 1},
                                       {"coefficients, book, filters", {V8, row(3), V4, V4}, 0, 2},
                                       {"scalar book", {V8, n(), s()}, 20},
                                       {"filters of lengths 4 and 6", {V8, row(3), V4, row(6)}, 20},
                                       {"no name", {V8, row(3)}, 20}};
  check_forms("waverec", with_flow(waverec_form_validate), forms);
  check_forms("upwlev", with_flow(upwlev_form_validate), forms);
  // The validator is part of the row, so the two commands can share the table while each row still
  // names the one it tests.
  struct Row {
    const char *what;
    void (*validate)(void *, int *, int, const char *);
    int flow;
    const char *name;
    int code;
  };
  // The name is looked at in flow 1 only. In flow 2 the filters came as vectors, so a bad name
  // such as ksq1 still gives 0.
  check_content<Row>("waverec/upwlev",
                     {{"waverec name", waverec_content_validate, 1, "db2", 0},
                      {"waverec bad name", waverec_content_validate, 1, "ksq1", 6},
                      {"waverec filters", waverec_content_validate, 2, "ksq1", 0},
                      {"upwlev name", upwlev_content_validate, 1, "sym3", 0},
                      {"upwlev bad name", upwlev_content_validate, 1, "sym99", 6},
                      {"upwlev filters", upwlev_content_validate, 2, "sym99", 0}},
                     [](const Row &r, int *code) { r.validate(nullptr, code, r.flow, r.name); });
}

TEST(Appcoef, FormsAndContent) {
  // Four arguments can be a name with a level (flow 2) or two filters (flow 3); the kind of
  // argument 3 tells them apart. That is also why a string after two filters is refused where a
  // level would belong.
  check_forms("appcoef", with_flow(appcoef_form_validate),
              {{"name", {V8, row(3), s()}, 0, 1},
               {"name, level", {V8, row(3), s(), n(1)}, 0, 2},
               {"filters", {V8, row(3), V4, V4}, 0, 3},
               {"filters, level", {V8, row(3), V4, V4, n(1)}, 0, 4},
               {"vector level", {V8, row(3), s(), Z2}, 20},
               {"filters of lengths 4 and 6", {V8, row(3), V4, row(6)}, 20},
               {"string level", {V8, row(3), V4, V4, s()}, 20},
               {"matrix book", {V8, M, s()}, 20}});
  // There is no level field, because the content validator of appcoef is not given the level. The
  // rows named "with a level" differ from the others in their flow alone.
  struct Row {
    const char *what;
    int flow;
    const char *name;
    int code;
  };
  // Flows 1 and 2 test the name and give 6 for db99; flows 3 and 4 pass the same bad name, which
  // shows that it is ignored once filters are given.
  check_content<Row>("appcoef",
                     {{"name", 1, "db2", 0},
                      {"bad name", 1, "db99", 6},
                      {"bad name with a level", 2, "db99", 6},
                      {"filters", 3, "db99", 0},
                      {"filters with a level", 4, "db99", 0}},
                     [](const Row &r, int *code) { appcoef_content_validate(nullptr, code, r.flow, r.name); });
}

TEST(DetcoefAndWenergy, Forms) {
  // With no name or filters to tell apart, the flow follows from the count: two arguments give 1
  // and three give 2, provided that the level is 1x1.
  check_forms("detcoef", with_flow(detcoef_form_validate),
              {{"coefficients, book", {V8, row(3)}, 0, 1},
               {"coefficients, book, level", {V8, row(3), n(1)}, 0, 2},
               {"scalar book", {V8, n()}, 20},
               {"vector level", {V8, row(3), Z2}, 20},
               {"coefficients only", {V8}, 20}});
  // wenergy has one form, so it needs the adapter with a count: a third vector is refused although
  // the first two arguments are good.
  check_forms("wenergy", code_and_count(wenergy_form_validate),
              {{"coefficients, book", {V8, row(3)}, 0},
               {"matrix book", {V8, M}, 20},
               {"three vectors", {V8, row(3), row(3)}, 20}});
}

TEST(Wrcoef, FormsAndContent) {
  // The kind in front shifts everything by one place, so here it is five arguments that fit both a
  // name with a level (flow 2) and two filters (flow 3). The kind itself must be a string.
  check_forms("wrcoef", with_flow(wrcoef_form_validate),
              {{"kind, name", {s("a"), V8, row(3), s()}, 0, 1},
               {"kind, name, level", {s("a"), V8, row(3), s(), n(1)}, 0, 2},
               {"kind, filters", {s("d"), V8, row(3), V4, V4}, 0, 3},
               {"kind, filters, level", {s("d"), V8, row(3), V4, V4, n(1)}, 0, 4},
               {"number for the kind", {n(), V8, row(3), s()}, 20},
               {"vector level", {s("a"), V8, row(3), s(), Z2}, 20},
               {"filters of lengths 4 and 6", {s("a"), V8, row(3), V4, row(6)}, 20},
               {"string level", {s("a"), V8, row(3), V4, V4, s()}, 20}});
  // num5 is the level when a name is given (flow 2), and num6 when two filters take up arguments 4
  // and 5 (flow 4). Flows 1 and 3 carry no level.
  struct Row {
    const char *what;
    int flow;
    const char *kind, *name;
    int num5, num6, code;
  };
  // Level 0 is good for an approximation but not for a detail, and a wrong level gives 20 here,
  // not 1. A bad kind gives 20 in flows 1, 2 and 4 but 4 in flow 3, so the code depends on the
  // flow as well as on the mistake.
  check_content<Row>("wrcoef",
                     {{"approximation", 1, "a", "db2", 0, 0, 0},
                      {"a kind word is read by its first letter", 1, "approximation", "db2", 0, 0, 0},
                      {"dual-tree name", 1, "d", "ksq1", 0, 0, 6},
                      {"bad kind", 1, "x", "db2", 0, 0, 20},
                      {"approximation at level 0", 2, "a", "db2", 0, 0, 0},
                      {"detail at level 0", 2, "d", "db2", 0, 0, 20},
                      {"detail at level 1", 2, "d", "db2", 1, 0, 0},
                      {"approximation at level -1", 2, "a", "db2", -1, 0, 20},
                      {"bad kind and bad name", 2, "x", "db99", 1, 0, 20},
                      {"filters, bad kind", 3, "x", nullptr, 0, 0, 4},
                      {"filters, detail", 3, "d", nullptr, 0, 0, 0},
                      {"filters, approximation at level 0", 4, "a", nullptr, 0, 0, 0},
                      {"filters, detail at level 0", 4, "d", nullptr, 0, 0, 20},
                      {"filters, bad kind", 4, "x", nullptr, 0, 1, 20}},
                     [](const Row &r, int *code) {
                       // The levels are passed by pointer, so both are copied out of the const
                       // row, including the one the flow does not use.
                       int num5 = r.num5, num6 = r.num6;
                       wrcoef_content_validate(nullptr, code, r.flow, r.kind, r.name, &num5, &num6);
                     });
}

TEST(Upcoef, FormsAndContent) {
  // Flow numbers do not rise with the argument count: the shortest forms, a name or filters alone,
  // are flows 5 and 6. Unlike the decomposition signals, the coefficients may be 1x1, since a
  // single coefficient can be reconstructed from; a matrix is refused.
  check_forms("upcoef", with_flow(upcoef_form_validate),
              {{"kind, vector, name", {s("a"), V4, s()}, 0, 5},
               {"kind, scalar, name", {s("a"), n(), s()}, 0, 5},
               {"name, level", {s("a"), V4, s(), n(1)}, 0, 1},
               {"filters", {s("a"), V4, V4, V4}, 0, 6},
               {"name, level, length", {s("a"), V4, s(), n(1), n(8)}, 0, 2},
               {"filters, level", {s("a"), V4, V4, V4, n(1)}, 0, 3},
               {"filters, level, length", {s("a"), V4, V4, V4, n(1), n(8)}, 0, 4},
               {"matrix coefficients", {s("a"), M, s()}, 20},
               {"vector level", {s("a"), V4, s(), Z2}, 20},
               {"filters of lengths 4 and 6", {s("a"), V4, V4, row(6)}, 20},
               {"vector length", {s("a"), V4, V4, V4, n(1), Z2}, 20},
               {"number for the kind", {n(), V4, s()}, 20}});
  // The same field changes meaning with the flow. num4 is the level in flows 1 and 2; num5 is the
  // length in flow 2 but the level in flows 3 and 4; num6 is the length in flow 4.
  struct Row {
    const char *what;
    int flow;
    const char *kind, *name;
    int num4, num5, num6, code;
  };
  // A bad kind has the lowest priority: together with db99 the result is 6, and together with
  // level 0 it is 1. "ad" passes because only the first letter of the kind counts.
  std::vector<Row> rows = {{"name, level", 1, "a", "db2", 1, 0, 0, 0},
                           {"bad kind and bad name", 1, "x", "db99", 1, 0, 0, 6},
                           {"bad kind and level 0", 1, "x", "db2", 0, 0, 0, 1},
                           {"name, level, length 0", 2, "d", "db2", 1, 0, 0, 1},
                           {"name, level, length", 2, "d", "db2", 1, 8, 0, 0},
                           {"filters, level 0", 3, "a", nullptr, 0, 0, 0, 1},
                           {"filters, level, length 0", 4, "a", nullptr, 0, 1, 0, 1},
                           {"filters, level, length", 4, "a", nullptr, 0, 1, 8, 0},
                           {"bad name", 5, "a", "db99", 0, 0, 0, 6},
                           {"a two-letter kind counts by its first", 6, "ad", nullptr, 0, 0, 0, 0}};
  // Everything but the kind is good in these rows, with all numbers at 1, so the 4 for a bad kind
  // can show through in each of the six flows.
  for (int flow = 1; flow <= 6; ++flow)
    rows.push_back({"bad kind, good name and levels", flow, "x", "db2", 1, 1, 1, 4});
  check_content<Row>("upcoef", rows, [](const Row &r, int *code) {
    int num4 = r.num4, num5 = r.num5, num6 = r.num6;
    upcoef_content_validate(nullptr, code, r.flow, r.kind, r.name, &num4, &num5, &num6);
  });
}

// ------------------------------------------------------------ two dimensions

TEST(Dwt2, FormsAndContent) {
  // The flows match those of dwt, but the first argument must be a real two-dimensional matrix: a
  // vector is refused just as a 4x4x4 array is.
  check_forms("dwt2", with_flow(dwt2_form_validate),
              {{"image, name", {M, s()}, 0, 1},
               {"image, filters", {M, V4, V4}, 0, 2},
               {"image, name, mode", {M, s(), s("mode"), s("per")}, 0, 3},
               {"image, filters, mode", {M, V4, V4, s("mode"), s("per")}, 0, 4},
               {"vector image", {V8, s()}, 20},
               {"complex image", {complex(4, 4), s()}, 20},
               {"three-dimensional image", {V3D, s()}, 20},
               {"filters of lengths 4 and 6", {M, V4, row(6)}, 20},
               {"one string too few", {M, s(), s("mode")}, 20}});
  // The strings are numbered by argument position, so the mode pair is s3 and s4 after a name and
  // s4 and s5 after two filters.
  struct Row {
    const char *what;
    int flow;
    const char *s2, *s3, *s4, *s5;
    int code;
  };
  // Here a bad extension wins over a bad literal, so "mod" with "xyz" gives 5, where the same pair
  // gives 20 in dwt. The two validators cannot be exchanged.
  check_content<Row>("dwt2",
                     {{"name", 1, "db2", nullptr, nullptr, nullptr, 0},
                      {"bad name", 1, "db99", nullptr, nullptr, nullptr, 6},
                      {"filters", 2, nullptr, nullptr, nullptr, nullptr, 0},
                      {"name, mode", 3, "db2", "mode", "per", nullptr, 0},
                      {"bad literal", 3, "db2", "mod", "per", nullptr, 20},
                      {"bad literal and bad extension", 3, "db2", "mod", "xyz", nullptr, 5},
                      {"bad name", 3, "db99", "mode", "per", nullptr, 6},
                      {"filters, bad extension", 4, nullptr, nullptr, "mode", "xyz", 5},
                      {"filters, bad literal and extension", 4, nullptr, nullptr, "x", "xyz", 5},
                      {"filters, bad literal", 4, nullptr, nullptr, "x", "per", 20}},
                     [](const Row &r, int *code) {
                       dwt2_content_validate(nullptr, code, r.flow, r.s2, r.s3, r.s4, r.s5);
                     });
}

TEST(Idwt2, Forms) {
  // Differs from M in one extent only, to show that nonempty subbands must agree in both.
  const Var M45 = matrix(4, 5);
  // Any of the four subbands may be empty as long as one is not, and the rows vary which one it
  // is. Counts of 6, 7 and 8 arguments each fit two flows: six is either two filters (flow 2) or a
  // name with a size (flow 3), so the kinds decide. The 4x5 subband in last place shows that the
  // comparison reaches the fourth one.
  check_forms("idwt2", with_flow(idwt2_form_validate),
              {{"four subbands, name", {M, M, M, M, s()}, 0, 1},
               {"approximation only", {M, E, E, E, s()}, 0, 1},
               {"diagonal only", {E, E, E, M, s()}, 0, 1},
               {"two subbands", {M, E, M, E, s()}, 0, 1},
               {"three subbands", {E, M, M, M, s()}, 0, 1},
               {"filters", {M, M, M, M, V4, V4}, 0, 2},
               {"name, size", {M, M, M, M, s(), Z2}, 0, 3},
               {"filters, size", {M, M, M, M, V4, V4, Z2}, 0, 4},
               {"name, mode", {M, M, M, M, s(), s("mode"), s("per")}, 0, 5},
               {"filters, mode", {M, M, M, M, V4, V4, s("mode"), s("per")}, 0, 6},
               {"name, size, mode", {M, M, M, M, s(), Z2, s("mode"), s("per")}, 0, 7},
               {"filters, size, mode", {M, M, M, M, V4, V4, Z2, s("mode"), s("per")}, 0, 8},
               {"four empty", {E, E, E, E, s()}, 20},
               {"4x4 and 4x5", {M, M45, E, E, s()}, 20},
               {"4x4 and 4x5 at the end", {M, M, M, M45, s()}, 20},
               {"a vector subband", {M, V4, E, E, s()}, 20},
               {"a three-element size", {M, M, M, M, s(), row(3)}, 20},
               {"filters of lengths 4 and 6", {M, M, M, M, V4, row(6)}, 20},
               {"filters, three-element size", {M, M, M, M, V4, V4, row(3)}, 20},
               {"subbands only", {M, M, M, M}, 20},
               {"too few arguments for the subbands", {M, s()}, 20}});
}

TEST(Idwt2, Content) {
  // z6 is the output size when a name is argument 5, and z7 when two filters take arguments 5 and
  // 6. The strings follow the same numbering, so the mode pair moves from s6 and s7 in flow 5 to
  // s8 and s9 in flow 8.
  struct Row {
    const char *what;
    int flow;
    const char *s5;
    int z6[2];
    const char *s6;
    int z7[2];
    const char *s7, *s8, *s9;
    int code;
  };
  // Both elements of the size must be positive, so [0 8] and [8 0] each give 1, and this wins over
  // a bad name. The rows without a size hold {0, 0} and still pass, which shows that the flow
  // decides whether a size is read. A bad extension again wins over a bad literal.
  check_content<Row>(
      "idwt2",
      {{"name", 1, "db2", {0, 0}, nullptr, {0, 0}, nullptr, nullptr, nullptr, 0},
       {"bad name", 1, "db99", {0, 0}, nullptr, {0, 0}, nullptr, nullptr, nullptr, 6},
       {"filters", 2, nullptr, {0, 0}, nullptr, {0, 0}, nullptr, nullptr, nullptr, 0},
       {"name, size", 3, "db2", {8, 8}, nullptr, {0, 0}, nullptr, nullptr, nullptr, 0},
       {"size [0 8]", 3, "db2", {0, 8}, nullptr, {0, 0}, nullptr, nullptr, nullptr, 1},
       {"bad name, good size", 3, "db99", {8, 8}, nullptr, {0, 0}, nullptr, nullptr, nullptr, 6},
       {"bad name, size [8 0]", 3, "db99", {8, 0}, nullptr, {0, 0}, nullptr, nullptr, nullptr, 1},
       {"filters, size", 4, nullptr, {0, 0}, nullptr, {2, 2}, nullptr, nullptr, nullptr, 0},
       {"filters, negative size", 4, nullptr, {0, 0}, nullptr, {2, -1}, nullptr, nullptr, nullptr, 1},
       {"name, mode", 5, "db2", {0, 0}, "mode", {0, 0}, "per", nullptr, nullptr, 0},
       {"bad literal and bad extension", 5, "db2", {0, 0}, "x", {0, 0}, "xyz", nullptr, nullptr, 5},
       {"bad literal", 5, "db2", {0, 0}, "x", {0, 0}, "per", nullptr, nullptr, 20},
       {"filters, bad extension", 6, nullptr, {0, 0}, nullptr, {0, 0}, "mode", "xyz", nullptr, 5},
       {"filters, bad literal", 6, nullptr, {0, 0}, nullptr, {0, 0}, "x", "per", nullptr, 20},
       {"name, size, mode", 7, "db2", {8, 8}, nullptr, {0, 0}, "mode", "per", nullptr, 0},
       {"name, size with a zero", 7, "db2", {0, 1}, nullptr, {0, 0}, "mode", "per", nullptr, 1},
       {"bad literal and bad extension", 7, "db2", {8, 8}, nullptr, {0, 0}, "x", "xyz", nullptr, 5},
       {"filters, size, mode", 8, nullptr, {0, 0}, nullptr, {1, 1}, nullptr, "mode", "per", 0},
       {"filters, size with a zero", 8, nullptr, {0, 0}, nullptr, {1, 0}, nullptr, "mode", "per", 1}},
      [](const Row &r, int *code) {
        // The validator takes pointers to modifiable pairs, so each size is copied out of the
        // const row.
        int z6[2] = {r.z6[0], r.z6[1]}, z7[2] = {r.z7[0], r.z7[1]};
        idwt2_content_validate(nullptr, code, r.flow, r.s5, z6, r.s6, z7, r.s7, r.s8, r.s9);
      });
}

TEST(Wavedec2, FormsAndContent) {
  // As in wavedec, the level is 1x1 and the filters are equally long, but the data must be a
  // matrix.
  check_forms("wavedec2", with_flow(wavedec2_form_validate),
              {{"image, level, name", {M, n(2), s()}, 0, 1},
               {"image, level, filters", {M, n(2), V4, V4}, 0, 2},
               {"vector image", {V8, n(2), s()}, 20},
               {"vector level", {M, Z2, s()}, 20},
               {"filters of lengths 4 and 2", {M, n(2), V4, Z2}, 20}});
  // Argument 2 is the level in both flows; name is null in the rows with filters, where there is
  // none to test.
  struct Row {
    const char *what;
    int flow, level;
    const char *name;
    int code;
  };
  // The order of the tests is the reverse of wavedec: with level 0 and db99 the name decides and
  // the result is 6, where wavedec gives 1 for the same two mistakes. Bringing the two validators
  // into line would break one of the tables.
  check_content<Row>("wavedec2",
                     {{"level, name", 1, 2, "db2", 0},
                      {"level 0", 1, 0, "db2", 1},
                      {"bad name", 1, 2, "db99", 6},
                      {"level 0 and a bad name: the name is tested last", 1, 0, "db99", 6},
                      {"filters, level 0", 2, 0, nullptr, 1},
                      {"filters, level 1", 2, 1, nullptr, 0}},
                     [](const Row &r, int *code) {
                       int level = r.level;
                       wavedec2_content_validate(nullptr, code, r.flow, &level, r.name);
                     });
}

TEST(Waverec2AndUpwlev2, Forms) {
  // The two commands have separate tables because of one row: a 1x4 filter with a 4x1 filter is
  // refused by waverec2 and accepted by upwlev2 as flow 2. Both want a book of exactly two
  // columns, so a 3x3 one gives 20.
  check_forms("waverec2", with_flow(waverec2_form_validate),
              {{"coefficients, book, name", {V8, S32, s()}, 0, 1},
               {"coefficients, book, filters", {V8, S32, V4, V4}, 0, 2},
               {"a 1x4 and a 4x1 filter", {V8, S32, V4, col(4)}, 20},
               {"a book of three columns", {V8, matrix(3, 3), s()}, 20},
               {"filters of lengths 4 and 6", {V8, S32, V4, row(6)}, 20}});
  check_forms("upwlev2", with_flow(upwlev2_form_validate),
              {{"coefficients, book, name", {V8, S32, s()}, 0, 1},
               {"coefficients, book, filters", {V8, S32, V4, V4}, 0, 2},
               {"a 1x4 and a 4x1 filter", {V8, S32, V4, col(4)}, 0, 2},
               {"a book of three columns", {V8, matrix(3, 3), s()}, 20},
               {"filters of lengths 4 and 6", {V8, S32, V4, row(6)}, 20}});
  // Only a name can be wrong here, since neither command passes a level or a mode to its content
  // validator.
  struct Row {
    const char *what;
    void (*validate)(void *, int *, int, const char *);
    int flow;
    const char *name;
    int code;
  };
  // fa1 gives 6 in flow 1 but passes in flow 2, where the filters replace the name.
  check_content<Row>("waverec2/upwlev2",
                     {{"waverec2 name", waverec2_content_validate, 1, "db2", 0},
                      {"waverec2 bad name", waverec2_content_validate, 1, "fa1", 6},
                      {"waverec2 filters", waverec2_content_validate, 2, "fa1", 0},
                      {"upwlev2 name", upwlev2_content_validate, 1, "coif1", 0},
                      {"upwlev2 bad name", upwlev2_content_validate, 1, "coif99", 6}},
                     [](const Row &r, int *code) { r.validate(nullptr, code, r.flow, r.name); });
}

TEST(Wenergy2, Forms) {
  // The flow depends on the number of outputs, which check_forms does not pass on, so this test
  // runs its own loop as Wfilters does.
  struct Row {
    const char *what;
    Args args;
    int nout, code, flow;
  };
  // The inputs are the same in the first three rows: four outputs give flow 1, two give flow 2,
  // and three are refused. The last row shows that two good outputs do not make up for an extra
  // input.
  const Row rows[] = {{"four outputs", {V8, S32}, 4, 0, 1},
                      {"two outputs", {V8, S32}, 2, 0, 2},
                      {"three outputs", {V8, S32}, 3, 20, kUntouched},
                      {"a book of three columns", {V8, matrix(3, 3)}, 4, 20, kUntouched},
                      {"three inputs", {V8, S32, V8}, 2, 20, kUntouched}};
  for (const Row &r : rows) {
    Host h(r.args);
    int code = -99, flow = kUntouched;
    wenergy2_form_validate(h.ctx(), &code, &flow, h.nin(), r.nout);
    EXPECT_EQ(code, r.code) << r.what;
    EXPECT_EQ(flow, r.flow) << r.what;
  }
}

TEST(Detcoef2, FormsAndContent) {
  // detcoef2 has one form, so the accepted row names no flow. All four arguments are required:
  // leaving out the level is refused and does not select a default.
  check_forms("detcoef2", with_flow(detcoef2_form_validate),
              {{"option, coefficients, book, level", {s("h"), V8, S32, n(1)}, 0},
               {"a book of three columns", {s("h"), V8, matrix(3, 3), n(1)}, 20},
               {"vector level", {s("h"), V8, S32, Z2}, 20},
               {"no level", {s("h"), V8, S32}, 20}});
  struct Row {
    const char *what;
    const char *option;
    int code;
  };
  // The option must match a whole word. "al" and "hv" give 4 although they begin with a valid
  // letter, unlike the kinds of wrcoef2, which are read by their first letter.
  std::vector<Row> rows = {{"a", "a", 0},     {"h", "h", 0},   {"v", "v", 0},     {"d", "d", 0},
                           {"c", "c", 0},     {"all", "all", 0}, {"compact", "compact", 0},
                           {"x", "x", 4},     {"al", "al", 4}, {"hv", "hv", 4},   {"empty", "", 4}};
  // Covers each prefix of "compact" between the valid "c" and the full word, so a comparison that
  // stops at the length of the shorter string would fail here.
  for (const char *prefix : {"co", "com", "comp", "compa", "compac"}) rows.push_back({prefix, prefix, 4});
  check_content<Row>("detcoef2", rows,
                     [](const Row &r, int *code) { detcoef2_content_validate(nullptr, code, 0, r.option); });
}

TEST(Appcoef2, FormsAndContent) {
  // The numbering differs from appcoef: a name with a level is flow 1 and a name alone is flow 2,
  // the other way round there. Flows 3 and 4 agree in both commands.
  check_forms("appcoef2", with_flow(appcoef2_form_validate),
              {{"name", {V8, S32, s()}, 0, 2},
               {"name, level", {V8, S32, s(), n(1)}, 0, 1},
               {"filters", {V8, S32, V4, V4}, 0, 3},
               {"filters, level", {V8, S32, V4, V4, n(1)}, 0, 4},
               {"a book of three columns", {V8, matrix(3, 3), s()}, 20},
               {"vector level", {V8, S32, s(), Z2}, 20},
               {"filters of lengths 4 and 6", {V8, S32, V4, row(6)}, 20},
               {"string level", {V8, S32, V4, V4, s()}, 20}});
  // num4 is the level after a name (flow 1), and num5 the level after two filters (flow 4).
  struct Row {
    const char *what;
    int flow;
    const char *name;
    int num4, num5, code;
  };
  // Level 0 is accepted for an approximation, so the lowest refused level is -1, with code 1. Flow
  // 2 has no level, and flow 3 passes with a bad name because it reads neither.
  check_content<Row>("appcoef2",
                     {{"level 0", 1, "db2", 0, 0, 0},
                      {"level -1", 1, "db2", -1, 0, 1},
                      {"bad name", 1, "db99", 1, 0, 6},
                      {"name only, bad", 2, "db99", 0, 0, 6},
                      {"filters", 3, "db99", 0, 0, 0},
                      {"filters, level 0", 4, nullptr, 0, 0, 0},
                      {"filters, level -1", 4, nullptr, 0, -1, 1}},
                     [](const Row &r, int *code) {
                       int num4 = r.num4, num5 = r.num5;
                       appcoef2_content_validate(nullptr, code, r.flow, r.name, &num4, &num5);
                     });
}

TEST(Wrcoef2, FormsAndContent) {
  // The forms with a level are flows 1 and 2, and those without are 3 and 4. Five arguments fit
  // both a name with a level and two filters, so argument 4 must be looked at to choose.
  check_forms("wrcoef2", with_flow(wrcoef2_form_validate),
              {{"kind, name", {s("a"), V8, S32, s()}, 0, 3},
               {"kind, name, level", {s("a"), V8, S32, s(), n(1)}, 0, 1},
               {"kind, filters", {s("a"), V8, S32, V4, V4}, 0, 4},
               {"kind, filters, level", {s("a"), V8, S32, V4, V4, n(1)}, 0, 2},
               {"a book of three columns", {s("a"), V8, matrix(3, 3), s()}, 20},
               {"filters of lengths 4 and 6", {s("a"), V8, S32, V4, row(6)}, 20},
               {"vector level", {s("a"), V8, S32, V4, V4, Z2}, 20},
               {"number for the kind", {n(), V8, S32, s()}, 20}});
  // The level is num5 after a name and num6 after two filters; flows 3 and 4 have none.
  struct Row {
    const char *what;
    int flow;
    const char *kind, *name;
    int num5, num6, code;
  };
  // For the detail kinds h and d, level 0 gives 1, where wrcoef answers a detail at level 0 with
  // 20. "vertical" passes as v.
  std::vector<Row> rows = {{"level 0", 1, "h", "db2", 0, 0, 1},
                           {"name, level", 1, "h", "db2", 1, 0, 0},
                           {"a kind word is read by its first letter", 1, "vertical", "db2", 1, 0, 0},
                           {"bad name", 1, "a", "db99", 1, 0, 6},
                           {"filters, level 0", 2, "d", nullptr, 0, 0, 1},
                           {"name only, bad", 3, "a", "db99", 0, 0, 6},
                           {"filters", 4, "d", nullptr, 0, 0, 0}};
  // Name and levels are wrong as well in these rows, and the result is still 4: the kind has the
  // highest priority here, whereas in upcoef it has the lowest.
  for (int flow = 1; flow <= 4; ++flow) rows.push_back({"kind x, everything else wrong", flow, "x", "db99", 0, 0, 4});
  check_content<Row>("wrcoef2", rows, [](const Row &r, int *code) {
    int num5 = r.num5, num6 = r.num6;
    wrcoef2_content_validate(nullptr, code, r.flow, r.kind, r.name, &num5, &num6);
  });
}

TEST(Upcoef2, FormsAndContent) {
  // A matrix is accepted in all six forms, but a vector or a scalar only with a name and nothing
  // after it; the same vector with a level gives 20. Where a size is given it must have two
  // elements, after a name as well as after filters.
  check_forms("upcoef2", with_flow(upcoef2_form_validate),
              {{"matrix, name", {s("a"), M, s()}, 0, 5},
               {"vector, name", {s("a"), V4, s()}, 0, 5},
               {"scalar, name", {s("a"), n(), s()}, 0, 5},
               {"name, level", {s("a"), M, s(), n(1)}, 0, 3},
               {"filters", {s("a"), M, V4, V4}, 0, 6},
               {"name, level, size", {s("a"), M, s(), n(1), Z2}, 0, 1},
               {"filters, level", {s("a"), M, V4, V4, n(1)}, 0, 4},
               {"filters, level, size", {s("a"), M, V4, V4, n(1), Z2}, 0, 2},
               {"a vector takes only the name form", {s("a"), V4, s(), n(1)}, 20},
               {"three-element size", {s("a"), M, s(), n(1), row(3)}, 20},
               {"filters, three-element size", {s("a"), M, V4, V4, n(1), row(3)}, 20},
               {"filters of lengths 4 and 6", {s("a"), M, V4, row(6)}, 20}});
  // pair5 has two uses: in flow 1 it is the output size, and in flows 2 and 4 its first element is
  // the level. pair6 is the size in flow 2, and num4 is the level in flows 1 and 3.
  struct Row {
    const char *what;
    int flow;
    const char *kind, *name;
    int num4, pair5[2], pair6[2];
    int code;
  };
  // In the flow 2 rows {1, 0} therefore means level 1, and its zero is not an error, while {8, 0}
  // in pair6 is a size with a zero and gives 1. Flows 5 and 6 accept zeros everywhere, as they
  // have neither level nor size.
  std::vector<Row> rows = {{"name, level, size", 1, "a", "db2", 1, {8, 8}, {0, 0}, 0},
                           {"a size holding a zero", 1, "a", "db2", 1, {8, 0}, {0, 0}, 1},
                           {"level 0", 1, "a", "db2", 0, {8, 8}, {0, 0}, 1},
                           {"bad name", 1, "h", "db99", 1, {8, 8}, {0, 0}, 6},
                           {"filters, level, size", 2, "d", nullptr, 0, {1, 0}, {8, 8}, 0},
                           {"filters, size holding a zero", 2, "d", nullptr, 0, {1, 0}, {8, 0}, 1},
                           {"filters, level 0", 2, "d", nullptr, 0, {0, 0}, {8, 8}, 1},
                           {"name, level 0", 3, "v", "db2", 0, {0, 0}, {0, 0}, 1},
                           {"filters, level 0", 4, "v", nullptr, 0, {0, 0}, {0, 0}, 1},
                           {"filters, level 1", 4, "v", nullptr, 0, {1, 0}, {0, 0}, 0},
                           {"bad name", 5, "a", "db99", 0, {0, 0}, {0, 0}, 6},
                           {"filters", 6, "d", nullptr, 0, {0, 0}, {0, 0}, 0}};
  // The kind is compared as a whole here, so "ah" is refused where upcoef accepts "ad". All other
  // values are good in these rows, so the kind alone can cause the 4.
  for (int flow = 1; flow <= 6; ++flow) {
    rows.push_back({"two-letter kind beginning with a", flow, "ah", "db2", 1, {8, 8}, {8, 8}, 4});
    rows.push_back({"kind x", flow, "x", "db2", 1, {8, 8}, {8, 8}, 4});
  }
  check_content<Row>("upcoef2", rows, [](const Row &r, int *code) {
    int num4 = r.num4, pair5[2] = {r.pair5[0], r.pair5[1]}, pair6[2] = {r.pair6[0], r.pair6[1]};
    upcoef2_content_validate(nullptr, code, r.flow, r.kind, r.name, &num4, pair5, pair6);
  });
}

// ------------------------------------------------------------ three dimensions

TEST(Dwt3, FormsAndContent) {
  // The two filters of a pair must be equally long, but the pairs may differ from one dimension to
  // the next, as 4, 2 and 6 taps do here. Four strings after the volume are refused, so no row
  // reaches flow 5, although the content table below still covers it. The volume may also arrive
  // as an mlist.
  check_forms("dwt3", with_flow(dwt3_form_validate),
              {{"volume, name", {V3D, s()}, 0, 1},
               {"mlist volume, name", {mlist(), s()}, 0, 1},
               {"volume, filters", {V3D, V4, V4}, 0, 2},
               {"volume, name, mode", {V3D, s(), s("mode"), s("per")}, 0, 3},
               {"volume, filters, mode", {V3D, V4, V4, s("mode"), s("per")}, 0, 4},
               {"volume, three filter pairs", {V3D, V4, V4, Z2, Z2, row(6), row(6)}, 0, 6},
               {"volume, three names, mode", {V3D, s(), s(), s(), s("mode"), s("per")}, 0, 7},
               {"volume, three filter pairs, mode",
                {V3D, V4, V4, Z2, Z2, row(6), row(6), s("mode"), s("per")},
                0,
                8},
               {"three names alone never give flow 5", {V3D, s(), s(), s(), s()}, 20},
               {"matrix", {M, s()}, 20},
               {"complex volume", {array({4, 4, 4}, true), s()}, 20},
               {"four-dimensional array", {array({2, 2, 2, 2}), s()}, 20},
               {"third pair of lengths 6 and 4", {V3D, V4, V4, Z2, Z2, row(6), V4}, 20},
               {"filters of lengths 4 and 6", {V3D, V4, row(6)}, 20}});
  // The strings carry their argument positions. There is no s7 because in flow 8 arguments 2 to 7
  // are filters, and the mode pair follows as s8 and s9.
  struct Row {
    const char *what;
    int flow;
    const char *s2, *s3, *s4, *s5, *s6, *s8, *s9;
    int code;
  };
  // A short name for the null that stands for a string not read, to keep the rows narrow.
  const char *x = nullptr;
  // With three names each one is tested, so fa1 in third place is enough for a 6. In the flows
  // with a mode, a bad extension wins over a bad literal, as in dwt2.
  check_content<Row>("dwt3",
                     {{"name", 1, "db2", x, x, x, x, x, x, 0},
                      {"bad name", 1, "db99", x, x, x, x, x, x, 6},
                      {"filters", 2, x, x, x, x, x, x, x, 0},
                      {"name, mode", 3, "db2", "mode", "per", x, x, x, x, 0},
                      {"bad literal and bad extension", 3, "db2", "x", "xyz", x, x, x, x, 5},
                      {"filters, bad extension", 4, x, x, "mode", "xyz", x, x, x, 5},
                      {"filters, bad literal", 4, x, x, "x", "per", x, x, x, 20},
                      {"three names", 5, "db2", "sym4", "coif1", x, x, x, x, 0},
                      {"a dual-tree name among three", 5, "db2", "sym4", "fa1", x, x, x, x, 6},
                      {"three filter pairs", 6, x, x, x, x, x, x, x, 0},
                      {"db2, sym4, fa1, mode", 7, "db2", "sym4", "fa1", "mode", "per", x, x, 6},
                      {"three names, mode", 7, "db2", "sym4", "coif1", "mode", "per", x, x, 0},
                      {"bad literal and bad extension", 7, "db2", "sym4", "coif1", "x", "xyz", x, x, 5},
                      {"filter pairs, mode", 8, x, x, x, x, x, "mode", "per", 0},
                      {"filter pairs, bad literal and extension", 8, x, x, x, x, x, "x", "xyz", 5},
                      {"filter pairs, bad literal", 8, x, x, x, x, x, "x", "per", 20}},
                     [](const Row &r, int *code) {
                       dwt3_content_validate(nullptr, code, r.flow, r.s2, r.s3, r.s4, r.s5, r.s6, r.s8, r.s9);
                     });
}

TEST(Idwt3, FormsAndContent) {
  // An output size needs exactly three elements here; two and four are both refused below.
  const Var Z3 = row(3);
  // Four arguments can be filters with a size (flow 4) or three names (flow 5). Names come singly
  // or in threes, so two names are refused, and the equal length rule applies to the second filter
  // pair as well as to the first.
  check_forms("idwt3", with_flow(idwt3_form_validate),
              {{"name", {V3D, s()}, 0, 1},
               {"name, size", {V3D, s(), Z3}, 0, 2},
               {"filters", {V3D, V4, V4}, 0, 3},
               {"filters, size", {V3D, V4, V4, Z3}, 0, 4},
               {"three names", {V3D, s(), s(), s()}, 0, 5},
               {"three names, size", {V3D, s(), s(), s(), Z3}, 0, 6},
               {"three filter pairs", {V3D, V4, V4, Z2, Z2, V4, V4}, 0, 7},
               {"three filter pairs, size", {V3D, V4, V4, Z2, Z2, V4, V4, Z3}, 0, 8},
               {"two-element size", {V3D, s(), Z2}, 20},
               {"four-element size", {V3D, s(), s(), s(), V4}, 20},
               {"filters, four-element size", {V3D, V4, V4, V4}, 20},
               {"second pair of lengths 2 and 4", {V3D, V4, V4, Z2, V4, V4, V4}, 20},
               {"two names", {V3D, s(), s()}, 20},
               {"matrix", {M, s()}, 20}});
  // The size is kept under the position it has in each form: z3 after one name, z4 after two
  // filters, z5 after three names and z8 after three filter pairs.
  struct Row {
    const char *what;
    int flow;
    const char *s2, *s3;
    int z3[3];
    const char *s4;
    int z4[3], z5[3], z8[3];
    int code;
  };
  const char *x = nullptr;
  // An extent that is not positive gives 20 here, where idwt and idwt2 answer 1 to a bad length or
  // size. The empty braces set unused sizes to zeros, and those rows still pass, so a size is read
  // only in the flow it belongs to.
  check_content<Row>(
      "idwt3",
      {{"name", 1, "db2", x, {}, x, {}, {}, {}, 0},
       {"bad name", 1, "db99", x, {}, x, {}, {}, {}, 6},
       {"name, size", 2, "db2", x, {8, 8, 8}, x, {}, {}, {}, 0},
       {"size [8 8 0]", 2, "db2", x, {8, 8, 0}, x, {}, {}, {}, 20},
       {"bad name, good size", 2, "db99", x, {8, 8, 8}, x, {}, {}, {}, 6},
       {"filters", 3, x, x, {}, x, {}, {}, {}, 0},
       {"filters, negative size", 4, x, x, {}, x, {1, 1, -1}, {}, {}, 20},
       {"filters, size", 4, x, x, {}, x, {1, 1, 1}, {}, {}, 0},
       {"a Q-shift name among three", 5, "db2", "db2", {}, "ksq1", {}, {}, {}, 6},
       {"three names, size with a zero", 6, "db2", "sym2", {}, "coif1", {}, {0, 1, 1}, {}, 20},
       {"three names, size", 6, "db2", "sym2", {}, "coif1", {}, {2, 1, 1}, {}, 0},
       {"three filter pairs", 7, x, x, {}, x, {}, {}, {}, 0},
       {"three filter pairs, size", 8, x, x, {}, x, {}, {}, {1, 2, 3}, 0},
       {"three filter pairs, size with a zero", 8, x, x, {}, x, {}, {}, {1, 0, 3}, 20}},
      [](const Row &r, int *code) {
        int z3[3], z4[3], z5[3], z8[3];
        // All four sizes are copied, used or not, because the validator takes a pointer for each
        // one whatever the flow.
        for (int i = 0; i < 3; ++i) z3[i] = r.z3[i], z4[i] = r.z4[i], z5[i] = r.z5[i], z8[i] = r.z8[i];
        idwt3_content_validate(nullptr, code, r.flow, r.s2, r.s3, z3, r.s4, z4, z5, z8);
      });
}

}  // namespace
