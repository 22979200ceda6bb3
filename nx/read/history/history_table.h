// The history table of a body: its CSG solid's operations, one line (operation, first operand,
// second operand) per boolean feature, tool operation and primitive booleaned when made, from the
// feature records once every feature is read and the boolean targets are settled. An operand above
// 0 is a primitive's gco id, below 0 minus an earlier line's number (from 1), 0 nothing.
#pragma once

#include "gco/store/csg_records.h"
#include "nx/read/features/feature_records.h"

// Builds the lines into table (room lines at most) from the records, their hist_proc_no and
// target_ref changed on the way; *lhis the expected lines in, the lines written out. 0, else 1
// (the body's history given up): a boolean without tool or target, or one whose target or tool
// no earlier feature carries, a tool neither unused nor a line's result, a chain of absorbed
// bodies that ends at a replaced body with no reference on, one primitive expected but not one
// there, or a line with no room left. An operation whose target is not found, or whose chain of
// absorbed bodies dead-ends or loops, acts on the latest line's body (the first record's entity
// before any line).
int process_history(Feat_struc* feat, int count, int* lhis, Csg_Operation* table, int room,
                    const int* feat_oper, int prim_ops);
// The index among the first count records of the most negative hist_proc_no (the first on ties),
// -1 when none is negative.
int find_last_operation(const Feat_struc* feat, int count);
