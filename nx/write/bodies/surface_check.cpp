#include "nx/write/bodies/surface_check.h"

// Interim until the check lands: a failure.
int check_body_surfaces_ug(tag_t, GCO_Data*, int, int)
{
    return -1;
}
