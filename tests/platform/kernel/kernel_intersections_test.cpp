// Intersection curves of two surfaces: described, evaluated and sampled, never given out as
// B-splines (on their own or on an edge).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;

namespace {

// Follows one intersection curve, the circle cut from a unit sphere by a plane, through the calls
// that describe, sample and export it. The fixture builds the two surfaces, intersects them and
// takes the single curve from the returned list, and the tests start from that tag. The curve must
// report its own type and lie on both surfaces, while each request for a B-spline form must fail,
// also once the curve carries an edge. The last test gives the intersection call operands that are
// not two surfaces.
class Intersections : public Kernel_Test {
protected:
    // The circle where the unit sphere meets the plane z = 0.5 (radius sqrt(0.75)).
    int circle_curve()
    {
        const double centre[3] = {0, 0, 0}, origin[3] = {0, 0, 0.5}, normal[3] = {0, 0, 1};
        const double radius = 1.0;
        int sphere = 0, ncurves = 0, curves = 0, ifail = 0;
        CRSPSU(centre, &radius, &sphere, &ifail);
        EXPECT_EQ(ifail, 0);
        const int flat = plane(origin, normal);
        INSUSU(&sphere, &flat, &ncurves, &curves, &ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_EQ(ncurves, 1);
        int tag = 0, first = 1, one = 1;
        GTTGLI(&curves, &first, &one, &tag, &ifail);
        EXPECT_EQ(ifail, 0);
        return tag;
    }
};

TEST_F(Intersections, SphereAndPlaneMeetInAClosedIntersectionCurve)
{
    const int curve = circle_curve();
    int type = 0, ifail = 0;
    double point[3], end[3], second[3], r1 = 0, r2 = 0;
    OUTCUR(&curve, &type, point, end, second, &r1, &r2, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(type, KI_curve_intersection);
    EXPECT_NEAR(point[2], 0.5, 1e-7);
    EXPECT_NEAR(std::hypot(point[0], point[1]), std::sqrt(0.75), 1e-7);
    // Closed: its end position is its start.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(end[i], point[i], 1e-7);

    int list = 0, count = 0;
    const double tol = 1e-4, chord = 0.05, length = 0.1;
    OUCOCU(&curve, point, end, &tol, &chord, &length, &list, &count, &ifail);
    ASSERT_EQ(ifail, 0);
    // The count is of reals, three to a point, so this asks for more than 20 points. Start and end
    // coincide on this closed curve, and the sampling must not collapse to a single point because
    // of that.
    ASSERT_GT(count, 3 * 20);
    std::vector<double> xyz(count);
    int first = 1;
    GTRLLI(&list, &first, &count, xyz.data(), &ifail);
    ASSERT_EQ(ifail, 0);
    for (int i = 0; i < count; i += 3) {
        // Height 0.5 puts a sample on the plane; together with the distance sqrt(0.75) from the z
        // axis, that puts it on the unit sphere as well, since 0.75 + 0.25 = 1.
        EXPECT_NEAR(xyz[i + 2], 0.5, 1e-7);
        EXPECT_NEAR(std::hypot(xyz[i], xyz[i + 1]), std::sqrt(0.75), 1e-6);
    }
}

TEST_F(Intersections, NoBsplineFormOfTheCurveNorOfAnEdgeCarryingIt)
{
    const int curve = circle_curve();
    int vertices = 0, dimension = 0, order = 0, count = 0, knots = 0, props = 0, nprops = 0;
    int ifail = 0, noptions = 0, options = 0;
    const double tol = 1e-6;
    OUBSCU(&curve, &tol, &noptions, &options, &vertices, &dimension, &order, &count, &knots, &props,
           &nprops, &ifail);
    EXPECT_EQ(ifail, KI_cant_make_bspline);
    OUBSPC(&curve, &vertices, &dimension, &order, &count, &knots, &props, &nprops, &ifail);
    EXPECT_EQ(ifail, KI_cant_make_bspline);

    int body = 0;
    CRBYGE(&curve, &noptions, &options, nullptr, &body, &ifail);
    ASSERT_EQ(ifail, 0);
    int edges = 0, nedges = 0;
    const int cls = KI_class_edge;
    IDCOEN(&body, &cls, &edges, &nedges, &ifail);
    // Must stop the test if it fails: nedges is the number of tags read below into a single int,
    // so a larger count would write past it.
    ASSERT_EQ(nedges, 1);
    int edge = 0, first = 1;
    GTTGLI(&edges, &first, &nedges, &edge, &ifail);
    OUBSED(&edge, &tol, &noptions, &options, &vertices, &dimension, &order, &count, &knots, &props,
           &nprops, &ifail);
    EXPECT_EQ(ifail, KI_cant_make_bspline);
    // The edge's curve is the intersection curve itself.
    int own = 0;
    IDCOFE(&edge, &own, &ifail);
    EXPECT_EQ(own, curve);
}

TEST_F(Intersections, RefusedForAnythingButTwoSurfaces)
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    // A line is a live entity of the wrong class, so its failure differs from that of the unknown
    // tag further down. The two cases also put the bad operand in different places, second and
    // then first.
    const int not_a_surface = line(a, b);
    const int flat = plane(a, b);
    int ncurves = 0, curves = 0, ifail = 0;
    INSUSU(&flat, &not_a_surface, &ncurves, &curves, &ifail);
    EXPECT_EQ(ifail, KI_wrong_class);
    int missing = 999999;
    INSUSU(&missing, &flat, &ncurves, &curves, &ifail);
    EXPECT_EQ(ifail, KI_bad_tag);
}

} // namespace
