// Setting the parameter range of a surface by its kind.
#include <gtest/gtest.h>

#include "geometry/surface_box.h"
#include "geometry/surface_range_trims.h"
#include "tests/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

TEST(SurfaceRangeTrims, PsurfacesAreCutOthersPassOrFail)
{
    // Ids 1 to 9 are filled below; 10 stays empty and serves as a failing id later.
    Block b(12);
    const std::vector<double> K = uniform_knots(4, 3);
    auto grid = [](int i, int j) { return std::vector<double>{1.0 * j, 1.0 * i, 0.1 * i * j}; };
    // Surfaces 1 and 2 start out identical because both range calls change the record in place: 1
    // is trimmed, 2 is cut.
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
    surface_uv_box(b.slots(), 1, &box);
    EXPECT_NEAR(box.umin, 0.25, 1e-12);
    EXPECT_NEAR(box.umax, 0.75, 1e-12);
    EXPECT_NEAR(box.vmin, 0.5, 1e-12);
    ASSERT_EQ(cut_surface_u_range(b.slots(), 2, 0.25, 0.75), 0);
    ASSERT_EQ(cut_surface_v_range(b.slots(), 2, 0.5, 1.0), 0);
    surface_uv_box(b.slots(), 2, &box);
    EXPECT_NEAR(box.umin, 0.0, 1e-12);
    // The cut subtracts the start and keeps the length: 0.25 to 0.75 becomes 0 to 0.5, not 0 to 1.
    EXPECT_NEAR(box.umax, 0.5, 1e-12);
    // Plane, cylinder, cone, sphere and torus report success; only the return code is compared for
    // them.
    for (int id = 3; id <= 7; ++id) {
        EXPECT_EQ(trim_surface_u_range(b.slots(), id, 0.1, 0.2), 0) << id;
        EXPECT_EQ(cut_surface_v_range(b.slots(), id, 0.1, 0.2), 0) << id;
    }
    // the swept kinds wait for their range setters; another kind has no range
    for (int id : {8, 9, 10, -1}) {
        EXPECT_EQ(trim_surface_u_range(b.slots(), id, 0.1, 0.2), -1) << id;
        // Covers a surface of revolution, a curve, an empty slot and a negative id, which all give
        // the same -1.
        EXPECT_EQ(trim_surface_v_range(b.slots(), id, 0.1, 0.2), -1) << id;
    }
    // A refused call must leave the record alone: the end angle is still the 1 it was built with,
    // not 0.2.
    EXPECT_EQ(b.rec<GCO_Srev>(8)->end_angle, 1.0);
}
