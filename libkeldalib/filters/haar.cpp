// The Haar filter, 1/sqrt(2), 1/sqrt(2). The member number is not read.
#include <numbers>

#include "family.hpp"

namespace {

constexpr double haar[2] = {std::numbers::sqrt2 / 2, std::numbers::sqrt2 / 2};
kelda::filters::bank_storage<2> storage;

}  // namespace

extern "C" {

void haar_analysis_initialize(int, filter_bank *bank) noexcept { storage.analysis(haar, bank); }
void haar_synthesis_initialize(int, filter_bank *bank) noexcept { storage.synthesis(haar, bank); }

}  // extern "C"
