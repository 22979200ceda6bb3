// The cross hatch writer against the stand-in's crosshatches: a hatch made associatively and
// checked against its own lines, the line-count and centre-of-gravity tests both ways, a square's
// sides given out of order, a drawing hatch in its drawing's coordinates, and NX's refusals
// ending in the assorted parts fallback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/write/hatch/xhatch.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/write/hatch/xhatch_fixture.h"

using writer_test::has;
using xhatch_test::hatch_lines_45;
using xhatch_test::PI;
using xhatch_test::Segment;
using xhatch_test::square;

namespace {

class Crosshatch : public xhatch_test::Xhatch_Test {
protected:
    // The number of hatch segments NX made for the crosshatch.
    static int segments_of(tag_t hatch)
    {
        const int mask[NX_ANN_MASK_SIZE] = {1, 0, 0, 0};
        int cycle = 0, total = 0;
        do {
            int data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
            double origin[3] = {0, 0, 0}, radius_angle = 0;
            if (UF_DRF_ask_ann_data(&hatch, mask, &cycle, data, &type, &form, &segments, origin,
                                    &radius_angle) != 0)
                return -1;
            if (cycle != 0) total += segments;
        } while (cycle != 0);
        return total;
    }
    // A model hatch on the square of side 100 at 45 degrees, distance 5, with the hatch lines
    // given.
    int square_hatch(const std::vector<Segment>& lines)
    {
        const int id = hatch(2, GCO_REALM_MODEL, 0, {4}, lines, PI / 4, 5);
        graphics(id, square(0, 0, 100));
        return id;
    }
};

// The square's own lines (29 of them, centred on it) agree: the crosshatch is the result, made
// with the hatch's preferences, free of any view, the part back in its drawing state.
TEST_F(Crosshatch, AHatchThatAgreesIsMadeAssociatively)
{
    const std::vector<Segment> lines = hatch_lines_45(0, 0, 100, 5);
    ASSERT_EQ(lines.size(), 29u);
    sheet();
    const Written w = write(square_hatch(lines));
    EXPECT_EQ(w.result, 0) << w.out;
    ASSERT_NE(w.tag, NULL_TAG);
    EXPECT_EQ(object_subtype(w.tag), UF_draft_crosshatch_subtype) << w.out;
    EXPECT_EQ(segments_of(w.tag), 29);
    EXPECT_FALSE(has(w.out, "Potential Xhatch problem")) << w.out;
    EXPECT_FALSE(has(w.out, "Assorted Parts")) << w.out;
    int state = 0, dependent = -1;
    char view_name[UF_OBJ_NAME_BUFSIZE] = {};
    ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
    EXPECT_EQ(state, NX_DISPLAY_STATE_DRAWING);
    ASSERT_EQ(uc6409(w.tag, &dependent, view_name), 0);
    EXPECT_EQ(dependent, 0) << view_name;
    const Preferences p = preferences();
    EXPECT_EQ(p.mpi[NX_DRF_MPI_CROSSHATCH_MATERIAL], 2);
    EXPECT_EQ(p.mpr[NX_DRF_MPR_CROSSHATCH_ANGLE], 45);
}

// Twenty hatch lines, ten across each of two places, symmetric about (cx, cy): their centre of
// gravity is there.
std::vector<Segment> twenty_lines(double cx, double cy)
{
    std::vector<Segment> out;
    for (int i = 0; i < 10; ++i) {
        const double y = cy + (i - 4.5) * 2;
        out.push_back({cx - 45, y, cx - 15, y});
        out.push_back({cx + 15, y, cx + 45, y});
    }
    return out;
}

// Twenty hatch lines against NX's 18 pass (a difference of 2 is within 0.15 x 20); against 16
// the problem is only said, unless KW_XHAT_NLINE_DIFF_FAC (with qex) makes it a rejection.
// Two squares side by side, hatched across at 0 degrees every 4.5 from their box's centre, give
// 9 lines of two pieces; four squares two by two every 4.4, 8 lines of two pieces.
TEST_F(Crosshatch, TheLineCountsMayDifferByAFraction)
{
    struct Case {
        const char* what;
        std::vector<Segment> sides;
        int boundaries;
        double distance, cx, cy;
        const char* factor;
        bool qex;
        int nx_lines;
        bool potential, rejected;
    };
    std::vector<Segment> two = square(0, 0, 40), second = square(60, 0, 40);
    two.insert(two.end(), second.begin(), second.end());
    std::vector<Segment> four = two, upper = square(0, 30, 40), upper_right = square(60, 30, 40);
    for (Segment& s : four) s.y0 = s.y0 / 2, s.y1 = s.y1 / 2;
    for (Segment& s : upper) s.y0 = 30 + (s.y0 - 30) / 2, s.y1 = 30 + (s.y1 - 30) / 2;
    for (Segment& s : upper_right) s.y0 = 30 + (s.y0 - 30) / 2, s.y1 = 30 + (s.y1 - 30) / 2;
    four.insert(four.end(), upper.begin(), upper.end());
    four.insert(four.end(), upper_right.begin(), upper_right.end());
    const Case cases[] = {
        {"20 against 18", two, 2, 4.5, 50, 20, nullptr, false, 18, false, false},
        {"20 against 16", four, 4, 4.4, 50, 25, nullptr, false, 16, true, false},
        {"20 against 16, factor without qex", four, 4, 4.4, 50, 25, "0.15", false, 16, true, false},
        {"20 against 16, factor with qex", four, 4, 4.4, 50, 25, "0.15", true, 16, false, true},
        {"20 against 18, factor with qex", two, 2, 4.5, 50, 20, "0.15", true, 18, false, false},
    };
    for (const Case& c : cases) {
        unsetenv("KW_XHAT_NLINE_DIFF_FAC");
        if (c.factor != nullptr) setenv("KW_XHAT_NLINE_DIFF_FAC", c.factor, 1);
        read_nx_write_environment();
        nx_write_settings.qex = c.qex ? 1 : 0;
        const int id = hatch(2, GCO_REALM_MODEL, 0, std::vector<int>(c.boundaries, 4),
                             twenty_lines(c.cx, c.cy), 0, c.distance);
        graphics(id, c.sides);
        const Written w = write(id);
        EXPECT_EQ(w.result, 0) << c.what << w.out;
        const std::string counts = "<DIM_INFO> - Original nlines in xhatch = 20, New nlines = " +
                                   std::to_string(c.nx_lines) + "\n";
        EXPECT_EQ(has(w.out, "<DIM_INFO> - Potential Xhatch problem\n" + counts), c.potential)
            << c.what << w.out;
        EXPECT_EQ(has(w.out, "<DIM_INFO> - Error - Xhatch inconsistency\n" + counts), c.rejected)
            << c.what << w.out;
        EXPECT_EQ(object_subtype(w.tag),
                  c.rejected ? UF_dim_assorted_parts_subtype : UF_draft_crosshatch_subtype)
            << c.what;
        if (!c.rejected) {
            EXPECT_EQ(segments_of(w.tag), c.nx_lines) << c.what;
        }
    }
    nx_write_settings.qex = 0;
}

// The centres of gravity: the square's own lines moved by a shift. Within the tolerance (half
// the distance, 2.5) they pass; beyond it only inside the box about the hatch's centre (half the
// middle line, 70.7, by default); a box smaller than the tolerance is no box. The qex settings
// change the fractions, or skip the test.
TEST_F(Crosshatch, TheCentresOfGravityAgreeWithinTheToleranceOrTheBox)
{
    struct Case {
        const char* what;
        double shift;
        std::vector<std::pair<const char*, const char*>> settings; // with qex
        bool passes;
        const char* line;
    } cases[] = {
        {"within the tolerance", 2, {}, true, ""},
        {"inside the default box", 10, {}, true, "<DIM_INFO> - C of G within box limits\n"},
        {"no box",
         10,
         {{"KWL_XHAT_BOX_LENGTH", "0.01"}},
         false,
         "<DIM_INFO> - Error - Centre of Xhatch inconsistency\n"},
        {"outside a small box",
         10,
         {{"KWL_XHAT_BOX_LENGTH", "0.05"}},
         false,
         "<DIM_INFO> - Box limits ("},
        {"inside a small box",
         5,
         {{"KWL_XHAT_BOX_LENGTH", "0.05"}},
         true,
         "<DIM_INFO> - C of G within box limits\n"},
        {"a wider tolerance",
         10,
         {{"KWL_XHAT_BOX_LENGTH", "0.01"}, {"KWL_XHAT_OFFSET_TOL", "3"}},
         true,
         ""},
        {"the test skipped",
         10,
         {{"KWL_XHAT_BOX_LENGTH", "0.01"}, {"KWL_IGNORE_XHAT_TOL", "1"}},
         true,
         ""},
    };
    env("KWL_DEBUG", "1");
    for (const Case& c : cases) {
        for (const char* v : variables) unsetenv(v);
        for (const auto& [name, value] : c.settings) setenv(name, value, 1);
        read_nx_write_environment();
        nx_write_settings.qex = c.settings.empty() ? 0 : 1;
        std::vector<Segment> lines = hatch_lines_45(0, 0, 100, 5);
        for (Segment& s : lines) s.x0 += c.shift, s.x1 += c.shift;
        const Written w = write(square_hatch(lines));
        EXPECT_EQ(w.result, 0) << c.what << w.out;
        EXPECT_EQ(object_subtype(w.tag),
                  c.passes ? UF_draft_crosshatch_subtype : UF_dim_assorted_parts_subtype)
            << c.what << w.out;
        EXPECT_TRUE(has(w.out, c.line)) << c.what << w.out;
        if (!c.passes) {
            EXPECT_TRUE(has(w.out, "<DIM_INFO> - deleting incorrect crosshatch ")) << c.what;
        }
    }
    nx_write_settings.qex = 0;
}

// Boundary entities: a square's sides written in the order 1, 3, 2, 4 are put in order before
// NX (which takes a chain only in order) is asked; three sides are closed by a blanked line that
// joins the boundary; two sides apart by two lines, which both join it.
TEST_F(Crosshatch, EntityBoundariesArePutInOrderAndClosed)
{
    const std::vector<Segment> s = square(0, 0, 100);
    const int a = curve(s[0]), b = curve(s[1]), c = curve(s[2]), d = curve(s[3]);
    const std::vector<Segment> lines = hatch_lines_45(0, 0, 100, 5);
    const int shuffled = hatch(2, GCO_REALM_MODEL, 0, {4}, lines, PI / 4, 5);
    entities(shuffled, {slot(a).he_id, slot(c).he_id, slot(b).he_id, slot(d).he_id});
    const Written w = write(shuffled);
    EXPECT_EQ(w.result, 0) << w.out;
    EXPECT_EQ(object_subtype(w.tag), UF_draft_crosshatch_subtype) << w.out;

    const int open = hatch(2, GCO_REALM_MODEL, 0, {3}, lines, PI / 4, 5);
    entities(open, {slot(a).he_id, slot(b).he_id, slot(c).he_id});
    const Written o = write(open);
    EXPECT_EQ(o.result, 0) << o.out;
    EXPECT_EQ(object_subtype(o.tag), UF_draft_crosshatch_subtype) << o.out;
    EXPECT_TRUE(has(o.out, " created to close xhatch boundary\n")) << o.out;
    EXPECT_EQ(x(open)->nents, 3) << "the record keeps its own entities";

    // Two opposite sides: a line at each pair of ends, the nearest between them, make one chain.
    const int pair = hatch(2, GCO_REALM_MODEL, 0, {2}, lines, PI / 4, 5);
    entities(pair, {slot(a).he_id, slot(c).he_id});
    const Written p = write(pair);
    EXPECT_EQ(p.result, 0) << p.out;
    EXPECT_EQ(object_subtype(p.tag), UF_draft_crosshatch_subtype) << p.out;
    EXPECT_EQ(writer_test::occurrences(p.out, " created to close xhatch boundary\n"), 2) << p.out;
}

// A drawing hatch: its boundary and NX's hatch in the drawing's coordinates (less its corner),
// its lines compared in the same coordinates (a box too small to cover the corner's shift).
TEST_F(Crosshatch, ADrawingHatchIsComparedInTheDrawingsCoordinates)
{
    sheet();
    setenv("KWL_XHAT_BOX_LENGTH", "0.01", 1);
    read_nx_write_environment();
    nx_write_settings.qex = 1;
    const double x0 = 100 + xhatch_test::CORNER_X, y0 = 100 + xhatch_test::CORNER_Y;
    const int id = hatch(2, GCO_REALM_DRAWING, xhatch_test::SHEET_NUMBER, {4},
                         hatch_lines_45(x0, y0, 100, 5), PI / 4, 5);
    graphics(id, square(x0, y0, 100));
    const Written w = write(id);
    nx_write_settings.qex = 0;
    EXPECT_EQ(w.result, 0) << w.out;
    EXPECT_EQ(object_subtype(w.tag), UF_draft_crosshatch_subtype) << w.out;
}

// NX's refusals: a crosshatch it will not make is said with its message; a hatch segment it
// cannot give back rejects the crosshatch. Both end as assorted parts.
TEST_F(Crosshatch, NxRefusalsEndInTheFallback)
{
    const std::vector<Segment> lines = hatch_lines_45(0, 0, 100, 5);
    ASSERT_EQ(nx_inject_faults("UF_DRF_create_crosshatch=ifail:947004@1"), 0);
    const int refused = square_hatch(lines);
    const Written r = write(refused);
    EXPECT_EQ(r.result, 0);
    EXPECT_TRUE(
        has(r.out, "Error 947004 Creating UG Cross Hatching " + std::to_string(refused) + " - "))
        << r.out;
    EXPECT_EQ(object_subtype(r.tag), UF_dim_assorted_parts_subtype);

    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_ann_line_seg_ends=ifail:947004@3"), 0);
    env("KWL_DEBUG", "1");
    const Written s = write(square_hatch(lines));
    EXPECT_EQ(s.result, 0);
    EXPECT_TRUE(has(s.out, "<DIM_INFO> - deleting incorrect crosshatch ")) << s.out;
    EXPECT_EQ(object_subtype(s.tag), UF_dim_assorted_parts_subtype);
}

} // namespace
