// A drawing dimension2 written as an associative NX dimension: the kind NX is asked for, the
// datums' objects and views it is made on, its placement, and what is refused or fails before
// or after NX makes it (nothing refused is left in the part).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "nx/write/dimensions/associative/associative_2d.h"
#include "nx/write/dimensions/dimension_writer.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "tests/nx/write/dimensions/associative/drawing_dimension_fixture.h"

namespace drawing_dimension_test {
namespace {

// Writes whole drawing dimensions to NX and compares what NX then holds with the record: the
// subtype, the associated objects with their views, and the origin. The usual path is a sheet with
// a view, points or curves as datum entities, a dimension naming them by source id, and then
// write(), with messages captured around it. After a refusal or failure the tests look at the
// return code, the log line and mostly also at the count of dimensions in the part and at
// write_status. Settings, environment and injected faults outlive a single write, so loops and
// second halves of tests reset what would disturb them.
constexpr int FRONT = 7;
constexpr int TOP = 8;
// Datum types, matching the entity a datum names: a point, a string used as a line, or a conic
// used as an arc.
constexpr int POINT_DATUM = 2;
constexpr int LINE_DATUM = 3;
constexpr int ARC_DATUM = 5;
// Which part of the element a datum means. The point and line datums here take the whole element,
// the arc datum its centre.
constexpr int WHOLE = 0;
constexpr int CENTRE = -1;

// The associations NX keeps for a dimension.
std::vector<UF_DRF_object_s> objects_of(tag_t dimension)
{
    int count = 0;
    UF_DRF_object_p_t objects = nullptr;
    EXPECT_EQ(nx_ask_dimension_objects(dimension, &count, &objects), 0);
    // NX hands over an array of its own, so the entries are copied out before UF_free gives it
    // back.
    std::vector<UF_DRF_object_s> kept(objects, objects + count);
    UF_free(objects);
    return kept;
}

class Drawing_Dimension_Write_Test : public Drawing_Dimension_Test {
protected:
    // Two points of the front view and a linear dimension of the sub-type between them.
    int between_points(int sub_type, double value, double x0, double y0, double x1, double y1)
    {
        // A second call in the same test shares the sheet and view of the first, so a test can
        // have two dimensions on one drawing.
        if (sheet_ < 0) {
            sheet();
            view("front", FRONT);
        }
        const int a = point(x0, y0), b = point(x1, y1);
        const int id = dimension(DIM2_LINEAR, sub_type, {value});
        // Datums name their entities by source id (he_id), not by slot index; the writer has to
        // look the slot up.
        datum(id, slot(a).he_id, FRONT, POINT_DATUM, WHOLE);
        datum(id, slot(b).he_id, FRONT, POINT_DATUM, WHOLE);
        return id;
    }
};

TEST_F(Drawing_Dimension_Write_Test, TheLinearSubTypeAndAnglesChooseTheKind)
{
    struct Case {
        int sub_type;
        double dim_angle, proj_angle;
        double value; // between (20, 30) and (60, 50): 40 across, 20 up, 44.72 along
        int subtype;
    };
    // Sub-types 0, 1 and 2 fix the kind by themselves. For 4 and 5 the angles decide: (0, 90) is
    // horizontal, (90, 0) vertical, and 5 with (30, 60) parallel. The distance along is sqrt(40 x
    // 40 + 20 x 20) = 44.72, so each value fits the kind expected.
    const Case cases[] = {
        {0, 0, 0, 40, UF_dim_horizontal_subtype},  {1, 0, 0, 20, UF_dim_vertical_subtype},
        {2, 0, 0, 44.72, UF_dim_parallel_subtype}, {4, 0, 90, 40, UF_dim_horizontal_subtype},
        {5, 0, 90, 40, UF_dim_horizontal_subtype}, {4, 90, 0, 20, UF_dim_vertical_subtype},
        {5, 90, 0, 20, UF_dim_vertical_subtype},   {5, 30, 60, 44.72, UF_dim_parallel_subtype},
    };
    for (const Case& c : cases) {
        // A new part for each row, so that the count of one dimension below does not include those
        // of earlier rows.
        TearDown();
        SetUp();
        const int id = between_points(c.sub_type, c.value, 20, 30, 60, 50);
        record(id)->dim_angle = c.dim_angle;
        record(id)->proj_angle = c.proj_angle;
        tag_t tag = NULL_TAG;
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
        EXPECT_EQ(subtype_of(tag), c.subtype) << c.sub_type << " " << c.dim_angle << "\n" << out;
        EXPECT_EQ(dimensions_in_part(), 1) << c.sub_type << " " << c.dim_angle;
        EXPECT_EQ(run_status.write_status, 0);
    }
}

TEST_F(Drawing_Dimension_Write_Test, APerpendicularOffAPointIsNoLinearDimension)
{
    // Neither horizontal nor vertical by its angles: perpendicular, whose first object is a point.
    const int id = between_points(4, 40, 20, 30, 60, 50);
    // The same angles are written as a parallel dimension under sub-type 5; under 4 they ask for a
    // perpendicular one, which cannot start from a point.
    record(id)->dim_angle = 30;
    record(id)->proj_angle = 60;
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), DIM_ASSOC_NO_LINEAR); });
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(out, "<DIM_INFO> - Error - Cannot create UG dimension - return code -3"))
        << out;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(dimensions_in_part(), 0);
}

TEST_F(Drawing_Dimension_Write_Test, TheDimensionSitsAtItsTextLessTheDrawingCorner)
{
    const int id = between_points(0, 40, 20, 30, 60, 30);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0);
    UF_DRF_dim_info_t info;
    ASSERT_EQ(UF_DRF_ask_dim_info(tag, &info), 0);
    // The fixture's text lies at (60, 40) and the drawing corner at (10, 5), so NX must report
    // (50, 35).
    EXPECT_DOUBLE_EQ(info.origin[0], 60 - CORNER_X);
    EXPECT_DOUBLE_EQ(info.origin[1], 40 - CORNER_Y);
    // Both points are seen in the member view the front view became.
    const std::vector<UF_DRF_object_s> kept = objects_of(tag);
    ASSERT_EQ(kept.size(), 2u);
    const tag_t front = member_view_of("FRONT_D@1");
    EXPECT_EQ(kept[0].object_view_tag, front);
    EXPECT_EQ(kept[1].object_view_tag, front);
    // The source id serves as a slot index here, which holds as long as the fixture gives a new
    // slot its own index as source id.
    EXPECT_EQ(kept[0].object_tag,
              static_cast<tag_t>(slot(static_cast<int>(record(id)->datum[0]->he_id)).tg_id));
}

TEST_F(Drawing_Dimension_Write_Test, ToleranceOriginShiftsTheDimensionAcrossItsText)
{
    set_env("KWL_USE_TOL_ORIGIN", "1");
    nx_write_settings.qex = 1;
    const int id = between_points(0, 40, 20, 30, 60, 30);
    GCO_Dimension2* d = record(id);
    d->appearance->first_value->tolerance_show = DRAFT_YES;
    // Type 6 is a tolerance kind that gives an adjust; with a kind such as 5 or 9 the adjust would
    // be 0 and nothing would move.
    d->appearance->first_value->tolerance_type = 6;
    // A quarter-turned text's lines follow each other along x: the upper tolerance on the value's
    // line leaves the dimension at the value.
    Gco_char_block2* upper = quillon_test::add_block(d, 60, 52, 0);
    upper->text_type = 2;
    GCO_Dim2_Subtext* tolerance = quillon_test::add_subtext(upper, {'1'});
    tolerance->params.height = 2.5;
    tolerance->origin = {60, 52};
    d->text[0]->params.base_angle = std::numbers::pi / 2;
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    UF_DRF_dim_info_t info;
    ASSERT_EQ(UF_DRF_ask_dim_info(tag, &info), 0) << out;
    // The adjust 3.5 - 2.5 along the base angle's normal: x + 1 sin 90, y - 1 cos 90.
    EXPECT_NEAR(info.origin[0], 60 - CORNER_X + 1, 1e-9);
    EXPECT_NEAR(info.origin[1], 40 - CORNER_Y, 1e-9);
    EXPECT_TRUE(has(out, "<DIM_INFO> - Dim origin (tol adjusted) = (51.000000 35.000000")) << out;
}

TEST_F(Drawing_Dimension_Write_Test, DatumsOfUnwrittenEntitiesFailWithTheWriteStatus)
{
    sheet();
    view("front", FRONT);
    // The last argument keeps the point from being written: it has a slot and a source id, but no
    // NX object that a dimension could be attached to.
    const int a = point(20, 30), unwritten = point(60, 30, GCO_REALM_MODEL, false);
    struct Case {
        const char* name;
        int he_id;
    };
    const Case cases[] = {{"no slot", 999}, {"never written", slot(unwritten).he_id}};
    for (const Case& c : cases) {
        // The rows share one part and one run status, so the status is cleared by hand; otherwise
        // the second row would pass on the first row's 1.
        run_status.write_status = 0;
        const int id = dimension(DIM2_LINEAR, 0, {40});
        datum(id, slot(a).he_id, FRONT, POINT_DATUM, WHOLE);
        datum(id, c.he_id, FRONT, POINT_DATUM, WHOLE);
        // Neither NULL_TAG nor a real result, so the check below shows that a failed write clears
        // the tag.
        tag_t tag = 5;
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), -1) << c.name; });
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_EQ(run_status.write_status, 1) << c.name;
        EXPECT_TRUE(has(out, "<DIM_INFO> - Error - Cannot find datum object for UG dimension " +
                                 std::to_string(id)))
            << out;
    }
    EXPECT_EQ(dimensions_in_part(), 0);
}

TEST_F(Drawing_Dimension_Write_Test, TheFirstSlotOfASourceIdIsItsObject)
{
    set_env("KWL_DEBUG", "1");
    const int id = between_points(0, 40, 20, 30, 60, 30);
    // A later slot of the same source id (a copy written elsewhere) is not looked at.
    const int later = point(20, 90);
    // Two slots now carry the same source id, and the search in slot order must stop at the
    // earlier one.
    slot(later).he_id = record(id)->datum[1]->he_id;
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0);
    const std::vector<UF_DRF_object_s> kept = objects_of(tag);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[1].object_tag, static_cast<tag_t>(slot(later).tg_id));

    const int missing = dimension(DIM2_LINEAR, 0, {40});
    // No slot has this id. The message gives the datum's index and the id looked for, which is
    // what leads back to the source data.
    datum(missing, 4242, FRONT, POINT_DATUM, WHOLE);
    const std::string out = messages([&] { EXPECT_EQ(write(missing, &tag), -1); });
    EXPECT_TRUE(has(out, "(iobj 0, datum id '4242')  for UG dimension")) << out;
}

TEST_F(Drawing_Dimension_Write_Test, NoValuesIsADatumDimensionInconsistency)
{
    const int id = between_points(0, 40, 20, 30, 60, 30);
    GCO_Dimension2* d = record(id);
    // The datums stay valid and the value count alone is 0, so the failure comes from the mismatch
    // and not from the lookup of datums.
    d->nvals = 0;
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
    EXPECT_TRUE(has(out, "Error - Datum/Dimension inconsistency for UG dimension " +
                             std::to_string(id) + "\n"))
        << out;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(dimensions_in_part(), 0);
}

TEST_F(Drawing_Dimension_Write_Test, AViewWithoutItsMemberViewIsRefused)
{
    sheet();
    view("front", FRONT);
    // "FRONT_D@1" starts with "FRO" but is no member view of the view "fro".
    view("fro", TOP, false);
    const int a = point(20, 30), b = point(60, 30);
    const int id = dimension(DIM2_LINEAR, 0, {40});
    // The datums name the view by its picture number, TOP, so the search is for a member view of
    // "fro". Matching by prefix would find FRONT_D@1 and attach the dimension to the wrong view
    // instead of refusing it.
    datum(id, slot(a).he_id, TOP, POINT_DATUM, WHOLE);
    datum(id, slot(b).he_id, TOP, POINT_DATUM, WHOLE);
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), DIM_ASSOC_REFUSED); });
    EXPECT_TRUE(has(out, "Error in finding view name for dimension " + std::to_string(id) +
                             " in dwg " + std::to_string(sheet_) + "\n"))
        << out;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(dimensions_in_part(), 0);
}

TEST_F(Drawing_Dimension_Write_Test, ADimensionPictureServesDatumsWithoutOne)
{
    const int id = between_points(0, 40, 20, 30, 60, 30);
    GCO_Dimension2* d = record(id);
    // Picture 0 on a datum means that it names no view; the picture of the dimension itself then
    // stands in for both datums.
    d->picture_number = FRONT;
    d->datum[0]->picture = 0;
    d->datum[1]->picture = 0;
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0);
    const tag_t front = member_view_of("FRONT_D@1");
    for (const UF_DRF_object_s& o : objects_of(tag)) EXPECT_EQ(o.object_view_tag, front);
}

TEST_F(Drawing_Dimension_Write_Test, DrawDatumsAreSeenInTheDrawingsOwnView)
{
    sheet();
    view("front", FRONT);
    // NX has to show the drawing before the points are made, because they are to lie on the sheet
    // and not in the model.
    ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING), 0);
    const int a = point(120, 130, REALM_DRAWING), b = point(160, 130, REALM_DRAWING);
    const int id = dimension(DIM2_LINEAR, 0, {40});
    datum(id, slot(a).he_id, 0, POINT_DATUM, WHOLE);
    datum(id, slot(b).he_id, 0, POINT_DATUM, WHOLE);
    // The dimension names the front view on purpose: for draw datums it must lose to the sheet's
    // own member view.
    record(id)->picture_number = FRONT;
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { ASSERT_EQ(write(id, &tag), 0); });
    EXPECT_TRUE(has(out, "assume draw view")) << out;
    const tag_t own = member_view_of("SHEET_1@0");
    for (const UF_DRF_object_s& o : objects_of(tag)) EXPECT_EQ(o.object_view_tag, own);

    // Told to, a draw datum keeps the view the dimension names.
    set_env("KW_USE_DIM_VIEW_FOR_DATUM", "1");
    // The second write is judged by its messages alone; what NX makes of sheet points in the front
    // view is left open.
    const std::string kept = messages([&] { write(id, &tag); });
    EXPECT_FALSE(has(kept, "assume draw view")) << kept;
    EXPECT_TRUE(has(kept, "<INFO> - datum - using view 'FRONT_D@1'")) << kept;
}

TEST_F(Drawing_Dimension_Write_Test, AModelDatumWithoutViewTakesTheFirstDatumsView)
{
    const int id = between_points(0, 40, 20, 30, 60, 30);
    GCO_Dimension2* d = record(id);
    // The dimension names no picture here, so the second object has nothing but the first object's
    // view to fall back on.
    d->datum[1]->picture = 0;
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(id, &tag), 0);
    const tag_t front = member_view_of("FRONT_D@1");
    for (const UF_DRF_object_s& o : objects_of(tag)) EXPECT_EQ(o.object_view_tag, front);

    // The first object has nothing to take a view from.
    const int first = between_points(0, 40, 20, 30, 60, 30);
    // The fallback runs from the first object to the second and not back: the second datum still
    // names FRONT, yet the write fails.
    record(first)->datum[0]->picture = 0;
    const std::string out = messages([&] { EXPECT_EQ(write(first, &tag), -1); });
    EXPECT_TRUE(has(out, "Error - Cannot find datum view for UG dimension")) << out;
}

TEST_F(Drawing_Dimension_Write_Test, AModelDatumOfNoViewBesideADrawDatumSwapsToTheSheet)
{
    sheet();
    view("front", FRONT);
    const int a = point(20, 30, REALM_DRAWING), b = point(60, 30);
    const int id = dimension(DIM2_LINEAR, 0, {40});
    datum(id, slot(a).he_id, FRONT, POINT_DATUM, WHOLE);
    // The picture -1 belongs to no view, so the model datum has none of its own while the draw
    // datum names FRONT.
    datum(id, slot(b).he_id, -1, POINT_DATUM, WHOLE);
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { write(id, &tag); });
    // The draw datum is seen on the sheet, the model datum in the view the draw datum named.
    const tag_t sheet_view = member_view_of("SHEET_1@0"), front = member_view_of("FRONT_D@1");
    EXPECT_TRUE(has(out, "<DEBUG> - setting datum view [0] to drawing view (tag " +
                             std::to_string(sheet_view) + ")\n"))
        << out;
    EXPECT_TRUE(
        has(out, "<DEBUG> - setting datum view [1] to view (tag " + std::to_string(front) + ")\n"))
        << out;

    // Without the sheet's view both keep the draw datum's view, and the loss is recorded.
    run_status.write_status = 0;
    // The first lookup, for FRONT_D@1, succeeds and the second, for the sheet's view, fails. The
    // swap needs both tags, so it must be dropped as a whole and not leave one datum changed.
    ASSERT_EQ(nx_inject_faults("UF_VIEW_ask_tag_of_view_name=ifail:947014@2"), 0);
    const std::string failed = messages([&] { write(id, &tag); });
    EXPECT_TRUE(has(failed, "Error in getting view tag for drawing view SHEET_1@0\n")) << failed;
    EXPECT_FALSE(has(failed, "setting datum view")) << failed;
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Drawing_Dimension_Write_Test, NxFailuresOnTheWayEndTheCallWithTheirLines)
{
    struct Case {
        const char* fault;
        bool draw; // datums drawn on the sheet
        const char* line;
    };
    // Each row makes the first call of one NX function fail. In the last row the datums name no
    // picture, so the first view lookup is the one for the sheet, which is why the same fault
    // brings out a different line.
    const Case cases[] = {
        {"UF_DRAW_set_display_state=ifail:1@1", false, "Error in setting drawing mode- 1\n"},
        {"UF_DRAW_ask_views=ifail:1@1", false, "<ERROR> - Unable to get views for drawing tg_id"},
        {"UF_OBJ_ask_name=ifail:947014@1", false, "ERROR : UF_OBJ_ask_name"},
        {"UF_VIEW_ask_tag_of_view_name=ifail:947014@1", false,
         "Error in getting view tag for view FRONT_D@1\nError code 947014, "},
        {"UF_VIEW_ask_tag_of_view_name=ifail:1@1", true,
         "Error in getting view tag for drawing view SHEET_1@0\n"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        sheet();
        view("front", FRONT);
        const char realm = c.draw ? REALM_DRAWING : GCO_REALM_MODEL;
        const int a = point(20, 30, realm), b = point(60, 30, realm);
        const int id = dimension(DIM2_LINEAR, 0, {40});
        datum(id, slot(a).he_id, c.draw ? 0 : FRONT, POINT_DATUM, WHOLE);
        datum(id, slot(b).he_id, c.draw ? 0 : FRONT, POINT_DATUM, WHOLE);
        // Set after the drawing, view and points are made, so that the fault meets the write and
        // not the set-up.
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        tag_t tag = NULL_TAG;
        const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), -1) << c.fault; });
        EXPECT_TRUE(has(out, c.line)) << c.fault << "\n" << out;
        EXPECT_EQ(dimensions_in_part(), 0) << c.fault;
        // Faults are cleared before the next row, whose set-up calls NX as well.
        nx_clear_faults();
    }
}

TEST_F(Drawing_Dimension_Write_Test, DiagnosticsShowThePreferencesAndObjects)
{
    set_env("KWL_DEBUG", "1");
    set_env("KWL_REAPPLY_DIM_PREFS", "1");
    // The lines come from different switches and steps, before and after NX makes the dimension.
    // The write must still return 0, so the extra output and the reapplied preferences do not
    // disturb the result.
    nx_write_settings.dim_diags = NX_DIM_DIAGS_ON;
    nx_write_settings.qex = 1;
    const int id = between_points(0, 40, 20, 30, 60, 30);
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    for (const char* line :
         {"<DIM_INFO> - new drafting parameters :-\n",
          "<DATUM INFO> - object.object_tag = ", "<DIM_INFO> - Dim preferences reapplied\n",
          "<DIM_INFO> - drafting parameters of created dimension :-\n",
          "<DIM_INFO> : ug_text_pos = 0\n", "<DIM_INFO> - Dim origin = (50.000000 35.000000"})
        EXPECT_TRUE(has(out, line)) << line << "\n" << out;
}

TEST_F(Drawing_Dimension_Write_Test, OneDatumMeasuresBetweenTheEndsOfItsElement)
{
    sheet();
    view("front", FRONT);
    // The NX line and the string record below are made apart from each other, so both have to hold
    // the same two points, (20, 30) and (60, 30).
    const double ends[6] = {20, 30, 0, 60, 30, 0};
    UF_CURVE_line_t line;
    std::copy(ends, ends + 3, line.start_point);
    std::copy(ends + 3, ends + 6, line.end_point);
    tag_t curve = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&line, &curve), 0);
    GCO_String* s = quillon_test::zeroed_array<GCO_String>();
    s->record_type = GCO_STRING;
    s->nsections = 1;
    s->sections = quillon_test::zeroed_array<GCO_String_Section>();
    s->sections[0].npts = 2;
    s->sections[0].points = quillon_test::double_array({20, 30, 0, 60, 30, 0});
    const int l = add(GCO_STRING, s);
    // Ties the record to the NX curve made above, as if the entity had been written already.
    // Without a tag the datum would count as unwritten and the write would fail.
    slot(l).tg_id = static_cast<int32_t>(curve);
    const int id = dimension(DIM2_LINEAR, 0, {40});
    datum(id, slot(l).he_id, FRONT, LINE_DATUM, WHOLE);
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { ASSERT_EQ(write(id, &tag), 0); });
    const std::vector<UF_DRF_object_s> kept = objects_of(tag);
    // One datum in the record becomes two NX objects on the same curve. The association modifiers
    // tell the two ends apart; equal ones would measure from a point to itself.
    ASSERT_EQ(kept.size(), 2u) << out;
    EXPECT_EQ(kept[0].object_tag, curve);
    EXPECT_EQ(kept[1].object_tag, curve);
    EXPECT_NE(kept[0].object_assoc_modifier, kept[1].object_assoc_modifier);
}

TEST_F(Drawing_Dimension_Write_Test, MasterModelDatumsInTwoViewsAreRefused)
{
    // The comparison of views depends on both settings: the master model variable and the qex
    // profile. The end of the test takes the profile away again.
    set_env("KW_MASTER_MODEL", "1");
    nx_write_settings.qex = 1;
    sheet();
    view("front", FRONT);
    view("top", TOP);
    const int a = point(20, 30), b = point(60, 30);
    const int id = dimension(DIM2_LINEAR, 0, {40});
    // The points are both in the model, but their datums name different views, FRONT and TOP, so
    // no draw datum can give way.
    datum(id, slot(a).he_id, FRONT, POINT_DATUM, WHOLE);
    datum(id, slot(b).he_id, TOP, POINT_DATUM, WHOLE);
    tag_t tag = NULL_TAG;
    std::string out = messages([&] { EXPECT_EQ(write(id, &tag), DIM_ASSOC_VIEWS_DIFFER); });
    EXPECT_TRUE(has(out, "<DIM_INFO> - rc from 'check_datum_views' = -99\n")) << out;
    EXPECT_EQ(dimensions_in_part(), 0);

    // Allowed every view, or without the qex profile, the views are not compared.
    set_env("KW_ALLOW_ALL_DATUM_VIEWS", "1");
    out = messages([&] { EXPECT_NE(write(id, &tag), DIM_ASSOC_VIEWS_DIFFER); });
    // The line with the return code is absent, which shows that the step is skipped and not merely
    // overruled.
    EXPECT_FALSE(has(out, "check_datum_views")) << out;
    unsetenv("KW_ALLOW_ALL_DATUM_VIEWS");
    // A plain unsetenv does not reach the values the writer has already read, so they are read
    // again here.
    read_nx_write_environment();
    nx_write_settings.qex = 0;
    EXPECT_NE(write(id, &tag), DIM_ASSOC_VIEWS_DIFFER);
}

TEST_F(Drawing_Dimension_Write_Test, SplitDimensionLinesWithGapsAreRefusedAboveTheMaximum)
{
    // The gap test runs for more dimension lines than this maximum. With 1, the two lines below
    // are measured; with 2, further down, they are not, and the same gap is let through.
    set_env("KWL_MAX_NUM_DIM_LINE", "1");
    nx_write_settings.qex = 1;
    const int id = between_points(0, 40, 20, 30, 60, 30);
    // The lines reach from 10 to 50, an extent of 40, but their lengths add up to 10 + 20 = 30, so
    // 10 is open between them.
    quillon_test::add_graphics(record(id), quillon_test::line_of(10, 35, 20, 35));
    quillon_test::add_graphics(record(id), quillon_test::line_of(30, 35, 50, 35));
    tag_t tag = NULL_TAG;
    std::string out = messages([&] { EXPECT_EQ(write(id, &tag), DIM_ASSOC_REFUSED); });
    EXPECT_TRUE(has(out, "<DIM_INFO> - Split dim line (2) with gaps ==> Assorted Part\n")) << out;
    EXPECT_EQ(dimensions_in_part(), 0);

    set_env("KWL_MAX_NUM_DIM_LINE", "2");
    out = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    EXPECT_FALSE(has(out, "Split dim line")) << out;

    set_env("KWL_MAX_NUM_DIM_LINE", "1");
    const int joined = between_points(0, 40, 20, 30, 60, 30);
    // Here the lines meet at 30: 20 + 20 = 40 equals the extent, so the split is noted in the
    // messages and the dimension is still written.
    quillon_test::add_graphics(record(joined), quillon_test::line_of(10, 35, 30, 35));
    quillon_test::add_graphics(record(joined), quillon_test::line_of(30, 35, 50, 35));
    out = messages([&] { EXPECT_EQ(write(joined, &tag), 0); });
    EXPECT_TRUE(has(out, "<DIM_INFO> - Split dim line (2) with NO gaps\n")) << out;
}

TEST_F(Drawing_Dimension_Write_Test, ASuffixToleranceMakesTheCallersWorkingCopy)
{
    nx_write_settings.qex = 1;
    const int id = between_points(0, 40, 20, 30, 60, 30);
    GCO_Dimension2* d = record(id);
    d->text[0]->stxt[0]->params.width = 3.0;
    // Both tolerance values are present but 0, so a tolerance in the result must come from the
    // suffix text.
    d->upper_tol_value = quillon_test::double_array({0});
    d->lower_tol_value = quillon_test::double_array({0});
    // After the value text "40.00" (five characters 3 wide from x 60).
    Gco_char_block2* suffix = quillon_test::add_block(d, 80, 40, 0);
    suffix->text_type = 5;
    suffix->nlines = 1;
    // The value text ends at 60 + 5 x 3 = 75, so a suffix starting at 80 on the same line follows
    // it closely and reads as the tolerance 0.1.
    GCO_Dim2_Subtext* s = quillon_test::add_subtext(suffix, {'0', '.', '1'});
    s->origin = {80, 40};
    s->params.height = 2.5;
    s->params.width = 3.0;
    // A copy the handle held before is the caller's no longer once the new one replaces it.
    copy_ = copy_dimension2(&d);
    // Kept for comparing addresses and not to be read through: once the handle is replaced, the
    // old copy is no longer there for the test.
    const GCO_Dimension2* earlier = copy_;
    tag_t tag = NULL_TAG;
    const std::string out = messages([&] { write(id, &tag); });
    ASSERT_NE(copy_, nullptr) << out;
    EXPECT_NE(copy_, earlier) << out;
    EXPECT_NE(copy_, earlier);
    EXPECT_NE(copy_, d);
    // The tolerance found is entered in the working copy alone; the entity's record keeps type 0,
    // so a later write starts from unchanged data.
    EXPECT_EQ(copy_->appearance->first_value->tolerance_type, 7);
    EXPECT_EQ(d->appearance->first_value->tolerance_type, 0);

    // Without the suffix processing the handle keeps what it held.
    set_env("KWL_NO_SUFFIX_PROCESS", "1");
    const GCO_Dimension2* kept = copy_;
    messages([&] { write(id, &tag); });
    EXPECT_EQ(copy_, kept);
}

TEST_F(Drawing_Dimension_Write_Test, ADimensionWithoutTextOrWithTooManyDatumsFails)
{
    const int untexted = between_points(0, 40, 20, 30, 60, 30);
    GCO_Dimension2* d = record(untexted);
    free_dimension2_text(&d->text[0]);
    // The text array goes as well as its entry. Pointer and count are cleared together, so that
    // the clean-up of the record does not free it again.
    std::free(d->text);
    d->text = nullptr;
    d->ntext = 0;
    tag_t tag = NULL_TAG;
    std::string out = messages([&] { EXPECT_EQ(write(untexted, &tag), -1); });
    EXPECT_TRUE(has(out, "has no text for an associative UG dimension")) << out;

    const int crowded = between_points(0, 40, 20, 30, 60, 30);
    const int extra = point(90, 30), fourth = point(95, 30);
    // With the two points of between_points this makes four datums, which the writer turns down
    // before anything is created in NX.
    datum(crowded, slot(extra).he_id, FRONT, POINT_DATUM, WHOLE);
    datum(crowded, slot(fourth).he_id, FRONT, POINT_DATUM, WHOLE);
    out = messages([&] { EXPECT_EQ(write(crowded, &tag), -1); });
    EXPECT_TRUE(has(out, "Error - 4 datums for associative UG dimension")) << out;
    EXPECT_EQ(dimensions_in_part(), 0);
}

// A radius dimension of an arc drawn on the drawing (centre (150, 150), radius 10) with its text
// at the angle from the centre, the default text angle 20 degrees.
class Radius_Text_Angle_Test : public Drawing_Dimension_Test {
protected:
    // Returns the id of a radius dimension whose text is at the given angle. It makes its own
    // sheet and arc, so it is called once per fixture set-up.
    int radius_at(double degrees)
    {
        sheet();
        // Comes before the arc is made, because it also switches NX to the drawing, and the arc
        // has to be created there.
        default_text_angle_20();
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_t arc;
        EXPECT_EQ(UF_CSYS_create_matrix(identity, &arc.matrix_tag), 0);
        arc.start_angle = 0;
        arc.end_angle = 2 * std::numbers::pi;
        arc.arc_center[0] = 150;
        arc.arc_center[1] = 150;
        arc.radius = 10;
        tag_t curve = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&arc, &curve), 0);
        GCO_Conic* c = quillon_test::zeroed_array<GCO_Conic>();
        c->record_type = GCO_CONIC;
        c->type = 'a';
        // Equal half axes of 10 over a full turn describe the same circle as the NX arc above; as
        // with the line, record and curve are joined by the tag set below.
        c->hmajor = c->hminor = 10;
        c->end_angle = 2 * std::numbers::pi;
        mat3_identity(&c->orient);
        const int conic = add(GCO_CONIC, c);
        slot(conic).header->realm = REALM_DRAWING;
        slot(conic).tg_id = static_cast<int32_t>(curve);
        const double a = degrees * std::numbers::pi / 180;
        // The text lies 30 from the centre, well outside the radius of 10. Adding the corner
        // cancels what the writer takes off, so the angle seen from (150, 150) on the sheet is the
        // one asked for.
        const int id = dimension(DIM2_RADIAL, 0, {10}, 150 + CORNER_X + 30 * std::cos(a),
                                 150 + CORNER_Y + 30 * std::sin(a));
        datum(id, slot(conic).he_id, 0, ARC_DATUM, CENTRE);
        // The text preferences come from the record: its text's angle is the default's 20.
        static_cast<GCO_Dimension2*>(slot(id).entity)->text[0]->params.base_angle =
            20 * std::numbers::pi / 180;
        return id;
    }
    void default_text_angle_20()
    {
        ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING), 0);
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        // Reads the part's preferences in full and writes them back with one value changed, since
        // the set call takes the arrays as a whole.
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        reals[3] = 20;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    }
};

TEST_F(Radius_Text_Angle_Test, ATextFarFromTheDefaultAngleIsDeleted)
{
    struct Case {
        double degrees;
        int expected;
    };
    // 200 differs by 180 and sums to 220; 40 differs by 20; 330 mirrors 20 (sum 350).
    const Case cases[] = {{200, -1}, {40, 0}, {330, 0}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        const int id = radius_at(c.degrees);
        tag_t tag = NULL_TAG;
        const std::string out =
            messages([&] { EXPECT_EQ(write(id, &tag), c.expected) << c.degrees; });
        // The text angle is checked after NX has made the dimension, so a rejected one has to be
        // removed again; a count of 1 here would mean it was left in the part.
        EXPECT_EQ(dimensions_in_part(), c.expected == 0 ? 1 : 0) << c.degrees << "\n" << out;
        if (c.expected != 0) {
            EXPECT_TRUE(has(out, "<DIM_INFO> - Warning - radial dim text angle")) << out;
        }
    }
}

} // namespace
} // namespace drawing_dimension_test

namespace drawing_dimension_test {
namespace {

TEST_F(Radius_Text_Angle_Test, TheToleranceVariableCountsWithTheQexProfileOnly)
{
    set_env("KWL_MIN_RAD_TEXT_ANGLE", "10");
    // 40 degrees is 20 off the default: within 30, beyond 10.
    const int id = radius_at(40);
    tag_t tag = NULL_TAG;
    // Without the qex profile the variable is ignored and the usual 30 applies, so 20 passes.
    messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    EXPECT_EQ(dimensions_in_part(), 1);
    nx_write_settings.qex = 1;
    const std::string out = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
    EXPECT_TRUE(has(out, "<DIM_INFO> - Warning - radial dim text angle")) << out;
    // The one counted is from the first write; the second was made, found 20 off against a limit
    // of 10, and deleted.
    EXPECT_EQ(dimensions_in_part(), 1);
}

} // namespace
} // namespace drawing_dimension_test

namespace drawing_dimension_test {
namespace {

TEST_F(Drawing_Dimension_Write_Test, TheDimensionWriterDrawsDatumsInTwoViewsAsAssortedParts)
{
    set_env("KW_MASTER_MODEL", "1");
    nx_write_settings.qex = 1;
    // The writer keeps state over a run. It is reset before the test and again at its end, so that
    // neither earlier tests nor later ones are affected.
    reset_dimension_writer_run();
    sheet();
    // As the drawings writer leaves it: cleaned, in capitals.
    GCO_Drawing* drawing = static_cast<GCO_Drawing*>(slot(sheet_).entity);
    // The record's name is allocated with the C functions, so its replacement comes from strdup
    // and can be freed the same way.
    std::free(drawing->name);
    drawing->name = strdup("SHEET_1");
    view("front", FRONT);
    view("top", TOP);
    const int a = point(20, 30), b = point(60, 30);
    const int id = dimension(DIM2_LINEAR, 0, {40});
    // A dimension line and an arrow, the drawn graphics that the assorted parts dimension can take
    // over when no associative one is made.
    quillon_test::add_graphics(record(id), quillon_test::line_of(30, 35, 70, 35));
    quillon_test::add_symbol(record(id), TERM_ARROW, TERM_FILLED, 30, 35);
    datum(id, slot(a).he_id, FRONT, POINT_DATUM, WHOLE);
    datum(id, slot(b).he_id, TOP, POINT_DATUM, WHOLE);
    tag_t tag = NULL_TAG;
    const std::string out =
        messages([&] { EXPECT_EQ(wr_dimension_ug(slots(), block_.num_ents, id, &tag), 0); });
    EXPECT_TRUE(has(out, "<DIM_INFO> - Warning - dims with datum objects in different views are "
                         "not exported\n"))
        << out;
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(tag, &type, &subtype), 0);
    // The subtype shows which path was taken, and the count of one below shows that the refused
    // associative attempt left nothing behind.
    EXPECT_EQ(subtype, UF_dim_assorted_parts_subtype) << out;
    EXPECT_EQ(dimensions_in_part(), 1);
    reset_dimension_writer_run();
}

} // namespace
} // namespace drawing_dimension_test
