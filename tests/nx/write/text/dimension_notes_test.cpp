// A dimension2's texts as notes: one note per text at its origin, lines from nline and from
// sub-text positions, absolute sub-texts as notes of their own, frames and scores as codes, the
// line limit, refused notes and the per-dimension colour and name.
#include "nx/write/text/dimension_notes.h"

#include "nx/write/utilities/nx_write_utilities.h"

#include "tests/nx/write/text/dim2_notes_fixture.h"

namespace dim2_notes_test {
namespace {

using Dimension_Notes = Dim2_Notes_Test;

// The sheet's corner is (10, 20), so the text at (30, 40, 2) must come out at (20, 20, 2): x and y
// are shifted, z is not.
TEST_F(Dimension_Notes, OneSubTextIsOneNoteAtTheTextOriginLessTheDrawingCorner)
{
    const int sheet =
        add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, "S", 1, 1.0, 10.0, 20.0, 420.0, 297.0,
                                        1.0, 0, nullptr, 0, nullptr, 0, nullptr, 0, 0));
    const int id = dimension();
    sub(text(id, 30, 40, 2), {'A', 'B'});
    // The name comes back as PLATE_7#1: the blank has become an underscore, and the first note
    // since the reset carries #1.
    ASSERT_EQ(add_tag_attribute(slots(), id, "PLATE 7"), 0);
    ASSERT_EQ(set_colour_attribute_k_u(slots(), id, 1, 4, 'y'), 0);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, sheet, &tag), 0);
    ASSERT_EQ(note_fakes.notes.size(), 1u);
    const Made_Note& n = note_fakes.notes[0];
    EXPECT_EQ(joined(n), "AB");
    EXPECT_DOUBLE_EQ(n.origin[0], 20);
    EXPECT_DOUBLE_EQ(n.origin[1], 20);
    EXPECT_DOUBLE_EQ(n.origin[2], 2);
    EXPECT_EQ(tag, n.tag);
    EXPECT_EQ(dim2_note_count(), 1);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(UF_OBJ_ask_name(n.tag, name), 0);
    EXPECT_STREQ(name, "PLATE_7#1");
    // The expected colour is taken from the same mapping the writer utilities offer, with the two
    // values given to the attribute, so the test does not depend on a particular NX colour number.
    int colour = 0;
    map_catia_colour(1, 4, &colour);
    UF_OBJ_disp_props_t p;
    ASSERT_EQ(UF_OBJ_ask_display_properties(n.tag, &p), 0);
    EXPECT_EQ(p.color, colour);
    EXPECT_EQ(record(id)->associative, DRAFT_NO);
    EXPECT_EQ(note_fakes.dimension_prefs_calls, 1);
    EXPECT_EQ(note_fakes.text_prefs_calls, 1);
    EXPECT_EQ(note_fakes.preprocess_calls, 0) << "only with qex";
}

// Lines from nline alone, and from the sub-text positions on a positioned dimension.
TEST_F(Dimension_Notes, SubTextsGoOnTheLinesTheirNumbersOrPositionsGive)
{
    // One text with two sub-texts, 'A' and 'B', and what its single note should be. The field at
    // is the note's expected origin; the text itself stands at (1, 2) in each case.
    struct Case {
        const char* what;
        Vec2 second; // the second sub-text's origin (the first at (5, 10) when positioned)
        int nline;
        bool positioned;
        const char* lines;
        Vec2 at;
    };
    const Case cases[] = {
        {"nline 3 on line 0: one line on", {0, 0}, 3, false, "A|B", {1, 2}},
        {"same nline", {0, 0}, 1, false, "AB", {1, 2}},
        {"two pitches below", {5, 3}, 1, true, "A||B", {1, 3}},
        {"less than a pitch", {5, 7}, 1, true, "AB", {1, 2}},
        {"nline on, positions four pitches", {5, -4}, 2, true, "A||||B", {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recorded notes last for the whole test, so they are emptied before each case; the
        // dimensions of earlier cases stay in their slots and are not written again.
        note_fakes.notes.clear();
        const int id = dimension();
        Gco_char_block2* t = text(id, 1, 2);
        GCO_Dim2_Subtext* a = sub(t, {'A'});
        GCO_Dim2_Subtext* b = sub(t, {'B'}, c.nline);
        if (c.positioned) {
            a->origin = {5, 10};
            b->origin = c.second;
        }
        ASSERT_EQ(write(id), 0);
        ASSERT_EQ(note_fakes.notes.size(), 1u);
        EXPECT_EQ(joined(note_fakes.notes[0]), c.lines);
        EXPECT_DOUBLE_EQ(note_fakes.notes[0].origin[0], c.at.x);
        EXPECT_DOUBLE_EQ(note_fakes.notes[0].origin[1], c.at.y);
    }
}

TEST_F(Dimension_Notes, InsertedLinesAreTracedWithKwlDebug)
{
    // The trace counts in two ways: sub-texts from 1 and rows from 0. So 'B' is subtext 2 in the
    // first message and stands in row 1 in the second.
    set_env("KWL_DEBUG", "1");
    const int id = dimension();
    Gco_char_block2* t = text(id, 0, 0);
    sub(t, {'A'});
    sub(t, {'B'}, 2);
    const std::string out = messages([&] { EXPECT_EQ(write(id), 0); });
    EXPECT_TRUE(has(out, "<DIAGS> - Inserting 1 new line in Note for subtext 2\n")) << out;
    EXPECT_TRUE(has(out, "INFO : Row 1, text_str[1] = 'B'\n")) << out;
}

// An absolute sub-text is a note of its own; what the text's other sub-texts put on line 0 is
// kept for the text's note.
TEST_F(Dimension_Notes, AnAbsoluteSubTextIsANoteOfItsOwn)
{
    // The absolute 'B' is made into a note as soon as it is reached, while 'A' waits and is joined
    // by 'C'. That is why the framed "B" is notes[0] at its own origin (7, 8) and "AC" is
    // notes[1]. The tag handed back is the one made last, so it belongs to the text's note and not
    // to the first one.
    const int id = dimension();
    Gco_char_block2* t = text(id, 1, 2);
    sub(t, {'A'});
    GCO_Dim2_Subtext* b = sub(t, {'B'});
    b->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    b->origin = {7, 8};
    b->frame = frame(TEXT_FRAME_RECTANGULAR);
    sub(t, {'C'});
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, -1, &tag), 0);
    ASSERT_EQ(note_fakes.notes.size(), 2u);
    EXPECT_EQ(joined(note_fakes.notes[0]), "<&70><+>B<+><&90>");
    EXPECT_DOUBLE_EQ(note_fakes.notes[0].origin[0], 7);
    EXPECT_DOUBLE_EQ(note_fakes.notes[0].origin[1], 8);
    EXPECT_EQ(joined(note_fakes.notes[1]), "AC");
    EXPECT_EQ(tag, note_fakes.notes[1].tag) << "the last note made";
    EXPECT_EQ(dim2_note_count(), 2);
}

// With qex the absolute origin of 'B' is not used to split the text, so both letters share one
// note. The two fonts, 17 and 3, bring a single <C><F> at the end of the line and nothing between
// the letters.
TEST_F(Dimension_Notes, WithQexAbsoluteSubTextsStayAndOtherFontsEndWithAFontReset)
{
    nx_write_settings.qex = 1;
    const int id = dimension();
    Gco_char_block2* t = text(id, 1, 2);
    sub(t, {'A'})->params.font_id = 17;
    GCO_Dim2_Subtext* b = sub(t, {'B'});
    b->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    b->params.font_id = 3;
    ASSERT_EQ(write(id), 0);
    ASSERT_EQ(note_fakes.notes.size(), 1u);
    EXPECT_EQ(joined(note_fakes.notes[0]), "AB<C><F>");
    EXPECT_EQ(note_fakes.preprocess_calls, 1);
}

TEST_F(Dimension_Notes, FramesAndScoresAreWrittenAsCodes)
{
    struct Case {
        const char* what;
        int text_frame, text_score, sub_frame, sub_score; // -2: none
        const char* lines;
        int warnings;
    };
    // A value apart from the types used below, so that no frame or score is attached to that level
    // at all.
    constexpr int NONE = -2;
    // The frame opens with <&70><+> and closes with <+><&90>. Two framed sub-texts side by side
    // share one <+> between them instead of closing and opening again, whereas scores are opened
    // and closed around each sub-text. A score of type 1 gives no code but a warning for each
    // place it hangs on: one for the text, two for the two sub-texts. Frame type 5 is dropped
    // without a warning.
    const Case cases[] = {
        {"text box", TEXT_FRAME_RECTANGULAR, NONE, NONE, NONE, "<&70><+>AB<+><&90>", 0},
        {"square sub-text boxes", NONE, NONE, TEXT_FRAME_SQUARE, NONE, "<&70><+>A<+>B<+><&90>", 0},
        {"other frame", NONE, NONE, 5, NONE, "AB", 0},
        {"text under", NONE, TEXT_SCORE_UNDER, NONE, NONE, "<U>AB<U>", 0},
        {"sub-texts over", NONE, NONE, NONE, TEXT_SCORE_OVER, "<A>A<A><A>B<A>", 0},
        {"text through", NONE, 1, NONE, NONE, "AB", 1},
        {"sub-texts through", NONE, NONE, NONE, 1, "AB", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        note_fakes.notes.clear();
        const int id = dimension();
        Gco_char_block2* t = text(id, 0, 0);
        if (c.text_frame != NONE) t->frame = frame(c.text_frame);
        if (c.text_score != NONE) t->score = score(c.text_score);
        for (int32_t ch : {'A', 'B'}) {
            GCO_Dim2_Subtext* s = sub(t, {ch});
            if (c.sub_frame != NONE) s->frame = frame(c.sub_frame);
            if (c.sub_score != NONE) s->score = score(c.sub_score);
        }
        const std::string out = messages([&] { EXPECT_EQ(write(id), 0); });
        ASSERT_EQ(note_fakes.notes.size(), 1u);
        EXPECT_EQ(joined(note_fakes.notes[0]), c.lines);
        EXPECT_EQ(occurrences(out, "Warning - Score type not available \n"), c.warnings) << out;
    }
}

// The box has to be closed before 'B' is added, or the unframed letter would stand inside it.
// Compare the square boxes above, where the next sub-text is framed too and the box goes on.
TEST_F(Dimension_Notes, AnUnframedSubTextClosesTheBoxBeforeIt)
{
    const int id = dimension();
    Gco_char_block2* t = text(id, 0, 0);
    sub(t, {'A'})->frame = frame(TEXT_FRAME_RECTANGULAR);
    sub(t, {'B'});
    ASSERT_EQ(write(id), 0);
    ASSERT_EQ(note_fakes.notes.size(), 1u);
    EXPECT_EQ(joined(note_fakes.notes[0]), "<&70><+>A<+><&90>B");
}

// The text preferences take the first value's tolerance type, 0 without one.
TEST_F(Dimension_Notes, TheTextPreferencesTakeTheFirstValuesToleranceType)
{
    const int id = dimension();
    sub(text(id, 0, 0), {'A'});
    ASSERT_EQ(write(id), 0);
    // The fixture starts this at -1, so 0 shows that the text preferences were really called for a
    // dimension without an appearance.
    EXPECT_EQ(note_fakes.tolerance_type, 0);
    GCO_Dim2_Appearance* a = quillon_test::zeroed_array<GCO_Dim2_Appearance>();
    // The dual value is left null: here the first value alone is enough to supply the tolerance
    // type.
    a->first_value = quillon_test::zeroed_array<GCO_Dim2_Value_Format>();
    a->first_value->tolerance_type = 3;
    record(id)->appearance = a;
    ASSERT_EQ(write(id), 0);
    EXPECT_EQ(note_fakes.tolerance_type, 3);
}

TEST_F(Dimension_Notes, AFramedSubTextOnALaterLineStaysInItsBox)
{
    const int id = dimension();
    Gco_char_block2* t = text(id, 0, 0);
    sub(t, {'A'})->frame = frame(TEXT_FRAME_RECTANGULAR);
    sub(t, {'B'}, 2)->frame = frame(TEXT_FRAME_RECTANGULAR);
    ASSERT_EQ(write(id), 0);
    ASSERT_EQ(note_fakes.notes.size(), 1u);
    EXPECT_EQ(joined(note_fakes.notes[0]), "<&70><+>A<+><&80>B<+><&90>");
}

// Past the last row the rest of the text stays on the last row, with the rows warnings.
TEST_F(Dimension_Notes, ALineIndexPastTheRowsIsHeldAtTheLastRow)
{
    struct Case {
        const char* what;
        int subtexts;
        double second_y; // positioned when not 0
        int warnings;
    };
    // The 50 warnings fit 100 rows: sub-texts 101 to 150 warn once each, and the last row holds
    // its own 'A' and those 50, 51 letters in all. With two sub-texts only the second is past the
    // end, so the last row holds one letter. At 1e300 the number of pitches fits no integer, so
    // the limit has to be applied before the value is turned into a row index.
    const Case cases[] = {
        {"150 lines by nline", 150, 0, 50},
        {"a sub-text 1000 pitches below", 2, -3500, 1},
        {"a sub-text 1e300 below", 2, -1e300, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        note_fakes.notes.clear();
        const int id = dimension();
        Gco_char_block2* t = text(id, 0, 0);
        for (int k = 0; k < c.subtexts; ++k) {
            // In the nline case the numbers rise from 1 to 150, one new line per sub-text. In the
            // positioned cases nline stays 1, so that only the distance between the origins can
            // move the second sub-text.
            GCO_Dim2_Subtext* s = sub(t, {'A'}, c.second_y != 0 ? 1 : k + 1);
            if (c.second_y != 0) s->origin = {1, k == 0 ? 1 : c.second_y};
        }
        const std::string out = messages([&] { EXPECT_EQ(write(id), 0); });
        ASSERT_EQ(note_fakes.notes.size(), 1u);
        const Made_Note& n = note_fakes.notes[0];
        ASSERT_EQ(n.lines.size(), size_t(DIM2_NOTE_ROWS));
        EXPECT_EQ(n.lines.back(), std::string(size_t(c.subtexts - DIM2_NOTE_ROWS + 1 > 1
                                                         ? c.subtexts - DIM2_NOTE_ROWS + 1
                                                         : 1),
                                              'A'));
        EXPECT_EQ(occurrences(out, "Warning : ZID Dimension Text has too many Rows\n"), c.warnings);
        EXPECT_EQ(occurrences(out, "Text will be truncated\n"), c.warnings);
    }
}

TEST_F(Dimension_Notes, ARefusedNoteIsReportedAndTheNextTextStillWritten)
{
    // The first attempt is refused and the second accepted. The call still returns 0, and the
    // failure shows only in the message and in write_status, so the return value alone does not
    // tell that a text is missing. The tag is that of the note that was made.
    note_fakes.refuse_note = 1;
    const int id = dimension();
    sub(text(id, 0, 0), {'A'});
    sub(text(id, 0, 9), {'B'});
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { EXPECT_EQ(write(id, -1, &tag), 0); });
    EXPECT_TRUE(has(out, "Error : Failure creating ZID Text \n")) << out;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    ASSERT_EQ(note_fakes.notes.size(), 1u);
    EXPECT_EQ(joined(note_fakes.notes[0]), "B");
    EXPECT_EQ(tag, note_fakes.notes[0].tag);
    EXPECT_EQ(dim2_note_count(), 1) << "a refused note is not counted";
}

TEST_F(Dimension_Notes, ANoteWithoutDrawingIsMadeIndependentOfViews)
{
    const int id = dimension();
    sub(text(id, 0, 0), {'A'});
    // The failure is injected into the call that removes the view dependency. By then the note
    // exists, so it stays recorded and the call returns 0, with the message naming its tag and the
    // status set to failed.
    ASSERT_EQ(nx_inject_faults("uc6401=ifail:947004@1"), 0);
    const std::string out = messages([&] { EXPECT_EQ(write(id), 0); });
    ASSERT_EQ(note_fakes.notes.size(), 1u);
    EXPECT_TRUE(has(out, "Error 947004 removing view dependency from UG entity " +
                             std::to_string(note_fakes.notes[0].tag) + " \n"))
        << out;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(Dimension_Notes, AMirroredTextIsReportedAndWritten)
{
    const int id = dimension();
    Gco_char_block2* t = text(id, 0, 0);
    t->params.mirror = 'x';
    sub(t, {'A'});
    // The message quotes both numbers: the slot index 0 and this he_id. The mirror flag does not
    // stop the note from being made.
    slot(id).he_id = 77;
    const std::string out = messages([&] { EXPECT_EQ(write(id), 0); });
    EXPECT_TRUE(has(out, "Error - Text (gco id 0, he_id = 77) has mirror flag set - unsupported - "
                         "check output\n"))
        << out;
    EXPECT_EQ(note_fakes.notes.size(), 1u);
}

// Outside a drawing the text's plane is the WCS; when it cannot be made so, nothing is made and
// the WCS is the one before.
TEST_F(Dimension_Notes, AModelTextWhosePlaneCannotBeEnteredFailsWithTheWcsAsBefore)
{
    const int id = dimension(GCO_REALM_MODEL);
    sub(text(id, 0, 0), {'A'});
    tag_t before = NULL_TAG, after = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_wcs(&before), 0);
    // Entering the plane comes before any note, so this failure gives -1 with an empty list. The
    // tag of the WCS is compared before and after, as a plane left half entered would shift
    // whatever is written next.
    ASSERT_EQ(nx_inject_faults("UF_CSYS_set_wcs=ifail:947004@1"), 0);
    messages([&] { EXPECT_EQ(write(id), -1); });
    ASSERT_EQ(UF_CSYS_ask_wcs(&after), 0);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(note_fakes.notes.empty());
}

TEST_F(Dimension_Notes, AModelTextIsWrittenInItsPlaneAndTheWcsGivenBack)
{
    const int id = dimension(GCO_REALM_MODEL);
    Gco_char_block2* t = text(id, 1, 2, 3);
    // Only the first text gets an orientation of its own; the second keeps what add_block gave it.
    // Even so each is given its own plane, and the origins are handed to the note as they stand in
    // the record.
    t->orient = Mat3{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    sub(t, {'A'});
    sub(text(id, 4, 5, 3), {'B'});
    tag_t before = NULL_TAG, after = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_wcs(&before), 0);
    // Cleared after the WCS was asked for, so that the counts below cover the calls of the write
    // alone. Two texts make two coordinate systems, and each is deleted together with its matrix,
    // which makes four deletions.
    nx_journal_clear();
    ASSERT_EQ(write(id), 0);
    ASSERT_EQ(UF_CSYS_ask_wcs(&after), 0);
    EXPECT_EQ(after, before);
    ASSERT_EQ(note_fakes.notes.size(), 2u);
    EXPECT_DOUBLE_EQ(note_fakes.notes[1].origin[0], 4);
    EXPECT_DOUBLE_EQ(note_fakes.notes[1].origin[2], 3);
    const std::string journal = nx_journal_text();
    EXPECT_EQ(occurrences(journal, "UF_CSYS_create_csys("), 2) << "a plane per text";
    EXPECT_EQ(occurrences(journal, "UF_OBJ_delete_object("), 4) << "each with its matrix";
}

// A failure after the plane became the WCS still gives the WCS back, and fails the dimension.
TEST_F(Dimension_Notes, APlaneThatCannotBeDeletedFailsTheDimensionWithTheWcsGivenBack)
{
    const int id = dimension(GCO_REALM_MODEL);
    Gco_char_block2* t = text(id, 1, 2, 3);
    t->orient = Mat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    sub(t, {'A'});
    tag_t before = NULL_TAG, after = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_wcs(&before), 0);
    // The deletion comes after the note was made, so one note is recorded although the dimension
    // fails with -1. Giving the WCS back must not depend on the deletion having worked.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_delete_object=ifail:947004@1"), 0);
    const std::string out = messages([&] { EXPECT_EQ(write(id), -1); });
    ASSERT_EQ(UF_CSYS_ask_wcs(&after), 0);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(has(out, "Error 947004 deleting coordinate system UG tag ")) << out;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_EQ(note_fakes.notes.size(), 1u);
}

TEST_F(Dimension_Notes, BadSlotsAndDrawingsAreRefused)
{
    const int point = add(GCO_POINT, nullptr);
    // Starts as something other than NULL_TAG, so the check below shows that a refused slot clears
    // the caller's tag too.
    tag_t tag = 5;
    std::string out = messages([&] { EXPECT_EQ(write(point, -1, &tag), -1); });
    EXPECT_TRUE(has(out, "Error - Dimension 0 does not have correct type\n")) << out;
    EXPECT_EQ(tag, NULL_TAG);
    out = messages([&] { EXPECT_EQ(wr_dim2_note_ug(nullptr, 0, 0, -1, &tag), -1); });
    // The point is in slot 0 and this dimension in slot 1, which are the numbers in the message. A
    // drawing index that names another kind of slot fails the call, while -1 means that there is
    // no drawing.
    const int id = dimension();
    sub(text(id, 0, 0), {'A'});
    out = messages([&] { EXPECT_EQ(write(id, point), -1); });
    EXPECT_TRUE(has(out, "Error - Drawing 0 of dimension 1 is not a drawing\n")) << out;
    // Counts without their arrays are read as nothing.
    const int hollow = dimension();
    // A count of 2 with no text array behind it. It is set back to 0 after the write so that
    // nothing later walks an array that is not there.
    record(hollow)->ntext = 2;
    EXPECT_EQ(write(hollow), 0);
    record(hollow)->ntext = 0;
    Gco_char_block2* t = text(dimension(), 0, 0);
    t->nstxt = 3;
    // The dimension was made inside the call to text() and its id not kept; being the last one
    // added, it is found at the end of the block.
    EXPECT_EQ(write(block_.num_ents - 1), 0);
    t->nstxt = 0;
    EXPECT_TRUE(note_fakes.notes.empty());
}

} // namespace
} // namespace dim2_notes_test
