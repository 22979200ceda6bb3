#include "parasolid/convert/collapsed_spans.h"

#include "tests/parasolid/convert/convert_test_support.h"

using namespace convert_test;

namespace {

// A bicubic surface of 10 columns (u knots 0 0 0 1 1 1 2 2 2 3 3 3: knots 1 and 2 triple) and 4
// rows (a single Bezier span in v), whose first row has the given x values at y = 0 and every
// other row lies at y = 1, 2, 3 along a plain line.
GCO_Psurface* bicubic_with_first_row(const std::vector<double>& x0)
{
    const int nc = 10, nr = 4;
    std::vector<double> net;
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c) {
            const double x = r == 0 ? x0[c] : c / 3.0;
            net.insert(net.end(), {x, double(r), 0.0, 1.0});
        }
    const double uk[12] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}, vk[6] = {0, 0, 0, 1, 1, 1};
    const double origin[3] = {0, 0, 0};
    return create_psurface(GCO_PSURFACE_NURBS, 3, 3, nc, nr, net.data(), 0.0, uk, vk, origin, 0, 0,
                           0, 0, 0, 0, 0);
}

double row0_x(GCO_Psurface* ps, int c)
{
    return ps->rows[0][4 * c];
}

TEST(CollapsedSpans, CubicSpanOpensTowardsTheNextDistinctPoint)
{
    GCO_Psurface* ps = bicubic_with_first_row({0, 0.3, 0.6, 1, 1, 1, 1, 2, 2.5, 3});
    EXPECT_EQ(fix_psurface_collapsed_spans(ps, 0.001), 1);
    const double expected[10] = {0, 0.3, 0.6, 1, 1.002, 1.004, 1.006, 2, 2.5, 3};
    for (int c = 0; c < 10; ++c) EXPECT_NEAR(row0_x(ps, c), expected[c], 1e-12) << c;
    // Knots, weights and the other rows stay.
    EXPECT_DOUBLE_EQ(ps->uknots[3], 1.0);
    EXPECT_DOUBLE_EQ(ps->rows[0][4 * 5 + 3], 1.0);
    EXPECT_DOUBLE_EQ(ps->rows[1][4 * 5], 5.0 / 3.0);
    free_psurface(&ps);
}

TEST(CollapsedSpans, CloseNeighbourSpacesTheMovedPointsEvenly)
{
    GCO_Psurface* ps = bicubic_with_first_row({0, 0.3, 0.6, 1, 1, 1, 1, 1.005, 2.5, 3});
    EXPECT_EQ(fix_psurface_collapsed_spans(ps, 0.001), 1);
    EXPECT_NEAR(row0_x(ps, 4), 1.00125, 1e-12);
    EXPECT_NEAR(row0_x(ps, 5), 1.0025, 1e-12);
    EXPECT_NEAR(row0_x(ps, 6), 1.00375, 1e-12);
    free_psurface(&ps);
}

TEST(CollapsedSpans, LastColumnIsSearchedToo)
{
    // The same line as the last column of a surface: rows by v.
    const std::vector<double> x = {0, 0.3, 0.6, 1, 1, 1, 1, 2, 2.5, 3};
    std::vector<double> net;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 2; ++c)
            net.insert(net.end(), {c == 1 ? x[r] : r / 3.0, double(c), 0, 1});
    const double uk[2] = {0, 1}, vk[12] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3},
                 origin[3] = {0, 0, 0};
    GCO_Psurface* ps = create_psurface(GCO_PSURFACE_NURBS, 1, 3, 2, 10, net.data(), 0.0, uk, vk,
                                       origin, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(fix_psurface_collapsed_spans(ps, 0.001), 1);
    EXPECT_NEAR(ps->rows[4][4], 1.002, 1e-12);
    EXPECT_NEAR(ps->rows[6][4], 1.006, 1e-12);
    EXPECT_DOUBLE_EQ(ps->rows[4][0], 4.0 / 3.0);
    free_psurface(&ps);
}

TEST(CollapsedSpans, EdgeCases)
{
    struct Case {
        const char* name;
        std::vector<double> x;
        int result;
    };
    const Case cases[] = {
        {"no collapsed span", {0, 0.3, 0.6, 1, 1.3, 1.6, 2, 2.3, 2.6, 3}, 0},
        {"a collapsed first span stays", {1, 1, 1, 1, 1.3, 1.6, 2, 2.3, 2.6, 3}, 0},
        {"a collapsed last span", {0, 0.3, 0.6, 1, 1.3, 1.6, 2, 2, 2, 2}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GCO_Psurface* ps = bicubic_with_first_row(c.x);
        EXPECT_EQ(fix_psurface_collapsed_spans(ps, 0.001), c.result);
        if (c.result == 0) {
            for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(row0_x(ps, k), c.x[k]);
        }
        free_psurface(&ps);
    }
}

TEST(CollapsedSpans, SurfaceWithoutKnotListsIsLeft)
{
    std::vector<double> net;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) net.insert(net.end(), {c < 2 ? 0.0 : 1.0, double(r), 0, 1});
    GCO_Psurface* ps = create_psurface(GCO_PSURFACE_BSPLINE, 3, 3, 4, 4, net.data(), 0.0);
    EXPECT_EQ(fix_psurface_collapsed_spans(ps, 0.001), 0);
    free_psurface(&ps);
}

TEST(CollapsedSpans, QuarticSpanMovesBothWays)
{
    // p = 4, h = 2: k1 = 1 point moves back, k2 = 2 + passed forward. One row of 13 points:
    // knots 0 x4, 1 x4, 2 x4, 3 x4 (stored 16 = 13 + 4 - 1); span 2 (points 4 .. 8) collapsed.
    std::vector<double> x = {0, 0.25, 0.5, 0.75, 1, 1, 1, 1, 1, 2.25, 2.5, 2.75, 3};
    const int nc = 13, nr = 2;
    std::vector<double> net;
    for (int r = 0; r < nr; ++r)
        for (int c = 0; c < nc; ++c)
            net.insert(net.end(), {r == 0 ? x[c] : c / 4.0, double(r), 0, 1});
    const double uk[16] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}, vk[2] = {0, 1};
    const double origin[3] = {0, 0, 0};
    GCO_Psurface* ps = create_psurface(GCO_PSURFACE_NURBS, 4, 1, nc, nr, net.data(), 0.0, uk, vk,
                                       origin, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(fix_psurface_collapsed_spans(ps, 0.001), 1);
    // base = c + h - 1 = 5: point 4 moves back 0.002 towards point 3; forward from q = 7 the
    // search passes point 8 and stops at 9, k2 = 3: points 6, 7, 8 move 0.002, 0.004, 0.006.
    EXPECT_NEAR(ps->rows[0][4 * 4], 0.998, 1e-12);
    EXPECT_NEAR(ps->rows[0][4 * 5], 1.0, 1e-12);
    EXPECT_NEAR(ps->rows[0][4 * 6], 1.002, 1e-12);
    EXPECT_NEAR(ps->rows[0][4 * 8], 1.006, 1e-12);
    free_psurface(&ps);
}

} // namespace
