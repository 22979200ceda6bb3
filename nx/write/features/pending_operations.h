// The operand and operation writers of a CSG solid's history that are not built yet: form
// features, component bodies of dittos, transforms and instances. Each answers failure as its
// callers expect one, so that nothing is reported written.
#pragma once

#include "platform/nx/nx_uf.h"

struct GCO_Data;
struct Csg_Outcome;
struct Csg_Operation_Record;

// The form feature of operation `code` (its primitive the gco id feature_id) on the operand's
// bodies: the feature name into feature_name (CSG_FEATURE_NAME_SIZE bytes), the feature into a
// new *feature_list, and the result bodies (a malloc'd copy of the bodies given, failed or not).
// 0, an NX status, -1 or a creator's failure status.
int wr_form_feature_ug(int code, GCO_Data* slots, int entity_count, int feature_id, int body_count,
                       const tag_t* bodies, Csg_Outcome* summary, char* feature_name,
                       uf_list_p_t* feature_list, int* count, tag_t** result);

// The bodies of the ditto's detail linked into the work part: *count and *tags (malloc'd, the
// caller's). 0 or the status of the last failing step (-1 for a lookup failure).
int wr_macroprimitive_ug(const char* part_name, GCO_Data* slots, int entity_count, int ditto_id,
                         int* count, tag_t** tags);

// The ditto's bodies moved, scaled or mirrored by the transform primitive: *count and *tags
// (malloc'd, the caller's). 0, -1 when no body is left, or the status of the last failing step.
int wr_transform_ug(const char* part_name, GCO_Data* slots, int entity_count, int ditto_id,
                    int transform_id, int* count, tag_t** tags);

// The earlier operation (index into *operation) and operand slot (0 or 1, into *operand) of the
// CSG solid csol_id that wrote the feature primitive feature_id, looked for before operation
// `current`; both -1 when none. 0 when found, else -1.
int find_instanced_feature(GCO_Data* slots, int csol_id, int feature_id, int current,
                           int* operation, int* operand);

// The instance set of the features in feature_list, by the instance primitive that operand 2 of
// the record names: its name into feature_name, the set's body into *tag. 0 or the status of the
// last failing step.
int wr_instance_ug(GCO_Data* slots, int entity_count, Csg_Operation_Record* record,
                   uf_list_p_t feature_list, char* feature_name, tag_t* tag);
