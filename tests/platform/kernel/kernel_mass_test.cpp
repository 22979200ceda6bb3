// Moments of inertia through MASSPR and PK_TOPOL_eval_mass_props: the inertia tensor at the
// centre of gravity of a block, a cylinder (its side without seam), an L of two blocks united
// (products of inertia) and two bodies taken together, against the values worked by hand; and
// the accuracy asked honoured on rational B-spline faces, which fixed-point integration does not
// get exact.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/bspline_bodies.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/round_bodies.h"

using namespace kernel_bodies;

namespace {

class Mass_Properties : public Kernel_Test {};

using Tensor = std::array<double, 9>;

struct Case {
    std::string name;
    std::vector<int> bodies;
    double volume;
    Point centre;
    Tensor inertia;
};

Tensor diagonal(double xx, double yy, double zz)
{
    return {xx, 0, 0, 0, yy, 0, 0, 0, zz};
}

int united(const Polyhedron& a, const Polyhedron& b)
{
    const int target = solid_body(a).body;
    int tools = kernel_calls::tag_list({solid_body(b).body}), results = 0, n = 0, ifail = 0;
    UNIBYS(&target, &tools, &results, &n, &ifail);
    EXPECT_EQ(ifail, 0);
    return target;
}

std::vector<Case> cases()
{
    const double pi = std::acos(-1.0);
    int failure = 0;
    const int cylinder = round_bodies::build(round_bodies::cylinder(5, 10).spec, &failure);
    const double v = pi * 25 * 10;
    return {
        // A block a x b x c: V (b^2 + c^2) / 12 about x, and so on.
        {"block",
         {solid_body(cuboid({0, 0, 0}, 2, 3, 4)).body},
         24,
         {1, 1.5, 2},
         diagonal(50, 40, 26)},
        // V r^2 / 2 about its axis, V (3 r^2 + h^2) / 12 across it.
        {"cylinder", {cylinder}, v, {0, 0, 5}, diagonal(v * 175 / 12, v * 175 / 12, v * 25 / 2)},
        // The L of [0, 2] x [0, 1] and [0, 1] x [1, 2] (height 1): centre (5/6, 5/6); the
        // integral of (x - 5/6)(y - 5/6) over it is -1/3.
        {"L of two blocks",
         {united(cuboid({0, 0, 0}, 2, 1, 1), cuboid({0, 1, 0}, 1, 1, 1))},
         3,
         {5.0 / 6, 5.0 / 6, 0.5},
         {7.0 / 6, 1.0 / 3, 0, 1.0 / 3, 7.0 / 6, 0, 0, 0, 11.0 / 6}},
        // Two unit cubes diagonally apart, taken together: each 1/6 about its own centre, moved
        // by (0.5, 0.5, 0) from the common one.
        {"two bodies",
         {solid_body(cuboid({0, 0, 0}, 1, 1, 1)).body, solid_body(cuboid({1, 1, 0}, 1, 1, 1)).body},
         2,
         {1, 1, 0.5},
         {5.0 / 6, -0.5, 0, -0.5, 5.0 / 6, 0, 0, 0, 4.0 / 3}},
    };
}

void expect_near_all(const double* got, const double* want, int n, double scale)
{
    for (int i = 0; i < n; ++i) EXPECT_NEAR(got[i], want[i], 1e-9 * scale) << "value " << i;
}

TEST_F(Mass_Properties, MassprGivesTheInertiaTensorAtTheCentreOfGravity)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.bodies.size()), option = KI_mass_inertia;
        const double accuracy = 0.95;
        int amount = 0, mass = 0, centre = 0, inertia = 0, periphery = 0, ifail = 0, one = 1;
        MASSPR(&n, c.bodies.data(), &option, &accuracy, &amount, &mass, &centre, &inertia,
               &periphery, &ifail);
        ASSERT_EQ(ifail, 0);
        double volume = 0, g[3], tensor[9];
        int three = 3, nine = 9;
        GTRLLI(&amount, &one, &one, &volume, &ifail);
        EXPECT_NEAR(volume, c.volume, 1e-9 * c.volume);
        GTRLLI(&centre, &one, &three, g, &ifail);
        expect_near_all(g, c.centre.data(), 3, 1);
        GTRLLI(&inertia, &one, &nine, tensor, &ifail);
        ASSERT_EQ(ifail, 0);
        expect_near_all(tensor, c.inertia.data(), 9, c.inertia[8]);
    }
}

TEST_F(Mass_Properties, ThePkCallGivesTheTensorOnlyWhenAsked)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        PK_TOPOL_eval_mass_props_o_t options;
        options.inertia = KI_mass_inertia_yes;
        double amount = 0, mass = 0, g[3], tensor[9], periphery = 0;
        const int n = static_cast<int>(c.bodies.size());
        ASSERT_EQ(PK_TOPOL_eval_mass_props(n, c.bodies.data(), 0.99, &options, &amount, &mass, g,
                                           tensor, &periphery),
                  0);
        expect_near_all(g, c.centre.data(), 3, 1);
        expect_near_all(tensor, c.inertia.data(), 9, c.inertia[8]);
        options.inertia = KI_mass_inertia_no;
        ASSERT_EQ(PK_TOPOL_eval_mass_props(n, c.bodies.data(), 0.99, &options, &amount, &mass, g,
                                           tensor, &periphery),
                  0);
        const Tensor zeros{};
        expect_near_all(tensor, zeros.data(), 9, 0);
        options.inertia = KI_mass_periphery_yes;
        EXPECT_EQ(PK_TOPOL_eval_mass_props(n, c.bodies.data(), 0.99, &options, &amount, &mass, g,
                                           tensor, &periphery),
                  KI_bad_argument);
    }
}

TEST_F(Mass_Properties, WithoutTheInertiaOptionMassprGivesNoTensor)
{
    const int body = solid_body(cuboid({0, 0, 0}, 2, 3, 4)).body;
    for (int option : {KI_mass_amount, KI_mass_periphery, KI_mass_centre}) {
        const int one = 1;
        const double accuracy = 0.95;
        int amount = 0, mass = 0, centre = 0, inertia = -1, periphery = 0, ifail = 0;
        MASSPR(&one, &body, &option, &accuracy, &amount, &mass, &centre, &inertia, &periphery,
               &ifail);
        ASSERT_EQ(ifail, 0);
        EXPECT_EQ(inertia, 0) << option;
        EXPECT_EQ(centre != 0, option == KI_mass_centre) << option;
    }
}

// The B-spline cylinder (radius 2 mm, height 3 mm, its side and ends exact rational patches)
// asked at the highest accuracy through both calls, and its side face alone through MASSPR:
// volume pi r^2 h, area 2 pi r (r + h), centre (0, 0, h / 2), the side's area 2 pi r h, each to
// 1e-8 relative (the engine's adaptive integration comes to about 1e-9 on rational patches, short
// of the estimate it gives). At the fixed points an accuracy of 0.95 allows, the volume is some
// 1e-2 out.
TEST_F(Mass_Properties, TheHighestAccuracyIsExactOnRationalBSplineFaces)
{
    const bspline_bodies::Made m = bspline_bodies::make(bspline_bodies::Kind::cylinder);
    ASSERT_GT(m.body, 0);
    ASSERT_EQ(m.bsplines, 3);
    const double pi = std::acos(-1.0), r = 2e-3, h = 3e-3;
    const double volume = pi * r * r * h, area = 2 * pi * r * (r + h), side = 2 * pi * r * h;
    const auto masspr = [](int entity, double accuracy, double* amount, double* periphery) {
        const int one = 1, option = KI_mass_periphery;
        int a = 0, mass = 0, centre = 0, inertia = 0, p = 0, ifail = 0;
        MASSPR(&one, &entity, &option, &accuracy, &a, &mass, &centre, &inertia, &p, &ifail);
        ASSERT_EQ(ifail, 0);
        GTRLLI(&a, &one, &one, amount, &ifail);
        GTRLLI(&p, &one, &one, periphery, &ifail);
    };
    double amount = 0, periphery = 0;
    masspr(m.body, 1.0, &amount, &periphery);
    EXPECT_NEAR(amount, volume, 1e-8 * volume);
    EXPECT_NEAR(periphery, area, 1e-8 * area);

    PK_TOPOL_eval_mass_props_o_t options;
    double mass = 0, g[3], tensor[9];
    ASSERT_EQ(
        PK_TOPOL_eval_mass_props(1, &m.body, 1.0, &options, &amount, &mass, g, tensor, &periphery),
        0);
    EXPECT_NEAR(amount, volume, 1e-8 * volume);
    EXPECT_NEAR(periphery, area, 1e-8 * area);
    const double centre[3] = {0, 0, h / 2};
    expect_near_all(g, centre, 3, h);

    int sides = 0;
    for (int face : kernel_calls::connected(m.body, KI_class_face)) {
        masspr(face, 1.0, &amount, &periphery);
        if (std::fabs(amount - side) > 1e-3 * side) continue; // an end disc
        ++sides;
        EXPECT_NEAR(amount, side, 1e-8 * side);
    }
    EXPECT_EQ(sides, 1);

    masspr(m.body, 0.95, &amount, &periphery);
    EXPECT_NEAR(amount, volume, 5e-2 * volume);
    EXPECT_GT(std::fabs(amount - volume), 1e-6 * volume); // what the accuracy asked buys
}

} // namespace
