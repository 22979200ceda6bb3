// Notes and fonts in the part file: a note's lines, origin, plane, view, kept preferences with
// the text block, a Kanji note's codes and values and the fonts added come back in another
// process after a save; damaged note records refuse the file with their line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

// Serves the integer codes and the double values alike. With n = 0 just the key is written, which
// is how a plain note prints "codes=" and nothing after it.
template <typename T>
void list(std::ostringstream& out, const char* key, const T* v, int n)
{
    out << " " << key << "=";
    for (int i = 0; i < n; ++i) out << (i ? "," : "") << v[i];
}

// Each question that fails ends the description there, so an object that is not a note adds
// nothing, and the missing tail shows up in a comparison.
void describe_note(std::ostringstream& out, tag_t o)
{
    Nx_Note_Data data;
    if (nx_ask_note_data(o, &data) != 0) return;
    out << " kanji=" << data.kanji;
    // Lines are printed as they are, without escapes: a quote in a note shows as a bare quote in
    // the expected text.
    for (int i = 0; i < data.line_count; ++i) out << " \"" << data.lines[i] << "\"";
    list(out, "codes", data.codes, data.code_count);
    out << " values=" << data.mode << "," << data.flag << "," << data.scale << "," << data.angle
        << "," << data.height << "," << data.width << "," << data.gap << " slant=" << data.slant;
    list(out, "origin", data.origin, 3);
    // Everything needed from the note data is already in the stream, so it is freed before the
    // next calls, which may return early.
    nx_free_note_data(&data);
    tag_t drawing = NULL_TAG;
    // The arrays have no starting values; they may be read only after the call below succeeds.
    double matrix[9], origin[3];
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (nx_ask_drafting_plane(o, &drawing, matrix, origin) != 0) return;
    // A note that is on no drawing keeps the empty name and prints " drawing=" with nothing after
    // it.
    if (drawing != NULL_TAG) UF_OBJ_ask_name(drawing, name);
    out << " drawing=" << name;
    list(out, "matrix", matrix, 9);
    list(out, "plane", origin, 3);
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    if (UF_DRF_ask_draft_aid_text_info(o, &count, &info) != 0 || count != 1) return;
    // For the first note this gives 1,3,3.5,3.5,0.75,0.125,1.25,2: type, font, size, height,
    // aspect ratio, gap, line spacing and the number of lines.
    out << " text=" << info->text_type << "," << info->text_font << "," << info->size << ","
        << info->height << "," << info->aspect_ratio << "," << info->gap << ","
        << info->line_spacing << "," << info->num_lines;
    UF_DRF_free_text(count, &info);
}

// Every note of the part (name, colour, view, what it was made from, plane, text, kept
// preferences) and the fonts of its table.
std::string describe(tag_t part)
{
    std::ostringstream out;
    out.precision(17);
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG) {
        int dependent = 0;
        char name[UF_OBJ_NAME_BUFSIZE] = "", view[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(o, name);
        UF_OBJ_disp_props_t d;
        UF_OBJ_ask_display_properties(o, &d);
        // The view stays empty for a note that is view independent, so "TAG#1" prints "view= ",
        // while the note on the sheet prints "view=SH1@0".
        uc6409(o, &dependent, view);
        out << name << " color=" << d.color << " view=" << view;
        describe_note(out, o);
        // Zeroed so that an object without kept preferences prints zeros and the call's error
        // code, not whatever was in memory.
        int integers[NX_DRF_INTEGER_PREFERENCES] = {};
        double reals[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = "", s[NX_DRF_SYMBOL_BUFSIZE] = "";
        // The call has to run before integers and reals are printed in the same statement. Since
        // C++17 the operands of << are evaluated from left to right, which makes this order
        // certain.
        out << " preferences=" << UF_DRF_ask_object_preferences(o, integers, reals, r, s) << ","
            << integers[NX_NOTE_FONT_INTEGER] << "," << reals[NX_NOTE_SIZE_REAL];
        Nx_Note_Data data;
        // Written last on the line, so the tests can look for " mode=1\n" with the line end and
        // not hit another field.
        if (nx_ask_note_data(o, &data) == 0) out << " mode=" << data.text_mode;
        nx_free_note_data(&data);
        out << "\n";
    }
    tag_t table = NULL_TAG;
    // The part's first font table is the one described; a part may have none until a font is
    // added.
    UF_OBJ_cycle_objs_in_part(part, UF_font_table_type, &table);
    int count = 0;
    UF_UGFONT_ask_number_of_fonts(table, &count);
    out << "fonts";
    // Fonts are numbered from 1 and not from 0, so the loop runs up to and including count.
    for (int i = 1; i <= count; ++i) {
        char* name = nullptr;
        UF_UGFONT_ask_font_name(table, i, &name);
        out << " " << (name == nullptr ? "?" : name);
        UF_free(name);
    }
    return out.str() + "\n";
}

class Nx_Note_Records : public Nx_Test {
protected:
    // A note in a turned WCS with its text preferences and slant (named, coloured, made view
    // independent), a Kanji note, a note on drawing "SH1", and two fonts added.
    void make_part()
    {
        part_ = new_part("notes.prt");
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
        // Reads the current preferences first: uc5521 below writes all four arrays back, so those
        // not changed here must hold real values.
        ASSERT_EQ(uc5520(integers, reals, r, d), 0);
        reals[NX_NOTE_SIZE_REAL] = 3.5;
        reals[NX_NOTE_ASPECT_REAL] = 0.75;
        reals[NX_NOTE_GAP_REAL] = 0.125;
        reals[NX_NOTE_LINE_SPACING_REAL] = 1.25;
        integers[NX_NOTE_FONT_INTEGER] = 3;
        ASSERT_EQ(uc5521(integers, reals, r, d), 0);
        // Set before any note is made, so it goes into all those that follow: the Kanji note shows
        // slant=15 as well. The file has it as " text_reals=15".
        int block[NX_TEXT_PARAMETER_INTEGERS] = {1, 0, 0, 0, 0};
        double slant[NX_TEXT_PARAMETER_REALS] = {15};
        ASSERT_EQ(uf5524(block, slant), 0);
        // The X axis is (0, 1, 0) and the Y axis (-1, 0, 0), a quarter turn about Z. The WCS has
        // to be set before the note is made, for the note takes its plane from it: the expected
        // text has this matrix and "plane=1,2,3.25".
        const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, wcs[3] = {1, 2, 3.25};
        tag_t matrix = NULL_TAG, csys = NULL_TAG;
        ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
        ASSERT_EQ(UF_CSYS_create_csys(wcs, matrix, &csys), 0);
        ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);

        // The first row has a quote and ends in a backslash, which the file must escape. The byte
        // 0xd2 followed by a space is not valid UTF-8, so the second row can only be a locale
        // text; a damaged case below uses that.
        char rows[2][NX_NOTE_ROW_SIZE] = {"<C1.400>AB$$ \"q\"\\", "\xd2 second"};
        const double origin[3] = {10, 20, 0};
        const tag_t note = uc5540(2, rows, origin);
        ASSERT_NE(note, NULL_TAG);
        // Takes the note out of its view: the empty view name makes it view independent.
        ASSERT_EQ(uc6401("", note), 0);
        ASSERT_EQ(UF_OBJ_set_name(note, "TAG#1"), 0);
        ASSERT_EQ(UF_OBJ_set_color(note, 5), 0);
        // Each line is a count and then that many codes, and a count of 0 ends the list: 2 codes
        // (1601 and 9494), 1 code (347), then 0.
        const int codes[] = {2, 1601, 9494, 1, 347, 0};
        const double kanji_origin[3] = {-1.5, 2, 0};
        tag_t kanji = NULL_TAG;
        // Distinct values, so that two swapped fields would show: scale 1, angle 0.5, height
        // 4.375, width 3.125 and gap 0.25.
        ASSERT_EQ(uf5505(codes, 0, 1.0, 0.5, kanji_origin, 0, 4.375, 3.125, 0.25, &kanji), 0);

        tag_t sheet = NULL_TAG;
        ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
        // The drawing is opened before the next notes are made, which puts them on it.
        ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
        char line[] = "ON SHEET";
        char* lines[] = {line};
        const double at[3] = {40, 30, 0};
        tag_t on_sheet = NULL_TAG;
        ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &on_sheet), 0);
        // A note made in UTF-8 mode: two Kanji and a degree sign.
        ASSERT_EQ(UF_TEXT_set_text_mode(NX_TEXT_MODE_UTF8), 0);
        // Eight bytes for three characters: three, three and two.
        char utf8[] = "\xE4\xBA\x9C\xE3\x80\x9C\xC2\xB0";
        char* utf8_lines[] = {utf8};
        tag_t utf8_note = NULL_TAG;
        ASSERT_EQ(UF_DRF_create_note(1, utf8_lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &utf8_note),
                  0);
        ASSERT_EQ(UF_OBJ_set_name(utf8_note, "UTF8"), 0);
        // The mode belongs to the session and not to the note, so it is set back for whatever is
        // made next. The note keeps the mode it was made in.
        ASSERT_EQ(UF_TEXT_set_text_mode(NX_TEXT_MODE_LOCALE), 0);
        // A bare part has no table until the first font added to the work part's.
        int font = 0;
        ASSERT_EQ(UF_UGFONT_add_font(NULL_TAG, "leroy", &font), 0);
        // The new font is number 2 because the table starts with "blockfont" as number 1.
        ASSERT_EQ(font, 2);
        tag_t table = NULL_TAG;
        // The table exists now, so the second font can be added through its tag; together the two
        // calls cover both ways to name a table.
        ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_font_table_type, &table), 0);
        ASSERT_EQ(UF_UGFONT_add_font(table, "kanji", &font), 0);
    }

    // Gives the file's text for the damaged cases and closes the part, so part_ is not to be used
    // after it.
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("notes.prt"));
    }

    tag_t part_ = NULL_TAG;
};

// Run in a second process by the test below, which passes it the saved file; there is no fixture
// because it makes no part.
TEST(Nx_Note_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Note_Records", describe);
}

TEST_F(Nx_Note_Records, NotesKanjiNotesAndFontsComeBackInAnotherProcess)
{
    make_part();
    const std::string expected = describe(part_);
    // The seven values are all 0 here because they are filled for Kanji notes; a plain note has
    // its sizes in the text block instead.
    EXPECT_NE(expected.find("TAG#1 color=5 view= kanji=0 \"<C1.400>AB$$ \"q\"\\\" \"\xd2 second\" "
                            "codes= values=0,0,0,0,0,0,0 slant=15 origin=10,20,0 drawing= "
                            "matrix=0,1,0,-1,0,0,0,0,1 plane=1,2,3.25 "
                            "text=1,3,3.5,3.5,0.75,0.125,1.25,2 preferences=0,3,3.5 mode=0\n"),
              std::string::npos)
        << expected;
    EXPECT_NE(expected.find(" kanji=1 codes=2,1601,9494,1,347,0 values=0,0,1,0.5,4.375,3.125,0.25 "
                            "slant=15 origin=-1.5,2,0"),
              std::string::npos)
        << expected;
    EXPECT_NE(expected.find("view=SH1@0 kanji=0 \"ON SHEET\""), std::string::npos) << expected;
    EXPECT_NE(expected.find(" drawing=SH1 "), std::string::npos) << expected;
    EXPECT_NE(expected.find("UTF8 color="), std::string::npos) << expected;
    EXPECT_NE(expected.find("kanji=0 \"\xE4\xBA\x9C\xE3\x80\x9C\xC2\xB0\" "), std::string::npos)
        << expected;
    // Only the note made in UTF-8 mode prints mode 1; the others were made in locale mode.
    EXPECT_NE(expected.find(" mode=1\n"), std::string::npos) << expected;
    EXPECT_NE(expected.find("fonts blockfont leroy kanji\n"), std::string::npos) << expected;
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    // The whole text is compared, so the order of notes and fonts must survive the file as well as
    // their values.
    EXPECT_EQ(
        nx_test::reopened_in_child("Nx_Note_Records_Child", path("notes.prt"), path("child.txt")),
        expected);
}

using record_edits::line_of;
using record_edits::replaced;

TEST_F(Nx_Note_Records, DamagedNoteRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    const std::string kanji = line_of(good, "kanji_note ");
    const std::string plane = line_of(good, "note_plane ");
    const std::string text = line_of(good, "note_text ");
    const std::string prefs = line_of(good, "object_preferences ");
    ASSERT_FALSE(kanji.empty() || plane.empty() || text.empty() || prefs.empty()) << good;
    // Keeps "note_plane of=@N": the search for the space starts after the record word, so it finds
    // the one that ends the id.
    const std::string of = plane.substr(0, plane.find(' ', std::string("note_plane ").size()));
    const std::string font = line_of(good, "font of=");
    std::string utf8_text;
    // Looks for the note_text record of the UTF-8 note, as line_of cannot pick a record by a later
    // field. rfind at position 0 tests for the start of the line. The break leaves the found line
    // in utf8_text; the assertion below catches a file without one.
    for (std::istringstream lines(good); std::getline(lines, utf8_text);)
        if (utf8_text.rfind("note_text ", 0) == 0 &&
            utf8_text.find(" text_mode=1") != std::string::npos)
            break;
    ASSERT_NE(utf8_text.find(" text_mode=1"), std::string::npos) << good;
    // One line of NX_KANJI_CODES_MAX codes and its 0 count: one int more than a note holds.
    std::string too_many = "codes=" + std::to_string(NX_KANJI_CODES_MAX - 1);
    // NX_KANJI_CODES_MAX - 1 codes, which with the count before them and the 0 after them make
    // NX_KANJI_CODES_MAX + 1 ints. The count agrees with the codes, so the length is the one thing
    // wrong.
    for (int i = 1; i < NX_KANJI_CODES_MAX; ++i) too_many += ",101";
    too_many += ",0";
    struct Case {
        std::string text;
        const char* reason;
    };
    auto in = [&good](const std::string& line, const std::string& what, const std::string& with) {
        return replaced(good, line, replaced(line, what, with));
    };
    // 9494 loads, so 9495 is the first code past it. The others break the count rule: no closing
    // 0, a number after it, a count of 5 with too few codes, a negative count, no line at all, an
    // empty list. A matrix row 0,2,0 is not of unit length. "\xE4\xBA" cuts a character short, and
    // the last case calls the locale text with its 0xd2 byte UTF-8. An empty reason matches any
    // message.
    const Case cases[] = {
        {in(kanji, "codes=2,1601,9494,1,347,0", "codes=2,1601,9495,1,347,0"), "bad Kanji codes"},
        {in(kanji, "codes=2,1601,9494,1,347,0", "codes=2,1601,9494,1,347"), "bad Kanji codes"},
        {in(kanji, "codes=2,1601,9494,1,347,0", "codes=2,1601,9494,1,347,0,0"), "bad Kanji codes"},
        {in(kanji, "codes=2,1601,9494,1,347,0", "codes=5,1601,0"), "bad Kanji codes"},
        {in(kanji, "codes=2,1601,9494,1,347,0", "codes=-1,1601,0"), "bad Kanji codes"},
        {in(kanji, "codes=2,1601,9494,1,347,0", "codes=0"), "bad Kanji codes"},
        {in(kanji, "codes=2,1601,9494,1,347,0", "codes="), "bad Kanji codes"},
        {in(kanji, "codes=2,1601,9494,1,347,0", too_many), "too many Kanji codes"},
        {in(kanji, "values=1,", "values=nan,"), ""},
        {replaced(good, kanji, kanji + "\n" + kanji), "a second Kanji record"},
        {replaced(good, plane, plane + "\n" + plane), "a second plane"},
        {in(plane, "matrix=0,1,0,", "matrix=0,2,0,"), "bad note plane"},
        {in(plane, of, "note_plane of=@1"), "names no"},
        {in(text, " aspect=0.75", " aspect=-1"), "a note text value out of its range"},
        {in(prefs, " text_reals=15", ""), "bad text parameter block"},
        {in(prefs, " text_reals=15", " text_reals=inf"), ""},
        {in(font, "name=\"blockfont\"", "name=\"\""), "bad font name"},
        {in(utf8_text, " text_mode=1", " text_mode=2"), "bad note text mode"},
        {in(utf8_text, " text_mode=1", " text_mode=-1"), "bad note text mode"},
        {in(utf8_text, "\xE4\xBA\x9C", "\xE4\xBA"), "a note's text not UTF-8"},
        {in(text, text, text + " text_mode=1"), "a note's text not UTF-8"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        ASSERT_NE(k.text, good);
        // Starts at a value that is not NULL_TAG, so the check below proves that a refused load
        // resets the caller's tag.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(k.text.data(), k.text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged);
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find(k.reason), std::string::npos) << message;
        // The message must name the file as the caller called it and give a line, whatever the
        // reason.
        EXPECT_NE(message.find("bad.prt: line "), std::string::npos) << message;
    }
    // A note text from an older file without its aspect ratio reads as our default.
    const std::string old = in(text, " aspect=0.75", "");
    ASSERT_NE(old, good);
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(old.data(), old.size(), "old.prt", &part, &message), 0) << message;
    // The default is 0.6, which prints as 0.59999999999999998 with 17 digits. The values around it
    // are the height, gap, line spacing and line count, and they must stay as saved.
    EXPECT_NE(describe(part).find(",3.5,0.59999999999999998,0.125,1.25,2 "), std::string::npos)
        << describe(part);
}

TEST_F(Nx_Note_Records, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "notes.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    // The Kanji note is the one to look for, since the damaged seed below differs in its codes.
    EXPECT_NE(describe(part).find("kanji=1 codes=2,1601,9494,1,347,0"), std::string::npos);
    const std::string bad = quillon_test::read_all(dir + "notes_bad_kanji.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("bad Kanji codes"), std::string::npos) << message;
}

} // namespace

namespace {

// The fuzz target's seed of notes in both text modes loads, each note with its mode.
TEST_F(Nx_Note_Records, TheSeedOfUtf8NotesLoadsWithItsModes)
{
    const std::string text =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/notes_utf8.prt");
    ASSERT_FALSE(text.empty());
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    const std::string d = describe(part);
    // Two lines of one note, each in its own quotes: the first has two characters of three bytes,
    // the second has one.
    EXPECT_NE(d.find("kanji=0 \"\xE4\xBA\x9C\xE3\x80\x9C\" \"\xE5\x95\x8A\""), std::string::npos)
        << d;
    EXPECT_NE(d.find(" mode=1\n"), std::string::npos) << d;
    // 0xB0 alone is not valid UTF-8, so this note loads only if its text is taken as locale bytes,
    // unchecked and unconverted, even though the same file has UTF-8 notes.
    EXPECT_NE(d.find("\"\xB0 locale\""), std::string::npos) << d;
    EXPECT_NE(d.find(" mode=0\n"), std::string::npos) << d;
}

} // namespace
