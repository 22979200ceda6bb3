// The face repairs before CATIA V4 output: knots a psurface does not need removed, (u,v) curves
// just outside their surface's box brought onto it, two-edge faces on one another closed up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixer/repair/psurf_side_projection.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/prep/face_output_checks.h"
#include "tests/parasolid/prep/polygon_faces.h"
#include "tests/support/surface_kernel_fixtures.h"

namespace {

using polygon_faces::Polygon_Solid;
using surface_test::make_net;

// A bicubic Bezier patch over [0, 1]^2 with a gentle bump, rational when w11 differs from 1.
GCO_Psurface* bezier_patch(double w11 = 1.0)
{
    // Four cubic poles take six knots here (poles + degree - 1), so each end knot stands three
    // times, not four.
    const std::vector<double> K = {0, 0, 0, 1, 1, 1};
    return make_net(
        3, 3, K, K,
        [&](int i, int j) {
            const double w = i == 1 && j == 1 ? w11 : 1.0;
            return std::vector<double>{1.0 * j, 1.0 * i, std::sin(0.7 * i + 0.4 * j), w};
        },
        w11 != 1.0);
}

// Samples a 5 by 5 grid at quarter steps, both ends included, as 75 numbers in a fixed order, so
// that two calls can be compared entry by entry. EXPECT does not stop on a failed evaluation, so
// the length stays the same.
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

// Inserting knots does not change a surface, so each inserted knot is superfluous and the
// reduction has to come back to the plain Bezier net.
TEST(ReduceKnotMultiplicity, KnotsTheShapeDoesNotNeedGoAndTheShapeStays)
{
    struct Case {
        const char* name;
        double w11;
        // Values and multiplicities run in parallel: {0.25, 0.75} with {2, 1} inserts 0.25 twice
        // and 0.75 once.
        std::vector<double> u_values; // inserted into a Bezier patch
        std::vector<int> u_mults;
        std::vector<double> v_values;
        std::vector<int> v_mults;
    };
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
        // In the first two cases the v lists are empty: the count is 0, data() may be null, and
        // the call still has to return 0.
        ASSERT_EQ(add_psurface_knots_v(ps, c.v_values.data(), c.v_mults.data(),
                                       static_cast<int>(c.v_values.size())),
                  0);
        EXPECT_EQ(reduce_knot_multiplicity(ps, 1e-9), 0);
        // Each inserted knot adds one column (u) or one row (v): in the third case the net grows
        // from 4 by 4 to 7 columns and 6 rows before it comes back.
        EXPECT_EQ(ps->ncols, 4);
        EXPECT_EQ(ps->nrows, 4);
        const std::vector<double> K = {0, 0, 0, 1, 1, 1};
        EXPECT_EQ(std::vector<double>(ps->uknots, ps->uknots + 6), K);
        EXPECT_EQ(std::vector<double>(ps->vknots, ps->vknots + 6), K);
        const std::vector<double> after = samples(ps);
        for (size_t k = 0; k < before.size(); ++k) EXPECT_NEAR(after[k], before[k], 1e-9);
        free_psurface(&ps);
    }
}

TEST(ReduceKnotMultiplicity, AKnotWhereTheSurfaceCreasesStays)
{
    // Two cubic spans in u: flat up to u = 1, rising after it.
    const std::vector<double> U = {0, 0, 0, 1, 1, 1, 2, 2, 2}, V = {0, 1};
    // At u = 1 the z step between neighbouring poles jumps from 0 to 2 while the x step stays 1,
    // so the tangent breaks there. Going from three copies of a knot to two needs a continuous
    // tangent in a cubic, so none of the three may go.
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
    // A kind that is not reduced gives 0, not an error, even with a tolerance as wide as the patch
    // itself.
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
    // The limit is 1e-4 * 2 = 2e-4: the first curve is out by 1e-4 and 5e-5, this one by 1e-3.
    f->edgecurve[1] = brep_fixtures::uv_segment(-1e-3, 1.5, 1.0, 1.5);
    b.put(0, GCO_FACE, f);
    EXPECT_EQ(repair_face_uv_edges(&b.b, 0), 1);
    // A curve point takes four numbers, so points[4] is the u of the second point.
    EXPECT_DOUBLE_EQ(f->edgecurve[0]->points[0], 0.0);
    EXPECT_DOUBLE_EQ(f->edgecurve[0]->points[4], 2.0);
    EXPECT_DOUBLE_EQ(f->edgecurve[1]->points[0], -1e-3);
    // Slot 1 holds the surface, so the record there is of the wrong kind.
    EXPECT_EQ(repair_face_uv_edges(&b.b, 1), -1) << "no face";
}

TEST(CheckTwoEdgeFace, TwoEdgesOnOneAnotherCloseUpAndPartingEdgesStay)
{
    {
        Polygon_Solid m({{0, 0}, {10, 0}});
        EXPECT_EQ(check_two_edge_face(m.b.block(), m.solid, m.face, 1e-3), 0);
        // The status is 0 whether the face closes up or stays, so only the face count tells the
        // two apart.
        EXPECT_EQ(brep_face_count(m.b.rec<GCO_Brep>(m.solid)), 0u) << "the face is gone";
    }
    {
        Polygon_Solid m({{0, 0}, {10, 0}});
        // The second edge bows out to y = 3.
        const double bow[9] = {10, 0, 0, 5, 3, 0, 0, 0, 0};
        GCO_Edge* e = m.b.rec<GCO_Edge>(m.edges[1]);
        GCO_String* s = m.b.rec<GCO_String>(e->curvid);
        // This clears the local pointer at most. The slot keeps the old address until the new
        // string is put in, so nothing may read the slot between the two steps.
        free_string(&s);
        m.b.block()->gco_data[e->curvid].entity =
            create_string(GCO_STRING_POINT_ARRAY, 3, bow, GCO_STRING_END);
        // The ends still meet, but the edges part by 3 in the middle, far beyond the tolerance of
        // 1e-3.
        EXPECT_EQ(check_two_edge_face(m.b.block(), m.solid, m.face, 1e-3), 0);
        EXPECT_EQ(brep_face_count(m.b.rec<GCO_Brep>(m.solid)), 1u);
        // An edge id outside the block cannot be checked.
        m.b.rec<GCO_Face>(m.face)->edgeptr[1] = 999;
        EXPECT_EQ(check_two_edge_face(m.b.block(), m.solid, m.face, 1e-3), -1);
    }
}

} // namespace
