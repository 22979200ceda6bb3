#include "nx/read/assemblies/refset_members.h"

namespace {
constexpr int NOT_BUILT = -1;
}

int copy_repeat_solid_ug(const char*, const char*, tag_t, GCO_Block*)
{
    return 0;
}
int find_ditto_detail_ug(const char*, tag_t, const char*, int*)
{
    return NOT_BUILT;
}
int filter_ref_set_members_ug(GCO_Data*, int, std::vector<int>*, const char*)
{
    return NOT_BUILT;
}
int mark_csg_generators_ug(GCO_Data*, int, std::vector<int>*)
{
    return 0;
}
int add_ref_set_attribute(GCO_Data*, int, const char*)
{
    return NOT_BUILT;
}
int ask_part_occ_colour(tag_t, bool*)
{
    return 0;
}
int ask_ditto_layer_ug(tag_t, int*)
{
    return 0;
}
