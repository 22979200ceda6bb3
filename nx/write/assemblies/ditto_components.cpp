#include "nx/write/assemblies/ditto_components.h"

int wr_ditto_ug(const char*, GCO_Data*, int, int, double, const double*, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}
