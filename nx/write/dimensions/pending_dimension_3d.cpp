// Not built yet (its owner replaces this file).
#include "nx/write/dimensions/dimension_3d.h"

int create_3d_non_associative_dimension2_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
