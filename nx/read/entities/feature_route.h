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
// Records a body in the part structure list (nx_reader_state.part_struc), per reference set:
// detail_id the detail's gco id or -1, entry the index of the entry matched or added last (else
// the last entry, -1 for an empty list). In the part being read only a body an EXTRACT_BODY
// feature copies is recorded. 0.
int update_part_struc(const char* part_name, tag_t body, int first_gco, int num_refsets,
                      const char* const* refsets, int* detail_id, int* entry);
// The same, as the feature history and the entity routes call it.
int update_part_struc_for_body_ug(const char* part_name, tag_t body, int first_gco, int num_refsets,
                                  const char* const* refsets, int* detail_id, int* entry);

// 1 when valid_refsets holds the (reference set, part) pair.
int is_valid_refset_ug(const char* refset, const char* part);
