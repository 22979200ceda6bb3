// The feature of an object and the features related to a feature, found among the alive
// features of its part in creation order: a feature's parents are the features its inputs and
// reference parents stand for, kept as they were when a creator made it.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/features/feature_references.h"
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

// The first alive feature made before `before` (any when null) for which made holds.
template <typename Made>
const Object* first_feature(const std::vector<const Object*>& features, const Object* before,
                            Made made)
{
    for (const Object* f : features) {
        if (before != nullptr && f->order >= before->order) break;
        if (made(*f)) return f;
    }
    return nullptr;
}

// The feature whose faces (edges) carry the label of the face or edge, made before the feature.
const Object* labelling_feature(const std::vector<const Object*>& features, const Object& feature,
                                const Object& topology)
{
    const bool face = topology.subtype == UF_solid_face_subtype;
    return first_feature(features, &feature, [&](const Object& g) {
        const std::vector<int>& labels = face ? g.model.face_labels : g.model.edge_labels;
        return std::find(labels.begin(), labels.end(), topology.label) != labels.end();
    });
}

const Object* input_feature(const std::vector<const Object*>& features, const Object& feature,
                            tag_t input)
{
    // A body a Boolean used up is gone, yet still stands for the feature that made it.
    const Object* o = find_object(store(), input);
    if (o == nullptr || (o->status != UF_OBJ_ALIVE && o->type != UF_solid_type)) return nullptr;
    if (o->type == UF_feature_type) return o->status == UF_OBJ_ALIVE ? o : nullptr;
    if (const Object* f = first_feature(features, nullptr,
                                        [&](const Object& g) { return holds(g.links, input); }))
        return f;
    if (is_topology(*o) && o->label > 0)
        if (const Object* f = labelling_feature(features, feature, *o)) return f;
    const bool body = o->type == UF_solid_type && o->subtype == UF_solid_body_subtype;
    const tag_t of = body ? o->tag : o->body;
    if (of == NULL_TAG) return nullptr;
    const Object* last = nullptr;
    for (const Object* g : features) {
        if (g->order >= feature.order) break;
        if (g->reference == of || holds(g->links, of)) last = g;
    }
    return last;
}

std::vector<tag_t> features_of_inputs(const std::vector<const Object*>& features,
                                      const Object& feature)
{
    std::vector<tag_t> inputs = feature.inputs;
    if (feature.model.modelled)
        for (const Feature_Parent& p : feature.parents) inputs.push_back(p.parent);
    std::vector<tag_t> parents;
    for (tag_t t : inputs) {
        const Object* p = input_feature(features, feature, t);
        if (p != nullptr && p->tag != feature.tag && !holds(parents, p->tag))
            parents.push_back(p->tag);
    }
    return parents;
}

// A Boolean of two bodies is a child of its tool's feature only: the target body carries on as
// the result and is known by the Boolean's "Target Body" reference, so the feature that made it
// stays free of the Boolean (the reader takes such a feature for the body's final target).
// Suppression follows inputs, not these relatives, so the Boolean still goes with its target.
// A feature as data keeps the parents it was given.
void drop_boolean_target(const std::vector<const Object*>& features, const Object& feature,
                         std::vector<tag_t>* parents)
{
    // A reopened part's Boolean may not have its used-up tool back among its inputs yet.
    if (feature.text != NX_FEATURE_BOOLEAN || !feature.model.modelled || feature.inputs.empty())
        return;
    const Object* target = input_feature(features, feature, feature.inputs[0]);
    const Object* tool =
        feature.inputs.size() > 1 ? input_feature(features, feature, feature.inputs[1]) : nullptr;
    if (target == nullptr || target == tool) return;
    parents->erase(std::remove(parents->begin(), parents->end(), target->tag), parents->end());
}

// A feature's parents: those kept when it was made (its inputs may be gone since), else those
// its inputs stand for now; alive ones only. Then the mirror sets that made it: a set has its
// members as children.
std::vector<tag_t> parents_of(const std::vector<const Object*>& features,
                              const std::vector<const Object*>& mirror_sets, const Object& feature)
{
    std::vector<tag_t> parents;
    if (!feature.model.made_parents_kept) {
        parents = features_of_inputs(features, feature);
    } else {
        for (tag_t t : feature.model.made_parents)
            if (alive_object(store(), t) != nullptr && t != feature.tag) parents.push_back(t);
    }
    drop_boolean_target(features, feature, &parents);
    for (const Object* set : mirror_sets)
        if (set->tag != feature.tag && holds(set->links, feature.tag) && !holds(parents, set->tag))
            parents.push_back(set->tag);
    return parents;
}

// The feature's parents and its children (the alive features that have it as a parent, in
// creation order).
void relatives(const Object& feature, std::vector<tag_t>* parents, std::vector<tag_t>* children)
{
    const std::vector<const Object*> features = features_of_part(feature);
    std::vector<const Object*> sets;
    for (const Object* f : features)
        if (f->text == NX_FEATURE_MIRROR_SET) sets.push_back(f);
    *parents = parents_of(features, sets, feature);
    for (const Object* f : features)
        if (f->tag != feature.tag && holds(parents_of(features, sets, *f), feature.tag))
            children->push_back(f->tag);
}

} // namespace

const Object* nx::feature_of_input(const Object& feature, tag_t input)
{
    return input_feature(features_of_part(feature), feature, input);
}

std::vector<tag_t> nx::input_features(const Object& feature)
{
    return features_of_inputs(features_of_part(feature), feature);
}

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
