// The vertex and edge tables of a solid: their entries, their links, and the
// vertices measured against their surfaces.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fixer/core/fixer_tables.h"
#include "fixer/core/tolerance_tables.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;

namespace {

// The unit circle about the z axis at the given centre (the origin when null).
GCO_Conic* geom1_test_circle(const double* centre)
{
    return geom1_test::make_conic('a', 1, 0, 0, 2 * kPi, centre);
}

} // namespace

TEST(BuildVertexEdgeTables, EachEdgeAndVertexOnce)
{
    Model m;
    Box box;
    box.build(m);
    Fixer_Tables t;
    ASSERT_EQ(build_fixer_tables(&m.b, 0, &t), 0);
    EXPECT_EQ(t.nfaces, 6);
    EXPECT_EQ(t.nedges, 12);
    EXPECT_EQ(t.nvertices, 8);
    for (int f = 0; f < 6; ++f) {
        EXPECT_EQ(t.face_data[f].face, box.faces[f]);
        EXPECT_EQ(t.face_data[f].nedge_refs, 4);
        for (int s = 0; s < 4; ++s) {
            const int i = t.face_data[f].edge_index[s];
            ASSERT_GE(i, 0);
            EXPECT_EQ(t.edge_list[i], m.rec<GCO_Face>(box.faces[f])->edgeptr[s]);
        }
    }
    free_fixer_tables(&t);
    EXPECT_EQ(build_fixer_tables(&m.b, box.faces[0], &t), -1);
}

TEST(BuildVertexEdgeTables, SeamOnceAndVertexLoopsToo)
{
    // A cylinder band: loops of one closed circle edge each, joined by a seam
    // used twice by the face; a vertex loop in a second face.
    Model m;
    const int a = m.vertex(1, 0, 0), b = m.vertex(1, 0, 1), p = m.vertex(0, 0, 5);
    const double top[3] = {0, 0, 1};
    const int bottom_circle = m.edge(GCO_CONIC, geom1_test_circle(nullptr), a, a);
    const int top_circle = m.edge(GCO_CONIC, geom1_test_circle(top), b, b);
    const int seam = m.line_edge(a, b);
    const int band = m.face(m.add(GCO_CYLINDER, cylinder(1.0)), {4},
                            {bottom_circle, seam, top_circle, seam}, {1, 1, -1, -1});
    const int dot = m.face(m.add(GCO_PLANE, plane_xy()), {1}, {-p});
    m.link();
    m.solid({band, dot});
    Fixer_Tables t;
    ASSERT_EQ(build_fixer_tables(&m.b, 0, &t), 0);
    EXPECT_EQ(t.nedges, 3);
    EXPECT_EQ(t.nvertices, 3);
    EXPECT_EQ(t.vertex_list[2], p);
    EXPECT_EQ(t.face_data[0].edge_index[1], t.face_data[0].edge_index[3]);
    EXPECT_EQ(t.face_data[1].edge_index[0], -1);
    // a closed edge takes two slots of its vertex's edges
    ASSERT_EQ(eval_vertex_surface_gaps(&m.b, t.nvertices, t.vertex_list, t.vertex_data), 0);
    ASSERT_EQ(link_vertex_edges(&m.b, t.nvertices, t.nedges, t.nfaces, t.vertex_data, t.edge_data),
              0);
    const Vertex_Data& va = t.vertex_data[0];
    ASSERT_EQ(va.vertex, a);
    int circle_slots = 0;
    for (int s = 0; s < va.capacity; ++s)
        circle_slots += va.edges[s] == t.face_data[0].edge_index[0];
    EXPECT_EQ(circle_slots, 2);
    free_fixer_tables(&t);
}

TEST(EvalVertexSurfaceGaps, DistancesAndPlacesInTheBox)
{
    Log_Capture log;
    progress_log.debug_on = 1;
    // One edge of a face on the flat psurface [0,1]^2: its end at (umax, vmin),
    // its start 0.2 above the surface.
    Model m;
    const std::vector<double> K{0, 1};
    const int surface = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
                                  return std::vector<double>{1.0 * j, 1.0 * i, 0};
                              }));
    const int a = m.vertex(0.5, 0.5, 0.2), b = m.vertex(1, 0, 0);
    const int e = m.line_edge(a, b);
    m.face(surface, {1}, {e});
    m.link();
    Vertex_Data vd[2] = {};
    const int ids[2] = {a, b};
    ASSERT_EQ(eval_vertex_surface_gaps(&m.b, 2, ids, vd), 0);
    EXPECT_EQ(vd[0].nsurfs, 1);
    EXPECT_NEAR(vd[0].gaps[0], 0.2, 1e-9); // kept as measured
    EXPECT_TRUE(log.has("Found large vertex tolerance (0.040000) for vertex " + std::to_string(a)));
    EXPECT_EQ(vd[0].uv_codes[0], VERTEX_INSIDE);
    EXPECT_EQ(vd[1].uv_codes[0], VERTEX_CORNER_UMAX_VMIN);
    EXPECT_EQ(vd[1].edges[0], -1);
    free_vertex_data_lists(vd, 2);
}

TEST(EvalVertexSurfaceGaps, MoreSurfacesThanEdgesIsAnError)
{
    Log_Capture log;
    Model m;
    Box box;
    box.build(m);
    // vertex 0 keeps two of its three edges in its list
    m.rec<GCO_Vertex>(box.v[0])->ncurves = 2;
    Vertex_Data vd{};
    const int id = box.v[0];
    EXPECT_EQ(eval_vertex_surface_gaps(&m.b, 1, &id, &vd), -1);
    EXPECT_TRUE(log.has("Error in vertex " + std::to_string(id) + " surface identification\n"));
    EXPECT_EQ(vd.nsurfs, 2);
    free_vertex_data_lists(&vd, 1);
}

TEST(LinkVertexEdges, CornerCodesFromTheSidesOfTwoEdges)
{
    int surfaces[1] = {40}, codes[1] = {VERTEX_INSIDE}, edges[3] = {0, 1, -1};
    double gaps[1] = {0};
    Vertex_Data vd{1, 1, 3, surfaces, gaps, codes, edges, 0, {-1, -1, -1}, {-1, -1}};
    Edge_Data ed[2] = {};
    ed[0].surface1 = 40;
    ed[0].side1 = EDGE_SIDE_UMIN;
    ed[1].surface2 = 40;
    ed[1].surface1 = 41;
    ed[1].side2 = EDGE_SIDE_VMAX;
    Model m;
    ASSERT_EQ(link_vertex_edges(&m.b, 1, 2, 0, &vd, ed), 0);
    EXPECT_EQ(codes[0], VERTEX_CORNER_UMIN_VMAX);
    Log_Capture log;
    edges[1] = 7;
    EXPECT_EQ(link_vertex_edges(&m.b, 1, 2, 0, &vd, ed), -1);
    EXPECT_TRUE(log.has("ERROR: vertex 0 edge ref out of range (nedges=2)\n"));
}

TEST(EvalEdgeSurfaceGaps, ASecondFaceOfMinusOneMakesAOneFaceEdge)
{
    Model m;
    Box box;
    box.build(m);
    const int e = box.edge_between(m, 0, 1);
    m.rec<GCO_Edge>(e)->faceid[1] = -1;
    Edge_Data ed{};
    ASSERT_EQ(eval_edge_surface_gaps(&m.b, 1, &e, &ed), 0);
    EXPECT_EQ(m.rec<GCO_Edge>(e)->nface, 1);
    EXPECT_EQ(ed.surface2, -1);
    EXPECT_EQ(ed.edge_class, EDGE_ONE_SURFACE);
    EXPECT_EQ(ed.curve_gap2, 0.0);
    EXPECT_EQ(ed.side2, 0);
}

TEST(OrderEdgeVertexParams, UnknownPairsAreFoundAndUnorderablePairsMarked)
{
    Model m;
    const int a = m.vertex(0, 0, 0), b = m.vertex(1, 0, 0);
    const int line = m.line_edge(a, b);
    const int back = m.line_edge(b, a);
    const int hyp = m.edge(GCO_CONIC, geom1_test::make_conic('h', 1, 1, -1, 1), a, b);
    Edge_Data edges[3] = {};
    edges[0].edge = line;
    edges[1].edge = back;
    edges[2].edge = hyp;
    double pairs[6] = {-99999, -99999, 0.7, 0.2, 0.5, 0.1};
    ASSERT_EQ(order_edge_vertex_params(&m.b, 3, edges, pairs), 0);
    EXPECT_NEAR(pairs[0], 0.0, 1e-12); // found again from the vertices
    EXPECT_NEAR(pairs[1], 1.0, 1e-12);
    EXPECT_EQ(pairs[2], -99999.0); // a string edge whose end lies before its start
    EXPECT_EQ(pairs[3], -99999.0);
    EXPECT_EQ(pairs[4], -99999.0); // a hyperbola gets no ordering attempt
    EXPECT_EQ(order_edge_vertex_params(&m.b, 3, edges, nullptr), -1);
}
