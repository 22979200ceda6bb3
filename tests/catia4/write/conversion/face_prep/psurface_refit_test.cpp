// The refit of B-spline psurfaces into unit Bezier patches: the knot groups settled at the
// degree, the patch tables, the merge of short patches of ruled surfaces and the failures. The
// shapes are checked against the input at dense samples through the tables.
#include "catia4/write/conversion/face_prep/psurface_refit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/surface_records.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/settings.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Log_Capture;
using surface_test::make_net;
using surface_test::uniform_knots;

struct Owned {
    GCO_Psurface* ps = nullptr;
    explicit Owned(GCO_Psurface* p = nullptr) : ps(p) {}
    ~Owned()
    {
        if (ps != nullptr) free_psurface(&ps);
    }
};

std::vector<double> knots_of(const double* k, int count, int degree)
{
    return std::vector<double>(k, k + count + degree - 1);
}

// The old parameter of a new one through a table (linear inside each patch).
double to_old(const std::vector<double>& oldt, double t)
{
    const int k = std::min(static_cast<int>(t), static_cast<int>(oldt.size()) - 2);
    return oldt[k] + (t - k) * (oldt[k + 1] - oldt[k]);
}

// Largest distance between the refit and the input over a 21 x 21 grid of the new parameters.
double refit_deviation(const GCO_Psurface* in, const GCO_Psurface* out,
                       const Psurface_Refit_Tables& t)
{
    double worst = 0.0;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            const double un = (t.ucount - 1) * i / 20.0, vn = (t.vcount - 1) * j / 20.0;
            const double a[2] = {un, vn}, b[2] = {to_old(t.uold, un), to_old(t.vold, vn)};
            double p[3], q[3];
            EXPECT_EQ(eval_psurface_pts(out, 1, a, p), 0);
            EXPECT_EQ(eval_psurface_pts(in, 1, b, q), 0);
            worst = std::max(worst, surface_test::dist(p, q));
        }
    return worst;
}

// A bicubic net over the given u knots, one cubic span in v, with a wavy shape.
GCO_Psurface* wavy_net(const std::vector<double>& U)
{
    return make_net(3, 3, U, {0, 0, 0, 1, 1, 1}, [](int i, int j) {
        return std::vector<double>{1.0 * j, 1.0 * i, std::sin(1.3 * j + 0.7 * i)};
    });
}

TEST(PsurfaceRefit, BezierNetRefitsToItself)
{
    // Two bicubic patches in u already at full multiplicity: the points stay, the knots count.
    Owned in(wavy_net({0, 0, 0, 0.5, 0.5, 0.5, 2, 2, 2}));
    Owned out;
    Psurface_Refit_Tables t;
    ASSERT_EQ(refit_psurface_catia(in.ps, 0.0, &out.ps, &t), 0);
    ASSERT_EQ(out.ps->ncols, 7);
    ASSERT_EQ(out.ps->nrows, 4);
    for (int k = 0; k < 7 * 4 * 4; ++k) EXPECT_DOUBLE_EQ(out.ps->rows[0][k], in.ps->rows[0][k]);
    EXPECT_EQ(knots_of(out.ps->uknots, 7, 3), (std::vector<double>{0, 0, 0, 1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(t.ucount, 3);
    EXPECT_EQ(t.uold, (std::vector<double>{0, 0.5, 2}));
    EXPECT_EQ(t.unew, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(t.vcount, 2);
    EXPECT_EQ(t.vold, (std::vector<double>{0, 1}));
}

TEST(PsurfaceRefit, LinearKnotsGiveTheirTables)
{
    Owned in(make_net(1, 1, {0, 0.3, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{j * 1.0, i * 1.0, j == 1 ? 1.0 : 0.0};
    }));
    Owned out;
    Psurface_Refit_Tables t;
    ASSERT_EQ(refit_psurface_plain(in.ps, &out.ps, &t), 0);
    EXPECT_EQ(t.ucount, 3);
    EXPECT_EQ(t.uold, (std::vector<double>{0, 0.3, 1}));
    EXPECT_EQ(t.unew, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(knots_of(out.ps->uknots, out.ps->ncols, 1), (std::vector<double>{0, 1, 2}));
    EXPECT_LT(refit_deviation(in.ps, out.ps, t), 1e-12);
}

TEST(PsurfaceRefit, SingleKnotsBecomeOnePatchPerSpan)
{
    Owned in(wavy_net(uniform_knots(6, 3))); // 0 0 0 1 2 3 3 3
    Owned out;
    Psurface_Refit_Tables t;
    ASSERT_EQ(refit_psurface_catia(in.ps, 0.0, &out.ps, &t), 0);
    EXPECT_EQ(out.ps->ncols, 10);
    EXPECT_EQ(knots_of(out.ps->uknots, 10, 3),
              (std::vector<double>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(t.uold, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_LT(refit_deviation(in.ps, out.ps, t), 1e-10);
}

TEST(PsurfaceRefit, RationalCylinderRefitsOnItsCircle)
{
    // A half cylinder of radius 2: rational quadratic semicircle in u, a cubic of single knots
    // in v with z = v exactly. The v knots are raised through the weighted rows.
    const double h = std::sqrt(0.5);
    const double cx[5] = {2, 2, 0, -2, -2}, cy[5] = {0, 2, 2, 2, 0}, cw[5] = {1, h, 1, h, 1};
    const double greville[6] = {0, 1.0 / 3, 1, 2, 8.0 / 3, 3};
    Owned in(make_net(
        2, 3, {0, 0, 0.5, 0.5, 1, 1}, uniform_knots(6, 3),
        [&](int i, int j) {
            return std::vector<double>{cx[j], cy[j], greville[i], cw[j]};
        },
        true));
    Owned out;
    Psurface_Refit_Tables t;
    ASSERT_EQ(refit_psurface_catia(in.ps, 0.0, &out.ps, &t), 0);
    EXPECT_EQ(out.ps->nrows, 10);
    EXPECT_EQ(out.ps->rational, 1);
    EXPECT_LT(refit_deviation(in.ps, out.ps, t), 1e-9);
    for (int i = 0; i <= 40; ++i) {
        const double uv[2] = {2.0 * i / 40, 3.0 * ((i * 7) % 41) / 40};
        double p[3];
        ASSERT_EQ(eval_psurface_pts(out.ps, 1, uv, p), 0);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-9);
        EXPECT_NEAR(p[2], uv[1], 1e-9);
    }
}

// A cubic in u with the knot 1 four times (columns 3 and 4 meet or not), over 0 .. 2.
GCO_Psurface* fourfold_knot_net(bool columns_meet)
{
    return make_net(3, 3, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2}, {0, 0, 0, 1, 1, 1}, [=](int i, int j) {
        const int x = !columns_meet && j >= 4 ? j + 1 : j;
        const int shape = columns_meet && j >= 4 ? j - 1 : x;
        return std::vector<double>{1.0 * shape, 1.0 * i, 0.3 * shape * i};
    });
}

TEST(PsurfaceRefit, SurplusCopyWithMeetingColumnsGoes)
{
    const double saved = units_factor;
    units_factor = 1.0;
    Owned in(fourfold_knot_net(true));
    Owned out;
    Psurface_Refit_Tables t;
    ASSERT_EQ(refit_psurface_plain(in.ps, &out.ps, &t), 0);
    EXPECT_EQ(out.ps->ncols, 7);
    EXPECT_EQ(t.uold, (std::vector<double>{0, 1, 2}));
    EXPECT_LT(refit_deviation(in.ps, out.ps, t), 1e-12);
    units_factor = saved;
}

TEST(PsurfaceRefit, SurplusCopyInVWithMeetingRowsGoes)
{
    // The four-fold knot in v: rows 3 and 4 coincide.
    const double saved = units_factor;
    units_factor = 1.0;
    Owned in(make_net(3, 3, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2}, [](int i, int j) {
        const int shape = i >= 4 ? i - 1 : i;
        return std::vector<double>{1.0 * j, 1.0 * shape, 0.2 * shape * j};
    }));
    Owned out;
    Psurface_Refit_Tables t;
    ASSERT_EQ(refit_psurface_plain(in.ps, &out.ps, &t), 0);
    EXPECT_EQ(out.ps->nrows, 7);
    EXPECT_EQ(t.vold, (std::vector<double>{0, 1, 2}));
    EXPECT_LT(refit_deviation(in.ps, out.ps, t), 1e-12);
    units_factor = saved;
}

TEST(PsurfaceRefit, SurplusCopyWithApartColumnsMovesUp)
{
    Owned in(fourfold_knot_net(false));
    Owned out;
    ASSERT_EQ(split_psurface_to_patches(in.ps, &out.ps), 0);
    // The fourth copy moved up by a hundredth of the gap to 2, then raised to three copies.
    const double m = 1.01;
    const std::vector<double> U = knots_of(out.ps->uknots, out.ps->ncols, 3);
    ASSERT_EQ(U.size(), 12u);
    const std::vector<double> want{0, 0, 0, 1, 1, 1, m, m, m, 2, 2, 2};
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(U[k], want[k], 1e-12);
}

TEST(PsurfaceRefit, RemovalToleranceFollowsTheUnits)
{
    // Columns 0.001 apart: within 0.002 mm in millimetres, not in metres (0.002 / 1000).
    auto net = [] {
        return make_net(3, 3, {0, 0, 0, 1, 1, 1, 1, 2, 2, 2}, {0, 0, 0, 1, 1, 1}, [](int i, int j) {
            const double x = j >= 4 ? j - 1 + 0.001 : j;
            return std::vector<double>{x, 1.0 * i, 0.0};
        });
    };
    const double saved = units_factor;
    const struct {
        double units;
        int ncols;
    } cases[] = {{1.0, 7}, {1000.0, 10}, {1e-5, 7}};
    for (const auto& c : cases) {
        units_factor = c.units;
        Owned in(net()), out;
        ASSERT_EQ(split_psurface_to_patches(in.ps, &out.ps), 0);
        EXPECT_EQ(out.ps->ncols, c.ncols) << c.units;
    }
    units_factor = saved;
}

TEST(PsurfaceRefit, BigNetWithMovedKnotStaysInsideItsRoom)
{
    // Above 10000 points the room is distinct knots x degree; a moved surplus copy raised to
    // full multiplicity needs one patch more than that.
    // Two rows of degree 1: the room across holds them exactly, so the net itself must grow.
    const int spans = 5100;
    std::vector<double> U{0, 0, 0};
    for (int s = 1; s < spans; ++s) U.insert(U.end(), s == 7 ? 4 : 3, s);
    U.insert(U.end(), 3, spans);
    Owned in(make_net(3, 1, U, {0, 1}, [](int i, int j) {
        return std::vector<double>{1.0 * j, 1.0 * i, 0.01 * ((j * 37) % 11)};
    }));
    ASSERT_GT(in.ps->ncols * in.ps->nrows, 10000);
    Owned out;
    Psurface_Refit_Tables t;
    ASSERT_EQ(refit_psurface_plain(in.ps, &out.ps, &t), 0);
    EXPECT_EQ(out.ps->ncols, 3 * (spans + 1) + 1);
    EXPECT_EQ(t.ucount, spans + 2);
    EXPECT_NEAR(t.uold[8], 7.01, 1e-9);
}

// A ruled net (two columns) of `patches` cubic patches in v, each of chord 1 on both rails:
// rail 0 is (0, v, v^2 / 24) (or (0, v, 0) when not curved), rail 1 the line (1, v, 0).
GCO_Psurface* ruled_patches(int patches, bool rational = false, bool curved = true)
{
    std::vector<double> V;
    for (int k = 0; k <= patches; ++k) V.insert(V.end(), 3, k);
    return make_net(
        1, 3, {0, 1}, V,
        [curved](int i, int j) {
            const int k = std::min(i / 3, 100), e = i - 3 * (i / 3);
            const double a = k, f0 = a * a / 24, f1 = (a + 1) * (a + 1) / 24;
            const double q1 = f0 + a / 24; // the quadratic's middle pole over [a, a + 1]
            const double z[4] = {f0, (f0 + 2 * q1) / 3, (2 * q1 + f1) / 3, f1};
            const double v = a + e / 3.0;
            return std::vector<double>{1.0 * j, v, j == 0 && curved ? z[e] : 0.0, 1.0};
        },
        rational);
}

TEST(PsurfaceRefit, VantryMergesShortPatchesOfARuledSurface)
{
    Owned in(ruled_patches(12));
    Owned out;
    Psurface_Refit_Tables t;
    Log_Capture log;
    ASSERT_EQ(refit_psurface_catia(in.ps, 5.0, &out.ps, &t), 0);
    EXPECT_TRUE(log.has("Vantry surface approximation has taken place - max error "));
    ASSERT_EQ(out.ps->nrows, 4); // the twelve short patches became one
    EXPECT_EQ(t.vcount, 2);
    EXPECT_EQ(t.vold, (std::vector<double>{0, 12}));
    // The quadratic rail is a cubic over the whole range: the merged patch is the same surface.
    EXPECT_LT(refit_deviation(in.ps, out.ps, t), 1e-9);
}

TEST(PsurfaceRefit, LongRunsAreCutBackAndShortRunsJoinTheirNeighbours)
{
    // Thirty flat patches of chord 1 at width 1.5: runs end once their sums pass 15 beyond ten
    // patches and are cut back by two: 14 + 14 + 2 patches.
    Owned in(ruled_patches(30, false, false)), out;
    Psurface_Refit_Tables t;
    Log_Capture log;
    ASSERT_EQ(refit_psurface_catia(in.ps, 1.5, &out.ps, &t), 0);
    EXPECT_EQ(out.ps->nrows, 10);
    EXPECT_EQ(t.vold, (std::vector<double>{0, 14, 28, 30}));

    // Chords 10, 1, 1, 1, 10 at width 5: the run after patch 1 sums to 3, not above the width;
    // patches 1 and 2 merge, extended through patch 3.
    Refit_Net net;
    Owned five(ruled_patches(5));
    ASSERT_EQ(load_refit_net(five.ps, &net), 0);
    const double start[6] = {0, 10, 11, 12, 13, 23};
    for (int r = 0; r < net.nrows; ++r)
        for (int c = 0; c < 2; ++c) {
            double& y = net.pts[3 * (r * 2 + c) + 1];
            const int k = std::min(r / 3, 4);
            y = start[k] + (y - k) * (start[k + 1] - start[k]);
        }
    double error = -2;
    ASSERT_EQ(merge_short_patches(&net, 5.0, &error), 0);
    EXPECT_EQ(net.nrows, 10);
    EXPECT_EQ(std::vector<double>(net.vk, net.vk + 12),
              (std::vector<double>{0, 0, 0, 1, 1, 1, 4, 4, 4, 5, 5, 5}));
    free_refit_net(&net);
}

TEST(PsurfaceRefit, VantryMergesAlongUOnTwoRows)
{
    // The ruled net of twelve patches turned: the patches run along u, two rows across.
    std::vector<double> U;
    for (int k = 0; k <= 12; ++k) U.insert(U.end(), 3, k);
    Owned in(make_net(3, 1, U, {0, 1}, [](int i, int j) {
        return std::vector<double>{j / 3.0, 1.0 * i, 0.0};
    }));
    Owned out;
    Psurface_Refit_Tables t;
    Log_Capture log;
    ASSERT_EQ(refit_psurface_catia(in.ps, 5.0, &out.ps, &t), 0);
    EXPECT_EQ(out.ps->ncols, 4);
    EXPECT_EQ(out.ps->nrows, 2);
    EXPECT_EQ(t.uold, (std::vector<double>{0, 12}));
    EXPECT_LT(refit_deviation(in.ps, out.ps, t), 1e-9);
    EXPECT_TRUE(log.has("Vantry surface approximation has taken place - max error 0.000000\n"));
}

TEST(PsurfaceRefit, NoMergeWithoutAPositiveWidth)
{
    for (const double width : {0.0, -5.0}) {
        Owned in(ruled_patches(12)), out;
        Log_Capture log;
        ASSERT_EQ(refit_psurface_catia(in.ps, width, &out.ps, nullptr), 0);
        EXPECT_EQ(out.ps->nrows, 37);
        EXPECT_FALSE(log.has("Vantry"));
    }
}

TEST(PsurfaceRefit, WidePatchesStayAndTheLastShortOneJoinsItsNeighbour)
{
    // Width 0.5: no patch is short.
    Owned in(ruled_patches(4)), out;
    ASSERT_EQ(refit_psurface_catia(in.ps, 0.5, &out.ps, nullptr), 0);
    EXPECT_EQ(out.ps->nrows, 13);

    Refit_Net net;
    Owned two(ruled_patches(3));
    ASSERT_EQ(load_refit_net(two.ps, &net), 0);
    // Stretch the first two patches on both rails so that only the last stays short.
    for (int r = 0; r < net.nrows; ++r)
        for (int c = 0; c < 2; ++c) {
            double& v = net.pts[3 * (r * 2 + c) + 1];
            v = r <= 6 ? 4.0 * v : 8.0 + (v - 2.0);
        }
    double error = -2;
    ASSERT_EQ(merge_short_patches(&net, 2.0, &error), 0);
    EXPECT_EQ(net.nrows, 7); // patches 1 and 2 merged
    EXPECT_GE(error, 0.0);
    free_refit_net(&net);
}

TEST(PsurfaceRefit, FailingMergeRefitsTheSurfaceAsGiven)
{
    Owned in(ruled_patches(12, true)), out;
    Psurface_Refit_Tables t;
    Log_Capture log;
    ASSERT_EQ(refit_psurface_catia(in.ps, 5.0, &out.ps, &t), 0);
    EXPECT_TRUE(log.has("Error in vantry refit option\n"));
    EXPECT_EQ(out.ps->nrows, 37);
    EXPECT_EQ(t.vcount, 13);
}

TEST(PsurfaceRefit, MergeNeedsATwoWideNet)
{
    Refit_Net net;
    Owned in(wavy_net(uniform_knots(6, 3)));
    ASSERT_EQ(load_refit_net(in.ps, &net), 0);
    double error = 0;
    EXPECT_EQ(merge_short_patches(&net, 5.0, &error), -1);
    free_refit_net(&net);
}

int allocations_left = 0;
void* failing_alloc(size_t bytes)
{
    return allocations_left-- > 0 ? std::malloc(bytes) : nullptr;
}

TEST(PsurfaceRefit, MemoryFailuresKeepTheOldSurface)
{
    const struct {
        int allowed;
        const char* message;
    } cases[] = {{0, "Error - Not enough memory to hold surface\n"},
                 {1, "Error - Not enough memory to hold surface\n"},
                 {2, "Error - memory allocation failure\n"},
                 {4, "Error - Not enough memory to hold surface\n"}}; // the new record's points
    for (const auto& c : cases) {
        Owned in(wavy_net(uniform_knots(6, 3)));
        GCO_Psurface* out = reinterpret_cast<GCO_Psurface*>(&allocations_left);
        Log_Capture log;
        allocations_left = c.allowed;
        psurface_refit_alloc = failing_alloc;
        const int result = refit_psurface_catia(in.ps, 0.0, &out, nullptr);
        psurface_refit_alloc = std::malloc;
        EXPECT_EQ(result, -1) << c.allowed;
        EXPECT_EQ(out, nullptr);
        EXPECT_TRUE(log.has(c.message)) << c.allowed << log.text();
    }
}

TEST(PsurfaceRefit, OtherKindsAreRefused)
{
    const double pts[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    Owned bezier(create_psurface(801, 1, 1, 2, 2, pts, 0.0));
    GCO_Psurface* out = nullptr;
    EXPECT_EQ(refit_psurface_plain(bezier.ps, &out, nullptr), -1);
    EXPECT_EQ(split_psurface_to_patches(bezier.ps, &out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST(PsurfaceRefit, FitDeviationMovesTheParameterTowardsTheFoot)
{
    // The line from (0,0,0) to (2,0,0); a sample (1.5,1,0) given at t = 0.25 lies 1 away after
    // the correction, 1.118 before it. A sample within the tolerance keeps its distance.
    const double poles[6] = {0, 0, 0, 2, 0, 0};
    const double samples[6] = {1.5, 1, 0, 1, 0.0001, 0}, params[2] = {0.25, 0.5};
    double d = 0;
    EXPECT_EQ(bezier_fit_deviation(samples, 2, params, 3, 2, poles, 0.01, &d), 0);
    EXPECT_NEAR(d, 1.0, 1e-12);
    EXPECT_EQ(bezier_fit_deviation(samples + 3, 1, params + 1, 3, 2, poles, 0.01, &d), 0);
    EXPECT_NEAR(d, 0.0001, 1e-12);
}

} // namespace
