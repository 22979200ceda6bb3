// The relation codes of the comparisons between surfaces of one kind and of
// the tangency tests between swept surfaces, as one table of small models
// with hand-computed codes and contact parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "fixer/constraints/surface_comparison.h"
#include "fixer/constraints/swept_tangency.h"
#include "tests/fixer/constraints/constraint_fixtures.h"

using namespace constraint_test;

namespace {

constexpr double kX = 1e-3;
// Stands for "not checked" in an expected outcome. NaN is unequal even to itself, so it has to be
// tested with isnan and not with ==.
const double kUnset = std::numeric_limits<double>::quiet_NaN();

struct Outcome {
    int code;
    double p1 = kUnset, p2 = kUnset;
};

// The model is built inside run, when the test executes. The table is a static object, and
// building the records in it directly would do all that work before the first test starts.
struct Case {
    const char* name;
    std::function<Outcome()> run;
    Outcome expected;
};

// Every record a case makes is freed with this block.
struct Scene : Block {
    int next = 1;
    Scene() : Block(64) {}
    // Puts the record into the block under the next free id, starting at 1, and hands the same
    // pointer back, so a record can be made, registered and passed on in one expression.
    template <typename T>
    T* keep(int type, T* record)
    {
        put(next++, type, record);
        return record;
    }
    GCO_Srev* srev(GCO_Srev* s) { return keep(GCO_SREVOLUTION, s); }
    GCO_Tcyl* tcyl(GCO_Tcyl* t) { return keep(GCO_TCYLINDER, t); }
    GCO_Plane* plane(GCO_Plane* p) { return keep(GCO_PLANE, p); }
    GCO_Psurface* net(GCO_Psurface* p) { return keep(GCO_PSURFACE, p); }
    GCO_String* string(GCO_String* s) { return keep(GCO_STRING, s); }
    GCO_Conic* conic(GCO_Conic* c) { return keep(GCO_CONIC, c); }
};

// The first string is fixed, from (0, 0, 0) to (0, 0, 1); the arguments are the ends of the
// second.
Outcome lines(double x0, double y0, double z0, double x1, double y1, double z1)
{
    Scene s;
    return {compare_line_strings(s.string(line_string(0, 0, 0, 0, 0, 1)),
                                 s.string(line_string(x0, y0, z0, x1, y1, z1)), kX)};
}

GCO_Srev* cone(const Vec3& a1, const Vec3& g0, const Vec3& g1)
{
    return srev_on({0, 0, 0}, a1, GCO_STRING, line_string(g0.x, g0.y, g0.z, g1.x, g1.y, g1.z));
}

Outcome srevs(GCO_Srev* a, GCO_Srev* b)
{
    Scene s;
    double p1 = kUnset, p2 = kUnset;
    // Only the code is returned. The contact parameters stay in the locals, so a case that needs
    // them has to call compare_srevs itself.
    return {compare_srevs(s.srev(a), s.srev(b), kX, &p1, &p2)};
}

// A net of 3 rows over y0 .. y0 + 1 whose columns run from x(0) to x(last).
GCO_Psurface* strip(int cols, double y0, double x_first, double x_last)
{
    const std::vector<double> U = uniform_knots(cols, 1), V = uniform_knots(3, 1);
    // The rows lie at y0, y0 + 0.5 and y0 + 1 whatever the number of columns. With 4 columns from
    // 0 to 1 the points of a row are a third apart instead of a half.
    return make_net(1, 1, U, V, [&](int i, int j) {
        return std::vector<double>{x_first + (x_last - x_first) * j / (cols - 1), y0 + 0.5 * i, 0};
    });
}

// The last row of [0, 1] x [0, 1] against the first row of another strip.
Outcome sides(int cols, double x_first, double x_last, int q_form = 3)
{
    Scene s;
    // Both rows lie at y = 1. From 0 to 1 and from 1 to 0 give the same three points, the second
    // time reversed; from 1 to 2 only (1, 1, 0) is common. Passing another q_form replaces the
    // second net's first row by another edge kind.
    return {compare_psurface_sides(s.net(strip(3, 0, 0, 1)), s.net(strip(cols, 1, x_first, x_last)),
                                   4, q_form, kX)};
}

GCO_Conic* quarter(const Vec3& c, double end = kPi / 2)
{
    // Radius 2 in the xy plane. With the default end the arc runs from c + (2, 0, 0) to c + (0, 2,
    // 0).
    return arc_in(c, {1, 0, 0}, {0, 1, 0}, 2, 0, end);
}

Outcome conics(const Vec3& c, double end = kPi / 2)
{
    Scene s;
    return {compare_conics(s.conic(quarter({0, 0, 0})), s.conic(quarter(c, end)), kX)};
}

Outcome flat_and_circle(bool circle_first)
{
    Scene s;
    GCO_Tcyl* c = s.tcyl(circle_tcyl(1));
    // The strip is the plane y = 1 between x = -2 and x = 2, which touches the circle of radius 1
    // at (0, 1). That is angle pi / 2 on the circle and (0 + 2) / 4 = 0.5 along the line.
    GCO_Tcyl* f =
        s.tcyl(tcyl_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(-2, 1, 0, 2, 1, 0)));
    // p1 and p2 start as NaN, so a parameter that the call fails to write cannot pass the
    // comparison with an expected number.
    Outcome o{0};
    // The parameters follow the order of the arguments: swapping the surfaces swaps p1 and p2
    // while the code stays the same.
    o.code = circle_first ? tcyl_pair_tangency(c, f, kX, &o.p1, &o.p2)
                          : tcyl_pair_tangency(f, c, kX, &o.p1, &o.p2);
    return o;
}

// A tcyl whose direction rises 0.003 per unit along x over the plane z = 0;
// its vertices on the ruling u = 0.5 at v = 0 and at v = v2.
Outcome tilted_tcyl(double v2)
{
    fixer_test::Model m(16);
    // Dividing by len keeps the direction exactly 10 long in spite of its rise, so v = 1 is a
    // distance of 10 along the ruling.
    const double len = std::sqrt(1 + 0.003 * 0.003);
    GCO_Tcyl* t =
        tcyl_on({0, 0, 0}, {10 / len, 0, 0.03 / len}, GCO_STRING, line_string(0, -1, 0, 0, 1, 0));
    m.add(GCO_TCYLINDER, t);
    const int p = m.add(GCO_PLANE, plane_z(0));
    const int a = m.vertex(0, 0, 0);
    // The height of this end is about 0.03 * v2. For v2 = 0.01 it is 0.0003, within the tolerance
    // of 0.001; for v2 = 1 it is 0.03, far outside. The slope is the same, so the length of the
    // edge decides the outcome.
    const int b = m.vertex(10 * v2 / len, 0, 0.03 * v2 / len);
    Outcome o{0};
    o.code = tcyl_plane_tangency(t, m.rec<GCO_Plane>(p), kX, &m.b, a, b, &o.p1);
    return o;
}

const Case kCases[] = {
    {"line strings identical", [] { return lines(0, 0, 0, 0, 0, 1); }, {COMPARE_IDENTICAL}},
    {"line strings on one line, other ends",
     [] { return lines(0, 0, -1, 0, 0, 2); },
     {COMPARE_OTHER_EXTENT}},
    {"line strings parallel 5x apart",
     [] { return lines(5 * kX, 0, 0, 5 * kX, 0, 1); },
     {COMPARE_RELATED}},
    {"line strings at a small angle",
     [] { return lines(0, 0, 0, 0.1, 0, 1); },
     {COMPARE_DIFFERENT}},
    {"arcs on one circle, other end angle",
     [] {
         return conics({0, 0, 0}, kPi);
     },
     {COMPARE_OTHER_EXTENT}},
    {"arc moved along its normal",
     [] {
         return conics({0, 0, 1});
     },
     {COMPARE_RELATED}},
    {"arc moved along X - Y",
     [] {
         // The shift runs along the chord of the quarter circle, which joins (0, 2, 0) and (2, 0,
         // 0). The next case moves the arc by the same amount in X but leaves out the Y part.
         return conics({1, -1, 0});
     },
     {COMPARE_RELATED}},
    {"arc moved along X",
     [] {
         return conics({1, 0, 0});
     },
     {COMPARE_DIFFERENT}},
    {"srevs identical",
     [] { return srevs(cylinder_srev(5), cylinder_srev(5)); },
     {COMPARE_IDENTICAL}},
    {"srevs with another end angle",
     [] {
         // Same axis and same generator; the second surface is turned through half a circle only.
         return srevs(cylinder_srev(5), srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING,
                                                line_string(5, 0, 0, 5, 0, 10), 0, kPi));
     },
     {COMPARE_OTHER_EXTENT}},
    {"srev generators on one line with other ends",
     [] {
         return srevs(cylinder_srev(5),
                      srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(5, 0, 2, 5, 0, 8)));
     },
     {COMPARE_RELATED}},
    {"cone generators in other meridian half-planes",
     [] {
         // Both generators go from radius 1 to radius 2 over a height of 1, one in the xz plane
         // and the other in the yz plane, so turning one about the axis gives the other.
         return srevs(cone({0, 0, 1}, {1, 0, 0}, {2, 0, 1}), cone({0, 0, 1}, {0, 1, 0}, {0, 2, 1}));
     },
     {COMPARE_SAME_PROFILE}},
    // The cone's radius grows 1 per unit of height whatever the axis string's length.
    {"cone generators on an axis 10 long",
     [] {
         return srevs(cone({0, 0, 10}, {1, 0, 0}, {2, 0, 1}),
                      cone({0, 0, 10}, {0, 1, 0}, {0, 2, 1}));
     },
     {COMPARE_SAME_PROFILE}},
    {"cone generators of another cone",
     [] {
         // Both start at radius 1, but the second reaches 3 at height 1: it grows by 2 per unit of
         // height against 1 for the first.
         return srevs(cone({0, 0, 10}, {1, 0, 0}, {2, 0, 1}),
                      cone({0, 0, 10}, {0, 1, 0}, {0, 3, 1}));
     },
     {COMPARE_UNRELATED}},
    {"tcyls of opposite directions, same generator",
     [] {
         Scene s;
         return Outcome{compare_tcyls(
             s.tcyl(tcyl_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(0, 0, 0, 1, 0, 0))),
             s.tcyl(tcyl_on({0, 0, 10}, {0, 0, 0}, GCO_STRING, line_string(0, 0, 0, 1, 0, 0))),
             kX)};
     },
     {COMPARE_RELATED}},
    {"psurfaces sharing a side", [] { return sides(3, 0, 1); }, {SIDES_SHARED}},
    {"psurfaces sharing a side, reversed", [] { return sides(3, 1, 0); }, {SIDES_SHARED}},
    {"psurface side of another column count", [] { return sides(4, 0, 1); }, {SIDES_RESPACED}},
    {"psurfaces touching at one corner", [] { return sides(3, 1, 2); }, {SIDES_ONE_CORNER}},
    {"psurface edges both interior lines", [] { return sides(3, 0, 1, 6); }, {SIDES_NO_CORNER}},
    {"srev of radius 5 and a parallel plane at 5",
     [] {
         // The cylinder's generator starts on the x axis at angle 0, and the plane y = 5 touches
         // it a quarter turn further on, hence pi / 2.
         Scene s;
         Outcome o{0};
         o.code =
             srev_plane_tangency(s.srev(cylinder_srev(5)),
                                 s.plane(plane_at({0, 5, 0}, {1, 0, 0}, {0, 0, 1})), kX, &o.p1);
         return o;
     },
     {SREV_PLANE_MERIDIAN, kPi / 2}},
    {"torus circle touching a plane square to the axis",
     [] {
         // The highest point of the circle is (10, 0, 2), reached at pi / 2 on the arc. The plane
         // z = 2 touches there, and turned about the axis the point becomes a whole circle of
         // contact.
         Scene s;
         GCO_Srev* torus = s.srev(srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                                          arc_in({10, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2, 0, 2 * kPi)));
         Outcome o{0};
         o.code = srev_plane_tangency(torus, s.plane(plane_z(2)), kX, &o.p1);
         return o;
     },
     {SREV_PLANE_CIRCLE, kPi / 2}},
    {"circular tcyl and srev of one cylinder",
     [] {
         Scene s;
         double p1 = kUnset, p2 = kUnset;
         return Outcome{
             compare_tcyl_srev(s.tcyl(circle_tcyl(5)), s.srev(cylinder_srev(5)), kX, &p1, &p2)};
     },
     {TCYL_SREV_SAME_CYLINDER}},
    {"sphere-like srev in a right cylinder through its centre",
     [] {
         // Sphere and cylinder both have radius 3 and the cylinder's axis passes through the
         // sphere's centre, so they touch along the circle x = 0.
         Scene s;
         GCO_Srev* sphere =
             s.srev(srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                            arc_in({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 3, -kPi / 2, kPi / 2)));
         GCO_Tcyl* t = s.tcyl(tcyl_on({0, 0, 0}, {10, 0, 0}, GCO_CONIC,
                                      arc_in({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 3, 0, 2 * kPi)));
         double p1 = kUnset, p2 = kUnset;
         return Outcome{tcyl_srev_circle_relation(t, sphere, kX, &p1, &p2)};
     },
     {TCYL_SREV_TOUCH}},
    {"two circular tcyls with parallel directions",
     [] {
         // Coaxial cylinders with radii 5 and 3 keep a distance of 2, so parallel directions alone
         // do not make a contact.
         Scene s;
         double p1 = kUnset, p2 = kUnset;
         return Outcome{
             tcyl_pair_tangency(s.tcyl(circle_tcyl(5)), s.tcyl(circle_tcyl(3)), kX, &p1, &p2)};
     },
     {TCYL_PAIR_NONE}},
    {"circular tcyl on a flat one along a ruling",
     [] { return flat_and_circle(true); },
     {TCYL_PAIR_CIRCLE_ON_FLAT, kPi / 2, 0.5}},
    {"flat tcyl under a circular one along a ruling",
     [] { return flat_and_circle(false); },
     {TCYL_PAIR_CIRCLE_ON_FLAT, 0.5, kPi / 2}},
    // A torus about z with its circle at radius 10, and a pipe of radius 2
    // along y touching the circle at x = 10: an elbow.
    {"torus circle and a perpendicular pipe",
     [] {
         Outcome o{0};
         Scene s;
         GCO_Srev* torus = s.srev(srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                                          arc_in({10, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2, 0, 2 * kPi)));
         GCO_Srev* pipe =
             s.srev(srev_on({10, 0, 0}, {10, 1, 0}, GCO_STRING, line_string(12, 0, 0, 12, 1, 0)));
         o.code = compare_srevs(torus, pipe, kX, &o.p1, &o.p2);
         return o;
     },
     {SREV_PAIR_TORUS, 0.0, 0.0}},
    {"circular tcyl round a coaxial torus-like srev",
     [] {
         Outcome o{0};
         Scene s;
         // The circle's innermost point is 7 - 2 = 5 from the axis, right on the cylinder. It lies
         // at angle pi of the arc and at height 5 of 10, which gives the expected 0.5 and pi.
         GCO_Srev* ring = s.srev(srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                                         arc_in({7, 0, 5}, {1, 0, 0}, {0, 0, 1}, 2, 0, 2 * kPi)));
         o.code = compare_tcyl_srev(s.tcyl(circle_tcyl(5)), ring, kX, &o.p1, &o.p2);
         return o;
     },
     {TCYL_SREV_COAXIAL, 0.5, kPi}},
    {"flat tcyl on top of a torus circle",
     [] {
         Outcome o{0};
         Scene s;
         GCO_Srev* torus = s.srev(srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                                          arc_in({10, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2, 0, 2 * kPi)));
         // The strip lies at z = 2 and x from 8 to 12, across the torus's highest point (10, 0,
         // 2). Only the angle on the circle is compared; the first parameter is left unchecked.
         GCO_Tcyl* strip =
             s.tcyl(tcyl_on({0, 0, 0}, {0, 2, 0}, GCO_STRING, line_string(8, -1, 2, 12, -1, 2)));
         o.code = compare_tcyl_srev(strip, torus, kX, &o.p1, &o.p2);
         return o;
     },
     {TCYL_SREV_TOUCH, kUnset, kPi / 2}},
    {"flat tcyl's plane through an end of an arc tcyl",
     [] {
         Outcome o{0};
         Scene s;
         GCO_Tcyl* strip =
             s.tcyl(tcyl_on({0, 0, 0}, {0, 1, 0}, GCO_STRING, line_string(-2, 0, 0, 2, 0, 0)));
         // The arc starts at -pi / 6, at x = sqrt(0.75) and z = 0.5 - 0.5 = 0, which is on the
         // strip's plane. On the line from -2 to 2 that x gives (0.866 + 2) / 4, about 0.717. The
         // contact is at an end of the arc, not at a tangent point of the circle.
         GCO_Tcyl* arc =
             s.tcyl(tcyl_on({0, 0, 0}, {0, 1, 0}, GCO_CONIC,
                            arc_in({0, 0, 0.5}, {1, 0, 0}, {0, 0, 1}, 1, -kPi / 6, kPi / 2)));
         o.code = tcyl_pair_tangency(strip, arc, kX, &o.p1, &o.p2);
         return o;
     },
     {TCYL_PAIR_FLAT_FIRST, (std::sqrt(0.75) + 2) / 4, -kPi / 6}},
    {"tcyl rising 0.003 over a plane, short edge",
     [] { return tilted_tcyl(0.01); },
     {TCYL_PLANE_RULING, 0.5}},
    {"tcyl rising 0.003 over a plane, long edge", [] { return tilted_tcyl(1); }, {TCYL_PLANE_NONE}},
};

class Relations : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(Relations, CodeAndContactParameters)
{
    const Case& c = GetParam();
    const Outcome o = c.run();
    EXPECT_EQ(o.code, c.expected.code);
    // A case without expected parameters is judged by its code alone, whatever the call wrote into
    // p1 and p2.
    if (!std::isnan(c.expected.p1)) {
        EXPECT_NEAR(o.p1, c.expected.p1, 1e-6);
    }
    if (!std::isnan(c.expected.p2)) {
        EXPECT_NEAR(o.p2, c.expected.p2, 1e-6);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, so every other character
// becomes an underscore. The results must also be unique: two case names that differ in
// punctuation alone would clash.
INSTANTIATE_TEST_SUITE_P(SweptSurfaces, Relations, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

TEST(SrevLineGenerator, AxisDistanceOfAStraightParallelGeneratorOnly)
{
    Scene s;
    // Starts at a value that no distance can have, so the check of 5 fails if the call reports
    // success without writing d.
    double d = -1;
    EXPECT_EQ(srev_line_generator_axis_distance(s.srev(cylinder_srev(5)), kX, &d), 0);
    EXPECT_NEAR(d, 5.0, 1e-12);
    // The cone's line is straight but moves away from the axis, from radius 1 to 2, so there is no
    // single distance to return.
    EXPECT_EQ(
        srev_line_generator_axis_distance(s.srev(cone({0, 0, 1}, {1, 0, 0}, {2, 0, 1})), kX, &d),
        -1);
}

TEST(PsurfaceCorners, FirstAndLastPointsOfTheFirstAndLastRowsWithTheOrigin)
{
    Scene s;
    GCO_Psurface* net = s.net(strip(3, 0, 0, 1));
    // The net itself covers 0 to 1 in x and y. The corners must come out with this offset added,
    // so the first is (10, 20, 30) and the last (11, 21, 30).
    net->origin = Vec3{10, 20, 30};
    double c[12];
    ASSERT_EQ(psurface_corner_points(net, c), 0);
    // Four points of three coordinates: the first row's first and last point, then the same two of
    // the last row.
    const double want[12] = {10, 20, 30, 11, 20, 30, 10, 21, 30, 11, 21, 30};
    for (int i = 0; i < 12; ++i) EXPECT_DOUBLE_EQ(c[i], want[i]) << i;
    // One row: the first row twice.
    GCO_Psurface* row = s.net(make_net(1, 1, uniform_knots(3, 1), {0}, [](int, int j) {
        return std::vector<double>{double(j), 0, 0};
    }));
    // Confirms that a single V knot really gave one row. Otherwise the comparison below would not
    // be testing that case.
    ASSERT_EQ(row->nrows, 1);
    psurface_corner_points(row, c);
    // With one row the first row is also the last, so the second half of the array, entries 6 to
    // 11, must repeat entries 0 to 5.
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(c[6 + i], c[i]);
}
