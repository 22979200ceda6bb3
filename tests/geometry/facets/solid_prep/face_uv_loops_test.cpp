// Face (u,v) loops made free of crossings: densified edges of faces on surfaces of revolution,
// points inserted where edges pass near each other, refused corrections.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gco/store/gco_header.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/solid_prep/face_uv_loops.h"
#include "runtime/settings.h"
#include "tests/geometry/facets/facet_test_records.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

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
        source_id_label[0] = '\0';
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

// Faces built by hand on the plane z = 0 (no face entities): each face a copy of the same
// domains of sides, each side a straight line through its points unless given a curve.
struct Hand_Faces {
    surface_test::Block b{24};
    Fsurf_Work_Arrays work{};
    std::vector<Face_Ogl_Record> faces;
    std::vector<Solid_Edge_Ogl_Record> edges;

    Hand_Faces(const std::vector<std::vector<double>>& pts,
               const std::vector<std::vector<int>>& sides, const std::vector<int>& domains,
               int copies, int surface_type, const std::vector<void*>& curves = {})
    {
        b.put(1, GCO_PLANE, surface_test::plane_xy());
        const int S = static_cast<int>(sides.size());
        for (int k = 0; k < S; ++k) {
            const double* p = pts[sides[k].front()].data();
            const double* q = pts[sides[k].back()].data();
            if (k < static_cast<int>(curves.size()) && curves[k] != nullptr)
                b.put(2 + k, GCO_CONIC, curves[k]);
            else
                b.put(2 + k, GCO_STRING,
                      surface_test::line_string(p[0], p[1], p[2], q[0], q[1], q[2]));
        }
        EXPECT_EQ(alloc_fsurf_work_arrays(&work, static_cast<int>(pts.size()), 1, 8), 0);
        for (const auto& p : pts) append_work_point(&work, p.data());
        faces.resize(copies);
        edges.resize(copies * S);
        for (int fi = 0; fi < copies; ++fi) {
            record_domains(&faces[fi], 1, domains);
            faces[fi].surface_type = surface_type;
            for (int k = 0; k < S; ++k) side(fi, k, S, pts, sides[k]);
        }
    }
    void side(int fi, int k, int S, const std::vector<std::vector<double>>& pts,
              const std::vector<int>& through)
    {
        Solid_Edge_Ogl_Record& e = edges[S * fi + k];
        faces[fi].edge_list[S + k] = S * fi + k;
        const int n = static_cast<int>(through.size());
        const double* p0 = pts[through.front()].data();
        const double* p1 = pts[through.back()].data();
        const double len = std::hypot(p1[0] - p0[0], p1[1] - p0[1]);
        e.curve_id = 2 + k;
        e.npts = e.npts2 = n;
        e.params = static_cast<double*>(std::calloc(n, sizeof(double)));
        e.ipts = static_cast<int32_t*>(std::calloc(n, sizeof(int32_t)));
        e.uv = static_cast<double*>(std::calloc(4 * n, sizeof(double)));
        for (int i = 0; i < n; ++i) {
            const double* p = pts[through[i]].data();
            e.params[i] = len > 0 ? std::hypot(p[0] - p0[0], p[1] - p0[1]) / len : 0.0;
            e.ipts[i] = through[i];
            e.uv[2 * i] = p[0];
            e.uv[2 * i + 1] = p[1];
        }
        e.faces[0] = e.faces[1] = -1;
        e.face_index[0] = fi;
        e.face_index[1] = -1;
        e.tpt[1] = 1.0;
    }
    ~Hand_Faces()
    {
        for (auto& f : faces) {
            std::free(f.nedges);
            std::free(f.edge_list);
            std::free(f.uvals);
            std::free(f.vvals);
        }
        for (auto& e : edges) {
            std::free(e.params);
            std::free(e.ipts);
            std::free(e.uv);
        }
        free_fsurf_work_arrays(&work);
    }
    int run()
    {
        return create_face_uv_boundaries(&b.b, faces.data(), static_cast<int>(faces.size()),
                                         edges.data(), &work);
    }
};

// A square and a triangle poking out through its bottom side; the square's bottom passes through
// (3.5, 0), where the triangle's first side ends.
const std::vector<std::vector<double>> kSquareAndTriangle = {
    {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {3.5, 0, 0}, {2, 2, 0}, {5, -2, 0}, {8, 2, 0}};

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
    // the triangle's first side passes through the square's point (3.5, 0); memory for the
    // insertion and the quartering is refused
    Hand_Faces h(kSquareAndTriangle, {{0, 4, 1}, {1, 2}, {2, 3}, {3, 0}, {5, 6}, {6, 7}, {7, 5}},
                 {4, 3}, 2, GCO_PLANE);
    facet_allocation_byte_limit = 8;
    EXPECT_EQ(h.run(), -1);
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
    EXPECT_EQ(h.edges[0].npts, 3); // nothing could be added
}

TEST(FaceUvLoops, RefusedInsertionQuartersTheCrossingEdgesAndTheirGrid)
{
    Settings_Guard guard;
    Log_Capture log;
    // the triangle's first corner holds a side of no length (an arc of no sweep) at (3.5, 0),
    // which the square's point there cannot be inserted into
    const double centre[3] = {2.5, 0, 0};
    void* dot = create_conic(GCO_CONIC_ARC, centre, 1.0, 0.0, 0.0, nullptr);
    Hand_Faces h(kSquareAndTriangle,
                 {{0, 4, 1}, {1, 2}, {2, 3}, {3, 0}, {5, 4}, {4, 4}, {4, 6}, {6, 7}, {7, 5}},
                 {4, 5}, 1, GCO_PSURFACE, {nullptr, nullptr, nullptr, nullptr, nullptr, dot});
    Face_Ogl_Record& f = h.faces[0];
    f.nuvals = 3;
    f.uvals = static_cast<double*>(std::malloc(3 * sizeof(double)));
    f.uvals[0] = -1;
    f.uvals[1] = 5;
    f.uvals[2] = 11;
    f.nvvals = 2;
    f.vvals = static_cast<double*>(std::malloc(2 * sizeof(double)));
    f.vvals[0] = -3;
    f.vvals[1] = 11;
    // the edges holding the crossing are quartered with the grid until the bottom side takes the
    // triangle's point where they cross; then the loops are free of crossings
    EXPECT_EQ(h.run(), 0);
    EXPECT_TRUE(log.has("  Degenerate curve  7 extents\nError in fsol edge add\n"));
    EXPECT_GE(h.edges[0].npts, 9);
    EXPECT_EQ(h.edges[0].npts2, 3); // quartering leaves the second count
    int quartered = 0;
    for (int k : {4, 6, 7}) quartered += h.edges[k].npts > 2 ? 1 : 0;
    EXPECT_GE(quartered, 1);
    EXPECT_GT(f.nuvals, 3);
    EXPECT_EQ((f.nuvals - 1) % 4, 0);
    EXPECT_EQ(f.nvvals, 2);
    EXPECT_DOUBLE_EQ(f.uvals[f.nuvals - 1], 11.0);
    for (int i = 0; i < h.edges[0].npts; ++i) {
        const double* P = h.work.points + 3 * h.edges[0].ipts[i];
        EXPECT_NEAR(P[1], 0.0, 1e-12);
        if (i > 0) {
            EXPECT_GT(h.edges[0].params[i], h.edges[0].params[i - 1]);
        }
    }
    bool at_crossing = false;
    for (int i = 0; i < h.edges[0].npts; ++i)
        at_crossing = at_crossing || std::fabs(h.work.points[3 * h.edges[0].ipts[i]] - 6.5) < 1e-12;
    EXPECT_TRUE(at_crossing);
}

TEST(FaceUvLoops, AnEdgeGrownByOneCrossingIsWalkedWholeByTheNext)
{
    Settings_Guard guard;
    Log_Capture log;
    // The square has the points (3.5, 0) on its bottom and (0, 3.5) on its left side; the first
    // triangle's last side, walked against its points, runs along x + y = 3.5 through both; the
    // second triangle pokes out through the right side. The first crossing puts both points
    // into that side; the second crossing walks it again with its four points, from its end.
    const std::vector<std::vector<double>> pts = {
        {0, 0, 0},    {10, 0, 0},   {10, 10, 0}, {0, 10, 0}, {3.5, 0, 0}, {0, 3.5, 0},
        {5, -1.5, 0}, {-1.5, 5, 0}, {4, 4, 0},   {9, 5, 0},  {12, 3, 0},  {12, 7, 0}};
    Hand_Faces h(
        pts,
        {{0, 4, 1}, {1, 2}, {2, 3}, {3, 5, 0}, {6, 8}, {8, 7}, {6, 7}, {9, 10}, {10, 11}, {11, 9}},
        {4, 3, 3}, 1, GCO_PLANE);
    h.run();
    const Solid_Edge_Ogl_Record& side = h.edges[6];
    ASSERT_EQ(side.npts, 4) << log.text();
    const double expected[4][2] = {{5, -1.5}, {3.5, 0}, {0, 3.5}, {-1.5, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(h.work.points[3 * side.ipts[i]], expected[i][0], 1e-9) << i;
        EXPECT_NEAR(h.work.points[3 * side.ipts[i] + 1], expected[i][1], 1e-9) << i;
    }
}
