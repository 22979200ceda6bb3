/*
 * Moves one edge of a plane's face onto new geometry: the plane itself, a straight line, or a
 * circle of a surface of revolution. Apart from the type 5 fix, which hands the job to
 * fit_edge_to_line, the entry points move and mark the edge's vertices first and rewrite the curve
 * record last. The marks in c.vertex_data are shared between edges: the type 6 line fix reads them
 * to tell a vertex that may still move freely from one held by another curve, so the order of the
 * refits affects the result.
 */
#include "fixer/solvers/plane/plane_curve_fixes.h"

#include <cmath>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/edge_refit_support.h"
#include "fixer/solvers/srev_geometry.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

Vec3 foot_on_plane(const Vec3& X, const GCO_Plane* plane, const Vec3& n)
{
    // The height of X over the plane is taken off along n, which needs a unit n: with org (0,0,2)
    // and n (0,0,1), X (3,4,5) has height 3 and lands on (3,4,2).
    return sub(X, scale(n, dot(sub(X, plane->org), n)));
}

// A conic laid into the plane: its normal +-n (nearer its own), its x axis
// kept as far as it can be, its centre projected; the angles from the ends.
int conic_into_plane(GCO_Conic* conic, const GCO_Plane* plane, const Vec3& n, const Vec3* ends,
                     bool closed)
{
    const Conic_Frame f = conic_frame(conic);
    const Vec3 z = dot(n, f.n) < 0.0 ? scale(n, -1.0) : n;
    Vec3 x, y;
    // Two cross products square the old x axis to z: with z (0,0,1) and f.x (0.8,0,0.6), y becomes
    // (0,1,0) and x (1,0,0). An old x axis along z leaves no direction in the plane, so the fit
    // fails with the conic unwritten.
    if (vec_cross_unit(z, f.x, &y, 1e-8) != 0 || vec_cross_unit(y, z, &x, 1e-8) != 0 ||
        set_conic_frame(conic, foot_on_plane(f.c, plane, n), x, y) != 0)
        return -1;
    double angle[2], foot[3], d;
    // The ends are measured on the conic in its new frame, so this must follow set_conic_frame;
    // the old angles belong to the old axes and centre.
    for (int i = 0; i < 2; ++i) {
        const double P[3] = {ends[i].x, ends[i].y, ends[i].z};
        if (project_point_to_conic_numeric(conic, P, foot, &angle[i], &d) != 0) return -1;
    }
    set_edge_conic_range(conic, angle[0], angle[1], closed);
    return 0;
}

int curve_into_plane(const Fix_Context& c, int edge_row, int curve, const GCO_Plane* plane,
                     const Vec3& n, const Vec3* ends)
{
    int type = 0;
    void* record = curve_record(c.block, curve, &type);
    if (type == GCO_STRING) {
        auto* s = static_cast<GCO_String*>(record);
        if (s->nsections < 1 || s->sections[0].npts < 2) return -1;
        set_string_point(s, 0, ends[0]);
        set_string_point(s, 1, ends[1]);
        return 0;
    }
    if (type == GCO_PCURVE) {
        auto* pc = static_cast<GCO_Pcurve*>(record);
        for (int i = 0; i < pc->npoints; ++i) {
            double* q = pc->points + 4 * i;
            // Control points are stored relative to pc->origin, so each is made absolute,
            // projected and made relative again. The weight in q[3] is kept.
            const Vec3 f = sub(foot_on_plane(add(at(q), pc->origin), plane, n), pc->origin);
            q[0] = f.x;
            q[1] = f.y;
            q[2] = f.z;
        }
        // Evaluation data cached from the old control points must not outlive them.
        free_pcurve_eval_data(&pc->eval_cache);
        return 0;
    }
    if (type != GCO_CONIC) return -1;
    auto* conic = static_cast<GCO_Conic*>(record);
    if (fix_solid_debug) {
        fix_message(Fix_Channel::Trace, "plane type 1/2 edge original conic :-");
        print_conic(conic);
    }
    if (conic_into_plane(conic, plane, n, ends, closed_edge(c, edge_row)) != 0) return -1;
    if (fix_solid_debug) {
        fix_message(Fix_Channel::Trace, "plane type 1/2 edge modded conic :-");
        print_conic(conic);
    }
    return 0;
}

// The curve onto the line; a pcurve's weights all 1 and the curve plain.
int curve_onto_line(const Fix_Context& c, int curve, const Vec3& W, const Vec3& D)
{
    int type = 0;
    void* record = curve_record(c.block, curve, &type);
    if (type == GCO_STRING)
        return string_onto_line(static_cast<GCO_String*>(record), W, D) ? 0 : -1;
    if (type != GCO_PCURVE) return -1;
    auto* pc = static_cast<GCO_Pcurve*>(record);
    pcurve_onto_line(pc, W, D);
    // Points blended from control points on one line stay on it whatever the weights, so setting
    // them to 1 changes how the parameter runs, not the line.
    for (int i = 0; i < pc->npoints; ++i) pc->points[4 * i + 3] = 1.0;
    pc->rational = 0;
    return 0;
}

// Up to three rounds from X between the vertex's curve H and the line: the
// foot on H, then where H's tangent line meets the line. false as soon as a
// round fails (H's tangent along the line, no meeting, no projection).
bool cross_onto_line(GCO_Block* block, int H, Vec3* X, const Vec3& W, const Vec3& D)
{
    // Works like Newton's method, with a fixed number of rounds and no convergence test. For a
    // circle of radius 5 about the origin and the line y = 3, a start at (4.2, 3) has its foot
    // near (4.069, 2.906), and the tangent there meets the line at about x = 4.0017, already close
    // to the true crossing at 4. After a failed round X keeps the last meeting point, or its
    // start.
    for (int round = 0; round < 3; ++round) {
        Vec3 foot, T;
        double t;
        if (curve_tangent_at(block, H, *X, &foot, &t, &T) != 0) return false;
        const double TT = dot(T, T);
        if (TT <= 0.0 || std::fabs(std::fabs(dot(T, D) / TT) - 1.0) <= 0.05) return false;
        const Vec3 u = scale(T, 1.0 / std::sqrt(TT));
        const double p1[3] = {foot.x, foot.y, foot.z}, d1[3] = {u.x, u.y, u.z},
                     p2[3] = {W.x, W.y, W.z}, d2[3] = {D.x, D.y, D.z};
        double s1, s2, Y[3];
        if (intersect_lines_3d(p1, d1, p2, d2, &s1, &s2, Y) != 1) return false;
        *X = at(Y);
    }
    return true;
}

// A vertex on another curve: to its crossing with the line. -1 when it
// cannot get there and lies off the line.
int crossed_vertex(const Fix_Context& c, Vertex_Data& v, GCO_Vertex* vertex, int curve, int i,
                   const Vec3& W, const Vec3& D)
{
    Vec3 X = vertex->org;
    const double e = line_distance(W, D, vertex->org);
    const bool crossed = cross_onto_line(c.block, v.fix_ref[0], &X, W, D);
    // A vertex within 1e-8 of the line counts as a crossing even when the rounds fail. Farther
    // off, it is neither moved nor marked, so its earlier placement still holds.
    if (!crossed && e > 1e-8) {
        if (e > 1e-9) {
            Vec3 foot;
            line_distance(W, D, vertex->org, &foot);
            fix_message(Fix_Channel::Trace, "plane type6 curve fixed vertex %d with no intersect",
                        v.vertex);
            fix_message(Fix_Channel::Trace, "            err %.10f %.10f %.10f",
                        vertex->org.x - foot.x, vertex->org.y - foot.y, vertex->org.z - foot.z);
        }
        return -1;
    }
    if (distance3(X, vertex->org) > 1e-8)
        fix_message(Fix_Channel::Trace, "plane type6 curve fixed vertex %d shift %.8f %.8f %.8f",
                    v.vertex, X.x - vertex->org.x, X.y - vertex->org.y, X.z - vertex->org.z);
    Vec3 foot;
    if (line_distance(W, D, X, &foot) > 1e-9)
        fix_message(Fix_Channel::Trace, "plane type6 curve fixed vertex %d err %.9f %.9f %.9f",
                    v.vertex, X.x - foot.x, X.y - foot.y, X.z - foot.z);
    vertex->org = X;
    mark_crossing(v, curve, i);
    return 0;
}

} // namespace

int fix_plane_type1_curve(const Fix_Context& c, int edge_row, const GCO_Plane* plane)
{
    const int curve = edge_curve(c, edge_row);
    Vec3 n, ends[2];
    if (curve < 0 || !plane_normal(plane, &n)) return -1;
    for (int i = 0; i < 2; ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        GCO_Vertex* v = vertex_of_row(c, row);
        if (!v) return -1;
        Vertex_Data& entry = c.vertex_data[row];
        trace_vertex_already_set(entry);
        // The fix_state of the vertex is traced but does not stop the move: a vertex placed
        // earlier is projected too. The projected ends are kept for the curve, which must end at
        // the same points.
        ends[i] = foot_on_plane(v->org, plane, n);
        trace_vertex_shift("plane type1 vertex %d shift", entry.vertex, v->org, ends[i]);
        v->org = ends[i];
        mark_on_curve(entry, curve, i);
    }
    fix_message(Fix_Channel::Trace, "plane type1 curve %d fix", curve);
    return curve_into_plane(c, edge_row, curve, plane, n, ends);
}

int fix_plane_type5_curve(const Fix_Context& c, int edge_row, const Vec3& W, const Vec3& D)
{
    return fit_edge_to_line(c, edge_row, W, D,
                            {"plane type5 vertex %d shift", "plane type5 curve %d fix"});
}

int fix_plane_type6_curve(const Fix_Context& c, int edge_row, const Vec3& W, const Vec3& D)
{
    const int curve = edge_curve(c, edge_row);
    if (curve < 0) return -1;
    int result = 0;
    for (int i = 0; i < 2; ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        GCO_Vertex* vertex = vertex_of_row(c, row);
        if (!vertex) return -1;
        Vertex_Data& v = c.vertex_data[row];
        trace_vertex_already_set(v);
        Vec3 foot;
        const double off = line_distance(W, D, vertex->org, &foot);
        // State 1 with another curve in fix_ref[0] means the vertex may only slide along that
        // curve, so it goes to the crossing; with this curve it is already placed and stays. An
        // unplaced vertex takes its foot on the line, and one in a higher state is only measured.
        if (v.fix_state == 1) {
            if (v.fix_ref[0] != curve && crossed_vertex(c, v, vertex, curve, i, W, D) != 0)
                result = -1;
        } else if (v.fix_state <= 0) {
            trace_vertex_shift("plane type6 vertex %d shift ", v.vertex, vertex->org, foot);
            vertex->org = foot;
            mark_on_curve(v, curve, i);
        } else if (off > 1e-9) {
            fix_message(Fix_Channel::Trace, "plane type6 fixed vertex %d err %.10f %.10f %.10f",
                        v.vertex, vertex->org.x - foot.x, vertex->org.y - foot.y,
                        vertex->org.z - foot.z);
        }
    }
    fix_message(Fix_Channel::Trace, "plane type6 curve %d fix", curve);
    // The curve is laid onto the line even when a vertex could not reach it; the vertex's failure
    // is remembered in result.
    return curve_onto_line(c, curve, W, D) != 0 ? -1 : result;
}

int fix_plane_type6s_curve(const Fix_Context& c, int edge_row, int srev, double u)
{
    const int curve = edge_curve(c, edge_row);
    fix_message(Fix_Channel::Trace, "plane type6s curve %d fix", curve);
    if (curve < 0) return -1;
    pcurve_edge_as_arc(c.block, curve, 0.001);
    auto* old = fixer_record<GCO_Conic>(c.block, curve, GCO_CONIC);
    if (!old) {
        fix_message(Fix_Channel::Error, "Error - curve %d is not conic ", curve);
        return -1;
    }
    GCO_Conic* fresh = parallel_circle(srev_of(c.block, srev), u);
    if (!fresh) return -1;
    // The sense is settled before the frame is read, because the y axis below is built from the
    // circle's normal and the angles run in that sense.
    if (dot(conic_normal(fresh), conic_normal(old)) < 0.0) reverse_conic(&fresh);
    const Conic_Frame f = conic_frame(fresh), was = conic_frame(old);
    Vec3 x, y;
    if (vec_cross_unit(f.n, was.x, &y, 1e-8) != 0 || vec_cross_unit(y, f.n, &x, 1e-8) != 0 ||
        set_conic_frame(fresh, f.c, x, y) != 0) {
        free_conic(&fresh);
        return -1;
    }
    fresh->start_angle = old->start_angle;
    fresh->end_angle = old->end_angle;
    const bool closed = closed_edge(c, edge_row);
    double angle[2] = {0.0, 0.0};
    // A closed edge has one vertex to place, so only its start is projected and angle[1] stays 0.
    for (int i = 0; i < (closed ? 1 : 2); ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        GCO_Vertex* v = vertex_of_row(c, row);
        double foot[3], d;
        const double P[3] = {v ? v->org.x : 0.0, v ? v->org.y : 0.0, v ? v->org.z : 0.0};
        if (v) trace_vertex_already_set(c.vertex_data[row]);
        if (!v || project_point_to_conic_numeric(fresh, P, foot, &angle[i], &d) != 0) {
            fix_message(Fix_Channel::Trace, "plane type6s vertex shift Error");
            free_conic(&fresh);
            return -1;
        }
        // A start angle of 0.00004 becomes exactly 0, and the foot is evaluated again so that the
        // vertex sits where the circle now starts; 0.0002 is left as it is.
        if (closed && std::fabs(angle[0]) < 1e-4) {
            angle[0] = 0.0;
            eval_conic_pts(fresh, 1, &angle[0], 0, foot);
        }
        trace_vertex_shift("plane type6s vertex %d shift ", c.vertex_data[row].vertex, v->org,
                           at(foot));
        v->org = at(foot);
        mark_on_curve(c.vertex_data[row], curve, i);
    }
    set_edge_conic_range(fresh, angle[0], angle[1], closed);
    trace_conic_refit(c.block, curve, fresh, "plane type6s original edge",
                      "plane type6s modded edge");
    // Until this point fresh belongs to this function and each failure has to free it; from here
    // the slot holds it.
    replace_slot_record(c.block, curve, GCO_CONIC, fresh);
    return 0;
}
