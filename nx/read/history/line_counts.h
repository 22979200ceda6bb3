// The number of history lines of a body (one per boolean feature, tool operation and primitive
// booleaned when it was made) and the checks the driver makes with it; the dump of the records.
#pragma once

#include "nx/read/features/feature_records.h"
#include "nx/read/features/suppression_queries.h" // has_meta_child
#include "platform/nx/nx_uf.h"

// Fills and classifies the records from the feature list; the lines, *prim_ops the booleans NX
// made when primitives were created (left alone when every later primitive has its boolean).
int classify_body_features(int count, Feat_struc* feat, uf_list_p_t features, int* prim_ops);
// The lines again from the records' classes now; *prim_ops recomputed (0 when it fits).
int count_history_lines(int count, Feat_struc* feat, int* prim_ops);
// FEAT_PRIMBOOL records whose result feeds a boolean feature go back to FEAT_PRIM; 0 when their
// number then equals prim_ops (*processed set to it), else 1.
int resolve_primbool_mismatch(Feat_struc* feat, int count, int prim_ops, int* processed);
// 0 when the classes fit lhis, 1 when primitives and booleans do not fit, 2 when the lines do not.
int check_feature_counts(const Feat_struc* feat, int count, int lhis);
// Flips the boolean of a FEAT_PRIMBOOL record for each earlier subtracting record on its target;
// the number of FEAT_PRIMBOOL records without a target.
int adjust_primbool_booleans(Feat_struc* feat, int count, int* feat_oper);
// The records on the debug channel (whatever KWL_DEBUG says).
void print_feature_records(const Feat_struc* feat, int count);
