// What every filter-family module shares: its bank storage and the way a
// bank is filled from the family's scaling filters. Internal to libkeldalib.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <span>

#include "kelda.h"

namespace kelda::filters {

using table = std::span<const double>;

// Length of the longest table: what a module's storage must hold.
template <std::size_t M>
constexpr std::size_t longest(const table (&tables)[M]) {
  std::size_t n = 0;
  for (const table t : tables) n = std::max(n, t.size());
  return n;
}

// The four coefficient arrays behind a module's banks. The analysis
// functions write only the two decomposition arrays, the synthesis functions
// only the two reconstruction arrays, so one bank of each direction can be
// held at a time. Capacity is the module's longest filter, so no member
// writes past the end.
template <std::size_t Capacity>
struct bank_storage {
  double LowDecomFilCoef[Capacity] = {};
  double HiDecomFilCoef[Capacity] = {};
  double LowReconFilCoef[Capacity] = {};
  double HiReconFilCoef[Capacity] = {};

  // Decomposition pair: low-pass = `decom` reversed, high-pass = `recon`
  // with alternating signs (its last tap keeps its sign). For an orthogonal
  // wavelet both are the scaling filter; a biorthogonal one passes the filter
  // its synthesis low-pass copies as `recon`. Both have the same length.
  void analysis(table decom, table recon, filter_bank *bank) noexcept {
    const int n = static_cast<int>(decom.size());
    bank->length = n;
    wrev(decom.data(), n, LowDecomFilCoef, n);
    qmf_wrev(recon.data(), n, HiDecomFilCoef, n);
    bank->low = LowDecomFilCoef;
    bank->high = HiDecomFilCoef;
  }

  // Reconstruction pair: low-pass = `recon` as it stands, high-pass =
  // `decom` reversed with alternating signs (its first output keeps its sign).
  void synthesis(table recon, table decom, filter_bank *bank) noexcept {
    const int n = static_cast<int>(recon.size());
    bank->length = n;
    verbatim_copy(recon.data(), n, LowReconFilCoef, n);
    qmf_even(decom.data(), n, HiReconFilCoef, n);
    bank->low = LowReconFilCoef;
    bank->high = HiReconFilCoef;
  }

  void analysis(table h, filter_bank *bank) noexcept { analysis(h, h, bank); }
  void synthesis(table h, filter_bank *bank) noexcept { synthesis(h, h, bank); }

  // The orthogonal bank of a member looked up by its module, where an empty
  // table means the family does not hold that member: the family's notice
  // and an empty bank.
  void analysis_of(table h, const char *family, int member, filter_bank *bank) noexcept;
  void synthesis_of(table h, const char *family, int member, filter_bank *bank) noexcept;

  // A member the module does not hold: an empty bank over the module's
  // arrays, whose contents stay as they were.
  void empty_analysis(filter_bank *bank) noexcept {
    bank->length = 0;
    bank->low = LowDecomFilCoef;
    bank->high = HiDecomFilCoef;
  }
  void empty_synthesis(filter_bank *bank) noexcept {
    bank->length = 0;
    bank->low = LowReconFilCoef;
    bank->high = HiReconFilCoef;
  }
};

// The one-line notice for a member a family does not hold, for example
// "db39 is not available!". The process goes on.
inline void report_unavailable(const char *family, int member) noexcept {
  std::printf("%s%d is not available!\n", family, member);
  std::fflush(stdout);
}

template <std::size_t Capacity>
void bank_storage<Capacity>::analysis_of(table h, const char *family, int member, filter_bank *bank) noexcept {
  if (h.empty()) {
    report_unavailable(family, member);
    empty_analysis(bank);
  } else {
    analysis(h, bank);
  }
}

template <std::size_t Capacity>
void bank_storage<Capacity>::synthesis_of(table h, const char *family, int member, filter_bank *bank) noexcept {
  if (h.empty()) {
    report_unavailable(family, member);
    empty_synthesis(bank);
  } else {
    synthesis(h, bank);
  }
}

// Negates the high-pass filter of a filled bank (the dual-tree filter pairs
// use the opposite sign convention).
inline void negate_high(filter_bank *bank) noexcept {
  for (int i = 0; i < bank->length; ++i) bank->high[i] = -bank->high[i];
}

}  // namespace kelda::filters
