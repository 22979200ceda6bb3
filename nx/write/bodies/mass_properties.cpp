#include "nx/write/bodies/mass_properties.h"

#include "runtime/settings.h"

// Interim until the writer lands: failures.
int check_mass_props_ug(GCO_Data*, int, int, const tag_t*, double*, double*)
{
    return -1;
}
int apply_detail_valprops(tag_t, GCO_Data*, int, int)
{
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}
