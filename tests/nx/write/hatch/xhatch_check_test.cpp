// The check of an NX crosshatch against the hatch's own lines, the part decided before NX is
// asked: no lines, a model hatch's orientation (the plane found or not; a short row no
// orientation), too few lines in total or per boundary (and which settings count without qex),
// no line long enough for a centre of gravity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "nx/write/hatch/xhatch.h"
#include "nx/write/settings/nx_write_settings.h"
#include "tests/nx/write/hatch/xhatch_fixture.h"

using writer_test::has;
using xhatch_test::Segment;

namespace {

// Hatch lines 1 apart, each 10 long, the first from (1, 1).
std::vector<Segment> lines(int n)
{
    std::vector<Segment> out;
    for (int k = 0; k < n; ++k) out.push_back({1, 1.0 + k, 11, 1.0 + k});
    return out;
}

struct Checked {
    int result;
    std::string out;
};

class Xhatch_Check : public xhatch_test::Xhatch_Test {
protected:
    Checked check(int id)
    {
        Checked c{0, ""};
        c.out =
            messages([&] { c.result = check_xhatch_lines_ug(slots(), block_.num_ents, id, 0); });
        return c;
    }
    void orient(int id, std::vector<double> values)
    {
        ASSERT_EQ(add_named_double_array_attribute(slots(), id, GCO_ATTR_MODEL_XHATCH_ORIENT_CODE,
                                                   "MODEL_XHATCH_ORIENT",
                                                   static_cast<int>(values.size()), values.data()),
                  0);
    }
};

// Without lines there is nothing to compare: -1.
TEST_F(Xhatch_Check, NoLinesRejects)
{
    env("KWL_DEBUG", "1");
    const Checked c = check(hatch(1, GCO_REALM_MODEL, 0, {4}, {}));
    EXPECT_EQ(c.result, -1);
    EXPECT_TRUE(has(c.out, "<INFO> - No lines in original xhatch\n")) << c.out;
}

// Too few lines: 0 unless KWL_NO_XHAT_IF_MIN_LINE (counted without qex for the total, only with
// qex per boundary); KWL_XHAT_MIN_LINES counts only with qex.
TEST_F(Xhatch_Check, TooFewLinesPassUnlessAskedToRefuse)
{
    struct Case {
        const char* what;
        int lines, boundaries;
        bool qex, refuse;
        const char* min_lines;
        int result;
        const char* line;
    } cases[] = {
        {"3 lines", 3, 1, false, false, nullptr, 0,
         "Insufficient Xhatch lines (3) to perform C of G check\n"},
        {"3 lines, refused", 3, 1, false, true, nullptr, -1,
         "Insufficient Xhatch lines (3) to perform"},
        {"3 lines, a minimum of 2 without qex", 3, 1, false, false, "2", 0,
         "Insufficient Xhatch lines (3)"},
        {"6 lines on 2 boundaries", 6, 2, false, true, nullptr, 0,
         "Insufficient Xhatch lines (6) to perform C of G check across 2 boundaries\n"},
        {"6 lines on 2 boundaries, qex", 6, 2, true, true, nullptr, -1, "across 2 boundaries"},
        {"10 lines on 2 boundaries, qex", 10, 2, true, true, nullptr, 0, "Unable to calc"},
    };
    for (const Case& c : cases) {
        unsetenv("KWL_NO_XHAT_IF_MIN_LINE");
        unsetenv("KWL_XHAT_MIN_LINES");
        if (c.refuse) setenv("KWL_NO_XHAT_IF_MIN_LINE", "1", 1);
        if (c.min_lines != nullptr) setenv("KWL_XHAT_MIN_LINES", c.min_lines, 1);
        read_nx_write_environment();
        nx_write_settings.qex = c.qex ? 1 : 0;
        std::vector<Segment> l = lines(c.lines);
        // The last case has only zero-length lines: it gets past the counts and no further.
        if (c.lines == 10)
            for (Segment& s : l) s.x1 = s.x0;
        const Checked got =
            check(hatch(1, GCO_REALM_MODEL, 0, std::vector<int>(c.boundaries, 4), l));
        EXPECT_EQ(got.result, c.result) << c.what << got.out;
        EXPECT_TRUE(has(got.out, c.line)) << c.what << got.out;
    }
    nx_write_settings.qex = 0;
}

// With qex, KWL_XHAT_MIN_LINES 2 lets three lines through to NX (a crosshatch tag 0 is no
// crosshatch: NX's refusal rejects).
TEST_F(Xhatch_Check, TheMinimumCountsWithQex)
{
    setenv("KWL_XHAT_MIN_LINES", "2", 1);
    read_nx_write_environment();
    nx_write_settings.qex = 1;
    const Checked got = check(hatch(1, GCO_REALM_MODEL, 0, {4}, lines(3)));
    nx_write_settings.qex = 0;
    EXPECT_NE(got.result, 0) << got.out;
    EXPECT_FALSE(has(got.out, "Insufficient")) << got.out;
    EXPECT_TRUE(has(got.out, "<DIM_INFO> - Max Xhatch line length = 10.000000, Min len = "
                             "0.100000\n"))
        << got.out;
}

// A model hatch's lines turned by its orientation: the plane is the first axis on which both
// ends of the first line are 0 (here y, by a turn about x); a turn that leaves no axis at 0
// rejects with a warning; a row of nine values is no orientation (it is never read past).
TEST_F(Xhatch_Check, TheOrientationGivesThePlaneOfTheLines)
{
    env("KWL_DEBUG", "1");
    const int about_x = hatch(1, GCO_REALM_MODEL, 0, {4}, lines(3));
    orient(about_x, {1, 0, 0, 0, 0, -1, 0, 1, 0, 5});
    const Checked found = check(about_x);
    EXPECT_EQ(found.result, 0) << found.out;
    EXPECT_TRUE(has(found.out, "<INFO> - XY plane for model xhatch line = 1\n")) << found.out;

    const int tilted = hatch(1, GCO_REALM_MODEL, 0, {4}, lines(3));
    const double c = std::sqrt(0.5);
    orient(tilted, {c, 0, c, 0, c, c, -c, -c, c, 0});
    const Checked none = check(tilted);
    EXPECT_EQ(none.result, -1);
    EXPECT_TRUE(has(none.out, "<Warning> - Unable to find XY plane for model xhatch line create\n"))
        << none.out;

    const int short_row = hatch(1, GCO_REALM_MODEL, 0, {4}, lines(3));
    orient(short_row, {c, 0, c, 0, c, c, -c, -c, c});
    const Checked absent = check(short_row);
    EXPECT_EQ(absent.result, 0) << absent.out;
    EXPECT_FALSE(has(absent.out, "XY plane")) << absent.out;

    // A drawing hatch's orientation is not looked at.
    const int drawn = hatch(1, GCO_REALM_DRAWING, 1, {4}, lines(3));
    orient(drawn, {c, 0, c, 0, c, c, -c, -c, c, 0});
    EXPECT_EQ(check(drawn).result, 0);
}

// Copies of hatch lines: every line copied, null entries kept null, and freed.
TEST(Xhatch_Line_Copies, CopyEveryLineAndKeepNullEntries)
{
    Xhatch_Line a{{1, 2}, {3, 4}};
    Xhatch_Line* table[3] = {&a, nullptr, &a};
    Xhatch_Line** copy = copy_xhatch_lines(3, table);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy[0], &a);
    EXPECT_EQ(copy[0]->end.y, 4);
    EXPECT_EQ(copy[1], nullptr);
    EXPECT_EQ(copy[2]->start.x, 1);
    free_xhatch_lines(3, copy);
    EXPECT_EQ(copy_xhatch_lines(0, table), nullptr);
    free_xhatch_lines(0, nullptr);
}

} // namespace
