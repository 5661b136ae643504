// Form validators of the dual-tree commands on the stand-in host: each
// command's one accepted layout gives flow 1, and every near miss (one
// argument of another kind or size, one argument too few or too many) gives
// code 20 with the flow untouched. No validator prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gwsupport_host.hpp"

using namespace kelda::test;

namespace {

using Validator = void (*)(void *, int *, int *, int);

// One table row: the label printed on failure, the arguments in call order, and the expected code.
// There is no field for the expected flow, because run derives it: flow 1 where code is 0, and an
// untouched flow otherwise.
struct Case {
  std::string what;
  std::vector<Var> args;
  int code;  // 0: accepted as flow 1
};

// Runs every case through the validator; nIn is the number of arguments.
void run(const char *command, Validator validate, const std::vector<Case> &cases) {
  for (const Case &c : cases) {
    Host h;
    // Host is built from a braced list, whose length is fixed at compile time, so each argument
    // count has its own branch. The default branch reads args[5], so a table row must hold three
    // to six arguments; other counts need a new branch first.
    switch (c.args.size()) {
      case 3: h = Host{c.args[0], c.args[1], c.args[2]}; break;
      case 4: h = Host{c.args[0], c.args[1], c.args[2], c.args[3]}; break;
      case 5: h = Host{c.args[0], c.args[1], c.args[2], c.args[3], c.args[4]}; break;
      default: h = Host{c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5]}; break;
    }
    // 99 is none of the values a row can expect from a validator (0, 20 or flow 1), so an output
    // that was never written is told apart from a real answer. In a refused case flow must still
    // be 99.
    int code = 99, flow = 99;
    // Without this, text printed in an earlier case would count against the current one in the
    // printed() check below.
    kelda::standin::clear_console();
    validate(h.ctx(), &code, &flow, static_cast<int>(c.args.size()));
    EXPECT_EQ(code, c.code) << command << ": " << c.what;
    EXPECT_EQ(flow, c.code == 0 ? 1 : 99) << command << ": " << c.what;
    EXPECT_EQ(printed(), "") << command << ": " << c.what;
  }
}

// Filters: four rows, as many values in both matrices.
const Var F = matrix(4, 10);

// The sizes rule out a check by number of values alone: 4 x 10, 5 x 8 and 10 x 4 all hold 40
// values, yet only the first is accepted. A pair of equal 3 x 10 matrices shows that matching
// sizes are not enough without the four rows.
TEST(DualtreeForms, SignalLevelAndTwoFilterMatrices) {
  run("dualtree", dualtree_form_validate,
      {{"row signal", {row(64), scalar(3), F, F}, 0},
       {"column signal", {col(64), scalar(3), F, F}, 0},
       {"filters of 3 rows", {row(64), scalar(3), matrix(3, 10), matrix(3, 10)}, 20},
       {"4 x 10 and 4 x 12 filters", {row(64), scalar(3), F, matrix(4, 12)}, 20},
       {"second filters of 5 rows, as many values", {row(64), scalar(3), matrix(4, 10), matrix(5, 8)}, 20},
       {"filters transposed", {row(64), scalar(3), matrix(10, 4), matrix(10, 4)}, 20},
       {"complex filters", {row(64), scalar(3), complex(4, 10), complex(4, 10)}, 20},
       {"matrix signal", {matrix(8, 8), scalar(3), F, F}, 20},
       {"complex signal", {complex(1, 64), scalar(3), F, F}, 20},
       {"level a vector", {row(64), row(2), F, F}, 20},
       {"level a string", {row(64), str("3"), F, F}, 20},
       {"three inputs", {row(64), scalar(3), F}, 20},
       {"five inputs", {row(64), scalar(3), F, F, F}, 20}});
}

// The coefficients must be a complex vector in either direction: 1 x 40 and 40 x 1 pass, while 4 x
// 10 with the same 40 values fails. The lengths may likewise be a row or a column, but must be
// real.
TEST(DualtreeForms, InverseTakesComplexCoefficientsAndTheLengthVector) {
  run("idualtree", idualtree_form_validate,
      {{"complex row and lengths", {complex(1, 40), row(5), F, F}, 0},
       {"complex column", {complex(40, 1), col(5), F, F}, 0},
       {"real coefficients", {row(40), row(5), F, F}, 20},
       {"complex matrix of coefficients", {complex(4, 10), row(5), F, F}, 20},
       {"lengths a matrix", {complex(1, 40), matrix(2, 3), F, F}, 20},
       {"lengths complex", {complex(1, 40), complex(1, 5), F, F}, 20},
       {"filters of 3 rows", {complex(1, 40), row(5), matrix(3, 10), matrix(3, 10)}, 20},
       {"4 x 10 and 4 x 12 filters", {complex(1, 40), row(5), F, matrix(4, 12)}, 20},
       {"three inputs", {complex(1, 40), row(5), F}, 20}});
}

// The row signal that dualtree accepts is refused here, since the first argument must be a real
// matrix. The level stays a scalar as in the one-dimensional form.
TEST(DualtreeForms, TwoDimensionalTakesAMatrixAndALevel) {
  run("dualtree2D", dualtree2D_form_validate,
      {{"matrix and level", {matrix(24, 20), scalar(3), F, F}, 0},
       {"vector image", {row(64), scalar(3), F, F}, 20},
       {"complex image", {complex(24, 20), scalar(3), F, F}, 20},
       {"level a vector", {matrix(24, 20), col(2), F, F}, 20},
       {"filters of 3 rows", {matrix(24, 20), scalar(3), matrix(3, 10), matrix(3, 10)}, 20},
       {"4 x 10 and 4 x 12 filters", {matrix(24, 20), scalar(3), F, matrix(4, 12)}, 20},
       {"five inputs", {matrix(24, 20), scalar(3), F, F, scalar(1)}, 20}});
}

// The two inverses differ by one argument, the second coefficient vector, so the accepted layout
// of one serves as a refused case of the other.
TEST(DualtreeForms, TwoDimensionalInversesTakeASizeTableOfTwoColumns) {
  run("idualtree2D", idualtree2D_form_validate,
      {{"coefficients and size table", {complex(1, 1468), matrix(5, 2), F, F}, 0},
       {"size table of 3 columns", {complex(1, 1468), matrix(5, 3), F, F}, 20},
       {"size table a vector", {complex(1, 1468), row(2), F, F}, 20},
       {"real coefficients", {row(1468), matrix(5, 2), F, F}, 20},
       {"filters of 3 rows", {complex(1, 1468), matrix(5, 2), matrix(3, 10), matrix(3, 10)}, 20},
       {"4 x 10 and 4 x 12 filters", {complex(1, 1468), matrix(5, 2), F, matrix(4, 12)}, 20},
       {"five inputs", {complex(1, 1468), complex(1, 1468), matrix(5, 2), F, F}, 20}});
  // Both coefficient vectors must be complex and equally long: 1468 against 1467 is refused
  // although each would be a valid vector alone.
  run("icplxdual2D", icplxdual2D_form_validate,
      {{"two trees and size table", {complex(1, 1468), complex(1, 1468), matrix(5, 2), F, F}, 0},
       {"trees of other lengths", {complex(1, 1468), complex(1, 1467), matrix(5, 2), F, F}, 20},
       {"second tree real", {complex(1, 1468), row(1468), matrix(5, 2), F, F}, 20},
       {"size table of 3 columns", {complex(1, 1468), complex(1, 1468), matrix(5, 3), F, F}, 20},
       {"filters of 3 rows", {complex(1, 1468), complex(1, 1468), matrix(5, 2), matrix(3, 10), matrix(3, 10)}, 20},
       {"4 x 10 and 4 x 12 filters", {complex(1, 1468), complex(1, 1468), matrix(5, 2), F, matrix(4, 12)}, 20},
       {"four inputs", {complex(1, 1468), matrix(5, 2), F, F}, 20},
       {"six inputs", {complex(1, 1468), complex(1, 1468), matrix(5, 2), F, F, F}, 20}});
}

}  // namespace
