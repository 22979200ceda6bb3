/*
 * Works over the whole slot array in two independent jobs. The first fits each view's window to
 * the projected boxes of the model and of the view's own entities, widens the views whose windows
 * were open, then rebuilds each drawing's view list and box. Drawings come last because they read
 * the finished view windows and drop views that the first pass removed. The second job moves
 * drawings to a requested corner and relies on the extents stored in the drawing records. A slot
 * with a negative he_id counts as gone throughout.
 */
#include "store_ops/operations/drawing_fitting.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "gco/attributes/transform_attributes.h"
#include "gco/drafting/drafting_moves.h"
#include "gco/drafting/drafting_visibility.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "geometry/analysis/entity_extents.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/transforms/matrix_transforms.h"

namespace {

// A drawing this close to the requested origin is left where it is.
constexpr double kOriginTolerance = 1e-6;
// Undetermined view boundaries are widened by this share of their size.
constexpr double kWidenShare = 0.05;

// The id is not range-checked, so callers loop within the slot count. Null covers a slot that is
// gone, has no header or holds another type.
template <class T>
T* record_if(GCO_Data* slots, int id, int type)
{
    const GCO_Data& s = slots[id];
    if (s.he_id < 0 || s.header == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<T*>(s.entity);
}

// The callers take a box still equal to the default, bound for bound, as the sign that
// block_extents found nothing. The comparison is exact because an untouched default has had no
// arithmetic done on it.
bool is_default_box(const Box3& b)
{
    const Box3 d = box_default();
    for (int k = 0; k < 3; ++k)
        if (b.min[k] != d.min[k] || b.max[k] != d.max[k]) return false;
    return true;
}

// All four bounds must be open; a window with even one finite side counts as determined. The limit
// is divided by units_factor, so with a factor of 25.4 a bound of DBL_MAX / 25.4 already counts as
// open. A factor of zero or less is taken as 1.
bool undetermined(const GCO_View* v)
{
    const double t = DBL_MAX / (units_factor > 0.0 ? units_factor : 1.0);
    const Draft_Extents& e = v->extents;
    return e.min_extent.x <= -t && e.min_extent.y <= -t && e.max_extent.x >= t &&
           e.max_extent.y >= t;
}

// Whether any live model entity (not a drawing or view, not a group member) shows in the view.
bool shows_model(GCO_Data* slots, int count, int view_id)
{
    for (int id = 0; id < count; ++id) {
        const GCO_Data& s = slots[id];
        const GCO_Header* h = s.header;
        if (s.he_id < 0 || h == nullptr || h->usage == GCO_USAGE_USED) continue;
        if (h->realm != GCO_REALM_MODEL || h->entity_type == GCO_DRAWING ||
            h->entity_type == GCO_VIEW)
            continue;
        // One visible entity settles the question, since the caller merges the box of the whole
        // model and not that of single entities.
        if (is_ent_erased_in_view(slots[view_id].attributes, id) == 0) return true;
    }
    return false;
}

// A box projected into the view: the square of its half diagonal around its centre's image.
Box3 project_box(const GCO_View* v, const Box3& b)
{
    // A radius of half the diagonal covers the box however the view is turned, at the price of a
    // larger square. A box of 2 x 4 x 4 from the origin has centre (1, 2, 2) and diagonal 6, so r
    // is 3; with an identity matrix, scale 2 and model_origin (0, 0) the result is x -4..8 and y
    // -2..10.
    const Vec3 c{(b.min[0] + b.max[0]) / 2, (b.min[1] + b.max[1]) / 2, (b.min[2] + b.max[2]) / 2};
    const double r = std::sqrt((b.max[0] - b.min[0]) * (b.max[0] - b.min[0]) +
                               (b.max[1] - b.min[1]) * (b.max[1] - b.min[1]) +
                               (b.max[2] - b.min[2]) * (b.max[2] - b.min[2])) /
                     2;
    Vec3 m;
    mat3_apply(v->model_to_draw, c, &m);
    const double s = v->scale.x;
    Box3 out = box_empty();
    box_add_xyz((m.x - r) * s + v->model_origin.x, (m.y - r) * s + v->model_origin.y, 0.0, &out);
    box_add_xyz((m.x + r) * s + v->model_origin.x, (m.y + r) * s + v->model_origin.y, 0.0, &out);
    return out;
}

// One axis of a view's window cut down to what it shows. A window that misses all of it keeps
// its own bounds: cut down, its low bound would pass its high one.
void tighten_axis(double* low, double* high, double shown_low, double shown_high)
{
    // A window 0..10 over content 2..15 becomes 2..10. Over content 12..15 the cut would give
    // 12..10, so 0..10 stays. An open window simply takes the content's bounds.
    const double l = std::max(*low, shown_low), h = std::min(*high, shown_high);
    if (l > h) return;
    *low = l;
    *high = h;
}

// Pass 1 for one view; true when its boundary was undetermined.
bool fit_view(GCO_Data* slots, int count, int id, const Box3& model, bool model_empty)
{
    GCO_View* v = static_cast<GCO_View*>(slots[id].entity);
    // Must be read before the window is tightened, since tightening replaces the huge bounds that
    // mark it as open.
    const bool open = undetermined(v);
    Box3 shown = box_empty();
    if (!model_empty && shows_model(slots, count, id)) box_merge(project_box(v, model), &shown);
    Box3 own;
    block_extents(slots, count, GCO_REALM_VIEW, v->number, &own);
    if (!is_default_box(own)) box_merge(project_box(v, own), &shown);
    // With nothing to show, a window that has real bounds keeps them; only an open one takes the
    // view off.
    if (box_is_empty(shown)) {
        if (open) {
            // The slot and its record stay allocated; only the he_id changes. The caller still
            // gets true for this view and therefore tests he_id again before widening.
            slots[id].he_id = GCO_ID_NONE;
            print_warn_message("Warning - View %d - %s removed from drawing\n", id,
                               v->name != nullptr ? v->name : "");
            print_warn_message("          as it contains no model or view entities\n");
            print_warn_message("          and its boundaries cannot be determined.\n");
        }
        return open;
    }
    Draft_Extents& e = v->extents;
    tighten_axis(&e.min_extent.x, &e.max_extent.x, shown.min[0], shown.max[0]);
    tighten_axis(&e.min_extent.y, &e.max_extent.y, shown.min[1], shown.max[1]);
    return open;
}

// The share is added on each side, so the window grows by a tenth in all: 0..100 becomes -5..105.
// Both shares are taken from the old bounds before either corner is written.
void widen_view(GCO_View* v)
{
    Draft_Extents& e = v->extents;
    const double wx = kWidenShare * (e.max_extent.x - e.min_extent.x);
    const double wy = kWidenShare * (e.max_extent.y - e.min_extent.y);
    e.min_extent = Vec2{e.min_extent.x - wx, e.min_extent.y - wy};
    e.max_extent = Vec2{e.max_extent.x + wx, e.max_extent.y + wy};
}

// The view slot with that he_id on the drawing, or null.
GCO_View* drawing_view(GCO_Data* slots, int count, int he_id, int drawing_he_id)
{
    // View lists hold he_ids, not slot indices, hence the search. The view must also name this
    // drawing as its own, so a listed view that belongs to another drawing is not found.
    for (int id = 0; id < count; ++id) {
        GCO_View* v = record_if<GCO_View>(slots, id, GCO_VIEW);
        if (v != nullptr && slots[id].he_id == he_id && v->drawing_id == drawing_he_id) return v;
    }
    return nullptr;
}

// Pass 3 for one drawing.
void fit_drawing(GCO_Data* slots, int count, int id)
{
    GCO_Drawing* d = static_cast<GCO_Drawing*>(slots[id].entity);
    Box3 box = box_empty(); // empty, so that views beyond any fixed bound count
    for (int i = 0; d->view_ids != nullptr && i < d->view_count; ++i) {
        const GCO_View* v = drawing_view(slots, count, d->view_ids[i], slots[id].he_id);
        if (v == nullptr) {
            print_warn_message("Warning - View he_id %d removed from drawing\n", d->view_ids[i]);
            d->view_ids[i] = 0;
            continue;
        }
        box_add_xyz(v->extents.min_extent.x, v->extents.min_extent.y, 0.0, &box);
        box_add_xyz(v->extents.max_extent.x, v->extents.max_extent.y, 0.0, &box);
    }
    // Closes the gaps left by the zeroed entries and keeps the order: 7, 0, 9 becomes 7, 9 with a
    // count of 2. The array is not reallocated.
    int kept = 0;
    for (int i = 0; d->view_ids != nullptr && i < d->view_count; ++i)
        if (d->view_ids[i] != 0) d->view_ids[kept++] = d->view_ids[i];
    if (d->view_ids != nullptr) d->view_count = kept;
    Box3 drawn;
    block_extents(slots, count, GCO_REALM_DRAWING, d->number, &drawn);
    if (!is_default_box(drawn)) box_merge(drawn, &box);
    // A drawing with neither views nor entities of its own keeps the extents it had.
    if (box_is_empty(box)) return;
    d->extents.min_extent = Vec2{box.min[0], box.min[1]};
    d->extents.max_extent = Vec2{box.max[0], box.max[1]};
}

// The model origin moves with the window; if only the window moved, the view would show a
// different part of the model.
void shift_view(GCO_View* v, const Vec2& d)
{
    v->extents.min_extent = Vec2{v->extents.min_extent.x + d.x, v->extents.min_extent.y + d.y};
    v->extents.max_extent = Vec2{v->extents.max_extent.x + d.x, v->extents.max_extent.y + d.y};
    v->model_origin = Vec2{v->model_origin.x + d.x, v->model_origin.y + d.y};
}

// Everything on the drawing in slot drawing_id moved by d.
void shift_drawing(GCO_Block* block, int drawing_id, const Vec2& d)
{
    GCO_Data* slots = block->gco_data;
    // Two keys are needed: entities on the sheet name the drawing by its number in realm_id, while
    // views name it by he_id in drawing_id.
    const int number = static_cast<GCO_Drawing*>(slots[drawing_id].entity)->number;
    const int he_id = slots[drawing_id].he_id;
    Transform4x3 shift{};
    for (int k = 0; k < 3; ++k) shift.m[k][k] = 1.0;
    shift.m[3][0] = d.x;
    shift.m[3][1] = d.y;
    for (int id = 0; id < block->num_ents; ++id) {
        const GCO_Header* h = slots[id].header;
        if (slots[id].he_id < 0 || h == nullptr) continue;
        const int type = h->entity_type;
        const bool on_sheet = h->realm == GCO_REALM_DRAWING && h->realm_id == number &&
                              type != GCO_DETAIL && type != GCO_DRAWING &&
                              slots[id].entity != nullptr;
        // A view may match by realm, by drawing_id or by both. The else-if chain shifts it once in
        // each case.
        if (on_sheet && type == GCO_VIEW) {
            shift_view(static_cast<GCO_View*>(slots[id].entity), d);
        } else if (on_sheet) {
            // A failed entity stays where it was and the loop goes on, so the rest of the sheet
            // still moves.
            if (transform_entity_with_scale(block, id, shift) == 0) continue;
            print_error_message("Error in transformation for id %d (type %d) to reset drawing "
                                "origin (dwg id %d)\n",
                                id, type, drawing_id);
            run_status.write_status = 1;
        } else if (type == GCO_VIEW && slots[id].entity != nullptr &&
                   static_cast<GCO_View*>(slots[id].entity)->drawing_id == he_id) {
            shift_view(static_cast<GCO_View*>(slots[id].entity), d);
        }
    }
}

} // namespace

void fit_drawing_views(GCO_Data* slots, int count)
{
    if (slots == nullptr || count <= 0) return;
    Box3 model;
    // The model box is computed once and shared by all views; only its projection differs from
    // view to view.
    block_extents(slots, count, GCO_REALM_MODEL, 0, &model);
    const bool model_empty = is_default_box(model);
    std::vector<char> open((size_t)count, 0);
    for (int id = 0; id < count; ++id) {
        const GCO_Data& s = slots[id];
        if (record_if<GCO_View>(slots, id, GCO_VIEW) == nullptr ||
            s.header->usage == GCO_USAGE_USED)
            continue;
        open[id] = fit_view(slots, count, id, model, model_empty);
    }
    // The he_id test leaves out views that the first pass has just removed.
    for (int id = 0; id < count; ++id)
        if (open[id] && slots[id].he_id >= 0) widen_view(static_cast<GCO_View*>(slots[id].entity));
    for (int id = 0; id < count; ++id)
        if (record_if<GCO_Drawing>(slots, id, GCO_DRAWING) != nullptr)
            fit_drawing(slots, count, id);
}

int reset_drawing_origins(GCO_Block* block, double x, double y)
{
    if (block == nullptr || block->gco_data == nullptr) return 0;
    for (int id = 0; id < block->num_ents; ++id) {
        GCO_Drawing* d = record_if<GCO_Drawing>(block->gco_data, id, GCO_DRAWING);
        if (d == nullptr) continue;
        const Vec2 lo = d->extents.min_extent, hi = d->extents.max_extent;
        if (std::fabs(lo.x - x) <= kOriginTolerance && std::fabs(lo.y - y) <= kOriginTolerance)
            continue;
        // A corner at (10, 20) with target (0, 0) gives a shift of (-10, -20).
        shift_drawing(block, id, Vec2{x - lo.x, y - lo.y});
        // The sheet now starts at the requested point, so a second pass leaves it alone.
        d->extents.min_extent = Vec2{x, y};
        // Uses the corners saved before the shift, so the size is kept: corners (10, 20) and (110,
        // 70) sent to (0, 0) end at (100, 50).
        d->extents.max_extent = Vec2{x + hi.x - lo.x, y + hi.y - lo.y};
    }
    return 0;
}
