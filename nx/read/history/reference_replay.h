// The body feature lists of a history replay: every feature of the body suppressed, then brought
// back one by one in history order; just before each boolean (and each primitive booleaned at
// creation) NX's features of its tool and target bodies are mapped by name onto the records
// (tool_ref_feats, target_ref_feats). A list of exactly one primitive names that primitive's body.
#pragma once

#include "nx/read/features/feature_records.h"

// The last NX status. The model is left with every feature it suppressed brought back.
int get_reference_body_lists(Feat_struc* feat, int count);
// The index whose fname is the name (or its reversed "INSTANCE[0]" form B/A of A/B), or -1.
int get_name_index(const char* name, const Feat_struc* feat, int count);
// The index of the earlier primitive the booleaned primitive at pos applies to, or -1.
int check_for_previous_prim_target(Feat_struc* feat, int pos, int count);
// 0 when the primitive's first "META" child lies at or before pos, else 1.
int is_prim_unbooleaned_at(const Feat_struc* feat, int prim, int pos, int count);
// The nearest FEAT_PRIM at or below pos, or -1.
int find_previous_primitive(const Feat_struc* feat, int pos);
