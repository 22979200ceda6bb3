// Not built yet (its owner replaces this file).
#include "nx/write/dimensions/fsol_graphics.h"

int expand_dim2_fsol_graphics(GCO_Data*, int, int)
{
    return -1;
}
void set_dim2_drafting_colours_ug(GCO_Data*, int) {}
