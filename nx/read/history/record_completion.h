// What NX says about a feature just before its reader runs: its relatives, target and tool
// references, suppression, operation code, directions and location, and the gco id its primitive
// takes; the first instance of an instance set made to stand for its master, and a feature that
// stays suppressed brought back through its relatives. Every other INSTANCE feature's reader.
#pragma once

#include "nx/read/features/feature_records.h"

// *feature in, and out as the master's tag for a replaced first instance (the readers take it);
// x_dir, y_dir, location out (three each); the two counts not used; *operation the csol code. 0,
// or NX_status_null_argument for a missing record, tag or output (nothing asked).
int complete_feature_record(tag_t* feature, int idx, Feat_struc* feat, int gco_id, double x_dir[3],
                            double y_dir[3], double location[3], int prim_ops, int processed,
                            int* operation);
// 1 when the first instance of its set was replaced by the set's master (*feature the master's
// tag, the record's type, name, class, tag, tool_ref and suppressed the master's), else 0.
int replace_instance_by_master(tag_t* feature, Feat_struc* feat, int idx);
// 0 when the feature was brought back after unsuppressing what its parents need, 1 when it stays
// suppressed.
int unsuppress_suppressed_relatives(tag_t feature, int num_parents, const tag_t* parents);
// An INSTANCE feature that was not replaced: traced, and marked FEAT_NOPROCESS. 0.
int read_instance_feature(tag_t feature, int layer, int idx, Feat_struc* feat);
