// Until the sweep queries are built every one answers that the feature has no such data.
#include "platform/nx/nx_uf_sweep_reading.h"

int UF_MODL_ask_sweep_curves(tag_t, int*, tag_t**, int*, tag_t**)
{
    return NX_status_not_found;
}
int UF_MODL_ask_extrusion(tag_t, int*, tag_t**, UF_MODL_SWEEP_TRIM_object_p_t*, char**, char* [2],
                          char* [2], double[3], logical*, logical*, double[3])
{
    return NX_status_not_found;
}
int UF_MODL_ask_revolution(tag_t, int*, tag_t**, UF_MODL_SWEEP_TRIM_object_p_t*, char* [2],
                           char* [2], double[3], logical*, logical*, double[3], double[3])
{
    return NX_status_not_found;
}
int UF_MODL_ask_sweep_direction(tag_t, double[3], double[3])
{
    return NX_status_not_found;
}
int UF_MODL_ask_sweep_parms(tag_t, int, char**, char**, char**)
{
    return NX_status_not_found;
}
