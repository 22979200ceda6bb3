/*
 * Carries a dimension in place from its view's coordinates to those of the sheet. move_dim_to_draw
 * first finds the view, its drawing and its placement, then passes one View_To_Draw to the helpers
 * for texts, graphics and terminator symbols. They all move points through view_point_to_draw,
 * while angles only gain the view's rotation. The helpers overwrite their input, so each
 * coordinate must pass through them once. Degrees and radians are both in use: the view angle and
 * the dimension's own angles are in degrees, text and arc angles in radians.
 */
#include "catia4/read/annotations/draw_realm.h"

#include <cmath>

#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/drafting/draft_views.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_index.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = 3.141592653589793;
// In radians, about 0.57 degrees: how near a text angle must be to a half or three-quarter turn to
// be flipped.
constexpr double SNAP = 0.01;

bool trace()
{
    return debug_level == DRAFT_DEBUG_STEPS;
}

double radians(double degrees)
{
    return degrees * PI / 180.0;
}

} // namespace

void view_point_to_draw(const View_To_Draw& v, double p[2])
{
    // Scale and rotation act about the view's origin; the translation is added last and is not
    // scaled. With scale 2, angle 90 and translation (10, 5), the point (1, 0) becomes (2, 0),
    // then (0, 2), then (10, 7).
    Vec3 q{v.scale * p[0], v.scale * p[1], 0.0};
    if (trace()) {
        print_debug_message("\n");
        print_debug_message("Debug: rotate point %f, %f, %f ", q.x, q.y, q.z);
    }
    // Counter-clockwise by A: the row vector times the rotation by -A.
    const double c = std::cos(radians(v.angle)), s = std::sin(radians(v.angle));
    const Mat3 r{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
    vec_mat3_multiply(&q, r);
    if (trace()) print_message_continuation("Debug: now  %f,%f,%f\n", q.x, q.y, q.z);
    p[0] = q.x + v.tr[0];
    p[1] = q.y + v.tr[1];
}

double view_angle_deg_to_draw(const View_To_Draw& v, double a)
{
    a += v.angle;
    // The angle is treated as that of an undirected line, so half a turn is dropped: 170 + 100 =
    // 270 gives 90. A sum of 360 passes the first test, becomes 180 and ends as 0, as does
    // anything just above 179.
    if (a > 360.0) a -= 360.0;
    if (a > 180.0) a -= 180.0;
    if (a > 179.0) a = 0.0;
    return a;
}

void view_text_to_draw(const View_To_Draw& v, const char* label, int index, double origin[2],
                       double* angle)
{
    if (trace())
        print_debug_message("Debug: %s_text[%d]->origin %f, %f ", label, index, origin[0],
                            origin[1]);
    view_point_to_draw(v, origin);
    double a = *angle + radians(v.angle);
    if (a > 2 * PI) a -= 2 * PI;
    // Text that would come out upside down or reading downwards is turned by half a turn: base
    // angle 0 in a view at 180 degrees stays 0, and PI/2 there gives 1.5 PI, then PI/2 again.
    // Other angles keep their value.
    if (std::fabs(a - PI) < SNAP) a = 0.0;
    if (std::fabs(a - 1.5 * PI) < SNAP) a = PI / 2;
    *angle = a;
    if (trace()) print_message_continuation("Debug: => %f, %f \n", origin[0], origin[1]);
}

// The sums are not wrapped: both angles grow by the same amount, so an arc keeps its sweep and its
// start-to-end order even past a full turn.
void view_point_angles_to_draw(const View_To_Draw& v, double p[2], double* a1, double* a2)
{
    view_point_to_draw(v, p);
    *a1 += radians(v.angle);
    *a2 += radians(v.angle);
}

void view_two_points_to_draw(const View_To_Draw& v, double p[2], double q[2])
{
    view_point_to_draw(v, p);
    view_point_to_draw(v, q);
}

namespace {

void move_point(const View_To_Draw& v, Vec2* p)
{
    double q[2] = {p->x, p->y};
    view_point_to_draw(v, q);
    *p = Vec2{q[0], q[1]};
}

void move_texts(const View_To_Draw& v, GCO_Dimension2* d)
{
    for (int i = 0; i < d->ntext; ++i) {
        Gco_char_block2* t = d->text[i];
        if (t == nullptr) continue;
        double o[2] = {t->origin.x, t->origin.y};
        view_text_to_draw(v, "Dim2", i, o, &t->params.base_angle);
        t->origin.x = o[0];
        t->origin.y = o[1];
        // The base angle now includes the view's rotation.
        t->orientation_relative_to = DIM2_ORIENT_SCREEN;
        for (int k = 0; k < t->nstxt; ++k)
            if (t->stxt != nullptr && t->stxt[k] != nullptr) move_point(v, &t->stxt[k]->origin);
    }
}

void move_graphics(const View_To_Draw& v, GCO_Dimension2* d)
{
    for (int i = 0; i < d->ngraphics; ++i) {
        GCO_Dim2_Graphics* g = d->graphics[i];
        if (g == nullptr) continue;
        if (g->sub_type == DIM2_GEOM_LINE) {
            move_point(v, &g->dim_graphics.dim_line.start);
            move_point(v, &g->dim_graphics.dim_line.end);
        } else if (g->sub_type == DIM2_GEOM_ARC) {
            Dim2_Arc& a = g->dim_graphics.dim_arc;
            double c[2] = {a.origin.x, a.origin.y};
            view_point_angles_to_draw(v, c, &a.start_angle, &a.end_angle);
            a.origin = Vec2{c[0], c[1]};
            // The centre is scaled with the view: so is the radius.
            a.radius *= v.scale;
        } else if (g->sub_type == DIM2_GEOM_CONIC && trace()) {
            print_debug_message("Debug: Warning conic not moved to drawing\n");
        } else if (g->sub_type == DIM2_GEOM_PCURVE && trace()) {
            print_debug_message("Debug: Warning pcurve not moved to drawing\n");
        }
    }
}

// The drawing that owns the view: the one whose he_id is the view's draft;
// the first drawing when none is.
int owning_drawing(const GCO_Data* slots, int count, const GCO_View* view)
{
    const int owner = find_drawing_by_he_id(slots, count, view->drawing_id);
    return owner >= 0 ? owner : first_drawing_gco(slots, count);
}

} // namespace

int move_dim_to_draw(int model, GCO_Data* slots, int slot, int bpln)
{
    if (drawing_exists_gco(slots, slot, bpln)) return 0;
    if (trace()) print_debug_message("Debug: in move_dim_to_draw\n");
    GCO_Data& s = slots[slot];
    const bool is_dim2 = s.header != nullptr && s.header->entity_type == GCO_DIMENSION2 && s.entity;
    // For a slot that is no dimension2, d stays null, the view lookup is skipped and the call ends
    // in the error below.
    GCO_Dimension2* d = is_dim2 ? static_cast<GCO_Dimension2*>(s.entity) : nullptr;
    const int view = d ? find_view_gco(slots, slot, d->picture_number) : -1;
    const int drawing =
        view >= 0 ? owning_drawing(slots, slot, static_cast<const GCO_View*>(slots[view].entity))
                  : -1;
    // Every check that can fail comes before the first write to the dimension, so a return of -1
    // leaves it as it was.
    if (view < 0 || drawing < 0) {
        print_error_message("Error: locating dimension view \n");
        return -1;
    }
    View_Placement p;
    if (read_view_placement(model, slots[view].he_id, &p) != 0) {
        print_error_message("Error: extracting view data for dimension \n");
        return -1;
    }
    const View_To_Draw v{p.scale, p.ang, {p.tr[0], p.tr[1]}};
    if (trace()) print_debug_message("Debug: tr[] = %f,%f ang = %f\n", v.tr[0], v.tr[1], v.angle);
    const int number = static_cast<const GCO_Drawing*>(slots[drawing].entity)->number;
    // Until here picture_number identified the view, so it may be replaced only after the view
    // lookup.
    d->picture_number = number;
    move_texts(v, d);
    d->dim_angle = view_angle_deg_to_draw(v, d->dim_angle);
    d->proj_angle = view_angle_deg_to_draw(v, d->proj_angle);
    move_graphics(v, d);
    for (int i = 0; i < d->nsymbols; ++i)
        if (d->term_symbols[i] != nullptr) move_point(v, &d->term_symbols[i]->position);
    if (trace()) print_debug_message("Debug: dim moved to DRAW\n");
    s.header->realm = GCO_REALM_DRAWING;
    s.header->realm_id = number;
    return 0;
}
