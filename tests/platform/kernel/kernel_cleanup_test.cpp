// Clean-up calls on small bodies with known answers: merging coplanar faces,
// offsetting, mending, simplifying, splitting closed faces, piercing, deleting.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_bodies;
using namespace kernel_calls;

namespace {

// Runs the kernel's clean-up calls on bodies whose face counts, volumes and areas can be worked
// out by hand. The calls change the body in place, so a test keeps the tag it started with and
// reads the result back through it: connected for topology, amount for volume or area, fault_count
// for the checker. Some tests call again on the same body to pin the answer when nothing is left
// to do or the tag is dead.
class Cleanup : public Kernel_Test {
protected:
    // The box [0, 2] x [0, 1] x [0, 1] as two unit cubes side by side: its four long sides
    // each in two faces that lie in one plane, its long edges each in two.
    int box_of_two_cubes() { return solid_body(two_cube_box()).body; }
};

TEST_F(Cleanup, MergingJoinsCoplanarFacesOnceAndThenFindsNothing)
{
    const int body = box_of_two_cubes();
    // Four long sides of two faces and two ends make 10 faces. More than 6 is all the test needs,
    // so that the drop to 6 is the merge's work.
    EXPECT_GT(connected(body, KI_class_face).size(), 6u);
    int ifail = 0;
    MERGEN(&body, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(connected(body, KI_class_face).size(), 6u);
    EXPECT_NEAR(amount(body), 2.0, 1e-9);
    // A second merge answers a code of its own, so a non-zero ifail here means no work left.
    MERGEN(&body, &ifail);
    EXPECT_EQ(ifail, KI_nothing_merged);
}

TEST_F(Cleanup, AnOffsetCubeHasTheVolumeOfItsRoundedShell)
{
    const int body = solid_body(cuboid({0, 0, 0}, 1, 1, 1)).body;
    const double d = 0.1, tol = 0.1;
    const int one = 1, zero = 0, limit = 20;
    int state = 0, ifail = 0;
    OFFABY(&body, &d, &one, &zero, &zero, &zero, &tol, &limit, &state, &ifail);
    ASSERT_EQ(ifail, 0);
    ASSERT_EQ(state, KI_offset_ok);
    // The cube, its six slabs, twelve quarter cylinders and eight sphere octants.
    const double expected = 1 + 6 * d + 12 * M_PI / 4 * d * d + 4.0 / 3 * M_PI * d * d * d;
    // With d = 0.1 the terms are 1 + 0.6 + 0.0942 + 0.0042 = 1.6984. Sharp corners would give 1.2
    // cubed = 1.728, well outside the tolerance, so the rounding is tested too.
    EXPECT_NEAR(amount(body), expected, 1e-4);
}

TEST_F(Cleanup, MendingASoundBodyFindsNothingToDo)
{
    const int body = solid_body(cuboid({0, 0, 0}, 1, 1, 1)).body;
    int state = 0, ifail = 0;
    MENDEN(&body, &state, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(state, KI_mend_done);
    // A sound body gives the mend no reason to fail, so the failing state is forced on the next
    // call.
    ASSERT_EQ(kernel_inject_faults("MENDEN=state:15502@1"), 0);
    MENDEN(&body, &state, &ifail);
    EXPECT_EQ(state, KI_mend_failed);
}

TEST_F(Cleanup, AFlatBSurfaceBecomesAPlaneAndTheBodyKeepsItsVolume)
{
    const Polyhedron p = cuboid({0, 0, 0}, 1, 1, 1);
    const Table t = table_of(p);
    const Built b = run_crtoby(t, KI_crtoby_solid);
    // The face x = 0 as a bilinear patch over y, z in [-0.5, 1.5]; its normal -x.
    const int dimension = 3, order = 2, count = 2, zero = 0;
    // z varies fastest, then y. The patch reaches 0.5 past the unit face on every side, so the
    // face's edges lie inside it.
    const double points[] = {0, -0.5, -0.5, 0, -0.5, 1.5, 0, 1.5, -0.5, 0, 1.5, 1.5};
    const double knots[] = {0, 0, 1, 1};
    int patch = 0, ifail = 0, sense = 1;
    CRBSPS(&dimension, &order, &order, &count, &count, points, knots, knots, &zero, nullptr, &patch,
           &ifail);
    ASSERT_EQ(ifail, 0);
    ATTGEO(&b.faces[0], &patch, &sense, &ifail);
    ASSERT_EQ(ifail, 0);
    // Face 0 has its patch already. It must go from both the tags and the polyhedron, or the
    // remaining planes would be paired with the wrong faces.
    Built rest = b;
    rest.faces.erase(rest.faces.begin());
    Polyhedron others = p;
    others.shells[0].erase(others.shells[0].begin());
    ASSERT_EQ(attach_geometry(others, t, rest, false), 0);
    EXPECT_NEAR(amount(b.body), 1.0, 1e-9);
    int option = KI_simplify_geometry, count_out = 0;
    SIMPEN(&b.body, &option, &count_out, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(count_out, 1) << "the patch; the edges are lines already";
    int surface = 0, flag = 0, type = 0, s = 0;
    double point[3], direction[3], r1, r2;
    IDSOFF(&b.faces[0], &surface, &flag, &ifail);
    OUTSUR(&surface, &type, point, direction, &r1, &r2, &s, &ifail);
    EXPECT_EQ(type, KI_surface_plane);
    EXPECT_NEAR(amount(b.body), 1.0, 1e-9);
    EXPECT_EQ(fault_count(b.body), 0);
}

TEST_F(Cleanup, SplittingACylinderCutsItsClosedSide)
{
    const double p[3] = {0, 0, 0}, d[3] = {0, 0, 1}, r = 1, h = 2;
    int body = 0, ifail = 0;
    CRCYSO(p, d, &r, &h, &body, &ifail);
    const size_t before = connected(body, KI_class_face).size();
    SPLTEN(&body, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_GT(connected(body, KI_class_face).size(), before);
    EXPECT_NEAR(amount(body), M_PI * r * r * h, 1e-6);
}

TEST_F(Cleanup, PiercingAFaceLeavesASheetWithAHole)
{
    const Built b = solid_body(cuboid({0, 0, 0}, 1, 1, 1));
    int ifail = 0;
    PIERCE(&b.faces[5], &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(body_type(b.body), KI_body_sheet);
    EXPECT_EQ(connected(b.body, KI_class_face).size(), 5u);
    EXPECT_EQ(fault_count(b.body), 0);
    EXPECT_NEAR(amount(b.body), 5.0, 1e-9) << "a sheet's amount is its area";
}

TEST_F(Cleanup, DeletingABodyRemovesAllItHoldsButGeometryInUseStays)
{
    const int count = kernel_entity_count();
    const Built b = solid_body(cuboid({0, 0, 0}, 1, 1, 1));
    int surface = 0, flag = 0, ifail = 0;
    IDSOFF(&b.faces[0], &surface, &flag, &ifail);
    // The refused call must leave the surface with its face; deleting the body then takes it
    // along, or the count below would not return to its start.
    DELENT(&surface, &ifail);
    EXPECT_EQ(ifail, KI_geometry_in_use);
    DELENT(&b.body, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(kernel_entity_count(), count);
    DELENT(&b.body, &ifail);
    EXPECT_EQ(ifail, KI_bad_tag) << "deleting twice";
    // The tags of the body's parts die with it.
    DELENT(&b.faces[1], &ifail);
    EXPECT_EQ(ifail, KI_bad_tag);
}

} // namespace
