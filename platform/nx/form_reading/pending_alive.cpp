// Interim: the alive-object queries and the feature's edges, until the stand-in's topology keeps
// consumed faces and edges.
#include "platform/nx/nx_uf_form_reading.h"

int UF_MODL_ask_alive_edge(tag_t, tag_t* alive)
{
    if (alive != nullptr) *alive = NULL_TAG;
    return NX_status_not_built;
}
int UF_MODL_ask_alive_face(tag_t, tag_t* alive)
{
    if (alive != nullptr) *alive = NULL_TAG;
    return NX_status_not_built;
}
int UF_MODL_ask_feat_edges(tag_t, uf_list_s** edges)
{
    if (edges != nullptr) *edges = nullptr;
    return NX_status_not_built;
}
