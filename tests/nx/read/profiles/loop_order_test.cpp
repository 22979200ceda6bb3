// The outer loop put first: the loops before it follow, then those after it, each keeping its
// curves' order; anything but one outer loop leaves the profile as it is.
#include <gtest/gtest.h>

#include <vector>

#include "nx/read/profiles/loop_order.h"

namespace {

TEST(Loop_Order, OuterLoopFirstThenTheOthersInTheirOrder)
{
    struct Case {
        const char* name;
        std::vector<int> curves;
        std::vector<int> counts;
        std::vector<bool> outer;
        std::vector<int> want_curves;
        std::vector<int> want_counts;
        int outers;
    };
    const Case cases[] = {
        {"second of two",
         {1, 2, 3, 4, 5, 6, 7},
         {4, 3},
         {false, true},
         {5, 6, 7, 1, 2, 3, 4},
         {3, 4},
         1},
        {"third of three",
         {1, 2, 3, 4, 5, 6},
         {1, 2, 3},
         {false, false, true},
         {4, 5, 6, 1, 2, 3},
         {3, 1, 2},
         1},
        {"second of three",
         {1, 2, 3, 4, 5, 6},
         {1, 2, 3},
         {false, true, false},
         {2, 3, 1, 4, 5, 6},
         {2, 1, 3},
         1},
        {"already first", {1, 2, 3}, {2, 1}, {true, false}, {1, 2, 3}, {2, 1}, 1},
        {"two outer", {1, 2, 3}, {2, 1}, {true, true}, {1, 2, 3}, {2, 1}, 2},
        {"none outer", {1, 2, 3}, {2, 1}, {false, false}, {1, 2, 3}, {2, 1}, 0},
        // Counts that claim more curves than there are: cut at the end, never read past it.
        {"counts past the curves", {1, 2, 3}, {2, 4}, {false, true}, {3, 1, 2}, {1, 2}, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<int> curves = k.curves, counts = k.counts;
        EXPECT_EQ(outer_loop_first(&curves, &counts, k.outer), k.outers);
        EXPECT_EQ(curves, k.want_curves);
        EXPECT_EQ(counts, k.want_counts);
    }
}

} // namespace
