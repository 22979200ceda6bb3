/*
 * Checks conversions between NURBS patches and planes, tabulated cylinders, surfaces of revolution
 * and analytic surfaces, including the refusals. A test builds a surface with the shared fixtures,
 * converts it, and compares coefficients, poles or evaluated points with hand values or with the
 * surface it started from. The round trips turn a surface of revolution into a net at a fine
 * tolerance and recognise it again at a coarser one. A refusal shows as -1, in several tests
 * together with a null result pointer. Records are released by the matching free call unless a
 * Block has taken them over.
 */
#include "geometry/surfaces/conversion/surface_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// Builds a patch of degree 1 in both directions from its four corners. The first digit of a name
// is the row (v) and the second the column (u), so p01 is the far end of row 0. The caller frees
// the net.
GCO_Psurface* bilinear(const std::vector<double>& p00, const std::vector<double>& p01,
                       const std::vector<double>& p10, const std::vector<double>& p11)
{
    return make_net(1, 1, {0, 1}, {0, 1}, [&](int i, int j) {
        return i == 0 ? (j == 0 ? p00 : p01) : (j == 0 ? p10 : p11);
    });
}

TEST(PsurfaceToPlane, BilinearPatches)
{
    const double tol = 1e-6;
    GCO_Plane* pl = nullptr;
    // row 0 collapsed (e1 = 0): normal from e2 x e3, u direction from e3 x n
    GCO_Psurface* ps = bilinear({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0});
    // The net's origin is kept apart from its poles, so the conversion has to add it. With n = +z
    // and a plane point at height 5, d = -(n . org) = -5.
    ps->origin = Vec3{0, 0, 5};
    ASSERT_EQ(psurface_to_plane(ps, &pl, tol), 0);
    // e2 = (1, 0, 0), e3 = (0, 1, 0): n = +z, u = e3 x n = +x, v = e3
    EXPECT_DOUBLE_EQ(pl->c, 1.0);
    EXPECT_DOUBLE_EQ(pl->org.z, 5.0);
    EXPECT_DOUBLE_EQ(pl->d, -5.0);
    EXPECT_NEAR(pl->uvec.x, 1.0, 1e-15);
    EXPECT_NEAR(pl->vvec.y, 1.0, 1e-15);
    free_plane(&pl);
    free_psurface(&ps);

    // Corners a and b form row 0, c and d row 1; rc is the expected return code.
    struct Case {
        const char* name;
        std::vector<double> a, b, c, d;
        int rc;
    };
    // Two collapsed edges leave a segment with no area and so no normal. In the twisted rows three
    // corners lie in z = 0 and the fourth stands 2e-6 or 5e-7 above them, on either side of the
    // 1e-6 tolerance.
    const Case cases[] = {
        {"flat", {0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, 0},
        {"two collapsed edges", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}, -1},
        {"twisted beyond tol", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 2e-6}, -1},
        {"twisted within tol", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 5e-7}, 0},
    };
    for (const Case& c : cases) {
        ps = bilinear(c.a, c.b, c.c, c.d);
        EXPECT_EQ(psurface_to_plane(ps, &pl, tol), c.rc) << c.name;
        if (c.rc == 0) {
            // Either sense of the normal is accepted here, but the u direction must still run from
            // a to b, which is +x.
            EXPECT_NEAR(std::fabs(pl->c), 1.0, 1e-12) << c.name;
            EXPECT_NEAR(pl->uvec.x, 1.0, 1e-12) << c.name;
        }
        free_plane(&pl);
        free_psurface(&ps);
    }
}

TEST(PsurfacePlanarity, LeastSquaresAndTheNetFallback)
{
    GCO_Plane* pl = nullptr;
    // a 3 x 3 net in the tilted plane z = 0.3 x + 0.2 y + 2: the least-squares plane
    auto tilted = [](int i, int j) {
        // Column j gives x and row i gives y, so the nine poles lie exactly in the plane.
        return std::vector<double>{double(j), double(i), 0.3 * j + 0.2 * i + 2.0};
    };
    GCO_Psurface* ps = make_net(2, 2, {0, 0, 1, 1}, {0, 0, 1, 1}, tilted);
    ASSERT_EQ(test_psurface_planar(ps, &pl, 1e-6), 0);
    // The normal is (-0.3, -0.2, 1) / len with len = sqrt(1.13), about 1.063, so |c| is about
    // 0.941. The quotient a / c below does not depend on which way the normal points.
    const double len = std::sqrt(0.09 + 0.04 + 1.0);
    EXPECT_NEAR(std::fabs(pl->c), 1.0 / len, 1e-12);
    EXPECT_NEAR(pl->a / pl->c, -0.3, 1e-12);
    // The origin of the plane must satisfy the plane's own equation, whichever point was chosen
    // for it.
    EXPECT_NEAR(pl->a * pl->org.x + pl->b * pl->org.y + pl->c * pl->org.z + pl->d, 0.0, 1e-12);
    free_plane(&pl);
    // Poles take four doubles each, so 4 + 2 is the z of column 1. The lift of 0.1 is a hundred
    // times the tolerance used next.
    ps->rows[1][4 + 2] += 0.1; // the middle pole lifted
    EXPECT_EQ(psurface_to_plane(ps, &pl, 1e-3), -1);
    free_psurface(&ps);

    // An axis-aligned net leaves the least-squares system singular too; the
    // net's own directions still find its plane.
    ps = make_net(2, 2, {0, 0, 1, 1}, {0, 0, 1, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), 2.0};
    });
    // The least-squares step alone must refuse this net while the full conversion accepts it,
    // which shows that the fallback did the work.
    EXPECT_EQ(test_psurface_planar(ps, &pl, 1e-6), -1);
    ASSERT_EQ(psurface_to_plane(ps, &pl, 1e-6), 0);
    EXPECT_NEAR(pl->org.z, 2.0, 1e-12);
    free_plane(&pl);
    free_psurface(&ps);

    // A net whose normal (1, -1, 0) is perpendicular to (1, 1, 1): the system
    // cannot pin the normal; the net's own directions give the plane.
    ps = make_net(2, 2, {0, 0, 1, 1}, {0, 0, 1, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(j), double(i)};
    });
    EXPECT_EQ(test_psurface_planar(ps, &pl, 1e-6), -1);
    ASSERT_EQ(psurface_planarity_to_plane(ps, &pl, 1e-6), 0);
    // The unit normal is (1, -1, 0) / sqrt(2) up to sign: |a| is about 0.707, and a and b cancel
    // whichever sense is returned.
    EXPECT_NEAR(std::fabs(pl->a), std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(pl->a + pl->b, 0.0, 1e-12);
    free_plane(&pl);
    free_psurface(&ps);
}

TEST(TcylToPsurface, DirectrixRowsAndRefusal)
{
    GCO_String* gen = line_string(0, 0, 0, 1, 0, 0);
    GCO_String* dir = line_string(0, 0, 0, 0, 0, 3);
    // Both strings stay with the test: gen serves a second cylinder after this one has been freed,
    // and the two are released at the end.
    GCO_Tcyl* t = create_tcylinder(1100, 0.0, 3.0, GCO_STRING, &dir, GCO_STRING, &gen);
    GCO_Psurface* ps = nullptr;
    ASSERT_EQ(tcyl_to_psurface(t, 1e-6, &ps), 0);
    EXPECT_EQ(ps->nrows, 2);
    EXPECT_EQ(ps->degree_v, 1);
    // Both evaluators get the same (u, v), so the net must keep the cylinder's parameters as well
    // as its shape: u along the generator, v over 0 to 3.
    const double uv[2] = {0.5, 1.5};
    double A[3], B[3];
    ASSERT_EQ(eval_psurface_pts(ps, 1, uv, A), 0);
    ASSERT_EQ(eval_tcyl_pts(t, 1, uv, B), 0);
    EXPECT_LT(dist(A, B), 1e-12);
    free_psurface(&ps);
    ASSERT_EQ(tcyl_to_psurface_exact(t, &ps), 0);
    free_psurface(&ps);
    free_tcylinder(&t);

    // The three points are collinear, yet the directrix is refused, since the test is on the
    // number of points and not on their shape.
    const double three[9] = {0, 0, 0, 0, 0, 1, 0, 0, 2};
    GCO_String* dir3 = create_string(301, 3, three, 304);
    t = create_tcylinder(1100, 0.0, 3.0, GCO_STRING, &dir3, GCO_STRING, &gen);
    reset_progress_log_switches();
    testing::internal::CaptureStdout();
    EXPECT_EQ(tcyl_to_psurface(t, 1e-6, &ps), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Tcyl unsupported directrix definition nsegs 1 nlocs 3\n");
    // The pointer was last cleared by the free above, so this also shows that a refusal leaves no
    // net behind.
    EXPECT_EQ(ps, nullptr);
    free_tcylinder(&t);
    free_string(&dir3);
    free_string(&gen);
    free_string(&dir);
}

TEST(SrevToPsurface, FollowsTheSrevAndPutsAxisPointsOnTheAxis)
{
    // a cone-like srev whose generator starts on the axis
    GCO_Srev* s = srev_about_z(GCO_STRING, line_string(0, 0, 2, 1, 0, 0), 0.0, kPi / 2);
    GCO_Psurface* ps = nullptr;
    ASSERT_EQ(srev_to_psurface(s, 1e-5, &ps), 0);
    // Rows follow the rotation and columns the generator, so the first pole of each row is the
    // generator's start (0, 0, 2) turned about z. It must stay there, or the tip of the cone would
    // open.
    for (int i = 0; i < ps->nrows; ++i) {
        EXPECT_NEAR(ps->rows[i][0], 0.0, 1e-15);
        EXPECT_NEAR(ps->rows[i][1], 0.0, 1e-15);
        EXPECT_NEAR(ps->rows[i][2], 2.0, 1e-15);
    }
    // Two (u, v) pairs, with v the angle in radians. The results lie one after the other, hence
    // the offset of 3 for the second point.
    const double uv[4] = {0.5, 0.3, 1.0, 1.2};
    double A[6], B[6];
    ASSERT_EQ(eval_psurface_pts(ps, 2, uv, A), 0);
    ASSERT_EQ(eval_srev_pts(s, 2, uv, B), 0);
    EXPECT_LT(dist(A, B), 1e-5);
    EXPECT_LT(dist(A + 3, B + 3), 1e-5);
    free_psurface(&ps);
    free_srevolution(&s);
}

TEST(PsurfaceToSrev, UndoesTheConversionOfAQuarterTurnLineSrev)
{
    const double tol = 1e-4;
    GCO_Srev* s = srev_about_z(GCO_STRING, line_string(1, 0, 0, 2, 0, 1), 0.0, kPi / 2);
    GCO_Psurface* ps = nullptr;
    // The net is made a hundred times finer than the tolerance used to recognise it, so the error
    // of this step should not decide the outcome of the next.
    ASSERT_EQ(srev_to_psurface(s, 1e-6, &ps), 0);
    GCO_Srev* back = nullptr;
    ASSERT_EQ(psurface_to_srev(ps, &back, tol), 0);
    ASSERT_EQ(back->generator->curve_type, GCO_STRING);
    EXPECT_NEAR(back->start_angle, 0.0, 1e-12);
    EXPECT_NEAR(back->end_angle, kPi / 2, 1e-6);
    // the same surface: points of the two srevs agree
    const double uv[2] = {0.5, 0.7};
    // At u = 0.5 the generator has radius 1.5 and height 0.5, so an angle of 0.7 gives about
    // (1.147, 0.966, 0.5) on both surfaces.
    double A[3], B[3];
    ASSERT_EQ(eval_srev_pts(s, 1, uv, A), 0);
    ASSERT_EQ(eval_srev_pts(back, 1, uv, B), 0);
    EXPECT_LT(dist(A, B), 10 * tol);
    free_srevolution(&back);

    // The same net with u and v exchanged revolves along u: the generator
    // comes back reversed (it runs along v from the high side).
    GCO_Psurface* swapped =
        make_net(ps->degree_v, ps->degree_u,
                 std::vector<double>(ps->vknots, ps->vknots + ps->nrows + ps->degree_v - 1),
                 std::vector<double>(ps->uknots, ps->uknots + ps->ncols + ps->degree_u - 1),
                 [&](int i, int j) {
                     // Row i, column j of the new net is row j, column i of the old one, in step
                     // with the exchanged degrees and knots. The weight q[3] is not passed on, so
                     // the surface stays the same only if the old weights are all equal.
                     const double* q = ps->rows[j] + 4 * i;
                     return std::vector<double>{q[0], q[1], q[2]};
                 });
    ASSERT_EQ(psurface_to_srev(swapped, &back, tol), 0);
    ASSERT_EQ(back->generator->curve_type, GCO_STRING);
    const double* g = static_cast<GCO_String*>(back->generator->curve)->sections[0].points;
    EXPECT_NEAR(g[0], 2.0, 1e-9); // reversed: starts at the far end
    free_srevolution(&back);
    free_psurface(&swapped);
    free_psurface(&ps);
    free_srevolution(&s);

    // A line generator perpendicular to the axis gives a disc: no srev.
    s = srev_about_z(GCO_STRING, line_string(1, 0, 0, 2, 0, 0), 0.0, kPi / 2);
    // Turning the line into a net still works; only the way back is refused.
    ASSERT_EQ(srev_to_psurface(s, 1e-6, &ps), 0);
    EXPECT_EQ(psurface_to_srev(ps, &back, tol), -1);
    EXPECT_EQ(back, nullptr);
    free_psurface(&ps);
    free_srevolution(&s);
}

// One row of the recognition table. The generator is made by a function, so each row gets a fresh
// record of kind gtype; sense is compared only where rc is 0, while type is compared in both
// outcomes.
struct Analytic_Case {
    const char* name;
    int gtype;
    void* (*gen)();
    int rc, type, sense;
};

GCO_Conic* arc_in_xz(double cx, double r, double a0, double a1)
{
    // an arc in the xz plane centred at (cx, 0, 0): frame x = x, y = z, z = -y
    const double vertex[3] = {cx, 0, 0};
    // The frame axes are the columns of this matrix. Angle a therefore lands on (cx + r cos a, 0,
    // r sin a): with cx = 0, r = 2 and a from -pi/2 to pi/2 the arc runs from (0, 0, -2) through
    // (2, 0, 0) to (0, 0, 2).
    const double orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0};
    return create_conic(200, vertex, r, a0, a1, orient);
}

TEST(PsurfaceToSrev, PolesAndCurvedGenerators)
{
    struct Case {
        const char* name;
        int gtype;
        void* (*gen)();
        int expect;
    };
    const Case cases[] = {
        // a half circle from pole to pole: both u sides collapse onto the axis
        {"sphere", GCO_CONIC, [] { return (void*)arc_in_xz(0, 2, -kPi / 2, kPi / 2); }, GCO_CONIC},
        {"free form", GCO_PCURVE,
         [] {
             // Four poles as x, y, z, weight. They have y = 0 and x of at least 1, so the curve
             // lies in a plane through the axis and never meets it.
             const double pts[16] = {1, 0, 0, 1, 2, 0, 1, 1, 1.5, 0, 2, 1, 2.5, 0, 3, 1};
             // The knot vectors have poles + degree - 1 entries, here 4 + 3 - 1 = 6, which is one
             // fewer at each end than the common textbook form.
             const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
             return (void*)create_pcurve(702, 3, 4, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
         },
         GCO_PCURVE},
    };
    for (const Case& c : cases) {
        GCO_Srev* s = srev_about_z(c.gtype, c.gen(), 0.0, kPi / 2);
        GCO_Psurface* ps = nullptr;
        ASSERT_EQ(srev_to_psurface(s, 1e-7, &ps), 0) << c.name;
        GCO_Srev* back = nullptr;
        ASSERT_EQ(psurface_to_srev(ps, &back, 1e-4), 0) << c.name;
        EXPECT_EQ(back->generator->curve_type, c.expect) << c.name;
        EXPECT_NEAR(back->end_angle - back->start_angle, kPi / 2, 1e-6) << c.name;
        for (double u : {0.25, 0.6}) {
            // The returned generator may have another u range than the original, so the same
            // fraction is mapped into each box. For the sphere, 0.25 of -pi/2 to pi/2 is -pi/4.
            // The angle 0.7 is used as it stands.
            UvBox b0, b1;
            srev_uv_box(s, &b0);
            srev_uv_box(back, &b1);
            const double p0[2] = {b0.umin + u * (b0.umax - b0.umin), 0.7};
            const double p1[2] = {b1.umin + u * (b1.umax - b1.umin), 0.7};
            double A[3], B[3];
            ASSERT_EQ(eval_srev_pts(s, 1, p0, A), 0);
            ASSERT_EQ(eval_srev_pts(back, 1, p1, B), 0);
            EXPECT_LT(dist(A, B), 1e-3) << c.name << u;
        }
        free_srevolution(&back);
        free_psurface(&ps);
        free_srevolution(&s);
    }
}

TEST(SrevToAnalytic, RecognisedKindsAndSenses)
{
    // Lines run parallel to the axis for cylinders and oblique for cones; reversing one flips the
    // sense. The nearly perpendicular line rises by 0.72 degrees only. The line off the axis plane
    // is skew to the axis and would sweep a hyperboloid. For the tori, the centre's distance from
    // the axis against the radius decides between ring (3 against 1) and the self-crossing forms
    // (0.5 against 1).
    const Analytic_Case cases[] = {
        {"cylinder up", GCO_STRING, [] { return (void*)line_string(2, 0, 0, 2, 0, 3); }, 0,
         GCO_CYLINDER, 1},
        {"cylinder down", GCO_STRING, [] { return (void*)line_string(2, 0, 3, 2, 0, 0); }, 0,
         GCO_CYLINDER, -1},
        {"cone", GCO_STRING, [] { return (void*)line_string(1, 0, 0, 2, 0, 1); }, 0, GCO_CONE, 1},
        {"cone reversed", GCO_STRING, [] { return (void*)line_string(2, 0, 1, 1, 0, 0); }, 0,
         GCO_CONE, -1},
        {"both ends on axis", GCO_STRING, [] { return (void*)line_string(0, 0, 0, 0, 0, 1); }, -1,
         0, 0},
        {"nearly perpendicular", GCO_STRING,
         [] { return (void*)line_string(1, 0, 0, 2, 0, std::tan(0.004 * kPi)); }, -1, 0, 0},
        {"line off the axis plane", GCO_STRING, [] { return (void*)line_string(1, 0, 0, 1, 1, 1); },
         -1, 0, 0},
        {"sphere", GCO_CONIC, [] { return (void*)arc_in_xz(0, 2, -kPi / 2, kPi / 2); }, 0,
         GCO_SPHERE, 1},
        {"ring torus", GCO_CONIC, [] { return (void*)arc_in_xz(3, 1, 0, kPi); }, 0, GCO_TORUS, 1},
        // the arc's middle lies across the axis from its centre: a negative major radius
        {"lemon torus", GCO_CONIC, [] { return (void*)arc_in_xz(0.5, 1, kPi / 2, 3 * kPi / 2); }, 0,
         GCO_TORUS, -1},
        {"spindle torus", GCO_CONIC, [] { return (void*)arc_in_xz(0.5, 1, -kPi / 2, kPi / 2); }, 0,
         GCO_TORUS, 1},
        {"ellipse", GCO_CONIC,
         [] {
             GCO_Conic* c = arc_in_xz(3, 1, 0, kPi);
             // Apart from this letter the curve is the ring torus arc above, so the refusal can
             // come only from the conic's type.
             c->type = 'e';
             return (void*)c;
         },
         -1, 0, 0},
    };
    for (const auto& c : cases) {
        GCO_Srev* s = srev_about_z(c.gtype, c.gen(), 0.0, 2 * kPi);
        // The outputs start with values no conversion would return. A refusal must therefore
        // actively reset the record to null and the type to 0.
        void* rec = reinterpret_cast<void*>(1);
        int type = -5, sense = 0;
        EXPECT_EQ(srev_to_analytic(s, 1e-6, &rec, &type, &sense), c.rc) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        if (c.rc == 0) {
            EXPECT_EQ(sense, c.sense) << c.name;
            if (std::string(c.name) == "lemon torus") {
                // The centre is at x = 0.5 and the arc's middle at 0.5 - 1 = -0.5, on the other
                // side of the axis, hence the minus sign.
                EXPECT_DOUBLE_EQ(static_cast<GCO_Torus*>(rec)->major_radius, -0.5);
            }
            Block m(2);
            m.put(0, GCO_SREVOLUTION, s);
            m.put(1, type, rec);
            // The block holds both records from here on and the test frees neither; s is cleared
            // to mark the handover.
            s = nullptr;
            // points of the srev lie on the analytic surface (closed-form foot)
            for (double u : {0.1, 0.6, 0.95}) {
                // A string is probed at the fraction itself, a conic at an angle between -pi/2 and
                // pi/2: 0.1 gives -0.4 pi.
                const double probe[2] = {c.gtype == GCO_STRING ? u : -kPi / 2 + u * kPi, 1.0};
                double S[3], R[9], uv[2];
                ASSERT_EQ(eval_surface_pts(m.slots(), 0, 1, probe, S), 0);
                if (type == GCO_TORUS) {
                    // the tube circles about the z axis, either side (a negative major radius)
                    const GCO_Torus* t = m.rec<GCO_Torus>(1);
                    const double rho = std::hypot(S[0], S[1]), R0 = t->major_radius;
                    EXPECT_NEAR(t->centre_point.x, 0.0, 1e-12) << c.name;
                    // A point is on the tube if its distance from one of the two circle centres in
                    // its half plane equals the minor radius. For the lemon torus, angle -0.4 pi
                    // gives rho = 0.809 and z = -0.951; with R0 = -0.5 the second form gives
                    // hypot(0.309, 0.951) = 1.
                    EXPECT_LT(std::min(std::fabs(std::hypot(rho - R0, S[2]) - t->minor_radius),
                                       std::fabs(std::hypot(rho + R0, S[2]) - t->minor_radius)),
                              1e-9)
                        << c.name << u;
                    continue;
                }
                // The foot of a point that is already on the surface is the point itself, so any
                // distance left is an error of the recognised record.
                ASSERT_EQ(project_point_to_surface(S, m.slots(), 1, 1e-9, 0, 0, R, uv), 0);
                EXPECT_LT(dist(S, R), 1e-9) << c.name << u;
            }
        } else {
            EXPECT_EQ(rec, nullptr) << c.name;
            // After a refusal the srev still belongs to the test.
            free_srevolution(&s);
        }
    }
}

} // namespace

TEST(PsurfaceToSrev, PatchesThatAreNoSrevFreeTheirIsoCurvesQuietly)
{
    // Bicubic patches whose iso-curves are not all arcs: a saddle (its
    // constant-u curves are straight) and a dome of cubic bumps (nothing
    // straight or round). Neither is a srev, and the iso-curves that were
    // never made must not be freed as records of a bad kind.
    const std::function<std::vector<double>(int, int)> nets[] = {
        [](int i, int j) {
            // For a fixed column j the height is linear in y and the poles are evenly spaced, so
            // each constant-u curve is straight; along x the cubic term bends the rows.
            const double x = j / 3.0, y = i / 3.0;
            return std::vector<double>{x, y, (x - 0.5) * (y - 0.5) + 0.3 * x * x * x};
        },
        [](int i, int j) {
            const double x = j / 3.0, y = i / 3.0;
            return std::vector<double>{x, y, x * x * x - y * y * y + x * y * y};
        }};
    for (const auto& net : nets) {
        GCO_Psurface* ps = make_net(3, 3, uniform_knots(4, 3), uniform_knots(4, 3), net);
        GCO_Srev* back = nullptr;
        testing::internal::CaptureStdout();
        // The code is kept and checked after the capture has ended, so that no assertion can leave
        // stdout redirected.
        const int rc = psurface_to_srev(ps, &back, 1e-4);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(back, nullptr);
        EXPECT_EQ(out.find("GCO_ERR"), std::string::npos) << out;
        free_psurface(&ps);
    }
}
