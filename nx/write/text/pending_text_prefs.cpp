// Not built yet: no text or dimension preference is set.
#include "nx/write/text/text_prefs.h"

int change_drafting_text2_ug(const Gco_char_block2*, int, int, int, int)
{
    return -1;
}
void set_line_font_density_ug(int*, int, int, int, double) {}
int strip_cr_radius_text(GCO_Dimension2*, int*)
{
    return 0;
}
