/*
 * Replaces rational Beziers, rational pcurves and arcs by polynomial curves. The curve is sampled
 * piece by piece, its end derivatives are scaled to the piece's 0 to 1, and one Bezier per piece
 * is fitted with those tangents held. For pcurves and arcs, PoleAssembler joins the pieces and
 * piece_knots gives the matching knots; both need one common degree for all pieces. The pcurve
 * route raises that degree while the fit error exceeds the tolerance, up to a maximum, whereas the
 * arc route takes degree and segment count from its caller.
 */
#include "geometry/curves/rational_approx.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/curves/record_conversions.h"
#include "maths/bspline_basis.h"
#include "maths/bspline_fit.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/settings.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

// Stacks the pieces' poles 1 .. d after the first point; a piece's end point
// gives way to the next piece's pole 1.
class PoleAssembler {
public:
    // Degree 3 and 2 pieces give 6 poles: the first piece fills 1 to 3, the index steps back, and
    // the second fills 3 to 5. Pole 0 is the origin itself, so it stays zero with weight 1. The
    // origin pointer is kept, so its array must outlive the assembler.
    PoleAssembler(int degree, int pieces, const double* origin)
        : d_(degree), poles_(4 * static_cast<size_t>((degree - 1) * pieces + 2)), o_(origin)
    {
        poles_[3] = 1.0;
    }
    void add_piece(const double* P, bool last)
    {
        for (int k = 1; k <= d_; ++k, ++ip_) {
            for (int q = 0; q < 3; ++q) poles_[4 * ip_ + q] = P[3 * k + q] - o_[q];
            poles_[4 * ip_ + 3] = 1.0;
        }
        // Dropping the joint pole loses nothing as long as both pieces have the same derivative
        // there: the point then lies on the line between its neighbours, and the inner knots of
        // multiplicity d - 1 imply it.
        if (!last) --ip_;
    }
    const double* data() const { return poles_.data(); }
    int count() const { return static_cast<int>(poles_.size() / 4); }

private:
    int d_;
    std::vector<double> poles_;
    const double* o_;
    int ip_ = 1;
};

// End knots appear d times and inner breaks d - 1 times, which makes the joints C1. Degree 3 with
// 2 pieces gives 3 + 2 + 3 = 8 knots, the degree + poles - 1 that belongs to 6 poles.
std::vector<double> piece_knots(int d, int pieces, const double* breaks)
{
    std::vector<double> k;
    k.reserve(static_cast<size_t>((d - 1) * pieces + d + 1));
    for (int r = 0; r < d; ++r) k.push_back(breaks[0]);
    for (int l = 1; l < pieces; ++l)
        for (int r = 0; r < d - 1; ++r) k.push_back(breaks[l]);
    for (int r = 0; r < d; ++r) k.push_back(breaks[pieces]);
    return k;
}

GCO_Pcurve* make_pcurve(int d, const PoleAssembler& poles, const std::vector<double>& knots,
                        const double* origin)
{
    const double ext[2] = {knots.front(), knots.back()};
    return create_pcurve(GCO_PCURVE_NURBS, d, poles.count(), poles.data(), knots.data(), origin, 0,
                         ext, 0, 0, 0, 0, 0);
}

// Rows of the arc degree table by size figure; columns by segment angle in
// steps of 15 degrees. 0 sends the lookup on to more segments.
const double kRowLimit[25] = {0.01,      0.05,       0.12,       0.28,       0.69,
                              1.36,      2.65,       5.17,       12.62,      30.81,
                              75.23,     183.67,     448.42,     1094.76,    2672.76,
                              6525.3,    15930.92,   38893.85,   94955.68,   231825.38,
                              565979.94, 1381786.97, 3373503.34, 8236092.14, 16086117.47};
// Zeros stand only at the end of a row and column 0 has none; the search for the first zero in
// arc_pcurve_order_and_segments relies on both.
const int kArcDegree[25][12] = {
    {5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 7},       {5, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7},
    {5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 8},       {5, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8},
    {5, 5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 9},       {5, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8, 9},
    {5, 5, 6, 6, 6, 7, 7, 8, 8, 8, 9, 9},       {5, 5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 9},
    {5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 9, 9},       {5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 9, 10},
    {5, 6, 6, 7, 8, 8, 8, 9, 9, 9, 10, 10},     {5, 6, 6, 7, 8, 8, 9, 9, 9, 10, 10, 11},
    {5, 6, 7, 8, 8, 8, 9, 9, 10, 10, 11, 11},   {5, 6, 7, 8, 8, 9, 9, 10, 10, 11, 11, 11},
    {6, 6, 7, 8, 8, 9, 10, 10, 10, 11, 11, 11}, {6, 6, 8, 8, 9, 9, 10, 10, 11, 11, 11, 0},
    {6, 7, 8, 8, 9, 10, 10, 11, 11, 11, 0, 0},  {6, 7, 8, 9, 9, 10, 10, 11, 11, 0, 0, 0},
    {6, 8, 8, 9, 10, 10, 11, 11, 11, 0, 0, 0},  {6, 8, 8, 9, 10, 10, 11, 11, 0, 0, 0, 0},
    {6, 8, 9, 10, 10, 11, 11, 0, 0, 0, 0, 0},   {6, 8, 9, 10, 10, 11, 11, 0, 0, 0, 0, 0},
    {7, 8, 9, 10, 11, 11, 0, 0, 0, 0, 0, 0},    {7, 8, 9, 10, 11, 0, 0, 0, 0, 0, 0, 0},
    {7, 8, 10, 10, 11, 0, 0, 0, 0, 0, 0, 0}};

// Column of a segment angle; angles outside one half turn are held to the
// table's edge columns rather than read past it.
int arc_column(double angle)
{
    // The small shift keeps a full multiple of 15 degrees in the lower column: 90 degrees gives
    // just under 6, so column 5. Column c thus serves angles up to (c + 1) * 15 degrees.
    const double c = (angle - 1e-6) / (kPi / 12.0);
    if (!(c >= 0.0)) return 0;
    if (c >= 11.0) return 11;
    return static_cast<int>(c);
}

} // namespace

int fit_bezier_raising_degree(const double* samples, int count, const double* t, const double* T0,
                              const double* T1, int dim, double tol, int max_degree, int* degree,
                              double* poles)
{
    int k = *degree;
    double err = 0.0;
    for (;;) {
        if (fit_bspline_with_end_tangents(samples, count, t, T0, T1, dim, k + 1, poles) != 0 ||
            bspline_fit_error(samples, count, t, dim, k + 1, poles, &err) != 0)
            return -1;
        // Running out of degrees is not a failure: the last fit is returned with 0 even when its
        // error is still above tol. Each try writes k + 1 poles, so the output array needs room
        // for max_degree + 1 of them.
        if (!(err > tol) || k >= max_degree) break;
        ++k;
    }
    *degree = k;
    return 0;
}

namespace {

constexpr int kRationalPieceSamples = 15;

// Samples of a rational Bezier at i / 14 and its end tangents.
struct Rational_Piece_Samples {
    double t[kRationalPieceSamples];
    double pts[3 * kRationalPieceSamples];
    double T0[3], T1[3];
};

bool sample_rational_bezier(const double* P, const double* W, int p, int dim,
                            Rational_Piece_Samples* s)
{
    if (p < 1 || p > kBsplineMaxDegree || dim < 1 || dim > 3) return false;
    std::vector<double> H(static_cast<size_t>(p + 1) * (dim + 1));
    for (int i = 0; i <= p; ++i) {
        for (int c = 0; c < dim; ++c) H[i * (dim + 1) + c] = P[i * dim + c] * W[i];
        H[i * (dim + 1) + dim] = W[i];
    }
    for (int i = 0; i < kRationalPieceSamples; ++i) {
        s->t[i] = static_cast<double>(i) / (kRationalPieceSamples - 1);
        if (eval_rational_bezier_point(H.data(), dim, p, s->t[i], s->pts + dim * i) != 0)
            return false;
    }
    // p w1 / w0 (P1 - P0) at the start, p w(p-1) / wp (Pp - P(p-1)) at the end
    const double s0 = W[0] > 0.001 ? p * W[1] / W[0] : p;
    // Weights 1, 0.5, 1 at degree 2 give the factor 2 * 0.5 / 1 = 1. An end weight of 0.001 or
    // less would blow the quotient up, so the factor p of a polynomial Bezier is used instead.
    const double s1 = W[p] > 0.001 ? p * W[p - 1] / W[p] : p;
    for (int c = 0; c < dim; ++c) {
        s->T0[c] = s0 * (P[dim + c] - P[c]);
        s->T1[c] = s1 * (P[p * dim + c] - P[(p - 1) * dim + c]);
    }
    return true;
}

} // namespace

int approximate_rational_bezier(const double* points, const double* weights, int p, double tol,
                                int max_degree, int dim, int* degree, double* out)
{
    // Two end points and two tangents already take four poles, so a cubic is the lowest start.
    if (*degree < 3 || *degree > max_degree) return -1;
    Rational_Piece_Samples s;
    if (!sample_rational_bezier(points, weights, p, dim, &s)) return -1;
    return fit_bezier_raising_degree(s.pts, kRationalPieceSamples, s.t, s.T0, s.T1, dim, tol,
                                     max_degree, degree, out);
}

int approximate_rational_bezier_at_degree(const double* points, const double* weights, int p,
                                          int dim, int k, double* out)
{
    // Uses the same samples and tangents as approximate_rational_bezier, so the degree returned
    // there gives the same poles here. No error is measured.
    Rational_Piece_Samples s;
    if (!sample_rational_bezier(points, weights, p, dim, &s)) return -1;
    return fit_bspline_with_end_tangents(s.pts, kRationalPieceSamples, s.t, s.T0, s.T1, dim, k + 1,
                                         out);
}

namespace {

// The samples of a rational pcurve per piece between its distinct knots,
// neighbouring pieces sharing their end sample, and the first derivatives
// at the breaks.
struct Pcurve_Piece_Samples {
    std::vector<double> breaks, pts, der, t;
    int per = 0; // samples per piece
    int pieces() const { return static_cast<int>(breaks.size()) - 1; }
};

bool sample_pcurve_pieces(GCO_Pcurve* pc, Pcurve_Piece_Samples* s)
{
    const int p = pc->degree;
    int m = 0;
    double* b = distinct_knot_values(pc->knots, pc->npoints + p - 1, 1, &m);
    if (!b) return false;
    s->breaks.assign(b, b + m);
    std::free(b);
    const int pieces = m - 1;
    if (pieces < 1) return false;
    // Neighbouring pieces share a sample: 2 pieces of 15 give 29, and the second starts at index
    // 14. Above degree 10 the count grows with p.
    const int S = p <= 10 ? 15 : p + 5;
    const int ns = pieces * (S - 1) + 1;
    std::vector<double> par(ns);
    for (int l = 0; l < pieces; ++l)
        for (int i = 0; i < S - 1; ++i)
            par[l * (S - 1) + i] = s->breaks[l] + i * (s->breaks[l + 1] - s->breaks[l]) / (S - 1);
    par[ns - 1] = s->breaks[pieces];
    s->pts.resize(3 * static_cast<size_t>(ns));
    s->der.resize(6 * static_cast<size_t>(m));
    if (eval_pcurve_pts(pc, ns, par.data(), 0, s->pts.data()) != 0) return false;
    if (eval_pcurve_derivs_by_kind(pc, m, s->breaks.data(), 0, s->der.data()) != 0) return false;
    s->t.resize(S);
    for (int i = 0; i < S; ++i) s->t[i] = static_cast<double>(i) / (S - 1);
    s->t[S - 1] = 1.0;
    s->per = S;
    return true;
}

} // namespace

int approximate_rational_pcurve(GCO_Pcurve* pc, double tol, GCO_Pcurve** out)
{
    if (!pc || !out || !pc->knots || !pc->points || pc->npoints < 2 || pc->degree < 1) return -1;
    Pcurve_Piece_Samples ps;
    if (!sample_pcurve_pieces(pc, &ps)) return -1;
    const std::vector<double>&breaks = ps.breaks, &pts = ps.pts, &der = ps.der, &t = ps.t;
    const int pieces = ps.pieces(), S = ps.per;
    const double* O = pts.data();
    double span[3 * (kRationalApproxMaxDegree + 1)];
    // the samples and the end tangents (for the piece's 0 .. 1) of piece l
    auto piece = [&](int l, double* T0, double* T1) -> const double* {
        // By the chain rule, a derivative by the knot parameter times the piece's length h is the
        // derivative over 0 to 1. Both pieces at a break read the same entry of der, which gives
        // the joint one common derivative.
        const double h = breaks[l + 1] - breaks[l];
        for (int q = 0; q < 3; ++q) {
            T0[q] = der[6 * l + 3 + q] * h;
            T1[q] = der[6 * (l + 1) + 3 + q] * h;
        }
        return &pts[3 * static_cast<size_t>(l) * (S - 1)];
    };
    int d = 3;
    bool refit_all = false;
    std::vector<std::vector<double>> kept;
    for (int l = 0; l < pieces; ++l) {
        double T0[3], T1[3];
        const double* s = piece(l, T0, T1);
        int dl = d;
        if (fit_bezier_raising_degree(s, S, t.data(), T0, T1, 3, tol, kRationalApproxMaxDegree, &dl,
                                      span) != 0)
            return -1;
        // The degree only rises. When a later piece needs more, the poles kept for earlier ones
        // have too low a degree and all pieces are fitted again: degrees 4, 4, 5 lead to a refit
        // at 5. A rise in the first piece has nothing before it to redo.
        if (dl > d && l > 0) refit_all = true;
        d = dl;
        if (!refit_all) kept.emplace_back(span, span + 3 * (d + 1));
    }
    PoleAssembler poles(d, pieces, O);
    for (int l = 0; l < pieces; ++l) {
        if (refit_all) {
            double T0[3], T1[3];
            const double* s = piece(l, T0, T1);
            if (fit_bspline_with_end_tangents(s, S, t.data(), T0, T1, 3, d + 1, span) != 0)
                return -1;
            poles.add_piece(span, l + 1 == pieces);
        } else {
            poles.add_piece(kept[l].data(), l + 1 == pieces);
        }
    }
    *out = make_pcurve(d, poles, piece_knots(d, pieces, breaks.data()), O);
    return *out ? 0 : -1;
}

int arc_pcurve_order_and_segments(double radius, double sweep, double tol, int* degree,
                                  int* segments)
{
    if (units_factor > 1e-5) radius *= units_factor;
    const double x = radius * 1e-6 / tol;
    int row;
    if (x < kRowLimit[0]) {
        row = 0;
    } else if (!(x < kRowLimit[24])) {
        row = 24;
    } else {
        // Row i serves sizes from kRowLimit[i - 1] up to, but not including, kRowLimit[i]. Radius
        // 10, not rescaled, with tol 1e-6 gives x = 10, between 5.17 and 12.62, so row 8; a sweep
        // of 90 degrees then reads column 5, degree 7.
        int lo = 0, hi = 24; // kRowLimit[lo] <= x < kRowLimit[hi]
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            if (x < kRowLimit[mid])
                hi = mid;
            else
                lo = mid;
        }
        row = hi;
    }
    // The table ends at 180 degrees a segment, so a larger sweep starts as two halves.
    int g = sweep > kPi ? 2 : 1;
    int d = kArcDegree[row][arc_column(sweep / g)];
    if (d == 0) {
        int i = 1;
        while (i < 12 && kArcDegree[row][i] != 0) ++i;
        // The i filled columns reach i * 15 degrees. In the last row i = 5, or 75 degrees, so a
        // full turn gives 4.8 + 1, cut to 5 segments.
        g = static_cast<int>(sweep / (i * kPi / 12.0) + 1.0);
        if (g < 1) g = 1;
        d = kArcDegree[row][arc_column(kPi / g)];
        if (d == 0) d = 11;
    }
    if (degree) *degree = d;
    if (segments) *segments = g;
    return 0;
}

int arc_to_pcurve_fitted(const GCO_Conic* conic, int d, int g, GCO_Pcurve** out)
{
    if (!conic || !out || conic->type != 'a') return -1;
    // a piece with both end tangents fixed needs four poles; the pole count
    // must also fit the record's 16-bit field
    if (d < 3 || d > 40 || g < 1 || g > 1000) return -1;
    // per counts intervals: degree 5 with 2 pieces gives 10 each and 21 samples, the second piece
    // starting at sample 10. Each fit thus has d + 6 samples for d + 1 poles.
    const int per = d + 5;
    const int ns = g * per + 1;
    std::vector<double> par(ns), pts(3 * static_cast<size_t>(ns)), bpar(g + 1),
        der(6 * static_cast<size_t>(g + 1));
    for (int i = 0; i < ns; ++i) par[i] = static_cast<double>(i) / (ns - 1);
    par[ns - 1] = 1.0;
    for (int i = 0; i <= g; ++i) bpar[i] = static_cast<double>(i) / g;
    bpar[g] = 1.0;
    if (eval_conic_pts(conic, ns, par.data(), 1, pts.data()) != 0) return -1;
    if (eval_conic_pts_derivs(conic, g + 1, bpar.data(), 1, der.data()) != 0) return -1;
    const double sweep = conic->end_angle - conic->start_angle;
    const double h = sweep / g;
    std::vector<double> t(per + 1), span(3 * static_cast<size_t>(d + 1)), breaks(g + 1);
    for (int i = 0; i <= per; ++i) t[i] = static_cast<double>(i) / per;
    t[per] = 1.0;
    for (int i = 0; i <= g; ++i) breaks[i] = conic->start_angle + i * h;
    // The breaks are angles, so the new curve keeps the conic's range from start_angle to
    // end_angle; the last one is set directly to keep rounding out of it.
    breaks[g] = conic->end_angle;
    const double* O = pts.data();
    PoleAssembler poles(d, g, O);
    for (int l = 0; l < g; ++l) {
        double T0[3], T1[3];
        for (int q = 0; q < 3; ++q) {
            T0[q] = der[6 * l + 3 + q] * h;
            T1[q] = der[6 * (l + 1) + 3 + q] * h;
        }
        if (fit_bspline_with_end_tangents(&pts[3 * static_cast<size_t>(l) * per], per + 1, t.data(),
                                          T0, T1, 3, d + 1, span.data()) != 0)
            return -1;
        poles.add_piece(span.data(), l + 1 == g);
    }
    *out = make_pcurve(d, poles, piece_knots(d, g, breaks.data()), O);
    return *out ? 0 : -1;
}
