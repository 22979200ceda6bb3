/*
 * Checks the B-spline tools by comparing curves before and after an edit: knot insertion, cuts and
 * degree elevation must leave the sampled points unchanged, and the fits must give back the poles
 * their samples came from. Reference points come from Bernstein sums, from the unit circle or from
 * evaluating the untouched input. Curves here store n + p - 1 knots, without the outermost one at
 * either end, while degree_elevate_bspline works on full vectors of n + p + 1; tests that mix the
 * two step over the first knot. Several functions edit arrays in place, so buffers are sized for
 * the result and the original data is kept apart for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/curves/generator_curves.h"
#include "maths/bspline_fit.h"
#include "geometry/splines/knot_insert.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

// Cubic Bezier poles (x, y, z) in the plane z = 0.
const double kCubic[12] = {0, 0, 0, 1, 2, 0, 3, 3, 0, 4, 0, 0};

// Exact Bezier point by Bernstein sums (independent of the code under test).
void bezier_point(const double* P, int deg, double t, double* out)
{
    // Sums from zero over the Bernstein terms. At t = 0 and t = 1 pow(0, 0) gives 1, so the ends
    // come out as the first and last pole without a special case.
    out[0] = out[1] = out[2] = 0.0;
    for (int i = 0; i <= deg; ++i) {
        double c = 1.0;
        // Builds the binomial coefficient as a running product; for deg 3 and i = 2 it goes 1, 3,
        // 3.
        for (int k = 1; k <= i; ++k) c = c * (deg - k + 1) / k;
        const double b = c * std::pow(t, i) * std::pow(1.0 - t, deg - i);
        for (int q = 0; q < 3; ++q) out[q] += b * P[3 * i + q];
    }
}

// Compares two curves at 1001 parameters across 0..1, so both must be defined on that range. The
// degrees and pole counts may differ, but one rational flag serves both. A failing ASSERT leaves
// this helper and not the test that called it.
void expect_same_shape(const double* pts, int n, int p, const double* knots, int rational,
                       const double* w, const double* ref_pts, int ref_n, int ref_p,
                       const double* ref_knots, const double* ref_w)
{
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        double a[3], b[3];
        ASSERT_EQ(eval_bspline_curve_derivs(pts, n, p, knots, rational, w, 3, 0, t, a), 0);
        ASSERT_EQ(eval_bspline_curve_derivs(ref_pts, ref_n, ref_p, ref_knots, rational, ref_w, 3, 0,
                                            t, b),
                  0);
        for (int q = 0; q < 3; ++q) ASSERT_NEAR(a[q], b[q], 1e-12) << "t=" << t;
    }
}

// Raising 0.5 to multiplicity 3, the degree, splits the curve into two Bezier halves that share
// the pole at the split.
TEST(KnotInsert, HalfThreeTimesIntoCubicBezierKeepsShape)
{
    std::vector<double> P(kCubic, kCubic + 12), K = {0, 0, 0, 1, 1, 1};
    // The insertion grows the arrays in place, so room is made first: 4 + 3 poles and 6 + 3 knots.
    P.resize(3 * 7);
    K.resize(9);
    int n = 4;
    ASSERT_EQ(insert_knot(P.data(), &n, 3, K.data(), 0, nullptr, 3, 0.5, 3), 0);
    EXPECT_EQ(n, 7);
    const std::vector<double> expect = {0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1};
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(K[i], expect[i]);
    // the split point of a Bezier at 0.5 is its de Casteljau midpoint
    double mid[3];
    bezier_point(kCubic, 3, 0.5, mid);
    // Pole 3 is the shared one. By hand it is x = (0 + 3 + 9 + 4) / 8 = 2 and y = (0 + 6 + 9 + 0)
    // / 8 = 1.875.
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(P[9 + q], mid[q], 1e-15);
    // K now holds the refined vector, so the original knots are written out again for the
    // reference curve.
    const double K0[6] = {0, 0, 0, 1, 1, 1};
    expect_same_shape(P.data(), 7, 3, K.data(), 0, nullptr, kCubic, 4, 3, K0, nullptr);
}

// Rational insertion has to blend poles together with their weights. Blending the two separately
// would move points off the circle, which the radius check notices.
TEST(KnotInsert, RationalCurveKeepsShape)
{
    // quarter circle: weights 1, sqrt(2)/2, 1
    const double w0[3] = {1, std::sqrt(0.5), 1};
    const double P0[9] = {1, 0, 0, 1, 1, 0, 0, 1, 0};
    std::vector<double> P(P0, P0 + 9), W(w0, w0 + 3), K = {0, 0, 1, 1};
    // Two insertions take 3 poles and weights to 5, and 4 knots to 6.
    P.resize(15);
    W.resize(5);
    K.resize(6);
    int n = 3;
    insert_knot(P.data(), &n, 2, K.data(), 1, W.data(), 3, 0.3, 2);
    EXPECT_EQ(n, 5);
    for (int i = 0; i <= 1000; ++i) {
        double a[3];
        ASSERT_EQ(
            eval_bspline_curve_derivs(P.data(), n, 2, K.data(), 1, W.data(), 3, 0, i / 1000.0, a),
            0);
        // The distance from the origin needs no reference curve; it tests the shape, not the speed
        // along it.
        EXPECT_NEAR(std::hypot(a[0], a[1]), 1.0, 1e-12);
    }
}

// A cut raises u to multiplicity 3 and then drops the poles and knots on the other side, so the
// remaining piece is clamped at u.
TEST(KnotInsertCurve, CutKeepsEachSide)
{
    struct Case {
        double u;
        // 1 keeps the piece from the start to u, 2 the piece from u to the end.
        int side;
        int n;
        // Expected knots of the kept piece, n + 2 of them for a cubic.
        std::vector<double> knots;
    };
    // cubic with knots 0 0 0 1 2 2 2 (n = 5)
    const Case cases[] = {
        {1.5, 1, 5, {0, 0, 0, 1, 1.5, 1.5, 1.5}},
        {1.5, 2, 4, {1.5, 1.5, 1.5, 2, 2, 2}},
        {1.0, 1, 4, {0, 0, 0, 1, 1, 1}}, // on an existing knot of multiplicity 1
        {1.0, 2, 4, {1, 1, 1, 2, 2, 2}},
    };
    const double P0[15] = {0, 0, 0, 1, 1, 0, 2, -1, 0, 3, 2, 1, 4, 0, 0};
    for (const Case& c : cases) {
        // Fresh copies for each case, because the cut overwrites its arrays and n.
        std::vector<double> P(P0, P0 + 15), K = {0, 0, 0, 1, 2, 2, 2}, W(5, 1.0);
        int n = 5;
        ASSERT_EQ(insert_knot_curve(P.data(), &n, 3, K.data(), 0, W.data(), 3, c.u, c.side), 0);
        ASSERT_EQ(n, c.n) << c.u << " side " << c.side;
        for (int i = 0; i < n + 2; ++i) EXPECT_DOUBLE_EQ(K[i], c.knots[i]);
        // the kept piece still runs through the original points
        const double Korig[7] = {0, 0, 0, 1, 2, 2, 2};
        for (int i = 0; i <= 20; ++i) {
            // Samples stay inside the kept piece: for u = 1.5 and side 2, i = 10 gives t = 1.75.
            const double t = c.side == 1 ? c.u * i / 20.0 : c.u + (2.0 - c.u) * i / 20.0;
            double a[3], b[3];
            ASSERT_EQ(eval_bspline_curve_derivs(P.data(), n, 3, K.data(), 0, nullptr, 3, 0, t, a),
                      0);
            ASSERT_EQ(eval_bspline_curve_derivs(P0, 5, 3, Korig, 0, nullptr, 3, 0, t, b), 0);
            for (int q = 0; q < 3; ++q) EXPECT_NEAR(a[q], b[q], 1e-12);
        }
    }
}

// The knot at 1 already has multiplicity 3, so the curve passes through pole 3 and the cut is a
// plain truncation from 7 poles to 4.
TEST(KnotInsertCurve, KnotOfFullMultiplicityInsertsNothing)
{
    const double P0[21] = {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0, 4, -1, 0, 5, -1, 0, 6, 0, 0};
    std::vector<double> P(P0, P0 + 21), K = {0, 0, 0, 1, 1, 1, 2, 2, 2}, W(7, 1.0);
    // Room for three more poles and knots, the most that a cubic cut could insert.
    P.resize(30);
    K.resize(12);
    int n = 7;
    ASSERT_EQ(insert_knot_curve(P.data(), &n, 3, K.data(), 0, W.data(), 3, 1.0, 1), 0);
    EXPECT_EQ(n, 4);
    // Exact equality is meant: even a blend that was right to rounding could change the last bits.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(P[i], P0[i]); // no pole recomputed
}

// Elevation by one degree adds one pole per span. The two spans 0..1 and 1..2 take 5 poles to 7,
// and the full knot vector then has 7 + 4 + 1 = 12 entries.
TEST(DegreeElevation, CubicWithSimpleInteriorKnotKeepsShape)
{
    // full clamped vector of a cubic with 5 poles, interior knot 1
    const double U[9] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    // Four doubles per pole, the last being the weight. All weights are 1, so x, y and z can be
    // used below without dividing.
    const double Pw[20] = {0, 0, 0, 1, 1, 2, 0, 1, 2, -1, 1, 1, 3, 2, 0, 1, 4, 0, 0, 1};
    int N = 0, NK = 0;
    // Filled with arrays that the caller owns and releases with free.
    double *Q = nullptr, *UK = nullptr;
    ASSERT_EQ(degree_elevate_bspline(5, Pw, 3, U, 1, &N, &Q, &NK, &UK), 0);
    EXPECT_EQ(N, 5 + 1 * (3 - 1)); // n + t (D - 1), D = 3 distinct values
    EXPECT_EQ(NK, N + 4 + 1);
    // The evaluator is called with three doubles per pole, so the weights are stripped from both
    // pole sets.
    std::vector<double> q3(3 * N), p3(15);
    for (int i = 0; i < N; ++i)
        for (int c = 0; c < 3; ++c) q3[3 * i + c] = Q[4 * i + c];
    for (int i = 0; i < 5; ++i)
        for (int c = 0; c < 3; ++c) p3[3 * i + c] = Pw[4 * i + c];
    for (int i = 0; i <= 1000; ++i) {
        const double t = 2.0 * i / 1000.0;
        double a[3], b[3];
        // UK + 1 skips the outermost knot, giving the evaluator the shorter form it reads; U + 1
        // does the same for the reference.
        ASSERT_EQ(eval_bspline_curve_derivs(q3.data(), N, 4, UK + 1, 0, nullptr, 3, 0, t, a), 0);
        ASSERT_EQ(eval_bspline_curve_derivs(p3.data(), 5, 3, U + 1, 0, nullptr, 3, 0, t, b), 0);
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(a[c], b[c], 1e-12);
    }
    std::free(Q);
    std::free(UK);
}

// Knot vectors the elevation cannot read are refused before it reads past its
// arrays: unclamped ends, a descending value, an interior value repeated more
// than the degree.
TEST(DegreeElevation, KnotVectorsThatAreNotClampedAreRefused)
{
    const double Pw[16] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1};
    const struct {
        const char* what;
        double U[7];
    } cases[] = {
        {"unclamped", {0, 1, 2, 3, 4, 5, 6}},
        {"start not clamped", {0, 0, 1, 2, 3, 3, 3}},
        {"end not clamped", {0, 0, 0, 1, 2, 3, 3}},
        {"descending", {0, 0, 0, 2, 1, 3, 3}},
    };
    for (const auto& c : cases) {
        // The counts start at 7 so that the check for 0 shows the refusal resets them.
        int N = 7, NK = 7;
        double *Q = nullptr, *UK = nullptr;
        // a quadratic with 4 poles: 7 knots
        EXPECT_EQ(degree_elevate_bspline(4, Pw, 2, c.U, 1, &N, &Q, &NK, &UK), -1) << c.what;
        EXPECT_EQ(Q, nullptr) << c.what;
        EXPECT_EQ(UK, nullptr) << c.what;
        EXPECT_EQ(N, 0) << c.what;
    }
    // A cubic whose interior knot appears four times is refused too.
    const double Pw7[28] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 1,
                            0, 1, 4, 0, 0, 1, 5, 1, 0, 1, 6, 0, 0, 1};
    const double U4[11] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
    int N = 0, NK = 0;
    double *Q = nullptr, *UK = nullptr;
    EXPECT_EQ(degree_elevate_bspline(7, Pw7, 3, U4, 1, &N, &Q, &NK, &UK), -1);
}

// Wraps kCubic as a non-rational pcurve record on 0..1. The caller owns it and releases it with
// free_pcurve.
GCO_Pcurve* cubic_pcurve()
{
    double poles[16];
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c) poles[4 * i + c] = kCubic[3 * i + c];
        // Record poles take four doubles each, so a weight of 1 is stored even though the curve is
        // not rational.
        poles[4 * i + 3] = 1.0;
    }
    const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    return create_pcurve(702, 3, 4, poles, knots, origin, 0, ext, 0, 0, 0, 0, 0);
}

// A quadratic pcurve with the stored knots 0 1 2 3 4 is not clamped: the
// pcurve elevation and the ruled surface through it refuse it, the record
// unchanged.
TEST(DegreeElevation, UnclampedPcurveRefusedByElevationAndRuledSurface)
{
    const double poles[16] = {0, 0, 0, 1, 1, 1, 0, 1, 2, 0, 0, 1, 3, 1, 0, 1};
    // For a quadratic with these five stored knots the curve is defined from the second knot to
    // the fourth, hence the extents 1 to 3.
    const double knots[5] = {0, 1, 2, 3, 4}, origin[3] = {0, 0, 0}, ext[2] = {1, 3};
    GCO_Pcurve* q = create_pcurve(702, 2, 4, poles, knots, origin, 0, ext, 0, 0, 0, 0, 0);
    ASSERT_NE(q, nullptr);
    // Keeps the address of the pole array; an elevation that swapped in a new array would show up
    // as a different pointer.
    const double* before = q->points;
    EXPECT_EQ(elevate_pcurve_degree(q, 1), -1);
    EXPECT_EQ(q->degree, 2);
    EXPECT_EQ(q->npoints, 4);
    EXPECT_EQ(q->points, before);
    GCO_Pcurve* cubic = cubic_pcurve();
    GCO_Psurface* s = nullptr;
    // The other curve is a clamped cubic, which leaves the quadratic as the one with unusable
    // knots. The ruled surface reports this as -2, where the elevation gives -1.
    EXPECT_EQ(ruled_psurface_from_pcurves(&q, &cubic, &s), -2);
    EXPECT_EQ(s, nullptr);
    free_pcurve(&q);
    free_pcurve(&cubic);
}

// Raising the single-span cubic by two degrees gives 4 + 2 = 6 poles.
TEST(DegreeElevation, PcurveRaisedAndCacheDropped)
{
    GCO_Pcurve* pc = cubic_pcurve();
    // The cache is built first so that dropping it can be observed. Samples made from the old
    // poles and degree must not outlive them.
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    ASSERT_NE(pc->eval_cache, nullptr);
    ASSERT_EQ(elevate_pcurve_degree(pc, 2), 0);
    EXPECT_EQ(pc->degree, 5);
    EXPECT_EQ(pc->npoints, 6);
    EXPECT_EQ(pc->eval_cache, nullptr);
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        double a[3], b[3];
        ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, a), 0);
        bezier_point(kCubic, 3, t, b);
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(a[c], b[c], 1e-12);
    }
    free_pcurve(&pc);
}

TEST(LineExpansion, SegmentToCubicAndCacheDropped)
{
    const double poles[8] = {0, 0, 0, 1, 3, 0, 0, 1}, knots[2] = {0, 1}, origin[3] = {0, 0, 0},
                 ext[2] = {0, 1};
    GCO_Pcurve* pc = create_pcurve(702, 1, 2, poles, knots, origin, 0, ext, 0, 0, 0, 0, 0);
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    // The two end poles become four, evenly spaced so that the line keeps its uniform speed: x = 3
    // i / 3.
    ASSERT_EQ(expand_line_pcurve(&pc, 3), 0);
    ASSERT_EQ(pc->npoints, 4);
    EXPECT_EQ(pc->eval_cache, nullptr);
    const double xs[4] = {0, 1, 2, 3}, ks[6] = {0, 0, 0, 1, 1, 1};
    // The stride is 4 because each stored pole carries its weight.
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(pc->points[4 * i], xs[i]);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(pc->knots[i], ks[i]);
    GCO_Pcurve* cubic = cubic_pcurve();
    EXPECT_EQ(expand_line_pcurve(&cubic, 3), -1); // only a two-point line is accepted
    free_pcurve(&cubic);
    free_pcurve(&pc);
}

// The second vector is mapped linearly onto the range of the first, so 15 in 10..20 becomes 0.5.
// Knots present in both, such as the double ends, are merged and not added up.
TEST(MergeKnots, UnionOverCommonRange)
{
    const double A[4] = {0, 0, 1, 1}, B[5] = {10, 10, 15, 20, 20};
    // Sized for vectors with nothing in common: 4 + 5 merged knots, up to 5 missing from A and up
    // to 4 missing from B.
    double merged[9], fa[5], fb[4];
    int nm, na, nb;
    ASSERT_EQ(merge_knot_vectors(A, 4, B, 5, merged, &nm, fa, &na, fb, &nb), 0);
    const double expect[5] = {0, 0, 0.5, 1, 1};
    ASSERT_EQ(nm, 5);
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(merged[i], expect[i]);
    // A lacks just the 0.5, while B already has every knot of A.
    ASSERT_EQ(na, 1);
    EXPECT_DOUBLE_EQ(fa[0], 0.5);
    EXPECT_EQ(nb, 0);
    const double C[2] = {0, 1e-6};
    // A second vector whose whole range is 1e-6 is refused.
    EXPECT_EQ(merge_knot_vectors(A, 4, C, 2, merged, &nm, fa, &na, fb, &nb), -1);
}

TEST(LinearSolver, PivotRules)
{
    // 2x + y = 5, x + 3y = 10 -> (1, 3)
    double a[6] = {2, 1, 5, 1, 3, 10}, x[2];
    ASSERT_EQ(solve_linear_system(a, 2, x), 0);
    EXPECT_NEAR(x[0], 1.0, 1e-14);
    EXPECT_NEAR(x[1], 3.0, 1e-14);
    // a zero first pivot fails although a row exchange would solve it
    double b[6] = {0, 1, 2, 1, 0, 3};
    EXPECT_EQ(solve_linear_system(b, 2, x), -1);
    // a second pivot of 1e-9 is rescued by scaling: x + y = 2, x + (1 + 1e-9) y = 2 + 1e-9
    double c[6] = {1, 1, 2, 1, 1 + 1e-9, 2 + 1e-9};
    ASSERT_EQ(solve_linear_system(c, 2, x), 0);
    // The tolerance is loose because elimination leaves about 1e-9 on both sides of the second
    // row, and rounding near 2e-16 then grows to about 2e-7 in the quotient.
    EXPECT_NEAR(x[1], 1.0, 1e-5);
}

// With four cubic poles nothing is left to fit: the end points give P0 and P3, and the tangents
// give P1 = P0 + T0 / 3 = (1, 2, 0) and P2 = P3 - T1 / 3 = (3, 3, 0).
TEST(EndTangentFit, RefusalsAndCubicReproduced)
{
    // samples of the cubic Bezier kCubic at 16 parameters
    double X[48], t[16];
    for (int j = 0; j < 16; ++j) {
        t[j] = j / 15.0;
        bezier_point(kCubic, 3, t[j], X + 3 * j);
    }
    // end tangents of a Bezier: 3 (P1 - P0) and 3 (P3 - P2)
    const double T0[3] = {3, 6, 0}, T1[3] = {3, -9, 0};
    // Holds the largest case below, 10 poles of three doubles.
    double P[30], err;
    EXPECT_EQ(fit_bspline_with_end_tangents(X, 16, t, T0, T1, 3, 3, P), -1); // c <= 3
    EXPECT_EQ(fit_bspline_with_end_tangents(X, 5, t, T0, T1, 3, 6, P), -1);  // a < c
    ASSERT_EQ(fit_bspline_with_end_tangents(X, 16, t, T0, T1, 3, 4, P), 0);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(P[i], kCubic[i], 1e-14);
    ASSERT_EQ(bspline_fit_error(X, 16, t, 3, 4, P, &err), 0);
    EXPECT_LT(err, 1e-14);
    // at 10 poles (a 6 x 6 system) the fit is the same cubic, elevated
    ASSERT_EQ(fit_bspline_with_end_tangents(X, 16, t, T0, T1, 3, 10, P), 0);
    ASSERT_EQ(bspline_fit_error(X, 16, t, 3, 10, P, &err), 0);
    EXPECT_LT(err, 1e-9);
}

// Forty samples determine five poles. Because the fit gets the same knots and parameters that
// produced the samples, the original poles solve it with zero residual and must come back.
TEST(LeastSquaresFit, CubicBsplineReproduced)
{
    // two-span cubic, knots 0 0 0 0.5 1 1 1
    const double P0[15] = {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 2, 0, 4, 0, 0};
    const double K[7] = {0, 0, 0, 0.5, 1, 1, 1};
    const int n = 40;
    std::vector<double> pts(3 * n), par(n);
    for (int i = 0; i < n; ++i) {
        // Dividing integers up to n - 1 makes the last parameter exactly 1, the end of the knot
        // range.
        par[i] = static_cast<double>(i) / (n - 1);
        ASSERT_EQ(eval_bspline_curve_derivs(P0, 5, 3, K, 0, nullptr, 3, 0, par[i], &pts[3 * i]), 0);
    }
    double P[15];
    ASSERT_EQ(fit_bspline_least_squares(n, pts.data(), par.data(), 3, 3, 7, K, 5, P), 0);
    for (int i = 0; i < 15; ++i) EXPECT_NEAR(P[i], P0[i], 1e-10);
}

TEST(BezierPipeline, ChordParamsBreaksAndKnots)
{
    // collinear, evenly spaced points: uniform parameters and a straight fit
    const double L[12] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    double t[4];
    modified_chord_params(4, L, 3, t);
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(t[i], i);
    // The parameters come back as running lengths 0, 1, 2, 3; the Bezier fit needs them on 0..1.
    for (double& v : t) v /= 3.0;
    double P[9];
    ASSERT_EQ(fit_bezier_fixed_ends(L, 4, t, 3, 3, P), 0);
    // The samples satisfy x = 3 t, so with the ends held at 0 and 3 the middle of three poles must
    // lie halfway, at 1.5.
    EXPECT_NEAR(P[3], 1.5, 1e-14);
    EXPECT_NEAR(P[4], 0.0, 1e-14);
    EXPECT_EQ(fit_bezier_fixed_ends(L, 2, t, 3, 3, P), -1); // fewer points than poles
    // a cubic has no terms above cubic: breaks 0 and 1
    int nb = 0;
    double br[102];
    find_fit_segment_breaks(kCubic, 4, 1e-6, 3, &nb, br);
    ASSERT_EQ(nb, 2);
    EXPECT_EQ(br[0], 0.0);
    EXPECT_EQ(br[1], 1.0);
    const double b3[3] = {0, 0.5, 1};
    int nk = 0;
    double* knots = nullptr;
    build_knot_vector(3, b3, 3, 1, &nk, &knots);
    // Seven is three copies of each end for a cubic plus a single 0.5, again without the outermost
    // knots.
    EXPECT_EQ(nk, 7);
    std::free(knots);
}

// A global pole is a weighted mean, so the accumulated weight is a divisor. A weight of 0.001 is
// still accepted and 0.00099 is refused.
TEST(PatchAveraging, WeightThreshold)
{
    // one patch of two points mapped by the identity into two global poles
    const double M[4] = {1, 0, 0, 1};
    const int first[1] = {0};
    const struct {
        double w;
        int rc;
    } cases[] = {{0.001, 0}, {0.00099, -1}};
    for (const auto& c : cases) {
        const double W[2] = {c.w, 1.0};
        double pts[6] = {1, 2, 3, 4, 5, 6};
        EXPECT_EQ(average_patch_poles_u(1, 2, M, W, first, 1, 2, pts), c.rc) << c.w;
        if (c.rc == 0) {
            // With a single patch the weight cancels, 0.001 * 1 / 0.001 = 1, so the pole is
            // unchanged by the averaging.
            EXPECT_DOUBLE_EQ(pts[0], 1.0);
        }
    }
}

} // namespace
