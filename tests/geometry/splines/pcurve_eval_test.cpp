#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/curves/curve_inversion.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/pcurve_bezier.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace geom1_test;

namespace {

void expect_vec(const double* got, std::vector<double> want, double tol, const char* what)
{
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], tol) << what << " [" << i << "]";
}

// Quadratic Bezier C(t) = (2t, 2t(1 - t), 0), C'(t) = (2, 2 - 4t, 0).
TEST(PcurveEval, BezierModesAndTrim)
{
    GCO_Pcurve* pc = make_pcurve('z', 2, {0, 0, 0, 1, 1, 0, 2, 0, 0});
    double v = 0.5, out[6];
    ASSERT_EQ(eval_pcurve_derivs_by_kind(pc, 1, &v, 1, out), 0);
    expect_vec(out, {1, 0.5, 0, 2, 0, 0}, 1e-15, "untrimmed");
    pc->trim = 1;
    pc->extents[0] = 0.2;
    pc->extents[1] = 0.6;
    ASSERT_EQ(eval_pcurve_derivs_by_kind(pc, 1, &v, 1, out), 0);
    // t = 0.4; the derivative is dC/dt, not dC/dv.
    expect_vec(out, {0.8, 0.48, 0, 2, 0.4, 0}, 1e-14, "trimmed");
    // Across the switch of the de Casteljau derivative at 0.95.
    for (double t : {0.9499999, 0.95, 0.99, 1.0}) {
        ASSERT_EQ(eval_pcurve_z_pts_derivs(pc, 1, &t, 0, out), 0);
        expect_vec(out, {2 * t, 2 * t * (1 - t), 0, 2, 2 - 4 * t, 0}, 1e-12, "switch");
    }
    free_pcurve(&pc);
}

// Kind s, degree 2, 5 points: knots 0 0 1 2 3 3; mode 1 maps v = 1 to t = 3.
// At t = 1.5 the basis on points 1..3 is 1/8, 3/4, 1/8 with derivatives
// -1/2, 0, 1/2. Weights are never used by kind s.
TEST(PcurveEval, UniformKindIgnoresWeights)
{
    const std::vector<double> P = {0, 0, 0, 1, 2, 0, 2, 0, 0, 3, 2, 0, 4, 0, 0};
    GCO_Pcurve* pc = make_pcurve('s', 2, P, {3, 1, 2, 1, 5});
    double v[2] = {1.0, 0.5}, out[12];
    ASSERT_EQ(eval_pcurve_derivs_by_kind(pc, 2, v, 1, out), 0);
    expect_vec(out, {4, 0, 0}, 1e-14, "end");
    expect_vec(out + 6, {2, 0.5, 0, 1, 0, 0}, 1e-14, "middle");
    double pts[3];
    ASSERT_EQ(eval_pcurve_pts(pc, 1, v + 1, 1, pts), 0);
    expect_vec(pts, {2, 0.5, 0}, 1e-14, "points");
    free_pcurve(&pc);
}

TEST(PcurveEval, EqualWeightsEvaluateNonRationally)
{
    GCO_Pcurve* pc =
        make_pcurve('n', 3, {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0}, {2, 2, 2, 2}, {0, 0, 0, 1, 1, 1});
    pc->origin = Vec3{10, 0, 0};
    double t = 0.5, out[6];
    ASSERT_EQ(eval_pcurve_pts_derivs(pc, 1, &t, 0, out), 0);
    EXPECT_EQ(pc->rational, 0);
    // Cubic Bezier at 1/2, origin added to the point only.
    expect_vec(out, {11.5, 0.75, 0, 3, 0, 0}, 1e-14, "cubic");
    free_pcurve(&pc);
}

TEST(PcurveEval, RationalQuarterCircle)
{
    const double w = std::sqrt(2.0) / 2.0;
    GCO_Pcurve* n = make_pcurve('n', 2, {1, 0, 0, 1, 1, 0, 0, 1, 0}, {1, w, 1}, {0, 0, 1, 1});
    GCO_Pcurve* z = make_pcurve('z', 2, {1, 0, 0, 1, 1, 0, 0, 1, 0}, {1, w, 1});
    std::vector<double> params(1000), out(6000);
    for (int i = 0; i < 1000; ++i) params[i] = i / 999.0;
    for (GCO_Pcurve* pc : {n, z}) {
        ASSERT_EQ(eval_pcurve_derivs_by_kind(pc, 1000, params.data(), 1, out.data()), 0);
        for (int i = 0; i < 1000; ++i) {
            const double* o = &out[6 * i];
            EXPECT_NEAR(std::hypot(o[0], o[1]), 1.0, 1e-12);
            const double dl = std::hypot(o[3], o[4]);
            EXPECT_GT(dl, 0.5);
            EXPECT_NEAR((o[0] * o[3] + o[1] * o[4]) / dl, 0.0, 1e-12);
        }
    }
    free_pcurve(&n);
    free_pcurve(&z);
}

// Weights that sum to zero at the parameter have no point; the evaluators
// report it instead of dividing by a tiny or zero weight.
TEST(PcurveEval, ZeroWeightSumFails)
{
    GCO_Pcurve* n = make_pcurve('n', 2, {1, 0, 0, 1, 1, 0, 0, 1, 0}, {1, -1, 1}, {0, 0, 1, 1});
    GCO_Pcurve* z = make_pcurve('z', 2, {1, 0, 0, 1, 1, 0, 0, 1, 0}, {1, -1, 1});
    double t = 0.5, out[6];
    EXPECT_EQ(eval_pcurve_pts_derivs(n, 1, &t, 0, out), -1);
    EXPECT_EQ(eval_pcurve_z_pts(z, 1, &t, 0, out), -1);
    EXPECT_EQ(eval_pcurve_z_pts_derivs(z, 1, &t, 0, out), -1);
    // A small but non-zero weight is divided out: weights 1, -1 + 1e-4, 1
    // give W = 5e-5 at 1/2.
    const double H[] = {1, 0, 0, 1, 1 * (-1 + 1e-4), 1 * (-1 + 1e-4), 0, -1 + 1e-4, 0, 1, 0, 1};
    double p[3];
    ASSERT_EQ(eval_rational_bezier_point(H, 3, 2, 0.5, p), 0);
    const double W = 0.25 + 0.5 * (-1 + 1e-4) + 0.25;
    EXPECT_NEAR(p[0], (0.25 + 0.5 * (-1 + 1e-4)) / W, 1e-6);
    free_pcurve(&n);
    free_pcurve(&z);
}

TEST(PcurveEval, SizesBeyondWorkAreasFailCleanly)
{
    const int p = kBsplineMaxDegree + 1;
    std::vector<double> P(3 * (p + 1), 0.0);
    GCO_Pcurve* z = make_pcurve('z', p, P);
    double t = 0.5, out[6];
    EXPECT_EQ(eval_pcurve_z_pts(z, 1, &t, 0, out), -1);
    EXPECT_EQ(eval_pcurve_derivs_by_kind(z, 1, &t, 0, out), -1);
    free_pcurve(&z);
    // Rational curves of more than three coordinates.
    const double P4[] = {0, 0, 0, 0, 1, 1, 1, 1};
    const double W[] = {1, 1};
    const double K[] = {0, 1};
    EXPECT_EQ(eval_bspline_curve_derivs(P4, 2, 1, K, 1, W, 4, 0, 0.5, out), -1);
    // A span given by the caller outside the curve's spans.
    GCO_Pcurve* n = make_pcurve('n', 2, {0, 0, 0, 1, 1, 0, 2, 0, 0}, {}, {0, 0, 1, 1});
    int span = 1;
    EXPECT_EQ(eval_pcurve_pts_nderivs(n, 1, &t, 0, &span, 1, out), -1);
    span = -1;
    EXPECT_EQ(eval_pcurve_pts_nderivs(n, 1, &t, 0, &span, 1, out), -1);
    // Unknown kind letter.
    n->kind = 'q';
    EXPECT_EQ(eval_pcurve_pts(n, 1, &t, 0, out), -1);
    free_pcurve(&n);
}

TEST(PcurveEvalCache, CornerKnotGetsSamplesBesideIt)
{
    // Cubic with a triple knot at 1: knots 0 0 0 1 1 1 3 3 3 (n = 7).
    std::vector<double> P;
    for (int i = 0; i < 7; ++i) P.insert(P.end(), {(double)i, (double)(i % 2), 0});
    GCO_Pcurve* pc = make_pcurve('n', 3, P, {}, {0, 0, 0, 1, 1, 1, 3, 3, 3});
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    const Pcurve_Eval_Cache* c = pc->eval_cache;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->distinct_count, 3);
    bool below = false, above = false;
    for (int i = 0; i < c->sample_count; ++i) {
        EXPECT_NE(c->sample_params[i], 1.0);
        if (c->sample_params[i] == 1.0 - 0.001) below = true;
        if (c->sample_params[i] == 1.0 + 0.001) above = true;
        if (i > 0) {
            EXPECT_LT(c->sample_params[i - 1], c->sample_params[i]);
        }
    }
    EXPECT_TRUE(below);
    EXPECT_TRUE(above);
    // The interval between the two corner samples is never refined.
    for (int i = 0; i + 1 < c->sample_count; ++i) {
        if (c->sample_params[i] == 1.0 - 0.001) {
            EXPECT_EQ(c->sample_params[i + 1], 1.0 + 0.001);
        }
    }
    EXPECT_EQ(c->sample_params[0], 0.0);
    EXPECT_EQ(c->sample_params[c->sample_count - 1], 3.0);
    // Samples agree with the evaluator.
    for (int i = 0; i < c->sample_count; ++i) {
        double out[6];
        ASSERT_EQ(eval_pcurve_pts_derivs(pc, 1, &c->sample_params[i], 0, out), 0);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(c->samples[6 * i + k], out[k], 1e-12);
    }
    free_pcurve(&pc);
}

TEST(PcurveEvalCache, LineIsRefinedIntoFiveSamples)
{
    GCO_Pcurve* pc = make_pcurve('n', 1, {0, 0, 0, 4, 0, 0}, {}, {0, 1});
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    ASSERT_EQ(pc->eval_cache->sample_count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(pc->eval_cache->sample_params[i], 0.25 * i, 1e-15);
        EXPECT_NEAR(pc->eval_cache->samples[6 * i], i, 1e-14);
    }
    // Rebuilding replaces the cache.
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    EXPECT_EQ(pc->eval_cache->sample_count, 5);
    free_pcurve(&pc);
}

// Degree 2 with n points has n - 1 distinct knots, one sample each. A
// rational curve with unequal weights asks for refinement of every interval,
// which runs at 500 samples and never above.
TEST(PcurveEvalCache, RefinementStopsAbove500Samples)
{
    for (int samples : {500, 501}) {
        const int n = samples + 1;
        std::vector<double> P, W, K;
        for (int i = 0; i < n; ++i) {
            P.insert(P.end(), {(double)i, (double)(i % 3), 0});
            W.push_back(i % 2 ? 2.0 : 1.0);
        }
        K.push_back(0);
        for (int i = 0; i <= n - 2; ++i) K.push_back(i);
        K.push_back(n - 2);
        GCO_Pcurve* pc = make_pcurve('n', 2, P, W, K);
        ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
        if (samples == 501)
            EXPECT_EQ(pc->eval_cache->sample_count, 501);
        else
            EXPECT_GT(pc->eval_cache->sample_count, 500);
        free_pcurve(&pc);
    }
}

// Homogeneous de Casteljau point of a Bezier of degree p at u.
void bezier_at(const double* B, int p, double u, double* P)
{
    std::vector<double> V(B, B + 4 * (p + 1));
    for (int r = 1; r <= p; ++r)
        for (int i = 0; i <= p - r; ++i)
            for (int c = 0; c < 4; ++c) V[4 * i + c] += u * (V[4 * (i + 1) + c] - V[4 * i + c]);
    for (int c = 0; c < 3; ++c) P[c] = V[c] / V[3];
}

// The Bezier form of every knot span is the curve over that span (rational
// and not, repeated knots, uniform kind), its halves the two halves, and the
// box of its points bounds the curve's distance from below.
TEST(PcurveBezier, SpansHalvesAndBoxes)
{
    GCO_Pcurve* curves[3] = {
        make_pcurve('n', 3, {0, 0, 0, 1, 2, 0, 3, 3, 1, 4, 0, 0, 5, 1, 2, 7, 0, 0},
                    {1, 2, 0.5, 1, 3, 1}, {0, 0, 0, 1, 1, 2.5, 3, 3, 3}),
        make_pcurve('n', 1, {0, 0, 0, 2, 0, 0, 2, 2, 0}, {}, {0, 1, 3}),
        make_pcurve('s', 2, {0, 0, 0, 1, 2, 0, 2, 0, 0, 3, 3, 0}, {5, 1, 1, 1}),
    };
    curves[0]->origin = Vec3{10, 20, 30};
    for (GCO_Pcurve* pc : curves) {
        const int p = pc->degree;
        for (int s = 0; s < pc->npoints - p; ++s) {
            const double a = pcurve_knot(pc, s + p - 1), b = pcurve_knot(pc, s + p);
            if (!(b > a)) continue;
            double B[4 * 8], L[4 * 8], R[4 * 8];
            ASSERT_EQ(pcurve_span_bezier(pc, s, B), 0);
            split_bezier_half(B, p, L, R);
            for (double u : {0.0, 0.3, 0.5, 0.8, 1.0}) {
                const double t = a + u * (b - a);
                double C[6], X[3], H[3];
                ASSERT_EQ(eval_pcurve_pts_derivs_local(pc, 1, &t, 0, C), 0);
                bezier_at(B, p, u, X);
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(X[c], C[c], 1e-12) << s << " " << u;
                if (u <= 0.5)
                    bezier_at(L, p, 2 * u, H);
                else
                    bezier_at(R, p, 2 * u - 1, H);
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(H[c], C[c], 1e-12) << s << " " << u;
            }
            // A point 1 beyond the box of the span's points in x: at least 1
            // away from the box, and the box no farther than the curve.
            const double O[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
            double far[3] = {O[0] + 100, O[1], O[2]};
            const double box2 = bezier_box_distance2(B, p + 1, O, far);
            EXPECT_GT(box2, 0.0);
            const double mid = 0.5 * (a + b);
            double Cm[3];
            ASSERT_EQ(eval_pcurve_pts(pc, 1, &mid, 0, Cm), 0);
            const double d2 = (Cm[0] - far[0]) * (Cm[0] - far[0]) +
                              (Cm[1] - far[1]) * (Cm[1] - far[1]) +
                              (Cm[2] - far[2]) * (Cm[2] - far[2]);
            EXPECT_LE(box2, d2 + 1e-9);
            const double Ql[3] = {100, 0, 0};
            EXPECT_LE(pcurve_span_pole_box_distance2(pc, s, Ql), d2 + 1e-9);
        }
        free_pcurve(&pc);
    }
    // A weight that is not positive gives no bound.
    const double B[8] = {0, 0, 0, 1, 1, 0, 0, 0};
    const double O[3] = {0, 0, 0}, Q[3] = {5, 5, 5};
    EXPECT_EQ(bezier_box_distance2(B, 2, O, Q), 0.0);
}

// A degree without a Bezier form of its spans (none, or more than the work arrays hold) and a
// span off either end of the curve are refused, the output untouched.
TEST(PcurveBezier, DegreesAndSpansOutsideTheCurveAreRefused)
{
    GCO_Pcurve* pc = make_pcurve('n', 1, {0, 0, 0, 2, 0, 0, 2, 2, 0}, {}, {0, 1, 3});
    struct Case {
        int degree, span, rc;
    };
    const Case cases[] = {
        {1, 0, 0}, {1, 1, 0}, {1, 2, -1}, {1, -1, -1}, {0, 0, -1}, {kBsplineMaxDegree + 1, 0, -1},
    };
    for (const Case& c : cases) {
        pc->degree = static_cast<int16_t>(c.degree);
        double B[8] = {-7, -7, -7, -7, -7, -7, -7, -7};
        EXPECT_EQ(pcurve_span_bezier(pc, c.span, B), c.rc) << c.degree << " " << c.span;
        if (c.rc != 0) {
            for (double b : B) EXPECT_EQ(b, -7.0) << c.degree << " " << c.span;
        }
    }
    pc->degree = 1;
    free_pcurve(&pc);
}

// The local evaluation leaves out the origin.
TEST(PcurveEval, LocalPointsLeaveOutTheOrigin)
{
    GCO_Pcurve* pc = make_pcurve('n', 1, {0, 0, 0, 2, 0, 0}, {}, {0, 1});
    pc->origin = Vec3{1, 2, 3};
    const double t = 0.25;
    double L[6], G[6];
    ASSERT_EQ(eval_pcurve_pts_derivs_local(pc, 1, &t, 0, L), 0);
    ASSERT_EQ(eval_pcurve_pts_derivs(pc, 1, &t, 0, G), 0);
    EXPECT_EQ(L[0], 0.5);
    EXPECT_EQ(G[0], 1.5);
    EXPECT_EQ(L[2], 0.0);
    EXPECT_EQ(L[3], G[3]);
    // The same from the span memory, which then holds the span used.
    int span = -1;
    double H[6];
    ASSERT_EQ(eval_pcurve_point_deriv_hint(pc, t, &span, H), 0);
    EXPECT_EQ(span, 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(H[k], L[k]);
    double* points = pc->points;
    pc->points = nullptr; // unusable: nothing evaluated
    EXPECT_EQ(eval_pcurve_pts_derivs_local(pc, 1, &t, 0, L), -1);
    pc->points = points;
    free_pcurve(&pc);
}

} // namespace

TEST(CurveClosure, PcurvesAndConics)
{
    // A trimmed pcurve whose points all lie within 1e-6 of each other is open.
    GCO_Pcurve* tiny = make_pcurve('n', 2, {0, 0, 0, 1e-7, 1e-7, 0, 0, 2e-7, 0}, {}, {0, 0, 1, 1});
    tiny->trim = 1;
    tiny->extents[0] = 0;
    tiny->extents[1] = 1;
    int closed = -1;
    double range[2];
    EXPECT_EQ(check_pcurve_closed(tiny, &closed, range), 0);
    EXPECT_EQ(closed, 0);
    // An untrimmed loop is closed.
    GCO_Pcurve* loop =
        make_pcurve('n', 2, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0}, {}, {0, 0, 1, 2, 2});
    EXPECT_EQ(check_pcurve_closed(loop, &closed, range), 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(range[1], 2.0);
    free_pcurve(&tiny);
    free_pcurve(&loop);
    GCO_Conic* e = make_conic('e', 2, 1, 1, 1 - 8 * std::atan(1.0));
    check_conic_closed(e, &closed, range);
    EXPECT_EQ(closed, 1);
    e->type = 'p';
    check_conic_closed(e, &closed, range);
    EXPECT_EQ(closed, 0);
    free_conic(&e);
}
