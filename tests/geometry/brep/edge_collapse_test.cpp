// Collapsing edges into a vertex, removing sliver faces, and putting a vertex
// at the common point of its edge curves.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/brep/edge_collapse.h"
#include "geometry/brep/vertex_position.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;

namespace {

// A closed circle edge alone in the loop of face `lone`, which shares the
// solid with a square face.
struct Lone_Face {
    Model m;
    int v, circle, lone, other;
    explicit Lone_Face(bool with_other)
    {
        v = m.vertex(1, 0, 0);
        circle = m.edge(GCO_CONIC, geom1_test::make_conic('a', 1, 0, 0, 2 * kPi), v, v);
        lone = m.face(m.add(GCO_PLANE, plane_xy()), {1}, {circle});
        std::vector<int> faces{lone};
        if (with_other) {
            const int a = m.vertex(5, 0, 0), b = m.vertex(6, 0, 0), c = m.vertex(6, 1, 0);
            const int e1 = m.line_edge(a, b), e2 = m.line_edge(b, c), e3 = m.line_edge(c, a);
            other = m.face(m.add(GCO_PLANE, plane_xy()), {3}, {e1, e2, e3});
            faces.push_back(other);
        }
        m.link();
        m.solid(faces);
    }
};

} // namespace

TEST(CollapseEdge, EdgeAloneInItsFaceGoesWithTheFace)
{
    Lone_Face two(true);
    ASSERT_EQ(collapse_edge(&two.m.b, two.circle, two.v), 0);
    EXPECT_EQ(two.m.type(two.lone), 0);
    EXPECT_EQ(two.m.type(two.circle), 0);
    EXPECT_EQ(two.m.type(two.v), 0); // left without edges
    EXPECT_EQ(two.m.type(0), GCO_OPEN_SOLID);
    EXPECT_EQ(two.m.rec<GCO_Brep>(0)->nfaces[0], 1);
    // the only face of a one-shell solid: the solid goes too
    Lone_Face one(false);
    ASSERT_EQ(collapse_edge(&one.m.b, one.circle, one.v), 0);
    EXPECT_EQ(one.m.type(0), 0);
}

TEST(CollapseEdge, BothFacesLoseTheEntryAndTheVerticesMerge)
{
    Model m;
    Box box;
    box.build(m);
    const int e = box.edge_between(m, 0, 1); // bottom and front faces
    const std::vector<int> kept_before = m.edges_of(box.v[0]);
    const std::vector<int> gone_before = m.edges_of(box.v[1]);
    ASSERT_EQ(collapse_edge(&m.b, e, box.v[1]), 0);
    for (int f : {box.faces[0], box.faces[2]}) {
        EXPECT_EQ(m.rec<GCO_Face>(f)->nedges[0], 3);
        for (int id : m.entries_of(f)) EXPECT_NE(id, e);
    }
    std::vector<int> expected;
    for (int id : kept_before)
        if (id != e) expected.push_back(id);
    for (int id : gone_before)
        if (id != e) expected.push_back(id);
    EXPECT_EQ(m.edges_of(box.v[0]), expected);
    for (int id : gone_before) {
        if (id == e) continue;
        const GCO_Edge* r = m.rec<GCO_Edge>(id);
        EXPECT_TRUE(r->vertid[0] == box.v[0] || r->vertid[1] == box.v[0]) << id;
    }
    EXPECT_EQ(m.type(box.v[1]), 0);
    EXPECT_EQ(m[box.v[1]].he_id, -1);
    EXPECT_EQ(m.type(e), 0);
    EXPECT_EQ(m.type(e - 1), 0); // its curve
    EXPECT_EQ(m[e - 1].tg_id, -999);
    EXPECT_NEAR(m.rec<GCO_Vertex>(box.v[0])->org.x, 0.0, 0.0);
}

TEST(CollapseEdge, RefusesWhatItCannotCollapse)
{
    Model m;
    Box box;
    box.build(m);
    const int e = box.edge_between(m, 0, 1);
    EXPECT_EQ(collapse_edge(&m.b, e, box.v[2]), -1); // gone is no end of it
    m.rec<GCO_Edge>(e)->nface = 3;
    EXPECT_EQ(collapse_edge(&m.b, e, box.v[1]), -1);
    EXPECT_EQ(m.rec<GCO_Face>(box.faces[0])->nedges[0], 4);
    EXPECT_EQ(m.type(box.v[1]), GCO_VERTEX);
}

TEST(CollapseEdge, AtADegenerateCornerTheEntryBecomesANullEntryWithAStraightLine)
{
    // The triangle S(u, v) = (u, u v, 0): its u = 0 side is the pole A. A short
    // edge from A' to A closes the loop along that side.
    Model m;
    const std::vector<double> K{0, 1};
    GCO_Psurface* ps = make_net(1, 1, K, K, [](int i, int j) {
        return std::vector<double>{1.0 * j, 1.0 * i * j, 0};
    });
    const int surface = m.add(GCO_PSURFACE, ps);
    const int A = m.vertex(0, 0, 0), B = m.vertex(1, 0, 0), C = m.vertex(1, 1, 0),
              A2 = m.vertex(1e-4, 1e-4, 0);
    const int e1 = m.line_edge(A, B), e2 = m.line_edge(B, C), e3 = m.line_edge(C, A2),
              e4 = m.line_edge(A2, A);
    const int face = m.face(surface, {4}, {e1, e2, e3, e4});
    GCO_Face* f = m.rec<GCO_Face>(face);
    f->edgecurve[0] = uv_line(0, 0, 1, 0);
    f->edgecurve[1] = uv_line(1, 0, 1, 1);
    f->edgecurve[2] = uv_line(1, 1, 0, 1);
    f->edgecurve[3] = uv_line(0.01, 0.99, 0.02, 0.01);
    m.link();
    m.solid({face});
    ASSERT_EQ(collapse_edge(&m.b, e4, A2), 0);
    EXPECT_EQ(m.entries_of(face), (std::vector<int>{e1, e2, e3, 0}));
    const GCO_Pcurve* line = f->edgecurve[3];
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->degree, 1);
    // from the end of e3's curve to the start of e1's
    EXPECT_EQ(line->points[0], 0.0);
    EXPECT_EQ(line->points[1], 1.0);
    EXPECT_EQ(line->points[4], 0.0);
    EXPECT_EQ(line->points[5], 0.0);
    EXPECT_EQ(m.rec<GCO_Edge>(e3)->vertid[1], A);
    EXPECT_EQ(m.edges_of(A), (std::vector<int>{e1, e3}));
    EXPECT_EQ(m.type(A2), 0);
}

TEST(RemoveSmallFace, TwoEdgeSliverGoesAndItsNeighboursCloseThroughTheMergedVertex)
{
    // Sliver S between a and b (1e-4 apart) of edges s1 (a to b) and s2 (b to a);
    // face F1 runs p, a, b, q and face F2 r, b, a, t.
    Model m;
    const int a = m.vertex(0, 0, 0), b = m.vertex(1e-4, 0, 0), p = m.vertex(-1, 1, 0),
              q = m.vertex(1, 1, 0), r = m.vertex(1, -1, 0), t = m.vertex(-1, -1, 0);
    const int s1 = m.line_edge(a, b), s2 = m.line_edge(b, a);
    const int x1 = m.line_edge(p, a), x2 = m.line_edge(b, q), x3 = m.line_edge(q, p);
    const int y1 = m.line_edge(r, b), y2 = m.line_edge(a, t), y3 = m.line_edge(t, r);
    const int f1 = m.face(m.add(GCO_PLANE, plane_xy()), {4}, {x1, s1, x2, x3});
    const int f2 = m.face(m.add(GCO_PLANE, plane_xy()), {4}, {y1, s2, y2, y3});
    const int sliver_plane = m.add(GCO_PLANE, plane_xy());
    const int sliver = m.face(sliver_plane, {2}, {s1, s2}, {-1, -1});
    m.link();
    m.solid({f1, f2, sliver});
    ASSERT_EQ(remove_small_face(&m.b, sliver, 1e-3), 0);
    for (int id : {sliver, sliver_plane, s1, s2, s1 - 1, s2 - 1, b}) EXPECT_EQ(m.type(id), 0) << id;
    EXPECT_EQ(m.entries_of(f1), (std::vector<int>{x1, x2, x3}));
    EXPECT_EQ(m.entries_of(f2), (std::vector<int>{y1, y2, y3}));
    EXPECT_EQ(m.rec<GCO_Edge>(x2)->vertid[0], a); // p, a, q: closed through a
    EXPECT_EQ(m.rec<GCO_Edge>(y1)->vertid[1], a); // r, a, t
    EXPECT_EQ(m.edges_of(a), (std::vector<int>{x1, y2, x2, y1}));
    EXPECT_EQ(m.rec<GCO_Brep>(0)->nfaces[0], 2);
}

TEST(RemoveSmallFace, RefusesFacesThatAreNotSmall)
{
    Model m;
    Box box;
    box.build(m);
    EXPECT_EQ(remove_small_face(&m.b, box.faces[0], 10.0), -1); // four entries
    const int a = m.vertex(0, 0, 0), b = m.vertex(0.5, 0, 0);
    const int e1 = m.line_edge(a, b), e2 = m.line_edge(b, a);
    const int f = m.face(m.add(GCO_PLANE, plane_xy()), {2}, {e1, e2});
    m.link();
    EXPECT_EQ(remove_small_face(&m.b, f, 0.1), -1); // edges longer than tol
    const int loop = m.face(m.add(GCO_PLANE, plane_xy()), {1}, {-a});
    EXPECT_EQ(remove_small_face(&m.b, loop, 10.0), -1); // a vertex loop never counts
    EXPECT_EQ(m.type(f), GCO_FACE);
}

namespace {

// A vertex V with edge E1 starting at it on the line y = 0 (a string from
// x = -0.5 to 2) and edge E2 ending at it on a line through (0, 2, 0) and
// (0, -0.5, 0) rotated by `angle` about z (0: the y axis). Both in one face.
struct Corner {
    Model m;
    int V, E1, E2;
    Corner(const Vec3& at, double angle = 0.0, bool shared_face = true)
    {
        V = m.vertex(at.x, at.y, at.z);
        const int a = m.vertex(2, 0, 0), b = m.vertex(2 * -std::sin(angle), 2 * std::cos(angle), 0);
        E1 = m.edge(GCO_STRING, line_string(-0.5, 0, 0, 2, 0, 0), V, a);
        E2 = m.edge(GCO_STRING,
                    line_string(2 * -std::sin(angle), 2 * std::cos(angle), 0, 0.5 * std::sin(angle),
                                -0.5 * std::cos(angle), 0),
                    b, V);
        const int plane = m.add(GCO_PLANE, plane_xy());
        m.face(plane, {2}, {E1, E2});
        const int f2 = m.face(plane, {1}, {E2});
        m.link();
        if (!shared_face) m.rec<GCO_Edge>(E2)->faceid[0] = f2;
        add_vertex_tol(m, V, 1e-6);
    }
    const double* string_points(int edge)
    {
        return m.rec<GCO_String>(edge - 1)->sections[0].points;
    }
};

} // namespace

TEST(FixVertexPosition, WithinTolTheVertexStaysAndTheCurvesAreCutAtItsFeet)
{
    Corner c(Vec3{0, 1e-4, 0});
    EXPECT_EQ(fix_vertex_position(&c.m.b, c.V, 0.001), 0);
    EXPECT_EQ(c.m.rec<GCO_Vertex>(c.V)->org.y, 1e-4);
    const double* p1 = c.string_points(c.E1); // starts at V: the part before the foot goes
    EXPECT_NEAR(p1[0], 0.0, 1e-12);
    EXPECT_NEAR(p1[3], 2.0, 1e-12);
    const double* p2 = c.string_points(c.E2); // ends at V: the part after it goes
    EXPECT_NEAR(p2[1], 2.0, 1e-12);
    EXPECT_NEAR(p2[4], 1e-4, 1e-12);
    EXPECT_EQ(vertex_tol(c.m, c.V), 1e-6);
}

TEST(FixVertexPosition, FarFromTwoCrossingCurvesTheVertexGoesToTheirMeetingPoint)
{
    // Feet (0.01, 0, 0) and (0, 0.01, 0): H, their box centre, lies 0.005 off
    // both lines; A, the lines' meeting point, and B (A with its own feet) lie
    // on both. H is worse than A and is refused; B is taken.
    Corner c(Vec3{0.01, 0.01, 0});
    EXPECT_EQ(fix_vertex_position(&c.m.b, c.V, 0.001), 0);
    const Vec3 o = c.m.rec<GCO_Vertex>(c.V)->org;
    EXPECT_NEAR(o.x, 0.0, 1e-9);
    EXPECT_NEAR(o.y, 0.0, 1e-9);
    EXPECT_NEAR(c.string_points(c.E1)[0], 0.0, 1e-9);
    EXPECT_NEAR(c.string_points(c.E2)[4], 0.0, 1e-9);
    EXPECT_NEAR(vertex_tol(c.m, c.V), 1e-6, 1e-9); // a spread of 0 raises nothing
}

TEST(FixVertexPosition, ParallelCurvesTakeTheCentreOfTheFeet)
{
    // E1 on y = 0 starts at V, E2 on y = 0.002 ends there. V at (0.3, 0.0015):
    // feet 0.0015 and 0.0005 away. The pair estimate is the feet's midpoint,
    // which H equals and B cannot better: H = (0.3, 0.001) is taken.
    Model m;
    const int V = m.vertex(0.3, 0.0015, 0), a = m.vertex(2, 0, 0), b = m.vertex(2, 0.002, 0);
    const int E1 = m.edge(GCO_STRING, line_string(-0.5, 0, 0, 2, 0, 0), V, a);
    const int E2 = m.edge(GCO_STRING, line_string(2, 0.002, 0, -0.5, 0.002, 0), b, V);
    m.face(m.add(GCO_PLANE, plane_xy()), {2}, {E1, E2});
    m.link();
    add_vertex_tol(m, V, 1e-6);
    EXPECT_EQ(fix_vertex_position(&m.b, V, 0.001), 0);
    const Vec3 o = m.rec<GCO_Vertex>(V)->org;
    EXPECT_NEAR(o.x, 0.3, 1e-12);
    EXPECT_NEAR(o.y, 0.001, 1e-12);
    EXPECT_NEAR(vertex_tol(m, V), 0.001, 1e-12);
    const double* p1 = m.rec<GCO_String>(E1 - 1)->sections[0].points;
    const double* p2 = m.rec<GCO_String>(E2 - 1)->sections[0].points;
    EXPECT_NEAR(p1[0], 0.3, 1e-12); // E1 now starts at the foot of H
    EXPECT_NEAR(p2[3], 0.3, 1e-12); // E2 ends there
    EXPECT_NEAR(p2[0], 2.0, 1e-12);
}

TEST(FixVertexPosition, WithoutACurvePairSharingAFaceNothingChanges)
{
    Corner c(Vec3{0.01, 0.01, 0}, 0.0, false);
    EXPECT_EQ(fix_vertex_position(&c.m.b, c.V, 0.001), 0);
    EXPECT_EQ(c.m.rec<GCO_Vertex>(c.V)->org.x, 0.01);
    EXPECT_EQ(c.string_points(c.E1)[0], -0.5); // not cut either
}

TEST(FixVertexPosition, RefusesNonVerticesAndMissingCurves)
{
    Corner c(Vec3{0, 0, 0});
    EXPECT_EQ(fix_vertex_position(&c.m.b, c.E1, 0.001), -1);
    c.m.rec<GCO_Edge>(c.E2)->curvid = -1;
    EXPECT_EQ(fix_vertex_position(&c.m.b, c.V, 0.001), -1);
}
