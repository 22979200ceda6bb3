// The loose pieces of an assorted parts object: arcs turned to follow their start by at most a
// full turn, line entries of one or more segments, arrows, and the text rows of a text while
// their maker gives none.
#include "nx/write/dimensions/assorted_sets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/settings.h"
#include "tests/support/progress_capture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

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

// The rows' maker is not built: every text gives none, nothing is appended, and the text is
// reported lost; so is a text whose sub-text list is damaged (the maker is not asked).
TEST(Assorted_Sets, TextWithoutRowsIsReportedLost)
{
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* b = quillon_test::add_block(d, 5, 6, 0);
    quillon_test::add_subtext(b, {'1', '2'});
    b->nlines = 1;
    Gco_char_block2* listless = quillon_test::add_block(d, 5, 6, 0);
    listless->nstxt = 3;
    const Run_Status saved = run_status;
    run_status.write_status = 0;
    quillon_test::Progress_Capture capture;
    Assorted_Sets sets;
    const std::string out = capture.written([&] {
        EXPECT_EQ(add_dim2_text_rows(sets, b, 7, 0, 1, 1, true), -1);
        EXPECT_EQ(add_dim2_text_rows(sets, listless, 7, 1, 0, 0, false), -1);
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
    free_dimension2(&d);
}

} // namespace
