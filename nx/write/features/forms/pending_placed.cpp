// Answers of failure until placed features are written: nothing made.
#include "nx/write/features/form_features.h"

namespace {
// Every creator below ends here, so each gives the same answer: the tag cleared and -1. The output
// is written without a null check and must point to a tag.
int not_written(tag_t* feature)
{
    *feature = NULL_TAG;
    // The status is the same whichever kind was asked for.
    return -1;
}
} // namespace

int create_hole_feature_ug(GCO_Data*, int, tag_t, tag_t* feature)
{
    return not_written(feature);
}
int create_slot_feature_ug(GCO_Data*, int, tag_t, tag_t* feature)
{
    return not_written(feature);
}
int create_groove_feature_ug(GCO_Data*, int, tag_t, tag_t* feature)
{
    return not_written(feature);
}
int create_pocket_feature_ug(GCO_Data*, int, tag_t, tag_t* feature)
{
    return not_written(feature);
}
int create_boss_feature_ug(GCO_Data*, int, tag_t, tag_t* feature)
{
    return not_written(feature);
}
int create_pad_feature_ug(GCO_Data*, int, tag_t, tag_t* feature)
{
    return not_written(feature);
}
