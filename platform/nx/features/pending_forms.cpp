// Interim answers until the form features on edges and faces are built: refused, nothing made.
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"

namespace {
// Creation calls hand their output tag to one shared helper, while the queries clear their own
// outputs, so a caller that ignores the status reads no stale value. Input arguments are left
// unnamed and are never read, so bad input gets the same status as good.
int not_built(tag_t* out)
{
    if (out != nullptr) *out = NULL_TAG;
    return NX_status_not_built;
}
} // namespace

int UF_MODL_active_part(tag_t, int)
{
    return NX_status_not_built;
}
int UF_MODL_ask_face_type(tag_t, int* type)
{
    if (type != nullptr) *type = NX_FACE_OTHER;
    return NX_status_not_built;
}
int UF_MODL_ask_feat_faces(tag_t, uf_list_s** faces)
{
    // A null list leaves the caller nothing to walk or free.
    if (faces != nullptr) *faces = nullptr;
    return NX_status_not_built;
}
int UF_MODL_create_blend(char*, uf_list_s*, int, int, int, double, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_edge_blend(const UF_MODL_edge_blend_data_s*, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_chamfer(int, char*, char*, char*, uf_list_s*, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_face_taper(double[3], double[3], char*, uf_list_s*, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_hollow(char*, uf_list_s*, tag_t* f)
{
    return not_built(f);
}
int UF_MODL_create_face_offset(char*, uf_list_s*, tag_t* f)
{
    return not_built(f);
}
