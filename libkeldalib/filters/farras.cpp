// Farras first-stage filters of the dual-tree complex transform, fa1 for the
// first tree and fa2 for the second, 10 taps (14 decimals). Their high-pass
// filters carry the opposite sign to the other orthogonal families.
#include "family.hpp"

namespace {

using kelda::filters::table;

constexpr double a = 0.01122679215254;
constexpr double b = 0.08838834764832;
constexpr double c = 0.69587998903400;

constexpr double fa1[10] = {0, a, a, -b, b, c, c, b, -b, 0};
constexpr double fa2[10] = {0, 0, -b, b, c, c, b, -b, a, a};

kelda::filters::bank_storage<10> storage;

table member_table(int member) {
  if (member == 1) return fa1;
  if (member == 2) return fa2;
  return {};
}

}  // namespace

extern "C" {

void farras_analysis_initialize(int member, filter_bank *bank) noexcept {
  if (storage.analysis_of(member_table(member), "fa", member, bank)) kelda::filters::negate_high(bank);
}

void farras_synthesis_initialize(int member, filter_bank *bank) noexcept {
  if (storage.synthesis_of(member_table(member), "fa", member, bank)) kelda::filters::negate_high(bank);
}

}  // extern "C"
