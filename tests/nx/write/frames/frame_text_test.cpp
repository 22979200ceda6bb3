// The split of analysed frames into rows (both table forms): new lines and their origins, frame
// start, separator, frame line and end codes, the frame graphic's origin adjustment, scores,
// errors and row limits.
#include "tests/nx/write/frames/frame_text_fixture.h"

namespace frame_text_test {

// ---- the split of analysed frames

TEST_F(Frame_Text, ThreeCellsOnOneLineMakeOneFrameWithoutCodesInside)
{
    // Both kinds must give the same row apart from the opening code. The dimension is rebuilt on
    // each pass, because texts left from the first kind would be split again with the second.
    for (int kind : {FRAME_KIND_SINGLE, FRAME_KIND_COMPOSITE}) {
        SCOPED_TRACE(kind);
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        Gco_char_block2* t = text();
        int x = 10;
        // The cells lie at x 10, 15 and 20 with the same y of 20, so letter 'y' finds no line step
        // and the cells stay in row 0.
        for (const char* c : {"A", "B", "C"}) {
            sub(t, c, x, 20)->frame = frame(TEXT_FRAME_USE_GRAPHICS, {0});
            x += 5;
        }
        // Three entries close the frame after the text, which gives the final <+><&90>. The
        // separators between the cells come from the sub-texts themselves.
        t->frame = list_frame(3);
        const std::string start = kind == FRAME_KIND_SINGLE ? "<&70><+>" : "<&60><+>";
        for (const auto& [out, said] : both('y', kind)) {
            EXPECT_EQ(out.result, 0);
            EXPECT_EQ(out.last, 0);
            // Inside a frame a sub-text is written as bare characters, without the parameter codes
            // and the <C><F> that plain() puts around it.
            EXPECT_EQ(out.rows[0], start + "A<+>B<+>C<+><&90>");
            EXPECT_EQ(out.rows[1], "");
        }
    }
}

TEST_F(Frame_Text, ALineSteppedOverGetsTheOriginHalfway)
{
    Gco_char_block2* t = text();
    GCO_Dim2_Subtext* a = sub(t, "A", 10, 20);
    GCO_Dim2_Subtext* b = sub(t, "B", 14, 10); // (10 + 0.25) / 5: two lines down
    for (const auto& [out, said] : both()) {
        ASSERT_EQ(out.result, 0);
        EXPECT_EQ(out.last, 2);
        EXPECT_EQ(out.rows[0], plain(a, "A"));
        EXPECT_EQ(out.rows[1], "");
        EXPECT_EQ(out.rows[2], plain(b, "B"));
        EXPECT_EQ(out.origins[0], (std::array<double, 3>{10, 20, 0}));
        // The last point keeps the smaller x and y of the absolute origins.
        EXPECT_EQ(out.origins[2], (std::array<double, 3>{10, 10, 0}));
        // The row between is interpolated from the stored points (10, 20) and (10, 10), not from
        // B's own x: with 14 the result would be x 12.
        EXPECT_EQ(out.origins[1], (std::array<double, 3>{10, 15, 0}));
    }
}

TEST_F(Frame_Text, ALastPointOnAnAxisTakesTheNextOriginWhole)
{
    // From (0, 20) the smaller-corner rule does not hold yet: line 2 starts at B's (14, 10).
    Gco_char_block2* t = text();
    sub(t, "A", 0, 20);
    sub(t, "B", 14, 10);
    const Split_Out out = split(false);
    EXPECT_EQ(out.origins[2], (std::array<double, 3>{14, 10, 0}));
    // Halfway from (0, 20) to (14, 10): x is (0 + 14) / 2 = 7 and y is (20 + 10) / 2 = 15.
    EXPECT_EQ(out.origins[1], (std::array<double, 3>{7, 15, 0}));
}

TEST_F(Frame_Text, LetterXStepsAlongXAndLetterNNever)
{
    Gco_char_block2* t = text();
    GCO_Dim2_Subtext* a = sub(t, "A", 30, 20);
    // The two distances differ on purpose. Measured along y the step would be (15 + 0.25) / 5,
    // three lines, so a last row of 2 shows that x was used.
    GCO_Dim2_Subtext* b = sub(t, "B", 20, 5); // 10 along x: two lines; 15 along y
    const Split_Out x = split(true, 'x');
    EXPECT_EQ(x.last, 2);
    EXPECT_EQ(x.rows[2], plain(b, "B"));
    // The letter only picks the axis that counts lines; both coordinates are interpolated, from
    // (30, 20) to (20, 5).
    EXPECT_EQ(x.origins[1], (std::array<double, 3>{25, 12.5, 0}));
    // With 'n' the same distances make no new row, so B is appended to A's row with its own codes.
    const Split_Out n = split(false, 'n');
    EXPECT_EQ(n.last, 0);
    EXPECT_EQ(n.rows[0], plain(a, "A") + plain(b, "B"));
}

TEST_F(Frame_Text, TheFirstTextMustStartAbsolute)
{
    struct Case {
        const char* name;
        bool subtext;
        int use;
        const char* error;
    };
    const Case cases[] = {
        {"relative", true, DIM2_ORIGIN_RELATIVE,
         "Error processing label, expecting absolute origins\n"},
        {"no sub-texts", false, DIM2_ORIGIN_ABSOLUTE,
         "Error processing label, no text in text[0]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        Gco_char_block2* t = text();
        // Without a sub-text the text stays empty and the case's origin use has no effect; the two
        // cases therefore reach different messages with the same result of -1.
        if (c.subtext) sub(t, "A", 10, 20, c.use);
        for (const auto& [out, said] : both()) {
            EXPECT_EQ(out.result, -1);
            EXPECT_TRUE(has(said, c.error)) << said;
        }
    }
    // A null dimension cannot go through split(), which passes dimension_, so the growing form is
    // called directly with arrays of its own.
    int last = 0;
    double origins[1][3] = {};
    char* rows[1] = {};
    EXPECT_EQ(process_frame_text2_ug(nullptr, 'y', 1, 1, rows, &last, origins), -1);
}

TEST_F(Frame_Text, Line100EndsTheSplitAndLine99Fits)
{
    // Rows count from 0, so 99 is the last line that fits. B lies at y 505 for 99 lines, (495 +
    // 0.25) / 5 = 99.05, and at y 500 for 100.
    for (int down : {99, 100}) {
        SCOPED_TRACE(down);
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        Gco_char_block2* t = text();
        sub(t, "A", 10, 1000);
        sub(t, "B", 10, 1000 - 5.0 * down);
        for (const auto& [out, said] : both()) {
            if (down == 99) {
                EXPECT_EQ(out.result, 0);
                EXPECT_EQ(out.last, 99);
                // All the rows stepped over are spread evenly between the two texts, so row 50
                // lies at y 750. The comparison has a tolerance because the interpolated value may
                // be rounded.
                EXPECT_NEAR(out.origins[50][1], 1000 - 5.0 * 50, 1e-9);
            } else {
                EXPECT_EQ(out.result, -1);
                EXPECT_TRUE(has(said, "Warning : ZID Dimension Text has too many Rows\n"
                                      "Text will be truncated\n"))
                    << said;
            }
        }
    }
}

TEST_F(Frame_Text, FrameLinesFollowTheAnalysedCount)
{
    struct Case {
        const char* name;
        // The line count is handed to the split as an argument; the texts are the same in all
        // cases, with B one pitch below A. A count of 2 makes that step a frame line, a count of 1
        // ends the frame there.
        int kind, lines;
        const char* row0; // {B}: B as written outside a frame
    };
    const Case cases[] = {
        {"single, two lines", FRAME_KIND_SINGLE, 2, "<&70><+>A<+><&80><+>B<+><&90>"},
        {"composite, two lines", FRAME_KIND_COMPOSITE, 2, "<&60><+>A<+><&80>B<+><&90>"},
        // Past the count the frame ends and B follows outside it.
        {"single, one line", FRAME_KIND_SINGLE, 1, "<&70><+>A<+><&90>{B}<+><&90>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        Gco_char_block2* t = text();
        sub(t, "A", 10, 20)->frame = frame(TEXT_FRAME_USE_GRAPHICS, {0});
        GCO_Dim2_Subtext* b = sub(t, "B", 10, 15);
        b->frame = frame(TEXT_FRAME_USE_GRAPHICS, {1});
        t->frame = list_frame(3);
        // The expected row is completed only here because plain() needs the finished sub-text to
        // build its codes. Patterns without {B} pass through unchanged.
        const std::string row0 = expand(c.row0, "{B}", plain(b, "B"));
        for (const auto& [out, said] : both('y', c.kind, c.lines)) {
            EXPECT_EQ(out.result, 0);
            EXPECT_EQ(out.last, 0); // a line inside a frame is a frame line, not a row
            EXPECT_EQ(out.rows[0], row0);
        }
    }
}

TEST_F(Frame_Text, AFrameLineAfterACellsSeparatorAddsNoSecondOne)
{
    struct Case {
        const char* name;
        int lines;
        const char* row0;
    };
    const Case cases[] = {
        {"a frame line", 2, "<&70><+>A<+><&80><+>B"},
        {"past the count: the frame ends", 1, "<&70><+>A<+><&90>{B}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        Gco_char_block2* t0 = text();
        sub(t0, "A", 10, 20)->frame = frame(TEXT_FRAME_USE_GRAPHICS, {0});
        // This list writes the <+> after A before the line step to B is seen. A step that added
        // its own separator as well would give A<+><+><&80>.
        t0->frame = list_frame(FRAME_LIST_SEPARATOR);
        Gco_char_block2* t1 = text();
        GCO_Dim2_Subtext* b = sub(t1, "B", 10, 15);
        b->frame = frame(TEXT_FRAME_USE_GRAPHICS, {1});
        // The second text has no frame list, so nothing closes the row after B and the patterns
        // end with B itself.
        for (const auto& [out, said] : both('y', FRAME_KIND_SINGLE, c.lines))
            EXPECT_EQ(out.rows[0], expand(c.row0, "{B}", plain(b, "B")));
    }
}

TEST_F(Frame_Text, TextFramesEndACellARowOrTheFrame)
{
    struct Case {
        const char* name;
        // Number of entries in the first text's frame list: 1 ends a cell, 2 a row and 3 the whole
        // frame. For a row, composite also gets a <+> after <&80>, unlike at a frame line reached
        // by a line step.
        int kind, entries;
        const char* row0;
    };
    const Case cases[] = {
        {"a cell", FRAME_KIND_SINGLE, 1, "<&70><+>A<+>B"},
        {"a row, single", FRAME_KIND_SINGLE, 2, "<&70><+>A<+><&80><+>B"},
        {"a row, composite", FRAME_KIND_COMPOSITE, 2, "<&60><+>A<+><&80><+>B"},
        {"the frame: B opens another", FRAME_KIND_SINGLE, 3, "<&70><+>A<+><&90><&70><+>B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        Gco_char_block2* t0 = text();
        sub(t0, "A", 10, 20)->frame = frame(TEXT_FRAME_USE_GRAPHICS, {0});
        t0->frame = list_frame(c.entries);
        Gco_char_block2* t1 = text();
        // B has the same y as A, so no line step takes part and every code between the two comes
        // from the entry count. With 3 entries the frame is already closed, and B's own frame
        // opens a new one.
        sub(t1, "B", 15, 20)->frame = frame(TEXT_FRAME_USE_GRAPHICS, {1});
        for (const auto& [out, said] : both('y', c.kind)) {
            EXPECT_EQ(out.result, 0);
            EXPECT_EQ(out.rows[0], c.row0);
        }
    }
}

TEST_F(Frame_Text, AChangeOfTextTypeClosesTheFrame)
{
    Gco_char_block2* t0 = text(TEXT_KIND_VALUE);
    // The first text has no frame list, so only the change of type can close the frame. That is
    // why <&90> follows A directly, without the <+> that a list writes before it.
    sub(t0, "A", 10, 20)->frame = frame(TEXT_FRAME_USE_GRAPHICS, {0});
    Gco_char_block2* t1 = text(TEXT_KIND_SUFFIX);
    GCO_Dim2_Subtext* b = sub(t1, "B", 15, 20);
    // Set before the runs, since the message about the type change is debug output; the numbers in
    // it are the two text types.
    set_env("KWL_DEBUG", "1");
    for (const auto& [out, said] : both()) {
        EXPECT_EQ(out.rows[0], "<&70><+>A<&90>" + plain(b, "B"));
        EXPECT_TRUE(has(said, "<DEBUG> - text type change (1 to 5), closing frame\n")) << said;
    }
}

TEST_F(Frame_Text, AnUnknownFrameKindIsReportedAndDrawnSingle)
{
    Gco_char_block2* t = text();
    sub(t, "A", 10, 20)->frame = frame(TEXT_FRAME_USE_GRAPHICS, {0});
    t->frame = list_frame(3);
    // Kind 5 is expected to give the single form's <&70> in both table forms, with the message as
    // the only sign of the fallback.
    for (const auto& [out, said] : both('y', 5)) {
        EXPECT_EQ(out.rows[0], "<&70><+>A<+><&90>");
        EXPECT_TRUE(has(said, "Possible error - frame type 5 unrecognised, assuming single \n"))
            << said;
    }
}

// A frame from (5, 18) to (30, 18) (for letter 'x': (18, 5) to (18, 30)): its first row's origin
// moves onto the frame graphic.
TEST_F(Frame_Text, AFramesFirstRowMovesOntoItsGraphic)
{
    struct Case {
        const char* name;
        char letter;
        int kind;
        bool fixed;
        // Index into the dimension's graphics: 0 is the line with the frame role, 1 a line without
        // it, and 7 and -1 match no graphic.
        int graphic; // the first sub-text frame's entry
        std::array<double, 3> origin;
        // Also decides whether a text is put above the frame, which pushes the frame down to row
        // 1.
        int line = 0; // the frame's row
    };
    // The sub-texts lie at (10, 20) and (15, 20), for letter 'x' at (20, 10) and (20, 15).
    const Case cases[] = {
        {"single, growing: x", 'y', FRAME_KIND_SINGLE, false, 0, {5, 20, 0}},
        {"single, label: x and y", 'y', FRAME_KIND_SINGLE, true, 0, {5, 18, 0}},
        {"composite, growing: x and own y", 'y', FRAME_KIND_COMPOSITE, false, 0, {5, 20, 0}},
        {"composite, label on line 0: the edge", 'y', FRAME_KIND_COMPOSITE, true, 0, {5, 18, 0}},
        {"letter x, single, label", 'x', FRAME_KIND_SINGLE, true, 0, {18, 5, 0}},
        {"letter x, composite, growing", 'x', FRAME_KIND_COMPOSITE, false, 0, {20, 5, 0}},
        {"no graphic 7: unchanged", 'y', FRAME_KIND_SINGLE, true, 7, {10, 20, 0}},
        {"no graphic -1: unchanged", 'y', FRAME_KIND_SINGLE, false, -1, {10, 20, 0}},
        {"not a frame line: unchanged", 'y', FRAME_KIND_SINGLE, true, 1, {10, 20, 0}},
        {"composite label, no graphic: cross 0", 'y', FRAME_KIND_COMPOSITE, true, 7, {10, 0, 0}},
        // The frame starts on line 1 (below a first sub-text at y 25): B's own y.
        {"composite label below line 0: own y", 'y', FRAME_KIND_COMPOSITE, true, 0, {5, 20, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        const bool x = c.letter == 'x';
        // The order of the two calls matters, because the cases refer to the graphics by position:
        // the frame line has to come first and the plain line second.
        quillon_test::add_graphics(dimension_,
                                   x ? quillon_test::line_of(18, 5, 18, 30, DIM2_ROLE_FRAME)
                                     : quillon_test::line_of(5, 18, 30, 18, DIM2_ROLE_FRAME));
        quillon_test::add_graphics(dimension_, quillon_test::line_of(5, 18, 30, 18));
        Gco_char_block2* t = text();
        // From y 25 to A's y 20 is (5 + 0.25) / 5, one line, so the frame starts in row 1 and its
        // origin is checked there.
        if (c.line == 1) sub(t, "T", 10, 25);
        sub(t, "A", x ? 20 : 10, x ? 10 : 20)->frame = frame(TEXT_FRAME_USE_GRAPHICS, {c.graphic});
        // B points at the plain line in every case, yet the expected origin follows A's entry: the
        // sub-text that starts the frame decides.
        sub(t, "B", x ? 20 : 15, x ? 15 : 20)->frame = frame(TEXT_FRAME_USE_GRAPHICS, {1});
        t->frame = list_frame(3);
        // One form per case instead of both(), because the growing and the label form place the
        // same frame differently, for example (5, 20) against (5, 18).
        const Split_Out out = split(c.fixed, c.letter, c.kind);
        EXPECT_EQ(out.result, 0);
        EXPECT_EQ(out.origins[c.line], c.origin);
    }
}

TEST_F(Frame_Text, ScoresWrapTheirSubTextInsideAndOutsideFrames)
{
    Gco_char_block2* t = text();
    GCO_Dim2_Subtext* a = sub(t, "A", 10, 20);
    a->score = score(TEXT_SCORE_UNDER);
    GCO_Dim2_Subtext* b = sub(t, "B", 15, 20);
    // B gets a warning and no code. The <U> in front of it in the expected row is the one that
    // closes A's score.
    b->score = score(SCORE_WITHOUT_CODE);
    GCO_Dim2_Subtext* c = sub(t, "C", 20, 20);
    c->frame = frame(TEXT_FRAME_USE_GRAPHICS, {0});
    c->score = score(TEXT_SCORE_OVER);
    for (const auto& [out, said] : both()) {
        // Outside a frame the score codes enclose the parameter codes and <C><F> too; inside, they
        // enclose just the characters, after the cell's <+>.
        EXPECT_EQ(out.rows[0], "<U>" + plain(a, "A") + "<U>" + plain(b, "B") + "<&70><+><A>C<A>");
        EXPECT_TRUE(has(said, "Warning - Score type not available \n")) << said;
    }
}

TEST_F(Frame_Text, OnlyTheFixedFormRefusesALongLine)
{
    Gco_char_block2* t = text();
    // The 140 characters alone exceed the 132 that a fixed row may hold here, whatever the
    // parameter codes add.
    sub(t, std::string(140, 'W'), 10, 20);
    const Split_Out growing = split(false);
    EXPECT_EQ(growing.result, 0);
    EXPECT_GE(growing.rows[0].size(), 140u);
    std::string said;
    // The lambda runs at once so that the result can be const while messages() collects what the
    // split prints; the result comes out through the captured reference.
    const Split_Out fixed = [&] {
        Split_Out out;
        said = messages([&] { out = split(true); });
        return out;
    }();
    EXPECT_EQ(fixed.result, -1);
    EXPECT_LE(fixed.rows[0].size(), 132u);
    EXPECT_TRUE(has(said, "Characters in line 0\n")) << said;
}

} // namespace frame_text_test
