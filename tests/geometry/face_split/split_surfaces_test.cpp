// Surfaces of the pieces of a split face: a copy cut to each side of the line.
#include "geometry/face_split/split_surfaces.h"

#include <gtest/gtest.h>

#include "gco/store/surface_records.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/geometry/face_split/face_split_fixtures.h"

using namespace split_test;

namespace {

// S(u, v) = (u, v, u v / 10 + v^2) over u in [0, 10], v in [0, 2], cubic with inner knots.
GCO_Psurface* ten_wide()
{
    const std::vector<double> U = stored_knots(3, 10, {2.5, 5, 7.5}), V = stored_knots(3, 2, {1});
    const std::vector<double> gu = greville(3, U), gv = greville(3, V);
    return make_net(3, 3, U, V, [&](int i, int j) {
        return std::vector<double>{gu[j], gv[i], gu[j] * gv[i] / 10.0};
    });
}

} // namespace

TEST(MakeSplitFaceSurface, EachSideCutAndStartedAtZero)
{
    struct Case {
        int side, e;
        double c;
        UvBox box;       // of the new surface
        double shift[2]; // start of its range in the old parameters
    } cases[] = {
        {1, 1, 4.0, {0, 0, 4, 2}, {0, 0}},
        {2, 1, 4.0, {0, 0, 6, 2}, {4, 0}},
        {1, 2, 0.5, {0, 0, 10, 0.5}, {0, 0}},
        {2, 2, 0.5, {0, 0, 10, 1.5}, {0, 0.5}},
    };
    for (const Case& k : cases) {
        Model m;
        const int ps = m.add(GCO_PSURFACE, ten_wide());
        m[ps].header->layer_number = 7;
        const int before = m.next;
        int id = -1;
        double shift[2] = {-1, -1};
        ASSERT_EQ(make_split_face_surface(k.side, k.e, k.c, &m.b, &m.next, ps, &id, shift), 0);
        EXPECT_EQ(id, before);
        EXPECT_EQ(m.next, before + 1);
        EXPECT_EQ(m.type(id), GCO_PSURFACE);
        EXPECT_EQ(m[id].header->layer_number, 7);
        EXPECT_EQ(m[id].he_id, m[ps].he_id);
        UvBox b{};
        surface_uv_box(m.slots(), id, &b);
        EXPECT_NEAR(b.umin, k.box.umin, 1e-12);
        EXPECT_NEAR(b.umax, k.box.umax, 1e-12);
        EXPECT_NEAR(b.vmin, k.box.vmin, 1e-12);
        EXPECT_NEAR(b.vmax, k.box.vmax, 1e-12);
        EXPECT_EQ(shift[0], k.shift[0]);
        EXPECT_EQ(shift[1], k.shift[1]);
        // the new surface at (u, v) is the old one at (u, v) + shift
        const double uv[2] = {0.3 * b.umax, 0.7 * b.vmax};
        const double old_uv[2] = {uv[0] + shift[0], uv[1] + shift[1]};
        double P[3], Q[3];
        ASSERT_EQ(eval_surface_pts(m.slots(), id, 1, uv, P), 0);
        ASSERT_EQ(eval_surface_pts(m.slots(), ps, 1, old_uv, Q), 0);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(P[c], Q[c], 1e-12);
    }
}

TEST(MakeSplitFaceSurface, RefusedKindsAndFailedCutsMakeNothing)
{
    Model m;
    const int plane = m.add(GCO_PLANE, plane_xy());
    const int ps = m.add(GCO_PSURFACE, ten_wide());
    const int before = m.next;
    int id = -1;
    double shift[2];
    EXPECT_EQ(make_split_face_surface(1, 1, 0.5, &m.b, &m.next, plane, &id, shift), -1);
    EXPECT_EQ(make_split_face_surface(1, 3, 0.5, &m.b, &m.next, ps, &id, shift), -1);
    EXPECT_EQ(m.next, before);
    // a range too short for the psurface cut
    Log_Capture log;
    EXPECT_EQ(make_split_face_surface(1, 1, 1e-6, &m.b, &m.next, ps, &id, shift), -1);
    EXPECT_EQ(log.text(), "Error in trimming of split surface\n");
    EXPECT_EQ(id, before);
    EXPECT_EQ(m.next, before);
    EXPECT_EQ(m[before].header, nullptr);
    EXPECT_EQ(m[before].entity, nullptr);
}

TEST(MakeSplitFaceSurface, TabulatedCylinderKeepsItsParameters)
{
    Model m;
    GCO_Pcurve* gen = uv_line(0, 0, 4, 0); // the generator: x from 0 to 4 over 0 .. 1
    GCO_String* axis = line_string(0, 0, 0, 0, 0, 2);
    const int tc = m.add(GCO_TCYLINDER, create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 2.0, GCO_STRING,
                                                         &axis, GCO_PCURVE, &gen));
    free_string(&axis);
    free_pcurve(&gen);
    int id = -1;
    double shift[2];
    ASSERT_EQ(make_split_face_surface(2, 1, 0.25, &m.b, &m.next, tc, &id, shift), 0);
    UvBox b{};
    surface_uv_box(m.slots(), id, &b);
    EXPECT_NEAR(b.umin, 0.25, 1e-12);
    EXPECT_NEAR(b.umax, 1.0, 1e-12);
    EXPECT_EQ(shift[0], 0.25);
    ASSERT_EQ(make_split_face_surface(1, 2, 1.5, &m.b, &m.next, tc, &id, shift), 0);
    surface_uv_box(m.slots(), id, &b);
    EXPECT_NEAR(b.vmax, 1.5, 1e-12);
    EXPECT_EQ(shift[1], 0.0);
}

TEST(CopyPartialPsurface, ReducedNetOnlyWhereTheExactTrimFails)
{
    // Cubic, ten columns over u 0 .. 7 (inner knots 1 .. 6): counted from the fifth knot, three
    // columns lie below u = 4.5; counted down from the eighth, one above 4.50001.
    const std::vector<double> U = stored_knots(3, 7, {1, 2, 3, 4, 5, 6}),
                              V = stored_knots(1, 1, {});
    const std::vector<double> gu = greville(3, U);
    GCO_Psurface* ps = make_net(3, 1, U, V, [&](int i, int j) {
        return std::vector<double>{gu[j], double(i), 0};
    });
    struct Case {
        double u_lo, u_hi;
        int ncols;
    } cases[] = {
        {4.5, 7.0, 10},    // the reduced net trims: the whole surface is copied
        {4.5, 4.50001, 6}, // too short to trim: the reduced net (one column above too) stays
        {0.0, 7.0, 10},    // nothing outside: the whole surface
    };
    for (const Case& k : cases) {
        GCO_Psurface* c = copy_partial_psurface(ps, k.u_lo, k.u_hi, 0, 1);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->ncols, k.ncols) << k.u_hi;
        if (k.ncols == 6) {
            EXPECT_EQ(c->uknots[0], 1.0);
        }
        free_psurface(&c);
    }
    ps->kind = 's'; // kinds without knots are copied whole
    GCO_Psurface* c = copy_partial_psurface(ps, 4.5, 7, 0, 1);
    EXPECT_EQ(c->ncols, 10);
    free_psurface(&c);
    free_psurface(&ps);
    testing::internal::CaptureStdout();
    EXPECT_EQ(copy_partial_psurface(nullptr, 0, 1, 0, 1), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("%GCO_ERR% 1 in Function "
                                                          "[copy_partial_psurface]"),
              std::string::npos);
}
