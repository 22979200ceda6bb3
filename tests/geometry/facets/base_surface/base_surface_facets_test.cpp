/*
 * Runs the faceting of a single face from end to end and checks the triangles it yields by area,
 * point positions, normals and owner. A shared fixture builds a one-face solid, prepares its grid,
 * reloads the work records and frees everything again; the tests then pass a record to the
 * faceting call and read the result. Several tests hand in a copy of the record with their own
 * grid or edge list, so that the expected result can be worked out by hand. The reload step is
 * also tested alone on bad input.
 */
#include "geometry/facets/base_surface/base_surface_facets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/solid_prep/ogl_work_reload.h"
#include "geometry/facets/solid_prep/solid_facet_data.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using namespace brep_fixtures;

// A one-face solid prepared for faceting and its work records reloaded.
struct Prepared_Face {
    Brep_Model m;
    Face_Ogl_Record* faces = nullptr;
    Solid_Edge_Ogl_Record* edges = nullptr;
    int nfaces = 0, nedges = 0;
    OGL_Fsurf fs{};
    // Reads the global tolerance before the constructor body overwrites it, so the destructor can
    // put it back for later tests.
    double keep_tol = surf_facet_tol;
    explicit Prepared_Face(const Face_Spec& spec, double tol = 0.01)
    {
        surf_facet_tol = tol;
        // EXPECT is used here because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_EQ(build_one_shell_brep({spec}, &m), 0);
        EXPECT_EQ(init_face_fsurf_grid(&m.block, m.solid_id), 0);
        EXPECT_EQ(reinit_ogl_work_records(&m.block, m.solid_id, &faces, &edges, &nfaces, &nedges),
                  0);
    }
    ~Prepared_Face()
    {
        free_ogl_fsurf(&fs);
        free_ogl_work_records(faces, edges, nfaces, nedges);
        surf_facet_tol = keep_tol;
    }
    // Sums half the cross product length of each triangle. The sum is unsigned, so facets of
    // opposite winding add up instead of cancelling, and overlapping ones would push the total too
    // high.
    double area() const
    {
        double a = 0.0;
        for (int f = 0; f < fs.nfacets; ++f) {
            // The loop holds its corner count first, then point numbers; point n starts at
            // points[3 * n].
            const int* l = fs.facets[f].loops;
            EXPECT_EQ(l[0], 3);
            const double* p = fs.points + 3 * l[1];
            const double* q = fs.points + 3 * l[2];
            const double* r = fs.points + 3 * l[3];
            const double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
            const double v[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
            const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                 u[0] * v[1] - u[1] * v[0]};
            a += 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
        }
        return a;
    }
};

TEST(FacetFaceSurface, UnitSquarePlaneTilesAreaOne)
{
    Prepared_Face p(plane_face({0, 0, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1}));
    ASSERT_EQ(p.nfaces, 1);
    ASSERT_EQ(facet_face_surface(&p.m.block, &p.faces[0], 0, p.edges, &p.fs), 0);
    ASSERT_GT(p.fs.nfacets, 0);
    EXPECT_NEAR(p.area(), 1.0, 1e-9);
    for (int k = 0; k < p.fs.npts; ++k) EXPECT_NEAR(p.fs.points[3 * k + 2], 2.0, 1e-12);
    for (int f = 0; f < p.fs.nfacets; ++f) {
        EXPECT_EQ(p.fs.facets[f].owner, p.faces[0].surfid);
        EXPECT_NEAR(std::fabs(p.fs.facets[f].normal[2]), 1.0, 1e-12);
    }
}

TEST(FacetFaceSurface, BoundaryInsideOneGridTriangleIsOneFacet)
{
    // A grid of one cell from (-1, -3) to (3, 1): the unit square lies above its diagonal
    // v = u - 2, inside the upper-left triangle, and crosses no grid line.
    Prepared_Face p(plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1}));
    std::vector<double> u{-1, 3}, v{-3, 1};
    // A shallow copy: the grid pointers are redirected to the local vectors, while the fixture's
    // record keeps its own arrays for the destructor to free.
    Face_Ogl_Record face = p.faces[0];
    face.nuvals = face.nvvals = 2;
    face.uvals = u.data();
    face.vvals = v.data();
    ASSERT_EQ(facet_face_surface(&p.m.block, &face, 0, p.edges, &p.fs), 0);
    // The one facet of four corners, triangulated into two.
    EXPECT_EQ(p.fs.nfacets, 2);
    // Just the square's corners: no grid crossing or inner grid point is added.
    EXPECT_EQ(p.fs.npts, 4);
    EXPECT_NEAR(p.area(), 1.0, 1e-12);
    EXPECT_EQ(u, (std::vector<double>{-1, 3})); // wide enough already: not widened
}

TEST(FacetFaceSurface, DiagnosticsDumpTheBoundaryAndTheGrid)
{
    Prepared_Face p(plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1}));
    surface_test::Log_Capture log;
    solid_diags = 1;
    const int rc = facet_face_surface(&p.m.block, &p.faces[0], 0, p.edges, &p.fs);
    // Switched off before the first ASSERT, which could otherwise leave the test with the global
    // flag still set.
    solid_diags = 0;
    ASSERT_EQ(rc, 0);
    const std::string text = log.text();
    EXPECT_NE(text.find("Boundary definition\nNbounds 1 nedges 4\n\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Grid - nuvals 2 nvvals 2\nuvals "), std::string::npos);
    EXPECT_NE(text.find("ln type = 0, const u, 1 const v, 2 diag\n"), std::string::npos);
}

TEST(ReinitOglWorkRecords, MissingRowOrBadSolidFails)
{
    Prepared_Face p(plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1}));
    EXPECT_EQ(p.nedges, 4);
    EXPECT_EQ(p.faces[0].ndom, 1);
    EXPECT_EQ(face_record_edge_count(&p.faces[0]), 4);
    Face_Ogl_Record* faces = nullptr;
    Solid_Edge_Ogl_Record* edges = nullptr;
    int nf = 0, ne = 0;
    // Not a solid.
    EXPECT_EQ(reinit_ogl_work_records(&p.m.block, p.m.face_ids[0], &faces, &edges, &nf, &ne), -1);
    // An edge without its point row.
    const int edge = p.m.rec<GCO_Face>(p.m.face_ids[0])->edgeptr[0];
    int row = -1;
    // Deletion needs the row's position, so it is looked up first.
    ASSERT_EQ(find_attribute(p.m.slots(), edge, OGL_ATTR_EDGE_IPTS, &row), 0);
    delete_attribute(p.m.slots(), edge, row);
    EXPECT_EQ(reinit_ogl_work_records(&p.m.block, p.m.solid_id, &faces, &edges, &nf, &ne), -1);
    EXPECT_EQ(faces, nullptr);
    EXPECT_EQ(edges, nullptr);
}

TEST(FacetFaceSurface, UnderThreeBoundaryPointsAddsNothing)
{
    Prepared_Face p(plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1}));
    // Only the loop's first edge: a straight iso edge keeps just its two end points.
    Face_Ogl_Record face = p.faces[0];
    int32_t nedges[1] = {1};
    // The list holds the edge ids, then their indices. With four edges, entry 0 is the first id
    // and entry 4 its index, so a one-edge list is that pair.
    std::vector<int32_t> list{face.edge_list[0], face.edge_list[4]};
    face.nedges = nedges;
    face.edge_list = list.data();
    p.fs.npts = 7; // a marker the call must leave
    ASSERT_EQ(facet_face_surface(&p.m.block, &face, 0, p.edges, &p.fs), 0);
    EXPECT_EQ(p.fs.npts, 7);
    EXPECT_EQ(p.fs.nfacets, 0);
    // The marker had no points behind it, so the count returns to zero before the destructor frees
    // the surface.
    p.fs.npts = 0;
}

TEST(FacetFaceSurface, HalfCylinderAreaLessChordError)
{
    // R 2, height 5, half a turn: pi R h = 31.4159. v is the angle, u the height.
    const double T = 0.01;
    Prepared_Face p(cylinder_face(2.0, {0, 0, 0}, {0, 0, 5, M_PI}), T);
    ASSERT_EQ(p.nfaces, 1);
    // The grid: angle steps whose chord stays within T (sagitta R (1 - cos(d/2)) <= T).
    const int nv = 21, nu = 3;
    std::vector<double> u{0, 2.5, 5}, v;
    // Steps of pi/20 = 0.157 give a sagitta of 2 (1 - cos 0.0785) = 0.0062, within T.
    for (int j = 0; j < nv; ++j) v.push_back(M_PI * j / (nv - 1));
    Face_Ogl_Record face = p.faces[0];
    face.nuvals = nu;
    face.nvvals = nv;
    face.uvals = u.data();
    face.vvals = v.data();
    ASSERT_EQ(facet_face_surface(&p.m.block, &face, 0, p.edges, &p.fs), 0);
    double largest_step = 0.0;
    for (int j = 1; j < nv; ++j) largest_step = std::max(largest_step, v[j] - v[j - 1]);
    const double exact = M_PI * 2.0 * 5.0, h = 0.5 * largest_step;
    const double a = p.area();
    EXPECT_LT(a, exact);
    // A chord is sin(h)/h of its arc, h being half the step. The widest step gives the smallest
    // ratio, here 0.99897, so the area must exceed about 31.384.
    EXPECT_GT(a, exact * std::sin(h) / h);
    for (int k = 0; k < p.fs.npts; ++k) {
        const double* q = p.fs.points + 3 * k;
        // Height runs along z, so the hypotenuse of x and y is the distance from the axis.
        EXPECT_NEAR(std::hypot(q[0], q[1]), 2.0, T);
    }
}

} // namespace
