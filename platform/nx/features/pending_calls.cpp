// Calls declared for feature order, edges and extrusions whose work is not built
// yet: each answers NX_status_not_built and changes nothing.
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"

namespace {

int not_built(const char* name)
{
    nx::Call c(name);
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_built);
}

} // namespace

int UF_MODL_create_extrusion(uf_list_s*, UF_MODL_SWEEP_TRIM_object_s*, char*, char* [2], char* [2],
                             double[3], logical, logical, double[3], UF_FEATURE_SIGN, tag_t**, int*)
{
    return not_built("UF_MODL_create_extrusion");
}
int UF_MODL_ask_next_feature(tag_t, tag_t*)
{
    return not_built("UF_MODL_ask_next_feature");
}
int UF_MODL_reorder_feature(tag_t, uf_list_s*, int)
{
    return not_built("UF_MODL_reorder_feature");
}
int UF_MODL_ask_edge_type(tag_t, int*)
{
    return not_built("UF_MODL_ask_edge_type");
}
int UF_MODL_rename_exp(char*, char*)
{
    return not_built("UF_MODL_rename_exp");
}
