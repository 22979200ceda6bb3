// Points, strings and conics into kernel geometry, the dispatch by entity type, and the
// generator curves of swept surfaces.
#include "parasolid/bridge/geometry/ps_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/kernel/zid_records.h"

namespace {

// Feeds hand-made points, strings, conics and generators to the curve builders and reads the
// recorded kernel calls to see what was sent. Records hold millimetres and the kernel takes
// metres, so expected positions and radii are the record's values divided by 1000. A test builds a
// record, calls the bridge, picks calls by routine name out of the journal and frees the record.
// Reading the journal also starts it afresh, which is why loops can expect exactly one call on
// every pass. Failures are provoked by arming a fault for the nth call of a kernel routine.
class Curves : public Bridge_Test {};

// A conic whose frame turns x into y and y into -x (orient's columns are its axes).
const double turned[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};

GCO_Conic* arc(double start, double end)
{
    // The vertex is given in the conic's own frame, so the centre in model space is the matrix
    // times the vertex and not the vertex itself. The caller owns the returned record.
    const double vertex[3] = {100, 200, 300};
    return create_conic(GCO_CONIC_ARC, vertex, 50.0, start, end, turned);
}

TEST_F(Curves, APointIsScaled)
{
    int tag = 0;
    ASSERT_EQ(create_ps_point(1000, -2000, 500, &tag), 0);
    const auto line = calls_of(journal(), "CRCAPO");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(input_of(line[0], "x"), std::vector<double>{1});
    EXPECT_EQ(input_of(line[0], "y"), std::vector<double>{-2});
    EXPECT_EQ(input_of(line[0], "z"), std::vector<double>{0.5});
    // The number after @ picks the call that fails, counted from the moment the fault is armed:
    // the CRCAPO above has already succeeded and the next one fails. Its ifail goes into the
    // message while the function answers -1.
    ASSERT_EQ(kernel_inject_faults("CRCAPO=ifail:911@1"), 0);
    EXPECT_EQ(log_of([&] { EXPECT_EQ(create_ps_point(0, 0, 0, &tag), -1); }),
              "Error 911 in creation of point from coordinates\n");
}

TEST_F(Curves, AStringBlockOfTwoPointsIsALineWhateverTheSense)
{
    const double ends[6] = {1000, 0, 0, 1000, 3000, 0};
    GCO_String* s = create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END);
    // The direction is end minus start without normalising, (1, 3, 0) - (1, 0, 0) = (0, 3, 0), and
    // sense -1 does not turn it round.
    for (int sense : {1, -1}) {
        int tag = 0;
        ASSERT_EQ(create_ps_string_curve(s, sense, &tag), 0);
        const auto line = calls_of(journal(), "CRLICU");
        ASSERT_EQ(line.size(), 1u);
        EXPECT_EQ(input_of(line[0], "point"), (std::vector<double>{1, 0, 0}));
        EXPECT_EQ(input_of(line[0], "direction"), (std::vector<double>{0, 3, 0}));
    }
    ASSERT_EQ(kernel_inject_faults("CRLICU=ifail:30@1"), 0);
    int tag = 0;
    EXPECT_EQ(log_of([&] { EXPECT_EQ(create_ps_string_curve(s, 1, &tag), 30); }), "")
        << "a line's ifail is the answer, without a message";
    free_string(&s);
}

// Every block is built from its own points (a block after the first was built from the first).
TEST_F(Curves, EachBlockIsBuiltFromItsOwnPoints)
{
    const double two[6] = {0, 0, 0, 1000, 0, 0};
    const double three[9] = {0, 1000, 0, 1000, 2000, 0, 2000, 1000, 0};
    GCO_String* s = create_string(GCO_STRING_SEGMENT_ARRAY, two, GCO_STRING_POINT_ARRAY, 3, three,
                                  GCO_STRING_END);
    ASSERT_EQ(s->nsections, 2);
    int tag = 0;
    ASSERT_EQ(create_ps_string_curve(s, -1, &tag), 0);
    // One read has to serve both lookups, because a second read would no longer hold these calls.
    const std::string calls = journal();
    ASSERT_EQ(calls_of(calls, "CRLICU").size(), 1u);
    const auto curve = calls_of(calls, "CRBSPC");
    ASSERT_EQ(curve.size(), 1u);
    // Sense -1 reverses the point array: stored as (0, 1), (1, 2), (2, 1) in metres, it arrives as
    // (2, 1), (1, 2), (0, 1). Order 2 is degree 1, so the curve is the polyline through these
    // points.
    expect_near(input_of(curve[0], "points"), {2, 1, 0, 1, 2, 0, 0, 1, 0});
    EXPECT_EQ(input_of(curve[0], "order"), std::vector<double>{2});
    EXPECT_GT(tag, 0) << "the last block's curve";
    free_string(&s);
    // A block of one point and a string without blocks make nothing.
    const double one[3] = {5, 5, 5};
    s = create_string(GCO_STRING_POINT_ARRAY, 1, one, GCO_STRING_END);
    EXPECT_EQ(create_ps_string_curve(s, 1, &tag), -1);
    free_string(&s);
    s = create_string(GCO_MODE_EMPTY);
    EXPECT_EQ(create_ps_string_curve(s, 1, &tag), -1);
    free_string(&s);
}

TEST_F(Curves, AnArcIsItsFullCircleUnlessPstrimIsOn)
{
    // The arc is half a turn that passes the angle 2 PI. With pstrim off neither of its ends
    // reaches the kernel.
    GCO_Conic* c = arc(1.5 * PI, 2.5 * PI);
    for (int sense : {1, -1}) {
        int tag = 0;
        ASSERT_EQ(create_ps_conic_curve(c, sense, &tag), 0);
        const std::string calls = journal();
        const auto circle = calls_of(calls, "CRCICU");
        ASSERT_EQ(circle.size(), 1u);
        // orient . vertex = 100 (0, 1, 0) + 200 (-1, 0, 0) + 300 (0, 0, 1) mm; the normal is the
        // third column times the sense.
        EXPECT_EQ(input_of(circle[0], "centre"), (std::vector<double>{-0.2, 0.1, 0.3}));
        EXPECT_EQ(input_of(circle[0], "normal"), (std::vector<double>{0, 0, 1.0 * sense}));
        EXPECT_EQ(input_of(circle[0], "radius"), std::vector<double>{0.05});
        EXPECT_TRUE(calls_of(calls, "CRTRCU").empty());
    }
    // Trimmed between its ends on the circle's own parameter, wherever that starts: the range
    // always spans the arc's sweep (the end goes a turn on when it comes before the start).
    pstrim = 1;
    int tag = 0;
    // From start 1.5 PI the end is 2.25 PI, which is 0.25 PI on the circle; taken as it stands the
    // range would be -1.25 PI instead of 0.75 PI. Comparing the difference t1 - t0 leaves open
    // where the circle's parameter is zero.
    for (double start : {0.0, 0.5 * PI, PI, 1.5 * PI})
        for (int sense : {1, -1}) {
            SCOPED_TRACE(start);
            GCO_Conic* a = arc(start, start + 0.75 * PI);
            ASSERT_EQ(create_ps_conic_curve(a, sense, &tag), 0);
            const auto trim = calls_of(journal(), "CRTRCU");
            ASSERT_EQ(trim.size(), 1u);
            const double t0 = input_of(trim[0], "start").at(0), t1 = input_of(trim[0], "end").at(0);
            EXPECT_NEAR(t1 - t0, 0.75 * PI, 1e-9);
            free_conic(&a);
        }
    // A failed trim hands its own ifail back, while a failed circle is logged and answered with
    // -1. A caller therefore has to test for non-zero and not for -1.
    ASSERT_EQ(kernel_inject_faults("CRTRCU=ifail:1057@1"), 0);
    EXPECT_EQ(create_ps_conic_curve(c, 1, &tag), 1057) << "the trim's ifail, as it is";
    ASSERT_EQ(kernel_inject_faults("CRCICU=ifail:925@1"), 0);
    EXPECT_EQ(log_of([&] { EXPECT_EQ(create_ps_conic_curve(c, 1, &tag), -1); }),
              "Error 925 in circle creation\n");
    free_conic(&c);
}

TEST_F(Curves, AnEllipseTheKernelRefusesBecomesARationalBspline)
{
    const double vertex[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    GCO_Conic* e = create_conic(GCO_CONIC_ELLIPSE, vertex, 0.5 * PI, 40.0, 20.0, 0.0, PI, identity);
    int tag = 0;
    // The ellipse is turned by 0.5 PI, so the cosine term vanishes and the sine term is 1: the
    // major axis is the second column of the identity times the sense, (0, -1, 0) here.
    ASSERT_EQ(create_ps_conic_curve(e, -1, &tag), 0);
    auto ellipse = calls_of(journal(), "CRELCU");
    ASSERT_EQ(ellipse.size(), 1u);
    // sense x (cos theta first column + sin theta second column)
    expect_near(input_of(ellipse[0], "major_axis"), {0, -1, 0});
    EXPECT_EQ(input_of(ellipse[0], "normal"), (std::vector<double>{0, 0, -1}));
    // A refusal by CRELCU is logged but does not fail the call: the function goes on to the
    // B-spline and answers 0. Dimension 4 stands for x, y, z and a weight.
    ASSERT_EQ(kernel_inject_faults("CRELCU=ifail:30@1"), 0);
    std::string log;
    log = log_of([&] { EXPECT_EQ(create_ps_conic_curve(e, 1, &tag), 0); });
    EXPECT_EQ(log, "Error 30 in ellipse creation\n");
    auto curve = calls_of(journal(), "CRBSPC");
    ASSERT_EQ(curve.size(), 1u);
    EXPECT_EQ(input_of(curve[0], "dimension"), std::vector<double>{4});
    // With pstrim on, CRELCU is not tried at all and the B-spline is built straight away.
    pstrim = 1;
    ASSERT_EQ(create_ps_conic_curve(e, 1, &tag), 0);
    const std::string calls = journal();
    EXPECT_TRUE(calls_of(calls, "CRELCU").empty());
    EXPECT_EQ(calls_of(calls, "CRBSPC").size(), 1u);
    e->type = 'x';
    EXPECT_EQ(create_ps_conic_curve(e, 1, &tag), -1);
    free_conic(&e);
}

TEST_F(Curves, TheCurveOfASlotByItsType)
{
    const double ends[6] = {0, 0, 0, 1000, 0, 0};
    const double vertex[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    struct Case {
        int type;
        void* record;
        const char* kind;
    } cases[] = {
        {GCO_CONIC, arc(0, PI), "arc"},
        {GCO_CONIC, create_conic(GCO_CONIC_PARABOLA, vertex, 0.0, 10.0, -1.0, 1.0, identity),
         "conic"},
        {GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END), "string"},
        {GCO_PCURVE, zid_records::pcurve(1, {0, 0, 0, 1000, 0, 0}, {0, 1}), "pcurve"},
        {GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0), "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GCO_Data slot{};
        slot.header = create_entity_header(GCO_HEADER_FULL, c.type, 0, 'm', 'y', 'y', 'g');
        slot.entity = c.record;
        // The kind starts as a marker text, so the point row can show that an unsupported type
        // leaves the caller's pointer alone besides answering -1.
        const char* kind = "unchanged";
        int tag = 0;
        const int result = create_ps_curve(&slot, 1, &kind, &tag);
        EXPECT_STREQ(kind, c.kind);
        EXPECT_EQ(result, c.type == GCO_POINT ? -1 : 0);
        // The record type differs from row to row, so the matching free routine is looked up by
        // type. The slot itself lives on the stack; its record and header are released separately.
        gco_free_routine(c.type)(&slot.entity);
        free_entity_header(&slot.header);
    }
}

TEST_F(Curves, GeneratorCurvesRunInTheirOwnSense)
{
    // An arc generator is bounded between its end points: (0, 50) then (-50, 0) about (0, 0).
    const double vertex[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    GCO_Generator* g = zid_records::generator(
        GCO_CONIC, create_conic(GCO_CONIC_ARC, vertex, 50.0, 0.5 * PI, PI, identity));
    int tag = 0;
    ASSERT_EQ(create_ps_generator_curve(g, &tag), 0);
    const auto bound = calls_of(journal(), "CRCUPC");
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(input_of(bound[0], "count"), std::vector<double>{2});
    expect_near(input_of(bound[0], "points"), {0, 0.05, 0, -0.05, 0, 0});
    free_generator(&g);
    const double three[9] = {0, 0, 0, 1000, 1000, 0, 2000, 0, 0};
    g = zid_records::generator(GCO_STRING,
                               create_string(GCO_STRING_POINT_ARRAY, 3, three, GCO_STRING_END));
    ASSERT_EQ(create_ps_generator_curve(g, &tag), 0);
    expect_near(input_of(calls_of(journal(), "CRBSPC").at(0), "points"),
                {0, 0, 0, 1, 1, 0, 2, 0, 0});
    free_generator(&g);
    // An ellipse generator is never an ellipse of the kernel: its exact rational B-spline.
    g = zid_records::generator(
        GCO_CONIC, create_conic(GCO_CONIC_ELLIPSE, vertex, 0.0, 40.0, 20.0, 0.0, PI, identity));
    // Nothing in this test turns pstrim on. Under that setting create_ps_conic_curve tries CRELCU
    // first, but a generator goes directly to the B-spline.
    ASSERT_EQ(create_ps_generator_curve(g, &tag), 0);
    const std::string calls = journal();
    EXPECT_TRUE(calls_of(calls, "CRELCU").empty());
    EXPECT_EQ(input_of(calls_of(calls, "CRBSPC").at(0), "dimension"), std::vector<double>{4});
    free_generator(&g);
    g = zid_records::generator(GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    EXPECT_EQ(create_ps_generator_curve(g, &tag), -1);
    free_generator(&g);
}

} // namespace
