// The frame analysis helpers: the graphics box, the frame copy, the texts inside the frame, the
// line positions of a group, the frame lines and separators, rows, first separators, blanks.
#include "nx/write/frames/frame_analysis.h"

#include <gtest/gtest.h>

#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/gco_errors.h"
#include "nx/write/frames/frame_analysis_steps.h"
#include "tests/nx/write/frames/frame_analysis_fixture.h"

namespace frame_analysis_test {
namespace {

using Frame_Analysis_Helpers = Frame_Analysis_Test;

TEST_F(Frame_Analysis_Helpers, GraphicsBoxTakesBothEndsOfTheMatchingGraphicsOnly)
{
    // The results come back as lowest x, lowest y, highest x, highest y. The first line alone
    // gives the x range 5..30, the second alone the y range 1..40, so each of the two has to be
    // taken in.
    Dim dim;
    dim.line(30, 10, 5, 2); // ends in reverse order
    dim.line(12, 40, 12, 1);
    dim.line(-50, -50, 500, 500, DIM2_ROLE_LEADER); // another type: not boxed
    double box[4];
    EXPECT_EQ(get_dim2_graphics_box(dim.d, &box[0], &box[1], &box[2], &box[3], DIM2_ROLE_FRAME,
                                    DIM2_GEOM_LINE),
              0);
    EXPECT_EQ(std::vector<double>(box, box + 4), (std::vector<double>{5, 1, 30, 40}));
    // The same record asked for the other role gives only the leader's box, so the role argument
    // alone decides which lines count.
    EXPECT_EQ(get_dim2_graphics_box(dim.d, &box[0], &box[1], &box[2], &box[3], DIM2_ROLE_LEADER,
                                    DIM2_GEOM_LINE),
              0);
    EXPECT_EQ(std::vector<double>(box, box + 4), (std::vector<double>{-50, -50, 500, 500}));
    // The largest values start at 0: a box wholly below 0 keeps 0 as its top.
    Dim below;
    below.line(-4, -3, -2, -1);
    get_dim2_graphics_box(below.d, &box[0], &box[1], &box[2], &box[3], DIM2_ROLE_FRAME,
                          DIM2_GEOM_LINE);
    EXPECT_EQ(std::vector<double>(box, box + 4), (std::vector<double>{-4, -3, 0, 0}));
    // No such graphic: 1 and four zeros.
    EXPECT_EQ(get_dim2_graphics_box(dim.d, &box[0], &box[1], &box[2], &box[3], DIM2_ROLE_SEPARATOR,
                                    DIM2_GEOM_LINE),
              GRAPHICS_BOX_EMPTY);
    EXPECT_EQ(std::vector<double>(box, box + 4), (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(Frame_Analysis_Helpers, FrameCopyIsDeepAndReportsEachFailedAllocation)
{
    // frame_of builds its frame through preprocess_dim_frames as well, from a list that dies when
    // frame_of returns; a copy that merely took over the pointer would already be dangling here.
    GCO_Text_Frame* frame = frame_of(TEXT_FRAME_USE_GRAPHICS, {3, 1, 4});
    frame->colour = 7;
    frame->line_width = 0.35;
    GCO_Text_Frame* copy = preprocess_dim_frames(frame);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->graphics, frame->graphics);
    EXPECT_EQ(list_of(copy), (std::vector<int>{3, 1, 4}));
    EXPECT_EQ(copy->colour, 7);
    EXPECT_DOUBLE_EQ(copy->line_width, 0.35);
    EXPECT_DOUBLE_EQ(copy->height, 2.5);
    free_text_frame(&copy);

    // The count decides, not the pointer: the old list is still attached while the count says 0.
    // The count goes back to 3 below, so that the failure cases have a list to copy.
    frame->ngraphics = 0; // no list to copy, whatever the pointer holds
    copy = preprocess_dim_frames(frame);
    EXPECT_EQ(copy->graphics, nullptr);
    EXPECT_EQ(copy->ngraphics, 0);
    free_text_frame(&copy);
    frame->ngraphics = 3;
    EXPECT_EQ(preprocess_dim_frames(nullptr), nullptr);

    const std::string code = quillon_test::gco_err(1, "preprocess_dim_frames", gco_error_text(1));
    std::string out;
    std::string log = capture([&] {
        out = quillon_test::stdout_of([&] {
            // With 0 the very first allocation fails, the one for the frame itself, so there is
            // nothing to return but null. -1 switches the failures off again before anything else
            // allocates.
            gco_fail_allocations_after(0);
            copy = preprocess_dim_frames(frame);
            gco_fail_allocations_after(-1);
        });
    });
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(has(log, "Error from malloc (frame_copy)\n")) << log;
    EXPECT_TRUE(has(out, code)) << out;
    log = capture([&] {
        out = quillon_test::stdout_of([&] {
            // With 1 the frame is allocated and its list is not. The caller gets a frame with the
            // plain fields copied and a count of 0, so a loop over the count doesn't touch the
            // null list. Callers therefore can't take a non-null result as proof that the list was
            // copied.
            gco_fail_allocations_after(1);
            copy = preprocess_dim_frames(frame);
            gco_fail_allocations_after(-1);
        });
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ngraphics, 0) << "the copy with an empty list";
    EXPECT_EQ(copy->graphics, nullptr);
    EXPECT_EQ(copy->colour, 7);
    EXPECT_TRUE(has(log, "Error from malloc (frame->graphics)\n")) << log;
    EXPECT_TRUE(has(out, code)) << out;
    free_text_frame(&copy);
    free_text_frame(&frame);
}

// A box 100..130 x 0..10 and four texts: inside without a frame, inside with an empty-list
// frame, outside with a listed frame, outside without a frame.
TEST_F(Frame_Analysis_Helpers, TextsWithinTheFrameGainTheTemplateAndThoseOutsideLoseListedFrames)
{
    Dim dim;
    // Two horizontal lines are enough for the box; no separators are needed. The limits belong to
    // the box: (130, 10) and (100, 0) count as inside, y 10.5 as outside.
    dim.line(100, 0, 130, 0);
    dim.line(100, 10, 130, 10);
    sub(dim.text(TEXT_KIND_SUFFIX), {CHAR_A}, 200, 5);  // 0: outside, no frame
    Gco_char_block2* edge = dim.text(TEXT_KIND_SUFFIX); // 1: on the box's corner
    // This sub-text is far outside and the next one on the corner. One sub-text inside is enough
    // for the whole text, and the range then starts at that sub-text, 1, not at 0.
    sub(edge, {CHAR_B}, 300, 5);
    sub(edge, {CHAR_B}, 130, 10);
    Gco_char_block2* empty = dim.text(TEXT_KIND_SUFFIX); // 2: inside, empty-list frame
    sub(empty, {CHAR_C}, 112, 5);
    empty->frame = frame_of(TEXT_FRAME_SQUARE, {});
    Gco_char_block2* out = dim.text(TEXT_KIND_SUFFIX); // 3: outside, listed frame
    sub(out, {CHAR_C}, 100, 10.5);
    out->frame = frame_of(TEXT_FRAME_USE_GRAPHICS, {0, 1});
    Gco_char_block2* kept = dim.text(TEXT_KIND_SUFFIX); // 4: inside, listed frame
    sub(kept, {CHAR_A}, 100, 0);
    kept->frame = frame_of(TEXT_FRAME_USE_GRAPHICS, {1});

    Frame_Box box;
    ASSERT_TRUE(frame_lines_box(dim.d, &box));
    GCO_Text_Frame* tmpl = frame_of(TEXT_FRAME_USE_GRAPHICS, {0});
    Frame_Pass pass;
    // Starts at 2 to show that the pass adds to the counter and doesn't reset it: texts 1 and 2
    // gain a frame, text 3 loses one, so 2 + 2 - 1 = 3.
    pass.counter = 2;
    nx_write_environment.debug = true;
    const std::string log = capture([&] {
        // The indices -1 and 99 name no text and have to be skipped, not looked up.
        find_texts_within_frame(dim.d, tmpl, {-1, 0, 1, 2, 3, 4, 99}, box, &pass, "suffix");
    });
    EXPECT_TRUE(pass.found);
    EXPECT_EQ(pass.counter, 2 + 2 - 1);
    EXPECT_EQ(dim.d->text[0]->frame, nullptr) << "a text without a frame keeps having none";
    EXPECT_EQ(list_of(dim.d->text[1]->frame), (std::vector<int>{0}));
    EXPECT_EQ(dim.d->text[2]->frame->type, TEXT_FRAME_USE_GRAPHICS) << "the template's copy";
    EXPECT_EQ(dim.d->text[3]->frame, nullptr);
    // Its own list {1} differs from the template's {0}, so this shows that a listed frame inside
    // the box isn't replaced.
    EXPECT_EQ(list_of(dim.d->text[4]->frame), (std::vector<int>{1}));
    EXPECT_EQ(pass.range.first_text, 1);
    EXPECT_EQ(pass.range.first_stxt, 1);
    EXPECT_EQ(pass.range.last_text, 4);
    EXPECT_EQ(pass.range.last_stxt, 0);
    EXPECT_TRUE(has(log, "<DEBUG> - suffix text[1], stxt[1] is within frame\n")) << log;
    EXPECT_TRUE(has(log, "<DEBUG> - adding frame to suffix text[2]\n"));
    EXPECT_TRUE(has(log, "<DEBUG> - suffix text[3] is outside frame\n"));

    // Without a template nothing is added; outside texts still lose listed frames.
    free_text_frame(&dim.d->text[1]->frame);
    Frame_Pass bare;
    find_texts_within_frame(dim.d, nullptr, {1, 4}, box, &bare, "all");
    EXPECT_EQ(dim.d->text[1]->frame, nullptr);
    EXPECT_EQ(bare.counter, 0);
    // The texts hold copies, so the template still belongs to the test; the copies go with the
    // dimension.
    free_text_frame(&tmpl);
}

TEST_F(Frame_Analysis_Helpers, LinePositionsOfAGroupAreDistinctInFirstSeenOrder)
{
    // The before group gathers the prefix, before and above texts, and the after group takes in
    // the below text. The upper tolerance at 99 must turn up in none of the three results.
    Dim dim;
    Gco_char_block2* prefix = dim.text(TEXT_KIND_PREFIX);
    sub(prefix, {CHAR_A}, 0, 20);
    sub(prefix, {CHAR_A}, 5, 20.0009); // the same line within 0.001
    sub(dim.text(TEXT_KIND_BEFORE), {CHAR_A}, 0, 5);
    sub(dim.text(TEXT_KIND_ABOVE), {CHAR_A}, 0, 12);
    sub(dim.text(TEXT_KIND_VALUE), {CHAR_A}, 0, 7);
    sub(dim.text(TEXT_KIND_BELOW), {CHAR_A}, 3, 1);
    sub(dim.text(TEXT_KIND_UPPER_TOL), {CHAR_A}, 0, 99);
    // The positions come in record order and are not sorted; 20.0009 is merged into 20, the value
    // seen first.
    EXPECT_EQ(get_text_line_positions(dim.d, Frame_Line_Axis::y, Frame_Text_Group::before),
              (std::vector<double>{20, 5, 12}));
    EXPECT_EQ(get_text_line_positions(dim.d, Frame_Line_Axis::y, Frame_Text_Group::value),
              (std::vector<double>{7}));
    // Asked for x, the below text at (3, 1) answers 3, so the axis picks the coordinate that tells
    // lines apart.
    EXPECT_EQ(get_text_line_positions(dim.d, Frame_Line_Axis::x, Frame_Text_Group::after),
              (std::vector<double>{3}));
    EXPECT_FALSE(text_has_gdt_char(dim.d->text[0]));
    for (int code : {FRAME_GDT_CHAR_FIRST, FRAME_GDT_CHAR_LAST}) {
        sub(dim.d->text[0], {code}, 0, 20);
        EXPECT_TRUE(text_has_gdt_char(dim.d->text[0])) << code;
        // The count goes down first, so that it is also the index of the sub-text just added.
        // Taking it out again lets the second code be tried without the first one still in the
        // text.
        dim.d->text[0]->nstxt -= 1;
        free_dim2_subtext(&dim.d->text[0]->stxt[dim.d->text[0]->nstxt]);
    }
    // The codes just outside both ends of the range don't count, so the range includes exactly its
    // first and last code.
    sub(dim.d->text[0], {FRAME_GDT_CHAR_FIRST - 1, FRAME_GDT_CHAR_LAST + 1}, 0, 20);
    EXPECT_FALSE(text_has_gdt_char(dim.d->text[0]));
}

// The single three-cell frame 100..130 x 0..10, drawn with some ends reversed.
TEST_F(Frame_Analysis_Helpers, FrameLinesAreOrderedAndTheirSeparatorsMeasured)
{
    Dim dim;
    dim.line(130, 0, 100, 0);
    dim.line(100, 10, 130, 10);
    dim.line(100, 10, 100, 0); // reversed separator
    dim.line(110, 0, 110, 10);
    dim.line(120.00005, 0, 120, 10); // within 1e-4: a separator
    // Its ends differ by 0.001 in x, ten times the 1e-4 allowed. It gives no separator, yet its
    // end still stretches the run to 130.001, so the run is measured over all frame lines and not
    // only over the straight ones.
    dim.line(130, 0, 130.001, 10);   // leans: not a separator
    dim.line(0, 0, 300, 300, DIM2_ROLE_LEADER);
    Frame_Lines lines = get_frame_lines_and_separators(dim.d, Frame_Line_Axis::y, 2);
    EXPECT_EQ(lines.coordinates, (std::vector<double>{0, 10}));
    // A row lies between two neighbouring coordinates, so there is one row fewer than coordinates.
    EXPECT_EQ(lines.rows(), 1);
    EXPECT_DOUBLE_EQ(lines.run_min, 100);
    EXPECT_DOUBLE_EQ(lines.run_max, 130.001);
    ASSERT_EQ(lines.separators.size(), 3u);
    EXPECT_EQ(lines.separators[0].graphics, 2);
    EXPECT_DOUBLE_EQ(lines.separators[0].length, 10) << "the ends put in order first";
    // The ends are swapped in the dimension itself, not just in the result: code that reads this
    // graphic afterwards finds the lower end first. Lines along the text, such as graphic 0, keep
    // their ends as drawn.
    EXPECT_DOUBLE_EQ(dim.d->graphics[2]->dim_graphics.dim_line.start.y, 0);
    EXPECT_DOUBLE_EQ(dim.d->graphics[2]->dim_graphics.dim_line.end.y, 10);
    EXPECT_DOUBLE_EQ(dim.d->graphics[0]->dim_graphics.dim_line.start.x, 130) << "run ends stay";
    EXPECT_DOUBLE_EQ(lines.separators[2].position, 120.00005);
    EXPECT_FALSE(lines.lengths_differ());

    // Vertical text: lines are told apart by x.
    Dim up;
    up.line(0, 100, 0, 130);
    up.line(10, 100, 10, 130);
    // This separator stops short of the lines at 0 and 10. Its ends 2 and 8 therefore become
    // coordinates of their own, and its length is 8 - 2 = 6 once the ends are in order.
    up.line(8, 110, 2, 110);
    Frame_Lines v = get_frame_lines_and_separators(up.d, Frame_Line_Axis::x, 3);
    EXPECT_EQ(v.coordinates, (std::vector<double>{0, 2, 8, 10}));
    ASSERT_EQ(v.separators.size(), 1u);
    EXPECT_DOUBLE_EQ(v.separators[0].length, 6);
    EXPECT_DOUBLE_EQ(v.separators[0].lower, 2);
    EXPECT_DOUBLE_EQ(v.sep_min, 6);

    // No frame line: no separator, and the lengths count as different (100000 against 0).
    Dim none;
    EXPECT_TRUE(get_frame_lines_and_separators(none.d, Frame_Line_Axis::y, 0).lengths_differ());
}

TEST_F(Frame_Analysis_Helpers, RowsCountFromTheTopAndTheNextRowIsHeldAtTheLast)
{
    // Coordinates ascend while rows count down from the top: row 0 is 10..20 and row 1 is 0..10. A
    // position exactly on a line belongs to neither row and gives -1, as does one outside the
    // frame.
    Frame_Lines lines;
    lines.coordinates = {0, 10, 20};
    struct Case {
        double line;
        int row;
    };
    for (Case c : {Case{15, 0}, Case{5, 1}, Case{10, -1}, Case{20, -1}, Case{-1, -1}})
        EXPECT_EQ(frame_row_of(lines, c.line), c.row) << c.line;
    // There are two rows, so the row after 1 stays 1 and the result can still be used as an index.
    EXPECT_EQ(next_frame_row(lines, 0), 1);
    EXPECT_EQ(next_frame_row(lines, 1), 1);
    // A single coordinate bounds no row, so nothing is found; the next row is still held at 0 and
    // doesn't become negative.
    lines.coordinates = {0};
    EXPECT_EQ(frame_row_of(lines, 0), -1);
    EXPECT_EQ(next_frame_row(lines, 0), 0);
}

// A composite frame: left edge 20 high, its decoy of 10 on the same edge listed first.
TEST_F(Frame_Analysis_Helpers, FirstSeparatorIsTheLongestOnTheLeftEdgeAndTheSecondShares_itsLength)
{
    Frame_Lines lines;
    lines.coordinates = {0, 10, 20};
    lines.run_min = 100;
    // The fields are graphics index, position, length and lower end. Both searches return an index
    // into this list, not the graphics index: 1 stands for graphic 2.
    lines.separators = {{7, 100, 10, 10}, {2, 100, 20, 0}, {5, 120, 10, 10}, {3, 110, 20, 0}};
    // The search works from these two values, not from the list: 10 against 20 marks a composite
    // frame, where a separator on the left edge counts only at the full 20.
    lines.sep_min = 10;
    lines.sep_max = 20;
    nx_write_environment.debug = true;
    int first = -1;
    const std::string log = capture([&] { first = find_first_separator(lines); });
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(has(log, "<DEBUG> - Warning - 1st separator is not max height - continue\n"));
    EXPECT_EQ(find_second_separator(lines, first), 3);
    // Single frame: the first at the left edge whatever its length.
    lines.sep_max = 10.0005;
    EXPECT_EQ(find_first_separator(lines), 0);
    // No other of its length.
    lines.separators[3].length = 10;
    EXPECT_EQ(find_second_separator(lines, 1), -1);
    // -1 from the first search may be passed straight on: no first separator means no second one.
    EXPECT_EQ(find_second_separator(lines, -1), -1);
    // With the left edge at 50 no separator stands on it, which is reported as -1 and not answered
    // with the nearest one.
    lines.run_min = 50;
    EXPECT_EQ(find_first_separator(lines), -1);
}

TEST_F(Frame_Analysis_Helpers, SeparatorRowsSkipTheFirstPositionAndSortByPosition)
{
    Frame_Lines lines;
    lines.coordinates = {0, 10, 20};
    // The lower end picks the row: 10 puts a separator into the upper row 0, 0 into row 1. The one
    // at 100 is the first separator itself and is dropped, and the entries are out of order so
    // that the sort has work to do.
    lines.separators = {{2, 100, 20, 0},      {4, 130, 10, 10},
                        {5, 120, 10, 10},     {6, 120, 10, 0},
                        {8, 100.0005, 10, 0}, {9, 125, 10, 10, true}}; // used: left out
    Separator_Rows rows = build_separator_rows(lines, 100);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0][0].graphics, 5);
    EXPECT_EQ(rows[0][1].graphics, 4);
    ASSERT_EQ(rows[1].size(), 2u);
    // At 100.0005 this one is 0.0005 from the first position: too far to be dropped, but near
    // enough to be marked used, so that it isn't handed out as the end of a cell.
    EXPECT_EQ(rows[1][0].graphics, 8) << "beyond 1e-4 of the first: kept, marked used";
    EXPECT_TRUE(rows[1][0].used);
    EXPECT_EQ(rows[1][1].graphics, 6);
    EXPECT_FALSE(rows[1][1].used);
    // The search favours the lowest row: 6 at 120 is chosen although 4 in row 0 stands further
    // right at 130.
    EXPECT_EQ(last_unused_separator(rows), 6);
    EXPECT_EQ(last_separator_of_row(rows, 0), 4);
    EXPECT_EQ(last_separator_of_row(rows, 2), -1);
    for (auto& row : rows)
        for (auto& e : row) e.used = true;
    // With every entry used there is no graphic to name; -1 is the answer that callers must check
    // for.
    EXPECT_EQ(last_unused_separator(rows), -1);
}

// "G  " then " ", "A B": blanks go, the emptied sub-text is removed, the others keep order.
TEST_F(Frame_Analysis_Helpers, GdtTextLosesItsBlanksAndEmptiedSubtexts)
{
    Dim dim;
    Gco_char_block2* t = dim.text(TEXT_KIND_VALUE);
    sub(t, {GDT_POSITION, BLANK, BLANK}, 0, 0);
    // Two blank sub-texts in a row: when the first is removed the second moves into its place, so
    // the same index has to be looked at again or this blank would stay behind.
    sub(t, {BLANK}, 0, 0);
    sub(t, {BLANK}, 0, 0);
    sub(t, {CHAR_A, BLANK, CHAR_B}, 0, 0);
    nx_write_environment.debug = true;
    const std::string log = capture([&] { clean_gdt_text_blanks(dim.d, 0); });
    ASSERT_EQ(t->nstxt, 2);
    EXPECT_EQ(codes_of(t->stxt[0]), (std::vector<int>{GDT_POSITION}));
    EXPECT_EQ(codes_of(t->stxt[1]), (std::vector<int>{CHAR_A, CHAR_B}));
    // 3 + 1 + 1 + 3 = 8 characters are counted before the clean-up; the position character, A and
    // B are the 3 left after it.
    EXPECT_TRUE(has(log, "<DEBUG> - No. of chars in gdt text[0] = 8\n")) << log;
    EXPECT_TRUE(has(log, "<DEBUG> - no chars now in text[0], stxt[1]\n"));
    EXPECT_TRUE(has(log, "<DEBUG> - copying text[0], stxt[2] to text[0], stxt[1]\n"));
    EXPECT_TRUE(has(log, "<DEBUG> - freeing text[0], stxt[3]\n"));
    EXPECT_TRUE(has(log, "Warning - No. of chars in gdt text[0] after space removal = 3\n"));

    // One character: left alone; a GD&T character and a blank: no warning.
    Gco_char_block2* one = dim.text(TEXT_KIND_VALUE);
    // The only character of the text is a blank. Removing it would leave the text with no sub-text
    // at all, so it stays.
    sub(one, {BLANK}, 0, 0);
    clean_gdt_text_blanks(dim.d, 1);
    EXPECT_EQ(one->nstxt, 1);
    Gco_char_block2* pair = dim.text(TEXT_KIND_VALUE);
    sub(pair, {GDT_POSITION}, 0, 0);
    sub(pair, {BLANK}, 0, 0);
    // Debugging is still on, so a warning would not be hidden; one remaining character simply
    // doesn't give rise to it.
    const std::string quiet = capture([&] { clean_gdt_text_blanks(dim.d, 2); });
    EXPECT_EQ(pair->nstxt, 1);
    EXPECT_FALSE(has(quiet, "Warning")) << quiet;
}

// Appended texts of the group between the range's texts, sub-texts within its sub-text bounds.
TEST_F(Frame_Analysis_Helpers, TidyOfAFramedGroupKeepsToTheRange)
{
    Dim dim;
    Gco_char_block2* before = dim.text(TEXT_KIND_SUFFIX);
    sub(before, {BLANK}, 0, 0);
    Gco_char_block2* first = dim.text(TEXT_KIND_SUFFIX);
    sub(first, {BLANK}, 0, 0); // below the sub-text bounds: kept
    sub(first, {BLANK, CHAR_A}, 0, 0);
    sub(first, {BLANK}, 0, 0);
    sub(first, {BLANK}, 0, 0); // beyond the bounds
    Gco_char_block2* value = dim.text(TEXT_KIND_VALUE);
    sub(value, {BLANK}, 0, 0);
    // First text 1 from sub-text 1, last text 2 up to sub-text 2. The upper sub-text bound holds
    // for text 1 too, although it isn't the last text, which is why its sub-text 3 stays.
    Frame_Text_Range range{1, 1, 2, 2};
    nx_write_environment.debug = true;
    const std::string log =
        capture([&] { tidy_framed_group(dim.d, Frame_Text_Group::after, range); });
    EXPECT_EQ(before->nstxt, 1);
    ASSERT_EQ(first->nstxt, 3);
    EXPECT_EQ(codes_of(first->stxt[0]), (std::vector<int>{BLANK}));
    EXPECT_EQ(codes_of(first->stxt[1]), (std::vector<int>{CHAR_A}));
    // This is the former sub-text 3, moved down when 2 was removed. The bound must shrink with
    // each removal, or this blank would be taken as well.
    EXPECT_EQ(codes_of(first->stxt[2]), (std::vector<int>{BLANK}));
    EXPECT_EQ(value->nstxt, 1) << "another group";
    EXPECT_TRUE(has(log, "<DEBUG> - removing text[1]->stxt[2] - no chars\n")) << log;
}

TEST_F(Frame_Analysis_Helpers, FrameListsAreResizedToTheirEntriesAndTheFrameIsCompleted)
{
    GCO_Text_Frame* source = frame_of(TEXT_FRAME_USE_GRAPHICS, {4, 5, 6, 7});
    // The template is a copy whose list is cut to one entry, 0; the source keeps its four.
    GCO_Text_Frame* tmpl = make_frame_template(source);
    EXPECT_EQ(list_of(tmpl), (std::vector<int>{0}));
    EXPECT_EQ(list_of(source), (std::vector<int>{4, 5, 6, 7})) << "the source unchanged";
    ASSERT_TRUE(set_frame_list(source, {9, 9}));
    EXPECT_EQ(list_of(source), (std::vector<int>{9, 9}));

    Dim dim;
    sub(dim.text(TEXT_KIND_SUFFIX), {CHAR_A}, 0, 0);
    // Each entry is graphics index, position and used flag. In the last row 7 is used, so 6 is the
    // last free separator, and the new frame lists it three times.
    Separator_Rows rows = {{{3, 110, true}, {5, 130, false}}, {{6, 120, false}, {7, 130, true}}};
    ASSERT_TRUE(complete_frame(dim.d, 0, tmpl, rows));
    EXPECT_EQ(list_of(dim.d->text[0]->frame), (std::vector<int>{6, 6, 6}));
    // A text with a frame is left as it is; no such text: false.
    ASSERT_TRUE(complete_frame(dim.d, 0, tmpl, {}));
    EXPECT_EQ(list_of(dim.d->text[0]->frame), (std::vector<int>{6, 6, 6}));
    EXPECT_FALSE(complete_frame(dim.d, 1, tmpl, rows));
    EXPECT_FALSE(complete_frame(dim.d, -1, tmpl, rows));
    // Every separator used: the frame stays open.
    sub(dim.text(TEXT_KIND_SUFFIX), {CHAR_A}, 0, 0);
    rows[0][1].used = rows[1][0].used = true;
    // True here doesn't mean that a frame was made: with no free separator the call succeeds and
    // the text stays without one. False is kept for a text index that doesn't exist.
    ASSERT_TRUE(complete_frame(dim.d, 1, tmpl, rows));
    EXPECT_EQ(dim.d->text[1]->frame, nullptr);

    // Out of memory: the list is left as it was, no copy is made.
    EXPECT_EQ(make_frame_template(nullptr), nullptr);
    std::string log = capture([&] {
        gco_fail_allocations_after(0);
        // The old list {9, 9} survives the failure, so it may be released only once the new one
        // has been allocated.
        EXPECT_FALSE(set_frame_list(source, {1, 2, 3}));
        EXPECT_FALSE(give_frame(&dim.d->text[1]->frame, tmpl, {4}));
        gco_fail_allocations_after(-1);
    });
    EXPECT_EQ(list_of(source), (std::vector<int>{9, 9}));
    EXPECT_EQ(dim.d->text[1]->frame, nullptr);
    EXPECT_TRUE(has(log, "Error from malloc (frame->graphics)\n")) << log;
    free_text_frame(&source);
    free_text_frame(&tmpl);
}

TEST_F(Frame_Analysis_Helpers, DamagedRecordsAreRefusedWithAnError)
{
    Dim dim;
    // Each kind of damage is made alone and repaired before the next, so that a refusal can only
    // come from the fault being tried.
    EXPECT_FALSE(frame_record_usable(dim.d)) << "no texts";
    Gco_char_block2* t = dim.text(TEXT_KIND_VALUE);
    sub(t, {CHAR_A}, 0, 0);
    dim.line(0, 0, 1, 1);
    EXPECT_TRUE(frame_record_usable(dim.d));
    std::string log;
    // The string claims four characters while its pointer is null; a loop over the count would
    // read through null. The real pointer is kept aside and put back, as the dimension frees it at
    // the end.
    t->stxt[0]->string->nchars = 4;
    int32_t* chars = t->stxt[0]->string->gco_chars;
    t->stxt[0]->string->gco_chars = nullptr;
    log = capture([&] { EXPECT_FALSE(frame_record_usable(dim.d)); });
    EXPECT_TRUE(has(log, "Error - ")) << log;
    t->stxt[0]->string->gco_chars = chars;
    t->stxt[0]->string->nchars = 1;
    t->frame = frame_of(TEXT_FRAME_USE_GRAPHICS, {});
    // The same mismatch for a frame: the count is 2 and the list null. It goes back to 0 before
    // the next check and before the dimension is freed.
    t->frame->ngraphics = 2; // says two, holds none
    EXPECT_FALSE(frame_record_usable(dim.d));
    t->frame->ngraphics = 0;
    GCO_Dim2_Graphics* g = dim.d->graphics[0];
    // A hole in the graphics array is refused even though the count is right. The graphic is put
    // back afterwards, since otherwise nothing would own it and it would leak.
    dim.d->graphics[0] = nullptr;
    EXPECT_FALSE(frame_record_usable(dim.d));
    dim.d->graphics[0] = g;
    EXPECT_FALSE(frame_record_usable(nullptr));
}

} // namespace
} // namespace frame_analysis_test
