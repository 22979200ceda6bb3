// Interim answers until the primitive writer is built.
#include "gco/store/gco_block.h"
#include "nx/write/features/primitives.h"

int wr_primitive_ug(GCO_Data*, int*, Csg_Operation_Record*, int, char*, char*, int* count,
                    tag_t** tags)
{
    *count = 0;
    *tags = nullptr;
    return -1;
}
int create_pyramid_solid_ug(GCO_Data, GCO_Data*, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
