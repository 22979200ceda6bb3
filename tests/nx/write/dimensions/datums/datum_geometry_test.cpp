// A datum's point on its entity under each creator's rules, and the blanked points and lines
// made of datums: in the model with the dimension's drawing reopened, or on the sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/nx/write/dimensions/datums/datum_geometry_fixture.h"

using namespace datum_geometry_test;

namespace {

// Fixture for the datum point and line services. The helpers add a curve, or an edge over one, to
// the block, and eval runs eval_datum_point on it with its log captured. The tests of blanked
// geometry call the make functions directly on an entry of objects_, with the state of the base
// fixture. Results are checked through the status, the log and what NX holds afterwards.
class Datum_Geometry : public Datum_Geometry_Test {
protected:
    // An arc of radius 2 about (3, 4, 5) of its own frame, whose x axis is the model's y and
    // whose y axis the model's -x: its centre is (-4, 3, 5) in the model, the start of its
    // quarter (5, 4, 5) of the frame, (-4, 5, 5) in the model.
    int turned_arc()
    {
        // The arc is added about (0, 0) and its record then moved, because the vertex is given in
        // the arc's own frame: the rows of orient take (3, 4, 5) to (-4, 3, 5). Code that took the
        // vertex as it stands would give (3, 4, 5), so the two results can't be confused.
        const int id = add_arc(0, 0, 2, 0, M_PI / 2);
        auto* c = static_cast<GCO_Conic*>(slot(id).entity);
        c->vertex = {3, 4, 5};
        c->orient = Mat3{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
        return id;
    }

    // The hyperbola x = 1 / cos t, y = tan t over t in -1..1.
    int hyperbola()
    {
        // An arc's slot is made first and its record then rewritten as a conic of type 'h'. The
        // angles -1 and 1 are the range a normalised parameter u runs over, t = 2u - 1, so u = 0.5
        // would be t = 0, the point (1, 0, 0).
        const int id = add_arc(0, 0, 1, -1, 1);
        auto* c = static_cast<GCO_Conic*>(slot(id).entity);
        c->type = 'h';
        c->hmajor = 1;
        c->hminor = 1;
        c->theta = 0;
        c->start_angle = -1;
        c->end_angle = 1;
        c->vertex = {0, 0, 0};
        c->orient = Mat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        return id;
    }

    // The helper doesn't check the curve id, so a test can make an edge whose curve lies outside
    // the block.
    int edge_on(int curve)
    {
        const int32_t faces[2] = {-1, -1}, vertices[2] = {-1, -1};
        return add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, vertices));
    }

    // The status starts at -99, which is neither the 0 nor the -1 the tests expect, so a call that
    // didn't run can't pass for a result.
    struct Eval {
        int status = -99;
        double point[3] = {0, 0, 0};
        std::string log;
    };
    Eval eval(int id, double parameter, const Datum_Eval_Rules& rules)
    {
        Eval e;
        e.log = messages(
            [&] { e.status = eval_datum_point(slots(), count(), id, parameter, rules, e.point); });
        return e;
    }
};

// The creators' rules: a vertex taken directly, an edge mapped to its curve, a raw retry.
const Datum_Eval_Rules PERP{false, true, false};
// With all three on, a vertex gives its own position, an edge is evaluated on its curve, and a
// parameter that fails as a normalised one is tried again as the curve's own.
const Datum_Eval_Rules PARAM{true, true, true};
// Without the mapping an edge is no curve: the edge that gives (2.5, 0, 0) under PARAM gives -1
// here.
const Datum_Eval_Rules DWG{false, false, true};

TEST_F(Datum_Geometry, EachEntityGivesItsPointUnderTheCreatorsRules)
{
    const int point = add(GCO_POINT, create_point(GCO_POINT_XYZ, 3.0, 4.0, 5.0));
    const double org[3] = {1, 2, 3};
    const int vertex = add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, org, 0, 0, nullptr));
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    const int line = add_line(a, b);
    const int edge = edge_on(line);
    // Normalised 1.2853981633974483 is t = pi / 2, where the hyperbola has no point; as its own
    // parameter it is the point (1 / cos t, tan t).
    const double beyond = (M_PI / 2 + 1) / 2;
    const int h = hyperbola();
    struct Case {
        const char* name;
        int id;
        double parameter;
        Datum_Eval_Rules rules;
        int status;
        double x, y, z;
    };
    // Parameters are normalised, so 0.25 on the line from x = 0 to x = 10 is 2.5, while -1 asks
    // for the origin instead of a position. The table is built after the last entity is added, so
    // count() + 3 is still past the block when the rows run.
    const Case cases[] = {
        {"a point", point, 0.5, PERP, 0, 3, 4, 5},
        {"a point at the origin parameter", point, -1, DWG, 0, 3, 4, 5},
        {"a vertex taken directly", vertex, 0.5, PARAM, 0, 1, 2, 3},
        {"a vertex is no curve", vertex, 0.5, PERP, -1, 0, 0, 0},
        {"a line at a quarter", line, 0.25, PERP, 0, 2.5, 0, 0},
        {"a line's end", line, 1, PERP, 0, 10, 0, 0},
        {"a line's origin is its start", line, -1, PERP, 0, 0, 0, 0},
        {"an edge on its curve", edge, 0.25, PARAM, 0, 2.5, 0, 0},
        {"an edge not mapped", edge, 0.25, DWG, -1, 0, 0, 0},
        {"retried raw", h, beyond, PARAM, 0, 1 / std::cos(beyond), std::tan(beyond), 0},
        {"not retried", h, beyond, PERP, -1, 0, 0, 0},
        {"a NaN parameter", line, std::numeric_limits<double>::quiet_NaN(), PARAM, -1, 0, 0, 0},
        {"an infinite parameter", line, std::numeric_limits<double>::infinity(), PARAM, -1, 0, 0,
         0},
        {"past the block", count() + 3, 0.5, PARAM, -1, 0, 0, 0},
        {"no id", -1, 0.5, PARAM, -1, 0, 0, 0},
        {"no curve", drawing_, 0.5, PARAM, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Eval e = eval(c.id, c.parameter, c.rules);
        EXPECT_EQ(e.status, c.status) << e.log;
        if (c.status == 0) expect_point(e.point, c.x, c.y, c.z);
        // The error is expected exactly when the status is not 0, so a raw retry that succeeds
        // must not log it for the failed first try.
        EXPECT_EQ(has(e.log, "<DIM_INFO> - Error - Unable to eval_gco_curve at param point '"),
                  c.status != 0)
            << e.log;
    }
}

TEST_F(Datum_Geometry, AnEdgeOnACurveOutsideTheBlockGivesNoPoint)
{
    // count() is read before the edge is added, and the + 10 keeps the id outside the block
    // afterwards too. The edge itself is valid, so the bad id is met only when PARAM maps it to
    // its curve.
    const int edge = edge_on(count() + 10);
    const Eval e = eval(edge, 0.5, PARAM);
    EXPECT_EQ(e.status, -1);
    EXPECT_TRUE(has(e.log, "<DIM_INFO> - Error - Unable to eval_gco_curve at param point "
                           "'0.500000'\n"))
        << e.log;
}

TEST_F(Datum_Geometry, TheOriginOfAConicIsItsCentreInTheModel)
{
    set_env("KWL_DEBUG", "1");
    const int arc = turned_arc();
    const int edge = edge_on(arc);
    // The edge has to be mapped to the arc before the origin is worked out, so both ids give the
    // same centre and the same log line.
    for (int id : {arc, edge}) {
        const Eval e = eval(id, -1, PARAM);
        EXPECT_EQ(e.status, 0) << e.log;
        expect_point(e.point, -4, 3, 5);
        EXPECT_TRUE(has(e.log, "<DIM_INFO> - Param '-1.000000', Point (-4.000000 3.000000 "
                               "5.000000)\n"))
            << e.log;
    }
    // Parameter 0 is a position on the arc, the centre plus the radius 2 along its own x axis: (5,
    // 4, 5), turned to (-4, 5, 5). It must not be taken for the origin that -1 asks for.
    const Eval start = eval(arc, 0, PARAM);
    EXPECT_EQ(start.status, 0) << start.log;
    expect_point(start.point, -4, 5, 5);
}

TEST_F(Datum_Geometry, ACentreNxCannotWorkOutGivesNoPoint)
{
    const int arc = turned_arc();
    // The fault names the NX function, the code it returns and the call it hits, here the first.
    // The centre is turned into the model by this function, so its failure must give -1 and not
    // the unturned vertex.
    ASSERT_EQ(nx_inject_faults("UF_MTX3_vec_multiply=ifail:947005@1"), 0);
    const Eval e = eval(arc, -1, PARAM);
    EXPECT_EQ(e.status, -1);
    EXPECT_TRUE(has(e.log, "UF_MTX3_vec_multiply")) << e.log;
    EXPECT_TRUE(has(e.log, "<DIM_INFO> - Error - Unable to eval_gco_curve at param point "
                           "'-1.000000'\n"))
        << e.log;
}

// ---- blanked geometry

TEST_F(Datum_Geometry, ADatumPointIsMadeInTheModelAndTheDrawingReopened)
{
    set_env("KWL_DEBUG", "1");
    // If SHEET_1 were still the open drawing, the check on the current drawing would pass without
    // any reopening, so another drawing is opened first.
    tag_t other = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("OTHER", &other), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(other), 0);
    const Created_Datums c = state(-1);
    UF_DRF_object_s& o = objects_[0];
    // The creator fills in the view and the drawing position beforehand. The call must replace the
    // association type and leave those two alone. Sheet (210, 70) in top is model ((70 - 50) / 2,
    // -(210 - 200) / 2) = (10, -5).
    o.object_view_tag = top_member_;
    o.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    o.assoc_dwg_pos[0] = 210;
    o.assoc_dwg_pos[1] = 70;
    const double at[3] = {10, -5, 0};
    int status = -99;
    const std::string log =
        messages([&] { status = make_datum_point_ug(c, "create_datum_points", at, &o); });
    EXPECT_EQ(status, 0) << log;
    expect_construction(o.object_tag);
    double p[3];
    ASSERT_EQ(UF_CURVE_ask_point_data(o.object_tag, p), 0);
    expect_point(p, 10, -5, 0);
    EXPECT_EQ(o.object_assoc_type, NX_DRF_ASSOC_END_POINT);
    EXPECT_EQ(o.object_assoc_modifier, NX_DRF_END_FIRST);
    // The view and the drawing position are the creator's.
    EXPECT_EQ(o.object_view_tag, top_member_);
    EXPECT_EQ(o.assoc_dwg_pos[0], 210);
    EXPECT_TRUE(has(log, "<DIAGS> - Pt created (tag " +
                             std::to_string(static_cast<unsigned>(o.object_tag)) + ")\n"))
        << log;
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
    EXPECT_EQ(current_drawing(), sheet_);
}

TEST_F(Datum_Geometry, APointNxDoesNotMakeLeavesTheObjectAndIsNoError)
{
    const Created_Datums c = state(-1);
    UF_DRF_object_s& o = objects_[1];
    o.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    const double at[3] = {1, 2, 3};
    const int points = objects_of_type(UF_point_type);
    // The status stays 0 when NX refuses the point, so a caller learns of it from the null
    // object_tag. The association keeps its earlier type, and the display is the drawing's again.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947005@1"), 0);
    int status = -99;
    const std::string log =
        messages([&] { status = make_datum_point_ug(c, "create_datum_param_points", at, &o); });
    EXPECT_EQ(status, 0) << log;
    EXPECT_EQ(o.object_tag, NULL_TAG);
    EXPECT_EQ(o.object_assoc_type, NX_DRF_ASSOC_DRAWING_POSITION);
    EXPECT_EQ(objects_of_type(UF_point_type), points);
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
}

TEST_F(Datum_Geometry, TheOldRoutineMessageNamesTheCreator)
{
    tag_t other = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("OTHER", &other), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(other), 0);
    // No tag and no listing of the drawings: only the old routine is left.
    slot(drawing_).tg_id = -1;
    // The 1+ makes the fault last from the first call on, as both passes of the loop below need
    // it.
    ASSERT_EQ(nx_inject_faults("UF_DRAW_ask_drawings=ifail:947005@1+"), 0);
    const Created_Datums c = state(-1);
    const double at[3] = {0, 0, 0};
    for (const char* routine : {"create_datum_points", "create_datums_for_ordinate_dim"}) {
        const std::string log =
            messages([&] { make_datum_point_ug(c, routine, at, &objects_[0]); });
        EXPECT_TRUE(
            has(log, std::string("<ERROR> - Using old routine uc6494 in '") + routine + "'\n"))
            << log;
    }
}

TEST_F(Datum_Geometry, WithoutTheDimensionsDrawingNothingIsMade)
{
    Created_Datums c = state(-1);
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const int points = objects_of_type(UF_point_type), lines = objects_of_type(UF_line_type);
    // No slot, a slot that holds a view, and an id past the block. The unchanged counts show that
    // NX is left without a new point or line in all three cases.
    for (int drawing : {-1, front_, count() + 2}) {
        c.drawing = drawing;
        EXPECT_EQ(make_datum_point_ug(c, "create_datum_points", a, &objects_[0]), -1);
        EXPECT_EQ(make_datum_line_ug(c, "create_datum_lines", 0, a, b, &objects_[0]), -1);
    }
    EXPECT_EQ(objects_of_type(UF_point_type), points);
    EXPECT_EQ(objects_of_type(UF_line_type), lines);
    EXPECT_EQ(objects_[0].object_tag, NULL_TAG);
}

TEST_F(Datum_Geometry, ADatumLineIsMadeInTheModel)
{
    set_env("KWL_DEBUG", "1");
    const Created_Datums c = state(-1, 2, 2);
    const double a[3] = {10, -5, 0}, b[3] = {10, -6, 0};
    int status = -99;
    // The 2 is the number the log line shows, and the entry is passed separately as &objects_[2],
    // so a caller has to keep the two in step.
    const std::string log = messages(
        [&] { status = make_datum_line_ug(c, "create_datum_lines", 2, a, b, &objects_[2]); });
    EXPECT_EQ(status, 0) << log;
    const tag_t line = objects_[2].object_tag;
    expect_construction(line);
    expect_line(line, a, b);
    EXPECT_EQ(objects_[2].object_assoc_type, NX_DRF_ASSOC_END_POINT);
    EXPECT_EQ(objects_[2].object_assoc_modifier, NX_DRF_END_FIRST);
    EXPECT_TRUE(has(log, "<DIAGS> - Datum Line 2 created (tag " +
                             std::to_string(static_cast<unsigned>(line)) + ")\n"))
        << log;
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
}

TEST_F(Datum_Geometry, ALineNxDoesNotMakeFailsInTheModelDisplay)
{
    const Created_Datums c = state(-1);
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    // A refused line, unlike a refused point, is an error. The display stays in modelling, so code
    // that runs after the -1 can't assume the drawing display.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_line=ifail:947005@1"), 0);
    int status = -99;
    const std::string log = messages(
        [&] { status = make_datum_line_ug(c, "create_datum_lines", 0, a, b, &objects_[0]); });
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(has(log, "<DIM_INFO> - Error - Unable to create datum line\n")) << log;
    EXPECT_EQ(objects_[0].object_tag, NULL_TAG);
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_MODELLING);
}

TEST_F(Datum_Geometry, ADrawingPositionPointStaysInTheCurrentDisplay)
{
    set_env("KWL_DEBUG", "1");
    // Both displays are tried because this function must not switch: it puts the point at the
    // sheet coordinates with z = 0, without a view's scale or matrix, and leaves the display as it
    // found it.
    for (int display : {NX_DISPLAY_STATE_DRAWING, NX_DISPLAY_STATE_MODELLING}) {
        ASSERT_EQ(UF_DRAW_set_display_state(display), 0);
        UF_DRF_object_s o;
        o.object_view_tag = front_member_;
        int status = -99;
        const std::string log = messages([&] { status = make_dwg_point_ug(30, 40, &o); });
        EXPECT_EQ(status, 0) << log;
        expect_construction(o.object_tag);
        double p[3];
        ASSERT_EQ(UF_CURVE_ask_point_data(o.object_tag, p), 0);
        expect_point(p, 30, 40, 0);
        EXPECT_EQ(o.object_assoc_type, NX_DRF_ASSOC_DRAWING_POSITION);
        EXPECT_EQ(o.assoc_dwg_pos[0], 30);
        EXPECT_EQ(o.assoc_dwg_pos[1], 40);
        EXPECT_EQ(o.object_view_tag, front_member_);
        EXPECT_EQ(display_state(), display);
        EXPECT_TRUE(has(log, "<DIAGS> - Dwg Pt created (tag " +
                                 std::to_string(static_cast<unsigned>(o.object_tag)) +
                                 ") at (30.000000, 40.000000)\n"))
            << log;
    }
    // Not made: NX's status; the position stays the association.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947005@1"), 0);
    UF_DRF_object_s o;
    // The caller gets NX's own code here, not -1, so a failure has to be tested as a status other
    // than 0.
    EXPECT_EQ(make_dwg_point_ug(5, 6, &o), 947005);
    EXPECT_EQ(o.object_tag, NULL_TAG);
    EXPECT_EQ(o.object_assoc_type, NX_DRF_ASSOC_DRAWING_POSITION);
    EXPECT_EQ(o.assoc_dwg_pos[1], 6);
}

} // namespace
