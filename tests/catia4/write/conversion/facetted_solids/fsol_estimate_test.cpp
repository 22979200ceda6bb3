#include <gtest/gtest.h>

#include "catia4/write/conversion/facetted_solids/fsol_building.h"
#include "gco/store/gco_header.h"
#include "tests/catia4/write/conversion/facetted_solids/fsol_test_support.h"

namespace {

using namespace fsol_test;

// Face and solid-edge records by hand: edges with point counts, faces of loops of edges; each
// edge's first and second face are the faces that list it, in order.
struct Records {
    std::vector<Face_Ogl_Record> faces;
    std::vector<Solid_Edge_Ogl_Record> edges;
    std::vector<std::vector<int32_t>> lists, counts;
    surface_test::Block block{4};

    int edge(int npts)
    {
        Solid_Edge_Ogl_Record e{};
        e.npts = npts;
        e.face_index[0] = e.face_index[1] = -1;
        edges.push_back(e);
        return static_cast<int>(edges.size()) - 1;
    }
    int face(int type, const std::vector<std::vector<int>>& loops)
    {
        const int index = static_cast<int>(faces.size());
        counts.emplace_back();
        lists.emplace_back();
        std::vector<int32_t> solid;
        for (const auto& l : loops) {
            counts.back().push_back(static_cast<int32_t>(l.size()));
            for (int e : l) {
                lists.back().push_back(1000 + e); // gco ids outside the block
                solid.push_back(e);
                int32_t* side =
                    edges[e].face_index[0] < 0 ? &edges[e].face_index[0] : &edges[e].face_index[1];
                *side = index;
            }
        }
        lists.back().insert(lists.back().end(), solid.begin(), solid.end());
        Face_Ogl_Record f{};
        f.surface_type = type;
        f.dirn = 1;
        f.ndom = static_cast<int32_t>(loops.size());
        faces.push_back(f);
        for (size_t k = 0; k < faces.size(); ++k) {
            faces[k].nedges = counts[k].data();
            faces[k].edge_list = lists[k].data();
        }
        return index;
    }
    std::vector<int> solid_edges(int f) const
    {
        const int K = face_record_edge_count(&faces[f]);
        return std::vector<int>(faces[f].edge_list + K, faces[f].edge_list + 2 * K);
    }
    std::vector<int> targets() const
    {
        std::vector<int> t;
        for (const auto& e : edges) t.push_back(e.npts2);
        return t;
    }
    void estimate(int* points, int* facets)
    {
        estimate_facetted_solid_size_catia(&block.b, static_cast<int>(edges.size()),
                                           static_cast<int>(faces.size()), edges.data(),
                                           faces.data(), 0.01, points, facets);
    }
};

TEST(FsolEstimate, TwoEdgeFaceTakesTheLargerCountAtLeastThree)
{
    const int cases[2][4] = {{2, 5, 5, 3}, {2, 2, 3, 2}}; // counts, then count and points added
    for (const auto& c : cases) {
        Records r;
        const int a = r.edge(c[0]), b = r.edge(c[1]);
        r.face(GCO_CYLINDER, {{a, b}});
        EXPECT_EQ(match_two_edge_face_counts(&r.faces[0], r.edges.data()), c[3]);
        EXPECT_EQ(r.edges[a].npts, c[2]);
        EXPECT_EQ(r.edges[b].npts, c[2]);
    }
}

TEST(FsolEstimate, TriangleFaceEdgesRotateToTheClosestPair)
{
    const int cases[3][6] = {{9, 5, 4, 5, 4, 9}, {5, 4, 9, 5, 4, 9}, {4, 9, 5, 5, 4, 9}};
    for (const auto& c : cases) {
        Records r;
        const int e0 = r.edge(c[0]), e1 = r.edge(c[1]), e2 = r.edge(c[2]);
        r.face(GCO_CYLINDER, {{e0, e1, e2}});
        order_triangle_face_edges(&r.faces[0], r.edges.data());
        std::vector<int> got;
        for (int e : r.solid_edges(0)) got.push_back(r.edges[e].npts);
        EXPECT_EQ(got, (std::vector<int>{c[3], c[4], c[5]}));
        // The gco id half turns with the index half.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(r.faces[0].edge_list[k], 1000 + r.solid_edges(0)[k]);
    }
}

TEST(FsolEstimate, RingOfFourEdgeFacesClosesOnTheSecondEdge)
{
    // Three faces round a band: face i has bottom b_i, side s_(i+1), top t_i, side s_i.
    Records r;
    const int s[3] = {r.edge(3), r.edge(7), r.edge(5)};
    int b[3], t[3];
    for (int i = 0; i < 3; ++i) b[i] = r.edge(4), t[i] = r.edge(6);
    for (int i = 0; i < 3; ++i) r.face(GCO_CYLINDER, {{b[i], s[(i + 1) % 3], t[i], s[i]}});
    // Sides: the walk from s_1 across faces 1 and 2 comes back to s_0; every side takes 7.
    EXPECT_EQ(equalise_edge_chain_counts(r.faces.data(), r.edges.data(), 0, s[1], s[0], 9), 4 + 2);
    for (int e : s) EXPECT_EQ(r.edges[e].npts2, 7);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.edges[b[i]].npts2, 0);
    // A pair already counted is not walked again.
    EXPECT_EQ(equalise_edge_chain_counts(r.faces.data(), r.edges.data(), 1, s[2], s[1], 9), 0);
}

TEST(FsolEstimate, ChainThatStopsShortAddsTheSecondEdgesCount)
{
    // As written, step 4 raises m by e2's count: 4 + 6 = 10 on both.
    Records r;
    const int bottom = r.edge(4), side0 = r.edge(3), top = r.edge(6), side1 = r.edge(3);
    r.face(GCO_CYLINDER, {{bottom, side1, top, side0}});
    EXPECT_EQ(equalise_edge_chain_counts(r.faces.data(), r.edges.data(), 0, bottom, top, 9),
              (10 - 4) + (10 - 6));
    EXPECT_EQ(r.edges[bottom].npts2, 10);
    EXPECT_EQ(r.edges[top].npts2, 10);
}

TEST(FsolEstimate, ChainStopsAtPlanesHolesAndFiveEdgeFaces)
{
    struct Across {
        const char* name;
        int type;
        int loops; // the neighbour's loops: 1, or 2 for a hole
        int edges; // edges of its first loop
        bool goes_on;
    };
    const Across cases[] = {{"plane", GCO_PLANE, 1, 4, false},
                            {"hole", GCO_CYLINDER, 2, 4, false},
                            {"five edges", GCO_CYLINDER, 1, 5, false},
                            {"three edges", GCO_CYLINDER, 1, 3, true}};
    for (const Across& c : cases) {
        Records r;
        const int e = r.edge(4), other = r.edge(4);
        r.face(GCO_CYLINDER, {{e, r.edge(2), other, r.edge(2)}});
        std::vector<int> loop{e};
        for (int k = 1; k < c.edges; ++k) loop.push_back(r.edge(2));
        std::vector<std::vector<int>> loops{loop};
        if (c.loops == 2) loops.push_back({r.edge(2), r.edge(2)});
        r.face(c.type, loops);
        int g = -1, o = -1;
        EXPECT_EQ(opposite_edge_across_face(r.faces.data(), r.edges.data(), 0, e, &g, &o),
                  c.goes_on)
            << c.name;
        if (c.goes_on) {
            EXPECT_EQ(o, loop[1]) << c.name;
        }
    }
}

TEST(FsolEstimate, PlaneFaceCountsOneFacetWhateverItsLoops)
{
    Records r;
    r.face(GCO_PLANE, {{r.edge(9), r.edge(9), r.edge(9)}, {r.edge(5), r.edge(5)}});
    int points = 33, facets = 0;
    r.estimate(&points, &facets);
    EXPECT_EQ(facets, 1);
    EXPECT_EQ(points, 33);
}

// A 3-edge face whose chain of its first two edges (50 and 51 points, no neighbours) makes both
// 101, and whose base has c points: (101 - 1) (c - 1) x 2 facets. And a six-edge face of 3-point
// edges on an nu x nv grid: 2 nu nv + 36 facets.
void cap_case(int c, int nv, int expect_facets, bool reported)
{
    Records r;
    r.face(GCO_CYLINDER, {{r.edge(50), r.edge(51), r.edge(c)}});
    std::vector<int> six;
    for (int k = 0; k < 6; ++k) six.push_back(r.edge(3));
    r.face(GCO_CYLINDER, {six});
    r.faces[1].nuvals = 2;
    r.faces[1].nvvals = nv;
    int points = 0, facets = 0;
    Log_Capture log;
    r.estimate(&points, &facets);
    EXPECT_EQ(facets, expect_facets);
    EXPECT_EQ(log.has("tn1 "), reported) << log.text();
    EXPECT_EQ(r.edges[0].npts2, 101);
    EXPECT_EQ(r.edges[1].npts2, 101);
    // Points: 101 added by the chain, (101 - 2)(c - 2) rows, 2 + nv + 2 x 12 - 4 grid.
    EXPECT_EQ(points, 101 + 99 * (c - 2) + 2 + nv + 24 - 4);
}

TEST(FsolEstimate, FacetEstimateIsCappedWhenTheGridFacesAreFew)
{
    // 20000 from the 3-edge face, 40000 from the grid face: 60000 becomes 50000.
    cap_case(101, 9991, 50000, false);
}

TEST(FsolEstimate, LargeGridShareKeepsTheEstimateAndReportsTheGroups)
{
    // 30000 rows of 2 facets and 60000 from the grid face: 120000 stays, with the group line.
    Records r;
    r.face(GCO_CYLINDER, {{r.edge(75), r.edge(76), r.edge(201)}});
    std::vector<int> six;
    for (int k = 0; k < 6; ++k) six.push_back(r.edge(3));
    r.face(GCO_CYLINDER, {six});
    r.faces[1].nuvals = 2;
    r.faces[1].nvvals = 14991;
    int points = 0, facets = 0;
    Log_Capture log;
    r.estimate(&points, &facets);
    EXPECT_EQ(facets, 120000);
    EXPECT_TRUE(log.has("tn1 60000 tn2 0 tn3 60000 tn4 0 - 120000\n")) << log.text();
}

TEST(FsolEstimate, TargetsOfAnEarlierAttemptAreCleared)
{
    Records r;
    const int e = r.edge(4);
    r.face(GCO_PLANE, {{e, r.edge(4), r.edge(4)}});
    r.edges[e].npts2 = 40;
    int points = 0, facets = 0;
    r.estimate(&points, &facets);
    // The plane's pair (0, 1) is walked afresh: 4 + 4.
    EXPECT_EQ(r.edges[e].npts2, 8);
}

} // namespace
