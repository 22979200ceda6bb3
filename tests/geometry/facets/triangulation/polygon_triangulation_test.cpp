#include "geometry/facets/triangulation/polygon_triangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "gco/store/topology_records.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Log_Capture;

double shoelace(const std::vector<double>& xy)
{
    const size_t n = xy.size() / 2;
    double a = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        a += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
    }
    return 0.5 * a;
}

double triangle_area(const double* a, const double* b, const double* c)
{
    return 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]));
}

bool segments_cross(const double* a, const double* b, const double* c, const double* d)
{
    auto side = [](const double* p, const double* q, const double* r) {
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
    };
    const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    return s1 * s2 < -1e-12 && s3 * s4 < -1e-12;
}

// A facet in 2D: loops as a facet holds them, coordinates per point id.
struct Polygon_Case {
    const char* name;
    std::vector<int> loops;
    std::vector<double> points; // 2 per point id
    int triangles;
    double area;
};

// The triangles of a facet through the bridging and the ear clipping.
std::vector<Polygon_Facet> cut(const Polygon_Case& c, int* status)
{
    int nloops = 0, v = 0;
    std::vector<double> xy;
    for (size_t pos = 0; pos < c.loops.size(); pos += c.loops[pos] + 1, ++nloops)
        for (int i = 1; i <= c.loops[pos]; ++i, ++v) {
            xy.push_back(c.points[2 * c.loops[pos + i]]);
            xy.push_back(c.points[2 * c.loops[pos + i] + 1]);
        }
    xy.resize(2 * (v + 2 * nloops));
    std::vector<int> ids(v + 2 * nloops);
    int n = v;
    bridge_facet_holes(Bridge_Rule::fsol, nloops, c.loops.data(), xy.data(), ids.data(), &n);
    std::vector<Polygon_Facet> tris(facet_triangle_count(nloops, c.loops.data()));
    int count = 0;
    *status = triangulate_polygon(Triangle_Sink{tris.data(), &count, (int)tris.size()}, n,
                                  xy.data(), ids.data(), 0.01);
    tris.resize(count);
    return tris;
}

TEST(TriangulatePolygon, CountsAreasAndNoCrossingEdges)
{
    const std::vector<double> square{0, 0, 4, 0, 4, 4, 0, 4};
    std::vector<double> holed = square;
    holed.insert(holed.end(), {1, 1, 1, 3, 3, 3, 3, 1}); // hole clockwise
    // A comb: an L-shaped concave outline that needs the neighbour tests.
    const std::vector<double> comb{0, 0, 6, 0, 6, 1, 2, 1, 2, 2, 6, 2, 6, 3, 0, 3};
    const Polygon_Case cases[] = {
        {"triangle", {3, 0, 1, 2}, {0, 0, 1, 0, 0, 1}, 1, 0.5},
        {"square", {4, 0, 1, 2, 3}, square, 2, 16.0},
        {"convex pentagon", {5, 0, 1, 2, 3, 4}, {0, 0, 2, 0, 3, 1.5, 1, 3, -1, 1.5}, 3, 0.0},
        {"square with hole", {4, 0, 1, 2, 3, 4, 4, 5, 6, 7}, holed, 8, 12.0},
        {"comb", {8, 0, 1, 2, 3, 4, 5, 6, 7}, comb, 6, 14.0},
    };
    for (const Polygon_Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status = 0;
        const std::vector<Polygon_Facet> tris = cut(c, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ((int)tris.size(), c.triangles);
        double expected = c.area;
        if (expected == 0.0) expected = shoelace(c.points);
        double sum = 0.0;
        for (const Polygon_Facet& t : tris) {
            const double a = triangle_area(&c.points[2 * t.ids[0]], &c.points[2 * t.ids[1]],
                                           &c.points[2 * t.ids[2]]);
            EXPECT_GT(a, 0.0); // every triangle keeps the polygon's turning sense
            sum += a;
        }
        EXPECT_NEAR(sum, expected, 1e-12);
        for (size_t i = 0; i < tris.size(); ++i)
            for (size_t j = i + 1; j < tris.size(); ++j)
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b) {
                        const double* p = &c.points[2 * tris[i].ids[a]];
                        const double* q = &c.points[2 * tris[i].ids[(a + 1) % 3]];
                        const double* r = &c.points[2 * tris[j].ids[b]];
                        const double* s = &c.points[2 * tris[j].ids[(b + 1) % 3]];
                        EXPECT_FALSE(segments_cross(p, q, r, s)) << i << " " << j;
                    }
    }
}

// A 300 x 200 rectangle with circle holes as polygons (clockwise), placed from a fixed seed so
// that some lie a twentieth apart; the polygon's area is exact.
Polygon_Case holed_rectangle(std::mt19937& rng, int holes, double gap)
{
    std::uniform_real_distribution<double> u(0, 1);
    Polygon_Case c{"holed rectangle", {4, 0, 1, 2, 3}, {0, 0, 300, 0, 300, 200, 0, 200}, 0, 60000};
    struct Circle {
        double x, y, r;
    };
    std::vector<Circle> placed;
    for (int t = 0; t < 400 && (int)placed.size() < holes; ++t) {
        const Circle h{10 + u(rng) * 280, 10 + u(rng) * 180, 3 + u(rng) * 30};
        bool fits = h.x - h.r > 1 && h.y - h.r > 1 && h.x + h.r < 299 && h.y + h.r < 199;
        for (const Circle& o : placed)
            fits = fits && std::hypot(h.x - o.x, h.y - o.y) > h.r + o.r + gap;
        if (!fits) continue;
        placed.push_back(h);
        const int m = 8 + (int)(2 * h.r), first = (int)c.points.size() / 2;
        const double phase = u(rng) * 3.14159;
        c.loops.push_back(m);
        for (int k = 0; k < m; ++k) {
            const double th = phase - 2 * 3.141592653589793 * k / m;
            c.loops.push_back(first + k);
            c.points.insert(c.points.end(), {h.x + h.r * std::cos(th), h.y + h.r * std::sin(th)});
        }
        c.area -= 0.5 * m * h.r * h.r * std::sin(2 * 3.141592653589793 / m);
    }
    c.triangles = (int)c.points.size() / 2 + 2 * (1 + (int)placed.size()) - 4;
    return c;
}

// Bridged polygons with many holes used to leave an ear over a hole, or no ear at all: cut
// short ("cannot find valid cut", a fifth of the cases) or with triangles laid twice.
TEST(TriangulatePolygon, RectanglesWithManyHolesCutWhole)
{
    Log_Capture log;
    std::mt19937 rng(1);
    for (int trial = 0; trial < 160; ++trial) {
        const Polygon_Case c = holed_rectangle(rng, 2 + trial % 12, trial % 2 ? 0.05 : 1.5);
        SCOPED_TRACE(trial);
        int status = -2;
        const std::vector<Polygon_Facet> tris = cut(c, &status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ((int)tris.size(), c.triangles);
        double sum = 0.0, turned = 0.0;
        for (const Polygon_Facet& t : tris) {
            const double a = triangle_area(&c.points[2 * t.ids[0]], &c.points[2 * t.ids[1]],
                                           &c.points[2 * t.ids[2]]);
            sum += std::fabs(a);
            turned += a;
        }
        EXPECT_NEAR(sum, c.area, 1e-9 * c.area);
        EXPECT_NEAR(turned, c.area, 1e-9 * c.area);
    }
    EXPECT_EQ(log.text(), "");
}

// A quadrilateral with a reflex corner: the split must use the diagonal through that corner.
TEST(TriangulatePolygon, ReflexQuadrilateralSplitsInside)
{
    const std::vector<std::vector<double>> darts{
        {0, 0, 4, 0, 1, 1, 0, 4}, {0, 0, 4, 0, 2, 1, 0, 4}, {0, 0, 6, 2, 1, 1.5, 2, 6}};
    for (const std::vector<double>& d : darts) {
        std::vector<Polygon_Facet> tris(2);
        int count = 0;
        const int ids[] = {0, 1, 2, 3};
        ASSERT_EQ(
            triangulate_polygon(Triangle_Sink{tris.data(), &count, 2}, 4, d.data(), ids, 0.01), 0);
        ASSERT_EQ(count, 2);
        for (const Polygon_Facet& t : tris)
            EXPECT_GT(triangle_area(&d[2 * t.ids[0]], &d[2 * t.ids[1]], &d[2 * t.ids[2]]), 0.0);
    }
}

TEST(TriangulatePolygon, HoleIsSplicedThroughOneBridgeOfTwoPasses)
{
    // Outer square 0..3, hole 4..7 whose leftmost vertex 4 (x 1) sees edge 3-0 (x 0).
    const int loops[] = {4, 0, 1, 2, 3, 4, 4, 5, 6, 7};
    double xy[2 * 12] = {0, 0, 4, 0, 4, 4, 0, 4, 1, 1, 1, 3, 3, 3, 3, 1};
    int ids[12] = {};
    int n = 8;
    ASSERT_EQ(bridge_facet_holes(Bridge_Rule::fsol, 2, loops, xy, ids, &n), 0);
    // Edge 3-0 is crossed at x 0 below hx 1; its first vertex 3 lies left: the bridge leaves 3.
    const std::vector<int> expected{0, 1, 2, 3, 4, 5, 6, 7, 4, 3};
    EXPECT_EQ(std::vector<int>(ids, ids + n), expected);
    EXPECT_EQ(xy[2 * 8], 1.0); // the hole's first vertex again
    EXPECT_EQ(xy[2 * 9], 0.0); // the bridge vertex 3 again
    EXPECT_EQ(xy[2 * 9 + 1], 4.0);
}

TEST(TriangulatePolygon, TidiesRepeatsAndDropsFlatRestsSilently)
{
    Log_Capture log;
    std::vector<Polygon_Facet> tris(8);
    int count = 0;
    const Triangle_Sink sink{tris.data(), &count, 8};
    // Repeated neighbours and a closing repeat: a square remains.
    const double sq[] = {0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0};
    const int sq_ids[] = {0, 1, 1, 2, 3, 0};
    EXPECT_EQ(triangulate_polygon(sink, 6, sq, sq_ids, 0.01), 0);
    EXPECT_EQ(count, 2);
    // Five points on one line within a hundredth of the tolerance: nothing, no message.
    count = 0;
    const double flat[] = {0, 0, 1, 0, 2, 0.00005, 3, 0, 4, -0.00005};
    const int flat_ids[] = {0, 1, 2, 3, 4};
    EXPECT_EQ(triangulate_polygon(sink, 5, flat, flat_ids, 0.01), 0);
    EXPECT_EQ(count, 0);
    // Under three distinct points.
    const double two[] = {0, 0, 1, 0, 0, 0};
    const int two_ids[] = {0, 1, 0};
    EXPECT_EQ(triangulate_polygon(sink, 3, two, two_ids, 0.01), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(log.text(), "");
}

TEST(TriangulatePolygon, SinkIsNeverOverrun)
{
    std::vector<Polygon_Facet> tris(2);
    int count = 0;
    const double pent[] = {0, 0, 2, 0, 3, 1.5, 1, 3, -1, 1.5};
    const int ids[] = {0, 1, 2, 3, 4};
    EXPECT_EQ(triangulate_polygon(Triangle_Sink{tris.data(), &count, 2}, 5, pent, ids, 0.01), -1);
    EXPECT_LE(count, 2);
}

GCO_Fsol* make_fsol(const std::vector<double>& points, const std::vector<std::vector<int>>& facets)
{
    GCO_Fsol* s = create_fsol(GCO_FSOL_SIZES, (int)points.size() / 3, (int)facets.size());
    std::copy(points.begin(), points.end(), s->points);
    for (size_t i = 0; i < facets.size(); ++i) {
        Fsol_Facet& f = s->facets[i];
        f.normal = Vec3{0, 0, 1};
        f.colour = 100 + (int)i;
        f.loops = static_cast<int32_t*>(std::malloc(facets[i].size() * sizeof(int32_t)));
        std::copy(facets[i].begin(), facets[i].end(), f.loops);
        for (size_t pos = 0; pos < facets[i].size(); pos += facets[i][pos] + 1) ++f.nloops;
    }
    return s;
}

TEST(TriangulateFsolPolygons, ReplacesPolygonsKeepingNormalAndColour)
{
    // A square with a square hole, tilted out of the xy plane, and a triangle.
    std::vector<double> pts;
    const double sq[8][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {1, 3}, {3, 3}, {3, 1}};
    for (auto& p : sq) pts.insert(pts.end(), {p[0], p[1] * 0.6, p[1] * 0.8});
    GCO_Fsol* s = make_fsol(pts, {{4, 0, 1, 2, 3, 4, 4, 5, 6, 7}, {3, 0, 1, 2}});
    s->facets[0].normal = Vec3{0, -0.8, 0.6};
    ASSERT_EQ(triangulate_fsol_polygons(s), 0);
    ASSERT_EQ(s->nfac, 9);
    double area = 0.0;
    for (int t = 0; t < s->nfac; ++t) {
        const Fsol_Facet& f = s->facets[t];
        ASSERT_EQ(f.nloops, 1);
        ASSERT_EQ(f.loops[0], 3);
        EXPECT_EQ(f.colour, t < 8 ? 100 : 101);
        const double* a = s->points + 3 * f.loops[1];
        const double* b = s->points + 3 * f.loops[2];
        const double* c = s->points + 3 * f.loops[3];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
        if (t < 8) {
            EXPECT_EQ(f.normal.y, -0.8);
            // Each triangle turns the facet's way about its normal.
            area += 0.5 * (n[1] * -0.8 + n[2] * 0.6);
        }
    }
    EXPECT_NEAR(area, 12.0, 1e-9);
    free_fsol(&s);
}

TEST(TriangulateFsolPolygons, AllTrianglesUnchangedAndFailuresKeepPolygons)
{
    GCO_Fsol* s = make_fsol({0, 0, 0, 1, 0, 0, 0, 1, 0}, {{3, 0, 1, 2}, {3, 2, 1, 0}});
    const Fsol_Facet* before = s->facets;
    EXPECT_EQ(triangulate_fsol_polygons(s), 0);
    EXPECT_EQ(s->facets, before);
    EXPECT_EQ(s->nfac, 2);
    free_fsol(&s);

    // A self-crossing outline: a square whose top edge folds back across it. Every corner's cut
    // is crossed, so no ear exists.
    Log_Capture log;
    run_status.write_status = 0;
    GCO_Fsol* x = make_fsol({0, 0, 0, 4, 0, 0, 4, 4, 0, 1, -1, 0, 3, -1, 0, 0, 4, 0},
                            {{6, 0, 1, 2, 3, 4, 5}, {4, 0, 1, 2, 5}});
    EXPECT_EQ(triangulate_fsol_polygons(x), -1);
    EXPECT_NE(log.text().find("Error in triangulation - cannot find valid cut\n"),
              std::string::npos);
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(x->nfac, 2);
    EXPECT_EQ(x->facets[0].loops[0], 6);
    free_fsol(&x);
    run_status.write_status = 0;

    // A point index outside the fsol fails before anything is cut.
    GCO_Fsol* bad = make_fsol({0, 0, 0, 1, 0, 0, 0, 1, 0}, {{4, 0, 1, 2, 7}});
    EXPECT_EQ(triangulate_fsol_polygons(bad), -1);
    EXPECT_EQ(bad->facets[0].loops[0], 4);
    free_fsol(&bad);
    run_status.write_status = 0;
}

TEST(ProjectFsolFacet, AxisFromFirstAndMiddleVertex)
{
    // A square in the plane z = 2 with normal +z: A is vertex 0, B the vertex at (4 + 2) / 2 = 3,
    // the third of the loop, so d = (4, 4, 0) and |d|² = 32.
    GCO_Fsol* s = make_fsol({0, 0, 2, 4, 0, 2, 4, 4, 2, 0, 4, 2}, {{4, 0, 1, 2, 3}});
    double xy[8];
    int n = 0;
    ASSERT_EQ(project_fsol_facet_2d(s, 0, xy, &n), 0);
    ASSERT_EQ(n, 4);
    // Vertex 1 (4, 0): x = 16 / 32, y = ((4, 0) . (-4, 4)) / 32 = -0.5.
    EXPECT_DOUBLE_EQ(xy[2], 0.5);
    EXPECT_DOUBLE_EQ(xy[3], -0.5);
    EXPECT_DOUBLE_EQ(xy[4], 1.0);
    EXPECT_DOUBLE_EQ(xy[5], 0.0);
    free_fsol(&s);
    // All vertices at one point: no axis.
    GCO_Fsol* p = make_fsol({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {{4, 0, 1, 2, 3}});
    EXPECT_EQ(project_fsol_facet_2d(p, 0, xy, &n), -1);
    free_fsol(&p);
}

} // namespace
