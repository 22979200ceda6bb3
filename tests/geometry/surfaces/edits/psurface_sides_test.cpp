#include "geometry/surfaces/edits/psurface_sides.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

const double* P(const GCO_Psurface* ps, int i, int j)
{
    return ps->rows[i] + 4 * j;
}

// A 3 x 3 bilinear-free net with distinct points: P[i][j] = (j, i, i * j).
GCO_Psurface* grid3()
{
    return make_net(2, 2, {0, 0, 1, 1}, {0, 0, 1, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), double(i * j)};
    });
}

TEST(PsurfaceCollapse, CornerSidesAveragedTogetherOrIndependently)
{
    // (1, 1): column 0 and row 0 share one point, the mean of nrows + ncols points
    // (the corner counted twice): x = (0*3 + 0+1+2) / 6, y = (0+1+2 + 0*3) / 6, z = 0.
    GCO_Psurface* ps = grid3();
    psurface_collapse_degenerate_sides(ps, 1, 1);
    for (int k = 0; k < 3; ++k) {
        for (const double* q : {P(ps, k, 0), P(ps, 0, k)}) {
            EXPECT_DOUBLE_EQ(q[0], 0.5);
            EXPECT_DOUBLE_EQ(q[1], 0.5);
            EXPECT_DOUBLE_EQ(q[2], 0.0);
        }
    }
    EXPECT_DOUBLE_EQ(P(ps, 1, 1)[2], 1.0);
    free_psurface(&ps);

    // (3, 2) and (1, 3) move nothing.
    for (auto codes : {std::pair{3, 2}, std::pair{1, 3}}) {
        ps = grid3();
        psurface_collapse_degenerate_sides(ps, codes.first, codes.second);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_DOUBLE_EQ(P(ps, i, j)[2], double(i * j));
        free_psurface(&ps);
    }

    // One direction only: each side onto its own mean (column 2: x 2, y 1, z 2).
    ps = grid3();
    psurface_collapse_degenerate_sides(ps, 2, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(P(ps, i, 2)[0], 2.0);
        EXPECT_DOUBLE_EQ(P(ps, i, 2)[1], 1.0);
        EXPECT_DOUBLE_EQ(P(ps, i, 2)[2], 2.0);
        EXPECT_DOUBLE_EQ(P(ps, i, 0)[1], double(i)); // column 0 untouched
    }
    free_psurface(&ps);

    // A two-column linear direction with both sides named would become a line.
    ps = make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), 0};
    });
    psurface_collapse_degenerate_sides(ps, 3, 0);
    EXPECT_DOUBLE_EQ(P(ps, 1, 1)[0], 1.0);
    free_psurface(&ps);
}

TEST(PsurfaceFilter, SmallCurveLosesItsFlagPoleKeepsIt)
{
    struct Case {
        const char* name;
        std::vector<double> side, neighbour; // column 0 and column 1, three points each
        int expect;
    };
    const Case cases[] = {
        // side runs with its neighbour and never turns: a small curve
        {"small curve", {0, 0, 0, 0, 1e-3, 0, 0, 2e-3, 0}, {1, 0, 0, 1, 1, 0, 1, 2, 0}, 0},
        // chord perpendicular to the neighbour's chord: dot product 0 keeps the flag
        {"perpendicular", {0, 0, 0, 0, 0, 1e-3, 0, 0, 2e-3}, {1, 0, 0, 1, 1, 0, 1, 2, 0}, 1},
        // polygon turns back: a pole with rounding noise
        {"turns back", {0, 0, 0, 0, 2e-3, 0, 0, 1e-3, 0}, {1, 0, 0, 1, 1, 0, 1, 2, 0}, 1},
    };
    for (const Case& c : cases) {
        GCO_Psurface* ps = make_net(1, 2, {0, 1}, {0, 0, 1, 1}, [&](int i, int j) {
            const std::vector<double>& s = j == 0 ? c.side : c.neighbour;
            return std::vector<double>{s[3 * i], s[3 * i + 1], s[3 * i + 2]};
        });
        int u = 1, v = 0;
        psurface_filter_degenerate_sides(ps, &u, &v);
        EXPECT_EQ(u, c.expect) << c.name;
        free_psurface(&ps);
    }
}

TEST(ReversePsurfaceU, KnotsReflectedRowsReversedCacheCleared)
{
    GCO_Psurface* ps = make_net(2, 1, {0, 0, 1, 3, 3}, {0, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), double(j * j), 1.0 + j};
    });
    ps->rational = 1;
    ps->degenerate_code = 5;
    const double uv[2] = {0.7, 0.4}, uv_rev[2] = {3.0 - 0.7, 0.4};
    double before[3], after[3];
    ASSERT_EQ(eval_psurface_pts(ps, 1, uv, before), 0);
    reverse_psurface_u(ps);
    const double expect[5] = {0, 0, 2, 3, 3};
    for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(ps->uknots[k], expect[k]);
    EXPECT_EQ(ps->degenerate_code, 0);
    EXPECT_DOUBLE_EQ(P(ps, 0, 0)[3], 4.0); // weights travel with their points
    ASSERT_EQ(eval_psurface_pts(ps, 1, uv_rev, after), 0);
    EXPECT_LT(dist(before, after), 1e-12);
    free_psurface(&ps);
}

TEST(ReversePlane, OtherSideStaysRightHandedTwiceIsIdentity)
{
    GCO_Plane* pl = plane_xy();
    reverse_plane(pl);
    EXPECT_DOUBLE_EQ(pl->c, -1.0);
    EXPECT_DOUBLE_EQ(pl->vvec.y, -1.0);
    // uvec x vvec = normal
    EXPECT_DOUBLE_EQ(pl->uvec.x * pl->vvec.y - pl->uvec.y * pl->vvec.x, pl->c);
    reverse_plane(pl);
    GCO_Plane* ref = plane_xy();
    EXPECT_TRUE(plane_equal(pl, ref));
    free_plane(&pl);
    free_plane(&ref);
}

TEST(PsurfaceCloseSides, LastColumnAndRowTakeTheFirst)
{
    GCO_Psurface* ps = grid3();
    P(ps, 0, 0);
    ps->rows[1][3] = 7.0; // a weight that must stay
    psurface_close_sides(ps, 1, 1);
    for (int i = 0; i < 3; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(P(ps, i, 2)[c], P(ps, i, 0)[c]);
    for (int j = 0; j < 3; ++j)
        for (int c = 0; c < 3; ++c) EXPECT_DOUBLE_EQ(P(ps, 2, j)[c], P(ps, 0, j)[c]);
    EXPECT_DOUBLE_EQ(ps->rows[1][3], 7.0);
    free_psurface(&ps);
}

TEST(TidyPsurfaceCorners, SnapsStrictlyWithinTolerance)
{
    const double t = 1e-6;
    const std::vector<double> row0 = {0, 1e-9, 5, 10, 10 - 1e-9, 10};
    GCO_Psurface* ps = make_net(1, 1, uniform_knots(6, 1), {0, 1}, [&](int i, int j) {
        return std::vector<double>{row0[j], double(i), 0};
    });
    tidy_psurface_corners(ps, t);
    EXPECT_EQ(P(ps, 0, 1)[0], 0.0);
    EXPECT_EQ(P(ps, 0, 2)[0], 5.0);
    EXPECT_EQ(P(ps, 0, 4)[0], 10.0);
    free_psurface(&ps);

    // A difference of exactly t (a power of two, so exact) stays; a corner
    // 5e-7 from zero becomes zero.
    const double tt = 1.0 / 1048576.0;
    ps = make_net(1, 1, {0, 1}, {0, 1}, [&](int i, int j) {
        if (j == 0) return std::vector<double>{5e-7, double(i), 0};
        return std::vector<double>{i == 0 ? 0.25 : 0.25 + tt, double(i), 0};
    });
    tidy_psurface_corners(ps, tt);
    EXPECT_EQ(P(ps, 0, 0)[0], 0.0);
    EXPECT_EQ(P(ps, 1, 1)[0], 0.25 + tt);
    free_psurface(&ps);

    // A single row: the column steps have nothing to do.
    ps = make_net(1, 1, uniform_knots(3, 1), {0}, [](int, int j) {
        return std::vector<double>{double(j), 1e-8, 0};
    });
    ASSERT_EQ(ps->nrows, 1);
    tidy_psurface_corners(ps, t);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(P(ps, 0, j)[1], 0.0);
    free_psurface(&ps);
}

TEST(ReverseSweptSurfaces, TwiceRestoresAndSurfaceDispatchReverses)
{
    GCO_String* gen = line_string(1, 0, 0, 2, 0, 1);
    GCO_Srev* s = srev_about_z(GCO_STRING, gen, 0.0, kPi);
    GCO_Srev* ref = copy_srevolution(&s);
    reverse_srev(s);
    const GCO_String* g = static_cast<GCO_String*>(s->generator->curve);
    EXPECT_DOUBLE_EQ(g->sections[0].points[0], 2.0);
    EXPECT_DOUBLE_EQ(s->axis->sections[0].points[2], 1.0);
    reverse_srev(s);
    EXPECT_TRUE(srevolution_equal(s, ref));

    Block m(1);
    m.put(0, GCO_SREVOLUTION, s);
    reverse_surface(&m[0]);
    EXPECT_DOUBLE_EQ(static_cast<GCO_String*>(s->generator->curve)->sections[0].points[0], 2.0);
    free_srevolution(&ref);
}

TEST(ZeroWeightSum, RationalPsurfaceRefusesInsteadOfDividing)
{
    // weights 1 and -1 along u cancel at u = 0.5 on a linear net
    GCO_Psurface* ps = make_net(
        1, 1, {0, 1}, {0, 1},
        [](int i, int j) {
            return std::vector<double>{double(j), double(i), 0, j == 0 ? 1.0 : -1.0};
        },
        true);
    const double uv[4] = {0.25, 0.5, 0.5, 0.5};
    double out[18];
    EXPECT_EQ(eval_psurface_pts(ps, 2, uv, out), -1);
    EXPECT_EQ(eval_psurface_pts_derivs(ps, 2, uv, out), -1);
    free_psurface(&ps);
}

TEST(SrevDefaultDegenerateFlags, EndWithin1e5OfTheAxis)
{
    struct Case {
        double off;
        int ucode;
    };
    for (const Case c : {Case{5e-6, 1}, Case{2e-5, 0}}) {
        GCO_String* gen = line_string(c.off, 0, 0, 1, 0, 1);
        Block m(1);
        m.put(0, GCO_SREVOLUTION, srev_about_z(GCO_STRING, gen, 0.0, 2 * kPi));
        int u = -1, v = -1;
        UvBox box;
        surface_degenerate_flags_default(m.slots(), 0, &u, &v, &box);
        EXPECT_EQ(u, c.ucode) << c.off;
        EXPECT_EQ(v, 0);
    }
}

} // namespace
