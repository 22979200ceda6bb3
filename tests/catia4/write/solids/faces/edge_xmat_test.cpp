// The (u,v) curve of an edge as its xmat: segments in patch coordinates,
// the patch each starts in, the trim range, the display points.
#include <gtest/gtest.h>

#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/solids/faces/edge_xmat.h"
#include "tests/catia4/write/solids/faces/face_test_support.h"

namespace {

using namespace face_test;

// Turns small (u,v) curves into a Catia_Edge_Xmat with encode_edge_uv_curve_catia and checks its
// fields and the bytes edge_xmat_bytes_catia lays out from them. The encoder splits a curve into
// polynomial segments whose coefficients are local to the patch each starts in; the patch choice
// and the display point count also have tests of their own. Pcurve_Holder owns the curve of a
// test, so an ASSERT that returns early still frees it. The global catia_curve_display_points is
// shared, so the tests that check encoded values first set it to 0.
struct Pcurve_Holder {
    GCO_Pcurve* pc = nullptr;
    ~Pcurve_Holder() { free_pcurve(&pc); }
};

// A straight cubic through (u,v) = (0,0) .. (2.5, 0.5) over knot spans 0..3.
GCO_Pcurve* three_cubic_spans(int trim = 0, double start = 0, double end = 3)
{
    std::vector<double> points;
    for (int i = 0; i < 6; ++i) points.insert(points.end(), {0.5 * i, 0.1 * i, 0.0, 1.0});
    // Six poles of degree 3 take 6 + 3 - 1 = 8 knots here. The end knots are threefold, so the
    // curve starts at the first pole and ends at the last; the distinct values 0, 1, 2, 3 give the
    // three segments.
    const double knots[8] = {0, 0, 0, 1, 2, 3, 3, 3}, origin[3] = {0, 0, 0};
    const double extents[2] = {start, end};
    return create_pcurve(GCO_PCURVE_NURBS, 3, 6, points.data(), knots, origin, trim, extents, 0, 0,
                         0, 0, 0);
}

TEST(EdgeXmat, ThreeCubicSegmentsTakeTenUnitsEachAndTheXmatThirtyFour)
{
    catia_curve_display_points = 0;
    Pcurve_Holder h{three_cubic_spans()};
    Catia_Edge_Xmat x;
    ASSERT_EQ(encode_edge_uv_curve_catia(h.pc, 4, 1, &x), 0);
    ASSERT_EQ(x.segments.size(), 3u);
    EXPECT_EQ(x.degree, 3);
    // 4 doublewords of header and 3 segments of 10 give 34. A segment is 16 bytes of head and 2 x
    // 4 coefficients of 8 bytes, so 80 bytes.
    EXPECT_EQ(edge_xmat_units_catia(x), 34);
    const std::vector<unsigned char> bytes = edge_xmat_bytes_catia(x, false);
    ASSERT_EQ(bytes.size(), 34u * 8);
    const Bytes b(bytes.begin(), bytes.end());
    EXPECT_EQ(be16(b, 24), 3);
    EXPECT_EQ(be16(b, 32), 10); // the first segment's doublewords
    EXPECT_EQ(be16(b, 34), 4);  // its coefficients per parameter
    EXPECT_EQ(be16(b, 32 + 80), 10);
    // Untrimmed: from segment 1 at 0 to segment 3 at 1.
    EXPECT_EQ(x.first_segment, 1);
    EXPECT_EQ(x.start_fraction, 0.0);
    EXPECT_EQ(x.last_segment, 3);
    EXPECT_EQ(x.end_fraction, 1.0);
    // The segments start at u = 0, 0.5 .. (knots 0, 1, 2 on the line u = 0.5 t... scaled):
    // each in its own patch, constant terms local to it.
    for (const Catia_Edge_Segment& s : x.segments) {
        EXPECT_GE(s.u[0], 0.0);
        EXPECT_LT(s.u[0], 1.0);
        EXPECT_EQ(s.patch_v, 1);
    }
    EXPECT_EQ(x.segments[0].patch_u, 1);
}

TEST(EdgeXmat, ATrimRangeIsGivenAsSegmentsAndFractions)
{
    catia_curve_display_points = 0;
    // Each knot span is 1 long, so 0.5 lies halfway in segment 1 and 2.25 a quarter into segment
    // 3.
    Pcurve_Holder h{three_cubic_spans(1, 0.5, 2.25)};
    Catia_Edge_Xmat x;
    ASSERT_EQ(encode_edge_uv_curve_catia(h.pc, 4, 1, &x), 0);
    EXPECT_EQ(x.first_segment, 1);
    EXPECT_DOUBLE_EQ(x.start_fraction, 0.5);
    EXPECT_EQ(x.last_segment, 3);
    EXPECT_DOUBLE_EQ(x.end_fraction, 0.25);
}

TEST(EdgeXmat, ASegmentOnAPatchBoundaryLiesInThePatchItRunsInto)
{
    struct Case {
        const char* what;
        std::vector<double> c; // u0 .. u3
        int patches;
        // Decides how near to a boundary counts as on it: 1.99996 + 5e-6 stays below 2 and in
        // patch 2, while 1.99996 + 5e-5 passes 2 and gives patch 3.
        double nudge;
        int patch;
    } cases[] = {
        {"u grows from 2", {2.0, 1.0, 0.0, 0.0}, 4, 5e-6, 3},
        {"u falls from 2", {2.0, -1.0, 0.0, 0.0}, 4, 5e-6, 2},
        {"first derivative 0, second tells", {2.0, 0.0, -1.0, 0.0}, 4, 5e-6, 2},
        {"u constant on the boundary", {2.0, 0.0, 0.0, 0.0}, 4, 5e-6, 3},
        {"one patch", {2.5, 1.0, 0.0, 0.0}, 1, 5e-6, 1},
        {"inside a patch", {1.5, -1.0, 0.0, 0.0}, 4, 5e-6, 2},
        {"beyond the last patch", {7.0, 1.0, 0.0, 0.0}, 4, 5e-6, 4},
        {"below the first", {-0.5, 1.0, 0.0, 0.0}, 4, 5e-6, 1},
        {"just below 2 with the u nudge", {1.99996, 1.0, 0.0, 0.0}, 4, 5e-6, 2},
        {"just below 2 with the v nudge", {1.99996, 1.0, 0.0, 0.0}, 4, 5e-5, 3},
    };
    // The patch is held within 1..patches: with four patches 7.0 gives 4 and -0.5 gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(edge_segment_patch(c.c.data(), 3, c.patches, c.nudge), c.patch) << c.what;
}

TEST(EdgeXmat, AFallingSegmentFromTwoTakesPatchTwoWithLocalUOne)
{
    catia_curve_display_points = 0;
    // u runs as 2 - t, and patch 2 covers u from 1 to 2, so the local constant term is 2 - 1 = 1
    // and the linear term stays -1.
    Pcurve_Holder h{uv_segment({2.0, 0.5}, {1.0, 0.5})};
    Catia_Edge_Xmat x;
    ASSERT_EQ(encode_edge_uv_curve_catia(h.pc, 4, 3, &x), 0);
    ASSERT_EQ(x.segments.size(), 1u);
    EXPECT_EQ(x.segments[0].patch_u, 2);
    EXPECT_DOUBLE_EQ(x.segments[0].u[0], 1.0);
    EXPECT_DOUBLE_EQ(x.segments[0].u[1], -1.0);
    EXPECT_EQ(x.segments[0].patch_v, 1);
    EXPECT_DOUBLE_EQ(x.segments[0].v[0], 0.5);
    // The origin joins the constant terms.
    h.pc->origin = {1.0, 1.0, 0.0};
    // The same x is filled anew. u now starts at 3 and falls, so patch 3 with local 1; v is 1.5,
    // so patch 2 with local 0.5.
    ASSERT_EQ(encode_edge_uv_curve_catia(h.pc, 4, 3, &x), 0);
    EXPECT_EQ(x.segments[0].patch_u, 3);
    EXPECT_DOUBLE_EQ(x.segments[0].u[0], 1.0);
    EXPECT_EQ(x.segments[0].patch_v, 2);
    EXPECT_DOUBLE_EQ(x.segments[0].v[0], 0.5);
}

TEST(EdgeXmat, DisplayPointsComeFromTheCurvesTotal)
{
    struct Case {
        // Several segments share the total, as 30 over 5 gives 7, while a single segment takes 30
        // or 999 as it is. The totals 0, 1, 1000 and 5000 give 20 instead.
        int total, m, expected;
    } cases[] = {{30, 5, 7},  {12, 5, 4}, {0, 5, 20},    {15, 5, 4},    {16, 5, 4},
                 {30, 1, 30}, {1, 1, 20}, {1000, 1, 20}, {999, 1, 999}, {5000, 2, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(edge_display_points(c.total, c.m), c.expected) << c.total << " over " << c.m;
}

TEST(EdgeXmat, ACurveTheConverterRefusesGivesNoSegments)
{
    Catia_Edge_Xmat x;
    EXPECT_EQ(encode_edge_uv_curve_catia(nullptr, 1, 1, &x), CATIA_EDGE_NO_SEGMENTS);
    Pcurve_Holder h{uv_segment({0, 0}, {1, 0})};
    // The degree is the one thing changed, so the refusal rests on it alone.
    h.pc->degree = 0;
    EXPECT_EQ(encode_edge_uv_curve_catia(h.pc, 1, 1, &x), CATIA_EDGE_NO_SEGMENTS);
    EXPECT_TRUE(x.segments.empty());
}

TEST(EdgeXmat, TheMainframeFormHoldsIbmDoubles)
{
    catia_curve_display_points = 0;
    Pcurve_Holder h{uv_segment({0.25, 0.5}, {0.75, 0.5})};
    Catia_Edge_Xmat x;
    ASSERT_EQ(encode_edge_uv_curve_catia(h.pc, 1, 1, &x), 0);
    const std::vector<unsigned char> ieee = edge_xmat_bytes_catia(x, false);
    const std::vector<unsigned char> ibm = edge_xmat_bytes_catia(x, true);
    const Bytes a(ieee.begin(), ieee.end()), b(ibm.begin(), ibm.end());
    // The segments start at byte 32 and their coefficients 16 bytes later, so this is the constant
    // u term.
    EXPECT_DOUBLE_EQ(be_double(a, 32 + 16), 0.25);
    EXPECT_DOUBLE_EQ(ibm_double(b, 32 + 16), 0.25);
    EXPECT_DOUBLE_EQ(ibm_double(b, 16), 1.0); // the end fraction
    EXPECT_EQ(be16(b, 32 + 8), 1);            // halfwords as they are
}

} // namespace
