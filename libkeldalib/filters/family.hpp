// What every filter-family module shares: its bank storage and the way a
// bank is filled from the family's scaling filters. Internal to libkeldalib.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <span>

#include "kelda.h"
#include "../status.hpp"

namespace kelda::filters {

namespace status = kelda::status;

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
  // False (status set, nothing written) for a null bank.
  bool analysis(table decom, table recon, filter_bank *bank) noexcept {
    if (!status::present("an analysis initializer", {bank})) return false;
    const int n = static_cast<int>(decom.size());
    wrev(decom.data(), n, LowDecomFilCoef, n);
    qmf_wrev(recon.data(), n, HiDecomFilCoef, n);
    *bank = {n, LowDecomFilCoef, HiDecomFilCoef};
    status::clear();
    return true;
  }

  // Reconstruction pair: low-pass = `recon` as it stands, high-pass =
  // `decom` reversed with alternating signs (its first output keeps its sign).
  bool synthesis(table recon, table decom, filter_bank *bank) noexcept {
    if (!status::present("a synthesis initializer", {bank})) return false;
    const int n = static_cast<int>(recon.size());
    verbatim_copy(recon.data(), n, LowReconFilCoef, n);
    qmf_even(decom.data(), n, HiReconFilCoef, n);
    *bank = {n, LowReconFilCoef, HiReconFilCoef};
    status::clear();
    return true;
  }

  bool analysis(table h, filter_bank *bank) noexcept { return analysis(h, h, bank); }
  bool synthesis(table h, filter_bank *bank) noexcept { return synthesis(h, h, bank); }

  // The orthogonal bank of a member looked up by its module, where an empty
  // table means the family does not hold that member: the family's notice,
  // the status set, and the caller's bank left entirely as it was (so a bank
  // that was valid stays valid). True when the bank was filled.
  bool analysis_of(table h, const char *family, int member, filter_bank *bank) noexcept {
    return h.empty() ? unavailable(family, member) : analysis(h, bank);
  }
  bool synthesis_of(table h, const char *family, int member, filter_bank *bank) noexcept {
    return h.empty() ? unavailable(family, member) : synthesis(h, bank);
  }

 private:
  // The one-line notice for a member a family does not hold, for example
  // "db39 is not available!". The process goes on.
  static bool unavailable(const char *family, int member) noexcept {
    std::printf("%s%d is not available!\n", family, member);
    std::fflush(stdout);
    return status::refuse(KELDA_STATUS_ARGUMENT, "%s%d is not available", family, member);
  }
};

// Negates the high-pass filter of a filled bank (the dual-tree filter pairs
// use the opposite sign convention).
inline void negate_high(filter_bank *bank) noexcept {
  for (int i = 0; i < bank->length; ++i) bank->high[i] = -bank->high[i];
}

}  // namespace kelda::filters
