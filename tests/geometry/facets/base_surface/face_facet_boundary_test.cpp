// The (u,v) boundary of a face: grid, walk of the edges, loops, crossings, orientation and
// refinement at the u grid lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "store_ops/neutral_file/writer_settings.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "tests/geometry/facets/facet_test_records.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace facet_test;
using surface_test::Log_Capture;

namespace {

// The plane face [0, 10] x [0, 5] with its grid and three points on each edge: straight sides
// unless `bow` lifts the middle of the first.
struct Plane_Boundary {
    std::unique_ptr<Brep_Model> m{plane_model()};
    Records r;
    explicit Plane_Boundary(double bow = 0.0)
    {
        records_of(*m, &r);
        r.size_edges(3);
        set_edge_uv(&r.edges[0], {0, 0, 5, bow, 10, 0}, 0);
        set_edge_uv(&r.edges[1], {10, 0, 10, 2.5, 10, 5}, 10);
        set_edge_uv(&r.edges[2], {0, 5, 5, 5, 10, 5}, 20);
        set_edge_uv(&r.edges[3], {0, 0, 0, 2.5, 0, 5}, 30);
        // the corners are shared points
        r.edges[1].ipts[0] = 2;
        r.edges[2].ipts[2] = 12;
        r.edges[3].ipts[2] = 20;
        r.edges[3].ipts[0] = 0;
        EXPECT_EQ(define_face_uv_grid(&m->block, 0, &r.face, 0.01), 0);
    }
};

// A boundary of two loops held in plain arrays.
Face_Uv_Boundary boundary_of(const std::vector<double>& pts, const std::vector<int>& starts)
{
    Face_Uv_Boundary b{};
    b.npts = static_cast<int>(pts.size() / 2);
    b.capacity = b.npts + 4;
    b.points = static_cast<double*>(std::calloc(4 * b.capacity, sizeof(double)));
    b.flags = static_cast<int32_t*>(std::calloc(b.capacity, sizeof(int32_t)));
    b.numbers = static_cast<int32_t*>(std::calloc(b.capacity, sizeof(int32_t)));
    b.nedges = static_cast<int>(starts.size());
    b.edge_starts = static_cast<int32_t*>(std::calloc(b.nedges, sizeof(int32_t)));
    std::copy(pts.begin(), pts.end(), b.points);
    for (int i = 0; i < b.npts; ++i) {
        b.numbers[i] = 100 + i;
        b.flags[i] = BOUNDARY_POINT;
    }
    for (int e = 0; e < b.nedges; ++e) {
        b.edge_starts[e] = starts[e];
        if (e == 0 || starts[e] < 0) b.flags[std::abs(starts[e])] = BOUNDARY_LOOP_START;
    }
    return b;
}

// A face record of one or more domains whose edge list is ids then indices 0 ..
Face_Ogl_Record list_record(const std::vector<int>& nedges, const std::vector<int>& ids)
{
    Face_Ogl_Record f{};
    f.ndom = static_cast<int>(nedges.size());
    f.nedges = static_cast<int32_t*>(std::calloc(f.ndom, sizeof(int32_t)));
    std::copy(nedges.begin(), nedges.end(), f.nedges);
    const int K = static_cast<int>(ids.size());
    f.edge_list = static_cast<int32_t*>(std::calloc(2 * K, sizeof(int32_t)));
    for (int k = 0; k < K; ++k) {
        f.edge_list[k] = ids[k];
        f.edge_list[K + k] = 10 * ids[k];
    }
    return f;
}

std::vector<double> points_of(const Face_Uv_Boundary& b)
{
    return std::vector<double>(b.points, b.points + 2 * b.npts);
}

} // namespace

TEST(FaceFacetBoundary, PlanarFaceGridIsItsBoxWidenedByOnePercent)
{
    Plane_Boundary p;
    ASSERT_EQ(p.r.face.nuvals, 2);
    ASSERT_EQ(p.r.face.nvvals, 2);
    EXPECT_DOUBLE_EQ(p.r.face.uvals[0], -0.1);
    EXPECT_DOUBLE_EQ(p.r.face.uvals[1], 10.1);
    EXPECT_DOUBLE_EQ(p.r.face.vvals[0], -0.05);
    EXPECT_DOUBLE_EQ(p.r.face.vvals[1], 5.05);
    // a record whose edge names no face on its surface has no grid
    Face_Ogl_Record lost = p.r.face;
    lost.surfid = 0;
    lost.uvals = lost.vvals = nullptr;
    EXPECT_EQ(define_face_uv_grid(&p.m->block, 0, &lost, 0.01), -1);
}

TEST(FaceFacetBoundary, IsoEdgesGiveTheirEndsAndJoinsAreStoredOnce)
{
    struct Case {
        double bow;
        std::vector<double> points;
        std::vector<int> starts, numbers;
    };
    const Case cases[] = {
        // every side iso-parametric: the corners alone, the closing corner once
        {0.0, {0, 0, 10, 0, 10, 5, 0, 5}, {0, 1, 2, 3}, {0, 2, 12, 20}},
        // a bowed first side keeps its middle point
        {0.3, {0, 0, 5, 0.3, 10, 0, 10, 5, 0, 5}, {0, 2, 3, 4}, {0, 1, 2, 12, 20}},
    };
    for (const Case& c : cases) {
        Plane_Boundary p(c.bow);
        Face_Uv_Boundary b{};
        ASSERT_EQ(build_face_uv_boundary(&p.r.face, 0, p.r.edges.data(), &b), 0);
        EXPECT_EQ(points_of(b), c.points) << c.bow;
        EXPECT_EQ(std::vector<int>(b.edge_starts, b.edge_starts + b.nedges), c.starts);
        EXPECT_EQ(std::vector<int>(b.numbers, b.numbers + b.npts), c.numbers);
        EXPECT_EQ(b.flags[0], BOUNDARY_LOOP_START);
        EXPECT_EQ(b.flags[1], BOUNDARY_POINT);
        EXPECT_GE(b.capacity, b.npts);
        // counter-clockwise 10 x 5 less the bow's triangle: minus twice the area
        EXPECT_NEAR(b.area_sum, -100.0 + 10.0 * c.bow, 1e-12);
        int sense = 0;
        orient_face_boundary(&b, &p.r.face, &sense);
        EXPECT_EQ(sense, 1);
        free_face_uv_boundary(&b);
    }
}

TEST(FaceFacetBoundary, LoopsOfThreeOrMoreEdgesTakeDirectionsFromTheirEnds)
{
    {
        // the third side's pair claims the edge forwards; its points say backwards
        Log_Capture log;
        Plane_Boundary p;
        std::swap(p.r.edges[2].tpt[0], p.r.edges[2].tpt[1]);
        Face_Uv_Boundary b{};
        ASSERT_EQ(build_face_uv_boundary(&p.r.face, 0, p.r.edges.data(), &b), 0);
        EXPECT_EQ(points_of(b), (std::vector<double>{0, 0, 10, 0, 10, 5, 0, 5}));
        EXPECT_TRUE(
            log.has("it discrepancy curve " + std::to_string(p.r.edges[2].curve_id) + " face 0\n"));
        free_face_uv_boundary(&b);
    }
    {
        // a side that meets neither end of the one before
        Log_Capture log;
        Plane_Boundary p;
        p.r.edges[2].ipts[0] = 77;
        p.r.edges[2].ipts[2] = 78;
        Face_Uv_Boundary b{};
        EXPECT_EQ(build_face_uv_boundary(&p.r.face, 0, p.r.edges.data(), &b), -1);
        EXPECT_TRUE(log.has("  Error on boundary of surface with gco id " +
                            std::to_string(p.r.face.surfid) +
                            "  - constituent edges non-continuous\n"));
    }
    {
        // an edge that is not on the face
        Log_Capture log;
        Plane_Boundary p;
        p.r.edges[1].face_index[0] = 5;
        Face_Uv_Boundary b{};
        EXPECT_EQ(build_face_uv_boundary(&p.r.face, 0, p.r.edges.data(), &b), -1);
        EXPECT_TRUE(log.has("Sorting error - face data 0 incorrectly aligned with edges 1\n"));
    }
}

TEST(FaceFacetBoundary, ReversedLoopsKeepTheirFirstPointAndSizes)
{
    // outer loop clockwise (edges A, B), inner loop of three one-point edges
    Face_Uv_Boundary b =
        boundary_of({0, 0, 0, 5, 10, 5, 10, 0, 2, 2, 3, 2, 3, 3}, {0, 2, -4, 5, 6});
    Face_Ogl_Record f = list_record({2, 3}, {1, 2, 3, 4, 5});
    b.area_sum = 0.0;
    int sense = 0;
    orient_face_boundary(&b, &f, &sense);
    EXPECT_EQ(sense, 1); // an area sum of 0 changes nothing
    EXPECT_EQ(b.points[2], 0.0);
    b.area_sum = 100.0;
    orient_face_boundary(&b, &f, &sense);
    EXPECT_EQ(sense, -1);
    EXPECT_EQ(points_of(b), (std::vector<double>{0, 0, 10, 0, 10, 5, 0, 5, 2, 2, 3, 3, 3, 2}));
    EXPECT_EQ(std::vector<int>(b.numbers, b.numbers + 7),
              (std::vector<int>{100, 103, 102, 101, 104, 106, 105}));
    EXPECT_EQ(std::vector<int>(b.edge_starts, b.edge_starts + 5),
              (std::vector<int>{0, 2, -4, 5, 6}));
    EXPECT_EQ(std::vector<int>(f.edge_list, f.edge_list + 10),
              (std::vector<int>{2, 1, 5, 4, 3, 20, 10, 50, 40, 30}));
    EXPECT_EQ(b.flags[4], BOUNDARY_LOOP_START);
    free_face_uv_boundary(&b);
    std::free(f.nedges);
    std::free(f.edge_list);
}

TEST(FaceFacetBoundary, FigureEightIsCutAtItsCrossing)
{
    // (0,0) (2,2) (2,0) (0,2): the first and third sides cross at (1,1); a second loop after it
    Face_Uv_Boundary b = boundary_of({0, 0, 2, 2, 2, 0, 0, 2, 5, 5, 6, 5, 6, 6}, {0, 1, 2, 3, -4});
    Face_Ogl_Record f = list_record({4, 1}, {1, 2, 3, 4, 5});
    cure_boundary_self_intersections(&b, &f);
    EXPECT_EQ(points_of(b), (std::vector<double>{0, 0, 1, 1, 0, 2, 5, 5, 6, 5, 6, 6}));
    EXPECT_EQ(std::vector<int>(b.numbers, b.numbers + b.npts),
              (std::vector<int>{100, 101, 103, 104, 105, 106}));
    // the second side lost its points: the third runs on through the crossing in its place
    ASSERT_EQ(b.nedges, 4);
    EXPECT_EQ(std::vector<int>(b.edge_starts, b.edge_starts + 4), (std::vector<int>{0, 1, 2, -3}));
    EXPECT_EQ(std::vector<int>(f.edge_list, f.edge_list + 8),
              (std::vector<int>{1, 3, 4, 5, 10, 30, 40, 50}));
    EXPECT_EQ(f.nedges[0], 3);
    EXPECT_EQ(f.nedges[1], 1);
    free_face_uv_boundary(&b);
    std::free(f.nedges);
    std::free(f.edge_list);
}

TEST(FaceFacetBoundary, CrossingsCountWhereAnEndTouchesAnInterior)
{
    struct Case {
        const char* what;
        std::vector<double> points;
        int rc, first, second;
    };
    const Case cases[] = {
        {"square", {0, 0, 4, 0, 4, 4, 0, 4}, 0, -1, -1},
        {"bow tie", {0, 0, 2, 2, 2, 0, 0, 2}, -1, 0, 2},
        // the fourth side starts on the middle of the first, which meets it before the third
        {"end on a side", {0, 0, 4, 0, 4, 2, 2, 0, 0, 3}, -1, 0, 3},
        {"three points", {0, 0, 1, 0, 0, 1}, 0, -1, -1},
    };
    for (const Case& c : cases) {
        int a = -1, b = -1;
        EXPECT_EQ(find_polygon_self_intersection(c.points.data(),
                                                 static_cast<int>(c.points.size() / 2), &a, &b),
                  c.rc)
            << c.what;
        EXPECT_EQ(a, c.first) << c.what;
        EXPECT_EQ(b, c.second) << c.what;
    }
    const double a0[2] = {0, 0}, a1[2] = {2, 0}, b0[2] = {1, -1}, b1[2] = {1, 3};
    double s, t, u, v;
    ASSERT_EQ(intersect_segment_lines_2d(a0, a1, b0, b1, &s, &t, &u, &v), 1);
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_DOUBLE_EQ(u, 1.0);
    const double tiny[2] = {1e-6, 0}, c0[2] = {0, 1}, flat[2] = {4, 1.001};
    EXPECT_EQ(intersect_segment_lines_2d(a0, tiny, b0, b1, &s, &t, &u, &v), 0);
    EXPECT_EQ(intersect_segment_lines_2d(a0, a1, c0, flat, &s, &t, &u, &v), 0);
}

TEST(FaceFacetBoundary, GridIndexRangeBracketsTheBox)
{
    Face_Ogl_Record f{};
    double u[5] = {0, 1, 2, 3, 4}, v[2] = {0, 1};
    f.uvals = u;
    f.vvals = v;
    f.nuvals = 5;
    f.nvvals = 2;
    int ul, uh, vl, vh;
    const double c0[2] = {2.5, 0.2}, c1[2] = {1.5, 0.8};
    grid_index_range(&f, c0, c1, &ul, &uh, &vl, &vh);
    EXPECT_EQ(ul, 1);
    EXPECT_EQ(uh, 3);
    EXPECT_EQ(vl, 0);
    EXPECT_EQ(vh, 1);
    const double d0[2] = {-1, -1}, d1[2] = {5, 2};
    grid_index_range(&f, d0, d1, &ul, &uh, &vl, &vh);
    EXPECT_EQ(ul, 0);
    EXPECT_EQ(uh, 4);
}

TEST(FaceFacetBoundary, ChordStrayingFromTheSurfaceGetsAPointOnTheGridLine)
{
    struct Case {
        const char* what;
        int first_edge_points; // points of the edge record behind the diagonal
        double tol;
        int added;
    };
    const Case cases[] = {
        {"strays", 2, 0.01, 1},
        // an edge reduced to one boundary point is an iso-parametric line: left alone
        {"iso edge", 5, 0.01, 0},
        // the chord's sag (10 (1 - cos 0.9) = 3.78) is within a quarter of the tolerance
        {"within tolerance", 2, 16.0, 0},
    };
    for (const Case& c : cases) {
        brep_fixtures::Brep_Model m;
        ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                      {brep_fixtures::cylinder_face(10, Vec3{0, 0, 0}, UvBox{0, 0.2, 5, 2.0})}, &m),
                  0);
        Face_Ogl_Record f = list_record({3}, {1, 2, 3});
        f.surfid = m.rec<GCO_Face>(m.face_ids[0])->surfid;
        double u[3] = {0, 2.5, 5}, v[2] = {0.2, 2.0};
        f.uvals = u;
        f.vvals = v;
        f.nuvals = 3;
        f.nvvals = 2;
        for (int k = 0; k < 3; ++k) f.edge_list[3 + k] = k;
        std::vector<Solid_Edge_Ogl_Record> edges(3);
        edges[0].npts = c.first_edge_points;
        edges[1].npts = edges[2].npts = 2;
        // the diagonal (0, 0.2) to (5, 2), then along v = 2 and back down u = 0
        Face_Uv_Boundary b = boundary_of({0, 0.2, 5, 2.0, 0, 2.0}, {0, 1, 2});
        int counter = 500;
        ASSERT_EQ(refine_face_boundary_uv(&m.block, &f, edges.data(), &counter, c.tol, &b), 0);
        EXPECT_EQ(b.npts, 3 + c.added) << c.what;
        EXPECT_EQ(counter, 500 + c.added);
        if (c.added == 1) {
            // on the line u = 2.5 where the chord's middle meets the surface: v = 1.1
            EXPECT_DOUBLE_EQ(b.points[2], 2.5);
            EXPECT_NEAR(b.points[3], 1.1, 1e-6);
            EXPECT_EQ(b.numbers[1], 500);
            EXPECT_EQ(b.flags[1], BOUNDARY_POINT);
            EXPECT_EQ(std::vector<int>(b.edge_starts, b.edge_starts + 3),
                      (std::vector<int>{0, 2, 3}));
        }
        free_face_uv_boundary(&b);
        std::free(f.nedges);
        std::free(f.edge_list);
    }
}

TEST(FaceFacetBoundary, NearlyParallelCrossingIsCutAtASegmentMiddle)
{
    // the first and third sides cross at (5, 0.00025) at an angle the line meeting refuses: the
    // cut falls at the middle of the third, the shorter
    Face_Uv_Boundary b = boundary_of({0, 0, 10, 0.0005, 10, 0, 2, 0.0004}, {0, 1, 2, 3});
    Face_Ogl_Record f = list_record({4}, {1, 2, 3, 4});
    cure_boundary_self_intersections(&b, &f);
    ASSERT_EQ(b.npts, 3);
    EXPECT_DOUBLE_EQ(b.points[2], 6.0);
    EXPECT_DOUBLE_EQ(b.points[3], 0.0002);
    free_face_uv_boundary(&b);
    std::free(f.nedges);
    std::free(f.edge_list);
}

TEST(FaceFacetBoundary, FullBoundaryArraysGrowByTwentyPoints)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::cylinder_face(10, Vec3{0, 0, 0}, UvBox{0, 0.2, 5, 2.0})}, &m),
              0);
    Face_Ogl_Record f = list_record({3}, {1, 2, 3});
    f.surfid = m.rec<GCO_Face>(m.face_ids[0])->surfid;
    double u[3] = {0, 2.5, 5}, v[2] = {0.2, 2.0};
    f.uvals = u;
    f.vvals = v;
    f.nuvals = 3;
    f.nvvals = 2;
    for (int k = 0; k < 3; ++k) f.edge_list[3 + k] = k;
    std::vector<Solid_Edge_Ogl_Record> edges(3);
    for (auto& e : edges) e.npts = 2;
    Face_Uv_Boundary b = boundary_of({0, 0.2, 5, 2.0, 0, 2.0}, {0, 1, 2});
    b.capacity = b.npts + 1; // the insertion would reach the size
    int counter = 0;
    ASSERT_EQ(refine_face_boundary_uv(&m.block, &f, edges.data(), &counter, 0.01, &b), 0);
    EXPECT_EQ(b.npts, 4);
    EXPECT_EQ(b.capacity, 23);
    EXPECT_EQ(b.points[4], 5.0); // the points after the new one moved up
    EXPECT_EQ(b.numbers[2], 101);
    free_face_uv_boundary(&b);
    std::free(f.nedges);
    std::free(f.edge_list);
}
