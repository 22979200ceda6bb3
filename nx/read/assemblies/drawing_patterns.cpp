#include "nx/read/assemblies/drawing_patterns.h"

namespace {
constexpr int NOT_BUILT = -1;
}

void print_part_struc_ug() {}
int read_drawings_ug(GCO_Block*)
{
    return NOT_BUILT;
}
int read_pattern_parts_ug(GCO_Block*, const std::vector<Nx_Pattern_Record>&)
{
    return NOT_BUILT;
}
