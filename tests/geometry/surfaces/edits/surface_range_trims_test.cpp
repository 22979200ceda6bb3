// Setting the parameter range of a surface by its kind.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

TEST(SurfaceRangeTrims, PsurfacesAreCutOthersPassOrFail)
{
    Block b(12);
    const std::vector<double> K = uniform_knots(4, 3);
    auto grid = [](int i, int j) { return std::vector<double>{1.0 * j, 1.0 * i, 0.1 * i * j}; };
    // Two equal nets, because each form changes the surface it is given and must start from the
    // full range.
    b.put(1, GCO_PSURFACE, make_net(3, 3, K, K, grid));
    b.put(2, GCO_PSURFACE, make_net(3, 3, K, K, grid));
    b.put(3, GCO_PLANE, plane_xy());
    b.put(4, GCO_CYLINDER, cylinder(1));
    b.put(5, GCO_CONE, cone(1, 0.3));
    b.put(6, GCO_SPHERE, sphere(1));
    b.put(7, GCO_TORUS, torus(3, 1));
    b.put(8, GCO_SREVOLUTION, srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0, 1));
    b.put(9, GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
    UvBox box;
    // the trim form keeps the knot values, the cut form starts them at 0
    ASSERT_EQ(trim_surface_u_range(b.slots(), 1, 0.25, 0.75), 0);
    ASSERT_EQ(trim_surface_v_range(b.slots(), 1, 0.5, 1.0), 0);
    // The range is read back from the surface itself, so this covers what was stored and not only
    // the return code.
    surface_uv_box(b.slots(), 1, &box);
    EXPECT_NEAR(box.umin, 0.25, 1e-12);
    EXPECT_NEAR(box.umax, 0.75, 1e-12);
    EXPECT_NEAR(box.vmin, 0.5, 1e-12);
    ASSERT_EQ(cut_surface_u_range(b.slots(), 2, 0.25, 0.75), 0);
    ASSERT_EQ(cut_surface_v_range(b.slots(), 2, 0.5, 1.0), 0);
    surface_uv_box(b.slots(), 2, &box);
    // The width 0.75 - 0.25 = 0.5 is kept, while the start moves from 0.25 to 0.
    EXPECT_NEAR(box.umin, 0.0, 1e-12);
    EXPECT_NEAR(box.umax, 0.5, 1e-12);
    // The plane, cylinder, cone, sphere and torus accept a range and report success, so a caller
    // can pass them without sorting by kind first.
    for (int id = 3; id <= 7; ++id) {
        EXPECT_EQ(trim_surface_u_range(b.slots(), id, 0.1, 0.2), 0) << id;
        EXPECT_EQ(cut_surface_v_range(b.slots(), id, 0.1, 0.2), 0) << id;
    }
    // another kind, an empty slot or no slot has no range
    for (int id : {9, 10, -1}) {
        EXPECT_EQ(trim_surface_u_range(b.slots(), id, 0.1, 0.2), -1) << id;
        EXPECT_EQ(trim_surface_v_range(b.slots(), id, 0.1, 0.2), -1) << id;
    }
}

TEST(SurfaceRangeTrims, SweptAndRuledSurfacesSetTheirGeneratorsAndBounds)
{
    Block b(6);
    // A srev of the line (1,0,0)-(1,0,1) over 0 .. 1 rad.
    b.put(1, GCO_SREVOLUTION, srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0, 1));
    // For a surface of revolution u runs along the generator and v is the angle. The line rises
    // from z = 0 to z = 1, so the fractions 0.25 and 0.75 become the z values of its new ends, at
    // indices 2 and 5.
    ASSERT_EQ(trim_surface_u_range(b.slots(), 1, 0.25, 0.75), 0);
    ASSERT_EQ(cut_surface_v_range(b.slots(), 1, 0.2, 0.6), 0);
    const GCO_Srev* srev = b.rec<GCO_Srev>(1);
    const double* g = static_cast<GCO_String*>(srev->generator->curve)->sections[0].points;
    EXPECT_DOUBLE_EQ(g[2], 0.25);
    EXPECT_DOUBLE_EQ(g[5], 0.75);
    // The angles are stored as given: unlike on a net, the cut form does not restart them at 0.
    EXPECT_EQ(srev->start_angle, 0.2);
    EXPECT_EQ(srev->end_angle, 0.6);
    // A tcyl of an arc along a directrix 0 .. 10 over the bounds 0 .. 10.
    GCO_String* line = line_string(0, 0, 0, 0, 0, 10);
    GCO_Conic* arc = create_conic(200, std::vector<double>{0, 0, 0}.data(), 1.0, 0.0, 3.0,
                                  std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}.data());
    b.put(2, GCO_TCYLINDER, create_tcylinder(1100, 0.0, 10.0, GCO_STRING, &line, GCO_CONIC, &arc));
    free_string(&line);
    free_conic(&arc);
    // On a tabulated cylinder u belongs to the generator, here the angle of the arc, and v to the
    // bounds along the directrix.
    ASSERT_EQ(cut_surface_u_range(b.slots(), 2, 0.5, 1.5), 0);
    ASSERT_EQ(trim_surface_v_range(b.slots(), 2, 2.0, 5.0), 0);
    const GCO_Tcyl* t = b.rec<GCO_Tcyl>(2);
    EXPECT_EQ(static_cast<GCO_Conic*>(t->generator->curve)->end_angle, 1.5);
    EXPECT_EQ(t->low_bound, 2.0);
    // A ruled surface between two lines: fractions of each generator; no v range.
    GCO_Generator* g1 = generator_of(GCO_STRING, line_string(0, 0, 0, 4, 0, 0));
    GCO_Generator* g2 = generator_of(GCO_STRING, line_string(0, 1, 0, 2, 1, 0));
    // The corners go round the rim: along the first generator, then back along the second, whose
    // end (2, 1, 0) therefore comes before its start.
    const double corners[12] = {0, 0, 0, 4, 0, 0, 2, 1, 0, 0, 1, 0};
    GCO_String* quad = create_string(301, 4, corners, 304);
    b.put(3, GCO_RSURFACE, create_rsurface(1400, 0, 0, 0.0, 1.0, &quad, &g1, &g2));
    free_string(&quad);
    free_generator(&g1);
    free_generator(&g2);
    ASSERT_EQ(trim_surface_u_range(b.slots(), 3, 0.25, 0.5), 0);
    EXPECT_EQ(trim_surface_v_range(b.slots(), 3, 0.25, 0.5), -1);
    const GCO_Rsurface* rs = b.rec<GCO_Rsurface>(3);
    const double* p1 = static_cast<GCO_String*>(rs->generators[0]->curve)->sections[0].points;
    const double* p2 = static_cast<GCO_String*>(rs->generators[1]->curve)->sections[0].points;
    // Each generator is cut by fractions of its own length. From 0.25 to 0.5 is x = 1 .. 2 on the
    // line of length 4, but 0.5 .. 1 on the line of length 2.
    EXPECT_DOUBLE_EQ(p1[0], 1.0);
    EXPECT_DOUBLE_EQ(p1[3], 2.0);
    EXPECT_DOUBLE_EQ(p2[0], 0.5);
    EXPECT_DOUBLE_EQ(p2[3], 1.0);
}
