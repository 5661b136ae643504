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
