// Daubechies least-asymmetric filters (symlets) sym2 ... sym20, 2N taps.
#include "family.hpp"

#include "symlets_tables.inc"

namespace {

using kelda::filters::table;
kelda::filters::bank_storage<kelda::filters::longest(sym_members)> storage;

// The tables start at sym2, so member 2 reads entry 0 and member 20 entry 18; others get an empty
// table.
table member_table(int member) { return member >= 2 && member <= 20 ? sym_members[member - 2] : table{}; }

}  // namespace

extern "C" {

void symlets_analysis_initialize(int member, filter_bank *bank) noexcept {
  // The result is dropped, so callers learn of a refusal from the status.
  storage.analysis_of(member_table(member), "sym", member, bank);
}

void symlets_synthesis_initialize(int member, filter_bank *bank) noexcept {
  storage.synthesis_of(member_table(member), "sym", member, bank);
}

}  // extern "C"
