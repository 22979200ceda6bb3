#include "nx/read/bodies/solid_mass.h"

int apply_detail_valprops(tag_t, GCO_Data*, int, int, const tag_t*)
{
    return -1;
}
int filter_visible_solids_ug(tag_t, int*, tag_t*, int)
{
    return 0;
}
int compute_mass_props_ug(GCO_Data*, int, int, const tag_t*)
{
    return -1;
}
int sum_detail_mprops(GCO_Data*, int, double*, int, const double*)
{
    return -1;
}
int sum_ditto_mprops(GCO_Data*, int, double*, int, const double*)
{
    return -1;
}
