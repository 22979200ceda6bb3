// (u,v) edge curves of read-back faces on surfaces with a pole: boundary iso lines made exact,
// other edges fitted with C1 cubics.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/splines/pcurve_eval.h"
#include "parasolid/prep/readback_faces/readback_edge_curves.h"
#include "tests/support/store/slot_block.h"

namespace {

// The bilinear psurface S(u, v) = (u, u v, 0) over [0, 1]^2: its u low side collapses to the
// origin (a pole).
GCO_Psurface* pole_surface()
{
    const double pts[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 1};
    const double k[2] = {0, 1}, origin[3] = {0, 0, 0};
    return create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, pts, 0.0, k, k, origin, 0, 0, 0, 0, 0, 0,
                           0);
}

// A cubic pcurve through the Bezier poles given (x, y pairs; z 0).
GCO_Pcurve* cubic(const std::vector<double>& xy)
{
    std::vector<double> pts;
    for (size_t i = 0; i < xy.size(); i += 2) pts.insert(pts.end(), {xy[i], xy[i + 1], 0, 1});
    const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0}, extents[2] = {0, 1};
    return create_pcurve(GCO_PCURVE_NURBS, 3, 4, pts.data(), knots, origin, 0, extents, 0, 0, 0, 0,
                         0);
}

std::vector<double> ends_of(GCO_Pcurve* pc)
{
    double e[6];
    const double t[2] = {0, 1};
    EXPECT_EQ(eval_pcurve_pts(pc, 2, t, 1, e), 0);
    return {e[0], e[1], e[3], e[4]};
}

TEST(Readback_Edge_Curves, AnEdgeAlongVLowFromThePoleIsTheExactLineFromTheCorner)
{
    Slot_Block b;
    const int s = b.add(GCO_PSURFACE, pole_surface());
    // S(t, 0) = (t, 0, 0): along v low from the pole corner (0, 0).
    const int c = b.add(GCO_PCURVE, cubic({0, 0, 1.0 / 3, 0, 2.0 / 3, 0, 1, 0}));
    double ends[6];
    GCO_Pcurve* uv = nullptr;
    ASSERT_EQ(create_face_edge_curves_ps(b.block()->gco_data, s, c, 1, ends, &uv), 0);
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(uv->degree, 1);
    EXPECT_EQ(uv->npoints, 2);
    EXPECT_EQ(uv->iges_type, 1);
    const std::vector<double> e = ends_of(uv);
    EXPECT_NEAR(e[0], 0.0, 1e-12);
    EXPECT_NEAR(e[1], 0.0, 1e-12);
    EXPECT_NEAR(e[2], 1.0, 1e-6);
    EXPECT_NEAR(e[3], 0.0, 1e-6);
    EXPECT_NEAR(ends[3], 1.0, 1e-12);
    free_pcurve(&uv);

    // Used reversed: the line reversed, the ends swapped.
    ASSERT_EQ(create_face_edge_curves_ps(b.block()->gco_data, s, c, -1, ends, &uv), 0);
    const std::vector<double> r = ends_of(uv);
    EXPECT_NEAR(r[0], 1.0, 1e-6);
    EXPECT_NEAR(r[2], 0.0, 1e-12);
    EXPECT_NEAR(ends[0], 1.0, 1e-12);
    EXPECT_NEAR(ends[3], 0.0, 1e-12);
    free_pcurve(&uv);
}

TEST(Readback_Edge_Curves, AnEdgeOffTheBoundaryIsFitted)
{
    Slot_Block b;
    const int s = b.add(GCO_PSURFACE, pole_surface());
    // (t, t (a + 0.1 t (1 - t)), 0): v = a + 0.1 t (1 - t) leaves the boundary by 2e-4 and more.
    const double a = 2e-4;
    const int c =
        b.add(GCO_PCURVE, cubic({0, 0, 1.0 / 3, a / 3, 2.0 / 3, 2 * a / 3 + 0.1 / 3, 1, a}));
    double ends[6];
    GCO_Pcurve* uv = nullptr;
    ASSERT_EQ(create_face_edge_curves_ps(b.block()->gco_data, s, c, 1, ends, &uv), 0);
    ASSERT_NE(uv, nullptr);
    EXPECT_EQ(uv->degree, 3);
    EXPECT_EQ(uv->npoints % 2, 0) << "2K + 2 control points";
    EXPECT_EQ(uv->iges_type, 0);
    // Half way the curve is at u 0.5, v a + 0.025.
    double mid[3];
    const double t = 0.5;
    ASSERT_EQ(eval_pcurve_pts(uv, 1, &t, 1, mid), 0);
    EXPECT_NEAR(mid[1], a + 0.025, 1e-3);
    free_pcurve(&uv);
}

TEST(Readback_Edge_Curves, TheCubicFitHasTwoControlPointsPerSegmentAndDoubledKnots)
{
    // The parabola v = u^2 sampled at 9 parameters on a plane (Su = x, Sv = y): two segments.
    const int n = 9;
    std::vector<double> q, dq, sd, t;
    for (int i = 0; i < n; ++i) {
        const double u = i / 8.0;
        t.push_back(u);
        q.insert(q.end(), {u, u * u});
        dq.insert(dq.end(), {1, 2 * u});
        sd.insert(sd.end(), {u, u * u, 0, 1, 0, 0, 0, 1, 0});
    }
    GCO_Pcurve* pc = nullptr;
    int flags[2] = {9, 9};
    ASSERT_EQ(
        fit_uv_edge_curve_cubic(q.data(), dq.data(), sd.data(), t.data(), n, 4, 1e-9, &pc, flags),
        0);
    ASSERT_EQ(pc->npoints, 6);
    const double want[8] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(pc->knots[i], want[i]) << i;
    double p[3];
    const double at = 0.3;
    ASSERT_EQ(eval_pcurve_pts(pc, 1, &at, 0, p), 0);
    EXPECT_NEAR(p[1], 0.09, 1e-12);
    free_pcurve(&pc);

    // A sample pulled off the curve fails its segment only.
    q[2 * 6 + 1] += 0.05;
    sd[9 * 6 + 1] += 0.05;
    EXPECT_EQ(
        fit_uv_edge_curve_cubic(q.data(), dq.data(), sd.data(), t.data(), n, 4, 1e-6, &pc, flags),
        -1);
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], -1);
}

} // namespace
