#include "nx/read/bodies/feature_route.h"

int is_feature_route_ug(tag_t, const Feature_Process_List&)
{
    return -1;
}
int read_solid_features_ug(tag_t, int, GCO_Data*, int, int*, int*, int, Feature_Process_List*,
                           const char*)
{
    return -99;
}
void mark_feature_route_failed_ug(tag_t, Feature_Process_List*) {}
void set_feature_route_status_ug(tag_t, int* status, Feature_Process_List*)
{
    *status = -2;
}
int is_valid_refset_ug(const char*, const char*)
{
    return 0;
}
