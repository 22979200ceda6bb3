// The readers of NX's older sweeps (kind "SWP104", told apart by the start of their names):
// extrusions become linear sweeps (kind 8), revolutions rotational sweeps (6), free-form
// sweeps sweeps along a guide (27), tubes pipes (7). Results as every feature reader's
// (FEATURE_READ, FEATURE_READ_PARTLY when some profile or guide curves could not be read,
// FEATURE_READ_FAILED, FEATURE_HISTORY_ABANDON).
#pragma once

#include <string>

#include "nx/read/features/feature_read.h"

struct UF_MODL_SWEEP_TRIM_object_s;

// The reader the feature's name picks; FEATURE_READ_FAILED for another name. feat null with
// count 0 for a feature read alone (single_feature_mode); new slots from *next_id on, never at or
// past capacity. prim_ops: the count of primitives booleaned at creation (the extrusion
// reader's).
int get_swept_feature_info(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                           GCO_Data* slots, int capacity, int* next_id, int* prim_ops);
int get_revolved_feature_info(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                              GCO_Data* slots, int capacity, int* next_id);
int get_sweep_feature_info(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                           GCO_Data* slots, int capacity, int* next_id);
int get_cable_feature_info(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                           GCO_Data* slots, int capacity, int* next_id);
int get_extruded_feature_info(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                              GCO_Data* slots, int capacity, int* next_id, int* prim_ops);
// The index of the first datum axis among tags[0..count), or -1.
int find_datum_axis_object(int count, const tag_t* tags);

// An extrusion's data with its texts checked against the feature's expressions.
struct Extrude_Info {
    double values[5] = {0, 0, 0, 0, 0}; // taper angle, limit 1, limit 2, offset 1, offset 2
    std::string texts[5];
    UF_MODL_SWEEP_TRIM_object_s* trim = nullptr; // NX's; none when null
    double region_point[3] = {0, 0, 0};
    int region_specified = 0;
    int solid_creation = 0;
    double direction[3] = {0, 0, 0};
};
// 0, or FEATURE_READ_FAILED when NX cannot give the extrusion. free_extrude_info releases trim.
int get_extrude_info(tag_t feature, Extrude_Info* info);
void free_extrude_info(Extrude_Info* info);
