// Enquiries of a cuboid's topology and of the geometry on it.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/bspline_bodies.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/occt_bodies.h"

using namespace kernel_calls;
using namespace kernel_bodies;

namespace {

// Asks a 1 x 2 x 3 block what it is made of, and compares the answers with counts and coordinates
// known by hand. SetUp builds the block afresh for each test and keeps it in b, so the tests start
// from its tags. Calls that answer many numbers hand back a list tag, and GTRLLI then copies the
// numbers into a vector sized beforehand. Two tests leave the block aside and make a body of
// B-spline patches, to reach a face that overruns its surface and faces that run against theirs.
class Enquiry : public Kernel_Test {
protected:
    Built b;
    void SetUp() override
    {
        // This override replaces the base SetUp, which would not run at all without this call.
        Kernel_Test::SetUp();
        b = solid_body(cuboid({0, 0, 0}, 1, 2, 3));
        // A fatal failure in SetUp keeps the test body from running, so no test indexes the faces
        // or edges of a body that was not made.
        ASSERT_NE(b.body, 0);
    }
};

TEST_F(Enquiry, ConnectedEntitiesOfEachClass)
{
    // The counts check each other: 6 faces with 4 edges each make 24 fins, which is also 12 edges
    // with 2 fins each. Surfaces, curves and points match the faces, edges and vertices in number,
    // so no geometry is shared. A face asked for its faces answers itself.
    struct Case {
        int entity, cls;
        size_t count;
    } cases[] = {
        {b.body, KI_class_face, 6},        {b.body, KI_class_edge, 12},
        {b.body, KI_class_vertex, 8},      {b.body, KI_class_shell, 1},
        {b.body, KI_class_region, 2},      {b.body, KI_class_fin, 24},
        {b.body, KI_class_surface, 6},     {b.body, KI_class_curve, 12},
        {b.body, KI_class_point, 8},       {b.faces[0], KI_class_edge, 4},
        {b.faces[0], KI_class_vertex, 4},  {b.faces[0], KI_class_body, 1},
        {b.edges[0], KI_class_fin, 2},     {b.edges[0], KI_class_loop, 2},
        {b.edges[0], KI_class_face, 2},    {b.edges[0], KI_class_vertex, 2},
        {b.vertices[0], KI_class_edge, 3}, {b.vertices[0], KI_class_face, 3},
        {b.faces[0], KI_class_face, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(connected(c.entity, c.cls).size(), c.count) << c.entity << " " << c.cls;
    int list = 0, n = 0, ifail = 0, nonsense = 12345;
    IDCOEN(&b.body, &nonsense, &list, &n, &ifail);
    EXPECT_EQ(ifail, KI_bad_argument);
}

TEST_F(Enquiry, AnEdgesFirstFinUsesItForwards)
{
    // The order of this list matters below: the first fin runs with the edge and the second
    // against it.
    const std::vector<int> fins = connected(b.edges[0], KI_class_fin);
    // The sense starts at -1, which is neither answer, so the 1 expected below must have been
    // written by the call.
    int curve = 0, type = 0, sense = -1, ifail = 0;
    double params[2], ends[6];
    OUGEEF(&fins[0], &curve, &type, params, ends, &sense, &ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(sense, 1);
    OUGEEF(&fins[1], &curve, &type, params, ends, &sense, &ifail);
    EXPECT_EQ(sense, 0);
    EXPECT_EQ(type, KI_curve_line);
    // The same call takes an edge as well as a fin. The curve it answers here is the one compared
    // with IDCOFE's at the end.
    OUGEEF(&b.edges[0], &curve, &type, params, ends, &sense, &ifail);
    // The first edge runs from vertex 0 to the vertex above it, (0,0,0) to (0,0,3).
    EXPECT_NEAR(params[1] - params[0], 3, 1e-12);
    // The six numbers are the start point and then the end point. The parameter range is 3 long,
    // as is the edge, so the parameter measures length along the line.
    EXPECT_EQ(std::vector<double>(ends, ends + 6), (std::vector<double>{0, 0, 0, 0, 0, 3}));
    int edge_curve = 0;
    IDCOFE(&b.edges[0], &edge_curve, &ifail);
    EXPECT_EQ(edge_curve, curve);
}

TEST_F(Enquiry, IdentifiersAreUniqueAndTypesNameTheEntity)
{
    // A set drops repeats, so six entries remain only if the six identifiers differ.
    std::set<int> identifiers;
    for (int tag : connected(b.body, KI_class_face)) {
        int id = 0, ifail = 0;
        OUIDEN(&tag, &id, &ifail);
        identifiers.insert(id);
    }
    EXPECT_EQ(identifiers.size(), 6u);
    int ntypes = 0, types[3], ifail = 0;
    // The tokens go from general to particular: family, class, then the kind within the class,
    // which is solid for the body and plane for the surface asked about below.
    ENENTY(&b.body, &ntypes, types, &ifail);
    EXPECT_EQ(ntypes, 3);
    EXPECT_EQ(types[0], KI_family_topology);
    EXPECT_EQ(types[1], KI_class_body);
    EXPECT_EQ(types[2], KI_body_solid);
    int surface = 0, sense = 0;
    IDSOFF(&b.faces[0], &surface, &sense, &ifail);
    ENENTY(&surface, &ntypes, types, &ifail);
    EXPECT_EQ(types[2], KI_surface_plane);
}

TEST_F(Enquiry, BSplineFormsOfAnEdgeAndOfAFaceSpanThemExactly)
{
    const double tol = 1e-6;
    const int zero = 0;
    int vertices = 0, dimension = 0, order = 0, count = 0, knots = 0, props = 0, nprops = 0,
        ifail = 0;
    OUBSED(&b.edges[0], &tol, &zero, nullptr, &vertices, &dimension, &order, &count, &knots, &props,
           &nprops, &ifail);
    ASSERT_EQ(ifail, 0);
    std::vector<double> points(static_cast<size_t>(count * dimension));
    const int one = 1, n = count * dimension;
    GTRLLI(&vertices, &one, &n, points.data(), &ifail);
    // The poles lie flat as x, y, z, so the first number is the x of the start and the last is the
    // z of the end, at (0, 0, 3).
    EXPECT_EQ(points.front(), 0);
    EXPECT_EQ(points.back(), 3);
    int order_v = 0, count_v = 0, knots_v = 0;
    OUBSFA(&b.faces[0], &tol, &zero, nullptr, &vertices, &dimension, &order, &order_v, &count,
           &count_v, &knots, &knots_v, &props, &nprops, &ifail);
    ASSERT_EQ(ifail, 0);
    double box[6];
    std::vector<double> net(static_cast<size_t>(count * count_v * dimension));
    const int all = static_cast<int>(net.size());
    GTRLLI(&vertices, &one, &all, net.data(), &ifail);
    // The box holds the lowest x, y, z and then the highest, so box[1] and box[4] bound y.
    ENBXEN(&b.faces[0], box, &ifail);
    for (size_t i = 0; i < net.size(); i += 3) {
        EXPECT_NEAR(net[i], 0, 1e-12) << "the patch lies in the face's plane x = 0";
        EXPECT_GE(net[i + 1], box[1] - 1e-9);
        EXPECT_LE(net[i + 1], box[4] + 1e-9);
    }
}

TEST_F(Enquiry, TheBSplineFormOfAFaceRunningPastItsSurfaceIsTheSurfaceToItsEnd)
{
    // A bicubic patch over (u,v) in [0,1] x [0,1] whose face's box runs 0.004 past u = 1: the
    // trim stops at the surface's end, so the form is the whole patch.
    const occt_bodies::Made patch =
        occt_bodies::make(occt_bodies::Shape_Kind::overrun_bspline_patch);
    ASSERT_NE(patch.body, 0);
    const std::vector<int> faces = connected(patch.body, KI_class_face);
    ASSERT_EQ(faces.size(), 1u);
    const double tol = 1e-6;
    const int zero = 0, one = 1;
    int vertices = 0, dimension = 0, order = 0, order_v = 0, count = 0, count_v = 0, knots = 0,
        knots_v = 0, props = 0, nprops = 0, ifail = 0;
    OUBSFA(&faces[0], &tol, &zero, nullptr, &vertices, &dimension, &order, &order_v, &count,
           &count_v, &knots, &knots_v, &props, &nprops, &ifail);
    ASSERT_EQ(ifail, 0);
    // Order 4 is degree 3, and 4 poles are the fewest such a curve can have: one span, neither
    // split nor extended.
    EXPECT_EQ(order, 4);
    EXPECT_EQ(count, 4) << "no more poles than the patch's own";
    for (int list : {knots, knots_v}) {
        int n = 0;
        // The length is asked first, because the vector must have its room before GTRLLI fills it.
        COLIST(&list, &n, &ifail);
        std::vector<double> k(static_cast<size_t>(n));
        GTRLLI(&list, &one, &n, k.data(), &ifail);
        ASSERT_FALSE(k.empty());
        EXPECT_NEAR(k.front(), 0, 1e-12);
        EXPECT_NEAR(k.back(), 1, 1e-12);
    }
}

TEST_F(Enquiry, TheBSplineFormOfAFaceHasTheFacesNormalThoughItRunsAgainstItsSurface)
{
    // A 1 x 2 x 3 mm box of planar B-spline patches, three of its faces against their surfaces:
    // each face's B-surface, its net's first u step crossed with its first v step (u runs
    // fastest), points out of the box, away from its centre (0.5, 1, 1.5) mm.
    const bspline_bodies::Made m = bspline_bodies::make(bspline_bodies::Kind::box);
    ASSERT_GT(m.body, 0);
    // Without faces that run against their surfaces the test would pass and prove nothing about
    // turning them.
    ASSERT_EQ(m.against, 3);
    const double tol = 1e-6, centre[3] = {0.5e-3, 1e-3, 1.5e-3};
    const int zero = 0, one = 1;
    int outwards = 0;
    for (int face : connected(m.body, KI_class_face)) {
        int vertices = 0, dimension = 0, order = 0, order_v = 0, count = 0, count_v = 0, knots = 0,
            knots_v = 0, props = 0, nprops = 0, ifail = 0;
        OUBSFA(&face, &tol, &zero, nullptr, &vertices, &dimension, &order, &order_v, &count,
               &count_v, &knots, &knots_v, &props, &nprops, &ifail);
        ASSERT_EQ(ifail, 0);
        // Both steps below need a second pole, at index 1 along u and at index count along v.
        ASSERT_GE(count, 2);
        ASSERT_GE(count_v, 2);
        std::vector<double> net(static_cast<size_t>(count * count_v * dimension));
        const int all = static_cast<int>(net.size());
        GTRLLI(&vertices, &one, &all, net.data(), &ifail);
        ASSERT_EQ(ifail, 0);
        // Reads coordinate k of pole i. With count = 2, poles 0 and 1 form the first row and pole
        // 2 starts the next, so at(count, k) is one step along v.
        auto at = [&](int i, int k) { return net[static_cast<size_t>(i * dimension + k)]; };
        std::array<double, 3> du{}, dv{}, mean{};
        for (int k = 0; k < 3; ++k) {
            du[k] = at(1, k) - at(0, k);
            dv[k] = at(count, k) - at(0, k);
            // The mean of the poles lies in the plane of a planar patch, so it can stand for the
            // face when measured from the centre.
            for (int i = 0; i < count * count_v; ++i) mean[k] += at(i, k) / (count * count_v);
        }
        const std::array<double, 3> n = {du[1] * dv[2] - du[2] * dv[1],
                                         du[2] * dv[0] - du[0] * dv[2],
                                         du[0] * dv[1] - du[1] * dv[0]};
        double along = 0;
        // Only the sign counts, so the normal need not be a unit one. On the face x = 1 mm the
        // mean lies 0.5 mm from the centre along x, and a normal along +x gives a positive
        // product.
        for (int k = 0; k < 3; ++k) along += n[k] * (mean[k] - centre[k]);
        EXPECT_GT(along, 0) << "face " << face;
        outwards += along > 0;
        // A tag of 0 means that no list was handed out, so there is nothing to delete.
        for (int list : {vertices, knots, knots_v, props})
            if (list != 0) DELENT(&list, &ifail);
    }
    // The count also shows that six faces were visited, which the checks inside the loop could not
    // show if there were none.
    EXPECT_EQ(outwards, 6);
}

} // namespace
