// The walk over a body's features in history order: the NX model brought forward one feature at a
// time, each record completed and handed to the reader of its type; the csol operation codes in
// feat_oper, the body entry's failed and partial counts. And one feature read on its own, for a
// face read through the kernel (single_feature_mode set around it by the caller).
#pragma once

#include <string>

#include "nx/read/features/feature_records.h"
#include "platform/nx/nx_uf.h"

struct GCO_Data;
struct Feature_Process_Entry;

// 0, or FEATURE_HISTORY_ABANDON when a reader gave the body up (*next_id stored either way).
int get_feature_info(tag_t body, uf_list_p_t features, int count, Feat_struc* feat, int colour,
                     int layer, int* lhis, int* merge_status, Feature_Process_Entry* entry,
                     int prim_ops, int* processed_primbools, int* feat_oper, GCO_Data* slots,
                     int capacity, int* next_id);
// FEATURE_HISTORY_ABANDON when the reader gave up (an INSTANCE is refused so), else 0.
int get_feature_info_for_tag(tag_t feature, int layer, GCO_Data* slots, int capacity, int* next_id,
                             int colour, int* merge_status);
// The feature's type, name, X and Y directions and location (zeros where NX has none). 0.
int ask_feature_type_and_placement(tag_t feature, std::string* type, std::string* name,
                                   double x_dir[3], double y_dir[3], double location[3]);
