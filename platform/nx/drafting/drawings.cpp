// The drawings of the work part, the current drawing, the layer visibility of views as 256
// flags and the display settings of model views.
#include "platform/nx/drafting/drawings.h"

#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/view_display.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace nx {

// The index result is filtered again by life and by part. Tags are returned rather than pointers,
// so a caller looks each one up once more before using it.
std::vector<tag_t> drawings_of(Part& part)
{
    std::vector<tag_t> alive;
    for (tag_t t : objects_of_type(part, UF_drawing_type, NX_drawing_subtype, false))
        if (const Object* o = alive_object(store(), t); o != nullptr && o->part == part.tag)
            alive.push_back(t);
    return alive;
}

// A linear search with exact, case-sensitive comparison; the first match in the order of
// drawings_of wins. The create and rename calls use it to keep names unique within a part, so
// "Sheet" and "SHEET" count as two names there.
Object* drawing_named(Part& part, const std::string& name)
{
    for (tag_t t : drawings_of(part))
        if (Object* o = alive_object(store(), t); o->name == name) return o;
    return nullptr;
}

// The stored tag is checked at each reading instead of being cleared when its drawing goes: a tag
// whose object is no longer alive, is no drawing or belongs to another part reads as no drawing
// open.
Object* current_drawing(Part& part)
{
    Object* o = alive_object(store(), part.current_drawing);
    return o != nullptr && o->type == UF_drawing_type && o->part == part.tag ? o : nullptr;
}

void place_drafting_object(Part& part, Object& o)
{
    Drafting_Object& d = o.drafting;
    const Drafting_Preferences& in_force = part.settings.drafting;
    // The preferences are copied by value, so later changes of the part's settings do not reach
    // this object. The last two members start empty; they are not taken from the part.
    d.preferences = {in_force.integers,
                     in_force.reals,
                     in_force.radius_symbol,
                     in_force.diameter_symbol,
                     {},
                     {}};
    // A current drawing alone is not enough. While the part displays its model, the object goes to
    // the WCS plane even though current_drawing would find a drawing.
    const Object* drawing =
        part.display_state == NX_DISPLAY_STATE_DRAWING ? current_drawing(part) : nullptr;
    if (drawing != nullptr) {
        d.drawing = drawing->tag;
        o.view = drawing->tag; // a drawing stands for its sheet view
        // Leaving here keeps the origin and matrix the object came with; the WCS is read only for
        // objects placed off a drawing.
        return;
    }
    const Object* wcs = alive_object(store(), part.wcs);
    // The WCS object holds its origin as its own first three values and refers to a separate
    // object for the nine values of its matrix.
    const Object* matrix = wcs == nullptr ? nullptr : alive_object(store(), wcs->reference);
    // The sizes are checked before copying, since copy_n would read past the end of a shorter
    // vector. When a check fails, the object keeps the origin or matrix it already had.
    if (wcs != nullptr && wcs->values.size() >= 3) std::copy_n(wcs->values.begin(), 3, d.origin);
    if (matrix != nullptr && matrix->values.size() == 9)
        std::copy_n(matrix->values.begin(), 9, d.matrix);
    if (const Object* work = work_view_object(part)) o.view = work->tag;
}

// The result points into the owner, so writing through it changes the view's layers directly, as
// uc6447 does. A caller that writes must then mark *owner as modified, which for a sheet view is
// the drawing.
std::vector<int>* view_layers(Part& part, const std::string& name, Object** owner)
{
    Object* o = nullptr;
    const std::string suffix = NX_SHEET_VIEW_SUFFIX;
    // The name must be longer than the suffix, so "@0" alone is not taken for a drawing with an
    // empty name. "SH1@0" has 5 characters, 2 of them suffix, and looks for the drawing "SH1".
    if (name.empty())
        o = work_view_object(part);
    else if (name.size() > suffix.size() && name.ends_with(suffix))
        o = drawing_named(part, name.substr(0, name.size() - suffix.size()));
    // Also reached by a suffixed name that matches no drawing, which may still be the name of a
    // model view.
    if (o == nullptr) o = model_view_named(part, name);
    *owner = o;
    return o == nullptr ? nullptr : &o->layers;
}

Object* sheet_view_of(Object& drawing)
{
    // Looked up with find_object, not alive_object, so that a view which went with its drawing is
    // found again and reused under its old tag instead of a second one being made.
    if (Object* view = find_object(store(), drawing.sheet_view)) {
        view->status = drawing.status; // a drawing brought back (undo) has its view again
        return view;
    }
    const tag_t tag = new_tag();
    // Nothing has been written yet at this point, so running out of tags leaves the drawing
    // without a view and a later call can try again.
    if (tag == NULL_TAG) return nullptr;
    Object& view = store().objects[tag];
    view.tag = tag;
    view.type = UF_view_type;
    view.subtype = NX_view_subtype;
    view.part = drawing.part;
    view.id = sheet_view_id(drawing.id);
    view.order = SIZE_MAX; // in no creation order: never a cycle's start
    view.view_type = NX_VIEW_TYPE_DRAWING_SHEET;
    // With drawing.sheet_view below, this makes the link go both ways: drawing_of_sheet_view
    // follows it back to the drawing, and the next sheet_view_of finds the view instead of making
    // another.
    view.reference = drawing.tag;
    view.name = drawing.name + NX_SHEET_VIEW_SUFFIX;
    drawing.sheet_view = tag;
    return &view;
}

// The view's own status is not looked at, only its type, its view type and whether the drawing it
// refers to is alive.
Object* drawing_of_sheet_view(const Object& view)
{
    if (view.type != UF_view_type || view.view_type != NX_VIEW_TYPE_DRAWING_SHEET) return nullptr;
    Object* drawing = alive_object(store(), view.reference);
    return drawing != nullptr && drawing->type == UF_drawing_type ? drawing : nullptr;
}

// For a view that is no sheet view the result is the argument itself, so it must not outlive the
// object passed in.
const Object& view_key(const Object& view)
{
    const Object* drawing = drawing_of_sheet_view(view);
    return drawing != nullptr ? *drawing : view;
}

// Model views are tried before the suffix is read, the reverse of view_layers: should a model view
// bear the name "<drawing>@0", it wins here, while view_layers gives the drawing.
Object* view_key_named(Part& part, const std::string& name)
{
    if (Object* v = model_view_named(part, name); v != nullptr) return v;
    const std::string suffix = NX_SHEET_VIEW_SUFFIX;
    if (name.size() > suffix.size() && name.ends_with(suffix))
        return drawing_named(part, name.substr(0, name.size() - suffix.size()));
    return nullptr;
}

std::vector<Object*> member_views_of(Part& part, tag_t drawing)
{
    std::vector<Object*> views;
    for (tag_t t : objects_of_type(part, UF_view_type, NX_view_subtype, false)) {
        Object* o = alive_object(store(), t);
        if (o != nullptr && o->part == part.tag && o->view_type == NX_VIEW_TYPE_DRAWING_MEMBER &&
            (drawing == NULL_TAG || o->member.drawing == drawing))
            views.push_back(o);
    }
    // The sort is stable, so views with equal order values stay as the index gave them. This
    // matters most with NULL_TAG, where views of several drawings are mixed: orders 2, 1, 1 come
    // out as 1, 1, 2.
    std::stable_sort(views.begin(), views.end(), [](const Object* a, const Object* b) {
        return a->member.order < b->member.order;
    });
    return views;
}

} // namespace nx

using namespace nx;

namespace {

// Walks the member table, so the journal has one entry per member listed there. A member without a
// real pointer is an integer: its value arrives as a double and is cast back before it is written.
void journal_display(Call& c, bool output, const UF_DRAW_view_display_s& d)
{
    for (const View_Display_Member& m : view_display_members()) {
        const double value = view_display_value(d, m);
        if (output)
            m.real != nullptr ? c.out(m.key, value) : c.out(m.key, static_cast<int>(value));
        else
            m.real != nullptr ? c.in(m.key, value) : c.in(m.key, static_cast<int>(value));
    }
}

// Opens the drawing: the part's current drawing, in drawing display.
int open_drawing(Part& part, const Object& drawing)
{
    // Both fields are needed: place_drafting_object uses the current drawing only in drawing
    // display. The caller must have made sure that the drawing belongs to this part, or
    // current_drawing will not accept it.
    part.current_drawing = drawing.tag;
    part.display_state = NX_DISPLAY_STATE_DRAWING;
    return 0;
}

// The shown layers as flags, one per layer.
void layers_to_flags(const std::vector<int>& layers, int flags[NX_LAYER_MAX])
{
    // Cleared first, so a layer missing from the list reads 0. Layer NX_LAYER_MIN lands at index
    // 0; numbers outside the range are skipped, as they would index past the array.
    std::fill_n(flags, NX_LAYER_MAX, 0);
    for (int layer : layers)
        if (layer >= NX_LAYER_MIN && layer <= NX_LAYER_MAX) flags[layer - NX_LAYER_MIN] = 1;
}

// The layers the part does not hold invisible.
std::vector<int> part_visible_layers()
{
    std::vector<int> layers;
    for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer) {
        int status = 0;
        // A layer whose status cannot be asked is left out, just like an invisible one.
        if (UF_LAYER_ask_status(layer, &status) == 0 && status != NX_LAYER_STATUS_INVISIBLE)
            layers.push_back(layer);
    }
    return layers;
}

// The layers the flags show; false when a flag is neither 0 nor 1.
bool flags_to_layers(const int flags[NX_LAYER_MAX], std::vector<int>* layers)
{
    layers->clear();
    for (int i = 0; i < NX_LAYER_MAX; ++i) {
        // On false the list holds the layers read so far. uc6447 therefore fills a local list and
        // gives it to the view only after success.
        if (flags[i] != 0 && flags[i] != 1) return false;
        if (flags[i] == 1) layers->push_back(i + NX_LAYER_MIN);
    }
    return true;
}

} // namespace

int UF_DRAW_ask_drawings(int* count, tag_t** drawings)
{
    Call c("UF_DRAW_ask_drawings");
    if (!c.proceed()) return c.status();
    if (count == nullptr || drawings == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *drawings = nullptr;
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    const std::vector<tag_t> list = drawings_of(*part);
    // The count is set after the array has been handed out, so when memory fails the caller sees 0
    // and not a count without an array.
    if (!hand_out_tags(list, drawings)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(list.size());
    c.out("count", *count);
    return c.finish(0);
}

int UF_DRAW_ask_current_drawing(tag_t* drawing)
{
    Call c("UF_DRAW_ask_current_drawing");
    if (!c.proceed()) return c.status();
    if (drawing == nullptr) return c.finish(NX_status_null_argument);
    *drawing = NULL_TAG;
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    // No open drawing is not an error: the call returns 0 with NULL_TAG. The display state is not
    // considered, so a drawing is reported even while the model is displayed.
    if (const Object* current = current_drawing(*part)) *drawing = current->tag;
    c.out_tag("drawing", *drawing);
    return c.finish(0);
}

int UF_DRAW_open_drawing(tag_t drawing)
{
    Call c("UF_DRAW_open_drawing");
    c.in_tag("drawing", drawing);
    if (!c.proceed()) return c.status();
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    int status = 0;
    const Object* o = alive_of_type(drawing, UF_drawing_type, &status);
    if (o == nullptr) return c.finish(status);
    // The tag may name an alive drawing of another part. It is refused because open_drawing writes
    // its tag into the work part.
    if (o->part != part->tag) return c.finish(NX_status_wrong_type);
    return c.finish(open_drawing(*part, *o));
}

// Does by name what UF_DRAW_open_drawing does by tag. No part check is needed, as drawing_named
// searches the work part only; the name must match in case.
int uc6494(const char* drawing)
{
    Call c("uc6494");
    c.in_text("drawing", drawing);
    if (!c.proceed()) return c.status();
    if (drawing == nullptr) return c.finish(NX_status_null_argument);
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    const Object* o = drawing_named(*part, drawing);
    if (o == nullptr) return c.finish(NX_status_not_found);
    return c.finish(open_drawing(*part, *o));
}

// The caller's array must have room for NX_LAYER_MAX flags. It is written only once the view is
// found, so a failed call leaves it as it was.
int uc6446(const char* view, int flags[NX_LAYER_MAX])
{
    Call c("uc6446");
    c.in_text("view", view);
    if (!c.proceed()) return c.status();
    if (view == nullptr || flags == nullptr) return c.finish(NX_status_null_argument);
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    Object* owner = nullptr;
    const std::vector<int>* layers = view_layers(*part, view, &owner);
    if (layers == nullptr) return c.finish(NX_status_not_found);
    layers_to_flags(*layers, flags);
    c.out("flags", flags, NX_LAYER_MAX);
    return c.finish(0);
}

int uc6447(const char* view, const int flags[NX_LAYER_MAX], int mode)
{
    Call c("uc6447");
    c.in_text("view", view).in("mode", mode);
    // The flags are journaled only in the mode that reads them. The pointer is tested here because
    // the journal is written before the arguments are checked.
    if (flags != nullptr && mode == NX_VIEW_LAYERS_FROM_FLAGS) c.in("flags", flags, NX_LAYER_MAX);
    if (!c.proceed()) return c.status();
    if (view == nullptr) return c.finish(NX_status_null_argument);
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    Object* owner = nullptr;
    std::vector<int>* layers = view_layers(*part, view, &owner);
    if (layers == nullptr) return c.finish(NX_status_not_found);
    // The new layers are gathered apart from the view's own: a bad mode, null flags or a flag such
    // as 2 end the call with the view unchanged. The view is looked up earlier, so an unknown name
    // is reported before a bad mode.
    std::vector<int> shown;
    if (mode == NX_VIEW_LAYERS_FROM_PART)
        shown = part_visible_layers();
    else if (mode != NX_VIEW_LAYERS_FROM_FLAGS)
        return c.finish(NX_status_bad_value);
    else if (flags == nullptr)
        return c.finish(NX_status_null_argument);
    else if (!flags_to_layers(flags, &shown))
        return c.finish(NX_status_bad_value);
    *layers = std::move(shown);
    mark_modified(store(), *owner);
    return c.finish(0);
}

// Answers for any alive view, of whatever part, sheet views included, although
// UF_DRAW_set_view_display refuses those.
int UF_DRAW_ask_view_display(tag_t view, UF_DRAW_view_display_p_t display)
{
    Call c("UF_DRAW_ask_view_display");
    c.in_tag("view", view);
    if (!c.proceed()) return c.status();
    if (display == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(view, UF_view_type, &status);
    if (o == nullptr) return c.finish(status);
    *display = o->view_display;
    journal_display(c, true, *display);
    return c.finish(0);
}

int UF_DRAW_set_view_display(tag_t view, const UF_DRAW_view_display_s* display)
{
    Call c("UF_DRAW_set_view_display");
    c.in_tag("view", view);
    // The settings go to the journal before proceed(), hence a null test of its own ahead of the
    // one that ends the call.
    if (display != nullptr) journal_display(c, false, *display);
    if (!c.proceed()) return c.status();
    if (display == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    Object* o = alive_of_type(view, UF_view_type, &status);
    if (o == nullptr) return c.finish(status);
    // A sheet view is never saved: settings given it would be lost.
    if (o->view_type == NX_VIEW_TYPE_DRAWING_SHEET) return c.finish(NX_status_wrong_type);
    // The whole structure is checked before it replaces the old one, so one bad member leaves all
    // settings as they were. To change a single setting, a caller must ask for the current ones
    // first and pass them back.
    if (!valid_view_display(*display)) return c.finish(NX_status_bad_value);
    o->view_display = *display;
    mark_modified(store(), *o);
    return c.finish(0);
}

// Makes a drawing with a name and layers but no sheet data, so UF_DRAW_ask_drawing_info answers
// not found for it. It does not become the current drawing, unlike one from
// UF_DRAW_create_drawing.
int nx_create_drawing(const char* name, tag_t* drawing)
{
    Call c("nx_create_drawing");
    c.in_text("name", name);
    if (!c.proceed()) return c.status();
    if (name == nullptr || drawing == nullptr) return c.finish(NX_status_null_argument);
    *drawing = NULL_TAG;
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    if (const int refused = check_name(name); refused != 0) return c.finish(refused);
    // The empty name is refused here because view_layers and view_key_named could not reach such a
    // drawing: both want at least one character before the suffix.
    if (name[0] == '\0' || drawing_named(*part, name) != nullptr)
        return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_drawing_type, NX_drawing_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->name = name;
    // A new drawing starts with each layer shown; uc6446 on its sheet view gives 1 for all flags
    // until uc6447 changes them.
    for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer) o->layers.push_back(layer);
    *drawing = o->tag;
    c.out_tag("drawing", *drawing);
    return c.finish(0);
}

namespace {

// Only copies; the values are judged afterwards by valid_sheet. The set flag is what later tells
// UF_DRAW_ask_drawing_info that there is a sheet to report.
Sheet_Data sheet_of(const UF_DRAW_info_s& info)
{
    Sheet_Data sheet;
    sheet.set = true;
    sheet.size_state = info.size_state;
    // size_state decides which member of size holds the caller's value, so only that one is read;
    // the other keeps the default of Sheet_Data.
    if (info.size_state == NX_DRAW_SIZE_CUSTOM) {
        sheet.size[0] = info.size.custom_size[0];
        sheet.size[1] = info.size.custom_size[1];
    } else {
        sheet.size_code = info.size.metric_size_code;
    }
    sheet.scale = info.drawing_scale;
    sheet.units = info.units;
    sheet.projection = info.projection_angle;
    return sheet;
}

// size_state is written first, since it tells whether the next entry is "size" with two numbers or
// "code" with one. Input and output use the same keys in the same order.
void journal_sheet(Call& c, const UF_DRAW_info_s& info, bool output)
{
    const bool custom = info.size_state == NX_DRAW_SIZE_CUSTOM;
    if (output) {
        c.out("size_state", info.size_state);
        custom ? c.out("size", info.size.custom_size, 2)
               : c.out("code", info.size.metric_size_code);
        c.out("scale", info.drawing_scale).out("units", info.units);
        c.out("projection", info.projection_angle);
        return;
    }
    c.in("size_state", info.size_state);
    custom ? c.in("size", info.size.custom_size, 2) : c.in("code", info.size.metric_size_code);
    c.in("scale", info.drawing_scale).in("units", info.units);
    c.in("projection", info.projection_angle);
}

} // namespace

Object* nx::work_drawing(Call& c, tag_t drawing)
{
    Part* part = the_work_part(c);
    if (part == nullptr) return nullptr;
    int status = 0;
    Object* o = alive_of_type(drawing, UF_drawing_type, &status);
    // Another part's drawing is alive and of the right type, so alive_of_type accepts it; the part
    // is compared here and the status set by hand.
    if (o != nullptr && o->part != part->tag) status = NX_status_wrong_type;
    // The comma finishes the call and then yields null, so callers need only return c.status().
    if (status != 0) return c.finish(status), nullptr;
    return o;
}

int UF_DRAW_create_drawing(const char* name, UF_DRAW_info_s* info, tag_t* drawing)
{
    Call c("UF_DRAW_create_drawing");
    c.in_text("name", name);
    if (info != nullptr) journal_sheet(c, *info, false);
    if (!c.proceed()) return c.status();
    if (name == nullptr || info == nullptr || drawing == nullptr)
        return c.finish(NX_status_null_argument);
    *drawing = NULL_TAG;
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    if (const int refused = check_name(name); refused != 0) return c.finish(refused);
    const Sheet_Data sheet = sheet_of(*info);
    // The name and the sheet are checked before add_object, so a refused call leaves no half-made
    // drawing in the part.
    if (name[0] == '\0' || drawing_named(*part, name) != nullptr || !valid_sheet(sheet))
        return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_drawing_type, NX_drawing_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->name = name;
    o->sheet = sheet;
    for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer) o->layers.push_back(layer);
    // The drawing becomes current but the display state is not touched. New drafting objects go on
    // it only when the part is in drawing display, which UF_DRAW_open_drawing sets.
    part->current_drawing = o->tag;
    *drawing = o->tag;
    c.out_tag("drawing", *drawing);
    return c.finish(0);
}

int UF_DRAW_ask_drawing_info(tag_t drawing, UF_DRAW_info_p_t info)
{
    Call c("UF_DRAW_ask_drawing_info");
    c.in_tag("drawing", drawing);
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    const Object* o = work_drawing(c, drawing);
    if (o == nullptr) return c.status();
    if (!o->sheet.set) return c.finish(NX_status_not_found); // a fixture's drawing: no sheet
    *info = UF_DRAW_info_s{};
    info->size_state = o->sheet.size_state;
    // The structure has just been cleared, and only the size member chosen by size_state is
    // filled, mirroring sheet_of. Up to that point a failed call has written nothing to *info.
    if (o->sheet.size_state == NX_DRAW_SIZE_CUSTOM) {
        info->size.custom_size[0] = o->sheet.size[0];
        info->size.custom_size[1] = o->sheet.size[1];
    } else {
        info->size.metric_size_code = o->sheet.size_code;
    }
    info->drawing_scale = o->sheet.scale;
    info->units = o->sheet.units;
    info->projection_angle = o->sheet.projection;
    journal_sheet(c, *info, true);
    return c.finish(0);
}

int UF_DRAW_ask_num_views(tag_t drawing, int* count)
{
    Call c("UF_DRAW_ask_num_views");
    c.in_tag("drawing", drawing);
    if (!c.proceed()) return c.status();
    if (count == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    // A drawing returned here also proves that there is a work part, which is why the_work_part(c)
    // is dereferenced below without a test.
    const Object* o = work_drawing(c, drawing);
    if (o == nullptr) return c.status();
    *count = static_cast<int>(member_views_of(*the_work_part(c), o->tag).size());
    c.out("count", *count);
    return c.finish(0);
}

namespace {

// Compares without regard to case, length first: "Sheet" equals "SHEET", while "SH1" and "SH10"
// differ at once. The second name must not be null.
bool same_name(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

int uc6498(const char* drawing, int* view_count)
{
    Call c("uc6498");
    c.in_text("drawing", drawing);
    if (!c.proceed()) return c.status();
    if (drawing == nullptr || view_count == nullptr) return c.finish(NX_status_null_argument);
    *view_count = 0;
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    // NX keeps names in capitals: the name in any case finds its drawing.
    const Object* o = nullptr;
    // drawing_named would miss a name in other case, so the drawings are searched here. If two
    // names differ only in case, the first in creation order is counted.
    for (tag_t t : drawings_of(*part)) {
        const Object* d = alive_object(store(), t);
        if (d != nullptr && same_name(d->name, drawing)) {
            o = d;
            break;
        }
    }
    if (o == nullptr) return c.finish(NX_status_not_found);
    *view_count = static_cast<int>(member_views_of(*part, o->tag).size());
    c.out("view_count", *view_count);
    return c.finish(0);
}

int UF_DRAW_ask_views(tag_t drawing, int* count, tag_t** views)
{
    Call c("UF_DRAW_ask_views");
    c.in_tag("drawing", drawing);
    if (!c.proceed()) return c.status();
    if (count == nullptr || views == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *views = nullptr;
    const Object* o = work_drawing(c, drawing);
    if (o == nullptr) return c.status();
    std::vector<tag_t> list;
    // The tags keep the placement order of member_views_of, and their number agrees with
    // UF_DRAW_ask_num_views, which counts the same list.
    for (const Object* v : member_views_of(*the_work_part(c), o->tag)) list.push_back(v->tag);
    if (!hand_out_tags(list, views)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(list.size());
    c.out("count", *count);
    return c.finish(0);
}

int UF_DRAW_ask_view_of_drawing(tag_t drawing, tag_t* view)
{
    Call c("UF_DRAW_ask_view_of_drawing");
    c.in_tag("drawing", drawing);
    if (!c.proceed()) return c.status();
    if (view == nullptr) return c.finish(NX_status_null_argument);
    *view = NULL_TAG;
    int status = 0;
    Object* o = alive_of_type(drawing, UF_drawing_type, &status);
    if (o == nullptr) return c.finish(status);
    // An asking call that can add to the store: the first request for a drawing makes its view,
    // later ones return the same tag. The drawing may be in any part, since the work part is not
    // consulted.
    const Object* sheet = sheet_view_of(*o);
    if (sheet == nullptr) return c.finish(NX_status_tags_exhausted);
    *view = sheet->tag;
    c.out_tag("view", *view);
    return c.finish(0);
}

int UF_DRAW_rename_drawing(tag_t drawing, const char* new_name)
{
    Call c("UF_DRAW_rename_drawing");
    c.in_tag("drawing", drawing).in_text("new_name", new_name);
    if (!c.proceed()) return c.status();
    if (new_name == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    Object* o = alive_of_type(drawing, UF_drawing_type, &status);
    if (o == nullptr) return c.finish(status);
    if (const int refused = check_name(new_name); refused != 0) return c.finish(refused);
    // The name must be unique in the drawing's own part, which need not be the work part.
    Part* part = find_part(store(), o->part);
    if (part == nullptr) return c.finish(NX_status_bad_tag);
    const Object* other = drawing_named(*part, new_name);
    // Finding the drawing itself is no clash, so renaming "A" to "A" succeeds, while the name of
    // another drawing in the part is refused.
    if (new_name[0] == '\0' || (other != nullptr && other != o))
        return c.finish(NX_status_bad_value);
    // The drawing is renamed first, as the view's name is built from it. A drawing without a sheet
    // view yet needs nothing more: sheet_view_of takes the name in force when it makes one.
    o->name = new_name;
    // Its sheet view is named after it; what names the view by "<old>@0" finds it no more.
    if (Object* sheet = find_object(store(), o->sheet_view))
        sheet->name = o->name + NX_SHEET_VIEW_SUFFIX;
    mark_modified(store(), *o);
    return c.finish(0);
}
