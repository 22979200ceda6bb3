// The loose pieces of an assorted parts object: arcs turned to follow their start by at most a
// full turn, line entries of one or more segments, arrows, and the text rows of a text at their
// origins (none for a damaged text).
#include "nx/write/dimensions/assorted_sets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/settings.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using writer_test::has;

constexpr double PI = std::numbers::pi;
constexpr double TURN = 2 * PI;
constexpr double DEG = PI / 180;

double end_of_arc(double start, double end)
{
    Assorted_Sets sets;
    add_assorted_arc(sets, 0, 0, 1, start, end);
    EXPECT_EQ(sets.arcs.size(), static_cast<size_t>(NX_ASSORT_ARC_VALUES));
    return sets.arcs.size() == NX_ASSORT_ARC_VALUES ? sets.arcs[4] : -999;
}

TEST(Assorted_Sets, ArcEndsFollowTheirStartByAtMostATurn)
{
    struct Case {
        const char* what;
        double start, end, expected;
    } cases[] = {
        {"350 to 10 degrees: a turn added", 350 * DEG, 10 * DEG, 10 * DEG + TURN},
        {"end just behind the start", 1.0, 0.5, 0.5 + TURN},
        {"over two turns behind", 0.0, -2 * TURN - 1.0, TURN - 1.0},
        {"forward sweep kept", 0.2, 3.0, 3.0},
        {"zero sweep kept", 1.0, 1.0, 1.0},
        {"exactly a full turn kept", 0.5, 0.5 + TURN, 0.5 + TURN},
        {"a sweep over a turn: a full circle", 1.0, 1.0 + 3 * PI, 1.0 + TURN},
        {"far past a turn", -2.0, 40.0, -2.0 + TURN},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(end_of_arc(c.start, c.end), c.expected, 1e-12) << c.what;
    // The common case is exact: one turn added to the given end.
    EXPECT_EQ(end_of_arc(350 * DEG, 10 * DEG), 10 * DEG + TURN);
}

TEST(Assorted_Sets, ArcValuesKeepTheirOrder)
{
    Assorted_Sets sets;
    add_assorted_arc(sets, 3, 4, 5, 0.25, 0.5);
    add_assorted_arc(sets, -1, -2, 0.5, 6.1, 0.2);
    const std::vector<double> expected = {3, 4, 5, 0.25, 0.5, -1, -2, 0.5, 6.1, 0.2 + TURN};
    ASSERT_EQ(sets.arcs.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(sets.arcs[k], expected[k], 1e-15) << k;
}

// Hostile angles end: a far-off end is never walked a turn at a time (1e300 would never
// move), and angles that are not finite are passed as they are.
TEST(Assorted_Sets, FarOrNonFiniteArcAnglesEndAtOnce)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double far = end_of_arc(0.0, -1e12);
    EXPECT_GE(far, 0.0);
    EXPECT_LE(far, TURN);
    EXPECT_TRUE(std::isfinite(end_of_arc(1e300, -1e300)));
    // Whole turns of an end 1e300 behind round away: it must still end within a turn after
    // its start, never behind it.
    for (double start : {0.0, 1.0, -3.0}) {
        const double end = end_of_arc(start, -1e300);
        EXPECT_GE(end, start) << start;
        EXPECT_LE(end, start + TURN) << start;
    }
    EXPECT_EQ(end_of_arc(0.0, -3 * TURN), 0.0) << "whole turns behind: no sweep";
    EXPECT_EQ(end_of_arc(0.0, -inf), -inf);
    EXPECT_EQ(end_of_arc(nan, 1.0), 1.0);
    EXPECT_TRUE(std::isnan(end_of_arc(0.0, nan)));
}

TEST(Assorted_Sets, LinesArePolylinesOfSegments)
{
    Assorted_Sets sets;
    add_assorted_line(sets, 1, 2, 3, 4);
    const double xy[] = {0, 0, 10, 0, 10, 5};
    add_assorted_polyline(sets, xy, 3);
    const double one[] = {7, 7};
    add_assorted_polyline(sets, one, 1); // a point is no line
    add_assorted_polyline(sets, nullptr, 4);
    EXPECT_EQ(sets.line_segments, (std::vector<int>{1, 2}));
    EXPECT_EQ(sets.lines, (std::vector<double>{1, 2, 3, 4, 0, 0, 10, 0, 10, 0, 10, 5}));
}

TEST(Assorted_Sets, ArrowsKeepTypeAndPlace)
{
    Assorted_Sets sets;
    add_assorted_arrow(sets, NX_ARROWHEAD_OPEN, 1, 2, PI / 2);
    add_assorted_arrow(sets, NX_ARROWHEAD_DOT, -3, 4, 0);
    EXPECT_EQ(sets.arrow_types, (std::vector<int>{NX_ARROWHEAD_OPEN, NX_ARROWHEAD_DOT}));
    EXPECT_EQ(sets.arrows, (std::vector<double>{1, 2, PI / 2, -3, 4, 0}));
}

// A text that cannot be read gives no rows: nothing is appended, and the text is reported lost
// (the maker is not asked).
TEST(Assorted_Sets, DamagedTextIsReportedLost)
{
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* listless = quillon_test::add_block(d, 5, 6, 0);
    listless->nstxt = 3;
    Gco_char_block2* holed = quillon_test::add_block(d, 5, 6, 0);
    quillon_test::add_subtext(holed, {'1'});
    quillon_test::add_subtext(holed, {'2'});
    GCO_Dim2_Subtext* kept = holed->stxt[1];
    holed->stxt[1] = nullptr;
    const Run_Status saved = run_status;
    run_status.write_status = 0;
    quillon_test::Progress_Capture capture;
    Assorted_Sets sets;
    const std::string out = capture.written([&] {
        EXPECT_EQ(add_dim2_text_rows(sets, listless, 7, 0, 0, 0, false), -1);
        EXPECT_EQ(add_dim2_text_rows(sets, holed, 7, 1, 0, 0, false), -1);
        EXPECT_EQ(add_dim2_text_rows(sets, nullptr, 7, 2, 0, 0, false), -1);
    });
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    run_status = saved;
    for (int k = 0; k < 3; ++k) {
        const std::string line = "Error - No text rows for text " + std::to_string(k) +
                                 " of dimension 7 - text left out\n";
        EXPECT_NE(out.find(line), std::string::npos) << k << out;
    }
    EXPECT_TRUE(sets.texts.empty());
    EXPECT_TRUE(sets.text_origins.empty());
    listless->nstxt = 0;
    holed->stxt[1] = kept;
    free_dimension2(&d);
}

class Assorted_Text_Rows : public writer_test::Writer_Test {
protected:
    // The drafting-aid font the sub-texts below map to, so that their rows hold no font code.
    static void prefer_mapped_font()
    {
        int mpi[NX_DRF_INTEGER_PREFERENCES];
        double mpr[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
        mpi[DRF_AID_TEXT.integer_base + DRF_KIND_FONT] = MAPPED_FONT;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, radius, diameter), 0);
    }
    static constexpr int MAPPED_FONT = 2;

    static GCO_Dim2_Subtext* subtext(Gco_char_block2* b, std::initializer_list<int32_t> codes,
                                     int nline, int origin_in_use, double x = 0, double y = 0)
    {
        GCO_Dim2_Subtext* s = quillon_test::add_subtext(b, codes);
        s->nline = nline;
        s->origin_in_use = origin_in_use;
        s->origin = {x, y};
        s->params.height = 2;
        s->params.width = 1;
        s->params.line_spacing = 1;
        s->params.text_density = 1;
        return s;
    }
};

// Each row of a text becomes a string at its own origin, the drawing offset taken off; a null
// row (an empty absolute sub-text) is a single blank, traced.
TEST_F(Assorted_Text_Rows, RowsAreStringsAtTheirOrigins)
{
    prefer_mapped_font();
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* lines = quillon_test::add_block(d, 5, 6, 0);
    subtext(lines, {'1', '2'}, 0, DIM2_ORIGIN_RELATIVE);
    subtext(lines, {'3'}, 1, DIM2_ORIGIN_RELATIVE);
    Gco_char_block2* placed = quillon_test::add_block(d, 0, 0, 0);
    subtext(placed, {}, 0, DIM2_ORIGIN_ABSOLUTE, 20, 30);
    subtext(placed, {'9'}, 0, DIM2_ORIGIN_ABSOLUTE, 40, 50);
    Assorted_Sets sets;
    const std::string out = messages([&] {
        EXPECT_EQ(add_dim2_text_rows(sets, lines, 7, 0, 1, 1, true), 0);
        EXPECT_EQ(add_dim2_text_rows(sets, placed, 7, 1, 1, 1, true), 0);
    });
    EXPECT_EQ(sets.texts, (std::vector<std::string>{"12", "3", " ", "9"}));
    // Two rows of height 2 stack down from (5 - 1, 6 - 1) + 4; the absolute rows sit at their
    // own origins less the offset.
    EXPECT_EQ(sets.text_origins, (std::vector<double>{4, 7, 4, 5, 19, 29, 39, 49}));
    EXPECT_TRUE(has(out, "<DEBUG> - NULL stxt at pos 0 in text[1]\n")) << out;
    EXPECT_EQ(run_status.write_status, 0);
    free_dimension2(&d);
}

} // namespace
