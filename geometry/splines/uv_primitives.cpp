/*
 * Evaluates a homogeneous (x, y, w) Bezier segment, and turns a run of (u, v) points into a
 * degree-1 pcurve when they are straight enough. For the latter the pairs are lifted to z = 0 and
 * tested for coincidence, then against their chord. The record is built from the first and last
 * points alone; inner points only decide whether the line is accepted.
 */
#include "geometry/splines/uv_primitives.h"

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "runtime/messages.h"

namespace {

constexpr double kUvLineTol = 1e-5;

bool all_coincident(const std::vector<double>& P, int n)
{
    // Each point is compared with the first, not with its neighbour, so a slow drift along the
    // list cannot pass. The negated test also rejects NaN.
    for (int k = 1; k < n; ++k)
        for (int c = 0; c < 3; ++c)
            if (!(std::fabs(P[3 * k + c] - P[c]) <= kUvLineTol)) return false;
    return true;
}

} // namespace

int eval_2d_bezier(const double* polygon, int n, double s, double* out)
{
    if (n > kEval2dBezierMaxDegree) {
        print_screen_message("eval_2d_bezier limitation - degree %d requested, limit 20 \n", n);
        return 1;
    }
    if (n < 0) return 1;
    double q[3 * (kEval2dBezierMaxDegree + 1)] = {};
    for (int j = 0; j < 3 * (n + 1); ++j) q[j] = polygon[j];
    // de Casteljau: q[0..2] ends as the point, q[3..5] as the second point of
    // the level before
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < 3 * (n - i); ++j) q[j] = q[j] + s * (q[j + 3] - q[j]);
    const double W = q[2];
    const bool divide = std::fabs(W) > 1e-4;
    out[0] = divide ? q[0] / W : q[0];
    out[1] = divide ? q[1] / W : q[1];
    for (int c = 0; c < 2; ++c) {
        double d;
        // The last blend leaves q0 = a + s (b - a) while q[3..5] still holds b, so b - q0 = (1 -
        // s)(b - a) and the division recovers b - a. Near s = 1 that quotient tends to 0/0, so the
        // last leg of the control polygon is used instead.
        if (std::fabs(1.0 - s) > 1e-5)
            d = n * (q[3 + c] - q[c]) / (1.0 - s);
        else
            d = n > 0 ? n * (polygon[3 * n + c] - polygon[3 * (n - 1) + c]) : 0.0;
        out[2 + c] = divide ? d / W : d;
    }
    return 0;
}

int fit_line_to_points(const double* P, int n, double tol, double* origin, double* direction,
                       double* params, int* farthest)
{
    if (n < 1) return -1;
    const double* last = P + 3 * (n - 1);
    const double d[3] = {last[0] - P[0], last[1] - P[1], last[2] - P[2]};
    const double L = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (tol > L || !(L > 0.0)) return -1;
    for (int c = 0; c < 3; ++c) {
        origin[c] = P[c];
        direction[c] = d[c] / L;
    }
    params[0] = 0.0;
    params[n - 1] = L;
    *farthest = 0;
    // Starting below zero lets the first inner point set farthest even at distance 0, and makes a
    // list without inner points return 1.
    double m = -1.0;
    for (int k = 1; k + 1 < n; ++k) {
        const double* q = P + 3 * k;
        double t = 0.0;
        for (int c = 0; c < 3; ++c) t += (q[c] - origin[c]) * direction[c];
        params[k] = t;
        double e2 = 0.0;
        for (int c = 0; c < 3; ++c) {
            const double e = q[c] - origin[c] - t * direction[c];
            e2 += e * e;
        }
        if (e2 > m) {
            m = e2;
            *farthest = k;
        }
    }
    return m <= tol * tol ? 1 : 0;
}

int uv_points_to_pcurve(const double* uv, int n, GCO_Pcurve** out)
{
    if (n < 1) return -1;
    std::vector<double> P(3 * static_cast<size_t>(n)), params(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        P[3 * k] = uv[2 * k];
        P[3 * k + 1] = uv[2 * k + 1];
        P[3 * k + 2] = 0.0;
    }
    // Coincident points have no chord and the fit would refuse them, so they are accepted first. A
    // single point passes too and gives a line of zero length.
    bool line = n == 2 || all_coincident(P, n);
    if (!line) {
        double origin[3], direction[3];
        int farthest = 0;
        line = fit_line_to_points(P.data(), n, kUvLineTol, origin, direction, params.data(),
                                  &farthest) == 1;
    }
    if (!line) return -1;
    GCO_Pcurve* pc = nullptr;
    create_uv_line_pcurve(uv[0], uv[1], uv[2 * (n - 1)], uv[2 * (n - 1) + 1], &pc);
    if (!pc) return -1;
    *out = pc;
    return 0;
}

void create_uv_line_pcurve(double ua, double va, double ub, double vb, GCO_Pcurve** out)
{
    const double pts[8] = {ua, va, 0.0, 1.0, ub, vb, 0.0, 1.0};
    const double knots[2] = {0.0, 1.0}, origin[3] = {0.0, 0.0, 0.0}, extents[2] = {0.0, 1.0};
    *out = create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin, 0, extents, 0, 0, 0, 1, 0);
}
