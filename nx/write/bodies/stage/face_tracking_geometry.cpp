#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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
#include "platform/kernel/kernel_tokens.h"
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

// A lower bound of the distance to an NX edge from its box may be short by what the kernel's
// closest point lies off the edge: slots are passed over only beyond this (relative to the
// box's size, and never below the absolute part).
constexpr double EDGE_BOUND_SLACK = 1e-6;
// Kernel units (metres) per unit of a millimetre or inch part.
constexpr double METRES_PER_MM = 0.001;
constexpr double METRES_PER_INCH = 0.0254;

// The invalid edge slots of the range, emptied. A slot only becomes invalid by emptying, so
// the first walk of the call finds every one and later walks would find none.
void sweep_invalid_edges(const Track_Body& t)
{
    t.cache->edges_swept = true;
    for (int i = t.lowest; i <= t.highest; ++i) {
        const GCO_Edge* e = body_edge_record(t.slots, i);
        if (e == nullptr) continue;
        if (t.slots[i].he_id < 0 || e->nface < 1) {
            print_info_message("Invalid edge at gco id %d - Edge has no associated face\n", i);
            empty_slot_into_point(t.slots, i, t.origin);
        }
    }
}

// The middle of the slot's curve, when the slot is an edge of the solid with a '#' TAG whose
// curve can be evaluated.
bool edge_slot_middle(const Track_Body& t, int id, double middle[3])
{
    const GCO_Edge* e = body_edge_record(t.slots, id);
    if (e == nullptr || t.slots[id].he_id < 0 || e->nface < 1) return false;
    char name[NX_OBJECT_NAME_BUFFER];
    if (!in_range(t, e->faceid[0]) || !face_of_solid(t.slots, e->faceid[0], t.solid_id) ||
        !hash_tag_name(t.slots, id, name, sizeof name) || !in_range(t, e->curvid))
        return false;
    const double half = 0.5;
    return eval_curve_pts(t.slots, e->curvid, 1, &half, CURVE_PARAMETER_NORMALISED, middle) == 0;
}

// The measurable edge slots and their middles, once per call: neither their TAGs, their faces
// nor their curves change while the body is tracked.
void build_edge_middles(const Track_Body& t)
{
    Track_Cache& c = *t.cache;
    c.middles_built = true;
    for (int i = t.lowest; i <= t.highest; ++i) {
        Edge_Middle m{i, {0, 0, 0}};
        if (edge_slot_middle(t, i, m.point)) c.middles.push_back(m);
    }
    // A middle that is not finite is never nearer than anything: no box search meets it.
    for (size_t k = 0; k < c.middles.size(); ++k) {
        const double* p = c.middles[k].point;
        if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
            c.middles_by_x.push_back(static_cast<int>(k));
    }
    std::stable_sort(c.middles_by_x.begin(), c.middles_by_x.end(), [&c](int a, int b) {
        return c.middles[static_cast<size_t>(a)].point[0] <
               c.middles[static_cast<size_t>(b)].point[0];
    });
}

// Kernel units per unit of the work part, in which the evaluator measures (the bodies being
// tracked are the work part's); 0 when they cannot be asked.
double part_scale(const Track_Body& t)
{
    Track_Cache& c = *t.cache;
    if (c.part_scale_known) return c.part_scale;
    c.part_scale_known = true;
    int units = 0;
    const tag_t part = UF_PART_ask_display_part();
    if (part != NULL_TAG && UF_PART_ask_units(part, &units) == 0) {
        if (units == UF_PART_METRIC) c.part_scale = METRES_PER_MM;
        if (units == UF_PART_ENGLISH) c.part_scale = METRES_PER_INCH;
    }
    return c.part_scale;
}

// The box of the circle of the conic's largest radius in its plane (kernel units): it holds
// every arc of the conic. A circle's direction is its axis; an ellipse's two directions are its
// axes in the plane.
bool conic_box(int curve, double box[6])
{
    int type = 0, ifail = 0;
    double centre[3], direction[3], second[3], r1 = 0, r2 = 0;
    OUTCUR(&curve, &type, centre, direction, second, &r1, &r2, &ifail);
    if (ifail != 0 || (type != KI_curve_circle && type != KI_curve_ellipse)) return false;
    const Vec3 d{direction[0], direction[1], direction[2]}, s{second[0], second[1], second[2]};
    Vec3 normal = d;
    if (type == KI_curve_ellipse) vec_cross(d, s, &normal);
    const double length =
        std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (!(length > 0)) return false;
    const double r = std::fmax(std::fabs(r1), type == KI_curve_ellipse ? std::fabs(r2) : 0.0);
    const double n[3] = {normal.x / length, normal.y / length, normal.z / length};
    for (int k = 0; k < 3; ++k) {
        const double half = r * std::sqrt(std::fmax(0.0, 1 - n[k] * n[k]));
        box[k] = centre[k] - half;
        box[k + 3] = centre[k] + half;
    }
    return true;
}

// A box holding the whole NX edge (part units): the segment of a line, the circle of the
// largest radius of a circle or ellipse in its plane. False for other curves, whose boxes the
// kernel only estimates.
bool edge_box(const Track_Body& t, int ps_edge, double box[6])
{
    const double scale = part_scale(t);
    if (scale <= 0) return false;
    int curve = 0, type = 0, sense = 0, ifail = 0;
    double parameters[2] = {0, 0}, ends[6] = {0, 0, 0, 0, 0, 0};
    OUGEEF(&ps_edge, &curve, &type, parameters, ends, &sense, &ifail);
    if (ifail != 0) return false;
    if (type == KI_curve_line) {
        for (int k = 0; k < 3; ++k) {
            box[k] = std::fmin(ends[k], ends[k + 3]);
            box[k + 3] = std::fmax(ends[k], ends[k + 3]);
        }
    } else if (type == KI_curve_circle || type == KI_curve_ellipse) {
        if (!conic_box(curve, box)) return false;
    } else {
        return false;
    }
    for (int k = 0; k < 6; ++k) box[k] /= scale;
    for (int k = 0; k < 6; ++k)
        if (!std::isfinite(box[k])) return false;
    return true;
}

double distance_to_box(const double box[6], const double p[3])
{
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        const double d = std::fmax(0.0, std::fmax(box[k] - p[k], p[k] - box[k + 3]));
        sum += d * d;
    }
    return std::sqrt(sum);
}

// What a slot's lower bound may fall short by: the closest point's own error.
double box_slack(const double box[6])
{
    double size = 1;
    for (int k = 0; k < 6; ++k) size = std::fmax(size, std::fabs(box[k]));
    return EDGE_BOUND_SLACK * size;
}

// The positions (in id order) of the middles that may lie within the naming distance of the
// box: every other one is farther than that from the edge.
std::vector<int> middles_near(const Track_Cache& c, const double box[6], double reach)
{
    const auto x_of = [&c](int k) { return c.middles[static_cast<size_t>(k)].point[0]; };
    const auto from = std::lower_bound(c.middles_by_x.begin(), c.middles_by_x.end(), box[0] - reach,
                                       [&](int k, double x) { return x_of(k) < x; });
    std::vector<int> near;
    for (auto it = from; it != c.middles_by_x.end() && x_of(*it) <= box[3] + reach; ++it)
        near.push_back(*it);
    std::sort(near.begin(), near.end());
    return near;
}

// The distance from the middle to the NX edge, or a negative value when it cannot be measured.
double distance_to_edge(UF_EVAL_p_t evaluator, const double middle[3])
{
    double closest[3] = {0, 0, 0}, parameter = 0;
    double at[3] = {middle[0], middle[1], middle[2]};
    if (UF_EVAL_evaluate_closest_point(evaluator, at, &parameter, closest) != 0) return -1;
    const Vec3 a{middle[0], middle[1], middle[2]}, b{closest[0], closest[1], closest[2]};
    double d = 0;
    vec_distance(a, b, &d);
    return d;
}

// The nearest measurable slot in id order (the first of equal distances stays), or -1. With a
// box, a slot whose middle is farther from the box than the best so far, or than the naming
// distance, cannot be the answer and is not measured.
int nearest_edge_slot(const Track_Body& t, int ps_edge, UF_EVAL_p_t evaluator, double* best)
{
    const Track_Cache& c = *t.cache;
    double box[6];
    const bool bounded = edge_box(t, ps_edge, box);
    const double slack = bounded ? box_slack(box) : 0;
    std::vector<int> order;
    if (bounded) {
        order = middles_near(c, box, EDGE_NAME_DISTANCE + slack);
    } else {
        order.resize(c.middles.size());
        for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
    }
    int best_id = -1;
    for (int k : order) {
        const Edge_Middle& m = c.middles[static_cast<size_t>(k)];
        if (bounded) {
            const double floor = distance_to_box(box, m.point) - slack;
            if (floor > *best || floor >= EDGE_NAME_DISTANCE) continue;
        }
        const double d = distance_to_edge(evaluator, m.point);
        if (d >= 0 && d < *best) {
            *best = d;
            best_id = m.id;
        }
    }
    return best_id;
}

} // namespace

void name_edge_by_distance(const Track_Body& t, int ps_edge, tag_t edge)
{
    print_debug_message("<ATTR> - no attribute tag returned for edge tag %d\n",
                        static_cast<int>(edge));
    UF_EVAL_p_t evaluator = nullptr;
    if (UF_EVAL_initialize(edge, &evaluator) != 0) return;
    if (!t.cache->edges_swept) sweep_invalid_edges(t);
    if (!t.cache->middles_built) build_edge_middles(t);
    double best = EDGE_START_DISTANCE;
    const int best_id = nearest_edge_slot(t, ps_edge, evaluator, &best);
    char name[NX_OBJECT_NAME_BUFFER];
    if (best_id >= 0 && best < EDGE_NAME_DISTANCE &&
        hash_tag_name(t.slots, best_id, name, sizeof name)) {
        UF_OBJ_set_name(edge, name);
        print_info_message("TAG : Add tag name %s to edge\n", name);
    } else if (nx_write_settings.write_names) {
        set_ent_name_ug(edge);
    }
    UF_EVAL_free(evaluator);
}
