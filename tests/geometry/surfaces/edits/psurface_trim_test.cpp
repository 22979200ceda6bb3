/*
 * Cuts B-spline surfaces to a parameter range and joins power-basis patches into one surface, then
 * tests the shape that comes out. The trim tests keep an uncut copy of the net, cut the other in
 * place and evaluate both at matching parameters, so a wrong control point or knot shows up as a
 * distance above 1e-12. The plain form restarts the cut direction at 0, so its parameters must be
 * shifted before comparing; the clamped form keeps the old values. The merge tests go from knots
 * and sample places to a whole merged surface, and end with a system that cannot be solved.
 */
#include "geometry/surfaces/edits/psurface_trim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// Cubic in u over knots 0 .. 3 (three spans), linear in v.
GCO_Psurface* cubic_strip()
{
    // A net of degree p stores columns + p - 1 knots, so these 8 knots with degree 3 give 6
    // columns. The sine in z keeps the columns from being evenly spaced in height, so a wrongly
    // cut net cannot pass by symmetry.
    return make_net(3, 1, {0, 0, 0, 1, 2, 3, 3, 3}, {0, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), std::sin(1.0 + j) + 0.2 * i};
    });
}

void point(const GCO_Psurface* ps, double u, double v, double* out)
{
    // ASSERT_EQ leaves only this helper when it fails: the calling test goes on with out not
    // filled in, so a distance reported after such a failure means nothing.
    const double uv[2] = {u, v};
    ASSERT_EQ(eval_psurface_pts(ps, 1, uv, out), 0);
}

TEST(TrimPsurface, PlainRebasesClampedKeepsKnotValues)
{
    GCO_Psurface* ref = cubic_strip();
    GCO_Psurface* a = cubic_strip();
    GCO_Psurface* b = cubic_strip();
    // Both fields are set to non-zero values first, so that the zeros expected below can only come
    // from the trim. A cut strip no longer has the sides these fields were set for.
    a->uclosed = 1;
    a->degenerate_code = 1;
    ASSERT_EQ(trim_psurface_u(a, 1.0, 2.0), 0);
    ASSERT_EQ(trim_psurface_u_clamped(b, 1.0, 2.0), 0);
    // The knot count follows from the new column count. The range 1 .. 2 is a single cubic span: 4
    // columns, 4 + 3 - 1 = 6 knots, last index 5.
    const int na = a->ncols + a->degree_u - 1, nb = b->ncols + b->degree_u - 1;
    EXPECT_DOUBLE_EQ(a->uknots[0], 0.0);
    EXPECT_DOUBLE_EQ(a->uknots[na - 1], 1.0);
    EXPECT_DOUBLE_EQ(b->uknots[0], 1.0);
    EXPECT_DOUBLE_EQ(b->uknots[nb - 1], 2.0);
    EXPECT_EQ(a->uclosed, 0);
    EXPECT_EQ(a->degenerate_code, 0);
    // The same t addresses one point on all three surfaces: t = 0.3 is u = 1.3 on the reference
    // and the clamped cut, but 0.3 on the plain cut.
    for (double t : {0.0, 0.3, 1.0}) {
        double R[3], A[3], B[3];
        point(ref, 1.0 + t, 0.4, R);
        point(a, t, 0.4, A);
        point(b, 1.0 + t, 0.4, B);
        EXPECT_LT(dist(R, A), 1e-12) << t;
        EXPECT_LT(dist(R, B), 1e-12) << t;
    }
    free_psurface(&ref);
    free_psurface(&a);
    free_psurface(&b);
}

TEST(TrimPsurface, NetStaysOneBlockSoCopiesKeepTheShape)
{
    // A cut in u narrows every row: a copy (which reads the block from rows[0]) must still give
    // the trimmed shape on its second row.
    GCO_Psurface* ref = cubic_strip();
    GCO_Psurface* a = cubic_strip();
    ASSERT_EQ(trim_psurface_u(a, 0.0, 2.0), 0);
    // A point takes four doubles. The range 0 .. 2 leaves two spans and 5 columns, so row 1 must
    // start 20 doubles after row 0, not 24 as before the cut.
    EXPECT_EQ(a->rows[1], a->rows[0] + 4 * a->ncols);
    GCO_Psurface* c = copy_psurface(&a);
    ASSERT_NE(c, nullptr);
    for (double t : {0.0, 0.7, 2.0}) {
        double R[3], C[3];
        // With two rows and degree 1 in v, v = 1 takes its value from row 1 alone, the row that
        // would be read from the wrong place if the block were not closed up.
        point(ref, t, 1.0, R);
        point(c, t, 1.0, C);
        EXPECT_LT(dist(R, C), 1e-12) << t;
    }
    free_psurface(&ref);
    free_psurface(&a);
    free_psurface(&c);
}

TEST(TrimPsurface, ShortReversedAndWholeRanges)
{
    GCO_Psurface* ps = make_net(3, 1, {0, 0, 0, 0.5, 1, 1, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), 0.1 * j * j};
    });
    GCO_Psurface* ref = copy_psurface(&ps);
    // The flags are set after the reference copy was made, which is why they go back to 0 before
    // the two are compared.
    ps->uclosed = 1;
    ps->degenerate_code = 3;
    Log_Capture log;
    // The length 5e-5 is below 1e-4 of the range 0 .. 1. This refusal and the next one are silent:
    // the captured log stays empty.
    EXPECT_EQ(trim_psurface_u(ps, 0.5, 0.50005), -1); // shorter than 1e-4 of the range
    EXPECT_EQ(trim_psurface_u(ps, 0.6, 0.4), -1);     // reversed
    EXPECT_EQ(log.text(), "");
    // ends within 1e-8 of the range: nothing to do, nothing cleared
    EXPECT_EQ(trim_psurface_u(ps, 1e-9, 1.0 - 1e-9), 0);
    EXPECT_EQ(ps->uclosed, 1);
    EXPECT_EQ(ps->degenerate_code, 3);
    ps->uclosed = 0;
    ps->degenerate_code = 0;
    // One comparison covers all three calls, so the two refused trims must also have left the net
    // and its knots alone.
    EXPECT_TRUE(psurface_equal(ps, ref));
    free_psurface(&ps);
    free_psurface(&ref);
}

TEST(TrimPsurface, ClampedRangeStopsAtADegenerateSide)
{
    // v-low side collapsed to one point: asked for (-1, 0.5), only 0.5 is cut
    GCO_Psurface* ps = make_net(1, 2, {0, 1}, {0, 0, 1, 1}, [](int i, int j) {
        return i == 0 ? std::vector<double>{0, 0, 0} : std::vector<double>{double(j), double(i), 0};
    });
    // Row 0 holds the same point in each column, which makes v = 0 the degenerate side. The
    // clamped cut may not extend past it, so the -1 is replaced by 0 and the result runs over 0 ..
    // 0.5.
    GCO_Psurface* ref = copy_psurface(&ps);
    ASSERT_EQ(trim_psurface_v_clamped(ps, -1.0, 0.5), 0);
    const int nk = ps->nrows + ps->degree_v - 1;
    EXPECT_DOUBLE_EQ(ps->vknots[0], 0.0);
    EXPECT_DOUBLE_EQ(ps->vknots[nk - 1], 0.5);
    double A[3], R[3];
    // The clamped form keeps parameter values, so the same (u, v) is used on both surfaces without
    // a shift.
    point(ps, 0.7, 0.25, A);
    point(ref, 0.7, 0.25, R);
    EXPECT_LT(dist(A, R), 1e-12);
    free_psurface(&ps);
    free_psurface(&ref);
}

TEST(TrimPsurface, UniformKindKeepsItsLetter)
{
    GCO_Psurface* ps = cubic_strip();
    // The reference is copied before the kind changes, so it goes on using the stored knots it was
    // built with.
    GCO_Psurface* ref = copy_psurface(&ps);
    ps->kind = 's'; // same knots implied: 0 0 0 1 2 3 3 3
    ASSERT_EQ(trim_psurface_u(ps, 1.0, 3.0), 0);
    EXPECT_EQ(ps->kind, 's');
    // The cut falls on the knots 1 and 3, leaving two whole spans: 2 + 3 = 5 columns. The implied
    // knots 0 0 0 1 2 2 2 still describe this net, so the letter can stay.
    EXPECT_EQ(ps->ncols, 5);
    double A[3], R[3];
    point(ps, 0.5, 0.5, A); // implied knots now 0 .. 2
    point(ref, 1.5, 0.5, R);
    EXPECT_LT(dist(A, R), 1e-12);
    free_psurface(&ps);
    free_psurface(&ref);
}

TEST(TrimPsurface, UniformKindCutBetweenKnotsStoresItsKnots)
{
    // Cut inside the spans, the net no longer has uniform knots: the implied ones would change
    // the surface, so the cut knots are stored and the kind becomes n.
    for (bool clamped : {false, true}) {
        GCO_Psurface* ps = cubic_strip();
        GCO_Psurface* ref = copy_psurface(&ps);
        ps->kind = 's';
        // With the arrays gone the trim has to work out the knots from the kind. The reference
        // owns the only explicit set left, so it must be copied before this point.
        free(ps->uknots);
        free(ps->vknots);
        ps->uknots = ps->vknots = nullptr;
        ASSERT_EQ(clamped ? trim_psurface_u_clamped(ps, 0.4, 2.3) : trim_psurface_u(ps, 0.4, 2.3),
                  0);
        EXPECT_EQ(ps->kind, 'n');
        ASSERT_NE(ps->uknots, nullptr);
        // The v knots must be stored too, although only u was cut: the one kind letter covers both
        // directions.
        ASSERT_NE(ps->vknots, nullptr);
        // The plain form moves 0.4 .. 2.3 to 0 .. 1.9, so u = 2.3 on the reference is 1.9 there.
        // The clamped form needs no shift.
        const double shift = clamped ? 0.0 : 0.4;
        for (double u : {0.4, 0.9, 1.7, 2.3}) {
            double A[3], R[3];
            point(ps, u - shift, 0.5, A);
            point(ref, u, 0.5, R);
            EXPECT_LT(dist(A, R), 1e-12) << u << (clamped ? " clamped" : "");
        }
        free_psurface(&ps);
        free_psurface(&ref);
    }
}

TEST(MergePatchKnots, ContinuityDecidesTheMultiplicity)
{
    // A joint of continuity c gets its knot p - c times. For p = 3, c = 1 stores the knot 1 twice
    // and c = 2 once, giving 8 and 7 knots in all.
    struct Case {
        int n, p;
        std::vector<int> c;
        std::vector<double> b, knots, samples;
    };
    // Samples are p + 1 evenly spaced places in each patch. After a joint the first one moves in
    // by a tenth of the step, so the joint is not sampled twice: a patch from 1 to 3 has step 2/3
    // and starts at 1 + 0.2/3.
    const Case cases[] = {
        {1, 3, {}, {0, 1}, {0, 0, 0, 1, 1, 1}, {0, 1.0 / 3, 2.0 / 3, 1}},
        {2,
         3,
         {1},
         {0, 1, 2},
         {0, 0, 0, 1, 1, 2, 2, 2},
         {0, 1.0 / 3, 2.0 / 3, 1, 1 + 0.1 / 3, 1 + 1.0 / 3, 1 + 2.0 / 3, 2}},
        {2,
         3,
         {2},
         {0, 1, 3},
         {0, 0, 0, 1, 3, 3, 3},
         {0, 1.0 / 3, 2.0 / 3, 1, 1 + 0.2 / 3, 1 + 2.0 / 3, 1 + 4.0 / 3, 3}},
    };
    for (const Case& c : cases) {
        // The knot buffer is sized for the fullest case, continuity 0 at each joint: two cubic
        // patches need at most (2 + 1) * 3 = 9.
        std::vector<double> knots((c.n + 1) * c.p), norm(c.n * (c.p + 1)), samples(c.n * (c.p + 1));
        int count = 0;
        merge_patch_knots(c.n, c.p, c.c.data(), c.b.data(), knots.data(), &count, norm.data(),
                          samples.data());
        ASSERT_EQ(count, (int)c.knots.size());
        for (int k = 0; k < count; ++k) EXPECT_DOUBLE_EQ(knots[k], c.knots[k]);
        for (size_t s = 0; s < c.samples.size(); ++s) EXPECT_NEAR(samples[s], c.samples[s], 1e-15);
        EXPECT_NEAR(norm[c.p], 1.0, 1e-15); // the end of patch 0 in patch units
    }
}

double choose(int n, int k)
{
    double c = 1.0;
    // Multiplying before dividing keeps each partial result a whole number: choose(3, 2) goes 1,
    // 2, 3.
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return c;
}

// Power coefficients of the patch of F(x, y) = sum f_ab x^a y^b over
// x in [j, j + 1], y in [0, 1]: x = j + s.
void patch_coefficients(int j, const double f[4][4], double* out)
{
    for (int k = 0; k < 16; ++k) out[k] = 0.0;
    // Expands (j + s)^a by the binomial theorem, with the power of s running fastest in out. For j
    // = 1 the term -2 x^2 y adds -2, -4, -2 to out[4], out[5], out[6]. For j = 0 only k = a
    // survives, since pow(0, 0) is 1.
    for (int a = 0; a <= 3; ++a)
        for (int b = 0; b <= 3; ++b)
            for (int k = 0; k <= a; ++k)
                out[k + 4 * b] += f[a][b] * choose(a, k) * std::pow(double(j), a - k);
}

TEST(MergePatches, TwoPiecesOfOneCubicBecomeOneC2Surface)
{
    // X = x, Y = y, Z = x^3 - 2 x^2 y + y^3 + 0.5 x y
    double fx[4][4] = {}, fy[4][4] = {}, fz[4][4] = {};
    fx[1][0] = 1;
    fy[0][1] = 1;
    fz[3][0] = 1;
    fz[2][1] = -2;
    fz[0][3] = 1;
    fz[1][1] = 0.5;
    std::vector<double> X(32), Y(32), Z(32);
    for (int j = 0; j < 2; ++j) {
        patch_coefficients(j, fx, X.data() + 16 * j);
        patch_coefficients(j, fy, Y.data() + 16 * j);
        patch_coefficients(j, fz, Z.data() + 16 * j);
    }
    double origin[3];
    int nc = 0, nr = 0;
    // Room for the largest net the joint could need: a knot stored three times gives 9 u knots and
    // 7 columns, by 4 rows.
    std::vector<double> pts(3 * 7 * 4), U(9), V(6);
    ASSERT_EQ(merge_patches_to_bspline_surface(2, 1, 3, 3, X.data(), Y.data(), Z.data(), origin,
                                               1e-7, &nc, &nr, pts.data(), U.data(), V.data()),
              0);
    EXPECT_EQ(nc, 5); // the interior knot stands once
    EXPECT_EQ(nr, 4);
    EXPECT_DOUBLE_EQ(U[3], 1.0);
    std::vector<double> knots_u(U.begin(), U.begin() + nc + 2),
        knots_v(V.begin(), V.begin() + nr + 2);
    // The merged points are relative to origin, three doubles each, row after row. The origin has
    // to be added back before comparing with F.
    GCO_Psurface* ps = make_net(3, 3, knots_u, knots_v, [&](int i, int j) {
        const double* q = pts.data() + 3 * (i * nc + j);
        return std::vector<double>{q[0] + origin[0], q[1] + origin[1], q[2] + origin[2]};
    });
    // X = x and Y = y make the surface parameters equal to the coordinates. The values take in
    // both patches and the joint at x = 1.
    for (double x : {0.0, 0.4, 1.0, 1.7, 2.0})
        for (double y : {0.0, 0.3, 1.0}) {
            double S[3];
            point(ps, x, y, S);
            const double z = x * x * x - 2 * x * x * y + y * y * y + 0.5 * x * y;
            EXPECT_NEAR(S[0], x, 1e-9);
            EXPECT_NEAR(S[1], y, 1e-9);
            EXPECT_NEAR(S[2], z, 1e-9) << x << " " << y;
        }
    free_psurface(&ps);
}

TEST(OptimiseKnotContinuity, SingularCollocationWarnsAndFails)
{
    const double knots[6] = {0, 0, 0, 1, 1, 1};
    // Four equal samples give four equal rows in the collocation matrix, so it has no inverse.
    const double samples[4] = {0.5, 0.5, 0.5, 0.5};
    double inv[16], w[4];
    int span = -1;
    Log_Capture log;
    EXPECT_EQ(optimise_knot_continuity(1, 3, 6, knots, samples, inv, w, &span), -1);
    EXPECT_TRUE(log.has("Warning: continuity calculation matrix inversion failed\n"));
    EXPECT_TRUE(log.has("Continuity optimisation downgraded for this data\n"));
}

} // namespace
