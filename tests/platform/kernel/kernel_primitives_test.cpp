// Blocks, cones and spheres made whole: their topology, their checks and their analytic mass
// properties, and the arguments that make nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/kernel/kernel_solid_calls.h"

using kernel_calls::connected;
using kernel_calls::fault_count;
using kernel_solid_calls::mass_of;

namespace {

using Primitives = Kernel_Test;

size_t count_of(int body, int cls)
{
    return connected(body, cls).size();
}

// The axes are exactly of unit length and at right angles, as kernel_make_block demands. Cones
// take any length of axis but a zero one.
const double origin[3] = {0, 0, 0};
const double x_axis[3] = {1, 0, 0};
const double y_axis[3] = {0, 1, 0};
const double z_axis[3] = {0, 0, 1};

TEST_F(Primitives, TheBlockOfTheBlockFeatureHasItsVolumeAreaAndCentre)
{
    // The corner lies 0.03 below the origin and the block is 0.03 high, so it ends at z = 0 with
    // its centre at -0.015.
    const double corner[3] = {0, 0, -0.03}, lengths[3] = {0.01, 0.02, 0.03};
    int body = 0;
    ASSERT_EQ(kernel_make_block(corner, x_axis, y_axis, lengths, &body), 0);
    EXPECT_EQ(kernel_calls::body_type(body), KI_body_solid);
    EXPECT_EQ(count_of(body, KI_class_face), 6u);
    EXPECT_EQ(count_of(body, KI_class_edge), 12u);
    EXPECT_EQ(count_of(body, KI_class_vertex), 8u);
    EXPECT_EQ(fault_count(body), 0);
    const auto m = mass_of(body);
    // The volume is 0.01 x 0.02 x 0.03 = 6e-6 and the area 2 x (2e-4 + 3e-4 + 6e-4) = 2.2e-3. The
    // tolerances are this small because the values are: 1e-9 would let a volume wrong by a part in
    // 6000 pass.
    EXPECT_NEAR(m.volume, 6e-6, 1e-18);
    EXPECT_NEAR(m.area, 2.2e-3, 1e-15);
    EXPECT_NEAR(m.centre[0], 0.005, 1e-12);
    EXPECT_NEAR(m.centre[1], 0.01, 1e-12);
    EXPECT_NEAR(m.centre[2], -0.015, 1e-12);
}

TEST_F(Primitives, ABlockOnTurnedAxesRunsAlongThem)
{
    // x along (0, 1, 0), y along (-1, 0, 0): z = x cross y is +z; the block lies at x < 0.
    const double x[3] = {0, 1, 0}, y[3] = {-1, 0, 0}, lengths[3] = {2, 1, 3};
    // The lengths follow the given axes, not the world's: 2 along +y, 1 along -x and 3 along +z.
    // The block spans x -1 to 0, y 0 to 2 and z 0 to 3, which gives the centre (-0.5, 1, 1.5).
    int body = 0;
    ASSERT_EQ(kernel_make_block(origin, x, y, lengths, &body), 0);
    EXPECT_EQ(fault_count(body), 0);
    const auto m = mass_of(body);
    EXPECT_NEAR(m.volume, 6, 1e-12);
    EXPECT_NEAR(m.centre[0], -0.5, 1e-12);
    EXPECT_NEAR(m.centre[1], 1, 1e-12);
    EXPECT_NEAR(m.centre[2], 1.5, 1e-12);
}

TEST_F(Primitives, BlockArgumentsThatMakeNothing)
{
    // The axis is of unit length, so only the angle can be refused. Its dot product with x is cos
    // 89.9 degrees, about 0.0017, which is already too far from 0.
    const double slanted[3] = {std::cos(89.9 * M_PI / 180), std::sin(89.9 * M_PI / 180), 0};
    // The longer axis is still at right angles to y, so its length of 2 is the one thing wrong
    // with it.
    const double longer[3] = {2, 0, 0}, none[3] = {0, 0, 0}, nan[3] = {NAN, 0, 0};
    const double far[3] = {1000, 0, 0};
    struct Case {
        const char* name;
        const double *corner, *x, *y;
        double lengths[3];
        int code;
    };
    // Each row spoils one argument and leaves the others good, so the code it expects belongs to
    // that argument alone.
    const Case cases[] = {
        {"axes 89.9 degrees apart", origin, x_axis, slanted, {1, 1, 1}, KI_non_orth_matrix},
        {"an axis not of unit length", origin, longer, y_axis, {1, 1, 1}, KI_non_orth_matrix},
        {"an axis of no length", origin, none, y_axis, {1, 1, 1}, KI_non_orth_matrix},
        {"the same axis twice", origin, x_axis, x_axis, {1, 1, 1}, KI_non_orth_matrix},
        {"a length of 0", origin, x_axis, y_axis, {1, 0, 1}, KI_bad_argument},
        {"a negative length", origin, x_axis, y_axis, {1, 1, -1}, KI_bad_argument},
        {"a corner not a number", nan, x_axis, y_axis, {1, 1, 1}, KI_bad_argument},
        {"a corner outside the model space", far, x_axis, y_axis, {1, 1, 1}, KI_bad_position},
    };
    // Taken after the fixture's setup, so a refused call must leave the count of entities exactly
    // here, with no half-made parts behind.
    const int before = kernel_entity_count(), next = kernel_next_tag();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int body = -7;
        EXPECT_EQ(kernel_make_block(c.corner, c.x, c.y, c.lengths, &body), c.code);
        EXPECT_EQ(kernel_entity_count(), before);
    }
    int body = 0;
    EXPECT_EQ(kernel_make_block(nullptr, x_axis, y_axis, far, &body), KI_bad_argument);
    EXPECT_EQ(kernel_make_block(origin, x_axis, y_axis, far, nullptr), KI_bad_argument);
    // Refused calls may use up tags, but the next tag must never go back, or a tag could be given
    // out twice.
    EXPECT_GE(kernel_next_tag(), next);
}

TEST_F(Primitives, ConesToAnApexFrustaAndCylinders)
{
    struct Case {
        const char* name;
        double base, top, height;
        size_t faces;
        double volume, area;
    };
    // The slant height of the full cone is sqrt(0.01 x 0.01 + 0.02 x 0.02), about 0.0224, and the
    // area of its side is pi x r x s.
    const double r = 0.01, h = 0.02, s = std::sqrt(r * r + h * h);
    // For the frustum the radii differ by 0.005 over the same height, so its slant is about
    // 0.0206.
    const double r2 = 0.005, slant = std::sqrt((r - r2) * (r - r2) + h * h);
    // An end of radius 0 has no disc, so a cone to or from an apex has two faces, its side and one
    // disc; the others have three.
    const Case cases[] = {
        {"to an apex", r, 0, h, 2, M_PI * r * r * h / 3, M_PI * r * r + M_PI * r * s},
        {"from an apex", 0, r, h, 2, M_PI * r * r * h / 3, M_PI * r * r + M_PI * r * s},
        {"a frustum", r, r2, h, 3, M_PI * h * (r * r + r * r2 + r2 * r2) / 3,
         M_PI * (r * r + r2 * r2) + M_PI * (r + r2) * slant},
        {"equal radii", r, r, h, 3, M_PI * r * r * h, 2 * M_PI * r * r + 2 * M_PI * r * h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int body = 0;
        ASSERT_EQ(kernel_make_cone(origin, z_axis, c.base, c.top, c.height, &body), 0);
        EXPECT_EQ(count_of(body, KI_class_face), c.faces);
        EXPECT_EQ(fault_count(body), 0);
        const auto m = mass_of(body);
        // The tolerance is relative because the volumes are tiny: the cone has about 2.1e-6, so a
        // fixed 1e-9 would be far too loose.
        EXPECT_NEAR(m.volume, c.volume, 1e-9 * c.volume);
        EXPECT_NEAR(m.area, c.area, 1e-9 * c.area);
        // The centre of a cone lies a quarter of its height from the base.
        if (c.top == 0) {
            EXPECT_NEAR(m.centre[2], h / 4, 1e-12);
        }
        if (c.base == 0) {
            // With the apex at the base the cone opens upwards, so its centre lies a quarter of
            // the height below the top: 0.015 of 0.02.
            EXPECT_NEAR(m.centre[2], 3 * h / 4, 1e-12);
        }
    }
}

TEST_F(Primitives, TheConeRunsAlongItsAxis)
{
    // The length of 2 must not stretch the cone: it runs 4 down from y = 2 to its apex at y = -2,
    // and its centre is a quarter of the way, at y = 1.
    const double base[3] = {1, 2, 3}, axis[3] = {0, -2, 0}; // not of unit length: its direction
    int body = 0;
    ASSERT_EQ(kernel_make_cone(base, axis, 0.5, 0, 4, &body), 0);
    const auto m = mass_of(body);
    EXPECT_NEAR(m.volume, M_PI * 0.25 * 4 / 3, 1e-12);
    EXPECT_NEAR(m.centre[0], 1, 1e-12);
    EXPECT_NEAR(m.centre[1], 2 - 1, 1e-12);
    EXPECT_NEAR(m.centre[2], 3, 1e-12);
}

TEST_F(Primitives, ConeAndSphereArgumentsThatMakeNothing)
{
    const double none[3] = {0, 0, 0};
    struct Case {
        const char* name;
        const double* axis;
        double base, top, height;
        int code;
    };
    // The codes differ by cause, and not as they do for the block: an axis of no length is
    // KI_invalid_geometry here but KI_non_orth_matrix there.
    const Case cases[] = {
        {"both radii 0", z_axis, 0, 0, 1, KI_radii_both_0},
        {"a negative radius", z_axis, -1, 0.5, 1, KI_bad_argument},
        {"a height of 0", z_axis, 1, 0, 0, KI_bad_argument},
        {"a negative height", z_axis, 1, 0, -1, KI_bad_argument},
        {"an axis of no length", none, 1, 0, 1, KI_invalid_geometry},
        {"a radius not a number", z_axis, NAN, 0, 1, KI_bad_argument},
    };
    const int before = kernel_entity_count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int body = 0;
        EXPECT_EQ(kernel_make_cone(origin, c.axis, c.base, c.top, c.height, &body), c.code);
        EXPECT_EQ(kernel_entity_count(), before);
    }
    int body = 0;
    EXPECT_EQ(kernel_make_sphere(origin, 0, &body), KI_radius_eq_0);
    // A negative radius shares the code of a zero one for the sphere, whereas the cone answers
    // KI_bad_argument. A radius that is not finite is a bad argument for both.
    EXPECT_EQ(kernel_make_sphere(origin, -1, &body), KI_radius_eq_0);
    EXPECT_EQ(kernel_make_sphere(origin, INFINITY, &body), KI_bad_argument);
    EXPECT_EQ(kernel_make_sphere(nullptr, 1, &body), KI_bad_argument);
    EXPECT_EQ(kernel_entity_count(), before);
}

TEST_F(Primitives, TheSphereHasItsExactVolumeAndAreaAlsoAfterATransmitText)
{
    // The centre is away from the origin on every axis, so a position lost or swapped in the text
    // would show in the centres below.
    const double centre[3] = {0.1, -0.2, 0.3}, r = 0.005;
    int body = 0;
    ASSERT_EQ(kernel_make_sphere(centre, r, &body), 0);
    // The second place is filled with the received copy later. Only the first is transmitted, as
    // the count of 1 says.
    int bodies[2] = {body, 0};
    std::string text;
    ASSERT_EQ(kernel_transmit_text(1, bodies, &text), 0);
    int n = 0, *received = nullptr;
    std::string message;
    ASSERT_EQ(kernel_receive_text(text.data(), text.size(), &n, &received, &message), 0) << message;
    ASSERT_EQ(n, 1);
    bodies[1] = received[0];
    // The list of received tags is released with std::free; the bodies themselves stay in the
    // session.
    std::free(received);
    for (int b : bodies) {
        EXPECT_EQ(fault_count(b), 0);
        // A sphere is one closed face.
        EXPECT_EQ(count_of(b, KI_class_face), 1u);
        const auto m = mass_of(b);
        EXPECT_NEAR(m.volume, 4 * M_PI * r * r * r / 3, 1e-9 * 4 * M_PI * r * r * r / 3);
        EXPECT_NEAR(m.area, 4 * M_PI * r * r, 1e-9 * 4 * M_PI * r * r);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.centre[i], centre[i], 1e-12);
    }
}

TEST_F(Primitives, FacesAtAPoleRebuiltFromTheGraphAreClosedThere)
{
    // A move drops the engine's shape: the next check builds the faces from the graph, which
    // keeps no edge at a sphere's poles or a cone's apex.
    const double centre[3] = {0, 0, 0}, along[3] = {1, 0, 0}, distance = 0.5;
    int sphere = 0, cone = 0, move = 0, ifail = 0;
    ASSERT_EQ(kernel_make_sphere(centre, 0.005, &sphere), 0);
    ASSERT_EQ(kernel_make_cone(centre, z_axis, 0.01, 0, 0.02, &cone), 0);
    // The transform is a translation by 0.5 along x, and it serves both bodies.
    CRETRA(along, &distance, &move, &ifail);
    for (int body : {sphere, cone}) {
        APPTRA(&body, &move, &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_EQ(fault_count(body), 0);
    }
    // 1.25e-7 is 0.005 cubed, and 5.24e-7 is the sphere's volume, so the tolerance is again one
    // part in 1e9.
    EXPECT_NEAR(mass_of(sphere).volume, 4 * M_PI * 1.25e-7 / 3, 1e-9 * 5.24e-7);
    // The cone stood on the z axis, so its centre's x goes from 0 to 0.5. This shows that the move
    // took effect.
    EXPECT_NEAR(mass_of(cone).centre[0], 0.5, 1e-12);
}

TEST_F(Primitives, ReflectedConesAndSpheresRebuiltFromTheGraphStayWhole)
{
    // A reflection may leave faces turned against their surfaces; a rigid move then rebuilds
    // them from the graph, pole edges and all.
    const double centre[3] = {0, 0, 0}, along[3] = {1, 0, 0}, distance = 0.5;
    const double r = 0.005, h = 0.02;
    int sphere = 0, cone = 0, frustum = 0, mirror = 0, move = 0, ifail = 0;
    ASSERT_EQ(kernel_make_sphere(centre, r, &sphere), 0);
    ASSERT_EQ(kernel_make_cone(centre, z_axis, 2 * r, 0, h, &cone), 0);
    // Despite its name this body has a base radius of 0: it is a cone that opens upwards from an
    // apex at the origin.
    ASSERT_EQ(kernel_make_cone(centre, z_axis, 0, 2 * r, h, &frustum), 0);
    // The mirror is the plane z = 0, so the copies lie below it and every centre's z changes sign.
    ASSERT_EQ(kernel_make_reflection(centre, z_axis, &mirror), 0);
    CRETRA(along, &distance, &move, &ifail);
    // The radius is 2r, so its square is 4 x r x r = 1e-4 and the volume about 2.09e-6. The
    // reflected copies must still give it as positive.
    const double cone_volume = M_PI * 4 * r * r * h / 3;
    const struct {
        int body;
        double volume, centre_z;
    } cases[] = {
        {sphere, 4 * M_PI * r * r * r / 3, 0},
        {cone, cone_volume, -h / 4},
        {frustum, cone_volume, -3 * h / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        int copy = 0;
        ASSERT_EQ(kernel_copy_body_transformed(c.body, mirror, &copy), 0);
        // Only the copy is moved; the original keeps its place. The order matters: the reflection
        // comes first, and the move then forces the rebuild being tested.
        APPTRA(&copy, &move, &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_EQ(fault_count(copy), 0);
        const auto m = mass_of(copy);
        EXPECT_NEAR(m.volume, c.volume, 1e-9 * c.volume);
        EXPECT_NEAR(m.centre[0], 0.5, 1e-12);
        EXPECT_NEAR(m.centre[2], c.centre_z, 1e-12);
        // And once more through the transmit text.
        std::string text;
        ASSERT_EQ(kernel_transmit_text(1, &copy, &text), 0);
        int n = 0, *back = nullptr;
        ASSERT_EQ(kernel_receive_text(text.data(), text.size(), &n, &back, nullptr), 0);
        ASSERT_EQ(n, 1);
        // The tag is read out before its list is released.
        const int received = back[0];
        std::free(back);
        EXPECT_EQ(fault_count(received), 0);
        // The engine integrates the received faces by its own steps: 2e-9 off for the cones.
        EXPECT_NEAR(mass_of(received).volume, c.volume, 1e-8 * c.volume);
    }
}

TEST_F(Primitives, EachCallJournalsItsInputsAndOutputs)
{
    // Earlier calls may have left entries, and any of them could match the searches below, so the
    // journal is emptied first.
    kernel_journal_clear();
    const double lengths[3] = {1, 2, 3};
    int body = 0;
    ASSERT_EQ(kernel_make_block(origin, x_axis, y_axis, lengths, &body), 0);
    ASSERT_EQ(kernel_make_sphere(origin, 0.5, &body), 0);
    EXPECT_EQ(kernel_make_cone(origin, z_axis, 0, 0, 1, &body), KI_radii_both_0);
    const std::string journal = kernel_journal_text();
    // The expected text stops at "body=" because the tag that follows depends on what the session
    // made before.
    EXPECT_NE(journal.find("kernel_make_block(corner=[0, 0, 0], x_axis=[1, 0, 0], "
                           "y_axis=[0, 1, 0], lengths=[1, 2, 3]) -> body="),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("kernel_make_sphere(centre=[0, 0, 0], radius=0.5) -> body="),
              std::string::npos);
    // A refused call is journalled too, with all its inputs, but it ends in its code where the
    // others give the body.
    EXPECT_NE(journal.find("kernel_make_cone(base_centre=[0, 0, 0], axis=[0, 0, 1], "
                           "base_radius=0, top_radius=0, height=1) -> code=3"),
              std::string::npos);
}

} // namespace
