// What a view shows, listed at once: the mass-property filter keeps only bodies the user sees.
#include "platform/nx/nx_uf_refsets.h"

#include <vector>

#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/store.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/drafting/model_views.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

using namespace nx;

namespace {

// The view object asked for, or the work view's; null with the call finished.
const Object* view_asked(Call& c, tag_t view)
{
    if (view != NULL_TAG) {
        const Object* v = alive_object(store(), view);
        if (v == nullptr || v->type != UF_view_type) c.finish(NX_status_bad_tag);
        return v != nullptr && v->type == UF_view_type ? v : nullptr;
    }
    Part* part = work_part(store());
    if (part == nullptr) {
        c.finish(NX_status_no_work_part);
        return nullptr;
    }
    const Object* work = work_view_object(*part);
    if (work == nullptr) c.finish(NX_status_not_found);
    return work;
}

std::vector<tag_t> shown_objects(const Object& sheet_or_view)
{
    const Object& view = view_key(sheet_or_view);
    std::vector<tag_t> shown;
    const Part* part = find_part(store(), view.part);
    if (part == nullptr) return shown;
    for (const tag_t tag : part->objects) {
        const Object* o = find_object(store(), tag);
        if (o != nullptr && view_shows(view, *o)) shown.push_back(tag);
    }
    return shown;
}

} // namespace

int UF_VIEW_ask_visible_objects(tag_t view, int* visible_count, tag_t** visible, int* clipped_count,
                                tag_t** clipped)
{
    Call c("UF_VIEW_ask_visible_objects");
    c.in_tag("view", view);
    if (!c.proceed()) return c.status();
    if (visible_count == nullptr || visible == nullptr || clipped_count == nullptr ||
        clipped == nullptr)
        return c.finish(NX_status_null_argument);
    *visible_count = *clipped_count = 0;
    *visible = *clipped = nullptr;
    const Object* v = view_asked(c, view);
    if (v == nullptr) return c.status();
    const std::vector<tag_t> shown = shown_objects(*v);
    if (!hand_out_tags(shown, visible)) return c.finish(NX_status_no_memory);
    *visible_count = static_cast<int>(shown.size());
    c.out("visible", *visible_count).out("clipped", 0);
    return c.finish(0);
}

int UF_OBJ_ask_owning_part(tag_t object, tag_t* part)
{
    Call c("UF_OBJ_ask_owning_part");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (part == nullptr) return c.finish(NX_status_null_argument);
    *part = NULL_TAG;
    const Object* o = alive_object(store(), object);
    if (o == nullptr) return c.finish(NX_status_bad_tag);
    *part = o->part;
    c.out_tag("part", *part);
    return c.finish(0);
}
