// Interim until the face operation readers are built: every feature given up, nothing made.
#include "nx/read/form_features/face_operations.h"

// Five readers that ignore their arguments and answer FEATURE_READ_FAILED at once, so slots,
// entity count and feature record stay as the caller left them.
int read_taper_feature(tag_t, int, int, Feat_struc*, int, const double*, const double*, GCO_Data*,
                       int, int*)
{
    return FEATURE_READ_FAILED;
}
int read_offset_feature(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
int read_hollow_feature(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
// The int behind the second int pointer is not written either and keeps the caller's value.
int read_thicken_sheet_feature(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*, int*, int)
{
    return FEATURE_READ_FAILED;
}
int read_subdivide_face_feature(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
