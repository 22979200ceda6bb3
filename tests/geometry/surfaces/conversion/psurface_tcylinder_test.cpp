// Psurfaces recognised as tabulated cylinders, and the removal of needless
// C0 knots from pcurves.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/conversion/psurface_tcylinder.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/progress_capture.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// A bicubic 4 x 4 net on uniform knots from a point function of (row, column).
GCO_Psurface* net4(const std::function<std::vector<double>(int, int)>& point)
{
    const std::vector<double> K = uniform_knots(4, 3);
    return make_net(3, 3, K, K, point);
}

// Every psurface point S(u, v) lies on the tcyl at (u, w(S)), w measured
// along the directrix from the first row or column.
void expect_same_surface(GCO_Psurface* ps, GCO_Tcyl* tc, bool rows)
{
    const double* d = static_cast<GCO_String*>(tc->directrix->curve)->sections[0].points;
    Vec3 dir{d[3] - d[0], d[4] - d[1], d[5] - d[2]};
    vec_normalise(&dir);
    for (double a : {0.0, 0.3, 0.7, 1.0})
        for (double b : {0.0, 0.5, 1.0}) {
            const double uv[2] = {a, b};
            double S[3], base[3];
            ASSERT_EQ(eval_psurface_pts(ps, 1, uv, S), 0);
            const double edge_uv[2] = {rows ? a : 0.0, rows ? 0.0 : b};
            ASSERT_EQ(eval_psurface_pts(ps, 1, edge_uv, base), 0);
            const double w =
                (S[0] - base[0]) * dir.x + (S[1] - base[1]) * dir.y + (S[2] - base[2]) * dir.z;
            // the generator runs along u for rows, reversed along v for columns
            const double tuv[2] = {rows ? a : 1.0 - b, w};
            double T[3];
            ASSERT_EQ(eval_tcyl_pts(tc, 1, tuv, T), 0);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(T[c], S[c], 1e-9) << a << " " << b;
        }
}

// The conversion, which frees only what it made: no store error on the way,
// whichever kind the generator takes.
int to_tcylinder_quietly(GCO_Psurface* ps, GCO_Tcyl** tc)
{
    int rc = -1;
    const std::string out =
        quillon_test::stdout_of([&] { rc = psurface_to_tcylinder(ps, tc, 1e-6); });
    EXPECT_EQ(out.find("%GCO_ERR%"), std::string::npos) << out;
    return rc;
}

} // namespace

TEST(PsurfaceToTcylinder, RowsSweptAlongOneDirection)
{
    // Row 0 a curved cubic in the xy plane; every row that curve raised in z.
    GCO_Psurface* ps = net4([](int i, int j) {
        return std::vector<double>{1.0 * j, 0.3 * j * j - 0.1 * j * j * j, 0.5 * i};
    });
    GCO_Tcyl* tc = nullptr;
    ASSERT_EQ(to_tcylinder_quietly(ps, &tc), 0);
    EXPECT_EQ(tc->low_bound, 0.0);
    EXPECT_DOUBLE_EQ(tc->high_bound, 1.5);
    EXPECT_EQ(tc->generator->curve_type, GCO_PCURVE);
    expect_same_surface(ps, tc, true);
    free_tcylinder(&tc);
    free_psurface(&ps);
}

TEST(PsurfaceToTcylinder, StraightAndCircularRowsBecomeLinesAndArcs)
{
    GCO_Psurface* flat = net4([](int i, int j) {
        return std::vector<double>{1.0 * j, 0.4 * i, 0};
    });
    GCO_Tcyl* tc = nullptr;
    ASSERT_EQ(to_tcylinder_quietly(flat, &tc), 0);
    EXPECT_EQ(tc->generator->curve_type, GCO_STRING);
    free_tcylinder(&tc);
    free_psurface(&flat);
    // A quarter circle as an exact rational quadratic, swept along z.
    const double w = std::sqrt(0.5);
    const std::vector<double> U{0, 0, 1, 1}, V{0, 1};
    GCO_Psurface* arc = make_net(
        2, 1, U, V,
        [&](int i, int j) {
            const double p[3][3] = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
            return std::vector<double>{p[j][0], p[j][1], 2.0 * i, j == 1 ? w : 1.0};
        },
        true);
    ASSERT_EQ(to_tcylinder_quietly(arc, &tc), 0);
    EXPECT_EQ(tc->generator->curve_type, GCO_CONIC);
    EXPECT_NEAR(static_cast<GCO_Conic*>(tc->generator->curve)->hmajor, 1.0, 1e-9);
    free_tcylinder(&tc);
    free_psurface(&arc);
}

TEST(PsurfaceToTcylinder, ColumnsTakeTheRowsPlaceWhenRowsAreNotSwept)
{
    // Column 0 a curve in the yz plane; every column that curve moved along x.
    GCO_Psurface* ps = net4([](int i, int j) {
        return std::vector<double>{0.7 * j, 1.0 * i, 0.2 * i * i};
    });
    GCO_Tcyl* tc = nullptr;
    ASSERT_EQ(to_tcylinder_quietly(ps, &tc), 0);
    EXPECT_DOUBLE_EQ(tc->high_bound, 2.1);
    expect_same_surface(ps, tc, false);
    free_tcylinder(&tc);
    free_psurface(&ps);
}

TEST(PsurfaceToTcylinder, Refusals)
{
    struct Case {
        const char* what;
        std::function<std::vector<double>(int, int)> point;
    } cases[] = {
        // a first column of one point: rows are never tried against another direction
        {"apex",
         [](int i, int j) {
             return std::vector<double>{1.0 * j, 1.0 * j * i, 0.1 * j * j};
         }},
        // curved both ways
        {"saddle",
         [](int i, int j) {
             return std::vector<double>{1.0 * j, 1.0 * i, 0.1 * (i - 1.5) * (j - 1.5)};
         }},
        // row 1 of column 0 one unit off the sweep line, on its negative side
        {"negative deviation",
         [](int i, int j) {
             return std::vector<double>{1.0 * j - (i == 1 && j == 0 ? 1.0 : 0.0), 0.3 * j * j,
                                        0.5 * i};
         }},
    };
    for (const Case& c : cases) {
        GCO_Psurface* ps = net4(c.point);
        GCO_Tcyl* tc = nullptr;
        EXPECT_EQ(psurface_to_tcylinder(ps, &tc, 1e-3), -1) << c.what;
        EXPECT_EQ(tc, nullptr);
        free_psurface(&ps);
    }
}

TEST(PsurfaceToTcylinder, AFailedAllocationGivesNoTcylinder)
{
    // Allocations fail from the n-th on, for a pcurve and for a line generator: the answer is a
    // whole tcylinder or -1 with none, and only records that were made are freed.
    const std::function<std::vector<double>(int, int)> nets[] = {
        [](int i, int j) {
            return std::vector<double>{1.0 * j, 0.3 * j * j - 0.1 * j * j * j, 0.5 * i};
        },
        [](int i, int j) {
            return std::vector<double>{1.0 * j, 0.4 * i, 0};
        },
    };
    for (const auto& net : nets) {
        GCO_Psurface* ps = net4(net);
        bool done = false;
        for (long n = 0; n < 400 && !done; ++n) {
            GCO_Tcyl* tc = nullptr;
            int rc = 0;
            gco_fail_allocations_after(n);
            const std::string out =
                quillon_test::stdout_of([&] { rc = psurface_to_tcylinder(ps, &tc, 1e-6); });
            gco_fail_allocations_after(-1);
            EXPECT_EQ(out.find("%GCO_ERR% 1 in Function [free_"), std::string::npos) << n << out;
            done = rc == 0;
            if (rc != 0) {
                EXPECT_EQ(tc, nullptr) << n;
                continue;
            }
            ASSERT_NE(tc, nullptr);
            EXPECT_TRUE(tc->directrix && tc->directrix->curve) << n;
            EXPECT_TRUE(tc->generator && tc->generator->curve) << n;
            free_tcylinder(&tc);
        }
        EXPECT_TRUE(done);
        free_psurface(&ps);
    }
}

TEST(ReducePcurveKnots, StraightC0JoinsLoseAKnot)
{
    // Degree 2, a double knot at 1 over a straight polygon: the join is C1 in
    // fact and one knot and one pole go; the curve stays the same.
    struct Case {
        double bend; // of the pole at the knot
        int poles;
    } cases[] = {{0.0, 4}, {0.01, 4}, {0.5, 5}};
    for (const Case& c : cases) {
        GCO_Pcurve* pc = geom1_test::make_pcurve(
            'n', 2, {0, 0, 0, 1, 0, 0, 2, c.bend, 0, 3, 0, 0, 4, 0, 0}, {}, {0, 0, 1, 1, 2, 2});
        std::vector<double> before(3 * 9), after(3 * 9), t;
        for (int k = 0; k < 9; ++k) t.push_back(0.25 * k);
        ASSERT_EQ(eval_pcurve_pts(pc, 9, t.data(), 0, before.data()), 0);
        EXPECT_EQ(reduce_pcurve_knots(pc, 0.1), 0);
        EXPECT_EQ(pc->npoints, c.poles) << c.bend;
        if (c.bend == 0.0) {
            ASSERT_EQ(eval_pcurve_pts(pc, 9, t.data(), 0, after.data()), 0);
            for (int k = 0; k < 27; ++k) EXPECT_NEAR(after[k], before[k], 1e-12) << k;
            EXPECT_EQ(pc->knots[2], 1.0);
            EXPECT_EQ(pc->knots[3], 2.0);
        }
        free_pcurve(&pc);
    }
}
