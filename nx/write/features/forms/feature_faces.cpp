// The faces of a through hole, a shell or a thickening: the primitive's ZID faces reduced to
// distinct box centres, every face of the body measured by its NX box centre to the nearest of
// them, and as many of the nearest faces as there are centres handed back in a new list.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "gco/features/feature_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/face_searches.h"
#include "nx/write/features/forms/face_search_steps.h"
#include "nx/write/features/trim_faces.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

namespace {

constexpr int BOX_VALUES = 6;
constexpr int POINT_NAME_SIZE = 64;

// One search: the ZID side (centres), the NX side (the body's faces) and the new list.
struct Feature_Faces {
    GCO_Data* slots = nullptr;
    int entity_count = 0;
    int prim_id = 0;
    int parent_faces = 0; // nfaces, for the trace
    std::vector<Vec3> centres;
    uf_list_p_t body_faces = nullptr;
    int count = 0;
    std::vector<Face_Distance> distances;
    uf_list_p_t chosen = nullptr;
    int listed = 0;
    int status = 0;
};

bool nx_ok(Feature_Faces& s, const char* context, int nx_status)
{
    s.status = report_uf_failure(context, nx_status);
    return s.status == 0;
}

void file_centre(const Feature_Faces& s, int position, const Vec3& centre)
{
    const double xyz[3] = {centre.x, centre.y, centre.z};
    tag_t point = NULL_TAG;
    if (report_uf_failure("Failure to create face centre point",
                          UF_CURVE_create_point(xyz, &point)) != 0)
        return;
    char name[POINT_NAME_SIZE];
    std::snprintf(name, sizeof name, "F%dFACE%d", s.prim_id, position);
    set_object_name_ug(point, name);
    print_debug_message("<FEAT> : Point tag %d name %s stored in part\n", point, name);
}

void keep_centre(Feature_Faces& s, int face_id, const Vec3& centre)
{
    const double duplicate = face_search_length(FEATURE_FACE_DUPLICATE_MM);
    for (const Vec3& kept : s.centres)
        if (distance3(kept, centre) < duplicate) {
            if (face_search_diags())
                print_debug_message("<FEAT> : Duplicate face %d ignored\n", face_id);
            return;
        }
    s.centres.push_back(centre);
}

// Step 1: the parent faces, or the reference faces when there are none; planes and entries that
// are no face are passed over, their positions still counted.
void collect_centres(Feature_Faces& s, const GCO_Feature_Info& info)
{
    const bool parents = info.num_faces > 0;
    const int count = parents ? info.num_faces : info.num_feat_faces;
    const int32_t* ids = parents ? info.face_ids : info.feat_face_ids;
    s.parent_faces = info.num_faces;
    for (int position = 0; ids != nullptr && position < count; ++position) {
        const int face_id = ids[position];
        if (feature_slot_type(s.slots, s.entity_count, face_id) != GCO_FACE) continue;
        const Vec3 centre = trim_face_centre(s.slots, s.entity_count, face_id);
        if (face_search_diags()) file_centre(s, position, centre);
        keep_centre(s, face_id, centre);
    }
}

// Step 2: each body face's box centre and its distance to the nearest retained centre.
bool measure_body_faces(Feature_Faces& s)
{
    for (int i = 0; i < s.count; ++i) {
        tag_t face = NULL_TAG;
        double box[BOX_VALUES] = {};
        if (!nx_ok(s, "Failure to ask body face type list item",
                   UF_MODL_ask_list_item(s.body_faces, i, &face)) ||
            !nx_ok(s, "Failure to ask body face bounding box", UF_MODL_ask_bounding_box(face, box)))
            return false;
        const Vec3 centre = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
        double nearest = std::numeric_limits<double>::max();
        for (const Vec3& c : s.centres) nearest = std::fmin(nearest, distance3(c, centre));
        s.distances.push_back({i, nearest});
    }
    return true;
}

// Step 3: the nearest faces, one per retained centre, into the new list.
bool choose_faces(Feature_Faces& s)
{
    sort_face_distances(&s.distances);
    if (!nx_ok(s, "Failure to create feature face list", UF_MODL_create_list(&s.chosen)))
        return false;
    if (face_search_diags()) print_debug_message("<FEAT> : Closest Faces and distances\n");
    const size_t k = std::min(s.centres.size(), s.distances.size());
    for (size_t rank = 0; rank < k; ++rank) {
        tag_t face = NULL_TAG;
        if (!nx_ok(s, "Failure to ask body face list sort item",
                   UF_MODL_ask_list_item(s.body_faces, s.distances[rank].index, &face)) ||
            !nx_ok(s, "Failure to add to feature face list", UF_MODL_put_list_item(s.chosen, face)))
            return false;
        if (face_search_diags())
            print_debug_message("<FEAT> : Face %d Distance %f\n", face, s.distances[rank].distance);
        if (s.distances[rank].distance > face_search_length(FEATURE_FACE_FAR_MM))
            print_warn_message("WARNING : Face %d selected for feature %d lies %f from its ZID "
                               "face \n",
                               face, s.prim_id, s.distances[rank].distance);
    }
    return nx_ok(s, "Failure to ask feature face count",
                 UF_MODL_ask_list_count(s.chosen, &s.listed));
}

// Step 4: the counts, and the warning when fewer faces were found than centres retained.
void report_counts(const Feature_Faces& s)
{
    const int distinct = static_cast<int>(s.centres.size());
    if (face_search_diags()) {
        print_debug_message("<FEAT> : No. of parent faces in input part = %d\n", s.parent_faces);
        print_debug_message("<FEAT> : No. of non-duplicate faces in input part = %d\n", distinct);
        print_debug_message("<FEAT> : No. of faces selected for feature = %d\n", s.listed);
    }
    if (s.listed >= distinct) return;
    print_warn_message("WARNING : Mismatch in the number of faces selected for feature \n");
    print_warn_message("WARNING : This may cause a modelling error - check output part \n");
}

} // namespace

int select_feature_faces_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body,
                            uf_list_p_t* faces)
{
    *faces = nullptr;
    const GCO_Feature_Info* info = nullptr;
    if (search_primitive(slots, entity_count, prim_id, &info) == nullptr) return -1;
    Feature_Faces s;
    s.slots = slots;
    s.entity_count = entity_count;
    s.prim_id = prim_id;
    s.status = list_body_faces(body, &s.body_faces, &s.count);
    if (s.status != 0) return s.status;
    collect_centres(s, *info);
    if (measure_body_faces(s) && choose_faces(s)) report_counts(s);
    const int deleted = delete_face_list(&s.body_faces);
    if (s.status == 0) s.status = deleted;
    if (s.status != 0) {
        delete_face_list(&s.chosen);
        return s.status;
    }
    *faces = s.chosen;
    return 0;
}
