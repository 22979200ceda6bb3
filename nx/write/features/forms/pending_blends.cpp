// Answers of failure until edge blends and chamfers are written: nothing made.
#include "nx/write/features/form_features.h"

namespace {
// Clears the caller's tag before failing, so code that reads it without checking the status finds
// NULL_TAG. It is written without a null check, so callers must pass a valid pointer.
int not_written(tag_t* feature)
{
    *feature = NULL_TAG;
    return -1;
}
} // namespace

int create_blend_feature_ug(GCO_Data*, int, int, const tag_t*, Csg_Outcome*, tag_t* feature)
{
    return not_written(feature);
}
int create_variable_blend_feature_ug(GCO_Data*, int, int, const tag_t*, Csg_Outcome*,
                                     tag_t* feature)
{
    return not_written(feature);
}
int create_chamfer_feature_ug(GCO_Data*, int, int, const tag_t*, Csg_Outcome*, tag_t* feature)
{
    return not_written(feature);
}
// The flip is set as well as the status, so the caller never reads a leftover direction.
int check_chamfer_orientation_ug(GCO_Data*, int, int, int, int* flip)
{
    *flip = CHAMFER_FLIP_UNDECIDED;
    return -1;
}
