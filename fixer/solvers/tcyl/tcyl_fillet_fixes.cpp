/*
 * Re-places a tcyl T with a circular arc generator so that it touches two walls: planes or flat
 * tcyls for type 6, tcyls with an arc or line generator for type 4. Both fixes take a new
 * direction from the walls, turn T's arc frame to it (align_frame), move the centre and write the
 * result with write_fillet. Until then everything is held in a Fillet value, so an earlier failure
 * leaves T as it was. The shared edges come last, because each is laid on the straight line along
 * the new direction through a contact point that depends on the final centre. The vertices'
 * fix_state, shared with the other fixes, decides how far each may still move.
 */
#include "fixer/solvers/tcyl/tcyl_fillet_fixes.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "fixer/solvers/edge_refit_support.h"
#include "fixer/solvers/srev_geometry.h"
#include "fixer/solvers/tcyl_geometry.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

// The fillet's new place: direction d, arc centre C with axes x, y (z = d
// in the arc's sense) and radius R, all in space.
struct Fillet {
    Vec3 d, C, x, y;
    double R;
};

const constraint_item& item_of(const Fix_Context& c, int face, int index)
{
    // index is a position in this face's own constraint list, as the entries of the fixes' list
    // argument are.
    return c.records[face].constraints[index];
}

// T's generator must be a circular arc.
GCO_Conic* fillet_arc(GCO_Tcyl* t, const char* name)
{
    GCO_Conic* conic = tcyl_conic(t);
    if (!conic) {
        fix_message(Fix_Channel::Trace, "2x%s other than tcyl conic required", name);
        return nullptr;
    }
    // The fixes describe the generator by a centre and one radius (hmajor), which fits only a
    // circular arc.
    if (conic->type != 'a') {
        fix_message(Fix_Channel::Trace, "2x%s other than tcyl conic arc required", name);
        return nullptr;
    }
    return conic;
}

void trace_fillet_conic(const char* name, const char* word, const Vec3& C, const Vec3& z)
{
    fix_message(Fix_Channel::Trace, "tcyl 2x%s %s conic %-.8f %-.8f %-.8f, %-.8f %-.8f %-8.f", name,
                word, C.x, C.y, C.z, z.x, z.y, z.z);
}

// T's new direction o (taken in T's sense) and the arc's frame about it;
// false, with the trace, when either turns too far.
bool align_frame(const char* name, const Tcyl_Line& own, const Vec3& o, const Conic_Frame& f,
                 Fillet* out)
{
    // The test accepts either sense; the next step turns o into T's own sense, so that the old
    // extent own.lo to own.hi still runs the same way.
    if (!parallel(own.d, o, 1e-4)) {
        fix_message(Fix_Channel::Trace, "2x%s tcyl vector mismatch required", name);
        return false;
    }
    out->d = dot(own.d, o) < 0.0 ? scale(o, -1.0) : o;
    if (!parallel(out->d, f.n, 1e-4)) {
        fix_message(Fix_Channel::Trace, "2x%s conic orient mismatch required", name);
        return false;
    }
    // z follows the arc's old normal, not the tcyl's direction, so the arc's angles keep running
    // the way they did even when the two point opposite ways.
    const Vec3 z = dot(out->d, f.n) < 0.0 ? scale(out->d, -1.0) : out->d;
    // The old x axis made square to the new z, so the arc's angles start almost where they did.
    // With z (0,0,1) and an old x of (1,0,0.00005), y is (0,1,0) and x becomes (1,0,0).
    if (vec_cross_unit(z, f.x, &out->y, 1e-4) != 0 ||
        vec_cross_unit(out->y, z, &out->x, 1e-4) != 0) {
        fix_message(Fix_Channel::Trace, "2x%s conic vector processing error", name);
        return false;
    }
    // Centre and radius are carried over unchanged; the callers move them afterwards.
    out->C = f.c;
    out->R = f.r;
    return true;
}

// The fillet written into T: direction, arc frame, radius.
int write_fillet(GCO_Tcyl* t, const Tcyl_Line& own, const Fillet& fil, const char* name)
{
    if (set_tcyl_line_directrix(t, fil.d, own.lo, own.hi) != 0 ||
        set_tcyl_circle_frame(t, fil.C, fil.x, fil.y) != 0)
        return -1;
    // The radius is set straight in the record, so tcyl_changed has to come after it.
    tcyl_conic(t)->hmajor = fil.R;
    tcyl_changed(t);
    const std::string head = std::string("tcyl 2x") + name + " reset vec";
    trace_tcyl_vec(head.c_str(), fil.d, own.lo, own.hi);
    trace_fillet_conic(name, "reset", fil.C, conic_normal(tcyl_conic(t)));
    return 0;
}

int refit_wall(const Fix_Context& c, int face, int tcyl, int wall, const Vec3& P, const Vec3& d,
               const char* name)
{
    const std::string refit = std::string("Error in refix of tcyl 2x") + name + " edge %d";
    const std::string location =
        std::string("Error in location of tcyl 2x") + name + " constraint edge";
    // The text holds bare pointers into the two strings above, which must therefore outlive the
    // refit call. The %d left in the first is for the edge number.
    const Shared_Edge_Text text{refit.c_str(), location.c_str(), Fix_Channel::Error,
                                Fix_Channel::Error};
    return refit_shared_edges(c, face, tcyl, wall, text,
                              [&](int row) { return fix_tcyl_2x_edge(c, row, P, d, name); });
}

// ---- two planar walls

struct Plane_Wall {
    // The normal may point to either side of the wall; place_between_planes turns it towards the
    // arc's centre.
    Vec3 P, e; // a point and the unit normal
};

// A plane, or a flat tcyl (its plane through the generator line).
bool plane_wall(const Fix_Context& c, int surface, Plane_Wall* w)
{
    if (const auto* plane = fixer_record<GCO_Plane>(c.block, surface, GCO_PLANE)) {
        w->P = plane->org;
        return vec_cross_unit(plane->uvec, plane->vvec, &w->e, 1e-4) == 0;
    }
    GCO_Tcyl* n = tcyl_of(c.block, surface);
    Tcyl_Line line;
    Vec3 p1, g;
    // The plane is spanned by the generator g and the sweep direction, hence the normal g x d; it
    // fails when the two are parallel.
    if (n && tcyl_string(n))
        return tcyl_line(n, &line) && tcyl_generator_line(n, &w->P, &p1, &g) &&
               vec_cross_unit(g, line.d, &w->e, 1e-4) == 0;
    fix_message(Fix_Channel::Trace, "2xtype6 other than plane required");
    return false;
}

// The new direction: along both walls, or for parallel walls T's own (an
// end plane's normal, else laid into the first wall).
bool wall_direction(const Fix_Context& c, int face, const int* list, const Plane_Wall* w,
                    const Vec3& dT, Vec3* o)
{
    // The cross product of the normals is the direction of the line in which the walls meet. It
    // fails for parallel walls, which leave the direction open.
    if (vec_cross_unit(w[0].e, w[1].e, o, 1e-4) == 0) return true;
    *o = dT;
    const int f1 = item_of(c, face, list[0]).face_id, f2 = item_of(c, face, list[1]).face_id;
    // o has to hold T's direction before this call: it is the reference the end plane's normal is
    // compared with, and it stays as the answer when end planes disagree.
    if (shared_end_plane_normal(c.block, c.records, f1, f2, o) == 0) return true;
    Vec3 a;
    // (e x dT) x e is dT without its part along e. With e (0,0,1) and dT (1,0,0.001), a is (0,1,0)
    // and o becomes (1,0,0).
    return vec_cross_unit(w[0].e, dT, &a, 1e-4) == 0 && vec_cross_unit(a, w[0].e, o, 1e-4) == 0;
}

// The centre put at the radius from both walls; between near parallel
// walls the radius becomes half their distance.
bool place_between_planes(Plane_Wall* w, Fillet* fil)
{
    // Signed distances of the centre from the walls. After the two flips both are at least 0 and
    // both normals point from wall to centre, which the caller relies on when it works out the
    // contact points.
    double J = dot(sub(fil->C, w[0].P), w[0].e), K = dot(sub(fil->C, w[1].P), w[1].e);
    if (J < 0.0) {
        J = -J;
        w[0].e = scale(w[0].e, -1.0);
    }
    if (K < 0.0) {
        K = -K;
        w[1].e = scale(w[1].e, -1.0);
    }
    const double R = fil->R, M = R - J;
    // The clamp keeps rounding from pushing the cosine past 1 and s, the squared sine of the angle
    // between the walls, below 0.
    const double c = std::fmax(-1.0, std::fmin(1.0, dot(w[0].e, w[1].e))), s = 1.0 - c * c;
    if (s < 1e-5) {
        // Between about 0.0003 and 0.003 radians the walls are too parallel to divide by s, yet
        // not parallel enough to be treated as such, so the fix gives up.
        if (s > 1e-7) {
            fix_message(Fix_Channel::Trace, "tcyl 2xtype6 almost parallel planes required");
            return false;
        }
        // c > 0 means that both normals point the same way, so the centre lies on one side of both
        // walls. One arc can then touch both only if they are the same plane, that is J equals K.
        if (c > 0.0 && std::fabs(J - K) > 1e-10) {
            fix_message(Fix_Channel::Trace, "tcyl 2xtype6 almost equal planes required");
            return false;
        }
        // For facing walls J + K is the gap. With J 1.9 and K 2.3 the radius becomes 2.1 and the
        // centre moves 0.2 away from the first wall, which leaves 2.1 to each.
        fil->R = 0.5 * (J + K);
        fil->C = add(fil->C, scale(w[0].e, fil->R - J));
        return true;
    }
    // The centre moves by a along the first normal and b along the second, where a + b c = R - J
    // and a c + b = R - K. With c 0.5, R 2, J 1.9 and K 2.05, s is 0.75, a about 0.167 and b about
    // -0.133; the first distance grows by 0.1 and the second shrinks by 0.05.
    const double b = (R - K - c * M) / s, a = (M - c * (R - K)) / s;
    fil->C = add(fil->C, add(scale(w[0].e, a), scale(w[1].e, b)));
    return true;
}

} // namespace

int fix_tcyl_2xtype6(const Fix_Context& c, int face, int tcyl, const int* list)
{
    GCO_Tcyl* t = tcyl_of(c.block, tcyl);
    Tcyl_Line own;
    if (!t || !tcyl_line(t, &own)) return -1;
    trace_tcyl_vec("tcyl 2xtype6 original vec", own.d, own.lo, own.hi);
    const int walls[2] = {item_of(c, face, list[0]).surf_gco_id,
                          item_of(c, face, list[1]).surf_gco_id};
    Plane_Wall w[2];
    // Both walls are read before either result is tested, so that each unsuitable one gets its
    // trace.
    const bool ok0 = plane_wall(c, walls[0], &w[0]), ok1 = plane_wall(c, walls[1], &w[1]);
    if (!fillet_arc(t, "type6") || !ok0 || !ok1) return -1;
    const Conic_Frame f = tcyl_circle_frame(t);
    trace_fillet_conic("type6", "orig", f.c, f.n);
    Vec3 o;
    Fillet fil;
    // The order matters: align_frame needs the direction, place_between_planes the centre and
    // radius that align_frame fills in, and write_fillet the finished value.
    if (!wall_direction(c, face, list, w, own.d, &o) || !align_frame("type6", own, o, f, &fil) ||
        !place_between_planes(w, &fil) || write_fillet(t, own, fil, "type6") != 0)
        return -1;
    // The normals now point at the centre, so going back by the radius lands on each wall.
    const Vec3 P0 = sub(fil.C, scale(w[0].e, fil.R)), P1 = sub(fil.C, scale(w[1].e, fil.R));
    // The second wall is refitted even when the first fails; either failure gives -1.
    const int r0 = refit_wall(c, face, tcyl, walls[0], P0, fil.d, "type6");
    const int r1 = refit_wall(c, face, tcyl, walls[1], P1, fil.d, "type6");
    return r0 == 0 && r1 == 0 ? 0 : -1;
}

// Looks for a planar face to which both f1 and f2 have a flat perpendicular constraint and takes
// its normal as the better direction. On entry o is the reference direction: a normal counts only
// if it has the same sense and a cosine within 1e-6 of 1, about 0.0014 radians. Returns -1 when no
// plane qualifies, and 0 otherwise, with o replaced unless the qualifying planes disagree.
int shared_end_plane_normal(GCO_Block* block, const surface_constraints* records, int f1, int f2,
                            Vec3* o)
{
    if (f1 < 0 || f2 < 0) return -1;
    const surface_constraints &a = records[f1], &b = records[f2];
    bool kept = false;
    Vec3 normal{};
    for (int i = 0; i < a.fconstraint; ++i) {
        const constraint_item& p = a.constraints[i];
        // A negative face id names no row of records and must not be used as an index.
        if (p.type != CONSTRAINT_FLAT_PERPENDICULAR || p.face_id < 0) continue;
        for (int j = 0; j < b.fconstraint; ++j) {
            const constraint_item& q = b.constraints[j];
            if (q.type != CONSTRAINT_FLAT_PERPENDICULAR || q.face_id != p.face_id) continue;
            const auto* plane =
                fixer_record<GCO_Plane>(block, records[p.face_id].surf_gco_id, GCO_PLANE);
            Vec3 n;
            if (!plane || vec_cross_unit(plane->uvec, plane->vvec, &n, 1e-6) != 0 ||
                dot(n, *o) < 0.0 || std::fabs(dot(n, *o) - 1.0) >= 1e-6)
                continue;
            if (!kept) {
                normal = n;
                kept = true;
            } else if (std::fabs(dot(n, normal) - 1.0) > 1e-9) {
                return 0; // two end planes that disagree: no better direction
            }
        }
    }
    if (!kept) return -1;
    *o = normal;
    return 0;
}

int fix_tcyl_2xtype6_edge(const Fix_Context& c, int edge_row, const Vec3& P, const Vec3& d)
{
    return fix_tcyl_2x_edge(c, edge_row, P, d, "type6");
}

namespace {

void trace_2x(const char* format, const char* label, int vertex)
{
    fix_message(Fix_Channel::Trace, format, label, vertex);
}

// A vertex on a curve of its own: to where that curve crosses the line, or
// left when it runs along it; state 3 either way (kept when it fails).
void crossing_onto_line(const Fix_Context& c, Vertex_Data& v, GCO_Vertex* vertex, const Vec3& P,
                        const Vec3& d, const char* label, const char* shift_head, int curve, int i)
{
    Vec3 foot, T;
    double t;
    // On failure the vertex keeps both its place and its state 1, since the return comes before
    // mark_crossing.
    if (curve_tangent_at(c.block, v.fix_ref[0], vertex->org, &foot, &t, &T) != 0) {
        trace_2x("tcyl 2x%s vertex %d calc Error", label, v.vertex);
        return;
    }
    const double TT = norm(T);
    double s1, s2, X[3];
    const double p[3] = {P.x, P.y, P.z}, dd[3] = {d.x, d.y, d.z}, f[3] = {foot.x, foot.y, foot.z},
                 tt[3] = {T.x, T.y, T.z};
    // The curve's tangent at the foot stands in for the curve, which suits the small shifts made
    // here. T is not of unit length, hence the division. A cosine within 0.05 of 1, about 18
    // degrees, counts as running along the line, where a crossing could lie far away.
    if (TT > 0.0 && std::fabs(std::fabs(dot(T, d)) / TT - 1.0) > 0.05 &&
        intersect_lines_3d(p, dd, f, tt, &s1, &s2, X) == 1) {
        trace_vertex_shift(shift_head, v.vertex, vertex->org, at(X));
        vertex->org = at(X);
    } else {
        const double off = distance3(foot, vertex->org);
        if (off < 1e-9)
            trace_2x("tcyl 2x%s vertex %d ok", label, v.vertex);
        else
            fix_message(Fix_Channel::Trace, "tcyl 2x%s vertex %d error %.8f", label, v.vertex, off);
    }
    mark_crossing(v, curve, i);
}

// A fixed vertex stays; its offset from the line is reported.
void report_fixed(const Vertex_Data& v, const GCO_Vertex* vertex, const Vec3& P, const Vec3& d,
                  const char* label)
{
    Vec3 foot;
    line_distance(P, d, vertex->org, &foot);
    const Vec3 off = sub(vertex->org, foot);
    // The squared offset is compared, so anything below about 3e-9 counts as on the line.
    if (dot(off, off) > 1e-17)
        fix_message(Fix_Channel::Trace, "tcyl 2x%s vertex %d error  %-.8f %-.8f %-.8f", label,
                    v.vertex, off.x, off.y, off.z);
    else
        trace_2x("tcyl 2x%s vertex %d ok", label, v.vertex);
}

} // namespace

int fix_tcyl_2x_edge(const Fix_Context& c, int edge_row, const Vec3& P, const Vec3& d,
                     const char* label)
{
    const int curve = edge_curve(c, edge_row);
    if (curve < 0) return -1;
    char shift_head[64];
    // The doubled percent sign leaves a %d in the result, as shift_head is itself the format that
    // later takes the vertex number.
    std::snprintf(shift_head, sizeof shift_head, "tcyl 2x%s vertex %%d shift ", label);
    for (int i = 0; i < 2; ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        GCO_Vertex* vertex = vertex_of_row(c, row);
        if (!vertex) return -1;
        Vertex_Data& v = c.vertex_data[row];
        trace_vertex_already_set(v);
        // State 0 is free and drops square onto the line, state 1 may only slide along the curve
        // named by its fix_ref[0], and from 2 on it stays. The state is read before this edge
        // marks the vertex, so the order in which edges are refitted decides which curve a shared
        // vertex is tied to.
        if (v.fix_state == 0) {
            Vec3 foot;
            line_distance(P, d, vertex->org, &foot);
            trace_vertex_shift(shift_head, v.vertex, vertex->org, foot);
            vertex->org = foot;
            mark_on_curve(v, curve, i);
        } else if (v.fix_state == 1) {
            crossing_onto_line(c, v, vertex, P, d, label, shift_head, curve, i);
        } else if (v.fix_state >= 2) {
            report_fixed(v, vertex, P, d, label);
        }
    }
    fix_message(Fix_Channel::Trace, "tcyl 2x%s curve %d fix", label, curve);
    int type = 0;
    void* record = curve_record(c.block, curve, &type);
    // Only strings and pcurves can be laid onto a line; another kind gives -1, after the vertices
    // have been handled.
    if (type == GCO_STRING)
        return string_onto_line(static_cast<GCO_String*>(record), P, d) ? 0 : -1;
    if (type != GCO_PCURVE) return -1;
    pcurve_onto_line(static_cast<GCO_Pcurve*>(record), P, d);
    return 0;
}

namespace {

// A type 4 wall in the cross-section through the arc's centre: an arc wall
// (centre W, radius RW) or a line wall (point S, in-plane normal e, line
// direction g); the side T's arc lies on and where it touches.
struct Section_Wall {
    // An arc wall uses W and RW, a line wall S, S1, e and g. side is 1 or -1: for an arc, whether
    // the circles touch from outside or one inside the other; for a line, the side of e on which
    // T's centre lies.
    int id;
    bool arc;
    Vec3 W, S, S1, e, g;
    double RW;
    int side;
    bool tangent;
    Vec3 contact;
};

Vec3 into_section(const Vec3& p, const Fillet& fil)
{
    // Takes away the offset from C along d, so that the walls and the arc can be compared in one
    // plane; d must have unit length.
    return sub(p, scale(fil.d, dot(sub(p, fil.C), fil.d)));
}

// The arc wall's side, tangency and contact point for the centre C.
bool arc_contact(Section_Wall* w, const Vec3& C, double R, double gap_tol)
{
    Vec3 u = sub(w->W, C);
    const double H = norm(u);
    if (vec_normalise(&u) != 0) return false; // concentric: no side to touch from
    // Touching from outside needs a centre distance above both radii; otherwise one circle is
    // taken to lie in the other.
    w->side = H > w->RW && H > R ? 1 : -1;
    // The circles touch at H = RW + R from outside and at |RW - R| from inside. With R 2 and RW 5
    // these are 7 and 3.
    w->tangent = std::fabs(H - std::fabs(w->side * R + w->RW)) <= gap_tol;
    // u points from C to W. The contact lies that way when the circles touch from outside or the
    // wall's circle is the smaller, and the opposite way when T lies inside the wall's. With C at
    // 0, R 2 and RW 5, W at 7 gives contact 2 and W at 3 gives -2, each 5 from W.
    w->contact = w->side == 1 || R > w->RW ? add(C, scale(u, R)) : sub(C, scale(u, R));
    return true;
}

// The wall of tcyl id: its generator (an arc or a line) in the cross-section.
int section_wall(const Fix_Context& c, int id, const Fillet& fil, Section_Wall* w)
{
    GCO_Tcyl* n = tcyl_of(c.block, id);
    w->id = id;
    const GCO_Conic* conic = tcyl_conic(n);
    Vec3 p0, p1, g;
    if (conic && conic->type == 'a') {
        w->arc = true;
        w->W = into_section(tcyl_circle_frame(n).c, fil);
        w->RW = conic->hmajor;
        return arc_contact(w, fil.C, fil.R, c.gap_tol) ? 0 : -1;
    }
    w->arc = false;
    if (!tcyl_generator_line(n, &p0, &p1, &g)) return -1;
    w->S = into_section(p0, fil);
    w->S1 = into_section(p1, fil);
    // e is square to the wall line within the section and g runs along it. This fails when the
    // generator has no length across d, because its two ends then fall together.
    if (vec_cross_unit(fil.d, sub(w->S1, w->S), &w->e, 1e-4) != 0 ||
        vec_cross_unit(w->e, fil.d, &w->g, 1e-4) != 0) {
        fix_message(Fix_Channel::Trace, "2xtype4 string vector processing error");
        return -1;
    }
    // J is the signed distance of the centre from the line, so the contact is the foot of the
    // centre on it.
    const double J = dot(sub(fil.C, w->S), w->e);
    w->side = J > 0.0 ? 1 : -1;
    w->contact = sub(fil.C, scale(w->e, J));
    w->tangent = std::fabs(std::fabs(J) - fil.R) <= c.gap_tol;
    return 0;
}

// A wall's generator must be an arc or a line.
bool wall_supported(GCO_Tcyl* n, int id)
{
    const GCO_Conic* conic = tcyl_conic(n);
    if (conic && conic->type != 'a')
        fix_message(Fix_Channel::Trace, "2xtype4 adjacent tcyl %d generator conic not supported",
                    id);
    else if (!conic && !tcyl_string(n))
        fix_message(Fix_Channel::Trace, "2xtype4 adjacent tcyl %d generator not supported", id);
    else
        return true;
    return false;
}

// Only traces: the centre stays where it was and the fix carries on with it.
void centre_too_large(int tcyl)
{
    fix_message(Fix_Channel::Trace, "tcyl %d 2xtype4 centre fix too large", tcyl);
}

// Two line walls: the centre between parallel ones, else where the lines
// moved towards it by R meet; the contact points at distance D.
void move_between_lines(Section_Wall* w, Fillet* fil, double tol, int tcyl)
{
    const double c = dot(w[0].e, w[1].e);
    double D = fil->R;
    if (std::fabs(std::fabs(c) - 1.0) < 0.001) {
        // side times e points from a wall to the centre. When these vectors oppose each other the
        // centre lies between the walls; otherwise the centre is kept.
        if (w[0].side * c * w[1].side < 0.0) {
            // Centred between the walls: the move by L shortens the first
            // distance by L and lengthens the second by L |c|.
            const double DA = distance3(fil->C, w[0].contact), DB = distance3(fil->C, w[1].contact);
            // With distances 2.3 and 1.9 and c -1, L is 0.2: the centre moves 0.2 towards the
            // first wall and D becomes 2.1. The arc's radius is not changed here; D only sets the
            // contact points.
            const double L = (DA - DB) / (1.0 + std::fabs(c));
            if (std::fabs(L) < tol) {
                fil->C = sub(fil->C, scale(w[0].e, L * w[0].side));
                D = DA - L;
            } else {
                centre_too_large(tcyl);
            }
        }
    } else {
        // A and B lie at the radius from their walls on the centre's side. For walls along the x
        // and y axes, R 2 and a centre at (2.1,1.9), A is (2.1,2) and B is (2,1.9), and the lines
        // through them meet at (2,2).
        const Vec3 A = add(w[0].contact, scale(w[0].e, w[0].side * fil->R));
        const Vec3 B = add(w[1].contact, scale(w[1].e, w[1].side * fil->R));
        const double a[3] = {A.x, A.y, A.z}, ga[3] = {w[0].g.x, w[0].g.y, w[0].g.z},
                     b[3] = {B.x, B.y, B.z}, gb[3] = {w[1].g.x, w[1].g.y, w[1].g.z};
        double s1, s2, X[3];
        if (intersect_lines_3d(a, ga, b, gb, &s1, &s2, X) == 1) {
            if (distance3(at(X), fil->C) < tol)
                fil->C = at(X);
            else
                centre_too_large(tcyl);
        }
    }
    // The contacts are worked out again from the final centre, as the edges are laid through them.
    for (int k = 0; k < 2; ++k) w[k].contact = sub(fil->C, scale(w[k].e, w[k].side * D));
}

// The wall's curve of centres at the radius R from it, in the section.
void* offset_curve(const Section_Wall& w, const Fillet& fil, int* type)
{
    if (w.arc) {
        *type = GCO_CONIC;
        const double v[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // The centres of circles of radius R that touch the wall form a circle about W: with RW 5
        // and R 2 its radius is 7 from outside and 3 from inside.
        const double r = w.side == 1 ? w.RW + fil.R : std::fabs(fil.R - w.RW);
        GCO_Conic* circle = create_conic(GCO_CONIC_ARC, v, r, 0.0, 6.28318, I);
        if (circle && set_conic_frame(circle, w.W, fil.x, fil.y) != 0) free_conic(&circle);
        return circle;
    }
    *type = GCO_STRING;
    // The line wall is moved by the radius towards the side where the centre lies.
    const Vec3 shift = scale(w.e, w.side * fil.R);
    const Vec3 a = add(w.S, shift), b = add(w.S1, shift);
    const double ends[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    return create_string(303, ends, 304);
}

// At least one arc wall: the centre where the two curves of centres meet.
void move_by_offset_curves(const Fix_Context& c, Section_Wall* w, Fillet* fil, int tcyl)
{
    int ta = 0, tb = 0;
    void* a = offset_curve(w[0], *fil, &ta);
    void* b = offset_curve(w[1], *fil, &tb);
    // The search starts from the present centre, because two such curves can meet at more than one
    // point and the nearby one is wanted.
    double X[3] = {fil->C.x, fil->C.y, fil->C.z}, t;
    if (a && b && intersect_curves_near_point(a, ta, b, tb, X, 1e-4, &t) == 0 &&
        distance3(at(X), fil->C) < c.tol)
        fil->C = at(X);
    else
        centre_too_large(tcyl);
    // Both curves are scratch records made for this search, so they are released whether or not it
    // succeeded.
    free_curve_record(ta, a);
    free_curve_record(tb, b);
    for (int k = 0; k < 2; ++k) {
        if (w[k].arc)
            arc_contact(&w[k], fil->C, fil->R, c.gap_tol);
        else
            w[k].contact = sub(fil->C, scale(w[k].e, w[k].side * fil->R));
    }
}

// The two walls' edges refitted; a wall without a shared edge names the last
// edge of the face examined.
int refit_type4_walls(const Fix_Context& c, int face, int tcyl, const Section_Wall* w,
                      const Vec3& d)
{
    int result = 0;
    for (int k = 0; k < 2; ++k) {
        bool found = false;
        int last = -1;
        const Face_Edge_Map& f = c.face_data[face];
        for (int i = 0; i < f.nentries; ++i) {
            const int row = f.edge_index[i];
            if (row < 0) continue;
            last = c.edge_data[row].edge;
            if (edge_other_surface(c.edge_data[row], tcyl) != w[k].id) continue;
            found = true;
            if (fix_tcyl_2x_edge(c, row, w[k].contact, d, "type4") != 0) {
                fix_message(Fix_Channel::Error, "Error in refix of tcyl 2xtype4 edge %d",
                            c.edge_data[row].edge);
                result = -1;
            }
        }
        if (!found) {
            fix_message(Fix_Channel::Error, "Error in location of tcyl 2xtype4 constraint edge %d",
                        last);
            // A missing first wall still lets the second be refitted; the result is -1 in both
            // cases.
            if (k == 1) return -1;
            result = -1;
        }
    }
    return result;
}

} // namespace

int fix_tcyl_2xtype4(const Fix_Context& c, int face, int tcyl, const int* list)
{
    GCO_Tcyl* t = tcyl_of(c.block, tcyl);
    if (!t || !fillet_arc(t, "type4")) return -1;
    Section_Wall w[2];
    GCO_Tcyl* n[2];
    Tcyl_Line own, line[2];
    for (int k = 0; k < 2; ++k) {
        w[k].id = item_of(c, face, list[k]).surf_gco_id;
        n[k] = tcyl_of(c.block, w[k].id);
        if (!n[k]) return -1;
    }
    if (!tcyl_line(t, &own)) return -1;
    trace_tcyl_vec("tcyl 2xtype4 original vec", own.d, own.lo, own.hi);
    for (int k = 0; k < 2; ++k)
        if (!wall_supported(n[k], w[k].id) || !tcyl_line(n[k], &line[k])) return -1;
    // Differing wall directions are only traced; the fix goes on with the first wall's.
    if (!parallel(line[0].d, line[1].d, 1e-6)) {
        fix_message(Fix_Channel::Trace, "2xtype4 adjacent tcyl %d %d vectors don't match", w[0].id,
                    w[1].id);
        fix_message(Fix_Channel::Trace, "%.8f %.8f %.8f  vs %.8f %.8f %.8f", line[0].d.x,
                    line[0].d.y, line[0].d.z, line[1].d.x, line[1].d.y, line[1].d.z);
    }
    const Conic_Frame f = tcyl_circle_frame(t);
    trace_fillet_conic("type4", "orig", f.c, f.n);
    Fillet fil;
    if (!align_frame("type4", own, line[0].d, f, &fil)) return -1;
    // Needs the frame from align_frame, since the section plane passes through its centre square
    // to its direction.
    for (int k = 0; k < 2; ++k)
        if (section_wall(c, w[k].id, fil, &w[k]) != 0) return -1;
    // When both walls already touch within gap_tol, T is not written at all and only its edges are
    // refitted.
    if (!w[0].tangent || !w[1].tangent) {
        if (!w[0].arc && !w[1].arc)
            move_between_lines(w, &fil, c.tol, tcyl);
        else
            move_by_offset_curves(c, w, &fil, tcyl);
        if (write_fillet(t, own, fil, "type4") != 0) return -1;
    }
    return refit_type4_walls(c, face, tcyl, w, fil.d);
}
