// Nearest points on random smooth B-spline surfaces and on ellipses, against
// dense sampling followed by a local refinement of the best samples: no
// answer given as found may lie farther than the true nearest point by more
// than 1e-9 relative. The tables come from fixed seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/geometry/surface_inversion_fixtures.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

double dist3(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// A random smooth net over the unit square: n x n poles of degree p on
// clamped uniform knots 0 .. n - p, heights a sum of two waves of random
// phase plus a little noise, as slot 0 of a one-slot model.
struct Random_Surface {
    // Starts zeroed, so that the expansion in the constructor begins with an empty block.
    GCO_Block block{};
    // Upper end of both parameters; the lower end is 0.
    double range = 0;
    // n must be greater than p, or the knots span nothing. The constructor draws from the caller's
    // generator, so one draw more or less changes every later surface and test point.
    Random_Surface(std::mt19937& rng, int n, int p)
    {
        std::uniform_real_distribution<double> f(0.0, 1.0);
        const double a1 = 0.1 + 0.3 * f(rng), a2 = 0.05 + 0.2 * f(rng);
        const double k1 = 1 + 2 * f(rng), k2 = 1 + 3 * f(rng), ph = 2 * kPi * f(rng);
        std::vector<double> pts;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double x = j / (n - 1.0), y = i / (n - 1.0);
                // The amplitudes stay below 0.4 and 0.25 and the noise within 0.01, so the pole
                // heights stay within about 0.66 of zero.
                const double z = a1 * std::sin(k1 * kPi * x + ph) * std::cos(k2 * kPi * y) +
                                 a2 * std::cos(k2 * kPi * (x + y)) + 0.02 * (f(rng) - 0.5);
                pts.insert(pts.end(), {x, y, z, 1.0});
            }
        std::vector<double> knots;
        // Makes n + p - 1 knots. For n = 6, p = 3 they are 0, 0, 0, 1, 2, 3, 3, 3: eight knots,
        // three spans.
        for (int k = 0; k < p; ++k) knots.push_back(0.0);
        for (int k = 1; k < n - p; ++k) knots.push_back(k);
        for (int k = 0; k < p; ++k) knots.push_back(n - p);
        range = n - p;
        const double origin[3] = {0, 0, 0};
        expand_gco_block(&block, 1);
        // The count is set by hand after the slot has been made; header and entity then fill slot
        // 0.
        block.num_ents = 1;
        block.gco_data[0].header = create_entity_header(600, GCO_PSURFACE, 0, 'm', 'y', 'y', 'n');
        // The same knots serve u and v, which is why one range is enough for both.
        block.gco_data[0].entity = create_psurface(802, p, p, n, n, pts.data(), 0.0, knots.data(),
                                                   knots.data(), origin, 0, 0, 0, 0, 0, 0, 0);
    }
    ~Random_Surface() { free_gco_block(&block); }
    // The destructor releases the block, so a copy would release the same records a second time.
    Random_Surface(const Random_Surface&) = delete;
    Random_Surface& operator=(const Random_Surface&) = delete;
};

// From uv, projected Gauss-Newton steps on the distance, kept in the box.
double refine_on_surface(GCO_Data* slots, const double* P, double range, double* uv)
{
    // Filled with the point, then the u derivative, then the v derivative, three values each.
    double R[9];
    for (int it = 0; it < 300; ++it) {
        // A failure returns a huge distance, which can never win the caller's minimum.
        if (eval_surface_pts_derivs(slots, 0, 1, uv, R) != 0) return 1e300;
        const double r[3] = {P[0] - R[0], P[1] - R[1], P[2] - R[2]};
        const double* Su = R + 3;
        const double* Sv = R + 6;
        // a, b, c are the entries of the 2 x 2 normal equations a du + b dv = gu and b du + c dv =
        // gv, with the residual r projected on the two tangents at the right.
        const double a = Su[0] * Su[0] + Su[1] * Su[1] + Su[2] * Su[2];
        const double b = Su[0] * Sv[0] + Su[1] * Sv[1] + Su[2] * Sv[2];
        const double c = Sv[0] * Sv[0] + Sv[1] * Sv[1] + Sv[2] * Sv[2];
        const double gu = r[0] * Su[0] + r[1] * Su[1] + r[2] * Su[2];
        const double gv = r[0] * Sv[0] + r[1] * Sv[1] + r[2] * Sv[2];
        const double det = a * c - b * b;
        // Cramer's rule on the two equations.
        double du = (c * gu - b * gv) / det, dv = (a * gv - b * gu) / det;
        // a side the step leaves: slide along it
        const double u1 = uv[0] + du, v1 = uv[1] + dv;
        // A step that leaves through a u side is cut at the side, and dv is solved again from the
        // second equation with du fixed. With range 3, u = 2.9 and du = 0.3, du becomes 0.1 and dv
        // = (gv - 0.1 b) / c.
        if (u1 < 0 || u1 > range) {
            du = (u1 < 0 ? 0 : range) - uv[0];
            dv = (gv - b * du) / c;
        }
        if (v1 < 0 || v1 > range) {
            dv = (v1 < 0 ? 0 : range) - uv[1];
            // du is solved again only while u is free; if both parameters leave, the step ends in
            // the corner.
            if (!(u1 < 0 || u1 > range)) du = (gu - b * dv) / a;
        }
        // The step solved again may itself overshoot the other side, so the result is clamped as
        // well.
        uv[0] = std::clamp(uv[0] + du, 0.0, range);
        uv[1] = std::clamp(uv[1] + dv, 0.0, range);
        if (std::fabs(du) + std::fabs(dv) < 1e-15 * range) break;
    }
    // uv has moved since R was last filled, so the point is evaluated again before the distance is
    // taken.
    if (eval_surface_pts(slots, 0, 1, uv, R) != 0) return 1e300;
    return dist3(R, P);
}

// The nearest distance by sampling on a 61 x 61 grid and refining its five
// best samples.
double nearest_on_surface(GCO_Data* slots, const double* P, double range)
{
    const int g = 61;
    // Each sample keeps its distance and its grid index i * g + j; sorting the pairs orders them
    // by distance first.
    std::vector<std::pair<double, int>> samples;
    for (int i = 0; i < g; ++i)
        for (int j = 0; j < g; ++j) {
            const double uv[2] = {range * j / (g - 1.0), range * i / (g - 1.0)};
            double S[3];
            if (eval_surface_pts(slots, 0, 1, uv, S) == 0)
                samples.push_back({dist3(S, P), i * g + j});
        }
    // Only the five nearest are put in order. Several starts are needed because a wavy surface can
    // have more than one local minimum, and the nearest sample need not lie in the deepest.
    std::partial_sort(samples.begin(), samples.begin() + 5, samples.end());
    double best = samples[0].first;
    for (int k = 0; k < 5; ++k) {
        // Undoes the index: 130 = 2 * 61 + 8 gives row 2, column 8.
        const int i = samples[k].second / g, j = samples[k].second % g;
        double uv[2] = {range * j / (g - 1.0), range * i / (g - 1.0)};
        // The refinement takes full steps and may end farther away than it began; best starts at
        // the nearest raw sample, so it can only improve.
        best = std::min(best, refine_on_surface(slots, P, range, uv));
    }
    return best;
}

TEST(NearestPoints, RandomSurfacesNoAnswerFartherThanTheNearest)
{
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> f(0.0, 1.0);
    // Pairs of pole count and degree. The 24 surfaces go through the six pairs four times, each
    // time with new heights.
    const int shapes[][2] = {{4, 3}, {6, 3}, {8, 3}, {5, 2}, {7, 4}, {9, 5}};
    int answers = 0, failures = 0;
    for (int s = 0; s < 24; ++s) {
        const int n = shapes[s % 6][0], p = shapes[s % 6][1];
        Random_Surface surf(rng, n, p);
        GCO_Data* slots = surf.block.gco_data;
        for (int k = 0; k < 40; ++k) {
            // above and below the surface, at heights that reach several basins
            const double P[3] = {-0.1 + 1.2 * f(rng), -0.1 + 1.2 * f(rng), -0.8 + 1.6 * f(rng)};
            double R[9], uv[2] = {0, 0};
            const int rc = project_point_to_surface(P, slots, 0, 1e-9, 0, 0, R, uv);
            if (rc != 0) {
                ++failures;
                continue;
            }
            ++answers;
            const double want = nearest_on_surface(slots, P, surf.range);
            const double got = dist3(R, P);
            // One-sided on purpose: the reference is the distance of a real surface point, so it
            // can only be too large, and a nearer answer is right. The 1e-12 gives room where the
            // distance is close to zero and a relative bound means nothing.
            EXPECT_LE(got, want * (1 + 1e-9) + 1e-12)
                << "surface " << s << " point " << k << " (" << P[0] << ", " << P[1] << ", " << P[2]
                << ") uv " << uv[0] << ", " << uv[1];
        }
    }
    // a nearest point exists for every point: every projection finds it
    EXPECT_EQ(answers, 24 * 40);
    EXPECT_EQ(failures, 0);
}

// ---- psurfaces of every shape against a dense reference

// A net for the table: n x n poles of degree p over the unit square, heights
// two waves of random phase; weights 0.6 .. 1.4 when rational; knots clamped
// uniform, or (unclamped) with the outer p - 1 knots of each end spread out
// so that the end spans reach beyond the poles' knots.
GCO_Psurface* table_net(std::mt19937& rng, int n, int p, bool rational, bool unclamped)
{
    std::uniform_real_distribution<double> f(0.0, 1.0);
    const double a1 = 0.1 + 0.3 * f(rng), a2 = 0.05 + 0.2 * f(rng);
    const double k1 = 1 + 2 * f(rng), k2 = 1 + 3 * f(rng), ph = 2 * kPi * f(rng);
    std::vector<double> pts;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = j / (n - 1.0), y = i / (n - 1.0);
            const double z = a1 * std::sin(k1 * kPi * x + ph) * std::cos(k2 * kPi * y) +
                             a2 * std::cos(k2 * kPi * (x + y));
            // A weight is drawn only for a rational net, so the flag also shifts the random
            // numbers that follow.
            pts.insert(pts.end(), {x, y, z, rational ? 0.6 + 0.8 * f(rng) : 1.0});
        }
    std::vector<double> knots;
    // With p = 3 the unclamped start is -1, -0.5, 0 in place of three zeros; for n = 10 the end is
    // 7, 7.5, 8 in place of three sevens.
    for (int k = 0; k < p; ++k) knots.push_back(unclamped ? -0.5 * (p - 1 - k) : 0.0);
    for (int k = 1; k < n - p; ++k) knots.push_back(k);
    for (int k = 0; k < p; ++k) knots.push_back(unclamped ? n - p + 0.5 * k : n - p);
    const double origin[3] = {0.25, -0.5, 1.0};
    // Poles are stored relative to the origin, so it is taken off first to keep the surface over
    // the unit square: a pole at x = 0 is stored as -0.25.
    for (size_t k = 0; k < pts.size(); k += 4)
        for (int c = 0; c < 3; ++c) pts[k + c] -= origin[c];
    return static_cast<GCO_Psurface*>(create_psurface(802, p, p, n, n, pts.data(), 0.0,
                                                      knots.data(), knots.data(), origin, 0, 0,
                                                      rational ? 1 : 0, 0, 0, 0, 0));
}

// The psurface as slot 0 of a one-slot model, with a sampled grid of g x g
// points over its box for the reference.
struct Sampled_Surface {
    GCO_Block block{};
    UvBox box{};
    int g = 0;
    std::vector<double> pts, uv;
    // Takes over ps: it becomes the entity of slot 0 and goes when the destructor releases the
    // block, so the caller must not free it.
    Sampled_Surface(GCO_Psurface* ps, int grid) : g(grid)
    {
        expand_gco_block(&block, 1);
        block.num_ents = 1;
        block.gco_data[0].header = create_entity_header(600, GCO_PSURFACE, 0, 'm', 'y', 'y', 'n');
        block.gco_data[0].entity = ps;
        // The box has to be known first, because the grid parameters are spread over it.
        surface_uv_box(block.gco_data, 0, &box);
        pts.resize(3 * g * g);
        uv.resize(2 * g * g);
        for (int i = 0; i < g; ++i)
            for (int j = 0; j < g; ++j) {
                // Parameters and points share the index i * g + j, with two values per sample in
                // uv and three in pts.
                double* t = &uv[2 * (i * g + j)];
                t[0] = box.umin + (box.umax - box.umin) * j / (g - 1.0);
                t[1] = box.vmin + (box.vmax - box.vmin) * i / (g - 1.0);
                eval_surface_pts(block.gco_data, 0, 1, t, &pts[3 * (i * g + j)]);
            }
    }
    ~Sampled_Surface() { free_gco_block(&block); }
    // Not copyable, for the same reason as Random_Surface: one block, one release.
    Sampled_Surface(const Sampled_Surface&) = delete;
    Sampled_Surface& operator=(const Sampled_Surface&) = delete;
    GCO_Data* slots() { return block.gco_data; }
};

// Gauss-Newton steps on the distance from uv, sliding along a side of the box
// a step would leave, halved while the distance grows.
double settle_in_box(Sampled_Surface& s, const double* P, double* uv)
{
    // Index 0 is u and 1 is v here and in d, g and uv, so that both sides can go through one loop.
    const double lo[2] = {s.box.umin, s.box.vmin}, hi[2] = {s.box.umax, s.box.vmax};
    double R[9], cur = 1e300;
    for (int it = 0; it < 300; ++it) {
        if (eval_surface_pts_derivs(s.slots(), 0, 1, uv, R) != 0) return 1e300;
        const double r[3] = {P[0] - R[0], P[1] - R[1], P[2] - R[2]};
        // The distance at uv itself, which the halving below must not exceed.
        cur = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        const double* Su = R + 3;
        const double* Sv = R + 6;
        const double a = Su[0] * Su[0] + Su[1] * Su[1] + Su[2] * Su[2];
        const double b = Su[0] * Sv[0] + Su[1] * Sv[1] + Su[2] * Sv[2];
        const double c = Sv[0] * Sv[0] + Sv[1] * Sv[1] + Sv[2] * Sv[2];
        const double g[2] = {r[0] * Su[0] + r[1] * Su[1] + r[2] * Su[2],
                             r[0] * Sv[0] + r[1] * Sv[1] + r[2] * Sv[2]};
        const double det = a * c - b * b;
        double d[2] = {(c * g[0] - b * g[1]) / det, (a * g[1] - b * g[0]) / det};
        // A component that would leave is cut at its side and the other one is solved again with
        // it fixed. v is checked after u and may therefore change a u step already cut; the clamp
        // below keeps the point in the box.
        for (int k = 0; k < 2; ++k) {
            const double x = uv[k] + d[k];
            if (x >= lo[k] && x <= hi[k]) continue;
            d[k] = (x < lo[k] ? lo[k] : hi[k]) - uv[k];
            d[1 - k] = (g[1 - k] - b * d[k]) / (k == 0 ? c : a);
        }
        // A zero determinant can leave a step that is not finite; uv then stays put and the
        // distance measured there stands.
        if (!std::isfinite(d[0]) || !std::isfinite(d[1])) break;
        double t = 1, next[2] = {uv[0], uv[1]};
        // Tries the full step, then halves, quarters and so on, and takes the first that is no
        // farther from P. Equal distances pass, so a step at the minimum is accepted at once. If
        // all 40 tries are refused, the last and smallest one is used.
        for (int h = 0; h < 40; ++h, t *= 0.5) {
            next[0] = std::clamp(uv[0] + t * d[0], lo[0], hi[0]);
            next[1] = std::clamp(uv[1] + t * d[1], lo[1], hi[1]);
            double S[3];
            if (eval_surface_pts(s.slots(), 0, 1, next, S) == 0 && dist3(S, P) <= cur) break;
        }
        const double moved = std::fabs(next[0] - uv[0]) + std::fabs(next[1] - uv[1]);
        uv[0] = next[0];
        uv[1] = next[1];
        // Stops when the move is negligible against the size of the box.
        if (moved < 1e-15 * (hi[0] - lo[0] + hi[1] - lo[1])) break;
    }
    double S[3];
    if (eval_surface_pts(s.slots(), 0, 1, uv, S) != 0) return cur;
    // The last step may have gained nothing, so the smaller of the last two distances is returned.
    return std::min(cur, dist3(S, P));
}

// The nearest distance: every sample nearer than its eight neighbours,
// the twelve nearest of them settled.
double reference_nearest(Sampled_Surface& s, const double* P)
{
    const int g = s.g;
    std::vector<double> d(g * g);
    // All distances are needed before the search, since each sample is compared with its
    // neighbours on every side.
    for (int k = 0; k < g * g; ++k) d[k] = dist3(&s.pts[3 * k], P);
    std::vector<std::pair<double, int>> minima;
    for (int i = 0; i < g; ++i)
        for (int j = 0; j < g; ++j) {
            bool lowest = true;
            for (int a = -1; a <= 1 && lowest; ++a)
                for (int b = -1; b <= 1 && lowest; ++b) {
                    const int ii = i + a, jj = j + b;
                    // The sample itself and places off the grid are skipped, so border samples
                    // have fewer neighbours. The comparison is strict: equal neighbours do not
                    // rule each other out, and a flat stretch still gives a start.
                    if ((a || b) && ii >= 0 && jj >= 0 && ii < g && jj < g &&
                        d[ii * g + jj] < d[i * g + j])
                        lowest = false;
                }
            if (lowest) minima.push_back({d[i * g + j], i * g + j});
        }
    std::sort(minima.begin(), minima.end());
    double best = minima.empty() ? 1e300 : minima[0].first;
    // Local minima beyond the twelfth are left out, which bounds the work on a wavy net.
    for (size_t k = 0; k < minima.size() && k < 12; ++k) {
        // A copy, because settling moves uv and the stored grid serves the next points.
        double uv[2] = {s.uv[2 * minima[k].second], s.uv[2 * minima[k].second + 1]};
        best = std::min(best, settle_in_box(s, P, uv));
    }
    return best;
}

TEST(NearestPoints, PsurfacesOfEveryShapeAnswerTheNearestPoint)
{
    struct Shape {
        int n, p;
        bool rational, unclamped;
        int points;
    };
    // degrees 2 to 5 on 10 x 10 and 40 x 40 nets, rational and unclamped ones
    const Shape shapes[] = {
        {10, 2, false, false, 80}, {10, 3, false, false, 80}, {10, 4, false, false, 80},
        {10, 5, false, false, 80}, {40, 2, false, false, 30}, {40, 3, false, false, 30},
        {40, 4, false, false, 30}, {40, 5, false, false, 30}, {10, 3, true, false, 80},
        {10, 4, true, false, 80},  {10, 3, false, true, 80},  {12, 5, true, true, 80}};
    std::mt19937 rng(92);
    std::uniform_real_distribution<double> f(0.0, 1.0);
    int refused = 0, farther = 0, total = 0;
    for (const Shape& sh : shapes) {
        // Eight steps per knot span: n = 10, p = 3 has seven spans and a grid of 57 x 57, n = 40,
        // p = 3 one of 297 x 297. The grid is sampled once per shape and used for all its points.
        Sampled_Surface s(table_net(rng, sh.n, sh.p, sh.rational, sh.unclamped),
                          8 * (sh.n - sh.p) + 1);
        for (int k = 0; k < sh.points; ++k) {
            const double P[3] = {-0.1 + 1.2 * f(rng), -0.1 + 1.2 * f(rng), -0.8 + 1.6 * f(rng)};
            double R[9], uv[2] = {0, 0};
            ++total;
            if (project_point_to_surface(P, s.slots(), 0, 1e-9, 0, 0, R, uv) != 0) {
                ++refused;
                ADD_FAILURE() << "n " << sh.n << " p " << sh.p << " refused point " << k;
                continue;
            }
            const double want = reference_nearest(s, P), got = dist3(R, P);
            // The same bound as for the random surfaces, counted as well as reported so that the
            // totals show how widespread a failure is.
            if (got > want * (1 + 1e-9) + 1e-12) {
                ++farther;
                ADD_FAILURE() << "n " << sh.n << " p " << sh.p << " point " << k << " got " << got
                              << " want " << want;
            }
        }
    }
    EXPECT_EQ(refused, 0) << "of " << total;
    EXPECT_EQ(farther, 0) << "of " << total;
}

// Closed, degenerate and coned nets: points inside and outside.
TEST(NearestPoints, ClosedAndDegenerateNetsAnswerTheNearestPoint)
{
    struct Case {
        const char* name;
        GCO_Psurface* (*make)();
    };
    const Case cases[] = {{"cylinder", [] { return surface_test::cylinder_net(); }},
                          {"sphere", [] { return surface_test::sphere_net(); }},
                          {"cone", [] { return surface_test::cone_net(); }}};
    std::mt19937 rng(5);
    // One range serves all three coordinates, so the points fill a cube about the origin.
    std::uniform_real_distribution<double> f(-1.6, 1.6);
    for (const Case& c : cases) {
        Sampled_Surface s(c.make(), 121);
        for (int k = 0; k < 60; ++k) {
            const double P[3] = {f(rng), f(rng), f(rng)};
            double R[9], uv[2] = {0, 0};
            // A refusal ends the test here, since R would hold no answer to compare.
            ASSERT_EQ(project_point_to_surface(P, s.slots(), 0, 1e-9, 0, 0, R, uv), 0)
                << c.name << " point " << k;
            EXPECT_LE(dist3(R, P), reference_nearest(s, P) * (1 + 1e-9) + 1e-12)
                << c.name << " point " << k;
        }
    }
}

// The nearest distance to a full ellipse by 4000 samples and Newton steps
// from the best.
double nearest_on_ellipse(GCO_Conic* e, const double* Q)
{
    const int g = 4000;
    double best = 1e300, bt = 0;
    for (int i = 0; i < g; ++i) {
        // i stops at g - 1: on a full ellipse the end angle is the same point as the start.
        double t = e->start_angle + (e->end_angle - e->start_angle) * i / g, S[3];
        eval_conic_pts(e, 1, &t, 0, S);
        // Keeps the parameter with the distance, as the start of the Newton steps.
        if (dist3(S, Q) < best) best = dist3(S, Q), bt = t;
    }
    for (int it = 0; it < 100; ++it) {
        // f(t) = (Q - C) . C', f' = -|C'|^2 + (Q - C) . C''; C'' = -(C - centre)
        double D[6];
        eval_conic_pts_derivs(e, 1, &bt, 0, D);
        // The slope of f is taken from a second evaluation 1e-6 further on, not from second
        // derivatives.
        double t2 = bt + 1e-6, D2[6];
        eval_conic_pts_derivs(e, 1, &t2, 0, D2);
        const double f = (Q[0] - D[0]) * D[3] + (Q[1] - D[1]) * D[4] + (Q[2] - D[2]) * D[5];
        const double f2 = (Q[0] - D2[0]) * D2[3] + (Q[1] - D2[1]) * D2[4] + (Q[2] - D2[2]) * D2[5];
        const double df = (f2 - f) / 1e-6;
        if (df == 0) break;
        // Newton looks for a zero of f, which may also be a farthest point; the minimum at the end
        // keeps the best sample in that case.
        bt -= f / df;
    }
    double S[3];
    eval_conic_pts(e, 1, &bt, 0, S);
    return std::min(best, dist3(S, Q));
}

TEST(NearestPoints, EllipsesNoAnswerFartherThanTheNearest)
{
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> f(0.0, 1.0);
    int answers = 0;
    for (int c = 0; c < 2000; ++c) {
        // a lies between 1 and 5 and is at least 1.2 times b, so the conic is never a circle and
        // always has a distinct long axis.
        const double a = 1 + 4 * f(rng), b = a / (1.2 + 4 * f(rng));
        const double vertex[3] = {f(rng) - 0.5, f(rng) - 0.5, 0};
        // A random start angle puts the place where the parameter closes anywhere on the ellipse.
        const double s0 = 2 * kPi * f(rng);
        GCO_Conic* e =
            geom1_test::make_conic('e', a, b, s0, s0 + 2 * kPi, vertex, 2 * kPi * f(rng));
        // inside and outside, in the plane and off it
        const double Q[3] = {vertex[0] + 1.6 * a * (f(rng) - 0.5) * 2,
                             vertex[1] + 1.6 * a * (f(rng) - 0.5) * 2, (f(rng) - 0.5) * a};
        const double want = nearest_on_ellipse(e, Q);
        double pt[3], t, d;
        // A refusal is not an error here; it only lowers the count checked at the end.
        if (project_point_to_conic(e, Q, pt, &t, &d) == 0) {
            ++answers;
            EXPECT_LE(dist3(pt, Q), want * (1 + 1e-9) + 1e-12) << "fixed, case " << c;
            // The reported distance has to belong to the reported point.
            EXPECT_NEAR(d, dist3(pt, Q), 1e-12);
        }
        if (project_point_to_conic_tol(e, Q, 1e-10, pt, &t, &d) == 0) {
            ++answers;
            EXPECT_LE(dist3(pt, Q), want * (1 + 1e-9) + 1e-12) << "tol, case " << c;
        }
        free_conic(&e);
    }
    // Two routines on 2000 ellipses give at most 4000 answers, so fewer than 100 refusals are
    // allowed. Without this check a routine that refused everything would pass.
    EXPECT_GT(answers, 3900);
}

} // namespace
