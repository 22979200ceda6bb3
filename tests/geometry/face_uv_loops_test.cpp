// Face (u,v) loops made free of crossings: densified edges of faces on surfaces of revolution,
// points inserted where edges pass near each other, refused corrections.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gco/gco_header.h"
#include "gco/writer_settings.h"
#include "geometry/face_uv_loops.h"
#include "geometry/facet_settings.h"
#include "tests/geometry/facet_test_records.h"
#include "tests/geometry/surface_kernel_fixtures.h"

using namespace facet_test;
using surface_test::Log_Capture;

namespace {

struct Settings_Guard {
    Settings_Guard() { surf_facet_tol = 0.01; }
    ~Settings_Guard()
    {
        surf_facet_tol = KVN_FACET_TOL_UNSET;
        facet_allocation_byte_limit = 0;
        reset_facet_settings();
    }
};

// A face record of the given domains whose edge list names edge records 0 .. K - 1.
void record_domains(Face_Ogl_Record* f, int surf, const std::vector<int>& nedges)
{
    f->surfid = surf;
    f->surface_type = GCO_PLANE;
    f->ndom = static_cast<int>(nedges.size());
    f->nedges = static_cast<int32_t*>(std::calloc(f->ndom, sizeof(int32_t)));
    int K = 0;
    for (int d = 0; d < f->ndom; ++d) K += f->nedges[d] = nedges[d];
    f->edge_list = static_cast<int32_t*>(std::calloc(2 * K, sizeof(int32_t)));
    for (int k = 0; k < K; ++k) f->edge_list[K + k] = k;
}

} // namespace

TEST(FaceUvLoops, RotationAndCrossingHelpers)
{
    const double ccw[8] = {0, 0, 1, 0, 1, 1, 0, 1}, cw[8] = {0, 0, 0, 1, 1, 1, 1, 0};
    EXPECT_EQ(check_boundary_rotation(ccw, 4), 0);
    EXPECT_EQ(check_boundary_rotation(cw, 4), -1);
    EXPECT_EQ(check_boundary_rotation(ccw, 0), -1);
    // a triangle poking down through the square's bottom side
    const double tri[6] = {0.5, 0.5, 0.7, -0.5, 0.9, 0.5};
    int a = -1, b = -1;
    ASSERT_TRUE(find_polygon_pair_crossing(ccw, 4, tri, 3, &a, &b));
    EXPECT_EQ(a, 0); // from (0, 0) to (1, 0)
    EXPECT_EQ(b, 0); // from (0.5, 0.5) down
    const double far[6] = {5, 5, 6, 5, 6, 6};
    EXPECT_FALSE(find_polygon_pair_crossing(ccw, 4, far, 3, &a, &b));
    // the second line crosses the first at x = 3
    const double P0[3] = {0, 0, 0}, P1[3] = {1, 0, 0}, P2[3] = {3, 1, 1}, P3[3] = {3, -1, 1};
    double X[3];
    EXPECT_EQ(segment_crossing_point3d(P0, P1, P2, P3, X), 0);
    EXPECT_NEAR(X[0], 3.0, 1e-12);
    EXPECT_NEAR(X[1], 0.0, 1e-12);
    const double Q2[3] = {0, 1, 0}, Q3[3] = {2, 1, 0};
    EXPECT_EQ(segment_crossing_point3d(P0, P1, Q2, Q3, X), -1); // parallel: the first point
    EXPECT_EQ(X[0], 0.0);
    Face_Ogl_Record f{};
    f.nuvals = 3;
    f.uvals = static_cast<double*>(std::malloc(3 * sizeof(double)));
    f.uvals[0] = 0;
    f.uvals[1] = 1;
    f.uvals[2] = 3;
    f.nvvals = 2;
    f.vvals = static_cast<double*>(std::calloc(2, sizeof(double)));
    ASSERT_EQ(quarter_face_grid(&f), 0);
    ASSERT_EQ(f.nuvals, 9);
    EXPECT_DOUBLE_EQ(f.uvals[6], 2.0);
    EXPECT_EQ(f.nvvals, 2); // two values stay
    std::free(f.uvals);
    std::free(f.vvals);
}

TEST(FaceUvLoops, StrayChordOnASurfaceOfRevolutionDensifiesShortEdges)
{
    Settings_Guard guard;
    Brep_Model m;
    ASSERT_EQ(
        brep_fixtures::build_one_shell_brep(
            {brep_fixtures::srev_face(20, 0, 5, -1, 1, 0, 2, UvBox{-0.9, 0.1, 0.9, 1.9})}, &m),
        0);
    Records r;
    records_of(m, &r);
    // the u = 0.9 side, a circle of radius 23.1 about the axis, in two chords of 0.9 rad
    fill_edges_from_model(m, &r, {20, 3, 3, 25});
    ASSERT_EQ(create_face_uv_boundaries(&m.block, &r.face, 1, r.edges.data(), &r.work), 0);
    // 3 points get 5 more per segment, 20 points 1 more, 25 points none
    EXPECT_EQ(r.edges[0].npts, 39);
    EXPECT_EQ(r.edges[1].npts, 13);
    EXPECT_EQ(r.edges[2].npts, 13);
    EXPECT_EQ(r.edges[3].npts, 25);
    EXPECT_EQ(r.edges[1].npts2, 13);
    EXPECT_GT(r.face.nuvals, 0); // the face got its grid
    // the new points lie on the edge's circle
    const double* P = r.work.points + 3 * r.edges[1].ipts[6];
    EXPECT_NEAR(std::hypot(P[0], P[1]), 20 + 5 * std::cos(0.9), 1e-9);
}

TEST(FaceUvLoops, CrossingOnTheFirstAttemptIsMendedByProjection)
{
    Settings_Guard guard;
    struct Case {
        const char* what;
        double height;  // of the plane face [0, 10] x [0, height]
        int top_points; // of its top side afterwards
    };
    const Case cases[] = {
        // no point of one edge within the tolerance of another: (u,v) projected again
        {"wide face", 5.0, 2},
        // the bottom side's middle lies 0.005 below the top: it goes into the top side
        {"face thinner than the tolerance", 0.005, 3},
    };
    for (const Case& c : cases) {
        Brep_Model m;
        ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                      {brep_fixtures::plane_face(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0},
                                                 UvBox{0, 0, 10, c.height})},
                      &m),
                  0);
        Records r;
        records_of(m, &r);
        fill_edges_from_model(m, &r, {3, 2, 2, 2});
        r.edges[0].uv[3] = 2 * c.height; // the bottom's middle (u,v) above the top: a crossing
        ASSERT_EQ(create_face_uv_boundaries(&m.block, &r.face, 1, r.edges.data(), &r.work), 0)
            << c.what;
        EXPECT_NEAR(r.edges[0].uv[3], 0.0, 1e-9) << c.what;
        EXPECT_EQ(r.edges[2].npts, c.top_points) << c.what;
        EXPECT_EQ(r.edges[2].npts2, 2) << c.what; // insertions change only the first count
        if (c.top_points == 3) {
            EXPECT_NEAR(r.edges[2].params[1], 0.5, 1e-12);
            EXPECT_NEAR(r.edges[2].uv[2], 5.0, 1e-9);
            EXPECT_NEAR(r.edges[2].uv[3], c.height, 1e-9);
        }
    }
}

TEST(FaceUvLoops, LoopsStillCrossingAfterTwoRefinementsFailTheirFaceOnly)
{
    Settings_Guard guard;
    Log_Capture log;
    set_source_id_label("a label of twenty-five ch");
    // a square and a triangle poking out through its bottom side, whose point (3.5, 0) lies on
    // the triangle's first side; memory for the insertion and the quartering is refused
    surface_test::Block b(9);
    b.put(1, GCO_PLANE, surface_test::plane_xy());
    const double pts[][3] = {{0, 0, 0},   {10, 0, 0}, {10, 10, 0}, {0, 10, 0},
                             {3.5, 0, 0}, {2, 2, 0},  {5, -2, 0},  {8, 2, 0}};
    const std::vector<std::vector<int>> sides = {{0, 4, 1}, {1, 2}, {2, 3}, {3, 0},
                                                 {5, 6},    {6, 7}, {7, 5}};
    for (int k = 0; k < 7; ++k) {
        const double* p = pts[sides[k].front()];
        const double* q = pts[sides[k].back()];
        b.put(2 + k, GCO_STRING, surface_test::line_string(p[0], p[1], p[2], q[0], q[1], q[2]));
    }
    Fsurf_Work_Arrays work{};
    ASSERT_EQ(alloc_fsurf_work_arrays(&work, 8, 1, 8), 0);
    for (const auto& p : pts) append_work_point(&work, p);
    std::vector<Face_Ogl_Record> faces(2);
    std::vector<Solid_Edge_Ogl_Record> edges(14);
    for (int fi = 0; fi < 2; ++fi) {
        record_domains(&faces[fi], 1, {4, 3});
        for (int k = 0; k < 7; ++k) {
            Solid_Edge_Ogl_Record& e = edges[7 * fi + k];
            faces[fi].edge_list[7 + k] = 7 * fi + k;
            const int n = static_cast<int>(sides[k].size());
            e.curve_id = 2 + k;
            e.npts = e.npts2 = n;
            e.params = static_cast<double*>(std::calloc(n, sizeof(double)));
            e.ipts = static_cast<int32_t*>(std::calloc(n, sizeof(int32_t)));
            e.uv = static_cast<double*>(std::calloc(4 * n, sizeof(double)));
            for (int i = 0; i < n; ++i) {
                const double* p = pts[sides[k][i]];
                e.params[i] = i == 0 ? 0.0 : (i == n - 1 ? 1.0 : 0.35);
                e.ipts[i] = sides[k][i];
                e.uv[2 * i] = p[0];
                e.uv[2 * i + 1] = p[1];
            }
            e.faces[0] = e.faces[1] = -1;
            e.face_index[0] = fi;
            e.face_index[1] = -1;
            e.tpt[1] = 1.0;
        }
    }
    facet_allocation_byte_limit = 8;
    EXPECT_EQ(create_face_uv_boundaries(&b.b, faces.data(), 2, edges.data(), &work), -1);
    facet_allocation_byte_limit = 0;
    const std::string failure = "  Error in creating non-overlapping boundary for face on surface "
                                "with orig id 1\n"
                                "  Coords of point on problem boundary x 3.500000 y 0.000000 z "
                                "0.000000\n \nSolid not processed\n";
    const std::string t = log.text();
    const size_t first = t.find(failure);
    ASSERT_NE(first, std::string::npos) << t;
    EXPECT_NE(t.find(failure, first + 1), std::string::npos); // the second face after the first
    EXPECT_TRUE(log.has("Error in fsol edge add\n"));
    EXPECT_EQ(edges[0].npts, 3); // nothing could be added
    for (auto& f : faces) {
        std::free(f.nedges);
        std::free(f.edge_list);
    }
    for (auto& e : edges) {
        std::free(e.params);
        std::free(e.ipts);
        std::free(e.uv);
    }
    free_fsurf_work_arrays(&work);
}
