// The span-wise cubic (u, v) fit: Hermite cubics per span, C0 junctions at
// turned derivatives, the tolerance switches and the sample checks.
#include "geometry/edge_curves/edge_fit_cubic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/geometry/edge_curves/edge_fit_fixtures.h"

using namespace edge_fit_test;

namespace {

// (u, v) and d(u, v)/dt at t.
using Uv_Path = std::function<void(double, double*)>;

// Samples of a (u, v) path on the plane z = 0 (S = (u, v, 0), Su = x,
// Sv = y), the curve samples on the surface unless lifted by gap.
struct Sample_Set {
    std::vector<double> uv, duv, surface, curve, params;
    int n = 0;
    Edge_Fit_Samples view() const
    {
        return {uv.data(), duv.data(), surface.data(), curve.data(), params.data(), n, 4};
    }
    void set_uv(int i, double u, double v)
    {
        uv[2 * i] = u, uv[2 * i + 1] = v;
        surface[9 * i] = u, surface[9 * i + 1] = v;
    }
    // sample i moved by off across its derivative
    void nudge(int i, double off)
    {
        const double l = std::hypot(duv[2 * i], duv[2 * i + 1]);
        set_uv(i, uv[2 * i] - off * duv[2 * i + 1] / l, uv[2 * i + 1] + off * duv[2 * i] / l);
    }
};

Sample_Set plane_samples(int spans, double t0, double t1, const Uv_Path& f, double gap = 0.0)
{
    Sample_Set s;
    s.n = 4 * spans + 1;
    for (int i = 0; i < s.n; ++i) {
        const double t = t0 + (t1 - t0) * i / (s.n - 1);
        double w[4];
        f(t, w);
        s.params.push_back(t);
        s.uv.insert(s.uv.end(), {w[0], w[1]});
        s.duv.insert(s.duv.end(), {w[2], w[3]});
        s.surface.insert(s.surface.end(), {w[0], w[1], 0, 1, 0, 0, 0, 1, 0});
        s.curve.insert(s.curve.end(), {w[0], w[1], gap, w[2], w[3], 0});
    }
    return s;
}

// u = t + 0.3 t^2, v = 0.5 t - 0.2 t^3: a cubic, which the Hermite spans
// reproduce exactly.
void cubic_path(double t, double* w)
{
    w[0] = t + 0.3 * t * t;
    w[1] = 0.5 * t - 0.2 * t * t * t;
    w[2] = 1 + 0.6 * t;
    w[3] = 0.5 - 0.6 * t * t;
}

// Two straight legs from (0, 0): along u up to t = 1, then turned by `deg`
// degrees, with the derivative at the corner sample that of the first leg.
Sample_Set corner_samples(double deg)
{
    const double a = deg * kPi / 180, c = std::cos(a), sn = std::sin(a);
    Sample_Set s = plane_samples(2, 0, 2, [&](double t, double* w) {
        if (t <= 1) {
            w[0] = t, w[1] = 0, w[2] = 1, w[3] = 0;
        } else {
            w[0] = 1 + (t - 1) * c, w[1] = (t - 1) * sn, w[2] = c, w[3] = sn;
        }
    });
    return s;
}

void expect_uv_at(GCO_Pcurve* pc, double t, double u, double v, double tol, const char* what)
{
    double p[3];
    ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, p), 0) << what;
    EXPECT_NEAR(p[0], u, tol) << what << " at " << t;
    EXPECT_NEAR(p[1], v, tol) << what << " at " << t;
}

struct Switches {
    Switches(int force, int now) { make_face_force = force, force_fit_now = now; }
    ~Switches() { make_face_force = 0, force_fit_now = 0; }
};

} // namespace

TEST(CubicUvFit, SmoothSamplesGiveOneHermiteCubicPerSpan)
{
    const Sample_Set s = plane_samples(3, 0, 3, cubic_path);
    std::vector<int> flags(3, 9);
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(fit_uv_cubic_spans(s.view(), {1e-9, 0, 0}, &pc, flags.data()), 0);
    EXPECT_EQ(flags, std::vector<int>(3, 0));
    EXPECT_EQ(pc->kind, 'n');
    EXPECT_EQ(pc->degree, 3);
    EXPECT_EQ(pc->npoints, 2 * 3 + 2);
    const std::vector<double> knots(pc->knots, pc->knots + pc->npoints + 2);
    EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 1, 1, 2, 2, 3, 3, 3}));
    for (double t : {0.0, 0.37, 1.0, 1.5, 2.9, 3.0}) {
        double w[4];
        cubic_path(t, w);
        expect_uv_at(pc, t, w[0], w[1], 1e-12, "cubic");
    }
    free_pcurve(&pc);
}

TEST(CubicUvFit, ATurnedStartDerivativeBreaksTheTangentBeyondAbout3Degrees)
{
    // the second span's start derivative is replaced by its neighbours' (per
    // coordinate, where it jumps by over a tenth); the cosine against the
    // sampled one decides (0.9985: 3.14 degrees)
    struct Case {
        double degrees;
        int points;
        std::vector<double> knots;
    };
    const Case cases[] = {
        {60.0, 7, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
        {3.3, 7, {0, 0, 0, 1, 1, 1, 2, 2, 2}},
        {3.0, 6, {0, 0, 0, 1, 1, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        const Sample_Set s = corner_samples(c.degrees);
        std::vector<int> flags(2, 0);
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(fit_uv_cubic_spans(s.view(), {1e-3, 0, 0}, &pc, flags.data()), 0) << c.degrees;
        EXPECT_EQ(pc->npoints, c.points) << c.degrees;
        EXPECT_EQ(std::vector<double>(pc->knots, pc->knots + pc->npoints + 2), c.knots)
            << c.degrees;
        if (c.points == 7) { // the corner itself is a pole
            EXPECT_EQ(pc->points[12], 1.0);
            EXPECT_EQ(pc->points[13], 0.0);
        }
        if (c.degrees > 30) { // both derivatives replaced: both legs exact
            const double a = c.degrees * kPi / 180;
            expect_uv_at(pc, 1.5, 1 + 0.5 * std::cos(a), 0.5 * std::sin(a), 1e-12, "second leg");
            expect_uv_at(pc, 0.5, 0.5, 0.0, 1e-12, "first leg");
        }
        free_pcurve(&pc);
    }
    // a turned derivative at the very start adds no junction point
    Sample_Set s = plane_samples(2, 0, 2, cubic_path);
    s.duv[0] = 0.2, s.duv[1] = 1.0;
    std::vector<int> flags(2, 0);
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(fit_uv_cubic_spans(s.view(), {1e-2, 0, 0}, &pc, flags.data()), 0);
    EXPECT_EQ(pc->npoints, 6);
    free_pcurve(&pc);
}

TEST(CubicUvFit, CollinearSamplesGiveALineAndLeaveTheFlags)
{
    const Sample_Set s = plane_samples(2, 0, 1, uv_segment(0.5, 1.0, 2.5, -1.0));
    std::vector<int> flags = {7, 7};
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(fit_uv_cubic_spans(s.view(), {1e-9, 0, 0}, &pc, flags.data()), 0);
    EXPECT_EQ(pc->degree, 1);
    EXPECT_EQ(pc->npoints, 2);
    EXPECT_EQ(flags, (std::vector<int>{7, 7}));
    free_pcurve(&pc);
}

TEST(CubicUvFit, FailedSpansAreMarkedAndNothingIsMade)
{
    // the middle sample of span 1 lies 0.05 off the path across it
    Sample_Set s = plane_samples(3, 0, 3, cubic_path);
    s.nudge(6, 0.05);
    std::vector<int> flags(3, 5);
    GCO_Pcurve* pc = nullptr;
    EXPECT_EQ(fit_uv_cubic_spans(s.view(), {0.01, 0, 0}, &pc, flags.data()), -1);
    EXPECT_EQ(pc, nullptr);
    EXPECT_EQ(flags, (std::vector<int>{0, -1, 0}));
    // within the tolerance it passes
    ASSERT_EQ(fit_uv_cubic_spans(s.view(), {0.1, 0, 0}, &pc, flags.data()), 0);
    free_pcurve(&pc);
    // a sample set that does not split into spans is refused
    Sample_Set odd = s;
    odd.n = 12;
    EXPECT_EQ(fit_uv_cubic_spans(odd.view(), {0.1, 0, 0}, &pc, flags.data()), -1);
    EXPECT_EQ(pc, nullptr);
}

TEST(CubicUvFit, ASampleAShortWayAlongThePathPassesAtAShiftedParameter)
{
    // sample 2 sits where the path is at t + shift; shifts below the
    // parameter tolerance 0.01 are found, larger ones fail
    struct Case {
        double shift;
        int rc;
    };
    for (const Case c : {Case{0.004, 0}, Case{-0.008, 0}, Case{0.02, -1}}) {
        Sample_Set s = plane_samples(1, 0, 1, cubic_path);
        double w[4];
        cubic_path(s.params[2] + c.shift, w);
        s.set_uv(2, w[0], w[1]);
        s.duv[4] = w[2], s.duv[5] = w[3];
        std::vector<int> flags(1, 0);
        GCO_Pcurve* pc = nullptr;
        EXPECT_EQ(fit_uv_cubic_spans(s.view(), {1e-7, 0, 0}, &pc, flags.data()), c.rc) << c.shift;
        if (pc) free_pcurve(&pc);
    }
}

TEST(CubicUvFit, ForcedFitsPassExceptTheDerivativeSizeJumpsOfTheFirstPasses)
{
    // span 1 has a sample 0.5 off; at the start of span 2 the speed triples,
    // so its start derivative is replaced and its size differs from the
    // samples after it: spans 1 and 2 are marked in passes 0 and 1
    auto path = [](double t, double* w) {
        w[0] = t <= 2 ? t : 2 + 3 * (t - 2), w[1] = 0.1 * t * t;
        w[2] = t < 2 ? 1 : 3, w[3] = 0.2 * t;
    };
    Sample_Set s = plane_samples(4, 0, 4, path);
    s.set_uv(6, s.uv[12], s.uv[13] + 0.5);
    std::vector<int> flags(4, 0);
    GCO_Pcurve* pc = nullptr;
    EXPECT_EQ(fit_uv_cubic_spans(s.view(), {1e-3, 0, 2}, &pc, flags.data()), -1);
    EXPECT_EQ(flags, (std::vector<int>{0, -1, 0, 0})) << "unforced, pass 2";
    {
        Switches on(1, 1);
        for (int pass : {0, 1}) {
            EXPECT_EQ(fit_uv_cubic_spans(s.view(), {1e-3, 0, pass}, &pc, flags.data()), -1);
            EXPECT_EQ(flags, (std::vector<int>{0, -1, -1, 0})) << "forced, pass " << pass;
        }
        ASSERT_EQ(fit_uv_cubic_spans(s.view(), {1e-3, 0, 2}, &pc, flags.data()), 0);
        free_pcurve(&pc);
    }
    // one switch alone forces nothing
    for (const auto& sw : {std::pair{1, 0}, std::pair{0, 1}}) {
        Switches one(sw.first, sw.second);
        EXPECT_EQ(fit_uv_cubic_spans(s.view(), {1e-3, 0, 2}, &pc, flags.data()), -1);
    }
}

TEST(CubicUvFit, TheGapFlagRaisesTheToleranceToATenthOfTheInversionGap)
{
    // curve samples 1 above the surface: the tolerance is at least 0.1
    struct Case {
        double off;
        int gap;
        int rc;
    };
    const Case cases[] = {{0.09, 1, 0}, {0.09, 0, -1}, {0.11, 1, -1}};
    for (const Case& c : cases) {
        Sample_Set s = plane_samples(2, 0, 2, cubic_path, 1.0);
        s.nudge(2, c.off);
        std::vector<int> flags(2, 0);
        GCO_Pcurve* pc = nullptr;
        EXPECT_EQ(fit_uv_cubic_spans(s.view(), {1e-3, c.gap, 0}, &pc, flags.data()), c.rc)
            << c.off << " gap " << c.gap;
        if (pc) free_pcurve(&pc);
    }
}

TEST(CubicUvFit, LatePassesFitSpansWithACornerToAtLeast1e4)
{
    // a 60 degree corner (an altered span) and a sample 5e-5 off in span 2;
    // the floor holds from the altered span on, and only after pass 5
    struct Case {
        int pass;
        int rc;
    };
    for (const Case c : {Case{6, 0}, Case{5, -1}}) {
        Sample_Set s = corner_samples(60);
        s.nudge(6, 5e-5);
        std::vector<int> flags(2, 0);
        GCO_Pcurve* pc = nullptr;
        EXPECT_EQ(fit_uv_cubic_spans(s.view(), {1e-6, 0, c.pass}, &pc, flags.data()), c.rc)
            << c.pass;
        if (pc) free_pcurve(&pc);
    }
    // without a corner no floor
    Sample_Set s = plane_samples(2, 0, 2, cubic_path);
    s.nudge(6, 5e-5);
    std::vector<int> flags(2, 0);
    GCO_Pcurve* pc = nullptr;
    EXPECT_EQ(fit_uv_cubic_spans(s.view(), {1e-6, 0, 6}, &pc, flags.data()), -1);
}

TEST(CubicUvFit, TheThreeDimensionalFormForgivesASampleSlippedAlongTheEdge)
{
    // the ellipse (cos t, sin t, 0.5 + 0.3 cos t) on the unit cylinder:
    // u = 0.5 + 0.3 cos t, v = t; sample 2 is taken at t + 0.2 but kept at t
    Block m(2);
    m.put(0, GCO_CYLINDER, cylinder(1.0));
    m.put(1, GCO_CONIC, cylinder_ellipse(0.5, 0.3, 0.0, 2.0));
    Sample_Set s;
    s.n = 9;
    for (int i = 0; i < s.n; ++i) {
        const double t = 0.2 + 0.1 * i, ts = i == 2 ? t + 0.2 : t;
        const double uv[2] = {0.5 + 0.3 * std::cos(ts), ts};
        double S[9], C[6];
        eval_surface_pts_derivs(m.slots(), 0, 1, uv, S);
        eval_curve_pts_derivs(m.slots(), 1, 1, &ts, 0, C);
        s.params.push_back(t);
        s.uv.insert(s.uv.end(), {uv[0], uv[1]});
        s.duv.insert(s.duv.end(), {-0.3 * std::sin(ts), 1.0});
        s.surface.insert(s.surface.end(), S, S + 9);
        s.curve.insert(s.curve.end(), C, C + 6);
    }
    std::vector<int> flags(2, 0);
    GCO_Pcurve* pc = nullptr;
    EXPECT_EQ(fit_uv_cubic_spans(s.view(), {1e-3, 0, 5}, &pc, flags.data()), -1);
    EXPECT_EQ(flags[0], -1);
    ASSERT_EQ(fit_uv_cubic_spans_3d({&m.b, 0, 1}, s.view(), {1e-3, 0, 5}, &pc, flags.data()), 0);
    free_pcurve(&pc);
    // a cubic off the edge is not: the span's end moved 0.05 across it
    s.uv[8] += 0.05, s.surface[9 * 4 + 2] += 0.05;
    EXPECT_EQ(fit_uv_cubic_spans_3d({&m.b, 0, 1}, s.view(), {1e-3, 0, 5}, &pc, flags.data()), -1);
}
