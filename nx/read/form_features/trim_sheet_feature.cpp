// A TRIM_SHT into the CSG solid's split operand: its trimming faces (its own, or those of the
// one trimming sheet body) read through the kernel, then either a plane (a datum plane, a plane,
// or faces that all lie in one plane) taken from the faces' slots, or an invisible open solid of
// the faces; the side kept goes back as split 4 or 5.
#include <cstdlib>
#include <optional>
#include <vector>

#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/record_conversions.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/kernel_reads.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/form_features/trim_faces.h"
#include "nx/read/form_features/trim_patch.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/readback/rd_faces.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"

namespace {

// Planes of consecutive trimming faces closer than this are one plane.
constexpr double COPLANAR_TOLERANCE = 0.001;
// compare_planes: the same plane and frame, or the same plane.
constexpr int PLANES_IDENTICAL = 1;
constexpr int PLANES_COPLANAR = 2;
// A face's normal flag not known.
constexpr int NORM_DIR_UNKNOWN = 0;

struct Trimming_Object {
    tag_t tag;
    int type;
};

// What one read works on, and what it found.
struct Trim_Read {
    tag_t feature;
    int layer;
    Feat_struc* feat;
    int idx;
    int count;
    GCO_Data* slots;
    int capacity;
    int* num_ents;
    int* operation;
    Feat_struc& rec;
    std::vector<Trimming_Object> objects{};
    tag_t trimming_feature = NULL_TAG; // the TRIM_SHT itself, or its one trimming feature
    tag_t trimming_body = NULL_TAG;
    std::vector<tag_t> faces{};
    std::vector<int> face_ids{};
    std::vector<int> surface_ids{};
    bool all_planar = true;
    int norm_dir = NORM_DIR_UNKNOWN; // the trimming body's last face's
    int base = 0;
    int status = 0; // the last status-returning step's
};

bool trimmed_by_itself(const Trim_Read& r)
{
    return r.trimming_feature == r.feature;
}

std::vector<tag_t> items_of(uf_list_p_t list)
{
    std::vector<tag_t> items;
    int n = 0;
    if (list == nullptr || UF_MODL_ask_list_count(list, &n) != 0) return items;
    for (int k = 0; k < n; ++k) {
        tag_t t = NULL_TAG;
        if (UF_MODL_ask_list_item(list, k, &t) == 0) items.push_back(t);
    }
    return items;
}

// The faces of a feature or body (NX's list deleted); the call's status in *status.
std::vector<tag_t> faces_of(int (*ask)(tag_t, uf_list_p_t*), tag_t of, const char* failure,
                            int* status)
{
    uf_list_p_t list = nullptr;
    *status = report_uf_failure(failure, ask(of, &list));
    std::vector<tag_t> faces = *status == 0 ? items_of(list) : std::vector<tag_t>();
    if (list != nullptr) UF_MODL_delete_list(&list);
    return faces;
}

// With the model rolled back to before the TRIM_SHT: its trimming objects.
void find_trimming_objects(Trim_Read* r)
{
    uf_list_p_t list = nullptr;
    suppress_feature_for_parents(r->feat, r->idx, &list);
    int n = 0;
    tag_t* tags = nullptr;
    int* types = nullptr;
    get_trimming_objects(r->feature, r->idx, r->feat, r->count, &n, &tags, &types);
    for (int k = 0; k < n; ++k) r->objects.push_back({tags[k], types[k]});
    std::free(tags);
    std::free(types);
    if (list != nullptr) {
        unsuppress_previous_features(r->feat, r->idx, &list);
        if (list != nullptr) UF_MODL_delete_list(&list);
    }
}

// The trimming feature (the one feature among the objects, else the TRIM_SHT) and its faces.
void list_trimming_faces(Trim_Read* r)
{
    r->trimming_feature = r->feature;
    int features = 0;
    tag_t feature = NULL_TAG;
    for (const Trimming_Object& o : r->objects)
        if (o.type == UF_feature_type) ++features, feature = o.tag;
    if (features == 1) {
        r->trimming_feature = feature;
        UF_MODL_ask_feat_body(feature, &r->trimming_body);
    }
    if (trimmed_by_itself(*r)) {
        r->faces = faces_of(UF_MODL_ask_feat_faces, r->feature, "calling UF_MODL_ask_feat_faces",
                            &r->status);
        FEAT_TRACE("<FEAT> : Using trimmed sheet face(s) as trimming object\n");
    } else {
        tag_t body = NULL_TAG;
        r->status = report_uf_failure("calling UF_MODL_ask_feat_body",
                                      UF_MODL_ask_feat_body(r->trimming_feature, &body));
        int type = 0;
        UF_MODL_ask_body_type(body, &type);
        FEAT_TRACE("<FEAT> : Trimming body %d is type %d\n", as_int(body), type);
        r->faces =
            faces_of(UF_MODL_ask_body_faces, body, "calling UF_MODL_ask_body_faces", &r->status);
        FEAT_TRACE("<FEAT> : Using SHEET_BODY feature (%d) body_id (%d) as trimming object\n",
                   as_int(r->trimming_feature), as_int(body));
    }
    FEAT_TRACE("<FEAT> : No of faces for TRIM_SHT feature %d = %d\n", as_int(r->feature),
               static_cast<int>(r->faces.size()));
}

const GCO_Face* face_record(const Trim_Read& r, int id)
{
    if (id < 0 || id >= *r.num_ents) return nullptr;
    const GCO_Data& s = r.slots[id];
    if (s.header == nullptr || s.header->entity_type != GCO_FACE) return nullptr;
    return static_cast<const GCO_Face*>(s.entity);
}

// One trimming face through the kernel; false when its tag or its read fails (the reader's
// FEATURE_READ_FAILED).
bool read_trimming_face(Trim_Read* r, int j)
{
    const tag_t face = r->faces[static_cast<size_t>(j)];
    tag_t ps = NULL_TAG;
    if (report_uf_failure("calling UF_PS_ask_ps_tag_of_object",
                          UF_PS_ask_ps_tag_of_object(face, &ps)) != 0)
        return false;
    FEAT_TRACE("<FEAT> : Face %d tag = %d PS tag %d\n", j, as_int(face), as_int(ps));
    set_readback_scale_factor();
    int face_id = -1, surface_class = 0, read = -1;
    {
        const Face_Read_Mode mode;
        read = rd_face(as_int(ps), r->slots, r->capacity, r->num_ents, r->base, &face_id,
                       &surface_class);
    }
    if (read != 0) {
        print_error_message("ERROR : %d reading face via PS (ps tag = %d)\n", read, as_int(ps));
        return false;
    }
    const GCO_Face* record = face_record(*r, face_id);
    const int surface = record != nullptr ? record->surfid : -1;
    r->face_ids.push_back(face_id);
    r->surface_ids.push_back(surface);
    r->all_planar = r->all_planar && surface_class == KERNEL_PLANE_CLASS;
    FEAT_TRACE("<FEAT> : Face (gco id %d) Surface (gco id %d) Type %d\n", face_id, surface,
               surface_class);
    int norm_dir = NORM_DIR_UNKNOWN;
    r->status = trace_trim_face_data(face, "<FEAT> -", &norm_dir);
    if (!trimmed_by_itself(*r) && r->status == 0) r->norm_dir = norm_dir;
    return true;
}

const GCO_Plane* plane_record(const Trim_Read& r, int id)
{
    if (id < 0 || id >= *r.num_ents) return nullptr;
    const GCO_Data& s = r.slots[id];
    if (s.header == nullptr || s.header->entity_type != GCO_PLANE) return nullptr;
    return static_cast<const GCO_Plane*>(s.entity);
}

// Several planar faces in one plane trim as that plane does.
void test_coplanar_faces(Trim_Read* r)
{
    if (r->faces.size() < 2 || !r->all_planar) return;
    for (size_t j = 1; j < r->surface_ids.size(); ++j) {
        const int same = compare_planes(plane_record(*r, r->surface_ids[j - 1]),
                                        plane_record(*r, r->surface_ids[j]), COPLANAR_TOLERANCE);
        // Parallel planes apart (3) are two planes, not one.
        if (same != PLANES_IDENTICAL && same != PLANES_COPLANAR) {
            FEAT_TRACE("<FEAT> : Face planes differ - continue with opensolid processing\n");
            return;
        }
    }
    r->objects.assign(1, {r->trimming_feature, UF_datum_plane_type});
}

bool plane_case(const Trim_Read& r)
{
    return r.objects.size() == 1 &&
           (r.objects[0].type == UF_datum_plane_type || r.objects[0].type == UF_plane_type);
}

// The first plane among the slots read stands for the trim; the others no longer stand for
// NX objects. The side follows the last face read.
void take_plane(Trim_Read* r)
{
    r->rec.gco_id = -1;
    std::optional<int> dirn;
    for (int id = r->base; id < *r->num_ents; ++id) {
        GCO_Data& s = r->slots[id];
        const int type = s.header != nullptr ? s.header->entity_type : -1;
        if (type == GCO_FACE && s.entity != nullptr)
            dirn = static_cast<const GCO_Face*>(s.entity)->dirn;
        if (type == GCO_PLANE && r->rec.gco_id == -1) {
            r->rec.gco_id = id;
            FEAT_TRACE("<fEAT> : Trim object is plane at gco id %d\n", id);
        } else {
            s.he_id = -1;
        }
    }
    // Without a face read the side is not known: the driver's split 4 stays.
    *r->operation = dirn.has_value() && *dirn != -1 ? CSG_SPLIT_NEGATIVE : CSG_SPLIT_POSITIVE;
}

// The TRIM_SHT's last face's normal flag against the trimming body's: the side kept.
void decide_split_side(Trim_Read* r)
{
    int status = 0;
    const std::vector<tag_t> faces =
        faces_of(UF_MODL_ask_feat_faces, r->feature, "calling UF_MODL_ask_feat_faces", &status);
    r->status = status;
    FEAT_TRACE("<FEAT> : Checking face normals of TRIM_SHT feature %d to determine split dir\n",
               as_int(r->feature));
    FEAT_TRACE("<FEAT> :  No of faces for TRIM_SHT feature %d = %d\n", as_int(r->feature),
               static_cast<int>(faces.size()));
    int last = NORM_DIR_UNKNOWN;
    for (const tag_t face : faces) r->status = trace_trim_face_data(face, "<FEAT> - ", &last);
    if (!faces.empty() && last == r->norm_dir) {
        *r->operation = CSG_SPLIT_NEGATIVE;
        FEAT_TRACE("<FEAT> - NEG split\n");
    } else {
        *r->operation = CSG_SPLIT_POSITIVE;
        FEAT_TRACE("<FEAT> - POS split\n");
    }
}

// The faces' invisible open solid at *num_ents; false when the block is full or memory runs out.
bool make_open_solid(Trim_Read* r)
{
    const int id = *r->num_ents;
    if (id >= r->capacity) {
        print_error_message("<FEAT> - Error - no room for the trim object of %d\n",
                            as_int(r->feature));
        return false;
    }
    const int32_t n = static_cast<int32_t>(r->face_ids.size());
    GCO_Brep* solid = create_bsolid(GCO_BSOLID_FULL, 1, 1, &n, r->face_ids.data());
    GCO_Header* header =
        create_entity_header(GCO_HEADER_FULL, GCO_OPEN_SOLID, r->layer, GCO_REALM_MODEL, DRAFT_YES,
                             DRAFT_NO, DRAFT_USAGE_SERVING);
    if (solid == nullptr || header == nullptr) {
        free_brep(&solid);
        free_entity_header(&header);
        print_error_message("<FEAT> - Error - no memory for the trim object of %d\n",
                            as_int(r->feature));
        return false;
    }
    const int he_id =
        r->trimming_body != NULL_TAG ? as_int(r->trimming_body) : r->slots[r->face_ids[0]].he_id;
    r->slots[id] = GCO_Data{he_id, 0, header, nullptr, nullptr, solid};
    for (const int f : r->face_ids)
        if (face_record(*r, f) != nullptr) static_cast<GCO_Face*>(r->slots[f].entity)->solid = id;
    r->rec.gco_id = id;
    FEAT_TRACE("<FEAT> : Trim object is opensol at gco id %d\n", id);
    ++*r->num_ents;
    return true;
}

} // namespace

int read_trim_sheet_feature(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                            GCO_Data* slots, int capacity, int* num_ents, int* /*ps_status*/,
                            int /*colour*/, int* operation)
{
    if (feat == nullptr || idx < 0 || idx >= count || operation == nullptr ||
        !block_in_use(slots, num_ents, capacity)) {
        print_error_message("<FEAT> - Error - TRIM_SHT %d read without its record\n",
                            as_int(feature));
        return FEATURE_READ_FAILED;
    }
    Trim_Read r{feature, layer, feat, idx, count, slots, capacity, num_ents, operation, feat[idx]};
    find_trimming_objects(&r);
    list_trimming_faces(&r);
    r.base = *num_ents;
    for (int j = 0; j < static_cast<int>(r.faces.size()); ++j)
        if (!read_trimming_face(&r, j)) return FEATURE_READ_FAILED;
    test_coplanar_faces(&r);
    if (plane_case(r)) {
        take_plane(&r);
    } else if (!r.face_ids.empty()) {
        if (!make_open_solid(&r)) return FEATURE_READ_FAILED;
        if (trimmed_by_itself(r))
            *operation = CSG_SPLIT_NEGATIVE;
        else
            decide_split_side(&r);
    }
    return r.status;
}
