// Not built yet: no associative drawing dimension.
#include "nx/write/dimensions/associative/associative_2d.h"
#include "nx/write/dimensions/associative_dimensions.h"

// Nulls the tag and fails, leaving the working copy handle and the frame adjustment untouched: a
// copy the caller already holds there stays its own to release.
int create_associative_dimension2_ug(GCO_Data*, int, int, int, tag_t* tag, GCO_Dimension2**,
                                     Dim2_Frame_Adjustment*)
{
    *tag = NULL_TAG;
    return -1;
}
int has_dim_line_gaps(const GCO_Dimension2*, int)
{
    return 1;
}
int check_datum_views(GCO_Data*, int, int, const int[], int, UF_DRF_object_s[])
{
    // This is the -99 result, distinct from the general -1.
    return DIM_ASSOC_VIEWS_DIFFER;
}
int get_tolerance_text_origin(GCO_Data*, int, const GCO_Dimension2*, double[3], double*)
{
    // Origin and last argument keep their earlier contents.
    return 1;
}
int regenerate_dim_prefs_ug(tag_t)
{
    return -1;
}
int reapply_dim_prefs_ug(tag_t)
{
    return -1;
}
