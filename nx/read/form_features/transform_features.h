// NX SCALE and MIRROR features into ZID transformation primitives (kind 29): a uniform scale's
// factor with the translation that keeps its point fixed, a mirror's plane (a plane entity) as
// the transform's rows.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

// Results as face_operations.h's readers'.
int read_scale_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                       GCO_Data* slots, int capacity, int* num_ents);
int read_mirror_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                        GCO_Data* slots, int capacity, int* num_ents);
