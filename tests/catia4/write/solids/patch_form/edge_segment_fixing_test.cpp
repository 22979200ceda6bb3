// The fixing of an edge curve's junctions against its 3D curve, in
// patch-index space over the identity surface X(u, v) = (u, v, 0) on
// [0, 4] x [0, 4]. D = 10000: boundary tolerances 1.1e-4 (1e-4 on the outer
// lines), closeness delta = 5e-3; one model unit a millimetre.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catia4/write/solids/patch_form/edge_segment_fixing.h"
#include "tests/catia4/write/solids/patch_form/pcurve_fix_fixtures.h"

namespace {

using namespace pcurve_fix_test;

constexpr int SURFACE = 1, CURVE = 2;

struct Model {
    Settings_Scope scope;
    Block block{3};
    Breakpoint_Table u = whole_table(4), v = whole_table(4);
    explicit Model(const std::vector<double>& curve_xy)
    {
        block.put(SURFACE, GCO_PSURFACE, identity_surface(4, 4));
        std::vector<double> xyz;
        for (size_t i = 0; i + 1 < curve_xy.size(); i += 2)
            xyz.insert(xyz.end(), {curve_xy[i], curve_xy[i + 1], 0.0});
        block.put(CURVE, GCO_STRING, string_through(xyz));
    }
    // The fixing's state for w, before its first step.
    void start(Segment_Fix& f, Work_Curve& w)
    {
        init_segment_fix(f, block.slots(), SURFACE, CURVE, &w.c, u, v, 0, 0,
                         current_pcurve_fix_settings());
    }
    int fix(Work_Curve& w)
    {
        return fix_edge_segments_catia(block.slots(), SURFACE, CURVE, &w.c, u, v, 0, 0,
                                       current_pcurve_fix_settings());
    }
};

std::vector<double> junction_us(const Work_Curve& w)
{
    std::vector<double> us;
    for (int i = 0; i < w.c.n; i += w.c.d) us.push_back(w.c.pts[2 * i]);
    return us;
}

// ---- segments along breakpoint lines

struct Along_Case {
    const char* name;
    std::vector<double> uv, want, want_knots;
};

// Cubic curves whose segment from junction 3 to junction 6 lies along u = 0.
const Along_Case along_cases[] = {
    // neither end on a v line: junction 3 stays, the next segment takes the
    // short one's start and its inner points move with it
    {"into the following",
     {0.5, 0.3,    0.3, 0.3,    0.1, 0.3, 0,   0.3, 0,   0.3002,
      0,   0.3004, 0,   0.3006, 0.2, 0.4, 0.4, 0.5, 0.5, 0.6},
     {0.5, 0.3, 0.3, 0.3, 0.1, 0.3, 0, 0.3, 0.2, 0.3996, 0.4, 0.4998, 0.5, 0.6},
     {0, 0, 0, 1, 1, 1, 3, 3, 3}},
    // junction 6 lies on the line v = 1: it stays, the preceding segment ends there
    {"into the preceding",
     {0.5, 0.3,    0.3, 0.5,     0.1, 0.7, 0,   0.9996, 0,   0.9998,
      0,   0.9999, 0,   1.00002, 0.2, 1.2, 0.4, 1.4,    0.5, 1.5},
     {0.5, 0.3, 0.3, 0.5002, 0.1, 0.7003, 0, 1.00002, 0.2, 1.2, 0.4, 1.4, 0.5, 1.5},
     {0, 0, 0, 2, 2, 2, 3, 3, 3}},
    // in the last v patch (no boundary above it): the short length is 10 x its tolerance
    {"in the last patch",
     {0.5, 3.3,    0.3, 3.3,    0.1, 3.3, 0,   3.3, 0,   3.3002,
      0,   3.3004, 0,   3.3006, 0.2, 3.4, 0.4, 3.5, 0.5, 3.6},
     {0.5, 3.3, 0.3, 3.3, 0.1, 3.3, 0, 3.3, 0.2, 3.3996, 0.4, 3.4998, 0.5, 3.6},
     {0, 0, 0, 1, 1, 1, 3, 3, 3}},
    // the short segment is the last: junction 3 ends the curve
    {"the last",
     {0.5, 0.3, 0.3, 0.3, 0.1, 0.3, 0, 0.3, 0, 0.3002, 0, 0.3004, 0, 0.3006},
     {0.5, 0.3, 0.3, 0.3, 0.1, 0.3, 0, 0.3},
     {0, 0, 0, 1, 1, 1}},
};

class Along_Lines : public testing::TestWithParam<Along_Case> {};

TEST_P(Along_Lines, AShortSegmentOnAnOuterLineIsAbsorbed)
{
    const Along_Case& c = GetParam();
    Model m({0, 0, 1, 1});
    Work_Curve w(3, c.uv);
    Segment_Fix f;
    m.start(f, w);
    absorb_along_lines(f, 0);
    absorb_along_lines(f, 1);
    expect_points(w.points(), c.want, 1e-12);
    EXPECT_EQ(w.knots(), c.want_knots);
    free_segment_fix(f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Along_Lines, testing::ValuesIn(along_cases), Case_Name());

// ---- junction codes

// Swaps u and v in a list of pairs when `swap`.
std::vector<double> maybe_swapped(std::vector<double> xy, bool swap)
{
    if (swap)
        for (size_t i = 0; i + 1 < xy.size(); i += 2) std::swap(xy[i], xy[i + 1]);
    return xy;
}

TEST(JunctionFixing, AJunctionOnALineAndACrossingGetsBothCodes)
{
    for (bool swap : {false, true}) {
        // along u = 1, crossing v = 1 (12); swapped: along v = 1, crossing u = 1 (21)
        Model m(maybe_swapped({1, 0.2, 1, 1.8}, swap));
        Work_Curve w(3, maybe_swapped({1, 0.2, 1, 0.5, 1 + 2e-5, 0.8, 1 - 3e-5, 1 + 4e-5, 1, 1.2, 1,
                                       1.5, 1, 1.8},
                                      swap));
        Segment_Fix f;
        m.start(f, w);
        ASSERT_TRUE(fix_junctions(f));
        EXPECT_EQ(f.code[3], swap ? JUNCTION_V_ALONG_U_CROSSING : JUNCTION_U_ALONG_V_CROSSING);
        EXPECT_EQ(f.code[2], swap ? JUNCTION_V_ALONG : JUNCTION_U_ALONG);
        EXPECT_EQ(f.code[4], swap ? JUNCTION_V_ALONG : JUNCTION_U_ALONG);
        EXPECT_EQ(f.code[0], JUNCTION_FREE);
        EXPECT_NEAR(w.c.pts[6], 1.0, 1e-9);
        EXPECT_NEAR(w.c.pts[7], 1.0, 1e-9);
        EXPECT_TRUE(f.fixed);
        free_segment_fix(f);
    }
}

// A clean crossing moves onto the curve's crossing with the line, its inner
// neighbours with it; when the curve crosses in another patch (v 1.0005
// against the junction's 0.9995) the junction keeps its v and they stay.
TEST(JunctionFixing, ACleanCrossingMovesOntoTheCurveUnlessItLeavesItsPatch)
{
    for (double c : {0.9997, 1.0005}) {
        Model m({0.2, c, 1.8, c});
        const std::vector<double> uv = {0.2,    0.9995, 0.6,    0.9995, 1 + 5e-5,
                                        0.9995, 1.4,    0.9995, 1.8,    0.9995};
        Work_Curve w(2, uv);
        Segment_Fix f;
        m.start(f, w);
        ASSERT_TRUE(fix_junctions(f));
        EXPECT_EQ(f.code[2], JUNCTION_U_CROSSING);
        const bool same_patch = c < 1.0;
        const double shift = same_patch ? c - 0.9995 : 0.0;
        EXPECT_EQ(w.c.pts[4], 1.0) << c;
        EXPECT_NEAR(w.c.pts[5], same_patch ? c : 0.9995, 1e-9) << c;
        EXPECT_NEAR(w.c.pts[2], same_patch ? 0.6 - 5e-5 : 0.6, 1e-9) << c;
        EXPECT_NEAR(w.c.pts[3], 0.9995 + shift, 1e-9) << c;
        EXPECT_NEAR(w.c.pts[6], same_patch ? 1.4 - 5e-5 : 1.4, 1e-9) << c;
        // the location is the crossing found on the curve
        EXPECT_NEAR(f.loc[6], 1.0, 1e-7) << c;
        EXPECT_NEAR(f.loc[7], c, 1e-9) << c;
        EXPECT_NEAR(f.param[2], 0.5, 1e-7) << c;
        free_segment_fix(f);
    }
}

// A junction along a line whose snap fails (the 3D curve's tangent there, a
// segment 2e-4 long, is too short) gets its own surface point as location,
// not another junction's.
TEST(JunctionFixing, AFailedSnapAlongALineLocatesTheJunctionOnTheSurface)
{
    Model m({1, 0.2, 1, 1.3, 1, 1.3002, 1, 1.8});
    Work_Curve w(3, {1, 0.2, 1, 0.6, 1 + 2e-5, 1.0, 1 - 3e-5, 1.3001, 1, 1.5, 1, 1.6, 1, 1.8});
    Segment_Fix f;
    m.start(f, w);
    ASSERT_TRUE(fix_junctions(f));
    EXPECT_EQ(f.code[3], JUNCTION_U_ALONG);
    EXPECT_EQ(w.c.pts[6], 1.0);
    EXPECT_NEAR(w.c.pts[7], 1.3001, 1e-12);
    EXPECT_NEAR(f.loc[9], 1.0, 1e-12);
    EXPECT_NEAR(f.loc[10], 1.3001, 1e-12);
    EXPECT_NEAR(f.loc[11], 0.0, 1e-12);
    EXPECT_NEAR(f.param[3], 1.5, 1e-6);
    free_segment_fix(f);
}

// ---- the whole fixing

TEST(EdgeSegmentFixing, NothingFixedOrMergedLeavesInnerPointsAlone)
{
    Model m({0.1, 0.5, 0.9, 0.5});
    Work_Curve w(3, {0.1, 0.5, 0.2, 0.6, 0.3, 0.6, 0.4, 0.52, 0.5, 0.45, 0.6, 0.45, 0.9, 0.5});
    std::vector<double> want = w.points();
    want[7] = 0.5; // the free junction snapped onto the curve
    EXPECT_EQ(m.fix(w), 7);
    expect_points(w.points(), want, 1e-9);
}

struct Merge_Case {
    const char* name;
    std::vector<double> curve, us, want_us;
    double tol = 1e-9; // junctions snapped onto a bent curve move along it
};

const Merge_Case merge_cases[] = {
    // 0.4 and 0.42 are 4 delta apart on a straight curve: 0.42 goes
    {"near on a line", {0.2, 0.5, 0.8, 0.5}, {0.2, 0.4, 0.42, 0.6, 0.8}, {0.2, 0.4, 0.6, 0.8}},
    // the curve bends at 0.42 by more than 0.2 delta off its neighbours' line: both stay
    {"near off the line",
     {0.2, 0.5, 0.42, 0.52, 0.8, 0.5},
     {0.2, 0.4, 0.42, 0.6, 0.8},
     {0.2, 0.4, 0.42, 0.6, 0.8},
     0.002},
    // the first and last points stay; their close neighbours go
    {"beside the first", {0.2, 0.5, 0.8, 0.5}, {0.2, 0.203, 0.6, 0.8}, {0.2, 0.6, 0.8}},
    {"beside the last", {0.2, 0.5, 0.8, 0.5}, {0.2, 0.4, 0.797, 0.8}, {0.2, 0.4, 0.8}},
    // a free junction in the last tenth before a fixed crossing goes; earlier it stays
    {"last tenth before a crossing",
     {0.2, 0.5, 1.8, 0.5},
     {0.2, 0.93, 1, 1.5, 1.8},
     {0.2, 1, 1.5, 1.8}},
    {"before the last tenth",
     {0.2, 0.5, 1.8, 0.5},
     {0.2, 0.85, 1, 1.5, 1.8},
     {0.2, 0.85, 1, 1.5, 1.8}},
    // a free junction close to a fixed one goes, whichever comes first
    {"free before fixed", {0.2, 0.5, 1.8, 0.5}, {0.2, 0.998, 1, 1.5, 1.8}, {0.2, 1, 1.5, 1.8}},
    {"free after fixed", {0.2, 0.5, 1.8, 0.5}, {0.2, 1, 1.002, 1.5, 1.8}, {0.2, 1, 1.5, 1.8}},
    // a free junction within the first tenth after a fixed one goes
    {"first tenth after a crossing", {0.2, 0.5, 1.8, 0.5}, {0.2, 1, 1.07, 1.8}, {0.2, 1, 1.8}},
    // a free junction beyond the fixed one along the curve goes
    {"beyond the crossing",
     {0.2, 0.5, 1.8, 0.5},
     {0.2, 1.08, 1 + 5e-5, 1.5, 1.8},
     {0.2, 1, 1.5, 1.8}},
};

class Junction_Merges : public testing::TestWithParam<Merge_Case> {};

TEST_P(Junction_Merges, LinearCurves)
{
    const Merge_Case& c = GetParam();
    Model m(c.curve);
    std::vector<double> uv;
    for (double u : c.us) uv.insert(uv.end(), {u, 0.5});
    Work_Curve w(1, uv);
    m.fix(w);
    const std::vector<double> got = junction_us(w);
    ASSERT_EQ(got.size(), c.want_us.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want_us[i], c.tol) << i;
    EXPECT_EQ(w.c.pts[0], uv[0]);
    EXPECT_EQ(w.c.pts[2 * (w.c.n - 1)], uv[uv.size() - 2]);
    EXPECT_EQ(static_cast<int>(w.knots().size()), w.c.n);
}

INSTANTIATE_TEST_SUITE_P(Cases, Junction_Merges, testing::ValuesIn(merge_cases), Case_Name());

// Quadratics over a crossing at u = 1 on the line v = 0.5: no chord-line
// placement; the tangent alignment snaps each inner point and sets it along
// the curve's direction from the junction at the length of its leg's
// projection.
TEST(EdgeSegmentFixing, QuadraticInnerPointsAlongTheCurve)
{
    struct Case {
        const char* name;
        std::vector<double> uv, want;
    };
    const Case cases[] = {
        // off the curve before the crossing: (0.5, 0.5); a chord-line placement
        // first would give u 0.506
        {"off the curve",
         {0.2, 0.5, 0.5, 0.6, 1, 0.5, 1.4, 0.5, 1.8, 0.5},
         {0.2, 0.5, 0.5, 0.5, 1, 0.5, 1.4, 0.5, 1.8, 0.5}},
        // before the junction in the curve but beyond it along the curve: the
        // direction is taken from the junction backwards, and it stays
        {"beyond its junction",
         {0.2, 0.5, 1.1, 0.5, 1, 0.5, 1.4, 0.5, 1.8, 0.5},
         {0.2, 0.5, 1.1, 0.5, 1, 0.5, 1.4, 0.5, 1.8, 0.5}},
    };
    for (const Case& c : cases) {
        Model m({0.2, 0.5, 1.8, 0.5});
        Work_Curve w(2, c.uv);
        m.fix(w);
        SCOPED_TRACE(c.name);
        expect_points(w.points(), c.want, 1e-9);
    }
}

TEST(EdgeSegmentFixing, CubicsPlaceInnerPointsOnTheChordLine)
{
    Model m({0.2, 0.5, 1.8, 0.5});
    const std::vector<double> uv = {0.2, 0.5, 0.4, 0.5, 0.8, 0.6, 1 + 5e-5,
                                    0.5, 1.2, 0.5, 1.6, 0.5, 1.8, 0.5};
    Work_Curve w(3, uv);
    m.fix(w);
    auto chord = [&](int i) {
        return std::hypot(uv[2 * i] - uv[2 * i - 2], uv[2 * i + 1] - uv[2 * i - 1]);
    };
    const double f_before = chord(3) / (chord(3) + chord(2));
    const double f_after = chord(4) / (chord(4) + chord(5));
    expect_points(w.points(),
                  {0.2, 0.5, 0.4, 0.5, 1 - 0.6 * f_before, 0.5, 1, 0.5, 1 + 0.6 * f_after, 0.5, 1.6,
                   0.5, 1.8, 0.5},
                  1e-9);
}

// The curve turns at the crossing: the aligned place of the inner point before
// it, (0.5, 1.15), lies in another patch, so it stays where its snap put it.
TEST(EdgeSegmentFixing, AnAlignedPlaceInAnotherPatchIsRefused)
{
    Model m({0.2, 0.95, 0.9, 0.95, 1.0, 0.9, 1.8, 0.5});
    Work_Curve w(2, {0.2, 0.95, 0.4, 0.95, 1, 0.9, 1.4, 0.7, 1.8, 0.5});
    m.fix(w);
    expect_points(w.points(), {0.2, 0.95, 0.4, 0.95, 1, 0.9, 1.4, 0.7, 1.8, 0.5}, 1e-9);
}

// A junction on a line with only the next inner point on it: both get the
// along code, the point before it none.
TEST(JunctionFixing, AlongALineWithTheNextInnerPointOnly)
{
    Model m({0.2, 0.5, 1, 1, 1, 1.8});
    Work_Curve w(2, {0.2, 0.5, 0.8, 0.9, 1 + 3e-5, 1, 1, 1.4, 1, 1.8});
    Segment_Fix f;
    m.start(f, w);
    ASSERT_TRUE(fix_junctions(f));
    EXPECT_EQ(f.code[2], JUNCTION_U_ALONG + JUNCTION_V_CROSSING);
    EXPECT_EQ(f.code[3], JUNCTION_U_ALONG);
    EXPECT_EQ(f.code[1], JUNCTION_FREE);
    EXPECT_NEAR(w.c.pts[4], 1.0, 1e-6);
    free_segment_fix(f);
}

// Beside an end, a junction running along a line goes when its other
// neighbour runs along the same line (u = 1 here; v = 1 swapped).
TEST(EdgeSegmentFixing, AJunctionAlongALineBesideTheEndMerges)
{
    for (bool swap : {false, true}) {
        Model m(maybe_swapped({1, 0.2, 1, 0.8}, swap));
        Work_Curve w(1, maybe_swapped({1, 0.2, 1, 0.5, 1, 0.797, 1, 0.8}, swap));
        EXPECT_EQ(m.fix(w), 3) << swap;
        expect_points(w.points(), maybe_swapped({1, 0.2, 1, 0.5, 1, 0.8}, swap), 1e-9);
    }
}

// Weights and knots leave with the points a merge removes.
TEST(EdgeSegmentFixing, AMergeKeepsWeightsAndKnotsInStep)
{
    Model m({0.2, 0.5, 0.8, 0.5});
    Work_Curve w(1, {0.2, 0.5, 0.4, 0.5, 0.42, 0.5, 0.6, 0.5, 0.8, 0.5}, {0, 1, 2, 3, 4},
                 {1, 2, 3, 4, 5});
    EXPECT_EQ(m.fix(w), 4);
    EXPECT_EQ(w.weights(), (std::vector<double>{1, 2, 4, 5}));
    EXPECT_EQ(w.knots(), (std::vector<double>{0, 1, 3, 4}));
}

TEST(EdgeSegmentFixing, AJunctionNeitherSnappedNorProjectedStopsTheFixing)
{
    Model m({0.2, 0.5, 0.8, 0.5});
    m.block.put(CURVE, GCO_POINT, create_point(100, 0.0, 0.0, 0.0));
    Work_Curve w(1, {0.2, 0.5, 0.4, 0.5, 0.42, 0.5, 0.6, 0.5, 0.8, 0.5});
    const std::vector<double> before = w.points();
    EXPECT_EQ(m.fix(w), 5);
    EXPECT_EQ(w.points(), before);
}

} // namespace
