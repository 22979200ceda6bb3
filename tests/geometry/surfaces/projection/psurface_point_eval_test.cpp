/*
 * Checks the evaluator that returns a surface point with its first u and v derivatives, first
 * against hand-built bilinear blends and then against a second evaluator at random parameters. The
 * basis routine beneath it is tested for which knot span it picks and how a caller's span hint
 * enters that choice. Evaluation goes through a shared workspace that holds one psurface at a
 * time, so a test fills it, evaluates, and lets the filling object go out of scope before freeing
 * the surface. The last tests cover refusals: a vanishing weight, a NaN parameter, a psurface the
 * workspace does not hold, and damaged input.
 */
#include "geometry/surfaces/projection/psurface_point_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "maths/bspline_basis.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// The workspace filled for one psurface while the test looks at it.
struct Filled {
    // Declared as a member so that it exists before the constructor body fills the workspace. The
    // inner blocks in the tests end its life while the psurface still exists.
    Psurface_Workspace_Guard release;
    explicit Filled(const GCO_Psurface* ps)
    {
        // ASSERT_EQ returns from the function with a value, which a constructor cannot do, so a
        // failed fill is recorded here and the test runs on.
        EXPECT_EQ(fill_psurface_projection_workspace(ps), 0);
    }
};

// Corners P00 (u low, v low), P10 (u high), P01 (v high), P11 of a bilinear
// patch with an origin.
GCO_Psurface* bilinear(bool rational)
{
    const double P[2][2][3] = {{{0, 0, 0}, {2, 0, 1}}, {{0, 3, 2}, {2, 4, -1}}}; // [row][col]
    GCO_Psurface* ps = make_net(
        1, 1, {0, 1}, {0, 1},
        [&](int i, int j) {
            // With all weights at 1 the rational form reduces to the polynomial one, so the same
            // expected values serve both passes.
            return std::vector<double>{P[i][j][0], P[i][j][1], P[i][j][2], 1.0};
        },
        rational);
    ps->origin = Vec3{10, 20, 30};
    return ps;
}

TEST(PsurfacePointEval, BilinearPatchIsTheCornerBlendPlusOrigin)
{
    const double P00[3] = {0, 0, 0}, P10[3] = {2, 0, 1}, P01[3] = {0, 3, 2}, P11[3] = {2, 4, -1};
    for (bool rational : {false, true}) {
        GCO_Psurface* ps = bilinear(rational);
        {
            Filled w(ps);
            const double u = 0.3, v = 0.6, uv[2] = {u, v};
            double out[9];
            int hu = -1, hv = -1;
            ASSERT_EQ(eval_psurface_point_derivs(uv, ps, out, &hu, &hv), 0);
            const double O[3] = {10, 20, 30};
            for (int c = 0; c < 3; ++c) {
                // For x at u = 0.3, v = 0.6 the blend is 0.12 * 2 + 0.18 * 2 + 10 = 10.6. The
                // result array holds the point in 0..2, the u derivative in 3..5 and the v
                // derivative in 6..8.
                const double S = (1 - u) * (1 - v) * P00[c] + u * (1 - v) * P10[c] +
                                 (1 - u) * v * P01[c] + u * v * P11[c] + O[c];
                EXPECT_NEAR(out[c], S, 1e-12) << rational << c;
                // the derivatives are corner differences, without the origin
                EXPECT_NEAR(out[3 + c], (1 - v) * (P10[c] - P00[c]) + v * (P11[c] - P01[c]), 1e-12);
                EXPECT_NEAR(out[6 + c], (1 - u) * (P01[c] - P00[c]) + u * (P11[c] - P10[c]), 1e-12);
            }
            EXPECT_EQ(hu, 0);
            EXPECT_EQ(hv, 0);
        }
        free_psurface(&ps);
    }
}

TEST(PsurfacePointEval, AgreesWithTheRecordEvaluatorOnRationalAndUniformNets)
{
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> r(-1.0, 1.0);
    std::vector<GCO_Psurface*> nets;
    // kind n rational bicubic on uneven knots with a double knot
    nets.push_back(make_net(
        3, 2, {0, 0, 0, 0.5, 0.5, 2, 3, 3, 3}, {1, 1, 1.5, 4, 4},
        [&](int i, int j) {
            // The weight lies between 0.5 and 2.5, so the rational denominator stays well away
            // from zero.
            return std::vector<double>{j + 0.1 * r(rng), i + 0.1 * r(rng), r(rng), 1.5 + r(rng)};
        },
        true));
    // kind s: the uniform knots come from degree and pole count
    const std::vector<double> pts = [&] {
        std::vector<double> p;
        // Poles run along u fastest, six to a row: k = 13 gives x = 1, y = 2, a random height and
        // weight 1.
        for (int k = 0; k < 30; ++k) p.insert(p.end(), {double(k % 6), double(k / 6), r(rng), 1});
        return p;
    }();
    nets.push_back(create_psurface(800, 2, 3, 6, 5, pts.data(), 0.0));
    for (GCO_Psurface* ps : nets) {
        UvBox b;
        psurface_uv_box(ps, &b);
        {
            Filled w(ps);
            // The hints start as none and are then carried from one random point to the next, so
            // most calls begin with a span left over from an unrelated parameter.
            int hu = -1, hv = -1;
            for (int k = 0; k < 200; ++k) {
                const double uv[2] = {b.umin + (b.umax - b.umin) * (0.5 + 0.5 * r(rng)),
                                      b.vmin + (b.vmax - b.vmin) * (0.5 + 0.5 * r(rng))};
                double a[9], e[9];
                ASSERT_EQ(eval_psurface_point_derivs(uv, ps, a, &hu, &hv), 0);
                ASSERT_EQ(eval_psurface_pts_derivs(ps, 1, uv, e), 0);
                // The bound is absolute for values near zero and grows with the size of larger
                // ones.
                for (int c = 0; c < 9; ++c) EXPECT_NEAR(a[c], e[c], 1e-9 * (1 + std::fabs(e[c])));
            }
        }
        free_psurface(&ps);
    }
}

// Stored knots 0 0 1 2 3 3 (degree 2, 5 poles): eps = 3e-7.
const std::vector<double> kKnots = {0, 0, 1, 2, 3, 3};
const double kEps = 3e-7;

TEST(PsurfacePointEval, SpanSearchAndHints)
{
    double N[6];
    // Spans count from 0 at the start of the domain: 0 is [0, 1], 1 is [1, 2], 2 is [2, 3]. A hint
    // of -1 means none, and parameters outside the domain take the nearest end span.
    struct Case {
        const char* name;
        double t;
        int hint_in, hint_out;
    };
    const Case cases[] = {
        // a parameter a hair above a knot belongs to the span ending there
        {"above knot 1, no hint", 1 + 0.005 * kEps, -1, 0},
        {"above knot 1, hint elsewhere", 1 + 0.005 * kEps, 2, 0},
        {"clearly above knot 1", 1 + 0.02 * kEps, -1, 1},
        {"in the last span", 2.5, 1, 2},
        {"before the domain", -0.5, -1, 0},
        {"at the start", 0.0, 2, 0},
        {"at the end", 3.0, 0, 2},
        {"beyond the domain", 4.0, -1, 2},
        {"hint out of range", 1.5, 7, 1},
    };
    for (const Case& c : cases) {
        // The call writes the span it found back through the pointer, so it works on a copy of the
        // table entry.
        int hint = c.hint_in;
        ASSERT_EQ(eval_bspline_basis_with_hint(6, 2, kKnots.data(), c.t, 1, N, &hint), 0) << c.name;
        EXPECT_EQ(hint, c.hint_out) << c.name;
        // The first three entries are the basis values, and the derivatives follow. The values sum
        // to 1 even outside the domain, because the extended end polynomials still do.
        EXPECT_NEAR(N[0] + N[1] + N[2], 1.0, 1e-12) << c.name;
    }
    int hint = -1;
    EXPECT_EQ(eval_bspline_basis_with_hint(6, 2, kKnots.data(), std::nan(""), 1, N, &hint), -1);
    EXPECT_EQ(hint, -1);
}

TEST(PsurfacePointEval, AHintNeverChangesTheSpanFound)
{
    // cubic on 0 0 0 1 2 3 3 4 5 6 7 8 9 9 9 (a double knot at 3)
    const std::vector<double> K = {0, 0, 0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 9, 9};
    const int m = static_cast<int>(K.size()), p = 3;
    double N[8], M[8];
    // The step is 1/16, exact in binary, so t lands exactly on every knot, the double one
    // included, and also runs past both ends.
    for (double t = -0.5; t < 9.6; t += 0.0625) {
        int free_hint = -1;
        eval_bspline_basis_with_hint(m, p, K.data(), t, 1, N, &free_hint);
        // The upper hints lie beyond the last span, so out-of-range values are covered along with
        // valid but wrong ones.
        for (int h = -1; h <= m - p; ++h) {
            int hint = h;
            eval_bspline_basis_with_hint(m, p, K.data(), t, 1, M, &hint);
            EXPECT_EQ(hint, free_hint) << t << " " << h;
            // Equality is exact because the same span and parameter must lead through the same
            // arithmetic.
            for (int k = 0; k < 8; ++k) EXPECT_EQ(M[k], N[k]);
        }
    }
}

TEST(PsurfacePointEval, EndKnotWithinAThousandthOfTheToleranceIsTheKnot)
{
    double exact[6], near[6], off[6];
    bspline_basis_derivs_in_span(2, kKnots.data(), 3.0, 1, 2, exact);
    int h = -1;
    // The offset is 1.5e-10 and must give bit for bit the values at 3.0, so the parameter is moved
    // onto the knot. The next call, 6e-10 out, must not be moved.
    eval_bspline_basis_with_hint(6, 2, kKnots.data(), 3.0 + 0.0005 * kEps, 1, near, &h);
    eval_bspline_basis_with_hint(6, 2, kKnots.data(), 3.0 + 0.002 * kEps, 1, off, &h);
    bool differs = false;
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(near[k], exact[k]) << k;
        differs = differs || off[k] != exact[k];
    }
    EXPECT_TRUE(differs); // farther out the end span extrapolates
    bspline_basis_derivs_in_span(2, kKnots.data(), 0.0, 1, 0, exact);
    eval_bspline_basis_with_hint(6, 2, kKnots.data(), -0.0005 * kEps, 1, near, &h);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(near[k], exact[k]) << k;
}

// A quadratic-by-linear net on kKnots in u.
GCO_Psurface* strip()
{
    return make_net(2, 1, kKnots, {0, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), 0.1 * j * j};
    });
}

// The surface evaluator treats hints differently from the basis routine: it keeps one whose span
// holds u, even where a fresh search would choose the neighbouring span.
TEST(PsurfacePointEval, AFittingHintIsKeptOtherwiseTheSearchDecides)
{
    GCO_Psurface* ps = strip();
    {
        Filled w(ps);
        const double uv[2] = {1 + 0.005 * kEps, 0.5};
        double a[9], b[9];
        // the hint of the span that begins at knot 1 fits (K[s] <= u) and stays
        int hu = 1, hv = 0;
        ASSERT_EQ(eval_psurface_point_derivs(uv, ps, a, &hu, &hv), 0);
        EXPECT_EQ(hu, 1);
        // without a hint the search takes the span that ends there
        hu = -1;
        ASSERT_EQ(eval_psurface_point_derivs(uv, ps, b, &hu, &hv), 0);
        EXPECT_EQ(hu, 0);
        // The two spans meet with equal slopes, but their second derivatives may differ. At 1.5e-9
        // past the knot that shifts the first derivatives slightly, hence a tolerance instead of
        // equality.
        for (int c = 0; c < 9; ++c) EXPECT_NEAR(a[c], b[c], 1e-8); // C1 across the knot
        // a hint whose span no longer holds u is replaced
        const double far[2] = {2.5, 0.5};
        hu = 1;
        ASSERT_EQ(eval_psurface_point_derivs(far, ps, a, &hu, &hv), 0);
        EXPECT_EQ(hu, 2);
    }
    free_psurface(&ps);
}

TEST(PsurfacePointEval, FailuresLeaveResultAndHintsAlone)
{
    // weights +1, -1 in u cancel along u = 0.5
    GCO_Psurface* cancel = make_net(
        1, 1, {0, 1}, {0, 1},
        [](int i, int j) {
            // The weight along u is (1 - u) - u = 1 - 2u: zero at 0.5, where evaluation must fail,
            // and 0.6 at u = 0.2, where it succeeds.
            return std::vector<double>{double(j), double(i), 0, j == 0 ? 1.0 : -1.0};
        },
        true);
    GCO_Psurface* other = strip();
    double out[9];
    for (double& x : out) x = 7.0;
    {
        Filled w(cancel);
        // Neither hint is valid on a patch with a single span, so a success would overwrite them.
        // Finding 5 and 6 afterwards shows that a failed call wrote nothing back.
        int hu = 5, hv = 6;
        const double mid[2] = {0.5, 0.3}, side[2] = {0.2, 0.3};
        EXPECT_EQ(eval_psurface_point_derivs(mid, cancel, out, &hu, &hv), -1);
        EXPECT_EQ(hu, 5);
        EXPECT_EQ(hv, 6);
        for (double x : out) EXPECT_EQ(x, 7.0);
        EXPECT_EQ(eval_psurface_point_derivs(side, cancel, out, &hu, &hv), 0);
        // the workspace belongs to one psurface
        EXPECT_EQ(eval_psurface_point_derivs(side, other, out, &hu, &hv), -1);
        // Capture starts here so that the text comes from the NaN call and not from the failures
        // above.
        Log_Capture log;
        const double bad[2] = {std::nan(""), 0.3};
        EXPECT_EQ(eval_psurface_point_derivs(bad, cancel, out, &hu, &hv), -1);
        // The search stops before the number because the printed form of NaN differs between
        // platforms.
        EXPECT_NE(log.text().find("  Failure to evaluate u basis values for u = "),
                  std::string::npos);
        EXPECT_TRUE(log.has("  u limits for surface are 0.000000, 1.000000\n"));
    }
    free_psurface(&cancel);
    free_psurface(&other);
}

TEST(PsurfacePointEval, WorkspaceRefusesWhatItCannotServe)
{
    GCO_Psurface* ps = strip();
    EXPECT_EQ(fill_psurface_projection_workspace(ps), 0);
    EXPECT_EQ(psurface_projection_workspace().surface, ps);
    EXPECT_EQ(psurface_projection_workspace().u_count, 6);
    // The workspace is emptied before the refusal cases, so the null checks in the loop show that
    // a failed fill leaves no surface registered.
    release_psurface_projection_workspace();
    EXPECT_EQ(psurface_projection_workspace().surface, nullptr);
    struct Case {
        const char* name;
        void (*spoil)(GCO_Psurface*);
        const char* message;
    };
    const Case cases[] = {
        {"kind", [](GCO_Psurface* p) { p->kind = 'q'; }, "  Unsupported surface\n"},
        {"degree", [](GCO_Psurface* p) { p->degree_u = 5; }, ""},
        {"knots descend", [](GCO_Psurface* p) { p->uknots[3] = 0.5; }, ""},
        {"no knots",
         [](GCO_Psurface* p) {
             std::free(p->uknots);
             // Clearing the pointer keeps free_psurface from releasing the same knots a second
             // time.
             p->uknots = nullptr;
         },
         ""},
    };
    for (const Case& c : cases) {
        GCO_Psurface* bad = strip();
        c.spoil(bad);
        Log_Capture log;
        EXPECT_EQ(fill_psurface_projection_workspace(bad), -1) << c.name;
        EXPECT_EQ(psurface_projection_workspace().surface, nullptr) << c.name;
        // Comparing the whole text also proves silence: of these cases, the unsupported kind is
        // the one that logs a message.
        EXPECT_EQ(log.text(), c.message) << c.name;
        free_psurface(&bad);
    }
    free_psurface(&ps);
}

} // namespace
