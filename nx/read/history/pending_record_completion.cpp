// Interim: record completion until the work on it replaces this file: the record keeps what the
// classification gave, with the gco id and no references.
#include "nx/read/history/record_completion.h"

#include "gco/store/csg_records.h"

int complete_feature_record(tag_t*, int idx, Feat_struc* feat, int gco_id, double x_dir[3],
                            double y_dir[3], double location[3], int, int, int* operation)
{
    for (int k = 0; k < 3; ++k) x_dir[k] = y_dir[k] = location[k] = 0;
    *operation = CSG_NULL;
    if (feat != nullptr) feat[idx].gco_id = gco_id;
    return 0;
}
int replace_instance_by_master(tag_t*, Feat_struc*, int)
{
    return 0;
}
int unsuppress_suppressed_relatives(tag_t, int, const tag_t*)
{
    return 1;
}
int read_instance_feature(tag_t, int, int idx, Feat_struc* feat)
{
    if (feat != nullptr) feat[idx].ftype_id = FEAT_NOPROCESS;
    return 0;
}
