// Edges with known (u, v) on known surfaces for the edge-curve fits: exact
// conics on analytic surfaces and on psurfaces of the same shapes, C1
// cubic pcurves through points of a surface's (u, v) curve, and the check
// every fitted (u, v) curve must pass.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/surface_inversion_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace edge_fit_test {

using namespace surface_test;

// A circle arc of radius r about C in the plane of the unit axes X, Y.
inline GCO_Conic* circle3d(const std::vector<double>& C, const std::vector<double>& X,
                           const std::vector<double>& Y, double r, double a0, double a1)
{
    const double N[3] = {X[1] * Y[2] - X[2] * Y[1], X[2] * Y[0] - X[0] * Y[2],
                         X[0] * Y[1] - X[1] * Y[0]};
    const double orient[9] = {X[0], Y[0], N[0], X[1], Y[1], N[1], X[2], Y[2], N[2]};
    const double vertex[3] = {X[0] * C[0] + X[1] * C[1] + X[2] * C[2],
                              Y[0] * C[0] + Y[1] * C[1] + Y[2] * C[2],
                              N[0] * C[0] + N[1] * C[1] + N[2] * C[2]};
    return create_conic(GCO_CONIC_ARC, vertex, r, a0, a1, orient);
}

// The circle of the unit sphere whose plane has normal n (normalised here)
// at distance d from the centre, from angle a0 to a1 about it.
inline GCO_Conic* sphere_circle(const std::vector<double>& n, double d, double a0, double a1)
{
    const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const std::vector<double> N = {n[0] / ln, n[1] / ln, n[2] / ln};
    // X: a unit vector orthogonal to N
    std::vector<double> X = std::fabs(N[2]) < 0.9 ? std::vector<double>{-N[1], N[0], 0.0}
                                                  : std::vector<double>{0.0, -N[2], N[1]};
    const double lx = std::sqrt(X[0] * X[0] + X[1] * X[1] + X[2] * X[2]);
    for (double& x : X) x /= lx;
    const std::vector<double> Y = {N[1] * X[2] - N[2] * X[1], N[2] * X[0] - N[0] * X[2],
                                   N[0] * X[1] - N[1] * X[0]};
    return circle3d({d * N[0], d * N[1], d * N[2]}, X, Y, std::sqrt(1.0 - d * d), a0, a1);
}

// The ellipse where the plane z = h + k x cuts the unit cylinder about z:
// (cos t, sin t, h + k cos t), so u = h + k cos t and v = t on the analytic
// cylinder.
inline GCO_Conic* cylinder_ellipse(double h, double k, double a0, double a1)
{
    const double s = std::sqrt(1.0 + k * k);
    const double X[3] = {1.0 / s, 0.0, k / s}, Y[3] = {0.0, 1.0, 0.0},
                 N[3] = {-k / s, 0.0, 1.0 / s};
    const double orient[9] = {X[0], Y[0], N[0], X[1], Y[1], N[1], X[2], Y[2], N[2]};
    const double vertex[3] = {k * h / s, 0.0, h / s};
    return create_conic(GCO_CONIC_ELLIPSE, vertex, 0.0, s, 1.0, a0, a1, orient);
}

// The C1 cubic through the points and derivatives of f (point, dP/dt) at
// spans + 1 equal steps over t0 .. t1: one Hermite piece per span, double
// inner knots, on the parameter t itself.
inline GCO_Pcurve* hermite_pcurve(const std::function<void(double, double*)>& f, double t0,
                                  double t1, int spans)
{
    std::vector<double> pts, knots = {t0, t0, t0};
    const double h = (t1 - t0) / spans;
    double a[6], b[6];
    f(t0, a);
    pts.insert(pts.end(), {a[0], a[1], a[2], 1.0});
    for (int i = 0; i < spans; ++i) {
        const double te = i + 1 == spans ? t1 : t0 + (i + 1) * h;
        f(te, b);
        pts.insert(pts.end(), {a[0] + h / 3 * a[3], a[1] + h / 3 * a[4], a[2] + h / 3 * a[5], 1.0});
        pts.insert(pts.end(), {b[0] - h / 3 * b[3], b[1] - h / 3 * b[4], b[2] - h / 3 * b[5], 1.0});
        knots.insert(knots.end(), {te, te});
        for (int c = 0; c < 6; ++c) a[c] = b[c];
    }
    knots.push_back(t1);
    pts.insert(pts.end(), {a[0], a[1], a[2], 1.0});
    const double origin[3] = {0, 0, 0}, ext[2] = {t0, t1};
    return create_pcurve(GCO_PCURVE_NURBS, 3, static_cast<int>(pts.size() / 4), pts.data(),
                         knots.data(), origin, 0, ext, 0, 0, 0, 0, 0);
}

// The 3D image of the (u, v) curve uv(t) (with its derivative) on the surface
// in slot surf, as a Hermite pcurve of the given spans.
inline GCO_Pcurve* surface_curve(Block& m, int surf,
                                 const std::function<void(double, double*)>& uv_of, double t0,
                                 double t1, int spans)
{
    return hermite_pcurve(
        [&](double t, double* out) {
            double w[4], S[9];
            uv_of(t, w);
            eval_surface_pts_derivs(m.slots(), surf, 1, w, S);
            for (int c = 0; c < 3; ++c) {
                out[c] = S[c];
                out[3 + c] = w[2] * S[3 + c] + w[3] * S[6 + c];
            }
        },
        t0, t1, spans);
}

// The straight (u, v) line from (u0, v0) to (u1, v1) over t in 0 .. 1.
inline std::function<void(double, double*)> uv_segment(double u0, double v0, double u1, double v1)
{
    return [=](double t, double* w) {
        w[0] = u0 + t * (u1 - u0);
        w[1] = v0 + t * (v1 - v0);
        w[2] = u1 - u0;
        w[3] = v1 - v0;
    };
}

// What a fitted (u, v) curve must do: S(uv(t)) at 60 parameters lies within
// tol of the edge's 3D curve, its ends map to the edge ends, and the edge
// ends are the curve's ends in the edge's sense.
inline void expect_edge_curve(Block& m, int surf, int curve, int sense, GCO_Pcurve* pc,
                              const double* ends, double tol, const std::string& what)
{
    ASSERT_NE(pc, nullptr) << what;
    double t0, t1;
    pcurve_param_range(pc, &t0, &t1);
    constexpr int kChecks = 60;
    std::vector<double> t(kChecks), uvw(3 * kChecks), uv(2 * kChecks), P(3 * kChecks);
    for (int i = 0; i < kChecks; ++i) t[i] = t0 + (t1 - t0) * i / (kChecks - 1);
    ASSERT_EQ(eval_pcurve_pts(pc, kChecks, t.data(), 0, uvw.data()), 0) << what;
    for (int i = 0; i < kChecks; ++i) uv[2 * i] = uvw[3 * i], uv[2 * i + 1] = uvw[3 * i + 1];
    ASSERT_EQ(eval_surface_pts(m.slots(), surf, kChecks, uv.data(), P.data()), 0) << what;
    double worst = 0.0;
    for (int i = 0; i < kChecks; ++i) {
        double foot[3], tt = 0.0, d = 0.0;
        ASSERT_EQ(project_point_to_curve_tol(m.slots(), curve, &P[3 * i], 1e-10, foot, &tt, &d), 0)
            << what;
        worst = std::max(worst, d);
    }
    EXPECT_LE(worst, tol) << what;
    EXPECT_LE(dist(&P[0], ends), tol) << what << ": start";
    EXPECT_LE(dist(&P[3 * (kChecks - 1)], ends + 3), tol) << what << ": end";
    double E[6];
    ASSERT_EQ(curve_end_points(m.slots(), curve, E), 0) << what;
    const double* first = sense >= 1 ? E : E + 3;
    const double* last = sense >= 1 ? E + 3 : E;
    EXPECT_LE(dist(first, ends), 1e-9)
        << what << ": the edge starts at its curve's " << (sense >= 1 ? "start" : "end");
    EXPECT_LE(dist(last, ends + 3), 1e-9) << what;
}

} // namespace edge_fit_test
