/*
 * Turns one neutral drawing into a draft with a main view, a draft view and one view per listed
 * neutral view, and builds the view table for the later drafting pass. put_drawing_catia drives
 * the steps in a fixed order: draft, draft view, table, clip of the draft view, then the views,
 * each with its layer filter. Entry 0 of the table stands for the drawing itself and the view
 * entries start at 1. The steps share the slots, whose tg_id fields they fill, and the library's
 * current view and pending view name. A failing step ends the run of steps and marks the write
 * status as failed.
 */
#include "catia4/write/drafting/drawings.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "catia4/read/primitives/surface_primitives.h"
#include "catia4/write/drafting/current_view.h"
#include "catia4/write/drafting/draft_element.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/layer_filter.h"
#include "catia4/write/drafting/view_elements.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_settings.h"
#include "gco/drafting/drafting_visibility.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DRAWING_NAME_MIN = 2;
// Limit for the whole filter name, prefix included: "f_" takes 2 of the 70, which leaves 68
// characters of the view's name.
constexpr int FILTER_NAME_MAX = 70;

bool tracing()
{
    return debug_level == CATIA_DRAFTING_DEBUG;
}

// An unchecked cast: the caller must already know that the slot holds a drawing, as
// put_drawing_catia does through its validity test.
const GCO_Drawing* drawing_of(const GCO_Data* slots, int id)
{
    return static_cast<const GCO_Drawing*>(slots[id].entity);
}

// The factor that brings the drawing's sheet lengths to the written model's units; with units 10
// and units_factor 1 an extent of 21 is written as 210. units_factor must be nonzero by the time a
// drawing is written.
double drawing_factor(const GCO_Drawing& d)
{
    return d.units / units_factor;
}

// A zero vector comes back unchanged instead of being divided by its zero length.
Vec3 unit_of(const double v[3])
{
    Vec3 u{v[0], v[1], v[2]};
    const double n = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    if (n > 0.0) u = Vec3{u.x / n, u.y / n, u.z / n};
    return u;
}

// The extents as a box for modify_view_catia: min x, max x, max y, min y.
void box_of(const Draft_Extents& e, double factor, double box[4])
{
    // The y pair runs from max to min, unlike the x pair: extents from (0, 0) to (200, 100) with
    // factor 1 give 0, 200, 100, 0.
    box[0] = e.min_extent.x * factor;
    box[1] = e.max_extent.x * factor;
    box[2] = e.max_extent.y * factor;
    box[3] = e.min_extent.y * factor;
}

// Marks the whole run as failed and hands the code back, so that a caller can do both in its
// return statement. The message is printed by the caller beforehand.
int fail(int code)
{
    run_status.write_status = RUN_STATUS_FAILED;
    return code;
}

// The draft name: the drawing's name cut to 16, or "d_" and its number.
std::string draft_name_of(const GCO_Drawing& d)
{
    const std::string name = d.name != nullptr ? d.name : "";
    if (name.size() >= DRAWING_NAME_MIN) return name.substr(0, CATIA_DRAFT_NAME_MAX);
    // Reached for a null, empty or one-character name: name "A" with number 7 becomes "d_7".
    char made[32];
    std::snprintf(made, sizeof made, "d_%d", d.number);
    print_warn_message("Warning drawing name %s invalid < 2 characters changed to %s", name.c_str(),
                       made);
    return made;
}

// Entries 1..n: the type-15 slots whose he_id the drawing lists, in gco-id
// order, one entry per listing.
int fill_view_entries(const GCO_Data* slots, int count, const GCO_Drawing& d,
                      std::vector<Drawing_View_Entry>* table)
{
    // Without a table only the views are counted.
    int n = 0;
    // The outer loop goes over the slots, so entries follow the gco ids and not the order of
    // view_ids. Both loops stop at view_count, which keeps n inside the table of view_count + 1
    // entries.
    for (int id = 0; id < count && n < d.view_count; ++id) {
        const GCO_Data& s = slots[id];
        if (s.header == nullptr || s.header->entity_type != GCO_VIEW || s.entity == nullptr)
            continue;
        // There is no break after a match: an id listed twice gives two entries for the same slot,
        // and make_views then creates that view twice.
        for (int j = 0; j < d.view_count && n < d.view_count; ++j) {
            if (d.view_ids == nullptr || d.view_ids[j] != s.he_id) continue;
            const GCO_View* v = static_cast<const GCO_View*>(s.entity);
            ++n;
            if (table == nullptr) continue;
            (*table)[n].gco_id = id;
            (*table)[n].number = v->number;
            if (tracing()) print_view(v);
        }
    }
    return n;
}

// The draft, its main view and the drawing's element map entries.
int make_draft(int drawing_id, GCO_Data* slots, const std::string& name, int32_t* draft)
{
    const int length = static_cast<int>(name.size());
    int32_t main_view = 0;
    int status = 0;
    create_draft_catia(&length, name.c_str(), draft, &main_view, &status);
    if (status != 0) {
        print_error_message("Error %d failure to create draft %s", status, name.c_str());
        return fail(CATIA_DRAWING_NO_DRAFT);
    }
    // The drawing's slot stands for the main view. The draft itself is mapped under the same gco
    // id only when validate is set, and after the main view.
    slots[drawing_id].tg_id = map_catia_tgid(drawing_id, main_view);
    if (catia_write_settings.validate) map_catia_tgid(drawing_id, *draft);
    return 0;
}

// The draft view, made current: its element and plane in entry 0.
int make_draft_view(int drawing_id, GCO_Data* slots, Drawing_View_Entry* entry)
{
    // create_view_catia takes its name from the pending one, so it is cleared first to keep an
    // earlier name off the draft view.
    clear_pending_view_name_catia();
    const double origin[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    const int show = 0;
    int32_t view = 0, axis = 0;
    int plane = 0, status = 0;
    create_view_catia(origin, u, v, &show, &plane, &view, &axis, &status);
    if (status != 0) {
        print_error_message("Error %d failure to create draft view %i", status, view);
        return fail(CATIA_DRAWING_NO_DRAFT_VIEW);
    }
    // The 2D elements record the current view's plane, so the draft view has to be current before
    // the drawing's own geometry is written.
    set_current_view_catia(&view, &status);
    if (status != 0) {
        print_error_message("Error %d view reset to draft view failed", status);
        return fail(CATIA_DRAWING_NO_CURRENT_VIEW);
    }
    if (catia_write_settings.validate) map_catia_tgid(drawing_id, view);
    entry->plane = plane;
    entry->view_element = view;
    (void)slots;
    return 0;
}

// The views of entries 1..n; 10006 at the first that fails.
int make_views(int mnum, int drawing_id, GCO_Data* slots, std::vector<Drawing_View_Entry>& table,
               int n)
{
    for (int w = 1; w <= n; ++w) {
        Drawing_View_Entry& e = table[w];
        const GCO_View* v = static_cast<const GCO_View*>(slots[e.gco_id].entity);
        int plane = 0;
        int32_t element = 0;
        // Plane and element go into locals and reach the entry only on success, so the entry of a
        // failed view keeps its initial values, as do those after it.
        const int status = put_view_catia(mnum, slots, e.gco_id, &element, drawing_id, &plane);
        if (status != 0) {
            print_error_message("Error %d unable to create view number %i", status, v->number);
            return fail(CATIA_DRAWING_NO_VIEW);
        }
        e.plane = plane;
        e.view_element = element;
        print_info_message("Drawing View %i gco id %d %s id is %d bpln %d", w, e.gco_id,
                           v->name != nullptr ? v->name : "", v->number, plane);
    }
    return 0;
}

// The view's layer filter, applied to the view element; failures reported.
void put_view_filter(const GCO_Data* slots, int view_id, const GCO_View& v, int32_t view)
{
    // One flag per layer, with the layer number as index. Only an answer of exactly 1 counts as
    // visible; any other answer hides the layer.
    int flags[CATIA_FILTER_LAYERS];
    for (int layer = 0; layer < CATIA_FILTER_LAYERS; ++layer)
        flags[layer] = check_layer_visibility(slots, view_id, layer) == 1 ? 1 : 0;
    char name[81];
    const int length = view_filter_name_catia(v.name, v.number, name);
    int32_t filter = 0;
    int status = 0;
    // The filter must exist before it can be applied to the view. Neither failure is passed on, so
    // a view without its filter still counts as written.
    create_layer_filter_catia(0, &length, name, flags, &filter, &status);
    if (status != 0) {
        print_error_message("ERROR %d Failed to created layer filter %s", status, name);
        return;
    }
    const int mode = 0;
    apply_layer_filter_catia(0, &filter, &mode, &view, &status);
    if (status != 0)
        print_error_message("ERROR %d Failed to apply view layer filter %s", status, name);
    else if (tracing())
        print_debug_message("DEBUG Created layer filter %s", name);
}

void trace_view(const char* name, const double o[3], const double u[3], const double v[3], int show,
                int plane, int32_t view, int32_t axis)
{
    print_debug_message("DEBUG: Created view %s", name);
    print_debug_message("DEBUG: at pos  %g %g %g", o[0], o[1], o[2]);
    print_debug_message("DEBUG: u vec   %g %g %g", u[0], u[1], u[2]);
    print_debug_message("DEBUG: v vec   %g %g %g", v[0], v[1], v[2]);
    print_debug_message("DEBUG: show %d plane %d jview %d jaxis %d", show, plane, view, axis);
}

} // namespace

// The precision in the format cuts a long name, so the result stays within 70 characters and fits
// the 81-byte buffer. A null or empty name falls back to the number: 42 gives "f_", eight spaces
// and "42", with length 12.
int view_filter_name_catia(const char* view_name, int number, char out[81])
{
    if (view_name != nullptr && view_name[0] != '\0') {
        std::snprintf(out, 81, "f_%.*s", FILTER_NAME_MAX - 2, view_name);
    } else {
        std::snprintf(out, 81, "f_%10d", number);
    }
    return static_cast<int>(std::strlen(out));
}

// Solves scale * at + factor * model_origin = factor * draw_tr for at. With factor 1, scale 2,
// draw_tr (100, 50) and model_origin (20, 10) the result is (40, 20). Both coordinates use
// scale.x. The test is written as a negated comparison so that a scale that is zero or not a
// number also gives (0, 0) and is never divided by.
Vec2 view_plane_origin_catia(const GCO_Data* slots, int view_id, int drawing_id)
{
    const GCO_View& v = *static_cast<const GCO_View*>(slots[view_id].entity);
    if (v.draw_data != DRAFT_ON || !(std::fabs(v.scale.x) > 0.0)) return Vec2{0.0, 0.0};
    const double factor = drawing_factor(*drawing_of(slots, drawing_id));
    return Vec2{factor * (v.draw_tr[0] - v.model_origin.x) / v.scale.x,
                factor * (v.draw_tr[1] - v.model_origin.y) / v.scale.x};
}

// Creates the view on its background plane, then sets scale, translation and clip box, and last
// maps the element and adds the filter. The view element is handed out only after both library
// calls succeed, whereas the plane is passed straight to the creation call.
int put_view_catia(int, GCO_Data* slots, int view_id, int32_t* view_element, int drawing_id,
                   int* plane)
{
    GCO_View& v = *static_cast<GCO_View*>(slots[view_id].entity);
    const GCO_Drawing& d = *drawing_of(slots, drawing_id);
    const double u[3] = {v.model_to_draw.m[0][0], v.model_to_draw.m[0][1], v.model_to_draw.m[0][2]};
    const double w[3] = {v.model_to_draw.m[1][0], v.model_to_draw.m[1][1], v.model_to_draw.m[1][2]};
    // The plane through the point of the view's axes that lies at draw_tr: a
    // reader takes the translation for draw_tr and the plane's origin for the
    // difference to model_origin, so the view comes back with both.
    const Vec2 at = view_plane_origin_catia(slots, view_id, drawing_id);
    double origin[3];
    // The first two rows of model_to_draw are the view's x and y axes in model space. They are
    // normalised here so that at is measured in true lengths; the creation call gets the rows as
    // they are stored.
    const Vec3 uu = unit_of(u), ww = unit_of(w);
    for (int k = 0; k < 3; ++k) origin[k] = at.x * uu[k] + at.y * ww[k];
    const int show = slots[view_id].header->visible == 'y' ? 1 : 0;
    const char* name = v.name != nullptr ? v.name : "";
    // The name travels through shared state, not as an argument. It is cleared right after the
    // creation, before the status is tested, so that a failure cannot leave it behind for the next
    // view.
    set_pending_view_name_catia(name);
    int32_t view = 0, axis = 0;
    int status = 0;
    create_view_catia(origin, u, w, &show, plane, &view, &axis, &status);
    clear_pending_view_name_catia();
    if (status != 0) {
        print_error_message("ERROR ***** failure to create background plane for view %i", v.number);
        return status;
    }
    if (tracing()) trace_view(name, origin, u, w, show, *plane, view, axis);
    const double factor = drawing_factor(d);
    const double scale = v.scale.x;
    // Undoes the offset of the plane's origin on the sheet. With model_origin (20, 10), scale 2,
    // at (40, 20) and factor 1 this gives (100, 50), which is draw_tr; with at (0, 0) it is
    // model_origin times the factor.
    const double translation[2] = {v.model_origin.x * factor + scale * at.x,
                                   v.model_origin.y * factor + scale * at.y};
    double box[4];
    box_of(v.extents, factor, box);
    modify_view_catia(&view, &scale, 0.0, 0.0, translation, box, show, &status);
    if (status != 0) {
        print_error_message("ERROR ***** modifying description of view number %i", v.number);
        return status;
    }
    if (tracing()) {
        print_debug_message("DEBUG: scale %g angle %d", scale, 0);
        print_debug_message("DEBUG: clip %g %g %g %g", box[0], box[1], box[2], box[3]);
        print_debug_message("DEBUG: trans %g %g", translation[0], translation[1]);
    }
    *view_element = view;
    slots[view_id].tg_id = map_catia_tgid(view_id, view);
    put_view_filter(slots, view_id, v, view);
    return 0;
}

// Runs the same search as the table build, without a table, so the count always agrees with the
// entries that put_drawing_catia fills.
int count_drawing_views_catia(const GCO_Data* slots, int count, int drawing_id)
{
    return fill_view_entries(slots, count, *drawing_of(slots, drawing_id), nullptr);
}

int reset_draft_view_clip_catia(int, int32_t view_element, GCO_Data* slots, int drawing_id)
{
    double description[CATIA_VIEW_PARAMETERS];
    int status = 0;
    read_view_description_stub(view_element, description, &status);
    const GCO_Drawing& d = *drawing_of(slots, drawing_id);
    const double scale = 0.0, translation[2] = {0.0, 0.0};
    double box[4];
    box_of(d.extents, drawing_factor(d), box);
    modify_view_catia(&view_element, &scale, 0.0, 0.0, translation, box, 0, &status);
    if (status != 0) {
        print_error_message("ERROR ***** Clipping reset failed in view_parms");
        return status;
    }
    return 0;
}

int put_drawing_catia(int mnum, int drawing_id, GCO_Data* slots, int count, int, int* entries,
                      std::vector<Drawing_View_Entry>* table)
{
    *entries = 0;
    table->clear();
    // Selecting the drafting standard "ISO" goes through an interface routine
    // without effect here (status -1, not looked at).
    int status = 0;
    delete_solid_stub(0, &status);
    // The order matters: the range test guards the slot access, the header test guards the type,
    // and the type test is what makes the cast in drawing_of valid.
    const bool valid = drawing_id >= 0 && drawing_id < count && slots[drawing_id].he_id >= 0 &&
                       slots[drawing_id].header != nullptr &&
                       slots[drawing_id].header->entity_type == GCO_DRAWING &&
                       slots[drawing_id].entity != nullptr;
    if (!valid) {
        print_error_message("Error %d invalid drawing id, id was %i", -1, drawing_id);
        return fail(CATIA_DRAWING_INVALID);
    }
    const GCO_Drawing& d = *drawing_of(slots, drawing_id);
    print_info_message("Drawing id %i %s found", drawing_id, d.name != nullptr ? d.name : "");
    if (tracing()) print_drawing(&d);
    const std::string name = draft_name_of(d);
    int32_t draft = 0;
    if ((status = make_draft(drawing_id, slots, name, &draft)) != 0) return status;
    // Entry 0 carries the drawing's gco id and number, by which the geometry writer recognises
    // entities that belong to the drawing and not to a view.
    Drawing_View_Entry first{drawing_id, d.number, 0, 0};
    if ((status = make_draft_view(drawing_id, slots, &first)) != 0) return status;
    // A negative view count is taken as zero, which still leaves a table with entry 0.
    const int view_count = d.view_count > 0 ? d.view_count : 0;
    table->assign(static_cast<size_t>(view_count) + 1, Drawing_View_Entry{});
    (*table)[0] = first;
    *entries = view_count + 1;
    // n can be less than view_count when a listed id has no usable slot: with 3 listed and 2
    // found, entries is 4, n is 2 and entry 3 keeps its default values. Only entries 1 to n may be
    // used as views.
    const int n = fill_view_entries(slots, count, d, table);
    if ((status = reset_draft_view_clip_catia(mnum, first.view_element, slots, drawing_id)) != 0) {
        print_error_message("Error %d unable to reset draft view parameters", status);
        return fail(CATIA_DRAWING_NO_DRAFT_CLIP);
    }
    // The table is already with the caller at this point, so after a failing view the entries made
    // before it can still be read.
    if ((status = make_views(mnum, drawing_id, slots, *table, n)) != 0) return status;
    print_info_message("View create process found %i views", n);
    return 0;
}
