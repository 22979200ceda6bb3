// The box around a selection of a dimension's text items.
#include "catia4/read/dimension2/text_box.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/catia4/dimension2_test_support.h"

namespace {

Text_Box_Item_V4 item(int code, double w, double h, double x = 0, double y = 0, int group = 0,
                      double angle = 0)
{
    Text_Box_Item_V4 i;
    i.code = code;
    i.group = group;
    i.width = w;
    i.height = h;
    i.centre[0] = x;
    i.centre[1] = y;
    i.angle = angle;
    return i;
}

// Corners top-left, bottom-left, bottom-right, top-right.
void expect_box(const Text_Box_V4& b, std::initializer_list<double> corners)
{
    int k = 0;
    for (double v : corners) {
        EXPECT_NEAR(b.box[k], v, 1e-9) << "coordinate " << k;
        ++k;
    }
}

} // namespace

TEST(TextBox, OneValueIsItsOwnBox)
{
    Text_Box_V4 b;
    text_box_of_items_v4({item(1, 10, 3.5)}, 0.0, 3, BOX_ALL_ITEMS, &b);
    expect_box(b, {-5, 1.75, -5, -1.75, 5, -1.75, 5, 1.75});
    EXPECT_DOUBLE_EQ(b.centre[0], 0.0);
    EXPECT_DOUBLE_EQ(b.centre[1], 0.0);
    EXPECT_DOUBLE_EQ(b.direction[0], 1.0);
    EXPECT_DOUBLE_EQ(b.direction[1], 0.0);
}

TEST(TextBox, ATallerSuffixWidensAndHeightensTheBox)
{
    Text_Box_V4 b;
    // Value of width 10 at the origin, a suffix of width 4 and height 5 after it.
    text_box_of_items_v4({item(1, 10, 3.5), item(8, 4, 5, 7, 0)}, 0.0, 3, BOX_ALL_ITEMS, &b);
    expect_box(b, {-5, 2.5, -5, -2.5, 9, -2.5, 9, 2.5});
    EXPECT_DOUBLE_EQ(b.centre[0], 2.0);
}

TEST(TextBox, ToleranceColumnsGrowOnlyWithAnUpperTolerance)
{
    Text_Box_V4 b;
    // th = 1.25 (2 + 2) = 5 over the line's 3.5: 0.75 on each side, 6 along.
    text_box_of_items_v4({item(1, 10, 3.5), item(2, 6, 2), item(3, 6, 2)}, 0.0, 3, BOX_ALL_ITEMS,
                         &b);
    expect_box(b, {-5, 2.5, -5, -2.5, 11, -2.5, 11, 2.5});
    text_box_of_items_v4({item(1, 10, 3.5), item(3, 6, 2)}, 0.0, 3, BOX_ALL_ITEMS, &b);
    expect_box(b, {-5, 1.75, -5, -1.75, 5, -1.75, 5, 1.75});
}

TEST(TextBox, SelectionsAndScopesDropItems)
{
    struct Case {
        int scope, selection;
        double right; // x of the top-right corner
    };
    // A value (group 0), a suffix (group 0) and a dual chamfer value (group 1).
    const std::vector<Text_Box_Item_V4> items = {item(1, 10, 2), item(8, 4, 2, 7, 0),
                                                 item(201, 6, 2, 0, -5, 1)};
    const Case cases[] = {
        {3, BOX_ALL_ITEMS, 9}, // 201 excluded for scopes 1 to 3
        {4, BOX_ALL_ITEMS, 3}, // value and suffix excluded: 201 alone
        {2, BOX_MAIN_LINE, 5}, // the suffix excluded for scope 2
        {2, BOX_DUAL_LINE, 0}, // 201 excluded for scope 2
        {4, BOX_DUAL_LINE, 3}, // the dual chamfer value alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope * 10 + c.selection);
        Text_Box_V4 b;
        text_box_of_items_v4(items, 0.0, c.scope, c.selection, &b);
        EXPECT_NEAR(b.box[6], c.right, 1e-9);
    }
}

TEST(TextBox, ChamferSignFractionAndAngle)
{
    Text_Box_V4 b;
    // The sign counts (1 + 2 x 0.857) times its width, 0.857 held in single precision.
    text_box_of_items_v4({item(1, 10, 2), item(117, 2, 2)}, 0.0, 5, BOX_MAIN_LINE, &b);
    EXPECT_NEAR(b.box[6] - b.box[0], 10 + 2 * (1 + 2 * static_cast<double>(0.857f)), 1e-12);
    // A fraction: the numerator anchors, the denominator places the box from it.
    text_box_of_items_v4({item(401, 2, 2, 0, 1), item(501, 2, 2, 0, -1)}, 0.0, 3, BOX_ALL_ITEMS,
                         &b);
    expect_box(b, {-1, 2, -1, -2, 1, -2, 1, 2});
    // A denominator without a numerator stands alone.
    text_box_of_items_v4({item(501, 2, 2)}, 0.0, 3, BOX_ALL_ITEMS, &b);
    expect_box(b, {-1, 1, -1, -1, 1, -1, 1, 1});
    // At 90 degrees the text runs up the y axis.
    text_box_of_items_v4({item(1, 10, 2, 0, 0, 0, 90)}, 0.0, 3, BOX_ALL_ITEMS, &b);
    // (degrees x 3.141592654 / 180 is a little short of a right angle)
    EXPECT_NEAR(b.direction[0], 0.0, 1e-8);
    EXPECT_NEAR(b.direction[1], 1.0, 1e-8);
    EXPECT_NEAR(b.box[6], -1.0, 1e-8); // top-right is to the normal's side (-x)
    EXPECT_NEAR(b.box[7], 5.0, 1e-8);
}

TEST(TextBox, NoItemTakenLeavesAllCornersAtTheOrigin)
{
    Text_Box_V4 b;
    text_box_of_items_v4({item(7, 3, 2)}, 0.0, 3, BOX_ALL_ITEMS, &b);
    for (double v : b.box) EXPECT_EQ(v, 0.0);
}

TEST_F(Dimension2Test, TextBoxOfADimensionWithoutItsLineFails)
{
    Ann a;
    a = plain(1);
    cache(a);
    Text_Box_V4 b;
    b.box[0] = 7;
    // The annotation has no dimension line: the whole text's box fails with its status - 50.
    EXPECT_LT(text_part_box_v4(0, 6, BOX_ALL_ITEMS, &b), -50);
    // The items' box fails on the count or the first item.
    EXPECT_LT(text_part_box_v4(0, 3, BOX_ALL_ITEMS, &b), -20);
    EXPECT_EQ(b.box[0], 0.0);
}
