// The dual-tree transform, forward and inverse, 1-D and 2-D, and the
// combination of two trees: signal and matrix sizes, level counts, length
// tables and totals that are right for the call or arbitrary, the registry's
// dual-tree filters or filters of any length, later-stage filters missing,
// modes in and out of range.
#include <vector>

#include "fuzz_input.hpp"
#include "sizes.hpp"

namespace {

using fuzz::Array;
namespace sizes = kelda::sizes;

// The eight filters of a call, in the order of the 1-D functions: tree-1
// first-stage pair, tree-2 first-stage pair, tree-1 later-stage pair, tree-2
// later-stage pair. The 2-D functions read them as row and column pairs.
struct Filters {
  Array f[8];
  int L;
};

void bank_of(void (*init)(int, filter_bank *), int member, Array &low, Array &high) {
  filter_bank b{0, nullptr, nullptr};
  init(member, &b);
  low = Array::copy(b.low, b.length);
  high = Array::copy(b.high, b.length);
}

Filters tree_filters(fuzz::Input &in, bool synthesis) {
  Filters fs;
  if (in.flag()) {
    const auto first = synthesis ? farras_synthesis_initialize : farras_analysis_initialize;
    const auto later = synthesis ? kingsburyq_synthesis_initialize : kingsburyq_analysis_initialize;
    for (int t = 0; t < 2; ++t) {
      bank_of(first, t + 1, fs.f[2 * t], fs.f[2 * t + 1]);
      bank_of(later, t + 1, fs.f[4 + 2 * t], fs.f[5 + 2 * t]);
    }
    fs.L = 10;
  } else {
    fs.L = in.length(24);
    for (Array &a : fs.f) a = Array::input(in, fs.L);
  }
  if (in.byte() % 8 == 0)  // the later stage left out, as a one-level call may
    for (int k = 4; k < 8; ++k) fs.f[k] = Array::null();
  return fs;
}

// A 1-D length table: the right one for (n, L, N, mode), or arbitrary ints.
std::vector<int> length_table(fuzz::Input &in, int n, int L, int N, int mode) {
  if (in.flag() && N >= 1 && N <= 24 && mode >= ZPD && mode <= PER && n >= 1 && L >= 1) {
    std::vector<int> t(N + 2);
    t[N + 1] = n;
    for (int k = N; k >= 1; --k) t[k] = static_cast<int>(sizes::dwt_len(t[k + 1], L, mode));
    t[0] = t[1];
    return t;
  }
  return in.ints(in.length(26), 130);
}

// A coefficient vector's length: the one the sizes call for (when it is one
// an array may have), or arbitrary.
int total(fuzz::Input &in, long long right) {
  if (in.flag() && right >= 0 && right <= Array::kMax) return static_cast<int>(right);
  return in.length(3000);
}

void one_d(fuzz::Input &in, bool inverse) {
  Filters fs = tree_filters(in, inverse);
  const int n = in.length(150), N = in.level(), mode = in.mode();
  const std::vector<int> t = length_table(in, n, fs.L, N, mode);
  long long sum = 0;
  for (std::size_t k = 0; k + 1 < t.size(); ++k) sum += t[k];
  const int T = total(in, t.size() >= 2 ? sum : -1);
  const int tLen = static_cast<int>(t.size());
  Array (&f)[8] = fs.f;
  if (!inverse) {
    const Array x = Array::input(in, n);
    Array C1 = Array::output(T), C2 = Array::output(T);
    cowavedec(x, n, C1, C2, T, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], fs.L, t.data(), tLen, N, mode);
    fuzz::check({&x, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7]}, {&C1, &C2});
  } else {
    const Array C1 = Array::input(in, T), C2 = Array::input(in, T);
    Array out = Array::output(n);
    cowaverec(C1, C2, T, out, n, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], fs.L, t.data(), tLen, N, mode);
    fuzz::check({&C1, &C2, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7]}, {&out});
  }
}

// One 2-D tree; `separate` through the _a functions (row and column pairs).
void two_d(fuzz::Input &in, bool inverse, bool separate) {
  Filters fs = tree_filters(in, inverse);
  const int m = in.length(40), n = in.length(40), N = in.level(), mode = in.mode(), unused = in.size();
  const long long right = m >= 1 && n >= 1 && fs.L >= 1 && N >= 1 && mode >= ZPD && mode <= PER
                              ? sizes::dual_tree_total_2d(m, n, N, fs.L, mode, Array::kMax)
                              : -1;
  const int T = total(in, right);
  const long long area = m > 0 && n > 0 ? static_cast<long long>(m) * n : 0;
  Array (&f)[8] = fs.f;
  // Same filters for rows and columns: the first pair of each stage.
  if (!inverse) {
    const Array x = Array::input(in, area);
    Array C = Array::output(T);
    if (separate)
      cowavedec2a(x, m, n, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], fs.L, unused, C, T, N, mode);
    else
      cowavedec2(x, m, n, f[0], f[1], f[4], f[5], fs.L, unused, C, T, N, mode);
    fuzz::check({&x, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7]}, {&C});
  } else {
    const Array C = Array::input(in, T);
    Array out = Array::output(area);
    if (separate)
      cowaverec2a(C, T, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], fs.L, out, m, n, unused, N, mode);
    else
      cowaverec2(C, T, f[0], f[1], f[4], f[5], fs.L, out, m, n, unused, N, mode);
    fuzz::check({&C, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7]}, {&out});
  }
}

void combine(fuzz::Input &in, bool inverse) {
  const int T = in.length(300), r = in.size(20), c = in.size(20);
  const Array A = Array::input(in, T), B = Array::input(in, T);
  Array P = Array::output(T), Q = Array::output(T);
  (inverse ? copmr : copmd)(A, B, T, r, c, P, Q);
  fuzz::check({&A, &B}, {&P, &Q});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::Input in(data, size);
  switch (in.range(0, 7)) {
    case 0: one_d(in, false); break;
    case 1: one_d(in, true); break;
    case 2: two_d(in, false, false); break;
    case 3: two_d(in, true, false); break;
    case 4: two_d(in, false, true); break;
    case 5: two_d(in, true, true); break;
    case 6: combine(in, false); break;
    default: combine(in, true); break;
  }
  return 0;
}
