// Not built yet: no creation by kind, no model dimension.
#include "nx/write/dimensions/associative/associative_3d.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/associative_dimensions.h"

// Refuses creation by kind and in the model with a null tag and -1; the helpers beside them leave
// the objects they are given unchanged.
int count_used_datums(const GCO_Dimension2*, int)
{
    // Negative, so it must be tested before serving as a size or index.
    return -1;
}
int set_datum_association(GCO_Data*, int, int, GCO_Dim2_Datum*, int, int, UF_DRF_object_s*)
{
    return -1;
}
void separate_same_ends(UF_DRF_object_s*, UF_DRF_object_s*) {}
void print_drf_object(const UF_DRF_object_s&) {}
int create_dimension_by_kind(Dim_Kind_Call&, const Dim_Kind_Options&, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
int get_dim2_text_origin(const GCO_Dimension2*, double[3])
{
    // The origin array is not filled in.
    return 0;
}
int create_3d_associative_dimension2_ug(GCO_Data*, int, int, int, tag_t* tag)
{
    *tag = NULL_TAG;
    return -1;
}
