// Not built yet: no associative dimension, ordinate origin or margin is made.
#include "platform/nx/nx_uf_dimensions.h"

namespace {

// Refuses the creation of dimensions, ordinate origins and margins through one shared helper,
// which clears the output tag and answers NX_status_wrong_type. The create calls pass it nothing
// but their tag pointer, so objects, texts and positions are never looked at and valid input is
// refused just like bad input. The two ask calls at the end answer the same status without the
// helper, as they have no single output tag to clear.
int none(tag_t* tag)
{
    // A null pointer is accepted and gets the same status, so the answer does not tell a caller
    // that the tag pointer was missing.
    if (tag != nullptr) *tag = NULL_TAG;
    return NX_status_wrong_type;
}

} // namespace

int UF_DRF_create_horizontal_dim(UF_DRF_object_p_t, UF_DRF_object_p_t, UF_DRF_text_p_t, double[3],
                                 tag_t* dimension)
{
    return none(dimension);
}
int UF_DRF_create_vertical_dim(UF_DRF_object_p_t, UF_DRF_object_p_t, UF_DRF_text_p_t, double[3],
                               tag_t* dimension)
{
    return none(dimension);
}
int UF_DRF_create_parallel_dim(UF_DRF_object_p_t, UF_DRF_object_p_t, UF_DRF_text_p_t, double[3],
                               tag_t* dimension)
{
    return none(dimension);
}
int UF_DRF_create_perpendicular_dim(UF_DRF_object_p_t, UF_DRF_object_p_t, UF_DRF_text_p_t,
                                    double[3], tag_t* dimension)
{
    return none(dimension);
}
int UF_DRF_create_concir_dim(UF_DRF_object_p_t, UF_DRF_object_p_t, UF_DRF_text_p_t, double[3],
                             tag_t* dimension)
{
    return none(dimension);
}
int UF_DRF_create_cylindrical_dim(UF_DRF_object_p_t, UF_DRF_object_p_t, UF_DRF_text_p_t, double[3],
                                  tag_t* dimension)
{
    return none(dimension);
}
int UF_DRF_create_diameter_dim(UF_DRF_object_p_t, UF_DRF_text_p_t, double[3], tag_t* dimension)
{
    return none(dimension);
}
int UF_DRF_create_hole_dim(UF_DRF_object_p_t, UF_DRF_text_p_t, double[3], tag_t* dimension)
{
    return none(dimension);
}
int UF_DRF_create_radius_dim(UF_DRF_object_p_t, UF_DRF_text_p_t, double[3], tag_t* dimension)
{
    return none(dimension);
}
int UF_DRF_create_arclength_dim(UF_DRF_object_p_t, UF_DRF_text_p_t, double[3], tag_t* dimension)
{
    return none(dimension);
}
int UF_DRF_create_angular_dim(int, UF_DRF_object_p_t, UF_DRF_object_p_t, UF_DRF_text_p_t, double[3],
                              tag_t* dimension)
{
    return none(dimension);
}
int UF_DRF_create_ordorigin(UF_DRF_object_p_t, int, int, int, const char*, tag_t* origin)
{
    // The tag cleared here is the origin's, the one that UF_DRF_create_orddimension and
    // UF_DRF_create_ordmargin take as input.
    return none(origin);
}
int UF_DRF_create_ordmargin(int, tag_t, UF_DRF_object_p_t, const double[3], const double[3], double,
                            tag_t* margin)
{
    return none(margin);
}
int UF_DRF_create_orddimension(tag_t, int, UF_DRF_object_p_t, double, double, UF_DRF_text_p_t, int,
                               double[3], tag_t* dimension)
{
    return none(dimension);
}
// The info structure is not written, so its contents mean nothing after this call.
int UF_DRF_ask_dim_info(tag_t, UF_DRF_dim_info_t*)
{
    return NX_status_wrong_type;
}
int nx_ask_dimension_objects(tag_t, int* count, UF_DRF_object_p_t* objects)
{
    // Count and list are cleared together, so a loop over the objects runs zero times and there is
    // no list to free. Either pointer may be null.
    if (count != nullptr) *count = 0;
    if (objects != nullptr) *objects = nullptr;
    return NX_status_wrong_type;
}
