// Datum planes, trace lines and the feature of an object: refused until they are built.
#include "platform/nx/nx_uf_datums.h"

int nx_create_datum_plane(const double*, const double*, double, tag_t*)
{
    return NX_status_not_found;
}
int nx_create_traceline(tag_t, tag_t*)
{
    return NX_status_not_found;
}
int UF_MODL_ask_object_feat(tag_t, tag_t*)
{
    return NX_status_not_found;
}
int UF_MODL_ask_feat_relatives(tag_t, int*, tag_t**, int*, tag_t**)
{
    return NX_status_not_found;
}
