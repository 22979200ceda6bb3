// The reader of NX's extrude feature ("EXTRUDE": a section swept along a direction object
// between two limits) into a linear sweep primitive (kind 8).
#pragma once

#include "nx/read/features/feature_read.h"

// FEATURE_READ, or FEATURE_READ_FAILED (null section, no extrude data, no profile curve, no
// face giving the contour). prim_ops: the count of primitives booleaned at creation.
int get_extrude_feature_info(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                             GCO_Data* slots, int capacity, int* next_id, int* prim_ops);
