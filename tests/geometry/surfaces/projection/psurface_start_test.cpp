#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/projection/psurface_inversion.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/settings.h"
#include "tests/support/geometry/surface_inversion_fixtures.h"

using namespace surface_test;

namespace {

TEST(PsurfaceEvalData, SparseNetsGetMidpointsAndEveryCurve)
{
    // u: degree 2 over the distinct knots 0, 1, 2; v: degree 4 over 0, 1
    GCO_Psurface* ps = make_net(2, 4, {0, 0, 1, 2, 2}, {0, 0, 0, 0, 1, 1, 1, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), 0.1 * i * j};
    });
    ASSERT_EQ(build_psurface_eval_data(ps), 0);
    const Psurface_Eval_Cache* c = ps->eval_cache;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->u_count, 3);
    EXPECT_EQ(c->v_count, 2);
    // the ends 0.1 % of the neighbouring interval inside, midpoints between
    const std::vector<double> u = {0.001, 0.5005, 1, 1.4995, 1.999}, v = {0.001, 0.5, 0.999};
    ASSERT_EQ(c->u_iso_count, 5);
    ASSERT_EQ(c->v_iso_count, 3);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(c->u_iso_params[i], u[i], 1e-15) << i;
        EXPECT_NE(c->u_iso_curves[i], nullptr) << i; // stride 1
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(c->v_iso_params[i], v[i], 1e-15) << i;
        EXPECT_NE(c->v_iso_curves[i], nullptr) << i;
    }
    // each curve is the surface at its iso parameter
    const double at = 0.37, uv[2] = {u[1], at};
    double S[3], C[3];
    ASSERT_EQ(eval_psurface_pts(ps, 1, uv, S), 0);
    ASSERT_EQ(eval_pcurve_pts(c->u_iso_curves[1], 1, &at, 0, C), 0);
    EXPECT_LT(dist(S, C), 1e-12);
    free_psurface(&ps);
}

TEST(PsurfaceEvalData, DenseNetsAreStridedUnlessAKnotIsFull)
{
    // 12 distinct knots each way: stride 3, curves at 0, 3, 6, 9 and the last
    const auto point = [](int i, int j) { return std::vector<double>{double(j), double(i), 0.0}; };
    GCO_Psurface* ps = make_net(3, 3, uniform_knots(14, 3), uniform_knots(14, 3), point);
    ASSERT_EQ(build_psurface_eval_data(ps), 0);
    const Psurface_Eval_Cache* c = ps->eval_cache;
    ASSERT_EQ(c->u_iso_count, 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(c->u_iso_curves[i] != nullptr, i % 3 == 0 || i == 11) << i;
    // a u knot of full multiplicity puts a kink in the v iso-curves' caches:
    // every u iso-curve is then built
    std::vector<double> U = uniform_knots(14, 3);
    U[5] = U[6] = U[4]; // knot 3 three times
    GCO_Psurface* kinked = make_net(3, 3, U, uniform_knots(14, 3), point);
    ASSERT_EQ(build_psurface_eval_data(kinked), 0);
    c = kinked->eval_cache;
    for (int i = 0; i < c->u_iso_count; ++i) EXPECT_NE(c->u_iso_curves[i], nullptr) << i;
    EXPECT_EQ(c->v_iso_curves[1], nullptr); // v stays strided
    free_psurface(&ps);
    free_psurface(&kinked);
}

GCO_Psurface* wavy()
{
    return make_net(3, 3, uniform_knots(6, 3), uniform_knots(5, 3), [](int i, int j) {
        return std::vector<double>{j / 5.0, i / 4.0, 0.05 * std::sin(j + 2.0 * i)};
    });
}

TEST(PsurfaceStart, IsoCurvesGiveAStartNearTheFoot)
{
    GCO_Psurface* ps = wavy();
    const double saved = units_factor;
    for (const auto& at : std::vector<std::vector<double>>{{0.3, 0.2}, {1.7, 1.1}, {2.9, 1.9}}) {
        double R[9], P[3];
        ASSERT_EQ(eval_psurface_pts_derivs(ps, 1, at.data(), R), 0);
        off_surface(R, 0.01, P);
        // refinement stops once within 0.05 mm: a model in metres refines further
        double d[2];
        for (int k = 0; k < 2; ++k) {
            units_factor = k == 0 ? 1.0 : 1000.0;
            double u, v;
            ASSERT_EQ(psurface_projection_start(P, ps, &u, &v, &d[k]), 0);
            const double uv[2] = {u, v};
            double S[3];
            ASSERT_EQ(eval_psurface_pts(ps, 1, uv, S), 0);
            EXPECT_NEAR(dist(S, P), d[k], 1e-9); // the distance is that of the start
            EXPECT_NEAR(u, at[0], 0.15);
            EXPECT_NEAR(v, at[1], 0.15);
        }
        EXPECT_LT(d[0], 0.05);
        EXPECT_LE(d[1], d[0]);
        EXPECT_LT(d[1], 0.0105);
    }
    units_factor = saved;
    EXPECT_NE(ps->eval_cache, nullptr); // kept for the next projection
    free_psurface(&ps);
}

// The square [0, 1] x [0, 1] in z = 0 as a 2 x 2 net.
GCO_Psurface* square(bool rational = false)
{
    return make_net(
        1, 1, {0, 1}, {0, 1},
        [&](int i, int j) {
            return std::vector<double>{double(j), double(i), 0.0, rational ? 1.0 + i + j : 1.0};
        },
        rational);
}

TEST(PsurfaceGridStart, CellsEdgesAndPoles)
{
    struct Case {
        const char* name;
        double P[3];
        int rc;
        double u, v;
    };
    const Case cases[] = {
        {"above the cell", {0.3, 0.7, 5}, 0, 0.3, 0.7},
        {"beside the first row", {0.3, -2, 0}, 0, 0.3, 0.0},
        {"beside the last column", {4, 0.6, 1}, 0, 1.0, 0.6},
        {"beside the last row", {0.3, 3, 0}, 0, 0.3, 1.0},
        {"beside the first column", {-4, 0.6, 1}, 0, 0.0, 0.6},
        // beyond a corner and outside every edge: the nearest pole's cell
        {"beyond the first corner", {-1, -1, 0}, 0, 0.5, 0.5},
        {"beyond the last corner", {2, 2, 0}, 0, 1.0, 1.0},
        {"a thousand units away", {-800, -800, 0}, -1, 0.5, 0.5},
    };
    GCO_Psurface* ps = square();
    for (const Case& c : cases) {
        double u = 9, v = 9;
        EXPECT_EQ(psurface_projection_start_grid(c.P, ps, &u, &v), c.rc) << c.name;
        EXPECT_NEAR(u, c.u, 1e-12) << c.name;
        EXPECT_NEAR(v, c.v, 1e-12) << c.name;
    }
    EXPECT_EQ(ps->eval_cache, nullptr); // the net alone
    free_psurface(&ps);
}

TEST(PsurfaceGridStart, ARationalNetTakesTheIsoCurveStart)
{
    GCO_Psurface* ps = square(true);
    const double P[3] = {0.3, 0.7, 5};
    double u, v, uu, vv, d;
    ASSERT_EQ(psurface_projection_start_grid(P, ps, &u, &v), 0);
    EXPECT_NE(ps->eval_cache, nullptr);
    ASSERT_EQ(psurface_projection_start(P, ps, &uu, &vv, &d), 0);
    // the same start, up to the last bits: the second call may evaluate through the span cache
    // the first one made
    EXPECT_NEAR(u, uu, 1e-12);
    EXPECT_NEAR(v, vv, 1e-12);
    // the rational parametrisation is not the net's: still the foot's (u, v)
    const double uv[2] = {u, v};
    double S[3];
    ASSERT_EQ(eval_psurface_pts(ps, 1, uv, S), 0);
    EXPECT_NEAR(S[0], 0.3, 1e-3);
    EXPECT_NEAR(S[1], 0.7, 1e-3);
    free_psurface(&ps);
}

TEST(PsurfaceGridStart, CreasesOfAFoldedNet)
{
    // a 3 x 2 net folded along its middle column, P above the fold
    GCO_Psurface* ps = make_net(1, 1, {0, 1, 2}, {0, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), j == 1 ? 1.0 : 0.0};
    });
    const double P[3] = {1, 0.4, 3};
    double u, v;
    ASSERT_EQ(psurface_projection_start_grid(P, ps, &u, &v), 0);
    EXPECT_NEAR(u, 1.0, 0.5);
    EXPECT_NEAR(v, 0.4, 1e-12);
    free_psurface(&ps);
}

TEST(PsurfaceGridStart, ACreaseAlongAnInnerRow)
{
    // rows at y = 0, 1, 2 with the middle one raised: P above the ridge
    GCO_Psurface* ps = make_net(1, 1, {0, 1}, {0, 1, 2}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), i == 1 ? 1.0 : 0.0};
    });
    const double P[3] = {0.4, 1, 3};
    double u, v;
    ASSERT_EQ(psurface_projection_start_grid(P, ps, &u, &v), 0);
    // the crease point's u; v the middle of the cell below the ridge row
    EXPECT_NEAR(u, 0.4, 1e-12);
    EXPECT_NEAR(v, 0.5, 1e-12);
    free_psurface(&ps);
}

TEST(PsurfaceEvalData, UniformNetsUseTheirOwnKnots)
{
    std::vector<double> pts;
    for (int k = 0; k < 20; ++k) pts.insert(pts.end(), {double(k % 5), double(k / 5), 0, 1});
    GCO_Psurface* ps = create_psurface(800, 2, 3, 5, 4, pts.data(), 0.0); // kind s
    ASSERT_EQ(build_psurface_eval_data(ps), 0);
    const Psurface_Eval_Cache* c = ps->eval_cache;
    // u: 0 1 2 3 (5 poles at degree 2), v: 0 1 (4 poles at degree 3)
    EXPECT_EQ(c->u_count, 4);
    EXPECT_EQ(c->v_count, 2);
    EXPECT_NEAR(c->u_iso_params[3], 0.999 * 3 + 0.001 * 2, 1e-15);
    free_psurface(&ps);
    GCO_Psurface* bad = create_psurface(800, 2, 3, 5, 4, pts.data(), 0.0);
    bad->kind = 'q';
    EXPECT_EQ(build_psurface_eval_data(bad), -1);
    EXPECT_EQ(bad->eval_cache, nullptr);
    double u, v, d;
    const double P[3] = {1, 1, 1};
    EXPECT_EQ(psurface_projection_start(P, bad, &u, &v, &d), -1);
    free_psurface(&bad);
}

TEST(PsurfaceStart, ADegenerateSideKeepsTheStartWithinTheIsoCurves)
{
    // at the apex every u iso-curve passes through P: v stays on the first
    // iso parameter, not on the apex itself
    GCO_Psurface* cone = cone_net();
    const double P[3] = {0, 0, 1.0001};
    double u, v, d;
    ASSERT_EQ(psurface_projection_start(P, cone, &u, &v, &d), 0);
    EXPECT_GE(v, cone->eval_cache->v_iso_params[0]);
    EXPECT_LT(d, 0.01);
    free_psurface(&cone);
}

} // namespace
