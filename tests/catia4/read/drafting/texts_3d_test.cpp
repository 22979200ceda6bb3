// 3D texts of elements: the block layout, defaults, the text's frame, the
// mask, hidden texts and blocks that do not hold what they claim.
#include <cmath>

#include "catia4/read/drafting/texts_3d.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/gco_header.h"
#include "tests/support/catia4/catia4_drafting_test_support.h"

namespace {

// Builds text blocks, hangs them on a point and checks what the reader makes of them. The blocks
// lie end to end in sub-record 4, so each one is found through the lengths of those before it, and
// a damaged block ends the list. Some tests fetch single texts with read_text_v4, numbered from 1;
// the others run read_model and inspect the GCO_DIMENSION2 slots, which carry the point's own
// element number. The element's colour serves as the fallback for texts that have none.
Bytes blocks_of(const std::vector<Catia4Text3d>& texts, Catia4Flavour f)
{
    Bytes all;
    for (const Catia4Text3d& t : texts) {
        const Bytes b = catia4_text3d_block(t, f);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

uint32_t point_with_texts(Catia4Builder& b, const Bytes& texts)
{
    Catia4Entry e = typed(1);
    e.flags = 0x84;
    e.colour = 3;
    return catia4_add_element(b, e, {{2, model_doubles({0, 0, 0}, b.flavour)}, {4, texts}});
}

} // namespace

TEST_F(Catia4DraftingTest, TheAttributePartFollowsTheCharactersInWholeWords)
{
    // Both flavours must give the same sizes and values, although the numbers are stored
    // differently.
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        SCOPED_TRACE(f);
        Catia4Builder b = catia4_builder(f);
        Catia4Text3d eight, nine;
        eight.chars = "ABCDEFGH";
        eight.size = 4;
        eight.font = "SANS";
        nine.chars = "ABCDEFGHI";
        nine.thickness = 3;
        nine.italic = true;
        nine.centre = true;
        // A block is 40 bytes, the characters rounded up to whole words of 8, and an attribute
        // part of 64. Eight characters take one word, 40 + 8 + 64 = 112; nine take two, 40 + 16 +
        // 64 = 120.
        EXPECT_EQ(catia4_text3d_block(eight, f).size(), 48u + 64u);
        EXPECT_EQ(catia4_text3d_block(nine, f).size(), 56u + 64u);
        const uint32_t n = point_with_texts(b, blocks_of({eight, nine}, f));
        ASSERT_EQ(load_single(b), 0);
        int ier = -1;
        EXPECT_EQ(count_texts_v4(1, static_cast<int>(n), &ier), 2);
        Text_3d_V4 t;
        ASSERT_EQ(read_text_v4(1, static_cast<int>(n), 1, &t), 0);
        EXPECT_EQ(t.size, 4);
        // The name comes back padded with blanks to eight characters.
        EXPECT_STREQ(t.font, "SANS    ");
        ASSERT_EQ(read_text_v4(1, static_cast<int>(n), 2, &t), 0);
        EXPECT_EQ(t.thickness, 3);
        EXPECT_EQ(t.italic, 1);
        EXPECT_EQ(t.centre, 1);
        EXPECT_EQ(t.characters.size(), 9u);
        // A marker: asking for text 3 of two must return 1994 and leave the struct as it was.
        t.angle = 77;
        EXPECT_EQ(read_text_v4(1, static_cast<int>(n), 3, &t), 1994);
        EXPECT_EQ(t.angle, 77); // untouched
        // Clears the loaded model before the next flavour is loaded.
        reset_catia4_reader_v4();
    }
}

TEST_F(Catia4DraftingTest, ATextReadIntoADimension2)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Text3d text;
    text.chars = "LABEL";
    text.position[0] = 2;
    text.position[1] = 1;
    text.angle = 90;
    text.base[1] = 1; // base (1, 1, 0), up z
    text.colour = 5;
    text.size = 3;
    text.fixed = true;
    // Copied after all other fields are set, so the two texts differ in nothing but being shown.
    Catia4Text3d hidden = text;
    hidden.shown = false;
    Catia4Text3d bare;
    bare.chars = "X";
    // Without an attribute part the text has no size or colour of its own; further down it comes
    // out with height 1 and the colour of the element.
    bare.attributes = false;
    const uint32_t n = point_with_texts(b, blocks_of({text, hidden, bare}, b.flavour));
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    std::vector<int> texts;
    // The point and its texts share one element number, so the type has to be checked as well to
    // leave out the point's own slot.
    for (int i = 0; i < block.num_ents; ++i)
        if (block.gco_data[i].he_id == static_cast<int>(n) &&
            type_of(&block.gco_data[i]) == GCO_DIMENSION2)
            texts.push_back(i);
    ASSERT_EQ(texts.size(), 3u);
    const GCO_Dimension2* d = record<GCO_Dimension2>(texts[0]);
    EXPECT_EQ(d->dim_type, 9);
    ASSERT_EQ(d->ntext, 1);
    const Gco_char_block2* k = d->text[0];
    // The base (1, 1, 0) is brought to length 1, hence (h, h, 0). The normal is base cross up: (h,
    // h, 0) x (0, 0, 1) = (h, -h, 0).
    const double h = std::sqrt(0.5);
    const double columns[3][3] = {{h, h, 0}, {0, 0, 1}, {h, -h, 0}}; // base, up, normal
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(k->orient.m[r][c], columns[c][r], 1e-12) << r << c;
    // The origin is given in the text's own frame, not in model space. Position (2, 1, 0) along
    // base is 2h + h = 3h, and along the normal it is 2h - h = h.
    EXPECT_NEAR(k->origin.x, 3 * h, 1e-12);
    EXPECT_NEAR(k->origin.z, h, 1e-12);
    EXPECT_NEAR(k->params.base_angle, 3.141592653589793 / 2, 1e-12);
    EXPECT_EQ(k->params.proportional, 'n');
    EXPECT_EQ(k->params.justification, 'l');
    const GCO_Dim2_Subtext* s = k->stxt[0];
    EXPECT_DOUBLE_EQ(s->params.height, 3.0);
    EXPECT_STREQ(s->params.font_name, "CHR_DSUS");
    EXPECT_EQ(s->string->nchars, 5);
    EXPECT_EQ(s->string->gco_chars[0], 'L');
    EXPECT_EQ(block.gco_data[texts[0]].header->realm, 'm');
    EXPECT_EQ(block.gco_data[texts[0]].header->visible, 'y');
    EXPECT_EQ(block.gco_data[texts[1]].header->visible, 'n');
    // The element's own colour for a text without one, the text's own otherwise.
    int first = 0, element_rgb = 0;
    ASSERT_EQ(get_colour_attribute(block.gco_data, texts[2], &first, &element_rgb), 0);
    const GCO_Dim2_Subtext* plain = record<GCO_Dimension2>(texts[2])->text[0]->stxt[0];
    EXPECT_EQ(plain->params.colour, element_rgb);
    EXPECT_NE(s->params.colour, element_rgb);
    EXPECT_DOUBLE_EQ(plain->params.height, 1.0);
    EXPECT_EQ(record<GCO_Dimension2>(texts[2])->text[0]->params.justification, 'c');
    EXPECT_TRUE(log_has(take_log(), "Info: 3D txt: LABEL\n"));
}

TEST_F(Catia4DraftingTest, TextsAreReadOnlyWithTheTextMask)
{
    // The mask has to be cleared before the read; the point is still built with its text, but no
    // slot is made for it.
    entity_mask[MASK_TEXT] = 0;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Text3d text;
    text.chars = "LABEL";
    point_with_texts(b, blocks_of({text}, b.flavour));
    ASSERT_EQ(read_model(b), 0);
    EXPECT_TRUE(slots_of_type(GCO_DIMENSION2).empty());
    // Loaded once more so that read_text_gco can be called directly, past the walk that read_model
    // makes.
    ASSERT_EQ(load_single(b), 0);
    // A marker: with the mask off the call reports success and must not move the slot number on.
    int slot = 7;
    EXPECT_EQ(read_text_gco(1, 1, 0, 0, &slot, nullptr, 1, 0, nullptr), 0);
    EXPECT_EQ(slot, 7);
}

TEST_F(Catia4DraftingTest, ABlockThatRunsPastItsRecordEndsTheTexts)
{
    Catia4Text3d text;
    text.chars = "FIRST";
    Catia4Text3d long_text;
    long_text.chars = std::string(100, 'L'); // beyond 80 characters: kept whole
    struct Case {
        const char* what;
        // Offset 2 holds the block's length in words of 8 bytes and offset 34 its number of
        // characters. The third block really has 14 words, 112 bytes; writing 7 leaves 56.
        size_t at; // in the third block
        int value;
        size_t texts;
    };
    const Case cases[] = {
        {"a block longer than the record", 2, 200, 2},
        {"more characters than the block", 34, 90, 2},
        {"an attribute part cut short", 2, 7, 2}, // 40 + 8 + 8 bytes: the attributes end early
        {"a whole block", 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes blocks = blocks_of({text, long_text, text}, CATIA4_WORKSTATION);
        const size_t third = blocks.size() - catia4_text3d_block(text, CATIA4_WORKSTATION).size();
        // Value 0 stands for no change, which makes the last case the intact list that yields all
        // three texts.
        if (c.value != 0) put_be16(blocks, third + c.at, c.value);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        point_with_texts(b, blocks);
        ASSERT_EQ(read_model(b), 0);
        const std::vector<int> texts = slots_of_type(GCO_DIMENSION2);
        ASSERT_EQ(texts.size(), c.texts);
        // The long text lies before the changed block, so it must come through complete in each
        // case.
        EXPECT_EQ(record<GCO_Dimension2>(texts[1])->text[0]->stxt[0]->string->nchars, 100);
        // Block and model are both released, since the next case reads a new model into the same
        // fixture.
        free_gco_block(&block);
        close_cat_model(0);
    }
}

TEST_F(Catia4DraftingTest, FontsAndFramesOfUnusualTexts)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Text3d old;
    old.chars = "OLD";
    old.font = "$$OLDFNT";
    Catia4Text3d flat = old;
    flat.font = "UNKNOWN9"; // no such font: the codes stay the bytes
    // With base (1, 0, 0) and up the same, their cross product is zero and gives no normal. The
    // reader then takes up (0, 0, 1), and base cross up is (0, -1, 0), as checked below.
    flat.up[0] = 1;         // up along base: no frame of its own
    flat.up[2] = 0;
    Catia4Text3d kanji = old;
    kanji.font = "KANJ";
    kanji.chars = std::string("\x41\x41", 2);
    const uint32_t n = point_with_texts(b, blocks_of({old, flat, kanji}, b.flavour));
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    std::vector<int> texts;
    for (int i = 0; i < block.num_ents; ++i)
        if (block.gco_data[i].he_id == static_cast<int>(n) &&
            type_of(&block.gco_data[i]) == GCO_DIMENSION2)
            texts.push_back(i);
    ASSERT_EQ(texts.size(), 3u);
    const Gco_char_block2* o = record<GCO_Dimension2>(texts[0])->text[0];
    EXPECT_EQ(o->params.justification, 'l');
    EXPECT_EQ(o->params.vjustification, 'm');
    const Gco_char_block2* f = record<GCO_Dimension2>(texts[1])->text[0];
    EXPECT_DOUBLE_EQ(f->orient.m[2][1], 1.0);  // up (0, 0, 1)
    EXPECT_DOUBLE_EQ(f->orient.m[1][2], -1.0); // normal (0, -1, 0)
    EXPECT_EQ(f->stxt[0]->string->gco_chars[0], 'O');
    const GCO_Dim2_Subtext* k = record<GCO_Dimension2>(texts[2])->text[0]->stxt[0];
    // The two bytes 41 41 are translated as a pair into 83 BF, while the text with the unknown
    // font keeps its first byte 'O' unchanged.
    EXPECT_EQ(k->string->gco_chars[0], 0x83);
    EXPECT_EQ(k->string->gco_chars[1], 0xBF);
    EXPECT_TRUE(log_has(take_log(), "Warning: failed to translate font UNKNOWN9\n"));
}
