// The shape checks of single faces: corner angles and their flag, sliver and
// spike widths, the reconciling of the face attributes, and the pinched
// outer loop.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/analysis/face_quality.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/face_split_domains.h"
#include "geometry/splines/uv_primitives.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;

namespace {

// Faces of the plane z = 0, (u, v) = (x, y), whose loops run through points
// given as (x, y); an edge between two points is made once and shared.
struct Flat_Faces {
    Model m;
    int plane = m.add(GCO_PLANE, plane_xy());
    std::map<std::pair<double, double>, int> vertices;
    std::map<std::pair<int, int>, int> edges;
    bool pcurves = false; // edges on degree 1 pcurves instead of line strings

    int vertex(double x, double y)
    {
        auto it = vertices.find({x, y});
        if (it != vertices.end()) return it->second;
        return vertices[{x, y}] = m.vertex(x, y, 0);
    }
    int pcurve_edge(int a, int b)
    {
        const Vec3 p = m.rec<GCO_Vertex>(a)->org, q = m.rec<GCO_Vertex>(b)->org;
        return m.edge(GCO_PCURVE,
                      geom1_test::make_pcurve('n', 1, {p.x, p.y, p.z, q.x, q.y, q.z}, {}, {0, 1}),
                      a, b);
    }
    // The line edge from a to b, and the direction it is used in.
    std::pair<int, int> edge(int a, int b)
    {
        if (edges.count({b, a})) return {edges[{b, a}], -1};
        if (!edges.count({a, b})) edges[{a, b}] = pcurves ? pcurve_edge(a, b) : m.line_edge(a, b);
        return {edges[{a, b}], 1};
    }
    // A face of one loop per list of points, each loop closed back to its start.
    int face(const std::vector<std::vector<std::pair<double, double>>>& loops)
    {
        std::vector<int> nedges, ids, dirs;
        for (const auto& loop : loops) {
            nedges.push_back(static_cast<int>(loop.size()));
            for (size_t k = 0; k < loop.size(); ++k) {
                const auto [e, d] = edge(
                    vertex(loop[k].first, loop[k].second),
                    vertex(loop[(k + 1) % loop.size()].first, loop[(k + 1) % loop.size()].second));
                ids.push_back(e);
                dirs.push_back(d);
            }
        }
        return m.face(plane, nedges, ids, dirs);
    }
    // The face's entries given as (u, v) lines between their vertices.
    void give_uv_curves(int face_id)
    {
        GCO_Face* f = m.rec<GCO_Face>(face_id);
        for (size_t k = 0; k < face_entry_count(f); ++k) {
            if (f->edgeptr[k] <= 0) continue;
            const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[k]);
            Vec3 a = m.rec<GCO_Vertex>(e->vertid[0])->org, b = m.rec<GCO_Vertex>(e->vertid[1])->org;
            if (f->direction[k] < 0) std::swap(a, b);
            create_uv_line_pcurve(a.x, a.y, b.x, b.y, &f->edgecurve[k]);
        }
    }
};

std::vector<double> first_row(Model& m, int id, int code)
{
    int row = -1, c = 0, n = 0;
    char type = 0;
    if (find_attribute(m.slots(), id, code, &row) != 0) return {};
    get_attribute_info(m.slots(), id, row, &c, &type, &n);
    std::vector<double> v(n);
    get_double_attribute_values(m.slots(), id, row, &n, v.data());
    return v;
}

bool has(Model& m, int id, int code)
{
    int row = -1;
    return find_attribute(m.slots(), id, code, &row) == 0;
}

} // namespace

TEST(FaceCornerAngles, ANullEntryGivesTwoPiAndIsSteppedOver)
{
    // Right triangle (0,0) (2,0) (0,1) with an entry 0 after its first edge:
    // the corner at (2,0) is found two entries back.
    Flat_Faces t;
    const int f = t.face({{{0, 0}, {2, 0}, {0, 1}}});
    GCO_Face* face = t.m.rec<GCO_Face>(f);
    GCO_Face* padded =
        make_face(t.plane, {4}, {face->edgeptr[0], 0, face->edgeptr[1], face->edgeptr[2]});
    const int g = t.m.add(GCO_FACE, padded);
    double values[4];
    analyse_face_quality(&t.m.b, g, 0.1, 0.1, 0.1, nullptr, values);
    const std::vector<double> angles = first_row(t.m, g, ATTR_FACE_EDGE_ANGLES);
    ASSERT_EQ(angles.size(), 4u);
    EXPECT_NEAR(angles[0], kPi / 2, 1e-9);
    EXPECT_EQ(angles[1], 2 * kPi);
    EXPECT_NEAR(angles[2], std::atan2(1.0, 2.0), 1e-9);
    EXPECT_NEAR(angles[3], std::atan2(2.0, 1.0), 1e-9);
    double angle;
    int flag = 7;
    EXPECT_EQ(eval_face_corner_angle(&t.m.b, g, 1, 0.1, &angle, &flag), -1);
    EXPECT_EQ(flag, 0);
}

TEST(FaceCornerAngles, TheFlagSaysTheCornerIsWideWithinTheEdges)
{
    // At a 60 degree corner of long edges the edges are 1.5 a apart a step
    // from the corner: flag 1. At the 3 degree tip of a triangle of length 1,
    // the step reaches past the edges' ends, where they are 0.05 apart: 0.
    // At a 30 degree corner after an edge shorter than the step's foot, that
    // edge's far end decides: 0.23 long it lies 0.115 off the other edge (1),
    // 0.15 long 0.075 (0).
    Flat_Faces t;
    const double h = std::sqrt(3.0);
    const double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
    const int wide = t.face({{{0, 0}, {2, 0}, {1, h}}});
    const int thin = t.face({{{10, 0}, {11, -0.025}, {11, 0.025}}});
    const int far_end = t.face({{{20, 0}, {22, 0}, {20 + 0.23 * c30, 0.23 * s30}}});
    const int near_end = t.face({{{30, 0}, {32, 0}, {30 + 0.15 * c30, 0.15 * s30}}});
    const struct {
        int face, position, flag;
        double angle;
    } cases[] = {{wide, 0, 1, kPi / 3},
                 {wide, 1, 1, kPi / 3},
                 {thin, 0, 0, 2 * std::atan(0.025)},
                 {thin, 1, 0, kPi / 2 - std::atan(0.025)},
                 {far_end, 0, 1, kPi / 6},
                 {near_end, 0, 0, kPi / 6}};
    for (const auto& c : cases) {
        double angle;
        int flag = -1;
        ASSERT_EQ(eval_face_corner_angle(&t.m.b, c.face, c.position, 0.1, &angle, &flag), 0);
        EXPECT_NEAR(angle, c.angle, 1e-9) << c.face << " " << c.position;
        EXPECT_EQ(flag, c.flag) << c.face << " " << c.position;
    }
}

TEST(FaceSliverWidth, ByTheShapeOfTheFace)
{
    // a = 0.1. A 1 x 0.05 strip and a thin triangle are slivers of their
    // width; a unit square and a 60 degree triangle are not (2a). The face
    // pass takes the corner flag of the last edge position: the thin triangle
    // listed from its tip ends at a base corner of 88.6 degrees, whose edges
    // are 1.5 a apart a step from it, and so counts as wide.
    Flat_Faces t;
    const double h = std::sqrt(3.0);
    const struct {
        std::vector<std::pair<double, double>> loop;
        double width;
        bool sliver;
    } cases[] = {{{{0, 0}, {1, 0}, {1, 0.05}, {0, 0.05}}, 0.05, true},
                 {{{11, -0.025}, {11, 0.025}, {10, 0}}, 0.05, true},
                 {{{15, 0}, {16, -0.025}, {16, 0.025}}, 0.05, false},
                 {{{20, 0}, {21, 0}, {21, 1}, {20, 1}}, 0.2, false},
                 {{{30, 0}, {32, 0}, {31, h}}, 0.2, false}};
    for (const auto& c : cases) {
        const int f = t.face({c.loop});
        double w = -1.0;
        ASSERT_EQ(eval_face_sliver_width(&t.m.b, f, 0, 0.1, &w), 0);
        EXPECT_NEAR(w, c.width, 2e-4) << c.loop[0].first;
        double values[4];
        analyse_face_quality(&t.m.b, f, 0.1, 0.1, 0.1, nullptr, values);
        const std::vector<double> sliver = first_row(t.m, f, ATTR_FACE_SLIVER_WIDTH);
        if (c.sliver) {
            ASSERT_EQ(sliver.size(), 1u);
            EXPECT_NEAR(sliver[0], c.width, 2e-4);
        } else {
            EXPECT_TRUE(sliver.empty()) << c.loop[0].first;
        }
    }
}

TEST(FaceSliverWidth, OuterLoopsOfOneEdge)
{
    // A disc of radius 0.05 bounded by one closed arc: no sliver on its own;
    // around a vertex loop at its centre, as wide as that distance.
    Flat_Faces t;
    const int start = t.m.vertex(0.05, 0, 0), centre = t.m.vertex(0, 0, 0);
    const int circle =
        t.m.edge(GCO_CONIC, geom1_test::make_conic('a', 0.05, 0, 0, 2 * kPi), start, start);
    const int disc = t.m.face(t.plane, {1}, {circle});
    const int ring = t.m.face(t.plane, {1, 1}, {circle, -centre});
    const int bad = t.m.face(t.plane, {1, 1}, {circle, -circle});
    double w = -1.0;
    ASSERT_EQ(eval_face_sliver_width(&t.m.b, disc, 0, 0.1, &w), 0);
    EXPECT_EQ(w, 0.2);
    ASSERT_EQ(eval_face_sliver_width(&t.m.b, ring, 0, 0.1, &w), 0);
    EXPECT_NEAR(w, 0.05, 1e-12);
    // The inner entry names an edge's slot as a vertex.
    EXPECT_EQ(eval_face_sliver_width(&t.m.b, bad, 0, 0.1, &w), -1);
    double values[2];
    analyse_face_quality(&t.m.b, ring, 0.1, 0.1, 0.1, nullptr, values);
    const std::vector<double> sliver = first_row(t.m, ring, ATTR_FACE_SLIVER_WIDTH);
    ASSERT_EQ(sliver.size(), 1u);
    EXPECT_NEAR(sliver[0], 0.05, 1e-12);
    analyse_face_quality(&t.m.b, disc, 0.1, 0.1, 0.1, nullptr, values);
    EXPECT_FALSE(has(t.m, disc, ATTR_FACE_SLIVER_WIDTH));
}

TEST(FaceEdgeEdgeWidth, ASpikeIsMeasuredUnlessTheFaceIsASliver)
{
    // A triangle of length 1 and base 0.05: its two long edges run back along
    // each other. With the sliver check off (a < 0) the face gets the spike
    // widths; as a sliver (a = 0.1) it gets neither spikes nor split checks.
    Flat_Faces t;
    const int f = t.face({{{0, 0}, {1, -0.025}, {1, 0.025}}});
    double w = -1.0;
    ASSERT_EQ(eval_face_edge_edge_width(&t.m.b, f, 0, 0.1, &w), 0);
    EXPECT_NEAR(w, 0.05, 2e-4);
    // The same on pcurves.
    t.pcurves = true;
    const int on_pcurves = t.face({{{3, 0}, {4, -0.025}, {4, 0.025}}});
    t.pcurves = false;
    ASSERT_EQ(eval_face_edge_edge_width(&t.m.b, on_pcurves, 0, 0.1, &w), 0);
    EXPECT_NEAR(w, 0.05, 2e-4);
    // The base, 0.05 long, lies within b of both its neighbours too.
    ASSERT_EQ(eval_face_edge_edge_width(&t.m.b, f, 1, 0.1, &w), 0);
    EXPECT_NEAR(w, 0.05, 2e-4);
    ASSERT_EQ(eval_face_edge_edge_width(&t.m.b, f, -1, 0.1, &w), 0);
    EXPECT_EQ(w, 0.0);
    double values[3];
    analyse_face_quality(&t.m.b, f, -1.0, 0.1, 0.1, nullptr, values);
    const std::vector<double> spikes = first_row(t.m, f, ATTR_FACE_EDGE_EDGE_WIDTH);
    ASSERT_EQ(spikes.size(), 3u);
    EXPECT_NEAR(spikes[0], 0.05, 2e-4);
    EXPECT_NEAR(spikes[1], 0.05, 2e-4);
    EXPECT_NEAR(spikes[2], 0.05, 2e-4);
    EXPECT_FALSE(has(t.m, f, ATTR_FACE_SLIVER_WIDTH));

    const int g = t.face({{{6, -0.025}, {6, 0.025}, {5, 0}}});
    analyse_face_quality(&t.m.b, g, 0.1, 0.1, 0.1, nullptr, values);
    EXPECT_TRUE(has(t.m, g, ATTR_FACE_SLIVER_WIDTH));
    EXPECT_FALSE(has(t.m, g, ATTR_FACE_EDGE_EDGE_WIDTH));
}

TEST(FaceEdgeEdgeWidth, AnotherEdgeBetweenMeansNoSpike)
{
    // The spike of a triangle from its tip (0,0) to a base 0.08 wide at
    // x = 1; a triangular hole in it lies between its two long edges.
    Flat_Faces t;
    const std::vector<std::pair<double, double>> outer{{0, 0}, {1, -0.04}, {1, 0.04}};
    const std::vector<std::pair<double, double>> hole{{0.4, 0.005}, {0.6, 0}, {0.4, -0.005}};
    const int plain = t.face({outer});
    const int holed = t.face({outer, hole});
    double w = -1.0;
    ASSERT_EQ(eval_face_edge_edge_width(&t.m.b, plain, 0, 0.1, &w), 0);
    EXPECT_NEAR(w, 0.08, 1e-3);
    ASSERT_EQ(eval_face_edge_edge_width(&t.m.b, holed, 0, 0.1, &w), 0);
    EXPECT_EQ(w, 0.2);
}

TEST(CleanFaceQualityAttributes, SpikesAtShortEdgesAndTheRowsTheyName)
{
    // A unit square's face with a = 0.1 (spike values between 1e-6 and
    // 0.101): spikes at positions 0 and 2; the edges' lengths decide which
    // stay. A FACE_MIN_WIDTH row naming the curve of the spike edge or of one
    // of its neighbours goes; one naming only the opposite edge's stays.
    const struct {
        double length0, length2;
        int min_width_curve; // position whose curve the row names
        std::vector<double> left;
        bool min_width_left;
    } cases[] = {
        {0.05, 1.0, 2, {1.0, 0.2, 0.05, 0.2}, false},
        {1.0, 1.0, 2, {0.05, 0.2, 0.05, 0.2}, false},
        {0.05, 0.05, 1, {}, false},
        {0.05, 1.0, -1, {1.0, 0.2, 0.05, 0.2}, true},
    };
    for (const auto& c : cases) {
        Flat_Faces t;
        const int f = t.face({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
        const GCO_Face* face = t.m.rec<GCO_Face>(f);
        auto curve_at = [&](int p) { return t.m.rec<GCO_Edge>(face->edgeptr[p])->curvid; };
        add_named_double_attribute(t.m.slots(), face->edgeptr[0], ATTR_EDGE_CURVE_LENGTH,
                                   ATTR_EDGE_CURVE_LENGTH_NAME, c.length0);
        add_named_double_attribute(t.m.slots(), face->edgeptr[2], ATTR_EDGE_CURVE_LENGTH,
                                   ATTR_EDGE_CURVE_LENGTH_NAME, c.length2);
        const double spikes[4] = {0.05, 0.2, 0.05, 0.2};
        add_named_double_array_attribute(t.m.slots(), f, ATTR_FACE_EDGE_EDGE_WIDTH,
                                         ATTR_FACE_EDGE_EDGE_WIDTH_NAME, 4, spikes);
        // The row names the curve at min_width_curve, or two curves of no edge.
        const double named = c.min_width_curve >= 0 ? curve_at(c.min_width_curve) : 9999.0;
        const double row[9] = {9998.0, named, 0.01, 0, 0, 0, 0, 0, 0};
        add_named_double_array_attribute(t.m.slots(), f, ATTR_FACE_MIN_WIDTH,
                                         ATTR_FACE_MIN_WIDTH_NAME, 9, row);
        ASSERT_EQ(clean_face_quality_attributes(&t.m.b, f, 0.1), 0);
        EXPECT_EQ(first_row(t.m, f, ATTR_FACE_EDGE_EDGE_WIDTH), c.left) << c.length0;
        EXPECT_EQ(has(t.m, f, ATTR_FACE_MIN_WIDTH), c.min_width_left) << c.length0;
    }
}

TEST(CleanFaceQualityAttributes, ASliverKeepsNoSpikeCrossingOrWidthRows)
{
    Flat_Faces t;
    const int f = t.face({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    const double five[5] = {1, 2, 0, 0, 0}, nine[9] = {1, 2, 0.01, 0, 0, 0, 0, 0, 0};
    const double spikes[4] = {0.2, 0.2, 0.2, 0.2};
    add_named_double_attribute(t.m.slots(), f, ATTR_FACE_SLIVER_WIDTH, ATTR_FACE_SLIVER_WIDTH_NAME,
                               0.05);
    for (int k = 0; k < 3; ++k) {
        add_named_double_array_attribute(t.m.slots(), f, ATTR_FACE_SELF_INTERSECT,
                                         ATTR_FACE_SELF_INTERSECT_NAME, 5, five);
        add_named_double_array_attribute(t.m.slots(), f, ATTR_FACE_MIN_WIDTH,
                                         ATTR_FACE_MIN_WIDTH_NAME, 9, nine);
    }
    add_named_double_array_attribute(t.m.slots(), f, ATTR_FACE_EDGE_EDGE_WIDTH,
                                     ATTR_FACE_EDGE_EDGE_WIDTH_NAME, 4, spikes);
    ASSERT_EQ(clean_face_quality_attributes(&t.m.b, f, 0.1), 0);
    for (int code : {ATTR_FACE_SELF_INTERSECT, ATTR_FACE_MIN_WIDTH, ATTR_FACE_EDGE_EDGE_WIDTH})
        EXPECT_FALSE(has(t.m, f, code)) << code;
    EXPECT_TRUE(has(t.m, f, ATTR_FACE_SLIVER_WIDTH));
}

TEST(FindFaceSplitDomains, AnOuterLoopThroughOneVertexTwice)
{
    // From V = (0,0): the triangle V (1,0) (1,1) and then V (-1,0) (-1,-1),
    // both counter-clockwise; reversing the second turns it clockwise. A slit
    // V (1,0) V uses one edge both ways and is no candidate.
    // On a surface whose closure cannot be had the check fails.
    using Loop = std::vector<std::pair<double, double>>;
    const Loop pinched{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {-1, 0}, {-1, -1}};
    const struct {
        Loop loop;
        bool on_plane;
        int result;
    } cases[] = {
        {pinched, true, 1},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 0}, {-1, -1}, {-1, 0}}, true, 0},
        {{{0, 0}, {1, 0}, {0, 0}, {-1, 0}, {-1, -1}}, true, 0},
        {{{0, 0}, {1, 0}, {1, 1}}, true, 0},
        {pinched, false, -1},
    };
    for (const auto& c : cases) {
        Flat_Faces t;
        const int f = t.face({c.loop});
        t.give_uv_curves(f);
        if (!c.on_plane) t.m.rec<GCO_Face>(f)->surfid = t.vertex(0, 0);
        int second = -1, first = -1, vertex = -1;
        EXPECT_EQ(find_face_split_domains(&t.m.b, f, &second, &first, &vertex), c.result)
            << c.loop.size() << " " << c.loop[4].first;
        const GCO_Face* face = t.m.rec<GCO_Face>(f);
        if (c.result != 1) continue;
        EXPECT_EQ(second, face->edgeptr[3]);
        EXPECT_EQ(first, face->edgeptr[0]);
        EXPECT_EQ(vertex, t.vertex(0, 0));
        double values[6];
        analyse_face_quality(&t.m.b, f, 0.1, 0.1, 0.1, nullptr, values);
        EXPECT_EQ(first_row(t.m, f, ATTR_FACE_SPLIT_DOMAINS),
                  (std::vector<double>{1.0 * second, 1.0 * first, 1.0 * vertex}));
    }
}

TEST(FindFaceSplitDomains, LoopsOfFewerThanTwoEdgesNeverSplit)
{
    Flat_Faces t;
    const int start = t.m.vertex(1, 0, 0);
    const int circle =
        t.m.edge(GCO_CONIC, geom1_test::make_conic('a', 1, 0, 0, 2 * kPi), start, start);
    const int disc = t.m.face(t.plane, {1}, {circle});
    const int empty = t.m.face(t.plane, {0}, {});
    int second, first, vertex;
    EXPECT_EQ(find_face_split_domains(&t.m.b, disc, &second, &first, &vertex), 0);
    EXPECT_EQ(find_face_split_domains(&t.m.b, empty, &second, &first, &vertex), 0);
    EXPECT_EQ(find_face_split_domains(&t.m.b, 9999, &second, &first, &vertex), 0);
}

TEST(FaceSliverWidth, FromAPositionOfAnInnerLoop)
{
    // From a hole's edge the walk starts at the sharpest corner of the outer
    // loop: the 4.6 degree corner of a parallelogram 0.04 high gives its
    // width; a 60 degree corner, wide a step from it, ends the search with 2a.
    Flat_Faces t;
    const double h = std::sqrt(3.0);
    const struct {
        std::vector<std::pair<double, double>> outer, hole;
        double width;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1.5, 0.04}, {0.5, 0.04}}, {{0.6, 0.01}, {0.8, 0.01}, {0.7, 0.03}}, 0.04},
        {{{10, 0}, {12, 0}, {11, h}}, {{10.9, 0.5}, {11.1, 0.5}, {11, 0.6}}, 0.2}};
    for (const auto& c : cases) {
        const int f = t.face({c.outer, c.hole});
        double w = -1.0;
        ASSERT_EQ(eval_face_sliver_width(&t.m.b, f, static_cast<int>(c.outer.size()) + 1, 0.1, &w),
                  0);
        EXPECT_NEAR(w, c.width, 2e-4) << c.outer[0].first;
    }
}

TEST(AnalyseFaceQuality, ASliverGetsNoSplitDomainCheck)
{
    // A bow tie of two thin triangles 0.04 high pinched at (0,0), both
    // counter-clockwise: as a sliver (a = 0.1) it gets its width only; with
    // the sliver check off (a < 0) its pinch is found.
    for (double a : {0.1, -1.0}) {
        Flat_Faces t;
        const int f = t.face({{{1, -0.02}, {1, 0.02}, {0, 0}, {-1, 0.02}, {-1, -0.02}, {0, 0}}});
        t.give_uv_curves(f);
        double values[6];
        analyse_face_quality(&t.m.b, f, a, 0.1, 0.1, nullptr, values);
        const std::vector<double> sliver = first_row(t.m, f, ATTR_FACE_SLIVER_WIDTH);
        EXPECT_EQ(sliver.size(), a > 0 ? 1u : 0u);
        if (!sliver.empty()) {
            EXPECT_NEAR(sliver[0], 0.04, 2e-4);
        }
        EXPECT_EQ(has(t.m, f, ATTR_FACE_SPLIT_DOMAINS), a < 0) << a;
        EXPECT_EQ(has(t.m, f, ATTR_FACE_EDGE_EDGE_WIDTH), a < 0) << a;
    }
}

namespace {

// The self-intersection check of a face with the segment lists of its edges.
int check_crossings(Flat_Faces& t, int face_id, double c)
{
    const GCO_Face* face = t.m.rec<GCO_Face>(face_id);
    std::vector<Curve_Segment_List*> lists;
    for (size_t k = 0; k < face_entry_count(face); ++k) {
        if (face->edgeptr[k] <= 0) continue;
        const int curve = t.m.rec<GCO_Edge>(face->edgeptr[k])->curvid;
        Curve_Segment_List* l = nullptr;
        EXPECT_EQ(build_curve_segment_boxes(t.m[curve].entity, t.m.type(curve), &l), 0);
        lists.push_back(l);
    }
    const int rc = check_face_self_intersection(&t.m.b, face_id, lists.data(), c);
    for (Curve_Segment_List* l : lists) free_curve_segment_boxes(l);
    return rc;
}

std::vector<std::vector<double>> all_rows(Model& m, int id, int code)
{
    std::vector<std::vector<double>> rows;
    GCO_Attributes* list = m[id].attributes;
    for (int i = 0; list && i < list->count; ++i) {
        if (list->rows[i].code != code) continue;
        std::vector<double> v;
        for (int k = 0; k < list->rows[i].nvalues; ++k) v.push_back(list->rows[i].values[k].d);
        rows.push_back(v);
    }
    return rows;
}

} // namespace

TEST(CheckFaceSelfIntersection, CrossingsNearApproachesAndSharedVertices)
{
    Flat_Faces t;
    auto curve_of = [&](int face, int position) {
        return 1.0 * t.m.rec<GCO_Edge>(t.m.rec<GCO_Face>(face)->edgeptr[position])->curvid;
    };
    // A bow tie without a vertex where it crosses: one crossing at (1, 0.5),
    // none where neighbouring edges meet.
    const int bow = t.face({{{0, 0}, {2, 1}, {2, 0}, {0, 1}}});
    check_crossings(t, bow, 0.1);
    const auto crossings = all_rows(t.m, bow, ATTR_FACE_SELF_INTERSECT);
    ASSERT_EQ(crossings.size(), 1u);
    EXPECT_EQ(crossings[0][0], curve_of(bow, 0));
    EXPECT_EQ(crossings[0][1], curve_of(bow, 2));
    EXPECT_NEAR(crossings[0][2], 1.0, 1e-6);
    EXPECT_NEAR(crossings[0][3], 0.5, 1e-6);
    EXPECT_TRUE(all_rows(t.m, bow, ATTR_FACE_MIN_WIDTH).empty());

    // A slot 0.05 wide cut into a square: its two sides come within 0.1.
    const int slot = t.face(
        {{{10, 0}, {13, 0}, {13, 2}, {10, 2}, {10, 1.025}, {12, 1.025}, {12, 0.975}, {10, 0.975}}});
    check_crossings(t, slot, 0.1);
    const auto widths = all_rows(t.m, slot, ATTR_FACE_MIN_WIDTH);
    ASSERT_EQ(widths.size(), 1u);
    EXPECT_EQ(widths[0][0], curve_of(slot, 4));
    EXPECT_EQ(widths[0][1], curve_of(slot, 6));
    EXPECT_NEAR(widths[0][2], 0.05, 1e-9);
    EXPECT_TRUE(all_rows(t.m, slot, ATTR_FACE_SELF_INTERSECT).empty());

    // A spike whose two long edges stay within 0.1 of each other from their
    // shared tip to its base: that pair is passed over.
    const int spike = t.face({{{20, 0}, {21, -0.01}, {21, 0.01}}});
    check_crossings(t, spike, 0.1);
    for (const auto& row : all_rows(t.m, spike, ATTR_FACE_MIN_WIDTH))
        EXPECT_FALSE(row[0] == curve_of(spike, 0) && row[1] == curve_of(spike, 2));
    EXPECT_TRUE(all_rows(t.m, spike, ATTR_FACE_SELF_INTERSECT).empty());
    // Fewer than two entries, or no lists: nothing to check.
    EXPECT_EQ(check_face_self_intersection(&t.m.b, spike, nullptr, 0.1), 0);
}

TEST(FindFaceSplitDomains, OnASurfaceClosedInV)
{
    // On the unit cylinder about z (u along z, v the angle): the outer loop
    // runs once round at u = 0 in two halves, then through a triangle at the
    // same vertex. The round part wraps, so only the triangle's sense (in the
    // x dy integral, signed by the wrap in v) decides: split when it runs
    // counter-clockwise in (u, v).
    const double two_pi = 2 * kPi;
    for (bool ccw : {true, false}) {
        Model m;
        const int cyl = m.add(GCO_CYLINDER, surface_test::cylinder(1.0));
        const int V = m.vertex(1, 0, 0), W = m.vertex(-1, 0, 0),
                  P = m.vertex(std::cos(0.3), std::sin(0.3), 1),
                  Q = m.vertex(std::cos(0.3), -std::sin(0.3), 1);
        const int a = m.line_edge(V, W), b = m.line_edge(W, V);
        const int up = m.line_edge(V, ccw ? Q : P), across = m.line_edge(ccw ? Q : P, ccw ? P : Q),
                  down = m.line_edge(ccw ? P : Q, V);
        const int f = m.face(cyl, {5}, {a, b, up, across, down});
        const double s = ccw ? -0.3 : 0.3;
        const double uv[5][4] = {{0, 0, 0, kPi},
                                 {0, kPi, 0, two_pi},
                                 {0, two_pi, 1, two_pi + s},
                                 {1, two_pi + s, 1, two_pi - s},
                                 {1, two_pi - s, 0, two_pi}};
        GCO_Face* face = m.rec<GCO_Face>(f);
        for (int k = 0; k < 5; ++k)
            create_uv_line_pcurve(uv[k][0], uv[k][1], uv[k][2], uv[k][3], &face->edgecurve[k]);
        int second = -1, first = -1, vertex = -1;
        EXPECT_EQ(find_face_split_domains(&m.b, f, &second, &first, &vertex), ccw ? 1 : 0);
        if (!ccw) continue;
        EXPECT_EQ(second, up);
        EXPECT_EQ(first, a);
        EXPECT_EQ(vertex, V);
    }
}
