// The order of a part's features: the next one in its history and moving features after
// another, the modelling features applied again in the new order.
#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

using namespace nx;

// Steps through a part's feature history and changes its order. The query finds its place in the
// list from features_in_history, in whichever part owns the feature. The reorder works only in the
// work part: it turns the caller's list into checked tags and leaves the move itself to
// reorder_history.
int UF_MODL_ask_next_feature(tag_t feature, tag_t* next)
{
    Call c("UF_MODL_ask_next_feature");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (next == nullptr) return c.finish(NX_status_null_argument);
    *next = NULL_TAG;
    int status = 0;
    const Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f == nullptr) return c.finish(status);
    const Part* part = find_part(store(), f->part);
    if (part == nullptr) return c.finish(NX_status_bad_tag);
    const std::vector<Object*> history = features_in_history(*part);
    const auto at =
        std::find_if(history.begin(), history.end(), [&](Object* o) { return o->tag == feature; });
    // In a history 11, 12, 13, asking for 12 gives 13, while 13, the last, gives NULL_TAG with
    // status 0.
    if (at != history.end() && at + 1 != history.end()) *next = (*(at + 1))->tag;
    c.out_tag("next", *next);
    return c.finish(0);
}

int UF_MODL_reorder_feature(tag_t target, uf_list_s* features, int method)
{
    Call c("UF_MODL_reorder_feature");
    c.in_tag("target", target).in("method", method);
    if (!c.proceed()) return c.status();
    int status = 0;
    const Object* t = alive_of_type(target, UF_feature_type, &status);
    if (t == nullptr) return c.finish(status);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    int count = 0;
    // The order matters: the list is asked for its count only once it is known to be an object
    // list.
    if (t->part != part->tag || method != UF_MODL_REORDER_AFTER || !known_object_list(features) ||
        UF_MODL_ask_list_count(features, &count) != 0 || count < 1)
        return c.finish(NX_status_bad_value);
    std::vector<tag_t> moved;
    for (int i = 0; i < count; ++i) {
        tag_t m = NULL_TAG;
        UF_MODL_ask_list_item(features, i, &m);
        const Object* o = alive_of_type(m, UF_feature_type, &status);
        if (o == nullptr) return c.finish(status);
        // The target cannot follow itself, and a repeat is refused: 5, 8, 5 stops at the second 5.
        if (o->part != part->tag || m == target ||
            std::find(moved.begin(), moved.end(), m) != moved.end())
            return c.finish(NX_status_reorder_refused);
        moved.push_back(m);
    }
    // Reached only when every item has passed, so a refused item leaves the history untouched.
    return c.finish(reorder_history(*part, target, moved));
}
