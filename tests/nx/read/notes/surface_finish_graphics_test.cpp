// Surface finish symbols drawn on hand-built roughness records: the shape of every code, the
// outlines' points in symbol units of the first sub-text, the extension bar reaching over the
// frame extents, the dimension extents or six widths, the style taken from a leader, what is
// refused with the record left as it was, and the seven text slots placed round the V (of any
// length, any number of sub-texts); the codes the reader takes from NX's builder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/notes/surface_finish_graphics.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/store_allocations.h"

namespace {

constexpr int kId = 1;
constexpr double kTol = 1e-6;
constexpr int kColour = 0x123456;
constexpr int kDensity = 2;

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

struct Point {
    double x, y;
};

class Surface_Finish_Graphics : public ::testing::Test {
protected:
    void SetUp() override
    {
        progress_log.debug_on = 1;
        run_status.read_status = RUN_STATUS_OK;
        slots_.assign(3, GCO_Data{});
        slots_[kId].entity = record_ = new_record(12, 7);
    }
    void TearDown() override
    {
        gco_fail_allocations_after(-1);
        for (GCO_Data& s : slots_) {
            auto* d = static_cast<GCO_Dimension2*>(s.entity);
            if (d != nullptr) free_dimension2(&d);
            s.entity = nullptr;
            if (s.attributes != nullptr) free_attributes(&s.attributes);
        }
        run_status.read_status = RUN_STATUS_OK;
    }

    // A roughness record of the code whose first text, at (0, 0, 7), has n empty sub-texts of
    // width and height 1.
    static GCO_Dimension2* new_record(int code, int n)
    {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_BLANK_STYLED);
        d->dim_type = DIM2_KIND_ROUGHNESS;
        d->sub_type = code;
        Gco_char_block2* t = create_dim2_text(GCO_MODE_EMPTY);
        t->origin = Vec3{0, 0, 7};
        d->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        d->text[0] = t;
        d->ntext = 1;
        if (n > 0)
            t->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(n, sizeof(GCO_Dim2_Subtext*)));
        for (int k = 0; k < n; ++k) {
            GCO_Dim2_Subtext* s = create_dim2_subtext(GCO_MODE_EMPTY);
            s->params.width = s->params.height = 1;
            s->params.colour = kColour;
            s->params.text_density = kDensity;
            s->origin = Vec2{-100.0 - k, -200.0 - k};
            t->stxt[k] = s;
        }
        t->nstxt = n;
        return d;
    }
    void use_record(GCO_Dimension2* d)
    {
        free_dimension2(&record_);
        slots_[kId].entity = record_ = d;
    }
    GCO_Dim2_Subtext* slot(int k) const { return record_->text[0]->stxt[k]; }
    // The slot's text as character codes (each byte as a signed char, as NX strings are read).
    void set_text(int k, const std::string& text)
    {
        GCO_Char_String* s = slot(k)->string;
        gco_free(s->gco_chars);
        s->gco_chars = static_cast<int32_t*>(gco_calloc(text.size() + 1, sizeof(int32_t)));
        for (size_t i = 0; i < text.size(); ++i)
            s->gco_chars[i] = static_cast<signed char>(text[i]);
        s->nchars = static_cast<int32_t>(text.size());
    }
    void set_units(double w, double h)
    {
        for (int k = 0; k < record_->text[0]->nstxt; ++k) {
            slot(k)->params.width = w;
            slot(k)->params.height = h;
        }
    }
    int draw(std::string* log = nullptr)
    {
        int answer = 0;
        const std::string written =
            capture_.written([&] { answer = get_surface_finish_graphics(slots_.data(), kId); });
        if (log != nullptr) *log = written;
        return answer;
    }
    // Line k's ends.
    Point start(int k) const
    {
        const Dim2_Line& l = record_->graphics[k]->dim_graphics.dim_line;
        return {l.start.x, l.start.y};
    }
    Point end(int k) const
    {
        const Dim2_Line& l = record_->graphics[k]->dim_graphics.dim_line;
        return {l.end.x, l.end.y};
    }
    void expect_line(int k, Point a, Point b) const
    {
        SCOPED_TRACE("line " + std::to_string(k));
        EXPECT_NEAR(start(k).x, a.x, kTol);
        EXPECT_NEAR(start(k).y, a.y, kTol);
        EXPECT_NEAR(end(k).x, b.x, kTol);
        EXPECT_NEAR(end(k).y, b.y, kTol);
    }
    // Lines first .. first + 11 join into a closed circle of the radius about the centre.
    void expect_circle(int first, Point centre, double radius) const
    {
        for (int k = first; k < first + 12; ++k) {
            SCOPED_TRACE("circle line " + std::to_string(k));
            EXPECT_NEAR(std::hypot(start(k).x - centre.x, start(k).y - centre.y), radius, kTol);
            if (k + 1 < first + 12) {
                EXPECT_DOUBLE_EQ(end(k).x, start(k + 1).x);
                EXPECT_DOUBLE_EQ(end(k).y, start(k + 1).y);
            }
        }
        EXPECT_DOUBLE_EQ(end(first + 11).x, start(first).x);
        EXPECT_DOUBLE_EQ(end(first + 11).y, start(first).y);
        // 30 degrees apart from the rightmost point on, counter-clockwise.
        EXPECT_NEAR(start(first).x, centre.x + radius, kTol);
        EXPECT_NEAR(start(first).y, centre.y, kTol);
        EXPECT_NEAR(start(first + 3).x, centre.x, kTol);
        EXPECT_NEAR(start(first + 3).y, centre.y + radius, kTol);
    }

    quillon_test::Progress_Capture capture_;
    std::vector<GCO_Data> slots_;
    GCO_Dimension2* record_ = nullptr;
};

// --- The shapes of the codes.

TEST(Roughness_Symbol_Index, EveryCodeWithASymbolHasItsShapeAndEveryOtherNone)
{
    struct Case {
        int code, index;
    };
    const Case cases[] = {
        {11, 0}, {12, 1}, {13, 2},  {21, 3},  {22, 4},  {23, 5},   {31, 6},  {32, 7},
        {33, 8}, {1, 9},  {2, 10},  {3, 11},  {10, -1}, {14, -1},  {41, -1}, {-21, -1},
        {0, -1}, {4, -1}, {19, -1}, {40, -1}, {99, -1}, {131, -1}, {-1, -1}, {-12, -1},
    };
    for (const Case& c : cases) {
        GCO_Dimension2 d{};
        d.sub_type = c.code;
        EXPECT_EQ(get_roughness_symbol_index(&d), c.index) << c.code;
    }
    EXPECT_EQ(get_roughness_symbol_index(nullptr), -1);
}

// --- The outlines.

// Code 12, W = H = 1 at (0, 0), no extents: the V with its bar in three lines, and the extension
// bar from the top of the long leg to 6 / 2.828: four symbol lines in the first sub-text's style.
TEST_F(Surface_Finish_Graphics, Code12IsTheBarredVAndTheExtensionBarToSixWidthsOver2828)
{
    std::string log;
    ASSERT_EQ(draw(&log), 0);
    ASSERT_EQ(record_->ngraphics, 4);
    expect_line(0, {0.7, 1.4}, {-0.7, 1.4});
    expect_line(1, {-0.7, 1.4}, {0, 0});
    expect_line(2, {0, 0}, {1.4, 2.8});
    expect_line(3, {1.4, 2.8}, {6 / 2.828, 2.8});
    EXPECT_NEAR(end(3).x, 2.1216, 1e-4);
    for (int k = 0; k < 4; ++k) {
        const GCO_Dim2_Graphics& g = *record_->graphics[k];
        EXPECT_EQ(g.type, DIM2_ROLE_SYMBOL);
        EXPECT_EQ(g.sub_type, DIM2_GEOM_LINE);
        EXPECT_EQ(g.visible, DRAFT_YES);
        EXPECT_EQ(g.colour, kColour);
        EXPECT_EQ(g.line_density, kDensity);
        EXPECT_EQ(g.line_font, LINE_FONT_SOLID);
        EXPECT_DOUBLE_EQ(g.line_width, -1.0);
    }
    EXPECT_TRUE(has(log, "In get_surface_finish_graphics(), GCO_ID = 1\n"));
    EXPECT_TRUE(has(log, "    Annotation Name = SFinish1\n"));
    EXPECT_TRUE(has(log, "INFO : Surface Finish Symbol Points (offset 1.400000 2.800000) :-\n"
                         "      (0.700000 1.400000 0.000000)\n"
                         "      (-0.700000 1.400000 0.000000)\n"));
    EXPECT_TRUE(has(log, "INFO : Surface Finish Symbol (Top Bar) Points (offset 2.121641 "
                         "2.800000) :-\n      (1.400000 2.800000 0.000000)\n"));
    EXPECT_FALSE(has(log, "Frame extents"));
    EXPECT_EQ(run_status.read_status, RUN_STATUS_OK);
}

// The outlines each code adds, in the table's order: the V (plain or barred), the circle in the
// V, the circle on the long leg, the extension bar.
TEST_F(Surface_Finish_Graphics, EachCodeAddsItsOutlinesInOrder)
{
    struct Case {
        int code;
        int v_lines; // 2 plain, 3 barred
        bool lower, upper, bar;
    };
    const Case cases[] = {
        {11, 2, false, false, true},  {12, 3, false, false, true},  {13, 2, true, false, true},
        {21, 2, false, true, true},   {22, 3, false, true, true},   {23, 2, true, true, true},
        {31, 2, false, false, false}, {32, 3, false, false, false}, {33, 2, true, false, false},
        {1, 2, false, true, false},   {2, 3, false, true, false},   {3, 2, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        use_record(new_record(c.code, 7));
        ASSERT_EQ(draw(), 0);
        const int expected = c.v_lines + (c.lower ? 12 : 0) + (c.upper ? 12 : 0) + (c.bar ? 1 : 0);
        ASSERT_EQ(record_->ngraphics, expected);
        int k = 0;
        if (c.v_lines == 2) {
            expect_line(0, {-0.7, 1.4}, {0, 0});
            expect_line(1, {0, 0}, {1.4, 2.8});
        } else {
            expect_line(0, {0.7, 1.4}, {-0.7, 1.4});
        }
        k += c.v_lines;
        if (c.lower) {
            expect_circle(k, {0, 0.965}, 0.44);
            k += 12;
        }
        if (c.upper) {
            expect_circle(k, {1.4, 2.8}, 0.3);
            k += 12;
        }
        if (c.bar) expect_line(k, {1.4, 2.8}, {6 / 2.828, 2.8});
    }
}

// Code 23 as the issue counts it: 2 + 12 + 12 + 1 lines, with each circle's heading.
TEST_F(Surface_Finish_Graphics, Code23IsThePlainVBothCirclesAndTheBar)
{
    use_record(new_record(23, 7));
    std::string log;
    ASSERT_EQ(draw(&log), 0);
    EXPECT_EQ(record_->ngraphics, 2 + 12 + 12 + 1);
    EXPECT_TRUE(has(log, "INFO : Surface Finish Symbol (Circle-lower) Points (offset 0.440000 "
                         "0.965000) :-\n      (0.440000 0.965000 0.000000)\n"));
    EXPECT_TRUE(has(log, "INFO : Surface Finish Symbol (Circle-upper) Points (offset 1.700000 "
                         "2.800000) :-\n      (1.700000 2.800000 0.000000)\n"));
}

// Symbol units are the first sub-text's width across and height up, from the text's origin; the
// bar's end is the box width / 2.828 from the origin whatever the width (six widths without a
// box). The text's base angle does not turn the symbol.
TEST_F(Surface_Finish_Graphics, PointsScaleByWidthAndHeightFromTheOrigin)
{
    set_units(2, 3);
    record_->text[0]->origin = Vec3{10, 20, 5};
    record_->text[0]->params.base_angle = 1.0;
    ASSERT_EQ(draw(), 0);
    ASSERT_EQ(record_->ngraphics, 4);
    expect_line(0, {11.4, 24.2}, {8.6, 24.2});
    expect_line(1, {8.6, 24.2}, {10, 20});
    expect_line(2, {10, 20}, {12.8, 28.4});
    expect_line(3, {12.8, 28.4}, {10 + 12 / 2.828, 28.4});
}

// The box: the frame extents (second x - first x), else the dimension extents (second pair's x
// - first pair's x), else six widths; the frame's corners logged.
TEST_F(Surface_Finish_Graphics, TheBarReachesOverTheFrameElseTheDimensionExtentsElseSixWidths)
{
    struct Case {
        const char* what;
        bool frame, extents;
        double width;
    };
    const Case cases[] = {{"frame extents", true, false, 10},
                          {"dimension extents", false, true, 7},
                          {"both: the frame's", true, true, 10},
                          {"none", false, false, 6}};
    const double frame[6] = {1, 2, 0, 11, 5, 0};
    const double extents[GCO_DIM_EXTENTS_VALUES] = {2, 0, 9, 0, 9, 3, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_record(new_record(12, 7));
        if (slots_[kId].attributes != nullptr) free_attributes(&slots_[kId].attributes);
        if (c.frame) {
            ASSERT_EQ(add_named_double_array_attribute(
                          slots_.data(), kId, GCO_ATTR_FRAME_EXTENTS_CODE, "FRAME", 6, frame),
                      0);
        }
        if (c.extents) {
            ASSERT_EQ(set_dim_extents_attribute(slots_.data(), kId, extents), 0);
        }
        std::string log;
        ASSERT_EQ(draw(&log), 0);
        ASSERT_EQ(record_->ngraphics, 4);
        EXPECT_NEAR(end(3).x, c.width / 2.828, kTol);
        EXPECT_EQ(has(log, "INFO : Frame extents supplied :-\n"
                           "     :                   (11.000000 5.000000 0.000000)\n"
                           "     :  -----------------+\n"
                           "     : |                 |\n"
                           "     : +-----------------\n"
                           "     : (1.000000 2.000000 0.000000)\n"),
                  c.frame);
        EXPECT_EQ(has(log, "INFO : Dim extents calculated from Frame extents :-\n"
                           "     : (1.000000 5.000000)\n"
                           "     :                   (11.000000 5.000000)\n"),
                  c.frame);
    }
}

// A box width that is not a number is no box: the next source is taken.
TEST_F(Surface_Finish_Graphics, ABoxWidthThatIsNotANumberIsPassedOver)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double frame[6] = {0, 0, 0, inf, 5, 0};
    ASSERT_EQ(add_named_double_array_attribute(slots_.data(), kId, GCO_ATTR_FRAME_EXTENTS_CODE,
                                               "FRAME", 6, frame),
              0);
    const double extents[GCO_DIM_EXTENTS_VALUES] = {0, 0, std::nan(""), 0, 9, 3, 2, 3};
    ASSERT_EQ(set_dim_extents_attribute(slots_.data(), kId, extents), 0);
    std::string log;
    ASSERT_EQ(draw(&log), 0);
    EXPECT_NEAR(end(3).x, 6 / 2.828, kTol);
    EXPECT_FALSE(has(log, "Frame extents"));
}

// A symbol of no size (lettering of size 0) collapses onto its origin: every point a number,
// none divided by the zero width, whatever box it has.
TEST_F(Surface_Finish_Graphics, ASymbolOfNoSizeCollapsesOntoItsOrigin)
{
    const double frame[6] = {0, 0, 0, 10, 5, 0};
    ASSERT_EQ(add_named_double_array_attribute(slots_.data(), kId, GCO_ATTR_FRAME_EXTENTS_CODE,
                                               "FRAME", 6, frame),
              0);
    use_record(new_record(22, 7));
    ASSERT_EQ(add_named_double_array_attribute(slots_.data(), kId, GCO_ATTR_FRAME_EXTENTS_CODE,
                                               "FRAME", 6, frame),
              0);
    set_units(0, 0);
    record_->text[0]->origin = Vec3{4, 5, 0};
    ASSERT_EQ(draw(), 0);
    ASSERT_EQ(record_->ngraphics, 3 + 12 + 1);
    for (int k = 0; k < record_->ngraphics; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(start(k).x, 4);
        EXPECT_EQ(start(k).y, 5);
        EXPECT_EQ(end(k).x, 4);
        EXPECT_EQ(end(k).y, 5);
    }
}

// Lines copy the style of the record's first graphic (a leader drawn before them).
TEST_F(Surface_Finish_Graphics, LinesTakeTheStyleOfTheFirstGraphic)
{
    Dim2_Graphic_Style leader;
    leader.colour = 0xFF0000;
    leader.line_font = 2;
    leader.line_density = 3;
    leader.line_width = 0.35;
    ASSERT_NE(append_dim2_graphic(record_, DIM2_ROLE_LEADER, DIM2_GEOM_LINE, leader), nullptr);
    ASSERT_EQ(draw(), 0);
    ASSERT_EQ(record_->ngraphics, 5);
    EXPECT_EQ(record_->graphics[0]->type, DIM2_ROLE_LEADER);
    for (int k = 1; k < 5; ++k) {
        const GCO_Dim2_Graphics& g = *record_->graphics[k];
        EXPECT_EQ(g.type, DIM2_ROLE_SYMBOL);
        EXPECT_EQ(g.colour, 0xFF0000);
        EXPECT_EQ(g.line_font, 2);
        EXPECT_EQ(g.line_density, 3);
        EXPECT_DOUBLE_EQ(g.line_width, 0.35);
    }
}

// The slot's TAG attribute names the annotation in the log.
TEST_F(Surface_Finish_Graphics, TheLogNamesTheAnnotationByItsTag)
{
    ASSERT_EQ(add_tag_attribute(slots_.data(), kId, "SF_A"), 0);
    std::string log;
    ASSERT_EQ(draw(&log), 0);
    EXPECT_TRUE(has(log, "    Annotation Name = SF_A\n"));
}

// Codes without a symbol draw nothing and move no text slot; other kinds and records without a
// first text or first sub-text are refused with one error line, unchanged.
TEST_F(Surface_Finish_Graphics, WhatHasNoSymbolIsLeftAsItWas)
{
    for (int code : {10, 14, 41, -21}) {
        SCOPED_TRACE("code " + std::to_string(code));
        use_record(new_record(code, 7));
        set_text(0, "Ra");
        std::string log;
        EXPECT_EQ(draw(&log), -1);
        EXPECT_EQ(record_->ngraphics, 0);
        EXPECT_EQ(slot(0)->origin_in_use, DIM2_ORIGIN_RELATIVE);
        EXPECT_DOUBLE_EQ(slot(0)->origin.x, -100);
        EXPECT_FALSE(has(log, "creating text"));
    }
    struct Case {
        const char* what;
        std::string line;
    };
    const std::string kind = "INFO : Gco id 1 is not a dim2 roughness symbol\n";
    const std::string no_text = "INFO : Gco id 1 (dim2 roughness symbol) has no text\n";
    {
        GCO_Dimension2* d = new_record(12, 7);
        d->dim_type = DIM2_KIND_BALLOON;
        use_record(d);
        std::string log;
        EXPECT_EQ(draw(&log), -1);
        EXPECT_EQ(log, kind);
        EXPECT_EQ(record_->ngraphics, 0);
    }
    {
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_BLANK_STYLED);
        d->dim_type = DIM2_KIND_ROUGHNESS;
        d->sub_type = 12;
        use_record(d);
        std::string log;
        EXPECT_EQ(draw(&log), -1);
        EXPECT_EQ(log, no_text);
        EXPECT_EQ(record_->ngraphics, 0);
    }
    {
        use_record(new_record(12, 0)); // a first text without sub-texts
        std::string log;
        EXPECT_EQ(draw(&log), -1);
        EXPECT_EQ(log, no_text);
        EXPECT_EQ(record_->ngraphics, 0);
    }
    {
        GCO_Dimension2* d = new_record(12, 7);
        d->record_type = 0; // another record in the slot
        use_record(d);
        std::string log;
        EXPECT_EQ(draw(&log), -1);
        EXPECT_EQ(log, kind);
        EXPECT_EQ(record_->ngraphics, 0);
        record_->record_type = GCO_DIMENSION2;
    }
    {
        use_record(nullptr); // an empty slot
        std::string log;
        EXPECT_EQ(draw(&log), -1);
        EXPECT_EQ(log, kind);
    }
    EXPECT_EQ(get_surface_finish_graphics(nullptr, kId), -1);
}

// Memory running out part-way leaves no line behind, and the read is marked as lossy.
TEST_F(Surface_Finish_Graphics, RunningOutOfMemoryLeavesTheRecordAsItWas)
{
    use_record(new_record(23, 7));
    set_text(3, "A");
    const long needed = quillon_test::store_allocations_made([&] { draw(); });
    ASSERT_GT(needed, 2);
    for (long allowed : {0L, needed / 2, needed - 1}) {
        SCOPED_TRACE(allowed);
        use_record(new_record(23, 7));
        set_text(3, "A");
        run_status.read_status = RUN_STATUS_OK;
        std::string log;
        int answer = 0;
        gco_fail_allocations_after(allowed);
        log = capture_.written([&] { answer = get_surface_finish_graphics(slots_.data(), kId); });
        gco_fail_allocations_after(-1);
        EXPECT_EQ(answer, -1);
        EXPECT_EQ(record_->ngraphics, 0);
        EXPECT_EQ(slot(3)->origin_in_use, DIM2_ORIGIN_RELATIVE);
        EXPECT_TRUE(has(log, "ERROR : Gco id 1 (dim2 roughness symbol) - no memory for its "
                             "graphics\n"));
        EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    }
}

// --- The text slots.

// Each non-empty slot's place from its own width and height (x 1.414): slots 3 to 6 at fixed
// multiples; slots 0 to 2 ending by the V (their extent of 1.414 w per character back from the
// first form's start); logged in the order 1, 0, 2, 4, 5, 6, 3 with the text's z.
TEST_F(Surface_Finish_Graphics, SlotsArePlacedRoundTheVInTheirOrder)
{
    const char* texts[] = {"AB", "C", "DEF", "G", "HI", "J", "KL"};
    for (int k = 0; k < 7; ++k) set_text(k, texts[k]);
    record_->text[0]->origin = Vec3{10, 20, 7};
    std::string log;
    ASSERT_EQ(draw(&log), 0);
    const double w = 1.414, h = 1.414;
    struct Expected {
        double x, y;
    };
    // Slots 0 to 2: w + f w - n (the n characters' extent / 1.414), to within single precision.
    const Expected expected[] = {{w - 0.5 * w - 2, 2.5 * h}, {w - 0.5 * w - 1, 1.5 * h},
                                 {w - 2.0 * w - 3, 0.5 * h}, {2.0 * w, 2.5 * h},
                                 {1.5 * w, 1.5 * h},         {2.0 * w, 0.5 * h},
                                 {1.0 * w, 0.5 * h}};
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_EQ(slot(k)->origin_in_use, DIM2_ORIGIN_ABSOLUTE);
        EXPECT_NEAR(slot(k)->origin.x, 10 + expected[k].x, 1e-5);
        EXPECT_NEAR(slot(k)->origin.y, 20 + expected[k].y, 1e-5);
    }
    size_t at = 0;
    for (int k : {1, 0, 2, 4, 5, 6, 3}) {
        const std::string line =
            "INFO : creating text " + std::to_string(k) + " '" + texts[k] + "' at (";
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line;
        at = found;
    }
    EXPECT_TRUE(has(log, "INFO : creating text 3 'G' at (12.828000 23.535000 7.000000)\n"));
}

// Only the non-empty slots move; the others keep their origin and its use.
TEST_F(Surface_Finish_Graphics, EmptySlotsKeepTheirOrigins)
{
    set_text(4, "N8");
    ASSERT_EQ(draw(), 0);
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_EQ(slot(k)->origin_in_use, k == 4 ? DIM2_ORIGIN_ABSOLUTE : DIM2_ORIGIN_RELATIVE);
        if (k != 4) {
            EXPECT_DOUBLE_EQ(slot(k)->origin.x, -100 - k);
        }
    }
}

// A one-character slot ends by the V unless 1.414 w is exact in single precision (its extent
// then equals w and the slot starts half a width left of the V).
TEST_F(Surface_Finish_Graphics, AOneCharacterSlotEndsByTheVUnlessItsWidthIsExactInSingle)
{
    set_text(0, "X");
    set_text(1, "Y");
    slot(1)->params.width = 3 / 1.414; // 1.414 w = 3.0 exactly
    ASSERT_EQ(place_surface_finish_texts(record_), 0);
    EXPECT_NEAR(slot(0)->origin.x, 0.5 * 1.414 - 1, 1e-6);
    EXPECT_DOUBLE_EQ(slot(1)->origin.x, -0.5 * 3);
}

// A slot's text has no room limit: 300 characters place by all 300 and are logged whole.
TEST_F(Surface_Finish_Graphics, ALongSlotTextIsPlacedAndLoggedWhole)
{
    const std::string text(300, 'a');
    set_text(0, text);
    std::string log;
    ASSERT_EQ(draw(&log), 0);
    EXPECT_NEAR(slot(0)->origin.x, 0.707 - 300, 1e-3);
    EXPECT_TRUE(has(log, "INFO : creating text 0 '" + text + "' at ("));
    EXPECT_EQ(surface_finish_slot_text(record_, 0), text);
}

// More sub-texts than slots: the first seven are placed, the rest are left alone; fewer: those
// there are.
TEST_F(Surface_Finish_Graphics, OnlyTheFirstSevenSubTextsAreSlots)
{
    use_record(new_record(12, 10));
    for (int k = 0; k < 10; ++k) set_text(k, "T");
    ASSERT_EQ(draw(), 0);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(slot(k)->origin_in_use, k < 7 ? DIM2_ORIGIN_ABSOLUTE : DIM2_ORIGIN_RELATIVE) << k;
    use_record(new_record(12, 2));
    set_text(1, "T");
    ASSERT_EQ(draw(), 0);
    EXPECT_EQ(slot(1)->origin_in_use, DIM2_ORIGIN_ABSOLUTE);
    EXPECT_EQ(place_surface_finish_texts(nullptr), -1);
}

// A slot's text: the low byte of each code (a byte above 127 stored negative comes back as it
// was), up to a zero; a UTF-8 sub-text's bytes themselves, within its string's room.
TEST_F(Surface_Finish_Graphics, SlotTextsAreTheLowBytesOrTheUtf8Bytes)
{
    set_text(0, "\xE9t\xB0");
    EXPECT_EQ(surface_finish_slot_text(record_, 0), "\xE9t\xB0");
    slot(1)->string->gco_chars = static_cast<int32_t*>(gco_calloc(4, sizeof(int32_t)));
    slot(1)->string->nchars = 4;
    slot(1)->string->gco_chars[0] = 'A' + 256; // low byte 'A'
    slot(1)->string->gco_chars[1] = 'B';
    slot(1)->string->gco_chars[2] = 0;
    slot(1)->string->gco_chars[3] = 'C';
    EXPECT_EQ(surface_finish_slot_text(record_, 1), "AB");
    // UTF-8: 8 bytes of room, the text without its NUL; a full room without one stops at its end.
    GCO_Dim2_Subtext* u = slot(2);
    u->params.font_id = DIM2_FONT_UTF8;
    u->string->gco_chars = static_cast<int32_t*>(gco_calloc(2, sizeof(int32_t)));
    u->string->nchars = 2;
    std::memcpy(u->string->gco_chars, "\xC3\xA9t", 3);
    EXPECT_EQ(surface_finish_slot_text(record_, 2), "\xC3\xA9t");
    std::memcpy(u->string->gco_chars, "12345678", 8);
    EXPECT_EQ(surface_finish_slot_text(record_, 2), "12345678");
    // Absent slots and strings read as empty.
    EXPECT_EQ(surface_finish_slot_text(record_, 7), "");
    EXPECT_EQ(surface_finish_slot_text(record_, -1), "");
    EXPECT_EQ(surface_finish_slot_text(nullptr, 0), "");
    free_dim2_subtext(&record_->text[0]->stxt[3]);
    EXPECT_EQ(surface_finish_slot_text(record_, 3), "");
}

TEST(Surface_Finish_Text_Extent, IsTheLengthTimesTheWidthAndTheHeight)
{
    double out[2] = {-1, -1};
    get_text_extent("abc", 2.0f, 3.5f, out);
    EXPECT_DOUBLE_EQ(out[0], 6.0);
    EXPECT_DOUBLE_EQ(out[1], 3.5);
    get_text_extent("", 2.0f, 1.0f, out);
    EXPECT_DOUBLE_EQ(out[0], 0.0);
    get_text_extent(nullptr, 2.0f, 1.0f, out);
    EXPECT_DOUBLE_EQ(out[0], 0.0);
    // Formed in single precision: one character of 1.414 is 1.414f, not 1.414.
    get_text_extent("x", 1.414f, 1.0f, out);
    EXPECT_EQ(out[0], static_cast<double>(1.414f));
    EXPECT_NE(out[0], 1.414);
}

// --- What the reader takes from the builder.

TEST(Surface_Finish_Codes, EveryNxToleranceTypeHasItsDimensionTolerance)
{
    struct Case {
        int nx, tolerance_type;
    };
    const Case cases[] = {{1, TOL_TYPE_PLUS_MINUS},
                          {2, TOL_TYPE_UPPER_OVER_LOWER},
                          {3, TOL_TYPE_UPPER_OVER_ZERO},
                          {4, TOL_TYPE_ZERO_OVER_LOWER},
                          {5, TOL_TYPE_LIMITS_HIGH_OVER_LOW},
                          {6, TOL_TYPE_LIMITS_LOW_OVER_HIGH},
                          {7, TOL_TYPE_LIMITS_HIGH_LOW},
                          {8, TOL_TYPE_LIMITS_LOW_HIGH},
                          {0, -1},
                          {9, -1},
                          {-1, -1},
                          {13, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(surface_finish_tolerance_type(c.nx), c.tolerance_type) << c.nx;
    // The dimension2 codes as their names say.
    EXPECT_EQ(TOL_TYPE_PLUS_MINUS, 5);
    EXPECT_EQ(TOL_TYPE_LIMITS_LOW_HIGH, 1);
}

TEST(Surface_Finish_Codes, TheEValueIsItsLeadingDecimalNumber)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"0.8", 0.8},  {"0.8 Ra", 0.8}, {"  -1.5e1x", -15}, {".5", 0.5},
                          {"5.", 5},     {"+3", 3},       {"1e", 1},          {"2e+", 2},
                          {"Ra 0.8", 0}, {"", 0},         {".", 0},           {"-", 0},
                          {"inf", 0},    {"nan", 0},      {"0x10", 0},        {"1e999", 0},
                          {"-1e999", 0}, {"1e-999", 0},   {"3,2", 3}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(surface_finish_e_value(c.text), c.value) << c.text;
    EXPECT_DOUBLE_EQ(surface_finish_e_value(nullptr), 0);
}

} // namespace
