// Edges that run into a degenerate side: the straight (u, v) line from the
// free end to the side, and the curve range cut where a curve passes a
// degenerate point near one of its ends.
#include "geometry/edge_curves/degenerate_edge_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/surfaces/degenerate_sides.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

const double kAngle = 0.3;
const double kApexU = -1.0 / std::sin(kAngle);

// A point of the unit cone (apex at u = kApexU).
std::vector<double> on_cone(double u, double v)
{
    GCO_Cone* c = cone(1.0, kAngle);
    const double uv[2] = {u, v};
    std::vector<double> P(3);
    eval_cone_pts(c, 1, uv, P.data());
    free_cone(&c);
    return P;
}

GCO_String* polyline(const std::vector<std::vector<double>>& pts)
{
    std::vector<double> flat;
    for (const auto& p : pts) flat.insert(flat.end(), p.begin(), p.end());
    return create_string(GCO_STRING_POINT_ARRAY, static_cast<int>(pts.size()), flat.data(),
                         GCO_STRING_END);
}

// The meridian of the unit sphere at longitude v, from latitude a0 to a1:
// the arc's frame has x (cos v, sin v, 0) and y the sphere's axis.
GCO_Conic* meridian(double v, double a0, double a1)
{
    const double C[3] = {0, 0, 0};
    const double frame[9] = {std::cos(v), 0, std::sin(v), std::sin(v), 0, -std::cos(v), 0, 1, 0};
    return create_conic(GCO_CONIC_ARC, C, 1.0, a0, a1, frame);
}

void expect_line(const GCO_Pcurve* pc, double u0, double v0, double u1, double v1, double tol,
                 const char* what)
{
    ASSERT_NE(pc, nullptr) << what;
    double s[2], e[2];
    ASSERT_TRUE(uv_curve_ends(pc, s, e)) << what;
    EXPECT_NEAR(s[0], u0, tol) << what;
    EXPECT_NEAR(s[1], v0, tol) << what;
    EXPECT_NEAR(e[0], u1, tol) << what;
    EXPECT_NEAR(e[1], v1, tol) << what;
}

} // namespace

TEST(DegenerateSideEdgeCurve, RulingIntoTheApexOfACone)
{
    const std::vector<double> apex = on_cone(kApexU, 0.0), P = on_cone(1.0, 0.7);
    Block m(3);
    m.put(0, GCO_CONE, cone(1.0, kAngle));
    m.put(1, GCO_STRING, polyline({apex, P})); // from the apex out
    m.put(2, GCO_STRING, polyline({P, apex})); // into the apex
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(create_degenerate_side_edge_curve(&m.b, 0, 1, UV_SIDE_LOW, UV_SIDE_NONE, 1e-3, 1,
                                                ends, &pc),
              0);
    expect_line(pc, kApexU, 0.7, 1.0, 0.7, 1e-9, "from the apex");
    free_pcurve(&pc);
    ASSERT_EQ(create_degenerate_side_edge_curve(&m.b, 0, 2, UV_SIDE_LOW, UV_SIDE_NONE, 1e-3, 1,
                                                ends, &pc),
              0);
    expect_line(pc, 1.0, 0.7, kApexU, 0.7, 1e-9, "into the apex");
    EXPECT_NEAR(ends[0], P[0], 1e-12);
    EXPECT_NEAR(ends[5], apex[2], 1e-12);
    free_pcurve(&pc);
    // against the curve: the line reversed, the ends swapped
    ASSERT_EQ(create_degenerate_side_edge_curve(&m.b, 0, 2, UV_SIDE_LOW, UV_SIDE_NONE, 1e-3, -1,
                                                ends, &pc),
              0);
    expect_line(pc, kApexU, 0.7, 1.0, 0.7, 1e-9, "reversed");
    EXPECT_NEAR(ends[2], apex[2], 1e-12);
    EXPECT_NEAR(ends[3], P[0], 1e-12);
    free_pcurve(&pc);
}

TEST(DegenerateSideEdgeCurve, PoleToPoleTakesTheMidpointsLongitude)
{
    Block m(3);
    m.put(0, GCO_SPHERE, sphere(1.0));
    m.put(1, GCO_CONIC, meridian(1.2, -kPi / 2, kPi / 2));
    m.put(2, GCO_CONIC, meridian(1.2, kPi / 2, 3 * kPi / 2)); // over the other side, north to south
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(create_degenerate_side_edge_curve(&m.b, 0, 1, UV_SIDE_BOTH, UV_SIDE_NONE, 1e-4, 1,
                                                ends, &pc),
              0);
    expect_line(pc, -kPi / 2, 1.2, kPi / 2, 1.2, 1e-9, "south to north");
    free_pcurve(&pc);
    ASSERT_EQ(create_degenerate_side_edge_curve(&m.b, 0, 2, UV_SIDE_BOTH, UV_SIDE_NONE, 1e-4, 1,
                                                ends, &pc),
              0);
    // the sphere's projection gives longitudes in (-pi, pi]
    expect_line(pc, kPi / 2, 1.2 - kPi, -kPi / 2, 1.2 - kPi, 1e-9, "north to south");
    free_pcurve(&pc);
}

TEST(DegenerateSideEdgeCurve, NoLineWithoutAnEndAtADegeneratePoint)
{
    const std::vector<double> apex = on_cone(kApexU, 0.0);
    Block m(5);
    m.put(0, GCO_CONE, cone(1.0, kAngle));
    m.put(1, GCO_STRING, polyline({apex, on_cone(1.0, 0.7), apex})); // both ends at the apex
    m.put(2, GCO_STRING, polyline({on_cone(0.0, 0.1), on_cone(1.0, 0.7)}));
    m.put(3, GCO_STRING, polyline({apex, on_cone(1.0, 0.7), on_cone(1.0, 1.4)})); // off a ruling
    m.put(4, GCO_VERTEX, make_vertex(0, 0, 0));
    double ends[6];
    struct Case {
        const char* what;
        int curve;
    };
    for (const Case& c : {Case{"both ends at the apex", 1}, Case{"no degenerate point", 2},
                          Case{"the line leaves the curve", 3}, Case{"not a curve", 4},
                          Case{"outside the block", 9}}) {
        GCO_Pcurve* pc = nullptr;
        EXPECT_EQ(create_degenerate_side_edge_curve(&m.b, 0, c.curve, UV_SIDE_LOW, UV_SIDE_NONE,
                                                    1e-3, 1, ends, &pc),
                  -1)
            << c.what;
        EXPECT_EQ(pc, nullptr) << c.what;
    }
}

TEST(DegenerateSideEdgeCurve, CurvePastTheApexIsCutThere)
{
    // from a point of the ruling at v 0.7 through the apex and on by 5%
    const std::vector<double> P = on_cone(1.0, 0.7), apex = on_cone(kApexU, 0.0);
    std::vector<double> beyond(3);
    for (int c = 0; c < 3; ++c) beyond[c] = apex[c] + 0.05 * (apex[c] - P[c]);
    Block m(2);
    m.put(0, GCO_CONE, cone(1.0, kAngle));
    m.put(1, GCO_STRING, polyline({P, beyond}));
    int found = 0;
    double range[2] = {-1, -1};
    ASSERT_EQ(trim_curve_range_at_degenerate_point(&m.b, 0, 1, UV_SIDE_LOW, UV_SIDE_NONE, 1e-6,
                                                   &found, range),
              0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(range[0], 0.0);
    EXPECT_NEAR(range[1], 1.0 / 1.05, 1e-9);
    // the line is built from the cut range: it ends at the apex
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(create_degenerate_side_edge_curve(&m.b, 0, 1, UV_SIDE_LOW, UV_SIDE_NONE, 1e-6, 1,
                                                ends, &pc),
              0);
    expect_line(pc, 1.0, 0.7, kApexU, 0.7, 1e-9, "cut at the apex");
    EXPECT_NEAR(ends[5], apex[2], 1e-9);
    free_pcurve(&pc);
}

TEST(TrimCurveRangeAtDegeneratePoint, CutRuleByPositionAndDistance)
{
    // a degree-1 pcurve of 7 poles along a line past the apex, knots 0 .. 6:
    // parameter k is pole k
    const std::vector<double> apex = on_cone(kApexU, 0.0);
    auto line_through = [&](double at, double miss) {
        std::vector<double> pts;
        for (int k = 0; k < 7; ++k)
            pts.insert(pts.end(), {apex[0] + miss, apex[1] + (k - at), apex[2], 1.0});
        const double knots[7] = {0, 1, 2, 3, 4, 5, 6}, O[3] = {0, 0, 0}, ext[2] = {0, 6};
        return create_pcurve(GCO_PCURVE_NURBS, 1, 7, pts.data(), knots, O, 0, ext, 0, 0, 0, 0, 0);
    };
    struct Case {
        const char* what;
        double at, miss, tol;
        int found;
        double t0, t1;
    };
    const Case cases[] = {
        {"inside the first sixth", 0.9, 0.0, 1e-6, 1, 0.9, 6},
        {"exactly one sixth", 1.0, 0.0, 1e-6, 0, 0, 6},
        {"inside the last sixth", 5.5, 0.0, 1e-6, 1, 0, 5.5},
        {"in the middle", 3.0, 0.0, 1e-6, 0, 0, 6},
        {"near a long curve", 0.5, 0.05, 1e-6, 1, 0.5, 6},
        {"beyond the near distance", 0.5, 0.2, 1e-6, 0, 0, 6},
    };
    for (const Case& c : cases) {
        Block m(2);
        m.put(0, GCO_CONE, cone(1.0, kAngle));
        m.put(1, GCO_PCURVE, line_through(c.at, c.miss));
        int found = -1;
        double range[2] = {-7, -7};
        ASSERT_EQ(trim_curve_range_at_degenerate_point(&m.b, 0, 1, UV_SIDE_LOW, UV_SIDE_NONE, c.tol,
                                                       &found, range),
                  0)
            << c.what;
        EXPECT_EQ(found, c.found) << c.what;
        if (!c.found) {
            EXPECT_EQ(range[0], -7.0) << c.what << ": the range is set only when cut";
            continue;
        }
        EXPECT_NEAR(range[0], c.t0, 1e-9) << c.what;
        EXPECT_NEAR(range[1], c.t1, 1e-9) << c.what;
    }
    // no degenerate side asked for, a curve that cannot be evaluated
    Block m(3);
    m.put(0, GCO_CONE, cone(1.0, kAngle));
    m.put(1, GCO_PCURVE, line_through(0.5, 0.0));
    m.put(2, GCO_VERTEX, make_vertex(0, 0, 0));
    int found = -1;
    double range[2];
    EXPECT_EQ(trim_curve_range_at_degenerate_point(&m.b, 0, 1, UV_SIDE_NONE, UV_SIDE_NONE, 1e-6,
                                                   &found, range),
              0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(trim_curve_range_at_degenerate_point(&m.b, 0, 2, UV_SIDE_LOW, UV_SIDE_NONE, 1e-6,
                                                   &found, range),
              -1);
    EXPECT_EQ(found, 0);
}

TEST(DegenerateSideEdgeCurve, HighSidePoints)
{
    // a cone opening downwards has its apex on the high u side (code 2)
    const double apex_hi = 1.0 / std::sin(kAngle);
    GCO_Cone* down = cone(1.0, -kAngle);
    const double uv[4] = {apex_hi, 0.0, 1.0, 2.0};
    double Q[6];
    eval_cone_pts(down, 2, uv, Q);
    const std::vector<double> apex(Q, Q + 3), P(Q + 3, Q + 6);
    Block m(5);
    m.put(0, GCO_CONE, down);
    m.put(1, GCO_STRING, polyline({P, apex}));
    m.put(2, GCO_STRING, polyline({apex, P}));
    m.put(3, GCO_SPHERE, sphere(1.0));
    m.put(4, GCO_CONIC, meridian(2.5, kPi / 2, 0.3)); // from the north pole down
    struct Case {
        const char* what;
        int surface, curve, ucode;
        double u0, v0, u1, v1;
    };
    const Case cases[] = {
        {"into a high apex", 0, 1, UV_SIDE_HIGH, 1.0, 2.0, apex_hi, 2.0},
        {"out of a high apex", 0, 2, UV_SIDE_HIGH, apex_hi, 2.0, 1.0, 2.0},
        {"down from the north pole", 3, 4, UV_SIDE_BOTH, kPi / 2, 2.5, 0.3, 2.5},
    };
    for (const Case& c : cases) {
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(create_degenerate_side_edge_curve(&m.b, c.surface, c.curve, c.ucode, UV_SIDE_NONE,
                                                    1e-4, 1, ends, &pc),
                  0)
            << c.what;
        expect_line(pc, c.u0, c.v0, c.u1, c.v1, 1e-9, c.what);
        free_pcurve(&pc);
    }
}

TEST(DegenerateSideEdgeCurve, LoopThroughASharedPointFollowsTheCurvesDirection)
{
    // a net whose u low and u high columns collapse onto one point: each v
    // line is a loop from that point and back
    auto loop = [](int j) {
        const double r[4] = {0, 1, 1, 0}, z[4] = {0, 0.5, -0.5, 0};
        return std::vector<double>{r[j], z[j]};
    };
    Block m(3);
    m.put(0, GCO_PSURFACE, make_net(3, 1, uniform_knots(4, 3), {0, 1}, [&](int i, int j) {
              const std::vector<double> rz = loop(j);
              return std::vector<double>{i == 0 ? rz[0] : 0.0, i == 0 ? 0.0 : rz[0], rz[1]};
          }));
    // the loop at v = 0.5, running with u and against it
    for (int id : {1, 2}) {
        std::vector<double> pts;
        for (int k = 0; k < 4; ++k) {
            const int j = id == 1 ? k : 3 - k;
            const std::vector<double> rz = loop(j);
            pts.insert(pts.end(), {0.5 * rz[0], 0.5 * rz[0], rz[1], 1.0});
        }
        const double knots[6] = {0, 0, 0, 1, 1, 1}, O[3] = {0, 0, 0}, ext[2] = {0, 1};
        m.put(id, GCO_PCURVE,
              create_pcurve(GCO_PCURVE_NURBS, 3, 4, pts.data(), knots, O, 0, ext, 0, 0, 0, 0, 0));
    }
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(create_degenerate_side_edge_curve(&m.b, 0, 1, UV_SIDE_BOTH, UV_SIDE_NONE, 1e-6, 1,
                                                ends, &pc),
              0);
    expect_line(pc, 0.0, 0.5, 1.0, 0.5, 1e-9, "with u");
    free_pcurve(&pc);
    ASSERT_EQ(create_degenerate_side_edge_curve(&m.b, 0, 2, UV_SIDE_BOTH, UV_SIDE_NONE, 1e-6, 1,
                                                ends, &pc),
              0);
    expect_line(pc, 1.0, 0.5, 0.0, 0.5, 1e-9, "against u: the closed loop turns the line");
    free_pcurve(&pc);
}
