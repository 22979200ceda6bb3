// Answers of failure until component bodies and transforms are written: no bodies.
#include "nx/write/features/component_bodies.h"

namespace {
int no_bodies(int* count, tag_t** tags)
{
    *count = 0;
    *tags = nullptr;
    return -1;
}
} // namespace

int wr_macroprimitive_ug(const char*, GCO_Data*, int, int, int* count, tag_t** tags)
{
    return no_bodies(count, tags);
}

int wr_transform_ug(const char*, GCO_Data*, int, int, int, int* count, tag_t** tags)
{
    return no_bodies(count, tags);
}
