// The discrete Meyer filter: the 61-tap FIR approximation of the Meyer scaling
// filter followed by one zero tap, 62 taps. The member number is not read.
#include "family.hpp"

#include "dmey_tables.inc"

namespace {

kelda::filters::bank_storage<std::size(dmey)> storage;

}  // namespace

extern "C" {

void dmey_analysis_initialize(int, filter_bank *bank) noexcept { storage.analysis(dmey, bank); }
void dmey_synthesis_initialize(int, filter_bank *bank) noexcept { storage.synthesis(dmey, bank); }

}  // extern "C"
