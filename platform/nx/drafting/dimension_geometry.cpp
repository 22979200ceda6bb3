// The model geometry associative dimensions measure and how it is seen in a dimension's plane.
#include "platform/nx/drafting/dimension_geometry.h"

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

namespace nx {
namespace {

constexpr double two_pi = 6.283185307179586;
constexpr double degree = 3.141592653589793 / 180;
constexpr double parallel_limit = 1e-12;

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool unit(double v[3])
{
    const double n = std::sqrt(dot(v, v));
    if (!(n > parallel_limit) || !std::isfinite(n)) return false;
    for (int i = 0; i < 3; ++i) v[i] /= n;
    return true;
}

// The angle of p about the circle's centre, from u towards v, in [0, 2 pi).
double angle_on(const Model_Circle& c, const double p[3])
{
    const double d[3] = {p[0] - c.centre[0], p[1] - c.centre[1], p[2] - c.centre[2]};
    const double a = std::atan2(dot(d, c.v), dot(d, c.u));
    return a < 0 ? a + two_pi : a;
}

void circle_point(const Model_Circle& c, double angle, double p[3])
{
    for (int i = 0; i < 3; ++i)
        p[i] = c.centre[i] + c.radius * (std::cos(angle) * c.u[i] + std::sin(angle) * c.v[i]);
}

// An arc object: its matrix's rows X and Y are its plane's axes, its centre in that frame.
bool arc_circle(const Object& arc, Model_Circle* c)
{
    const Object* matrix = alive_object(store(), arc.reference);
    if (matrix == nullptr || matrix->values.size() != 9 || arc.values.size() != arc_value_count)
        return false;
    const double* m = matrix->values.data();
    frame_point_to_absolute(m, arc.values.data() + arc_centre_at, c->centre);
    std::copy_n(m, 3, c->u);
    std::copy_n(m + 3, 3, c->v);
    c->radius = arc.values[arc_value_count - 1];
    c->start = arc.values[0];
    c->end = arc.values[1];
    return true;
}

// A solid edge's kernel geometry in part units: its curve's type, its ends in the edge's own
// order, and the sense it runs along its curve.
struct Edge_Geometry {
    int curve = 0, type = 0;
    double ends[6] = {0, 0, 0, 0, 0, 0};
    bool along = true;
    double scale = 1;
};

bool edge_geometry(const Object& edge, Edge_Geometry* g)
{
    if (edge.type != UF_solid_type || edge.subtype != UF_solid_edge_subtype) return false;
    const int entity = kernel_entity_of(edge);
    const Part* part = find_part(store(), edge.part);
    if (entity == 0 || part == nullptr) return false;
    g->scale = kernel_scale(*part);
    int sense = 0, ifail = 0;
    double range[2] = {0, 0}, ends[6] = {0, 0, 0, 0, 0, 0};
    OUGEEF(&entity, &g->curve, &g->type, range, ends, &sense, &ifail);
    if (ifail != 0 || !(g->scale > 0)) return false;
    g->along = sense != 0;
    // The kernel gives the ends in the curve's order; the edge's first end is its start.
    const int first = g->along ? 0 : 3, last = g->along ? 3 : 0;
    for (int i = 0; i < 3; ++i) {
        g->ends[i] = ends[first + i] / g->scale;
        g->ends[3 + i] = ends[last + i] / g->scale;
    }
    return true;
}

bool edge_circle(const Object& edge, Model_Circle* c)
{
    Edge_Geometry g;
    if (!edge_geometry(edge, &g) || g.type != KI_curve_circle) return false;
    int type = 0, ifail = 0;
    double centre[3], axis[3], second[3], r1 = 0, r2 = 0;
    OUTCUR(&g.curve, &type, centre, axis, second, &r1, &r2, &ifail);
    if (ifail != 0 || type != KI_curve_circle || !unit(axis)) return false;
    // u: the first end's direction from the centre, v completing the frame about the axis.
    for (int i = 0; i < 3; ++i) {
        c->centre[i] = centre[i] / g.scale;
        c->u[i] = g.ends[i] - c->centre[i];
    }
    if (!unit(c->u)) return false;
    cross(axis, c->u, c->v);
    c->radius = r1 / g.scale;
    // The edge runs about the axis when it runs along its curve, the other way round when not:
    // its last end lies that far from its first (ends on each other: the whole circle).
    const double about = angle_on(*c, g.ends + 3);
    double span = g.along ? about : (about == 0 ? 0 : two_pi - about);
    if (span == 0) span = two_pi;
    c->start = 0;
    c->end = g.along ? span : -span;
    return true;
}

} // namespace

bool model_circle(const Object& object, Model_Circle* circle)
{
    if (object.type == UF_circle_type) return arc_circle(object, circle);
    return edge_circle(object, circle);
}

bool model_line(const Object& object, double start[3], double end[3])
{
    if (object.type == UF_line_type && object.values.size() >= 6) {
        std::copy_n(object.values.begin(), 3, start);
        std::copy_n(object.values.begin() + 3, 3, end);
        return true;
    }
    Edge_Geometry g;
    if (!edge_geometry(object, &g) || g.type != KI_curve_line) return false;
    std::copy_n(g.ends, 3, start);
    std::copy_n(g.ends + 3, 3, end);
    return true;
}

bool model_end_point(const Object& object, int end, double point[3])
{
    if (end != NX_DRF_END_FIRST && end != NX_DRF_END_LAST) return false;
    const bool first = end == NX_DRF_END_FIRST;
    if (object.type == UF_point_type && object.values.size() >= 3) {
        std::copy_n(object.values.begin(), 3, point);
        return true;
    }
    if (object.type == UF_line_type && object.values.size() >= 6) {
        std::copy_n(object.values.begin() + (first ? 0 : 3), 3, point);
        return true;
    }
    if (object.type == UF_circle_type) {
        Model_Circle c;
        if (!arc_circle(object, &c)) return false;
        circle_point(c, first ? c.start : c.end, point);
        return true;
    }
    Edge_Geometry g;
    if (!edge_geometry(object, &g)) return false;
    std::copy_n(g.ends + (first ? 0 : 3), 3, point);
    return true;
}

Plane_Map plane_map(const Object& dimension, const UF_DRF_object_s& association,
                    const Object& object)
{
    Plane_Map map;
    const Drafting_Object& d = dimension.drafting;
    if (d.drawing == NULL_TAG) {
        // The WCS plane: rows X and Y of its matrix, about its origin.
        for (int r = 0; r < 2; ++r) {
            std::copy_n(d.matrix + 3 * r, 3, map.linear[r]);
            map.offset[r] = -dot(d.matrix + 3 * r, d.origin);
        }
        return map;
    }
    // An object drawn on a drawing keeps the drawing's coordinates, whatever view it is named in.
    const Object* owner = alive_object(store(), object.view);
    if (owner != nullptr && owner->type == UF_drawing_type) return map;
    const Object* view = alive_object(store(), association.object_view_tag);
    if (view == nullptr || view->type != UF_view_type ||
        view->view_type != NX_VIEW_TYPE_DRAWING_MEMBER)
        return map;
    // The member view shows the model's origin at its reference point, its X and Y axes turned
    // by its angle and scaled.
    const View_Settings state = view_state_of(*view);
    const Member_View& m = view->member;
    const double c = std::cos(m.angle * degree), s = std::sin(m.angle * degree);
    for (int i = 0; i < 3; ++i) {
        map.linear[0][i] = m.scale * (c * state.matrix[i] - s * state.matrix[3 + i]);
        map.linear[1][i] = m.scale * (s * state.matrix[i] + c * state.matrix[3 + i]);
    }
    map.offset[0] = m.reference[0];
    map.offset[1] = m.reference[1];
    map.scale = m.scale;
    map.through_view = true;
    return map;
}

void map_point(const Plane_Map& map, const double model[3], double plane[2])
{
    for (int r = 0; r < 2; ++r) plane[r] = dot(map.linear[r], model) + map.offset[r];
}

void circle_extreme(const Plane_Map& map, const Model_Circle& circle, const double direction[2],
                    double plane[2])
{
    // The circle is seen as centre + r (cos t U + sin t V), U and V its axes seen; along the
    // direction w it reaches farthest at t = atan2(V.w, U.w).
    double centre[2], u[2], v[2];
    map_point(map, circle.centre, centre);
    for (int r = 0; r < 2; ++r) {
        u[r] = dot(map.linear[r], circle.u);
        v[r] = dot(map.linear[r], circle.v);
    }
    const double uw = u[0] * direction[0] + u[1] * direction[1];
    const double vw = v[0] * direction[0] + v[1] * direction[1];
    const double t = (uw == 0 && vw == 0) ? 0 : std::atan2(vw, uw);
    for (int r = 0; r < 2; ++r)
        plane[r] = centre[r] + circle.radius * (std::cos(t) * u[r] + std::sin(t) * v[r]);
}

} // namespace nx
