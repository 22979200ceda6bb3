// Interim answers until intersections, face points and normals and planes by normal are built:
// each refuses with NX_status_not_built and gives nothing.
#include "platform/nx/nx_uf.h"

int UF_MODL_intersect_objects(tag_t, tag_t, double, int* count,
                              UF_MODL_intersect_info_p_t** intersections)
{
    if (count != nullptr) *count = 0;
    if (intersections != nullptr) *intersections = nullptr;
    return NX_status_not_built;
}
int UF_MODL_ask_face_parm(tag_t, const double[3], double[2], double[3])
{
    return NX_status_not_built;
}
int UF_MODL_ask_face_props(tag_t, const double[2], double[3], double[3], double[3], double[3],
                           double[3], double[3], double[2])
{
    return NX_status_not_built;
}
int UF_MODL_create_plane(const double[3], const double[3], tag_t* plane)
{
    if (plane != nullptr) *plane = NULL_TAG;
    return NX_status_not_built;
}
