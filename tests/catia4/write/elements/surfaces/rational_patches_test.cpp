// Rational patches as polynomial ones: the least-squares fits on their
// tables, the fit error with its parameter correction, the patches at fixed
// degrees and within a tolerance, and the surfopt conversion of a psurface
// to common degrees with its messages.
#include <cmath>

#include "catia4/write/elements/surfaces/psurface_elements.h"
#include "catia4/write/elements/surfaces/psurface_patches.h"
#include "catia4/write/elements/surfaces/rational_patches.h"
#include "tests/catia4/write/elements/surfaces/surface_test_support.h"

namespace {

using namespace surface_test;

const double kPi = 4.0 * std::atan(1.0);

std::vector<double> params(int n)
{
    std::vector<double> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) t[size_t(i)] = i / double(n - 1);
    return t;
}

// Points of the cubic x = t, y = t^3, z = 2t^2 - t at the parameters.
std::vector<double> cubic_points(const std::vector<double>& t)
{
    std::vector<double> p;
    for (double s : t) p.insert(p.end(), {s, s * s * s, 2 * s * s - s});
    return p;
}

TEST(RationalPatchFits, TheTableFitsReproduceACubicAndRefuseWhatTheyCannotFit)
{
    const std::vector<double> t = params(15), points = cubic_points(t);
    // Poles of x = t: 0, 1/3, 2/3, 1; y = t^3: 0, 0, 0, 1; z: 0, -1/3, 0, 1.
    const double poles[12] = {0, 0, 0, 1 / 3.0, 0, -1 / 3.0, 2 / 3.0, 0, 0, 1, 1, 1};
    Bezier_Fit_Table ends, tangents;
    ASSERT_EQ(make_bezier_fit_table(15, t.data(), 4, false, &ends), 0);
    double fitted[30];
    ASSERT_EQ(fit_bezier_ends_table(points.data(), 15, 3, 4, ends, fitted), 0);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(fitted[i], poles[i], 1e-12) << i;
    // With its end tangents (1, 0, -1) and (1, 3, 3) at order 5 the quartic
    // form of the same cubic.
    ASSERT_EQ(make_bezier_fit_table(15, t.data(), 5, true, &tangents), 0);
    const double start[3] = {1, 0, -1}, end[3] = {1, 3, 3};
    ASSERT_EQ(fit_bezier_ends_tangents_table(points.data(), 15, start, end, 3, 5, tangents, fitted),
              0);
    double error = -1;
    bezier_fit_max_error(points.data(), 15, t.data(), 3, 5, fitted, 1e-9, &error);
    EXPECT_LT(error, 1e-12);
    // Order 4 is the ends and tangents alone; order 2 the ends alone.
    ASSERT_EQ(fit_bezier_ends_tangents_table(points.data(), 15, start, end, 3, 4, tangents, fitted),
              0);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(fitted[i], poles[i], 1e-12) << i;
    ASSERT_EQ(fit_bezier_ends_table(points.data(), 15, 3, 2, ends, fitted), 0);
    EXPECT_EQ(fitted[3], 1.0);

    EXPECT_EQ(make_bezier_fit_table(15, t.data(), 3, true, &tangents), -1);
    EXPECT_EQ(make_bezier_fit_table(3, t.data(), 4, false, &ends), -1);
    EXPECT_EQ(fit_bezier_ends_table(points.data(), 15, 3, 1, ends, fitted), -1);
    EXPECT_EQ(fit_bezier_ends_table(points.data(), 3, 3, 4, ends, fitted), -1);
    EXPECT_EQ(fit_bezier_ends_table(points.data(), 15, 3, 6, ends, fitted), -1); // a table of 4
    EXPECT_EQ(fit_bezier_ends_tangents_table(points.data(), 15, start, end, 3, 3, tangents, fitted),
              -1);
}

TEST(RationalPatchFits, TheFitErrorMovesAParameterOnceWhereThePointMisses)
{
    // The line from (0, 0, 0) to (1, 0, 0); a point 0.1 above its middle and
    // one on it but given the parameter 0.3 instead of 0.6.
    const double line[6] = {0, 0, 0, 1, 0, 0};
    const double points[6] = {0.5, 0.1, 0, 0.6, 0, 0};
    const double t[2] = {0.5, 0.3};
    double error = -1;
    bezier_fit_max_error(points, 2, t, 3, 2, line, 1e-6, &error);
    EXPECT_NEAR(error, 0.1, 1e-12);
    // Within a looser tolerance nothing moves: the misplaced point counts 0.3.
    bezier_fit_max_error(points, 2, t, 3, 2, line, 0.5, &error);
    EXPECT_NEAR(error, 0.3, 1e-12);
}

// A patch of (du + 1) (dv + 1) points, its weights, and room for 10 x 10.
struct Patch {
    std::vector<double> points, weights;
    int du, dv;
};

// A quarter cylinder of radius r (rational quadratic round u, linear in z).
Patch quarter_cylinder(double r)
{
    const double w = std::sqrt(0.5);
    Patch p{{r, 0, 0, r, r, 0, 0, r, 0, r, 0, 1, r, r, 1, 0, r, 1}, {1, w, 1, 1, w, 1}, 2, 1};
    p.points.resize(3 * 100);
    return p;
}

// The rational quarter cylinder's point at (u, v).
Vec3 exact_cylinder_point(double r, double u, double v)
{
    const double w = std::sqrt(0.5);
    const double b0 = (1 - u) * (1 - u), b1 = 2 * u * (1 - u) * w, b2 = u * u;
    const double sum = b0 + b1 + b2;
    return {(b0 * r + b1 * r) / sum, (b1 * r + b2 * r) / sum, v};
}

// A polynomial Bezier patch (u fastest, degrees p, q) in power basis, to
// evaluate.
struct Power_Patch {
    std::vector<double> x, y, z;
    Catia_Patch patch;
    Power_Patch(const std::vector<double>& poles, int p, int q)
    {
        const size_t block = size_t(p + 1) * size_t(q + 1);
        std::vector<double> c(3 * block);
        bezier_patch_to_monomial(poles.data(), p, q, c.data());
        for (size_t k = 0; k < block; ++k) {
            x.push_back(c[3 * k]);
            y.push_back(c[3 * k + 1]);
            z.push_back(c[3 * k + 2]);
        }
        patch = {p + 1, q + 1, x.data(), y.data(), z.data()};
    }
};

// The largest distance between the polynomial patch and the rational one at
// the 15 sample values of u and at v = 0, 0.5, 1.
double sample_deviation(const std::vector<double>& poles, int p, int q, double r)
{
    const Power_Patch power(poles, p, q);
    const Catia_Patch& patch = power.patch;
    double worst = 0;
    for (int i = 0; i <= 14; ++i)
        for (int j = 0; j <= 2; ++j) {
            Vec3 at;
            eval_patch_point(patch, i / 14.0, j / 2.0, &at);
            worst = std::fmax(worst, gap(at, exact_cylinder_point(r, i / 14.0, j / 2.0)));
        }
    return worst;
}

TEST(RationalPatches, EqualWeightsAreMetAtTheLowestDegreesWithNoError)
{
    // A bilinear patch of weights all 2 is a polynomial one.
    Patch p{{0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 1, 3}, {2, 2, 2, 2}, 1, 1};
    p.points.resize(300);
    int du = 3, dv = 3;
    double error = -1;
    ASSERT_EQ(rational_patch_to_power_tol(p.points.data(), p.weights.data(), 1, 1, 9, 1e-6, &du,
                                          &dv, &error),
              0);
    EXPECT_EQ(du, 3);
    EXPECT_EQ(dv, 3);
    EXPECT_EQ(error, 0.0);
    // The corner poles stay; z at the middle is the bilinear's 1.
    EXPECT_DOUBLE_EQ(p.points[3 * 15 + 2], 3.0);
    std::vector<double> c(48);
    bezier_patch_to_monomial(p.points.data(), 3, 3, c.data());
    double sum = 0; // z(0.5, 0.5) = sum of a_ik / 2^(i + k)
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) sum += c[3 * size_t(k * 4 + i) + 2] / std::pow(2.0, i + k);
    EXPECT_NEAR(sum, 1.0, 1e-12);
}

TEST(RationalPatches, AQuarterCylinderRisesInDegreeUntilWithinTheTolerance)
{
    for (double tolerance : {1e-3, 1e-5}) {
        SCOPED_TRACE(tolerance);
        Patch p = quarter_cylinder(10.0);
        int du = 3, dv = 3;
        double error = -1;
        ASSERT_EQ(rational_patch_to_power_tol(p.points.data(), p.weights.data(), 2, 1, 9, tolerance,
                                              &du, &dv, &error),
                  0);
        EXPECT_GT(du, 3);
        EXPECT_EQ(dv, 3); // straight along v
        EXPECT_EQ(error, 0.0);
        EXPECT_LT(sample_deviation(p.points, du, dv, 10.0), tolerance);
        // One degree less would not do.
        Patch lower = quarter_cylinder(10.0);
        ASSERT_EQ(
            rational_patch_to_power(lower.points.data(), lower.weights.data(), 2, 1, du - 1, dv),
            0);
        EXPECT_GT(sample_deviation(lower.points, du - 1, dv, 10.0), tolerance);
    }
    // A tolerance that degree 9 cannot meet is reported, not refused.
    Patch p = quarter_cylinder(10.0);
    int du = 3, dv = 3;
    double error = -1;
    ASSERT_EQ(rational_patch_to_power_tol(p.points.data(), p.weights.data(), 2, 1, 9, 1e-14, &du,
                                          &dv, &error),
              0);
    EXPECT_EQ(du, 9);
    EXPECT_GT(error, 1e-14);
    EXPECT_LT(error, 1e-5);
}

// The patch with u and v exchanged: (du + 1) x (dv + 1) points, u fastest,
// become (dv + 1) x (du + 1).
std::vector<double> transposed(const std::vector<double>& points, int du, int dv)
{
    std::vector<double> t(points.size());
    for (int l = 0; l <= dv; ++l)
        for (int j = 0; j <= du; ++j)
            for (int k = 0; k < 3; ++k)
                t[3 * size_t(j * (dv + 1) + l) + k] = points[3 * size_t(l * (du + 1) + j) + k];
    return t;
}

// The largest distance from the polynomial patch (u fastest, degrees p, q)
// to the cylinder of radius r round z, over a 15 x 15 grid.
double distance_from_cylinder(const std::vector<double>& poles, int p, int q, double r)
{
    const Power_Patch power(poles, p, q);
    double worst = 0;
    for (int i = 0; i <= 14; ++i)
        for (int j = 0; j <= 14; ++j) {
            Vec3 at;
            eval_patch_point(power.patch, i / 14.0, j / 14.0, &at);
            worst = std::fmax(worst, std::fabs(std::hypot(at.x, at.y) - r));
        }
    return worst;
}

TEST(RationalPatches, TheCircularDirectionRisesWhenItIsV)
{
    // The quarter cylinder round v: the iso-curves in v carry the circle,
    // and their fits are measured by the distance after one parameter move.
    const Patch round_u = quarter_cylinder(10.0);
    const std::vector<double> weights = {1, 1, std::sqrt(0.5), std::sqrt(0.5), 1, 1};
    Patch p{transposed(round_u.points, 2, 1), weights, 1, 2};
    int du = 3, dv = 3;
    double error = -1;
    ASSERT_EQ(rational_patch_to_power_tol(p.points.data(), p.weights.data(), 1, 2, 9, 1e-3, &du,
                                          &dv, &error),
              0);
    EXPECT_EQ(du, 3); // straight along u
    EXPECT_GT(dv, 3);
    EXPECT_EQ(error, 0.0);
    EXPECT_LT(distance_from_cylinder(p.points, du, dv, 10.0), 1e-3);

    // Out of reach for the circle: degree 9 in v with its parameters
    // corrected, and the miss reported. (The corrected parameters stay for
    // the later iso-curves, so their poles no longer line up along u: u
    // rises too.)
    Patch tight{transposed(round_u.points, 2, 1), weights, 1, 2};
    du = 3;
    dv = 3;
    ASSERT_EQ(rational_patch_to_power_tol(tight.points.data(), tight.weights.data(), 1, 2, 9, 1e-9,
                                          &du, &dv, &error),
              0);
    EXPECT_EQ(dv, 9);
    EXPECT_GT(error, 1e-9);
    EXPECT_LT(error, 1e-5);
    EXPECT_LT(distance_from_cylinder(tight.points, du, dv, 10.0), 1e-5);
}

// A rational psurface of two spans in u: a flat strip, then a quarter
// cylinder of radius 10; v straight.
Psurface strip_then_cylinder()
{
    const double w = std::sqrt(0.5);
    std::vector<double> poles;
    for (int r = 0; r < 2; ++r)
        for (const std::vector<double>& p : std::vector<std::vector<double>>{
                 {-20, 10, 0, 1}, {-10, 10, 0, 1}, {0, 10, 0, 1}, {10, 10, 0, w}, {10, 0, 0, 1}})
            poles.insert(poles.end(), {p[0], p[1], double(r), p[3]});
    return nurbs_psurface(2, 1, 5, 2, poles, {0, 0, 1, 1, 2, 2}, {0, 1}, 1);
}

class SurfaceOptimisation : public ElementTest {
protected:
    Converted_Packed convert(const GCO_Psurface* ps)
    {
        Converted_Packed c;
        c.status = nurbs_psurface_to_packed_catia(ps, &c.packed);
        return c;
    }
};

TEST_F(SurfaceOptimisation, AllPatchesShareTheDegreesTheHardestOneNeeded)
{
    open();
    catia_write_settings.surface_opt = true;
    catia_write_settings.surface_opt_tolerance = 0.001;
    Psurface s = strip_then_cylinder();
    const Converted_Packed c = convert(s.ps);
    ASSERT_EQ(c.status, 0);
    ASSERT_EQ(c.a(), 2);
    EXPECT_EQ(c.c(0), c.c(1));
    EXPECT_EQ(c.d(0), c.d(1));
    EXPECT_GT(c.c(0), 4); // the cylinder's need, not the strip's
    EXPECT_LT(largest_patch_gap(c.packed, s.ps, {0, 1, 2}, {0, 1}), 0.001);
    const std::string log = captured();
    char line[100];
    std::snprintf(line, sizeof line,
                  "Rational surface converted to non-rational degree %d x degree %d surface\n",
                  c.c(0) - 1, c.d(0) - 1);
    EXPECT_NE(log.find(line), std::string::npos);
    EXPECT_EQ(log.find("Error in conversion of rational surface"), std::string::npos);
}

TEST_F(SurfaceOptimisation, EqualWeightsAreMetAtThreeByThreeWithoutAnErrorLine)
{
    open();
    catia_write_settings.surface_opt = true;
    catia_write_settings.surface_opt_tolerance = 1e-9;
    const std::vector<double> poles = pole_grid(3, 2, [](int c, int r) {
        return std::vector<double>{double(c), double(r), 0.5 * c * c, 2.0};
    });
    Psurface s = nurbs_psurface(2, 1, 3, 2, poles, {0, 0, 1, 1}, {0, 1}, 1);
    const Converted_Packed c = convert(s.ps);
    ASSERT_EQ(c.status, 0);
    EXPECT_EQ(c.c(), 4);
    EXPECT_EQ(c.d(), 4);
    EXPECT_LT(largest_patch_gap(c.packed, s.ps, {0, 1}, {0, 1}), 1e-12);
    const std::string log = captured();
    EXPECT_NE(log.find("Rational surface converted to non-rational degree 3 x degree 3 surface\n"),
              std::string::npos);
    EXPECT_EQ(log.find("Error in conversion of rational surface"), std::string::npos);
}

TEST_F(SurfaceOptimisation, AToleranceOutOfReachIsReportedAndANegativeOneTakesTheUnits)
{
    open();
    catia_write_settings.surface_opt = true;
    catia_write_settings.surface_opt_tolerance = 1e-13;
    Psurface s = strip_then_cylinder();
    {
        const Converted_Packed c = convert(s.ps);
        ASSERT_EQ(c.status, 0);
        EXPECT_EQ(c.c(0), 10);
        EXPECT_NE(captured().find("Error in conversion of rational surface - maximum error "),
                  std::string::npos);
    }
    // -1 stands for 0.001 mm: on a model in inches 0.001 / 25.4, which needs
    // more than 0.001 does.
    catia_write_settings.surface_opt_tolerance = 0.001;
    const int at_a_thousandth = convert(s.ps).c(0);
    catia_write_settings.surface_opt_tolerance = -1;
    units_factor = 25.4;
    EXPECT_GT(convert(s.ps).c(0), at_a_thousandth);
}

} // namespace
