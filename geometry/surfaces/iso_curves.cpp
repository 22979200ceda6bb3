/*
 * Builds the curve that a surface traces when one parameter is held, as a new record separate from
 * the surface. extract_iso_curve dispatches on the record type. Spline nets are blended across the
 * held direction into one line of poles, analytic surfaces give circles and lines from their
 * frames, and swept surfaces give either a line or circle through evaluated points or a moved copy
 * of their generator. Direction 1 holds u and any other value holds v, throughout. The last
 * function goes the other way and tells whether a curve in (u, v) space is such a line.
 */
#include "geometry/surfaces/iso_curves.h"

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/curves/record_conversions.h"
#include "maths/bspline_basis.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kTwoPi = 8.0 * std::atan(1.0);

// Guards the raw indexing further on. The degree limit matters most: iso_poles keeps its basis
// values in a fixed array of kBsplineMaxDegree + 1 doubles.
bool net_usable(const GCO_Psurface* ps)
{
    if (!ps || !ps->rows || ps->ncols < 1 || ps->nrows < 1 || ps->degree_u < 1 ||
        ps->degree_v < 1 || ps->degree_u > kBsplineMaxDegree || ps->degree_v > kBsplineMaxDegree)
        return false;
    for (int i = 0; i < ps->nrows; ++i)
        if (!ps->rows[i]) return false;
    return true;
}

// The knot vectors of one extraction: the record's own for kind n (used in
// place), uniform ones built into scratch storage otherwise.
struct IsoKnots {
    // U and V may point into these vectors, so the struct has to outlive their use, and a copy of
    // it would still point into the original's storage.
    std::vector<double> su, sv;
    const double* U = nullptr;
    const double* V = nullptr;
    int nu = 0, nv = 0;
};

bool iso_knots(const GCO_Psurface* ps, bool own, IsoKnots* k)
{
    // Knot vectors here leave out the extra knot at each end: 4 columns of degree 3 need 4 + 3 - 1
    // = 6 knots, not 8.
    k->nu = ps->ncols + ps->degree_u - 1;
    k->nv = ps->nrows + ps->degree_v - 1;
    // Fewer than two knots span no range; one column of degree 1 gives a single knot and is
    // refused.
    if (k->nu < 2 || k->nv < 2) return false;
    if (own) {
        if (!ps->uknots || !ps->vknots) return false;
        k->U = ps->uknots;
        k->V = ps->vknots;
        return true;
    }
    k->su.resize(k->nu);
    k->sv.resize(k->nv);
    make_uniform_knots(ps->degree_u, k->nu, k->su.data());
    make_uniform_knots(ps->degree_v, k->nv, k->sv.data());
    k->U = k->su.data();
    k->V = k->sv.data();
    return true;
}

// Pole of the net seen along the curve: with hold_u, index k runs over the
// rows and l over the columns; otherwise the roles swap.
inline const double* net_at(const GCO_Psurface* ps, bool hold_u, int k, int l)
{
    return hold_u ? ps->rows[k] + 4 * l : ps->rows[l] + 4 * k;
}

// "Held" is the direction whose parameter is fixed, "curve" the one that still runs. Holding u on
// a net of 5 rows and 4 columns gives held_poles = 4 and curve_poles = 5.
struct IsoJob {
    const GCO_Psurface* ps;
    bool hold_u;
    const double* held_knots; // the knots of the held direction
    int held_count;
    int held_degree;
    int held_poles;
    int curve_poles;
};

// Poles of the iso-curve at t (4 doubles each). shortcut: copy a boundary
// line when t is within 1e-7 of the range from an end. -1 when the basis
// refuses t (nothing printed here).
int iso_poles(const IsoJob& j, double t, bool shortcut, std::vector<double>* out)
{
    const double* K = j.held_knots;
    const double lo = K[0], hi = K[j.held_count - 1];
    const double tol = (hi - lo) * 1e-7;
    out->assign(4 * static_cast<size_t>(j.curve_poles), 0.0);
    int edge = -1;
    // The test works on both sides of the end: on a range of 0 to 1, t = -5e-8 still counts as the
    // lower boundary.
    if (shortcut && std::fabs(t - lo) < tol)
        edge = 0;
    else if (shortcut && std::fabs(t - hi) < tol)
        edge = j.held_poles - 1;
    // The boundary poles are copied as stored, weights included, without evaluating a basis.
    if (edge >= 0) {
        for (int k = 0; k < j.curve_poles; ++k)
            for (int c = 0; c < 4; ++c) (*out)[4 * k + c] = net_at(j.ps, j.hold_u, k, edge)[c];
        return 0;
    }
    double N[kBsplineMaxDegree + 1];
    int s = 0;
    if (eval_bspline_basis(j.held_count, j.held_degree, K, t, 0, N, &s) != 0) return -1;
    // the first index comes from the knots; keep the net in reach
    if (s < 0 || s + j.held_degree >= j.held_poles) return -1;
    for (int k = 0; k < j.curve_poles; ++k) {
        double* Q = out->data() + 4 * k;
        double W = 0.0;
        for (int l = 0; l <= j.held_degree; ++l) {
            const double* P = net_at(j.ps, j.hold_u, k, s + l);
            // Poles hold plain coordinates with the weight beside them, so each one is multiplied
            // by its weight here and the sum divided by W below. Basis values 0.5 and 0.5, weights
            // 1 and 3, and x values 0 and 4 give W = 2 and x = 6 / 2 = 3.
            const double w = j.ps->rational ? N[l] * P[3] : N[l];
            W += w;
            for (int c = 0; c < 3; ++c) Q[c] += w * P[c];
        }
        if (j.ps->rational) {
            // With weights that cancel out there is no finite pole, so the extraction fails.
            if (W == 0.0) return -1;
            for (int c = 0; c < 3; ++c) Q[c] /= W;
            // The blended weight goes with the new pole, which keeps the curve rational in its own
            // direction.
            Q[3] = W;
        } else {
            Q[3] = 1.0;
        }
    }
    return 0;
}

int psurface_iso(GCO_Psurface* ps, int direction, double value, int normalised, bool nsurface,
                 GCO_Pcurve** out)
{
    // The output is cleared before any other check, so a later failure leaves it null.
    if (!out) return -1;
    *out = nullptr;
    if (!net_usable(ps)) return -1;
    IsoKnots K;
    // The record's own knots are used only when the caller asks for the nsurface form and the kind
    // is n; otherwise uniform knots are built, whatever the record stores.
    if (!iso_knots(ps, nsurface && ps->kind == 'n', &K)) return -1;
    const bool hold_u = direction == 1;
    const IsoJob job{ps,
                     hold_u,
                     hold_u ? K.U : K.V,
                     hold_u ? K.nu : K.nv,
                     hold_u ? ps->degree_u : ps->degree_v,
                     hold_u ? ps->ncols : ps->nrows,
                     hold_u ? ps->nrows : ps->ncols};
    const double lo = job.held_knots[0], hi = job.held_knots[job.held_count - 1];
    double t = value;
    // The nsurface form maps 0 to 1 onto the whole knot range: knots 2 to 6 and value 0.5 give t =
    // 4. The other form counts from 0, so a last knot of 4 and value 0.25 give t = 1.
    if (normalised == 1) t = nsurface ? lo + (hi - lo) * value : hi * value;
    std::vector<double> Q;
    // The boundary shortcut goes with the nsurface form; the other form sends every t through the
    // basis.
    if (iso_poles(job, t, nsurface, &Q) != 0) {
        const char* which = nsurface ? "nsurface" : "bsurface";
        if (hold_u)
            print_error_message("Failure to evaluate u basis values for u = %f on %s\n", t, which);
        else
            print_error_message("Failure to evaluate v basis values for v = %f on %s\n", t, which);
        return -1;
    }
    double origin[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    if (nsurface) {
        // re-based on the first new pole
        const double q0[3] = {Q[0], Q[1], Q[2]};
        // q0 is a copy because the first pass turns Q's own first pole into zero. Positions do not
        // move: origin 10 with poles 2 and 5 becomes origin 12 with poles 0 and 3.
        for (int k = 0; k < job.curve_poles; ++k)
            for (int c = 0; c < 3; ++c) Q[4 * k + c] -= q0[c];
        for (int c = 0; c < 3; ++c) origin[c] += q0[c];
    }
    // The new curve takes the knots, degree and closure of the direction that still runs, not of
    // the held one.
    const double* CK = hold_u ? K.V : K.U;
    const int cn = hold_u ? K.nv : K.nu;
    const double extents[2] = {nsurface ? CK[0] : 0.0, CK[cn - 1]};
    *out = create_pcurve(702, hold_u ? ps->degree_v : ps->degree_u, job.curve_poles, Q.data(), CK,
                         origin, 0, extents, hold_u ? ps->uniform_v : ps->uniform_u, ps->rational,
                         hold_u ? ps->vclosed : ps->uclosed, 0, 0);
    if (!*out) return -1;
    // a kind s or z curve counts from 0 over its uniform knots
    (*out)->extents[0] = extents[0];
    (*out)->extents[1] = extents[1];
    return 0;
}

// Y = unit(A x X) of an analytic frame.
bool analytic_y(const Vec3& A, const Vec3& X, Vec3* Y)
{
    // Fails when the axis and the reference direction are parallel or nearly so, since no frame
    // can be built. The angle v of the analytic surfaces is measured from X towards Y.
    return vec_cross_unit(A, X, Y, 1e-7) == 0;
}

Vec3 add_scaled(const Vec3& p, double s, const Vec3& d)
{
    return Vec3{p.x + s * d.x, p.y + s * d.y, p.z + s * d.z};
}

// A full or partial circle about centre in the plane of (x, y).
int make_circle(const Vec3& centre, Vec3 x, Vec3 y, double radius, double a0, double a1, int* type,
                void** curve)
{
    // x and y are the function's own copies, so frame_from_axes can adjust them through their
    // addresses without touching the surface record.
    Mat3 m{};
    Vec3 vertex;
    if (frame_from_axes(centre, &x, &y, &vertex, &m) != 0) return -1;
    const double vx[3] = {vertex.x, vertex.y, vertex.z};
    GCO_Conic* c = create_conic(200, vx, radius, a0, a1, &m.m[0][0]);
    // type and curve are written only once the record exists, so a failure leaves both as the
    // caller set them.
    if (!c) return -1;
    *type = GCO_CONIC;
    *curve = c;
    return 0;
}

int make_line(const Vec3& a, const Vec3& b, int* type, void** curve)
{
    const double pts[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    GCO_String* s = create_string(301, 2, pts, 304);
    if (!s) return -1;
    *type = GCO_STRING;
    *curve = s;
    return 0;
}

// First section's first two points of a string, or null.
const double* two_points(const GCO_String* s)
{
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npts < 2 || !s->sections[0].points)
        return nullptr;
    return s->sections[0].points;
}

void* copy_curve(int type, void* curve)
{
    switch (type) {
    case GCO_CONIC: {
        GCO_Conic* c = static_cast<GCO_Conic*>(curve);
        // The address of a local pointer is passed, so the generator's own pointer cannot be
        // overwritten by the copy.
        return copy_conic(&c);
    }
    case GCO_STRING: {
        GCO_String* s = static_cast<GCO_String*>(curve);
        return copy_string(&s);
    }
    case GCO_PCURVE: {
        GCO_Pcurve* p = static_cast<GCO_Pcurve*>(curve);
        return copy_pcurve(&p);
    }
    default: return nullptr;
    }
}

void free_curve(int type, void** curve)
{
    switch (type) {
    case GCO_CONIC: free_conic(reinterpret_cast<GCO_Conic**>(curve)); break;
    case GCO_STRING: free_string(reinterpret_cast<GCO_String**>(curve)); break;
    case GCO_PCURVE: free_pcurve(reinterpret_cast<GCO_Pcurve**>(curve)); break;
    default: break;
    }
    *curve = nullptr;
}

// Foot of P on the axis string.
bool axis_foot(const GCO_String* axis, const double* P, double* F, double* d)
{
    double t;
    return project_point_to_string(axis, P, F, &t, d) == 0;
}

// The generator of a srev turned by v about its axis (F a point on the axis,
// z its unit direction).
int rotate_generator_copy(const GCO_Srev* srev, const double* F, const Vec3& x, const Vec3& z,
                          double v, int* type, void** curve)
{
    Vec3 y;
    // Fails if x runs along the axis, because the turning frame needs two directions perpendicular
    // to it.
    if (vec_cross_unit(z, x, &y, 1e-8) != 0) return -1;
    // Rot = Fm^T R Fm with Fm rows x, y, z: p.Rot turns p by +v about z.
    const double c = std::cos(v), s = std::sin(v);
    const Vec3 fm[3] = {x, y, z};
    // Written for row vectors: with v at 90 degrees, the row (1, 0, 0) in frame coordinates
    // becomes (0, 1, 0), a positive turn from x to y.
    const double R[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    double Rot[3][3];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l) sum += fm[k][a] * R[k][l] * fm[l][b];
            Rot[a][b] = sum;
        }
    const int gtype = srev->generator->curve_type;
    // The transform is applied to a copy, so the surface keeps its generator.
    void* copy = copy_curve(gtype, srev->generator->curve);
    if (!copy) return -1;
    // p' = (p - F).Rot + F as one row-vector transform
    Transform4x3 T{};
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) T.m[a][b] = Rot[a][b];
    // The last row is F - F.Rot, which keeps the axis point in place. For F = (1, 0, 0) and a
    // quarter turn about z, F.Rot is (0, 1, 0), the row is (1, -1, 0), and F maps back to (1, 0,
    // 0).
    for (int b = 0; b < 3; ++b) {
        double fr = 0.0;
        for (int a = 0; a < 3; ++a) fr += F[a] * Rot[a][b];
        T.m[3][b] = F[b] - fr;
    }
    int rc = -1;
    if (gtype == GCO_STRING) {
        rc = transform_string(T, reinterpret_cast<GCO_String**>(&copy));
    } else if (gtype == GCO_PCURVE) {
        rc = transform_pcurve(T, reinterpret_cast<GCO_Pcurve**>(&copy));
    } else if (gtype == GCO_CONIC) {
        // A conic stores its centre in the coordinates of its own frame, so it is turned by hand:
        // centre to model space, turn about the axis, then back into the turned frame.
        GCO_Conic* cc = static_cast<GCO_Conic*>(copy);
        Vec3 W;
        mat3_apply(cc->orient, cc->vertex, &W);
        double Fp[3], d;
        const double w[3] = {W.x, W.y, W.z};
        // A turn about an axis is the same from whichever of its points it is measured, so the
        // foot of the centre serves in place of F.
        if (axis_foot(srev->axis, w, Fp, &d)) {
            // column form: a model vector a turns to Rot^T a
            Mat3 RT{}, orient{};
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) RT.m[a][b] = Rot[b][a];
            // The conic's axes are the columns of orient, so multiplying by RT on the left turns
            // each axis.
            mat3_multiply(RT, cc->orient, &orient);
            const Vec3 rel{W.x - Fp[0], W.y - Fp[1], W.z - Fp[2]};
            Vec3 turned;
            mat3_apply(RT, rel, &turned);
            const Vec3 Wn{Fp[0] + turned.x, Fp[1] + turned.y, Fp[2] + turned.z};
            cc->orient = orient;
            // Multiplying by the transpose undoes the frame, since its axes are orthonormal. The
            // new orient has to be used, or the centre would land elsewhere when read back.
            for (int a = 0; a < 3; ++a)
                cc->vertex[a] =
                    orient.m[0][a] * Wn.x + orient.m[1][a] * Wn.y + orient.m[2][a] * Wn.z;
            rc = 0;
        }
    }
    // A failed transform frees the copy here, as the caller has not been given it yet.
    if (rc != 0) {
        free_curve(gtype, &copy);
        return -1;
    }
    *type = gtype;
    *curve = copy;
    return 0;
}

} // namespace

int extract_nsurface_iso_curve(GCO_Psurface* ps, int direction, double value, int normalised,
                               GCO_Pcurve** out)
{
    // The true flag selects the record's own knots for kind n, the copy of boundary poles, the
    // move of the origin to the first pole and scaling between both end knots.
    return psurface_iso(ps, direction, value, normalised, true, out);
}

int extract_bsurface_iso_curve(GCO_Psurface* ps, int direction, double value, int normalised,
                               GCO_Pcurve** out)
{
    // With false the uniform knots count from 0 and the surface's origin is kept; this holds even
    // for a kind n record passed in directly.
    return psurface_iso(ps, direction, value, normalised, false, out);
}

int extract_psurface_iso_curve(GCO_Psurface* ps, int direction, double value, int normalised,
                               GCO_Pcurve** out)
{
    if (!ps) return -1;
    // The kind decides which parameter range value refers to; a kind other than n, s or z is
    // refused.
    if (ps->kind == 'n') return extract_nsurface_iso_curve(ps, direction, value, normalised, out);
    if (ps->kind == 's' || ps->kind == 'z')
        return extract_bsurface_iso_curve(ps, direction, value, normalised, out);
    return -1;
}

int extract_cylinder_iso_curve(GCO_Cylinder* cyl, int direction, double value, int normalised,
                               int* type, void** curve)
{
    Vec3 Y;
    if (!cyl || !analytic_y(cyl->centre_vector, cyl->reference_axis, &Y)) return -1;
    const Vec3 &C = cyl->centre_point, &A = cyl->centre_vector, &X = cyl->reference_axis;
    const double r = cyl->radius;
    // u is a distance along an axis without end, so there is no range to scale by and normalised
    // has no effect in this direction.
    if (direction == 1)
        return make_circle(add_scaled(C, value, A), X, Y, r, 0.0, kTwoPi, type, curve);
    const double v = normalised == 1 ? kTwoPi * value : value;
    const Vec3 P0 = add_scaled(add_scaled(C, r * std::cos(v), X), r * std::sin(v), Y);
    // The line runs from u = 0 to u = 1. With radius 2 and v at a quarter turn it starts at C +
    // 2Y.
    return make_line(P0, add_scaled(P0, 1.0, A), type, curve);
}

int extract_cone_iso_curve(GCO_Cone* cone, int direction, double value, int normalised, int* type,
                           void** curve)
{
    Vec3 Y;
    if (!cone || !analytic_y(cone->centre_vector, cone->reference_axis, &Y)) return -1;
    const Vec3 &C = cone->centre_point, &A = cone->centre_vector, &X = cone->reference_axis;
    const double R = cone->radius, sa = std::sin(cone->cone_angle), ca = std::cos(cone->cone_angle);
    // u is measured along the slant, not the axis. With radius 1, an angle of 30 degrees and u =
    // 2, the circle has radius 1 + 2 * 0.5 = 2 at height 1.73. Beyond the apex the sum turns
    // negative, at u = -4 it is -1, and fabs keeps the radius positive. As on the cylinder,
    // normalised is not used here.
    if (direction == 1)
        return make_circle(add_scaled(C, value * ca, A), X, Y, std::fabs(R + value * sa), 0.0,
                           kTwoPi, type, curve);
    const double v = normalised == 1 ? kTwoPi * value : value;
    const Vec3 D =
        add_scaled(Vec3{std::cos(v) * X.x, std::cos(v) * X.y, std::cos(v) * X.z}, std::sin(v), Y);
    // P0 and P1 are the points at u = 0 and u = 1. They differ by sa outwards and ca along the
    // axis, a slant length of 1 for unit axes.
    const Vec3 P0 = add_scaled(C, R, D);
    const Vec3 P1 = add_scaled(add_scaled(C, R + sa, D), ca, A);
    return make_line(P0, P1, type, curve);
}

int extract_sphere_iso_curve(GCO_Sphere* sphere, int direction, double value, int normalised,
                             int* type, void** curve)
{
    Vec3 Y;
    if (!sphere || !analytic_y(sphere->centre_vector, sphere->reference_axis, &Y)) return -1;
    const Vec3 &C = sphere->centre_point, &A = sphere->centre_vector, &X = sphere->reference_axis;
    const double r = sphere->radius;
    if (direction == 1) {
        // Latitude runs from pole to pole: 0 gives -90 degrees, 0.5 the equator and 1 gives 90
        // degrees.
        const double u = normalised == 1 ? (2.0 * value - 1.0) * kPi / 2.0 : value;
        // The circle shrinks with the cosine of the latitude, so towards a pole its radius goes to
        // 0.
        return make_circle(add_scaled(C, r * std::sin(u), A), X, Y, r * std::cos(u), 0.0, kTwoPi,
                           type, curve);
    }
    const double v = normalised == 1 ? kTwoPi * value : value;
    const Vec3 D =
        add_scaled(Vec3{std::cos(v) * X.x, std::cos(v) * X.y, std::cos(v) * X.z}, std::sin(v), Y);
    // A meridian is half a great circle. With D as the first axis and A as the second, the
    // circle's angle equals the latitude u.
    return make_circle(C, D, A, r, -kPi / 2.0, kPi / 2.0, type, curve);
}

int extract_torus_iso_curve(GCO_Torus* torus, int direction, double value, int normalised,
                            int* type, void** curve)
{
    Vec3 Y;
    if (!torus || !analytic_y(torus->centre_vector, torus->reference_axis, &Y)) return -1;
    const Vec3 &C = torus->centre_point, &A = torus->centre_vector, &X = torus->reference_axis;
    const double R = torus->major_radius, r = torus->minor_radius;
    double umin = 0.0, umax = kTwoPi;
    // When the minor radius reaches the major one the tube meets the axis, so u is limited to
    // where R + r * cos(u) is 0. For R = 1 and r = 2, acos(0.5) is 60 degrees and m is 120
    // degrees, where 1 + 2 * -0.5 = 0. With R at or below 0, the other branch finds the same zero
    // directly.
    if (!(R > r)) {
        const double m = R > 0 ? kPi - std::acos(R / r) : std::acos(-R / r);
        umin = -m;
        umax = m;
    }
    if (direction == 1) {
        // The middle value depends on the shape: 0.5 gives u = 180 degrees on an open ring, but u
        // = 0, the outer equator, when the range is -m to m.
        const double u = normalised == 1 ? umin + (umax - umin) * value : value;
        return make_circle(add_scaled(C, r * std::sin(u), A), X, Y, R + r * std::cos(u), 0.0,
                           kTwoPi, type, curve);
    }
    const double v = normalised == 1 ? kTwoPi * value : value;
    const Vec3 D =
        add_scaled(Vec3{std::cos(v) * X.x, std::cos(v) * X.y, std::cos(v) * X.z}, std::sin(v), Y);
    // The tube's section lies in the plane of D and A, centred R out from the torus centre, and
    // covers just the allowed u range.
    return make_circle(add_scaled(C, R, D), D, A, r, umin, umax, type, curve);
}

int extract_tcyl_iso_curve(GCO_Tcyl* tcyl, int direction, double value, int normalised, int* type,
                           void** curve)
{
    if (!tcyl || !tcyl->generator || !tcyl->generator->curve || !tcyl->directrix) return -1;
    UvBox box;
    tcyl_uv_box(tcyl, &box);
    if (direction == 1) {
        const double u = normalised == 1 ? box.umin + (box.umax - box.umin) * value : value;
        // The surface is straight in v, so its points at both v limits define the whole curve.
        const double uv[4] = {u, box.vmin, u, box.vmax};
        double P[6];
        if (eval_tcyl_pts(tcyl, 2, uv, P) != 0) return -1;
        return make_line(Vec3{P[0], P[1], P[2]}, Vec3{P[3], P[4], P[5]}, type, curve);
    }
    const double v = normalised == 1 ? box.vmin + (box.vmax - box.vmin) * value : value;
    const double* D = tcyl->directrix->curve_type == GCO_STRING
                          ? two_points(static_cast<const GCO_String*>(tcyl->directrix->curve))
                          : nullptr;
    // Equal bounds leave no length to divide by, so the extraction is refused below.
    const double span = tcyl->high_bound - tcyl->low_bound;
    if (!D || span == 0.0) return -1;
    // The surface is its generator shifted along the directrix, so holding v amounts to one
    // translation. Bounds 0 to 10 and v = 2.5 give t = 0.25; a directrix from x = 0 to x = 10 then
    // shifts the generator by 2.5.
    const double t = (v - tcyl->low_bound) / span;
    const double offset[3] = {D[0] + t * (D[3] - D[0]), D[1] + t * (D[4] - D[1]),
                              D[2] + t * (D[5] - D[2])};
    const int gtype = tcyl->generator->curve_type;
    void* copy = copy_curve(gtype, tcyl->generator->curve);
    if (!copy) return -1;
    int rc = -1;
    if (gtype == GCO_CONIC) rc = translate_conic(offset, reinterpret_cast<GCO_Conic**>(&copy));
    if (gtype == GCO_STRING) rc = translate_string(offset, reinterpret_cast<GCO_String**>(&copy));
    if (gtype == GCO_PCURVE) rc = translate_pcurve(offset, reinterpret_cast<GCO_Pcurve**>(&copy));
    // A failed translation must release the copy here, since it has not been handed over.
    if (rc != 0) {
        free_curve(gtype, &copy);
        return -1;
    }
    *type = gtype;
    *curve = copy;
    return 0;
}

int extract_srev_iso_curve(GCO_Srev* srev, int direction, double value, int normalised, int* type,
                           void** curve)
{
    if (!srev || !srev->generator || !srev->generator->curve) return -1;
    const double* P = two_points(srev->axis);
    if (!P) return -1;
    double t = value;
    // Without normalised the value is used as given and is not checked against the surface's
    // range.
    if (normalised == 1) {
        UvBox box;
        srev_uv_box(srev, &box);
        t = direction == 1 ? box.umin + (box.umax - box.umin) * value
                           : box.vmin + (box.vmax - box.vmin) * value;
    }
    Vec3 z{P[3] - P[0], P[4] - P[1], P[5] - P[2]};
    if (direction == 1) {
        // The point is taken at v = 0 so that the circle's x axis marks angle zero; the surface's
        // start and end angles can then be used on the conic unchanged.
        const double uv[2] = {t, 0.0};
        double S[3], F[3], d;
        if (eval_srev_pts(srev, 1, uv, S) != 0 || !axis_foot(srev->axis, S, F, &d)) return -1;
        // scaled so that a radius below 1e-8 fails to normalise
        Vec3 x{1000.0 * (S[0] - F[0]), 1000.0 * (S[1] - F[1]), 1000.0 * (S[2] - F[2])};
        Vec3 y;
        if (vec_normalise(&x) != 0 || vec_normalise(&z) != 0 || vec_cross_unit(z, x, &y, 1e-8) != 0)
            return -1;
        Mat3 m{};
        const Vec3 axes[3] = {x, y, z};
        // The axes go in as columns, the layout that rotate_generator_copy also relies on for
        // conics.
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) m.m[r][c] = axes[c][r];
        // The centre in frame coordinates, one dot product per axis; multiplying by the matrix
        // gives F back.
        const double vx[3] = {x.x * F[0] + x.y * F[1] + x.z * F[2],
                              y.x * F[0] + y.y * F[1] + y.z * F[2],
                              z.x * F[0] + z.y * F[1] + z.z * F[2]};
        GCO_Conic* c = create_conic(200, vx, d, srev->start_angle, srev->end_angle, &m.m[0][0]);
        if (!c) return -1;
        *type = GCO_CONIC;
        *curve = c;
        return 0;
    }
    // The middle of the generator is used because its ends may lie on the axis, where no outward
    // direction exists. Which off-axis point is taken does not alter the turn, as x merely
    // completes a frame about z. A midpoint on the axis makes the call fail.
    const double half = 0.5;
    double M[3], F[3], d;
    if (eval_generator_points(srev->generator, 1, &half, 1, M) != 0 ||
        !axis_foot(srev->axis, M, F, &d))
        return -1;
    Vec3 x{M[0] - F[0], M[1] - F[1], M[2] - F[2]};
    if (vec_normalise(&x) != 0 || vec_normalise(&z) != 0) return -1;
    // t is the turn from the generator's stored position, so 0 gives an unturned copy.
    return rotate_generator_copy(srev, F, x, z, t, type, curve);
}

int extract_iso_curve(GCO_Data* slots, int id, int direction, double value, int normalised,
                      int* type, void** curve)
{
    // On success the caller owns a new record and frees it by the type returned. On failure curve
    // is null, once these checks have passed, and type is not written.
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity || !type || !curve) return -1;
    *curve = nullptr;
    void* e = slots[id].entity;
    switch (slots[id].header->entity_type) {
    case GCO_PSURFACE: {
        GCO_Pcurve* pc = nullptr;
        const int rc = extract_psurface_iso_curve(static_cast<GCO_Psurface*>(e), direction, value,
                                                  normalised, &pc);
        if (rc != 0) return rc;
        *type = GCO_PCURVE;
        *curve = pc;
        return 0;
    }
    case GCO_TCYLINDER:
        return extract_tcyl_iso_curve(static_cast<GCO_Tcyl*>(e), direction, value, normalised, type,
                                      curve);
    case GCO_SREVOLUTION:
        return extract_srev_iso_curve(static_cast<GCO_Srev*>(e), direction, value, normalised, type,
                                      curve);
    case GCO_RSURFACE: {
        GCO_Psurface* ps = nullptr;
        // A ruled surface has no extraction of its own, so it goes through a temporary psurface.
        if (rsurface_to_psurface(static_cast<GCO_Rsurface*>(e), &ps) != 0 || !ps) return -1;
        GCO_Pcurve* pc = nullptr;
        const int rc = extract_psurface_iso_curve(ps, direction, value, normalised, &pc);
        // Released before rc is tested, so both outcomes free the temporary surface.
        free_psurface(&ps);
        if (rc != 0) return rc;
        GCO_String* line = nullptr;
        // With u held the curve follows a ruling and should be straight, so it is returned as a
        // string if it fits a line within 1e-5; otherwise the pcurve itself is returned.
        if (direction == 1 && pcurve_to_line(pc, 1e-5, &line) == 0 && line) {
            free_pcurve(&pc);
            *type = GCO_STRING;
            *curve = line;
            return 0;
        }
        *type = GCO_PCURVE;
        *curve = pc;
        return 0;
    }
    case GCO_CYLINDER:
        return extract_cylinder_iso_curve(static_cast<GCO_Cylinder*>(e), direction, value,
                                          normalised, type, curve);
    case GCO_CONE:
        return extract_cone_iso_curve(static_cast<GCO_Cone*>(e), direction, value, normalised, type,
                                      curve);
    case GCO_SPHERE:
        return extract_sphere_iso_curve(static_cast<GCO_Sphere*>(e), direction, value, normalised,
                                        type, curve);
    case GCO_TORUS:
        return extract_torus_iso_curve(static_cast<GCO_Torus*>(e), direction, value, normalised,
                                       type, curve);
    // Planes end up here as well, since a plane has no case above.
    default: return -1;
    }
}

void check_isoparametric_pcurve(const GCO_Pcurve* pc, int* kind, double* value, double* start,
                                double* end)
{
    *kind = 0;
    // With kind 0 the value, start and end outputs are left unwritten, so callers must look at
    // kind first.
    if (!pc || !pc->points || pc->npoints < 1) return;
    const double* P = pc->points;
    const int n = pc->npoints;
    const double x0 = P[0], y0 = P[1];
    // Each pole is compared with the first, four doubles apart, u before v. A spline with positive
    // weights stays within the hull of its poles, so poles that agree mean a constant parameter
    // along the whole curve.
    bool ucon = true, vcon = true;
    for (int i = 1; i < n && ucon; ++i)
        if (std::fabs(P[4 * i] - x0) > 1e-5) ucon = false;
    for (int i = 1; i < n && vcon; ++i)
        if (std::fabs(P[4 * i + 1] - y0) > 1e-5) vcon = false;
    const double xl = P[4 * (n - 1)], yl = P[4 * (n - 1) + 1];
    if (ucon && vcon) {
        // a near-point in (u, v): the direction of its last pole decides
        const double dx = std::fabs(xl - x0), dy = std::fabs(yl - y0);
        // A spread of 9e-6 in u and 5e-8 in v passes both tests above; the ratio of 180 makes it a
        // line of constant v. Identical first and last poles satisfy neither comparison and give
        // kind 0.
        if (dx > 100.0 * dy)
            ucon = false;
        else if (dy > 100.0 * dx)
            vcon = false;
        else
            ucon = vcon = false;
    }
    // Poles are relative to the origin, so it is added back: origin.x = 3 and a pole at 0.5 give
    // 3.5. Kind 1 matches direction 1 of the extractors. The start can exceed the end when the
    // curve runs backwards.
    if (ucon) {
        *kind = 1;
        *value = pc->origin.x + x0;
        *start = pc->origin.y + y0;
        *end = pc->origin.y + yl;
    } else if (vcon) {
        *kind = 2;
        *value = pc->origin.y + y0;
        *start = pc->origin.x + x0;
        *end = pc->origin.x + xl;
    }
}
