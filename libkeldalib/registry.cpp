// The constant tables of the library, defined once and exported as data.
#include "kelda.h"

extern "C" {

const extension_identity ei[extensionIdentityNum] = {
    {"zpd", ZPD},   {"symh", SYMH}, {"symw", SYMW}, {"asymh", ASYMH}, {"asymw", ASYMW}, {"sp0", SP0},
    {"sp1", SP1},   {"ppd", PPD},   {"per", PER},   {"spd", SP1},     {"sym", SYMH},    {"asym", ASYMH},
    {"ZPD", ZPD},   {"SYMH", SYMH}, {"SYMW", SYMW}, {"ASYMH", ASYMH}, {"ASYMW", ASYMW}, {"SP0", SP0},
    {"SP1", SP1},   {"PPD", PPD},   {"PER", PER},   {"SPD", SP1},     {"SYM", SYMH},    {"ASYM", ASYMH},
};

}  // extern "C"
