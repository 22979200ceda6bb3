// The frame analysis of dimensions with appended texts, on feature control frames drawn by line
// graphics: single (one and two rows) and composite frames, the failures that give the caller's
// fallback, and the given dimension left as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "gco/store/entity_dumps.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/frames/frame_analysis.h"
#include "tests/nx/write/frames/frame_analysis_fixture.h"

namespace frame_analysis_test {
namespace {

using Dim2_Text_Frames = Frame_Analysis_Test;

// Points of a frame drawn for horizontal text, turned for vertical text (x and y exchanged:
// the rows then count down from the highest x, as they count down from the highest y).
struct Layout {
    bool vertical = false;
    Vec2 at(double x, double y) const { return vertical ? Vec2{y, x} : Vec2{x, y}; }
    double angle() const { return vertical ? DIM2_TEXT_QUARTER_TURN : 0.0; }
};

int line_at(Dim& dim, const Layout& l, double x0, double y0, double x1, double y1)
{
    const Vec2 a = l.at(x0, y0), b = l.at(x1, y1);
    return dim.line(a.x, a.y, b.x, b.y);
}

GCO_Dim2_Subtext* sub_at(Gco_char_block2* b, const Layout& l, std::initializer_list<int32_t> codes,
                         double x, double y)
{
    const Vec2 p = l.at(x, y);
    return sub(b, codes, p.x, p.y);
}

// One row of three cells, 100..130 x 0..10: g0 bottom, g1 top, separators g2 (left edge, 100),
// g3 (110), g4 (120), g5 (right edge, 130). Text 0 (a GD&T character, framed by every line),
// then two appended texts, one in each further cell.
void single_frame(Dim& dim, const Layout& l, int first_kind, int appended_kind)
{
    line_at(dim, l, 100, 0, 130, 0);
    line_at(dim, l, 100, 10, 130, 10);
    for (double x : {100.0, 110.0, 120.0, 130.0}) line_at(dim, l, x, 0, x, 10);
    Gco_char_block2* symbol = dim.text(first_kind, l.angle());
    sub_at(symbol, l, {GDT_POSITION}, 102, 5);
    frame_all(dim, symbol);
    sub_at(dim.text(appended_kind, l.angle()), l, {'0', '.', '1'}, 112, 5);
    sub_at(dim.text(appended_kind, l.angle()), l, {GDT_POSITION}, 122, 5);
}

// Texts wholly outside the frame after those of single_frame: a tolerance text (of no group)
// holding a GD&T character, its frame listing a graphic, and a prefix text without a frame.
void texts_outside(Dim& dim, const Layout& l)
{
    Gco_char_block2* tolerance = dim.text(TEXT_KIND_UPPER_TOL, l.angle());
    sub_at(tolerance, l, {GDT_POSITION}, 200, 5);
    tolerance->frame = frame_of(TEXT_FRAME_USE_GRAPHICS, {0});
    sub_at(dim.text(TEXT_KIND_PREFIX, l.angle()), l, {CHAR_B}, 60, 5);
}

std::string dump_of(Frame_Analysis_Test&, const GCO_Dimension2* d,
                    quillon_test::Progress_Capture& p)
{
    return p.written([&] { print_dimension2(d); });
}

struct Single_Case {
    const char* name;
    bool vertical;
    int first_kind, appended_kind;
    bool outside = false; // with texts_outside
};

// Each cell's separator goes to the sub-text after it, the text frames go, and the last text
// closes the frame with the right edge three times: whichever the axis or the appended group.
TEST_F(Dim2_Text_Frames, SingleFrameOfOneRowNamesEachCellsSeparator)
{
    for (const Single_Case& c :
         {Single_Case{"suffix", false, TEXT_KIND_VALUE, TEXT_KIND_SUFFIX},
          Single_Case{"vertical", true, TEXT_KIND_VALUE, TEXT_KIND_AFTER},
          Single_Case{"prefix", false, TEXT_KIND_PREFIX, TEXT_KIND_BEFORE},
          Single_Case{"outside", false, TEXT_KIND_VALUE, TEXT_KIND_BELOW, true}}) {
        SCOPED_TRACE(c.name);
        Dim dim;
        single_frame(dim, Layout{c.vertical}, c.first_kind, c.appended_kind);
        if (c.outside) texts_outside(dim, Layout{c.vertical});
        const std::string before = dump_of(*this, dim.d, progress_);
        int kind = 0, lines = 0;
        GCO_Dimension2* copy = nullptr;
        ASSERT_EQ(resolve_dim2_text_frames(dim.d, &copy, &kind, &lines, 6), 0);
        copy_ = copy;
        EXPECT_EQ(kind, FRAME_KIND_SINGLE);
        EXPECT_EQ(lines, 1) << "nc - 1";
        EXPECT_EQ(copy->text[0]->frame, nullptr);
        EXPECT_EQ(copy->text[1]->frame, nullptr);
        EXPECT_EQ(list_of(copy->text[0]->stxt[0]->frame), (std::vector<int>{2}));
        EXPECT_EQ(list_of(copy->text[1]->stxt[0]->frame), (std::vector<int>{3}));
        EXPECT_EQ(list_of(copy->text[2]->stxt[0]->frame), (std::vector<int>{4}));
        EXPECT_EQ(list_of(copy->text[2]->frame), (std::vector<int>{5, 5, 5}));
        EXPECT_EQ(copy->text[2]->frame->type, TEXT_FRAME_USE_GRAPHICS);
        if (c.outside) {
            EXPECT_EQ(copy->text[3]->frame, nullptr) << "a listed frame outside the box goes";
            EXPECT_EQ(copy->text[3]->stxt[0]->frame, nullptr);
            EXPECT_EQ(copy->text[4]->frame, nullptr);
        }
        EXPECT_EQ(dump_of(*this, dim.d, progress_), before) << "the given dimension unchanged";
        free_dimension2(&copy_);
    }
}

// Two rows (0..10, 10..20) of two cells: separators g3-g5 above, g6-g8 below; the symbol and
// one-character suffix texts at the positions.
void two_row_frame(Dim& dim, std::initializer_list<std::pair<double, double>> appended)
{
    Layout l;
    for (double y : {0.0, 10.0, 20.0}) line_at(dim, l, 100, y, 130, y);   // g0-g2
    for (double x : {100.0, 115.0, 130.0}) line_at(dim, l, x, 10, x, 20); // g3-g5 top row
    for (double x : {100.0, 115.0, 130.0}) line_at(dim, l, x, 0, x, 10);  // g6-g8 bottom row
    Gco_char_block2* symbol = dim.text(TEXT_KIND_VALUE);
    sub(symbol, {GDT_POSITION}, appended.begin()->first, appended.begin()->second);
    frame_all(dim, symbol);
    for (auto it = appended.begin() + 1; it != appended.end(); ++it)
        sub(dim.text(TEXT_KIND_SUFFIX), {CHAR_A}, it->first, it->second);
}

TEST_F(Dim2_Text_Frames, SingleFrameOfTwoRowsEndsTheFirstRowOnItsLastSeparator)
{
    Dim dim;
    two_row_frame(dim, {{102, 15}, {117, 15}, {102, 5}, {117, 5}});
    int kind = 0, lines = 0;
    nx_write_environment.debug = true;
    const std::string log =
        capture([&] { ASSERT_EQ(resolve_dim2_text_frames(dim.d, &copy_, &kind, &lines, 9), 0); });
    EXPECT_EQ(kind, FRAME_KIND_SINGLE);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(list_of(copy_->text[0]->stxt[0]->frame), (std::vector<int>{3}));
    EXPECT_EQ(list_of(copy_->text[1]->stxt[0]->frame), (std::vector<int>{4}));
    EXPECT_EQ(list_of(copy_->text[1]->frame), (std::vector<int>{5, 5})) << "row 0 ends at g5";
    EXPECT_EQ(copy_->text[2]->stxt[0]->frame, nullptr) << "a new row's first cell";
    EXPECT_EQ(list_of(copy_->text[3]->stxt[0]->frame), (std::vector<int>{7}));
    EXPECT_EQ(list_of(copy_->text[3]->frame), (std::vector<int>{8, 8, 8}));
    EXPECT_TRUE(has(log, "<DEBUG> - new frame row after text[1]\n")) << log;
    EXPECT_TRUE(has(log, "<DEBUG> - No frame on text[1]\n"));
    EXPECT_TRUE(has(log, "<DEBUG> - Frame has not been completed\n"));
    EXPECT_TRUE(has(log, "<DEBUG> -  Frame is type 'single' with 2 lines\n"));
    EXPECT_TRUE(has(log, "nfrm_pos = 3, ntxt_pos = 2\n"));
}

// A text below and then one above the current row: the row stays at the last one and the
// separators are looked for there, not in a row past the frame.
TEST_F(Dim2_Text_Frames, SubtextAboveTheCurrentRowHoldsTheRowAtTheLast)
{
    Dim dim;
    two_row_frame(dim, {{102, 5}, {117, 5}, {117, 15}});
    int kind = 0, lines = 0;
    ASSERT_EQ(resolve_dim2_text_frames(dim.d, &copy_, &kind, &lines, 9), 0);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(list_of(copy_->text[0]->frame), (std::vector<int>{5, 5}));
    EXPECT_EQ(copy_->text[1]->stxt[0]->frame, nullptr);
    EXPECT_EQ(copy_->text[2]->stxt[0]->frame, nullptr) << "no separator of the last row fits";
    EXPECT_EQ(list_of(copy_->text[2]->frame), (std::vector<int>{0}));
}

// "A" above, then "B" starting the lower row inside the same text, then "C" in the lower row's
// second cell: the row change at "B" is not carried on to take "C"'s separator.
TEST_F(Dim2_Text_Frames, RowChangeInsideATextLeavesTheNextTextItsSeparator)
{
    Dim dim;
    two_row_frame(dim, {{102, 15}, {117, 15}, {117, 5}});
    sub(dim.d->text[1], {CHAR_B}, 102, 5);
    int kind = 0, lines = 0;
    ASSERT_EQ(resolve_dim2_text_frames(dim.d, &copy_, &kind, &lines, 9), 0);
    EXPECT_EQ(list_of(copy_->text[1]->stxt[0]->frame), (std::vector<int>{4}));
    EXPECT_EQ(list_of(copy_->text[1]->stxt[1]->frame), (std::vector<int>{3})) << "row start";
    ASSERT_EQ(copy_->ntext, 3);
    EXPECT_EQ(list_of(copy_->text[2]->stxt[0]->frame), (std::vector<int>{7}));
    EXPECT_EQ(list_of(copy_->text[2]->frame), (std::vector<int>{8, 8, 8}));
}

// Composite: a symbol cell two rows high (left edge g3, its right side g4, both 20 long) and two
// rows of two cells to its right. A 10-long decoy on the left edge is listed first.
void composite_frame(Dim& dim, bool second_of_first_length)
{
    Layout l;
    dim.line(100, 10, 100, 20); // g0: decoy
    dim.line(100, 0, 130, 0);   // g1
    dim.line(100, 20, 130, 20); // g2
    dim.line(100, 0, 100, 20);  // g3: S1
    if (second_of_first_length)
        dim.line(110, 0, 110, 20); // g4: S2
    else
        dim.line(110, 0, 110, 10);                           // g4: the cell's side in two pieces
    dim.line(110, 10, 130, 10);                              // g5
    dim.line(120, 10, 120, 20);                              // g6
    dim.line(130, 10, 130, 20);                              // g7
    dim.line(120, 0, 120, 10);                               // g8
    dim.line(130, 0, 130, 10);                               // g9
    if (!second_of_first_length) dim.line(110, 10, 110, 20); // g10
    Gco_char_block2* symbol = dim.text(TEXT_KIND_VALUE);
    sub(symbol, {GDT_POSITION, BLANK}, 102, 7);
    frame_all(dim, symbol);
    Gco_char_block2* tolerances = dim.text(TEXT_KIND_SUFFIX);
    sub(tolerances, {'1'}, 112, 15);
    sub(tolerances, {CHAR_A}, 122, 15);
    sub(tolerances, {'2'}, 112, 5);
    sub(tolerances, {CHAR_B}, 122, 5);
}

TEST_F(Dim2_Text_Frames, CompositeFrameOpensAtTheLongestLeftSeparatorAndLosesGdtBlanks)
{
    Dim dim;
    composite_frame(dim, true);
    const std::string before = dump_of(*this, dim.d, progress_);
    int kind = 0, lines = 0;
    nx_write_environment.debug = true;
    const std::string log =
        capture([&] { ASSERT_EQ(resolve_dim2_text_frames(dim.d, &copy_, &kind, &lines, 10), 0); });
    EXPECT_EQ(kind, FRAME_KIND_COMPOSITE);
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(codes_of(copy_->text[0]->stxt[0]), (std::vector<int>{GDT_POSITION}));
    const Gco_char_block2* t = copy_->text[1];
    EXPECT_EQ(list_of(t->stxt[0]->frame), (std::vector<int>{3})) << "S1 opens the frame";
    EXPECT_EQ(list_of(t->stxt[1]->frame), (std::vector<int>{6}));
    EXPECT_EQ(list_of(t->stxt[2]->frame), (std::vector<int>{3})) << "the new row";
    EXPECT_EQ(t->stxt[3]->frame, nullptr);
    EXPECT_EQ(list_of(t->frame), (std::vector<int>{4})) << "S2 after the text";
    EXPECT_TRUE(has(log, "<DEBUG> - Warning - 1st separator is not max height - continue\n"))
        << log;
    EXPECT_TRUE(has(log, "<DEBUG> - sep1 = 3, sep2 = 4\n"));
    EXPECT_TRUE(has(log, "<DEBUG> - skipping sep 0\n"));
    EXPECT_TRUE(has(log, "<DEBUG> -  Frame is type 'composite'\n"));
    EXPECT_TRUE(has(log, "<DEBUG> -   0 - (Main)\n"));
    EXPECT_TRUE(has(log, "INFO - prefix/suffix text within frame\n"));
    EXPECT_EQ(dump_of(*this, dim.d, progress_), before);
}

TEST_F(Dim2_Text_Frames, CompositeFrameWithoutASecondSeparatorOfThatLengthListsMinusOne)
{
    Dim dim;
    composite_frame(dim, false);
    int kind = 0, lines = 0;
    ASSERT_EQ(resolve_dim2_text_frames(dim.d, &copy_, &kind, &lines, 11), 0);
    EXPECT_EQ(kind, FRAME_KIND_COMPOSITE);
    const Gco_char_block2* t = copy_->text[1];
    EXPECT_EQ(list_of(t->stxt[0]->frame), (std::vector<int>{3}));
    EXPECT_EQ(list_of(t->frame), (std::vector<int>{-1}));
}

// The upper row's two cells only: the first sub-text opens at S1 and the text's own frame,
// still there, is listed down to S2.
TEST_F(Dim2_Text_Frames, CompositeFirstTextOfTwoCellsListsS2OnItsOwnFrame)
{
    Dim dim;
    composite_frame(dim, true);
    Gco_char_block2* t = dim.d->text[1];
    for (int s : {3, 2}) free_dim2_subtext(&t->stxt[s]);
    t->nstxt = 2;
    int kind = 0, lines = 0;
    ASSERT_EQ(resolve_dim2_text_frames(dim.d, &copy_, &kind, &lines, 10), 0);
    EXPECT_EQ(kind, FRAME_KIND_COMPOSITE);
    EXPECT_EQ(list_of(copy_->text[1]->stxt[0]->frame), (std::vector<int>{3}));
    EXPECT_EQ(copy_->text[1]->stxt[1]->frame, nullptr);
    ASSERT_NE(copy_->text[1]->frame, nullptr);
    EXPECT_EQ(list_of(copy_->text[1]->frame), (std::vector<int>{4}));
    EXPECT_EQ(copy_->text[1]->frame->type, TEXT_FRAME_USE_GRAPHICS);
}

TEST_F(Dim2_Text_Frames, TextAtAnAngleIsLeftAloneWithoutACopy)
{
    Dim dim;
    single_frame(dim, Layout{}, TEXT_KIND_VALUE, TEXT_KIND_SUFFIX);
    for (int t = 0; t < dim.d->ntext; ++t) dim.d->text[t]->params.base_angle = 0.785398;
    int kind = 77, lines = 78;
    GCO_Dimension2* copy = dim.d;
    EXPECT_EQ(resolve_dim2_text_frames(dim.d, &copy, &kind, &lines, 6), 0);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(kind, 77);
    EXPECT_EQ(lines, 78);
}

// Each case ends in the caller's fallback with the copy handed out, and the given dimension as
// it was.
TEST_F(Dim2_Text_Frames, WhatCannotBeResolvedGivesTheFallbackAndTheCopy)
{
    struct Case {
        const char* name;
        void (*build)(Dim&);
        const char* message;
    };
    const Case cases[] = {
        {"no frame lines",
         [](Dim& d) {
             Gco_char_block2* v = d.text(TEXT_KIND_VALUE);
             sub(v, {GDT_POSITION}, 2, 2);
             v->frame = frame_of(TEXT_FRAME_USE_GRAPHICS, {});
             sub(d.text(TEXT_KIND_SUFFIX), {CHAR_A}, 5, 2);
         },
         "Warning - unable to determine 1st frame separator\n"},
        {"no appended text in the frame: no range",
         [](Dim& d) {
             single_frame(d, Layout{}, TEXT_KIND_VALUE, TEXT_KIND_SUFFIX);
             for (int t = 1; t < d.d->ntext; ++t) d.d->text[t]->stxt[0]->origin.x += 100;
         },
         "Warning - no framed appended text, frame not completed\n"},
        {"no text frame to make the template from",
         [](Dim& d) {
             single_frame(d, Layout{}, TEXT_KIND_VALUE, TEXT_KIND_SUFFIX);
             std::swap(d.d->text[0]->frame, d.d->text[0]->stxt[0]->frame);
         },
         "Warning - no text frame to copy, frames left to the dimension\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dim dim;
        c.build(dim);
        const std::string before = dump_of(*this, dim.d, progress_);
        int kind = 0, lines = 0;
        std::string log = capture([&] {
            EXPECT_EQ(resolve_dim2_text_frames(dim.d, &copy_, &kind, &lines, 6),
                      FRAME_ANALYSIS_FAILED);
        });
        EXPECT_NE(copy_, nullptr) << "the copy is the caller's";
        EXPECT_TRUE(has(log, c.message)) << log;
        EXPECT_EQ(dump_of(*this, dim.d, progress_), before);
        free_dimension2(&copy_);
    }
}

TEST_F(Dim2_Text_Frames, DamagedRecordIsRefusedWithoutACopy)
{
    Dim dim;
    single_frame(dim, Layout{}, TEXT_KIND_VALUE, TEXT_KIND_SUFFIX);
    GCO_Dim2_Subtext* s = dim.d->text[1]->stxt[0];
    dim.d->text[1]->stxt[0] = nullptr;
    int kind = 0, lines = 0;
    GCO_Dimension2* copy = dim.d;
    EXPECT_EQ(resolve_dim2_text_frames(dim.d, &copy, &kind, &lines, 6), FRAME_ANALYSIS_FAILED);
    EXPECT_EQ(copy, nullptr);
    dim.d->text[1]->stxt[0] = s;
    EXPECT_EQ(resolve_dim2_text_frames(dim.d, nullptr, &kind, &lines, 6), FRAME_ANALYSIS_FAILED);
    const std::string log = capture([&] {
        gco_fail_allocations_after(0);
        EXPECT_EQ(resolve_dim2_text_frames(dim.d, &copy, &kind, &lines, 6), FRAME_ANALYSIS_FAILED);
        gco_fail_allocations_after(-1);
    });
    EXPECT_EQ(copy, nullptr) << "no memory for the copy";
    EXPECT_TRUE(has(log, "Error - ")) << log;
}

// More GD&T characters and appended texts than the usual lists held, all inside a composite
// frame: every one is classified and cleaned, and the frame still resolves.
TEST_F(Dim2_Text_Frames, ManyGdtCharactersAndAppendedTextsFitTheirLists)
{
    Dim dim;
    composite_frame(dim, true);
    Gco_char_block2* symbol = dim.d->text[0];
    for (int k = 0; k < 12; ++k) sub(symbol, {GDT_POSITION, BLANK}, 102, 7);
    for (int k = 0; k < 40; ++k) sub(dim.text(TEXT_KIND_SUFFIX), {CHAR_B}, 125, 3);
    int kind = 0, lines = 0;
    ASSERT_EQ(resolve_dim2_text_frames(dim.d, &copy_, &kind, &lines, 10), 0);
    EXPECT_EQ(kind, FRAME_KIND_COMPOSITE);
    EXPECT_EQ(copy_->ntext, 42);
    ASSERT_EQ(copy_->text[0]->nstxt, 13) << "no sub-text was only blanks";
    for (int s = 0; s < 13; ++s)
        EXPECT_EQ(codes_of(copy_->text[0]->stxt[s]), (std::vector<int>{GDT_POSITION}));
}

TEST_F(Dim2_Text_Frames, FrameFontsTakeTheFirstValueFontWithMinusOneAsOne)
{
    // Without a value text the font is text 0's as it is, -1 too.
    struct Case {
        bool set;
        int first_kind, value_font, expected;
    };
    for (Case c : {Case{true, TEXT_KIND_VALUE, FRAME_FONT_UNSET, FRAME_FONT_DEFAULT},
                   Case{true, TEXT_KIND_VALUE, 7, 7}, Case{false, TEXT_KIND_VALUE, 7, 5},
                   Case{true, TEXT_KIND_PREFIX, FRAME_FONT_UNSET, FRAME_FONT_UNSET}}) {
        SCOPED_TRACE(std::to_string(c.first_kind) + " " + std::to_string(c.value_font));
        nx_write_environment.set_frame_font_to_def = c.set;
        Dim dim;
        single_frame(dim, Layout{}, c.first_kind,
                     c.first_kind == TEXT_KIND_VALUE ? TEXT_KIND_SUFFIX : TEXT_KIND_BEFORE);
        dim.d->text[0]->stxt[0]->params.font_id = c.value_font;
        int kind = 0, lines = 0;
        ASSERT_EQ(resolve_dim2_text_frames(dim.d, &copy_, &kind, &lines, 6), 0);
        for (int t = 1; t < 3; ++t)
            EXPECT_EQ(copy_->text[t]->stxt[0]->params.font_id, c.expected) << t;
        free_dimension2(&copy_);
    }
}

} // namespace
} // namespace frame_analysis_test
