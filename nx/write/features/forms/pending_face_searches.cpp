// Answers of failure until the feature face searches, drafts, shells and thickenings are
// written: nothing found, nothing made.
#include "nx/write/features/face_searches.h"
#include "nx/write/features/form_features.h"

namespace {
// Takes whichever tag output the caller hands over, a face or a feature, and clears it before the
// failure is returned. The pointer must not be null.
int not_written(tag_t* out)
{
    *out = NULL_TAG;
    return -1;
}
} // namespace

int find_placement_face_ug(GCO_Data*, int, int, tag_t, tag_t* face)
{
    return not_written(face);
}
int find_groove_face_ug(GCO_Data*, int, int, tag_t, tag_t* face)
{
    return not_written(face);
}
// Both outputs are cleared, the second here and the first through not_written.
int find_slot_end_faces_ug(GCO_Data*, int, int, tag_t, tag_t* first, tag_t* second)
{
    *second = NULL_TAG;
    return not_written(first);
}
// find_through_face in holes.cpp takes this failure as no face found and lets the hole go on.
int select_feature_faces_ug(GCO_Data*, int, int, tag_t, uf_list_p_t* faces)
{
    *faces = nullptr;
    return -1;
}
int create_taper_feature_ug(GCO_Data*, int, int, int, const tag_t*, tag_t* feature)
{
    return not_written(feature);
}
int create_hollow_feature_ug(GCO_Data*, int, int, tag_t, tag_t* feature)
{
    return not_written(feature);
}
int create_offset_face_feature_ug(GCO_Data*, int, int, tag_t, tag_t* feature)
{
    return not_written(feature);
}
