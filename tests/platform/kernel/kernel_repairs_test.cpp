// Repairs of single curves and surfaces, and the checker's own findings on
// bodies whose geometry was attached without checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/kernel/kernel_pk.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;
using namespace kernel_bodies;

namespace {

// Adds a single switch to Kernel_Test for bodies that must carry geometry which doesn't fit them.
// The tests that need just a curve, a surface or a sound body never call it.
class Repairs : public Kernel_Test {
protected:
    // Sets the interface parameter to 1 and hands back ifail, so the caller asserts 0 before going
    // on. Nothing here sets the parameter back.
    int lenient()
    {
        int ifail = 0, one = 1, param = KI_param_attach_lenient;
        SEINTP(&param, &one, &ifail);
        return ifail;
    }
};

TEST_F(Repairs, ACurveStartingAlmostWithoutATangentIsGivenOne)
{
    // Order 3 with 4 points needs 4 + 3 = 7 knots. The first two points are 5e-7 apart and the
    // first knot span is 0.5, so the start derivative is 2 * 5e-7 / 0.5 = 2e-6: nearly zero, yet
    // not exactly zero.
    const int dimension = 3, order = 3, count = 4, zero = 0;
    const double points[] = {0, 0, 0, 5e-7, 0, 0, 1, 1, 0, 2, 0, 0},
                 knots[] = {0, 0, 0, 0.5, 1, 1, 1};
    int curve = 0, ifail = 0, n = 0;
    CRBSPC(&dimension, &order, &count, points, knots, &zero, nullptr, &curve, &ifail);
    ASSERT_EQ(ifail, 0);
    PK_CURVE_degen_t* degens = nullptr;
    ASSERT_EQ(PK_CURVE_find_degens(curve, nullptr, &n, &degens), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(degens[0].t[0], 0);
    PK_MEMORY_free(degens);
    PK_CURVE_fix_degens_o_t options;
    // The tolerance has to exceed the 5e-7 gap between the first two points for the weak start to
    // count as a fault to be mended.
    options.tolerance = 1e-5;
    PK_CURVE_t* fixed = nullptr;
    ASSERT_EQ(PK_CURVE_fix_degens(curve, &options, &n, &fixed), 0);
    ASSERT_EQ(n, 1);
    // The repair gives a new curve and leaves the input under its own tag, which the
    // self-intersection call below uses again.
    EXPECT_NE(fixed[0], curve);
    ASSERT_EQ(PK_CURVE_find_degens(fixed[0], nullptr, &n, &degens), 0);
    EXPECT_EQ(n, 0);
    PK_MEMORY_free(fixed);
    int status = 0;
    // The unrepaired curve goes in here. Its weak start is no self-intersection, so the returned
    // array holds the same tag, and the array still has to be freed.
    ASSERT_EQ(PK_CURVE_fix_self_int(curve, nullptr, &n, &fixed, &status), 0);
    EXPECT_EQ(status, KI_fix_curve_done) << "nothing to fix: done, the curve itself";
    EXPECT_EQ(fixed[0], curve);
    PK_MEMORY_free(fixed);
}

TEST_F(Repairs, ASurfaceFoldedBackOntoItselfIsFoundAndNotFixed)
{
    // Linear in v: the third row lies on the first, so the surface folds back.
    const int dimension = 3, order_u = 2, order_v = 2, count_u = 2, count_v = 3, zero = 0;
    // The points run along u first: (0,0,0) and (1,0,0) for row one, y = 1 for row two, then y = 0
    // again. With the v knots 0, 1, 2 the surface reaches y = 0.5 at v = 0.5 and once more at v =
    // 1.5.
    const double points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0};
    const double ku[] = {0, 0, 1, 1}, kv[] = {0, 0, 1, 2, 2};
    int folded = 0, ifail = 0, n = 0, status = 0;
    CRBSPS(&dimension, &order_u, &order_v, &count_u, &count_v, points, ku, kv, &zero, nullptr,
           &folded, &ifail);
    ASSERT_EQ(ifail, 0);
    PK_SURF_self_int_t* found = nullptr;
    ASSERT_EQ(PK_SURF_find_self_int(folded, nullptr, &n, &found), 0);
    EXPECT_EQ(n, 1);
    // The findings go back through their own free function, which takes the count too, not through
    // PK_MEMORY_free.
    PK_SURF_self_ints_f(n, found);
    PK_SURF_t* surfs = nullptr;
    PK_SURF_fix_self_int_o_t options;
    // A surface that can't be repaired is not a failed call: the return code is 0 and the outcome
    // is in status.
    ASSERT_EQ(PK_SURF_fix_self_int(folded, &options, &n, &surfs, &status), 0);
    EXPECT_EQ(status, KI_fix_not_done);
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    // A plane has nothing to repair, so the same call with the same options must report done. This
    // shows that the status above comes from the fold.
    const int flat = plane(o, z);
    ASSERT_EQ(PK_SURF_fix_self_int(flat, &options, &n, &surfs, &status), 0);
    EXPECT_EQ(status, KI_fix_surface_done);
    PK_MEMORY_free(surfs);
}

// The faults of a body as token -> entities.
std::set<std::pair<int, int>> faults_of(int body)
{
    int ifail = 0;
    // A set, so the same token on the same entity counts once however often the checker reports
    // it.
    std::set<std::pair<int, int>> out;
    for (const Fault& f : check(body, &ifail)) out.insert({f.token, f.entity});
    return out;
}

TEST_F(Repairs, AVertexOffItsEdgesIsFoundOnThoseEdges)
{
    const Polyhedron p = cuboid({0, 0, 0}, 1, 1, 1);
    // The table comes from the unmoved cuboid. Moving a point changes no connections, so it still
    // fits the moved shape below.
    const Table t = table_of(p);
    const Built b = run_crtoby(t, KI_crtoby_solid);
    // This must come before attach_geometry, because the ill-fitting geometry has to be accepted
    // for the checker to have something to find.
    ASSERT_EQ(lenient(), 0);
    Polyhedron moved = p;
    moved.points[7] = {1.001, 1, 1};
    ASSERT_EQ(attach_geometry(moved, t, b, false), 0); // the edges' lines start at the moved point
    const auto faults = faults_of(b.body);
    // Without this the loop below would pass on an empty set and prove nothing.
    ASSERT_FALSE(faults.empty());
    // A fault may be reported on an edge or on a face at the moved vertex, so both neighbourhoods
    // are gathered. A fault elsewhere on the body fails the test.
    const std::vector<int> near = connected(b.vertices[7], KI_class_edge);
    const std::vector<int> around = connected(b.vertices[7], KI_class_face);
    for (const auto& [token, entity] : faults) {
        const bool on_edge = std::find(near.begin(), near.end(), entity) != near.end();
        const bool on_face = std::find(around.begin(), around.end(), entity) != around.end();
        EXPECT_TRUE(on_edge || on_face) << token << " on " << entity;
        EXPECT_TRUE(token == KI_fault_vertex_not_on_curve ||
                    token == KI_fault_vertex_not_on_surface ||
                    token == KI_fault_edge_not_on_surface)
            << token;
    }
}

TEST_F(Repairs, VerticesWhoseTolerancesOverlapTouch)
{
    const Built b = solid_body(cuboid({0, 0, 0}, 1, 1, 1));
    const std::vector<int> ends = connected(b.edges[0], KI_class_vertex);
    // The edge is 1 long and each end gets 0.6. Together that is 1.2, more than the distance
    // between them, so the two vertices overlap along the edge.
    double big = 0.6;
    int replacements = 0, ifail = 0;
    for (int v : ends) SETLEN(&v, &big, &replacements, &ifail);
    // Looks for this one pair alone; other faults that such large tolerances may bring are
    // allowed.
    EXPECT_EQ(faults_of(b.body).count({KI_fault_vertices_touch, b.edges[0]}), 1u);
}

TEST_F(Repairs, AnSpCurveTrimmedIsATrimmedCurveOnItsBasis)
{
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    int surface = plane(o, z), n = 0, list = 0, ifail = 0, trimmed = 0;
    const int dimension = 2, order = 2, count = 2, periodic = 0, check_box = 0;
    // A straight line from (0, 0) to (1, 1) in the plane's own two parameters, with the curve
    // parameter running from 0 to 1.
    const double points[] = {0, 0, 1, 1}, knots[] = {0, 0, 1, 1};
    CRSPCU(&surface, &dimension, &order, &count, points, knots, &periodic, &check_box, &n, &list,
           &ifail);
    const int sp = tags_of(list)[0];
    // Both values lie inside 0 to 1. At 0.25 the line is at (0.25, 0.25), which is why the first
    // coordinate of the trimmed start is expected to be 0.25.
    const double a = 0.25, e = 0.75;
    CRTRCU(&sp, &a, &e, &trimmed, &ifail);
    ASSERT_EQ(ifail, 0);
    int basis = 0, type = 0;
    double ends[6], params[2], point[3], dir[3], second[3], r1, r2;
    OUTRCU(&trimmed, &basis, ends, params, &ifail);
    EXPECT_EQ(basis, sp);
    EXPECT_NEAR(ends[0], 0.25, 1e-12);
    OUTCUR(&trimmed, &type, point, dir, second, &r1, &r2, &ifail);
    EXPECT_EQ(type, KI_curve_trimmed);
    // The basis ends at 1, so a trim up to 1.5 must be refused, not extended or cut back to the
    // end.
    const double beyond = 1.5;
    CRTRCU(&sp, &a, &beyond, &trimmed, &ifail);
    EXPECT_EQ(ifail, KI_bad_parameter);
}

} // namespace
