// Small segment removal on a quadratic working curve in patch-index space
// over the identity surface (3D length = (u, v) length), tolerance 0.1, one
// model unit a millimetre: a short last segment under 0.01 goes anyway.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/catia4/write/solids/patch_form/pcurve_fix_fixtures.h"

namespace {

using namespace pcurve_fix_test;

constexpr double TOL = 0.1;

// Quadratic segments between junctions at the given u (v = 0.5), each inner
// point at the middle of its segment.
std::vector<double> along_u(const std::vector<double>& us)
{
    std::vector<double> uv = {us[0], 0.5};
    for (size_t j = 1; j < us.size(); ++j)
        uv.insert(uv.end(), {(us[j - 1] + us[j]) / 2, 0.5, us[j], 0.5});
    return uv;
}

std::vector<double> junction_us(const Pcurve_Work& c)
{
    std::vector<double> us;
    for (int i = 0; i < c.n; i += c.d) us.push_back(c.pts[2 * i]);
    return us;
}

struct Small_Case {
    const char* name;
    bool plane, vantry;
    std::vector<double> us;
    int want_result;
    std::vector<double> want_us;
    const char* message; // expected on the error channel, or null
};

const Small_Case small_cases[] = {
    {"alone", false, false, {0.5, 0.52}, PCURVE_FIX_ALL_TOO_SMALL, {0.5, 0.52}, nullptr},
    // the short segment 1.02 .. 1.08 lies in patch 1, its neighbours' middles in
    // patches 0 and 2: it stays on a patch surface and merges into the next on a plane
    {"kept between patches",
     false,
     false,
     {0.2, 1.02, 1.08, 3.5},
     PCURVE_FIX_SMALL_SEGMENT_KEPT,
     {0.2, 1.02, 1.08, 3.5},
     "Edge curve segment too small 0.060000 but cannot be removed\n"},
    {"plane merges", true, false, {0.2, 1.02, 1.08, 3.5}, PCURVE_FIXED, {0.2, 1.02, 3.5}, nullptr},
    // a short first segment that cannot merge goes only under vantry_min
    {"first kept",
     false,
     false,
     {0.97, 1.03, 3.5},
     PCURVE_FIX_SMALL_SEGMENT_KEPT,
     {0.97, 1.03, 3.5},
     "Edge curve segment too small 0.060000 but cannot be removed\n"},
    {"first under vantry", false, true, {0.97, 1.03, 3.5}, PCURVE_FIXED, {1.03, 3.5}, nullptr},
    // a short last segment: kept at 0.05, dropped under 0.01 mm or under vantry_min
    {"last kept",
     false,
     false,
     {0.0, 1.97, 2.02},
     PCURVE_FIX_SMALL_SEGMENT_KEPT,
     {0.0, 1.97, 2.02},
     "Edge curve segment too small 0.050000 but cannot be removed\n"},
    {"last under 0.01", false, false, {0.0, 1.97, 1.975}, PCURVE_FIXED, {0.0, 1.97}, nullptr},
    {"last under vantry", false, true, {0.0, 1.97, 2.02}, PCURVE_FIXED, {0.0, 1.97}, nullptr},
    // after a merge the same place is examined again: 0.04 then 0.08 go
    {"two in a row", false, false, {0.1, 0.14, 0.18, 0.9}, PCURVE_FIXED, {0.1, 0.9}, nullptr},
    // a middle on the boundary (1.0) counts on the side of the neighbour it merges into
    {"middle on a boundary",
     false,
     false,
     {1.5, 1.02, 0.98, 0.5},
     PCURVE_FIXED,
     {1.5, 1.02, 0.5},
     nullptr},
};

class Small_Segments : public testing::TestWithParam<Small_Case> {};

TEST_P(Small_Segments, MergeKeepOrReport)
{
    const Small_Case& c = GetParam();
    Settings_Scope scope;
    catia_write_settings.vantry_min = c.vantry ? 0.5 : 0.0;
    Block block(2);
    if (c.plane)
        block.put(1, GCO_PLANE, identity_plane());
    else
        block.put(1, GCO_PSURFACE, identity_surface(4, 4));
    Work_Curve w(2, along_u(c.us));
    Log_Capture log;
    EXPECT_EQ(
        remove_small_pcurve_segments(&w.c, block.slots() + 1, TOL, current_pcurve_fix_settings()),
        c.want_result);
    EXPECT_EQ(junction_us(w.c), c.want_us);
    // the curve stays Bezier-split: 2 s + 1 points, (s + 1) 2 knots, inner points kept
    EXPECT_EQ(w.c.n, 2 * static_cast<int>(c.want_us.size()) - 1);
    std::vector<double> want_knots;
    for (size_t j = 0; j < c.want_us.size(); ++j) want_knots.insert(want_knots.end(), {0, 0});
    EXPECT_EQ(w.knots().size(), want_knots.size());
    if (c.message != nullptr)
        EXPECT_TRUE(log.has(c.message)) << log.text();
    else
        EXPECT_FALSE(log.has("too small")) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Cases, Small_Segments, testing::ValuesIn(small_cases), Case_Name());

// A merge takes the short segment's inner point and end with it, and its
// breakpoint's knots; the neighbour keeps its own inner point.
TEST(SmallSegments, AMergeRemovesTheRightPointsAndKnots)
{
    Settings_Scope scope;
    Block block(2);
    block.put(1, GCO_PLANE, identity_plane());
    Work_Curve w(2, along_u({0.2, 1.02, 1.08, 3.5}), {}, {1, 2, 3, 4, 5, 6, 7});
    ASSERT_EQ(
        remove_small_pcurve_segments(&w.c, block.slots() + 1, TOL, current_pcurve_fix_settings()),
        PCURVE_FIXED);
    expect_points(w.points(), {0.2, 0.5, 0.61, 0.5, 1.02, 0.5, 2.29, 0.5, 3.5, 0.5}, 1e-12);
    EXPECT_EQ(w.weights(), (std::vector<double>{1, 2, 3, 6, 7}));
    EXPECT_EQ(w.knots(), (std::vector<double>{0, 0, 1, 1, 3, 3}));
}

TEST(SmallSegments, JunctionsThatCannotBeEvaluatedLeaveTheCurve)
{
    Settings_Scope scope;
    Block block(2); // slot 1 empty: no surface
    Work_Curve w(2, along_u({0.5, 0.52, 1.5}));
    const std::vector<double> before = w.points();
    Log_Capture log;
    EXPECT_EQ(
        remove_small_pcurve_segments(&w.c, block.slots() + 1, TOL, current_pcurve_fix_settings()),
        PCURVE_FIX_SMALL_SEGMENT_KEPT);
    EXPECT_EQ(w.points(), before);
    EXPECT_TRUE(log.has("  Failure to evaluate edge curve segments end points\n"));
}

} // namespace
