// The rules a sweep along a path (Sweep_Path) obeys, shared by the calls that make one and by
// the part loader, so that a loaded sweep is one the calls would have made.
#pragma once

#include "platform/nx/core/store.h"

#include <cstddef>
#include <string>

namespace nx {

// 0, or the status that refuses the sweep (NX_status_bad_value for lists that do not hold
// together, NX_status_not_built for a method or setting the stand-in does not build) with
// *problem saying what is wrong. inputs: how many objects the feature was made from.
int check_sweep_path(const Sweep_Path& path, std::size_t inputs, std::string* problem);

// The number of objects the strings name.
std::size_t sweep_string_objects(const Sweep_Strings& strings);

} // namespace nx
