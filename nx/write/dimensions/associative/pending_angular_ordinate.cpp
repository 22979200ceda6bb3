// Not built yet: no angular or ordinate dimension is made.
#include "nx/write/dimensions/associative/angular_dimension.h"
#include "nx/write/dimensions/associative/ordinate_dimension.h"

// Both creators null the tag before returning -1, so a caller that ignores the result still holds
// no stale tag; the cycle lister leaves its array as passed.
int create_angular_dimension2_ug(GCO_Data*, int, GCO_Dimension2*, int, int, double[3],
                                 UF_DRF_text_s*, const int[2], UF_DRF_object_s[2], tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
void list_angular_dim_cycles(Dim_Cycle[DIM_CYCLES_MAX], const UF_DRF_object_s[2]) {}
int create_ordinate_dimension2_ug(const GCO_Dimension2*, int, double[3], UF_DRF_text_s*,
                                  UF_DRF_object_s[3], tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
// Keeps no state here, so repeated calls are harmless.
void reset_ordinate_origins() {}
