/*
 * Converts the conic, string or pcurve held by a generator into a newly made pcurve, and joins two
 * pcurves into a psurface that is linear from one to the other. The curve type picks the route:
 * non-rational pcurves are copied, while rational ones are approximated, recognised as an arc or
 * refitted span by span. For the surface, both curves are first given one degree and then one knot
 * vector, because the two rows of its net must pair pole for pole.
 */
#include "geometry/curves/generator_curves.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/rational_approx.h"
#include "geometry/curves/record_conversions.h"
#include "maths/bspline_basis.h"
#include "maths/bspline_fit.h"
#include "geometry/splines/knot_insert.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

// A copy of a non-rational pcurve, kinds s and z given explicit knots.
int copy_with_knots(GCO_Pcurve* pc, GCO_Pcurve** out)
{
    GCO_Pcurve* c = copy_pcurve(&pc);
    if (!c) return -1;
    if ((c->kind == 's' || c->kind == 'z') && !c->knots) {
        // Degree 3 with 5 poles takes 7 knots. The request below is never for zero bytes, since
        // malloc(0) may return null and would read as a failure.
        const int m = c->degree + c->npoints - 1;
        c->knots = static_cast<double*>(std::malloc(sizeof(double) * (m > 0 ? m : 1)));
        if (!c->knots) {
            free_pcurve(&c);
            return -1;
        }
        make_uniform_knots(c->degree, m, c->knots);
    }
    *out = c;
    return 0;
}

} // namespace

int generator_to_pcurve(const GCO_Generator* g, double tol, GCO_Pcurve** out)
{
    if (!g || !g->curve) return -1;
    switch (g->curve_type) {
    case GCO_CONIC:
        return conic_to_pcurve_tol(static_cast<const GCO_Conic*>(g->curve), tol, out) == 0 ? 0 : -1;
    case GCO_STRING:
        return string_to_pcurve(static_cast<const GCO_String*>(g->curve), out) == 0 ? 0 : -1;
    case GCO_PCURVE: {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(g->curve);
        if (pc->rational == 1) return approximate_rational_pcurve(pc, tol, out) == 0 ? 0 : -1;
        return copy_with_knots(pc, out);
    }
    default: return -1;
    }
}

// The degree matters only on the fallback routes: strings, copied pcurves and arcs accepted by
// arc_to_pcurve_exact are converted without it, so the result's own degree has to be read.
int generator_to_pcurve_exact(const GCO_Generator* g, int degree, GCO_Pcurve** out)
{
    if (!g || !g->curve) return -1;
    switch (g->curve_type) {
    case GCO_CONIC: {
        const GCO_Conic* c = static_cast<const GCO_Conic*>(g->curve);
        if (c->type == 'a' && arc_to_pcurve_exact(c, 1e-6, out) == 0) return 0;
        return conic_to_pcurve(c, degree, out) == 0 ? 0 : -1;
    }
    case GCO_STRING:
        return string_to_pcurve(static_cast<const GCO_String*>(g->curve), out) == 0 ? 0 : -1;
    case GCO_PCURVE: {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(g->curve);
        if (pc->rational != 1) return copy_with_knots(pc, out);
        GCO_Conic* arc = nullptr;
        int rc;
        // A rational pcurve that passes as an arc within 1e-6 takes the arc route, and the refit
        // stands in when either step fails. The temporary arc is owned here and freed whichever
        // way the fit went.
        if (pcurve_to_arc(pc, 1e-6, &arc) == 0) {
            rc = arc_to_pcurve_exact(arc, 1e-6, out);
            if (rc != 0) rc = refit_pcurve_to_degree(pc, degree, out);
            free_conic(&arc);
        } else {
            rc = refit_pcurve_to_degree(pc, degree, out);
        }
        return rc == 0 ? 0 : -1;
    }
    default: return -1;
    }
}

int arc_to_pcurve_exact(const GCO_Conic* conic, double tol, GCO_Pcurve** out)
{
    if (!conic || conic->type != 'a') return -1;
    // hmajor, the sweep and tol settle the degree and segment count; the fit then works from those
    // two numbers alone.
    int degree = 0, segments = 0;
    if (arc_pcurve_order_and_segments(conic->hmajor, conic->end_angle - conic->start_angle, tol,
                                      &degree, &segments) != 0)
        return -1;
    return arc_to_pcurve_fitted(conic, degree, segments, out);
}

int refit_pcurve_to_degree(GCO_Pcurve* pc, int a, GCO_Pcurve** out)
{
    // One span's poles live in a space of 20 points and the span fit needs at
    // least 4 poles.
    if (!pc || a < 3 || a > 19 || !pc->knots || pc->npoints < 2) return -1;
    const int p = pc->degree;
    const int count = p + pc->npoints - 1;
    const double* K = pc->knots;
    const double range = K[count - 1] - K[0];
    // d collects the distinct breakpoints, skipping knots within 1e-7 of the range so that no span
    // is empty. Degree 3 with knots 0 0 0 0.5 1 1 1 reads indices 3 and 4 and gives 0, 0.5, 1, so
    // S is 2.
    std::vector<double> d{K[0]};
    for (int i = p; i <= count - p && i < count; ++i)
        if (K[i] > d.back() + 1e-7 * range) d.push_back(K[i]);
    const int S = static_cast<int>(d.size()) - 1;
    if (S < 1) return -1;
    // Neighbouring spans share the sample at their joint: with a and p both 3, m is 8 and two
    // spans need 15 samples, the second starting at index 7.
    const int m = (a > p ? a : p) + 5;
    const int ns = S * (m - 1) + 1;
    std::vector<double> par(ns), pts(3 * static_cast<size_t>(ns)),
        der(6 * static_cast<size_t>(S + 1));
    for (int k = 0; k < S; ++k)
        for (int i = 0; i < m - 1; ++i)
            par[k * (m - 1) + i] = d[k] + i * (d[k + 1] - d[k]) / (m - 1);
    par[ns - 1] = d[S];
    if (eval_pcurve_pts(pc, ns, par.data(), 0, pts.data()) != 0) return -1;
    if (eval_pcurve_derivs_by_kind(pc, S + 1, d.data(), 0, der.data()) != 0) return -1;
    std::vector<double> tl(m);
    for (int i = 0; i < m - 1; ++i) tl[i] = static_cast<double>(i) / (m - 1);
    tl[m - 1] = 1.0;
    const int np = (a - 1) * S + 2;
    std::vector<double> poles(4 * static_cast<size_t>(np)), knots(np + a - 1);
    const double* O = &pts[0];
    double span_poles[20 * 3];
    int ip = 0;
    auto put = [&](const double* P) {
        for (int q = 0; q < 3; ++q) poles[4 * ip + q] = P[q] - O[q];
        poles[4 * ip + 3] = 1.0;
        ++ip;
    };
    put(O);
    for (int k = 0; k < S; ++k) {
        const double h = d[k + 1] - d[k];
        double T0[3], T1[3];
        for (int q = 0; q < 3; ++q) {
            // The span fit runs over 0 to 1, so derivatives by the curve's parameter are scaled by
            // the span length: 1.5 over a span of 2 becomes 3.
            T0[q] = der[6 * k + 3 + q] * h;
            T1[q] = der[6 * (k + 1) + 3 + q] * h;
        }
        if (fit_bspline_with_end_tangents(&pts[3 * static_cast<size_t>(k) * (m - 1)], m, tl.data(),
                                          T0, T1, 3, a + 1, span_poles) != 0)
            return -1;
        // The pole at an inner joint is not stored: both spans use the same derivative there, so
        // it lies between its neighbours and the knot repeated a - 1 times implies it. Degree 3
        // over two spans has 1 + 2 + 2 + 1 = 6 poles and 3 + 2 + 3 = 8 knots.
        for (int j = 1; j <= a - 1; ++j) put(span_poles + 3 * j);
        if (k == S - 1) put(span_poles + 3 * a);
    }
    int ik = 0;
    for (int i = 0; i < a; ++i) knots[ik++] = d[0];
    for (int k = 1; k < S; ++k)
        for (int i = 0; i < a - 1; ++i) knots[ik++] = d[k];
    for (int i = 0; i < a; ++i) knots[ik++] = d[S];
    const double origin[3] = {O[0], O[1], O[2]};
    const double ext[2] = {d[0], d[S]};
    GCO_Pcurve* r =
        create_pcurve(702, a, np, poles.data(), knots.data(), origin, 0, ext, 0, 0, 0, 0, 0);
    if (!r) return -1;
    *out = r;
    return 0;
}

namespace {

// Absolute poles of a pcurve with the missing knots inserted once each.
int build_row(const GCO_Pcurve* pc, const double* missing, int nmissing, int rational,
              int n_expected, std::vector<double>& xyz, std::vector<double>& w)
{
    int n = pc->npoints;
    const int p = pc->degree;
    xyz.assign(3 * static_cast<size_t>(n + nmissing), 0.0);
    w.assign(n + nmissing, 1.0);
    std::vector<double> K(n + p - 1 + nmissing);
    // The two curves may have different origins, so their poles are made absolute before they
    // share a net.
    for (int i = 0; i < n; ++i) {
        xyz[3 * i] = pc->points[4 * i] + pc->origin.x;
        xyz[3 * i + 1] = pc->points[4 * i + 1] + pc->origin.y;
        xyz[3 * i + 2] = pc->points[4 * i + 2] + pc->origin.z;
        if (rational) w[i] = pc->rational > 0 ? pc->points[4 * i + 3] : 1.0;
    }
    std::memcpy(K.data(), pc->knots, sizeof(double) * (n + p - 1));
    for (int k = 0; k < nmissing; ++k)
        if (insert_knot(xyz.data(), &n, p, K.data(), rational, w.data(), 3, missing[k], 1) != 0)
            return -4;
    if (n != n_expected) return -5;
    return 0;
}

} // namespace

// The degree matching works on the caller's pcurves, which keep the raised degree even if a later
// step returns an error.
int ruled_psurface_from_pcurves(GCO_Pcurve** ha, GCO_Pcurve** hb, GCO_Psurface** out)
{
    if (!ha || !hb || !*ha || !*hb || !(*ha)->knots || !(*hb)->knots) return -2;
    if ((*ha)->degree != (*hb)->degree) {
        int rc;
        if ((*ha)->degree == 1)
            rc = expand_line_pcurve(ha, (*hb)->degree);
        else if ((*hb)->degree == 1)
            rc = expand_line_pcurve(hb, (*ha)->degree);
        else if ((*ha)->degree < (*hb)->degree)
            rc = elevate_pcurve_degree(*ha, (*hb)->degree - (*ha)->degree);
        else
            rc = elevate_pcurve_degree(*hb, (*ha)->degree - (*hb)->degree);
        if (rc != 0) return -2;
    }
    // Read after the matching, because expand_line_pcurve takes the holder itself and may put
    // another record in it.
    GCO_Pcurve* A = *ha;
    GCO_Pcurve* B = *hb;
    const int d = A->degree;
    const int na = d + A->npoints - 1, nb = d + B->npoints - 1;
    std::vector<double> merged(na + nb), fa(nb), fb(na);
    int nm = 0, nfa = 0, nfb = 0;
    // fa receives the knots A lacks and fb those B lacks. With degree 3, A at 0 0 0 1 1 1 and B at
    // 0 0 0 0.5 1 1 1, nm is 7 and n is 5, so A's 4 poles gain one.
    if (merge_knot_vectors(A->knots, na, B->knots, nb, merged.data(), &nm, fa.data(), &nfa,
                           fb.data(), &nfb) != 0)
        return -3;
    const int n = nm - d + 1;
    const int rational = (A->rational > 0 || B->rational > 0) ? 1 : 0;
    std::vector<double> ra, wa, rb, wb;
    int rc = build_row(A, fa.data(), nfa, rational, n, ra, wa);
    if (rc != 0) return rc;
    rc = build_row(B, fb.data(), nfb, rational, n, rb, wb);
    if (rc != 0) return rc;
    const double O[3] = {ra[0], ra[1], ra[2]};
    std::vector<double> net(8 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
            net[4 * i + c] = ra[3 * i + c] - O[c];
            net[4 * (n + i) + c] = rb[3 * i + c] - O[c];
        }
        net[4 * i + 3] = rational ? wa[i] : 1.0;
        net[4 * (n + i) + 3] = rational ? wb[i] : 1.0;
    }
    // The ends are saved first because the loop overwrites merged[0]. Knots 2, 4, 6 become 0, 0.5,
    // 1; a range of 1e-5 or less is only shifted to start at 0.
    const double first = merged[0], last = merged[nm - 1];
    for (int i = 0; i < nm; ++i)
        merged[i] = last - first > 1e-5 ? (merged[i] - first) / (last - first) : merged[i] - first;
    const double vk[2] = {0.0, 1.0};
    GCO_Psurface* s = create_psurface(802, d, 1, n, 2, net.data(), 0.0, merged.data(), vk, O, 0, 0,
                                      rational, 0, 0, 0, 0);
    if (!s) return -2;
    *out = s;
    return 0;
}
