// Beylkin's 18-tap orthonormal filter (12 decimals). The member number is not read.
#include "family.hpp"

#include "beylkin_tables.inc"

namespace {

kelda::filters::bank_storage<std::size(beylkin)> storage;

}  // namespace

extern "C" {

void beylkin_analysis_initialize(int, filter_bank *bank) noexcept { storage.analysis(beylkin, bank); }
void beylkin_synthesis_initialize(int, filter_bank *bank) noexcept { storage.synthesis(beylkin, bank); }

}  // extern "C"
