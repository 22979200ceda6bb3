// Not built yet: every GD&T call of the stand-in answers NX_status_not_initialized and makes
// nothing.
#include "platform/nx/nx_uf_gdt.h"

// Refuses the calls for GD&T, smart objects, face parameters and matrix products with one constant
// status, from UF_GDT_init onwards. No call keeps state, so calling UF_GDT_init first changes
// nothing for the others. No argument is read or written: output tags, counts and lists keep what
// the caller had in them, and only the status tells that nothing was made.
int UF_GDT_init(int, void*)
{
    return NX_status_not_initialized;
}
int UF_GDT_create_fcf(const UF_GDT_feature_s*, const UF_GDT_fcf_s*, tag_t*, tag_t*)
{
    return NX_status_not_initialized;
}
int UF_GDT_add_fcf(tag_t, const UF_GDT_fcf_s*, tag_t*)
{
    return NX_status_not_initialized;
}
// Neither the count nor the list is set, so a caller that loops over the faces or features, or
// frees the list, must first see status 0 or have cleared both itself.
int UF_GDT_ask_features_of_face(tag_t, int*, tag_t**)
{
    return NX_status_not_initialized;
}
int UF_GDT_ask_faces(tag_t, int*, tag_t**)
{
    return NX_status_not_initialized;
}
int UF_GDT_set_appended_text(tag_t, int, int, char**)
{
    return NX_status_not_initialized;
}
int UF_GDT_create_size_tolerance(const UF_GDT_feature_s*, const UF_GDT_size_s*, tag_t*)
{
    return NX_status_not_initialized;
}
int UF_GDT_add_size_tolerance(tag_t, const UF_GDT_size_s*)
{
    return NX_status_not_initialized;
}
int UF_GDT_set_directed_dimension(tag_t, const UF_GDT_directed_s*)
{
    return NX_status_not_initialized;
}
int UF_GDT_create_datum_identifier(const UF_GDT_feature_s*, const UF_GDT_datum_s*, tag_t*)
{
    return NX_status_not_initialized;
}
int UF_GDT_add_datum_identifier(tag_t, const UF_GDT_datum_s*)
{
    return NX_status_not_initialized;
}
int UF_GDT_create_datum_multiple(const UF_GDT_feature_s*, const UF_GDT_multiple_s*, tag_t*)
{
    return NX_status_not_initialized;
}
int UF_GDT_create_target_dia_area(const UF_GDT_target_dia_s*, tag_t*)
{
    return NX_status_not_initialized;
}
int UF_GDT_create_target_rect_area(const UF_GDT_target_rect_s*, tag_t*)
{
    return NX_status_not_initialized;
}
int UF_GDT_create_target_line(const UF_GDT_target_line_s*, tag_t*)
{
    return NX_status_not_initialized;
}
int UF_GDT_create_target_point(const UF_GDT_target_point_s*, tag_t*)
{
    return NX_status_not_initialized;
}
// The scalar's tag is not cleared. A caller that chains it into UF_SO_create_point_3_scalars has
// to stop at this status, or it passes on whatever the variable held before.
int UF_SO_create_scalar_double(tag_t, int, double, tag_t*)
{
    return NX_status_not_initialized;
}
int UF_SO_create_point_3_scalars(tag_t, int, const tag_t*, tag_t*)
{
    return NX_status_not_initialized;
}
int UF_GDT_ask_tolerance_types(tag_t, int*, int**)
{
    return NX_status_not_initialized;
}
int UF_GDT_ask_feature_type(tag_t, int*)
{
    return NX_status_not_initialized;
}
int UF_GDT_ask_instance_display_information(int*)
{
    return NX_status_not_initialized;
}
int UF_GDT_set_instance_display_information(int)
{
    return NX_status_not_initialized;
}
int UF_GDT_create_instance(int, tag_t, tag_t, tag_t, const double*, const double*, tag_t*)
{
    return NX_status_not_initialized;
}
int UF_MODL_ask_face_uv_minmax(tag_t, double*)
{
    return NX_status_not_initialized;
}
// The product is not written, so the result array still holds its earlier numbers.
int UF_MTX3_vec_multiply(const double*, const double*, double*)
{
    return NX_status_not_initialized;
}
