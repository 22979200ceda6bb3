// Interim until the trim body and patch readers are built: every feature given up, nothing made.
#include "nx/read/form_features/trim_patch.h"

int read_trim_sheet_feature(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*, int*, int,
                            int*)
{
    return FEATURE_READ_FAILED;
}
int read_patch_feature(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*, int*, int, int*)
{
    return FEATURE_READ_FAILED;
}
void get_trimming_objects(tag_t, int, Feat_struc*, int, int* n, tag_t** tags, int** types)
{
    *n = 0;
    *tags = nullptr;
    *types = nullptr;
}
