// What the scale and mirror readers share: the transformation primitive (kind 29) both make, and
// the result of a feature they give up.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// A transformation primitive's record: its kind (Ptransf_Type), value and text, and the
// transform (the 3x3 part row by row, then the translation). Its integer parameter is always 1.
struct Transform_Primitive {
    tag_t feature;
    int layer;
    int kind;
    double value;
    const char* value_text;
    double matrix[12];
};

// The identity with a zero translation.
void identity_transform(double matrix[12]);
// The primitive at *num_ents, its he_id the feature's tag; rec (null in single_feature_mode) gets
// that slot as its gco_id. False, nothing placed, when the block is full (*num_ents at
// capacity) or memory runs out.
bool place_transform_primitive(const Transform_Primitive& p, Feat_struc* rec, GCO_Data* slots,
                               int capacity, int* num_ents);
// A feature these readers give up: FEATURE_READ_FAILED in single_feature_mode (rec null) or
// when it has no children, else FEATURE_HISTORY_ABANDON (others build on it).
int transform_failure_result(const Feat_struc* rec);
