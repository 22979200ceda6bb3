// The four NX primitive features into ZID feature primitives (type 29): cylinder, sphere and cone
// as rotational primitives (prot), the block as a parallelepiped (ppipd), at the next free gco id
// with the feature's tag as he_id; their sizes as numbers and as NX's expression texts.
// Lengths in the part's units, as NX gives them.
//
// Every reader takes the feature tag, the layer, its index in feat, feat and the count (null and
// 0 for a feature read on its own; the three are not used here), then its placement, the slot
// array, the block's capacity and the next free gco id (in and out, advanced by one). Each returns
// FEATURE_READ, or FEATURE_READ_FAILED with nothing made (the dispatch then gives no TAG) when NX
// cannot give the parameters, the block is full, a placement or next_id is missing, or memory
// runs out.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// x_dir is overwritten with the axis end point (location + height x X direction).
int read_cylinder_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                          double x_dir[3], const double location[3], GCO_Data* slots, int capacity,
                          int* next_id);
int read_sphere_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        const double location[3], GCO_Data* slots, int capacity, int* next_id);
int read_cone_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      double x_dir[3], const double location[3], GCO_Data* slots, int capacity,
                      int* next_id);
int read_block_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                       const double x_dir[3], const double y_dir[3], const double location[3],
                       GCO_Data* slots, int capacity, int* next_id);
