// The edge steps of the sewing: splits at vertices lying on open edges, the pair test and merge,
// the choice of the kept curve, groups of coincident edges and the sampling they measure with.
#include "catia4/write/conversion/sewing/sew_edges.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "catia4/write/conversion/sewing/face_body_split.h"
#include "catia4/write/conversion/sewing/sew_bodies.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/topology/topology_edits.h"
#include "tests/support/progress_capture.h"
#include "tests/support/breps/sew_fixtures.h"
#include "tests/support/store/slot_block.h"

namespace {

using brep_fixtures::Brep_Model;
using sew_fixtures::Curve_Kind;
using sew_fixtures::Sheet_Builder;

constexpr double kTol = 1.0 / 1024; // exact in binary, so "exactly at the tolerance" is exact

// The cursor is copied from the block's entity count at this moment, so it starts past the slots
// the fixture has filled. Build the whole fixture first: records added to the block after this
// call would lie at or beyond the cursor.
Sew_Run run_on(GCO_Block* block, bool debug = false)
{
    Sew_Run r;
    r.block = block;
    r.tol = kTol;
    r.debug = debug;
    r.cursor = block->num_ents;
    return r;
}

const Vec3 kO = sew_fixtures::origin(), kX = sew_fixtures::x_axis(), kY = sew_fixtures::y_axis();

// A unit square (bottom edge first, from (0,0) to (1,0)) and loose vertices at the points.
struct Square_With_Points {
    Brep_Model m;
    int face = 0, bottom = 0;
    std::vector<int> points;
    // The loose vertices go in before finish(), and the bottom edge is read back after it. The
    // polygon's first side becomes loop entry 0, which is why edgeptr[0] is the side from (0,0) to
    // (1,0).
    explicit Square_With_Points(const std::vector<Vec3>& at)
    {
        Sheet_Builder b(&m, false);
        face = b.polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, kO, kX, kY);
        for (const Vec3& p : at) points.push_back(b.vertex(p));
        b.finish();
        bottom = m.rec<GCO_Face>(face)->edgeptr[0];
    }
};

// The comparison with the tolerance is strict: a vertex exactly kTol away leaves the edge whole,
// while one at 0.999 of it splits. An offset of 0 puts the vertex on the line itself.
TEST(SewEdgeSplit, VertexWithinTheToleranceSplitsTheEdge)
{
    struct Case {
        double offset;
        bool split;
    } cases[] = {{kTol, false}, {kTol * 0.999, true}, {0.0, true}, {2 * kTol, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // The point hangs straight below the middle of the bottom edge, so its distance to the
        // edge equals the offset, and the edge's ends are half a unit away and cannot interfere.
        Square_With_Points s({{0.5, -c.offset, 0}});
        Sew_Run r = run_on(&s.m.block);
        std::vector<int> open{s.bottom};
        ASSERT_EQ(split_edges_at_vertices(&r, &open, s.points), SEW_OK);
        const GCO_Face* f = s.m.rec<GCO_Face>(s.face);
        // One split adds one entry to the outer loop, 4 to 5, and appends the new half to the open
        // list, 1 to 2. Later steps see both halves because the list is updated in place.
        EXPECT_EQ(f->nedges[0], c.split ? 5 : 4);
        EXPECT_EQ(open.size(), c.split ? 2u : 1u);
        if (!c.split) continue;
        const int v = s.points[0];
        const GCO_Edge* e = s.m.rec<GCO_Edge>(s.bottom);
        const GCO_Edge* n = s.m.rec<GCO_Edge>(open[1]);
        // The old edge keeps its slot and its start and now ends at the vertex; the new edge takes
        // over the rest. In the loop it must follow directly after the old one, at entry 1, or the
        // loop would no longer run end to start.
        EXPECT_EQ(e->vertid[1], v);
        EXPECT_EQ(n->vertid[0], v);
        EXPECT_EQ(f->edgeptr[1], open[1]);
        const GCO_Vertex* vx = s.m.rec<GCO_Vertex>(v);
        // The vertex was loose, so its edge list holds just the two halves, the old edge first.
        ASSERT_EQ(vx->ncurves, 2);
        EXPECT_EQ(vx->edgelist[0], s.bottom);
        EXPECT_EQ(vx->edgelist[1], open[1]);
        // The far vertex lists the new edge in place of the old one.
        const GCO_Vertex* far = s.m.rec<GCO_Vertex>(n->vertid[1]);
        EXPECT_EQ(far->edgelist[0] == open[1] || far->edgelist[1] == open[1], true);
    }
}

TEST(SewEdgeSplit, EdgeWithoutAUvCurveIsSplitInTheMiddleOfItsEntry)
{
    Square_With_Points s({{0.25, 0, 0}});
    GCO_Face* f = s.m.rec<GCO_Face>(s.face);
    // Entry 0 loses its UV curve before the run. The split then has no parameter curve to cut on
    // that entry, yet must still add the fifth loop entry and end the old edge at the vertex
    // instead of failing.
    free_pcurve(&f->edgecurve[0]);
    Sew_Run r = run_on(&s.m.block);
    std::vector<int> open{s.bottom};
    ASSERT_EQ(split_edges_at_vertices(&r, &open, s.points), SEW_OK);
    EXPECT_EQ(f->nedges[0], 5);
    EXPECT_EQ(s.m.rec<GCO_Edge>(s.bottom)->vertid[1], s.points[0]);
}

TEST(SewEdgeSplit, TwoVerticesSplitOneEdgeTwiceAndEndsAreLeftAlone)
{
    // The first two points split and are listed against the edge's direction, 0.75 before 0.25, so
    // the second one falls on a piece of an edge already cut if they are taken in order. The third
    // lies half a tolerance from the corner (0,0) and counts as that end. The fourth is on the
    // right side, half a unit from the bottom edge, and that side is not in the open list.
    Square_With_Points s({{0.75, 0, 0}, {0.25, 0, 0}, {0.5 * kTol, 0, 0}, {1, 0.5, 0}});
    Sew_Run r = run_on(&s.m.block);
    std::vector<int> open{s.bottom};
    ASSERT_EQ(split_edges_at_vertices(&r, &open, s.points), SEW_OK);
    // Two splits of one edge leave three open pieces, and the loop grows from 4 entries to 6.
    EXPECT_EQ(open.size(), 3u);
    EXPECT_EQ(s.m.rec<GCO_Face>(s.face)->nedges[0], 6);
    // The loop still runs vertex to vertex.
    const GCO_Face* f = s.m.rec<GCO_Face>(s.face);
    // The modulo compares the last entry with the first, so the check also covers the closing
    // corner.
    for (int k = 0; k < 6; ++k) {
        const GCO_Edge* a = s.m.rec<GCO_Edge>(f->edgeptr[k]);
        const GCO_Edge* b = s.m.rec<GCO_Edge>(f->edgeptr[(k + 1) % 6]);
        // An entry with a positive direction runs its edge from vertid[0] to vertid[1], a negative
        // one the other way. The vertex where one entry ends has to be the same slot as the one
        // where the next begins; equal coordinates would not be enough.
        const int end = f->direction[k] > 0 ? a->vertid[1] : a->vertid[0];
        const int start = f->direction[(k + 1) % 6] > 0 ? b->vertid[0] : b->vertid[1];
        EXPECT_EQ(end, start) << k;
    }
}

TEST(SewEdgeSplit, EdgeMissingFromItsFaceIsAnError)
{
    Square_With_Points s({{0.5, 0, 0}});
    // The face still lists the edge; just the link back from edge to face is broken. The vertex
    // lies on the edge, so a split is due, and the bad link must come back as an error code.
    s.m.rec<GCO_Edge>(s.bottom)->faceid[0] = s.points[0]; // names no face
    Sew_Run r = run_on(&s.m.block);
    std::vector<int> open{s.bottom};
    EXPECT_EQ(split_edges_at_vertices(&r, &open, s.points), SEW_EDGE_NOT_IN_FACE);
}

// Two unit squares side by side whose facing sides are separate edges between shared vertices.
struct Facing_Squares {
    Brep_Model m;
    int left = 0, right = 0, a = 0, b = 0;
    Facing_Squares()
    {
        Sheet_Builder sb(&m, true);
        // Without sharing, the side at x = 1 gets one edge per square, the state in which the
        // merge finds its input, while the corner vertices stay common to both.
        sb.share_edges = false;
        left = sb.polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, kO, kX, kY);
        right = sb.polygon({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, kO, kX, kY);
        sb.finish();
        // The left square runs the common side as its second, from (1,0) to (1,1), and the right
        // one as its fourth, from (1,1) to (1,0). That gives entries 1 and 3 and makes the two
        // edges opposite.
        a = m.rec<GCO_Face>(left)->edgeptr[1];
        b = m.rec<GCO_Face>(right)->edgeptr[3];
    }
};

TEST(SewEdgeMerge, OppositeCoincidentEdgesMerge)
{
    Facing_Squares s;
    Sew_Run r = run_on(&s.m.block);
    double dev = 0.0;
    // The pair test comes first because its measured deviation is an input to the merge. A result
    // of 1 means the two edges coincide within the tolerance.
    ASSERT_EQ(test_edge_pair_offset(&r, s.a, s.b, &dev), 1);
    EXPECT_LT(dev, kTol / 10);
    // The direction and the curve slot are saved now, since the merge rewrites the loop entry and
    // frees b, after which neither can be read through b.
    const int b_dir = s.m.rec<GCO_Face>(s.right)->direction[3];
    const int b_curve = s.m.rec<GCO_Edge>(s.b)->curvid;
    // The sign tells how b runs against a: 1 when both start at the same vertex, -1 when b starts
    // where a ends. The kept edge's own sign is passed as 1.
    const int dir_b =
        s.m.rec<GCO_Edge>(s.b)->vertid[0] == s.m.rec<GCO_Edge>(s.a)->vertid[0] ? 1 : -1;
    ASSERT_EQ(dir_b, -1); // each loop runs its side from its own first corner
    ASSERT_EQ(merge_edge_pair(&r, s.a, s.b, 1, dir_b, dev), SEW_OK);
    const GCO_Edge* e = s.m.rec<GCO_Edge>(s.a);
    EXPECT_EQ(e->nface, 2);
    EXPECT_EQ(e->faceid[1], s.right);
    EXPECT_EQ(s.m.rec<GCO_Face>(s.right)->edgeptr[3], s.a);
    // The right face must still walk this side in the same sense. With a running against b, the
    // entry's sign has to flip when a replaces b.
    EXPECT_EQ(s.m.rec<GCO_Face>(s.right)->direction[3], -b_dir);
    // Both slots of the absorbed edge are given back, its own and its curve's, so they can be
    // handed out again.
    EXPECT_TRUE(gco_slot_is_free(s.m.block.gco_data[s.b]));
    EXPECT_TRUE(gco_slot_is_free(s.m.block.gco_data[b_curve]));
    for (int end = 0; end < 2; ++end) {
        const GCO_Vertex* v = s.m.rec<GCO_Vertex>(e->vertid[end]);
        // Neither end vertex may go on listing b: its slot is free, and a later record placed
        // there would be taken for an edge of this vertex.
        for (int k = 0; k < v->ncurves; ++k) EXPECT_NE(v->edgelist[k], s.b);
    }
}

TEST(SewEdgeMerge, PartnerRunningTheSameWayKeepsItsEntryDirection)
{
    Facing_Squares s;
    // The right square's side made to run the other way: its loop entry turns with it.
    GCO_Edge* eb = s.m.rec<GCO_Edge>(s.b);
    std::swap(eb->vertid[0], eb->vertid[1]);
    GCO_String* str = s.m.rec<GCO_String>(eb->curvid);
    // These are the y values of the two points. The side is vertical at x = 1, so swapping y alone
    // reverses the segment. Vertices, curve and loop sign have to turn together, or the edge would
    // contradict its curve or its loop.
    std::swap(str->sections[0].points[1], str->sections[0].points[4]);
    GCO_Face* rf = s.m.rec<GCO_Face>(s.right);
    rf->direction[3] = -rf->direction[3];
    const int before = rf->direction[3];
    Sew_Run r = run_on(&s.m.block);
    double dev = 0.0;
    ASSERT_EQ(test_edge_pair_offset(&r, s.a, s.b, &dev), 1);
    // Both signs are 1 because the edges now start at the same vertex, so the right face's entry
    // takes a's slot without changing sign.
    ASSERT_EQ(merge_edge_pair(&r, s.a, s.b, 1, 1, dev), SEW_OK);
    EXPECT_EQ(rf->edgeptr[3], s.a);
    EXPECT_EQ(rf->direction[3], before);
}

// Two pcurves within the tolerance but more than a tenth of it apart are not settled by keeping
// one as it stands. The kept edge must end up with a pcurve whose ends still lie on the common
// side.
TEST(SewEdgeMerge, PcurvesApartByMoreThanATenthGetAFittedCurve)
{
    Brep_Model m;
    Sheet_Builder sb(&m, true);
    sb.share_edges = false;
    const int left = sb.polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, kO, kX, kY,
                                Curve_Kind::line_pcurve);
    const int right = sb.polygon({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, kO, kX, kY,
                                 Curve_Kind::line_pcurve);
    sb.finish();
    const int a = m.rec<GCO_Face>(left)->edgeptr[1], b = m.rec<GCO_Face>(right)->edgeptr[3];
    // b bowed out by half the tolerance in its middle: quadratic, so its deviation is measured.
    const GCO_Vertex* v0 = m.rec<GCO_Vertex>(m.rec<GCO_Edge>(b)->vertid[0]);
    const GCO_Vertex* v1 = m.rec<GCO_Vertex>(m.rec<GCO_Edge>(b)->vertid[1]);
    // Points are x, y, z, weight. At the middle a quadratic weighs its points 1/4, 1/2, 1/4, so a
    // control point at 1 + kTol brings the curve to 1 + kTol/2. That lies between the tenth of the
    // tolerance and the tolerance itself, as the test needs.
    const double pts[12] = {v0->org.x, v0->org.y, 0,         1,         1 + kTol, 0.5,
                            0,         1,         v1->org.x, v1->org.y, 0,        1};
    // The knot vector leaves out the outermost repeats: 3 points of degree 2 take 3 + 2 - 1 = 4
    // knots.
    const double k4[4] = {0, 0, 1, 1}, o[3] = {0, 0, 0}, ext[2] = {0, 1};
    // The new curve goes into the slot b already names, so the edge needs no change. It runs from
    // b's first vertex to its second, keeping curve and edge in the same direction.
    GCO_Data& cb = m.block.gco_data[m.rec<GCO_Edge>(b)->curvid];
    free_gco_entity(m.block.gco_data, m.rec<GCO_Edge>(b)->curvid);
    cb.entity = create_pcurve(GCO_PCURVE_NURBS, 2, 3, pts, k4, o, 0, ext, 0, 0, 0, 1, 0);
    Sew_Run r = run_on(&m.block);
    double dev = 0.0;
    ASSERT_EQ(test_edge_pair_offset(&r, a, b, &dev), 1);
    EXPECT_GT(dev, kTol / 10);
    ASSERT_EQ(merge_edge_pair(&r, a, b, 1, -1, dev), SEW_OK);
    const int curve = m.rec<GCO_Edge>(a)->curvid;
    ASSERT_EQ(sew_slot_type(m.block.gco_data, curve), GCO_PCURVE);
    double ends[6];
    const double t[2] = {0.0, 1.0};
    // Each parameter yields three coordinates, so ends[0] and ends[3] are the x values at the two
    // ends.
    ASSERT_EQ(eval_curve_pts(m.block.gco_data, curve, 2, t, 1, ends), 0);
    EXPECT_NEAR(ends[0], 1.0, kTol);
    EXPECT_NEAR(ends[3], 1.0, kTol);
}

TEST(SewEdgeMerge, GroupOfThreeMergesTheCoincidentPairOnly)
{
    Facing_Squares s;
    // A third edge, parallel but a unit away, between the same vertices as far as the group goes.
    const double p[6] = {2, 0, 0, 2, 1, 0};
    GCO_Block* block = &s.m.block;
    // The curve and the edge are written straight into the two slots after the last used one. The
    // count is raised by hand, and the run is made afterwards so that its cursor starts behind
    // them.
    const int curve = block->num_ents;
    const int c = curve + 1;
    block->num_ents += 2;
    block->gco_data[curve].header =
        create_entity_header(GCO_HEADER_FULL, GCO_STRING, 0, 'm', 'y', 'y', 'g');
    block->gco_data[curve].entity = create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END);
    const int32_t faces[2] = {-1, -1}, verts[2] = {0, 0};
    block->gco_data[c].header =
        create_entity_header(GCO_HEADER_FULL, GCO_EDGE, 0, 'm', 'y', 'y', 'g');
    block->gco_data[c].entity = create_edge(GCO_EDGE_FULL, curve, 1, faces, verts);
    Sew_Run r = run_on(block);
    // The signs match the edges by position. Here b runs against a, and c, going up at x = 2, runs
    // the same way as a.
    ASSERT_EQ(merge_edge_group(&r, {s.a, s.b, c}, {1, -1, 1}), SEW_OK);
    // The kept edge gains b's face and b's slot is freed, while the distant edge stays a separate
    // edge with its single face count. One member that does not fit must not stop the others from
    // merging.
    EXPECT_EQ(s.m.rec<GCO_Edge>(s.a)->nface, 2);
    EXPECT_TRUE(gco_slot_is_free(block->gco_data[s.b]));
    EXPECT_EQ(s.m.rec<GCO_Edge>(c)->nface, 1);
}

// A merge rewrites the edge, the face and the vertices, so it has to find all the links it needs
// before its first write. Case 0 breaks the link from the face to b, case 1 the link from an end
// vertex to b. In both, a must keep one face with -1 in the second place, and b must still be an
// edge.
TEST(SewEdgeMerge, PairThatDoesNotFitItsFacesChangesNothing)
{
    for (int fault = 0; fault < 2; ++fault) {
        SCOPED_TRACE(fault);
        Facing_Squares s;
        if (fault == 0) {
            s.m.rec<GCO_Face>(s.right)->edgeptr[3] = 0; // the face no longer names b
        } else {
            GCO_Vertex* v = s.m.rec<GCO_Vertex>(s.m.rec<GCO_Edge>(s.a)->vertid[1]);
            remove_edge_from_vertex(v, s.b);
        }
        Sew_Run r = run_on(&s.m.block);
        EXPECT_EQ(merge_edge_pair(&r, s.a, s.b, 1, 1, 0.0), SEW_NOT_MERGED);
        const GCO_Edge* e = s.m.rec<GCO_Edge>(s.a);
        EXPECT_EQ(e->nface, 1);
        EXPECT_EQ(e->faceid[1], -1);
        EXPECT_EQ(sew_slot_type(s.m.block.gco_data, s.b), GCO_EDGE);
    }
}

// The sag must be above 0, since it divides, and at most 0.5, where the arc becomes a half circle;
// beyond that asin would give the wrong half angle.
GCO_Conic* arc_through(double sag)
{
    // The arc over the chord (0,0,0)-(1,0,0) bulging by sag towards -y.
    const double r = (0.25 + sag * sag) / (2 * sag);
    const double centre[3] = {0.5, r - sag, 0};
    const double half = std::asin(0.5 / r);
    const double orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double pi = std::acos(-1.0);
    // The angle 1.5 pi points straight down from the centre, to y = -sag. Running half an angle to
    // either side of it takes the arc from (0,0) to (1,0), the same direction as the straight edge
    // it is compared with.
    return create_conic(GCO_CONIC_ARC, centre, r, 1.5 * pi - half, 1.5 * pi + half, orient);
}

TEST(SewEdgeMerge, EndsTogetherButMiddlesApartAreNotMerged)
{
    // Both edges share their end vertices, so the middles alone decide. Half a tolerance merges
    // silently, 3 tolerances is refused with a message as a near miss, and 8 is refused without
    // one, so the limit for the message lies between 3 and 8.
    struct Case {
        double sag;
        int result;
        bool reported;
    } cases[] = {{0.5 * kTol, 1, false}, {3 * kTol, 0, true}, {8 * kTol, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sag);
        Slot_Block sb;
        const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0};
        const int v0 = sb.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p0, 0, 0,
                                                        static_cast<const int32_t*>(nullptr)));
        const int v1 = sb.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p1, 0, 0,
                                                        static_cast<const int32_t*>(nullptr)));
        const double seg[6] = {0, 0, 0, 1, 0, 0};
        const int line =
            sb.add(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, seg, GCO_STRING_END));
        const int arc = sb.add(GCO_CONIC, arc_through(c.sag));
        const int32_t faces[2] = {-1, -1}, verts[2] = {v0, v1};
        const int a = sb.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, line, 1, faces, verts));
        const int b = sb.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, arc, 1, faces, verts));
        Sew_Run r = run_on(sb.block(), true);
        double dev = 0.0;
        quillon_test::Progress_Capture capture;
        int rc = -1;
        const std::string text =
            capture.written([&] { rc = test_edge_pair_offset(&r, a, b, &dev); });
        // The deviation is checked for the refused pairs too: it has to be filled in whatever the
        // result.
        EXPECT_EQ(rc, c.result);
        EXPECT_NEAR(dev, c.sag, 0.01 * c.sag); // no sample falls exactly on the middle
        EXPECT_EQ(text.find("Merge offset distance") != std::string::npos, c.reported) << text;
    }
}

// Two edges on the slots of a block, each with its own curve record.
struct Curve_Pair {
    Slot_Block sb;
    int a = 0, b = 0;
    // The curves are added first because the edges store their slot numbers. The edges name no
    // face and no real end vertices, which is enough for choosing between two curves.
    Curve_Pair(int ta, void* ca, int tb, void* cb)
    {
        const int32_t faces[2] = {-1, -1}, verts[2] = {0, 0};
        const int ka = sb.add(ta, ca), kb = sb.add(tb, cb);
        a = sb.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, ka, 1, faces, verts));
        b = sb.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, kb, 1, faces, verts));
    }
    // The curve is looked up through the edge on every call, so the checks hold whether the edge
    // keeps its curve slot or is pointed at another.
    GCO_Data& curve_a() { return sb.block()->gco_data[sb.rec<GCO_Edge>(a)->curvid]; }
};

GCO_String* segment(double x0, double x1)
{
    const double p[6] = {x0, 0, 0, x1, 0, 0};
    return create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END);
}

// A straight pcurve from (0,0,0) to (1,0,0) of the degree with n control points.
GCO_Pcurve* straight_pcurve(int degree, int n)
{
    std::vector<double> pts, knots;
    for (int i = 0; i < n; ++i) pts.insert(pts.end(), {double(i) / (n - 1), 0, 0, 1});
    // There are n + degree - 1 knots, clamped at both ends. Degree 2 with 5 points gives 0, 0, 1,
    // 2, 3, 3. The count n must exceed the degree, or the upper clamp would not lie above the
    // lower one.
    for (int i = 0; i < n + degree - 1; ++i)
        knots.push_back(std::clamp(double(i - degree + 1), 0.0, double(n - degree)));
    const double o[3] = {0, 0, 0}, ext[2] = {0, double(n - degree)};
    return create_pcurve(GCO_PCURVE_NURBS, degree, n, pts.data(), knots.data(), o, 0, ext, 0, 0, 0,
                         1, 0);
}

GCO_Conic* half_circle()
{
    const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return create_conic(GCO_CONIC_ARC, centre, 1.0, 0.0, std::acos(-1.0), orient);
}

// The curves in a row need not coincide, since the choice goes by record kind and size alone. A
// string wins over a conic and a conic over a pcurve. Between pcurves the lower degree wins even
// with more points, 2 with 5 points over 3 with 4; the point count decides at equal degree, and a
// full tie leaves a's curve.
TEST(SewEdgeMerge, KeptCurveIsTheSimplerOne)
{
    struct Case {
        const char* name;
        int ta;
        void* ca;
        int tb;
        void* cb;
        int type;   // of a's curve afterwards
        int degree; // of a's pcurve afterwards
        int points;
    } cases[] = {
        {"string over conic", GCO_STRING, segment(0, 1), GCO_CONIC, half_circle(), GCO_STRING, 0,
         0},
        {"conic gives way to string", GCO_CONIC, half_circle(), GCO_STRING, segment(0, 1),
         GCO_STRING, 0, 0},
        {"conic over pcurve", GCO_CONIC, half_circle(), GCO_PCURVE, straight_pcurve(1, 2),
         GCO_CONIC, 0, 0},
        {"pcurve gives way to conic", GCO_PCURVE, straight_pcurve(1, 2), GCO_CONIC, half_circle(),
         GCO_CONIC, 0, 0},
        {"lower degree", GCO_PCURVE, straight_pcurve(3, 4), GCO_PCURVE, straight_pcurve(2, 5),
         GCO_PCURVE, 2, 5},
        {"kept lower degree", GCO_PCURVE, straight_pcurve(2, 5), GCO_PCURVE, straight_pcurve(3, 4),
         GCO_PCURVE, 2, 5},
        {"fewer points", GCO_PCURVE, straight_pcurve(2, 5), GCO_PCURVE, straight_pcurve(2, 4),
         GCO_PCURVE, 2, 4},
        {"tie keeps a", GCO_PCURVE, straight_pcurve(2, 4), GCO_PCURVE, straight_pcurve(2, 4),
         GCO_PCURVE, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve_Pair p(c.ta, c.ca, c.tb, c.cb);
        // In the tie row both curves have the same degree and point count, so the address of a's
        // record is what shows that it was kept.
        void* before = p.curve_a().entity;
        keep_simpler_edge_curve(p.sb.block(), p.a, p.b, 1, -1);
        EXPECT_EQ(p.curve_a().header->entity_type, c.type);
        if (c.type == GCO_PCURVE) {
            const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(p.curve_a().entity);
            EXPECT_EQ(pc->degree, c.degree);
            EXPECT_EQ(pc->npoints, c.points);
        }
        // The row is picked by the word in its name; renaming it would silently drop this check.
        if (std::string(c.name).find("tie") != std::string::npos) {
            EXPECT_EQ(p.curve_a().entity, before);
        }
    }
}

// The partner runs against the kept edge, so its segment from 2 to 5 must arrive as 5 to 2.
// Otherwise the curve would run from the edge's end to its start.
TEST(SewEdgeMerge, StringTakenFromThePartnerIsReversedIntoTheKeptDirection)
{
    Curve_Pair p(GCO_CONIC, half_circle(), GCO_STRING, segment(2, 5));
    keep_simpler_edge_curve(p.sb.block(), p.a, p.b, 1, -1);
    const GCO_String* s = static_cast<const GCO_String*>(p.curve_a().entity);
    EXPECT_EQ(s->sections[0].points[0], 5.0);
    EXPECT_EQ(s->sections[0].points[3], 2.0);
}

TEST(SewSampling, SampleCountsFollowTheSpans)
{
    Slot_Block sb;
    const int conic = sb.add(GCO_CONIC, half_circle());
    // Degree 3 with the distinct knots 0, 1, 2, 3: six control points.
    std::vector<double> pts;
    for (int i = 0; i < 6; ++i) pts.insert(pts.end(), {double(i), double(i % 2), 0, 1});
    // The 6 + 3 - 1 = 8 knots form three spans. The expected 15 samples are five for each of them.
    const double knots[8] = {0, 0, 0, 1, 2, 3, 3, 3}, o[3] = {0, 0, 0}, ext[2] = {0, 3};
    const int cubic = sb.add(GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 3, 6, pts.data(), knots, o,
                                                       0, ext, 0, 0, 0, 1, 0));
    const int line = sb.add(GCO_STRING, segment(0, 1));
    // A plane is no curve: sampling it has to return an error rather than an empty list taken for
    // success.
    const int plane = sb.add(GCO_PLANE, nullptr);
    struct Case {
        int id;
        size_t count;
    } cases[] = {{conic, 24}, {cubic, 15}, {line, 13}};
    for (const Case& c : cases) {
        std::vector<Curve_Sample> s;
        ASSERT_EQ(sample_curve_points(sb.block(), c.id, &s), SEW_OK);
        EXPECT_EQ(s.size(), c.count) << c.id;
    }
    // The first and last samples sit just inside the ends; a half circle's first sample is at
    // 0.0001 of its turn.
    std::vector<Curve_Sample> s;
    ASSERT_EQ(sample_curve_points(sb.block(), conic, &s), SEW_OK);
    const double pi = std::acos(-1.0);
    EXPECT_NEAR(s.front().point.x, std::cos(0.0001 * pi), 1e-12);
    EXPECT_NEAR(s.back().point.x, std::cos(0.9999 * pi), 1e-12);
    EXPECT_EQ(sample_curve_points(sb.block(), plane, &s), SEW_EVALUATION);
}

TEST(SewSampling, NearlyParallelMeansASineBelowTheRootOf0008)
{
    // About 5.13 degrees, and the cases sit one percent to either side of it.
    const double limit = std::asin(std::sqrt(0.008));
    struct Case {
        double angle;
        double scale;
        bool parallel;
    } cases[] = {{0, 1, true},
                 {limit * 0.99, 3, true},
                 {limit * 1.01, 1, false},
                 {std::acos(-1.0), 1, false},
                 {0, 0, false}};
    for (const Case& c : cases) {
        const Vec3 a{2, 0, 0}, b{c.scale * std::cos(c.angle), c.scale * std::sin(c.angle), 0};
        EXPECT_EQ(vectors_nearly_parallel(a, b), c.parallel) << c.angle;
    }
}

TEST(SewSampling, CurveBoxesByKind)
{
    Slot_Block sb;
    const int line = sb.add(GCO_STRING, segment(2, 5));
    const int plane = sb.add(GCO_PLANE, nullptr);
    Box3 box{};
    curve_extents_by_slot(&sb.block()->gco_data[line], &box);
    EXPECT_EQ(box.min[0], 2.0);
    EXPECT_EQ(box.max[0], 5.0);
    // The box still holds 2 to 5 from the line, so the call must overwrite it for this check to
    // pass. A slot that is no curve gets an inverted box, its minimum above its maximum, which
    // reads as empty.
    curve_extents_by_slot(&sb.block()->gco_data[plane], &box);
    EXPECT_GT(box.min[0], box.max[0]);
}

} // namespace
