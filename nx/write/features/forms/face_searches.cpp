// What the feature face searches share: the primitive and the body they search, the body's face
// list, the points where a construction point or line meets a face, and the exchange sort.
#include <cmath>
#include <utility>

#include "gco/features/feature_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "nx/write/features/face_searches.h"
#include "nx/write/features/forms/face_search_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_face_queries.h"
#include "platform/nx/nx_uf_forms.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Finds the faces of an NX body that a placement, a groove or a slot's ends belong to, by
// measuring faces from temporary geometry built out of the primitive's record. Each search looks
// up the primitive, resolves the body and lists its faces, creates a point or line, intersects the
// faces with it, sorts the distances and takes the nearest. A Face_Search carries the body, list,
// construction object and status from step to step. Once a search has opened, close_search must
// run whatever happened in between, because it releases what the steps made and yields the final
// status.
bool face_search_diags()
{
    return nx_write_settings.feat_diags != 0;
}

// Converts millimetres to the part's length unit: with units_factor 25.4, 50.8 mm becomes 2.0. A
// factor of zero or less leaves the value as it is, so the division can't fail.
double face_search_length(double mm)
{
    return mm / (units_factor > 0 ? units_factor : 1.0);
}

// Sorts in place, nearest first, each entry keeping the list index it was measured for. Ties can
// change order: distances 5, 5, 3 for indexes 0, 1, 2 end as indexes 2, 1, 0. Another sort could
// therefore pick a different face among equally near ones.
void sort_face_distances(std::vector<Face_Distance>* faces)
{
    std::vector<Face_Distance>& f = *faces;
    for (size_t k = 0; k < f.size(); ++k)
        for (size_t j = k + 1; j < f.size(); ++j)
            if (f[j].distance < f[k].distance) std::swap(f[j], f[k]);
}

// Returns a primitive only together with its feature info: either both pointers are set or both
// are null. Callers rely on this and test just the returned pointer before they read info.
const GCO_Psol* search_primitive(GCO_Data* slots, int entity_count, int prim_id,
                                 const GCO_Feature_Info** info)
{
    *info = nullptr;
    const auto* psol = slots != nullptr
                           ? feature_record<const GCO_Psol>(slots, entity_count, prim_id, GCO_PSOL)
                           : nullptr;
    if (psol != nullptr) *info = psol_feature_info(psol);
    if (*info != nullptr) return psol;
    print_error_message("ERROR : gco id %d is no feature primitive to search faces for\n", prim_id);
    return nullptr;
}

// Accepts a feature or a solid body, so callers can pass whichever tag they hold. Any other object
// is reported and gives -1; an NX failure gives the NX status.
int search_body(tag_t body_or_feature, tag_t* body)
{
    *body = NULL_TAG;
    int type = 0, subtype = 0;
    const int status =
        report_uf_failure("Failure to ask object type",
                          UF_OBJ_ask_type_and_subtype(body_or_feature, &type, &subtype));
    if (status != 0) return status;
    if (type == UF_feature_type)
        return report_uf_failure("Failure to ask feature body",
                                 UF_MODL_ask_feat_body(body_or_feature, body));
    // Faces and edges are of UF_solid_type too, so the subtype has to confirm that the tag is a
    // body.
    if (type == UF_solid_type && subtype == UF_solid_body_subtype) {
        *body = body_or_feature;
        return 0;
    }
    print_error_message("ERROR : solid tag %d is invalid for feature\n", body_or_feature);
    return -1;
}

// On success the caller owns the list and must release it with delete_face_list. Set *faces to
// null before the call, since the failure path hands it to delete_face_list, which tests it.
int list_body_faces(tag_t body, uf_list_p_t* faces, int* count)
{
    *count = 0;
    int status =
        report_uf_failure("Failure to ask body faces", UF_MODL_ask_body_faces(body, faces));
    if (status == 0)
        status = report_uf_failure("Failure to ask body face count",
                                   UF_MODL_ask_list_count(*faces, count));
    // Also reached when the list was made but counting it failed, so the list is released here and
    // the caller gets a count of 0.
    if (status != 0) {
        delete_face_list(faces);
        *count = 0;
        return status;
    }
    if (face_search_diags()) print_debug_message("<FEAT> : No. of faces in body = %d\n", *count);
    return 0;
}

// A null list counts as success, which lets cleanup run no matter how far a search got.
int delete_face_list(uf_list_p_t* list)
{
    if (*list == nullptr) return 0;
    return report_uf_failure("Failure to delete to feat face list", UF_MODL_delete_list(list));
}

// Intersects the two objects and keeps the smallest distance from the given point to a hit. With
// none at 1000, hits at 7 and 3 give 3, while no hit gives 1000. The points are kept as well, for
// callers that trace them.
int nearest_hit(tag_t object, tag_t face, double tolerance, const Vec3& from, double none,
                const char* context, Face_Hits* hits)
{
    hits->distance = none;
    hits->points.clear();
    int count = 0;
    UF_MODL_intersect_info_p_t* records = nullptr;
    const int status = report_uf_failure(
        context, UF_MODL_intersect_objects(object, face, tolerance, &count, &records));
    for (int i = 0; status == 0 && i < count; ++i) {
        const Vec3 p{records[i]->point[0], records[i]->point[1], records[i]->point[2]};
        hits->points.push_back(p);
        // Because the distance starts at none, a hit farther away than that still reads as none.
        hits->distance = std::fmin(hits->distance, distance3(from, p));
    }
    // NX allocates every record separately from the array that points to them, so the records are
    // freed first and the array last.
    for (int i = 0; records != nullptr && i < count; ++i) UF_free(records[i]);
    UF_free(records);
    return status;
}

namespace {

// Overwrites the status on every call, success included. A caller has to stop at the first false,
// or the next successful call would wipe out the failure.
bool nx_ok(int* status, const char* context, int nx_status)
{
    *status = report_uf_failure(context, nx_status);
    return *status == 0;
}

// A later failure never hides an earlier one.
void keep_first_failure(int* status, int later)
{
    if (*status == 0) *status = later;
}

int delete_construction(tag_t* object)
{
    // No construction object was made, or it is already gone; neither is an error.
    if (*object == NULL_TAG) return 0;
    const int status =
        report_uf_failure("Failure to delete construction geometry", UF_OBJ_delete_object(*object));
    *object = NULL_TAG;
    return status;
}

// The body's faces and a construction object the search measures them from.
struct Face_Search {
    tag_t body = NULL_TAG;
    // Owned by the search and released in close_search.
    uf_list_p_t faces = nullptr;
    int count = 0;
    // The temporary point or line in the part; NULL_TAG until one is created and again after its
    // deletion.
    tag_t construction = NULL_TAG;
    // Result of the latest NX step, 0 while all is well. Bad primitive data isn't recorded here;
    // the search functions return -1 for that themselves.
    int status = 0;
};

// When this fails there is no construction object yet and list_body_faces has already dealt with
// its list.
bool open_search(tag_t body_or_feature, Face_Search* s)
{
    s->status = search_body(body_or_feature, &s->body);
    if (s->status == 0) s->status = list_body_faces(s->body, &s->faces, &s->count);
    return s->status == 0;
}

bool create_point(Face_Search* s, const Vec3& at, const char* context)
{
    const double xyz[3] = {at.x, at.y, at.z};
    return nx_ok(&s->status, context, UF_CURVE_create_point(xyz, &s->construction));
}

// Fetches the face at a zero-based position in the body's list and then its type. The type is
// asked only if the fetch succeeded, so both outputs count only when the result is true.
bool face_type(Face_Search* s, int index, const char* context, tag_t* face, int* type)
{
    return nx_ok(&s->status, context, UF_MODL_ask_list_item(s->faces, index, face)) &&
           nx_ok(&s->status, "Failure asking face type", UF_MODL_ask_face_type(*face, type));
}

// The construction deleted (kept when asked), then the lists; the first failure is the result.
int close_search(Face_Search* s, bool keep_construction, uf_list_p_t* other)
{
    // Each cleanup step runs even if an earlier one failed, and a failure of the search itself
    // outranks them all.
    if (!keep_construction) keep_first_failure(&s->status, delete_construction(&s->construction));
    if (other != nullptr) keep_first_failure(&s->status, delete_face_list(other));
    keep_first_failure(&s->status, delete_face_list(&s->faces));
    return s->status;
}

// The factor k counts in lengths of d, so it is a true distance only when d is a unit vector.
Vec3 along(const Vec3& p, double k, const Vec3& d)
{
    return {p.x + k * d.x, p.y + k * d.y, p.z + k * d.z};
}

// ---- Placement face: the nearest planar face to the feature's location.

bool measure_planar_faces(Face_Search* s, const Vec3& location, uf_list_p_t planar,
                          std::vector<Face_Distance>* distances)
{
    // The stored index is a position in the planar list, not in the body's list. With body faces
    // cylinder, plane, plane, the entries get indexes 0 and 1.
    for (int i = 0; i < s->count; ++i) {
        tag_t face = NULL_TAG;
        int type = 0;
        if (!face_type(s, i, "Failure to ask body face list item", &face, &type)) return false;
        if (type != UF_MODL_PLANAR_FACE) continue;
        if (!nx_ok(&s->status, "Failure to add to planar face list",
                   UF_MODL_put_list_item(planar, face)))
            return false;
        Face_Hits hits;
        s->status = nearest_hit(s->construction, face, face_search_length(PLACEMENT_INTERSECT_MM),
                                location, face_search_length(PLACEMENT_NO_HIT_MM),
                                "Failure to intersect face with feature position", &hits);
        if (s->status != 0) return false;
        // The size before the push equals the position of the face just put on the planar list, so
        // the list and the vector must grow together, one entry per planar face.
        distances->push_back({static_cast<int>(distances->size()), hits.distance});
    }
    return true;
}

// The nearest planar face into *face, its distance into *best.
bool nearest_planar_face(Face_Search* s, const Vec3& location, uf_list_p_t* planar, tag_t* face,
                         double* best)
{
    std::vector<Face_Distance> distances;
    if (!create_point(s, location, "Failure to create point at feature location") ||
        !nx_ok(&s->status, "Failure to create planar face list", UF_MODL_create_list(planar)) ||
        !measure_planar_faces(s, location, *planar, &distances))
        return false;
    // A body without planar faces is no failure: *face and *best keep the caller's values.
    if (distances.empty()) return true;
    sort_face_distances(&distances);
    if (!nx_ok(&s->status, "Failure to ask planar body face list sort item",
               UF_MODL_ask_list_item(*planar, distances[0].index, face)))
        return false;
    *best = distances[0].distance;
    if (face_search_diags())
        print_debug_message("<FEAT> : Closest planar face = %d distance %f \n", *face, *best);
    return true;
}

} // namespace

// Returns 0 when a planar face lies close enough to the location, FACE_SEARCH_USE_DATUM_PLANE when
// none does, -1 for an unusable primitive and otherwise the NX status. With the datum plane result
// *face may still hold the nearest face, so callers should go by the return value.
int find_placement_face_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body_or_feature,
                           tag_t* face)
{
    *face = NULL_TAG;
    const GCO_Feature_Info* info = nullptr;
    if (search_primitive(slots, entity_count, prim_id, &info) == nullptr) return -1;
    Face_Search s;
    uf_list_p_t planar = nullptr;
    tag_t nearest = NULL_TAG;
    double best = 0;
    if (open_search(body_or_feature, &s))
        nearest_planar_face(&s, info->location, &planar, &nearest, &best);
    // Runs after a failed search too. If only the cleanup fails, *face still stays NULL_TAG.
    if (close_search(&s, false, &planar) != 0) return s.status;
    *face = nearest;
    // The tag is tested as well as the distance, because best is still 0 when no planar face was
    // found and would pass the limit.
    const bool on_face = nearest != NULL_TAG && best <= face_search_length(PLACEMENT_ACCEPT_MM);
    return on_face ? 0 : FACE_SEARCH_USE_DATUM_PLANE;
}

namespace {

// ---- Groove face: the cylindrical or conical face nearest a point on the groove's diameter.

// The diameter of the groove's parent surface at the location; false (reported) for a surface
// that is neither a cylinder nor a cone, or no parent face.
bool groove_diameter(GCO_Data* slots, int entity_count, const GCO_Feature_Info& info, double* d)
{
    // Stays -1 when there is no parent face, which then falls through to the error messages below.
    int type = -1;
    const void* surface = nullptr;
    const auto* parent =
        info.num_faces > 0 && info.face_ids != nullptr
            ? feature_record<const GCO_Face>(slots, entity_count, info.face_ids[0], GCO_FACE)
            : nullptr;
    if (parent != nullptr) {
        type = feature_slot_type(slots, entity_count, parent->surfid);
        // The slot is indexed only after its type came back as valid.
        if (type >= 0) surface = slots[parent->surfid].entity;
    }
    if (type == GCO_CYLINDER) {
        *d = 2 * static_cast<const GCO_Cylinder*>(surface)->radius;
        return true;
    }
    // The radius applies at centre_point and grows along centre_vector, with the location taken to
    // lie on the axis. For radius 5, a tangent of 0.5 and a location 4 ahead, the diameter is 10 +
    // 4 = 14; 4 behind gives 6. Past the apex, 12 behind, 10 - 12 = -2 becomes 2 through fabs.
    if (type == GCO_CONE) {
        const auto* cone = static_cast<const GCO_Cone*>(surface);
        Vec3 to_location;
        vec_sub(info.location, cone->centre_point, &to_location);
        const double widening = 2 * vec_length(to_location) * std::tan(cone->cone_angle);
        const bool behind = point_dot(to_location, cone->centre_vector) < 0;
        *d = std::fabs(2 * cone->radius + (behind ? -widening : widening));
        return true;
    }
    print_error_message("ERROR : Groove surface type %d is invalid\n", type);
    print_error_message("ERROR : Must be CONE or CYLINDER\n");
    return false;
}

// A unit direction across the groove's axis; false for an axis of length 0.
bool radial_direction(const Vec3& axis, Vec3* r)
{
    // The helper vector must not be parallel to the axis, or the cross product vanishes. An axis
    // with little x is crossed with X, so (0,0,1) gives (0,1,0); any other has enough x to be
    // crossed with Z, so (1,0,0) gives (0,-1,0).
    constexpr double NEARLY_ACROSS_X = 0.1;
    const Vec3 other = std::fabs(axis.x) < NEARLY_ACROSS_X ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    vec_cross(axis, other, r);
    return vec_normalise(r) == 0;
}

// The object status is asked from NX only while tracing.
void trace_face(tag_t face, int type)
{
    if (face_search_diags())
        print_debug_message("<FEAT> : face (%d) is of type %d and has status %d\n", face, type,
                            UF_OBJ_ask_status(face));
}

bool measure_round_faces(Face_Search* s, const Vec3& point, uf_list_p_t round,
                         std::vector<Face_Distance>* distances)
{
    // As with the planar faces, indexes refer to the round list, so each face put on it needs
    // exactly one distance entry.
    for (int i = 0; i < s->count; ++i) {
        tag_t face = NULL_TAG;
        int type = 0;
        if (!face_type(s, i, "Failure to ask body face list item", &face, &type)) return false;
        trace_face(face, type);
        if (type != UF_MODL_CYLINDRICAL_FACE && type != UF_MODL_CONICAL_FACE) continue;
        if (!nx_ok(&s->status, "Failure to add to cyl/conic face list",
                   UF_MODL_put_list_item(round, face)))
            return false;
        Face_Hits hits;
        s->status = nearest_hit(s->construction, face, face_search_length(GROOVE_INTERSECT_MM),
                                point, face_search_length(GROOVE_NO_HIT_MM),
                                "Failure to intersect face with construction point", &hits);
        if (s->status != 0) return false;
        if (face_search_diags())
            print_debug_message("<FEAT> : Face %d Distance %f \n", face, hits.distance);
        distances->push_back({static_cast<int>(distances->size()), hits.distance});
    }
    return true;
}

bool nearest_round_face(Face_Search* s, const Vec3& point, uf_list_p_t* round, tag_t* face)
{
    std::vector<Face_Distance> distances;
    if (!create_point(s, point, "Failure to create point")) return false;
    if (face_search_diags()) {
        print_debug_message("<FEAT> : construction point created at %f %f %f\n", point.x, point.y,
                            point.z);
        print_debug_message("<FEAT> : Faces and distances\n");
    }
    if (!nx_ok(&s->status, "Failure to create cyl/conic face list", UF_MODL_create_list(round)) ||
        !measure_round_faces(s, point, *round, &distances))
        return false;
    // No cylinder or cone on the body leaves *face unset with a good status; the caller turns that
    // into -1.
    if (distances.empty()) return true;
    sort_face_distances(&distances);
    if (!nx_ok(&s->status, "Failure to ask cyl/conic body face list sort item",
               UF_MODL_ask_list_item(*round, distances[0].index, face)))
        return false;
    if (face_search_diags())
        print_debug_message("<FEAT> : Face %d Distance %f SELECTED \n", *face,
                            distances[0].distance);
    return true;
}

} // namespace

// Returns 0 only with a face in *face. A groove that can't be described, or a body without a round
// face, gives -1; NX failures give their own status.
int find_groove_face_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body_or_feature,
                        tag_t* face)
{
    *face = NULL_TAG;
    const GCO_Feature_Info* info = nullptr;
    if (search_primitive(slots, entity_count, prim_id, &info) == nullptr) return -1;
    Face_Search s;
    // Nothing is left to release after a failed open, so this return may skip close_search.
    if (!open_search(body_or_feature, &s)) return s.status;
    Vec3 r{};
    double diameter = 0;
    bool described = radial_direction(info->x_dir, &r);
    if (!described)
        print_error_message("ERROR : Groove axis of feature %d is of length 0\n", prim_id);
    // The diameter is looked up only if the axis was usable, so just one of the two causes is
    // reported.
    described = described && groove_diameter(slots, entity_count, *info, &diameter);
    uf_list_p_t round = nullptr;
    tag_t found = NULL_TAG;
    // The point lies half a diameter off the axis, on the parent surface: location (0,0,50),
    // diameter 20 and direction (0,1,0) give (0,10,50).
    if (described) nearest_round_face(&s, along(info->location, diameter / 2, r), &round, &found);
    // While tracing, the construction point is left in the part for inspection.
    if (close_search(&s, face_search_diags(), &round) != 0) return s.status;
    // The status is 0 here even if the groove couldn't be described, so that case has to be tested
    // separately.
    if (!described || found == NULL_TAG) return -1;
    if (face_search_diags()) print_debug_message("<FEAT> : face tag selected = %d\n", found);
    *face = found;
    return 0;
}

namespace {

// ---- Slot end faces: the two faces nearest the slot's base point along its length.

void trace_slot_hits(tag_t face, const Face_Hits& hits, const Vec3& base, const Vec3& x)
{
    if (!face_search_diags()) return;
    for (const Vec3& p : hits.points) {
        print_debug_message("<FEAT> : Number of  intersections = %d\n",
                            static_cast<int>(hits.points.size()));
        // Positive: the hit lies at the base point or on the side x_direction points to.
        Vec3 out;
        vec_sub(p, base, &out);
        const char* side = point_dot(out, x) >= 0 ? "Positive" : "Negative";
        print_debug_message("<FEAT> : %s intersection %d\n", side, face);
    }
}

// Measures every face whatever its type, so the stored index is the position in the body's own
// list and no second list is needed.
bool measure_slot_faces(Face_Search* s, const Vec3& base, const Vec3& x,
                        std::vector<Face_Distance>* distances)
{
    for (int i = 0; i < s->count; ++i) {
        tag_t face = NULL_TAG;
        int type = 0;
        // The type serves only the trace; otherwise it stays 0 and the extra NX query is saved.
        if (face_search_diags()) {
            if (!face_type(s, i, "Failure to ask body face list item", &face, &type)) return false;
        } else if (!nx_ok(&s->status, "Failure to ask body face list item",
                          UF_MODL_ask_list_item(s->faces, i, &face))) {
            return false;
        }
        Face_Hits hits;
        // SLOT_NO_HIT is passed without unit conversion and end_faces compares against the same
        // raw value. Converting it in one place alone would make missed faces look like hits or
        // the reverse.
        s->status =
            nearest_hit(s->construction, face, face_search_length(SLOT_INTERSECT_MM), base,
                        SLOT_NO_HIT, "Failure to intersect face with construction line", &hits);
        if (s->status != 0) return false;
        trace_slot_hits(face, hits, base, x);
        trace_face(face, type);
        distances->push_back({i, hits.distance});
    }
    return true;
}

// Draws the line equally far to both sides of the base point. x must be a unit vector for the half
// length to hold, and faces beyond the line's ends are not met.
bool create_slot_line(Face_Search* s, const Vec3& base, const Vec3& x)
{
    const double half = face_search_length(SLOT_LINE_HALF_LENGTH_MM);
    const Vec3 a = along(base, half, x), b = along(base, -half, x);
    UF_CURVE_line_s line;
    for (int i = 0; i < 3; ++i) {
        line.start_point[i] = a[i];
        line.end_point[i] = b[i];
    }
    return nx_ok(&s->status, "Failure to create construction line",
                 UF_CURVE_create_line(&line, &s->construction));
}

// Fills ends nearest first: distances 4, 9, 6 and a miss give the faces at 4 and 6. Distances
// carry no sign, so the side of the base point plays no part.
bool end_faces(Face_Search* s, const Vec3& base, const Vec3& x, tag_t ends[2])
{
    std::vector<Face_Distance> distances;
    if (!create_slot_line(s, base, x) || !measure_slot_faces(s, base, x, &distances)) return false;
    // Sorting puts the misses last, so the loop below can stop at the first one.
    sort_face_distances(&distances);
    // A face the line never meets ends no slot: it stays 0 rather than the first in body order.
    for (size_t k = 0; k < 2 && k < distances.size() && distances[k].distance < SLOT_NO_HIT; ++k)
        if (!nx_ok(&s->status, "Failure to ask cyl/conic body face list sort item",
                   UF_MODL_ask_list_item(s->faces, distances[k].index, &ends[k])))
            return false;
    return true;
}

// The slot's base point (the location less half the depth along the tool axis) and its unit
// length direction; false (reported) for no slot record or a length direction of length 0.
bool slot_line(const GCO_Psol& psol, const GCO_Feature_Info& info, int prim_id, Vec3* base, Vec3* x)
{
    // The primitive type is checked before the slot pointer is read, since prim.pslot is
    // meaningful only for a slot.
    if (psol.prim_type != PSOL_SLOT || psol.prim.pslot == nullptr) {
        print_error_message("ERROR : gco id %d is no slot primitive\n", prim_id);
        return false;
    }
    *base = along(info.location, -psol.prim.pslot->depth / 2, info.x_dir);
    *x = info.y_dir;
    // The direction is made a unit vector because the construction line's length is measured in
    // it.
    if (vec_normalise(x) == 0) return true;
    print_error_message("ERROR : Slot length direction of feature %d is of length 0\n", prim_id);
    return false;
}

} // namespace

// A result of 0 does not promise two faces: either tag, or only the second, can be NULL_TAG when
// the line meets too few, so callers must test both.
int find_slot_end_faces_ug(GCO_Data* slots, int entity_count, int prim_id, tag_t body_or_feature,
                           tag_t* first, tag_t* second)
{
    *first = *second = NULL_TAG;
    const GCO_Feature_Info* info = nullptr;
    const GCO_Psol* psol = search_primitive(slots, entity_count, prim_id, &info);
    Vec3 base{}, x{};
    // The slot data is checked before anything is opened in NX, so this return has nothing to
    // clean up.
    if (psol == nullptr || !slot_line(*psol, *info, prim_id, &base, &x)) return -1;
    Face_Search s;
    tag_t ends[2] = {NULL_TAG, NULL_TAG};
    if (open_search(body_or_feature, &s)) end_faces(&s, base, x, ends);
    // On failure both outputs stay NULL_TAG, even if one end had already been found.
    if (close_search(&s, false, nullptr) != 0) return s.status;
    if (face_search_diags())
        print_debug_message("<FEAT> : Face tags selected = %d %d\n", ends[0], ends[1]);
    *first = ends[0];
    *second = ends[1];
    return 0;
}
