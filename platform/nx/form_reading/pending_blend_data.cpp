// Interim: blend, chamfer and container queries and their fixtures.
#include "platform/nx/nx_uf_form_reading.h"

// Answers each blend, chamfer and container call with NX_status_not_built, without looking at the
// tag or recording anything. The setters therefore keep no data for a later query to find. Only
// the blend radius pointer is cleared, when given; the other outputs stay as the caller left them,
// so the status has to be tested before they are read.
int UF_MODL_ask_blend_parms(tag_t, int, char** radius)
{
    if (radius != nullptr) *radius = nullptr;
    return NX_status_not_built;
}
int UF_MODL_ask_edge_blend(tag_t, UF_MODL_edge_blend_data_s*)
{
    return NX_status_not_built;
}
int UF_MODL_ask_blend_face_data(tag_t, UF_MODL_blend_face_data_s*, UF_MODL_blend_face_limits_s*)
{
    return NX_status_not_built;
}
int UF_MODL_ask_chamfer_parms(tag_t, int, int*, char**, char**, char**)
{
    return NX_status_not_built;
}
int nx_set_edge_blend_data(tag_t, const UF_MODL_edge_blend_data_s*)
{
    return NX_status_not_built;
}
int nx_set_face_blend_data(tag_t, const char*)
{
    return NX_status_not_built;
}
int nx_set_chamfer_data(tag_t, int, const char*, const char*, const char*)
{
    return NX_status_not_built;
}
int UF_MODL_ask_smart_face_container(tag_t, int*, tag_t**, int*)
{
    return NX_status_not_built;
}
int UF_MODL_ask_smart_wireframe_container(tag_t, int*, tag_t**, int*)
{
    return NX_status_not_built;
}
int nx_create_smart_container(int, int, const tag_t*, int, tag_t*)
{
    return NX_status_not_built;
}
