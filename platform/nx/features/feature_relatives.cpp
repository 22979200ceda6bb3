// The feature of an object and the features related to a feature, found among the alive
// features of its part in creation order.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>

using namespace nx;

namespace {

bool holds(const std::vector<tag_t>& list, tag_t tag)
{
    return std::find(list.begin(), list.end(), tag) != list.end();
}

// The alive features of the object's part, in creation order.
std::vector<const Object*> features_of_part(const Object& object)
{
    std::vector<const Object*> features;
    Part* part = find_part(store(), object.part);
    if (part == nullptr) return features;
    for (tag_t t : objects_of_type(*part, UF_feature_type, NX_feature_subtype, false))
        if (const Object* f = alive_object(store(), t)) features.push_back(f);
    return features;
}

// The feature's parents (alive feature inputs, each once, in order) and children.
void relatives(const Object& feature, std::vector<tag_t>* parents, std::vector<tag_t>* children)
{
    for (tag_t t : feature.inputs) {
        const Object* o = alive_object(store(), t);
        if (o != nullptr && o->type == UF_feature_type && !holds(*parents, t))
            parents->push_back(t);
    }
    for (const Object* f : features_of_part(feature))
        if (f->tag != feature.tag && holds(f->inputs, feature.tag)) children->push_back(f->tag);
}

} // namespace

int UF_MODL_ask_object_feat(tag_t object, tag_t* feature)
{
    Call c("UF_MODL_ask_object_feat");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (feature == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    if (o->type == NX_part_type) return c.finish(NX_status_wrong_type);
    *feature = NULL_TAG;
    for (const Object* f : features_of_part(*o))
        if (holds(f->links, object)) {
            *feature = f->tag;
            break;
        }
    c.out_tag("feature", *feature);
    return c.finish(0);
}

int UF_MODL_ask_feat_relatives(tag_t feature, int* num_parents, tag_t** parents, int* num_children,
                               tag_t** children)
{
    Call c("UF_MODL_ask_feat_relatives");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (num_parents == nullptr || parents == nullptr || num_children == nullptr ||
        children == nullptr)
        return c.finish(NX_status_null_argument);
    *num_parents = *num_children = 0;
    *parents = *children = nullptr;
    int status = 0;
    const Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f == nullptr) return c.finish(status);
    std::vector<tag_t> up, down;
    relatives(*f, &up, &down);
    if (!hand_out_tags(up, parents)) return c.finish(NX_status_no_memory);
    if (!hand_out_tags(down, children)) {
        UF_free(*parents);
        *parents = nullptr;
        return c.finish(NX_status_no_memory);
    }
    *num_parents = static_cast<int>(up.size());
    *num_children = static_cast<int>(down.size());
    c.out("parents", *num_parents).out("children", *num_children);
    return c.finish(0);
}
