/*
 * Runs the solid and facet checks on small hand-built solids, usually with one thing damaged, and
 * compares the return code and the log text. Some findings are only reported or corrected and
 * still return 0, such as an unused point or a triangle's inward normal, while others return -1.
 * Diags and Units change global settings for the length of a scope. Each log capture is opened
 * after the solid is built, so it holds the messages of the checks alone.
 */
#include "catia4/write/conversion/facetted_solids/fsol_checks.h"

#include "catia4/write/conversion/facetted_solids/facet_primitives.h"

#include <gtest/gtest.h>

#include "geometry/face_prep/facet_settings.h"
#include "runtime/settings.h"
#include "tests/catia4/write/conversion/facetted_solids/fsol_test_support.h"

namespace {

using namespace fsol_test;

// The tetrahedron 0 (0,0,0), 1 (1,0,0), 2 (0,1,0), 3 (0,0,1), faces outwards.
struct Tetra : Work {
    // The two triangles that share an edge run it in opposite directions, e.g. edge 0-1 as 1, 0 in
    // the first facet and 0, 1 in the second. The loops rely on ids following the order of the
    // point calls.
    Tetra()
    {
        point(0, 0, 0), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1);
        const double s = 1.0 / std::sqrt(3.0);
        facet({{0, 2, 1}}, {0, 0, -1});
        facet({{0, 1, 3}}, {0, -1, 0});
        facet({{0, 3, 2}}, {-1, 0, 0});
        facet({{1, 2, 3}}, {s, s, s});
    }
};

// The destructor also runs when a failed ASSERT leaves a test early, so diagnostics do not stay on
// for later tests. It sets 0, not the earlier value.
struct Diags {
    Diags() { solid_diags = 1; }
    ~Diags() { solid_diags = 0; }
};

// saved is initialised before the constructor body overwrites the global, so it holds the factor
// to put back.
struct Units {
    double saved = units_factor;
    explicit Units(double u) { units_factor = u; }
    ~Units() { units_factor = saved; }
};

TEST(FsolCheck, ConsistentTetrahedronPassesWithTwelveEntriesEachWay)
{
    Tetra t;
    Log_Capture log;
    Diags d;
    EXPECT_EQ(check_facetted_solid_catia(&t.w), 0);
    EXPECT_TRUE(log.has("Check solid 12  12\n")) << log.text();
    EXPECT_TRUE(log.has("List 1 sort 4 passes\n"));
    EXPECT_FALSE(log.has("Error"));
}

// Loop 1 2 3 has two edges rising in point number and one falling; turned over, it has one rising
// and two falling. Over the whole solid 6 and 6 become 5 and 7, and the logged 10 and 14 are twice
// those.
TEST(FsolCheck, OneTriangleTurnedOverMismatchesTenAgainstFourteen)
{
    Tetra t;
    // Triangle 1, 2, 3 stored as 1, 3, 2 with its normal negated along with it.
    t.w.facets[3].loops[2] = 3;
    t.w.facets[3].loops[3] = 2;
    // Normal and loop still agree, so the normal check has nothing to turn and the failure comes
    // from the edges alone.
    for (double& c : t.w.facets[3].normal) c = -c;
    Log_Capture log;
    EXPECT_EQ(check_facetted_solid_catia(&t.w), -1);
    EXPECT_TRUE(log.has("Error - topology edges mismatch 10,14\n")) << log.text();
    EXPECT_TRUE(log.has("Warning - Error in solid topology \n"));
    EXPECT_TRUE(log.has("Previous and next pairs\n"));
}

TEST(FsolCheck, InwardTriangleNormalIsTurnedWithAWarningOnly)
{
    Tetra t;
    // For a triangle the loop decides the direction: 0 2 1 gives -z, so the stored +z is turned
    // back.
    for (double& c : t.w.facets[0].normal) c = -c;
    Log_Capture log;
    EXPECT_EQ(check_facetted_solid_catia(&t.w), 0);
    EXPECT_TRUE(log.has("Error on facet 0 = normal for 3 pt facet incorrect\n"));
    EXPECT_TRUE(log.has("Points 0 2 1\n"));
    EXPECT_TRUE(log.has("Warning only - normal corrected\n"));
    EXPECT_EQ(t.w.facets[0].normal[2], -1.0);
}

TEST(FsolCheck, NormalLengthIsRescaledButAZeroNormalFails)
{
    Tetra t;
    t.w.facets[0].normal[2] = -1.0001;
    {
        // A capture of its own keeps this correction message out of the second log, where it must
        // be absent.
        Log_Capture log;
        EXPECT_EQ(check_facet_normals_catia(&t.w), 0);
        EXPECT_TRUE(log.has("Error on facet 0 = normal magnitude 1.000100\n"));
        EXPECT_TRUE(log.has("Magnitude correction performed\n"));
        EXPECT_DOUBLE_EQ(t.w.facets[0].normal[2], -1.0);
    }
    t.w.facets[1].normal[1] = 0.0;
    Log_Capture log;
    EXPECT_EQ(check_facet_normals_catia(&t.w), -1);
    EXPECT_TRUE(log.has("Error on facet 1 = normal magnitude 0.000000\n"));
    EXPECT_FALSE(log.has("Magnitude correction performed\n"));
}

TEST(FsolCheck, QuadrilateralOffItsPlaneDependsOnTheModelUnits)
{
    // The frame's origin is corner 0 and the normal +z: corner 2 lies 2e-4 off the plane.
    Work w;
    w.point(0, 0, 0), w.point(1, 0, 0), w.point(1, 1, 2e-4), w.point(0, 1, 0);
    w.facet({{0, 1, 2, 3}}, {0, 0, 1});
    {
        Units mm(1.0);
        EXPECT_EQ(check_facet_normals_catia(&w.w), 0);
        EXPECT_EQ(check_one_facet_catia(&w.w, 0), 0);
    }
    // At factor 25.4 the same offset amounts to 2e-4 x 25.4 = 5.08e-3 and is refused, though the
    // message still gives the distance unscaled.
    Units inch(25.4);
    Log_Capture log;
    EXPECT_EQ(check_facet_normals_catia(&w.w), -1);
    EXPECT_EQ(check_one_facet_catia(&w.w, 0), -1);
    EXPECT_TRUE(log.has("Error on facet 0 = non planar point (0.000200) point 2\n")) << log.text();
    EXPECT_TRUE(log.has("points on this facet :-\n"));
    EXPECT_TRUE(log.has(" normal  0.000000 0.000000 1.000000\n"));
}

struct Loop_Case {
    const char* name;
    std::vector<std::vector<int>> loops;
    const char* error; // nullptr: passes
};

class PolygonFacet : public ::testing::TestWithParam<Loop_Case> {};

// Points of a 4 x 4 square and its 1 x 1 middle: 0..3 outer counter-clockwise from (0,0), 4..7
// inner counter-clockwise from (1.5,1.5), 8 the square's centre (2,2).
TEST_P(PolygonFacet, CirculationAndCrossings)
{
    const Loop_Case& c = GetParam();
    Work w;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0},
                                                              {4, 0},
                                                              {4, 4},
                                                              {0, 4},
                                                              {1.5, 1.5},
                                                              {2.5, 1.5},
                                                              {2.5, 2.5},
                                                              {1.5, 2.5},
                                                              {2, 2}})
        w.point(x, y, 0);
    w.facet(c.loops, {0, 0, 1});
    Log_Capture log;
    const int rc = check_facet_normals_catia(&w.w);
    // Both functions have to give the same verdict. Circulation is judged against the +z normal
    // given here, and a wrong one is an error, not corrected as a triangle's normal is.
    EXPECT_EQ(check_one_facet_catia(&w.w, 0), rc) << c.name;
    if (c.error == nullptr) {
        EXPECT_EQ(rc, 0) << c.name << log.text();
    } else {
        EXPECT_EQ(rc, -1) << c.name;
        EXPECT_TRUE(log.has(c.error)) << c.name << "\n" << log.text();
    }
}

// A hole has to run against the outer loop, so 4 7 6 5 passes and 4 5 6 7 fails, with the same
// clockwise wording. In the bow tie the segments 1 to 3 and 2 to 0 cross at (2,2), hence points 1
// & 2 in the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonFacet,
    ::testing::Values(
        Loop_Case{"square", {{0, 1, 2, 3}}, nullptr},
        Loop_Case{"clockwise", {{0, 3, 2, 1}}, "Error on facet 0  = clockwise circulation\n"},
        Loop_Case{"with_hole", {{0, 1, 2, 3}, {4, 7, 6, 5}}, nullptr},
        Loop_Case{"hole_anticlockwise",
                  {{0, 1, 2, 3}, {4, 5, 6, 7}},
                  "Error on facet 0 loop 1  = clockwise circulation\n"},
        Loop_Case{"bow_tie", {{0, 1, 3, 2}}, "Segments beginning at point 1 & 2\n"},
        // Touching itself at the centre: two segments share point 8, no crossing.
        Loop_Case{"touching", {{0, 1, 8, 2, 3, 8}}, nullptr},
        // The frame's middle point is the first point again: the next different one is used.
        Loop_Case{"middle_is_first", {{0, 1, 0, 3}}, nullptr},
        // No point but the first at the frame's places: the facet has no plane to test in.
        Loop_Case{"no_frame", {{0, 0, 0, 1}}, "Error on facet 0 = no facet frame\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FsolCheck, ShortLoopsAndRepeatedPointsEndTheCheck)
{
    Tetra t;
    {
        // loops[0] is the loop's point count and the ids follow it, so this shortens 0 3 2 to 0 3
        // and leaves the ids in place.
        t.w.facets[2].loops[0] = 2;
        Log_Capture log;
        EXPECT_EQ(check_facetted_solid_catia(&t.w), -1);
        EXPECT_TRUE(log.has("Facet 2 error - npts 2, 0 3\n")) << log.text();
    }
    t.w.facets[2].loops[0] = 3;
    t.w.facets[2].loops[2] = 0; // 0, 0, 2
    Log_Capture log;
    EXPECT_EQ(check_facetted_solid_catia(&t.w), -1);
    EXPECT_TRUE(log.has("Sorting error - facet 2 uses point 0 twice\n"));
}

TEST(FsolCheck, PointOutsideTheSolidEndsTheCheck)
{
    Tetra t;
    t.w.facets[1].loops[3] = 4; // 0, 1, 4: there is no point 4
    Log_Capture log;
    EXPECT_EQ(check_facetted_solid_catia(&t.w), -1);
    EXPECT_TRUE(log.has("Facet 1 error - point 4 not in the solid\n")) << log.text();
}

TEST(FsolCheck, UnusedPointIsOnlyReported)
{
    Tetra t;
    t.point(5, 5, 5);
    Log_Capture log;
    EXPECT_EQ(check_facetted_solid_catia(&t.w), 0);
    // Comparing the whole text shows that nothing else is logged, which depends on diagnostics
    // being off.
    EXPECT_EQ(log.text(), "Point reference check - 4 not used\n");
}

TEST(FsolCheck, ShortFacetEdgeIsOnlyReported)
{
    Work w;
    w.point(0, 0, 0), w.point(5e-6, 0, 0), w.point(0, 1, 0), w.point(0, 0, 1);
    w.facet({{0, 2, 1}}, {0, 0, -1});
    w.facet({{0, 1, 3}}, {0, -1, 0});
    w.facet({{0, 3, 2}}, {-1, 0, 0});
    // With corner 1 at x = 5e-6 the slanted face's normal is nearly +x, so it is computed from the
    // points.
    double n[3];
    catia_normal(&w.w, 1, 2, 3, 1, n);
    w.facet({{1, 2, 3}}, {n[0], n[1], n[2]});
    Log_Capture log;
    EXPECT_EQ(check_facetted_solid_catia(&w.w), 0);
    EXPECT_TRUE(log.has("Warning - facet edge length 0.000005, points 0 1\n")) << log.text();
    EXPECT_TRUE(
        log.has("points -  0.000000  0.000000  0.000000 ,   0.000005  0.000000  0.000000 \n"));
}

TEST(FsolCheck, TooBigSolidRaisesItsPointCount)
{
    // 20000 points, 30000 facets and 70000 loop entries: 35000 edges, more than the points.
    Work w(20000, 30000, 8);
    w.w.npts = 20000;
    for (int i = 0; i < 30000; ++i) {
        const int n = i < 10000 ? 3 : 2;
        std::vector<int> ids(n);
        for (int k = 0; k < n; ++k) ids[k] = (i + k) % 20000;
        w.facet({ids}, {0, 0, 1});
    }
    Log_Capture log;
    EXPECT_EQ(check_facetted_solid_catia(&w.w), -1);
    EXPECT_TRUE(log.has("Solid is too big  -  20000 points, 30000 facets, 35000 edges\n"))
        << log.text().substr(0, 200);
    // This is the edge count plus one. At 35001 it is above 32767, so the point limit of the
    // solid's creation refuses these arrays as well.
    EXPECT_EQ(w.w.npts, 35001);
}

TEST(FsolCheck, LimitsAreInclusive)
{
    // 32767 points and facets pass the size step; the loops are then checked as usual.
    Work w(32767, 32767, 8);
    w.w.npts = 32767;
    // One-point loops keep the halved entry count at 16383, below the limit, and then fail at
    // facet 0 once the size step is passed.
    for (int i = 0; i < 32767; ++i) w.facet({{0}}, {0, 0, 1});
    Log_Capture log;
    EXPECT_EQ(check_facetted_solid_catia(&w.w), -1);
    EXPECT_FALSE(log.has("Solid is too big"));
    EXPECT_TRUE(log.has("Facet 0 error - npts 1, 0 -1\n"));
}

} // namespace
