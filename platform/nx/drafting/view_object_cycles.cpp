// The objects of a view by its name, one at a time: what it shows, what depends on it, what is
// erased from it and what has a view-dependent edit in it.
#include "platform/nx/nx_uf_views.h"

#include <algorithm>
#include <string>

#include "platform/nx/core/call.h"
#include "platform/nx/core/view_edit_rules.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/objects/access.h"

using namespace nx;

static_assert(NX_VIEW_OBJECTS_VISIBLE == NX_VIEW_CYCLE_VISIBLE);
static_assert(NX_VIEW_OBJECTS_DEPENDENT == NX_VIEW_CYCLE_DEPENDENT);

namespace {

// The view of the name ("" the work view), or null with the call finished as uc6400's.
const Object* named_view(Call& c, const char* name)
{
    Part* part = the_work_part(c);
    if (part == nullptr) return nullptr;
    const std::string text = name;
    if (!std::all_of(text.begin(), text.end(), view_name_character))
        return c.finish(NX_VIEW_STATUS_BAD_NAME), nullptr;
    const Object* view = text.empty() ? work_view_object(*part) : view_key_named(*part, text);
    if (view == nullptr) c.finish(NX_VIEW_STATUS_NO_VIEW);
    return view;
}

bool modified_in(const Object& o, tag_t view)
{
    return std::any_of(o.view_edits.begin(), o.view_edits.end(),
                       [view](const View_Edit& e) { return e.view == view && !e.erased; });
}

// The next alive object after *object that is erased from (or, modified, edited in) the view.
int cycle_edits(const Object& sheet_or_view, bool modified, tag_t* object)
{
    const Object& view = view_key(sheet_or_view);
    std::size_t from = 0;
    if (const int s = cycle_start(view, *object, &from); s != 0) return s;
    const Part* part = find_part(store(), view.part);
    tag_t next = NULL_TAG;
    for (std::size_t i = from; i < part->objects.size() && next == NULL_TAG; ++i) {
        const Object* o = find_object(store(), part->objects[i]);
        if (o == nullptr || o->status != UF_OBJ_ALIVE) continue;
        if (modified ? modified_in(*o, view.tag) : erased_in(*o, view.tag)) next = o->tag;
    }
    *object = next;
    return 0;
}

} // namespace

int uc6457(const char* view_name, int mode, tag_t* object)
{
    Call c("uc6457");
    c.in_text("view", view_name).in("mode", mode);
    c.in_tag("object", object == nullptr ? NULL_TAG : *object);
    if (!c.proceed()) return c.status();
    if (view_name == nullptr || object == nullptr) return c.finish(NX_status_null_argument);
    if (mode < NX_VIEW_OBJECTS_VISIBLE || mode > NX_VIEW_OBJECTS_MODIFIED)
        return c.finish(NX_status_bad_value);
    const Object* view = named_view(c, view_name);
    if (view == nullptr) return c.status();
    tag_t next = *object;
    const int status = mode == NX_VIEW_OBJECTS_ERASED || mode == NX_VIEW_OBJECTS_MODIFIED
                           ? cycle_edits(*view, mode == NX_VIEW_OBJECTS_MODIFIED, &next)
                           : cycle_view(*view, mode, &next);
    if (status != 0) return c.finish(status);
    *object = next;
    c.out_tag("next", next);
    return c.finish(0);
}
