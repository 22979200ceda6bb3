// Segment lists of edge curves and their intersection.
#include "geometry/curves/curve_segments.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "geometry/splines/pcurve_eval.h"
#include "runtime/settings.h"
#include "tests/support/fixer/core2_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace core2_test;
using geom1_test::make_conic;
using geom1_test::make_pcurve;
using geom1_test::make_string;

namespace {

// A list of a record, freed with the holder (the record too).
struct Segments {
    int kind;
    void* curve;
    Curve_Segment_List* list = nullptr;
    int rc;
    Segments(int k, void* c) : kind(k), curve(c) { rc = build_curve_segment_boxes(c, k, &list); }
    ~Segments()
    {
        free_curve_segment_list(&list);
        switch (kind) {
        case GCO_CONIC: free_conic(reinterpret_cast<GCO_Conic**>(&curve)); break;
        case GCO_STRING: free_string(reinterpret_cast<GCO_String**>(&curve)); break;
        case GCO_PCURVE: free_pcurve(reinterpret_cast<GCO_Pcurve**>(&curve)); break;
        default: break;
        }
    }
};

GCO_String* segment(double x0, double y0, double x1, double y1)
{
    return line_string(x0, y0, 0, x1, y1, 0);
}

// The line (0,0,0)-(L,0,0) as a pcurve with a hand-made cache of n samples.
GCO_Pcurve* sampled_line(double L, int n)
{
    GCO_Pcurve* pc = make_pcurve('n', 1, {0, 0, 0, L, 0, 0}, {}, {0, 1});
    auto* c = static_cast<Pcurve_Eval_Cache*>(std::calloc(1, sizeof(Pcurve_Eval_Cache)));
    c->sample_count = n;
    c->sample_params = static_cast<double*>(std::malloc(sizeof(double) * n));
    c->samples = static_cast<double*>(std::malloc(sizeof(double) * 6 * n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        c->sample_params[i] = t;
        const double s[6] = {L * t, 0, 0, L, 0, 0};
        std::memcpy(c->samples + 6 * i, s, sizeof s);
    }
    pc->eval_cache = c;
    return pc;
}

const Param_Window kAll{-1e9, 1e9};

// The first hit found on a list or its sub-lists.
const Segment_Hit* first_hit(const Curve_Segment_List* l)
{
    for (int i = 0; l && i < l->count; ++i) {
        if (l->segments[i].hit) return l->segments[i].hit;
        if (const Segment_Hit* h = first_hit(l->segments[i].sub_list)) return h;
    }
    return nullptr;
}

} // namespace

TEST(BuildConicSegmentBoxes, AboutOneSegmentPerRadian)
{
    struct Case {
        double start, end;
        int rc, count;
    } cases[] = {
        {0.2, 0.9, 0, 1},     // a range below 1
        {0.0, 2 * kPi, 0, 7}, // a full turn
        {1.0, 4.5, 0, 4},     // trunc(4.5)
        {1.0, 1.0, 0, 1},     // no range: one segment of no length
        {2.0, 1.5, -1, 0},    // ending below its start: no segment
        {3.0, 1.0, -1, 0},    // ending 2 below its start: a negative count
    };
    for (const Case& c : cases) {
        Segments s(GCO_CONIC, make_conic('a', 2.0, 0, c.start, c.end));
        ASSERT_EQ(s.rc, c.rc) << c.start << " " << c.end;
        if (c.rc != 0) {
            EXPECT_EQ(s.list, nullptr);
            continue;
        }
        ASSERT_EQ(s.list->count, c.count);
        const Curve_Segment& last = s.list->segments[c.count - 1];
        EXPECT_DOUBLE_EQ(s.list->segments[0].t0, c.start);
        EXPECT_DOUBLE_EQ(last.t1, c.end);
        EXPECT_NEAR(last.end.x, 2.0 * std::cos(c.end), 1e-12);
        EXPECT_EQ(s.list->segments[0].level, SEGMENT_TOP_LEVEL);
        EXPECT_EQ(s.list->segments[0].knot_span, -1);
    }
}

TEST(BuildConicSegmentBoxes, BoxesHoldTheHermiteInnerPoints)
{
    // An arc of 0.9 rad about the top of the unit circle: its ends lie at
    // y = sin(a0), and the Hermite inner points rise to sin(a0) + h cos(a0),
    // h = 0.3, above the arc's own top.
    const double a0 = 0.5 * kPi - 0.45;
    Segments s(GCO_CONIC, make_conic('a', 1.0, 0, a0, a0 + 0.9));
    ASSERT_EQ(s.rc, 0);
    ASSERT_EQ(s.list->count, 1);
    const Curve_Segment& g = s.list->segments[0];
    EXPECT_NEAR(g.box_max.y, std::sin(a0) + 0.3 * std::cos(a0), 1e-12);
    EXPECT_NEAR(g.box_min.y, std::sin(a0), 1e-12);
    EXPECT_NEAR(g.box_max.x, std::cos(a0), 1e-12);
    EXPECT_NEAR(g.box_min.x, -std::cos(a0), 1e-12);
}

TEST(BuildStringSegmentBoxes, PiecesKeepTheirOwnDirection)
{
    Segments two(GCO_STRING, segment(0, 0, 3, 4));
    ASSERT_EQ(two.rc, 0);
    ASSERT_EQ(two.list->count, 1);
    const Curve_Segment& g = two.list->segments[0];
    EXPECT_EQ(g.start_deriv.x, 3.0);
    EXPECT_EQ(g.start_deriv.y, 4.0);
    EXPECT_EQ(g.end_deriv.x, 3.0);
    EXPECT_EQ(g.end_deriv.y, 4.0);
    EXPECT_EQ(g.box_max.x, 3.0);
    Segments bent(GCO_STRING, make_string({{0, 0, 0, 1, 0, 0, 1, 2, 0}}));
    ASSERT_EQ(bent.list->count, 2);
    EXPECT_EQ(bent.list->segments[0].end_deriv.y, 0.0); // not the next piece's direction
    EXPECT_EQ(bent.list->segments[1].t0, 1.0);
    EXPECT_EQ(bent.list->segments[1].t1, 2.0);
    Segments lone(GCO_STRING, make_string({{0, 0, 0}}));
    EXPECT_EQ(lone.rc, -1);
}

TEST(BuildPcurveSegmentBoxes, TwoHundredSamplesAreSegmentsBeyondThemCoarse)
{
    units_factor = 1.0;
    Segments fine(GCO_PCURVE, sampled_line(8.3, 200));
    ASSERT_EQ(fine.rc, 0);
    EXPECT_EQ(fine.list->count, 199);
    // 201 samples over 8.3 mm: 66 wanted, step 200 / 66 = 3; the last piece
    // runs from sample 198 to 200.
    Segments coarse(GCO_PCURVE, sampled_line(8.3, 201));
    ASSERT_EQ(coarse.rc, 0);
    ASSERT_EQ(coarse.list->count, 67);
    EXPECT_DOUBLE_EQ(coarse.list->segments[1].t0, 3.0 / 200);
    EXPECT_DOUBLE_EQ(coarse.list->segments[66].t0, 198.0 / 200);
    EXPECT_DOUBLE_EQ(coarse.list->segments[66].t1, 1.0);
    // A short curve wants one piece, but each spans at least two intervals.
    Segments tiny(GCO_PCURVE, sampled_line(0.01, 201));
    ASSERT_EQ(tiny.rc, 0);
    EXPECT_EQ(tiny.list->count, 1);
    Segments many(GCO_PCURVE, sampled_line(1000.0, 201));
    EXPECT_EQ(many.list->count, 100);
}

TEST(SplitCurveSegment, FivePiecesOnTheCurveAndTheirUnionBox)
{
    // A cubic of many spans, so that its cache exceeds 200 samples and a
    // coarse piece crosses knots: the pieces' points lie on the curve (the
    // polynomial of one span carried across the others would miss it).
    std::vector<double> xyz, knots = {0, 0, 0};
    const int n = 300;
    for (int i = 0; i < n; ++i) xyz.insert(xyz.end(), {0.05 * i, std::sin(0.3 * i), 0});
    for (int i = 1; i < n - 3; ++i) knots.push_back(i);
    knots.insert(knots.end(), {double(n - 3), double(n - 3), double(n - 3)});
    units_factor = 1.0;
    Segments s(GCO_PCURVE, make_pcurve('n', 3, xyz, {}, knots));
    ASSERT_EQ(s.rc, 0);
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(s.curve);
    ASSERT_GT(pc->eval_cache->sample_count, 200);
    const int i = s.list->count / 2;
    ASSERT_EQ(split_curve_segment(s.list, i), 0);
    const Curve_Segment& parent = s.list->segments[i];
    ASSERT_NE(parent.sub_list, nullptr);
    ASSERT_EQ(parent.sub_list->count, 5);
    Vec3 lo = parent.sub_list->segments[0].box_min, hi = parent.sub_list->segments[0].box_max;
    for (int k = 0; k < 5; ++k) {
        const Curve_Segment& c = parent.sub_list->segments[k];
        EXPECT_EQ(c.level, SEGMENT_SUB_LEVEL);
        double P[3];
        ASSERT_EQ(eval_pcurve_pts(pc, 1, &c.t1, 0, P), 0);
        EXPECT_NEAR(c.end.x, P[0], 1e-12);
        EXPECT_NEAR(c.end.y, P[1], 1e-12);
        for (int q = 0; q < 3; ++q) {
            lo[q] = std::min(lo[q], c.box_min[q]);
            hi[q] = std::max(hi[q], c.box_max[q]);
        }
    }
    for (int q = 0; q < 3; ++q) {
        EXPECT_EQ(parent.box_min[q], lo[q]);
        EXPECT_EQ(parent.box_max[q], hi[q]);
    }
    Curve_Segment_List* keep = parent.sub_list;
    EXPECT_EQ(split_curve_segment(s.list, i), 0); // split before: kept
    EXPECT_EQ(parent.sub_list, keep);
}

TEST(SegmentsMayIntersect, EndTangentsKeepApartOrNot)
{
    struct Case {
        double b[4];
        int may;
    } cases[] = {
        {{2, 0, 3, 1}, 0},      // beyond A's end, leaving it
        {{0.5, -1, 0.5, 1}, 1}, // crossing
        {{0, 1, 1, 1}, 1},      // alongside: the tests cannot part them
    };
    for (const Case& c : cases) {
        Segments a(GCO_STRING, segment(0, 0, 1, 0));
        Segments b(GCO_STRING, segment(c.b[0], c.b[1], c.b[2], c.b[3]));
        EXPECT_EQ(segments_may_intersect(a.list, 0, b.list, 0), c.may) << c.b[0];
    }
}

TEST(SegmentBoxesOverlap, TolAndWindows)
{
    Segments a(GCO_STRING, segment(0, 0, 1, 0));
    Segments b(GCO_STRING, segment(0, 0.001, 1, 0.001));
    const Curve_Segment *sa = &a.list->segments[0], *sb = &b.list->segments[0];
    EXPECT_EQ(segment_boxes_overlap(sa, sb, kAll, kAll, 0.002), -1);
    EXPECT_EQ(segment_boxes_overlap(sa, sb, kAll, kAll, 0.0005), 0);
    EXPECT_EQ(segment_boxes_overlap(sa, sb, Param_Window{1.5, 2}, kAll, 0.002), 0);
    EXPECT_EQ(segment_boxes_overlap(sa, sb, kAll, Param_Window{-1, -0.5}, 0.002), 0);
}

TEST(IntersectCurveSegments, EndsAndStarts)
{
    const double tol = 1e-3;
    // A ends where B starts: type 1 at A's end.
    Segments a(GCO_STRING, segment(0, 0, 1, 0));
    Segments b(GCO_STRING, segment(1, 0, 1, 1));
    Segment_Hit hit;
    ASSERT_EQ(intersect_curve_segments(a.list, 0, b.list, 0, kAll, kAll, tol, &hit), 0);
    EXPECT_EQ(hit.type, SEGMENT_HIT_TOUCH);
    EXPECT_EQ(hit.t_a, 1.0);
    EXPECT_NEAR(hit.t_b, 0.0, 1e-12);
    // A starts half a tolerance from B: type 2 at once.
    Segments c(GCO_STRING, segment(1 + 0.5 * tol, 0.5, 3, 0.5));
    ASSERT_EQ(intersect_curve_segments(c.list, 0, b.list, 0, kAll, kAll, tol, &hit), 0);
    EXPECT_EQ(hit.type, SEGMENT_HIT_NEAR);
    EXPECT_EQ(hit.t_a, 0.0);
    EXPECT_NEAR(hit.distance, 0.5 * tol, 1e-12);
    EXPECT_NEAR(hit.t_b, 0.5, 1e-12);
    // ... but not when its foot lies outside B's window.
    ASSERT_EQ(intersect_curve_segments(c.list, 0, b.list, 0, kAll, Param_Window{0.6, 1}, tol, &hit),
              0);
    EXPECT_NE(hit.type, SEGMENT_HIT_NEAR);
}

TEST(IntersectSegmentLists, CrossingAndNarrowGap)
{
    const double tol = 1e-3;
    {
        // Two strings crossing at (0.3, 0.2): a touch found on a sub-segment.
        Segments a(GCO_STRING, segment(-0.7, 0.2, 1.3, 0.2));
        Segments b(GCO_STRING, segment(0.3, -0.8, 0.3, 1.2));
        intersect_segment_lists(a.list, b.list, kAll, kAll, tol);
        const Segment_Hit* h = first_hit(a.list);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->type, SEGMENT_HIT_TOUCH);
        EXPECT_NEAR(h->point_a.x, 0.3, 1e-8);
        EXPECT_NEAR(h->point_a.y, 0.2, 1e-8);
        EXPECT_NEAR(h->t_a, 0.5, 1e-8);
        EXPECT_NEAR(h->t_b, 0.5, 1e-8);
        EXPECT_EQ(h->other_curve, -1);
    }
    {
        // An arc bowing towards a line, 0.4 tol short of it: a gap within tol.
        // Its nearest point (at pi / 2) lies inside a piece of the split.
        const double centre[3] = {0, -1 - 0.4 * tol, 0};
        Segments a(GCO_CONIC, make_conic('a', 1.0, 0, 0.25 * kPi, 0.75 * kPi + 0.3, centre));
        Segments b(GCO_STRING, segment(-1, 0, 1, 0));
        intersect_segment_lists(a.list, b.list, kAll, kAll, tol);
        const Segment_Hit* h = first_hit(a.list);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->type, SEGMENT_HIT_NEAR);
        EXPECT_NEAR(h->distance, 0.4 * tol, 1e-6);
        EXPECT_NEAR(h->t_a, 0.5 * kPi, 1e-3);
    }
    {
        // Far apart: nothing, and no split was needed.
        Segments a(GCO_STRING, segment(0, 0, 1, 0));
        Segments b(GCO_STRING, segment(0, 5, 1, 5));
        intersect_segment_lists(a.list, b.list, kAll, kAll, tol);
        EXPECT_EQ(first_hit(a.list), nullptr);
        EXPECT_EQ(a.list->segments[0].sub_list, nullptr);
    }
}

TEST(IntersectSegmentLists, PcurvesCrossingAndWindowsInsideSegments)
{
    const double tol = 1e-3;
    // Two cubic pcurves crossing at (1, 1): A along y = x (bent a little),
    // B along y = 2 - x; the search drops points onto B from a start.
    auto bent = [](double x0, double y0, double x1, double y1) {
        const double mx = 0.5 * (x0 + x1), my = 0.5 * (y0 + y1);
        return make_pcurve('n', 3,
                           {x0, y0, 0, (2 * x0 + mx) / 3, (2 * y0 + my) / 3, 0.3, (2 * x1 + mx) / 3,
                            (2 * y1 + my) / 3, -0.3, x1, y1, 0},
                           {}, {0, 0, 0, 1, 1, 1});
    };
    {
        Segments a(GCO_PCURVE, bent(0, 0, 2, 2)), b(GCO_PCURVE, bent(0, 2, 2, 0));
        intersect_segment_lists(a.list, b.list, kAll, kAll, tol);
        const Segment_Hit* h = first_hit(a.list);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->type, SEGMENT_HIT_TOUCH);
        EXPECT_NEAR(h->point_a.x, 1.0, 1e-7);
        EXPECT_NEAR(h->point_a.y, 1.0, 1e-7);
        EXPECT_LT(h->distance, 1e-8);
    }
    {
        // Strings crossing at A's t = 0.5 (B's t = 0.5); windows that cut
        // inside the pieces of the split still hold the crossing.
        Segments a(GCO_STRING, segment(0, 0, 2, 0)), b(GCO_STRING, segment(1, -1, 1, 1));
        intersect_segment_lists(a.list, b.list, Param_Window{0.45, 0.55}, Param_Window{0.42, 0.58},
                                tol);
        const Segment_Hit* h = first_hit(a.list);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->type, SEGMENT_HIT_TOUCH);
        EXPECT_NEAR(h->t_a, 0.5, 1e-8);
    }
    {
        // B's window ends before the crossing: B's foot is held at the
        // window's end, and the crossing is not found.
        Segments a(GCO_STRING, segment(0, 0, 2, 0)), b(GCO_STRING, segment(1, -1, 1, 1));
        intersect_segment_lists(a.list, b.list, kAll, Param_Window{0.0, 0.3}, tol);
        const Segment_Hit* h = first_hit(a.list);
        EXPECT_TRUE(h == nullptr || h->t_b <= 0.3 + 1e-6);
        EXPECT_TRUE(h == nullptr || h->type != SEGMENT_HIT_TOUCH);
    }
}
