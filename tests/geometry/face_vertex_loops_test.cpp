#include "geometry/face_vertex_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/curve_records.h"
#include "gco/topology_records.h"
#include "tests/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::uv_line;

// A face record of (u,v) loops given by their corners; edge ids 1, 2, ... in order.
GCO_Face* loops_face(const std::vector<std::vector<std::pair<double, double>>>& loops)
{
    std::vector<int> nedges, ids;
    for (const auto& l : loops) {
        nedges.push_back(static_cast<int>(l.size()));
        for (size_t k = 0; k < l.size(); ++k) ids.push_back(static_cast<int>(ids.size()) + 1);
    }
    GCO_Face* f = surface_test::make_face(1, nedges, ids);
    int k = 0;
    for (const auto& l : loops)
        for (size_t i = 0; i < l.size(); ++i, ++k) {
            const auto a = l[i], b = l[(i + 1) % l.size()];
            f->edgecurve[k] = uv_line(a.first, a.second, b.first, b.second);
        }
    return f;
}

TEST(FaceVertexLoops, OuterDomainMovedFirst)
{
    // A clockwise hole listed before the counter-clockwise outer square.
    GCO_Face* f = loops_face({{{1, 1}, {1, 2}, {2, 2}, {2, 1}}, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}});
    const UvBox box{0, 0, 4, 4};
    ASSERT_EQ(move_outer_domain_first(f, 0, 0, box), 0);
    EXPECT_EQ(std::vector<int>(f->edgeptr, f->edgeptr + 8),
              (std::vector<int>{5, 6, 7, 8, 1, 2, 3, 4}));
    EXPECT_EQ(f->nedges[0], 4);
    EXPECT_NEAR(f->edgecurve[0]->points[0] + f->edgecurve[0]->origin.x, 0.0, 1e-12);
    // Already first: nothing changes.
    ASSERT_EQ(move_outer_domain_first(f, 0, 0, box), 0);
    EXPECT_EQ(f->edgeptr[0], 5);
    free_face(&f);
}

TEST(FaceVertexLoops, CurvesJoinedAcrossTheSeamOrReported)
{
    // Closed in u with period 4: the second curve starts a period away from where the first ends.
    GCO_Face* f = loops_face({{{1, 0}, {3, 0}}});
    GCO_Pcurve* second = f->edgecurve[1];
    second->origin.x -= 4.0; // now runs (-1, 0) to (-3, 0)
    const UvBox box{0, 0, 4, 1};
    ASSERT_EQ(join_face_curves_across_seams(f, 1, 0, box), 0);
    EXPECT_NEAR(second->points[0] + second->origin.x, 3.0, 1e-12);
    free_face(&f);
    // A loop that still wraps once round the period.
    GCO_Face* g = loops_face({{{0, 0.5}, {2, 0.5}}});
    free_pcurve(&g->edgecurve[1]);
    g->edgecurve[1] = uv_line(2, 0.5, 4, 0.5);
    surface_test::Log_Capture log;
    EXPECT_EQ(join_face_curves_across_seams(g, 1, 0, box), -1);
    EXPECT_EQ(log.text(), "Error - disconnected face edges\n");
    free_face(&g);
}

} // namespace
