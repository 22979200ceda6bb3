// Packed curves, their summary, and the polynomial and NURBS curve records.
#include <cmath>
#include <cstdlib>

#include "catia4/write/elements/wireframe/curve_records.h"
#include "gco/store/curve_records.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace {

using namespace element_test;

// Checks the polynomial and NURBS curve records at three levels: the packed curve in memory, the
// summary derived from it, and the records and directory entries written from both. Coefficient
// rows go through packed_of into one byte buffer, which the summary function annotates in place
// and the record writer takes as input. The packed-curve tests need no open model but share the
// global units_factor. The record tests open a model first, then read back what was written
// through the returned element addresses and the t5 counter. Addresses and counters both step in
// units of 8 bytes.
const double kPi = 4.0 * std::atan(1.0);

// A packed curve of m segments of degree n from rows of (x, y, z).
std::vector<unsigned char> packed_of(int m, int n, const std::vector<double>& rows, int first = 1,
                                     int last = -1, double start = 0.0, double end = 1.0)
{
    // The buffer is sized from the unit count, 8 bytes each, before packing, since the packer only
    // receives a pointer. Two segments of degree 1 take 4 + 2 * 10 = 24 units, or 192 bytes.
    std::vector<unsigned char> p(8 * static_cast<size_t>(packed_curve_units_catia(m, n)));
    // A negative last stands for the final segment m, so callers that do not trim can leave the
    // range out.
    pack_3d_curve_catia(first, last < 0 ? m : last, start, end, m, n, rows.data(), p.data());
    return p;
}

float single_at(const unsigned char* bytes)
{
    // Copying the bytes avoids reading a float through a pointer of another type. The value is
    // taken in native byte order, so this suits packed curves and summaries in memory, not written
    // records.
    float f;
    std::memcpy(&f, bytes, 4);
    return f;
}

// The summary as a native array.
struct Summary {
    unsigned char* bytes = nullptr;
    int slots = 0;
    // Owns the buffer that summarise_poly_curve_catia hands back through the bytes pointer, so
    // each call gets its own Summary and the object is not copied.
    ~Summary() { std::free(bytes); }
    double slot(int i) const { return packed_double_catia(bytes, 8 * i); }
    // A slot is 8 bytes wide and may hold two singles instead of one double: half 0 is the first
    // four bytes, half 1 the last four.
    float single(int i, int half) const { return single_at(bytes + 8 * i + 4 * half); }
};

// Record tests need the model that the base fixture's open() provides; tests that only touch
// buffers use plain TEST under PackedCurves.
class CurveRecords : public ElementTest {};

TEST(PackedCurves, TheLayoutSplitsEachSegmentIntoItsCoordinates)
{
    // Two segments of degree 1: (0,0,0)+(1,2,3)u and (1,2,3)+(4,5,6)u.
    const std::vector<unsigned char> p =
        packed_of(2, 1, {0, 0, 0, 1, 2, 3, 1, 2, 3, 4, 5, 6}, 1, 2, 0.25, 0.75);
    // Four units of head, then ten per segment: one for the segment's own head, six for 3 * 2
    // coefficients and three for a box of six singles.
    EXPECT_EQ(p.size(), 8u * (4 + 2 * 10));
    EXPECT_EQ(packed_curve_length_catia(p.data()), 24);
    EXPECT_EQ(packed_halfword_catia(p.data(), 0), 1);
    EXPECT_EQ(packed_halfword_catia(p.data(), 2), 2);
    EXPECT_EQ(packed_double_catia(p.data(), 8), 0.25);
    EXPECT_EQ(packed_double_catia(p.data(), 16), 0.75);
    EXPECT_EQ(packed_halfword_catia(p.data(), 24), 2);
    // This halfword stays 0 after packing; the summary later sets it to 111, so it tells the two
    // states apart.
    EXPECT_EQ(packed_halfword_catia(p.data(), 26), 0);
    const int s1 = packed_segment_byte_catia(p.data(), 1);
    EXPECT_EQ(s1, 32 + 80);
    EXPECT_EQ(packed_halfword_catia(p.data(), s1), 10);
    EXPECT_EQ(packed_halfword_catia(p.data(), s1 + 2), 2);
    // Input rows run by power, (1,2,3) then (4,5,6), while the packed segment runs by coordinate,
    // so x takes 1 and 4, y takes 2 and 5, z takes 3 and 6.
    const double coefficients[6] = {1, 4, 2, 5, 3, 6}; // x0 x1 y0 y1 z0 z1
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(packed_double_catia(p.data(), s1 + 8 + 8 * i), coefficients[i]);
}

TEST(PackedCurves, SegmentLengthEstimateOfAStraightRun)
{
    // Eleven evenly spaced points on a straight run of length L: no bend, so
    // the steps are L / step, the length L.
    struct Case {
        double length;
        int count;
    };
    // The counts fit the whole part of L / 15 plus one, with a floor of 2: 300 gives 20 + 1 = 21,
    // 40 gives 2 + 1 = 3, 15 gives 1 + 1 = 2, and 10 would give 1 but is raised to 2.
    for (const Case& c : {Case{10.0, 2}, Case{15.0, 2}, Case{40.0, 3}, Case{300.0, 21}}) {
        double points[33];
        for (int i = 0; i < 11; ++i) {
            points[3 * i] = c.length * i / 10.0;
            points[3 * i + 1] = points[3 * i + 2] = 0.0;
        }
        double length = 0.0;
        int count = 0;
        estimate_segment_length_catia(points, 11, 0.1, 15.0, &length, &count);
        EXPECT_NEAR(length, c.length, 1e-12);
        EXPECT_EQ(count, c.count) << c.length;
    }
}

// The length is an estimate from eleven samples, hence the looser tolerance of 1e-3 where the
// straight run allows 1e-12.
TEST(PackedCurves, SegmentLengthEstimateOfAnArcFollowsItsBend)
{
    // A quarter circle of radius 100: each triple's a + b + g/3 is close to
    // its arc, and the bend asks for more steps than the length alone.
    double points[33];
    for (int i = 0; i < 11; ++i) {
        const double t = 0.5 * kPi * i / 10.0;
        points[3 * i] = 100.0 * std::cos(t);
        points[3 * i + 1] = 100.0 * std::sin(t);
        points[3 * i + 2] = 0.0;
    }
    double length = 0.0;
    int count = 0;
    estimate_segment_length_catia(points, 11, 0.1, 15.0, &length, &count);
    EXPECT_NEAR(length, 50.0 * kPi, 1e-3);
    // The length is about 157.08, so length alone would give 10 + 1 = 11 steps; the count has to
    // exceed that for the bend to have had an effect.
    EXPECT_GT(count, static_cast<int>(50.0 * kPi / 15.0) + 1);
}

TEST(PackedCurves, SummaryOfStraightAndBentSegments)
{
    // The summary depends on this global, so it is set here rather than taken as another test left
    // it.
    units_factor = 1.0;
    struct Case {
        const char* what;
        int m, n;
        std::vector<double> rows;
        std::vector<int> display;
        std::vector<double> lengths;
        double joint; // slot m + 1, -1 when m is 1
        double closure_distance, closure_angle;
    };
    // Rows hold coefficients, not points: {0,0,0, 3,4,0} is a line from the origin along (3,4,0),
    // of length 5. The last case runs from (0,0,0) to (1,0,0) and on to (1,1,0), which gives a
    // right angle at the joint, a closure distance of sqrt(2) and an angle of a right angle
    // between first and last direction.
    const Case cases[] = {
        {"straight below one unit", 1, 1, {0, 0, 0, 0.3, 0.4, 0}, {2}, {0.5}, -1, 0.5, 0.0},
        {"straight of 5 units", 1, 1, {0, 0, 0, 3, 4, 0}, {2}, {5.0}, -1, 5.0, 0.0},
        {"straight of 100 units", 1, 1, {0, 0, 0, 100, 0, 0}, {7}, {100.0}, -1, 100.0, 0.0},
        {"degree 9 estimated at 3",
         1,
         9,
         [] {
             // Ten rows of three with only the x of the linear term set: a straight run of 40
             // units stored at degree 9. Its display count is 10, while the cubic of the same
             // length keeps the estimate of 3.
             std::vector<double> r(30, 0.0);
             r[3] = 40.0;
             return r;
         }(),
         {10},
         {40.0},
         -1,
         40.0,
         0.0},
        {"cubic estimated at 3",
         1,
         3,
         {0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0},
         {3},
         {40.0},
         -1,
         40.0,
         0.0},
        {"quadratics at a right angle",
         2,
         2,
         {0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0},
         {2, 2},
         {1.0, 1.0},
         kPi / 2,
         std::sqrt(2.0),
         kPi / 2},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> p = packed_of(c.m, c.n, c.rows);
        Summary s;
        ASSERT_EQ(summarise_poly_curve_catia(p.data(), &s.bytes, &s.slots), 0) << c.what;
        // Slot 0 holds the total length, slots 1 to m the segment lengths, the next m - 1 the
        // joints and slot 2m the closure. That makes 2m + 1: three slots for one segment, five for
        // two.
        ASSERT_EQ(s.slots, 2 * c.m + 1) << c.what;
        EXPECT_EQ(packed_halfword_catia(p.data(), 26), 111);
        double total = 0.0;
        int points = 0;
        for (int j = 0; j < c.m; ++j) {
            // The display count is written into the packed curve itself, 4 bytes into each
            // segment's head, so the summary call changes its input.
            const int sb = packed_segment_byte_catia(p.data(), j);
            EXPECT_EQ(packed_halfword_catia(p.data(), sb + 4), c.display[j]) << c.what;
            EXPECT_NEAR(s.slot(j + 1), c.lengths[j], 1e-12) << c.what;
            total += c.lengths[j];
            points += c.display[j];
        }
        EXPECT_NEAR(s.slot(0), total, 1e-12) << c.what;
        // The global holds the points of the latest curve alone; it does not add up over the cases
        // of this loop.
        EXPECT_EQ(catia_curve_display_points, points) << c.what;
        if (c.m == 2) {
            // The two segments meet exactly at (1,0,0), so the first half of the joint slot is an
            // exact zero, and the angle sits in the second half.
            EXPECT_EQ(s.single(3, 0), 0.0f) << c.what;
            EXPECT_EQ(s.single(3, 1), static_cast<float>(c.joint)) << c.what;
        }
        EXPECT_NEAR(s.single(2 * c.m, 0), c.closure_distance, 1e-6) << c.what;
        EXPECT_NEAR(s.single(2 * c.m, 1), c.closure_angle, 1e-6) << c.what;
    }
}

TEST(PackedCurves, TheBoxHoldsTheSegmentWithItsMargin)
{
    units_factor = 2.0; // margin 0.01
    // The rows are c0 = (1,2,3), c1 = (4,0,0) and c2 = (0,0,-6), so x = 1 + 4u runs up to 5 while
    // y stays at 2 and still gets a margin on both sides.
    std::vector<unsigned char> p = packed_of(1, 2, {1, 2, 3, 4, 0, 0, 0, 0, -6});
    Summary s;
    ASSERT_EQ(summarise_poly_curve_catia(p.data(), &s.bytes, &s.slots), 0);
    // Put back by hand, because a plain TEST has no fixture to restore the global for later tests.
    units_factor = 1.0;
    // The box follows the coefficients: 32 bytes of curve head, 8 of segment head and three
    // coordinates of three doubles, so it starts at byte 112.
    const int box = 32 + 8 + 24 * 3;
    // x 1..5, y 2, z 3..-3 (c2 -6: z = 3 - 6u^2).
    const float expected[6] = {1.0f - 0.01f, 5.0f + 0.01f,  2.0f - 0.01f,
                               2.0f + 0.01f, -3.0f - 0.01f, 3.0f + 0.01f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(single_at(p.data() + box + 4 * i), expected[i]) << i;
}

TEST_F(CurveRecords, APolynomialCurveIsAHeaderAndAGeometryPart)
{
    open();
    const std::vector<unsigned char> p =
        packed_of(2, 1, {0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 2, 0}, 1, 2, 0.0, 0.5);
    const int32_t t5 = catia_output_model.t5_counter;
    int32_t element[2] = {0, -7};
    ASSERT_EQ(wr_poly_curve_records_catia(p.data(), element), 0);
    // Without a solid mode only the first element is written, and the second keeps the caller's
    // value.
    EXPECT_EQ(element[1], -7);
    // The summary would set this halfword to 111. Finding 0 shows that the writer summarised a
    // copy of its own.
    EXPECT_EQ(packed_halfword_catia(p.data(), 26), 0) << "the caller's curve is left as it was";
    EXPECT_EQ(text(record_at(element[0]), 24, 8), "*CRV1   ");
    const Bytes he = entry_at(t5);
    EXPECT_EQ(he[4], 3);
    // The header's entry takes 6 units, so the geometry entry starts at t5 + 6. Each of the two
    // entries holds the index of the other in the low part of the word at byte 40.
    EXPECT_EQ(be32(he, 40), 0x7A000000u | uint32_t(t5 + 6));

    // d is the packed curve in units and e the summary's 2 * 2 + 1 slots.
    const int d = 4 + 2 * 10, e = 5;
    const Bytes g = record_at(element[0] + 4);
    // The record is 2 units of head plus sub-records of 4, d - 2 and e + 1 units, which sums to d
    // + e + 5 = 34.
    ASSERT_EQ(g.size(), 8u * (d + e + 5));
    EXPECT_EQ(g[8], 0x80);
    EXPECT_EQ(g[9], 1);
    const std::vector<Subrecord> subs = subrecords(g);
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[0].kind, 3);
    EXPECT_EQ(subs[0].units, 4);
    EXPECT_EQ(be16(g, subs[0].data), 1);
    EXPECT_EQ(be16(g, subs[0].data + 2), 2);
    EXPECT_EQ(be_double(g, subs[0].data + 16), 0.5);
    EXPECT_EQ(subs[1].kind, 2);
    // The segment range and the limits move to the kind 3 sub-record, so only the count unit and
    // the segments remain here: 1 + 20 units, plus one for the sub-record's head.
    EXPECT_EQ(subs[1].units, d - 2);
    EXPECT_EQ(be16(g, subs[1].data), 2);
    EXPECT_EQ(be16(g, subs[1].data + 2), 111);
    EXPECT_EQ(be16(g, subs[1].data + 8), 10);
    EXPECT_EQ(be16(g, subs[1].data + 10), 2);
    EXPECT_EQ(be16(g, subs[1].data + 12), 2) << "display count";
    EXPECT_EQ(be_double(g, subs[1].data + 16 + 8), 1.0) << "x c1 of segment 1";
    EXPECT_EQ(subs[2].kind, 45);
    EXPECT_EQ(subs[2].units, e + 1);
    // Length 1 + 2 = 3 and closure sqrt(5) cover both whole segments, although the curve is
    // trimmed to end halfway along the second.
    EXPECT_DOUBLE_EQ(be_double(g, subs[2].data), 3.0);
    // The direction turns by a right angle here, yet segments of degree 1 get no angle. The
    // summary cases use quadratics with a zero second coefficient to obtain one.
    EXPECT_EQ(be32(g, subs[2].data + 8 * 3 + 4), 0u) << "no joint angle at a straight segment";
    EXPECT_FLOAT_EQ(be_single(g, subs[2].data + 8 * 4), static_cast<float>(std::sqrt(5.0)));

    const Bytes ge = entry_at(t5 + 6);
    EXPECT_EQ(ge[4], 0xF7);
    EXPECT_EQ(ge[12], 0x67);
    EXPECT_EQ(be32(ge, 40), 0x7A000000u | uint32_t(t5));
    EXPECT_EQ(be32(ge, 48), 0x7C000000u | uint32_t(t5 + 6));
}

TEST_F(CurveRecords, TheMainframeFlavourWritesIbmDoublesAndSingles)
{
    open(true);
    const std::vector<unsigned char> p = packed_of(1, 1, {0.5, 0, 0, 2, 0, 0});
    int32_t element[2] = {0, 0};
    ASSERT_EQ(wr_poly_curve_records_catia(p.data(), element), 0);
    EXPECT_EQ(ebcdic_text(record_at(element[0]), 24, 8), "*CRV1   ");
    const Bytes g = record_at(element[0] + 4);
    const std::vector<Subrecord> subs = subrecords(g);
    EXPECT_EQ(ibm_double(g, subs[0].data + 16), 1.0);
    EXPECT_EQ(be16(g, subs[1].data), 1) << "halfwords are not converted";
    EXPECT_EQ(ibm_double(g, subs[1].data + 16), 0.5);
    EXPECT_EQ(ibm_double(g, subs[1].data + 24), 2.0);
    // Box xmin 0.5 - 0.02 as an IBM single.
    EXPECT_NEAR(ibm_to_ieee_single(g.data() + subs[1].data + 16 + 48), 0.48, 1e-6);
    EXPECT_EQ(ibm_double(g, subs[2].data), 2.0);
    EXPECT_NEAR(ibm_to_ieee_single(g.data() + subs[2].data + 16), 2.0, 1e-6) << "closure distance";
}

TEST_F(CurveRecords, SolidModesGiveTwoOrOneCopies)
{
    struct Case {
        int mode;
        int parts; // records appended
        bool ordinary;
    };
    // Mode 2 writes the ordinary pair and the solid copy, four records in all; mode 3 writes the
    // copy alone and leaves element[0] untouched.
    for (const Case& c : {Case{2, 4, true}, Case{3, 2, false}}) {
        open();
        catia_write_settings.solid_mode = c.mode;
        const std::vector<unsigned char> p = packed_of(1, 1, {0, 0, 0, 1, 0, 0});
        const int32_t t5 = catia_output_model.t5_counter;
        int32_t element[2] = {-7, -7};
        ASSERT_EQ(wr_poly_curve_records_catia(p.data(), element), 0);
        // Each header and geometry pair adds 6 + 7 = 13 units of directory entries, so mode 2
        // advances the counter by 26 and mode 3 by 13.
        EXPECT_EQ(catia_output_model.t5_counter - t5, c.parts / 2 * 13) << c.mode;
        EXPECT_EQ(element[0] != -7, c.ordinary);
        ASSERT_NE(element[1], -7);
        const Bytes copy = record_at(element[1]);
        EXPECT_EQ(copy.size(), 16u);
        // The copy's header is 16 bytes, 2 units, so its geometry follows at + 2, not at + 4 as
        // for the ordinary element.
        const Bytes g = record_at(element[1] + 2);
        EXPECT_EQ(g[8], 0);
        EXPECT_EQ(g[9], 2);
        EXPECT_EQ(entry_of(element[1])[13], 125);
        EXPECT_EQ(entry_of(element[1] + 2)[13], 0x7F);
        EXPECT_EQ(list_entries(CATIA_LIST_SOLIDE).size(), 2u);
        if (c.ordinary) {
            EXPECT_EQ(entry_of(element[0])[12], 0x23) << "unshown while a solid is written";
        }
        // The framework runs these once per test, so the loop closes and reopens the fixture
        // itself. Ending on SetUp leaves the fixture ready for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(CurveRecords, TheFirstGeometryRecordTakesTheViewTrims)
{
    open();
    catia_write_settings.solid_mode = 2;
    catia_pending_views.trim = trim_entry(3, 0.25, 0.5);
    const std::vector<unsigned char> p = packed_of(1, 1, {0, 0, 0, 1, 0, 0});
    int32_t element[2] = {0, 0};
    ASSERT_EQ(wr_poly_curve_records_catia(p.data(), element), 0);
    // The first geometry record empties the pending list, which is why the copy written after it
    // carries no kind 44 sub-record.
    EXPECT_TRUE(catia_pending_views.trim.empty());
    const Bytes g = record_at(element[0] + 4);
    const std::vector<Subrecord> subs = subrecords(g);
    ASSERT_EQ(subs.size(), 4u);
    EXPECT_EQ(subs[3].kind, 44);
    // One unit of head and one 32-byte trim entry.
    EXPECT_EQ(subs[3].units, 5);
    EXPECT_EQ(be_double(g, subs[3].data + 16), 0.25);
    EXPECT_EQ(be_double(g, subs[3].data + 24), 0.5);
    EXPECT_EQ(subrecords(record_at(element[1] + 2)).size(), 3u) << "the copy has none";
}

TEST_F(CurveRecords, AFailedGeometryRecordLeavesNoHeaderBehind)
{
    // Allocations: identifier, packed copy, summary, header record, header
    // entry, geometry record.
    open();
    const int32_t t3 = catia_output_model.t3_counter, t5 = catia_output_model.t5_counter;
    const std::vector<unsigned char> p = packed_of(1, 1, {0, 0, 0, 1, 0, 0});
    // The sixth allocation fails once the header record and its entry exist, so the counters only
    // match again if both are taken back. Adding or removing an allocation in the writer shifts
    // this number.
    arm_catia_file_fault(CATIA_OP_ALLOC, 6);
    int32_t element[2] = {0, 0};
    EXPECT_EQ(wr_poly_curve_records_catia(p.data(), element), 1);
    reset_catia_file_faults();
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    EXPECT_EQ(catia_output_model.t5_counter, t5);
}

// A quarter circle as a rational quadratic: poles (1,0,0) (1,1,0) (0,1,0).
struct Quarter_Circle {
    double points[12] = {1, 0, 0, 1, 1, 1, 0, std::sqrt(0.5), 0, 1, 0, 1};
    // Stored knots number poles + degree - 1 = 4, one fewer at each end than the full vector of 6
    // that the multiplicities 3 and 3 describe.
    double knots[4] = {0, 0, 1, 1};
    double origin[3] = {0, 0, 0};
    double extents[2] = {0, 1};
    GCO_Pcurve* pcurve = nullptr;
    Quarter_Circle()
    {
        pcurve = create_pcurve(702, 2, 3, points, knots, origin, 0, extents, 0, 1, 0, 0, 0);
    }
    ~Quarter_Circle() { free_pcurve(&pcurve); }

    // Its NURBS form: poles, weights, the distinct knots 0 and 1 of multiplicity 3.
    double poles[9] = {1, 0, 0, 1, 1, 0, 0, 1, 0};
    double weights[3] = {1, std::sqrt(0.5), 1};
    int mults[2] = {3, 3};
    double distinct[2] = {0, 1};
    // The result points into this fixture's arrays and pcurve, so the fixture has to outlive it.
    Catia_Nurbs_Curve nurbs() const
    {
        Catia_Nurbs_Curve c;
        c.poles = 3;
        c.points = poles;
        c.rational = 1;
        c.weights = weights;
        c.degree = 2;
        c.knots = 2;
        c.multiplicities = mults;
        c.knot_values = distinct;
        c.start = 0;
        c.end = 1;
        c.source = pcurve;
        return c;
    }
};

TEST_F(CurveRecords, ANurbsCurveIsOneRecordOfFiveSubrecords)
{
    open();
    catia_write_settings.display_settings.curve_type = 2;
    Quarter_Circle q;
    const Catia_Nurbs_Curve c = q.nurbs();
    const double* poles = q.poles;
    const int32_t t5 = catia_output_model.t5_counter;
    int32_t element = 0;
    ASSERT_EQ(wr_nurbs_curve_records_catia(c, &element), 0);
    const Bytes r = record_at(element);
    EXPECT_EQ(r[8], 0x80);
    EXPECT_EQ(r[9], 1);
    const std::vector<Subrecord> subs = subrecords(r);
    ASSERT_EQ(subs.size(), 5u);
    EXPECT_EQ(subs[1].kind, 2);
    // One unit of sub-record head and two of halfwords, nine pole doubles, one unit of
    // multiplicities, two knots and three weights: 18 units.
    EXPECT_EQ(subs[1].units, 2 + 1 + 12 + 3);
    const int halfwords[8] = {1, 3, 2, 2, 3, 0, 1, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(be16(r, subs[1].data + 2 * i), halfwords[i]) << i;
    size_t at = subs[1].data + 16;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(be_double(r, at), poles[i]);
        at += 8;
    }
    EXPECT_EQ(be16(r, at), 3);
    EXPECT_EQ(be16(r, at + 2), 3);
    // Two multiplicities fill only half of their 8-byte unit; the rest is zero, which keeps the
    // knots that follow aligned.
    EXPECT_EQ(be16(r, at + 4), 0);
    at += 8;
    EXPECT_EQ(be_double(r, at), 0.0);
    EXPECT_EQ(be_double(r, at + 8), 1.0);
    // The two knots take 16 bytes and the first weight 8 more, so this is the middle weight.
    EXPECT_EQ(be_double(r, at + 24), std::sqrt(0.5));
    EXPECT_EQ(subs[2].kind, 3);
    EXPECT_EQ(be16(r, subs[2].data), 1);
    EXPECT_EQ(be16(r, subs[2].data + 2), 1);
    EXPECT_EQ(be_double(r, subs[2].data + 16), 1.0);
    EXPECT_EQ(subs[3].kind, 183);
    EXPECT_EQ(subs[3].units, 2);
    EXPECT_EQ(be16(r, subs[3].data), 19);
    EXPECT_EQ(be16(r, subs[3].data + 2), 0);
    EXPECT_EQ(subs[4].kind, 180);
    EXPECT_EQ(subs[4].units, 7);
    // The arc lies within 0 to 1 in x and y and at 0 in z, widened by 0.03. With a single span,
    // both stored boxes come out the same.
    const float box[6] = {-0.03f, 1.03f, -0.03f, 1.03f, -0.03f, 0.03f};
    for (int b = 0; b < 2; ++b)
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(be_single(r, subs[4].data + 24 * b + 4 * i), box[i], 1e-6) << b << " " << i;
    const Bytes e = entry_at(t5);
    // A NURBS curve has one entry of 5 units and no separate header, so the element address leads
    // straight to its geometry.
    ASSERT_EQ(e.size(), 40u);
    EXPECT_EQ(e[4], 46);
    EXPECT_EQ(e[5], 1);
    EXPECT_EQ(e[12], 0x67);
    EXPECT_EQ(e[15], 0x20);
    EXPECT_EQ(be16(e, 32), 0);
}

TEST_F(CurveRecords, ANurbsCurveOfNoSpanOrNoSourceIsNotWritten)
{
    open();
    Quarter_Circle q;
    Catia_Nurbs_Curve c = q.nurbs();
    c.knots = 1;
    const int32_t t3 = catia_output_model.t3_counter;
    int32_t element = 0;
    EXPECT_EQ(wr_nurbs_curve_records_catia(c, &element), 100) << "one knot: no span";
    // The knot count is put back first, so the second refusal can only come from the missing
    // source.
    c.knots = 2;
    c.source = nullptr;
    EXPECT_EQ(wr_nurbs_curve_records_catia(c, &element), 100) << "no source for the boxes";
    EXPECT_EQ(catia_output_model.t3_counter, t3);
}

} // namespace
