// Points carried onto the intersection of two surfaces, the midpoint
// fallback, the placement of a massage point and vertex moves.
#include "fixer/core/surface_intersection_points.h"

#include <gtest/gtest.h>

#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/support/fixer/core2_fixtures.h"

using namespace core2_test;

namespace {

// Distance of P from a surface of the model.
double off_surface(Model& m, int surf, const Vec3& P)
{
    const double p[3] = {P.x, P.y, P.z};
    double R[9], uv[2] = {0, 0};
    EXPECT_EQ(project_point_to_surface(p, m.slots(), surf, 1e-10, 0, 1, R, uv), 0);
    return std::sqrt((R[0] - P.x) * (R[0] - P.x) + (R[1] - P.y) * (R[1] - P.y) +
                     (R[2] - P.z) * (R[2] - P.z));
}

} // namespace

TEST(PointOnSurfaceIntersection, PerpendicularPlanesMeetOnTheirLine)
{
    Model m;
    const int a = m.add(GCO_PLANE, plane_z(0.0));
    // The plane x = 0, whose normal points either way.
    const int b = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}));
    const int c = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0}));
    for (int other : {b, c}) {
        Vec3 P{1.0, 2.0, 1.0}, na, nb;
        double uva[2] = {0, 0}, uvb[2] = {0, 0};
        ASSERT_EQ(point_on_surface_intersection(&m.b, a, other, 1e-3, &P, &na, &nb, uva, uvb, 0),
                  0);
        // One step across reaches the line exactly; the next pass only confirms it.
        EXPECT_NEAR(P.x, 0.0, 1e-12);
        EXPECT_NEAR(P.y, 2.0, 1e-12);
        EXPECT_NEAR(P.z, 0.0, 1e-12);
        EXPECT_NEAR(std::fabs(na.z), 1.0, 1e-12);
        EXPECT_NEAR(std::fabs(nb.x), 1.0, 1e-12);
    }
}

TEST(PointOnSurfaceIntersection, ParallelPlanesMeetOnlyWithinTheTolerance)
{
    const double t = 1e-3;
    struct Case {
        double gap;
        int rc;
    } cases[] = {{0.5 * t, 0}, {2.0 * t, -1}};
    for (const Case& c : cases) {
        Model m;
        const int a = m.add(GCO_PLANE, plane_z(0.0));
        const int b = m.add(GCO_PLANE, plane_z(c.gap));
        Vec3 P{0.3, 0.4, 5.0};
        double uva[2] = {0, 0}, uvb[2] = {0, 0};
        EXPECT_EQ(point_on_surface_intersection(&m.b, a, b, t, &P, nullptr, nullptr, uva, uvb, 0),
                  c.rc)
            << c.gap;
        if (c.rc == 0) {
            EXPECT_NEAR(P.x, 0.3, 1e-12);
            EXPECT_NEAR(P.y, 0.4, 1e-12);
            EXPECT_NEAR(P.z, 0.5 * c.gap, 1e-12);
        }
    }
}

TEST(PointOnSurfaceIntersection, PlaneAndCylinderMeetOnTheCircle)
{
    Model m;
    const int plane = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0.5}, Vec3{1, 0, 0.2}, Vec3{0, 1, 0}));
    const int cyl = m.add(GCO_CYLINDER, cylinder(2.0));
    const double t = 1e-4;
    Vec3 P{2.5, 0.5, 1.0};
    double uva[2] = {0, 0}, uvb[2] = {0, 0};
    ASSERT_EQ(point_on_surface_intersection(&m.b, plane, cyl, t, &P, nullptr, nullptr, uva, uvb, 0),
              0);
    EXPECT_LT(off_surface(m, plane, P), 0.01 * t);
    EXPECT_LT(off_surface(m, cyl, P), t);
    EXPECT_NEAR(std::hypot(P.x, P.y), 2.0, t);
}

TEST(PointOnSurfaceIntersection, SurfacesThatNeverMeetLeaveTheBestStepOnTheFirst)
{
    // A plane above a sphere: the steps wander, the residual grows and the
    // steps are retried shorter until the count runs out.
    Model m;
    const int plane = m.add(GCO_PLANE, plane_z(2.0));
    const int ball = m.add(GCO_SPHERE, sphere(1.0));
    Vec3 P{0.3, 0.2, 2.5};
    double uva[2] = {0, 0}, uvb[2] = {0, 0};
    EXPECT_EQ(
        point_on_surface_intersection(&m.b, plane, ball, 1e-4, &P, nullptr, nullptr, uva, uvb, 0),
        -1);
    EXPECT_NEAR(P.z, 2.0, 1e-9);
    EXPECT_TRUE(std::isfinite(P.x) && std::isfinite(P.y));
}

TEST(PointOnSurfaceIntersection, SurfacesOutsideTheBlockFail)
{
    Model m;
    const int a = m.add(GCO_PLANE, plane_z(0.0));
    Vec3 P{0, 0, 1};
    double uva[2] = {0, 0}, uvb[2] = {0, 0};
    EXPECT_EQ(point_on_surface_intersection(&m.b, a, 9999, 1e-3, &P, nullptr, nullptr, uva, uvb, 0),
              -1);
    EXPECT_EQ(point_on_surface_intersection(&m.b, a, 50, 1e-3, &P, nullptr, nullptr, uva, uvb, 0),
              -1); // an empty slot
}

TEST(MidpointOfSurfacePoints, WithinTheToleranceOnly)
{
    Model m;
    const int a = m.add(GCO_PLANE, plane_z(0.0));
    const int b = m.add(GCO_PLANE, plane_z(0.1));
    const double uva[2] = {1.0, 2.0}, uvb[2] = {1.0, 2.2};
    Vec3 R{9, 9, 9};
    ASSERT_EQ(midpoint_of_surface_points(&m.b, a, b, uva, uvb, 0.3, &R), 0);
    EXPECT_NEAR(R.x, 1.0, 1e-12);
    EXPECT_NEAR(R.y, 2.1, 1e-12);
    EXPECT_NEAR(R.z, 0.05, 1e-12);
    // The two points lie sqrt(0.05) apart.
    EXPECT_EQ(midpoint_of_surface_points(&m.b, a, b, uva, uvb, 0.2, &R), -1);
}

TEST(PlacePointOnTarget, FallsBackToTheMidpointThenFailsWithItsDebugLine)
{
    // Parallel planes: the iteration at 0.01 x fails for both gaps; the
    // midpoint of the feet it left is taken only when they lie within x.
    const double x = 1e-3;
    struct Case {
        double gap;
        int rc;
    } cases[] = {{0.5 * x, 0}, {1.5 * x, -1}};
    for (const Case& c : cases) {
        Model m;
        const int a = m.add(GCO_PLANE, plane_z(0.0));
        const int b = m.add(GCO_PLANE, plane_z(c.gap));
        Debug_Log log;
        Vec3 T{0, 0, 0};
        double uva[2] = {0, 0}, uvb[2] = {0, 0};
        EXPECT_EQ(place_point_on_target(&m.b, a, b, x, Vec3{1, 1, 1}, &T, uva, uvb, 0), c.rc);
        if (c.rc == 0) {
            EXPECT_NEAR(T.z, 0.5 * c.gap, 1e-12);
        }
        EXPECT_EQ(log.has("Massage point pt to intersection Error"), c.rc != 0);
    }
}

TEST(PlacePointOnTarget, OneSurfaceTakesTheFoot)
{
    Model m;
    const int cyl = m.add(GCO_CYLINDER, cylinder(1.0));
    Vec3 T;
    double uva[2] = {0, 0}, uvb[2] = {0, 0};
    ASSERT_EQ(place_point_on_target(&m.b, cyl, -1, 1e-3, Vec3{3, 0, 2}, &T, uva, uvb, 0), 0);
    EXPECT_NEAR(T.x, 1.0, 1e-9);
    EXPECT_NEAR(T.z, 2.0, 1e-9);
    // No surface: the debug line only under the fixer's switch.
    {
        Debug_Log log;
        EXPECT_EQ(place_point_on_target(&m.b, 9999, -1, 1e-3, Vec3{3, 0, 2}, &T, uva, uvb, 0), -1);
        EXPECT_TRUE(log.has("Massage point pt to surf Error"));
    }
    Log_Capture quiet;
    progress_log.debug_on = 1;
    EXPECT_EQ(place_point_on_target(&m.b, 9999, -1, 1e-3, Vec3{3, 0, 2}, &T, uva, uvb, 0), -1);
    EXPECT_FALSE(quiet.has("Massage point"));
}

TEST(MoveVertexToIntersection, MovesOrKeepsTheVertex)
{
    Model m;
    const int a = m.add(GCO_PLANE, plane_z(0.0));
    const int b = m.add(GCO_PLANE, plane_at(Vec3{0, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}));
    const int far = m.add(GCO_PLANE, plane_z(1.0));
    const int v = m.vertex(0.01, 3.0, -0.02);
    ASSERT_EQ(move_vertex_to_intersection(&m.b, v, a, b, 1e-3), 0);
    EXPECT_NEAR(m.rec<GCO_Vertex>(v)->org.x, 0.0, 1e-12);
    EXPECT_NEAR(m.rec<GCO_Vertex>(v)->org.y, 3.0, 1e-12);
    EXPECT_NEAR(m.rec<GCO_Vertex>(v)->org.z, 0.0, 1e-12);
    // Parallel planes a unit apart never meet: the vertex stays.
    m.rec<GCO_Vertex>(v)->org = Vec3{0.5, 0.5, 0.5};
    EXPECT_EQ(move_vertex_to_intersection(&m.b, v, a, far, 1e-3), -1);
    EXPECT_EQ(m.rec<GCO_Vertex>(v)->org.x, 0.5);
    EXPECT_EQ(m.rec<GCO_Vertex>(v)->org.z, 0.5);
    EXPECT_EQ(move_vertex_to_intersection(&m.b, a, a, b, 1e-3), -1); // not a vertex
}
