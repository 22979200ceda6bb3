// Check points of faces for the surface check: the grid of a plane, boundary points moved off
// grid lines, grazing grid lines, appending, and faces that give nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/solid_prep/brep_ogl_prep.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/facets/ogl_fsurf.h"
#include "geometry/facets/solid_prep/ogl_work_reload.h"
#include "geometry/facets/solid_prep/solid_facet_data.h"
#include "parasolid/prep/readback_faces/face_check_points.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/progress_capture.h"

namespace {

// Sets the global tolerance and units factor for one scope. The member initialisers save the old
// values before the constructor body overwrites them, and the destructor puts them back even when
// a failed ASSERT leaves the test early, so no test passes its settings on to the next.
struct Tol_Guard {
    double tol = surf_facet_tol, uf = units_factor;
    explicit Tol_Guard(double t)
    {
        surf_facet_tol = t;
        units_factor = 1.0;
    }
    ~Tol_Guard()
    {
        surf_facet_tol = tol;
        units_factor = uf;
    }
};

// Owns the arrays of an output surface. The clearing has to come first, since the destructor frees
// whatever the pointers hold, also when a test ends before anything was filled in.
struct Fsurf {
    OGL_Fsurf f;
    Fsurf() { clear_ogl_fsurf(&f); }
    ~Fsurf() { free_ogl_fsurf(&f); }
};

// The record only borrows the arrays of u and v: both vectors must outlive it and must not be
// resized while it is in use. The other fields are zero, and surfid stays -1 where no surface is
// evaluated.
Face_Ogl_Record grid_record(std::vector<double>& u, std::vector<double>& v, int surfid = -1)
{
    Face_Ogl_Record r{};
    r.surfid = surfid;
    r.uvals = u.data();
    r.vvals = v.data();
    r.nuvals = static_cast<int32_t>(u.size());
    r.nvvals = static_cast<int32_t>(v.size());
    return r;
}

TEST(Face_Check_Points, PlaneFaceGetsFourByFourGridInsideItsBoxAndPointsNearItsBoundary)
{
    Tol_Guard g(0.01);
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(
        build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 3, 2})}, &m),
        0);
    Fsurf out;
    ASSERT_EQ(create_check_face_facets(&m.block, m.face_ids[0], &out.f), 0);
    // Check points come without facets; only the points and their (u,v) are filled.
    EXPECT_EQ(out.f.nfacets, 0);
    // 10, 40, 60 and 90% of the box [0,3] x [0,2]
    const double us[4] = {0.3, 1.2, 1.8, 2.7}, vs[4] = {0.2, 0.8, 1.2, 1.8};
    // The set drops repeats: 16 different pairs show that each grid point occurs, and the total of
    // 32 points below then leaves no room for a repeated one.
    std::set<std::pair<int, int>> grid;
    int near_boundary = 0;
    for (int k = 0; k < out.f.npts; ++k) {
        const double* P = out.f.points + 3 * k;
        const double u = out.f.uv[2 * k], v = out.f.uv[2 * k + 1];
        EXPECT_NEAR(P[0], u, 1e-9);
        EXPECT_NEAR(P[1], v, 1e-9);
        EXPECT_NEAR(P[2], 1.0, 1e-9);
        // A point that matches a grid value in both directions is a grid point. One that matches
        // in a single direction lies on that grid line and has to be one of its two ends.
        int iu = -1, iv = -1;
        for (int i = 0; i < 4; ++i) {
            if (std::fabs(u - us[i]) < 1e-9) iu = i;
            if (std::fabs(v - vs[i]) < 1e-9) iv = i;
        }
        if (iu >= 0 && iv >= 0) {
            grid.insert({iu, iv});
            continue;
        }
        // the ends: 2.5% of the distance to the nearest grid value inside the boundary
        const bool u_end = iu >= 0 && (std::fabs(v - 0.005) < 1e-9 || std::fabs(v - 1.995) < 1e-9);
        // In v the nearest grid value is 0.2 from the boundary, and 0.025 * 0.2 = 0.005, hence
        // 0.005 and 2 - 0.005. In u it is 0.3, and 0.025 * 0.3 = 0.0075, hence 0.0075 and 3 -
        // 0.0075.
        const bool v_end =
            iv >= 0 && (std::fabs(u - 0.0075) < 1e-9 || std::fabs(u - 2.9925) < 1e-9);
        EXPECT_TRUE(u_end || v_end) << u << " " << v;
        ++near_boundary;
    }
    EXPECT_EQ(grid.size(), 16u);
    // Four u lines and four v lines with two ends each add 8 + 8 points to the 16 of the grid.
    EXPECT_EQ(out.f.npts, 16 + 8 + 8);
    EXPECT_EQ(near_boundary, 16);
}

TEST(Face_Check_Points, CurvedFacesGivePointsOnTheirSurfaceInsideTheFace)
{
    Tol_Guard g(0.01);
    brep_fixtures::Brep_Model m;
    // On this cylinder u runs along the axis from 0 to 4 and v is the angle from 0.3 to 2.5, which
    // stays below pi, so atan2 gives it back without a wrap.
    ASSERT_EQ(build_one_shell_brep(
                  {brep_fixtures::cylinder_face(5.0, {0, 0, 0}, UvBox{0, 0.3, 4, 2.5})}, &m),
              0);
    Fsurf out;
    ASSERT_EQ(create_check_face_facets(&m.block, m.face_ids[0], &out.f), 0);
    EXPECT_GT(out.f.npts, 16);
    for (int k = 0; k < out.f.npts; ++k) {
        const double* P = out.f.points + 3 * k;
        EXPECT_NEAR(std::hypot(P[0], P[1]), 5.0, 1e-9) << k;
        // The comparisons are strict: line ends are drawn inwards, so no check point may lie on
        // the boundary itself.
        EXPECT_GT(P[2], 0.0);
        EXPECT_LT(P[2], 4.0);
        const double angle = std::atan2(P[1], P[0]);
        EXPECT_GT(angle, 0.3);
        EXPECT_LT(angle, 2.5);
    }
}

TEST(Face_Check_Points, NoFaceOrNoToleranceFails)
{
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(
        build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 1, 1})}, &m),
        0);
    Fsurf out;
    {
        Tol_Guard g(0.01);
        // The solid is a record of another kind, and num_ents is the first index past the last
        // slot. Both have to fail although the tolerance is valid.
        EXPECT_EQ(create_check_face_facets(&m.block, m.solid_id, &out.f), -1);
        EXPECT_EQ(create_check_face_facets(&m.block, m.block.num_ents, &out.f), -1);
    }
    // The block above has ended, so its guard has already put the old tolerance back and this one
    // saves that value, not 0.01.
    Tol_Guard unset(-1.0);
    EXPECT_EQ(create_check_face_facets(&m.block, m.face_ids[0], &out.f), -1);
    EXPECT_EQ(out.f.npts, 0);
}

TEST(Face_Check_Points, BoundaryPointsOnGridValuesMoveOff)
{
    std::vector<double> u = {1.0}, v = {5.0};
    const Face_Ogl_Record r = grid_record(u, v);
    struct Case {
        const char* name;
        // With both neighbours on one side, the point moves away from them and the grid line then
        // cuts both edges. On a crossing it moves back towards the previous point, so that the
        // line cuts just one edge.
        double prev, x, next; // u of three consecutive points of a loop of 3
        double expected;
    } cases[] = {
        {"both neighbours below: up", 0.0, 1.0, 0.5, 1.0 + 5e-12},
        {"both neighbours above: down", 2.0, 1.0, 1.5, 1.0 - 5e-12},
        {"crossing from below: down", 0.0, 1.0, 2.0, 1.0 - 5e-12},
        // the previous (the first point) moves first, below: the point follows it
        {"previous on the value: its new coordinate", 1.0 + 3e-12, 1.0, 2.0, 1.0 - 5e-12},
        {"next on the value, point above previous: up", 0.0, 1.0, 1.0, 1.0 + 5e-12},
        {"next on the value, point below previous: down", 2.0, 1.0, 1.0, 1.0 - 5e-12},
        {"off by more than 1e-11: kept", 0.0, 1.0 + 2e-11, 0.5, 1.0 + 2e-11},
    };
    for (const Case& c : cases) {
        // the middle point is the loop's second; the v's stay off the v grid
        double pts[6] = {c.prev, 0.0, c.x, 1.0, c.next, 2.0};
        const int per_loop[1] = {3};
        // The distance is counted from the grid value, not from the point. In the fourth case the
        // first point starts at 1 + 3e-12, has the last point (2.0) above it and the second on the
        // value, so it goes to 1 - 5e-12, and the second point then takes that number.
        nudge_boundary_off_grid(&r, pts, 1, per_loop);
        EXPECT_EQ(pts[2], c.expected) << c.name << " " << pts[2] - c.expected;
        // The v grid holds only 5.0, so v must come through untouched: the two directions are
        // handled apart from each other.
        EXPECT_EQ(pts[3], 1.0) << c.name;
    }
}

TEST(Face_Check_Points, FirstPointFollowingThePreviousTakesTheLastPointsCoordinate)
{
    std::vector<double> u = {1.0}, v = {5.0};
    const Face_Ogl_Record r = grid_record(u, v);
    // first point on the grid value, its previous (the last) too: the last moves off and the
    // first takes its new coordinate
    double pts[6] = {1.0, 0.0, 2.0, 1.0, 1.0, 2.0};
    const int per_loop[1] = {3};
    nudge_boundary_off_grid(&r, pts, 1, per_loop);
    EXPECT_EQ(pts[4], 1.0 - 5e-12); // the last: previous 2 above, next (first) on the value
    // Equal coordinates keep the closing edge parallel to the grid line, so the line cannot cut it
    // at a point decided by rounding.
    EXPECT_EQ(pts[0], pts[4]);
}

// A plane z = 0 with P = (u, v, 0) to evaluate on.
struct Plane_Slots {
    brep_fixtures::Brep_Model m;
    int surface = -1;
    Plane_Slots()
    {
        build_one_shell_brep(
            {brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 1, 1})}, &m);
        // This is a slot index into m.block, so it means something only together with this model's
        // slots.
        surface = static_cast<const GCO_Face*>(m.block.gco_data[m.face_ids[0]].entity)->surfid;
    }
};

TEST(Face_Check_Points, GrazingLineGivesTheStartOnAULineAndBothEndsOnAVLine)
{
    Tol_Guard g(0.01);
    Plane_Slots p;
    ASSERT_GE(p.surface, 0);
    // counter-clockwise triangle
    const double tri[6] = {0.5, 1.4, 1.2, 1.4, 1.2, 1.6};
    // No edge has a curve (-1), and the expected values are those of the straight chords between
    // the corners.
    const int per_loop[1] = {3}, curves[3] = {-1, -1, -1};
    {
        // u line 1 meets it over [1.4, 1.5429], shorter than a quarter of the v interval 1
        std::vector<double> u = {1.0}, v = {0, 1, 2, 3};
        const Face_Ogl_Record r = grid_record(u, v, p.surface);
        Fsurf out;
        ASSERT_EQ(grid_line_check_points(p.m.block.gco_data, &r, tri, curves, per_loop, 1, &out.f),
                  0);
        ASSERT_EQ(out.f.npts, 1);
        // The slanted edge rises 0.2 over 0.7. At u = 1, which is 0.2 before the corner (1.2,
        // 1.6), it is 0.2 * 0.2 / 0.7 lower, at about 1.5429. No v grid value lies between 1.4 and
        // that, so the single point is the start, moved in by 5% of the length.
        const double b = 1.6 - 0.2 * 0.2 / 0.7;
        EXPECT_NEAR(out.f.uv[0], 1.0, 1e-12);
        EXPECT_NEAR(out.f.uv[1], 1.4 + 0.05 * (b - 1.4), 1e-12);
    }
    {
        // v line 1.5 meets it over [0.85, 1.2]: both ends
        std::vector<double> u = {0, 2, 3, 4}, v = {1.5};
        const Face_Ogl_Record r = grid_record(u, v, p.surface);
        Fsurf out;
        ASSERT_EQ(grid_line_check_points(p.m.block.gco_data, &r, tri, curves, per_loop, 1, &out.f),
                  0);
        ASSERT_EQ(out.f.npts, 2);
        // At v = 1.5 the slanted edge is half way up, at u = 0.5 + 0.35 = 0.85. The piece is 0.35
        // long, less than a quarter of the u interval from 0 to 2, yet a v line still gives both
        // of its ends, unlike the u line above.
        EXPECT_NEAR(out.f.uv[0], 0.85 + 0.05 * 0.35, 1e-12);
        EXPECT_NEAR(out.f.uv[2], 1.2 - 0.05 * 0.35, 1e-12);
        EXPECT_NEAR(out.f.points[1], 1.5, 1e-12);
    }
}

TEST(Face_Check_Points, AppendingGrowsTheTargetAndAnEmptySourceChangesNothing)
{
    Fsurf a, b;
    ASSERT_EQ(grow_ogl_fsurf(&a.f, 2, 1), 0);
    const double P[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int k = 0; k < 2; ++k) {
        std::copy(P[k], P[k] + 3, a.f.points + 3 * k);
        a.f.uv[2 * k] = k;
        a.f.uv[2 * k + 1] = 10 + k;
    }
    // The points were written straight into the arrays, so the count has to be set by hand before
    // the record can serve as a source.
    a.f.npts = 2;
    // The source comes first and the target second; here b, still empty, is the source.
    EXPECT_EQ(add_points_to_fsurf(&b.f, &a.f), 0); // empty source
    EXPECT_EQ(a.f.npts, 2);
    EXPECT_EQ(add_points_to_fsurf(&a.f, &b.f), 0);
    // The second append has to go behind the first, so b holds the two points of a twice over.
    EXPECT_EQ(add_points_to_fsurf(&a.f, &b.f), 0);
    ASSERT_EQ(b.f.npts, 4);
    EXPECT_GE(b.f.point_capacity, 4);
    // Index 11 is the z of the fourth point, a copy of the second one of a; uv[5] is the v of the
    // third, a copy of the first.
    EXPECT_EQ(b.f.points[3 * 3 + 2], 6);
    EXPECT_EQ(b.f.uv[2 * 2 + 1], 10);
    EXPECT_EQ(b.f.nfacets, 0);
}

TEST(Face_Check_Points, ABoundaryOfFewerThanThreePointsGivesNoPointAndNoError)
{
    Tol_Guard g(0.01);
    // one straight edge along u at v = 0 and back: its two ends are the whole boundary
    std::vector<double> u = {0.0, 0.5, 1.0}, v = {0.0, 0.5, 1.0};
    Face_Ogl_Record face = grid_record(u, v);
    int32_t nedges[1] = {1}, list[2] = {1, 0};
    face.ndom = 1;
    face.nedges = nedges;
    face.edge_list = list;
    face.dirn = 1;
    // The edge and face records point at local arrays, so nothing in them is to be freed.
    Solid_Edge_Ogl_Record edge{};
    double params[2] = {0, 1}, uv[8] = {0, 0, 1, 0, 0, 0, 0, 0};
    int32_t ipts[2] = {0, 1};
    edge.npts = 2;
    edge.params = params;
    edge.uv = uv;
    edge.ipts = ipts;
    edge.face_index[0] = 0;
    edge.face_index[1] = -1;
    edge.tpt[0] = 0;
    edge.tpt[1] = 1;
    // A block without records is enough: the boundary has only two points, and the call ends with
    // 0 before it would need a surface.
    GCO_Block empty{};
    Fsurf out;
    quillon_test::Progress_Capture capture;
    // Starts at a value that neither call is expected to return, so a status that was not set
    // shows up.
    int status = -5;
    const std::string log =
        capture.written([&] { status = face_block_check_points(&empty, &face, 0, &edge, &out.f); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.f.npts, 0);
    EXPECT_EQ(log, "");
    // without a grid, a block whose grid cannot be made fails with its line
    Face_Ogl_Record bare = face;
    // The boundary still has two points, yet the result is now -1 and not 0: the missing grid is
    // made before the boundary is looked at.
    bare.nuvals = bare.nvvals = 0;
    bare.uvals = bare.vvals = nullptr;
    bare.surface_type = GCO_PLANE;
    const std::string failed =
        capture.written([&] { status = face_block_check_points(&empty, &bare, 0, &edge, &out.f); });
    EXPECT_EQ(status, -1);
    EXPECT_NE(failed.find("Failure to create facet definition for base surface"), std::string::npos)
        << failed;
}

TEST(Face_Check_Points, AFaceOfSeveralSurfaceBlocksGivesTheirPointsBlockAfterBlock)
{
    Tol_Guard g(0.01);
    // a whole turn of a cylinder: the preparation cuts it into blocks along its seam
    brep_fixtures::Brep_Model m;
    // The angle runs over the full 2 pi, so the face meets itself along the seam.
    ASSERT_EQ(build_one_shell_brep({brep_fixtures::cylinder_face(
                                       5.0, {0, 0, 0}, UvBox{0, 0, 4, 2 * std::acos(-1.0)})},
                                   &m),
              0);
    Fsurf out;
    ASSERT_EQ(create_check_face_facets(&m.block, m.face_ids[0], &out.f), 0);
    // the same preparation by hand: each block's own points, appended in order
    GCO_Block work{};
    work.block_mode = GCO_BLOCK_FACE_FACETS;
    int brep = -1, nfaces = 0, nedges = 0;
    Face_Ogl_Record* faces = nullptr;
    Solid_Edge_Ogl_Record* edges = nullptr;
    // The order matters: the face becomes a brep in the work block, that brep is prepared, its
    // grid is set up, and only then are the face and edge records read from it.
    ASSERT_EQ(extract_face_as_brep(&m.block, m.face_ids[0], 0, &work, &brep), 0);
    ASSERT_EQ(prepare_brep_for_ogl(&work, brep), 0);
    ASSERT_EQ(init_face_fsurf_grid(&work, brep), 0);
    ASSERT_EQ(reinit_ogl_work_records(&work, brep, &faces, &edges, &nfaces, &nedges), 0);
    // With a single block the order of appending would not be tested at all.
    EXPECT_GE(nfaces, 2);
    std::vector<double> want;
    for (int i = 0; i < nfaces; ++i) {
        Fsurf one;
        ASSERT_EQ(face_block_check_points(&work, &faces[i], i, edges, &one.f), 0);
        EXPECT_GT(one.f.npts, 0) << i;
        want.insert(want.end(), one.f.points, one.f.points + 3 * one.f.npts);
    }
    free_ogl_work_records(faces, edges, nfaces, nedges);
    free_gco_block(&work);
    // Stops on a different count, since the loop below indexes the output by the length of the
    // expected list.
    ASSERT_EQ(static_cast<size_t>(3 * out.f.npts), want.size());
    // Both sides run the same steps on the same input, so the numbers have to agree exactly,
    // without a tolerance.
    for (size_t k = 0; k < want.size(); ++k) EXPECT_EQ(out.f.points[k], want[k]) << k;
    // and they go all round
    bool low = false, high = false;
    for (int k = 0; k < out.f.npts; ++k) {
        const double a = std::atan2(out.f.points[3 * k + 1], out.f.points[3 * k]);
        // atan2 gives angles from -pi to pi. Points from the half turn between 0 and pi alone
        // would leave the second flag false.
        low = low || a > 0.5;
        high = high || a < -0.5;
    }
    EXPECT_TRUE(low && high);
}

// Allocations the call makes (the store's allocator counts them).
long allocations_of(const std::function<void()>& call)
{
    // So large a limit is not reached, so the call runs undisturbed and only the countdown is of
    // interest.
    const long plenty = 1L << 40;
    gco_fail_allocations_after(plenty);
    call();
    const long used = plenty - gco_allocations_left;
    // Takes the limit off again. The counter is global and is reset here, so one measurement must
    // not run inside another.
    gco_fail_allocations_after(-1);
    return used;
}

TEST(Face_Check_Points, ABlockThatFailsIsReportedOnOneLineAndTheBlocksBeforeItKeepTheirPoints)
{
    Tol_Guard g(0.01);
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({brep_fixtures::cylinder_face(
                                       5.0, {0, 0, 0}, UvBox{0, 0, 4, 2 * std::acos(-1.0)})},
                                   &m),
              0);
    // the preparation and the first block by hand, their allocations counted
    GCO_Block work{};
    work.block_mode = GCO_BLOCK_FACE_FACETS;
    int brep = -1, nfaces = 0, nedges = 0;
    Face_Ogl_Record* faces = nullptr;
    Solid_Edge_Ogl_Record* edges = nullptr;
    // An ASSERT inside the lambda leaves only the lambda, not the test. The check of nfaces after
    // it stops the test if the preparation broke off.
    const long prepared = allocations_of([&] {
        ASSERT_EQ(extract_face_as_brep(&m.block, m.face_ids[0], 0, &work, &brep), 0);
        ASSERT_EQ(prepare_brep_for_ogl(&work, brep), 0);
        ASSERT_EQ(init_face_fsurf_grid(&work, brep), 0);
        ASSERT_EQ(reinit_ogl_work_records(&work, brep, &faces, &edges, &nfaces, &nedges), 0);
    });
    ASSERT_GE(nfaces, 2);
    // The surface ids are copied because the records are freed before the expected messages are
    // put together.
    std::vector<int> surfaces;
    for (int i = 0; i < nfaces; ++i) surfaces.push_back(faces[i].surfid);
    Fsurf first, appended;
    const long first_block = allocations_of(
        [&] { ASSERT_EQ(face_block_check_points(&work, &faces[0], 0, edges, &first.f), 0); });
    // The target starts out empty, like the output of the real call, so growing it takes the same
    // number of allocations.
    const long append =
        allocations_of([&] { ASSERT_EQ(add_points_to_fsurf(&first.f, &appended.f), 0); });
    ASSERT_GT(first.f.npts, 0);
    free_ogl_work_records(faces, edges, nfaces, nedges);
    free_gco_block(&work);
    // The face id is that of the caller's block, while the surface id is the one in the prepared
    // work block.
    auto line = [&](int block) {
        return "Error in creation of OGL facetted definition of face " +
               std::to_string(m.face_ids[0]) + " surface block " + std::to_string(surfaces[block]) +
               "\n";
    };
    const std::string no_room = "Memory allocation error - cannot allocate additional memory for "
                                "ogl facetted surface points update\n";
    struct Case {
        // Each limit runs out exactly at the end of a stage, so the next allocation fails: the
        // first one of block 0, the first one of the append, or the first one of block 1.
        long allowed;
        int first_failed; // every block from it fails: no allocation succeeds any more
        int npts;
        bool appended; // the first block's points reached the output
    } cases[] = {
        {prepared, 0, 0, false},
        // the first block's points made but not appended: the output is emptied
        {prepared + first_block, 1, 0, false},
        {prepared + first_block + append, 1, first.f.npts, true},
    };
    for (const Case& c : cases) {
        Fsurf out;
        quillon_test::Progress_Capture capture;
        int status = -5;
        // Set directly before the measured call and lifted directly after it, so the checks and
        // the clean-up run without a limit.
        gco_fail_allocations_after(c.allowed);
        const std::string log = capture.written(
            [&] { status = create_check_face_facets(&m.block, m.face_ids[0], &out.f); });
        gco_fail_allocations_after(-1);
        EXPECT_EQ(status, 0) << "a failed block is passed over";
        // In the second case block 0 gets no line of its own although its points are lost; the
        // message about missing memory stands for it.
        for (int i = 0; i < nfaces; ++i)
            EXPECT_EQ(log.find(line(i)) != std::string::npos, i >= c.first_failed) << i << log;
        // That message is missing when the append succeeded, and also in the first case, where no
        // block gets as far as the append.
        EXPECT_EQ(log.find(no_room) == std::string::npos, c.appended || c.first_failed == 0) << log;
        ASSERT_EQ(out.f.npts, c.npts);
        // The reference points belong to first, so they are still there after the work block was
        // freed.
        for (int k = 0; k < 3 * c.npts; ++k) EXPECT_EQ(out.f.points[k], first.f.points[k]) << k;
    }
}

} // namespace
