// Not built yet: no plane can be entered and notes get the default name.
#include "nx/write/text/note_support.h"

#include "nx/write/utilities/nx_write_utilities.h"

int Text_Wcs::enter(const Mat3&)
{
    return -1;
}
int Text_Wcs::leave()
{
    return 0;
}
void name_note_ug(tag_t note, const char*, int)
{
    set_ent_name_ug(note);
}
