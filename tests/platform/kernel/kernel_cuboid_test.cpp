// A cuboid through the topology builder and geometry attachment, as the bridge
// builds a B-rep solid: its check, mass properties, reversal, and the tables
// the builder refuses.
#include <gtest/gtest.h>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"

using namespace kernel_bodies;

namespace {

class Cuboid : public Kernel_Test {};

TEST_F(Cuboid, BuiltFromTheTableChecksCleanWithTheVolumeAndAreaOfItsSides)
{
    const Polyhedron p = cuboid({0, 0, 0}, 0.002, 0.003, 0.004);
    const Table t = table_of(p);
    ASSERT_EQ(t.ids.size(), 34u); // body, shell, 6 faces, 6 loops, 12 edges, 8 vertices
    const Built b = run_crtoby(t, KI_crtoby_solid);
    ASSERT_EQ(b.ifail, 0);
    EXPECT_EQ(b.state, KI_crtoby_ok);
    ASSERT_EQ(attach_geometry(p, t, b, false), 0);
    int ifail = -1;
    EXPECT_TRUE(check(b.body, &ifail).empty());
    EXPECT_EQ(ifail, 0);
    double volume = 0, area = 0;
    ASSERT_EQ(volume_and_area(b.body, &volume, &area), 0);
    EXPECT_NEAR(volume, 0.002 * 0.003 * 0.004, 1e-20);                             // 2.4e-8
    EXPECT_NEAR(area, 2 * (0.002 * 0.003 + 0.002 * 0.004 + 0.003 * 0.004), 1e-16); // 5.2e-5
}

TEST_F(Cuboid, TurnedInsideOutHasANegativeVolumeAndOneFaultOnTheBody)
{
    const Built b = solid_body(cuboid({0, 0, 0}, 0.002, 0.003, 0.004));
    ASSERT_NE(b.body, 0);
    int ifail = 0;
    NEGENT(&b.body, &ifail);
    ASSERT_EQ(ifail, 0);
    double volume = 0, area = 0;
    ASSERT_EQ(volume_and_area(b.body, &volume, &area), 0);
    EXPECT_NEAR(volume, -2.4e-8, 1e-20);
    const std::vector<Fault> faults = check(b.body, &ifail);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].token, KI_fault_inside_out);
    EXPECT_EQ(faults[0].entity, b.body);
    // The fault's position list locates it: the middle of the body.
    int zero = 0, n = 0, tokens = 0, entities = 0, positions = 0, list = 0, one = 1, three = 3;
    CHCKEN(&b.body, &zero, &zero, &n, &tokens, &entities, &positions, &ifail);
    GTTGLI(&positions, &one, &one, &list, &ifail);
    double where[3];
    GTRLLI(&list, &one, &three, where, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_NEAR(where[0], 0.001, 1e-9);
    EXPECT_NEAR(where[1], 0.0015, 1e-9);
    EXPECT_NEAR(where[2], 0.002, 1e-9);
}

} // namespace
