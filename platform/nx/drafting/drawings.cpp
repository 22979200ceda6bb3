// The drawings of the work part, the current drawing, the layer visibility of views as 256
// flags and the display settings of model views.
#include "platform/nx/drafting/drawings.h"

#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/view_display.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>
#include <cstring>

namespace nx {

std::vector<tag_t> drawings_of(Part& part)
{
    std::vector<tag_t> alive;
    for (tag_t t : objects_of_type(part, UF_drawing_type, NX_drawing_subtype, false))
        if (const Object* o = alive_object(store(), t); o != nullptr && o->part == part.tag)
            alive.push_back(t);
    return alive;
}

Object* drawing_named(Part& part, const std::string& name)
{
    for (tag_t t : drawings_of(part))
        if (Object* o = alive_object(store(), t); o->name == name) return o;
    return nullptr;
}

Object* current_drawing(Part& part)
{
    Object* o = alive_object(store(), part.current_drawing);
    return o != nullptr && o->type == UF_drawing_type && o->part == part.tag ? o : nullptr;
}

std::vector<int>* view_layers(Part& part, const std::string& name, Object** owner)
{
    Object* o = nullptr;
    const std::string suffix = NX_SHEET_VIEW_SUFFIX;
    if (name.empty())
        o = work_view_object(part);
    else if (name.size() > suffix.size() && name.ends_with(suffix))
        o = drawing_named(part, name.substr(0, name.size() - suffix.size()));
    if (o == nullptr) o = model_view_named(part, name);
    *owner = o;
    return o == nullptr ? nullptr : &o->layers;
}

} // namespace nx

using namespace nx;

namespace {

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
    part.current_drawing = drawing.tag;
    part.display_state = NX_DISPLAY_STATE_DRAWING;
    return 0;
}

// The shown layers as flags, one per layer.
void layers_to_flags(const std::vector<int>& layers, int flags[NX_LAYER_MAX])
{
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
    if (o->part != part->tag) return c.finish(NX_status_wrong_type);
    return c.finish(open_drawing(*part, *o));
}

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
    if (flags != nullptr && mode == NX_VIEW_LAYERS_FROM_FLAGS) c.in("flags", flags, NX_LAYER_MAX);
    if (!c.proceed()) return c.status();
    if (view == nullptr) return c.finish(NX_status_null_argument);
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    Object* owner = nullptr;
    std::vector<int>* layers = view_layers(*part, view, &owner);
    if (layers == nullptr) return c.finish(NX_status_not_found);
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
    if (display != nullptr) journal_display(c, false, *display);
    if (!c.proceed()) return c.status();
    if (display == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    Object* o = alive_of_type(view, UF_view_type, &status);
    if (o == nullptr) return c.finish(status);
    if (!valid_view_display(*display)) return c.finish(NX_status_bad_value);
    o->view_display = *display;
    mark_modified(store(), *o);
    return c.finish(0);
}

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
    if (name[0] == '\0' || drawing_named(*part, name) != nullptr)
        return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_drawing_type, NX_drawing_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->name = name;
    for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer) o->layers.push_back(layer);
    *drawing = o->tag;
    c.out_tag("drawing", *drawing);
    return c.finish(0);
}
