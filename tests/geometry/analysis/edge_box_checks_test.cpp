// Sampled extents of edge curves over a parameter range.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/analysis/entity_extents.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

// Passes a quarter turn as the range for a conic whose own angles span the full circle, so the box
// must follow the range: it ends at (0, 0, 0) and (1, 1, 0), where the whole circle would reach
// -1.
TEST(EdgeBoxChecks, UnitQuarterArcAddsItsBox)
{
    const double C[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Block m(1);
    m.put(0, GCO_CONIC, create_conic(GCO_CONIC_ARC, C, 1.0, 0.0, 2 * kPi, I));
    Box3 box{{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
    const double range[2] = {0.0, kPi / 2};
    add_conic_to_box(&m[0], range, &box);
    const double want_min[3] = {0, 0, 0}, want_max[3] = {1, 1, 0};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(box.min[c], want_min[c], 1e-15) << c;
        EXPECT_NEAR(box.max[c], want_max[c], 1e-15) << c;
    }
}
