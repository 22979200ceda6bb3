#include "nx/read/bodies/solid_checks.h"

int check_solid_processed_ug(tag_t, GCO_Data*, const int*)
{
    return 1;
}
int ask_body_mass_props_ug(tag_t, tag_t, const double*, const double*, double*)
{
    return -1;
}
