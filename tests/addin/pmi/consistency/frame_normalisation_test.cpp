// The frames of dimension texts brought into the forms the stroking draws: frame graphics from
// the extents box, frames moved onto sub-texts, control frame texts split, split circles, frames
// a linear dimension drops, the frame extents attribute and framed texts lowered.
#include "addin/pmi/consistency/frame_normalisation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/pmi/checks/dim_extents.h"
#include "gco/store/attributes.h"
#include "gco/store/memory/store_memory.h"
#include "tests/addin/pmi/check_fixtures.h"

using check_test::clean_block;
using check_test::clean_subtext;
using check_test::clean_text;
using check_test::has;
using check_test::reports_in;
using check_test::Step_Job;
using quillon_test::add_graphics;
using quillon_test::add_symbol;
using quillon_test::line_of;

namespace {

// A reference to the checks' global state, not a copy, so a value a test writes here is what the
// next step reads. The tests set it after building their Step_Job and just before the step that
// needs it.
Dim_Check_State& S = dim_check_state;

// The array starts zeroed, so ngraphics is 0 and graphics is null until a test fills them in. The
// 6 x 6 size and the unusual colour and line width let a test tell a value taken from the frame
// from one taken from the box or a sub-text.
GCO_Text_Frame* frame_of(int type, double length = 6, double height = 6)
{
    auto* f = quillon_test::zeroed_array<GCO_Text_Frame>();
    f->type = type;
    f->length = length;
    f->height = height;
    f->colour = 0x00ff00;
    f->line_font = LINE_FONT_SOLID;
    f->line_density = LINE_DENSITY_NORMAL;
    f->line_width = 0.35;
    return f;
}

// A text framed as a whole at (x, y) of sub-texts on lines 1, 2, ...
Gco_char_block2* framed_text(GCO_Dimension2* d, int type, std::vector<std::vector<int32_t>> lines,
                             double x = 0, double y = 0)
{
    Gco_char_block2* b = clean_block(d, TEXT_KIND_SIMPLE, x, y);
    b->nlines = static_cast<int>(lines.size());
    b->frame = frame_of(type);
    for (size_t k = 0; k < lines.size(); ++k) {
        // Line numbers count from 1 while k counts from 0. Each entry of lines becomes one
        // sub-text, so nstxt and nlines agree unless a test changes one of them later.
        GCO_Dim2_Subtext* s = clean_subtext(b, {}, static_cast<int>(k) + 1);
        // The sub-text is created with no characters and its array is replaced below; the old one
        // has to be freed first or it would leak.
        std::free(s->string->gco_chars);
        s->string->nchars = static_cast<int>(lines[k].size());
        // One element more than nchars: the extra one stays 0, and an empty line still gets an
        // array of its own.
        s->string->gco_chars = quillon_test::zeroed_array<int32_t>(lines[k].size() + 1);
        std::copy(lines[k].begin(), lines[k].end(), s->string->gco_chars);
    }
    return b;
}

// The length comes from nchars, not from a closing zero, so a wrong count in the sub-text shows up
// as a wrong vector.
std::vector<int> chars_of(const GCO_Dim2_Subtext* s)
{
    return std::vector<int>(s->string->gco_chars, s->string->gco_chars + s->string->nchars);
}

struct Segment {
    double x0, y0, x1, y1;
};

// Collects the straight frame lines in the order in which the dimension holds them.
std::vector<Segment> frame_lines(const GCO_Dimension2* d)
{
    std::vector<Segment> lines;
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d->graphics[k];
        // Both tests are needed: leader lines share the geometry, and a frame circle shares the
        // role. A split circle with its diameter therefore gives two graphics but one segment
        // here.
        if (g->type != DIM2_ROLE_FRAME || g->sub_type != DIM2_GEOM_LINE) continue;
        const Dim2_Line& l = g->dim_graphics.dim_line;
        lines.push_back({l.start.x, l.start.y, l.end.x, l.end.y});
    }
    return lines;
}

// Direction and order count as well as position: a side drawn from its other end fails. The size
// is asserted first because the loop indexes both vectors; a failed assert leaves this helper, not
// the calling test.
void expect_lines(const GCO_Dimension2* d, const std::vector<Segment>& expected)
{
    std::vector<Segment> got = frame_lines(d);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_DOUBLE_EQ(got[k].x0, expected[k].x0) << k;
        EXPECT_DOUBLE_EQ(got[k].y0, expected[k].y0) << k;
        EXPECT_DOUBLE_EQ(got[k].x1, expected[k].x1) << k;
        EXPECT_DOUBLE_EQ(got[k].y1, expected[k].y1) << k;
    }
}

} // namespace

// The box is (0, 0) - (20, 10) and the frame record says 6 x 6, so sides of 20 and 10 show that
// the box decides. A square frame gives the same oblong, not equal sides. The four lines run
// counter-clockwise from the lower left corner, each starting where the previous one ended.
TEST(FrameNormalisation, ARectangularFrameIsDrawnAlongTheBox)
{
    for (int type : {TEXT_FRAME_RECTANGULAR, TEXT_FRAME_SQUARE}) {
        Step_Job j;
        Gco_char_block2* b = framed_text(j.d, type, {{'A'}});
        j.table();
        j.box(0, 0, 20, 10);
        // An empty output is part of the check: replacing the frame by graphics is normal work and
        // must not be reported.
        EXPECT_EQ(j.step(normalise_text_frames), "");
        expect_lines(j.d, {{0, 0, 20, 0}, {20, 0, 20, 10}, {20, 10, 0, 10}, {0, 10, 0, 0}});
        ASSERT_NE(b->frame, nullptr);
        EXPECT_EQ(b->frame->type, TEXT_FRAME_USE_GRAPHICS);
        ASSERT_EQ(b->frame->ngraphics, 4);
        // The frame lists indices into the dimension's graphics. They equal k because the
        // dimension held no graphics before the step.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(b->frame->graphics[k], k);
        const GCO_Dim2_Graphics* g = j.d->graphics[0];
        EXPECT_EQ(g->visible, DRAFT_YES);
        EXPECT_EQ(g->colour, 0x00ff00);
        EXPECT_DOUBLE_EQ(g->line_width, 0.35);
        EXPECT_EQ(g->nsymbols, 0);
    }
}

// No box is set here, so nothing can be drawn. The frame leaves the text as a whole and goes to
// sub-texts 0 and 2 of three, with the middle one left bare.
TEST(FrameNormalisation, WithoutABoxARectangleGoesToTheFirstAndLastSubtexts)
{
    Step_Job j;
    Gco_char_block2* b = framed_text(j.d, TEXT_FRAME_RECTANGULAR, {{'A'}, {'B'}, {'C'}});
    // A colour of its own on the last sub-text shows that each new frame takes the colour of the
    // sub-text it lands on, and not the 0x00ff00 of the frame that was removed.
    b->stxt[2]->params.colour = 0x123456;
    j.table();
    j.step(normalise_text_frames);
    EXPECT_EQ(b->frame, nullptr);
    EXPECT_EQ(j.d->ngraphics, 0);
    EXPECT_EQ(b->stxt[1]->frame, nullptr);
    for (int k : {0, 2}) {
        const GCO_Text_Frame* f = b->stxt[k]->frame;
        ASSERT_NE(f, nullptr) << k;
        EXPECT_EQ(f->type, TEXT_FRAME_RECTANGULAR);
        // Length, height and end size become -1 in place of the 6 x 6 of the old frame, so the old
        // size must not be carried over to a frame that now surrounds one sub-text.
        EXPECT_DOUBLE_EQ(f->length, -1.0);
        EXPECT_DOUBLE_EQ(f->height, -1.0);
        EXPECT_DOUBLE_EQ(f->end_size, -1.0);
        EXPECT_EQ(f->colour, b->stxt[k]->params.colour);
        EXPECT_EQ(f->int_colour, b->stxt[k]->params.colour);
        EXPECT_EQ(f->line_font, LINE_FONT_SOLID);
        EXPECT_EQ(f->ngraphics, 0);
    }
}

// Two texts share one box, so the graphics of the second follow those of the first: five lines for
// the pointed back, then four for the rhombus.
TEST(FrameNormalisation, EachShapeIsDrawnFromTheBox)
{
    // Box (0, 0) - (8, 4): middle (4, 2); pointed back h = 2.
    Step_Job j;
    framed_text(j.d, TEXT_FRAME_POINTED_BACK, {{'A'}});
    framed_text(j.d, TEXT_FRAME_RHOMBUS, {{'B'}});
    j.table();
    j.box(0, 0, 8, 4);
    j.step(normalise_text_frames);
    // The pointed back has its tip at (8, 2), half way up the right side, and its long sides stop
    // h before the box edge, at 8 - 2 = 6. The rhombus joins the middles of the box sides,
    // starting at the bottom with (4, 0).
    expect_lines(j.d, {{0, 0, 6, 0},
                       {6, 0, 8, 2},
                       {8, 2, 6, 4},
                       {6, 4, 0, 4},
                       {0, 4, 0, 0},
                       {4, 0, 8, 2},
                       {8, 2, 4, 4},
                       {4, 4, 0, 2},
                       {0, 2, 4, 0}});
    // The step also leaves a flag in the job that a rhombus was met, besides the lines it drew.
    EXPECT_TRUE(j.job.frames.rhombus);
}

// Both cases draw nothing, but they end differently: a frame that refers to graphics and lists
// none is removed, while a frame of an unsupported type stays on its text.
TEST(FrameNormalisation, FramesWithoutADrawingRuleAreReported)
{
    struct Case {
        int type;
        bool kept;
        const char* report;
    } cases[] = {
        {TEXT_FRAME_USE_GRAPHICS, false,
         "GCO_ID=0, dim2->text[0]->frame->type = Use Graphics, but frame->ngraphics==0"},
        {5, true, "GCO_ID=0, dim2->text[0]->frame->type = 5 is unsupported"},
    };
    for (const Case& c : cases) {
        Step_Job j;
        Gco_char_block2* b = framed_text(j.d, c.type, {{'A'}});
        j.table();
        j.box(0, 0, 8, 4);
        std::string out = j.step(normalise_text_frames);
        // The whole output is compared, so a second report about the same frame would fail here as
        // well.
        EXPECT_EQ(out, std::string("<ERR-DIM2> : ") + c.report + "\n");
        EXPECT_EQ(b->frame != nullptr, c.kept);
        EXPECT_EQ(j.d->ngraphics, 0);
    }
}

TEST(FrameNormalisation, ASplitCircleOfOneLineGainsABlankSecondLine)
{
    for (int line : {1, 2}) {
        Step_Job j;
        Gco_char_block2* b = framed_text(j.d, TEXT_FRAME_SPLIT_CIRCLE, {{'A'}});
        b->stxt[0]->nline = line;
        j.table();
        j.box(0, 0, 6, 6);
        std::string out = j.step(normalise_text_frames);
        EXPECT_TRUE(has(out, "dim2->text[0]->nlines (1) should = 2 for split frame type"));
        ASSERT_EQ(b->nstxt, 2);
        EXPECT_EQ(b->nlines, 2);
        EXPECT_EQ(b->stxt[0]->nline, 1);
        EXPECT_EQ(b->stxt[1]->nline, 2);
        EXPECT_EQ(chars_of(b->stxt[line - 1]), (std::vector<int>{'A'})) << line;
        EXPECT_EQ(chars_of(b->stxt[2 - line]), (std::vector<int>{' '})) << line;
        for (int k = 0; k < 2; ++k) EXPECT_DOUBLE_EQ(b->stxt[k]->params.line_spacing, 1.6);
        // The circle and its diameter, radius 3 round the box middle.
        ASSERT_EQ(j.d->ngraphics, 2);
        const Dim2_Arc& a = j.d->graphics[0]->dim_graphics.dim_arc;
        EXPECT_EQ(j.d->graphics[0]->sub_type, DIM2_GEOM_ARC);
        EXPECT_DOUBLE_EQ(a.radius, 3.0);
        EXPECT_DOUBLE_EQ(a.origin.x, 3.0);
        EXPECT_DOUBLE_EQ(a.end_angle, 2 * M_PI);
        // The diameter is horizontal through the box middle (3, 3), from 3 - 3 = 0 to 3 + 3 = 6.
        // The circle itself is an arc and is skipped by the line filter.
        expect_lines(j.d, {{0, 3, 6, 3}});
    }
}

TEST(FrameNormalisation, ASplitCircleOfTwoLinesCentresTheShorterWithBlanks)
{
    Step_Job j;
    Gco_char_block2* b =
        framed_text(j.d, TEXT_FRAME_SPLIT_CIRCLE, {{'A', 'B', 'C', 'D', 'E'}, {'x'}}, 9, 9);
    j.table();
    j.box(1, 1, 7, 7);
    std::string out = j.step(normalise_text_frames);
    EXPECT_EQ(chars_of(b->stxt[1]), (std::vector<int>{' ', ' ', 'x'}));
    EXPECT_EQ(chars_of(b->stxt[0]).size(), 5u);
    EXPECT_TRUE(has(out, "    : malloc'ing gco_chars (stxt[1]) size=(4 * 3 + 2)\n")) << out;
    // Above the box corner by the height over 1.8; not centred afterwards.
    EXPECT_DOUBLE_EQ(b->origin.x, 1.0);
    EXPECT_DOUBLE_EQ(b->origin.y, 1.0 + 2.0 / 1.8);
    // The output is not empty, since it holds the allocation trace checked above, but such trace
    // lines do not count as reports.
    EXPECT_EQ(reports_in(out), 0);
}

// The record says length 8 while the frame line is 10 long, so the factor is 8 / 10 = 0.8. It
// applies to the second text too, although that one has no frame: heights go from 2 to 1.6 and
// widths from 1.5 to 1.2.
TEST(FrameNormalisation, AFrameRecordShorterThanItsGraphicsShrinksEveryText)
{
    Step_Job j;
    Gco_char_block2* b = framed_text(j.d, TEXT_FRAME_RECTANGULAR, {{'A'}});
    b->frame->length = 8;
    clean_text(j.d, {'B'});
    add_graphics(j.d, line_of(0, 0, 5, 0, DIM2_ROLE_LEADER));
    // The frame line stands between two leaders, so its removal shifts the index of the second
    // leader from 2 to 1. An arrow that kept its old index would point past the end of the
    // graphics.
    add_graphics(j.d, line_of(0, 0, 10, 0, DIM2_ROLE_FRAME));
    add_graphics(j.d, line_of(5, 0, 9, 0, DIM2_ROLE_LEADER));
    GCO_Dim2_Term_Symbol* arrow = add_symbol(j.d, TERM_ARROW, TERM_FILLED, 9, 0);
    arrow->assoc_graphics = 2;
    j.table();
    // The flag is set by hand after table(), since this step looks at the table entry to learn
    // that text 0 is framed.
    j.job.tparam[0].text_frame = 1;
    std::string out = j.step(note_framed_texts);
    EXPECT_EQ(reports_in(out), 2);
    EXPECT_TRUE(has(out, "<ERR-DIM2> : GCO_ID=0, dim2->text Frame length mis-match with frame "
                         "graphics (text may not fit)\n"));
    EXPECT_TRUE(has(out, "<ERR-DIM2> : GCO_ID=0, dim2->text height/width adjusted to fit frame "
                         "(fac=0.800000)\n"));
    for (int t = 0; t < 2; ++t) {
        EXPECT_DOUBLE_EQ(j.d->text[t]->stxt[0]->params.height, 0.8 * check_test::HEIGHT);
        EXPECT_DOUBLE_EQ(j.d->text[t]->stxt[0]->params.width, 0.8 * check_test::WIDTH);
    }
    // No frame lists the frame line: it goes, and the arrow still names its leader.
    ASSERT_EQ(j.d->ngraphics, 2);
    EXPECT_DOUBLE_EQ(j.d->graphics[1]->dim_graphics.dim_line.end.x, 9.0);
    EXPECT_EQ(arrow->assoc_graphics, 1);
    // Only the text flagged in the table is listed, by its index 0, even though both texts were
    // shrunk.
    EXPECT_EQ(S.framed, 1);
    ASSERT_EQ(S.nframed, 1);
    EXPECT_EQ(S.framed_texts[0], 0);
}

// The record's 6 x 5 is no circle, so both sides become the diameter of the listed arc, 2 x 4 = 8.
// Unlike the rectangle with a wrong length, this is corrected without a report and without
// shrinking the text.
TEST(FrameNormalisation, ASplitCircleOfUnequalSidesTakesItsSizeFromTheGraphics)
{
    Step_Job j;
    Gco_char_block2* b = framed_text(j.d, TEXT_FRAME_SPLIT_CIRCLE, {{'A'}, {'B'}});
    b->frame->length = 6;
    b->frame->height = 5;
    b->frame->ngraphics = 1;
    // Listing graphic 0 in the frame is what keeps the arc. In the rectangle test the frame lists
    // nothing, and there the frame line is deleted.
    b->frame->graphics = quillon_test::int_array({0});
    add_graphics(j.d, quillon_test::arc_of(0, 0, 4, 0, 2 * M_PI));
    j.d->graphics[0]->type = DIM2_ROLE_FRAME;
    j.table();
    j.job.tparam[0].text_frame = 1;
    std::string out = j.step(note_framed_texts);
    EXPECT_EQ(j.job.frames.split_size, 2);
    EXPECT_DOUBLE_EQ(b->frame->length, 8.0);
    EXPECT_DOUBLE_EQ(b->frame->height, 8.0);
    EXPECT_EQ(j.d->ngraphics, 1); // listed: kept
    EXPECT_EQ(reports_in(out), 0);
}

TEST(FrameNormalisation, AControlFrameTextOfTwoLinesSplitsOffItsSecondCharacteristic)
{
    Step_Job j(DIM2_GDT);
    Gco_char_block2* b =
        framed_text(j.d, TEXT_FRAME_RECTANGULAR, {{151, 'a'}, {152, 'b', 'c'}}, 2, 3);
    j.table();
    j.job.tparam[0].characteristic = 151;
    j.job.tparam[0].text_frame = 1;
    std::string out = j.step(normalise_text_frames);
    EXPECT_TRUE(has(out, "GCO_ID=0, dim2->text[0] has text frame ref - move to stxt"));
    ASSERT_EQ(j.d->ntext, 2);
    EXPECT_EQ(b->nstxt, 1);
    EXPECT_EQ(b->nlines, 1);
    // The upper text rises by two heights, 3 + 2 x 2 = 7, and the split-off text takes over the
    // old origin at 3, so the two frames stand one above the other.
    EXPECT_DOUBLE_EQ(b->origin.y, 3 + 2 * check_test::HEIGHT);
    EXPECT_EQ(b->frame, nullptr);
    ASSERT_NE(b->stxt[0]->frame, nullptr);
    EXPECT_EQ(b->stxt[0]->frame->type, TEXT_FRAME_RECTANGULAR);
    const Gco_char_block2* below = j.d->text[1];
    EXPECT_EQ(below->text_type, TEXT_KIND_BELOW);
    EXPECT_DOUBLE_EQ(below->origin.y, 3.0);
    ASSERT_EQ(below->nstxt, 1);
    EXPECT_EQ(below->stxt[0]->nline, 1);
    EXPECT_EQ(chars_of(below->stxt[0]), (std::vector<int>{152, 'b', 'c'}));
    // The new text is a control frame text itself: its frame goes to its sub-text too.
    EXPECT_EQ(below->frame, nullptr);
    ASSERT_NE(below->stxt[0]->frame, nullptr);
    // The table has to follow the split: entry 1 is filled with the new characteristic and its
    // three characters, and entry 0 drops to the two that stay behind. Steps that measure texts by
    // tot_chars would otherwise use the old total.
    const Dim2_Text_Param& E = j.job.tparam[1];
    EXPECT_EQ(E.characteristic, 152);
    EXPECT_EQ(E.tot_chars, 3);
    EXPECT_EQ(j.job.tparam[0].tot_chars, 2);
    // This step adds the split-off text, index 1, to the framed list. Text 0 is not added here,
    // although its table entry is flagged as framed.
    ASSERT_EQ(S.nframed, 1);
    EXPECT_EQ(S.framed_texts[0], 1);
    EXPECT_EQ(j.job.frames.last_fcf_type, TEXT_FRAME_RECTANGULAR);
}

// Both lines start with 151, so there is no split: the text remains alone, with one sub-text
// framed as composite. Of the four characters given, three are counted afterwards, because the
// repeated 151 goes.
TEST(FrameNormalisation, ADuplicateCharacteristicOnLineTwoIsRemoved)
{
    Step_Job j(DIM2_GDT);
    Gco_char_block2* b = framed_text(j.d, TEXT_FRAME_RECTANGULAR, {{151, 'a'}, {151, 'z'}});
    j.table();
    j.job.tparam[0].characteristic = 151;
    std::string out = j.step(normalise_text_frames);
    EXPECT_TRUE(has(out, "GCO_ID=0, dim2->text[0]->stxt[1] line 2 in composite FCF - duplicate "
                         "characteristic"));
    EXPECT_EQ(j.d->ntext, 1);
    ASSERT_EQ(b->nstxt, 1);
    EXPECT_EQ(j.job.tparam[0].tot_chars, 3);
    ASSERT_NE(b->stxt[0]->frame, nullptr);
    EXPECT_EQ(b->stxt[0]->frame->type, TEXT_FRAME_COMPOSITE);
    // The type is kept in the job as well as on the sub-text; add_frame_extents reads it later to
    // choose how the second text is measured.
    EXPECT_EQ(j.job.frames.last_fcf_type, TEXT_FRAME_COMPOSITE);
}

// The frame belongs on the sub-text of a control frame text. A frame there and nowhere else passes
// silently; no frame, a frame in both places, or a line count of three is reported.
TEST(FrameNormalisation, ControlFrameTextsWithOtherFramesAreReported)
{
    struct Case {
        bool text_frame, subtext_frame;
        int lines;
        const char* report;
    } cases[] = {
        {false, false, 1, "dim2->text[0] has FCF characteristic but no frame"},
        {true, true, 1, "dim2->text[0] has frame ref in text and stxt (make stxt only)"},
        {false, true, 1, nullptr},
        {true, false, 3, "dim2->text[0]->nlines = 3 - (current text[]->frame->type = 0)"},
    };
    for (const Case& c : cases) {
        Step_Job j(DIM2_GDT);
        Gco_char_block2* b = framed_text(j.d, TEXT_FRAME_RECTANGULAR, {{151}});
        // Only the count changes; no sub-texts are added. The last case thus claims three lines
        // while holding one sub-text.
        b->nlines = c.lines;
        // The function takes the address of the pointer so that it can clear it. The first case
        // depends on this: the text must really read as having no frame.
        if (!c.text_frame) free_text_frame(&b->frame);
        if (c.subtext_frame) b->stxt[0]->frame = frame_of(TEXT_FRAME_CIRCLE);
        j.table();
        j.job.tparam[0].characteristic = 151;
        std::string out = j.step(normalise_text_frames);
        if (c.report == nullptr)
            EXPECT_EQ(reports_in(out), 0);
        else
            EXPECT_TRUE(has(out, c.report)) << out;
    }
}

TEST(FrameNormalisation, ACopiedFrameIsWholeOrNone)
{
    // Every allocation point in turn: never a frame listing more graphics than it holds.
    GCO_Text_Frame* f = frame_of(TEXT_FRAME_RECTANGULAR);
    f->ngraphics = 3;
    f->graphics = quillon_test::int_array({4, 5, 6});
    for (long limit = 0; limit < 4; ++limit) {
        // Lets that many allocations succeed and makes the following ones fail, so each turn of
        // the loop stops the copy at a later point. A limit of -1 switches the failures off again
        // before anything is checked.
        gco_fail_allocations_after(limit);
        GCO_Text_Frame* copy = copy_text_frame(f);
        gco_fail_allocations_after(-1);
        // No copy at all is an accepted result. What is not accepted is a frame with a count of
        // graphics and no list behind it, or one whose count fell short of 3.
        if (copy == nullptr) continue;
        ASSERT_EQ(copy->ngraphics, 3) << limit;
        EXPECT_EQ(copy->graphics[2], 6);
        free_text_frame(&copy);
    }
    free_text_frame(&f);
}

TEST(FrameNormalisation, RunningOutOfMemoryInTheSplitLeavesTheTextsWhole)
{
    // Every allocation point in turn: nothing split (reported), or the line-2 text framed from
    // the copy of the frame, or without a frame when the copy failed (the store's error on the
    // standard output, the missing frame reported).
    bool saw_frameless = false, saw_framed = false;
    for (long limit = 0; limit < 30; ++limit) {
        Step_Job j(DIM2_GDT);
        Gco_char_block2* b = framed_text(j.d, TEXT_FRAME_RECTANGULAR, {{151}, {152}});
        j.table();
        j.job.tparam[0].characteristic = 151;
        std::string out;
        // The two outputs are kept apart: out holds what the step reports, printed holds what the
        // store writes to standard output when its own copy of the frame fails.
        std::string printed = quillon_test::stdout_of([&] {
            gco_fail_allocations_after(limit);
            out = j.step(normalise_text_frames);
            gco_fail_allocations_after(-1);
        });
        // Still one text means the split itself failed. It must then be as before, with both
        // sub-texts in place, and the failure must be reported.
        if (j.d->ntext == 1) {
            EXPECT_EQ(b->nstxt, 2) << limit;
            EXPECT_TRUE(has(out, "ERROR: Out of memory splitting text[0] of dim2 id 0\n"));
            continue;
        }
        ASSERT_EQ(j.d->text[1]->nstxt, 1);
        if (j.d->text[1]->stxt[0]->frame != nullptr) {
            saw_framed = true;
            continue;
        }
        if (!has(printed, "preprocess_dim_consistency")) continue; // a later allocation failed
        saw_frameless = true;
        EXPECT_TRUE(has(out, "dim2->text[1] has FCF characteristic but no frame")) << limit;
    }
    // Without these two checks the loop could pass while reaching neither outcome, for instance if
    // every limit stopped the split. They also show that 30 limits are enough to get past the copy
    // of the frame.
    EXPECT_TRUE(saw_frameless);
    EXPECT_TRUE(saw_framed);
}

// The second text has no frame of its own but is centred too, because the circle flag stays set in
// the job for the texts that follow.
TEST(FrameNormalisation, ACircleFrameCentresEveryLaterText)
{
    // Box (0, 0) - (20, 10); characters 1.5 wide at spacing 1.3, 2 high.
    Step_Job j;
    framed_text(j.d, TEXT_FRAME_CIRCLE, {{'A'}});
    clean_text(j.d, {'B', 'C'});
    j.table();
    j.box(0, 0, 20, 10);
    j.step(normalise_text_frames);
    EXPECT_TRUE(j.job.frames.circle);
    // One character: 10 - 0.75 = 9.25. Two characters: 10 - 1.5 - 0.45 = 8.05, where 0.45 is the
    // extra spacing of 0.3 of a width. Vertically both go half a height below the box middle, 5 -
    // 1 = 4.
    EXPECT_DOUBLE_EQ(j.d->text[0]->origin.x, 10 - 0.5 * 1.5);
    EXPECT_DOUBLE_EQ(j.d->text[1]->origin.x, 10 - 1.0 * 1.5 - 0.3 * 1.5);
    for (int t = 0; t < 2; ++t) EXPECT_DOUBLE_EQ(j.d->text[t]->origin.y, 5 - 1.0);
    ASSERT_EQ(j.d->ngraphics, 1);
    // Half of the frame's own 6, not half of a box side, which would give 5 or 10.
    EXPECT_DOUBLE_EQ(j.d->graphics[0]->dim_graphics.dim_arc.radius, 3.0);
}

// One text is framed as a whole with an arc listed, the other on its sub-text. Both frames must
// go, so the two places are checked separately.
TEST(FrameNormalisation, ALinearDimensionDropsItsTextFrames)
{
    Step_Job j(DIM2_LINEAR);
    Gco_char_block2* drawn = framed_text(j.d, TEXT_FRAME_CIRCLE, {{'A'}});
    drawn->frame->ngraphics = 1;
    drawn->frame->graphics = quillon_test::int_array({0});
    add_graphics(j.d, quillon_test::arc_of(0, 0, 3, 0, 2 * M_PI));
    Gco_char_block2* held = clean_text(j.d, {'B'});
    held->stxt[0]->frame = frame_of(TEXT_FRAME_RECTANGULAR);
    j.table();
    j.job.tparam[0].text_frame = 1;
    j.job.tparam[1].stxt_frame = 1;
    // The step runs alone here, so the state that note_framed_texts would otherwise leave behind
    // is set by hand.
    S.framed = 1;
    std::string out = j.step(normalise_text_frames);
    EXPECT_TRUE(has(out, "GCO_ID=0, dim2->dim_type = 0, but has frame ref in text - check "
                         "validity"));
    EXPECT_EQ(drawn->frame, nullptr);
    EXPECT_EQ(held->stxt[0]->frame, nullptr);
}

// Each text gives two opposite corners of three coordinates, hence 2 x 2 x 3 = 12 values. The
// first text runs from its origin to the far corner of the box; the second has its far corner
// worked out from its characters.
TEST(FrameNormalisation, FrameExtentsAreRecordedForTheFramedTexts)
{
    // Two framed texts of a note in a box (0, 0) - (20, 10); the second measured from its origin.
    Step_Job j;
    clean_text(j.d, {'A', 'B'}, TEXT_KIND_SIMPLE, 1, 2);
    clean_text(j.d, {'C'}, TEXT_KIND_SIMPLE, 5, 6);
    j.table();
    j.box(0, 0, 20, 10);
    S.framed = 1;
    add_framed_text(&S, 0);
    add_framed_text(&S, 1);
    std::string out = j.step(add_frame_extents);
    const GCO_Data& slot = j.model.slot(j.id);
    ASSERT_NE(slot.attributes, nullptr);
    const GCO_Attribute& r = slot.attributes->rows[slot.attributes->count - 1];
    EXPECT_EQ(r.code, 30409);
    ASSERT_EQ(r.nvalues, 12);
    // One character of 1.5 x 1.3 = 1.95 plus one sub-text of 1.5, from x = 5, gives 8.45. In
    // height, two text heights over the origin give 4 + 6 = 10.
    double second_x = 1 * 1.5 * 1.3 + 5 + 1 * 1.5;
    const double expected[12] = {1, 2, 0, 20, 10, 0, 5, 6, 0, second_x, 2 * 2.0 + 6, 0};
    for (int k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(r.values[k].d, expected[k]) << k;
    EXPECT_TRUE(has(out, "INFO : Adding frame extent attrs (5.000000, 6.000000 0.000000), "));
}

TEST(FrameNormalisation, FrameExtentsOfATiltedNoteTurnBackWithItsBox)
{
    // A note tilted 0.5 rad, laid flat by the check in the box (0, 0) - (20, 10): its two
    // framed texts at (1, 2) and (5, 6), the second of one character. The frames recorded
    // turn counter-clockwise by the base angle, so turned back by it they lie in the box,
    // and the second keeps its width 1 x 1.5 x 1.3 + 1 x 1.5 along the note.
    Step_Job j;
    clean_text(j.d, {'A', 'B'}, TEXT_KIND_SIMPLE, 1, 2);
    clean_text(j.d, {'C'}, TEXT_KIND_SIMPLE, 5, 6);
    j.table();
    j.box(0, 0, 20, 10);
    S.framed = 1;
    S.base_angle = 0.5;
    add_framed_text(&S, 0);
    add_framed_text(&S, 1);
    j.step(add_frame_extents);
    const GCO_Attribute& r = j.model.slot(j.id).attributes->rows[0];
    ASSERT_EQ(r.nvalues, 12);
    const double c = std::cos(0.5), s = std::sin(0.5);
    double flat[4][2];
    for (int k = 0; k < 4; ++k) {
        const double x = r.values[3 * k].d, y = r.values[3 * k + 1].d;
        // The turn by minus the base angle, the inverse of what the step applied. If the step
        // turned the wrong way, the two turns would add up to a full 1 rad instead of cancelling.
        flat[k][0] = x * c + y * s;
        flat[k][1] = -x * s + y * c;
        // The far corner of the first text lies exactly on the box corner (20, 10), so rounding in
        // the two turns may put it just outside; hence the small margin.
        EXPECT_GE(flat[k][0], -1e-9) << k;
        EXPECT_LE(flat[k][0], 20 + 1e-9) << k;
        EXPECT_GE(flat[k][1], -1e-9) << k;
        EXPECT_LE(flat[k][1], 10 + 1e-9) << k;
    }
    EXPECT_NEAR(flat[0][0], 1.0, 1e-12);
    EXPECT_NEAR(flat[0][1], 2.0, 1e-12);
    EXPECT_NEAR(flat[3][0] - flat[2][0], 1 * 1.5 * 1.3 + 1 * 1.5, 1e-12);
    // Counter-clockwise: the first point (1, 2) goes to (cos - 2 sin, sin + 2 cos).
    EXPECT_NEAR(r.values[0].d, c - 2 * s, 1e-12);
    EXPECT_NEAR(r.values[1].d, s + 2 * c, 1e-12);
}

// Both texts are in the framed list and start at 5. The plain one goes down by half_gap to 4, the
// one with the UTF-8 font stays.
TEST(FrameNormalisation, FramedTextsAreLoweredByTheGapExceptByteStrings)
{
    Step_Job j;
    clean_text(j.d, {'A'}, TEXT_KIND_SIMPLE, 0, 5);
    clean_text(j.d, {'B'}, TEXT_KIND_SIMPLE, 0, 5)->stxt[0]->params.font_id = DIM2_FONT_UTF8;
    j.table();
    add_framed_text(&S, 0);
    add_framed_text(&S, 1);
    S.half_gap = 1.0;
    j.step(lower_framed_texts);
    EXPECT_DOUBLE_EQ(j.d->text[0]->origin.y, 4.0);
    // The table holds its own copy of the origin, which has to move with the text or later steps
    // would place things from the old position.
    EXPECT_DOUBLE_EQ(j.job.tparam[0].origin[1], 4.0);
    EXPECT_DOUBLE_EQ(j.d->text[1]->origin.y, 5.0);
}

TEST(FrameNormalisation, CompositeFrameExtentsCountTheFirstLine)
{
    // The second framed text: line 1 holds "AB" and "C" (3 characters, 2 sub-texts), 4 heights.
    Step_Job j;
    clean_text(j.d, {'X'}, TEXT_KIND_SIMPLE, 1, 2);
    Gco_char_block2* b = framed_text(j.d, TEXT_FRAME_COMPOSITE, {{'A', 'B'}, {'D'}}, 5, 6);
    // The frame is released so that the composite type reaches the step through last_fcf_type
    // alone, which is set below.
    free_text_frame(&b->frame);
    GCO_Dim2_Subtext* c = clean_subtext(b, {'C'}, 1);
    std::swap(b->stxt[1], b->stxt[2]);
    (void)c;
    j.table();
    j.box(0, 0, 20, 10);
    S.framed = 1;
    j.job.frames.last_fcf_type = TEXT_FRAME_COMPOSITE;
    add_framed_text(&S, 0);
    add_framed_text(&S, 1);
    j.step(add_frame_extents);
    const GCO_Attribute& r = j.model.slot(j.id).attributes->rows[0];
    ASSERT_EQ(r.nvalues, 12);
    EXPECT_DOUBLE_EQ(r.values[9].d, 3 * 1.5 * 1.3 + 5 + 2 * 1.5);
    EXPECT_DOUBLE_EQ(r.values[10].d, 4 * 2.0 + 6);
}

// Each case changes one condition of an otherwise suitable note, and each must leave the slot
// without attributes. The true dimension is the odd one: its trace line still appears, so the
// trace alone does not prove that anything was stored.
TEST(FrameNormalisation, FrameExtentsNeedAnUnframedSlotOfSeveralTextsAndNoOtherShape)
{
    struct Case {
        const char* name;
        bool frame_ext, true_dim;
        int ntext, last_type;
    } cases[] = {{"frame extents already", true, false, 2, 0},
                 {"true dimension", false, true, 2, 0},
                 {"one text", false, false, 1, 0},
                 {"last control frame circle", false, false, 2, TEXT_FRAME_CIRCLE}};
    for (const Case& c : cases) {
        Step_Job j;
        for (int t = 0; t < c.ntext; ++t) clean_text(j.d, {'A'}, TEXT_KIND_SIMPLE, t, t);
        j.table();
        j.box(0, 0, 20, 10);
        S.framed = 1;
        S.frame_ext_found = c.frame_ext;
        S.true_dim = c.true_dim;
        j.job.frames.last_fcf_type = c.last_type;
        add_framed_text(&S, 0);
        std::string out = j.step(add_frame_extents);
        EXPECT_EQ(j.model.slot(j.id).attributes, nullptr) << c.name;
        // A true dimension's points are traced but not kept.
        EXPECT_EQ(has(out, "INFO : Adding frame extent attrs"), c.true_dim) << c.name;
    }
}

// A line number other than 1 or 2, or three sub-texts, cannot be spread over two halves. The
// sub-texts are left as they are in number, yet the line spacing of 1.6 for split circles is still
// set on each.
TEST(FrameNormalisation, SplitCirclesOfOtherShapesAreReported)
{
    struct Case {
        std::vector<std::vector<int32_t>> lines;
        int first_line;
        const char* report;
    } cases[] = {
        {{{'A'}}, 5, "dim2->text[0]->stxt[0]->nline (5) invalid"},
        {{{'A'}, {'B'}, {'C'}}, 1, "dim2->text[0]->nstxt (3) with split frame type"},
    };
    for (const Case& c : cases) {
        Step_Job j;
        Gco_char_block2* b = framed_text(j.d, TEXT_FRAME_SPLIT_CIRCLE, c.lines);
        b->stxt[0]->nline = c.first_line;
        j.table();
        j.box(0, 0, 6, 6);
        std::string out = j.step(normalise_text_frames);
        EXPECT_TRUE(has(out, c.report)) << out;
        EXPECT_EQ(b->nstxt, static_cast<int>(c.lines.size()));
        for (int k = 0; k < b->nstxt; ++k) EXPECT_DOUBLE_EQ(b->stxt[k]->params.line_spacing, 1.6);
    }
}

// Raises the limit until the frame is drawn completely. Before that, the frame may list fewer than
// four lines, but it must still exist, the shortage must be reported, and each index it lists must
// name a frame graphic that is there.
TEST(FrameNormalisation, RunningOutOfMemoryWhileDrawingListsOnlyLinesDrawn)
{
    bool whole = false;
    for (long limit = 0; limit < 20 && !whole; ++limit) {
        Step_Job j;
        Gco_char_block2* b = framed_text(j.d, TEXT_FRAME_RECTANGULAR, {{'A'}});
        j.table();
        j.box(0, 0, 20, 10);
        gco_fail_allocations_after(limit);
        std::string out = j.step(normalise_text_frames);
        gco_fail_allocations_after(-1);
        const GCO_Text_Frame* f = b->frame;
        ASSERT_NE(f, nullptr);
        whole = f->ngraphics == 4;
        EXPECT_EQ(has(out, "ERROR: Out of memory drawing the frame of text[0] of dim2 id 0\n"),
                  !whole)
            << limit;
        for (int k = 0; k < f->ngraphics; ++k) {
            ASSERT_LT(f->graphics[k], j.d->ngraphics) << limit;
            EXPECT_EQ(j.d->graphics[f->graphics[k]]->type, DIM2_ROLE_FRAME);
        }
    }
    // Shows that the loop ended with a complete frame and not by running through its 20 limits
    // with failures only.
    EXPECT_TRUE(whole);
}
