/*
 * Converts strings, lines and conics into pcurves, and recognises pcurves that are really straight
 * lines or circular arcs. Conics go one of two ways: a polynomial fit whose degree rises until a
 * tolerance is met, or a rational quadratic built directly from the conic's geometry. The builders
 * store poles relative to an origin and hand them to one shared constructor call. The recognisers
 * work the other way: they propose a segment or circle from a few points, then reject it if the
 * remaining poles or samples stray beyond the tolerance. Results are new records, handed over
 * through the out pointer.
 */
#include "geometry/curve_convert.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/curve_records.h"
#include "gco/entity_dumps.h"
#include "geometry/arc_tools.h"
#include "geometry/bspline_fit.h"
#include "geometry/conic_eval.h"
#include "geometry/curve_edit.h"
#include "geometry/curve_inversion.h"
#include "geometry/pcurve_eval.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

// Model-space centre of a conic: orient . vertex.
void conic_centre(const GCO_Conic* c, double* C)
{
    // The vertex is held in the conic's own rotated frame, so it needs the full matrix before it
    // can serve as a model-space origin.
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    for (int r = 0; r < 3; ++r)
        C[r] = c->orient.m[r][0] * v[0] + c->orient.m[r][1] * v[1] + c->orient.m[r][2] * v[2];
}

// Local plane offset turned by theta and carried into model space (no centre).
void plane_offset(const GCO_Conic* c, double theta, double x, double y, double* out)
{
    // Only the first two columns of orient take part, as the offset has no component along the
    // conic's normal. Leaving the centre out lets the result serve directly as a pole relative to
    // the origin.
    const double ct = std::cos(theta), st = std::sin(theta);
    const double xp = x * ct - y * st, yp = x * st + y * ct;
    for (int r = 0; r < 3; ++r) out[r] = xp * c->orient.m[r][0] + yp * c->orient.m[r][1];
}

// Poles are four doubles each, a position relative to origin and a weight. The knot list holds
// npoles + degree - 1 values, one fewer at each end than the common textbook form, so callers must
// size it that way.
GCO_Pcurve* make_n_pcurve(int degree, int npoles, const double* poles, const double* knots,
                          const double* origin, double start, double end, int rational, int iges)
{
    const double ext[2] = {start, end};
    return create_pcurve(702, degree, npoles, poles, knots, origin, 0, ext, 0, rational, 0, iges,
                         0);
}

} // namespace

int string_to_pcurve(const GCO_String* s, GCO_Pcurve** out)
{
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npts < 2 || !s->sections[0].points)
        return -1;
    // Only the first section is converted. Point i sits at parameter i, so 5 points give 5 knots 0
    // to 4 and a range of 0 to 4.
    const int n = s->sections[0].npts;
    std::vector<double> poles(4 * n), knots(n);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) poles[4 * i + c] = s->sections[0].points[3 * i + c];
        poles[4 * i + 3] = 1.0;
        knots[i] = i;
    }
    const double origin[3] = {0.0, 0.0, 0.0};
    *out = make_n_pcurve(1, n, poles.data(), knots.data(), origin, 0.0, n - 1.0, 0, 0);
    return *out ? 0 : -1;
}

int line_pcurve_from_points(double x0, double y0, double z0, double x1, double y1, double z1,
                            GCO_Pcurve** out)
{
    // The first point becomes the origin, so the poles are zero and the difference of the two
    // points.
    const double poles[8] = {0.0, 0.0, 0.0, 1.0, x1 - x0, y1 - y0, z1 - z0, 1.0};
    const double knots[2] = {0.0, 1.0};
    const double origin[3] = {x0, y0, z0};
    *out = make_n_pcurve(1, 2, poles, knots, origin, 0.0, 1.0, 0, 1);
    return *out ? 0 : -1;
}

int conic_to_pcurve_tol(const GCO_Conic* conic, double tol, GCO_Pcurve** out)
{
    if (!conic) return -1;
    const double s0 = conic->start_angle, s1 = conic->end_angle;
    int m;
    switch (conic->type) {
    case 'a':
    case 'e':
    case 'h': {
        // Slightly more than a quarter turn per span, so that exact multiples do not spill into an
        // extra one: a quarter turn gives q = 0.998 and m = 1, a full turn q = 3.99 and m = 4.
        const double q = (s1 - s0) / (0.501 * kPi);
        // An empty, reversed or endless range has no span layout.
        if (!(q >= 0.0) || q > 63.0) return -1;
        m = static_cast<int>(q) + 1;
        break;
    }
    case 'p':
        if (!(s1 > s0)) return -1;
        // One more span when the range crosses the vertex, and one for each end beyond twice
        // hmajor: with hmajor 1 and a range of -3 to 3, m is 2 + 1 + 1 = 4. The spans are still
        // equal in parameter.
        m = (s0 * s1 < 0.0) ? 2 : 1;
        if (s0 < -2.0 * conic->hmajor) ++m;
        if (s1 > 2.0 * conic->hmajor) ++m;
        break;
    default: return -1;
    }
    // Each span owns 16 samples and shares its end samples with its neighbours, hence 15 * m + 1
    // and the stride of 15 in fit_span.
    const int ns = 15 * m + 1;
    std::vector<double> params(ns), pts(3 * ns), bparams(m + 1), bder(6 * (m + 1));
    for (int i = 0; i < ns; ++i) params[i] = static_cast<double>(i) / (15 * m);
    params[ns - 1] = 1.0;
    for (int k = 0; k <= m; ++k) bparams[k] = static_cast<double>(k) / m;
    if (eval_conic_pts(conic, ns, params.data(), 1, pts.data()) != 0) return -1;
    if (eval_conic_pts_derivs(conic, m + 1, bparams.data(), 1, bder.data()) != 0) return -1;
    const double h = (s1 - s0) / m;
    double tloc[16];
    for (int j = 0; j < 16; ++j) tloc[j] = j / 15.0;
    tloc[15] = 1.0;
    int c = 4;
    // Room for 10 poles per span, the ceiling of the raising loop below; the two limits must
    // change together.
    std::vector<double> span_poles(static_cast<size_t>(m) * 10 * 3);
    auto fit_span = [&](int k, int cc, bool measure, double* err) -> int {
        double T0[3], T1[3];
        for (int q = 0; q < 3; ++q) {
            // Derivatives are scaled by the span width, because each span is fitted over a local
            // parameter of 0 to 1.
            T0[q] = bder[6 * k + 3 + q] * h;
            T1[q] = bder[6 * (k + 1) + 3 + q] * h;
        }
        double* P = &span_poles[static_cast<size_t>(k) * 30];
        if (fit_bspline_with_end_tangents(&pts[3 * 15 * k], 16, tloc, T0, T1, 3, cc, P) != 0)
            return -1;
        if (measure && bspline_fit_error(&pts[3 * 15 * k], 16, tloc, 3, cc, P, err) != 0) return -1;
        return 0;
    };
    bool refit_all = false;
    for (int k = 0; k < m; ++k) {
        double err = 0.0;
        const int c_before = c;
        if (fit_span(k, c, true, &err) != 0) return -1;
        // The pole count c is never lowered again, so a later span starts from what an earlier one
        // needed. The loop ends at 10 poles, degree 9, whatever the error then is.
        while (err > tol && c < 10) {
            ++c;
            if (fit_span(k, c, true, &err) != 0) return -1;
        }
        // A rise in a later span leaves the earlier ones with fewer poles, and the joined curve
        // needs one degree throughout. A rise in span 0 needs no refit, since the others start
        // from it.
        if (k > 0 && c > c_before) refit_all = true;
    }
    if (refit_all)
        for (int k = 0; k < m; ++k)
            if (fit_span(k, c, false, nullptr) != 0) return -1;
    const int d = c - 1;
    // Each span gives its c - 2 inner poles, plus the first and last pole of the whole curve: c =
    // 4 and m = 4 make 2 * 4 + 2 = 10 poles and 12 knots.
    const int np = (d - 1) * m + 2;
    std::vector<double> poles(4 * np), knots(np + d - 1);
    const double* O = &pts[0];
    int ip = 0;
    auto put = [&](const double* P) {
        for (int q = 0; q < 3; ++q) poles[4 * ip + q] = P[q] - O[q];
        poles[4 * ip + 3] = 1.0;
        ++ip;
    };
    put(O);
    for (int k = 0; k < m; ++k) {
        const double* P = &span_poles[static_cast<size_t>(k) * 30];
        // The pole at a joint is left out. Equal span widths and a shared tangent put it midway
        // between its neighbours, and the inner knots, repeated d - 1 times, imply it.
        for (int j = 1; j <= c - 2; ++j) put(P + 3 * j);
        if (k == m - 1) put(P + 3 * (c - 1));
    }
    int ik = 0;
    for (int i = 0; i < d; ++i) knots[ik++] = s0;
    for (int k = 1; k < m; ++k)
        for (int i = 0; i < d - 1; ++i) knots[ik++] = s0 + k * h;
    for (int i = 0; i < d; ++i) knots[ik++] = s1;
    const double origin[3] = {O[0], O[1], O[2]};
    *out = make_n_pcurve(d, np, poles.data(), knots.data(), origin, s0, s1, 0, 0);
    return *out ? 0 : -1;
}

// Builds a rational quadratic: several spans for circles and ellipses, a single three-pole span
// for hyperbolas and parabolas. Knots carry the conic's own angles.
int conic_to_pcurve_exact(const GCO_Conic* conic, GCO_Pcurve** out)
{
    if (!conic) return -1;
    const char type = conic->type;
    if (type != 'a' && type != 'e' && type != 'h' && type != 'p') return -1;
    double s0 = conic->start_angle, s1 = conic->end_angle;
    const double sweep = s1 - s0;
    int m = 1;
    if (type == 'a' || type == 'e') {
        // Spans of about 60 degrees, with some slack at each limit, keep the middle weights well
        // above zero. A quarter turn of 1.571 takes m = 2.
        if (sweep < 1.0563343654358)
            m = 1;
        else if (sweep < 2.1035319321)
            m = 2;
        else if (sweep <= 3.150729498)
            m = 3;
        else if (sweep <= 4.197927065436)
            m = 4;
        else if (sweep <= 5.245124465145)
            m = 5;
        else if (sweep <= 6.283186) {
            m = 6;
            // A sweep within rounding of a full turn is set to exactly one, so the ends of the
            // curve meet.
            if (sweep > 6.283184) s1 = s0 + 6.283185307179586;
        } else
            return -1;
        if (!(sweep > 0.0)) return -1;
    }
    std::vector<double> poles, knots;
    double origin[3];
    int np;
    if (type == 'a' || type == 'e') {
        const double a = conic->hmajor;
        const double b = type == 'e' ? conic->hminor : conic->hmajor;
        const double h = (s1 - s0) / m;
        // The middle pole of a span is where the end tangents meet, at 1 / cos(h/2) times the
        // radius with weight cos(h/2). For a quarter turn, h = 0.785 gives weight 0.924. An
        // ellipse is the same figure stretched, so the same weights hold.
        const double ch = std::cos(0.5 * h);
        np = 2 * m + 1;
        poles.resize(4 * np);
        for (int k = 0; k <= m; ++k) {
            const double phi = s0 + k * h;
            plane_offset(conic, conic->theta, a * std::cos(phi), b * std::sin(phi),
                         &poles[4 * 2 * k]);
            poles[4 * 2 * k + 3] = 1.0;
        }
        for (int k = 0; k < m; ++k) {
            const double phi = s0 + (k + 0.5) * h;
            plane_offset(conic, conic->theta, a * std::cos(phi) / ch, b * std::sin(phi) / ch,
                         &poles[4 * (2 * k + 1)]);
            poles[4 * (2 * k + 1) + 3] = ch;
        }
        conic_centre(conic, origin);
        knots.resize(2 * m + 2);
        for (int k = 0; k <= m; ++k) knots[2 * k] = knots[2 * k + 1] = s0 + k * h;
        // Set directly, so that the last knots equal s1 without the rounding of s0 + m * h.
        if (m >= 1) knots[2 * m + 1] = knots[2 * m] = s1;
    } else if (type == 'h') {
        const double a = conic->hmajor, b = conic->hminor;
        const double halfpi = 1.57079632;
        // kk picks the stretch between asymptotes that holds |s0|. From 0.2 to 2.0, kk is 0 and
        // 2.0 exceeds 1.5708, so the range would cross an asymptote and is refused.
        const double kk = std::floor((std::fabs(s0) + 0.5 * kPi) / kPi);
        if (std::fabs(s0) < kk * kPi - halfpi || std::fabs(s1) > kk * kPi + halfpi) return -1;
        const double c0 = std::cos(s0), c1 = std::cos(s1);
        if (std::fabs(c0) < 1e-12 || std::fabs(c1) < 1e-12) return -1;
        const double x0 = a / c0, y0 = b * std::tan(s0), x1 = a / c1, y1 = b * std::tan(s1);
        const double w0 = 2.0 * c0 / (1.0 + c0), w2 = 2.0 * c1 / (1.0 + c1);
        const double D = x0 * y1 - x1 * y0;
        double xm, ym;
        if (std::fabs(D) < 1e-5) {
            xm = 0.5 * (x0 + x1);
            ym = 0.5 * (y0 + y1);
        } else {
            // Where the tangents at the two ends meet. With a = b = 1 and angles of -pi/4 and
            // pi/4, D is 2.828 and the pole is (0.707, 0). A tiny D means the ends are almost in
            // line with the centre, and the chord's midpoint stands in.
            xm = a * a * (y1 - y0) / D;
            ym = b * b * (x1 - x0) / D;
        }
        const double h = s1 - s0;
        double q;
        // q is the square of the middle weight; its ratio to w0 * w2 fixes the shape, and is 2 for
        // the -pi/4 to pi/4 case. As the range shrinks the quotient tends to 0/0, hence the other
        // form.
        if (std::fabs(1.0 - std::cos(h)) > 1e-5) {
            const double ds = std::sin(s1) - std::sin(s0);
            q = 0.5 * w0 * w2 * ds * ds / (c0 * c1 * (1.0 - std::cos(h)));
        } else {
            q = w0 * w2 * (1.0 - h / (kPi - 2.0 * s0)) * (1.0 - h / (kPi - 2.0 * s1));
        }
        if (q < 0.0) {
            print_warn_message("CONIC_HYPERBOLA - warning hsq -ve value = %g \n", q);
            q = -q;
            print_conic(conic);
        }
        const double w1 = std::sqrt(q);
        np = 3;
        poles.resize(12);
        plane_offset(conic, conic->theta, x0, y0, &poles[0]);
        poles[3] = w0;
        plane_offset(conic, conic->theta, xm, ym, &poles[4]);
        poles[7] = w1;
        plane_offset(conic, conic->theta, x1, y1, &poles[8]);
        poles[11] = w2;
        conic_centre(conic, origin);
        knots = {s0, s0, s1, s1};
    } else {
        const double par[2] = {0.0, 1.0};
        double pd[12];
        if (eval_conic_pts_derivs(conic, 2, par, 1, pd) != 0) return -1;
        double t1, t2, X[3];
        // The middle pole is the meeting point of the two end tangents. With all weights 1 the
        // quadratic is then the parabola itself, and its start point serves as origin.
        if (intersect_lines_3d(pd, pd + 3, pd + 6, pd + 9, &t1, &t2, X) != 1) return -1;
        np = 3;
        poles = {0.0,          0.0, 0.0,           1.0,           X[0] - pd[0],  X[1] - pd[1],
                 X[2] - pd[2], 1.0, pd[6] - pd[0], pd[7] - pd[1], pd[8] - pd[2], 1.0};
        for (int q = 0; q < 3; ++q) origin[q] = pd[q];
        knots = {s0, s0, s1, s1};
    }
    if (type == 'h' || type == 'p') {
        if (std::fabs(origin[0]) > 1000.0 || std::fabs(origin[1]) > 1000.0 ||
            std::fabs(origin[2]) > 1000.0) {
            // Moves the origin to the curve's start. The first pole must be subtracted from the
            // others before it is added to the origin and zeroed. A parabola already starts at
            // zero and does not change.
            for (int i = 1; i < np; ++i)
                for (int q = 0; q < 3; ++q) poles[4 * i + q] -= poles[q];
            for (int q = 0; q < 3; ++q) {
                origin[q] += poles[q];
                poles[q] = 0.0;
            }
        }
        const double k0 = knots[0], kl = knots[np - 1];
        if (kl - k0 < 0.01 && kl - k0 > 0.0)
            for (double& k : knots) k = (k - k0) / (kl - k0);
        const double w0 = poles[3];
        if (w0 < 0.1) {
            for (int i = 0; i < np; ++i) poles[4 * i + 3] = w0 > 1e-6 ? poles[4 * i + 3] / w0 : 1.0;
        }
    }
    *out = make_n_pcurve(2, np, poles.data(), knots.data(), origin, s0, s1, 1, 0);
    return *out ? 0 : -1;
}

// Tests the poles, not the curve: with positive weights the curve stays within the hull of its
// poles, so poles near the segment keep it near too. Two-pole curves skip the loop.
int pcurve_to_line(GCO_Pcurve* pc, double tol, GCO_String** out)
{
    if (!pc || !pc->points || pc->npoints < 2) return -1;
    const int n = pc->npoints;
    const double O[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    double A[3], B[3];
    for (int q = 0; q < 3; ++q) {
        A[q] = pc->points[q] + O[q];
        B[q] = pc->points[4 * (n - 1) + q] + O[q];
    }
    for (int i = 1; i < n - 1; ++i) {
        double P[3], foot[3], t, d;
        for (int q = 0; q < 3; ++q) P[q] = pc->points[4 * i + q] + O[q];
        project_point_to_segment(A, B, P, 3, foot, &t, &d);
        // A pole that projects beyond either end is refused even when it is close to the line,
        // since the curve could then overshoot its end points.
        if (d > tol || t > 1.0 || t < 0.0) return -1;
    }
    double ends[6];
    if (pcurve_end_points(pc, ends) != 0) return -1;
    *out = create_string(303, ends, 304);
    return *out ? 0 : -1;
}

// Draws a circle through three samples, then checks further samples against its radius. On success
// the caller receives the new conic; each failure after its creation frees it.
int pcurve_to_arc(GCO_Pcurve* pc, double tol, GCO_Conic** out)
{
    if (!pc || pc->degree < 2) return -1;
    double par[3] = {0.0, 0.5, 1.0};
    double pts[9];
    if (eval_pcurve_pts(pc, 3, par, 1, pts) != 0) return -1;
    double d2 = 0.0;
    for (int q = 0; q < 3; ++q) d2 += (pts[q] - pts[6 + q]) * (pts[q] - pts[6 + q]);
    bool closed = d2 < tol * tol;
    if (closed) {
        // With the ends together, samples at 0 and 1 would coincide and fix no circle, so the
        // third moves to 0.75.
        par[2] = 0.75;
        if (eval_pcurve_pts(pc, 3, par, 1, pts) != 0) return -1;
    }
    GCO_Conic* arc = nullptr;
    if (arc_from_3_points(pts, &arc) != 0) return -1;
    double r = arc->hmajor;
    // On a circle this small, tol is too coarse to tell closed from open. With tol 0.01, radius
    // 0.05 and a gap of 0.008, tol drops to 0.005 and the curve is refitted as an open arc. The
    // tighter tol also governs the radius check below.
    if (closed && 10.0 * tol > r) {
        tol = 0.1 * r;
        if (d2 > tol * tol) {
            closed = false;
            free_conic(&arc);
            par[2] = 1.0;
            if (eval_pcurve_pts(pc, 3, par, 1, pts) != 0) return -1;
            if (arc_from_3_points(pts, &arc) != 0) return -1;
            r = arc->hmajor;
        }
    }
    if (closed) arc->end_angle = arc->start_angle + 8.0 * std::atan(1.0);
    // About ten samples per quarter turn: a full circle gives m = 4, N = 40 and 39 inner samples.
    const int m = static_cast<int>(1.0 + (arc->end_angle - arc->start_angle) / 1.58);
    const int N = 10 * m;
    std::vector<double> sp(N > 1 ? N - 1 : 1), sx(3 * (N > 1 ? N - 1 : 1));
    for (int i = 1; i < N; ++i) sp[i - 1] = static_cast<double>(i) / N;
    if (N > 1 && eval_pcurve_pts(pc, N - 1, sp.data(), 1, sx.data()) != 0) {
        free_conic(&arc);
        return -1;
    }
    double C[3];
    conic_centre(arc, C);
    bool ok = true;
    for (int i = 0; i < N - 1 && ok; ++i) {
        double dd = 0.0;
        for (int q = 0; q < 3; ++q) dd += (sx[3 * i + q] - C[q]) * (sx[3 * i + q] - C[q]);
        if (std::fabs(std::sqrt(dd) - r) > tol) ok = false;
    }
    if (ok && closed) {
        double len = 0.0;
        for (int i = 1; i < N - 1; ++i) {
            double dd = 0.0;
            for (int q = 0; q < 3; ++q)
                dd += (sx[3 * i + q] - sx[3 * (i - 1) + q]) * (sx[3 * i + q] - sx[3 * (i - 1) + q]);
            len += std::sqrt(dd);
        }
        // A curve that runs out along a short arc and back passes the radius check and has its
        // ends together. Its length gives it away: a true full circle measures about 6 r here.
        if (r > len) ok = false;
    }
    if (!ok) {
        free_conic(&arc);
        return -1;
    }
    *out = arc;
    return 0;
}
