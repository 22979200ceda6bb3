#include "nx/read/assemblies/assembly_walk.h"

namespace {
constexpr int WALK_NOT_BUILT = -1;
}

int process_assembly_tag(const char*, tag_t, tag_t, GCO_Block*, const char*, const char*, tag_t)
{
    return WALK_NOT_BUILT;
}
