// The span polynomial of the psurface evaluator: pairs after the first in
// one span are summed from the span's power form by Horner. Its values agree
// with the recurrence (the evaluator as it stood before, eval_reference.h)
// to rounding; an edited net is seen, and a pair far outside the span and a
// degree beyond the polynomial's reach take the recurrence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "gco/store/surface_records.h"
#include "maths/bspline_basis.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/geometry/surfaces/eval_reference.h"

namespace {

namespace ref = eval_reference;

// A net of degrees (pu, pv) with nc x nr poles in [-10, 10] (weights in
// [0.2, 3] when rational) on clamped knots whose interior spans differ in
// width up to tenfold.
GCO_Psurface* random_net(std::mt19937& rng, char kind, int pu, int pv, int nc, int nr,
                         bool rational)
{
    std::uniform_real_distribution<double> f(0.0, 1.0);
    std::vector<double> pts;
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j)
            pts.insert(pts.end(), {20 * f(rng) - 10, 20 * f(rng) - 10, 20 * f(rng) - 10,
                                   rational ? 0.2 + 2.8 * f(rng) : 1.0});
    auto knots = [&](int n, int p) {
        std::vector<double> K;
        for (int k = 0; k < p; ++k) K.push_back(0.0);
        double x = 0;
        for (int k = 1; k < n - p; ++k) K.push_back(x += 0.1 + f(rng));
        x += 0.1 + f(rng);
        for (int k = 0; k < p; ++k) K.push_back(x);
        return K;
    };
    const std::vector<double> U = knots(nc, pu), V = knots(nr, pv);
    const double origin[3] = {3.5, -2.25, 7.0};
    GCO_Psurface* ps =
        kind == 'n' ? create_psurface(802, pu, pv, nc, nr, pts.data(), 0.0, U.data(), V.data(),
                                      origin, 0, 0, rational ? 1 : 0, 0, 0, 0, 0)
                    : create_psurface(kind == 's' ? 800 : 801, pu, pv, nc, nr, pts.data(), 0.0);
    ps->rational = rational ? 1 : 0;
    ps->origin = Vec3{origin[0], origin[1], origin[2]};
    return ps;
}

std::vector<double> knots_of(const GCO_Psurface* ps, bool u)
{
    const int p = u ? ps->degree_u : ps->degree_v, n = u ? ps->ncols : ps->nrows;
    std::vector<double> K(n + p - 1);
    if (ps->kind == 'n')
        std::memcpy(K.data(), u ? ps->uknots : ps->vknots, sizeof(double) * K.size());
    else
        make_uniform_knots(p, (int)K.size(), K.data());
    return K;
}

// Largest difference of got from want, in units of the rounding of the block
// it belongs to (point, Su, Sv: 2^-52 times the block's largest value, and
// for the point at least the poles' size).
double rounding_units(const double* want, const double* got, int w, double pole_size)
{
    double worst = 0;
    for (int b = 0; b < w; b += 3) {
        double scale = b == 0 ? pole_size : 0.0;
        for (int c = 0; c < 3; ++c) scale = std::max(scale, std::fabs(want[b + c]));
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::fabs(got[b + c] - want[b + c]) / (scale * 0x1p-52));
    }
    return worst;
}

TEST(SpanPolynomial, AgreesWithTheRecurrenceToRounding)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> f(0.0, 1.0);
    const char kinds[3] = {'n', 's', 'z'};
    double worst = 0;
    int compared = 0;
    for (int c = 0; c < 600; ++c) {
        const char kind = kinds[c % 3];
        const int pu = 1 + (int)(f(rng) * 9), pv = 1 + (int)(f(rng) * 9);
        const int nc = kind == 'z' ? pu + 1 : pu + 1 + (int)(f(rng) * 5);
        const int nr = kind == 'z' ? pv + 1 : pv + 1 + (int)(f(rng) * 5);
        GCO_Psurface* ps = random_net(rng, kind, pu, pv, nc, nr, c % 2 == 1);
        const std::vector<double> U = knots_of(ps, true), V = knots_of(ps, false);
        const double pole_size = 25.0; // poles within 10 of 0 in each coordinate, origin 8 away
        for (int k = 0; k < 20; ++k) {
            // a run of pairs in one span, reaching a little past the net's ends
            const double u = U.front() - 0.01 + (U.back() - U.front() + 0.02) * f(rng);
            const double v = V.front() - 0.01 + (V.back() - V.front() + 0.02) * f(rng);
            for (int derivs = 0; derivs < 2; ++derivs) {
                const int w = derivs ? 9 : 3;
                for (int rep = 0; rep < 3; ++rep) {
                    const double uv[2] = {u + 1e-9 * rep, v - 1e-9 * rep};
                    double want[9], got[9];
                    ASSERT_EQ(ref::psurface_eval(ps, 1, uv, derivs == 1, want), 0);
                    ASSERT_EQ(derivs ? eval_psurface_pts_derivs(ps, 1, uv, got)
                                     : eval_psurface_pts(ps, 1, uv, got),
                              0);
                    worst = std::max(worst, rounding_units(want, got, w, pole_size));
                    ++compared;
                }
            }
        }
        free_psurface(&ps);
    }
    EXPECT_GT(compared, 70000);
    // some 15 units at degree 3 and 90 at degree 7 (the recurrence itself is
    // off the exact values by units of that order); degrees 8 and 9 keep to
    // the recurrence
    EXPECT_LT(worst, 160.0) << "worst difference in units of rounding";
}

TEST(SpanPolynomial, EditedNetIsSeen)
{
    std::mt19937 rng(8);
    GCO_Psurface* ps = random_net(rng, 'n', 3, 3, 4, 4, false);
    const double uv[2] = {0.3 * ps->uknots[5], 0.6 * ps->vknots[5]};
    double first[9], again[9], after[9], want[9];
    ASSERT_EQ(eval_psurface_pts_derivs(ps, 1, uv, first), 0);
    ASSERT_EQ(eval_psurface_pts_derivs(ps, 1, uv, again), 0); // from the polynomial
    // an inner pole moves up, and the edit releases the cache as every edit does
    ps->rows[1][4 * 2 + 2] += 5.0;
    free_psurface_eval_data(&ps->eval_cache);
    for (int rep = 0; rep < 3; ++rep) {
        ASSERT_EQ(eval_psurface_pts_derivs(ps, 1, uv, after), 0);
        ASSERT_EQ(ref::psurface_eval(ps, 1, uv, true, want), 0);
        for (int c = 0; c < 9; ++c)
            EXPECT_NEAR(after[c], want[c], 1e-12 * (1 + std::fabs(want[c]))) << c;
        EXPECT_GT(after[2], again[2] + 0.1);
    }
    // the rows of another net put in place of the old ones
    GCO_Psurface* other = random_net(rng, 'n', 3, 3, 4, 4, false);
    std::swap(ps->rows, other->rows);
    ASSERT_EQ(eval_psurface_pts_derivs(ps, 1, uv, after), 0);
    ASSERT_EQ(ref::psurface_eval(ps, 1, uv, true, want), 0);
    for (int c = 0; c < 9; ++c)
        EXPECT_NEAR(after[c], want[c], 1e-12 * (1 + std::fabs(want[c]))) << c;
    std::swap(ps->rows, other->rows);
    free_psurface(&other);
    free_psurface(&ps);
}

TEST(SpanPolynomial, FarOutsideAndHighDegreesTakeTheRecurrence)
{
    std::mt19937 rng(9);
    struct Case {
        int pu, pv;
        double u, v; // fractions of the knot range
    };
    // far past an end on a net of one span, and degrees above nine
    const Case cases[] = {
        {3, 3, 1.9, 0.5}, {3, 3, 0.5, -1.2}, {10, 3, 0.4, 0.4}, {3, 12, 0.7, 0.2}};
    for (const Case& k : cases) {
        GCO_Psurface* ps = random_net(rng, 'n', k.pu, k.pv, k.pu + 1, k.pv + 1, true);
        const std::vector<double> U = knots_of(ps, true), V = knots_of(ps, false);
        const double uv[2] = {U.front() + k.u * (U.back() - U.front()),
                              V.front() + k.v * (V.back() - V.front())};
        for (int rep = 0; rep < 3; ++rep) {
            double want[9], got[9];
            ASSERT_EQ(ref::psurface_eval(ps, 1, uv, true, want), 0);
            ASSERT_EQ(eval_psurface_pts_derivs(ps, 1, uv, got), 0);
            for (int c = 0; c < 9; ++c)
                EXPECT_EQ(got[c], want[c]) << k.pu << " " << k.u << " " << c;
        }
        free_psurface(&ps);
    }
}

} // namespace
