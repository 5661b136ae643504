// The entry point that Scilab's addinter calls once per command name, and
// the one wrapper around every command: a Refusal or any C++ exception
// becomes a Scilab error, and the current extension mode is put back.
#include <cstring>
#include <cwchar>
#include <new>

#include "args.hpp"

extern "C" {
#include "Scierror.h"
#include "api_scilab.h"
#include "c_gateway_prototype.h"  // before addfunction.h, which uses its types
#include "addfunction.h"
}

namespace kelda::gateway {

#define KELDA_COMMAND(name) void cmd_##name(Args &);
#include "commands.def"
#undef KELDA_COMMAND

namespace {

void raise(const Refusal &r) {
  if (!r.message.empty()) Scierror(999, "%s", r.message.c_str());
}

template <void (*Command)(Args &)>
int run(char *fname, void *ctx) {
  Args args(fname, ctx);
  try {
    ModeScope keep;
    Command(args);
    if (Command == &cmd_dwtmode) keep.release();  // the one command that sets the mode
  } catch (const Refusal &r) {
    raise(r);
  } catch (const std::bad_alloc &) {
    Scierror(999, "%s: not enough memory.\n", fname);
  } catch (...) {
    Scierror(999, "%s: internal error.\n", fname);
  }
  return 0;
}

struct Command {
  const wchar_t *name;
  OLDGW_FUNC gateway;
};

#define KELDA_COMMAND(name) {L"" #name, &run<cmd_##name>},
constexpr Command commands[] = {
#include "commands.def"
};
#undef KELDA_COMMAND

}  // namespace
}  // namespace kelda::gateway

extern "C" __attribute__((visibility("default"))) int kelda_toolbox(wchar_t *name) {
  for (const auto &c : kelda::gateway::commands) {
    if (std::wcscmp(c.name, name) == 0) {
      addCStackFunction(name, c.gateway, L"kelda_toolbox");
      return 1;
    }
  }
  return 0;
}
