// Pcurve point inversion against a reference nearest point found by dense
// sampling with local refinement, on curves chosen for the hard cases:
// loops, polylines, C0 corners, many spans.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/scratch_dir.h"

using namespace geom1_test;

namespace {

double dist3(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// A curve with its dense samples, for the reference search.
struct Sampled_Curve {
    GCO_Pcurve* pc = nullptr;
    double t0 = 0, t1 = 0, size = 0;
    std::vector<double> t, P; // P: 3 per sample

    Sampled_Curve(GCO_Pcurve* curve, int per_span) : pc(curve)
    {
        pcurve_param_range(pc, &t0, &t1);
        // Distinct knots bound the pieces; every piece is cut evenly.
        std::vector<double> k;
        const int m = pc->npoints + pc->degree - 1;
        for (int i = 0; i < m; ++i)
            if (k.empty() || pc->knots[i] > k.back()) k.push_back(pc->knots[i]);
        for (size_t s = 0; s + 1 < k.size(); ++s)
            for (int j = 0; j < per_span; ++j) t.push_back(k[s] + (k[s + 1] - k[s]) * j / per_span);
        t.push_back(k.back());
        P.resize(3 * t.size());
        EXPECT_EQ(eval_pcurve_pts(pc, (int)t.size(), t.data(), 0, P.data()), 0);
        double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
        for (size_t i = 0; i < t.size(); ++i)
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], P[3 * i + c]);
                hi[c] = std::max(hi[c], P[3 * i + c]);
            }
        size = dist3(lo, hi);
    }
    ~Sampled_Curve() { free_pcurve(&pc); }

    // The distance at tt from the polynomial of the given span (the
    // evaluator's own choice of span at a knot would reach a little past a
    // corner along the span before it).
    double distance_at(const double* Q, double tt, int span) const
    {
        Pcurve_Span_Hint h{span, span, span};
        double X[3];
        eval_pcurve_derivs_hint(pc, tt, 0, &h, X);
        const double O[3] = {X[0] + pc->origin.x, X[1] + pc->origin.y, X[2] + pc->origin.z};
        return dist3(O, Q);
    }

    int span_of_interval(int i) const
    {
        Pcurve_Span_Hint h;
        double X[3];
        eval_pcurve_derivs_hint(pc, 0.5 * (t[i] + t[i + 1]), 0, &h, X);
        return h.span;
    }

    // Golden-section search of the distance over sample interval i: exact to
    // rounding for the distance even where the foot is a vertex.
    double refine(const double* Q, int i, double* tbest) const
    {
        const int span = span_of_interval(i);
        double a = t[i], b = t[i + 1];
        const double g = 0.5 * (std::sqrt(5.0) - 1.0);
        double x1 = b - g * (b - a), x2 = a + g * (b - a);
        double f1 = distance_at(Q, x1, span), f2 = distance_at(Q, x2, span);
        for (int it = 0; it < 120 && b - a > 1e-15 * (t1 - t0); ++it) {
            if (f1 < f2) {
                b = x2, x2 = x1, f2 = f1;
                x1 = b - g * (b - a), f1 = distance_at(Q, x1, span);
            } else {
                a = x1, x1 = x2, f1 = f2;
                x2 = a + g * (b - a), f2 = distance_at(Q, x2, span);
            }
        }
        const double fa = distance_at(Q, t[i], span), fb = distance_at(Q, t[i + 1], span);
        double best = std::min(f1, f2);
        *tbest = f1 < f2 ? x1 : x2;
        if (fa < best) best = fa, *tbest = t[i];
        if (fb < best) best = fb, *tbest = t[i + 1];
        return best;
    }

    // The nearest point of the curve (within its parameter range): every
    // sampled local minimum not clearly beaten is refined on both sides.
    double nearest(const double* Q, double* tbest) const
    {
        const int n = (int)t.size();
        std::vector<double> d(n);
        double dmin = DBL_MAX;
        for (int i = 0; i < n; ++i) {
            d[i] = dist3(&P[3 * i], Q);
            dmin = std::min(dmin, d[i]);
        }
        double best = DBL_MAX;
        for (int i = 0; i < n; ++i) {
            const bool local = (i == 0 || d[i] <= d[i - 1]) && (i == n - 1 || d[i] <= d[i + 1]);
            if (!local || d[i] > dmin + 0.05 * size) continue;
            for (int j : {i - 1, i}) {
                if (j < 0 || j > n - 2) continue;
                double tt;
                const double dj = refine(Q, j, &tt);
                if (dj < best) best = dj, *tbest = tt;
            }
        }
        return best;
    }
};

std::string num(double x)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.10g", x);
    return b;
}

// Checks one inversion; returns a description of the fault or "".
std::string check_foot(const Sampled_Curve& c, const double* Q, int r, const double* pt, double t,
                       double d)
{
    if (r != 0) return "result " + num(r);
    double X[3];
    if (eval_pcurve_pts(c.pc, 1, &t, 0, X) != 0) return "foot not evaluable";
    // The foot is the curve point at t and d its distance.
    if (dist3(X, pt) > 1e-12 * c.size) return "pt is not the curve point at t " + num(t);
    if (std::fabs(dist3(pt, Q) - d) > 1e-12 * c.size) return "d is not |Q - pt|";
    double tref = 0;
    const double dref = c.nearest(Q, &tref);
    // A foot on the curve's continuation past an end may only be nearer.
    if (d > dref + 1e-9 * c.size)
        return "d " + num(d) + " at t " + num(t) + " but the nearest point lies at t " + num(tref) +
               ", d " + num(dref);
    return "";
}

// Random points off the curve by up to frac of its size, around curve points
// and around its ends, inverted with project_point_to_pcurve; the first
// faults are listed.
int count_faults(const Sampled_Curve& c, std::mt19937& rng, int points, double frac,
                 const char* what)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    int faults = 0;
    for (int k = 0; k < points; ++k) {
        const double pick = u(rng);
        const double t0 = pick < 0.1 ? c.t0 : pick < 0.2 ? c.t1 : c.t0 + (c.t1 - c.t0) * u(rng);
        double P[3];
        eval_pcurve_pts(c.pc, 1, &t0, 0, P);
        double dir[3] = {u(rng) - 0.5, u(rng) - 0.5, c.pc->planar ? 0.0 : u(rng) - 0.5};
        const double l = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        const double off = frac * c.size * u(rng);
        const double Q[3] = {P[0] + off * dir[0] / l, P[1] + off * dir[1] / l,
                             P[2] + off * dir[2] / l};
        double pt[3] = {0, 0, 0}, t = 0, d = 0;
        const int r = project_point_to_pcurve(c.pc, Q, pt, &t, &d);
        const std::string why = check_foot(c, Q, r, pt, t, d);
        if (!why.empty() && ++faults <= 3)
            ADD_FAILURE() << what << ": Q (" << num(Q[0]) << ", " << num(Q[1]) << ", " << num(Q[2])
                          << "): " << why;
    }
    return faults;
}

// Clamped knots of degree p over the given interior values, each interior
// value repeated mult times.
std::vector<double> clamped_knots(int p, const std::vector<double>& inner, int mult)
{
    std::vector<double> k(p, inner.front());
    for (size_t i = 1; i + 1 < inner.size(); ++i)
        for (int j = 0; j < mult; ++j) k.push_back(inner[i]);
    for (int j = 0; j < p; ++j) k.push_back(inner.back());
    return k;
}

std::vector<double> range_values(int spans)
{
    std::vector<double> v;
    for (int i = 0; i <= spans; ++i) v.push_back(i);
    return v;
}

// A probing side whose evaluations failed once won with a foot it never
// evaluated: a cubic that loops back on itself, and a point off its loop.
TEST(PcurveInversion, LoopingCubicFixture)
{
    GCO_Pcurve* pc = make_pcurve('n', 3, {2.8654, 1.1617, 0,      3.0419, 3.6248, 0,      1.7518,
                                          2.7067, 0,      1.2727, 1.9441, 0,      1.4612, 2.1252,
                                          0,      3.9394, 3.9063, 0,      1.6948, 2.7742, 0},
                                 {}, {0, 0, 0, 1, 2, 3, 4, 4, 4});
    pc->planar = 1;
    Sampled_Curve c(pc, 400);
    const double Q[3] = {-0.153666, 2.498698, 0};
    double pt[3] = {0, 0, 0}, t = 0, d = 0;
    const int r = project_point_to_pcurve(pc, Q, pt, &t, &d);
    EXPECT_EQ(check_foot(c, Q, r, pt, t, d), "");
    EXPECT_NEAR(t, 2.1175, 1e-4);
    EXPECT_NEAR(d, 1.5839, 1e-4);
}

struct Curve_Case {
    const char* what;
    int degree, spans, mult; // mult: interior knot multiplicity
    bool rational;
    double frac; // how far off the curve, as a fraction of its size
    int curves, points;
};

// Poles for a case: a smooth winding in space for many spans, random poles
// in a square (loops) otherwise.
GCO_Pcurve* curve_for(const Curve_Case& cc, std::mt19937& rng)
{
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const std::vector<double> knots = clamped_knots(cc.degree, range_values(cc.spans), cc.mult);
    const int n = (int)knots.size() - cc.degree + 1;
    const bool winding = cc.spans >= 500;
    std::vector<double> xyz, w;
    double a = 0, x = 0, y = 0, z = 0;
    for (int i = 0; i < n; ++i) {
        if (winding) {
            a += 0.6 * (u(rng) - 0.5);
            x += std::cos(a);
            y += std::sin(a);
            z += 0.3 * (u(rng) - 0.5);
            xyz.insert(xyz.end(), {x, y, z});
        } else {
            xyz.insert(xyz.end(), {1 + 3 * u(rng), 1 + 3 * u(rng), 0});
        }
        w.push_back(0.5 + u(rng));
    }
    GCO_Pcurve* pc =
        make_pcurve('n', cc.degree, xyz, cc.rational ? w : std::vector<double>{}, knots);
    pc->planar = winding ? 0 : 1;
    return pc;
}

// Every foot lies within 1e-9 of the curve's size of the nearest point, found
// by dense sampling with local refinement, and no call fails: loops, corners
// where the nearest point is a vertex, polylines, many spans.
TEST(PcurveInversion, NearestPointOnHardCurves)
{
    const Curve_Case cases[] = {
        {"looping cubic", 3, 4, 1, false, 0.1, 8, 150},
        {"looping rational cubic", 3, 4, 1, true, 0.1, 8, 150},
        {"looping quintic", 5, 6, 1, false, 0.1, 6, 150},
        {"looping degree 7 with triple knots", 7, 3, 3, false, 0.2, 6, 150},
        {"degree 1 polyline", 1, 12, 1, false, 0.1, 6, 150},
        {"cubic with C0 corners", 3, 6, 3, false, 0.1, 6, 150},
        {"rational quadratic with C0 corners", 2, 8, 2, true, 0.1, 6, 150},
        {"quintic of 1000 spans", 5, 1000, 1, false, 0.02, 2, 100},
    };
    std::mt19937 rng(101);
    for (const auto& cc : cases) {
        int faults = 0;
        for (int curve = 0; curve < cc.curves; ++curve) {
            Sampled_Curve c(curve_for(cc, rng), cc.spans >= 500 ? 8 : 100);
            faults += count_faults(c, rng, cc.points, cc.frac, cc.what);
        }
        EXPECT_EQ(faults, 0) << cc.what;
    }
}

// Q offset by s along the unit normal (-y', x') of the curve point at t0.
void normal_offset(GCO_Pcurve* pc, double t0, double s, double* Q)
{
    double D[6];
    ASSERT_EQ(eval_pcurve_pts_derivs(pc, 1, &t0, 0, D), 0);
    const double l = std::hypot(D[3], D[4]);
    Q[0] = D[0] - s * D[4] / l;
    Q[1] = D[1] + s * D[3] / l;
    Q[2] = 0;
}

struct Foot_Case {
    const char* what;
    double t0, s;
};

// Feet known by construction, Q offset along the normal from the curve point
// at t0 (within the radius of curvature), reached through the recoveries of
// the iteration: a foot beyond the span the start search names (the bracket
// moves forward or back along the samples), on either side of the curve.
TEST(PcurveInversion, BracketMovesAlongTheSamples)
{
    // A parabola as one quadratic span over [-1, 2].
    GCO_Pcurve* pc = make_pcurve('n', 2, {-1, 1, 0, 0.5, -2, 0, 2, 4, 0}, {}, {-1, -1, 2, 2});
    const Foot_Case cases[] = {
        {"moved back, concave side", -0.28, 0.3},
        {"moved back, far in", -0.4, 0.6},
        {"moved forward, convex side", 0.5, -1.0},
        {"near the curve", 1.3, 0.01},
    };
    for (const auto& c : cases) {
        double Q[3], pt[3], t, d, P[3];
        normal_offset(pc, c.t0, c.s, Q);
        ASSERT_EQ(project_point_to_pcurve(pc, Q, pt, &t, &d), 0) << c.what;
        EXPECT_NEAR(t, c.t0, 1e-9) << c.what;
        EXPECT_NEAR(d, std::fabs(c.s), 1e-12) << c.what;
        ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, P), 0);
        EXPECT_LT(dist3(P, pt), 1e-15) << c.what;
    }
    free_pcurve(&pc);
}

// A hairpin: the quadratic (2t - 3t^2, t^2 / 100) turns back at t = 1/3, inside
// a span of its samples, so the inversion probes from both ends of that span.
TEST(PcurveInversion, SpanWhereTheCurveTurnsBack)
{
    GCO_Pcurve* pc = make_pcurve('z', 2, {0, 0, 0, 1, 0, 0, -1, 0.01, 0});
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    const Pcurve_Eval_Cache* c = pc->eval_cache;
    bool turning = false;
    for (int i = 1; i < c->sample_count; ++i) {
        const double* a = c->samples + 6 * (i - 1) + 3;
        const double* b = c->samples + 6 * i + 3;
        if (c->sample_params[i - 1] < 1.0 / 3 && c->sample_params[i] > 1.0 / 3)
            turning = a[0] * b[0] + a[1] * b[1] < 0;
    }
    ASSERT_TRUE(turning);
    double pt[3], t, d;
    // On the curve at t = 0.4: (0.32, 0.0016).
    const double on[3] = {0.32, 0.0016, 0};
    ASSERT_EQ(project_point_to_pcurve(pc, on, pt, &t, &d), 0);
    EXPECT_NEAR(t, 0.4, 1e-9);
    EXPECT_NEAR(d, 0.0, 1e-12);
    // Beyond the tip (1/3, 1/900): no curve point has x above 1/3, so the
    // tip is the foot, 1/6 away.
    const double beyond[3] = {0.5, 1.0 / 900, 0};
    ASSERT_EQ(project_point_to_pcurve(pc, beyond, pt, &t, &d), 0);
    EXPECT_NEAR(t, 1.0 / 3, 1e-9);
    EXPECT_NEAR(d, 1.0 / 6, 1e-12);
    EXPECT_NEAR(pt[0], 1.0 / 3, 1e-12);
    free_pcurve(&pc);
}

// Past an end the continuation of the curve answers when the distance has a
// root there within the evaluator's reach; otherwise the end itself does
// (the search used to run beyond the reach and fail).
TEST(PcurveInversion, PointsPastTheEnds)
{
    // The parabola (t, t^2) over [0, 1].
    GCO_Pcurve* pc = make_pcurve('n', 2, {0, 0, 0, 0.5, 0, 0, 1, 1, 0}, {}, {0, 0, 1, 1});
    double pt[3], t, d;
    // (2, 4.5): the foot solves t^3 - 4t - 1 = 0 at t = 2.1149...
    double root = 2.0;
    for (int k = 0; k < 50; ++k)
        root -= (root * root * root - 4 * root - 1) / (3 * root * root - 4);
    const double ahead[3] = {2, 4.5, 0};
    ASSERT_EQ(project_point_to_pcurve(pc, ahead, pt, &t, &d), 0);
    EXPECT_NEAR(t, root, 1e-9);
    EXPECT_NEAR(pt[1], root * root, 1e-9);
    // (100, 1): the continuation's foot (2t^3 - t - 100 = 0, t = 3.7) lies
    // beyond the reach of two ranges: the end (1, 1) answers, 99 away.
    const double far_ahead[3] = {100, 1, 0};
    ASSERT_EQ(project_point_to_pcurve(pc, far_ahead, pt, &t, &d), 0);
    EXPECT_EQ(t, 1.0);
    EXPECT_NEAR(d, 99.0, 1e-12);
    // (-100, 1): the same behind the start, which answers.
    const double far_behind[3] = {-100, 1, 0};
    ASSERT_EQ(project_point_to_pcurve(pc, far_behind, pt, &t, &d), 0);
    EXPECT_EQ(t, 0.0);
    EXPECT_NEAR(d, std::sqrt(10001.0), 1e-9);
    free_pcurve(&pc);
}

// Where the nearest point is a corner, the corner itself is the foot:
// its knot as the parameter, its point and distance exactly.
TEST(PcurveInversion, CornersAreFeet)
{
    // The polyline (0,0) (2,0) (2,2) (0,2) with knots 0 1 2 3.
    GCO_Pcurve* line = make_pcurve('n', 1, {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0}, {}, {0, 1, 2, 3});
    struct {
        double q[3], t, d, foot[2];
    } cases[] = {
        {{3, -1, 0}, 1, std::sqrt(2.0), {2, 0}},
        {{2.5, 2.5, 0}, 2, std::sqrt(0.5), {2, 2}},
        {{2.5, 1.5, 0}, 1.75, 0.5, {2, 1.5}}, // on a segment, for contrast
        {{-1, 0.5, 0}, -0.5, 0.5, {-1, 0}},   // on the first segment continued
        // just before the corner, inside the samples around it
        {{1.9995, -1, 0}, 0.99975, 1, {1.9995, 0}},
    };
    for (const auto& c : cases) {
        double pt[3], t, d;
        ASSERT_EQ(project_point_to_pcurve(line, c.q, pt, &t, &d), 0);
        EXPECT_NEAR(t, c.t, 1e-15);
        EXPECT_NEAR(d, c.d, 1e-15);
        EXPECT_NEAR(pt[0], c.foot[0], 1e-15);
        EXPECT_NEAR(pt[1], c.foot[1], 1e-15);
    }
    free_pcurve(&line);
    // A cubic made of two straight Bezier pieces, (0, 1) to (1, 0) and on to
    // (4, 1), with a triple knot: a corner of the curve at t = 1. Q lies
    // beyond the first piece's end and before the second's start.
    GCO_Pcurve* cubic =
        make_pcurve('n', 3, {0, 1, 0,       1.0 / 3, 2.0 / 3, 0,       2.0 / 3, 1.0 / 3, 0, 1, 0,
                             0, 2, 1.0 / 3, 0,       3,       2.0 / 3, 0,       4,       1, 0},
                    {}, {0, 0, 0, 1, 1, 1, 2, 2, 2});
    const double q[3] = {0.5, -1, 0};
    double pt[3], t, d;
    ASSERT_EQ(project_point_to_pcurve(cubic, q, pt, &t, &d), 0);
    EXPECT_EQ(t, 1.0);
    EXPECT_NEAR(d, std::hypot(0.5, 1.0), 1e-15);
    free_pcurve(&cubic);
}

// The closed circle of four rational quarters (period 4) trimmed to
// [3.5, 4.5]: a parameter before the trim start moves on by the period when
// that lands in the trim range (within 1e-4 of its length).
TEST(WrapClosedPcurveParam, MovesByOnePeriodIntoTheTrim)
{
    GCO_Pcurve* circle = circle_quarters(1.0, 4);
    circle->trim = 1;
    circle->extents[0] = 3.5;
    circle->extents[1] = 4.5;
    const struct {
        double t, expected;
    } cases[] = {{0.2, 4.2}, {-0.3, 3.7}, {0.50005, 4.50005}, {0.6, 0.6}, {3.6, 3.6}, {-0.6, -0.6}};
    for (const auto& c : cases) {
        double t = c.t;
        wrap_closed_pcurve_param(circle, &t);
        EXPECT_DOUBLE_EQ(t, c.expected) << c.t;
    }
    // The trim is restored after the closure test.
    EXPECT_EQ(circle->trim, 1);
    EXPECT_EQ(circle->extents[0], 3.5);
    EXPECT_EQ(circle->extents[1], 4.5);
    circle->trim = 0;
    double t = 0.2;
    wrap_closed_pcurve_param(circle, &t);
    EXPECT_EQ(t, 0.2);
    free_pcurve(&circle);
    // An open curve never moves.
    GCO_Pcurve* arc = circle_quarters(1.0, 3);
    arc->trim = 1;
    arc->extents[0] = 1.5;
    arc->extents[1] = 3.0;
    t = 0.2;
    wrap_closed_pcurve_param(arc, &t);
    EXPECT_EQ(t, 0.2);
    free_pcurve(&arc);
}

struct Start_Case {
    const char* what;
    double q[3];
    int iseg; // from the end: -1 the done value np, -2 the last span np - 1
    double t, d, pt[2];
};

// The start search on the parabola (t, t^2) over [0, 1], whose cache holds the
// samples 0, 1/4, 1/2, 3/4, 1 (np = 5).
TEST(PcurveProjectionStart, SettledCasesAndEstimates)
{
    GCO_Pcurve* pc = make_pcurve('n', 2, {0, 0, 0, 0.5, 0, 0, 1, 1, 0}, {}, {0, 0, 1, 1});
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    ASSERT_EQ(pc->eval_cache->sample_count, 5);
    const double e = 0.0005 / std::sqrt(5.0); // along the end tangent (1, 2)
    const Start_Case cases[] = {
        {"on a sample", {0.5, 0.25, 0}, -1, 0.5, 0, {0.5, 0.25}},
        {"0.0005 behind the start", {-0.0005, 0, 0}, 0, -0.0005, 0, {-0.0005, 0}},
        // t moves on by f / |T|^2 = 0.0005 sqrt(5) / 5.
        {"0.0005 beyond the end", {1 + e, 1 + 2 * e, 0}, -1, 1 + e, 0, {1 + e, 1 + 2 * e}},
        {"far beyond the end",
         {1 + 0.1 / std::sqrt(5.0), 1 + 0.2 / std::sqrt(5.0), 0},
         -2,
         1,
         0.1,
         {1, 1}},
        {"far before the start", {-0.1, 0, 0}, 1, 0, 0.1, {0, 0}},
    };
    for (const auto& c : cases) {
        double pt[3] = {7, 7, 7}, t = 7, d = 7;
        int iseg = 7;
        ASSERT_EQ(pcurve_projection_start(pc, c.q, 1e-6, pt, &t, &d, &iseg), 0) << c.what;
        const int expected = c.iseg == -1 ? 5 : c.iseg == -2 ? 4 : c.iseg;
        EXPECT_EQ(iseg, expected) << c.what;
        EXPECT_NEAR(t, c.t, 1e-12) << c.what;
        EXPECT_NEAR(d, c.d, 1e-12) << c.what;
        EXPECT_NEAR(pt[0], c.pt[0], 1e-12) << c.what;
        EXPECT_NEAR(pt[1], c.pt[1], 1e-12) << c.what;
    }
    free_pcurve(&pc);
    // A record without points has no cache: -1.
    GCO_Pcurve empty{};
    double pt[3], t, d;
    int iseg;
    const double q[3] = {0, 0, 0};
    EXPECT_EQ(pcurve_projection_start(&empty, q, 1e-6, pt, &t, &d, &iseg), -1);
}

// Behind the start of a closed circle and within 0.001 of both end points:
// the end's extrapolation is taken when its residual is not positive.
TEST(PcurveProjectionStart, ClosedCurveEndCompetes)
{
    GCO_Pcurve* circle = circle_quarters(1.0, 4);
    const double q[3] = {1, -0.0005, 0};
    double pt[3], t, d;
    int iseg;
    ASSERT_EQ(pcurve_projection_start(circle, q, 1e-6, pt, &t, &d, &iseg), 0);
    EXPECT_EQ(iseg, circle->eval_cache->sample_count);
    // The end tangent is (0, 2 w) with w = sqrt(1/2): 0.0005 back along it.
    EXPECT_NEAR(t, 4 - 0.0005 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(pt[1], -0.0005, 1e-12);
    EXPECT_NEAR(d, 0.0, 1e-12);
    free_pcurve(&circle);
}

// The settings of the inversion: its keywords and the environment switch.
TEST(GeometrySettings, KeywordsAndEnvironment)
{
    const char* words[] = {"use_iseg_n_off", "USE_ISEG_N", "use_iseg_n_offx", "Use_Iseg_N"};
    char* w[4];
    for (int i = 0; i < 4; ++i) w[i] = const_cast<char*>(words[i]);
    int pos = 0;
    g_use_iseg_n = 1;
    EXPECT_EQ(apply_geometry_keyword(4, w, &pos), 1);
    EXPECT_EQ(g_use_iseg_n, 0);
    pos = 1;
    EXPECT_EQ(apply_geometry_keyword(4, w, &pos), 1);
    EXPECT_EQ(g_use_iseg_n, 1);
    for (pos = 2; pos < 4; ++pos) EXPECT_EQ(apply_geometry_keyword(4, w, &pos), 0);
    // Through the whole settings pass: defaults first, then the keyword.
    setenv("KW_GCO_DEBUG", "1", 1);
    char* args[] = {const_cast<char*>("prog"), w[0]};
    setup_run_settings(2, args, 1);
    EXPECT_EQ(g_use_iseg_n, 0);
    EXPECT_EQ(g_gco_debug, 1);
    unsetenv("KW_GCO_DEBUG");
    setup_run_settings(1, args, 1);
    EXPECT_EQ(g_use_iseg_n, 1);
    EXPECT_EQ(g_gco_debug, 0);
}

// With the old setting a foot in the last span of the samples keeps the start
// search's chord estimate, and only then the debug note is written.
TEST(PcurveInversion, OldSettingKeepsTheLastSpanEstimate)
{
    GCO_Pcurve* pc =
        make_pcurve('n', 3, {0, 0, 0, 1, 2, 0, 2, -2, 0, 3, 0, 0}, {}, {0, 0, 0, 1, 1, 1});
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    const int np = pc->eval_cache->sample_count;
    const double t0 = 0.5 * (pc->eval_cache->sample_params[np - 2] + 1.0) + 0.01;
    double Q[3];
    normal_offset(pc, t0, -0.05, Q);
    FILE* log = tmpfile();
    ASSERT_NE(log, nullptr);
    FILE* saved = progress_log.progress_file;
    const int saved_debug = progress_log.debug_on;
    progress_log.progress_file = log;
    progress_log.debug_on = 1;
    g_gco_debug = 1;
    double pt[3], t, d, spt[3], st, sd;
    int iseg;
    ASSERT_EQ(project_point_to_pcurve(pc, Q, pt, &t, &d), 0);
    EXPECT_NEAR(t, t0, 1e-9);
    EXPECT_EQ(quillon_test::read_from_start(log), "");
    g_use_iseg_n = 0;
    ASSERT_EQ(pcurve_projection_start(pc, Q, 1e-6, spt, &st, &sd, &iseg), 0);
    EXPECT_EQ(iseg, np - 1);
    ASSERT_EQ(project_point_to_pcurve(pc, Q, pt, &t, &d), 0);
    EXPECT_EQ(t, st);
    EXPECT_EQ(d, sd);
    EXPECT_EQ(quillon_test::read_from_start(log), "iseg==np-1 (recent change to gco)\n");
    g_use_iseg_n = 1;
    g_gco_debug = 0;
    progress_log.progress_file = saved;
    progress_log.debug_on = saved_debug;
    fclose(log);
    free_pcurve(&pc);
}

} // namespace
