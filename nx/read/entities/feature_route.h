// The feature route of solid bodies: the queue of bodies the feature pre-pass fills, and the
// decisions and outcomes of reading a body through its feature history.
#pragma once

#include "nx/read/history/feature_process_list.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// 1 try the route, 0 do not, -1 no entry for the body (or a negative unsupported count).
int is_feature_route_ug(tag_t body, const Feature_Process_List& list);
// -99 when the route failed and the body must be read otherwise; else handled (normally 0).
int read_solid_features_ug(tag_t body, int layer, GCO_Data* slots, int capacity, int* count,
                           int* merge_status, int colour, Feature_Process_List* list,
                           const char* part_name);
void mark_feature_route_failed_ug(tag_t body, Feature_Process_List* list);
// -2 features failed, -1 some partly read, 0 otherwise; the entry's route status the same.
void set_feature_route_status_ug(tag_t body, int* status, Feature_Process_List* list);
