// Unwrapping of (u, v) lists across the seam of a closed surface, checked on
// the period 0 .. 1: jumps of more than half a period are removed by whole
// periods, an isolated value is lifted alone, and the list is brought back
// when its mean leaves the range.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/edge_curves/uv_unwrap.h"

namespace {

// u values with v 0.5 each, unwrapped in u only; the u values come back.
std::vector<double> unwrap_u(const std::vector<double>& u)
{
    std::vector<double> uv;
    for (double x : u) uv.insert(uv.end(), {x, 0.5});
    EXPECT_EQ(
        unwrap_closed_uv_values(uv.data(), static_cast<int>(u.size()), 1, 0, UvBox{0, 0, 1, 1}), 0);
    std::vector<double> out;
    for (size_t i = 0; i < u.size(); ++i) {
        EXPECT_EQ(uv[2 * i + 1], 0.5);
        out.push_back(uv[2 * i]);
    }
    return out;
}

} // namespace

TEST(UnwrapClosedUvValuesChecks, SeamCrossingsOnAUnitPeriod)
{
    struct Case {
        const char* what;
        std::vector<double> u, want;
    };
    const Case cases[] = {
        {"across the seam", {0.7, 0.8, 0.9, 0.05}, {0.7, 0.8, 0.9, 1.05}},
        {"recentred", {0.8, 0.9, 0.05, 0.15, 0.25}, {-0.2, -0.1, 0.05, 0.15, 0.25}},
        {"one value lifted", {0.8, 0.9, 0.02, 0.95, 0.97}, {0.8, 0.9, 1.02, 0.95, 0.97}},
        {"just over 1.5 periods", {0.5, 2.05}, {0.5, 0.05}},
        {"no jump, outside the box", {1.2, 1.5, 1.6}, {1.2, 1.5, 1.6}},
        {"one pair", {0.9}, {0.9}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = unwrap_u(c.u);
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-12) << c.what;
    }
}

TEST(UnwrapClosedUvValuesChecks, DirectionsByTheirFlags)
{
    const std::vector<double> start{0.9, 0.7, 0.05, 0.8};
    std::vector<double> uv = start;
    EXPECT_EQ(unwrap_closed_uv_values(uv.data(), 2, 0, 0, UvBox{0, 0, 1, 1}), 0);
    EXPECT_EQ(uv, start) << "both flags 0";
    EXPECT_EQ(unwrap_closed_uv_values(uv.data(), 2, 0, 1, UvBox{0, 0, 1, 1}), 0);
    EXPECT_EQ(uv[2], 0.05) << "u left alone";
    EXPECT_NEAR(uv[3], 0.8, 1e-15) << "no v jump above half a period";
    EXPECT_EQ(unwrap_closed_uv_values(uv.data(), 2, 1, 1, UvBox{0, 0, 1, 1}), 0);
    EXPECT_NEAR(uv[2], 1.05, 1e-12);
}
