// Kanji texts as UTF-8 notes: the pairs of the "KAN" sub-texts converted and cut at 511, the
// position and justification from the first sub-text, the preferences, colour and name, the
// text plane in the model and the drawing offset on a drawing; every failure leaves the text
// mode, the font preference and the WCS as they were.
#include <cmath>

#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "tests/nx/write/kanji/kanji_notes_fixture.h"
#include "tests/platform/nx/nx_child.h"

namespace kanji_notes_test {
namespace {

using Kanji_Notes = Kanji_Notes_Test;

const std::string A = u8(0x4E9C);    // Shift-JIS 0x889F
const std::string WAVE = u8(0x301C); // Shift-JIS 0x8160

TEST_F(Kanji_Notes, SixHundredPairsGiveANoteOf511CharactersAndOneWarning)
{
    const int id = dimension();
    Gco_char_block2* t = text(id, 10, 20, 5);
    sub(t, "KANJ", pairs(0x88, 0x9F, 600));
    const int csys = csys_count();
    tag_t tag = NULL_TAG;
    const std::string out =
        messages([&] { EXPECT_EQ(wr_kanji_note_ug(slots(), block_.num_ents, id, -1, &tag), 0); });
    EXPECT_EQ(occurrences(out, "ERROR : Max length of Kanji string (512) exceeded (600) - "
                               "truncated\n"),
              1)
        << out;
    const std::vector<Note> made = notes();
    ASSERT_EQ(made.size(), 1u);
    const Note& n = made[0];
    EXPECT_EQ(tag, n.tag);
    ASSERT_EQ(n.lines.size(), 1u);
    EXPECT_EQ(n.lines[0], repeated(A, KANJI_NOTE_UNITS_MAX));
    EXPECT_EQ(n.mode, NX_TEXT_MODE_UTF8);
    EXPECT_NE(font_position("kanji"), 0) << "added to the font table";
    EXPECT_EQ(n.font, font_position("kanji"));
    EXPECT_DOUBLE_EQ(n.size, 2);
    EXPECT_DOUBLE_EQ(n.aspect, 0.75);
    EXPECT_DOUBLE_EQ(n.origin[0], 10);
    EXPECT_DOUBLE_EQ(n.origin[1], 20);
    EXPECT_DOUBLE_EQ(n.origin[2], 5);
    int dependent = 1;
    char view[UF_OBJ_NAME_BUFSIZE] = "x";
    ASSERT_EQ(uc6409(n.tag, &dependent, view), 0);
    EXPECT_STREQ(view, "") << "independent of views";
    EXPECT_EQ(run_status.write_status, 0);
    const auto p = preferences();
    EXPECT_EQ(p.first[DRF_I_HORIZONTAL_JUSTIFICATION], DRF_JUSTIFY_LEFT);
    EXPECT_EQ(p.first[DRF_I_ENTITY_SITE], 7);
    EXPECT_EQ(p.first[DRF_I_VERTICAL_JUSTIFICATION], DRF_VERTICAL_BOTTOM);
    expect_restored(csys);
}

// Only the "KAN" sub-texts' characters, paired across sub-texts; an odd last byte is dropped
// and a pair without an entry is the ideographic blank.
TEST_F(Kanji_Notes, OnlyTheKanjiSubTextsAreConvertedPairByPair)
{
    const int id = dimension();
    Gco_char_block2* t = text(id, 0, 0);
    sub(t, "KANJ", {0x88, 0x9F});
    sub(t, "blockfont", {'A', 'B'});
    sub(t, "KAN1", {0x81, 0x60, 0x87, 0x40, 0x41});
    std::string out;
    out = messages([&] {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(wr_kanji_note_ug(slots(), block_.num_ents, id, -1, &tag), 0);
    });
    EXPECT_TRUE(has(out, "Error locating unicode for sjis '0x8740'\n")) << out;
    EXPECT_FALSE(has(out, "exceeded")) << out;
    const std::vector<Note> made = notes();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].lines, std::vector<std::string>{A + WAVE + u8(0x3000)});
}

// Position from the first sub-text and justification for n characters of width u and spacing
// g = (spacing - 1.25) / 1.25 x u: x less h (n (u + g) + u), y less v x height.
TEST_F(Kanji_Notes, PositionAndJustificationComeFromTheFirstSubText)
{
    struct Case {
        const char* what;
        char h, v;
        int nline;
        int origin_use;
        double angle;   // radians
        double spacing; // inter-character
        double x, y;
        double angle_preference;
    };
    const Case cases[] = {
        {"bottom left", 'l', 'b', 1, 0, 0, 1.25, 10, 20, 0},
        {"top right: 2 x 1.5 + 1.5 and one height", 'r', 't', 1, 0, 0, 1.25, 5.5, 18, 0},
        {"middle centre", 'c', 'm', 1, 0, 0, 1.25, 7.75, 19, 0},
        {"third line: two pitches of 3 + 1", 'l', 'b', 3, 0, 0, 1.25, 10, 12, 0},
        {"third line turned a quarter", 'l', 'b', 3, 0, M_PI / 2, 1.25, 18, 20, 90},
        {"absolute origin", 'l', 'b', 3, DIM2_ORIGIN_ABSOLUTE, 0, 1.25, 3, 4, 0},
        {"wide spacing: g 1.5", 'r', 'b', 1, 0, 0, 2.5, 2.5, 20, 0},
        {"negative angle", 'l', 'b', 1, 0, -M_PI / 2, 1.25, 10, 20, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = dimension();
        Gco_char_block2* t = text(id, 10, 20);
        t->params.justification = c.h;
        t->params.vjustification = c.v;
        t->params.base_angle = c.angle;
        GCO_Dim2_Subtext* s = sub(t, "KANJ", {0x88, 0x9F, 0x81, 0x60}, 3, 4);
        s->nline = c.nline;
        s->origin_in_use = c.origin_use;
        s->params.inter_char_spacing = c.spacing;
        tag_t tag = NULL_TAG;
        ASSERT_EQ(wr_kanji_note_ug(slots(), block_.num_ents, id, -1, &tag), 0);
        const Note n = read_note(tag);
        EXPECT_NEAR(n.origin[0], c.x, 1e-12);
        EXPECT_NEAR(n.origin[1], c.y, 1e-12);
        EXPECT_NEAR(preferences().second[DRF_R_TEXT_ANGLE], c.angle_preference, 1e-9);
    }
}

// In the model each text's note lies in the text's plane (a coordinate system made and deleted
// for it); on a drawing the WCS is left alone and positions lose the drawing's lower left.
TEST_F(Kanji_Notes, ModelNotesLieInTheTextPlaneAndDrawingNotesAreOffset)
{
    const int id = dimension();
    Gco_char_block2* t = text(id, 1, 2);
    t->orient = Mat3{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    sub(t, "KANJ", {0x88, 0x9F});
    sub(text(id, 5, 6), "KANJ", {0x81, 0x60});
    ASSERT_EQ(add_tag_attribute(slots(), id, "A B"), 0);
    const int csys = csys_count();
    tag_t tag = NULL_TAG;
    ASSERT_EQ(wr_kanji_note_ug(slots(), block_.num_ents, id, -1, &tag), 0);
    std::vector<Note> made = notes();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(tag, made[1].tag);
    EXPECT_EQ(std::vector<double>(made[0].matrix, made[0].matrix + 3),
              (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(made[0].name, "A_B#1");
    EXPECT_EQ(made[1].name, "A_B#2");
    expect_restored(csys);

    const int sheet = drawing(10, 20);
    const int on = dimension(GCO_REALM_DRAWING);
    sub(text(on, 30, 45, 0), "KANJ", {0x88, 0x9F});
    int dependent = 0;
    char view[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(wr_kanji_note_ug(slots(), block_.num_ents, on, sheet, &tag), 0);
    const Note n = read_note(tag);
    EXPECT_DOUBLE_EQ(n.origin[0], 20);
    EXPECT_DOUBLE_EQ(n.origin[1], 25);
    ASSERT_EQ(uc6409(tag, &dependent, view), 0);
    EXPECT_EQ(dependent, 1) << "left in its view on a drawing";
    EXPECT_EQ(read_note(tag).name, "ENT" + std::to_string(tag)) << "no TAG: the default name";
    expect_restored(csys);
}

// The note's colour: the sub-text's own as RGB when it has one, else the COLOUR attribute's;
// none without the attribute.
TEST_F(Kanji_Notes, TheColourIsTheSubTextsOrTheAttributes)
{
    struct Case {
        const char* what;
        bool attribute;
        int own;
        int kind, value; // the colour the note takes
    };
    const Case cases[] = {
        {"own RGB", true, 0xFF0000, GCO_COLOUR_SOURCE_RGB, 0xFF0000},
        {"attribute", true, 0, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = dimension();
        sub(text(id, 0, 0), "KANJ", {0x88, 0x9F})->params.colour = c.own;
        if (c.attribute) {
            ASSERT_EQ(set_colour_attribute_k_u(slots(), id, 1, 4, 'y'), 0);
        }
        tag_t tag = NULL_TAG;
        ASSERT_EQ(wr_kanji_note_ug(slots(), block_.num_ents, id, -1, &tag), 0);
        int colour = 0;
        map_catia_colour(c.kind, c.value, &colour);
        UF_OBJ_disp_props_t p;
        ASSERT_EQ(UF_OBJ_ask_display_properties(tag, &p), 0);
        EXPECT_EQ(p.color, colour);
    }
}

// A refused note, a failed view independence and a font that cannot be added end the call with
// -1 and the write status set, the mode, font preference and WCS given back.
TEST_F(Kanji_Notes, FailuresGiveBackTheModeTheFontAndTheWcs)
{
    struct Case {
        const char* what;
        const char* faults;
        const char* refused_font;
        const char* message;
    };
    const Case cases[] = {
        // First, while the part's font table has no "kanji".
        {"no kanji font", nullptr, "kanji", "Error - unable to add 'kanji' font to font table\n"},
        {"refused note", "UF_DRF_create_note=ifail:3@1", nullptr,
         "Error : Failure creating ZID Kanji Text %d\n"},
        {"view dependency", "uc6401=ifail:7@1", nullptr,
         "Error 7 removing view dependency from UG entity "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = dimension();
        sub(text(id, 0, 0), "KANJ", {0x88, 0x9F});
        const int csys = csys_count();
        run_status.write_status = 0;
        if (c.faults != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        if (c.refused_font != nullptr) nx_refuse_font(c.refused_font);
        tag_t tag = 9;
        const std::string out = messages(
            [&] { EXPECT_EQ(wr_kanji_note_ug(slots(), block_.num_ents, id, -1, &tag), -1); });
        nx_clear_faults();
        nx_refuse_font(nullptr);
        char expected[200];
        std::snprintf(expected, sizeof expected, c.message, id);
        EXPECT_TRUE(has(out, expected)) << out;
        EXPECT_EQ(tag, NULL_TAG);
        if (c.refused_font == nullptr) {
            EXPECT_EQ(run_status.write_status, 1);
        }
        expect_restored(csys);
    }
}

TEST_F(Kanji_Notes, ARecordThatIsNoDimension2IsRefused)
{
    const int id = add(GCO_DRAWING, nullptr);
    tag_t tag = 9;
    const std::string out =
        messages([&] { EXPECT_EQ(wr_kanji_note_ug(slots(), block_.num_ents, id, -1, &tag), -1); });
    EXPECT_TRUE(has(out, "Error - Dimension 0 does not have correct type\n")) << out;
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(nx_ask_text_mode(), NX_TEXT_MODE_LOCALE);
}

} // namespace
} // namespace kanji_notes_test

namespace kanji_notes_test {
namespace {

// With KWL_DEBUG the Kanji path prints the first note's preferences once and the font count;
// a drawing id that names no drawing ends the call before anything is switched.
TEST_F(Kanji_Notes, DebugTracesAndABadDrawingId)
{
    set_env("KWL_DEBUG", "1");
    const int id = dimension();
    sub(text(id, 0, 0), "KANJ", {0x88, 0x9F});
    sub(text(id, 0, 9), "KANJ", {0x88, 0x9F});
    tag_t tag = NULL_TAG;
    std::string out =
        messages([&] { EXPECT_EQ(wr_kanji_note_ug(slots(), block_.num_ents, id, -1, &tag), 0); });
    EXPECT_EQ(occurrences(out, "MPI[ 1]"), 1) << out;
    EXPECT_TRUE(has(out, "<INFO> - No of fonts = ")) << out;
    EXPECT_TRUE(has(out, "Font kanji added at pos ")) << out;

    const int on = dimension(GCO_REALM_DRAWING);
    sub(text(on, 0, 0), "KANJ", {0x88, 0x9F});
    run_status.write_status = 0;
    const int csys = csys_count();
    out =
        messages([&] { EXPECT_EQ(wr_kanji_note_ug(slots(), block_.num_ents, on, id, &tag), -1); });
    char expected[100];
    std::snprintf(expected, sizeof expected,
                  "Error - Drawing %d of dimension %d is not a drawing\n", id, on);
    EXPECT_TRUE(has(out, expected)) << out;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(notes().size(), 2u);
    expect_restored(csys);
}

// A font table NX cannot count or name a font of: reported, and the font added (NX answers the
// position of one it already has).
TEST_F(Kanji_Notes, AFontTableThatCannotBeReadStillGivesTheFont)
{
    int kanji = 0;
    ASSERT_EQ(UF_UGFONT_add_font(NULL_TAG, "kanji", &kanji), 0);
    for (const char* fault :
         {"UF_UGFONT_ask_number_of_fonts=ifail:3@1", "UF_UGFONT_ask_font_name=ifail:3@1+"}) {
        SCOPED_TRACE(fault);
        const int id = dimension();
        sub(text(id, 0, 0), "KANJ", {0x88, 0x9F});
        ASSERT_EQ(nx_inject_faults(fault), 0);
        tag_t tag = NULL_TAG;
        EXPECT_EQ(wr_kanji_note_ug(slots(), block_.num_ents, id, -1, &tag), 0);
        nx_clear_faults();
        EXPECT_EQ(read_note(tag).font, kanji);
    }
}

} // namespace
} // namespace kanji_notes_test

namespace kanji_notes_test {
namespace {

// The other process: each note's name, text mode, font name and lines.
std::string list_notes(tag_t part)
{
    std::string out;
    tag_t table = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(part, UF_font_table_type, &table);
    for (tag_t o = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG;) {
        const Note n = read_note(o);
        char* font = nullptr;
        UF_UGFONT_ask_font_name(table, n.font, &font);
        out += n.name + " mode " + std::to_string(n.mode) + " font " + (font ? font : "?");
        UF_free(font);
        for (const std::string& line : n.lines) out += " [" + line + "]";
        out += "\n";
    }
    return out;
}

TEST(Kanji_Notes_Child, ListsTheNotesOfThePart)
{
    nx_test::describe_in_child("Kanji_Notes", list_notes);
}

// Written notes are UTF-8 notes of the part file: another process opens them so, a Kanji and a
// Chinese note of two lines.
TEST_F(Kanji_Notes, TheNotesReopenElsewhereAsUtf8)
{
    const int kanji = dimension();
    sub(text(kanji, 0, 0), "KANJ", {0x88, 0x9F, 0x81, 0x60});
    ASSERT_EQ(add_tag_attribute(slots(), kanji, "K"), 0);
    const int chinese = dimension();
    Gco_char_block2* t = text(chinese, 10, 20);
    sub(t, "chinese", {121}, 10, 20, 99);
    sub(t, "chinese", {2}, 10, 17, 96);
    ASSERT_EQ(add_tag_attribute(slots(), chinese, "C"), 0);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(wr_kanji_note_ug(slots(), block_.num_ents, kanji, -1, &tag), 0);
    ASSERT_EQ(wr_chinese_note_ug(slots(), block_.num_ents, chinese, -1, &tag), 0);
    const std::string here = list_notes(part_);
    EXPECT_EQ(here, "K#1 mode 1 font kanji [" + A + WAVE + "]\nC#1 mode 1 font chinesef [" +
                        u8(0x554A) + "] [" + u8(0x3001) + "]\n");
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(nx_test::reopened_in_child("Kanji_Notes_Child", path("part.prt"), path("child.txt")),
              here);
}

} // namespace
} // namespace kanji_notes_test
