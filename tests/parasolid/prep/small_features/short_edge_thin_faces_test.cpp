// Short edges collapsed and faces of two edges along each other merged away: prisms whose base
// has short sides, single faces, and lens faces of a straight edge and a bowed one.
#include "parasolid/prep/small_features/short_edge_thin_faces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fixer/core/topology_edit_log.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "tests/support/progress_capture.h"
#include "tests/support/breps/sew_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;
using sew_fixtures::Sheet_Builder;

int type_of(Brep_Model& m, int id)
{
    const GCO_Data& s = m.block.gco_data[id];
    return s.header == nullptr ? 0 : s.header->entity_type;
}

std::vector<int> faces_of(Brep_Model& m, int brep)
{
    const GCO_Brep* b = m.rec<GCO_Brep>(brep);
    return std::vector<int>(b->faceid, b->faceid + brep_face_count(b));
}

// The shortest distance between the vertices of an edge of the body.
double shortest_edge(Brep_Model& m, int brep)
{
    double shortest = 1e30;
    for (int f : faces_of(m, brep)) {
        const GCO_Face* face = m.rec<GCO_Face>(f);
        for (size_t k = 0; k < face_entry_count(face); ++k) {
            const GCO_Edge* e = m.rec<GCO_Edge>(face->edgeptr[k]);
            const Vec3 a = m.rec<GCO_Vertex>(e->vertid[0])->org;
            const Vec3 b = m.rec<GCO_Vertex>(e->vertid[1])->org;
            shortest = std::min(shortest, std::hypot(a.x - b.x, a.y - b.y, a.z - b.z));
        }
    }
    return shortest;
}

// --- Prisms of height 4 over a base polygon (counter-clockwise from above); each face's normal
// points outwards. order: the faces' place in the brep's list (0 bottom, 1 top, 2 + k the side on
// base edge k).
struct Prism {
    Brep_Model m;
    int brep = -1;
    Prism(const std::vector<Vec3>& base, const std::vector<int>& order)
    {
        Sheet_Builder b(&m, true);
        const double h = 4.0;
        std::vector<Vec3> bottom(base.rbegin(), base.rend()), top;
        for (const Vec3& p : base) top.push_back(Vec3{p.x, p.y, h});
        std::vector<int> made;
        made.push_back(b.polygon(bottom, Vec3{0, 0, 0}, Vec3{0, 1, 0}, Vec3{1, 0, 0},
                                 sew_fixtures::Curve_Kind::string, false));
        made.push_back(b.polygon(top, Vec3{0, 0, h}, Vec3{1, 0, 0}, Vec3{0, 1, 0},
                                 sew_fixtures::Curve_Kind::string, false));
        for (size_t k = 0; k < base.size(); ++k) {
            const Vec3 p = base[k], q = base[(k + 1) % base.size()];
            const double l = std::hypot(q.x - p.x, q.y - p.y);
            const Vec3 u{(q.x - p.x) / l, (q.y - p.y) / l, 0};
            made.push_back(b.polygon({p, q, Vec3{q.x, q.y, h}, Vec3{p.x, p.y, h}}, p, u,
                                     Vec3{0, 0, 1}, sew_fixtures::Curve_Kind::string, false));
        }
        std::vector<int> listed;
        for (int k : order) listed.push_back(made[static_cast<size_t>(k)]);
        brep = b.body(listed, GCO_BREP);
        b.finish();
    }
};

// A rectangle 8 x 8 with two sides of 0.25 at two corners: a prism over it has two side faces
// 0.25 wide.
const std::vector<Vec3> TWO_SHORT_SIDES = {{0, 0, 0}, {8, 0, 0}, {8, 7.75, 0},
                                           {8, 8, 0}, {0, 8, 0}, {0, 7.75, 0}};

TEST(ShortEdges, EveryShortEdgeGoesAndItsThinSideFacesMergeWhateverTheFaceOrder)
{
    const std::vector<std::vector<int>> orders = {
        {0, 1, 2, 3, 4, 5, 6, 7}, // bottom and top first: the thin sides go later in the list
        {4, 7, 0, 1, 2, 3, 5, 6}, // the thin sides first: removed at and before the scan
        {7, 6, 5, 4, 3, 2, 1, 0},
        {2, 4, 1, 7, 3, 0, 6, 5},
    };
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        Prism p(TWO_SHORT_SIDES, order);
        ASSERT_EQ(delete_short_edges_with_thin_check(&p.m.block, p.brep, 0.5), 0);
        const auto counts = sew_fixtures::count_topology(p.m.block, {p.brep});
        EXPECT_EQ(counts.faces, 6);
        EXPECT_EQ(counts.edges, 12);
        EXPECT_EQ(counts.vertices, 8);
        EXPECT_TRUE(sew_fixtures::edges_used_twice_oppositely(p.m.block, {p.brep}));
        EXPECT_GE(shortest_edge(p.m, p.brep), 4.0);
        for (int f : faces_of(p.m, p.brep)) EXPECT_EQ(p.m.rec<GCO_Face>(f)->nedges[0], 4);
    }
}

// A shell that lists a face twice (A, A or A, B, A): the face is scanned once, its short edges
// collapsed as when it is listed once, and the scan ends.
TEST(ShortEdges, AShellThatListsAFaceTwiceHasItScannedOnce)
{
    const std::vector<std::vector<int>> orders = {{0, 0}, {0, 1, 0}, {1, 0, 1, 0}};
    for (const auto& order : orders) {
        SCOPED_TRACE(::testing::PrintToString(order));
        Prism p(TWO_SHORT_SIDES, order);
        const std::vector<int> listed = faces_of(p.m, p.brep);
        ASSERT_EQ(delete_short_edges_with_thin_check(&p.m.block, p.brep, 0.5), 0);
        // The bottom (and the top, when listed) lost their two short sides.
        for (int f : listed) EXPECT_EQ(p.m.rec<GCO_Face>(f)->nedges[0], 4) << f;
    }
}

TEST(ShortEdges, AnEdgeExactlyTheToleranceLongStays)
{
    Prism p(TWO_SHORT_SIDES, {0, 1, 2, 3, 4, 5, 6, 7});
    ASSERT_EQ(delete_short_edges_with_thin_check(&p.m.block, p.brep, 0.25), 0);
    const auto counts = sew_fixtures::count_topology(p.m.block, {p.brep});
    EXPECT_EQ(counts.faces, 8);
    EXPECT_EQ(counts.edges, 18);
    EXPECT_EQ(counts.vertices, 12);
    EXPECT_DOUBLE_EQ(shortest_edge(p.m, p.brep), 0.25);
}

// --- One face of an open body: an 8 x 8 square whose left side has a piece 0.25 long at its top.
struct Notched_Square {
    Brep_Model m;
    int face = -1, brep = -1, short_edge = -1;
    explicit Notched_Square(bool long_way_arc)
    {
        Sheet_Builder b(&m, true);
        face = b.polygon({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}, {0, 7.75, 0}},
                         sew_fixtures::origin(), sew_fixtures::x_axis(), sew_fixtures::y_axis(),
                         sew_fixtures::Curve_Kind::string, false);
        brep = b.body({face}, GCO_OPEN_SOLID);
        b.finish();
        short_edge = m.rec<GCO_Face>(face)->edgeptr[3];
        if (!long_way_arc) return;
        // The arc from (0, 8) round the left to (0, 7.75): its ends 0.25 apart, its middle 4 away.
        const double cx = -2.0, r = std::hypot(2.0, 0.125), a = std::atan2(0.125, 2.0);
        const double centre[3] = {cx, 7.875, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        GCO_Data& curve = m.block.gco_data[m.rec<GCO_Edge>(short_edge)->curvid];
        free_gco_entity(m.block.gco_data, m.rec<GCO_Edge>(short_edge)->curvid);
        curve.header->entity_type = GCO_CONIC;
        curve.entity = create_conic(GCO_CONIC_ARC, centre, r, a, 2 * M_PI - a, orient);
    }
};

TEST(ShortEdges, AnEdgeIsMeasuredAlongItsCurveAndOneOfOneFaceWhateverItsSense)
{
    struct Case {
        const char* name;
        bool arc;
        int dirn;
        bool collapsed;
    } cases[] = {
        {"straight, face forwards", false, 1, true},
        {"straight, face backwards", false, -1, true},
        {"nearly closed arc", true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Notched_Square s(c.arc);
        s.m.rec<GCO_Face>(s.face)->dirn = c.dirn;
        ASSERT_EQ(delete_short_edges_with_thin_check(&s.m.block, s.brep, 0.5), 0);
        EXPECT_EQ(s.m.rec<GCO_Face>(s.face)->nedges[0], c.collapsed ? 4 : 5);
        EXPECT_EQ(type_of(s.m, s.short_edge), c.collapsed ? 0 : GCO_EDGE);
    }
}

TEST(ShortEdges, AnEdgeThatCannotBeCollapsedIsReportedAndTheScanGoesOn)
{
    Notched_Square s(false);
    // The short edge names a second face that does not use it: the collapse refuses.
    GCO_Edge* e = s.m.rec<GCO_Edge>(s.short_edge);
    e->nface = 2;
    e->faceid[1] = s.brep;
    quillon_test::Progress_Capture capture;
    int rc = -1;
    const std::string log =
        capture.written([&] { rc = delete_short_edges_with_thin_check(&s.m.block, s.brep, 0.5); });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(log, "Error in deletion of short edge " + std::to_string(s.short_edge) + "\n");
    EXPECT_EQ(s.m.rec<GCO_Face>(s.face)->nedges[0], 5);
}

TEST(ShortEdges, ATinyTriangleGoesWholeAndTheBodyIsLeftWithoutFaces)
{
    Brep_Model m;
    Sheet_Builder b(&m, true);
    const int face = b.polygon({{0, 0, 0}, {0.2, 0, 0}, {0, 0.2, 0}}, sew_fixtures::origin(),
                               sew_fixtures::x_axis(), sew_fixtures::y_axis(),
                               sew_fixtures::Curve_Kind::string, false);
    const int brep = b.body({face}, GCO_BREP);
    b.finish();
    ASSERT_EQ(delete_short_edges_with_thin_check(&m.block, brep, 0.5), 0);
    ASSERT_EQ(type_of(m, brep), GCO_BREP);
    EXPECT_EQ(m.rec<GCO_Brep>(brep)->nfaces[0], 0);
    for (int id = 1; id < brep; ++id) EXPECT_EQ(type_of(m, id), 0) << id;
}

// --- Lens faces: F between the straight edge e0 from A (0, 0) to B (8, 0) and a bowed edge e1;
// with a neighbour, N is the square A B (8, 8) (0, 8) that uses e0 forwards.
enum class Bow { string_ab, string_ba, pcurve_uniform, pcurve_stalled };

struct Lens {
    Brep_Model m;
    int a = -1, b = -1, e0 = -1, e1 = -1, n = -1, f = -1, brep = -1;
    Lens(Bow bow, bool neighbour, double sag = 0.05)
    {
        Sheet_Builder s(&m, true);
        if (neighbour)
            n = s.polygon({{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}}, sew_fixtures::origin(),
                          sew_fixtures::x_axis(), sew_fixtures::y_axis(),
                          sew_fixtures::Curve_Kind::string, false);
        a = s.vertex(Vec3{0, 0, 0});
        b = s.vertex(Vec3{8, 0, 0});
        e0 = s.edge(a, b, sew_fixtures::Curve_Kind::string);
        const bool reversed = bow == Bow::string_ba;
        e1 = bowed_edge(s, bow, sag, reversed ? b : a, reversed ? a : b);
        f = s.put(GCO_FACE, nullptr);
        // The lens lies below the x axis, its normal -z: the plane's axes y then x.
        const Vec3 o{0, 0, 0}, u{0, 1, 0}, v{1, 0, 0};
        const int plane =
            s.put(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, -1.0, 0.0, &o.x, &u.x, &v.x));
        GCO_Face* face = create_face(GCO_FACE_FULL, 0, plane, 1, 2, 1);
        face->nedges[0] = 2;
        face->edgeptr[0] = e0;
        face->direction[0] = -1; // B to A
        face->edgeptr[1] = e1;
        face->direction[1] = reversed ? -1 : 1; // A to B
        m.block.gco_data[f].entity = face;
        for (int e : {e0, e1}) {
            GCO_Edge* edge = m.rec<GCO_Edge>(e);
            edge->faceid[edge->nface++] = f;
        }
        brep = neighbour ? s.body({n, f}, GCO_BREP) : s.body({f}, GCO_BREP);
        s.finish();
    }
    static int bowed_edge(Sheet_Builder& s, Bow bow, double sag, int v0, int v1)
    {
        const Vec3 p = s.m->rec<GCO_Vertex>(v0)->org, q = s.m->rec<GCO_Vertex>(v1)->org;
        const double mid[3] = {4, -sag, 0};
        int curve = 0;
        if (bow == Bow::string_ab || bow == Bow::string_ba) {
            const double pts[9] = {p.x, p.y, p.z, mid[0], mid[1], mid[2], q.x, q.y, q.z};
            curve =
                s.put(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 3, pts, GCO_STRING_END));
        } else {
            // Degree 1 through the middle, or standing at B for all but the first 1/1000 of its
            // parameters.
            const bool stalled = bow == Bow::pcurve_stalled;
            const double pts[12] = {
                p.x, p.y, p.z, 1, stalled ? q.x : mid[0], stalled ? q.y : mid[1], 0, 1,
                q.x, q.y, q.z, 1};
            const double knots[3] = {0, stalled ? 0.001 : 0.5, 1}, o[3] = {0, 0, 0},
                         ext[2] = {0, 1};
            curve = s.put(GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 1, 3, pts, knots, o, 0, ext,
                                                    0, 0, 0, 0, 0));
        }
        const int32_t faces[2] = {-1, -1}, verts[2] = {v0, v1};
        const int id = s.put(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, verts));
        add_vertex_edge(&s.m->block, v0, id);
        add_vertex_edge(&s.m->block, v1, id);
        return id;
    }
    GCO_Face* neighbour() { return m.rec<GCO_Face>(n); }
    bool vertex_lists(int v, int edge)
    {
        const GCO_Vertex* r = m.rec<GCO_Vertex>(v);
        return std::find(r->edgelist, r->edgelist + r->ncurves, edge) != r->edgelist + r->ncurves;
    }
};

TEST(ThinFaces, AThinFaceMergesAcrossItsFirstEdgeWithTheSenseCarried)
{
    struct Case {
        Bow bow;
        int sense; // of the neighbour's entry: -(d0 d1 old), old +1, d0 -1
    } cases[] = {{Bow::string_ab, 1}, {Bow::string_ba, -1}, {Bow::pcurve_uniform, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.bow));
        Lens l(c.bow, true);
        const int curve0 = l.m.rec<GCO_Edge>(l.e0)->curvid;
        const int surface = l.m.rec<GCO_Face>(l.f)->surfid;
        ASSERT_EQ(remove_thin_two_edge_face(&l.m.block, l.brep, l.f, 0.25), 0);
        EXPECT_EQ(faces_of(l.m, l.brep), std::vector<int>{l.n});
        EXPECT_EQ(l.neighbour()->edgeptr[0], l.e1);
        EXPECT_EQ(l.neighbour()->direction[0], c.sense);
        EXPECT_NE(l.neighbour()->edgecurve[0], nullptr); // keeps its (u,v) curve
        const GCO_Edge* e1 = l.m.rec<GCO_Edge>(l.e1);
        EXPECT_EQ(e1->faceid[0], l.n);
        for (int id : {l.f, surface, l.e0, curve0}) EXPECT_EQ(type_of(l.m, id), 0) << id;
        EXPECT_FALSE(l.vertex_lists(l.a, l.e0));
        EXPECT_FALSE(l.vertex_lists(l.b, l.e0));
        EXPECT_TRUE(l.vertex_lists(l.a, l.e1));
    }
}

TEST(ThinFaces, AThinFaceWhoseFirstEdgeIsOpenLeavesItsSecondToTheNeighbour)
{
    // The lens entered from its bowed edge, which no other face uses: nothing to merge into, so
    // the straight edge gives the lens up and stays with the square; the bowed edge goes.
    Lens l(Bow::string_ab, true);
    GCO_Face* lens = l.m.rec<GCO_Face>(l.f);
    std::swap(lens->edgeptr[0], lens->edgeptr[1]);
    std::swap(lens->direction[0], lens->direction[1]);
    std::swap(lens->edgecurve[0], lens->edgecurve[1]);
    const int bowed_curve = l.m.rec<GCO_Edge>(l.e1)->curvid;
    ASSERT_EQ(remove_thin_two_edge_face(&l.m.block, l.brep, l.f, 0.25), 0);
    EXPECT_EQ(faces_of(l.m, l.brep), std::vector<int>{l.n});
    const GCO_Edge* straight = l.m.rec<GCO_Edge>(l.e0);
    EXPECT_EQ(straight->nface, 1);
    EXPECT_EQ(straight->faceid[0], l.n);
    EXPECT_EQ(straight->faceid[1], -1);
    EXPECT_EQ(l.neighbour()->edgeptr[0], l.e0);
    for (int id : {l.f, l.e1, bowed_curve}) EXPECT_EQ(type_of(l.m, id), 0) << id;
    for (int v : {l.a, l.b}) {
        EXPECT_TRUE(l.vertex_lists(v, l.e0)) << v;
        EXPECT_FALSE(l.vertex_lists(v, l.e1)) << v;
    }
}

TEST(ThinFaces, AFaceIsLeftAsItWasWhenNotThinOrTheNeighbourCannotTakeTheEdge)
{
    struct Case {
        const char* name;
        Bow bow;
        double sag;
        bool neighbour_has_e1;
    } cases[] = {
        {"bowed farther than 1.01 x", Bow::string_ab, 0.4, false},
        {"every sample near an end of the other curve", Bow::pcurve_stalled, 0.05, false},
        {"neighbour already uses the second edge", Bow::string_ab, 0.05, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lens l(c.bow, true, c.sag);
        if (c.neighbour_has_e1) l.neighbour()->edgeptr[2] = l.e1;
        const int before = l.neighbour()->direction[0];
        ASSERT_EQ(remove_thin_two_edge_face(&l.m.block, l.brep, l.f, 0.25), 0);
        EXPECT_EQ(faces_of(l.m, l.brep), (std::vector<int>{l.n, l.f}));
        EXPECT_EQ(l.neighbour()->edgeptr[0], l.e0);
        EXPECT_EQ(l.neighbour()->direction[0], before);
        EXPECT_EQ(type_of(l.m, l.e0), GCO_EDGE);
        EXPECT_TRUE(l.vertex_lists(l.a, l.e0));
    }
}

TEST(ThinFaces, TheBodysOnlyFaceGoesWholeAndEachRemovalIsLogged)
{
    Lens l(Bow::string_ab, false);
    const int curve0 = l.m.rec<GCO_Edge>(l.e0)->curvid, curve1 = l.m.rec<GCO_Edge>(l.e1)->curvid;
    const int surface = l.m.rec<GCO_Face>(l.f)->surfid;
    reset_topology_edit_log();
    topology_edit_log_on = 1;
    ASSERT_EQ(merge_thin_two_edge_faces(&l.m.block, l.brep, 0.25), 0);
    topology_edit_log_on = 0;
    const GCO_Brep* brep = l.m.rec<GCO_Brep>(l.brep);
    ASSERT_EQ(type_of(l.m, l.brep), GCO_BREP); // the record stays, with no face
    EXPECT_EQ(brep->nfaces[0], 0);
    for (int id : {l.a, l.b, l.e0, l.e1, curve0, curve1, surface, l.f})
        EXPECT_EQ(type_of(l.m, id), 0) << id;
    struct Node {
        int id, flag, type;
    } want[] = {{curve0, 2, GCO_STRING}, {l.e0, 2, GCO_EDGE},     {l.a, 1, GCO_VERTEX},
                {l.b, 1, GCO_VERTEX},    {curve1, 2, GCO_STRING}, {l.e1, 2, GCO_EDGE},
                {surface, 2, GCO_PLANE}, {l.f, 2, GCO_FACE}};
    ASSERT_EQ(topology_edit_log.nodes.size(), std::size(want));
    for (size_t k = 0; k < std::size(want); ++k) {
        EXPECT_EQ(topology_edit_log.nodes[k].gco_id, want[k].id) << k;
        EXPECT_EQ(topology_edit_log.nodes[k].flag, want[k].flag) << k;
        EXPECT_EQ(topology_edit_log.nodes[k].entity_type, want[k].type) << k;
    }
    reset_topology_edit_log();
}

TEST(ThinFaces, CurvesAreSampledByKnotSpanOrOverTheirRange)
{
    Brep_Model m;
    Sheet_Builder s(&m, false);
    const double cubic[16] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 1, 0, 1, 3, 0, 0, 1};
    const double bezier_knots[6] = {0, 0, 0, 1, 1, 1}, o[3] = {0, 0, 0}, ext[2] = {0, 1};
    const int pcurve = s.put(GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 3, 4, cubic, bezier_knots,
                                                       o, 0, ext, 0, 0, 0, 0, 0));
    const double centre[3] = {0, 0, 0}, orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const int arc = s.put(GCO_CONIC, create_conic(GCO_CONIC_ARC, centre, 2.0, 0.0, 1.5, orient));
    const double pts[9] = {0, 0, 0, 1, 0, 0, 2, 1, 0};
    const int string =
        s.put(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 3, pts, GCO_STRING_END));
    s.finish();

    std::vector<double> got;
    ASSERT_TRUE(thin_face_curve_samples(&m.block, pcurve, &got));
    // g = 6: 0.0001, then a third of a step of (1 - 0.0001) / 6, five steps, the last step cut to
    // 0.666 of one, and 0.9999.
    const double h = 0.9999 / 6;
    const std::vector<double> want = {
        0.0001,          0.05565, 0.05565 + h,        0.05565 + 2 * h, 0.05565 + 3 * h,
        0.05565 + 4 * h, 0.8889,  0.8889 + 0.666 * h, 0.9999};
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-12) << k;

    ASSERT_TRUE(thin_face_curve_samples(&m.block, arc, &got));
    EXPECT_EQ(got.size(), 13u);
    EXPECT_NEAR(got.front(), 0.00015, 1e-12);
    EXPECT_NEAR(got.back(), 1.49985, 1e-12);
    // A string runs over its points' own parameters, 0 to 2 here.
    ASSERT_TRUE(thin_face_curve_samples(&m.block, string, &got));
    EXPECT_EQ(got.size(), 13u);
    EXPECT_NEAR(got.back(), 1.9998, 1e-12);
}

TEST(ThinFaces, ABowedPolylineIsTestedOverAllItsSegments)
{
    // The bowed side a polyline whose first segment stays within 0.05 of e0 and whose next point
    // lies 0.6 away: not thin, although its first segment alone would be.
    Lens l(Bow::string_ab, true);
    GCO_Data& curve = l.m.block.gco_data[l.m.rec<GCO_Edge>(l.e1)->curvid];
    free_gco_entity(l.m.block.gco_data, l.m.rec<GCO_Edge>(l.e1)->curvid);
    const double pts[12] = {0, 0, 0, 4, -0.05, 0, 6, -0.6, 0, 8, 0, 0};
    curve.entity = create_string(GCO_STRING_POINT_ARRAY, 4, pts, GCO_STRING_END);
    ASSERT_EQ(remove_thin_two_edge_face(&l.m.block, l.brep, l.f, 0.25), 0);
    EXPECT_EQ(faces_of(l.m, l.brep), (std::vector<int>{l.n, l.f}));
}

} // namespace
