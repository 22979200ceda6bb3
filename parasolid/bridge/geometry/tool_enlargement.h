// The tools of a CSG solid's subtractions enlarged by a small distance before the solid is
// built, so that a subtracted primitive passes cleanly through the faces it cuts; psurfaces that
// split operations use are widened by the same distance. The ZID records change in place.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Prswp;

// The rotational sweep's profile plane normal n = unit(x axis x y axis) and in-plane axis
// m = unit(sweep axis x n). 0, or -1 without a profile or for degenerate vectors.
int compute_plane_normal_axes(const GCO_Prswp* sweep, Vec3* in_plane_axis, Vec3* normal);

// Marks the second operand of every Subtract (a primitive, or both operands of the operation it
// names, followed on through operations, each operation once; numbers outside the list are
// passed over) and enlarges each marked primitive once by the distance (scale_factor x 1e-6 for
// a negative one): a cylinder's ends move apart along its axis, a linear sweep's limits move
// out, a rotational sweep of less than 3 radians moves away from its axis, a plane moves by
// (1 - 2 (code - 4)) x the distance against its normal (code the operation it stands in). The
// first operand of every Split that is a psurface has its open sides widened. Always 0.
int enlarge_subtraction_tools(GCO_Block* block, int csol_id, double distance);
