// A reoriented dimension's texts laid out again: the descending sort, the ordering (rows by half
// and whole text heights, left-to-right swaps, links, the dual counts, the last text of each
// kind), and the placement from the extents' top-left corner (rows, running lengths, the
// vertical adjustment with and without a basic tolerance box, the depth, the frames moved, a
// placement without extents, refused calls).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/dimension_stroking/dim_text_layout.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "runtime/messages.h"
#include "tests/support/progress_capture.h"

namespace {

using Texts = std::vector<UF_DRF_draft_aid_text_info_s>;
using Ints = std::vector<int>;

constexpr int V = NX_DIM_TEXT_VALUE, D = NX_DIM_TEXT_DUAL, P = NX_DIM_TEXT_PREFIX,
              A6 = NX_DIM_TEXT_APPENDED, A7 = NX_DIM_TEXT_APPENDED_AFTER;

bool has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

struct Text_Spec {
    int type;
    double x, y;
    double length = 6;
};
Texts texts_of(const std::vector<Text_Spec>& specs, double height = 2)
{
    Texts out;
    for (const Text_Spec& s : specs) {
        UF_DRF_draft_aid_text_info_s t;
        t.text_type = s.type;
        t.origin[0] = s.x;
        t.origin[1] = s.y;
        t.origin[2] = -4; // NX's depth, replaced by the placement
        t.length = s.length;
        t.height = height;
        out.push_back(t);
    }
    return out;
}

// ---- the sort

TEST(Dim_Text_Sort, DescendingWithIndicesStable)
{
    struct Case {
        std::vector<double> values;
        Ints indices;
        std::vector<double> sorted;
        Ints sorted_indices;
    };
    const std::vector<Case> cases = {
        {{3, 1, 2}, {0, 1, 2}, {3, 2, 1}, {0, 2, 1}},
        {{1, 2, 1, 2}, {0, 1, 2, 3}, {2, 2, 1, 1}, {1, 3, 0, 2}}, // equal values keep their order
        {{-1, -5, 4, 0}, {7, 8, 9, 10}, {4, 0, -1, -5}, {9, 10, 7, 8}},
        {{5, 4, 3}, {2, 0, 1}, {5, 4, 3}, {2, 0, 1}},
        {{1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, {5, 4, 3, 2, 1}, {4, 3, 2, 1, 0}},
        {{7}, {3}, {7}, {3}},
    };
    for (Case c : cases) {
        sort_desc_with_index(c.values.data(), c.indices.data(), static_cast<int>(c.values.size()));
        EXPECT_EQ(c.values, c.sorted);
        EXPECT_EQ(c.indices, c.sorted_indices);
    }
    double v[2] = {1, 2};
    int i[2] = {0, 1};
    sort_desc_with_index(v, i, 0);
    sort_desc_with_index(v, i, -3);
    sort_desc_with_index(nullptr, i, 2);
    sort_desc_with_index(v, nullptr, 2);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(i[0], 0);
}

// ---- the ordering

class Dim_Text_Ordering : public ::testing::Test {
protected:
    void SetUp() override { progress_log.debug_on = 1; }
    quillon_test::Progress_Capture capture_;
    const double corner_[3] = {0, 20, 0};
};

TEST_F(Dim_Text_Ordering, RowsOrderLinksAndCounts)
{
    struct Case {
        const char* what;
        std::vector<Text_Spec> texts;
        Ints x_order, link, line_number, y_order;
        int rows, same_row_dual, row_gap_dual;
    };
    // h = 2: a row within 1 in y; a new row number past 2. Expected: x order, link, line
    // numbers, y order; rows, same-row and row-gap dual counts.
    // clang-format off
    const std::vector<Case> cases = {
        {"value left of prefix", {{V, 2, 10}, {P, 20, 10.2}},
         {0, 1}, {0, 0}, {1, 1}, {1, 0}, 1, 0, 0},
        {"prefix right of value, first in NX's order", {{P, 20, 10}, {V, 2, 10.2}},
         {1, 0}, {0, 0}, {1, 1}, {1, 0}, 1, 0, 0},
        {"three on a row, right to left", {{V, 20, 10}, {D, 10, 10}, {P, 0, 10}},
         {2, 1, 0}, {0, 1, 1}, {1, 1, 1}, {0, 1, 2}, 1, 3, 0},
        {"a value and a dual on a row, a text on the next", {{V, 0, 10}, {D, 8, 10.5}, {A6, 0, 5}},
         {0, 1, 2}, {0, 0, -1}, {1, 1, 2}, {1, 0, 2}, 2, 1, 0},
        {"a dual a row below its value", {{V, 0, 10}, {D, 0, 6}},
         {0, 1}, {-1, -1}, {1, 2}, {0, 1}, 2, 0, 1},
        {"half to one height apart: no row mates, one row number", {{V, 0, 10}, {D, 5, 8.5}},
         {0, 1}, {-1, -1}, {1, 1}, {0, 1}, 1, 0, 0},
        {"exactly half a height apart: no row mates", {{V, 5, 10}, {P, 0, 9}},
         {0, 1}, {-1, -1}, {1, 1}, {0, 1}, 1, 0, 0},
        {"exactly a height apart: one row number", {{V, 0, 10}, {A6, 0, 8}},
         {0, 1}, {-1, -1}, {1, 1}, {0, 1}, 1, 0, 0},
        {"three rows, NX's order bottom up", {{A6, 0, 0}, {A7, 0, 5}, {V, 0, 10}},
         {0, 1, 2}, {-1, -1, -1}, {3, 2, 1}, {2, 1, 0}, 3, 0, 0},
        {"one text", {{V, 4, 10}},
         {0}, {-1}, {1}, {0}, 1, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        const Texts texts = texts_of(c.texts);
        Dim_Text_Order o;
        ASSERT_EQ(order_dim_texts(texts.data(), static_cast<int>(texts.size()), corner_, 2, &o), 0)
            << c.what;
        EXPECT_EQ(o.ntexts, static_cast<int>(texts.size())) << c.what;
        EXPECT_EQ(o.x_order, c.x_order) << c.what;
        EXPECT_EQ(o.link, c.link) << c.what;
        EXPECT_EQ(o.line_number, c.line_number) << c.what;
        EXPECT_EQ(o.y_order, c.y_order) << c.what;
        EXPECT_EQ(o.row_count, c.rows) << c.what;
        EXPECT_EQ(o.same_row_dual, c.same_row_dual) << c.what;
        EXPECT_EQ(o.row_gap_dual, c.row_gap_dual) << c.what;
        ASSERT_EQ(o.box_offset.size(), texts.size());
        for (size_t t = 0; t < texts.size(); ++t)
            EXPECT_EQ(o.box_offset[t], std::abs(c.texts[t].x)) << c.what; // corner x 0
    }
}

TEST_F(Dim_Text_Ordering, BoxOffsetsAndLastTextOfEachKind)
{
    // Along the x order (1, 0, 3, 2, 4): the last value text met is 3, the last appended 4.
    const Texts texts =
        texts_of({{V, 9, 10}, {V, 3, 10}, {A7, 9, 0}, {V, 4, 0.5}, {A6, 12, 0}, {P, 5, -10}});
    const double corner[3] = {6, 99, 99};
    Dim_Text_Order o;
    std::string out =
        capture_.written([&] { ASSERT_EQ(order_dim_texts(texts.data(), 6, corner, 2, &o), 0); });
    EXPECT_EQ(o.x_order, (Ints{1, 0, 3, 2, 4, 5}));
    EXPECT_EQ(o.box_offset, (std::vector<double>{3, 3, 3, 2, 6, 1}));
    EXPECT_EQ(o.value_text, 3);
    EXPECT_EQ(o.appended_text, 4);
    EXPECT_EQ(o.prefix_text, 5);
    EXPECT_EQ(o.dual_text, -1);
    EXPECT_EQ(o.line_number, (Ints{1, 1, 2, 2, 2, 3}));
    EXPECT_TRUE(has(out, "Y-coord order :\n 0 1 3 2 4 5\n")) << out;
    EXPECT_TRUE(has(out, "INFO : Re-ordering text in x-order\n")) << out;
    EXPECT_TRUE(has(out, "INFO : Assigning line num in y-order\n")) << out;
    EXPECT_TRUE(has(out, "Text index x-coord order = \n 1 0 3 2 4 5\n")) << out;
    EXPECT_TRUE(has(out, "Text x-offset from  box edge = \n")) << out;
    EXPECT_TRUE(has(out, "Line num (nlines= 3) y-coord order = \n 1 1 2 2 2 3\n")) << out;
}

TEST_F(Dim_Text_Ordering, NoTextAndRefusedCalls)
{
    Dim_Text_Order o;
    const Texts one = texts_of({{V, 1, 1}, {D, 9, 1}});
    ASSERT_EQ(order_dim_texts(one.data(), 2, corner_, 2, &o), 0);
    // Used again with no text: everything as new.
    ASSERT_EQ(order_dim_texts(nullptr, 0, corner_, 2, &o), 0);
    EXPECT_EQ(o.ntexts, 0);
    EXPECT_TRUE(o.x_order.empty() && o.link.empty() && o.line_number.empty() &&
                o.box_offset.empty() && o.y_order.empty());
    EXPECT_EQ(o.row_count, 1);
    EXPECT_EQ(o.same_row_dual, 0);
    EXPECT_EQ(o.value_text, -1);
    EXPECT_EQ(o.dual_text, -1);
    EXPECT_EQ(order_dim_texts(one.data(), 2, corner_, 2, nullptr), -1);
    EXPECT_EQ(order_dim_texts(one.data(), 2, nullptr, 2, &o), -1);
    EXPECT_EQ(order_dim_texts(nullptr, 2, corner_, 2, &o), -1);
    EXPECT_EQ(order_dim_texts(one.data(), -1, corner_, 2, &o), -1);
}

// ---- the placement

class Dim_Text_Placing : public ::testing::Test {
protected:
    void SetUp() override
    {
        progress_log.debug_on = 1;
        d_ = create_dimension2(0);
        ASSERT_NE(d_, nullptr);
        Gco_char_block2* block = create_dim2_text(0);
        ASSERT_NE(block, nullptr);
        block->origin = {0, 0, 3};
        d_->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        d_->text[0] = block;
        d_->ntext = 1;
        // Extents 30 x 10 with the top-left corner at (100, 50); the box vector's z 0.5.
        const double e[8] = {100, 40, 130, 40, 100, 50, 130, 50};
        for (int i = 0; i < 8; ++i) place_.extents[i] = e[i];
        place_.extents_set = true;
        place_.h = 2;
        place_.box_vector_z = 0.5;
        place_.box_length = 30;
        place_.box_height = 20;
    }
    void TearDown() override { free_dimension2(&d_); }

    // The texts ordered as NX gives them in the annotation's orientation, then placed.
    int lay_out(Texts* texts, const double corner[3] = nullptr)
    {
        static const double kCorner[3] = {0, 20, 0};
        const int n = static_cast<int>(texts->size());
        EXPECT_EQ(order_dim_texts(texts->data(), n, corner ? corner : kCorner, place_.h, &order_),
                  0);
        return place_reoriented_dim_texts(d_, texts->data(), n, order_, place_);
    }
    std::vector<int> add_lines(int role, const std::vector<Dim2_Line>& lines)
    {
        std::vector<int> out;
        for (const Dim2_Line& l : lines) {
            GCO_Dim2_Graphics* g = append_dim2_graphic(d_, role, DIM2_GEOM_LINE, {});
            EXPECT_NE(g, nullptr);
            g->dim_graphics.dim_line = l;
            out.push_back(d_->ngraphics - 1);
        }
        return out;
    }
    std::vector<int> add_box(double x0, double y0, double x1, double y1)
    {
        return add_lines(DIM2_ROLE_BASIC_TOL, {{{x0, y0}, {x1, y0}},
                                               {{x1, y0}, {x1, y1}},
                                               {{x1, y1}, {x0, y1}},
                                               {{x0, y1}, {x0, y0}}});
    }
    std::vector<int> add_brackets(double x0, double y0, double x1, double y1)
    {
        return add_lines(DIM2_ROLE_DUAL_BRACKET, {{{x0, y0}, {x0, y1}},
                                                  {{x0, y0}, {x0 + 1, y0}},
                                                  {{x0, y1}, {x0 + 1, y1}},
                                                  {{x1, y0}, {x1, y1}},
                                                  {{x1 - 1, y0}, {x1, y0}},
                                                  {{x1 - 1, y1}, {x1, y1}}});
    }
    Dim2_Line line(int i) const { return d_->graphics[i]->dim_graphics.dim_line; }

    quillon_test::Progress_Capture capture_;
    GCO_Dimension2* d_ = nullptr;
    Dim_Text_Order order_;
    Dim_Text_Placement place_;
};

// A value text and a prefix text on one row, the value on the left: both a height below the top;
// the value at xmin plus its box offset, the prefix after its length and 0.3 h; depth the text
// record's plus the box vector's.
TEST_F(Dim_Text_Placing, ValueAndPrefixOnOneRow)
{
    for (bool prefix_first : {false, true}) {
        Texts texts = prefix_first ? texts_of({{P, 9, 5.2, 4}, {V, 1, 5, 6}})
                                   : texts_of({{V, 1, 5, 6}, {P, 9, 5.2, 4}});
        const int v = prefix_first ? 1 : 0, p = 1 - v;
        ASSERT_EQ(lay_out(&texts), 0);
        EXPECT_DOUBLE_EQ(texts[v].origin[0], 101);
        EXPECT_DOUBLE_EQ(texts[p].origin[0], 101 + 6 + 0.6);
        for (const auto& t : texts) {
            EXPECT_DOUBLE_EQ(t.origin[1], 48);
            EXPECT_DOUBLE_EQ(t.origin[2], 3.5);
        }
    }
}

// Two appended texts on two rows and neither value nor prefix: no vertical adjustment; the lower
// 2.5 h below the top, each row from its own box offset.
TEST_F(Dim_Text_Placing, TwoRowsWithoutBaseText)
{
    Texts texts = texts_of({{A6, 3, 10}, {A6, 7, 4}});
    std::string out = capture_.written([&] { ASSERT_EQ(lay_out(&texts), 0); });
    EXPECT_DOUBLE_EQ(texts[0].origin[1], 48);
    EXPECT_DOUBLE_EQ(texts[1].origin[1], 45);
    EXPECT_DOUBLE_EQ(texts[0].origin[0], 103);
    EXPECT_DOUBLE_EQ(texts[1].origin[0], 107);
    EXPECT_FALSE(has(out, "INFO : Y adj = :-\n")) << out;
    EXPECT_TRUE(has(out, "INFO : Nun Text = 2\n")) << out;
    EXPECT_TRUE(has(out, "INFO : xoffset for text 1 (1) = 7.000000 (cum_text_len = 0.000000)\n"))
        << out;
}

TEST_F(Dim_Text_Placing, OneTextHasNoVerticalAdjustment)
{
    Texts texts = texts_of({{V, 4, 10}});
    texts[0].angle = 0.25;
    std::string out = capture_.written([&] { ASSERT_EQ(lay_out(&texts), 0); });
    EXPECT_DOUBLE_EQ(texts[0].origin[0], 104);
    EXPECT_DOUBLE_EQ(texts[0].origin[1], 48);
    EXPECT_FALSE(has(out, "INFO : Y adj = :-\n")) << out;
    EXPECT_TRUE(has(out, "INFO : Dim info text angle = 0.250000\n")) << out;
    EXPECT_TRUE(has(out, "INFO : (after) text 0 (0), org (104.000000 48.000000 3.500000)\n"))
        << out;
}

// The vertical adjustment: the base text (prefix, else value) and its row at the top, the others
// where NX put them below it, or, with a basic tolerance box and an appended text but no dual,
// the box's height less h / 1.33 below it (less h more).
TEST_F(Dim_Text_Placing, VerticalAdjustmentKeepsDistancesToTheBaseText)
{
    struct Case {
        const char* what;
        std::vector<Text_Spec> texts;
        bool box;
        double h;
        std::vector<double> y;
    };
    const std::vector<Case> cases = {
        // Without a box the appended text keeps NX's 3.5 below the value text.
        {"value over appended, no box", {{V, 0, 10}, {A6, 0, 6.5}}, false, 2, {48, 44.5}},
        {"prefix is the base", {{V, 0, 2}, {P, 8, 10}, {A6, 0, 7}}, false, 2, {40, 48, 45}},
        // h 2.66: the box 4 high gives g = 4 - 2 = 2, the appended text 10 + 2 - 6 - 2.66 below.
        {"value over appended, box 4 high",
         {{V, 0, 10}, {A6, 0, 6}},
         true,
         2.66,
         {50 - 2.66, 50 - 2.66 - 3.34}},
        // The same box with a dual text gives no gap.
        {"a dual text: no box gap",
         {{V, 0, 10}, {D, 0, 6}, {A6, 0, 3}},
         true,
         2.66,
         {50 - 2.66, 50 - 2.66 - 4, 50 - 2.66 - 7}},
        // The base text on row 2 moves by the gap itself, and the text above it follows the base
        // text as it then stands: the base's row y, then the text above at base + 4.66, the base
        // at base - 2.
        {"base on the second row",
         {{A6, 0, 10}, {V, 0, 6}},
         true,
         2.66,
         {50 - 2.5 * 2.66 + 4.66, 50 - 2.5 * 2.66 - 2}},
    };
    for (const Case& c : cases) {
        GCO_Dimension2* keep = d_;
        d_ = copy_dimension2(&keep);
        std::vector<int> box;
        if (c.box) box = add_box(200, 0, 210, 4);
        place_.basic_count = static_cast<int>(box.size());
        place_.basic_list = box.empty() ? nullptr : box.data();
        place_.h = c.h;
        Texts texts = texts_of(c.texts, c.h);
        std::string out = capture_.written([&] { ASSERT_EQ(lay_out(&texts), 0) << c.what; });
        EXPECT_TRUE(has(out, "INFO : Y adj = :-\n")) << c.what;
        EXPECT_TRUE(has(out, "=> (after y_adj) text 0 (")) << c.what;
        for (size_t t = 0; t < texts.size(); ++t)
            EXPECT_NEAR(texts[t].origin[1], c.y[t], 1e-9) << c.what << " text " << t;
        free_dimension2(&d_);
        d_ = keep;
    }
}

// The basic tolerance box follows its reference text (the value text here) once it is placed: a
// box 10 x 4 at (0, 0) moves right by the text's new x less h and down by its y plus h / 3.
TEST_F(Dim_Text_Placing, BasicToleranceBoxFollowsTheTexts)
{
    std::vector<int> box = add_box(0, 0, 10, 4);
    place_.basic_count = 4;
    place_.basic_list = box.data();
    Texts texts = texts_of({{V, 0, 10}, {A6, 0, 6.5}});
    ASSERT_EQ(lay_out(&texts), 0);
    // The value text at (100, 48), h 2 (its height 2).
    EXPECT_DOUBLE_EQ(line(box[0]).start.x, 98);
    EXPECT_DOUBLE_EQ(line(box[0]).end.x, 108);
    EXPECT_NEAR(line(box[0]).start.y, -(48 + 2.0 / 3), 1e-9);
    EXPECT_NEAR(line(box[2]).start.y, 4 - (48 + 2.0 / 3), 1e-9);
}

TEST_F(Dim_Text_Placing, BasicToleranceBoxStaysWithoutAppendedText)
{
    std::vector<int> box = add_box(0, 0, 10, 4);
    place_.basic_count = 4;
    place_.basic_list = box.data();
    Texts texts = texts_of({{V, 0, 10}, {P, 8, 10}});
    ASSERT_EQ(lay_out(&texts), 0);
    EXPECT_EQ(line(box[0]).start.x, 0);
    EXPECT_EQ(line(box[0]).start.y, 0);
    EXPECT_EQ(line(box[2]).start.y, 4);
}

// Five basic tolerance lines: the count error, no line moved; the texts are still placed.
TEST_F(Dim_Text_Placing, FiveBasicToleranceLinesMoveNothing)
{
    std::vector<int> box = add_box(0, 0, 10, 4);
    box.push_back(add_lines(DIM2_ROLE_BASIC_TOL, {{{0, 2}, {10, 2}}})[0]);
    place_.basic_count = 5;
    place_.basic_list = box.data();
    Texts texts = texts_of({{V, 0, 10}, {A6, 0, 6.5}});
    std::vector<Dim2_Line> before;
    for (int i : box) before.push_back(line(i));
    std::string out = capture_.written([&] { ASSERT_EQ(lay_out(&texts), 0); });
    EXPECT_TRUE(has(out, "ERROR: Unexpected dim2 basic tol graphics (5 - 4 expected)\n")) << out;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(line(box[i]).start.x, before[i].start.x);
        EXPECT_EQ(line(box[i]).start.y, before[i].start.y);
        EXPECT_EQ(line(box[i]).end.x, before[i].end.x);
        EXPECT_EQ(line(box[i]).end.y, before[i].end.y);
    }
    EXPECT_DOUBLE_EQ(texts[0].origin[1], 48);
}

// The dual brackets follow the dual text along the flipped axes when a dual text shares a row
// with another text, or has a row to itself; not when it sits between the two.
TEST_F(Dim_Text_Placing, DualBracketsFollowTheDualText)
{
    struct Case {
        const char* what;
        std::vector<Text_Spec> texts;
        int x_flip, y_flip;
        double dx, dy;
    };
    // The dual text lands at (106.6, 48) on its value's row, or at (100, 44) on a row of its own
    // (its box offset 0, NX's 4 below the value text at 48).
    const std::vector<Case> cases = {
        {"on the value's row, Y flip", {{V, 0, 10}, {D, 8, 10}}, 0, 1, 0, -(48 + 0.6)},
        {"on the value's row, X flip", {{V, 0, 10}, {D, 8, 10}}, 1, 0, 106.6 - 7 - 1, 0},
        {"a row of its own, both flips", {{V, 0, 10}, {D, 0, 6}}, 1, 1, 100 - 7 - 1, -(44 + 0.6)},
        {"neither a row mate nor a row apart", {{V, 0, 10}, {D, 8, 8.5}}, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        GCO_Dimension2* keep = d_;
        d_ = copy_dimension2(&keep);
        std::vector<int> k = add_brackets(7, 0, 13, 4);
        place_.dual_count = 6;
        place_.dual_list = k.data();
        place_.x_flip = c.x_flip;
        place_.y_flip = c.y_flip;
        Texts texts = texts_of(c.texts);
        ASSERT_EQ(lay_out(&texts), 0) << c.what;
        EXPECT_NEAR(line(k[0]).start.x - 7, c.dx, 1e-9) << c.what;
        EXPECT_NEAR(line(k[0]).start.y, c.dy, 1e-9) << c.what;
        EXPECT_NEAR(line(k[5]).end.y - 4, c.dy, 1e-9) << c.what;
        free_dimension2(&d_);
        d_ = keep;
    }
}

TEST_F(Dim_Text_Placing, WithoutExtentsNXsOriginsStay)
{
    std::vector<int> box = add_box(0, 0, 10, 4);
    place_.basic_count = 4;
    place_.basic_list = box.data();
    place_.extents_set = false;
    Texts texts = texts_of({{V, 3, 10}, {A6, 1, 6}});
    ASSERT_EQ(lay_out(&texts), 0);
    EXPECT_EQ(texts[0].origin[0], 3);
    EXPECT_EQ(texts[0].origin[1], 10);
    EXPECT_EQ(texts[0].origin[2], -4);
    EXPECT_EQ(texts[1].origin[1], 6);
    EXPECT_EQ(line(box[0]).start.x, 0);
    EXPECT_EQ(line(box[0]).start.y, 0);
}

TEST_F(Dim_Text_Placing, RefusedCallsChangeNothing)
{
    Texts texts = texts_of({{V, 3, 10}, {A6, 1, 6}});
    ASSERT_EQ(order_dim_texts(texts.data(), 2, place_.extents, 2, &order_), 0);
    EXPECT_EQ(place_reoriented_dim_texts(nullptr, texts.data(), 2, order_, place_), -1);
    EXPECT_EQ(place_reoriented_dim_texts(d_, nullptr, 2, order_, place_), -1);
    EXPECT_EQ(place_reoriented_dim_texts(d_, texts.data(), 1, order_, place_), -1);
    EXPECT_EQ(place_reoriented_dim_texts(d_, texts.data(), -1, order_, place_), -1);
    struct Damage {
        const char* what;
        void (*apply)(Dim_Text_Order*);
    };
    const std::vector<Damage> damages = {
        {"x order index", [](Dim_Text_Order* o) { o->x_order[1] = 2; }},
        {"y order index", [](Dim_Text_Order* o) { o->y_order[0] = -1; }},
        {"short link", [](Dim_Text_Order* o) { o->link.pop_back(); }},
        {"short line numbers", [](Dim_Text_Order* o) { o->line_number.pop_back(); }},
        {"short offsets", [](Dim_Text_Order* o) { o->box_offset.pop_back(); }},
        {"kind index", [](Dim_Text_Order* o) { o->appended_text = 2; }},
        {"kind below -1", [](Dim_Text_Order* o) { o->dual_text = -2; }},
    };
    for (const Damage& damage : damages) {
        Dim_Text_Order o = order_;
        damage.apply(&o);
        EXPECT_EQ(place_reoriented_dim_texts(d_, texts.data(), 2, o, place_), -1) << damage.what;
    }
    // No text record to take the depth from.
    free_dimension2_text(&d_->text[0]);
    d_->ntext = 0;
    EXPECT_EQ(place_reoriented_dim_texts(d_, texts.data(), 2, order_, place_), -1);
    EXPECT_EQ(texts[0].origin[0], 3);
    EXPECT_EQ(texts[1].origin[1], 6);
    // No text at all: nothing to place.
    Dim_Text_Order none;
    ASSERT_EQ(order_dim_texts(nullptr, 0, place_.extents, 2, &none), 0);
    EXPECT_EQ(place_reoriented_dim_texts(d_, nullptr, 0, none, place_), 0);
}

} // namespace
