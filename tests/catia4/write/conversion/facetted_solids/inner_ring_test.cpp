#include "catia4/write/conversion/facetted_solids/inner_ring.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/facets/base_surface/uv_segments.h"
#include "tests/catia4/write/conversion/facetted_solids/face_fixture.h"

namespace {

using namespace fsol_test;

// Loops of (u,v) points on the plane z = 0 (metric 1), one edge per segment.
struct Ring_Case {
    Face_Fixture f;
    std::vector<double> pts; // boundary, then room for the ring
    std::vector<int32_t> starts;
    int w = 0;
    Ring_Case() { f.plane(); }
    void loop(const std::vector<std::pair<double, double>>& p)
    {
        const bool later = w > 0;
        for (size_t k = 0; k < p.size(); ++k) {
            starts.push_back(later && k == 0 ? -w : w);
            pts.push_back(p[k].first);
            pts.push_back(p[k].second);
            ++w;
        }
    }
    int run(double* du, double* dv)
    {
        std::vector<double> all(pts);
        all.resize(4 * static_cast<size_t>(w));
        const int rc = offset_face_boundary_inward(&f.block.b, FIXTURE_SURFACE, all.data(), w,
                                                   starts.data(), static_cast<int>(starts.size()),
                                                   du, dv, all.data() + 2 * w);
        ring.assign(all.begin() + 2 * w, all.end());
        return rc;
    }
    std::vector<double> ring;
    // Whether any ring segment crosses a boundary segment (its own loop's too) or a ring
    // segment of another loop, or its own ring loop crosses itself.
    bool any_crossing(const std::vector<std::pair<int, int>>& loops) const
    {
        auto seg = [&](const std::vector<double>& p, const std::pair<int, int>& l, int k,
                       const double** a, const double** b) {
            *a = p.data() + 2 * (l.first + k);
            *b = p.data() + 2 * (l.first + (k + 1) % l.second);
        };
        for (size_t i = 0; i < loops.size(); ++i)
            for (size_t j = 0; j < loops.size(); ++j)
                for (int k = 0; k < loops[i].second; ++k)
                    for (int m = 0; m < loops[j].second; ++m)
                        for (const std::vector<double>* other : {&pts, &ring}) {
                            if (i == j && other == &ring) continue;
                            const double *a, *b, *c, *d;
                            seg(ring, loops[i], k, &a, &b);
                            seg(*other, loops[j], m, &c, &d);
                            double s, t;
                            int sign;
                            if (intersect_segments_2d(a, b, c, d, &s, &t, &sign) == 0 && s >= 0 &&
                                s <= 1 && t >= 0 && t <= 1)
                                return true;
                        }
        for (size_t i = 0; i < loops.size(); ++i) {
            int a, b;
            if (find_polygon_self_intersection(ring.data() + 2 * loops[i].first, loops[i].second,
                                               &a, &b) != 0)
                return true;
        }
        return false;
    }
};

TEST(MiterOffset, CornersStayAtTheDistanceFromBothSides)
{
    const double P[2] = {1, 0}, A[2] = {0, 0}, C[2] = {1, 1}, D[2] = {2, 0};
    double out[2];
    miter_offset_uv_point(P, A, C, 1, 1, 0.1, out); // a left turn of 90 degrees
    EXPECT_NEAR(out[0], 0.9, 1e-15);
    EXPECT_NEAR(out[1], 0.1, 1e-15);
    miter_offset_uv_point(P, A, C, 2, 1, 0.1, out); // u counts double in model space
    EXPECT_NEAR(out[0], 0.95, 1e-15);
    EXPECT_NEAR(out[1], 0.1, 1e-15);
    miter_offset_uv_point(P, A, D, 1, 1, 0.1, out); // straight on
    EXPECT_NEAR(out[0], 1.0, 1e-15);
    EXPECT_NEAR(out[1], 0.1, 1e-15);
    miter_offset_uv_point(P, A, A, 1, 1, 0.1, out); // straight back: square to the way in
    EXPECT_NEAR(out[0], 1.0, 1e-15);
    EXPECT_NEAR(out[1], 0.1, 1e-15);
    miter_offset_uv_point(P, P, D, 1, 1, 0.1, out); // no way in: the way out alone
    EXPECT_NEAR(out[0], 1.0, 1e-15);
    EXPECT_NEAR(out[1], 0.1, 1e-15);
    miter_offset_uv_point(P, P, P, 1, 1, 0.1, out); // no direction at all: the point stays
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[1], 0.0);
}

TEST(SurfaceMetric, PlaneAxesAndDegenerateSides)
{
    // The triangle P(u,v) = (u v, v, 0): its side v = 0 is one point.
    Face_Fixture f;
    const double pts[16] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0};
    f.block.put(FIXTURE_SURFACE, GCO_PSURFACE,
                create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, pts, 0.0, knots, knots, origin, 0,
                                0, 0, 0, 0, 0, 0));
    double su = 0, sv = 0;
    // Box 1 x 1: steps of 0.01. On the collapsed side the u length vanishes; one step inside
    // it is 0.01 x 0.01 = 1e-4 long.
    EXPECT_EQ(
        surface_metric_at_uv(&f.block.b, FIXTURE_SURFACE, 0.5, 0, UvBox{0, 0, 1, 1}, &su, &sv), 0);
    EXPECT_NEAR(su, 0.01, 1e-12);
    // Box 1e-3: steps of 2e-4, lengths below 1e-5 both times. At v = 2e-4 the two tries' u
    // lengths are 4e-8 and 8e-8 (a ratio of 0.5): smooth. At v = 2e-5 the ratio is 1 / 11.
    const UvBox tiny{0, 0, 1e-3, 1e-3};
    EXPECT_EQ(surface_metric_at_uv(&f.block.b, FIXTURE_SURFACE, 2e-4, 2e-4, tiny, &su, &sv), 0);
    EXPECT_NEAR(su, 4e-4, 1e-15);
    EXPECT_EQ(surface_metric_at_uv(&f.block.b, FIXTURE_SURFACE, 2e-4, 2e-5, tiny, &su, &sv), -1);
    // The same across v: P(u,v) = (u, u v, 0) measured near u = 0.
    const double turned[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 1};
    f.block.put(2, GCO_PSURFACE,
                create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, turned, 0.0, knots, knots, origin,
                                0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(surface_metric_at_uv(&f.block.b, 2, 2e-4, 2e-4, tiny, &su, &sv), 0);
    EXPECT_NEAR(sv, 4e-4, 1e-15);
    // A box below the smallest step, and a surface that is not there.
    EXPECT_EQ(
        surface_metric_at_uv(&f.block.b, FIXTURE_SURFACE, 0, 0, UvBox{0, 0, 1e-6, 1}, &su, &sv),
        -1);
    Log_Capture log;
    EXPECT_EQ(surface_metric_at_uv(&f.block.b, 3, 0, 0, UvBox{0, 0, 1, 1}, &su, &sv), -1);
    EXPECT_TRUE(log.has("  Error in calculating points on surface original id -1\n"));
}

TEST(InnerRing, ThinStripKeepsAThirdAndShrinksTheSnapBoxes)
{
    // Width 0.05 against an offset of 10 x 0.01: the rays meet the far side at half an offset,
    // so every point keeps a sixth, and du, dv shrink by a third.
    Ring_Case c;
    c.loop({{0, 0}, {10, 0}, {10, 0.05}, {0, 0.05}});
    double du = 0.01, dv = 0.01;
    ASSERT_EQ(c.run(&du, &dv), 0);
    EXPECT_NEAR(du, 0.01 / 3, 1e-15);
    EXPECT_NEAR(dv, 0.01 / 3, 1e-15);
    for (int k = 0; k < 4; ++k) {
        EXPECT_GT(c.ring[2 * k + 1], 0.0);
        EXPECT_LT(c.ring[2 * k + 1], 0.05);
    }
    EXPECT_FALSE(c.any_crossing({{0, 4}}));
}

TEST(InnerRing, OpenFaceKeepsTheWholeOffset)
{
    Ring_Case c;
    c.loop({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    double du = 0.01, dv = 0.02;
    ASSERT_EQ(c.run(&du, &dv), 0);
    // g = 10 x min(0.01, 0.02) = 0.1; 4 x dv = 0.08 is within it: nothing shrinks.
    EXPECT_NEAR(c.ring[0], 0.1, 1e-15);
    EXPECT_NEAR(c.ring[1], 0.1, 1e-15);
    EXPECT_EQ(du, 0.01);
    EXPECT_EQ(dv, 0.02);
}

TEST(InnerRing, StretchedMetricShrinksTheSnapBoxesToAQuarterOfTheOffset)
{
    // u counts five times in model space: g = 10 x min(5 du, dv) = 0.1 and 4 x 5 du = 0.2 is
    // more, so both halve.
    Ring_Case c;
    const double o[3] = {0, 0, 0}, u[3] = {5, 0, 0}, v[3] = {0, 1, 0};
    GCO_Plane* plane = create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, u, v);
    plane->uvec.x = 5.0; // the store keeps unit axes; the evaluation takes them as they are
    c.f.block.put(FIXTURE_SURFACE, GCO_PLANE, plane);
    c.loop({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    double du = 0.01, dv = 0.01;
    ASSERT_EQ(c.run(&du, &dv), 0);
    EXPECT_NEAR(du, 0.005, 1e-15);
    EXPECT_NEAR(dv, 0.005, 1e-15);
}

TEST(InnerRing, CloseRingPointsLowerTheirSnapTolerance)
{
    // Boundary points 0.004 apart along u: their ring points too, within du = 0.01, so du
    // becomes 0.4 x 0.004.
    Ring_Case c;
    c.loop({{0, 0}, {5, 0}, {5.004, 0}, {10, 0}, {10, 10}, {0, 10}});
    double du = 0.01, dv = 0.01;
    ASSERT_EQ(c.run(&du, &dv), 0);
    EXPECT_NEAR(du, 0.0016, 1e-12);
    EXPECT_EQ(dv, 0.01);
}

TEST(InnerRing, CrossingRingIsPulledUntilFree)
{
    // Regular n-gons as boundary, their ring points 2 and n - 3 swapped: the ring crosses itself
    // far apart along the loop (both ways round for n = 12, one way for n = 9) and is pulled
    // towards the boundary until it does not.
    for (int n : {12, 9}) {
        std::vector<double> b, r;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * M_PI * k / n;
            b.insert(b.end(), {5 * std::cos(a), 5 * std::sin(a)});
            r.insert(r.end(), {4.5 * std::cos(a), 4.5 * std::sin(a)});
        }
        std::swap(r[4], r[2 * (n - 3)]);
        std::swap(r[5], r[2 * (n - 3) + 1]);
        std::vector<double> kept(n, 1.0);
        ASSERT_EQ(remove_inner_loop_self_intersections(b.data(), r.data(), kept.data(), n), 0) << n;
        int a = 0, c = 0;
        EXPECT_EQ(find_polygon_self_intersection(r.data(), n, &a, &c), 0);
        EXPECT_LT(*std::min_element(kept.begin(), kept.end()), 1.0);
    }
}

TEST(InnerRing, HoleNearTheOuterLoopKeepsBothRingsApart)
{
    Ring_Case c;
    c.loop({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    c.loop({{0.3, 0.3}, {0.3, 3}, {3, 3}, {3, 0.3}}); // clockwise
    double du = 0.1, dv = 0.1;
    ASSERT_EQ(c.run(&du, &dv), 0);
    EXPECT_FALSE(c.any_crossing({{0, 4}, {4, 4}}));
    EXPECT_LT(du, 0.1);
    // Every ring point lies in the face, inside the square and outside the hole, and no farther
    // from its boundary point than its first offset (g = 10 x 0.1, times root 2 at a corner):
    // hits behind a ray's start are no limit (taken as one, a point would be flung across).
    for (int k = 0; k < 8; ++k) {
        const double u = c.ring[2 * k], v = c.ring[2 * k + 1];
        EXPECT_LE(std::hypot(u - c.pts[2 * k], v - c.pts[2 * k + 1]), std::sqrt(2.0) + 1e-12) << k;
        EXPECT_TRUE(u > 0 && u < 10 && v > 0 && v < 10) << k;
        EXPECT_FALSE(u > 0.3 && u < 3 && v > 0.3 && v < 3) << k << ": " << u << ", " << v;
    }
}

TEST(InnerRing, TwentyAndTwentyOneEdges)
{
    for (int n : {20, 21}) {
        Ring_Case c;
        std::vector<std::pair<double, double>> p;
        for (int k = 0; k < n; ++k)
            p.push_back({5 * std::cos(2 * M_PI * k / n), 5 * std::sin(2 * M_PI * k / n)});
        c.loop(p);
        double du = 0.01, dv = 0.01;
        ASSERT_EQ(c.run(&du, &dv), 0) << n;
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(std::hypot(c.ring[2 * k], c.ring[2 * k + 1]),
                        5 * std::cos(M_PI / n) - 0.1 + 5 * (1 - std::cos(M_PI / n)), 0.02);
        EXPECT_FALSE(c.any_crossing({{0, n}}));
    }
}

TEST(InnerRing, SelfCrossingBoundaryIsRefused)
{
    Ring_Case c;
    c.loop({{0, 0}, {4, 4}, {4, 0}, {0, 4}});
    double du = 0.01, dv = 0.01;
    Log_Capture log;
    EXPECT_EQ(c.run(&du, &dv), -1);
    EXPECT_TRUE(log.has("  Error = outer boundary self intersection\n"));
}

TEST(InnerRing, RingThatNeverComesFreeFailsAfterTwentyFiveRounds)
{
    // A ring pulled towards a bow-tie keeps crossing itself however close it comes.
    const double b[8] = {0, 0, 4, 4, 4, 0, 0, 4};
    double r[8] = {1, 1, 3, 3, 3, 1, 1, 3}, kept[4] = {1, 1, 1, 1};
    Log_Capture log;
    EXPECT_EQ(remove_inner_loop_self_intersections(b, r, kept, 4), -1);
    EXPECT_TRUE(log.has("  Failure to create inner boundary which does not self-intersect\n"));
    EXPECT_NEAR(kept[0], std::pow(0.25, 25), 1e-30);
}

TEST(InnerRing, MetricFailureNamesTheSurface)
{
    Ring_Case c;
    c.loop({{0, 0}, {1e-8, 0}, {1e-8, 1e-8}, {0, 1e-8}});
    double du = 0.01, dv = 0.01;
    Log_Capture log;
    EXPECT_EQ(c.run(&du, &dv), -1);
    EXPECT_TRUE(log.has("Failure to calculate u to v ratio for surface 1 at 0.000000, 0.000000\n"));
}

} // namespace
