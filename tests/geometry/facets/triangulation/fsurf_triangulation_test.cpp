/*
 * Checks how facets given as loops of point indices become triangles in (u,v), and how the
 * resulting points get positions, normals and a bounding box from a surface. A small fixture
 * builds the facet block by hand, the function under test changes it in place, and the test reads
 * the same block afterwards. The triangulation tests need only (u,v) values and leave the
 * positions at zero. The evaluation tests also build a one-face model to supply the surface, and
 * fill the positions and vertex normals from it.
 */
#include "geometry/facets/triangulation/fsurf_triangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_eval.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Log_Capture;
using namespace brep_fixtures;

// A block of points given by (u,v) (positions zero) and facets given as loops.
struct Fsurf_Fixture {
    OGL_Fsurf f{};
    // The arrays come from malloc and calloc because free_ogl_fsurf releases them in the
    // destructor. Capacities are set equal to the counts, so the block starts with no spare room.
    Fsurf_Fixture(const std::vector<double>& uv, const std::vector<std::vector<int>>& facets)
    {
        f.npts = f.point_capacity = (int)uv.size() / 2;
        f.points = static_cast<double*>(std::calloc(3 * f.npts, sizeof(double)));
        f.uv = static_cast<double*>(std::malloc(uv.size() * sizeof(double)));
        std::copy(uv.begin(), uv.end(), f.uv);
        f.nfacets = f.facet_capacity = (int)facets.size();
        f.facets = static_cast<OGL_Facet*>(std::calloc(facets.size(), sizeof(OGL_Facet)));
        for (size_t i = 0; i < facets.size(); ++i) {
            OGL_Facet& o = f.facets[i];
            o.normal[2] = 1.0;
            o.loops = static_cast<int32_t*>(std::malloc(facets[i].size() * sizeof(int32_t)));
            std::copy(facets[i].begin(), facets[i].end(), o.loops);
            // Each loop is stored as its point count followed by that many indices, so the next
            // loop starts count + 1 further on. For {4, 0, 1, 2, 3, 4, 4, 5, 6, 7} the position
            // goes 0, 5, 10, which gives two loops.
            for (size_t pos = 0; pos < facets[i].size(); pos += facets[i][pos] + 1) ++o.nloops;
        }
    }
    // Frees the arrays the block holds at that moment, which may be ones the triangulation has put
    // in place of those built here.
    ~Fsurf_Fixture() { free_ogl_fsurf(&f); }
};

// After the tenth facet that can't be cut the walk ends, so the sound square at the end of the
// list is never turned into triangles.
TEST(TriangulateFsurfFacets, TenFailedFacetsStopTheWalk)
{
    Log_Capture log;
    // Points 0..3 a unit square, 4..9 a self-crossing hexagon (its top folds back across it).
    const std::vector<double> uv{0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 4, 0, 4, 4, 1, -1, 3, -1, 0, 4};
    std::vector<std::vector<int>> facets{{4, 0, 1, 2, 3}};
    for (int i = 0; i < 10; ++i) facets.push_back({6, 4, 5, 6, 7, 8, 9});
    facets.push_back({4, 0, 1, 2, 3}); // never reached
    Fsurf_Fixture fx(uv, facets);
    EXPECT_EQ(triangulate_fsurf_facets(&fx.f), -1);
    // Two triangles from the first square. Had the last square been reached there would be four.
    EXPECT_EQ(fx.f.nfacets, 2);
    size_t errors = 0;
    // Moving on by one character after each match keeps the search from finding the same message
    // again.
    for (size_t at = 0; (at = log.text().find("cannot find valid cut", at)) != std::string::npos;
         ++at)
        ++errors;
    EXPECT_EQ(errors, 10u);
}

// One facet that cannot be cut among sound ones: its area is missing from the face, so the
// call fails, though the sound facets' triangles are kept.
TEST(TriangulateFsurfFacets, OneUncutFacetFailsTheCall)
{
    Log_Capture log;
    const std::vector<double> uv{0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 4, 0, 4, 4, 1, -1, 3, -1, 0, 4};
    Fsurf_Fixture fx(uv, {{4, 0, 1, 2, 3}, {6, 4, 5, 6, 7, 8, 9}, {4, 0, 1, 2, 3}});
    EXPECT_EQ(triangulate_fsurf_facets(&fx.f), -1);
    EXPECT_TRUE(log.has("Error in triangulation - cannot find valid cut\n")) << log.text();
    int squares = 0;
    for (int t = 0; t < fx.f.nfacets; ++t) {
        const int* l = fx.f.facets[t].loops;
        // Entry 0 of a loop is the count, so the indices are entries 1 to 3. Points 0 to 3 belong
        // to the square, and a triangle using only these comes from one of the two square facets:
        // 2 x 2 = 4.
        squares += l[1] < 4 && l[2] < 4 && l[3] < 4;
    }
    EXPECT_EQ(squares, 4);
}

// The second facet is a 4 x 4 square with a 2 x 2 hole, whose loop runs the opposite way round.
// Eight points and one hole give 8 + 2 - 2 = 8 triangles, and the facet that was a triangle from
// the start makes the ninth.
TEST(TriangulateFsurfFacets, TrianglesRemadeAndHolesCutInUv)
{
    const std::vector<double> uv{0, 0, 4, 0, 4, 4, 0, 4, 1, 1, 1, 3, 3, 3, 3, 1};
    Fsurf_Fixture fx(uv, {{3, 0, 1, 2}, {4, 0, 1, 2, 3, 4, 4, 5, 6, 7}});
    // A recognisable value that every triangle cut from this facet must carry on.
    fx.f.facets[1].normal[0] = 0.6;
    // Kept for its address alone; the array may be gone after the call, so it must not be read.
    const int32_t* old_loops = fx.f.facets[0].loops;
    ASSERT_EQ(triangulate_fsurf_facets(&fx.f), 0);
    ASSERT_EQ(fx.f.nfacets, 9);
    EXPECT_EQ(fx.f.facet_capacity, 9);
    EXPECT_NE(fx.f.facets[0].loops, old_loops);
    EXPECT_EQ(std::vector<int>(fx.f.facets[0].loops, fx.f.facets[0].loops + 4),
              (std::vector<int>{3, 0, 1, 2}));
    double area = 0.0;
    for (int t = 1; t < 9; ++t) {
        const int* l = fx.f.facets[t].loops;
        EXPECT_EQ(fx.f.facets[t].normal[0], 0.6);
        const double* a = fx.f.uv + 2 * l[1];
        const double* b = fx.f.uv + 2 * l[2];
        const double* c = fx.f.uv + 2 * l[3];
        // The area is signed, so a triangle running the wrong way would reduce the sum. The
        // expected total is 16 - 4 = 12.
        area += 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
    }
    EXPECT_DOUBLE_EQ(area, 12.0);
}

// The box comes from the positions and not from (u,v): the points (1, -2, 3) and (-4, 5, 0) take
// the low x from the second and the high y from the second too.
TEST(FsurfBox, SpansThePoints)
{
    Fsurf_Fixture fx({0, 0, 1, 1}, {});
    const double p[6] = {1, -2, 3, -4, 5, 0};
    std::copy(p, p + 6, fx.f.points);
    set_fsurf_box(&fx.f);
    EXPECT_EQ(fx.f.box.min[0], -4);
    EXPECT_EQ(fx.f.box.max[1], 5);
    EXPECT_EQ(fx.f.box.min[2], 0);
}

TEST(EvalFsurfPointsNormals, PlanePointsOnSurfaceAndPlaneNormal)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({1, 2, 3}, {0, 1, 0}, {0, 0, 1}, {0, 0, 2, 2})}, &m),
              0);
    const int surf = m.rec<GCO_Face>(m.face_ids[0])->surfid;
    int flag = -1;
    ASSERT_EQ(surface_normals_continuous(m.slots(), surf, &flag), 0);
    EXPECT_EQ(flag, 1);
    // The corners of the face's box in (u,v), split into two triangles. With the axes along y and
    // z, u adds to y and v adds to z while x stays at 1.
    Fsurf_Fixture fx({0, 0, 2, 0, 2, 2, 0, 2}, {{3, 0, 1, 2}, {3, 0, 2, 3}});
    ASSERT_EQ(eval_fsurf_points_normals(&fx.f, m.slots(), surf), 0);
    for (int p = 0; p < 4; ++p) {
        EXPECT_DOUBLE_EQ(fx.f.points[3 * p], 1.0);
        EXPECT_DOUBLE_EQ(fx.f.points[3 * p + 1], 2.0 + fx.f.uv[2 * p]);
        EXPECT_DOUBLE_EQ(fx.f.points[3 * p + 2], 3.0 + fx.f.uv[2 * p + 1]);
    }
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(fx.f.facets[t].owner, surf);
        for (int v = 0; v < 3; ++v) {
            EXPECT_DOUBLE_EQ(fx.f.facets[t].vertex_normals[3 * v], 1.0); // y x z
            EXPECT_DOUBLE_EQ(fx.f.facets[t].vertex_normals[3 * v + 1], 0.0);
        }
    }
    // A loop of more than one facet loop is refused.
    Fsurf_Fixture two({0, 0, 2, 0, 2, 2, 0, 2}, {{3, 0, 1, 2, 1, 3}});
    EXPECT_EQ(eval_fsurf_points_normals(&two.f, m.slots(), surf), -1);
}

// Both triangles use points 1 and 2 on the crease. Normals are stored per facet corner, so the
// same point can have a different normal in each triangle while its position stays shared.
TEST(EvalFsurfPointsNormals, CreaseOfATripleKnotKeepsEachSidesNormal)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({cubic_psurface_face({0, 0, 0}, {0, 0, 2, 2})}, &m), 0);
    const int surf = m.rec<GCO_Face>(m.face_ids[0])->surfid;
    int flag = -1;
    ASSERT_EQ(surface_normals_continuous(m.slots(), surf, &flag), 0);
    EXPECT_EQ(flag, 0);
    // Two triangles meeting on the knot line u = 1 at points 1 and 2.
    Fsurf_Fixture fx({0.5, 0.5, 1, 0.5, 1, 1, 1.5, 0.5}, {{3, 0, 1, 2}, {3, 1, 3, 2}});
    ASSERT_EQ(eval_fsurf_points_normals(&fx.f, m.slots(), surf), 0);
    for (int p : {1, 2}) {
        // Three vectors of three: the position, then the derivatives along u and v.
        double ev[9];
        ASSERT_EQ(eval_surface_pts_derivs(m.slots(), surf, 1, fx.f.uv + 2 * p, ev), 0);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(fx.f.points[3 * p + c], ev[c], 1e-9);
    }
    // Vertex normals at point 1 (u = 1, v = 0.5) from each side of the crease.
    auto side_normal = [&](double u) {
        const double at[2] = {u, 0.5};
        double ev[9];
        eval_surface_pts_derivs(m.slots(), surf, 1, at, ev);
        const Vec3 su{ev[3], ev[4], ev[5]}, sv{ev[6], ev[7], ev[8]};
        Vec3 n;
        vec_cross_unit(su, sv, &n, 1e-6);
        return n;
    };
    const Vec3 left = side_normal(1 - 1e-7), right = side_normal(1 + 1e-7);
    // Makes sure the two sides really differ. Without it the checks below, with their 1e-4 margin,
    // could pass even if both corners had been given the same normal.
    ASSERT_GT(std::fabs(left.z - right.z) + std::fabs(left.x - right.x), 1e-3);
    // Facet 0 lists its points as 0, 1, 2, so point 1 is the second corner and starts at offset 3.
    // Facet 1 lists 1, 3, 2 and has it first.
    const double* nl = fx.f.facets[0].vertex_normals + 3; // point 1 in facet 0
    const double* nr = fx.f.facets[1].vertex_normals;     // point 1 in facet 1
    EXPECT_NEAR(nl[0], left.x, 1e-4);
    EXPECT_NEAR(nl[2], left.z, 1e-4);
    EXPECT_NEAR(nr[0], right.x, 1e-4);
    EXPECT_NEAR(nr[2], right.z, 1e-4);
}

TEST(SurfaceNormalsContinuous, UnknownKindLeavesFlag)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    // A value that is neither 0 nor 1, so any write to the flag on the failing path would show.
    int flag = 7;
    EXPECT_EQ(surface_normals_continuous(m.slots(), m.face_ids[0], &flag), -1); // a face slot
    EXPECT_EQ(flag, 7);
}

} // namespace
