// Not built yet: the associative creators make nothing and answer failure.
#include "nx/write/dimensions/associative_dimensions.h"

// Clears *tag before answering -1, so a caller that reads it whatever the result finds NULL_TAG;
// tag itself must not be null. The dimension and frame adjustment outputs stay as the caller set
// them.
int create_associative_dimension2_ug(GCO_Data*, int, int, int, tag_t* tag, GCO_Dimension2**,
                                     Dim2_Frame_Adjustment*)
{
    *tag = NULL_TAG;
    return -1;
}
int create_3d_associative_dimension2_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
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
