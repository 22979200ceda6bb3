// Whether a primitive was booleaned when it was made (its feature names a target, has parents,
// or is a booleaned first instance) rather than by a later boolean feature.
#pragma once

#include "nx/read/features/feature_records.h"

// A primitive booleaned when it was made becomes FEAT_PRIMBOOL and *prim_ops rises. 0 (-1,
// nothing done, for missing records or count or an index outside them).
int check_booleaned_at_create_time(Feat_struc* feat, int idx, int count, int* prim_ops);
