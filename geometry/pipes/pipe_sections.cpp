// Sampling of a pipe centre-line piece, the section frames and circles, and
// the interpolation of the sections along a piece.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "maths/bspline_basis.h"
#include "geometry/pipes/pipe_swept.h"
#include "geometry/splines/pcurve_bezier.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"

namespace {

// Chooses where along a centre-line piece to place sections, builds each section's plane and
// circle halves, and supplies the matrix that turns points on the sections into spline poles.
// Sampling estimates from curvature how many steps the tolerance needs, adds them up along the
// piece and reads off the parameters at whole counts. Frames are carried from section to section:
// the start frame must be made first, since the next one is derived from the U and V left in the
// section.
constexpr double kPi = 3.14159265358979323846;
constexpr double kFrameTol = 0.001;
// Also keeps the count small enough for the later cast to int.
constexpr double kMaxCount = 1e7;
// Five points bound four equal parts, which is the 4.0 that the span length is divided by.
constexpr int kSpanPoints = 5;

struct Count_Entry {
    double param;
    double count;
};

// The piece's poles as triples and weights, and its stored knots.
struct Piece_Arrays {
    std::vector<double> P, W, K;
    // The curve's origin is left out, which is harmless here because only derivatives are used and
    // a shift does not change them. Four poles of degree 3 have 4 + 3 - 1 = 6 stored knots.
    explicit Piece_Arrays(const GCO_Pcurve* pc)
    {
        const int n = pc->npoints, p = pc->degree;
        P.resize(3 * static_cast<size_t>(n));
        W.resize(static_cast<size_t>(n));
        K.resize(static_cast<size_t>(n + p - 1));
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < 3; ++c) P[3 * i + c] = pc->points[4 * i + c];
            W[i] = pc->points[4 * i + 3];
        }
        for (int i = 0; i < n + p - 1; ++i) K[i] = pcurve_knot(pc, i);
    }
};

// Step length wanted at t: sqrt(8 tol / kappa) where the chord of the range
// would deviate more than tol, else the range. false when C' vanishes.
bool step_at(const GCO_Pcurve* pc, const Piece_Arrays& a, double t, double tol, double range,
             double floor, double* step)
{
    // Holds the point, C' and C'' as three triples.
    double d[9];
    if (eval_bspline_curve_derivs(a.P.data(), pc->npoints, pc->degree, a.K.data(),
                                  pc->rational > 0 ? 1 : 0, a.W.data(), 3, 2, t, d) != 0)
        return false;
    const double* d1 = d + 3;
    const double* d2 = d + 6;
    const double dd = d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2];
    // Written as a negation so that NaN is rejected too.
    if (!(dd >= floor)) return false;
    const double f = (d1[0] * d2[0] + d1[1] * d2[1] + d1[2] * d2[2]) / dd;
    double k2 = 0.0;
    for (int c = 0; c < 3; ++c) k2 += (d2[c] - f * d1[c]) * (d2[c] - f * d1[c]);
    // Length of the part of C'' across C', per unit of parameter rather than of arc length. A step
    // h deviates by about kappa h h / 8: with kappa = 8, tol = 0.01 and range 1 the step is
    // sqrt(0.08 / 8) = 0.1.
    const double kappa = std::sqrt(k2);
    *step = kappa * range * range / 8.0 > tol ? std::sqrt(8.0 * tol / kappa) : range;
    return true;
}

// Rounds the last count up to a whole number and rescales the entries since
// the previous rounding point to meet it.
void round_counts(std::vector<Count_Entry>* e, size_t* rounding_point, double span_increment)
{
    const double last = e->back().count;
    // A whole count at a break puts a sample on it. From c0 = 0, a last count of 2.5 becomes 3 and
    // the entries are scaled by 1.2; an excess under a hundredth of the span's steps, such as
    // 3.02, goes down to 3 instead.
    const double H = std::ceil(last - 0.01 * span_increment);
    const double c0 = (*e)[*rounding_point].count;
    // Without any growth since the rounding point the scaling would divide by zero.
    if (last - c0 > 0.0)
        for (size_t i = *rounding_point + 1; i < e->size(); ++i)
            (*e)[i].count = c0 + ((*e)[i].count - c0) * (H - c0) / (last - c0);
    *rounding_point = e->size() - 1;
}

// The (parameter, cumulative step count) table of the piece. false when a
// derivative vanishes or a count is not finite.
bool pipe_piece_step_counts(const GCO_Pcurve* pc, double tol, std::vector<Count_Entry>* e)
{
    const Piece_Arrays a(pc);
    const int p = pc->degree, n = pc->npoints, nk = n + p - 1;
    const std::vector<double>& K = a.K;
    const double s = pc->trim == 1 ? pc->extents[0] : K[0];
    const double end = pc->trim == 1 ? pc->extents[1] : K[nk - 1];
    const double R = end - s, eps = 1e-5 * (K[nk - 1] - K[0]);
    const double g = std::min(eps * tol, 1e-6);
    e->assign(1, Count_Entry{s, 0.0});
    size_t rounding_point = 0;
    // The end knots are stored p times, so the first span is K[0] to K[p] and the last ends at K[n
    // - 1]. Repeated knots give empty spans, which are skipped, as are spans outside the trimmed
    // range.
    for (int j = p, i = 0; j <= n - 1; i = j, ++j) {
        if (!(K[j] > K[i] + eps && K[j] - eps > s && K[i] + eps < end)) continue;
        // A following knot at the same value means a possible kink, or the end of the curve.
        const bool smooth = j + 1 < nk && K[j + 1] - K[j] > eps;
        const double lo = std::max(K[i], s), hi = std::min(K[j], end), h = (hi - lo) / 4.0;
        double step[kSpanPoints];
        for (int l = 0; l < kSpanPoints; ++l)
            if (!step_at(pc, a, lo + l * h, tol, R, g, &step[l])) return false;
        const double c0 = e->back().count;
        double sum = 0.0;
        for (int l = 0; l < kSpanPoints - 1; ++l) {
            // Part length over the mean of its two end steps: h = 0.05 with steps of 0.1 adds half
            // a step.
            sum += 2.0 * h / (step[l] + step[l + 1]);
            e->push_back(Count_Entry{e->back().param + h, c0 + sum});
        }
        if (!std::isfinite(e->back().count) || e->back().count > kMaxCount) return false;
        if (!smooth || p < 2) round_counts(e, &rounding_point, sum);
    }
    return true;
}

// The parameters where the count reaches 1 .. B - 1, between s and the last
// entry's parameter.
void interpolate_sample_params(const std::vector<Count_Entry>& e, int B,
                               std::vector<double>* params)
{
    params->assign(1, e.front().param);
    size_t k = 1;
    // Counts never decrease, so k only moves forward. Between entries (1, 2) and (2, 6), q = 4
    // gives the parameter 1.5. The result has B + 1 parameters, both ends included.
    for (int q = 1; q < B; ++q) {
        while (k + 1 < e.size() && e[k].count < q) ++k;
        const Count_Entry& a = e[k - 1];
        const Count_Entry& b = e[k];
        const double f = b.count > a.count ? (q - a.count) / (b.count - a.count) : 0.0;
        params->push_back(a.param + f * (b.param - a.param));
    }
    params->push_back(e.back().param);
}

GCO_Plane* section_plane(const Vec3& P, const Vec3& U, const Vec3& V)
{
    Vec3 n;
    // Nearly parallel U and V give no normal and hence no plane.
    if (vec_cross_unit(U, V, &n, kFrameTol) != 0) return nullptr;
    return create_plane(GCO_PLANE_FULL, n.x, n.y, n.z, -point_dot(n, P), &P.x, &U.x, &V.x);
}

// Plane and half circles of the section for the frame in s.
int make_section(const Vec3& P, double r, Pipe_Section* s)
{
    GCO_Plane* plane = section_plane(P, s->U, s->V);
    GCO_Pcurve* h0 = plane ? circle_arc_pcurve(0.0, kPi, r, P, s->U, s->V) : nullptr;
    GCO_Pcurve* h1 = h0 ? circle_arc_pcurve(kPi, 2.0 * kPi, r, P, s->U, s->V) : nullptr;
    // h1 is null if any of the three failed. The old records are freed only after this test, so a
    // failure keeps them.
    if (!h1) {
        free_if(&plane, free_plane);
        free_if(&h0, free_pcurve);
        return -1;
    }
    free_pipe_section(s);
    s->plane = plane;
    s->half[0] = h0;
    s->half[1] = h1;
    return 0;
}

void print_matrix(const double* m, int n)
{
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < n; ++c) print_error_message(" %f", m[static_cast<size_t>(i) * n + c]);
        print_error_message(" \n");
    }
}

} // namespace

int pipe_piece_sample_params(GCO_Pcurve* piece, double tol, std::vector<double>* params)
{
    params->clear();
    if (!piece || !piece->points || piece->degree < 1 || piece->npoints < piece->degree + 1 ||
        !(tol > 0.0))
        return -1;
    std::vector<Count_Entry> e;
    if (!pipe_piece_step_counts(piece, tol, &e)) return -1;
    // The 0.01 absorbs rounding noise: 3.005 stays 3 steps.
    const double B = std::ceil(e.back().count - 0.01);
    if (B > 2) {
        interpolate_sample_params(e, static_cast<int>(B), params);
        return 0;
    }
    const int nk = piece->npoints + piece->degree - 1;
    // Two steps or fewer are replaced by four evenly spaced parameters, so a successful call
    // yields at least four.
    const double k0 = pcurve_knot(piece, 0), K = pcurve_knot(piece, nk - 1) - k0;
    *params = {k0, k0 + K / 3.0, k0 + 2.0 * K / 3.0, k0 + K};
    return 0;
}

GCO_Pcurve* circle_arc_pcurve(double a, double b, double r, const Vec3& centre, const Vec3& U,
                              const Vec3& V)
{
    // Arcs of about 60 degrees: a half circle gives int(1 + 2.90) = 3. The 0.1 stops an exact
    // multiple from gaining an extra arc, and a range below 0.1 radians gives m = 0 and null.
    const int m = static_cast<int>(1.0 + (b - a - 0.1) / (kPi / 3.0));
    if (m < 1) return nullptr;
    const double delta = (b - a) / m, w = std::cos(delta / 2.0);
    const int np = 2 * m + 1;
    std::vector<double> P(4 * static_cast<size_t>(np)), K(static_cast<size_t>(np + 1));
    for (int i = 0; i < np; ++i) {
        const double th = a + i * delta / 2.0, wi = i % 2 == 0 ? 1.0 : w;
        // Odd poles lie where the end tangents of an arc meet, at radius r / w. The poles are
        // relative to the centre, which is passed as the origin.
        const double cu = r * std::cos(th) / wi, cv = r * std::sin(th) / wi;
        for (int c = 0; c < 3; ++c) P[4 * i + c] = cu * U[c] + cv * V[c];
        P[4 * i + 3] = wi;
    }
    for (int i = 0; i <= m; ++i) K[2 * i] = K[2 * i + 1] = i * delta;
    const double o[3] = {centre.x, centre.y, centre.z}, ext[2] = {0.0, m * delta};
    return create_pcurve(GCO_PCURVE_NURBS, 2, np, P.data(), K.data(), o, 0, ext, 0, 1, 0, 2, 0);
}

// U and V stay, since the next frame is derived from them.
void free_pipe_section(Pipe_Section* s)
{
    free_if(&s->plane, free_plane);
    free_if(&s->half[0], free_pcurve);
    free_if(&s->half[1], free_pcurve);
}

int pipe_section_start_frame(const Vec3& P, const Vec3& T, double r, Pipe_Section* s)
{
    int k = 0;
    // The axis least aligned with T keeps the cross product well away from zero. T = (0, 0, 1)
    // picks x and gives U = (0, -1, 0), V = (1, 0, 0), so U x V is T.
    for (int c = 1; c < 3; ++c)
        if (std::fabs(T[c]) < std::fabs(T[k])) k = c;
    Vec3 e{0, 0, 0};
    e[k] = 1.0;
    if (vec_cross_unit(e, T, &s->U, kFrameTol) != 0 ||
        vec_cross_unit(T, s->U, &s->V, kFrameTol) != 0)
        return -1;
    return make_section(P, r, s);
}

int pipe_section_next_frame(const Vec3& P, const Vec3& T, double r, Pipe_Section* s)
{
    Pipe_Section next;
    // Squaring the old U against the new T avoids needless twist between sections. If T is nearly
    // parallel to U, the old V, which is perpendicular to U, takes its place.
    if (vec_cross_unit(T, s->U, &next.V, kFrameTol) == 0) {
        if (vec_cross_unit(next.V, T, &next.U, kFrameTol) != 0) return -1;
    } else if (vec_cross_unit(s->V, T, &next.U, kFrameTol) != 0 ||
               vec_cross_unit(T, next.U, &next.V, kFrameTol) != 0) {
        return -1;
    }
    if (make_section(P, r, &next) != 0) return -1;
    // The old section goes only once the new one is complete; the new records then pass to s.
    free_pipe_section(s);
    *s = next;
    return 0;
}

int pipe_interpolation_matrix(int n, const double* tau, int degree, const double* knots,
                              double* inverse)
{
    if (n < 2) return -1;
    const size_t nn = static_cast<size_t>(n) * n;
    // Cleared first so that the failure printout below has defined values.
    std::fill(inverse, inverse + nn, 0.0);
    std::vector<double> Q(nn, 0.0);
    // The end poles coincide with the end points, so the first and last rows are unit rows and tau
    // is not read there.
    Q[0] = 1.0;
    Q[nn - 1] = 1.0;
    bool ok = true;
    double basis[kBsplineMaxDegree + 1];
    for (int i = 1; ok && i < n - 1; ++i) {
        int first = 0;
        // The test on first keeps the degree + 1 values inside their row.
        ok = eval_bspline_basis(n + degree - 1, degree, knots, tau[i], 0, basis, &first) == 0 &&
             first >= 0 && first + degree < n;
        for (int c = 0; ok && c <= degree; ++c)
            Q[static_cast<size_t>(i) * n + first + c] = basis[c];
    }
    if (ok && mat_invert(Q.data(), n, inverse) == 0) return 0;
    print_error_message("Pipe primitive surface matrix inversion failed\n");
    print_error_message("input mat\n");
    print_matrix(Q.data(), n);
    print_error_message("output mat\n");
    print_matrix(inverse, n);
    return -1;
}

// Each output uses all input points, so out must not overlap points.
void apply_matrix_to_points(int n, const double* M, const double* points, double* out)
{
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (int m = 0; m < n; ++m)
                sum += M[static_cast<size_t>(i) * n + m] * points[3 * m + c];
            out[3 * i + c] = sum;
        }
}
