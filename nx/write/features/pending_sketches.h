// The profile sketch the sweeping creators put their curves on.
#pragma once

#include "platform/nx/nx_tokens.h"

// A sketch "SKETCH_<n>" of the curves on the plane (origin, x axis, y axis) into *sketch. 0, or
// -1 on any failure (the caller then goes on with the bare curves).
int create_profile_sketch_ug(const tag_t* curves, int count, const double plane[9], tag_t* sketch);
