/*
 * Checks how a curve drawn in a surface's (u, v) plane becomes a curve in space. The general entry
 * is tried on planes, NURBS patches, cylinders, tabulated cylinders and spheres, and the special
 * conversions and the fit behind it are also called directly. Results are compared with the
 * surface evaluated at the matching (u, v) points, so both shape and direction count. Surfaces
 * live in a Block, while the tests free the curves themselves.
 */
#include "geometry/surfaces/conversion/uv_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/progress_capture.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// Evaluates one point. With mode 1, as used throughout, t is a fraction of the knot range: 0 and 1
// give the ends even for a curve with knots 3 to 7. A failed ASSERT leaves only this helper, so
// the test goes on.
void point_at(GCO_Pcurve* pc, double t, int mode, double* out)
{
    ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, mode, out), 0);
}

TEST(UvToModel, LineOnAPlaneKeepsItsKnots)
{
    Block m(1);
    // The plane is x = 1, with u along y and v along z. The point (u, v) = (2.5, 1.5) becomes (1,
    // 2 + 2.5, 3 + 1.5) = (1, 4.5, 4.5).
    const double O[3] = {1, 2, 3}, U[3] = {0, 1, 0}, V[3] = {0, 0, 1};
    m.put(0, GCO_PLANE, create_plane(2500, 1.0, 0.0, 0.0, -1.0, O, U, V));
    GCO_Pcurve* uv = uv_line(0.5, 0.5, 2.5, 1.5);
    // A range unlike 0 to 1 shows whether the conversion carries the knots over or makes new ones.
    uv->knots[0] = 3.0; // own knots 3 .. 7
    uv->knots[1] = 7.0;
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(uv_pcurve_to_model_curve(uv, &m[0], 1e-6, &out), 0);
    EXPECT_EQ(out->knots[0], 3.0);
    EXPECT_EQ(out->knots[1], 7.0);
    double a[3], b[3];
    point_at(out, 0.0, 1, a);
    point_at(out, 1.0, 1, b);
    const double ea[3] = {1, 2.5, 3.5}, eb[3] = {1, 4.5, 4.5};
    EXPECT_LT(dist(a, ea), 1e-12);
    EXPECT_LT(dist(b, eb), 1e-12);
    free_pcurve(&out);
    free_pcurve(&uv);
}

// A single Bezier patch of 4 x 4 poles with both parameters over 0 to 1. The cosine gives the
// heights no simple pattern, so a mix-up of u and v or of direction would show.
GCO_Psurface* bicubic()
{
    return make_net(3, 3, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), 0.2 * std::cos(double(i * j))};
    });
}

TEST(UvToModel, ConstantUOnAPsurfaceIsItsIsoCurveReversed)
{
    Block m(1);
    m.put(0, GCO_PSURFACE, bicubic());
    // u stays at 0.3 while v falls from 0.8 to 0.2, against the direction of the surface's own
    // iso-curve.
    GCO_Pcurve* uv = uv_line(0.3, 0.8, 0.3, 0.2);
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(uv_pcurve_to_model_curve(uv, &m[0], 1e-6, &out), 0);
    EXPECT_EQ(out->degree, 3);
    const double ends[4] = {0.3, 0.8, 0.3, 0.2};
    double S[6], a[3], b[3], mid[3], Sm[3];
    ASSERT_EQ(eval_surface_pts(m.slots(), 0, 2, ends, S), 0);
    point_at(out, 0.0, 1, a);
    point_at(out, 1.0, 1, b);
    EXPECT_LT(dist(a, S), 1e-12);
    EXPECT_LT(dist(b, S + 3), 1e-12);
    // 0.8 - 0.25 x 0.6 = 0.65. The tight bound inside the curve requires the exact iso-curve with
    // its parameter kept; a fit to 1e-6 would match the ends but hardly this point.
    point_at(out, 0.25, 1, mid); // a quarter of the way from v 0.8: v 0.65
    const double q[2] = {0.3, 0.65};
    ASSERT_EQ(eval_surface_pts(m.slots(), 0, 1, q, Sm), 0);
    EXPECT_LT(dist(mid, Sm), 1e-12);
    free_pcurve(&out);
    free_pcurve(&uv);
}

TEST(UvToModel, ConstantOnADegenerateSideCollapses)
{
    Block m(1);
    // column 0 collapsed: the u = 0 side is one point
    m.put(0, GCO_PSURFACE, make_net(3, 3, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, [](int i, int j) {
              return j == 0 ? std::vector<double>{0, 0, 0}
                            : std::vector<double>{double(j), double(i), 0.1 * i};
          }));
    GCO_Pcurve* uv = uv_line(0.0, 0.1, 0.0, 0.9);
    GCO_Pcurve* out = nullptr;
    // A return of 1 is neither success (0) nor failure (-1): the curve shrinks to a single point
    // and there is no curve to hand back.
    EXPECT_EQ(uv_pcurve_to_model_on_psurface(uv, m.rec<GCO_Psurface>(0), &out), 1);
    int rc = -1;
    // The general entry has to give the same answer, and stdout is captured to show that nothing
    // is freed wrongly on the way.
    const std::string log =
        quillon_test::stdout_of([&] { rc = uv_pcurve_to_model_curve(uv, &m[0], 1e-6, &out); });
    EXPECT_EQ(rc, 1); // the fit sees one point too
    EXPECT_FALSE(quillon_test::has_free_error(log)) << log;
    EXPECT_EQ(out, nullptr);
    free_pcurve(&uv);
}

TEST(UvToModel, IsoCurvesOfOtherSurfacesAreCutToTheRange)
{
    Block m(3);
    m.put(0, GCO_CYLINDER, cylinder(2.0));
    GCO_String* gen = line_string(0, 0, 0, 1, 0, 0);
    GCO_String* dir = line_string(0, 0, 0, 0, 0, 3);
    m.put(1, GCO_TCYLINDER, create_tcylinder(1100, 1.0, 4.0, GCO_STRING, &dir, GCO_STRING, &gen));
    // The cylinder in the block is evaluated after these two are gone, so it must not depend on
    // them.
    free_string(&gen);
    free_string(&dir);
    m.put(2, GCO_SPHERE, sphere(1.0));
    // id is the surface's slot, type the expected kind of the iso-curve, and the rest the two ends
    // of the line in (u, v).
    struct Case {
        int id, type;
        double u0, v0, u1, v1;
    };
    // cylinder circle over v 1..2, reversed; cylinder ruling over u 0.5..1.5;
    // tcyl directrix over its whole range; sphere meridian at v 0
    for (const Case c :
         {Case{0, GCO_CONIC, 0.7, 2.0, 0.7, 1.0}, Case{0, GCO_STRING, 0.5, 1.2, 1.5, 1.2},
          Case{1, GCO_STRING, 0.25, 1.0, 0.25, 4.0}, Case{2, GCO_CONIC, -0.5, 0.0, 0.5, 0.0}}) {
        GCO_Pcurve* uv = uv_line(c.u0, c.v0, c.u1, c.v1);
        void* curve = nullptr;
        int type = 0;
        // The first call returns the curve in its own kind, as a circle or a line; the general
        // entry below returns a NURBS curve for the same input.
        ASSERT_EQ(uv_pcurve_to_model_by_iso_curve(m.slots(), c.id, uv, &curve, &type), 0) << c.id;
        EXPECT_EQ(type, c.type);
        GCO_Pcurve* out = nullptr;
        ASSERT_EQ(uv_pcurve_to_model_curve(uv, &m[c.id], 1e-6, &out), 0);
        const double ends[4] = {c.u0, c.v0, c.u1, c.v1};
        double S[6], a[3], b[3];
        ASSERT_EQ(eval_surface_pts(m.slots(), c.id, 2, ends, S), 0);
        // The first end must match (u0, v0) and the second (u1, v1), so the circle case with v
        // from 2 down to 1 fails if the direction is lost.
        point_at(out, 0.0, 1, a);
        point_at(out, 1.0, 1, b);
        EXPECT_LT(dist(a, S), 1e-9) << c.id << " " << c.type;
        EXPECT_LT(dist(b, S + 3), 1e-9) << c.id << " " << c.type;
        free_pcurve(&out);
        // The curve is an untyped pointer, so the returned type picks the free call; the table
        // yields only conics and strings.
        if (type == GCO_CONIC) free_conic(reinterpret_cast<GCO_Conic**>(&curve));
        if (type == GCO_STRING) free_string(reinterpret_cast<GCO_String**>(&curve));
        free_pcurve(&uv);
    }
}

TEST(UvFit, SampleOffsetsAndMidpointInsertion)
{
    Block m(1);
    m.put(0, GCO_CYLINDER, cylinder(1.0));
    // a line: k = 2 x 1 + 15 = 17, offsets 0.25, 1, ..., 14, 14.75, 15 steps of L / 15
    GCO_Pcurve* uv = uv_line(0, 0, 1, 1);
    std::vector<double> t(64);
    // The 18 values are 0, 0.25, the whole steps 1 to 14, 14.75 and 15. From t[2] to t[15] the
    // value is (i - 1) / 15, with one extra sample close to each end.
    ASSERT_EQ(uv_fit_sample_params(uv, &m[0], t.data(), 64), 18);
    EXPECT_DOUBLE_EQ(t[1], 0.25 / 15);
    EXPECT_DOUBLE_EQ(t[2], 1.0 / 15);
    EXPECT_DOUBLE_EQ(t[15], 14.0 / 15);
    EXPECT_DOUBLE_EQ(t[16], 14.75 / 15);
    EXPECT_DOUBLE_EQ(t[17], 1.0);
    free_pcurve(&uv);
    // a degree-5 Bezier (6 poles, 2 distinct knots) gets its midpoint: 2 spans of k = 25
    std::vector<double> pts, knots = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) pts.insert(pts.end(), {0.1 * i, 0.3 * i * i / 25.0, 0, 1});
    const double origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    uv = create_pcurve(702, 5, 6, pts.data(), knots.data(), origin, 0, ext, 0, 0, 0, 0, 0);
    // With degree 5, k = 2 x 5 + 15 = 25. Two spans that share their joint give 2 x 25 + 1 = 51
    // samples, and the joint is number 25, at one half.
    ASSERT_EQ(uv_fit_sample_params(uv, &m[0], t.data(), 64), 51);
    EXPECT_DOUBLE_EQ(t[25], 0.5);
    // the fitted model curve runs along the surface within the tolerance
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(fit_model_curve_from_uv_pcurve(uv, &m[0], 1e-5, &out), 0);
    EXPECT_EQ(out->degree, 3);
    EXPECT_EQ(out->iges_type, 1);
    for (double s : {0.0, 0.3, 0.5, 0.77, 1.0}) {
        double P[3], Q[3], S[3];
        point_at(out, s, 1, P);
        point_at(uv, s, 1, Q);
        ASSERT_EQ(eval_surface_pts(m.slots(), 0, 1, Q, S), 0);
        // the fit's own parameter is a chord length, so compare by distance to the surface
        EXPECT_NEAR(std::hypot(P[0], P[1]), 1.0, 1e-4) << s;
        if (s == 0.0 || s == 1.0) {
            EXPECT_LT(dist(P, S), 1e-9) << s;
        }
    }
    // every point of the fit lies within the tolerance of the exact space curve
    // (nearest sample, then a ternary search around it)
    auto exact = [&](double t, double* S) {
        double Q[3];
        point_at(uv, t, 1, Q);
        ASSERT_EQ(eval_surface_pts(m.slots(), 0, 1, Q, S), 0);
    };
    double worst = 0.0;
    for (int i = 0; i <= 100; ++i) {
        double P[3], S[3];
        point_at(out, i / 100.0, 1, P);
        int best_j = 0;
        double best = 1e300;
        for (int j = 0; j <= 200; ++j) {
            exact(j / 200.0, S);
            if (dist(P, S) < best) best = dist(P, S), best_j = j;
        }
        // The closest point lies between the neighbours of the nearest sample. The clamp keeps the
        // bracket on the curve: for best_j = 0 it is 0 to 0.005.
        double lo = std::max(0.0, (best_j - 1) / 200.0), hi = std::min(1.0, (best_j + 1) / 200.0);
        // Each pass keeps two thirds of the bracket, so 80 passes shrink 0.01 to about 1e-16,
        // below what matters for the distance.
        for (int it = 0; it < 80; ++it) {
            const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
            double Sa[3], Sb[3];
            exact(a, Sa);
            exact(b, Sb);
            if (dist(P, Sa) < dist(P, Sb))
                hi = b;
            else
                lo = a;
        }
        exact(0.5 * (lo + hi), S);
        worst = std::max(worst, dist(P, S));
    }
    // Twice the tolerance given to the fit, which leaves room for points between the fitted
    // samples.
    EXPECT_LT(worst, 2e-5);
    free_pcurve(&out);
    free_pcurve(&uv);
}

TEST(UvFit, FailuresReportTheirStep)
{
    Block m(1);
    m.put(0, GCO_PSURFACE, bicubic());
    // The patch covers 0 to 1 in u, so the samples of this line can be computed but the surface
    // points for them cannot.
    GCO_Pcurve* uv = uv_line(0.2, 0.1, 50.0, 0.7); // far outside the knots
    GCO_Pcurve* out = nullptr;
    {
        Log_Capture log;
        EXPECT_EQ(fit_model_curve_from_uv_pcurve(uv, &m[0], 1e-6, &out), -1);
        EXPECT_TRUE(log.has("Error in calculation of edge curve point data\n"));
    }
    // Without knots the earlier step fails, the sampling of the (u, v) curve itself. The pointer
    // is set to null so that the final free does not release the array again.
    free(uv->knots);
    uv->knots = nullptr;
    Log_Capture log;
    EXPECT_EQ(fit_model_curve_from_uv_pcurve(uv, &m[0], 1e-6, &out), -1);
    EXPECT_TRUE(log.has("Error in calculation of edge curve u,v data\n"));
    // Neither of the two failures may leave a curve behind.
    EXPECT_EQ(out, nullptr);
    free_pcurve(&uv);
}

} // namespace
