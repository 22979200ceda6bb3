// The vertex steps of the sewing: the neighbour of an edge in a face loop, and the joins of two
// edges that continue each other at a vertex of their own.
#include "catia4/write/conversion/sewing/sew_vertices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/topology_edits.h"
#include "tests/support/progress_capture.h"
#include "tests/support/breps/sew_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;
using sew_fixtures::Curve_Kind;
using sew_fixtures::Sheet_Builder;

// Set as the tolerance of each run built by run_on.
constexpr double kTol = 0.001;
const double kPi = std::acos(-1.0);

// Wraps a block in fresh run state with debug on and the cursor at the block's entity count. The
// run only borrows the block, so the Brep_Model that holds it has to outlive the run.
Sew_Run run_on(GCO_Block* block)
{
    Sew_Run r;
    r.block = block;
    r.tol = kTol;
    r.debug = true;
    r.cursor = block->num_ents;
    return r;
}

// The unit square whose top side bends at its middle W by the angle (degrees), lower face only
// or with an upper face on the other side of the bent side.
struct Bent_Side {
    Brep_Model m;
    int lower = 0, upper = 0, w = 0;
    // Builds the sheet and leaves in w the slot of the bend vertex. At 0 degrees the two halves of
    // the top side lie in one line, and the lower loop still has five edges, because mid is a
    // vertex of its own.
    Bent_Side(double degrees, bool two_faces, Curve_Kind kind)
    {
        Sheet_Builder b(&m, true);
        const Vec3 o = sew_fixtures::origin(), x = sew_fixtures::x_axis(),
                   y = sew_fixtures::y_axis();
        // Each half rises by half the angle over a run of 0.5, so the two directions differ by the
        // whole angle. For 3 degrees the rise is 0.5 * tan(1.5 degrees), about 0.0131, which puts
        // mid at y = 1.0131.
        const Vec3 mid{0.5, 1 + 0.5 * std::tan(degrees * kPi / 360), 0};
        // The order of the corners fixes the loop entries that tests index directly: 0 bottom, 1
        // right, 2 and 3 the halves of the top, 4 left.
        lower = b.polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, mid, {0, 1, 0}}, o, x, y, kind);
        // The upper loop runs along the bent side from left to right, against the lower one, so
        // the two faces use the shared edges in opposite directions.
        if (two_faces)
            upper = b.polygon({{0, 1, 0}, mid, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}}, o, x, y, kind);
        b.finish();
        w = b.vertex(mid);
    }
    const GCO_Vertex* vertex() { return m.rec<GCO_Vertex>(w); }
    // Asks the slot for its type instead of reading the vertex record, which no longer exists once
    // a join has freed the slot.
    bool w_alive() { return sew_slot_type(m.block.gco_data, w) == GCO_VERTEX; }
};

// Runs the join on w alone and returns the text it printed. The return code is expected to be 0
// even where the join is refused or its collapse fails, so the outcome has to be read from the
// slots, the loop count or the text.
std::string join(Bent_Side* s)
{
    Sew_Run r = run_on(&s->m.block);
    quillon_test::Progress_Capture capture;
    return capture.written([&] { EXPECT_EQ(join_tangent_edges_at_vertices(&r, {s->w}), 0); });
}

// A completed join keeps the first edge listed at w and frees the second one, with its curve and
// the vertex.
TEST(SewJoins, TwoLinesInLineOfOneFaceBecomeOneString)
{
    Bent_Side s(0.0, false, Curve_Kind::string);
    // The slot numbers are read before the join, since the vertex record that lists them is gone
    // afterwards.
    const int e0 = s.vertex()->edgelist[0], e1 = s.vertex()->edgelist[1];
    const int c1 = s.m.rec<GCO_Edge>(e1)->curvid;
    join(&s);
    EXPECT_FALSE(s.w_alive());
    EXPECT_TRUE(gco_slot_is_free(s.m.block.gco_data[s.w]));
    EXPECT_TRUE(gco_slot_is_free(s.m.block.gco_data[e1]));
    EXPECT_TRUE(gco_slot_is_free(s.m.block.gco_data[c1]));
    const GCO_Face* f = s.m.rec<GCO_Face>(s.lower);
    // The loop had five entries, one for each half of the top side.
    EXPECT_EQ(f->nedges[0], 4);
    const GCO_String* str = s.m.rec<GCO_String>(s.m.rec<GCO_Edge>(e0)->curvid);
    // Points are stored as x, y, z triples, so indices 0 and 1 are the start and 3 and 4 the next
    // point. The kept string now runs from (1, 1) straight to (0, 1) with no point left at x =
    // 0.5.
    const double* p = str->sections[0].points;
    EXPECT_EQ((std::vector<double>{p[0], p[1], p[3], p[4]}), (std::vector<double>{1, 1, 0, 1}));
}

// The cases bracket each limit from both sides. The bend of 3 degrees occurs twice and ends
// differently, which shows that the number of faces at the edges, and not the angle alone, picks
// the limit.
TEST(SewJoins, BendLimitsForEdgesOfOneAndOfTwoFaces)
{
    struct Case {
        double degrees;
        bool two_faces;
        bool joined;
    } cases[] = {
        {1.5, false, true},
        {3.0, false, false}, // one face each: about 1.62 degrees
        {3.0, true, true},
        {5.0, true, false}, // two faces each: about 4.05 degrees
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        SCOPED_TRACE(c.two_faces);
        // A joined model is changed for good, so each case builds its own.
        Bent_Side s(c.degrees, c.two_faces, Curve_Kind::line_pcurve);
        const std::string text = join(&s);
        EXPECT_EQ(!s.w_alive(), c.joined) << text;
        if (!c.joined) continue;
        EXPECT_NE(text.find("merge edges successful"), std::string::npos);
        EXPECT_EQ(s.m.rec<GCO_Face>(s.lower)->nedges[0], 4);
        // With two faces the joined edges belong to both loops, and each of them has to drop from
        // five entries to four.
        if (c.two_faces) {
            EXPECT_EQ(s.m.rec<GCO_Face>(s.upper)->nedges[0], 4);
        }
    }
}

// Swaps the curve of an edge in place: the slot number stays, so the edge's curvid needs no
// change. The old record is freed before the pointer is overwritten, and the header type is set
// along with it because readers of the slot tell by the type which record it holds.
void set_curve(Brep_Model* m, int edge, int type, void* record)
{
    GCO_Data& slot = m->block.gco_data[m->rec<GCO_Edge>(edge)->curvid];
    free_gco_entity(m->block.gco_data, m->rec<GCO_Edge>(edge)->curvid);
    slot.entity = record;
    slot.header->entity_type = static_cast<uint8_t>(type);
}

// Makes a straight NURBS pcurve of any degree from 1 up by spacing degree + 1 poles evenly between
// the ends. Degree 2 from x = 0 to x = 1 gives poles at 0, 0.5 and 1. Each pole is x, y, z,
// weight, with z fixed at 0, so the ends must lie in that plane.
GCO_Pcurve* line_pcurve(const Vec3& a, const Vec3& b, int degree)
{
    std::vector<double> pts;
    for (int i = 0; i <= degree; ++i) {
        const double t = double(i) / degree;
        pts.insert(pts.end(), {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0, 1});
    }
    // The knot list has 2 * degree values, the first half 0 and the second half 1; degree 2 gives
    // 0, 0, 1, 1.
    const std::vector<double> knots(static_cast<size_t>(2 * degree), 0.0);
    std::vector<double> k = knots;
    for (int i = degree; i < 2 * degree; ++i) k[static_cast<size_t>(i)] = 1.0;
    const double o[3] = {0, 0, 0}, ext[2] = {0, 1};
    return create_pcurve(GCO_PCURVE_NURBS, degree, degree + 1, pts.data(), k.data(), o, 0, ext, 0,
                         0, 0, 1, 0);
}

// The halves lie exactly in line and belong to one face, so angle and topology would allow the
// join and only the curves can stop it.
TEST(SewJoins, CurvesOfDifferentKindsOrDegreesStay)
{
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        Bent_Side s(0.0, false, variant == 0 ? Curve_Kind::string : Curve_Kind::line_pcurve);
        const int e1 = s.vertex()->edgelist[1];
        const GCO_Edge* ed = s.m.rec<GCO_Edge>(e1);
        // The new curve runs between the edge's own vertices, in their order, so it differs from
        // the old one in kind or degree and not in place.
        const Vec3 a = s.m.rec<GCO_Vertex>(ed->vertid[0])->org;
        const Vec3 b = s.m.rec<GCO_Vertex>(ed->vertid[1])->org;
        // A pcurve beside a string, or a quadratic beside a line pcurve.
        set_curve(&s.m, e1, GCO_PCURVE, line_pcurve(a, b, variant == 0 ? 1 : 2));
        join(&s);
        EXPECT_TRUE(s.w_alive());
        EXPECT_EQ(s.m.rec<GCO_Face>(s.lower)->nedges[0], 5);
    }
}

// Entry k of the face made a null entry before it: the loop grows by one.
void insert_null_entry(GCO_Face* f, int k)
{
    const int n = f->nedges[0] + 1;
    f->edgeptr = static_cast<int32_t*>(std::realloc(f->edgeptr, n * sizeof(int32_t)));
    f->direction = static_cast<int32_t*>(std::realloc(f->direction, n * sizeof(int32_t)));
    f->edgecurve = static_cast<GCO_Pcurve**>(std::realloc(f->edgecurve, n * sizeof(GCO_Pcurve*)));
    // Shifting from the back reads each entry before it is overwritten: with n = 6 and k = 3,
    // entry 4 moves to 5 and then 3 to 4.
    for (int j = n - 1; j > k; --j) {
        f->edgeptr[j] = f->edgeptr[j - 1];
        f->direction[j] = f->direction[j - 1];
        f->edgecurve[j] = f->edgecurve[j - 1];
    }
    f->edgeptr[k] = 0;
    f->direction[k] = 1;
    f->edgecurve[k] = nullptr;
    f->nedges[0] = n;
}

// The same straight halves join when nothing lies between them, so the null entry alone accounts
// for the refusal here. The count of 6 shows that the entry is not removed either.
TEST(SewJoins, NullNeighbourBlocksTheJoin)
{
    Bent_Side s(0.0, false, Curve_Kind::string);
    insert_null_entry(s.m.rec<GCO_Face>(s.lower), 3); // between the two halves of the top side
    join(&s);
    EXPECT_TRUE(s.w_alive());
    EXPECT_EQ(s.m.rec<GCO_Face>(s.lower)->nedges[0], 6);
}

// When the topology step refuses, the curves must be as they were too, or the kept edge would
// carry a curve longer than itself.
TEST(SewJoins, FailedCollapseLeavesEdgesCurvesAndVertex)
{
    for (Curve_Kind kind : {Curve_Kind::string, Curve_Kind::line_pcurve}) {
        Bent_Side s(0.0, false, kind);
        const int e0 = s.vertex()->edgelist[0], e1 = s.vertex()->edgelist[1];
        // E1's far vertex no longer lists it: the collapse refuses.
        GCO_Edge* ed1 = s.m.rec<GCO_Edge>(e1);
        // The far vertex is the end of e1 that is not w; which end that is depends on the
        // direction the edge was built in.
        const int far = ed1->vertid[0] == s.w ? ed1->vertid[1] : ed1->vertid[0];
        remove_edge_from_vertex(s.m.rec<GCO_Vertex>(far), e1);
        const int c0 = s.m.rec<GCO_Edge>(e0)->curvid;
        // The record's address is kept so that a replaced curve is noticed even if its values are
        // equal.
        void* before = s.m.block.gco_data[c0].entity;
        const std::string text = join(&s);
        EXPECT_NE(text.find("delete face edge failed"), std::string::npos) << text;
        EXPECT_TRUE(s.w_alive());
        EXPECT_EQ(s.vertex()->ncurves, 2);
        EXPECT_EQ(sew_slot_type(s.m.block.gco_data, e1), GCO_EDGE);
        EXPECT_EQ(s.m.block.gco_data[c0].entity, before);
        EXPECT_EQ(s.m.rec<GCO_Face>(s.lower)->nedges[0], 5);
        // A string can also be changed inside the same record, so its second point is checked to
        // be still at the middle, x = 0.5, and not moved on to 0.
        if (kind == Curve_Kind::string) {
            const double* p = s.m.rec<GCO_String>(c0)->sections[0].points;
            EXPECT_EQ(p[3], 0.5);
        }
    }
}

// The vertex given picks the side of the edge on which the neighbour is sought. From entry 0 the
// search backwards wraps round to entry 4, the left side.
TEST(SewFans, NeighbourInAFaceLoop)
{
    Bent_Side s(0.0, false, Curve_Kind::string);
    GCO_Face* f = s.m.rec<GCO_Face>(s.lower);
    const int bottom = f->edgeptr[0], right = f->edgeptr[1], left = f->edgeptr[4];
    const GCO_Edge* b = s.m.rec<GCO_Edge>(bottom);
    int n = 0;
    // The loop leaves the bottom at its end and enters it at its start.
    ASSERT_EQ(face_loop_neighbour_edge(&s.m.block, s.lower, bottom, b->vertid[1], 0, 0, &n), 0);
    EXPECT_EQ(n, right);
    ASSERT_EQ(face_loop_neighbour_edge(&s.m.block, s.lower, bottom, b->vertid[0], 0, 0, &n), 0);
    EXPECT_EQ(n, left);
    // A null entry before the bottom is passed over.
    insert_null_entry(f, 5);
    // The walk back from entry 0 now meets the null at entry 5 first and has to go on to entry 4.
    ASSERT_EQ(face_loop_neighbour_edge(&s.m.block, s.lower, bottom, b->vertid[0], 0, 0, &n), 0);
    EXPECT_EQ(n, left);
    // The refusals: a vertex that is not an end of the edge, a slot that holds a face where an
    // edge is wanted, and an edge that the face does not list.
    EXPECT_EQ(face_loop_neighbour_edge(&s.m.block, s.lower, bottom, s.w, 0, 0, &n), -1);
    EXPECT_EQ(face_loop_neighbour_edge(&s.m.block, s.lower, s.lower, b->vertid[0], 0, 0, &n), -1);
    f->edgeptr[0] = right; // the face no longer holds the bottom
    EXPECT_EQ(face_loop_neighbour_edge(&s.m.block, s.lower, bottom, b->vertid[0], 0, 0, &n), -1);
}

// Both faces share both edges at w, so they hang together around it and there is nothing to split.
// An unchanged entity count shows that no second vertex was added.
TEST(SewFans, OneFanIsLeftAlone)
{
    Bent_Side s(20.0, true, Curve_Kind::string);
    Sew_Run r = run_on(&s.m.block);
    const int count = s.m.block.num_ents;
    quillon_test::Progress_Capture capture;
    capture.written([&] { EXPECT_EQ(disconnect_vertex_fans(&r, {s.w}), 0); });
    EXPECT_EQ(s.m.block.num_ents, count);
    EXPECT_EQ(s.vertex()->ncurves, 2);
}

} // namespace
