// Interim answers until the CSG solid writer and its runner are built: each fails as its callers
// expect a failure, so nothing is reported written.
#include <cstdlib>

#include "nx/write/features/csg_features.h"

int wr_csg_solid_ug(const char*, GCO_Data*, int, int, int* count, tag_t** tags)
{
    *count = 0;
    *tags = nullptr;
    return -1;
}
int set_feature_tolerances_ug(double* distance, double* angle)
{
    *distance = *angle = 0;
    return -1;
}
int reset_feature_tolerances_ug(double, double)
{
    return -1;
}
int wr_csg_operation_ug(int i, Csg_Operation_Record*, GCO_Data*, int, Csg_Outcome*,
                        int* results_count, tag_t** results)
{
    results_count[i] = 0;
    results[i] = nullptr;
    return -1;
}
const char* csg_operation_name(int)
{
    return "UNKNOWN";
}
