// Line states of dimension2 sub-texts made plain line numbers, a point turned by a matrix, and the
// growth of a graphics list.
#include "gco/drafting/dim2_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::add_block;
using quillon_test::add_subtext;
using quillon_test::Model;

TEST(ResetTextLineFlags, UpperAndLowerSubtextsBecomeRelativeTheLowerOneLineDown)
{
    struct Case {
        int nlines;
        std::vector<std::pair<int, int>> in; // origin_in_use, nline
        std::vector<std::pair<int, int>> out;
        int nlines_after;
    } cases[] = {
        {2, {{0, 1}, {2, 1}, {3, 2}}, {{0, 1}, {0, 1}, {0, 3}}, 3},
        {5, {{3, 1}}, {{0, 2}}, 5},
        {1, {{1, 1}, {3, 1}}, {{1, 1}, {0, 2}}, 2},
        // A line number at the top of the range stays.
        {1, {{3, INT32_MAX}}, {{0, INT32_MAX}}, INT32_MAX},
        // A text without lines is left alone.
        {0, {{2, 1}, {3, 1}}, {{2, 1}, {3, 1}}, 0},
    };
    for (const auto& c : cases) {
        Model m;
        GCO_Dimension2* d = create_dimension2(0);
        Gco_char_block2* b = add_block(d, 0, 0, 0);
        b->nlines = c.nlines;
        for (auto [use, line] : c.in) {
            GCO_Dim2_Subtext* s = add_subtext(b, {'x'});
            s->origin_in_use = use;
            s->nline = line;
        }
        int id = m.add(GCO_DIMENSION2, d);
        EXPECT_EQ(reset_text_line_flags(m.slots(), id), 0);
        for (size_t k = 0; k < c.out.size(); ++k) {
            EXPECT_EQ(b->stxt[k]->origin_in_use, c.out[k].first) << c.nlines << " " << k;
            EXPECT_EQ(b->stxt[k]->nline, c.out[k].second) << c.nlines << " " << k;
        }
        EXPECT_EQ(b->nlines, c.nlines_after);
    }
}

TEST(ResetTextLineFlags, ASlotOfAnotherKindIsLeftAlone)
{
    Model m;
    int id = m.add(4, nullptr);
    EXPECT_EQ(reset_text_line_flags(m.slots(), id), 0);
}

TEST(ApplyRotationToPoint, TheMatrixTimesThePoint)
{
    Mat3 m;
    rotation_matrix_z(M_PI / 2, &m);
    Vec3 p{1, 2, 3};
    EXPECT_EQ(apply_rotation_to_point(m, &p), 0);
    // Rows (0, 1, 0), (-1, 0, 0), (0, 0, 1) times (1, 2, 3).
    EXPECT_NEAR(p.x, 2.0, 1e-12);
    EXPECT_NEAR(p.y, -1.0, 1e-12);
    EXPECT_NEAR(p.z, 3.0, 1e-12);
    EXPECT_EQ(apply_rotation_to_point(m, nullptr), -1);
}

namespace {

// A dimension holding `held` graphics entries, entry k of type k + 1.
GCO_Dimension2* dimension_holding(int held)
{
    GCO_Dimension2* d = create_dimension2(0);
    if (held > 0)
        d->graphics = static_cast<GCO_Dim2_Graphics**>(
            gco_realloc(nullptr, static_cast<size_t>(held) * sizeof(GCO_Dim2_Graphics*)));
    for (int k = 0; k < held; ++k) {
        d->graphics[k] = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
        d->graphics[k]->type = k + 1;
    }
    d->ngraphics = held;
    return d;
}

} // namespace

// Room for the entries to come (the last slot written, for the sanitizers to see), the held ones
// kept and the count unchanged; a negative count refused with the list as it was.
TEST(GrowDim2Graphics, RoomForMoreWithTheHeldEntriesKept)
{
    struct Case {
        int held, more;
        bool grows;
    } cases[] = {{0, 0, true}, {0, 3, true}, {2, 0, true}, {2, 5, true}, {2, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.held) + " + " + std::to_string(c.more));
        GCO_Dimension2* d = dimension_holding(c.held);
        GCO_Dim2_Graphics** before = d->graphics;
        EXPECT_EQ(grow_dim2_graphics(d, c.more), c.grows);
        EXPECT_EQ(d->ngraphics, c.held);
        if (c.grows) {
            ASSERT_NE(d->graphics, nullptr);
            if (c.more > 0) d->graphics[c.held + c.more - 1] = nullptr;
        } else {
            EXPECT_EQ(d->graphics, before);
        }
        for (int k = 0; k < c.held; ++k) EXPECT_EQ(d->graphics[k]->type, k + 1);
        free_dimension2(&d);
    }
}

// An empty list that is already there, grown by nothing, stays a list of the record's: a request
// of no bytes would have released it under the record.
TEST(GrowDim2Graphics, AnAllocatedEmptyListIsNeverReleased)
{
    GCO_Dimension2* d = dimension_holding(0);
    d->graphics = static_cast<GCO_Dim2_Graphics**>(gco_realloc(nullptr, sizeof(void*)));
    ASSERT_TRUE(grow_dim2_graphics(d, 0));
    ASSERT_NE(d->graphics, nullptr);
    d->graphics[0] = nullptr;
    free_dimension2(&d);
}

TEST(GrowDim2Graphics, RefusedMemoryOrADamagedCountLeavesTheListAsItWas)
{
    GCO_Dimension2* d = dimension_holding(2);
    GCO_Dim2_Graphics** before = d->graphics;
    gco_fail_allocations_after(0);
    EXPECT_FALSE(grow_dim2_graphics(d, 4));
    gco_fail_allocations_after(-1);
    EXPECT_EQ(d->graphics, before);
    d->ngraphics = -1;
    EXPECT_FALSE(grow_dim2_graphics(d, 4));
    EXPECT_EQ(d->graphics, before);
    d->ngraphics = 2;
    free_dimension2(&d);
}

// Appended one at a time, a list of 10^4 graphics moves to a new block a few dozen times at most
// (doubling), not once per entry; every entry stays where it was put.
TEST(GrowDim2Graphics, OneAtATimeTheListMovesLogarithmicallyOften)
{
    GCO_Dimension2* d = dimension_holding(0);
    constexpr long BUDGET = 1L << 30;
    gco_fail_allocations_after(BUDGET);
    constexpr int N = 10000;
    for (int k = 0; k < N; ++k) {
        ASSERT_TRUE(grow_dim2_graphics(d, 1));
        d->graphics[d->ngraphics++] = nullptr;
    }
    const long resizes = BUDGET - gco_allocations_left;
    gco_fail_allocations_after(-1);
    EXPECT_LE(resizes, 40) << "resizes for " << N << " entries";
    EXPECT_EQ(d->ngraphics, N);
    d->ngraphics = 0; // the entries are null: nothing to free but the list
    free_dimension2(&d);
}
