// Squaring of the directions of a CSG solid's operands before the solid is
// rebuilt as features: directions parallel or antiparallel within 1e-7 become
// exactly so, directions almost along a coordinate axis become that axis, and
// directions perpendicular within 1e-4 become exactly perpendicular.
#pragma once

#include "gco/primitive_normalise.h"

// The directions of the records' planes (normals), axes and plain directions,
// squared in place. Zero-length directions and excluded records are left
// alone. 0.
int align_csg_directions(Csg_Operand_Geometry* records, int count);
