// Interim: face, mirror set and reference readers, nothing read.
#include "nx/read/features/feature_faces.h"
#include "nx/read/features/reference_edges.h"

// Fixed answers that ignore their arguments: the id and slot lookups return -1, the mirror set
// transform and the smart face container 0. No output argument is written, so callers keep
// whatever values they put there.
int get_feature_face_gco_id(tag_t*, GCO_Data*, int*, int, int*, int)
{
    return -1;
}
int find_face_slot(int, const GCO_Data*, int)
{
    return -1;
}
int get_mirror_set_transform(tag_t, tag_t, Transform4x3*, int*, GCO_Data*, int*)
{
    return 0;
}
int get_alive_edge_gco_id(tag_t, GCO_Data*, int, int*, int*)
{
    return -1;
}
int get_ref_face_gco_id(GCO_Data*, int*, int, int, const char* const*, tag_t*, int, int, int*, int*,
                        int*)
{
    return -1;
}
int add_smart_face_container_faces(tag_t, std::vector<tag_t>*, std::vector<std::string>*)
{
    return 0;
}
