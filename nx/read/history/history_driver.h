// A solid body's feature history into a ZID CSG solid (type 30) over its feature primitives: the
// records filled and classified, bodies whose unsupported features others use refused, the model
// rolled back to the first feature and replayed one feature at a time through the readers, the
// counts checked, the history table copied into the CSG solid, and the suppression the run
// changed restored on every way out.
#pragma once

#include "nx/read/features/feature_records.h"
#include "nx/read/history/feature_process_list.h"
#include "platform/nx/nx_uf.h"

struct GCO_Data;

// result_body: the body the CSG solid stands for when not the body itself, else -1. 0 with
// *csg_id the CSG solid and *next_id past it and what the readers made; FEATURE_HISTORY_ABANDON
// when the body must go through the kernel instead (*next_id as on entry, the attempt's slots
// freed).
int process_features_into_csg(tag_t body, int result_body, GCO_Data* slots, int capacity,
                              int* next_id, int layer, int colour, int num_features,
                              uf_list_s* features, Feature_Process_List* list, int* merge_status,
                              int* csg_id);
// Each record's ug_boolean, asked with the read-time suppressed features briefly brought back.
void record_read_time_suppression(Feat_struc* feat, int count);
// Suppresses the active children of feat[idx]; their number, -1 when its relatives cannot be had.
int suppress_unsuppressed_children(Feat_struc* feat, int idx);
// Unsuppresses every record NX reports suppressed; the list deletion's status, 1 when no list.
int reset_feature_suppression(Feat_struc* feat, int count);
// Unsuppresses the suppressed children of every record; their number.
int unsuppress_suppressed_children(Feat_struc* feat, int count);
