#include "nx/write/bodies/open_solid_writer.h"

// Interim until the writer lands: no body, a failure.
int wr_open_solid_ug(GCO_Data*, int, int, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}
