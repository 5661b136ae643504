// Kingsbury's 10-tap Q-shift filters of the dual-tree complex transform
// (8 decimals), ksq1 for the first tree and its reverse ksq2 for the second.
// Member 1's high-pass filters carry the opposite sign to the other
// orthogonal families; member 2's keep the usual one.
#include "family.hpp"

namespace {

using kelda::filters::table;

constexpr double ksq1[10] = {0, 0, -0.11430184, 0, 0.5875183, 0.76027237, 0.23389032, -0.08832942, 0, 0.03516384};
constexpr double ksq2[10] = {0.03516384, 0, -0.08832942, 0.23389032, 0.76027237, 0.5875183, 0, -0.11430184, 0, 0};

kelda::filters::bank_storage<10> storage;

table member_table(int member) {
  if (member == 1) return ksq1;
  if (member == 2) return ksq2;
  return {};
}

}  // namespace

extern "C" {

void kingsburyq_analysis_initialize(int member, filter_bank *bank) noexcept {
  if (storage.analysis_of(member_table(member), "ksq", member, bank) && member == 1)
    kelda::filters::negate_high(bank);
}

void kingsburyq_synthesis_initialize(int member, filter_bank *bank) noexcept {
  if (storage.synthesis_of(member_table(member), "ksq", member, bank) && member == 1)
    kelda::filters::negate_high(bank);
}

}  // extern "C"
