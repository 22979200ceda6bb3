// Interim: the suppression protocol changes nothing until the work on it replaces this file.
#include "nx/read/features/feature_suppression.h"

// Answers the suppression calls without touching the model. None of these functions reads its
// arguments, and clear_mirror_set_registry is the one that uses the shared registry.
std::vector<Mirror_Set_Entry> mirror_set_registry;

int unsuppress_previous_features(Feat_struc*, int, uf_list_p_t*)
{
    return NX_status_not_built;
}
int suppress_feature_for_parents(Feat_struc*, int, uf_list_p_t*)
{
    return NX_status_not_built;
}
int unsuppress_feature_after_read(Feat_struc*, int, uf_list_p_t*)
{
    return NX_status_not_built;
}
int unsuppress_parent_features(tag_t, int, const tag_t*)
{
    return NX_status_not_built;
}
int get_tool_feature_relatives(tag_t, Feat_struc*, int, tag_t*, tag_t**, char***, int*)
{
    // The output count and arrays are not written here, so a caller must set them before the call.
    return 0;
}
void clear_mirror_set_registry()
{
    mirror_set_registry.clear();
}
int register_mirror_set(tag_t)
{
    return NX_status_not_built;
}
int sort_mirror_set_entry(int, Mirror_Set_Entry*)
{
    return 0;
}
int unsuppress_mirror_set_of_member(tag_t)
{
    return -1;
}
int suppress_mirror_set_parents(tag_t)
{
    return -1;
}
