// Plane blocks and plane frames of primitives.
//
// Plane block: nine doubles stored row by row: entries 0, 3, 6 the origin,
// 1, 4, 7 the first axis, 2, 5, 8 the second axis. Plane frame: twelve
// doubles: origin, unit first axis u, second axis v, unit normal n.
#pragma once

#include "maths/vecmath.h"

// The frame of a plane block: u = a / |a|, n = unit(a x b), v = n x u. 0, or
// -1 with "Degenerate plane defined\n" (information) when |a|^2 or |a x b|^2
// is below 1e-5.
int plane_frame_from_block(const double block[9], double frame[12]);
// The frame carried by T: origin with the offset, u and v without it, both
// made unit, n = unit(u x v). 0, or -1 with "Error: in evaluation of
// transformed plane normal vector\n" (error) when there is no normal.
int transform_plane_frame(const Transform4x3& t, const double frame[12], double out[12]);
// The plane block of a plane equation a, b, c, d: origin -d n (n as stored),
// the first axis from n by swapping its two larger components, the second n x u.
void plane_block_from_equation(const double equation[4], double block[9]);
