// Seam unwrapping of (u, v) lists by whole periods.
#include "geometry/edge_curves/uv_unwrap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Unwrap_Case {
    const char* name;
    std::vector<double> in, out;
};

// u values on a box of 0 .. 1 in u (and 0 .. 1 in v, v kept at 0.5).
std::vector<double> unwrap_u(const std::vector<double>& u, int uclosed = 1, int vclosed = 0)
{
    std::vector<double> uv;
    for (double x : u) uv.insert(uv.end(), {x, 0.5});
    unwrap_closed_uv_values(uv.data(), static_cast<int>(u.size()), uclosed, vclosed,
                            UvBox{0.0, 0.0, 1.0, 1.0});
    std::vector<double> back;
    for (size_t i = 0; i < u.size(); ++i) {
        EXPECT_DOUBLE_EQ(uv[2 * i + 1], 0.5);
        back.push_back(uv[2 * i]);
    }
    return back;
}

} // namespace

TEST(UnwrapClosedUvValues, ShiftsByWholePeriods)
{
    const Unwrap_Case cases[] = {
        {"no jump outside the box", {1.2, 1.5, 1.9, 2.3}, {1.2, 1.5, 1.9, 2.3}},
        {"seam near the end, mean inside", {0.7, 0.8, 0.9, 0.05}, {0.7, 0.8, 0.9, 1.05}},
        {"seam early, recentred", {0.8, 0.9, 0.05, 0.15, 0.25}, {-0.2, -0.1, 0.05, 0.15, 0.25}},
        {"isolated value lifted alone", {0.8, 0.9, 0.02, 0.95, 0.97}, {0.8, 0.9, 1.02, 0.95, 0.97}},
        {"upward seam", {0.3, 0.2, 0.1, 0.95, 0.85}, {0.3, 0.2, 0.1, -0.05, -0.15}},
        {"jump of 1.6 periods moves by 2", {0.2, 1.8}, {0.2, -0.2}},
        {"jump of 1.4 periods moves by 1", {0.2, 1.6}, {0.2, 0.6}},
        {"jump of 2.7 periods moves by 3", {0.2, 2.9}, {0.2, -0.1}},
        {"one pair", {0.9}, {0.9}},
    };
    for (const Unwrap_Case& c : cases) {
        const std::vector<double> got = unwrap_u(c.in);
        ASSERT_EQ(got.size(), c.out.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.out[i], 1e-12) << c.name;
    }
}

TEST(UnwrapClosedUvValues, FlagsChooseTheDirections)
{
    // Both flags 0: nothing; the v flag alone treats v only, on its own period.
    EXPECT_EQ(unwrap_u({0.7, 0.8, 0.9, 0.05}, 0, 0), (std::vector<double>{0.7, 0.8, 0.9, 0.05}));
    std::vector<double> uv = {0.9, 3.0, 0.05, 0.4, 0.1, 0.6};
    EXPECT_EQ(unwrap_closed_uv_values(uv.data(), 3, 0, 1, UvBox{0.0, 0.0, 1.0, 3.2}), 0);
    EXPECT_DOUBLE_EQ(uv[0], 0.9);
    EXPECT_DOUBLE_EQ(uv[2], 0.05);
    // 3.0, 3.6, 3.8 after the walk; their mean lies above 3.2: one period back
    EXPECT_NEAR(uv[1], -0.2, 1e-12);
    EXPECT_NEAR(uv[3], 0.4, 1e-12);
    EXPECT_NEAR(uv[5], 0.6, 1e-12);
}
