// The sweep direction of a tabulated cylinder whose directrix is a straight
// two-point string.
#pragma once

#include "maths/vecmath.h"

struct GCO_Tcyl;

// d = unit(P1 - P0) of the directrix's one section of two points P0, P1, and
// the positions lo = d.P0, hi = d.P1 of its ends along it. 0, or -1 when the
// directrix is another string or shorter than 1e-8 (outputs unset).
int tcyl_line_direction(const GCO_Tcyl* tcyl, Vec3* d, double* lo, double* hi);
