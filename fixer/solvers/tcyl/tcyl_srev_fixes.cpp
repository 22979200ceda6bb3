/*
 * Makes a tabulated cylinder T with a conic generator coaxial with a neighbouring surface of
 * revolution N (types 5 and 7), or shifts it whole onto a vertex (type 8). Both coaxial fixes read
 * N's axis, turn and centre T's circle on it, take the radius from N and then refit the shared
 * edges. The edge fixes move the end vertices first and derive the curve from the moved positions,
 * so that order matters. Vertices and curves are written straight into the block's tables, with
 * each moved vertex marked in its vertex data.
 */
#include "fixer/solvers/tcyl/tcyl_srev_fixes.h"

#include <cmath>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/edge_refit_support.h"
#include "fixer/solvers/srev_geometry.h"
#include "fixer/solvers/tcyl_geometry.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

// The item's surf_gco_id is the neighbour surface for types 5 and 7, but a vertex for type 8.
const constraint_item& item_of(const Fix_Context& c, int face, int index)
{
    return c.records[face].constraints[index];
}

void dump_conic(const char* heading, const GCO_Conic* conic)
{
    if (!fix_solid_debug) return;
    fix_message(Fix_Channel::Info_Trace, "%s", heading);
    print_conic(conic);
}

// T's circle made coaxial with the axis (A, a): the direction and the
// circle's normal along a (each keeping its sense), the centre on the axis.
// Nothing is written when the frame cannot be built.
int put_on_axis(GCO_Tcyl* t, const Tcyl_Line& own, const Axis& axis)
{
    const Conic_Frame f = tcyl_circle_frame(t);
    // The line direction and the circle normal are compared with the axis separately, because they
    // may point opposite ways on T. With the axis along (0,0,1) and own.d along (0,0,-1), d
    // becomes (0,0,-1) while z can still be (0,0,1).
    const Vec3 d = dot(axis.d, own.d) < 0.0 ? scale(axis.d, -1.0) : axis.d;
    const Vec3 z = dot(axis.d, f.n) < 0.0 ? scale(axis.d, -1.0) : axis.d;
    Vec3 x, y;
    // Takes the part of the old x axis that is square to z, so angles on the circle start as near
    // as possible to where they did. With z = (0,0,1) and f.x = (0.8,0,0.6), y becomes (0,1,0) and
    // x becomes (1,0,0). It fails when the old x axis runs along the new normal.
    if (vec_cross_unit(z, f.x, &y, 1e-8) != 0 || vec_cross_unit(y, z, &x, 1e-8) != 0) return -1;
    Vec3 C;
    line_distance(axis.a0, axis.d, f.c, &C);
    if (set_tcyl_line_directrix(t, d, own.lo, own.hi) != 0) return -1;
    return set_tcyl_circle_frame(t, C, x, y);
}

// The radius of T's circle from N's parallel at u.
void take_parallel_radius(GCO_Tcyl* t, GCO_Srev* n, double u)
{
    // A missing parallel is only traced: T keeps its old radius and the caller goes on to the
    // edges. The parallel is a temporary conic owned here, so it is freed once its radius is
    // copied.
    GCO_Conic* conic = tcyl_conic(t);
    GCO_Conic* parallel = parallel_circle(n, u);
    if (!parallel) {
        fix_message(Fix_Channel::Info_Trace, "Error in setting of tcyl type5 radius");
        return;
    }
    // The 1e-10 threshold decides only whether the change is traced; the radius is copied either
    // way.
    if (std::fabs(parallel->hmajor - conic->hmajor) > 1e-10)
        fix_message(Fix_Channel::Info_Trace,
                    "tcyl type5 generator radius change from %.10f to %.10f", conic->hmajor,
                    parallel->hmajor);
    conic->hmajor = parallel->hmajor;
    tcyl_changed(t);
    free_conic(&parallel);
}

// The edge's vertex i projected onto N; on an iso edge the end vertex on the
// start's iso line (uv_start, when it was found). false when it failed.
bool vertex_onto_srev(const Fix_Context& c, int srev, int edge_row, int i, int iso, int curve,
                      double* uv, bool* have_start)
{
    const int row = edge_vertex_row(c, edge_row, i);
    GCO_Vertex* v = vertex_of_row(c, row);
    if (!v) return false;
    Vertex_Data& entry = c.vertex_data[row];
    trace_vertex_already_set(entry);
    const double P[3] = {v->org.x, v->org.y, v->org.z};
    double R[9], own[2], X[3];
    if (project_point_to_surface(P, c.block->gco_data, srev, 1e-8, 0, 1, R, own) != 0) return false;
    // Index iso - 1 is the parameter that stays constant: u on a parallel (iso 1), v on a meridian
    // (iso 2). If the start lies at u = 0.5 and the end projects to 0.5000003, the end is
    // evaluated at 0.5, so both vertices lie on one circle.
    if (iso > 0 && i == 1 && *have_start) own[iso - 1] = uv[iso - 1];
    if (eval_surface_pts(c.block->gco_data, srev, 1, own, X) != 0) return false;
    // Only the start fills uv. The caller therefore gets the start's parameters back, and the
    // end's are dropped after its point is evaluated.
    if (i == 0) {
        uv[0] = own[0];
        uv[1] = own[1];
        *have_start = true;
    }
    trace_vertex_shift("tcyl type7 vertex %d shift ", entry.vertex, v->org, at(X));
    v->org = at(X);
    mark_on_curve(entry, curve, i);
    return true;
}

// The iso kind of the edge on N: 1 a parallel circle, 2 a meridian line, 0
// neither; -1 a curve N cannot carry.
int type7_iso_kind(GCO_Srev* n, int type, void* curve, const Axis& axis)
{
    // A result of -1 makes the caller stop before a vertex moves, whereas 0 lets the vertices go
    // onto N first. A straight edge fits only when N's generator is itself a string.
    if (type == GCO_STRING) return generator_kind(n) == GCO_STRING ? 2 : -1;
    if (type != GCO_CONIC) return 0;
    if (parallel(conic_normal(static_cast<GCO_Conic*>(curve)), axis.d, 1e-7)) return 1;
    return generator_kind(n) == GCO_CONIC ? -1 : 0;
}

// A conic edge on a parallel of N: the parallel at u between the vertices.
int refit_parallel(const Fix_Context& c, GCO_Srev* n, int edge_row, int curve, double u)
{
    GCO_Conic* fresh = parallel_circle(n, u);
    if (!fresh) {
        fix_message(Fix_Channel::Error, "Error in support for tcyl type7 iso u curve type");
        return -1;
    }
    auto* old = static_cast<GCO_Conic*>(c.block->gco_data[curve].entity);
    // Angles are measured about the normal, so the new circle must turn the same way as the old
    // one. An edge running from 30 to 90 degrees would read as -30 to -90 on the reversed circle,
    // and going forward from there covers the other 300 degrees.
    if (dot(conic_normal(fresh), conic_normal(old)) < 0.0) reverse_conic(&fresh);
    double angle[2], foot[3], d;
    for (int i = 0; i < 2; ++i) {
        const GCO_Vertex* v = vertex_of_row(c, edge_vertex_row(c, edge_row, i));
        const double P[3] = {v->org.x, v->org.y, v->org.z};
        if (project_point_to_conic_numeric(fresh, P, foot, &angle[i], &d) != 0) {
            free_conic(&fresh);
            return -1;
        }
    }
    // A closed edge has the same point at both ends and so gives two equal angles; the flag tells
    // the full circle from an empty arc.
    set_edge_conic_range(fresh, angle[0], angle[1], closed_edge(c, edge_row));
    if (fix_solid_debug) {
        fix_message(Fix_Channel::Trace, "tcyl type 7 iso u edge original conic :-");
        print_conic(old);
        fix_message(Fix_Channel::Trace, "tcyl type 7 iso u edge modified conic :-");
        print_conic(fresh);
    }
    // The slot takes over the new conic here, so it is not freed afterwards. The old record is
    // compared and printed before this point and must not be used after it.
    replace_slot_record(c.block, curve, GCO_CONIC, fresh);
    return 0;
}

} // namespace

int fix_tcyl_type5(const Fix_Context& c, int face, int tcyl, int index)
{
    const constraint_item& item = item_of(c, face, index);
    GCO_Srev* n = srev_of(c.block, item.surf_gco_id);
    GCO_Tcyl* t = tcyl_of(c.block, tcyl);
    if (!t) return -1;
    if (!n) {
        fix_message(Fix_Channel::Info_Trace, "tcyl type 5 surface type %d solver required",
                    fixer_slot_type(c.block, item.surf_gco_id));
        return -1;
    }
    if (!tcyl_conic(t)) {
        fix_message(Fix_Channel::Info_Trace, "tcyl type 5 generator not conic Error");
        return -1;
    }
    Tcyl_Line own;
    Axis axis;
    if (!tcyl_line(t, &own) || !srev_axis_line(n, &axis)) return -1;
    fix_message(Fix_Channel::Info_Trace, "tcyl type5 orig vec %-.8f %-.8f %-.8f, %-.8f %-.8f",
                own.d.x, own.d.y, own.d.z, own.lo, own.hi);
    dump_conic("tcyl type5 orig conic", tcyl_conic(t));
    if (put_on_axis(t, own, axis) != 0) return -1;
    Tcyl_Line now;
    tcyl_line(t, &now);
    fix_message(Fix_Channel::Info_Trace, "tcyl type5 reset vec %-.8f %-.8f %-.8f, %-.8f %-.8f",
                now.d.x, now.d.y, now.d.z, now.lo, now.hi);
    dump_conic("tcyl type5 modded conic", tcyl_conic(t));
    // The same value2 gives T's radius here and the edge circle below, which keeps the refitted
    // edges on both surfaces.
    take_parallel_radius(t, n, item.value2);
    const Shared_Edge_Text text{"Error in refix of tcyl type5 edge %d",
                                "Error in location of tcyl type5 constraint edge",
                                Fix_Channel::Info_Trace, Fix_Channel::Info_Trace};
    return refit_found_edges(c, face, tcyl, item.surf_gco_id, text, [&](int row) {
        return fix_tcyl_type5_edge(c, item.surf_gco_id, row, item.value2);
    });
}

// Refits one shared edge as N's parallel at w. The vertices are projected onto that circle rather
// than onto N, so both ends lie on the new curve itself and their angles bound it directly.
int fix_tcyl_type5_edge(const Fix_Context& c, int srev, int edge_row, double w)
{
    const int curve = edge_curve(c, edge_row);
    fix_message(Fix_Channel::Trace, "tcyl type5 curve %d fix", curve);
    GCO_Conic* fresh = curve >= 0 ? parallel_circle(srev_of(c.block, srev), w) : nullptr;
    if (!fresh) return -1;
    // Orientation is settled before the loop, since reversing the circle later would invalidate
    // the angles, and while the start vertex still has its old position.
    if (!orient_like_curve(c, curve, edge_vertex_row(c, edge_row, 0), &fresh)) {
        fix_message(Fix_Channel::Error, "Error - tcyl type5 curve %d comparison ", curve);
        free_conic(&fresh);
        return -1;
    }
    double angle[2];
    for (int i = 0; i < 2; ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        GCO_Vertex* v = vertex_of_row(c, row);
        double foot[3], d;
        // The zeros only avoid reading a null vertex; the test below fails on !v before the point
        // is projected.
        const double P[3] = {v ? v->org.x : 0.0, v ? v->org.y : 0.0, v ? v->org.z : 0.0};
        if (v) trace_vertex_already_set(c.vertex_data[row]);
        if (!v || project_point_to_conic_numeric(fresh, P, foot, &angle[i], &d) != 0) {
            fix_message(Fix_Channel::Error, "tcyl type5 vertex shift Error");
            free_conic(&fresh);
            return -1;
        }
        trace_vertex_shift("tcyl type5 vertex %d shift ", c.vertex_data[row].vertex, v->org,
                           at(foot));
        v->org = at(foot);
        mark_on_curve(c.vertex_data[row], curve, i);
    }
    set_edge_conic_range(fresh, angle[0], angle[1], closed_edge(c, edge_row));
    trace_conic_refit(c.block, curve, fresh, "tcyl type5 original edge", "tcyl type5 modded edge");
    replace_slot_record(c.block, curve, GCO_CONIC, fresh);
    return 0;
}

// Differs from type 5 in where the radius comes from: N must have a straight generator, and its
// distance from the axis is used. The generator kinds and both lines are checked before T is
// changed.
int fix_tcyl_type7(const Fix_Context& c, int face, int tcyl, int index)
{
    const int neighbour = item_of(c, face, index).surf_gco_id;
    GCO_Srev* n = srev_of(c.block, neighbour);
    GCO_Tcyl* t = tcyl_of(c.block, tcyl);
    if (!n || !t) return -1;
    if (generator_kind(n) != GCO_STRING || !tcyl_conic(t)) {
        fix_message(Fix_Channel::Error, "Error in tcyl type7 generator curves");
        return -1;
    }
    Vec3 Q, Q1;
    if (!generator_line(n, &Q, &Q1)) {
        fix_message(Fix_Channel::Error, "Error in tcyl type7 generator curve");
        return -1;
    }
    Tcyl_Line own;
    Axis axis;
    if (!tcyl_line(t, &own) || !srev_axis_line(n, &axis)) return -1;
    fix_message(Fix_Channel::Trace, "tcyl type7 original vec %-.8f %-.8f %-.8f", own.d.x, own.d.y,
                own.d.z);
    if (put_on_axis(t, own, axis) != 0) return -1;
    Tcyl_Line now;
    tcyl_line(t, &now);
    fix_message(Fix_Channel::Trace, "tcyl type7 reset vec %-.8f %-.8f %-.8f", now.d.x, now.d.y,
                now.d.z);
    const double q[3] = {Q.x, Q.y, Q.z};
    double foot[3], s, r;
    // The radius is the distance r from Q to its foot on N's axis. With the axis along z and Q =
    // (3,4,7), the foot is (0,0,7) and r is 5. On a generator parallel to the axis every point
    // gives the same r, so one is enough.
    if (project_point_to_string(n->axis, q, foot, &s, &r) != 0) return -1;
    tcyl_conic(t)->hmajor = r;
    tcyl_changed(t);
    const Shared_Edge_Text text{"Error in refix of tcyl type7 edge %d",
                                "Error in location of tcyl type7 constraint edge",
                                Fix_Channel::Error, Fix_Channel::Error};
    return refit_shared_edges(c, face, tcyl, neighbour, text,
                              [&](int row) { return fix_tcyl_type7_edge(c, neighbour, row); });
}

int fix_tcyl_type7_edge(const Fix_Context& c, int srev, int edge_row)
{
    GCO_Srev* n = srev_of(c.block, srev);
    const int curve = edge_curve(c, edge_row);
    Axis axis;
    if (!n || curve < 0 || !srev_axis_line(n, &axis)) return -1;
    int type = 0;
    void* record = curve_record(c.block, curve, &type);
    const int iso = type7_iso_kind(n, type, record, axis);
    if (iso < 0) return -1;
    double uv[2] = {0.0, 0.0};
    bool have_start = false, failed = false;
    // Both vertices are tried even when the first fails. The end is then not held to the start's
    // iso line, because have_start is still false.
    for (int i = 0; i < 2; ++i)
        if (!vertex_onto_srev(c, srev, edge_row, i, iso, curve, uv, &have_start)) failed = true;
    if (failed) return -1;
    fix_message(Fix_Channel::Trace, "tcyl type7 curve %d fix", curve);
    switch (type) {
    case GCO_STRING: {
        auto* s = static_cast<GCO_String*>(record);
        if (s->nsections < 1 || s->sections[0].npts < 2) return -1;
        // The vertices already lie on N, so a straight edge needs only its first two points set to
        // them, in start to end order.
        set_string_point(s, 0, vertex_of_row(c, edge_vertex_row(c, edge_row, 0))->org);
        set_string_point(s, 1, vertex_of_row(c, edge_vertex_row(c, edge_row, 1))->org);
        return 0;
    }
    case GCO_PCURVE:
        fix_message(Fix_Channel::Error, "Error in support for tcyl type7 curve ");
        return -1;
    case GCO_CONIC:
        if (iso != 1) {
            fix_message(Fix_Channel::Error, "Error in support for tcyl type7 non iso conic curve");
            return -1;
        }
        // uv[0] is the start's u, to which the end was also held, so the parallel built there
        // passes through both vertices.
        return refit_parallel(c, n, edge_row, curve, uv[0]);
    default: return -1;
    }
}

// Moves T without turning or resizing it, and leaves the vertex where it is. No edges are refitted
// here.
int fix_tcyl_type8(const Fix_Context& c, int face, int tcyl, int index)
{
    GCO_Tcyl* t = tcyl_of(c.block, tcyl);
    const GCO_Vertex* v = fixer_vertex(c.block, item_of(c, face, index).surf_gco_id);
    if (!t || !v) return -1;
    const double P[3] = {v->org.x, v->org.y, v->org.z};
    double R[9], uv[2];
    if (project_point_to_surface(P, c.block->gco_data, tcyl, 1e-8, 0, 1, R, uv) != 0) {
        fix_message(Fix_Channel::Trace, "Tcyl type 8 normal error");
        return -1;
    }
    const double offset[3] = {P[0] - R[0], P[1] - R[1], P[2] - R[2]};
    const double length = norm(at(offset));
    // The limit is tested before T is touched. A vertex 0.004 off the surface shifts T by 0.004
    // towards it, while one 0.02 off is refused and T stays as it was.
    if (length > 0.01) {
        fix_message(Fix_Channel::Trace, "Tcyl type 8 shift error %.5f", length);
        return -1;
    }
    fix_message(Fix_Channel::Trace, "Tcyl type 8 offset %-.8f %-.8f %-.8f", offset[0], offset[1],
                offset[2]);
    if (translate_tcyl(offset, t) != 0) {
        fix_message(Fix_Channel::Trace, "Tcyl type 8 tycl shift error");
        return -1;
    }
    return 0;
}
