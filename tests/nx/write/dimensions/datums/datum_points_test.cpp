// The datum points of linear dimensions: at the extension lines' starts or the arrows through
// the view that holds them, on the datums at their parameters, and on the drawing when no view
// can be found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/write/dimensions/datums/created_datums.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_session.h"
#include "tests/nx/write/dimensions/datums/datum_creators_fixture.h"

using namespace datum_creators_test;

namespace {

const Creator points = create_datum_points;
const Creator param_points = create_datum_param_points;

// The log prints tags as unsigned numbers, so the expected text has to be built the same way.
std::string tag_text(tag_t tag)
{
    return std::to_string(static_cast<unsigned>(tag));
}

// The tests rely on three views. Front (picture 1) shows the model's x and y as they are. Top
// (picture 2) has scale 2, its origin at sheet (200, 50) and turned axes. Detail (picture 4)
// halves the sheet's coordinates, so (20, 30) is model (10, 15, 0). Pictures 7 and 9 match no
// view.
class Datum_Points : public Datum_Creators_Test {
protected:
    void SetUp() override
    {
        Datum_Creators_Test::SetUp();
        const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
        line_ = nx_line(a, b);
    }

    // A linear dimension on the ends of line_ in the picture, with extension lines from the
    // starts.
    int two_lines(int picture, double x0, double y0, double x1, double y1, double length = 10)
    {
        // The datums supply the picture, and the extension lines supply the positions. Both lines
        // run straight up with the same length, so they are never turned by point association,
        // whatever the setting.
        const int d = linear({datum(line_, DATUM_POINT, DATUM_END_1, picture),
                              datum(line_, DATUM_POINT, DATUM_END_2, picture)});
        extension_line(d, x0, y0, x0, y0 + length);
        extension_line(d, x1, y1, x1, y1 + length);
        return d;
    }

    // The entry holds the place twice: the sheet position, taken over from the dimension and so
    // compared exactly, and a point in the model, reached through the view. A wrong view would
    // leave the first right and the second wrong.
    void expect_point_entry(const UF_DRF_object_s& o, tag_t view, double x, double y,
                            std::vector<double> model)
    {
        EXPECT_EQ(o.object_assoc_type, NX_DRF_ASSOC_END_POINT);
        EXPECT_EQ(o.object_assoc_modifier, NX_DRF_END_FIRST);
        EXPECT_EQ(o.object_view_tag, view);
        EXPECT_EQ(o.assoc_dwg_pos[0], x);
        EXPECT_EQ(o.assoc_dwg_pos[1], y);
        expect_datum_point(o.object_tag, model);
    }

    // The entity under the datums. Its ends are deliberately not where the extension lines start,
    // so a result taken from the wrong source shows up.
    int line_ = -1;
};

TEST_F(Datum_Points, ExtensionLineStartsInTheDatumViewBecomeModelPoints)
{
    // Each test here that looks for a <DIAGS> line sets this first.
    set_env("KWL_DEBUG", "1");
    const int d = two_lines(2, 210, 70, 230, 70);
    const Run r = run(points, d);
    EXPECT_EQ(r.result, 0) << r.log;
    ASSERT_EQ(r.count, 2);
    // Sheet (210, 70) and (230, 70) in top: (5, 10) and (15, 10) on its axes.
    expect_point_entry(r.objects[0], top_member_, 210, 70, {10, -5, 0});
    expect_point_entry(r.objects[1], top_member_, 230, 70, {10, -15, 0});
    expect_back_on_sheet();
    EXPECT_TRUE(
        has(r.log, "<DIAGS> - datum view gco id " + std::to_string(top_) + ", view name 'top'\n"))
        << r.log;
    EXPECT_TRUE(has(r.log, "<DIAGS> - matching datum view gco id " + std::to_string(top_) +
                               ", view name 'top'\n"))
        << r.log;
}

TEST_F(Datum_Points, NxMeasuresTheCreatedPointsAsTheDrawingShowsThem)
{
    struct Case {
        const char* name;
        double x0, x1, y;
        double value; // the model distance: the sheet's over the view's scale
    };
    const Case cases[] = {
        {"front, as drawn", 20, 80, 30, 60},
        {"top, at scale 2", 160, 240, 20, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Picture 9 names no view, so the view is found from the positions alone. In top, 160 and
        // 240 lie 80 apart on the sheet; their model points are (-15, 20, 0) and (-15, -20, 0),
        // which are 40 apart. A point mapped at the wrong scale would give NX the wrong value to
        // show.
        const int d = two_lines(9, c.x0, c.y, c.x1, c.y);
        const Run r = run(points, d);
        ASSERT_EQ(r.result, 0) << r.log;
        ASSERT_EQ(r.count, 2);
        EXPECT_NEAR(measured(UF_DRF_create_horizontal_dim, r.objects), c.value, 1e-6);
    }
}

// Lines are turned only if point association is on, both are horizontal or both vertical, their
// lengths differ by more than 0.001, and their far ends spread more than their near ones. Each row
// that is not turned breaks one of these conditions.
TEST_F(Datum_Points, PointAssociationTurnsLinesDrawnFromTheirFarEnd)
{
    struct Case {
        const char* name;
        int pt_assoc;
        Dim2_Line first, second; // horizontal unless both x agree
        bool swapped;
    };
    // In the first row the starts share x = 20 while the ends are at 30 and 40, a spread of 10
    // against 0, so the ends become the starts. In the row within 0.001 the lengths are 10 and
    // 9.9995. The oblique row fails because one line changes in both x and y.
    const Case cases[] = {
        {"lengths 10 and 20, far x spread more",
         1,
         {{20, 50}, {30, 50}},
         {{20, 60}, {40, 60}},
         true},
        {"the same without point association",
         0,
         {{20, 50}, {30, 50}},
         {{20, 60}, {40, 60}},
         false},
        {"vertical, far y spread more", 1, {{70, 20}, {70, 30}}, {{80, 20}, {80, 40}}, true},
        {"near x spread more", 1, {{30, 50}, {20, 50}}, {{40, 60}, {20, 60}}, false},
        {"lengths equal", 1, {{20, 50}, {30, 50}}, {{20, 60}, {10, 60}}, false},
        {"lengths within 0.001", 1, {{20, 50}, {30, 50}}, {{20, 60}, {10.0005, 60}}, false},
        {"one line oblique", 1, {{20, 50}, {30, 55}}, {{20, 60}, {40, 60}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each row, since the setting is global and would otherwise carry over from
        // the row before.
        nx_write_settings.pt_assoc = c.pt_assoc;
        const int d = linear({datum(line_, DATUM_POINT, 1, 1), datum(line_, DATUM_POINT, 2, 1)});
        extension_line(d, c.first.start.x, c.first.start.y, c.first.end.x, c.first.end.y);
        extension_line(d, c.second.start.x, c.second.start.y, c.second.end.x, c.second.end.y);
        const Run r = run(points, d);
        EXPECT_EQ(r.result, 0) << r.log;
        ASSERT_EQ(r.count, 2);
        // These are read from the dimension's record after the run, because turning the lines
        // changes the record and not a copy of it.
        const Dim2_Line& first = record(d)->graphics[0]->dim_graphics.dim_line;
        const Dim2_Line& second = record(d)->graphics[1]->dim_graphics.dim_line;
        const Vec2 start0 = c.swapped ? c.first.end : c.first.start;
        const Vec2 start1 = c.swapped ? c.second.end : c.second.start;
        // The record itself is turned, and its new starts are the points (front: as they are).
        EXPECT_EQ(first.start.x, start0.x);
        EXPECT_EQ(first.start.y, start0.y);
        EXPECT_EQ(second.start.x, start1.x);
        EXPECT_EQ(first.end.x, c.swapped ? c.first.start.x : c.first.end.x);
        expect_point_entry(r.objects[0], front_member_, start0.x, start0.y,
                           {start0.x, start0.y, 0});
        expect_point_entry(r.objects[1], front_member_, start1.x, start1.y,
                           {start1.x, start1.y, 0});
        EXPECT_EQ(has(r.log, "DEBUG : Flipping extension line start/end points\n"), c.swapped)
            << r.log;
    }
}

// The datums' view has the first say, but only if it holds both starts. Otherwise the views are
// searched by position, and among those that hold both the one with the shortest diagonal wins.
TEST_F(Datum_Points, StartsOutsideTheDatumViewTakeTheSmallestViewHoldingBoth)
{
    set_env("KWL_DEBUG", "1");
    struct Case {
        const char* name;
        int picture; // the datums' picture
        tag_t view;
        std::vector<double> model0;
    };
    // Rows one and two both end in detail, the second because top does not reach (20, 30). In the
    // third row front is kept although detail is smaller: the datums' own view is not put up
    // against the others. Front gives (20, 30, 0) where detail gives (10, 15, 0), so the points
    // show the choice too.
    const Case cases[] = {
        // Front and detail both hold (20, 30) and (40, 30); detail's diagonal is the shorter.
        {"no datum view", 9, detail_member_, {10, 15, 0}},
        {"the datum view top holds neither", 2, detail_member_, {10, 15, 0}},
        {"the datum view front holds both", 1, front_member_, {20, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int d = two_lines(c.picture, 20, 30, 40, 30);
        const Run r = run(points, d);
        EXPECT_EQ(r.result, 0) << r.log;
        ASSERT_EQ(r.count, 2);
        EXPECT_EQ(r.objects[0].object_view_tag, c.view);
        EXPECT_EQ(r.objects[1].object_view_tag, c.view);
        expect_datum_point(r.objects[0].object_tag, c.model0);
    }
    // Datums of two pictures name no datum view, though front holds both.
    const int split = linear(
        {datum(line_, DATUM_POINT, DATUM_END_1, 1), datum(line_, DATUM_POINT, DATUM_END_2, 2)});
    extension_line(split, 20, 30, 20, 40);
    extension_line(split, 40, 30, 40, 40);
    const Run s = run(points, split);
    EXPECT_EQ(s.result, 0) << s.log;
    EXPECT_EQ(s.objects[0].object_view_tag, detail_member_);
    EXPECT_FALSE(has(s.log, "<DIAGS> - datum view gco id")) << s.log;
    // Only the views holding both starts are candidates: (20, 30) and (80, 30) lie in front only.
    const int d = two_lines(9, 20, 30, 80, 30);
    const Run r = run(points, d);
    EXPECT_EQ(r.objects[0].object_view_tag, front_member_) << r.log;
    // Only a view that holds both starts is logged as matching, so a single line in the log means
    // a single candidate.
    EXPECT_EQ(occurrences(r.log, "<DIAGS> - matching view gco id "), 1) << r.log;
}

// Arrows are the second choice, used when the extension lines lie in no view or do not exist.
// Their search differs from that for extension lines: it takes the first view in the map that
// holds both, not the smallest.
TEST_F(Datum_Points, ArrowsGiveThePointsWhenNoViewHoldsTheExtensionLines)
{
    // (120, 120) and (130, 120) lie outside the views, which rules the extension lines out.
    const int d = two_lines(1, 120, 120, 130, 120);
    arrow(d, 170, 30);
    arrow(d, 190, 40);
    const Run r = run(points, d);
    EXPECT_EQ(r.result, 0) << r.log;
    ASSERT_EQ(r.count, 2);
    // The datum view front holds no arrow: the first view of the map that holds both, top.
    // (170, 30) and (190, 40) are (-15, -10) and (-5, -5) on top's axes.
    expect_point_entry(r.objects[0], top_member_, 170, 30, {-10, 15, 0});
    expect_point_entry(r.objects[1], top_member_, 190, 40, {-5, 5, 0});
    // No extension lines at all: the arrows too, here in the datum view.
    const int bare = linear({datum(line_, DATUM_POINT, 1, 1), datum(line_, DATUM_POINT, 2, 1)});
    arrow(bare, 70, 80);
    arrow(bare, 90, 80);
    const Run b = run(points, bare);
    EXPECT_EQ(b.result, 0) << b.log;
    expect_point_entry(b.objects[1], front_member_, 90, 80, {90, 80, 0});
}

// When neither source gives a view, the positions are dropped altogether. The entries are filled
// from the datums themselves, with the sheet's view, and the creator still succeeds.
TEST_F(Datum_Points, WithoutAViewTheDatumsGiveTheirEntitiesEndsOnTheDrawing)
{
    const int d = two_lines(1, 120, 120, 140, 120);
    arrow(d, 120, 110);
    // Both arrows must lie in the same view, so this one alone is enough to rule the arrows out.
    arrow(d, 260, 110); // outside every view
    const int points_before = objects_of_type(UF_point_type);
    const Run r = run(points, d);
    EXPECT_EQ(r.result, 0) << r.log;
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - Unable to find view for extension line/arrow pos - "
                           "assuming draw view\n"))
        << r.log;
    ASSERT_EQ(r.count, 2);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        // An end can be named on the entity itself, so the entry has the line's own tag together
        // with its first or last end.
        EXPECT_EQ(r.objects[k].object_tag, static_cast<tag_t>(slot(line_).tg_id));
        EXPECT_EQ(r.objects[k].object_assoc_type, NX_DRF_ASSOC_END_POINT);
        EXPECT_EQ(r.objects[k].object_assoc_modifier, k == 0 ? NX_DRF_END_FIRST : NX_DRF_END_LAST);
        EXPECT_EQ(r.objects[k].object_view_tag, sheet_view_);
    }
    // An end of an entity needs no point.
    EXPECT_EQ(objects_of_type(UF_point_type), points_before);
    // An empty view map goes the same way at once.
    const Run e = run(points, two_lines(1, 20, 30, 40, 30), {});
    EXPECT_EQ(e.result, 0) << e.log;
    EXPECT_FALSE(has(e.log, "Unable to find view")) << e.log;
    EXPECT_EQ(e.count, 2);
    EXPECT_EQ(e.objects[0].object_view_tag, sheet_view_);
}

// One datum with a curve parameter is enough to switch the whole dimension over, including the
// second datum, which asks for a plain end. The extension lines are then ignored.
TEST_F(Datum_Points, ADatumParameterHandsTheWholeJobToTheParameterPoints)
{
    const double a[3] = {0, 0, 0}, b[3] = {10, 20, 0}, c[3] = {-4, 2, 6};
    const int first = nx_line(a, b), second = nx_line(c, b);
    // 1056964608: the bits of 0.5f.
    ASSERT_EQ(bits_of(0.5f), 1056964608);
    const int d = linear(
        {datum(first, DATUM_POINT, 1056964608, 1), datum(second, DATUM_POINT, DATUM_END_1, 2)});
    extension_line(d, 20, 30, 20, 40);
    extension_line(d, 40, 30, 40, 40);
    const Run r = run(points, d);
    EXPECT_EQ(r.result, 0) << r.log;
    ASSERT_EQ(r.count, 2);
    // Model lines: the points on them as they are, each in its datum's view.
    expect_datum_point(r.objects[0].object_tag, {5, 10, 0});
    EXPECT_EQ(r.objects[0].object_view_tag, front_member_);
    expect_datum_point(r.objects[1].object_tag, {-4, 2, 6});
    EXPECT_EQ(r.objects[1].object_view_tag, top_member_);
    EXPECT_FALSE(has(r.log, "Flipping")) << r.log;
}

// ---- the parameter points

TEST_F(Datum_Points, ParameterPointsTakeTheViewOfTheirEntry)
{
    set_env("KWL_DEBUG", "1");
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    const int model_line = nx_line(a, b);
    // A drawn line in top from (200, 60) to (220, 60): its middle (210, 60) is model (5, -5, 0).
    const double s[3] = {200, 60, 0}, e[3] = {220, 60, 0};
    const int drawn = add_line(s, e, GCO_REALM_DRAWING);
    const int whole = nx_line(b, s);
    // Pictures 1, 2 and 4 fill the view table in order with front, top and detail, while the
    // entries are numbered without the skipped line datum. From there on an entry and its datum no
    // longer share an index.
    const int d = add_dimension(DIM2_LINEAR, 0,
                                {datum(model_line, DATUM_LINE, 0, 1),
                                 datum(drawn, DATUM_TANGENT_POINT, bits_of(0.5f), 2),
                                 datum(whole, DATUM_POINT, 0, 4)},
                                {10.0}, 0, 1);
    const Run r = run(param_points, d);
    EXPECT_EQ(r.result, 0) << r.log;
    ASSERT_EQ(r.count, 2);
    // The line datum takes no entry, but its picture takes the first view of the table: the
    // drawn line's entry 0 sees through front, not through its own top.
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - Datum 0 ignored, type 3, dim_point 0\n")) << r.log;
    // Front leaves coordinates as they are, so the middle of the drawn line stays (210, 60, 0);
    // through top it would have been (5, -5, 0).
    expect_datum_point(r.objects[0].object_tag, {210, 60, 0});
    EXPECT_EQ(r.objects[0].object_view_tag, front_member_);
    // The whole entity: the last end, as the second object, in the view of entry 1 (top).
    EXPECT_EQ(r.objects[1].object_tag, static_cast<tag_t>(slot(whole).tg_id));
    EXPECT_EQ(r.objects[1].object_assoc_type, NX_DRF_ASSOC_END_POINT);
    EXPECT_EQ(r.objects[1].object_assoc_modifier, NX_DRF_END_LAST);
    EXPECT_EQ(r.objects[1].object_view_tag, top_member_);
    expect_back_on_sheet();
}

// A datum's picture of 0 means the dimension's own. If that finds no view, the place in the table
// stays empty and is filled from entry 1. A picture that is set but matches nothing takes no
// place, and the later views move up.
TEST_F(Datum_Points, ParameterPointsFindTheirViewsOrFallBackToTheDrawing)
{
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    const int line = nx_line(a, b);
    struct Case {
        const char* name;
        int picture;             // the dimension's
        std::vector<int> datums; // the datums' pictures
        std::vector<tag_t> views;
        bool drawing;
    };
    // In the third row 7 is dropped, so the table reads detail, then top from the dimension, and
    // the empty third place takes entry 1's top. In the fourth row the dimension's own 7 leaves
    // places 0 and 2 empty around detail, and both take it. Only with places 0 and 1 both empty is
    // the sheet used.
    const Case cases[] = {
        {"the dimension's view for all",
         2,
         {0, 0, 0},
         {top_member_, top_member_, top_member_},
         false},
        {"the datums' views in order",
         2,
         {1, 4, 0},
         {front_member_, detail_member_, top_member_},
         false},
        {"a datum picture without a view takes no entry",
         2,
         {7, 4, 0},
         {detail_member_, top_member_, top_member_},
         false},
        {"entry 0 without a view takes entry 1's",
         7,
         {0, 4, 0},
         {detail_member_, detail_member_, detail_member_},
         false},
        // The third entry has neither: it sees through the second's view.
        {"entry 2 without a view takes entry 1's",
         7,
         {1, 4, 0},
         {front_member_, detail_member_, detail_member_},
         false},
        {"no view for entries 0 and 1",
         7,
         {0, 0, 0},
         {sheet_view_, sheet_view_, sheet_view_},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GCO_Dim2_Datum> datums;
        // A dim_point of 0 makes each datum a whole entity, which gives an entry without a point,
        // so that only the view differs from row to row.
        for (int picture : c.datums) datums.push_back(datum(line, DATUM_POINT, 0, picture));
        const int d = add_dimension(DIM2_LINEAR, 0, datums, {10.0}, 0, c.picture);
        const Run r = run(param_points, d);
        EXPECT_EQ(r.result, 0) << r.log;
        ASSERT_EQ(r.count, 3);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(r.objects[k].object_view_tag, c.views[k]) << k;
        EXPECT_EQ(has(r.log, "<DIM_INFO> - Unable to find dim view - assuming draw view\n"),
                  c.drawing)
            << r.log;
    }
}

TEST_F(Datum_Points, ParameterPointFailures)
{
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    const int line = nx_line(a, b);
    const int32_t faces[2] = {-1, -1}, verts[2] = {0, 0};
    // The edge itself exists and is found, but the curve it refers to is beyond the entities
    // present, so the failure comes at evaluation and not at the lookup.
    const int stray_edge = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, count() + 50, 0, faces, verts));
    struct Case {
        const char* name;
        GCO_Dim2_Datum bad;
        const char* message;
    };
    // A drawing position keeps x and y as float bits in integer fields. A coordinate of exactly
    // 0.0 counts as not set, so a position on the sheet's edge x = 0 is refused. So is a plain
    // integer 2, which read as a float is about 3e-45.
    const Case cases[] = {
        {"an edge whose curve lies outside the block",
         datum(stray_edge, DATUM_POINT, bits_of(0.5f), 1),
         "<DIM_INFO> - Error - Unable to eval_gco_curve at param point '"},
        {"an unknown he_id", datum(count() + 40, DATUM_POINT, 1, 1),
         "<DIM_INFO> - Error - Unable to find datum he_id "},
        {"a drawing position whose x is 0.0", dwg_datum(0.0f, 50.0f),
         "<DIM_INFO> - Warning - datum he_id = -1, but dwg pos not set\n"},
        {"a drawing position whose dim_point is the integer 2",
         GCO_Dim2_Datum{-1, bits_of(5), 2, 2},
         "<DIM_INFO> - Warning - datum he_id = -1, but dwg pos not set\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int d =
            add_dimension(DIM2_LINEAR, 0, {datum(line, DATUM_POINT, 1, 1), c.bad}, {10.0}, 0, 1);
        const Run r = run(param_points, d);
        EXPECT_EQ(r.result, -1) << r.log;
        EXPECT_TRUE(has(r.log, c.message)) << r.log;
        // The first datum's point was made and stays.
        EXPECT_EQ(r.count, 1);
        expect_datum_point(r.objects[0].object_tag, {0, 0, 0});
    }
}

// Such a datum has no entity behind it, so the view found for the dimension's picture 1 plays no
// part: the point is made at (x, y, 0) on the sheet. The values chosen are exact in a float, which
// allows the comparisons for equality.
TEST_F(Datum_Points, ADrawingPositionDatumIsADrawingPoint)
{
    set_env("KWL_DEBUG", "1");
    const int d =
        add_dimension(DIM2_LINEAR, 0, {dwg_datum(12.5f, 7.75f), dwg_datum(30, 40)}, {10.0}, 0, 1);
    const Run r = run(param_points, d);
    EXPECT_EQ(r.result, 0) << r.log;
    ASSERT_EQ(r.count, 2);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(r.objects[k].object_assoc_type, NX_DRF_ASSOC_DRAWING_POSITION);
        EXPECT_EQ(r.objects[k].object_view_tag, sheet_view_);
    }
    EXPECT_EQ(r.objects[0].assoc_dwg_pos[0], 12.5);
    EXPECT_EQ(r.objects[0].assoc_dwg_pos[1], 7.75);
    expect_datum_point(r.objects[1].object_tag, {30, 40, 0});
    EXPECT_TRUE(has(r.log, "<DIAGS> - Dwg Pt created (tag " + tag_text(r.objects[0].object_tag) +
                               ") at (12.500000, 7.750000)\n"))
        << r.log;
    // NX measures the two drawing positions on the sheet.
    EXPECT_NEAR(measured(UF_DRF_create_horizontal_dim, r.objects), 17.5, 1e-6);
}

// ---- the drawing points

TEST_F(Datum_Points, DrawingPointsAreMadeOnTheSheetAsEvaluated)
{
    set_env("KWL_DEBUG", "1");
    const double a[3] = {100, 200, 0}, b[3] = {140, 240, 0};
    const int drawn = nx_line(a, b, GCO_REALM_DRAWING);
    // Four datums cover the four outcomes in turn: a point at a parameter, an end of the entity, a
    // kind that is passed over, and a drawing position. The third takes no entry, so the drawing
    // position is entry 2.
    const int d = add_dimension(DIM2_LINEAR, 0,
                                {datum(drawn, DATUM_POINT, bits_of(0.25f)),
                                 datum(drawn, DATUM_TANGENT_POINT, DATUM_END_1),
                                 datum(drawn, DATUM_FACE, 1), dwg_datum(320.5f, 240.25f)},
                                {10.0});
    // This creator does not switch the display itself, so the sheet has to be showing before it
    // runs, and it must still be showing afterwards.
    ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING), 0);
    // The view is passed in by the caller here, so a lambda adapts the call to the one-argument
    // form that run() expects.
    const Creator on_sheet = [&](Created_Datums& c) {
        return create_datum_dwg_points(c, sheet_view_);
    };
    Run r = run(on_sheet, d);
    EXPECT_EQ(r.result, 0) << r.log;
    ASSERT_EQ(r.count, 3);
    // A quarter along, without conversion: the drawing position is the point's x and y.
    const UF_DRF_object_s& at = r.objects[0];
    expect_datum_point(at.object_tag, {110, 210, 0});
    EXPECT_EQ(at.object_assoc_type, NX_DRF_ASSOC_DRAWING_POSITION);
    EXPECT_EQ(at.object_view_tag, sheet_view_);
    EXPECT_NEAR(at.assoc_dwg_pos[0], 110, 1e-9);
    EXPECT_NEAR(at.assoc_dwg_pos[1], 210, 1e-9);
    EXPECT_TRUE(has(r.log, "<DIAGS> - Pt created (tag " + tag_text(at.object_tag) + ")\n"))
        << r.log;
    EXPECT_EQ(r.objects[1].object_tag, static_cast<tag_t>(slot(drawn).tg_id));
    EXPECT_EQ(r.objects[1].object_assoc_modifier, NX_DRF_END_FIRST);
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - Datum 2 ignored, type 9, dim_point 1\n")) << r.log;
    // The drawing position: its point at (x, y, 0) in the drawing's own view.
    const UF_DRF_object_s& pos = r.objects[2];
    EXPECT_EQ(pos.object_assoc_type, NX_DRF_ASSOC_DRAWING_POSITION);
    EXPECT_EQ(pos.object_view_tag, sheet_view_);
    EXPECT_EQ(pos.assoc_dwg_pos[0], 320.5);
    EXPECT_EQ(pos.assoc_dwg_pos[1], 240.25);
    expect_datum_point(pos.object_tag, {320.5, 240.25, 0});
    // No display switch and no reopening of the drawing.
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
    // A point NX does not make leaves the entry as it was, and is no failure.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947005@1"), 0);
    r = run(on_sheet, d);
    EXPECT_EQ(r.result, 0) << r.log;
    EXPECT_EQ(r.count, 3);
    // Filled by NX's own initialiser, this is the yardstick for an untouched entry, so the test
    // need not know the defaults. Only the first point fails; entry 2 shows that the creator went
    // on and made the later one.
    UF_DRF_object_s fresh;
    UF_DRF_init_object_structure(&fresh);
    EXPECT_EQ(r.objects[0].object_tag, fresh.object_tag);
    EXPECT_EQ(r.objects[0].object_assoc_type, fresh.object_assoc_type);
    EXPECT_EQ(r.objects[0].object_view_tag, fresh.object_view_tag);
    EXPECT_NE(r.objects[2].object_tag, NULL_TAG);
}

TEST_F(Datum_Points, DrawingPointFailures)
{
    const Creator on_sheet = [&](Created_Datums& c) {
        return create_datum_dwg_points(c, sheet_view_);
    };
    const int32_t faces[2] = {-1, -1}, verts[2] = {0, 0};
    const int edge = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, line_, 0, faces, verts));
    struct Case {
        const char* name;
        GCO_Dim2_Datum bad;
        const char* message;
    };
    // An unset y is refused just as an unset x is. In the last row the edge's curve exists and
    // could be evaluated, which shows that it is the edge itself that is not followed.
    const Case cases[] = {
        {"an unknown he_id", datum(count() + 40, DATUM_POINT, 1), "Unable to find datum he_id"},
        {"a drawing position not set", dwg_datum(5.0f, 0.0f), "but dwg pos not set\n"},
        // Edges are not followed to their curves here: nothing to evaluate.
        {"an edge at a parameter", datum(edge, DATUM_POINT, bits_of(0.5f)),
         "<DIM_INFO> - Error - Unable to eval_gco_curve at param point '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int d = add_dimension(DIM2_LINEAR, 0, {datum(line_, DATUM_POINT, 2), c.bad}, {10.0});
        const Run r = run(on_sheet, d);
        EXPECT_EQ(r.result, -1) << r.log;
        EXPECT_TRUE(has(r.log, c.message)) << r.log;
        EXPECT_EQ(r.count, 1);
    }
}

// ---- shared failures

TEST_F(Datum_Points, EveryCreatorStopsWithoutTheDrawingsOwnView)
{
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    const int line = nx_line(a, b);
    // One dimension has to suit four creators: two point datums, a line as the third for the
    // perpendicular one, and extension lines for the first. Each could succeed on it, so the
    // lookup is the only thing that can fail.
    const int d = add_dimension(DIM2_LINEAR, 0,
                                {datum(line, DATUM_POINT, 1, 1), datum(line, DATUM_POINT, 2, 1),
                                 datum(line, DATUM_LINE, 0, 1)},
                                {10.0}, 0, 1);
    extension_line(d, 20, 30, 20, 40);
    extension_line(d, 40, 30, 40, 40);
    // create_datum_dwg_points is left out because its caller hands it the view.
    const std::pair<const char*, Creator> creators[] = {
        {"points", create_datum_points},
        {"param points", create_datum_param_points},
        {"perp", create_datums_for_perp_dim},
        {"ordinate", create_datums_for_ordinate_dim},
    };
    for (const auto& [name, creator] : creators) {
        SCOPED_TRACE(name);
        const int made = objects_of_type(UF_point_type);
        ASSERT_EQ(nx_inject_faults("UF_VIEW_ask_tag_of_view_name=ifail:947005@1"), 0);
        const Run r = run(creator, d);
        // Cleared before the checks, so that the fault does not reach the queries below or the
        // next creator.
        nx_clear_faults();
        EXPECT_EQ(r.result, -1) << r.log;
        EXPECT_EQ(r.count, 0);
        EXPECT_TRUE(has(r.log, "Error in getting view tag for drawing view SHEET_1@0\n")) << r.log;
        EXPECT_EQ(objects_of_type(UF_point_type), made);
    }
}

TEST_F(Datum_Points, AFourthUsableDatumIsRefused)
{
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    const int line = nx_line(a, b);
    // Each copy is usable on its own, so only the number of datums can cause the failure.
    const std::vector<GCO_Dim2_Datum> four(4, datum(line, DATUM_POINT, DATUM_END_1, 1));
    const std::pair<const char*, Creator> creators[] = {
        {"param points", create_datum_param_points},
        {"drawing points",
         [&](Created_Datums& c) { return create_datum_dwg_points(c, sheet_view_); }},
        {"ordinate", create_datums_for_ordinate_dim},
    };
    for (const auto& [name, creator] : creators) {
        SCOPED_TRACE(name);
        const int d = add_dimension(DIM2_LINEAR, 0, four, {10.0}, 0, 1);
        const Run r = run(creator, d);
        EXPECT_EQ(r.result, -1) << r.log;
        // The three entries are filled; nothing is written past them (the array is exact).
        EXPECT_EQ(r.count, CREATED_DATUMS_MAX);
        for (const UF_DRF_object_s& o : r.objects) EXPECT_NE(o.object_tag, NULL_TAG);
    }
    // An array that holds two entries already takes one more, whatever the creator.
    const int perp_line = nx_line(b, a);
    // The third datum is a different entity from the first two, as the perpendicular creator
    // needs, and its type keeps it from being a point. Both starts lie in front, so the creator
    // for extension lines finds a view as well.
    const int linear_two = add_dimension(DIM2_LINEAR, 0,
                                         {datum(line, DATUM_POINT, DATUM_END_1, 1),
                                          datum(line, DATUM_POINT, DATUM_END_2, 1),
                                          datum(perp_line, DATUM_LINE, 0, 1)},
                                         {10.0}, 0, 1);
    extension_line(linear_two, 20, 30, 20, 40);
    extension_line(linear_two, 80, 30, 80, 40);
    const std::pair<const char*, Creator> pairs[] = {
        {"points", create_datum_points},
        {"perp", create_datums_for_perp_dim},
    };
    for (const auto& [name, creator] : pairs) {
        SCOPED_TRACE(name);
        // Starting the count at 2 makes the creator add to an array already in use. It needs two
        // entries and has room for one: the first goes to index 2 and the second is refused.
        const Creator third_only = [&](Created_Datums& c) {
            *c.object_count = CREATED_DATUMS_MAX - 1;
            return creator(c);
        };
        const Run r = run(third_only, linear_two);
        EXPECT_EQ(r.result, -1) << r.log;
        EXPECT_EQ(r.count, CREATED_DATUMS_MAX);
        EXPECT_NE(r.objects[2].object_tag, NULL_TAG);
        // Entry 0 is still empty, which shows that the creator writes from the given count onwards
        // and not from the start of the array.
        EXPECT_EQ(r.objects[0].object_tag, NULL_TAG);
    }
    // Three usable datums of four fit: the skipped one takes no entry.
    std::vector<GCO_Dim2_Datum> mixed = four;
    // Turning one datum into a line makes it one that is passed over, so the limit applies to the
    // entries made and not to the datums given.
    mixed[1].type = DATUM_LINE;
    const Run r = run(param_points, add_dimension(DIM2_LINEAR, 0, mixed, {10.0}, 0, 1));
    EXPECT_EQ(r.result, 0) << r.log;
    EXPECT_EQ(r.count, 3);
}

// The other ways back to the sheet are closed one by one: another drawing is open, the drawing's
// entity has lost its tag, and the list of drawings cannot be read. Only the old routine is left,
// and the test checks that it does bring the sheet back.
TEST_F(Datum_Points, TheOldRoutineReopensTheDrawingWhenNothingElseDoes)
{
    tag_t other = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("OTHER", &other), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(other), 0);
    slot(drawing_).tg_id = -1;
    const int d = two_lines(1, 20, 30, 80, 30);
    // Injected last, after the second drawing has been made and opened, so that the setup itself
    // runs without faults.
    ASSERT_EQ(nx_inject_faults("UF_DRAW_ask_drawings=ifail:947005@1+"), 0);
    const Run r = run(points, d);
    EXPECT_EQ(r.result, 0) << r.log;
    EXPECT_EQ(r.count, 2);
    EXPECT_TRUE(has(r.log, "<ERROR> - Using old routine uc6494 in 'create_datum_points'\n"))
        << r.log;
    expect_back_on_sheet();
}

TEST_F(Datum_Points, AViewOfNoScaleGivesNoModelPoint)
{
    // With a scale of 0 the sheet position cannot be turned back into a model position.
    View_Frame flat;
    flat.scale = 0;
    const int view = add_view("flat", 6, 300, 200, 400, 300, flat);
    member_view(sheet_, "FLAT_D", view);
    // Both starts lie inside the flat view, and the datums name its picture, so the view is found
    // and the failure comes from the mapping. A missing view would not do for this test, as it
    // falls back to the sheet and succeeds.
    const int d = two_lines(6, 320, 220, 340, 220);
    const int made = objects_of_type(UF_point_type);
    const Run r = run(points, d, {view});
    EXPECT_EQ(r.result, -1) << r.log;
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - Error - Unable to map drawing point into the model "
                           "through view gco id " +
                               std::to_string(view) + "\n"))
        << r.log;
    // The mapping fails before NX is asked for a point, so none is left behind in the part.
    EXPECT_EQ(objects_of_type(UF_point_type), made);
}

} // namespace
