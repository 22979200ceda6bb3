#include "geometry/curves/curve_inversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace geom1_test;

namespace {

const double kPi = 4.0 * std::atan(1.0);

struct StringCase {
    double q[3];
    double t, foot[3], d;
};

TEST(StringInversion, TableOfPoints)
{
    GCO_String* s = make_string({{0, 0, 0, 10, 0, 0, 10, 10, 0}});
    const StringCase cases[] = {
        {{5, 1, 0}, 0.5, {5, 0, 0}, 1},
        {{-3, 2, 0}, -0.3, {-3, 0, 0}, 2}, // before the start
        {{12, 5, 0}, 1.5, {10, 5, 0}, 2},
        {{13, 13, 0}, 2.3, {10, 13, 0}, 3}, // beyond the end
        // Outside the corner the corner itself is nearest (the extension of the next segment
        // would give (10,-1), a point off the string at a distance below the true one).
        {{11, -1, 0}, 1.0, {10, 0, 0}, 1.4142135623730951},
        // Beside the first segment near its end: the first segment's foot, not the extension
        // of the second.
        {{8, -1, 0}, 0.8, {8, 0, 0}, 1},
    };
    for (const auto& c : cases) {
        double pt[3], t, d;
        ASSERT_EQ(project_point_to_string(s, c.q, pt, &t, &d), 0);
        EXPECT_NEAR(t, c.t, 1e-14);
        EXPECT_NEAR(d, c.d, 1e-14);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(pt[k], c.foot[k], 1e-14);
        double t2, d2;
        ASSERT_EQ(nearest_point_on_string(s, c.q, pt, &t2, &d2), 0);
        EXPECT_EQ(t2, t);
    }
    free_string(&s);
    // Segments are numbered straight through the sections; the earlier of two
    // equally near segments wins.
    GCO_String* two = make_string({{0, 0, 0, 1, 0, 0}, {0, 2, 0, 1, 2, 0}});
    const double q[3] = {0.5, 1, 0};
    double pt[3], t, d;
    ASSERT_EQ(project_point_to_string(two, q, pt, &t, &d), 0);
    EXPECT_DOUBLE_EQ(t, 0.5);
    const double q2[3] = {0.25, 1.5, 0};
    ASSERT_EQ(project_point_to_string(two, q2, pt, &t, &d), 0);
    EXPECT_DOUBLE_EQ(t, 1.25);
    free_string(&two);
    GCO_String* none = make_string({{1, 1, 1}});
    EXPECT_EQ(project_point_to_string(none, q, pt, &t, &d), -1);
    free_string(&none);
}

TEST(SegmentProjection, LinesAndSegments)
{
    const double A[3] = {0, 0, 0}, B[3] = {2, 0, 0}, P[3] = {3, 1, 0};
    double foot[3], t, d;
    project_point_to_segment(A, B, P, 3, foot, &t, &d);
    EXPECT_DOUBLE_EQ(t, 1.5);
    EXPECT_DOUBLE_EQ(foot[0], 3.0);
    EXPECT_DOUBLE_EQ(d, 1.0);
    project_point_to_segment_clamped(A, B, P, 3, foot, &t, &d);
    EXPECT_EQ(t, 1.0);
    EXPECT_DOUBLE_EQ(d, std::sqrt(2.0));
    const double C[3] = {1e-7, 0, 0}, Q[3] = {-1, 0, 0};
    project_point_to_segment(A, C, Q, 3, foot, &t, &d);
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(d, 1.0);
    const double D[3] = {0, 2, 0};
    project_point_to_line(A, D, P, 2, foot, &t, &d);
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(d, 3.0);
    double s1, s2, X[3];
    const double P2[3] = {1, -1, 5}, D2[3] = {0, 1, 0};
    ASSERT_EQ(intersect_lines_3d(A, B, P2, D2, &s1, &s2, X), 1);
    EXPECT_DOUBLE_EQ(s1, 0.5);
    EXPECT_DOUBLE_EQ(s2, 1.0);
    EXPECT_EQ(intersect_lines_3d(A, B, P2, B, &s1, &s2, X), 0);
}

struct LinesCase {
    const char* what;
    double P1[3], D1[3], P2[3], D2[3];
    int result;
    double s1, s2, X[3];
};

// Line pairs: a right-angle crossing, skew lines (closest point of line 1),
// directions parallel within a sine of 1e-6 but still apart in the
// coordinate plane (solved there, not refused), and refusals.
TEST(LineIntersection, FrameThenCoordinatePlane)
{
    const LinesCase cases[] = {
        {"crossing", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {0, 1, 0}, 1, 0.5, 1.0, {1, 0, 0}},
        {"skew", {0, 0, 0}, {2, 0, 0}, {1, -1, 5}, {0, 1, 0}, 1, 0.5, 1.0, {1, 0, 0}},
        {"skew, other plane", {0, 0, 1}, {0, 0, 2}, {3, 0, 0}, {0, 0, -1}, 0, 0, 0, {0, 0, 0}},
        {"nearly parallel",
         {0, 0, 0},
         {1, 0, 0},
         {0, 1, 0},
         {1, 1e-7, 0},
         1,
         -1e7,
         -1e7,
         {-1e7, 0, 0}},
        {"nearly parallel in y, z",
         {0, 0, 0},
         {0, 1, 0},
         {0, 0, 1},
         {0, 1, 1e-7},
         1,
         -1e7,
         -1e7,
         {0, -1e7, 0}},
        {"parallel", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 0, 0}, 0, 0, 0, {0, 0, 0}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 0, 0, 0, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        double s1 = 77, s2 = 77, X[3] = {77, 77, 77};
        ASSERT_EQ(intersect_lines_3d(c.P1, c.D1, c.P2, c.D2, &s1, &s2, X), c.result) << c.what;
        if (c.result == 0) {
            EXPECT_EQ(s1, 77) << c.what; // nothing written
            EXPECT_EQ(X[0], 77) << c.what;
            continue;
        }
        EXPECT_NEAR(s1, c.s1, 1e-9 * (1 + std::fabs(c.s1))) << c.what;
        EXPECT_NEAR(s2, c.s2, 1e-9 * (1 + std::fabs(c.s2))) << c.what;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(X[k], c.X[k], 1e-9 * (1 + std::fabs(c.X[k]))) << c.what;
    }
}

TEST(SegmentProjection, LineInThreeDimensions)
{
    const double A[3] = {1, 1, 1}, D[3] = {0, 0, 2}, P[3] = {4, 5, 2};
    double foot[3], t, d;
    project_point_to_line(A, D, P, 3, foot, &t, &d);
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(foot[2], 2.0);
    EXPECT_DOUBLE_EQ(d, 5.0);
}

TEST(ArcProjection, RangeMatching)
{
    GCO_Conic* arc = make_conic('a', 10, 0, 0, kPi / 2);
    const double below[3] = {0, -10, 0};
    double pt[3], t, d;
    ASSERT_EQ(project_point_to_arc(arc, below, pt, &t, &d), 0); // far side
    EXPECT_NEAR(t, kPi / 2, 1e-14);
    EXPECT_NEAR(pt[1], 10, 1e-12);
    const double inside[3] = {3, -3, 0};
    EXPECT_EQ(project_point_to_arc(arc, inside, pt, &t, &d), -1);
    const double centre[3] = {0, 0, 0};
    ASSERT_EQ(project_point_to_arc(arc, centre, pt, &t, &d), 0);
    EXPECT_EQ(t, 0.0);
    arc->start_angle = 1.5 * kPi;
    arc->end_angle = 2 * kPi;
    const double at0[3] = {10, 0, 0};
    ASSERT_EQ(project_point_to_arc(arc, at0, pt, &t, &d), 0);
    EXPECT_NEAR(t, 2 * kPi, 1e-14);
    free_conic(&arc);
}

TEST(ConicInversion, EllipseParabolaHyperbola)
{
    GCO_Conic* e = make_conic('e', 4, 2, 0, kPi);
    GCO_Conic* p = make_conic('p', 2, 0, -3, 3);
    GCO_Conic* h = make_conic('h', 1, 1, -1.2, 1.2);
    for (GCO_Conic* c : {e, p, h}) {
        for (double t0 : {-0.5, 0.3, 1.0}) {
            if (c == e) t0 += 1.2;
            double PT[6];
            ASSERT_EQ(eval_conic_pts_derivs(c, 1, &t0, 0, PT), 0);
            // Offset along the in-plane normal, on the convex side.
            const double nx = PT[4], ny = -PT[3], nl = std::hypot(nx, ny);
            const double Q[3] = {PT[0] + 0.01 * nx / nl, PT[1] + 0.01 * ny / nl, 0};
            double pt[3], t, d;
            ASSERT_EQ(project_point_to_conic(c, Q, pt, &t, &d), 0) << c->type << t0;
            EXPECT_NEAR(t, t0, 1e-5) << c->type;
            EXPECT_NEAR(d, 0.01, 1e-8) << c->type;
            ASSERT_EQ(project_point_to_conic_tol(c, Q, 1e-8, pt, &t, &d), 0);
            EXPECT_NEAR(t, t0, 1e-6) << c->type;
        }
    }
    e->type = 'x';
    double pt[3] = {7, 7, 7}, t = 7, d = 7;
    const double Q[3] = {1, 1, 0};
    EXPECT_EQ(project_point_to_conic(e, Q, pt, &t, &d), -1);
    EXPECT_EQ(project_point_to_curve_by_kind(e, GCO_CONIC, Q, 1e-6, pt, &t, &d), -1);
    EXPECT_EQ(pt[0], 7);
    EXPECT_EQ(t, 7);
    free_conic(&e);
    free_conic(&p);
    free_conic(&h);
}

// The distance from Q to the nearest point of a whole ellipse: the nearest
// of 4096 samples, refined by golden sections between its neighbours.
double nearest_distance_by_sampling(GCO_Conic* c, const double* Q)
{
    const int n = 4096;
    const double s0 = c->start_angle, step = 2 * kPi / n;
    auto dist = [&](double t) {
        double P[3];
        EXPECT_EQ(eval_conic_pts(c, 1, &t, 0, P), 0);
        return std::sqrt((P[0] - Q[0]) * (P[0] - Q[0]) + (P[1] - Q[1]) * (P[1] - Q[1]) +
                         (P[2] - Q[2]) * (P[2] - Q[2]));
    };
    int best = 0;
    double dbest = dist(s0);
    for (int k = 1; k < n; ++k)
        if (dist(s0 + k * step) < dbest) dbest = dist(s0 + (best = k) * step);
    double lo = s0 + (best - 1) * step, hi = s0 + (best + 1) * step;
    const double g = 0.5 * (std::sqrt(5.0) - 1);
    for (int it = 0; it < 120; ++it) {
        const double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
        if (dist(x1) < dist(x2))
            hi = x2;
        else
            lo = x1;
    }
    return std::min(dbest, dist(0.5 * (lo + hi)));
}

// Whole ellipses of both axis orders, turned in their plane and set in turned
// frames, with points inside, outside, off the plane, at the centre and on
// the axes (where two nearest points tie): every answer is the nearest point,
// at its own parameter; and the same through the
// fixed and the caller's tolerance. A frame that is not orthonormal (a scaled
// one) is answered too.
TEST(ConicInversion, WholeEllipsesAnswerTheNearestPoint)
{
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> f(0.0, 1.0);
    struct Axes {
        double a, b;
    };
    const Axes axes[] = {{4, 2}, {1, 3}, {5, 1}, {2, 2}, {3, 0.2}};
    int compared = 0;
    for (int c = 0; c < 200; ++c) {
        const Axes& ax = axes[c % 5];
        const double v[3] = {4 * f(rng) - 2, 4 * f(rng) - 2, 4 * f(rng) - 2};
        const double s0 = 12 * f(rng) - 6;
        GCO_Conic* e = make_conic('e', ax.a, ax.b, s0, s0 + 2 * kPi, v, 2 * kPi * f(rng));
        // a turned frame from a unit quaternion, and now and then a scaled one
        double q[4], qn = 0;
        for (double& x : q) {
            x = f(rng) - 0.5;
            qn += x * x;
        }
        for (double& x : q) x /= std::sqrt(qn);
        const double w = q[0], x = q[1], y = q[2], z = q[3];
        const double R[3][3] = {
            {1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
            {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
            {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
        const double scale = c % 17 == 0 ? 1.5 : 1.0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) e->orient.m[i][j] = scale * R[i][j];
        // local points of the ellipse's own axes: random ones, the centre, on the axes
        const double m = std::max(ax.a, ax.b);
        std::vector<std::vector<double>> local;
        for (int k = 0; k < 6; ++k)
            local.push_back({3 * m * (f(rng) - 0.5), 3 * m * (f(rng) - 0.5), m * (f(rng) - 0.5)});
        local.push_back({0, 0, 0.3});
        local.push_back({0.5 * ax.a, 0, 0});
        local.push_back({0, -2 * m, 0.1});
        const double ct = std::cos(e->theta), st = std::sin(e->theta);
        for (const std::vector<double>& L : local) {
            const double l[3] = {v[0] + L[0] * ct - L[1] * st, v[1] + L[0] * st + L[1] * ct,
                                 v[2] + L[2]};
            double Q[3];
            for (int r = 0; r < 3; ++r)
                Q[r] =
                    e->orient.m[r][0] * l[0] + e->orient.m[r][1] * l[1] + e->orient.m[r][2] * l[2];
            const double want = nearest_distance_by_sampling(e, Q);
            for (int form = 0; form < 2; ++form) {
                double pt[3], t = 0, d = 0;
                ASSERT_EQ(form == 0 ? project_point_to_conic(e, Q, pt, &t, &d)
                                    : project_point_to_conic_tol(e, Q, 1e-8, pt, &t, &d),
                          0)
                    << c;
                EXPECT_LE(d, want * (1 + 1e-9) + 1e-12) << c << " form " << form;
                EXPECT_GE(d, want * (1 - 1e-9) - 1e-12) << c << " form " << form;
                // the parameter is one of the ellipse's own range, on the
                // axes and in a scaled frame too
                EXPECT_GE(t, s0) << c;
                EXPECT_LE(t, s0 + 2 * kPi) << c;
                double P[3];
                ASSERT_EQ(eval_conic_pts(e, 1, &t, 0, P), 0);
                for (int r = 0; r < 3; ++r) EXPECT_EQ(pt[r], P[r]) << c;
                ++compared;
            }
        }
        free_conic(&e);
    }
    EXPECT_EQ(compared, 200 * 9 * 2);
}

// Points on an axis of the ellipse x = 4 cos t, y = 2 sin t, whose nearest
// point is a vertex (beyond the evolute's cusps at x = 3 and y = -6), answered
// by the bracketed iteration there and in a frame scaled by 1.5: the
// parameter is the vertex's angle brought into the conic's range by whole
// turns, and the point and distance are those of that vertex. The ranges
// start turns away from 0, whole and a half turn.
TEST(ConicInversion, AxisPointsAnswerInTheRange)
{
    struct Case {
        double s0, span, x, y;  // range; Q in the ellipse's axes
        double vertex_angle, d; // the nearest vertex's angle mod 2 pi; distance in the axes
    };
    const double full = 2 * kPi;
    const Case cases[] = {
        {-12.5, full, 6, 0, 0, 2},
        {-4, full, -3.5, 0, kPi, 0.5},
        {9.5, full, -6, 0, kPi, 2},
        {-14, full, 0, -6.5, 1.5 * kPi, 4.5},
        {11, full, 3.5, 0, 0, 0.5},
        {-3, full, -6, 0, kPi, 2},
        {31, full, 0, 5, 0.5 * kPi, 3},
        {10, kPi, 6, 0, 0, 2},
        {-16, kPi, -6, 0, kPi, 2},
        {25, kPi, 0, 5, 0.5 * kPi, 3},
        {-8, 0.5 * kPi, 0, -5, 1.5 * kPi, 3},
    };
    for (double scale : {1.0, 1.5}) {
        for (const Case& k : cases) {
            GCO_Conic* e = make_conic('e', 4, 2, k.s0, k.s0 + k.span);
            for (int i = 0; i < 3; ++i) e->orient.m[i][i] = scale;
            // the vertex's angle moved by whole turns into [s0, s0 + span]
            const double want_t = k.vertex_angle + full * std::ceil((k.s0 - k.vertex_angle) / full);
            ASSERT_LE(want_t, k.s0 + k.span);
            const double Q[3] = {scale * k.x, scale * k.y, 0};
            const double V[3] = {scale * 4 * std::cos(k.vertex_angle),
                                 scale * 2 * std::sin(k.vertex_angle), 0};
            for (int form = 0; form < 2; ++form) {
                double pt[3], t = 0, d = 0;
                ASSERT_EQ(form == 0 ? project_point_to_conic(e, Q, pt, &t, &d)
                                    : project_point_to_conic_tol(e, Q, 1e-8, pt, &t, &d),
                          0);
                const std::string at = "s0 " + std::to_string(k.s0) + " Q " + std::to_string(k.x) +
                                       "," + std::to_string(k.y) + " scale " +
                                       std::to_string(scale) + " form " + std::to_string(form);
                EXPECT_NEAR(t, want_t, 1e-6) << at;
                EXPECT_NEAR(d, scale * k.d, 1e-9) << at;
                for (int r = 0; r < 3; ++r) EXPECT_NEAR(pt[r], V[r], 1e-7) << at;
                double P[3];
                ASSERT_EQ(eval_conic_pts(e, 1, &t, 0, P), 0);
                for (int r = 0; r < 3; ++r) EXPECT_EQ(pt[r], P[r]) << at;
            }
            free_conic(&e);
        }
    }
}

TEST(CurveInversionDispatch, UnsupportedKinds)
{
    Model m(2);
    m.put(0, GCO_POINT, calloc(1, sizeof(GCO_Point)));
    m.put(1, GCO_STRING, make_string({{0, 0, 0, 1, 0, 0}}));
    const double Q[3] = {0.5, 1, 0};
    double pt[3], t, d;
    EXPECT_EQ(project_point_to_curve_tol(m.data(), 0, Q, 1e-6, pt, &t, &d), -1);
    EXPECT_EQ(project_point_to_curve(m.data(), 0, Q, pt, &t, &d), -1);
    ASSERT_EQ(project_point_to_curve(m.data(), 1, Q, pt, &t, &d), 0);
    EXPECT_DOUBLE_EQ(t, 0.5);
    GCO_Generator g{20, 7, nullptr};
    GCO_Psurface ps{};
    g.curve = &ps;
    EXPECT_EQ(project_point_to_generator(&g, Q, pt, &t, &d), -1);
    double s, e;
    EXPECT_EQ(get_generator_extents(&g, &s, &e), -1);
    g.curve_type = GCO_STRING;
    g.curve = m.slots[1].entity;
    ASSERT_EQ(get_generator_extents(&g, &s, &e), 0);
    EXPECT_EQ(e, 1.0);
}

// A foot in the last span of the samples is refined like every other.
TEST(PcurveInversion, LastSpanIsRefined)
{
    GCO_Pcurve* pc =
        make_pcurve('n', 3, {0, 0, 0, 1, 2, 0, 2, -2, 0, 3, 0, 0}, {}, {0, 0, 0, 1, 1, 1});
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    const int np = pc->eval_cache->sample_count;
    const double t0 = 0.5 * (pc->eval_cache->sample_params[np - 2] + 1.0) + 0.01;
    double PT[6];
    ASSERT_EQ(eval_pcurve_pts_derivs(pc, 1, &t0, 0, PT), 0);
    const double nl = std::hypot(PT[3], PT[4]);
    const double Q[3] = {PT[0] - 0.05 * PT[4] / nl, PT[1] + 0.05 * PT[3] / nl, 0};
    double pt[3], t, d;
    ASSERT_EQ(project_point_to_pcurve(pc, Q, pt, &t, &d), 0);
    EXPECT_NEAR(t, t0, 1e-9);
    EXPECT_NEAR(d, 0.05, 1e-9);
    free_pcurve(&pc);
}

// A uniform B-spline ignores its weights: the cache and the inversion see the
// same curve as its evaluator, so its own points invert at distance zero.
TEST(PcurveInversion, UniformKindIgnoresWeights)
{
    GCO_Pcurve* pc = make_pcurve('s', 2, {0, 0, 0, 1, 2, 0, 2, 0, 0, 3, 2, 0, 4, 0, 0},
                                 {1, 5, 1, 0.2, 1}, {0, 0, 1, 2, 3, 3});
    ASSERT_EQ(pc->rational, 1);
    for (double t0 : {0.3, 1.5, 2.7}) {
        double P[3], pt[3], t, d;
        ASSERT_EQ(eval_pcurve_s_pts(pc, 1, &t0, 0, P), 0);
        ASSERT_EQ(project_point_to_pcurve_tol(pc, P, 1e-10, pt, &t, &d), 0);
        EXPECT_NEAR(t, t0, 1e-9);
        EXPECT_NEAR(d, 0.0, 1e-9);
    }
    free_pcurve(&pc);
}

TEST(PcurveInversion, BeyondTheEnds)
{
    // Straight line x = 4t: points beyond either end map beyond the range.
    GCO_Pcurve* pc = make_pcurve('n', 2, {0, 0, 0, 2, 0, 0, 4, 0, 0}, {}, {0, 0, 1, 1});
    const double after[3] = {5, 1, 0}, before[3] = {-2, -1, 0};
    double pt[3], t, d;
    ASSERT_EQ(project_point_to_pcurve(pc, after, pt, &t, &d), 0);
    EXPECT_NEAR(t, 1.25, 1e-9);
    EXPECT_NEAR(d, 1.0, 1e-9);
    ASSERT_EQ(project_point_to_pcurve(pc, before, pt, &t, &d), 0);
    EXPECT_NEAR(t, -0.5, 1e-9);
    EXPECT_NEAR(pt[0], -2.0, 1e-9);
    free_pcurve(&pc);
}

// Points evaluated on random clamped cubic and quintic B-splines (uniform and
// non-uniform knots, rational and not) invert back to their parameter.
TEST(PcurveInversion, RoundTripOnRandomCurves)
{
    std::mt19937 rng(20261217);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int cases = 0, failures = 0;
    for (int curve = 0; curve < 40; ++curve) {
        const int p = curve % 2 ? 5 : 3;
        const bool uniform = (curve / 2) % 2 == 0;
        const bool rational = (curve / 4) % 2 == 1;
        const int n = p + 1 + (int)(unit(rng) * 8);
        std::vector<double> P, W, K;
        double x = 0;
        for (int i = 0; i < n; ++i) {
            x += 0.5 + 2.0 * unit(rng);
            P.insert(P.end(), {x, 4.0 * unit(rng) - 2.0, 4.0 * unit(rng) - 2.0});
            W.push_back(0.5 + 1.5 * unit(rng));
        }
        const int m = n + p - 1;
        for (int i = 0; i < p; ++i) K.push_back(0.0);
        double k = 0;
        for (int i = p; i <= m - p; ++i) K.push_back(k += uniform ? 1.0 : 0.2 + unit(rng));
        while ((int)K.size() < m) K.push_back(K.back());
        GCO_Pcurve* pc = make_pcurve('n', p, P, rational ? W : std::vector<double>{}, K);
        const double range = K.back() - K.front();
        for (int s = 0; s < 250; ++s) {
            const double t0 = K.front() + range * unit(rng);
            double PT[6];
            ASSERT_EQ(eval_pcurve_pts_derivs(pc, 1, &t0, 0, PT), 0);
            double pt[3], t = 0, d = 0;
            const int r = project_point_to_pcurve_tol(pc, PT, 1e-10, pt, &t, &d);
            ++cases;
            if (r != 0 || std::fabs(t - t0) > 1e-9 * range || d > 1e-8) {
                ++failures;
                ADD_FAILURE() << "curve " << curve << " t0 " << t0 << " got " << t << " r " << r
                              << " d " << d;
                if (failures > 10) break;
            }
        }
        free_pcurve(&pc);
    }
    EXPECT_EQ(cases, 10000);
}

} // namespace
