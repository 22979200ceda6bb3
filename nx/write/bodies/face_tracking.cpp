/*
 * Each function here only returns -1, and the one write is the zero put into a non-null
 * definition.
 */
#include "nx/write/bodies/face_tracking.h"

// Interim until tracking lands: failures.
int find_attribute_type_ps(const char*, int* definition)
{
    if (definition != nullptr) *definition = 0;
    return -1;
}
int track_body_faces_edges_ug(tag_t, int, int, GCO_Data*, int, int)
{
    return -1;
}
int add_system_attributes_ug(tag_t, int, GCO_Data*, int, int)
{
    return -1;
}
