// The size table of a 2-D decomposition as the commands take and return it:
// Scilab's (N+2)-by-2 matrix (all row counts, then all column counts), the
// library's pairs (rows, columns of row k at 2k, 2k + 1), and the checks
// that a table describes the coefficient vector beside it. A size table is
// two 1-D length vectors side by side (the row counts and the column
// counts), so its level rules are the 1-D rules of sizes.hpp applied to each.
#pragma once

#include <vector>

#include "args.hpp"
#include "sizes.hpp"

namespace kelda::gateway {

struct SizeTable {
  int N = 0;                     // levels
  std::vector<int> rows, cols;   // N + 2 entries each
  std::vector<int> pairs() const;  // the library's layout, 2 (N + 2) ints
  long long area(int k) const {
    const auto i = static_cast<std::size_t>(k);
    return static_cast<long long>(rows[i]) * cols[i];
  }
};

// The N-level table of an m x n matrix with filters of length F in `mode`.
SizeTable size_table(int m, int n, int N, int F, int mode);

// The coefficients a table describes, 4 |row 1| + 3 (|row 2| + ... + |row N|),
// or -1 once the count passes `limit`.
long long table_total(const SizeTable &t, long long limit);

// Reads the size table at argument `pos` (the form validator has checked a
// real matrix of two columns): at least 3 rows of positive integers.
SizeTable read_table(const Args &a, int pos);

// The table describes `count` coefficients: its first two rows are equal and
// its total is `count`. Enough for the commands that only read blocks of C.
void require_packing(const Args &a, const SizeTable &t, int pos, long long count);

// The table is that of a decomposition with filters of length F (packing
// included). Returns whether its levels are inverted periodically: a PER
// table is recognised by its sizes, and where both readings fit, the
// current mode decides.
bool require_table(const Args &a, const SizeTable &t, int pos, long long count, int F);

// Writes a table as output `slot`: an (N+2)-by-2 real matrix.
void output_table(const Args &a, int slot, const SizeTable &t);

}  // namespace kelda::gateway
