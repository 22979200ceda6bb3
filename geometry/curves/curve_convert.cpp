/*
 * Converts between curve records: strings, lines and conics into B-spline pcurves, and pcurves
 * back into a line or an arc where they match one within a tolerance. Conics have two routes. One
 * samples the conic, fits each span with a shared pole count and joins the spans; the other writes
 * rational quadratic poles directly from the conic's formulas. Both hand over through one pcurve
 * constructor, with poles held relative to a separate origin. The reverse conversions test the
 * curve first and create or keep a record only when the test passes.
 */
#include "geometry/curves/curve_convert.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/arc_tools.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/bspline_fit.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

// Model-space centre of a conic: orient . vertex.
void conic_centre(const GCO_Conic* c, double* C)
{
    // The vertex is stored in the conic's own axes, so it has to be turned by orient before it can
    // be compared with or added to model points.
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    for (int r = 0; r < 3; ++r)
        C[r] = c->orient.m[r][0] * v[0] + c->orient.m[r][1] * v[1] + c->orient.m[r][2] * v[2];
}

// Local plane offset turned by theta and carried into model space (no centre).
void plane_offset(const GCO_Conic* c, double theta, double x, double y, double* out)
{
    const double ct = std::cos(theta), st = std::sin(theta);
    const double xp = x * ct - y * st, yp = x * st + y * ct;
    // Only the first two columns of orient are used, since the offset has no component along the
    // plane normal.
    for (int r = 0; r < 3; ++r) out[r] = xp * c->orient.m[r][0] + yp * c->orient.m[r][1];
}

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
    // Only the first section is converted; further sections are ignored.
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npts < 2 || !s->sections[0].points)
        return -1;
    const int n = s->sections[0].npts;
    std::vector<double> poles(4 * n), knots(n);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) poles[4 * i + c] = s->sections[0].points[3 * i + c];
        poles[4 * i + 3] = 1.0;
        // Degree 1 needs n + 1 - 1 = n knots, one for each point. Four points give 0, 1, 2, 3, and
        // parameter 1.5 lies halfway between the second and third.
        knots[i] = i;
    }
    const double origin[3] = {0.0, 0.0, 0.0};
    *out = make_n_pcurve(1, n, poles.data(), knots.data(), origin, 0.0, n - 1.0, 0, 0);
    return *out ? 0 : -1;
}

int line_pcurve_from_points(double x0, double y0, double z0, double x1, double y1, double z1,
                            GCO_Pcurve** out)
{
    // The first point becomes the origin, so the first pole is zero and the second is the
    // difference of the points.
    const double poles[8] = {0.0, 0.0, 0.0, 1.0, x1 - x0, y1 - y0, z1 - z0, 1.0};
    const double knots[2] = {0.0, 1.0};
    const double origin[3] = {x0, y0, z0};
    *out = make_n_pcurve(1, 2, poles, knots, origin, 0.0, 1.0, 0, 1);
    return *out ? 0 : -1;
}

namespace {

// Spans of the fitted conic: one per 0.501 pi of an arc, ellipse or
// hyperbola; one to four for a parabola (either side of the vertex, and
// beyond 2 a on either side). false for a range without a span layout.
bool fitted_span_count(const GCO_Conic* conic, int* m)
{
    const double s0 = conic->start_angle, s1 = conic->end_angle;
    switch (conic->type) {
    case 'a':
    case 'e':
    case 'h': {
        // The divisor is a little over a quarter turn, so that rounding cannot push an exact
        // quarter into a further span: a quarter turn gives 0.998 and one span, a full turn 3.99
        // and four.
        const double q = (s1 - s0) / (0.501 * kPi);
        // An empty, reversed or endless range has no span layout.
        if (!(q >= 0.0) || q > 63.0) return false;
        *m = static_cast<int>(q) + 1;
        return true;
    }
    case 'p':
        if (!(s1 > s0)) return false;
        *m = (s0 * s1 < 0.0) ? 2 : 1;
        if (s0 < -2.0 * conic->hmajor) ++*m;
        if (s1 > 2.0 * conic->hmajor) ++*m;
        return true;
    default: return false;
    }
}

// The samples of the tolerance fit: 15 intervals per span (points), and the
// span ends with their derivatives; span_poles has room for 10 poles per span.
struct Conic_Fit {
    // Borrowed from the caller, not owned. The fit functions read its range again when they build
    // knots.
    const GCO_Conic* conic;
    int m;
    double h; // parameter length of a span
    std::vector<double> pts, bder, span_poles;
    // Sample parameters local to one span, from 0 to 1, the same for every span because the spans
    // are equally long.
    double tloc[16];
};

int sample_conic_for_fit(Conic_Fit& f)
{
    // Adjacent spans share the sample at their joint, hence 15 m + 1 and not 16 m.
    const int m = f.m, ns = 15 * m + 1;
    std::vector<double> params(ns), bparams(m + 1);
    f.pts.resize(3 * ns);
    // Six doubles for each span end: the point, then the derivative.
    f.bder.resize(6 * (m + 1));
    f.span_poles.resize(static_cast<size_t>(m) * 10 * 3);
    for (int i = 0; i < ns; ++i) params[i] = static_cast<double>(i) / (15 * m);
    params[ns - 1] = 1.0;
    for (int k = 0; k <= m; ++k) bparams[k] = static_cast<double>(k) / m;
    if (eval_conic_pts(f.conic, ns, params.data(), 1, f.pts.data()) != 0) return -1;
    if (eval_conic_pts_derivs(f.conic, m + 1, bparams.data(), 1, f.bder.data()) != 0) return -1;
    f.h = (f.conic->end_angle - f.conic->start_angle) / m;
    for (int j = 0; j < 16; ++j) f.tloc[j] = j / 15.0;
    f.tloc[15] = 1.0;
    return 0;
}

// Fits span k with cc poles and its end tangents; err (when not null) gets
// the largest distance of the samples from it.
int fit_conic_span(Conic_Fit& f, int k, int cc, double* err)
{
    double T0[3], T1[3];
    for (int q = 0; q < 3; ++q) {
        // The derivative is taken along the conic's parameter, while the fit runs over 0 to 1. The
        // factor h converts between them; a half turn in two spans has h = pi / 2.
        T0[q] = f.bder[6 * k + 3 + q] * f.h;
        T1[q] = f.bder[6 * (k + 1) + 3 + q] * f.h;
    }
    double* P = &f.span_poles[static_cast<size_t>(k) * 30];
    // Span k reads 16 samples from index 15 k, the last of which is also the first of span k + 1.
    const double* X = &f.pts[3 * 15 * k];
    if (fit_bspline_with_end_tangents(X, 16, f.tloc, T0, T1, 3, cc, P) != 0) return -1;
    if (err && bspline_fit_error(X, 16, f.tloc, 3, cc, P, err) != 0) return -1;
    return 0;
}

// The common pole count (4 to 10) that fits every span within tol; spans
// fitted before the count grew are fitted again. -1 when a fit fails.
int fit_conic_spans(Conic_Fit& f, double tol)
{
    int c = 4;
    bool refit_all = false;
    for (int k = 0; k < f.m; ++k) {
        double err = 0.0;
        const int c_before = c;
        if (fit_conic_span(f, k, c, &err) != 0) return -1;
        // The count never goes down from one span to the next, and it stops at 10, the number of
        // poles that span_poles can hold for a span.
        while (err > tol && c < 10) {
            ++c;
            if (fit_conic_span(f, k, c, &err) != 0) return -1;
        }
        // Growth during span 0 leaves no earlier span behind, so only later growth calls for
        // another pass.
        if (k > 0 && c > c_before) refit_all = true;
    }
    if (refit_all)
        for (int k = 0; k < f.m; ++k)
            if (fit_conic_span(f, k, c, nullptr) != 0) return -1;
    return c;
}

// The fitted spans joined into one pcurve of degree c - 1 about the first
// sample, inner knots of multiplicity c - 2 (C1 joins).
int fitted_conic_pcurve(const Conic_Fit& f, int c, GCO_Pcurve** out)
{
    // Four poles per span and two spans give d = 3, np = 6 and 8 knots: three at the start, two at
    // the joint, three at the end.
    const int m = f.m, d = c - 1, np = (d - 1) * m + 2;
    const double s0 = f.conic->start_angle, s1 = f.conic->end_angle;
    std::vector<double> poles(4 * np), knots(np + d - 1);
    const double* O = &f.pts[0];
    int ip = 0;
    auto put = [&](const double* P) {
        for (int q = 0; q < 3; ++q) poles[4 * ip + q] = P[q] - O[q];
        poles[4 * ip + 3] = 1.0;
        ++ip;
    };
    put(O);
    for (int k = 0; k < m; ++k) {
        const double* P = &f.span_poles[static_cast<size_t>(k) * 30];
        // The first and last poles of a span are skipped, apart from the two curve ends. With
        // inner multiplicity d - 1 the joint point is implied by the poles beside it, which works
        // because neighbouring spans have the same end tangent and equal length.
        for (int j = 1; j <= c - 2; ++j) put(P + 3 * j);
        if (k == m - 1) put(P + 3 * (c - 1));
    }
    int ik = 0;
    for (int i = 0; i < d; ++i) knots[ik++] = s0;
    for (int k = 1; k < m; ++k)
        for (int i = 0; i < d - 1; ++i) knots[ik++] = s0 + k * f.h;
    for (int i = 0; i < d; ++i) knots[ik++] = s1;
    const double origin[3] = {O[0], O[1], O[2]};
    *out = make_n_pcurve(d, np, poles.data(), knots.data(), origin, s0, s1, 0, 0);
    return *out ? 0 : -1;
}

} // namespace

int conic_to_pcurve_tol(const GCO_Conic* conic, double tol, GCO_Pcurve** out)
{
    if (!conic) return -1;
    Conic_Fit f{conic, 0, 0.0, {}, {}, {}, {}};
    // The order matters: sampling sizes its arrays from the span count that the first call stores
    // in f.m.
    if (!fitted_span_count(conic, &f.m) || sample_conic_for_fit(f) != 0) return -1;
    const int c = fit_conic_spans(f, tol);
    if (c < 0) return -1;
    return fitted_conic_pcurve(f, c, out);
}

namespace {

// The exact rational quadratic form of a conic: homogeneous-weighted poles
// (x, y, z, w) about origin, and its knots.
struct Exact_Conic {
    std::vector<double> poles, knots;
    double origin[3];
    int np;
};

// Arcs and ellipses: quarter-turn or shorter spans (1 to 6 for a sweep up to
// a full turn, which is made exact). false for an empty or longer sweep.
bool exact_span_count(double s0, double* s1, int* m)
{
    const double sweep = *s1 - s0;
    // The limits lie just above one to five sixths of a turn, so a sweep of exactly that size
    // takes no extra span: a quarter turn gets 2 spans, a half turn 3.
    const double limits[5] = {1.0563343654358, 2.1035319321, 3.150729498, 4.197927065436,
                              5.245124465145};
    *m = 6;
    for (int k = 0; k < 5; ++k) {
        if (k < 2 ? sweep < limits[k] : sweep <= limits[k]) {
            *m = k + 1;
            break;
        }
    }
    if (*m == 6) {
        // A sweep that is NaN passes none of the limits above and is stopped here.
        if (!(sweep <= 6.283186)) return false;
        if (sweep > 6.283184) *s1 = s0 + 6.283185307179586;
    }
    // A negative sweep meets the first limit with m = 1, so the sign has to be checked at the end.
    return sweep > 0.0;
}

// Even poles lie on the curve with weight 1, odd poles are the corners where the tangents of
// neighbouring even poles meet. Six spans give 13 poles and 14 knots.
void exact_ellipse(const GCO_Conic* conic, double s0, double s1, int m, Exact_Conic* e)
{
    const double a = conic->hmajor;
    const double b = conic->type == 'e' ? conic->hminor : conic->hmajor;
    const double h = (s1 - s0) / m;
    const double ch = std::cos(0.5 * h);
    e->np = 2 * m + 1;
    e->poles.resize(4 * e->np);
    double* P = e->poles.data();
    for (int k = 0; k <= m; ++k) {
        const double phi = s0 + k * h;
        plane_offset(conic, conic->theta, a * std::cos(phi), b * std::sin(phi), &P[4 * 2 * k]);
        P[4 * 2 * k + 3] = 1.0;
    }
    for (int k = 0; k < m; ++k) {
        const double phi = s0 + (k + 0.5) * h;
        // Dividing by ch moves the pole out to the tangent corner, and ch is then its weight, not
        // multiplied into the coordinates. For a 60 degree span of a unit circle, ch is 0.866 and
        // the corner lies at radius 1.155.
        plane_offset(conic, conic->theta, a * std::cos(phi) / ch, b * std::sin(phi) / ch,
                     &P[4 * (2 * k + 1)]);
        P[4 * (2 * k + 1) + 3] = ch;
    }
    conic_centre(conic, e->origin);
    e->knots.resize(2 * m + 2);
    for (int k = 0; k <= m; ++k) e->knots[2 * k] = e->knots[2 * k + 1] = s0 + k * h;
    // The last pair is written again as s1 itself, since s0 + m * h can differ from it by
    // rounding.
    e->knots[2 * m + 1] = e->knots[2 * m] = s1;
}

// The middle weight squared of the hyperbola's rational quadratic.
double hyperbola_middle_weight2(double s0, double s1, double w0, double w2)
{
    const double c0 = std::cos(s0), c1 = std::cos(s1), h = s1 - s0;
    // For a very short range the quotient nears 0 / 0, so the other formula takes over; both tend
    // to w0 * w2 as h shrinks.
    if (std::fabs(1.0 - std::cos(h)) > 1e-5) {
        const double ds = std::sin(s1) - std::sin(s0);
        return 0.5 * w0 * w2 * ds * ds / (c0 * c1 * (1.0 - std::cos(h)));
    }
    return w0 * w2 * (1.0 - h / (kPi - 2.0 * s0)) * (1.0 - h / (kPi - 2.0 * s1));
}

// One span on one branch; false for a range crossing an asymptote.
bool exact_hyperbola(const GCO_Conic* conic, double s0, double s1, Exact_Conic* e)
{
    const double a = conic->hmajor, b = conic->hminor;
    const double halfpi = 1.57079632;
    // kk numbers the branch that holds s0, branch 0 lying between -pi/2 and pi/2. A range from 0.5
    // to 2 has kk = 0 and is refused, because 2 is past the asymptote at 1.57.
    const double kk = std::floor((std::fabs(s0) + 0.5 * kPi) / kPi);
    if (std::fabs(s0) < kk * kPi - halfpi || std::fabs(s1) > kk * kPi + halfpi) return false;
    const double c0 = std::cos(s0), c1 = std::cos(s1);
    // An end on an asymptote is at infinity, and the divisions below would fail.
    if (std::fabs(c0) < 1e-12 || std::fabs(c1) < 1e-12) return false;
    const double x0 = a / c0, y0 = b * std::tan(s0), x1 = a / c1, y1 = b * std::tan(s1);
    const double w0 = 2.0 * c0 / (1.0 + c0), w2 = 2.0 * c1 / (1.0 + c1);
    // The middle pole is where the end tangents meet. For -pi/3 to pi/3 the ends are (2a, -1.732b)
    // and (2a, 1.732b), D is 6.928ab and the pole is (a/2, 0); with weights 2/3, 4/3, 2/3 the
    // curve passes through the vertex (a, 0). When D is nearly zero the tangents give no usable
    // meeting point, and the midpoint of the ends stands in.
    const double D = x0 * y1 - x1 * y0;
    const bool flat = std::fabs(D) < 1e-5;
    const double xm = flat ? 0.5 * (x0 + x1) : a * a * (y1 - y0) / D;
    const double ym = flat ? 0.5 * (y0 + y1) : b * b * (x1 - x0) / D;
    double q = hyperbola_middle_weight2(s0, s1, w0, w2);
    // The square root below needs a value that is not negative, so the sign is dropped after a
    // warning and the conversion goes on.
    if (q < 0.0) {
        print_warn_message("CONIC_HYPERBOLA - warning hsq -ve value = %g \n", q);
        q = -q;
        print_conic(conic);
    }
    e->np = 3;
    e->poles.resize(12);
    plane_offset(conic, conic->theta, x0, y0, &e->poles[0]);
    e->poles[3] = w0;
    plane_offset(conic, conic->theta, xm, ym, &e->poles[4]);
    e->poles[7] = std::sqrt(q);
    plane_offset(conic, conic->theta, x1, y1, &e->poles[8]);
    e->poles[11] = w2;
    conic_centre(conic, e->origin);
    e->knots = {s0, s0, s1, s1};
    return true;
}

// One span through both ends and the meeting point of their tangents.
bool exact_parabola(const GCO_Conic* conic, double s0, double s1, Exact_Conic* e)
{
    const double par[2] = {0.0, 1.0};
    double pd[12];
    if (eval_conic_pts_derivs(conic, 2, par, 1, pd) != 0) return false;
    double t1, t2, X[3];
    // Each end contributes its point and its derivative as a line. Anything but a single meeting
    // point ends the conversion.
    if (intersect_lines_3d(pd, pd + 3, pd + 6, pd + 9, &t1, &t2, X) != 1) return false;
    e->np = 3;
    // All weights are 1, since a parabola is an ordinary quadratic. For y = x * x from -1 to 1 the
    // tangents meet at (0, -1), stored as (1, -2) from the first pole.
    e->poles = {0.0,          0.0, 0.0,           1.0,           X[0] - pd[0],  X[1] - pd[1],
                X[2] - pd[2], 1.0, pd[6] - pd[0], pd[7] - pd[1], pd[8] - pd[2], 1.0};
    for (int q = 0; q < 3; ++q) e->origin[q] = pd[q];
    e->knots = {s0, s0, s1, s1};
    return true;
}

// Hyperbolas and parabolas far from the model origin are kept about their
// first pole; a very short range is normalised to 0 .. 1; a small first
// weight is scaled to 1.
void settle_open_conic(Exact_Conic* e)
{
    double* P = e->poles.data();
    const int np = e->np;
    if (std::fabs(e->origin[0]) > 1000.0 || std::fabs(e->origin[1]) > 1000.0 ||
        std::fabs(e->origin[2]) > 1000.0) {
        // The loop starts at 1 because it subtracts the first pole, which must stay intact until
        // it has been added to the origin. A parabola is already held about its first pole, so
        // this step leaves it as it was.
        for (int i = 1; i < np; ++i)
            for (int q = 0; q < 3; ++q) P[4 * i + q] -= P[q];
        for (int q = 0; q < 3; ++q) {
            e->origin[q] += P[q];
            P[q] = 0.0;
        }
    }
    // The four knots are s0, s0, s1, s1, so index np - 1 = 2 is the end value. Both are copied
    // because the loop below overwrites the knots.
    const double k0 = e->knots[0], kl = e->knots[np - 1];
    if (kl - k0 < 0.01 && kl - k0 > 0.0)
        for (double& k : e->knots) k = (k - k0) / (kl - k0);
    // Kept in a local because the loop rewrites P[3] first. Dividing all weights by one factor
    // leaves the curve's shape alone: 0.05, 0.2, 0.4 become 1, 4, 8.
    const double w0 = P[3];
    if (w0 < 0.1)
        for (int i = 0; i < np; ++i) P[4 * i + 3] = w0 > 1e-6 ? P[4 * i + 3] / w0 : 1.0;
}

} // namespace

int conic_to_pcurve_exact(const GCO_Conic* conic, GCO_Pcurve** out)
{
    if (!conic) return -1;
    const char type = conic->type;
    const double s0 = conic->start_angle;
    // Not const, since the span count may set it to an exact full turn.
    double s1 = conic->end_angle;
    Exact_Conic e;
    int m = 1;
    switch (type) {
    case 'a':
    case 'e':
        if (!exact_span_count(s0, &s1, &m)) return -1;
        exact_ellipse(conic, s0, s1, m, &e);
        break;
    case 'h':
        if (!exact_hyperbola(conic, s0, s1, &e)) return -1;
        break;
    case 'p':
        if (!exact_parabola(conic, s0, s1, &e)) return -1;
        break;
    default: return -1;
    }
    if (type == 'h' || type == 'p') settle_open_conic(&e);
    *out = make_n_pcurve(2, e.np, e.poles.data(), e.knots.data(), e.origin, s0, s1, 1, 0);
    return *out ? 0 : -1;
}

// Accepts the curve when every inner pole lies within tol of the segment between the end poles and
// projects inside it. Testing poles is enough without sampling, as a B-spline with positive
// weights stays within the hull of its poles. A curve of two poles passes at once.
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
        if (d > tol || t > 1.0 || t < 0.0) return -1;
    }
    double ends[6];
    // The string takes its ends from the evaluated curve, not from the end poles used for the
    // test.
    if (pcurve_end_points(pc, ends) != 0) return -1;
    *out = create_string(303, ends, 304);
    return *out ? 0 : -1;
}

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
        // When the ends coincide, the first and third points would span no plane, so the third is
        // taken at three quarters of the curve instead.
        par[2] = 0.75;
        if (eval_pcurve_pts(pc, 3, par, 1, pts) != 0) return -1;
    }
    GCO_Conic* arc = nullptr;
    if (arc_from_3_points(pts, &arc) != 0) return -1;
    double r = arc->hmajor;
    // A tolerance above a tenth of the radius can make a small open arc look closed. With tol 0.01
    // and r 0.05 it drops to 0.005, so an end gap of 0.008 now counts as open and the arc is
    // rebuilt through the real end. The tighter value also applies to the checks below.
    if (closed && 10.0 * tol > r) {
        tol = 0.1 * r;
        if (d2 > tol * tol) {
            closed = false;
            // The first arc has to be released here, because the pointer is about to receive
            // another.
            free_conic(&arc);
            par[2] = 1.0;
            if (eval_pcurve_pts(pc, 3, par, 1, pts) != 0) return -1;
            if (arc_from_3_points(pts, &arc) != 0) return -1;
            r = arc->hmajor;
        }
    }
    // The arc built so far stops at the three-quarter sample, so its end is moved to a full turn.
    if (closed) arc->end_angle = arc->start_angle + 8.0 * std::atan(1.0);
    // Ten intervals for each quarter turn or part of it: a quarter gives m = 1 and N = 10, a full
    // turn m = 4 and N = 40.
    const int m = static_cast<int>(1.0 + (arc->end_angle - arc->start_angle) / 1.58);
    const int N = 10 * m;
    std::vector<double> sp(N > 1 ? N - 1 : 1), sx(3 * (N > 1 ? N - 1 : 1));
    // The curve's two ends are left out, and only the N - 1 inner parameters are sampled.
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
    // Samples crowded into one part of the circle would pass the radius test, so a closed curve
    // must also have some length. A true circle has 38 chords adding up to about 5.96 r, well
    // above the r asked for.
    if (ok && closed) {
        double len = 0.0;
        for (int i = 1; i < N - 1; ++i) {
            double dd = 0.0;
            for (int q = 0; q < 3; ++q)
                dd += (sx[3 * i + q] - sx[3 * (i - 1) + q]) * (sx[3 * i + q] - sx[3 * (i - 1) + q]);
            len += std::sqrt(dd);
        }
        if (r > len) ok = false;
    }
    // The arc belongs to this function until it is handed over, so a failed check must free it.
    if (!ok) {
        free_conic(&arc);
        return -1;
    }
    *out = arc;
    return 0;
}
