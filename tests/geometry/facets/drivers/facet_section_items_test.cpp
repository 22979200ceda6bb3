// The records of single items of the facet section: an fsol's points, facets,
// normals and owner, and a brep whose face fails in its own block.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "store_ops/neutral_file/neutral_facets.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/drivers/facet_items.h"
#include "geometry/facets/facet_work.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/store/kvn_test_support.h"

using namespace kvn_test;

namespace {

class FacetSectionItems : public Writer_Test {};

// A unit square quad (normal +z) and a triangle above it (normal +x).
GCO_Fsol* square_and_triangle()
{
    GCO_Fsol* s = create_fsol(GCO_FSOL_SIZES, 7, 2);
    const double p[7][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {2, 0, 0}, {2, 1, 0}, {2, 0, 1}};
    for (int i = 0; i < 7; ++i)
        for (int c = 0; c < 3; ++c) s->points[3 * i + c] = p[i][c];
    auto loop = [](std::initializer_list<int32_t> ids) {
        int32_t* l = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (ids.size() + 1)));
        l[0] = static_cast<int32_t>(ids.size());
        int k = 1;
        for (int32_t id : ids) l[k++] = id;
        return l;
    };
    s->facets[0].normal = Vec3{0, 0, 1};
    s->facets[0].nloops = 1;
    s->facets[0].loops = loop({0, 1, 2, 3});
    s->facets[1].normal = Vec3{1, 0, 0};
    s->facets[1].nloops = 1;
    s->facets[1].loops = loop({4, 5, 6});
    return s;
}

double facet_area(const OGL_Fsurf& f, int i)
{
    const int32_t* l = f.facets[i].loops;
    const double* a = &f.points[3 * l[1]];
    const double* b = &f.points[3 * l[2]];
    const double* c = &f.points[3 * l[3]];
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return 0.5 * std::sqrt(std::pow(u[1] * v[2] - u[2] * v[1], 2) +
                           std::pow(u[2] * v[0] - u[0] * v[2], 2) +
                           std::pow(u[0] * v[1] - u[1] * v[0], 2));
}

TEST_F(FacetSectionItems, FsolRecordHoldsItsPointsTrianglesNormalsAndOwnerZero)
{
    Model m(2);
    m.put(0, GCO_POINT, create_point(GCO_POINT_XYZ, 9.0, 9.0, 9.0), 'n').he_id = 0;
    m.put(1, GCO_FSOL, square_and_triangle(), 'n').he_id = 1;
    OGL_Fsurf** fs = nullptr;
    testing::internal::CaptureStderr();
    const int n = build_ogl_fsurf_section(&m.block, &fs);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(n, 2); // the fsol's record and an empty coarse one
    const OGL_Fsurf& f = *fs[0];
    EXPECT_EQ(fs[1]->npts, 0);
    EXPECT_EQ(fs[1]->nfacets, 0);
    ASSERT_EQ(f.npts, 7);
    const GCO_Fsol* src = static_cast<GCO_Fsol*>(m.slot(1).entity);
    for (int i = 0; i < 3 * 7; ++i) EXPECT_EQ(f.points[i], src->points[i]) << i;
    for (int i = 0; i < 2 * 7; ++i) EXPECT_EQ(f.uv[i], 0.0) << i;
    // the quad in two triangles of area 1/2 each, the triangle of area 1/2
    ASSERT_EQ(f.nfacets, 3);
    double square_area = 0;
    std::set<int32_t> square_ids;
    for (int i = 0; i < 3; ++i) {
        const OGL_Facet& t = f.facets[i];
        ASSERT_EQ(t.nloops, 1);
        ASSERT_EQ(t.loops[0], 3);
        EXPECT_EQ(t.owner, 0);
        const bool square = t.loops[1] < 4;
        const double want[3] = {square ? 0.0 : 1.0, 0.0, square ? 1.0 : 0.0};
        for (int c = 0; c < 3; ++c) EXPECT_EQ(t.normal[c], want[c]) << i;
        EXPECT_NEAR(facet_area(f, i), 0.5, 1e-12) << i;
        if (square) {
            square_area += facet_area(f, i);
            for (int k = 1; k <= 3; ++k) square_ids.insert(t.loops[k]);
        } else {
            EXPECT_EQ(std::set<int32_t>(t.loops + 1, t.loops + 4), (std::set<int32_t>{4, 5, 6}));
        }
    }
    EXPECT_NEAR(square_area, 1.0, 1e-12);
    EXPECT_EQ(square_ids, (std::set<int32_t>{0, 1, 2, 3}));
    free_ogl_fsurf_section(&fs, n);
}

TEST_F(FacetSectionItems, FsolAppendedAfterEarlierPointsShiftsItsIndices)
{
    OGL_Fsurf f;
    clear_ogl_fsurf(&f);
    GCO_Fsol* a = square_and_triangle();
    GCO_Fsol* b = square_and_triangle();
    ASSERT_EQ(add_fsol_to_fsurf(a, &f), 0);
    ASSERT_EQ(add_fsol_to_fsurf(b, &f), 0);
    ASSERT_EQ(f.npts, 14);
    ASSERT_EQ(f.nfacets, 6);
    for (int i = 3; i < 6; ++i)
        for (int k = 1; k <= 3; ++k) {
            EXPECT_GE(f.facets[i].loops[k], 7) << i;
            EXPECT_LT(f.facets[i].loops[k], 14) << i;
        }
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(facet_area(f, i), 0.5, 1e-12) << i;
    free_fsol(&a);
    free_fsol(&b);
    free_ogl_fsurf(&f);
}

// Area of the facets whose points all lie on the plane z = h.
double area_on_plane(const OGL_Fsurf& f, double h, int* facets)
{
    double area = 0;
    *facets = 0;
    for (int i = 0; i < f.nfacets; ++i) {
        bool on = true;
        for (int k = 1; k <= 3; ++k)
            on = on && std::fabs(f.points[3 * f.facets[i].loops[k] + 2] - h) < 1e-9;
        if (!on) continue;
        ++*facets;
        area += facet_area(f, i);
    }
    return area;
}

// A brep of a unit square at z = -5, a large cylinder and a 2 x 1 rectangle
// at z = 20. Under a byte limit only the cylinder's work arrays exceed, the
// cylinder's block fails: the squares before and after it keep their facets
// (their full areas), nothing of the cylinder is left, and the call succeeds.
TEST_F(FacetSectionItems, BrepFaceThatFailsDropsOnlyItsOwnFacets)
{
    struct Limit_Guard {
        ~Limit_Guard() { facet_allocation_byte_limit = 0; }
    } guard;
    surf_facet_tol = 0.01;
    units_factor = 1.0;
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(
                  {brep_fixtures::plane_face({0, 0, -5}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 1, 1}),
                   brep_fixtures::cylinder_face(50.0, {0, 0, 0}, UvBox{0, 0, 10, 3}),
                   brep_fixtures::plane_face({0, 0, 20}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 2, 1})},
                  &m),
              0);
    for (size_t limit : {size_t(0), size_t(25000)}) {
        facet_allocation_byte_limit = limit;
        OGL_Fsurf f;
        clear_ogl_fsurf(&f);
        testing::internal::CaptureStderr();
        EXPECT_EQ(facet_brep_into_fsurf(&m.block, 0, &f), 0) << limit;
        testing::internal::GetCapturedStderr();
        int low = 0, high = 0;
        EXPECT_NEAR(area_on_plane(f, -5, &low), 1.0, 1e-9) << limit;
        EXPECT_NEAR(area_on_plane(f, 20, &high), 2.0, 1e-9) << limit;
        if (limit == 0)
            EXPECT_GT(f.nfacets, low + high);
        else
            EXPECT_EQ(f.nfacets, low + high); // the cylinder's facets only are gone
        free_ogl_fsurf(&f);
    }
}

} // namespace
