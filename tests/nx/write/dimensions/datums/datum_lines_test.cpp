// The two short datum lines of an angular dimension: along its extension lines or from its
// arc's centre towards its arrows, through the view that holds them into the model, or on the
// sheet when the drawing has no views; what stops them, and that they stay made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/nx/write/dimensions/datums/datum_geometry_fixture.h"

using namespace datum_geometry_test;
using quillon_test::add_graphics;
using quillon_test::add_symbol;
using quillon_test::arc_of;
using quillon_test::line_of;

namespace {

// Sheet coordinates, start first. The order of the ends matters: the datum line begins at (x0, y0)
// and covers the first tenth of the way to (x1, y1), so swapped ends give a different line.
struct Sheet_Segment {
    double x0, y0, x1, y1;
};
struct Sheet_Point {
    double x, y;
};

// What an angular dimension draws: extension lines, arrows and, where given, its arc's centre.
struct Angular_Graphics {
    // Kept in drawing order: when there are two, the first new entry follows the first line and
    // the second entry the second.
    std::vector<Sheet_Segment> extension;
    std::vector<Sheet_Point> arrows;
    bool arc = true;
    // The sheet point of top's model origin, so a line from the centre through top starts at model
    // (0, 0, 0).
    Sheet_Point centre{200, 50};
};

// Fixture for create_datum_lines and create_datum_dwg_lines. angular builds a dimension with its
// graphics, lines runs the creator on it, and the new entries follow those already counted in
// count_. With a view map the sheet points go through one view into the model; without one they
// stay sheet coordinates. Two extension lines give the datum lines directly, and the other counts
// tried here lead to the arc's centre and the two arrows.
class Datum_Lines : public Datum_Geometry_Test {
protected:
    // Besides the graphics asked for, the dimension gets items the creator must pass over.
    // Counting the dot as an arrow, for example, would turn two arrows into three and stop the
    // run.
    int angular(const Angular_Graphics& g)
    {
        const int id = add_dimension(DIM2_ANGULAR, 0, {});
        auto* d = static_cast<GCO_Dimension2*>(slot(id).entity);
        // A dimension line first: only extension lines count.
        add_graphics(d, line_of(0, 0, 5, 5));
        if (g.arc) {
            // A leader before the arc: only the dimension arc gives the centre.
            add_graphics(d, line_of(1, 1, 2, 2, DIM2_ROLE_LEADER));
            add_graphics(d, arc_of(g.centre.x, g.centre.y, 40, 0, M_PI / 2));
        }
        for (const Sheet_Segment& s : g.extension)
            add_graphics(d, line_of(s.x0, s.y0, s.x1, s.y1, DIM2_ROLE_EXTENSION));
        // A dot is no arrow.
        add_symbol(d, TERM_DOT, TERM_FILLED, 205, 55);
        // The arrows are added in the order given: the second datum line runs towards the second
        // arrow.
        for (const Sheet_Point& p : g.arrows) add_symbol(d, TERM_ARROW, TERM_FILLED, p.x, p.y);
        return id;
    }

    struct Run {
        int status = -99;
        std::string log;
    };
    // The creator is told the number of extension lines apart from the graphics, so a test has to
    // pass the number it drew. With views 0 the view map is null. used presets count_, but
    // objects_ keeps what an earlier run left, so a second run in the same test writes over the
    // same entries.
    Run lines(int dimension, int extension, int views = 2, int used = 0)
    {
        Created_Datums c = state(dimension, views, used);
        Run r;
        r.log = messages([&] { r.status = create_datum_lines(c, extension); });
        return r;
    }

    // Entry k a blanked datum line from start to end in the view.
    void expect_entry(int k, const double start[3], const double end[3], tag_t view)
    {
        SCOPED_TRACE(k);
        const UF_DRF_object_s& o = objects_[k];
        expect_construction(o.object_tag);
        expect_line(o.object_tag, start, end);
        EXPECT_EQ(o.object_assoc_type, NX_DRF_ASSOC_END_POINT);
        EXPECT_EQ(o.object_assoc_modifier, NX_DRF_END_FIRST);
        EXPECT_EQ(o.object_view_tag, view);
    }
};

// Two extension lines in top: (210, 70)-(230, 70) and (220, 60)-(220, 90).
const std::vector<Sheet_Segment> IN_TOP{{210, 70, 230, 70}, {220, 60, 220, 90}};
// Two arrows in top.
const std::vector<Sheet_Point> ARROWS_IN_TOP{{240, 50}, {200, 90}};

TEST_F(Datum_Lines, EachRunsATenthOfItsExtensionLineFromItsStart)
{
    set_env("KWL_DEBUG", "1");
    const int dim = angular({IN_TOP, ARROWS_IN_TOP});
    // One entry counts as used, so the two lines go to entries 1 and 2 and fill the array exactly.
    // Entry 0 must stay null.
    const Run r = lines(dim, 2, 2, 1);
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(count_, 3);
    // (210, 70) -> (212, 70) on the sheet: model (10, -5) -> (10, -6), a tenth of 20 / scale 2.
    const double s0[3] = {10, -5, 0}, e0[3] = {10, -6, 0};
    // (220, 60) -> (220, 63): model (5, -10) -> (6.5, -10), a tenth of 30 / 2.
    const double s1[3] = {5, -10, 0}, e1[3] = {6.5, -10, 0};
    expect_entry(1, s0, e0, top_member_);
    expect_entry(2, s1, e1, top_member_);
    EXPECT_EQ(objects_[0].object_tag, NULL_TAG);
    EXPECT_EQ(objects_[CREATED_DATUMS_MAX].object_tag, UNTOUCHED_TAG);
    EXPECT_TRUE(has(r.log, "<DIAGS> - matching view gco id " + std::to_string(top_) +
                               ", view name 'top'\n"))
        << r.log;
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
    EXPECT_EQ(current_drawing(), sheet_);
}

TEST_F(Datum_Lines, TheFirstExtensionLineAViewHoldsGivesTheViewOfBoth)
{
    // The first starts between the views; the second's start lies in top.
    const int dim = angular({{{120, 50, 140, 50}, {220, 60, 220, 90}}, ARROWS_IN_TOP});
    // A line outside every view is no error as long as the other one gives a view. Its start is
    // mapped through top all the same: x = (50 - 50) / 2 = 0, y = -(120 - 200) / 2 = 40.
    const Run r = lines(dim, 2);
    EXPECT_EQ(r.status, 0) << r.log;
    ASSERT_EQ(count_, 2);
    // (120, 50) -> (122, 50) through top: (0, 40) -> (0, 39).
    const double s0[3] = {0, 40, 0}, e0[3] = {0, 39, 0};
    const double s1[3] = {5, -10, 0}, e1[3] = {6.5, -10, 0};
    expect_entry(0, s0, e0, top_member_);
    expect_entry(1, s1, e1, top_member_);
}

TEST_F(Datum_Lines, WithoutTwoExtensionLinesBothRunFromTheArcCentreTowardsTheArrows)
{
    // Centre (200, 50) is model (0, 0); (204, 50) model (0, -2); (200, 54) model (2, 0).
    const double centre[3] = {0, 0, 0}, e0[3] = {0, -2, 0}, e1[3] = {2, 0, 0};
    struct Case {
        const char* name;
        std::vector<Sheet_Segment> extension;
        std::vector<Sheet_Point> arrows;
    };
    // Only a count of exactly two selects the extension lines; one or three are passed over
    // although they lie in top. Each datum line then ends a tenth of the way from the centre to
    // its arrow, for the first 0.9 * 200 + 0.1 * 240 = 204.
    const Case cases[] = {
        {"no extension lines", {}, ARROWS_IN_TOP},
        {"three extension lines", {IN_TOP[0], IN_TOP[1], IN_TOP[0]}, ARROWS_IN_TOP},
        {"one extension line", {IN_TOP[0]}, ARROWS_IN_TOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int dim = angular({c.extension, c.arrows});
        const Run r = lines(dim, static_cast<int>(c.extension.size()));
        EXPECT_EQ(r.status, 0) << r.log;
        ASSERT_EQ(count_, 2);
        expect_entry(0, centre, e0, top_member_);
        expect_entry(1, centre, e1, top_member_);
    }
    // The first arrow between the views: the second's view serves both.
    const int dim = angular({{}, {{120, 50}, {200, 90}}});
    const Run r = lines(dim, 0);
    EXPECT_EQ(r.status, 0) << r.log;
    // (120, 50) -> 0.9 (200, 50) + 0.1 (120, 50) = (192, 50): model (0, 4).
    const double towards[3] = {0, 4, 0};
    expect_entry(0, centre, towards, top_member_);
}

TEST_F(Datum_Lines, WhatStopsThemMakesNoLine)
{
    struct Case {
        const char* name;
        Angular_Graphics graphics;
        int extension;
        const char* message;
    };
    // The rows for missing views use x = 120 and x = 300, between the views and beyond them, and
    // an arrow at (100, 50), on front's right border, which counts as outside. The row without an
    // arc keeps both arrows in top, so the missing centre alone stops it.
    const Case cases[] = {
        {"one arrow",
         {{}, {{240, 50}}},
         0,
         "<DIM_INFO> - Unable to find two dimension arrows for datum line creation\n"},
        {"three arrows",
         {{}, {{240, 50}, {200, 90}, {210, 80}}},
         0,
         "<DIM_INFO> - Unable to find two dimension arrows for datum line creation\n"},
        // No fall back to the arrows, which lie in top.
        {"extension lines outside every view",
         {{{120, 50, 140, 50}, {300, 50, 320, 50}}, ARROWS_IN_TOP},
         2,
         "<DIM_INFO> - Unable to find view for extension line ends\n"},
        {"arrows outside every view",
         {{}, {{120, 50}, {100, 50}}},
         0,
         "<DIM_INFO> - Unable to find view for arrow position\n"},
        {"no dimension arc",
         {{}, ARROWS_IN_TOP, false},
         0,
         "<DIM_INFO> - Unable to find arc origin for datum line creation\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int dim = angular(c.graphics);
        // count_ alone would not show a line that was made and then not entered, so NX's own lines
        // are counted before and after the run.
        const int made = objects_of_type(UF_line_type);
        const Run r = lines(dim, c.extension);
        EXPECT_EQ(r.status, -1);
        EXPECT_TRUE(has(r.log, c.message)) << r.log;
        EXPECT_EQ(count_, 0);
        EXPECT_EQ(objects_of_type(UF_line_type), made);
    }
}

TEST_F(Datum_Lines, AFourthDatumIsRefusedAndTheLineMadeStays)
{
    const int dim = angular({IN_TOP, ARROWS_IN_TOP});
    // Two used entries leave room for one line. The second would be datum 2 + 1 + 1 = 4 and is
    // refused, while the first is not taken back: it keeps entry 2 and count_ stays at 3.
    const Run r = lines(dim, 2, 2, 2);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - Error - Datum object 4 refused")) << r.log;
    EXPECT_EQ(count_, CREATED_DATUMS_MAX);
    const double s0[3] = {10, -5, 0}, e0[3] = {10, -6, 0};
    expect_entry(2, s0, e0, top_member_);
    EXPECT_EQ(objects_[CREATED_DATUMS_MAX].object_tag, UNTOUCHED_TAG);
    // The refused datum must not leave a line in NX that no entry refers to.
    EXPECT_EQ(objects_of_type(UF_line_type), 1);
}

TEST_F(Datum_Lines, ALineNxRefusesEndsThemInTheModelDisplay)
{
    const int dim = angular({IN_TOP, ARROWS_IN_TOP});
    // The @2 lets the first line through and fails the second. count_ must then be 1: a refused
    // line is not counted, and a caller that gets -1 may still have a finished entry to deal with.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_line=ifail:947005@2"), 0);
    const Run r = lines(dim, 2);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - Error - Unable to create datum line\n")) << r.log;
    EXPECT_EQ(count_, 1);
    const double s0[3] = {10, -5, 0}, e0[3] = {10, -6, 0};
    expect_entry(0, s0, e0, top_member_);
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_MODELLING);
}

TEST_F(Datum_Lines, ADrawingNxDoesNotKnowStopsThem)
{
    const int dim = angular({IN_TOP, ARROWS_IN_TOP});
    // The old name is released with free and the new one comes from strdup, so the record still
    // holds a malloc string. The name of the drawing's view is built from it in upper case,
    // LOST@0, and NX has no such view.
    std::free(static_cast<GCO_Drawing*>(slot(drawing_).entity)->name);
    static_cast<GCO_Drawing*>(slot(drawing_).entity)->name = strdup("lost");
    const Run r = lines(dim, 2);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(has(r.log, "Error in getting view tag for drawing view LOST@0\n")) << r.log;
    EXPECT_EQ(objects_of_type(UF_line_type), 0);
    // Not a drawing at all, no record.
    Created_Datums c = state(dim);
    // The drawing slot has to hold a drawing and the state needs a dimension record. Both are
    // preconditions that give -1 when they are not met, on the sheet as well for the record.
    c.drawing = top_;
    EXPECT_EQ(create_datum_lines(c, 2), -1);
    Created_Datums none = state(-1);
    EXPECT_EQ(create_datum_lines(none, 2), -1);
    EXPECT_EQ(create_datum_dwg_lines(none, sheet_view(), 2), -1);
}

TEST_F(Datum_Lines, WithoutViewsTheyAreMadeOnTheSheetInTheDrawingsView)
{
    set_env("KWL_DEBUG", "1");
    const tag_t sheet_view_tag = sheet_view();
    struct Case {
        const char* name;
        Angular_Graphics graphics;
        int extension;
        double s0[3], e0[3], s1[3], e1[3];
    };
    // The points are the sheet's own with z = 0. The first line is (210, 70) to (212, 70), of
    // length 2, where the same extension line through top's scale of 2 gives length 1.
    const Case cases[] = {
        {"extension lines",
         {IN_TOP, ARROWS_IN_TOP},
         2,
         {210, 70, 0},
         {212, 70, 0},
         {220, 60, 0},
         {220, 63, 0}},
        {"arrows", {{}, ARROWS_IN_TOP}, 0, {200, 50, 0}, {204, 50, 0}, {200, 50, 0}, {200, 54, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int dim = angular(c.graphics);
        // The view count of 0 sends create_datum_lines to the sheet. With no member view to refer
        // to, the entries carry the tag of SHEET_1@0.
        const Run r = lines(dim, c.extension, 0);
        EXPECT_EQ(r.status, 0) << r.log;
        ASSERT_EQ(count_, 2);
        expect_entry(0, c.s0, c.e0, sheet_view_tag);
        expect_entry(1, c.s1, c.e1, sheet_view_tag);
        EXPECT_TRUE(has(r.log, "<DIAGS> - Datum Line 1 created (tag " +
                                   std::to_string(static_cast<unsigned>(objects_[1].object_tag)) +
                                   ")\n"))
            << r.log;
    }
}

TEST_F(Datum_Lines, OnTheSheetTheSameFaultsStopThem)
{
    const tag_t view = sheet_view();
    struct Case {
        const char* name;
        Angular_Graphics graphics;
        const char* faults;
        const char* message;
        // How many lines stay after the failure; count_ and NX's lines must both have grown by
        // this number.
        int made;
        int used = 0;
    };
    // There is no row for arrows outside the views, because no view is looked up on the sheet. In
    // the last row two entries are used, so the first line takes the last free one and the second
    // is refused.
    const Case cases[] = {
        {"one arrow",
         {{}, {{240, 50}}},
         nullptr,
         "<DIM_INFO> - Unable to find two dimension arrows for datum line creation\n",
         0},
        {"no dimension arc",
         {{}, ARROWS_IN_TOP, false},
         nullptr,
         "<DIM_INFO> - Unable to find arc origin for datum line creation\n",
         0},
        {"the second line refused",
         {{}, ARROWS_IN_TOP},
         "UF_CURVE_create_line=ifail:947005@2",
         "<DIM_INFO> - Error - Unable to create datum line\n",
         1},
        {"a fourth datum",
         {{}, ARROWS_IN_TOP},
         nullptr,
         "<DIM_INFO> - Error - Datum object 4 refused",
         1,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int dim = angular(c.graphics);
        if (c.faults != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        // Lines made by earlier rows stay in NX, so the count is taken afresh for each row.
        const int before = objects_of_type(UF_line_type);
        Created_Datums s = state(dim, 0, c.used);
        int status = -99;
        const std::string log = messages([&] { status = create_datum_dwg_lines(s, view, 0); });
        // Cleared here and not left to TearDown, so that nothing of this row's fault reaches the
        // next row.
        nx_clear_faults();
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(has(log, c.message)) << log;
        EXPECT_EQ(count_, c.used + c.made);
        EXPECT_EQ(objects_of_type(UF_line_type), before + c.made);
        EXPECT_EQ(objects_[CREATED_DATUMS_MAX].object_tag, UNTOUCHED_TAG);
    }
}

TEST_F(Datum_Lines, AViewWithoutScaleGivesNoWayIntoTheModel)
{
    // Where top was listed, a view of no scale over the same sheet.
    View_Frame flat;
    // The way from the sheet into the model divides by the scale, so with 0 there is no model
    // point to find.
    flat.scale = 0;
    // The view covers top's rectangle, so the search still finds a view and the run gets as far as
    // the mapping. The map has to be changed before the run, which reads it through the state's
    // pointer to map_.
    map_[1] = add_view("flat", 7, 150, 0, 250, 100, flat);
    const int dim = angular({IN_TOP, ARROWS_IN_TOP});
    const Run r = lines(dim, 2);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - Error - Unable to map datum line through view gco id " +
                               std::to_string(map_[1]) + "\n"))
        << r.log;
    // The mapping fails before an entry is taken or a line is made, so nothing is left behind.
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(objects_of_type(UF_line_type), 0);
}

} // namespace
