// The lines between two sub-text positions, by the text's orientation, pitch and allowance.
#include "nx/write/text/dimension_notes.h"

#include <cmath>
#include <limits>

#include "tests/nx/write/text/dim2_notes_fixture.h"

namespace dim2_notes_test {
namespace {

using Note_Lines = Dim2_Notes_Test;

TEST_F(Note_Lines, InsertedLinesAreTheDistanceOverThePitchTruncated)
{
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        char letter;
        Vec2 origin;
        double height, spacing;
        bool font_height;
        int lines;
    };
    // Reference (0, 0) throughout.
    const Case cases[] = {
        {"two pitches and the allowance", 'y', {9, -7}, 3.5, 1.0, false, 2},
        {"just under one pitch", 'y', {0, 3.1}, 3.5, 1.0, false, 0},
        {"the allowance lifts it to one", 'y', {0, 3.2}, 3.5, 1.0, false, 1},
        {"spacing 2: pitch 7", 'y', {0, 13.9}, 3.5, 2.0, false, 2},
        {"spacing below 1: the height, no allowance", 'y', {0, 6.9}, 3.5, 0.5, false, 1},
        {"font height asked for", 'y', {0, 13.9}, 3.5, 2.0, true, 3},
        {"vertical: along x", 'x', {7.1, 50}, 3.5, 1.0, false, 2},
        {"other: the distance, no allowance", 'n', {6, 8}, 5.0, 1.0, false, 2},
        {"zero height: the same line", 'y', {0, 100}, 0.0, 1.0, false, 0},
        {"negative pitch: the same line", 'y', {0, 100}, -3.5, 1.0, false, 0},
        {"not a number: the same line", 'y', {0, NaN}, 3.5, 1.0, false, 0},
        {"far away: held at the buffers", 'y', {0, 1e30}, 3.5, 1.0, false, DIM2_NOTE_LINES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with the variable unset and read again, so the one case that asks for
        // the font height can't change the pitch of those after it.
        unsetenv("KWL_NEWLINE_CHK_USE_FONT_HT");
        read_nx_write_environment();
        if (c.font_height) set_env("KWL_NEWLINE_CHK_USE_FONT_HT", "1");
        GCO_Dim2_Subtext s{};
        s.origin = c.origin;
        s.params.height = c.height;
        s.params.line_spacing = c.spacing;
        EXPECT_EQ(count_inserted_lines(c.letter, &s, 0, 0), c.lines);
    }
    unsetenv("KWL_NEWLINE_CHK_USE_FONT_HT");
    EXPECT_EQ(count_inserted_lines('y', nullptr, 0, 0), 0);
}

TEST_F(Note_Lines, AVerticalTextFollowsItsSubTextsAlongX)
{
    const int id = dimension();
    Gco_char_block2* t = text(id, 1, 2);
    // A quarter turn in radians to six decimals, a little short of the exact value, and still
    // taken as vertical.
    t->params.base_angle = 1.570796;
    GCO_Dim2_Subtext* a = sub(t, {'A'});
    a->origin = {10, 5};
    GCO_Dim2_Subtext* b = sub(t, {'B'});
    b->origin = {17.5, 5};
    ASSERT_EQ(write(id), 0);
    ASSERT_EQ(note_fakes.notes.size(), 1u);
    // The sub-texts are 7.5 apart in x, and 7.5 / 3.5 = 2.14 gives two line breaks. The note then
    // takes its x from the last sub-text, while y stays that of the text.
    EXPECT_EQ(joined(note_fakes.notes[0]), "A||B");
    EXPECT_DOUBLE_EQ(note_fakes.notes[0].origin[0], 17.5);
    EXPECT_DOUBLE_EQ(note_fakes.notes[0].origin[1], 2);
}

// At another angle the reference and the note follow the sub-text in x and y.
TEST_F(Note_Lines, ATextAtAnotherAngleFollowsItsSubTextsInBoth)
{
    const int id = dimension();
    Gco_char_block2* t = text(id, 1, 2);
    t->params.base_angle = 0.5;
    sub(t, {'A'})->origin = {3, 4};
    sub(t, {'B'})->origin = {6, 8}; // 5 from the first: one line of 3.5
    ASSERT_EQ(write(id), 0);
    ASSERT_EQ(note_fakes.notes.size(), 1u);
    EXPECT_EQ(joined(note_fakes.notes[0]), "A|B");
    EXPECT_DOUBLE_EQ(note_fakes.notes[0].origin[0], 6);
    EXPECT_DOUBLE_EQ(note_fakes.notes[0].origin[1], 8);
}

TEST_F(Note_Lines, APreprocessingAnswerIsTracedWithQexAndKwlDebug)
{
    nx_write_settings.qex = 1;
    set_env("KWL_DEBUG", "1");
    const int id = dimension();
    sub(text(id, 0, 0), {'A'});
    const std::string out = messages([&] { EXPECT_EQ(write(id), 0); });
    EXPECT_TRUE(has(out, "<DIM_INFO> - Note preprocess text returns '1'\n")) << out;
}

// The text of a note is asked of NX; what has no text, or is no drafting object, answers -1.
TEST_F(Note_Lines, ANoteTextIsRefusedForObjectsWithoutOne)
{
    // Both start with values that a refusal can be told by: the text must come back empty, while
    // the length must keep its 7. The three objects are a drafting object without text, a curve
    // point and the null tag.
    char text[NX_ANN_TEXT_BUFSIZE] = "x";
    double length = 7;
    const tag_t empty = empty_drafting_object();
    const double at[3] = {0, 0, 0};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    for (tag_t object : {empty, point, tag_t(NULL_TAG)}) {
        messages([&] { EXPECT_EQ(ask_note_text_ug(object, 1.0, text, &length), -1); });
        EXPECT_STREQ(text, "");
        EXPECT_EQ(length, 7);
    }
}

TEST_F(Note_Lines, AnEmptyTextMakesNoNote)
{
    const int id = dimension();
    sub(text(id, 0, 0), {});
    // Starts at a value other than NULL_TAG, so the last check proves that write clears it. A text
    // without characters is no error: the answer is 0, with no note made.
    tag_t tag = 9;
    ASSERT_EQ(write(id, -1, &tag), 0);
    EXPECT_TRUE(note_fakes.notes.empty());
    EXPECT_EQ(tag, NULL_TAG);
}

} // namespace
} // namespace dim2_notes_test
