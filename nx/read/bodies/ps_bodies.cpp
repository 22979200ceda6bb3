#include "nx/read/bodies/ps_bodies.h"

int RD_ps_solid_UG(tag_t, int, GCO_Data*, int, int*, int*, int)
{
    return -1;
}
int regenerate_brep_ug(tag_t, tag_t* new_body)
{
    *new_body = NULL_TAG;
    return 1;
}
int heal_body_ug(tag_t)
{
    return -1;
}
void add_face_feature_attribute_ug(int, tag_t, int, GCO_Data*, int, int*, int, int*) {}
int read_solid_faces_ug(tag_t, int, GCO_Data*, int, int*, int*)
{
    return -1;
}
int extract_solid_faces_ug(tag_t, int, GCO_Data*, int, int*, int*)
{
    return -1;
}
