// Not built yet: a ZID text makes no note.
#include "nx/write/text/text_notes.h"

int wr_text_ug(GCO_Data*, int, int, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}
void sjis_to_kuten(int*, int*) {}
