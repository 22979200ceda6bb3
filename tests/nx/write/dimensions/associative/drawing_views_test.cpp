// A drawing's NX member views mapped to its neutral views, the strict inside-a-view test, and
// model points made for the datums drawn on the sheet.
#include "nx/write/dimensions/associative/drawing_views.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "nx/write/dimensions/associative/datum_objects.h"
#include "nx/write/settings/nx_write_settings.h"
#include "tests/nx/write/dimensions/associative/datum_helpers_fixture.h"

using namespace datum_helpers_test;

namespace {

TEST(PointInView, TheBorderIsOutside)
{
    GCO_View view{};
    view.extents = {{10, 20}, {30, 40}};
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {
        {20, 30, true},  {10.001, 39.999, true}, {10, 30, false}, {30, 30, false}, {20, 20, false},
        {20, 40, false}, {5, 30, false},         {20, 45, false}, {10, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(is_point_in_view(view, c.x, c.y), c.inside);
    }
}

// A drawing "sheet_1" (NX "SHEET_1") with three member views placed in this order: OTHER_D
// (no neutral view), FRONT_D and TOP_D; the neutral views front (sheet 0..100 square, as the
// model) and top (150..250 by 0..100, model x along the sheet's y, scale 2, model origin at
// (200, 50)).
class Drawing_Views : public Datum_Helpers_Test {
protected:
    void SetUp() override
    {
        Datum_Helpers_Test::SetUp();
        drawing_ = add_drawing("sheet_1");
        sheet_ = nx_drawing(drawing_, "SHEET_1");
        front_ = add_view("front", 1, 0, 0, 100, 100);
        View_Frame turned;
        const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
        std::copy(quarter, quarter + 9, turned.matrix);
        turned.scale = 2;
        turned.ox = 200;
        turned.oy = 50;
        top_ = add_view("top", 2, 150, 0, 250, 100, turned);
        other_member_ = member_view(sheet_, "OTHER_D");
        front_member_ = member_view(sheet_, "FRONT_D", front_);
        top_member_ = member_view(sheet_, "TOP_D", top_);
    }

    void TearDown() override
    {
        nx_clear_faults();
        Datum_Helpers_Test::TearDown();
    }

    struct Map {
        int status = -99;
        std::vector<int> ids;
        bool null_map = false;
        std::string log;
    };
    Map map_views(int drawing)
    {
        Map m;
        int* map = reinterpret_cast<int*>(1);
        int n = -1;
        m.log =
            messages([&] { m.status = map_drawing_views_ug(slots(), count(), drawing, &map, &n); });
        m.null_map = map == nullptr;
        if (map != nullptr && n > 0) m.ids.assign(map, map + n);
        std::free(map);
        return m;
    }

    // A drawing-realm string from the point a little to the right.
    int sheet_line(double x, double y)
    {
        const double a[3] = {x, y, 0}, b[3] = {x + 10, y, 0};
        return add_line(a, b, GCO_REALM_DRAWING);
    }

    struct Checked {
        int result = -99;
        UF_DRF_object_s objects[2];
        std::string log;
    };
    Checked check(const int draw_ids[2], const UF_DRF_object_s objects[2], int n = 2)
    {
        Checked c;
        c.objects[0] = objects[0];
        c.objects[1] = objects[1];
        c.log = messages([&] {
            c.result = check_datum_objects(slots(), count(), drawing_, draw_ids, c.objects, n);
        });
        return c;
    }

    // A model object on front (not drawn on the sheet) and one to be made for a sheet datum.
    void two_objects(UF_DRF_object_s objects[2])
    {
        UF_CURVE_line_s l{{0, 0, 0}, {10, 0, 0}};
        tag_t line = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
        objects[0] = drf_object(line, NX_DRF_ASSOC_END_POINT, NX_DRF_END_LAST, front_member_);
        objects[1] = drf_object(NULL_TAG, 0, 0, NULL_TAG);
    }

    int drawing_ = -1, front_ = -1, top_ = -1;
    tag_t sheet_ = NULL_TAG, other_member_ = NULL_TAG, front_member_ = NULL_TAG,
          top_member_ = NULL_TAG;
};

TEST_F(Drawing_Views, EachMemberViewMapsToTheNeutralViewOfItsName)
{
    const Map m = map_views(drawing_);
    EXPECT_EQ(m.status, 0) << m.log;
    // A member view no neutral view names maps to none, not to the last view of the block.
    EXPECT_EQ(m.ids, (std::vector<int>{VIEW_MAP_NONE, front_, top_}));
}

TEST_F(Drawing_Views, NamesAreComparedCleanedAndInCapitals)
{
    // The views writer's names: "/" is no character of a part name, a blank is.
    const int left = add_view("left/view", 3, 300, 0, 350, 50);
    const int blank = add_view("low view", 5, 300, 100, 350, 150);
    const int odd = add_view("Side.2", 4, 300, 60, 350, 90);
    member_view(sheet_, "LEFT_VIEW_D");
    member_view(sheet_, "SIDE.2_D");
    member_view(sheet_, "LOW VIEW_D");
    // Only the part before the last '_' is the view's: "LEFT" is no view.
    member_view(sheet_, "LEFT_X_D");
    const Map m = map_views(drawing_);
    EXPECT_EQ(m.ids,
              (std::vector<int>{VIEW_MAP_NONE, front_, top_, left, odd, blank, VIEW_MAP_NONE}));
}

TEST_F(Drawing_Views, TheFirstViewOfAnNXNameInTheBlockIsTaken)
{
    // Two neutral views NX names alike, and one before them in the block: each member view takes
    // the first of its name, and the trace walks the views in block order up to it.
    set_env("KWL_DEBUG", "1");
    const int side = add_view("side", 6, 300, 0, 350, 50);
    const int again = add_view("Side", 7, 300, 60, 350, 90);
    const int front_again = add_view("FRONT", 8, 300, 100, 350, 150);
    member_view(sheet_, "SIDE_D");
    const Map m = map_views(drawing_);
    EXPECT_EQ(m.ids, (std::vector<int>{VIEW_MAP_NONE, front_, top_, side}));
    EXPECT_NE(again, side);
    EXPECT_NE(front_again, front_);
    // Member view 3 (SIDE) looks at front, top, then side, and stops there.
    const size_t from = m.log.find("View 3, truncated name 'SIDE'\n");
    ASSERT_NE(from, std::string::npos) << m.log;
    const std::string trace = m.log.substr(from);
    const size_t at_front = trace.find("View found at gco id " + std::to_string(front_) + ",");
    const size_t at_top = trace.find("View found at gco id " + std::to_string(top_) + ",");
    const size_t at_side = trace.find("View found at gco id " + std::to_string(side) + ",");
    EXPECT_LT(at_front, at_top);
    EXPECT_LT(at_top, at_side);
    EXPECT_NE(at_side, std::string::npos) << trace;
    EXPECT_EQ(trace.find("View found at gco id " + std::to_string(again) + ","), std::string::npos)
        << trace;
}

TEST_F(Drawing_Views, TheMapTraceNamesEachViewAndItsMatch)
{
    set_env("KWL_DEBUG", "1");
    // NX counts the views of the drawing of the name the drawings writer leaves in the record.
    GCO_Drawing* d = static_cast<GCO_Drawing*>(slot(drawing_).entity);
    std::free(d->name);
    d->name = strdup("SHEET_1");
    const Map m = map_views(drawing_);
    for (const std::string& text :
         {std::string("Drawing has 3 views (uc6498), 0 view (gco)\n"),
          std::string("View 0, name 'OTHER_D@1'\n"),
          std::string("View 0, truncated name 'OTHER'\n"),
          "View found at gco id " + std::to_string(front_) +
              ", name = 'front', number = 1, mod_name = 'FRONT'\n",
          "View 1, id " + std::to_string(static_cast<unsigned>(front_member_)) + ", gco id " +
              std::to_string(front_) + ", name 'front', number = 1\n",
          std::string("View Extents (0.000000, 0.000000)  (100.000000, 100.000000)\n"),
          "View Tag = " + std::to_string(static_cast<unsigned>(front_member_)) + "\n"})
        EXPECT_TRUE(has(m.log, text)) << text << m.log;
}

TEST_F(Drawing_Views, NoViewsListedGiveAnEmptyMap)
{
    ASSERT_EQ(nx_inject_faults("UF_DRAW_ask_views=ifail:947005@1"), 0);
    Map m = map_views(drawing_);
    EXPECT_EQ(m.status, 947005);
    EXPECT_TRUE(m.null_map);
    EXPECT_TRUE(m.ids.empty());
    EXPECT_TRUE(has(m.log, "<ERROR> - Unable to get views for drawing tg_id = " +
                               std::to_string(static_cast<unsigned>(sheet_)) + "\n"))
        << m.log;
    // Not a drawing: nothing is asked.
    for (int id : {front_, -1, count()}) {
        m = map_views(id);
        EXPECT_EQ(m.status, -1);
        EXPECT_TRUE(m.null_map);
    }
    // A drawing without member views.
    const int bare = add_drawing("BARE");
    nx_drawing(bare, "BARE");
    m = map_views(bare);
    EXPECT_EQ(m.status, 0);
    EXPECT_TRUE(m.null_map);
}

TEST_F(Drawing_Views, ASheetDatumBecomesABlankedModelPointThroughItsView)
{
    set_env("KWL_DEBUG", "1");
    UF_DRF_object_s objects[2];
    two_objects(objects);
    // Sheet (210, 70) in top: ((210 - 200) / 2, (70 - 50) / 2) = (5, 10) on the view's axes,
    // (10, -5, 0) in the model.
    const int draw_ids[2] = {-1, sheet_line(210, 70)};
    const int points = objects_of_type(UF_point_type);
    const Checked c = check(draw_ids, objects);
    EXPECT_EQ(c.result, 0) << c.log;
    EXPECT_EQ(objects_of_type(UF_point_type), points + 1);
    // The model object is kept as it was.
    EXPECT_EQ(c.objects[0].object_tag, objects[0].object_tag);
    EXPECT_EQ(c.objects[0].object_assoc_modifier, NX_DRF_END_LAST);
    EXPECT_EQ(c.objects[0].object_view_tag, front_member_);
    const tag_t point = c.objects[1].object_tag;
    EXPECT_EQ(type_of(point), UF_point_type);
    EXPECT_EQ(c.objects[1].object_assoc_type, NX_DRF_ASSOC_END_POINT);
    EXPECT_EQ(c.objects[1].object_assoc_modifier, NX_DRF_END_FIRST);
    EXPECT_EQ(c.objects[1].object_view_tag, top_member_);
    double at[3];
    ASSERT_EQ(UF_CURVE_ask_point_data(point, at), 0);
    EXPECT_NEAR(at[0], 10, 1e-9);
    EXPECT_NEAR(at[1], -5, 1e-9);
    EXPECT_NEAR(at[2], 0, 1e-9);
    EXPECT_EQ(name_of(point), "ENT" + std::to_string(static_cast<unsigned>(point)));
    EXPECT_TRUE(blanked(point));
    EXPECT_TRUE(has_blanked_attribute(point));
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
    EXPECT_EQ(current_drawing(), sheet_);
    for (const std::string& text :
         {std::string("<DIM_INFO> - Original datum object 1\n"),
          "<DIM_INFO> - Datum 1, gco id " + std::to_string(draw_ids[1]) + " is draw realm\n",
          "<DIAGS> - matching view gco id " + std::to_string(top_) + ", view name 'top'\n",
          "<DIAGS> - Pt created (tag " + std::to_string(static_cast<unsigned>(point)) + ")\n",
          std::string("Drawing 'sheet_1', tag ")})
        EXPECT_TRUE(has(c.log, text)) << text << c.log;
    // With qex off the two views stay apart.
    EXPECT_FALSE(has(c.log, "view tags aligned")) << c.log;
}

TEST_F(Drawing_Views, WithQexTheFirstObjectTakesTheSecondsView)
{
    set_env("KWL_DEBUG", "1");
    nx_write_settings.qex = 1;
    UF_DRF_object_s objects[2];
    two_objects(objects);
    const int draw_ids[2] = {-1, sheet_line(210, 70)};
    const Checked c = check(draw_ids, objects);
    EXPECT_EQ(c.result, 0) << c.log;
    EXPECT_EQ(c.objects[0].object_view_tag, top_member_);
    EXPECT_EQ(c.objects[1].object_view_tag, top_member_);
    EXPECT_TRUE(has(c.log, "<DIAGS> - datum[0] and datum[1] - view tags aligned\n")) << c.log;
    // One object: nothing to align.
    const Checked one = check(draw_ids, objects, 1);
    EXPECT_EQ(one.result, 0);
    EXPECT_EQ(one.objects[0].object_view_tag, front_member_);
}

TEST_F(Drawing_Views, ASheetDatumOutsideEveryViewFails)
{
    UF_DRF_object_s objects[2];
    two_objects(objects);
    struct Case {
        const char* name;
        double x, y;
    };
    const Case cases[] = {
        {"on top's left border", 150, 70},
        {"on front's top border", 50, 100},
        {"between the views", 120, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int draw_ids[2] = {-1, sheet_line(c.x, c.y)};
        const int points = objects_of_type(UF_point_type);
        const Checked r = check(draw_ids, objects);
        EXPECT_EQ(r.result, -1) << r.log;
        EXPECT_EQ(objects_of_type(UF_point_type), points);
        EXPECT_EQ(r.objects[1].object_tag, NULL_TAG);
        EXPECT_TRUE(has(r.log, "<DIM_INFO> - Unable to find view for draw realm datum line ends\n"))
            << r.log;
    }
    // A view of no scale holds the point: there is no way back into the model.
    View_Frame flat;
    flat.scale = 0;
    const int flat_view = add_view("flat", 9, 300, 0, 400, 100, flat);
    member_view(sheet_, "FLAT_D", flat_view);
    const int in_flat[2] = {-1, sheet_line(350, 50)};
    EXPECT_EQ(check(in_flat, objects).result, -1);
    // A sheet datum that is no curve of the block.
    for (int id : {front_, count() + 4}) {
        const int draw_ids[2] = {-1, id};
        EXPECT_EQ(check(draw_ids, objects).result, -1);
    }
}

TEST_F(Drawing_Views, APointNxRefusesFailsTheCheck)
{
    UF_DRF_object_s objects[2];
    two_objects(objects);
    const int draw_ids[2] = {-1, sheet_line(60, 60)};
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947005@1"), 0);
    const Checked c = check(draw_ids, objects);
    EXPECT_EQ(c.result, -1) << c.log;
    EXPECT_EQ(c.objects[1].object_tag, NULL_TAG);
    EXPECT_TRUE(has(c.log, "ERROR : UF_CURVE_create_point - ")) << c.log;
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
}

TEST_F(Drawing_Views, TheDrawingsSheetViewMustBeKnown)
{
    UF_DRF_object_s objects[2];
    two_objects(objects);
    const int draw_ids[2] = {-1, -1};
    // Model datums only: nothing to make.
    Checked c = check(draw_ids, objects);
    EXPECT_EQ(c.result, 0) << c.log;
    EXPECT_EQ(c.objects[0].object_tag, objects[0].object_tag);
    // A drawing NX does not hold.
    drawing_ = add_drawing("ghost");
    c = check(draw_ids, objects);
    EXPECT_EQ(c.result, -1);
    EXPECT_TRUE(has(c.log, "Error in getting view tag for drawing view GHOST@0\n")) << c.log;
    EXPECT_TRUE(has(c.log, "Error code ")) << c.log;
    // Not a drawing, or no arrays.
    drawing_ = front_;
    EXPECT_EQ(check(draw_ids, objects).result, -1);
    EXPECT_EQ(check_datum_objects(slots(), count(), drawing_, nullptr, nullptr, 2), -1);
}

} // namespace
