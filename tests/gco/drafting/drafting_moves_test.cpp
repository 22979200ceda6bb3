// Moving texts, dimensions and cross hatches from a view onto its drawing sheet.
#include "gco/drafting/drafting_moves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gco/store/records.h"
#include "gco/store/settings/store_settings.h"
#include "runtime/settings.h"
#include "tests/support/store/drafting_fixtures.h"
#include "tests/support/progress_capture.h"

using namespace quillon_test;

namespace {

// Texts, dimensions and cross hatches are placed in a view, moved to its drawing and checked for
// position, angle, realm and messages. A move goes from the entity's realm_id to the view with
// that number, and from the view to the drawing whose he_id it holds; the drawing's number then
// becomes the new realm_id or picture_number. Points are scaled by the view, turned by its draw
// angle and shifted by its draw offset, in that order. Progress_Capture collects the messages that
// the tests compare.
constexpr double kPi = 3.141592653589793;

// A sheet numbered 7 (he_id 70) with view number 3 on it.
struct Sheet {
    Model m;
    int drawing, view;
    // By default the view doubles sizes, makes a quarter turn and shifts by (10, 20), so each of
    // the three steps shows in a result.
    explicit Sheet(double sx = 2, double sy = 2, int draw_data = 1, double angle = kPi / 2,
                   double tx = 10, double ty = 20)
    {
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        GCO_Drawing* d = create_drawing(-1);
        d->number = 7;
        drawing = m.add(GCO_DRAWING, d, GCO_REALM_MODEL, 0, 70);
        // The 3 is what entities name as their realm_id, and the 70 ties the view to the drawing
        // above. The pair 100, 200 is the origin used as the offset when draw_data is 0.
        view = m.add(GCO_VIEW, create_view(1601, "V", 3, 70, 0.0, 0.0, 50.0, 50.0, -1.0, 1.0, sx,
                                           sy, 100.0, 200.0, identity, 0, nullptr, 0, nullptr,
                                           draw_data, angle, tx, ty));
    }
    int count() { return m.block.num_ents; }
    int text_at(double x, double y, double base_angle = 0)
    {
        // A z of 5 lets a test see that a move changes only x and y.
        GCO_Text* t = create_text(-1);
        t->origin = {x, y, 5};
        t->params.base_angle = base_angle;
        return m.add(GCO_TEXT, t, GCO_REALM_VIEW, 3);
    }
};

void expect_point(const Vec2& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

} // namespace

TEST(DraftingMoves, TextLandsOnTheSheetThroughTheViewPlacement)
{
    Progress_Capture log;
    Sheet s;
    int id = s.text_at(1, 0, 0.5);
    EXPECT_EQ(log.written([&] { EXPECT_EQ(move_text_to_drawing(s.m.slots(), s.count(), id), 0); }),
              "");
    GCO_Text* t = s.m.record<GCO_Text>(id);
    // (1, 0) is scaled to (2, 0), turned to (0, 2) and shifted by (10, 20) to (10, 22).
    EXPECT_NEAR(t->origin.x, 10, 1e-12);
    EXPECT_NEAR(t->origin.y, 22, 1e-12);
    EXPECT_EQ(t->origin.z, 5.0);
    EXPECT_NEAR(t->params.base_angle, 0.5 + kPi / 2, 1e-12);
    EXPECT_EQ(s.m.slot(id).header->realm, GCO_REALM_DRAWING);
    EXPECT_EQ(s.m.slot(id).header->realm_id, 7);
    // Now on the sheet: a second move leaves it.
    EXPECT_EQ(move_text_to_drawing(s.m.slots(), s.count(), id), 0);
    EXPECT_NEAR(t->origin.x, 10, 1e-12);
}

TEST(DraftingMoves, TextAnglesAreSetUprightEvenWithoutATurn)
{
    Progress_Capture log;
    struct Case {
        // An upside-down text is turned by half a circle: π becomes 0. 1.5π + 0.005 ends at π/2,
        // so the small excess is dropped too. In the third case the sum π/2 + π/2 is what gets set
        // upright, and in the last a full turn falls away.
        double angle_in, view_angle, out;
    } cases[] = {
        {kPi, 0, 0}, {1.5 * kPi + 0.005, 0, kPi / 2}, {kPi / 2, kPi / 2, 0}, {1.0, 2 * kPi, 1.0}};
    for (const Case& c : cases) {
        // Unit scale and no offset leave the angle as the only thing that can change.
        Sheet s(1, 1, 1, c.view_angle, 0, 0);
        int id = s.text_at(0, 0, c.angle_in);
        ASSERT_EQ(move_text_to_drawing(s.m.slots(), s.count(), id), 0);
        EXPECT_NEAR(s.m.record<GCO_Text>(id)->params.base_angle, c.out, 1e-9) << c.angle_in;
    }
    // Without draw data: a warning, the model origin as the offset, no turn.
    Sheet s(1, 1, 0);
    int id = s.text_at(1, 1, kPi);
    // Both debug switches go on before the move that is expected to warn. kwl_debug is a global
    // and is put back right after it.
    progress_log.debug_on = 1;
    kwl_debug = true;
    std::string said = log.written([&] { move_text_to_drawing(s.m.slots(), s.count(), id); });
    kwl_debug = false;
    EXPECT_EQ(said, "Warning - No draw_data for view (gco id 1)\n"
                    "          Moving text (he_id 2) to drawing id (70)\n"
                    "          - assuming zero draw angle and view model_origin\n");
    GCO_Text* t = s.m.record<GCO_Text>(id);
    // (1, 1) plus the view origin (100, 200); the offset (10, 20) is ignored without draw data.
    EXPECT_DOUBLE_EQ(t->origin.x, 101);
    EXPECT_DOUBLE_EQ(t->origin.y, 201);
    EXPECT_EQ(t->params.base_angle, 0.0);
}

TEST(DraftingMoves, RefusalsChangeNothing)
{
    Progress_Capture log;
    Sheet s;
    int model_text = s.m.add(GCO_TEXT, create_text(-1));
    // A text that isn't in a view has nothing to move, which counts as success and not as an
    // error.
    EXPECT_EQ(move_text_to_drawing(s.m.slots(), s.count(), model_text), 0);
    EXPECT_EQ(s.m.slot(model_text).header->realm, GCO_REALM_MODEL);

    int lost = s.text_at(1, 1);
    // The header still says view, but the lookup by number must fail, and that has to happen
    // before the origin or the realm is touched.
    s.m.slot(lost).header->realm_id = 99; // no view numbered 99
    EXPECT_EQ(
        log.written([&] { EXPECT_EQ(move_text_to_drawing(s.m.slots(), s.count(), lost), -1); }),
        "Error locating text view \n");
    EXPECT_EQ(s.m.slot(lost).header->realm, GCO_REALM_VIEW);
    EXPECT_EQ(s.m.record<GCO_Text>(lost)->origin.x, 1.0);

    EXPECT_EQ(
        log.written([&] { EXPECT_EQ(move_text_to_drawing(s.m.slots(), s.count(), s.view), -1); }),
        "Error ZID object is not a text \n");
    EXPECT_EQ(log.written([&] {
        EXPECT_EQ(move_dimension_to_drawing(s.m.slots(), s.count(), s.view), -1);
    }),
              "Error in finding drawing for dimension\n");
    EXPECT_EQ(move_xhatch_to_drawing(s.m.slots(), s.count(), s.view), -1);
    // The count is passed as lost itself, so the last valid id is lost - 1 and the text falls just
    // outside.
    EXPECT_EQ(move_text_to_drawing(s.m.slots(), lost, lost), -1); // beyond the count
}

TEST(DraftingMoves, MissingDrawingStillMovesWithAFallbackRealm)
{
    Progress_Capture log;
    Sheet s;
    // The view still names 70, so the placement is known but no drawing matches. The move goes on,
    // reports the error and returns 0.
    s.m.slot(s.drawing).he_id = 71; // the view's drawing is gone
    int text = s.text_at(0, 0);
    EXPECT_EQ(
        log.written([&] { EXPECT_EQ(move_text_to_drawing(s.m.slots(), s.count(), text), 0); }),
        "Error in finding drawing for text\n");
    // The fallback differs by kind: a text gets realm_id -1, a cross hatch 0, and a dimension
    // picture_number -1.
    EXPECT_EQ(s.m.slot(text).header->realm_id, -1);
    EXPECT_NEAR(s.m.record<GCO_Text>(text)->origin.x, 10, 1e-12);
    int hatch = s.m.add(GCO_XHATCH, create_xhatch(-1), GCO_REALM_VIEW, 3);
    EXPECT_EQ(
        log.written([&] { EXPECT_EQ(move_xhatch_to_drawing(s.m.slots(), s.count(), hatch), 0); }),
        "Error in finding drawing for cross hatch\n");
    EXPECT_EQ(s.m.slot(hatch).header->realm_id, 0);
    GCO_Dimension2* d = create_dimension2(-1);
    int dim = s.m.add(GCO_DIMENSION2, d, GCO_REALM_VIEW, 3);
    EXPECT_EQ(
        log.written([&] { EXPECT_EQ(move_dimension_to_drawing(s.m.slots(), s.count(), dim), 0); }),
        "Error in finding drawing for dimension\n");
    EXPECT_EQ(d->picture_number, -1);
}

TEST(DraftingMoves, Dimension2TakesBothScalesAndTurnsItsAngles)
{
    Progress_Capture log;
    // Unequal scales and a turn of 30 degrees, without an offset, show which scale each value
    // takes.
    Sheet s(1, 2, 1, kPi / 6, 0, 0);
    GCO_Dimension2* d = create_dimension2(-1);
    // dim_angle is in degrees, unlike base_angle: 350 + 30 = 380, which is brought back to 20.
    d->dim_angle = 350;
    Gco_char_block2* screen = add_block(d, 0, 1, 3);
    // A block oriented to the screen moves with the view but keeps its angle; the second block is
    // left relative to the view for contrast.
    screen->orientation_relative_to = DIM2_ORIENT_SCREEN;
    screen->params.base_angle = 0.25;
    Gco_char_block2* view = add_block(d, 0, 0, 3);
    view->params.base_angle = 0.25;
    GCO_Dim2_Subtext* t = add_subtext(view, {65});
    t->origin = {0, 1};
    add_graphics(d, line_of(0, 1, 0, 2));
    add_graphics(d, arc_of(0, 0, 2, 0, 1));
    add_graphics(d, graphics_of(DIM2_GEOM_CONIC));
    add_graphics(d, graphics_of(DIM2_GEOM_PCURVE));
    add_graphics(d, graphics_of(7)); // no geometry kind: passed over
    GCO_Dim2_Term_Symbol* sym = add_symbol(d, TERM_ARROW, TERM_OPEN, 0, 1);
    sym->length = 3;
    sym->angle = 10;
    int id = s.m.add(GCO_DIMENSION2, d, GCO_REALM_VIEW, 3);
    // Conics and pcurves stay where they were and only cause a warning, so the result is still 0.
    EXPECT_EQ(
        log.written([&] { EXPECT_EQ(move_dimension_to_drawing(s.m.slots(), s.count(), id), 0); }),
        "Warning dim2 conic not moved to drawing\nWarning dim2 pcurve not moved to drawing\n");
    double c = std::cos(kPi / 6), sn = std::sin(kPi / 6);
    EXPECT_NEAR(d->dim_angle, 20, 1e-9);
    EXPECT_EQ(d->picture_number, 7);
    // y scaled by 2 before the turn.
    expect_point(Vec2{screen->origin.x, screen->origin.y}, -2 * sn, 2 * c);
    EXPECT_EQ(screen->params.base_angle, 0.25); // kept: oriented to the screen
    EXPECT_NEAR(view->params.base_angle, 0.25 + kPi / 6, 1e-12);
    // The view's turn is now part of the angle, so the block has to count as screen oriented or
    // the turn would apply twice.
    EXPECT_EQ(view->orientation_relative_to, DIM2_ORIENT_SCREEN);
    expect_point(t->origin, -2 * sn, 2 * c);
    // The end (0, 2) is scaled to (0, 4) and then turned, giving about (-2, 3.46).
    expect_point(d->graphics[0]->dim_graphics.dim_line.end, -4 * sn, 4 * c);
    const Dim2_Arc& arc = d->graphics[1]->dim_graphics.dim_arc;
    EXPECT_NEAR(arc.start_angle, kPi / 6, 1e-12);
    EXPECT_NEAR(arc.end_angle, 1 + kPi / 6, 1e-12);
    // With the y scale it would be 4.
    EXPECT_EQ(arc.radius, 2.0); // times scale.x
    // Symbol angles are in degrees as well: 10 + 30. The length beside it shows no effect of the y
    // scale, which would make it 6.
    EXPECT_NEAR(sym->angle, 40, 1e-9);
    EXPECT_EQ(sym->length, 3.0);
}

TEST(DraftingMoves, TypeElevenTextsKeepTheirAngleWhenTheViewIsNotTurned)
{
    Sheet s(1, 2, 1, 0.0, 5, 0);
    GCO_Dimension* d = zeroed_array<GCO_Dimension>();
    d->record_type = GCO_DIMENSION;
    d->nvals = 1;
    // Just one of the four suffixes and the last of the ten texts are filled: the move has to step
    // over null entries and still reach the end of both arrays.
    d->suffix = zeroed_array<GCO_Text*>(4);
    d->suffix[1] = create_text(-1);
    d->suffix[1]->origin = {1, 1, 0};
    d->suffix[1]->params.base_angle = kPi;
    d->text = zeroed_array<GCO_Text*>(10);
    d->text[9] = create_text(-1);
    d->ndimarc = 1;
    d->dimarc = zeroed_array<GCO_Dim_Arc*>();
    d->dimarc[0] = zeroed_array<GCO_Dim_Arc>();
    d->dimarc[0]->radius = 1;
    d->nextline = 1;
    d->extline = zeroed_array<GCO_Dim_Line*>();
    d->extline[0] = zeroed_array<GCO_Dim_Line>();
    d->extline[0]->end = {1, 1};
    int id = s.m.add(GCO_DIMENSION, d, GCO_REALM_VIEW, 3);
    ASSERT_EQ(move_dimension_to_drawing(s.m.slots(), s.count(), id), 0);
    // Unlike a plain text, which would be set upright to 0 here, this one keeps π because the view
    // has no turn.
    EXPECT_EQ(d->suffix[1]->params.base_angle, kPi);
    // (1, 1) becomes (1 * 1 + 5, 1 * 2 + 0) = (6, 2).
    EXPECT_DOUBLE_EQ(d->suffix[1]->origin.x, 6);
    EXPECT_DOUBLE_EQ(d->suffix[1]->origin.y, 2);
    EXPECT_DOUBLE_EQ(d->text[9]->origin.x, 5);
    EXPECT_DOUBLE_EQ(d->dimarc[0]->origin.x, 5);
    EXPECT_DOUBLE_EQ(d->extline[0]->end.x, 6); // y by scale.y
    EXPECT_DOUBLE_EQ(d->extline[0]->end.y, 2);
    EXPECT_EQ(d->picture_number, 7);
}

TEST(DraftingMoves, CrossHatchBoundaryMovesItsAngleStays)
{
    Progress_Capture log;
    Sheet s(2, 2, 1, 0.0, 1, 1);
    GCO_Xhatch* x = create_xhatch(-1);
    x->angle = 0.7;
    x->ngraphics = 2;
    x->graphics = zeroed_array<GCO_Dim2_Graphics*>(2);
    x->graphics[0] = line_of(0, 0, 1, 0);
    // The second entry can't be moved: it draws a warning but doesn't stop the line before it or
    // the hatch lines from moving.
    x->graphics[1] = graphics_of(DIM2_GEOM_FSOL);
    x->nlines = 1;
    x->lines = zeroed_array<Xhatch_Line*>();
    x->lines[0] = zeroed_array<Xhatch_Line>();
    x->lines[0]->end = {1, 1};
    int id = s.m.add(GCO_XHATCH, x, GCO_REALM_VIEW, 3);
    EXPECT_EQ(
        log.written([&] { EXPECT_EQ(move_xhatch_to_drawing(s.m.slots(), s.count(), id), 0); }),
        "Warning cross hatch fsol not moved to drawing\n");
    EXPECT_EQ(x->angle, 0.7);
    // (1, 0) doubled and shifted by (1, 1) gives (3, 1); the hatch line's end (1, 1) gives (3, 3)
    // in the same way.
    expect_point(x->graphics[0]->dim_graphics.dim_line.end, 3, 1);
    expect_point(x->lines[0]->end, 3, 3);
    EXPECT_EQ(s.m.slot(id).header->realm_id, 7);
}
