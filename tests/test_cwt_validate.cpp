// Form and content validators of the continuous transform commands on the
// stand-in host: the sampled mother wavelets, wavefun, wavefun2 and cwt.
#include <gtest/gtest.h>

#include <cmath>

#include "gwsupport_host.hpp"

using namespace kelda::test;

namespace {

// Serves two roles below: a valid real signal for cwt, and the non-scalar that must be refused
// wherever a scalar is required.
const Var V8 = row(8);
Var s(const char *text = "mexh") { return str(text); }
Var n(double v = 3) { return scalar(v); }

// Adapts a validator that reports just a code to the four-parameter FormValidator signature by
// dropping the last two arguments. The pointer f is captured by value, so the returned lambda
// stays valid after this call ends.
FormValidator code_only(void (*f)(void *, int *)) {
  return [f](void *ctx, int *code, int *, int) { f(ctx, code); };
}

// Exactly one of content and content_k is set in each row of kMothers. The Content test calls
// content whenever content_k is null, so a row with neither would call through a null pointer.
struct Mother {
  const char *name;
  void (*form)(void *, int *);
  int scalars;  // positions that must be real scalars
  void (*content)(void *, int *, const double *, const double *, const int *);
  void (*content_k)(void *, int *, const double *, const double *, const int *, const int *);
};

const Mother kMothers[] = {
    {"sinus", sinus_form_validate, 3, sinus_content_validate, nullptr},
    {"poisson", poisson_form_validate, 3, poisson_content_validate, nullptr},
    {"mexihat", mexihat_form_validate, 3, mexihat_content_validate, nullptr},
    {"morlet", morlet_form_validate, 3, morlet_content_validate, nullptr},
    {"DOGauss", DOGauss_form_validate, 3, DOGauss_content_validate, nullptr},
    {"cauchy", cauchy_form_validate, 3, cauchy_content_validate, nullptr},
    {"Gauss", Gauss_form_validate, 4, nullptr, Gauss_content_validate},
    {"cmorlet", cmorlet_form_validate, 5, cmorlet_content_validate, nullptr},
    {"shanwavf", shanwavf_form_validate, 5, shanwavf_content_validate, nullptr},
    {"fbspwavf", fbspwavf_form_validate, 5, nullptr, fbspwavf_content_validate},
};

TEST(MotherWavelets, Forms) {
  for (const Mother &m : kMothers) {
    const int c = m.scalars;
    // With c = 3 these hold 3, 2, 5, 3 and 3 arguments. Putting the vector at index c - 1 shows
    // that the validator really checks as far as the table's scalars count says.
    Args all(c, n()), one_short(c - 1, n()), more(c + 2, n()), vector_last(c, n()), string_first(c, n());
    vector_last.back() = V8;
    string_first.front() = s();
    // The argument count stays at c and just slot 1 is empty, so this refusal is a different case
    // from one_short.
    Args missing_middle = all;
    missing_middle[1] = std::nullopt;
    check_forms(m.name, code_only(m.form),
                {{"every position a scalar", all, 0},
                 {"positions beyond are not looked at", more, 0},
                 {"one argument short", one_short, 20},
                 {"a vector at the last tested position", vector_last, 20},
                 {"a string first", string_first, 20},
                 {"a missing position", missing_middle, 20}});
  }
}

TEST(MotherWavelets, Content) {
  struct Row {
    const char *what;
    double a, b;
    int n, k, code;
  };
  // Ordered comparisons with NaN are false, so a check that merely refuses a >= b would let this
  // bound through.
  const double nan = std::nan("");
  // These rows run for the validators with an order too, so k is 2, which both accept; a 20 here
  // therefore comes from the bounds or the point count.
  const std::vector<Row> common = {{"-8 .. 8, 100 points", -8, 8, 100, 2, 0},
                                   {"two points", 0, 1, 2, 2, 0},
                                   {"bounds 5 and 5", 5, 5, 100, 2, 20},
                                   {"bounds in the wrong order", 1, -1, 100, 2, 20},
                                   {"one point", -8, 8, 1, 2, 20},
                                   {"no points", -8, 8, 0, 2, 20},
                                   {"a NaN bound", nan, 8, 100, 2, 20}};
  for (const Mother &m : kMothers) {
    // A fresh copy for each wavelet keeps the order rows added below from reaching the next one.
    std::vector<Row> rows = common;
    // Pins both ends of the accepted orders: 1 and 8 pass, 9 is refused.
    if (m.content_k == Gauss_content_validate) {
      rows.push_back({"order 8", -5, 5, 100, 8, 0});
      rows.push_back({"order 9", -5, 5, 100, 9, 20});
      rows.push_back({"order 1", -5, 5, 100, 1, 0});
    }
    // Pins the lower end: order 1 passes, 0 and -1 are refused.
    if (m.content_k == fbspwavf_content_validate) {
      rows.push_back({"order 0", -5, 5, 100, 0, 20});
      rows.push_back({"order -1", -5, 5, 100, -1, 20});
      rows.push_back({"order 1", -5, 5, 100, 1, 0});
    }
    check_content<Row>(m.name, rows, [&m](const Row &r, int *code) {
      if (m.content_k)
        m.content_k(nullptr, code, &r.a, &r.b, &r.n, &r.k);
      else
        m.content(nullptr, code, &r.a, &r.b, &r.n);
    });
  }
}

TEST(Wavefun, FormsAndContent) {
  // Both commands take a name and a scalar iteration count, so one table serves both.
  for (auto *form : {wavefun_form_validate, wavefun2_form_validate})
    check_forms("wavefun", code_only(form),
                {{"name, iterations", {s("db4"), n(8)}, 0},
                 {"a third argument is not looked at", {s("db4"), n(8), V8}, 0},
                 {"number for the name", {n(), n(8)}, 20},
                 {"vector of iterations", {s("db4"), V8}, 20},
                 {"name only", {s("db4")}, 20}});
  struct Row {
    const char *what;
    const char *name;
    int iterations, code, code2;  // wavefun, wavefun2
  };
  // The two expected codes differ just for mexh and cgau8: wavefun2 refuses continuous names that
  // wavefun accepts. The null-name row relies on the iteration count being tested before the name
  // is read.
  check_content<Row>("wavefun/wavefun2",
                     {{"continuous name", "mexh", 8, 0, 20},
                      {"discrete name", "db4", 8, 0, 0},
                      {"dual-tree name", "fa2", 8, 0, 0},
                      {"complex continuous name", "cgau8", 8, 0, 20},
                      {"in neither table", "db99", 8, 20, 20},
                      {"case matters", "MEXH", 8, 20, 20},
                      {"zero iterations", "db4", 0, 0, 0},
                      {"negative iterations: the name is not looked at", "db4", -1, 20, 20},
                      {"negative iterations and a null name", nullptr, -1, 20, 20}},
                     [](const Row &r, int *code) {
                       // No row expects -99, so a wavefun2 validator that never writes its code
                       // fails the comparison. The wavefun code goes back to check_content through
                       // the pointer.
                       int it = r.iterations, code2 = -99;
                       wavefun_content_validate(nullptr, code, r.name, &it);
                       wavefun2_content_validate(nullptr, &code2, r.name, &it);
                       EXPECT_EQ(code2, r.code2) << "wavefun2: " << r.what;
                     });
}

TEST(Cwt, FormsAndContent) {
  // Accepted rows also give the expected flow: 1 for a real signal, 2 for a complex one. A single
  // scalar scale is accepted with a real signal but refused with a complex one.
  check_forms("cwt", [](void *ctx, int *code, int *flow, int) { cwt_form_validate(ctx, code, flow); },
              {{"signal, scales, name", {V8, row(4), s()}, 0, 1},
               {"signal, one scale, name", {V8, n(2), s()}, 0, 1},
               {"complex signal, scales, name", {complex(1, 8), row(4), s()}, 0, 2},
               {"arguments beyond are not looked at", {V8, row(4), s(), n()}, 0, 1},
               {"complex signal, one scale", {complex(1, 8), n(2), s()}, 20},
               {"matrix signal", {matrix(4, 4), row(4), s()}, 20},
               {"scalar signal", {n(), row(4), s()}, 20},
               {"number for the name", {V8, row(4), n()}, 20},
               {"no name", {V8, row(4)}, 20}});
  struct Row {
    const char *what;
    const char *name;
    int code;
  };
  // Unlike wavefun2, cwt takes continuous names as well as discrete and dual-tree ones. The null
  // row requires the pointer to be tested before any character is read.
  check_content<Row>("cwt",
                     {{"continuous name", "morl", 0},
                      {"derivative of Gaussian", "DOG", 0},
                      {"discrete name", "db4", 0},
                      {"dual-tree name", "fa1", 0},
                      {"family name only", "gaus", 20},
                      {"lower-case DOG", "dog", 20},
                      {"empty", "", 20},
                      {"null", nullptr, 20}},
                     [](const Row &r, int *code) { cwt_content_validate(nullptr, code, r.name); });
}

}  // namespace
