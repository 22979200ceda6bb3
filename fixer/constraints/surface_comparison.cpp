/*
 * Classifies how two curves, or two surfaces of one kind, relate within a tolerance x and returns
 * the answer as a small code. Swept surfaces are judged in two steps, first the relation of their
 * axes or directions and then that of their generators, and the pair of results selects the code.
 * Where curve records differ but may still sweep one surface, the generators are measured by
 * height along the axis and distance from it. Psurfaces are compared on their control nets, either
 * whole or along one side each. The same x serves as a bound on lengths, on cosines and on angles,
 * so its scale matters to every caller.
 */
#include "fixer/constraints/surface_comparison.h"

#include <cmath>
#include <vector>

#include "fixer/constraints/swept_geometry.h"
#include "fixer/constraints/swept_tangency.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/tcyl_direction.h"

using namespace swept;

namespace {

// Must hold before all_points_equal runs, because that function indexes t with the section and
// point counts of s.
bool same_shape(const GCO_String* s, const GCO_String* t)
{
    if (s->nsections != t->nsections) return false;
    for (int k = 0; k < s->nsections; ++k)
        if (s->sections[k].npts != t->sections[k].npts) return false;
    return true;
}

// The bound applies to each coordinate, not to the distance: with x = 0.01 an offset of (0.009,
// 0.009, 0.009) passes although it is about 0.0156 long.
bool all_points_equal(const GCO_String* s, const GCO_String* t, double x)
{
    for (int k = 0; k < s->nsections; ++k)
        for (int i = 0; i < 3 * s->sections[k].npts; ++i)
            if (std::fabs(s->sections[k].points[i] - t->sections[k].points[i]) > x) return false;
    return true;
}

} // namespace

int compare_line_strings(const GCO_String* s, const GCO_String* t, double x)
{
    if (!s || !t || !same_shape(s, t)) return COMPARE_DIFFERENT;
    Vec3 s0, s1, t0, t1;
    // Without two end points on both sides there is no line to compare, so such strings can only
    // come out as identical or different, never as parallel or overlapping.
    if (!two_point_string(s, &s0, &s1) || !two_point_string(t, &t0, &t1))
        return all_points_equal(s, t, x) ? COMPARE_IDENTICAL : COMPARE_DIFFERENT;
    // Ends are matched in order. A line from (0,0,0) to (1,0,0) against the same line stored
    // backwards fails here, passes the direction test below with a cosine of -1, and ends as
    // COMPARE_OTHER_EXTENT.
    if (same_point(s0, t0, x) && same_point(s1, t1, x)) return COMPARE_IDENTICAL;
    Vec3 ds, dt;
    if (!line_of(s, &s0, &s1, &ds) || !line_of(t, &t0, &t1, &dt)) return COMPARE_DIFFERENT;
    // The inner fabs accepts opposite directions. The bound is on the cosine, so x = 0.001 still
    // lets through an angle of about 2.5 degrees.
    if (std::fabs(1.0 - std::fabs(dot(ds, dt))) > x) return COMPARE_DIFFERENT;
    double foot[3], param, d;
    const double q[3] = {s0.x, s0.y, s0.z};
    // Once the directions agree, one point of s is enough: its distance to t separates
    // COMPARE_OTHER_EXTENT from COMPARE_RELATED.
    if (nearest_point_on_string(t, q, foot, &param, &d) != 0) return COMPARE_DIFFERENT;
    return d <= x ? COMPARE_OTHER_EXTENT : COMPARE_RELATED;
}

// The result is built as base plus 1 or 2. The base is 0 for a shared centre and 2 for a moved
// one; 1 is added when frame and angles agree, 2 when they do not. A moved centre with the same
// frame and angles thus gives 2 + 1 = COMPARE_RELATED, and a moved and turned conic gives 2 + 2 =
// COMPARE_UNRELATED.
int compare_conics(const GCO_Conic* a, const GCO_Conic* b, double x)
{
    if (!a || !b || a->type != b->type || std::fabs(a->hmajor - b->hmajor) > x)
        return COMPARE_DIFFERENT;
    // For type 'a' the minor half axis is not looked at; hmajor alone decides its size.
    if (a->type != 'a' && std::fabs(a->hminor - b->hminor) > x) return COMPARE_DIFFERENT;
    const Conic_Frame fa = conic_frame(a), fb = conic_frame(b);
    // Opposite normals pass at this point. They are caught by the signed test below, which counts
    // them as turned rather than as different.
    if (std::fabs(1.0 - std::fabs(dot(fa.n, fb.n))) > x) return COMPARE_DIFFERENT;
    int base = 0;
    if (!same_point(fa.c, fb.c, x)) {
        // A centre moved along the normal, or along X - Y in the plane, keeps
        // the code of a moved centre; any other move is unrelated.
        if (std::fabs(dot(sub(fa.c, fb.c), add(fa.x, fa.y))) > x) return COMPARE_DIFFERENT;
        base = 2;
    }
    // Angle differences are multiplied by hmajor to become arc lengths comparable with x: 0.001
    // rad on a half axis of 10 counts as 0.01.
    const bool turned = std::fabs(1.0 - dot(fa.n, fb.n)) > x || !same_point(fa.x, fb.x, x) ||
                        !same_point(fa.y, fb.y, x) ||
                        std::fabs(a->start_angle - b->start_angle) * a->hmajor > x;
    if (turned) return base + 2;
    return std::fabs(a->end_angle - b->end_angle) * a->hmajor > x ? base + 2 : base + 1;
}

namespace {

// Implied clamped uniform knots where a record keeps none.
std::vector<double> knots_or_uniform(const double* knots, int degree, int count)
{
    // Knot arrays here hold degree + count - 1 values, so degree 3 with 4 points has 6. The result
    // is empty when that number is not positive, which callers must rule out before they read its
    // first or last entry.
    const int m = count + degree - 1;
    std::vector<double> k(m > 0 ? m : 0);
    if (m <= 0) return k;
    if (knots)
        k.assign(knots, knots + m);
    else
        make_uniform_knots(degree, count, k.data());
    return k;
}

// Splits a point into its parameter t along the axis, its distance d from the axis and its foot on
// the axis. The angle about the axis is dropped, which is what lets generators in different half
// planes compare as equal. The outputs count only when it returns true.
bool axis_place(const GCO_String* axis, const Vec3& p, double* t, double* d, Vec3* foot)
{
    double q[3] = {p.x, p.y, p.z}, f[3];
    if (nearest_point_on_string(axis, q, f, t, d) != 0) return false;
    *foot = at(f);
    return true;
}

} // namespace

// Each control point is reduced to axial parameter, distance and weight, so a generator turned
// about the axis still matches. Points are paired by index, so one stored in the opposite order
// generally does not.
int compare_pcurve_generators(const GCO_Pcurve* p, const GCO_Pcurve* q, const GCO_String* axis,
                              double x)
{
    if (!p || !q || p->degree != q->degree || p->npoints != q->npoints) return -1;
    for (int i = 0; i < p->npoints; ++i) {
        const double* a = p->points + 4 * i;
        const double* b = q->points + 4 * i;
        double ta, da, tb, db;
        Vec3 fa, fb;
        // The origin is added before measuring, so two pcurves that split the same position
        // differently between points and origin still agree.
        if (!axis_place(axis, add(at(a), p->origin), &ta, &da, &fa) ||
            !axis_place(axis, add(at(b), q->origin), &tb, &db, &fb))
            return -1;
        if (std::fabs(ta - tb) > x || std::fabs(da - db) > x || std::fabs(a[3] - b[3]) > x)
            return -1;
    }
    // With at most one knot there is no spacing left to compare.
    if (p->degree + p->npoints <= 2) return 0;
    const std::vector<double> kp = knots_or_uniform(p->knots, p->degree, p->npoints);
    const std::vector<double> kq = knots_or_uniform(q->knots, q->degree, q->npoints);
    // Knots are taken relative to the first one: 0, 1, 2 matches 5, 6, 7 but not 0, 2, 4, since a
    // shift is ignored and a scale is not.
    for (size_t j = 1; j < kp.size(); ++j)
        if (std::fabs((kp[j] - kp[0]) - (kq[j] - kq[0])) > x) return -1;
    return 0;
}

namespace {

// Two arcs match when their centres have the same foot on the axis and the same distance from it,
// and their radii agree. Start and end angles are not compared, so arcs over different parts of
// one circle still match.
int compare_arc_generators(const GCO_Srev* a, const GCO_Srev* b, double x)
{
    const GCO_Conic* ca = arc_of(a->generator);
    const GCO_Conic* cb = arc_of(b->generator);
    if (!ca || !cb || std::fabs(ca->hmajor - cb->hmajor) > x) return -1;
    const Conic_Frame fa = conic_frame(ca), fb = conic_frame(cb);
    double ta, ra, tb, rb;
    Vec3 pa, pb;
    if (!axis_place(a->axis, fa.c, &ta, &ra, &pa) || !axis_place(b->axis, fb.c, &tb, &rb, &pb))
        return -1;
    const double shift = distance3(pa, pb);
    if (shift > x || std::fabs(ra - rb) > x || std::fabs(fa.r + ra - fb.r - rb) > x) return -1;
    // Radius difference and axial shift share one tolerance here: with x = 0.01, 0.006 of each
    // passes the tests above one by one but fails together.
    return std::fabs(fa.r - fb.r) + shift <= x ? 0 : -1;
}

// Straight generators: B's ends must lie on the cone (or cylinder) that A's
// generator sweeps. Axial positions are signed lengths along A's axis, so the
// radius of A's cone is read at the right height for any axis length and on
// either side of A's start.
int compare_line_generators(const GCO_Srev* a, const GCO_Srev* b, double x)
{
    Vec3 g[4], ignore, d;
    Axis axis;
    if (!line_generator(a->generator, &g[0], &g[1], &ignore) ||
        !line_generator(b->generator, &g[2], &g[3], &ignore) || !srev_axis(a, &axis))
        return -1;
    double t[4], rho[4];
    Vec3 foot[4];
    // Entries 0 and 1 are A's ends, measured on A's axis; entries 2 and 3 are B's ends, measured
    // on B's.
    for (int k = 0; k < 4; ++k)
        if (!axis_place(k < 2 ? a->axis : b->axis, g[k], &t[k], &rho[k], &foot[k])) return -1;
    d = axis.d;
    const double e = dot(sub(foot[1], foot[0]), d);
    // A generator with almost no axial length sweeps a flat ring, where radius is no function of
    // height. Stopping here also keeps e from being a near-zero divisor below.
    if (std::fabs(e) < x) return -1;
    for (int k = 2; k < 4; ++k) {
        const double s = dot(sub(foot[k], foot[0]), d);
        // Radius is interpolated linearly along the axis. If A goes from radius 2 at height 0 to
        // radius 4 at height e = 10, an end of B at s = 5 must have radius 3, and one at s = -5
        // radius 1.
        if (std::fabs(rho[k] - (rho[0] + (rho[1] - rho[0]) * s / e)) > x) return -1;
    }
    return 0;
}

} // namespace

int compare_srev_generators(const GCO_Srev* a, const GCO_Srev* b, double x)
{
    if (!a || !b || !a->generator || !b->generator) return -1;
    if (compare_line_strings(a->axis, b->axis, x) == COMPARE_DIFFERENT) return -1;
    if (a->generator->curve_type != b->generator->curve_type) return -1;
    switch (a->generator->curve_type) {
    case GCO_CONIC: return compare_arc_generators(a, b, x);
    case GCO_STRING: return compare_line_generators(a, b, x);
    case GCO_PCURVE:
        // Both pcurves are measured on a's axis, because axial parameters are only comparable on
        // one and the same string.
        return compare_pcurve_generators(pcurve_of(a->generator), pcurve_of(b->generator), a->axis,
                                         x);
    default: return -1;
    }
}

namespace {

// The relation of two generators of one kind: compare_conics,
// compare_line_strings or pcurves_equal; 0 for different kinds.
int generator_relation(const GCO_Generator* a, const GCO_Generator* b, double x)
{
    if (!a || !b || a->curve_type != b->curve_type) return 0;
    switch (a->curve_type) {
    case GCO_CONIC: return compare_conics(conic_of(a), conic_of(b), x);
    case GCO_STRING: return compare_line_strings(string_of(a), string_of(b), x);
    case GCO_PCURVE: return pcurves_equal(pcurve_of(a), pcurve_of(b), x);
    default: return 0;
    }
}

// Decides between the two codes left when the generators' own relation is not conclusive:
// generators that sweep one surface about the axis give COMPARE_SAME_PROFILE, others
// COMPARE_UNRELATED.
int same_axis_unrelated(const GCO_Srev* s1, const GCO_Srev* s2, double x)
{
    return compare_srev_generators(s1, s2, x) == 0 ? COMPARE_SAME_PROFILE : COMPARE_UNRELATED;
}

} // namespace

// The relation of the axes picks the branch and the generators' relation g refines it. p1 and p2
// are passed on only in the COMPARE_DIFFERENT branch, so a caller must not read them after a code
// from another branch.
int compare_srevs(GCO_Srev* s1, GCO_Srev* s2, double x, double* p1, double* p2)
{
    if (!s1 || !s2) return COMPARE_DIFFERENT;
    const int g = generator_relation(s1->generator, s2->generator, x);
    switch (compare_line_strings(s1->axis, s2->axis, x)) {
    case COMPARE_DIFFERENT: return srev_circle_line_relation(s1, s2, x, p1, p2);
    case COMPARE_IDENTICAL:
        if (g == COMPARE_IDENTICAL)
            return std::fabs(s1->start_angle - s2->start_angle) <= x &&
                           std::fabs(s1->end_angle - s2->end_angle) <= x
                       ? COMPARE_IDENTICAL
                       : COMPARE_OTHER_EXTENT;
        if (g == COMPARE_OTHER_EXTENT) return COMPARE_RELATED;
        return same_axis_unrelated(s1, s2, x);
    // With the axis line shared but its ends different, one related pair of generators is enough
    // for COMPARE_RELATED. Even identical generators do not give COMPARE_IDENTICAL here.
    case COMPARE_OTHER_EXTENT: return g > 0 ? COMPARE_RELATED : same_axis_unrelated(s1, s2, x);
    // Axes that are parallel but apart settle the code alone; g is not consulted.
    case COMPARE_RELATED: return COMPARE_UNRELATED;
    default: return COMPARE_DIFFERENT;
    }
}

int srev_line_generator_axis_distance(const GCO_Srev* s, double x, double* distance)
{
    Vec3 g0, g1, dg;
    Axis axis;
    if (!s || !line_generator(s->generator, &g0, &g1, &dg) || !srev_axis(s, &axis)) return -1;
    // Either sense of the generator is accepted. Being parallel is also what makes the distance of
    // the single point g0 valid for the whole line.
    if (std::fabs(std::fabs(dot(axis.d, dg)) - 1.0) > x) return -1;
    double t;
    Vec3 foot;
    if (!axis_place(s->axis, g0, &t, distance, &foot)) return -1;
    return 0;
}

// The directions are compared with their sign. Opposite ones never give COMPARE_IDENTICAL: at best
// the result is COMPARE_RELATED, even for equal generators, and the extents are then not compared.
int compare_tcyls(const GCO_Tcyl* t1, const GCO_Tcyl* t2, double x)
{
    if (!t1 || !t2 || !t1->generator || !t2->generator ||
        t1->generator->curve_type != t2->generator->curve_type)
        return COMPARE_DIFFERENT;
    const int g = generator_relation(t1->generator, t2->generator, x);
    Vec3 d1, d2;
    double s0, s1, r0, r1;
    if (tcyl_line_direction(t1, &d1, &s0, &s1) != 0 || tcyl_line_direction(t2, &d2, &r0, &r1) != 0)
        return COMPARE_DIFFERENT;
    const double c = dot(d1, d2);
    if (std::fabs(1.0 - c) >= x) {
        if (std::fabs(c + 1.0) >= x) return COMPARE_DIFFERENT;
        return g <= 0 ? COMPARE_UNRELATED : COMPARE_RELATED;
    }
    // With equal directions, generator codes 2 to 4 give COMPARE_RELATED and code 0 gives
    // COMPARE_UNRELATED. Only identical generators go on to the comparison of extents.
    if (g != COMPARE_IDENTICAL)
        return g >= COMPARE_OTHER_EXTENT && g <= COMPARE_UNRELATED ? COMPARE_RELATED
                                                                   : COMPARE_UNRELATED;
    return std::fabs(s0 - r0) < x && std::fabs(s1 - r1) < x ? COMPARE_IDENTICAL
                                                            : COMPARE_OTHER_EXTENT;
}

// ps must not be null, and out needs room for 12 doubles. A control point takes 4 doubles in its
// row, so with 3 columns the last point starts at offset 8.
int psurface_corner_points(const GCO_Psurface* ps, double* out)
{
    if (ps->nrows < 1 || ps->ncols < 1 || !ps->rows) { // an empty net has no corners
        for (int i = 0; i < 12; ++i) out[i] = 0.0;
        return 0;
    }
    const int last_row = ps->nrows - 1, last_col = ps->ncols - 1;
    const double* corners[4] = {ps->rows[0], ps->rows[0] + 4 * last_col, ps->rows[last_row],
                                ps->rows[last_row] + 4 * last_col};
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 3; ++c) out[3 * k + c] = corners[k][c] + ps->origin[c];
    return 0;
}

namespace {

// The caller must have checked that degree and count agree, since both arrays are walked with one
// size. The tolerance scales with the first array's range: 1e-6 on a range of 100 allows 1e-4.
// Values are compared as stored, so shifted knots do not match.
bool knots_match(const double* a, const double* b, int degree, int count, double span_tol)
{
    const std::vector<double> ka = knots_or_uniform(a, degree, count);
    const std::vector<double> kb = knots_or_uniform(b, degree, count);
    if (ka.empty()) return true;
    const double span = ka.back() - ka.front();
    for (size_t i = 0; i < ka.size(); ++i)
        if (std::fabs(ka[i] - kb[i]) > span_tol * span) return false;
    return true;
}

// Reads both nets with p's counts, which must equal q's. Only the three coordinates of each point
// are compared, without the origins, which the caller tests itself.
bool nets_match(const GCO_Psurface* p, const GCO_Psurface* q, double x)
{
    for (int i = 0; i < p->nrows; ++i)
        for (int j = 0; j < p->ncols; ++j)
            for (int c = 0; c < 3; ++c)
                if (std::fabs(p->rows[i][4 * j + c] - q->rows[i][4 * j + c]) > x) return false;
    return true;
}

} // namespace

int psurfaces_identical(const GCO_Psurface* p, const GCO_Psurface* q, double x)
{
    if (!p || !q || p->ncols != q->ncols || p->nrows != q->nrows || p->degree_u != q->degree_u ||
        p->degree_v != q->degree_v || p->ncols < 1 || p->nrows < 1)
        return SIDES_NONE;
    if (!knots_match(p->uknots, q->uknots, p->degree_u, p->ncols, 1e-6) ||
        !knots_match(p->vknots, q->vknots, p->degree_v, p->nrows, 1e-6))
        return SIDES_NONE;
    // Points and origins must agree separately. A net at 1 with origin 0 and a net at 0 with
    // origin 1 occupy the same place but are not the same net.
    if (!nets_match(p, q, x) || !same_point(p->origin, q->origin, x)) return SIDES_NONE;
    return SIDES_SAME_NET;
}

namespace {

// One side of a net as a curve: its control points (origin added), knots
// and degree, with its start and end corner.
struct Net_Side {
    std::vector<Vec3> points;
    std::vector<double> knots;
    int degree = 0;
};

// Form 1 is the first column, 2 the last column, 3 the first row, and anything else is read as the
// last row, so the form must be checked with boundary_form beforehand. Points run in storage
// order, which puts the side's corners at front and back.
Net_Side net_side(const GCO_Psurface* ps, int form)
{
    Net_Side s;
    const bool column = form == 1 || form == 2; // runs along v
    const int count = column ? ps->nrows : ps->ncols;
    s.degree = column ? ps->degree_v : ps->degree_u;
    s.knots = knots_or_uniform(column ? ps->vknots : ps->uknots, s.degree, count);
    for (int k = 0; k < count; ++k) {
        const int row = column ? k : (form == 3 ? 0 : ps->nrows - 1);
        const int col = column ? (form == 1 ? 0 : ps->ncols - 1) : k;
        s.points.push_back(add(at(ps->rows[row] + 4 * col), ps->origin));
    }
    return s;
}

bool near2(const Vec3& a, const Vec3& b, double x)
{
    const Vec3 d = sub(a, b);
    return dot(d, d) <= x * x;
}

// Two sides with both corners shared, q's read from its end when reversed.
int shared_side(const Net_Side& p, const Net_Side& q, bool reversed, double x)
{
    const int n = static_cast<int>(p.points.size());
    // Different counts or degrees end the comparison here, without a look at the inner points; the
    // caller has already matched the corners.
    if (n != static_cast<int>(q.points.size()) || p.degree != q.degree) return SIDES_RESPACED;
    const int m = static_cast<int>(p.knots.size());
    const double pr = p.knots[m - 1] - p.knots[0], qr = q.knots[m - 1] - q.knots[0];
    bool respaced = false;
    for (int j = 1; j <= m - 2 && pr > 0.0; ++j) {
        const double f = (p.knots[j] - p.knots[0]) / pr;
        // A knot's relative place in p is carried over to q's range: 0.25 of the way through p
        // maps to 2.5 on a range of 0 to 10, or to 7.5 when q is read backwards, where it is
        // compared with the knot counted from q's end.
        const double mapped = reversed ? q.knots[m - 1] - f * qr : q.knots[0] + f * qr;
        const double other = reversed ? q.knots[m - 1 - j] : q.knots[j];
        if (std::fabs(mapped - other) > 0.001 * pr) respaced = true;
    }
    // The end points were matched by the caller. A differing inner point outweighs the knots and
    // gives SIDES_NONE even if the spacing differs too.
    for (int i = 1; i <= n - 2; ++i)
        if (!near2(p.points[i], q.points[reversed ? n - 1 - i : i], x)) return SIDES_NONE;
    return respaced ? SIDES_RESPACED : SIDES_SHARED;
}

bool boundary_form(int form)
{
    return form >= 1 && form <= 4;
}
bool interior_form(int form)
{
    return form == 5 || form == 6;
}

} // namespace

int compare_psurface_sides(const GCO_Psurface* p, const GCO_Psurface* q, int f, int e, double x)
{
    for (const GCO_Psurface* n : {p, q})
        if (!n || n->nrows < 1 || n->ncols < 1 || !n->rows) return SIDES_NONE;
    // Tested before the forms, so two identical nets give SIDES_SAME_NET whatever f and e are.
    if (psurfaces_identical(p, q, x) == SIDES_SAME_NET) return SIDES_SAME_NET;
    // A zero form paired with a boundary form gives SIDES_NO_CORNER; paired with 0, 5 or 6 it
    // gives SIDES_NONE.
    if (f == 0 || e == 0)
        return boundary_form(f) || boundary_form(e) ? SIDES_NO_CORNER : SIDES_NONE;
    // An interior line has no side: no shared side (also for two of them).
    if (interior_form(f) || interior_form(e) || !boundary_form(f) || !boundary_form(e))
        return SIDES_NO_CORNER;
    const Net_Side sp = net_side(p, f), sq = net_side(q, e);
    const Vec3 ps = sp.points.front(), pe = sp.points.back();
    const Vec3 qs = sq.points.front(), qe = sq.points.back();
    // The forward reading is tried first. A closed side, whose two ends coincide, can satisfy both
    // corner tests and is then compared forwards.
    if (near2(ps, qs, x) && near2(pe, qe, x)) return shared_side(sp, sq, false, x);
    if (near2(ps, qe, x) && near2(pe, qs, x)) return shared_side(sp, sq, true, x);
    const bool one = near2(ps, qs, x) || near2(ps, qe, x) || near2(pe, qs, x) || near2(pe, qe, x);
    return one ? SIDES_ONE_CORNER : SIDES_NO_CORNER;
}
