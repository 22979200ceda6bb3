// Crossings of one Bezier segment with the interior breakpoints of a surface,
// as knot values of the segment.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/catia4/write/solids/patch_form/pcurve_fix_fixtures.h"

namespace {

using namespace pcurve_fix_test;

std::vector<double> crossings(const std::vector<double>& uv, const std::vector<double>& knots,
                              const Breakpoint_Table& u, const Breakpoint_Table& v)
{
    Pcurve_Fix_Settings s;
    s.model_dimension = 1e4;
    std::vector<double> out;
    const int d = static_cast<int>(uv.size() / 2) - 1;
    find_segment_patch_crossings(uv.data(), nullptr, knots.data(), d, 0, u, v, 0, 0, s, &out);
    return out;
}

TEST(SegmentPatchCrossings, KnotValuesUFirstThenV)
{
    // the cubic line (0.2, 0.1) .. (2.6, 1.7) with linear speed over knots 2 .. 4:
    // u = 1 at t = 1/3, u = 2 at t = 3/4, v = 1 at t = 9/16
    const std::vector<double> uv = {0.2, 0.1, 1.0, 0.6333333333333333, 1.8, 1.1666666666666667,
                                    2.6, 1.7};
    const std::vector<double> knots = {2, 2, 2, 4, 4, 4};
    const std::vector<double> got = crossings(uv, knots, whole_table(3), whole_table(2));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0], 2 + 2.0 / 3.0, 1e-9);
    EXPECT_NEAR(got[1], 2 + 1.5, 1e-9);
    EXPECT_NEAR(got[2], 2 + 2 * 9.0 / 16.0, 1e-9);
}

TEST(SegmentPatchCrossings, ADirectionOfOnePatchIsNotSearched)
{
    const std::vector<double> uv = {0.2, 0.1, 1.0, 0.6333333333333333, 1.8, 1.1666666666666667,
                                    2.6, 1.7};
    const std::vector<double> knots = {0, 0, 0, 1, 1, 1};
    const Breakpoint_Table one = table_of({0, 3});
    EXPECT_EQ(crossings(uv, knots, one, whole_table(2)).size(), 1u);
    EXPECT_EQ(crossings(uv, knots, whole_table(3), table_of({0, 2})).size(), 2u);
    EXPECT_TRUE(crossings(uv, knots, one, table_of({0, 2})).empty());
}

TEST(SegmentPatchCrossings, OnlyAMonotonicSegmentIsSkippedByItsEnds)
{
    // u = 6 t (1 - t) + 0.2: both ends below the boundary u = 1, crossing it twice
    const std::vector<double> uv = {0.2, 0.1, 2.2, 0.2, 2.2, 0.3, 0.2, 0.4};
    const std::vector<double> knots = {0, 0, 0, 1, 1, 1};
    const std::vector<double> got = crossings(uv, knots, whole_table(2), whole_table(1));
    const double r = std::sqrt(1.0 - 4.0 * 0.8 / 6.0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(std::fmin(got[0], got[1]), (1 - r) / 2, 1e-9);
    EXPECT_NEAR(std::fmax(got[0], got[1]), (1 + r) / 2, 1e-9);
    // a segment ending on the boundary gives no crossing there
    const std::vector<double> ends = {0.2, 0.1, 0.5, 0.2, 0.8, 0.3, 1.0, 0.4};
    EXPECT_TRUE(crossings(ends, knots, whole_table(2), whole_table(1)).empty());
}

} // namespace
