// ZID texts as NX notes through the stand-in: one note per chunk of lines with its origin, plane,
// colour and name; long lines cut, long texts split without ever stalling, Kanji texts as Kanji
// notes with the text left as it was; drawing texts on their drawing; and on every failure -1,
// the write status, and the caller's WCS with no coordinate system left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/text_notes.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;
using writer_test::occurrences;

constexpr double TOL = 1e-9;
// The drawing slot made by sheet() carries this number and add_text() puts the same one in the
// text's realm_id. A text of the drawing realm can only find its drawing through that match, so
// both must use the constant.
constexpr int SHEET_NUMBER = 4;
constexpr const char* SHEET_NAME = "SHEET_4";
constexpr int KANJI_1601[2] = {0x88, 0x9F}; // row 16, cell 1

// A note's record as the stand-in keeps it.
struct Note {
    // Only the plain values in here are usable: note() sets its lines and codes pointers to null,
    // and the copies below take their place.
    Nx_Note_Data data;
    std::vector<std::string> lines;
    std::vector<int> codes;
};

class TextNotes : public writer_test::Writer_Test {
protected:
    // A new session for the next case of a table.
    void fresh()
    {
        // The framework has already run SetUp for this test and will run TearDown after it, so
        // tearing down first and setting up last keeps the two calls paired.
        TearDown();
        SetUp();
    }

    // A text slot of the lines (each character its code), at origin (5, 6, 7), height 2.
    int add_text(const std::vector<std::vector<int>>& lines, const char* font = "SIMPLEX",
                 char realm = GCO_REALM_MODEL)
    {
        // The line arrays come from calloc with one element to spare, so a text without lines, or
        // a line without characters, still asks for a block of nonzero size.
        GCO_Text* t = create_text(GCO_MODE_DEFAULT);
        t->nlines = static_cast<int>(lines.size());
        t->string = static_cast<Text_Line*>(std::calloc(lines.size() + 1, sizeof(Text_Line)));
        for (size_t l = 0; l < lines.size(); ++l) {
            t->string[l].nchars = static_cast<int32_t>(lines[l].size());
            t->string[l].gco_chars =
                static_cast<int32_t*>(std::calloc(lines[l].size() + 1, sizeof(int32_t)));
            for (size_t c = 0; c < lines[l].size(); ++c) t->string[l].gco_chars[c] = lines[l][c];
        }
        t->origin = Vec3{5, 6, 7};
        t->params.height = 2;
        t->params.width = 1.6;
        t->params.line_spacing = 1.5;
        std::strncpy(t->font_name, font, GCO_FONT_NAME_SIZE - 1);
        const int id = add(GCO_TEXT, t);
        // The header is reached through the slot, so the realm can only be set once add() has
        // given the text its id. Model texts get the sheet number too, which lets a test change
        // the realm alone.
        slot(id).header->realm = realm;
        slot(id).header->realm_id = SHEET_NUMBER;
        return id;
    }
    // Goes through char, so it suits plain ASCII: where char is signed, a byte from 0x80 up would
    // come out negative. Codes such as 160 are passed as integers instead.
    static std::vector<int> chars(const std::string& text) { return {text.begin(), text.end()}; }
    // Takes bytes, not characters: lead and trail bytes alternate, so kanji(4) is two characters,
    // while kanji(7) is three and a lone 0x88 at the end.
    static std::vector<int> kanji(int bytes)
    {
        std::vector<int> line(bytes);
        for (int b = 0; b < bytes; ++b) line[b] = KANJI_1601[b % 2];
        return line;
    }
    GCO_Text* text(int id) { return static_cast<GCO_Text*>(slot(id).entity); }

    int write(int id, tag_t* tag) { return wr_text_ug(slots(), block_.num_ents, id, tag); }

    // Collects each drafting entity of the part. The cycle starts from NULL_TAG and ends when it
    // hands NULL_TAG back. Tests that take made[0] as the first note written rely on the cycle
    // returning notes in the order of their creation.
    std::vector<tag_t> notes()
    {
        std::vector<tag_t> found;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, UF_drafting_entity_type, &t) == 0 && t != NULL_TAG)
            found.push_back(t);
        return found;
    }
    // Copies rows and codes into containers of its own before nx_free_note_data() releases them.
    // The copy of the raw record is shallow, so its two pointers have to be cleared or they would
    // dangle after the free.
    Note note(tag_t tag)
    {
        Note n;
        Nx_Note_Data raw;
        EXPECT_EQ(nx_ask_note_data(tag, &raw), 0);
        for (int l = 0; l < raw.line_count; ++l) n.lines.emplace_back(raw.lines[l]);
        n.codes.assign(raw.codes, raw.codes + raw.code_count);
        n.data = raw;
        n.data.lines = nullptr;
        n.data.codes = nullptr;
        nx_free_note_data(&raw);
        return n;
    }
    std::string name_of(tag_t tag)
    {
        char name[NX_OBJECT_NAME_BUFFER] = "";
        int length = 0;
        ask_ent_name_ug(tag, name, &length);
        return name;
    }
    tag_t wcs()
    {
        tag_t w = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_wcs(&w), 0);
        return w;
    }
    // Taken before and after a write with the coordinate system type, this shows whether a
    // coordinate system made for the note's plane was left in the part.
    int count_of(int type)
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, type, &t) == 0 && t != NULL_TAG) ++n;
        return n;
    }
    // The drawing slot (minimum extent (10, 20)) and its NX drawing.
    int sheet()
    {
        // The slot and the NX drawing share SHEET_NAME as well as being made together, since a
        // text refers to the slot while its note has to lie on the NX drawing.
        const int id =
            add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, SHEET_NAME, SHEET_NUMBER, 1.0, 10.0,
                                            20.0, 420.0, 297.0, 1.0, 0, nullptr, 0, nullptr, 0, 0));
        tag_t drawing = NULL_TAG;
        EXPECT_EQ(nx_create_drawing(SHEET_NAME, &drawing), 0);
        return id;
    }
};

TEST_F(TextNotes, ThreeLinesOfTenAreOneNoteInTheTextsPlaneNamedAfterItsTag)
{
    const int id = add_text({chars("ABCDEFGHIJ"), chars("KLMNOPQRST"), chars("0123456789")});
    // The plane x = const of the model: the text's X is the model's Y, its Y the model's Z.
    text(id)->orient = Mat3{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    // The blank is there on purpose: the note's name is expected with an underscore in its place
    // and with the number of the note added, which is #1 even when there is only one note.
    ASSERT_EQ(add_tag_attribute(slots(), id, "plate 7"), 0);
    ASSERT_EQ(add_colour_attribute_k_u(slots(), id, NX_COLOUR_KIND_NX, 186, 'k'), 0);
    const tag_t before = wcs();
    const int csys_before = count_of(UF_coordinate_system_type);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0);
    ASSERT_EQ(notes(), std::vector<tag_t>{tag});
    const Note n = note(tag);
    EXPECT_FALSE(n.data.kanji);
    EXPECT_EQ(n.lines, (std::vector<std::string>{"ABCDEFGHIJ", "KLMNOPQRST", "0123456789"}));
    EXPECT_NEAR(n.data.origin[0], 5, TOL);
    EXPECT_NEAR(n.data.origin[1], 6, TOL);
    EXPECT_NEAR(n.data.origin[2], 7, TOL);
    // Starts as a value that is not NULL_TAG, so the check below proves that the call wrote it.
    // The -1 in dependent serves the same end.
    tag_t drawing = 1;
    // The matrix comes back by rows, X axis in elements 0 to 2 and Y axis in 3 to 5, whereas the
    // text's orient holds its axes in columns. Element 1 is therefore the Y part of the X axis,
    // and element 5 the Z part of the Y axis.
    double matrix[9] = {}, origin[3] = {};
    ASSERT_EQ(nx_ask_drafting_plane(tag, &drawing, matrix, origin), 0);
    EXPECT_EQ(drawing, NULL_TAG);
    EXPECT_NEAR(matrix[1], 1, TOL) << "the plane's X axis is the model's Y";
    EXPECT_NEAR(matrix[5], 1, TOL) << "the plane's Y axis is the model's Z";
    EXPECT_EQ(name_of(tag), "plate_7#1");
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(tag, &props), 0);
    EXPECT_EQ(props.color, 186);
    int dependent = -1;
    char view[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6409(tag, &dependent, view), 0);
    EXPECT_EQ(dependent, 0) << "a model note belongs to no view";
    EXPECT_EQ(wcs(), before);
    EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before);
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(TextNotes, A601CharacterTextIsTwoNotesTheSecondOneLinePitchPerLineDown)
{
    // Six lines of 100 make exactly 600, which still fits one note. The single character of the
    // seventh line crosses the limit, so that line opens the second note.
    std::vector<std::vector<int>> lines(6, std::vector<int>(100, 'x'));
    lines.push_back(chars("y"));
    const int id = add_text(lines);
    text(id)->params.base_angle = std::numbers::pi / 6;
    ASSERT_EQ(add_tag_attribute(slots(), id, "LONG"), 0);
    tag_t tag = NULL_TAG;
    // An ASSERT inside the lambda leaves only the lambda, so after a failed write the test still
    // goes on to the checks below.
    const std::string text_out = messages([&] { ASSERT_EQ(write(id, &tag), 0); });
    EXPECT_EQ(occurrences(text_out, "Warning : ZID Text 0 has > 600 Characters\n"), 1) << text_out;
    EXPECT_EQ(occurrences(text_out, "Text will be subdivided\n"), 1);
    const std::vector<tag_t> made = notes();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(tag, made[1]) << "the last note's tag";
    const Note first = note(made[0]), second = note(made[1]);
    EXPECT_EQ(first.lines.size(), 6u);
    EXPECT_EQ(second.lines, std::vector<std::string>{"y"});
    // s = 6 lines of pitch (2 x 1.5 - 1) x 2 = 4 along (sin 30, -cos 30).
    EXPECT_NEAR(second.data.origin[0], 5 + 24 * 0.5, TOL);
    EXPECT_NEAR(second.data.origin[1], 6 - 24 * std::sqrt(3.0) / 2, TOL);
    EXPECT_NEAR(second.data.origin[2], 7, TOL);
    EXPECT_EQ(name_of(made[0]), "LONG#1");
    EXPECT_EQ(name_of(made[1]), "LONG#2");
}

TEST_F(TextNotes, LongLinesAreCutAndAFirstLinePastTheLimitIsWrittenAlone)
{
    // 700 characters in the first line made a chunk of no line before: written alone, cut.
    const int id = add_text({std::vector<int>(700, 'a'), std::vector<int>(140, 'b')});
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { ASSERT_EQ(write(id, &tag), 0); });
    const std::vector<tag_t> made = notes();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(note(made[0]).lines, std::vector<std::string>{std::string(132, 'a')});
    EXPECT_EQ(note(made[1]).lines, std::vector<std::string>{std::string(132, 'b')});
    EXPECT_TRUE(has(out, "Warning : ZID Text 0 has > 132 Characters in line 0\n")) << out;
    EXPECT_TRUE(has(out, "Warning : ZID Text 0 has > 132 Characters in line 1\n")) << out;
    EXPECT_EQ(occurrences(out, "Line will be shortened\n"), 2);
    EXPECT_EQ(name_of(made[0]), "ENT" + std::to_string(made[0])) << "no TAG: the default name";
}

TEST_F(TextNotes, CodesOfSeveralBytesAreCutAtARowsEndWhole)
{
    // 160 is "<&10>": 140 of them would be 700 bytes.
    const int id = add_text({std::vector<int>(140, 160)});
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { ASSERT_EQ(write(id, &tag), 0); });
    // The note limit counts characters, 140 here, and not the bytes they expand to, so the text
    // stays in one note and only the row is cut.
    const Note n = note(tag);
    ASSERT_EQ(n.lines.size(), 1u);
    std::string whole;
    // 26 codes of five bytes fill 130 of the 132 places; a 27th would need 135, so the last two
    // places stay unused.
    for (int k = 0; k < 26; ++k) whole += "<&10>";
    EXPECT_EQ(n.lines[0], whole);
    EXPECT_EQ(occurrences(out, "Line will be shortened\n"), 1) << out;
}

TEST_F(TextNotes, AKanjiTextIsAKanjiNoteAndKeepsItsBytes)
{
    // 301 bytes hold 150 whole characters, cut to 132, and 7 bytes hold three with one byte
    // dropped. Together they are 308 bytes, far below the 1300 of a Kanji chunk, so one note is
    // expected.
    const int id = add_text({kanji(301), kanji(7)}, "KANJI1");
    text(id)->params.base_angle = 0.25;
    text(id)->params.inter_char_spacing = 2.5;
    ASSERT_EQ(add_tag_attribute(slots(), id, "K"), 0);
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { ASSERT_EQ(write(id, &tag), 0); });
    const Note n = note(tag);
    ASSERT_TRUE(n.data.kanji);
    // Each line is its character count followed by its codes, and a 0 closes the array: 132 at
    // index 0, codes up to 132, 3 at index 133, codes up to 136, and the 0 at 137.
    ASSERT_EQ(n.codes.size(), 1u + 132 + 1 + 3 + 1);
    EXPECT_EQ(n.codes[0], 132);
    EXPECT_EQ(n.codes[1], 1601);
    EXPECT_EQ(n.codes[133], 3);
    EXPECT_EQ(n.codes[136], 1601);
    EXPECT_EQ(n.codes.back(), 0);
    EXPECT_EQ(n.data.mode, 0);
    EXPECT_EQ(n.data.flag, 0);
    EXPECT_DOUBLE_EQ(n.data.scale, 1.0);
    EXPECT_DOUBLE_EQ(n.data.angle, 0.25);
    // The cell is 1.25 times the text's size: height 2 gives 2.5 and width 1.6 gives 2.0.
    EXPECT_NEAR(n.data.height, 2.5, TOL);
    EXPECT_NEAR(n.data.width, 2.0, TOL);
    EXPECT_NEAR(n.data.gap, 2.0, TOL); // (2.5 - 1.25) / 1.25 x 2
    EXPECT_NEAR(n.data.origin[0], 5, TOL) << "left and bottom: the anchor";
    EXPECT_TRUE(has(out, "Warning : ZID Kanji Text 0 has > 132 Characters in line 0\n")) << out;
    EXPECT_TRUE(has(out, "Warning : ZID Kanji Text 0 has odd number of bytes\n")) << out;
    EXPECT_EQ(name_of(tag), "K#1");
    EXPECT_EQ(text(id)->string[0].gco_chars[0], 0x88) << "the model's text is not converted";
    EXPECT_EQ(text(id)->string[0].gco_chars[1], 0x9F);
    // If the first write had turned the Shift-JIS bytes into row and cell in place, this one would
    // convert them again and the codes would differ.
    tag_t again = NULL_TAG;
    messages([&] { ASSERT_EQ(write(id, &again), 0); });
    EXPECT_EQ(note(again).codes, n.codes) << "a second write gives the same note";
}

TEST_F(TextNotes, AKanjiTextPast50LinesIsShortenedOnce)
{
    // 120 lines: the second chunk starts at line 99, beyond what a Kanji note takes.
    const int id = add_text(std::vector<std::vector<int>>(120, kanji(2)), "KANJI");
    text(id)->params.justification = 'r';
    text(id)->params.vjustification = 't';
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { ASSERT_EQ(write(id, &tag), 0); });
    ASSERT_EQ(notes().size(), 1u);
    const Note n = note(tag);
    // Each of the 50 lines gives a count of 1 and one code, and the closing 0 makes it 101.
    ASSERT_EQ(n.codes.size(), 2u * 50 + 1);
    EXPECT_EQ(occurrences(out, "Warning : ZID Kanji Text 0 has > 50 Lines\n"), 1) << out;
    EXPECT_EQ(occurrences(out, "Text will be shortened\n"), 1) << out;
    // Right and top: one character of width 2 back, 50 lines of 2.5 down.
    EXPECT_NEAR(n.data.origin[0], 5 - 2.0, TOL);
    // The shift uses the 50 lines written, not the 99 of the chunk: 6 - 125 = -119.
    EXPECT_NEAR(n.data.origin[1], 6 - 50 * 2.5, TOL);
}

TEST_F(TextNotes, ADrawingTextLiesOnItsDrawingFromTheMinimumExtent)
{
    sheet();
    const int id = add_text({chars("NOTE")}, "SIMPLEX", GCO_REALM_DRAWING);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0);
    const Note n = note(tag);
    // Sheet positions are measured from the drawing's minimum extent (10, 20), so the anchor (5,
    // 6) lands at (-5, -14).
    EXPECT_NEAR(n.data.origin[0], 5 - 10, TOL);
    EXPECT_NEAR(n.data.origin[1], 6 - 20, TOL);
    tag_t drawing = NULL_TAG;
    double matrix[9], origin[3];
    ASSERT_EQ(nx_ask_drafting_plane(tag, &drawing, matrix, origin), 0);
    EXPECT_NE(drawing, NULL_TAG);
}

TEST_F(TextNotes, ATextWithoutLinesIsWarnedAndMakesNothing)
{
    const int id = add_text({});
    // Asking for the WCS would fail here, so a result of 0 shows that a text without lines is
    // turned away before the WCS is touched.
    ASSERT_EQ(nx_inject_faults("UF_CSYS_ask_wcs=ifail:947004@1+"), 0);
    tag_t tag = 99;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    nx_clear_faults();
    EXPECT_EQ(out, "Warning : ZID Text 0 has 0 Characters - Cannot Process\n");
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(notes().empty());
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(TextNotes, ASlotThatIsNoTextIsRefused)
{
    const int text_id = add_text({chars("A")});
    const int drawing = sheet();
    struct Case {
        GCO_Data* slots;
        int id;
        tag_t* tag;
    };
    tag_t tag = 5;
    // In turn: no slot array, a slot of another type, an id below the range, an id just past the
    // two slots, and no place for the tag.
    const Case cases[] = {
        {nullptr, text_id, &tag}, {slots(), drawing, &tag},    {slots(), -1, &tag},
        {slots(), 2, &tag},       {slots(), text_id, nullptr},
    };
    for (const Case& c : cases) {
        // Each refusal sets the status, so without this reset a later case would pass on what an
        // earlier one left.
        run_status.write_status = 0;
        const std::string out =
            messages([&] { EXPECT_EQ(wr_text_ug(c.slots, block_.num_ents, c.id, c.tag), -1); });
        EXPECT_TRUE(has(out, "is not a text")) << c.id << out;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
    // A zeroed slot has a null header, so there is no type to read, and it has to be refused
    // without following that pointer.
    GCO_Data headless[1] = {};
    const std::string out = messages([&] { EXPECT_EQ(wr_text_ug(headless, 1, 0, &tag), -1); });
    EXPECT_TRUE(has(out, "Error : ZID Text 0 is not a text\n")) << out;
    EXPECT_TRUE(notes().empty());
}

TEST_F(TextNotes, EveryFailureLeavesTheCallersWcsAndSetsTheWriteStatus)
{
    struct Case {
        const char* faults;
        const char* font;
        char realm;
        const char* message;
        // Notes finished before the failure stay in the part, so this tells how far the write got.
        // A failure at the second uc5540 leaves 1, and one while putting the WCS back leaves both.
        int notes_left;
        // False only where giving the WCS back is itself the call that fails.
        bool wcs_back = true;
    };
    // The number after @ picks the call that fails. The first UF_CSYS_set_wcs comes before any
    // note is made, the second is the one that restores the caller's WCS. The drawing case needs
    // no fault: no sheet() is made, so the text's drawing cannot be found.
    const Case cases[] = {
        {"uc5540=ifail:947004@1", "SIMPLEX", GCO_REALM_MODEL,
         "Error : Failure creating ZID Text 0\n", 0},
        {"uc5540=ifail:947004@2", "SIMPLEX", GCO_REALM_MODEL,
         "Error : Failure creating ZID Text 0\n", 1},
        {"uf5505=ifail:947004@1", "KANJI", GCO_REALM_MODEL,
         "Error : Failure creating ZID Kanji Text 0\n", 0},
        {"uc6401=ifail:947004@1", "SIMPLEX", GCO_REALM_MODEL,
         "Error 947004 removing view dependency from NX entity ", 1},
        {"UF_CSYS_ask_wcs=ifail:947004@1", "SIMPLEX", GCO_REALM_MODEL, "Error 947004 asking WCS - ",
         0},
        {"UF_CSYS_set_wcs=ifail:947004@1", "SIMPLEX", GCO_REALM_MODEL,
         "Error 947004 setting WCS - ", 0},
        {"", "SIMPLEX", GCO_REALM_DRAWING, "Error - Cannot find Drawing for Entity 0\n", 0},
        {"UF_OBJ_delete_object=ifail:947004@1", "SIMPLEX", GCO_REALM_MODEL,
         "Error 947004 deleting coordinate system NX tag ", 2},
        {"UF_CSYS_set_wcs=ifail:947004@2", "SIMPLEX", GCO_REALM_MODEL,
         "Error 947004 setting WCS - ", 2, false},
    };
    for (const Case& c : cases) {
        // Notes, coordinate systems and a WCS left by one case would upset the counts of the next,
        // and the messages expect the text in slot 0 each time.
        fresh();
        // Two notes' worth: 601 characters.
        std::vector<std::vector<int>> lines(6, std::vector<int>(100, 'x'));
        lines.push_back(std::strcmp(c.font, "KANJI") == 0 ? kanji(2) : chars("y"));
        // A Kanji text of two characters gives a single note, so its one failing call leaves
        // nothing behind.
        if (std::strcmp(c.font, "KANJI") == 0) lines = {kanji(4)};
        const int id = add_text(lines, c.font, c.realm);
        const tag_t before = wcs();
        const int csys_before = count_of(UF_coordinate_system_type);
        // Injected only after wcs() has been read, because that helper calls UF_CSYS_ask_wcs
        // itself and would use up the fault meant for the writer. For the same reason the faults
        // are cleared before the WCS is compared.
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        tag_t tag = NULL_TAG;
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), -1) << c.faults; });
        nx_clear_faults();
        EXPECT_TRUE(has(out, c.message)) << c.faults << "\n" << out;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << c.faults;
        EXPECT_EQ(static_cast<int>(notes().size()), c.notes_left) << c.faults;
        EXPECT_EQ(wcs() == before, c.wcs_back) << c.faults;
        // Where deleting the coordinate system fails, one is bound to remain, and where the WCS is
        // not given back the count is not compared.
        if (c.wcs_back && std::strstr(c.faults, "delete") == nullptr) {
            EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before) << c.faults;
        }
    }
}

TEST_F(TextNotes, TheTextIsDumpedWithTheDimensionDiagnostics)
{
    const int id = add_text({chars("AB")});
    nx_write_settings.dim_diags = NX_DIM_DIAGS_ON;
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { ASSERT_EQ(write(id, &tag), 0); });
    EXPECT_TRUE(has(out, "ZID TEXT OBJECT STRUCTURE")) << out;
    // The index counts from 0, so the second character shows that the dump goes through the whole
    // line, with both the code and its character.
    EXPECT_TRUE(has(out, "gco_chars[1] = 66 'B'")) << out;
}

} // namespace
