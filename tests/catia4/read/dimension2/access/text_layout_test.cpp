// The text sizes of a dimension, its value texts, text items and extent.
#include <cmath>

#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/text_extent.h"
#include "catia4/read/dimension2/access/text_items.h"
#include "catia4/read/dimension2/access/value_text_layout.h"
#include "tests/support/catia4/dimension2_test_support.h"

namespace {

// A plain annotation whose singles are their own indexes, to show which is read.
Ann numbered(int type)
{
    Ann a = plain(type);
    Catia4AnnDescription d;
    d.reals = {0, 0};
    // Single k holds k, so an expected 14.0 below means that single 14 was read.
    for (int i = 0; i < 40; ++i) d.singles.push_back(static_cast<float>(i));
    // Zero halfwords and bytes leave nothing present that would move the later fields from their
    // base places.
    d.halves.assign(12, 0);
    d.bytes.assign(64, 0);
    a.description = catia4_ann_description(d, WS);
    return a;
}

} // namespace

TEST_F(Dimension2Test, TextSizesOfADistance)
{
    Ann a = numbered(1);
    a.values = catia4_ann_values({{10.0}}, {}, WS);
    cache(a);
    Text_Sizes_V4 s;
    ASSERT_EQ(get_value_text_sizes_v4(0, &s), 0);
    EXPECT_EQ(s.part_spacing, 7.0f);
    EXPECT_EQ(s.spacing, 14.0f);
    EXPECT_EQ(s.gap, 0.0f); // no geometry mode 2: no gap
    // A dual value: the spacing is 1.
    a.values = catia4_ann_values({{10.0}, {0.39}}, {}, WS);
    cache(a);
    ASSERT_EQ(get_value_text_sizes_v4(0, &s), 0);
    EXPECT_EQ(s.spacing, 1.0f);
    // No description: unreadable, the sizes kept.
    a.description.clear();
    cache(a);
    // No single holds 99, as they run from 0 to 39, so a write made before the failure is noticed
    // would show.
    s.part_spacing = 99.0f;
    EXPECT_EQ(get_value_text_sizes_v4(0, &s), -2);
    EXPECT_EQ(s.part_spacing, 99.0f);
}

TEST_F(Dimension2Test, ValueTextGroupsAndTheirWidths)
{
    Ann a = plain(1);
    a.values = catia4_ann_values({{25.0, 1.0, 1.0f, 1}}, {}, WS);
    // No text entries are given, yet the height 3.5 stored with them is the one the widths below
    // are worked out from, not the 1.0f of the value.
    a.texts = catia4_ann_texts({}, 3.5f, WS);
    cache(a);
    Value_Text_Layout_V4 l;
    ASSERT_EQ(value_text_layout_v4(0, &l), 0);
    ASSERT_EQ(l.value_count, 1);
    EXPECT_EQ(l.value_string, "25");
    // Checked fatally before the first width is indexed.
    ASSERT_EQ(l.value_widths.size(), 1u);
    // 2 x 0.7285714 x 3.5 + 0.2 x 3.5
    EXPECT_NEAR(l.value_widths[0], 5.8, 1e-5);
    // The layout's width must equal that of group_width_v4 for two characters: 5.1 for the
    // characters plus 0.7 makes 5.8.
    EXPECT_NEAR(group_width_v4(2, 3.5f), 5.8, 1e-5);
}

TEST_F(Dimension2Test, AFractionIsAValueAndItsTwoPieces)
{
    Ann a = plain(1);
    // Mode 2 with precision 8 asks for eighths: 2.5 is 2 and 4/8, reduced to 2 and 1/2.
    a.values = catia4_ann_values({{2.5, 8.0, 1.0f, 1, 2}}, {}, WS);
    cache(a);
    Dim_Text_Block_V4 block;
    ASSERT_EQ(get_dim_text_block_v4(0, &block), 0);
    std::vector<int> codes;
    for (const Dim_Text_Item_V4& i : block.items) codes.push_back(i.code);
    // The whole number is item 1, the numerator 401 and the denominator 501.
    EXPECT_EQ(codes, (std::vector<int>{1, 401, 501}));
    // The characters of the items stand one after the other without a separator: 2, then 1, then
    // 2.
    EXPECT_EQ(block.chars, "212");
}

TEST(TextExtent, OneValueIsItsHeightAndTheSpacing)
{
    // The inputs are filled by hand, so the extent is checked without a cached annotation.
    Text_Inputs_V4 in;
    in.type = 1;
    in.sizes.spacing = 3.5f;
    in.layout.value_count = 1;
    in.layout.value_flag[0] = 1;
    in.layout.value_groups[0] = 1;
    in.layout.value_height[0] = 3.5f;
    // The character counts tell how value_string is divided among the groups; they must change
    // together with it, as {2, 2} does with "2525" below.
    in.layout.value_chars = {2};
    in.layout.value_widths = {group_width_v4(2, 3.5f)};
    in.layout.value_string = "25";
    double width = 0, height = 0;
    text_extent_of_v4(in, &width, &height);
    EXPECT_NEAR(width, 5.8, 1e-5);
    // One value of height 3.5 and the spacing of 3.5 make 7.
    EXPECT_DOUBLE_EQ(height, 7.0);
    // Dual: two values of 2.5 with C 2.5 stack to 10.
    in.dual = 1;
    in.sizes.spacing = 2.5f;
    in.layout.value_count = 2;
    in.layout.value_flag[1] = 1;
    in.layout.value_groups[1] = 1;
    in.layout.value_height[0] = in.layout.value_height[1] = 2.5f;
    in.layout.value_chars = {2, 2};
    in.layout.value_widths = {group_width_v4(2, 2.5f), group_width_v4(2, 2.5f)};
    in.layout.value_string = "2525";
    text_extent_of_v4(in, &width, &height);
    EXPECT_DOUBLE_EQ(height, 10.0);
}

TEST_F(Dimension2Test, TextShiftOfALinkedDistance)
{
    struct Case {
        const char* name;
        // m1, m2 and m3 go to the mode bytes 45, 49 and 48, and angle_code to byte 46.
        int m1, m2, m3, angle_code;
        int code;
        double distance, second, angle;
    };
    // Nothing present: the mode bytes 45, 49 and 48, the angle code byte 46;
    // distances at singles 25, 26, 23, 24 by code, the second at 35 or 38.
    const Case cases[] = {
        {"along", 2, 0, 0, 2, 2, 26, 35, 3.141592654 / 2},
        {"at the end", 0, 0, 3, 1, 3, 23, 38, 0},
        {"other", 0, 0, 1, 1, 4, 24, 38, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ann a = plain(1);
        // The last argument, link mode 2, makes this a linked distance; without it the placement
        // is refused with -3, as checked at the end.
        a.general = general(1, 0, 1, 2);
        Catia4AnnDescription d;
        d.reals = {0, 0};
        // Numbered singles make the distance tell its source: in the case "along", m1 = 2 gives
        // code 2, whose distance is single 26, and the second distance is single 35.
        for (int i = 0; i < 40; ++i) d.singles.push_back(static_cast<float>(i));
        d.halves.assign(12, 0);
        d.bytes.assign(64, 0);
        d.bytes[45] = c.m1;
        d.bytes[49] = c.m2;
        d.bytes[48] = c.m3;
        d.bytes[46] = c.angle_code;
        a.description = catia4_ann_description(d, WS);
        cache(a);
        Text_Shift_V4 s;
        ASSERT_EQ(get_dim_text_placement_v4(0, &s), 0);
        EXPECT_EQ(s.code, c.code);
        EXPECT_DOUBLE_EQ(s.distance, c.distance);
        EXPECT_DOUBLE_EQ(s.second_distance, c.second);
        // The expected half turn uses pi to ten digits; a fuller pi would differ by more than this
        // comparison allows.
        EXPECT_DOUBLE_EQ(s.angle, c.angle);
    }
    cache(plain(1)); // not linked
    Text_Shift_V4 s;
    EXPECT_EQ(get_dim_text_placement_v4(0, &s), -3);
}

TEST_F(Dimension2Test, TextItemsOfValuesTolerancesPartsAndTheDualLine)
{
    struct Case {
        const char* name;
        std::vector<Catia4AnnValue> values;
        std::vector<Catia4AnnTolerance> tolerances;
        std::vector<Catia4AnnText> texts;
        int type;
        std::vector<int> codes;
        // The index in block.items at which the dual line starts, or 9999 when there is no dual
        // value.
        int first_dual;
    };
    // Stored text kinds 3 and 4 come out as item codes 7 and 8, and the tolerances as 2 and 3. A
    // dual value repeats code 1 and is told apart by first_dual alone, while the second value of a
    // chamfer has its own code 101, followed by the sign 117.
    const Case cases[] = {
        {"a plain value", {{25.0, 1.0}}, {}, {}, 1, {1}, 9999},
        {"tolerances, prefix and suffix",
         {{25.0, 1.0}},
         {{1, 1, 0.1}, {1, 2, -0.1}},
         {{3, "DIA"}, {4, "MM"}},
         1,
         {1, 2, 3, 7, 8},
         9999},
        {"a dual value", {{25.0, 1.0}, {0.98, 0.01}}, {}, {}, 1, {1, 1}, 1},
        {"a chamfer of two distances", {{2.0, 1.0}, {3.0, 1.0}}, {}, {}, 6, {1, 101, 117}, 9999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ann a = plain(c.type);
        a.values = catia4_ann_values(c.values, c.tolerances, WS);
        a.texts = catia4_ann_texts(c.texts, 3.5f, WS);
        cache(a);
        Dim_Text_Block_V4 block;
        ASSERT_EQ(get_dim_text_block_v4(0, &block), 0);
        std::vector<int> codes;
        for (const Dim_Text_Item_V4& i : block.items) codes.push_back(i.code);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(block.first_dual, c.first_dual);
        double main_width = 0;
        // Both bounds are needed: first_dual stops the sum before the dual line, and the size
        // stops it when first_dual is 9999. Tolerance items are left out of the sum.
        for (int i = 0; i < static_cast<int>(block.items.size()) && i < block.first_dual; ++i)
            if (block.items[i].code != 2 && block.items[i].code != 3)
                main_width += block.items[i].width;
        // The plain sum is compared with w1 only where the block holds nothing but values.
        if (c.type != 6 && c.tolerances.empty()) {
            EXPECT_NEAR(block.w1, main_width, 1e-5);
        }
        if (c.type == 6) {
            // The sign is the last item and half as high as the text: 3.5 / 2 = 1.75.
            EXPECT_FLOAT_EQ(block.items.back().height, 1.75f); // the sign
        }
    }
}
