/*
 * Resolves the (u, v) derivatives of an edge one sample at a time, choosing a rule by the lengths
 * of the two surface partials. Two vanishing partials fail; a single one is accepted only at an
 * end of the edge, where the side rules supply the sign. With both of length, regular_sample
 * solves in the tangent plane and turns to the singular-end rule or to finite differences when the
 * frame is poor. Samples must be taken in increasing order, because the side clearing rewrites the
 * pair of the sample before.
 */
#include "geometry/edge_curves/edge_uv_derivs.h"

#include <cmath>

#include "geometry/surfaces/degenerate_sides.h"

namespace {

// This one absolute threshold serves for the length of a partial, for the (u, v) distance to a box
// side and as the tolerance of the unit cross product.
constexpr double kVanishing = 1e-7;

// A view of the caller's arrays: it owns nothing and must not outlive them. Only the box is
// copied.
struct Sample_Set {
    const double* C;  // 6 per sample
    const double* S;  // 9 per sample
    const double* uv; // 2 per sample
    const double* t;
    int n;
    int u_code, v_code;
    UvBox box;
};

double len3(const double* a)
{
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A pole at an end with Su vanishing: along the v side the edge leaves (or
// reaches) the point in v. false when no rule applies.
bool su_vanishing_end(const Sample_Set& s, int i, double sv_len, double* out)
{
    const bool last = i == s.n - 1;
    const double v = s.uv[2 * i + 1];
    // With Su gone the tangent is dv/dt Sv alone, so the size of dv/dt is |C'| / |Sv|; the side
    // gives the sign. For |C'| = 2 and |Sv| = 4 at vmin, the first sample gets (0, 0.5) because v
    // can only rise from there, and the last gets (0, -0.5). At vmax the signs swap.
    const double rate = len3(s.C + 6 * i + 3) / sv_len;
    bool found = false;
    if (std::fabs(v - s.box.vmin) < kVanishing && low_side_degenerate(s.v_code)) {
        out[0] = 0.0;
        out[1] = last ? -rate : rate;
        found = true;
    }
    if (std::fabs(v - s.box.vmax) < kVanishing && high_side_degenerate(s.v_code)) {
        out[0] = 0.0;
        out[1] = last ? rate : -rate;
        found = true;
    }
    return found;
}

// An end with Sv vanishing: the edge runs in u; the sign by the side or by
// the direction of the end segment.
void sv_vanishing_end(const Sample_Set& s, int i, double su_len, double* out)
{
    const bool last = i == s.n - 1;
    const double u = s.uv[2 * i];
    const double rate = len3(s.C + 6 * i + 3) / su_len;
    bool negate;
    // A degenerate side decides the sign first. Otherwise the step in u between the end sample and
    // its neighbour does, taken in the order of the samples: u going from 0.2 to 0.5 gives a
    // positive rate, from 0.5 to 0.2 a negative one.
    if (std::fabs(u - s.box.umin) < kVanishing && low_side_degenerate(s.u_code))
        negate = last;
    else if (std::fabs(u - s.box.umax) < kVanishing && high_side_degenerate(s.u_code))
        negate = !last;
    else if (!last)
        negate = s.uv[0] > s.uv[2];
    else
        negate = s.uv[2 * (s.n - 2)] > s.uv[2 * (s.n - 1)];
    out[0] = negate ? -rate : rate;
    out[1] = 0.0;
}

// Weighted central differences at sample k (1 .. n - 2), or the chord of a
// two-sample edge. false for steps of no length.
bool finite_difference(const Sample_Set& s, int i, double* out)
{
    if (s.n < 2) return false;
    if (s.n < 3) {
        const double h = s.t[1] - s.t[0];
        if (!(h != 0.0)) return false;
        for (int c = 0; c < 2; ++c) out[c] = (s.uv[2 + c] - s.uv[c]) / h;
        return true;
    }
    // An end sample has a neighbour on one side only, so it takes the value of the nearest
    // interior sample.
    const int k = i == 0 ? 1 : (i == s.n - 1 ? s.n - 2 : i);
    const double hp = s.t[k] - s.t[k - 1], hn = s.t[k + 1] - s.t[k];
    // The negated comparisons also reject a NaN step; repeated or decreasing parameters fail here
    // too.
    if (!(hp > 0.0) || !(hn > 0.0)) return false;
    for (int c = 0; c < 2; ++c) {
        const double dp = s.uv[2 * k + c] - s.uv[2 * (k - 1) + c];
        const double dn = s.uv[2 * (k + 1) + c] - s.uv[2 * k + c];
        // Each slope is weighted by the other step, so the nearer neighbour counts more and a
        // quadratic is differentiated exactly at k. With hp = 1, hn = 3 and slopes 1 and 2 the
        // result is (1 * 3 + 2 * 1) / 4 = 1.25.
        out[c] = (dp / hp * hn + dn / hn * hp) / (hp + hn);
    }
    return true;
}

// Derivatives of samples i and j along a box side they both lie on are
// cleared (only i's when only_i): du/dt along a u side, dv/dt along a v side.
void clear_along_sides(const Sample_Set& s, int i, int j, bool only_i, double* D)
{
    const double ui = s.uv[2 * i], vi = s.uv[2 * i + 1];
    const double uj = s.uv[2 * j], vj = s.uv[2 * j + 1];
    const double u_sides[2] = {s.box.umin, s.box.umax};
    const double v_sides[2] = {s.box.vmin, s.box.vmax};
    for (int side = 0; side < 2; ++side) {
        // Index of the component to clear, 0 for du/dt and 1 for dv/dt. Both samples must lie on
        // the same side and be more than 0.001 apart along it; closer samples do not show that the
        // edge follows the side. The first side that matches ends the search.
        int c = -1;
        if (std::fabs(ui - u_sides[side]) < 1e-5 && std::fabs(uj - u_sides[side]) < 1e-5 &&
            std::fabs(vi - vj) > 0.001)
            c = 0;
        else if (std::fabs(vi - v_sides[side]) < 1e-5 && std::fabs(vj - v_sides[side]) < 1e-5 &&
                 std::fabs(ui - uj) > 0.001)
            c = 1;
        if (c < 0) continue;
        D[2 * i + c] = 0.0;
        if (!only_i) D[2 * j + c] = 0.0;
        return;
    }
}

// One sample with both partials of length; false when it cannot be resolved.
bool regular_sample(const Sample_Set& s, int i, double su_len, double sv_len, double* D)
{
    const double* Su = s.S + 9 * i + 3;
    const double* Sv = s.S + 9 * i + 6;
    const double* dC = s.C + 6 * i + 3;
    const Vec3 nu{Su[0] / su_len, Su[1] / su_len, Su[2] / su_len};
    const Vec3 nv{Sv[0] / sv_len, Sv[1] / sv_len, Sv[2] / sv_len};
    Vec3 N, w;
    vec_cross(nu, nv, &N);
    double* out = D + 2 * i;
    // A non-zero result is taken as parallel partials, where the tangent cannot be divided between
    // u and v. An interior sample then fails; an end sample can still be resolved from its
    // neighbour.
    if (vec_cross_unit(N, nu, &w, kVanishing) != 0) {
        const bool end = i == 0 || i == s.n - 1;
        if (!end || s.n < 2) return false;
        const int nb = i == 0 ? 1 : s.n - 2;
        const double a[3] = {nu.x, nu.y, nu.z}, b[3] = {nv.x, nv.y, nv.z};
        return uv_derivative_at_singular_end(dC, a, b, s.uv + 2 * i, s.uv + 2 * nb, su_len, sv_len,
                                             s.box, out) == 0;
    }
    const double wv[3] = {w.x, w.y, w.z}, a[3] = {nu.x, nu.y, nu.z}, b[3] = {nv.x, nv.y, nv.z};
    // Since w is perpendicular to nu, the product with C' leaves only the nv share. For Su = (2,
    // 0, 0), Sv = (3, 4, 0) and C' = (5, 4, 0): w = (0, 1, 0), beta = 4 / 0.8 = 5 and c = 0.6, so
    // du/dt = (5 - 3) / 2 = 1 and dv/dt = 5 / 5 = 1.
    const double beta = dot3(wv, dC) / dot3(wv, b);
    const double c = dot3(a, b);
    // A cosine above 0.95 means partials less than about 18 degrees from parallel, in either
    // sense. This return also passes over the side clearing below.
    if (std::fabs(c) > 0.95 || su_len > 100.0 * sv_len || sv_len > 100.0 * su_len)
        return finite_difference(s, i, out);
    out[0] = (dot3(a, dC) - beta * c) / su_len;
    out[1] = beta / sv_len;
    // Looking back lets sample i correct the pair already stored for i - 1. Sample 0 looks ahead
    // and clears only its own, since the pair of sample 1 is not computed yet and would be
    // overwritten.
    if (i > 0)
        clear_along_sides(s, i, i - 1, false, D);
    else if (s.n > 1)
        clear_along_sides(s, 0, 1, true, D);
    return true;
}

} // namespace

int edge_uv_derivatives(const double* curve_samples, const double* surface_samples,
                        const double* uv_samples, const double* sample_params, int n, int u_code,
                        int v_code, const UvBox& box, double* D)
{
    const Sample_Set s{curve_samples, surface_samples, uv_samples, sample_params, n,
                       u_code,        v_code,          box};
    for (int i = 0; i < n; ++i) {
        const double su_len = len3(surface_samples + 9 * i + 3);
        const double sv_len = len3(surface_samples + 9 * i + 6);
        const bool end = i == 0 || i == n - 1;
        bool ok;
        if (su_len < kVanishing && sv_len < kVanishing)
            ok = false;
        else if (su_len < kVanishing)
            ok = end && su_vanishing_end(s, i, sv_len, D + 2 * i);
        else if (sv_len < kVanishing)
            ok = end && (sv_vanishing_end(s, i, su_len, D + 2 * i), true);
        else
            ok = regular_sample(s, i, su_len, sv_len, D);
        if (!ok) return -1;
    }
    return 0;
}

int uv_derivative_at_singular_end(const double* dC, const double* nu, const double* nv,
                                  const double* uv_end, const double* uv_nb, double su_len,
                                  double sv_len, const UvBox& box, double* out)
{
    // With parallel partials C' does not tell how much belongs to u and how much to v, so one
    // direction must clearly dominate. At the end (0, 0.5) of a unit box with neighbour (0.2,
    // 0.51), du = 0.2 exceeds 10 * 0.01 and all of C' goes to u. A step with neither part ten
    // times the other fails.
    const double du = std::fabs(uv_nb[0] - uv_end[0]), dv = std::fabs(uv_nb[1] - uv_end[1]);
    const double ru = 1e-5 * (box.umax - box.umin);
    const double rv = 1e-5 * (box.vmax - box.vmin);
    const bool on_u_side =
        std::fabs(uv_end[0] - box.umin) < ru || std::fabs(uv_end[0] - box.umax) < ru;
    if (on_u_side && du > 10.0 * dv) {
        out[0] = dot3(nu, dC) / su_len;
        out[1] = 0.0;
        return 0;
    }
    const bool on_v_side =
        std::fabs(uv_end[1] - box.vmin) < rv || std::fabs(uv_end[1] - box.vmax) < rv;
    if (on_v_side && dv > 10.0 * du) {
        out[0] = 0.0;
        out[1] = dot3(nv, dC) / sv_len;
        return 0;
    }
    return -1;
}
