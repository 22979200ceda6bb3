// The face repairs before CATIA V4 output: knots a psurface does not need removed, (u,v) curves
// just outside their surface's box brought onto it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixer/repair/psurf_side_projection.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/prep/repairs/face_output_checks.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::make_net;

// A bicubic Bezier patch over [0, 1]^2 with a gentle bump, rational when w11 differs from 1.
GCO_Psurface* bezier_patch(double w11 = 1.0)
{
    // Knot vectors here leave out the outermost knot at either end, so a direction has knots -
    // degree + 1 control points: 6 - 3 + 1 = 4, the 4 x 4 net of one cubic patch.
    const std::vector<double> K = {0, 0, 0, 1, 1, 1};
    return make_net(
        3, 3, K, K,
        [&](int i, int j) {
            const double w = i == 1 && j == 1 ? w11 : 1.0;
            return std::vector<double>{1.0 * j, 1.0 * i, std::sin(0.7 * i + 0.4 * j), w};
        },
        w11 != 1.0);
}

// Evaluates a 5 x 5 grid in steps of 0.25, which spans the domain just when it is [0, 1] in both
// directions. The 75 coordinates come out in a fixed order, so two results can be compared entry
// by entry.
std::vector<double> samples(const GCO_Psurface* ps)
{
    std::vector<double> out;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            const double uv[2] = {0.25 * i, 0.25 * j};
            double P[3];
            EXPECT_EQ(eval_psurface_pts(ps, 1, uv, P), 0);
            out.insert(out.end(), P, P + 3);
        }
    return out;
}

// Inserting knots refines the net without changing the surface, so removal has a known answer: the
// 4 x 4 net and end knots the patch started with.
TEST(ReduceKnotMultiplicity, KnotsTheShapeDoesNotNeedGoAndTheShapeStays)
{
    struct Case {
        const char* name;
        double w11;
        std::vector<double> u_values; // inserted into a Bezier patch
        std::vector<int> u_mults;
        std::vector<double> v_values;
        std::vector<int> v_mults;
    };
    // The third case adds 2 + 1 columns and 2 rows, growing the net from 4 x 4 to 7 columns by 6
    // rows before the reduction. An empty list inserts nothing in that direction.
    const Case cases[] = {
        {"one u knot", 1.0, {0.5}, {1}, {}, {}},
        {"a u knot of full multiplicity", 1.0, {0.3}, {3}, {}, {}},
        {"knots in both directions", 1.0, {0.25, 0.75}, {2, 1}, {0.5}, {2}},
        {"a rational net", 0.6, {0.4}, {2}, {0.6}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GCO_Psurface* ps = bezier_patch(c.w11);
        const std::vector<double> before = samples(ps);
        ASSERT_EQ(add_psurface_knots_u(ps, c.u_values.data(), c.u_mults.data(),
                                       static_cast<int>(c.u_values.size())),
                  0);
        ASSERT_EQ(add_psurface_knots_v(ps, c.v_values.data(), c.v_mults.data(),
                                       static_cast<int>(c.v_values.size())),
                  0);
        EXPECT_EQ(reduce_knot_multiplicity(ps, 1e-9), 0);
        EXPECT_EQ(ps->ncols, 4);
        EXPECT_EQ(ps->nrows, 4);
        const std::vector<double> K = {0, 0, 0, 1, 1, 1};
        EXPECT_EQ(std::vector<double>(ps->uknots, ps->uknots + 6), K);
        EXPECT_EQ(std::vector<double>(ps->vknots, ps->vknots + 6), K);
        const std::vector<double> after = samples(ps);
        // Comparing points as well as knots matters: a net of the right size with wrongly placed
        // control points would pass the checks above.
        for (size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(after[k], before[k], 1e-9);
        free_psurface(&ps);
    }
}

TEST(ReduceKnotMultiplicity, AKnotWhereTheSurfaceCreasesStays)
{
    // Two cubic spans in u: flat up to u = 1, rising after it.
    const std::vector<double> U = {0, 0, 0, 1, 1, 1, 2, 2, 2}, V = {0, 1};
    // Column 3 is the joint at u = 1. The control points beside it give a z slope of 3 * 0 = 0
    // before and 3 * 2 = 6 after, so the knot needs its full multiplicity of 3; dropping one copy
    // would round the crease. The 9 knots give 9 - 3 + 1 = 7 columns.
    GCO_Psurface* ps = make_net(3, 1, U, V, [](int i, int j) {
        return std::vector<double>{1.0 * j, 1.0 * i, j <= 3 ? 0.0 : 2.0 * (j - 3)};
    });
    EXPECT_EQ(reduce_knot_multiplicity(ps, 1e-6), 0);
    EXPECT_EQ(ps->ncols, 7);
    EXPECT_EQ(std::vector<double>(ps->uknots, ps->uknots + 9), U);
    free_psurface(&ps);
}

TEST(ReduceKnotMultiplicity, OtherKindsAreLeft)
{
    const double pts[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    GCO_Psurface* ps = create_psurface(GCO_PSURFACE_BSPLINE, 1, 1, 2, 2, pts, 0.0);
    // A surface of a kind the reduction does not handle counts as success, not as an error.
    EXPECT_EQ(reduce_knot_multiplicity(ps, 1.0), 0);
    EXPECT_EQ(ps->ncols, 2);
    free_psurface(&ps);
}

TEST(RepairFaceUvEdges, PointsJustOutsideAnOpenSurfaceAreMovedOntoItsBox)
{
    surface_test::Block b(2);
    const std::vector<double> K = {0, 0, 0, 2, 2, 2};
    b.put(1, GCO_PSURFACE, make_net(3, 3, K, K, [](int i, int j) {
              return std::vector<double>{1.0 * j, 1.0 * i, 0.0};
          }));
    GCO_Face* f = surface_test::make_face(1, {2}, {0, 0});
    // Within a ten-thousandth of the range (2): moved. Farther: left.
    f->edgecurve[0] = brep_fixtures::uv_segment(-1e-4, 0.5, 2.0 + 5e-5, 0.5);
    // The allowance is 2 * 1e-4 = 2e-4. The first curve overshoots by 1e-4 and 5e-5 and is moved
    // at both ends; this one is out by 1e-3 and must keep its value.
    f->edgecurve[1] = brep_fixtures::uv_segment(-1e-3, 1.5, 1.0, 1.5);
    b.put(0, GCO_FACE, f);
    EXPECT_EQ(repair_face_uv_edges(&b.b, 0), 1);
    EXPECT_DOUBLE_EQ(f->edgecurve[0]->points[0], 0.0);
    EXPECT_DOUBLE_EQ(f->edgecurve[0]->points[4], 2.0);
    EXPECT_DOUBLE_EQ(f->edgecurve[1]->points[0], -1e-3);
    // Slot 1 holds the psurface, so the id is valid but its type is wrong.
    EXPECT_EQ(repair_face_uv_edges(&b.b, 1), -1) << "no face";
}

} // namespace

namespace {

// A uniform bicubic net of 8 x 8 spans, gently waved.
GCO_Psurface* waved_net()
{
    // Thirteen knots of degree 3 give 11 control points each way, with seven simple interior
    // knots, 1 to 7, as candidates for removal.
    const std::vector<double> knots = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8};
    return make_net(3, 3, knots, knots, [](int i, int j) {
        return std::vector<double>{1.0 * j, 1.0 * i,
                                   0.8 * std::sin(0.6 * j + 0.1) * std::cos(0.45 * i)};
    });
}

// Compares the surfaces at equal (u,v), at quarter steps over [0, 8], so a shift of the
// parametrisation counts as movement even where the shape agrees.
double largest_move(const GCO_Psurface* a, const GCO_Psurface* b)
{
    double worst = 0.0;
    for (int i = 0; i <= 32; ++i)
        for (int j = 0; j <= 32; ++j) {
            const double uv[2] = {i / 4.0, j / 4.0};
            double P[3], Q[3];
            EXPECT_EQ(eval_psurface_pts(a, 1, uv, P), 0);
            EXPECT_EQ(eval_psurface_pts(b, 1, uv, Q), 0);
            worst = std::max(worst, std::hypot(P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]));
        }
    return worst;
}

TEST(ReduceKnotMultiplicity, ASimpleKnotGoesOnlyWhenTheSurfaceMovesLessThanTheTolerance)
{
    struct Case {
        double tol;
        int columns;
    };
    // At 1e-3 one of the seven u knots can go, leaving 10 columns; at 1e-4 none can. The v
    // direction keeps its 11 rows in both cases.
    for (const Case c : {Case{1e-3, 10}, Case{1e-4, 11}}) {
        SCOPED_TRACE(c.tol);
        // The reduction edits the net in place, so an untouched twin is built to measure against.
        GCO_Psurface* original = waved_net();
        GCO_Psurface* ps = waved_net();
        EXPECT_EQ(reduce_knot_multiplicity(ps, c.tol), 0);
        EXPECT_EQ(ps->ncols, c.columns);
        EXPECT_EQ(ps->nrows, 11);
        EXPECT_LE(largest_move(original, ps), c.tol);
        free_psurface(&ps);
        free_psurface(&original);
    }
}

} // namespace
