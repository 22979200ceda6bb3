// An NX chamfer into a ZID chamfer primitive (kind 25): its subtype, offsets and angle as values
// and expression texts, the edges it chamfered (read as they stood before it) and its own faces;
// a mirrored chamfer's face is a mirrored copy of its source chamfer's.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// The arguments and results as blend_features.h's readers'.
int read_chamfer_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                         GCO_Data* slots, int capacity, int* num_ents);
