// Edge segment counts, vertices on their planes, edge (u,v) points and the cure of a small
// crossing of a one-face solid's outer loop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "geometry/facets/solid_prep/edge_facet_points.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/face_prep/facet_settings.h"
#include "runtime/settings.h"
#include "tests/geometry/facets/facet_test_records.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using brep_fixtures::Brep_Model;
using surface_test::Log_Capture;
using namespace facet_test;

namespace {

struct Settings_Guard {
    Settings_Guard() { surf_facet_tol = 0.001; }
    ~Settings_Guard()
    {
        surf_facet_tol = KVN_FACET_TOL_UNSET;
        reset_facet_settings();
        source_id_label[0] = '\0';
    }
};

} // namespace

TEST(EdgeFacetPoints, EdgesCountAtTheEdgeToleranceOnlyBelowTheSurfaceTolerance)
{
    struct Case {
        double edge_tol;
        int segments;
    };
    // arc R 10, sweep 1.8 (the u = 5 side of the cylinder face), surf_facet_tol a tenth of 0.01
    const Case cases[] = {
        {EDGE_FACET_TOL_UNSET, 64}, // 2 acos(1 - 1e-4) = 0.028284
        {0.02, 64},                 // not below the options' 0.01
        {0.0005, 90},               // 2 acos(1 - 5e-5) = 0.02
    };
    Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::cylinder_face(10, Vec3{0, 0, 0}, UvBox{0, 0.2, 5, 2.0})}, &m),
              0);
    for (const Case& c : cases) {
        Settings_Guard guard;
        edge_facet_tol = c.edge_tol;
        Records r;
        records_of(m, &r);
        int max_segs = 0, sum = 0;
        ASSERT_EQ(facet_edge_curves(&m.block, 4, r.edges.data(), &max_segs, &sum), 0);
        EXPECT_EQ(r.edges[1].npts, c.segments + 1) << c.edge_tol;
        EXPECT_EQ(r.edges[0].npts, 2); // the straight sides: one segment
        EXPECT_EQ(max_segs, c.segments);
        EXPECT_EQ(sum, 2 * c.segments + 2);
        EXPECT_EQ(surf_facet_tol, 0.001);
    }
}

TEST(EdgeFacetPoints, EdgesOfFarMorePointsThanAFaceTakesFailTheSolid)
{
    // The arc of radius 10 and sweep 1.8 at an edge tolerance of 1e-12 would
    // take about two million segments: the solid fails with the edge's line.
    Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::cylinder_face(10, Vec3{0, 0, 0}, UvBox{0, 0.2, 5, 2.0})}, &m),
              0);
    Settings_Guard guard;
    Log_Capture log;
    edge_facet_tol = 1e-12;
    Records r;
    records_of(m, &r);
    int max_segs = 0, sum = 0;
    EXPECT_EQ(facet_edge_curves(&m.block, 4, r.edges.data(), &max_segs, &sum), -1);
    EXPECT_TRUE(log.has("Error in processing edge curve"));
    EXPECT_EQ(surf_facet_tol, 0.001);
}

TEST(EdgeFacetPoints, CurveWithoutACountFailsAndTheToleranceComesBack)
{
    Settings_Guard guard;
    Log_Capture log;
    std::snprintf(source_id_label, sizeof source_id_label, "%s", "CATIA id");
    edge_facet_tol = 0.0004;
    surface_test::Block b(3);
    b.put(1, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    Solid_Edge_Ogl_Record e{};
    e.curve_id = 1;
    e.faces[0] = e.faces[1] = -1;
    int max_segs, sum;
    EXPECT_EQ(facet_edge_curves(&b.b, 1, &e, &max_segs, &sum), -1);
    EXPECT_EQ(surf_facet_tol, 0.001);
    EXPECT_TRUE(log.has("Error in processing edge curve CATIA id 1 to tolerance 0.000400\n"));
}

TEST(EdgeFacetPoints, VertexMovesOntoItsPlanesOnlyWhenOffThem)
{
    struct Case {
        double off;
        double z_after;
    };
    for (const Case c : {Case{1e-4, 1e-4}, Case{1e-3, 0.0}}) {
        Settings_Guard guard;
        std::unique_ptr<Brep_Model> m(plane_model());
        Records r;
        records_of(*m, &r);
        r.vertices[0].point[2] = c.off;
        int max_segs, sum;
        ASSERT_EQ(facet_edge_curves(&m->block, 4, r.edges.data(), &max_segs, &sum), 0);
        r.size_edges(max_segs + 1);
        for (auto& e : r.edges) e.npts2 = e.npts;
        ASSERT_EQ(alloc_fsurf_work_arrays(&r.work, 2 * sum, 1, 8), 0);
        ASSERT_EQ(calc_solid_edge_points(&m->block, max_segs, 4, r.edges.data(), 4,
                                         r.vertices.data(), &r.work),
                  0);
        EXPECT_EQ(r.work.npts, 4); // the vertices; straight edges add none
        EXPECT_EQ(r.work.points[2], c.z_after) << c.off;
        // the vertices' indices close every edge, its start at its own start vertex
        for (const auto& e : r.edges) {
            EXPECT_EQ(e.ipts[0], r.vertices[e.vertices[0]].source_id);
            EXPECT_EQ(e.ipts[1], r.vertices[e.vertices[1]].source_id);
        }
        // the side v = 5 is used backwards: its pair runs from its end parameter
        EXPECT_EQ(r.edges[2].tpt[EDGE_TPT_PAIR0], 1.0);
        EXPECT_EQ(r.edges[2].uv[0], 0.0); // its start (0, 5) on the face
        EXPECT_EQ(r.edges[2].uv[1], 5.0);
    }
}

TEST(EdgeFacetPoints, PlanesMergeWhenParallelAndFixUpToThree)
{
    struct Case {
        const char* what;
        std::vector<double> normals, distances;
        double expected[3];
        bool warns;
    };
    const Case cases[] = {
        {"one plane", {0, 0, 1}, {0.5}, {1, 2, 2.5}, false},
        {"two planes", {0, 0, 1, 1, 0, 0}, {0.5, 0.2}, {0.8, 2, 2.5}, false},
        {"three planes", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0.1, 0.2, 0.3}, {0.9, 1.8, 2.7}, false},
        // coplanar within 1e-4: one plane at the mean of the distances
        {"coplanar agreeing", {0, 0, 1, 0, 0, 1}, {0.5, 0.5001}, {1, 2, 2.49995}, false},
        {"coplanar apart", {0, 0, 1, 0, 0, 1}, {0.5, 0.6}, {1, 2, 2.45}, true},
        // three normals in one plane: no solution, the vertex stays
        {"singular", {1, 0, 0, 0, 1, 0, 0.6, 0.8, 0}, {0.1, 0.2, 0.3}, {1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        Log_Capture log;
        double P[3] = {1, 2, 3};
        std::vector<double> n = c.normals, d = c.distances;
        fix_vertex_to_planes(P, reinterpret_cast<double(*)[3]>(n.data()), d.data(),
                             static_cast<int>(d.size()));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(P[k], c.expected[k], 1e-12) << c.what << " " << k;
        EXPECT_EQ(
            log.has("Warning - vertex at 1.000000 2.000000 3.000000  incorrect for > 1 plane\n"
                    "        dists 0.500000 0.600000\n"),
            c.warns)
            << c.what;
    }
}

TEST(EdgeFacetPoints, InteriorEdgePointsOffAPlaneGoOntoIt)
{
    for (double off : {1e-5, 4e-6}) {
        Settings_Guard guard;
        std::unique_ptr<Brep_Model> m(plane_model());
        Records r;
        records_of(*m, &r);
        r.size_edges(3);
        Solid_Edge_Ogl_Record& e = r.edges[0]; // (0, 0) to (10, 0), used forwards
        e.npts = 3;
        const double params[3] = {0, 0.5, 1};
        for (int i = 0; i < 3; ++i) {
            e.params[i] = params[i];
            e.ipts[i] = i;
        }
        e.tpt[0] = 0.0;
        e.tpt[1] = 1.0;
        ASSERT_EQ(alloc_fsurf_work_arrays(&r.work, 3, 1, 8), 0);
        const double pts[9] = {0, 0, 0, 5, 0, off, 10, 0, 0};
        for (const double* p = pts; p < pts + 9; p += 3) append_work_point(&r.work, p);
        ASSERT_EQ(calc_edge_uv_points(&m->block, &e, &r.work), 0);
        EXPECT_EQ(r.work.points[5], off > 4.5e-6 ? 0.0 : off);
        EXPECT_NEAR(e.uv[2], 5.0, 1e-12);
        EXPECT_NEAR(e.uv[3], 0.0, 1e-12);
    }
}

TEST(EdgeFacetPoints, BowTieHasOneCrossingAndASquareNone)
{
    Log_Capture log;
    const double bow[10] = {0, 0, 1, 1, 1, 0, 0, 1, 0, 0};
    int a = -1, b = -1;
    double X[2];
    EXPECT_EQ(list_boundary_intersections(bow, 5, &a, &b, X), 1);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
    EXPECT_DOUBLE_EQ(X[0], 0.5);
    EXPECT_DOUBLE_EQ(X[1], 0.5);
    EXPECT_TRUE(log.has("Number of points = 5\nNumber of intersections = 1\n  i1 = 0, i2 = 2\n"
                        "INS POI: X0.000000 Y0.000000 Z0.0\n"));
    const double square[10] = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
    EXPECT_EQ(list_boundary_intersections(square, 5, &a, &b, X), 0);
}

TEST(EdgeFacetPoints, CrossingsOfAManyPointedPolygonComeInSegmentOrder)
{
    // A closed polygon of 60 points on a star that turns three times: many
    // crossings. They are listed by first segment, then second, as a test of
    // every pair finds them.
    std::vector<double> uv;
    const int n = 60;
    for (int k = 0; k < n - 1; ++k) {
        const double a = 3 * 2 * 3.141592653589793 * k / (n - 1), r = k % 2 ? 1.0 : 0.4;
        uv.push_back(r * std::cos(a));
        uv.push_back(r * std::sin(a) + 0.001 * k);
    }
    uv.push_back(uv[0]);
    uv.push_back(uv[1]);
    std::string expected;
    int count = 0;
    for (int k = 0; k + 1 < n - 1; ++k)
        for (int j = k + 2; j < n - 1; ++j) {
            double t = 0.0;
            if (!uv_segments_cross(&uv[2 * k], &uv[2 * k + 2], &uv[2 * j], &uv[2 * j + 2], &t))
                continue;
            expected += "Number of intersections = " + std::to_string(++count) +
                        "\n  i1 = " + std::to_string(k) + ", i2 = " + std::to_string(j) + "\n";
        }
    ASSERT_GT(count, 50);
    Log_Capture log;
    int a = -1, b = -1;
    double X[2];
    EXPECT_EQ(list_boundary_intersections(uv.data(), n, &a, &b, X), count);
    std::string listed;
    std::istringstream lines(log.text());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Number of intersections", 0) == 0 || line.rfind("  i1 = ", 0) == 0)
            listed += line + "\n";
    EXPECT_EQ(listed, expected);
}

TEST(EdgeFacetPoints, SmallCrossingAtAJunctionOfTheOuterLoopIsCutOff)
{
    struct Case {
        const char* what;
        std::vector<double> own[4]; // each edge's (u,v) points in its own direction
        int kept[4];                // point counts afterwards
        bool uncured;
    };
    const std::vector<double> e0 = {0, 0, 5, 0, 10, 0}, e1 = {10, 0, 10, 2.5, 10, 5};
    const std::vector<double> e2 = {0, 5, 5, 5, 10, 5}, e3 = {0, 0, 0, 2.5, 0, 5};
    const Case cases[] = {
        // the second edge steps back below the first before it rises (first two edges)
        {"first two edges",
         {{0, 0, 5, 0, 10.003, 0}, {10.003, 0, 9.998, -0.002, 10, 5}, e2, e3},
         {3, 2, 3, 3},
         false},
        // the third edge (used backwards) starts beyond the second's end and comes back across it
        {"second and third edges",
         {e0, {10, 0, 10, 2.5, 10, 5.003}, {0, 5, 10.002, 4.998, 10, 5.003}, e3},
         {3, 3, 2, 3},
         false},
        // the loop closes across the first edge's first step
        {"last and first edges", {{0, 0, -0.002, 0.003, 10, 0}, e1, e2, e3}, {2, 3, 3, 3}, false},
        {"too far from the junction",
         {{0, 0, 5, 0, 10.03, 0}, {10.03, 0, 9.98, -0.02, 10, 5}, e2, e3},
         {3, 3, 3, 3},
         true},
    };
    for (const Case& c : cases) {
        Log_Capture log;
        std::unique_ptr<Brep_Model> m(plane_model());
        Records r;
        records_of(*m, &r);
        r.size_edges(3);
        for (int k = 0; k < 4; ++k) {
            Solid_Edge_Ogl_Record& e = r.edges[k];
            e.npts = e.npts2 = 3;
            for (int i = 0; i < 3; ++i) {
                e.params[i] = 0.5 * i;
                e.ipts[i] = 10 * k + i;
                e.uv[2 * i] = c.own[k][2 * i];
                e.uv[2 * i + 1] = c.own[k][2 * i + 1];
            }
        }
        ASSERT_EQ(cure_one_face_loop_crossing(&m->block, r.edges.data(), &r.face), 0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(r.edges[k].npts, c.kept[k]) << c.what << " edge " << k;
            EXPECT_EQ(r.edges[k].npts2, c.kept[k]) << c.what << " edge " << k;
            // the entries at both ends stay, the end parameter among them
            EXPECT_EQ(r.edges[k].ipts[0], 10 * k);
            EXPECT_EQ(r.edges[k].ipts[c.kept[k] - 1], 10 * k + 2);
            EXPECT_EQ(r.edges[k].params[c.kept[k] - 1], 1.0);
        }
        EXPECT_EQ(log.has("Unable to cure self-intersecting 2D edge. dist = "), c.uncured)
            << c.what;
    }
}

TEST(EdgeFacetPoints, EquidistantVerticesAreOrderedByTheLoop)
{
    // the corners (0,0) and (10,0) both moved to (5,0): the bottom, right and left sides then
    // start as far from one end vertex as from the other, and the face's loop decides
    Settings_Guard guard;
    std::unique_ptr<Brep_Model> m(plane_model());
    Records r;
    records_of(*m, &r);
    for (auto& v : r.vertices)
        if (v.point[1] == 0.0) v.point[0] = 5.0;
    int max_segs, sum;
    ASSERT_EQ(facet_edge_curves(&m->block, 4, r.edges.data(), &max_segs, &sum), 0);
    r.size_edges(max_segs + 1);
    for (auto& e : r.edges) e.npts2 = e.npts;
    ASSERT_EQ(alloc_fsurf_work_arrays(&r.work, 2 * sum, 1, 8), 0);
    ASSERT_EQ(calc_solid_edge_points(&m->block, max_segs, 4, r.edges.data(), 4, r.vertices.data(),
                                     &r.work),
              0);
    // each side starts at its own start vertex, the left one (used backwards) too
    for (int k : {0, 1, 3})
        EXPECT_EQ(r.edges[k].ipts[0], r.vertices[r.edges[k].vertices[0]].source_id) << k;
}

TEST(EdgeFacetPoints, EdgeUvParametersFollowTheEdgePoints)
{
    struct Case {
        double middle_x; // of the edge's middle point, which the (u,v) line puts at 5
        double lo, hi;   // where its (u,v) ends up
    };
    // beyond the surface point: pushed on; well before it: pulled back
    for (const Case c : {Case{8.0, 7.5, 8.0}, Case{2.0, 2.0, 2.5}, Case{5.0, 5.0, 5.0}}) {
        Settings_Guard guard;
        std::unique_ptr<Brep_Model> m(plane_model());
        Records r;
        records_of(*m, &r);
        r.size_edges(3);
        Solid_Edge_Ogl_Record& e = r.edges[0];
        e.npts = 3;
        for (int i = 0; i < 3; ++i) {
            e.params[i] = 0.5 * i;
            e.ipts[i] = i;
        }
        ASSERT_EQ(alloc_fsurf_work_arrays(&r.work, 3, 1, 8), 0);
        const double pts[9] = {0, 0, 0, c.middle_x, 0, 0, 10, 0, 0};
        for (const double* p = pts; p < pts + 9; p += 3) append_work_point(&r.work, p);
        ASSERT_EQ(calc_edge_uv_points(&m->block, &e, &r.work), 0);
        EXPECT_GE(e.uv[2], c.lo) << c.middle_x;
        EXPECT_LE(e.uv[2], c.hi) << c.middle_x;
        EXPECT_EQ(e.uv[4], 10.0); // the ends stay on the (u,v) line's ends
    }
}

TEST(EdgeFacetPoints, PlaneWithoutANormalFailsItsVertices)
{
    Settings_Guard guard;
    Log_Capture log;
    std::unique_ptr<Brep_Model> m(plane_model());
    GCO_Plane* plane = m->rec<GCO_Plane>(m->rec<GCO_Face>(m->face_ids[0])->surfid);
    plane->vvec = plane->uvec;
    Records r;
    records_of(*m, &r);
    int max_segs, sum;
    ASSERT_EQ(facet_edge_curves(&m->block, 4, r.edges.data(), &max_segs, &sum), 0);
    r.size_edges(max_segs + 1);
    ASSERT_EQ(alloc_fsurf_work_arrays(&r.work, 2 * sum, 1, 8), 0);
    EXPECT_EQ(calc_solid_edge_points(&m->block, max_segs, 4, r.edges.data(), 4, r.vertices.data(),
                                     &r.work),
              -1);
    EXPECT_TRUE(log.has("Failure to evaluate plane data for vertex 0.000000 0.000000 0.000000\n"
                        " in plane  2\n"));
}
