#include "nx/write/bodies/solid_writer.h"

// Interim until the writer lands: no body, a failure.
int wr_solid_ug(GCO_Data*, int, int, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}
void solid_error_text(int) {}
void forget_solid_temp_files() {}
void delete_solid_temp_files() {}
