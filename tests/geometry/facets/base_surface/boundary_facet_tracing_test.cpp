#include "geometry/facets/base_surface/boundary_facet_tracing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/topology_records.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Log_Capture;

// A face on the plane z = 0 (point = (u, v, 0)) with a grid of unit cells and one boundary loop,
// numbered as the base-surface faceting numbers its points: boundary points first, then the
// crossings, then the grid points inside.
struct Traced_Face {
    brep_fixtures::Brep_Model model;
    std::vector<double> u, v, pts;
    std::vector<int32_t> flags, classes;
    std::vector<Grid_Crossing_Record> recs;
    std::vector<double> grid, cells, uv_of; // uv_of: (u,v) per point number
    Boundary_Point_Table table;
    Fsurf_Work_Arrays work{};
    Face_Ogl_Record face{};
    Facet_Trace_Input in;

    Traced_Face(int n_lines, std::vector<double> boundary, int orientation = 1,
                std::vector<int> loop_starts = {0})
        : pts(std::move(boundary))
    {
        brep_fixtures::build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &model);
        for (int i = 0; i < n_lines; ++i) u.push_back(i), v.push_back(i);
        face.surfid = model.rec<GCO_Face>(model.face_ids[0])->surfid;
        face.nuvals = face.nvvals = n_lines;
        face.uvals = u.data();
        face.vvals = v.data();
        const int n = (int)pts.size() / 2;
        flags.assign(n, BOUNDARY_POINT);
        for (int s : loop_starts) flags[s] = BOUNDARY_LOOP_START;
        int nsnapped = 0;
        intersect_boundary_with_grid(&face, pts.data(), n, flags.data(), 0.01, 0.01, &recs,
                                     &nsnapped);
        classify_grid_points(&face, pts.data(), flags.data(), n, recs, &classes);
        eval_face_grid_points(&model.block, &face, &grid, &cells);
        for (int k = 0; k < n; ++k) number(pts[2 * k], pts[2 * k + 1]);
        table.numbers.resize(n);
        for (int k = 0; k < n; ++k) table.numbers[k] = k;
        table.locations.assign(n, 0);
        for (auto& r : recs)
            r.point_number = r.segment_param == 0.0 && &r - recs.data() < nsnapped
                                 ? r.boundary_index
                                 : number(r.uv[0], r.uv[1]);
        for (size_t g = 0; g < classes.size(); g += 2) {
            const int k = (int)g / 2;
            if (classes[g] >= 0) classes[g + 1] = recs[classes[g]].point_number;
            if (classes[g] == GRID_POINT_INSIDE)
                classes[g + 1] = number(u[k / n_lines], v[k % n_lines]);
        }
        work.growth_step = 8;
        work.npts = (int)uv_of.size() / 2;
        work.points = static_cast<double*>(std::calloc(3 * work.npts + 3, sizeof(double)));
        for (int p = 0; p < work.npts; ++p) {
            work.points[3 * p] = uv_of[2 * p];
            work.points[3 * p + 1] = uv_of[2 * p + 1];
        }
        in.nuvals = in.nvvals = n_lines;
        in.orientation = orientation;
        in.npts = n;
        in.flags = flags.data();
        in.table = &table;
        in.records = &recs;
        in.nsnapped = nsnapped;
        in.classes = &classes;
        in.cells = &cells;
        in.work = &work;
    }
    ~Traced_Face() { free_fsurf_work_arrays(&work); }

    int number(double a, double b)
    {
        uv_of.push_back(a);
        uv_of.push_back(b);
        return (int)uv_of.size() / 2 - 1;
    }
    std::vector<int> facet(int f) const
    {
        const int32_t* l = work.facets[f].loops;
        return std::vector<int>(l + 1, l + 1 + l[0]);
    }
    double facet_area(int f) const
    {
        const std::vector<int> p = facet(f);
        double a = 0.0;
        for (size_t i = 0; i < p.size(); ++i) {
            const double* s = &uv_of[2 * p[i]];
            const double* e = &uv_of[2 * p[(i + 1) % p.size()]];
            a += s[0] * e[1] - e[0] * s[1];
        }
        return 0.5 * a;
    }
    int grid_point(int i, int j) const { return classes[2 * (i * face.nvvals + j) + 1]; }
};

TEST(TraceBoundaryFacets, SquareInsideGridTilesItsArea)
{
    for (int o : {1, -1}) {
        SCOPED_TRACE(o);
        Traced_Face t(4, {0.5, 0.5, 2.5, 0.5, 2.5, 2.5, 0.5, 2.5}, o);
        ASSERT_EQ(trace_boundary_facets(&t.in), 0);
        double area = 0.0;
        bool inner_found = false;
        // The lower-right triangle of cell (1,1) lies wholly inside: its three grid points.
        std::vector<int> inner{t.grid_point(1, 1), t.grid_point(2, 1), t.grid_point(2, 2)};
        if (o < 0) std::reverse(inner.begin(), inner.end());
        for (int f = 0; f < t.work.nfacets; ++f) {
            const double a = t.facet_area(f);
            EXPECT_GT(a * o, 0.0) << f;
            area += a;
            inner_found = inner_found || t.facet(f) == inner;
            EXPECT_DOUBLE_EQ(t.work.facets[f].normal[2], o); // the plane's normal times o
        }
        EXPECT_NEAR(area, 4.0 * o, 1e-12);
        EXPECT_TRUE(inner_found);
    }
}

TEST(TraceBoundaryFacets, CutCornerGivesGridPointsCrossingsAndBoundaryPoints)
{
    // Points D (1.6,2.5) and E (1.2,1.7) cut the corner (1,2) off the upper-left triangle of
    // cell (1,1): the boundary enters it at (1.35, 2) and leaves at (1, 1.557).
    const std::vector<double> b{0.5, 0.5, 2.5, 0.5, 2.5, 2.5, 1.6, 2.5, 1.2, 1.7, 0.5, 1.2};
    Traced_Face t(4, b);
    ASSERT_EQ(trace_boundary_facets(&t.in), 0);
    double shoelace = 0.0;
    for (size_t i = 0; i < b.size() / 2; ++i) {
        const size_t j = (i + 1) % (b.size() / 2);
        shoelace += b[2 * i] * b[2 * j + 1] - b[2 * j] * b[2 * i + 1];
    }
    double area = 0.0;
    int cut = -1;
    for (int f = 0; f < t.work.nfacets; ++f) {
        area += t.facet_area(f);
        const std::vector<int> p = t.facet(f);
        if (p.size() == 5 && p[0] == t.grid_point(1, 1)) cut = f;
    }
    EXPECT_NEAR(area, 0.5 * shoelace, 1e-12);
    ASSERT_GE(cut, 0);
    const std::vector<int> p = t.facet(cut);
    EXPECT_EQ(p[1], t.grid_point(2, 2));
    EXPECT_NEAR(t.uv_of[2 * p[2]], 1.35, 1e-12); // entering crossing on v line 2
    EXPECT_EQ(t.uv_of[2 * p[2] + 1], 2.0);
    EXPECT_EQ(p[3], 4);                // boundary point E
    EXPECT_EQ(t.uv_of[2 * p[4]], 1.0); // leaving crossing on u line 1
    EXPECT_NEAR(t.uv_of[2 * p[4] + 1], 1.7 - 0.5 * 0.2 / 0.7, 1e-12);
}

TEST(TraceBoundaryFacets, GridPointWithoutNumberFailsOnlyItsTriangles)
{
    Log_Capture log;
    Traced_Face t(4, {0.5, 0.5, 2.5, 0.5, 2.5, 2.5, 0.5, 2.5});
    t.classes[2 * (1 * 4 + 1) + 1] = -1; // grid point (1,1) inside but never numbered
    EXPECT_EQ(trace_boundary_facets(&t.in), -1);
    EXPECT_NE(log.text().find("Tracing error 208\n"), std::string::npos);
    // The triangles that never reach (1,1) still give their facets: the cell (2,2) corner ones.
    EXPECT_GT(t.work.nfacets, 4);
}

TEST(TraceBoundaryFacets, HoleInsideOneTriangleBecomesASecondLoop)
{
    // A clockwise hole inside the lower-right triangle (1,1) (2,1) (2,2) of cell (1,1).
    std::vector<double> b{0.5, 0.5, 2.5, 0.5, 2.5, 2.5, 0.5, 2.5, 1.7, 1.2, 1.5, 1.3, 1.8, 1.5};
    Traced_Face t(4, b, 1, {0, 4});
    t.table.flag = 2;
    t.table.locations = {-1, -1, -1, -1, 10, 10, 10};
    ASSERT_EQ(trace_boundary_facets(&t.in), 0);
    int holed = -1;
    for (int f = 0; f < t.work.nfacets; ++f)
        if (t.work.facets[f].nloops == 2) {
            EXPECT_EQ(holed, -1);
            holed = f;
        }
    ASSERT_GE(holed, 0);
    const int32_t* l = t.work.facets[holed].loops;
    EXPECT_EQ(std::vector<int>(l, l + 8),
              (std::vector<int>{3, t.grid_point(1, 1), t.grid_point(2, 1), t.grid_point(2, 2), 3, 4,
                                5, 6}));
    // A location elsewhere keeps the hole out.
    Traced_Face u(4, b, 1, {0, 4});
    u.table.flag = 2;
    u.table.locations = {-1, -1, -1, -1, 10, 11, 10};
    ASSERT_EQ(trace_boundary_facets(&u.in), 0);
    for (int f = 0; f < u.work.nfacets; ++f) EXPECT_EQ(u.work.facets[f].nloops, 1);
}

TEST(ResolveDoubleSnaps, TwoRecordsOfOnePointAreOrderedAlongThePiece)
{
    // Two snapped records at one point of the constant-v piece code 1 (v = 0, u 0..1): b arrives
    // from below and leaves up-right, a arrives from above-left and leaves down-right.
    std::vector<Grid_Crossing_Record> r(3);
    const std::vector<double> cells(GRID_CELL_DOUBLES, 1.0);
    auto set = [&](int k, double pp, double pu, double pv, double nu, double nv, int number) {
        r[k].code = 1;
        r[k].piece_param = pp;
        r[k].prev_step[0] = pu, r[k].prev_step[1] = pv;
        r[k].next_step[0] = nu, r[k].next_step[1] = nv;
        r[k].point_number = number;
    };
    set(0, 0.5, 0, 1, 1, 1, 7);          // b: s(P) > 0, s(N) > 0
    set(1, 0.5 + 1e-6, 1, -1, 1, -1, 8); // a: s(N) < 0
    r[2].code = 4;
    int nsnapped = 3;
    resolve_double_snaps(&r, &nsnapped, cells, 2);
    EXPECT_EQ(nsnapped, 3);
    // cmp(-c(P_b), c(N_a)): -0 against 0.707: b comes first, pulled back 1.5e-6, and takes a's
    // point number.
    EXPECT_DOUBLE_EQ(r[0].piece_param, 0.5 - 1.5e-6);
    EXPECT_EQ(r[0].point_number, 8);
    EXPECT_DOUBLE_EQ(r[1].piece_param, 0.5 + 1e-6);
}

TEST(LineInout, EntersLeavesAndRightTurns)
{
    const double S[2] = {1, 0};
    struct Case {
        double P[2], N[2];
        int expected;
    } cases[] = {
        // The face lies left of the boundary: an eastward walk meeting a boundary that runs up
        // leaves it, one meeting a boundary that runs down enters it.
        {{0, 1}, {0, 1}, LINE_OUT},
        {{0, -1}, {0, -1}, LINE_IN},
        {{1, 0}, {1, 0}, LINE_IN},    // along the walk
        {{-1, 0}, {-1, 0}, LINE_OUT}, // against it
        // Comes down moving east and turns sharply right back up-west.
        {{1, -1}, {-2, 1}, LINE_IN_RIGHT_TURN},
        {{1, -1}, {1, 1}, LINE_OUT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(line_inout(S, c.P, c.N), c.expected)
            << c.P[0] << "," << c.P[1] << " " << c.N[0] << "," << c.N[1];
}

TEST(NextCrossingAlongBoundary, OrderWithinLoopAndWrap)
{
    std::vector<Grid_Crossing_Record> r(4);
    auto set = [&](int k, int m, double s) { r[k].boundary_index = m, r[k].segment_param = s; };
    set(0, 1, 0.0); // snapped point 1
    set(1, 1, 0.5);
    set(2, 2, 0.25);
    set(3, 4, 0.5); // second loop (points 3..4)
    const int32_t flags[5] = {BOUNDARY_LOOP_START, 1, 1, BOUNDARY_LOOP_START, 1};
    EXPECT_EQ(next_crossing_along_boundary(r, 0, flags, 5), 1);
    EXPECT_EQ(next_crossing_along_boundary(r, 1, flags, 5), 2);
    EXPECT_EQ(next_crossing_along_boundary(r, 2, flags, 5), 0); // wraps in its loop
    EXPECT_EQ(next_crossing_along_boundary(r, 3, flags, 5), 3); // alone in its loop
}

} // namespace
