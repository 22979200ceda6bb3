// Not built yet (its owner replaces this file).
#include "nx/write/dimensions/dim2_graphics.h"

int count_dim2_graphics(const GCO_Dimension2*, int* leaders, int* frames, int* dimension_lines,
                        int* others)
{
    *leaders = *frames = *dimension_lines = *others = 0;
    return 0;
}
int set_leader_stub_ug(GCO_Data*, int)
{
    return -1;
}
