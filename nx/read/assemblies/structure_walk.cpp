#include "nx/read/assemblies/structure_walk.h"

namespace {
constexpr int WALK_NOT_BUILT = -1;
}

int process_assembly_struct(tag_t, GCO_Block*, const char*)
{
    return WALK_NOT_BUILT;
}
int set_detail_name_ug(const char*, const char*, GCO_Data*, int)
{
    return WALK_NOT_BUILT;
}
int add_reference_set_attribute(const char*, GCO_Data*, int)
{
    return WALK_NOT_BUILT;
}
