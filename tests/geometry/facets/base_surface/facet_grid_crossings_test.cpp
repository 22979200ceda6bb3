/*
 * Checks how a face's boundary polygon is cut against its parameter grid: packed line codes,
 * snapping and crossing records, then the inside or outside class of each grid point. It also
 * covers evaluating grid points on a plane and growing the facet list. The crossing step moves
 * snapped points in place, so the classifier is given the point array as that step left it.
 * Failing cases are checked by their logged text as well as by the return value.
 */
#include "geometry/facets/base_surface/facet_grid_crossings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/topology_records.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Log_Capture;

// A face record holding only a grid.
struct Grid_Face {
    std::vector<double> u, v;
    Face_Ogl_Record face{};
    // The record borrows the buffers of u and v, so those vectors must not be resized and the
    // object must outlive every use of face. A copied Grid_Face would still point into the vectors
    // of its source.
    Grid_Face(std::vector<double> uu, std::vector<double> vv, int surfid = 0)
        : u(std::move(uu)), v(std::move(vv))
    {
        face.surfid = surfid;
        face.nuvals = (int)u.size();
        face.nvvals = (int)v.size();
        face.uvals = u.data();
        face.vvals = v.data();
    }
};

// f[0] is written without a check, so n must be at least 1.
std::vector<int32_t> one_loop_flags(int n)
{
    std::vector<int32_t> f(n, BOUNDARY_POINT);
    f[0] = BOUNDARY_LOOP_START;
    return f;
}

// A code packs 3 * (i * nv + j) + type. With nv = 4, code 29 leaves type 2 and 29 / 3 = 9, which
// splits into i = 2 and j = 1. The last case uses nv = 7, so a row length fixed at 4 would show.
TEST(GridLineCode, DecodesIndicesAndType)
{
    struct Case {
        int code, nv, i, j, type;
    } cases[] = {
        {0, 4, 0, 0, 0}, {29, 4, 2, 1, 2}, {22, 4, 1, 3, 1}, {3 * (5 * 7 + 6), 7, 5, 6, 0}};
    for (const Case& c : cases) {
        int i, j, t;
        decode_grid_line_code(c.code, c.nv, &i, &j, &t);
        EXPECT_EQ(i, c.i) << c.code;
        EXPECT_EQ(j, c.j) << c.code;
        EXPECT_EQ(t, c.type) << c.code;
    }
}

TEST(BoundaryGridCrossings, PointNearGridPointSnapsWithoutCrossingsOnItsLines)
{
    Grid_Face g({0, 1, 2, 3}, {0, 1, 2, 3});
    std::vector<double> pts{1.004, 1.003, 2.5, 1.2, 1.3, 2.5};
    const auto flags = one_loop_flags(3);
    std::vector<Grid_Crossing_Record> recs;
    int nsnapped = 0;
    ASSERT_EQ(intersect_boundary_with_grid(&g.face, pts.data(), 3, flags.data(), 0.01, 0.01, &recs,
                                           &nsnapped),
              0);
    ASSERT_GE(nsnapped, 1);
    // A snap onto a grid point carries a negated code, here -3 * (1 * 4 + 1) = -15, and the snap
    // records stand ahead of the crossings.
    EXPECT_EQ(recs[0].code, -3 * (1 * 4 + 1));
    EXPECT_EQ(recs[0].boundary_index, 0);
    EXPECT_EQ(pts[0], 1.0);
    EXPECT_EQ(pts[1], 1.0);
    // The two segments that meet at the snapped point touch u = 1 and v = 1 there. A crossing on
    // either line would count that same meeting a second time.
    for (size_t r = 1; r < recs.size(); ++r) {
        const int a = std::abs(recs[r].code);
        int i, j, t;
        decode_grid_line_code(a, 4, &i, &j, &t);
        EXPECT_FALSE(t == GRID_U_PIECE && i == 1) << "u line 1 crossed by record " << r;
        EXPECT_FALSE(t == GRID_V_PIECE && j == 1) << "v line 1 crossed by record " << r;
        EXPECT_NE(recs[r].code, recs[0].code);
    }
    // Segment 0 from (1,1) to (2.5,1.2) crosses u line 2 at v = 1 + 0.2 / 1.5 going +u.
    bool found = false;
    for (const auto& r : recs)
        if (r.code == 3 * (2 * 4 + 1) && r.boundary_index == 0) {
            found = true;
            EXPECT_NEAR(r.uv[1], 1.0 + 0.2 / 1.5, 1e-12);
            EXPECT_NEAR(r.segment_param, 1.0 / 1.5, 1e-12);
            EXPECT_EQ(r.sense, 1);
            // The snapped start's next step reaches it.
            EXPECT_NEAR(recs[0].next_step[0], 1.0, 1e-12);
        }
    EXPECT_TRUE(found);
}

TEST(BoundaryGridCrossings, SquareClassifiesInsideAndOutside)
{
    Grid_Face g({0, 1, 2, 3}, {0, 1, 2, 3});
    std::vector<double> pts{0.5, 0.5, 2.5, 0.5, 2.5, 2.5, 0.5, 2.5};
    const auto flags = one_loop_flags(4);
    std::vector<Grid_Crossing_Record> recs;
    int nsnapped = 0;
    intersect_boundary_with_grid(&g.face, pts.data(), 4, flags.data(), 0.01, 0.01, &recs,
                                 &nsnapped);
    // The corners lie on cell diagonals (u - floor u = v - floor v) and snap there.
    ASSERT_EQ(nsnapped, 4);
    // A snap onto a diagonal keeps a positive code. Corner 1 at (2.5, 0.5) lies in cell (2,0),
    // which gives 24 plus the diagonal type.
    EXPECT_EQ(recs[1].code, 3 * (2 * 4 + 0) + GRID_DIAGONAL);
    // Each side crosses two grid lines and, between its ends, one diagonal.
    int lines = 0, diagonals = 0;
    // Records 0 to 3 are the snaps, so counting starts at 4. The bottom side at v = 0.5 crosses u
    // = 1 and u = 2 and meets the diagonal of cell (1,0) at u = 1.5; four such sides give 8 and 4.
    for (size_t r = 4; r < recs.size(); ++r)
        (recs[r].code % 3 == GRID_DIAGONAL ? diagonals : lines)++;
    EXPECT_EQ(lines, 8);
    EXPECT_EQ(diagonals, 4);
    std::vector<int32_t> cls;
    ASSERT_EQ(classify_grid_points(&g.face, pts.data(), flags.data(), 4, recs, &cls), 0);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            const bool inside = i >= 1 && i <= 2 && j >= 1 && j <= 2;
            EXPECT_EQ(cls[2 * (i * 4 + j)], inside ? GRID_POINT_INSIDE : GRID_POINT_OUTSIDE)
                << i << " " << j;
            EXPECT_EQ(cls[2 * (i * 4 + j) + 1], -1);
        }
}

TEST(BoundaryGridCrossings, NonAlternatingCrossingsAreInconsistencies)
{
    Grid_Face g({0, 1}, {0, 1, 2});
    // Segment 0 runs +u (inside above it), segment 2 runs -u (inside below it).
    std::vector<double> pts{-1, 0.5, 2, 0.5, 2, 1.5, -1, 1.5};
    const auto flags = one_loop_flags(4);
    auto rec = [](int seg, double v) {
        Grid_Crossing_Record r{};
        r.code = 0; // a constant-u piece of line 0
        r.piece_param = 0.5;
        r.boundary_index = seg;
        r.segment_param = 0.5;
        r.uv[1] = v;
        return r;
    };
    struct Case {
        std::vector<Grid_Crossing_Record> recs;
        const char* message;
    } cases[] = {
        {{rec(0, 0.5)}, "Inconsistency in tracing facets 103\ncorner 3 uline 0 vseg 1 dirmin 1\n"},
        {{rec(2, 1.5)}, "Inconsistency in tracing facets 1022\n"},
        {{rec(0, 0.5), rec(0, 1.5)}, "Inconsistency in tracing facets 101\n"},
    };
    for (auto& c : cases) {
        // With nv = 3 the piece between v = 1 and v = 2 has code 3 * (0 * 3 + 1) = 3, which has to
        // agree with the v = 1.5 held in the record.
        if (c.recs.size() == 1 && c.recs[0].boundary_index == 2) c.recs[0].code = 3; // row 1
        if (c.recs.size() == 2) c.recs[1].code = 3;
        Log_Capture log;
        std::vector<int32_t> cls;
        EXPECT_EQ(classify_grid_points(&g.face, pts.data(), flags.data(), 4, c.recs, &cls), -1);
        EXPECT_NE(log.text().find(c.message), std::string::npos) << log.text();
    }
}

// The interior lies to the left of the boundary's direction. Looking along the constant-u line
// through the record, 1 means inside, -1 outside, and 0 that the boundary itself runs along the
// line on that side.
TEST(CrossingSense, TurningPointsAndStraightRuns)
{
    struct Case {
        std::vector<double> pts; // loop; the record sits on point 1
        int above, below;
    } cases[] = {
        {{0, 0, 1, 0, 2, 0}, 1, -1},   // straight +u
        {{2, 0, 1, 0, 0, 0}, -1, 1},   // straight -u
        {{0, 1, 1, 0, 0, -1}, 1, 1},   // turns back with a right turn... inside both ways
        {{0, -1, 1, 0, 0, 1}, -1, -1}, // left turn: outside both ways
        {{0, 0, 1, 0, 1, -1}, 1, 0},   // arrives +u, leaves straight down
        {{0, 0, 1, 0, 1, 1}, 0, -1},   // arrives +u, leaves straight up
        {{1, -1, 1, 0, 2, 0}, 1, 0},   // arrives straight up, leaves +u
        {{1, 0, 1, 0.5, 1, 1}, 0, 0},  // along the line
    };
    for (const Case& c : cases) {
        const auto flags = one_loop_flags(3);
        // 9 is no valid result, so an output left unwritten fails the check.
        int above = 9, below = 9;
        crossing_sense(c.pts.data(), flags.data(), 3, 1, 0.0, &above, &below);
        EXPECT_EQ(above, c.above) << c.pts[0] << "," << c.pts[1] << " " << c.pts[4] << ","
                                  << c.pts[5];
        EXPECT_EQ(below, c.below) << c.pts[0] << "," << c.pts[1] << " " << c.pts[4] << ","
                                  << c.pts[5];
    }
}

TEST(FaceGridPoints, PlaneGridAndCellNormals)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::plane_face({0, 0, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2, 2})}, &m),
              0);
    Grid_Face g({0, 1, 2}, {0, 2}, m.rec<GCO_Face>(m.face_ids[0])->surfid);
    std::vector<double> grid, cells;
    ASSERT_EQ(eval_face_grid_points(&m.block, &g.face, &grid, &cells), 0);
    ASSERT_EQ(grid.size(), 6u * GRID_POINT_DOUBLES);
    ASSERT_EQ(cells.size(), 2u * GRID_CELL_DOUBLES);
    // With two v values a row has two points but one cell, so point (2,1) is number 5 and cell
    // (1,0) is number 1.
    const double* p = &grid[(2 * 2 + 1) * GRID_POINT_DOUBLES]; // grid point (2,1)
    EXPECT_EQ(p[0], 2.0);
    EXPECT_EQ(p[1], 2.0);
    EXPECT_DOUBLE_EQ(p[2], 2.0);
    EXPECT_DOUBLE_EQ(p[3], 2.0);
    EXPECT_DOUBLE_EQ(p[4], 5.0);
    const double* c = &cells[GRID_CELL_DOUBLES]; // cell (1,0)
    EXPECT_EQ(c[0], 1.0);
    EXPECT_EQ(c[1], 1.0);
    EXPECT_EQ(c[3], 2.0);
    EXPECT_DOUBLE_EQ(c[CELL_LR_EDGE0], 1.0);
    EXPECT_DOUBLE_EQ(c[CELL_LR_EDGE1 + 1], 2.0);
    // The cell's edges are 1 and 2 long, so their plain cross product would have length 2; the
    // expected 1 means the normal is stored at unit length.
    EXPECT_DOUBLE_EQ(c[CELL_LR_NORMAL + 2], 1.0);
    EXPECT_DOUBLE_EQ(c[CELL_UL_NORMAL + 2], 1.0);
    EXPECT_DOUBLE_EQ(c[CELL_UL_EDGE1 + 1], 2.0);
}

TEST(FacetList, GrowsAndReportsFailure)
{
    Fsurf_Work_Arrays w{};
    w.growth_step = 10;
    ASSERT_EQ(grow_facet_list(&w, 3), 0);
    EXPECT_EQ(w.facet_capacity, 10);
    w.nfacets = 9;
    // 9 used plus 25 wanted is 34, more than one step of 10 could hold, so both the step and the
    // request are added to the old capacity: 45.
    ASSERT_EQ(grow_facet_list(&w, 25), 0);
    EXPECT_EQ(w.facet_capacity, 10 + 10 + 25);
    Log_Capture log;
    const size_t keep = facet_allocation_byte_limit;
    // Room for 46 facets is less than the 45 + 5 needed, so the request must fail and leave the
    // capacity at 45.
    facet_allocation_byte_limit = sizeof(Ogl_Work_Facet) * 46;
    w.nfacets = 45;
    EXPECT_EQ(grow_facet_list(&w, 5), -1);
    EXPECT_EQ(w.facet_capacity, 45);
    EXPECT_NE(log.text().find(" for facet creation\nCurrent allocation 45 facets, require 5 "
                              "additional facets\n"),
              std::string::npos);
    facet_allocation_byte_limit = keep;
    // The count was raised by hand without filling any facet, so it goes back to zero before the
    // arrays are released.
    w.nfacets = 0;
    free_fsurf_work_arrays(&w);
}

} // namespace
