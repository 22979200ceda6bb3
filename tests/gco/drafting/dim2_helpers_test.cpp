// Line states of dimension2 sub-texts made plain line numbers, and a point turned by a matrix.
#include "gco/drafting/dim2_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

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
