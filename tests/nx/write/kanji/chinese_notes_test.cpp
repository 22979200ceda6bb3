// Chinese texts as UTF-8 notes: a pure text as one note whose lines start a pitch apart, placed
// lower by its line starts; a mixed text as a note per Chinese sub-text and "qex_latin" notes of
// the others; the line counter; the cuts at 132 characters and at the line starts a note takes;
// every failure leaves the text mode, the font preference and the WCS as they were.
#include <cmath>
#include <limits>

#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/text_prefs.h"
#include "tests/nx/write/kanji/kanji_notes_fixture.h"

namespace kanji_notes_test {
namespace {

using Chinese_Notes = Kanji_Notes_Test;

// Font 99 code 121 is GB 2312 0x3021, U+554A; font 96 code 2 is 0x2122, U+3001.
constexpr int HANZI_FONT = 99, HANZI_CODE = 121, COMMA_FONT = 96, COMMA_CODE = 2;
const std::string HANZI = u8(0x554A);
const std::string COMMA = u8(0x3001);

TEST_F(Chinese_Notes, TwoSubTextsAPitchApartAreOneNoteOfTwoLinesALineLower)
{
    const int id = dimension();
    Gco_char_block2* t = text(id, 10, 20, 4);
    sub(t, "chinese", {HANZI_CODE}, 10, 20, HANZI_FONT);
    sub(t, "chinese", {COMMA_CODE}, 10, 17, COMMA_FONT); // one pitch: height 2 x spacing 1.5
    const int csys = csys_count();
    tag_t tag = NULL_TAG;
    const std::string out =
        messages([&] { EXPECT_EQ(wr_chinese_note_ug(slots(), block_.num_ents, id, -1, &tag), 0); });
    EXPECT_TRUE(has(out, "<INFO> - New line at char pos 1\n")) << out;
    EXPECT_FALSE(has(out, "Non-chinese")) << out;
    const std::vector<Note> made = notes();
    ASSERT_EQ(made.size(), 1u);
    const Note& n = made[0];
    EXPECT_EQ(n.tag, tag);
    EXPECT_EQ(n.lines, (std::vector<std::string>{HANZI, COMMA}));
    EXPECT_EQ(n.mode, NX_TEXT_MODE_UTF8);
    EXPECT_EQ(n.font, font_position("chinesef"));
    EXPECT_DOUBLE_EQ(n.origin[0], 10);
    EXPECT_DOUBLE_EQ(n.origin[1], 17) << "one line spacing x height below";
    EXPECT_DOUBLE_EQ(n.origin[2], 4);
    expect_restored(csys);
}

// The second text's first sub-text two pitches from the first text's last: its note starts
// with an empty line and lies one line lower.
TEST_F(Chinese_Notes, ASecondTextAPitchAwayStartsWithAnEmptyLine)
{
    const int id = dimension();
    sub(text(id, 10, 20), "chinese", {HANZI_CODE}, 10, 20, HANZI_FONT);
    sub(text(id, 10, 14), "chinese", {COMMA_CODE}, 10, 14, COMMA_FONT);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(wr_chinese_note_lines_ug(slots(), block_.num_ents, id, -1, &tag), 0);
    const std::vector<Note> made = notes();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].lines, std::vector<std::string>{HANZI});
    EXPECT_DOUBLE_EQ(made[0].origin[1], 20);
    EXPECT_EQ(made[1].lines, (std::vector<std::string>{"", COMMA}));
    EXPECT_DOUBLE_EQ(made[1].origin[1], 11);
}

// Justification of n characters of width u and spacing c = spacing x u - u: x less
// h (n (u + c) - u), y less v x height; an absolute sub-text's own origin.
TEST_F(Chinese_Notes, JustificationAndAbsoluteOrigins)
{
    struct Case {
        const char* what;
        char h, v;
        int origin_use;
        double x, y;
    };
    // Two characters, u 1.5, spacing 2: c = 1.5, 2 x 3 - 1.5 = 4.5.
    const Case cases[] = {
        {"right top", 'r', 't', 0, 5.5, 18},
        {"centre middle", 'c', 'm', 0, 7.75, 19},
        {"absolute bottom left", 'l', 'b', DIM2_ORIGIN_ABSOLUTE, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = dimension();
        Gco_char_block2* t = text(id, 10, 20);
        t->params.justification = c.h;
        t->params.vjustification = c.v;
        GCO_Dim2_Subtext* s = sub(t, "chinese", {HANZI_CODE, HANZI_CODE}, 3, 4, HANZI_FONT);
        s->origin_in_use = c.origin_use;
        s->params.inter_char_spacing = 2;
        tag_t tag = NULL_TAG;
        ASSERT_EQ(wr_chinese_note_ug(slots(), block_.num_ents, id, -1, &tag), 0);
        const Note n = read_note(tag);
        EXPECT_NEAR(n.origin[0], c.x, 1e-12);
        EXPECT_NEAR(n.origin[1], c.y, 1e-12);
    }
}

TEST_F(Chinese_Notes, NewLinesArePitchesToTheSubTextTruncated)
{
    struct Case {
        const char* what;
        char orientation;
        double sx, sy;  // the sub-text's origin (the reference at (0, 0))
        double spacing; // line spacing (height 2)
        bool font_height;
        int lines;
        double rx, ry; // the reference after
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"along y: 6.5 over 3", DIM2_DIRECTION_X_AXIS, 9, -6.5, 1.5, false, 2, 0, -6.5},
        {"just short of a pitch", DIM2_DIRECTION_X_AXIS, 0, 2.999, 1.5, false, 0, 0, 2.999},
        {"along x", DIM2_DIRECTION_Y_AXIS, 6, 9, 1.5, false, 2, 6, 0},
        {"by distance 5 over 2: spacing below 1", DIM2_DIRECTION_OTHER, 3, 4, 0.5, false, 2, 3, 4},
        {"the font height asked for", DIM2_DIRECTION_X_AXIS, 0, 4, 1.5, true, 2, 0, 4},
        {"a distance of no number", DIM2_DIRECTION_X_AXIS, 0, nan, 1.5, false, 0, 0, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.font_height) {
            set_env("KWL_NEWLINE_CHK_USE_FONT_HT", "1");
        } else {
            unsetenv("KWL_NEWLINE_CHK_USE_FONT_HT");
            read_nx_write_environment();
        }
        GCO_Dim2_Subtext st{};
        st.origin = {c.sx, c.sy};
        st.params.height = 2;
        st.params.line_spacing = c.spacing;
        double x = 0, y = 0;
        EXPECT_EQ(count_chinese_new_lines(c.orientation, &st, &x, &y), c.lines);
        EXPECT_DOUBLE_EQ(x, c.rx);
        if (std::isnan(c.ry)) {
            EXPECT_TRUE(std::isnan(y));
        } else {
            EXPECT_DOUBLE_EQ(y, c.ry);
        }
    }
    GCO_Dim2_Subtext flat{};
    flat.origin = {0, 5};
    double x = 0, y = 0;
    EXPECT_EQ(count_chinese_new_lines(DIM2_DIRECTION_X_AXIS, &flat, &x, &y), 0) << "no height";
}

// A mixed model text: a note per Chinese sub-text at its own origin ("chinese_KAN" in the kanji
// font), the Latin sub-text as a "qex_latin" note named by default, all in the text's plane.
TEST_F(Chinese_Notes, AMixedTextGivesANoteASubTextInTheTextsPlane)
{
    int latin = 0;
    ASSERT_EQ(UF_UGFONT_add_font(NULL_TAG, "qex_latin", &latin), 0);
    const int id = dimension();
    Gco_char_block2* t = text(id, 0, 0, 2);
    t->orient = Mat3{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    sub(t, "chinese", {HANZI_CODE}, 1, 2, HANZI_FONT);
    sub(t, "blockfont", {'A'}, 3, 4);
    sub(t, "chinese_KANJ", {COMMA_CODE}, 5, 6, COMMA_FONT);
    ASSERT_EQ(add_tag_attribute(slots(), id, "T"), 0);
    const int csys = csys_count();
    tag_t tag = NULL_TAG;
    const std::string out =
        messages([&] { EXPECT_EQ(wr_chinese_note_ug(slots(), block_.num_ents, id, -1, &tag), 0); });
    EXPECT_EQ(occurrences(out, "<WARNING> - Non-chinese text in chinese text string\n"), 2)
        << "once choosing the path, once writing the sub-text: " << out;
    const std::vector<Note> made = notes();
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].lines, std::vector<std::string>{HANZI});
    EXPECT_EQ(made[0].font, font_position("chinesef"));
    EXPECT_EQ(made[0].name, "T#1");
    EXPECT_EQ(made[1].lines, std::vector<std::string>{"A"});
    EXPECT_EQ(made[1].font, latin);
    EXPECT_EQ(made[1].name, "ENT" + std::to_string(made[1].tag));
    EXPECT_EQ(made[2].lines, std::vector<std::string>{COMMA});
    EXPECT_EQ(made[2].font, font_position("kanji"));
    EXPECT_EQ(made[2].name, "T#2");
    EXPECT_EQ(tag, made[2].tag);
    const double want[3][2] = {{1, 2}, {3, 4}, {5, 6}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(made[i].origin[0], want[i][0]);
        EXPECT_DOUBLE_EQ(made[i].origin[1], want[i][1]);
        EXPECT_DOUBLE_EQ(made[i].origin[2], 2);
        EXPECT_EQ(std::vector<double>(made[i].matrix, made[i].matrix + 3),
                  (std::vector<double>{0, 1, 0}));
    }
    expect_restored(csys);
}

// Latin bytes above ASCII (a qex model's own bytes) are made UTF-8 for the note in UTF-8 mode;
// a missing "qex_latin" is not added. On a drawing the WCS stays and positions are offset.
TEST_F(Chinese_Notes, LatinBytesBecomeUtf8AndDrawingNotesAreOffset)
{
    nx_write_settings.qex = 1;
    const int sheet = drawing(10, 20);
    const int id = dimension(GCO_REALM_DRAWING);
    const int csys = csys_count();
    Gco_char_block2* t = text(id, 0, 0);
    sub(t, "chinese", {HANZI_CODE}, 11, 22, HANZI_FONT);
    sub(t, "helvet", {0xE9}, 13, 24);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(wr_chinese_note_ug(slots(), block_.num_ents, id, sheet, &tag), 0);
    nx_write_settings.qex = 0;
    const std::vector<Note> made = notes();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_DOUBLE_EQ(made[0].origin[0], 1);
    EXPECT_DOUBLE_EQ(made[0].origin[1], 2);
    EXPECT_EQ(made[1].lines, std::vector<std::string>{u8(0xE9)});
    EXPECT_DOUBLE_EQ(made[1].origin[0], 3);
    EXPECT_DOUBLE_EQ(made[1].origin[1], 4);
    EXPECT_EQ(font_position("qex_latin"), 0);
    expect_restored(csys);
}

// Over 132 characters, or more line starts than a note has lines for: cut there, warned once;
// a character without an entry is reported and stands as the ideographic blank.
TEST_F(Chinese_Notes, LongTextsAreCutWithAWarning)
{
    const int id = dimension();
    Gco_char_block2* t = text(id, 0, 0);
    std::vector<int> codes(140, HANZI_CODE);
    codes[0] = 10; // no slot
    sub(t, "chinese", codes, 0, 0, HANZI_FONT);
    const int lines = dimension();
    Gco_char_block2* many = text(lines, 0, 0);
    for (int k = 0; k < 105; ++k) sub(many, "chinese", {HANZI_CODE}, 0, -3.0 * k, HANZI_FONT);
    const int mixed = dimension();
    Gco_char_block2* m = text(mixed, 0, 0);
    sub(m, "chinese", std::vector<int>(133, HANZI_CODE), 0, 0, HANZI_FONT);
    sub(m, "blockfont", {'A'});
    tag_t tag = NULL_TAG;
    std::string out =
        messages([&] { EXPECT_EQ(wr_chinese_note_ug(slots(), block_.num_ents, id, -1, &tag), 0); });
    EXPECT_EQ(occurrences(out, "has > 132 characters - truncated\n"), 1) << out;
    EXPECT_TRUE(has(out, "Error locating unicode for CADDS chinese row '99' col '10'\n")) << out;
    EXPECT_EQ(read_note(tag).lines,
              std::vector<std::string>{u8(0x3000) + repeated(HANZI, CHINESE_TEXT_UNITS_MAX - 1)});
    out = messages(
        [&] { EXPECT_EQ(wr_chinese_note_ug(slots(), block_.num_ents, lines, -1, &tag), 0); });
    EXPECT_EQ(occurrences(out, "has > 100 lines - truncated\n"), 1) << out;
    const Note n = read_note(tag);
    ASSERT_EQ(n.lines.size(), static_cast<size_t>(CHINESE_LINE_STARTS_MAX + 1));
    EXPECT_EQ(n.lines.back(), HANZI);
    out = messages(
        [&] { EXPECT_EQ(wr_chinese_note_ug(slots(), block_.num_ents, mixed, -1, &tag), 0); });
    EXPECT_EQ(occurrences(out, "has > 132 characters - truncated\n"), 1) << out;
    EXPECT_EQ(notes()[2].lines, std::vector<std::string>{repeated(HANZI, CHINESE_TEXT_UNITS_MAX)});
}

// A text without Chinese sub-texts makes no note; a non-Chinese sub-text in a pure path is
// skipped with an error line.
TEST_F(Chinese_Notes, NonChineseSubTextsInThePurePathAreSkipped)
{
    const int id = dimension();
    sub(text(id, 0, 0), "blockfont", {'A'});
    Gco_char_block2* t = text(id, 0, 0);
    sub(t, "blockfont", {'B'});
    sub(t, "chinese", {HANZI_CODE}, 0, 0, HANZI_FONT);
    tag_t tag = NULL_TAG;
    const std::string out = messages(
        [&] { EXPECT_EQ(wr_chinese_note_lines_ug(slots(), block_.num_ents, id, -1, &tag), 0); });
    EXPECT_EQ(occurrences(out, "<ERROR> - Non-chinese text in chinese text string\n"), 2) << out;
    const std::vector<Note> made = notes();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].lines, std::vector<std::string>{HANZI});
}

TEST_F(Chinese_Notes, FailuresGiveBackTheModeTheFontAndTheWcs)
{
    struct Case {
        const char* what;
        bool mixed;
        const char* faults;
        const char* refused_font;
        const char* message;
    };
    const Case cases[] = {
        // First, while the part's font table has no "chinesef".
        {"no chinesef font", false, nullptr, "chinesef",
         "Error - unable to add 'chinesef' font to font table\n"},
        {"pure: refused note", false, "UF_DRF_create_note=ifail:3@1", nullptr,
         "Error : Failure creating ZID Chinese Text %d\n"},
        {"mixed: refused note", true, "UF_DRF_create_note=ifail:3@1", nullptr,
         "Error : Failure creating ZID Chinese Text %d\n"},
        {"mixed: Latin note refused, the loop goes on", true, "UF_DRF_create_note=ifail:3@2",
         nullptr, "Error - Create of Non-chinese text in chinese text string failed\n"},
        {"pure: WCS not set", false, "UF_CSYS_set_wcs=ifail:5@1", nullptr,
         "Error 5 setting WCS - "},
        {"mixed: view dependency", true, "uc6401=ifail:7@1", nullptr,
         "Error 7 removing view dependency from UG entity "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = dimension();
        Gco_char_block2* t = text(id, 0, 0);
        sub(t, "chinese", {HANZI_CODE}, 0, 0, HANZI_FONT);
        if (c.mixed) sub(t, "blockfont", {'A'});
        const int csys = csys_count();
        if (c.faults != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        if (c.refused_font != nullptr) nx_refuse_font(c.refused_font);
        tag_t tag = NULL_TAG;
        int result = 0;
        const std::string out =
            messages([&] { result = wr_chinese_note_ug(slots(), block_.num_ents, id, -1, &tag); });
        nx_clear_faults();
        nx_refuse_font(nullptr);
        char expected[200];
        std::snprintf(expected, sizeof expected, c.message, id);
        EXPECT_TRUE(has(out, expected)) << out;
        const bool goes_on = std::string(c.what).find("goes on") != std::string::npos;
        EXPECT_EQ(result, goes_on ? 0 : -1);
        expect_restored(csys);
    }
}

} // namespace
} // namespace kanji_notes_test

namespace kanji_notes_test {
namespace {

TEST_F(Chinese_Notes, DebugTracesOfThePureAndMixedPaths)
{
    set_env("KWL_DEBUG", "1");
    int latin = 0;
    ASSERT_EQ(UF_UGFONT_add_font(NULL_TAG, "qex_latin", &latin), 0);
    const int pure = dimension();
    sub(text(pure, 0, 0), "chinese", {HANZI_CODE}, 0, 0, HANZI_FONT);
    const int mixed = dimension();
    Gco_char_block2* t = text(mixed, 0, 0);
    sub(t, "chinese", {HANZI_CODE}, 0, 0, HANZI_FONT);
    sub(t, "blockfont", {'A'});
    tag_t tag = NULL_TAG;
    std::string out = messages(
        [&] { EXPECT_EQ(wr_chinese_note_ug(slots(), block_.num_ents, pure, -1, &tag), 0); });
    EXPECT_TRUE(has(out, "char ht = 2.000000, width = 1.500000, char_space = 0.375000\n")) << out;
    EXPECT_TRUE(has(out, "<INFO> - Chinese note 'ENT" + std::to_string(tag) + "' created\n"))
        << out;
    EXPECT_TRUE(has(out, "<INFO> Font 1 = 'blockfont'\n")) << out;
    out = messages(
        [&] { EXPECT_EQ(wr_chinese_note_ug(slots(), block_.num_ents, mixed, -1, &tag), 0); });
    EXPECT_TRUE(has(out, "<INFO> - Non- chinese note 'ENT" + std::to_string(tag) + "' created\n"))
        << out;
    EXPECT_EQ(occurrences(out, "<INFO> - Chinese note 'ENT"), 1) << out;
}

// The Latin writer called alone: a sub-text index outside the text is refused; without
// "qex_latin" (never added) the note keeps the font in force, not a position of no font that
// would make its part file one NX refuses to open.
TEST_F(Chinese_Notes, TheLatinWriterRefusesASubTextOutsideTheText)
{
    const int id = dimension();
    Gco_char_block2* t = text(id, 0, 0);
    sub(t, "blockfont", {'A'}, 2, 3);
    tag_t tag = 9;
    EXPECT_EQ(wr_non_chinese_note_ug(slots(), block_.num_ents, id, -1, t, 1, &tag), -1);
    EXPECT_EQ(wr_non_chinese_note_ug(slots(), block_.num_ents, id, -1, t, -1, &tag), -1);
    EXPECT_EQ(wr_non_chinese_note_ug(slots(), block_.num_ents, id, -1, nullptr, 0, &tag), -1);
    EXPECT_EQ(tag, NULL_TAG);
    const int csys = csys_count();
    const std::string out = messages([&] {
        ASSERT_EQ(wr_non_chinese_note_ug(slots(), block_.num_ents, id, -1, t, 0, &tag), 0);
    });
    EXPECT_TRUE(has(out, "Warning - 'qex_latin' font not in font table - note " +
                             std::to_string(id) + " keeps the font in force\n"))
        << out;
    EXPECT_EQ(font_position("qex_latin"), 0);
    const Note n = read_note(tag);
    EXPECT_EQ(n.lines, std::vector<std::string>{"A"});
    EXPECT_EQ(n.mode, NX_TEXT_MODE_LOCALE) << "called alone, NX stays in locale mode";
    EXPECT_DOUBLE_EQ(n.origin[0], 2);
    EXPECT_DOUBLE_EQ(n.size, 2) << "the sub-text's size whatever the font";
    EXPECT_EQ(n.font, kept_font_);
    EXPECT_GE(n.font, 0);
    EXPECT_EQ(csys_count(), csys);
}

} // namespace
} // namespace kanji_notes_test
