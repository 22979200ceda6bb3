// The sweep primitive: a profile moved along a spine, guided by a reference
// plane and an axis system, all named by the primitive's extra pointers.
// Read only when smart solids are read.
#pragma once

#include <vector>

#include "maths/vecmath.h"

struct GCO_Block;

// What sub-record 14 and the extra pointers of a sweep give: the numbered
// stacks of the profile and the spine curves (0 when not made), iplan, the
// spine's closure flag, and the reference plane and axis system elements.
struct Sweep_Data_V4 {
    int jprof = 0, jspin = 0;
    int iplan = 0, spine_closed = 0;
    int jref = 0, jaxis = 0;
};
// status 0, or the status of get_subrecord_v4 (1889 when too short).
void get_sweep_data_v4(int model, int primitive, Sweep_Data_V4* data, int* status);

// Every curve of the list carried by traspa then trasfc, and the contour
// frame from the plane block carried by trasfc. 0 or -1.
int transform_sweep_curves(GCO_Block* block, const std::vector<int>& curves, const double plane[9],
                           const Transform4x3& traspa, const Transform4x3& trasfc,
                           double frame[12]);

void read_sweep_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                         const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                         int* status);
