// NX blends into ZID feature primitives: constant-radius blends and face blends as fillets
// (kind 23), variable-radius blends (kind 30) with a fillet edge record per edge; the edges or
// faces they round read as they stood before the blend.
//
// Every reader takes the feature tag, the body's layer, its index in feat, feat and the count
// (null and 0 in single_feature_mode), the slot array, the block's capacity and the number of
// slots in use (in and out). FEATURE_READ, FEATURE_READ_PARTLY (the primitive made, but an edge
// not read or the feature not brought back), FEATURE_READ_FAILED (nothing made: alone, or no
// children; also a missing record), FEATURE_HISTORY_ABANDON (nothing made, the feature has
// children); read_variable_blend_feature also NX's status of the reference query (nothing made,
// the feature brought back), after which read_blend_feature is tried. A block without room for
// the primitive makes nothing; the edge and face reads keep its slot free.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

int read_blend_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                       GCO_Data* slots, int capacity, int* num_ents);
int read_variable_blend_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                                GCO_Data* slots, int capacity, int* num_ents);
int read_face_blend_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                            GCO_Data* slots, int capacity, int* num_ents);
