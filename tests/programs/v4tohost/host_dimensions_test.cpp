// Dimensions end to end, the written part reopened in another process and asked through the
// stand-in's queries, and its file read here on its own.
//
// A V4 model with a draft "SHEET" (host_dimension_models.h) through v4tohost in its default,
// non-associative mode: each drawing dimension becomes one assorted parts dimension on the NX
// drawing, its lines, arcs and arrows those of the source less the drawing's lower left corner,
// coloured by its COLOUR. The model's 3D text is a note.
//
// The V4 reader makes model dimensions of 3D texts alone, so the model dimensions come from a
// neutral block written by the NX writer's driver, with a text label on a drawing: a dimension
// lies in the plane of its first text, a drafting aid when it has no appearance.
//
// Each text of an assorted parts object is its rows, each string at its own origin less the
// drawing's corner: the value texts, and a framed label text between its frame codes (a box with
// a horizontal leader reads as a surface reference symbol, which no NX label shows).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/driver/nx_write_driver.h"
#include "tests/catia4/write/drafting/dimension_fixture.h"
#include "tests/nx/write/driver/driver_test_support.h"
#include "tests/programs/program_runner.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_dimension_models.h"
#include "tests/programs/v4tohost/host_drafting_objects.h"

using driver_test::occurrences;
using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

using namespace host_dimension_models;
using namespace host_drafting_objects;

namespace {

constexpr const char* child_part = "QUILLON_HOST_DIMENSIONS_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_DIMENSIONS_CHILD_OUT";

// V4 positions are single precision.
constexpr double V4_TOLERANCE = 1e-4;

using Rgb = std::array<double, 3>;
constexpr Rgb RED_RGB = {1, 0, 0}, GREEN_RGB = {0, 1, 0}, BLUE_RGB = {0, 0, 1},
              YELLOW_RGB = {1, 1, 0};

Rgb v4_rgb(int colour)
{
    switch (colour) {
    case V4_RED: return RED_RGB;
    case V4_GREEN: return GREEN_RGB;
    case V4_BLUE: return BLUE_RGB;
    default: return YELLOW_RGB;
    }
}

// A point of plane 1 on the NX drawing: moved onto the sheet, less the drawing's corner.
double on_drawing_x(double x)
{
    return x + SHEET_TR[0] - DRAWING_CORNER[0];
}
double on_drawing_y(double y)
{
    return y + SHEET_TR[1] - DRAWING_CORNER[1];
}

struct Expected {
    const char* what;
    Drafting_Object object;
    Rgb rgb;
};

Drafting_Object on_sheet()
{
    Drafting_Object o;
    o.type = UF_dimension_type;
    o.subtype = UF_dim_assorted_parts_subtype;
    o.drawing = "SHEET";
    o.view = std::string("SHEET") + NX_SHEET_VIEW_SUFFIX;
    return o;
}

// The distance: its line along x, a witness line at each end from the defaults' overrun below
// it to the witness length above it, an arrowhead (the defaults' kind: open) at each end
// pointing out of the span.
Expected distance_dimension()
{
    const double overrun = Catia4DimDefaults{}.overrun;
    const double x0 = on_drawing_x(DISTANCE_AT[0]), x1 = on_drawing_x(DISTANCE_AT[0] + DISTANCE);
    const double y = on_drawing_y(DISTANCE_AT[1]);
    Drafting_Object o = on_sheet();
    o.lines = {{x0, y, x1, y},
               {x1, y - overrun, x1, y + WITNESS_LENGTH},
               {x0, y - overrun, x0, y + WITNESS_LENGTH}};
    o.arrows = {{NX_ARROWHEAD_OPEN, x0, y, 0}, {NX_ARROWHEAD_OPEN, x1, y, -PI}};
    // Its value, left and bottom justified, one row as high as its block: the row stands at the
    // text's origin, which the V4 reading puts at the span's middle, 1 above the line.
    o.texts = 1;
    o.rows = {{"40", on_drawing_x(DISTANCE_AT[0] + DISTANCE / 2), y + 1}};
    return {"distance", o, RED_RGB};
}

// The angle: the arc of its radius over the quarter turn, an arrowhead at each end along it.
Expected angle_dimension()
{
    const double cx = on_drawing_x(ANGLE_AT[0]), cy = on_drawing_y(ANGLE_AT[1]);
    Drafting_Object o = on_sheet();
    o.arcs = {{cx, cy, ANGLE_RADIUS, 0, PI / 2}};
    o.arrows = {{NX_ARROWHEAD_OPEN, cx + ANGLE_RADIUS, cy, PI / 2},
                {NX_ARROWHEAD_OPEN, cx, cy + ANGLE_RADIUS, 0}};
    o.texts = 1; // "90" and the degree sign's code, placed along the arc by the V4 reading
    return {"angle", o, GREEN_RGB};
}

int arrowhead_of(int stype)
{
    switch (stype) {
    case ARROW_CLOSED: return NX_ARROWHEAD_CLOSED;
    case ARROW_CLOSED_CIRCLE: return NX_ARROWHEAD_ORIGIN_SYMBOL;
    default: return NX_ARROWHEAD_ARCH_CROSS;
    }
}

// A draw arrow: its line, and the arrowhead at the line's end pointing back along it.
Expected draw_arrow(const Draw_Arrow& a)
{
    const double x = on_drawing_x(a.x), y = on_drawing_y(a.y);
    const double ex = x + a.length * std::cos(a.angle), ey = y + a.length * std::sin(a.angle);
    Drafting_Object o = on_sheet();
    o.lines = {{x, y, ex, ey}};
    o.arrows = {{arrowhead_of(a.stype), ex, ey, a.angle + PI}};
    return {"draw arrow", o, v4_rgb(a.colour)};
}

std::vector<Expected> v4_expected()
{
    std::vector<Expected> out = {distance_dimension(), angle_dimension()};
    for (const Draw_Arrow& a : draw_arrows()) out.push_back(draw_arrow(a));
    return out;
}

// The key object_at finds an object by: its first arrow, else its first line's start.
void key_of(const Drafting_Object& o, double* x, double* y)
{
    if (!o.arrows.empty()) {
        *x = o.arrows[0].x;
        *y = o.arrows[0].y;
    } else if (o.leader.size() == 4) {
        *x = o.leader[2];
        *y = o.leader[3];
    } else {
        *x = o.lines[0][0];
        *y = o.lines[0][1];
    }
}

void expect_rgb(const Rgb& got, const Rgb& want, const char* what)
{
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-6) << what << " " << k;
}

constexpr Rgb NO_RGB = {-1, -1, -1};

// Every expected object once among the objects, with its pieces; its own colour and its kept
// preferences' colours when they are given.
void expect_objects(const std::vector<Drafting_Object>& objects,
                    const std::vector<Expected>& expected, double tolerance)
{
    EXPECT_EQ(objects.size(), expected.size());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        double x = 0, y = 0;
        key_of(e.object, &x, &y);
        const Drafting_Object* o = object_at(objects, x, y);
        ASSERT_NE(o, nullptr) << "no object at " << x << " " << y;
        expect_same_pieces(*o, e.object, tolerance);
        if (e.rgb[0] >= 0) expect_rgb(o->rgb, e.rgb, e.what);
        if (e.object.line_text_rgb[0] >= 0) {
            expect_rgb(o->line_text_rgb, e.object.line_text_rgb, e.what);
            expect_rgb(o->aid_text_rgb, e.object.aid_text_rgb, e.what);
        }
    }
}

// The part file read on its own holds the same objects with the same pieces and colours as the
// reopened part.
void expect_file_agrees(const std::string& part_file, const std::vector<Drafting_Object>& reopened,
                        const std::vector<Expected>& expected, double tolerance)
{
    SCOPED_TRACE("the part file");
    const std::vector<Drafting_Object> in_file = objects_of_part_file(read_file(part_file));
    EXPECT_EQ(in_file.size(), expected.size());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        double x = 0, y = 0;
        key_of(e.object, &x, &y);
        const Drafting_Object* o = object_at(in_file, x, y);
        const Drafting_Object* r = object_at(reopened, x, y);
        ASSERT_NE(o, nullptr) << "no object at " << x << " " << y;
        expect_same_pieces(*o, e.object, tolerance);
        if (r != nullptr) {
            EXPECT_EQ(o->colour, r->colour);
        }
    }
}

} // namespace

TEST(HostDimensionsChild, DescribesThePartsAssortedPartsObjects)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by HostDimensions only";
    describe_part(part_file, out_file);
}

TEST(HostDimensions, DrawingDimensionsBecomeAssortedPartsOnTheirDrawing)
{
    Scratch s("host_dimensions");
    const std::string model = s.path("dims.model");
    catia4_write_file(model, dimension_model());
    const std::string part_file = s.path("dims.prt");
    const auto w = run_program(s, {model, part_file, "draft", "dim_draw_realm"},
                               s.path("write.log"), V4TOHOST_PATH);
    const std::string log = read_file(s.path("write.log"));
    // The distance's and the angle's value texts are their rows; the 3D text is a note of its
    // own, in the part file with its line.
    EXPECT_EQ(w.code, 0) << w.screen << log;
    EXPECT_EQ(occurrences(log, "Error - No text rows for text "), 0) << log;
    EXPECT_EQ(occurrences(log, "Error Creating UG 3D note entity "), 0) << log;
    EXPECT_EQ(occurrences(log, "ERROR : Error in NX write on gco id "), 0) << log;
    const std::string records = read_file(part_file);
    EXPECT_EQ(occurrences(records, std::string("lines=\"") + MODEL_TEXT + "\""), 1) << records;
    // Non-associative by default: straight to assorted parts, without the associative mode's
    // lines.
    EXPECT_EQ(occurrences(log, "<NON ASSOC>"), 0) << log;

    const std::string lines = child_suite::run_child_suite(
        "HostDimensionsChild", child_part, part_file, child_out, s.path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";
    const std::vector<Expected> expected = v4_expected();
    const std::vector<Drafting_Object> objects = objects_of_lines(lines);
    expect_objects(objects, expected, V4_TOLERANCE);
    expect_file_agrees(part_file, objects, expected, V4_TOLERANCE);
}

// ---------------------------------------------------------------- model dimensions

namespace {

using namespace dimension_fixture;

constexpr int RED = 0xFF0000, BLUE = 0x0000FF;
constexpr int SHEET_NUMBER = 3;
constexpr double SHEET_CORNER[2] = {10, 5};

// A text block of one value sub-text in the plane whose axes are x, y and z (the columns of its
// orient), the plane at `height` along z.
Gco_char_block2* plane_text(const char* text, const double x[3], const double y[3],
                            const double z[3], double height, int colour)
{
    Subtext_Spec spec;
    spec.codes = codes_of(text);
    spec.colour = colour;
    Gco_char_block2* b = text_block({subtext(spec)}, 5, 5);
    b->text_type = TEXT_KIND_VALUE;
    b->origin.z = height;
    for (int r = 0; r < 3; ++r) {
        b->orient.m[r][0] = x[r];
        b->orient.m[r][1] = y[r];
        b->orient.m[r][2] = z[r];
    }
    return b;
}

GCO_Dim2_Appearance* plain_appearance()
{
    auto* a = fresh<GCO_Dim2_Appearance>();
    a->first_value = fresh<GCO_Dim2_Value_Format>();
    return a;
}

GCO_Dim2_Graphics* graphic(int role, double x0, double y0, double x1, double y1, int colour)
{
    GCO_Dim2_Graphics* g = line_graphic(x0, y0, x1, y1, colour);
    g->type = role;
    return g;
}

class HostModelDimensions : public driver_test::Driver_Test {};

} // namespace

TEST_F(HostModelDimensions, ModelDimensionsLieInTheirTextsPlaneAndWithoutAppearanceAreAids)
{
    add_design();
    // In the plane x = 5, its axes the model's y and z: a dimension line, an extension line, an
    // arc from 6.1 to 0.2 radians, a closed arrow at 180 degrees and a triangle at 90.
    const double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
    GCO_Dimension2* tilted = dimension(
        {plane_text("30", ey, ez, ex, 5, RED)},
        {graphic(DIM2_ROLE_DIMENSION, 0, 0, 30, 0, BLUE),
         graphic(DIM2_ROLE_EXTENSION, 0, -2, 0, 8, BLUE), arc_graphic(15, 4, 6, 6.1, 0.2)},
        {term_symbol(TERM_ARROW, TERM_CLOSED, 0, 0, 3, 180),
         term_symbol(TERM_TRIANGLE, TERM_VARIANT_NONE, 30, 0, 3, 90)});
    tilted->appearance = plain_appearance();
    add(GCO_DIMENSION2, tilted);
    // Without appearance, in the model's xy plane: a line ending in a dot.
    add(GCO_DIMENSION2, dimension({plane_text("A", ex, ey, ez, 0, BLUE)},
                                  {graphic(DIM2_ROLE_DIMENSION, 1, 1, 11, 1, BLUE)},
                                  {term_symbol(TERM_DOT, TERM_VARIANT_NONE, 11, 1, 1, 0)}));
    // A red label on the drawing: a framed text with a leader ending in an open arrow.
    add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, "SHEET1", SHEET_NUMBER, 1.0, SHEET_CORNER[0],
                                    SHEET_CORNER[1], 300.0, 200.0, 1.0, 0, nullptr, 0, nullptr, 0,
                                    nullptr, 0, 0));
    Gco_char_block2* label_text = text_block({subtext("LABEL", 100, 100)}, 100, 100);
    label_text->stxt[0]->frame = frame({1, 2, 3, 4}, 0);
    GCO_Dimension2* label =
        dimension({label_text},
                  {graphic(DIM2_ROLE_LEADER, 98, 102, 78, 102, RED),
                   graphic(DIM2_ROLE_FRAME, 98, 98, 130, 98, RED),
                   graphic(DIM2_ROLE_FRAME, 130, 98, 130, 106, RED),
                   graphic(DIM2_ROLE_FRAME, 130, 106, 98, 106, RED),
                   graphic(DIM2_ROLE_FRAME, 98, 106, 98, 98, RED)},
                  {term_symbol(TERM_ARROW, TERM_OPEN, 78, 102, 3, 180)}, DIM2_TEXT);
    const int label_id = add(GCO_DIMENSION2, label);
    slot(label_id).header->realm = GCO_REALM_DRAWING;
    slot(label_id).header->realm_id = SHEET_NUMBER;
    ASSERT_EQ(add_colour_attribute(slots(), label_id, GCO_COLOUR_SOURCE_RGB, RED), 0);
    // A blue label whose slanted leader ends in an open arrow: an NX label.
    GCO_Dimension2* note_label =
        dimension({text_block({subtext("NOTE", 150, 120)}, 150, 120)},
                  {graphic(DIM2_ROLE_LEADER, 150, 120, 140, 110, BLUE)},
                  {term_symbol(TERM_ARROW, TERM_OPEN, 140, 110, 3, 225)}, DIM2_TEXT);
    const int note_id = add(GCO_DIMENSION2, note_label);
    slot(note_id).header->realm = GCO_REALM_DRAWING;
    slot(note_id).header->realm_id = SHEET_NUMBER;
    ASSERT_EQ(add_colour_attribute(slots(), note_id, GCO_COLOUR_SOURCE_RGB, BLUE), 0);

    int result = -1;
    const std::string text =
        messages([&] { result = put_UG_gco_block(path("model").c_str(), &block_); });
    // Each of the four is made with its text's rows.
    EXPECT_EQ(result, 0) << text;
    EXPECT_EQ(run_status.write_status, 0) << text;
    EXPECT_EQ(occurrences(text, "Error - No text rows for text "), 0) << text;
    EXPECT_EQ(occurrences(text, "ERROR : Error in NX write on gco id "), 0) << text;
    EXPECT_EQ(occurrences(text, "<NON ASSOC>"), 0) << text;

    const std::string lines = child_suite::run_child_suite(
        "HostDimensionsChild", child_part, path("model.prt"), child_out, path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";
    const std::vector<Drafting_Object> objects = objects_of_lines(lines);

    Drafting_Object in_plane;
    in_plane.type = UF_dimension_type;
    in_plane.subtype = UF_dim_assorted_parts_subtype;
    in_plane.matrix = {0, 1, 0, 0, 0, 1, 1, 0, 0}; // rows: the text's axes
    in_plane.origin = {5, 0, 0};                   // its height along its z axis
    in_plane.lines = {{0, 0, 30, 0}, {0, -2, 0, 8}};
    in_plane.arcs = {{15, 4, 6, 6.1, 0.2 + 2 * PI}};
    // The triangle turned about and moved back by its length: from 270 degrees, (30, 0) + 3.
    in_plane.arrows = {{NX_ARROWHEAD_CLOSED, 0, 0, PI}, {NX_ARROWHEAD_CLOSED, 30, 3, 3 * PI / 2}};
    in_plane.line_text_rgb = BLUE_RGB; // the first graphic's colour: no frame, no leader
    in_plane.aid_text_rgb = RED_RGB;   // the value text's
    // Each text one row at its text's origin (left, bottom, one row as high as its block).
    in_plane.texts = 1;
    in_plane.rows = {{"30", 5, 5}};

    Drafting_Object aid;
    aid.type = UF_drafting_entity_type;
    aid.subtype = UF_draft_assorted_parts_subtype;
    aid.lines = {{1, 1, 11, 1}};
    aid.arrows = {{NX_ARROWHEAD_DOT, 11, 1, 0}};
    aid.line_text_rgb = aid.aid_text_rgb = BLUE_RGB;
    aid.texts = 1;
    aid.rows = {{"A", 5, 5}};

    // The label less the drawing's corner, in graphics order, coloured by its COLOUR.
    const double cx = SHEET_CORNER[0], cy = SHEET_CORNER[1];
    Drafting_Object labelled = on_sheet();
    labelled.drawing = "SHEET1";
    labelled.view = std::string("SHEET1") + NX_SHEET_VIEW_SUFFIX;
    labelled.lines = {{98 - cx, 102 - cy, 78 - cx, 102 - cy},
                      {98 - cx, 98 - cy, 130 - cx, 98 - cy},
                      {130 - cx, 98 - cy, 130 - cx, 106 - cy},
                      {130 - cx, 106 - cy, 98 - cx, 106 - cy},
                      {98 - cx, 106 - cy, 98 - cx, 98 - cy}};
    labelled.arrows = {{NX_ARROWHEAD_OPEN, 78 - cx, 102 - cy, PI}};
    // Its horizontal leader and four frame lines refuse the label, and its relative sub-text
    // cannot keep the frame as NX text frames: its boxed text is one row between the
    // rectangle's codes, at the text's origin less the corner, and the frame is drawn as lines.
    labelled.texts = 1;
    labelled.rows = {{"<&70><+>LABEL<+><&90>", 100 - cx, 100 - cy}};

    // The NX label: its one row at its text's origin, its leader ending at the arrow, both less
    // the drawing's corner, on the sheet and coloured by its COLOUR.
    Drafting_Object note;
    note.type = UF_drafting_entity_type;
    note.subtype = UF_draft_label_subtype;
    note.drawing = "SHEET1";
    note.view = std::string("SHEET1") + NX_SHEET_VIEW_SUFFIX;
    note.texts = 1;
    note.leader = {150 - cx, 120 - cy, 140 - cx, 110 - cy};

    const std::vector<Expected> expected = {{"in plane", in_plane, NO_RGB},
                                            {"aid", aid, NO_RGB},
                                            {"label", labelled, RED_RGB},
                                            {"NX label", note, BLUE_RGB}};
    expect_objects(objects, expected, 1e-9);
    expect_file_agrees(path("model.prt"), objects, expected, 1e-9);
}
