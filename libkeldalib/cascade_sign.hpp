// The sign of a discrete wavelet function as the toolbox gives it. The
// cascade from one detail coefficient yields the wavelet function up to
// sign; coiflets, symlets and dmey (rows 2, 3, 7 of wif) come out with the
// opposite sign to the toolbox's, and a biorthogonal wavelet's cascade is
// always negated. Header-only, so that the library's sampling over the
// support and the gateway's wavefun share it.
#pragma once

#include "kelda.h"

namespace kelda::cascade {

constexpr bool negated(const wavelet_identity &row) noexcept {
  return row.type != 0 || row.family == 2 || row.family == 3 || row.family == 7;
}

}  // namespace kelda::cascade
