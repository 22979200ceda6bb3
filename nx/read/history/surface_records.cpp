/*
 * Each function returns -1 at once, reading none of its arguments and writing nothing through
 * them.
 */
#include "nx/read/history/surface_records.h"

int plane_x_axis_from_normal(const double*, double*)
{
    return -1;
}
int build_plane_record_ug(const double*, const double*, void**)
{
    return -1;
}
int build_bsurface_record_ug(int, int, int, int, int, int, const double*, const double*,
                             const double*, void**)
{
    return -1;
}
