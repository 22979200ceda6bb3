// Associative crosshatches: made on closed boundaries of curves with the crosshatch preferences
// in force, their hatch derived from what they keep when made and again whenever their part has
// changed since (after a load among others), never stored.
#include "platform/nx/annotations/crosshatch_geometry.h"
#include "platform/nx/core/call.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <climits>
#include <string>

using namespace nx;

namespace {

bool curve_type(const Object& o)
{
    return (o.type == UF_line_type && o.subtype != UF_infinite_line_subtype) ||
           o.type == UF_circle_type || o.type == UF_conic_type || o.type == UF_spline_type;
}

// The boundaries' counts, each at least 1, and their total within an int.
int check_counts(int boundary_count, const int counts[], int* total)
{
    if (boundary_count < 1) return NX_status_bad_value;
    long long sum = 0;
    for (int i = 0; i < boundary_count; ++i) {
        if (counts[i] < 1) return NX_status_bad_value;
        sum += counts[i];
        if (sum > INT_MAX) return NX_status_bad_value;
    }
    *total = static_cast<int>(sum);
    return 0;
}

// Every curve an alive curve of the part, none twice.
int check_curves(const Part& part, const std::vector<tag_t>& curves)
{
    for (size_t i = 0; i < curves.size(); ++i) {
        int status = 0;
        const Object* o = alive(curves[i], &status);
        if (o == nullptr || o->part != part.tag) return NX_status_bad_tag;
        if (!curve_type(*o)) return NX_status_wrong_type;
        if (std::find(curves.begin(), curves.begin() + static_cast<long>(i), curves[i]) !=
            curves.begin() + static_cast<long>(i))
            return NX_status_bad_value;
    }
    return 0;
}

// The crosshatch preferences in force, checked against their ranges.
int take_preferences(const Part& part, Crosshatch_Kept* k)
{
    const Drafting_Preferences& d = part.settings.drafting;
    k->material = d.integers[NX_DRF_MPI_CROSSHATCH_MATERIAL];
    k->color = d.integers[NX_DRF_MPI_CROSSHATCH_COLOR];
    k->density = d.integers[NX_DRF_MPI_CROSSHATCH_DENSITY];
    k->angle = d.reals[NX_DRF_MPR_CROSSHATCH_ANGLE];
    k->distance = d.reals[NX_DRF_MPR_CROSSHATCH_DISTANCE];
    k->tolerance = d.reals[NX_DRF_MPR_CROSSHATCH_TOLERANCE];
    const bool valid =
        k->material >= 1 && k->material <= NX_CROSSHATCH_MATERIAL_MAX && k->color >= NX_COLOR_MIN &&
        k->color <= NX_COLOR_MAX && k->density >= NX_CROSSHATCH_DENSITY_MIN &&
        k->density <= NX_CROSSHATCH_DENSITY_MAX && k->distance > 0 && k->tolerance > 0;
    return valid ? 0 : NX_status_bad_value;
}

// The drawing a curve lies on, or NULL_TAG for a model curve.
tag_t drawing_of_curve(tag_t curve)
{
    const Object* o = alive_object(store(), alive_object(store(), curve)->view);
    return o != nullptr && o->type == UF_drawing_type ? o->tag : NULL_TAG;
}

// Where the crosshatch lies, from its view and curves: *drawing the open drawing for a drawing
// crosshatch (else NULL_TAG) and *kept the view it keeps (a drawing for its sheet view).
int place_of(Part& part, tag_t view, const std::vector<tag_t>& curves, tag_t* drawing, tag_t* kept)
{
    *drawing = *kept = NULL_TAG;
    const Object* open = current_drawing(part);
    size_t on_open = 0, on_other = 0;
    for (tag_t t : curves) {
        const tag_t d = drawing_of_curve(t);
        if (d != NULL_TAG) ++(open != nullptr && d == open->tag ? on_open : on_other);
    }
    if (on_other > 0) return NX_status_bad_value;
    const bool all_drawn = on_open == curves.size();
    if (view == NULL_TAG) {
        if (on_open > 0 && !all_drawn) return NX_status_bad_value;
        if (all_drawn) *drawing = open->tag;
        return 0;
    }
    int status = 0;
    const Object* v = alive_of_type(view, UF_view_type, &status);
    if (v == nullptr) return status;
    if (const Object* sheet = drawing_of_sheet_view(*v)) {
        if (open == nullptr || sheet->tag != open->tag || !all_drawn) return NX_status_bad_value;
        *drawing = *kept = sheet->tag;
        return 0;
    }
    if (v->view_type == NX_VIEW_TYPE_DRAWING_MEMBER) {
        if (open == nullptr || v->member.drawing != open->tag) return NX_status_bad_value;
        *drawing = open->tag;
    } else if (on_open > 0) {
        return NX_status_bad_value; // a model view shows no drawing's curves
    }
    *kept = v->tag;
    return 0;
}

// The new object's plane and view dependence: its drawing's (dependent on the view it was made
// in), else its curves' own plane, dependent on its model view or the work view.
void place(Part& part, Object& o, tag_t drawing)
{
    place_drafting_object(part, o);
    o.drafting.drawing = drawing;
    const tag_t view = o.drafting.crosshatch.view;
    if (view != NULL_TAG)
        o.view = view;
    else if (drawing != NULL_TAG)
        o.view = drawing;
    else if (const Object* work = work_view_object(part))
        o.view = work->tag;
    else
        o.view = NULL_TAG;
}

// Where each hatch line's pieces start, so that a walk reaches any line at once.
void index_lines(Crosshatch_Kept* k)
{
    k->line_starts.clear();
    size_t at = 0;
    for (int count : k->line_pieces) {
        k->line_starts.push_back(at);
        at += static_cast<size_t>(count) * NX_CROSSHATCH_PIECE_VALUES;
    }
}

// The hatch worked out before anything is made, so that a refused one leaves nothing.
int trial_hatch(const Part& part, Crosshatch_Kept* k, tag_t drawing)
{
    const Hatch_Setting setting{drawing, k->view, part.tolerance, k->tolerance};
    std::vector<Hatch_Polygon> polygons;
    if (const int s = boundary_polygons(setting, k->counts, k->curves, &polygons)) return s;
    const int status = hatch_pieces(polygons, k->angle, k->distance, &k->line_pieces, &k->pieces);
    index_lines(k);
    return status;
}

std::string tags_text(const std::vector<tag_t>& tags)
{
    std::string text = "[";
    for (size_t i = 0; i < tags.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(tags[i]);
    return text + "]";
}

} // namespace

namespace nx {

int derive_crosshatch(Object& o)
{
    Crosshatch_Kept& k = o.drafting.crosshatch;
    const Part* part = find_part(store(), o.part);
    k.derived = true;
    k.stamp = part != nullptr ? part->model_changes : 0;
    k.line_pieces.clear();
    k.line_starts.clear();
    k.pieces.clear();
    if (part == nullptr) return NX_status_bad_tag;
    const Hatch_Setting setting{o.drafting.drawing, k.view, part->tolerance, k.tolerance};
    std::vector<Hatch_Polygon> polygons;
    if (const int s = boundary_polygons(setting, k.counts, k.curves, &polygons)) return s;
    const int status = hatch_pieces(polygons, k.angle, k.distance, &k.line_pieces, &k.pieces);
    if (status != 0) k.line_pieces.clear(), k.pieces.clear();
    index_lines(&k);
    return status;
}

const Crosshatch_Kept& current_crosshatch(Object& o)
{
    const Crosshatch_Kept& k = o.drafting.crosshatch;
    const Part* part = find_part(store(), o.part);
    if (!k.derived || part == nullptr || k.stamp != part->model_changes) derive_crosshatch(o);
    return k;
}

} // namespace nx

int UF_DRF_create_crosshatch(int boundary_count, const int counts[], const tag_t curves[],
                             tag_t view, tag_t* crosshatch)
{
    Call c("UF_DRF_create_crosshatch");
    c.in("boundary_count", boundary_count).in_tag("view", view);
    if (crosshatch != nullptr) *crosshatch = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (counts == nullptr || curves == nullptr || crosshatch == nullptr)
        return c.finish(NX_status_null_argument);
    int total = 0;
    if (const int s = check_counts(boundary_count, counts, &total)) return c.finish(s);
    Crosshatch_Kept k;
    k.made = true;
    k.counts.assign(counts, counts + boundary_count);
    k.curves.assign(curves, curves + total);
    c.in("counts", counts, boundary_count).in_raw("curves", tags_text(k.curves));
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (const int s = check_curves(*part, k.curves)) return c.finish(s);
    if (const int s = take_preferences(*part, &k)) return c.finish(s);
    tag_t drawing = NULL_TAG;
    if (const int s = place_of(*part, view, k.curves, &drawing, &k.view)) return c.finish(s);
    if (const int s = trial_hatch(*part, &k, drawing)) return c.finish(s);
    Object* o = add_object(store(), *part, UF_drafting_entity_type, UF_draft_crosshatch_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->drafting.crosshatch = std::move(k);
    place(*part, *o, drawing);
    o->display.color = o->drafting.crosshatch.color;
    o->drafting.crosshatch.derived = true; // as the part stands now, with the crosshatch in it
    o->drafting.crosshatch.stamp = part->model_changes;
    *crosshatch = o->tag;
    c.out_tag("crosshatch", *crosshatch);
    return c.finish(0);
}
