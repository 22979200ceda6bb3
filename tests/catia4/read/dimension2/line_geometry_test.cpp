// The drawn parts of a dimension's lines: main lines, second parts and leaders
// from the stored points, the line parameters of the description, extension
// lines, and the angles of the line and its text.
#include "catia4/read/dimension2/line_builders.h"

#include <gtest/gtest.h>

#include <cmath>

#include "catia4/read/dimension2/line_components.h"
#include "catia4/read/dimension2/line_params.h"
#include "tests/support/catia4/dimension2_test_support.h"

namespace {

constexpr double PI = 3.141592654;

Dim_Geometry_V4 geometry(int side, P2 p1, P2 p2, P2 c = {})
{
    Dim_Geometry_V4 g;
    g.side = side, g.p1 = p1, g.p2 = p2, g.c = c;
    return g;
}

void expect_segment(const double* out, P2 start, P2 end, double tol = 1e-9)
{
    EXPECT_NEAR(out[0], start.x, tol);
    EXPECT_NEAR(out[1], start.y, tol);
    EXPECT_NEAR(out[2], end.x, tol);
    EXPECT_NEAR(out[3], end.y, tol);
}

bool finite(const double* v, int n)
{
    for (int k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}

// A distance or other annotation whose description holds singles 100 + k and
// halfwords 200 + k, reals (0, first) and the given geometry bytes.
Ann described(int type, int standard, Bytes geometry, double first = 0.0)
{
    Ann a = plain(type);
    a.general = general(type, 0, standard);
    Catia4AnnDescription d;
    d.reals = {0, first};
    for (int k = 0; k < 60; ++k) d.singles.push_back(100.0f + static_cast<float>(k));
    for (int k = 0; k < 20; ++k) d.halves.push_back(200 + k);
    d.bytes.assign(80, 0);
    a.description = catia4_ann_description(d, WS);
    a.geometry = std::move(geometry);
    return a;
}

} // namespace

TEST(DimLineBuilders, StraightMainLineByItsNearAndFarLengths)
{
    struct Case {
        int side, type, sub_type, standard, second;
        double a, b;
        P2 start, end;
    };
    const Case cases[] = {
        {1, 1, 0, 1, 0, 2, 3, {-2, 0}, {13, 0}}, // both ends pushed out, side 1
        {2, 1, 0, 1, 0, 2, 3, {-3, 0}, {12, 0}}, // side 2 swaps which end takes which
        {1, 1, 0, 1, 0, 0, -4, {6, 0}, {10, 0}}, // a negative far length cuts the start
        {1, 1, 0, 1, 0, 0, 0, {0, 0}, {10, 0}},  // nothing to do
        {1, 4, 2, 1, 0, 0, 2, {12, 0}, {0, 0}},  // radius of sub-type 2
        {1, 4, 2, 2, 0, 0, 2, {12, 0}, {0, 0}},  // the same under ANSI, swapped
        {1, 4, 2, 2, 2, 0, 2, {0, 0}, {12, 0}},  // ... not swapped with a second part
        {1, 4, 4, 1, 0, -3, 0, {0, 0}, {3, 0}},  // radius on a cylinder: the end moves
        {2, 4, 0, 1, 0, 0, 2, {0, 0}, {12, 0}},  // a radius pushes only its side's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "side " << c.side << " type " << c.type << " a " << c.a << " b " << c.b);
        double out[6];
        const Line_Kind_V4 k{c.type, c.sub_type, c.standard, c.second};
        ASSERT_EQ(dr_cat_dim_linear_line_v4(c.a, c.b, geometry(c.side, {0, 0}, {10, 0}), k, out),
                  0);
        expect_segment(out, c.start, c.end);
        EXPECT_EQ(out[4], 0.0);
        EXPECT_EQ(out[5], 0.0);
    }
}

TEST(DimLineBuilders, ArcMainLineTurnsItsEndsByArcLength)
{
    for (int side : {1, 2}) {
        SCOPED_TRACE(side);
        double out[6];
        // A quarter arc about the origin, radius 10: 5 pi is a quarter turn.
        const Dim_Geometry_V4 g = geometry(side, {10, 0}, {0, 10}, {0, 0});
        ASSERT_EQ(dr_cat_dim_arc_line_v4(0, PI * 10 / 2, g, out), 0);
        expect_segment(out, {0, -10}, {-10, 0}, 1e-6);
        EXPECT_EQ(out[4], 0.0);
        // A negative near length puts the start an arc length 5 short of P2.
        ASSERT_EQ(dr_cat_dim_arc_line_v4(-5, 0, g, out), 0);
        expect_segment(out, {10 * std::sin(0.5), 10 * std::cos(0.5)}, {0, 10}, 1e-9);
        EXPECT_NEAR(out[0], 4.794, 1e-3);
        EXPECT_NEAR(out[1], 8.776, 1e-3);
    }
}

TEST(DimLineBuilders, SecondPartsLeaveTheMainLineAtTheirAngle)
{
    struct Case {
        int side, end_mode;
        double theta;
        P2 start, end;
    };
    const Case cases[] = {
        {2, 1, PI / 2, {10, 0}, {10, 3}}, // along the line, turned up at the end
        {1, 1, PI / 2, {0, 0}, {0, 3}},   // backwards from the start, the angle mirrored
        {1, 2, 0, {0, 0}, {-3, 0}},       // horizontal to the left of the start
        {2, 2, 0, {10, 0}, {13, 0}},      // horizontal the way the line runs
    };
    const Line_Kind_V4 k{1, 0, 1, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side * 10 + c.end_mode);
        double out[6];
        const Second_Part_V4 s{0, 3, c.theta, c.end_mode, 0};
        ASSERT_EQ(dr_cat_dim_linear_second_v4(s, geometry(c.side, {0, 0}, {10, 0}), k, out), 0);
        expect_segment(out, c.start, c.end, 1e-8);
    }
    // An arc's second part leaves its end along the counter-clockwise tangent.
    double out[6];
    const Second_Part_V4 s{0, 2, 0, 1, 0};
    ASSERT_EQ(dr_cat_dim_arc_second_v4(s, geometry(2, {10, 0}, {0, 10}, {0, 0}), out), 0);
    expect_segment(out, {0, 10}, {-2, 10}, 1e-9);
}

TEST(DimLineBuilders, DegeneratePointsGiveFinitePoints)
{
    double out[6];
    const Line_Kind_V4 k{1, 0, 1, 0};
    // Coincident points: no direction, the lengths move nothing.
    ASSERT_EQ(dr_cat_dim_linear_line_v4(2, 3, geometry(1, {4, 4}, {4, 4}), k, out), 0);
    EXPECT_TRUE(finite(out, 6));
    const Second_Part_V4 s{1, 3, 0.5, 1, 1};
    ASSERT_EQ(dr_cat_dim_linear_second_v4(s, geometry(2, {4, 4}, {4, 4}), k, out), 0);
    EXPECT_TRUE(finite(out, 6));
    // An arc whose start lies on its centre, and a chord above the diameter.
    ASSERT_EQ(dr_cat_dim_arc_line_v4(-5, 2, geometry(1, {0, 0}, {0, 10}, {0, 0}), out), 0);
    EXPECT_TRUE(finite(out, 6));
    ASSERT_EQ(dr_cat_dim_arc_line_v4(3, 2, geometry(1, {1, 0}, {-30, 0}, {0, 0}), out), 0);
    EXPECT_TRUE(finite(out, 6));
    EXPECT_TRUE(std::isfinite(dim_line_angle_v4(2, out)));
    const double chord_too_long[6] = {1, 0, -30, 0, 0, 0};
    EXPECT_TRUE(std::isfinite(dim_line_angle_v4(2, chord_too_long)));
    const double on_centre[6] = {0, 0, 0, 0, 0, 0};
    EXPECT_EQ(normalised_line_angle_v4(dim_line_angle_v4(2, on_centre)), 0.0);
}

TEST(DimLineAngles, LinesPointRightOrUpAndArcsTakeTheirMiddleTangent)
{
    struct Case {
        int form;
        double points[6];
        double angle;
    };
    const Case cases[] = {
        {1, {10, 0, 0, 0, 0, 0}, 0.0},         // right to left reads as left to right
        {1, {0, 5, 0, 0, 0, 0}, PI / 2},       // downwards reads as upwards
        {1, {0, 0, 3, 3, 0, 0}, PI / 4},       // already pointing right
        {2, {1, 0, 0, 1, 0, 0}, 7 * PI / 4},   // a quarter arc's tangent at 45 degrees
        {2, {10, 0, 0, 10, 0, 0}, 7 * PI / 4}, // ... whatever its radius
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(normalised_line_angle_v4(dim_line_angle_v4(c.form, c.points)), c.angle, 1e-8);
    }
    EXPECT_EQ(normalised_line_angle_v4(-1e-5), 0.0);
    EXPECT_NEAR(normalised_line_angle_v4(-PI / 2), 3 * PI / 2, 1e-12);
    EXPECT_NEAR(normalised_line_angle_v4(2 * PI + 1), 1.0, 1e-9);
    // By remainder: an enormous angle ends at once, inside the turn.
    const double big = normalised_line_angle_v4(1e300);
    EXPECT_GE(big, 0.0);
    EXPECT_LT(big, 2 * PI);
    EXPECT_EQ(normalised_line_angle_v4(std::nan("")), 0.0);
}

TEST_F(Dimension2Test, LeadersLeaveTheMiddleOfTheLine)
{
    cache(plain(1)); // not linked: the leader starts from the stored points
    struct Case {
        int side, type;
        P2 start, end;
    };
    const Case cases[] = {
        {2, 1, {5, 0}, {7.5, 5 * std::sin(PI / 3)}},
        {1, 1, {5, 0}, {2.5, 5 * std::sin(PI / 3)}},        // the angle taken from the other side
        {2, 6, {10, 0}, {10 - 2.5, -5 * std::sin(PI / 3)}}, // a chamfer from P2, swapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side * 10 + c.type);
        Leader_V4 l;
        l.x = 5, l.theta = PI / 3, l.type = c.type;
        double out[6];
        ASSERT_EQ(dr_cat_dim_linear_leader_v4(0, l, geometry(c.side, {0, 0}, {10, 0}), out), 0);
        expect_segment(out, c.start, c.end, 1e-8);
    }
    EXPECT_NEAR(4.330, 5 * std::sin(PI / 3), 1e-3);
    // The second part: end mode 2 on side 1 with no angle runs towards -x.
    Leader_V4 l;
    l.x = 5, l.y = 2, l.theta = PI / 3, l.end_mode = 2, l.type = 1;
    double out[6];
    ASSERT_EQ(dr_cat_dim_linear_leader_second_v4(0, l, geometry(1, {0, 0}, {10, 0}), out), 0);
    expect_segment(out, {2.5, 5 * std::sin(PI / 3)}, {0.5, 5 * std::sin(PI / 3)}, 1e-8);
    // An arc's leader leaves the middle of the arc along its radius.
    Leader_V4 a;
    a.x = 3, a.theta = PI / 2, a.value = PI / 2, a.type = 3;
    const Dim_Geometry_V4 g = geometry(1, {10, 0}, {0, 10}, {0, 0});
    ASSERT_EQ(dr_cat_dim_arc_leader_v4(0, a, g, out), 0);
    const double r = 10 / std::sqrt(2.0), r3 = 13 / std::sqrt(2.0);
    expect_segment(out, {r, r}, {r3, r3}, 1e-6);
    a.value = 3 * PI / 2; // the long way round: the other middle
    ASSERT_EQ(dr_cat_dim_arc_leader_v4(0, a, g, out), 0);
    EXPECT_NEAR(out[0], -r, 1e-6);
    EXPECT_NEAR(out[1], r, 1e-6);
}

TEST_F(Dimension2Test, LineParametersOfAPlainDistance)
{
    struct Case {
        int standard;
        double thickness;
    };
    for (const Case& c : {Case{1, 127}, Case{2, 126}}) {
        SCOPED_TRACE(c.standard);
        cache(described(1, c.standard, geometry_bytes(200, {{5, 1}})));
        Line_Params_V4 p;
        ASSERT_EQ(dr_cat_dim_line_params_v4(0, Line_Parts_V4{0, 0, 1}, &p), 0);
        EXPECT_EQ(p.far_end, 105.0);         // single 5
        EXPECT_EQ(p.thickness, c.thickness); // single 27, 26 under ANSI
        EXPECT_EQ(p.colour, 205);            // halfword 5
        EXPECT_EQ(p.texture, 1);
        EXPECT_EQ(p.lengths[0], 0.0);
        EXPECT_EQ(p.end_mode, 0);
    }
}

TEST_F(Dimension2Test, LeaderPartsEndModeByTheirCodeBytes)
{
    Ann a = described(1, 1, geometry_bytes(200, {{5, 1}}), -1.0);
    Catia4AnnDescription d;
    d.reals = {0, -1.0, 0, 0, 0, 0, 0.25, 0.75};
    for (int k = 0; k < 60; ++k) d.singles.push_back(100.0f + static_cast<float>(k));
    d.halves.assign(20, 0);
    d.bytes.assign(80, 0);
    d.bytes[29] = 2, d.bytes[31] = 3; // (byte t, byte t + 2)
    a.description = catia4_ann_description(d, WS);
    cache(a);
    Line_Params_V4 p;
    ASSERT_EQ(dr_cat_dim_line_params_v4(0, Line_Parts_V4{0, 2, 0}, &p), 0);
    EXPECT_EQ(p.end_mode, 1);
    EXPECT_DOUBLE_EQ(p.angles[1], 1.570796327);
    EXPECT_EQ(p.angles[0], -0.25); // real 6, negated with real 1 below 0
    // Without measuring, the leader lengths are placeholders.
    EXPECT_EQ(p.lengths[1], 1.0);
    EXPECT_EQ(p.lengths[2], 1.0);
}

TEST_F(Dimension2Test, LineComponentsByTheirCount)
{
    // Byte 5 = 1 and byte 4 not 2: only the main line.
    Ann a = described(1, 1, [] {
        Bytes g = model_doubles({0, 0, 0, 10, 0, 0, 0, 0, 0, 0}, WS);
        g.resize(200, 0);
        put_u8(g, 2, 1); // straight
        put_u8(g, 5, 1);
        return g;
    }());
    cache(a);
    Line_Component_V4 c;
    ASSERT_EQ(dr_cat_dim_line_geometry_v4(0, 1, 1, &c), 0);
    EXPECT_EQ(c.kind, 1);
    EXPECT_EQ(c.form, 1);
    EXPECT_EQ(c.thickness, 127.0);
    // The far length (single 5) pushes out both ends of a line without a near length.
    expect_segment(c.points, {-105, 0}, {115, 0});
    EXPECT_EQ(dr_cat_dim_line_geometry_v4(0, 2, 1, &c), -6);
    // Simple texts draw no dimension line; texts with leader answer nothing.
    Ann note = a;
    note.general = general(15);
    cache(note);
    Line_Component_V4 none;
    EXPECT_EQ(dr_cat_dim_line_geometry_v4(0, 1, 1, &none), 0);
    EXPECT_EQ(none.kind, 0);
}

TEST_F(Dimension2Test, ExtensionLinesRunFromTheGapToTheOverrun)
{
    struct Case {
        double x, end_y;
    };
    // O1 (0, 0) below P1 (0, 10): gap 1, overrun 2.
    for (const Case& c : {Case{0, 12}, Case{15, 17}, Case{30, 12}}) {
        SCOPED_TRACE(c.x);
        Ann a = plain(1);
        Catia4AnnDescription d;
        d.reals = {0, c.x};
        d.singles.assign(40, 0.0f);
        d.singles[0] = 1.0f; // gap
        d.singles[1] = 2.0f; // overrun
        d.halves.assign(12, 0);
        d.bytes.assign(64, 0);
        a.description = catia4_ann_description(d, WS);
        std::vector<double> g(26, 0.0);
        g[2] = 10, g[3] = 20, g[4] = 10; // P1 (0, 10), P2 (20, 10)
        g[15] = 20;                      // O1 (0, 0), O2 (20, 0)
        a.geometry = model_doubles(g, WS);
        put_u8(a.geometry, 1, 1); // side code 1
        const int position = load_annotation(a);
        Line_Component_V4 line;
        ASSERT_EQ(extension_line_component_v4(position, 1, &line), 0);
        EXPECT_EQ(line.kind, 1);
        expect_segment(line.points, {0, 1}, {0, c.end_y});
        ASSERT_EQ(extension_line_component_v4(position, 2, &line), 0);
        expect_segment(line.points, {20, 1}, {20, c.end_y});
        // A third line is not there.
        EXPECT_EQ(extension_line_component_v4(position, 3, &line), -29);
        reset_catia4_reader_v4();
    }
}

TEST_F(Dimension2Test, ComponentsByTypeAndTheirNumbering)
{
    struct Case {
        const char* name;
        int type, shift, second, form;
        bool with_values;
        int n, status, kind, form_out;
    };
    const Case cases[] = {
        {"chamfer main line", 6, 0, 0, 1, true, 1, 0, 1, 1},
        {"chamfer leader", 6, 0, 0, 1, true, 2, 0, 1, 1},
        {"chamfer leader's second part", 6, 0, 0, 1, true, 3, 0, 2, 1},
        {"shifted chamfer: 1 is its leader", 6, 2, 1, 1, true, 1, 0, 1, 1},
        {"shifted chamfer of one part", 6, 2, 1, 1, true, 2, -6, 0, 1},
        {"form 4 is straight", 1, 0, 1, 4, true, 1, 0, 1, 1},
        {"radius: 101 is not reduced", 4, 0, 1, 1, true, 101, -6, 0, 1},
        {"angular without its values", 3, 0, 1, 1, false, 1, -2, 0, 0},
    };
    // Without measuring: the lengths that would be measured are placeholders.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes g = model_doubles({0, 0, 0, 10, 0, 0, 0, 0, 0, 0}, WS);
        g.resize(200, 0);
        put_u8(g, 2, c.form);
        put_u8(g, 5, c.second);
        put_u8(g, 69, c.shift);
        Ann a = described(c.type, 1, g);
        if (!c.with_values) a.values.clear();
        cache(a);
        Line_Component_V4 comp;
        EXPECT_EQ(dr_cat_dim_line_geometry_v4(0, c.n, 0, &comp), c.status);
        EXPECT_EQ(comp.kind, c.kind);
        EXPECT_EQ(comp.form, c.form_out);
        EXPECT_TRUE(finite(comp.points, 6));
    }
}
