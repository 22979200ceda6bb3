/*
 * Reports an annotation as having no parents: the count query zeroes its outputs and sets status
 * 1, which dr_cat_dim_par_v4 passes on, leaving slots and record alone.
 */
#include "catia4/read/dimension2/access/dimension2_parents.h"

namespace {

constexpr int NO_PARENTS_STATUS = 1;

} // namespace

void annotation_value_count_v4(int, int, int counts[4], int* parents, int* status)
{
    for (int i = 0; i < 4; ++i) counts[i] = 0;
    *parents = 0;
    *status = NO_PARENTS_STATUS;
}

void read_annotation_parents_v4(int, int, int*, int*) {}

int dr_cat_dim_par_v4(int model, int entity, int, int, GCO_Data*, GCO_Dimension2*)
{
    int counts[4], parents = 0, status = 0;
    annotation_value_count_v4(model, entity, counts, &parents, &status);
    return status;
}
