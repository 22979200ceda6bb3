#include "geometry/face_prep/cell_face_tracing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Log_Capture;

// A band round a surface closed in u (u 0..2, v 0..4) between v = 1 and v = 3, its two circles
// split at the seam and the mid line: b1 (0,1)-(1,1) and b2 (1,1)-(2,1) going +u, t2 (2,3)-(1,3)
// and t1 (1,3)-(0,3) going -u.
Cell_Use_Codes band()
{
    Cell_Use_Codes u;
    u.n = 4;
    u.closure = 1;
    u.lines = make_split_lines(UvBox{0, 0, 2, 4});
    u.cells = {1, 2, 2, 1};
    u.start_code = {1, 3, 5, 3};
    u.start_param = {1, 1, 3, 3};
    u.end_code = {3, 5, 3, 1};
    u.end_param = {1, 1, 3, 3};
    u.used.assign(4, 0);
    return u;
}

TEST(SplitFaceLoops, BandGivesOneLoopPerHalfWithTwoBoundaryEdgesEach)
{
    Cell_Use_Codes u = band();
    std::vector<int> loop;
    int edges = 0;
    ASSERT_EQ(trace_split_face_loop(0, &u, &loop, &edges), 0);
    EXPECT_EQ(loop, (std::vector<int>{0, 3}));
    EXPECT_EQ(edges, 2);
    ASSERT_EQ(trace_split_face_loop(1, &u, &loop, &edges), 0);
    EXPECT_EQ(loop, (std::vector<int>{1, 2}));
    EXPECT_EQ(edges, 2);
    EXPECT_EQ(u.used, (std::vector<int>{1, 1, 1, 1}));
}

TEST(SplitFaceLoops, AStartOnTheGapIsLinkedWithoutEdges)
{
    // b1 ends on the mid line where another cell-1 use starts: no edge needed; the two are
    // linked from then on.
    Cell_Use_Codes u = band();
    u.start_code[3] = 3;
    u.start_param[3] = 1.0 + 1e-9;
    int next = -1, edges = -1;
    ASSERT_EQ(find_next_boundary_edge(3, 1.0, 1, u, &next, &edges), 0);
    EXPECT_EQ(next, 3);
    EXPECT_EQ(edges, 0);
    // Nothing ahead and nothing at the gap: unlinked.
    Cell_Use_Codes lone = band();
    lone.start_code[3] = 0;
    Log_Capture log;
    std::vector<int> loop;
    EXPECT_EQ(trace_split_face_loop(0, &lone, &loop, &edges), -1);
    EXPECT_EQ(log.text(), "Error in split face assembly - unlinked gap in boundary\n");
}

TEST(FreeEdgeChains, ChainBetweenCornersAndTheSideRecords)
{
    const int32_t corners[4] = {10, 11, 12, 13};
    std::vector<Free_Edge_Record> r = {{10, 20, 1, 7, 2}, {20, 11, 1, 8, 2}, {11, 13, 1, 9, 3}};
    std::vector<int> chain;
    int B = -1, A = -1;
    ASSERT_EQ(trace_free_edge_corners(0, r, corners, &chain, &B, &A), 0);
    EXPECT_EQ(chain, (std::vector<int>{1, 0}));
    EXPECT_EQ(B, 1);
    EXPECT_EQ(A, 0);
    std::vector<int> found;
    ASSERT_EQ(collect_free_edges_on_side(1, 0, -1, 2, r, corners, &found), 0);
    EXPECT_EQ(found, (std::vector<int>{1, 0}));
    // A chain that never reaches a corner forward.
    std::vector<Free_Edge_Record> open = {{10, 20, 1, 7, 2}};
    Log_Capture log;
    EXPECT_EQ(trace_free_edge_corners(0, open, corners, &chain, &B, &A), -1);
    EXPECT_EQ(log.text(), "Error in trace of free edge - no initial corner located\n");
}

} // namespace
