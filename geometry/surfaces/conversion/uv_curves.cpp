/*
 * Turns a curve in a surface's (u, v) domain into a model-space pcurve. On a plane the poles are
 * mapped directly; elsewhere a curve that holds u or v constant is cut from the surface's
 * iso-curve, and whatever that route cannot deliver is sampled and fitted. The fit works span by
 * span: a Bezier trial suggests knot breaks, a cubic least-squares spline is made on them, and the
 * spans are joined into one curve. A result of 1 means that there is no curve to give: the iso
 * routes return it on a degenerate side, the fit when all its samples fall on one point.
 */
#include "geometry/surfaces/conversion/uv_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/record_conversions.h"
#include "maths/bspline_basis.h"
#include "maths/bspline_fit.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

// 1 when the held value lies within 1e-4 of a degenerate side.
bool on_degenerate_side(int kind, double value, int cu, int cv, const UvBox& b)
{
    // Kind 1 holds u constant, any other kind v. Code 1 marks the low side as degenerate, 2 the
    // high side and 3 both.
    const int code = kind == 1 ? cu : cv;
    const double lo = kind == 1 ? b.umin : b.vmin, hi = kind == 1 ? b.umax : b.vmax;
    return ((code == 1 || code == 3) && std::fabs(value - lo) < 1e-4) ||
           ((code == 2 || code == 3) && std::fabs(value - hi) < 1e-4);
}

// The pointer is null afterwards, so a caller that tests it does not free the curve twice.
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

int surface_type(const GCO_Data* slot)
{
    return slot && slot->header && slot->entity ? slot->header->entity_type : -1;
}

} // namespace

// The map is affine, so moving the poles alone moves the curve exactly; degree, knots and weights
// stay as copied from uv.
void uv_pcurve_to_model_on_plane(GCO_Pcurve* uv, const GCO_Plane* pl, GCO_Pcurve** out)
{
    *out = copy_pcurve(&uv);
    if (!*out || !pl) return;
    GCO_Pcurve* c = *out;
    const double ou = uv->origin.x, ov = uv->origin.y;
    auto map = [&](double u, double v) {
        return Vec3{pl->org.x + u * pl->uvec.x + v * pl->vvec.x,
                    pl->org.y + u * pl->uvec.y + v * pl->vvec.y,
                    pl->org.z + u * pl->uvec.z + v * pl->vvec.z};
    };
    // The first mapped pole becomes the new origin, so the first stored pole is (0, 0, 0). The uv
    // poles are relative to uv's own origin, which is added before mapping.
    const Vec3 O = c->npoints > 0 ? map(ou + uv->points[0], ov + uv->points[1]) : map(ou, ov);
    for (int j = 0; j < c->npoints; ++j) {
        const Vec3 P = map(ou + uv->points[4 * j], ov + uv->points[4 * j + 1]);
        c->points[4 * j] = P.x - O.x;
        c->points[4 * j + 1] = P.y - O.y;
        c->points[4 * j + 2] = P.z - O.z;
    }
    c->origin = O;
    // Evaluation data for the old poles would no longer fit, so it is dropped once poles and
    // origin are rewritten.
    free_pcurve_eval_data(&c->eval_cache);
}

// Returns 0 with the curve, 1 on a degenerate side, or -1 when uv is not isoparametric or a step
// fails. The trimming is done on a copy because it alters the surface.
int uv_pcurve_to_model_on_psurface(GCO_Pcurve* uv, GCO_Psurface* ps, GCO_Pcurve** out)
{
    int kind = 0;
    double value = 0, lo = 0, hi = 0;
    check_isoparametric_pcurve(uv, &kind, &value, &lo, &hi);
    if (kind == 0 || !ps) return -1;
    GCO_Psurface* copy = copy_psurface(&ps);
    if (!copy) return -1;
    int cu = 0, cv = 0;
    UvBox b;
    psurface_degenerate_flags_default(copy, &cu, &cv, &b);
    int rc = 0;
    if (on_degenerate_side(kind, value, cu, cv, b)) {
        rc = 1;
    } else {
        const double a = std::min(lo, hi), z = std::max(lo, hi);
        // With u held the curve runs along v, so v is trimmed, and the other way round. The
        // iso-curve taken afterwards then covers just the wanted range.
        rc = (kind == 1 ? trim_psurface_v(copy, a, z) : trim_psurface_u(copy, a, z)) == 0 &&
                     extract_nsurface_iso_curve(copy, kind, value, 0, out) == 0
                 ? 0
                 : -1;
        // lo > hi means that uv runs downwards: 0.8 to 0.2 is trimmed as 0.2 to 0.8 and then
        // reversed.
        if (rc == 0 && lo > hi) reverse_pcurve(out);
    }
    free_psurface(&copy);
    return rc;
}

// Takes the whole iso-curve first and then cuts it to uv's range by the rule of its curve type. On
// 0 the caller owns *curve; on failure it has been freed.
int uv_pcurve_to_model_by_iso_curve(GCO_Data* slots, int id, GCO_Pcurve* uv, void** curve,
                                    int* type)
{
    int kind = 0;
    double value = 0, lo = 0, hi = 0;
    check_isoparametric_pcurve(uv, &kind, &value, &lo, &hi);
    if (kind == 0 || !slots || id < 0 || !slots[id].header || !slots[id].entity) return -1;
    int cu = 0, cv = 0;
    UvBox b{0, 0, 1, 1};
    surface_degenerate_flags(slots, id, 0.001, &cu, &cv, &b);
    const int dir = lo > hi ? -1 : 1;
    // This comes before the extraction, so there is no curve to release here.
    if (on_degenerate_side(kind, value, cu, cv, b)) return 1;
    if (extract_iso_curve(slots, id, kind, value, 0, type, curve) != 0) return -1;
    double a = std::min(lo, hi), z = std::max(lo, hi);
    // Along the directrix the surface parameter runs from low_bound to high_bound but the
    // extracted curve is addressed from 0 to 1. With bounds 2 and 6, a = 3 becomes 0.25. A zero
    // span would divide by zero.
    if (slots[id].header->entity_type == GCO_TCYLINDER && kind == 1) {
        const GCO_Tcyl* t = static_cast<GCO_Tcyl*>(slots[id].entity);
        const double span = t->high_bound - t->low_bound;
        if (span == 0.0) {
            free_curve(*type, curve);
            return -1;
        }
        a = (a - t->low_bound) / span;
        z = (z - t->low_bound) / span;
    }
    int rc = -1;
    switch (*type) {
    case GCO_CONIC: {
        GCO_Conic* c = static_cast<GCO_Conic*>(*curve);
        // The surface parameters serve directly as the arc's angles, in ascending order; the
        // direction is put right afterwards.
        c->start_angle = a;
        c->end_angle = z;
        if (dir == -1) reverse_conic(reinterpret_cast<GCO_Conic**>(curve));
        rc = 0;
        break;
    }
    case GCO_STRING: {
        GCO_String* s = static_cast<GCO_String*>(*curve);
        const double params[2] = {a, z};
        double P[6];
        // Both ends are evaluated into P before the string's points are overwritten, since the
        // evaluation reads those same points.
        if (s->nsections >= 1 && s->sections[0].npts >= 2 &&
            eval_string_pts(s, 2, params, 0, P) == 0) {
            std::copy(P, P + 6, s->sections[0].points);
            if (dir == -1) reverse_string(reinterpret_cast<GCO_String**>(curve));
            rc = 0;
        }
        break;
    }
    case GCO_PCURVE: {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(*curve);
        // trim_pcurve cuts to the extents, so they are set first; the reversal waits until the cut
        // is done, because a and z refer to the unreversed curve.
        pc->extents[0] = a;
        pc->extents[1] = z;
        pc->trim = 1;
        rc = trim_pcurve(reinterpret_cast<GCO_Pcurve**>(curve));
        if (rc == 0 && dir == -1) reverse_pcurve(reinterpret_cast<GCO_Pcurve**>(curve));
        break;
    }
    default: break;
    }
    if (rc != 0) free_curve(*type, curve);
    return rc;
}

// Returns 0 with a new pcurve in *out, 1 when the curve shrinks to a point, or -1. The plane case
// returns at once and never reaches the fit.
int uv_pcurve_to_model_curve(GCO_Pcurve* uv, GCO_Data* surface, double tol, GCO_Pcurve** out)
{
    if (!uv || !out) return -1;
    *out = nullptr;
    const int type = surface_type(surface);
    int rc = -1;
    if (type == GCO_PLANE) {
        uv_pcurve_to_model_on_plane(uv, static_cast<GCO_Plane*>(surface->entity), out);
        return *out ? 0 : -1;
    }
    if (type == GCO_PSURFACE) {
        rc = uv_pcurve_to_model_on_psurface(uv, static_cast<GCO_Psurface*>(surface->entity), out);
    } else if (type >= 0) {
        void* curve = nullptr;
        int ctype = 0;
        // The surface pointer is passed as a slot array of one, hence index 0.
        rc = uv_pcurve_to_model_by_iso_curve(surface, 0, uv, &curve, &ctype);
        if (rc == 0 && ctype == GCO_STRING) {
            rc = string_to_pcurve(static_cast<GCO_String*>(curve), out);
            free_curve(ctype, &curve);
        } else if (rc == 0 && ctype == GCO_CONIC) {
            rc = conic_to_pcurve_exact(static_cast<GCO_Conic*>(curve), out);
            free_curve(ctype, &curve);
        } else if (rc == 0 && ctype == GCO_PCURVE) {
            *out = static_cast<GCO_Pcurve*>(curve);
        } else if (curve) {
            free_curve(ctype, &curve);
        }
    }
    // Both -1 and 1 from the iso routes end in the fit. A degenerate side thus gets its final
    // answer from the sampled points, after any leftover curve is freed.
    if (rc == 0 && *out) return 0;
    if (*out) free_pcurve(out);
    return fit_model_curve_from_uv_pcurve(uv, surface, tol, out);
}

namespace {

// Distinct knots of the (u, v) curve, with the midpoints added to a
// high-degree curve of few spans.
std::vector<double> fit_breaks(const GCO_Pcurve* uv)
{
    std::vector<double> out;
    // A cubic with 4 poles has 4 + 3 - 1 = 6 stored knots.
    const int nk = uv->npoints + uv->degree - 1;
    if (!uv->knots || nk < 2) return out;
    int count = 0;
    double* vals = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(uv->knots, nk, &count, &vals, &mults);
    for (int i = 0; vals && i < count; ++i) {
        // A degree 5 curve with 6 poles has 10 knots but 2 distinct ones; 4 < 10, so breaks 0 and
        // 1 become 0, 0.5 and 1, giving two shorter spans to fit.
        if (2 * count < nk && uv->degree > 4 && i > 0) out.push_back(0.5 * (vals[i - 1] + vals[i]));
        out.push_back(vals[i]);
    }
    std::free(vals);
    std::free(mults);
    return out;
}

// Counts the samples a span adds after its start point, which it shares with the span before. A
// straight uv line may cross the whole net in a single span, so its count also grows with the net:
// 20 columns ask for at least 40.
int samples_per_span(const GCO_Pcurve* uv, const GCO_Data* surface)
{
    if (surface_type(surface) != GCO_PSURFACE) return 2 * uv->degree + 15;
    const GCO_Psurface* ps = static_cast<const GCO_Psurface*>(surface->entity);
    int k = 2 * (uv->degree + ps->degree_u + ps->degree_v) + 2;
    if (uv->degree == 1 && uv->npoints == 2)
        k = std::max(k, 2 * std::max<int>(ps->ncols, ps->nrows));
    return k;
}

// One span fitted on its own: stored cubic knots from 0 to 1, poles, and the
// span's chord length as its scale.
struct Span_Fit {
    std::vector<double> knots, poles;
    double scale = 1.0;
};

// Raises the number of Bezier poles until the error is small enough. Missing the tolerance at cmax
// is not a failure: the last fitted poles are still returned, as they only guide the choice of
// knots.
int fit_bezier_counts(const double* pts, int n, std::vector<double>& par, double tol,
                      std::vector<double>* poles, int* count)
{
    const int k = n - 1;
    // For n = 18 samples k is 17 and the limit 10; for n = 9 it is 8 - 2 = 6. It never drops below
    // 4.
    const int cmax = std::max(4, k > 11 ? 10 : k - 2);
    int last_ok = 0, c = 4;
    bool last_failed = false;
    std::vector<double> P(3 * static_cast<size_t>(std::max(cmax, 4)));
    while (c <= cmax) {
        double e = 0.0, corr = 1.0;
        last_failed = false;
        for (int round = 0; round < 3 && std::fabs(corr) > 0.02; ++round) {
            if (fit_bezier_fixed_ends(pts, n, par.data(), 3, c, P.data()) != 0) {
                e = 2.0 * tol * tol;
                last_failed = true;
                break;
            }
            last_ok = c;
            bezier_fit_error(P.data(), c, n, pts, 3, par.data(), &corr, &e);
        }
        if (!last_failed) poles->assign(P.begin(), P.begin() + 3 * c);
        if (e < 0.01 * tol * tol) break;
        // The error is compared with squares of tol. Far from the goal two poles are added at
        // once, for example 4 to 6 when cmax is 10; near cmax the step is one.
        c += (e > 100.0 * tol * tol && c < cmax - 2) ? 2 : 1;
    }
    if (last_ok == 0) {
        print_error_message("Error in calculation of edge curve base data\n");
        return -1;
    }
    // The failed attempt may have overwritten P, so the last count that worked is solved again.
    if (last_failed) {
        if (fit_bezier_fixed_ends(pts, n, par.data(), 3, last_ok, P.data()) != 0) {
            print_error_message("Error in recalculation of edge curve base data\n");
            return -1;
        }
        poles->assign(P.begin(), P.begin() + 3 * last_ok);
    }
    *count = last_ok == 0 ? 0 : static_cast<int>(poles->size() / 3);
    return 0;
}

int fit_span(const double* pts, int n, double tol, Span_Fit* out)
{
    std::vector<double> par(n);
    modified_chord_params(n, pts, 3, par.data());
    out->scale = par[n - 1];
    // Written as a negated test so that NaN is refused along with zero; the division below needs a
    // positive length.
    if (!(out->scale > 0.0)) return -1;
    for (double& t : par) t /= out->scale;
    std::vector<double> bez;
    int c = 0;
    if (fit_bezier_counts(pts, n, par, tol, &bez, &c) != 0) return -1;
    double breaks[102];
    int nb = 0;
    // The Bezier poles are used only to find breaks. The curve itself is fitted to the sample
    // points on the resulting knots.
    find_fit_segment_breaks(bez.data(), c, tol, 3, &nb, breaks);
    snap_knots_to_params(&nb, breaks, n, par.data());
    int kc = 0;
    double* knots = nullptr;
    build_knot_vector(nb, breaks, 3, 1, &kc, &knots);
    // Stored cubic knots number poles + 2, so kc = 6 gives the minimum of 4 poles.
    const int np = kc - 2;
    if (!knots || np < 4) {
        std::free(knots);
        return -1;
    }
    out->knots.assign(knots, knots + kc);
    std::free(knots);
    out->poles.assign(3 * static_cast<size_t>(np), 0.0);
    return fit_bspline_least_squares(n, pts, par.data(), 3, 3, kc, out->knots.data(), np,
                                     out->poles.data()) == 0
               ? 0
               : -1;
}

// Appends a span to the joined curve; the joint is made C1 when the shared
// point lies on the line of its neighbouring poles.
void join_span(const Span_Fit& s, double tol, std::vector<double>* K, std::vector<double>* P)
{
    if (K->empty()) {
        // Multiplying by the chord length gives each span a parameter range in proportion to its
        // size.
        for (double k : s.knots) K->push_back(k * s.scale);
        *P = s.poles;
        return;
    }
    const double* n0 = s.poles.data();
    const double* n1 = n0 + 3;
    const size_t m = P->size() / 3;
    const double* q1 = P->data() + 3 * (m - 1);
    const double* q2 = P->data() + 3 * (m - 2);
    // These lengths are taken before P changes, because q1 and q2 point into it.
    const double e1 = distance3(n0, n1), l0 = distance3(q1, q2);
    // D divides the line from q2 to n1 in the ratio of the two end legs: with l0 = 1 and e1 = 3 it
    // lies a quarter of the way along.
    const double r = e1 + l0 > 0.0 ? l0 / (e1 + l0) : 0.5;
    double D[3];
    for (int c = 0; c < 3; ++c) D[c] = q2[c] + r * (n1[c] - q2[c]);
    const double lambda0 = (*K)[K->size() - 1] - (*K)[K->size() - 4];
    const double lambda1 = (s.knots[3] - s.knots[0]) * s.scale;
    // When the shared pole already lies at D it is redundant, so it goes together with one of the
    // joint's three knots.
    if (distance3(n0, D) <= tol) {
        P->resize(P->size() - 3);
        K->pop_back();
    }
    // Scales the new knots so that leg length over knot interval is equal on both sides. With l0 =
    // 1, e1 = 3 and an old interval of 2, the first new interval becomes 6.
    const double f = l0 > 0.0 && lambda1 > 0.0 ? e1 * lambda0 * s.scale / (l0 * lambda1) : s.scale;
    const double base = K->back();
    // The first three knots and the first pole of the span are skipped, as the joined curve
    // already has the joint. Two 4-pole spans give 7 poles and 9 knots, or 6 and 8 when the shared
    // pole was dropped.
    for (size_t i = 3; i < s.knots.size(); ++i) K->push_back(base + (s.knots[i] - s.knots[0]) * f);
    P->insert(P->end(), s.poles.begin() + 3, s.poles.end());
}

} // namespace

// Returns the full number of samples, spans * k + 1, even if max is smaller; with a null out it
// only counts. 0 means that there is nothing to sample.
int uv_fit_sample_params(const GCO_Pcurve* uv, const GCO_Data* surface, double* out, int max)
{
    if (!uv) return 0;
    const std::vector<double> br = fit_breaks(uv);
    const int spans = static_cast<int>(br.size()) - 1;
    const int k = samples_per_span(uv, surface);
    if (spans < 1 || k < 4) return 0;
    std::vector<double> t(static_cast<size_t>(spans) * k + 1);
    t[0] = br[0];
    for (int s = 0; s < spans; ++s) {
        // Extra samples sit a quarter step from each end of the span. With L = 10 and k = 12 the
        // step is 1, and the samples are 0.25, 1 to 9, 9.75 and 10.
        const double L = br[s + 1] - br[s], step = L / (k - 2);
        size_t at = static_cast<size_t>(s) * k + 1;
        t[at++] = br[s] + 0.25 * step;
        for (int j = 1; j <= k - 3; ++j) t[at++] = br[s] + j * step;
        t[at++] = br[s] + (k - 2.25) * step;
        t[at++] = br[s + 1];
    }
    for (int i = 0; out && i < max && i < static_cast<int>(t.size()); ++i) out[i] = t[i];
    return static_cast<int>(t.size());
}

int fit_model_curve_from_uv_pcurve(GCO_Pcurve* uv, GCO_Data* surface, double tol, GCO_Pcurve** out)
{
    if (!uv || !out || surface_type(surface) < 0) return -1;
    *out = nullptr;
    const int k = samples_per_span(uv, surface);
    const int count = uv_fit_sample_params(uv, surface, nullptr, 0);
    if (count < 2 || k < 4) {
        print_error_message("Error in calculation of edge curve u,v data\n");
        return -1;
    }
    // Valid because the sampler used the same k; changing one count without the other would
    // misplace the span borders.
    const int spans = (count - 1) / k;
    const size_t n = static_cast<size_t>(count);
    std::vector<double> t(n), uvp(3 * n), pts(3 * n), pairs(2 * n);
    uv_fit_sample_params(uv, surface, t.data(), count);
    if (eval_pcurve_n_pts(uv, static_cast<int>(n), t.data(), 0, uvp.data()) != 0) {
        print_error_message("Error in calculation of edge curve u,v data\n");
        return -1;
    }
    // Evaluated points have three coordinates; the surface takes pairs, so the third is dropped.
    for (size_t i = 0; i < n; ++i) pairs[2 * i] = uvp[3 * i], pairs[2 * i + 1] = uvp[3 * i + 1];
    if (eval_surface_pts(surface, 0, static_cast<int>(n), pairs.data(), pts.data()) != 0) {
        print_error_message("Error in calculation of edge curve point data\n");
        return -1;
    }
    const double origin[3] = {pts[0], pts[1], pts[2]};
    bool point = true;
    for (size_t i = 0; i < n && point; ++i)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(pts[3 * i + c] - origin[c]) > tol) point = false;
    // All samples lie within tol of the first in each coordinate, so there is no length to fit and
    // *out stays null.
    if (point) return 1;
    // Fitting relative to the first point keeps the numbers small; that point is handed on as the
    // pcurve's origin.
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) pts[3 * i + c] -= origin[c];
    std::vector<double> K, P;
    for (int s = 0; s < spans; ++s) {
        Span_Fit fit;
        // Neighbouring spans share a sample: with k = 17 the first uses samples 0 to 17, the
        // second 17 to 34.
        if (fit_span(pts.data() + 3 * static_cast<size_t>(s) * k, k + 1, tol, &fit) != 0) return -1;
        join_span(fit, tol, &K, &P);
    }
    const int np = static_cast<int>(P.size() / 3);
    std::vector<double> P4(4 * static_cast<size_t>(np));
    for (int i = 0; i < np; ++i) {
        for (int c = 0; c < 3; ++c) P4[4 * i + c] = P[3 * i + c];
        P4[4 * i + 3] = 1.0;
    }
    // The parameter runs from 0 to the last joined knot, a chord-length scale, so uv's parameters
    // do not carry over to this curve.
    const double extents[2] = {0.0, K.back()};
    *out = create_pcurve(702, 3, np, P4.data(), K.data(), origin, 0, extents, 0, 0, 0, 1, 0);
    return *out ? 0 : -1;
}
