// Curve helpers of the tolerance analysis: piece lengths, the ordering of
// parameters on a curve, and walks along a face's loops.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/brep/curve_helpers.h"
#include "geometry/brep/face_loops.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;
using geom1_test::circle_quarters;
using geom1_test::make_conic;
using geom1_test::make_pcurve;
using geom1_test::make_string;

TEST(StringPieceLength, PolylineBetweenTheParameters)
{
    GCO_String* s = make_string({{0, 0, 0, 1, 0, 0, 1, 1, 0, 2, 1, 0, 2, 2, 1}});
    struct Case {
        double t0, t1, length;
    } cases[] = {
        {0.5, 3.5, 0.5 + 1 + 1 + std::sqrt(0.5)}, // P(3.5) = (2, 1.5, 0.5)
        {1.2, 1.8, 0.6},                          // within one segment: the chord
        {0.2, 0.9, 0.7},                          // t1 <= 1
        {4.0, 4.5, std::sqrt(0.5)},               // t0 at the last point: the chord, extended
    };
    for (const Case& c : cases) {
        const double range[2] = {c.t0, c.t1};
        double length = -1;
        string_piece_length(s, range, &length);
        EXPECT_NEAR(length, c.length, 1e-12) << c.t0 << " " << c.t1;
    }
    free_string(&s);
}

TEST(PcurveLengthSamples, StepsPerSpan)
{
    // Cubics on the x axis with distinct knots 0, 1, 2 and 0, 1, 2, 3.
    GCO_Pcurve* two = make_pcurve('n', 3, {0, 0, 0, 0.5, 0, 0, 1, 0, 0, 1.5, 0, 0, 2, 0, 0}, {},
                                  {0, 0, 0, 1, 2, 2, 2});
    std::vector<double> p;
    const double r1[2] = {0.5, 2.0};
    ASSERT_EQ(pcurve_length_samples(two, r1, &p), 0);
    // 3 steps over [0.5, 1] (int(0.5 / 0.25) + 1), 5 over [1, 2]
    const std::vector<double> expected{0.5, 0.5 + 0.5 / 3, 0.5 + 1.0 / 3, 1.0, 1.2,
                                       1.4, 1.6,           1.8,           2.0};
    ASSERT_EQ(p.size(), expected.size());
    for (size_t k = 0; k < p.size(); ++k) EXPECT_NEAR(p[k], expected[k], 1e-12) << k;
    const double reversed[2] = {2.0, 0.5};
    std::vector<double> q;
    ASSERT_EQ(pcurve_length_samples(two, reversed, &q), 0);
    EXPECT_EQ(q, p);
    double length = 0, from[3];
    ASSERT_EQ(pcurve_span_lengths(two, reversed, &length), 0);
    ASSERT_EQ(eval_pcurve_pts(two, 1, &r1[0], 0, from), 0);
    EXPECT_NEAR(length, 2.0 - from[0], 1e-12); // straight: every step is its chord
    GCO_Pcurve* three = make_pcurve('n', 3, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0},
                                    {}, {0, 0, 0, 1, 2, 3, 3, 3});
    const double r2[2] = {0.0, 3.0};
    ASSERT_EQ(pcurve_length_samples(three, r2, &p), 0);
    EXPECT_EQ(p.size(), 5u + 4u + 5u + 1u); // 5 steps on [0,1], 4 on [1,2], 5 on [2,3]
    EXPECT_NEAR(p[5], 1.0, 1e-12);
    EXPECT_NEAR(p[9], 2.0, 1e-12);
    GCO_Pcurve* point = make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {1, 1});
    EXPECT_EQ(pcurve_span_lengths(point, r2, &length), -1);
    free_pcurve(&two);
    free_pcurve(&three);
    free_pcurve(&point);
}

TEST(ConicPieceLength, ArcsExactlyOthersBySamples)
{
    GCO_Conic* arc = make_conic('a', 2, 0, 0, kPi);
    const double half[2] = {0.25 * kPi, 0.75 * kPi};
    double length = -1;
    conic_piece_length(arc, half, &length);
    EXPECT_DOUBLE_EQ(length, kPi);
    GCO_Conic* ellipse = make_conic('e', 2, 1, 0, 2 * kPi);
    const double quarter[2] = {0.0, 0.5 * kPi};
    conic_piece_length(ellipse, quarter, &length);
    EXPECT_NEAR(length, 2.4221102220, 2e-3); // a quarter of the ellipse 2 x 1
    ellipse->type = 'x';
    length = -1;
    conic_piece_length(ellipse, quarter, &length);
    EXPECT_EQ(length, -1); // not written for another type
    free_conic(&arc);
    free_conic(&ellipse);
}

TEST(OrderParams, ConicsAndPcurves)
{
    GCO_Conic* half = make_conic('a', 1, 0, 0, kPi);
    GCO_Conic* wide = make_conic('a', 1, 0, 0, 1.5 * kPi);
    GCO_Conic* hyperbola = make_conic('h', 1, 1, -1, 1);
    struct Case {
        GCO_Conic* conic;
        double s, e;
        int rc;
        double s2, e2;
    } conic_cases[] = {
        {half, 1.0, 0.5, 0, 1.0, 0.5 + kPi}, // s inside: e grows by a half turn
        {half, 3.5, 2.0, 0, 3.5 - kPi, 2.0}, // e inside: s shrinks
        {wide, 4.0, 1.0, 0, 4.0, 1.0 + kPi}, // s and e + pi inside the widened range
        {wide, 5.5, 3.0, 0, 5.5 - kPi, 3.0}, // s beyond it; e and s - pi inside
        {wide, 4.0, 2.5, 0, 4.0 - kPi, 2.5}, // e + pi beyond the arc: s goes back instead
        {wide, 6.0, 5.9, -1, 6.0, 5.9},      // both beyond: left as they are
        {hyperbola, 0.5, 0.2, -1, 0.5, 0.2}, // no attempt
        {half, 0.2, 0.5, 0, 0.2, 0.5},
    };
    for (const Case& c : conic_cases) {
        double s = c.s, e = c.e;
        EXPECT_EQ(order_conic_params(c.conic, &s, &e), c.rc) << c.s << " " << c.e;
        EXPECT_NEAR(s, c.s2, 1e-12) << c.s << " " << c.e;
        EXPECT_NEAR(e, c.e2, 1e-12) << c.s << " " << c.e;
    }
    GCO_Pcurve* circle = circle_quarters(1, 4); // closed, range 0 .. 4
    struct Pcase {
        double s, e, s2, e2;
    } pcurve_cases[] = {
        {4.0, 0.2, 0.0, 0.2}, // s at the end: lowered by one period to the start
        {3.9, 0.2, 3.9, 4.2}, // s just inside: e raised
        {1.0, 3.0, 1.0, 3.0},
    };
    for (const Pcase& c : pcurve_cases) {
        double s = c.s, e = c.e;
        EXPECT_EQ(order_pcurve_params(circle, &s, &e), 0) << c.s;
        EXPECT_NEAR(s, c.s2, 1e-12) << c.s;
        EXPECT_NEAR(e, c.e2, 1e-12) << c.s;
    }
    free_conic(&half);
    free_conic(&wide);
    free_conic(&hyperbola);
    free_pcurve(&circle);
}

namespace {

// A unit square face on z = 0: e1 (0,0)-(1,0), e2 (1,0)-(1,1), e3 (1,1)-(0,1),
// e4 (0,1)-(0,0), each used along its own direction.
struct Square {
    Model m;
    int v[4], e[4], face;
    Square()
    {
        const double xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) v[k] = m.vertex(xy[k][0], xy[k][1], 0);
        for (int k = 0; k < 4; ++k) e[k] = m.line_edge(v[k], v[(k + 1) % 4]);
        face = m.face(m.add(GCO_PLANE, plane_xy()), {4}, {e[0], e[1], e[2], e[3]});
        m.link();
    }
};

} // namespace

TEST(FindFaceEdgeAtVertex, NeighboursAtEachEnd)
{
    Square sq;
    int other = 0;
    // the loop's first edge at the vertex it shares with the previous edge: the last edge
    ASSERT_EQ(find_face_edge_at_vertex(&sq.m.b, sq.face, sq.e[0], sq.v[0], &other), 0);
    EXPECT_EQ(other, sq.e[3]);
    ASSERT_EQ(find_face_edge_at_vertex(&sq.m.b, sq.face, sq.e[0], sq.v[1], &other), 0);
    EXPECT_EQ(other, sq.e[1]);
    ASSERT_EQ(find_face_edge_at_vertex(&sq.m.b, sq.face, sq.e[3], sq.v[0], &other), 0);
    EXPECT_EQ(other, sq.e[0]); // the last edge's end wraps to the first
    // used backwards: its start vertex lies at the next entry
    sq.m.rec<GCO_Face>(sq.face)->direction[1] = -1;
    ASSERT_EQ(find_face_edge_at_vertex(&sq.m.b, sq.face, sq.e[1], sq.v[1], &other), 0);
    EXPECT_EQ(other, sq.e[2]);
    EXPECT_EQ(find_face_edge_at_vertex(&sq.m.b, sq.face, sq.e[0], sq.v[2], &other), -1);
}

TEST(FindFaceEdgeAtVertex, NullEntriesAreSteppedOverAndLoneEdgesAnswerThemselves)
{
    Square sq;
    GCO_Face* f = sq.m.rec<GCO_Face>(sq.face);
    f->edgeptr[1] = 0; // e1, null, e3, e4
    int other = 0;
    ASSERT_EQ(find_face_edge_at_vertex(&sq.m.b, sq.face, sq.e[0], sq.v[1], &other), 0);
    EXPECT_EQ(other, sq.e[2]);
    f->edgeptr[3] = 0; // e1, null, e3, null: the wrap takes the last non-null entry
    ASSERT_EQ(find_face_edge_at_vertex(&sq.m.b, sq.face, sq.e[0], sq.v[0], &other), 0);
    EXPECT_EQ(other, sq.e[2]);
    f->nedges[0] = 1;
    ASSERT_EQ(find_face_edge_at_vertex(&sq.m.b, sq.face, sq.e[0], sq.v[0], &other), 0);
    EXPECT_EQ(other, sq.e[0]);
    EXPECT_EQ(find_face_edge_at_vertex(&sq.m.b, sq.face, sq.e[3], sq.v[3], &other), -1);
}

TEST(FindPreviousLoopEdge, StepsOverOneNonEdgeAndWraps)
{
    // positions 0..4 of one domain
    struct Case {
        std::vector<int> entries;
        int position, previous;
    } cases[] = {
        {{1, 2, 3, 4, 5}, 3, 2},  {{1, 2, 0, 4, 5}, 3, 1}, // one null entry stepped over
        {{1, 0, 0, 4, 5}, 3, -1},                          // two are not
        {{0, 2, 3, 4, 5}, 1, 4}, // second position with a null first: the last
        {{1, 2, 3, 4, 5}, 0, 4}, // first position: the last
        {{1, 2, 3, 4, 0}, 0, 3}, // ... or the one before it
        {{1, 2, 3, 0, 0}, 0, -1},
    };
    for (const Case& c : cases) {
        GCO_Face* f = make_face(1, {5}, c.entries);
        int previous = -1;
        const int rc = find_previous_loop_edge(f, c.position, 0, 0, 4, &previous);
        EXPECT_EQ(rc == 0 ? previous : -1, c.previous) << c.position;
        free_face(&f);
    }
}

TEST(NearestLoopEdgeToPoint, WalksBackwardsToTheNearestEdgeInsideItsRange)
{
    const double P[3] = {1.1, 0.5, 0};
    struct Case {
        int flagged; // position flagged 1, or -1
        double stop;
        int found, position;
        double best;
    } cases[] = {
        {-1, 0.2, 1, 1, 0.1}, // e4 (1.1 away) first, then e2 (0.1), which ends the walk
        {1, 0.2, 1, 3, 1.1},  // e2 flagged: only e4
    };
    for (const Case& c : cases) {
        Square sq;
        int flags[4] = {0, 0, 0, 0};
        if (c.flagged >= 0) flags[c.flagged] = 1;
        double best = 100000;
        int position = -1;
        EXPECT_EQ(nearest_loop_edge_to_point(&sq.m.b, sq.face, 0, 0, 3, P, flags, c.stop, &best,
                                             &position),
                  c.found);
        EXPECT_EQ(position, c.position);
        EXPECT_NEAR(best, c.best, 1e-12);
    }
    // edges on the reference position's curve are passed over
    Square sq;
    sq.m.rec<GCO_Edge>(sq.e[1])->curvid = sq.m.rec<GCO_Edge>(sq.e[0])->curvid;
    int flags[4] = {0, 0, 0, 0};
    double best = 100000;
    int position = -1;
    nearest_loop_edge_to_point(&sq.m.b, sq.face, 0, 0, 3, P, flags, 0.2, &best, &position);
    EXPECT_EQ(position, 3);
}

TEST(IntersectCurvesFromPoint, TwoLinesMeetWhereTheyCross)
{
    GCO_String* a = line_string(-1, 0, 0, 1, 0, 0);
    GCO_String* b = line_string(0.25, -1, 0, 0.25, 1, 0);
    double X[3] = {0.3, 0.1, 0}, t = -1;
    ASSERT_EQ(intersect_curves_from_point(a, GCO_STRING, b, GCO_STRING, X, 1e-9, &t), 0);
    EXPECT_NEAR(X[0], 0.25, 1e-9);
    EXPECT_NEAR(X[1], 0.0, 1e-9);
    EXPECT_NEAR(t, 0.625, 1e-9);
    EXPECT_EQ(intersect_curves_from_point(a, GCO_STRING, b, GCO_PLANE, X, 1e-9, &t), -1);
    free_string(&a);
    free_string(&b);
}

TEST(ProjectPointToConicByType, ArcsInClosedFormOtherTypesRefused)
{
    GCO_Conic* arc = make_conic('a', 2, 0, 0, kPi);
    const double P[3] = {0, 3, 0};
    double foot[3], t, d;
    ASSERT_EQ(project_point_to_conic_by_type(arc, P, 1e-9, foot, &t, &d), 0);
    EXPECT_NEAR(t, 0.5 * kPi, 1e-12);
    EXPECT_NEAR(d, 1.0, 1e-12);
    arc->type = 'q';
    EXPECT_EQ(project_point_to_conic_by_type(arc, P, 1e-9, foot, &t, &d), -1);
    free_conic(&arc);
}

TEST(ProjectPointToCurveWithinArc, PassesTheProjectionOn)
{
    Model m;
    const int arc = m.add(GCO_CONIC, make_conic('a', 1, 0, 0, 0.5 * kPi));
    const int plane = m.add(GCO_PLANE, plane_xy());
    // on the circle beyond the arc's end, half a turn round lies before its start
    const double P[3] = {std::cos(2.2), std::sin(2.2), 0};
    double foot[3], t, d;
    ASSERT_EQ(project_point_to_curve_within_arc(&m.b, arc, P, foot, &t, &d), 0);
    EXPECT_NEAR(t, 2.2, 1e-12);
    EXPECT_NEAR(d, 0.0, 1e-12);
    EXPECT_NE(project_point_to_curve_within_arc(&m.b, plane, P, foot, &t, &d), 0);
}
