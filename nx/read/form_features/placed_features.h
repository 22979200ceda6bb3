// NX form features placed on a face of the body (bosses, pads, pockets, slots, grooves, holes)
// into ZID feature primitives with their parameters (values and expression texts) and the
// placement faces or datum plane they sit on.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// Results: -1 for an NX type the reader does not know; otherwise as face_operations.h's
// readers'. The boss's result is not used by the driver (it is processed whatever happens).
int read_boss_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      const double x_dir[3], const double location[3], GCO_Data* slots,
                      int capacity, int* num_ents);
int read_pad_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                     const double x_dir[3], const double y_dir[3], const double location[3],
                     GCO_Data* slots, int capacity, int* num_ents);
int read_pocket_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        const double x_dir[3], const double y_dir[3], const double location[3],
                        GCO_Data* slots, int capacity, int* num_ents);
int read_slot_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      const double x_dir[3], const double y_dir[3], const double location[3],
                      GCO_Data* slots, int capacity, int* num_ents);
int read_groove_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        const double x_dir[3], const double location[3], GCO_Data* slots,
                        int capacity, int* num_ents);
int read_hole_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      const double x_dir[3], const double location[3], GCO_Data* slots,
                      int capacity, int* num_ents);
