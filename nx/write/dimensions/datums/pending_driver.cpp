// Not built yet: the point-associative preparation and the creator on created datums answer -1.
#include "nx/write/dimensions/associative_dimensions.h"

int prepare_pt_assoc_dimension2(GCO_Data*, int, int, GCO_Dimension2**)
{
    return -1;
}
int create_dimension2_with_created_datums_ug(GCO_Data*, int, int, int, tag_t* tag, GCO_Dimension2**,
                                             Dim2_Frame_Adjustment*)
{
    *tag = NULL_TAG;
    return -1;
}
