// The ends of the limit analysis once the sweep line's hits are known: the record's plane for the
// end without an element, the ends put in order along the sweep, each end's extrusion limit and
// the side of its trimming object to keep, and the contour moved onto a plane end that lies
// across the sweep.
#include <cmath>
#include <limits>
#include <utility>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/sweeps/sweep_limits_steps.h"
#include "runtime/messages.h"
#include "store_ops/transforms/entity_transforms.h"

namespace {

double distance_or_far(const Vec3& a, const Vec3& b, bool known)
{
    return known ? vec_length(limit_sub(a, b)) : std::numeric_limits<double>::infinity();
}

// Which record plane (1 or 2) the end without an element takes, from the element's code or, for
// another code, the plane the element's hit lies further from.
int record_plane_for(const Limit_End& element, const Vec3 q[2], const bool known[2])
{
    if (element.code >= LIMIT_CODE_FIRST_LOW && element.code <= LIMIT_CODE_FIRST_HIGH) return 2;
    if (element.code >= LIMIT_CODE_SECOND_LOW && element.code <= LIMIT_CODE_SECOND_HIGH) return 1;
    const double to_q1 = distance_or_far(element.point, q[0], known[0]);
    const double to_q2 = distance_or_far(element.point, q[1], known[1]);
    return to_q2 < to_q1 ? 1 : 2;
}

} // namespace

void take_record_plane_end(Limit_Analysis& a)
{
    if (a.elements != 1) return;
    const int k = a.ends[0].element_type != 0 ? 0 : 1;
    const Limit_End& element = a.ends[k];
    if (element.element_type == 0 || !element.has_point) return;
    const GCO_Plswp& w = *a.sweep;
    Vec3 q[2]{};
    const bool known[2] = {limit_plane_point(a, w.start_plane, &q[0]),
                           limit_plane_point(a, w.end_plane, &q[1])};
    const int plane = record_plane_for(element, q, known);
    if (!known[plane - 1]) return; // the sweep runs along that plane: the end keeps its default
    Limit_End& other = a.ends[1 - k];
    other.min = other.max = plane == 1 ? w.start_dist : w.end_dist;
    other.point = q[plane - 1];
    other.has_point = true;
    other.normal = limit_plane_normal(plane == 1 ? w.start_plane : w.end_plane);
    other.has_normal = vec_normalise(&other.normal) == 0;
    if (!limit_diags()) return;
    print_debug_message(
        "<FEAT> : Data from limit : Min dist %f : Max dist %f : Pt. X=%f Y=%f Z=%f \n", other.min,
        other.max, other.point.x, other.point.y, other.point.z);
    print_debug_message("<FEAT> : Face Normal : X=%f Y=%f Z=%f \n", other.normal.x, other.normal.y,
                        other.normal.z);
}

void order_limit_ends(Limit_Analysis& a)
{
    if (!a.ends[0].has_point || !a.ends[1].has_point) return;
    Vec3 t = limit_sub(a.ends[1].point, a.ends[0].point);
    const double dot = vec_normalise(&t) == 0 ? point_dot(t, a.vector) : 0;
    if (limit_diags())
        print_debug_message("<FEAT> : Overall Trim Vector : X=%f Y=%f Z=%f : Dot = %f\n", t.x, t.y,
                            t.z, dot);
    if (dot < 0) std::swap(a.ends[0], a.ends[1]);
}

namespace {

// The limit of end e (0 start, 1 end) from its nearest distance m and half spread h.
double limit_along(int e, double d, double m, double h, double fallback)
{
    if (d > 0) return e == 0 ? m - h : m + h;
    if (d < 0) return e == 0 ? -(m + h) : -(m - h);
    return fallback;
}

} // namespace

void set_limit_distances(Limit_Analysis& a)
{
    for (int e = 0; e < 2; ++e) {
        const Limit_End& end = a.ends[e];
        if (!end.has_point) continue;
        double h = (end.max - end.min) / 2;
        if (h < limit_mm(LIMIT_MIN_HALF_SPREAD_MM)) h = limit_mm(LIMIT_DEFAULT_HALF_SPREAD_MM);
        Vec3 t = limit_sub(end.point, a.start);
        const double length = vec_length(t);
        if (limit_diags())
            print_debug_message("<FEAT> : Trim Vector : X=%f Y=%f Z=%f : Mag = %f ", t.x, t.y, t.z,
                                length);
        if (length <= LIMIT_MIN_TRIM_VECTOR) {
            if (limit_diags()) print_debug_message("\n");
            a.limits[e] = e == 0 ? -h : h;
            continue;
        }
        vec_normalise(&t);
        const double d = point_dot(t, a.vector);
        if (limit_diags()) print_debug_message("Dot = %f\n", d);
        a.limits[e] = limit_along(e, d, end.min, h, a.limits[e]);
    }
}

void set_trim_directions(Limit_Analysis& a)
{
    bool any = false;
    for (int e = 0; e < 2; ++e) {
        const Limit_End& end = a.ends[e];
        if (end.object == NULL_TAG || !end.has_normal) continue;
        const double d = point_dot(a.vector, end.normal);
        a.trim_directions[e] = e == 0 ? (d >= 0 ? 1 : -1) : (d < 0 ? 1 : -1);
        any = true;
    }
    if (any && limit_diags())
        print_debug_message("<FEAT> : Trim Directions : %d : %d \n", a.trim_directions[0],
                            a.trim_directions[1]);
}

namespace {

// The plane end across the sweep opposite a face end, or null.
const Limit_End* plane_across_face(const Limit_Analysis& a)
{
    for (int k = 0; k < 2; ++k) {
        const Limit_End& face = a.ends[k];
        const Limit_End& other = a.ends[1 - k];
        const bool plane_or_none =
            (other.element_type == GCO_PLANE && !other.from_face) || other.element_type == 0;
        if (!face.from_face || face.element_type == 0 || !plane_or_none) continue;
        if (!other.has_point || !other.has_normal) return nullptr;
        const bool across =
            std::fabs(point_dot(other.normal, a.vector)) > LIMIT_NORMAL_ALONG_VECTOR;
        return across ? &other : nullptr;
    }
    return nullptr;
}

// Every curve of every domain of every contour solid moved by t; each one that cannot be moved
// is named. 0, or -1 when any could not.
int move_contour_curves(Limit_Analysis& a, const Vec3& t)
{
    Transform4x3 move{};
    for (int k = 0; k < 3; ++k) move.m[k][k] = 1.0;
    move.m[3][0] = t.x;
    move.m[3][1] = t.y;
    move.m[3][2] = t.z;
    int status = 0;
    const GCO_Cont_Def* c = a.sweep->contour;
    for (int s = 0; s < c->num_sols; ++s) {
        const GCO_Cont_Sol* sol = c->sols != nullptr ? c->sols[s] : nullptr;
        for (int d = 0; sol != nullptr && sol->doms != nullptr && d < sol->num_doms; ++d) {
            const GCO_Cont_Dom* dom = sol->doms[d];
            for (int i = 0; dom != nullptr && dom->curve_ids != nullptr && i < dom->num_curves;
                 ++i) {
                const int id = dom->curve_ids[i];
                const bool inside = id >= 0 && id < a.entity_count;
                if (inside && transform_entity(&a.slots[id], move) == 0) continue;
                print_error_message("ERROR : applying transform to contour curve %d\n", id);
                status = -1;
            }
        }
    }
    return status;
}

} // namespace

int translate_contour(Limit_Analysis& a)
{
    const Limit_End* plane = plane_across_face(a);
    if (plane == nullptr) return 0;
    const Vec3 t = limit_sub(plane->point, a.start);
    if (vec_length(t) <= limit_mm(LIMIT_MIN_TRANSLATION_MM)) return 0;
    if (limit_diags())
        print_debug_message("<FEAT> : Applying translation X=%f, Y=%f, Z=%f to contour curves \n",
                            t.x, t.y, t.z);
    return move_contour_curves(a, t);
}
