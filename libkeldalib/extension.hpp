// Internal checks of the extenders, for transforms that must know before
// extending whether a signal can take the extension.
#pragma once

namespace kelda::extension {

// True when wextend_1D_center can extend L samples to Lo in this mode.
bool center_fits(int L, int Lo, int mode) noexcept;

}  // namespace kelda::extension
