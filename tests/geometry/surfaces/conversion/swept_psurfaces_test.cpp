// Tabulated cylinders and surfaces of revolution turned into exact NURBS
// nets: the poles, weights and knots against hand values, points of the net
// back on the swept surface, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/curves/curve_convert.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/conversion/swept_psurfaces.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// Owns one psurface result.
struct Net {
    // Filled by passing &n.p to a converter. It stays null after a refusal, and then the
    // destructor has nothing to free; otherwise the net is released even when an ASSERT leaves the
    // test early.
    GCO_Psurface* p = nullptr;
    ~Net()
    {
        if (p) free_psurface(&p);
    }
    // Rows run along v and columns along u; a pole takes four doubles: x, y, z, weight.
    const double* pole(int row, int col) const { return p->rows[row] + 4 * col; }
};

// Takes over both curves: they are freed once the cylinder is built, so callers can pass freshly
// made ones inline and have only the cylinder to free.
GCO_Tcyl* make_tcyl(double lo, double hi, GCO_String* directrix, int gtype, void* generator)
{
    GCO_Tcyl* t =
        create_tcylinder(1100, lo, hi, static_cast<int>(GCO_STRING), &directrix, gtype, &generator);
    free_string(&directrix);
    // The generator comes as a void pointer, so gtype must name its true kind. Strings and conics
    // are released here; a generator of another kind would stay with the caller.
    if (gtype == GCO_STRING) free_string(reinterpret_cast<GCO_String**>(&generator));
    if (gtype == GCO_CONIC) free_conic(reinterpret_cast<GCO_Conic**>(&generator));
    return t;
}

// Coordinates are compared as stored, not multiplied by the weight: the callers expect z = 1
// beside a weight that varies from row to row.
void expect_point(const double* got, double x, double y, double z, double w, const char* what)
{
    EXPECT_NEAR(got[0], x, 1e-12) << what;
    EXPECT_NEAR(got[1], y, 1e-12) << what;
    EXPECT_NEAR(got[2], z, 1e-12) << what;
    EXPECT_NEAR(got[3], w, 1e-12) << what;
}

} // namespace

TEST(TcylToPsurfaceLinear, LineStringGeneratorGivesABilinearNetOfTwoRows)
{
    GCO_Tcyl* t = make_tcyl(0.0, 2.0, line_string(1, 2, 3, 1, 2, 5), GCO_STRING,
                            geom1_test::make_string({{0, 0, 0, 1, 0, 0, 1, 1, 0}}));
    Net n;
    ASSERT_EQ(tcyl_to_psurface_linear(t, &n.p), 0);
    EXPECT_EQ(n.p->kind, 'n');
    EXPECT_EQ(n.p->degree_u, 1);
    EXPECT_EQ(n.p->degree_v, 1);
    EXPECT_EQ(n.p->ncols, 3);
    EXPECT_EQ(n.p->nrows, 2);
    EXPECT_EQ(n.p->rational, 0);
    // The v knots are the cylinder's own range, 0 to 2. A degree 1 direction with two rows needs
    // just these two.
    EXPECT_EQ(n.p->vknots[0], 0.0);
    EXPECT_EQ(n.p->vknots[1], 2.0);
    // Row 0 is the generator moved by D0, row 1 by D1.
    expect_point(n.pole(0, 2), 2, 3, 3, 1, "row 0 end");
    // The directrix ends at D1 = (1, 2, 5). Added to the generator points (0, 0, 0) and (1, 0, 0)
    // it gives (1, 2, 5) and (2, 2, 5).
    expect_point(n.pole(1, 0), 1, 2, 5, 1, "row 1 start");
    expect_point(n.pole(1, 1), 2, 2, 5, 1, "row 1 middle");
    free_tcylinder(&t);
}

TEST(TcylToPsurfaceLinear, ArcGeneratorGivesARationalNetOnTheCylinder)
{
    GCO_Tcyl* t = make_tcyl(0.0, 4.0, line_string(0, 0, 0, 0, 0, 4), GCO_CONIC,
                            geom1_test::make_conic('a', 1, 0, 0, kPi));
    Net n;
    ASSERT_EQ(tcyl_to_psurface_linear(t, &n.p), 0);
    EXPECT_EQ(n.p->rational, 1);
    EXPECT_EQ(n.p->degree_u, 2);
    // The u range is read from the net, since the test does not fix how the arc is parametrised.
    // There are ncols + degree_u - 1 knots, which puts the last at ncols + degree_u - 2.
    const double u0 = n.p->uknots[0], u1 = n.p->uknots[n.p->ncols + n.p->degree_u - 2];
    for (double fu : {0.0, 0.3, 0.5, 0.9})
        for (double v : {0.0, 1.0, 4.0}) {
            const double uv[2] = {u0 + fu * (u1 - u0), v};
            double p[3];
            ASSERT_EQ(eval_psurface_pts(n.p, 1, uv, p), 0);
            // A polynomial net could only approximate the circle; meeting 1e-12 between the poles
            // needs the weights.
            EXPECT_NEAR(p[0] * p[0] + p[1] * p[1], 1.0, 1e-12) << fu << " " << v;
            EXPECT_NEAR(p[2], v, 1e-12);
        }
    free_tcylinder(&t);
}

TEST(TcylToPsurfaceLinear, DirectrixOtherThanOneStraightSectionIsRefused)
{
    struct Case {
        std::vector<std::vector<double>> sections;
        const char* message;
    };
    // Both directrices are straight along z and are still refused. The count nlocs is that of one
    // section and not the total: two sections of two points report 2, not 4.
    const Case cases[] = {
        {{{0, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 2}}, "nsegs 2 nlocs 2\n"},
        {{{0, 0, 0, 0, 0, 1, 0, 0, 2}}, "nsegs 1 nlocs 3\n"},
    };
    for (const Case& c : cases) {
        GCO_Tcyl* t = make_tcyl(0.0, 1.0, geom1_test::make_string(c.sections), GCO_STRING,
                                line_string(0, 0, 0, 1, 0, 0));
        Log_Capture log;
        // The message is checked on stdout, so output to the screen is switched on before the
        // capture begins.
        progress_log.screen_on = 1;
        testing::internal::CaptureStdout();
        Net n;
        EXPECT_EQ(tcyl_to_psurface_linear(t, &n.p), -1);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(n.p, nullptr);
        EXPECT_EQ(out, std::string("Tcyl unsupported directrix definition ") + c.message);
        free_tcylinder(&t);
    }
}

// The exact unit arc the rows follow.
struct Unit_Arc {
    GCO_Pcurve* p = nullptr;
    // A constructor cannot use ASSERT, so a failed conversion shows only as a null p. The tests
    // check that before they read a pole.
    Unit_Arc(double a0, double a1)
    {
        GCO_Conic* c = geom1_test::make_conic('a', 1, 0, a0, a1);
        conic_to_pcurve_exact(c, &p);
        free_conic(&c);
    }
    ~Unit_Arc() { free_pcurve(&p); }
    const double* pole(int j) const { return p->points + 4 * j; }
};

TEST(SrevToPsurfaceRational, QuarterTurnOfALineIsTheExactCylinderPatch)
{
    GCO_Srev* s = srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0.0, 0.5 * kPi);
    Unit_Arc arc(0.0, 0.5 * kPi);
    ASSERT_NE(arc.p, nullptr);
    Net n;
    ASSERT_EQ(srev_to_psurface_rational(s, &n.p), 0);
    EXPECT_EQ(n.p->ncols, 2);
    // The row count comes from the same exact arc conversion, so the test holds however many poles
    // that conversion chooses for the angle.
    EXPECT_EQ(n.p->nrows, arc.p->npoints);
    EXPECT_EQ(n.p->degree_u, 1);
    EXPECT_EQ(n.p->degree_v, 2);
    EXPECT_EQ(n.p->rational, 1);
    // Row j is the generator turned to the arc's pole j, weighted by it.
    for (int j = 0; j < n.p->nrows; ++j) {
        // The generator has radius 1, so the arc's pole gives x and y directly. The height is the
        // generator's own, and the weight is the same for the whole row.
        const double* a = arc.pole(j);
        expect_point(n.pole(j, 0), a[0], a[1], 0, a[3], "bottom");
        expect_point(n.pole(j, 1), a[0], a[1], 1, a[3], "top");
    }
    EXPECT_NEAR(n.p->vknots[0], 0.0, 1e-15);
    // The v knots are angles in radians that span the turn from start to end.
    EXPECT_NEAR(n.p->vknots[n.p->nrows + n.p->degree_v - 2], 0.5 * kPi, 1e-15);
    // Every point of the net lies on the unit cylinder.
    for (double u : {0.0, 0.25, 1.0})
        for (double f : {0.1, 0.5, 0.8}) {
            const double uv[2] = {u, f * 0.5 * kPi};
            double p[3];
            ASSERT_EQ(eval_psurface_pts(n.p, 1, uv, p), 0);
            // Inside a rational arc the parameter is not proportional to the angle, so only radius
            // and height are compared, not the position around the axis.
            EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-12);
            EXPECT_NEAR(p[2], u, 1e-12);
        }
    free_srevolution(&s);
}

TEST(SrevToPsurfaceRational, PolesOnTheAxisCollapseByTheGeneratorsSize)
{
    // The radius threshold is 1e-6 for a generator within 2e-4 of the axis,
    // else 1e-4: the same 5e-5 pole is kept on a small generator and put on
    // the axis of a large one; a cone apex is always on it.
    struct Case {
        const char* what;
        double far_x, near_x;
        bool near_collapsed;
    };
    // The far end decides the threshold. With far_x = 1 it is 1e-4, and 5e-5 falls below it; with
    // far_x = 1e-4 the whole generator is within 2e-4, the threshold is 1e-6, and 5e-5 stays.
    const Case cases[] = {
        {"cone apex", 1.0, 0.0, true},
        {"large generator", 1.0, 5e-5, true},
        {"small generator", 1e-4, 5e-5, false},
    };
    Unit_Arc arc(0.0, 0.5 * kPi);
    ASSERT_NE(arc.p, nullptr);
    for (const Case& c : cases) {
        GCO_Srev* s =
            srev_about_z(GCO_STRING, line_string(c.far_x, 0, 0, c.near_x, 0, 1), 0.0, 0.5 * kPi);
        Net n;
        ASSERT_EQ(srev_to_psurface_rational(s, &n.p), 0) << c.what;
        for (int j = 0; j < n.p->nrows; ++j) {
            const double* a = arc.pole(j);
            // Collapsed poles go to radius 0 exactly but keep the row's weight a[3], so the net
            // stays a proper product of generator and arc.
            const double r = c.near_collapsed ? 0.0 : c.near_x;
            expect_point(n.pole(j, 1), r * a[0], r * a[1], 1, a[3], c.what);
            expect_point(n.pole(j, 0), c.far_x * a[0], c.far_x * a[1], 0, a[3], c.what);
        }
        free_srevolution(&s);
    }
}

TEST(SrevToPsurfaceRational, FullTurnTakesTheRowsOfTheFullCircle)
{
    GCO_Conic* circle = geom1_test::make_conic('a', 1, 0, 0, 2 * kPi);
    GCO_Pcurve* full = nullptr;
    // Serves only for its number of poles, which the rows of the torus must match.
    ASSERT_EQ(conic_to_pcurve_exact(circle, &full), 0);
    free_conic(&circle);
    // A meridian arc off the axis: a torus.
    const double centre[3] = {0, 0, 0};
    GCO_Conic* meridian = geom1_test::make_conic('a', 0.5, 0, 0, kPi, centre);
    // Local y is turned onto the z line, so the half circle of radius 0.5 spans x from 1.5 to 2.5
    // and stays clear of the axis.
    meridian->orient = Mat3{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
    meridian->vertex = Vec3{2, 0, 0}; // centre (2, 0, 0) in the xz plane
    GCO_Srev* s = srev_about_z(GCO_CONIC, meridian, 0.0, 2 * kPi);
    Net n;
    ASSERT_EQ(srev_to_psurface_rational(s, &n.p), 0);
    EXPECT_EQ(n.p->nrows, full->npoints);
    EXPECT_NEAR(n.p->vknots[0], 0.0, 1e-15);
    EXPECT_NEAR(n.p->vknots[n.p->nrows + n.p->degree_v - 2], 2 * kPi, 1e-12);
    for (double fu : {0.2, 0.7})
        for (double fv : {0.1, 0.6, 0.95}) {
            // Number of u knots. The u range is taken from the net, while v can be given as an
            // angle because its ends were checked above.
            const int nu = n.p->ncols + n.p->degree_u - 1;
            const double uv[2] = {n.p->uknots[0] + fu * (n.p->uknots[nu - 1] - n.p->uknots[0]),
                                  fv * 2 * kPi};
            double p[3];
            ASSERT_EQ(eval_psurface_pts(n.p, 1, uv, p), 0);
            const double r = std::hypot(p[0], p[1]) - 2.0;
            // In a half plane through the axis the tube is a circle of radius 0.5 about distance
            // 2, so the squares add up to 0.25.
            EXPECT_NEAR(r * r + p[2] * p[2], 0.25, 1e-12);
        }
    free_pcurve(&full);
    free_srevolution(&s);
}

TEST(SrevToPsurfaceRational, GeneratorOnTheAxisOrAnAxisWithoutLengthIsRefused)
{
    GCO_Srev* on_axis = srev_about_z(GCO_STRING, line_string(0, 0, 0, 0, 0, 1), 0.0, kPi);
    // One holder serves all three calls, which works because a refusal leaves it null; a net from
    // one call would be overwritten by the next.
    Net n;
    EXPECT_EQ(srev_to_psurface_rational(on_axis, &n.p), -1);
    EXPECT_EQ(n.p, nullptr);
    free_srevolution(&on_axis);

    GCO_Srev* s = srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0.0, kPi);
    double* a = s->axis->sections[0].points;
    // Points are stored as x, y, z, so index 5 is the z of the second axis point. It is restored
    // before the next check, so that only the angle can cause that refusal.
    a[5] = 0.0; // both axis points at the origin
    EXPECT_EQ(srev_to_psurface_rational(s, &n.p), -1);
    s->axis->sections[0].points[5] = 1.0;
    s->start_angle = 0.0;
    // One turn is about 6.283.
    s->end_angle = 7.0; // more than a turn: no exact arc
    EXPECT_EQ(srev_to_psurface_rational(s, &n.p), -1);
    free_srevolution(&s);
}
