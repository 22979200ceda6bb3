// Draw texts and notes: angles, lines and the advance along them, fonts and
// Kanji, note leaders, texts not converted, and records that do not hold
// what they claim.
#include <cmath>
#include <cstring>
#include <limits>

#include "catia4/read/drafting/draw_texts.h"
#include "catia4/read/drafting/kanji.h"
#include "catia4/read/drafting/text_records.h"
#include "catia4/read/model/queries.h"
#include "gco/store/gco_header.h"
#include "tests/support/catia4/catia4_drafting_test_support.h"

namespace {

constexpr double PI = 3.141592653589793;

// The type is 99 for each draw text; stype tells the kinds apart, with 0 for a note, 1 for a plain
// text and the rest not converted. The default plane is the one that read_text makes current.
Catia4Entry text_entry(int stype, int plane = 1)
{
    Catia4Entry e = catia4_draw_entry(99, plane);
    e.stype = stype;
    return e;
}

} // namespace

// Reads one text straight through dr_cat_draw_text, without the drafts and views that read_model
// would handle first, so the result is always in slot 1. A test that reads several texts has to
// free the block and close the model between them.
class Catia4DrawTextTest : public Catia4DraftingTest {
protected:
    // Loads the model, makes plane 1 current and reads the draw text into slot 1.
    int read_text(Catia4Builder& b, uint32_t text, double view_angle = 0.0)
    {
        // The two setup failures have codes of their own, so they cannot be taken for the -1 of a
        // text that was refused.
        if (load_single(b) != 0) return -99;
        // The block is made just when there is none, so a test may call this again after freeing
        // it.
        if (block.gco_data == nullptr && expand_gco_block(&block, 2) != 0) return -98;
        block.num_ents = 1;
        const int plane = 1;
        int ier = 0;
        cicbpl(&model1, &plane, &ier);
        // Takes the count of slots by address and raises it when the text is stored; on a refusal
        // the count stays at 1. The colour 0x112233 is an arbitrary mark that is looked for in the
        // sub-texts.
        return dr_cat_draw_text(1, static_cast<int>(text), 0, 'n', view_angle, 1.0, 0x112233,
                                &block.num_ents, block.gco_data, 1);
    }

    // Good just after a successful read, since it follows slot 1 without checks. The pointer
    // belongs to the block and dies with free_gco_block.
    const Gco_char_block2* block_of() const { return record<GCO_Dimension2>(1)->text[0]; }
};

TEST_F(Catia4DrawTextTest, AnglesAreTurnedToTheReadableSide)
{
    struct Case {
        double degrees, stored;
    };
    // Angles that would set the text upside down are turned by 180: 135 becomes 315 and 200
    // becomes 20. Those already readable, 30 and 300, stay. -30 is brought into the full circle as
    // 330, and 359.5, close to a full turn, becomes exactly 0.
    const Case cases[] = {{135, 315}, {200, 20}, {359.5, 0}, {30, 30}, {-30, 330}, {300, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Catia4Builder b = planes_model();
        Catia4DrawText t;
        t.subtexts = {{1, "AB"}};
        t.angle = c.degrees * PI / 180.0;
        const uint32_t id =
            catia4_add_element(b, text_entry(1), {{2, catia4_draw_text_record(t, b.flavour)}});
        ASSERT_EQ(read_text(b, id), 0);
        ASSERT_EQ(block.num_ents, 2);
        // The same angle is stored twice in different units: radians in the text block, degrees in
        // the dimension.
        EXPECT_NEAR(block_of()->params.base_angle * 180.0 / PI, c.stored, 1e-4);
        EXPECT_NEAR(record<GCO_Dimension2>(1)->dim_angle, c.stored, 1e-4);
        free_gco_block(&block);
        close_cat_model(0);
    }
}

TEST_F(Catia4DrawTextTest, LinesAndTheAdvanceAlongThem)
{
    // Both flavours have to give the same result from records that are laid out differently, so
    // the model and the text record must be built with the same one.
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        SCOPED_TRACE(f);
        Catia4Builder b = planes_model(f);
        Catia4DrawText t;
        t.subtexts = {{1, "AB"}, {1, "C"}, {3, "DEF"}};
        t.anchor[0] = 10;
        t.anchor[1] = 20;
        t.line_spacing = 2;
        t.height = 3.5;
        t.width = 2.5;
        // One code holds both directions and is split into a letter for each.
        t.justification = 5; // centre, top
        const uint32_t id =
            catia4_add_element(b, text_entry(1), {{2, catia4_draw_text_record(t, f)}});
        ASSERT_EQ(read_text(b, id), 0);
        const Gco_char_block2* k = block_of();
        ASSERT_EQ(k->nstxt, 3);
        // Counts the empty line as well: 1 to begin with, 0 for the step from AB to C and 2 for
        // the step to DEF.
        EXPECT_EQ(k->nlines, 3); // line counts 0 and 2
        EXPECT_EQ(k->params.justification, 'c');
        EXPECT_EQ(k->params.vjustification, 't');
        const GCO_Dim2_Subtext* s0 = k->stxt[0];
        const GCO_Dim2_Subtext* s1 = k->stxt[1];
        const GCO_Dim2_Subtext* s2 = k->stxt[2];
        EXPECT_DOUBLE_EQ(s0->origin.x, 10.0);
        EXPECT_DOUBLE_EQ(s1->origin.x, 15.0); // after two characters of width 2.5
        EXPECT_DOUBLE_EQ(s1->origin.y, 20.0);
        // Two line pitches below: 2 x (height 3.5 + spacing 2).
        EXPECT_NEAR(s2->origin.y, 9.0, 1e-5);
        EXPECT_NEAR(s2->origin.x, 10.0, 1e-5);
        // The spacing is kept as a multiple of the text height, so 2 on a height of 3.5 gives 5.5
        // / 3.5, about 1.57.
        EXPECT_NEAR(s0->params.line_spacing, 1 + 2 / 3.5, 1e-6);
        EXPECT_EQ(s2->nline, 3);
        ASSERT_EQ(s2->string->nchars, 3);
        EXPECT_EQ(s2->string->gco_chars[0], 'D');
        EXPECT_EQ(s0->params.colour, 0x112233);
        EXPECT_EQ(s0->origin_in_use, 1);
        EXPECT_DOUBLE_EQ(k->origin.x, 10.0);
        const GCO_Data& slot = block.gco_data[1];
        // The text belongs to a view, and the realm id is the number of the plane that was current
        // when it was read.
        EXPECT_EQ(slot.header->realm, 'v');
        EXPECT_EQ(slot.header->realm_id, 1);
        EXPECT_EQ(slot.he_id, static_cast<int>(id));
        free_gco_block(&block);
        close_cat_model(0);
    }
}

TEST_F(Catia4DrawTextTest, LineNumbersFarApartDoNotOverflowTheLineCount)
{
    // Line numbers are words of the file: the step from 1 to the lowest int
    // must be counted without overflow and the count kept inside an int.
    Catia4Builder b = planes_model();
    Catia4DrawText t;
    t.subtexts = {{1, "A"}, {std::numeric_limits<int>::min(), "B"}};
    const uint32_t id =
        catia4_add_element(b, text_entry(1), {{2, catia4_draw_text_record(t, b.flavour)}});
    ASSERT_EQ(read_text(b, id), 0);
    // From 1 down to -2147483648 is a step of 2147483649, more than an int can hold, so the count
    // stops at 2147483647.
    EXPECT_EQ(block_of()->nlines, std::numeric_limits<int>::max());
    free_gco_block(&block);
    close_cat_model(0);
}

TEST_F(Catia4DrawTextTest, ARotatedLineAdvancesInItsOwnDirection)
{
    Catia4Builder b = planes_model();
    Catia4DrawText t;
    t.subtexts = {{1, "AB"}, {1, "C"}, {2, "D"}};
    // At a quarter turn the line runs along +y, and what was below it now lies along +x.
    t.angle = PI / 2;
    t.width = 2;
    t.height = 3;
    const uint32_t id =
        catia4_add_element(b, text_entry(1), {{2, catia4_draw_text_record(t, b.flavour)}});
    ASSERT_EQ(read_text(b, id), 0);
    const Gco_char_block2* k = block_of();
    EXPECT_NEAR(k->stxt[1]->origin.x, 0.0, 1e-5);
    // Two characters of width 2 move C by 4, all of it in y.
    EXPECT_NEAR(k->stxt[1]->origin.y, 4.0, 1e-5); // up the line by two characters
    // The pitch here is the height alone, 3. D begins a new line, so it starts again at the
    // anchor's height and not after C.
    EXPECT_NEAR(k->stxt[2]->origin.x, 3.0, 1e-5); // the next line lies to the right
    EXPECT_NEAR(k->stxt[2]->origin.y, 0.0, 1e-5);
}

TEST_F(Catia4DrawTextTest, KindsThatAreNotConverted)
{
    struct Case {
        int stype;
        const char* line;
    };
    // The last line is cut before the element number, which depends on how the model was built.
    // Kinds 2 to 5 are known and give a warning; 7 is not known and gives an error.
    const Case cases[] = {{2, "Warning: v3 G.D.&T. FEATURE text not processed\n"},
                          {3, "Warning: v3 DATUM TARGET text not processed\n"},
                          {4, "Warning: v3 TEXT FIELD not processed\n"},
                          {5, "Warning: v3 TEXT NODE not processed\n"},
                          {7, "Error: unrecognised text type 7 jent "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stype);
        Catia4Builder b = planes_model();
        Catia4DrawText t;
        t.subtexts = {{1, "A"}};
        const uint32_t id = catia4_add_element(b, text_entry(c.stype),
                                               {{2, catia4_draw_text_record(t, b.flavour)}});
        capture_all();
        EXPECT_EQ(read_text(b, id), -1);
        EXPECT_EQ(block.num_ents, 1);
        // The refusal has to come before anything is put into the slot: a half-filled one would be
        // taken over by the next entity.
        EXPECT_EQ(block.gco_data[1].header, nullptr);
        EXPECT_TRUE(log_has(take_log(), c.line));
        free_gco_block(&block);
        close_cat_model(0);
    }
}

TEST_F(Catia4DrawTextTest, RecordsThatDoNotHoldWhatTheyClaim)
{
    Catia4DrawText t;
    t.subtexts = {{1, "ABCD"}, {2, "EF"}};
    // A sound record serves as the base; each case spoils it in one place, so a refusal can be put
    // down to that place.
    const Bytes good = catia4_draw_text_record(t, CATIA4_WORKSTATION);
    struct Case {
        const char* what;
        size_t at;
        int value;
        size_t size; // 0 keeps it
    };
    // The offsets are bytes in the record. 41 + 8 * 2 allows for its two sub-texts, so it has to
    // change if the base text gets more of them. The value 0xF0 is 240 as an unsigned byte but -16
    // as a signed one.
    const Case cases[] = {
        {"more sub-texts than strings", 1, 9, 0},
        {"a string past the record", 41 + 8 * 2, 120, 0},
        {"a negative string length", 41 + 8 * 2, 0xF0, 0},
        {"a leader flag of 2", 5, 2, 0},
        {"leaders past the record", 6, 200, 0},
        {"no general data", 0, 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bad = good;
        put_u8(bad, c.at, c.value);
        // A size other than 0 cuts the record short, here to 24 bytes, so that the reader runs out
        // of data before its fixed part is complete.
        if (c.size) bad.resize(c.size);
        Catia4Builder b = planes_model();
        const uint32_t id = catia4_add_element(b, text_entry(1), {{2, bad}});
        capture_all();
        EXPECT_EQ(read_text(b, id), -1);
        EXPECT_EQ(block.num_ents, 1);
        free_gco_block(&block);
        close_cat_model(0);
    }
    Draw_Subtext s;
    int ier = 0;
    Catia4Builder b = planes_model();
    // The unspoiled record is read as the counter-check. Sub-texts are numbered from 1, so 3 is
    // the first number past the two that exist.
    const uint32_t id = catia4_add_element(b, text_entry(1), {{2, good}});
    ASSERT_EQ(load_single(b), 0);
    cirdts(1, static_cast<int>(id), 3, &s, &ier); // no third sub-text
    EXPECT_EQ(ier, 1994);
    // The same variables are used again after the failure, so the call has to set ier back to 0
    // itself.
    cirdts(1, static_cast<int>(id), 2, &s, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(s.nbchar, 2);
    // Comparing it as a string also requires a closing zero after the nbchar characters.
    EXPECT_STREQ(reinterpret_cast<const char*>(s.ltext), "EF");
}

TEST_F(Catia4DrawTextTest, ATextWithoutHeight)
{
    Catia4Builder b = planes_model();
    Catia4DrawText t;
    t.subtexts = {{1, "A"}, {2, "B"}};
    // The spacing is stored relative to the height, so 1 + 2 / 0 would be infinite. With no height
    // the factor falls back to 1.
    t.height = 0;
    t.line_spacing = 2;
    const uint32_t id =
        catia4_add_element(b, text_entry(1), {{2, catia4_draw_text_record(t, b.flavour)}});
    ASSERT_EQ(read_text(b, id), 0);
    const Gco_char_block2* k = block_of();
    EXPECT_DOUBLE_EQ(k->stxt[0]->params.line_spacing, 1.0);
    // The second line is placed by the pitch, where an infinite factor would spread into the
    // coordinates.
    EXPECT_TRUE(std::isfinite(k->stxt[1]->origin.y));
}

TEST_F(Catia4DrawTextTest, LinesCountedFromTheTopLine)
{
    Catia4Builder b = planes_model();
    Catia4DrawText t;
    t.subtexts = {{1, "A"}};
    t.line_reference = 4;
    t.subtext_justification = 5; // a code of the top row counts back from the reference line
    const uint32_t id =
        catia4_add_element(b, text_entry(1), {{2, catia4_draw_text_record(t, b.flavour)}});
    ASSERT_EQ(load_single(b), 0);
    Draw_Subtext s;
    int ier = -1;
    cirdts(1, static_cast<int>(id), 1, &s, &ier);
    ASSERT_EQ(ier, 0);
    EXPECT_EQ(s.numlin, 3);
}

TEST(Catia4Kanji, HostCodesToShiftJis)
{
    struct Case {
        unsigned char in[2];
        unsigned char out[2];
    };
    // Codes that the table refuses and codes outside it come out as the same pair, 0x81 0x40. A
    // bad code thus still takes up two bytes, and the text keeps its length.
    const Case cases[] = {
        {{0x41, 0x41}, {0x83, 0xBF}}, {{0x45, 0x41}, {0x88, 0xEA}}, {{0x42, 0x81}, {0x82, 0x81}},
        {{0x40, 0x40}, {0x81, 0x40}}, {{0x40, 0x41}, {0x81, 0x40}}, // refused by the table
        {{0x30, 0x00}, {0x81, 0x40}}, {{0x70, 0x00}, {0x81, 0x40}}, // outside it
    };
    for (const Case& c : cases) {
        // The conversion works in place, so it is given a copy and the case table stays as it is.
        unsigned char text[2] = {c.in[0], c.in[1]};
        convert_kanji_text_v4(text, 2);
        EXPECT_EQ(text[0], c.out[0]) << std::hex << int(c.in[0]) << int(c.in[1]);
        EXPECT_EQ(text[1], c.out[1]) << std::hex << int(c.in[0]) << int(c.in[1]);
    }
    unsigned char odd[3] = {0x41, 0x41, 0x40};
    convert_kanji_text_v4(odd, 3);
    // The byte left over after the last full pair is converted by itself: 0x40 becomes 0x14.
    EXPECT_EQ(odd[2], 0x14);
    unsigned char converted[2] = {0x83, 0xBF};
    convert_kanji_text_v4(converted, 2);
    EXPECT_EQ(converted[0], 0x83); // already Shift-JIS
    EXPECT_EQ(KANJI_TABLE_ENTRIES, 10310);
}

TEST_F(Catia4DrawTextTest, AKanjiFontHalvesTheAdvance)
{
    Catia4Builder b = planes_model();
    // Supplies the list of font names that the text's font index points into. The index counts
    // from 1, so 2 picks KANJ.
    catia4_add_misc_record(b, 1, {{2, catia4_drafting_defaults({"SANS", "KANJ"}, 0, b.flavour)}});
    Catia4DrawText t;
    t.subtexts = {{1, std::string("\x41\x41\x45\x41", 4)}, {1, "X"}};
    t.font_index = 2;
    t.width = 2;
    const uint32_t id =
        catia4_add_element(b, text_entry(1), {{2, catia4_draw_text_record(t, b.flavour)}});
    ASSERT_EQ(read_text(b, id), 0);
    const Gco_char_block2* k = block_of();
    EXPECT_STREQ(k->stxt[0]->params.font_name, "KANJ");
    EXPECT_NEAR(k->stxt[1]->origin.x, 4.0, 1e-6); // four bytes, two characters
    // The string's length is still counted in bytes after the conversion, although the advance
    // counted two characters.
    ASSERT_EQ(k->stxt[0]->string->nchars, 4);
    // The two pairs come out as in the table test above: 0x4141 as 0x83BF and 0x4541 as 0x88EA, so
    // the first byte is 0x83 and the last 0xEA.
    EXPECT_EQ(k->stxt[0]->string->gco_chars[0], 0x83);
    EXPECT_EQ(k->stxt[0]->string->gco_chars[3], 0xEA);
}

TEST_F(Catia4DrawTextTest, ANotesLeadersEndInArrows)
{
    Catia4Builder b = planes_model();
    Catia4DrawText t;
    t.subtexts = {{1, "NOTE"}};
    t.note = true;
    t.box_left = 5;
    t.box_right = 7;
    // Each leader segment is an angle in radians and a length. This one runs 3 to the left from
    // the box's left end at -5 and ends at -8.
    t.left = {{PI, 3}};
    // Both are measured from the box's right end (7, 0): 2 along angle 0 ends at (9, 0), and 1
    // along the quarter turn ends at (7, 1), not at (9, 1).
    t.right = {{0, 2}, {PI / 2, 1}};
    const uint32_t id =
        catia4_add_element(b, text_entry(0), {{2, catia4_draw_text_record(t, b.flavour)}});
    ASSERT_EQ(read_text(b, id), 0);
    const GCO_Dimension2* d = record<GCO_Dimension2>(1);
    ASSERT_EQ(d->ngraphics, 4); // box, left leader, two right leaders
    const Dim2_Line& box = d->graphics[0]->dim_graphics.dim_line;
    // The box is drawn as one line through the anchor, box_left to one side and box_right to the
    // other.
    EXPECT_NEAR(box.start.x, -5.0, 1e-6);
    EXPECT_NEAR(box.end.x, 7.0, 1e-6);
    EXPECT_EQ(d->graphics[1]->type, 2);
    EXPECT_NEAR(d->graphics[1]->dim_graphics.dim_line.end.x, -8.0, 1e-6);
    // The right leaders run from the box's right end, each from the last one's end.
    EXPECT_NEAR(d->graphics[2]->dim_graphics.dim_line.end.x, 9.0, 1e-6);
    EXPECT_NEAR(d->graphics[3]->dim_graphics.dim_line.start.x, 9.0, 1e-6);
    EXPECT_NEAR(d->graphics[3]->dim_graphics.dim_line.end.y, 1.0, 1e-6);
    // There is one arrow for each side, not for each segment. The right side has two segments and
    // its arrow sits on the last one, graphic 3.
    ASSERT_EQ(d->nsymbols, 2);
    const GCO_Dim2_Term_Symbol* left = d->term_symbols[0];
    EXPECT_EQ(left->assoc_graphics, 1);
    EXPECT_EQ(left->type, 1);
    EXPECT_EQ(left->sub_type, 1);
    // Compares the cosine so that 0 and 360 degrees both count as the same direction.
    EXPECT_NEAR(std::cos(left->angle * PI / 180), 1.0, 1e-9); // 180 + 180 degrees
    EXPECT_NEAR(left->position.x, -8.0, 1e-6);
    EXPECT_DOUBLE_EQ(left->length, 3.0);
    EXPECT_DOUBLE_EQ(left->diam, 2.0);
    EXPECT_EQ(d->term_symbols[1]->assoc_graphics, 3);
    // Each end lies off the box's end; the arrow follows the last segment, (9, 0) to (7, 1).
    EXPECT_NEAR(d->term_symbols[1]->angle, 180.0 + std::atan2(1.0, -2.0) * 180 / PI, 1e-4);
}

TEST_F(Catia4DrawTextTest, ANoteWithoutLeadersIsItsTextAlone)
{
    Catia4Builder b = planes_model();
    Catia4DrawText t;
    t.subtexts = {{1, "NOTE"}};
    t.note = true;
    t.note_count = 3;
    const uint32_t id =
        catia4_add_element(b, text_entry(0), {{2, catia4_draw_text_record(t, b.flavour)}});
    ASSERT_EQ(read_text(b, id), 0);
    // Without a leader on either side even the line of the box is left out, although the note has
    // a count of 3.
    EXPECT_EQ(record<GCO_Dimension2>(1)->ngraphics, 0);
    EXPECT_EQ(block_of()->stxt[0]->string->nchars, 4);
}

TEST_F(Catia4DraftingTest, ATextSetByTheViewLosesTheViewAngle)
{
    Catia4Builder b = planes_model();
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View v;
    v.plane = 1;
    v.angle_degrees = 30;
    catia4_add_view(b, d, v);
    Catia4DrawText t;
    t.subtexts = {{1, "A"}};
    // This flag ties the text to the view's own directions, so the view's angle has to be taken
    // off again.
    t.istand = 1;
    const uint32_t id =
        catia4_add_element(b, text_entry(1), {{2, catia4_draw_text_record(t, b.flavour)}});
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    // The whole model is read here, so the text's slot depends on the drawing and view before it
    // and is looked up by element id.
    const GCO_Data* s = slot_of(id);
    ASSERT_NE(s, nullptr);
    const GCO_Dimension2* dim = static_cast<const GCO_Dimension2*>(s->entity);
    // The text's own angle 0 less the view's 30 degrees gives -30. It stays negative, whereas a
    // text that is itself stored at -30 comes out as 330.
    EXPECT_NEAR(dim->text[0]->params.base_angle, -PI / 6, 1e-5);
    EXPECT_EQ(s->header->realm, 'v');
    EXPECT_TRUE(log_has(take_log(), "draw text catia id " + std::to_string(id)));
}
