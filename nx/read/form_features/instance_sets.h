// NX instance sets (circular and linear arrays of features) into ZID instance primitives
// (kind 28) with their counts, radius, angle and offsets; the set's master feature goes to the
// feature record's tool_ref.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// The driver treats the set as processed whatever the result (0 made, FEATURE_READ_FAILED not).
int read_circular_iset_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                               const double x_dir[3], const double y_dir[3],
                               const double location[3], GCO_Data* slots, int capacity,
                               int* num_ents);
int read_linear_iset_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                             const double x_dir[3], const double y_dir[3], const double location[3],
                             GCO_Data* slots, int capacity, int* num_ents);
// 0 with the set's master feature in *master, 1 when there is none.
int ask_instance_master(tag_t set, tag_t* master);
