// Feature sets: features whose members are their parent features, as NX groups features.
#include "platform/nx/nx_uf_form_reading.h"

#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <vector>

using namespace nx;

namespace {

// Alive features of the work part, each once, at least one.
bool valid_members(const tag_t* members, int count, tag_t part)
{
    if (count < 1 || members == nullptr) return false;
    for (int i = 0; i < count; ++i) {
        const Object* o = alive_object(store(), members[i]);
        if (o == nullptr || o->type != UF_feature_type || o->part != part) return false;
        if (std::find(members, members + i, members[i]) != members + i) return false;
    }
    return true;
}

} // namespace

int nx_create_feature_set(const tag_t* members, int count, tag_t* set)
{
    Call c("nx_create_feature_set");
    c.in("count", count);
    if (members != nullptr)
        for (int i = 0; i < count; ++i) c.in_tag("member", members[i]);
    if (!c.proceed()) return c.status();
    if (set == nullptr) return c.finish(NX_status_null_argument);
    *set = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (!valid_members(members, count, part->tag)) return c.finish(NX_status_bad_value);
    // A feature's inputs that are features are its parents; a set keeps no objects or body.
    Nx_Feature_Spec spec;
    spec.kind = NX_FEATURE_SET;
    spec.inputs = members;
    spec.input_count = count;
    const int status = nx_create_feature(&spec, set);
    if (status == 0) c.out_tag("set", *set);
    return c.finish(status);
}
