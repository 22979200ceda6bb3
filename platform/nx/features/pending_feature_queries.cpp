// Interim: a feature's placement, parameters and expressions answer "not built" until the
// stand-in's work on them replaces this file.
#include "platform/nx/nx_uf_history.h"

int UF_MODL_ask_feat_direction(tag_t, double[3], double[3])
{
    return NX_status_not_built;
}
int UF_MODL_ask_feat_location(tag_t, double[3])
{
    return NX_status_not_built;
}
int UF_MODL_ask_exps_of_feature(tag_t, int*, tag_t**)
{
    return NX_status_not_built;
}
int UF_MODL_ask_exps_of_part(tag_t, int*, tag_t**)
{
    return NX_status_not_built;
}
int UF_MODL_ask_cylinder_parms(tag_t, int, char**, char**)
{
    return NX_status_not_built;
}
int UF_MODL_ask_sphere_parms(tag_t, int, char**)
{
    return NX_status_not_built;
}
int UF_MODL_ask_cone_parms(tag_t, int, char**, char**, char**, char**)
{
    return NX_status_not_built;
}
int UF_MODL_ask_block_parms(tag_t, int, char* [3])
{
    return NX_status_not_built;
}
