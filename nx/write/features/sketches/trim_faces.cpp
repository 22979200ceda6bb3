// Trim face selection: the primitive's ZID faces reduced to distinct centres, every face of the
// bodies measured once by its NX box, and the nearest faces handed back per body with a quality.
#include <algorithm>
#include <limits>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/sketches/trim_faces_steps.h"
#include "nx/write/features/trim_faces.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int BOX_VALUES = 6;

bool feat_diags()
{
    return nx_write_settings.feat_diags != 0;
}

double in_part_units(double mm)
{
    return mm / (units_factor > 0 ? units_factor : 1.0);
}

// One selection: its arguments, the candidate list and what each phase leaves for the next.
struct Trim_Selection {
    GCO_Data* slots = nullptr;
    int entity_count = 0;
    int prim_id = 0;
    int body_count = 0;
    const tag_t* bodies = nullptr;
    uf_list_p_t* lists = nullptr;
    uf_list_p_t candidates = nullptr;
    int candidate_count = 0;
    int parent_faces = 0;     // reference entries that are faces
    std::vector<Vec3> points; // the distinct reference points
    std::vector<double> distance;
    std::vector<int> order; // candidate indexes, nearest first (the first points.size())
    int selected = 0;
    int quality = TRIM_FACES_CLOSE;
    int status = 0; // the last NX call's
};

// The NX status after its report; false when the selection must stop.
bool nx_ok(Trim_Selection& s, const char* context, int status)
{
    s.status = report_uf_failure(context, status);
    return s.status == 0;
}

// Step 1: every face of every body into one list, in body order.
bool gather_body_faces(Trim_Selection& s, int b)
{
    uf_list_p_t faces = nullptr;
    if (!nx_ok(s, "Failure to ask body faces", UF_MODL_ask_body_faces(s.bodies[b], &faces)))
        return false;
    int count = 0;
    bool ok = nx_ok(s, "Failure to ask body face count", UF_MODL_ask_list_count(faces, &count));
    if (ok && feat_diags())
        print_debug_message("<FEAT> : No. of faces in body %d = %d\n", s.bodies[b], count);
    for (int i = 0; ok && i < count; ++i) {
        tag_t face = NULL_TAG;
        ok = nx_ok(s, "Failure to ask body face list sort item",
                   UF_MODL_ask_list_item(faces, i, &face)) &&
             nx_ok(s, "Failure to add to feature face list",
                   UF_MODL_put_list_item(s.candidates, face));
    }
    const int deleted =
        report_uf_failure("Failure to delete to feat face list", UF_MODL_delete_list(&faces));
    if (ok && deleted != 0) s.status = deleted;
    return ok && deleted == 0;
}

bool gather_candidates(Trim_Selection& s)
{
    if (!nx_ok(s, "Failure to create solids face list", UF_MODL_create_list(&s.candidates)))
        return false;
    for (int b = 0; b < s.body_count; ++b)
        if (!gather_body_faces(s, b)) return false;
    if (!nx_ok(s, "Failure to ask feature face count",
               UF_MODL_ask_list_count(s.candidates, &s.candidate_count)))
        return false;
    if (feat_diags())
        print_debug_message("<FEAT> : Total No. of faces in bodies = %d\n", s.candidate_count);
    return true;
}

bool is_face(const Trim_Selection& s, int id)
{
    return id >= 0 && id < s.entity_count && s.slots[id].header != nullptr &&
           s.slots[id].header->entity_type == GCO_FACE && s.slots[id].entity != nullptr;
}

// Step 2: the reference points, one per distinct ZID face centre.
void keep_reference_point(Trim_Selection& s, int face_id, const Vec3& centre)
{
    const double duplicate = in_part_units(TRIM_FACE_DUPLICATE_MM);
    for (const Vec3& kept : s.points)
        if (distance3(kept, centre) < duplicate) {
            if (feat_diags()) print_debug_message("<FEAT> : Duplicate face %d ignored\n", face_id);
            return;
        }
    s.points.push_back(centre);
}

void collect_reference_points(Trim_Selection& s, const GCO_Feature_Info& info)
{
    const bool parents = info.num_faces >= 1;
    const int count = parents ? info.num_faces : info.num_feat_faces;
    const int32_t* ids = parents ? info.face_ids : info.feat_face_ids;
    Trim_Scratch scratch;
    for (int position = 0; ids != nullptr && position < count; ++position) {
        const int face_id = ids[position];
        if (!is_face(s, face_id)) continue;
        ++s.parent_faces;
        if (feat_diags() && parents)
            file_reference_face(s.slots, s.entity_count, s.prim_id, face_id, position, &scratch);
        const Vec3 centre = trim_face_centre(s.slots, s.entity_count, face_id);
        if (feat_diags()) file_reference_point(s.prim_id, position, centre);
        keep_reference_point(s, face_id, centre);
    }
}

// Step 3: each candidate's box asked once, its centre's distance to the nearest point kept.
bool measure_candidates(Trim_Selection& s)
{
    s.distance.assign(s.candidate_count, std::numeric_limits<double>::max());
    if (s.points.empty()) return true;
    for (int i = 0; i < s.candidate_count; ++i) {
        tag_t face = NULL_TAG;
        double box[BOX_VALUES] = {};
        if (!nx_ok(s, "Failure to ask body face type list item",
                   UF_MODL_ask_list_item(s.candidates, i, &face)) ||
            !nx_ok(s, "Failure to ask body face bounding box", UF_MODL_ask_bounding_box(face, box)))
            return false;
        const Vec3 centre = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
        for (const Vec3& p : s.points)
            s.distance[i] = std::min(s.distance[i], distance3(p, centre));
    }
    return true;
}

// Step 4: the nearest first; equal distances keep body order, as a stable sort would.
void order_candidates(Trim_Selection& s)
{
    s.order.resize(s.candidate_count);
    for (int i = 0; i < s.candidate_count; ++i) s.order[i] = i;
    const size_t k = std::min(s.points.size(), s.order.size());
    std::partial_sort(
        s.order.begin(), s.order.begin() + static_cast<long>(k), s.order.end(), [&s](int a, int b) {
            return s.distance[a] < s.distance[b] || (s.distance[a] == s.distance[b] && a < b);
        });
}

// Steps 5 and 6: the first k faces of the ordering into the lists of their bodies.
bool add_chosen_face(Trim_Selection& s, int rank, bool* listed)
{
    const int i = s.order[rank];
    tag_t face = NULL_TAG, body = NULL_TAG;
    if (!nx_ok(s, "Failure to ask body face list sort item",
               UF_MODL_ask_list_item(s.candidates, i, &face)) ||
        !nx_ok(s, "Failure to ask face body", UF_MODL_ask_face_body(face, &body)))
        return false;
    const tag_t* end = s.bodies + s.body_count;
    const tag_t* at = std::find(s.bodies, end, body);
    if (at == end) return true; // not one of the bodies: the count below shows it missing
    if (!nx_ok(s, "Failure to add to feature face list",
               UF_MODL_put_list_item(s.lists[at - s.bodies], face)))
        return false;
    if (feat_diags() && !*listed) print_debug_message("<FEAT> : Closest Faces and distances\n");
    *listed = true;
    if (feat_diags())
        print_debug_message("<FEAT> : Face %d, Body %d, Distance %f\n", face, body, s.distance[i]);
    if (s.distance[i] > in_part_units(TRIM_FACE_FAR_MM)) s.quality = TRIM_FACES_FAR;
    return true;
}

bool choose_faces(Trim_Selection& s)
{
    for (int b = 0; b < s.body_count; ++b)
        if (!nx_ok(s, "Failure to create feature face list", UF_MODL_create_list(&s.lists[b])))
            return false;
    const int k = static_cast<int>(std::min(s.points.size(), s.order.size()));
    bool listed = false;
    for (int rank = 0; rank < k; ++rank)
        if (!add_chosen_face(s, rank, &listed)) return false;
    return true;
}

// Step 7: the faces of each body's list; faces on a second body make no single feature.
bool count_chosen_faces(Trim_Selection& s)
{
    bool earlier = false;
    for (int b = 0; b < s.body_count; ++b) {
        int count = 0;
        if (!nx_ok(s, "Failure to ask feature face count",
                   UF_MODL_ask_list_count(s.lists[b], &count)))
            return false;
        if (feat_diags())
            print_debug_message("<FEAT> : No. of faces selected for solid %d = %d\n", s.bodies[b],
                                count);
        if (count > 0 && earlier) {
            print_warn_message(
                "WARNING : Trim faces belong to more than one body - not allowed in UG \n");
            s.quality = TRIM_FACES_SEVERAL_BODIES;
        }
        earlier = earlier || count > 0;
        s.selected += count;
    }
    return true;
}

// Steps 8 and 9: the counts, and the warning when fewer faces were found than asked for.
void report_counts(Trim_Selection& s)
{
    if (feat_diags()) {
        print_debug_message("<FEAT> : No. of parent faces in input part = %d\n", s.parent_faces);
        print_debug_message("<FEAT> : No. of non-duplicate faces in input part = %d\n",
                            static_cast<int>(s.points.size()));
        print_debug_message("<FEAT> : No. of faces selected for feature = %d\n", s.selected);
    }
    if (s.quality != TRIM_FACES_CLOSE || s.selected >= static_cast<int>(s.points.size())) return;
    print_warn_message("WARNING : Mismatch in the number of faces selected for feature \n");
    print_warn_message("WARNING : This may cause a modelling error - check output part \n");
    s.quality = TRIM_FACES_TOO_FEW;
}

const GCO_Feature_Info* primitive_info(GCO_Data* slots, int entity_count, int prim_id)
{
    if (slots == nullptr || prim_id < 0 || prim_id >= entity_count) return nullptr;
    const GCO_Data& slot = slots[prim_id];
    if (slot.header == nullptr || slot.header->entity_type != GCO_PSOL) return nullptr;
    return psol_feature_info(static_cast<const GCO_Psol*>(slot.entity));
}

} // namespace

int select_trim_faces_ug(GCO_Data* slots, int entity_count, int prim_id, int body_count,
                         const tag_t* bodies, int* quality, uf_list_p_t* lists)
{
    if (quality != nullptr) *quality = TRIM_FACES_CLOSE;
    for (int b = 0; lists != nullptr && b < body_count; ++b) lists[b] = nullptr;
    const GCO_Feature_Info* info = primitive_info(slots, entity_count, prim_id);
    if (info == nullptr || quality == nullptr || body_count < 0 ||
        (body_count > 0 && (bodies == nullptr || lists == nullptr))) {
        print_error_message("ERROR : trim faces of primitive %d on %d bodies cannot be selected\n",
                            prim_id, body_count);
        return -1;
    }
    Trim_Selection s;
    s.slots = slots;
    s.entity_count = entity_count;
    s.prim_id = prim_id;
    s.body_count = body_count;
    s.bodies = bodies;
    s.lists = lists;
    // A failure ends the selection; the quality then tells only of what was done.
    if (gather_candidates(s)) {
        collect_reference_points(s, *info);
        if (measure_candidates(s)) {
            order_candidates(s);
            if (choose_faces(s) && count_chosen_faces(s)) report_counts(s);
        }
    }
    if (s.candidates != nullptr) {
        const int deleted = report_uf_failure("Failure to delete to feat face list",
                                              UF_MODL_delete_list(&s.candidates));
        if (s.status == 0) s.status = deleted;
    }
    *quality = s.quality;
    return s.status;
}
