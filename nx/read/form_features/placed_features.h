// NX form features placed on a face of the body (bosses, pads, pockets, slots, grooves, holes)
// into ZID feature primitives with their parameters (values and expression texts) and the
// placement faces or datum plane they sit on.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// Results: -1 for an NX type the reader does not know; FEATURE_READ for a primitive made,
// FEATURE_READ_PARTLY when a face or plane it should have could not be read or the feature could
// not be brought back after the roll-back (a pocket on nothing readable is FEATURE_READ); for a
// feature not read (parameters, or the faces the kind needs, missing; a full block)
// FEATURE_READ_FAILED, or FEATURE_HISTORY_ABANDON when it has children (never in
// single_feature_mode). capacity bounds every slot written, one kept for the primitive. The
// boss's result is not used by the driver (it is processed whatever happens).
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
