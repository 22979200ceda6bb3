// The plane form: NX lines and arcs as line and arc graphics in the plane of the record's first
// text (x, y of the transpose of its orient times the point), an arc's centre and radius scaled
// between the part's and the model's units and a line's not, the type dispatch, a record without
// a first text, and a sketch's strings drawn piece by piece with the rest reported.
#include <cmath>
#include <functional>
#include <numbers>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/curve_pmi/curve_graphics_common.h"
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/settings.h"
#include "tests/nx/read/pmi/curve_pmi/curve_pmi_fixture.h"

namespace {

using namespace curve_pmi_test;
using reader_base_test::has;
using reader_base_test::occurrences;

// Checks how NX lines, arcs, straight splines and sketches turn into line and arc graphics of
// record_. A curve reaches its adder directly or through add_curve_to_dim2, which chooses by the
// type passed in, and its points are expressed in the axes of the record's first text. Sketches
// are tested whole through add_sketch_to_dim2, and piece by piece through
// add_sketch_entity_graphics with slots built by hand. Cases that draw take a new record through
// use_record, so their graphics count from 0. Injected NX faults are global and are cleared before
// the results are asserted on.
constexpr double kTol = 1e-9;
constexpr double kPi = std::numbers::pi;
constexpr int kGreen = 186; // NX colour 186 is pure green: RGB 0x00FF00
constexpr int kGreenRgb = 0x00FF00;

class Plane_Curve_Graphics : public Curve_Pmi_Test {};

// The look shared by lines and arcs drawn in the plane; only the sub-type and the colour differ
// between callers. The role is DIM2_ROLE_DIMENSION, and no terminator symbols are attached.
void expect_plain_style(const GCO_Dim2_Graphics& g, int sub_type, int colour)
{
    EXPECT_EQ(g.type, DIM2_ROLE_DIMENSION);
    EXPECT_EQ(g.sub_type, sub_type);
    EXPECT_EQ(g.visible, 'y');
    EXPECT_EQ(g.colour, colour);
    EXPECT_EQ(g.line_font, 1);
    EXPECT_EQ(g.line_density, 1);
    EXPECT_EQ(g.line_width, -1.0);
    EXPECT_EQ(g.nsymbols, 0);
    EXPECT_EQ(g.term_symbols, nullptr);
}

TEST_F(Plane_Curve_Graphics, ALineKeepsXAndYOfTheTransposeTimesEachEndAndItsColour)
{
    struct Case {
        const char* what;
        Mat3 axes;
        // For the quarter turn (1, 2) gives (2, -1) and (4, 6) gives (6, -4). Both ends have z =
        // 3, which leaves no trace in the result.
        double x0, y0, x1, y1;
    } cases[] = {
        {"identity: the absolute x and y", identity_axes(), 1, 2, 4, 6},
        // plane x along model y, plane y along model -x: (x, y) -> (y, -x)
        {"quarter turn", quarter_turn_axes(), 2, -1, 6, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_record(new_record(c.axes));
        record_->text[0]->origin = Vec3{100, 100, 100}; // not subtracted
        const tag_t l = line(1, 2, 3, 4, 6, 3);
        ASSERT_EQ(UF_OBJ_set_color(l, kGreen), 0);
        const std::string log = messages([&] { EXPECT_EQ(add_line_to_dim2(l, record_), 0); });
        ASSERT_EQ(record_->ngraphics, 1);
        const GCO_Dim2_Graphics& g = *record_->graphics[0];
        expect_plain_style(g, DIM2_GEOM_LINE, kGreenRgb);
        EXPECT_NEAR(g.dim_graphics.dim_line.start.x, c.x0, kTol);
        EXPECT_NEAR(g.dim_graphics.dim_line.start.y, c.y0, kTol);
        EXPECT_NEAR(g.dim_graphics.dim_line.end.x, c.x1, kTol);
        EXPECT_NEAR(g.dim_graphics.dim_line.end.y, c.y1, kTol);
        // 65280 is kGreenRgb, 0x00FF00, in decimal: the log shows the NX colour number and the RGB
        // value made from it.
        EXPECT_TRUE(has(log, "INFO : custom line data - colour 186, RGB colour 65280)\n")) << log;
    }
}

TEST_F(Plane_Curve_Graphics, AnArcHasItsAbsoluteCentreInThePlaneAndNxAngles)
{
    // Matrix rows X (0,1,0), Y (-1,0,0): the frame centre (3, 4, 0) is 3X + 4Y = (-4, 3, 0).
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    // The centre is given in the frame of the arc's own matrix, not in model coordinates, so the
    // adder has to turn it by that matrix first.
    const double c[3] = {3, 4, 0};
    use_record(new_record(quarter_turn_axes()));
    // The arc's frame and the record's plane are the same quarter turn. The two turns cancel, and
    // the centre comes back as the (3, 4) it was given as.
    const tag_t a = arc(c, 2, 0.25, 1.5, turned);
    ASSERT_EQ(UF_OBJ_set_color(a, kGreen), 0);
    EXPECT_EQ(add_arc_to_dim2(a, record_), 0);
    ASSERT_EQ(record_->ngraphics, 1);
    const GCO_Dim2_Graphics& g = *record_->graphics[0];
    expect_plain_style(g, DIM2_GEOM_ARC, kGreenRgb);
    // (-4, 3) into the quarter-turned plane: (y, -x) = (3, 4)
    EXPECT_NEAR(g.dim_graphics.dim_arc.origin.x, 3, kTol);
    EXPECT_NEAR(g.dim_graphics.dim_arc.origin.y, 4, kTol);
    EXPECT_NEAR(g.dim_graphics.dim_arc.radius, 2, kTol);
    // Angles are compared exactly because they are passed on as NX gives them, with no turning and
    // no unit factor.
    EXPECT_EQ(g.dim_graphics.dim_arc.start_angle, 0.25);
    EXPECT_EQ(g.dim_graphics.dim_arc.end_angle, 1.5);
}

TEST_F(Plane_Curve_Graphics, ArcsAreScaledBetweenPartAndModelUnitsAndLinesAreNot)
{
    struct Case {
        const char* what;
        // The scale is part divided by model: 25.4 / 1 enlarges the centre (10, 20) to (254, 508)
        // and the radius 5 to 127. A part factor of 0 means unknown and gives a scale of 1.
        double part, model, scale;
    } cases[] = {
        {"metric part, inch model", 1.0, 25.4, 1 / 25.4},
        {"inch part, metric model", 25.4, 1.0, 25.4},
        {"metric into metric", 1.0, 1.0, 1.0},
        {"part units unknown", 0.0, 25.4, 1.0},
    };
    const double c[3] = {10, 20, 0};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        use_record(new_record(identity_axes()));
        // Both factors are globals read by the adder, so they must be set before the arc is added.
        part_units_factor = k.part;
        units_factor = k.model;
        ASSERT_EQ(add_arc_to_dim2(arc(c, 5, 0, kPi / 2), record_), 0);
        // Added second, the line is graphic 1. Its ends are expected at 25.4 and 50.8 under every
        // pair of factors.
        ASSERT_EQ(add_line_to_dim2(line(25.4, 0, 0, 50.8, 0, 0), record_), 0);
        ASSERT_EQ(record_->ngraphics, 2);
        const Dim2_Arc& a = record_->graphics[0]->dim_graphics.dim_arc;
        EXPECT_NEAR(a.origin.x, 10 * k.scale, kTol);
        EXPECT_NEAR(a.origin.y, 20 * k.scale, kTol);
        EXPECT_NEAR(a.radius, 5 * k.scale, kTol);
        // The end angle stays the same in each case, as scaling changes lengths only.
        EXPECT_NEAR(a.end_angle, kPi / 2, kTol);
        const Dim2_Line& l = record_->graphics[1]->dim_graphics.dim_line;
        EXPECT_NEAR(l.start.x, 25.4, kTol);
        EXPECT_NEAR(l.end.x, 50.8, kTol);
    }
}

TEST_F(Plane_Curve_Graphics, TheTypeChoosesTheAdderAndOtherTypesAddNothing)
{
    const double c[3] = {0, 0, 0};
    const tag_t l = line(0, 0, 0, 1, 0, 0), a = arc(c, 1, 0, 1), h = wide_hyperbola();
    // A straight spline is drawn as its one line.
    const double knots[4] = {0, 0, 1, 1};
    // Two poles of weight 1 at (0,0,0) and (3,0,0); with order 2 the curve is the straight segment
    // between them.
    const double poles[8] = {0, 0, 0, 1, 3, 0, 0, 1};
    tag_t s = NULL_TAG;
    int kf = 0, pf = 0;
    ASSERT_EQ(UF_MODL_create_spline(2, 2, knots, poles, &s, &kf, &pf), 0);
    struct Case {
        tag_t tag;
        int type, sub_type;
        // The conic row expects 0 graphics together with a result of 0: a type that can't be drawn
        // is passed over and is not an error.
        int graphics;
    } cases[] = {{l, UF_line_type, DIM2_GEOM_LINE, 1},
                 {a, UF_circle_type, DIM2_GEOM_ARC, 1},
                 {s, UF_spline_type, DIM2_GEOM_LINE, 1},
                 {h, UF_conic_type, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        use_record(new_record(identity_axes()));
        EXPECT_EQ(add_curve_to_dim2(record_, k.tag, k.type, 0), 0);
        ASSERT_EQ(record_->ngraphics, k.graphics);
        // The hyperbola leaves the record empty, so there is no graphic 0 to look at.
        if (k.graphics > 0) {
            EXPECT_EQ(record_->graphics[0]->sub_type, k.sub_type);
        }
    }
}

TEST_F(Plane_Curve_Graphics, WithoutAFirstTextNothingIsAddedAndTheLineSaysWhy)
{
    // The second argument false makes a record without a first text, and so without the axes the
    // adders need.
    use_record(new_record(identity_axes(), false));
    const double c[3] = {0, 0, 0};
    const tag_t l = line(0, 0, 0, 1, 0, 0), a = arc(c, 1, 0, 1), sk = sketch("S", {l});
    // The dispatcher gives this same line for an arc and for the unknown type 99, so it tests for
    // the text before it looks at the type.
    const std::string line_msg = "ERROR: Can't add line to dim2 - no text (orient)\n";
    struct Case {
        const char* what;
        // Wrapping each call lets adders with different parameters share one table. The lambdas
        // capture by reference, which holds because the tags outlive the loop.
        std::function<int()> call;
        std::string message;
    } cases[] = {
        {"dispatch of an arc", [&] { return add_curve_to_dim2(record_, a, UF_circle_type, 0); },
         line_msg},
        {"dispatch of another type", [&] { return add_curve_to_dim2(record_, a, 99, 0); },
         line_msg},
        {"line", [&] { return add_line_to_dim2(l, record_); }, line_msg},
        {"arc", [&] { return add_arc_to_dim2(a, record_); },
         "ERROR: Can't add arc to dim2 - no text (orient)\n"},
        {"sketch", [&] { return add_sketch_to_dim2(sk, record_); },
         "ERROR: Can't add sketch to dim2 - no text (orient)\n"},
        {"null record", [&] { return add_line_to_dim2(l, nullptr); }, line_msg},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string log = messages([&] { EXPECT_EQ(k.call(), -1); });
        EXPECT_TRUE(has(log, k.message)) << log;
        // In the null record case this still looks at the fixture's own record, which the call was
        // never given.
        EXPECT_EQ(record_->ngraphics, 0);
    }
}

TEST_F(Plane_Curve_Graphics, WhatNxCannotGiveAddsNoGraphic)
{
    const double c[3] = {0, 0, 0};
    // Appended to a function's name, this makes the first call of that function return the bad
    // value status.
    const std::string bad = "=ifail:" + std::to_string(NX_status_bad_value) + "@1";
    struct Case {
        const char* fault;
        bool arc;
        // Missing geometry gives -1 and no graphic, while a missing display costs only the colour.
        // The arc also needs its matrix, since without it the centre can't be placed.
        int result, graphics;
    } cases[] = {
        {"UF_CURVE_ask_line_data", false, -1, 0},
        {"UF_CURVE_ask_arc_data", true, -1, 0},
        {"UF_CSYS_ask_matrix_values", true, -1, 0},
        // without its display the curve is still drawn, in colour 0
        {"UF_OBJ_ask_display_properties", false, 0, 1},
        {"UF_OBJ_ask_display_properties", true, 0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fault);
        use_record(new_record(identity_axes()));
        // The curve is made before the fault is injected, so that the fault can only hit the
        // adder's own calls.
        const tag_t t = k.arc ? arc(c, 1, 0, 1) : line(0, 0, 0, 1, 0, 0);
        // A colour other than the default, so that the 0 expected after a failed display query
        // can't come from the curve itself.
        ASSERT_EQ(UF_OBJ_set_color(t, kGreen), 0);
        ASSERT_EQ(nx_inject_faults((std::string(k.fault) + bad).c_str()), 0);
        EXPECT_EQ(k.arc ? add_arc_to_dim2(t, record_) : add_line_to_dim2(t, record_), k.result);
        // Cleared ahead of the ASSERT below, which would otherwise leave the test with the fault
        // still set.
        nx_clear_faults();
        ASSERT_EQ(record_->ngraphics, k.graphics);
        if (k.graphics > 0) {
            EXPECT_EQ(record_->graphics[0]->colour, 0);
        }
    }
}

TEST_F(Plane_Curve_Graphics, ASketchDrawsItsLinesInTheirColoursAndNotItsArcs)
{
    const double c[3] = {5, 5, 0};
    const tag_t l1 = line(0, 0, 0, 10, 0, 0), circle = arc(c, 2, 0, 2 * kPi),
                l2 = line(10, 0, 0, 10, 5, 0);
    ASSERT_EQ(UF_OBJ_set_color(l2, kGreen), 0);
    // The circle stands between the two lines, so the second graphic also shows that reading goes
    // on after an entity that is passed over.
    const tag_t s = sketch("S1", {l1, circle, l2});
    use_record(new_record(quarter_turn_axes()));
    const std::string log = messages([&] { EXPECT_EQ(add_sketch_to_dim2(s, record_), 0); });
    ASSERT_EQ(record_->ngraphics, 2) << log;
    // The first line's end and the second's start are both (10, 0), which becomes (0, -10); the
    // second line's end (10, 5) becomes (5, -10).
    const Dim2_Line& a = record_->graphics[0]->dim_graphics.dim_line;
    const Dim2_Line& b = record_->graphics[1]->dim_graphics.dim_line;
    // (x, y) -> (y, -x)
    EXPECT_NEAR(a.end.y, -10, kTol);
    EXPECT_NEAR(b.start.y, -10, kTol);
    EXPECT_NEAR(b.end.x, 5, kTol);
    EXPECT_EQ(record_->graphics[1]->colour, kGreenRgb);
    EXPECT_FALSE(has(log, "CONIC")) << "an arc is passed over silently";
    // One such line is logged for each of the two NX lines; the circle is not a string and gives
    // none.
    EXPECT_EQ(occurrences(log, "is STRING, num_segs = 1\n"), 2) << log;
}

TEST_F(Plane_Curve_Graphics, ASketchThatCannotBeReadReturnsItsStatusAndAddsNothing)
{
    const tag_t s = sketch("S2", {line(0, 0, 0, 1, 0, 0)});
    const std::string code = std::to_string(NX_status_bad_value);
    ASSERT_EQ(nx_inject_faults(("UF_SKET_ask_geoms_of_sketch=ifail:" + code + "@1").c_str()), 0);
    // The NX status is returned as it is, not turned into the -1 used for a record without a text.
    EXPECT_EQ(add_sketch_to_dim2(s, record_), NX_status_bad_value);
    nx_clear_faults();
    EXPECT_EQ(record_->ngraphics, 0);
    // A sketch with no curves is a success that adds nothing.
    EXPECT_EQ(add_sketch_to_dim2(sketch("EMPTY", {}), record_), 0);
    EXPECT_EQ(record_->ngraphics, 0);
}

// Sketch entities as the reader holds them: strings of the given segments, a conic of a kind, a
// point.
struct Entity_Slot {
    GCO_Data slot{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    // The type must match the record, since the header is what tells a reader how to interpret the
    // entity pointer. The slot takes the record over, so it must not be freed or handed to a
    // second slot.
    Entity_Slot(int type, void* record)
    {
        slot.header = create_entity_header(GCO_HEADER_FULL, type, 1, GCO_REALM_MODEL, 'y', 'y',
                                           DRAFT_USAGE_SERVING);
        slot.entity = record;
        slot.he_id = 1;
    }
    // Releases what the constructor put in the slot. Each Entity_Slot is built in place and not
    // copied, as two copies would release the same pointers.
    ~Entity_Slot() { remove_gco_entity(&slot, 0); }
};

// Builds one string with a segment per number in the list: the first number creates it, later ones
// append to it. An empty list gives null.
GCO_String* string_of(const std::vector<int>& points_per_segment)
{
    GCO_String* s = nullptr;
    for (int n : points_per_segment) {
        std::vector<double> p;
        // Points are (i, i*i, 0), so three of them are (0,0,0), (1,1,0), (2,4,0). Every segment
        // starts again at the origin, and x grows by 1 from point to point.
        for (int i = 0; i < n; ++i)
            for (double v : {double(i), double(i * i), 0.0}) p.push_back(v);
        if (s == nullptr)
            s = create_string(GCO_STRING_POINT_ARRAY, n, p.data(), GCO_STRING_END);
        else
            modify_string(&s, GCO_STRING_APPEND, n, p.data());
    }
    return s;
}

TEST_F(Plane_Curve_Graphics, SketchStringsOfTwoPointSegmentsAreDrawnAndOthersReported)
{
    struct Case {
        const char* what;
        // In a string of several segments the first decides: {3, 2} is refused whole, and its good
        // second segment is not drawn. {2, 3, 2} is accepted, its middle segment reported and
        // passed over, and the last one still drawn, which makes 2 graphics.
        std::vector<int> segments;
        int graphics;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two-point segment", {2}, 1, {"INFO : Sketch ent 3 is STRING, num_segs = 1\n"}},
        {"one three-point segment",
         {3},
         0,
         {"INFO : Sketch ent 3 is STRING, num_segs = 1\n",
          "ERROR: sketch string has 3 locations - not supported\n"}},
        {"two segments, the first of three points",
         {3, 2},
         0,
         {"ERROR: Sketch ent 3 (string) not supported\n", "     :   numsegs = 2, num_locs = 3\n"}},
        {"two-point first segment, a three-point second",
         {2, 3, 2},
         2,
         {"INFO : Sketch ent 3 is STRING, num_segs = 3\n",
          "ERROR: sketch string has 3 locations - not supported\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        use_record(new_record(identity_axes()));
        Entity_Slot e(GCO_STRING, string_of(c.segments));
        // The 3 is only the entity number that appears in the messages, and kGreenRgb is the
        // colour the graphics must take.
        const std::string log =
            messages([&] { add_sketch_entity_graphics(record_, e.slot, 3, kGreenRgb); });
        ASSERT_EQ(record_->ngraphics, c.graphics) << log;
        for (const std::string& l : c.lines) EXPECT_TRUE(has(log, l)) << l << log;
        for (int g = 0; g < c.graphics; ++g) {
            const Dim2_Line& d = record_->graphics[g]->dim_graphics.dim_line;
            EXPECT_EQ(record_->graphics[g]->colour, kGreenRgb);
            // Holds for each drawn segment because string_of begins every one at x = 0 and puts
            // its second point at x = 1.
            EXPECT_NEAR(d.end.x - d.start.x, 1, kTol) << "from the first to the second point";
        }
    }
}

TEST_F(Plane_Curve_Graphics, SketchConicsAndOtherEntitiesAddNoGraphic)
{
    struct Case {
        const char* what;
        int type;
        // Used for conics only; the point case leaves it 0.
        char kind;
        std::string line;
    } cases[] = {
        {"an ellipse", GCO_CONIC, 'e',
         "INFO : Sketch ent 3 is CONIC type 'e' only type 'a' (ARC) supported\n"},
        {"an arc", GCO_CONIC, 'a', ""},
        {"a point", GCO_POINT, 0,
         "ERROR: smashed custom symbol (gco type 1) currently not supported\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        void* record = nullptr;
        if (c.type == GCO_CONIC) {
            GCO_Conic* conic = create_conic(-1);
            // Only the kind is filled in by hand, as the expected messages depend on nothing else
            // in the conic.
            conic->type = c.kind;
            record = conic;
        } else {
            record = create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0);
        }
        Entity_Slot e(c.type, record);
        const std::string log =
            messages([&] { add_sketch_entity_graphics(record_, e.slot, 3, 0); });
        EXPECT_EQ(record_->ngraphics, 0);
        // The arc must be passed over without a word. Searching the log for an empty text would
        // succeed on any log, so this case checks that the log itself is empty.
        if (c.line.empty())
            EXPECT_TRUE(log.empty()) << log;
        else
            EXPECT_TRUE(has(log, c.line)) << log;
    }
}

} // namespace
