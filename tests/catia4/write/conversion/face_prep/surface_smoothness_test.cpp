// Whether a surface may turn at a knot line: what decides the edge-curve rewriting of the refit.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "catia4/write/conversion/face_prep/surface_smoothness.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"
#include "geometry/face_prep/analytic_srev.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::make_net;

// A flat net of degree 3 in u whose columns lie one apart. As the shape never bends, the expected
// answers depend on the knots alone. Nine knots go with 9 - 3 + 1 = 7 columns.
GCO_Psurface* cubic_net(const std::vector<double>& U)
{
    const std::vector<double> V = {0, 1};
    return make_net(3, 1, U, V, [](int i, int j) {
        return std::vector<double>{1.0 * j, 1.0 * i, 0.0};
    });
}

// A surface of revolution about z whose generator is a string through the points.
GCO_Srev* string_srev(const std::vector<double>& points)
{
    const double axis_points[6] = {0, 0, 0, 0, 0, 1};
    GCO_String* axis = create_string(GCO_STRING_POINT_ARRAY, 2, axis_points, GCO_STRING_END);
    // Three coordinates make a point, so nine numbers give a string of three points with one inner
    // corner.
    GCO_String* g = create_string(GCO_STRING_POINT_ARRAY, static_cast<int>(points.size() / 3),
                                  points.data(), GCO_STRING_END);
    GCO_Generator* gen = create_generator(GCO_GENERATOR_COPY, GCO_STRING, &g);
    GCO_Srev* srev = create_srevolution(GCO_SREVOLUTION_FULL, 0.0, 6.0, &axis, &gen);
    free_string(&g);
    free_string(&axis);
    free_generator(&gen);
    // The axis, string and generator are released above, and the surface passes to the caller.
    return srev;
}

TEST(SurfaceIsSmooth, AKnotOfTheDegreesMultiplicityIsABreak)
{
    struct Case {
        const char* name;
        int type;
        // Each record is built only when its case runs. The pointer is untyped because the kinds
        // differ, so type must name the kind that make returns.
        std::function<void*()> make;
        int result, smooth;
    };
    const Case cases[] = {
        {"a single cubic span", GCO_PSURFACE,
         [] {
             return cubic_net({0, 0, 0, 1, 1, 1});
         },
         0, 1},
        {"a simple interior knot", GCO_PSURFACE,
         [] {
             return cubic_net({0, 0, 0, 1, 2, 2, 2});
         },
         0, 1},
        {"a double interior knot", GCO_PSURFACE,
         [] {
             // Knot 1 appears twice, below the degree 3, so a cubic keeps 3 - 2 = 1 continuous
             // derivative there.
             return cubic_net({0, 0, 0, 1, 1, 2, 2, 2});
         },
         0, 1},
        {"a triple interior knot", GCO_PSURFACE,
         [] {
             // Three copies equal the degree, so only the position is sure to be continuous. The
             // surface counts as not smooth although this net is flat.
             return cubic_net({0, 0, 0, 1, 1, 1, 2, 2, 2});
         },
         0, 0},
        {"a two-point generator", GCO_SREVOLUTION,
         [] {
             return string_srev({1, 0, 0, 1, 0, 2});
         },
         0, 1},
        {"a generator with a corner", GCO_SREVOLUTION,
         [] {
             // The direction changes from (0,0,2) to (1,0,1) at the middle point, a turn of 45
             // degrees.
             return string_srev({1, 0, 0, 1, 0, 2, 2, 0, 3});
         },
         0, 0},
        {"a circular generator", GCO_SREVOLUTION,
         [] {
             GCO_Sphere* sphere = surface_test::sphere(2.0);
             GCO_Srev* srev = nullptr;
             EXPECT_EQ(sphere_to_srev(sphere, &srev), 0);
             free_sphere(&sphere);
             return srev;
         },
         0, 1},
        {"a plane", GCO_PLANE, [] { return surface_test::plane_xy(); }, 0, 1},
        {"a cylinder", GCO_CYLINDER, [] { return surface_test::cylinder(1.0); }, 0, 1},
        {"a text is no surface", GCO_TEXT, [] { return create_text(0); }, -1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface_test::Block b(1);
        b.put(0, c.type, c.make());
        // 7 is neither answer, so it shows that a successful call writes the flag and a failing
        // one leaves it alone.
        int smooth = 7;
        EXPECT_EQ(surface_is_smooth(&b.b, 0, &smooth), c.result);
        EXPECT_EQ(smooth, c.smooth);
    }
    int smooth = 7;
    surface_test::Block b(1);
    // The block has one slot, so index 5 must be refused before any record is looked at.
    EXPECT_EQ(surface_is_smooth(&b.b, 5, &smooth), -1) << "outside the block";
}

} // namespace
