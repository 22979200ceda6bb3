// The vertex gap steps of the tolerance tables and the length of an edge's
// curve between its vertices.
#include <gtest/gtest.h>

#include <cmath>

#include "fixer/core/fixer_tables.h"
#include "fixer/core/tolerance_tables.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;

namespace {

// The unit box's tables measured and linked, vertex 0 moved 1e-3 along x
// off the left face and the y and z edges.
struct Moved_Box {
    Model m;
    Box box;
    Fixer_Tables t;
    // The vertex moves before anything is measured, so the gaps see its new place while the edge
    // curves keep their old ends at the origin. Linking comes last because it works from the
    // surfaces and sides that the two measuring steps write.
    Moved_Box()
    {
        box.build(m);
        m.rec<GCO_Vertex>(box.v[0])->org.x = 1e-3;
        build_fixer_tables(&m.b, 0, &t);
        eval_edge_surface_gaps(&m.b, t.nedges, t.edge_list, t.edge_data);
        eval_vertex_surface_gaps(&m.b, t.nvertices, t.vertex_list, t.vertex_data);
        link_vertex_edges(&m.b, t.nvertices, t.nedges, t.nfaces, t.vertex_data, t.edge_data);
    }
    ~Moved_Box() { free_fixer_tables(&t); }
    // Finds the entry by vertex id, since table order need not be the box's order. The reference
    // points into the tables, so a test can spoil an entry through it.
    Vertex_Data& vertex0()
    {
        for (int i = 0; i < t.nvertices; ++i)
            if (t.vertex_data[i].vertex == box.v[0]) return t.vertex_data[i];
        return t.vertex_data[0];
    }
};

} // namespace

TEST(EvalVertexMaxSurfaceGap, TheLargestDistanceNotItsSquare)
{
    Moved_Box b;
    ASSERT_EQ(eval_vertex_max_surface_gap(&b.m.b, b.t.nvertices, b.t.vertex_data), 0);
    // The distances to the three planes are 1e-3, 0 and 0, so the first gap must hold their
    // maximum; a square would read 1e-6 and fail.
    EXPECT_NEAR(b.vertex0().gaps[0], 1e-3, 1e-12);
    // A surface that cannot be projected onto fails the step.
    b.vertex0().surfaces[1] = b.box.v[1];
    EXPECT_EQ(eval_vertex_max_surface_gap(&b.m.b, b.t.nvertices, b.t.vertex_data), -1);
}

TEST(EvalVertexCurveGaps, DistancesFromTheCurvesOfTheVertexEdges)
{
    Moved_Box b;
    ASSERT_EQ(
        eval_vertex_curve_gaps(&b.m.b, b.t.nvertices, b.t.nedges, b.t.vertex_data, b.t.edge_data),
        0);
    const Vertex_Data& v = b.vertex0();
    ASSERT_EQ(v.nsurfs, 3);
    const int x_edge = b.box.edge_between(b.m, 0, 1);
    for (int k = 0; k < 3; ++k) {
        const int e = v.edges[k];
        ASSERT_GE(e, 0);
        // The move runs along the x edge, so the vertex still lies on that line; the y and z edges
        // start at the origin, 1e-3 away. Here gap k belongs to edge slot k.
        EXPECT_NEAR(v.gaps[k], b.t.edge_data[e].edge == x_edge ? 0.0 : 1e-3, 1e-12) << k;
    }
    // An edge slot naming an edge that does not end at the vertex.
    Log_Capture log;
    Vertex_Data& w = b.vertex0();
    // Edge slots hold indices into the edge table, not ids, hence the search.
    for (int e = 0; e < b.t.nedges; ++e)
        if (b.t.edge_data[e].edge == b.box.edge_between(b.m, 6, 7)) w.edges[1] = e;
    EXPECT_EQ(
        eval_vertex_curve_gaps(&b.m.b, b.t.nvertices, b.t.nedges, b.t.vertex_data, b.t.edge_data),
        -1);
    EXPECT_TRUE(log.has("error in vertex-edge ids\n"));
}

TEST(EdgeCurveLength, ByTheKindOfTheCurve)
{
    Model m;
    const int o = m.vertex(0, 0, 0), a = m.vertex(2, 0, 0), b = m.vertex(0, 2, 0),
              c = m.vertex(1, 1, 0), d = m.vertex(3, 4, 0);
    const double half_pi = 2.0 * std::atan(1.0);
    const int arc = m.edge(GCO_CONIC, geom1_test::make_conic('a', 2, 0, 0, half_pi), a, b);
    const double corner[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    const int polyline = m.edge(GCO_STRING, create_string(301, 3, corner, 304), o, c);
    const int line =
        m.edge(GCO_PCURVE, geom1_test::make_pcurve('n', 1, {0, 0, 0, 3, 4, 0}, {}, {0, 1}), o, d);
    const int on_plane = m.edge(GCO_PLANE, plane_xy(), o, d);
    const struct {
        int edge, result;
        double length;
    } cases[] = {{arc, 0, 2 * half_pi}, {polyline, 0, 2.0}, {line, 0, 5.0},
                 {on_plane, -1, -1.0},  {o, -1, -1.0},      {9999, -1, -1.0}};
    for (const auto& k : cases) {
        // Preset so that a refused edge also shows its length left untouched.
        double length = -1.0;
        EXPECT_EQ(edge_curve_length(&m.b, k.edge, &length), k.result) << k.edge;
        EXPECT_NEAR(length, k.length, 1e-9) << k.edge;
    }
}
