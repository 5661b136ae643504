// Form and content validators of the stationary transform commands on the
// stand-in host: one table of argument lists and one of content cases per
// command.
#include <gtest/gtest.h>

#include "gwsupport_host.hpp"

using namespace kelda::test;

namespace {

// V4 has three roles in these tables: a valid filter, a level that is not a scalar, and a vector
// whose length differs from V8.
const Var V4 = row(4);
const Var V8 = row(8);
const Var M = matrix(8, 8);
const Var A3 = array({8, 8, 3});
Var s(const char *text = "db2") { return str(text); }
Var n(double v = 3) { return scalar(v); }

// Binds the output count, which the swt and swt2 validators take as a fifth argument, so that a
// table can be run per count. The lambda captures f and nout by value and so stays valid after
// this function returns.
FormValidator with_outputs(void (*f)(void *, int *, int *, int, int), int nout) {
  return [f, nout](void *ctx, int *code, int *flow, int nin) { f(ctx, code, flow, nin, nout); };
}
// Suits validators that take the code pointer before the flow pointer. Both are int pointers, so
// one with the opposite order would compile and its two results would arrive swapped.
FormValidator with_flow(void (*f)(void *, int *, int *, int)) { return f; }

struct LevelRow {
  const char *what;
  int flow, level;
  const char *name;
  int code;
};
// Flows 1 and 3 carry a name and a level: an unknown name gives 6 and a level below 1 gives 1.
// When both are wrong, as with fa1 and level 0, the 1 stands and not the 6. Flows 2 and 4 carry
// filters, so the name is null and even level 0 or -1 gives 0.
const std::vector<LevelRow> kLevelRows = {{"name, level 3", 1, 3, "db2", 0},
                                          {"level 0", 1, 0, "db2", 1},
                                          {"bad name", 1, 3, "db99", 6},
                                          {"bad name and level 0: the level is tested last", 1, 0, "fa1", 1},
                                          {"subbands, level 0", 3, 0, "db2", 1},
                                          {"subbands, bad name", 3, 2, "ksq1", 6},
                                          {"filters, level 0", 2, 0, nullptr, 0},
                                          {"subbands, filters, level -1", 4, -1, nullptr, 0},
                                          {"unlisted flow", 7, 0, nullptr, 0}};

TEST(Swt, Forms) {
  check_forms("swt, one output", with_outputs(swt_form_validate, 1),
              {{"signal, level, name", {V8, n(), s()}, 0, 1},
               {"column signal", {col(8), n(), s()}, 0, 1},
               {"signal, level, filters", {V8, n(), V4, V4}, 0, 2},
               {"matrix signal", {M, n(), s()}, 20},
               {"scalar signal", {n(), n(), s()}, 20},
               {"vector level", {V8, V4, s()}, 20},
               {"filters of lengths 4 and 6", {V8, n(), V4, row(6)}, 20},
               {"no name", {V8, n()}, 20}});
  // The argument lists that gave flows 1 and 2 with one output now give 3 and 4, so the flow
  // number records the output count as well as the choice between name and filters.
  check_forms("swt, two outputs", with_outputs(swt_form_validate, 2),
              {{"signal, level, name", {V8, n(), s()}, 0, 3},
               {"signal, level, filters", {V8, n(), V4, V4}, 0, 4},
               {"a string filter", {V8, n(), V4, s()}, 20}});
  for (int nout : {0, 3, 4})
    check_forms("swt, other output counts", with_outputs(swt_form_validate, nout),
                {{"signal, level, name", {V8, n(), s()}, 20}});
}

TEST(Swt2, Forms) {
  // strings(1, 4) has the size of V4, so a validator comparing only the filter lengths would let
  // it through; the row demands a type test too.
  check_forms("swt2, one output", with_outputs(swt2_form_validate, 1),
              {{"image, level, name", {M, n(), s()}, 0, 1},
               {"image, level, filters", {M, n(), V4, V4}, 0, 2},
               {"vector image", {V8, n(), s()}, 20},
               {"a string vector beside a filter of its length", {M, n(), V4, strings(1, 4)}, 20},
               {"three-dimensional image", {A3, n(), s()}, 20}});
  check_forms("swt2, four outputs", with_outputs(swt2_form_validate, 4),
              {{"image, level, name", {M, n(), s()}, 0, 3},
               {"image, level, filters", {M, n(), V4, V4}, 0, 4},
               {"filters of lengths 4 and 6", {M, n(), V4, row(6)}, 20}});
  // Two outputs, valid for swt, are refused here. The image, level and name are acceptable in
  // themselves, so only the count can cause the 20.
  for (int nout : {2, 3, 5})
    check_forms("swt2, other output counts", with_outputs(swt2_form_validate, nout),
                {{"image, level, name", {M, n(), s()}, 20}});
}

TEST(SwtAndSwt2, Content) {
  check_content<LevelRow>("swt", kLevelRows, [](const LevelRow &r, int *code) {
    int level = r.level;
    swt_content_validate(nullptr, code, r.flow, &level, r.name);
  });
  check_content<LevelRow>("swt2", kLevelRows, [](const LevelRow &r, int *code) {
    int level = r.level;
    swt2_content_validate(nullptr, code, r.flow, &level, r.name);
  });
}

TEST(Iswt, FormsAndContent) {
  // Three arguments can mean flow 2 or flow 3: {M, M, s()} is two subbands with a name, {M, V4,
  // V4} a stack with filters. Paired vectors are matched by length, so 1x8 goes with 8x1, while an
  // 8x8 and an 8x4 matrix do not pair.
  check_forms("iswt", with_flow(iswt_form_validate),
              {{"stack, name", {M, s()}, 0, 1},
               {"two matrices, name", {M, M, s()}, 0, 2},
               {"two vectors, name", {V8, V8, s()}, 0, 2},
               {"row and column of one length, name", {V8, col(8), s()}, 0, 2},
               {"stack, filters", {M, V4, V4}, 0, 3},
               {"two matrices, filters", {M, M, V4, V4}, 0, 4},
               {"two vectors, filters", {V8, V8, V4, V4}, 0, 4},
               {"a matrix and a vector", {M, V8, s()}, 20},
               {"a vector and a matrix, filters", {V8, M, V4, V4}, 20},
               {"matrices of two sizes", {M, matrix(8, 4), s()}, 20},
               {"vectors of two lengths", {V8, V4, s()}, 20},
               {"stack, filters of lengths 4 and 6", {M, V4, row(6)}, 20},
               {"vector stack", {V8, s()}, 20},
               {"two scalars", {n(), n(), s()}, 20}});
  // s2 and s3 are the name as found at argument position 2 or 3: after one stack in flow 1, after
  // two subbands in flow 2. A row fills the one its flow uses.
  struct Row {
    const char *what;
    int flow;
    const char *s2, *s3;
    int code;
  };
  check_content<Row>("iswt",
                     {{"stack, name", 1, "sym4", nullptr, 0},
                      {"stack, bad name", 1, "sym99", nullptr, 6},
                      {"two subbands, name", 2, nullptr, "coif2", 0},
                      {"two subbands, bad name", 2, nullptr, "fa1", 6},
                      {"filters", 3, nullptr, nullptr, 0},
                      {"two subbands, filters", 4, nullptr, nullptr, 0}},
                     [](const Row &r, int *code) { iswt_content_validate(nullptr, code, r.flow, r.s2, r.s3); });
}

TEST(Iswt2, FormsAndContent) {
  // An mlist counts as a stack on its own but not as one of four subbands. The two wrong-size rows
  // differ in columns at the fourth place and in rows at the third, so comparing only the last
  // subband, or only one dimension, is not enough.
  check_forms("iswt2", with_flow(iswt2_form_validate),
              {{"stacks, name", {A3, s()}, 0, 1},
               {"mlist stacks, name", {mlist(), s()}, 0, 1},
               {"stacks, filters", {A3, V4, V4}, 0, 2},
               {"four 8x8 matrices, haar", {M, M, M, M, s("haar")}, 0, 3},
               {"four 3-D arrays, name", {A3, A3, A3, A3, s()}, 0, 3},
               {"four matrices, filters", {M, M, M, M, V4, V4}, 0, 4},
               {"four 3-D arrays, filters", {A3, A3, A3, A3, V4, V4}, 0, 4},
               {"three matrices and an mlist", {M, M, M, mlist(), s()}, 20},
               {"three 3-D arrays and a matrix", {A3, A3, A3, M, s()}, 20},
               {"a matrix of another size last", {M, M, M, matrix(8, 4), s()}, 20},
               {"a matrix of another size in the middle", {M, M, matrix(4, 8), M, s()}, 20},
               {"four matrices, filters of lengths 4 and 6", {M, M, M, M, V4, row(6)}, 20},
               {"matrix stack", {M, s()}, 20},
               {"complex stack", {array({8, 8, 3}, true), s()}, 20}});
  struct Row {
    const char *what;
    int flow;
    const char *s2, *s5;
    int code;
  };
  // "haar" passes and "Haar" gives 6, so the case of a name counts.
  check_content<Row>("iswt2",
                     {{"stacks, name", 1, "haar", nullptr, 0},
                      {"stacks, bad name", 1, "Haar", nullptr, 6},
                      {"stacks, filters", 2, nullptr, nullptr, 0},
                      {"four subbands, name", 3, nullptr, "bior2.2", 0},
                      {"four subbands, bad name", 3, nullptr, "ksq3", 6},
                      {"four subbands, filters", 4, nullptr, nullptr, 0}},
                     [](const Row &r, int *code) { iswt2_content_validate(nullptr, code, r.flow, r.s2, r.s5); });
}

}  // namespace
