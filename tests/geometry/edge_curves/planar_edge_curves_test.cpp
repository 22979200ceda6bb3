// (u, v) curves of edges on planes: the edge curve's poles carried onto the
// plane's axes exactly.
#include "geometry/edge_curves/planar_edge_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/splines/pcurve_eval.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// The axes as a file may hold them: not normalised.
GCO_Plane* plane(const double* org, const double* u, const double* v)
{
    // The coefficients 0, 0, 1, -org[2] describe the plane z = org[2], so both axes passed in must
    // be parallel to the xy plane.
    GCO_Plane* p = create_plane(2500, 0.0, 0.0, 1.0, -org[2], org, u, v);
    // The axes are written again after creation, so the lengths the caller passed are in force
    // whatever create_plane stored for them.
    p->uvec = Vec3{u[0], u[1], u[2]};
    p->vvec = Vec3{v[0], v[1], v[2]};
    return p;
}

// Points of a pcurve at normalised parameters.
std::vector<double> points_at(GCO_Pcurve* pc, const std::vector<double>& s)
{
    // Each point takes three values, so point k starts at out[3 * k].
    std::vector<double> out(3 * s.size());
    EXPECT_EQ(eval_pcurve_pts(pc, static_cast<int>(s.size()), s.data(), 1, out.data()), 0);
    return out;
}

// A single cubic span with unit weights over the parameters 0 to 1; e0 and e1 limit it when trim
// is set. A curve that is not put into a block has to be freed by the caller.
GCO_Pcurve* cubic(const double* origin, int trim, double e0, double e1)
{
    const double pts[16] = {0, 0, 0, 1, 1, 2, 0, 1, 3, 2, 0, 1, 4, 0, 0, 1};
    // Four poles of degree 3 go with 4 + 3 - 1 = 6 knots here: the end knots are repeated three
    // times, not four.
    const double knots[6] = {0, 0, 0, 1, 1, 1}, ext[2] = {e0, e1};
    return create_pcurve(GCO_PCURVE_NURBS, 3, 4, pts, knots, origin, trim, ext, 0, 0, 0, 0, 0);
}

} // namespace

TEST(PlanarEdgeCurve, FullCircleBecomesAnExactRationalCurve)
{
    const double C[3] = {1, 1, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Block m(2);
    m.put(0, GCO_PLANE, plane_xy());
    m.put(1, GCO_CONIC, create_conic(GCO_CONIC_ARC, C, 2.0, 0.0, 2 * kPi, I));
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    Log_Capture log;
    ASSERT_EQ(create_planar_edge_curve(&m.b, 0, 1, 1, ends, &pc), 0);
    EXPECT_EQ(log.text(), "") << "the temporary pcurve is released quietly";
    EXPECT_GT(pc->rational, 0);
    const std::vector<double> s{0.0, 0.1, 0.3, 0.55, 0.8, 1.0};
    const std::vector<double> uv = points_at(pc, s);
    for (size_t k = 0; k < s.size(); ++k) {
        // The radius is checked between the ends too, at parameters such as 0.1 and 0.55, where a
        // polynomial approximation would drift off the circle.
        EXPECT_NEAR(std::hypot(uv[3 * k] - 1, uv[3 * k + 1] - 1), 2.0, 1e-12) << s[k];
        EXPECT_EQ(uv[3 * k + 2], 0.0);
    }
    // ends holds two 3D points, the start in 0..2 and the end in 3..5. The circle starts and
    // closes at angle 0, which is (1 + 2, 1, 0) = (3, 1, 0).
    EXPECT_NEAR(ends[0], 3.0, 1e-12);
    EXPECT_NEAR(ends[4], 1.0, 1e-12);
    free_pcurve(&pc);
}

TEST(PlanarEdgeCurve, TrimmedPcurveGivesTheTrimmedPieceAndItsEnds)
{
    const double O[3] = {0, 0, 0};
    Block m(3);
    m.put(0, GCO_PLANE, plane_xy());
    m.put(1, GCO_PCURVE, cubic(O, 1, 0.25, 0.75));
    // The untrimmed curve is the reference: 0, 0.5 and 1 on the trimmed piece correspond to 0.25,
    // 0.5 and 0.75 here, that is (0.90625, 1.125), (2, 1.5) and (3.09375, 1.125).
    GCO_Pcurve* whole = cubic(O, 0, 0, 1);
    const std::vector<double> want = points_at(whole, {0.25, 0.5, 0.75});
    free_pcurve(&whole);
    for (int sense : {1, -1}) {
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(create_planar_edge_curve(&m.b, 0, 1, sense, ends, &pc), 0);
        const std::vector<double> got = points_at(pc, {0.0, 0.5, 1.0});
        // With sense -1, a is 2 and b is 0, so the result must start at the point for 0.75 and
        // finish at the one for 0.25; the middle point is the same both ways.
        const int a = sense > 0 ? 0 : 2, b = 2 - a;
        for (int c = 0; c < 2; ++c) {
            EXPECT_NEAR(got[3 * 0 + c], want[3 * a + c], 1e-12) << sense;
            EXPECT_NEAR(got[3 * 1 + c], want[3 * 1 + c], 1e-12) << sense;
            EXPECT_NEAR(got[3 * 2 + c], want[3 * b + c], 1e-12) << sense;
            EXPECT_NEAR(ends[c], want[3 * a + c], 1e-12) << sense;
            EXPECT_NEAR(ends[3 + c], want[3 * b + c], 1e-12) << sense;
        }
        free_pcurve(&pc);
    }
    EXPECT_EQ(m.rec<GCO_Pcurve>(1)->trim, 1) << "the edge's own curve is not changed";
}

TEST(PlanarEdgeCurve, StringBecomesADegreeOneCurveOnItsPoints)
{
    // a plane at z 1 with axes of length 2 and 0.5: (u, v) = (P - org) . axis
    const double org[3] = {1, 1, 1}, U[3] = {2, 0, 0}, V[3] = {0, 0.5, 0};
    // Less org these are (0, 0), (1, 0), (1, 2), (4, 2) in x and y. The dot products double x and
    // halve y, giving (0, 0), (2, 0), (2, 1), (8, 1).
    const double pts[12] = {1, 1, 1, 2, 1, 1, 2, 3, 1, 5, 3, 1};
    Block m(2);
    m.put(0, GCO_PLANE, plane(org, U, V));
    m.put(1, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 4, pts, GCO_STRING_END));
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(create_planar_edge_curve(&m.b, 0, 1, 1, ends, &pc), 0);
    EXPECT_EQ(pc->degree, 1);
    ASSERT_EQ(pc->npoints, 4);
    const double want_uv[8] = {0, 0, 2, 0, 2, 1, 8, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(pc->knots[i], i);
        // Poles are stored relative to the curve's origin, so the origin has to be added before
        // they are compared with absolute (u, v) values.
        EXPECT_DOUBLE_EQ(pc->points[4 * i] + pc->origin.x, want_uv[2 * i]);
        EXPECT_DOUBLE_EQ(pc->points[4 * i + 1] + pc->origin.y, want_uv[2 * i + 1]);
    }
    // the ends are the plane's points at the end (u, v): org + u U + v V
    const double want_ends[6] = {1, 1, 1, 17, 1.5, 1};
    // The end is (1 + 8 * 2, 1 + 1 * 0.5, 1) = (17, 1.5, 1) and not the string's last point (5, 3,
    // 1), because the axes are not of unit length.
    for (int c = 0; c < 6; ++c) EXPECT_DOUBLE_EQ(ends[c], want_ends[c]) << c;
    free_pcurve(&pc);
}

TEST(PlanarEdgeCurve, OriginOffsetIsKeptInTheResult)
{
    const double O[3] = {5, 6, 0}, org[3] = {1, 1, 0}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
    GCO_Plane* pl = plane(org, U, V);
    GCO_Pcurve* src = cubic(O, 0, 0, 1);
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(project_pcurve_to_plane_uv(pl, src, ends, &pc), 0);
    // The shift goes into the origin, 5 - 1 = 4 and 6 - 1 = 5, while the poles stay as they were.
    // Small whole numbers make exact comparison possible.
    EXPECT_EQ(pc->origin.x, 4.0);
    EXPECT_EQ(pc->origin.y, 5.0);
    EXPECT_EQ(pc->origin.z, 0.0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pc->points[4 * i], src->points[4 * i]);
        EXPECT_EQ(pc->points[4 * i + 1], src->points[4 * i + 1]);
    }
    EXPECT_EQ(ends[3], 9.0); // the last pole (4, 0) plus the origin
    // The projection must write into a new curve; the source keeps its own origin.
    EXPECT_EQ(src->origin.x, 5.0);
    free_pcurve(&pc);
    free_pcurve(&src);
    free_plane(&pl);
}

TEST(PlanarEdgeCurve, OtherCurveTypesAndFailedTrimsGiveNoCurve)
{
    const double O[3] = {0, 0, 0};
    Block m(4);
    m.put(0, GCO_PLANE, plane_xy());
    m.put(1, GCO_VERTEX, make_vertex(0, 0, 0));
    m.put(2, GCO_PCURVE, cubic(O, 1, 0.5, 0.5)); // an empty trim range
    m.put(3, GCO_CYLINDER, cylinder(1.0));
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    {
        // The inner scope ends this capture before the next one starts, so the exact text compared
        // here belongs to the single call on the vertex.
        Log_Capture log;
        EXPECT_EQ(create_planar_edge_curve(&m.b, 0, 1, 1, ends, &pc), -1);
        EXPECT_EQ(log.text(), "Error in creation of edge curve - unsupported curve type 23\n");
    }
    Log_Capture log;
    EXPECT_EQ(create_planar_edge_curve(&m.b, 0, 2, 1, ends, &pc), -1);
    EXPECT_EQ(pc, nullptr);
    EXPECT_EQ(create_planar_edge_curve(&m.b, 3, 2, 1, ends, &pc), -1) << "not a plane";
    EXPECT_EQ(create_planar_edge_curve(&m.b, 0, 9, 1, ends, &pc), -1) << "outside the block";
}
