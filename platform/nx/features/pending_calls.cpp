// Calls declared for sketches, feature order, edges and extrusions whose work is not built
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

int UF_SKET_initialize_sketch(char[UF_OBJ_NAME_BUFSIZE], tag_t*)
{
    return not_built("UF_SKET_initialize_sketch");
}
int UF_SKET_create_sketch(char[UF_OBJ_NAME_BUFSIZE], int, double[9], tag_t[2], int[2], int, tag_t*)
{
    return not_built("UF_SKET_create_sketch");
}
int UF_SKET_ask_preferences(tag_t, double[NX_SKET_PREFERENCES])
{
    return not_built("UF_SKET_ask_preferences");
}
int UF_SKET_set_preferences(tag_t, const int[NX_SKET_PREFERENCES],
                            const double[NX_SKET_PREFERENCES])
{
    return not_built("UF_SKET_set_preferences");
}
int UF_SKET_add_objects(tag_t, int, tag_t[])
{
    return not_built("UF_SKET_add_objects");
}
int UF_SKET_update_sketch(tag_t)
{
    return not_built("UF_SKET_update_sketch");
}
int UF_SKET_terminate_sketch(void)
{
    return not_built("UF_SKET_terminate_sketch");
}
int UF_SKET_ask_sketch_status(tag_t, UF_SKET_status_t*, int*)
{
    return not_built("UF_SKET_ask_sketch_status");
}
int UF_SKET_create_geometric_constraint(tag_t, UF_SKET_con_type_t, int, UF_SKET_con_geom_t[],
                                        tag_t*)
{
    return not_built("UF_SKET_create_geometric_constraint");
}
int UF_SKET_create_dimensional_constraint(tag_t, UF_SKET_con_type_t, int, UF_SKET_dim_object_t[],
                                          double[3], tag_t*)
{
    return not_built("UF_SKET_create_dimensional_constraint");
}
int UF_SKET_read_dimensional_constraint(tag_t, tag_t, tag_t*, tag_t*, int*, UF_SKET_dim_object_t**)
{
    return not_built("UF_SKET_read_dimensional_constraint");
}
int nx_sketch_members(tag_t, int*, tag_t**)
{
    return not_built("nx_sketch_members");
}
int nx_sketch_constraints(tag_t, int*, tag_t**)
{
    return not_built("nx_sketch_constraints");
}
int nx_sketch_constraint_type(tag_t, UF_SKET_con_type_t*)
{
    return not_built("nx_sketch_constraint_type");
}
int nx_sketch_feature(tag_t, tag_t*)
{
    return not_built("nx_sketch_feature");
}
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
