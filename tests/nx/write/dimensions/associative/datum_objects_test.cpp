// Datum objects made fit for an associative dimension: arcs for a radius dimension's curves,
// model points for datums drawn on the sheet, the way back to the dimension's drawing and from
// a sheet point into the model.
#include "nx/write/dimensions/associative/datum_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gco/drafting/drafting_visibility.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/settings.h"
#include "tests/nx/write/dimensions/associative/datum_helpers_fixture.h"

using namespace datum_helpers_test;

namespace {

constexpr double kTwoPi = 2 * M_PI;

// Each test starts with SHEET_1 present twice, as a neutral drawing in a slot and as the open NX
// drawing, tied together by the slot's tg_id. That link is what the code under test uses to get
// back to the sheet after working in the model.
class Datum_Objects : public Datum_Helpers_Test {
protected:
    void SetUp() override
    {
        // The base session comes first, because the drawing helpers add to its slots and create
        // objects in its part.
        Datum_Helpers_Test::SetUp();
        drawing_ = add_drawing("SHEET_1");
        // Opens the sheet as well and stores its tag in the slot's tg_id.
        sheet_ = nx_drawing(drawing_, "SHEET_1");
    }

    void TearDown() override
    {
        // Faults are dropped before the base class tears down, so one that a test set but did not
        // use up cannot fail a later NX call.
        nx_clear_faults();
        Datum_Helpers_Test::TearDown();
    }

    // A plain NX object with a tag and no name of its own, used where a test needs some object to
    // hand over but not its geometry.
    static tag_t nx_point(double x, double y, double z)
    {
        const double at[3] = {x, y, z};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(at, &tag), 0);
        return tag;
    }

    // The edges of a body of the NX edge type.
    static tag_t edge_of_type(tag_t body, int type)
    {
        // NX allocates the list, so it is released below whether or not an edge matched.
        uf_list_p_t edges = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_edges(body, &edges), 0);
        int n = 0;
        UF_MODL_ask_list_count(edges, &n);
        tag_t found = NULL_TAG;
        // Ends at the first match; a body without such an edge gives NULL_TAG.
        for (int i = 0; i < n && found == NULL_TAG; ++i) {
            tag_t e = NULL_TAG;
            int t = 0;
            UF_MODL_ask_list_item(edges, i, &e);
            if (UF_MODL_ask_edge_type(e, &t) == 0 && t == type) found = e;
        }
        UF_MODL_delete_list(&edges);
        return found;
    }

    static tag_t cylinder()
    {
        double origin[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
        // NX takes these dimensions as non-const expression strings, hence arrays and not
        // literals. Diameter 10 gives circular edges of radius 5, the same as the neutral arcs the
        // edge tests put beside them.
        char height[] = "10", diameter[] = "10";
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, direction, &feature),
                  0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    // A box has straight edges only, so an edge taken from it cannot serve as an arc itself.
    static tag_t block()
    {
        double corner[3] = {0, 0, 0};
        char x[] = "10", y[] = "20", z[] = "30";
        char* lengths[3] = {x, y, z};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    // A neutral edge lying on the curve in the given slot. The id may point outside the block,
    // which one test uses on purpose.
    int zid_edge(int curve)
    {
        const int32_t faces[2] = {-1, -1}, verts[2] = {0, 0};
        return add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, verts));
    }

    // The full circle of radius r about (cx, cy) as a rational quadratic of four quarters.
    int full_circle_pcurve(double cx, double cy, double r, char realm = GCO_REALM_MODEL)
    {
        // The cosine of 45 degrees, the middle weight that makes a quadratic quarter an exact
        // circular arc.
        const double w = std::sqrt(0.5);
        // Four quarters of three poles each, sharing their ends, make nine poles on the unit
        // square. The last repeats the first, so the curve closes.
        const double corner[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                                     {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
        std::vector<double> poles;
        // Odd poles are the corners of the square and get weight w; even ones lie on the circle
        // and get 1. The coordinates are not multiplied by the weight.
        for (int k = 0; k < 9; ++k)
            poles.insert(poles.end(),
                         {cx + r * corner[k][0], cy + r * corner[k][1], 0, k % 2 ? w : 1});
        // Ten knots for nine poles of degree 2: the end knots appear twice, not three times, and
        // each inner double knot separates two quarters.
        const double knots[10] = {0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1};
        const double origin[3] = {0, 0, 0}, ext[2] = {0, 1};
        const int id = add(GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 2, 9, poles.data(), knots,
                                                     origin, 0, ext, 0, 1, 1, 1, 0));
        slot(id).header->realm = realm;
        return id;
    }

    // A cubic Bezier quarter circle of radius 100: 0.027 off the circle at most.
    int quarter_bezier()
    {
        // With k = 55.23 the middle of the curve is at (400 + 3 * 55.23) / 8 = 70.71 in both x and
        // y, which is on the circle; the deviation arises between there and the ends.
        const double k = 100 * 0.5522847498;
        return add_bezier({100, 0, 100, k, k, 100, 0, 100});
    }

    static UF_CURVE_arc_t arc_data(tag_t arc)
    {
        UF_CURVE_arc_t data;
        EXPECT_EQ(UF_CURVE_ask_arc_data(arc, &data), 0);
        return data;
    }

    // The object after ensure_object_is_arc, its result and the trace.
    struct Outcome {
        // Overwritten by the call; if -99 is still there, the call did not take place.
        int result = -99;
        UF_DRF_object_s object;
        std::string log;
    };
    // The object is taken by value and the changed copy returned, so a test can compare it with
    // what it passed in.
    Outcome ensure(int datum, UF_DRF_object_s object, int drawing)
    {
        Outcome o;
        o.object = object;
        o.log = messages(
            [&] { o.result = ensure_object_is_arc(slots(), count(), datum, drawing, &o.object); });
        return o;
    }

    // What holds for an arc made for the dimension, as opposed to an NX object that was reused: it
    // is a circle object attached by its centre, is named after its own tag, and is hidden both by
    // its blank status and by the blanked attribute.
    void expect_construction_arc(const Outcome& o)
    {
        EXPECT_EQ(o.result, 0) << o.log;
        EXPECT_EQ(type_of(o.object.object_tag), UF_circle_type);
        EXPECT_EQ(o.object.object_assoc_type, NX_DRF_ASSOC_ARC_CENTER);
        EXPECT_EQ(name_of(o.object.object_tag),
                  "ENT" + std::to_string(static_cast<unsigned>(o.object.object_tag)));
        EXPECT_TRUE(blanked(o.object.object_tag));
        EXPECT_TRUE(has_blanked_attribute(o.object.object_tag));
    }

    // The slot id of the neutral drawing, where sheet_ is the tag of the NX drawing it is linked
    // to.
    int drawing_ = -1;
    tag_t sheet_ = NULL_TAG;
};

TEST_F(Datum_Objects, AConicDatumNeedsNothingButANameForItsObject)
{
    set_env("KWL_DEBUG", "1");
    const int conic = add_arc(0, 0, 5, 0, M_PI);
    const tag_t unnamed = nx_point(1, 2, 3);
    const UF_DRF_object_s before = drf_object(unnamed, NX_DRF_ASSOC_END_POINT, 1);
    // The datum's own type settles this case: for a conic the NX object is not checked to be an
    // arc, so a point passes, and its tag and association come back as they were.
    Outcome o = ensure(conic, before, drawing_);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.object.object_tag, unnamed);
    EXPECT_EQ(o.object.object_assoc_type, NX_DRF_ASSOC_END_POINT);
    const std::string ent = "ENT" + std::to_string(static_cast<unsigned>(unnamed));
    EXPECT_EQ(name_of(unnamed), ent);
    EXPECT_TRUE(has(o.log, "<DIM_INFO> - Object tag[0] has name '" + ent + "'\n")) << o.log;
    EXPECT_TRUE(has(o.log, "<DIM_INFO> - object has font '")) << o.log;
    // A name it has is kept.
    const tag_t named = nx_point(4, 5, 6);
    ASSERT_EQ(UF_OBJ_set_name(named, "HOLE_EDGE"), 0);
    o = ensure(conic, drf_object(named, NX_DRF_ASSOC_END_POINT, 1), drawing_);
    EXPECT_EQ(name_of(named), "HOLE_EDGE");
    // The trace differs by case: a name that was already there is reported with the tag itself, a
    // newly given one with "tag[0]".
    EXPECT_TRUE(has(o.log, "<DIM_INFO> - Object tag '" +
                               std::to_string(static_cast<unsigned>(named)) +
                               "' has name 'HOLE_EDGE'\n"))
        << o.log;
}

TEST_F(Datum_Objects, ACircularNxEdgeBecomesAnArcCentreWithoutAnArc)
{
    const tag_t circular = edge_of_type(cylinder(), UF_MODL_CIRCULAR_EDGE);
    ASSERT_NE(circular, NULL_TAG);
    // The neutral curve would allow an arc to be built, so the unchanged circle count below shows
    // that the NX edge itself was used.
    const int edge = zid_edge(add_arc(0, 0, 5, 0, kTwoPi));
    const int circles = objects_of_type(UF_circle_type);
    const Outcome o = ensure(edge, drf_object(circular, NX_DRF_ASSOC_END_POINT, 1), drawing_);
    EXPECT_EQ(o.result, 0) << o.log;
    EXPECT_EQ(o.object.object_tag, circular);
    // The association is the one thing that changes: the end point becomes the arc centre, on the
    // same tag.
    EXPECT_EQ(o.object.object_assoc_type, NX_DRF_ASSOC_ARC_CENTER);
    EXPECT_EQ(objects_of_type(UF_circle_type), circles);
}

TEST_F(Datum_Objects, AnotherEdgeHandsOverToItsCurveMadeAnArcInTheModel)
{
    set_env("KWL_DEBUG", "1");
    const tag_t linear = edge_of_type(block(), UF_MODL_LINEAR_EDGE);
    ASSERT_NE(linear, NULL_TAG);
    const int curve = add_arc(3, 4, 6, 0.5, 2.0);
    const int edge = zid_edge(curve);
    // Read before the call so the last check can show that building the arc did not alter the
    // neutral conic.
    const double start = static_cast<GCO_Conic*>(slot(curve).entity)->start_angle;
    const Outcome o = ensure(edge, drf_object(linear, NX_DRF_ASSOC_END_POINT, 1), drawing_);
    expect_construction_arc(o);
    const UF_CURVE_arc_t arc = arc_data(o.object.object_tag);
    EXPECT_NEAR(arc.radius, 6, 1e-9);
    EXPECT_NEAR(arc.arc_center[0], 3, 1e-9);
    EXPECT_NEAR(arc.arc_center[1], 4, 1e-9);
    // Compares the sweep, 2.0 - 0.5 = 1.5, and not the angles themselves.
    EXPECT_NEAR(arc.end_angle - arc.start_angle, 1.5, 1e-9);
    EXPECT_TRUE(has(o.log, "<DIM_INFO> - Datum edge '" + std::to_string(edge) +
                               "' is of UG type '" + std::to_string(UF_MODL_LINEAR_EDGE) + "'\n"))
        << o.log;
    EXPECT_TRUE(has(o.log, "<DIAGS> - Arc created in model realm (tag " +
                               std::to_string(static_cast<unsigned>(o.object.object_tag)) +
                               "), blank_status irc = 0\n"))
        << o.log;
    // Back on the dimension's drawing; the curve's own slot is left as it was.
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
    EXPECT_EQ(current_drawing(), sheet_);
    EXPECT_EQ(slot(curve).he_id, curve);
    EXPECT_EQ(static_cast<GCO_Conic*>(slot(curve).entity)->start_angle, start);
}

TEST_F(Datum_Objects, AnEdgeNxCannotTellIsTakenByItsCurve)
{
    const tag_t circular = edge_of_type(cylinder(), UF_MODL_CIRCULAR_EDGE);
    const int edge = zid_edge(add_arc(0, 0, 5, 0, kTwoPi));
    // The fault hits the next call of UF_MODL_ask_edge_type. It has to be set after edge_of_type,
    // which calls the same function and would use it up during its search.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_edge_type=ifail:947005@1"), 0);
    const Outcome o = ensure(edge, drf_object(circular, NX_DRF_ASSOC_END_POINT, 1), drawing_);
    EXPECT_TRUE(has(o.log, "ERROR : UF_MODL_ask_edge_type - ")) << o.log;
    expect_construction_arc(o);
    // The edge is in fact circular, but as its type could not be read, a new arc is made from the
    // curve and replaces it.
    EXPECT_NE(o.object.object_tag, circular);
}

TEST_F(Datum_Objects, AFullCirclePcurveGivesAFullCircleArc)
{
    const Outcome o =
        ensure(full_circle_pcurve(10, 20, 8), drf_object(nx_point(0, 0, 0), 1, 1), drawing_);
    expect_construction_arc(o);
    const UF_CURVE_arc_t arc = arc_data(o.object.object_tag);
    EXPECT_NEAR(arc.radius, 8, 1e-6);
    EXPECT_NEAR(arc.arc_center[0], 10, 1e-6);
    EXPECT_NEAR(arc.arc_center[1], 20, 1e-6);
    // Start and end of the curve coincide, so the sweep has to come out as a whole turn and not as
    // zero.
    EXPECT_NEAR(arc.end_angle - arc.start_angle, kTwoPi, 1e-9);
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
}

TEST_F(Datum_Objects, APcurveThatIsNoArcWithinTheToleranceGivesNone)
{
    struct Case {
        const char* name;
        const char* simplify_tol; // null: unset
        double units;
        int result;
    };
    // The curve is 0.027 off a circle, and the supplied tolerance is divided by the units factor:
    // 0.5 / 25.4 = 0.0197 is too tight, 1.0 / 25.4 = 0.039 is enough. Without the variable 0.01
    // applies, which is also too tight.
    const Case cases[] = {
        {"default 0.01 against 0.027", nullptr, 1.0, -1},
        {"0.1 supplied", "0.1", 1.0, 0},
        {"0.5 supplied, inch part: 0.0197", "0.5", 25.4, -1},
        {"1.0 supplied, inch part: 0.039", "1.0", 25.4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.simplify_tol != nullptr)
            set_env("KWL_SIMPLIFY_TOL", c.simplify_tol);
        else {
            unsetenv("KWL_SIMPLIFY_TOL");
            // The setting is held apart from the environment, so it is read again after the
            // variable is removed; otherwise an earlier value could stay in force.
            read_nx_write_environment();
        }
        // A global, which is why it is put back to 1.0 after the loop.
        units_factor = c.units;
        const tag_t object = nx_point(0, 0, 0);
        const int arcs = objects_of_type(UF_circle_type);
        const Outcome o = ensure(quarter_bezier(), drf_object(object, 1, 1), drawing_);
        EXPECT_EQ(o.result, c.result) << o.log;
        if (c.result == 0) {
            expect_construction_arc(o);
        } else {
            // A failed conversion leaves the caller's object in place and no half-made arc in the
            // part.
            EXPECT_EQ(o.object.object_tag, object);
            EXPECT_EQ(objects_of_type(UF_circle_type), arcs);
            EXPECT_TRUE(has(o.log, "<DIM_INFO> - Unable to convert pcurve to arc for radial dim\n"))
                << o.log;
        }
        // The message depends on the variable being set, not on whether the conversion succeeds.
        EXPECT_EQ(has(o.log, "<DIM_INFO> - User supplied curve to arc tol = "),
                  c.simplify_tol != nullptr);
    }
    units_factor = 1.0;
}

TEST_F(Datum_Objects, ADrawingCurveIsMadeOnTheSheetWithoutLeavingIt)
{
    set_env("KWL_DEBUG", "1");
    // The curve's realm decides where the arc goes. This one belongs to the drawing, so the arc is
    // created on the sheet, and the trace names the sheet and not the model.
    const int curve = full_circle_pcurve(50, 60, 7, GCO_REALM_DRAWING);
    const Outcome o = ensure(curve, drf_object(nx_point(0, 0, 0), 1, 1), drawing_);
    expect_construction_arc(o);
    EXPECT_TRUE(has(o.log, "<DIAGS> - Arc created (tag " +
                               std::to_string(static_cast<unsigned>(o.object.object_tag)) +
                               ") in draw realm 'SHEET_1'\n"))
        << o.log;
    EXPECT_FALSE(has(o.log, "in model realm")) << o.log;
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
}

TEST_F(Datum_Objects, DatumsThatCannotGiveAnArc)
{
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    const int line = add_line(a, b);
    // The control points lie first above and then below the chord, so the curve bends both ways
    // and no single arc fits it.
    const int bent = add_bezier({0, 0, 10, 10, 20, -10, 30, 0});
    // The margin of 50 keeps the id out of range although this test adds a few more entities.
    const int stray_edge = zid_edge(count() + 50);
    // Radii 10 and 5 differ, so this conic is no circle; being a conic is not enough when it is
    // reached through an edge.
    const int ellipse =
        add(GCO_CONIC, create_conic(GCO_CONIC_ELLIPSE, a, 0.0, 10.0, 5.0, 0.0, kTwoPi, nullptr));
    const int elliptic_edge = zid_edge(ellipse);
    const tag_t linear = edge_of_type(block(), UF_MODL_LINEAR_EDGE);
    struct Case {
        const char* name;
        int datum;
        tag_t object;
    };
    const Case cases[] = {
        {"a string", line, nx_point(0, 0, 0)},
        {"a curved pcurve", bent, nx_point(0, 0, 0)},
        {"an edge whose curve lies outside the block", stray_edge, linear},
        {"an edge on an ellipse", elliptic_edge, linear},
        {"an id outside the block", count() + 7, nx_point(0, 0, 0)},
        {"a negative id", -1, nx_point(0, 0, 0)},
    };
    // Each refusal gives -1 and must leave no trace: same tag, same end point association, and no
    // new circle in the part.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int arcs = objects_of_type(UF_circle_type);
        const Outcome o = ensure(c.datum, drf_object(c.object, 1, 2), drawing_);
        EXPECT_EQ(o.result, -1) << o.log;
        EXPECT_EQ(o.object.object_tag, c.object);
        EXPECT_EQ(o.object.object_assoc_type, NX_DRF_ASSOC_END_POINT);
        EXPECT_EQ(objects_of_type(UF_circle_type), arcs);
    }
    // A null object is refused as well.
    EXPECT_EQ(ensure_object_is_arc(slots(), count(), line, drawing_, nullptr), -1);
}

TEST_F(Datum_Objects, AnArcNxRefusesIsAFailureEvenBackOnTheDrawing)
{
    // The id of an edge, not of its curve: the straight NX edge makes the code go on to the arc,
    // where the fault then strikes.
    const int curve = zid_edge(add_arc(0, 0, 5, 0, 1));
    const tag_t linear = edge_of_type(block(), UF_MODL_LINEAR_EDGE);
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_arc=ifail:947005@1"), 0);
    const Outcome o = ensure(curve, drf_object(linear, 1, 1), drawing_);
    // The NX error code itself comes back, not -1, and the successful return to the drawing
    // afterwards does not turn it into 0.
    EXPECT_EQ(o.result, 947005) << o.log;
    EXPECT_EQ(o.object.object_tag, linear);
    EXPECT_EQ(o.object.object_assoc_type, NX_DRF_ASSOC_END_POINT);
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
    EXPECT_EQ(current_drawing(), sheet_);
}

TEST_F(Datum_Objects, WithoutADrawingTheModelDisplayStays)
{
    // Drawing -1 means there is no sheet to go back to. SetUp left SHEET_1 open, so the modelling
    // state at the end shows that making the arc switches the display.
    const Outcome o = ensure(full_circle_pcurve(0, 0, 3), drf_object(nx_point(0, 0, 0), 1, 1), -1);
    expect_construction_arc(o);
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_MODELLING);
}

// ---- the way back to the drawing

TEST_F(Datum_Objects, ReturnToTheDrawingReopensItByTagThenByName)
{
    // A second drawing to start from, so that the current drawing tells whether SHEET_1 was really
    // reopened.
    tag_t other = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("OTHER", &other), 0);
    // A valid NX tag of the wrong type: it exists but cannot be opened as a drawing.
    const tag_t line = nx_point(0, 0, 0);
    struct Case {
        const char* name;
        int32_t tg_id;
        const char* faults;
        int result;
        tag_t current;
        bool old_routine;
    };
    // The ways are tried in order: the tag in tg_id, then the name among the listed drawings, then
    // uc6494. The last two rows make the listing fail; in the fifth uc6494 fails too, so its code
    // 947006 is returned and OTHER stays current.
    const Case cases[] = {
        {"by its tag", static_cast<int32_t>(sheet_), nullptr, 0, sheet_, false},
        {"no tag: by name", -1, nullptr, 0, sheet_, false},
        {"not a drawing's tag: by name", static_cast<int32_t>(line), nullptr, 0, sheet_, false},
        {"no listing: by the old routine", -1, "UF_DRAW_ask_drawings=ifail:947005@1", 0, sheet_,
         true},
        {"nothing opens it", -1, "UF_DRAW_ask_drawings=ifail:947005@1;uc6494=ifail:947006@1",
         947006, other, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the other drawing with the model displayed, since the previous row
        // may have reopened SHEET_1.
        ASSERT_EQ(UF_DRAW_open_drawing(other), 0);
        ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING), 0);
        // Replaces the tag that SetUp stored, which decides the way that is tried first.
        slot(drawing_).tg_id = c.tg_id;
        if (c.faults != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        int result = -99;
        const std::string log = messages(
            [&] { result = return_to_drawing_ug(slots(), drawing_, "check_datum_objects"); });
        // Cleared before the checks, which call NX themselves, and before the next row.
        nx_clear_faults();
        EXPECT_EQ(result, c.result) << log;
        EXPECT_EQ(current_drawing(), c.current);
        // The display goes back to the drawing even when the right sheet could not be opened.
        EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
        EXPECT_EQ(has(log, "<ERROR> - Using old routine uc6494 in 'check_datum_objects'\n"),
                  c.old_routine)
            << log;
    }
}

TEST_F(Datum_Objects, ReturnToTheCurrentDrawingOpensNothing)
{
    // Only the display state is switched; SHEET_1 remains the current drawing.
    ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING), 0);
    // Opening it again would fail: the drawing is current already.
    ASSERT_EQ(nx_inject_faults("UF_DRAW_open_drawing=ifail:947005@1+;uc6494=ifail:947005@1+"), 0);
    std::string log;
    log = messages([&] { EXPECT_EQ(return_to_drawing_ug(slots(), drawing_, "x"), 0); });
    EXPECT_FALSE(has(log, "ERROR")) << log;
    EXPECT_EQ(display_state(), NX_DISPLAY_STATE_DRAWING);
    // Not a drawing's slot.
    const int conic = add_arc(0, 0, 1, 0, 1);
    EXPECT_EQ(return_to_drawing_ug(slots(), conic, "x"), -1);
    EXPECT_EQ(return_to_drawing_ug(slots(), -1, "x"), -1);
}

TEST_F(Datum_Objects, DrawingsAreFoundByTheirExactName)
{
    tag_t second = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHEET_2", &second), 0);
    struct Case {
        const char* name;
        int result;
        tag_t tag;
    };
    // The whole name has to match: a different case, a leading part of a name and a null name all
    // give 1.
    const Case cases[] = {
        {"SHEET_2", 0, second}, {"SHEET_1", 0, sheet_}, {"sheet_1", 1, NULL_TAG},
        {"SHEET", 1, NULL_TAG}, {nullptr, 1, NULL_TAG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "null");
        // A value that is no expected tag, so a miss must be seen to reset the output to NULL_TAG.
        tag_t found = 77;
        EXPECT_EQ(find_drawing_by_name_ug(c.name, &found), c.result);
        EXPECT_EQ(found, c.tag);
    }
    ASSERT_EQ(nx_inject_faults("UF_DRAW_ask_drawings=ifail:947005@1"), 0);
    tag_t found = 77;
    // When the drawings cannot be listed the result is 1, as for a name not found, and not the NX
    // error code.
    EXPECT_EQ(find_drawing_by_name_ug("SHEET_2", &found), 1);
    EXPECT_EQ(found, NULL_TAG);
}

// ---- from the sheet into the model

TEST_F(Datum_Objects, ASheetPointGoesBackIntoTheModel)
{
    // Model x is the sheet's y, scale 2, the model origin at (100, 50).
    View_Frame frame;
    const double quarter[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    std::copy(quarter, quarter + 9, frame.matrix);
    frame.scale = 2;
    frame.ox = 100;
    frame.oy = 50;
    const int view = add_view("TOP", 3, 0, 0, 300, 300, frame);
    // Taking off the origin and dividing by the scale gives ((110 - 100) / 2, (70 - 50) / 2) = (5,
    // 10). The transposed matrix turns that into model (10, -5).
    double p[3] = {110, 70, 0};
    ASSERT_EQ(map_view_point_to_model(slots(), view, p), 0);
    EXPECT_NEAR(p[0], 10, 1e-12);
    EXPECT_NEAR(p[1], -5, 1e-12);
    EXPECT_NEAR(p[2], 0, 1e-12);
    // And map_point_to_view brings it back, for any view and sheet point at z = 0.
    const double tilted[9] = {0.6, 0, -0.8, 0, 1, 0, 0.8, 0, 0.6};
    View_Frame oblique;
    std::copy(tilted, tilted + 9, oblique.matrix);
    oblique.scale = 0.5;
    oblique.ox = -20;
    oblique.oy = 7;
    const int other = add_view("SIDE", 5, 0, 0, 300, 300, oblique);
    // The two functions name a view differently: one takes its slot id, the other its view number,
    // so both are carried along.
    for (const auto& [id, number] : {std::pair{view, 3}, std::pair{other, 5}}) {
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{35.5, -12.25}}) {
            double q[3] = {x, y, 0};
            // In the oblique view the sheet point (0, 0) becomes (40, -14) before the rotation and
            // (24, -14, -32) in the model. The way back needs that z to arrive at 0 again.
            ASSERT_EQ(map_view_point_to_model(slots(), id, q), 0);
            ASSERT_EQ(map_point_to_view(slots(), count(), number, &q[0], &q[1], &q[2]), 0);
            EXPECT_NEAR(q[0], x, 1e-9);
            EXPECT_NEAR(q[1], y, 1e-9);
            EXPECT_NEAR(q[2], 0, 1e-9);
        }
    }
}

TEST_F(Datum_Objects, NoWayBackFromAViewOfNoScaleOrNoView)
{
    View_Frame flat;
    // The way back divides by the scale, so a view of scale 0 has no inverse.
    flat.scale = 0;
    const int view = add_view("FLAT", 3, 0, 0, 300, 300, flat);
    // The other two ids are a slot that holds a drawing and no slot at all. The point must keep
    // its values in each case.
    for (int id : {view, drawing_, -1}) {
        double p[3] = {1, 2, 0};
        EXPECT_EQ(map_view_point_to_model(slots(), id, p), -1);
        EXPECT_EQ(p[0], 1);
        EXPECT_EQ(p[1], 2);
    }
}

TEST_F(Datum_Objects, TheMappingTraceShowsBothMatrices)
{
    set_env("KWL_DEBUG", "1");
    // The default frame has the identity matrix, scale 1 and origin (0, 0), so the point maps to
    // itself and the matrix and its transpose print the same rows.
    const int view = add_view("TOP", 3, 0, 0, 300, 300);
    double p[3] = {4, 5, 0};
    const std::string log =
        messages([&] { EXPECT_EQ(map_view_point_to_model(slots(), view, p), 0); });
    for (const char* text :
         {"<DIAGS> - Orig (draw) pt coords = 4.000000 5.000000 0.000000\n", "Orient matrix : -\n",
          "Transpose Orient matrix : -\n", " 1.000000 0.000000 0.000000\n",
          "<DIAGS> - New pt (model) coords = 4.000000 5.000000 0.000000\n"})
        EXPECT_TRUE(has(log, text)) << text << log;
}

} // namespace
