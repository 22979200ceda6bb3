// Instance operations of a CSG solid's history: the earlier operation that wrote the feature to
// repeat, and the circular or rectangular NX instance set of it.
#pragma once

#include "platform/nx/nx_uf.h"

struct GCO_Data;
struct Csg_Operation_Record;

// The kinds of pattern an instance primitive holds.
constexpr int INSTANCE_RECTANGULAR = 1;
constexpr int INSTANCE_CIRCULAR = 2;
// How far along the pattern's axis the circular pattern's datum axis reaches (part units).
constexpr double INSTANCE_AXIS_LENGTH = 10.0;

// The earlier operation (index into *operation) and operand slot (0 or 1, into *operand) of the
// CSG solid csol_id that wrote the feature primitive feature_id, looked for before operation
// `current`; both -1 when none. 0 when found, else -1.
int find_instanced_feature(GCO_Data* slots, int csol_id, int feature_id, int current,
                           int* operation, int* operand);

// The instance set of the features in feature_list, by the instance primitive that operand 2 of
// the record names: its name into feature_name (CSG_FEATURE_NAME_SIZE bytes), the set into the
// record's second feature list, the set's body into *tag. 0 or the status of the last failing
// step.
int wr_instance_ug(GCO_Data* slots, int entity_count, Csg_Operation_Record* record,
                   uf_list_p_t feature_list, char* feature_name, tag_t* tag);

// The circular or linear instance set of the features in feature_list by the instance primitive
// prim_id: *feature the set. The circular set takes a new datum axis of the pattern along (put
// into feature_list); the linear set is made in a temporary coordinate system of the pattern
// made the WCS, the WCS restored after and the system deleted unless `feat_diags`. 0, an NX
// status, or -1 for a primitive or list that is missing.
int create_circular_instance_ug(GCO_Data* slots, int entity_count, int prim_id,
                                uf_list_p_t feature_list, tag_t* feature);
int create_linear_instance_ug(GCO_Data* slots, int entity_count, int prim_id,
                              uf_list_p_t feature_list, tag_t* feature);
