// The label rows of drawn frames (Rectangular, Square, Rectangular Composite): frame and score
// codes, new lines inside and outside frames, the line held in the table, the reference point,
// and the refusal of frames of type "Use graphics"; the framed label's split and empty rows.
#include "nx/write/frames/frame_text_steps.h"
#include "tests/nx/write/frames/frame_text_fixture.h"

namespace label_text_test {

using frame_text_test::expand;
using frame_text_test::SCORE_WITHOUT_CODE;
using writer_test::has;

// Compares the built rows as plain strings held in memory. Only the refusal, empty and debug tests
// go on to call the label writers themselves.
class Label_Text : public frame_text_test::Frame_Text {
protected:
    Label_Rows_Result rows(char letter = 'y')
    {
        // The table is cleared on each call, so a test may change the dimension and build again
        // without rows of the first build showing through.
        table_ = Label_Text_Table{};
        return build_label_rows(dimension_, letter, &table_);
    }
    std::string row(int r) const { return table_.rows[r]; }

    // Kept in the fixture because the tests read the rows after the builder has returned; the
    // result itself carries just the status, the line reached and the origin.
    Label_Text_Table table_{};
};

TEST_F(Label_Text, ADrawnTextFrameOpensTheRowAndClosesItsEnd)
{
    struct Case {
        int type;
        const char* start;
    };
    const Case cases[] = {{TEXT_FRAME_COMPOSITE, "<&60><+>"},
                          {TEXT_FRAME_RECTANGULAR, "<&70><+>"},
                          {TEXT_FRAME_SQUARE, "<&70><+>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case gets a new dimension, since text() adds to the one in place and the texts of
        // the case before would otherwise join row 0.
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        Gco_char_block2* t = text();
        t->frame = frame(c.type);
        GCO_Dim2_Subtext* a = sub(t, "A", 10, 20);
        const Label_Rows_Result r = rows();
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.line, 0);
        // Rectangular and square frames share one opening code and the composite has its own,
        // while the closing code is the same for the three.
        EXPECT_EQ(row(0), std::string(c.start) + plain(a, "A") + "<+><&90>");
    }
}

TEST_F(Label_Text, AUseGraphicsTextFrameRefusesTheLabel)
{
    Gco_char_block2* t = text();
    sub(t, "A", 10, 20);
    // The type refuses the label only on a whole text; the same type on a sub-text is passed over,
    // as the sub-text cases below show.
    t->frame = frame(TEXT_FRAME_USE_GRAPHICS, {0});
    Label_Rows_Result r;
    const std::string said = messages([&] { r = rows(); });
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(
        has(said, "INFO :  unsupported frame graphics in label - reverting to Assorted Part\n"))
        << said;
    // Starts as a value that is not NULL_TAG, so the check afterwards proves that the writer
    // cleared it.
    tag_t tag = 77;
    EXPECT_EQ(wr_label_text_ug(slots(), 0, 0, -1, dimension_, 0, 0, 'y', &tag), -1);
    EXPECT_EQ(tag, NULL_TAG);
}

TEST_F(Label_Text, SubTextFramesOpenSeparateAndEnd)
{
    struct Case {
        const char* name;
        int a_frame, b_frame; // -2: none
        double b_y;
        // The line number decides the frame line code, not the drop in y: with both sub-texts
        // framed and B at y 15, nline 2 gives <&80> between them and nline 1 gives just the cell
        // separator.
        int b_nline;
        const char* row0; // {A}, {B}: the sub-text's plain text
        const char* row1;
    };
    const Case cases[] = {
        {"two cells", 0, 0, 20, 1, "<&70><+>{A}<+>{B}<+><&90>", ""},
        {"composite cells", 20, 20, 20, 1, "<&60><+>{A}<+>{B}<+><&90>", ""},
        {"use graphics: neither opened nor refused", TEXT_FRAME_USE_GRAPHICS,
         TEXT_FRAME_USE_GRAPHICS, 20, 1, "{A}{B}", ""},
        {"unframed after framed: the frame ends", 0, -2, 20, 1, "<&70><+>{A}<+><&90>{B}", ""},
        {"framed line below: a frame line", 0, 0, 15, 2, "<&70><+>{A}<+><&80>{B}<+><&90>", ""},
        {"framed line below, same nline: no code", 0, 0, 15, 1, "<&70><+>{A}<+>{B}<+><&90>", ""},
        {"unframed line below: frame ends, new row", 0, -2, 15, 1, "<&70><+>{A}<+><&90>", "{B}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        free_dimension2(&dimension_);
        dimension_ = create_dimension2(0);
        Gco_char_block2* t = text();
        GCO_Dim2_Subtext* a = sub(t, "A", 10, 20);
        GCO_Dim2_Subtext* b = sub(t, "B", 15, c.b_y);
        b->nline = c.b_nline;
        if (c.a_frame != -2) a->frame = frame(c.a_frame);
        if (c.b_frame != -2) b->frame = frame(c.b_frame);
        const Label_Rows_Result r = rows();
        const auto fill = [&](const char* p) {
            // The expected rows are templates because the plain text of a sub-text depends on its
            // own record, which exists only once the case has been built.
            return expand(expand(p, "{A}", plain(a, "A")), "{B}", plain(b, "B"));
        };
        EXPECT_EQ(row(0), fill(c.row0));
        EXPECT_EQ(row(1), fill(c.row1));
        // Framed texts stay in one row even when B lies lower, the step being a code inside the
        // row. Only the unframed B, 5 below A, moves the line to 1.
        EXPECT_EQ(r.line, c.row1[0] != '\0' ? 1 : 0);
    }
}

TEST_F(Label_Text, ScoresWrapTheirTexts)
{
    // Three texts in one dimension, so that scores on a sub-text and scores on a whole text meet
    // in a single row.
    Gco_char_block2* t0 = text(TEXT_KIND_VALUE, 5, 7, 3);
    GCO_Dim2_Subtext* a = sub(t0, "A", 0, 0, DIM2_ORIGIN_RELATIVE);
    a->score = score(TEXT_SCORE_UNDER);
    GCO_Dim2_Subtext* b = sub(t0, "B", 0, 0, DIM2_ORIGIN_RELATIVE);
    b->score = score(SCORE_WITHOUT_CODE);
    Gco_char_block2* t1 = text(TEXT_KIND_SUFFIX, 5, 7, 3);
    t1->score = score(SCORE_WITHOUT_CODE);
    GCO_Dim2_Subtext* c = sub(t1, "C", 0, 0, DIM2_ORIGIN_RELATIVE);
    Gco_char_block2* t2 = text(TEXT_KIND_SUFFIX, 5, 7, 3);
    t2->score = score(TEXT_SCORE_OVER);
    GCO_Dim2_Subtext* d = sub(t2, "D", 0, 0, DIM2_ORIGIN_RELATIVE);
    Label_Rows_Result r;
    const std::string said = messages([&] { r = rows(); });
    EXPECT_EQ(row(0), "<U>" + plain(a, "A") + "<U>" + plain(b, "B") + plain(c, "C") + "<A>" +
                          plain(d, "D") + "<A>");
    // One warning comes from B's own score and one from the score of the text around C; both texts
    // are still written, without codes.
    EXPECT_EQ(writer_test::occurrences(said, "Warning - Score type not available \n"), 2) << said;
    // Relative texts: the label sits at their text's origin.
    EXPECT_EQ(r.origin[0], 5);
    EXPECT_EQ(r.origin[1], 7);
    EXPECT_EQ(r.origin[2], 3);
}

// The corner is taken for x and y apart: 8 comes from B and 19.5 from C, so the label's origin
// need not be the place of any one sub-text.
TEST_F(Label_Text, AbsoluteSubTextsPlaceTheLabelAtTheirSmallestCorner)
{
    Gco_char_block2* t = text();
    sub(t, "A", 10, 20);
    sub(t, "B", 8, 22);    // (2 + 0.25) / 5: the same line
    sub(t, "C", 12, 19.5); // (2.5 + 0.25) / 5 from B
    const Label_Rows_Result r = rows();
    EXPECT_EQ(r.line, 0);
    EXPECT_EQ(r.origin[0], 8);
    EXPECT_EQ(r.origin[1], 19.5);
}

TEST_F(Label_Text, TheLineIsHeldAtTheTablesLastRow)
{
    Gco_char_block2* t = text();
    sub(t, "A", 10, 1000);
    GCO_Dim2_Subtext* b = sub(t, "B", 10, 700); // 60 lines down
    GCO_Dim2_Subtext* c = sub(t, "C", 10, 400); // 60 more
    const Label_Rows_Result r = rows();
    EXPECT_EQ(r.line, TEXT_ROW_LIMIT - 1);
    EXPECT_EQ(row(60), plain(b, "B"));
    EXPECT_EQ(row(99), plain(c, "C"));
    EXPECT_EQ(r.status, 0);
}

TEST_F(Label_Text, TheFirstAbsoluteSubTextStartsRowZeroAfresh)
{
    // A text score written for the first text goes with row 0; a text frame keeps it.
    Gco_char_block2* t = text();
    t->score = score(TEXT_SCORE_UNDER);
    GCO_Dim2_Subtext* a = sub(t, "A", 10, 20);
    // Built first without a frame: the row must begin with A's own text, the score code having
    // gone when the row was started afresh.
    rows();
    EXPECT_EQ(row(0).rfind(plain(a, "A"), 0), 0u) << row(0);
    t->frame = frame(TEXT_FRAME_RECTANGULAR);
    rows();
    // A search that may match only at position 0 is a test for a prefix. The score code now stands
    // between the frame's opening and the text.
    EXPECT_EQ(row(0).rfind("<&70><+><U>" + plain(a, "A"), 0), 0u) << row(0);
}

TEST_F(Label_Text, ARefusedAppendCutsTheTextAndTellsTheLast)
{
    Gco_char_block2* t = text();
    sub(t, std::string(140, 'W'), 10, 20);
    const Label_Rows_Result r = rows();
    // The 140 characters do not fit a row of 132. What fits is kept, so the row ends in a W, and
    // the status reports the cut although there is still a row to use.
    EXPECT_EQ(r.status, FIXED_ROW_LINE_TOO_LONG);
    EXPECT_LE(row(0).size(), 132u);
    EXPECT_EQ(row(0).back(), 'W');
}

TEST_F(Label_Text, NoTextMakesNoLabel)
{
    text();
    const Label_Rows_Result r = rows();
    EXPECT_TRUE(r.empty);
    tag_t tag = 77;
    // With nothing to write the two writers differ: this one returns 0 with no tag, the framed one
    // -1. A caller must therefore look at the tag as well as the result.
    EXPECT_EQ(wr_label_text_ug(slots(), 0, 0, -1, dimension_, 0, 0, 'y', &tag), 0);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(wr_framed_label_text_ug(slots(), 0, 0, -1, dimension_, 0, 0, 'y', 1, 1, &tag), -1);
}

TEST_F(Label_Text, AFramedLabelDumpsItsRowsUnderKwlDebug)
{
    Gco_char_block2* t = text();
    // The frame of type "Use graphics" sits on the sub-text and the text gets the list frame, the
    // arrangement the framed label writer splits into rows.
    sub(t, "A", 10, 20)->frame = frame(TEXT_FRAME_USE_GRAPHICS, {0});
    t->frame = list_frame(3);
    set_env("KWL_DEBUG", "1");
    tag_t tag = 77;
    // A start value other than the expected 0, so the check cannot pass unless the writer's result
    // was stored.
    int result = -9;
    const std::string said = messages([&] {
        result = wr_framed_label_text_ug(slots(), 0, 0, -1, dimension_, 0, 0, 'y', 1, 1, &tag);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(has(said, "<DEBUG> - text_str[0] = '<&70><+>A<+><&90>'\n")) << said;
}

} // namespace label_text_test
