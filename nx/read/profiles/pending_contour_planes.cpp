// Until the planes are built no plane is found and no region selected.
#include "nx/read/profiles/contour_planes.h"

int get_contour_plane(GCO_Data*, const int*, int, double*)
{
    return -1;
}
int get_limit_plane(const double*, double, const double*, double*)
{
    return -1;
}
void get_profile_limit_point(GCO_Data*, int, const double*, double, double*, double*) {}
int select_region_curves(const double*, const double*, GCO_Data*, int, int*, int, const int*,
                         std::vector<int>*)
{
    return -1;
}
