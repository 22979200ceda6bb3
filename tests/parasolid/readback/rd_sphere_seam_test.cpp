// Sphere seam turn: faces near a pole side turn the sphere's frame to the middle of their v range
// (plus half a turn from the high side) and tilt it by 0.05 of the u range; other faces leave it.
#include <gtest/gtest.h>

#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/readback/rd_sphere_seam.h"
#include "runtime/settings.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using namespace fixer_test;

constexpr double PI = 3.14159265358979323846;

// The frame turned by hand from X = (1,0,0), Z = (0,0,1).
void expected_frame(double angle, Vec3* x, Vec3* z)
{
    const double t = 0.05 * PI;
    const Vec3 x1{std::cos(angle), std::sin(angle), 0.0};
    *x = {std::cos(t) * x1.x, std::cos(t) * x1.y, -std::sin(t)};
    *z = {std::sin(t) * x1.x, std::sin(t) * x1.y, std::cos(t)};
}

void expect_vec(const Vec3& a, const Vec3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

TEST(Sphere_Seam, TheFrameTurnsAboutTheAxisThenTiltsByAFractionOfTheURange)
{
    for (double angle : {0.0, PI / 2, 2.0}) {
        GCO_Sphere* s = surface_test::sphere(5.0);
        rotate_sphere_frame(s, angle, PI);
        Vec3 x, z;
        expected_frame(angle, &x, &z);
        expect_vec(s->reference_axis, x);
        expect_vec(s->centre_vector, z);
        EXPECT_DOUBLE_EQ(s->radius, 5.0);
        free_sphere(&s);
    }
}

TEST(Sphere_Seam, AFaceTouchingAPoleSideTurnsItsSphereOtherFacesLeaveIt)
{
    struct Case {
        double u0, v0, u1, v1;
        bool turned;
        double angle;
    } cases[] = {
        {-1.55, 1.0, -1.0, 2.0, true, 1.5},    // low u side: the middle of v
        {1.0, 1.0, 1.55, 2.0, true, 1.5 + PI}, // high u side: plus half the v range
        {-0.5, 1.0, 0.5, 2.0, false, 0.0},     // touches neither side
        {-1.55, 0.1, -1.0, 6.0, false, 0.0},   // covers more than 0.9 of v
        {-1.57, 1.0, 1.57, 2.0, false, 0.0},   // covers more than 0.9 of u
    };
    for (const Case& c : cases) {
        Model m;
        const int surface = m.add(GCO_SPHERE, surface_test::sphere(2.0));
        const int f = m.face(surface, {4}, {0, 0, 0, 0}, {1, 1, 1, 1});
        GCO_Face* face = m.rec<GCO_Face>(f);
        face->edgecurve[0] = uv_line(c.u0, c.v0, c.u1, c.v0);
        face->edgecurve[1] = uv_line(c.u1, c.v0, c.u1, c.v1);
        face->edgecurve[2] = uv_line(c.u1, c.v1, c.u0, c.v1);
        face->edgecurve[3] = uv_line(c.u0, c.v1, c.u0, c.v0);
        EXPECT_EQ(rotate_sphere_face_seam(f, &m.b), 0);
        Vec3 x{1, 0, 0}, z{0, 0, 1};
        if (c.turned) expected_frame(c.angle, &x, &z);
        SCOPED_TRACE(c.u0);
        expect_vec(m.rec<GCO_Sphere>(surface)->reference_axis, x);
        expect_vec(m.rec<GCO_Sphere>(surface)->centre_vector, z);
        EXPECT_NE(face->edgecurve[0], nullptr); // curves the face had stay
    }
}

// A sphere of radius 5 about the origin as a psurface: a half circle from pole to pole through
// +x, revolved about z (u along the half circle, v round the axis).
GCO_Psurface* spherical_psurface(double turn)
{
    const double zero[3] = {0, 0, 0};
    const double orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0}; // the arc's plane holds the z axis
    GCO_Conic* half = create_conic(GCO_CONIC_ARC, zero, 5.0, -PI / 2, PI / 2, orient);
    GCO_Srev* srev = surface_test::srev_about_z(GCO_CONIC, half, 0.0, turn);
    GCO_Psurface* ps = nullptr;
    EXPECT_EQ(srev_to_psurface(srev, 1e-6, &ps), 0);
    free_srevolution(&srev);
    return ps;
}

TEST(Sphere_Seam, ASphericalPsurfaceIsTurnedAsItsSphereAndAnOpenOneIsLeft)
{
    units_factor = 1.0;
    GCO_Psurface* ps = spherical_psurface(2 * PI);
    ASSERT_NE(ps, nullptr);
    UvBox box{};
    psurface_uv_box(ps, &box);
    rotate_sphere_like_psurface(ps, 1.0, PI);
    // still the sphere, its poles tilted off the z axis by 0.05 of the u range
    const double uv[6] = {box.umin, box.vmin, 0.5 * (box.umin + box.umax),
                          box.vmin, box.umax, 0.5 * (box.vmin + box.vmax)};
    double P[9];
    ASSERT_EQ(eval_psurface_pts(ps, 3, uv, P), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(std::sqrt(P[3 * k] * P[3 * k] + P[3 * k + 1] * P[3 * k + 1] +
                              P[3 * k + 2] * P[3 * k + 2]),
                    5.0, 1e-6)
            << k;
    EXPECT_NEAR(std::fabs(P[2]), 5.0 * std::cos(0.05 * PI), 1e-6);
    EXPECT_NEAR(std::fabs(P[8]), 5.0 * std::cos(0.05 * PI), 1e-6);
    free_psurface(&ps);

    // half a turn: not closed in v, so not turned
    GCO_Psurface* open = spherical_psurface(PI);
    ASSERT_NE(open, nullptr);
    GCO_Psurface* before = copy_psurface(&open);
    rotate_sphere_like_psurface(open, 1.0, PI);
    ASSERT_EQ(open->ncols * open->nrows, before->ncols * before->nrows);
    for (int k = 0; k < 4 * open->ncols * open->nrows; ++k)
        EXPECT_EQ(open->rows[0][k], before->rows[0][k]) << k;
    free_psurface(&open);
    free_psurface(&before);
}

} // namespace
