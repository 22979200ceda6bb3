// The datums of perpendicular dimensions (a line first, then a point) and of ordinate
// dimensions (a point a datum, through the dimension's own view).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nx/write/dimensions/datums/created_datums.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_session.h"
#include "tests/nx/write/dimensions/datums/datum_creators_fixture.h"

using namespace datum_creators_test;

namespace {

// run() takes the function under test as a Creator, so one harness drives each of them. In the
// results below 0 means that the job was done and -1 that it stopped early.
const Creator perp = create_datums_for_perp_dim;
const Creator ordinate = create_datums_for_ordinate_dim;

// Both kinds of dimension share one model line from (0, 0, 0) to (10, 0, 0). Picture numbers
// choose the view: 2 finds top, 1 finds front and 7 finds none. Top has scale 2, its origin at
// sheet (200, 50) and turned axes: sheet (210, 70) is (5, 10) on the axes and model (10, -5, 0).
class Datum_Perp_Ordinate : public Datum_Creators_Test {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base one has to be called by hand,
        // and before anything is added to its state.
        Datum_Creators_Test::SetUp();
        const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
        model_line_ = nx_line(a, b);
    }

    // The third datum names the line and the first two are candidates for the point. The creator
    // takes the first candidate whose he_id differs from the third's, so a candidate with the
    // line's own he_id counts as lying on the line and is passed over.
    int perpendicular(const std::vector<GCO_Dim2_Datum>& datums, int picture)
    {
        return add_dimension(DIM2_LINEAR, 4, datums, {10.0}, 0, picture);
    }

    // There is no pairing here: each usable datum gets the next entry in order, and an unsuitable
    // one is logged and takes none. The picture has to match a view, as there is no fallback to
    // the sheet.
    int ordinate_dim(const std::vector<GCO_Dim2_Datum>& datums, int picture)
    {
        return add_dimension(8, 0, datums, {10.0}, 0, picture);
    }

    // EXPECT is used because the ASSERT macros return void and so do not compile in a function
    // with a result.
    static UF_CURVE_line_s line_data(tag_t line)
    {
        UF_CURVE_line_s l;
        EXPECT_EQ(UF_CURVE_ask_line_data(line, &l), 0);
        return l;
    }

    // This is an entity id, not an NX tag; the tag is slot(model_line_).tg_id. A datum whose he_id
    // is -1 stands for a drawing position instead of an entity.
    int model_line_ = -1;
};

// The line is settled before the point. A failure on the line therefore leaves no entry, while a
// failure on the point leaves a count of 1, with the line's entry already filled.
TEST_F(Datum_Perp_Ordinate, PerpendicularDatumsThatCannotBeMade)
{
    const int point = add_point(1, 2, 3);
    const int line = model_line_;
    // A point has no ends to evaluate, so it serves below as a line datum that is found but cannot
    // be used.
    const int drawn_point = add_point(220, 90, 0, GCO_REALM_DRAWING);
    struct Case {
        const char* name;
        std::vector<GCO_Dim2_Datum> datums;
        // This is looked for as a substring of the log. The texts that end in "he_id " stop before
        // the number, which would depend on how many entities exist.
        const char* message;
        int count; // entries filled before the failure
    };
    // The id count() + 30 lies past the entities added so far and names none of them. In the row
    // with one he_id, both candidates equal the line and are ruled out. In the last row only one
    // coordinate holds float bits: the other is the integer 2, which read as a float is about
    // 3e-45 and counts as not set.
    const Case cases[] = {
        {"two datums",
         {datum(point, DATUM_POINT, 1), datum(line, DATUM_LINE)},
         "<DIM_INFO> - Error - 3 datums required for perp dim datum creation\n",
         0},
        {"the third datum a point",
         {datum(point, DATUM_POINT, 1), datum(point, DATUM_POINT, 1), datum(point, DATUM_POINT, 1)},
         "<DIM_INFO> - 3rd datum must be a line for perp dim creation\n",
         0},
        {"the line's entity unknown",
         {datum(point, DATUM_POINT, 1), datum(point, DATUM_POINT, 1),
          datum(count() + 30, DATUM_LINE)},
         "<DIM_INFO> - Error - Unable to find datum he_id ",
         0},
        {"a drawn line datum on no curve",
         {datum(point, DATUM_POINT, 1), datum(point, DATUM_POINT, 1),
          datum(drawn_point, DATUM_LINE)},
         "<DIM_INFO> - Error - Unable to eval_gco_curve_ends\n",
         0},
        {"three datums of one he_id",
         {datum(line, DATUM_POINT, 1), datum(line, DATUM_POINT, 2), datum(line, DATUM_LINE)},
         "<DIM_INFO> - Neither 1st or 2nd datum he_id match 3rd\n",
         1},
        {"the point datum no point",
         {datum(point, DATUM_LINE, 1), datum(point, DATUM_POINT, 1), datum(line, DATUM_LINE)},
         "<DIM_INFO> - Error - datum 0 does not have a valid parameter point\n",
         1},
        {"the point datum's whole entity",
         {datum(line, DATUM_POINT, 1), datum(point, DATUM_POINT, 0), datum(line, DATUM_LINE)},
         "<DIM_INFO> - Datum dim_point '0' - type unknown\n",
         1},
        {"the point's entity unknown",
         {datum(count() + 30, DATUM_POINT, 1), datum(point, DATUM_POINT, 1),
          datum(line, DATUM_LINE)},
         "<DIM_INFO> - Error - Unable to find datum he_id ",
         1},
        {"a drawing position not set",
         {GCO_Dim2_Datum{-1, bits_of(4.0f), DATUM_POINT, 2}, datum(point, DATUM_POINT, 1),
          datum(line, DATUM_LINE)},
         "<DIM_INFO> - Warning - datum he_id = -1, but dwg pos not set\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int lines = objects_of_type(UF_line_type);
        const Run r = run(perp, perpendicular(c.datums, 2));
        EXPECT_EQ(r.result, -1) << r.log;
        EXPECT_TRUE(has(r.log, c.message)) << r.log;
        EXPECT_EQ(r.count, c.count);
        // A model line is associated as it is: no datum line.
        EXPECT_EQ(objects_of_type(UF_line_type), lines);
    }
}

// A drawn entity can only be carried into the model through a view. Pictures 7 and 8 match none,
// so the creator logs that, falls back to the sheet's own view and still succeeds: the line is
// used under its own tag and the point becomes a drawing position.
TEST_F(Datum_Perp_Ordinate, ADrawnLineWithoutAViewIsAssociatedOnTheDrawing)
{
    set_env("KWL_DEBUG", "1");
    const double a[3] = {210, 70, 0}, b[3] = {230, 70, 0};
    const int drawn = nx_line(a, b, GCO_REALM_DRAWING);
    const int point = add_point(30, 40, 0, GCO_REALM_DRAWING);
    // Counted after the drawn line exists, so an equal count later shows that the creator made no
    // line of its own.
    const int lines = objects_of_type(UF_line_type);
    // Neither the dimension's picture nor the datums' name a view.
    const int d =
        perpendicular({datum(point, DATUM_POINT, DATUM_END_1, 7),
                       datum(drawn, DATUM_POINT, DATUM_END_1, 8), datum(drawn, DATUM_LINE, 0, 8)},
                      7);
    const Run r = run(perp, d);
    EXPECT_EQ(r.result, 0) << r.log;
    ASSERT_EQ(r.count, 2);
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - Unable to find view matching dimension picture_number\n"))
        << r.log;
    const UF_DRF_object_s& line = r.objects[0];
    EXPECT_EQ(line.object_tag, static_cast<tag_t>(slot(drawn).tg_id));
    EXPECT_EQ(line.object_assoc_type, NX_DRF_ASSOC_END_POINT);
    EXPECT_EQ(line.object_assoc_modifier, NX_DRF_END_FIRST);
    EXPECT_EQ(line.object_view_tag, sheet_view_);
    EXPECT_EQ(objects_of_type(UF_line_type), lines);
    const UF_DRF_object_s& at = r.objects[1];
    EXPECT_EQ(at.object_assoc_type, NX_DRF_ASSOC_DRAWING_POSITION);
    EXPECT_EQ(at.object_view_tag, sheet_view_);
    EXPECT_EQ(at.assoc_dwg_pos[0], 30);
    EXPECT_EQ(at.assoc_dwg_pos[1], 40);
    expect_datum_point(at.object_tag, {30, 40, 0});
    EXPECT_TRUE(has(r.log, "<DIAGS> - Dwg Pt created (tag " +
                               std::to_string(static_cast<unsigned>(at.object_tag)) +
                               ") at (30.000000, 40.000000)\n"))
        << r.log;
}

TEST_F(Datum_Perp_Ordinate, ADrawnLineInAViewBecomesADatumLineInTheModel)
{
    set_env("KWL_DEBUG", "1");
    const double a[3] = {210, 70, 0}, b[3] = {230, 70, 0};
    const int drawn = add_line(a, b, GCO_REALM_DRAWING);
    // Sheet (220, 90) in top: (10, 20) on its axes, model (20, -10, 0).
    const int point = add_point(220, 90, 0, GCO_REALM_DRAWING);
    // Either number can supply the view. In the second row the dimension's 7 matches nothing, so
    // the 2 on the first datum has to do it. The other two datums carry 9, which names no view, so
    // neither can be the source by accident.
    struct Case {
        const char* name;
        int picture, first_picture;
    };
    const Case cases[] = {
        {"the dimension's picture", 2, 0},
        {"the first datum's picture", 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int d = perpendicular({datum(point, DATUM_POINT, DATUM_END_1, c.first_picture),
                                     datum(drawn, DATUM_POINT, DATUM_END_1, 9),
                                     datum(drawn, DATUM_LINE, 0, 9)},
                                    c.picture);
        const Run r = run(perp, d);
        EXPECT_EQ(r.result, 0) << r.log;
        ASSERT_EQ(r.count, 2);
        const UF_DRF_object_s& line = r.objects[0];
        EXPECT_EQ(line.object_assoc_type, NX_DRF_ASSOC_END_POINT);
        EXPECT_EQ(line.object_assoc_modifier, NX_DRF_END_FIRST);
        EXPECT_EQ(line.object_view_tag, top_member_);
        // This has to stop the test, since the queries that follow need a real tag.
        ASSERT_NE(line.object_tag, NULL_TAG);
        EXPECT_EQ(type_of(line.object_tag), UF_line_type);
        // Top turns the line: (230, 70) is (15, 10) on its axes and so (10, -15, 0) in the model.
        // A line along the sheet's x becomes one along the model's y, half as long. The mapping is
        // computed, hence the tolerance.
        const UF_CURVE_line_s l = line_data(line.object_tag);
        EXPECT_NEAR(l.start_point[0], 10, 1e-9);
        EXPECT_NEAR(l.start_point[1], -5, 1e-9);
        EXPECT_NEAR(l.end_point[0], 10, 1e-9);
        EXPECT_NEAR(l.end_point[1], -15, 1e-9);
        EXPECT_TRUE(has(r.log, "<DIM_INFO> - End Points (210.000000 70.000000 0.000000) "
                               "(230.000000 70.000000 0.000000) \n"))
            << r.log;
        // The message is expected only when the view comes from the dimension's picture. Comparing
        // two booleans also checks that it is absent in the second row.
        EXPECT_EQ(has(r.log, "<DIAGS> - matching view gco id " + std::to_string(top_) +
                                 ", view name 'top'\n"),
                  c.picture == 2)
            << r.log;
        // The datum line is only a helper for the dimension, so it must be hidden in the model and
        // carry the attribute that marks it as such.
        EXPECT_TRUE(blanked(line.object_tag));
        EXPECT_TRUE(has_blanked_attribute(line.object_tag));
        const UF_DRF_object_s& at = r.objects[1];
        EXPECT_EQ(at.object_assoc_type, NX_DRF_ASSOC_END_POINT);
        EXPECT_EQ(at.object_view_tag, top_member_);
        expect_datum_point(at.object_tag, {20, -10, 0});
        expect_back_on_sheet();
        // NX measures the point 20 from the line on the sheet: 10 in the model.
        EXPECT_NEAR(measured(UF_DRF_create_perpendicular_dim, r.objects), 10, 1e-6);
    }
}

TEST_F(Datum_Perp_Ordinate, AModelLineIsAssociatedAsItIs)
{
    const int lines = objects_of_type(UF_line_type);
    struct Case {
        const char* name;
        int picture;
        // The view applies to the line's entry alone; the drawing position keeps the sheet's view
        // in both rows.
        tag_t view;
    };
    const Case cases[] = {
        {"in the dimension's view", 2, top_member_},
        {"without a view: the drawing's own", 7, sheet_view_},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The point is the second datum (the first is on the line) and a drawing position.
        const int d = perpendicular({datum(model_line_, DATUM_POINT, DATUM_END_2),
                                     dwg_datum(215.5f, 60.25f), datum(model_line_, DATUM_LINE)},
                                    c.picture);
        const Run r = run(perp, d);
        EXPECT_EQ(r.result, 0) << r.log;
        ASSERT_EQ(r.count, 2);
        EXPECT_EQ(r.objects[0].object_tag, static_cast<tag_t>(slot(model_line_).tg_id));
        // The datum on the line asks for DATUM_END_2, yet the entry has the first end: the line's
        // entry does not follow that datum.
        EXPECT_EQ(r.objects[0].object_assoc_modifier, NX_DRF_END_FIRST);
        EXPECT_EQ(r.objects[0].object_view_tag, c.view);
        EXPECT_EQ(objects_of_type(UF_line_type), lines);
        // A datum with he_id -1 stays on the sheet even when the dimension has a view, unlike a
        // drawn point entity, which goes into the model. Both 215.5 and 60.25 are exact in a
        // float, so they survive the conversion to double and can be compared for equality.
        const UF_DRF_object_s& at = r.objects[1];
        EXPECT_EQ(at.object_assoc_type, NX_DRF_ASSOC_DRAWING_POSITION);
        EXPECT_EQ(at.object_view_tag, sheet_view_);
        EXPECT_EQ(at.assoc_dwg_pos[0], 215.5);
        expect_datum_point(at.object_tag, {215.5, 60.25, 0});
    }
}

// Both candidates are the same point here, and it differs from the line, so the first one is
// taken. A point already in the model goes through no view mapping: (1, 2, 3) stays as it is, z
// included, and front is only recorded as its view.
TEST_F(Datum_Perp_Ordinate, AModelPointIsMadeInTheModelAsItIs)
{
    const int point = add_point(1, 2, 3);
    const int d =
        perpendicular({datum(point, DATUM_POINT, DATUM_END_1),
                       datum(point, DATUM_POINT, DATUM_END_1), datum(model_line_, DATUM_LINE)},
                      1);
    const Run r = run(perp, d);
    EXPECT_EQ(r.result, 0) << r.log;
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.objects[1].object_view_tag, front_member_);
    expect_datum_point(r.objects[1].object_tag, {1, 2, 3});
    // A point NX does not make is no failure: its entry stays as it was, viewless.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947005@1"), 0);
    // The count is still 2, so a count alone does not promise that each entry has a tag.
    const Run none = run(perp, d);
    nx_clear_faults();
    EXPECT_EQ(none.result, 0) << none.log;
    EXPECT_EQ(none.count, 2);
    EXPECT_EQ(none.objects[1].object_tag, NULL_TAG);
    EXPECT_EQ(none.objects[1].object_view_tag, NULL_TAG);
    expect_back_on_sheet();
    // A datum line NX does not make ends the creator.
    const double a[3] = {210, 70, 0}, b[3] = {230, 70, 0};
    const int drawn = add_line(a, b, GCO_REALM_DRAWING);
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_line=ifail:947005@1"), 0);
    // The line comes first, so when it fails the point must not have been tried: no new point, and
    // a count of 0.
    const int points = objects_of_type(UF_point_type);
    const Run f = run(perp, perpendicular({datum(point, DATUM_POINT, 1),
                                           datum(point, DATUM_POINT, 1), datum(drawn, DATUM_LINE)},
                                          2));
    EXPECT_EQ(f.result, -1) << f.log;
    EXPECT_EQ(f.count, 0);
    EXPECT_EQ(objects_of_type(UF_point_type), points);
}

// ---- ordinate dimensions

TEST_F(Datum_Perp_Ordinate, AnOrdinatePictureMatchingNoViewFailsBeforeAnyPoint)
{
    // The first datum is a usable end of the model line. That it yields neither an entry nor a
    // point shows that the view is looked up before the datums are worked through.
    const int points = objects_of_type(UF_point_type);
    const Run r =
        run(ordinate, ordinate_dim({datum(model_line_, DATUM_POINT, 1), dwg_datum(20, 30)}, 7));
    EXPECT_EQ(r.result, -1) << r.log;
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - Unable to find view for extension line ends\n")) << r.log;
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(objects_of_type(UF_point_type), points);
}

// Four datums give three entries. Datum 1 asks for an end of the arc, which is not taken here, so
// entry 1 belongs to datum 2, the edge.
TEST_F(Datum_Perp_Ordinate, AnOrdinateArcDatumAtItsOriginIsItsCentre)
{
    const int arc = add_arc(3, 4, 5, 0, M_PI);
    const int32_t faces[2] = {-1, -1}, verts[2] = {0, 0};
    // The edge has no centre of its own. Its expected point (3, 4, 0) can only come from the arc
    // it lies on.
    const int edge = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, arc, 0, faces, verts));
    // A drawn arc about sheet (220, 90) in top: model (20, -10, 0).
    const int drawn = add_arc(220, 90, 5, 0, M_PI, GCO_REALM_DRAWING);
    const int d = ordinate_dim(
        {datum(arc, DATUM_ARC, DATUM_NO_POINT), datum(arc, DATUM_ARC, DATUM_END_1),
         datum(edge, DATUM_ARC, DATUM_NO_POINT), datum(drawn, DATUM_ARC, DATUM_NO_POINT)},
        2);
    const Run r = run(ordinate, d);
    EXPECT_EQ(r.result, 0) << r.log;
    ASSERT_EQ(r.count, 3);
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - Datum 1 ignored, type 5, dim_point 1\n")) << r.log;
    expect_datum_point(r.objects[0].object_tag, {3, 4, 0});
    expect_datum_point(r.objects[1].object_tag, {3, 4, 0});
    expect_datum_point(r.objects[2].object_tag, {20, -10, 0});
    for (const UF_DRF_object_s& o : r.objects) {
        EXPECT_EQ(o.object_assoc_type, NX_DRF_ASSOC_END_POINT);
        EXPECT_EQ(o.object_view_tag, top_member_);
    }
    expect_back_on_sheet();
}

// With qex at 0 the two entries keep different views; with 1 the first entry is given the view of
// the second. The points and tags are the same in both passes.
TEST_F(Datum_Perp_Ordinate, OrdinateDatumViewsAndTheirAlignment)
{
    set_env("KWL_DEBUG", "1");
    for (int qex : {0, 1}) {
        SCOPED_TRACE(qex);
        nx_write_settings.qex = qex;
        // A drawing position through top into the model, a line datum passed over, then the
        // whole model line.
        const int d = ordinate_dim({dwg_datum(220, 90), datum(model_line_, DATUM_LINE, 0),
                                    datum(model_line_, DATUM_POINT, 0)},
                                   2);
        const Run r = run(ordinate, d);
        EXPECT_EQ(r.result, 0) << r.log;
        ASSERT_EQ(r.count, 2);
        expect_datum_point(r.objects[0].object_tag, {20, -10, 0});
        EXPECT_EQ(r.objects[0].object_assoc_type, NX_DRF_ASSOC_END_POINT);
        EXPECT_EQ(r.objects[1].object_tag, static_cast<tag_t>(slot(model_line_).tg_id));
        // A dim_point of 0 means the whole entity and names no end, so the place among the entries
        // decides. This is the third datum but the second entry, and it gets the last end.
        EXPECT_EQ(r.objects[1].object_assoc_modifier, NX_DRF_END_LAST);
        EXPECT_EQ(r.objects[1].object_view_tag, top_member_);
        // The position's point keeps the drawing's view unless both must share one.
        EXPECT_EQ(r.objects[0].object_view_tag, qex != 0 ? top_member_ : sheet_view_);
        EXPECT_EQ(has(r.log, "<DIAGS> - datum[0] and datum[1] - view tags aligned\n"), qex != 0)
            << r.log;
        EXPECT_TRUE(has(r.log, "<DIM_INFO> - Datum 1 ignored, type 3, dim_point 0\n")) << r.log;
    }
}

// The bad datum always comes second, so each row also shows that the entry made for the first
// datum is kept when the creator stops.
TEST_F(Datum_Perp_Ordinate, OrdinateDatumFailures)
{
    View_Frame flat;
    // The way from the sheet to the model divides by the scale, so with 0 there is no inverse.
    flat.scale = 0;
    const int view = add_view("flat", 6, 300, 200, 400, 300, flat);
    struct Case {
        const char* name;
        int picture;
        GCO_Dim2_Datum bad;
        const char* message;
    };
    const Case cases[] = {
        {"an unknown he_id", 2, datum(count() + 40, DATUM_POINT, 1),
         "<DIM_INFO> - Error - Unable to find datum he_id "},
        {"a drawing position not set", 2, GCO_Dim2_Datum{-1, 1, DATUM_POINT, bits_of(5.0f)},
         "<DIM_INFO> - Warning - datum he_id = -1, but dwg pos not set\n"},
        // A view of no scale has no way back into the model.
        {"a drawing position through a flat view", 6, dwg_datum(320, 220),
         "<DIM_INFO> - Error - Unable to map drawing point into the model through view gco id "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int d = ordinate_dim({datum(model_line_, DATUM_POINT, 1), c.bad}, c.picture);
        // The flat view must be in the map for picture 6 to find it; otherwise the row would fail
        // for want of a view and not at the mapping.
        const Run r = run(ordinate, d, {front_, top_, view});
        EXPECT_EQ(r.result, -1) << r.log;
        EXPECT_TRUE(has(r.log, c.message)) << r.log;
        EXPECT_EQ(r.count, 1);
    }
}

} // namespace
