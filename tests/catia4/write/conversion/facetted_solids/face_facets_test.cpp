#include "catia4/write/conversion/facetted_solids/face_facets.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/catia4/write/conversion/facetted_solids/face_fixture.h"

namespace {

using namespace fsol_test;
using P3 = std::array<double, 3>;

// A square 0..4 of four 2-point edges and a hole 1..3 of two 3-point edges run clockwise.
struct Holed_Plane : Face_Fixture {
    std::vector<int> outer, hole;
    Holed_Plane()
    {
        plane();
        const int e0 = line({0, 0, 0}, {4, 0, 0}, 2), e1 = line({4, 0, 0}, {4, 4, 0}, 2);
        const int e2 = line({4, 4, 0}, {0, 4, 0}, 2), e3 = line({0, 4, 0}, {0, 0, 0}, 2);
        const int h0 = edge({{1, 1, 0}, {1, 3, 0}, {3, 3, 0}});
        const int h1 = edge({{3, 3, 0}, {3, 1, 0}, {1, 1, 0}});
        make_face({{e0, e1, e2, e3}, {h0, h1}});
        outer = {point(0, 0, 0), point(4, 0, 0), point(4, 4, 0), point(0, 4, 0)};
        hole = {point(1, 1, 0), point(1, 3, 0), point(3, 3, 0), point(3, 1, 0)};
    }
};

TEST(PlaneFaceFacet, OuterLoopAndHoleMakeOneFacetOfTwoLoops)
{
    Holed_Plane f;
    const int points = f.work.w.npts;
    ASSERT_EQ(facet_plane_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w), 0);
    ASSERT_EQ(f.work.w.nfacets, 1);
    EXPECT_EQ(f.work.w.npts, points);
    EXPECT_EQ(f.work.w.facets[0].nloops, 2);
    EXPECT_EQ(f.work.loop(0, 0), f.outer);
    EXPECT_EQ(f.work.loop(0, 1), f.hole);
    EXPECT_EQ(f.work.normal(0)[2], 1.0);
    EXPECT_EQ(check_one_facet_catia(&f.work.w, 0), 0);
}

TEST(PlaneFaceFacet, NegativeSenseReversesEachLoopAndTheNormal)
{
    Holed_Plane f;
    f.face.dirn = -1;
    ASSERT_EQ(facet_plane_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w), 0);
    std::reverse(f.outer.begin(), f.outer.end());
    std::reverse(f.hole.begin(), f.hole.end());
    EXPECT_EQ(f.work.loop(0, 0), f.outer);
    EXPECT_EQ(f.work.loop(0, 1), f.hole);
    EXPECT_EQ(f.work.normal(0)[2], -1.0);
}

TEST(PlaneFaceFacet, ParameterDirectionRulesShortLoopsEndPointsTheLongerOnes)
{
    // Two edges 0 -> 2 and 2 -> 0 (3 points each); the first's parameters run backwards. In a
    // loop of two the second edge keeps its parameter direction, silently.
    {
        Face_Fixture f;
        f.plane();
        const int a = f.edge({{0, 0, 0}, {1, -1, 0}, {2, 0, 0}});
        const int b = f.edge({{2, 0, 0}, {1, 1, 0}, {0, 0, 0}});
        f.edges[a].tpt[0] = 1.0, f.edges[a].tpt[1] = 0.0;
        f.make_face({{a, b}});
        Log_Capture log;
        ASSERT_EQ(facet_plane_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w), 0);
        EXPECT_EQ(f.work.loop(0), (std::vector<int>{2, 1, 2, 3}));
        EXPECT_EQ(log.text(), "");
    }
    // In a loop of three the shared end points decide, with the information line.
    Face_Fixture f;
    f.plane();
    const int a = f.line({0, 0, 0}, {2, 0, 0}, 2), b = f.line({2, 0, 0}, {0, 2, 0}, 2);
    const int c = f.line({0, 2, 0}, {0, 0, 0}, 2);
    f.edges[b].tpt[0] = 1.0, f.edges[b].tpt[1] = 0.0;
    f.make_face({{a, b, c}});
    Log_Capture log;
    ASSERT_EQ(facet_plane_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w), 0);
    EXPECT_EQ(f.work.loop(0), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(log.has("Edge direction inconsistency edge - face original id -1 \n"))
        << log.text();
}

TEST(PlaneFaceFacet, EdgesWithoutACommonPointFailTheFace)
{
    Face_Fixture f;
    f.plane();
    const int a = f.line({0, 0, 0}, {2, 0, 0}, 2), b = f.line({2, 1, 0}, {0, 2, 0}, 2);
    const int c = f.line({0, 2, 0}, {0, 0, 0}, 2);
    f.make_face({{a, b, c}});
    Log_Capture log;
    EXPECT_EQ(facet_plane_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w), -1);
    EXPECT_TRUE(log.has("Error on boundary - constituent edges non-continuous- face original id "))
        << log.text();
    EXPECT_TRUE(log.has("  at edge 2000\n")) << log.text();
    EXPECT_EQ(f.work.w.nfacets, 0);
}

TEST(PlaneFaceFacet, TwoBoundaryPointsOrFewerGiveNoFacet)
{
    Face_Fixture f;
    f.plane();
    const int a = f.line({0, 0, 0}, {2, 0, 0}, 2), b = f.line({2, 0, 0}, {0, 0, 0}, 2);
    f.make_face({{a, b}});
    EXPECT_EQ(facet_plane_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w), 0);
    EXPECT_EQ(f.work.w.nfacets, 0);
}

// A two-edge face: A along y = 0 from x = 0 to 6 (7 points), B back through
// (i, width sin(pi i / 6)), on the plane z = 0.
struct Two_Edge_Case {
    double width;
    int facets, points;
};

class TwoEdgeFace : public ::testing::TestWithParam<Two_Edge_Case> {};

TEST_P(TwoEdgeFace, RowsFollowTheWidthOverTheStep)
{
    const Two_Edge_Case& c = GetParam();
    Face_Fixture f;
    f.plane();
    const int A = f.line({0, 0, 0}, {6, 0, 0}, 7);
    std::vector<P3> back;
    for (int i = 6; i >= 0; --i)
        back.push_back({double(i), i % 6 == 0 ? 0.0 : c.width * std::sin(M_PI * i / 6), 0});
    const int B = f.edge(back);
    f.make_face({{A, B}});
    const int points = f.work.w.npts;
    ASSERT_EQ(facet_two_edge_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w), 0);
    EXPECT_EQ(f.work.w.nfacets, c.facets);
    EXPECT_EQ(f.work.w.npts - points, c.points);
    const std::vector<int> loop = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(facet_outline(f.work.w, 0, f.work.w.nfacets), loop_edges({loop}));
    if (c.points == 25) {
        // Row 1 of 6 lies at a sixth of the way to B: its middle point at (3, 4 / 6).
        const double* p = f.work.w.points + 3 * (points + 2);
        EXPECT_NEAR(p[0], 3.0, 1e-12);
        EXPECT_NEAR(p[1], 4.0 / 6.0, 1e-12);
    }
}

// Width within the step: 2 triangles and 4 quadrilaterals. Four steps wide: m = 6, 5 rows of 5
// points, 6 strips of 6. 1.2 steps: m = 1, one strip.
INSTANTIATE_TEST_SUITE_P(Cases, TwoEdgeFace,
                         ::testing::Values(Two_Edge_Case{0.9, 6, 0}, Two_Edge_Case{4.0, 36, 25},
                                           Two_Edge_Case{1.2, 6, 0}));

// A triangle of base E (0,0) .. (3,0) in 4 points and sides of 5 points to the apex (1.5, 4).
struct Three_Edge : Face_Fixture {
    int S0, S1, E;
    Three_Edge()
    {
        plane();
        S0 = line({3, 0, 0}, {1.5, 4, 0}, 5);
        S1 = line({1.5, 4, 0}, {0, 0, 0}, 5);
        E = line({0, 0, 0}, {3, 0, 0}, 4);
        make_face({{S0, S1, E}});
    }
};

TEST(ThreeEdgeFace, RowsRunFromTheBaseToTheApex)
{
    Three_Edge f;
    const int points = f.work.w.npts;
    ASSERT_EQ(facet_three_edge_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w), 0);
    // Rows at K = 0.25, 0.5, 0.75 of 3 quadrilaterals, then 3 triangles to the apex.
    int quads = 0, triangles = 0;
    for (int i = 0; i < f.work.w.nfacets; ++i) (f.work.loop(i).size() == 4 ? quads : triangles)++;
    EXPECT_EQ(quads, 9);
    EXPECT_EQ(triangles, 3);
    ASSERT_EQ(f.work.w.npts - points, 6);
    // Row 1, position 1: (2/3) S1(1) + (1/3) S0(1) = (1.125, 1).
    EXPECT_NEAR(f.work.w.points[3 * points], 1.125, 1e-12);
    EXPECT_NEAR(f.work.w.points[3 * points + 1], 1.0, 1e-12);
    std::vector<int> loop;
    for (int e : {f.S0, f.S1, f.E})
        for (int k = 0; k + 1 < f.edges[e].npts; ++k) loop.push_back(f.edges[e].ipts[k]);
    EXPECT_EQ(facet_outline(f.work.w, 0, f.work.w.nfacets), loop_edges({loop}));
}

TEST(ThreeEdgeFace, CornerApartInUvGoesToTheGrid)
{
    Three_Edge f;
    f.uvs[f.E][0] = 0.01; // E(0) 0.01 in u from S1's end: squared gap 1e-4
    Log_Capture log;
    // A plane has no grid: the grid facetting's own failure is the answer.
    EXPECT_EQ(facet_three_edge_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w), -1);
    EXPECT_TRUE(log.has("Failure to create facet definition for base surface\n"));
    EXPECT_EQ(f.work.w.nfacets, 0);
}

// The rectangle (0,0) .. (3,2) on the plane: bottom and top of 4 points (top of `top`), sides
// of 3; the left side's index.
int rectangle(Face_Fixture& f, int top = 4)
{
    f.plane();
    const int B = f.line({0, 0, 0}, {3, 0, 0}, 4), R = f.line({3, 0, 0}, {3, 2, 0}, 3);
    const int T = f.line({3, 2, 0}, {0, 2, 0}, top), L = f.line({0, 2, 0}, {0, 0, 0}, 3);
    f.make_face({{B, R, T, L}});
    return L;
}

TEST(FourEdgeFace, RectangleRowsMeetTheBlendedPoints)
{
    Face_Fixture f;
    rectangle(f);
    const int points = f.work.w.npts;
    ASSERT_EQ(facet_four_edge_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w), 0);
    EXPECT_EQ(f.work.w.nfacets, 6);
    ASSERT_EQ(f.work.w.npts - points, 2);
    EXPECT_NEAR(f.work.w.points[3 * points], 1.0, 1e-12);
    EXPECT_NEAR(f.work.w.points[3 * points + 1], 1.0, 1e-12);
    EXPECT_NEAR(f.work.w.points[3 * points + 3], 2.0, 1e-12);
}

TEST(FourEdgeFace, CollinearTriangleTakesTheFaceBackToTheGrid)
{
    // Quadrilateral B0 B1 R1 L1 splits on B1-L1 and L1, B1, R1 lie on one line.
    Face_Fixture f;
    f.flat_psurface(5);
    const int B = f.line({1, 1, 0}, {2, 1, 0}, 2);
    const int R = f.edge({{2, 1, 0}, {3, 0, 0}, {4, 1, 0}});
    const int T = f.line({4, 1, 0}, {1, 3, 0}, 2);
    const int L = f.edge({{1, 3, 0}, {1, 2, 0}, {1, 1, 0}});
    f.make_face({{B, R, T, L}});
    const int points = f.work.w.npts;
    Log_Capture log;
    ASSERT_EQ(facet_four_edge_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w), 0);
    EXPECT_TRUE(log.has("  Error - catia_normal magnitude error"));
    // The flat single-cell grid takes the whole boundary as one facet: nothing of the rows is
    // left.
    EXPECT_EQ(f.work.w.npts, points);
    ASSERT_EQ(f.work.w.nfacets, 1);
    EXPECT_EQ(f.work.loop(0), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(FourEdgeFace, OnlyASurfaceOfRevolutionTestsItsCorners)
{
    // L's first point 0.01 away from B's first in (u,v): squared 1e-4.
    for (int type : {GCO_SREVOLUTION, GCO_PSURFACE}) {
        Face_Fixture f;
        const int L = rectangle(f);
        f.face.surface_type = type;
        f.uvs[L][2 * 2] = 0.01;
        Log_Capture log;
        const int rc =
            facet_four_edge_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w);
        if (type == GCO_SREVOLUTION) {
            EXPECT_EQ(rc, -1);
            EXPECT_TRUE(log.has("Failure to create facet definition for base surface\n"));
        } else {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(f.work.w.nfacets, 6);
        }
    }
}

TEST(FourEdgeFace, UnequalSidesGoToTheGrid)
{
    Face_Fixture f;
    rectangle(f, 3);
    Log_Capture log;
    EXPECT_EQ(facet_four_edge_face_catia(&f.block.b, &f.face, 0, f.edges.data(), &f.work.w), -1);
    EXPECT_TRUE(log.has("Failure to create facet definition for base surface\n"));
}

TEST(SurfacePoints, UnevaluableSurfaceFailsWithItsLabel)
{
    Face_Fixture f;
    const double uv[2] = {0, 0};
    int id = -1;
    Log_Capture log;
    EXPECT_EQ(add_surface_points_catia(&f.block.b, 3, 1, uv, 1, &id, &f.work.w), -1);
    EXPECT_TRUE(log.has("  Error in calculating points on surface original id -1\n")) << log.text();
}

TEST(ChordLengthParams, DistancesAlongThePolylineScaledToOne)
{
    const double uv[6] = {0, 0, 3, 4, 3, 10};
    double t[3];
    chord_length_params_2d(uv, t, 3);
    EXPECT_EQ(t[0], 0.0);
    EXPECT_DOUBLE_EQ(t[1], 5.0 / 11.0);
    EXPECT_EQ(t[2], 1.0);
    const double still[6] = {1, 1, 1, 1, 1, 1};
    chord_length_params_2d(still, t, 3);
    EXPECT_EQ(t[1], 0.5);
}

} // namespace
