/*
 * Checks the conic in which a plane cuts a surface of revolution. A straight generator gives a
 * circle (type 'a') when the plane is square to the axis and an ellipse (type 'e') when it is
 * tilted; other cuts return -1 without a conic. The caller owns the surface, the plane and a conic
 * it receives, and frees them.
 */
#include "fixer/solvers/srev/srev_plane_section.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/splines/conic_eval.h"
#include "tests/fixer/solvers/srev_fixtures.h"

using namespace srev_test;

namespace {

// The cone of radius 1 + z / 5 about the z axis from z = 0 to 10.
GCO_Srev* cone_srev()
{
    return srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(1, 0, 0, 3, 0, 10));
}

} // namespace

TEST(SrevPlaneSection, APlaneSquareToTheAxisCutsTheCircleOfItsStation)
{
    // The cut must not depend on which way the plane's normal points, so both senses have to give
    // the same full circle, running from 0 to 8 atan(1) = 2 pi.
    for (double sign : {1.0, -1.0}) {
        GCO_Srev* s = cone_srev();
        GCO_Plane* p = plane_at({0, 0, 5}, {1, 0, 0}, {0, sign, 0}); // normal +z or -z
        GCO_Conic* c = nullptr;
        ASSERT_EQ(srev_plane_section_conic(s, p, &c), 0);
        EXPECT_EQ(c->type, 'a');
        EXPECT_NEAR(c->hmajor, 2.0, 1e-12); // 1 + 5 / 5
        EXPECT_NEAR(distance(centre_of(c), {0, 0, 5}), 0.0, 1e-12);
        EXPECT_NEAR(c->start_angle, 0.0, 0.0);
        EXPECT_NEAR(c->end_angle, 8.0 * std::atan(1.0), 1e-15);
        free_conic(&c);
        free_plane(&p);
        free_srevolution(&s);
    }
}

TEST(SrevPlaneSection, AnObliquePlaneCutsACylinderInAnEllipseOnBothSurfaces)
{
    // Tilted 30 degrees about y through (0, 0, 2): half axes 1 / cos 30 and 1.
    GCO_Srev* s = cylinder_srev(1.0);
    const double a = kPi / 6.0;
    GCO_Plane* p = plane_at({0, 0, 2}, {std::cos(a), 0, -std::sin(a)}, {0, 1, 0});
    GCO_Conic* c = nullptr;
    ASSERT_EQ(srev_plane_section_conic(s, p, &c), 0);
    EXPECT_EQ(c->type, 'e');
    EXPECT_NEAR(c->hmajor, 1.0 / std::cos(a), 1e-12);
    EXPECT_NEAR(c->hminor, 1.0, 1e-12);
    EXPECT_NEAR(distance(centre_of(c), {0, 0, 2}), 0.0, 1e-12);
    // The half axes alone would not show a wrongly turned ellipse, so points around it are put
    // into both surface equations.
    for (double t : {0.0, 0.7, 2.0, 4.5}) {
        double q[3];
        ASSERT_EQ(eval_conic_pts(c, 1, &t, 0, q), 0);
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1], 1.0, 1e-12) << t; // on the cylinder
        EXPECT_NEAR(q[0] * p->a + q[1] * p->b + q[2] * p->c + p->d, 0.0, 1e-12)
            << t; // and the plane
    }
    free_conic(&c);
    free_plane(&p);
    free_srevolution(&s);
}

TEST(SrevPlaneSection, NoEllipseNoConic)
{
    // The first plane is x = 0.5, parallel to the cylinder's axis, and cuts two straight lines.
    // The second meets the cone only in its apex. The third surface is a torus, whose generator is
    // not a line.
    struct Case {
        const char* name;
        GCO_Srev* srev;
        GCO_Plane* plane;
    } cases[] = {
        // theta 90 degrees: u = 0
        {"plane holding the cylinder's axis", cylinder_srev(1.0),
         plane_at({0.5, 0, 0}, {0, 1, 0}, {0, 0, 1})},
        // the apex's plane: both half axes 0
        {"plane through the apex square to the axis",
         srev_on({0, 0, 0}, {0, 0, 1}, GCO_STRING, line_string(0, 0, 0, 1, 0, 1)),
         plane_at({0, 0, 0}, {1, 0, 0}, {0, 1, 0})},
        {"circular generator",
         srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC, arc_in({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, 0, 1)),
         plane_z(0)},
    };
    for (Case& c : cases) {
        GCO_Conic* out = nullptr;
        EXPECT_EQ(srev_plane_section_conic(c.srev, c.plane, &out), -1) << c.name;
        // On failure the output pointer stays null, so there is no conic to free.
        EXPECT_EQ(out, nullptr) << c.name;
        free_plane(&c.plane);
        free_srevolution(&c.srev);
    }
}
