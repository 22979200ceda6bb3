// Fillet psurfaces: recognition of their arcs, radius and trend, the rebuild from exact arcs and
// the swap into the face. The fillets are rational quadratic arcs about the x axis (the spine),
// one per control column, radius R(u) linear between the columns, so every iso-curve of
// constant u is an exact arc.
#include "catia4/write/conversion/face_prep/fillet_surfaces.h"
#include "catia4/write/write_keywords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/settings.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Block;
using surface_test::kPi;
using surface_test::make_net;

struct Owned {
    GCO_Psurface* ps = nullptr;
    explicit Owned(GCO_Psurface* p = nullptr) : ps(p) {}
    ~Owned()
    {
        if (ps != nullptr) free_psurface(&ps);
    }
};

// Arc poles (y, z, w) of a circle of radius 1 from angle 0 over `sweep`, in quadratic segments
// of at most 120 degrees.
std::vector<std::vector<double>> unit_arc(double sweep, std::vector<double>* knots)
{
    const int segments = sweep > 2.0 * kPi / 3.0 + 1e-12 ? 2 : 1;
    const double h = 0.5 * sweep / segments;
    std::vector<std::vector<double>> poles;
    knots->assign(2, 0.0);
    for (int s = 0; s < segments; ++s) {
        const double a0 = 2 * h * s, mid = a0 + h;
        if (s == 0) poles.push_back({1.0, 0.0, 1.0});
        poles.push_back({std::cos(mid) / std::cos(h), std::sin(mid) / std::cos(h), std::cos(h)});
        poles.push_back({std::cos(a0 + 2 * h), std::sin(a0 + 2 * h), 1.0});
        knots->insert(knots->end(), 2, s + 1.0);
    }
    return poles;
}

// Arcs along v (kind 2): column j at x = X[j] with radius R[j]; degree du in u on U.
GCO_Psurface* fillet_along_v(int du, const std::vector<double>& U, const std::vector<double>& X,
                             const std::vector<double>& R, double sweep = 0.5 * kPi)
{
    std::vector<double> V;
    const auto arc = unit_arc(sweep, &V);
    return make_net(
        du, 2, U, V,
        [&](int i, int j) {
            return std::vector<double>{X[j], R[j] * arc[i][0], R[j] * arc[i][1], arc[i][2]};
        },
        true);
}

// The same with the arcs along u (kind 1): row i at x = X[i].
GCO_Psurface* fillet_along_u(int dv, const std::vector<double>& V, const std::vector<double>& X,
                             const std::vector<double>& R)
{
    std::vector<double> U;
    const auto arc = unit_arc(0.5 * kPi, &U);
    return make_net(
        2, dv, U, V,
        [&](int i, int j) {
            return std::vector<double>{X[i], R[i] * arc[j][0], R[i] * arc[j][1], arc[j][2]};
        },
        true);
}

// A quarter of a torus about z (tube radius r, centre circle radius c): both families arcs.
GCO_Psurface* torus_patch(double c, double r)
{
    std::vector<double> K;
    const auto a = unit_arc(0.5 * kPi, &K);
    return make_net(
        2, 2, K, K,
        [&](int i, int j) {
            const double rho = c + r * a[i][0]; // profile pole i at distance rho, height r a[i][1]
            return std::vector<double>{rho * a[j][0], rho * a[j][1], r * a[i][1],
                                       a[i][2] * a[j][2]};
        },
        true);
}

struct Check {
    int result, kind, trend;
    double radius;
};
Check check(GCO_Psurface* ps, double tol)
{
    Check c{};
    c.result = check_fillet_psurface(ps, tol, &c.kind, &c.radius, &c.trend);
    return c;
}

TEST(CheckFillet, ConstantRadiusAlongACubicSpine)
{
    Owned ps(fillet_along_v(3, surface_test::uniform_knots(6, 3), {0, 1.0 / 3, 1, 2, 8.0 / 3, 3},
                            {2, 2, 2, 2, 2, 2}));
    const Check c = check(ps.ps, 1e-4);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.kind, FILLET_ARCS_CONSTANT_U);
    EXPECT_NEAR(c.radius, 2.0, 1e-9);
    EXPECT_EQ(c.trend, FILLET_TREND_CONSTANT);
}

TEST(CheckFillet, RadiusTrends)
{
    const struct {
        std::vector<double> radii;
        int trend;
        double radius;
    } cases[] = {
        {{1, 1.1, 1.2, 1.3, 1.4}, FILLET_TREND_INCREASING, 1.3}, // the last radius (at u 3)
        {{1.4, 1.3, 1.2, 1.1, 1.0}, FILLET_TREND_DECREASING, 1.1},
        {{1, 1.2, 1.4, 1.2, 1}, FILLET_TREND_MIXED, -1},
        {{1, 1.0002, 1.0004, 1.0002, 1}, FILLET_TREND_CONSTANT, -1}, // within t of the average
    };
    for (const auto& c : cases) {
        Owned ps(fillet_along_v(1, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, c.radii));
        const Check r = check(ps.ps, 1e-3);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(r.kind, FILLET_ARCS_CONSTANT_U);
        EXPECT_EQ(r.trend, c.trend) << c.radii[1];
        if (c.radius > 0) {
            EXPECT_NEAR(r.radius, c.radius, 1e-4);
        }
    }
}

TEST(CheckFillet, SingleSpanInUTakesTheFirstCurveAlone)
{
    // Radius 1 to 1.5 over one linear span: no further u samples, so the growth is not seen.
    Owned ps(fillet_along_v(1, {0, 1}, {0, 1}, {1, 1.5}));
    const Check c = check(ps.ps, 1e-3);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.kind, FILLET_ARCS_CONSTANT_U);
    EXPECT_EQ(c.trend, FILLET_TREND_CONSTANT);
    EXPECT_NEAR(c.radius, 1.0, 1e-4);
}

TEST(CheckFillet, SingleSpanInVIsStillSampled)
{
    // Arcs along u (kind 1) over one linear span in v: the v walk sees the growth.
    Owned ps(fillet_along_u(1, {0, 1}, {0, 1}, {1, 1.5}));
    const Check c = check(ps.ps, 1e-3);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.kind, FILLET_ARCS_CONSTANT_V);
    EXPECT_EQ(c.trend, FILLET_TREND_INCREASING);
    EXPECT_NEAR(c.radius, 1.5, 1e-4);
}

TEST(CheckFillet, BothFamiliesOfArcs)
{
    Owned ps(torus_patch(5.0, 1.0));
    const Check c = check(ps.ps, 1e-4);
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.kind, FILLET_ARCS_BOTH);
    EXPECT_EQ(c.trend, 3); // the code a kind-3 fillet reports
}

TEST(CheckFillet, NoArcsAndOtherKinds)
{
    Owned flat(make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{1.0 * j, 1.0 * i, 0.0};
    }));
    const Check c = check(flat.ps, 1e-4);
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(c.kind, FILLET_NONE);
    const double pts[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    Owned bezier(create_psurface(801, 1, 1, 2, 2, pts, 0.0));
    EXPECT_EQ(check(bezier.ps, 1e-4).result, -1);
}

TEST(FilletTolerance, DefaultFollowsTheUnits)
{
    const double saved = units_factor;
    const struct {
        double tol, units, want;
    } cases[] = {{0.0, 1.0, 1e-4},
                 {-1.0, 25.4, 1e-4 / 25.4},
                 {0.0, 1e-5, 1e-4},
                 {0.0, 2e-5, 5.0},
                 {0.01, 1000.0, 0.01}};
    for (const auto& c : cases) {
        units_factor = c.units;
        EXPECT_DOUBLE_EQ(fillet_tolerance_or_default(c.tol), c.want) << c.units;
    }
    units_factor = saved;
}

// Largest distance of the surface from the cylinder of radius R about the x axis, on a grid.
double off_cylinder(const GCO_Psurface* ps, double R)
{
    const double u0 = ps->uknots[0], u1 = ps->uknots[ps->ncols + ps->degree_u - 2];
    const double v0 = ps->vknots[0], v1 = ps->vknots[ps->nrows + ps->degree_v - 2];
    double worst = 0.0;
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16; ++j) {
            const double uv[2] = {u0 + (u1 - u0) * i / 16, v0 + (v1 - v0) * j / 16};
            double p[3];
            EXPECT_EQ(eval_psurface_pts(ps, 1, uv, p), 0);
            worst = std::max(worst, std::fabs(std::hypot(p[1], p[2]) - R));
        }
    return worst;
}

TEST(ConvertFillet, LinearSingleSpanGivesARuledSurface)
{
    Owned in(fillet_along_v(1, {0, 1}, {0, 4}, {2, 2}));
    Owned out;
    const double tol = 1e-4;
    ASSERT_EQ(convert_fillet_psurface(in.ps, FILLET_ARCS_CONSTANT_U, 1, tol, &out.ps), 0);
    EXPECT_EQ(out.ps->rational, 0);
    EXPECT_EQ(out.ps->degree_u, 1); // across the two cuts
    EXPECT_EQ(out.ps->ncols, 2);
    EXPECT_EQ(out.ps->uknots[0], 0.0);
    EXPECT_EQ(out.ps->uknots[1], 1.0);
    EXPECT_LT(off_cylinder(out.ps, 2.0), tol);
}

TEST(ConvertFillet, ConstantRadiusFilletLiesOnItsArcs)
{
    Owned in(fillet_along_v(3, surface_test::uniform_knots(6, 3), {0, 1.0 / 3, 1, 2, 8.0 / 3, 3},
                            {2, 2, 2, 2, 2, 2}));
    const Owned copy(copy_psurface(&in.ps));
    Owned out;
    const double tol = 1e-3;
    ASSERT_EQ(convert_fillet_psurface(in.ps, FILLET_ARCS_CONSTANT_U, 1, tol, &out.ps), 0);
    EXPECT_EQ(out.ps->rational, 0);
    EXPECT_LT(off_cylinder(out.ps, 2.0), tol);
    EXPECT_TRUE(psurface_equal(in.ps, copy.ps));
}

TEST(ConvertFillet, CollapsedEndGivesAColumnOfOnePoint)
{
    // Radius 0 at u 0: the first cut is a point.
    Owned in(fillet_along_v(1, {0, 1}, {0, 1}, {0, 1}));
    Owned out;
    ASSERT_EQ(convert_fillet_psurface(in.ps, FILLET_ARCS_CONSTANT_U, 1, 1e-4, &out.ps), 0);
    ASSERT_EQ(out.ps->ncols, 2);
    for (int r = 0; r < out.ps->nrows; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(out.ps->rows[r][c], 0.0) << r; // all at the origin
    EXPECT_NEAR(out.ps->origin.x, 0.0, 1e-12);
}

TEST(ConvertFillet, KindOfBothFamiliesFromTheStartCurves)
{
    // The sphere patch: meridian and equator both radius 2, kind 2. The torus: the profile
    // (radius 1) is the cross-section, kind 2. A fillet along v has lines across: kind 2; along
    // u: kind 1. A flat patch has no arcs.
    Owned sphere(torus_patch(0.0, 2.0)), torus(torus_patch(5.0, 1.0));
    Owned along_v(fillet_along_v(1, {0, 1}, {0, 1}, {2, 2}));
    Owned along_u(fillet_along_u(1, {0, 1}, {0, 1}, {2, 2}));
    Owned flat(make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{1.0 * j, 1.0 * i, 0.0};
    }));
    const struct {
        GCO_Psurface* ps;
        int kind;
    } cases[] = {{sphere.ps, 2}, {torus.ps, 2}, {along_v.ps, 2}, {along_u.ps, 1}, {flat.ps, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(resolve_fillet_kind(c.ps, FILLET_ARCS_BOTH, 1e-4), c.kind);
    EXPECT_EQ(resolve_fillet_kind(flat.ps, FILLET_ARCS_CONSTANT_V, 1e-4), 1); // kept as given
    EXPECT_EQ(resolve_fillet_kind(flat.ps, 5, 1e-4), 0);
    Owned out;
    ASSERT_EQ(convert_fillet_psurface(sphere.ps, FILLET_ARCS_BOTH, 1, 1e-3, &out.ps), 0);
    EXPECT_EQ(out.ps->rational, 0);
}

TEST(ConvertFillet, ArcsAbovePiTakeTwoSpansEach)
{
    Owned in(fillet_along_v(1, {0, 1, 2}, {0, 1, 2}, {1, 1.5, 2}, 4.0 * kPi / 3.0));
    Owned out;
    ASSERT_EQ(convert_fillet_psurface(in.ps, FILLET_ARCS_CONSTANT_U, 1, 1e-3, &out.ps), 0);
    const int p = out.ps->degree_v, nv = out.ps->nrows + p - 1;
    const int spans = static_cast<int>(out.ps->vknots[nv - 1]);
    EXPECT_GE(spans, 2);
    EXPECT_EQ(out.ps->nrows, spans * (p - 1) + 2);
}

TEST(ConvertFillet, FailuresLeaveNothing)
{
    // A radius that jumps over a tiny span and then stays: the cuts' chord parameters stop
    // growing and no fit within 1e-7 exists at any span count.
    Owned in(fillet_along_v(1, {0, 0.001, 1}, {0, 0.001, 1}, {1, 5, 5}));
    const Owned copy(copy_psurface(&in.ps));
    GCO_Psurface* out = reinterpret_cast<GCO_Psurface*>(&in);
    EXPECT_EQ(
        convert_fillet_psurface(in.ps, FILLET_ARCS_CONSTANT_U, FILLET_MULTIPLIER_MAX, 1e-7, &out),
        -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(psurface_equal(in.ps, copy.ps));
    // Not a fillet of that kind (the constant-v curves are lines), and no such kind.
    EXPECT_EQ(convert_fillet_psurface(in.ps, FILLET_ARCS_CONSTANT_V, 1, 1e-4, &out), -1);
    EXPECT_EQ(convert_fillet_psurface(in.ps, 7, 1, 1e-4, &out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST(ConvertFillet, SeveralSpansAcrossACurvedSpine)
{
    // A quarter torus (tube radius 1 about a circle of radius 5) rebuilt from its profile arcs;
    // from multiplier 2 on the fit across is a B-spline of several spans.
    Owned in(torus_patch(5.0, 1.0));
    Owned out;
    const double tol = 1e-3;
    ASSERT_EQ(convert_fillet_psurface(in.ps, FILLET_ARCS_CONSTANT_U, 2, tol, &out.ps), 0);
    EXPECT_EQ(out.ps->rational, 0);
    const int d = out.ps->degree_u, spans = (out.ps->ncols - 2) / (d - 1);
    EXPECT_GE(spans, 2);
    EXPECT_EQ(out.ps->ncols, spans * (d - 1) + 2);
    // Every point lies on the torus: 1 from the circle of radius 5 in the plane z = 0.
    const double u1 = out.ps->uknots[out.ps->ncols + d - 2];
    const double v1 = out.ps->vknots[out.ps->nrows + out.ps->degree_v - 2];
    double worst = 0.0;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            const double uv[2] = {u1 * i / 20, v1 * j / 20};
            double p[3];
            ASSERT_EQ(eval_psurface_pts(out.ps, 1, uv, p), 0);
            worst =
                std::max(worst, std::fabs(std::hypot(std::hypot(p[0], p[1]) - 5.0, p[2]) - 1.0));
        }
    EXPECT_LT(worst, tol);
}

TEST(ConvertFillet, AKinkRetriesWithMoreSamples)
{
    // The radius rises to 2 and falls back to 1 at a kink: the fits need too many coefficients
    // for the samples until the multiplier reaches 3 (at 1e-3), or never (at 1e-6).
    Owned in(fillet_along_v(1, {0, 1, 2}, {0, 1, 2}, {1, 2, 1}));
    const struct {
        double tol;
        int result;
        std::vector<const char*> lines;
    } cases[] = {
        {1e-3,
         0,
         {"- try mult 2\n", "- try mult 3\n", "Convert multi fit ok nusegs 2 degree 11\n"}},
        {1e-6,
         -1,
         {"- try mult 2\n", "- try mult 3\n", "- try mult 4\n", "Convert multi fit fails\n"}},
    };
    for (const auto& c : cases) {
        surface_test::Log_Capture log;
        progress_log.debug_on = 1;
        setenv("KW_FILLET_DEBUG", "1", 1);
        apply_catia_write_environment();
        Owned out;
        EXPECT_EQ(convert_fillet_psurface(in.ps, FILLET_ARCS_CONSTANT_U, 1, c.tol, &out.ps),
                  c.result);
        unsetenv("KW_FILLET_DEBUG");
        apply_catia_write_environment();
        progress_log.debug_on = 0;
        EXPECT_EQ(out.ps == nullptr, c.result != 0);
        for (const char* line : c.lines) EXPECT_TRUE(log.has(line)) << line << log.text();
    }
}

TEST(ConvertFillet, ARowRaisingTheDegreeRefitsTheRowsBefore)
{
    // A torus patch whose profile runs from the inside (radius 4 about z) to the top (radius
    // 5): the later rows are the larger circles and raise the degree of the single span.
    std::vector<double> K;
    const auto a = unit_arc(0.5 * kPi, &K);
    Owned in(make_net(
        2, 2, K, K,
        [&](int i, int j) {
            const double rho = 5.0 - a[i][0];
            return std::vector<double>{rho * a[j][0], rho * a[j][1], a[i][1], a[i][2] * a[j][2]};
        },
        true));
    Owned out;
    const double tol = 1e-4;
    ASSERT_EQ(convert_fillet_psurface(in.ps, FILLET_ARCS_CONSTANT_U, 1, tol, &out.ps), 0);
    const double u1 = out.ps->uknots[out.ps->ncols + out.ps->degree_u - 2];
    const double v1 = out.ps->vknots[out.ps->nrows + out.ps->degree_v - 2];
    double worst = 0.0;
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) {
            const double uv[2] = {u1 * i / 20, v1 * j / 20};
            double p[3];
            ASSERT_EQ(eval_psurface_pts(out.ps, 1, uv, p), 0);
            worst =
                std::max(worst, std::fabs(std::hypot(std::hypot(p[0], p[1]) - 5.0, p[2]) - 1.0));
        }
    EXPECT_LT(worst, tol);
}

TEST(ConvertFillet, TraceOnlyWithTheSwitch)
{
    Owned in(fillet_along_v(1, {0, 1, 2}, {0, 1, 2}, {1, 1.5, 2}));
    surface_test::Log_Capture log;
    progress_log.debug_on = 1;
    int kind = 0, trend = 0;
    double radius = 0;
    unsetenv("KW_FILLET_DEBUG");
    apply_catia_write_environment();
    check_fillet_psurface(in.ps, 1e-3, &kind, &radius, &trend);
    EXPECT_FALSE(log.has("Checking for general fillet surface"));
    setenv("KW_FILLET_DEBUG", "", 1);
    apply_catia_write_environment();
    check_fillet_psurface(in.ps, 1e-3, &kind, &radius, &trend);
    Owned out;
    convert_fillet_psurface(in.ps, kind, 1, 1e-3, &out.ps);
    unsetenv("KW_FILLET_DEBUG");
    apply_catia_write_environment();
    progress_log.debug_on = 0;
    for (const char* line : {"Checking for general fillet surface\n", "udegen 0 vdegen 0\n",
                             "u0 1 v0 0\n", "knot vector limits 0.000000 2.000000\n",
                             " 0.000000 1.000000 2.000000\n", "Set general v fillet ", "For ndo "})
        EXPECT_TRUE(log.has(line)) << line << log.text();
}

TEST(FilletSize, BoundAndRebuiltSize)
{
    auto net = [](int du, int dv, int cols, int rows) {
        return make_net(du, dv, surface_test::uniform_knots(cols, du),
                        surface_test::uniform_knots(rows, dv), [](int i, int j) {
                            return std::vector<double>{1.0 * j, 1.0 * i, 0.0};
                        });
    };
    const struct {
        int du, dv, cols, rows;
        long bound;
    } cases[] = {{3, 2, 10, 5, 7 * 3 * 60},
                 {3, 2, 4, 5, 1 * 3 * 40},
                 {3, 2, 5, 5, 2 * 3 * 100},
                 {2, 2, 10, 5, 8 * 3 * 100}};
    for (const auto& c : cases) {
        Owned ps(net(c.du, c.dv, c.cols, c.rows));
        EXPECT_EQ(fillet_size_bound(ps.ps), c.bound) << c.cols;
    }
    // Rebuilt: spans count - 1 at degree 1, (count - 2) / (degree - 1) above.
    Owned rebuilt(net(1, 5, 2, 10)); // 1 x 2 spans
    EXPECT_EQ(rebuilt_fillet_size(rebuilt.ps), 2 * 6 * 1 * 2);
}

struct Fillet_Face {
    Block m{3};
    GCO_Face* f;
    explicit Fillet_Face(GCO_Psurface* surface)
    {
        m.put(1, GCO_PSURFACE, surface);
        f = surface_test::make_face(1, {4}, {11, 12, 13, 14});
        m.put(2, GCO_FACE, f);
        f->edgecurve[0] = surface_test::uv_line(0, 0, 1, 0);
        f->edgecurve[1] = surface_test::uv_line(1, 0, 1, 1);
        f->edgecurve[2] = surface_test::uv_line(1, 1, 0, 1);
        f->edgecurve[3] = surface_test::uv_line(0, 1, 0, 0);
    }
};

TEST(ReplaceFillet, SmallerRebuildTakesTheSlot)
{
    // A cubic spine of three spans at degree 3 x 2: bound 3 x 1 x 100.
    Fillet_Face face(fillet_along_v(3, surface_test::uniform_knots(6, 3),
                                    {0, 1.0 / 3, 1, 2, 8.0 / 3, 3}, {2, 2, 2, 2, 2, 2}));
    const GCO_Psurface* before = face.m.rec<GCO_Psurface>(1);
    ASSERT_EQ(replace_fillet_surface(&face.m.b, 2, 1e-3), 1);
    const GCO_Psurface* after = face.m.rec<GCO_Psurface>(1);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->rational, 0);
    EXPECT_LT(rebuilt_fillet_size(after), 300);
}

TEST(ReplaceFillet, NoFilletOrTooBigKeepsTheSurface)
{
    Fillet_Face flat(make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{1.0 * j, 1.0 * i, 0.0};
    }));
    const GCO_Psurface* kept = flat.m.rec<GCO_Psurface>(1);
    EXPECT_EQ(replace_fillet_surface(&flat.m.b, 2, 1e-3), 0);
    EXPECT_EQ(flat.m.rec<GCO_Psurface>(1), kept);

    // A cubic spine of one span at degrees 3 x 2 with four columns: bound 1 x 1 x 40. Its
    // rebuild at 1e-8 is a 4 x 10 patch, exactly the bound, and is not taken; at 1e-5 a 3 x 8
    // patch is.
    auto bulge = [] {
        return fillet_along_v(3, {0, 0, 0, 1, 1, 1}, {0, 1, 2, 3}, {2, 2.0001, 2.0001, 2});
    };
    Fillet_Face exact(bulge());
    GCO_Psurface* old = exact.m.rec<GCO_Psurface>(1);
    ASSERT_EQ(fillet_size_bound(old), 40);
    Owned probe;
    ASSERT_EQ(convert_fillet_psurface(old, FILLET_ARCS_CONSTANT_U, 1, 1e-8, &probe.ps), 0);
    ASSERT_EQ(rebuilt_fillet_size(probe.ps), 40);
    EXPECT_EQ(replace_fillet_surface(&exact.m.b, 2, 1e-8), 0);
    EXPECT_EQ(exact.m.rec<GCO_Psurface>(1), old);
    EXPECT_EQ(old->rational, 1);
    Fillet_Face coarse(bulge());
    EXPECT_EQ(replace_fillet_surface(&coarse.m.b, 2, 1e-5), 1);
    EXPECT_EQ(coarse.m.rec<GCO_Psurface>(1)->rational, 0);
}

// Quarter arcs of radius 2 whose middle weight drifts by delta over four linear spans of the
// spine, so that the later cuts are arcs only within a wider tolerance: arcs along v (walked in
// u) or along u (walked in v).
GCO_Psurface* drifting_arcs(double delta, bool along_v)
{
    std::vector<double> K;
    const auto arc = unit_arc(0.5 * kPi, &K);
    auto pole = [&](int a, int s) {
        const double w = a == 1 ? arc[1][2] + delta * s / 4.0 : 1.0;
        return std::vector<double>{1.0 * s, 2 * arc[a][0], 2 * arc[a][1], w};
    };
    if (along_v)
        return make_net(
            1, 2, {0, 1, 2, 3, 4}, K, [&](int i, int j) { return pole(i, j); }, true);
    return make_net(
        2, 1, K, {0, 1, 2, 3, 4}, [&](int i, int j) { return pole(j, i); }, true);
}

TEST(CheckFillet, CutsWithinTheWiderToleranceAndTheirAllowance)
{
    const struct {
        double delta;
        bool along_v;
        int result, kind;
        const char* line;
    } cases[] = {
        {0.01, true, 0, FILLET_ARCS_CONSTANT_U, "successful at lower tolerance n 1 max 12\n"},
        {0.05, true, 1, FILLET_NONE, "Nonzero return from change_pcurve_arc at both tolerances\n"},
        // Walked in v the allowance is 3 x 4 / 10 = 1 retry.
        {0.01, false, 1, FILLET_NONE,
         "Maximum number of higher tolerance checkes reached in fillet check\n"},
    };
    for (const auto& c : cases) {
        Owned ps(drifting_arcs(c.delta, c.along_v));
        surface_test::Log_Capture log;
        progress_log.debug_on = 1;
        setenv("KW_FILLET_DEBUG", "1", 1);
        apply_catia_write_environment();
        const Check r = check(ps.ps, 1e-4);
        unsetenv("KW_FILLET_DEBUG");
        apply_catia_write_environment();
        progress_log.debug_on = 0;
        EXPECT_EQ(r.result, c.result) << c.delta;
        EXPECT_EQ(r.kind, c.kind) << c.delta;
        EXPECT_TRUE(log.has(c.line)) << c.line << log.text();
    }
}

} // namespace
