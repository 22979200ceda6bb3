#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nx/read/profiles/contour_planes.h"
#include "tests/nx/read/profiles/plane_curves_fixture.h"

namespace {

using plane_curves_test::Plane_Curves_Test;

const double kPi = 4.0 * std::atan(1.0);
const double kR = std::sqrt(0.5);

void expect_plane(const double* got, const double* want)
{
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << "plane[" << k << "]";
}

class Contour_Plane_Test : public Plane_Curves_Test {};

// One arc of radius 2 from 0 to pi: the points at 0, 0.5 and 0.75 give the origin (2, 0, 0), u
// towards the top of the arc and the normal +z.
TEST_F(Contour_Plane_Test, OneCurveTakesItsPointsAtZeroHalfAndThreeQuartersFirst)
{
    const int id = arc(0, 0, 0, 2, 0, kPi);
    double plane[9] = {};
    std::string out =
        messages([&] { EXPECT_EQ(get_contour_plane(model_.slots(), &id, 1, plane), 0); });
    const double want[9] = {2, 0, 0, -kR, kR, 0, -kR, -kR, 0};
    expect_plane(plane, want);
    EXPECT_NE(out.find("<FEAT> : ncurves = 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("<FEAT> :  pts  = 2.000000 0.000000 0.000000\n"
                       "<FEAT> :         0.000000 2.000000 0.000000\n"
                       "<FEAT> :         -1.414214 1.414214 0.000000\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("<FEAT> :  gpln = 2.000000 0.000000 0.000000\n"
                       "<FEAT> :         -0.707107 0.707107 0.000000\n"
                       "<FEAT> :         -0.707107 -0.707107 0.000000\n"),
              std::string::npos)
        << out;
}

// Each case makes its curves; the plane's origin tells which points the successful attempt took.
struct Attempt_Case {
    const char* name;
    std::vector<std::vector<double>> polylines;
    double want[9];
};

const Attempt_Case kAttemptCases[] = {
    // A 4-segment polyline whose points at 0, 0.5 and 0.75 lie on a line: the second attempt
    // (0, 0.75, 1) gives origin (0, 0, 0); the third (0.25, 0.75, 1) would give (1, 0, 0).
    {"one curve, second attempt",
     {{0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 3, 3, 0}},
     {0, 0, 0, 1, 0, 0, 0, 1, 0}},
    // Two curves: points 1, 3 and 7 (curve 0 at 0.25 and 0.75, curve 1 at 0.5).
    {"two curves, first attempt",
     {{0, 0, 0, 4, 0, 0}, {4, 0, 0, 4, 4, 0}},
     {1, 0, 0, 1, 0, 0, 0, 1, 0}},
    // Point 7 (curve 1 at 0.5) on the line of curve 0: points 2, 4 and 8 (a = 1).
    {"two curves, second attempt",
     {{0, 0, 0, 4, 0, 0}, {4, 0, 0, 8, 0, 0, 8, 4, 0}},
     {2, 0, 0, 1, 0, 0, 0, 1, 0}},
    // Three curves: points 1, 5 and 11 (curve 0 at 0.25, curve 1 at 0, curve 2 at 0.25).
    {"three curves, first attempt",
     {{0, 0, 0, 0, 0, 4}, {0, 0, 4, 0, 4, 4}, {0, 4, 4, 0, 8, 4}},
     {0, 0, 1, 0, 0, 1, 0, 1, 0}},
};

TEST_F(Contour_Plane_Test, AttemptsTakeTheirPointsByIndex)
{
    for (const Attempt_Case& c : kAttemptCases) {
        SCOPED_TRACE(c.name);
        std::vector<int> ids;
        for (const auto& p : c.polylines) ids.push_back(polyline(p));
        double plane[9] = {};
        ASSERT_EQ(
            get_contour_plane(model_.slots(), ids.data(), static_cast<int>(ids.size()), plane), 0);
        expect_plane(plane, c.want);
    }
}

TEST_F(Contour_Plane_Test, NoPlaneLeavesThePlaneUntouched)
{
    const int a = line(0, 0, 0, 4, 0, 0), b = line(4, 0, 0, 8, 0, 0);
    const int both[2] = {a, b};
    const double before[9] = {9, 8, 7, 1, 0, 0, 0, 1, 0};
    double plane[9];
    std::copy(before, before + 9, plane);
    std::string out =
        messages([&] { EXPECT_EQ(get_contour_plane(model_.slots(), both, 2, plane), -1); });
    EXPECT_NE(out.find("<FEAT> : error -1 from create_3pt_plane\n"), std::string::npos) << out;
    expect_plane(plane, before);
    // An empty list fails at once; a slot that is no curve cannot be evaluated.
    EXPECT_EQ(get_contour_plane(model_.slots(), both, 0, plane), -1);
    const int empty = model_.add(GCO_POINT, nullptr);
    const int with_empty[2] = {a, empty};
    EXPECT_NE(get_contour_plane(model_.slots(), with_empty, 2, plane), 0);
    expect_plane(plane, before);
}

TEST_F(Contour_Plane_Test, TracesOnlyWithTheDebugSwitch)
{
    const int a = line(0, 0, 0, 4, 0, 0), b = line(4, 0, 0, 4, 4, 0);
    const int both[2] = {a, b};
    double plane[9];
    nx_reader_environment.debug = false;
    EXPECT_EQ(messages([&] { EXPECT_EQ(get_contour_plane(model_.slots(), both, 2, plane), 0); }),
              "");
}

class Limit_Plane_Test : public Plane_Curves_Test {};

TEST_F(Limit_Plane_Test, OriginMovesAlongTheDirection)
{
    const double plane[9] = {1, 2, 3, 1, 0, 0, 0, 1, 0};
    const struct {
        double distance, direction[3], origin[3];
    } cases[] = {
        {20, {0, 0, 1}, {1, 2, 23}},
        {5, {0.6, 0.8, 0}, {4, 6, 3}},
        {-2.5, {0, 0, 1}, {1, 2, 0.5}},
        {0, {0, 0, 1}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        double out[9] = {};
        EXPECT_EQ(get_limit_plane(plane, c.distance, c.direction, out), 0);
        const double want[9] = {c.origin[0], c.origin[1], c.origin[2], 1, 0, 0, 0, 1, 0};
        expect_plane(out, want);
    }
    // In place: the result written over the plane it was moved from.
    double same[9] = {1, 2, 3, 0, 1, 0, 0, 0, 1};
    const double up[3] = {1, 0, 0};
    std::string out = messages([&] { EXPECT_EQ(get_limit_plane(same, 10, up, same), 0); });
    const double want[9] = {11, 2, 3, 0, 1, 0, 0, 0, 1};
    expect_plane(same, want);
    EXPECT_EQ(out, "<FEAT> -  pln = 11.000000 2.000000 3.000000\n"
                   "<FEAT> -        0.000000 1.000000 0.000000\n"
                   "<FEAT> -        0.000000 0.000000 1.000000\n");
    EXPECT_EQ(get_limit_plane(nullptr, 1, up, same), -1);
}

TEST_F(Limit_Plane_Test, ProfileLimitPointIsTheMiddleMovedAndTheVectorToTheEnd)
{
    const int id = line(0, 0, 0, 4, 2, 0);
    const double up[3] = {0, 0, 1};
    double point[3] = {}, vector[3] = {};
    std::string out =
        messages([&] { get_profile_limit_point(model_.slots(), id, up, 10, point, vector); });
    EXPECT_NEAR(point[0], 2, 1e-15);
    EXPECT_NEAR(point[1], 1, 1e-15);
    EXPECT_NEAR(point[2], 10, 1e-15);
    EXPECT_NEAR(vector[0], 2, 1e-15);
    EXPECT_NEAR(vector[1], 1, 1e-15);
    EXPECT_NEAR(vector[2], 0, 1e-15);
    EXPECT_EQ(out, "<FEAT> :  pts  = 0.000000 0.000000 0.000000\n"
                   "<FEAT> :  pts  = 2.000000 1.000000 0.000000\n"
                   "<FEAT> :  pts  = 4.000000 2.000000 0.000000\n"
                   "<FEAT> :  vec  = 2.000000 1.000000 0.000000\n"
                   "<FEAT> :  pt   = 2.000000 1.000000 10.000000\n");
    // A slot that is no curve: the outputs stay as they were.
    const int empty = model_.add(GCO_POINT, nullptr);
    double p2[3] = {7, 7, 7}, v2[3] = {8, 8, 8};
    get_profile_limit_point(model_.slots(), empty, up, 10, p2, v2);
    EXPECT_EQ(p2[0], 7);
    EXPECT_EQ(v2[2], 8);
}

} // namespace
