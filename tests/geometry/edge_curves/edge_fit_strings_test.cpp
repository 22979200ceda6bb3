// (u, v) curves of string edges: the piecewise B-spline fit of (u, v)
// points, the repair of ends on degenerate sides, and the route over its
// samplings.
#include "geometry/edge_curves/edge_fit_strings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/edge_curve_fits.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/degenerate_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "tests/geometry/edge_curves/edge_fit_fixtures.h"

using namespace edge_fit_test;

namespace {

// n points of an ellipse arc in (u, v).
std::vector<double> uv_ellipse(int n, double a, double b, double a0, double a1)
{
    std::vector<double> uv;
    for (int i = 0; i < n; ++i) {
        const double t = a0 + (a1 - a0) * i / (n - 1);
        uv.insert(uv.end(), {1.0 + a * std::cos(t), 2.0 + b * std::sin(t)});
    }
    return uv;
}

// Distance of (u, v) point k from the curve.
double distance_to(GCO_Pcurve* pc, const std::vector<double>& uv, int k)
{
    const double Q[3] = {uv[2 * k], uv[2 * k + 1], 0.0};
    double foot[3], t = 0.0, d = 0.0;
    project_point_to_pcurve_tol(pc, Q, 1e-12, foot, &t, &d);
    return d;
}

double worst_distance(GCO_Pcurve* pc, const std::vector<double>& uv)
{
    double worst = 0.0;
    for (size_t k = 0; k < uv.size() / 2; ++k)
        worst = std::max(worst, distance_to(pc, uv, static_cast<int>(k)));
    return worst;
}

// Points of the unit circle about (1, 2): ten per piece, each piece over
// its own angle.
std::vector<double> circle_pieces(const std::vector<double>& angles)
{
    double a = 0.2;
    std::vector<double> uv = {1.0 + std::cos(a), 2.0 + std::sin(a)};
    for (double L : angles) {
        for (int i = 1; i <= 10; ++i)
            uv.insert(uv.end(), {1.0 + std::cos(a + L * i / 10), 2.0 + std::sin(a + L * i / 10)});
        a += L;
    }
    return uv;
}

// A polygon of `sides` points on the circle of radius r about the origin in
// the plane z = 0, from angle a0 to a1.
GCO_String* circle_polygon(int sides, double r, double a0, double a1)
{
    std::vector<double> p;
    for (int i = 0; i <= sides; ++i) {
        const double t = a0 + (a1 - a0) * i / sides;
        p.insert(p.end(), {r * std::cos(t), r * std::sin(t), 0.0});
    }
    return create_string(GCO_STRING_POINT_ARRAY, sides + 1, p.data(), GCO_STRING_END);
}

// The square -1.5 .. 1.5 of the plane z = 0 as a psurface.
GCO_Psurface* flat_net()
{
    return make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{3.0 * j - 1.5, 3.0 * i - 1.5, 0.0};
    });
}

} // namespace

TEST(FitStringUvPoints, PiecesJoinedThroughTheirPoints)
{
    // 3 and 9 pieces of 10 intervals along a smooth arc: the joins are
    // tangent-continuous (double knots) and the curve passes within the fit
    // tolerance 1e-4 of every point
    for (int pieces : {1, 3, 9}) {
        const int n = 10 * pieces + 1;
        const std::vector<double> uv = uv_ellipse(n, 1.0, 0.6, 0.2, 0.2 + 0.5 * pieces);
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(fit_string_uv_points(uv.data(), n, 10, &pc), 0) << pieces;
        EXPECT_EQ(pc->degree, 3);
        EXPECT_EQ(pc->knots[0], 0.0);
        EXPECT_LT(worst_distance(pc, uv), 1e-4) << pieces;
        double s[2], e[2];
        ASSERT_TRUE(uv_curve_ends(pc, s, e));
        EXPECT_EQ(s[0], uv[0]);
        EXPECT_EQ(e[1], uv[2 * n - 1]);
        free_pcurve(&pc);
    }
    // pieces of very different lengths: a smooth join keeps the curve on the
    // points around it only with the knot spans the joined curve has
    for (const std::vector<double>& angles :
         {std::vector<double>{0.1, 1.2, 0.1, 1.2}, std::vector<double>{0.05, 1.0, 0.05, 1.0}}) {
        const std::vector<double> uv = circle_pieces(angles);
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(fit_string_uv_points(uv.data(), 41, 10, &pc), 0);
        EXPECT_LT(worst_distance(pc, uv), 1.5e-5) << angles[0];
        free_pcurve(&pc);
    }
    // collinear points: the line
    const std::vector<double> line = {0, 0, 1, 2, 2, 4, 3, 6};
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(fit_string_uv_points(line.data(), 4, 20, &pc), 0);
    EXPECT_EQ(pc->npoints, 2);
    EXPECT_EQ(pc->degree, 1);
    free_pcurve(&pc);
    // a corner inside a piece needs more breaks than the piece has room for
    std::vector<double> corner;
    for (int i = 0; i <= 20; ++i) corner.insert(corner.end(), {double(i), i < 10 ? 0.0 : i - 10.0});
    EXPECT_EQ(fit_string_uv_points(corner.data(), 21, 20, &pc), -1);
    EXPECT_EQ(pc, nullptr);
}

TEST(StringEnds, ExtrapolatedOnADegenerateSide)
{
    // a cone-like box 0 .. 2 x 0 .. 4 with the low u side degenerate
    const UvBox box{0.0, 0.0, 2.0, 4.0};
    struct Case {
        const char* what;
        int n;
        int u_code, v_code;
        std::vector<double> uv;
        std::vector<double> expect; // first and last pair
    };
    const Case cases[] = {
        // v on the line through samples 1 and 2: 1.5 + (1.5 - 2) / (0.5 - 1) * (0 - 0.5)
        {"start on the low u side",
         4,
         UV_SIDE_LOW,
         0,
         {0.0, 3.7, 0.5, 1.5, 1.0, 2.0, 1.5, 2.5},
         {0.0, 1.0, 1.5, 2.5}},
        {"too few points: v of the neighbour",
         3,
         UV_SIDE_LOW,
         0,
         {0.0, 3.7, 0.5, 1.5, 1.0, 2.0},
         {0.0, 1.5, 1.0, 2.0}},
        {"the neighbours at one u: v of the neighbour",
         4,
         UV_SIDE_LOW,
         0,
         {0.0, 3.7, 0.5, 1.5, 0.5, 2.0, 1.5, 2.5},
         {0.0, 1.5, 1.5, 2.5}},
        // the v side is hit, but the u code decides what is made again
        {"a v side hit with a u code",
         4,
         UV_SIDE_HIGH,
         UV_SIDE_LOW,
         {0.5, 0.0, 1.0, 1.0, 1.5, 1.5, 1.7, 2.5},
         {0.5, 0.5, 1.7, 2.5}},
        {"end on the high v side",
         4,
         0,
         UV_SIDE_HIGH,
         {0.5, 1.0, 1.0, 2.0, 1.5, 3.0, 0.3, 4.0},
         {0.5, 1.0, 2.0, 4.0}},
    };
    for (const Case& c : cases) {
        std::vector<double> uv = c.uv;
        EXPECT_EQ(
            extrapolate_end_uv_on_degenerate_side(c.n, 1e-5, uv.data(), c.u_code, c.v_code, box),
            0);
        EXPECT_DOUBLE_EQ(uv[0], c.expect[0]) << c.what;
        EXPECT_DOUBLE_EQ(uv[1], c.expect[1]) << c.what;
        EXPECT_DOUBLE_EQ(uv[2 * c.n - 2], c.expect[2]) << c.what;
        EXPECT_DOUBLE_EQ(uv[2 * c.n - 1], c.expect[3]) << c.what;
    }
}

TEST(StringInversionTolerance, OnePercentOfAShortEdge)
{
    struct Case {
        double d, tol;
    };
    for (const Case c : {Case{0.0005, 5e-6}, Case{0.002, 1e-5}, Case{1e-6, 1e-5}, Case{5.0, 1e-5}})
        EXPECT_DOUBLE_EQ(string_inversion_tolerance(c.d), c.tol) << c.d;
}

TEST(EdgeCurveFromString, StraightStringsGiveALineAtTheFirstAttempt)
{
    // on a plane, and one 0.0005 long on a cylinder
    struct Case {
        const char* what;
        int stype;
        std::function<void*()> surface;
        std::vector<double> p;
    };
    const Case cases[] = {
        {"plane", GCO_PLANE, [] { return plane_xy(); }, {0.2, 0.1, 0, 1.5, -0.7, 0}},
        {"short, on a cylinder",
         GCO_CYLINDER,
         [] { return cylinder(1.0); },
         {1, 0, 0.3, 1, 0, 0.3005}},
    };
    for (const Case& c : cases)
        for (int sense : {1, -1}) {
            Block m(2);
            m.put(0, c.stype, c.surface());
            m.put(1, GCO_STRING, line_string(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5]));
            double ends[6];
            GCO_Pcurve* pc = nullptr;
            ASSERT_EQ(create_edge_curve_from_string(&m.b, 0, 1, sense, ends, &pc), 0) << c.what;
            EXPECT_EQ(pc->npoints, 2) << c.what;
            expect_edge_curve(m, 0, 1, sense, pc, ends, 1e-7, c.what);
            free_pcurve(&pc);
        }
}

TEST(EdgeCurveFromString, TheWholeFirstSectionIsSampled)
{
    // a 60-gon of a half circle of radius 1 on the flat net: the fit runs to
    // the string's last point, within the polygon's sag of the circle
    for (int sense : {1, -1}) {
        Block m(2);
        m.put(0, GCO_PSURFACE, flat_net());
        m.put(1, GCO_STRING, circle_polygon(60, 1.0, 0.0, kPi));
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(create_edge_curve_from_string(&m.b, 0, 1, sense, ends, &pc), 0);
        EXPECT_EQ(pc->degree, 3);
        // the sag of a 3 degree chord is 3.4e-4; the fit adds 1e-4 in (u, v)
        expect_edge_curve(m, 0, 1, sense, pc, ends, 8e-4, "half circle");
        free_pcurve(&pc);
    }
}

TEST(EdgeCurveFromString, AClosedStringFindsNoFit)
{
    // first and last point together: two equal samples, never fewer poles
    // than half of them; the caller's fallback takes over
    const std::vector<double> p = {1, 0, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0};
    Block m(2);
    m.put(0, GCO_PSURFACE, flat_net());
    m.put(1, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 4, p.data(), GCO_STRING_END));
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    EXPECT_EQ(create_edge_curve_from_string(&m.b, 0, 1, 1, ends, &pc), -1);
    EXPECT_EQ(pc, nullptr);
}

TEST(EdgeCurveFromString, UNextToTheBoundOfACylinderOrConeIsSnapped)
{
    // a ruling of the cone ending 5e-6 (in u) short of the apex: snapped onto
    // umin; 0.01 short: kept
    GCO_Cone* probe = cone(1.0, 0.3);
    int ucode = 0, vcode = 0;
    UvBox box{};
    cone_degenerate_flags(probe, &ucode, &vcode, &box);
    free_cone(&probe);
    struct Case {
        double short_by;
        bool snapped;
    };
    for (const Case c : {Case{5e-6, true}, Case{0.01, false}}) {
        Block m(2);
        m.put(0, GCO_CONE, cone(1.0, 0.3));
        double P[6];
        const double uv[4] = {1.0, 0.7, box.umin + c.short_by, 0.7};
        eval_surface_pts(m.slots(), 0, 2, uv, P);
        m.put(1, GCO_STRING, line_string(P[0], P[1], P[2], P[3], P[4], P[5]));
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(create_edge_curve_from_string(&m.b, 0, 1, 1, ends, &pc), 0);
        double s[2], e[2];
        ASSERT_TRUE(uv_curve_ends(pc, s, e));
        if (c.snapped)
            EXPECT_EQ(e[0], box.umin);
        else
            EXPECT_NEAR(e[0], box.umin + 0.01, 1e-7);
        EXPECT_NEAR(e[1], 0.7, 1e-7);
        free_pcurve(&pc);
    }
}

TEST(EdgeCurveFromString, RefusedInputs)
{
    Block m(3);
    m.put(0, GCO_PSURFACE, flat_net());
    m.put(1, GCO_CONIC, circle3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, 0.0, 1.0));
    const double one[3] = {0, 0, 0};
    m.put(2, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 1, one, GCO_STRING_END));
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    EXPECT_EQ(create_edge_curve_from_string(&m.b, 0, 1, 1, ends, &pc), -1); // not a string
    EXPECT_EQ(create_edge_curve_from_string(&m.b, 0, 2, 1, ends, &pc), -1); // one point
    EXPECT_EQ(create_edge_curve_from_string(&m.b, 5, 2, 1, ends, &pc), -1); // no surface
    EXPECT_EQ(pc, nullptr);
    // a right-angled corner in the middle of the first sampling: no piece fit
    const double corner[9] = {-1, 0, 0, 0, 0, 0, 0, 1, 0};
    m.put(2, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 3, corner, GCO_STRING_END));
    EXPECT_EQ(create_edge_curve_from_string(&m.b, 0, 2, 1, ends, &pc), -1);
    EXPECT_EQ(pc, nullptr);
}
