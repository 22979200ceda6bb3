// Interim answers until the sweep limit analysis is built: no trimming, the default limits, a
// failure (-1).
#include "nx/write/features/sweeps.h"

namespace {

int no_limits(tag_t trim_objects[2], int trim_directions[2], double limits[2])
{
    for (int end = 0; end < 2; ++end) {
        trim_objects[end] = NULL_TAG;
        trim_directions[end] = 1;
        limits[end] = 0.0;
    }
    return -1;
}

} // namespace

int analyse_sweep_limits_ug(GCO_Data*, int, tag_t trim_objects[2], int trim_directions[2],
                            double limits[2])
{
    return no_limits(trim_objects, trim_directions, limits);
}
int create_limit_planes_ug(GCO_Data*, int, tag_t trim_objects[2], int trim_directions[2],
                           double limits[2])
{
    return no_limits(trim_objects, trim_directions, limits);
}
