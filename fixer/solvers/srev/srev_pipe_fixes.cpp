/*
 * Reshapes a srev's axis and generator so that it meets its neighbour along a circle, then has
 * refit_shared_edges bring the common edges onto the result. fix_srev_type7 picks the route from
 * the kinds of the two surfaces; the echo routes leave the surfaces alone. Edges go through one of
 * two routines: fix_srev_type7_edge projects the vertices onto S and rebuilds the curve from them,
 * while fix_srev_type7cs_edge starts from a circle at a given u and brings the vertices to it. The
 * marks in vertex_data carry over from edge to edge and tell the second routine whether a vertex
 * may still move. Surfaces must be in place before edges are refitted, and a -1 undoes nothing
 * already written.
 */
#include "fixer/solvers/srev/srev_pipe_fixes.h"

#include <cmath>
#include <cstdio>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/srev/srev_edge_refit.h"
#include "fixer/solvers/srev_geometry.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/tcyl_direction.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

// Below this a centre's distance from the new axis gives it no direction.
constexpr double kNoLength = 1e-9;

// Both subscripts are used unchecked, so face must be a valid row and index one of that row's
// constraints.
int neighbour_of(const Fix_Context& c, int face, int index)
{
    return c.records[face].constraints[index].surf_gco_id;
}

void trace_points(Fix_Channel channel, const char* heading, const Vec3& a, const Vec3& b)
{
    fix_message(channel, "%s", heading);
    fix_message(channel, "%-.8f %-.8f %-.8f, %-.8f %-.8f %-.8f", a.x, a.y, a.z, b.x, b.y, b.z);
}

// The foot of P on a string (its two-point line extended), with its distance.
bool foot_on(const GCO_String* s, const Vec3& P, Vec3* F, double* t, double* d)
{
    const double p[3] = {P.x, P.y, P.z};
    double f[3];
    // F is written only on success. For a generator string, t later serves as the u at which the
    // circular edge is taken, so it has to be measured again once the generator's points change.
    if (project_point_to_string(s, p, f, t, d) != 0) return false;
    *F = at(f);
    return true;
}

bool moved_more_than(const Vec3& a, const Vec3& b, double tol)
{
    return !same_point(a, b, tol);
}

} // namespace

// F is found first because K is measured from it. With X = (3,4,5), n = x, Q the origin and m = z,
// F is (0,0,5) and K is (0,4,5). When n and m are square to each other, as here, K - F is the
// common perpendicular of the lines; otherwise the two points need not be the closest pair.
void line_pair_feet(const Vec3& X, const Vec3& n, const Vec3& Q, const Vec3& m, Vec3* K, Vec3* F)
{
    *F = add(Q, scale(m, dot(sub(X, Q), m)));
    *K = add(X, scale(n, dot(sub(*F, X), n)));
}

int fix_srev_type7(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = neighbour_of(c, face, index);
    GCO_Srev *s = srev_of(c.block, srev), *n = srev_of(c.block, neighbour);
    // A tcyl neighbour is settled before the generators are compared. Two srevs need one straight
    // and one circular generator; two of the same kind end in the error below with nothing
    // changed.
    if (tcyl_of(c.block, neighbour)) return fix_srev_type7t(c, face, srev, index);
    const int own = generator_kind(s), other = generator_kind(n);
    if (s && n && own == GCO_CONIC && other == GCO_STRING)
        return fix_srev_type7c(c, face, srev, index);
    if (s && n && own == GCO_STRING && other == GCO_CONIC)
        return fix_srev_type7s(c, face, srev, index);
    fix_message(Fix_Channel::Error, "Error in srev type7 surfaces or generator curves");
    return -1;
}

int fix_srev_type7t(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = neighbour_of(c, face, index);
    const GCO_Tcyl* t = tcyl_of(c.block, neighbour);
    GCO_Srev* s = srev_of(c.block, srev);
    if (!t || !s) return -1;
    const GCO_Conic* circle = conic_of(t->generator);
    if (generator_kind(s) != GCO_STRING || !circle) {
        fix_message(Fix_Channel::Error, "Error in srev type7t generator curves");
        return -1;
    }
    Vec3 S, E, D;
    if (!generator_line(s, &S, &E)) {
        fix_message(Fix_Channel::Error, "Error in srev type7t generator curve");
        return -1;
    }
    double lo, hi;
    Axis axis;
    Vec3 g;
    if (tcyl_line_direction(t, &D, &lo, &hi) != 0 || !srev_axis_line(s, &axis) ||
        !swept::line_of(string_of(s->generator), &S, &E, &g))
        return -1;
    const Vec3 P = conic_frame(circle).c;
    const double R = circle->hmajor;
    trace_points(Fix_Channel::Trace, "srev type7t original axis", axis.a0, axis.a1);
    trace_points(Fix_Channel::Trace, "srev type7t original generator", S, E);
    // Each old axis end is projected onto the line through the circle's centre along D, so it
    // keeps its level along that line. With P the origin and D = z, an end at (0.2,0,5) goes to
    // (0,0,5).
    const Vec3 A0 = add(P, scale(D, dot(sub(axis.a0, P), D)));
    const Vec3 A1 = add(P, scale(D, dot(sub(axis.a1, P), D)));
    set_srev_axis(s, A0, A1);
    // The cylinder of radius R in the start point's half-plane.
    Vec3 FS, FE;
    double tt, d;
    // The feet are taken on s->axis after set_srev_axis, so they lie on the new axis. S and E are
    // still the old generator ends.
    if (!foot_on(s->axis, S, &FS, &tt, &d)) return -1;
    Vec3 r = sub(S, FS);
    if (vec_normalise(&r) != 0 || !foot_on(s->axis, E, &FE, &tt, &d)) return -1;
    // The one direction r serves both ends, which makes the generator parallel to the axis and
    // keeps it in a single half-plane. With R = 10, ends at 9.8 and 10.3 from the axis both land
    // at 10, each at its old level.
    const Vec3 S2 = add(FS, scale(r, R)), E2 = add(FE, scale(r, R));
    set_generator_line(s, S2, E2);
    trace_points(Fix_Channel::Trace, "srev type7t modded axis", A0, A1);
    trace_points(Fix_Channel::Trace, "srev type7t modded generator", S2, E2);
    const Shared_Edge_Text text{"Error in refix of srev type7t edge %d",
                                "Error in location of srev type7t constraint edge",
                                Fix_Channel::Error, Fix_Channel::Error};
    return refit_shared_edges(c, face, srev, neighbour, text,
                              [&](int row) { return fix_srev_type7_edge(c, srev, row); });
}

namespace {

// The iso kind of an edge curve on S: 2 a line on a straight generator, 1 a
// circle square to the axis, 0 neither; -1 for an axis with no direction.
int type7_iso_kind(const GCO_Srev* s, void* curve, int type)
{
    // The result doubles as a subscript in type7_vertices: kind 1 holds uv[0], kind 2 holds uv[1].
    // Renumbering the kinds would make the wrong parameter be held.
    double ends[6], dir[3];
    if (line_string_direction(s->axis, ends, dir) != 0) return -1;
    // A line is taken as a meridian on the strength of the straight generator alone; its own
    // direction is not compared.
    if (type == GCO_STRING) return generator_kind(s) == GCO_STRING ? 2 : 0;
    if (type != GCO_CONIC) return 0;
    // The absolute value accepts a circle running either way round the axis. A cosine within 1e-7
    // of 1 allows a tilt of about 4.5e-4 radians, or 0.026 degrees.
    const Vec3 z = conic_normal(static_cast<GCO_Conic*>(curve));
    return std::fabs(std::fabs(dot(z, at(dir))) - 1.0) < 1e-7 ? 1 : 0;
}

// Both vertices onto S, the second on the first's parallel (iso 1) or
// meridian (iso 2). false when a projection or evaluation failed.
bool type7_vertices(const Fix_Context& c, int srev, int edge_row, int iso, int curve, Vec3 P[2],
                    double u[2])
{
    double uv0[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        GCO_Vertex* v = vertex_of_row(c, row);
        if (!v) return false;
        trace_vertex_already_set(c.vertex_data[row]);
        const double p[3] = {v->org.x, v->org.y, v->org.z};
        double R[9], uv[2], Q[3];
        if (project_point_to_surface(p, c.block->gco_data, srev, 1e-8, 0, 1, R, uv) != 0)
            return false;
        // The first vertex keeps its own projection and fixes the shared parameter. If it projects
        // to (0.30, 1.2) and the second to (0.31, 2.5), iso 1 puts the second at (0.30, 2.5), so
        // both sit on one parallel; iso 0 leaves both as projected.
        if (i == 0) {
            uv0[0] = uv[0];
            uv0[1] = uv[1];
        } else if (iso == 1 || iso == 2) {
            uv[iso - 1] = uv0[iso - 1];
        }
        if (eval_surface_pts(c.block->gco_data, srev, 1, uv, Q) != 0) return false;
        char head[64];
        std::snprintf(head, sizeof head, "srev type7 vertex %d shift ", c.vertex_data[row].vertex);
        trace_shift(Fix_Channel::Trace, head, v->org, at(Q));
        // Each vertex is moved and marked within its own pass, so a failure on the second leaves
        // the first already shifted. The earlier fix state does not hold a vertex back here,
        // unlike in place_on_circle.
        v->org = at(Q);
        P[i] = at(Q);
        u[i] = uv[0];
        mark_on_curve(c.vertex_data[row], curve, i);
    }
    return true;
}

// The type 7 messages name their procedure ("7" or "7cs") on their channel.
struct Circle_Text {
    const char* name;
    Fix_Channel channel;
};

// S's parallel circle at u, run the way the old conic runs; null (with its
// message when S gives no conic there) on failure.
GCO_Conic* parallel_like(GCO_Srev* s, double u, const GCO_Conic* old, const Circle_Text& text)
{
    int type = 0;
    void* made = nullptr;
    if (!s || extract_srev_iso_curve(s, 1, u, 0, &type, &made) != 0) return nullptr;
    // The extracted curve belongs to this function until it is returned, so one of another type is
    // released under the type it came back with.
    if (type != GCO_CONIC) {
        free_curve_record(type, made);
        fix_message(text.channel, "Error in support for srev type7 iso v curve type");
        return nullptr;
    }
    auto* fresh = static_cast<GCO_Conic*>(made);
    // The sense must match the old edge, because the circle is later cut from the first vertex's
    // angle to the second's. A quarter arc from 0 to 90 degrees, measured on a circle with the
    // opposite normal, would read 0 to 270 and cover the other three quarters.
    if (dot(conic_normal(fresh), conic_normal(old)) < 0.0) reverse_conic(&fresh);
    return fresh;
}

// The new circle cut to the vertices' angles takes the old one's slot.
void install_circle(const Fix_Context& c, int curve, GCO_Conic* old, GCO_Conic* fresh,
                    const double a[2], const Circle_Text& text)
{
    // The angles are in edge order, start vertex first, and are measured on fresh after any
    // reversal. Once the slot is replaced the block holds fresh, so callers neither free it nor go
    // on using old.
    set_conic_range(fresh, a[0], a[1]);
    if (fix_solid_debug) {
        fix_message(text.channel, "srev type %s iso u edge original conic :-", text.name);
        print_conic(old);
        fix_message(text.channel, "srev type %s iso u edge modified conic :-", text.name);
        print_conic(fresh);
    }
    replace_slot_record(c.block, curve, GCO_CONIC, fresh);
}

// A parallel-circle edge rebuilt as S's circle through the first vertex.
int type7_circle(const Fix_Context& c, GCO_Srev* s, int curve, const Vec3 P[2], double u)
{
    const Circle_Text text{"7", Fix_Channel::Error};
    auto* old = static_cast<GCO_Conic*>(c.block->gco_data[curve].entity);
    GCO_Conic* fresh = parallel_like(s, u, old, text);
    if (!fresh) return -1;
    // Both points already lie on S at the same u, so the projection serves to read their angles;
    // the feet and distances are dropped. Until install_circle runs, fresh is still owned here and
    // is freed on failure.
    double a[2], foot[3], d;
    for (int i = 0; i < 2; ++i) {
        const double p[3] = {P[i].x, P[i].y, P[i].z};
        if (project_point_to_conic_numeric(fresh, p, foot, &a[i], &d) != 0) {
            free_conic(&fresh);
            return -1;
        }
    }
    install_circle(c, curve, old, fresh, a, {"7", Fix_Channel::Trace});
    return 0;
}

} // namespace

int fix_srev_type7_edge(const Fix_Context& c, int srev, int edge_row)
{
    GCO_Srev* s = srev_of(c.block, srev);
    const int curve = edge_curve(c, edge_row);
    int type = 0;
    void* record = curve_record(c.block, curve, &type);
    if (!s || !record) return -1;
    const int iso = type7_iso_kind(s, record, type);
    Vec3 P[2];
    double u[2];
    // The iso kind is tested first so that an axis without direction stops the fix before a vertex
    // moves. The unsupported curves in the switch are met only afterwards, so a -1 from there
    // comes with both vertices already moved and marked.
    if (iso < 0 || !type7_vertices(c, srev, edge_row, iso, curve, P, u)) return -1;
    fix_message(Fix_Channel::Trace, "srev type7 curve %d fix", curve);
    switch (type) {
    case GCO_STRING: {
        const double ends[6] = {P[0].x, P[0].y, P[0].z, P[1].x, P[1].y, P[1].z};
        return trim_string_to_points(static_cast<GCO_String*>(record), ends, Vec3{0, 0, 0});
    }
    case GCO_PCURVE:
        fix_message(Fix_Channel::Error, "Error in support for srev type7 curve ");
        return -1;
    case GCO_CONIC:
        // u[0] stands for both ends, since iso 1 made the second vertex take the first one's u.
        if (iso == 1) return type7_circle(c, s, curve, P, u[0]);
        fix_message(Fix_Channel::Error, "Error in support for srev type7 non iso conic curve");
        return -1;
    default: return -1;
    }
}

namespace {

// 7c: the torus's new axis, square to the neighbour's axis in the plane of
// both, its circle's new centre and the neighbour's radius there.
struct Torus_Fit {
    Vec3 A[2];   // new axis points
    Vec3 K2, F;  // foot of F on the new axis, foot of A0' on the neighbour's axis
    Vec3 C2;     // new circle centre
    double M, L; // the centre's distance from the new axis, before and after
};

bool torus_fit(const Axis& own, const Axis& other, const Vec3& C, Torus_Fit* f)
{
    Vec3 K, F, l, g2;
    line_pair_feet(own.a0, own.d, other.a0, other.d, &K, &F);
    // g2 is own.d with its part along other.d removed, so it is square to the neighbour's axis and
    // keeps the old sense. For other.d = z and own.d = (0.8,0,0.6), g2 is x. Parallel axes leave
    // nothing after the removal.
    if (vec_cross_unit(own.d, other.d, &l, 1e-5) != 0 || vec_cross_unit(other.d, l, &g2, 1e-5) != 0)
        return false; // parallel axes
    // Both ends are projected onto the line through K along g2, so a tilted axis comes out
    // shorter: at a direction cosine of 0.8, a length of 10 becomes 8.
    f->A[0] = add(K, scale(g2, dot(sub(own.a0, K), g2)));
    f->A[1] = add(K, scale(g2, dot(sub(own.a1, K), g2)));
    // Now that the lines are square to each other, F is the same whichever point of the new axis
    // is used, and K2 - F is the common perpendicular whose length becomes L.
    line_pair_feet(f->A[0], g2, other.a0, other.d, &f->K2, &f->F);
    // The centre's foot on the new axis (its line, as the axis string extends).
    const double a[3] = {f->A[0].x, f->A[0].y, f->A[0].z}, b[3] = {f->A[1].x, f->A[1].y, f->A[1].z};
    const double p[3] = {C.x, C.y, C.z};
    double FC[3], t;
    project_point_to_segment(a, b, p, 3, FC, &t, &f->M);
    // A centre on the new axis has no direction to keep.
    if (f->M < kNoLength) return false;
    f->L = distance3(f->K2, f->F);
    // The centre keeps its direction from the new axis, but its distance becomes the gap between
    // the two axes. With M = 50 and L = 48 the offset is scaled by 0.96. It is laid off from K2,
    // so the centre also slides along the axis to the neighbour's level.
    f->C2 = add(f->K2, scale(sub(C, at(FC)), f->L / f->M));
    return true;
}

} // namespace

int fix_srev_type7c(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = neighbour_of(c, face, index);
    GCO_Srev *s = srev_of(c.block, srev), *n = srev_of(c.block, neighbour);
    if (!s || !n) return -1;
    if (generator_kind(n) != GCO_STRING || generator_kind(s) != GCO_CONIC) {
        fix_message(Fix_Channel::Info_Trace, "Error in srev type7c generator curves");
        return -1;
    }
    Vec3 G0, G1;
    if (!generator_line(n, &G0, &G1)) {
        fix_message(Fix_Channel::Info_Trace, "Error in srev type7c generator curve");
        return -1;
    }
    auto* conic = static_cast<GCO_Conic*>(s->generator->curve);
    Conic_Frame f = conic_frame(conic);
    Axis own, other;
    Torus_Fit fit;
    if (!srev_axis_line(s, &own) || !srev_axis_line(n, &other) || !torus_fit(own, other, f.c, &fit))
        return -1;
    trace_points(Fix_Channel::Info_Trace, "srev type7c original axis", fit.A[0], fit.A[1]);
    set_srev_axis(s, fit.A[0], fit.A[1]);
    trace_points(Fix_Channel::Info_Trace, "srev type7c modded axis", fit.A[0], fit.A[1]);
    // The limits here and for the radius below decide only what is reported; the change is applied
    // whatever its size.
    if (std::fabs(fit.M - fit.L) > 0.01)
        fix_message(Fix_Channel::Info_Trace, "type7c surface fix - offset change from %.8f to %.8f",
                    fit.M, fit.L);
    Vec3 foot;
    double sigma, radius;
    // Measured from the neighbour's axis at the contact level, the distance to its generator line
    // becomes the circle's radius, and sigma marks where on that generator the shared circle lies.
    // The neighbour is not altered, so sigma stays valid for the edge refit.
    if (!foot_on(string_of(n->generator), fit.F, &foot, &sigma, &radius)) return -1;
    if (std::fabs(radius - conic->hmajor) > 0.001)
        fix_message(Fix_Channel::Info_Trace, "type7c surface fix - radius change from %.8f to %.8f",
                    conic->hmajor, radius);
    // The circle's plane turned to hold the direction to the new axis.
    const Vec3 w = sub(fit.K2, fit.C2);
    Vec3 l2;
    // The new normal is the old one less its part along w; x and y are then rebuilt square to it,
    // with x staying as near its old direction as the plane allows. Axes that meet give L = 0, so
    // C2 falls on K2 and w has no length to work with.
    if (vec_cross_unit(f.n, w, &l2, 1e-5) != 0 || vec_cross_unit(w, l2, &f.n, 1e-5) != 0 ||
        vec_cross_unit(f.n, f.x, &f.y, 1e-5) != 0 || vec_cross_unit(f.y, f.n, &f.x, 1e-5) != 0)
        return -1;
    if (fix_solid_debug) {
        fix_message(Fix_Channel::Info_Trace, "srev type7c original conic");
        print_conic(conic);
    }
    if (set_conic_frame(conic, fit.C2, f.x, f.y) != 0) return -1;
    conic->hmajor = radius;
    // The conic was edited in place through its pointer, so this call has to follow both the frame
    // and the radius.
    srev_changed(s);
    if (fix_solid_debug) {
        fix_message(Fix_Channel::Info_Trace, "srev type7c modded conic");
        print_conic(conic);
    }
    const Shared_Edge_Text text{"Error in refix of srev type7c edge %d",
                                "Error in location of srev type7c constraint edge",
                                Fix_Channel::Info_Trace, Fix_Channel::Info_Trace};
    // The neighbour has the straight generator, so the shared circle is taken from it and not from
    // S. In fix_srev_type7s the roles are swapped.
    return refit_shared_edges(c, face, srev, neighbour, text, [&](int row) {
        return fix_srev_type7cs_edge(c, neighbour, row, sigma);
    });
}

namespace {

// 7s: the line (P0, n) of the new axis, tangent to the neighbour's spine
// circle (or through the circle's centre when that lies on the neighbour's
// axis).
bool cylinder_axis(const GCO_Srev* s, const GCO_Srev* n, const Vec3& Cn, const Axis& own,
                   const Axis& other, Vec3* P0, Vec3* dir)
{
    Vec3 Fn, Fa, Fb, m, w, r;
    double t, R0, d;
    if (!foot_on(n->axis, Cn, &Fn, &t, &R0)) return false;
    const Vec3 h = other.d, g = own.d;
    // With the circle's centre on the neighbour's axis there is no spine circle to be tangent to.
    // The axis then goes through the centre, along the part of S's direction that is square to h;
    // an S axis parallel to h fails.
    if (R0 < 1e-5) {
        *P0 = Cn;
        return vec_cross_unit(h, g, &m, 1e-5) == 0 && vec_cross_unit(m, h, dir, 1e-5) == 0;
    }
    r = sub(Cn, Fn);
    Vec3 across;
    if (vec_normalise(&r) != 0 || vec_cross_unit(h, r, &across, 1e-5) != 0) return false;
    // This reads S's axis as it was, so it must run before set_srev_axis. Fa is the point of S's
    // axis nearest Fn, and w points to it squarely from the neighbour's axis. Take h = z, Fn the
    // origin, R0 = 50 and Fa = (48,0,1): w is x, P0 is (50,0,0) and the tangent m is y, turned to
    // -y if S ran that way.
    if (!foot_on(s->axis, Fn, &Fa, &t, &d) || !foot_on(n->axis, Fa, &Fb, &t, &d)) return false;
    w = sub(Fa, Fb);
    if (vec_normalise(&w) != 0 || vec_cross_unit(h, w, &m, 1e-5) != 0) return false;
    *P0 = add(Fn, scale(w, R0));
    *dir = dot(m, g) < 0.0 ? scale(m, -1.0) : m;
    return true;
}

} // namespace

int fix_srev_type7s(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = neighbour_of(c, face, index);
    fix_message(Fix_Channel::Trace, "srev type7s constraint - %d fixed to %d", srev, neighbour);
    GCO_Srev *s = srev_of(c.block, srev), *n = srev_of(c.block, neighbour);
    if (!s || !n) return -1;
    if (generator_kind(s) != GCO_STRING || generator_kind(n) != GCO_CONIC) {
        fix_message(Fix_Channel::Trace, "Error in srev type7ss generator curves");
        return -1;
    }
    Vec3 S, E, g;
    if (!swept::line_of(string_of(s->generator), &S, &E, &g)) {
        fix_message(Fix_Channel::Error, "Error in srev type7s generator curve");
        return -1;
    }
    const auto* circle = static_cast<const GCO_Conic*>(n->generator->curve);
    const Vec3 Cn = conic_frame(circle).c;
    const double rho = circle->hmajor;
    Axis own, other;
    Vec3 foot, P0, dir;
    double t, d0, d1;
    if (!srev_axis_line(s, &own) || !srev_axis_line(n, &other) ||
        !foot_on(string_of(s->generator), own.a0, &foot, &t, &d0) ||
        !foot_on(string_of(s->generator), own.a1, &foot, &t, &d1))
        return -1;
    // Equal distances from both axis ends to the generator line are the test for a cylinder.
    // Distances of 10 and 10.02 are refused, and this happens before S is touched.
    if (std::fabs(d0 - d1) > 0.01) {
        fix_message(Fix_Channel::Trace, "Error in srev type7ss srev definition");
        return -1;
    }
    if (!cylinder_axis(s, n, Cn, own, other, &P0, &dir)) return -1;
    const Vec3 A0 = add(P0, scale(dir, dot(sub(own.a0, P0), dir)));
    const Vec3 A1 = add(P0, scale(dir, dot(sub(own.a1, P0), dir)));
    if (moved_more_than(A0, own.a0, 1e-8) || moved_more_than(A1, own.a1, 1e-8)) {
        trace_points(Fix_Channel::Trace, "srev type7s original axis", own.a0, own.a1);
        trace_points(Fix_Channel::Trace, "srev type7s modified axis", A0, A1);
    }
    set_srev_axis(s, A0, A1);
    Vec3 FS, FE;
    if (!foot_on(s->axis, S, &FS, &t, &d0)) return -1;
    // As in fix_srev_type7t, the start point's direction from the new axis is used for both ends,
    // here at the neighbour's circle radius rho.
    Vec3 r = sub(S, FS);
    if (vec_normalise(&r) != 0 || !foot_on(s->axis, E, &FE, &t, &d0)) return -1;
    const Vec3 S2 = add(FS, scale(r, rho)), E2 = add(FE, scale(r, rho));
    set_generator_line(s, S2, E2);
    if (moved_more_than(S2, S, 1e-8) || moved_more_than(E2, E, 1e-8)) {
        trace_points(Fix_Channel::Trace, "srev type7s original generator", S, E);
        trace_points(Fix_Channel::Trace, "srev type7s modded generator", S2, E2);
    }
    double sigma;
    // Taken on the new generator, since the parameter must belong to the line that the edge refit
    // will read. It gives the level of the neighbour's circle centre along S.
    if (!foot_on(string_of(s->generator), Cn, &foot, &sigma, &d0)) return -1;
    const Shared_Edge_Text text{"Error in refix of srev type7s edge %d",
                                "Error in location of srev type7s constraint edge",
                                Fix_Channel::Error, Fix_Channel::Error};
    return refit_shared_edges(c, face, srev, neighbour, text,
                              [&](int row) { return fix_srev_type7cs_edge(c, srev, row, sigma); });
}

int fix_srev_echo_type7(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = neighbour_of(c, face, index);
    const bool tcyl = tcyl_of(c.block, neighbour) != nullptr;
    if (!tcyl && !srev_of(c.block, neighbour)) return -1;
    const Shared_Edge_Text text{"Error in refix of srev echo type7 edge %d",
                                "Error in location of srev echo type7 constraint edge",
                                Fix_Channel::Error, Fix_Channel::Error};
    return refit_shared_edges(c, face, srev, neighbour, text, [&](int row) {
        return tcyl ? fix_srev_type7_edge(c, srev, row)
                    : fix_srev_echo_type7s(c, srev, neighbour, row);
    });
}

int fix_srev_echo_type7s(const Fix_Context& c, int srev, int neighbour, int edge_row)
{
    // S is preferred when both generators are straight. With neither straight, base is -1 and
    // there is no srev to take the circle from.
    const int base = generator_kind(srev_of(c.block, srev)) == GCO_STRING        ? srev
                     : generator_kind(srev_of(c.block, neighbour)) == GCO_STRING ? neighbour
                                                                                 : -1;
    GCO_Srev* b = srev_of(c.block, base);
    if (!b) return -1;
    double u[2];
    int kind[2];
    for (int i = 0; i < 2; ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        const GCO_Vertex* v = vertex_of_row(c, row);
        double R[9], uv[2];
        const double p[3] = {v ? v->org.x : 0, v ? v->org.y : 0, v ? v->org.z : 0};
        if (!v || project_point_to_srev(p, b, 1e-9, 0, 1, R, uv) != 0) return -1;
        u[i] = uv[0];
        const Vertex_Data& entry = c.vertex_data[row];
        // Kind 2 means the vertex dictates u, kind 1 that it has a preference, kind 0 that it is
        // free. A vertex on one curve drops from 2 to 1 when that curve's tangent has a cosine
        // above 0.1, an angle below about 84 degrees, with the vector at R + 6.
        kind[i] = entry.fix_state != 0 ? 2 : 0;
        Vec3 foot, T;
        double t;
        const Vec3 Sv = at(R + 6);
        if (entry.fix_state == 1 &&
            curve_tangent_at(c.block, entry.fix_ref[0], v->org, &foot, &t, &T) == 0 &&
            dot(Sv, Sv) > 1e-7 && dot(T, T) > 1e-8 && dot(Sv, T) / (norm(Sv) * norm(T)) > 0.1)
            kind[i] = 1;
    }
    // The higher kind decides and equal kinds share the mean. With u of 0.40 and 0.44, a kind 2 or
    // 1 first vertex against a free second gives 0.40, while two free ones give 0.42. Two of kind
    // 2 also get the mean, with a message in debug runs if they differ by more than 1e-4.
    double x = 0.5 * (u[0] + u[1]);
    if (kind[0] == 2 && kind[1] == 2) {
        if (std::fabs(u[0] - u[1]) > 1e-4 && fix_solid_debug)
            print_error_message("Edge ype 7s vertex Error - over constrained vertices\n");
    } else if (kind[0] == 2 || kind[1] == 2) {
        x = kind[0] == 2 ? u[0] : u[1];
    } else if (kind[0] != kind[1]) {
        x = kind[0] == 1 ? u[0] : u[1];
    }
    return fix_srev_type7cs_edge(c, base, edge_row, x);
}

namespace {

void trace_7cs_shift(int vertex, const Vec3& from, const Vec3& to)
{
    if (moved_more_than(from, to, 1e-8))
        fix_message(Fix_Channel::Info_Trace, "type7cs vertex %d shift %.8f %.8f %.8f", vertex,
                    to.x - from.x, to.y - from.y, to.z - from.z);
}

// One vertex against the new circle: free ones onto it, those on a curve of
// their own to where that curve meets it, others left. Its angle in *a.
bool place_on_circle(const Fix_Context& c, GCO_Conic* circle, int curve, int row, int end,
                     double* a)
{
    Vertex_Data& entry = c.vertex_data[row];
    GCO_Vertex* v = vertex_of_row(c, row);
    double foot[3], d;
    const double p[3] = {v ? v->org.x : 0, v ? v->org.y : 0, v ? v->org.z : 0};
    if (!v || project_point_to_conic_numeric(circle, p, foot, a, &d) != 0) return false;
    if (entry.fix_state == 1) {
        fix_message(Fix_Channel::Info_Trace, "Vertex constrained to %d", entry.fix_ref[0]);
        int type = 0;
        void* h = curve_record(c.block, entry.fix_ref[0], &type);
        // The foot on the circle is the starting value for the crossing, which then overwrites X.
        // The vertex is not moved until the crossing has been found.
        double X[3] = {foot[0], foot[1], foot[2]}, t;
        if (!h || intersect_conic_surface(h, type, circle, X, 1e-9, &t) != 0) return false;
        fix_message(Fix_Channel::Info_Trace, "srev type7cs vertex %d constrained to %d and %d",
                    entry.vertex, entry.fix_ref[0], curve);
        trace_7cs_shift(entry.vertex, v->org, at(X));
        v->org = at(X);
        // The angle read earlier was that of the foot, so it is read again at the crossing;
        // otherwise the arc would end beside the vertex.
        if (project_point_to_conic_numeric(circle, X, foot, a, &d) != 0) return false;
        mark_crossing(entry, curve, end);
    } else if (entry.fix_state <= 0) {
        trace_7cs_shift(entry.vertex, v->org, at(foot));
        v->org = at(foot);
        mark_on_curve(entry, curve, end);
    } else {
        // A vertex fixed by earlier edges stays put and still counts as success. The angle
        // returned is that of its foot on the circle, so the distance reported here is the gap
        // left between the arc's end and the vertex.
        fix_message(Fix_Channel::Info_Trace, "Vertex %d already constrained to %d, %d",
                    entry.vertex, entry.fix_ref[0], entry.fix_ref[1]);
        if (moved_more_than(v->org, at(foot), 1e-8))
            fix_message(Fix_Channel::Info_Trace, "type7cs fixed vertex error %.8f %.8f %.8f",
                        foot[0] - v->org.x, foot[1] - v->org.y, foot[2] - v->org.z);
    }
    return true;
}

} // namespace

int fix_srev_type7cs_edge(const Fix_Context& c, int srev, int edge_row, double u)
{
    const int curve = edge_curve(c, edge_row);
    fix_message(Fix_Channel::Info_Trace, "srev type7 curve %d fix", curve);
    auto* old = fixer_record<GCO_Conic>(c.block, curve, GCO_CONIC);
    if (!old) {
        fix_message(Fix_Channel::Info_Trace,
                    "Error in support for srev type7cs non iso conic curve");
        return -1;
    }
    const Circle_Text text{"7cs", Fix_Channel::Info_Trace};
    GCO_Conic* fresh = parallel_like(srev_of(c.block, srev), u, old, text);
    if (!fresh) return -1;
    double a[2];
    for (int i = 0; i < 2; ++i)
        if (!place_on_circle(c, fresh, curve, edge_vertex_row(c, edge_row, i), i, &a[i])) {
            // The old circle is still in its slot at this point, so only the new one is dropped. A
            // first vertex that was already placed keeps its new position and mark.
            free_conic(&fresh);
            return -1;
        }
    install_circle(c, curve, old, fresh, a, text);
    return 0;
}
