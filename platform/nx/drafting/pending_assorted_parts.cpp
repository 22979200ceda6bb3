// Not built yet: the calls answer NX_status_not_built and change nothing.
#include "platform/nx/nx_uf_drafting_objects.h"

// Answers NX_status_not_built from each status-returning call for assorted parts, drafting planes,
// object preferences and inspection types, without reading any input. The two create calls also
// clear their output tag, while the other calls leave their output arguments as they were. A
// caller must therefore test the status before it reads a structure it passed in.
int UF_DRF_init_assortpart_arc(UF_DRF_assortpart_arc_t*)
{
    return NX_status_not_built;
}
int UF_DRF_init_assortpart_arrow(UF_DRF_assortpart_arrow_t*)
{
    return NX_status_not_built;
}
int UF_DRF_init_assortpart_line(UF_DRF_assortpart_line_t*)
{
    return NX_status_not_built;
}
int UF_DRF_init_assortpart_text(UF_DRF_assortpart_text_t*)
{
    return NX_status_not_built;
}
int UF_DRF_create_assortpart_dim(const UF_DRF_assortpart_arc_t*, const UF_DRF_assortpart_arrow_t*,
                                 const UF_DRF_assortpart_line_t*, const UF_DRF_assortpart_text_t*,
                                 tag_t* tag)
{
    // Cleared before the refusal, so a caller that skips the status finds NULL_TAG and not an old
    // tag.
    if (tag != nullptr) *tag = NULL_TAG;
    return NX_status_not_built;
}
int UF_DRF_create_assortpart_aid(const UF_DRF_assortpart_arc_t*, const UF_DRF_assortpart_arrow_t*,
                                 const UF_DRF_assortpart_line_t*, const UF_DRF_assortpart_text_t*,
                                 tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return NX_status_not_built;
}
int nx_ask_assorted_parts(tag_t, UF_DRF_assortpart_arc_t*, UF_DRF_assortpart_arrow_t*,
                          UF_DRF_assortpart_line_t*, UF_DRF_assortpart_text_t*)
{
    return NX_status_not_built;
}
// Does nothing, which matches nx_ask_assorted_parts: that call fills no structure, so there is
// nothing from it to release.
void nx_free_assorted_parts(UF_DRF_assortpart_arc_t*, UF_DRF_assortpart_arrow_t*,
                            UF_DRF_assortpart_line_t*, UF_DRF_assortpart_text_t*)
{}
// The tag and both double arrays stay untouched.
int nx_ask_drafting_plane(tag_t, tag_t*, double*, double*)
{
    return NX_status_not_built;
}
int UF_DRF_set_object_preferences(tag_t, const int*, const double*, const char*, const char*)
{
    return NX_status_not_built;
}
int UF_DRF_set_dim_inspection_type(tag_t, int)
{
    return NX_status_not_built;
}
int nx_ask_dim_inspection_type(tag_t, int*)
{
    return NX_status_not_built;
}
int uc6401(const char*, tag_t)
{
    return NX_status_not_built;
}
