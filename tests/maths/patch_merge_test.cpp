// The numeric steps of merging polynomial patches, the break snapping and the
// parameter correction of the fitting, and knot insertion into the columns of
// a net, on small nets with values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "maths/bspline_fit.h"
#include "geometry/splines/knot_insert.h"
#include "runtime/messages.h"
#include "tests/support/scratch_dir.h"

namespace {

// Coefficients of a grid of bilinear patches (g = h = 2; c(r, m) of u^r v^m
// at r + 2 m): patch (i, j) is x = i + u, y = j + v, z = u v.
struct Bilinear_Grid {
    int nu, nv;
    std::vector<double> X, Y, Z;
    Bilinear_Grid(int nu_, int nv_) : nu(nu_), nv(nv_)
    {
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                X.insert(X.end(), {double(i), 1, 0, 0});
                Y.insert(Y.end(), {double(j), 0, 1, 0});
                Z.insert(Z.end(), {0, 0, 0, 1});
            }
    }
};

// Rows of iso-curves shared at the patch boundaries: nv (h - 1) + 1 rows
// along v, each the u coefficients of every u patch at v = 0 or 1.
TEST(SamplePatchGridIsocurves, BothDirections)
{
    const Bilinear_Grid grid(2, 2);
    std::vector<double> X(12), Y(12), Z(12);
    int rows = 0;
    sample_patch_grid_isocurves(1, 2, 2, 2, 2, grid.X.data(), grid.Y.data(), grid.Z.data(),
                                X.data(), Y.data(), Z.data(), &rows);
    ASSERT_EQ(rows, 3);
    // rows v = 0 (patch row 0), v = 0 and v = 1 (patch row 1); per u patch i:
    // x = i + u, y = j + v, z = v u
    const double ex[12] = {0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1};
    const double ey[12] = {0, 0, 0, 0, 1, 0, 1, 0, 2, 0, 2, 0};
    const double ez[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1};
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(X[k], ex[k]) << k;
        EXPECT_EQ(Y[k], ey[k]) << k;
        EXPECT_EQ(Z[k], ez[k]) << k;
    }
    sample_patch_grid_isocurves(2, 2, 2, 2, 2, grid.X.data(), grid.Y.data(), grid.Z.data(),
                                X.data(), Y.data(), Z.data(), &rows);
    ASSERT_EQ(rows, 3);
    // rows u = 0 (patch column 0), u = 0 and u = 1 (column 1); per v patch j
    // the v coefficients: x = i + u, y = j + v, z = u v
    const double fx[12] = {0, 0, 0, 0, 1, 0, 1, 0, 2, 0, 2, 0};
    const double fy[12] = {0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1};
    const double fz[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1};
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(X[k], fx[k]) << k;
        EXPECT_EQ(Y[k], fy[k]) << k;
        EXPECT_EQ(Z[k], fz[k]) << k;
    }
}

// Parameters in patch units: the integer part picks the patch (the last one
// for the upper end), the fraction is the local parameter.
TEST(EvalPatchGrid, PatchUnitsClampedToTheLastPatch)
{
    const Bilinear_Grid grid(2, 1);
    const double up[4] = {0, 0.5, 1.5, 2.0}, vp[2] = {0.25, 1.0};
    double out[24];
    eval_patch_grid(2, 1, 2, 2, up, vp, grid.X.data(), grid.Y.data(), grid.Z.data(), out);
    const double expect[24] = {0, 0.25, 0, 0.5, 0.25, 0.125, 1.5, 0.25, 0.125, 2, 0.25, 0.25,
                               0, 1,    0, 0.5, 1,    0.5,   1.5, 1,    0.5,   2, 1,    1};
    for (int k = 0; k < 24; ++k) EXPECT_DOUBLE_EQ(out[k], expect[k]) << k;
}

// Power coefficients (x only) of rows of N patches of degree q.
std::vector<double> rows_of(const std::vector<std::vector<double>>& patches)
{
    std::vector<double> row;
    for (const auto& p : patches) row.insert(row.end(), p.begin(), p.end());
    return row;
}

// x = s + s^2 continued over a patch twice as long is 2 + 6 s + 4 s^2: the
// boundary lies at 1 + 2 and the join is C2; other continuations lose
// orders.
TEST(PatchBoundaryContinuity, RatiosAndOrders)
{
    struct Case {
        const char* what;
        int q;
        std::vector<double> x, y;
        double s2;
        int order;
    } cases[] = {
        {"C2 cubic", 3, rows_of({{0, 1, 1, 0}, {2, 6, 4, 0}}), std::vector<double>(8, 0.0), 3, 2},
        {"C1 cubic", 3, rows_of({{0, 1, 1, 0}, {2, 6, 5, 0}}), std::vector<double>(8, 0.0), 3, 1},
        {"C1 quadratic", 2, rows_of({{0, 1, 0}, {1, 2, 0}}), std::vector<double>(6, 0.0), 3, 1},
        // the second patch also moves in y: not even C1, the ratio from
        // the derivative lengths, sqrt(45) / 3
        {"kink", 3, rows_of({{0, 1, 1, 0}, {2, 6, 4, 0}}), rows_of({{0, 0, 0, 0}, {0, 3, 0, 0}}),
         1 + std::sqrt(45.0) / 3, 0},
        // no usable derivative: ratio 1
        {"flat", 2, rows_of({{0, 0, 0}, {0, 0, 0}}), std::vector<double>(6, 0.0), 2, 0},
    };
    for (const auto& c : cases) {
        const std::vector<double> z(c.x.size(), 0.0);
        double s[3] = {7, 7, 7};
        int orders[2] = {7, 7};
        ASSERT_EQ(
            patch_boundary_continuity(1, 2, c.q, c.x.data(), c.y.data(), z.data(), 1e-9, s, orders),
            0)
            << c.what;
        EXPECT_EQ(s[0], 0.0) << c.what;
        EXPECT_EQ(s[1], 1.0) << c.what;
        EXPECT_NEAR(s[2], c.s2, 1e-12) << c.what;
        EXPECT_EQ(orders[0], c.order) << c.what;
        EXPECT_EQ(orders[1], 0) << c.what;
    }
    // A later row that does not join ends the C1 test: rows x and then y.
    const std::vector<double> x = rows_of({{0, 1, 0}, {1, 2, 0}, {0, 1, 0}, {1, 2, 0}});
    const std::vector<double> y = rows_of({{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}});
    const std::vector<double> z(12, 0.0);
    double s[3];
    int orders[2];
    ASSERT_EQ(patch_boundary_continuity(2, 2, 2, x.data(), y.data(), z.data(), 1e-9, s, orders), 0);
    EXPECT_EQ(s[2], 3.0);
    EXPECT_EQ(orders[0], 0);
}

// Two patches of two rows each (k = 2) share the middle global row; each
// global row is the weighted mean of the contributions it gets. Along v the
// rows are whole items; a row without weight is reported on the error
// channel.
TEST(AveragePatchPolesV, SharedRowsAveragedByWeight)
{
    const double identity[8] = {1, 0, 0, 1, 1, 0, 0, 1};
    const int first[2] = {0, 1};
    // one point per row; patch 0 rows x = 0, 1; patch 1 rows x = 3, 4
    std::vector<double> pts = {0, 0, 0, 1, 0, 0, 3, 0, 0, 4, 0, 0};
    const double even[4] = {1, 1, 1, 1};
    ASSERT_EQ(average_patch_poles_v(2, 2, identity, even, first, 1, 3, pts.data()), 0);
    EXPECT_EQ(pts[0], 0.0);
    EXPECT_EQ(pts[3], 2.0);
    EXPECT_EQ(pts[6], 4.0);
    // weights 1, 1 and 3, 1; the second patch maps its rows through
    // [[1, 0], [0.5, 0.5]]: global row 1 is (1 * 1 + 3 * 3) / 4, row 2 is 3.5
    const double mats[8] = {1, 0, 0, 1, 1, 0, 0.5, 0.5};
    const double weights[4] = {1, 1, 3, 1};
    pts = {0, 0, 0, 1, 0, 0, 3, 0, 0, 4, 0, 0};
    ASSERT_EQ(average_patch_poles_v(2, 2, mats, weights, first, 1, 3, pts.data()), 0);
    EXPECT_DOUBLE_EQ(pts[3], 2.5);
    EXPECT_DOUBLE_EQ(pts[6], 3.5);
    // Two points per row: the items are rows of two points.
    std::vector<double> wide = {0, 0, 0, 0, 10, 0, 1, 0, 0, 1, 10, 0,
                                3, 0, 0, 3, 10, 0, 4, 0, 0, 4, 10, 0};
    ASSERT_EQ(average_patch_poles_v(2, 2, identity, even, first, 2, 3, wide.data()), 0);
    const double rows3[18] = {0, 0, 0, 0, 10, 0, 2, 0, 0, 2, 10, 0, 4, 0, 0, 4, 10, 0};
    for (int k = 0; k < 18; ++k) EXPECT_EQ(wide[k], rows3[k]) << k;
    // Global row 4 of 5 gets nothing.
    reset_progress_log_switches();
    FILE* log = std::tmpfile();
    progress_log.progress_file = log;
    const int apart[2] = {0, 2};
    std::vector<double> few = {0, 0, 0, 1, 0, 0, 3, 0, 0, 4, 0, 0};
    EXPECT_EQ(average_patch_poles_v(2, 2, identity, even, apart, 1, 5, few.data()), -1);
    EXPECT_EQ(quillon_test::read_from_start(log), "Pole not defined 4\n");
    // A patch reaching past the global rows is refused.
    const int past[2] = {0, 2};
    EXPECT_EQ(average_patch_poles_v(2, 2, identity, even, past, 1, 3, few.data()), -1);
    progress_log.progress_file = nullptr;
    fclose(log);
}

struct Snap_Case {
    const char* what;
    std::vector<double> breaks, params, expected;
};

// The four phases of snapping fitted breaks to the data parameters.
TEST(SnapKnotsToParams, Phases)
{
    const Snap_Case cases[] = {
        {"data around every break", {0, 0.5, 1}, {0, 0.2, 0.4, 0.6, 0.8, 1}, {0, 0.5, 1}},
        // 0.2 has no datum before 0.25; 0.25 none before itself: moved to
        // the next datum 0.5 rounded up to 0.51
        {"removed, then moved", {0, 0.2, 0.25, 1}, {0, 0.5, 0.6, 0.7, 0.8, 1}, {0, 0.51, 1}},
        // 0.3 has no datum before 0.35 and goes; 0.35 moves to 0.61 and the
        // break before it half as far
        {"moved with its neighbour",
         {0, 0.1, 0.3, 0.35, 1},
         {0, 0.05, 0.6, 0.7, 0.8, 0.9, 1},
         {0, 0.23, 0.61, 1}},
        {"last break above the last inner datum",
         {0, 0.3, 0.95, 1},
         {0, 0.1, 0.4, 0.5, 0.9, 1},
         {0, 0.3, 1}},
        // five breaks for six data: the break with the narrowest
        // neighbourhood goes, the first of equals
        {"too many breaks", {0, 0.25, 0.5, 0.75, 1}, {0, 0.1, 0.3, 0.6, 0.8, 1}, {0, 0.5, 0.75, 1}},
    };
    for (const auto& c : cases) {
        std::vector<double> q = c.breaks;
        int count = (int)q.size();
        snap_knots_to_params(&count, q.data(), (int)c.params.size(), c.params.data());
        ASSERT_EQ(count, (int)c.expected.size()) << c.what;
        for (int k = 0; k < count; ++k) EXPECT_NEAR(q[k], c.expected[k], 1e-15) << c.what;
    }
}

// The quadratic Bezier (0,0) (1,0) (2,0) runs x = 2 t: each sample's
// parameter moves by its Newton correction (e . B') / |B'|^2 when that keeps
// it between its neighbours.
TEST(BezierFitError, CorrectionsAndDistances)
{
    const double poles[6] = {0, 0, 1, 0, 2, 0};
    const double points[8] = {0, 0, 0.6, 0.1, 1.2, 0, 2, 0};
    double params[4] = {0, 0.25, 0.5, 1};
    double corr = -1, dist2 = -1;
    bezier_fit_error(poles, 3, 4, points, 2, params, &corr, &dist2);
    EXPECT_DOUBLE_EQ(params[1], 0.3); // 0.25 + 0.2 / 4
    EXPECT_DOUBLE_EQ(params[2], 0.6); // 0.5 + 0.4 / 4
    EXPECT_DOUBLE_EQ(corr, 0.1);
    EXPECT_DOUBLE_EQ(dist2, 0.04);
    // A correction back, one that would pass the next parameter (kept out
    // but counted), and the ends never move.
    const double back[8] = {-0.2, 0, 0.4, 0, 2.2, 0, 2.2, 0};
    double p2[4] = {0, 0.25, 0.5, 1};
    bezier_fit_error(poles, 3, 4, back, 2, p2, &corr, &dist2);
    EXPECT_EQ(p2[0], 0.0);
    EXPECT_DOUBLE_EQ(p2[1], 0.2); // 0.25 - 0.2 / 4
    EXPECT_EQ(p2[2], 0.5);        // 0.5 + 2.4 / 4 would pass 1
    EXPECT_EQ(p2[3], 1.0);
    EXPECT_DOUBLE_EQ(corr, 0.6);
    EXPECT_DOUBLE_EQ(dist2, 1.44);
}

// Knots inserted into the columns of every row: a linear row gets its new
// column on the segment, a quadratic's knot of full multiplicity gives the
// curve point; weights are combined in homogeneous form.
TEST(InsertPsurfaceKnotU, ColumnsOfEveryRow)
{
    // degree 2, 3 columns, 2 rows (the second lifted to z = 1); u knots 0 0 1 1
    std::vector<double> net = {0, 0, 0, 1, 2, 0, 2, 0, 0, 0, 0, 1, 1, 2, 1, 2, 0, 1};
    net.resize(3 * 5 * 2);
    std::vector<double> uk = {0, 0, 1, 1};
    uk.resize(6);
    int ncols = 3;
    ASSERT_EQ(insert_psurface_knot_u(net.data(), &ncols, 2, 2, uk.data(), 0, nullptr, 0.5, 2), 0);
    ASSERT_EQ(ncols, 5);
    const double knots[6] = {0, 0, 0.5, 0.5, 1, 1};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(uk[k], knots[k]);
    // (0,0) (0.5,1) (1,1) (1.5,1) (2,0) in both rows
    const double row[15] = {0, 0, 0, 0.5, 1, 0, 1, 1, 0, 1.5, 1, 0, 2, 0, 0};
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 15; ++k)
            EXPECT_DOUBLE_EQ(net[15 * r + k], row[k] + (k % 3 == 2 ? r : 0)) << r << " " << k;
    // Rational linear rows (0,0,0) w 1 and (4,0,0) w 3: at u = 1/4 the
    // curve point (0.25 * 3 * 4) / (0.75 + 0.75) = 2 with weight 1.5.
    std::vector<double> lin = {0, 0, 0, 4, 0, 0, 0, 1, 0, 4, 1, 0};
    lin.resize(3 * 3 * 2);
    std::vector<double> w = {1, 3, 1, 3};
    w.resize(6);
    std::vector<double> lk = {0, 1};
    lk.resize(3);
    ncols = 2;
    ASSERT_EQ(insert_psurface_knot_u(lin.data(), &ncols, 2, 1, lk.data(), 1, w.data(), 0.25, 1), 0);
    ASSERT_EQ(ncols, 3);
    EXPECT_DOUBLE_EQ(lk[1], 0.25);
    for (int r = 0; r < 2; ++r) {
        EXPECT_DOUBLE_EQ(lin[9 * r + 3], 2.0) << r;
        EXPECT_DOUBLE_EQ(lin[9 * r + 4], double(r)) << r;
        EXPECT_DOUBLE_EQ(w[3 * r + 1], 1.5) << r;
        EXPECT_DOUBLE_EQ(lin[9 * r + 6], 4.0) << r;
        EXPECT_DOUBLE_EQ(w[3 * r + 2], 3.0) << r;
    }
    // No insertion asked: nothing changes.
    EXPECT_EQ(insert_psurface_knot_u(lin.data(), &ncols, 2, 1, lk.data(), 1, w.data(), 0.5, 0), 0);
    EXPECT_EQ(ncols, 3);
}

} // namespace
