// Surface check points of a face: facets picked evenly (at most
// KWL_MAX_FACETS), their centroids put onto the face's surface and stored as
// FACET_POINT rows; the facet tolerance settled at the first check.
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/read/solids/brep/faces/surface_check_points.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/ogl_fsurf.h"
#include "tests/support/catia4/uv_block_support.h"

namespace {

using namespace uv_support;

class Catia4SurfaceCheckTest : public Channel_Test {
protected:
    void SetUp() override
    {
        Channel_Test::SetUp();
        reset_catia4_solid_settings();
        surf_facet_tol = KVN_FACET_TOL_UNSET;
    }
    void TearDown() override
    {
        reset_catia4_solid_settings();
        surf_facet_tol = KVN_FACET_TOL_UNSET;
        Channel_Test::TearDown();
    }
};

// n triangles along x on z = 0.5 above the plane z = 0: facet j has the
// corners (j, 0), (j + 1, 0), (j, 1).
struct Strip {
    OGL_Fsurf f{};
    std::vector<int32_t> loops;
    explicit Strip(int n)
    {
        f.npts = 2 * (n + 1);
        f.nfacets = n;
        f.points = static_cast<double*>(std::calloc(3 * f.npts, sizeof(double)));
        f.facets = static_cast<OGL_Facet*>(std::calloc(n, sizeof(OGL_Facet)));
        for (int i = 0; i <= n; ++i) {
            double* p = f.points + 6 * i;
            p[0] = i, p[1] = 0, p[2] = 0.5;
            p[3] = i, p[4] = 1, p[5] = 0.5;
        }
        for (int j = 0; j < n; ++j) {
            int32_t* l = static_cast<int32_t*>(std::malloc(4 * sizeof(int32_t)));
            l[0] = 3, l[1] = 2 * j, l[2] = 2 * j + 2, l[3] = 2 * j + 1;
            f.facets[j].nloops = 1;
            f.facets[j].loops = l;
        }
    }
    ~Strip() { free_ogl_fsurf(&f); }
};

int face_on_plane(Uv_Block& u)
{
    u.plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    return u.put(GCO_FACE, create_face(GCO_FACE_FULL, 0, u.surface, 1, 2, 1));
}

// x of every FACET_POINT row of the slot, and the z of the first.
std::vector<double> facet_point_xs(GCO_Data* slots, int id, double* z)
{
    std::vector<double> xs;
    const GCO_Attributes* list = slots[id].attributes;
    for (int r = 0; list && r < list->count; ++r)
        if (list->rows[r].code == 241103 && list->rows[r].nvalues == 5) {
            xs.push_back(list->rows[r].values[0].d);
            *z = list->rows[r].values[2].d;
        }
    return xs;
}

} // namespace

TEST_F(Catia4SurfaceCheckTest, TenOfNinetyFiveFacetsAreSpreadEvenlyAndPutOnTheSurface)
{
    struct Case {
        long long most;
        std::vector<int> facets;
    };
    const Case cases[] = {{10, {0, 9, 19, 28, 38, 47, 57, 66, 76, 85}},
                          {0, {}},   // no limit: every facet
                          {-3, {}}}; // a limit of 0 or below is none
    for (const Case& c : cases) {
        SCOPED_TRACE(c.most);
        catia4_solid_environment.max_facets = c.most;
        Uv_Block u;
        const int face = face_on_plane(u);
        Strip s(95);
        EXPECT_EQ(store_surface_check_points(nullptr, &u.block, face, &s.f), 0);
        double z = -1;
        const std::vector<double> xs = facet_point_xs(u.block.gco_data, face, &z);
        std::vector<int> picked = c.facets;
        if (picked.empty())
            for (int j = 0; j < 95; ++j) picked.push_back(j);
        ASSERT_EQ(xs.size(), picked.size());
        for (size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k], picked[k] + 1.0 / 3, 1e-9);
        EXPECT_NEAR(z, 0.0, 1e-12); // the centroid 0.5 above the plane, put onto it
    }
}

TEST(Catia4SurfaceCheckPick, LargeFacetCountsDoNotOverflow)
{
    struct Case {
        long long j, F, n, facet;
    };
    // j x F passes 2^31 from 46,341 facets on
    const Case cases[] = {{9, 95, 10, 85},
                          {46340, 46341, 46341, 46340},
                          {49998, 50000, 49999, 49998},
                          {99, 3000000, 100, 2970000}};
    for (const Case& c : cases) EXPECT_EQ(picked_facet(c.j, c.F, c.n), c.facet) << c.j;
}

TEST_F(Catia4SurfaceCheckTest, FacetsPastTheirPointsAreNoCheckPoints)
{
    Uv_Block u;
    const int face = face_on_plane(u);
    Strip s(3);
    s.f.facets[1].loops[2] = 999; // a corner that is no point of the record
    s.f.facets[2].loops[0] = 2;   // a facet of two corners
    EXPECT_EQ(store_surface_check_points(nullptr, &u.block, face, &s.f), 0);
    double z = 0;
    EXPECT_EQ(facet_point_xs(u.block.gco_data, face, &z).size(), 1u);
}

TEST_F(Catia4SurfaceCheckTest, TheFacetToleranceIsSettledOnceAndAFaceWithoutFacetsIsReported)
{
    Uv_Block u;
    const int face = face_on_plane(u);
    EXPECT_EQ(check_face_surface(nullptr, &u.block, face), 0);
    EXPECT_DOUBLE_EQ(surf_facet_tol, 0.01);
    std::string log = text();
    EXPECT_NE(log.find("<INFO> - facet tol -1.000000 too small, using default '0.01/units'\n"
                       "<SURF_CHCK> - Facetting tol set to '0.010000'\n"
                       "<SURF_CHCK>      - can be set with command-line arg 'facet_tol'\n"
                       "<SURF_CHCK>      -   or, env variable 'KWL_SURF_FACET_TOL'\n"
                       "<SURF_CHCK> - Error in processing face " +
                       std::to_string(face) + " of solid 0\n"),
              std::string::npos)
        << log;
    const size_t before = log.size();
    check_face_surface(nullptr, &u.block, face);
    log = text();
    EXPECT_EQ(log.find("Facetting tol", before), std::string::npos);
    // a supplied tolerance too small gives way to the default
    surf_facet_tol = KVN_FACET_TOL_UNSET;
    catia4_solid_environment.facet_tolerance_set = true;
    catia4_solid_environment.facet_tolerance = 0.000001;
    units_factor = 2.0;
    check_face_surface(nullptr, &u.block, face);
    EXPECT_DOUBLE_EQ(surf_facet_tol, 0.005);
    EXPECT_NE(text().find("<INFO> - Error - facet tol supplied 0.000001 too small, using default "
                          "'0.01/units' = 0.005000\n"),
              std::string::npos);
}
