// Interim: the readers of extracted, promoted and linked bodies and of the features read as bodies
// (sew, through-curve, B-rep, skin) until "NX reader: bodies at feature states, replay, deletion,
// undo marks". Each gives its feature up (FEATURE_READ_FAILED: the feature skipped and counted
// failed, nothing made) with "ERROR : %s feature (tag %d) not read - its reader is not
// available\n" on the error channel.
#pragma once

#include "nx/read/features/feature_records.h"

struct GCO_Data;

int read_extract_body_feature(tag_t body, tag_t feature, int layer, int idx, Feat_struc* feat,
                              int count, GCO_Data* slots, int* next_id);
int read_promotion_feature(tag_t body, tag_t feature, int layer, int idx, Feat_struc* feat,
                           int count, GCO_Data* slots, int* next_id);
// The four readers of bodies: slots, capacity, next free gco id, read status, colour index.
int read_sew_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                     GCO_Data* slots, int capacity, int* next_id, int* merge_status, int colour);
int read_thru_curve_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                            GCO_Data* slots, int capacity, int* next_id, int* merge_status,
                            int colour);
int read_brep_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      GCO_Data* slots, int capacity, int* next_id, int* merge_status, int colour);
int read_skin_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      GCO_Data* slots, int capacity, int* next_id, int* merge_status, int colour);
