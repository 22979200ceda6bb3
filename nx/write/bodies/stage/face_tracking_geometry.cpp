#include <cstdio>

#include "gco/attributes/named_attributes_more.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "maths/vecmath.h"
#include "nx/write/bodies/stage/body_slots.h"
#include "nx/write/bodies/stage/face_tracking_internal.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Thresholds in millimetres (divided by the unit factor for model units): a face point on a
// slot's surface, a face whose nearest slot is suspect, the projection's own tolerance.
constexpr double FACE_MATCH_MM = 0.0001;
constexpr double FACE_PROBLEM_MM = 0.5;
constexpr double FACE_PROJECTION_MM = 0.001;
// Where the nearest-slot searches start: no face slot further than this is taken.
constexpr double FACE_START_DISTANCE = 100.0;
constexpr double EDGE_START_DISTANCE = 1000.0;
// An edge is named from a slot whose curve's middle lies this close (model units).
constexpr double EDGE_NAME_DISTANCE = 0.01;
constexpr int CURVE_PARAMETER_NORMALISED = 1;

// The solid's own faces, surfaces and curves lie in its range; an id outside it is another
// solid's (or past the block) and is not followed.
bool in_range(const Track_Body& t, int id)
{
    return id >= t.lowest && id <= t.highest;
}

// The middle of the face's parameter box on its surface, in model units. False after the
// line of the kernel call that failed.
bool face_middle_point(int ps_face, double point[3])
{
    double box[4] = {0, 0, 0, 0};
    int ifail = 0;
    ENPBEN(&ps_face, box, &ifail);
    if (ifail != 0) {
        print_error_message("Error %d calling ENPBEN\n", ifail);
        return false;
    }
    if (nx_write_environment.debug)
        print_debug_message("<ATTR> - face ps tag %d has uvlim (%f %f) (%f %f)\n", ps_face, box[0],
                            box[1], box[2], box[3]);
    const double u = (box[0] + box[1]) / 2, v = (box[2] + box[3]) / 2;
    int surface = 0, sense = 0;
    IDSOFF(&ps_face, &surface, &sense, &ifail);
    if (ifail != 0) {
        print_error_message("Error %d calling IDSOFF for face tag\n", ifail);
        return false;
    }
    const int none = 0;
    double values[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
    ENPOPS(&surface, &u, &v, &none, &none, &none, values, normal, &ifail);
    if (ifail != 0) {
        print_error_message("Error %d calling ENPOPS\n", ifail);
        return false;
    }
    for (int k = 0; k < 3; ++k) point[k] = values[k] * kernel_to_model_scale();
    if (nx_write_environment.debug)
        print_debug_message("<ATTR> - point on surface = (%f %f %f)\n", point[0], point[1],
                            point[2]);
    return true;
}

// A slot the face's point lies on, or its nearest: the tag as its tg_id when it has none,
// else one more piece of it.
void link_face_slot(const Track_Body& t, int id, tag_t face, bool name_new)
{
    if (t.slots[id].tg_id == GCO_ID_NONE) {
        t.slots[id].tg_id = static_cast<int32_t>(face);
        if (!name_new) return;
        char name[NX_OBJECT_NAME_BUFFER];
        if (hash_tag_name(t.slots, id, name, sizeof name)) {
            UF_OBJ_set_name(face, name);
            print_info_message("TAG : Add tag name %s to face\n", name);
        }
        return;
    }
    add_face_split_tag(t.slots, id, static_cast<int>(face));
    if (name_new && nx_write_settings.write_names) set_ent_name_ug(face);
}

// The distance from the point to the slot's surface, or a negative value when it cannot be
// projected.
double distance_to_face_slot(const Track_Body& t, int id, const double point[3])
{
    const GCO_Face* record = body_face_record(t.slots, id);
    if (record == nullptr || !in_range(t, record->surfid)) return -1;
    double result[9] = {}, uv[2] = {0, 0};
    const double tol = FACE_PROJECTION_MM / units_factor;
    if (project_point_to_surface(point, t.slots, record->surfid, tol, 0, 1, result, uv) != 0)
        return -1;
    return distance3(point, result);
}

void list_face_slots(const Track_Body& t)
{
    for (int i = t.lowest; i <= t.highest; ++i)
        if (body_face_record(t.slots, i) != nullptr)
            print_debug_message("<ATTR> - face gco id %d, he_id = %d, tg_id = %d\n", i,
                                t.slots[i].he_id, t.slots[i].tg_id);
}

} // namespace

void link_face_by_distance(const Track_Body& t, int ps_face, tag_t face)
{
    double point[3];
    if (!face_middle_point(ps_face, point)) return;
    double best = FACE_START_DISTANCE;
    int best_id = -1;
    bool matched = false;
    for (int i = t.lowest; i <= t.highest; ++i) {
        if (body_face_record(t.slots, i) == nullptr) continue;
        if (t.slots[i].he_id < 0) {
            print_info_message("Invalid FACE at gco id %d - he_id = %d\n", i, t.slots[i].he_id);
            empty_slot_into_point(t.slots, i, t.origin);
            continue;
        }
        const double d = distance_to_face_slot(t, i, point);
        if (d < 0) continue;
        if (nx_write_environment.debug)
            print_debug_message("<ATTR> - Dist of ug face tag %d to gco face %d = %f\n",
                                static_cast<int>(face), i, d);
        if (d < best) {
            best = d;
            best_id = i;
        }
        if (d < FACE_MATCH_MM / units_factor) {
            matched = true;
            link_face_slot(t, i, face, true);
        }
    }
    if (!matched && best_id >= 0) {
        print_debug_message("<ATTR> - Min dist is %f (to gco  id %d, UG face tag %d)\n", best,
                            best_id, static_cast<int>(face));
        link_face_slot(t, best_id, face, false);
        if (best > FACE_PROBLEM_MM / units_factor)
            print_debug_message(
                "<ATTR> - Face tracking problems - Possible surface errors for ug face ENT%d\n",
                static_cast<int>(face));
    }
    if (nx_write_environment.debug) list_face_slots(t);
}

namespace {

// The distance from the middle of the slot's curve to the NX edge, or a negative value when it
// cannot be measured.
double distance_to_edge_slot(const Track_Body& t, int id, UF_EVAL_p_t evaluator)
{
    const GCO_Edge* e = body_edge_record(t.slots, id);
    if (!in_range(t, e->curvid)) return -1;
    const double half = 0.5;
    double middle[3] = {0, 0, 0}, closest[3] = {0, 0, 0}, parameter = 0;
    if (eval_curve_pts(t.slots, e->curvid, 1, &half, CURVE_PARAMETER_NORMALISED, middle) != 0)
        return -1;
    if (UF_EVAL_evaluate_closest_point(evaluator, middle, &parameter, closest) != 0) return -1;
    const Vec3 a{middle[0], middle[1], middle[2]}, b{closest[0], closest[1], closest[2]};
    double d = 0;
    vec_distance(a, b, &d);
    return d;
}

} // namespace

void name_edge_by_distance(const Track_Body& t, tag_t edge)
{
    print_debug_message("<ATTR> - no attribute tag returned for edge tag %d\n",
                        static_cast<int>(edge));
    UF_EVAL_p_t evaluator = nullptr;
    if (UF_EVAL_initialize(edge, &evaluator) != 0) return;
    double best = EDGE_START_DISTANCE;
    int best_id = -1;
    char name[NX_OBJECT_NAME_BUFFER];
    for (int i = t.lowest; i <= t.highest; ++i) {
        const GCO_Edge* e = body_edge_record(t.slots, i);
        if (e == nullptr) continue;
        if (t.slots[i].he_id < 0 || e->nface < 1) {
            print_info_message("Invalid edge at gco id %d - Edge has no associated face\n", i);
            empty_slot_into_point(t.slots, i, t.origin);
            continue;
        }
        if (!in_range(t, e->faceid[0]) || !face_of_solid(t.slots, e->faceid[0], t.solid_id) ||
            !hash_tag_name(t.slots, i, name, sizeof name))
            continue;
        const double d = distance_to_edge_slot(t, i, evaluator);
        if (d >= 0 && d < best) {
            best = d;
            best_id = i;
        }
    }
    if (best_id >= 0 && best < EDGE_NAME_DISTANCE &&
        hash_tag_name(t.slots, best_id, name, sizeof name)) {
        UF_OBJ_set_name(edge, name);
        print_info_message("TAG : Add tag name %s to edge\n", name);
    } else if (nx_write_settings.write_names) {
        set_ent_name_ug(edge);
    }
    UF_EVAL_free(evaluator);
}
