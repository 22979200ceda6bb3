// The feature history reader's calls that the body readers and the body pass make, through one
// table: a face read through the kernel asks the history reader for its features' primitives, and
// the history's readers read bodies through the kernel again, so the body readers cannot include
// the history reader; the body pass (nx/read/entities/feature_route.cpp, above both) fills the
// table. Tests put others in (default_feature_history_calls gives the process's own back).
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct Feature_Process_Entry;
using Feature_Process_List = std::vector<Feature_Process_Entry>;

struct Extract_Body;
struct uf_list_s;

struct Feature_History_Calls {
    int (*read_single_feature)(tag_t feature, int layer, GCO_Data* slots, int capacity, int* count,
                               int colour, int* merge_status); // get_feature_info_for_tag
    int (*count_extract_features)(uf_list_s* features, int count,
                                  uf_list_s** extract_list); // count_body_extract_features
    int (*get_next_extract_body)(tag_t body, int* body_id, int count, tag_t* extract_tag,
                                 uf_list_s* extracted, int* position, uf_list_s* features);
    int (*process_extract_body_into_detail)(tag_t body, tag_t result_body, Extract_Body* extract,
                                            GCO_Data* slots, int capacity, int* count, int layer,
                                            int colour, uf_list_s* extracted,
                                            Feature_Process_List* list, int* merge_status,
                                            int* csg_id, const char* part_name);
    int (*is_referenced_extract_body)(tag_t body, uf_list_s* features,
                                      int* referenced); // check_body_is_extracted
    int (*replace_extracted_features)(tag_t body, int count,
                                      uf_list_s** features); // replace_extracted_features
    int (*process_body_into_csg)(tag_t body, tag_t source, Extract_Body* extract, GCO_Data* slots,
                                 int capacity, int* count, int layer, int colour,
                                 uf_list_s* features, Feature_Process_List* list, int* merge_status,
                                 int* csg_id, const char* part_name);
    int (*process_features_into_csg)(tag_t body, int first_body_id, GCO_Data* slots, int capacity,
                                     int* count, int layer, int colour, int num_features,
                                     uf_list_s* features, Feature_Process_List* list,
                                     int* merge_status, int* csg_id);
};
extern Feature_History_Calls feature_history_calls;
Feature_History_Calls default_feature_history_calls();
