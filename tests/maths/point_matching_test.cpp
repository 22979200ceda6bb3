// Matching coincident facet points, and the nesting of profile loops.
#include "maths/point_matching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "geometry/brep/loop_nesting.h"
#include "runtime/settings.h"
#include "tests/support/store/transform_fixtures.h"

using namespace transform_test;

namespace {

std::vector<int> matched(const std::vector<Vec3>& p, const std::vector<Vec3>& n, double tol,
                         double ntol)
{
    std::vector<int> map(p.size(), -5);
    EXPECT_EQ(match_points_and_normals(p.data(), n.data(), (int)p.size(), tol, ntol, map.data()),
              0);
    return map;
}

} // namespace

TEST(PointMatching, CoincidentPointsShareOneSelfMappedRepresentative)
{
    const std::vector<Vec3> p = {{1, 1, 1}, {5, 5, 5}, {1, 1, 1}, {1, 1, 1 + 1e-7}, {9, 0, 2}};
    const std::vector<Vec3> n(p.size(), Vec3{0, 0, 1});
    const std::vector<int> map = matched(p, n, 1e-5, -1);
    EXPECT_EQ(map[0], map[2]);
    EXPECT_EQ(map[0], map[3]);
    EXPECT_EQ(map[map[0]], map[0]);
    EXPECT_TRUE(map[0] == 0 || map[0] == 2 || map[0] == 3);
    EXPECT_EQ(map[1], 1);
    EXPECT_EQ(map[4], 4);
    EXPECT_EQ(matched({{3, 4, 5}}, {{0, 0, 1}}, 1e-5, -1), std::vector<int>{0});
    EXPECT_EQ(match_points_and_normals(nullptr, nullptr, 0, 1e-5, -1, nullptr), 0);
}

TEST(PointMatching, NormalsDecideUnlessTheirToleranceIsNegative)
{
    const std::vector<Vec3> p = {{0, 0, 0}, {0, 0, 0}, {2, 2, 2}};
    const std::vector<Vec3> n = {{0, 0, 1}, {0, 0, -1}, {0, 0, 1}};
    const std::vector<int> any = matched(p, n, 1e-5, -1);
    EXPECT_EQ(any[0], any[1]);
    EXPECT_EQ(matched(p, n, 1e-5, 0.001), (std::vector<int>{0, 1, 2}));
}

TEST(PointMatching, PointsExactlyOneToleranceApartMatchAcrossACellSide)
{
    // Cells are 15.375 / 100 wide, more than the tolerance, from 0.8125: 1 and 1.125 differ by
    // exactly tol and lie in neighbouring cells, 1.125 within tol of its cell's lower side.
    const double tol = 0.125;
    const std::vector<Vec3> p = {{1, 1, 1}, {1.125, 1, 1}, {16, 16, 16}, {1.25 + 1e-9, 1, 1}};
    const std::vector<int> map = matched(p, std::vector<Vec3>(4, Vec3{0, 0, 1}), tol, -1);
    EXPECT_EQ(map[0], map[1]);
    EXPECT_EQ(map[2], 2);
    EXPECT_EQ(map[3], 3);
    // All at one place: a grid of zero extent still matches every point.
    const std::vector<Vec3> same(50, Vec3{7, 7, 7});
    const std::vector<int> one = matched(same, same, 1e-6, 0);
    for (int m : one) EXPECT_EQ(m, one[0]);
}

TEST(PointMatching, CoordinatesOutsideTheGridStayInIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Vec3> p = {{0, 0, 0}, {nan, 0, 0}, {1e300, -1e300, 0}, {0, 0, 0}};
    const std::vector<int> map = matched(p, p, 1e-3, -1);
    EXPECT_EQ(map[1], 1); // a point that is not a number matches nothing
    EXPECT_EQ(map[0], map[3]);
    // A tolerance of zero gives cells of no size: every index is still within the grid.
    const std::vector<Vec3> q = {{0, 0, 0}, {0, 0, 0}};
    const std::vector<int> zero = matched(q, q, 0.0, -1);
    EXPECT_EQ(zero[0], zero[1]);
    EXPECT_EQ(points_equal_tol(Vec3{0, 0, 0}, Vec3{0, 0, 2e-3}, 1e-3), -1);
    EXPECT_EQ(points_equal_tol(Vec3{0, 0, 0}, Vec3{0, 0, 0.5}, 0.5), 0);
}

TEST(LoopNesting, AnInnerCircleTakesTheOuterOnesIndex)
{
    Block blk(4);
    auto circle = [](double r) {
        GCO_Conic* c = create_conic(0);
        c->type = 'a';
        c->hmajor = r;
        c->end_angle = 2 * std::numbers::pi;
        mat3_identity(&c->orient);
        return c;
    };
    blk.put(0, GCO_CONIC, circle(10));
    blk.put(1, GCO_CONIC, circle(5));
    const double square[15] = {30, 0, 0, 32, 0, 0, 32, 2, 0, 30, 2, 0, 30, 0, 0};
    blk.put(2, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 5, square, 304));
    const double other[15] = {40, 0, 0, 42, 0, 0, 42, 2, 0, 40, 2, 0, 40, 0, 0};
    blk.put(3, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 5, other, 304));
    GCO_Plane* plane = plane_xy();
    const int counts[4] = {1, 1, 1, 1}, ids[4] = {0, 1, 2, 3};
    int result[4] = {7, 7, 7, 7};
    units_factor = 1;
    EXPECT_EQ(classify_profile_loops(4, result, counts, ids, plane, &blk.b, 0), 0);
    EXPECT_EQ(std::vector<int>(result, result + 4), (std::vector<int>{-1, 0, -1, -1}));
    // Ids outside the block add nothing.
    const int bad[2] = {0, 99999}, pair[2] = {1, 1};
    EXPECT_EQ(classify_profile_loops(2, result, pair, bad, plane, &blk.b, 0), 0);
    EXPECT_EQ(result[1], -1);
    free_plane(&plane);
}

TEST(LoopNesting, ACircleOfRadiusTenTakesSixtyThreeSamples)
{
    Block blk(2);
    GCO_Conic* c = create_conic(0);
    c->type = 'a';
    c->hmajor = 10;
    c->end_angle = 2 * std::numbers::pi;
    mat3_identity(&c->orient);
    blk.put(0, GCO_CONIC, c);
    const double square[15] = {1, 1, 0, 2, 1, 0, 2, 2, 0, 1, 2, 0, 1, 1, 0};
    blk.put(1, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 5, square, 304));
    GCO_Plane* plane = plane_xy();
    const int counts[2] = {1, 1}, ids[2] = {0, 1};
    int result[2];
    units_factor = 1;
    Log_Capture log;
    progress_log.debug_on = 1;
    EXPECT_EQ(classify_profile_loops(2, result, counts, ids, plane, &blk.b, 1), 0);
    progress_log.debug_on = 0;
    // One traced step per polygon point: 63 round the circle, 4 round the square.
    const std::string text = log.text();
    int steps = 0;
    for (size_t at = text.find("sumAng\n"); at != std::string::npos;
         at = text.find("sumAng\n", at + 1))
        ++steps;
    EXPECT_EQ(steps, 63 + 4);
    EXPECT_EQ(result[1], 0);
    free_plane(&plane);
}

TEST(LoopNesting, StepsBetweenOppositeQuadrantsKeepTheirSideEitherWay)
{
    // A triangle round the origin whose first side jumps from the first quadrant to the third,
    // in both orientations; a pcurve square round the origin; a square far off.
    const double forward[12] = {1, 2, 0, -2, -1, 0, 1, -2, 0, 1, 2, 0};
    const double backward[12] = {1, 2, 0, 1, -2, 0, -2, -1, 0, 1, 2, 0};
    for (const double* triangle : {forward, backward}) {
        Block blk(3);
        blk.put(0, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 4, triangle, 304));
        const double at_origin[15] = {0, 0, 0, 0.1, 0, 0, 0.1, 0.1, 0, 0, 0.1, 0, 0, 0, 0};
        blk.put(1, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 5, at_origin, 304));
        const double pts[20] = {-3, -3, 0, 1, 3, -3, 0, 1, 3, 3, 0, 1, -3, 3, 0, 1, -3, -3, 0, 1};
        const double knots[5] = {0, 1, 2, 3, 4}, origin[3] = {0, 0, 0}, ext[2] = {0, 4};
        blk.put(2, GCO_PCURVE, create_pcurve(702, 1, 5, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0));
        GCO_Plane* plane = plane_xy();
        const int counts[3] = {1, 1, 1}, ids[3] = {0, 1, 2};
        int result[3];
        EXPECT_EQ(classify_profile_loops(3, result, counts, ids, plane, &blk.b, 0), 0);
        // The small square lies in the triangle and in the pcurve square (the later one
        // counts); the triangle lies in the pcurve square.
        EXPECT_EQ(result[1], 2);
        EXPECT_EQ(result[0], 2);
        EXPECT_EQ(result[2], -1);
        const int just_two[2] = {0, 1};
        int pair[2];
        EXPECT_EQ(classify_profile_loops(2, pair, counts, just_two, plane, &blk.b, 0), 0);
        EXPECT_EQ(pair[1], 0);
        free_plane(&plane);
    }
}
