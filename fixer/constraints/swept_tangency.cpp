/*
 * Decides whether two swept surfaces, or a swept surface and a plane, touch within x, and finds
 * the parameters of the contact. The tests reduce the records to an axis, a generator line, a
 * circle frame or a direction and compare angles and distances. They mostly build a point of the
 * contact, which on_srev and on_tcyl turn back into surface parameters. compare_tcyl_srev hands a
 * pair on to the line or circle relation, which may hand it on again to a narrower test. The same
 * x bounds lengths and differences of cosines. Some paths write an output before their last check,
 * so read p1 and p2 only after looking at the returned code.
 */
#include "fixer/constraints/swept_tangency.h"

#include <cmath>

#include "geometry/brep/curve_helpers.h"
#include "geometry/topology/fixer_access.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/constraints/swept_geometry.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/tcyl_direction.h"
#include "runtime/messages.h"

using namespace swept;

namespace {

// The sign of the normal depends on the order of uvec and vvec, so callers take absolute values,
// or use n twice so that its sign cancels.
bool plane_normal(const GCO_Plane* plane, Vec3* n)
{
    return plane && vec_cross_unit(plane->uvec, plane->vvec, n, 1e-8) == 0;
}

// (u, v) of the point's foot on the srev or tcyl, and the foot.
template <typename S, int (*Project)(const double*, S*, double, int, int, double*, double*)>
bool foot_on(S* s, const Vec3& p, double tol, double* uv, Vec3* foot = nullptr)
{
    const double q[3] = {p.x, p.y, p.z};
    // Only the first three of the nine values are read, as the foot.
    double r[9];
    if (Project(q, s, tol, 0, 1, r, uv) != 0) return false;
    if (foot) *foot = at(r);
    return true;
}
bool on_srev(GCO_Srev* s, const Vec3& p, double tol, double* uv, Vec3* foot = nullptr)
{
    return foot_on<GCO_Srev, project_point_to_srev>(s, p, tol, uv, foot);
}
bool on_tcyl(GCO_Tcyl* t, const Vec3& p, double tol, double* uv, Vec3* foot = nullptr)
{
    return foot_on<GCO_Tcyl, project_point_to_tcyl>(t, p, tol, uv, foot);
}

// Distance of p from the axis segment's line, and p's parameter on it
// (0 at a0, 1 at a1).
double axis_distance(const Axis& axis, const Vec3& p, double* t = nullptr)
{
    double foot[3], s, d;
    const double a0[3] = {axis.a0.x, axis.a0.y, axis.a0.z};
    const double a1[3] = {axis.a1.x, axis.a1.y, axis.a1.z};
    const double q[3] = {p.x, p.y, p.z};
    project_point_to_segment(a0, a1, q, 3, foot, &s, &d);
    if (t) *t = s;
    return d;
}

} // namespace

// A straight generator can only give a meridian contact and an arc only a parallel circle; any
// other generator answers SREV_PLANE_NONE.
int srev_plane_tangency(GCO_Srev* s, const GCO_Plane* plane, double x, double* p)
{
    Vec3 n;
    Axis axis;
    if (!s || !plane_normal(plane, &n) || !srev_axis(s, &axis)) return SREV_PLANE_NONE;
    Vec3 g0, g1, gd;
    if (line_generator(s->generator, &g0, &g1, &gd)) {
        // A plane at the generator's distance from both axis ends touches
        // the cone or cylinder along a meridian; the foot of the axis end on
        // the plane lies on that meridian.
        for (const Vec3& a : {axis.a0, axis.a1}) {
            // rho is measured square to the generator, so it is not the cone's radius at that axis
            // end. For a cone with its apex at a0, a half angle of 30 degrees and an axis of
            // length 1, rho is 0 at a0 and 0.5 at a1, just as far as a tangent plane lies from
            // them. One end alone would also accept planes that merely pass it at the right
            // distance.
            const double rho = line_distance(g0, gd, a);
            if (std::fabs(std::fabs(dot(sub(a, plane->org), n)) - rho) > x) return SREV_PLANE_NONE;
        }
        // The signed distance multiplies the same n it was measured along, so the foot is the same
        // whichever way n points.
        const Vec3 touch = sub(axis.a1, scale(n, dot(sub(axis.a1, plane->org), n)));
        double uv[2];
        if (!on_srev(s, touch, x, uv)) return SREV_PLANE_NONE;
        *p = uv[1];
        return SREV_PLANE_MERIDIAN;
    }
    const GCO_Conic* arc = arc_of(s->generator);
    if (!arc) return SREV_PLANE_NONE;
    // A parallel circle lies in a plane square to the axis, so n must run along it. The bound is
    // on the cosine: x = 1e-4 lets through a tilt of about 0.014 radians.
    if (std::fabs(std::fabs(dot(n, axis.d)) - 1.0) > x) return SREV_PLANE_NONE;
    const Conic_Frame c = conic_frame(arc);
    const double h = dot(sub(c.c, plane->org), n);
    // The arc touches the plane when its centre is one radius away: r = 2 needs h = 2 or -2. The
    // contact is then the centre moved by h along n, and its u names the whole circle.
    if (std::fabs(std::fabs(h) - c.r) > x) return SREV_PLANE_NONE;
    double uv[2];
    if (!on_srev(s, sub(c.c, scale(n, h)), x, uv)) return SREV_PLANE_NONE;
    *p = uv[0];
    return SREV_PLANE_CIRCLE;
}

int tcyl_plane_tangency(GCO_Tcyl* t, const GCO_Plane* plane, double x, GCO_Block* block, int v1,
                        int v2, double* p)
{
    Vec3 td, n;
    double lo, hi;
    // lo and hi are filled because the call wants them; nothing here reads them. A missing
    // direction or normal gets its own code, apart from a plain lack of contact.
    if (!t || tcyl_line_direction(t, &td, &lo, &hi) != 0 || !plane_normal(plane, &n))
        return TCYL_PLANE_DEGENERATE;
    // a is the sine of the angle between the rulings and the plane. From 0.005 up there is no
    // contact, and from 0.001 to 0.005 the distance to the plane is checked too. Below 0.001 the
    // angle decides alone, so the result then rests on v1 and v2 being ends of an edge that lies
    // on the plane.
    const double a = std::fabs(dot(td, n));
    if (a >= 0.005) return TCYL_PLANE_NONE;
    const GCO_Vertex* va = fixer_vertex(block, v1);
    const GCO_Vertex* vb = fixer_vertex(block, v2);
    double uva[2], uvb[2];
    if (!va || !vb || !on_tcyl(t, va->org, x, uva) || !on_tcyl(t, vb->org, x, uvb))
        return TCYL_PLANE_NONE;
    // Both vertices should sit on one ruling, so their u values differ only by noise and the mean
    // evens it out: 0.30 and 0.32 give 0.31.
    const double u = 0.5 * (uva[0] + uvb[0]);
    if (a >= 0.001) {
        // Nearly parallel: the mean ruling must lie on the plane at both vertices.
        const double uv[4] = {u, uva[1], u, uvb[1]};
        double pts[6];
        if (eval_tcyl_pts(t, 2, uv, pts) != 0) return TCYL_PLANE_NONE;
        // A small slope adds up over a long edge. With a = 0.004 and vertices 10 apart along the
        // ruling, its height changes by 0.04, so at least one end is 0.02 or more off the plane.
        for (int k = 0; k < 2; ++k)
            if (std::fabs(dot(sub(at(pts + 3 * k), plane->org), n)) > x) return TCYL_PLANE_NONE;
    }
    *p = u;
    return TCYL_PLANE_RULING;
}

// A tcyl without an arc generator goes to the line relation, which also answers for null
// arguments. An arc against a srev whose generator is no string goes to the circle relation. What
// remains is an arc tcyl against a string srev.
int compare_tcyl_srev(GCO_Tcyl* t, GCO_Srev* s, double x, double* p1, double* p2)
{
    const GCO_Conic* arc = t ? arc_of(t->generator) : nullptr;
    if (!arc || !s) return tcyl_srev_line_relation(t, s, x, p1, p2);
    if (!string_of(s->generator)) return tcyl_srev_circle_relation(t, s, x, p1, p2);
    Vec3 g0, g1, gd, td;
    Axis axis;
    double lo, hi;
    if (!line_generator(s->generator, &g0, &g1, &gd) || !srev_axis(s, &axis) ||
        tcyl_line_direction(t, &td, &lo, &hi) != 0 || !parallel(td, gd, x))
        return TCYL_SREV_NONE;
    const Conic_Frame c = conic_frame(arc);
    // Both surfaces are right circular cylinders here. This test must come before the line
    // relation: for coinciding cylinders of radius 5 the distance check in axial_line_contact, 5 <
    // x + 5, passes, and it would go on to look for a single line of contact.
    if (parallel(axis.d, c.n, x) && parallel(gd, c.n, x)) {
        const Vec3 d = sub(axis.a0, c.c);
        if (std::fabs(dot(d, c.x) + dot(d, c.y)) <= x)
            return std::fabs(axis_distance(axis, g0) - c.r) < x ? TCYL_SREV_SAME_CYLINDER
                                                                : TCYL_SREV_NONE;
    }
    return tcyl_srev_line_relation(t, s, x, p1, p2);
}

namespace {

// T's generator against a cylinder-like S (generator and T's direction both
// parallel to the axis, radius rho): a line of contact parallel to the axis.
int axial_line_contact(GCO_Tcyl* t, GCO_Srev* s, const Axis& axis, double rho, double x, double* p1,
                       double* p2)
{
    if (const GCO_Conic* c = conic_of(t->generator)) {
        const Conic_Frame f = conic_frame(c);
        if (std::fabs(line_distance(axis.a0, axis.d, f.c) - rho) >= x + f.r) return TCYL_SREV_NONE;
        double uv_s[2], uv_t[2];
        Vec3 foot;
        // The centre goes to S first, which gives the point of S's wall nearest to it, and that
        // foot then goes to T. The first step uses x / 10 because its error carries over into the
        // second.
        if (!on_srev(s, f.c, x / 10, uv_s, &foot) || !on_tcyl(t, foot, x, uv_t))
            return TCYL_SREV_NONE;
        *p2 = uv_s[1];
        *p1 = uv_t[0];
        return TCYL_SREV_AXIAL_LINE;
    }
    Vec3 t0, t1, tg;
    if (line_generator(t->generator, &t0, &t1, &tg)) {
        // span is left at full length so that h comes out as a fraction of the generator: with
        // ends 10 apart, h = 0.3 is the point 3 from t0.
        const Vec3 span = sub(t1, t0);
        const double A[3] = {axis.a0.x, axis.a0.y, axis.a0.z},
                     D[3] = {axis.d.x, axis.d.y, axis.d.z};
        const double P[3] = {t0.x, t0.y, t0.z}, G[3] = {span.x, span.y, span.z};
        double s1, h, X[3];
        // Zero means failure for this call, the reverse of the projection and evaluation calls
        // around it.
        if (intersect_lines_3d(A, D, P, G, &s1, &h, X) == 0) return TCYL_SREV_NONE;
        const Vec3 on_gen = add(t0, scale(span, h));
        // T's rulings run parallel to the axis, so the shortest distance from the axis to T's
        // generator line is also its distance from the strip's plane. The strip touches the
        // cylinder when that equals rho.
        if (std::fabs(distance3(at(X), on_gen) - rho) >= x) return TCYL_SREV_NONE;
        double uv[2];
        if (!on_srev(s, on_gen, x, uv)) return TCYL_SREV_NONE;
        *p1 = h;
        *p2 = uv[1];
        return TCYL_SREV_AXIAL_LINE;
    }
    if (pcurve_of(t->generator)) fixer_trace("tcyl srev type 3 pcurve check required\n");
    return TCYL_SREV_NONE;
}

// A tcyl sweeps along a straight direction, so a straight generator makes it a planar strip. The
// three vectors only satisfy the call.
bool flat(const GCO_Tcyl* t)
{
    Vec3 a, b, d;
    return t && line_generator(t->generator, &a, &b, &d);
}

} // namespace

int tcyl_srev_line_relation(GCO_Tcyl* t, GCO_Srev* s, double x, double* p1, double* p2)
{
    if (!t || !s) return TCYL_SREV_NONE;
    if (conic_of(s->generator))
        return flat(t) ? flat_tcyl_circle_srev_relation(t, s, x, p2) : TCYL_SREV_NONE;
    Vec3 g0, g1, gd, td;
    Axis axis;
    double lo, hi;
    if (!line_generator(s->generator, &g0, &g1, &gd) || !srev_axis(s, &axis) ||
        tcyl_line_direction(t, &td, &lo, &hi) != 0)
        return TCYL_SREV_NONE;
    // e is the cosine between S's generator and its axis: 1 for a cylinder, about 0.866 for a cone
    // of half angle 30 degrees. T's rulings can run along S's generators only if they make the
    // same angle with the axis; otherwise just a flat T is tested further.
    const double e = std::fabs(dot(gd, axis.d));
    if (std::fabs(std::fabs(dot(axis.d, td)) - e) > x)
        return flat(t) ? flat_tcyl_line_srev_relation(t, s, x, p1, p2) : TCYL_SREV_NONE;
    if (std::fabs(e - 1.0) < x)
        return axial_line_contact(t, s, axis, axis_distance(axis, g0), x, p1, p2);
    fixer_trace("tcyl srev type 3 cone check required\n");
    return TCYL_SREV_NONE;
}

namespace {

// A right circular T (direction along its circle's normal) against a srev
// whose axis is not parallel to T's: a sphere-like srev inside T, or a
// torus-like srev threaded by it.
int skew_circle_contact(GCO_Srev* s, const Conic_Frame& c, const Vec3& td, const Axis& axis,
                        double x)
{
    // Neither contact found here has parameters to report, so TCYL_SREV_TOUCH and
    // TCYL_SREV_THREADED leave the caller's p1 and p2 unwritten on this path.
    if (!parallel(td, c.n, x)) return TCYL_SREV_NONE;
    const GCO_Conic* sc = arc_of(s->generator);
    if (!sc) return TCYL_SREV_NONE;
    const Conic_Frame f = conic_frame(sc);
    if (std::fabs(f.r - c.r) > x) return TCYL_SREV_NONE;
    Vec3 a, b;
    // a and b become two unit vectors square to the axis. The circle's x axis may run along the
    // srev's axis and give no cross product; its y axis then cannot, so it serves instead.
    if (vec_cross_unit(axis.d, f.x, &a, 1e-8) != 0 && vec_cross_unit(axis.d, f.y, &a, 1e-8) != 0)
        return TCYL_SREV_NONE;
    if (vec_cross_unit(axis.d, a, &b, 1e-8) != 0) return TCYL_SREV_NONE;
    const Vec3 w = sub(axis.a0, f.c);
    // The part of w along the axis drops out: with the axis along z, w = (3, 4, 9) gives m = 5. An
    // m of zero means a sphere, a larger one a torus.
    const double m = std::hypot(dot(w, a), dot(w, b)); // S's circle centre from S's axis
    if (m < x) {
        const Vec3 cc = sub(c.c, f.c);
        // Leaving out the offset along T's normal lets the sphere sit anywhere along T. With equal
        // radii and its centre on T's axis it touches T all round.
        if (std::hypot(dot(cc, c.x), dot(cc, c.y)) < x) return TCYL_SREV_TOUCH;
    }
    if (std::fabs(dot(td, axis.d)) >= x || m < x) return TCYL_SREV_NONE;
    // The axes are square to each other by now, so these two feet are the ends of their common
    // perpendicular. The tube fits when that length equals m: with m = 10 and both radii 2, T's
    // axis must pass 10 from S's axis.
    const Vec3 on_t = add(c.c, scale(td, dot(sub(axis.a0, c.c), td)));
    const Vec3 on_s = add(axis.a0, scale(axis.d, dot(sub(c.c, axis.a0), axis.d)));
    return std::fabs(distance3(on_t, on_s) - m) < x ? TCYL_SREV_THREADED : TCYL_SREV_NONE;
}

// The contact point H of S's generator with a coaxial right cylinder of
// radius r; false when there is none.
bool coaxial_contact(const GCO_Srev* s, const Axis& axis, double r, double x, Vec3* h)
{
    if (const GCO_Conic* sc = conic_of(s->generator)) {
        const Conic_Frame f = conic_frame(sc);
        // The circle touches the cylinder wall from outside or inside: a centre 7 from the axis
        // with radius 2 fits r = 5 and r = 9. The centre itself is handed back, and the caller's
        // projection onto T turns it into the point of contact.
        if (std::fabs(std::fabs(axis_distance(axis, f.c) - r) - f.r) > x) return false;
        *h = f.c;
        return true;
    }
    if (const GCO_String* str = string_of(s->generator)) {
        if (!str->sections || str->sections[0].npts < 2) return false;
        const GCO_String_Section& sec = str->sections[0];
        // Points are packed as x, y, z, so the last of four starts at offset 9. Only the first
        // section is read.
        const Vec3 first = at(sec.points), last = at(sec.points + 3 * (sec.npts - 1));
        const double r0 = axis_distance(axis, first) - r, r1 = axis_distance(axis, last) - r;
        if (std::fabs(r0) > x && std::fabs(r1) > x && r0 * r1 >= 0.0) return false;
        *h = first;
        return true;
    }
    if (pcurve_of(s->generator)) fixer_trace("tcyl srev type 2 pcurve check required\n");
    return false;
}

} // namespace

int tcyl_srev_circle_relation(GCO_Tcyl* t, GCO_Srev* s, double x, double* p1, double* p2)
{
    const GCO_Conic* arc = t ? arc_of(t->generator) : nullptr;
    Vec3 td;
    Axis axis;
    double lo, hi;
    if (!arc || !s || !srev_axis(s, &axis) || tcyl_line_direction(t, &td, &lo, &hi) != 0)
        return TCYL_SREV_NONE;
    const Conic_Frame c = conic_frame(arc);
    // If either T's circle normal or its direction is off the axis, the surfaces cannot be coaxial
    // right cylinders, and the sphere and torus cases are tried instead.
    if (!parallel(c.n, axis.d, x) || !parallel(td, axis.d, x))
        return skew_circle_contact(s, c, td, axis, x);
    const Vec3 d = sub(axis.a0, c.c);
    if (std::fabs(dot(d, c.y) + dot(d, c.x)) > x) return TCYL_SREV_NONE;
    Vec3 h, foot;
    double uv_t[2], uv_s[2];
    if (!coaxial_contact(s, axis, c.r, x, &h)) return TCYL_SREV_NONE;
    // T's foot, not h, is passed to S, so both parameters describe the same point. The contact
    // circle has constant v on T and constant u on S, hence the different indexes below.
    if (!on_tcyl(t, h, x / 10, uv_t, &foot) || !on_srev(s, foot, x, uv_s)) return TCYL_SREV_NONE;
    *p1 = uv_t[1];
    *p2 = uv_s[0];
    return TCYL_SREV_COAXIAL;
}

int flat_tcyl_circle_srev_relation(GCO_Tcyl* t, GCO_Srev* s, double x, double* p2)
{
    const GCO_Conic* arc = s ? arc_of(s->generator) : nullptr;
    Axis axis;
    if (!arc || !t || !srev_axis(s, &axis)) return TCYL_SREV_NONE;
    const Conic_Frame f = conic_frame(arc);
    double uv[2];
    Vec3 foot;
    if (!on_tcyl(t, f.c, 1e-8, uv, &foot)) return TCYL_SREV_NONE;
    // The strip's plane must lie one radius from the arc's centre, which makes the foot the point
    // where the full circle meets it.
    if (std::fabs(distance3(f.c, foot) - f.r) > x) return TCYL_SREV_NONE;
    double q[3] = {foot.x, foot.y, foot.z}, pt[3], angle, d;
    // The angle of the foot on the arc is the srev's u. The cast is there because the projection
    // takes a non-const conic.
    if (project_point_to_conic_by_type(const_cast<GCO_Conic*>(arc), q, x, pt, &angle, &d) != 0)
        return TCYL_SREV_NONE;
    *p2 = angle;
    const double cosine = std::fabs(dot(sub(f.c, foot), axis.d));
    if (cosine > f.r || std::sqrt(1.0 - cosine / f.r) * f.r < x) return TCYL_SREV_TOUCH;
    return TCYL_SREV_NONE;
}

int flat_tcyl_line_srev_relation(GCO_Tcyl* t, GCO_Srev* s, double x, double* p1, double* p2)
{
    Vec3 t0, t1, tg, g0, g1, gd, td, n;
    Axis axis;
    double lo, hi;
    if (!t || !s || !line_generator(t->generator, &t0, &t1, &tg) ||
        !line_generator(s->generator, &g0, &g1, &gd) || !srev_axis(s, &axis) ||
        tcyl_line_direction(t, &td, &lo, &hi) != 0)
        return TCYL_SREV_NONE;
    const double d = std::fabs(dot(gd, axis.d));
    const double a = std::fabs(std::fabs(dot(axis.d, tg)) - d);
    if (std::fabs(d - 1.0) <= x) {
        fixer_trace("tcyl srev type 4 cone check required\n");
        return TCYL_SREV_NONE;
    }
    const double rho = axis_distance(axis, g0);
    if (vec_cross_unit(td, tg, &n, 1e-8) != 0) return TCYL_SREV_NONE;
    const double v = dot(sub(axis.a0, t0), n);
    if (std::fabs(std::fabs(v) - rho) > x ||
        std::fabs(std::fabs(dot(sub(axis.a1, t0), n)) - rho) > x)
        return TCYL_SREV_NONE;
    // v keeps its sign, so moving back along n by v lands on the strip's plane whichever way n
    // points.
    const Vec3 touch = sub(axis.a0, scale(n, v));
    double uv_s[2], uv_t[2];
    if (!on_srev(s, touch, x, uv_s)) return TCYL_SREV_NONE;
    *p2 = uv_s[1];
    // The two codes give p1 different meanings: across the generator it is a fixed 0.0 and no
    // position, along it the tcyl's v at the touching point.
    if (a > x) {
        *p1 = 0.0;
        return TCYL_SREV_FLAT_ACROSS;
    }
    if (!on_tcyl(t, touch, x, uv_t)) return TCYL_SREV_NONE;
    *p1 = uv_t[1];
    return TCYL_SREV_FLAT_ALONG;
}

namespace {

// A tcyl's generator: its two end points and the parameters there.
struct Generator_Ends {
    Vec3 p[2];
    double t[2];
};

bool generator_ends(GCO_Generator* g, Generator_Ends* e)
{
    if (get_generator_extents(g, &e->t[0], &e->t[1]) != 0) return false;
    double pts[6];
    if (eval_generator_points(g, 2, e->t, 0, pts) != 0) return false;
    e->p[0] = at(pts);
    e->p[1] = at(pts + 3);
    return true;
}

// Keeps a tcyl together with its direction, so that a pair can be passed in either order without
// mixing them up. The record is only borrowed, and d must be a unit vector for the distance and
// angle tests.
struct Tcyl_Frame {
    GCO_Tcyl* t;
    Vec3 d; // direction
};

// A circular tcyl touching a flat one's plane along a ruling: the circle's
// angle and the strip's generator fraction there, in argument order. -2 when
// the circle does not touch.
int circle_on_flat(const Tcyl_Frame& circ, const Tcyl_Frame& fl, bool circle_first, double x,
                   double* p1, double* p2)
{
    // Differs from the TCYL_PAIR codes, so that tcyl_pair_tangency can tell a circle that misses
    // the plane, which still deserves the end point test, from a final answer.
    constexpr int kNoTouch = -2;
    Vec3 P, P1, g, n, w, nn, m;
    if (!line_generator(fl.t->generator, &P, &P1, &g) || vec_cross_unit(fl.d, g, &n, 1e-8) != 0)
        return TCYL_PAIR_NONE;
    const Conic_Frame c = conic_frame(arc_of(circ.t->generator));
    // k is 1 when the circle is square to its direction, and the test below then asks that the
    // centre be one radius from the strip's plane.
    const double k = std::fabs(dot(c.n, circ.d));
    const double s = dot(sub(c.c, P), n);
    if (std::fabs(std::fabs(s) - k * c.r) >= x) return kNoTouch;
    if (vec_cross_unit(c.n, n, &nn, 1e-8) != 0 || vec_cross_unit(nn, c.n, &w, 1e-8) != 0) return -1;
    // w is the strip's normal laid into the circle's plane. For k = 1 and s = 5, K lies 5 from the
    // centre against w; a negative s moves it the other way, so K ends up on the strip's side.
    const Vec3 K = sub(c.c, scale(w, s / k));
    // Measured in the circle's own axes and between -pi and pi: a contact at (0, -r) gives -pi/2,
    // not 3pi/2.
    const double angle = std::atan2(dot(sub(K, c.c), c.y), dot(sub(K, c.c), c.x));
    // m runs along the strip's generator (n x d; d x n would point against
    // it and leave every contact at the generator's start).
    if (vec_cross_unit(n, fl.d, &m, 1e-8) != 0) return TCYL_PAIR_NONE;
    const double span = dot(sub(P1, P), m);
    // A strip of width 10 touched 4 from P gives 0.4. A width below x gives 0.0 rather than a
    // division by almost nothing. The fraction can leave 0 to 1, since the touch is tested against
    // the strip's whole plane.
    const double along = span < x ? 0.0 : dot(sub(K, P), m) / span;
    *p1 = circle_first ? angle : along;
    *p2 = circle_first ? along : angle;
    return TCYL_PAIR_CIRCLE_ON_FLAT;
}

// Generators whose ends share a ruling.
bool shared_end_ruling(GCO_Tcyl* t1, GCO_Tcyl* t2, const Vec3& d2, double x, double* p1, double* p2)
{
    Generator_Ends e1, e2;
    if (!generator_ends(t1->generator, &e1) || !generator_ends(t2->generator, &e2)) return false;
    // The first match wins, and t2's start is tried against both ends of t1 before t2's end is.
    // The directions are already known to be parallel, so d2 serves for both rulings.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            if (line_distance(e2.p[j], d2, e1.p[i]) <= x) {
                *p1 = e1.t[i];
                *p2 = e2.t[j];
                return true;
            }
    return false;
}

// A flat tcyl's plane through an end of the other's generator.
int flat_through_end(const Tcyl_Frame& f, const Tcyl_Frame& o, bool was_parallel, bool flat_first,
                     double x, double* p1, double* p2)
{
    Vec3 P, P1, g, n;
    if (!line_generator(f.t->generator, &P, &P1, &g) || vec_cross_unit(f.d, g, &n, 1e-8) != 0)
        return TCYL_PAIR_NONE;
    // This bound on the angle is fixed and does not follow x.
    if (std::fabs(dot(n, o.d)) >= 1e-4) return TCYL_PAIR_NONE;
    Generator_Ends e;
    if (!generator_ends(o.t->generator, &e)) return TCYL_PAIR_NONE;
    int end = -1;
    for (int i = 0; i < 2 && end < 0; ++i)
        if (std::fabs(dot(sub(e.p[i], P), n)) <= x) end = i;
    if (end < 0) return TCYL_PAIR_NONE;
    double q = 0.0, uv[2];
    // With parallel directions the ruling through that end is also a ruling of the strip, so it
    // has one u there. Otherwise it crosses the strip's rulings, no single u describes it, and q
    // stays 0.
    if (was_parallel) {
        if (!on_tcyl(f.t, e.p[end], x / 100, uv)) return TCYL_PAIR_NONE;
        q = uv[0];
    }
    *p1 = flat_first ? q : e.t[end];
    *p2 = flat_first ? e.t[end] : q;
    return flat_first ? TCYL_PAIR_FLAT_FIRST : TCYL_PAIR_FLAT_SECOND;
}

} // namespace

int tcyl_pair_tangency(GCO_Tcyl* t1, GCO_Tcyl* t2, double x, double* p1, double* p2)
{
    Tcyl_Frame a{t1, {}}, b{t2, {}};
    double lo, hi;
    if (!t1 || !t2 || tcyl_line_direction(t1, &a.d, &lo, &hi) != 0 ||
        tcyl_line_direction(t2, &b.d, &lo, &hi) != 0)
        return TCYL_PAIR_NONE;
    const bool par = parallel(a.d, b.d, x);
    if (par) {
        const bool c1 = arc_of(t1->generator), c2 = arc_of(t2->generator);
        if (c1 && c2) return TCYL_PAIR_NONE;
        if ((c1 && flat(t2)) || (c2 && flat(t1))) {
            const int rc =
                c1 ? circle_on_flat(a, b, true, x, p1, p2) : circle_on_flat(b, a, false, x, p1, p2);
            // Only a circle that misses the plane goes on to the end point test; any other code is
            // final.
            if (rc != -2) return rc;
        } else if (shared_end_ruling(t1, t2, b.d, x, p1, p2)) {
            return TCYL_PAIR_SHARED_RULING;
        }
    }
    // When both are flat, t1's plane is the one tested, and its answer is returned as it stands.
    if (flat(t1)) return flat_through_end(a, b, par, true, x, p1, p2);
    if (flat(t2)) return flat_through_end(b, a, par, false, x, p1, p2);
    return TCYL_PAIR_NONE;
}

int tcyl_ruling_match(GCO_Tcyl* t1, GCO_Tcyl* t2, double x, double u1, double u2)
{
    Vec3 d1, d2;
    double lo, hi, a[3], b[3];
    if (!t1 || !t2 || tcyl_line_direction(t1, &d1, &lo, &hi) != 0 ||
        tcyl_line_direction(t2, &d2, &lo, &hi) != 0 || !parallel(d1, d2, x))
        return TCYL_PAIR_NONE;
    if (eval_generator_points(t1->generator, 1, &u1, 0, a) != 0 ||
        eval_generator_points(t2->generator, 1, &u2, 0, b) != 0)
        return TCYL_PAIR_NONE;
    // With parallel directions two rulings are the same distance apart all along, so one point on
    // each is enough.
    return line_distance(at(b), d2, at(a)) < x ? TCYL_PAIR_CIRCLE_ON_FLAT : TCYL_PAIR_NONE;
}

namespace {

// A point's parameter and distance on a string, with its foot.
bool place_on(const GCO_String* s, const Vec3& p, double* t, double* d, Vec3* foot = nullptr)
{
    double q[3] = {p.x, p.y, p.z}, f[3];
    if (nearest_point_on_string(s, q, f, t, d) != 0) return false;
    if (foot) *foot = at(f);
    return true;
}

// v of the point of L at (u, the middle of its angle range) on C.
bool angle_on(GCO_Srev* l, GCO_Srev* c, double u, double x, double* v)
{
    // The middle of the range is sure to lie on the swept part of L: a range from 0 to pi gives
    // pi/2.
    const double uv[2] = {u, 0.5 * (l->start_angle + l->end_angle)};
    double pt[3], cuv[2];
    if (eval_srev_pts(l, 1, uv, pt) != 0 || !on_srev(c, at(pt), x, cuv)) return false;
    *v = cuv[1];
    return true;
}

// Torus-like C (or axes square to each other): L's cone meets C's circle
// where L's axis passes C's circle centre level at distance R.
int torus_contact(GCO_Srev* c, GCO_Srev* l, const Vec3& foot_a, double t_a, double t_z, double R,
                  double r, double x, double* pc, double* pl)
{
    Vec3 g0, g1, gd;
    double t_f, delta, t0, t1, rho0, rho1;
    // The axes are square here, because the caller turns away other pairs with R above x and sends
    // the rest of the spheres to sphere_contact. L's axis must pass level with C's circle centre
    // and at distance R from C's axis. The last check refuses a generator square to L's axis,
    // which would make the division below fail.
    if (std::fabs(t_a - t_z) > x || !place_on(l->axis, foot_a, &t_f, &delta) ||
        std::fabs(delta - R) > x || !line_generator(l->generator, &g0, &g1, &gd) ||
        !place_on(l->axis, g0, &t0, &rho0) || !place_on(l->axis, g1, &t1, &rho1) ||
        std::fabs(t1 - t0) <= x)
        return SREV_PAIR_NONE;
    const double q = (t_f - t0) / (t1 - t0);
    // L's radius is interpolated along its generator to the level of the contact. Radii 1 at t0 =
    // 0 and 3 at t1 = 4 with t_f = 1 give q = 0.25 and radius 1.5, which must equal the circle's
    // r.
    if (std::fabs(rho0 + (rho1 - rho0) * q - r) > x || !angle_on(l, c, q, x, pc))
        return SREV_PAIR_NONE;
    *pl = q;
    return R > x ? SREV_PAIR_TORUS : SREV_PAIR_SPHERE;
}

// Sphere-like C with axes not square: the sphere touches L's cone or cylinder.
int sphere_contact(GCO_Srev* c, GCO_Srev* l, const Vec3& z, double r, double d, double x,
                   double* pc, double* pl)
{
    Vec3 foot, g0, g1, gd;
    double t, dist_axis;
    if (!place_on(l->axis, z, &t, &dist_axis, &foot) ||
        !line_generator(l->generator, &g0, &g1, &gd))
        return SREV_PAIR_NONE;
    double a[3] = {g0.x, g0.y, g0.z}, b[3] = {g1.x, g1.y, g1.z}, q[3] = {foot.x, foot.y, foot.z};
    double f[3], s, dist_gen;
    project_point_to_segment(a, b, q, 3, f, &s, &dist_gen);
    // A sphere centred on a cone's axis touches it when its radius equals the distance to the
    // generator, measured square to it: 10 from the apex of a 30 degree cone that is 5.
    if (std::fabs(dist_gen - r) > x) return SREV_PAIR_NONE;
    *pl = s;
    *pc = 0.0;
    // With skew axes the contact circle has no single v on C, so pc stays 0.
    if (std::fabs(d - 1.0) >= x) return SREV_PAIR_SPHERE_SKEW;
    return angle_on(l, c, s, x, pc) ? SREV_PAIR_SPHERE : SREV_PAIR_NONE;
}

} // namespace

int srev_circle_line_relation(GCO_Srev* s1, GCO_Srev* s2, double x, double* p1, double* p2)
{
    if (!s1 || !s2) return SREV_PAIR_NONE;
    Vec3 g0, g1, gd;
    // A generator cannot be both an arc and a line, so at most one of the two orders fits. The
    // vectors are not used afterwards.
    const bool circle_first = arc_of(s1->generator) && line_generator(s2->generator, &g0, &g1, &gd);
    if (!circle_first && !(arc_of(s2->generator) && line_generator(s1->generator, &g0, &g1, &gd)))
        return SREV_PAIR_NONE;
    GCO_Srev* c = circle_first ? s1 : s2;
    GCO_Srev* l = circle_first ? s2 : s1;
    Axis ac, al;
    if (!srev_axis(c, &ac) || !srev_axis(l, &al)) return SREV_PAIR_NONE;
    const Conic_Frame z = conic_frame(arc_of(c->generator));
    double t_z, R, t_a, dist_a;
    Vec3 foot_z, foot_a;
    if (!place_on(c->axis, z.c, &t_z, &R, &foot_z) ||
        !place_on(c->axis, al.a0, &t_a, &dist_a, &foot_a))
        return SREV_PAIR_NONE;
    const double d = std::fabs(dot(al.d, ac.d));
    // R is the distance of the arc's centre from C's own axis, near zero for a sphere. A torus is
    // accepted only with axes square to each other; a sphere may meet L at any angle.
    if (d > x && R > x) return SREV_PAIR_NONE;
    double pc = 0.0, pl = 0.0;
    const int code = R > x || d < x ? torus_contact(c, l, foot_a, t_a, t_z, R, z.r, x, &pc, &pl)
                                    : sphere_contact(c, l, z.c, z.r, d, x, &pc, &pl);
    // Returning here leaves p1 and p2 untouched when there is no contact. Otherwise the results,
    // found in circle and line roles, go back to argument order.
    if (code == SREV_PAIR_NONE) return code;
    *p1 = circle_first ? pc : pl;
    *p2 = circle_first ? pl : pc;
    return code;
}
