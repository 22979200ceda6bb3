// Interim: the blend readers give the feature up.
#include "nx/read/features/blend_features.h"

// Each of the three blend readers ignores its arguments and returns FEATURE_READ_FAILED at once,
// leaving the slots and the caller's counters untouched.
int read_blend_feature(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
int read_variable_blend_feature(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
int read_face_blend_feature(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
