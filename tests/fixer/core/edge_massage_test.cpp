// Edge curves refitted onto surface intersections: the massage of a B-spline
// onto its target, its knot refinement, and the conversion of an edge's curve
// to a trimmed pcurve cut at its vertices.
#include "fixer/core/edge_massage.h"

#include <gtest/gtest.h>

#include "geometry/curves/curve_edit.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/support/fixer/core2_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace core2_test;
using geom1_test::make_pcurve;

namespace {

double off_surface(Model& m, int surf, const double* P)
{
    double R[9], uv[2] = {0, 0};
    EXPECT_EQ(project_point_to_surface(P, m.slots(), surf, 1e-12, 0, 1, R, uv), 0);
    return std::sqrt((R[0] - P[0]) * (R[0] - P[0]) + (R[1] - P[1]) * (R[1] - P[1]) +
                     (R[2] - P[2]) * (R[2] - P[2]));
}

// The largest distance of the pcurve from each surface over n samples.
void expect_on_surfaces(Model& m, GCO_Pcurve* pc, std::initializer_list<int> surfs, double x,
                        int n = 60)
{
    for (int i = 0; i <= n; ++i) {
        const double f = static_cast<double>(i) / n;
        double P[3];
        ASSERT_EQ(eval_pcurve_pts(pc, 1, &f, 1, P), 0);
        for (int s : surfs) EXPECT_LT(off_surface(m, s, P), x) << "sample " << i;
    }
}

} // namespace

TEST(MidpointErrorKnots, TableOfErrors)
{
    const double x = 1e-3;
    const struct {
        double w;
        int n;
    } cases[] = {{1001 * x, 10}, {1000 * x, 5}, {101 * x, 5}, {50 * x, 3},
                 {10 * x, 2},    {4.5 * x, 2},  {4 * x, 1},   {1.01 * x, 1}};
    for (const auto& c : cases) EXPECT_EQ(midpoint_error_knots(c.w, x), c.n) << c.w / x;
}

TEST(AskSpanKnots, ErrorOfFiftyXAsksThreeThereAndOneInEachInnerNeighbour)
{
    // h = 6 distinct knots: spans 1 .. 5.
    struct Case {
        int span;
        std::vector<int> asked;
    } cases[] = {
        {3, {0, 0, 1, 3, 1, 0}}, // both neighbours inner
        {1, {0, 3, 1, 0, 0, 0}}, // no span before the first
        {5, {0, 0, 0, 0, 1, 3}}, // none after the last
        {2, {0, 1, 3, 1, 0, 0}}, // the first span is a neighbour like any other
    };
    for (const Case& c : cases) {
        std::vector<int> asked(6, 0);
        ask_span_knots(asked.data(), 6, c.span, midpoint_error_knots(50.0, 1.0));
        EXPECT_EQ(asked, c.asked) << c.span;
    }
    // A smaller request changes nothing, neighbours included.
    std::vector<int> asked = {0, 0, 0, 3, 0, 0};
    ask_span_knots(asked.data(), 6, 3, 2);
    EXPECT_EQ(asked, (std::vector<int>{0, 0, 0, 3, 0, 0}));
}

TEST(SpanKnotInsertions, EvenlySpacedAboveTenFloors)
{
    const double distinct[] = {0.0, 1.0, 1.5, 1.5 + 4.5e-6};
    const int asked[] = {0, 3, 1, 5};
    // Span 3 is 4.5e-6 long: 5 knots would be 7.5e-7 apart, below 10 floors
    // of 1e-7; it takes int(4.5e-6 / 1e-6) = 4 at 9e-7.
    const std::vector<double> got = span_knot_insertions(distinct, 4, asked, 1e-7);
    const std::vector<double> want = {0.25,       0.5,          0.75,         1.25,
                                      1.5 + 9e-7, 1.5 + 1.8e-6, 1.5 + 2.7e-6, 1.5 + 3.6e-6};
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-15);
    const int tiny[] = {0, 0, 0, 2};
    EXPECT_TRUE(span_knot_insertions(distinct, 4, tiny, 1e-6).empty()); // 10 floors = the span
}

TEST(MassagePcurveToIntersection, CurveAlreadyOnTheTargetTakesNoKnots)
{
    Model m;
    const int a = m.add(GCO_PLANE, plane_z(0.0));
    const int b = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}));
    GCO_Pcurve* rec =
        make_pcurve('n', 3, {0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0}, {}, {0, 0, 0, 1, 1, 1});
    m.add(GCO_PCURVE, rec);
    double pts[] = {0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    ASSERT_EQ(
        massage_pcurve_to_intersection(&m.b, a, b, rec, 1e-4, 4, 3, knots, pts, nullptr, 0, 0), 0);
    EXPECT_EQ(rec->npoints, 4);
    EXPECT_EQ(rec->points[4 * 2 + 1], 2.0);
}

TEST(MassagePcurveToIntersection, RefinesOntoACylinderAlone)
{
    // A cubic Bezier from (1,0,0) to (0,1,0) far off the unit circle, onto the
    // unit cylinder: one cubic span cannot hold a quarter circle within 1e-7,
    // so knots are inserted until every midpoint is within x.
    Model m;
    const int cyl = m.add(GCO_CYLINDER, cylinder(1.0));
    GCO_Pcurve* rec =
        make_pcurve('n', 3, {1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0}, {}, {0, 0, 0, 1, 1, 1});
    m.add(GCO_PCURVE, rec);
    double pts[] = {1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0};
    const double knots[] = {0, 0, 0, 1, 1, 1};
    const double x = 1e-5;
    ASSERT_EQ(
        massage_pcurve_to_intersection(&m.b, cyl, -1, rec, x, 4, 3, knots, pts, nullptr, 0, 0), 0);
    EXPECT_GT(rec->npoints, 4);
    EXPECT_EQ(rec->degree, 3);
    EXPECT_EQ(rec->eval_cache, nullptr);
    expect_on_surfaces(m, rec, {cyl}, 2 * x);
    // The ends stay where they were: on the target already.
    EXPECT_DOUBLE_EQ(rec->points[0], 1.0);
    EXPECT_DOUBLE_EQ(rec->points[4 * (rec->npoints - 1) + 1], 1.0);
}

TEST(MassagePcurveToIntersection, DepthLimitLeavesTheRecordAsItWas)
{
    // The quarter circle takes two refinements, the third level finding
    // nothing left to insert. Up to level 5 a level refines freely; from level
    // 6 only while its new knots are fewer than half the distinct knots (not
    // so here); at level 10 never. Starting at depth 3 the curve is done at
    // level 6; at depth 4 the second refinement would fall on level 6.
    struct Case {
        int depth, rc;
        bool written;
    } cases[] = {{0, 0, true}, {3, 0, true}, {4, -1, false}, {9, -1, false}};
    for (const Case& c : cases) {
        Model m;
        const int cyl = m.add(GCO_CYLINDER, cylinder(1.0));
        GCO_Pcurve* rec =
            make_pcurve('n', 3, {1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0}, {}, {0, 0, 0, 1, 1, 1});
        m.add(GCO_PCURVE, rec);
        double pts[] = {1, 0, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0};
        const double knots[] = {0, 0, 0, 1, 1, 1};
        EXPECT_EQ(massage_pcurve_to_intersection(&m.b, cyl, -1, rec, 1e-5, 4, 3, knots, pts,
                                                 nullptr, 0, c.depth),
                  c.rc)
            << c.depth;
        EXPECT_EQ(rec->npoints > 4, c.written) << c.depth;
        if (!c.written) {
            EXPECT_EQ(rec->points[4], 1.0);
            EXPECT_EQ(rec->points[5], 1.0);
        }
    }
}

TEST(MassagePcurveToIntersection, ParallelSurfacesTakeTheMeanPointAndAMissingOneFails)
{
    // Planes z = 0 and z = 1 do not meet: each point falls back to the mean
    // of its two feet, on z = 0.5 (mode 1, and mode 2 directly).
    for (int mode : {MASSAGE_ON_INTERSECTION, MASSAGE_ON_MEAN_POINT}) {
        Model m;
        const int a = m.add(GCO_PLANE, plane_z(0.0));
        const int b = m.add(GCO_PLANE, plane_z(1.0));
        GCO_Pcurve* rec = make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1});
        m.add(GCO_PCURVE, rec);
        double pts[] = {0, 0, 0, 1, 0, 0};
        const double knots[] = {0, 1};
        EXPECT_EQ(massage_points_to_surfaces(&m.b, a, b, rec, 1e-3, 2, 1, knots, pts, nullptr, 0, 0,
                                             mode),
                  0);
        EXPECT_DOUBLE_EQ(rec->points[2] + rec->origin.z, 0.5);
        EXPECT_DOUBLE_EQ(rec->points[6] + rec->origin.z, 0.5);
    }
    Model m;
    const int a = m.add(GCO_PLANE, plane_z(0.0));
    GCO_Pcurve* rec = make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1});
    const int not_a_surface = m.add(GCO_PCURVE, rec);
    double pts[] = {0, 0, 0, 1, 0, 0};
    const double knots[] = {0, 1};
    EXPECT_EQ(massage_pcurve_to_intersection(&m.b, a, not_a_surface, rec, 1e-3, 2, 1, knots, pts,
                                             nullptr, 0, 0),
              -1);
    EXPECT_EQ(rec->points[4], 1.0);
    // Bad arguments.
    EXPECT_EQ(
        massage_pcurve_to_intersection(&m.b, a, -1, rec, 1e-3, 1, 1, knots, pts, nullptr, 0, 0),
        -1);
    EXPECT_EQ(
        massage_pcurve_to_intersection(&m.b, a, -1, rec, 1e-3, 2, 1, knots, pts, nullptr, 1, 0),
        -1);
}

TEST(EdgeCurveToTrimmedPcurve, StringEdgeBecomesACubicBetweenTheIntersectionPoints)
{
    // Planes z = 0 and x = 0 meet along the y axis; the edge's vertices lie
    // just off it.
    Model m;
    const int a = m.add(GCO_PLANE, plane_z(0.0));
    const int b = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}));
    const int v0 = m.vertex(0.0005, 0.0, -0.0002), v1 = m.vertex(-0.0003, 2.0, 0.0004);
    const int e = m.line_edge(v0, v1);
    const int curve = e - 1;
    const double x = 1e-3;
    ASSERT_EQ(edge_curve_to_trimmed_pcurve(&m.b, e, a, b, x), 0);
    ASSERT_EQ(m.type(curve), GCO_PCURVE);
    GCO_Pcurve* pc = m.rec<GCO_Pcurve>(curve);
    EXPECT_EQ(pc->degree, 3);
    const int n = pc->npoints;
    const double first[3] = {pc->points[0] + pc->origin.x, pc->points[1] + pc->origin.y,
                             pc->points[2] + pc->origin.z};
    const double last[3] = {pc->points[4 * (n - 1)] + pc->origin.x,
                            pc->points[4 * (n - 1) + 1] + pc->origin.y,
                            pc->points[4 * (n - 1) + 2] + pc->origin.z};
    EXPECT_NEAR(first[0], 0.0, 1e-9);
    EXPECT_NEAR(first[1], 0.0, 1e-9);
    EXPECT_NEAR(first[2], 0.0, 1e-9);
    EXPECT_NEAR(last[0], 0.0, 1e-9);
    EXPECT_NEAR(last[1], 2.0, 1e-9);
    EXPECT_NEAR(last[2], 0.0, 1e-9);
    expect_on_surfaces(m, pc, {a, b}, x);
    // The vertices themselves are not moved.
    EXPECT_EQ(m.rec<GCO_Vertex>(v0)->org.x, 0.0005);
}

TEST(EdgeCurveToTrimmedPcurve, ArcEdgeOnPlaneAndCylinderIsCutAtItsVertices)
{
    // A half circle of radius 1.002 at z = 0.001, whose edge uses only the
    // quarter between its vertices; the target is the unit circle at z = 0.
    Model m;
    const int plane = m.add(GCO_PLANE, plane_z(0.0));
    const int cyl = m.add(GCO_CYLINDER, cylinder(1.0));
    const double centre[3] = {0, 0, 0.001};
    const int v0 = m.vertex(1.002 * std::cos(0.3), 1.002 * std::sin(0.3), 0.001);
    const int v1 = m.vertex(1.002 * std::cos(1.9), 1.002 * std::sin(1.9), 0.001);
    const int e = m.edge(GCO_CONIC, geom1_test::make_conic('a', 1.002, 0, 0, kPi, centre), v0, v1);
    const double x = 1e-5;
    ASSERT_EQ(edge_curve_to_trimmed_pcurve(&m.b, e, plane, cyl, x), 0);
    GCO_Pcurve* pc = m.rec<GCO_Pcurve>(e - 1);
    ASSERT_EQ(m.type(e - 1), GCO_PCURVE);
    expect_on_surfaces(m, pc, {plane, cyl}, 2 * x);
    double ends[6];
    ASSERT_EQ(pcurve_end_points(pc, ends), 0);
    EXPECT_NEAR(ends[0], std::cos(0.3), 1e-7);
    EXPECT_NEAR(ends[1], std::sin(0.3), 1e-7);
    EXPECT_NEAR(ends[3], std::cos(1.9), 1e-7);
    EXPECT_NEAR(ends[4], std::sin(1.9), 1e-7);
}

TEST(EdgeCurveToTrimmedPcurve, RefusedEdges)
{
    Model m;
    const int a = m.add(GCO_PLANE, plane_z(0.0));
    const int b = m.add(GCO_PLANE, plane_z(1.0));
    const int v0 = m.vertex(0, 0, 0), v1 = m.vertex(1, 0, 0);
    const int e = m.line_edge(v0, v1);
    // The vertices cannot be put on parallel planes; the curve is already a pcurve.
    EXPECT_EQ(edge_curve_to_trimmed_pcurve(&m.b, e, a, b, 1e-3), -1);
    EXPECT_EQ(m.type(e - 1), GCO_PCURVE);
    const int p = m.add(GCO_POINT, create_point(100, 0.0, 0.0, 0.0));
    const int e2 = m.add(GCO_EDGE, make_edge(p, v0, v1));
    EXPECT_EQ(edge_curve_to_trimmed_pcurve(&m.b, e2, a, b, 1e-3), -1);
    EXPECT_EQ(edge_curve_to_trimmed_pcurve(&m.b, v0, a, b, 1e-3), -1);
}

TEST(EdgeCurveToTrimmedPcurve, CurveIsCutWhereTheVertexMeetsTheIntersection)
{
    // A diagonal pcurve edge from (0,0,0) to (2,4,0) between the planes z = 0
    // and x = 0: its end vertex goes onto the y axis at (0,4,0), which lies at
    // 0.8 of the curve; the curve is cut there and massaged onto the axis.
    Model m;
    const int a = m.add(GCO_PLANE, plane_z(0.0));
    const int b = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}));
    const int v0 = m.vertex(0, 0, 0), v1 = m.vertex(2, 4, 0);
    GCO_Pcurve* diag =
        make_pcurve('n', 3, {0, 0, 0, 2.0 / 3, 4.0 / 3, 0, 4.0 / 3, 8.0 / 3, 0, 2, 4, 0}, {},
                    {0, 0, 0, 1, 1, 1});
    const int e = m.edge(GCO_PCURVE, diag, v0, v1);
    const double x = 1e-4;
    ASSERT_EQ(edge_curve_to_trimmed_pcurve(&m.b, e, a, b, x), 0);
    GCO_Pcurve* pc = m.rec<GCO_Pcurve>(e - 1);
    double ends[6];
    ASSERT_EQ(pcurve_end_points(pc, ends), 0);
    EXPECT_EQ(std::vector<double>(ends, ends + 6), (std::vector<double>{0, 0, 0, 0, 4, 0}));
    expect_on_surfaces(m, pc, {a, b}, x);
}
