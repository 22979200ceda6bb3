// The vase primitive: a planar profile turned about an axis in its plane,
// from a start angle to an end angle; an open profile is closed by the axis.
#pragma once

#include <vector>

#include "maths/vecmath.h"

struct GCO_Block;

// The characteristics in host doubles and the profile curves of the entry's
// links. status 0, 1991, 1992, 1999, or 1889 when a field or a link lies
// beyond its record.
void get_vase_data_v4(int model, int primitive, int* count, std::vector<int>* curves,
                      double point[3], double direction[3], double* start, double* end,
                      int* status);
// The axis against the contour plane (in the primitive's space): -1 when the
// plane is degenerate or the axis not parallel to it; an axis off the plane
// is reported (read status 1) and the plane moved onto it. 0 or -1.
int check_vase_axis(const double point[3], const double direction[3], double plane[9]);
// The profile against the axis (in model space): a closed profile with a
// straight curve on the axis is opened there; an open one loses the curves
// that lie on the axis at its ends and has its ends snapped onto the axis.
// closure: the profile's start, its foot on the axis, its end and its foot.
// 0, or -1 when the open ends fall together or no curve is left.
int close_vase_profile(GCO_Block* block, std::vector<int>* domain, int* closed,
                       const double point[3], Vec3* direction, const double frame[12],
                       double closure[12]);

void read_vase_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                        const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                        int* status);
