// Not built yet: no dimension preference is set.
#include "nx/write/text/text_prefs.h"

int set_dimension2_text_ug(GCO_Data*, int, int, int, int, int, GCO_Dimension2*)
{
    return -1;
}
