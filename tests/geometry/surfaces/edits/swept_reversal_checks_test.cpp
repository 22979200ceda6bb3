// Reversal of swept surfaces: the generator turned, the srev's axis too, and
// the evaluation tables built on the old direction dropped.
#include <gtest/gtest.h>

#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/projection/srev_inversion.h"
#include "geometry/surfaces/projection/tcyl_inversion.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

// Builds a surface of revolution and a tabulated cylinder in turn, fills each one's evaluation
// cache, reverses it and expects a null cache pointer. The cylinder's two curves are then read
// back to tell which was turned.
TEST(ReverseSweptSurfaceChecks, EvaluationTablesAreDropped)
{
    GCO_Srev* s = srev_about_z(GCO_STRING, line_string(1, 0, 0, 2, 0, 1), 0.0, kPi);
    ASSERT_EQ(build_srev_eval_data(s), 0);
    // Without this, the null check after the reversal would also pass if no tables had been built.
    ASSERT_NE(s->eval_cache, nullptr);
    reverse_srev(s);
    EXPECT_EQ(s->eval_cache, nullptr);
    free_srevolution(&s);

    GCO_String* dir = line_string(0, 0, 0, 0, 0, 1);
    GCO_String* gen = line_string(0, 0, 0, 1, 1, 0);
    GCO_Tcyl* t =
        create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 2.0, GCO_STRING, &dir, GCO_STRING, &gen);
    // Both strings go before the surface is used, so the later reads through t rely on it not
    // pointing into them.
    free_string(&dir);
    free_string(&gen);
    ASSERT_EQ(build_tcyl_eval_data(t), 0);
    ASSERT_NE(t->eval_cache, nullptr);
    reverse_tcyl(t);
    EXPECT_EQ(t->eval_cache, nullptr);
    const GCO_String* g = static_cast<GCO_String*>(t->generator->curve);
    // The generator was given from (0,0,0) to (1,1,0), so its first x changes from 0 to 1.
    EXPECT_EQ(g->sections[0].points[0], 1.0) << "the generator runs the other way";
    // Index 2 is the first point's z; a turned directrix would start at z = 1.
    EXPECT_EQ(static_cast<GCO_String*>(t->directrix->curve)->sections[0].points[2], 0.0)
        << "the directrix stays";
    free_tcylinder(&t);
}
