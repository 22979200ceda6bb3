// The curves where a plane cuts a body, as objects of the body's part: each piece the kernel's
// plane section gives a line, an arc or a spline (in that order of preference), members of the
// body (never cycled or saved with the part; an undo mark takes them away, the part's close
// drops them). These helpers write no journal line of their own.
#pragma once

#include "platform/nx/core/store.h"

#include <vector>

namespace nx {

// The body's section curves at the plane through origin with the normal (part units, the normal
// not zero), appended in the kernel's order. 0, NX_status_wrong_type for no solid or sheet body,
// NX_status_bad_value for a zero or non-finite plane, NX_status_kernel_failed; a plane that
// misses the body adds none and is no failure.
int section_curve_objects(Part& part, Object& body, const double origin[3], const double normal[3],
                          std::vector<tag_t>* curves);

// The box of a solid body (min x y z, max x y z, part units). 0, NX_status_wrong_type,
// NX_status_kernel_failed.
int section_body_box(const Part& part, const Object& body, double box[6]);

} // namespace nx
