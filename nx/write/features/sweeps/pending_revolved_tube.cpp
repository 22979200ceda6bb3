// Interim answers until the revolution, tube and thicken creators are built: a failure (-1),
// nothing made, so the dispatcher falls back.
#include "nx/write/features/sweeps.h"

int create_revolved_feature_ug(GCO_Data*, int*, int, Csg_Operation_Record*, int, int* count,
                               tag_t** tags)
{
    *count = 0;
    *tags = nullptr;
    return -1;
}
int create_tube_feature_ug(GCO_Data*, int*, int, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
int create_thicken_feature_ug(GCO_Data*, int*, int, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
