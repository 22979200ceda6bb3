// Interim: the flange reader gives the feature up.
#include "nx/read/features/flange_feature.h"

int read_flange_feature(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*)
{
    return FEATURE_READ_FAILED;
}
int reedge_attached_face(GCO_Data*, int*, int, int)
{
    return -1;
}
int match_edge_by_vertices(const GCO_Data*, int, int)
{
    return 0;
}
