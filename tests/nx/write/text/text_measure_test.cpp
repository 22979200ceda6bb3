// Measurement by rendering. The x extent of
// positions and arcs against hand-computed circles (an arc counts its end points, cx + r where it
// passes angle 0 and cx - r where it passes pi). get_ug_text_width on notes of a part: no text,
// a failed enquiry, widths of the stroke font's glyphs, two texts together, nothing drawn, and
// memory refused for the record, the lines and the growth (width as it was, nothing left).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "gco/store/memory/store_memory.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/text_measure.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

constexpr double kPi = std::numbers::pi;
const double kHalfRoot = std::sqrt(0.5);

struct Arc_Case {
    const char* name;
    double start, end;
    double minimum, maximum; // for centre x 5, radius 2
};

// Centre x 5, radius 2: end points at 5 + 2 cos a; the circle's extremes 7 (angle 0) and 3
// (angle pi) where the arc passes them, counter-clockwise from start to end.
const Arc_Case kArcs[] = {
    {"full circle", 0, 2 * kPi, 3, 7},
    {"full circle from pi", kPi, 3 * kPi, 3, 7},
    {"more than a turn", 0, 5 * kPi, 3, 7},
    {"pi/2 to 3pi/2 passes pi only", kPi / 2, 3 * kPi / 2, 3, 5},
    {"0 to pi/2 starts on angle 0", 0, kPi / 2, 5, 7},
    {"pi/4 to 3pi/4 passes neither", kPi / 4, 3 * kPi / 4, 5 - 2 * kHalfRoot, 5 + 2 * kHalfRoot},
    {"3pi/4 to 5pi/4 passes pi", 3 * kPi / 4, 5 * kPi / 4, 3, 5 - 2 * kHalfRoot},
    {"3pi/2 to 5pi/2 passes 2pi", 3 * kPi / 2, 5 * kPi / 2, 5, 7},
    {"7pi/4 to pi/4 wraps through 0", 7 * kPi / 4, kPi / 4, 5 + 2 * kHalfRoot, 7},
    {"-pi/2 to pi/2 passes 0", -kPi / 2, kPi / 2, 5, 7},
    {"pi/2 to 5pi/2 passes pi and 2pi", kPi / 2, 5 * kPi / 2, 3, 7},
    {"3pi/2 to 13pi/4 passes 2pi and 3pi", 3 * kPi / 2, 13 * kPi / 4, 3, 7},
    {"a point at pi/3", kPi / 3, kPi / 3, 6, 6},
};

TEST(Pen_Data_Extent, ArcsCountTheirEndPointsAndTheExtremesTheyPass)
{
    for (const Arc_Case& c : kArcs) {
        SCOPED_TRACE(c.name);
        Pen_Data* p = create_pen_data();
        ASSERT_NE(p, nullptr);
        const double centre[3] = {5, -4, 0};
        ASSERT_EQ(pen_data_add_arc(p, centre, 2, c.start, c.end, nullptr), 0);
        double minimum = 0, maximum = 0;
        pen_data_x_extent(p, &minimum, &maximum);
        EXPECT_NEAR(minimum, c.minimum, 1e-12);
        EXPECT_NEAR(maximum, c.maximum, 1e-12);
        free_pen_data(&p);
    }
}

// Positions count whether the pen drew or moved; an empty record (or none) keeps the starting
// values, whose difference is the -2000000 of a text without strokes.
TEST(Pen_Data_Extent, PositionsAndArcsTogetherAndNothing)
{
    double minimum = 0, maximum = 0;
    pen_data_x_extent(nullptr, &minimum, &maximum);
    EXPECT_EQ(maximum - minimum, -2000000);
    Pen_Data* p = create_pen_data();
    ASSERT_NE(p, nullptr);
    pen_data_x_extent(p, &minimum, &maximum);
    EXPECT_EQ(minimum, 1000000);
    EXPECT_EQ(maximum, -1000000);
    const double moved[3] = {-1.5, 9, 0}, drawn[3] = {4, -9, 0}, centre[3] = {10, 0, 0};
    pen_data_add_point(p, moved, PEN_UP, nullptr);
    pen_data_add_point(p, drawn, PEN_DOWN, nullptr);
    pen_data_x_extent(p, &minimum, &maximum);
    EXPECT_EQ(minimum, -1.5);
    EXPECT_EQ(maximum, 4);
    pen_data_add_arc(p, centre, 1, kPi / 2, 3 * kPi / 2, nullptr); // 9 .. 10
    pen_data_x_extent(p, &minimum, &maximum);
    EXPECT_EQ(minimum, -1.5);
    EXPECT_NEAR(maximum, 10, 1e-12);
    free_pen_data(&p);
}

// A session with a part of notes, every text of size 2.5, aspect 0.6 and gap 0.5: a cell of
// 1.5 and an advance of 1.5 + 0.5 x 2.5 = 2.75 in our stroke font, whose glyphs' ink spans from
// their cell's left edge and never past its right one (a blank and 'O' span it whole).
// Note 2: "OO" at x 0 and again at x 20; 3: no text; 4: "C"; 5: "OO"; 6: three blanks; 7: an
// empty line; 8: 200 'A' (five positions each, past the first capacity); point 1.
class Text_Width : public writer_test::Writer_Test {
protected:
    static std::string note(int id, const std::string& lines, double x = 0)
    {
        return "note_text of=@" + std::to_string(id) +
               " type=1 font=0 origin=" + std::to_string(x) +
               ",0,0 size=2.5 height=2.5 gap=0.5 line_spacing=1 lines=\"" + lines +
               "\" aspect=0.6\n";
    }
    void SetUp() override
    {
        Writer_Test::SetUp();
        const std::string text =
            "QPRT version=1\n"
            "part file_id=\"tw\" units=1 tolerance=0.01 modified=0 next_id=9 objects=8\n"
            "point id=1 at=0,0,0\n"
            "note id=2\n" +
            note(2, "OO") + note(2, "OO", 20) + "note id=3\nnote id=4\n" + note(4, "C") +
            "note id=5\n" + note(5, "OO") + "note id=6\n" + note(6, "   ") + "note id=7\n" +
            note(7, "") + "note id=8\n" + note(8, std::string(200, 'A'));
        std::string message;
        ASSERT_EQ(
            nx_load_part_text(text.data(), text.size(), path("tw.prt").c_str(), &notes_, &message),
            0)
            << message;
        ASSERT_EQ(UF_PART_set_display_part(notes_), 0);
        allocated_ = nx_allocated_count();
    }
    void TearDown() override
    {
        gco_fail_allocations_after(-1);
        nx_clear_faults();
        Writer_Test::TearDown();
    }
    tag_t object(int id) const
    {
        return UF_TAG_ask_tag_of_handle(("tw:" + std::to_string(id)).c_str());
    }
    // The width after the call from a starting value of 123, and what the call wrote.
    std::string measured(tag_t annotation, double* width)
    {
        *width = 123;
        return messages([&] { EXPECT_EQ(get_ug_text_width(annotation, width), 0); });
    }

    tag_t notes_ = NULL_TAG;
    std::size_t allocated_ = 0;
};

// No text: the width as it was, nothing to report; an object that is no note: the enquiry's
// failure reported, the width as it was. With routine tracing the begin line comes first.
TEST_F(Text_Width, WithoutTextsTheWidthStaysAsItWas)
{
    ASSERT_NE(object(3), NULL_TAG);
    double width = 0;
    EXPECT_EQ(measured(object(3), &width), "");
    EXPECT_EQ(width, 123);
    const std::string log = measured(object(1), &width);
    EXPECT_TRUE(writer_test::has(log, "ERROR : UF_DRF_ask_draft_aid_text_info - ")) << log;
    EXPECT_EQ(width, 123);
    nx_write_settings.dev_debug = 1;
    EXPECT_EQ(measured(object(3), &width), "DEBG : Begin get_ug_text_width\n");
    EXPECT_EQ(nx_allocated_count(), allocated_);
}

// No memory for the record, or for the lines copied for the renderer: reported, the width as it
// was, nothing of the session's memory left held.
TEST_F(Text_Width, MemoryRefusedLeavesTheWidthAndNothingHeld)
{
    double width = 0;
    gco_fail_allocations_after(0);
    std::string log = measured(object(2), &width);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(log, "ERROR : no memory for pen_data\n");
    EXPECT_EQ(width, 123);
    // The array of lines, then its first and its second string.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_EQ(nx_inject_faults(("UF_allocate_memory=ifail:" +
                                    std::to_string(NX_status_no_memory) + "@" + std::to_string(n))
                                       .c_str()),
                  0);
        log = measured(object(2), &width);
        nx_clear_faults();
        EXPECT_TRUE(writer_test::has(log, "ERROR : no memory for the lines of a text to render\n"))
            << log;
        EXPECT_EQ(width, 123);
        EXPECT_EQ(nx_allocated_count(), allocated_);
    }
}

// Widths from the stroke font's cells: "OO" 2.75 + 1.5; three blanks 2 x 2.75 + 1.5; "C", an arc
// from 45 to 315 degrees about the cell's middle, passes pi but not 0: from the cell's left edge
// to its end points at 1.5 x (0.5 + 0.5 cos 45). Each text's line on the info channel.
TEST_F(Text_Width, RenderedStrokesGiveTheirExtent)
{
    struct {
        int note;
        double width;
        const char* line;
    } cases[] = {
        {5, 4.25,
         "### OO Numchars 2 height 2.500000 aspect_ratio 0.600000 gap 0.500000 size "
         "2.500000 width 4.250000\n"},
        {6, 7.0, "###     Numchars 3 "},
        {4, 1.5 * (0.5 + 0.5 * kHalfRoot), "### C Numchars 1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        double width = 0;
        const std::string log = measured(object(c.note), &width);
        EXPECT_NEAR(width, c.width, 1e-9);
        EXPECT_TRUE(writer_test::has(log, c.line)) << log;
        EXPECT_EQ(nx_allocated_count(), allocated_);
    }
}

// Two texts, "OO" at x 0 and at x 20, are measured together: 20 + 4.25; the first text's line
// gives its own extent, the second's both. With routine tracing each render is framed.
TEST_F(Text_Width, TwoTextsAreMeasuredTogether)
{
    nx_write_settings.dev_debug = 1;
    double width = 0;
    const std::string log = measured(object(2), &width);
    EXPECT_NEAR(width, 24.25, 1e-9);
    EXPECT_TRUE(writer_test::has(log, "width 4.250000\n")) << log;
    EXPECT_TRUE(writer_test::has(log, "width 24.250000\n")) << log;
    EXPECT_EQ(writer_test::occurrences(log, "DEBG : Begin UF_DRF_render_text\n"), 2) << log;
    EXPECT_EQ(writer_test::occurrences(log, "DEBG : End UF_DRF_render_text [0]\n"), 2) << log;
    EXPECT_EQ(log.rfind("DEBG : End get_ug_text_width [0]\n"),
              log.size() - std::string("DEBG : End get_ug_text_width [0]\n").size())
        << log;
}

// Nothing drawn, from an empty line or from renders that fail (each reported, the next text
// still rendered): the starting maximum less the starting minimum.
TEST_F(Text_Width, NoStrokesGiveMinusTwoMillion)
{
    double width = 0;
    measured(object(7), &width);
    EXPECT_EQ(width, -2000000);
    ASSERT_EQ(
        nx_inject_faults(
            ("UF_DRF_render_text=ifail:" + std::to_string(NX_status_bad_value) + "@1+").c_str()),
        0);
    const std::string log = measured(object(2), &width);
    EXPECT_EQ(writer_test::occurrences(log, "ERROR : UF_DRF_render_text - "), 2) << log;
    EXPECT_EQ(width, -2000000);
    EXPECT_EQ(nx_allocated_count(), allocated_);
}

// The record cannot grow past its first 500 positions: the strokes would be short, so the
// width is left as it was and the loss reported.
TEST_F(Text_Width, StrokesLostForWantOfMemoryLeaveTheWidth)
{
    double width = 0;
    measured(object(8), &width);
    EXPECT_NEAR(width, 199 * 2.75 + 1.5, 1e-9); // 'A' spans its cell
    gco_fail_allocations_after(7);              // the record's own seven, no growth
    const std::string log = measured(object(8), &width);
    gco_fail_allocations_after(-1);
    EXPECT_TRUE(writer_test::has(log, "ERROR : no memory for pen_data: ")) << log;
    EXPECT_EQ(width, 123);
    EXPECT_EQ(nx_allocated_count(), allocated_);
}

} // namespace
