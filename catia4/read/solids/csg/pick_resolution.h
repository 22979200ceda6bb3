// Picks resolved against the local solid at the history step being read:
// the curves of the edges an edge pick names, the curves that fill gaps
// between a feature's parent edges, and the faces a face pick names.
#pragma once

#include <vector>

#include "catia4/read/solids/csg/pick_records.h"
#include "gco/store/gco_block.h"

// CATIA curve elements of the edges on both picked faces, bounded by the
// pick's trims.
std::vector<int> find_pick_edges_gco(int model, int feature_type, const Feature_Pick& pick,
                                     int* gco_ids, GCO_Block* block, int* count, int* status);
// Curves whose ends meet the feature's parent edges both ways.
std::vector<int> find_gap_edges_gco(int model, int feature_type, const Feature_Pick& pick,
                                    int feature, int* gco_ids, GCO_Block* block, int* count,
                                    int* status);
// Face elements of the local solid lying wholly on a picked face's surface.
std::vector<int> find_pick_faces_gco(int model, int feature_type, const Feature_Pick& pick,
                                     int* gco_ids, GCO_Block* block, int* count, int* status);
