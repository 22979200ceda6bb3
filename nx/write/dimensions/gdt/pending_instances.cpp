// Not built yet: no display instance is made (-1) and no edge is found.
#include "nx/write/dimensions/gdt/display_instances.h"

int create_gdt_display_instance_ug(GCO_Data*, int, int, tag_t, tag_t, int)
{
    return -1;
}
int create_text_csys_ug(const Gco_char_block2*, tag_t* csys)
{
    *csys = NULL_TAG;
    return -1;
}
int find_nearest_face_edge(GCO_Data*, int, int, int, int*)
{
    return -1;
}
