/*
 * Refuses draw point and draw line grids: neither function looks at its arguments or changes the
 * block.
 */
#include "catia4/read/annotations/drafting_phases.h"

#include "catia4/read/drafting/drafting_codes.h"

int dr_cat_dpg(int, int, int, const unsigned char*, int, GCO_Block*, int, const int*)
{
    return DRAFT_FAILED;
}

int dr_cat_dlg(int, int, int, const unsigned char*, int, GCO_Block*, int, const int*)
{
    return DRAFT_FAILED;
}
