// C1 continuity of psurfaces at full-multiplicity knots, curvature from derivatives, and the
// knot-list check with its tightening of the knot tolerance.
#include "parasolid/diagnostics/psurface_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/surface_records.h"
#include "geometry/surfaces/projection/psurface_inversion.h"
#include "tests/support/progress_capture.h"
#include "tests/support/kernel/zid_records.h"

namespace {

// A bicubic-by-linear net along one direction: seven points per line through the profile
// (x, y) at the joint knots 0, 1, 2 (a triple knot at 1, column or row 3 on it), two lines
// apart by 1 in z. along_u puts the profile across the columns.
GCO_Psurface* profile_surface(const std::vector<double>& profile, bool along_u)
{
    const std::vector<double> cubic = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    const std::vector<double> linear = {0, 1};
    std::vector<double> xyzw;
    for (int outer = 0; outer < (along_u ? 2 : 7); ++outer)
        for (int inner = 0; inner < (along_u ? 7 : 2); ++inner) {
            int p = along_u ? inner : outer;
            int line = along_u ? outer : inner;
            xyzw.insert(xyzw.end(), {profile[2 * p], profile[2 * p + 1], double(line), 1.0});
        }
    return along_u ? zid_records::psurface(3, 1, 7, 2, xyzw, cubic, linear)
                   : zid_records::psurface(1, 3, 2, 7, xyzw, linear, cubic);
}

TEST(PsurfaceC1Check, CreaseAtTripleKnotFailsEitherWayAndSmoothJoinsPass)
{
    // Steps before and after the joint point 3: tangent steps of unequal length are still C1.
    const std::vector<double> straight = {0, 0, 1, 0, 2, 0, 3, 0, 5, 0, 7, 0, 9, 0};
    const std::vector<double> up = {0, 0, 1, 0, 2, 0, 3, 0, 4, 1, 5, 2, 6, 3};
    const std::vector<double> down = {0, 0, 1, 0, 2, 0, 3, 0, 4, -1, 5, -2, 6, -3};
    struct Case {
        const std::vector<double>* profile;
        int expected;
    } cases[] = {{&straight, 1}, {&up, 0}, {&down, 0}};
    for (bool along_u : {true, false})
        for (const Case& c : cases) {
            GCO_Psurface* s = profile_surface(*c.profile, along_u);
            int flag = -1;
            psurface_c1_check(s, &flag);
            EXPECT_EQ(flag, c.expected) << "along_u " << along_u;
            free_psurface(&s);
        }
}

// An evaluated surface carries its distinct knots with it: the check takes them and comes to
// the same verdict.
TEST(PsurfaceC1Check, TheEvaluatorsCachedKnotsGiveTheSameVerdict)
{
    const std::vector<double> up = {0, 0, 1, 0, 2, 0, 3, 0, 4, 1, 5, 2, 6, 3};
    const std::vector<double> straight = {0, 0, 1, 0, 2, 0, 3, 0, 5, 0, 7, 0, 9, 0};
    struct Case {
        const std::vector<double>* profile;
        int expected;
    } cases[] = {{&straight, 1}, {&up, 0}};
    for (bool along_u : {true, false})
        for (const Case& c : cases) {
            GCO_Psurface* s = profile_surface(*c.profile, along_u);
            ASSERT_EQ(build_psurface_eval_data(s), 0);
            ASSERT_NE(s->eval_cache, nullptr);
            int flag = -1;
            psurface_c1_check(s, &flag);
            EXPECT_EQ(flag, c.expected) << "along_u " << along_u;
            free_psurface(&s);
        }
}

TEST(PsurfaceC1Check, OtherKindsAreNotExamined)
{
    const std::vector<double> up = {0, 0, 1, 0, 2, 0, 3, 0, 4, 1, 5, 2, 6, 3};
    GCO_Psurface* s = profile_surface(up, true);
    s->kind = 's';
    int flag = -1;
    psurface_c1_check(s, &flag);
    EXPECT_EQ(flag, 1);
    s->kind = 'n';
    free_psurface(&s);
}

TEST(CurveCurvature, CrossOverCubedLengthOrZeroWhenStraight)
{
    struct Case {
        Vec3 d1, d2;
        double expected;
    } cases[] = {
        {{1, 0, 0}, {0, 2, 0}, 2.0},    // |(0,0,2)| / 1
        {{2, 0, 0}, {0, 4, 0}, 1.0},    // 8 / 8: a circle of radius 1 at speed 2
        {{1, 0, 0}, {3, 0, 0}, 0.0},    // parallel: no turning
        {{0, 0, 0}, {0, 1, 0}, 0.0},    // zero first derivative
        {{1, 0, 0}, {0, 5e-7, 0}, 0.0}, // cross at the 1e-6 floor
    };
    for (const Case& c : cases) {
        double k = -1;
        curve_curvature(c.d1, c.d2, &k);
        EXPECT_DOUBLE_EQ(k, c.expected);
    }
}

std::string warnings(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += "  Warning: Having to tighten tol to resolve multiplicity > degree\n";
    return out;
}

TEST(PsurfaceKnotList, TightensTheToleranceToResolveCloseKnots)
{
    struct Case {
        std::vector<double> knots;
        int degree;
        Knot_List_Dirn dirn;
        int expected;
        std::string log;
        int distinct;
    } cases[] = {
        // Apart by 5e-9 of the range: joined at 1e-8, apart at 1e-9.
        {{0, 0.5, 0.5 + 5e-9, 1},
         1,
         KNOT_LIST_U,
         1,
         "Checking Uknotslist:\n" + warnings(1) + "  Uknotslist OK\n",
         4},
        {{0, 0, 1, 1}, 2, KNOT_LIST_V, 1, "Checking Vknotslist:\n  Vknotslist OK\n", 2},
        // A true double knot of a degree-1 list stays above the degree at 1e-11.
        {{0, 0.5, 0.5, 2},
         1,
         KNOT_LIST_U,
         0,
         "Checking Uknotslist:\n" + warnings(4) +
             "* Possible invalid Uknotslist:\n"
             "    Breakpoint [1] has multiplicity 2 but degu = 1\n"
             "    Tolerance checked to = 0.000000000020000\n"
             "    Multiple knot value = 0.500000000000000\n",
         3},
        {{0, 0, 1, 2, 2, 2},
         3,
         KNOT_LIST_U,
         0,
         "Checking Uknotslist:\n* Multiplicity < deg found at one end of Uknot vector\n"
         "* Possible invalid Uknotslist:\n",
         3},
        {{0, 0, 0, 1, 2, 2},
         3,
         KNOT_LIST_V,
         0,
         "Checking Vknotslist:\n* Multiplicity < deg found at one end of Vknot vector\n"
         "* Possible invalid Vknotslist:\n",
         3},
    };
    for (const Case& c : cases) {
        quillon_test::Progress_Capture capture;
        Knot_List_Check out{};
        int result = -1;
        std::string log = capture.written([&] {
            result = check_psurface_knot_list(c.knots.data(), int(c.knots.size()), c.degree, c.dirn,
                                              &out);
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(out.count, c.distinct);
        free_knot_list_check(&out);
    }
}

} // namespace

namespace {

Vec3 corner_vec(const std::vector<double>& out, int patch, int corner, int vec)
{
    const double* p = out.data() + patch * PATCH_CORNER_VALUES + 18 * corner + 3 * vec;
    return {p[0], p[1], p[2]};
}

void expect_vec(const Vec3& got, const Vec3& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-12) << what;
    EXPECT_NEAR(got.y, want.y, 1e-12) << what;
    EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

struct Checked_Knots {
    Knot_List_Check u{}, v{};
    explicit Checked_Knots(const GCO_Psurface* s)
    {
        quillon_test::Progress_Capture quiet;
        check_psurface_knot_list(s->uknots, s->ncols + s->degree_u - 1, s->degree_u, KNOT_LIST_U,
                                 &u);
        check_psurface_knot_list(s->vknots, s->nrows + s->degree_v - 1, s->degree_v, KNOT_LIST_V,
                                 &v);
    }
    ~Checked_Knots()
    {
        free_knot_list_check(&u);
        free_knot_list_check(&v);
    }
};

TEST(PsurfaceCornerDerivs, BezierPatchCornersMatchTheClosedForms)
{
    // Cubic in u over [0, 2], linear in v over [0, 1]; row 1 is row 0 raised by (0, 0, 1) plus a
    // twist on its second point.
    const double P[4][3] = {{0, 0, 0}, {1, 2, 0}, {3, 3, 0}, {4, 0, 0}};
    std::vector<double> xyzw;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            xyzw.insert(xyzw.end(), {P[c][0] + (r && c == 1 ? 0.5 : 0), P[c][1], P[c][2] + r, 1.0});
    GCO_Psurface* s = zid_records::psurface(3, 1, 4, 2, xyzw, {0, 0, 0, 2, 2, 2}, {0, 1});
    Checked_Knots k(s);
    std::vector<double> out;
    ASSERT_EQ(psurface_patch_corner_derivs(s, k.u, k.v, &out), 0);
    ASSERT_EQ(out.size(), size_t(PATCH_CORNER_VALUES));
    // du(0) = 3 (P1 - P0) / 2, d2u(0) = 6 (P2 - 2 P1 + P0) / 4, du(1) = 3 (P3 - P2) / 2,
    // dv = row 1 - row 0, dudv(0) = 3 / 2 times the change of P1 - P0 between rows.
    expect_vec(corner_vec(out, 0, 0, CORNER_POINT), {0, 0, 0}, "point 0");
    expect_vec(corner_vec(out, 0, 0, CORNER_DU), {1.5, 3, 0}, "du 0");
    expect_vec(corner_vec(out, 0, 0, CORNER_D2U), {1.5, -1.5, 0}, "d2u 0");
    expect_vec(corner_vec(out, 0, 1, CORNER_DU), {1.5, -4.5, 0}, "du 1");
    expect_vec(corner_vec(out, 0, 1, CORNER_POINT), {4, 0, 0}, "point 1");
    expect_vec(corner_vec(out, 0, 0, CORNER_DV), {0, 0, 1}, "dv 0");
    expect_vec(corner_vec(out, 0, 0, CORNER_D2V), {0, 0, 0}, "d2v 0");
    expect_vec(corner_vec(out, 0, 0, CORNER_DUDV), {0.75, 0, 0}, "dudv 0");
    expect_vec(corner_vec(out, 0, 3, CORNER_POINT), {4, 0, 1}, "point 3");
    // The report prints the same corner values, and a single patch has nothing to compare.
    quillon_test::Progress_Capture capture;
    const std::string report = capture.written([&] { dump_psurface_derivatives(s, 0.001); });
    EXPECT_NE(report.find("  Corner 0:\n    Pnt  =  X0.000000 Y0.000000 Z0.000000\n"
                          "    du   =  1.500000 3.000000 0.000000\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("Comparing derivatives"), std::string::npos);
    free_psurface(&s);
}

TEST(PsurfaceCornerDerivs, RationalQuarterCircleHasUnitCurvature)
{
    const double w = std::sqrt(0.5);
    // Points are stored Cartesian with their weight beside them.
    std::vector<double> xyzw;
    for (int r = 0; r < 2; ++r)
        xyzw.insert(xyzw.end(), {1, 0, double(r), 1, 1, 1, double(r), w, 0, 1, double(r), 1});
    GCO_Psurface* s = zid_records::psurface(2, 1, 3, 2, xyzw, {0, 0, 1, 1}, {0, 1}, 1);
    Checked_Knots k(s);
    std::vector<double> out;
    ASSERT_EQ(psurface_patch_corner_derivs(s, k.u, k.v, &out), 0);
    // du(0) = 2 w (P1 - P0) for a rational quadratic with end weights 1.
    expect_vec(corner_vec(out, 0, 0, CORNER_DU), {0, 2 * w, 0}, "du 0");
    expect_vec(corner_vec(out, 0, 1, CORNER_POINT), {0, 1, 0}, "point 1");
    double curvature = 0;
    curve_curvature(corner_vec(out, 0, 0, CORNER_DU), corner_vec(out, 0, 0, CORNER_D2U),
                    &curvature);
    EXPECT_NEAR(curvature, 1.0, 1e-12);
    free_psurface(&s);
}

TEST(PsurfaceCornerDerivs, PatchesAreOneSidedAcrossACrease)
{
    const std::vector<double> up = {0, 0, 1, 0, 2, 0, 3, 0, 4, 1, 5, 2, 6, 3};
    GCO_Psurface* s = profile_surface(up, true);
    Checked_Knots k(s);
    std::vector<double> out;
    ASSERT_EQ(psurface_patch_corner_derivs(s, k.u, k.v, &out), 0);
    ASSERT_EQ(out.size(), size_t(2 * PATCH_CORNER_VALUES));
    // Unit knot intervals: du = 3 times the step next to the joint on each side.
    expect_vec(corner_vec(out, 0, 1, CORNER_DU), {3, 0, 0}, "left of the crease");
    expect_vec(corner_vec(out, 1, 0, CORNER_DU), {3, 3, 0}, "right of the crease");
    expect_vec(corner_vec(out, 1, 0, CORNER_POINT), {3, 0, 0}, "joint");
    free_psurface(&s);
}

} // namespace
