// Interim: the chamfer reader gives the feature up.
#include "nx/read/features/chamfer_feature.h"

int read_chamfer_feature(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
