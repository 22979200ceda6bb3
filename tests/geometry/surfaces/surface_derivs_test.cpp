// Checks of the surface evaluators with first derivatives: the derivatives
// against central differences of the point evaluators for every kind, and
// the parameterisation facts callers rely on.
#include "geometry/surfaces/surface_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

struct Kind_Case {
    const char* name;
    int type;
    void* (*make)();
    double u, v;
};

GCO_Psurface* rational_net()
{
    return make_net(
        2, 3, {0, 0, 1, 2, 2}, {0, 0, 0, 1, 1, 1},
        [](int i, int j) {
            return std::vector<double>{double(j), double(i), 0.3 * std::sin(double(i + j)),
                                       1.0 + 0.2 * ((i * j) % 3)};
        },
        true);
}

GCO_Tcyl* sample_tcyl()
{
    GCO_Conic* arc = create_conic(-1, 0);
    GCO_String* dir = line_string(0, 0, 0, 0.5, 0, 2);
    GCO_Tcyl* t = create_tcylinder(1100, 1.0, 3.0, GCO_STRING, &dir, GCO_CONIC, &arc);
    free_conic(&arc);
    free_string(&dir);
    return t;
}

// Su of a ruled surface comes from each curve's own parameter, so its curves
// here run over 0 .. 1 (a line and a quadratic with knots 0, 0, 1, 1) with
// jdir 0, where that is the derivative of the surface.
GCO_Rsurface* sample_rsurface()
{
    GCO_String* s = line_string(-1, 0, 0, 1, 0.5, 0);
    const double pts[12] = {-1, 0, 2, 1, 0, 2.5, 2, 1, 1, 1.5, 2, 1};
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    GCO_Pcurve* q = create_pcurve(702, 2, 3, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
    GCO_Generator* a = generator_of(GCO_STRING, s);
    GCO_Generator* b = generator_of(GCO_PCURVE, q);
    GCO_String* corners = line_string(0, 0, 0, 1, 1, 1);
    GCO_Rsurface* r = create_rsurface(1400, 0, 0, 0.0, 1.0, &corners, &a, &b);
    free_generator(&a);
    free_generator(&b);
    free_string(&corners);
    return r;
}

TEST(SurfaceDerivatives, CentralDifferencesOfEveryKind)
{
    const Kind_Case cases[] = {
        {"psurface", GCO_PSURFACE, [] { return (void*)rational_net(); }, 1.3, 0.4},
        {"tcyl", GCO_TCYLINDER, [] { return (void*)sample_tcyl(); }, 1.1, 2.2},
        {"srev", GCO_SREVOLUTION,
         [] { return (void*)srev_about_z(GCO_STRING, line_string(1, 0, 0, 2, 0.5, 1), 0.0, kPi); },
         0.3, 0.8},
        {"rsurface", GCO_RSURFACE, [] { return (void*)sample_rsurface(); }, 0.35, 0.6},
        {"plane", GCO_PLANE, [] { return (void*)plane_xy(); }, 2.0, -1.0},
        {"cylinder", GCO_CYLINDER, [] { return (void*)cylinder(2.0); }, 0.5, 1.0},
        {"cone", GCO_CONE, [] { return (void*)cone(1.5, 0.4); }, 0.7, 2.0},
        {"sphere", GCO_SPHERE, [] { return (void*)sphere(2.5); }, 0.3, 4.0},
        {"torus", GCO_TORUS, [] { return (void*)torus(3.0, 1.0); }, 2.5, 1.5},
    };
    const double h = 1e-6;
    for (const auto& c : cases) {
        Block m(1);
        m.put(0, c.type, c.make());
        double D[9];
        const double at[2] = {c.u, c.v};
        ASSERT_EQ(eval_surface_pts_derivs(m.slots(), 0, 1, at, D), 0) << c.name;
        const double uv[8] = {c.u + h, c.v, c.u - h, c.v, c.u, c.v + h, c.u, c.v - h};
        double P[12], S[3];
        ASSERT_EQ(eval_surface_pts(m.slots(), 0, 4, uv, P), 0) << c.name;
        ASSERT_EQ(eval_surface_pts(m.slots(), 0, 1, at, S), 0) << c.name;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(D[k], S[k], 1e-12) << c.name;
            EXPECT_NEAR(D[3 + k], (P[k] - P[3 + k]) / (2 * h), 1e-6) << c.name << " Su " << k;
            EXPECT_NEAR(D[6 + k], (P[6 + k] - P[9 + k]) / (2 * h), 1e-6) << c.name << " Sv " << k;
        }
    }
}

TEST(SurfaceDerivatives, ParameterisationFacts)
{
    Block m(4);
    m.put(0, GCO_CYLINDER, cylinder(2.0));
    m.put(1, GCO_CONE, cone(2.0, 0.0));
    m.put(2, GCO_SPHERE, sphere(2.0));
    m.put(3, GCO_PSURFACE, make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
              return std::vector<double>{double(j), double(i), 0};
          }));
    m.rec<GCO_Psurface>(3)->uclosed = 1;
    // cylinder (0, pi/2): (0, 2, 0), Su (0, 0, 1), Sv (-2, 0, 0); a cone of angle 0 is the same
    const double q[2] = {0.0, kPi / 2}, expect[9] = {0, 2, 0, 0, 0, 1, -2, 0, 0};
    for (int id : {0, 1}) {
        double D[9];
        ASSERT_EQ(eval_surface_pts_derivs(m.slots(), id, 1, q, D), 0);
        for (int k = 0; k < 9; ++k) EXPECT_NEAR(D[k], expect[k], 1e-15) << id << " " << k;
    }
    const double more[6] = {0.3, 1.0, -2.0, 5.0, 1.5, 0.2};
    double A[27], B[27];
    ASSERT_EQ(eval_surface_pts_derivs(m.slots(), 0, 3, more, A), 0);
    ASSERT_EQ(eval_surface_pts_derivs(m.slots(), 1, 3, more, B), 0);
    for (int k = 0; k < 27; ++k) EXPECT_NEAR(A[k], B[k], 1e-14) << k;
    // the sphere's pole: C + R A with Sv zero
    const double pole[2] = {kPi / 2, 1.0};
    double D[9];
    ASSERT_EQ(eval_surface_pts_derivs(m.slots(), 2, 1, pole, D), 0);
    EXPECT_NEAR(D[2], 2.0, 1e-15);
    for (int k = 6; k < 9; ++k) EXPECT_NEAR(D[k], 0.0, 1e-15);
    // a periodic psurface beyond its last knot: u reduced by whole periods
    const double wrap[4] = {2.25, 0.5, 0.25, 0.5};
    double W[6];
    ASSERT_EQ(eval_surface_pts(m.slots(), 3, 2, wrap, W), 0);
    EXPECT_LT(dist(W, W + 3), 1e-12);
}

} // namespace
