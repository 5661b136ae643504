// Why the last call on this thread wrote nothing. Every exported function
// clears the status when it completes and sets it when it refuses a call or
// cannot get its scratch memory; callers read it with kelda_status().
#pragma once

#include <initializer_list>

#include "kelda.h"

namespace kelda::status {

// The call completed.
void clear() noexcept;

// Records a refusal (a printf-style message, cut at the message buffer's
// size) and returns false, so that a check can read
//     if (!fits) return status::refuse(KELDA_STATUS_SIZE, "...", ...);
bool refuse(int code, const char *fmt, ...) noexcept __attribute__((format(printf, 2, 3)));

// True when none of the arrays is null; else refuses with KELDA_STATUS_NULL
// ("<call>: null array"). Pass the arrays of positive length a call reads or
// writes, and names the call reads.
bool present(const char *call, std::initializer_list<const void *> arrays) noexcept;

}  // namespace kelda::status
