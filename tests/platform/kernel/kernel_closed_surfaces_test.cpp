// Solids of closed surfaces built as the bridge builds them (a topology table, then geometry,
// no (u,v) curves): faces bounded by circles only, without a seam, are made whole by the shape
// builder itself; checked by the layer's own checker and by Open CASCADE's, and measured against
// their exact volumes and areas.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/occt_check.h"
#include "tests/support/round_bodies.h"

namespace {

using namespace round_bodies;

class Closed_Surfaces : public Kernel_Test {};

Round_Body block()
{
    Round_Body b;
    b.name = "block";
    b.volume = 2 * 3 * 4;
    b.area = 2 * (2 * 3 + 2 * 4 + 3 * 4);
    return b;
}

// The body of a case: the block as the polyhedra are built, the others from their tables.
int build_case(const Round_Body& b, int* failure)
{
    if (b.spec.faces.empty()) {
        const kernel_bodies::Built built =
            kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 2, 3, 4));
        *failure = built.ifail;
        return built.body;
    }
    return build(b.spec, failure);
}

TEST_F(Closed_Surfaces, BodiesOfClosedSurfacesAreValidWithTheirExactVolumeAndArea)
{
    const std::function<Round_Body()> cases[] = {
        [] { return block(); },
        [] { return cylinder(5, 10); },
        [] { return cylinder_with_seam(5, 10); },
        [] { return cylinder_turned_circles(5, 10); },
        [] { return sphere(5); },
        [] { return sphere_band_and_caps(5, 3); },
        [] { return sphere_of_one_face(5); },
        [] { return sphere_in_quarters(5); },
        [] { return frustum(5, 2, 6); },
        [] { return cone(5, 6); },
        [] { return torus(10, 3); },
        [] { return torus_on_meridians(10, 3); },
        [] { return torus_of_one_face(10, 3); },
    };
    for (const auto& make : cases) {
        const Round_Body b = make();
        SCOPED_TRACE(b.name);
        int failure = 0;
        const int body = build_case(b, &failure);
        ASSERT_NE(body, 0) << failure;
        int ifail = 0;
        const auto faults = kernel_bodies::check(body, &ifail);
        EXPECT_EQ(ifail, 0);
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults, first " << faults.front().token;
        EXPECT_TRUE(occt_check::shape_valid(body));
        double volume = 0, area = 0;
        ASSERT_EQ(kernel_bodies::volume_and_area(body, &volume, &area), 0);
        EXPECT_NEAR(volume, b.volume, 1e-9 * b.volume);
        EXPECT_NEAR(area, b.area, 1e-9 * b.area);
    }
}

TEST_F(Closed_Surfaces, AWindowInAClosedSideLiesInsideTheSideOnEitherSideOfItsSeam)
{
    // The window just below the angle 2 pi or just past 0, half a turn from where the side's
    // seam runs: its (u,v) curves are put within the side's one period.
    const double pi = std::acos(-1.0);
    for (const auto& [a0, a1] : {std::pair{2 * pi - 0.4, 2 * pi - 0.1}, std::pair{0.1, 0.4}}) {
        const Round_Body b = cylinder_side_with_window(5, 10, a0, a1, 4, 6);
        SCOPED_TRACE(a0);
        int failure = 0;
        const int body = build(b.spec, &failure);
        ASSERT_NE(body, 0) << failure;
        EXPECT_EQ(kernel_calls::fault_count(body), 0);
        EXPECT_TRUE(occt_check::shape_valid(body));
        EXPECT_NEAR(kernel_calls::amount(body), b.area, 1e-9 * b.area);
    }
}

TEST_F(Closed_Surfaces, SidesWhoseLoopsBoundNoFaceAreLeftToTheChecker)
{
    // Sheets of one side whose circles say nowhere where a seam would go: a cylinder's side
    // running off past one circle, one with both circles running the same way round, a cone's
    // side running away from its apex. The checker reports them; nothing fails on the way.
    struct Case {
        const char* name;
        std::function<Round_Body()> make;
        std::vector<Loop> loops;
    };
    const Case cases[] = {
        {"one circle", [] { return cylinder(5, 10); }, {Loop{{1}}}},
        {"both circles one way", [] { return cylinder(5, 10); }, {Loop{{1}}, Loop{{2}}}},
        {"away from the apex", [] { return cone(5, 6); }, {Loop{{-1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Round_Body b = c.make();
        b.spec.sheet = true;
        b.spec.faces.resize(1);
        b.spec.faces[0].loops = c.loops;
        if (b.spec.points.size() > 1 && c.loops.size() == 1) b.spec.points.resize(1);
        if (b.spec.edges.size() > 1 && c.loops.size() == 1) b.spec.edges.resize(1);
        int failure = 0;
        const int body = build(b.spec, &failure);
        ASSERT_NE(body, 0) << failure;
        EXPECT_GT(kernel_calls::fault_count(body), 0);
    }
}

int edge_count(int body)
{
    return static_cast<int>(kernel_calls::connected(body, KI_class_edge).size());
}

TEST_F(Closed_Surfaces, ASeamGivenIsKeptAndTheBuilderAddsNoneToTheBody)
{
    int failure = 0;
    const int with_seam = build(cylinder_with_seam(5, 10).spec, &failure);
    const int without = build(cylinder(5, 10).spec, &failure);
    ASSERT_NE(with_seam, 0);
    ASSERT_NE(without, 0);
    EXPECT_EQ(edge_count(with_seam), 3);
    // The seam the face needs is the shape's own: the body keeps the edges it was given.
    EXPECT_EQ(edge_count(without), 2);
    EXPECT_EQ(kernel_calls::fault_count(without), 0);
}

// A block that takes the part of a body on the side x > 0 (or z < 0) away.
int cutter(bool along_x)
{
    const kernel_bodies::Point corner =
        along_x ? kernel_bodies::Point{0, -20, -20} : kernel_bodies::Point{-20, -20, -40};
    return kernel_bodies::solid_body(kernel_bodies::cuboid(corner, 40, 40, 40)).body;
}

TEST_F(Closed_Surfaces, BooleansOnFacesWithoutSeamGiveTheExactHalves)
{
    struct Half {
        Round_Body body;
        bool along_x;
        double volume, area;
    };
    const double pi = std::acos(-1.0);
    const Half cases[] = {
        {cylinder(5, 10), true, pi * 25 * 10 / 2, 25 * pi + 50 * pi + 100},
        {sphere(5), false, 2 * pi * 125 / 3, 3 * pi * 25},
        {torus(10, 3), true, pi * pi * 10 * 9, 2 * pi * pi * 10 * 3 + 2 * pi * 9},
    };
    for (const Half& c : cases) {
        SCOPED_TRACE(c.body.name);
        int failure = 0;
        int target = build(c.body.spec, &failure);
        ASSERT_NE(target, 0) << failure;
        int tool = cutter(c.along_x), results = 0, n = 0, ifail = 0;
        const int tools = kernel_calls::tag_list({tool});
        SUBBYS(&target, &tools, &results, &n, &ifail);
        ASSERT_EQ(ifail, 0);
        ASSERT_EQ(n, 1);
        EXPECT_EQ(kernel_calls::fault_count(target), 0);
        EXPECT_TRUE(occt_check::shape_valid(target));
        double volume = 0, area = 0;
        ASSERT_EQ(kernel_bodies::volume_and_area(target, &volume, &area), 0);
        EXPECT_NEAR(volume, c.volume, 1e-9 * c.volume);
        EXPECT_NEAR(area, c.area, 1e-9 * c.area);
    }
}

} // namespace
