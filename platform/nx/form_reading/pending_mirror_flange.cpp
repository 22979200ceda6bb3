// Interim: mirror set planes, datum plane parameters, the mirror matrix and the FLANGE fixture.
#include "platform/nx/nx_uf_form_reading.h"

int UF_MODL_ask_plane_of_mirror_set(tag_t, tag_t* plane)
{
    if (plane != nullptr) *plane = NULL_TAG;
    return NX_status_not_built;
}
int nx_set_mirror_set_plane(tag_t, tag_t)
{
    return NX_status_not_built;
}
int UF_MODL_ask_datum_plane_parms(tag_t, double*, double*, char**, char**)
{
    return NX_status_not_built;
}
int UF_MTX4_mirror(const double*, const double*, double*)
{
    return NX_status_not_built;
}
int nx_create_flange(tag_t, const char*, tag_t*)
{
    return NX_status_not_built;
}
