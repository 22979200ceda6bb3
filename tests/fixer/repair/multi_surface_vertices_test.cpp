// Vertices of more than three surfaces: the drop order, the fix through three
// surfaces, net corners moved onto the vertex and nets turned through it.
#include <gtest/gtest.h>

#include <memory>

#include "fixer/repair/multi_surface_vertices.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/fixer/repair/repair_fixtures.h"

using namespace repair_test;

namespace {

Vec3 pole(const GCO_Psurface* ps, int r, int c)
{
    const double* P = ps->rows[r] + 4 * c;
    return Vec3{P[0] + ps->origin.x, P[1] + ps->origin.y, P[2] + ps->origin.z};
}

double surface_distance(Model& m, int surface, const Vec3& V)
{
    const double P[3] = {V.x, V.y, V.z};
    double r[9], uv[2] = {0, 0};
    EXPECT_EQ(project_point_to_surface(P, m.slots(), surface, 1e-12, 0, 0, r, uv), 0);
    return distance(V, Vec3{r[0], r[1], r[2]});
}

} // namespace

TEST(PsurfaceCornerToVertex, CornerMovesWithItsNeighboursByTheNetSize)
{
    struct Case {
        int n, corner;
    };
    for (const Case c : {Case{5, 1}, Case{5, 4}, Case{4, 2}, Case{3, 3}}) {
        Model m;
        const int ps =
            m.add(GCO_PSURFACE, cubic_net(
                                    c.n, 4.0, [](double, double) { return 0.0; }, c.n > 3 ? 3 : 2));
        GCO_Psurface* net = m.rec<GCO_Psurface>(ps);
        GCO_Psurface* before = copy_psurface(&net);
        const int r0 = c.corner <= 2 ? 0 : c.n - 1, c0 = c.corner % 2 ? 0 : c.n - 1;
        const int dr = r0 == 0 ? 1 : -1, dc = c0 == 0 ? 1 : -1;
        const Vec3 d{0.01, -0.02, 0.03}, corner = pole(net, r0, c0);
        const double V[3] = {corner.x + d.x, corner.y + d.y, corner.z + d.z};
        fix_psurface_corner_to_vertex(&m.b, ps, V, c.corner);
        auto expected = [&](int i, int j) {
            if (i == 0 && j == 0) return 1.0;
            if ((i == 0 && j == 1) || (i == 1 && j == 0) || (i == 1 && j == 1))
                return c.n > 3 ? 0.5 : 0.0;
            if ((i == 0 && j == 2) || (i == 2 && j == 0)) return c.n > 4 ? 0.25 : 0.0;
            return 0.0;
        };
        for (int i = 0; i < c.n; ++i)
            for (int j = 0; j < c.n; ++j) {
                const Vec3 a = pole(before, r0 + i * dr, c0 + j * dc),
                           b = pole(net, r0 + i * dr, c0 + j * dc);
                const double f = expected(i, j);
                EXPECT_NEAR(b.x - a.x, f * d.x, 1e-15) << c.n << " " << c.corner << " " << i << j;
                EXPECT_NEAR(b.y - a.y, f * d.y, 1e-15);
                EXPECT_NEAR(b.z - a.z, f * d.z, 1e-15);
            }
        free_psurface(&before);
    }
}

TEST(PsurfaceCornerToVertex, ANearerCornerKeepsTheNet)
{
    Model m;
    const int ps = m.add(GCO_PSURFACE, cubic_net(5, 4.0, [](double, double) { return 0.0; }));
    const double V[3] = {0.1, 0.1, 0.0}; // by corner 1, asked to move corner 4
    fix_psurface_corner_to_vertex(&m.b, ps, V, 4);
    EXPECT_EQ(pole(m.rec<GCO_Psurface>(ps), 4, 4).x, 4.0);
    EXPECT_EQ(pole(m.rec<GCO_Psurface>(ps), 0, 0).x, 0.0);
}

namespace {

// A face on a curved net and the tables of one vertex near its far corner.
struct Turn_Case {
    Model m;
    int ps, face, vertex;
    Fixer_Tables t;
    Face_Edge_Map map{};
    std::vector<Vertex_Data> rows;
    explicit Turn_Case(const Vec3& V)
    {
        ps =
            m.add(GCO_PSURFACE,
                  cubic_net(6, 5.0, [](double x, double y) { return 0.1 * x * y + 0.05 * x * x; }));
        face = m.face(ps, {0}, {});
        vertex = m.vertex(V.x, V.y, V.z);
        map = Face_Edge_Map{face, 0, 0, nullptr};
        rows.push_back(Vertex_Data{vertex, 4, 0, nullptr, nullptr, nullptr, nullptr, 0, {}, {}});
        t.nfaces = 1;
        t.face_data = &map;
        t.nvertices = 1;
        t.vertex_data = rows.data();
    }
    ~Turn_Case() { t = Fixer_Tables{}; }
};

} // namespace

TEST(RotatePsurfaceThroughVertices, TheTurnedNetPassesThroughTheVertexRigidly)
{
    // The vertex 0.04 above a twisted net: the turn about the farthest corner
    // (the origin) must bring the surface through it, which needs the
    // correction of each guess along the turning axis.
    const Vec3 V{4.2, 1.3, 0.1 * 4.2 * 1.3 + 0.05 * 4.2 * 4.2 + 0.04};
    Turn_Case c(V);
    GCO_Psurface* net = c.m.rec<GCO_Psurface>(c.ps);
    const Vec3 pivot = pole(net, 5, 0); // the corner farthest from V
    const double span = distance(pole(net, 0, 0), pole(net, 5, 5));
    ASSERT_GT(surface_distance(c.m, c.ps, V), 1e-2);
    rotate_psurface_through_vertices(&c.m.b, c.t, 0, 1, 0, {0});
    EXPECT_LT(surface_distance(c.m, c.ps, V), 1e-10); // about 1e-9 with the correction along e1
    EXPECT_NEAR(distance(pole(net, 5, 0), pivot), 0.0, 1e-12);
    EXPECT_NEAR(distance(pole(net, 0, 0), pole(net, 5, 5)), span, 1e-12);
}

TEST(RotatePsurfaceThroughVertices, TwoFurtherFixedVerticesAreRefused)
{
    Traces log;
    const Vec3 V{4.2, 1.3, 0.1 * 4.2 * 1.3 + 0.05 * 4.2 * 4.2 + 0.04};
    Turn_Case c(V);
    GCO_Psurface* net = c.m.rec<GCO_Psurface>(c.ps);
    GCO_Psurface* before = copy_psurface(&net);
    rotate_psurface_through_vertices(&c.m.b, c.t, 0, 1, 2, {0, 0, 0});
    EXPECT_TRUE(log.has("Multiple fixed vertex situation - solution not available\n"));
    EXPECT_EQ(std::memcmp(before->rows[0], net->rows[0], sizeof(double) * 4 * 36), 0);
    free_psurface(&before);
}

namespace {

// A vertex near the origin on the planes x = 0, y = 0 (or x = 1 when
// parallel) and z = 0 and on psurfaces; four transverse edges.
struct Multi_Case {
    Model m;
    int X, Y, Z, vertex;
    std::vector<Edge_Data> edges;
    std::vector<Face_Edge_Map> faces;
    std::vector<std::vector<int>> face_edges;
    std::vector<Vertex_Data> rows;
    Fixer_Tables t;
    explicit Multi_Case(bool parallel = false)
    {
        X = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{1, 0, 0}));
        Y = m.add(GCO_PLANE, parallel ? plane_at(Vec3{1, 0, 0}, Vec3{1, 0, 0})
                                      : plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}));
        Z = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}));
        vertex = m.vertex(0.0005, -0.0004, 0.0006);
        for (int k = 0; k < 4; ++k) edges.push_back(edge_entry(0, EDGE_SHARP, X, Z));
    }
    void finish(Vertex_Data v)
    {
        rows.insert(rows.begin(), v);
        for (size_t f = 0; f < face_edges.size(); ++f) faces[f].edge_index = face_edges[f].data();
        t.nfaces = static_cast<int>(faces.size());
        t.face_data = faces.data();
        t.nedges = static_cast<int>(edges.size());
        t.edge_data = edges.data();
        t.nvertices = static_cast<int>(rows.size());
        t.vertex_data = rows.data();
    }
    // A face on the psurface whose edges reach `others` further vertices of four surfaces.
    void face_with(int surface, int others)
    {
        std::vector<int> list;
        for (int k = 0; k < others; ++k) {
            const int row = static_cast<int>(rows.size()) + 1; // row 0 is the vertex itself
            rows.push_back(Vertex_Data{
                m.vertex(1, 1, k), 4, 0, nullptr, nullptr, nullptr, nullptr, 0, {}, {}});
            Edge_Data e = edge_entry(0, EDGE_SHARP, surface, Z);
            e.start_vertex = 0;
            e.end_vertex = row;
            list.push_back(static_cast<int>(edges.size()));
            edges.push_back(e);
        }
        face_edges.push_back(list);
        faces.push_back(Face_Edge_Map{m.face(surface, {0}, {}), static_cast<int>(list.size()),
                                      static_cast<int>(list.size()), nullptr});
    }
    ~Multi_Case() { t = Fixer_Tables{}; }
};

GCO_Psurface* small_net()
{
    return cubic_net(5, 0.04, [](double, double) { return 0.003; });
}

} // namespace

TEST(MultiSurfaceVertices, ACornerPsurfaceIsDroppedAndItsCornerMovedOntoTheVertex)
{
    Traces log;
    Multi_Case c;
    const int P = c.m.add(GCO_PSURFACE, small_net());
    Vertex_Entry v(c.vertex, {c.X, c.Y, c.Z, P}, {0, 0, 0, VERTEX_CORNER_UMIN_VMIN}, {0, 1, 2, 3});
    c.finish(v.v);
    Multi_Vertex_Work w = make_multi_vertex_work(c.t);
    EXPECT_EQ(reduce_vertex_surfaces(&c.m.b, 0, c.t, &w), 0);
    EXPECT_EQ(w.kept_count[0], 3);
    EXPECT_EQ(w.dropped[0], std::vector<int>{P});
    EXPECT_EQ(fix_multi_surface_vertices(&c.m.b, c.t, &w), 0);
    const Vec3 V = c.m.rec<GCO_Vertex>(c.vertex)->org;
    EXPECT_NEAR(distance(V, Vec3{0, 0, 0}), 0.0, 1e-12);
    GCO_Psurface* net = c.m.rec<GCO_Psurface>(P);
    EXPECT_NEAR(distance(pole(net, 0, 0), V), 0.0, 1e-15);
    // d = (0, 0, -0.003): half of it at the next poles, a quarter two along.
    EXPECT_NEAR(pole(net, 0, 1).z, 0.0015, 1e-15);
    EXPECT_NEAR(pole(net, 1, 1).z, 0.0015, 1e-15);
    EXPECT_NEAR(pole(net, 0, 2).z, 0.00225, 1e-15);
    EXPECT_NEAR(pole(net, 3, 3).z, 0.003, 1e-15);
    EXPECT_TRUE(log.has("Vertex " + std::to_string(c.vertex) + " fixed thro surfaces "));
    EXPECT_TRUE(log.has("Surface " + std::to_string(P) + " corner fixed to vertex " +
                        std::to_string(c.vertex) + "\n"));
}

TEST(MultiSurfaceVertices, ThePsurfaceWhoseFaceHasFewerMultiSurfaceVerticesGoesFirst)
{
    struct Case {
        int on_a, on_b;
        bool a_first;
    };
    for (const Case k : {Case{2, 1, false}, Case{1, 2, true}, Case{1, 1, true}}) {
        Multi_Case c;
        const int A = c.m.add(GCO_PSURFACE, small_net()), B = c.m.add(GCO_PSURFACE, small_net());
        c.face_with(A, k.on_a);
        c.face_with(B, k.on_b);
        Vertex_Entry v(c.vertex, {c.X, c.Y, c.Z, A, B}, {0, 0, 0, 0, VERTEX_SIDE_UMIN},
                       {0, 1, 2, 3});
        c.finish(v.v);
        Multi_Vertex_Work w = make_multi_vertex_work(c.t);
        reduce_vertex_surfaces(&c.m.b, 0, c.t, &w);
        const std::vector<int> order = k.a_first ? std::vector<int>{A, B} : std::vector<int>{B, A};
        EXPECT_EQ(w.dropped[0], order) << k.on_a << " " << k.on_b;
        EXPECT_EQ(w.kept[0], (std::vector<int>{c.X, c.Y, c.Z}));
        EXPECT_EQ(w.kept_count[0], 3);
        EXPECT_EQ(w.face_drop_count, (std::vector<int>{1, 1}));
        EXPECT_EQ(w.face_vertices[0], std::vector<int>{0});
    }
}

TEST(MultiSurfaceVertices, WithFourLeftAPsurfaceStaysWhenTheOtherThreeDoNotMeet)
{
    Multi_Case c(true); // x = 0 and x = 1: no common point
    const int A = c.m.add(GCO_PSURFACE, small_net());
    c.face_with(A, 0);
    Vertex_Entry v(c.vertex, {c.X, c.Y, c.Z, A}, {0, 0, 0, 0}, {0, 1, 2, 3});
    c.finish(v.v);
    Multi_Vertex_Work w = make_multi_vertex_work(c.t);
    reduce_vertex_surfaces(&c.m.b, 0, c.t, &w);
    EXPECT_TRUE(w.dropped[0].empty());
    EXPECT_EQ(w.kept_count[0], 0);
    const Vec3 before = c.m.rec<GCO_Vertex>(c.vertex)->org;
    fix_multi_surface_vertices(&c.m.b, c.t, &w);
    EXPECT_EQ(c.m.rec<GCO_Vertex>(c.vertex)->org.x, before.x);
}

TEST(MultiSurfaceVertices, APsurfaceOnATangentEdgeOfTheVertexIsNotDroppable)
{
    Multi_Case c;
    const int A = c.m.add(GCO_PSURFACE, small_net()), B = c.m.add(GCO_PSURFACE, small_net());
    c.edges[3] = edge_entry(0, EDGE_TANGENT, A, c.Z);
    Vertex_Entry v(c.vertex, {c.X, c.Y, c.Z, A, B}, {0, 0, 0, 0, 0}, {0, 1, 2, 3});
    c.finish(v.v);
    std::vector<int> out;
    EXPECT_EQ(droppable_vertex_psurfaces(&c.m.b, 0, c.t, &out), 1);
    EXPECT_EQ(out, std::vector<int>{B});
}

namespace {

// The planes x = 0, y = 0, z = 0 and x = 0.04 and a flat net 0.003 above
// z = 0 over [0, 0.04]^2 (a face of its own, row 0). Vertices near (0, 0, 0)
// (on x = 0, y = 0, z = 0 and the net) and near (0.04, 0, 0) (on x = 0.04,
// y = 0, z = 0 and the net), each with four transverse edges.
struct Face_Stage_Case {
    Model m;
    int X, Y, Z, X2, A, v1, v2;
    std::vector<Edge_Data> edges;
    std::vector<Face_Edge_Map> faces;
    std::unique_ptr<Vertex_Entry> e1, e2;
    std::vector<Vertex_Data> rows;
    Fixer_Tables t;
    Face_Stage_Case()
    {
        X = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{1, 0, 0}));
        Y = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}));
        Z = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}));
        X2 = m.add(GCO_PLANE, plane_at(Vec3{0.04, 0, 0}, Vec3{1, 0, 0}));
        A = m.add(GCO_PSURFACE, small_net());
        v1 = m.vertex(0.0005, -0.0004, 0.0006);
        v2 = m.vertex(0.0405, 0.0003, -0.0002);
        for (int k = 0; k < 8; ++k) edges.push_back(edge_entry(0, EDGE_SHARP, Y, Z));
        e1 = std::make_unique<Vertex_Entry>(v1, std::vector<int>{X, Y, Z, A},
                                            std::vector<int>{0, 0, 0, 0},
                                            std::vector<int>{0, 1, 2, 3});
        e2 = std::make_unique<Vertex_Entry>(v2, std::vector<int>{X2, Y, Z, A},
                                            std::vector<int>{0, 0, 0, 0},
                                            std::vector<int>{4, 5, 6, 7});
        rows = {e1->v, e2->v};
        faces.push_back(Face_Edge_Map{m.face(A, {0}, {}), 0, 0, nullptr});
        t.nfaces = 1;
        t.face_data = faces.data();
        t.nedges = static_cast<int>(edges.size());
        t.edge_data = edges.data();
        t.nvertices = 2;
        t.vertex_data = rows.data();
    }
    ~Face_Stage_Case() { t = Fixer_Tables{}; }
};

} // namespace

TEST(MultiSurfaceVertices, ANetDroppedAtTwoVerticesIsTurnedThroughBoth)
{
    // The face stage: both vertices go onto their three planes, (0, 0, 0)
    // and (0.04, 0, 0); the net is turned rigidly through the second about
    // its farthest corner, then through the first about the second.
    Traces log;
    Face_Stage_Case c;
    Multi_Vertex_Work w = make_multi_vertex_work(c.t);
    for (int row = 0; row < 2; ++row) reduce_vertex_surfaces(&c.m.b, row, c.t, &w);
    ASSERT_EQ(w.face_drop_count[0], 2);
    const GCO_Psurface* net = c.m.rec<GCO_Psurface>(c.A);
    const double span = distance(pole(net, 0, 0), pole(net, 4, 4));
    const double side = distance(pole(net, 0, 0), pole(net, 0, 4));
    EXPECT_EQ(fix_multi_surface_vertices(&c.m.b, c.t, &w), 0);
    const Vec3 V1 = c.m.rec<GCO_Vertex>(c.v1)->org, V2 = c.m.rec<GCO_Vertex>(c.v2)->org;
    EXPECT_NEAR(distance(V1, Vec3{0, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(V2, Vec3{0.04, 0, 0}), 0.0, 1e-12);
    EXPECT_LT(surface_distance(c.m, c.A, V1), 1e-9);
    EXPECT_LT(surface_distance(c.m, c.A, V2), 1e-9);
    EXPECT_NEAR(distance(pole(net, 0, 0), pole(net, 4, 4)), span, 1e-12);
    EXPECT_NEAR(distance(pole(net, 0, 0), pole(net, 0, 4)), side, 1e-12);
    EXPECT_TRUE(log.has("Surface " + std::to_string(c.A) + " rotate through vertex " +
                        std::to_string(c.v1) + ", " + std::to_string(c.v2) + "\n"))
        << log.text();
}

TEST(MultiSurfaceVertices, AFurtherFixedVertexOnTheNetIsThePivot)
{
    // The net passes through (0.04, 0, 0), where a vertex was fixed on it
    // (as the face stage records a vertex whose kept surfaces include the
    // net): that vertex is the pivot of the turn through the vertex where
    // the net was dropped, and stays on the net.
    Face_Stage_Case c;
    GCO_Psurface* net = c.m.rec<GCO_Psurface>(c.A);
    // The net through (0.04, 0, 0) at its corner there: flat, tilted about y.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) net->rows[i][4 * j + 2] = 0.003 * (1 - j / 4.0);
    c.m.rec<GCO_Vertex>(c.v2)->org = Vec3{0.04, 0, 0};
    Multi_Vertex_Work w = make_multi_vertex_work(c.t);
    reduce_vertex_surfaces(&c.m.b, 0, c.t, &w);
    ASSERT_EQ(w.face_drop_count[0], 1);
    w.face_vertices[0].push_back(1); // the further fixed vertex
    EXPECT_EQ(fix_multi_surface_vertices(&c.m.b, c.t, &w), 0);
    const Vec3 V1 = c.m.rec<GCO_Vertex>(c.v1)->org;
    EXPECT_NEAR(distance(V1, Vec3{0, 0, 0}), 0.0, 1e-12);
    EXPECT_LT(surface_distance(c.m, c.A, V1), 1e-9);
    EXPECT_LT(surface_distance(c.m, c.A, Vec3{0.04, 0, 0}), 1e-9);
}
