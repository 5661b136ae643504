// Vaidyanathan's 24-tap orthonormal filter (12 decimals). The member number is not read.
#include "family.hpp"

#include "vaidyanathan_tables.inc"

namespace {

kelda::filters::bank_storage<std::size(vaidyanathan)> storage;

}  // namespace

extern "C" {

void vaidyanathan_analysis_initialize(int, filter_bank *bank) noexcept { storage.analysis(vaidyanathan, bank); }
void vaidyanathan_synthesis_initialize(int, filter_bank *bank) noexcept { storage.synthesis(vaidyanathan, bank); }

}  // extern "C"
