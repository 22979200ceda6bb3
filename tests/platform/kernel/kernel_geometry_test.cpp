// Geometry made and read back: the codes of refused data, and enquiries whose
// answers follow from the geometry's definition.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;

namespace {

// Each test makes geometry through kernel calls, then compares either the refusal code or the
// values read back with answers worked out by hand. Arguments go in by address; tags, numbers and
// the code ifail come back through pointers, with ifail 0 for success and a KI_ code for a
// refusal. A tag from one call is the input of the next, so creation has to come before enquiry,
// within the session that the fixture keeps open for the test. Tests that refuse data go one fault
// at a time, while the others check that separate enquiries about the same entity agree with its
// definition.
class Geometry : public Kernel_Test {};

// Returns the kernel's code and drops the curve's tag, since the callers compare codes. The knots
// go in without their length, so a caller has to supply count + order of them: two points at order
// 2 need four.
int bcurve(int dimension, int order, std::vector<double> points, std::vector<double> knots,
           std::vector<int> props = {})
{
    // The point count follows from the dimension: six numbers at dimension 3 are two points. The
    // division drops a remainder, so the list should hold whole points.
    const int count = static_cast<int>(points.size()) / dimension,
              nprops = static_cast<int>(props.size());
    int curve = 0, ifail = 0;
    CRBSPC(&dimension, &order, &count, points.data(), knots.data(), &nprops, props.data(), &curve,
           &ifail);
    return ifail;
}

TEST_F(Geometry, BCurveDataTheKernelRefuses)
{
    const std::vector<double> line = {0, 0, 0, 1, 0, 0};
    struct Case {
        const char* what;
        int ifail;
    };
    // Each call is wrapped in a function so that it runs in the loop below, next to its expected
    // code. Every case supplies exactly count + order knots, so a refusal comes from the fault it
    // names and not from a list of the wrong length. The lambdas hold line by reference, which
    // works because it outlives the table.
    const std::pair<Case, std::function<int()>> cases[] = {
        {{"a good line", 0},
         [&] {
             return bcurve(3, 2, line, {0, 0, 1, 1});
         }},
        {{"order 1", KI_order_lt_2},
         [&] {
             return bcurve(3, 1, line, {0, 0, 1});
         }},
        {{"fewer points than the order", KI_insufficient_points},
         [&] {
             return bcurve(3, 3, line, {0, 0, 0, 1, 1});
         }},
        {{"knots going back", KI_bad_knots},
         [&] {
             return bcurve(3, 2, line, {0, 1, 0, 1});
         }},
        {{"a knot beyond the order", KI_repeated_knots},
         [&] {
             // Three points at order 2 take five knots, and the value 0 stands there three times,
             // once more than the order.
             return bcurve(3, 2, {0, 0, 0, 1, 0, 0, 2, 0, 0}, {0, 0, 0, 1, 1});
         }},
        {{"a kink of full multiplicity", KI_discontinuous_curve},
         [&] {
             // The inner knot 1 is repeated as often as the order, so the two spans share no
             // control point: the first ends at (1, 0, 0) and the second starts at (1, 1, 0).
             return bcurve(3, 2, {0, 0, 0, 1, 0, 0, 1, 1, 0, 2, 1, 0}, {0, 0, 1, 1, 2, 2});
         }},
        {{"no tangent at the start", KI_bad_derivative},
         [&] {
             // The start derivative of a quadratic is proportional to the difference of its first
             // two control points, and these coincide.
             return bcurve(3, 3, {0, 0, 0, 0, 0, 0, 1, 0, 0}, {0, 0, 0, 1, 1, 1});
         }},
        {{"a weight of zero", KI_invalid_geometry},
         [&] {
             // At dimension 4 each point is x, y, z and a weight; here the second point's weight
             // is 0.
             return bcurve(4, 2, {0, 0, 0, 1, 1, 0, 0, 0}, {0, 0, 1, 1});
         }},
        {{"a point outside the model space", KI_bad_position},
         [&] {
             // The model space reaches 500 from the origin along an axis, so x = 600 lies outside.
             return bcurve(3, 2, {0, 0, 0, 600, 0, 0}, {0, 0, 1, 1});
         }},
        {{"periodic data", KI_not_supported},
         [&] {
             return bcurve(3, 2, line, {0, 0, 1, 1}, {KI_prop_periodic});
         }},
        {{"five coordinates", KI_bad_argument},
         [&] {
             // Ten numbers make two whole points of five, so the count and the knots agree and the
             // dimension itself is what gets refused.
             return bcurve(5, 2, {0, 0, 0, 0, 1, 1, 0, 0, 0, 1}, {0, 0, 1, 1});
         }},
    };
    for (const auto& [c, call] : cases) EXPECT_EQ(call(), c.ifail) << c.what;
}

TEST_F(Geometry, AnalyticGeometryTheKernelRefuses)
{
    // none has no length and so gives no direction; far lies beyond the limit of 500.
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, none[3] = {0, 0, 0}, far[3] = {600, 0, 0};
    auto circle = [](const double* c, const double* n, double r) {
        int t = 0, ifail = 0;
        CRCICU(c, n, &r, &t, &ifail);
        return ifail;
    };
    EXPECT_EQ(circle(o, z, 1), 0);
    EXPECT_EQ(circle(o, z, 0), KI_radius_eq_0);
    // A negative radius gives the same code as a radius of zero.
    EXPECT_EQ(circle(o, z, -1), KI_radius_eq_0);
    EXPECT_EQ(circle(o, z, 2000), KI_radius_too_large);
    EXPECT_EQ(circle(far, z, 1), KI_bad_position);
    EXPECT_EQ(circle(o, none, 1), KI_invalid_geometry);
    int t = 0, ifail = 0;
    // A cone of half angle 0 would not taper, and a turn by 2 pi brings every point back to where
    // it was, just as a translation by 0 does.
    const double major = 1, minor = 2, x[3] = {1, 0, 0}, half = 0, angle = 2 * M_PI, zero = 0;
    CRELCU(o, z, &major, x, &minor, &t, &ifail);
    EXPECT_EQ(ifail, KI_invalid_geometry) << "the minor radius exceeds the major";
    CRCOSU(o, z, &major, &half, &t, &ifail);
    EXPECT_EQ(ifail, KI_cone_too_sharp);
    CREROT(o, z, &angle, &t, &ifail);
    EXPECT_EQ(ifail, KI_identity_transform);
    CRETRA(z, &zero, &t, &ifail);
    EXPECT_EQ(ifail, KI_identity_transform);
    // The line is a valid profile, so the refusal below is about the swing angle of 0.
    const int l = line(o, x);
    CRSIPS(&l, o, z, &zero, &t, &ifail);
    EXPECT_EQ(ifail, KI_bad_angle);
}

TEST_F(Geometry, CurvesAnswerTheirDefinition)
{
    const double c[3] = {1, 2, 3}, z[3] = {0, 0, 1}, r = 2;
    int circle = 0, ifail = 0, type = 0, periodic = 0;
    CRCICU(c, z, &r, &circle, &ifail);
    double point[3], direction[3], second[3], r1 = 0, r2 = 0, range[2];
    OUTCUR(&circle, &type, point, direction, second, &r1, &r2, &ifail);
    EXPECT_EQ(type, KI_curve_circle);
    EXPECT_EQ(std::vector<double>(point, point + 3), std::vector<double>(c, c + 3));
    EXPECT_EQ(direction[2], 1);
    EXPECT_EQ(r1, 2);
    ENCUPA(&circle, range, &periodic, &ifail);
    EXPECT_NEAR(range[1] - range[0], 2 * M_PI, 1e-12);
    EXPECT_EQ(periodic, 1);
    // At a quarter turn from its start the circle stands at centre + r y, running -x.
    double values[6];
    const double quarter = M_PI / 2;
    const int one = 1;
    // One derivative is asked for, so values holds the position in its first three reals and the
    // tangent in the next three.
    ENPOPC(&circle, &quarter, &one, values, &ifail);
    ASSERT_EQ(ifail, 0);
    double start[3], t = 0;
    const int none = 0;
    ENPOPC(&circle, &range[0], &none, start, &ifail);
    const double on[3] = {values[0], values[1], values[2]};
    // The inverse of the evaluation above: the position goes in and the parameter it was evaluated
    // at should come back.
    ENPAPC(&circle, on, &t, &ifail);
    EXPECT_NEAR(t, quarter, 1e-9);
    // The circle lies in a plane of constant z, so x and y carry the whole tangent. For centre + r
    // (cos t, sin t) the derivative has length r, here 2.
    EXPECT_NEAR(std::hypot(values[3], values[4]), r, 1e-12) << "the tangent's length is the radius";
    // One unit above the centre, off the circle. A point that is not on the curve is refused here,
    // whereas ENPAPS further down answers with a foot on the surface.
    const double off[3] = {1, 2, 4};
    ENPAPC(&circle, off, &t, &ifail);
    EXPECT_EQ(ifail, KI_not_on_edge);
    // A line has the range where it stays in the model space.
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0};
    const int l = line(o, x);
    ENCUPA(&l, range, &periodic, &ifail);
    EXPECT_EQ(range[0], -500);
    EXPECT_EQ(range[1], 500);
}

TEST_F(Geometry, APositiveHalfAngleNarrowsTheConeAlongItsAxis)
{
    // Radius 2 at the origin, shrinking by 1/2 per unit up z: radius 1 at z = 2, 3 at z = -2,
    // whichever way the axis is given.
    const double o[3] = {0, 0, 0}, r = 2, half = std::atan(0.5);
    for (double up : {1.0, -1.0}) {
        const double axis[3] = {0, 0, up};
        int cone = 0, ifail = 0;
        CRCOSU(o, axis, &r, &half, &cone, &ifail);
        ASSERT_EQ(ifail, 0);
        // The radius at height z is 2 - z / 2, which gives 1 at z = 2 and 3 at z = -2.
        for (const auto& [z, radius] : {std::pair{2.0, 1.0}, std::pair{-2.0, 3.0}}) {
            // Heights are measured along the axis, so up flips the point together with it: with up
            // = -1 the radius of 1 is expected at world z = -2.
            const double p[3] = {radius, 0, up * z};
            double uv[2], foot[3];
            ENPAPS(&cone, p, uv, foot, &ifail);
            ASSERT_EQ(ifail, 0);
            // A foot that coincides with the point shows that the point is on the cone. Were the
            // sign of the half angle taken the other way, the radius at z = 2 would be 3 and the
            // foot would lie about 1.8 away.
            EXPECT_NEAR(std::hypot(foot[0] - p[0], foot[1] - p[1], foot[2] - p[2]), 0, 1e-9)
                << "z " << up * z;
        }
    }
}

TEST_F(Geometry, SurfacesAnswerTheirDefinition)
{
    // The negative half angle makes this cone widen along its axis, and the sign has to survive
    // being read back.
    const double c[3] = {0, 0, 0}, z[3] = {0, 0, 1}, r = 2, angle = -0.5;
    int cone = 0, sphere = 0, ifail = 0, type = 0, sense = 0;
    CRCOSU(c, z, &r, &angle, &cone, &ifail);
    double point[3], direction[3], r1 = 0, r2 = 0;
    OUTSUR(&cone, &type, point, direction, &r1, &r2, &sense, &ifail);
    EXPECT_EQ(type, KI_surface_cone);
    EXPECT_EQ(r1, 2);
    EXPECT_EQ(r2, -0.5);
    EXPECT_EQ(sense, 1);
    CRSPSU(c, &r, &sphere, &ifail);
    double u[2], v[2], uv[2], foot[3];
    int periodic[2];
    ENSUPA(&sphere, u, v, periodic, &ifail);
    // v runs from pole to pole, half a turn, while u goes right round and is periodic.
    EXPECT_NEAR(v[1] - v[0], M_PI, 1e-12);
    EXPECT_EQ(periodic[0], 1);
    // The point is 2 outside the sphere, so its foot is (2, 0, 0); the uv found with it is where
    // the normal is evaluated below.
    const double outside[3] = {4, 0, 0};
    ENPAPS(&sphere, outside, uv, foot, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(foot[0], 2, 1e-9);
    double values[12], normal[3];
    const int one = 1;
    ENPOPS(&sphere, &uv[0], &uv[1], &one, &one, &one, values, normal, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(normal[0], 1, 1e-9) << "the sphere's normal points out";
    // The single change from the accepted call above is a first derivative count of 2, so the
    // refusal is due to that count.
    const int two = 2;
    ENPOPS(&sphere, &uv[0], &uv[1], &two, &one, &one, values, normal, &ifail);
    EXPECT_EQ(ifail, KI_wrong_number_derivs);
}

// A swung surface's normal is its profile's tangent crossed with the turn (the axis crossed
// with the radius): an upward line turned about z faces the axis, a downward one away from it.
TEST_F(Geometry, ASwungSurfaceFacesAlongItsProfileCrossItsTurn)
{
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, quarter = M_PI / 2;
    // The point is about 2 degrees round from the profile and halfway up, so its foot falls inside
    // the quarter turn and away from the surface's edges.
    const double bottom[3] = {2, 0, 0}, top[3] = {2, 0, 1}, off[3] = {3, 0.1, 0.5};
    // For the upward line at (2, 0, 0) the tangent is z and the turn is z cross x = y; z cross y
    // is -x, towards the axis, hence -1. Reversing the line reverses the tangent and so the sign.
    for (const auto& [from, to, facing] :
         {std::tuple{bottom, top, -1.0}, std::tuple{top, bottom, 1.0}}) {
        const int profile = line(from, to);
        int swung = 0, ifail = 0;
        CRSIPS(&profile, o, z, &quarter, &swung, &ifail);
        ASSERT_EQ(ifail, 0);
        double uv[2], foot[3], values[12], normal[3];
        ENPAPS(&swung, off, uv, foot, &ifail);
        ASSERT_EQ(ifail, 0);
        const int one = 1;
        ENPOPS(&swung, &uv[0], &uv[1], &one, &one, &one, values, normal, &ifail);
        ASSERT_EQ(ifail, 0);
        // The outward unit direction at the foot; its dot product with the normal is 1 when the
        // surface faces away from the axis and -1 when it faces it.
        const double radial[2] = {foot[0] / std::hypot(foot[0], foot[1]),
                                  foot[1] / std::hypot(foot[0], foot[1])};
        EXPECT_NEAR(normal[0] * radial[0] + normal[1] * radial[1], facing, 1e-9) << facing;
        EXPECT_NEAR(normal[2], 0, 1e-9);
    }
}

// The nearest point of a bounded surface may be a corner, where no interior extremum lies: a
// quarter of a cylinder (rational, u round the quarter, v up) and each of its four corners.
TEST_F(Geometry, APointAtASurfaceCornerIsFoundThere)
{
    // The cosine of 45 degrees, the weight that the middle control point of a quadratic needs to
    // trace an exact quarter circle.
    const double w = std::sqrt(0.5);
    // Four reals per vertex, with u running fastest: the first row is the arc at z = 0 and the
    // second the same arc at z = 0.5.
    const std::vector<double> net = {0, -1, 0,   1, 1, -1, 0,   w, 1, 0, 0,   1,
                                     0, -1, 0.5, 1, 1, -1, 0.5, w, 1, 0, 0.5, 1};
    const std::vector<double> knots_u = {0, 0, 0, 1, 1, 1}, knots_v = {0, 0, 1, 1};
    const int dimension = 4, order_u = 3, order_v = 2, count_u = 3, count_v = 2, zero = 0;
    int patch = 0, ifail = 0;
    CRBSPS(&dimension, &order_u, &order_v, &count_u, &count_v, net.data(), knots_u.data(),
           knots_v.data(), &zero, nullptr, &patch, &ifail);
    ASSERT_EQ(ifail, 0);
    // Each row is x, y, z followed by the expected u and v; the enquiry is given the row's start
    // and takes the point from there.
    const double corners[4][5] = {
        {0, -1, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, -1, 0.5, 0, 1}, {1, 0, 0.5, 1, 1}};
    for (const auto& c : corners) {
        // The parameters start outside the patch's range of 0 to 1, so a call that left them
        // untouched would fail the checks.
        double uv[2] = {-1, -1}, foot[3];
        ENPAPS(&patch, c, uv, foot, &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_NEAR(uv[0], c[3], 1e-9);
        EXPECT_NEAR(uv[1], c[4], 1e-9);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(foot[k], c[k], 1e-9);
    }
}

TEST_F(Geometry, BSplineFormsOfCurvesAndSurfaces)
{
    const double c[3] = {0, 0, 0}, z[3] = {0, 0, 1}, r = 1, tol = 1e-6;
    int circle = 0, ifail = 0, zero = 0;
    CRCICU(c, z, &r, &circle, &ifail);
    int vertices = 0, dimension = 0, order = 0, count = 0, knots = 0, props = 0, nprops = 0, n = 0;
    OUBSCU(&circle, &tol, &zero, nullptr, &vertices, &dimension, &order, &count, &knots, &props,
           &nprops, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(dimension, 4) << "a circle's exact form is rational";
    COLIST(&knots, &n, &ifail);
    // A B-spline has as many knots, repeats counted, as control points plus its order.
    EXPECT_EQ(n, count + order);
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0};
    const int p = plane(o, z);
    // The plane has no bounds of its own, so the box to convert is given as parameter ranges.
    const double urange[2] = {0, 2}, vrange[2] = {0, 3};
    int order_v = 0, count_v = 0, knots_v = 0;
    OUBSSU(&p, urange, vrange, &tol, &zero, nullptr, &vertices, &dimension, &order, &order_v,
           &count, &count_v, &knots, &knots_v, &props, &nprops, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(count * count_v, 4) << "a plane over a box is one bilinear patch";
    const int l = segment(o, x);
    const double start[3] = {0, 0, 0}, end[3] = {1, 0, 0}, spacing = 0.1, chord = 0.05;
    int points = 0, values = 0;
    OUCOCU(&l, start, end, &tol, &chord, &spacing, &points, &values, &ifail);
    ASSERT_EQ(ifail, 0);
    // A length of 1 in steps of at most 0.1 takes ten gaps, hence eleven points; values counts
    // reals, three per point.
    EXPECT_GE(values / 3, 11) << "points no farther apart than 0.1";
    // The same line with its ends swapped: they have to be given in the curve's own direction.
    OUCOCU(&l, end, start, &tol, &chord, &spacing, &points, &values, &ifail);
    EXPECT_EQ(ifail, KI_ends_reversed);
}

// Copies a kernel list of reals into a vector. The length is asked for first, so that the vector
// is large enough before the kernel writes to it; an empty list skips the read and gives an empty
// vector.
std::vector<double> reals(int list)
{
    int n = 0, ifail = 0, one = 1;
    COLIST(&list, &n, &ifail);
    std::vector<double> values(static_cast<size_t>(n));
    if (n > 0) GTRLLI(&list, &one, &n, values.data(), &ifail);
    return values;
}

TEST_F(Geometry, BSplineCurvesAndSurfacesGiveBackTheDataTheyWereMadeOf)
{
    // A quadratic arc of three control points, knots 0 0 0 1 1 1.
    const std::vector<double> points = {0, 0, 0, 1, 2, 0, 3, 0, 1}, knots = {0, 0, 0, 1, 1, 1};
    int dimension = 3, order = 3, count = 3, zero = 0, curve = 0, ifail = 0;
    CRBSPC(&dimension, &order, &count, points.data(), knots.data(), &zero, nullptr, &curve, &ifail);
    ASSERT_EQ(ifail, 0);
    int vertices = 0, knot_list = 0, props = 0, nprops = 0;
    // The same variables receive the answers, so they are cleared first; otherwise the inputs left
    // in them could pass for data read back.
    dimension = order = count = 0;
    OUBSPC(&curve, &vertices, &dimension, &order, &count, &knot_list, &props, &nprops, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(dimension, 3);
    EXPECT_EQ(order, 3);
    EXPECT_EQ(count, 3);
    // Compared exactly, without a tolerance: the kernel has to hand back the numbers it was given,
    // in the same order and quantity.
    EXPECT_EQ(reals(vertices), points);
    EXPECT_EQ(reals(knot_list), knots);
    // A bilinear patch over the unit square with one raised corner.
    const std::vector<double> corners = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1}, ends = {0, 0, 1, 1};
    int two = 2, patch = 0;
    dimension = 3;
    CRBSPS(&dimension, &two, &two, &two, &two, corners.data(), ends.data(), ends.data(), &zero,
           nullptr, &patch, &ifail);
    ASSERT_EQ(ifail, 0);
    // Starts at a value that is neither answer, so the 0 expected below has to come from the call.
    int order_v = 0, count_v = 0, knots_v = 0, rational = -1;
    OUBSPS(&patch, &vertices, &dimension, &order, &order_v, &count, &count_v, &knot_list, &knots_v,
           &props, &nprops, &rational, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(rational, 0);
    // Order 2 and two vertices each way: 2 x 2 x 2 x 2 = 16.
    EXPECT_EQ(order * order_v * count * count_v, 16);
    EXPECT_EQ(reals(vertices), corners);
    EXPECT_EQ(reals(knots_v), ends);
    // A cylinder's B-spline form is rational: four reals per vertex.
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, r = 1;
    int cylinder = 0;
    CRCYSU(o, z, &r, &cylinder, &ifail);
    // The cylinder was not made from B-spline data, so there is no input to compare with; the
    // length of the vertex list is checked against the counts returned beside it.
    OUBSPS(&cylinder, &vertices, &dimension, &order, &order_v, &count, &count_v, &knot_list,
           &knots_v, &props, &nprops, &rational, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(rational, 1);
    EXPECT_EQ(dimension, 4);
    EXPECT_EQ(reals(vertices).size(), static_cast<size_t>(4 * count * count_v));
}

TEST_F(Geometry, TransformationsMoveGeometryAndBodies)
{
    const int p = point(1, 0, 0);
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, quarter = M_PI / 2, d = 2;
    int turn = 0, move = 0, ifail = 0, kind = 0;
    CREROT(o, z, &quarter, &turn, &ifail);
    // The transformation changes the point in place, so the same tag is read afterwards: (1, 0, 0)
    // turned a quarter about z becomes (0, 1, 0).
    APPTRA(&p, &turn, &ifail);
    ASSERT_EQ(ifail, 0);
    double xyz[3];
    OUTPOI(&p, &kind, xyz, &ifail);
    EXPECT_NEAR(xyz[0], 0, 1e-12);
    EXPECT_NEAR(xyz[1], 1, 1e-12);
    const int body = kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 1, 1, 1)).body;
    CRETRA(z, &d, &move, &ifail);
    APPTRA(&body, &move, &ifail);
    ASSERT_EQ(ifail, 0);
    double box[6];
    ENBXEN(&body, box, &ifail);
    // Entries 2 and 5 of the box are the lowest and highest z. The unit cube stood on z = 0, so a
    // move of 2 puts it between 2 and 3.
    EXPECT_NEAR(box[2], 2, 1e-9);
    EXPECT_NEAR(box[5], 3, 1e-9);
    // A translation leaves the volume of the unit cube at 1.
    EXPECT_NEAR(amount(body), 1, 1e-9);
}

} // namespace
