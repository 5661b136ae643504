// Helpers of the gateway-support suites: argument lists on the stand-in host.
#pragma once

#include <string>

#include "kelda.h"
#include "standin.hpp"

namespace kelda::test {

using standin::Host;
using standin::Var;
using standin::array;
using standin::complex;
using standin::empty;
using standin::mlist;
using standin::real;
using standin::str;
using standin::strings;

// Row vector, column vector and scalar of n values.
inline Var row(int n) { return real(1, n); }
inline Var col(int n) { return real(n, 1); }
inline Var scalar(double v) { return real(1, 1, {v}); }
inline Var matrix(int r, int c) { return real(r, c); }

// The text printed through the host console since the last clear.
inline std::string printed() { return standin::console_text(); }

}  // namespace kelda::test

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace kelda::test {

using Args = std::vector<std::optional<Var>>;

// One argument list of a form table and what the form validator makes of
// it: the code and the flow (kUntouched when the flow must not be written).
constexpr int kUntouched = -77;
struct FormCase {
  const char *what;
  Args args;
  int code;
  int flow = kUntouched;
};

// A form validator as (context, code, flow, input count); validators with
// other parameter lists are adapted by a lambda.
using FormValidator = std::function<void(void *, int *, int *, int)>;

inline void check_forms(const char *command, const FormValidator &validate, const std::vector<FormCase> &cases) {
  for (const FormCase &c : cases) {
    Host h(c.args);
    int code = -99, flow = kUntouched;
    standin::clear_console();
    validate(h.ctx(), &code, &flow, h.nin());
    EXPECT_EQ(code, c.code) << command << ": " << c.what;
    EXPECT_EQ(flow, c.flow) << command << ": " << c.what;
    // Validators print nothing themselves; only the host reports a
    // position it cannot resolve.
    for (const auto &p : standin::console())
      EXPECT_EQ(p.channel, standin::Channel::PrintError) << command << ": " << c.what << " printed " << p.text;
  }
}

// Content tables: each row carries `what` and the expected `code`; call
// runs the validator on the row.
template <class Row, class Call>
void check_content(const char *command, const std::vector<Row> &rows, Call call) {
  for (const Row &r : rows) {
    int code = -99;
    standin::clear_console();
    call(r, &code);
    EXPECT_EQ(code, r.code) << command << ": " << r.what;
    EXPECT_EQ(printed(), "") << command << ": " << r.what;
  }
}

}  // namespace kelda::test
