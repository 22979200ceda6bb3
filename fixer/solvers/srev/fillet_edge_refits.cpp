/*
 * Refits the boundary curves of a swept face so that they agree with their end vertices again. One
 * entry point builds a new circle from the neighbouring surface, turns it to match the old curve,
 * puts the end vertices on it and swaps it into the curve's slot; until that swap the circle is
 * owned here and must be freed on failure. The other changes the existing curve records in place
 * and leaves the vertices where they are. Both read and write the fix states in the context's
 * vertex data, which decide whether a vertex may move and which curves it refers to.
 */
#include "fixer/solvers/srev/fillet_edge_refits.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/srev_geometry.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/tcyl_direction.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

// The neighbour's circle at the level of p, or null.
GCO_Conic* circle_at_level(const Fix_Context& c, int neighbour, const double* p)
{
    int type = 0;
    void* made = nullptr;
    double foot[3], tau, d;
    if (GCO_Srev* s = srev_of(c.block, neighbour)) {
        Vec3 G0, G1;
        double F0[3], F1[3], t;
        if (!generator_line(s, &G0, &G1)) return nullptr;
        const double g0[3] = {G0.x, G0.y, G0.z}, g1[3] = {G1.x, G1.y, G1.z};
        if (nearest_point_on_string(s->axis, g0, F0, &t, &d) != 0 ||
            nearest_point_on_string(s->axis, g1, F1, &t, &d) != 0)
            return nullptr;
        // The feet of the generator's ends bound the stretch of axis that the surface covers; the
        // position of p along it selects the parallel circle.
        project_point_to_segment(F0, F1, p, 3, foot, &tau, &d);
        if (extract_srev_iso_curve(s, 1, tau, 0, &type, &made) != 0) return nullptr;
    } else if (GCO_Tcyl* t = tcyl_of(c.block, neighbour)) {
        Vec3 dir;
        double lo, hi;
        const GCO_Conic* circle = conic_of(t->generator);
        if (!circle || tcyl_line_direction(t, &dir, &lo, &hi) != 0) return nullptr;
        // The generator circle's centre, carried to both ends of the extent, gives the segment on
        // which the level of p is measured.
        const Vec3 C = conic_frame(circle).c, E0 = add(C, scale(dir, lo)),
                   E1 = add(C, scale(dir, hi));
        const double e0[3] = {E0.x, E0.y, E0.z}, e1[3] = {E1.x, E1.y, E1.z};
        project_point_to_segment(e0, e1, p, 3, foot, &tau, &d);
        if (extract_tcyl_iso_curve(t, 2, tau, 1, &type, &made) != 0) return nullptr;
    } else {
        return nullptr;
    }
    // The iso curve is a new record owned here. A conic passes to the caller, who must free it or
    // store it; another kind is freed on the spot.
    if (type == GCO_CONIC) return static_cast<GCO_Conic*>(made);
    free_curve_record(type, made);
    return nullptr;
}

// One vertex against the circle: moved onto it when free or on one curve.
bool onto_circle(const Fix_Context& c, GCO_Conic* circle, int curve, int row, int end, double* a)
{
    Vertex_Data& entry = c.vertex_data[row];
    GCO_Vertex* v = vertex_of_row(c, row);
    if (!v) return false;
    if (entry.fix_state != 0)
        fix_message(Fix_Channel::Trace, "Vertex already set type %d %d", entry.fix_state,
                    entry.fix_ref[0]);
    const double p[3] = {v->org.x, v->org.y, v->org.z};
    double foot[3], d;
    if (project_point_to_arc(circle, p, foot, a, &d) != 0) {
        fix_message(Fix_Channel::Error, "srev type10/11 vertex shift Error");
        return false;
    }
    if (entry.fix_state <= 1) {
        char head[64];
        std::snprintf(head, sizeof head, "srev type10/11 vertex %d shift ", entry.vertex);
        trace_shift(Fix_Channel::Trace, head, v->org, at(foot));
        v->org = at(foot);
        // A vertex that was on one curve now has a second one, so it becomes a crossing and can't
        // be moved by a later call here; a free vertex gets its first curve.
        if (entry.fix_state == 1)
            mark_crossing(entry, curve, end);
        else
            mark_on_curve(entry, curve, end);
    } else {
        // The vertex stays, but its angle is still handed back: the arc will end at the vertex's
        // foot, and d is the gap that remains.
        fix_message(Fix_Channel::Trace, "srev type10/11 vertex %d already fixed, error %.9f",
                    entry.vertex, d);
    }
    return true;
}

} // namespace

int fix_srev_type10_edge(const Fix_Context& c, int neighbour, int edge_row, const double* p)
{
    const int curve = edge_curve(c, edge_row);
    fix_message(Fix_Channel::Trace, "srev type10/11 curve %d fix", curve);
    GCO_Conic* fresh = curve >= 0 ? circle_at_level(c, neighbour, p) : nullptr;
    if (!fresh) return -1;
    // This must precede the projections below, because the angles they return are measured in the
    // circle's own frame, and the call takes the pointer itself and so can change the circle.
    if (!orient_like_curve(c, curve, edge_vertex_row(c, edge_row, 0), &fresh)) {
        fix_message(Fix_Channel::Error, "Error - srev type10/11 curve %d comparison ", curve);
        free_conic(&fresh);
        return -1;
    }
    double a[2];
    // If the second vertex fails, the first may already be moved and marked, while the slot still
    // holds the old curve.
    for (int i = 0; i < 2; ++i)
        if (!onto_circle(c, fresh, curve, edge_vertex_row(c, edge_row, i), i, &a[i])) {
            free_conic(&fresh);
            return -1;
        }
    set_conic_range(fresh, a[0], a[1]);
    // The trace runs while the slot still holds the old curve. After the replacement the circle
    // belongs to the slot and must not be freed here.
    trace_edge_refit(c.block, curve, fresh, "type10/11");
    replace_slot_record(c.block, curve, GCO_CONIC, fresh);
    return 0;
}

namespace {

// A pcurve cut to its vertices' parameters and its control points moved,
// by their share of the polygon's length, so that it runs from V0 to V1.
bool bend_pcurve(GCO_Pcurve* pc, int curve, const Vec3 V[2], const int vertex[2], double t[2])
{
    double F[2][3], d;
    for (int i = 0; i < 2; ++i) {
        const double p[3] = {V[i].x, V[i].y, V[i].z};
        if (project_point_to_pcurve(pc, p, F[i], &t[i], &d) != 0) return false;
    }
    if (t[0] > t[1]) return false;
    pc->trim = 1;
    pc->extents[0] = t[0];
    pc->extents[1] = t[1];
    if (trim_pcurve(&pc) != 0) return false;
    // The cut rebases the knots: the vertices sit at the new ends.
    t[0] = pc->extents[0];
    t[1] = pc->extents[1];
    // Read after the cut, which can change the number of control points.
    const int n = pc->npoints;
    std::vector<double> s(n, 0.0); // chord lengths along the control polygon
    for (int j = 1; j < n; ++j)
        s[j] = s[j - 1] + distance3(at(pc->points + 4 * j), at(pc->points + 4 * (j - 1)));
    const double total = n > 0 ? s[n - 1] : 0.0;
    if (!(total > 0.0)) return false; // every control point in one place
    // The feet were taken before the cut but remain the ends of the trimmed curve, so these are
    // the gaps to close at start and end.
    const Vec3 D0 = sub(V[0], at(F[0])), D1 = sub(V[1], at(F[1]));
    if (fix_solid_debug && !same_point(D0, Vec3{0, 0, 0}, 1e-9))
        fix_message(Fix_Channel::Trace, "   pcurve %d start shift at vertex %d = %.9f %.9f %.9f",
                    curve, vertex[0], D0.x, D0.y, D0.z);
    if (fix_solid_debug && !same_point(D1, Vec3{0, 0, 0}, 1e-9))
        fix_message(Fix_Channel::Trace, "   pcurve %d end   shift at vertex %d = %.9f %.9f %.9f",
                    curve, vertex[1], D1.x, D1.y, D1.z);
    for (int j = 0; j < n; ++j) {
        double* q = pc->points + 4 * j;
        // The first control point takes the whole start gap, the last the whole end gap. With
        // chord lengths 0, 3, 10 the middle point takes 0.7 of D0 and 0.3 of D1. Lengths and
        // shifts are differences, so the pcurve's origin does not enter, and the fourth value of a
        // point is left alone.
        const Vec3 shift = add(scale(D0, 1.0 - s[j] / total), scale(D1, s[j] / total));
        q[0] += shift.x;
        q[1] += shift.y;
        q[2] += shift.z;
    }
    // The cached evaluation data came from the control points before the shift.
    free_pcurve_eval_data(&pc->eval_cache);
    return true;
}

// A conic made the circle about centre through both vertices.
bool bend_conic(GCO_Conic* conic, const Vec3& C, const Vec3 V[2], double t[2])
{
    const Conic_Frame f = conic_frame(conic);
    const Vec3 a = sub(V[0], C), b = sub(V[1], C);
    Vec3 n, h, x, y;
    // The plane through centre and vertices gives the normal, flipped to the old normal's side so
    // that the arc keeps its sense. Vertices in line with the centre fix no plane; then the old
    // normal is made perpendicular to a. For a = (1,0,0) and an old normal (0.6,0,0.8), h is
    // (0,-1,0) and n is (0,0,1).
    if (vec_cross_unit(a, b, &n, 1e-5) == 0) {
        if (dot(n, f.n) < 0.0) n = scale(n, -1.0);
    } else if (vec_cross_unit(a, f.n, &h, 1e-5) != 0 || vec_cross_unit(h, a, &n, 1e-5) != 0) {
        return false;
    }
    // The old x axis is laid into the new plane, so the zero of the angles shifts as little as the
    // tilt permits.
    if (vec_cross_unit(n, f.x, &y, 1e-5) != 0 || vec_cross_unit(y, n, &x, 1e-5) != 0 ||
        set_conic_frame(conic, C, x, y) != 0)
        return false;
    // The radius comes from the first vertex alone; the arc's other end is the foot of the second
    // vertex on that circle.
    conic->hmajor = distance3(C, V[0]);
    double foot[3], d;
    for (int i = 0; i < 2; ++i) {
        const double p[3] = {V[i].x, V[i].y, V[i].z};
        if (project_point_to_arc(conic, p, foot, &t[i], &d) != 0) {
            fix_message(Fix_Channel::Debug, "srev type10s vertex fix Error");
            return false;
        }
    }
    set_conic_range(conic, t[0], t[1]);
    // Read back because the conic may store another end angle than the one passed in, and this
    // value can be recorded at the apex.
    t[1] = conic->end_angle;
    return true;
}

} // namespace

int fix_srev_type10s_edges(const Fix_Context& c, int edge_row0, int edge_row1, int apex_row,
                           const double* centre)
{
    if (apex_row < 0) return -1;
    Vertex_Data& apex = c.vertex_data[apex_row];
    const int rows[2] = {edge_row0, edge_row1};
    for (int k = 0; k < 2; ++k) {
        const int curve = edge_curve(c, rows[k]);
        fix_message(Fix_Channel::Trace, "srev type10 curve %d fix", curve);
        if (curve < 0) return -1;
        // Record and type are fetched after this call, since it can change what the slot holds;
        // the branch below must follow the new type.
        pcurve_edge_as_arc(c.block, curve, 1e-5);
        Vec3 V[2];
        int vertex[2], vrow[2];
        for (int i = 0; i < 2; ++i) {
            vrow[i] = edge_vertex_row(c, rows[k], i);
            const GCO_Vertex* v = vertex_of_row(c, vrow[i]);
            if (!v) return -1;
            V[i] = v->org;
            vertex[i] = c.vertex_data[vrow[i]].vertex;
        }
        double t[2];
        int type = 0;
        void* record = curve_record(c.block, curve, &type);
        if (type == GCO_PCURVE) {
            if (!bend_pcurve(static_cast<GCO_Pcurve*>(record), curve, V, vertex, t)) return -1;
        } else if (type == GCO_CONIC) {
            if (!bend_conic(static_cast<GCO_Conic*>(record), at(centre), V, t)) return -1;
        } else {
            return -1;
        }
        if (apex.fix_state == 4) {
            apex.fix_ref[k] = curve;
            // The parameter at the apex end of the edge: the start if the edge begins at the apex
            // row, otherwise the end.
            apex.fix_end[k] = vrow[0] == apex_row ? t[0] : t[1];
        }
    }
    // The state changes after both edges are done. Changed inside the loop, it would make the test
    // above skip the second edge's reference.
    if (apex.fix_state == 4) apex.fix_state = 2;
    return 0;
}
