// The primitive creators the dispatcher calls that are written with the sweep and tube work:
// until then each answers a failure (-1) and makes nothing.
#pragma once

#include "nx/write/features/csg_features.h"

struct GCO_Data;

// The list creators of rotational sweeps, sweeps along a guide and linear sweeps: the features
// (or bodies) into *count and *tags (malloc'd, the caller's). 0 or a failure status.
int create_revolved_feature_ug(GCO_Data* slots, int* entity_count, int id,
                               Csg_Operation_Record* record, int operand, int* count, tag_t** tags);
int create_sweep_feature_ug(GCO_Data* slots, int* entity_count, int id,
                            Csg_Operation_Record* record, int operand, int* count, tag_t** tags);
int wr_linear_sweep_ug(GCO_Data* slots, int* entity_count, int id, Csg_Operation_Record* record,
                       int operand, int* count, tag_t** tags);

// A pipe as a tube (its solid body into *tag) and an offset as a thicken feature (the feature).
// 0 or a failure status.
int create_tube_feature_ug(GCO_Data* slots, int* entity_count, int id, tag_t* tag);
int create_thicken_feature_ug(GCO_Data* slots, int* entity_count, int id, tag_t* tag);
