// Coiflet filters coif1 ... coif17, 6N taps. The storage holds the longest
// member (coif17, 102 taps), so every member yields its full bank.
#include "family.hpp"

#include "coiflets_tables.inc"

namespace {

using kelda::filters::table;
kelda::filters::bank_storage<kelda::filters::longest(coif_members)> storage;

table member_table(int member) { return member >= 1 && member <= 17 ? coif_members[member - 1] : table{}; }

}  // namespace

extern "C" {

void coiflets_analysis_initialize(int member, filter_bank *bank) noexcept {
  storage.analysis_of(member_table(member), "coif", member, bank);
}

void coiflets_synthesis_initialize(int member, filter_bank *bank) noexcept {
  storage.synthesis_of(member_table(member), "coif", member, bank);
}

}  // extern "C"
