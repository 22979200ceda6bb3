// Short edges: the length test and their removal from a solid.
#include <gtest/gtest.h>

#include "geometry/brep/short_edges.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;

TEST(IsSmallEdge, VerticesAndCurvePointsBothCount)
{
    Model m;
    const int a = m.vertex(1, 0, 0), b = m.vertex(1.0005, 0, 0);
    const int line = m.line_edge(a, b);
    // a full circle between coincident vertices is long
    const int circle = m.edge(GCO_CONIC, geom1_test::make_conic('a', 1, 0, 0, 2 * kPi), a, a);
    // a bulge: vertices close, the curve far from them
    const int bulge = m.edge(GCO_CONIC, geom1_test::make_conic('a', 1, 0, 0, 6.2831), a, b);
    m.link();
    EXPECT_EQ(is_small_edge(&m.b, line, 1e-3), 1);
    EXPECT_EQ(is_small_edge(&m.b, line, 1e-4), 0);
    EXPECT_EQ(is_small_edge(&m.b, circle, 1e-3), 0);
    EXPECT_EQ(is_small_edge(&m.b, bulge, 1e-3), 0);
    EXPECT_EQ(is_small_edge(&m.b, a, 1e-3), -1); // no edge
    m.rec<GCO_Edge>(line)->curvid = a;           // a curve that cannot be evaluated
    EXPECT_EQ(is_small_edge(&m.b, line, 1e-3), -1);
}

TEST(RemoveShortEdge, AFaceOfTwoShortEdgesGoesWhole)
{
    Model m;
    const int a = m.vertex(0, 0, 0), b = m.vertex(1e-4, 0, 0), p = m.vertex(-1, 1, 0),
              q = m.vertex(1, 1, 0);
    const int s1 = m.line_edge(a, b), s2 = m.line_edge(b, a);
    const int x1 = m.line_edge(p, a), x2 = m.line_edge(b, q), x3 = m.line_edge(q, p);
    const int f1 = m.face(m.add(GCO_PLANE, plane_xy()), {5}, {x1, s1, x2, x3, s2});
    const int sliver = m.face(m.add(GCO_PLANE, plane_xy()), {2}, {s1, s2}, {-1, -1});
    m.link();
    m.solid({f1, sliver});
    EXPECT_EQ(remove_short_edge(&m.b, s1, 1e-3), 0);
    EXPECT_EQ(m.type(sliver), 0);
    EXPECT_EQ(m.type(s1), 0);
    EXPECT_EQ(m.type(s2), 0);
    EXPECT_EQ(m.entries_of(f1), (std::vector<int>{x1, x2, x3}));
}

TEST(RemoveShortEdge, OtherwiseTheEdgeCollapsesIntoItsEnd)
{
    Notched_Box nb; // z: no length, from 1a to 1b, in two faces of five entries
    EXPECT_EQ(remove_short_edge(&nb.m.b, nb.z, 1e-3), 0);
    EXPECT_EQ(nb.m.type(nb.z), 0);
    EXPECT_EQ(nb.m.type(nb.v[1]), 0); // the start vertex went
    EXPECT_EQ(nb.m.rec<GCO_Edge>(nb.e01)->vertid[1], nb.v1b);
    EXPECT_EQ(nb.m.rec<GCO_Face>(nb.faces[0])->nedges[0], 4);
    EXPECT_EQ(nb.m.rec<GCO_Vertex>(nb.v1b)->org.x, 1.0);
}

TEST(RemoveShortEdge, RefusalsAndTheShortNeighbour)
{
    Model m;
    const int a = m.vertex(0, 0, 0), b = m.vertex(1.5e-3, 0, 0), c = m.vertex(1.5e-3, 1e-4, 0);
    const int mid = m.line_edge(a, b), tiny = m.line_edge(b, c), back = m.line_edge(c, a);
    const int far = m.vertex(5, 0, 0);
    const int long_edge = m.line_edge(a, far);
    const int two = m.face(m.add(GCO_PLANE, plane_xy()), {2}, {mid, tiny});
    m.face(m.add(GCO_PLANE, plane_xy()), {3}, {back, long_edge, mid});
    m.link();
    m.solid({two});
    EXPECT_EQ(remove_short_edge(&m.b, long_edge, 1e-3), -1);
    // 1.5e-3 is short at 2 tol but not at tol, its neighbour is short at tol
    EXPECT_EQ(remove_short_edge(&m.b, mid, 1e-3), -2);
    EXPECT_EQ(m.type(two), GCO_FACE);
}
