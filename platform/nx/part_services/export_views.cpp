/*
 * Walks the target's objects once, follows each object occurrence to its prototype and appends the
 * prototype's edits for the view, retagged for the copy.
 */
#include "platform/nx/part_services/export_views.h"

namespace nx {

void carry_view_to_occurrences(Store& store, Part& target, const Object& view, tag_t copy)
{
    for (tag_t t : target.objects) {
        Object* o = alive_object(store, t);
        if (o == nullptr || !o->occurrence || o->type == UF_component_type) continue;
        const Object* prototype = find_object(store, o->prototype);
        if (prototype == nullptr || prototype->part != view.part) continue;
        for (const View_Edit& edit : prototype->view_edits) {
            if (edit.view != view.tag) continue;
            // Retags a copy, so the prototype's own edit keeps the tag of the original view.
            View_Edit carried = edit;
            carried.view = copy;
            o->view_edits.push_back(carried);
        }
    }
}

} // namespace nx
