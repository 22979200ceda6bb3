// Feature sets as the history reader asks them: the instance set a member copy belongs to and the
// set's members in order, the names members answer, mirror sets (made by a fixture of ours: the
// features mirrored and the member features the mirror made), and the sets a feature belongs to.
#include "platform/nx/nx_uf_history.h"

#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/features/feature_tools.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>
#include <set>

using namespace nx;

namespace {

bool is_instance_set(const Object& f)
{
    return f.type == UF_feature_type &&
           (f.text == NX_FEATURE_CIRCULAR_ISET || f.text == NX_FEATURE_LINEAR_ISET);
}

bool is_mirror_set(const Object& f)
{
    return f.type == UF_feature_type && f.text == NX_FEATURE_MIRROR_SET;
}

// The instance set whose member the feature is: the alive set its one input names, or null.
const Object* set_of_instance(const Object& f)
{
    if (f.type != UF_feature_type || f.text != NX_FEATURE_INSTANCE || f.inputs.empty())
        return nullptr;
    const Object* set = alive_object(store(), f.inputs[0]);
    return set != nullptr && is_instance_set(*set) ? set : nullptr;
}

// The set's alive members in creation order: an instance set's copies, a mirror set's features.
std::vector<tag_t> members_of(const Object& set)
{
    std::vector<tag_t> members;
    if (is_mirror_set(set)) {
        for (tag_t t : set.links)
            if (const Object* m = alive_object(store(), t);
                m != nullptr && m->type == UF_feature_type)
                members.push_back(t);
        return members;
    }
    for (const Object* f : alive_features_of_part(set.part))
        if (set_of_instance(*f) == &set) members.push_back(f->tag);
    return members;
}

// The alive features the mirror set mirrors, in the order given.
std::vector<tag_t> mirrored_of(const Object& set)
{
    std::vector<tag_t> mirrored;
    for (tag_t t : set.inputs)
        if (const Object* m = alive_object(store(), t); m != nullptr && m->type == UF_feature_type)
            mirrored.push_back(t);
    return mirrored;
}

// The alive feature, or null with the call finished.
const Object* feature_of(Call& c, tag_t feature)
{
    int status = 0;
    const Object* o = alive_of_type(feature, UF_feature_type, &status);
    if (o == nullptr) c.finish(status);
    return o;
}

// The set's tags handed out as the calls give them: an array (null for none) and its count.
int hand_out(Call& c, const std::vector<tag_t>& tags, tag_t** out, int* count)
{
    if (!hand_out_tags(tags, out)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(tags.size());
    c.out("count", *count);
    return c.finish(0);
}

} // namespace

bool nx::instance_name_prefix(const Object& feature, std::string* prefix, const Object** master)
{
    const Object* set = set_of_instance(feature);
    const Object* m = alive_object(store(), feature.master);
    if (set == nullptr || m == nullptr || m->type != UF_feature_type || m->master != NULL_TAG)
        return false;
    const std::vector<tag_t> members = members_of(*set);
    const auto at = std::find(members.begin(), members.end(), feature.tag);
    if (at == members.end()) return false;
    *prefix = std::string(NX_FEATURE_INSTANCE) + "[" + std::to_string(at - members.begin()) + "](" +
              std::to_string(feature.id) + ")/";
    *master = m;
    return true;
}

int UF_MODL_ask_instance_iset(tag_t instance, tag_t* iset)
{
    Call c("UF_MODL_ask_instance_iset");
    c.in_tag("instance", instance);
    if (!c.proceed()) return c.status();
    if (iset == nullptr) return c.finish(NX_status_null_argument);
    *iset = NULL_TAG;
    const Object* f = feature_of(c, instance);
    if (f == nullptr) return c.status();
    if (f->text != NX_FEATURE_INSTANCE) return c.finish(NX_status_wrong_type);
    // An instance made as data, or one whose set was deleted, belongs to no set.
    const Object* set = set_of_instance(*f);
    if (set == nullptr) return c.finish(NX_status_not_found);
    *iset = set->tag;
    c.out_tag("iset", *iset);
    return c.finish(0);
}

int UF_MODL_ask_instance(tag_t iset, uf_list_p_t* instances)
{
    Call c("UF_MODL_ask_instance");
    c.in_tag("iset", iset);
    if (!c.proceed()) return c.status();
    if (instances == nullptr) return c.finish(NX_status_null_argument);
    *instances = nullptr;
    const Object* set = feature_of(c, iset);
    if (set == nullptr) return c.status();
    if (!is_instance_set(*set)) return c.finish(NX_status_wrong_type);
    const std::vector<tag_t> members = members_of(*set);
    *instances = new_object_list(members);
    if (*instances == nullptr) return c.finish(NX_status_no_memory);
    c.out("count", static_cast<int>(members.size()));
    return c.finish(0);
}

int UF_MODL_ask_features_of_mirror_set(tag_t set, tag_t** features, int* count)
{
    Call c("UF_MODL_ask_features_of_mirror_set");
    c.in_tag("set", set);
    if (!c.proceed()) return c.status();
    if (features == nullptr || count == nullptr) return c.finish(NX_status_null_argument);
    *features = nullptr;
    *count = 0;
    const Object* s = feature_of(c, set);
    if (s == nullptr) return c.status();
    if (!is_mirror_set(*s)) return c.finish(NX_status_wrong_type);
    return hand_out(c, mirrored_of(*s), features, count);
}

int UF_MODL_ask_all_members_of_set(tag_t set, tag_t** members, int* count)
{
    Call c("UF_MODL_ask_all_members_of_set");
    c.in_tag("set", set);
    if (!c.proceed()) return c.status();
    if (members == nullptr || count == nullptr) return c.finish(NX_status_null_argument);
    *members = nullptr;
    *count = 0;
    const Object* s = feature_of(c, set);
    if (s == nullptr) return c.status();
    if (!is_mirror_set(*s) && !is_instance_set(*s)) return c.finish(NX_status_wrong_type);
    return hand_out(c, members_of(*s), members, count);
}

int UF_MODL_ask_sets_of_member(tag_t member, tag_t** sets, int* count)
{
    Call c("UF_MODL_ask_sets_of_member");
    c.in_tag("member", member);
    if (!c.proceed()) return c.status();
    if (sets == nullptr || count == nullptr) return c.finish(NX_status_null_argument);
    *sets = nullptr;
    *count = 0;
    const Object* f = feature_of(c, member);
    if (f == nullptr) return c.status();
    std::vector<tag_t> found;
    for (const Object* s : alive_features_of_part(f->part)) {
        const bool holds = (is_mirror_set(*s) && std::find(s->links.begin(), s->links.end(),
                                                           member) != s->links.end()) ||
                           (is_instance_set(*s) && set_of_instance(*f) == s);
        if (holds) found.push_back(s->tag);
    }
    return hand_out(c, found, sets, count);
}

namespace {

// The features of a new mirror set: each an alive feature of the part that is no set, of one
// solid body (*body), each once over both lists, the members made after every mirrored one. 0 or
// the status that refuses them.
int set_features(const Part& part, const tag_t* mirrored, int mirrored_count, const tag_t* members,
                 int member_count, tag_t* body)
{
    std::set<tag_t> seen;
    *body = NULL_TAG;
    const auto check = [&](tag_t t) {
        const Object* f = alive_object(store(), t);
        if (f == nullptr) return NX_status_bad_tag;
        if (f->type != UF_feature_type || f->part != part.tag || is_mirror_set(*f) ||
            is_instance_set(*f))
            return NX_status_wrong_type;
        const Object* b = alive_object(store(), f->reference);
        if (b == nullptr || b->type != UF_solid_type || (*body != NULL_TAG && b->tag != *body))
            return NX_status_wrong_type;
        if (!seen.insert(t).second) return NX_status_bad_value;
        *body = b->tag;
        return 0;
    };
    std::size_t last_mirrored = 0;
    for (int i = 0; i < mirrored_count; ++i) {
        if (int status = check(mirrored[i])) return status;
        last_mirrored = std::max(last_mirrored, alive_object(store(), mirrored[i])->order);
    }
    for (int i = 0; i < member_count; ++i) {
        if (int status = check(members[i])) return status;
        // Members are made from what they mirror: a member made before would build on itself.
        if (alive_object(store(), members[i])->order < last_mirrored) return NX_status_bad_value;
    }
    return 0;
}

} // namespace

int nx_create_mirror_set(const tag_t* mirrored, int mirrored_count, const tag_t* members,
                         int member_count, tag_t* set)
{
    Call c("nx_create_mirror_set");
    c.in("mirrored", mirrored_count).in("members", member_count);
    if (!c.proceed()) return c.status();
    if (set == nullptr || (mirrored_count > 0 && mirrored == nullptr) ||
        (member_count > 0 && members == nullptr))
        return c.finish(NX_status_null_argument);
    *set = NULL_TAG;
    if (mirrored_count < 1 || member_count < 1) return c.finish(NX_status_bad_value);
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    tag_t body = NULL_TAG;
    if (int status = set_features(*part, mirrored, mirrored_count, members, member_count, &body))
        return c.finish(status);
    Object* f = add_object(store(), *part, UF_feature_type, NX_feature_subtype);
    if (f == nullptr) return c.finish(NX_status_tags_exhausted);
    f->text = NX_FEATURE_MIRROR_SET;
    f->inputs.assign(mirrored, mirrored + mirrored_count);
    f->links.assign(members, members + member_count);
    f->reference = body;
    mark_modified(store(), *f);
    *set = f->tag;
    c.out_tag("set", *set);
    return c.finish(0);
}
