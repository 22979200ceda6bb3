#include "geometry/curves/curve_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/curves/curve_length.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace geom1_test;

namespace {

const double kPi = 4.0 * std::atan(1.0);

TEST(ConicEval, ArcNormalisedDerivativeHasRadiusLength)
{
    const double v[3] = {1, 2, 3};
    GCO_Conic* c = make_conic('a', 2.5, 7.0, 0.0, kPi, v, 1.0); // theta, hminor ignored
    double u[3] = {0.0, 0.5, 1.0}, out[18];
    ASSERT_EQ(eval_conic_pts_derivs(c, 3, u, 1, out), 0);
    // Range ends exactly; derivative length hmajor, z of the derivative 0.
    EXPECT_EQ(out[0], 1 + 2.5);
    EXPECT_NEAR(out[6], 1.0, 1e-15);
    EXPECT_NEAR(out[7], 2 + 2.5, 1e-15);
    EXPECT_EQ(out[8], 3.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(std::hypot(out[6 * i + 3], out[6 * i + 4]), 2.5, 1e-14);
        EXPECT_EQ(out[6 * i + 5], 0.0);
    }
    // A rotated frame: orient = rotation of pi/2 about x (y -> z).
    c->orient = Mat3{{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}};
    double p[3];
    ASSERT_EQ(eval_conic_pts(c, 1, u + 1, 1, p), 0);
    // Frame point (1, 4.5, 3) -> (1, -3, 4.5).
    EXPECT_NEAR(p[0], 1.0, 1e-14);
    EXPECT_NEAR(p[1], -3.0, 1e-14);
    EXPECT_NEAR(p[2], 4.5, 1e-14);
    free_conic(&c);
}

TEST(ConicEval, EllipseParabolaHyperbolaFormulas)
{
    const double v[3] = {0, 0, 0};
    const double th = kPi / 2; // major axis along y
    GCO_Conic* e = make_conic('e', 3, 1, 0, 2 * kPi, v, th);
    GCO_Conic* pa = make_conic('p', 4, 0, -2, 2, v, 0);
    GCO_Conic* h = make_conic('h', 1, 2, -1, 1, v, 0);
    double t = 0.0, out[6];
    ASSERT_EQ(eval_conic_pts_derivs(e, 1, &t, 0, out), 0);
    EXPECT_NEAR(out[0], 0, 1e-15);
    EXPECT_NEAR(out[1], 3, 1e-15);  // (a, 0) rotated to (0, a)
    EXPECT_NEAR(out[3], -1, 1e-15); // (0, b) rotated to (-b, 0)
    t = 2.0;                        // parabola x = t^2 / a, y = t, derivative (2t/a, 1)
    ASSERT_EQ(eval_conic_pts_derivs(pa, 1, &t, 0, out), 0);
    EXPECT_NEAR(out[0], 1.0, 1e-15);
    EXPECT_NEAR(out[1], 2.0, 1e-15);
    EXPECT_NEAR(out[3], 1.0, 1e-15);
    EXPECT_NEAR(out[4], 1.0, 1e-15);
    t = 0.0; // parabola apex, derivative along y
    ASSERT_EQ(eval_conic_pts_derivs(pa, 1, &t, 0, out), 0);
    EXPECT_EQ(out[0], 0.0);
    EXPECT_EQ(out[4], 1.0);
    t = kPi / 4; // hyperbola (a sec t, b tan t): x^2/a^2 - y^2/b^2 = 1
    ASSERT_EQ(eval_conic_pts_derivs(h, 1, &t, 0, out), 0);
    EXPECT_NEAR(out[0] * out[0] - out[1] * out[1] / 4.0, 1.0, 1e-14);
    EXPECT_NEAR(out[4], 2.0 * 2.0, 1e-13); // b sec^2
    free_conic(&e);
    free_conic(&pa);
    free_conic(&h);
}

// Singular inputs give no non-finite values: the evaluators fail instead.
TEST(ConicEval, SingularInputsAreRejected)
{
    GCO_Conic* pa = make_conic('p', 0.0, 0, -1, 1);
    GCO_Conic* h = make_conic('h', 1, 1, -kPi / 2, kPi / 2);
    double u[2] = {0.0, 1.0}, out[12];
    EXPECT_EQ(eval_conic_pts(pa, 1, u, 0, out), -1);
    EXPECT_EQ(eval_conic_pts_derivs(pa, 1, u, 0, out), -1);
    EXPECT_EQ(eval_conic_pts(h, 2, u, 1, out), -1);
    EXPECT_EQ(eval_conic_pts_derivs(h, 2, u, 1, out), -1);
    double inside = 0.5;
    EXPECT_EQ(eval_conic_pts(h, 1, &inside, 1, out), 0);
    EXPECT_EQ(eval_conic_pts(pa, 0, u, 0, out), 0); // nothing to do
    free_conic(&pa);
    free_conic(&h);
}

// An unknown letter is a failure for the evaluators and for the dispatchers
// by gco slot alike.
TEST(CurveEval, UnknownConicLetterFails)
{
    Model m(1);
    GCO_Conic* c = make_conic('x', 1, 1, 0, 1);
    m.put(0, GCO_CONIC, c);
    double t = 0.5, out[6];
    EXPECT_EQ(eval_conic_pts(c, 1, &t, 0, out), -1);
    EXPECT_EQ(eval_conic_pts_derivs(c, 1, &t, 0, out), -1);
    EXPECT_EQ(eval_curve_pts(m.data(), 0, 1, &t, 0, out), -1);
    EXPECT_EQ(eval_curve_pts_derivs(m.data(), 0, 1, &t, 0, out), -1);
}

TEST(CurveEval, StringParameters)
{
    GCO_String* two = make_string({{0, 0, 0, 2, 0, 0}});
    double t[2] = {0.5, 1.5}, out[12];
    ASSERT_EQ(eval_string_pts_derivs(two, 2, t, 1, out), 0);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[6], 3.0); // half a segment beyond the end
    EXPECT_EQ(out[3], 2.0);
    EXPECT_EQ(out[9], 2.0);
    GCO_String* five = make_string({{0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 1}});
    double s[2] = {3.999, 4.0};
    ASSERT_EQ(eval_string_pts_derivs(five, 2, s, 0, out), 0);
    EXPECT_NEAR(out[0], 3.999, 1e-12);
    EXPECT_NEAR(out[2], 0.999, 1e-12);
    EXPECT_EQ(out[6], 4.0);
    EXPECT_EQ(out[8], 1.0);
    GCO_String* one = make_string({{1, 2, 3}});
    EXPECT_EQ(eval_string_pts(one, 1, s, 0, out), -1);
    free_string(&two);
    free_string(&five);
    free_string(&one);
}

// Members: strings along x from 0..1, 1..2, 2..3.
TEST(CurveEval, CompositeCurveMembers)
{
    Model m(4);
    m.put(0, GCO_STRING, make_string({{0, 0, 0, 1, 0, 0}}));
    m.put(1, GCO_STRING, make_string({{1, 0, 0, 2, 0, 0}}));
    m.put(2, GCO_STRING, make_string({{2, 0, 0, 3, 0, 0}}));
    m.put(3, GCO_COMP_CRV, make_comp_crv({0, 1, 2}, {1, 1, 1}));
    double c[2] = {1.25, 3.0}, out[12];
    ASSERT_EQ(eval_curve_pts_derivs(m.data(), 3, 2, c, 0, out), 0);
    EXPECT_DOUBLE_EQ(out[0], 1.25);
    EXPECT_DOUBLE_EQ(out[6], 3.0);
    ((GCO_Comp_crv*)m.slots[3].entity)->directions[1] = -1;
    ASSERT_EQ(eval_curve_pts(m.data(), 3, 1, c, 0, out), 0);
    EXPECT_DOUBLE_EQ(out[0], 1.75);
    double half = 0.5; // mode 1: c = 1.5
    ASSERT_EQ(eval_comp_crv_pts(m.data(), 3, 1, &half, 1, out), 0);
    EXPECT_DOUBLE_EQ(out[0], 1.5);
}

// A composite curve that holds itself, directly or through another one, is
// refused instead of recursing without end.
TEST(CurveEval, SelfContainingCompositeCurveFails)
{
    Model m(4);
    m.put(0, GCO_STRING, make_string({{0, 0, 0, 1, 0, 0}}));
    m.put(1, GCO_COMP_CRV, make_comp_crv({0, 1}, {1, 1}));
    m.put(2, GCO_COMP_CRV, make_comp_crv({0, 3}, {1, 1}));
    m.put(3, GCO_COMP_CRV, make_comp_crv({2}, {1}));
    double c = 1.5, out[6], len = -7;
    EXPECT_EQ(eval_curve_pts(m.data(), 1, 1, &c, 0, out), -1);
    EXPECT_EQ(eval_curve_pts_derivs(m.data(), 2, 1, &c, 0, out), -1);
    EXPECT_EQ(curve_length(m.data(), 1, &len), -1);
    EXPECT_EQ(comp_crv_length(m.data(), 3, &len), -1);
    EXPECT_EQ(len, -7);
    // The same member twice is no cycle.
    Model ok(2);
    ok.put(0, GCO_STRING, make_string({{0, 0, 0, 1, 0, 0}}));
    ok.put(1, GCO_COMP_CRV, make_comp_crv({0, 0}, {1, -1}));
    EXPECT_EQ(curve_length(ok.data(), 1, &len), 0);
    EXPECT_DOUBLE_EQ(len, 2.0);
}

TEST(CurveEval, SplitConicAndString)
{
    Model m(4);
    m.put(0, GCO_CONIC, make_conic('a', 1, 0, 0, kPi));
    m.put(1, GCO_STRING, make_string({{0, 0, 0, 4, 2, 0}}));
    ASSERT_EQ(split_conic_in_two(m.data(), 0, 2), 0);
    EXPECT_DOUBLE_EQ(((GCO_Conic*)m.slots[0].entity)->end_angle, kPi / 2);
    EXPECT_DOUBLE_EQ(((GCO_Conic*)m.slots[2].entity)->start_angle, kPi / 2);
    EXPECT_DOUBLE_EQ(((GCO_Conic*)m.slots[2].entity)->end_angle, kPi);
    EXPECT_EQ(m.slots[2].header->entity_type, GCO_CONIC);
    EXPECT_EQ(split_conic_in_two(m.data(), 0, 2), -1); // target not empty
    ASSERT_EQ(split_string_in_two(m.data(), 1, 3), 0);
    EXPECT_EQ(((GCO_String*)m.slots[1].entity)->sections[0].points[3], 2.0);
    EXPECT_EQ(((GCO_String*)m.slots[3].entity)->sections[0].points[0], 2.0);
    EXPECT_EQ(((GCO_String*)m.slots[3].entity)->sections[0].points[3], 4.0);
}

// Splitting changes the pcurves' trim ranges: neither half keeps a cache
// that describes the whole curve.
TEST(CurveEval, SplitPcurveDropsCaches)
{
    Model m(2);
    GCO_Pcurve* pc =
        make_pcurve('n', 1, {0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 1, 0, 4, 0, 0}, {}, {0, 1, 2, 3, 4});
    m.put(0, GCO_PCURVE, pc);
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    ASSERT_EQ(split_pcurve_in_two(m.data(), 0, 1), 0);
    GCO_Pcurve* a = (GCO_Pcurve*)m.slots[0].entity;
    GCO_Pcurve* b = (GCO_Pcurve*)m.slots[1].entity;
    EXPECT_EQ(a->eval_cache, nullptr);
    EXPECT_EQ(b->eval_cache, nullptr);
    // Split at the middle knot 2: the halves meet at (2, 1, 0).
    double one = 1.0, zero = 0.0, pa[3], pb[3];
    ASSERT_EQ(eval_pcurve_pts(a, 1, &one, 1, pa), 0);
    ASSERT_EQ(eval_pcurve_pts(b, 1, &zero, 1, pb), 0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(pa[k], pb[k], 1e-12);
        EXPECT_NEAR(pa[k], k == 0 ? 2.0 : (k == 1 ? 1.0 : 0.0), 1e-12);
    }
    a->kind = 's';
    EXPECT_EQ(split_pcurve_in_two(m.data(), 0, 1), -1);
}

// An untrimmed pcurve whose extents were never set is halved over its knot
// domain: the halves meet at the middle knot and keep both ends.
TEST(CurveEval, SplitUntrimmedPcurveUsesItsDomain)
{
    Model m(2);
    GCO_Pcurve* pc =
        make_pcurve('n', 1, {0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 1, 0, 4, 0, 0}, {}, {5, 6, 7, 8, 9});
    pc->extents[0] = pc->extents[1] = 0.0;
    m.put(0, GCO_PCURVE, pc);
    ASSERT_EQ(split_pcurve_in_two(m.data(), 0, 1), 0);
    GCO_Pcurve* a = (GCO_Pcurve*)m.slots[0].entity;
    GCO_Pcurve* b = (GCO_Pcurve*)m.slots[1].entity;
    const double ends[2] = {0.0, 1.0};
    double pa[6], pb[6];
    ASSERT_EQ(eval_pcurve_pts(a, 2, ends, 1, pa), 0);
    ASSERT_EQ(eval_pcurve_pts(b, 2, ends, 1, pb), 0);
    const double want_a[6] = {0, 0, 0, 2, 1, 0}, want_b[6] = {2, 1, 0, 4, 0, 0};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(pa[k], want_a[k], 1e-12) << k;
        EXPECT_NEAR(pb[k], want_b[k], 1e-12) << k;
    }
}

// A parameter that is not a number selects no member.
TEST(CurveEval, CompositeCurveRefusesNonFiniteParameters)
{
    Model m(2);
    m.put(0, GCO_STRING, make_string({{0, 0, 0, 1, 0, 0}}));
    m.put(1, GCO_COMP_CRV, make_comp_crv({0}, {1}));
    const double bad[2] = {NAN, INFINITY};
    double out[6];
    EXPECT_EQ(eval_curve_pts(m.data(), 1, 1, bad, 0, out), -1);
    EXPECT_EQ(eval_curve_pts(m.data(), 1, 1, bad + 1, 1, out), -1);
    const double far = 1e300; // beyond the last member: its end
    ASSERT_EQ(eval_curve_pts(m.data(), 1, 1, &far, 0, out), 0);
    EXPECT_EQ(out[0], 1.0);
}

} // namespace
