// The massage onto a curve entity and onto a psurface side's target pcurve.
#include "fixer/solvers/psurf/psurf_massage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves/uv_curve_mark.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/fixer/solvers/psurf/psurf_fixtures.h"
#include "tests/support/fixer/core2_fixtures.h"

using namespace psurf_test;
using namespace core2_test;

TEST(MassagePointsToCurve, CurveOnItsTargetTakesOnePassAndGoesOnToTheSurface)
{
    // A cubic on the x axis, its target the string along the axis, its
    // surface the plane z = 0: one pass on the curve, one on the surface, no knot.
    Model m;
    const int line = m.add(GCO_STRING, line_string(-1, 0, 0, 4, 0, 0));
    const int plane = m.add(GCO_PLANE, plane_z(0.0));
    GCO_Pcurve* pc = geom1_test::make_pcurve('n', 3, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, {},
                                             {0, 0, 0, 1, 1, 1});
    m.add(GCO_PCURVE, pc);
    double poles[] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    massage_counts = Massage_Counts{};
    ASSERT_EQ(massage_points_to_curve(&m.b, line, plane, -1, pc, 1e-6, 4, 3, knots, poles, nullptr,
                                      0, 0, MASSAGE_ON_INTERSECTION),
              0);
    EXPECT_EQ(massage_counts.levels, 2);
    EXPECT_EQ(massage_counts.sweeps, 2);
    EXPECT_EQ(pc->npoints, 4);
    EXPECT_DOUBLE_EQ(pc->points[4 * 2] + pc->origin.x, 2.0);
}

TEST(MassagePointsToCurve, ArcTargetRefinesAndStoresWithTheFirstPoleAsOrigin)
{
    // One cubic span from (1, 0, 0) to (0, 1, 0) onto a half circle arc: the
    // levels add knots; the stored curve lies on the arc.
    Model m;
    const int arc =
        m.add(GCO_CONIC, geom1_test::make_conic('a', 1.0, 0.0, 0.0, 4.0 * std::atan(1.0)));
    GCO_Pcurve* pc = geom1_test::make_pcurve('n', 3, {1, 0, 0, 1, 0.5, 0, 0.5, 1, 0, 0, 1, 0}, {},
                                             {0, 0, 0, 1, 1, 1});
    m.add(GCO_PCURVE, pc);
    double poles[] = {1, 0, 0, 1, 0.5, 0, 0.5, 1, 0, 0, 1, 0};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    ASSERT_EQ(massage_points_to_curve(&m.b, arc, -1, -1, pc, 1e-6, 4, 3, knots, poles, nullptr, 0,
                                      0, MASSAGE_ON_INTERSECTION),
              0);
    EXPECT_GT(pc->npoints, 4);
    EXPECT_DOUBLE_EQ(pc->origin.x, 1.0);
    EXPECT_DOUBLE_EQ(pc->points[0], 0.0);
    for (double f : {0.1, 0.33, 0.5, 0.71, 0.95}) {
        double P[3];
        ASSERT_EQ(eval_pcurve_pts(pc, 1, &f, 1, P), 0);
        EXPECT_NEAR(std::hypot(P[0], P[1]), 1.0, 2e-6) << f;
    }
}

TEST(MassagePointsToSurface, PolesPastTheTargetsEndStayWhereTheyAre)
{
    // Row 0 of a seven-column cubic net along x from 0 to 6, its target the
    // line from (0, 0, 0.01) to (3, 0, 0.01): the poles near the target are
    // lifted onto it, those beyond 5% past its end keep z = 0.
    Model m;
    GCO_Psurface* ps = flat_net(3, 1, 7, 2);
    const int S = m.add(GCO_PSURFACE, ps);
    GCO_Pcurve* T = geom1_test::make_pcurve('n', 1, {0, 0, 0.01, 3, 0, 0.01}, {}, {0, 3});
    std::vector<double> work = side_work(ps, 3), knots = side_knots(ps, 3);
    Psurf_Side s;
    s.psurf = S;
    s.side = 3;
    s.gap_tol = 1e-7;
    s.A = Vec3{0, 0, 0.01};
    s.B = Vec3{6, 0, 0};
    s.count = 7;
    s.degree = 3;
    s.knots = knots.data();
    std::vector<double> poles, w;
    for (int i = 0; i < 7; ++i) {
        poles.insert(poles.end(), {work[4 * i], work[4 * i + 1], work[4 * i + 2]});
        w.push_back(1.0);
    }
    massage_points_to_surface(&m.b, s, T, poles.data(), w.data(), 0, 0);
    EXPECT_NEAR(poles[2], 0.01, 1e-12); // pole 0 snapped onto the target
    EXPECT_EQ(poles[3 * 6 + 2], 0.0);   // the last pole has no target
    EXPECT_EQ(poles[3 * 5 + 2], 0.0);
    free_pcurve(&T);
}

TEST(KnotsToAdd, ValuesMissingFromTheNetsKnots)
{
    const double net[] = {0, 0, 0, 0.5, 1, 1, 1};
    const double refined[] = {0, 0, 0, 0.25, 0.5, 0.5 + 1e-12, 0.75, 1, 1, 1};
    const std::vector<double> got = knots_to_add(refined, 10, net, 7);
    // 0.5 + 1e-12 is the net's 0.5 again only once: it is added as a second 0.5.
    EXPECT_EQ(got, (std::vector<double>{0.25, 0.5 + 1e-12, 0.75}));
}

TEST(MassagePointsToCurveLevel, StoresWithTheFirstPoleAsTheOrigin)
{
    Model m;
    const int line = m.add(GCO_STRING, line_string(-1, 0, 0, 4, 0, 0));
    GCO_Pcurve* pc = geom1_test::make_pcurve('n', 3, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0}, {},
                                             {0, 0, 0, 1, 1, 1});
    m.add(GCO_PCURVE, pc);
    double poles[] = {0.5, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    ASSERT_EQ(
        massage_points_to_curve_level(&m.b, line, pc, 1e-6, 4, 3, knots, poles, nullptr, 0, 1), 0);
    EXPECT_EQ(pc->origin.x, 0.5);
    EXPECT_EQ(pc->points[0], 0.0);
    EXPECT_EQ(pc->points[4 * 3], 2.5);
    // A target that is no curve: the point cannot be placed.
    const int plane = m.add(GCO_PLANE, core2_test::plane_z(0.0));
    EXPECT_EQ(
        massage_points_to_curve_level(&m.b, plane, pc, 1e-6, 4, 3, knots, poles, nullptr, 0, 0),
        -1);
}
