// The font calibration on a stand-in font whose character c is 0.5 + 0.05 (c mod 7) wide with a
// gap of 0.1 per unit of spacing: the rows it measures, the file and source table it prints, the
// ten-character checks, and its refusals.
#include "nx/write/text/dimension_notes.h"

#include <cstdio>
#include <sstream>

#include "nx/write/drafting/drf_indices.h"
#include "nx/write/text/abc_font_widths.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/write/text/dim2_notes_fixture.h"

namespace dim2_notes_test {
namespace {

// Keeps KW_USE_FONT unset unless a test sets it, so a value in the shell that runs the tests
// cannot change the outcome. The test that expects the variable to be missing relies on this.
class Font_Calibration : public Dim2_Notes_Test {
protected:
    void SetUp() override
    {
        Dim2_Notes_Test::SetUp();
        unsetenv("KW_USE_FONT");
        // Comes after the unsetenv, so that the settings are read from an environment without the
        // font name.
        read_nx_write_environment();
    }
    void TearDown() override
    {
        unsetenv("KW_USE_FONT");
        Dim2_Notes_Test::TearDown();
    }
    // A linear dimension of two framed texts with graphics, as the writer meets it.
    int measured_dimension()
    {
        // Everything built here beyond the first subtext is there to be removed: the second text,
        // the frame, the line, the symbol and the datum each give the calibration something to
        // strip, and the first test checks that they are gone.
        const int id = dimension(GCO_REALM_MODEL, DIM2_LINEAR);
        GCO_Dim2_Subtext* s = sub(text(id, 0, 0), {'1', '2'});
        s->frame = frame(TEXT_FRAME_RECTANGULAR);
        sub(text(id, 0, 0), {'3'});
        quillon_test::add_graphics(record(id), quillon_test::line_of(0, 0, 1, 0));
        quillon_test::add_symbol(record(id), TERM_CROSS_IN_CIRCLE, 0, 1, 1);
        record(id)->datum = quillon_test::zeroed_array<GCO_Dim2_Datum*>();
        record(id)->datum[0] = quillon_test::zeroed_array<GCO_Dim2_Datum>();
        record(id)->ndatum = 1;
        note_fakes.watched = s;
        return id;
    }
    int calibrate(int id) { return create_abc_font_file(slots(), block_.num_ents, id); }
};

TEST_F(Font_Calibration, TheRowsAreMeasuredPrintedAndCheckedAgainstTenCharacterNotes)
{
    set_env("KW_USE_FONT", "stand-in-font-long-name");
    const int id = measured_dimension();
    // Starts at the opposite of the expected value, so a call that never ran could not pass as
    // success.
    int result = -1;
    const std::string out = messages([&] { result = calibrate(id); });
    ASSERT_EQ(result, 0) << out;
    const GCO_Dimension2* d = record(id);
    // The linear dimension is turned in place into a bare text dimension: of two texts one is left
    // with one subtext, and the counts of graphics, symbols and datums drop to 0.
    EXPECT_EQ(d->dim_type, DIM2_TEXT);
    EXPECT_EQ(d->ntext, 1);
    EXPECT_EQ(d->text[0]->nstxt, 1);
    EXPECT_EQ(d->ngraphics, 0);
    EXPECT_EQ(d->nsymbols, 0);
    EXPECT_EQ(d->ndatum, 0);
    EXPECT_EQ(d->text[0]->stxt[0]->frame, nullptr);
    // The name is cut to its first 15 characters, and the cut name is the one used for the file
    // and the table below.
    EXPECT_STREQ(d->text[0]->stxt[0]->params.font_name, "stand-in-font-l");
    EXPECT_TRUE(has(out, "Font stand-in-font-l defined\n")) << out;
    // 'A' (65, width 0.6): advance 0.7, gap 0.1, gap step 0.1.
    EXPECT_TRUE(has(out, "character A(65), size 1.000000, spacing 1.000000 width 1.0000, "
                         "2.0000\n"))
        << out;
    EXPECT_TRUE(has(out, "Character A(65), size 1.000000, spacing 2.000000 width 0.6000, "
                         "1.4000\n"))
        << out;
    EXPECT_TRUE(has(out, "Contents of file stand-in-font-l.txt\n")) << out;
    // The mean of 0.5 + 0.05 (c mod 7) over 33..125, and the gap.
    EXPECT_TRUE(has(out, "\n0 0.752688 0.100000 0.100000\n")) << out;
    EXPECT_TRUE(has(out, " 65 0.700000 0.100000 0.100000\n")) << out;
    // 200 mod 7 is 4, so the width is 0.7 and the advance, with the gap of 0.1, is 0.8.
    EXPECT_TRUE(has(out, "200 0.800000 0.100000 0.100000\n")) << out;
    EXPECT_FALSE(has(out, "128 0.")) << "unmeasured codes are left out of the file";
    EXPECT_TRUE(has(out, "End of file stand-in-font-l.txt\n")) << out;
    EXPECT_TRUE(has(out, "static double stand-in-font-l[][3] = {\n")) << out;
    // The exact count matters: the 32 rows before the space are zeros, and no other row may print
    // as zeros.
    EXPECT_EQ(occurrences(out, "    {0.0,0.0,0.0},\n"), 32);
    // 65 mod 7 is 2 and 66 mod 7 is 3, giving widths 0.6 and 0.65 and so advances 0.7 and 0.75.
    // Matching both lines as one string also proves that the rows are adjacent and in code order.
    EXPECT_TRUE(has(out, "    {0.700000,0.100000,0.100000},\n    {0.750000,0.100000,0.100000},\n"))
        << "rows 65 and 66";
    // The 93 codes 33..125 have remainders mod 7 that sum to 284, so the mean width is 0.5 + 0.05
    // * 284 / 93 = 0.652688, and the gap of 0.1 makes the advance 0.752688. The closing brace in
    // the match pins this as the last row.
    EXPECT_TRUE(has(out, "    {0.752688,0.100000,0.100000},\n  };\n")) << "row 199 the means";
    EXPECT_EQ(occurrences(out, "Text length measured"), 12);
    EXPECT_TRUE(has(out, "Text  !\"#$%&'() length 10.000000\n")) << out;
    // Codes 32..41: widths 0.7, 0.75, 0.8, 0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8 and nine gaps.
    EXPECT_TRUE(has(out, "Text length measured 7.7000, calced 7.7000\n")) << out;
    // Compares the two numbers of each check as printed text, so they agree to the four decimals
    // shown. "Text length measured " is 21 characters and ", calced " is 9, which gives the
    // offsets: in the line for 7.7000 the comma is at 27 and both pieces are "7.7000".
    for (size_t at = out.find("Text length measured"); at != std::string::npos;
         at = out.find("Text length measured", at + 1)) {
        const std::string line = out.substr(at, out.find('\n', at) - at);
        const size_t comma = line.find(", calced ");
        EXPECT_EQ(line.substr(21, comma - 21), line.substr(comma + 9)) << line;
    }
    // Four notes for each of 128 characters, then one for each of the 12 ten-character checks. The
    // refusal cases below count notes in this same order.
    EXPECT_EQ(note_fakes.notes.size(), size_t(4 * 128 + 12)) << "the notes are left in the part";
}

TEST_F(Font_Calibration, WithoutKwUseFontTheMessageIsOnStandardOutput)
{
    const int id = measured_dimension();
    // This message goes to standard output and not to the text that messages() returns, so it
    // needs its own capture, begun before the call.
    testing::internal::CaptureStdout();
    int result = 0;
    messages([&] { result = calibrate(id); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "KW_USE_FONT not defined\n");
    EXPECT_EQ(result, -1);
    // The missing font name is noticed before the first note is made.
    EXPECT_TRUE(note_fakes.notes.empty());
}

TEST_F(Font_Calibration, ARefusedNoteEndsItWithItsLine)
{
    struct Case {
        int refused; // the note refused, from 1
        const char* line;
    };
    // The four notes of a character alternate between the single character and the pair, so note 4
    // * 3 + 3 = 15 is the third note of character 3 and gets the single-character line. After the
    // 512 character notes the checks advance by ten: note 515 is the third check, which starts at
    // character 20.
    const Case cases[] = {
        {1, "Error Creating UG 3D text entity for char 0\n"},
        {2, "Error Creating UG 3D text entity for 2 char 0\n"},
        {4 * 3 + 3, "Error Creating UG 3D text entity for char 3\n"},
        {4 * 128 + 1, "Error Creating UG 3D text entity for 10 char 0\n"},
        {4 * 128 + 3, "Error Creating UG 3D text entity for 10 char 20\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        // A fresh Note_Fakes starts the count of notes again for each case. It must come before
        // measured_dimension(), which stores the watched subtext in it.
        note_fakes = Note_Fakes{};
        note_fakes.refuse_note = c.refused;
        set_env("KW_USE_FONT", "f");
        const int id = measured_dimension();
        // Moves the dimension to the drawing realm, so the refusals are also exercised outside the
        // model realm used by the first test.
        slot(id).header->realm = GCO_REALM_DRAWING;
        int result = 0;
        const std::string out = messages([&] { result = calibrate(id); });
        EXPECT_EQ(result, -1);
        EXPECT_TRUE(has(out, c.line)) << out;
    }
}

TEST_F(Font_Calibration, ANonDimensionOrADimensionWithoutTextIsRefused)
{
    set_env("KW_USE_FONT", "f");
    // The order of creation matters, as the messages name the entity's index: the point is 0, the
    // bare dimension 1 and the one without a subtext 2.
    const int point = add(GCO_POINT, nullptr);
    std::string out = messages([&] { EXPECT_EQ(calibrate(point), -1); });
    EXPECT_TRUE(has(out, "Error - Dimension 0 does not have correct type\n")) << out;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    const int bare = dimension();
    out = messages([&] { EXPECT_EQ(calibrate(bare), -1); });
    EXPECT_TRUE(has(out, "Error - Dimension 1 has no text to calibrate the font with\n")) << out;
    // Has a text but no subtext in it, which is refused with the same line as no text at all.
    const int no_subtext = dimension();
    text(no_subtext, 0, 0);
    out = messages([&] { EXPECT_EQ(calibrate(no_subtext), -1); });
    EXPECT_TRUE(has(out, "Error - Dimension 2 has no text to calibrate the font with\n")) << out;
    // An index far past the three entities made here is refused too.
    EXPECT_EQ(calibrate(99), -1);
    EXPECT_TRUE(note_fakes.notes.empty());
}

} // namespace
} // namespace dim2_notes_test

namespace dim2_notes_test {
namespace {

// The calibration on our stroke font through the writer's own services: NX's notes, renderer and
// text lengths, the character texts and the text preferences.
class Font_Calibration_Ours : public Font_Calibration {
protected:
    void SetUp() override
    {
        Font_Calibration::SetUp();
        // Assigned after the base SetUp, so that nothing done there can replace these services.
        dim2_note_services = default_dim2_note_services();
    }
    void TearDown() override
    {
        unsetenv("KW_TFONT_DIR");
        Font_Calibration::TearDown();
    }
    // The lines of the output between the two marks, each with its newline.
    static std::string between(const std::string& out, const std::string& from,
                               const std::string& to)
    {
        // The search for the end mark starts at the opening mark, so an earlier copy of it is not
        // taken. If either mark is missing the result is empty.
        const size_t a = out.find(from);
        const size_t b = out.find(to, a);
        if (a == std::string::npos || b == std::string::npos) return "";
        return out.substr(a + from.size(), b - a - from.size());
    }
};

TEST_F(Font_Calibration_Ours, TheChecksMeasureWhatTheTableGivesAndTheFileReadsBackAsTheTable)
{
    set_env("KW_USE_FONT", "blockfont");
    const int id = measured_dimension();
    note_fakes.watched = nullptr;
    int result = -1;
    const std::string out = messages([&] { result = calibrate(id); });
    ASSERT_EQ(result, 0) << out.substr(0, 2000);
    int checks = 0;
    for (size_t at = out.find("Text length measured"); at != std::string::npos;
         at = out.find("Text length measured", at + 1), ++checks) {
        const std::string line = out.substr(at, out.find('\n', at) - at);
        const size_t comma = line.find(", calced ");
        EXPECT_EQ(line.substr(21, comma - 21), line.substr(comma + 9)) << line;
    }
    // Without this count the loop above would also pass on output that has no checks at all.
    EXPECT_EQ(checks, 12);
    // The printed file read back gives the printed source table's rows.
    const std::string contents =
        between(out, "Contents of file blockfont.txt\n", "End of file blockfont.txt\n");
    ASSERT_FALSE(contents.empty()) << out.substr(0, 2000);
    file("blockfont.txt", contents);
    // Has to be set before the read below, which looks the font up by name only.
    set_env("KW_TFONT_DIR", dir_);
    Abc_Font_Table read{};
    read_abc_font_file("blockfont", &read);
    const std::string table = between(out, "static double blockfont[][3] = {\n", "  };\n");
    std::istringstream rows(table);
    std::string row;
    for (int code = 0; std::getline(rows, row); ++code) {
        // Rows below 32 are not compared: the first test shows the table holding zeros there while
        // the file's row 0 holds the means. Codes the file leaves out are still compared, so the
        // reader has to supply the table's values for them.
        if (code < 32 || code > 199) continue;
        double a = 0, g = 0, s = 0;
        ASSERT_EQ(std::sscanf(row.c_str(), " {%lf,%lf,%lf}", &a, &g, &s), 3) << row;
        SCOPED_TRACE(code);
        // The tolerance matches the six decimals to which the values are printed.
        EXPECT_NEAR(read.rows[code].advance, a, 1e-6);
        EXPECT_NEAR(read.rows[code].gap, g, 1e-6);
        EXPECT_NEAR(read.rows[code].gap_step, s, 1e-6);
    }
}

TEST_F(Font_Calibration_Ours, ANotesTextAndLengthAreAskedOfNx)
{
    char line[] = "ABC";
    char* lines[] = {line};
    const double origin[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, origin, NX_NOTE_ORIENTATION_HORIZONTAL, &note), 0);
    char text[NX_ANN_TEXT_BUFSIZE] = "";
    double length = 0;
    ASSERT_EQ(ask_note_text_ug(note, 2.0, text, &length), 0);
    EXPECT_STREQ(text, "ABC");
    int data[NX_ANN_DATA_SIZE] = {}, cycle = 0, type = 0, form = 0, segments = 0, n = 0;
    const int mask[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};
    double at[3], angle = 0;
    // Fills data, which the uc5574 call below takes as its input, so the two calls must stay in
    // this order.
    ASSERT_EQ(UF_DRF_ask_ann_data(&note, mask, &cycle, data, &type, &form, &segments, at, &angle),
              0);
    char again[NX_ANN_TEXT_BUFSIZE] = "";
    ASSERT_EQ(uc5574(1, data, again, &n), 0);
    // The second route to the length: n counts 64ths and is scaled by the 2.0 passed to
    // ask_note_text_ug, so an n of 96 would mean a length of 3.0.
    EXPECT_DOUBLE_EQ(length, n / 64.0 * 2.0);
}

} // namespace
} // namespace dim2_notes_test
