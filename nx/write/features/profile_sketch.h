// The profile sketch the sweeping creators put their curves on.
#pragma once

#include "platform/nx/nx_tokens.h"

// The run's profile sketch names "SKETCH_<n>": the last number given (0 before the first). A
// number whose name a sketch of the work part already holds is passed over, so that a profile
// never reopens a sketch written from the model.
struct Profile_Sketch_Names {
    int last = 0;
};
extern Profile_Sketch_Names profile_sketch_names;

// Whether a sketch of the work part is named `name`.
bool sketch_name_in_use(const char* name);

// A sketch "SKETCH_<n>" of the curves on the plane (origin, x axis, y axis) into *sketch. 0, or
// -1 on any failure with *sketch NULL_TAG (the caller then goes on with the bare curves). The
// sketch is terminated, the WCS put back and the temporary coordinate system deleted on every
// path once they were made.
int create_profile_sketch_ug(const tag_t* curves, int count, const double plane[9], tag_t* sketch);
