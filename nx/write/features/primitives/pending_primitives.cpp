// Interim answers of failure until the sweep and tube creators are built: nothing is made, so
// the dispatcher reports the primitive failed or falls back.
#include "nx/write/features/pending_primitives.h"

#include "gco/store/gco_block.h"

namespace {

int no_feature(tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}

int no_list(int* count, tag_t** tags)
{
    *count = 0;
    *tags = nullptr;
    return -1;
}

} // namespace

int create_revolved_feature_ug(GCO_Data*, int*, int, Csg_Operation_Record*, int, int* count,
                               tag_t** tags)
{
    return no_list(count, tags);
}
int create_sweep_feature_ug(GCO_Data*, int*, int, Csg_Operation_Record*, int, int* count,
                            tag_t** tags)
{
    return no_list(count, tags);
}
int wr_linear_sweep_ug(GCO_Data*, int*, int, Csg_Operation_Record*, int, int* count, tag_t** tags)
{
    return no_list(count, tags);
}
int create_tube_feature_ug(GCO_Data*, int*, int, tag_t* tag)
{
    return no_feature(tag);
}
int create_thicken_feature_ug(GCO_Data*, int*, int, tag_t* tag)
{
    return no_feature(tag);
}
