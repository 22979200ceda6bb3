// A small face group with tcyl and plane faces, ordered by the constraint
// ordering and solved through the group pass, so that both solvers are
// reached the way the fixer reaches them.
#include <gtest/gtest.h>

#include <cmath>

#include "fixer/constraints/constraint_ordering.h"
#include "fixer/constraints/fix_group_dispatch.h"
#include "fixer/solvers/surface_solvers.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/fixer/solvers/tcyl_fixtures.h"

using namespace tcyl_test;

TEST(TcylPlaneGroup, IdenticalPairsAreOrderedAndEachSecondIsMovedOntoTheFirst)
{
    // Faces 0 and 1: the plane z = 0 framed two ways, face 0 0.0005 above.
    // Faces 2 and 3: the half tube of radius 2 about (3, 0, z), face 2's
    // circle 1e-4 off. Each pair shares one edge and names the other as the
    // same surface (type 1).
    Scene s;
    const int pa = s.surface(GCO_PLANE, plane_z(0.0005));
    const int pb = s.surface(GCO_PLANE, plane_at({4, 4, 0}, {0, 1, 0}, {-1, 0, 0}));
    const int ta =
        s.surface(GCO_TCYLINDER, tcyl_on({3, 0, 0}, {3, 0, 10}, GCO_CONIC,
                                         arc_in({1e-4, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 0, kPi)));
    const int tb =
        s.surface(GCO_TCYLINDER, tcyl_on({3, 0, 0}, {3, 0, 10}, GCO_CONIC,
                                         arc_in({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 0, kPi)));
    const int v0 = s.vertex(0, 0, 0.0005), v1 = s.vertex(2, 0, 0.0005);
    const int flat = s.line(v0, v1, pa, pb);
    const int w0 = s.vertex(5.0001, 0, 4), w1 = s.vertex(5.0001, 0, 6);
    const int ruling = s.line(w0, w1, ta, tb);
    s.edges[ruling].side1 = s.edges[ruling].side2 = 1;
    s.face({flat});
    s.face({flat});
    s.face({ruling});
    s.face({ruling});
    s.records({pa, pb, ta, tb});
    give(&s.rec[0], {towards(CONSTRAINT_IDENTICAL, 1, pb)});
    give(&s.rec[1], {towards(CONSTRAINT_IDENTICAL, 0, pa)});
    give(&s.rec[2], {towards(CONSTRAINT_IDENTICAL, 3, tb)});
    give(&s.rec[3], {towards(CONSTRAINT_IDENTICAL, 2, ta)});

    const Fix_Group_Solvers saved = fix_group_solvers;
    install_surface_solvers();
    Fix_Context c = s.context();
    const int group[4] = {0, 1, 2, 3};
    int order[4] = {-1, -1, -1, -1};
    ASSERT_EQ(order_surface_constraints(&s.m.b, c.face_data, c.edge_data, c.vertex_data, s.rec,
                                        group, 4, kFixTol, order),
              0);
    EXPECT_EQ(solve_fix_group(&s.m.b, s.rec, c.face_data, c.edge_data, c.vertex_data, 4, order,
                              kGapTol, kFixTol),
              0);
    fix_group_solvers = saved;

    // Whichever of a pair came second now is the first.
    const GCO_Plane *A = s.m.rec<GCO_Plane>(pa), *B = s.m.rec<GCO_Plane>(pb);
    EXPECT_EQ(A->d, B->d);
    EXPECT_EQ(A->c, B->c);
    EXPECT_NEAR(s.at(v0).z, 0.0, 1e-12);
    EXPECT_NEAR(s.at(v1).z, 0.0, 1e-12);
    for (double u : {0.0, 1.0, 3.0})
        for (double v : {0.0, 1.0}) {
            const double uv[2] = {u, v};
            double P[3], Q[3];
            ASSERT_EQ(eval_tcyl_pts(s.m.rec<GCO_Tcyl>(ta), 1, uv, P), 0);
            ASSERT_EQ(eval_tcyl_pts(s.m.rec<GCO_Tcyl>(tb), 1, uv, Q), 0);
            EXPECT_NEAR(distance(v3(P), v3(Q)), 0.0, 1e-12) << u << " " << v;
        }
    for (int v : {w0, w1}) {
        EXPECT_NEAR(off_surface(&s.m.b, ta, s.at(v)), 0.0, 1e-9);
        EXPECT_NEAR(off_surface(&s.m.b, tb, s.at(v)), 0.0, 1e-9);
    }
}
