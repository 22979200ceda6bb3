// The texts of simple texts and texts with leader: their attributes, their
// order in lines, and where each is written around the anchor.
#include <cmath>
#include <string>

#include "catia4/read/dimension2/access/note_text_entries.h"
#include "catia4/read/dimension2/dim_text_query.h"
#include "catia4/read/dimension2/text_annotation_layout.h"
#include "tests/support/catia4/dimension2_test_support.h"

namespace {

constexpr double HALF_PI = 3.141592654 / 2;

} // namespace

TEST(NoteTexts, ASingleTextIsPlacedByItsAnchorCode)
{
    struct Case {
        int code;
        double angle;
        bool validate;
        double x, y;
    };
    // Anchor (10, 20), length 4, height 2.
    const Case cases[] = {
        {5, 0, false, 10, 20},       // the centre
        {1, 0, false, 12, 19},       // top left: half along d, half against m
        {9, 0, false, 8, 21},        // bottom right
        {0, 0, false, 10, 20},       // no code, no offset
        {1, 0, true, 10, 20},        // validate: at the anchor
        {1, HALF_PI, false, 11, 22}, // d = (0, 1), m = (-1, 0)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 10 + (c.validate ? 1 : 0));
        Note_Line_Layout_V4 l;
        l.anchor[0] = 10;
        l.anchor[1] = 20;
        l.angle = c.angle;
        l.length = 4;
        l.height = 2;
        l.anchor_code = c.code;
        double p[2];
        single_note_point_v4(l, c.validate, p);
        EXPECT_NEAR(p[0], c.x, 1e-8);
        EXPECT_NEAR(p[1], c.y, 1e-8);
    }
}

TEST(NoteTexts, TextsInLinesFromTheLineStart)
{
    // Texts of 2 and 1 characters on line 1 and of 3 on line 2, left
    // justified, anchor code 1; text 2 (one character, pitch 1) lies 2 pitches
    // along d; the block (height 2 + 0.4) hangs from the anchor and its
    // first line's middle lies half a line below the top.
    Text_Order_V4 order;
    order.line = {1, 1, 2};
    order.length = {2, 1, 3};
    order.index = {0, 1, 2};
    Note_Line_Layout_V4 l;
    l.length = 1;
    l.height = 1;
    l.anchor_code = 1;
    l.justification = 1;
    double p[2];
    lined_note_point_v4(l, order, 2, p);
    EXPECT_NEAR(p[0], 2.0, 1e-6);
    EXPECT_NEAR(p[1], -0.5, 1e-6);
    lined_note_point_v4(l, order, 3, p); // the second line: 1.4 lower
    EXPECT_NEAR(p[1], -1.9, 1e-6);
    // A text that is not among them stays at the origin.
    lined_note_point_v4(l, order, 7, p);
    EXPECT_EQ(p[0], 0.0);
    EXPECT_EQ(p[1], 0.0);
}

TEST_F(Dimension2Test, NoteEntryDetailsAndCharacters)
{
    Ann a = plain(9);
    a.texts = catia4_ann_texts({{9, "ABCDE", 1.5f}, {3, "P"}, {9, "XY"}}, 2.0f, WS);
    cache(a);
    Text_Details_V4 d;
    ASSERT_EQ(get_text_part_details_v4(0, 0, 1, &d), 0);
    EXPECT_DOUBLE_EQ(d.height, 3.0);
    EXPECT_NEAR(d.length, 13.328571, 1e-5);
    std::string chars;
    ASSERT_EQ(get_text_part_chars_v4(0, 0, 2, &chars), 0);
    EXPECT_EQ(chars, "XY");
    EXPECT_EQ(get_text_part_chars_v4(0, 0, 3, &chars), -5); // no third note entry
    EXPECT_EQ(get_text_part_chars_v4(0, 11, 1, &chars), -4);
    EXPECT_EQ(get_text_part_details_v4(0, 0, 0, &d), -6);
}

TEST_F(Dimension2Test, NoteTextOrderOverflowsItsSpace)
{
    Ann a = plain(9);
    a.texts = catia4_ann_texts({{9, "A"}, {9, "BB"}, {9, "CCC"}, {9, "D"}, {9, "E"}}, 2.0f, WS);
    a.stack = single_items(5);
    cache(a);
    capture_all();
    Text_Order_V4 o;
    ASSERT_EQ(get_text_part_order_v4(0, 3, &o), 0);
    EXPECT_EQ(o.line, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(o.index, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(o.length, (std::vector<int>{1, 2, 3}));
    const std::string line = "Text overflow for Catia Entity - Space allocated 3 Index 3";
    const std::string log = take_log();
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find(line, first + 1), std::string::npos);
    // An item code the walk does not know, and a stack without its check byte.
    Bytes bad = single_items(2);
    put_u8(bad, 36, 62);
    a.stack = bad;
    cache(a);
    EXPECT_EQ(get_text_part_order_v4(0, 3, &o), -7);
    put_u8(bad, 10, 38);
    a.stack = bad;
    cache(a);
    EXPECT_EQ(get_text_part_order_v4(0, 3, &o), -6);
    // Items whose count runs past the sub-record are refused.
    bad = single_items(2);
    put_be16(bad, 2, 400);
    put_u8(bad, 50, 40); // a third item in the padding, then the end
    put_u8(bad, 52, 61);
    a.stack = bad;
    cache(a);
    EXPECT_EQ(get_text_part_order_v4(0, 3, &o), -2);
}

TEST_F(Dimension2Test, NoteTextsOfAThreeLineNote)
{
    Ann a = plain(9);
    Catia4AnnGeneral g;
    g.type = 9;
    g.anchor[0] = 10;
    g.anchor[1] = 20;
    a.general = catia4_ann_general(g, WS);
    a.texts = catia4_ann_texts({{9, "ONE"}, {9, "TWO"}, {9, "SIX"}}, 2.0f, WS);
    a.stack = group_items(3);
    cache(a);
    double previous_y = 1e9;
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        Ann_Text_V4 t;
        ASSERT_EQ(get_note_text_v4(0, n, &t), 0);
        EXPECT_EQ(t.kind, 17);
        EXPECT_EQ(t.count, 3);
        EXPECT_DOUBLE_EQ(t.sizes[1], 2.0);
        // One line below the other, 1.4 heights apart.
        if (n > 1) {
            EXPECT_NEAR(previous_y - t.position[1], 2.8, 1e-6);
        }
        previous_y = t.position[1];
    }
}

TEST(NoteTexts, TheValidateKeywordInEitherCase)
{
    reset_catia4_drafting_settings();
    EXPECT_FALSE(catia4_drafting_settings.validate);
    for (const char* word : {"validate", "VALIDATE"}) {
        reset_catia4_drafting_settings();
        char* words[] = {const_cast<char*>(word)};
        int position = 0;
        EXPECT_EQ(apply_catia4_drafting_keyword(1, words, &position), 1) << word;
        EXPECT_TRUE(catia4_drafting_settings.validate) << word;
    }
    char mixed[] = "Validate";
    char* words[] = {mixed};
    int position = 0;
    reset_catia4_drafting_settings();
    EXPECT_EQ(apply_catia4_drafting_keyword(1, words, &position), 0);
    EXPECT_FALSE(catia4_drafting_settings.validate);
}

TEST_F(Dimension2Test, AnnotationTextQueryByType)
{
    // A simple text of one text: its characters at its anchor (code 0: no offset).
    Ann note = plain(9);
    Catia4AnnGeneral g;
    g.type = 9;
    g.anchor[0] = 3;
    g.anchor[1] = 4;
    note.general = catia4_ann_general(g, WS);
    note.texts = catia4_ann_texts({{9, "NOTE"}}, 2.5f, WS);
    cache(note);
    Ann_Text_V4 t;
    ASSERT_EQ(get_ann_text_v4(1, 1, 1, &t), 0);
    EXPECT_EQ(t.chars, "NOTE");
    EXPECT_EQ(t.count, 4);
    EXPECT_DOUBLE_EQ(t.position[0], 3.0);
    EXPECT_DOUBLE_EQ(t.position[1], 4.0);
    EXPECT_EQ(get_ann_text_v4(1, 1, 2, &t), 1994); // no second text
    // A dimension's texts wait for its dimension line.
    Ann distance = plain(1);
    distance.values = catia4_ann_values({{25.0, 1.0}}, {}, WS);
    cache(distance);
    EXPECT_EQ(get_ann_text_v4(1, 1, 1, &t), 1994);
    int dual = 0;
    EXPECT_LT(get_dim_text_v4(0, 1, &t, &dual), -20); // the line's failure, lowered
    // An unsupported type is not a text type.
    cache(plain(13));
    EXPECT_EQ(get_ann_text_v4(1, 1, 1, &t), 1995);
}
