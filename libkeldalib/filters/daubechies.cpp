// Daubechies extremal-phase (minimum-phase) filters db1 ... db38, 2N taps.
// db26 ... db38 are exported as data.
#include "family.hpp"

#include "daubechies_tables.inc"

namespace {

using kelda::filters::table;
kelda::filters::bank_storage<kelda::filters::longest(db_members)> storage;

table member_table(int member) { return member >= 1 && member <= 38 ? db_members[member - 1] : table{}; }

}  // namespace

extern "C" {

void daubechies_analysis_initialize(int member, filter_bank *bank) noexcept {
  storage.analysis_of(member_table(member), "db", member, bank);
}

void daubechies_synthesis_initialize(int member, filter_bank *bank) noexcept {
  storage.synthesis_of(member_table(member), "db", member, bank);
}

}  // extern "C"
