// 2D curves: the three conversions with their limits, the display data and
// the type-89 record in both flavours.
#include "catia4/write/drafting/curve_2d.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/elements/wireframe/curve_records.h"
#include "gco/store/curve_records.h"
#include "tests/catia4/write/drafting/drafting_test_support.h"

namespace {

using namespace drafting_test;

// Poles (x, y) with weight 1, z 0.
std::vector<double> poles4(const std::vector<std::pair<double, double>>& xy)
{
    // Each pole takes four doubles in the order x, y, z, weight, so pole i starts at 4 * i and its
    // weight is at 4 * i + 3. The tests below rely on this stride when they change a weight or a
    // coordinate in place.
    std::vector<double> p;
    for (const auto& q : xy) p.insert(p.end(), {q.first, q.second, 0.0, 1.0});
    return p;
}

// With degree 3 these seven poles need 7 + 3 - 1 = 9 knots in the form used here, and they give 7
// - 3 = 4 segments.
const std::vector<std::pair<double, double>> kSeven = {{0, 0}, {1, 2}, {3, 3}, {4, 0},
                                                       {6, 1}, {7, 4}, {9, 2}};

// Frees the pcurve when the scope ends, which also covers the early return of a failed ASSERT. Use
// one owner per record, since a copy would free the same pointer again.
struct Pcurve_Owner {
    GCO_Pcurve* pc = nullptr;
    ~Pcurve_Owner() { free_pcurve(&pc); }
};

// The parameter is the flavour handed to open(). Only the record layout test needs both, so the
// conversion tests use DraftingTest directly and open the default one.
class Curves2d : public DraftingTest, public ::testing::WithParamInterface<bool> {};

TEST_F(DraftingTest, ASevenPointCubicBsplineGivesFourSegmentsTrimmedByBreaks)
{
    open();
    const std::vector<double> p = poles4(kSeven);
    Pcurve_Owner o;
    o.pc = create_pcurve(700, 3, 7, p.data());
    ASSERT_NE(o.pc, nullptr);
    Packed_2D_Curve c;
    // No knots were passed, so the conversion works on the clamped uniform knots 0 0 0 1 2 3 4 4
    // 4, with one segment for each unit span.
    ASSERT_EQ(bspline_to_2d_curve_catia(o.pc, &c), 0);
    ASSERT_EQ(c.segments.size(), 4u);
    // Segments are numbered from 1. The two fractions are positions inside the first and the last
    // segment, not parameters of the whole curve.
    EXPECT_EQ(c.first, 1);
    EXPECT_EQ(c.last, 4);
    EXPECT_DOUBLE_EQ(c.start_fraction, 0.0);
    EXPECT_DOUBLE_EQ(c.end_fraction, 1.0);
    EXPECT_EQ(c.segments[0].degree, 3);
    // Clamped: the chain starts at the first pole and ends at the last.
    EXPECT_NEAR(c.segments[0].x[0], 0, 1e-12);
    // Coefficients belong to rising powers of t, with t running from 0 to 1 in each segment. At t
    // = 1 every power is 1, so the plain sum of the four is the segment's end point, here the pole
    // (9, 2).
    double ex = 0, ey = 0;
    for (int j = 0; j <= 3; ++j) {
        ex += c.segments[3].x[j];
        ey += c.segments[3].y[j];
    }
    EXPECT_NEAR(ex, 9, 1e-12);
    EXPECT_NEAR(ey, 2, 1e-12);
    // The same trimmed to 1.5 .. 3.25 (the knots 0 0 0 1 2 3 4 4 4).
    o.pc->trim = 1;
    // 1.5 lies halfway through the span 1 to 2, the second segment, which gives first 2 and
    // fraction 0.5. 3.25 lies a quarter into the span 3 to 4, which gives last 4 and fraction
    // 0.25. The segments themselves are not cut.
    o.pc->extents[0] = 1.5;
    o.pc->extents[1] = 3.25;
    ASSERT_EQ(bspline_to_2d_curve_catia(o.pc, &c), 0);
    EXPECT_EQ(c.first, 2);
    EXPECT_DOUBLE_EQ(c.start_fraction, 0.5);
    EXPECT_EQ(c.last, 4);
    EXPECT_DOUBLE_EQ(c.end_fraction, 0.25);
}

TEST_F(DraftingTest, ANurbsMarkedRationalWithEqualWeightsIsPolynomialAndClampedWhenTrimmedBeyond)
{
    open();
    std::vector<double> p = poles4(kSeven);
    // A common weight cancels out of the rational quotient, so the curve is an ordinary cubic and
    // can be converted exactly although it is marked rational.
    for (size_t i = 3; i < p.size(); i += 4) p[i] = 2.0; // all weights equal
    const double knots[9] = {0, 0, 0, 1, 2, 3, 4, 4, 4};
    // The extents overshoot the knot range 0 to 4 by one on each side, so both limits have to be
    // reset.
    const double origin[3] = {10, 20, 0}, extents[2] = {-1, 5};
    Pcurve_Owner o;
    o.pc = create_pcurve(702, 3, 7, p.data(), knots, origin, 1, extents, 0, 1, 0, 0, 0);
    Packed_2D_Curve c;
    ASSERT_EQ(nurbs_to_2d_curve_catia(o.pc, &c), 0);
    ASSERT_EQ(c.segments.size(), 4u);
    EXPECT_EQ(c.segments[0].degree, 3);         // not an approximation of degree 11
    EXPECT_NEAR(c.segments[0].x[0], 10, 1e-12); // the origin added
    EXPECT_NEAR(c.segments[0].y[0], 20, 1e-12);
    // The reset limits are written back into the record, so a later conversion of the same pcurve
    // sees 0 and 4.
    EXPECT_DOUBLE_EQ(o.pc->extents[0], 0);
    EXPECT_DOUBLE_EQ(o.pc->extents[1], 4);
    EXPECT_EQ(c.first, 1);
    EXPECT_DOUBLE_EQ(c.start_fraction, 0);
    // Parameter 4 is the end of segment 4 with fraction 1, not the start of a fifth segment.
    EXPECT_EQ(c.last, 4);
    EXPECT_DOUBLE_EQ(c.end_fraction, 1);
    const std::string log = captured();
    EXPECT_NE(log.find("Warning - trim draw curve start parameter < curve start"),
              std::string::npos);
    EXPECT_NE(log.find("Warning - trim draw curve end parameter > curve end"), std::string::npos);
    EXPECT_NE(log.find("Value reset to 4.000000"), std::string::npos);
    // A trim start after its end is refused.
    o.pc->extents[0] = 3;
    // Both values lie inside 0 to 4, so neither is reset and only their order makes the conversion
    // fail.
    o.pc->extents[1] = 2;
    EXPECT_EQ(nurbs_to_2d_curve_catia(o.pc, &c), 1);
    EXPECT_NE(captured().find("trim curve start parameter > end parameter"), std::string::npos);
}

TEST_F(DraftingTest, ADegreeOneNurbsThroughNPointsGivesNMinusOneLines)
{
    open();
    const std::vector<double> p = poles4({{0, 0}, {5, 0}, {5, 5}, {0, 5}});
    // Four points of degree 1 need 4 + 1 - 1 = 4 knots. Trimming is off here, so the equal extents
    // do not shrink the curve to a point.
    const double knots[4] = {0, 1, 2, 3}, origin[3] = {0, 0, 0}, extents[2] = {0, 0};
    Pcurve_Owner o;
    o.pc = create_pcurve(702, 1, 4, p.data(), knots, origin, 0, extents, 0, 0, 0, 0, 0);
    Packed_2D_Curve c;
    ASSERT_EQ(nurbs_to_2d_curve_catia(o.pc, &c), 0);
    ASSERT_EQ(c.segments.size(), 3u);
    EXPECT_EQ(c.segments[1].degree, 1);
    // The second line runs from (5, 0) to (5, 5): its constant x term is 5 and its y slope over t
    // = 0 to 1 is 5.
    EXPECT_DOUBLE_EQ(c.segments[1].x[0], 5);
    EXPECT_DOUBLE_EQ(c.segments[1].y[1], 5);
}

TEST_F(DraftingTest, BezierTrimsAndItsCollapsedForms)
{
    open();
    const std::vector<double> cubic = poles4({{0, 0}, {1, 1}, {2, 1}, {3, 0}});
    Pcurve_Owner o;
    o.pc = create_pcurve(701, 3, 4, cubic.data());
    o.pc->trim = 1;
    // A Bezier curve is one segment over 0 to 1, so the trim values come out unchanged as the
    // fractions.
    o.pc->extents[0] = 0.2;
    o.pc->extents[1] = 0.7;
    Packed_2D_Curve c;
    ASSERT_EQ(bezier_to_2d_curve_catia(o.pc, &c), 0);
    ASSERT_EQ(c.segments.size(), 1u);
    EXPECT_EQ(c.segments[0].degree, 3);
    EXPECT_DOUBLE_EQ(c.start_fraction, 0.2);
    EXPECT_DOUBLE_EQ(c.end_fraction, 0.7);
    EXPECT_DOUBLE_EQ(c.segments[0].x[1], 3); // c1 = 3 (P1 - P0)
    // Three equal poles make a curve of no length, which the conversion itself refuses with status
    // 1.
    const std::vector<double> dot = poles4({{2, 2}, {2, 2}, {2, 2}});
    Pcurve_Owner d;
    d.pc = create_pcurve(701, 2, 3, dot.data());
    EXPECT_EQ(bezier_to_2d_curve_catia(d.pc, &c), 1);
    // Through the writer the length check refuses it first.
    int32_t element = 0;
    int status = 0;
    wr_2d_pcurve_catia(d.pc, &element, &status);
    // On a refusal the element argument carries a code in place of an element number, and the
    // status carries a second one. A caller must check the status before using the element.
    EXPECT_EQ(element, CATIA_JENT_TOO_SMALL);
    EXPECT_EQ(status, CATIA_DRAFTING_TOO_SMALL);
    EXPECT_NE(captured().find("Warning - curve length too small - 0.000000"), std::string::npos);
    // A kind the writer does not know.
    d.pc->kind = 'q';
    // With four doubles per pole, index 4 is the x of the second pole. Moving it from 2 to 50
    // gives the curve a length, so the refusal now comes from the unknown kind.
    d.pc->points[4] = 50; // long enough
    wr_2d_pcurve_catia(d.pc, &element, &status);
    EXPECT_EQ(element, CATIA_JENT_NOTHING);
    EXPECT_EQ(status, CATIA_DRAFTING_FAILED);
}

// One straight segment from (0, 0) along x.
Packed_2D_Curve straight(double length, int degree = 1)
{
    // The coefficients are x, y, z triples by rising power, so index 3 is the x term of t. Higher
    // powers stay 0, which keeps the segment straight whatever degree it claims.
    std::vector<double> coefficients(3 * size_t(degree + 1), 0.0);
    coefficients[3] = length;
    Packed_2D_Curve c;
    pack_2d_curve_catia(1, 1, 0, 1, 1, degree, coefficients.data(), &c);
    return c;
}

TEST(DisplayData, PointCountsAndBoxes)
{
    // units_factor is a global, so it is put back at the end. The loop uses EXPECT and not ASSERT
    // so that the restoring line is reached.
    const double saved = units_factor;
    // The expected count is the whole number of steps in the length plus one, and at least 2. For
    // length 45 and step 15 that is 3 + 1 = 4; for the inch model 10 / (15 / 25.4) = 16.9, so 16 +
    // 1 = 17. The box holds x min, x max, y min, y max, each widened by the margin, so even a flat
    // segment has some height.
    struct Case {
        double units, length;
        int degree, points;
        float box[4];
    } cases[] = {
        {1, 10, 1, 2, {-0.02f, 10.02f, -0.02f, 0.02f}},
        {1, 45, 1, 4, {-0.02f, 45.02f, -0.02f, 0.02f}},
        {1, 0.5, 1, 2, {-0.02f, 0.52f, -0.02f, 0.02f}},
        // Sampled at t += 0.1, the last sample falls short of 1: 44.99.. / 15 < 3.
        {1, 45, 2, 3, {-0.02f, 45.02f, -0.02f, 0.02f}},
        {1, 50, 3, 4, {-0.02f, 50.02f, -0.02f, 0.02f}},
        // An inch model: step 15 / 25.4, margin 0.02 / 25.4.
        {25.4, 10, 1, 17, {-0.02f / 25.4f, 10 + 0.02f / 25.4f, -0.02f / 25.4f, 0.02f / 25.4f}},
    };
    for (const Case& c : cases) {
        units_factor = c.units;
        Packed_2D_Curve curve = straight(c.length, c.degree);
        EXPECT_EQ(add_2d_curve_display_data_catia(&curve), 0);
        EXPECT_EQ(curve.marker, CATIA_PACKED_DISPLAY_MARKER);
        EXPECT_EQ(curve.segments[0].display_points, c.points) << c.length << " " << c.degree;
        EXPECT_EQ(catia_curve_display_points, c.points);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(curve.segments[0].box[i], c.box[i]) << i;
    }
    units_factor = saved;
}

TEST(DisplayData, AVeryBentSegmentStopsAt500)
{
    // Eleven x, y pairs in a zigzag, each step about 1414 long, about 14142 in all. At a step of
    // 15 that would ask for over 900 points, so the limit of 500 decides.
    double samples[22];
    for (int i = 0; i <= 10; ++i) {
        samples[2 * i] = (i % 2) * 1000.0;
        samples[2 * i + 1] = i * 1000.0;
    }
    double length = 0;
    EXPECT_EQ(count_display_points_catia(samples, 11, 0.1, 15, &length), 500);
    EXPECT_GT(length, 10000);
    // All samples coincide, so the length is 0 and the lower limit of two points applies.
    double flat[22] = {};
    EXPECT_EQ(count_display_points_catia(flat, 11, 0.1, 15, &length), 2);
}

TEST_P(Curves2d, OneCubicSegmentMakesA152ByteRecord)
{
    open(GetParam());
    // The view has to exist before the curve is written, because the curve's Index entry takes the
    // plane of the current view.
    const Made view = new_view();
    const std::vector<double> cubic = poles4({{0, 0}, {1, 2}, {2, 2}, {3, 0}});
    Pcurve_Owner o;
    o.pc = create_pcurve(701, 3, 4, cubic.data());
    int32_t element = 0;
    int status = -1;
    wr_2d_pcurve_catia(o.pc, &element, &status);
    ASSERT_EQ(status, 0);
    const Bytes r = record_at(element);
    ASSERT_EQ(r.size(), 152u);
    // Lengths count units of 8 bytes: 19 * 8 = 152 for the whole record. The segment block at byte
    // 32 has 11 units: 8 bytes of header, 4 + 4 coefficients and four singles for the box, so it
    // ends at 120.
    EXPECT_EQ(be32(r, 4), 19u);
    EXPECT_EQ(be32(r, 20), 13u); // b + 2
    EXPECT_EQ(be16(r, 24), 1);
    EXPECT_EQ(be16(r, 26), CATIA_PACKED_DISPLAY_MARKER);
    EXPECT_EQ(be16(r, 32), 11);
    EXPECT_EQ(be16(r, 34), 4);
    EXPECT_GE(be16(r, 36), 2);
    // The x coefficients fill bytes 40 to 71 and the y coefficients 72 to 103. The second of each
    // is 3 (P1 - P0), so 3 * 1 = 3 and 3 * 2 = 6.
    EXPECT_DOUBLE_EQ(model_double(r, 40 + 8), 3.0);      // x c1
    EXPECT_DOUBLE_EQ(model_double(r, 40 + 32 + 8), 6.0); // y c1
    EXPECT_NEAR(model_single(r, 104), -0.02, 1e-6);      // x min
    EXPECT_NEAR(model_single(r, 108), 3.02, 1e-5);       // x max
    EXPECT_EQ(be16(r, 122), CATIA_SUB_LIMITS);
    // The limits block is 4 units, bytes 120 to 151. It holds the first and last segment number,
    // then the start and end fractions as doubles.
    EXPECT_EQ(be32(r, 124), 4u);
    EXPECT_EQ(be16(r, 128), 1);
    EXPECT_EQ(be16(r, 130), 1);
    EXPECT_DOUBLE_EQ(model_double(r, 136), 0.0);
    EXPECT_DOUBLE_EQ(model_double(r, 144), 1.0);
    const Bytes e = entry_of(element);
    EXPECT_EQ(e[4], CATIA_TYPE_2D_CURVE);
    EXPECT_EQ(be16(e, 6), view.plane);
    // The Index entry repeats the record's length of 19 units, so the two must agree.
    EXPECT_EQ(be16(e, 18), 19);
}

// Bool() yields false and true, so the record test runs once for each flavour.
INSTANTIATE_TEST_SUITE_P(Flavours, Curves2d, ::testing::Bool());

} // namespace
