// Pcurves as curve elements: the choice of form, the packed curve of each
// kind, trims, rational degrees, view trims and the refusals.
#include <cmath>

#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/elements/wireframe/pcurve_elements.h"
#include "gco/store/curve_records.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace {

using namespace element_test;

// A kind n pcurve of degree p through the poles (x, y, z, w), stored knots.
struct Pcurve_Fixture {
    GCO_Pcurve* pcurve = nullptr;
    Pcurve_Fixture(int p, const std::vector<double>& points, const std::vector<double>& knots,
                   int rational = 0, int trim = 0, double start = 0.0, double end = 0.0,
                   const double* origin = nullptr)
    {
        const double zero[3] = {0, 0, 0};
        const double extents[2] = {start, end};
        pcurve =
            create_pcurve(702, p, static_cast<int>(points.size() / 4), points.data(), knots.data(),
                          origin ? origin : zero, trim, extents, 0, rational, 0, 0, 0);
    }
    // The fixture owns the pcurve, so it is kept in one variable and not copied.
    ~Pcurve_Fixture() { free_pcurve(&pcurve); }
};

// A cubic of two spans (breaks 0, 1, 2) with weights w.
Pcurve_Fixture two_span_cubic(const std::vector<double>& w, int rational = 0, int trim = 0,
                              double start = 0.0, double end = 0.0)
{
    // The weights need five entries. The poles zigzag through (0,0), (1,1), (2,0), (3,1), (4,0),
    // and the fourth number is stored even when the curve is not rational.
    std::vector<double> points;
    for (int i = 0; i < 5; ++i) points.insert(points.end(), {double(i), double(i % 2), 0.0, w[i]});
    // Five poles of degree 3 take 5 + 3 - 1 = 7 stored knots. The fixture is built directly as the
    // return value, so no second owner of the pcurve arises.
    return Pcurve_Fixture(3, points, {0, 0, 0, 1, 2, 2, 2}, rational, trim, start, end);
}

// The geometry record of a polynomial curve element and its sub-records.
struct Poly_Record {
    Bytes g;
    std::vector<Subrecord> subs;
    // These readers rely on the polynomial layout: the segment range and limits in the first
    // sub-record, the packed segments in the second. They do not suit a NURBS record, where the
    // order of the sub-records differs.
    int first() const { return be16(g, subs[0].data); }
    int last() const { return be16(g, subs[0].data + 2); }
    double start() const { return be_double(g, subs[0].data + 8); }
    double end() const { return be_double(g, subs[0].data + 16); }
    int segments() const { return be16(g, subs[1].data); }
    // Taken from the head of the first segment, 8 bytes after the count; order is degree + 1, so a
    // cubic reads 4.
    int order() const { return be16(g, subs[1].data + 10); }
};

class PcurveElements : public ElementTest {
protected:
    Poly_Record poly_record(int32_t element)
    {
        const Bytes header = record_at(element);
        Poly_Record r;
        // Element addresses count units of 8 bytes, so the header's size divided by 8 leads to the
        // geometry record behind it.
        r.g = record_at(element + static_cast<int32_t>(header.size() / 8));
        r.subs = subrecords(r.g);
        return r;
    }
};

TEST_F(PcurveElements, TheWeightsChooseTheForm)
{
    struct Case {
        const char* what;
        std::vector<double> weights;
        int rational;
        bool nurbs;
        int entry_type;
        const char* message; // in the progress file, or null
        int order;           // segment order of the polynomial form
    };
    // Order 4 means the cubic was kept as it is, and order 12 that a rational span was refitted at
    // degree 11. Equal weights cancel out, so they keep order 4 when NURBS is not allowed. Order 0
    // marks the NURBS case, which has no polynomial segments to check.
    const Case cases[] = {
        {"all weights 1",
         {1, 1, 1, 1, 1},
         1,
         true,
         3,
         "Warning: Created Bezier curve because all weights == 1.0\n",
         4},
        {"a negative weight",
         {1, 2, -1, 3, 1},
         1,
         true,
         3,
         "Warning: Created Bezier curve because curve contains negative weights\n",
         12},
        {"equal weights other than 1", {2, 2, 2, 2, 2}, 1, true, 46, nullptr, 0},
        {"equal weights, no NURBS allowed", {2, 2, 2, 2, 2}, 1, false, 3, nullptr, 4},
        {"weights that differ, no NURBS allowed", {1, 2, 1, 2, 1}, 1, false, 3, nullptr, 12},
        {"not rational", {1, 5, 1, 1, 1}, 0, true, 3, nullptr, 4},
    };
    for (const Case& c : cases) {
        open();
        Pcurve_Fixture f = two_span_cubic(c.weights, c.rational);
        int32_t element[2] = {0, 0};
        ASSERT_EQ(wr_pcurve_element_catia(f.pcurve, c.nurbs, element), 0) << c.what;
        EXPECT_EQ(entry_of(element[0])[4], c.entry_type) << c.what;
        const std::string log = captured();
        // The warning appears where NURBS was allowed but not used for a rational curve; a curve
        // that is not rational takes the polynomial form silently.
        if (c.message != nullptr)
            EXPECT_EQ(log, c.message) << c.what;
        else
            EXPECT_EQ(log.find("Warning: Created Bezier"), std::string::npos) << c.what;
        if (c.order > 0) {
            const Poly_Record r = poly_record(element[0]);
            EXPECT_EQ(r.segments(), 2) << c.what;
            EXPECT_EQ(r.order(), c.order) << c.what;
        }
        // Each case needs a fresh model and log, so the fixture is cycled by hand and left set up
        // for the framework's final TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(PcurveElements, RationalSpansTakeDegreeNineOrElevenOrFollowSurfopt)
{
    struct Case {
        int p;
        bool surfopt;
        int low, high; // the order's bounds
    };
    // Without surface_opt the order is fixed by the degree: 10 for a quadratic, 12 for a cubic.
    // With it the order depends on the tolerance, so only a range is checked.
    for (const Case& c : {Case{2, false, 10, 10}, Case{3, false, 12, 12}, Case{2, true, 4, 10}}) {
        open();
        catia_write_settings.surface_opt = c.surfopt;
        catia_write_settings.surface_opt_tolerance = 1e-3;
        const double w = std::sqrt(0.5);
        std::vector<double> points, knots;
        if (c.p == 2) {
            points = {1, 0, 0, 1, 1, 1, 0, w, 0, 1, 0, 1};
            knots = {0, 0, 1, 1};
        } else {
            points = {1, 0, 0, 1, 1, 0.5, 0, 0.8, 0.5, 1, 0, 0.8, 0, 1, 0, 1};
            knots = {0, 0, 0, 1, 1, 1};
        }
        Pcurve_Fixture f(c.p, points, knots, 1);
        int32_t element[2] = {0, 0};
        ASSERT_EQ(wr_pcurve_element_catia(f.pcurve, false, element), 0) << c.p;
        const Poly_Record r = poly_record(element[0]);
        EXPECT_GE(r.order(), c.low) << c.p << c.surfopt;
        EXPECT_LE(r.order(), c.high) << c.p << c.surfopt;
        TearDown();
        SetUp();
    }
}

TEST_F(PcurveElements, TrimRangesBecomeSegmentsAndLocalLimits)
{
    struct Case {
        const char* what;
        int trim;
        double start, end;
        int first, last;
        double local_start, local_end;
        double extents_start, extents_end;
        const char* warning; // a line of the log, or null for none
    };
    // With breaks at 0, 1 and 2, parameter 1.5 becomes segment 2 at local 0.5, and 1.25 to 1.75
    // stays within segment 2 as 0.25 to 0.75. An end at 2 is local 1.0 of segment 2, not the start
    // of a third. A start 4e-7 below the curve is moved to 0 silently, while one 1e-3 below is
    // moved with a warning.
    const Case cases[] = {
        {"untrimmed", 0, 0.0, 2.0, 1, 2, 0.0, 1.0, 0.0, 2.0, nullptr},
        {"inside both spans", 1, 0.5, 1.5, 1, 2, 0.5, 0.5, 0.5, 1.5, nullptr},
        {"inside the second span", 1, 1.25, 1.75, 2, 2, 0.25, 0.75, 1.25, 1.75, nullptr},
        {"a start just below the curve", 1, -4e-7, 1.5, 1, 2, 0.0, 0.5, 0.0, 1.5, nullptr},
        {"a start well below the curve", 1, -1e-3, 1.5, 1, 2, 0.0, 0.5, 0.0, 1.5,
         "Warning - trim curve start parameter -0.001000000000000000 < curve start "
         "0.000000000000000000\nValue reset to 0.000000\n"},
        {"an end well past the curve", 1, 0.5, 2.01, 1, 2, 0.5, 1.0, 0.5, 2.0,
         "Warning - trim curve end parameter 2.009999999999999787 > curve end "
         "2.000000000000000000 \nValue reset to 2.000000\n"},
    };
    for (const Case& c : cases) {
        open();
        Pcurve_Fixture f = two_span_cubic({1, 1, 1, 1, 1}, 0, c.trim, c.start, c.end);
        int32_t element[2] = {0, 0};
        ASSERT_EQ(wr_pcurve_element_catia(f.pcurve, false, element), 0) << c.what;
        const Poly_Record r = poly_record(element[0]);
        EXPECT_EQ(r.first(), c.first) << c.what;
        EXPECT_EQ(r.last(), c.last) << c.what;
        EXPECT_DOUBLE_EQ(r.start(), c.local_start) << c.what;
        EXPECT_DOUBLE_EQ(r.end(), c.local_end) << c.what;
        // The writer corrects the pcurve's own extents, so the caller sees the clamped range
        // afterwards: 2.01 has become 2.0.
        EXPECT_EQ(f.pcurve->extents[0], c.extents_start) << c.what;
        EXPECT_EQ(f.pcurve->extents[1], c.extents_end) << c.what;
        EXPECT_EQ(captured(), c.warning ? c.warning : "") << c.what;
        TearDown();
        SetUp();
    }
}

TEST_F(PcurveElements, NothingLeftOfTheCurveIsRefusedWithOneHundred)
{
    open();
    // A Bezier shorter than 1e-7 of the model dimension (1e-3 here).
    const double tiny[16] = {0, 0, 0, 1, 1e-4, 0, 0, 1, 2e-4, 0, 0, 1, 3e-4, 0, 0, 1};
    GCO_Pcurve* bezier = create_pcurve(701, 3, 4, tiny);
    Pcurve_Fixture reversed = two_span_cubic({1, 1, 1, 1, 1}, 0, 1, 1.5, 0.5);
    const int32_t t3 = catia_output_model.t3_counter;
    int32_t element[2] = {-7, -7};
    EXPECT_EQ(wr_pcurve_element_catia(bezier, false, element), 100);
    EXPECT_EQ(captured(), "Error - curve segment length too small\n");
    EXPECT_EQ(wr_pcurve_element_catia(reversed.pcurve, false, element), 100);
    EXPECT_NE(
        captured().find("Error in curve data\n   trim curve start parameter > end parameter\n"),
        std::string::npos);
    // An unknown kind gives -1, distinct from the 100 that stands for a curve with nothing left to
    // write.
    bezier->kind = 'q';
    EXPECT_EQ(wr_pcurve_element_catia(bezier, false, element), -1);
    // Checked after all three refusals: none of them appended a record or touched the caller's
    // element numbers.
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    EXPECT_EQ(element[0], -7);
    free_pcurve(&bezier);
}

TEST_F(PcurveElements, AFailedRationalFitUnderSurfoptSaysSo)
{
    open();
    catia_write_settings.surface_opt = true;
    // A zero end weight: the span cannot be sampled.
    Pcurve_Fixture f(2, {0, 0, 0, 1, 1, 1, 0, 2, 2, 0, 0, 0}, {0, 0, 1, 1}, 1);
    int32_t element[2] = {0, 0};
    // The return value is the same 100 as for a curve that is too short, so the first log line is
    // what tells a failed fit apart.
    EXPECT_EQ(wr_pcurve_element_catia(f.pcurve, false, element), 100);
    EXPECT_EQ(captured(),
              "Error in rational curve optimisation\nError - curve segment length too small\n");
}

TEST_F(PcurveElements, BezierAndUniformKindsPackTheirOwnWay)
{
    open();
    const double origin_shift = 5.0;
    const double points[20] = {0, 0, 0, 1, 1, 2, 0, 1, 2, -1, 0, 1, 3, 0, 0, 1, 4, 1, 0, 1};
    // Takes only the first four of the five poles and needs no knots.
    GCO_Pcurve* bezier = create_pcurve(701, 3, 4, points);
    // The origin is added to the constant term only: the first pole has x = 0, so x c0 becomes 0 +
    // 5.
    bezier->origin = Vec3{origin_shift, 0, 0};
    bezier->trim = 1;
    bezier->extents[0] = 0.2;
    bezier->extents[1] = 0.8;
    GCO_Pcurve* uniform = create_pcurve(700, 3, 5, points);
    int32_t a[2] = {0, 0}, b[2] = {0, 0};
    ASSERT_EQ(wr_pcurve_element_catia(bezier, false, a), 0);
    ASSERT_EQ(wr_pcurve_element_catia(uniform, false, b), 0);
    const Poly_Record rz = poly_record(a[0]), rs = poly_record(b[0]);
    EXPECT_EQ(rz.segments(), 1);
    EXPECT_EQ(rz.order(), 4);
    // A Bezier has one segment over 0 to 1, so its trim limits are already local and pass through
    // unchanged.
    EXPECT_EQ(rz.start(), 0.2);
    EXPECT_EQ(rz.end(), 0.8);
    EXPECT_EQ(be_double(rz.g, rz.subs[1].data + 16), origin_shift) << "x c0 holds the origin";
    // Five poles of degree 3 give 5 - 3 = 2 segments.
    EXPECT_EQ(rs.segments(), 2);
    EXPECT_EQ(rs.first(), 1);
    EXPECT_EQ(rs.last(), 2);
    free_pcurve(&bezier);
    free_pcurve(&uniform);
}

TEST_F(PcurveElements, ViewTrimsAreMappedOntoTheSegments)
{
    open();
    // Four entries of 32 bytes end up in one sub-record, so entry k starts at t + 32 * k. Within
    // an entry, the first and last segment sit at 8 and 10 and the limits at 16 and 24.
    catia_pending_views.trim = trim_entry(2, 0.5, 1.5);
    for (const Bytes& e :
         {trim_entry(3, 0.0, 0.0), trim_entry(4, 1.5, 2.5), trim_entry(5, 3.0, 4.0)})
        catia_pending_views.trim.insert(catia_pending_views.trim.end(), e.begin(), e.end());
    Pcurve_Fixture f = two_span_cubic({1, 1, 1, 1, 1});
    int32_t element[2] = {0, 0};
    ASSERT_EQ(wr_pcurve_element_catia(f.pcurve, false, element), 0);
    const Poly_Record r = poly_record(element[0]);
    ASSERT_EQ(r.subs.size(), 4u);
    const size_t t = r.subs[3].data;
    // 0.5 falls in segment 1 and 1.5 in segment 2, each at local 0.5.
    EXPECT_EQ(be16(r.g, t + 8), 1);
    EXPECT_EQ(be16(r.g, t + 10), 2);
    EXPECT_EQ(be_double(r.g, t + 16), 0.5);
    EXPECT_EQ(be_double(r.g, t + 24), 0.5);
    EXPECT_EQ(be16(r.g, t + 32 + 8), 0) << "an entry for the whole curve is left";
    // An end past the curve stays in the last segment, past its end.
    EXPECT_EQ(be16(r.g, t + 64 + 8), 2);
    EXPECT_EQ(be16(r.g, t + 64 + 10), 2);
    // The entry ran from 1.5 to 2.5: relative to break 1 that is 0.5 to 1.5. A view trim's end is
    // thus not clamped, unlike the end of the pcurve's own trim.
    EXPECT_EQ(be_double(r.g, t + 64 + 16), 0.5);
    EXPECT_EQ(be_double(r.g, t + 64 + 24), 1.5);
    // A start past the curve: an empty range at its end.
    EXPECT_EQ(be16(r.g, t + 96 + 8), 2);
    EXPECT_EQ(be16(r.g, t + 96 + 10), 2);
    EXPECT_EQ(be_double(r.g, t + 96 + 16), 1.0);
    EXPECT_EQ(be_double(r.g, t + 96 + 24), 1.0);
}

TEST_F(PcurveElements, TheNurbsFormKeepsTheKnotsAndDumpsAtLevelTwentyFive)
{
    open();
    debug_level = 25;
    progress_log.info_on = 0; // the pcurve dump
    Pcurve_Fixture f = two_span_cubic({1, 2, 1, 2, 1}, 1);
    int32_t element[2] = {0, 0};
    ASSERT_EQ(wr_pcurve_element_catia(f.pcurve, true, element), 0);
    const Bytes r = record_at(element[0]);
    const std::vector<Subrecord> subs = subrecords(r);
    ASSERT_EQ(subs.size(), 5u);
    EXPECT_EQ(be16(r, subs[1].data), 2) << "spans";
    EXPECT_EQ(be16(r, subs[1].data + 6), 3) << "distinct knots";
    // The multiplicities follow 16 bytes of halfwords and five poles of three doubles.
    const size_t mults = subs[1].data + 16 + 5 * 24;
    // The stored ends 0,0,0 and 2,2,2 each gain one knot, so the multiplicities are 4, 1 and 4.
    EXPECT_EQ(be16(r, mults), 4);
    EXPECT_EQ(be16(r, mults + 2), 1);
    EXPECT_EQ(be16(r, mults + 4), 4);
    // The fixture passed 0 and 0 as extents without a trim, so this 2 comes from the knots. It is
    // a parameter of the whole curve, where the polynomial form would store a local 1.0.
    EXPECT_EQ(be_double(r, subs[2].data + 16), 2.0) << "end: the extents";
    const std::string log = captured();
    // The dump prints running sums of the multiplicities, 4, 5 and 9, while the record holds them
    // singly. The last equals poles + order, 5 + 4.
    for (const char* line : {"icrea    0\n", "npol     5\n", "irat     1\n", "ndeg     3\n",
                             "nbvns    3\n", "mult[  0]  4\n", "mult[  1]  5\n", "mult[  2]  9\n",
                             "udeb         0.000000\n", "ufin         2.000000\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

} // namespace
