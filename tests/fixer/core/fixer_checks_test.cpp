// The checks that close each fixer pass: edges and vertices against their
// surfaces and curves, the stretch of B-spline surfaces and curves they
// overrun slightly, and the collapse of zero-length edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "fixer/core/fixer_checks.h"
#include "fixer/core/fixer_settings.h"
#include "geometry/surfaces/surface_box.h"
#include "tests/support/fixer/fixer_fixtures.h"

using namespace fixer_test;

namespace {

// Measured tables of the solid in slot 0.
struct Tables {
    // Owned by this struct: the constructor fills it and the destructor frees it, so rows taken
    // from it must not be used after the Tables object goes out of scope.
    Fixer_Tables t;
    // The build must come first, because it supplies the counts and lists that the two
    // measurements and the linking step take. Fatal ASSERT checks cannot be used in a constructor,
    // so a failure here is recorded and the test runs on.
    Tables(Model& m)
    {
        EXPECT_EQ(build_fixer_tables(&m.b, 0, &t), 0);
        EXPECT_EQ(eval_edge_surface_gaps(&m.b, t.nedges, t.edge_list, t.edge_data), 0);
        EXPECT_EQ(eval_vertex_surface_gaps(&m.b, t.nvertices, t.vertex_list, t.vertex_data), 0);
        EXPECT_EQ(
            link_vertex_edges(&m.b, t.nvertices, t.nedges, t.nfaces, t.vertex_data, t.edge_data),
            0);
    }
    ~Tables() { free_fixer_tables(&t); }
    // Linear search from a gco id to its row. It gives -1 for an id that is not listed, which the
    // collapse tests use to show that a row is gone; elsewhere the result indexes the data
    // directly, so the id must be present.
    int row_of_edge(int id)
    {
        for (int i = 0; i < t.nedges; ++i)
            if (t.edge_list[i] == id) return i;
        return -1;
    }
    int row_of_vertex(int id)
    {
        for (int i = 0; i < t.nvertices; ++i)
            if (t.vertex_list[i] == id) return i;
        return -1;
    }
};

// The flat psurface over the square [0, size]^2 at z = 0, parameters 0..1
// (degree 1).
int flat_psurface(Model& m, double size = 1.0)
{
    const std::vector<double> K{0, 1};
    // Row i sets y and column j sets x, so u runs along x and v along y: S(u, v) = (size * u, size
    // * v, 0). With size 1 a point's x and y are its parameters.
    return m.add(GCO_PSURFACE, make_net(1, 1, K, K, [size](int i, int j) {
                     return std::vector<double>{size * j, size * i, 0};
                 }));
}

// The fixer's debug lines are written to the debug channel only while fix_solid_debug is set, so
// tests that look for them need both switches on.
struct Debug_On {
    Debug_On()
    {
        fix_solid_debug = 1;
        progress_log.debug_on = 1;
    }
    ~Debug_On() { fix_solid_debug = 0; }
};

} // namespace

TEST(CheckSolidEdges, BoxMeetsItsTolerance)
{
    Model m;
    Box box;
    box.build(m);
    Tables tab(m);
    EXPECT_EQ(check_solid_edges(&m.b, tab.t.nedges, 1e-6, tab.t.edge_list, tab.t.edge_data), 0);
    for (int i = 0; i < tab.t.nedges; ++i) {
        const Edge_Data& e = tab.t.edge_data[i];
        EXPECT_EQ(e.edge_class, EDGE_SHARP);
        EXPECT_GE(e.surface1, 0);
        EXPECT_GE(e.surface2, 0);
        EXPECT_LT(e.curve_gap1, 1e-12);
        EXPECT_LT(e.surface_gap, 1e-12);
    }
}

TEST(CheckSolidEdges, AnEdgeOffItsSurfaceAndAFailedSampling)
{
    Model m;
    Box box;
    box.build(m);
    const int lifted = box.edge_between(m, 4, 5);
    // The curve sits in the slot just before its edge, hence lifted - 1.
    double* p = m.rec<GCO_String>(lifted - 1)->sections[0].points;
    // These are the z values of the string's two points. Raising both moves the whole line off the
    // top plane but keeps it in the front plane, so only one of the two surface distances becomes
    // 0.003. The change precedes the tables, whose constructor measures the gaps.
    p[2] = p[5] = 1.003;
    {
        Tables tab(m);
        Debug_On debug;
        Log_Capture log;
        progress_log.info_on = 1;
        // The result counts edges beyond the tolerance: 0.003 exceeds 1e-3 on this one edge alone.
        EXPECT_EQ(check_solid_edges(&m.b, tab.t.nedges, 1e-3, tab.t.edge_list, tab.t.edge_data), 1);
        EXPECT_NEAR(tab.t.edge_data[tab.row_of_edge(lifted)].curve_gap1, 0.003, 1e-12);
        // 0.003 off the top plane (surface A), on the front plane, 0.003 between them
        char line[160];
        std::snprintf(line, sizeof line, "Edge gco id %4d curve %4d vs surf %4d - dist %.10f\n",
                      lifted, lifted - 1, box.planes[1], 0.003);
        EXPECT_TRUE(log.has(line)) << log.text();
        std::snprintf(line, sizeof line, "                  surf %4d vs surf %4d - dist %.10f\n",
                      box.planes[1], box.planes[2], 0.003);
        EXPECT_TRUE(log.has(line)) << log.text();
    }
    // The right face's surface is no surface: its edges cannot be sampled. The
    // check reports each, goes on, and answers -1 whatever else it found.
    Tables tab(m);
    // Done after the tables are built, because their constructor expects each measurement to
    // succeed. The id now names the string's record, which is a curve.
    m.rec<GCO_Face>(box.faces[5])->surfid = lifted - 1;
    Log_Capture log;
    EXPECT_EQ(check_solid_edges(&m.b, tab.t.nedges, 1e-3, tab.t.edge_list, tab.t.edge_data), -1);
    EXPECT_TRUE(log.has("Error -1 in evaluation of edge for surfaces"));
    EXPECT_NEAR(tab.t.edge_data[tab.row_of_edge(lifted)].curve_gap1, 0.003, 1e-12);
}

TEST(CheckSolidEdges, PsurfaceOverrunBySlightlyIsStretchedToTheEdge)
{
    // An edge of one face running along u = -overrun on the flat psurface.
    struct Case {
        double overrun;
        // An overrun of 0.005 moves the minimum exactly onto the edge. The tiny 1e-7 moves it
        // further than needed, to -2e-6, and 0.02 is too far, so the range stays at 0.
        double new_umin;
    } cases[] = {{0.005, -0.005}, {1e-7, -2e-6}, {0.02, 0.0}};
    for (const Case& c : cases) {
        Model m;
        const int surface = flat_psurface(m);
        // The edge spans v = 0.2 to 0.8, inside the range, so only the u minimum can need
        // stretching.
        const int a = m.vertex(-c.overrun, 0.2, 0), b = m.vertex(-c.overrun, 0.8, 0);
        const int e = m.line_edge(a, b);
        m.face(surface, {1}, {e});
        m.link();
        Edge_Data entry{};
        Debug_On debug;
        Log_Capture log;
        progress_log.debug_on = 1;
        // Zero is expected for the 0.02 case too: an edge beyond the end of the range, yet in the
        // surface's plane, is not counted as off its surface.
        EXPECT_EQ(check_solid_edges(&m.b, 1, 1e-3, &e, &entry), 0);
        UvBox box;
        psurface_uv_box(m.rec<GCO_Psurface>(surface), &box);
        EXPECT_NEAR(box.umin, c.new_umin, 1e-9) << c.overrun;
        EXPECT_EQ(box.umax, 1.0);
        EXPECT_EQ(log.has("Surface " + std::to_string(surface) + " u extended from"),
                  c.new_umin != 0.0);
    }
}

TEST(CheckSolidVertices, VerticesOffTheirSurfacesOrCurves)
{
    Model m;
    Box box;
    box.build(m);
    Tables tab(m);
    EXPECT_EQ(check_solid_vertices(&m.b, 1e-6, tab.t.nvertices, tab.t.vertex_data, tab.t.edge_data),
              0);
    // Moved after the tables were measured, so the check has to compare the current vertex record
    // and cannot rely on the stored gaps. Only z changes, which takes the vertex 0.01 off the top
    // plane and leaves it on the side planes.
    m.rec<GCO_Vertex>(box.v[7])->org.z = 1.01;
    Debug_On debug;
    Log_Capture log;
    progress_log.debug_on = 1;
    // One vertex is counted once, although it is reported below against both a surface and an
    // edge.
    EXPECT_EQ(check_solid_vertices(&m.b, 1e-3, tab.t.nvertices, tab.t.vertex_data, tab.t.edge_data),
              1);
    const Vertex_Data& v = tab.t.vertex_data[tab.row_of_vertex(box.v[7])];
    EXPECT_EQ(v.fix_state, 100);
    EXPECT_TRUE(log.has("vs surface id " + std::to_string(box.planes[1]) + " - dist 0.0100000000"));
    EXPECT_TRUE(log.has("vs edge id"));
}

TEST(CheckSolidVertices, PsurfaceRangeGrowsToANearbyVertexOnly)
{
    struct Case {
        double u;
        double new_umin;
        bool message;
    } cases[] = {{-0.005, -0.005, false}, {-1e-6, -2e-6, false}, {-0.02, 0.0, true}};
    for (const Case& c : cases) {
        // 1000 units a side: a millionth of u lies beyond the projection's
        // tolerance, so the vertex is not answered on the boundary
        Model m;
        const int surface = flat_psurface(m, 1000.0);
        // With 1000 units a side, u = -0.005 is x = -5 and u = -0.02 is x = -20; y = 500 keeps v
        // at 0.5, well inside.
        const int v = m.vertex(1000.0 * c.u, 500.0, 0);
        int surfaces[1] = {surface}, edges[1] = {-1}, codes[1] = {0};
        double gaps[1] = {0};
        // The row borrows the local arrays above, so it must not outlive them or be handed to the
        // table-freeing code. The edge slot is -1, and no edge table is passed.
        Vertex_Data vd{v, 1, 1, surfaces, gaps, codes, edges, 0, {-1, -1, -1}, {-1, -1}};
        Debug_On debug;
        Log_Capture log;
        progress_log.debug_on = 1;
        // The vertex at u = -0.02 is 20 units outside and is still not counted; the message is its
        // only trace.
        EXPECT_EQ(check_solid_vertices(&m.b, 1e-3, 1, &vd, nullptr), 0);
        UvBox box;
        psurface_uv_box(m.rec<GCO_Psurface>(surface), &box);
        EXPECT_NEAR(box.umin, c.new_umin, 1e-9) << c.u;
        EXPECT_EQ(log.has("Vertex gco id " + std::to_string(v) + " id 0 vs surface id " +
                          std::to_string(surface) + " - u min extent -0.02000000 vs 0.00000000"),
                  c.message)
            << c.u;
    }
    // The high ends mirror the low ones, in u and in v.
    {
        Model m;
        const int surface = flat_psurface(m);
        // Just outside a corner: u = 1.004 and v = -0.003, so a single call has to stretch two
        // different ends.
        const int v = m.vertex(1.004, -0.003, 0);
        int surfaces[1] = {surface}, edges[1] = {-1}, codes[1] = {0};
        double gaps[1] = {0};
        Vertex_Data vd{v, 1, 1, surfaces, gaps, codes, edges, 0, {-1, -1, -1}, {-1, -1}};
        EXPECT_EQ(check_solid_vertices(&m.b, 1e-3, 1, &vd, nullptr), 0);
        UvBox box;
        psurface_uv_box(m.rec<GCO_Psurface>(surface), &box);
        EXPECT_NEAR(box.umax, 1.004, 1e-9);
        EXPECT_NEAR(box.vmin, -0.003, 1e-9);
    }
    // A plane is never stretched: it has no range.
    Model m;
    const int plane = m.add(GCO_PLANE, plane_xy());
    // The point lies in the plane z = 0, so there is no gap to report; only its distance along the
    // plane could provoke a stretch.
    const int v = m.vertex(50000, 0, 0);
    int surfaces[1] = {plane}, edges[1] = {-1}, codes[1] = {0};
    double gaps[1] = {0};
    Vertex_Data vd{v, 1, 1, surfaces, gaps, codes, edges, 0, {-1, -1, -1}, {-1, -1}};
    // A separate copy to compare with after the call; it is freed at the end of the test.
    GCO_Plane* before = copy_plane(reinterpret_cast<GCO_Plane**>(&m[plane].entity));
    EXPECT_EQ(check_solid_vertices(&m.b, 1e-3, 1, &vd, nullptr), 0);
    EXPECT_TRUE(plane_equal(before, m.rec<GCO_Plane>(plane)));
    free_plane(&before);
}

TEST(CheckSolidVertices, EdgeCurveGrowsToANearbyEndVertex)
{
    // A line string from 0 to 1 whose end vertex lies 0.5 % (or 2 %) beyond it.
    for (double beyond : {0.005, 0.02}) {
        Model m;
        const int a = m.vertex(0, 0, 0), b = m.vertex(1 + beyond, 0, 0);
        const int e = m.edge(GCO_STRING, line_string(0, 0, 0, 1, 0, 0), a, b);
        m.link();
        int surfaces[1] = {-1}, edges[1] = {-1}, codes[1] = {0};
        double gaps[1] = {0};
        // Neither a surface nor an edge row is given, and the edge table is null, so the curve can
        // be reached only through the model, which is why m.link() comes first.
        Vertex_Data vd{b, 0, 1, surfaces, gaps, codes, edges, 0, {-1, -1, -1}, {-1, -1}};
        Debug_On debug;
        Log_Capture log;
        progress_log.debug_on = 1;
        EXPECT_EQ(check_solid_vertices(&m.b, 1e-3, 1, &vd, nullptr), 0);
        const GCO_String_Section& sec = m.rec<GCO_String>(e - 1)->sections[0];
        // The x of the last point, found through npts: with two points this is points[3].
        const double end = sec.points[3 * (sec.npts - 1)];
        if (beyond < 0.01) {
            EXPECT_NEAR(end, 1 + beyond, 1e-12);
        } else {
            EXPECT_EQ(end, 1.0);
            EXPECT_TRUE(log.has("Curve " + std::to_string(e - 1) + " extents - vertex " +
                                std::to_string(b) + " at 1.020000 outside 0.000000 1.000000\n"));
        }
    }
}

TEST(DeleteZeroLengthEdges, TwoSurfaceVertexGoesIntoTheThreeSurfaceVertex)
{
    Notched_Box nb;
    Tables tab(nb.m);
    const int nedges = tab.t.nedges, nvertices = tab.t.nvertices;
    // The collapse depends on these counts: the vertex on two surfaces is removed and the one on
    // three survives.
    ASSERT_EQ(tab.t.vertex_data[tab.row_of_vertex(nb.v[1])].nsurfs, 2);
    ASSERT_EQ(tab.t.vertex_data[tab.row_of_vertex(nb.v1b)].nsurfs, 3);
    ASSERT_EQ(delete_zero_length_edges(&nb.m.b, 1e-6, &tab.t), 0);
    EXPECT_EQ(nb.m.type(nb.z), 0);
    EXPECT_EQ(nb.m.type(nb.v[1]), 0);
    EXPECT_EQ(nb.m.rec<GCO_Edge>(nb.e01)->vertid[1], nb.v1b);
    EXPECT_EQ(nb.m.rec<GCO_Face>(nb.faces[0])->nedges[0], 4);
    EXPECT_EQ(tab.t.nedges, nedges - 1);
    EXPECT_EQ(tab.t.nvertices, nvertices - 1);
    EXPECT_EQ(tab.row_of_edge(nb.z), -1);
    EXPECT_EQ(tab.row_of_vertex(nb.v[1]), -1);
    // the tables still point where they should
    const int kept = tab.row_of_vertex(nb.v1b);
    const Edge_Data& e01 = tab.t.edge_data[tab.row_of_edge(nb.e01)];
    EXPECT_EQ(e01.end_vertex, kept);
    std::vector<int> kept_edges;
    // Slots run up to capacity and negative ones are unused. Used slots hold edge rows, which are
    // turned into ids and sorted so that slot order does not matter. The edge e01 has come over
    // from the removed vertex.
    for (int s = 0; s < tab.t.vertex_data[kept].capacity; ++s)
        if (tab.t.vertex_data[kept].edges[s] >= 0)
            kept_edges.push_back(tab.t.edge_list[tab.t.vertex_data[kept].edges[s]]);
    std::sort(kept_edges.begin(), kept_edges.end());
    std::vector<int> expected{nb.e01, nb.e13, nb.e15};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept_edges, expected);
    // Catches indices left from before the removal: with N edges the old last row was N - 1, which
    // equals the new count and fails the comparison.
    for (int f = 0; f < tab.t.nfaces; ++f)
        for (int s = 0; s < tab.t.face_data[f].nentries; ++s)
            EXPECT_LT(tab.t.face_data[f].edge_index[s], tab.t.nedges);
}

TEST(DeleteZeroLengthEdges, EdgeInATriangularFaceStays)
{
    Notched_Box nb(true);
    Tables tab(nb.m);
    const int nedges = tab.t.nedges;
    // Leaving the edge in place is a normal outcome, so the result is still 0.
    ASSERT_EQ(delete_zero_length_edges(&nb.m.b, 1e-6, &tab.t), 0);
    EXPECT_EQ(nb.m.type(nb.z), GCO_EDGE);
    EXPECT_EQ(tab.t.nedges, nedges);
}

TEST(DeleteZeroLengthEdges, BetweenCornersOnlyAnEdgeWithoutParameterLength)
{
    // Both ends on three surfaces: z goes only when its vertices meet on its
    // curve. A string of no length: they do; 1e-7 long: they do not.
    for (double length : {0.0, 1e-7}) {
        Notched_Box nb;
        // the first end onto three surfaces too: 0-1 and z become one face's
        // and another's, so 1a meets bottom, front and left
        GCO_Vertex* a = nb.m.rec<GCO_Vertex>(nb.v[1]);
        a->org.x = 1.0 - length;
        // The string's first point moves with the vertex, so the vertex stays on its curve. Both
        // lengths are under the 1e-6 tolerance, so length alone would not tell the two cases
        // apart.
        nb.m.rec<GCO_String>(nb.z - 1)->sections[0].points[0] = 1.0 - length;
        Tables tab(nb.m);
        // Only the table's count is raised, from 2 to 3, and only after the build, which would
        // otherwise overwrite it; the faces in the model stay as they were.
        tab.t.vertex_data[tab.row_of_vertex(nb.v[1])].nsurfs = 3;
        ASSERT_EQ(delete_zero_length_edges(&nb.m.b, 1e-6, &tab.t), 0);
        EXPECT_EQ(nb.m.type(nb.z), length == 0.0 ? 0 : GCO_EDGE) << length;
    }
}
