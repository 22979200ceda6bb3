// UF_ASSEM_ask_hidden_comps and UF_ASSEM_ask_parent_component: the part occurrences hidden in a
// model view (as HideComponentBuilder hides them, kept by the part file's occurrence_hidden
// records) and a part occurrence's parent, from the occurrences the loader built.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace nx;

namespace {

Store& store()
{
    return session()->store;
}

// Accepts null, so the result of alive_object can be passed straight in; both conditions are
// needed because other objects can be occurrences too.
bool is_part_occurrence(const Object* o)
{
    return o != nullptr && o->occurrence && o->type == UF_component_type;
}

} // namespace

int UF_ASSEM_ask_hidden_comps(tag_t view, int* count, tag_t** components)
{
    Call c("UF_ASSEM_ask_hidden_comps");
    c.in_tag("view", view);
    // Both outputs are cleared before the first return, so a refused call leaves a zero count and
    // a null list, not the caller's old values.
    if (count != nullptr) *count = 0;
    if (components != nullptr) *components = nullptr;
    if (!c.proceed()) return c.status();
    if (count == nullptr || components == nullptr) return c.finish(NX_status_null_argument);
    const Object* v = alive_object(store(), view);
    if (v == nullptr || v->type != UF_view_type) return c.finish(NX_status_bad_tag);
    // The search covers the objects of the part that holds the view, so a component of another
    // part is not reported even if it names this view.
    const Part* part = find_part(store(), v->part);
    if (part == nullptr) return c.finish(NX_status_bad_tag);
    std::vector<tag_t> hidden;
    for (tag_t t : part->objects) {
        const Object* o = alive_object(store(), t);
        // The occurrence test stands first because it also rejects null, before hidden_views is
        // read.
        if (is_part_occurrence(o) && std::find(o->hidden_views.begin(), o->hidden_views.end(),
                                               view) != o->hidden_views.end())
            hidden.push_back(t);
    }
    // The count is written after the list has been handed out; when memory runs out it still reads
    // 0.
    if (!hand_out_tags(hidden, components)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(hidden.size());
    c.out("count", *count);
    for (tag_t t : hidden) c.out_tag("component", t);
    return c.finish(0);
}

int UF_ASSEM_ask_parent_component(tag_t component, tag_t* parent)
{
    Call c("UF_ASSEM_ask_parent_component");
    c.in_tag("component", component);
    if (parent != nullptr) *parent = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (parent == nullptr) return c.finish(NX_status_null_argument);
    const Object* o = alive_object(store(), component);
    // A component whose recorded parent is no longer alive, or that has none, gets NULL_TAG with
    // status 0; a tag that is no part occurrence is an error.
    if (!is_part_occurrence(o)) return c.finish(NX_status_bad_tag);
    *parent =
        alive_object(store(), o->parent_occurrence) == nullptr ? NULL_TAG : o->parent_occurrence;
    c.out_tag("parent", *parent);
    return c.finish(0);
}
