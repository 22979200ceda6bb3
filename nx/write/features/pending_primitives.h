// The primitive creators the dispatcher calls that are written with the sketch, extrusion,
// revolution, sweep and tube work: until then each answers a failure (-1) and makes nothing.
#pragma once

#include "nx/write/features/csg_features.h"

struct GCO_Data;

// A sphere or cone (kind 1, 4) as a revolution of a sketched profile, a block or cylinder (kind
// 2, 3) as an extrusion: the feature into *tag (0 when none). 0 or a failure status.
int create_primitive_revolution_ug(int kind, GCO_Data slot, tag_t* tag);
int create_primitive_extrusion_ug(int kind, GCO_Data slot, tag_t* tag);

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
