// Interim answer until the sweep along a guide is built: a failure (-1), nothing made.
#include "nx/write/features/sweeps.h"

int create_sweep_feature_ug(GCO_Data*, int*, int, Csg_Operation_Record*, int, int* count,
                            tag_t** tags)
{
    *count = 0;
    *tags = nullptr;
    return -1;
}
