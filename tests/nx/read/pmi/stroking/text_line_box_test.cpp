// The first line of a drafting aid's first text as NX strokes it: the x and y extent of the
// captured positions (arcs not counted), the other lines never rendered, the answers that give no
// rectangle, an aid without texts, memory that runs out anywhere, and the log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/stroking/text_line_box.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/store_allocations.h"

using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr double kTol = 1e-9;
constexpr double kUntouched = -123.0;
// The notes' text: size 3.5, square cells, a gap of a quarter of the size.
constexpr double kSize = 3.5, kAspect = 1, kGap = 0.25;

class Text_Line_Box : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = "", d[NX_DRF_SYMBOL_BUFSIZE] = "";
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        mpr[DRF_AID_TEXT.real_base + DRF_KIND_SIZE] = kSize;
        mpr[DRF_AID_TEXT.real_base + DRF_KIND_ASPECT] = kAspect;
        mpr[DRF_AID_TEXT.real_base + DRF_KIND_GAP] = kGap;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
    }
    void TearDown() override
    {
        gco_fail_allocations_after(-1);
        nx_clear_faults();
        Reader_Filter_Test::TearDown();
    }
    tag_t note(std::vector<std::string> lines)
    {
        std::vector<char*> p;
        for (std::string& l : lines) p.push_back(l.data());
        const double o[3] = {10, 20, 0};
        tag_t n = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(static_cast<int>(p.size()), p.data(), o, 0, &n), 0);
        return n;
    }
    int measure(tag_t tag, std::string* log = nullptr)
    {
        length_ = height_ = kUntouched;
        int answer = 0;
        const std::string written =
            messages([&] { answer = get_text_line0_box_size(tag, &length_, &height_); });
        if (log != nullptr) *log = written;
        return answer;
    }
    double length_ = kUntouched, height_ = kUntouched;
};

// "A" spans its cell (x 0..1, y 0..1 of the size); "B" too; the second glyph starts one cell
// plus the gap on: "AB" is 3.5 + 0.875 + 3.5 long and 3.5 high wherever the note stands. The
// lines after the first are wider and lie lower: measured, they would show.
TEST_F(Text_Line_Box, TheFirstLineAloneIsMeasuredByItsPositions)
{
    const double ab = kSize + kGap * kSize + kSize;
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        double length, height;
    } cases[] = {
        {"AB", {"AB"}, ab, kSize},
        {"three lines", {"AB", "ABABABAB", "AAAAAAAAAAAA"}, ab, kSize},
        {"A", {"A"}, kSize, kSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(measure(note(c.lines)), 0);
        EXPECT_NEAR(length_, c.length, kTol);
        EXPECT_NEAR(height_, c.height, kTol);
    }
}

// No rectangle: nothing stroked (an empty line, a blank whose moves lie on the baseline), arcs
// only ("O" is a circle), a horizontal run ("_") or a vertical one ("|" ... "."'s stroke). Both
// values stay as they were.
TEST_F(Text_Line_Box, PositionsThatSpanNoRectangleGiveMinusOne)
{
    struct Case {
        const char* name;
        std::string line;
    } cases[] = {
        {"empty", ""}, {"blank", " "}, {"arcs only", "O"}, {"horizontal", "_"}, {"vertical", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log;
        EXPECT_EQ(measure(note({c.line}), &log), -1);
        EXPECT_EQ(length_, kUntouched);
        EXPECT_EQ(height_, kUntouched);
        EXPECT_NE(log.find("INFO :    Line 0, text = '" + c.line +
                           "' (len=" + std::to_string(c.line.size()) + ")\n"),
                  std::string::npos)
            << log;
    }
}

// An object without texts, and a refused text query: the error line with NX's type and subtype,
// the trace's end with -1, nothing rendered.
TEST_F(Text_Line_Box, AnAidWithoutReadableTextGivesMinusOne)
{
    nx_reader_environment.routine_tracing = true;
    const tag_t l = line(0, 0, 0, 1, 0, 0);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(l, &type, &subtype), 0);
    std::string log;
    EXPECT_EQ(measure(l, &log), -1);
    EXPECT_NE(log.find("Error - unsupported draft aid text type " + std::to_string(type) + ", " +
                       std::to_string(subtype) + "\n" +
                       "DEBG : End get_text_line0_box_size [-1]\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("UF_DRF_render_text"), std::string::npos) << log;

    const tag_t n = note({"AB"});
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_draft_aid_text_info=ifail:947004@1"), 0);
    EXPECT_EQ(measure(n, &log), -1);
    EXPECT_EQ(length_, kUntouched);
    EXPECT_NE(log.find("ERROR : calling UF_DRF_ask_draft_aid_text_info - "), std::string::npos)
        << log;
    EXPECT_NE(log.find("Error - unsupported draft aid text type 25, 1\n"), std::string::npos)
        << log;
    nx_clear_faults();
    EXPECT_EQ(get_text_line0_box_size(n, nullptr, &height_), -1);
    EXPECT_EQ(get_text_line0_box_size(n, &length_, nullptr), -1);
}

// A long line grows the pen record past its first room. Memory refused at any allocation of the
// store or of NX's line copy never gives a size: a short record would measure a short line.
TEST_F(Text_Line_Box, MemoryThatRunsOutAnywhereGivesNoSize)
{
    const tag_t n = note({std::string(120, 'A')});
    const long used = quillon_test::store_allocations_made([&] { measure(n); });
    ASSERT_GT(used, 7) << "the record must grow";
    for (long allowed = 0; allowed < used; ++allowed) {
        SCOPED_TRACE(allowed);
        EXPECT_EQ(quillon_test::with_store_allocations(allowed, [&] { return measure(n); }), -1);
        EXPECT_EQ(length_, kUntouched);
    }
    for (int call = 1; call <= 2; ++call) {
        SCOPED_TRACE(call);
        ASSERT_EQ(
            nx_inject_faults(("UF_allocate_memory=ifail:" + std::to_string(NX_status_no_memory) +
                              "@" + std::to_string(call))
                                 .c_str()),
            0);
        std::string log;
        EXPECT_EQ(measure(n, &log), -1);
        EXPECT_NE(log.find("ERROR : no memory to measure the first text line of tag "),
                  std::string::npos)
            << log;
        nx_clear_faults();
    }
    EXPECT_EQ(measure(n), 0);
    EXPECT_NEAR(length_, 119 * (kSize + kGap * kSize) + kSize, 1e-6);
}

// The log on the debug channel in order ("A" is 5 positions, "B" 12); the render's frame only above debug level 5, the
// routine's traces only with tracing.
TEST_F(Text_Line_Box, TheLogFramesTheRenderAndListsTheRecord)
{
    const tag_t n = note({"AB", "CD"});
    nx_reader_environment.routine_tracing = true;
    nx_reader_environment.debug_level = 6;
    std::string log;
    ASSERT_EQ(measure(n, &log), 0);
    const std::vector<std::string> in_order = {
        "DEBG : Begin get_text_line0_box_size\n",
        "INFO : draft aid tag " + std::to_string(n) + ", type 25, subtype 1\n",
        "INFO :   Text 0, num_lines of text = 2, org (10.000000 20.000000 0.000000), type = ",
        "INFO :    Line 0, text = 'AB' (len=2)\n",
        "INFO : Start render info >>>>\n",
        "DEBG : Begin UF_DRF_render_text\n",
        "DEBG : End UF_DRF_render_text [0]\n",
        "INFO : End render info >>>>\n",
        "INFO :  No of points stored = 17, (alloc'd = 500)\n",
        "    loc[0] = 10.000000 20.000000 0.000000, (Pen = 0)\n",
        "INFO :  No of arcs stored = 0, (alloc'd = 100)\n",
        "DEBG : End get_text_line0_box_size [0]\n",
    };
    size_t at = 0;
    for (const std::string& line : in_order) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n--- in ---\n" << log;
        at = found + line.size();
    }

    nx_reader_environment.routine_tracing = false;
    nx_reader_environment.debug_level = 5;
    ASSERT_EQ(measure(n, &log), 0);
    EXPECT_EQ(log.find("DEBG"), std::string::npos) << log;
    EXPECT_EQ(log.find("render info"), std::string::npos) << log;
    EXPECT_NE(log.find("INFO :  No of points stored = 17"), std::string::npos) << log;
}

} // namespace
