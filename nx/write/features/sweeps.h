// The swept primitives as NX features: linear sweeps extruded (limited by lengths, planes or the
// other operand's faces), rotational sweeps revolved, sweeps along guides, pipes as tubes and
// offsets as thickened sheets, each with its retries and fallback; and the limit analysis of
// linear sweeps. The dispatcher of the primitive writer calls the creators.
#pragma once

#include "nx/write/features/csg_features.h"

struct GCO_Data;

// The list creators of rotational sweeps, sweeps along a guide and linear sweeps: the features
// (or bodies) into *count and *tags (malloc'd, the caller's). 0 or a failure status. record is
// the CSG operation the primitive id is operand `operand` (0 or 1) of; a linear sweep that takes
// the operation's Boolean over clears its code.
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

// The ends of the linear sweep id (index 0 its start, 1 its end): the NX trimming object (a plane
// or sheet made here and left in the part; NULL_TAG for none), the side of it to keep (+1 / -1)
// and the extrusion limit along the sweep vector (model units). analyse_sweep_limits_ug reads the
// limit elements of the primitive's feature info, create_limit_planes_ug the record's own two
// planes; entity_count bounds the gco ids read. The outputs set before a failure stay set: the
// writer extrudes with them. 0 or the status of the failed step.
int analyse_sweep_limits_ug(GCO_Data* slots, int entity_count, int id, tag_t trim_objects[2],
                            int trim_directions[2], double limits[2]);
int create_limit_planes_ug(GCO_Data* slots, int entity_count, int id, tag_t trim_objects[2],
                           int trim_directions[2], double limits[2]);
