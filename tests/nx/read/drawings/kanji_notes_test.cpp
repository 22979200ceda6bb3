// Kanji notes: JIS X 0208 rows and cells into Shift_JIS byte pairs (checked against the C
// library's own converter), one sub-text a line in the font "KANJ" with NX's sizes in its
// character box, the default green for a note without colour, a walk that never reads past the
// note's data, and a note NX cannot give reported with the read status set.
#include <gtest/gtest.h>

#include <iconv.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/drawings/kanji_notes.h"
#include "nx/read/drawings/view_dependent_objects.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using namespace reader_base_test;

// Picks codes at the edges of the mapping: odd and even rows, the first and last cell, and rows 62
// and 63, between which the lead byte jumps.
TEST(JisToShiftJis, KnownCodesGiveTheirBytes)
{
    struct Case {
        int row, cell, lead, trail;
    };
    // Two rows share a lead byte: (row + 1) / 2 + 128 up to row 62, + 192 from row 63 on. So 16
    // gives 8 + 128 = 136, 62 gives 159 and 63 gives 224. In an even row the trail is cell + 158,
    // so 94 gives 252. In an odd row it is cell + 63 up to cell 63 and cell + 64 after it, so 80
    // gives 144.
    const Case cases[] = {
        {16, 1, 136, 159},
        {17, 1, 137, 64},
        {17, 80, 137, 144},
        {1, 1, 129, 64},
        // An odd row skips the trail byte 0x7F: cell 63 is 126, cell 64 is 128.
        {1, 63, 129, 126},
        {1, 64, 129, 128},
        {2, 94, 129, 252},
        {62, 1, 159, 159},
        {63, 1, 224, 64},
        {94, 94, 239, 252},
    };
    for (const Case& c : cases) {
        // The conversion works in place, so it gets copies and the case keeps its row and cell for
        // the message.
        int lead = c.row, trail = c.cell;
        jis_to_shift_jis(&lead, &trail);
        EXPECT_EQ(lead, c.lead) << c.row << "-" << c.cell;
        EXPECT_EQ(trail, c.trail) << c.row << "-" << c.cell;
    }
}

// Every row and cell glibc maps from EUC-JP (bytes row + 160, cell + 160) to Shift_JIS gives the
// same pair.
TEST(JisToShiftJis, AgreesWithIconvForEveryCodeItMaps)
{
    iconv_t cd = iconv_open("SHIFT_JIS", "EUC-JP");
    // iconv_open reports failure as -1 cast to its handle type, not as a null pointer.
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int compared = 0;
    for (int row = 1; row <= 94; ++row)
        for (int cell = 1; cell <= 94; ++cell) {
            char in[2] = {static_cast<char>(row + 160), static_cast<char>(cell + 160)};
            char out[8] = {};
            char* from = in;
            char* to = out;
            size_t left = sizeof in, room = sizeof out;
            // A call with null buffers puts the converter back in its initial state, so a code it
            // refused has no effect on the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Codes that iconv does not map, or does not turn into exactly two bytes, are passed
            // over: there is no pair to compare.
            if (iconv(cd, &from, &left, &to, &room) == static_cast<size_t>(-1) || to - out != 2)
                continue;
            int lead = row, trail = cell;
            jis_to_shift_jis(&lead, &trail);
            // char may be signed, and 136 would then compare as -120, hence the cast.
            EXPECT_EQ(lead, static_cast<unsigned char>(out[0])) << row << "-" << cell;
            EXPECT_EQ(trail, static_cast<unsigned char>(out[1])) << row << "-" << cell;
            ++compared;
        }
    iconv_close(cd);
    // Guards against a run that skipped nearly everything and so proved nothing. There are 94 x 94
    // = 8836 positions, and not all are assigned.
    EXPECT_GT(compared, 6000) << "iconv mapped too few codes to compare";
}

// A saved part with an open drawing to put notes on, and a block whose first slot takes the note
// read.
class NxKanjiNote : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("kanji.prt");
        tag_t drawing = NULL_TAG;
        ASSERT_EQ(nx_create_drawing("SHT1", &drawing), 0);
        ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
        ASSERT_EQ(expand_gco_block(&block_, 4), 0);
        // read() fills slot 0 directly, without a counter of ids, so every slot is counted as used
        // from the start.
        block_.num_ents = block_.max_ents;
    }
    void TearDown() override
    {
        free_gco_block(&block_);
        Reader_Base_Test::TearDown();
    }

    // Makes a note from lines written one after another, each a count followed by that many codes,
    // with a count of 0 as the end. A code is row x 100 + cell, so 1601 is row 16, cell 1. spec is
    // a local copy that points into the caller's data, which has to last until the note is made.
    tag_t note(const std::vector<int>& data, Nx_Kanji_Note_Spec spec = {})
    {
        spec.line_data = data.data();
        spec.data_count = static_cast<int>(data.size());
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_kanji_note(&spec, &tag), 0);
        return tag;
    }
    // The note read into slot 0 (with a header, so that the block frees it).
    const GCO_Dimension2* read(tag_t tag, int colour, int expected = 0)
    {
        EXPECT_EQ(RD_kanji_note_UG(tag, colour, &block_.gco_data[0]), expected);
        GCO_Data& s = block_.gco_data[0];
        // RD_kanji_note_UG fills the entity and leaves the header alone. If it made no record, no
        // header is added either.
        if (s.entity != nullptr && s.header == nullptr)
            s.header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, 1, 'm', 'y', 'y', 'n');
        return static_cast<const GCO_Dimension2*>(s.entity);
    }
    // Each entry is one byte of a Shift_JIS pair, so a kanji counts as two characters here and in
    // nchars.
    static std::vector<int> chars(const GCO_Dim2_Subtext* s)
    {
        return std::vector<int>(s->string->gco_chars, s->string->gco_chars + s->string->nchars);
    }

    GCO_Block block_{};
};

TEST_F(NxKanjiNote, LinesOfThreeAndTwoKanjiGiveSixAndFourCharacters)
{
    // Read as 3 codes, then 2 codes, then the end. 1780 is row 17, cell 80, which becomes 137,
    // 144.
    const GCO_Dimension2* d = read(note({3, 1601, 1701, 1780, 2, 1780, 1601, 0}), 255);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->dim_type, 9);
    EXPECT_EQ(d->sub_type, -1);
    ASSERT_EQ(d->ntext, 1);
    const Gco_char_block2* t = d->text[0];
    EXPECT_EQ(t->nlines, 2);
    ASSERT_EQ(t->nstxt, 2);
    // Lines are numbered from 1, though the sub-texts are indexed from 0.
    EXPECT_EQ(t->stxt[0]->nline, 1);
    EXPECT_EQ(t->stxt[1]->nline, 2);
    EXPECT_EQ(chars(t->stxt[0]), (std::vector<int>{136, 159, 137, 64, 137, 144}));
    EXPECT_EQ(chars(t->stxt[1]), (std::vector<int>{137, 144, 136, 159}));
    for (const GCO_Dim2_Subtext* s : {t->stxt[0], t->stxt[1]}) {
        EXPECT_STREQ(s->params.font_name, "KANJ");
        EXPECT_EQ(s->params.font_id, -1);
        // The colour passed in goes to each sub-text unchanged; only 0 is replaced, as the next
        // test shows.
        EXPECT_EQ(s->params.colour, 255);
    }
}

// Size factor 2, height 5, width 4, gap 1, angle 30 degrees, origin (10, 20, 3), density 2.
TEST_F(NxKanjiNote, SizesComeFromNxsCharacterBoxAndTheTextFromTheNotesPlacement)
{
    // The values all differ, apart from the two 2s, so that a field taken from the wrong place
    // shows up.
    Nx_Kanji_Note_Spec spec;
    spec.size_factor = 2;
    spec.height = 5;
    spec.width = 4;
    spec.gap = 1;
    spec.angle = 30;
    spec.origin[0] = 10;
    spec.origin[1] = 20;
    spec.origin[2] = 3;
    spec.density = 2;
    // Colour 0 means that the note has none.
    const GCO_Dimension2* d = read(note({1, 1601, 0}, spec), 0);
    ASSERT_NE(d, nullptr);
    const Gco_char_block2* t = d->text[0];
    EXPECT_EQ(t->text_type, 0);
    EXPECT_EQ(t->params.justification, 'l');
    EXPECT_EQ(t->params.vjustification, 'b');
    EXPECT_EQ(t->params.proportional, 'n');
    EXPECT_EQ(t->params.mirror, 'n');
    EXPECT_EQ(t->params.direction, 'l');
    // NX gives the angle in degrees and the record holds radians, so 30 becomes pi / 6.
    EXPECT_NEAR(t->params.base_angle, std::numbers::pi / 6, 1e-12);
    EXPECT_EQ(t->origin.x, 10);
    // 20 + 5 / 4: the shift uses the note's height as it is, without the size factor of 2 and
    // without the division by 1.25.
    EXPECT_EQ(t->origin.y, 21.25); // a quarter of the height up
    EXPECT_EQ(t->origin.z, 3);
    EXPECT_EQ(t->orientation_relative_to, 2);
    EXPECT_EQ(t->text_orientation, 1);
    const GCO_Dim2_Subtext_Params& p = t->stxt[0]->params;
    EXPECT_DOUBLE_EQ(p.height, 8);                             // 2 x 5 / 1.25
    EXPECT_DOUBLE_EQ(p.width, 6.4);                            // 2 x 4 / 1.25
    EXPECT_DOUBLE_EQ(p.inter_char_spacing, 1.25 / 6.4 + 1.25); // gap x 1.25 / width + 1.25
    // The same formula as between characters, with the converted height of 8 in place of the
    // width.
    EXPECT_DOUBLE_EQ(p.line_spacing, 1.25 / 8 + 1.25);
    EXPECT_EQ(p.slant, 0);
    EXPECT_EQ(p.text_width, 0);
    EXPECT_EQ(p.text_density, 2);
    // 65280 is 255 x 256: the middle byte full and the two others empty.
    EXPECT_EQ(p.colour, 65280) << "a note without colour is green";
}

// Both spacings divide the gap by a size, so a size of 0 must drop that term and leave 1.25. The
// two are independent: a width of 0 changes just the character spacing, and the line spacing still
// comes from the height, 5 / 1.25 = 4.
TEST_F(NxKanjiNote, AZeroWidthOrHeightGivesNoDivision)
{
    struct Case {
        double width, height, char_spacing, line_spacing;
    };
    const Case cases[] = {{0, 5, 1.25, 1.25 / 4 + 1.25}, {4, 0, 1.25 / 3.2 + 1.25, 1.25}};
    for (const Case& c : cases) {
        Nx_Kanji_Note_Spec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.gap = 1;
        spec.density = 3;
        const GCO_Dimension2* d = read(note({1, 1601, 0}, spec), 1);
        ASSERT_NE(d, nullptr);
        const GCO_Dim2_Subtext_Params& p = d->text[0]->stxt[0]->params;
        EXPECT_DOUBLE_EQ(p.inter_char_spacing, c.char_spacing) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(p.line_spacing, c.line_spacing) << c.width << "x" << c.height;
        EXPECT_EQ(p.text_density, 3);
        EXPECT_EQ(p.colour, 1);
        // Empties slot 0, so that the next case does not write over a record still held there.
        free_gco_entity(block_.gco_data, 0);
    }
}

// A count whose codes would pass the last of the 700 ints takes only those within.
TEST_F(NxKanjiNote, TheWalkStopsAtTheEndOfTheData)
{
    std::vector<int> data(NX_KANJI_DATA_MAX, 1601);
    data[0] = NX_KANJI_DATA_MAX - 4; // codes at 1 .. 696
    // The count says 10, but the array ends after two more. The walk has to cut the line there and
    // also cope with there being no closing 0.
    data[697] = 10;                  // two codes left: 698 and 699
    // Codes different from the filler, so the check on the second line shows that exactly these
    // two were taken.
    data[698] = 1701;
    data[699] = 1780;
    const GCO_Dimension2* d = read(note(data), 1);
    ASSERT_NE(d, nullptr);
    const Gco_char_block2* t = d->text[0];
    ASSERT_EQ(t->nstxt, 2);
    EXPECT_EQ(t->nlines, 2);
    // 696 codes of two bytes each, 1392 characters.
    EXPECT_EQ(t->stxt[0]->string->nchars, 2 * (NX_KANJI_DATA_MAX - 4));
    EXPECT_EQ(chars(t->stxt[1]), (std::vector<int>{137, 64, 137, 144}));
}

TEST_F(NxKanjiNote, ANoteWithoutLinesKeepsOneEmptyLineAndBadCodesAreLeftOut)
{
    // The first count is 0, which ends the note, so the 3 and the 1601 behind it must not be read
    // as a line. An empty note is no error and leaves the read status at 0.
    const GCO_Dimension2* d = read(note({0, 3, 1601}), 1);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->text[0]->nstxt, 1);
    EXPECT_EQ(d->text[0]->nlines, 1);
    EXPECT_EQ(d->text[0]->stxt[0]->string->nchars, 0);
    EXPECT_EQ(run_status.read_status, 0);
    free_gco_entity(block_.gco_data, 0);

    // Row 0, row 95 and cell 95 have no Shift_JIS form.
    std::string log;
    // Code 1 is row 0, cell 1; 9501 is row 95; 1695 is row 16, cell 95. They still count towards
    // the line's 4 codes, so 1601 is found in its place. The record is made and the result is 0,
    // but the read status tells that something was left out.
    log = messages([&] { d = read(note({4, 1, 9501, 1601, 1695, 0}), 1); });
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(chars(d->text[0]->stxt[0]), (std::vector<int>{136, 159}));
    for (int code : {1, 9501, 1695})
        EXPECT_TRUE(has(log, "ERROR : kanji code " + std::to_string(code) +
                                 " is not a JIS X 0208 row and cell - left out\n"))
            << log;
    EXPECT_EQ(run_status.read_status, 1);
}

TEST_F(NxKanjiNote, ANoteNxCannotGiveIsAnErrorWithoutARecord)
{
    const tag_t tag = note({1, 1601, 0});
    const std::string code = std::to_string(NX_status_bad_value);
    // Set after the note is made, so that the first read of its data is the call that fails.
    ASSERT_EQ(nx_inject_faults(("uf5506=ifail:" + code + "@1").c_str()), 0);
    std::string log;
    log = messages([&] { EXPECT_EQ(read(tag, 1, NX_status_bad_value), nullptr); });
    EXPECT_TRUE(has(log, "Error " + code + " in reading kanji note " + std::to_string(tag))) << log;
    EXPECT_EQ(run_status.read_status, 1);
}

// Memory that runs out at any step leaves no record and nothing allocated behind.
TEST_F(NxKanjiNote, MemoryRunningOutAtAnyStepLeavesNoRecord)
{
    // Two lines, so that failures between the first and second sub-text are met as well.
    const tag_t tag = note({2, 1601, 1701, 1, 1780, 0});
    int result = -1;
    // Lets n allocations through and fails after that, one more in each round, until the read
    // succeeds. The limit of 64 ends the loop if it never does.
    for (long n = 0; n < 64 && result != 0; ++n) {
        GCO_Data slot{};
        gco_fail_allocations_after(n);
        result = RD_kanji_note_UG(tag, 1, &slot);
        // Switched off before the checks, so that nothing but the read runs under the limit.
        gco_fail_allocations_after(-1);
        if (result != 0) {
            EXPECT_EQ(result, -1) << n;
            EXPECT_EQ(slot.entity, nullptr) << n;
            continue;
        }
        auto* d = static_cast<GCO_Dimension2*>(slot.entity);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->text[0]->nstxt, 2);
        // The slot is a local one outside the block, so the record has to be freed here.
        free_dimension2(&d);
    }
    EXPECT_EQ(result, 0) << "no allocation count lets the read through";
}

// Through the view-dependent object reader: a dimension2 of the view in the note's colour.
TEST_F(NxKanjiNote, AViewsKanjiNoteIsReadInItsColour)
{
    Nx_Kanji_Note_Spec spec;
    spec.colour = 186;
    const tag_t tag = note({2, 1601, 1701, 0}, spec);
    // SetUp counted all slots as used. This test lets the object reader hand out ids from 0, so it
    // begins with a new block.
    free_gco_block(&block_);
    ASSERT_EQ(expand_gco_block(&block_, 4), 0);
    View_Dependent_Place place;
    // The view given here must come back in the header, as realm 'v' with id 31.
    place.view = 31;
    place.view_name = "FRONT@3";
    int next = 0;
    EXPECT_EQ(read_view_dependent_object_ug(tag, &next, &block_, place), 0);
    block_.num_ents = next;
    ASSERT_EQ(next, 1);
    const GCO_Data& s = block_.gco_data[0];
    ASSERT_NE(s.header, nullptr);
    EXPECT_EQ(s.header->entity_type, GCO_DIMENSION2);
    EXPECT_EQ(s.header->realm, 'v');
    EXPECT_EQ(s.header->realm_id, 31);
    EXPECT_EQ(s.he_id, static_cast<int32_t>(tag));
    const auto* d = static_cast<const GCO_Dimension2*>(s.entity);
    ASSERT_NE(d, nullptr);
    // The note holds an NX colour number. The object reader has to turn it into RGB before the
    // note is read, because RD_kanji_note_UG keeps the colour it is given.
    EXPECT_EQ(d->text[0]->stxt[0]->params.colour, ug_colour_to_rgb(186));
    EXPECT_EQ(d->text[0]->stxt[0]->string->nchars, 4);
}

} // namespace
