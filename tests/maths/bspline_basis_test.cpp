#include "maths/bspline_basis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct SpanCase {
    const char* name;
    std::vector<double> knots;
    int degree;
    double t;
    int expected_span;
};

TEST(FindKnotSpan, TableOfSpans)
{
    const SpanCase cases[] = {
        // Cubic, knots 0,0,0,1,2,2,2 (n = 5): a parameter on the interior knot
        // belongs to the span that ends there.
        {"on interior knot", {0, 0, 0, 1, 2, 2, 2}, 3, 1.0, 0},
        {"just past interior knot", {0, 0, 0, 1, 2, 2, 2}, 3, 1.0 + 1e-6, 1},
        {"before domain", {0, 0, 0, 1, 2, 2, 2}, 3, -0.5, 0},
        {"after domain", {0, 0, 0, 1, 2, 2, 2}, 3, 2.5, 1},
        {"at end", {0, 0, 0, 1, 2, 2, 2}, 3, 2.0, 1},
        // Double knot at 1 (n = 6): span 1 is empty and never returned.
        {"double knot", {0, 0, 0, 1, 1, 2, 2, 2}, 3, 1.0, 0},
        {"after double knot", {0, 0, 0, 1, 1, 2, 2, 2}, 3, 1.0 + 1e-6, 2},
        // Many spans (degree 2, knots 0 0 1 2 ... 9 9): bisection.
        {"bisect", {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, 2, 6.5, 6},
        {"bisect start", {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9}, 2, 0.25, 0},
    };
    for (const auto& c : cases) {
        int m = (int)c.knots.size();
        for (int hint : {-5, 0, 1, 3, 100}) {
            int span = hint;
            EXPECT_EQ(find_knot_span(m, c.degree, c.knots.data(), c.t, &span), 0);
            EXPECT_EQ(span, c.expected_span) << c.name << " hint " << hint;
            double tol = 1e-7 * (c.knots[m - 1] - c.knots[0]);
            int L = span + c.degree - 1;
            EXPECT_GT(c.knots[L + 1] - c.knots[L], tol) << c.name << ": empty span";
        }
    }
}

// A knot vector prepared once serves every search; a guessed span is taken
// only where the full search would find the same one, whatever the guess.
struct PreparedCase {
    const char* name;
    std::vector<double> knots;
    int degree;
    double t;
    int first;      // expected first control point, -1 refused
    double t_after; // the parameter after snapping
};

TEST(PreparedKnots, GuessesNeverChangeTheSpan)
{
    const double R3 = 3.0, tol3 = 1e-7 * R3;
    const PreparedCase cases[] = {
        // quadratic 0 0 1 2 3 3: spans [0,1], [1,2], [2,3] for first 0, 1, 2
        {"inside", {0, 0, 1, 2, 3, 3}, 2, 1.5, 1, 1.5},
        {"on interior knot", {0, 0, 1, 2, 3, 3}, 2, 1.0, 0, 1.0},
        {"last span", {0, 0, 1, 2, 3, 3}, 2, 2.5, 2, 2.5},
        {"snapped onto the end", {0, 0, 1, 2, 3, 3}, 2, 3.0 + 1e-4 * tol3, 2, 3.0},
        {"beyond the end, not snapped", {0, 0, 1, 2, 3, 3}, 2, 3.0 + 0.1, 2, 3.1},
        {"two ranges out, refused", {0, 0, 1, 2, 3, 3}, 2, -6.0, -1, -6.0},
        {"just inside two ranges", {0, 0, 1, 2, 3, 3}, 2, -5.9, 0, -5.9},
        // knots that fall back at index 3: 1.5 lies before the first real
        // span by the search, though [K3, K4] = [1, 2] holds it
        {"falling knots", {0, 0, 5, 1, 2, 3, 6, 6}, 2, 1.5, 0, 1.5},
        // a single span: every parameter on it
        {"single span", {0, 0, 0, 1, 1, 1}, 3, 0.25, 0, 0.25},
    };
    for (const auto& c : cases) {
        const int m = (int)c.knots.size();
        Bspline_Knots k;
        ASSERT_EQ(prepare_bspline_knots(m, c.degree, c.knots.data(), &k), 0) << c.name;
        for (int guess : {-1, 0, 1, 2, 3, 4, 100}) {
            double t = c.t;
            int first = -7;
            const int r = bspline_knots_span_near(&k, &t, guess, &first);
            if (c.first < 0) {
                EXPECT_EQ(r, -1) << c.name;
                continue;
            }
            ASSERT_EQ(r, 0) << c.name << " guess " << guess;
            EXPECT_EQ(first, c.first) << c.name << " guess " << guess;
            EXPECT_EQ(t, c.t_after) << c.name << " guess " << guess;
            // the same as the unprepared search
            double t2 = c.t;
            int first2 = -7;
            ASSERT_EQ(eval_bspline_span(m, c.degree, c.knots.data(), &t2, &first2), 0);
            EXPECT_EQ(first, first2) << c.name;
        }
    }
    Bspline_Knots k;
    const double K[2] = {0, 1};
    EXPECT_EQ(prepare_bspline_knots(2, 2, K, &k), -1); // too few knots for the degree
    EXPECT_EQ(prepare_bspline_knots(2, 0, K, &k), -1);
}

TEST(BsplineBasis, BernsteinValuesOnSingleSpan)
{
    const double K[] = {0, 0, 0, 1, 1, 1};
    double N[4];
    int first = -1;
    ASSERT_EQ(eval_bspline_basis(6, 3, K, 0.5, 0, N, &first), 0);
    EXPECT_EQ(first, 0);
    const double expect[] = {0.125, 0.375, 0.375, 0.125};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(N[i], expect[i], 1e-15);
}

// Derivatives against the analytic derivatives of the cubic Bernstein
// polynomials at t = 0.3.
TEST(BsplineBasis, DerivativesMatchBernstein)
{
    const double K[] = {0, 0, 0, 1, 1, 1};
    double N[4 * 5];
    int first = -1;
    const double t = 0.3, s = 1 - t;
    ASSERT_EQ(eval_bspline_basis(6, 3, K, t, 4, N, &first), 0);
    const double d0[] = {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
    const double d1[] = {-3 * s * s, 3 * s * s - 6 * t * s, 6 * t * s - 3 * t * t, 3 * t * t};
    const double d2[] = {6 * s, -12 * s + 6 * t, 6 * s - 12 * t, 6 * t};
    const double d3[] = {-6, 18, -18, 6};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(N[i], d0[i], 1e-14);
        EXPECT_NEAR(N[4 + i], d1[i], 1e-13);
        EXPECT_NEAR(N[8 + i], d2[i], 1e-12);
        EXPECT_NEAR(N[12 + i], d3[i], 1e-11);
        EXPECT_EQ(N[16 + i], 0.0); // order beyond the degree
    }
}

TEST(BsplineBasis, RowsSumToOneOnEverySpan)
{
    const std::vector<double> K = {0, 0, 0, 0.5, 1.5, 1.5, 2, 3.25, 4, 4, 4};
    const int p = 3, m = (int)K.size();
    for (double t = 0.0; t <= 4.0; t += 0.0625) {
        double N[2 * 4];
        int first = -1;
        ASSERT_EQ(eval_bspline_basis(m, p, K.data(), t, 1, N, &first), 0);
        double sum = 0, dsum = 0;
        for (int i = 0; i < 4; ++i) {
            sum += N[i];
            dsum += N[4 + i];
            EXPECT_GE(N[i], -1e-15);
        }
        EXPECT_NEAR(sum, 1.0, 1e-14) << t;
        EXPECT_NEAR(dsum, 0.0, 1e-12) << t;
    }
}

TEST(BsplineBasis, RefusesFarParametersAndSnapsEnds)
{
    const double K[] = {0, 0, 1, 2, 2}; // degree 2, 4 points
    double N[3];
    int first = -1;
    EXPECT_EQ(eval_bspline_basis(5, 2, K, -4.0, 0, N, &first), -1);
    EXPECT_EQ(eval_bspline_basis(5, 2, K, 6.0, 0, N, &first), -1);
    EXPECT_EQ(eval_bspline_basis(5, 2, K, -3.0, 0, N, &first), 0); // 1.5 ranges out
    ASSERT_EQ(eval_bspline_basis(5, 2, K, 2.0 + 2e-12, 0, N, &first), 0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(N[0], 0.0);
    EXPECT_EQ(N[1], 0.0);
    EXPECT_EQ(N[2], 1.0);
    ASSERT_EQ(eval_bspline_basis(5, 2, K, -2e-12, 0, N, &first), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(N[0], 1.0);
    // Degree or knot count that cannot describe a curve.
    EXPECT_EQ(eval_bspline_basis(3, 2, K, 0.5, 0, N, &first), -1);
    EXPECT_EQ(eval_bspline_basis(5, 0, K, 0.5, 0, N, &first), -1);
}

TEST(DistinctKnots, ClustersKeepTheirFirstValue)
{
    const double K[] = {0, 0, 0.5, 0.5 + 1e-9, 1, 1};
    int n = 0;
    double* v = nullptr;
    int* m = nullptr;
    distinct_knots_with_mults(K, 6, &n, &v, &m);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(v[0], 0.0);
    EXPECT_EQ(v[1], 0.5);
    EXPECT_EQ(v[2], 1.0);
    EXPECT_EQ(m[0], 2);
    EXPECT_EQ(m[1], 2);
    EXPECT_EQ(m[2], 2);
    free(v);
    free(m);
    // A chain of close knots is compared with the cluster's first member:
    // 0.1 joins 0 at factor 0.15, 0.2 starts a new value.
    const double C[] = {0, 0.1, 0.2, 1};
    distinct_knots_with_mults_tol(C, 4, 0.15, &n, &v, &m);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(v[1], 0.2);
    EXPECT_EQ(m[0], 2);
    free(v);
    free(m);
}

TEST(DistinctKnots, UniformVector)
{
    int n = 0;
    double* v = nullptr;
    int* m = nullptr;
    uniform_distinct_knots(2, 5, &n, &v, &m);
    ASSERT_EQ(n, 4);
    const int mults[] = {2, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i], i);
        EXPECT_EQ(m[i], mults[i]);
    }
    free(v);
    free(m);
}

TEST(Binomial, Table)
{
    EXPECT_EQ(binomial_coefficient(5, 2), 10.0);
    EXPECT_EQ(binomial_coefficient(0, 0), 0.0);
    EXPECT_EQ(binomial_coefficient(4, 0), 1.0);
    EXPECT_EQ(binomial_coefficient(4, 4), 1.0);
    EXPECT_EQ(binomial_coefficient(10, 3), 120.0);
}

// Rational quadratic quarter circle: points on the unit circle; the third
// derivative request gives a zero row.
TEST(RationalCurveDerivs, QuarterCircleAndZeroWeightSum)
{
    const double P[] = {1, 0, 0, 1, 1, 0, 0, 1, 0};
    const double W[] = {1, std::sqrt(0.5), 1};
    const double K[] = {0, 0, 1, 1};
    double N[3 * 4], out[4 * 3];
    int first = 0;
    ASSERT_EQ(eval_bspline_basis(4, 2, K, 0.3, 3, N, &first), 0);
    ASSERT_EQ(rational_curve_derivs(P, W, 2, 1, 3, 3, N, first, nullptr, out), 0);
    EXPECT_NEAR(out[0] * out[0] + out[1] * out[1], 1.0, 1e-14);
    EXPECT_NEAR(out[0] * out[3] + out[1] * out[4], 0.0, 1e-13); // tangent
    for (int c = 0; c < 3; ++c) EXPECT_EQ(out[9 + c], 0.0);
    // Weights summing to zero on the span: no point.
    const double Z[] = {1, -1, 1};
    ASSERT_EQ(eval_bspline_basis(4, 2, K, 0.5, 0, N, &first), 0);
    EXPECT_EQ(rational_curve_derivs(P, Z, 2, 1, 3, 0, N, first, nullptr, out), -1);
    // More than three dimensions do not fit the rational work area.
    const double P4[] = {1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0};
    EXPECT_EQ(rational_curve_derivs(P4, W, 2, 1, 4, 0, N, first, nullptr, out), -1);
}

// The r-th derivative of basis function i of degree k over the full knot
// vector U at t, from the definition (Cox - de Boor and its derivative
// formula), in long double: the reference the one-pass table must match.
long double basis_by_definition(const std::vector<long double>& U, int i, int k, int r,
                                long double t)
{
    if (k == 0) {
        if (r > 0) return 0.0L;
        return U[i] <= t && t < U[i + 1] ? 1.0L : 0.0L;
    }
    const long double da = U[i + k] - U[i], db = U[i + k + 1] - U[i + 1];
    if (r == 0) {
        const long double a = da > 0 ? (t - U[i]) / da * basis_by_definition(U, i, k - 1, 0, t) : 0;
        const long double b =
            db > 0 ? (U[i + k + 1] - t) / db * basis_by_definition(U, i + 1, k - 1, 0, t) : 0;
        return a + b;
    }
    const long double a = da > 0 ? basis_by_definition(U, i, k - 1, r - 1, t) / da : 0;
    const long double b = db > 0 ? basis_by_definition(U, i + 1, k - 1, r - 1, t) / db : 0;
    return k * (a - b);
}

// Every derivative order up to 4 at degrees 1 to 7, on random knot vectors
// with repeated knots, against the definition: the one-pass triangle gives
// the values of the per-order recursion it replaced, to rounding.
TEST(BsplineBasis, AllOrdersMatchTheDefinition)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int checked = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const int p = 1 + trial % 7, d = 4;
        // Stored knots (n + p - 1 of them) for n = p + 4 poles, clamped.
        std::vector<double> K(p, 0.0);
        double x = 0;
        while ((int)K.size() < 2 * p + 3) {
            x += u(rng) < 0.2 ? 0.0 : 0.1 + u(rng);
            K.push_back(x);
        }
        const double end = x + 0.1 + u(rng);
        for (int j = 0; j < p; ++j) K.push_back(end);
        const int m = (int)K.size();
        std::vector<long double> U{K.front()};
        U.insert(U.end(), K.begin(), K.end());
        U.push_back(K.back());
        const double t = K.front() + (K.back() - K.front()) * u(rng);
        double N[5 * 8];
        int first = -1;
        ASSERT_EQ(eval_bspline_basis(m, p, K.data(), t, d, N, &first), 0);
        long double scale = 1;
        for (int r = 0; r <= d; ++r) {
            for (int c = 0; c <= p; ++c) {
                const long double ref = basis_by_definition(U, first + c, p, r, t);
                scale = std::max(scale, std::fabs(ref));
                EXPECT_NEAR(N[r * (p + 1) + c], (double)ref, 1e-12 * (double)scale)
                    << "degree " << p << " order " << r << " column " << c << " t " << t;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 4970); // 5 orders of degree + 1 columns, degrees 1 to 7 in turn
}

// A power form given again is the one a fresh forming gives, to the bit, and
// only for the same differences of knots and mid and the same half: spans of
// evenly spaced knots share one; a knot moved by one unit of rounding, another
// half, another degree or one beyond the kept degrees forms its own.
TEST(BsplinePowerForm, KeptFormsAreTheFreshOnes)
{
    struct Case {
        const char* name;
        int degree;
        std::vector<double> knots; // the 2 p knots the span reads
        double mid, half;
    };
    const double nudged = std::nextafter(4.0, 5.0);
    const Case cases[] = {
        {"cubic, span 2..3", 3, {0, 1, 2, 3, 4, 5}, 2.5, 0.5},
        {"cubic, span 7..8", 3, {5, 6, 7, 8, 9, 10}, 7.5, 0.5},
        {"cubic, a knot nudged", 3, {0, 1, 2, 3, nudged, 5}, 2.5, 0.5},
        {"cubic, another half", 3, {0, 2, 4, 6, 8, 10}, 5.0, 1.0},
        {"quintic", 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 4.5, 0.5},
        {"quintic, clamped start", 5, {0, 0, 0, 0, 0, 1, 2, 3, 4, 5}, 0.5, 0.5},
        {"cubic, span 2..3 again", 3, {0, 1, 2, 3, 4, 5}, 2.5, 0.5},
        {"degree 8", 8, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 7.5, 0.5},
        {"degree 8 again", 8, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 7.5, 0.5},
    };
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            const int w = c.degree + 1;
            std::vector<double> fresh(w * w, -7.0), kept(w * w, -7.0);
            bspline_basis_power_form(c.degree, c.knots.data(), 0, c.mid, c.half, fresh.data());
            bspline_basis_power_form_kept(c.degree, c.knots.data(), 0, c.mid, c.half, kept.data());
            EXPECT_EQ(std::memcmp(fresh.data(), kept.data(), sizeof(double) * w * w), 0) << c.name;
            // the form is kept now, up to degree 7
            std::vector<double> again(w * w, -7.0);
            EXPECT_EQ(bspline_basis_power_form_if_kept(c.degree, c.knots.data(), 0, c.mid, c.half,
                                                       again.data()),
                      c.degree <= 7)
                << c.name;
            if (c.degree <= 7) {
                EXPECT_EQ(std::memcmp(fresh.data(), again.data(), sizeof(double) * w * w), 0)
                    << c.name;
            } else {
                for (double x : again) EXPECT_EQ(x, -7.0) << c.name;
            }
        }
    // the nudged knot gives another form than the even one
    std::vector<double> even(16), nudge(16);
    const double K0[6] = {0, 1, 2, 3, 4, 5}, K1[6] = {0, 1, 2, 3, nudged, 5};
    bspline_basis_power_form(3, K0, 0, 2.5, 0.5, even.data());
    bspline_basis_power_form_kept(3, K1, 0, 2.5, 0.5, nudge.data());
    EXPECT_NE(std::memcmp(even.data(), nudge.data(), sizeof(double) * 16), 0);
}

} // namespace
