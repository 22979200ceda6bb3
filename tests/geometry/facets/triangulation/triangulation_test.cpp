// The helpers of the polygon triangulation.
#include "geometry/facets/triangulation/triangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/face_prep/facet_settings.h"
#include "runtime/settings.h"

namespace {

// The working arrays of a polygon: points with their two wrap copies, ids in
// the offset form, edge directions with e_n = e_0.
struct Polygon {
    int n;
    std::vector<double> points, edges;
    std::vector<int> ids;
    Polygon(const std::vector<double>& xy, std::vector<int> id = {})
    {
        n = static_cast<int>(xy.size() / 2);
        if (id.empty())
            for (int k = 0; k < n; ++k) id.push_back(k);
        points = xy;
        points.insert(points.end(), {xy[0], xy[1], xy[2], xy[3]});
        ids.push_back(id[n - 1]);
        ids.insert(ids.end(), id.begin(), id.end());
        ids.push_back(id[0]);
        for (int k = 0; k <= n; ++k) {
            const int a = k % n, b = (k + 1) % n;
            double dx = xy[2 * b] - xy[2 * a], dy = xy[2 * b + 1] - xy[2 * a + 1];
            const double L = std::hypot(dx, dy);
            if (L > 0) dx /= L, dy /= L;
            edges.insert(edges.end(), {dx, dy});
        }
    }
};

struct Facet_Tol_Guard {
    Facet_Tol_Guard(double t) { facet_tol_option = t; }
    ~Facet_Tol_Guard() { facet_tol_option = 0.0; }
};

} // namespace

TEST(SnapClosePoints, TinyGapsTakeTheEarlierPoint)
{
    // Several units wide: 1e-7 apart snaps, 2e-6 does not.
    std::vector<int> ids = {0, 1, 2, 3, 4};
    std::vector<double> p = {0, 0, 4, 0, 4 + 1e-7, 1e-7, 4, 3, 4 + 2e-6, 3};
    snap_close_points(ids.data(), 5, p.data());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 1, 3, 4}));
    EXPECT_EQ(p[4], 4.0);
    EXPECT_EQ(p[5], 0.0);
    EXPECT_EQ(p[8], 4 + 2e-6);
    // 0.0005 high: the y tolerance is 5e-7, so a y gap of 6e-7 keeps two points.
    ids = {0, 1, 2, 3};
    p = {0, 0, 5, 0, 5, 6e-7, 2, 0.0005};
    snap_close_points(ids.data(), 4, p.data());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3}));
    p[5] = 4e-7;
    snap_close_points(ids.data(), 4, p.data());
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 1, 3}));
}

TEST(SplitQuadrilateral, DiagonalByTheCorners)
{
    struct Case {
        const char* name;
        std::vector<double> xy;
        int first[3], second[3];
    } cases[] = {
        {"rectangle: corner 0 to 2", {0, 0, 3, 0, 3, 1, 0, 1}, {0, 1, 2}, {2, 3, 0}},
        // Corner 1 straight (dot 1): the diagonal runs through it.
        {"straight corner", {0, 0, 1, 0, 2, 0, 1, 1}, {3, 0, 1}, {1, 2, 3}},
        // Every corner folds straight back: no corner qualifies, corner 1 is taken.
        {"folded", {0, 0, 1, 0, 0, 0, 1, 0}, {3, 0, 1}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        Polygon q(c.xy, {10, 11, 12, 13});
        std::vector<Polygon_Facet> f(3);
        int count = 1;
        ASSERT_EQ(split_quadrilateral(f.data(), &count, 4, q.ids.data(), q.edges.data()), 0);
        EXPECT_EQ(count, 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(f[1].ids[k], 10 + c.first[k]) << c.name;
            EXPECT_EQ(f[2].ids[k], 10 + c.second[k]) << c.name;
        }
        EXPECT_EQ(f[1].nverts, 3);
    }
    Polygon pent({0, 0, 2, 0, 3, 1, 1, 2, 0, 1});
    std::vector<Polygon_Facet> f(2, Polygon_Facet{0, {0, 0, 0}});
    int count = 0;
    EXPECT_EQ(split_quadrilateral(f.data(), &count, 5, pent.ids.data(), pent.edges.data()), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(f[0].nverts, 0);
}

namespace {

// The turn, chord and chord direction of corner k, as the triangulation sets them.
void corner_data(const Polygon& p, int k, std::vector<double>* turns, std::vector<double>* chords,
                 std::vector<double>* dirs)
{
    const int b = (k + p.n - 1) % p.n, a = (k + 1) % p.n;
    const double* e0 = &p.edges[2 * b];
    const double* e1 = &p.edges[2 * k];
    const double z = e0[0] * e1[1] - e0[1] * e1[0];
    (*turns)[k] = z > 1e-4 ? z : 0.0;
    double dx = p.points[2 * a] - p.points[2 * b], dy = p.points[2 * a + 1] - p.points[2 * b + 1];
    const double L = std::hypot(dx, dy);
    (*chords)[k] = L;
    (*dirs)[2 * k] = z > 1e-4 ? dx / L : 0;
    (*dirs)[2 * k + 1] = z > 1e-4 ? dy / L : 0;
}

int blocked_flag(const Polygon& p, int k)
{
    std::vector<double> turns(p.n), chords(p.n), dirs(2 * p.n);
    for (int i = 0; i < p.n; ++i) corner_data(p, i, &turns, &chords, &dirs);
    std::vector<int> blocked(p.n, -1);
    mark_blocked_cut(k, p.points.data(), p.n, p.ids.data(), turns.data(), dirs.data(),
                     chords.data(), blocked.data());
    return blocked[k];
}

} // namespace

TEST(MarkBlockedCut, ChordsCrossedByOtherEdges)
{
    // A square with a notch on its left: corner 0's chord from (-1, 2) to
    // (4, 0) passes below the notch's tip (1.5, 2); the edges at its own ends
    // do not count.
    Polygon arrow({0, 0, 4, 0, 4, 4, 0, 4, 1.5, 2, -1, 2});
    EXPECT_EQ(blocked_flag(arrow, 0), 0);
    // A notch from the top down to (2, 1): the chord of corner 1, along y = x
    // from (0, 0) to (4, 4), is crossed by edge 3-4 from (2, 1) to (0, 4); the
    // chord of corner 0, along x + y = 4, by edge 2-3 from (4, 4) to (2, 1).
    Polygon notch({0, 0, 4, 0, 4, 4, 2, 1, 0, 4});
    EXPECT_EQ(blocked_flag(notch, 1), 1);
    EXPECT_EQ(blocked_flag(notch, 0), 1);
    // A reflex corner is never blocked.
    EXPECT_EQ(blocked_flag(notch, 3), 0);
    // A convex square: nothing crosses any chord.
    Polygon square({0, 0, 1, 0, 1, 1, 0, 1, -0.5, 0.5});
    for (int k = 0; k < 5; ++k) EXPECT_EQ(blocked_flag(square, k), 0) << k;
}

TEST(MarkBlockedCut, EdgeTouchingOnlyAtTheChordsEndVertexDoesNotBlock)
{
    // Corner 1's chord runs from corner 0 to corner 2; a later edge ends on
    // the same vertex id as corner 0 (a pinched polygon visiting it twice).
    Polygon pinch({0, 0, 2, 0, 2, 2, 0, 0, -2, 2}, {7, 1, 2, 7, 4});
    EXPECT_EQ(blocked_flag(pinch, 1), 0);
    // The same shape with a new id at the second visit: edge 3-4 starts on
    // the chord, and blocks.
    Polygon apart({0, 0, 2, 0, 2, 2, 0, 0, -2, 2}, {7, 1, 2, 3, 4});
    EXPECT_EQ(blocked_flag(apart, 1), 1);
}

TEST(PolygonHasWidth, SliversWithinAHundredthOfTheFacetTol)
{
    Facet_Tol_Guard ft(0.1);
    EXPECT_EQ(polygon_has_width(4, std::vector<double>{0, 0, 5, 0.0005, 10, 0, 5, -0.0009}.data()),
              0);
    EXPECT_EQ(polygon_has_width(4, std::vector<double>{0, 0, 5, 0.0005, 10, 0, 5, -0.0011}.data()),
              1);
    // All points within 0.01 facet_tol of the first: no width.
    EXPECT_EQ(polygon_has_width(3, std::vector<double>{0, 0, 0.0009, 0, 0, 0.0009}.data()), 0);
}

TEST(RemoveSpikePoints, FoldBackOntoTheNeighboursLine)
{
    Facet_Tol_Guard ft(0.1);
    // Corner 1 at (6, 0) folds back past corner 2 (4, 0) onto the line of its
    // neighbours: removed; the square's corners stay.
    Polygon p({0, 0, 6, 0, 4, 0, 4, 3, 0, 3}, {10, 11, 12, 13, 14});
    int n = p.n;
    EXPECT_EQ(remove_spike_points(&n, p.points.data(), p.ids.data()), 1);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(std::vector<int>(p.ids.begin() + 1, p.ids.begin() + 5),
              (std::vector<int>{10, 12, 13, 14}));
    EXPECT_EQ(p.points[2], 4.0);
    EXPECT_EQ(p.points[3], 0.0);
    // A point on the line but beyond its previous point (foot parameter 1.25)
    // is no spike.
    Polygon q({0, 0, -1, 0, 4, 0, 4, 3});
    n = q.n;
    EXPECT_EQ(remove_spike_points(&n, q.points.data(), q.ids.data()), 0);
    EXPECT_EQ(n, 4);
}

TEST(RemovePolygonCorner, ArraysCloseOverTheCorner)
{
    Polygon p({0, 0, 2, 0, 3, 1, 2, 2, 0, 2}, {10, 11, 12, 13, 14});
    std::vector<double> turns = {1, 2, 3, 4, 5}, chords = {11, 12, 13, 14, 15};
    std::vector<double> dirs = {0, 0, 0.6, 0.8, 0, 1, 0, 0, 0, 0};
    std::vector<int> blocked = {0, 1, 0, 1, 0};
    remove_polygon_corner(p.ids.data(), 5, 1, p.points.data(), turns.data(), chords.data(),
                          p.edges.data(), dirs.data(), blocked.data());
    EXPECT_EQ(std::vector<int>(p.ids.begin() + 1, p.ids.begin() + 5),
              (std::vector<int>{10, 12, 13, 14}));
    EXPECT_EQ(p.ids[0], 14);
    EXPECT_EQ(p.ids[5], 10);
    EXPECT_EQ(p.points[2], 3.0); // the former corner 2
    EXPECT_EQ(p.points[8], 0.0); // wrap copy P_4 = P_0
    // Edge 0 now runs from corner 0 to the former corner 2: the removed chord.
    EXPECT_EQ(p.edges[0], 0.6);
    EXPECT_EQ(p.edges[1], 0.8);
    // The entry after index 1 is dropped; index 1 waits for the caller.
    EXPECT_EQ(std::vector<double>(turns.begin(), turns.begin() + 4),
              (std::vector<double>{1, 2, 4, 5}));
    EXPECT_EQ(std::vector<int>(blocked.begin(), blocked.begin() + 4),
              (std::vector<int>{0, 1, 1, 0}));
    // Corner 0 removed: the last edge takes its chord.
    Polygon q({0, 0, 2, 0, 2, 2, 0, 2}, {1, 2, 3, 4});
    std::vector<double> qd = {0.6, -0.8, 0, 0, 0, 0, 0, 0}, qt(4), qc(4);
    std::vector<int> qb(4);
    remove_polygon_corner(q.ids.data(), 4, 0, q.points.data(), qt.data(), qc.data(), q.edges.data(),
                          qd.data(), qb.data());
    EXPECT_EQ(q.edges[4], 0.6);
    EXPECT_EQ(q.edges[5], -0.8);
    EXPECT_EQ(q.ids[1], 2);
}
