// Interim: instance set and mirror set queries answer "not built" until the stand-in's work on
// them replaces this file.
#include "platform/nx/nx_uf_history.h"

int UF_MODL_ask_instance_iset(tag_t, tag_t*)
{
    return NX_status_not_built;
}
int UF_MODL_ask_instance(tag_t, uf_list_p_t*)
{
    return NX_status_not_built;
}
int UF_MODL_ask_features_of_mirror_set(tag_t, tag_t**, int*)
{
    return NX_status_not_built;
}
int UF_MODL_ask_all_members_of_set(tag_t, tag_t**, int*)
{
    return NX_status_not_built;
}
int UF_MODL_ask_sets_of_member(tag_t, tag_t**, int*)
{
    return NX_status_not_built;
}
int nx_create_mirror_set(const tag_t*, int, const tag_t*, int, tag_t*)
{
    return NX_status_not_built;
}
