// Seam unwrapping of (u, v) lists on closed surfaces: a projection puts every
// value inside the surface's box, so a list that crosses the seam jumps by
// about one period there. The jumps are taken out by whole periods.
#pragma once

#include "maths/vecmath.h"

// uv: count pairs (u, v), changed in place. The u values are treated when
// uclosed is 1 (period box.umax - box.umin), then the v values when vclosed is
// 1. A step of more than half a period shifts the value and the ones after it
// by whole periods until the next unshifted value lies within 0.4 of a period
// of the shifted one; a list that was shifted is moved back by one period when
// its mean lies outside the box. A direction whose period is not positive is
// left alone. Always 0.
int unwrap_closed_uv_values(double* uv, int count, int uclosed, int vclosed, const UvBox& box);
