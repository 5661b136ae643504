// Legendre filters legd1 ... legd9, 2N taps: symmetric, summing to sqrt(2),
// not orthonormal. Each is sqrt(2) times integers over a power of two; the
// outermost tap is C(4N-2, 2N-1) / 2^(4N-2).
#include <array>
#include <initializer_list>
#include <numbers>

#include "family.hpp"

namespace {

using kelda::filters::table;
constexpr int kLongest = 18;  // legd9

struct legendre_member {
  int length;
  std::array<double, kLongest> h;
};

// From the first half of the numerators; the second half mirrors it.
constexpr legendre_member from_half(std::initializer_list<long> half, double denominator) {
  legendre_member m{2 * static_cast<int>(half.size()), {}};
  int i = 0;
  for (const long n : half) {
    const double v = std::numbers::sqrt2 * static_cast<double>(n) / denominator;
    m.h[i] = v;
    m.h[m.length - 1 - i] = v;
    ++i;
  }
  return m;
}

constexpr legendre_member members[] = {
    from_half({1}, 2),
    from_half({5, 3}, 16),
    from_half({63, 35, 30}, 256),
    from_half({429, 231, 189, 175}, 2048),
    from_half({12155, 6435, 5148, 4620, 4410}, 65536),
    from_half({88179, 46189, 36465, 32175, 30030, 29106}, 524288),
    from_half({1300075, 676039, 529074, 461890, 425425, 405405, 396396}, 8388608),
    from_half({9694845, 5014575, 3900225, 3380195, 3086265, 2909907, 2807805, 2760615}, 67108864),
    from_half({583401555, 300540195, 232676280, 200583000, 182010500, 170361828, 162954792, 158520648, 156434850},
              4294967296.0),
};

kelda::filters::bank_storage<kLongest> storage;

table member_table(int member) {
  if (member < 1 || member > 9) return {};
  const legendre_member &m = members[member - 1];
  return {m.h.data(), static_cast<std::size_t>(m.length)};
}

}  // namespace

extern "C" {

void legendre_analysis_initialize(int member, filter_bank *bank) noexcept {
  storage.analysis_of(member_table(member), "legd", member, bank);
}

void legendre_synthesis_initialize(int member, filter_bank *bank) noexcept {
  storage.synthesis_of(member_table(member), "legd", member, bank);
}

}  // extern "C"
