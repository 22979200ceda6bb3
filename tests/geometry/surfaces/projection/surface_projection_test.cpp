/*
 * Checks that projecting a point onto a surface gives the expected foot, through the dispatch,
 * through single typed functions and through the iso-curve method behind them. Most tests put a
 * record into a slot of a Block, pick a point whose foot is known beforehand, and compare the
 * returned uv and R with that foot or with the surface evaluator. Points for the free-form kinds
 * are made by stepping off the surface along its normal, so the starting parameters are the
 * answer. Other tests cover the hand-over when a typed method fails, and what the caller's uv
 * holds after a refusal.
 */
#include "geometry/surfaces/projection/surface_projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/surface_inversion_fixtures.h"

using namespace surface_test;

namespace {

// One projection with its expected answer: make builds the record, P is the point, u and v are the
// parameters that must come back. A plain function pointer lets the rows use lambdas, but only
// ones that capture nothing.
struct Closed_Case {
    const char* name;
    int type;
    void* (*make)();
    double P[3];
    double u, v;
};

TEST(ClosedFormProjection, EdgeCasesOfTheAnalyticKinds)
{
    // Must equal the 0.3 written out in the cone row's lambda and point, since that lambda cannot
    // capture it. With 0.3 the apex is at u = -1 / sin a, about -3.38, and the row expects u of
    // about -4.34, beyond it.
    const double a = 0.3;
    const Closed_Case cases[] = {
        // the angle comes out as -1e-11: the seam, not a full turn
        {"cylinder seam",
         GCO_CYLINDER,
         [] { return (void*)cylinder(1.0); },
         {2.0, -2e-11, 0.5},
         0.5,
         0.0},
        {"cylinder below seam",
         GCO_CYLINDER,
         [] { return (void*)cylinder(1.0); },
         {2.0, -1.0, 0.0},
         0.0,
         2 * kPi - std::atan2(1.0, 2.0)},
        {"cylinder axis", GCO_CYLINDER, [] { return (void*)cylinder(1.0); }, {0, 0, 3}, 3.0, 0.0},
        {"sphere north pole",
         GCO_SPHERE,
         [] { return (void*)sphere(2.0); },
         {0, 0, 2},
         kPi / 2,
         0.0},
        {"sphere near pole keeps longitude",
         GCO_SPHERE,
         [] { return (void*)sphere(2.0); },
         {0, 1e-3, 2},
         std::atan2(2.0, 1e-3),
         kPi / 2},
        // behind the apex (at u = -R / sin a): u is not clamped
        {"cone behind apex",
         GCO_CONE,
         [] { return (void*)cone(1.0, 0.3); },
         {0, 0, -1.0 / std::tan(0.3) - 1.0},
         (0 - 1.0) * std::sin(a) + (-1.0 / std::tan(a) - 1.0) * std::cos(a),
         0.0},
        {"torus centre", GCO_TORUS, [] { return (void*)torus(3.0, 1.0); }, {0, 0, 0}, kPi, 0.0},
        {"torus centre below",
         GCO_TORUS,
         [] { return (void*)torus(3.0, 1.0); },
         {0, 0, -1e-7},
         -kPi,
         0.0},
        {"torus outer", GCO_TORUS, [] { return (void*)torus(3.0, 1.0); }, {0, 5, 0}, 0.0, kPi / 2},
        {"plane", GCO_PLANE, [] { return (void*)plane_xy(); }, {1.5, -2, 7}, 1.5, -2.0},
    };
    for (const auto& c : cases) {
        Block m(1);
        m.put(0, c.type, c.make());
        // No start is given, so the nines are only markers: a parameter left unwritten would fail
        // the checks below.
        double uv[2] = {9, 9}, R[9];
        ASSERT_EQ(project_point_to_surface(c.P, m.slots(), 0, 1e-6, 0, 1, R, uv), 0) << c.name;
        EXPECT_NEAR(uv[0], c.u, 1e-12) << c.name;
        EXPECT_NEAR(uv[1], c.v, 1e-12) << c.name;
        // R holds the point, Su and Sv, three numbers each. Comparing all nine with the evaluator
        // at the returned uv ties the derivatives to the same parameters as the point.
        double E[9];
        ASSERT_EQ(eval_surface_pts_derivs(m.slots(), 0, 1, uv, E), 0);
        for (int k = 0; k < 9; ++k) EXPECT_NEAR(R[k], E[k], 1e-12) << c.name << k;
    }
    // Holds the cone row to its premise: the apex is at height -1 / tan a, about -3.23, and the
    // point one unit lower, at about -4.23.
    EXPECT_LT(-1.0 / std::tan(a) - 1.0, 0.0);
}

// Compares points, not parameters, because an angle may come back a whole turn away: 2 pi - 1 is
// as good an answer as the torus's v = -1.
TEST(ClosedFormProjection, RoundTripFromSurfacePoints)
{
    struct Case {
        int type;
        void* (*make)();
        double u, v;
    };
    const Case cases[] = {
        {GCO_CYLINDER, [] { return (void*)cylinder(2.0); }, -1.5, 4.0},
        {GCO_CONE, [] { return (void*)cone(1.0, 0.4); }, 0.8, 1.0},
        {GCO_SPHERE, [] { return (void*)sphere(3.0); }, -0.7, 2.5},
        {GCO_TORUS, [] { return (void*)torus(3.0, 1.0); }, 2.0, -1.0},
    };
    for (const auto& c : cases) {
        Block m(1);
        m.put(0, c.type, c.make());
        const double at[2] = {c.u, c.v};
        double S[3], uv[2], R[9];
        ASSERT_EQ(eval_surface_pts(m.slots(), 0, 1, at, S), 0);
        ASSERT_EQ(project_point_to_surface(S, m.slots(), 0, 1e-9, 0, 0, R, uv), 0);
        // A thousand times tighter than the 1e-9 passed in, so a result that merely met that
        // tolerance could fail here.
        EXPECT_LT(dist(R, S), 1e-12) << c.type;
    }
}

TEST(ClosedFormProjection, DegenerateFrameFails)
{
    // The store refuses such a frame, so it is spoilt after creation: the
    // reference axis along the cylinder's axis.
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1};
    GCO_Cylinder* cyl = create_cylinder(3000, 1.0, O, X, A);
    ASSERT_NE(cyl, nullptr);
    cyl->reference_axis = cyl->centre_vector;
    const double P[3] = {1, 0, 0};
    double uv[2], R[9];
    // Calls the typed function directly, so the -1 is its own and not the outcome of a dispatch
    // that may go on to another method.
    EXPECT_EQ(project_point_to_cylinder(P, cyl, R, uv), -1);
    free_cylinder(&cyl);
}

TEST(SurfaceProjectionDispatch, UnsupportedTypeReportsAndLeavesEverything)
{
    Block m(1);
    m.put(0, GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
    Log_Capture log;
    double uv[2] = {0.25, 0.75}, R[9];
    // Fills R with a marker so that a write on the failing path shows; uv likewise holds a start
    // that must survive.
    for (double& r : R) r = 42.0;
    const double P[3] = {0.5, 1, 0};
    EXPECT_EQ(project_point_to_surface(P, m.slots(), 0, 1e-6, 1, 0, R, uv), -1);
    EXPECT_EQ(log.text(), "Unsupported surface for normal evaluation type 3\n");
    EXPECT_EQ(uv[0], 0.25);
    EXPECT_EQ(uv[1], 0.75);
    for (double r : R) EXPECT_EQ(r, 42.0);
}

// A gently curved bicubic over u, v in 0..1 (kind n, one span each way).
GCO_Psurface* gentle()
{
    // The poles are evenly spaced in x and y, so x = u and y = v exactly. The height is a saddle:
    // pole i = 0, j = 1 is at 0.05 * (2.25 - 0.25) = 0.1 and pole i = 1, j = 0 at -0.1.
    return make_net(3, 3, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, [](int i, int j) {
        return std::vector<double>{j / 3.0, i / 3.0,
                                   0.05 * ((i - 1.5) * (i - 1.5) - (j - 1.5) * (j - 1.5))};
    });
}

TEST(SecondMethod, FindsTheFootOfAPointAboveAGentlePsurface)
{
    Block m(1);
    m.put(0, GCO_PSURFACE, gentle());
    const double at[2] = {0.37, 0.61};
    double E[9], n[3];
    ASSERT_EQ(eval_surface_pts_derivs(m.slots(), 0, 1, at, E), 0);
    Vec3 N;
    vec_cross_unit(Vec3{E[3], E[4], E[5]}, Vec3{E[6], E[7], E[8]}, &N, 1e-12);
    n[0] = N.x, n[1] = N.y, n[2] = N.z;
    // The offset of 0.1 is far below the smallest radius of curvature, about 1.7, so the foot of P
    // stays at (0.37, 0.61).
    const double P[3] = {E[0] + 0.1 * n[0], E[1] + 0.1 * n[1], E[2] + 0.1 * n[2]};
    for (int start_given : {0, 1}) {
        double uv[2] = {0.5, 0.5}, R[9];
        ASSERT_EQ(project_point_to_surface_fallback(P, m.slots(), 0, 1e-7, start_given, R, uv), 0);
        EXPECT_NEAR(uv[0], at[0], 1e-5) << start_given;
        EXPECT_NEAR(uv[1], at[1], 1e-5) << start_given;
        // The distance can be held tighter than uv: a slip of 1e-5 along the surface changes a
        // distance of 0.1 by only about 5e-10.
        EXPECT_NEAR(dist(P, R), 0.1, 1e-9) << start_given;
    }
}

TEST(SecondMethod, AnalyticSurfacesAndFailures)
{
    Block m(2);
    m.put(0, GCO_SPHERE, sphere(1.0));
    m.put(1, GCO_PLANE, plane_xy());
    const double P[3] = {0.0, 2.0, 1.0};
    // The start is on the equator, a quarter turn from the foot at latitude atan2(1, 2), about
    // 0.464, and longitude pi / 2.
    double uv[2] = {0.0, 0.0}, R[9];
    // from a given start on the analytic kinds, by iso-curves alone
    ASSERT_EQ(project_point_to_surface_fallback(P, m.slots(), 0, 1e-8, 1, R, uv), 0);
    EXPECT_NEAR(uv[0], std::atan2(1.0, 2.0), 1e-6);
    EXPECT_NEAR(uv[1], kPi / 2, 1e-6);
    // a plane has no iso-curves
    EXPECT_EQ(project_point_to_surface_fallback(P, m.slots(), 1, 1e-8, 1, R, uv), -1);
}

TEST(SurfaceProjectionDispatch, FreeFormKindsGoToTheirTypedMethods)
{
    struct Case {
        const char* name;
        int type;
        void* (*make)();
        double u, v;
    };
    const Case cases[] = {
        {"psurface", GCO_PSURFACE, [] { return (void*)gentle(); }, 0.37, 0.61},
        {"srev", GCO_SREVOLUTION,
         [] { return (void*)srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 2), 0, 2 * kPi); },
         0.3, 1.0},
        {"tcyl", GCO_TCYLINDER,
         [] {
             void* c = create_conic(-1);
             GCO_String* d = line_string(0, 0, 0, 0, 0, 2);
             void* dc = d;
             GCO_Tcyl* t = create_tcylinder(1100, 0.0, 2.0, GCO_STRING, &dc, GCO_CONIC, &c);
             // The direction line and the conic are freed before the record is returned, so the
             // record must not depend on either pointer after its creation.
             free_string(&d);
             GCO_Conic* cc = static_cast<GCO_Conic*>(c);
             free_conic(&cc);
             return (void*)t;
         },
         1.0, 0.5},
    };
    for (const Case& c : cases) {
        Block m(1);
        m.put(0, c.type, c.make());
        const double at[2] = {c.u, c.v};
        double E[9];
        ASSERT_EQ(eval_surface_pts_derivs(m.slots(), 0, 1, at, E), 0) << c.name;
        Vec3 N;
        vec_cross_unit(Vec3{E[3], E[4], E[5]}, Vec3{E[6], E[7], E[8]}, &N, 1e-12);
        // The normal may point to either side of the surface.
        const double P[3] = {E[0] + 0.05 * N.x, E[1] + 0.05 * N.y, E[2] + 0.05 * N.z};
        double uv[2] = {0, 0}, R[9];
        ASSERT_EQ(project_point_to_surface(P, m.slots(), 0, 1e-9, 0, 1, R, uv), 0) << c.name;
        EXPECT_NEAR(dist(R, E), 0.0, 1e-8) << c.name;
    }
}

TEST(SurfaceProjectionDispatch, AFailedTypedMethodHandsOverToTheSecond)
{
    // no Newton step gets below a tolerance of 1e-20: the typed method fails
    // and the iso-curves take over, from the caller's start; the tcyl's v runs
    // 0 .. 2 while its constant-u line runs 0 .. 1
    Block m(1);
    m.put(0, GCO_TCYLINDER, tcyl_of(GCO_CONIC, xy_arc()));
    const double at[2] = {1.0, 1.5};
    double E[9], P[3];
    ASSERT_EQ(eval_surface_pts_derivs(m.slots(), 0, 1, at, E), 0);
    off_surface(E, 0.05, P);
    double uv[2] = {0.9, 1.2}, R[9];
    EXPECT_EQ(project_point_to_tcyl(P, m.rec<GCO_Tcyl>(0), 1e-20, 1, 0, R, uv), -1);
    // Puts the start back, since the failed call may have moved uv. The dispatch then gets the
    // same inputs that the typed method has just failed on, so its 0 has to come from the second
    // method.
    uv[0] = 0.9;
    uv[1] = 1.2;
    ASSERT_EQ(project_point_to_surface(P, m.slots(), 0, 1e-20, 1, 0, R, uv), 0);
    EXPECT_NEAR(uv[0], 1.0, 1e-9);
    // v = 1.5 of 0 .. 2 is 0.75 on a line running 0 .. 1, so a line parameter returned without
    // rescaling would fail here.
    EXPECT_NEAR(uv[1], 1.5, 1e-9);
    EXPECT_NEAR(dist(R, P), 0.05, 1e-9);
}

TEST(SecondMethod, ACoarseStartWhereTheKindHasNone)
{
    // an analytic surface has no typed start: five iso-curves each way
    Block m(1);
    m.put(0, GCO_CYLINDER, cylinder(1.0));
    const double P[3] = {0, 2, 0.7};
    double uv[2] = {9, 9}, R[9];
    ASSERT_EQ(project_point_to_surface_fallback(P, m.slots(), 0, 1e-8, 0, R, uv), 0);
    EXPECT_NEAR(uv[0], 0.7, 1e-6);
    EXPECT_NEAR(uv[1], kPi / 2, 1e-6);
}

} // namespace

// Slots from a file may be empty or hold a header without a record: the
// dispatch reports them as it reports another type and leaves uv alone; a
// point that is not finite has no foot.
TEST(SurfaceProjectionDispatch, EmptySlotsAndPointsThatAreNotFinite)
{
    // Slot 0 stays empty.
    Block m(3);
    m.put(1, GCO_CYLINDER, nullptr); // a header without its record
    m.put(2, GCO_SPHERE, sphere(1.0));
    struct {
        // An id of -1 lies before the first slot and is reported as type 0, like an empty slot,
        // while a header without a record still reports its own type.
        int id;
        double P[3];
        const char* message;
    } cases[] = {
        {0, {1, 0, 0}, "Unsupported surface for normal evaluation type 0\n"},
        {1, {1, 0, 0}, "Unsupported surface for normal evaluation type 31\n"},
        {-1, {1, 0, 0}, "Unsupported surface for normal evaluation type 0\n"},
        {2, {NAN, 0, 0}, ""},
        {2, {0, INFINITY, 0}, ""},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so the text compared is that case's message alone; for
        // points that are not finite it must be empty.
        Log_Capture log;
        double uv[2] = {0.25, 0.75}, R[9];
        EXPECT_EQ(project_point_to_surface(c.P, m.slots(), c.id, 1e-6, 1, 0, R, uv), -1) << c.id;
        EXPECT_EQ(log.text(), c.message) << c.id;
        EXPECT_EQ(uv[0], 0.25) << c.id;
        EXPECT_EQ(uv[1], 0.75) << c.id;
    }
    // The second method refuses the same slots without a message.
    double uv[2] = {0, 0}, R[9];
    const double P[3] = {1, 0, 0};
    // Slot 2 is left out because it holds a usable sphere.
    for (int id : {0, 1, -1})
        EXPECT_EQ(project_point_to_surface_fallback(P, m.slots(), id, 1e-6, 0, R, uv), -1) << id;
}
