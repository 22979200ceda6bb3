/*
 * Brings a srev into line with a neighbouring srev and refits the edges they share. fix_srev_type4
 * puts it on the neighbour's axis and, for a shared circle, first moves its generator so that the
 * circles coincide; a constant-v contact goes to fix_srev_type4v, which makes the axes parallel
 * and derives the radii from their separation. Surfaces are changed before edges, because the edge
 * functions take their new curves from the srev as it then stands. They treat vertices by
 * fix_state: free ones move onto the new curve, for state 1 a crossing with the vertex's own curve
 * is sought, higher ones stay.
 */
#include "fixer/solvers/srev/srev_type4_fixes.h"

#include <cmath>
#include <cstdio>

#include "fixer/constraints/surface_comparison.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/solver_helpers.h"
#include "fixer/solvers/srev_geometry.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/projection/iso_line_intersection.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

// The neighbour's axis line (first point Q, unit direction d) and S's points
// projected onto it.
struct Common_Axis {
    Vec3 Q, d;
    Vec3 A[2];
};

// S's generator moved so that its circle at value1 lies where N's circle at
// value2 lies. Writes the generator; tau is set for a straight generator.
// false (nothing written) when a point or direction cannot be had.
bool match_circles(GCO_Srev* s, GCO_Srev* n, const constraint_item& item, const Common_Axis& ax,
                   double* tau, bool* have_tau)
{
    double P[3];
    const double w = item.value2;
    if (eval_generator_points(n->generator, 1, &w, 0, P) != 0) return false;
    const Vec3 Q = ax.Q, d = ax.d;
    // o and t_r are the height and radius of N's circle about N's own axis, the line S is about to
    // be put on. Everything below is therefore measured from that axis and not from S's old one.
    const double o = dot(sub(at(P), Q), d);
    const double t_r = norm(sub(sub(at(P), Q), scale(d, o)));
    const int kind = generator_kind(s);
    if (kind == GCO_CONIC) {
        auto* conic = static_cast<GCO_Conic*>(s->generator->curve);
        double G[3];
        const double u = item.value1;
        if (eval_conic_pts(conic, 1, &u, 0, G) != 0) return false;
        const double e = dot(sub(at(G), Q), d);
        Vec3 r = sub(sub(at(G), Q), scale(d, e));
        const double f = norm(r);
        if (vec_normalise(&r) != 0) return false;
        const Conic_Frame fr = conic_frame(conic);
        // The conic moves as a whole, so the point at value1 keeps its parameter. If that point
        // has height 2 and radius 5 and N's circle has height 3 and radius 4, the centre moves by
        // 1 along d and by -1 along r.
        const Vec3 C = add(add(fr.c, scale(d, o - e)), scale(r, t_r - f));
        if (std::fabs(e - o) > 1e-8 || std::fabs(f - t_r) > 1e-8) {
            fix_message(Fix_Channel::Trace, "Srev type4 conic org shift");
            fix_message(Fix_Channel::Trace, "from %-.9f  %-.9f %-.9f", fr.c.x, fr.c.y, fr.c.z);
            fix_message(Fix_Channel::Trace, "to   %-.9f  %-.9f %-.9f", C.x, C.y, C.z);
        }
        if (set_conic_frame(conic, C, fr.x, fr.y) != 0) return false;
        srev_changed(s);
        return true;
    }
    Vec3 S, E;
    if (kind != GCO_STRING) return true; // a pcurve generator stays
    double ends[6], dir[3];
    if (line_string_direction(static_cast<GCO_String*>(s->generator->curve), ends, dir) != 0)
        return true;
    S = at(ends);
    E = at(ends + 3);
    const double gS = dot(sub(S, Q), d), gE = dot(sub(E, Q), d);
    Vec3 rS = sub(sub(S, Q), scale(d, gS));
    const Vec3 rE = sub(sub(E, Q), scale(d, gE));
    double c = norm(rS);
    const double k = norm(rE);
    if (c < 1e-6) { // the start on the axis: the end's half-plane
        rS = rE;
        S = add(Q, scale(d, gS));
        c = 0.0;
    }
    // With both ends on the axis there is no half-plane to work in.
    if (vec_normalise(&rS) != 0) return false;
    // The end is turned into the start's half-plane at its own height and radius, so that the
    // projection of T measures the profile and not a twist between the two ends.
    const Vec3 E2 = add(add(Q, scale(d, gE)), scale(rS, k));
    Vec3 seg = sub(E2, S);
    // A generator without length stays as it is; have_tau stays false and the edges then use their
    // own iso values.
    if (vec_normalise(&seg) != 0) return true;
    const Vec3 T = add(add(Q, scale(d, o)), scale(rS, t_r));
    const double pS[3] = {S.x, S.y, S.z}, pE[3] = {E2.x, E2.y, E2.z}, pT[3] = {T.x, T.y, T.z};
    double F[3], dist_t;
    project_point_to_segment(pS, pE, pT, 3, F, tau, &dist_t);
    *have_tau = true;
    // F is the generator's point nearest to T. When both ends shift by D, F lands on N's circle
    // and tau stays the parameter of that circle. A cylinder's generator at radius 5 meeting a
    // circle of radius 6 moves out by 1.
    const Vec3 D = sub(T, at(F));
    // An end on the axis has to stay there, or the surface would open a hole at that point, so
    // only ends further than 1e-5 from the axis move.
    const Vec3 S2 = c > 1e-5 ? add(at(ends), D) : at(ends), E3 = k > 1e-5 ? add(E, D) : E;
    if (!same_point(D, Vec3{0, 0, 0}, 1e-8)) {
        fix_message(Fix_Channel::Trace, "srev type4 generator string mods");
        fix_message(Fix_Channel::Trace, "from %-.8f %-.8f %-.8f  %-.8f %-.8f %-.8f", ends[0],
                    ends[1], ends[2], E.x, E.y, E.z);
        fix_message(Fix_Channel::Trace, "to   %-.8f %-.8f %-.8f  %-.8f %-.8f %-.8f", S2.x, S2.y,
                    S2.z, E3.x, E3.y, E3.z);
    }
    set_generator_line(s, S2, E3);
    return true;
}

// Each of S's generator points moved radially about line (a string) to the
// radius that N's generator has at its station. Points within 1e-5 of the
// line stay. with_index: the type 4v form of the traces.
void rescale_radially(GCO_Srev* s, const GCO_String* line, double p0, double p1, double r0,
                      double r1, bool with_index)
{
    Vec3 X[2];
    generator_line(s, &X[0], &X[1]);
    for (int m = 0; m < 2; ++m) {
        const double px[3] = {X[m].x, X[m].y, X[m].z};
        double F[3], p, rc;
        if (nearest_point_on_string(line, px, F, &p, &rc) != 0 || rc <= 1e-5) continue;
        // A straight generator's radius is linear in the station, so r follows from the two known
        // pairs and is extrapolated outside them. With radius 2 at station 0 and 4 at station 1, a
        // point at 0.25 gets 2.5; if it now stands at radius 5, its offset is halved. p0 and p1
        // must differ, which both callers test.
        const double r = r0 + (r1 - r0) * (p - p0) / (p1 - p0);
        const Vec3 moved = add(at(F), scale(sub(X[m], at(F)), r / rc));
        if (with_index && std::fabs(r - rc) > 1e-9) {
            fix_message(Fix_Channel::Trace, "srev type4v iso v orig string pt %d %.9f %.9f %.9f", m,
                        X[m].x, X[m].y, X[m].z);
            fix_message(Fix_Channel::Trace, "srev type4v iso v new  string pt %.9f %.9f %.9f",
                        moved.x, moved.y, moved.z);
        } else if (!with_index) {
            fix_message(Fix_Channel::Trace, "srev type4 iso v orig string pt %.9f %.9f %.9f",
                        X[m].x, X[m].y, X[m].z);
            fix_message(Fix_Channel::Trace, "srev type4 iso v new  string pt %.9f %.9f %.9f",
                        moved.x, moved.y, moved.z);
        }
        X[m] = moved;
    }
    set_generator_line(s, X[0], X[1]);
}

// Iso type 0: a straight generator onto N's generator line, radially.
void rescale_meridian(GCO_Srev* s, GCO_Srev* n)
{
    const int kind = generator_kind(s);
    // Generators of unequal kinds are left alone, as are pairs of conics or pcurves after a trace.
    // The caller still moves the axis.
    if (kind != generator_kind(n)) return;
    if (kind == GCO_CONIC) fix_message(Fix_Channel::Trace, "Srev type4 conic iso v required");
    if (kind == GCO_PCURVE) fix_message(Fix_Channel::Trace, "Srev type4 pcurve iso v required");
    double se[6], sd[3], ne[6], nd[3];
    if (kind != GCO_STRING ||
        line_string_direction(static_cast<GCO_String*>(s->generator->curve), se, sd) != 0 ||
        line_string_direction(static_cast<GCO_String*>(n->generator->curve), ne, nd) != 0)
        return;
    double F[3], p0, p1, r0, r1;
    // N's generator supplies two pairs of station and radius. When the stations agree within 1e-4
    // the generator runs square to the axis, radius is no function of station, and nothing is
    // rescaled.
    if (nearest_point_on_string(n->axis, ne, F, &p0, &r0) != 0 ||
        nearest_point_on_string(n->axis, ne + 3, F, &p1, &r1) != 0 || std::fabs(p1 - p0) < 1e-4)
        return;
    rescale_radially(s, n->axis, p0, p1, r0, r1, false);
}

void trace_axis_move(const Vec3 from[2], const Vec3 to[2])
{
    bool moved = false;
    for (int i = 0; i < 2; ++i) moved = moved || !same_point(from[i], to[i], 1e-8);
    if (!moved) return;
    fix_message(Fix_Channel::Trace, "srev type4 modded axis");
    fix_message(Fix_Channel::Trace, "from %-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f", from[0].x,
                from[0].y, from[0].z, from[1].x, from[1].y, from[1].z);
    fix_message(Fix_Channel::Trace, "to   %-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f", to[0].x, to[0].y,
                to[0].z, to[1].x, to[1].y, to[1].z);
}

} // namespace

int fix_srev_type4(const Fix_Context& c, int face, int srev, int index)
{
    const constraint_item& item = c.records[face].constraints[index];
    if (item.iso_type == ISO_CONSTANT_V) return fix_srev_type4v(c, face, srev, index);
    GCO_Srev *s = srev_of(c.block, srev), *n = srev_of(c.block, item.surf_gco_id);
    Axis own, other;
    if (!s || !n || !srev_axis_line(s, &own) || !srev_axis_line(n, &other)) return -1;
    Common_Axis ax{other.a0, other.d, {}};
    const Vec3 from[2] = {own.a0, own.a1};
    // Each axis end goes to its foot on N's axis line, so S keeps its place along that line.
    for (int i = 0; i < 2; ++i) ax.A[i] = add(ax.Q, scale(ax.d, dot(sub(from[i], ax.Q), ax.d)));
    double tau = 0.0;
    bool have_tau = false;
    if (item.iso_type == ISO_CONSTANT_U) {
        // Runs before the axis is set, so a failure here leaves S unchanged.
        if (!match_circles(s, n, item, ax, &tau, &have_tau)) return -1;
    } else {
        rescale_meridian(s, n);
    }
    trace_axis_move(from, ax.A);
    set_srev_axis(s, ax.A[0], ax.A[1]);
    const Shared_Edge_Text text{"Error in refix of srev type4 edge %d",
                                "Error in location of srev type4 constraint edge",
                                Fix_Channel::Trace, Fix_Channel::Error};
    return refit_shared_edges(c, face, srev, item.surf_gco_id, text, [&](int row) {
        if (item.iso_type != ISO_CONSTANT_U) return 0;
        // A shifted straight generator meets the circle at tau, one value for all shared edges.
        // Otherwise each edge supplies its own iso value, which still holds for a conic because
        // that was moved without changing its shape.
        const double t = have_tau ? tau : edge_iso_value(c.edge_data[row], srev);
        return fix_srev_type4_edge(c, srev, row, t);
    });
}

int fix_srev_echo_type4(const Fix_Context& c, int face, int srev, int index)
{
    const constraint_item& item = c.records[face].constraints[index];
    if (!srev_of(c.block, item.surf_gco_id)) return -1;
    const Shared_Edge_Text text{"Error in refix of srev echo type4 edge %d",
                                "Error in location of srev echo type4 constraint edge",
                                Fix_Channel::Trace, Fix_Channel::Debug};
    return refit_shared_edges(c, face, srev, item.surf_gco_id, text, [&](int row) {
        // The edge's own iso value is enough, as this fix moves no surface. The iso type decides
        // whether it is taken as a u or a v.
        const double t = edge_iso_value(c.edge_data[row], srev);
        if (item.iso_type == ISO_CONSTANT_U) return fix_srev_type4_edge(c, srev, row, t);
        if (item.iso_type == ISO_CONSTANT_V) return fix_srev_type4v_edge(c, srev, row, t);
        return 0;
    });
}

namespace {

// The single edge the face shares with N, or -1 with its trace.
int single_shared_edge(const Fix_Context& c, int face, int srev, int neighbour)
{
    const Face_Edge_Map& f = c.face_data[face];
    int found = -1;
    for (int i = 0; i < f.nentries; ++i) {
        const int row = f.edge_index[i];
        if (row < 0 || edge_other_surface(c.edge_data[row], srev) != neighbour) continue;
        // The side of contact is judged from a single edge, so several shared edges are refused
        // just as none is.
        if (found >= 0) {
            fix_message(Fix_Channel::Trace, "Error in srev4v multiple edge identification");
            return -1;
        }
        found = row;
    }
    if (found < 0) fix_message(Fix_Channel::Trace, "Error in srev4v edge identification");
    return found;
}

// Where the edge's first vertex V lies against the two axes: 0 between them,
// 1 beyond S's axis, 2 beyond N's; -1 when none fits or a distance fails.
int mutual_case(const GCO_Srev* s, const GCO_Srev* n, const Vec3& V)
{
    const double p[3] = {V.x, V.y, V.z};
    double F[3], G[3], t, w, a, d;
    if (nearest_point_on_string(s->axis, p, G, &t, &w) != 0 ||
        nearest_point_on_string(n->axis, p, F, &t, &a) != 0 ||
        nearest_point_on_string(s->axis, F, G, &t, &d) != 0)
        return -1;
    // w and a are V's distances from S's and N's axes, d the distance between the axes at V's
    // height. Where the surfaces touch, V lies in one plane with both axes, so the largest of the
    // three tells the case. Axes that coincide give d = 0 and w = a, which fits no case and
    // returns -1.
    if (d > w && d > a) return 0;
    if (w < a && d < a) return 1;
    if (w > a && d < w) return 2;
    fix_message(Fix_Channel::Trace, "Error in srev4v mutuality check");
    return -1;
}

// A straight generator at the radii about S's axis that N's generator and
// the separation of the axes give. -1 when the axes turn out not parallel.
int parallel_generator(GCO_Srev* s, GCO_Srev* n, int mutual)
{
    const int kind = generator_kind(s);
    if (kind != generator_kind(n)) return -1;
    if (kind == GCO_CONIC) fix_message(Fix_Channel::Trace, "Srev type4v conic iso v required");
    if (kind == GCO_PCURVE) fix_message(Fix_Channel::Trace, "Srev type4v pcurve iso v required");
    double se[6], sd[3], ne[6], nd[3];
    if (kind != GCO_STRING ||
        line_string_direction(static_cast<GCO_String*>(s->generator->curve), se, sd) != 0 ||
        line_string_direction(static_cast<GCO_String*>(n->generator->curve), ne, nd) != 0)
        return 0;
    double F[2][3], G[3], t, r[2], q[2], sep[2];
    // For each end of N's generator this takes its foot on N's axis and its radius r, then the
    // foot's station q and distance sep as seen from S's axis.
    for (int j = 0; j < 2; ++j)
        if (nearest_point_on_string(n->axis, ne + 3 * j, F[j], &t, &r[j]) != 0 ||
            nearest_point_on_string(s->axis, F[j], G, &q[j], &sep[j]) != 0)
            return 0;
    if (std::fabs(q[1] - q[0]) < 1e-4) return 0;
    // Parallel axes have the same separation at both feet. The limit can be this tight because
    // fix_srev_type4v has just set S's axis along N's direction.
    if (std::fabs(sep[1] - sep[0]) > 1e-11) {
        fix_message(Fix_Channel::Trace, "Error in srev4v axis fix");
        return -1;
    }
    double N[2];
    // With the axes 10 apart, an N radius of 4 gives S a radius of 6 when the contact lies between
    // the axes and 14 when it lies beyond N's axis. An N radius of 14 with the contact beyond S's
    // axis gives 4.
    for (int j = 0; j < 2; ++j)
        N[j] = mutual == 0 ? sep[j] - r[j] : (mutual == 1 ? r[j] - sep[j] : sep[j] + r[j]);
    rescale_radially(s, s->axis, q[0], q[1], N[0], N[1], true);
    return 0;
}

} // namespace

int fix_srev_type4v(const Fix_Context& c, int face, int srev, int index)
{
    const constraint_item& item = c.records[face].constraints[index];
    GCO_Srev *s = srev_of(c.block, srev), *n = srev_of(c.block, item.surf_gco_id);
    Axis own, other;
    if (item.iso_type != ISO_CONSTANT_V || !s || !n || !srev_axis_line(s, &own) ||
        !srev_axis_line(n, &other))
        return -1;
    // Parallel to N's axis about its own middle.
    const Vec3 M = scale(add(own.a0, own.a1), 0.5), d = other.d;
    // The ends are measured from the middle along d, so the middle stays fixed and each end keeps
    // its side even when d points the other way. The axis gets shorter by the cosine of the tilt
    // removed.
    const Vec3 A0 = add(M, scale(d, dot(sub(own.a0, M), d)));
    const Vec3 A1 = add(M, scale(d, dot(sub(own.a1, M), d)));
    if (!same_point(A0, own.a0, 1e-9) || !same_point(A1, own.a1, 1e-9)) {
        fix_message(Fix_Channel::Trace, "srev type4v original axis");
        fix_message(Fix_Channel::Trace, "%-.9f %-.9f %-.9f, %-.9f %-.9f %-.9f", own.a0.x, own.a0.y,
                    own.a0.z, own.a1.x, own.a1.y, own.a1.z);
        fix_message(Fix_Channel::Trace, "srev type4 modded axis");
        fix_message(Fix_Channel::Trace, "%-.9f %-.9f %-.9f, %-.9f %-.9f %-.9f", A0.x, A0.y, A0.z,
                    A1.x, A1.y, A1.z);
    }
    // Must come before mutual_case and parallel_generator, which both measure from the new axis.
    // Failures further down leave it in place.
    set_srev_axis(s, A0, A1);
    const int row = single_shared_edge(c, face, srev, item.surf_gco_id);
    if (row < 0) return -1;
    const double t = edge_iso_value(c.edge_data[row], srev);
    const GCO_Vertex* v = vertex_of_row(c, edge_vertex_row(c, row, 0));
    const int mutual = v ? mutual_case(s, n, v->org) : -1;
    if (mutual < 0 || parallel_generator(s, n, mutual) != 0) return -1;
    if (fix_srev_type4v_edge(c, srev, row, t) != 0) {
        fix_message(Fix_Channel::Trace, "Error in refix of srev type4v edge %d",
                    c.edge_data[row].edge);
        return -1;
    }
    return 0;
}

namespace {

// A vertex of state 1 whose curve crosses the edge (|cos| below 0.9) counts
// as free in the choice of the circle; one along it or of a higher state as
// held.
bool held_vertex(const Fix_Context& c, int curve, const Vertex_Data& v, const Vec3& P)
{
    if (v.fix_state == 0 || v.fix_state < 0) return false;
    if (v.fix_state >= 2) return true;
    Vec3 foot, T1, T2;
    double t;
    // The vertex's own curve is compared with the edge's curve at P. A |cos| of 0.9 is an angle of
    // about 26 degrees; below that angle a small change of the circle would slide the vertex a
    // long way, so it counts as held. So does a vertex whose tangent cannot be had.
    if (curve_tangent_at(c.block, v.fix_ref[0], P, &foot, &t, &T1) != 0 ||
        curve_tangent_at(c.block, curve, P, &foot, &t, &T2) != 0)
        return true;
    const double a = dot(T1, T1), b = dot(T2, T2);
    return !(a > 1e-8 && b > 1e-9 && std::fabs(dot(T1, T2)) / std::sqrt(a * b) < 0.9);
}

// The circle's u from the held vertices, else t.
double circle_parameter(const Fix_Context& c, int srev, const bool held[2], const Vec3 P[2],
                        double t)
{
    double u[2] = {t, t};
    for (int i = 0; i < 2; ++i) {
        double R[9], uv[2];
        const double p[3] = {P[i].x, P[i].y, P[i].z};
        if (held[i] &&
            project_point_to_surface(p, c.block->gco_data, srev, 1e-10, 0, 1, R, uv) == 0)
            u[i] = uv[0];
    }
    // Held vertices at 0.500 and 0.504 are averaged to 0.502, whereas a gap of 0.01 or more lets
    // the first vertex decide. A failed projection has left that vertex's u at t.
    if (held[0] && held[1]) return std::fabs(u[0] - u[1]) < 0.01 ? 0.5 * (u[0] + u[1]) : u[0];
    if (held[0]) return u[0];
    return held[1] ? u[1] : t;
}

// A vertex of state 1 moved to where its curve meets the circle of parameter u.
int onto_crossing(const Fix_Context& c, int srev, int curve, int row, double u, int end)
{
    Vertex_Data& v = c.vertex_data[row];
    GCO_Vertex* vertex = vertex_of_row(c, row);
    double R[9], uv[2], X[3] = {vertex->org.x, vertex->org.y, vertex->org.z}, t;
    // The vertex's present position goes into the search twice, as the point X and as its v on the
    // surface; 0.5 serves when it cannot be projected.
    const double v0 =
        project_point_to_surface(X, c.block->gco_data, srev, 1e-10, 0, 1, R, uv) == 0 ? uv[1] : 0.5;
    uv[0] = u;
    uv[1] = v0;
    int type = 0;
    void* h = curve_record(c.block, v.fix_ref[0], &type);
    if (!h ||
        intersect_curve_with_iso_line(h, type, c.block->gco_data, srev, 1, uv, X, 1e-10, &t) != 0)
        return -1;
    char head[128];
    std::snprintf(head, sizeof head, "srev type4 vertex %d constrained to %d and %d", v.vertex,
                  v.fix_ref[0], curve);
    trace_shift(Fix_Channel::Trace, head, vertex->org, at(X), " %-.9f");
    vertex->org = at(X);
    mark_crossing(v, curve, end);
    return 0;
}

} // namespace

int fix_srev_type4_edge(const Fix_Context& c, int srev, int edge_row, double t)
{
    const int curve = edge_curve(c, edge_row);
    fix_message(Fix_Channel::Trace, "srev type4 curve %d fix", curve);
    if (curve < 0) return -1;
    // The steps below need a conic to read the old direction from, so a pcurve edge is first
    // turned into an arc if it fits one.
    pcurve_edge_as_arc(c.block, curve, 0.001);
    auto* old = fixer_record<GCO_Conic>(c.block, curve, GCO_CONIC);
    if (!old) {
        fix_message(Fix_Channel::Error, "Error - srev type4 curve %d is not conic ", curve);
        return -1;
    }
    GCO_Srev* s = srev_of(c.block, srev);
    int rows[2];
    Vec3 P[2];
    bool held[2];
    // Positions are copied before any vertex moves, so the choice of u and both angles rest on
    // where the vertices stood on entry.
    for (int i = 0; i < 2; ++i) {
        rows[i] = edge_vertex_row(c, edge_row, i);
        const GCO_Vertex* v = vertex_of_row(c, rows[i]);
        if (!v) return -1;
        P[i] = v->org;
    }
    if (!s) return -1;
    for (int i = 0; i < 2; ++i) held[i] = held_vertex(c, curve, c.vertex_data[rows[i]], P[i]);
    const double u = circle_parameter(c, srev, held, P, t);
    GCO_Conic* fresh = parallel_circle(s, u);
    if (!fresh) return -1;
    // The range runs from the first angle to the second in the circle's own sense, so that sense
    // must match the old edge: from 10 to 80 degrees is 70 degrees one way and 290 the other.
    // Reversing has to come before the angles are taken.
    if (dot(conic_normal(fresh), conic_normal(old)) < 0.0) reverse_conic(&fresh);
    double angle[2];
    for (int i = 0; i < 2; ++i) {
        Vertex_Data& v = c.vertex_data[rows[i]];
        GCO_Vertex* vertex = vertex_of_row(c, rows[i]);
        trace_vertex_already_set(v);
        const double p[3] = {P[i].x, P[i].y, P[i].z};
        double foot[3], d;
        if (project_point_to_conic_numeric(fresh, p, foot, &angle[i], &d) != 0) {
            fix_message(Fix_Channel::Trace, "srev type4 vertex shift Error");
            // Until replace_slot_record takes it, the new circle belongs to this function and has
            // to be freed on a failing path. A first vertex already handled stays moved.
            free_conic(&fresh);
            return -1;
        }
        if (v.fix_state <= 0) {
            char head[64];
            std::snprintf(head, sizeof head, "srev type4 vertex %d shift ", v.vertex);
            trace_shift(Fix_Channel::Trace, head, P[i], at(foot));
            vertex->org = at(foot);
            mark_on_curve(v, curve, i);
        } else if (v.fix_state == 1) {
            if (onto_crossing(c, srev, curve, rows[i], u, i) != 0) {
                free_conic(&fresh);
                return -1;
            }
        } else if (d > 1e-9) {
            // Vertices of state 2 and above are not moved, so a gap to the new circle is reported
            // here and not closed.
            fix_message(Fix_Channel::Trace, "srev type4 fixed vertex %d error %.9f", v.vertex, d);
        }
    }
    set_conic_range(fresh, angle[0], angle[1]);
    trace_edge_refit(c.block, curve, fresh, "type4");
    replace_slot_record(c.block, curve, GCO_CONIC, fresh);
    return 0;
}

namespace {

// Whether the two curves of the same kind agree at 1e-8 (different kinds never).
bool same_curve(void* a, int type_a, void* b, int type_b)
{
    if (type_a != type_b) return false;
    switch (type_a) {
    case GCO_CONIC:
        return conics_equal(static_cast<GCO_Conic*>(a), static_cast<GCO_Conic*>(b), 1e-8) == 1;
    case GCO_STRING:
        return compare_line_strings(static_cast<GCO_String*>(a), static_cast<GCO_String*>(b),
                                    1e-8) == COMPARE_IDENTICAL;
    case GCO_PCURVE:
        return pcurves_equal(static_cast<GCO_Pcurve*>(a), static_cast<GCO_Pcurve*>(b), 1e-8) == 1;
    default: return false;
    }
}

// A vertex on a curve of its own stays where the two curves' tangent lines
// meet, when they cross clearly; either way it gets state 3.
void meridian_crossing(const Fix_Context& c, void* fresh, int type, int curve, int row, double a,
                       int end)
{
    Vertex_Data& v = c.vertex_data[row];
    GCO_Vertex* vertex = vertex_of_row(c, row);
    double N[6], s1, s2, X[3];
    Vec3 K, Tk;
    double tk;
    // N receives the new curve's point and tangent at a; K and Tk are those of the vertex's own
    // curve. If either is missing, the vertex is left unmoved and unmarked.
    if (eval_record_derivs(fresh, type, a, N) != 0 ||
        curve_tangent_at(c.block, v.fix_ref[0], vertex->org, &K, &tk, &Tk) != 0)
        return;
    const Vec3 Tn = at(N + 3);
    const double cosine = dot(Tn, Tk) / (norm(Tn) * norm(Tk));
    const double k[3] = {K.x, K.y, K.z}, tkd[3] = {Tk.x, Tk.y, Tk.z};
    // The first test asks for an angle of more than about 18 degrees. Meeting the tangent lines is
    // exact for straight curves and a first-order step for curved ones; at flatter angles the
    // meeting point could lie far from the vertex.
    if (std::fabs(1.0 - std::fabs(cosine)) > 0.05 &&
        intersect_lines_3d(N, N + 3, k, tkd, &s1, &s2, X) == 1) {
        char head[64];
        std::snprintf(head, sizeof head, "srev type4v vertex %d shift ", v.vertex);
        trace_shift(Fix_Channel::Trace, head, vertex->org, at(X));
        vertex->org = at(X);
    } else {
        const double p[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
        // d starts at 1.0 so that a projection that writes no distance is traced as an error and
        // not as ok.
        double foot[3], t, d = 1.0;
        project_point_to_curve_rec(fresh, type, p, foot, &t, &d);
        if (d < 1e-9)
            fix_message(Fix_Channel::Trace, "srev type4v vertex %d ok", v.vertex);
        else
            fix_message(Fix_Channel::Trace, "srev type4v vertex %d error %.8f", v.vertex, d);
    }
    mark_crossing(v, curve, end);
}

// The new curve cut to the vertices' parameters.
void cut_to_vertices(void* fresh, int type, double a0, double a1)
{
    if (type == GCO_CONIC) {
        set_conic_range(static_cast<GCO_Conic*>(fresh), a0, a1);
    } else if (type == GCO_STRING) {
        auto* s = static_cast<GCO_String*>(fresh);
        if (a0 > a1) fix_message(Fix_Channel::Trace, "Error in srev type4v string");
        const double t[2] = {a0, a1};
        double P[6];
        // Both new ends are evaluated before either is written, since writing the first would
        // change the line the second is read from.
        if (eval_string_pts(s, 2, t, 0, P) == 0) {
            set_string_point(s, 0, at(P));
            set_string_point(s, 1, at(P + 3));
        }
    } else if (type == GCO_PCURVE) {
        auto* pc = static_cast<GCO_Pcurve*>(fresh);
        if (a0 > a1) {
            // A descending pair is not written as extents: the pcurve stays uncut.
            fix_message(Fix_Channel::Trace, "Error in srev type4v pcurve");
            return;
        }
        pc->extents[0] = a0;
        pc->extents[1] = a1;
        pc->trim = 1;
        // Cached evaluation data must not outlive the change of extents.
        free_pcurve_eval_data(&pc->eval_cache);
    }
}

} // namespace

int fix_srev_type4v_edge(const Fix_Context& c, int srev, int edge_row, double t)
{
    const int curve = edge_curve(c, edge_row);
    fix_message(Fix_Channel::Trace, "srev type4 curve %d fix", curve);
    GCO_Srev* s = srev_of(c.block, srev);
    int type = 0, old_type = 0;
    void* fresh = nullptr;
    // The curve at constant v = t brings its own type, which the edge's slot takes over below even
    // if the old edge was of another kind.
    if (!s || curve < 0 || extract_srev_iso_curve(s, 2, t, 0, &type, &fresh) != 0) return -1;
    void* old = curve_record(c.block, curve, &old_type);
    const GCO_Vertex* first = vertex_of_row(c, edge_vertex_row(c, edge_row, 0));
    Vec3 foot, T_old, T_new;
    double p;
    if (!first || curve_tangent_at(c.block, curve, first->org, &foot, &p, &T_old) != 0 ||
        record_tangent_at(fresh, type, first->org, &foot, &p, &T_new) != 0) {
        free_curve_record(type, fresh);
        return -1;
    }
    // The old edge's direction at its first vertex is kept. The parameters a[0] and a[1] are taken
    // after this, since reversing the curve changes them.
    if (dot(T_old, T_new) < 0.0) reverse_curve_record(fresh, type);
    double a[2];
    for (int i = 0; i < 2; ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        GCO_Vertex* vertex = vertex_of_row(c, row);
        double F[3], d;
        // The null tests make the copy possible before the check below rejects a missing vertex.
        const double q[3] = {vertex ? vertex->org.x : 0, vertex ? vertex->org.y : 0,
                             vertex ? vertex->org.z : 0};
        if (vertex) trace_vertex_already_set(c.vertex_data[row]);
        if (!vertex || project_point_to_curve_rec(fresh, type, q, F, &a[i], &d) != 0) {
            fix_message(Fix_Channel::Trace, "srev type4v vertex shift Error");
            free_curve_record(type, fresh);
            return -1;
        }
        Vertex_Data& v = c.vertex_data[row];
        char head[64];
        std::snprintf(head, sizeof head, "srev type4v vertex %d shift ", v.vertex);
        // A free vertex moves to its foot on the new curve, state 1 goes to meridian_crossing, and
        // state 2 only has its distance traced. From state 3 on the vertex is left as it is
        // without a trace of its distance.
        if (v.fix_state <= 0) {
            trace_shift(Fix_Channel::Trace, head, vertex->org, at(F));
            vertex->org = at(F);
            mark_on_curve(v, curve, i);
        } else if (v.fix_state == 1) {
            fix_message(Fix_Channel::Trace, "%s", head);
            meridian_crossing(c, fresh, type, curve, row, a[i], i);
        } else if (v.fix_state == 2) {
            fix_message(Fix_Channel::Trace, "%s", head);
            if (d < 1e-9)
                fix_message(Fix_Channel::Trace, "srev type4v vertex %d ok", v.vertex);
            else
                fix_message(Fix_Channel::Trace, "srev type4v vertex %d error %.8f", v.vertex, d);
        }
    }
    cut_to_vertices(fresh, type, a[0], a[1]);
    // The comparison and the first print read the old record, so they must come before
    // replace_slot_record.
    const bool differ = fix_solid_debug && !same_curve(old, old_type, fresh, type);
    if (differ) {
        fix_message(Fix_Channel::Trace, "srev type4 original edge");
        print_curve_record(old, old_type);
    }
    replace_slot_record(c.block, curve, type, fresh);
    if (differ) {
        fix_message(Fix_Channel::Trace, "srev type4 modded edge");
        print_curve_record(fresh, type);
    }
    return 0;
}
