// Form and content validators of the signal utilities on the stand-in host:
// one table of argument lists and one of content cases per command. Their
// form validators take the flow pointer before the code pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "gwsupport_host.hpp"

using namespace kelda::test;

namespace {

const Var V = row(5);
const Var V8 = row(8);
const Var V10 = row(10);
const Var Z2 = row(2);
const Var M = matrix(4, 4);
Var s(const char *text = "r") { return str(text); }
Var n(double v = 2) { return scalar(v); }

// Both pointers are int pointers, so passing such a validator without this swap would compile and
// compare the flow with the expected code.
FormValidator flow_first(void (*f)(void *, int *, int *, int)) {
  return [f](void *ctx, int *code, int *flow, int nin) { f(ctx, flow, code, nin); };
}
// For validators that report no flow and are not told the argument count; their rows therefore
// state only a code.
FormValidator code_only(void (*f)(void *, int *)) {
  return [f](void *ctx, int *code, int *, int) { f(ctx, code); };
}

TEST(SingleForm, ConvWrevWrev2) {
  // conv takes a 1x1 argument as a vector, which wrev and qmf below refuse. The 2x2 matrix is
  // tried at both positions, so testing only one argument is not enough.
  check_forms("conv", code_only(conv_validate),
              {{"1x1 and 1x5", {n(), V}, 0},
               {"two vectors", {V, col(3)}, 0},
               {"two scalars", {n(), n()}, 0},
               {"a 2x2 matrix", {matrix(2, 2), V}, 20},
               {"a 2x2 matrix second", {V, matrix(2, 2)}, 20},
               {"a string", {s(), V}, 20},
               {"complex", {complex(1, 5), V}, 20}});
  check_forms("wrev", code_only(wrev_validate),
              {{"row", {V}, 0}, {"column", {col(5)}, 0}, {"scalar", {n()}, 20}, {"matrix", {M}, 20}});
  // wrev2 is told the argument count but reports no flow, so neither adapter fits.
  check_forms("wrev2", [](void *ctx, int *code, int *, int nin) { wrev2_form_validate(ctx, code, nin); },
              {{"matrix, scalar", {M, n()}, 0},
               {"matrix alone", {M}, 20},
               {"vector, scalar", {V, n()}, 20},
               {"matrix, vector", {M, Z2}, 20},
               {"one too many", {M, n(), n()}, 20}});
}

TEST(Qmf, Forms) {
  check_forms("qmf", flow_first(qmf_validate),
              {{"vector", {V}, 0, 1},
               {"vector, parity", {V, n(1)}, 0, 2},
               {"1x1", {n()}, 20},
               {"vector, vector", {V, V}, 20},
               {"matrix", {M}, 20}});
}

TEST(Wnorm, Forms) {
  // The bounds come as a pair or not at all. A string as first argument is tried with and without
  // bounds, so both forms have to test it.
  check_forms("wnorm", flow_first(wnorm_form_validate),
              {{"matrix", {M}, 0, 1},
               {"vector", {V}, 0, 1},
               {"matrix, two bounds", {M, n(0), n(1)}, 0, 2},
               {"matrix, one bound", {M, n()}, 20},
               {"matrix, a string bound", {M, s(), n(1)}, 20},
               {"scalar", {n()}, 20},
               {"string", {s()}, 20},
               {"string, two bounds", {s(), n(0), n(1)}, 20}});
}

TEST(DyaddownAndDyadup, FormsAndContent) {
  // Both commands must classify alike, so they share this table. A matrix may have parity and
  // option in either order, and flows 6 and 7 tell which one comes first. For a vector an option
  // is refused even next to a valid parity.
  const std::vector<FormCase> forms = {{"vector", {V}, 0, 1},
                                       {"matrix", {M}, 0, 3},
                                       {"vector, parity", {V, n(0)}, 0, 2},
                                       {"matrix, parity", {M, n(0)}, 0, 5},
                                       {"matrix, option", {M, s()}, 0, 4},
                                       {"matrix, parity, option", {M, n(0), s()}, 0, 6},
                                       {"matrix, option, parity", {M, s(), n(0)}, 0, 7},
                                       {"vector, option", {V, s()}, 20},
                                       {"scalar", {n()}, 20},
                                       {"matrix, two options", {M, s(), s()}, 20},
                                       {"vector, parity, option", {V, n(0), s()}, 20}};
  check_forms("dyaddown", flow_first(dyaddown_form_validate), forms);
  check_forms("dyadup", flow_first(dyadup_form_validate), forms);
  struct Row {
    const char *what;
    const char *option;
    int code;
  };
  // The first character decides: "rows" passes like "r", while "R" gives 4 because case counts.
  const std::vector<Row> rows = {{"r", "r", 0},           {"c", "c", 0},         {"m", "m", 0},
                                 {"a word beginning with r", "rows", 0},
                                 {"x", "x", 4},           {"R", "R", 4},         {"empty", "", 4}};
  check_content<Row>("dyaddown", rows,
                     [](const Row &r, int *code) { dyaddown_content_validate(nullptr, r.option, code); });
  check_content<Row>("dyadup", rows,
                     [](const Row &r, int *code) { dyadup_content_validate(nullptr, r.option, code); });
}

TEST(Wkeep, Forms) {
  // The type of the third argument separates two flows: after a vector and a length, text is a
  // side (3) and a number a first position (4). Sizes and positions have one element for a vector
  // and two for a matrix.
  check_forms("wkeep", flow_first(wkeep_form_validate),
              {{"vector, length", {V8, n(4)}, 0, 1},
               {"matrix, size", {M, Z2}, 0, 2},
               {"vector, length, side", {V8, n(4), s("c")}, 0, 3},
               {"vector, length, first", {V8, n(4), n(1)}, 0, 4},
               {"matrix, size, first", {M, Z2, Z2}, 0, 5},
               {"matrix, three-element size", {M, row(3)}, 20},
               {"vector, size pair", {V8, Z2}, 20},
               {"matrix, size, three-element first", {M, Z2, row(3)}, 20},
               {"vector, length, vector first", {V8, n(4), Z2}, 20},
               {"scalar, length", {n(), n(4)}, 20}});
}

TEST(Wkeep, Content) {
  // A vector row uses only element 0 of size and first; the 0 in element 1 must not raise code 1.
  struct Row {
    const char *what;
    Var x;
    int flow, size[2], first[2];
    int code;
  };
  // Code 1 means a size or first position below 1, 2 a window too long for the vector, 3 one too
  // large for the matrix. In the last row first + size - 1 is 2 + 2147483647 - 1 = 2147483648, one
  // more than a 32-bit int holds; a sum wrapped to a negative number would seem to fit.
  check_content<Row>(
      "wkeep",
      {{"8 of 8", V8, 1, {8, 0}, {}, 0},
       {"9 of 8", V8, 1, {9, 0}, {}, 2},
       {"0 of 8", V8, 1, {0, 0}, {}, 1},
       {"2x2 of 4x4", M, 2, {2, 2}, {}, 0},
       {"4x4 of 4x4", M, 2, {4, 4}, {}, 0},
       {"0x2 of 4x4", M, 2, {0, 2}, {}, 1},
       {"5x2 of 4x4", M, 2, {5, 2}, {}, 3},
       {"2x5 of 4x4", M, 2, {2, 5}, {}, 3},
       {"the side form is not examined here", V8, 3, {99, 0}, {}, 0},
       {"4 from 4 of 8", V8, 4, {4, 0}, {4, 0}, 0},
       // The window first .. first + size - 1 counts from 1: 5 .. 8 lies in
       // a signal of 8, 6 .. 9 does not.
       {"4 from 5 of 8", V8, 4, {4, 0}, {5, 0}, 0},
       {"4 from 6 of 8", V8, 4, {4, 0}, {6, 0}, 2},
       {"9 from 1 of 8", V8, 4, {9, 0}, {1, 0}, 2},
       {"0 from 1 of 8", V8, 4, {0, 0}, {1, 0}, 1},
       {"4 from 0 of 8", V8, 4, {4, 0}, {0, 0}, 1},
       {"1 from 9 of 8", V8, 4, {1, 0}, {9, 0}, 2},
       {"2x2 from (3,3) of 4x4", M, 5, {2, 2}, {3, 3}, 0},
       {"2x2 from (4,3) of 4x4", M, 5, {2, 2}, {4, 3}, 3},
       {"2x2 from (3,4) of 4x4", M, 5, {2, 2}, {3, 4}, 3},
       {"2x0 from (1,1)", M, 5, {2, 0}, {1, 1}, 1},
       {"2x2 from (1,0)", M, 5, {2, 2}, {1, 0}, 1},
       {"5x1 from (1,1)", M, 5, {5, 1}, {1, 1}, 3},
       {"unlisted flow", V8, 7, {-1, -1}, {-1, -1}, 0},
       {"a length beyond int range cannot pass", V8, 4, {2147483647, 0}, {2, 0}, 2}},
      [](const Row &r, int *code) {
        // The validator gets no dimensions as arguments, so the signal has to sit in the host at
        // position 1 for the limits to be known.
        Host h{r.x};
        int size[2] = {r.size[0], r.size[1]}, first[2] = {r.first[0], r.first[1]};
        wkeep_content_validate(h.ctx(), r.flow, code, nullptr, size, first);
      });

  struct SideRow {
    const char *what;
    int flow, size;
    const char *side;
    int code;
  };
  // This validator covers flow 3, the one the table above leaves alone. A bad side outweighs a bad
  // size: 9 of 8 gives 2 with side c but 4 with side x. "right" passes by its first letter.
  check_content<SideRow>("wkeep side",
                         {{"centre", 3, 4, "c", 0},
                          {"left", 3, 4, "l", 0},
                          {"right", 3, 4, "right", 0},
                          {"x", 3, 4, "x", 4},
                          {"9 of 8", 3, 9, "c", 2},
                          {"0 of 8", 3, 0, "c", 1},
                          {"9 of 8 and side x", 3, 9, "x", 4},
                          {"other flows are not examined", 1, 9, "x", 0}},
                         [](const SideRow &r, int *code) {
                           Host h{V8};
                           int size = r.size;
                           wkeep_content_validate_string(h.ctx(), r.flow, code, nullptr, &size, r.side);
                         });
}

TEST(Wextend, Forms) {
  const Var S = s("sym");
  // Position 1 is read as the gateway reads it: as text when a string, as
  // an integer when a number.
  const FormValidator validate = [](void *ctx, int *code, int *flow, int nin) {
    auto *h = static_cast<Host *>(ctx);
    int rows = 0, cols = 0;
    const char *kind = nullptr;
    int number = -1;
    char **texts = nullptr;
    // The variant reaches the validator through one of two variables: kind for text, number for a
    // numeric scalar. The one not used keeps its start value, null or -1, and -1 matches no
    // variant in the table.
    if (sci_strings_scalar(ctx, 1)) {
      texts = kelda_gwsupport_GetMatrixOfString(ctx, "wextend", 1, &rows, &cols);
      kind = texts ? texts[0] : nullptr;
    } else if (sci_matrix_scalar_real(ctx, 1)) {
      double *x = nullptr;
      kelda_gwsupport_GetRealMatrixOfDoubles(ctx, "wextend", 1, &rows, &cols, &x);
      number = static_cast<int>(std::lround(x[0]));
    }
    wextend_form_validate(h->ctx(), flow, code, kind, &number, nin);
    // kind points to the string texts[0], so it must live until the validator has returned. The
    // string is released before the array that holds its pointer.
    if (texts) {
      std::free(texts[0]);
      std::free(texts);
    }
  };
  // Text and number name the same variant: 1, '1', '1D' and '1d' all lead to flow 2. Without a
  // side the flows are 2, 4, 5, 7 and 9, with a side 1, 3, 6, 8 and 10. In two dimensions the
  // sides may come as two strings (3) or as one two-letter text (10). There a single length is
  // accepted only without a side: it gives 4, but 20 once side b follows.
  check_forms("wextend", validate,
              {{"1, vector, length", {n(1), S, V10, n(3)}, 0, 2},
               {"'1D', vector, length", {s("1D"), S, V10, n(3)}, 0, 2},
               {"'1d', vector, length", {s("1d"), S, V10, n(3)}, 0, 2},
               {"'1', vector, length", {s("1"), S, V10, n(3)}, 0, 2},
               {"2, matrix, length", {n(2), S, M, n(2)}, 0, 4},
               {"'2D', matrix, length", {s("2D"), S, M, n(2)}, 0, 4},
               {"'ar', matrix, length", {s("ar"), S, M, n(2)}, 0, 7},
               {"'addrow', matrix, length", {s("addrow"), S, M, n(2)}, 0, 7},
               {"'ac', matrix, length", {s("ac"), S, M, n(2)}, 0, 9},
               {"'addcol', matrix, length", {s("addcol"), S, M, n(2)}, 0, 9},
               {"2, matrix, lengths", {n(2), S, M, Z2}, 0, 5},
               {"1, vector, length, side", {n(1), S, V10, n(3), s("b")}, 0, 1},
               {"2, matrix, lengths, two sides", {n(2), S, M, Z2, strings(1, 2, {"b", "l"})}, 0, 3},
               {"'2d', matrix, lengths, side", {s("2d"), S, M, Z2, s("bl")}, 0, 10},
               {"'addrow', matrix, length, side", {s("addrow"), S, M, n(2), s("b")}, 0, 6},
               {"'ac', matrix, length, side", {s("ac"), S, M, n(2), s("b")}, 0, 8},
               {"'2D', matrix, one length, side", {s("2D"), S, M, n(2), s("b")}, 20},
               {"2, matrix, one length, side", {n(2), S, M, n(2), s("b")}, 20},
               {"3, vector, length", {n(3), S, V10, n(3)}, 20},
               {"1, matrix, length", {n(1), S, M, n(2)}, 20},
               {"'1D', matrix, length", {s("1D"), S, M, n(2)}, 20},
               {"'add', matrix, length", {s("add"), S, M, n(2)}, 20},
               {"'ar', matrix, lengths", {s("ar"), S, M, Z2}, 20},
               {"a number for the mode", {n(1), n(1), V10, n(3)}, 20},
               {"two sides for a vector", {n(1), S, V10, n(3), strings(1, 2)}, 20},
               {"three sides", {n(2), S, M, Z2, strings(1, 3)}, 20},
               {"no length", {n(1), S, V10}, 20}});
}

TEST(Wextend, Content) {
  // loc is the single side text and locs the pair of strings for flow 3; a row fills the one its
  // flow reads. len[1] counts only for flows with two lengths, so its 0 elsewhere raises no error.
  struct Row {
    const char *what;
    Var x;
    int flow;
    const char *mode;
    int len[2];
    const char *loc;
    const char *locs[2];
    int code;
  };
  // Unequal dimensions separate the two limits: (4, 5) fits, (5, 5) breaks the row limit and (4,
  // 6) the column limit.
  const Var M45 = matrix(4, 5);
  const char *none = nullptr;
  // Rows with two errors show the order of the tests. An unknown mode gives 5 and ends the check.
  // A length above the signal's gives 2 or 3 and the side is not looked at, so 11 with side x
  // gives 2. A length below 1 does not end it: 0 gives 4 with side x and 1 with side b. A length
  // equal to the signal's is allowed.
  check_content<Row>(
      "wextend",
      {{"3 on 10", V10, 2, "sym", {3, 0}, none, {}, 0},
       {"10 on 10", V10, 2, "sym", {10, 0}, none, {}, 0},
       {"11 on 10", V10, 2, "sym", {11, 0}, none, {}, 2},
       {"0 on 10", V10, 2, "sym", {0, 0}, none, {}, 1},
       {"an unknown mode", V10, 2, "xyz", {3, 0}, none, {}, 5},
       {"an unknown mode stops before the sizes", V10, 2, "xyz", {11, 0}, none, {}, 5},
       {"an unknown mode stops before a bad side", V10, 1, "Sym", {0, 0}, "x", {}, 5},
       {"3 on 10, side b", V10, 1, "zpd", {3, 0}, "b", {}, 0},
       {"3 on 10, side x", V10, 1, "zpd", {3, 0}, "x", {}, 4},
       {"11 on 10, side x: the side is not tested", V10, 1, "zpd", {11, 0}, "x", {}, 2},
       {"0 on 10, side x", V10, 1, "zpd", {0, 0}, "x", {}, 4},
       {"0 on 10, side b", V10, 1, "zpd", {0, 0}, "b", {}, 1},
       {"4 on 4x4", M, 4, "per", {4, 0}, none, {}, 0},
       {"5 on 4x4", M, 4, "per", {5, 0}, none, {}, 3},
       {"0 on 4x4", M, 4, "per", {0, 0}, none, {}, 1},
       {"(4, 5) on 4x5", M45, 5, "sp0", {4, 5}, none, {}, 0},
       {"(5, 5) on 4x5", M45, 5, "sp0", {5, 5}, none, {}, 3},
       {"(4, 6) on 4x5", M45, 5, "sp0", {4, 6}, none, {}, 3},
       {"(0, 1) on 4x5", M45, 5, "sp0", {0, 1}, none, {}, 1},
       {"add rows: 5 on 4x5 is compared with the rows too", M45, 7, "sym", {5, 0}, none, {}, 3},
       {"add columns: 4 on 4x5", M45, 9, "sym", {4, 0}, none, {}, 0},
       {"add rows, side l", M, 6, "sym", {2, 0}, "l", {}, 0},
       {"add rows, side x", M, 6, "sym", {2, 0}, "x", {}, 4},
       {"add columns, 5 on 4x4, side x", M, 8, "sym", {5, 0}, "x", {}, 3},
       {"add columns, side r", M, 8, "sym", {1, 0}, "r", {}, 0},
       {"sides x and b", M, 3, "sym", {2, 2}, none, {"x", "b"}, 0},
       {"sides b and x", M, 3, "sym", {2, 2}, none, {"b", "x"}, 0},
       {"sides x and y", M, 3, "sym", {2, 2}, none, {"x", "y"}, 4},
       {"(9, 9) on 4x4, sides x and y", M, 3, "sym", {9, 9}, none, {"x", "y"}, 3},
       {"side text 'xb'", M, 10, "sym", {2, 2}, "xb", {}, 0},
       {"side text 'bx'", M, 10, "sym", {2, 2}, "bx", {}, 0},
       {"side text 'xy'", M, 10, "sym", {2, 2}, "xy", {}, 4},
       {"side text 'x'", M, 10, "sym", {2, 2}, "x", {}, 4},
       {"side text empty", M, 10, "sym", {2, 2}, "", {}, 4},
       {"(9, 1) on 4x4, side text 'xy'", M, 10, "sym", {9, 1}, "xy", {}, 3},
       {"unlisted flow", V10, 11, "sym", {-5, 0}, none, {}, 0}},
      [](const Row &r, int *code) {
        // The signal sits at position 3, after the variant and the mode.
        Host h{s("1"), s(r.mode ? r.mode : ""), r.x};
        int len[2] = {r.len[0], r.len[1]};
        // Rows for flows other than 3 leave locs null; the empty text gives the validator readable
        // strings at both places.
        const char *locs[2] = {r.locs[0] ? r.locs[0] : "", r.locs[1] ? r.locs[1] : ""};
        wextend_content_validate(h.ctx(), r.flow, code, r.mode, nullptr, len, r.loc, locs);
      });
}

TEST(Wcodemat, FormsAndContent) {
  // Arguments can be left out only from the end, so the flow equals the argument count.
  check_forms("wcodemat", flow_first(wcodemat_form_validate),
              {{"matrix", {M}, 0, 1},
               {"matrix, levels", {M, n(16)}, 0, 2},
               {"matrix, levels, option", {M, n(16), s("row")}, 0, 3},
               {"matrix, levels, option, absolute", {M, n(16), s("row"), n(1)}, 0, 4},
               {"vector", {V}, 20},
               {"matrix, string", {M, s()}, 20},
               {"matrix, levels, number", {M, n(16), n(1)}, 20},
               {"matrix, levels, option, string", {M, n(16), s("row"), s()}, 20}});
  struct Row {
    const char *what;
    int flow, levels, code;
  };
  // Levels must lie in 1 to 512. Errors here give 20, the code the form tables use, and an
  // unlisted flow is an error too, while the wkeep and wextend content checks give 0 for one. Flow
  // 1 has no levels argument, so -4 is ignored.
  check_content<Row>("wcodemat",
                     {{"matrix only", 1, -4, 0},
                      {"512 levels", 2, 512, 0},
                      {"513 levels", 2, 513, 20},
                      {"0 levels", 2, 0, 20},
                      {"1 level", 3, 1, 0},
                      {"256 levels", 4, 256, 0},
                      {"unlisted flow", 5, 10, 20},
                      {"flow 0", 0, 10, 20}},
                     [](const Row &r, int *code) {
                       int levels = r.levels;
                       wcodemat_content_validate(nullptr, code, r.flow, &levels);
                     });
}

}  // namespace
