#include "catia4/write/conversion/facetted_solids/grid_facets.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "catia4/write/conversion/facetted_solids/grid_face_run.h"
#include "geometry/face_prep/facet_settings.h"
#include "tests/catia4/write/conversion/facetted_solids/face_fixture.h"

namespace {

using namespace fsol_test;

// A 3 x 3 grid P(i,j) = (i, j + i / 4, 0) with the given sides pressed to one point.
std::vector<double> grid_with(int nu, int nv, const std::vector<int>& collapsed)
{
    std::vector<double> g(static_cast<size_t>(nu) * nv * GRID_POINT_DOUBLES, 0.0);
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            double* p = g.data() + (i * nv + j) * GRID_POINT_DOUBLES;
            p[0] = i, p[1] = j;
            p[2] = i, p[3] = j + 0.25 * i, p[4] = 0;
        }
    for (int side : collapsed)
        for (int k = 0; k < std::max(nu, nv); ++k) {
            const int i = side == COLLAPSED_U_FIRST ? 0 : side == COLLAPSED_U_LAST ? nu - 1 : k;
            const int j = side == COLLAPSED_V_FIRST ? 0 : side == COLLAPSED_V_LAST ? nv - 1 : k;
            if (i >= nu || j >= nv) continue;
            const int i0 = side == COLLAPSED_U_FIRST || side == COLLAPSED_U_LAST ? i : 0;
            const int j0 = side == COLLAPSED_V_FIRST || side == COLLAPSED_V_LAST ? j : 0;
            std::memcpy(g.data() + (i * nv + j) * GRID_POINT_DOUBLES + 2,
                        g.data() + (i0 * nv + j0) * GRID_POINT_DOUBLES + 2, 3 * sizeof(double));
        }
    return g;
}

TEST(CollapsedGridSides, CodesFollowTheSurfaceKind)
{
    struct Case {
        std::vector<int> sides;
        int type, code;
    };
    const Case cases[] = {
        {{COLLAPSED_U_FIRST}, GCO_PSURFACE, COLLAPSED_U_FIRST},
        {{COLLAPSED_U_FIRST, COLLAPSED_U_LAST}, GCO_PSURFACE, COLLAPSED_U_BOTH},
        {{COLLAPSED_V_LAST}, GCO_PSURFACE, COLLAPSED_V_LAST},
        {{COLLAPSED_U_FIRST, COLLAPSED_V_FIRST}, GCO_PSURFACE, COLLAPSED_V_FIRST},
        {{COLLAPSED_U_FIRST, COLLAPSED_V_FIRST}, GCO_SREVOLUTION, COLLAPSED_U_FIRST},
        {{COLLAPSED_V_FIRST, COLLAPSED_V_LAST}, GCO_PSURFACE, COLLAPSED_V_BOTH},
        {{}, GCO_PSURFACE, COLLAPSED_NONE}};
    for (const Case& c : cases) {
        std::vector<double> g = grid_with(3, 3, c.sides);
        EXPECT_EQ(separate_collapsed_grid_sides(&g, 3, 3, c.type), c.code);
    }
}

TEST(CollapsedGridSides, PoleColumnMovesATenthInward)
{
    std::vector<double> g = grid_with(3, 3, {COLLAPSED_U_FIRST});
    ASSERT_EQ(separate_collapsed_grid_sides(&g, 3, 3, GCO_PSURFACE), COLLAPSED_U_FIRST);
    // P(0, j) = (0, 0, 0) goes a tenth towards P(1, j) = (1, j + 0.25, 0); its (u,v) stays.
    for (int j = 0; j < 3; ++j) {
        const double* p = g.data() + j * GRID_POINT_DOUBLES;
        EXPECT_DOUBLE_EQ(p[2], 0.1);
        EXPECT_DOUBLE_EQ(p[3], 0.1 * (j + 0.25));
        EXPECT_EQ(p[1], j);
    }
}

TEST(CollapsedGridSides, BoundaryPointNearTheSideMovesBetweenItsNeighbours)
{
    std::vector<double> uvals{0, 1, 2}, vvals{0, 1, 2};
    Face_Ogl_Record face{};
    face.nuvals = face.nvvals = 3;
    face.uvals = uvals.data();
    face.vvals = vvals.data();
    const int32_t flags[5] = {BOUNDARY_POINT, BOUNDARY_POINT, BOUNDARY_POINT, BOUNDARY_POINT,
                              BOUNDARY_POINT};
    for (double gap : {5e-5, 2e-4}) {
        double pts[10] = {0.5, 0, 2, 0, 2, 2, 0.5, 2, gap, 1};
        move_boundary_points_off_collapsed_sides(&face, COLLAPSED_U_FIRST, pts, flags, 5);
        if (gap < 1e-4) {
            // Half way from the side to the nearer neighbour's u, at the neighbours' mean v.
            EXPECT_DOUBLE_EQ(pts[8], 0.25);
            EXPECT_DOUBLE_EQ(pts[9], 1.0);
        } else {
            EXPECT_EQ(pts[8], gap);
        }
        EXPECT_EQ(pts[0], 0.5); // the others stay
    }
}

// The grid 0 .. 3 each way for the spike loops below: eight points of one loop.
struct Spike_Grid {
    std::vector<double> uvals{0, 1, 2, 3}, vvals{0, 1, 2, 3};
    Face_Ogl_Record face{};
    int32_t flags[8];
    Spike_Grid()
    {
        face.nuvals = face.nvvals = 4;
        face.uvals = uvals.data();
        face.vvals = vvals.data();
        std::fill(flags, flags + 8, BOUNDARY_POINT);
    }
};

TEST(CollapsedGridSides, MovedPointThatCrossesItsLoopIsTriedFurther)
{
    // The loop's first point K (0, 1) sits on the side between (0.3, 2) and (0.3, 0); a spike of
    // the loop reaches in to (0.1, 1). The first move, to (0.15, 1), crosses the spike; the
    // first try, 0.95 of the way back to the side (u = 0.015, v unchanged), is clean.
    Spike_Grid g;
    Face_Ogl_Record& face = g.face;
    const int32_t* flags = g.flags;
    double pts[16] = {0, 1, 0.3, 0, 3, 0, 3, 0.9, 0.1, 1, 3, 1.1, 3, 3, 0.3, 2};
    int a = 0, b = 0;
    ASSERT_EQ(find_polygon_self_intersection(pts, 8, &a, &b), 0);
    move_boundary_points_off_collapsed_sides(&face, COLLAPSED_U_FIRST, pts, flags, 8);
    EXPECT_NEAR(pts[0], 0.015, 1e-15);
    EXPECT_NEAR(pts[1], 1.0, 1e-15);
    EXPECT_EQ(find_polygon_self_intersection(pts, 8, &a, &b), 0);
}

TEST(CollapsedGridSides, MovedPointThatCannotComeFreeKeepsItsLastTry)
{
    // The spike reaches to u = 0.002, left of every try (0.003 at the closest): all tries cross,
    // and the last one, v = 1 - 4 x 0.1 x (0 - 2) = 1.8, stays.
    Spike_Grid g;
    Face_Ogl_Record& face = g.face;
    const int32_t* flags = g.flags;
    double pts[16] = {0, 1, 0.3, 0, 3, 0, 3, 0.9, 0.002, 1, 3, 1.1, 3, 3, 0.3, 2};
    move_boundary_points_off_collapsed_sides(&face, COLLAPSED_U_FIRST, pts, flags, 8);
    EXPECT_NEAR(pts[0], 0.003, 1e-15);
    EXPECT_NEAR(pts[1], 1.8, 1e-15);
}

TEST(GridFlatness, FlatGridAndAFoldedOne)
{
    std::vector<double> g = grid_with(3, 3, {});
    EXPECT_TRUE(grid_is_flat(g, 3, 3));
    g[(1 * 3 + 1) * GRID_POINT_DOUBLES + 4] = 2e-5; // P(1,1) off the plane
    EXPECT_FALSE(grid_is_flat(g, 3, 3));
    std::vector<double> pole = grid_with(3, 3, {COLLAPSED_V_FIRST});
    EXPECT_FALSE(grid_is_flat(pole, 3, 3)); // no angle at a corner on the collapsed side
}

// The strip of one boundary segment whose ring segment crosses the grid three times.
TEST(BoundaryStrip, SegmentCrossingThreeLinesGivesAQuadAndThreeTriangles)
{
    Work w;
    // Boundary B0 (0,0) -> B1 (4,0); ring I0 (0,1) -> I1 (4,1) crossing x = 1, 2, 3.
    const int B0 = w.point(0, 0, 0), B1 = w.point(4, 0, 0), I0 = w.point(0, 1, 0),
              I1 = w.point(4, 1, 0);
    const int X[3] = {w.point(1, 1, 0), w.point(2, 1, 0), w.point(3, 1, 0)};
    Face_Ogl_Record face{};
    face.dirn = 1;
    Grid_Face_Run r;
    r.face = &face;
    r.work = &w.w;
    r.w = 2;
    std::vector<int32_t> numbers{B0, B1}, flags{BOUNDARY_POINT, BOUNDARY_POINT};
    r.bnd.numbers = numbers.data();
    r.bnd.flags = flags.data();
    r.ring_table.numbers = {I0, I1};
    for (int k = 0; k < 3; ++k) {
        Grid_Crossing_Record c{};
        c.boundary_index = 0;
        c.point_number = X[k];
        r.records.push_back(c);
    }
    ASSERT_EQ(build_boundary_strip_facets(r), 0);
    r.bnd = Face_Uv_Boundary{};
    // Segment 0: quad B0 B1 X1 I0, triangle B1 I1 X3, fills B1 X2 X1 and B1 X3 X2; segment 1
    // (from B1 back to B0, no crossing): quad B1 B0 I0 I1.
    ASSERT_EQ(w.w.nfacets, 5);
    EXPECT_EQ(w.loop(0), (std::vector<int>{B0, B1, X[0], I0}));
    EXPECT_EQ(w.loop(1), (std::vector<int>{B1, I1, X[2]}));
    EXPECT_EQ(w.loop(2), (std::vector<int>{B1, X[1], X[0]}));
    EXPECT_EQ(w.loop(3), (std::vector<int>{B1, X[2], X[1]}));
}

} // namespace

namespace {

// A face over the fixture's surface: the square loop (a, a) .. (b, b) of 3-point sides (z = lift
// at its first corner), on the grid values given.
struct Grid_Face : Face_Fixture {
    std::vector<int> loop;
    void square(double a, double b, double lift = 0.0, bool clockwise = false)
    {
        std::vector<std::array<double, 3>> c{{a, a, lift}, {b, a, 0}, {b, b, 0}, {a, b, 0}};
        if (clockwise) std::reverse(c.begin() + 1, c.end());
        std::vector<int> es;
        for (int k = 0; k < 4; ++k) es.push_back(line(c[k], c[(k + 1) % 4], 3));
        make_face({es});
        for (int e : es)
            for (int k = 0; k < 2; ++k) loop.push_back(edges[e].ipts[k]);
    }
    void grid(const std::vector<double>& u, const std::vector<double>& v)
    {
        face.uvals = static_cast<double*>(std::malloc(sizeof(double) * u.size()));
        face.vvals = static_cast<double*>(std::malloc(sizeof(double) * v.size()));
        std::copy(u.begin(), u.end(), face.uvals);
        std::copy(v.begin(), v.end(), face.vvals);
        face.nuvals = static_cast<int32_t>(u.size());
        face.nvvals = static_cast<int32_t>(v.size());
    }
    int run() { return facet_face_on_grid_catia(&block.b, &face, 0, edges.data(), &work.w); }
    int run_with_diags()
    {
        solid_diags = 1;
        const int rc = run();
        solid_diags = 0;
        return rc;
    }
    // Every facet passes the single facet check and together they cover the loop exactly.
    void expect_covered()
    {
        for (int i = 0; i < work.w.nfacets; ++i)
            EXPECT_EQ(check_one_facet_catia(&work.w, i), 0) << i;
        EXPECT_EQ(facet_outline(work.w, 0, work.w.nfacets), loop_edges({loop}));
    }
};

// The hyperbolic paraboloid z = 0.04 u v over [0, 5]^2, as a bilinear psurface.
void twisted_psurface(Face_Fixture& f)
{
    const double pts[16] = {0, 0, 0, 1, 5, 0, 0, 1, 0, 5, 0, 1, 5, 5, 1, 1};
    const double knots[2] = {0, 5}, origin[3] = {0, 0, 0};
    f.block.put(FIXTURE_SURFACE, GCO_PSURFACE,
                create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, pts, 0.0, knots, knots, origin, 0,
                                0, 0, 0, 0, 0, 0));
}

TEST(GridFaceFacets, FlatSingleCellFaceIsOneFacetOfItsOwnPoints)
{
    Grid_Face f;
    f.flat_psurface(5);
    f.square(1, 4);
    f.grid({0, 5}, {0, 5});
    const int points = f.work.w.npts;
    ASSERT_EQ(f.run(), 0);
    EXPECT_EQ(f.work.w.npts, points);
    ASSERT_EQ(f.work.w.nfacets, 1);
    EXPECT_EQ(f.work.loop(0), f.loop);
    EXPECT_EQ(f.work.normal(0)[2], 1.0);
}

TEST(GridFaceFacets, PointOffTheCellPlaneTakesTheFullWay)
{
    Grid_Face f;
    f.flat_psurface(5);
    f.square(1, 4, 2e-5);
    f.grid({0, 5}, {0, 5});
    const int points = f.work.w.npts;
    ASSERT_EQ(f.run(), 0);
    // The ring's 8 points and the strip of 8 segments, the ring itself one facet in the cell.
    EXPECT_EQ(f.work.w.npts - points, 8);
    EXPECT_EQ(f.work.w.nfacets, 9);
    EXPECT_EQ(facet_outline(f.work.w, 0, f.work.w.nfacets), loop_edges({f.loop}));
}

TEST(GridFaceFacets, FlatGridWorksInWholeCells)
{
    Grid_Face f;
    f.flat_psurface(5);
    f.square(0.5, 4.5);
    f.grid({0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5});
    Log_Capture log;
    ASSERT_EQ(f.run_with_diags(), 0);
    const std::string t = log.text();
    EXPECT_NE(t.find("quadrilateral facets\n"), std::string::npos);
    // No record on a diagonal, and every ring point placed in a cell has an even location code.
    for (size_t at = t.find(" num "); at != std::string::npos; at = t.find(" num ", at + 1)) {
        const int code = std::atoi(t.c_str() + at + 5);
        if (code >= 0) {
            EXPECT_NE(code % 3, 2) << t.substr(at, 40);
        }
    }
    for (size_t at = t.find("uvoff"); at != std::string::npos; at = t.find("uvoff", at + 1)) {
        const int code = std::atoi(t.c_str() + t.find("facet ", at) + 6);
        if (code >= 0) {
            EXPECT_EQ(code % 2, 0) << t.substr(at, 60);
        }
    }
    f.expect_covered();
    // The inside cells whole: 9 of them, not split.
    int quads = 0;
    for (int i = 0; i < f.work.w.nfacets; ++i) quads += f.work.loop(i).size() == 4;
    EXPECT_GE(quads, 9);
}

TEST(GridFaceFacets, CurvedGridWorksInTriangles)
{
    Grid_Face f;
    twisted_psurface(f);
    f.square(0.5, 4.5);
    // The loop's points must lie on z = 0.04 x y.
    for (int k = 0; k < f.work.w.npts; ++k) {
        double* p = f.work.w.points + 3 * k;
        p[2] = 0.04 * p[0] * p[1];
    }
    f.grid({0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5});
    Log_Capture log;
    ASSERT_EQ(f.run_with_diags(), 0);
    EXPECT_TRUE(log.has("triangular facets\n"));
    f.expect_covered();
    // Normals point up the surface (the loop runs counter-clockwise in (u,v)).
    for (int i = 0; i < f.work.w.nfacets; ++i) EXPECT_GT(f.work.normal(i)[2], 0.5);
}

TEST(GridFaceFacets, ClockwiseLoopTurnsTheFaceSense)
{
    Grid_Face f;
    f.flat_psurface(5);
    f.square(0.5, 4.5, 0.0, true);
    f.grid({0, 2.5, 5}, {0, 2.5, 5});
    ASSERT_EQ(f.run(), 0);
    EXPECT_EQ(f.face.dirn, -1);
    // Seen from below the loop runs counter-clockwise: the facets keep its order.
    for (int i = 0; i < f.work.w.nfacets; ++i) EXPECT_EQ(f.work.normal(i)[2], -1.0) << i;
    f.expect_covered();
}

TEST(GridFaceFacets, RingInsideOneCellIsOneFacet)
{
    Grid_Face f;
    f.flat_psurface(6);
    f.square(2.5, 3.5);
    f.grid({0, 2, 4, 6}, {0, 2, 4, 6});
    const int points = f.work.w.npts;
    ASSERT_EQ(f.run(), 0);
    // The 8 ring points, no grid point inside: 8 strip quadrilaterals and the ring.
    EXPECT_EQ(f.work.w.npts - points, 8);
    EXPECT_EQ(f.work.w.nfacets, 9);
    EXPECT_EQ(f.work.w.facets[8].nloops, 1);
    EXPECT_EQ(f.work.loop(8).size(), 8u);
    f.expect_covered();
}

TEST(GridFaceFacets, RingPointOnAGridPointSharesItsCatiaId)
{
    // Grid spacing 1 on average: du = dv = 0.01, the ring 0.1 inside, its corners on the grid
    // points (0.6, 0.6) .. (4.4, 4.4) and its side middles on the lines v = 0.6 etc.: no ring
    // point of its own, 16 grid points and the 4 middles' points on their lines.
    Grid_Face f;
    f.flat_psurface(5);
    f.square(0.5, 4.5);
    f.grid({0, 0.6, 2, 3, 4.4, 5}, {0, 0.6, 2, 3, 4.4, 5});
    const int points = f.work.w.npts;
    ASSERT_EQ(f.run(), 0);
    EXPECT_EQ(f.work.w.npts - points, 20);
    f.expect_covered();
}

TEST(GridFaceFacets, FailuresEndTheFaceWithTheirMessages)
{
    {
        // A bow-tie boundary: the inner ring cannot be made.
        Grid_Face f;
        f.flat_psurface(5);
        const int a = f.line({1, 1, 0}, {4, 4, 0}, 2), b = f.line({4, 4, 0}, {4, 1, 0}, 2);
        const int c = f.line({4, 1, 0}, {1, 4, 0}, 2), d = f.line({1, 4, 0}, {1, 1, 0}, 2);
        f.make_face({{a, b, c, d}});
        f.grid({0, 2.5, 5}, {0, 2.5, 5});
        Log_Capture log;
        EXPECT_EQ(f.run(), -1);
        EXPECT_TRUE(log.has("  Error = outer boundary self intersection\n")) << log.text();
        EXPECT_TRUE(log.has("Error on surface original id 1\n"));
    }
    {
        // A plane has no grid of its own.
        Grid_Face f;
        f.plane();
        f.square(1, 4);
        Log_Capture log;
        EXPECT_EQ(f.run(), -1);
        EXPECT_TRUE(log.has("Failure to create facet definition for base surface\n"));
    }
    {
        // A grid the surface cannot be evaluated on.
        Grid_Face f;
        f.flat_psurface(5);
        f.square(1, 4);
        f.grid({0, 5}, {0, 5});
        f.face.surfid = 3;
        Log_Capture log;
        EXPECT_EQ(f.run(), -1);
        EXPECT_TRUE(log.has("  Failure to evaluate surface"));
    }
}

} // namespace
