// Pen strokes into dimension2 graphics: a line per pen-down position from the one before it (from
// (0, 0) for a first position drawn), no graphic for a pen-up one, the arcs after the lines as
// captured, every graphic in the pen's colour, font and density, and the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/pen_graphics.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::Reader_Filter_Test;

namespace {

struct Position {
    double x, y;
    int pen;
};

class Pen_Graphics : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        pen_ = create_pen_data();
        ASSERT_NE(pen_, nullptr);
        record_ = create_dimension2(0);
        ASSERT_NE(record_, nullptr);
    }
    void TearDown() override
    {
        free_pen_data(&pen_);
        free_dimension2(&record_);
        Reader_Filter_Test::TearDown();
    }
    void add(const std::vector<Position>& positions)
    {
        for (const Position& p : positions) {
            // Positions and arc centres get a z of 7, while the graphics are checked in x and y
            // alone.
            const double at[3] = {p.x, p.y, 7.0};
            ASSERT_EQ(pen_data_add_point(pen_, at, p.pen, nullptr), 0);
        }
    }
    void add_arc(double cx, double cy, double r, double s, double e)
    {
        const double c[3] = {cx, cy, 7.0};
        ASSERT_EQ(pen_data_add_arc(pen_, c, r, s, e, nullptr), 0);
    }
    void expect_line(int i, double x0, double y0, double x1, double y1)
    {
        // Guards the index below. A fatal assertion leaves this helper only, so the calling test
        // goes on to its next statement.
        ASSERT_LT(i, record_->ngraphics);
        const GCO_Dim2_Graphics* g = record_->graphics[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(g->type, DIM2_ROLE_RENDER_TEXT);
        EXPECT_EQ(g->sub_type, DIM2_GEOM_LINE);
        EXPECT_EQ(g->dim_graphics.dim_line.start.x, x0);
        EXPECT_EQ(g->dim_graphics.dim_line.start.y, y0);
        EXPECT_EQ(g->dim_graphics.dim_line.end.x, x1);
        EXPECT_EQ(g->dim_graphics.dim_line.end.y, y1);
    }

    Pen_Data* pen_ = nullptr;
    GCO_Dimension2* record_ = nullptr;
    // In the order colour, font, density: EveryGraphicTakesThePensColourFontAndDensity finds
    // colour 3, line_font 1 and line_density 2 in the graphics.
    const int triple_[PEN_TRIPLE_SIZE] = {3, 1, 2};
};

TEST_F(Pen_Graphics, EveryPenDownPositionEndsALineFromThePositionBeforeIt)
{
    // Five positions, three of them pen-down, give three lines. The pen-up at (2, 2) draws nothing
    // but still moves the start, so the last line begins there and not at (1, 1).
    add({{0, 0, PEN_UP}, {1, 0, PEN_DOWN}, {1, 1, PEN_DOWN}, {2, 2, PEN_UP}, {3, 2, PEN_DOWN}});
    EXPECT_EQ(add_pen_data_to_dim2(record_, pen_, triple_), 0);
    ASSERT_EQ(record_->ngraphics, 3);
    expect_line(0, 0, 0, 1, 0);
    expect_line(1, 1, 0, 1, 1);
    expect_line(2, 2, 2, 3, 2);
}

TEST_F(Pen_Graphics, AFirstPositionDrawnStartsAtTheOrigin)
{
    // The origin stands in for the missing position just once: the second line starts at (4, 5),
    // where the first ended.
    add({{4, 5, PEN_DOWN}, {6, 5, PEN_DOWN}});
    EXPECT_EQ(add_pen_data_to_dim2(record_, pen_, triple_), 0);
    ASSERT_EQ(record_->ngraphics, 2);
    expect_line(0, 0, 0, 4, 5);
    expect_line(1, 4, 5, 6, 5);
}

TEST_F(Pen_Graphics, PenUpPositionsMakeNothingAndArcsComeAfterTheLinesAsCaptured)
{
    add({{0, 0, PEN_UP}, {1, 0, PEN_UP}, {2, 0, PEN_UP}, {3, 0, PEN_UP}});
    // An end angle of 6.5 is more than 2 pi, so one reduced to a single turn would fail the check
    // below.
    add_arc(1, 2, 0.5, 0.25, 6.5);
    add_arc(-3, 4, 2, -1, 1);
    EXPECT_EQ(add_pen_data_to_dim2(record_, pen_, triple_), 0);
    ASSERT_EQ(record_->ngraphics, 2);
    const Dim2_Arc& a = record_->graphics[0]->dim_graphics.dim_arc;
    EXPECT_EQ(record_->graphics[0]->sub_type, DIM2_GEOM_ARC);
    EXPECT_EQ(a.origin.x, 1);
    EXPECT_EQ(a.origin.y, 2);
    EXPECT_EQ(a.radius, 0.5);
    EXPECT_EQ(a.start_angle, 0.25);
    EXPECT_EQ(a.end_angle, 6.5);
    EXPECT_EQ(record_->graphics[1]->dim_graphics.dim_arc.origin.x, -3);

    // Lines first, then arcs, after what the record held.
    add({{9, 9, PEN_DOWN}});
    // The pen keeps what it collected, so this call converts it all again: the 2 arcs already in
    // the record, then 1 new line and the same 2 arcs, make 5. The line starts at (3, 0), the last
    // of the pen-up positions.
    EXPECT_EQ(add_pen_data_to_dim2(record_, pen_, triple_), 0);
    ASSERT_EQ(record_->ngraphics, 5);
    expect_line(2, 3, 0, 9, 9);
    EXPECT_EQ(record_->graphics[3]->sub_type, DIM2_GEOM_ARC);
    EXPECT_EQ(record_->graphics[4]->sub_type, DIM2_GEOM_ARC);
}

TEST_F(Pen_Graphics, EveryGraphicTakesThePensColourFontAndDensity)
{
    const double green[3] = {0, 1, 0};
    // Gives colour 3 a known value, so the expected 0x00FF00 does not rest on the part's own
    // colour table; a component of 1 becomes 0xFF.
    ASSERT_EQ(UF_DISP_set_color(3, NX_COLOR_MODEL_RGB, "Green", green), 0);
    add({{0, 0, PEN_UP}, {1, 0, PEN_DOWN}});
    add_arc(0, 0, 1, 0, 1);
    EXPECT_EQ(add_pen_data_to_dim2(record_, pen_, triple_), 0);
    ASSERT_EQ(record_->ngraphics, 2);
    // Entry 0 is the line and entry 1 the arc; both must carry the same display values.
    for (int i = 0; i < 2; ++i) {
        const GCO_Dim2_Graphics* g = record_->graphics[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(g->type, DIM2_ROLE_RENDER_TEXT);
        EXPECT_EQ(g->colour, 0x00FF00);
        EXPECT_EQ(g->colour, ug_colour_to_rgb(3));
        EXPECT_EQ(g->line_font, 1);
        EXPECT_EQ(g->line_density, 2);
        // The triple has no width in it; the graphics hold -1.0 whatever the pen's values are.
        EXPECT_EQ(g->line_width, -1.0);
        EXPECT_EQ(g->visible, 'y');
        EXPECT_EQ(g->nsymbols, 0);
        EXPECT_EQ(g->term_symbols, nullptr);
    }
}

TEST_F(Pen_Graphics, NothingCollectedAddsNothingAndMissingInputsAreRefused)
{
    // An empty pen is a success, not a refusal, and the list is not even allocated.
    EXPECT_EQ(add_pen_data_to_dim2(record_, pen_, triple_), 0);
    EXPECT_EQ(record_->ngraphics, 0);
    EXPECT_EQ(record_->graphics, nullptr);
    // With a position in the pen there is something to convert, so each -1 below comes from the
    // null argument, and the record must stay empty.
    add({{1, 1, PEN_DOWN}});
    EXPECT_EQ(add_pen_data_to_dim2(nullptr, pen_, triple_), -1);
    EXPECT_EQ(add_pen_data_to_dim2(record_, nullptr, triple_), -1);
    EXPECT_EQ(add_pen_data_to_dim2(record_, pen_, nullptr), -1);
    EXPECT_EQ(record_->ngraphics, 0);
}

} // namespace

namespace {

TEST_F(Pen_Graphics, MemoryRunningOutAddsNothingOrLeavesOutTheGraphicsItCannotHave)
{
    const double green[3] = {0, 1, 0};
    ASSERT_EQ(UF_DISP_set_color(3, NX_COLOR_MODEL_RGB, "Green", green), 0);
    ASSERT_NE(ug_colour_to_rgb(3), -1); // asked before the allocations are limited
    add({{0, 0, PEN_UP}, {1, 0, PEN_DOWN}, {2, 0, PEN_DOWN}});
    add_arc(0, 0, 1, 0, 1);
    // No room for the list: nothing added.
    gco_fail_allocations_after(0);
    EXPECT_EQ(add_pen_data_to_dim2(record_, pen_, triple_), -1);
    gco_fail_allocations_after(-1);
    // Also the starting point of the next call, whose count of 1 would be off if this one had left
    // anything behind.
    EXPECT_EQ(record_->ngraphics, 0);
    // The list and the first line only: the rest left out, the record whole.
    gco_fail_allocations_after(2);
    EXPECT_EQ(add_pen_data_to_dim2(record_, pen_, triple_), -1);
    gco_fail_allocations_after(-1);
    // Two lines and an arc were due. The count stops at the one graphic that was made, so
    // free_dimension2 in TearDown meets no unfilled entry.
    ASSERT_EQ(record_->ngraphics, 1);
    expect_line(0, 0, 0, 1, 0);
}

} // namespace

namespace {

// Captured through the renderer's callbacks, an arc drawn between the strokes: up (0, 0), down
// (1, 0) and (1, 1), up (2, 2), down (3, 2) give three lines, and the arc comes after them.
TEST_F(Pen_Graphics, CallbackStrokesBecomeThreeLinesThenTheArc)
{
    const UF_DRF_render_callbacks_s& cb = pen_data_callbacks();
    const double p[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 2, 0}};
    const double centre[3] = {5, 5, 0};
    bool output = true;
    cb.set_to_position(p[0], pen_, &output);
    cb.draw_to_position(p[1], pen_, &output);
    // The arc does not move the pen: the next stroke still starts at (1, 0), the end of the stroke
    // before it, and not at the arc's centre (5, 5).
    cb.draw_arc(centre, 0.5, 0, 1, pen_);
    cb.draw_to_position(p[2], pen_, &output);
    cb.set_to_position(p[3], pen_, &output);
    cb.draw_to_position(p[4], pen_, &output);
    EXPECT_EQ(add_pen_data_to_dim2(record_, pen_, triple_), 0);
    ASSERT_EQ(record_->ngraphics, 4);
    expect_line(0, 0, 0, 1, 0);
    expect_line(1, 1, 0, 1, 1);
    expect_line(2, 2, 2, 3, 2);
    EXPECT_EQ(record_->graphics[3]->sub_type, DIM2_GEOM_ARC);
    EXPECT_EQ(record_->graphics[3]->dim_graphics.dim_arc.origin.x, 5);
    EXPECT_EQ(record_->graphics[3]->dim_graphics.dim_arc.radius, 0.5);
}

} // namespace
