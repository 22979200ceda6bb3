// Framed texts one line apart joined into one text: the distance rule, the order of the lines,
// several lines in a row, and the texts that are left alone.
#include "nx/write/text/dimension_notes.h"

#include "tests/nx/write/text/dim2_notes_fixture.h"

namespace dim2_notes_test {
namespace {

class Frame_Merge : public Dim2_Notes_Test {
protected:
    // A text at (x, y) of one framed sub-text of the code (height 3.5, width 3.5).
    Gco_char_block2* framed(int id, double x, double y, int32_t code, bool frame_it = true)
    {
        Gco_char_block2* t = text(id, x, y);
        GCO_Dim2_Subtext* s = sub(t, {code});
        if (frame_it) s->frame = frame(TEXT_FRAME_RECTANGULAR);
        return t;
    }
    static std::string layout(const GCO_Dimension2* d)
    {
        std::string s;
        for (int i = 0; i < d->ntext; ++i) {
            if (i) s += " / ";
            for (int k = 0; k < d->text[i]->nstxt; ++k)
                s += std::string(1, char(d->text[i]->stxt[k]->string->gco_chars[0])) +
                     std::to_string(d->text[i]->stxt[k]->nline);
        }
        return s;
    }
};

TEST_F(Frame_Merge, TextsWithinTheirHeightsAreJoinedLineUnderLine)
{
    struct Case {
        const char* what;
        double x2, y2;
        bool frame_second;
        const char* layout;
        double y; // the first text's y afterwards
    };
    // The first text at (0, 10); 2.5 x 3.5 x 1 line = 8.75 in y, 3.5 in x.
    const Case cases[] = {
        {"5 below", 0, 5, true, "A1B2", 5},
        {"10 below", 0, 0, true, "A1 / B1", 10},
        {"5 above: the upper text's lines first", 0, 15, true, "B1A2", 10},
        {"3 aside", 3, 5, true, "A1B2", 5},
        {"3.5 aside", 3.5, 5, true, "A1 / B1", 10},
        {"the second unframed", 0, 5, false, "A1 / B1", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = dimension();
        framed(id, 0, 10, 'A');
        framed(id, c.x2, c.y2, 'B', c.frame_second);
        const std::string out = messages([&] { EXPECT_EQ(merge_dim2_text_frames(record(id)), 0); });
        EXPECT_EQ(layout(record(id)), c.layout);
        EXPECT_DOUBLE_EQ(record(id)->text[0]->origin.y, c.y);
        EXPECT_EQ(has(out, "Merge frame 0 and 1 for dim2\n"), record(id)->ntext == 1) << out;
    }
}

// Every line joined goes below all the lines joined before it.
TEST_F(Frame_Merge, ThreeLinesOfOneFrameBecomeOneTextOfThreeLines)
{
    const int id = dimension();
    framed(id, 0, 10, 'A');
    framed(id, 0, 5, 'B');
    framed(id, 0, 0, 'C');
    framed(id, 100, 0, 'D');
    const std::string out = messages([&] { EXPECT_EQ(merge_dim2_text_frames(record(id)), 0); });
    EXPECT_EQ(layout(record(id)), "A1B2C3 / D1");
    EXPECT_EQ(occurrences(out, "Merge frame 0 and 1 for dim2\n"), 2) << out;
}

TEST_F(Frame_Merge, ATextWithAnUnframedSubTextTakesNoOther)
{
    const int id = dimension();
    Gco_char_block2* t = framed(id, 0, 10, 'A');
    sub(t, {'a'}, 2);
    framed(id, 0, 5, 'B');
    EXPECT_EQ(merge_dim2_text_frames(record(id)), 0);
    EXPECT_EQ(layout(record(id)), "A1a2 / B1");
    const int empty = dimension();
    EXPECT_EQ(merge_dim2_text_frames(record(empty)), 0);
    EXPECT_EQ(merge_dim2_text_frames(nullptr), 0);
}

TEST_F(Frame_Merge, ATwoLineTextReachesTwiceAsFar)
{
    const int id = dimension();
    Gco_char_block2* t = framed(id, 0, 20, 'A');
    sub(t, {'a'}, 2)->frame = frame(TEXT_FRAME_RECTANGULAR);
    framed(id, 0, 5, 'B'); // 15 below: under 2.5 x 3.5 x 2 = 17.5
    EXPECT_EQ(merge_dim2_text_frames(record(id)), 0);
    EXPECT_EQ(layout(record(id)), "A1a2B3");
}

} // namespace
} // namespace dim2_notes_test
