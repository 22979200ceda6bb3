// The element converters: points, lines, circles, conics, constraints, planes,
// draw elements, draw curves, pipe bends, and the element dispatch that
// chooses them.
#include <cmath>
#include <vector>

#include "catia4/read/elements/curve_segments.h"
#include "catia4/read/elements/draw_elements.h"
#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/elements/model_values.h"
#include "catia4/read/elements/planes_axes.h"
#include "catia4/read/elements/wireframe.h"
#include "catia4/read/records/element_values.h"
#include "gco/store/curve_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

constexpr double TEN_DECIMAL_HALF_PI = 1.5707963268;

// Element values in the model's form; the global flavour follows the values.
struct Values {
    Bytes bytes;
    Values(const std::vector<double>& v, Catia4Flavour f = CATIA4_WORKSTATION)
        : bytes(model_doubles(v, f))
    {
        mainframe_model = f == CATIA4_MAINFRAME ? 1 : 0;
    }
    unsigned char* data() { return bytes.data(); }
    int count() const { return static_cast<int>(bytes.size() / 8); }
};

// Circle-like values: X (1, 4, 7), Y (2, 5, 8), centre 9-11, then the rest from 12.
std::vector<double> framed(const Vec3& x, const Vec3& y, const Vec3& c, std::vector<double> rest)
{
    std::vector<double> v = {0, x.x, y.x, 0, x.y, y.y, 0, x.z, y.z, c.x, c.y, c.z};
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

// The conic's point at its start angle in model space (vertex and axes of its frame).
Vec3 conic_start(const GCO_Conic& c)
{
    const double a = c.hmajor * std::cos(c.start_angle), b = c.hmajor * std::sin(c.start_angle);
    const Vec3 local{c.vertex.x + a, c.vertex.y + b, c.vertex.z};
    Vec3 p;
    mat3_apply(c.orient, local, &p);
    return p;
}

} // namespace

class Catia4ConverterTest : public Catia4DriverTest {};

TEST_F(Catia4ConverterTest, PointsAndLinesNeedTheirValues)
{
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        GCO_Point* p = nullptr;
        Values two({1, 2}, f);
        EXPECT_EQ(dr_cat_point(two.data(), 2, &p), -1);
        EXPECT_EQ(p, nullptr);
        Values three({1, 2, 3}, f);
        ASSERT_EQ(dr_cat_point(three.data(), 3, &p), 0);
        EXPECT_DOUBLE_EQ(p->z, 3.0);
        free_point(&p);
        // Limits 0 and 10 along (0, 0, 2) from (1, 1, 1): the direction as stored.
        Values line({0, 10, 0, 0, 2, 1, 1, 1}, f);
        GCO_String* s = nullptr;
        EXPECT_EQ(dr_cat_line(line.data(), 7, &s), -1);
        ASSERT_EQ(dr_cat_line(line.data(), 8, &s), 0);
        ASSERT_EQ(s->nsections, 1);
        ASSERT_EQ(s->sections[0].npts, 2);
        const double expected[6] = {1, 1, 1, 1, 1, 21};
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(s->sections[0].points[i], expected[i]);
        free_string(&s);
    }
}

TEST_F(Catia4ConverterTest, CircleTakesItsFrameAndTheTenDecimalPi)
{
    Values circle(framed({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {5, 0, 90}));
    GCO_Conic* c = nullptr;
    EXPECT_EQ(dr_cat_arc(circle.data(), 14, &c), -1);
    ASSERT_EQ(dr_cat_arc(circle.data(), 15, &c), 0);
    EXPECT_EQ(c->type, 'a');
    EXPECT_DOUBLE_EQ(c->hmajor, 5.0);
    EXPECT_DOUBLE_EQ(c->start_angle, 0.0);
    EXPECT_DOUBLE_EQ(c->end_angle, TEN_DECIMAL_HALF_PI);
    free_conic(&c);
    // A circle in the plane z = 4 with its X axis along y: its start lies at
    // the centre plus the radius along X, and its vertex is the centre in the frame.
    Values moved(framed({0, 2, 0}, {-3, 0, 0}, {1, 2, 4}, {5, 0, 90}));
    ASSERT_EQ(dr_cat_arc(moved.data(), 15, &c), 0);
    const Vec3 start = conic_start(*c);
    EXPECT_NEAR(start.x, 1.0, 1e-12);
    EXPECT_NEAR(start.y, 7.0, 1e-12);
    EXPECT_NEAR(start.z, 4.0, 1e-12);
    free_conic(&c);
    // An X direction of squared length 0.00009 is too short; parallel axes have no frame.
    Values short_x(framed({0.003, 0, 0.0094868}, {0, 1, 0}, {0, 0, 0}, {5, 0, 90}));
    EXPECT_EQ(dr_cat_arc(short_x.data(), 15, &c), -1);
    Values parallel(framed({1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {5, 0, 90}));
    EXPECT_EQ(dr_cat_arc(parallel.data(), 15, &c), -1);
    EXPECT_EQ(c, nullptr);
}

TEST_F(Catia4ConverterTest, EllipseParabolaAndHyperbolaFields)
{
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, o{0, 0, 0};
    GCO_Conic* c = nullptr;
    Values ellipse(framed(x, y, o, {4, 2, 90, 0, 180}));
    ASSERT_EQ(dr_cat_ellipse(ellipse.data(), 17, &c), 0);
    EXPECT_EQ(c->type, 'e');
    EXPECT_DOUBLE_EQ(c->hminor, 2.0);
    EXPECT_DOUBLE_EQ(c->theta, TEN_DECIMAL_HALF_PI);
    free_conic(&c);
    // p 2 and the stored range [-1, 3]: negated and exchanged, times p.
    Values parabola(framed(x, y, o, {2, 0, -1, 3}));
    EXPECT_EQ(dr_cat_parabola(parabola.data(), 15, &c), -1);
    ASSERT_EQ(dr_cat_parabola(parabola.data(), 16, &c), 0);
    EXPECT_EQ(c->type, 'p');
    EXPECT_DOUBLE_EQ(c->start_angle, -6.0);
    EXPECT_DOUBLE_EQ(c->end_angle, 2.0);
    free_conic(&c);
    // a 3, a half angle of 45 degrees: hminor 3; a limit of 0 gives angle 0.
    Values hyperbola(framed(x, y, o, {3, 45, 0, 0, 1}));
    ASSERT_EQ(dr_cat_hyperbola(hyperbola.data(), 17, &c), 0);
    EXPECT_EQ(c->type, 'h');
    EXPECT_NEAR(c->hminor, 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(c->start_angle, 0.0);
    EXPECT_NEAR(c->end_angle, std::atan(std::sinh(1.0)), 1e-15);
    free_conic(&c);
}

TEST_F(Catia4ConverterTest, GeneralConicFormFollowsTheEccentricity)
{
    // Plane block: origin (0, 0, 1), U (1, 0, 0), V (0, 2, 0); centre at plane (1, 1).
    auto conic_values = [](double e) {
        return std::vector<double>{0, 1, 0, 0, 0, 2, 1, 0, 0, e, 1, 1, 3, 0.5, -1, 2};
    };
    struct Case {
        double e;
        char type; // 0: refused
        double hminor, start, end;
    };
    const double hyperbola_minor = std::sqrt(1.0000001 * 1.0000001 - 1.0) * 3;
    const Case cases[] = {
        {0.0, 'a', 0.0, -1, 2},
        {0.6, 'e', 2.4, -1, 2},
        {1.0, 'p', 0.0, -3, 6}, // limits times a, in order
        {1.0000001, 'h', hyperbola_minor, std::atan(std::sinh(-1.0)), std::atan(std::sinh(2.0))},
        {-0.5, 0, 0, 0, 0},
        {std::nan(""), 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.e);
        Values v(conic_values(k.e));
        GCO_Conic* c = nullptr;
        EXPECT_EQ(dr_cat_conic(v.data(), 15, &c), -1);
        const int result = dr_cat_conic(v.data(), 16, &c);
        if (k.type == 0) {
            EXPECT_EQ(result, -1);
            continue;
        }
        ASSERT_EQ(result, 0);
        EXPECT_EQ(c->type, k.type);
        EXPECT_DOUBLE_EQ(c->hmajor, 3.0);
        EXPECT_NEAR(c->hminor, k.hminor, 1e-12);
        EXPECT_NEAR(c->start_angle, k.start, 1e-12);
        EXPECT_NEAR(c->end_angle, k.end, 1e-12);
        // The centre O + 1 U + 1 V = (1, 2, 1) is the vertex in the frame (x, y, z axes).
        EXPECT_NEAR(c->vertex.x, 1.0, 1e-12);
        EXPECT_NEAR(c->vertex.y, 2.0, 1e-12);
        EXPECT_NEAR(c->vertex.z, 1.0, 1e-12);
        free_conic(&c);
    }
}

namespace {

// A constraint's values: the item count at byte 2, then items of a header
// (sub-item count in word 0, item code in word 2), a point, and sub-items.
struct Cst_Values {
    Bytes bytes = Bytes(8, 0);
    void item(int code, const std::vector<std::pair<int, std::vector<double>>>& subs, const Vec3& p)
    {
        const size_t at = bytes.size();
        bytes.resize(at + 8, 0);
        put_be16(bytes, at, static_cast<int>(subs.size()));
        put_be16(bytes, at + 4, code);
        const Bytes point = model_doubles({p.x, p.y, p.z}, CATIA4_WORKSTATION);
        bytes.insert(bytes.end(), point.begin(), point.end());
        for (const auto& s : subs) {
            const size_t h = bytes.size();
            bytes.resize(h + 8, 0);
            put_be16(bytes, h, s.first);
            const Bytes v = model_doubles(s.second, CATIA4_WORKSTATION);
            bytes.insert(bytes.end(), v.begin(), v.end());
        }
    }
    int count() const { return static_cast<int>(bytes.size() / 8); }
};

} // namespace

TEST_F(Catia4ConverterTest, ConstraintItemsGroupTheirSubItems)
{
    Cst_Values v;
    put_be16(v.bytes, 2, 2);
    v.item(7, {{1, {0, 0, 1}}, {3, {0, 1, 0}}, {5, {2.5}}}, {1, 2, 3});
    v.item(9, {{4, {1, 0, 0}}}, {4, 5, 6});
    mainframe_model = 0;
    GCO_Cst* c = nullptr;
    ASSERT_EQ(dr_cat_cst(v.bytes.data(), v.count(), &c), 0);
    ASSERT_EQ(c->num_points, 2);
    EXPECT_EQ(c->inv_dir, 1); // the last item has a sub-item of kind 4
    const Cst_Point_Block& a = c->cst_pt_blk[0];
    EXPECT_EQ(a.pt_lock_con, 7);
    EXPECT_EQ(a.constraints, 111);
    EXPECT_DOUBLE_EQ(a.cst_pt[2], 3.0);
    ASSERT_NE(a.cst_vec, nullptr);
    EXPECT_DOUBLE_EQ(a.cst_vec[0].k, 1.0);
    EXPECT_DOUBLE_EQ(a.cst_vec[1].j, 1.0);
    ASSERT_NE(a.cst_crv, nullptr);
    EXPECT_DOUBLE_EQ(*a.cst_crv, 2.5);
    EXPECT_EQ(c->cst_pt_blk[1].constraints, 10);
    EXPECT_DOUBLE_EQ(c->cst_pt_blk[1].cst_vec[0].i, 1.0);
    free_cst(&c);
    // Items whose values the element does not hold are refused, not read beyond it.
    EXPECT_EQ(dr_cat_cst(v.bytes.data(), v.count() - 1, &c), -1);
    put_be16(v.bytes, 2, 3);
    EXPECT_EQ(dr_cat_cst(v.bytes.data(), v.count(), &c), -1);
    EXPECT_EQ(c, nullptr);
}

TEST_F(Catia4ConverterTest, PlaneNormalAndItsRefusals)
{
    capture_all();
    // Origin (0, 0, 5), U (2, 0, 0), V (0, 3, 0): values O, U, V interleaved.
    Values v({0, 2, 0, 0, 0, 3, 5, 0, 0});
    GCO_Plane* p = nullptr;
    ASSERT_EQ(dr_cat_plane(v.data(), 9, &p), 0);
    EXPECT_DOUBLE_EQ(p->a, 0.0);
    EXPECT_DOUBLE_EQ(p->b, 0.0);
    EXPECT_DOUBLE_EQ(p->c, 1.0);
    EXPECT_DOUBLE_EQ(p->d, -5.0);
    EXPECT_DOUBLE_EQ(p->uvec.x, 1.0);
    EXPECT_DOUBLE_EQ(p->vvec.y, 1.0);
    free_plane(&p);
    EXPECT_EQ(dr_cat_plane(v.data(), 8, &p), -1);
    Values flat({0, 0.001, 0, 0, 0, 3, 5, 0, 0});
    EXPECT_EQ(dr_cat_plane(flat.data(), 9, &p), -1);
    EXPECT_EQ(captured(), "Error: Insufficient data for plane 64\n"
                          "Plane data invalid vector definition\n"
                          "Plane origin  0.000000 0.000000 5.000000\n"
                          "Plane vectors 0.001000 0.000000 0.000000\n"
                          "              0.000000 3.000000 0.000000\n");
}

TEST_F(Catia4ConverterTest, DrawElementsLieInZeroWithTheIdentityFrame)
{
    GCO_Conic* c = nullptr;
    Values circle({1, 2, 3, 0.5, 1.5});
    EXPECT_EQ(dr_cat_dcircle(circle.data(), 4, &c), -1);
    ASSERT_EQ(dr_cat_dcircle(circle.data(), 5, &c), 0);
    EXPECT_DOUBLE_EQ(c->vertex.z, 0.0);
    EXPECT_DOUBLE_EQ(c->hmajor, 3.0);
    EXPECT_DOUBLE_EQ(c->end_angle, 1.5); // radians as stored
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(c->orient.m[r][k], r == k ? 1.0 : 0.0);
    free_conic(&c);
    // Normal (0, 1), distance 2: the foot (0, 2), running along (1, 0).
    Values line({0, 1, 2, -1, 3});
    GCO_String* s = nullptr;
    ASSERT_EQ(dr_cat_dline(line.data(), 5, &s), 0);
    const double ends[6] = {-1, 2, 0, 3, 2, 0};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(s->sections[0].points[i], ends[i]);
    free_string(&s);
    // The draw parabola's end limit is value 4, its start value 5.
    Values parabola({1, 1, 2, 0.25, 3, -1});
    ASSERT_EQ(dr_cat_dparabola(parabola.data(), 6, &c), 0);
    EXPECT_DOUBLE_EQ(c->start_angle, -2.0);
    EXPECT_DOUBLE_EQ(c->end_angle, 6.0);
    free_conic(&c);
    Values ellipse({0.6, 1, 1, 5, 0, 0, 1});
    ASSERT_EQ(dr_cat_dellipse(ellipse.data(), 7, &c), 0);
    EXPECT_DOUBLE_EQ(c->hminor, 4.0);
    free_conic(&c);
    Values hyperbola({2, 0, 0, 1, 0, 0, 1});
    ASSERT_EQ(dr_cat_dhyperbola(hyperbola.data(), 7, &c), 0);
    EXPECT_DOUBLE_EQ(c->hminor, std::sqrt(3.0));
    free_conic(&c);
    GCO_Point* p = nullptr;
    Values point({4, 5});
    ASSERT_EQ(dr_cat_dpoint(point.data(), 2, &p), 0);
    EXPECT_DOUBLE_EQ(p->z, 0.0);
    free_point(&p);
}

namespace {

// Draw curve values: limits (start and end segment, parameters), then the
// segment count and the segments, each a header and x and y coefficients.
Bytes draw_curve(int s, int m, double t0, double t1,
                 const std::vector<std::vector<double>>& segments)
{
    Bytes b(32, 0);
    put_be16(b, 0, s);
    put_be16(b, 2, m);
    put_model_double(b, 8, t0, CATIA4_WORKSTATION);
    put_model_double(b, 16, t1, CATIA4_WORKSTATION);
    put_be16(b, 24, static_cast<int>(segments.size()));
    for (const std::vector<double>& xy : segments) {
        const size_t at = b.size();
        const int order = static_cast<int>(xy.size() / 2);
        b.resize(at + 8, 0);
        put_be16(b, at, 1 + static_cast<int>(xy.size()));
        put_be16(b, at + 2, order);
        const Bytes c = model_doubles(xy, CATIA4_WORKSTATION);
        b.insert(b.end(), c.begin(), c.end());
    }
    return b;
}

} // namespace

TEST_F(Catia4ConverterTest, DrawCurveBecomesAPcurveOfBezierSpans)
{
    mainframe_model = 0;
    // Two cubic segments: (t, 0) from x 0 to 3 and (3 + 3t, 3t^3) on.
    const std::vector<std::vector<double>> segments = {{0, 3, 0, 0, 0, 0, 0, 0},
                                                       {3, 3, 0, 0, 0, 0, 0, 3}};
    Bytes whole = draw_curve(1, 2, 0.0, 1.0, segments);
    GCO_Pcurve* p = nullptr;
    ASSERT_EQ(dr_cat_dcrv(whole.data(), static_cast<int>(whole.size() / 8), &p), 0);
    EXPECT_EQ(p->degree, 3);
    EXPECT_EQ(p->npoints, 7);
    EXPECT_EQ(p->trim, 0);
    // The first span is its chord, 3; the poles of the first are thirds of it.
    EXPECT_DOUBLE_EQ(p->knots[0], 0.0);
    EXPECT_DOUBLE_EQ(p->knots[2], 0.0);
    EXPECT_DOUBLE_EQ(p->knots[3], 3.0);
    EXPECT_DOUBLE_EQ(p->knots[8], 6.0); // 3 times its first leg over the last leg before
    EXPECT_DOUBLE_EQ(p->points[4], 1.0);
    EXPECT_DOUBLE_EQ(p->points[3], 1.0); // weight
    EXPECT_DOUBLE_EQ(p->origin.z, 0.0);
    free_pcurve(&p);
    // A start parameter of 0.9995 starts at the next segment with parameter 0.
    Bytes snapped = draw_curve(1, 2, 0.9995, 1.0, segments);
    ASSERT_EQ(dr_cat_dcrv(snapped.data(), static_cast<int>(snapped.size() / 8), &p), 0);
    EXPECT_EQ(p->trim, 1);
    EXPECT_DOUBLE_EQ(p->extents[0], 3.0); // the knot where the second segment starts
    free_pcurve(&p);
    // A segment whose length runs past the values is refused.
    Bytes cut(whole.begin(), whole.end() - 8);
    EXPECT_EQ(dr_cat_dcrv(cut.data(), static_cast<int>(cut.size() / 8), &p), -1);
}

TEST_F(Catia4ConverterTest, PipeBendBecomesTheValuesOfACircle)
{
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        SCOPED_TRACE(f);
        Values bend({0, 0, 0, -1, 0, 0, 1, 1, 0, 0, 1, 0, 7, 7, 7}, f);
        ASSERT_EQ(pipe_bend_to_circle_values(bend.data()), 0);
        EXPECT_NEAR(model_value(bend.data(), 9), 0.0, 1e-12);
        EXPECT_NEAR(model_value(bend.data(), 10), 1.0, 1e-12);
        EXPECT_NEAR(model_value(bend.data(), 12), 1.0, 1e-12);
        EXPECT_NEAR(model_value(bend.data(), 13), 0.0, 1e-12);
        EXPECT_NEAR(model_value(bend.data(), 14), 90.0, 1e-9);
        // The rewritten values are a circle from A to B.
        GCO_Conic* c = nullptr;
        ASSERT_EQ(dr_cat_arc(bend.data(), 15, &c), 0);
        const Vec3 start = conic_start(*c);
        EXPECT_NEAR(start.x, 0.0, 1e-9);
        EXPECT_NEAR(start.y, 0.0, 1e-9);
        free_conic(&c);
    }
    // Parallel tangents refuse the bend and leave every value as it was.
    Values straight({0, 0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0});
    const Bytes before = straight.bytes;
    EXPECT_EQ(pipe_bend_to_circle_values(straight.data()), -1);
    EXPECT_EQ(straight.bytes, before);
}

TEST_F(Catia4ConverterTest, DispatchChoosesTheConverterAndMakesTheHeader)
{
    capture_all();
    Values line({0, 10, 0, 0, 2, 1, 1, 1});
    struct Case {
        int type;
        int entity; // -1: refused
    };
    const Case cases[] = {{2, GCO_STRING}, {202, GCO_STRING}, {-24, GCO_STRING},
                          {1, GCO_POINT},  {999, -1},         {46, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        GCO_Data slot{-1, -1, nullptr, nullptr, nullptr, nullptr};
        const int result = read_element_gco(0, 0, line.data(), 8, k.type, 1, 12, 'g', &slot);
        if (k.entity < 0) {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(slot.header, nullptr);
            continue;
        }
        ASSERT_EQ(result, 0);
        EXPECT_EQ(slot.header->entity_type, k.entity);
        EXPECT_EQ(slot.header->layer_number, 12);
        EXPECT_EQ(slot.header->realm, 'm');
        EXPECT_EQ(slot.header->usage, 'g');
        EXPECT_EQ(slot.he_id, -1); // the caller's
        free_gco_entity(&slot, 0);
        gco_free(slot.header);
    }
    EXPECT_EQ(captured(), ""); // unknown types and NURBS refuse without a message
    GCO_Data slot{-1, -1, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(read_element_gco(0, 0, line.data(), 8, 6, 1, 0, 'n', &slot), -1);
    Values circle({1, 2, 3, 0.5, 1.5});
    EXPECT_EQ(read_element_gco(0, 0, circle.data(), 4, 182, 1, 0, 'n', &slot), -1);
    EXPECT_EQ(captured(), "Error: cannot read CATIA face via dr_cat_ent\n"
                          "Error: in reading draw circle data\n");
    // Types 82 and 182 make the same conic.
    GCO_Data a{-1, -1, nullptr, nullptr, nullptr, nullptr},
        b{-1, -1, nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(read_element_gco(0, 0, circle.data(), 5, 82, 1, 0, 'n', &a), 0);
    ASSERT_EQ(read_element_gco(0, 0, circle.data(), 5, 182, 1, 0, 'n', &b), 0);
    EXPECT_TRUE(conic_equal(static_cast<GCO_Conic*>(a.entity), static_cast<GCO_Conic*>(b.entity)));
    for (GCO_Data* s : {&a, &b}) {
        free_gco_entity(s, 0);
        gco_free(s->header);
    }
}

namespace {

// An axis system element: identifier, optional text, and its 12 values
// (X, Y, stored Z, origin).
uint32_t add_axis(Catia4Builder& b, const std::string& ident, const std::string& text,
                  const std::vector<double>& values)
{
    std::vector<Catia4SubRecord> subs = {{1, catia4_text(ident, b.flavour)}};
    if (!text.empty()) subs.push_back({4, catia4_text_subrecord(text, b.flavour)});
    subs.push_back({2, model_doubles(values, b.flavour)});
    Catia4Entry e = typed(8);
    e.flags = 0x84;
    return catia4_add_element(b, e, subs);
}

const std::vector<double> right_handed = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};

} // namespace

TEST_F(Catia4ConverterTest, AxisSystemNamesAndTheDefaultAxisSystem)
{
    struct Case {
        const char* ident;
        const char* text;
        int text_names; // the axis name setting
        int result;
        const char* name;
    };
    const Case cases[] = {
        {"*AXS1", "", 1, 1000, nullptr},
        {"*AXS1 MORE", "", 1, 1000, nullptr},
        {"*AXS1X", "", 1, 0, "*AXS1X"},
        {"*AXS", "", 1, 0, "*AXS"},
        {"*AXS1", "DATUM FRAME  ", 1, 0, "DATUM FRAME"}, // a text name is never the default
        {"FRAME2  ", "DATUM", 0, 0, "FRAME2"},
        {"", "", 1, -1, nullptr},
    };
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.ident) + "/" + c.text);
            catia4_driver_settings.axis_text_names = c.text_names;
            Catia4Builder b = catia4_builder(f);
            const uint32_t n = add_axis(b, c.ident, c.text, right_handed);
            ASSERT_EQ(load_single(b), 0);
            std::vector<unsigned char> values(96);
            int count = 12, ier = 0;
            const int id = static_cast<int>(n);
            read_element_values_v4(&model1, &id, &count, values.data(), &ier);
            ASSERT_EQ(ier, 0);
            GCO_Data slot{-1, -1, nullptr, nullptr, nullptr, nullptr};
            EXPECT_EQ(read_axis_gco(1, id, values.data(), 12, 3, 'n', &slot), c.result);
            if (c.result == 0) {
                ASSERT_NE(slot.header, nullptr);
                EXPECT_EQ(slot.header->entity_type, GCO_ESPACE);
                EXPECT_EQ(slot.header->layer_number, 3);
                const GCO_Espace* e = static_cast<const GCO_Espace*>(slot.entity);
                EXPECT_STREQ(e->name, c.name);
                EXPECT_DOUBLE_EQ(e->offset.z, 7.0);
                free_gco_entity(&slot, 0);
                gco_free(slot.header);
            } else {
                EXPECT_EQ(slot.header, nullptr);
            }
            reset_catia4_reader_v4();
        }
    }
}

TEST_F(Catia4ConverterTest, AxisSystemHandednessAndItsRefusals)
{
    capture_all();
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t n = add_axis(b, "LEFT", "", {});
    ASSERT_EQ(load_single(b), 0);
    GCO_Data slot{-1, -1, nullptr, nullptr, nullptr, nullptr};
    // The stored third axis against X x Y: the matrix's third row follows it.
    Values left({1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0});
    ASSERT_EQ(read_axis_gco(1, n, left.data(), 12, 0, 'n', &slot), 0);
    const GCO_Espace* e = static_cast<const GCO_Espace*>(slot.entity);
    EXPECT_DOUBLE_EQ(e->mapping.m[2][2], -1.0);
    EXPECT_DOUBLE_EQ(e->mapping.m[0][0], 1.0);
    free_gco_entity(&slot, 0);
    gco_free(slot.header);
    slot.header = nullptr;
    take_log();
    EXPECT_EQ(read_axis_gco(1, n, left.data(), 10, 0, 'n', &slot), -1);
    Values flat({0.001, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3});
    EXPECT_EQ(read_axis_gco(1, n, flat.data(), 12, 0, 'n', &slot), -1);
    EXPECT_EQ(take_log(), "Error: Insufficient data for axis 80\n"
                          "Error: Axis data invalid vector definition\n"
                          "Error: Axis origin  1.000000 2.000000 3.000000\n"
                          "Error: Axis vectors 0.001000 0.000000 0.000000\n"
                          "Error: 0.000000 1.000000 0.000000\n");
    EXPECT_EQ(slot.header, nullptr);
}

TEST_F(Catia4ConverterTest, AxisNamedByItsTextIsLoggedAndReadByTheDriver)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t def = add_axis(b, "*AXS1", "", right_handed);
    const uint32_t named = add_axis(b, "AX2", "MOUNTING FRAME", right_handed);
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    EXPECT_EQ(slot_of(def), nullptr); // the default axis system: skipped, no error
    ASSERT_NE(slot_of(named), nullptr);
    EXPECT_EQ(type_of(slot_of(named)), GCO_ESPACE);
    EXPECT_EQ(run_status.read_status, 0);
    EXPECT_NE(take_log().find("Info: 3d text catia id " + std::to_string(named) +
                              " text MOUNTING FRAME\n"),
              std::string::npos);
}
