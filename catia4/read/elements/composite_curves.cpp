// The composite curve and faceted solid converters come with their reader;
// until then those elements are refused, so that they fail and are reported.
#include "catia4/read/elements/composite_curves.h"

#include "catia4/read/driver/driver_codes.h"

int read_ccv_gco(int, int, int, int, int, int*, GCO_Data*)
{
    return V4_ENTITY_UNSUPPORTED;
}

int dr_cat_fsol(int, const unsigned char*, int, GCO_Fsol**)
{
    return V4_ENTITY_UNSUPPORTED;
}

int dr_cat_fsol_edges(int, unsigned char*, int, GCO_Fsol**)
{
    return V4_ENTITY_UNSUPPORTED;
}
