// Boolean targets and work ids over one body's feature records. NX booleans name bodies, not
// features: before the history table is built every primitive learns the NX body it made or
// belongs to (its work_id), and every boolean, booleaned primitive and operation which earlier
// feature's body it acts on (target_ref / tool_ref: above 0 a body tag, below 0 minus a feature's
// ug_tag). The body lists of the history replay (reference_replay.h) feed the assignment.
#pragma once

#include <string>

#include "nx/read/features/feature_records.h"

// assign_work_id's kinds.
enum Work_Id_Kind : int {
    WORK_ID_TOOL = 1,
    WORK_ID_TARGET = 2,
};

// 1 when no final target is found; else the status of the last reference query of an operation
// (0 when it succeeded or when the unset work ids were settled). alternative: the body the CSG
// solid stands for, none when not above 0 (the final target then takes body).
int process_references(tag_t body, tag_t alternative, Feat_struc* feat, int count, int prim_ops);
// The index of the final target (the feature whose body is the body read), or -1; the records
// whose body is still to be found have work_id 0 after it. A mirror set's member is never the
// final target.
int get_target_id(Feat_struc* feat, int count, int prim_ops);
// The index of the record before current (without work id) that received body_tag as work_id,
// or -1 (also for a kind other than WORK_ID_TOOL or WORK_ID_TARGET).
int assign_work_id(int body_tag, Feat_struc* feat, int current, int kind);
// Primitives without work id given their boolean's tool body. *unset updated. 0 (-1, nothing
// done, for missing records or count).
int process_unset_work_ids(Feat_struc* feat, int count, int* unset);
// 1 when the operation's target became an extract body feature, else 0.
int locate_extract_body_target(Feat_struc* feat, int idx);
// The first record with the work id / ug_tag, -1 none; get_fname_of_tag leaves *name as it was
// when none.
int find_feature_by_work_id(int work_id, const Feat_struc* feat, int count);
void get_fname_of_tag(tag_t tag, const Feat_struc* feat, int count, std::string* name);
// *feature replaced by its first parent feature: 0, or -1 when its relatives cannot be had or it
// has no parent.
int replace_by_first_parent(tag_t* feature);
