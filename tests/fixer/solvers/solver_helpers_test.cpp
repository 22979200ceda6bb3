/*
 * Checks the small geometric helpers that the solvers build on: conic comparison, Newton
 * intersection of a curve with a surface, the vertex constraint that relies on such a crossing,
 * and the common point of three surfaces. The Newton and vertex tests share one scene, whose
 * vertical line meets the plane z = 0.25 at (0, 0, 0.25) and whose flat line lies inside the plane
 * z = 0. Failing calls are checked for their return code and, in the vertex and three-surface
 * tests, for leaving the point's x as it was.
 */
#include "fixer/solvers/solver_helpers.h"

#include <gtest/gtest.h>

#include "geometry/topology/fixer_codes.h"
#include "tests/fixer/constraints/constraint_fixtures.h"

using namespace constraint_test;

namespace {

struct Conic_Case {
    const char* name;
    char kind_b;
    double hminor_b;
    Vec3 z_b; // normal of b (a's is +z)
    int expected;
};

// Taking y as z cross x keeps the frame right-handed, so z = -1 turns y into (0, -1, 0) and the
// arc runs the other way round. Kind and hminor are overwritten after the build. The caller frees
// the result with free_conic.
GCO_Conic* conic_of_kind(char kind, double hminor, const Vec3& z)
{
    const Vec3 x{1, 0, 0};
    Vec3 y;
    vec_cross(z, x, &y);
    GCO_Conic* c = arc_in({0, 0, 0}, x, y, 2, 0, 1);
    c->type = kind;
    c->hminor = hminor;
    return c;
}

} // namespace

TEST(ConicsEqual, ByKindRadiiAndAxes)
{
    // Both conics of a row get the same kind, and a has hminor 1. An arc ignores hminor, so 0.7
    // still compares equal, while an ellipse does not; 5e-9 passes only because the tolerance is
    // 1e-8.
    const Conic_Case cases[] = {
        {"arcs differing only in hminor", 'a', 0.7, {0, 0, 1}, 1},
        {"ellipses differing in hminor", 'e', 0.7, {0, 0, 1}, 0},
        {"ellipses within the tolerance", 'e', 1.0 + 5e-9, {0, 0, 1}, 1},
        {"opposite z axes", 'a', 1.0, {0, 0, -1}, 0},
    };
    for (const Conic_Case& c : cases) {
        GCO_Conic* a = conic_of_kind(c.kind_b, 1.0, {0, 0, 1});
        GCO_Conic* b = conic_of_kind(c.kind_b, c.hminor_b, c.z_b);
        EXPECT_EQ(conics_equal(a, b, 1e-8), c.expected) << c.name;
        free_conic(&a);
        free_conic(&b);
    }
}

namespace {

// A line curve along z through (0, 0, -1) .. (0, 0, 1), a line in the plane
// z = 0, and the planes z = 0.25 and z = 0.
struct Newton_Scene {
    // Members are initialised in order of declaration, so the model must stay ahead of the ids
    // that are added to it.
    Model m{16};
    int vertical = m.add(GCO_STRING, line_string(0, 0, -1, 0, 0, 1));
    int flat = m.add(GCO_STRING, line_string(-1, 0, 0, 1, 0, 0));
    int plane = m.add(GCO_PLANE, plane_z(0.25));
    int ground = m.add(GCO_PLANE, plane_z(0));
};

} // namespace

TEST(CurveSurfaceNewton, ACrossingAtTheStartConvergesWithoutMovingAndATangentCurveFails)
{
    Newton_Scene s;
    double p[3] = {0, 0, 0.25};
    EXPECT_EQ(intersect_curve_surface_newton(&s.m.b, s.vertical, s.plane, p, 1e-9), 0);
    EXPECT_EQ(p[2], 0.25);
    EXPECT_EQ(p[0], 0.0);
    // This start is off the line as well as off the plane, so x has to come back to 0 while z goes
    // from 0.9 to 0.25.
    double q[3] = {0.1, 0, 0.9};
    EXPECT_EQ(intersect_curve_surface_newton(&s.m.b, s.vertical, s.plane, q, 1e-9), 0);
    EXPECT_NEAR(q[0], 0.0, 1e-12);
    EXPECT_NEAR(q[2], 0.25, 1e-12);
    // The flat line is square to the plane's normal, so moving along it never changes the distance
    // and no single crossing exists. The next call fails because its curve id names a plane.
    double t[3] = {0.5, 0, 0};
    EXPECT_EQ(intersect_curve_surface_newton(&s.m.b, s.flat, s.ground, t, 1e-9), -1);
    EXPECT_EQ(intersect_curve_surface_newton(&s.m.b, s.plane, s.ground, t, 1e-9), -1);
}

TEST(VertexConstraintType1, MovesTheVertexOntoTheCurveAndSurfaceAndRecordsState2)
{
    Newton_Scene s;
    const int v = s.m.vertex(0.0, 0.0, 0.6);
    Vertex_Data rows[1] = {};
    rows[0].vertex = v;
    constraint_item c{};
    c.type = CONSTRAINT_POINT;
    c.iso_type = POINT_ON_CURVE;
    c.face_id = 0;
    // The constraint carries both ids as doubles.
    c.value1 = s.vertical;
    c.value2 = s.plane;
    ASSERT_EQ(apply_vertex_constraint_type1(&s.m.b, c, rows), 0);
    EXPECT_NEAR(s.m.rec<GCO_Vertex>(v)->org.z, 0.25, 1e-12);
    EXPECT_EQ(rows[0].fix_state, VERTEX_FIX_CURVE_SURFACE);
    EXPECT_EQ(rows[0].fix_ref[0], s.vertical);
    EXPECT_EQ(rows[0].fix_ref[1], s.plane);
}

TEST(VertexConstraintType1, IdsFromTheRecordAreCheckedAndNothingMovesOnFailure)
{
    Newton_Scene s;
    const int v = s.m.vertex(0.3, 0.0, 0.6);
    // The casts are needed because braces reject narrowing an int variable to double. The row with
    // the unresolved type has valid ids, so its type alone must cause the refusal.
    struct Bad {
        const char* name;
        int type;
        double curve, surface;
    } cases[] = {
        {"curve id past the block", CONSTRAINT_POINT, 1e6, double(s.plane)},
        {"negative surface id", CONSTRAINT_POINT, double(s.vertical), -3},
        {"surface id naming a curve", CONSTRAINT_POINT, double(s.vertical), double(s.flat)},
        {"curve id naming a surface", CONSTRAINT_POINT, double(s.plane), double(s.plane)},
        {"an unresolved vertex constraint", CONSTRAINT_VERTEX, double(s.vertical), double(s.plane)},
        {"a tangent curve", CONSTRAINT_POINT, double(s.flat), double(s.ground)},
    };
    for (const Bad& b : cases) {
        Vertex_Data rows[1] = {};
        rows[0].vertex = v;
        constraint_item c{};
        c.type = b.type;
        c.value1 = b.curve;
        c.value2 = b.surface;
        EXPECT_EQ(apply_vertex_constraint_type1(&s.m.b, c, rows), -1) << b.name;
        EXPECT_EQ(rows[0].fix_state, 0) << b.name;
        EXPECT_EQ(s.m.rec<GCO_Vertex>(v)->org.x, 0.3) << b.name;
    }
}

TEST(ThreeSurfacePoint, ThreePlanesMeetAndCoincidentPlanesAcceptAPointOnAll)
{
    Model m(16);
    const int x1 = m.add(GCO_PLANE, plane_at({1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    const int y2 = m.add(GCO_PLANE, plane_at({0, 2, 0}, {0, 0, 1}, {1, 0, 0}));
    const int z3 = m.add(GCO_PLANE, plane_z(3));
    const int z0 = m.add(GCO_PLANE, plane_z(0));
    const int z0b = m.add(GCO_PLANE, plane_z(0));
    const int x0 = m.add(GCO_PLANE, plane_at({0, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    double p[3] = {0, 0, 0};
    ASSERT_EQ(three_surface_point(&m.b, x1, y2, z3, p), 0);
    EXPECT_NEAR(p[0], 1, 1e-12);
    EXPECT_NEAR(p[1], 2, 1e-12);
    EXPECT_NEAR(p[2], 3, 1e-12);
    // The coincident planes meet x = 0 in a whole line, so there is no unique point; (0, 5, 0)
    // lies on all three and is accepted unchanged. The point at x = 1 is 1 away from the third
    // plane and is refused.
    double on[3] = {0, 5, 0}, dist[3];
    EXPECT_EQ(three_surface_point_tol(&m.b, z0, z0b, x0, on, dist, 1e-6), 0);
    EXPECT_EQ(on[1], 5.0);
    double off[3] = {1, 5, 0};
    EXPECT_EQ(three_surface_point_tol(&m.b, z0, z0b, x0, off, dist, 1e-6), -1);
    EXPECT_EQ(off[0], 1.0);
}

TEST(VectorPrimitives, AddAndCopy)
{
    const double a[3] = {1, 2, 3}, b[3] = {10, 20, 30};
    double s[3], c[3];
    vec_add(a, b, s);
    vec_copy(b, c);
    EXPECT_EQ(s[2], 33.0);
    EXPECT_EQ(c[1], 20.0);
}
