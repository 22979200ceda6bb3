/*
 * Computes points on a surface at an array of interleaved (u,v) pairs, with or without the first
 * derivatives. The two dispatchers read the kind from a slot's header, cast its entity and pass it
 * to the evaluator for that kind, which loops over the pairs. Points are packed 3 doubles per
 * pair; with derivatives the stride is 9: the point, then dP/du, then dP/dv. Swept and ruled kinds
 * first evaluate their generator curves for the whole batch and then combine the results pair by
 * pair. The normal at the end is built on the derivative dispatcher and has its own path for sides
 * that collapse to a point.
 */
#include "geometry/surface_eval.h"

#include <cmath>
#include <vector>

#include "gco/curve_records.h"
#include "gco/gco_header.h"
#include "geometry/bspline_basis.h"
#include "geometry/conic_eval.h"
#include "geometry/curve_eval.h"
#include "geometry/pcurve_eval.h"
#include "geometry/surface_box.h"
#include "geometry/vecmath.h"
#include "runtime/messages.h"

namespace {

// The analytic kinds share one frame: centre C, axis A, reference X and
// Y = unit(A x X).
struct Frame {
    // C, A and X are copied as given and only Y is computed, so A and X must already be
    // perpendicular unit vectors for radii and heights to come out true.
    Vec3 C, A, X, Y;
};

// Returns false when the cross product of A and X gives no direction, as for parallel vectors; the
// angle v would then have no plane to turn in.
bool analytic_frame(const Vec3& C, const Vec3& A, const Vec3& X, Frame* f)
{
    f->C = C;
    f->A = A;
    f->X = X;
    return vec_cross_unit(A, X, &f->Y, 1e-6) == 0;
}

// Radial unit direction at angle v and its derivative.
void radial(const Frame& f, double v, double* r, double* dr)
{
    // v is in radians and turns from X towards Y: v = 0 gives r = X and dr = Y, v = pi/2 gives r =
    // Y and dr = -X.
    const double c = std::cos(v), s = std::sin(v);
    for (int k = 0; k < 3; ++k) {
        r[k] = c * f.X[k] + s * f.Y[k];
        dr[k] = c * f.Y[k] - s * f.X[k];
    }
}

// Generator curve at its own parameter (mode 0) or normalised (mode 1):
// stride 3 for points, 6 with derivatives. false for another curve type.
bool generator_supported(const GCO_Generator* g)
{
    // Must hold before eval_generator is called, which uses the generator and casts its curve
    // without looking for null. The types listed here and the cases there have to stay in step.
    return g && g->curve &&
           (g->curve_type == GCO_CONIC || g->curve_type == GCO_STRING ||
            g->curve_type == GCO_PCURVE);
}

// Evaluates n parameters in one call and passes back the curve evaluator's own code, which callers
// take as failure when it is not 0. out needs 3n doubles, or 6n with derivs.
int eval_generator(const GCO_Generator* g, int n, const double* t, int mode, bool derivs,
                   double* out)
{
    switch (g->curve_type) {
    case GCO_CONIC: {
        const GCO_Conic* c = static_cast<const GCO_Conic*>(g->curve);
        return derivs ? eval_conic_pts_derivs(c, n, t, mode, out)
                      : eval_conic_pts(c, n, t, mode, out);
    }
    case GCO_STRING: {
        const GCO_String* s = static_cast<const GCO_String*>(g->curve);
        return derivs ? eval_string_pts_derivs(s, n, t, mode, out)
                      : eval_string_pts(s, n, t, mode, out);
    }
    case GCO_PCURVE: {
        GCO_Pcurve* p = static_cast<GCO_Pcurve*>(g->curve);
        return derivs ? eval_pcurve_derivs_by_kind(p, n, t, mode, out)
                      : eval_pcurve_pts(p, n, t, mode, out);
    }
    default: return -1;
    }
}

// A string of one section of exactly two points, else the counts for the message.
bool two_point_string(const GCO_String* s, int* nsegs, int* nlocs)
{
    *nsegs = s ? s->nsections : 0;
    *nlocs = (s && s->nsections > 0 && s->sections) ? s->sections[0].npts : 0;
    // Both counts are set before this test, so the caller can print them on failure. A null string
    // reports 0 and 0; a single section of two points with no point array reports 1 and 2 and
    // still fails.
    return *nsegs == 1 && *nlocs == 2 && s->sections[0].points;
}

// Null for a missing directrix or one of another curve type. two_point_string turns that null into
// a failure, so tcyl_eval may use the result without a test of its own once that check has passed.
const GCO_String* directrix_string(const GCO_Tcyl* t)
{
    if (!t->directrix || t->directrix->curve_type != GCO_STRING) return nullptr;
    return static_cast<const GCO_String*>(t->directrix->curve);
}

// Picks the u of each pair, since the curve evaluators want a plain parameter list: the pairs
// (1,5), (2,6) give 1, 2. The vector has at least one element even for n = 0.
std::vector<double> u_values(int n, const double* uv)
{
    std::vector<double> u(n > 0 ? n : 1);
    for (int k = 0; k < n; ++k) u[k] = uv[2 * k];
    return u;
}

// Turns the generator point at u about the axis by v radians. The point is split into its foot F
// on the axis and the arm rho from there; only the arm turns, in the plane of rho and D x rho.
int srev_eval(const GCO_Srev* sr, int n, const double* uv, bool derivs, double* out)
{
    if (!sr) return -1;
    int nsegs, nlocs;
    if (!two_point_string(sr->axis, &nsegs, &nlocs)) {
        print_error_message("  Srev unsupported axis definition nsegs %d nlocs %d\n", nsegs, nlocs);
        return -1;
    }
    if (!generator_supported(sr->generator)) {
        print_error_message("  Unsupported Srevolution generator\n");
        return -1;
    }
    // Six packed doubles: the axis start in 0 to 2 and its end in 3 to 5.
    const double* A0 = sr->axis->sections[0].points;
    Vec3 D{A0[3] - A0[0], A0[4] - A0[1], A0[5] - A0[2]};
    // a zero-length axis has no direction to turn about
    if (vec_normalise(&D) != 0) return -1;
    // Comes after the checks, so a bad definition answers -1 even for an empty batch, and before
    // the buffers, whose size is computed by a cast to size_t that a negative n would turn into a
    // huge number.
    if (n <= 0) return 0;
    const int stride = derivs ? 6 : 3;
    // Mode 0: u is the generator's own parameter and is not rescaled to 0..1.
    std::vector<double> u = u_values(n, uv), G(stride * static_cast<size_t>(n));
    if (eval_generator(sr->generator, n, u.data(), 0, derivs, G.data()) != 0) return -1;
    for (int k = 0; k < n; ++k) {
        const double* Q = &G[stride * k];
        const double v = uv[2 * k + 1], cv = std::cos(v), sv = std::sin(v);
        double t = 0.0;
        // D has unit length by now, so t is the signed distance of Q along the axis from A0.
        for (int c = 0; c < 3; ++c) t += (Q[c] - A0[c]) * D[c];
        Vec3 F, rho, Dxr;
        for (int c = 0; c < 3; ++c) {
            F[c] = A0[c] + t * D[c];
            rho[c] = Q[c] - F[c];
        }
        vec_cross(D, rho, &Dxr);
        double* o = out + (derivs ? 9 : 3) * k;
        // For the z axis through the origin, Q = (2,0,5) and v = pi/2: t = 5, F = (0,0,5), rho =
        // (2,0,0), D x rho = (0,2,0), and the result is (0,2,5).
        for (int c = 0; c < 3; ++c) o[c] = F[c] + cv * rho[c] + sv * Dxr[c];
        if (!derivs) continue;
        const double* dQ = Q + 3;
        // The generator's tangent is split in the same way: the part N along the axis is unchanged
        // by the turn, and only the rest, perp, is rotated.
        const double N = dQ[0] * D[0] + dQ[1] * D[1] + dQ[2] * D[2];
        Vec3 perp{dQ[0] - N * D[0], dQ[1] - N * D[1], dQ[2] - N * D[2]}, Dxp;
        vec_cross(D, perp, &Dxp);
        for (int c = 0; c < 3; ++c) {
            o[3 + c] = cv * perp[c] + N * D[c] + sv * Dxp[c];
            // Where the generator touches the axis rho is zero and so is this derivative;
            // eval_surface_normal_uv has to expect that.
            o[6 + c] = cv * Dxr[c] - sv * rho[c];
        }
    }
    return 0;
}

// Carries the generator along the straight directrix without turning it. v runs from low_bound to
// high_bound while the shift runs from the first directrix point to the second.
int tcyl_eval(const GCO_Tcyl* tc, int n, const double* uv, bool derivs, double* out)
{
    if (!tc) return -1;
    int nsegs, nlocs;
    if (!two_point_string(directrix_string(tc), &nsegs, &nlocs)) {
        print_error_message("  Tcyl unsupported directrix definition nsegs %d nlocs %d\n", nsegs,
                            nlocs);
        return -1;
    }
    if (!generator_supported(tc->generator)) {
        print_error_message("  Unsupported Tcylinder generator\n");
        return -1;
    }
    // Here D points at the two directrix points, start in 0 to 2 and end in 3 to 5; it is not a
    // unit direction as in srev_eval.
    const double* D = directrix_string(tc)->sections[0].points;
    const double L = tc->low_bound, H = tc->high_bound;
    if (n <= 0) return 0;
    const int stride = derivs ? 6 : 3;
    std::vector<double> u = u_values(n, uv), G(stride * static_cast<size_t>(n));
    if (eval_generator(tc->generator, n, u.data(), 0, derivs, G.data()) != 0) return -1;
    for (int k = 0; k < n; ++k) {
        // Fraction of the way along the directrix: bounds 0 and 10 with v = 2.5 give 0.25. It is
        // not clamped, so v outside the bounds extends the surface in a straight line.
        const double f = (uv[2 * k + 1] - L) / (H - L);
        double* o = out + (derivs ? 9 : 3) * k;
        // The directrix start is added too, so at v = low_bound the surface lies on the generator
        // itself only if the directrix starts at the origin, as psurface_to_tcylinder makes it.
        for (int c = 0; c < 3; ++c) o[c] = G[stride * k + c] + D[c] + f * (D[3 + c] - D[c]);
        if (!derivs) continue;
        for (int c = 0; c < 3; ++c) {
            o[3 + c] = G[stride * k + 3 + c];
            // The directrix vector divided by the bound range, by the chain rule on f; it is the
            // same for every pair.
            o[6 + c] = (D[3 + c] - D[c]) / (H - L);
        }
    }
    return 0;
}

// Knot vectors of a psurface for one call; kinds s and z get clamped uniform ones.
struct SurfaceKnots {
    // U and V point either at the surface's own knots or into the vectors u and v here, so they
    // must not be used after this object is gone, and a copy of it would still point into the
    // first one.
    std::vector<double> u, v;
    const double* U = nullptr;
    const double* V = nullptr;
    int nu = 0, nv = 0;
};

// Sets up the knots and refuses a net that the evaluation loop could not index. False is silent
// except for an unknown kind, which prints a message.
bool psurface_knots(const GCO_Psurface* ps, SurfaceKnots* k)
{
    // The count leaves out the outermost copy at each end: 4 poles of degree 3 have 4 + 3 - 1 = 6
    // knots, where the full clamped vector has 8.
    k->nu = ps->ncols + ps->degree_u - 1;
    k->nv = ps->nrows + ps->degree_v - 1;
    if (ps->kind == 'n') {
        k->U = ps->uknots;
        k->V = ps->vknots;
    } else if (ps->kind == 's' || ps->kind == 'z') {
        // A count of zero or less still gets one element and no knots are made; the final test
        // then turns it down because it needs at least 2.
        k->u.resize(k->nu > 0 ? k->nu : 1);
        k->v.resize(k->nv > 0 ? k->nv : 1);
        if (k->nu > 0) make_uniform_knots(ps->degree_u, k->nu, k->u.data());
        if (k->nv > 0) make_uniform_knots(ps->degree_v, k->nv, k->v.data());
        k->U = k->u.data();
        k->V = k->v.data();
    } else {
        print_error_message("  Unsupported surface\n");
        return false;
    }
    // a net without knots or rows cannot be read
    return k->U && k->V && k->nu >= 2 && k->nv >= 2 && ps->rows && ps->degree_u >= 1 &&
           ps->degree_v >= 1;
}

// Sums the (degree_u + 1) x (degree_v + 1) poles that act at each pair, weighted by the products
// of the u and v basis values. After a failure part way, the pairs before it have already been
// written to out.
int psurface_eval(const GCO_Psurface* ps, int n, const double* uv, bool derivs, double* out)
{
    if (!ps) return -1;
    SurfaceKnots K;
    if (!psurface_knots(ps, &K)) return -1;
    const int pu = ps->degree_u, pv = ps->degree_v;
    // Nu and Nv below are sized for kBsplineMaxDegree, so a higher degree would write past them.
    if (pu > kBsplineMaxDegree || pv > kBsplineMaxDegree) return -1;
    const double* U = K.U;
    const double* V = K.V;
    const double ru = U[K.nu - 1] - U[0], rv = V[K.nv - 1] - V[0];
    const int order = derivs ? 1 : 0;
    // How close a parameter must be to reuse the last basis, relative to the knot range: over 0..1
    // points reuse within 1e-9, derivatives within 1e-7. Batches that keep u or v fixed along a
    // grid line skip most of the basis work.
    const double eps_u = (derivs ? 1e-7 : 1e-9) * ru, eps_v = (derivs ? 1e-7 : 1e-9) * rv;
    // basis values and first derivatives on the stack: nothing is allocated per call
    double Nu[2 * (kBsplineMaxDegree + 1)], Nv[2 * (kBsplineMaxDegree + 1)];
    double last_u = U[0] - 1000.0, last_v = V[0] - 1000.0;
    // These flags force the first basis evaluation whatever the knot range or the first parameter.
    bool have_u = false, have_v = false;
    int fu = 0, fv = 0;
    for (int k = 0; k < n; ++k) {
        double u = uv[2 * k], v = uv[2 * k + 1];
        // Wrapping comes before the comparison with last_u, so parameters one period apart can
        // share a basis and the basis call gets a value brought back to the knot range.
        if (ps->uclosed == 1) wrap_periodic_param(u, U[0], U[K.nu - 1], &u);
        if (ps->vclosed == 1) wrap_periodic_param(v, V[0], V[K.nv - 1], &v);
        if (!have_u || std::fabs(u - last_u) > eps_u) {
            // Fills Nu with pu + 1 values and, when order is 1, pu + 1 derivatives after them. fu
            // receives the first column they apply to.
            if (eval_bspline_basis(K.nu, pu, U, u, order, Nu, &fu) != 0) {
                print_error_message(
                    "  Failure to evaluate u basis values for u = %f, v = %f on nsurface\n", u, v);
                print_error_message("  u limits for surface are %f, %f\n", U[0], U[K.nu - 1]);
                return -1;
            }
            // Set only when the basis is recomputed, so it is the parameter Nu belongs to. Many
            // tiny steps therefore cannot drift away from it unnoticed.
            last_u = u;
            have_u = true;
        }
        if (!have_v || std::fabs(v - last_v) > eps_v) {
            if (eval_bspline_basis(K.nv, pv, V, v, order, Nv, &fv) != 0) {
                print_error_message(
                    "  Failure to evaluate v basis values for v = %f, u= %f on nsurface\n", v, u);
                print_error_message("  v limits for surface are %f, %f\n", V[0], V[K.nv - 1]);
                return -1;
            }
            last_v = v;
            have_v = true;
        }
        // the first indices come from the knot vectors; keep the net in reach
        if (fu < 0 || fv < 0 || fu + pu >= ps->ncols || fv + pv >= ps->nrows) return -1;
        double A[3] = {0, 0, 0}, Au[3] = {0, 0, 0}, Av[3] = {0, 0, 0};
        double W = 0.0, Wu = 0.0, Wv = 0.0;
        for (int j = 0; j <= pv; ++j) {
            const double* row = ps->rows[fv + j];
            if (!row) return -1;
            for (int i = 0; i <= pu; ++i) {
                // Each pole takes four doubles, x, y, z and weight. The coordinates are stored
                // without the weight multiplied in, which is why the weight goes into b, bu and
                // bv; a non-rational net ignores the fourth value.
                const double* P = row + 4 * (fu + i);
                const double w = ps->rational ? P[3] : 1.0;
                const double b = Nu[i] * Nv[j] * w;
                const double bu = derivs ? Nu[pu + 1 + i] * Nv[j] * w : 0.0;
                const double bv = derivs ? Nu[i] * Nv[pv + 1 + j] * w : 0.0;
                W += b;
                Wu += bu;
                Wv += bv;
                for (int c = 0; c < 3; ++c) {
                    A[c] += b * P[c];
                    Au[c] += bu * P[c];
                    Av[c] += bv * P[c];
                }
            }
        }
        // weights that cancel leave no point to divide out
        if (ps->rational && (W == 0.0 || !std::isfinite(W))) return -1;
        double* o = out + (derivs ? 9 : 3) * k;
        // The net is stored relative to origin. The shift is added to the point alone, since a
        // constant does not change derivatives.
        const double O[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
        for (int c = 0; c < 3; ++c) {
            const double S = ps->rational ? A[c] / W : A[c];
            o[c] = S + O[c];
            if (!derivs) continue;
            if (ps->rational) {
                // Quotient rule, with S the point before the origin is added. For A = 6, W = 2, Au
                // = 5, Wu = 1: S = 3 and the derivative is (5 - 3 * 1) / 2 = 1.
                o[3 + c] = (Au[c] - S * Wu) / W;
                o[6 + c] = (Av[c] - S * Wv) / W;
            } else {
                o[3 + c] = Au[c];
                o[6 + c] = Av[c];
            }
        }
    }
    return 0;
}

} // namespace

// u and v count multiples of uvec and vvec as stored, so they are distances only when those
// vectors have unit length.
int eval_plane_pts(const GCO_Plane* p, int n, const double* uv, double* out)
{
    if (!p) return -1;
    for (int k = 0; k < n; ++k)
        for (int c = 0; c < 3; ++c)
            out[3 * k + c] = p->org[c] + uv[2 * k] * p->uvec[c] + uv[2 * k + 1] * p->vvec[c];
    return 0;
}

// The derivatives are uvec and vvec themselves, repeated for each pair so that the stride of 9
// matches the other kinds.
int eval_plane_pts_derivs(const GCO_Plane* p, int n, const double* uv, double* out)
{
    if (!p) return -1;
    for (int k = 0; k < n; ++k)
        for (int c = 0; c < 3; ++c) {
            out[9 * k + c] = p->org[c] + uv[2 * k] * p->uvec[c] + uv[2 * k + 1] * p->vvec[c];
            out[9 * k + 3 + c] = p->uvec[c];
            out[9 * k + 6 + c] = p->vvec[c];
        }
    return 0;
}

namespace {

// P, dP/du, dP/dv of the four analytic kinds at one pair.
enum class Analytic { cylinder, cone, sphere, torus };

// v is the angle round the axis for all four kinds. u is the height on a cylinder, the slant
// length on a cone, the latitude on a sphere and the angle round the tube on a torus. Only the
// cone reads a and only the torus reads r.
void analytic_point(Analytic kind, const Frame& f, double R, double r, double a, double u, double v,
                    double* o, bool derivs)
{
    double e[3], de[3];
    radial(f, v, e, de);
    const double cu = std::cos(u), su = std::sin(u);
    for (int c = 0; c < 3; ++c) {
        double P = 0, Pu = 0, Pv = 0;
        switch (kind) {
        case Analytic::cylinder:
            P = f.C[c] + R * e[c] + u * f.A[c];
            Pu = f.A[c];
            Pv = R * de[c];
            break;
        case Analytic::cone: {
            // The radius grows with the slant length: R = 1, a = 30 degrees and u = 2 give radius
            // 2 at height 1.732. At the apex rho is 0 and dP/dv vanishes.
            const double rho = R + u * std::sin(a);
            P = f.C[c] + rho * e[c] + u * std::cos(a) * f.A[c];
            Pu = std::sin(a) * e[c] + std::cos(a) * f.A[c];
            Pv = rho * de[c];
            break;
        }
        case Analytic::sphere:
            P = f.C[c] + R * cu * e[c] + R * su * f.A[c];
            Pu = -R * su * e[c] + R * cu * f.A[c];
            // Zero at the poles, u = -pi/2 and pi/2, where cos(u) vanishes apart from rounding.
            Pv = R * cu * de[c];
            break;
        case Analytic::torus: {
            // R is the distance from the axis to the middle of the tube: R = 5 and r = 2 give 7 at
            // u = 0 and 3 at u = pi.
            const double rho = R + r * cu;
            P = f.C[c] + rho * e[c] + r * su * f.A[c];
            Pu = -r * su * e[c] + r * cu * f.A[c];
            Pv = rho * de[c];
            break;
        }
        }
        o[c] = P;
        if (derivs) {
            o[3 + c] = Pu;
            o[6 + c] = Pv;
        }
    }
}

// The frame is built once per batch, and a bad one fails before anything is written to out.
int analytic_eval(Analytic kind, const Vec3& C, const Vec3& A, const Vec3& X, double R, double r,
                  double a, int n, const double* uv, bool derivs, double* out)
{
    Frame f;
    if (!analytic_frame(C, A, X, &f)) return -1;
    for (int k = 0; k < n; ++k)
        analytic_point(kind, f, R, r, a, uv[2 * k], uv[2 * k + 1], out + (derivs ? 9 : 3) * k,
                       derivs);
    return 0;
}

} // namespace

// Defines the point and derivative evaluators of one kind. R, r and a are pasted in as expressions
// that name s, the parameter of the generated functions, so that name must not change; they are
// read only after the null test.
#define QUILLON_ANALYTIC_EVAL(name, Type, kind, R, r, a)                                           \
    int eval_##name##_pts(const Type* s, int n, const double* uv, double* out)                     \
    {                                                                                              \
        if (!s) return -1;                                                                         \
        return analytic_eval(kind, s->centre_point, s->centre_vector, s->reference_axis, R, r, a,  \
                             n, uv, false, out);                                                   \
    }                                                                                              \
    int eval_##name##_pts_derivs(const Type* s, int n, const double* uv, double* out)              \
    {                                                                                              \
        if (!s) return -1;                                                                         \
        return analytic_eval(kind, s->centre_point, s->centre_vector, s->reference_axis, R, r, a,  \
                             n, uv, true, out);                                                    \
    }

QUILLON_ANALYTIC_EVAL(cylinder, GCO_Cylinder, Analytic::cylinder, s->radius, 0.0, 0.0)
QUILLON_ANALYTIC_EVAL(cone, GCO_Cone, Analytic::cone, s->radius, 0.0, s->cone_angle)
QUILLON_ANALYTIC_EVAL(sphere, GCO_Sphere, Analytic::sphere, s->radius, 0.0, 0.0)
QUILLON_ANALYTIC_EVAL(torus, GCO_Torus, Analytic::torus, s->major_radius, s->minor_radius, 0.0)

#undef QUILLON_ANALYTIC_EVAL

int eval_srev_pts(const GCO_Srev* s, int n, const double* uv, double* out)
{
    return srev_eval(s, n, uv, false, out);
}
int eval_srev_pts_derivs(const GCO_Srev* s, int n, const double* uv, double* out)
{
    return srev_eval(s, n, uv, true, out);
}
int eval_tcyl_pts(const GCO_Tcyl* t, int n, const double* uv, double* out)
{
    return tcyl_eval(t, n, uv, false, out);
}
int eval_tcyl_pts_derivs(const GCO_Tcyl* t, int n, const double* uv, double* out)
{
    return tcyl_eval(t, n, uv, true, out);
}
int eval_psurface_pts(const GCO_Psurface* p, int n, const double* uv, double* out)
{
    return psurface_eval(p, n, uv, false, out);
}
int eval_psurface_pts_derivs(const GCO_Psurface* p, int n, const double* uv, double* out)
{
    return psurface_eval(p, n, uv, true, out);
}

// Joins two curves by straight lines: v = 0 lies on the first generator and v = 1 on the second.
// Mode 1 makes both take u as a normalised parameter, so curves with different ranges still pair
// up.
int eval_rsurface_pts_derivs(const GCO_Rsurface* rs, int n, const double* uv, double* out)
{
    if (!rs || !rs->generators || !rs->generators[0] || !rs->generators[1]) return -1;
    const GCO_Generator* g1 = rs->generators[0];
    const GCO_Generator* g2 = rs->generators[1];
    if (!generator_supported(g1) || !generator_supported(g2)) {
        print_error_message("  Unsupported Rsurface generator\n");
        return -1;
    }
    if (n <= 0) return 0;
    std::vector<double> u = u_values(n, uv), u1(u), C1(6 * static_cast<size_t>(n)),
                        C2(6 * static_cast<size_t>(n));
    // The first generator is then read from its other end: u = 0.25 is looked up at 0.75. u itself
    // keeps its values for the second generator.
    if (rs->jdir == 1)
        for (double& x : u1) x = 1.0 - x;
    if (eval_generator(g1, n, u1.data(), 1, true, C1.data()) != 0) return -1;
    if (eval_generator(g2, n, u.data(), 1, true, C2.data()) != 0) return -1;
    for (int k = 0; k < n; ++k) {
        const double v = uv[2 * k + 1];
        const double* a = &C1[6 * k];
        const double* b = &C2[6 * k];
        for (int c = 0; c < 3; ++c) {
            out[9 * k + c] = a[c] + v * (b[c] - a[c]);
            out[9 * k + 3 + c] = a[3 + c] + v * (b[3 + c] - a[3 + c]);
            // The vector between the paired points, which does not depend on v; it is zero where
            // the two curves meet.
            out[9 * k + 6 + c] = b[c] - a[c];
        }
    }
    return 0;
}

namespace {

// Gives -1 for an empty slot as well as a bad id. There is no slot count here, so id must already
// be below it.
int surface_type(const GCO_Data* slots, int id)
{
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) return -1;
    return slots[id].header->entity_type;
}

} // namespace

// The entity is read only once the type is known to be good, so a null slot array falls through to
// the default. Each cast relies on the header's type matching the record.
int eval_surface_pts(GCO_Data* slots, int id, int n, const double* uv, double* out)
{
    const int type = surface_type(slots, id);
    void* e = type < 0 ? nullptr : slots[id].entity;
    switch (type) {
    case GCO_PSURFACE: return eval_psurface_pts(static_cast<GCO_Psurface*>(e), n, uv, out);
    case GCO_TCYLINDER: return eval_tcyl_pts(static_cast<GCO_Tcyl*>(e), n, uv, out);
    case GCO_SREVOLUTION: return eval_srev_pts(static_cast<GCO_Srev*>(e), n, uv, out);
    case GCO_RSURFACE: return eval_rsurface_pts(static_cast<GCO_Rsurface*>(e), n, uv, out);
    case GCO_PLANE: return eval_plane_pts(static_cast<GCO_Plane*>(e), n, uv, out);
    case GCO_CYLINDER: return eval_cylinder_pts(static_cast<GCO_Cylinder*>(e), n, uv, out);
    case GCO_CONE: return eval_cone_pts(static_cast<GCO_Cone*>(e), n, uv, out);
    case GCO_SPHERE: return eval_sphere_pts(static_cast<GCO_Sphere*>(e), n, uv, out);
    case GCO_TORUS: return eval_torus_pts(static_cast<GCO_Torus*>(e), n, uv, out);
    default: return -1;
    }
}

// Must list the same kinds as eval_surface_pts. Here out needs 9n doubles.
int eval_surface_pts_derivs(GCO_Data* slots, int id, int n, const double* uv, double* out)
{
    const int type = surface_type(slots, id);
    void* e = type < 0 ? nullptr : slots[id].entity;
    switch (type) {
    case GCO_PSURFACE: return eval_psurface_pts_derivs(static_cast<GCO_Psurface*>(e), n, uv, out);
    case GCO_TCYLINDER: return eval_tcyl_pts_derivs(static_cast<GCO_Tcyl*>(e), n, uv, out);
    case GCO_SREVOLUTION: return eval_srev_pts_derivs(static_cast<GCO_Srev*>(e), n, uv, out);
    case GCO_RSURFACE: return eval_rsurface_pts_derivs(static_cast<GCO_Rsurface*>(e), n, uv, out);
    case GCO_PLANE: return eval_plane_pts_derivs(static_cast<GCO_Plane*>(e), n, uv, out);
    case GCO_CYLINDER: return eval_cylinder_pts_derivs(static_cast<GCO_Cylinder*>(e), n, uv, out);
    case GCO_CONE: return eval_cone_pts_derivs(static_cast<GCO_Cone*>(e), n, uv, out);
    case GCO_SPHERE: return eval_sphere_pts_derivs(static_cast<GCO_Sphere*>(e), n, uv, out);
    case GCO_TORUS: return eval_torus_pts_derivs(static_cast<GCO_Torus*>(e), n, uv, out);
    default: return -1;
    }
}

// Gives the unit normal along dP/du x dP/dv. normal is written only when the answer is 0.
int eval_surface_normal_uv(GCO_Data* slots, int id, const double* uv, double* normal)
{
    double D[9];
    if (eval_surface_pts_derivs(slots, id, 1, uv, D) != 0) return -1;
    Vec3 Su{D[3], D[4], D[5]}, Sv{D[6], D[7], D[8]}, n;
    // With unit tangents the 0.001 tolerance does not depend on how the surface is parametrised.
    // Tangents that both have length but are parallel return the failure code at once; the
    // fallback below is only for a vanishing one.
    if (vec_normalise(&Su) == 0 && vec_normalise(&Sv) == 0) {
        const int rc = vec_cross_unit(Su, Sv, &n, 0.001);
        if (rc == 0) {
            normal[0] = n.x;
            normal[1] = n.y;
            normal[2] = n.z;
        }
        return rc;
    }
    int ucode = 0, vcode = 0;
    UvBox box{};
    // The codes are read below as 1 for the low side collapsed, 2 for the high side and 3 for
    // both. If they stay 0 no attempt is made and the answer is -1.
    surface_degenerate_flags(slots, id, 0.001, &ucode, &vcode, &box);
    const double u = uv[0], v = uv[1];
    const double du = box.umax - box.umin, dv = box.vmax - box.vmin;
    int result = -1;
    // Tries the normal from one kind of derivative at two neighbouring pairs.
    auto attempt = [&](const double* a, const double* b, int which) -> bool {
        double Da[9], Db[9];
        if (eval_surface_pts_derivs(slots, id, 1, a, Da) != 0) return false;
        if (eval_surface_pts_derivs(slots, id, 1, b, Db) != 0) return false;
        // Offset of the derivative to compare in the 9 doubles: 3 for dP/du, 6 for dP/dv.
        const int o = which == 0 ? 3 : 6;
        Vec3 x{Da[o], Da[o + 1], Da[o + 2]}, y{Db[o], Db[o + 1], Db[o + 2]};
        if (vec_normalise(&x) != 0 || vec_normalise(&y) != 0) return false;
        result = vec_cross_unit(x, y, &n, 0.001);
        if (result != 0) return false;
        normal[0] = n.x;
        normal[1] = n.y;
        normal[2] = n.z;
        return true;
    };
    // Near the high end the second sample is taken backwards to stay in the box: for v from 0 to
    // 10 and v = 9.5 the step is 1, so 8.5 is used instead of 10.5.
    const bool near_vmax = std::fabs(box.vmax - v) < 0.1 * dv;
    const bool near_umax = std::fabs(box.umax - u) < 0.1 * du;
    // The whole side u = umin is one point, so dP/dv vanishes there while dP/du fans out with v.
    // Crossing two of those in rising v gives the same side as dP/du x dP/dv just inside.
    if ((ucode == 1 || ucode == 3) && std::fabs(u - box.umin) < 0.001 * du) {
        const double a0[2] = {u, v - 0.1 * dv}, a1[2] = {u, v}, b1[2] = {u, v + 0.1 * dv};
        if (near_vmax ? attempt(a0, a1, 0) : attempt(a1, b1, 0)) return 0;
    }
    // At umax the fan points into the point instead of out of it, so the samples are crossed in
    // falling v to keep the normal's side.
    if ((ucode == 2 || ucode == 3) && std::fabs(box.umax - u) < 0.001 * du) {
        const double a0[2] = {u, v}, a1[2] = {u, v - 0.1 * dv}, b0[2] = {u, v + 0.1 * dv};
        if (near_vmax ? attempt(a0, a1, 0) : attempt(b0, a0, 0)) return 0;
    }
    // The same with u and v exchanged, which swaps the factors of the cross product: vmin takes
    // falling u and vmax below takes rising u.
    if ((vcode == 1 || vcode == 3) && std::fabs(v - box.vmin) < 0.001 * dv) {
        const double a0[2] = {u, v}, a1[2] = {u - 0.1 * du, v}, b0[2] = {u + 0.1 * du, v};
        if (near_umax ? attempt(a0, a1, 1) : attempt(b0, a0, 1)) return 0;
    }
    if ((vcode == 2 || vcode == 3) && std::fabs(box.vmax - v) < 0.001 * dv) {
        const double a0[2] = {u - 0.1 * du, v}, a1[2] = {u, v}, b1[2] = {u + 0.1 * du, v};
        if (near_umax ? attempt(a0, a1, 1) : attempt(a1, b1, 1)) return 0;
    }
    // Still -1 if no attempt got as far as a cross product, else the code of the last one that
    // did.
    return result;
}
