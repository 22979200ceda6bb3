/*
 * Carries texts, dimensions and cross hatches from the coordinates of their view to those of the
 * drawing the view lies on, editing the records in place. The three move functions at the end
 * check the slot, return 0 for an entity outside a view realm, and call place, which finds the
 * view by number and the drawing by he_id, builds a Placement and rewrites the header's realm. The
 * geometry is then put through that Placement. Since the realm no longer says view afterwards, a
 * second call changes nothing and the transform is not applied twice.
 */
#include "gco/drafting/drafting_moves.h"

#include <cmath>

#include "gco/store/records.h"
#include "gco/store/settings/store_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kUprightTol = 0.01;
constexpr int kNoDrawing = -1; // realm_id and picture number when the drawing is missing

// How a view sits on its sheet: (X, Y) = R(a).(sx x, sy y) + t.
struct Placement {
    double sx, sy;
    double a;
    Vec2 t;
    int view_id; // gco id of the view
    int drawing; // the drawing's number, or the mover's fallback
    bool has_drawing;

    // Scale comes first, then rotation, then translation. With sx = sy = 2, a = pi/2 and t = (10,
    // 5), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 7).
    Vec2 map(const Vec2& p) const
    {
        double x = sx * p.x, y = sy * p.y;
        return Vec2{x * std::cos(a) - y * std::sin(a) + t.x,
                    x * std::sin(a) + y * std::cos(a) + t.y};
    }
    // A text base angle (radians) turned with the view, then set upright.
    double base_angle(double b) const
    {
        // Only angles within 0.01 rad of pi or 3 pi/2 are flipped, to 0 and pi/2; 2.8, say, stays.
        // A text at pi/2 in a view turned by pi/2 comes to pi and is set to 0. At most one full
        // turn is taken off.
        b += a;
        if (b > 2.0 * kPi) b -= 2.0 * kPi;
        if (std::fabs(b - kPi) < kUprightTol) b = 0.0;
        if (std::fabs(b - 1.5 * kPi) < kUprightTol) b = kPi / 2.0;
        return b;
    }
    // Takes and returns degrees although a is in radians: 350 in a view turned by pi/6 gives 380,
    // then 20.
    double degrees(double d) const
    {
        d += a * 180.0 / kPi;
        return d > 360.0 ? d - 360.0 : d;
    }
};

// The first view slot numbered as the entity's realm_id, or -1.
int find_view(const GCO_Data* slots, int count, int number)
{
    for (int i = 0; i < count; ++i) {
        const GCO_Header* h = slots[i].header;
        if (h == nullptr || h->entity_type != GCO_VIEW || slots[i].entity == nullptr) continue;
        if (static_cast<const GCO_View*>(slots[i].entity)->number == number) return i;
    }
    return -1;
}

// The first drawing slot whose he_id is the view's drawing_id, or -1.
int find_drawing(const GCO_Data* slots, int count, int he_id)
{
    for (int i = 0; i < count; ++i) {
        const GCO_Header* h = slots[i].header;
        if (slots[i].he_id != he_id || h == nullptr || h->entity_type != GCO_DRAWING) continue;
        if (slots[i].entity != nullptr) return i;
    }
    return -1;
}

// What sets the kinds of entity apart in place. The instances are filled by position, so a change
// of field order has to be followed in each of them.
struct Mover {
    const char* what;       // "text", "dim2", "xhatch" in the debug line
    const char* no_view;    // message when the view is missing
    const char* no_drawing; // message when the drawing is missing
    int fallback;           // realm_id without a drawing
    // In a view scaled 2 by 3, unturned and at the origin, a text at (1, 1) goes to (2, 2), but a
    // dimension or hatch point at (1, 1) goes to (2, 3).
    bool text_scale;        // scale.x on both axes
};

// The placement of the entity's view; false, reported, when there is no such view.
bool place(GCO_Data* slots, int count, int id, const Mover& mover, Placement* p)
{
    // The view is looked up through realm_id, which is overwritten further down, so the search has
    // to come first. On false the header is untouched; on true it already says drawing, and the
    // caller must go on to move the geometry.
    int view_id = find_view(slots, count, slots[id].header->realm_id);
    if (view_id < 0) {
        print_error_message("%s", mover.no_view);
        return false;
    }
    const GCO_View* v = static_cast<const GCO_View*>(slots[view_id].entity);
    p->sx = v->scale.x;
    p->sy = mover.text_scale ? v->scale.x : v->scale.y;
    p->view_id = view_id;
    if (v->draw_data == DRAFT_ON) {
        p->a = v->draw_angle;
        p->t = Vec2{v->draw_tr[0], v->draw_tr[1]};
    } else {
        p->a = 0.0;
        p->t = v->model_origin;
        print_warn_message("Warning - No draw_data for view (gco id %d)\n", view_id);
        if (kwl_debug) {
            print_debug_message("          Moving %s (he_id %d) to drawing id (%d)\n", mover.what,
                                slots[id].he_id, v->drawing_id);
            print_debug_message("          - assuming zero draw angle and view model_origin\n");
        }
    }
    int drawing_id = find_drawing(slots, count, v->drawing_id);
    p->has_drawing = drawing_id >= 0;
    p->drawing = p->has_drawing ? static_cast<const GCO_Drawing*>(slots[drawing_id].entity)->number
                                : mover.fallback;
    // A missing drawing is reported but does not stop the move: the entity still goes to the
    // drawing realm, with the fallback as its realm_id.
    if (!p->has_drawing) print_error_message("%s", mover.no_drawing);
    slots[id].header->realm = GCO_REALM_DRAWING;
    slots[id].header->realm_id = p->drawing;
    return true;
}

bool holds_record(const GCO_Data* slots, int count, int id)
{
    return slots != nullptr && id >= 0 && id < count && slots[id].header != nullptr &&
           slots[id].entity != nullptr;
}

// A text of a type-11 dimension: its origin, and its base angle when the view is turned.
void move_dimension_text(const Placement& p, GCO_Text* t)
{
    if (t == nullptr) return;
    Vec2 o = p.map(Vec2{t->origin.x, t->origin.y});
    t->origin.x = o.x;
    t->origin.y = o.y;
    // A text at angle pi in an unturned view stays at pi here, whereas move_text_to_drawing would
    // set it to 0.
    if (p.a != 0.0) t->params.base_angle = p.base_angle(t->params.base_angle);
}

void move_arc(const Placement& p, Dim2_Arc* arc)
{
    // Angles are in radians and not wrapped, so the sweep keeps its size: 0 to pi/2 in a view
    // turned by pi/2 becomes pi/2 to pi. The radius takes the x scale alone.
    arc->origin = p.map(arc->origin);
    arc->start_angle += p.a;
    arc->end_angle += p.a;
    arc->radius *= p.sx;
}

// Graphics entries of a dimension2 or cross hatch; entities they draw stay, with a warning.
void move_graphics(const Placement& p, GCO_Dim2_Graphics** graphics, int n, const char* owner)
{
    for (int k = 0; graphics != nullptr && k < n; ++k) {
        GCO_Dim2_Graphics* g = graphics[k];
        if (g == nullptr) continue;
        Dim2_Graphics_Geometry& u = g->dim_graphics;
        switch (g->sub_type) {
        case DIM2_GEOM_LINE:
            u.dim_line.start = p.map(u.dim_line.start);
            u.dim_line.end = p.map(u.dim_line.end);
            break;
        case DIM2_GEOM_ARC: move_arc(p, &u.dim_arc); break;
        case DIM2_GEOM_CONIC:
            print_warn_message("Warning %s conic not moved to drawing\n", owner);
            break;
        case DIM2_GEOM_PCURVE:
            print_warn_message("Warning %s pcurve not moved to drawing\n", owner);
            break;
        case DIM2_GEOM_FSOL:
        case DIM2_GEOM_FSOL_3D:
            print_warn_message("Warning %s fsol not moved to drawing\n", owner);
            break;
        default: break;
        }
    }
}

void move_type11(const Placement& p, GCO_Dimension* d)
{
    d->picture_number = p.drawing;
    GCO_Text** lists[] = {d->value_text, d->upper_tol_text, d->lower_tol_text, d->prefix,
                          d->suffix};
    // The five lists run in parallel over the same slot count. A list may be null, and so may an
    // entry, which move_dimension_text skips.
    for (long long i = 0; i < dimension_text_slots(d); ++i)
        for (GCO_Text** list : lists)
            if (list != nullptr) move_dimension_text(p, list[i]);
    for (int i = 0; d->text != nullptr && i < DIM_EXTRA_TEXTS; ++i)
        move_dimension_text(p, d->text[i]);
    // These two are in degrees, unlike the base angles of the texts, which are in radians.
    d->dim_angle = p.degrees(d->dim_angle);
    d->proj_angle = p.degrees(d->proj_angle);
    GCO_Dim_Line** line_lists[] = {d->dimline, d->extline};
    int line_counts[] = {d->ndimline, d->nextline};
    for (int l = 0; l < 2; ++l)
        for (int k = 0; line_lists[l] != nullptr && k < line_counts[l]; ++k)
            if (line_lists[l][k] != nullptr) {
                line_lists[l][k]->start = p.map(line_lists[l][k]->start);
                line_lists[l][k]->end = p.map(line_lists[l][k]->end);
            }
    for (int k = 0; d->dimarc != nullptr && k < d->ndimarc; ++k)
        if (d->dimarc[k] != nullptr) {
            // The values pass through a Dim2_Arc so that move_arc serves both dimension types; the
            // initialiser's order is origin, radius, start, end, and the results are copied back.
            Dim2_Arc arc{d->dimarc[k]->origin, d->dimarc[k]->radius, d->dimarc[k]->start_angle,
                         d->dimarc[k]->end_angle};
            move_arc(p, &arc);
            d->dimarc[k]->origin = arc.origin;
            d->dimarc[k]->radius = arc.radius;
            d->dimarc[k]->start_angle = arc.start_angle;
            d->dimarc[k]->end_angle = arc.end_angle;
        }
}

void move_dim2_blocks(const Placement& p, GCO_Dimension2* d)
{
    for (int k = 0; d->text != nullptr && k < d->ntext; ++k) {
        Gco_char_block2* b = d->text[k];
        if (b == nullptr) continue;
        Vec2 o = p.map(Vec2{b->origin.x, b->origin.y});
        b->origin.x = o.x;
        b->origin.y = o.y;
        double angle = b->params.base_angle;
        if (p.a != 0.0) angle = p.base_angle(angle);
        // A block oriented to the screen keeps its angle; the others take the sheet's.
        if (b->orientation_relative_to != DIM2_ORIENT_SCREEN) b->params.base_angle = angle;
        // Has to follow the test above: set earlier, it would make every block look oriented to
        // the screen, and no turned angle would be stored.
        b->orientation_relative_to = DIM2_ORIENT_SCREEN;
        // Sub-text origins get the full placement, translation included: they are treated as
        // positions in the view, not as offsets from the block.
        for (int j = 0; b->stxt != nullptr && j < b->nstxt; ++j)
            if (b->stxt[j] != nullptr) b->stxt[j]->origin = p.map(b->stxt[j]->origin);
    }
}

void move_type37(const Placement& p, GCO_Dimension2* d)
{
    d->picture_number = p.drawing;
    move_dim2_blocks(p, d);
    d->dim_angle = p.degrees(d->dim_angle);
    d->proj_angle = p.degrees(d->proj_angle);
    move_graphics(p, d->graphics, d->ngraphics, "dim2");
    for (int k = 0; d->term_symbols != nullptr && k < d->nsymbols; ++k) {
        GCO_Dim2_Term_Symbol* s = d->term_symbols[k];
        if (s == nullptr) continue;
        s->position = p.map(s->position);
        s->angle = p.degrees(s->angle);
        s->length *= p.sx;
        s->diam *= p.sx;
    }
}

} // namespace

int move_text_to_drawing(GCO_Data* slots, int count, int id)
{
    if (!holds_record(slots, count, id) || slots[id].header->entity_type != GCO_TEXT) {
        print_error_message("Error ZID object is not a text \n");
        return -1;
    }
    if (slots[id].header->realm != GCO_REALM_VIEW) return 0;
    static const Mover kText = {"text", "Error locating text view \n",
                                "Error in finding drawing for text\n", kNoDrawing, true};
    Placement p{};
    if (!place(slots, count, id, kText, &p)) return -1;
    GCO_Text* t = static_cast<GCO_Text*>(slots[id].entity);
    Vec2 o = p.map(Vec2{t->origin.x, t->origin.y});
    t->origin.x = o.x;
    t->origin.y = o.y;
    t->params.base_angle = p.base_angle(t->params.base_angle); // upright even when not turned
    return 0;
}

int move_dimension_to_drawing(GCO_Data* slots, int count, int id)
{
    // A slot without a record gets type -1, which fails both comparisons and so ends in the same
    // error as a wrong type.
    int type = holds_record(slots, count, id) ? slots[id].header->entity_type : -1;
    if (type != GCO_DIMENSION && type != GCO_DIMENSION2) {
        print_error_message("Error in finding drawing for dimension\n");
        return -1;
    }
    if (slots[id].header->realm != GCO_REALM_VIEW) return 0;
    static const Mover kDimension = {"dim2", "Error locating dimension view \n",
                                     "Error in finding drawing for dimension\n", kNoDrawing, false};
    Placement p{};
    if (!place(slots, count, id, kDimension, &p)) return -1;
    if (type == GCO_DIMENSION)
        move_type11(p, static_cast<GCO_Dimension*>(slots[id].entity));
    else
        move_type37(p, static_cast<GCO_Dimension2*>(slots[id].entity));
    return 0;
}

int move_xhatch_to_drawing(GCO_Data* slots, int count, int id)
{
    // Unlike the other two moves, this one returns -1 for a wrong slot without a message.
    if (!holds_record(slots, count, id) || slots[id].header->entity_type != GCO_XHATCH) return -1;
    if (slots[id].header->realm != GCO_REALM_VIEW) return 0;
    // A hatch whose drawing is missing gets realm_id 0, where texts and dimensions get -1.
    static const Mover kHatch = {"xhatch", "Error locating cross hatch view \n",
                                 "Error in finding drawing for cross hatch\n", 0, false};
    Placement p{};
    if (!place(slots, count, id, kHatch, &p)) return -1;
    GCO_Xhatch* x = static_cast<GCO_Xhatch*>(slots[id].entity);
    move_graphics(p, x->graphics, x->ngraphics, "cross hatch");
    for (int k = 0; x->lines != nullptr && k < x->nlines; ++k)
        if (x->lines[k] != nullptr) {
            x->lines[k]->start = p.map(x->lines[k]->start);
            x->lines[k]->end = p.map(x->lines[k]->end);
        }
    return 0;
}
