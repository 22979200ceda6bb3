// The font calibration on a stand-in font whose character c is 0.5 + 0.05 (c mod 7) wide with a
// gap of 0.1 per unit of spacing: the rows it measures, the file and source table it prints, the
// ten-character checks, and its refusals.
#include "nx/write/text/dimension_notes.h"

#include "tests/nx/write/text/dim2_notes_fixture.h"

namespace dim2_notes_test {
namespace {

class Font_Calibration : public Dim2_Notes_Test {
protected:
    void SetUp() override
    {
        Dim2_Notes_Test::SetUp();
        unsetenv("KW_USE_FONT");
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
    int result = -1;
    const std::string out = messages([&] { result = calibrate(id); });
    ASSERT_EQ(result, 0) << out;
    const GCO_Dimension2* d = record(id);
    EXPECT_EQ(d->dim_type, DIM2_TEXT);
    EXPECT_EQ(d->ntext, 1);
    EXPECT_EQ(d->text[0]->nstxt, 1);
    EXPECT_EQ(d->ngraphics, 0);
    EXPECT_EQ(d->nsymbols, 0);
    EXPECT_EQ(d->ndatum, 0);
    EXPECT_EQ(d->text[0]->stxt[0]->frame, nullptr);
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
    EXPECT_TRUE(has(out, "200 0.800000 0.100000 0.100000\n")) << out;
    EXPECT_FALSE(has(out, "128 0.")) << "unmeasured codes are left out of the file";
    EXPECT_TRUE(has(out, "End of file stand-in-font-l.txt\n")) << out;
    EXPECT_TRUE(has(out, "static double stand-in-font-l[][3] = {\n")) << out;
    EXPECT_EQ(occurrences(out, "    {0.0,0.0,0.0},\n"), 32);
    EXPECT_TRUE(has(out, "    {0.700000,0.100000,0.100000},\n    {0.750000,0.100000,0.100000},\n"))
        << "rows 65 and 66";
    EXPECT_TRUE(has(out, "    {0.752688,0.100000,0.100000},\n  };\n")) << "row 199 the means";
    EXPECT_EQ(occurrences(out, "Text length measured"), 12);
    EXPECT_TRUE(has(out, "Text  !\"#$%&'() length 10.000000\n")) << out;
    // Codes 32..41: widths 0.7, 0.75, 0.8, 0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8 and nine gaps.
    EXPECT_TRUE(has(out, "Text length measured 7.7000, calced 7.7000\n")) << out;
    for (size_t at = out.find("Text length measured"); at != std::string::npos;
         at = out.find("Text length measured", at + 1)) {
        const std::string line = out.substr(at, out.find('\n', at) - at);
        const size_t comma = line.find(", calced ");
        EXPECT_EQ(line.substr(21, comma - 21), line.substr(comma + 9)) << line;
    }
    EXPECT_EQ(note_fakes.notes.size(), size_t(4 * 128 + 12)) << "the notes are left in the part";
}

TEST_F(Font_Calibration, WithoutKwUseFontTheMessageIsOnStandardOutput)
{
    const int id = measured_dimension();
    testing::internal::CaptureStdout();
    int result = 0;
    messages([&] { result = calibrate(id); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "KW_USE_FONT not defined\n");
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(note_fakes.notes.empty());
}

TEST_F(Font_Calibration, ARefusedNoteEndsItWithItsLine)
{
    struct Case {
        int refused; // the note refused, from 1
        const char* line;
    };
    const Case cases[] = {
        {1, "Error Creating UG 3D text entity for char 0\n"},
        {2, "Error Creating UG 3D text entity for 2 char 0\n"},
        {4 * 3 + 3, "Error Creating UG 3D text entity for char 3\n"},
        {4 * 128 + 1, "Error Creating UG 3D text entity for 10 char 0\n"},
        {4 * 128 + 3, "Error Creating UG 3D text entity for 10 char 20\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        note_fakes = Note_Fakes{};
        note_fakes.refuse_note = c.refused;
        set_env("KW_USE_FONT", "f");
        const int id = measured_dimension();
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
    const int point = add(GCO_POINT, nullptr);
    std::string out = messages([&] { EXPECT_EQ(calibrate(point), -1); });
    EXPECT_TRUE(has(out, "Error - Dimension 0 does not have correct type\n")) << out;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    const int bare = dimension();
    out = messages([&] { EXPECT_EQ(calibrate(bare), -1); });
    EXPECT_TRUE(has(out, "Error - Dimension 1 has no text to calibrate the font with\n")) << out;
    const int no_subtext = dimension();
    text(no_subtext, 0, 0);
    out = messages([&] { EXPECT_EQ(calibrate(no_subtext), -1); });
    EXPECT_TRUE(has(out, "Error - Dimension 2 has no text to calibrate the font with\n")) << out;
    EXPECT_EQ(calibrate(99), -1);
    EXPECT_TRUE(note_fakes.notes.empty());
}

} // namespace
} // namespace dim2_notes_test
