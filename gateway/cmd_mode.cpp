// dwtmode: the toolbox's current extension mode.
#include "args.hpp"

namespace kelda::gateway {

// dwtmode()         prints the current mode
// dwtmode("status") returns its name
// dwtmode(name)     makes `name` the current mode
void cmd_dwtmode(Args &a) {
  a.outputs(1);
  if (a.in() == 0) {
    dwt_print();
    a.no_output();
    return;
  }
  if (a.in() != 1 || !a.is_string(1)) a.check(20);
  const std::string name = a.text(1);
  if (name == "status") {
    a.output_text(1, mode_name(getdwtMode()));
    return;
  }
  use_mode(a, name);
  a.no_output();
}

}  // namespace kelda::gateway
