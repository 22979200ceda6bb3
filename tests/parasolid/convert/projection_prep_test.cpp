// The tidying of a projection's vectors and face: exact unit vectors and zeros, re-entrant curve
// ends mirrored or warned about, nearly straight or planar curves made exact, short psurface
// sides collapsed, closed curves left alone.
#include <gtest/gtest.h>

#include <cmath>

#include "gco/store/curve_records.h"
#include "parasolid/convert/projection.h"
#include "runtime/settings.h"
#include "tests/parasolid/convert/offset_test_support.h"
#include "tests/parasolid/convert/projection_test_support.h"

using namespace convert_test;
using namespace projection_test;

namespace {

// With a tolerance of 0.0001 a component near zero becomes 0 and one near unit length becomes 1,
// and the vector is never rescaled. All comparisons are exact, so a result that is merely close
// fails.
TEST(ProjectionPrep, TidyUnitVector)
{
    struct Case {
        Vec3 in;
        int rc;
        Vec3 out;
    };
    // In order: 0.99995 is 0.00005 from 1 and snaps to it; the 5 is far from 1 and stays, while
    // its tiny x is cleared; with every component under the tolerance no direction would be left,
    // so the call returns -1 and leaves the vector alone; the last case loses only its z.
    const Case cases[] = {{{0, 0, 0.99995}, 0, {0, 0, 1}},
                          {{0.00001, 0, 5}, 0, {0, 0, 5}},
                          {{0.00001, -0.00002, 0.00003}, -1, {0.00001, -0.00002, 0.00003}},
                          {{0.6, 0.8, 0}, 0, {0.6, 0.8, 0}},
                          {{0.6, 0.8, 0.00005}, 0, {0.6, 0.8, 0}}};
    for (const Case& c : cases) {
        Vec3 v = c.in;
        EXPECT_EQ(tidy_unit_vector(&v, 0.0001), c.rc);
        EXPECT_EQ(v.x, c.out.x);
        EXPECT_EQ(v.y, c.out.y);
        EXPECT_EQ(v.z, c.out.z);
    }
}

// A face whose first edge is a cubic pcurve along x with its second pole `behind` the start
// (seen along W = z) by the given amount.
struct Reentrant_Model {
    Proj_Model m{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    GCO_Pcurve* cubic = nullptr;
    // The poles lie at x = 0, -behind, 7 and 10, so a positive argument makes the curve set off
    // backwards. Four poles of degree 3 come with 6 stored knots (poles + degree - 1), the
    // outermost pair being left out.
    explicit Reentrant_Model(double behind)
    {
        m.build({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}});
        // The edge's curvid is also the index into gco_data, so the new curve must go into this
        // slot for the edge to find it.
        const int curve = m.model.rec<GCO_Edge>(m.edges[0])->curvid;
        cubic =
            nurbs(3, {0, 0, 0, 1, -behind, 0, 0, 1, 7, 0, 0, 1, 10, 0, 0, 1}, {0, 0, 0, 1, 1, 1});
        // replace the line by the cubic in the same slot
        GCO_String* old = m.model.rec<GCO_String>(curve);
        free_string(&old);
        m.model.block()->gco_data[curve].entity = cubic;
        // The header's type has to change together with the entity, since readers of the slot
        // choose the record type by it.
        m.model.block()->gco_data[curve].header->entity_type = GCO_PCURVE;
    }
};

// The limit passed is 0.05: a pole 0.02 behind the start is reflected to 0.02 in front, while one
// 0.1 behind is left in place and its position is printed.
TEST(ProjectionPrep, ReentrantEdgeCurveEndIsMirroredOrWarned)
{
    // units_factor is a global setting, so the test sets it rather than depend on what an earlier
    // test left there.
    units_factor = 1.0;
    quillon_test::Progress_Capture cap;
    {
        Reentrant_Model r(0.02);
        fix_reentrant_edge_curves(r.m.model.block()->gco_data, r.m.model.block()->num_ents,
                                  r.m.model.rec<GCO_Face>(r.m.face), {0, 0, 1}, 0.05);
        EXPECT_NEAR(r.cubic->points[4], 0.02, 1e-15);
    }
    {
        // A fresh model, because the first call has already altered the other one's curve.
        Reentrant_Model r(0.1);
        const std::string text = cap.written([&] {
            fix_reentrant_edge_curves(r.m.model.block()->gco_data, r.m.model.block()->num_ents,
                                      r.m.model.rec<GCO_Face>(r.m.face), {0, 0, 1}, 0.05);
        });
        EXPECT_EQ(r.cubic->points[4], -0.1);
        EXPECT_NE(text.find("Warning for project primitive edge curve - reentrant at"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("    -0.100000 0.000000 0.000000"), std::string::npos) << text;
    }
}

TEST(ProjectionPrep, ReentrantSurfaceEdgeWarnsWithItsOwnText)
{
    quillon_test::Progress_Capture cap;
    using offset_test::P3;
    std::vector<P3> pts;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) pts.push_back({5.0 * c, 5.0 * r, 0});
    // Row 0 now runs x = 0, -0.1, 10. The pole is 0.1 behind the start, beyond the limit of 0.05,
    // so this call must warn and change nothing.
    pts[1] = {-0.1, 0, 0}; // the first row's middle point behind its start... and its end
    GCO_Psurface* ps = offset_test::net_surface(2, 2, 3, 3, pts, {0, 0, 1, 1}, {0, 0, 1, 1});
    const std::string text = cap.written([&] {
        fix_reentrant_psurface_edges(ps, {0, 0, 1}, 0.05);
    });
    EXPECT_NE(text.find("Warning for project surface edge - reentrant at"), std::string::npos)
        << text;
    EXPECT_EQ(ps->rows[0][4], -0.1);
    // 0.02 behind: mirrored
    ps->rows[0][4] = -0.02;
    // The same psurface serves again: the first call left the pole where it was, and only the new
    // value, now within 0.05, makes this call mirror it.
    fix_reentrant_psurface_edges(ps, {0, 0, 1}, 0.05);
    EXPECT_NEAR(ps->rows[0][4], 0.02, 1e-15);
    free_psurface(&ps);
}

// Flattening of a face's edge pcurves in place.
struct Flat_Case {
    const char* name;
    std::vector<double> poles; // x, y, z, w per pole
    int expect;                // 0 unchanged, 1 straight, 2 planar
};

TEST(ProjectionPrep, NearlyStraightOrPlanarEdgeCurvesBecomeExact)
{
    units_factor = 1.0;
    // The second curve has poles 2 and 3 away from its chord, so it can only become planar. The
    // closed one strays from a plane by less than that curve does, yet must stay as it is: its
    // first and last poles coincide and give no chord.
    const Flat_Case cases[] = {
        {"off a chord by 0.005", {0, 0, 0, 1, 3, 0.005, 0, 1, 7, -0.005, 0.003, 1, 10, 0, 0, 1}, 1},
        {"off a plane by 0.005", {0, 0, 0, 1, 3, 2, 0.003, 1, 7, 3, -0.004, 1, 10, 0, 0.002, 1}, 2},
        {"out of plane", {0, 0, 0, 1, 3, 2, 0.5, 1, 7, 3, -0.4, 1, 10, 0, 0.2, 1}, 0},
        {"closed", {0, 0, 0, 1, 3, 2, 0.001, 1, 7, 3, 0.002, 1, 0, 0, 0, 1}, 0},
    };
    for (const Flat_Case& c : cases) {
        Proj_Model m({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        m.build({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}});
        const int curve = m.model.rec<GCO_Edge>(m.edges[0])->curvid;
        GCO_String* old = m.model.rec<GCO_String>(curve);
        free_string(&old);
        GCO_Pcurve* pc = nurbs(3, c.poles, {0, 0, 0, 1, 1, 1});
        m.model.block()->gco_data[curve].entity = pc;
        m.model.block()->gco_data[curve].header->entity_type = GCO_PCURVE;
        // The call returns 0 for the unchanged curves too. The poles are read through pc
        // afterwards, so the curve has to be altered in place and not replaced in its slot.
        EXPECT_EQ(flatten_planar_face_curves(m.model.block()->gco_data, m.model.block()->num_ents,
                                             m.face),
                  0);
        const double* P = pc->points;
        // Coordinate x of pole k relative to pole 0, so that the tests below are for a line or
        // plane through the first pole.
        auto d = [&](int k, int x) { return P[4 * k + x] - P[x]; };
        if (c.expect == 0) {
            for (size_t k = 0; k < c.poles.size(); ++k) EXPECT_EQ(P[k], c.poles[k]) << c.name;
            continue;
        }
        // every pole on the line (cross product with the chord 0) or plane (triple product 0)
        const double chord[3] = {d(3, 0), d(3, 1), d(3, 2)};
        for (int k = 1; k < 3; ++k) {
            // The cross product's length is the chord's length times the pole's distance from it.
            // For the first curve as given, pole 1 yields 10 * 0.005 = 0.05, far above the 1e-12
            // allowed.
            const double cx = chord[1] * d(k, 2) - chord[2] * d(k, 1),
                         cy = chord[2] * d(k, 0) - chord[0] * d(k, 2),
                         cz = chord[0] * d(k, 1) - chord[1] * d(k, 0);
            if (c.expect == 1) {
                EXPECT_NEAR(std::sqrt(cx * cx + cy * cy + cz * cz), 0.0, 1e-12) << c.name;
            } else {
                // k = 1 pairs with pole 2 and k = 2 with pole 1. For the second curve as given the
                // triple product at k = 1 is about -0.18; it vanishes only when all four poles
                // share a plane.
                const int o = 3 - k; // the other inner pole
                EXPECT_NEAR(cx * d(o, 0) + cy * d(o, 1) + cz * d(o, 2), 0.0, 1e-11) << c.name;
            }
        }
        EXPECT_EQ(P[0], 0.0); // the first pole stays
    }
}

// Row 1 reaches at most about 0.0081 from its first pole, under the limit of 0.01, so its three
// poles must all land on (5, 10, 0). Row 0 is 10 long and must not collapse.
TEST(ProjectionPrep, ShortPsurfaceSideCollapsesToItsFirstPoint)
{
    using offset_test::P3;
    std::vector<P3> pts = {{0, 0, 0},  {5, 0, 0},      {10, 0, 0},
                           {5, 10, 0}, {5.004, 10, 0}, {5.008, 10.001, 0}};
    GCO_Psurface* ps = offset_test::net_surface(2, 1, 3, 2, pts, {0, 0, 1, 1}, {0, 1});
    EXPECT_EQ(flatten_psurface_boundary(ps, 0.01), 0);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(ps->rows[1][4 * c], 5.0, 1e-12);
        EXPECT_NEAR(ps->rows[1][4 * c + 1], 10.0, 1e-12);
    }
    EXPECT_EQ(ps->rows[0][4], 5.0); // a straight side stays on its line
    free_psurface(&ps);
}

// Runs the whole conversion and then reads the primitive's own record back from the model, which
// shows that the tidied vectors are written there and not just used in a local copy.
TEST(ProjectionPrep, VectorsOfThePrimitiveAreTidiedInPlace)
{
    units_factor = 1.0;
    Proj_Model m({0, 0, 10}, {1, 0, 0}, {0, 1, 0});
    m.build({rectangle(10)});
    // The direction carries both flaws at once: 0.00001 must become 0 and -0.99995 must become -1,
    // so snapping works for negative components as well.
    m.add_primitive(m.face, {0.00001, 0, -0.99995}, {{0, 0, 0}, {1, 0.00002, 0}, {0, 1, 0}});
    Result r;
    GCO_Block* b = m.model.block();
    ASSERT_EQ(
        projection_to_brep(&b->gco_data[m.prim], b->gco_data, b->num_ents, &r.slots, &r.count), 0);
    EXPECT_EQ(m.proj()->proj_dir.x, 0.0);
    EXPECT_EQ(m.proj()->proj_dir.z, -1.0);
    EXPECT_EQ(m.proj()->proj_plane.x_axis.y, 0.0);
}

} // namespace
