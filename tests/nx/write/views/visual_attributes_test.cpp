// The per-view looks of written curves: the model pass changes the object's font, drawing and view
// passes make view-dependent edits or erase the object; segment parameters of pcurves, conics and
// strings placed on the NX curve; the stretch of a curve running the other way mirrored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/write/views/visual_attributes.h"
#include "nx/write/utilities/edge_sense.h"
#include "tests/nx/write/views/views_test_support.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

namespace {

using views_test::Look;
using views_test::Views_Test;

// Fixture for the tests of wr_visattr_ug and its helpers. A test makes an NX object, ties a
// neutral slot to it by tag, hangs look rows on that slot and runs one pass, then reads back the
// view-dependent edits, the font or the visible objects. A look row reads: view number or
// ENT_VIS_ALL_VIEWS, start segment and parameter, end segment and parameter, font, thickness.
// Passes that target a view slot also depend on nx_write_run.current_view_name, so tests set it
// before the call.
class Visual_Attributes_Test : public Views_Test {};

// Runs one row through the three kinds of pass, told apart by the last argument: -1 for the model,
// a view slot, a drawing slot. The font assertion has to come from the model pass, because the
// later passes must not be what set it.
TEST_F(Visual_Attributes_Test, AFontForAllViewsChangesTheObjectInTheModelAndEditsTheSheetView)
{
    tag_t sheet = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHEET1", &sheet), 0);
    nx_view("V5");
    const tag_t line = nx_line(0, 10);
    const int id = add_line_slot(0, 10, line);
    add_look(id, {ENT_VIS_ALL_VIEWS, 0, 0, 0, 1, 2, -1});
    // The slot says "Sheet1" while the NX drawing was created as "SHEET1". The edit must still
    // land in that sheet, so finding the sheet's view must not depend on the case of the name.
    const int drawing = add_drawing("Sheet1");
    const int view = add_view(5);

    // The model pass: the object's own font, no edit.
    ASSERT_EQ(wr_visattr_ug(line, slots(), count(), id, -1), 0);
    EXPECT_EQ(font_of(line), 2);
    EXPECT_TRUE(edits(line).empty());
    // A view pass of another number leaves a row for all views alone.
    nx_write_run.current_view_name = "V5";
    ASSERT_EQ(wr_visattr_ug(line, slots(), count(), id, view), 0);
    EXPECT_TRUE(edits(line).empty());
    // The drawing pass: an edit in the sheet view, the view name given back after.
    ASSERT_EQ(wr_visattr_ug(line, slots(), count(), id, drawing), 0);
    const std::vector<UF_VIEW_vde_data_s> e = edits(line);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].view_tag, sheet);
    EXPECT_EQ(e[0].font, 2);
    // The row covers the whole curve, so the edit spans 0 to 1. The row carries no colour, and -1
    // in the edit stands for a property left as it is.
    EXPECT_EQ(e[0].start_parameter, 0);
    EXPECT_EQ(e[0].end_parameter, 1);
    EXPECT_EQ(e[0].color, -1);
    EXPECT_EQ(nx_write_run.current_view_name, "V5");
}

// Font 0 means hidden. Over part of a curve it becomes an edit with font 0, while over the full 0
// to 1 it takes the object out of the view and stops the pass for that object.
TEST_F(Visual_Attributes_Test, AHiddenStretchIsAnEditAndAWholeHiddenCurveIsErasedEndingThePass)
{
    const tag_t v5 = nx_view("V5");
    const int view = add_view(5);
    // The slot supplies the number 5 that the rows are matched against; the NX view to be edited
    // is found by this name. Both must point at the same view.
    nx_write_run.current_view_name = "V5";
    const tag_t part_hidden = nx_line(0, 10), whole = nx_line(0, 20);
    const int a = add_line_slot(0, 10, part_hidden), b = add_line_slot(0, 20, whole);
    add_look(a, {5, 0, 0.3, 0, 0.7, 0, -1});
    add_look(b, {5, 0, 0, 0, 1, 0, -1});
    add_look(b, {5, 0, 0.2, 0, 0.4, -1, 5}); // after the erase: never applied
    ASSERT_EQ(wr_visattr_ug(part_hidden, slots(), count(), a, view), 0);
    ASSERT_EQ(wr_visattr_ug(whole, slots(), count(), b, view), 0);
    const std::vector<UF_VIEW_vde_data_s> stretch = edits(part_hidden);
    ASSERT_EQ(stretch.size(), 1u);
    EXPECT_EQ(stretch[0].view_tag, v5);
    EXPECT_EQ(stretch[0].font, 0);
    EXPECT_NEAR(stretch[0].start_parameter, 0.3, 1e-12);
    EXPECT_NEAR(stretch[0].end_parameter, 0.7, 1e-12);
    // An erase itself shows up as one edit, so 1 is the count for a curve that was only erased.
    // Had the third row been applied after it, there would be a second edit.
    EXPECT_EQ(edits(whole).size(), 1u);
    // The cycle starts from NULL_TAG and hands back NULL_TAG at its end, so the variable must be
    // reset before the loop. Finding part_hidden alone proves both halves: a hidden stretch leaves
    // its curve in the view, a whole hidden curve is gone.
    tag_t shown = NULL_TAG;
    std::vector<tag_t> visible;
    while (UF_VIEW_cycle_objects(v5, NX_VIEW_CYCLE_VISIBLE, &shown) == 0 && shown != NULL_TAG)
        visible.push_back(shown);
    EXPECT_EQ(visible, std::vector<tag_t>{part_hidden});
}

TEST_F(Visual_Attributes_Test, ThicknessGivesTheWidthOfTheEdit)
{
    nx_view("V5");
    const int view = add_view(5);
    nx_write_run.current_view_name = "V5";
    // The mapping does not follow the size of the number: 6 gives the normal width and 5 the thick
    // one. A thickness of 0 asks for no width, so the edit is still made but carries -1.
    const struct {
        int thickness;
        int width;
    } cases[] = {{2, NX_WIDTH_THIN}, {6, NX_WIDTH_NORMAL}, {5, NX_WIDTH_THICK}, {0, -1}};
    for (const auto& c : cases) {
        // A fresh line for each case keeps the edits apart, so a count of one belongs to the
        // thickness under test.
        const tag_t line = nx_line(0, 10);
        const int id = add_line_slot(0, 10, line);
        add_look(id, {5, 0, 0.2, 0, 0.5, -1, c.thickness});
        ASSERT_EQ(wr_visattr_ug(line, slots(), count(), id, view), 0);
        const std::vector<UF_VIEW_vde_data_s> e = edits(line);
        ASSERT_EQ(e.size(), 1u) << c.thickness;
        EXPECT_EQ(e[0].width, c.width) << c.thickness;
        EXPECT_EQ(e[0].font, -1);
    }
}

// Looks are stored along the neutral edge, edits along the NX curve. When the two run opposite
// ways, each parameter t becomes 1 - t and the ends change places, so that start stays below end.
TEST_F(Visual_Attributes_Test, AStretchOfAnEdgeRunningTheOtherWayIsMirrored)
{
    nx_view("V5");
    const int view = add_view(5);
    nx_write_run.current_view_name = "V5";
    // The neutral edge runs from x = 0 to x = 10, the NX line from 10 to 0.
    const tag_t line = nx_line(10, 0);
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    const int curve = add_string(a, b, nullptr);
    const int v0 = add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, a, 0, 0, nullptr));
    const int v1 = add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, b, 0, 0, nullptr));
    const int faces[2] = {-1, -1}, vertices[2] = {v0, v1};
    const int edge = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, vertices));
    // The tag in the slot ties the neutral edge to the NX line. The vertices carry the edge's
    // direction from x = 0 to x = 10, against which the line's own direction is compared.
    slots()[edge].tg_id = static_cast<int>(line);
    add_look(edge, {5, 0, 0.1, 0, 0.4, 0, -1});
    EXPECT_EQ(compare_edge_sense_ug(slots(), edge, line), -1);
    ASSERT_EQ(wr_visattr_ug(line, slots(), count(), edge, view), 0);
    const std::vector<UF_VIEW_vde_data_s> e = edits(line);
    ASSERT_EQ(e.size(), 1u);
    // The row's stretch is 0.1 to 0.4. Mirrored, its end gives the new start, 1 - 0.4 = 0.6, and
    // its start gives the new end, 1 - 0.1 = 0.9.
    EXPECT_NEAR(e[0].start_parameter, 0.6, 1e-12);
    EXPECT_NEAR(e[0].end_parameter, 0.9, 1e-12);
    // The same sense: kept as it is.
    const tag_t forward = nx_line(0, 10);
    EXPECT_EQ(compare_edge_sense_ug(slots(), edge, forward), 1);
    EXPECT_EQ(compare_edge_sense_ug(slots(), v0, forward), 1) << "not an edge";
    // Written as a point: no evaluator, the sense taken as it is.
    nx_write_environment.debug = true;
    EXPECT_EQ(compare_edge_sense_ug(slots(), edge, nx_point(0, 0, 0)), 1);
    // A vertex id naming no vertex: the sense cannot be told.
    static_cast<GCO_Edge*>(slots()[edge].entity)->vertid[1] = curve;
    // The same edge and line gave -1 above. Without two usable vertices the answer falls back to
    // 1, so a caller keeps the stretch unmirrored.
    EXPECT_EQ(compare_edge_sense_ug(slots(), edge, line), 1);
}

// Tests vis_params_to_curve_ug on its own. It turns a segment number and a parameter within that
// segment into one parameter on the whole curve, overwriting p, and answers -1 when the stretch
// cannot be placed.
TEST_F(Visual_Attributes_Test, SegmentsOfPcurvesAndConicsArePlacedOnTheCurve)
{
    // Degree 2, six poles: five segments over the knots 0..5.
    const std::vector<double> poles = {0, 0, 0, 1, 1, 0, 0, 1, 2, 0, 0, 1,
                                       3, 0, 0, 1, 4, 0, 0, 1, 5, 0, 0, 1};
    const std::vector<double> knots = {0, 0, 1, 2, 3, 5, 5};
    const double zero[3] = {0, 0, 0}, no_extents[2] = {0, 0};
    auto pcurve = [&](char kind) {
        GCO_Pcurve* pc = create_pcurve(GCO_PCURVE_NURBS, 2, 6, poles.data(), knots.data(), zero, 0,
                                       no_extents, 0, 0, 0, 0, 0);
        // The kind letter decides how segments are numbered. For 's' they count from 1, so segment
        // 3 at 0.5 is (3 - 1) + 0.5 = 2.5; for 'n' they count from 0, so the same pair is 3 + 0.5
        // = 3.5.
        pc->kind = kind;
        return add(GCO_PCURVE, pc);
    };
    const int s = pcurve('s'), n = pcurve('n');
    const double trim_extents[2] = {1, 4};
    GCO_Pcurve* cut = create_pcurve(GCO_PCURVE_NURBS, 2, 6, poles.data(), knots.data(), zero, 1,
                                    trim_extents, 0, 0, 0, 0, 0);
    cut->kind = 's';
    const int trimmed = add(GCO_PCURVE, cut);
    // Degree 1 over two poles: one segment, its parameters never normalised.
    const std::vector<double> two = {0, 0, 0, 1, 1, 0, 0, 1}, two_knots = {0, 1};
    GCO_Pcurve* straight = create_pcurve(GCO_PCURVE_NURBS, 1, 2, two.data(), two_knots.data(), zero,
                                         0, no_extents, 0, 0, 0, 0, 0);
    straight->kind = 'z';
    const int bezier = add(GCO_PCURVE, straight);
    GCO_Conic* arc = create_conic(GCO_MODE_DEFAULT);
    // The angles give the conic the parameter range 0 to 2. Its segments count from 0, so segment
    // 1 at 0.5 lies at 1.5, and segment 2 at 0.5 would be 2.5, past the end, and fails.
    arc->start_angle = 0;
    arc->end_angle = 2;
    const int conic = add(GCO_CONIC, arc);
    // One row per call: slot, start segment and parameter, end segment and parameter, expected
    // status, expected p and expected normalise flag. Where the status is -1 the last two are
    // placeholders that the loop does not compare. A stretch within a small margin of the full
    // curve, such as 0.0005 to 0.9995 on the conic, snaps to 0 and 1 and comes back with normalise
    // 0, since it is no longer on the curve's own range.
    struct Case {
        int id;
        int s1;
        double p0;
        int s2;
        double p1;
        int status;
        double out[2];
        int normalise;
    } cases[] = {
        {s, 3, 0.5, 3, 1, 0, {2.5, 3}, 1},
        {n, 3, 0.5, 3, 1, 0, {3.5, 4}, 1},
        {s, 1, 0.25, 0, 0.5, 0, {0.25, 0.5}, 1},   // segments 1 and 0 add nothing
        {s, 0, -0.02, 0, -0.02, -1, {0, 0}, 0},    // both ends before the curve
        {s, 0, -0.02, 0, 0.5, 0, {0, 0.5}, 1},     // a start before it moves onto it
        {s, 5, 0.5, 5, 0.9, 0, {4.5, 4.9}, 1},     // in the last segment
        {n, 4, 0.5, 4, 1.5, 0, {4.5, 5}, 1},       // an end past it moves onto it
        {n, 4, 1.5, 4, 1.5, -1, {0, 0}, 1},        // a start past it cannot be placed
        {conic, 0, 0.5, 1, 0.5, 0, {0.5, 1.5}, 1}, // the segments added, on 0..2
        {conic, 0, 0.0005, 0, 0.9995, 0, {0, 1}, 0},
        {conic, 2, 0.5, 2, 0.7, -1, {0, 0}, 1},         // beyond the end
        {trimmed, 2, 0.5, 3, 0.5, 0, {1.5, 2.5}, 1},    // on its trimmed extents 1..4
        {trimmed, 0, 0.5, 2, 0.5, 0, {1, 1.5}, 1},      // a start before the trim moves onto it
        {bezier, 0, 0.00005, 0, 0.99995, 0, {0, 1}, 0}, // one segment: the whole curve
        {bezier, 0, 0.2, 9, 0.4, 0, {0.2, 0.4}, 0},     // a segment past its end: said, kept
    };
    for (const Case& c : cases) {
        // p is both input and output, so each case needs its own copy. Starting normalise at -1
        // exposes a call that succeeds without setting it.
        double p[2] = {c.p0, c.p1}, e[2] = {-1, -1};
        int normalise = -1;
        const int type = slots()[c.id].header->entity_type;
        EXPECT_EQ(vis_params_to_curve_ug(1, type, slots(), c.id, p, e, c.s1, c.s2, 1, &normalise),
                  c.status)
            << c.id << " " << c.s1 << " " << c.p0;
        if (c.status != 0) continue;
        EXPECT_NEAR(p[0], c.out[0], 1e-12) << c.id << " " << c.s1 << " " << c.p0;
        EXPECT_NEAR(p[1], c.out[1], 1e-12) << c.id << " " << c.s1 << " " << c.p0;
        EXPECT_EQ(normalise, c.normalise) << c.id << " " << c.s1 << " " << c.p0;
    }
    // The ends of the curve's parameter range come back in e. For this pcurve they are 0 and 5,
    // the first and last knots, and not the ends of the requested stretch.
    double p[2] = {0.5, 1}, e[2];
    int normalise = 0;
    ASSERT_EQ(vis_params_to_curve_ug(1, GCO_PCURVE, slots(), s, p, e, 3, 3, 0, &normalise), 0);
    EXPECT_EQ(e[0], 0);
    EXPECT_EQ(e[1], 5);
}

// The string's own parameters need not agree with those of the spline that was written for it, so
// the ends of the stretch are carried over as points in space and looked up on the spline.
TEST_F(Visual_Attributes_Test, AStringWrittenAsASplineIsProjectedOntoIt)
{
    nx_view("V5");
    const int view = add_view(5);
    nx_write_run.current_view_name = "V5";
    // The spline through (0,0,0), (5,0,0), (10,0,0): order 2 over the knots 0..2.
    const double spline_poles[12] = {0, 0, 0, 1, 5, 0, 0, 1, 10, 0, 0, 1};
    const double spline_knots[5] = {0, 0, 1, 2, 2};
    tag_t spline = NULL_TAG;
    int fix_knots = 0, fix_poles = 0;
    ASSERT_EQ(
        UF_MODL_create_spline(3, 2, spline_knots, spline_poles, &spline, &fix_knots, &fix_poles),
        0);
    // One section of three points.
    const double points[9] = {0, 0, 0, 5, 0, 0, 10, 0, 0};
    const int id =
        add(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 3, points, GCO_STRING_END));
    slots()[id].tg_id = static_cast<int>(spline);
    // Segment 2 at 0.5 is the string's parameter 1.5: the point (7.5, 0, 0), half way on the
    // spline's second span.
    add_look(id, {5, 1, 0.5, 2, 0.5, 0, -1});
    ASSERT_EQ(wr_visattr_ug(spline, slots(), count(), id, view), 0);
    const std::vector<UF_VIEW_vde_data_s> e = edits(spline);
    ASSERT_EQ(e.size(), 1u);
    // Segments of this string count from 1, so segment 1 at 0.5 is the point (2.5, 0, 0). That is
    // parameter 0.5 on the spline's range 0 to 2, which is 0.25 once scaled to 0 to 1. The end is
    // 1.5 / 2 = 0.75 in the same way.
    EXPECT_NEAR(e[0].start_parameter, 0.25, 1e-9);
    EXPECT_NEAR(e[0].end_parameter, 0.75, 1e-9);
}

// Separates two kinds of failure: -1 when a row cannot be read, which also marks the run as
// failed, and 1 when the object or its slot is refused.
TEST_F(Visual_Attributes_Test, AnUnreadableRowFailsTheCallAndABadTagIsRefused)
{
    const tag_t line = nx_line(0, 10);
    const int id = add_line_slot(0, 10, line);
    // The extra argument sets this row apart from the readable ones in the other tests; reading it
    // back must fail.
    add_look(id, {5, 0, 0.3, 0, 0.7, 0, -1}, 4);
    const int drawing = add_drawing("Sheet1");
    nx_write_run.current_view_name = "KEPT";
    std::string text =
        messages([&] { EXPECT_EQ(wr_visattr_ug(line, slots(), count(), id, drawing), -1); });
    EXPECT_NE(
        text.find("Error retrieving ENT_VIS_ATTR for gco entity " + std::to_string(id) + "\n"),
        std::string::npos)
        << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    // A drawing pass must give the view name back on the failing way out as well, or later view
    // edits would go to the wrong view.
    EXPECT_EQ(nx_write_run.current_view_name, "KEPT");
    text = messages([&] { EXPECT_EQ(wr_visattr_ug(NULL_TAG, slots(), count(), id, -1), 1); });
    EXPECT_NE(text.find("Warning - Object tag passed to 'wr_visattr_ug' is invalid (0)\n"),
              std::string::npos)
        << text;
    // A slot whose he_id is -1 is refused with the same answer as a null tag, even though the line
    // itself is valid.
    slots()[id].he_id = -1;
    EXPECT_EQ(wr_visattr_ug(line, slots(), count(), id, -1), 1);
}

// A refused edit does not stop the pass: the call still answers 0 and goes on to the next row. The
// failure shows in the message and in run_status, so the return value alone does not tell a caller
// that every look was applied.
TEST_F(Visual_Attributes_Test, AnEditNXRefusesIsReportedAndTheNextRowIsStillApplied)
{
    nx_view("V5");
    const int view = add_view(5);
    nx_write_run.current_view_name = "V5";
    const tag_t point_tag = nx_point(1, 1, 1);
    const int id = add_point(1, 1, 1);
    slots()[id].tg_id = static_cast<int>(point_tag);
    add_look(id, {5, 0, 0.2, 0, 0.4, 3, -1}); // a stretch of a point: NX refuses it
    add_look(id, {5, 0, 0, 0, 1, 0, -1});     // hidden whole: erased
    const std::string text =
        messages([&] { EXPECT_EQ(wr_visattr_ug(point_tag, slots(), count(), id, view), 0); });
    EXPECT_NE(text.find("modifying Col/Font/Width of curve"), std::string::npos) << text;
    EXPECT_NE(text.find("      - modifying Col = -1, Font = 3, Width  = -1, (params 0.200000, "
                        "0.400000)\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    // The refused stretch leaves no edit behind. The single one found has font 0 and comes from
    // the second row's erase.
    ASSERT_EQ(edits(point_tag).size(), 1u);
    EXPECT_EQ(edits(point_tag)[0].font, 0);
}

// Covers stretches that are reversed or reach outside the curve. Ends are swapped or moved onto 0
// to 1 where something of the curve remains; a stretch wholly outside is settled by which side it
// lies on and what it asks for.
TEST_F(Visual_Attributes_Test, StretchesOffTheCurveAreSettledBeforeTheyAreApplied)
{
    nx_view("V5");
    const int view = add_view(5);
    nx_write_run.current_view_name = "V5";
    nx_write_environment.debug_level = 2; // the detail lines too
    // A two-point string: its parameters are the row's, segments added, never normalised.
    const struct {
        const char* what;
        Look look;
        size_t edits;
        double start, end;
        bool erased;
    } cases[] = {
        {"both past the end: the whole curve, hidden", {5, 1, 0.5, 1, 0.7, 0, -1}, 1, 0, 1, true},
        {"both before the start: the whole curve", {5, 0, -0.5, 0, -0.2, -1, 2}, 1, 0, 1, false},
        {"the wrong way round: swapped", {5, 0, 0.7, 0, 0.3, 0, -1}, 1, 0.3, 0.7, false},
        {"a start before the curve: from its start", {5, 0, -0.2, 0, 0.5, 0, -1}, 1, 0, 0.5, false},
        {"an end past the curve: to its end", {5, 0, 0.5, 0, 1.5, 0, -1}, 1, 0.5, 1, false},
        {"a font change past the end: ignored", {5, 1, 0.5, 1, 0.7, 3, -1}, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        const tag_t line = nx_line(0, 10);
        const int id = add_line_slot(0, 10, line);
        add_look(id, c.look);
        ASSERT_EQ(wr_visattr_ug(line, slots(), count(), id, view), 0) << c.what;
        const std::vector<UF_VIEW_vde_data_s> e = edits(line);
        ASSERT_EQ(e.size(), c.edits) << c.what;
        if (c.edits == 0) continue;
        EXPECT_NEAR(e[0].start_parameter, c.start, 1e-12) << c.what;
        EXPECT_NEAR(e[0].end_parameter, c.end, 1e-12) << c.what;
        tag_t shown = NULL_TAG;
        bool visible = false;
        tag_t v5 = NULL_TAG;
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("V5", &v5), 0);
        // Lines of earlier cases stay in the view, so the loop looks for this case's line rather
        // than counting what is visible.
        while (UF_VIEW_cycle_objects(v5, NX_VIEW_CYCLE_VISIBLE, &shown) == 0 && shown != NULL_TAG)
            visible = visible || shown == line;
        EXPECT_EQ(!visible, c.erased) << c.what;
    }
}

// A hidden stretch exists only as a view-dependent edit, and the model pass has no view to put it
// in. The row must therefore not be turned into a change of the object's own font.
TEST_F(Visual_Attributes_Test, ARowForAllViewsHidingAStretchChangesNothingInTheModel)
{
    const tag_t line = nx_line(0, 10);
    const int id = add_line_slot(0, 10, line);
    add_look(id, {ENT_VIS_ALL_VIEWS, 0, 0.2, 0, 0.6, 0, 5});
    ASSERT_EQ(wr_visattr_ug(line, slots(), count(), id, -1), 0);
    EXPECT_TRUE(edits(line).empty());
    EXPECT_EQ(font_of(line), 1);
    // A target that is neither the model, a drawing nor a view: nothing is done.
    const int point = add_point(0, 0, 0);
    // This row covers the whole curve with font 4, the kind of row a model pass applies to the
    // object. The font staying at 1 thus shows that the target was rejected: first a point slot,
    // then an index beyond the slots.
    add_look(id, {ENT_VIS_ALL_VIEWS, 0, 0, 0, 1, 4, -1});
    EXPECT_EQ(wr_visattr_ug(line, slots(), count(), id, point), 0);
    EXPECT_EQ(wr_visattr_ug(line, slots(), count(), id, count() + 3), 0);
    EXPECT_EQ(font_of(line), 1);
}

TEST_F(Visual_Attributes_Test, AnEraseNXRefusesIsReported)
{
    const int view = add_view(5);
    // No view of this name is created, so the slot's number matches the row but the erase has
    // nowhere to go. The failure is reported and marks the run as failed, yet the call answers 0.
    nx_write_run.current_view_name = "GONE";
    const tag_t line = nx_line(0, 10);
    const int id = add_line_slot(0, 10, line);
    add_look(id, {5, 0, 0, 0, 1, 0, -1});
    const std::string text =
        messages([&] { EXPECT_EQ(wr_visattr_ug(line, slots(), count(), id, view), 0); });
    EXPECT_NE(text.find("Error 1 erasing curve " + std::to_string(line) + " (gco id " +
                        std::to_string(id) + "), (type 3, stype 0) in view GONE\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

// The slot is tied to a feature, but what a view shows is the solid body the feature made. The
// erase must therefore be passed on to that body, which is where the edit is looked for.
TEST_F(Visual_Attributes_Test, AFeatureHiddenWholeHasItsSolidBodyErased)
{
    const tag_t v5 = nx_view("V5");
    const int view = add_view(5);
    nx_write_run.current_view_name = "V5";
    const tag_t body =
        nx_bodies_test::body_object(nx_bodies_test::kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    Nx_Feature_Spec spec;
    spec.kind = "BREP";
    spec.body = body;
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &feature), 0);
    // The slot's own kind plays no part here: a point record serves as carrier, and its tag leads
    // to the feature.
    const int id = add_point(0, 0, 0);
    slots()[id].tg_id = static_cast<int>(feature);
    add_look(id, {5, 0, 0, 0, 1, 0, -1});
    ASSERT_EQ(wr_visattr_ug(feature, slots(), count(), id, view), 0);
    const std::vector<UF_VIEW_vde_data_s> e = edits(body);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].view_tag, v5);
    EXPECT_EQ(e[0].font, 0);
}

// Once a body is gone from a view, erasing its edges or faces there as well would be redundant.
// The pass therefore checks the parent body first and leaves such an object without an edit of its
// own.
TEST_F(Visual_Attributes_Test, AnEdgeOfABodyErasedInTheViewIsLeftAloneAndAStretchOfItIsEdited)
{
    nx_view("V5");
    const int view = add_view(5);
    nx_write_run.current_view_name = "V5";
    nx_write_environment.debug = true;
    const tag_t body =
        nx_bodies_test::body_object(nx_bodies_test::kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    const std::vector<tag_t> edges = nx_bodies_test::edges_of(body);
    const std::vector<tag_t> faces = nx_bodies_test::faces_of(body);
    const int faces_none[2] = {-1, -1}, no_vertices[2] = {-1, -1};
    // Ties an edge record with no curve, faces or vertices to a real NX edge. That is enough for a
    // look, but the sense cannot be compared, so the stretch 0.2 to 0.4 is kept unmirrored.
    auto edge_slot = [&](tag_t edge) {
        const int id = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, -1, 0, faces_none, no_vertices));
        slots()[id].tg_id = static_cast<int>(edge);
        return id;
    };
    // A stretch of a real edge: an edit of it (its sense cannot be told without vertices).
    const int stretched = edge_slot(edges[0]);
    add_look(stretched, {5, 0, 0.2, 0, 0.4, 0, -1});
    ASSERT_EQ(wr_visattr_ug(edges[0], slots(), count(), stretched, view), 0);
    ASSERT_EQ(edits(edges[0]).size(), 1u);
    EXPECT_NEAR(edits(edges[0])[0].start_parameter, 0.2, 1e-12);
    // The body erased: a whole hidden edge or face of it is left as it is.
    EXPECT_EQ(erase_body_in_view_ug(body, "V5"), 0);
    const int hidden = edge_slot(edges[1]);
    add_look(hidden, {5, 0, 0, 0, 1, 0, -1});
    ASSERT_EQ(wr_visattr_ug(edges[1], slots(), count(), hidden, view), 0);
    EXPECT_TRUE(edits(edges[1]).empty());
    const int face = add(GCO_FACE, create_face(GCO_FACE_FULL, -1, -1, 1, 0, 1));
    slots()[face].tg_id = static_cast<int>(faces[0]);
    // The check works for faces too, and takes the view by name because a body can be erased in
    // one view and still be shown in another.
    EXPECT_EQ(is_parent_body_erased(slots(), face, faces[0], "V5"), 1);
    // An erase the view does not take is reported; the call still answers 0.
    const std::string text = messages([&] { EXPECT_EQ(erase_body_in_view_ug(body, "NONE"), 0); });
    EXPECT_NE(
        text.find("Error 1 erasing UG body (tag " + std::to_string(body) + ") from view NONE\n"),
        std::string::npos)
        << text;
}

} // namespace
