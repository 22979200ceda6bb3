// The bodies the feature pre-pass queues for reading through their feature history
// (Feature_process_list), each with its feature counts and outcome; the body pass makes and
// frees the list, the history driver counts failed and partly read features in a body's entry.
#pragma once

#include <vector>

// One queued solid body of the feature route (the Feature_process_list entry).
struct Feature_Process_Entry {
    int body_tag = 0; // negated when the body holds EXTRACT_BODY features
    int num_feat = 0; // entries of feature_tags
    std::vector<int> feature_tags;
    double volume = 0, area = 0, cog[3] = {0, 0, 0};
    int num_prim = 0, num_bool = 0, num_oper = 0, num_unsupported = 0, num_suppressed = 0;
    int num_unsupported_with_children = 0, num_failed = 0, num_partial = 0, route_status = 0;
};
using Feature_Process_List = std::vector<Feature_Process_Entry>; // newest first
