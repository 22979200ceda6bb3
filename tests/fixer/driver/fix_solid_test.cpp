// The solid fixer's driver: its refusals, its tolerances, its passes and its
// messages, on box solids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "fixer/constraints/fix_group_dispatch.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/core/surface_preparation.h"
#include "fixer/driver/fix_solid.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "runtime/settings.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;

namespace {

// The debug variables as a test wants them, removed again afterwards.
struct Debug_Environment {
    explicit Debug_Environment(const char* name)
    {
        unsetenv("DEBUG_FIX_SOLID");
        unsetenv("KW_DEBUG_FIX_SOLID");
        if (name) setenv(name, "", 1);
    }
    ~Debug_Environment()
    {
        unsetenv("DEBUG_FIX_SOLID");
        unsetenv("KW_DEBUG_FIX_SOLID");
        fix_solid_debug = 0;
    }
};

// Every channel open, so that only the fixer's own switch decides.
struct All_Channels : Log_Capture {
    All_Channels()
    {
        progress_log.debug_on = 1;
        progress_log.info_on = 1;
    }
};

// The quarter of the unit circle in the xy plane from (1,0,0) to (0,1,0).
GCO_Conic* geom1_test_arc_xy()
{
    return geom1_test::make_conic('a', 1, 0, 0, 0.5 * kPi);
}

int count_of(const std::string& text, const std::string& needle)
{
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

// The distance of p from the surface in slot id (1e9 when it does not project).
double gap_to(Model& m, int id, const Vec3& p)
{
    const double P[3] = {p.x, p.y, p.z};
    double R[9], uv[2];
    if (project_point_to_surface(P, m.b.gco_data, id, 1e-12, 0, 1, R, uv) != 0) return 1e9;
    return std::sqrt((p.x - R[0]) * (p.x - R[0]) + (p.y - R[1]) * (p.y - R[1]) +
                     (p.z - R[2]) * (p.z - R[2]));
}

double distance_between(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// The largest distance of the solid's vertices from the surfaces of their
// edges' faces and of its edge curves (at nine points each) from their faces'
// surfaces.
double largest_solid_gap(Model& m)
{
    double worst = 0.0;
    for (int id = 1; id < m.next; ++id) {
        if (m.type(id) != GCO_EDGE) continue;
        const GCO_Edge* e = m.rec<GCO_Edge>(id);
        for (int f = 0; f < e->nface; ++f) {
            const int surface = m.rec<GCO_Face>(e->faceid[f])->surfid;
            for (int end = 0; end < 2; ++end)
                worst = std::max(worst, gap_to(m, surface, m.rec<GCO_Vertex>(e->vertid[end])->org));
            for (int k = 0; k <= 8; ++k) {
                const double s = k / 8.0;
                double P[3];
                if (eval_curve_pts(m.slots(), e->curvid, 1, &s, 1, P) != 0) return 1e9;
                worst = std::max(worst, gap_to(m, surface, Vec3{P[0], P[1], P[2]}));
            }
        }
    }
    return worst;
}

} // namespace

TEST(FixSolid, RefusesSlotsThatHoldNoSolid)
{
    Model m;
    Box box;
    box.build(m);
    GCO_Vertex* before = copy_vertex(reinterpret_cast<GCO_Vertex**>(&m[box.v[3]].entity));
    for (int id : {box.faces[0], box.planes[0], -1, 100000})
        EXPECT_EQ(fix_solid(&m.b, id, 0, 0.001, 1e-6), -1) << id;
    EXPECT_TRUE(vertex_equal(before, m.rec<GCO_Vertex>(box.v[3])));
    free_vertex(&before);
}

TEST(FixSolid, SurfaceToleranceIsTheSmallerOfTolAndAThousandthMillimetre)
{
    const double saved = units_factor;
    units_factor = 25.4;
    EXPECT_DOUBLE_EQ(fix_solid_surface_tolerance(0.01), 0.001 / 25.4);
    EXPECT_DOUBLE_EQ(fix_solid_surface_tolerance(1e-6), 1e-6);
    units_factor = 0.0;
    EXPECT_DOUBLE_EQ(fix_solid_surface_tolerance(0.01), 0.001);
    units_factor = saved;
}

TEST(FixSolid, ASolidWithinItsGapEndsAfterOnePass)
{
    Debug_Environment env("KW_DEBUG_FIX_SOLID");
    All_Channels log;
    Model m;
    Box box;
    box.build(m);
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-6), 0);
    const std::string text = log.text();
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 1\n"), 1);
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 2"), 0);
    EXPECT_EQ(m.type(0), GCO_BREP);
    EXPECT_EQ(m.rec<GCO_Vertex>(box.v[7])->org.z, 1.0);
}

namespace {

// The unit box with its right face (x = 1) on the plane z = 0.5 instead: the
// right face's corners lie on two parallel planes, which no fix can meet.
void build_unsolvable_box(Model& m, Box& box)
{
    box.build(m);
    GCO_Plane* flat = plane_through(Vec3{1, 0, 0.5}, Vec3{1, 1, 0.5}, Vec3{0, 1, 0.5});
    m.put(box.planes[5], GCO_PLANE, flat);
}

} // namespace

namespace {

// The unit box with its top split at x = 0.5 into two faces on one plane
// z = 1; the edge between them is a three-point string whose middle point
// rises by `rise`. Returns the middle edge.
int build_split_top_box(Model& m, double rise)
{
    int v[8];
    for (int k = 0; k < 8; ++k) v[k] = m.vertex(k & 1, k >> 1 & 1, k >> 2 & 1);
    const int m0 = m.vertex(0.5, 0, 1), m1 = m.vertex(0.5, 1, 1);
    auto L = [&](int a, int b) { return m.line_edge(a, b); };
    const int e01 = L(v[0], v[1]), e02 = L(v[0], v[2]), e13 = L(v[1], v[3]), e23 = L(v[2], v[3]);
    const int e04 = L(v[0], v[4]), e15 = L(v[1], v[5]), e26 = L(v[2], v[6]), e37 = L(v[3], v[7]);
    const int a0 = L(v[4], m0), a1 = L(m0, v[5]), b0 = L(v[6], m1), b1 = L(m1, v[7]);
    const int e46 = L(v[4], v[6]), e57 = L(v[5], v[7]);
    const int mid = m.edge(
        GCO_STRING, geom1_test::make_string({{0.5, 0, 1, 0.5, 0.5, 1 + rise, 0.5, 1, 1}}), m0, m1);
    auto o = [&](int id) { return m.rec<GCO_Vertex>(id)->org; };
    auto plane = [&](int a, int b, int c) {
        return m.add(GCO_PLANE, plane_through(o(a), o(b), o(c)));
    };
    std::vector<int> faces;
    faces.push_back(m.face(plane(v[0], v[2], v[3]), {4}, {e02, e23, e13, e01}, {1, 1, -1, -1}));
    faces.push_back(
        m.face(plane(v[0], v[1], v[5]), {5}, {e01, e15, a1, a0, e04}, {1, 1, -1, -1, -1}));
    faces.push_back(m.face(plane(v[1], v[3], v[7]), {4}, {e13, e37, e57, e15}, {1, 1, -1, -1}));
    faces.push_back(
        m.face(plane(v[3], v[2], v[6]), {5}, {e23, e26, b0, b1, e37}, {-1, 1, 1, 1, -1}));
    faces.push_back(m.face(plane(v[0], v[4], v[6]), {4}, {e04, e46, e26, e02}, {1, 1, -1, -1}));
    faces.push_back(m.face(plane(v[4], m0, m1), {4}, {a0, mid, b0, e46}, {1, 1, -1, -1}));
    faces.push_back(m.face(plane(m0, v[5], v[7]), {4}, {a1, e57, b1, mid}, {1, 1, -1, -1}));
    m.link();
    m.solid(faces);
    return mid;
}

} // namespace

TEST(FixSolid, GapsLeftAfterFivePassesAreAFailure)
{
    // The edge between two faces of one plane rises off it in its middle.
    // With no plane solver for the face group, only the edge pass could
    // mend it, and a tangent edge between planes has no refit: every pass
    // finds it again.
    Debug_Environment env("DEBUG_FIX_SOLID");
    All_Channels log;
    const Fix_Group_Solvers saved = fix_group_solvers;
    fix_group_solvers = Fix_Group_Solvers{};
    fix_group_solvers.psurf = [](GCO_Block*, int, surface_constraints*, Face_Edge_Map*, Edge_Data*,
                                 Vertex_Data*, double) { return -1; };
    Model m;
    build_split_top_box(m, 0.01);
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-3), -1);
    fix_group_solvers = saved;
    const std::string text = log.text();
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 5\n"), 1);
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 6"), 0);
    EXPECT_TRUE(log.has("type 0 required for curve ")) << text;
}

TEST(FixSolid, ASplitFaceWithinItsGapIsLeftAlone)
{
    Debug_Environment env(nullptr);
    Model m;
    const int mid = build_split_top_box(m, 0.0);
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-3), 0);
    EXPECT_EQ(m.type(m.rec<GCO_Edge>(mid)->curvid), GCO_STRING);
}

TEST(FixSolid, AFailedEdgeRefitEndsThePassesOnePassLater)
{
    Debug_Environment env("DEBUG_FIX_SOLID");
    All_Channels log;
    Model m;
    Box box;
    build_unsolvable_box(m, box);
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-3), -1);
    const std::string text = log.text();
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 2\n"), 1);
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 3"), 0);
}

TEST(FixSolid, AnEdgeOffItsSurfacesIsRefittedOntoThemInTheFirstPass)
{
    Debug_Environment env("DEBUG_FIX_SOLID");
    All_Channels log;
    Model m;
    Box box;
    box.build(m);
    const int e45 = box.edge_between(m, 4, 5);
    double* p = m.rec<GCO_String>(e45 - 1)->sections[0].points;
    p[2] = p[5] = 1.003;
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-3), 0);
    const std::string text = log.text();
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 1\n"), 1);
    EXPECT_EQ(count_of(text, "Vertex and edge check - pass 2"), 0);
    // The edge (y = 0, z = 1 from x = 0 to 1) lies on the front and top planes again.
    const int curve = m.rec<GCO_Edge>(e45)->curvid;
    for (double s : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        double P[3];
        ASSERT_EQ(eval_curve_pts(m.slots(), curve, 1, &s, 1, P), 0);
        EXPECT_NEAR(P[1], 0.0, 1e-3) << s;
        EXPECT_NEAR(P[2], 1.0, 1e-3) << s;
    }
    EXPECT_LT(largest_solid_gap(m), 1e-3);
}

TEST(FixSolid, WithoutTheDebugVariablesOnlyTheErrorsAreWritten)
{
    for (const char* name : {static_cast<const char*>(nullptr), "DEBUG_FIX_SOLID"}) {
        // The top face's surface is no surface: its edges cannot be sampled.
        Debug_Environment env(name);
        {
            All_Channels log;
            Model m;
            Box box;
            box.build(m);
            m.rec<GCO_Face>(box.faces[1])->surfid = box.edge_between(m, 0, 1) - 1;
            EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-3), -1);
            // The preparation leaves a face on no surface alone.
            EXPECT_FALSE(log.has("Error in fix processing for solid surfaces\n")) << name;
            EXPECT_TRUE(log.has("Error -1 in evaluation of edge for surfaces ")) << name;
            EXPECT_EQ(log.has("Vertex and edge check - pass 1"), name != nullptr);
        }
        // Corners that no fix can put on their planes: the checks' lines.
        All_Channels log;
        Model m;
        Box box;
        build_unsolvable_box(m, box);
        EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-3), -1);
        for (const char* debug_only : {"Vertex and edge check", "Vertex gco id"})
            EXPECT_EQ(log.has(debug_only), name != nullptr) << debug_only;
        EXPECT_FALSE(log.has("Error in fix processing for solid surfaces\n"));
    }
}

TEST(FixSolidSurfaces, FlatPsurfaceBecomesATabulatedCylinder)
{
    Debug_Environment env("DEBUG_FIX_SOLID");
    read_fix_solid_debug_switch();
    All_Channels log;
    Model m;
    Box box;
    box.build(m);
    // The top face on a flat bilinear psurface over the same square.
    const std::vector<double> K{0, 1};
    const int top = box.planes[1];
    m.put(top, GCO_PSURFACE, make_net(1, 1, K, K, [](int i, int j) {
              return std::vector<double>{1.0 * j, 1.0 * i, 1.0};
          }));
    EXPECT_EQ(fix_solid_surfaces(&m.b, 0, 1e-6), 0);
    EXPECT_EQ(m.type(top), GCO_TCYLINDER);
    EXPECT_TRUE(log.has("Psurface " + std::to_string(top) + " defined as tcyl\n"));
}

namespace {

// Tables of one vertex (the box's corner 7, its three edges) with the given
// surfaces, gaps and edge classes.
struct Vertex_Case {
    const char* what;
    int nsurfs;
    double gap;
    std::vector<int> classes;
    const char* message; // written with the debug switch, or null
};

} // namespace

TEST(FixSolidVertices, EachCaseGoesToItsFixer)
{
    const Vertex_Case cases[] = {
        {"within, tiny gap", 3, 1e-5, {2, 2, 2}, nullptr},
        // No common point of the three (no surfaces): the curve and surface fix is tried next.
        {"three surfaces, two sharp, one mixed",
         3,
         0.01,
         {2, 2, 3},
         "fix_vertex_org2 vertex 7 failed\n"},
        {"three surfaces, two sharp", 3, 0.01, {2, 2, 0}, "fix_vertex_org2 vertex 7 failed\n"},
        {"three surfaces, one sharp", 3, 0.01, {2, 0, 0}, "fix_vertex_org2 vertex 7 failed\n"},
        {"three surfaces, none sharp",
         3,
         0.01,
         {0, 0, 0},
         "fix_vertex_org0 vertex 7 no solution\n"},
        {"four surfaces, three sharp", 4, 0.01, {2, 2, 2}, "fix_vertex_org3a vertex 7 failed\n"},
        {"four surfaces, two sharp", 4, 0.01, {2, 2, 0}, "fix_vertex_org2 vertex 7 failed\n"},
        {"four surfaces, none sharp", 4, 0.01, {0, 0, 0}, "fix_vertex_org0 vertex 7 no solution\n"},
        {"four surfaces, one sharp",
         4,
         0.01,
         {2, 0, 0},
         "Vertex 7 fix for ninter 1 in 4 surfs case required\n"},
        {"five surfaces, four sharp",
         5,
         0.01,
         {2, 2, 2, 2},
         "Vertex 7 fix for ninter 4 in 5 surfs case failed\n"},
        {"five surfaces, two sharp",
         5,
         0.01,
         {2, 2, 0},
         "Vertex 7 fix for ninter 2 in 5 surfs case required\n"},
    };
    Debug_Environment env("DEBUG_FIX_SOLID");
    read_fix_solid_debug_switch();
    for (const Vertex_Case& c : cases) {
        All_Channels log;
        Model m;
        for (int k = 0; k < 6; ++k) m.vertex(0, 0, 0); // the vertex of interest is slot 7
        const int v = m.vertex(1, 1, 1);
        // as many edges as surfaces (more slots than classes are unset)
        const int ne = static_cast<int>(c.classes.size()), n = std::max(ne, c.nsurfs);
        for (int k = 0; k < n; ++k) m.append_edge(v, 100 + k);
        std::vector<int> surfaces(n, 50), codes(n, 0), edges(n, -1);
        std::vector<double> gaps(n, 0.0);
        std::vector<Edge_Data> edge_data(ne, Edge_Data{});
        for (int k = 0; k < ne; ++k) {
            edges[k] = k;
            edge_data[k].edge_class = c.classes[k];
        }
        gaps[0] = c.gap;
        Vertex_Data vd{
            v, c.nsurfs,     n,       surfaces.data(), gaps.data(), codes.data(), edges.data(),
            0, {-1, -1, -1}, {-1, -1}};
        Fixer_Tables t;
        t.nvertices = 1;
        t.nedges = ne;
        t.vertex_data = &vd;
        t.edge_data = edge_data.data();
        ASSERT_EQ(v, 7);
        EXPECT_EQ(fix_solid_vertices(&m.b, 1e-3, &t), 0);
        const std::string text = log.text();
        if (c.message)
            EXPECT_NE(text.find(c.message), std::string::npos) << c.what << ": " << text;
        else
            EXPECT_EQ(text, "") << c.what;
    }
}

TEST(FixSolidVertices, AThreePlaneCornerWithinATenthOfTheToleranceStays)
{
    // The corner of the planes x = 0, y = 0, z = 0 with three sharp edges,
    // g off the plane x = 0: below t / 10 it is left, up to t the common point
    // is taken for its gain, beyond t the common point is taken outright.
    const double t = 1e-3;
    for (const double g : {0.05 * t, 0.099 * t, 0.11 * t, 0.5 * t, 2 * t}) {
        Model m;
        const int v = m.vertex(g, 0, 0);
        int planes[3];
        const Vec3 normals[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int k = 0; k < 3; ++k)
            planes[k] = m.add(GCO_PLANE, plane_through(Vec3{0, 0, 0}, normals[(k + 1) % 3],
                                                       normals[(k + 2) % 3]));
        for (int k = 0; k < 3; ++k) m.append_edge(v, 100 + k);
        int codes[3] = {}, edges[3] = {0, 1, 2};
        double gaps[3] = {g, 0, 0};
        Edge_Data ed[3] = {};
        for (Edge_Data& e : ed) e.edge_class = EDGE_SHARP;
        Vertex_Data vd{v, 3, 3, planes, gaps, codes, edges, 0, {-1, -1, -1}, {-1, -1}};
        Fixer_Tables tables;
        tables.nvertices = 1;
        tables.nedges = 3;
        tables.vertex_data = &vd;
        tables.edge_data = ed;
        EXPECT_EQ(fix_solid_vertices(&m.b, t, &tables), 0);
        EXPECT_NEAR(m.rec<GCO_Vertex>(v)->org.x, g <= 0.1 * t ? g : 0.0, 1e-15) << g;
    }
}

TEST(FixSolidVertices, OneSurfaceVertexIsMarked)
{
    Model m;
    const int v = m.vertex(0, 0, 0);
    m.append_edge(v, 9);
    int surfaces[1] = {3}, codes[1] = {0}, edges[1] = {-1};
    double gaps[1] = {0.5};
    Vertex_Data vd{v, 1, 1, surfaces, gaps, codes, edges, 0, {-1, -1, -1}, {-1, -1}};
    Fixer_Tables t;
    t.nvertices = 1;
    t.vertex_data = &vd;
    EXPECT_EQ(fix_solid_vertices(&m.b, 1e-3, &t), 0);
    EXPECT_EQ(vd.fix_state, 2);
}

TEST(FixMultiSurfaceVertices, OnlyVerticesOfManySharpEdgesOverTheGap)
{
    Debug_Environment env("DEBUG_FIX_SOLID");
    read_fix_solid_debug_switch();
    for (double gap : {1e-4, 0.01}) {
        All_Channels log;
        Model m;
        int surfaces[4] = {1, 2, 3, 4}, codes[4] = {}, edges[4] = {0, 1, 2, 3};
        double gaps[4] = {0, gap, 0, 0};
        Vertex_Data vd{12, 4, 4, surfaces, gaps, codes, edges, 0, {-1, -1, -1}, {-1, -1}};
        Edge_Data ed[4] = {};
        for (Edge_Data& e : ed) e.edge_class = EDGE_SHARP;
        Fixer_Tables t;
        t.nvertices = 1;
        t.nedges = 4;
        t.vertex_data = &vd;
        t.edge_data = ed;
        EXPECT_EQ(fix_solid_multi_vertices(&m.b, 1e-3, &t), 0);
        EXPECT_EQ(log.has("Vertex 12 fix for ninter 4 in 4 surfs case processed\n"), gap > 1e-3);
    }
}

TEST(FixSolidSurfaces, RevolvedPsurfaceBecomesASurfaceOfRevolutionWithNewCurves)
{
    // An eighth of the unit sphere as an exact rational biquadratic: the
    // quarter meridian from (1,0,0) to the pole, turned a quarter about z.
    Debug_Environment env("DEBUG_FIX_SOLID");
    read_fix_solid_debug_switch();
    All_Channels log;
    Model m;
    const double w = std::sqrt(0.5);
    const std::vector<double> K{0, 0, 1, 1};
    const int surface =
        m.add(GCO_PSURFACE, make_net(
                                2, 2, K, K,
                                [&](int i, int j) {
                                    const double meridian[3][3] = {{1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
                                    const double x = meridian[i][0], z = meridian[i][2];
                                    const double turn[3][2] = {{x, 0}, {x, x}, {0, x}};
                                    const double weight = (i == 1 ? w : 1.0) * (j == 1 ? w : 1.0);
                                    return std::vector<double>{turn[j][0], turn[j][1], z, weight};
                                },
                                true));
    const int a = m.vertex(1, 0, 0), b = m.vertex(0, 1, 0), pole = m.vertex(0, 0, 1);
    const int e1 = m.edge(GCO_CONIC, geom1_test_arc_xy(), a, b);
    const int e2 = m.line_edge(b, pole), e3 = m.line_edge(pole, a);
    const int face = m.face(surface, {3}, {e1, e2, e3});
    GCO_Face* f = m.rec<GCO_Face>(face);
    for (int k = 0; k < 3; ++k) f->edgecurve[k] = uv_line(0, 0, 1, 1);
    m.link();
    m.solid({face});
    fix_solid_surfaces(&m.b, 0, 1e-6);
    EXPECT_EQ(m.type(surface), GCO_SREVOLUTION);
    EXPECT_TRUE(log.has("Psurface " + std::to_string(surface) + " defined as srev\n"));
    // New curves in the surface of revolution's parameters, not the old unit diagonals (an
    // address compare would pass or fail as the allocator reuses the freed one): each edge
    // spans a quarter turn in one parameter.
    for (int k = 0; k < 3; ++k) {
        const GCO_Pcurve* c = f->edgecurve[k];
        ASSERT_NE(c, nullptr);
        ASSERT_GE(c->npoints, 2);
        const double* p0 = c->points;
        const double* pn = c->points + 4 * (c->npoints - 1);
        const double span = std::max(std::fabs(pn[0] - p0[0]), std::fabs(pn[1] - p0[1]));
        EXPECT_NEAR(span, M_PI / 2, 1e-9) << k;
    }
}

namespace {

// An arc of the unit circle about the origin in the plane of the unit
// vectors x and y (z = x cross y), from angle 0 to angle a, lifted by h
// along z.
GCO_Conic* unit_arc(const Vec3& x, const Vec3& y, double a, double h = 0.0)
{
    GCO_Conic* c = geom1_test::make_conic('a', 1, 0, 0, a);
    const Vec3 z{x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x};
    c->orient = Mat3{{{x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z}}};
    c->vertex = Vec3{0, 0, h};
    return c;
}

// A solid of one face over the surface with the given loop; the face holds
// (u,v) curves to be made again.
int one_face_solid(Model& m, int surface, const std::vector<int>& edges,
                   const std::vector<int>& dirs)
{
    const int face = m.face(surface, {static_cast<int>(edges.size())}, edges, dirs);
    GCO_Face* f = m.rec<GCO_Face>(face);
    for (size_t k = 0; k < edges.size(); ++k) f->edgecurve[k] = uv_line(0, 0, 1, 1);
    m.link();
    m.solid({face});
    return face;
}

} // namespace

TEST(FixSolidSurfaces, CylinderFaceIsCutToItsRangeButASphereFaceIsNot)
{
    const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    {
        // A quarter of the unit cylinder between z = 0 and z = 1: its face
        // starts at the generator's start, so the generator is cut.
        Model m;
        const int surface = m.add(GCO_CYLINDER, cylinder(1.0));
        const int a = m.vertex(1, 0, 0), b = m.vertex(0, 1, 0);
        const int c = m.vertex(0, 1, 1), d = m.vertex(1, 0, 1);
        const int e1 = m.edge(GCO_CONIC, unit_arc(X, Y, 0.5 * kPi), a, b);
        const int e2 = m.line_edge(b, c);
        const int e3 = m.edge(GCO_CONIC, unit_arc(X, Y, 0.5 * kPi, 1.0), d, c);
        const int e4 = m.line_edge(d, a);
        one_face_solid(m, surface, {e1, e2, e3, e4}, {1, 1, -1, 1});
        fix_solid_surfaces(&m.b, 0, 1e-6);
        ASSERT_EQ(m.type(surface), GCO_SREVOLUTION);
        const GCO_Srev* s = m.rec<GCO_Srev>(surface);
        const GCO_String* g = static_cast<const GCO_String*>(s->generator->curve);
        const double* p = g->sections[0].points;
        EXPECT_NEAR(p[3 * (g->sections[0].npts - 1) + 2], 1.0, 1e-6);
    }
    {
        // An eighth of the unit sphere: its face reaches the generator's end
        // at the pole, yet a sphere's srev keeps its whole meridian.
        Model m;
        const int surface = m.add(GCO_SPHERE, sphere(1.0));
        const int a = m.vertex(1, 0, 0), b = m.vertex(0, 1, 0), pole = m.vertex(0, 0, 1);
        const int e1 = m.edge(GCO_CONIC, unit_arc(X, Y, 0.5 * kPi), a, b);
        const int e2 = m.edge(GCO_CONIC, unit_arc(Y, Z, 0.5 * kPi), b, pole);
        const int e3 = m.edge(GCO_CONIC, unit_arc(X, Z, 0.5 * kPi), a, pole);
        const int face = one_face_solid(m, surface, {e1, e2, e3}, {1, 1, -1});
        fix_solid_surfaces(&m.b, 0, 1e-6);
        ASSERT_EQ(m.type(surface), GCO_SREVOLUTION);
        const GCO_Srev* s = m.rec<GCO_Srev>(surface);
        const GCO_Conic* g = static_cast<const GCO_Conic*>(s->generator->curve);
        EXPECT_NEAR(g->start_angle, -0.5 * kPi, 1e-12);
        EXPECT_NEAR(g->end_angle, 0.5 * kPi, 1e-12);
        EXPECT_NEAR(s->end_angle - s->start_angle, 2 * kPi, 1e-12);
        // The face would have cut it.
        EXPECT_EQ(cut_srev_to_face_range(&m.b, face), 0);
        const GCO_Conic* cut = static_cast<const GCO_Conic*>(s->generator->curve);
        EXPECT_GT(cut->start_angle, -0.5 * kPi + 0.1);
    }
}

namespace {

// x solving the 3 x 3 system rows . x = d by Cramer's rule.
Vec3 cramer(const Vec3 rows[3], const double d[3])
{
    auto det = [](const Vec3& a, const Vec3& b, const Vec3& c) {
        return a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
               a.z * (b.x * c.y - b.y * c.x);
    };
    const double D = det(rows[0], rows[1], rows[2]);
    Vec3 out{};
    for (int k = 0; k < 3; ++k) {
        Vec3 r[3] = {rows[0], rows[1], rows[2]};
        for (int i = 0; i < 3; ++i) r[i][k] = d[i];
        out[k] = det(r[0], r[1], r[2]) / D;
    }
    return out;
}

} // namespace

TEST(FixSolidWhole, ABoxWithATiltedFaceHasItsCornersOnTheirThreePlanes)
{
    // The top face's plane turned by 1e-5 about the x direction through its
    // centre: each top corner goes to the meeting point of the top plane and
    // its two side planes.
    Debug_Environment env(nullptr);
    Model m;
    Box box;
    box.build(m);
    const double a = 1e-5;
    const Vec3 n{0, -std::sin(a), std::cos(a)}, c{0.5, 0.5, 1};
    const Vec3 u{1, 0, 0}, v{0, std::cos(a), std::sin(a)};
    m.put(box.planes[1], GCO_PLANE,
          plane_through(c, Vec3{c.x + u.x, c.y + u.y, c.z + u.z},
                        Vec3{c.x + u.x + v.x, c.y + v.y, c.z + v.z}));
    // A fixer tolerance below the tilt, so that the alignment keeps it.
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 1e-7, 1e-8), 0);
    for (int k = 4; k < 8; ++k) {
        const double x = k & 1, y = k >> 1 & 1;
        const Vec3 rows[3] = {n, Vec3{1, 0, 0}, Vec3{0, 1, 0}};
        const double d[3] = {point_dot(n, c), x, y};
        const Vec3 want = cramer(rows, d);
        const Vec3 got = m.rec<GCO_Vertex>(box.v[k])->org;
        EXPECT_NEAR(got.x, want.x, 1e-12) << k;
        EXPECT_NEAR(got.y, want.y, 1e-12) << k;
        EXPECT_NEAR(got.z, want.z, 1e-12) << k;
    }
    // The bottom corners stay.
    EXPECT_EQ(m.rec<GCO_Vertex>(box.v[3])->org.z, 0.0);
    EXPECT_LT(largest_solid_gap(m), 1e-8);
}

namespace {

// The srev of the line x = x0 + 1, y = y0, 0 <= z <= 1 about the axis
// through (x0, y0) along z: a cylinder of radius 1.
GCO_Srev* cylinder_at(double x0, double y0)
{
    GCO_String* axis = line_string(x0, y0, 0, x0, y0, 1);
    GCO_Generator* g = generator_of(GCO_STRING, line_string(x0 + 1, y0, 0, x0 + 1, y0, 1));
    GCO_Srev* s = create_srevolution(1300, 0.0, 2 * kPi, &axis, &g);
    free_string(&axis);
    free_generator(&g);
    return s;
}

// A stadium prism of height 1: the planes y = 1 and y = -1 from x = 0 to 2
// joined tangentially by half cylinders of radius 1 about the z axis and
// about (2, shift); the caps z = 0 and 1. Returns the second cylinder.
int build_stadium(Model& m, double shift)
{
    const double L = 2.0;
    int v[2][4]; // [z][a0, a1, b0, b1]
    const double xy[4][2] = {{0, 1}, {0, -1}, {L, -1}, {L, 1}};
    for (int z = 0; z < 2; ++z)
        for (int k = 0; k < 4; ++k) v[z][k] = m.vertex(xy[k][0], xy[k][1], z);
    int arcA[2], lineS[2], arcB[2], lineN[2];
    for (int z = 0; z < 2; ++z) {
        const double ca[3] = {0, 0, 1.0 * z}, cb[3] = {L, 0, 1.0 * z};
        arcA[z] = m.edge(GCO_CONIC, geom1_test::make_conic('a', 1, 0, 0.5 * kPi, 1.5 * kPi, ca),
                         v[z][0], v[z][1]);
        lineS[z] = m.line_edge(v[z][1], v[z][2]);
        arcB[z] = m.edge(GCO_CONIC, geom1_test::make_conic('a', 1, 0, -0.5 * kPi, 0.5 * kPi, cb),
                         v[z][2], v[z][3]);
        lineN[z] = m.line_edge(v[z][3], v[z][0]);
    }
    int up[4];
    for (int k = 0; k < 4; ++k) up[k] = m.line_edge(v[0][k], v[1][k]);
    const int A = m.add(GCO_SREVOLUTION, cylinder_at(0.0, 0.0));
    const int B = m.add(GCO_SREVOLUTION, cylinder_at(L, shift));
    const int N = m.add(GCO_PLANE, plane_through(Vec3{0, 1, 0}, Vec3{0, 1, 1}, Vec3{1, 1, 1}));
    const int S = m.add(GCO_PLANE, plane_through(Vec3{0, -1, 0}, Vec3{1, -1, 0}, Vec3{1, -1, 1}));
    const int bottom = m.add(GCO_PLANE, plane_through(Vec3{0, 0, 0}, Vec3{0, 1, 0}, Vec3{1, 1, 0}));
    const int top = m.add(GCO_PLANE, plane_through(Vec3{0, 0, 1}, Vec3{1, 0, 1}, Vec3{1, 1, 1}));
    std::vector<int> faces;
    faces.push_back(m.face(bottom, {4}, {arcA[0], lineS[0], arcB[0], lineN[0]}, {-1, -1, -1, -1}));
    faces.push_back(m.face(top, {4}, {arcA[1], lineS[1], arcB[1], lineN[1]}, {1, 1, 1, 1}));
    faces.push_back(m.face(A, {4}, {arcA[0], up[1], arcA[1], up[0]}, {1, 1, -1, -1}));
    faces.push_back(m.face(S, {4}, {lineS[0], up[2], lineS[1], up[1]}, {1, 1, -1, -1}));
    faces.push_back(m.face(B, {4}, {arcB[0], up[3], arcB[1], up[2]}, {1, 1, -1, -1}));
    faces.push_back(m.face(N, {4}, {lineN[0], up[0], lineN[1], up[3]}, {1, 1, -1, -1}));
    m.link();
    m.solid(faces);
    return B;
}

} // namespace

TEST(FixSolidWhole, AStadiumWithOneCylinderAxisMovedIsOrderedAndSolvedAsAFixGroup)
{
    // The cylinder about (2, 1e-5) no longer touches the planes y = +-1: the
    // four faces of the tangent edges form one group, which is ordered and
    // solved; both planes are moved onto the moved cylinder. The other
    // cylinder now lies between two parallel planes, where the srev fix
    // between two walls has no solution: it refuses, the gap stays and the
    // run ends -1.
    Debug_Environment env("DEBUG_FIX_SOLID");
    All_Channels log;
    Model m;
    build_stadium(m, 1e-5);
    // A fixer tolerance below the shift: the preparation keeps it.
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 1e-6, 1e-8), -1);
    EXPECT_TRUE(log.has("Solution order -\n"));
    EXPECT_TRUE(log.has("srev 2xtype5 parallel planes required"));
    int planes = 0;
    for (int id = 1; id < m.next; ++id) {
        if (m.type(id) != GCO_PLANE) continue;
        const GCO_Plane* p = m.rec<GCO_Plane>(id);
        if (std::fabs(std::fabs(p->b) - 1.0) > 1e-12) continue; // the caps
        EXPECT_NEAR(std::fabs(p->org.y), 1.0 + (p->org.y > 0 ? 1e-5 : -1e-5), 1e-12) << id;
        ++planes;
    }
    EXPECT_EQ(planes, 2);
}

TEST(FixSolidWhole, AnOpenShellsBoundaryVertexGoesOntoBothItsSurfaces)
{
    // Two squares folded along y = 1, z = 0 (on the planes z = 0 and y = 1);
    // the fold's end vertex at x = 0 has drifted off both planes.
    Debug_Environment env("DEBUG_FIX_SOLID");
    All_Channels log;
    Model m;
    const int a = m.vertex(0, 0, 0), b = m.vertex(1, 0, 0), c = m.vertex(1, 1, 0);
    const int d = m.vertex(0.0003, 1.0002, 0.0004), e = m.vertex(1, 1, 1), f = m.vertex(0, 1, 1);
    const int ab = m.line_edge(a, b), bc = m.line_edge(b, c), cd = m.line_edge(c, d);
    const int da = m.line_edge(d, a), ce = m.line_edge(c, e), ef = m.line_edge(e, f);
    const int fd = m.line_edge(f, d);
    const int floor_plane =
        m.add(GCO_PLANE, plane_through(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}));
    const int wall = m.add(GCO_PLANE, plane_through(Vec3{1, 1, 0}, Vec3{0, 1, 0}, Vec3{0, 1, 1}));
    const int f1 = m.face(floor_plane, {4}, {ab, bc, cd, da}, {1, 1, 1, 1});
    const int f2 = m.face(wall, {4}, {cd, fd, ef, ce}, {-1, -1, -1, -1});
    m.link();
    m.solid({f1, f2}, GCO_OPEN_SOLID);
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 0.001, 1e-6), 0) << log.text();
    const Vec3 D = m.rec<GCO_Vertex>(d)->org;
    EXPECT_NEAR(D.z, 0.0, 1e-9);
    EXPECT_NEAR(D.y, 1.0, 1e-9);
    EXPECT_TRUE(log.has("vertex_org_s2 vertex " + std::to_string(d) + " surfs "));
}

namespace {

// A prism of height 1 over the square 0 <= x, y <= 2 whose corner at the
// origin is rounded by a quarter cylinder of radius 1 about (1 + shift, 1):
// a tcyl fillet between the planes x = 0 and y = 0. Returns the tcyl.
int build_filleted_prism(Model& m, double shift, int (*v)[5], int (*walls)[5])
{
    const double xy[5][2] = {{1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}};
    for (int z = 0; z < 2; ++z)
        for (int k = 0; k < 5; ++k) v[z][k] = m.vertex(xy[k][0], xy[k][1], z);
    int ring[2][5], up[5];
    for (int z = 0; z < 2; ++z) {
        for (int k = 0; k < 4; ++k) ring[z][k] = m.line_edge(v[z][k], v[z][k + 1]);
        const double c[3] = {1, 1, 1.0 * z};
        ring[z][4] = m.edge(GCO_CONIC, geom1_test::make_conic('a', 1, 0, kPi, 1.5 * kPi, c),
                            v[z][4], v[z][0]);
    }
    for (int k = 0; k < 5; ++k) up[k] = m.line_edge(v[0][k], v[1][k]);
    const double c0[3] = {1 + shift, 1, 0};
    void* arc = geom1_test::make_conic('a', 1, 0, kPi, 1.5 * kPi, c0);
    GCO_String* dir = line_string(0, 0, 0, 0, 0, 1);
    const int T = m.add(GCO_TCYLINDER, create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 1.0, GCO_STRING,
                                                        &dir, GCO_CONIC, &arc));
    free_string(&dir);
    free_conic(reinterpret_cast<GCO_Conic**>(&arc));
    // Outward normals: y = 0, x = 2, y = 2, x = 0.
    (*walls)[0] = m.add(GCO_PLANE, plane_through(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 0, 1}));
    (*walls)[1] = m.add(GCO_PLANE, plane_through(Vec3{2, 0, 0}, Vec3{2, 1, 0}, Vec3{2, 1, 1}));
    (*walls)[2] = m.add(GCO_PLANE, plane_through(Vec3{0, 2, 0}, Vec3{0, 2, 1}, Vec3{1, 2, 1}));
    (*walls)[3] = m.add(GCO_PLANE, plane_through(Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 1}));
    (*walls)[4] = T;
    const int bottom = m.add(GCO_PLANE, plane_through(Vec3{0, 0, 0}, Vec3{0, 1, 0}, Vec3{1, 1, 0}));
    const int top = m.add(GCO_PLANE, plane_through(Vec3{0, 0, 1}, Vec3{1, 0, 1}, Vec3{1, 1, 1}));
    std::vector<int> faces;
    faces.push_back(m.face(bottom, {5},
                           {ring[0][0], ring[0][1], ring[0][2], ring[0][3], ring[0][4]},
                           {-1, -1, -1, -1, -1}));
    faces.push_back(m.face(top, {5}, {ring[1][0], ring[1][1], ring[1][2], ring[1][3], ring[1][4]},
                           {1, 1, 1, 1, 1}));
    for (int k = 0; k < 5; ++k)
        faces.push_back(m.face((*walls)[k], {4}, {ring[0][k], up[(k + 1) % 5], ring[1][k], up[k]},
                               {1, 1, -1, -1}));
    m.link();
    m.solid(faces);
    return T;
}

} // namespace

TEST(FixSolidWhole, ATcylFilletMovedOffOneWallIsPutBackAgainstBothWalls)
{
    // The fillet's arc centre moved 1e-5 along x: it no longer touches the
    // wall x = 0. One fix of the tcyl between its two planes closes every gap.
    Debug_Environment env(nullptr);
    Model m;
    int v[2][5], walls[5];
    const int T = build_filleted_prism(m, 1e-5, v, &walls);
    EXPECT_NEAR(gap_to(m, T, m.rec<GCO_Vertex>(v[0][4])->org), 1e-5, 1e-9);
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 1e-6, 1e-8), 0);
    // Each vertex on the side surfaces of its two side faces.
    for (int z = 0; z < 2; ++z)
        for (int k = 0; k < 5; ++k) {
            const Vec3 p = m.rec<GCO_Vertex>(v[z][k])->org;
            EXPECT_LT(gap_to(m, walls[k], p), 1e-6) << z << k;
            EXPECT_LT(gap_to(m, walls[(k + 4) % 5], p), 1e-6) << z << k;
        }
    // The arc touches both walls again: its radius is kept, its centre at (1, 1).
    const Vec3 on_wall = m.rec<GCO_Vertex>(v[0][4])->org;
    EXPECT_NEAR(on_wall.x, 0.0, 1e-6);
    EXPECT_NEAR(on_wall.y, 1.0, 1e-6);
    EXPECT_LT(largest_solid_gap(m), 1e-8);
}

namespace {

// A pyramid with its apex P = (0, 0, 1) over the pentagon A (1, -1), M (1.3, 0),
// B (1, 1), C (-1, 1), D (-1, -1) in z = 0. The face P A M B lies on a
// bilinear psurface given as a degree-1 net of 5 x 5 poles, whose first pole
// is P; the other faces are planes. The net's corner pole is moved by e, its
// next poles along the row, the column and the diagonal by e / 2 and its second
// poles along the row and the column by e / 4.
struct Pyramid {
    int apex, psurface, planes[3];
    Vec3 net[5][5]; // the unmoved poles
};

Pyramid build_pyramid(Model& m, const Vec3& apex, const Vec3& e)
{
    Pyramid p;
    const Vec3 P{0, 0, 1}, A{1, -1, 0}, M{1.3, 0, 0}, B{1, 1, 0}, C{-1, 1, 0}, D{-1, -1, 0};
    p.apex = m.vertex(apex.x, apex.y, apex.z);
    const int a = m.vertex(A.x, A.y, A.z), mm = m.vertex(M.x, M.y, M.z);
    const int b = m.vertex(B.x, B.y, B.z), c = m.vertex(C.x, C.y, C.z);
    const int d = m.vertex(D.x, D.y, D.z);
    // The straight edges from the apex start where it should be.
    auto from_apex = [&](int v) {
        const Vec3 q = m.rec<GCO_Vertex>(v)->org;
        return m.edge(GCO_STRING, line_string(P.x, P.y, P.z, q.x, q.y, q.z), p.apex, v);
    };
    const int pa = from_apex(a), pb = from_apex(b), pc = from_apex(c), pd = from_apex(d);
    const int am = m.line_edge(a, mm), mb = m.line_edge(mm, b), bc = m.line_edge(b, c);
    const int cd = m.line_edge(c, d), da = m.line_edge(d, a);
    // Row i runs from P + i/4 (B - P) to A + i/4 (M - A).
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            const double s = i / 4.0, t = j / 4.0;
            auto mix = [&](double x0, double x1, double x2, double x3) {
                return (1 - s) * ((1 - t) * x0 + t * x1) + s * ((1 - t) * x2 + t * x3);
            };
            p.net[i][j] =
                Vec3{mix(P.x, A.x, B.x, M.x), mix(P.y, A.y, B.y, M.y), mix(P.z, A.z, B.z, M.z)};
        }
    const std::vector<double> K{0, 1, 2, 3, 4};
    auto weight = [](int i, int j) {
        if (i + j == 0) return 1.0;
        if (i <= 1 && j <= 1) return 0.5;
        return (i == 0 && j == 2) || (i == 2 && j == 0) ? 0.25 : 0.0;
    };
    p.psurface = m.add(GCO_PSURFACE, make_net(1, 1, K, K, [&](int i, int j) {
                           const double w = weight(i, j);
                           const Vec3 q = p.net[i][j];
                           return std::vector<double>{q.x + w * e.x, q.y + w * e.y, q.z + w * e.z};
                       }));
    p.planes[0] = m.add(GCO_PLANE, plane_through(P, B, C));
    p.planes[1] = m.add(GCO_PLANE, plane_through(P, C, D));
    p.planes[2] = m.add(GCO_PLANE, plane_through(P, D, A));
    const int base = m.add(GCO_PLANE, plane_through(A, D, C));
    std::vector<int> faces;
    faces.push_back(m.face(p.psurface, {4}, {pa, am, mb, pb}, {1, 1, 1, -1}));
    faces.push_back(m.face(p.planes[0], {3}, {pb, bc, pc}, {1, 1, -1}));
    faces.push_back(m.face(p.planes[1], {3}, {pc, cd, pd}, {1, 1, -1}));
    faces.push_back(m.face(p.planes[2], {3}, {pd, da, pa}, {1, 1, -1}));
    faces.push_back(m.face(base, {5}, {da, cd, bc, mb, am}, {-1, -1, -1, -1, -1}));
    m.link();
    m.solid(faces);
    return p;
}

} // namespace

TEST(FixSolidWhole, AFourFaceApexSettlesOnItsThreePlanesAndTheNetCornerFollows)
{
    // The apex has drifted and the net's corner lies 1e-5 off it: the apex
    // goes to the meeting point of its three planes (P itself, by Cramer's
    // rule on the planes through P), and the corner with its neighbours moves
    // back by exactly what moved it.
    Debug_Environment env("DEBUG_FIX_SOLID");
    All_Channels log;
    Model m;
    const Vec3 e{0, 4e-6, 1e-5};
    const Pyramid p = build_pyramid(m, Vec3{2e-6, -3e-6, 1 + 1e-6}, e);
    ASSERT_GT(largest_solid_gap(m), 1e-6);
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 1e-6, 1e-8), 0) << log.text();
    EXPECT_TRUE(log.has("Surface " + std::to_string(p.psurface) + " corner fixed to vertex " +
                        std::to_string(p.apex) + "\n"));
    Vec3 rows[3];
    double d[3];
    for (int k = 0; k < 3; ++k) {
        const GCO_Plane* q = m.rec<GCO_Plane>(p.planes[k]);
        rows[k] = Vec3{q->a, q->b, q->c};
        d[k] = -q->d;
    }
    const Vec3 want = cramer(rows, d), got = m.rec<GCO_Vertex>(p.apex)->org;
    EXPECT_NEAR(distance_between(got, want), 0.0, 1e-12);
    // The poles about the corner are the unmoved ones again. (The check after
    // the pass may stretch the net's far columns by a few millionths of its
    // range where an edge's ends project just beyond it.)
    const GCO_Psurface* net = m.rec<GCO_Psurface>(p.psurface);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; i + j < 3; ++j) {
            const double* q = net->rows[i] + 4 * j;
            EXPECT_NEAR(distance_between(Vec3{q[0], q[1], q[2]}, p.net[i][j]), 0.0, 1e-12)
                << i << j;
        }
    EXPECT_LT(largest_solid_gap(m), 1e-8);
}

namespace {

// A block of 2 x 1 x 2 whose top is the plane z = 0 for 0 <= x <= 1 and then a
// psurface falling from it tangentially: z = -(1 + y / 2) (x - 1)^2 up to x =
// 2, quadratic in x and linear in y, so neither a swept nor a revolved
// surface. Its sides y = 0 and y = 1 meet it along parabolas, the plane x = 2
// along a line. The psurface's poles along the tangent edge are lifted by
// `lift`. Vertices a b c d e f (the top, from the origin round by x = 2) and
// then the bottom g h i j.
struct Ramp {
    int psurface, top;
    std::vector<int> vertices;
};

Ramp build_ramp(Model& m, double lift)
{
    Ramp r;
    const double c0 = 1.0, c1 = 1.5;
    const int a = m.vertex(0, 0, 0), b = m.vertex(1, 0, 0), c = m.vertex(2, 0, -c0);
    const int d = m.vertex(2, 1, -c1), e = m.vertex(1, 1, 0), f = m.vertex(0, 1, 0);
    const int g = m.vertex(0, 0, -2), h = m.vertex(2, 0, -2), i = m.vertex(2, 1, -2);
    const int j = m.vertex(0, 1, -2);
    r.vertices = {a, b, c, d, e, f, g, h, i, j};
    auto parabola = [&](double y, double cy, int v0, int v1) {
        return m.edge(
            GCO_PCURVE,
            geom1_test::make_pcurve('n', 2, {1, y, 0, 1.5, y, 0, 2, y, -cy}, {}, {0, 0, 1, 1}), v0,
            v1);
    };
    auto L = [&](int p, int q) { return m.line_edge(p, q); };
    const int ab = L(a, b), be = L(b, e), ef = L(e, f), fa = L(f, a);
    const int bc = parabola(0, c0, b, c), cd = L(c, d), ed = parabola(1, c1, e, d);
    const int ag = L(a, g), gh = L(g, h), hc = L(h, c), di = L(d, i), ij = L(i, j);
    const int jf = L(j, f), hi = L(h, i), gj = L(g, j);
    r.psurface = m.add(GCO_PSURFACE, make_net(2, 1, {0, 0, 1, 1}, {0, 1}, [&](int row, int col) {
                           const double z[3] = {lift, 0, row == 0 ? -c0 : -c1};
                           return std::vector<double>{1 + 0.5 * col, 1.0 * row, z[col]};
                       }));
    r.top = m.add(GCO_PLANE, plane_through(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{1, 1, 0}));
    auto plane = [&](const Vec3& p, const Vec3& q, const Vec3& s) {
        return m.add(GCO_PLANE, plane_through(p, q, s));
    };
    const int front = plane(Vec3{0, 0, 0}, Vec3{0, 0, -2}, Vec3{2, 0, -2});
    const int back = plane(Vec3{0, 1, 0}, Vec3{1, 1, 0}, Vec3{2, 1, -2});
    const int left = plane(Vec3{0, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 1, -2});
    const int right = plane(Vec3{2, 0, 0}, Vec3{2, 0, -2}, Vec3{2, 1, -2});
    const int bottom = plane(Vec3{0, 0, -2}, Vec3{0, 1, -2}, Vec3{2, 1, -2});
    std::vector<int> faces;
    faces.push_back(m.face(r.top, {4}, {ab, be, ef, fa}, {1, 1, 1, 1}));
    faces.push_back(m.face(r.psurface, {4}, {bc, cd, ed, be}, {1, 1, -1, -1}));
    faces.push_back(m.face(front, {5}, {ag, gh, hc, bc, ab}, {1, 1, 1, -1, -1}));
    faces.push_back(m.face(back, {5}, {ef, ed, di, ij, jf}, {-1, 1, 1, 1, 1}));
    faces.push_back(m.face(left, {4}, {fa, jf, gj, ag}, {-1, -1, -1, -1}));
    faces.push_back(m.face(right, {4}, {hc, hi, di, cd}, {-1, 1, -1, -1}));
    faces.push_back(m.face(bottom, {4}, {gj, ij, hi, gh}, {1, -1, -1, -1}));
    m.link();
    m.solid(faces);
    return r;
}

} // namespace

TEST(FixSolidWhole, APsurfaceFaceTangentToAPlaneIsPutBackOntoIt)
{
    // The psurface's side along the tangent edge lifted 1e-5 off the plane
    // z = 0: the group of the two faces is ordered with the plane first and
    // the psurface's side is refitted into it. The corner shift is blended
    // over the net, so the middle column follows by 1 - l of it, l its
    // chord-length fraction along the row (0.5 / (0.5 + sqrt(1.25)) on row 0,
    // 0.5 / (0.5 + sqrt(2.5)) on row 1); the side edges on the planes y = 0
    // and y = 1 are then refitted onto the reshaped net by the edge pass.
    Debug_Environment env("DEBUG_FIX_SOLID");
    All_Channels log;
    Model m;
    const double lift = 1e-5;
    const Ramp r = build_ramp(m, lift);
    ASSERT_NEAR(largest_solid_gap(m), lift, 1e-12);
    EXPECT_EQ(fix_solid(&m.b, 0, 0, 1e-6, 1e-8), 0) << log.text();
    EXPECT_TRUE(log.has("Solution order -\n"));
    EXPECT_TRUE(log.has("psurf " + std::to_string(r.psurface) + " constrained to surface " +
                        std::to_string(r.top)));
    const GCO_Plane* top = m.rec<GCO_Plane>(r.top);
    EXPECT_EQ(top->d, 0.0); // the plane, solved first, stays
    const GCO_Psurface* ps = m.rec<GCO_Psurface>(r.psurface);
    ASSERT_EQ(ps->ncols, 3);
    ASSERT_EQ(ps->nrows, 2);
    const double l[2] = {0.5 / (0.5 + std::sqrt(1.25)), 0.5 / (0.5 + std::sqrt(2.5))};
    for (int row = 0; row < 2; ++row) {
        EXPECT_NEAR(ps->rows[row][2] + ps->origin.z, 0.0, 1e-15) << row;
        // (within what the check's stretch of the rows by 2e-6 adds)
        EXPECT_NEAR(ps->rows[row][4 + 2] + ps->origin.z, -lift * (1 - l[row]), 1e-10) << row;
    }
    const double z[10] = {0, 0, -1, -1.5, 0, 0, -2, -2, -2, -2}; // no vertex had to move
    for (int k = 0; k < 10; ++k) EXPECT_EQ(m.rec<GCO_Vertex>(r.vertices[k])->org.z, z[k]) << k;
    EXPECT_LT(largest_solid_gap(m), 1e-8);
}
