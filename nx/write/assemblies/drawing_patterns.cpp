#include "nx/write/assemblies/drawing_patterns.h"

int wr_drawing_pattern_ug(GCO_Data*, int, int, double, const double*, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}
