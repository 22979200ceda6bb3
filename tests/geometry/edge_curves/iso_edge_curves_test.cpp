// Straight iso-line (u, v) curves of edges: constant-u and constant-v lines
// through the inverted samples, and lines snapped onto the value of an end
// pair.
#include "geometry/edge_curves/iso_edge_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// Samples of an edge: (u, v) values and the surface points at `exact`.
struct Samples {
    std::vector<double> uv, P;
    int n() const { return static_cast<int>(uv.size() / 2); }
};

Samples samples(Block& m, int surface, const std::vector<double>& uv,
                const std::vector<double>& exact)
{
    Samples s{uv, std::vector<double>(3 * exact.size() / 2)};
    eval_surface_pts(m.slots(), surface, s.n(), exact.data(), s.P.data());
    return s;
}

// v = 0, 0.1, ... at u = h, with u offsets per sample in the (u, v) list.
std::vector<double> along_v(double h, const std::vector<double>& du)
{
    std::vector<double> uv;
    for (size_t i = 0; i < du.size(); ++i) uv.insert(uv.end(), {h + du[i], 0.1 * i});
    return uv;
}

GCO_Conic* circle_at(double h)
{
    const double C[3] = {0, 0, h}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return create_conic(GCO_CONIC_ARC, C, 1.0, 0.0, 2 * kPi, I);
}

void expect_line(const GCO_Pcurve* pc, double u0, double v0, double u1, double v1, const char* what)
{
    ASSERT_NE(pc, nullptr) << what;
    double s[2], e[2];
    ASSERT_TRUE(uv_curve_ends(pc, s, e)) << what;
    EXPECT_NEAR(s[0], u0, 1e-12) << what;
    EXPECT_NEAR(s[1], v0, 1e-12) << what;
    EXPECT_NEAR(e[0], u1, 1e-12) << what;
    EXPECT_NEAR(e[1], v1, 1e-12) << what;
}

} // namespace

TEST(IsoEdgeCurve, ConstantUAndSnappedLinesOnACylinder)
{
    // a circle at height 0.5 is u = 0.5, v its angle
    Block m(2);
    m.put(0, GCO_CYLINDER, cylinder(1.0));
    m.put(1, GCO_CONIC, circle_at(0.5));
    const std::vector<double> exact = along_v(0.5, {0, 0, 0, 0, 0});
    struct Case {
        const char* what;
        std::vector<double> du;
        bool line;
        bool const_u;
    };
    const Case cases[] = {
        {"drift 0.005", {0, 0.005, -0.005, 0.003, 0}, true, true},
        {"drift 0.02, ends equal", {0, 0.02, 0.02, 0.02, 0}, false, false},
        // the first two agree, the last one differs: snapped onto u = u1
        {"drift 0.02, ends differ", {0, 0, 0.02, 0.02, 0.001}, true, false},
    };
    for (const Case& c : cases) {
        const Samples s = samples(m, 0, along_v(0.5, c.du), exact);
        GCO_Pcurve* pc = nullptr;
        EXPECT_EQ(create_const_u_edge_curve(&m.b, 0, 1, s.P.data(), s.uv.data(), s.n(), 1e-6, &pc),
                  c.const_u ? 0 : -1)
            << c.what;
        if (pc) free_pcurve(&pc);
        ASSERT_EQ(create_iso_edge_curve(&m.b, 0, 1, s.P.data(), s.uv.data(), s.n(), 1e-6, &pc),
                  c.line ? 0 : -1)
            << c.what;
        if (!c.line) {
            EXPECT_EQ(pc, nullptr) << c.what;
            continue;
        }
        expect_line(pc, 0.5, 0.0, 0.5, 0.4, c.what);
        free_pcurve(&pc);
    }
}

TEST(IsoEdgeCurve, SurfacePointsOffThePointsMustLieOnTheCurve)
{
    // the samples lie 0.01 off the cylinder; the surface points along u = 0.5
    // lie on the edge's circle, not on a vertex
    Block m(3);
    m.put(0, GCO_CYLINDER, cylinder(1.0));
    m.put(1, GCO_CONIC, circle_at(0.5));
    m.put(2, GCO_VERTEX, make_vertex(0, 0, 0));
    Samples s = samples(m, 0, along_v(0.5, {0, 0, 0, 0}), along_v(0.5, {0, 0, 0, 0}));
    for (double& x : s.P) x *= 1.01;
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(create_const_u_edge_curve(&m.b, 0, 1, s.P.data(), s.uv.data(), s.n(), 1e-6, &pc), 0);
    free_pcurve(&pc);
    // a projection that fails is never taken for a foot
    EXPECT_EQ(create_const_u_edge_curve(&m.b, 0, 2, s.P.data(), s.uv.data(), s.n(), 1e-6, &pc), -1);
    EXPECT_EQ(pc, nullptr);
}

TEST(IsoEdgeCurve, ConstantVLineEndingOnAPoleIsNotCheckedThere)
{
    // a meridian of the unit sphere at v = 1 up to the north pole (u code 3);
    // the last sample misses the pole by 0.01
    Block m(2);
    m.put(0, GCO_SPHERE, sphere(1.0));
    m.put(1, GCO_VERTEX, make_vertex(0, 0, 0));
    for (double top : {kPi / 2, 1.2}) {
        std::vector<double> uv;
        for (int i = 0; i <= 4; ++i) uv.insert(uv.end(), {top * i / 4, 1.0});
        Samples s = samples(m, 0, uv, uv);
        s.P[14] += 0.01;
        GCO_Pcurve* pc = nullptr;
        const bool at_pole = top == kPi / 2;
        ASSERT_EQ(create_iso_edge_curve(&m.b, 0, 1, s.P.data(), s.uv.data(), s.n(), 1e-3, &pc),
                  at_pole ? 0 : -1)
            << top;
        if (!at_pole) continue;
        expect_line(pc, 0.0, 1.0, top, 1.0, "meridian");
        free_pcurve(&pc);
    }
}

TEST(IsoEdgeCurve, BothSnappedLinesPassTheSmallerDeviationWins)
{
    // on the xy plane (u = x, v = y), points within tol of both u = 0 and v = 0
    Block m(2);
    m.put(0, GCO_PLANE, plane_xy());
    m.put(1, GCO_VERTEX, make_vertex(0, 0, 0));
    struct Case {
        const char* what;
        std::vector<double> uv;
        double u0, v0, u1, v1;
        double dev_u, dev_v;
    };
    const Case cases[] = {
        // off u = 0 by up to 0.004, off v = 0 by up to 0.002: the v line
        {"v line", {0, 0, 0, 0.001, 0.001, 0.002, 0.004, 0.001}, 0, 0, 0.004, 0, 0.004, 0.002},
        // off u = 0 by up to 0.002, off v = 0 by up to 0.003: the u line
        {"u line", {0, 0, 0, 0.003, 0.001, 0.003, 0.002, 0.001}, 0, 0, 0, 0.001, 0.002, 0.003},
    };
    for (const Case& c : cases) {
        const Samples s = samples(m, 0, c.uv, c.uv);
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(create_iso_edge_curve(&m.b, 0, 1, s.P.data(), s.uv.data(), s.n(), 0.01, &pc), 0)
            << c.what;
        expect_line(pc, c.u0, c.v0, c.u1, c.v1, c.what);
        free_pcurve(&pc);
        double dev = -1;
        ASSERT_EQ(create_iso_edge_curve_at_value(&m.b, 0, 1, s.P.data(), s.uv.data(), s.n(), ISO_U,
                                                 0.0, 0.01, &pc, &dev),
                  0);
        EXPECT_DOUBLE_EQ(dev, c.dev_u) << c.what;
        free_pcurve(&pc);
        ASSERT_EQ(create_iso_edge_curve_at_value(&m.b, 0, 1, s.P.data(), s.uv.data(), s.n(), ISO_V,
                                                 0.0, 0.01, &pc, &dev),
                  0);
        EXPECT_DOUBLE_EQ(dev, c.dev_v) << c.what;
        free_pcurve(&pc);
    }
}

TEST(IsoEdgeCurveAtValue, PointsNearTheChordOrTooFarFromTheLine)
{
    Block m(2);
    m.put(0, GCO_PLANE, plane_xy());
    m.put(1, GCO_VERTEX, make_vertex(0, 0, 0));
    GCO_Pcurve* pc = nullptr;
    double dev = 0;
    // interior u 0.15 from the value: beyond the window of 0.1
    std::vector<double> far{0, 0, 0.15, 0.5, 0, 1};
    Samples s = samples(m, 0, far, far);
    EXPECT_EQ(create_iso_edge_curve_at_value(&m.b, 0, 1, s.P.data(), s.uv.data(), 3, ISO_U, 0.0,
                                             1.0, &pc, &dev),
              -1);
    EXPECT_EQ(create_iso_edge_curve_at_value_simple(&m.b, 0, 1, s.P.data(), s.uv.data(), 3, 3, 0.0,
                                                    1.0, &pc),
              -1)
        << "direction 3";
    // P2 is 0.3 from its own surface point but on the line through S1 and S2
    std::vector<double> uv{0, 0, 0, 1, 0, 2};
    s = samples(m, 0, uv, uv);
    s.P[7] = 2.3;
    ASSERT_EQ(create_iso_edge_curve_at_value(&m.b, 0, 1, s.P.data(), s.uv.data(), 3, ISO_U, 0.0,
                                             0.01, &pc, &dev),
              0);
    EXPECT_EQ(dev, 0.0);
    free_pcurve(&pc);
    s.P[6] = 0.05; // and now 0.05 off that line
    EXPECT_EQ(create_iso_edge_curve_at_value(&m.b, 0, 1, s.P.data(), s.uv.data(), 3, ISO_U, 0.0,
                                             0.01, &pc, &dev),
              -1);
    EXPECT_EQ(pc, nullptr);
}

TEST(IsoEdgeCurve, VLinesSnappedOntoAnEndPairOrHeldOnAShortEdge)
{
    Block m(2);
    m.put(0, GCO_PLANE, plane_xy());
    m.put(1, GCO_VERTEX, make_vertex(0, 0, 0));
    struct Case {
        const char* what;
        std::vector<double> uv;
        double tol;
        bool line;
        double u1, v1;
    };
    const Case cases[] = {
        // no end pair agrees in u; the first pair agrees in v
        {"first pair in v", {0, 0, 0.3, 0, 0.6, 0.001, 1, 0.002}, 0.01, true, 1, 0},
        {"last pair in v", {0, 0.002, 0.3, 0.001, 0.6, 0, 1, 0}, 0.01, true, 1, 0},
        {"no pair", {0, 0, 0.3, 0.1, 0.6, 0.2, 1, 0.3}, 0.01, false, 0, 0},
        // ends within 1e-5 in u, and nearer in v: the constant-v line first
        {"short edge, v held", {0, 0, 0.005, 0.005, 5e-6, 0}, 0.01, true, 5e-6, 0},
        // neither held line passes: no v line is tried after them
        {"short edge, none", {0, 0, 0.005, 0.005, 5e-6, 0}, 1e-3, false, 0, 0},
    };
    for (const Case& c : cases) {
        const Samples s = samples(m, 0, c.uv, c.uv);
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(create_iso_edge_curve(&m.b, 0, 1, s.P.data(), s.uv.data(), s.n(), c.tol, &pc),
                  c.line ? 0 : -1)
            << c.what;
        if (!c.line) continue;
        expect_line(pc, 0, 0, c.u1, c.v1, c.what);
        free_pcurve(&pc);
    }
}
