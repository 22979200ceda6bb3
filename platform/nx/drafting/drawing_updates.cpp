// Drawings brought up to date: whether a drawing is out of date (a change of what views show
// after its views' last update), the update of its views, and the auto update flag of views.
#include "platform/nx/core/call.h"
#include "platform/nx/core/store.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/objects/access.h"

using namespace nx;

namespace {

// The alive drawing of the tag in a loaded part, or null with the call finished.
Object* drawing_of(Call& c, tag_t tag, Part** part)
{
    int status = 0;
    Object* o = alive_of_type(tag, UF_drawing_type, &status);
    if (o == nullptr) {
        c.finish(status);
        return nullptr;
    }
    *part = find_part(store(), o->part);
    // An alive object does not guarantee a part that can be found, so the two are checked apart.
    // On a null return *part may itself be null, and the caller must not use it.
    if (*part == nullptr) c.finish(NX_status_bad_tag);
    return *part == nullptr ? nullptr : o;
}

// Takes a view of any part: unlike drawing_of it looks up no part. On null the call is already
// finished with the status of alive_of_type, so callers just return c.status().
Object* view_of(Call& c, tag_t tag)
{
    int status = 0;
    Object* o = alive_of_type(tag, UF_view_type, &status);
    if (o == nullptr) c.finish(status);
    return o;
}

} // namespace

int UF_DRAW_is_object_out_of_date(tag_t object, logical* out_of_date)
{
    Call c("UF_DRAW_is_object_out_of_date");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (out_of_date == nullptr) return c.finish(NX_status_null_argument);
    *out_of_date = 0;
    Part* part = nullptr;
    const Object* o = drawing_of(c, object, &part);
    if (o == nullptr) return c.status();
    // Two counters are compared, no view is looked at. With model_changes at 5 and a stamp of 3
    // the drawing is out of date; UF_DRF_update_views sets the stamp to 5 and the next answer is
    // 0.
    bool answer = part->model_changes > o->model_stamp;
    // An injected fault of the answer kind replaces the computed answer and not the status: code 0
    // forces "up to date", another code "out of date", and the call still returns 0.
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::answer)
        answer = f->code != 0;
    *out_of_date = answer ? 1 : 0;
    c.out("out_of_date", answer ? 1 : 0);
    return c.finish(0);
}

int UF_DRF_update_views(const char* drawing, int option, int* updated)
{
    Call c("UF_DRF_update_views");
    c.in_text("drawing", drawing).in("option", option);
    if (!c.proceed()) return c.status();
    if (drawing == nullptr || updated == nullptr) return c.finish(NX_status_null_argument);
    *updated = 0;
    // *updated is already 0 here, so a refused option, a part that is not there or an unknown name
    // each leave the caller with 0.
    if (option != NX_DRF_UPDATE_ALL_VIEWS) return c.finish(NX_status_bad_value);
    Part* part = the_work_part(c);
    if (part == nullptr) return c.status();
    Object* o = drawing_named(*part, drawing);
    if (o == nullptr) return c.finish(NX_status_not_found);
    // The count is copied, not stepped, so one update catches up with however many changes came
    // since the last. The drawing is looked up in the work part by its exact name.
    o->model_stamp = part->model_changes;
    mark_modified(store(), *o);
    *updated = 1;
    c.out("updated", *updated);
    return c.finish(0);
}

int UF_DRAW_ask_auto_update(tag_t view, logical* auto_update)
{
    Call c("UF_DRAW_ask_auto_update");
    c.in_tag("view", view);
    if (!c.proceed()) return c.status();
    if (auto_update == nullptr) return c.finish(NX_status_null_argument);
    *auto_update = 0;
    const Object* o = view_of(c, view);
    if (o == nullptr) return c.status();
    *auto_update = o->view_display.auto_update != 0 ? 1 : 0;
    c.out("auto_update", *auto_update);
    return c.finish(0);
}

int UF_DRAW_set_auto_update(tag_t view, logical auto_update)
{
    Call c("UF_DRAW_set_auto_update");
    c.in_tag("view", view).in("auto_update", auto_update);
    if (!c.proceed()) return c.status();
    Object* o = view_of(c, view);
    if (o == nullptr) return c.status();
    // Kept as 0 or 1 whatever the caller passes: 7 is stored as 1.
    o->view_display.auto_update = auto_update != 0 ? 1 : 0;
    mark_modified(store(), *o);
    return c.finish(0);
}
