/*
 * These tests call the tcyl geometry helpers directly on single records, with no faces or solver
 * around them. A tcyl's surface is its generator shifted along its directrix, so a position can be
 * held in either curve; the tests pin down which of the two each helper reads or writes. They also
 * check that refused input returns -1 and that a refused directrix is left as it was. Each test
 * frees the tcyls it makes.
 */
#include "fixer/solvers/tcyl_geometry.h"

#include <gtest/gtest.h>

#include "geometry/surfaces/surface_eval.h"
#include "tests/fixer/solvers/tcyl_fixtures.h"

using namespace tcyl_test;

namespace {

struct Directrix_Case {
    const char* what;
    // The directrix's ends before the call, and the direction asked for, which need not be of unit
    // length.
    Vec3 p0, p1, d;
    // Positions of the new ends along the unit direction, measured from the model origin and not
    // from p0: with d along x, a = 1 puts the first end at x = 1.
    double a, b;
    int rc;
    Vec3 q0, q1; // the directrix afterwards
};

// The generator is an arc of the unit circle about the model origin in the xy plane, whatever the
// directrix is, so the surface's offset comes from p0 and p1 alone.
GCO_Tcyl* line_tcyl(const Vec3& p0, const Vec3& p1)
{
    return tcyl_on(p0, p1, GCO_CONIC, arc_in({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1));
}

} // namespace

TEST(SetTcylLineDirectrix, KeepsWhatLiesAcrossTheDirectionAndRefusesDegenerateInput)
{
    // The new ends are the part of p0 across d plus a or b times unit d. Turning (3, 4, 5) to z
    // drops the 5 and keeps (3, 4), so positions 0 and 2 give (3, 4, 0) and (3, 4, 2). In the two
    // refused cases q0 and q1 repeat p0 and p1.
    const Directrix_Case cases[] = {
        // Its own direction and positions: nothing moves (the directrix does
        // not go through the model origin; the surface stays where it is).
        {"own", {0, 5, 0}, {10, 5, 0}, {1, 0, 0}, 0, 10, 0, {0, 5, 0}, {10, 5, 0}},
        {"unnormalised d, new positions",
         {0, 5, 0},
         {10, 5, 0},
         {2, 0, 0},
         1,
         4,
         0,
         {1, 5, 0},
         {4, 5, 0}},
        {"turned to z", {3, 4, 5}, {3, 4, 6}, {0, 0, 1}, 0, 2, 0, {3, 4, 0}, {3, 4, 2}},
        {"positions 5e-6 apart",
         {0, 5, 0},
         {10, 5, 0},
         {1, 0, 0},
         0,
         5e-6,
         -1,
         {0, 5, 0},
         {10, 5, 0}},
        {"direction of length 1e-6",
         {0, 5, 0},
         {10, 5, 0},
         {1e-6, 0, 0},
         0,
         10,
         -1,
         {0, 5, 0},
         {10, 5, 0}},
    };
    for (const Directrix_Case& k : cases) {
        GCO_Tcyl* t = line_tcyl(k.p0, k.p1);
        EXPECT_EQ(set_tcyl_line_directrix(t, k.d, k.a, k.b), k.rc) << k.what;
        EXPECT_NEAR(distance(directrix_point(t, 0), k.q0), 0.0, 1e-12) << k.what;
        EXPECT_NEAR(distance(directrix_point(t, 1), k.q1), 0.0, 1e-12) << k.what;
        free_tcylinder(&t);
    }
}

TEST(SetTcylLineDirectrix, ADirectrixOfTwoSectionsIsNotWritten)
{
    const double a[6] = {0, 0, 0, 0, 0, 1}, b[6] = {0, 0, 1, 0, 0, 2};
    GCO_String* two = create_string(303, a, 303, b, 304);
    GCO_Conic* arc = arc_in({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1);
    GCO_Tcyl* t = create_tcylinder(1100, 0.0, 1.0, GCO_STRING, &two, GCO_CONIC, &arc);
    // The tcyl is still read after both curves are freed, so it has to hold curves of its own.
    free_string(&two);
    free_conic(&arc);
    EXPECT_EQ(set_tcyl_line_directrix(t, {1, 0, 0}, 0, 1), -1);
    const GCO_String* s = static_cast<GCO_String*>(t->directrix->curve);
    ASSERT_EQ(s->nsections, 2);
    // Index 5 is the z of the second section's last point, which a write running past the first
    // section would disturb.
    EXPECT_EQ(s->sections[1].points[5], 2.0);
    free_tcylinder(&t);
}

TEST(TcylGeometry, TheGeneratorIsReadAndPlacedThroughTheSurfacesSection)
{
    // A circle of radius 1 about the origin swept from (3, 0, 0) along z: the
    // surface is the circle about (3, 0, z).
    GCO_Tcyl* t = line_tcyl({3, 0, 2}, {3, 0, 12});
    Vec3 p;
    ASSERT_EQ(tcyl_generator_point(t, 0.0, &p), 0);
    // The directrix adds its offset across the sweep but not its start along it: x is 1 + 3 = 4,
    // while z stays 0 and not 2.
    EXPECT_NEAR(distance(p, {4, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(tcyl_circle_frame(t).c, {3, 0, 0}), 0.0, 1e-12);
    // The circle put about (5, 1, 7) in space: the surface runs about (5, 1,
    // z), its first section (v = 0) 2 along z from it, where P0 stands.
    ASSERT_EQ(set_tcyl_circle_frame(t, {5, 1, 7}, {1, 0, 0}, {0, 1, 0}), 0);
    const double uv[2] = {0.0, 0.0};
    double P[3];
    ASSERT_EQ(eval_tcyl_pts(t, 1, uv, P), 0);
    // The frame is given in space, so the directrix's 3 in x must be taken off the stored centre,
    // leaving (2, 1, 7). At u = 0, v = 0 the sum is 2 + 1 + 3 = 6 in x and 7 + 2 = 9 in z.
    EXPECT_NEAR(distance(v3(P), {6, 1, 9}), 0.0, 1e-12);
    free_tcylinder(&t);
}

TEST(TranslateTcyl, MovesTheGeneratorOfEachKindAndRefusesOthers)
{
    const double o[3] = {1, 2, 3};
    GCO_Tcyl* conic = line_tcyl({0, 0, 0}, {0, 0, 1});
    GCO_Tcyl* line = flat_tcyl({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1});
    GCO_Tcyl* spline = tcyl_on({0, 0, 0}, {0, 0, 1}, GCO_PCURVE,
                               geom1_test::make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1}));
    for (GCO_Tcyl* t : {conic, line, spline}) {
        Vec3 before, after;
        ASSERT_EQ(tcyl_generator_point(t, 0.0, &before), 0);
        ASSERT_EQ(translate_tcyl(o, t), 0);
        ASSERT_EQ(tcyl_generator_point(t, 0.0, &after), 0);
        EXPECT_NEAR(distance(after, {before.x + 1, before.y + 2, before.z + 3}), 0.0, 1e-12);
        // The directrix must stay put: the surface is the sum of both curves, so moving it as well
        // would shift the surface twice.
        EXPECT_NEAR(distance(directrix_point(t, 0), {0, 0, 0}), 0.0, 1e-15);
        free_tcylinder(&t);
    }
    // With its curve freed and its type set to 0, the generator offers nothing to move, and the
    // call has to report that with -1.
    GCO_Tcyl* empty = line_tcyl({0, 0, 0}, {0, 0, 1});
    free_conic(reinterpret_cast<GCO_Conic**>(&empty->generator->curve));
    empty->generator->curve_type = 0;
    EXPECT_EQ(translate_tcyl(o, empty), -1);
    free_tcylinder(&empty);
}
