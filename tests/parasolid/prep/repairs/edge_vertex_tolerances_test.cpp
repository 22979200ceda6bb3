// The gaps of a brep's edges and vertices kept as EDGE_TOL and VERTEX_TOL, the stretch of
// surfaces to vertices just outside them, and the simple edge data of a face.
#include "parasolid/prep/repairs/edge_vertex_tolerances.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixer/core/tolerance_tables.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/prep/repairs/degenerate_pcurves.h"
#include "runtime/settings.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/progress_capture.h"

namespace {

using brep_fixtures::Brep_Model;

// The values of the slot's rows with the code, in order.
std::vector<double> rows_of(Brep_Model& m, int id, int code)
{
    std::vector<double> values;
    const GCO_Attributes* a = m.slots()[id].attributes;
    for (int r = 0; a != nullptr && r < a->count; ++r) {
        if (a->rows[r].code != code) continue;
        int n = 1;
        double v = 0.0;
        get_double_attribute_values(m.slots(), id, r, &n, &v);
        values.push_back(v);
    }
    return values;
}

std::vector<int> ids_of_type(Brep_Model& m, int type)
{
    std::vector<int> ids;
    for (int id = 0; id < m.block.num_ents; ++id)
        if (m.slots()[id].header != nullptr && m.slots()[id].header->entity_type == type)
            ids.push_back(id);
    return ids;
}

class Edge_Vertex_Tolerances : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_bridge_settings();
        units_factor = 1.0;
        ASSERT_EQ(closed_breps::build_cube(1.0, &cube), 0);
    }
    void TearDown() override { reset_bridge_settings(); }
    Brep_Model cube;
    quillon_test::Progress_Capture capture;
};

TEST_F(Edge_Vertex_Tolerances, AnExactCubeGetsZeroTolerancesEverywhere)
{
    double largest = -1.0;
    const std::string log = capture.written(
        [&] { EXPECT_EQ(compute_ps_edge_vertex_tolerances(&cube.block, 0, &largest), 0); });
    EXPECT_EQ(largest, 0.0);
    for (int e : ids_of_type(cube, GCO_EDGE))
        EXPECT_EQ(rows_of(cube, e, ATTR_EDGE_TOL), std::vector<double>{0.0}) << e;
    for (int v : ids_of_type(cube, GCO_VERTEX))
        EXPECT_EQ(rows_of(cube, v, ATTR_VERTEX_TOL), std::vector<double>{0.0}) << v;
    EXPECT_EQ(log, "");
}

TEST_F(Edge_Vertex_Tolerances, AVertexOffItsPlaneWidensItsEdgesAndNeighbours)
{
    // the corner at the origin 0.002 below the bottom plane, its edges' ends left at the corner
    const int corner = ids_of_type(cube, GCO_VERTEX)[0];
    cube.rec<GCO_Vertex>(corner)->org.z = -0.002;
    const int first_edge = cube.rec<GCO_Vertex>(corner)->edgelist[0];
    add_named_double_attribute(cube.slots(), first_edge, ATTR_EDGE_TOL, ATTR_EDGE_TOL_NAME, 0.5);
    kwc_ps_edges = 1;
    double largest = 0.0;
    const std::string log = capture.written(
        [&] { EXPECT_EQ(compute_ps_edge_vertex_tolerances(&cube.block, 0, &largest), 0); });
    EXPECT_NEAR(largest, 0.002, 1e-12);
    const GCO_Vertex* v = cube.rec<GCO_Vertex>(corner);
    ASSERT_EQ(v->ncurves, 3);
    for (int i = 0; i < 3; ++i) {
        const std::vector<double> rows = rows_of(cube, v->edgelist[i], ATTR_EDGE_TOL);
        ASSERT_FALSE(rows.empty());
        EXPECT_NEAR(rows.back(), 0.0022, 1e-12) << i;
        // the edge's far vertex takes the edge's gap
        const GCO_Edge* e = cube.rec<GCO_Edge>(v->edgelist[i]);
        const int far = e->vertid[0] == corner ? e->vertid[1] : e->vertid[0];
        EXPECT_NEAR(rows_of(cube, far, ATTR_VERTEX_TOL).at(0), 0.0022, 1e-12);
    }
    // an earlier row stays first
    const std::vector<double> rows = rows_of(cube, first_edge, ATTR_EDGE_TOL);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], 0.5);
    EXPECT_NEAR(rows_of(cube, corner, ATTR_VERTEX_TOL).at(0), 0.0022, 1e-12);
    EXPECT_NE(log.find("edge " + std::to_string(first_edge) + " error 0.002000000\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("vertex " + std::to_string(corner) + " error 0.002000000\n"),
              std::string::npos)
        << log;
    // an untouched edge of the top face keeps 0 and is not reported
    int quiet = 0;
    for (int e : ids_of_type(cube, GCO_EDGE))
        if (rows_of(cube, e, ATTR_EDGE_TOL).back() == 0.0) ++quiet;
    EXPECT_EQ(quiet, 9);
}

TEST_F(Edge_Vertex_Tolerances, AToleranceIsNoLargerThanTheGapItCovers)
{
    // After the vertices are put onto their curves, as the body builder does first, no
    // tolerance exceeds the 0.001 gap and its tenth.
    // The line off by 0.001 across its edge, along it (it then reaches past one vertex and
    // stops short of the other) and slanting.
    const Vec3 offsets[] = {{0, 0, 0.001},
                            {0.001, 0, 0},
                            {0, 0.001, 0},
                            {0, -0.001, 0},
                            {0.000577, 0.000577, 0.000577}};
    for (const Vec3& offset : offsets) {
        SCOPED_TRACE(offset.x + 10 * offset.y + 100 * offset.z);
        Brep_Model block;
        ASSERT_EQ(closed_breps::build_cube(10.0, &block), 0);
        ASSERT_GT(closed_breps::shift_cube_edge_line(&block, 10.0, offset), 0);
        double largest = -1.0;
        capture.written([&] {
            fix_degenerate_pcurves(&block.block, 0);
            compute_ps_edge_vertex_tolerances(&block.block, 0, &largest);
        });
        EXPECT_LE(largest, 0.001 + 1e-9);
        for (int type : {GCO_EDGE, GCO_VERTEX})
            for (int id : ids_of_type(block, type))
                for (double tol :
                     rows_of(block, id, type == GCO_EDGE ? ATTR_EDGE_TOL : ATTR_VERTEX_TOL))
                    EXPECT_LE(tol, 1.1 * 0.001 + 1e-9) << id;
    }
}

// A surface of revolution turning over v in [0, 1] about z, its generator an arc of radius 2
// about (10, 0, 0); the vertex on it at the generator's middle, turned by v.
struct Srev_Case {
    Brep_Model m;
    Vertex_Data data{};
    int surfaces[1] = {1};
    double gaps[1] = {0};
    int edges[1] = {-1};
    int uv_codes[1] = {0};
    explicit Srev_Case(double v, int surface_type = GCO_SREVOLUTION)
    {
        expand_gco_block(&m.block, 3);
        m.block.num_ents = 3;
        const brep_fixtures::Face_Spec spec =
            surface_type == GCO_SREVOLUTION
                ? brep_fixtures::srev_face(10, 0, 2, -M_PI / 2, M_PI / 2, 0, 1, UvBox{0, 0, 1, 1})
                : brep_fixtures::plane_face(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0},
                                            UvBox{0, 0, 1, 1});
        put(1, surface_type, spec.make_surface());
        const double p[3] = {12 * std::cos(v), 12 * std::sin(v), 0};
        put(2, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p, 0, 0, nullptr));
        data.vertex = 2;
        data.nsurfs = 1;
        data.capacity = 1;
        data.surfaces = surfaces;
        data.gaps = gaps;
        data.edges = edges;
        data.uv_codes = uv_codes;
    }
    void put(int id, int type, void* record)
    {
        m.slots()[id].header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
        m.slots()[id].entity = record;
    }
};

TEST_F(Edge_Vertex_Tolerances, ASurfaceIsStretchedOnlyToAVertexJustOutsideIt)
{
    const struct {
        double v;
        double start;
    } cases[] = {{-0.005, -0.005}, {-0.02, 0.0}, {0.5, 0.0}};
    for (const auto& c : cases) {
        Srev_Case s(c.v);
        capture.written(
            [&] { extend_curves_surfaces_to_vertices(&s.m.block, 1, &s.data, nullptr); });
        EXPECT_NEAR(s.m.rec<GCO_Srev>(1)->start_angle, c.start, 1e-6) << c.v;
        EXPECT_EQ(s.m.rec<GCO_Srev>(1)->end_angle, 1.0);
    }
    // a plane is never stretched
    Srev_Case plane(-0.005, GCO_PLANE);
    GCO_Plane before = *plane.m.rec<GCO_Plane>(1);
    extend_curves_surfaces_to_vertices(&plane.m.block, 1, &plane.data, nullptr);
    EXPECT_EQ(std::memcmp(&before, plane.m.rec<GCO_Plane>(1), sizeof before), 0);
    // the slot of an edge that is missing is told on the debug channel and passed over
    Srev_Case s(0.5);
    progress_log.debug_on = 1;
    const std::string log = capture.written(
        [&] { extend_curves_surfaces_to_vertices(&s.m.block, 1, &s.data, nullptr); });
    EXPECT_NE(log.find("ERROR : vertex_data[0].edges[0] = -1\n"), std::string::npos) << log;
}

TEST_F(Edge_Vertex_Tolerances, AStringIsStretchedOnlyToAVertexJustPastItsEnd)
{
    // The polyline (0,0,0) (1,0,0) (3,0,0) of an edge, and a vertex at x on the x axis. Its
    // parameter runs over the two segments: 0.01 past the end is within the reach of 1% of
    // that; a vertex on the polyline leaves it alone.
    struct Case {
        double x;
        double end; // the string's last point afterwards
    } cases[] = {{3.01, 3.01}, {1.01, 3.0}, {2.5, 3.0}, {3.1, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Brep_Model m;
        expand_gco_block(&m.block, 4);
        m.block.num_ents = 4;
        auto put = [&](int id, int type, void* record) {
            m.slots()[id].header =
                create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
            m.slots()[id].entity = record;
        };
        const double xyz[9] = {0, 0, 0, 1, 0, 0, 3, 0, 0}, p[3] = {c.x, 0, 0};
        put(1, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 3, xyz, GCO_STRING_END));
        const int32_t faces[2] = {-1, -1}, verts[2] = {3, 3};
        put(2, GCO_EDGE, create_edge(GCO_EDGE_FULL, 1, 0, faces, verts));
        put(3, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p, 0, 0, nullptr));
        Edge_Data edge{};
        edge.edge = 2;
        int edges[1] = {0}, surfaces[1] = {0}, codes[1] = {0};
        double gaps[1] = {0};
        Vertex_Data vertex{3, 0, 1, surfaces, gaps, codes, edges, 0, {0, 0, 0}, {0, 0}};
        extend_curves_surfaces_to_vertices(&m.block, 1, &vertex, &edge);
        const GCO_String_Section& sec = m.rec<GCO_String>(1)->sections[0];
        EXPECT_NEAR(sec.points[3 * (sec.npts - 1)], c.end, 1e-9);
        EXPECT_NEAR(sec.points[0], 0.0, 1e-12);
    }
}

TEST_F(Edge_Vertex_Tolerances, SimpleEdgeDataFillsTheMissingCurves)
{
    const int face_id = cube.face_ids[0];
    GCO_Face* face = cube.rec<GCO_Face>(face_id);
    free_pcurve(&face->edgecurve[1]);
    free_pcurve(&face->edgecurve[3]);
    cube.slots()[face_id].he_id = -9999;
    const std::string log =
        capture.written([&] { EXPECT_EQ(generate_simple_edge_data(&cube.block, face_id), 0); });
    EXPECT_NE(face->edgecurve[1], nullptr);
    EXPECT_NE(face->edgecurve[3], nullptr);
    EXPECT_EQ(cube.slots()[face_id].he_id, -9998);
    const std::string line =
        "Simple edge generated for face " + std::to_string(face_id) + " edge data\n";
    EXPECT_EQ(log, line + line);
    // an edge whose curve cannot be had marks the face failed
    free_pcurve(&face->edgecurve[0]);
    cube.rec<GCO_Edge>(face->edgeptr[0])->curvid = 0;
    EXPECT_EQ(generate_simple_edge_data(&cube.block, face_id), -1);
    EXPECT_EQ(cube.slots()[face_id].he_id, -9999);
}

} // namespace
