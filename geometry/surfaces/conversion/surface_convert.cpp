/*
 * Converts surfaces of revolution and tabulated cylinders into psurfaces, and recognises planes,
 * revolutions and analytic surfaces in the other direction. Planes are found from the control net
 * alone, while a revolution is found by extracting iso curves, recognising them as arcs and
 * checking that they share an axis. A revolution can then be reduced further to a sphere, torus,
 * cylinder or cone, depending on whether its generator is an arc or a line. Poles are stored
 * relative to the surface's origin, so results built from them have to add it back. Intermediate
 * curves are owned by the routine that asked for them and are released on each way out.
 */
#include "geometry/surfaces/conversion/surface_convert.h"

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/arc_tools.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/generator_curves.h"
#include "maths/bspline_fit.h"
#include "maths/vecmath.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

// Run before pole(), which follows row pointers without a test of its own.
bool net_usable(const GCO_Psurface* ps)
{
    if (!ps || !ps->rows || ps->ncols < 1 || ps->nrows < 1) return false;
    for (int i = 0; i < ps->nrows; ++i)
        if (!ps->rows[i]) return false;
    return true;
}

// Gives the pole relative to ps->origin and leaves out the weight in the fourth place. Differences
// of poles need no origin, but positions do.
inline Vec3 pole(const GCO_Psurface* ps, int row, int col)
{
    const double* p = ps->rows[row] + 4 * col;
    return Vec3{p[0], p[1], p[2]};
}

inline Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vec3 add(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vec3 scale(const Vec3& a, double s)
{
    return Vec3{a.x * s, a.y * s, a.z * s};
}

inline double len2(const Vec3& a)
{
    return point_dot(a, a);
}

// The store's frees report an empty holder as a bad object: a record that may
// not have been made is released only when it is there, by its own kind's free.
template <class T>
void release(T** holder, void (*free_fn)(T**))
{
    if (*holder) free_fn(holder);
}

// The plane equation is n . x + d = 0, so n = (0, 0, 1) through (0, 0, 5) gives d = -5.
GCO_Plane* make_plane(const Vec3& n, const Vec3& o, const Vec3& u, const Vec3& v)
{
    const double d = -point_dot(n, o);
    const double org[3] = {o.x, o.y, o.z}, uv[3] = {u.x, u.y, u.z}, vv[3] = {v.x, v.y, v.z};
    return create_plane(2500, n.x, n.y, n.z, d, org, uv, vv);
}

// Absolute control point i of a pcurve.
inline Vec3 pc_pole(const GCO_Pcurve* pc, int i)
{
    const double* p = pc->points + 4 * i;
    return Vec3{p[0] + pc->origin.x, p[1] + pc->origin.y, p[2] + pc->origin.z};
}

// A non-null result holds at least six doubles, the first two points of the first section, which
// callers read as the axis start and a second point on it.
const double* axis_points(const GCO_String* s)
{
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npts < 2 || !s->sections[0].points)
        return nullptr;
    return s->sections[0].points;
}

// The poles lie in pts row after row, ncols to a row and four doubles each, with u running along a
// row. The origin is zero, so they must be absolute.
GCO_Psurface* make_psurface(int du, int dv, int ncols, int nrows, const std::vector<double>& pts,
                            const double* uknots, const double* vknots)
{
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, du, dv, ncols, nrows, pts.data(), 0.0, uknots, vknots, origin, 0, 0,
                           0, 0, 0, 0, 0);
}

// The tcyl's net from a generator pcurve already made.
int tcyl_net(GCO_Tcyl* tcyl, GCO_Pcurve* g, GCO_Psurface** out)
{
    const GCO_String* dir = tcyl->directrix && tcyl->directrix->curve_type == GCO_STRING
                                ? static_cast<const GCO_String*>(tcyl->directrix->curve)
                                : nullptr;
    const int nsegs = dir ? dir->nsections : 0;
    const int nlocs = dir && dir->nsections > 0 && dir->sections ? dir->sections[0].npts : 0;
    // The net has exactly two rows, one for each end of the directrix, so a directrix with a bend
    // or several sections cannot be expressed.
    if (nsegs != 1 || nlocs != 2 || !dir->sections[0].points) {
        print_screen_message("Tcyl unsupported directrix definition nsegs %d nlocs %d\n", nsegs,
                             nlocs);
        return -1;
    }
    const double* D = dir->sections[0].points;
    const int n = g->npoints;
    std::vector<double> pts(8 * static_cast<size_t>(n));
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < n; ++i) {
            // Each directrix point is added to the generator as an offset. With points (0, 0, 0)
            // and (0, 0, 10), row 0 is the generator itself and row 1 is the generator raised by
            // 10.
            const Vec3 G = pc_pole(g, i);
            double* q = pts.data() + 4 * (r * n + i);
            q[0] = G.x + D[3 * r];
            q[1] = G.y + D[3 * r + 1];
            q[2] = G.z + D[3 * r + 2];
            q[3] = 1.0;
        }
    // Degree 1 with two rows takes 2 + 1 - 1 = 2 knots, so the bounds of the tabulated cylinder
    // become the v range directly.
    const double vk[2] = {tcyl->low_bound, tcyl->high_bound};
    *out = make_psurface(g->degree, 1, n, 2, pts, g->knots, vk);
    return *out ? 0 : -1;
}

} // namespace

// Fits a plane through the centroid of the poles. The normal is the direction in which their
// scatter matrix S vanishes, and the deviations along it decide whether the net is flat enough.
int test_psurface_planar(GCO_Psurface* ps, GCO_Plane** out, double t)
{
    if (!out || !net_usable(ps)) return -1;
    const int C = ps->ncols, R = ps->nrows;
    Vec3 c{0, 0, 0};
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j) c = add(c, pole(ps, i, j));
    c = scale(c, 1.0 / (C * R));
    double S[3][3] = {};
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j) {
            const Vec3 d = sub(pole(ps, i, j), c);
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) S[a][b] += d[a] * d[b];
        }
    // The first row also asks nx + ny + nz = 1, which fixes the scale.
    double A[12] = {S[0][0] + 1, S[0][1] + 1, S[0][2] + 1, 1,       S[1][0], S[1][1],
                    S[1][2],     0,           S[2][0],     S[2][1], S[2][2], 0};
    double x[3];
    if (solve_linear_system(A, 3, x) != 0) return -1;
    Vec3 n{x[0], x[1], x[2]};
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z) || vec_normalise(&n) != 0)
        return -1;
    // The deviations are taken from the centroid, so hi and lo may start at 0. A band up to 2 t
    // wide passes because the plane is centred in it afterwards.
    double hi = 0.0, lo = 0.0;
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j) {
            const double e = point_dot(sub(pole(ps, i, j), c), n);
            hi = std::max(hi, e);
            lo = std::min(lo, e);
            if (hi - lo > 2.0 * t) return -1;
        }
    // Moves the plane to the middle of the band. Deviations from -0.002 to 0.006 shift it by
    // 0.002, which leaves each pole within 0.004.
    const Vec3 o = add(add(c, scale(n, 0.5 * (hi + lo))), ps->origin);
    Vec3 v = sub(pole(ps, R - 1, C / 2), pole(ps, 0, 0));
    // On a net that closes on itself the chosen pole can coincide with the first one and give no
    // direction, so the neighbouring column is used instead.
    if (std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z) < 1e-4 && C / 2 >= 1)
        v = sub(pole(ps, R - 1, C / 2 - 1), pole(ps, 0, 0));
    const double ct = t * 1e-6;
    Vec3 q, p;
    // q is perpendicular to v within the plane, and q x n is then v with its part along n removed,
    // so p, q and n form a right-handed frame.
    if (vec_cross_unit(n, v, &q, ct) != 0 || vec_cross_unit(q, n, &p, ct) != 0) return -1;
    *out = make_plane(n, o, p, q);
    return *out ? 0 : -1;
}

int psurface_planarity_to_plane(GCO_Psurface* ps, GCO_Plane** out, double t)
{
    if (!out || !net_usable(ps)) return -1;
    // The fit can give up on a flat net, because its matrix is singular when the normal has no x
    // component. The test below takes the normal from the poles themselves and does not depend on
    // that.
    if (test_psurface_planar(ps, out, t) == 0) return 0;
    const int C = ps->ncols, R = ps->nrows;
    // The poles in row 1 and column 1 are read below, so both must exist.
    if (C < 2 || R < 2) return -1;
    const int a = C / 2, b = R / 2;
    const double ct = t * 1e-6;
    const Vec3 p00 = pole(ps, 0, 0);
    Vec3 x = sub(pole(ps, 1, a), p00), n, y;
    if (vec_normalise(&x) != 0) return -1;
    // The first pair of directions can be parallel, in which case the middle pole of the last row
    // gives a second chance at a normal.
    if (vec_cross_unit(x, sub(pole(ps, b, 1), p00), &n, ct) != 0 &&
        vec_cross_unit(x, sub(pole(ps, R - 1, a), p00), &n, ct) != 0)
        return -1;
    if (vec_cross_unit(n, x, &y, ct) != 0) return -1;
    // Here the plane passes through the first corner, so each pole must lie within t of that
    // corner's plane. Unlike the fit, nothing is centred afterwards.
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j)
            if (std::fabs(point_dot(n, sub(pole(ps, i, j), p00))) > t) return -1;
    *out = make_plane(n, add(ps->origin, p00), x, y);
    return *out ? 0 : -1;
}

int psurface_to_plane(GCO_Psurface* ps, GCO_Plane** out, double tol)
{
    if (!out || !net_usable(ps)) return -1;
    // A net of at most two by two poles is settled from its corners, and a larger or higher-degree
    // one goes to the tests on the whole net.
    if (ps->degree_u > 1 || ps->degree_v > 1 || ps->ncols > 2 || ps->nrows > 2)
        return psurface_planarity_to_plane(ps, out, tol);
    if (ps->ncols != 2 || ps->nrows != 2) return -1;
    const Vec3 P00 = pole(ps, 0, 0), P01 = pole(ps, 0, 1), P10 = pole(ps, 1, 0),
               P11 = pole(ps, 1, 1);
    const Vec3 e1 = sub(P01, P00), e2 = sub(P11, P10), e3 = sub(P10, P00), e4 = sub(P11, P01);
    const double l1 = len2(e1), l2 = len2(e2), l3 = len2(e3), l4 = len2(e4);
    // Compared with squared lengths, so a side counts as collapsed below about 0.316 tol. With tol
    // = 0.01 the limit is 1e-5, a length of about 0.0032.
    const double small = 0.1 * tol * tol;
    // One collapsed side still leaves a triangle, but two or more leave no reliable plane. Each
    // comparison adds 0 or 1 to the count.
    if ((l1 < small) + (l2 < small) + (l3 < small) + (l4 < small) >= 2) return -1;
    Vec3 n, udir, vdir;
    if (l1 == 0.0) {
        // P00 and P01 coincide, so e1 has no direction and the opposite side e2 stands in for it.
        // Three distinct corners are always coplanar, hence no check of a fourth.
        if (vec_cross_unit(e2, e3, &n, tol) != 0 || vec_cross_unit(e3, n, &udir, tol) != 0)
            return -1;
        vdir = e3;
    } else if (l3 == 0.0) {
        // P00 and P10 coincide, so e4 on the far side takes the place of e3.
        if (vec_cross_unit(e1, e4, &n, tol) != 0 || vec_cross_unit(n, e1, &vdir, tol) != 0)
            return -1;
        udir = e1;
    } else {
        if (vec_cross_unit(e1, e3, &n, tol) != 0) return -1;
        // the fourth corner must lie in the plane of the other three
        if (l2 != 0.0 && l4 != 0.0 && std::fabs(point_dot(sub(P11, P00), n)) > tol) return -1;
        if (vec_cross_unit(n, e1, &vdir, tol) != 0) return -1;
        udir = e1;
    }
    *out = make_plane(n, add(ps->origin, P00), udir, vdir);
    return *out ? 0 : -1;
}

// Turns the generator into a pcurve and a unit arc of the same sweep into another, then places a
// scaled copy of the arc's poles round the axis for each generator pole. u follows the generator
// and v the rotation.
int srev_to_psurface(GCO_Srev* srev, double tol, GCO_Psurface** out)
{
    if (!srev || !out) return -1;
    const double* ax = axis_points(srev->axis);
    GCO_Pcurve* g = nullptr;
    if (!ax || generator_to_pcurve(srev->generator, tol, &g) != 0 || !g || !g->knots) {
        release(&g, free_pcurve);
        return -1;
    }
    const Vec3 A{ax[0], ax[1], ax[2]};
    Vec3 Z{ax[3] - ax[0], ax[4] - ax[1], ax[5] - ax[2]};
    const int nc = g->npoints;
    std::vector<Vec3> F(nc), G(nc);
    std::vector<double> r(nc);
    double rmax = 0.0;
    if (vec_normalise(&Z) != 0) {
        free_pcurve(&g);
        return -1;
    }
    for (int i = 0; i < nc; ++i) {
        G[i] = pc_pole(g, i);
        // F is the foot of the generator pole on the axis, and the distance between them is the
        // radius at which that pole turns.
        F[i] = add(A, scale(Z, point_dot(sub(G[i], A), Z)));
        r[i] = vec_length(sub(G[i], F[i]));
        rmax = std::max(rmax, r[i]);
    }
    // The unit arc is later scaled by up to rmax and its error grows with it, so the tolerance is
    // divided by rmax first. With tol = 0.01 and rmax = 50 the arc is held to 0.0002.
    const double angtol = rmax > 0.0 ? tol / rmax : tol;
    const double zero[3] = {0, 0, 0};
    Mat3 I;
    mat3_identity(&I);
    GCO_Conic* unit = create_conic(200, zero, 1.0, srev->start_angle, srev->end_angle, &I.m[0][0]);
    GCO_Pcurve* a = nullptr;
    if (unit && (arc_to_pcurve_exact(unit, angtol, &a) != 0 || !a)) {
        release(&a, free_pcurve);
        // The fit within a tolerance is a fallback, tried only when the first conversion gives no
        // curve.
        if (conic_to_pcurve_tol(unit, angtol, &a) != 0) release(&a, free_pcurve);
    }
    release(&unit, free_conic);
    if (!a || !a->knots) {
        release(&a, free_pcurve);
        free_pcurve(&g);
        return -1;
    }
    const int nr = a->npoints;
    std::vector<double> pts(4 * static_cast<size_t>(nr) * nc);
    for (int i = 0; i < nc; ++i) {
        Vec3 X{0, 0, 0}, Y{0, 0, 0};
        // A pole this close to the axis has no usable radial direction, so its whole column
        // collapses to F, as at the tip of a cone.
        const bool round = r[i] > 1e-4;
        if (round) {
            X = scale(sub(G[i], F[i]), 1.0 / r[i]);
            vec_cross(Z, X, &Y);
        }
        for (int j = 0; j < nr; ++j) {
            const Vec3 aj = pc_pole(a, j);
            // X points from the axis to the generator pole and Y is a quarter turn further on, so
            // the unit arc's x and y become radial and tangential offsets, scaled by the radius.
            const Vec3 P =
                round ? add(F[i],
                            scale(add(add(scale(X, aj.x), scale(Y, aj.y)), scale(Z, aj.z)), r[i]))
                      : F[i];
            double* q = pts.data() + 4 * (static_cast<size_t>(j) * nc + i);
            q[0] = P.x, q[1] = P.y, q[2] = P.z, q[3] = 1.0;
        }
    }
    *out = make_psurface(g->degree, a->degree, nc, nr, pts, g->knots, a->knots);
    free_pcurve(&g);
    free_pcurve(&a);
    return *out ? 0 : -1;
}

int tcyl_to_psurface(GCO_Tcyl* tcyl, double tol, GCO_Psurface** out)
{
    if (!tcyl || !out) return -1;
    GCO_Pcurve* g = nullptr;
    if (generator_to_pcurve(tcyl->generator, tol, &g) != 0 || !g || !g->knots) {
        release(&g, free_pcurve);
        return -1;
    }
    const int rc = tcyl_net(tcyl, g, out);
    free_pcurve(&g);
    return rc;
}

// Differs from tcyl_to_psurface only in how the generator is converted. The net is built by the
// same tcyl_net.
int tcyl_to_psurface_exact(GCO_Tcyl* tcyl, GCO_Psurface** out)
{
    if (!tcyl || !out) return -1;
    GCO_Pcurve* g = nullptr;
    if (generator_to_pcurve_exact(tcyl->generator, 11, &g) != 0 || !g || !g->knots) {
        release(&g, free_pcurve);
        return -1;
    }
    const int rc = tcyl_net(tcyl, g, out);
    free_pcurve(&g);
    return rc;
}

namespace {

// An iso-curve and what it was recognised as.
struct IsoClass {
    // The three records are owned together and freed by free_class. A pointer moved elsewhere must
    // be cleared here first, or it would be freed twice.
    GCO_Pcurve* pc = nullptr;
    GCO_Conic* arc = nullptr;
    GCO_String* line = nullptr;
};

enum class Iso_Kind { free_form, line, arc };

// Both arc and line can be set at once, since classify tries each recogniser, and the arc then
// wins.
Iso_Kind iso_kind(const IsoClass& c)
{
    return c.arc ? Iso_Kind::arc : (c.line ? Iso_Kind::line : Iso_Kind::free_form);
}

void classify(IsoClass* c, double tol)
{
    if (pcurve_to_arc(c->pc, tol, &c->arc) != 0) c->arc = nullptr;
    if (pcurve_to_line(c->pc, tol, &c->line) != 0) c->line = nullptr;
}

void free_class(IsoClass* c)
{
    release(&c->pc, free_pcurve);
    release(&c->arc, free_conic);
    release(&c->line, free_string);
}

struct Arc_Frame {
    Vec3 centre, x, y, z;
    double sweep;
};

Arc_Frame arc_frame(const GCO_Conic* arc)
{
    Arc_Frame f;
    mat3_apply_axes(arc->vertex, arc->orient, &f.centre, &f.x, &f.y, &f.z);
    f.sweep = arc->end_angle - arc->start_angle;
    return f;
}

// Sample parameters across the knot spans of one direction: deg + 2 per
// span, the last one moved back by back_off when its span ends the range.
std::vector<double> span_samples(const GCO_Psurface* ps, bool along_u, double back_off)
{
    const int deg = along_u ? ps->degree_u : ps->degree_v;
    const int count = along_u ? ps->ncols : ps->nrows;
    // A knot vector here has count + degree - 1 entries, so 4 poles of degree 3 have 6 knots.
    const int k = count + deg - 1;
    std::vector<double> own;
    const double* K = along_u ? ps->uknots : ps->vknots;
    // Without explicit knots the uniform ones are built locally, and K then points into own, which
    // must live as long as K is used.
    if (ps->kind != 'n' || !K) {
        own.resize(k > 0 ? k : 1);
        make_uniform_knots(deg, k, own.data());
        K = own.data();
    }
    std::vector<double> out;
    if (k < 2) return out;
    const double N = 1e-7 * (K[k - 1] - K[0]);
    const int m = deg + 2;
    for (int i = 1; i <= k - 1; ++i) {
        const double w = K[i] - K[i - 1];
        // Repeated knots give spans of no length, and sampling them would only test the same curve
        // again.
        if (!(w > N * m)) continue;
        for (int j = 1; j <= m; ++j) {
            // Starting at j = 1 leaves out the start of the range, near which the reference arc
            // was taken. Degree 3 on a span from 0 to 1 gives 0.2, 0.4, 0.6, 0.8 and 1, the last
            // less back_off at the end of the range.
            double s = K[i - 1] + j * w / m;
            if (j == m && std::fabs(K[i] - K[k - 1]) < N) s -= back_off;
            out.push_back(s);
        }
    }
    return out;
}

// One attempt at a revolution. along_v: the reference arcs are the iso
// curves at constant u (revolution in v), the generator the curve at v = 0;
// otherwise the roles swap and the generator is reversed.
int revolution_attempt(GCO_Psurface* ps, double tol, int cu, int cv, const UvBox& box, bool along_v,
                       const Arc_Frame& ref, double back_off, IsoClass* gen, GCO_Srev** out)
{
    Vec3 Aa = ref.centre, Z = ref.z;
    // Where a side collapses to a point, that point must lie on the axis, so the arc's own axis is
    // checked against it and adjusted. Without a collapsed side the axis of the reference arc is
    // used as it is.
    if (cu + cv > 0) {
        double point[3] = {Aa.x, Aa.y, Aa.z}, dir[3] = {Z.x, Z.y, Z.z};
        const double corners[4] = {box.umin, box.vmin, box.umax, box.vmax};
        if (snap_axis_to_poles(ps, tol, cu, cv, point, dir, corners) != 0) return -1;
        Aa = Vec3{point[0], point[1], point[2]};
        Z = Vec3{dir[0], dir[1], dir[2]};
    }
    const int sample_dir = along_v ? 1 : 2;
    for (double s : span_samples(ps, along_v, back_off)) {
        GCO_Pcurve* pc = nullptr;
        GCO_Conic* arc = nullptr;
        bool ok = extract_psurface_iso_curve(ps, sample_dir, s, 0, &pc) == 0 &&
                  pcurve_to_arc(pc, tol, &arc) == 0 && arc;
        if (ok) {
            // Each sampled section must turn about the same direction as the reference and through
            // the same sweep to 1e-6 rad. The radii are not compared, since they may vary along
            // the generator.
            const Arc_Frame f = arc_frame(arc);
            ok = std::fabs(point_dot(sub(f.centre, Aa), add(ref.x, ref.y))) <= tol &&
                 std::fabs(point_dot(f.z, ref.z) - 1.0) <= tol &&
                 std::fabs(f.sweep - ref.sweep) <= 1e-6;
        }
        release(&pc, free_pcurve);
        release(&arc, free_conic);
        if (!ok) return -1;
    }
    // The generator lies exactly on the low side of the other direction.
    IsoClass fresh;
    // The generator passed in may have been taken slightly inside a collapsed side. It is
    // extracted again at 0 and replaces the old curve, but a recognised line or arc is exchanged
    // only for one of the same kind.
    if (extract_psurface_iso_curve(ps, along_v ? 2 : 1, 0.0, 1, &fresh.pc) == 0 && fresh.pc) {
        classify(&fresh, tol);
        if (gen->line && fresh.line) {
            release(&gen->arc, free_conic);
            release(&gen->line, free_string);
            gen->line = fresh.line;
            // The record now belongs to gen, and clearing it here keeps free_class(&fresh) from
            // freeing it as well.
            fresh.line = nullptr;
        } else if (iso_kind(*gen) == Iso_Kind::arc && fresh.arc) {
            release(&gen->arc, free_conic);
            gen->arc = fresh.arc;
            fresh.arc = nullptr;
        }
        release(&gen->pc, free_pcurve);
        gen->pc = fresh.pc;
        fresh.pc = nullptr;
    }
    free_class(&fresh);
    int gtype = 0;
    void* curve = nullptr;
    switch (iso_kind(*gen)) {
    case Iso_Kind::free_form:
        merge_tangent_joint_knots(gen->pc, 0.1 * tol);
        // With the roles of u and v swapped the surface normal would flip. Reversing the generator
        // flips it back, and the line and arc cases below do the same.
        if (!along_v) reverse_pcurve(&gen->pc);
        gtype = GCO_PCURVE;
        curve = gen->pc;
        break;
    case Iso_Kind::line: {
        if (!along_v) reverse_string(&gen->line);
        double ends[6], d[3];
        if (line_string_direction(gen->line, ends, d) != 0) return -1;
        Vec3 dir{d[0], d[1], d[2]};
        // A line nearly perpendicular to the axis sweeps out a flat disc or ring, and it is
        // refused when the cosine of its angle to the axis is below 0.001.
        if (vec_normalise(&dir) != 0 || std::fabs(point_dot(dir, Z)) < 0.001) return -1;
        gtype = GCO_STRING;
        curve = gen->line;
        break;
    }
    case Iso_Kind::arc:
        if (!along_v) reverse_conic(&gen->arc);
        gtype = GCO_CONIC;
        curve = gen->arc;
        break;
    }
    const double axis_pts[6] = {Aa.x, Aa.y, Aa.z, Aa.x + Z.x, Aa.y + Z.y, Aa.z + Z.z};
    GCO_String* axis = create_string(303, axis_pts, 304);
    GCO_Generator* g = create_generator(1200, gtype, &curve);
    // The generator lies at the start of the rotation, so the angles run from 0 to the sweep and
    // not between the arc's own angles.
    if (axis && g) *out = create_srevolution(1300, 0.0, ref.sweep, &axis, &g);
    release(&axis, free_string);
    release(&g, free_generator);
    if (!*out || !(*out)->axis || !(*out)->generator) {
        release(out, free_srevolution);
        return -1;
    }
    return 0;
}

// A rational flag on a generator pcurve holds only when a weight differs
// from 1.
void settle_rational_flag(GCO_Srev* srev)
{
    GCO_Generator* g = srev->generator;
    if (!g || g->curve_type != GCO_PCURVE || !g->curve) return;
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(g->curve);
    if (!pc->rational) return;
    pc->rational = 0;
    for (int i = 0; i < pc->npoints; ++i)
        if (std::fabs(pc->points[4 * i + 3] - 1.0) > 1e-8) pc->rational = 1;
}

// Offset from a degenerate side: 2 tol over the first leg across it.
double side_offset(const Vec3& a, const Vec3& b, int degree, double tol)
{
    // On a single span of unit length the curve leaves its end at degree times the first leg, so
    // this step moves about 2 tol. With tol = 0.01, L = 10 and degree 3 it is 0.02 / 30 = 0.00067.
    const double L = vec_length(sub(b, a));
    return L > 1e-6 && degree > 0 ? std::max(2.0 * tol / (L * degree), 1e-5) : 1e-5;
}

} // namespace

// Takes one iso curve in each direction and tries whichever is an arc as the circle of revolution,
// with the other as the generator.
int psurface_to_srev(GCO_Psurface* ps, GCO_Srev** out, double tol)
{
    if (!out || !net_usable(ps)) return -1;
    *out = nullptr;
    int cu = 0, cv = 0;
    UvBox box;
    psurface_degenerate_flags(ps, tol, &cu, &cv, &box);
    const int C = ps->ncols, R = ps->nrows;
    double ou_lo = 1e-5, ou_hi = 1e-5, ov_lo = 1e-5, ov_hi = 1e-5;
    // The codes count collapsed sides: 1 is the low one, 2 the high one and 3 both. An iso curve
    // on a collapsed side is a mere point and shows no arc, so the curves are taken a little
    // inside it.
    if ((cu == 1 || cu == 3) && C > 1)
        ou_lo = side_offset(pole(ps, 0, 0), pole(ps, 0, 1), ps->degree_u, tol);
    if ((cu == 2 || cu == 3) && C > 1)
        ou_hi = side_offset(pole(ps, 0, C - 2), pole(ps, 0, C - 1), ps->degree_u, tol);
    if ((cv == 1 || cv == 3) && R > 1)
        ov_lo = side_offset(pole(ps, 0, 0), pole(ps, 1, 0), ps->degree_v, tol);
    if ((cv == 2 || cv == 3) && R > 1)
        ov_hi = side_offset(pole(ps, R - 2, 0), pole(ps, R - 1, 0), ps->degree_v, tol);
    IsoClass Cu, Cv;
    if (extract_psurface_iso_curve(ps, 1, ou_lo, 1, &Cu.pc) != 0 ||
        extract_psurface_iso_curve(ps, 2, ov_lo, 1, &Cv.pc) != 0) {
        free_class(&Cu);
        free_class(&Cv);
        return -1;
    }
    classify(&Cu, tol);
    classify(&Cv, tol);
    int rc = -1;
    if (Cu.arc)
        rc = revolution_attempt(ps, tol, cu, cv, box, true, arc_frame(Cu.arc), ou_hi, &Cv, out);
    // A sphere has arcs both ways, so a failed first attempt does not settle the matter. That
    // attempt may have exchanged the records in Cv, so its arc is read only now.
    if (rc != 0 && Cv.arc)
        rc = revolution_attempt(ps, tol, cu, cv, box, false, arc_frame(Cv.arc), ov_hi, &Cu, out);
    free_class(&Cu);
    free_class(&Cv);
    if (rc != 0) return -1;
    settle_rational_flag(*out);
    return 0;
}

// An arc generator leads to a sphere or torus and a straight one to a cylinder or cone, while
// other generators fail. The sense is 1 or -1 according to how the generator runs relative to the
// result.
int srev_to_analytic(GCO_Srev* srev, double tol, void** out, int* type, int* sense)
{
    if (!out || !type || !sense) return -1;
    *out = nullptr;
    *type = 0;
    const double* ax = srev ? axis_points(srev->axis) : nullptr;
    if (!ax || !srev->generator || !srev->generator->curve) return -1;
    const Vec3 A{ax[0], ax[1], ax[2]};
    Vec3 D{ax[3] - ax[0], ax[4] - ax[1], ax[5] - ax[2]};
    if (vec_normalise(&D) != 0) return -1;
    const GCO_Generator* g = srev->generator;
    const double a3[3] = {A.x, A.y, A.z};
    if (g->curve_type == GCO_CONIC && static_cast<GCO_Conic*>(g->curve)->type == 'a') {
        const GCO_Conic* arc = static_cast<GCO_Conic*>(g->curve);
        const Arc_Frame f = arc_frame(arc);
        const double r = arc->hmajor;
        // Two points of the axis are tested, which together put the whole axis in the plane of the
        // arc. Otherwise the sweep is neither a sphere nor a torus.
        if (std::fabs(point_dot(sub(A, f.centre), f.z)) > tol ||
            std::fabs(point_dot(sub(add(A, D), f.centre), f.z)) > tol)
            return -1;
        Vec3 Rv;
        // Rv lies in the arc's plane at right angles to the axis, so e is the signed distance of
        // the arc's centre from the axis.
        if (vec_cross_unit(D, f.z, &Rv, 1e-6) != 0) return -1;
        const double e = point_dot(sub(f.centre, A), Rv);
        const double ref[3] = {Rv.x, Rv.y, Rv.z}, axis[3] = {D.x, D.y, D.z};
        if (std::fabs(e) < tol) {
            const double m = 0.5 * (arc->start_angle + arc->end_angle);
            // t is the tangent at the middle of the arc, the derivative of x cos m + y sin m. The
            // sense tells whether the arc runs along the axis direction there or against it.
            const Vec3 t = sub(scale(f.y, std::cos(m)), scale(f.x, std::sin(m)));
            *sense = point_dot(t, D) > 0.0 ? 1 : -1;
            const double c[3] = {f.centre.x, f.centre.y, f.centre.z};
            *out = create_sphere(3200, r, c, ref, axis);
            *type = GCO_SPHERE;
        } else {
            // Ap is the arc's centre moved onto the axis, which makes it the centre of the torus.
            const Vec3 Ap = sub(f.centre, scale(Rv, e));
            double major = std::fabs(e);
            *sense = e < 0.0 ? -1 : 1;
            // A circle that reaches across the axis has a part on each side of it, and the middle
            // of the arc tells which part is swept.
            if (std::fabs(e) < r) {
                const double half = 0.5;
                double M[3];
                if (eval_conic_pts(arc, 1, &half, 1, M) != 0) return -1;
                const double s = point_dot(sub(Vec3{M[0], M[1], M[2]}, Ap), Rv);
                // The arc lies on the far side of the axis from its centre, which is written as a
                // negative major radius with the sense turned round. With e = 2, r = 5 and the
                // middle at s = -3, major becomes -2 and the sense -1.
                if (e * s < 0.0) {
                    *sense = e < 0.0 ? 1 : -1;
                    major = -std::fabs(e);
                }
            }
            const double c[3] = {Ap.x, Ap.y, Ap.z};
            *out = create_torus(3300, major, r, c, ref, axis);
            *type = GCO_TORUS;
        }
    } else if (g->curve_type == GCO_STRING) {
        const GCO_String* s = static_cast<GCO_String*>(g->curve);
        if (s->nsections != 1 || !s->sections || s->sections[0].npts != 2 || !s->sections[0].points)
            return -1;
        const double* gp = s->sections[0].points;
        const Vec3 G0{gp[0], gp[1], gp[2]}, G1{gp[3], gp[4], gp[5]};
        // Splits both ends of the line into a height along the axis (a0, a1) and a radial vector
        // (q0, q1), whose lengths are the radii compared below.
        const double a0 = point_dot(sub(G0, A), D), a1 = point_dot(sub(G1, A), D);
        const Vec3 q0 = sub(sub(G0, A), scale(D, a0)), q1 = sub(sub(G1, A), scale(D, a1));
        const Vec3 F0 = add(A, scale(D, a0));
        Vec3 Rv;
        if (len2(q0) > tol * tol) {
            Rv = q0;
            Vec3 W;
            if (vec_cross_unit(D, Rv, &W, tol) != 0) return -1;
            // the line must lie in the plane of the axis and its start
            if (std::fabs(point_dot(sub(G1, A), W)) > tol) return -1;
        } else {
            // The start lies on the axis, so the end must supply the radial direction. With both
            // ends on the axis there is no surface.
            if (len2(q1) <= tol * tol) return -1;
            Rv = q1;
        }
        if (vec_normalise(&Rv) != 0) return -1;
        const double rho0 = vec_length(q0), rho1 = vec_length(q1);
        const double ref[3] = {Rv.x, Rv.y, Rv.z};
        const Vec3 d01 = sub(G1, G0);
        if (std::fabs(rho0 - rho1) < tol) {
            const double axis[3] = {D.x, D.y, D.z};
            *sense = point_dot(d01, D) > 0.0 ? 1 : -1;
            *out = create_cylinder(3000, rho0, a3, ref, axis);
            *type = GCO_CYLINDER;
        } else {
            double alpha =
                std::acos(std::max(-1.0, std::min(1.0, point_dot(d01, D) / vec_length(d01))));
            *sense = 1;
            // The line runs against the axis, so the axis is turned to follow it. From radius 5 at
            // height 10 to radius 3 at height 0 the angle is 168.7 degrees, which becomes 11.3
            // with the sense -1.
            if (alpha > kPi / 2.0) {
                alpha = kPi - alpha;
                *sense = -1;
                D = scale(D, -1.0);
            }
            // Beyond 89.1 degrees the cone is almost a flat disc and is refused.
            if (alpha > 0.495 * kPi) return -1;
            // A negative angle means that the radius shrinks along the axis from rho0 at F0. In
            // the example above, 5 at the start narrows to 3, so the angle is -11.3 degrees.
            if (rho0 > rho1) alpha = -alpha;
            const double axis[3] = {D.x, D.y, D.z}, f0[3] = {F0.x, F0.y, F0.z};
            *out = create_cone(3100, rho0, alpha, f0, ref, axis);
            *type = GCO_CONE;
        }
    } else {
        return -1;
    }
    // The type was set before the result was known, so a failed creation has to clear it again.
    if (!*out) {
        *type = 0;
        return -1;
    }
    return 0;
}

// Moves an axis onto the points to which collapsed sides shrink, or returns -1 when they lie too
// far from it. The direction may already be changed when the position then fails, so callers
// should pass copies, as revolution_attempt does.
int snap_axis_to_poles(GCO_Psurface* psurface, double tol, int u_code, int v_code,
                       double* axis_point, double* axis_dir, const double* pole_params)
{
    if (u_code + v_code <= 0) return 0;
    double SE[6];
    // SE receives the surface points at the low and the high corner of the parameter box. If they
    // cannot be evaluated the axis stays as it was and the result is still 0.
    if (!psurface || !pole_params || eval_psurface_pts(psurface, 2, pole_params, SE) != 0) return 0;
    const double* S = SE;
    const double* E = SE + 3;
    auto has = [&](int a, int b) {
        return u_code == a || u_code == b || v_code == a || v_code == b;
    };
    if (has(1, 3)) {
        // With a pole at both ends the line through them fixes the direction, and it replaces the
        // given one if the two agree within tol.
        if (has(2, 3)) {
            double d[3] = {E[0] - S[0], E[1] - S[1], E[2] - S[2]};
            const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
            if (len2 > 0.0) {
                const double len = std::sqrt(len2);
                for (double& x : d) x /= len;
                double c = d[0] * axis_dir[0] + d[1] * axis_dir[1] + d[2] * axis_dir[2];
                // The line between the poles may run opposite to the axis. It is turned round
                // first, so that the rotation keeps its direction.
                if (c < 0.0) {
                    for (double& x : d) x = -x;
                    c = -c;
                }
                if (std::fabs(c - 1.0) > tol) return -1;
                for (int k = 0; k < 3; ++k) axis_dir[k] = d[k];
            }
        }
        double q[3] = {S[0] - axis_point[0], S[1] - axis_point[1], S[2] - axis_point[2]};
        const double t = q[0] * axis_dir[0] + q[1] * axis_dir[1] + q[2] * axis_dir[2];
        double e2 = 0.0;
        // Squared distance of the low pole from the axis, measured with the direction as just
        // updated.
        for (int k = 0; k < 3; ++k) e2 += (q[k] - t * axis_dir[k]) * (q[k] - t * axis_dir[k]);
        if (e2 > tol * tol) return -1;
        for (int k = 0; k < 3; ++k) axis_point[k] = S[k];
        return 0;
    }
    // Only the high end has a pole here, as the branch above has returned. The axis point is
    // shifted sideways by the pole's offset c and keeps its height along the axis, whereas a low
    // pole becomes the axis point itself.
    if (has(2, 3)) {
        double q[3] = {E[0] - axis_point[0], E[1] - axis_point[1], E[2] - axis_point[2]};
        const double t = q[0] * axis_dir[0] + q[1] * axis_dir[1] + q[2] * axis_dir[2];
        double c[3], c2 = 0.0;
        for (int k = 0; k < 3; ++k) {
            c[k] = q[k] - t * axis_dir[k];
            c2 += c[k] * c[k];
        }
        if (c2 > tol * tol) return -1;
        for (int k = 0; k < 3; ++k) axis_point[k] += c[k];
    }
    return 0;
}

namespace {

constexpr double kTcylPlaneCrossTol = 1e-4;

} // namespace

// Two straight directions span the plane. The generator supplies the origin and u, and the
// directrix only its direction.
int tcylinder_to_plane(const GCO_Tcyl* tcyl, GCO_Plane** out)
{
    *out = nullptr;
    if (tcyl == nullptr || tcyl->generator == nullptr || tcyl->directrix == nullptr ||
        tcyl->generator->curve_type != GCO_STRING || tcyl->directrix->curve_type != GCO_STRING)
        return -1;
    double gends[6], g[3], dends[6], d[3];
    if (line_string_direction(static_cast<const GCO_String*>(tcyl->generator->curve), gends, g) !=
            0 ||
        line_string_direction(static_cast<const GCO_String*>(tcyl->directrix->curve), dends, d) !=
            0)
        return -1;
    Vec3 n, w;
    const Vec3 gv{g[0], g[1], g[2]}, dv{d[0], d[1], d[2]};
    // Parallel generator and directrix span no plane and fail here. w is perpendicular to the
    // generator within the plane, so v is square to u even when the directrix is slanted.
    if (vec_cross_unit(gv, dv, &n, kTcylPlaneCrossTol) != 0 ||
        vec_cross_unit(n, gv, &w, kTcylPlaneCrossTol) != 0)
        return -1;
    const double org[3] = {gends[0], gends[1], gends[2]}, u[3] = {g[0], g[1], g[2]},
                 v[3] = {w.x, w.y, w.z};
    const double dd = -(n.x * org[0] + n.y * org[1] + n.z * org[2]);
    *out = create_plane(GCO_PLANE_FULL, n.x, n.y, n.z, dd, org, u, v);
    return *out != nullptr ? 0 : -1;
}
