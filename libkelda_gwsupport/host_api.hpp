// The host's gateway API as this library sees it: Scilab's own headers, or
// the stand-in host of the unit tests and the fuzzer (KELDA_STANDIN_HOST).
// Both declare the same functions with the same parameters.
#pragma once

#include <cstddef>
#include <cstdlib>

#ifdef KELDA_STANDIN_HOST
#include "standin_host.h"
#else
extern "C" {
#include "Scierror.h"
#include "api_scilab.h"
#include "sciprint.h"
}
#endif

namespace kelda::gw {

// The allocator of the arrays handed to callers, who release them with free.
inline void *host_malloc(std::size_t bytes) noexcept {
#ifdef KELDA_STANDIN_HOST
  return kelda_standin_malloc(bytes);
#else
  return std::malloc(bytes);
#endif
}

}  // namespace kelda::gw
