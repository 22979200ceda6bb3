/*
 * Moves a surface of revolution until it touches a neighbouring plane or round cylinder, then
 * refits the edges the two faces share. The leading fixes (type 5, its cp variant for a conic
 * generator, type 6) change the axis and generator in place; the echo fixes leave the surface as
 * it stands and refit edges only, so they rely on a leading fix having run first. Both kinds
 * reduce the contact to a line or to one generator parameter u and hand it to a per-edge fix
 * through refit_shared_edges. The edge fixes pull the end vertices onto the contact curve, mark
 * them as lying on it and rewrite the stored curve.
 */
#include "fixer/solvers/srev/srev_tangent_fixes.h"

#include <cmath>
#include <cstdio>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/solver_helpers.h"
#include "fixer/solvers/srev_geometry.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kTwoPi = 8.0 * std::atan(1.0);

const constraint_item& item_of(const Fix_Context& c, int face, int index)
{
    return c.records[face].constraints[index];
}

// The format must hold exactly one %d, which takes the vertex number; a heading longer than 127
// characters is cut by snprintf.
void trace_vertex_shift(const char* format, int vertex, const Vec3& from, const Vec3& to)
{
    char head[128];
    std::snprintf(head, sizeof head, format, vertex);
    trace_shift(Fix_Channel::Trace, head, from, to);
}

// Step 1 of the type 5 fix: the plane of N (a normal n and a point P0).
bool type5_plane(const Fix_Context& c, int neighbour, Vec3* n, Vec3* P0)
{
    if (const auto* plane = fixer_record<GCO_Plane>(c.block, neighbour, GCO_PLANE)) {
        *P0 = plane->org;
        return plane_normal(plane, n);
    }
    if (const GCO_Tcyl* tcyl = tcyl_of(c.block, neighbour)) {
        // A missing generator counts as kind 0, so it leaves through the same message as an
        // unsupported curve type.
        const int kind = tcyl->generator ? tcyl->generator->curve_type : 0;
        if (kind != GCO_STRING) {
            fix_message(Fix_Channel::Trace, "srev-tcyl type 5 fix required for curve type %d",
                        kind);
            return false;
        }
        Vec3 d, g;
        if (!flat_tcyl_lines(tcyl, &d, &g, P0)) {
            fix_message(Fix_Channel::Trace, "Error in srev-tcyl type 5 fix tcyl");
            return false;
        }
        // A flat tcyl carries no normal of its own, so the normal is the unit cross product of its
        // two directions; directions parallel within 1e-8 span no plane and fail.
        return vec_cross_unit(d, g, n, 1e-8) == 0;
    }
    fix_message(Fix_Channel::Error,
                "Error - missing srev type 5 solution required for surface type %d",
                fixer_slot_type(c.block, neighbour));
    return false;
}

// The cylinder or cone of a straight generator stood on the plane: each axis
// end at its own radius above its foot, on its side; the generator follows
// the axis, each point by the shift of its station along it.
int stand_on_plane(GCO_Srev* srev, const Vec3& n, const Vec3& P0, Vec3* A_foot, Vec3* B_foot)
{
    // Works only on an axis that is a two-point string. The distances from the axis ends to the
    // generator are measured before anything moves, because they are what the new position has to
    // reproduce above the plane.
    Vec3 A, B;
    if (!two_point_string(srev->axis, &A, &B)) return -1;
    const auto* line = static_cast<GCO_String*>(srev->generator->curve);
    const double pa[3] = {A.x, A.y, A.z}, pb[3] = {B.x, B.y, B.z};
    double foot[3], t, dA, dB;
    if (project_point_to_string(line, pa, foot, &t, &dA) != 0 ||
        project_point_to_string(line, pb, foot, &t, &dB) != 0)
        return -1;
    *A_foot = sub(A, scale(n, dot(sub(A, P0), n)));
    *B_foot = sub(B, scale(n, dot(sub(B, P0), n)));
    // The side is judged at A alone and used for both ends, so the new axis cannot cross the
    // plane. With A at height 5.02 over the plane and a distance of 5 to the generator, A2 lies at
    // height 5 and the shift is -0.02 along n. An A exactly on the plane goes to the negative
    // side.
    const double sigma = dot(sub(A, *A_foot), n) > 0.0 ? 1.0 : -1.0;
    const Vec3 A2 = add(*A_foot, scale(n, sigma * dA)), B2 = add(*B_foot, scale(n, sigma * dB));
    const Vec3 sa = sub(A2, A), sb = sub(B2, B);
    fix_message(Fix_Channel::Trace,
                "String axis shift:-a %-.8f  b %-.8f : a %-.8f  b %-.8f : a %-.8f  b %-.8f : ",
                sa.x, sb.x, sa.y, sb.y, sa.z, sb.z);
    // The axis is replaced before the generator points move, since the loop below measures their
    // stations on the new axis.
    set_srev_axis(srev, A2, B2);
    GCO_String_Section& sec = static_cast<GCO_String*>(srev->generator->curve)->sections[0];
    for (int i = 0; i < sec.npts; ++i) {
        double* G = sec.points + 3 * i;
        double F[3], d;
        if (project_point_to_string(srev->axis, G, F, &t, &d) != 0) return -1;
        // The shift is blended linearly between the ends: with shifts of 0.04 at A and 0.08 at B,
        // a point at t = 0.25 moves by 0.05. For a cone the two end shifts can differ, so one
        // common offset would not do.
        const Vec3 shift = add(scale(sa, 1.0 - t), scale(sb, t));
        for (int k = 0; k < 3; ++k) G[k] += shift[k];
    }
    srev_changed(srev);
    return 0;
}

} // namespace

// Finds the plane, stands the surface on it and refits the shared edges along the line through the
// two axis feet. Generators other than a string or a conic are refused before the surface is
// touched.
int fix_srev_type5(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = item_of(c, face, index).surf_gco_id;
    GCO_Srev* s = srev_of(c.block, srev);
    Vec3 n, P0;
    if (!s || !type5_plane(c, neighbour, &n, &P0)) return -1;
    const int kind = generator_kind(s);
    // The conic case looks up its plane again from the index, so n and P0 found above are not
    // handed on.
    if (kind == GCO_CONIC) return fix_srev_type5_cp(c, face, srev, index);
    if (kind != GCO_STRING) {
        fix_message(Fix_Channel::Trace, "srev-plane type 5 fix required for curve type %d", kind);
        return -1;
    }
    Vec3 A_foot, B_foot;
    if (stand_on_plane(s, n, P0, &A_foot, &B_foot) != 0) return -1;
    Vec3 D = sub(B_foot, A_foot);
    // An axis perpendicular to the plane puts both feet on one point; there is then no contact
    // line and the fix stops.
    if (vec_normalise(&D) != 0) return -1;
    const Shared_Edge_Text text{"Error in refix of srev type5 edge %d",
                                "Error in location of srev type5 constraint edge",
                                Fix_Channel::Error, Fix_Channel::Debug};
    return refit_shared_edges(c, face, srev, neighbour, text,
                              [&](int row) { return fix_srev_type5_edge(c, row, A_foot, D); });
}

// Serves both the leading and the echo type 5 fix. D must have unit length, because the projection
// below does not divide by its square.
int fix_srev_type5_edge(const Fix_Context& c, int edge_row, const Vec3& P, const Vec3& D)
{
    const int curve = edge_curve(c, edge_row);
    Vec3 moved[2];
    for (int i = 0; i < 2; ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        GCO_Vertex* v = vertex_of_row(c, row);
        if (!v || curve < 0) return -1;
        Vertex_Data& entry = c.vertex_data[row];
        trace_vertex_already_set(entry);
        // Projects the vertex onto the line through P. With P at the origin and D = (1, 0, 0), a
        // vertex at (3, 0.01, 0) moves to (3, 0, 0).
        moved[i] = add(P, scale(D, dot(sub(v->org, P), D)));
        trace_vertex_shift("srev type5 vertex %d shift ", entry.vertex, v->org, moved[i]);
        v->org = moved[i];
        mark_on_curve(entry, curve, i);
    }
    fix_message(Fix_Channel::Trace, "srev type5 curve %d fix", curve);
    int type = 0;
    void* record = curve_record(c.block, curve, &type);
    if (type == GCO_STRING) {
        auto* s = static_cast<GCO_String*>(record);
        // The two moved vertices become points 0 and 1 of the first section, so that section must
        // already have room for both.
        if (s->nsections < 1 || s->sections[0].npts < 2) return -1;
        set_string_point(s, 0, moved[0]);
        set_string_point(s, 1, moved[1]);
        return 0;
    }
    if (type != GCO_PCURVE) return -1;
    // A pcurve is laid on the whole line P, D rather than between the two moved vertices; curve
    // kinds other than string and pcurve have been refused by now.
    pcurve_onto_line(static_cast<GCO_Pcurve*>(record), P, D);
    return 0;
}

namespace {

// The angle of T on the conic, found over the full turn about its mid angle
// and the conic's own range put back whatever the outcome.
bool angle_on_full_turn(GCO_Conic* conic, const Vec3& T, double* u)
{
    // The contact may lie outside the arc the generator uses, so the search window is widened to a
    // full turn. An arc from 0 to pi/2 has its middle at pi/4 and is searched from -3pi/4 to
    // 5pi/4. The angle returned can therefore fall outside the conic's own range.
    const double a0 = conic->start_angle, a1 = conic->end_angle, m = 0.5 * (a0 + a1);
    conic->start_angle = m - kPi;
    conic->end_angle = m + kPi;
    const double p[3] = {T.x, T.y, T.z};
    double foot[3], d;
    const int rc = project_point_to_conic_numeric(conic, p, foot, u, &d);
    // The range is restored before the result is tested, so a failed projection does not leave the
    // generator as a full circle.
    conic->start_angle = a0;
    conic->end_angle = a1;
    return rc == 0;
}

// The plane a cp fix works on: N itself, or the plane of a flat tcyl, which
// the holder frees.
struct Plane_Holder {
    // The plane to read, whether it belongs to the store or was made here. It must not be used
    // after the holder has gone.
    GCO_Plane* plane = nullptr;
    // Set only for a converted tcyl, so the destructor leaves a plane of the store alone. Hand the
    // holder on by pointer: a copy would free the same plane twice.
    GCO_Plane* made = nullptr;
    ~Plane_Holder()
    {
        if (made) free_plane(&made);
    }
};

bool cp_plane(const Fix_Context& c, int neighbour, Plane_Holder* h)
{
    h->plane = fixer_record<GCO_Plane>(c.block, neighbour, GCO_PLANE);
    if (h->plane) return true;
    const GCO_Tcyl* tcyl = tcyl_of(c.block, neighbour);
    // Only a tcyl with a string generator is tried; plane stays null when the conversion fails,
    // and the caller takes that as not found.
    if (tcyl && string_of(tcyl->generator) && tcylinder_to_plane(tcyl, &h->made) == 0)
        h->plane = h->made;
    return h->plane != nullptr;
}

// The circle's frame turned so that its plane holds n' (tolerance 1e-8 each).
bool frame_holding(const Vec3& np, Vec3* X, Vec3* Y, Vec3* Z)
{
    // The double cross product removes from Z its part along n'. For n' = (0, 0, 1) and Z = (1, 0,
    // 0.1) it gives t = (0, 1, 0) and z = (1, 0, 0). A Z parallel to n' leaves no direction and
    // fails.
    Vec3 t, z;
    if (vec_cross_unit(np, *Z, &t, 1e-8) != 0 || vec_cross_unit(t, np, &z, 1e-8) != 0) return false;
    *Z = z;
    // Y comes from the new Z and the old X, then X is rebuilt from Y and Z, which keeps X as near
    // its old direction as the new plane allows. The order matters, as each result feeds the next.
    return vec_cross_unit(*Z, *X, Y, 1e-8) == 0 && vec_cross_unit(*Y, *Z, X, 1e-8) == 0;
}

void trace_conic(const char* heading, const GCO_Conic* conic)
{
    if (!fix_solid_debug) return;
    fix_message(Fix_Channel::Trace, "%s", heading);
    print_conic(conic);
}

// The shared edges of a cp fix refitted as S's parallel circle at u.
int refit_circles(const Fix_Context& c, int face, int srev, int neighbour, double u,
                  const char* refit, const char* location)
{
    const Shared_Edge_Text text{refit, location, Fix_Channel::Error, Fix_Channel::Error};
    return refit_shared_edges(c, face, srev, neighbour, text,
                              [&](int row) { return fix_srev_type5cp_edge(c, srev, row, u); });
}

} // namespace

// Sets the axis parallel to the plane's normal, turns the generator circle so that its plane holds
// that normal, and shifts it until it just touches. The contact is then a whole parallel circle,
// described by the single generator angle u that the shared edges are refitted with.
int fix_srev_type5_cp(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = item_of(c, face, index).surf_gco_id;
    GCO_Srev* s = srev_of(c.block, srev);
    Plane_Holder h;
    if (!s || !cp_plane(c, neighbour, &h)) {
        fix_message(Fix_Channel::Error, "Error - srev type 5 cp plane not found");
        return -1;
    }
    Vec3 n;
    if (!plane_normal(h.plane, &n)) return -1;
    auto* conic =
        static_cast<GCO_Conic*>(generator_kind(s) == GCO_CONIC ? s->generator->curve : nullptr);
    if (!conic) {
        fix_message(Fix_Channel::Error, "Error srev-plane type 5 cp conic not found");
        return -1;
    }
    Axis axis;
    if (!srev_axis_line(s, &axis)) return -1;
    // The axis turned about its first point onto the plane's normal.
    const Vec3 np = dot(n, axis.d) > 0.0 ? n : scale(n, -1.0);
    // n' is the normal turned to the axis's own sense, so the axis is not flipped. An axis from
    // (0, 0, 0) to (0.3, 0, 4) with n = (0, 0, -1) gives n' = (0, 0, 1) and A1 = (0, 0, 4).
    const Vec3 A1 = add(axis.a0, scale(np, dot(sub(axis.a1, axis.a0), np)));
    fix_message(Fix_Channel::Trace, "srev type5 cp original axis point %-.8f %-.8f %-.8f",
                axis.a1.x, axis.a1.y, axis.a1.z);
    set_srev_axis(s, axis.a0, A1);
    fix_message(Fix_Channel::Trace, "srev type5 cp modded axis point %-.8f %-.8f %-.8f", A1.x, A1.y,
                A1.z);
    Conic_Frame f = conic_frame(conic);
    if (!frame_holding(np, &f.x, &f.y, &f.n)) {
        fix_message(Fix_Channel::Error, "Error in srev type 5 cp vector correction");
        return -1;
    }
    // The circle lowered onto the plane from its own side.
    const double delta = dot(sub(f.c, h.plane->org), n), side = delta > 0.0 ? 1.0 : -1.0;
    // Puts the centre at distance hmajor from the plane on the side it was already on. With hmajor
    // 2, a height of 2.05 shifts it by -0.05 along n, and a height of -2.05 by +0.05. This treats
    // the conic as a circle of radius hmajor.
    const Vec3 C = add(f.c, scale(n, side * conic->hmajor - delta));
    trace_conic("srev type5 cp original conic", conic);
    if (set_conic_frame(conic, C, f.x, f.y) != 0) return -1;
    srev_changed(s);
    trace_conic("srev type5 cp modded conic", conic);
    // The point of the moved circle nearest the plane; its height is zero by the choice of C.
    const Vec3 T = sub(C, scale(n, side * conic->hmajor));
    double u;
    if (!angle_on_full_turn(conic, T, &u)) {
        fix_message(Fix_Channel::Error, "Error in srev plane type5 cp iso definition");
        return -1;
    }
    return refit_circles(c, face, srev, neighbour, u, "Error in refix of srev type5cp edge %d",
                         "Error in location of srev type5cp constraint edge");
}

// Leaves the surface unmoved and refits the edges at the generator point facing the plane. Unlike
// the leading fix it accepts a plane record only, not a flat tcyl.
int fix_srev_echo_type5_cp(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = item_of(c, face, index).surf_gco_id;
    GCO_Srev* s = srev_of(c.block, srev);
    const auto* plane = fixer_record<GCO_Plane>(c.block, neighbour, GCO_PLANE);
    if (!s || !plane) {
        fix_message(Fix_Channel::Error, "Error - srev echo type 5 cp plane not found");
        return -1;
    }
    if (generator_kind(s) != GCO_CONIC) {
        fix_message(Fix_Channel::Error, "Error srev-plane echo type 5 cp conic not found");
        return -1;
    }
    auto* conic = static_cast<GCO_Conic*>(s->generator->curve);
    Vec3 n;
    if (!plane_normal(plane, &n)) return -1;
    const Conic_Frame f = conic_frame(conic);
    const double side = dot(sub(f.c, plane->org), n) > 0.0 ? 1.0 : -1.0;
    // The point is taken from the circle, not from the plane: with hmajor 2 and the centre 2.01
    // above the plane it lies at height 0.01. The edge thus stays on the surface of revolution.
    const Vec3 T = sub(f.c, scale(n, side * conic->hmajor));
    double u;
    if (!angle_on_full_turn(conic, T, &u)) {
        fix_message(Fix_Channel::Error, "Error in srev plane echo type5 cp iso definition");
        return -1;
    }
    return refit_circles(c, face, srev, neighbour, u, "Error in refix of srev echo type5cp edge %d",
                         "Error in location of srev echo type5cp constraint edge");
}

// Replaces an edge curve by the surface's parallel circle at u, trimmed to the edge's vertices.
// The new circle belongs to this function until it is put in the slot, so the failure exits after
// its making free it.
int fix_srev_type5cp_edge(const Fix_Context& c, int srev, int edge_row, double u)
{
    const int curve = edge_curve(c, edge_row);
    fix_message(Fix_Channel::Trace, "srev type5cp curve %d fix", curve);
    if (curve < 0) return -1;
    // The result of the conversion is not looked at; the slot is read again just below, and
    // whatever is still not a conic is refused.
    pcurve_edge_as_arc(c.block, curve, 0.001);
    auto* old = fixer_record<GCO_Conic>(c.block, curve, GCO_CONIC);
    if (!old) {
        fix_message(Fix_Channel::Error, "Error - type5cp curve %d is not conic ", curve);
        return -1;
    }
    GCO_Conic* fresh = parallel_circle(srev_of(c.block, srev), u);
    if (!fresh) return -1;
    // The new circle has to run the same way round as the old curve. This must come before the
    // angles are measured, because a reversal changes them.
    if (dot(conic_normal(fresh), conic_normal(old)) < 0.0) reverse_conic(&fresh);
    // An edge with the same vertex row at both ends is a full circle: the loop then runs once and
    // the end angle is derived from the start.
    const bool closed = edge_vertex_row(c, edge_row, 0) == edge_vertex_row(c, edge_row, 1);
    double angle[2] = {0.0, 0.0};
    for (int i = 0; i < (closed ? 1 : 2); ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        GCO_Vertex* v = vertex_of_row(c, row);
        double foot[3], d;
        const double p[3] = {v ? v->org.x : 0.0, v ? v->org.y : 0.0, v ? v->org.z : 0.0};
        if (v) trace_vertex_already_set(c.vertex_data[row]);
        if (!v || project_point_to_conic_numeric(fresh, p, foot, &angle[i], &d) != 0) {
            fix_message(Fix_Channel::Error, "srev type5cp vertex shift Error");
            free_conic(&fresh);
            return -1;
        }
        if (closed) {
            // A closed edge starts at 0 when its vertex lies there.
            if (std::fabs(angle[0]) < 1e-4) {
                angle[0] = 0.0;
                // The foot is evaluated again at the snapped angle, so the vertex lands exactly on
                // the start of the circle. An angle of 0.00003, for example, becomes 0 and the
                // edge runs from 0 to 2 pi.
                eval_conic_pts(fresh, 1, &angle[0], 0, foot);
            }
            angle[1] = angle[0] + kTwoPi;
        }
        trace_vertex_shift("srev type5cp vertex %d shift ", c.vertex_data[row].vertex, v->org,
                           at(foot));
        v->org = at(foot);
        mark_on_curve(c.vertex_data[row], curve, i);
    }
    set_conic_range(fresh, angle[0], angle[1]);
    trace_edge_refit(c.block, curve, fresh, "type5cp");
    // The slot takes over the new circle here, so it is not freed afterwards. The trace above
    // comes first, while the slot still holds the old curve.
    replace_slot_record(c.block, curve, GCO_CONIC, fresh);
    return 0;
}

namespace {

// N as a circular tcyl: its circle and direction, with the messages of the
// fix (name "type6" or "echo type6"). null when N is not one.
const GCO_Conic* type6_circle(const Fix_Context& c, int neighbour, const char* name, Vec3* d)
{
    // The circle returned is only borrowed; the callers read it and do not free it.
    const GCO_Tcyl* tcyl = tcyl_of(c.block, neighbour);
    if (!tcyl) {
        fix_message(Fix_Channel::Error, "Error - srev %s surface type %d", name,
                    fixer_slot_type(c.block, neighbour));
        return nullptr;
    }
    const int kind = tcyl->generator ? tcyl->generator->curve_type : 0;
    if (kind != GCO_CONIC) {
        fix_message(Fix_Channel::Error, "Error - srev-tcyl type 6 curve type %d", kind);
        return nullptr;
    }
    // A directrix that is not one straight segment gives the tcyl no axis.
    return circle_tcyl_axis(tcyl, d);
}

// The generator moved by the offset: a conic's centre, a string's first
// section, a pcurve's origin. -1 for another kind.
int move_generator(GCO_Srev* s, const Vec3& offset)
{
    // Moves the whole generator by one offset without turning or scaling it, so a parameter on it
    // still names the same point of the shape.
    switch (generator_kind(s)) {
    case GCO_CONIC: {
        auto* conic = static_cast<GCO_Conic*>(s->generator->curve);
        // The frame's directions are passed back unchanged and only the centre moves, which keeps
        // the conic's angles valid.
        const Conic_Frame f = conic_frame(conic);
        if (set_conic_frame(conic, add(f.c, offset), f.x, f.y) != 0) return -1;
        break;
    }
    case GCO_STRING: {
        GCO_String_Section& sec = static_cast<GCO_String*>(s->generator->curve)->sections[0];
        // The points are packed as x, y, z, so i % 3 picks the coordinate: value 7 is the y of
        // point 2, counting from 0.
        for (int i = 0; i < 3 * sec.npts; ++i) sec.points[i] += offset[i % 3];
        break;
    }
    case GCO_PCURVE: {
        auto* pc = static_cast<GCO_Pcurve*>(s->generator->curve);
        pc->origin = add(pc->origin, offset);
        // The cached evaluation data belongs to the old origin and has to be dropped with it.
        free_pcurve_eval_data(&pc->eval_cache);
        break;
    }
    default: return -1;
    }
    srev_changed(s);
    return 0;
}

int refit_type6_edges(const Fix_Context& c, int face, int srev, int neighbour, double u,
                      const char* refit, const char* location)
{
    const Shared_Edge_Text text{refit, location, Fix_Channel::Error, Fix_Channel::Error};
    return refit_shared_edges(c, face, srev, neighbour, text,
                              [&](int row) { return fix_srev_type6_edge(c, srev, row, u); });
}

} // namespace

// Puts the axis on the cylinder's axis, then shifts the generator sideways until its point at
// value1 lies at the cylinder's radius. The shared edges become the parallel circle through that
// point.
int fix_srev_type6(const Fix_Context& c, int face, int srev, int index)
{
    const constraint_item& item = item_of(c, face, index);
    GCO_Srev* s = srev_of(c.block, srev);
    Vec3 d;
    const GCO_Conic* circle = type6_circle(c, item.surf_gco_id, "type6", &d);
    Axis axis;
    if (!s || !circle || !srev_axis_line(s, &axis)) return -1;
    const Vec3 C = conic_frame(circle).c;
    // Each axis end goes to its foot on the line through C along d, so it keeps its station: for C
    // at the origin and d = (0, 0, 1), (0.01, 0, 7) becomes (0, 0, 7). This needs d to be of unit
    // length.
    const Vec3 A0 = add(C, scale(d, dot(sub(axis.a0, C), d)));
    const Vec3 A1 = add(C, scale(d, dot(sub(axis.a1, C), d)));
    fix_message(Fix_Channel::Trace, "srev type6 axis shift");
    fix_message(Fix_Channel::Trace, "%-.8f %-.8f %-.8f %-.8f %-.8f %-.8f", A0.x - axis.a0.x,
                A0.y - axis.a0.y, A0.z - axis.a0.z, A1.x - axis.a1.x, A1.y - axis.a1.y,
                A1.z - axis.a1.z);
    set_srev_axis(s, A0, A1);
    const double u = item.value1;
    double G[3], F[3], t, rho;
    // The radius is measured from the axis as just set; taken before the axis moved, rho would not
    // match the surface being fitted.
    if (eval_generator_points(s->generator, 1, &u, 0, G) != 0 ||
        project_point_to_string(s->axis, G, F, &t, &rho) != 0)
        return -1;
    const double r = circle->hmajor;
    // With rho 4.98 and r 5 the generator moves outwards by 0.02; a difference within 1e-9 leaves
    // it untouched. If a move is needed and the contact point lies on the axis there is no outward
    // direction, and the fix fails.
    if (std::fabs(rho - r) > 1e-9) {
        Vec3 e = sub(at(G), at(F));
        if (vec_normalise(&e) != 0 || move_generator(s, scale(e, r - rho)) != 0) return -1;
    }
    // The same u still holds after the shift, because move_generator only translates.
    return refit_type6_edges(c, face, srev, item.surf_gco_id, u,
                             "Error in refix of srev type6 edge %d",
                             "Error in location of srev type6 constraint edge");
}

// The neighbour's circle and direction serve purely as a check that it is a round tcyl. The edges
// take the circle at this constraint's own value1, and neither axis nor generator is adjusted.
int fix_srev_echo_type6(const Fix_Context& c, int face, int srev, int index)
{
    const constraint_item& item = item_of(c, face, index);
    Vec3 d;
    if (!type6_circle(c, item.surf_gco_id, "echo type6", &d)) return -1;
    return refit_type6_edges(c, face, srev, item.surf_gco_id, item.value1,
                             "Error in refix of srev echo type6 edge %d",
                             "Error in location of srev echo type6 constraint edge");
}

// Does the edge part of the type 5 fix against a further plane, without standing the surface on
// it. Conic generators go to the cp echo; a flat tcyl is not accepted here.
int fix_srev_echo_type5(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = item_of(c, face, index).surf_gco_id;
    GCO_Srev* s = srev_of(c.block, srev);
    const auto* plane = fixer_record<GCO_Plane>(c.block, neighbour, GCO_PLANE);
    if (!s) return -1;
    if (!plane) {
        fix_message(Fix_Channel::Info_Trace,
                    "Error - missing srev echo type 5 solution for surface type %d",
                    fixer_slot_type(c.block, neighbour));
        return -1;
    }
    const int kind = generator_kind(s);
    if (kind == GCO_CONIC) return fix_srev_echo_type5_cp(c, face, srev, index);
    if (kind != GCO_STRING) {
        fix_message(Fix_Channel::Info_Trace, "srev-plane type 5 echo required for curve type %d",
                    kind);
        return -1;
    }
    Vec3 a0, a1;
    double R0[9], R1[9], uv[2];
    if (!two_point_string(s->axis, &a0, &a1)) return -1;
    const double p0[3] = {a0.x, a0.y, a0.z}, p1[3] = {a1.x, a1.y, a1.z};
    if (project_point_to_plane(p0, plane, R0, uv) != 0 ||
        project_point_to_plane(p1, plane, R1, uv) != 0)
        return -1;
    // The line through the feet of the two axis ends on the plane stands in for the contact line,
    // so the edges land in the plane. Coinciding feet give no direction and fail.
    Vec3 D = sub(at(R1), at(R0));
    if (vec_normalise(&D) != 0) return -1;
    const Shared_Edge_Text text{"Error in refix of srev echo type5 edge %d",
                                "Error in location of srevecho type5 constraint edge",
                                Fix_Channel::Info, Fix_Channel::Info};
    return refit_shared_edges(c, face, srev, neighbour, text,
                              [&](int row) { return fix_srev_type5_edge(c, row, at(R0), D); });
}

// Does for type 6 what the type5cp edge fix does, but accepts an old curve of another kind than a
// conic, since the running sense comes from orient_like_curve instead of from two normals.
int fix_srev_type6_edge(const Fix_Context& c, int srev, int edge_row, double u)
{
    const int curve = edge_curve(c, edge_row);
    fix_message(Fix_Channel::Trace, "srev type6 curve %d fix", curve);
    GCO_Conic* fresh = curve >= 0 ? parallel_circle(srev_of(c.block, srev), u) : nullptr;
    if (!fresh) return -1;
    const int first = edge_vertex_row(c, edge_row, 0);
    if (fixer_slot_type(c.block, curve) != GCO_CONIC && first >= 0)
        trace_vertex_already_set(c.vertex_data[first]);
    // The circle is passed by address and must have its final sense before the loop below measures
    // angles on it.
    if (!orient_like_curve(c, curve, first, &fresh)) {
        fix_message(Fix_Channel::Error, "Error - srev type6 curve %d comparison ", curve);
        free_conic(&fresh);
        return -1;
    }
    double angle[2];
    for (int i = 0; i < 2; ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        GCO_Vertex* v = vertex_of_row(c, row);
        double foot[3], d;
        const double p[3] = {v ? v->org.x : 0.0, v ? v->org.y : 0.0, v ? v->org.z : 0.0};
        if (!v || project_point_to_conic_numeric(fresh, p, foot, &angle[i], &d) != 0) {
            fix_message(Fix_Channel::Error, "srev type6 vertex shift Error");
            free_conic(&fresh);
            return -1;
        }
        trace_vertex_shift("srev type6 vertex %d shift ", c.vertex_data[row].vertex, v->org,
                           at(foot));
        // The vertex moves to its foot on the new circle, so the edge's ends and the trimmed range
        // agree.
        v->org = at(foot);
        mark_on_curve(c.vertex_data[row], curve, i);
    }
    set_conic_range(fresh, angle[0], angle[1]);
    trace_edge_refit(c.block, curve, fresh, "type6");
    // From here the slot holds the new circle, and this function no longer frees it.
    replace_slot_record(c.block, curve, GCO_CONIC, fresh);
    return 0;
}
