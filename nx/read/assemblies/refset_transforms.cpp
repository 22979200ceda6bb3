#include "nx/read/assemblies/refset_transforms.h"

namespace {
constexpr int NOT_BUILT = -1;
}

int post_process_ref_set_dittos_ug(GCO_Block*)
{
    return NOT_BUILT;
}
void nx_read::print_part_processing_summary() {}
tag_t ask_ref_set_tag_ug(const char*)
{
    return NULL_TAG;
}
int set_active_display_part(tag_t, const char*)
{
    return NOT_BUILT;
}
