// Objects erased from views, made dependent on a view, and view-dependent edits of curves, by the
// view's name in the work part: a model view (the work view for ""), or a drawing's sheet view
// "<drawing>@0". Erasures are kept with the edits, as full-length hidden edits, in the order made.
#include "platform/nx/nx_uf_views.h"

#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/view_edit_rules.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace nx;

namespace {

// The view of the name, or null with the call finished: NX_VIEW_STATUS_BAD_NAME for a character
// no view name takes, NX_VIEW_STATUS_NO_VIEW for none of the name.
Object* named_view(Call& c, const char* name)
{
    if (name == nullptr) return c.finish(NX_status_null_argument), nullptr;
    Part* part = the_work_part(c);
    if (part == nullptr) return nullptr;
    const std::string text = name;
    if (!std::all_of(text.begin(), text.end(), view_name_character))
        return c.finish(NX_VIEW_STATUS_BAD_NAME), nullptr;
    Object* view = text.empty() ? work_view_object(*part) : view_key_named(*part, text);
    if (view == nullptr) c.finish(NX_VIEW_STATUS_NO_VIEW);
    return view;
}

// The alive displayable object of the view's part, or null with the call finished (a type
// nothing displays: NX_VIEW_STATUS_NOT_ERASABLE).
Object* edited_object(Call& c, const Object& view, tag_t tag)
{
    int status = 0;
    Object* o = alive(tag, &status);
    if (o == nullptr) return c.finish(status), nullptr;
    const Nx_Type_Entry* entry = nx_find_type(o->type, o->subtype);
    if (entry == nullptr || !entry->displayable || o->type == UF_view_type ||
        o->type == UF_drawing_type)
        return c.finish(NX_VIEW_STATUS_NOT_ERASABLE), nullptr;
    if (o->part != view.part) return c.finish(NX_status_bad_value), nullptr;
    return o;
}

} // namespace

int uc6400(const char* view_name, tag_t object)
{
    Call c("uc6400");
    c.in_text("view", view_name).in_tag("object", object);
    if (!c.proceed()) return c.status();
    const Object* view = named_view(c, view_name);
    if (view == nullptr) return c.status();
    Object* o = edited_object(c, *view, object);
    if (o == nullptr) return c.status();
    if (!erased_in(*o, view->tag)) {
        View_Edit erase;
        erase.view = view->tag;
        erase.erased = true;
        erase.font = NX_FONT_INVISIBLE;
        o->view_edits.push_back(erase);
        mark_modified(store(), *o);
    }
    return c.finish(0);
}

int uc6402(const char* view_name, tag_t object)
{
    Call c("uc6402");
    c.in_text("view", view_name).in_tag("object", object);
    if (!c.proceed()) return c.status();
    const Object* view = named_view(c, view_name);
    if (view == nullptr) return c.status();
    // A drawing stands for its sheet view: what depends on it is drawn on the sheet only.
    if (view->type != UF_view_type && view->type != UF_drawing_type)
        return c.finish(NX_status_wrong_type);
    Object* o = edited_object(c, *view, object);
    if (o == nullptr) return c.status();
    o->view = view->tag;
    mark_modified(store(), *o);
    return c.finish(0);
}

int uc6406(const char* view_name, tag_t object, const double parameters[2], int colour, int font,
           int width)
{
    Call c("uc6406");
    c.in_text("view", view_name).in_tag("object", object);
    c.in("parameters", parameters, parameters != nullptr ? 2 : 0);
    c.in("colour", colour).in("font", font).in("width", width);
    if (!c.proceed()) return c.status();
    if (parameters == nullptr) return c.finish(NX_status_null_argument);
    const Object* view = named_view(c, view_name);
    if (view == nullptr) return c.status();
    Object* o = edited_object(c, *view, object);
    if (o == nullptr) return c.status();
    if (!edit_curve_type(*o)) return c.finish(NX_status_wrong_type);
    if (!valid_edit_range(parameters[0], parameters[1]) || !valid_edit_style(colour, font, width))
        return c.finish(NX_status_bad_value);
    View_Edit edit;
    edit.view = view->tag;
    edit.start = parameters[0];
    edit.end = parameters[1];
    edit.color = colour;
    edit.font = font;
    edit.width = width;
    o->view_edits.push_back(edit);
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_VIEW_ask_vde_data(tag_t object, int* count, UF_VIEW_vde_data_p_t* edits)
{
    Call c("UF_VIEW_ask_vde_data");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (count == nullptr || edits == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *edits = nullptr;
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    std::vector<UF_VIEW_vde_data_s> found;
    for (const View_Edit& e : o->view_edits) {
        if (alive_object(store(), e.view) == nullptr) continue; // its view is gone
        found.push_back({e.view, e.start, e.end, e.color, e.font, e.width});
    }
    if (!found.empty()) {
        void* block = allocate(found.size() * sizeof(UF_VIEW_vde_data_s));
        if (block == nullptr) return c.finish(NX_status_no_memory);
        *edits = static_cast<UF_VIEW_vde_data_p_t>(block);
        std::memcpy(block, found.data(), found.size() * sizeof(UF_VIEW_vde_data_s));
    }
    *count = static_cast<int>(found.size());
    c.out("count", *count);
    return c.finish(0);
}
