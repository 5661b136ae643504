// Shared internals of the gateway-support modules.
#pragma once

#include "kelda.h"

namespace kelda::gw {

// Number of dimensions of the variable behind a host handle (2 for a matrix,
// more for an N-D array, 0 for lists); false, after the host printed its
// error, when the host cannot say.
bool array_rank(void *ctx, int *handle, int *rank) noexcept;
// The same by input position; 0 when the position cannot be resolved.
int rank_at(void *ctx, int position) noexcept;

}  // namespace kelda::gw
