/*
 * Builds, reads, checks and writes the size table that goes with a packed 2-D coefficient vector.
 * A table stays as two int columns here, and pairs() interleaves them when a sizes:: routine needs
 * the library's layout. A table given by the user passes through read_table, then through
 * require_packing or require_table, which index rows 0, 1 and N + 1 without testing that they
 * exist.
 */
#include "table2d.hpp"

#include <cmath>

namespace kelda::gateway {

std::vector<int> SizeTable::pairs() const {
  std::vector<int> S(2 * rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    S[2 * k] = rows[k];
    S[2 * k + 1] = cols[k];
  }
  return S;
}

SizeTable size_table(int m, int n, int N, int F, int mode) {
  SizeTable t;
  t.N = N;
  t.rows.assign(static_cast<std::size_t>(N) + 2, 0);
  t.cols = t.rows;
  t.rows[static_cast<std::size_t>(N) + 1] = m;
  t.cols[static_cast<std::size_t>(N) + 1] = n;
  // Filled from the matrix down, since each entry needs the one above it. With m = 100, F = 4 and
  // an ordinary mode, rows[2] is 51 and rows[1] is 27 for N = 2.
  for (std::size_t k = static_cast<std::size_t>(N); k >= 1; --k) {
    t.rows[k] = static_cast<int>(sizes::dwt_len(t.rows[k + 1], F, mode));
    t.cols[k] = static_cast<int>(sizes::dwt_len(t.cols[k + 1], F, mode));
  }
  t.rows[0] = t.rows[1];
  t.cols[0] = t.cols[1];
  return t;
}

long long table_total(const SizeTable &t, long long limit) {
  // The temporary vector lives until the full expression ends, so its pointer stays valid during
  // the call.
  return sizes::table_total(t.pairs().data(), t.N, limit);
}

SizeTable read_table(const Args &a, int pos) {
  const Matrix m = a.matrix(pos);
  if (m.rows < 3 || m.cols != 2)
    a.refuse("the size table (argument #%d) must have at least 3 rows and 2 columns, not %d-by-%d.", pos, m.rows,
             m.cols);
  SizeTable t;
  t.N = m.rows - 2;
  t.rows.resize(static_cast<std::size_t>(m.rows));
  t.cols.resize(static_cast<std::size_t>(m.rows));
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < m.rows; ++i) {
      const double v = m.data[i + static_cast<long long>(m.rows) * j];
      // Entries must pass this test before the cast below, which is undefined for doubles outside
      // int.
      if (!std::isfinite(v) || v != std::floor(v) || v < 1 || v > INT_MAX)
        a.refuse("the size table (argument #%d) must hold positive integers; entry (%d, %d) is %g.", pos, i + 1,
                 j + 1, v);
      (j == 0 ? t.rows : t.cols)[static_cast<std::size_t>(i)] = static_cast<int>(v);
    }
  return t;
}

void require_packing(const Args &a, const SizeTable &t, int pos, long long count) {
  if (t.rows[0] != t.rows[1] || t.cols[0] != t.cols[1])
    a.refuse("the size table (argument #%d) must repeat the approximation's size in its first two rows.", pos);
  constexpr long long huge = 1LL << 60;  // a bound that no sum of int areas below it overflows
  // A negative total means the bound was passed, so the message prints "more than" and the bound.
  const long long total = table_total(t, huge);
  if (total != count)
    a.refuse("the size table (argument #%d) describes %s%lld coefficients, the coefficient vector has %lld.", pos,
             total < 0 ? "more than " : "", total < 0 ? huge : total, count);
}

bool require_table(const Args &a, const SizeTable &t, int pos, long long count, int F) {
  require_packing(a, t, pos, count);
  const std::vector<int> S = t.pairs();
  const int last = t.N + 1;
  const sizes::Reading r = sizes::table_reading(S.data(), t.N, t.rows[last], t.cols[last], F);
  if (r == sizes::Reading::none)
    a.refuse("the size table (argument #%d) is not that of a decomposition with filters of length %d.", pos, F);
  return sizes::reads_periodic(r, getdwtMode());
}

void output_table(const Args &a, int slot, const SizeTable &t) {
  const int n = t.N + 2;
  double *S = a.output(slot, n, 2);
  // Column-major: row counts fill S[0 .. n-1], column counts S[n .. 2n-1].
  for (int k = 0; k < n; ++k) {
    S[k] = t.rows[static_cast<std::size_t>(k)];
    S[k + n] = t.cols[static_cast<std::size_t>(k)];
  }
}

}  // namespace kelda::gateway
