/*
 * Keeps one status code and message per thread, which a refusal overwrites, clear() resets and the
 * two exported getters read.
 */
#include "status.hpp"

#include <cstdarg>
#include <cstdio>

namespace {

thread_local int g_code = KELDA_STATUS_OK;
thread_local char g_message[256] = "";

}  // namespace

namespace kelda::status {

void clear() noexcept {
  g_code = KELDA_STATUS_OK;
  g_message[0] = '\0';
}

bool refuse(int code, const char *fmt, ...) noexcept {
  g_code = code;
  std::va_list args;
  va_start(args, fmt);
  std::vsnprintf(g_message, sizeof g_message, fmt, args);
  va_end(args);
  return false;
}

bool present(const char *call, std::initializer_list<const void *> arrays) noexcept {
  for (const void *a : arrays)
    if (a == nullptr) return refuse(KELDA_STATUS_NULL, "%s: null array or name", call);
  return true;
}

}  // namespace kelda::status

extern "C" {

KELDA_API int kelda_status(void) noexcept { return g_code; }

// Points into the calling thread's own buffer, so the next refusal or clear() on that thread
// changes the text; copy it to keep it.
KELDA_API const char *kelda_status_message(void) noexcept { return g_message; }

}
