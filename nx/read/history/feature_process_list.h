// The bodies the feature pre-pass queues for reading through their feature history
// (Feature_process_list), each with its feature counts and outcome; the body pass makes and
// frees the list, the history driver counts failed and partly read features in a body's entry.
#pragma once

#include <vector>

// One queued solid body of the feature route (the Feature_process_list entry).
struct Feature_Process_Entry {
    int body_tag = 0; // negated when the body holds EXTRACT_BODY features
    int num_feat = 0; // entries of feat_tags
    std::vector<int> feat_tags;
    double mprops[5] = {0, 0, 0, 0, 0}; // volume, area, centre of gravity x, y, z
    int num_prim = 0, num_bool = 0, num_oper = 0, num_unsupported = 0, num_suppressed = 0;
    int num_noproc_ref = 0; // unsupported features with children: the body goes through the kernel
    int num_failed = 0, num_partial = 0;
    int status = 0; // 0, -1 some partly read, -2 some failed, -99 given up
};
using Feature_Process_List = std::vector<Feature_Process_Entry>; // newest first
