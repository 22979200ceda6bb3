// Features as data, as the NX reader asks them: a body's features, a feature's type, name,
// reference parents and suppression state, the promotion feature of a promoted body, and WAVE
// links.
#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/features/feature_tools.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/wave_model.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

using namespace nx;

namespace {

constexpr const char* promotion_kind = "PROMOTION";

// The alive feature, or null with the call finished.
Object* feature_of(Call& c, tag_t feature)
{
    int status = 0;
    Object* o = alive_of_type(feature, UF_feature_type, &status);
    if (o == nullptr) c.finish(status);
    return o;
}

// The alive body object (a solid or a sheet), or null with the call finished.
const Object* body_of(Call& c, tag_t body)
{
    int status = 0;
    const Object* o = alive_of_type(body, UF_solid_type, &status);
    if (o != nullptr && o->subtype != UF_solid_body_subtype)
        o = nullptr, status = NX_status_wrong_type;
    if (o == nullptr) c.finish(status);
    return o;
}

// Whether the active feature used up another feature body as its tool (a Boolean's, a patch's):
// that body's history is then part of the feature's body.
bool uses_up(const Object& f, const Object& input)
{
    const bool two_operands = f.text == NX_FEATURE_BOOLEAN || f.text == NX_FEATURE_PATCH;
    return two_operands && !f.suppressed && input.type == UF_solid_type && !is_topology(input) &&
           input.status != UF_OBJ_ALIVE;
}

// The features of the body in history order, as NX lists a body's history: those whose body it
// is and, through every active Boolean or patch of it, the features of the tool body it used up
// (while the Boolean is suppressed the tool is a body of its own with its own features).
// NX lists a master of an instance set as the set's instance [0]: the member at the original
// place takes the master's position in the body's list and leaves its own.
void masters_as_first_instances(std::vector<tag_t>* features)
{
    for (size_t i = 0; i < features->size();) {
        const Object* f = alive_object(store(), (*features)[i]);
        const auto master = f != nullptr && first_instance(*f)
                                ? std::find(features->begin(), features->begin() + i, f->master)
                                : features->begin() + i;
        if (master == features->begin() + i) {
            ++i;
            continue;
        }
        *master = f->tag;
        features->erase(features->begin() + i);
    }
}

std::vector<tag_t> features_of_body(const Object& body)
{
    std::vector<tag_t> features;
    const Part* part = find_part(store(), body.part);
    if (part == nullptr) return features;
    const std::vector<Object*> history = features_in_history(*part);
    std::set<tag_t> bodies = {body.tag};
    for (bool added = true; added;) {
        added = false;
        for (const Object* f : history) {
            if (bodies.count(f->reference) == 0) continue;
            for (size_t i = 1; i < f->inputs.size(); ++i)
                if (const Object* in = find_object(store(), f->inputs[i]);
                    in != nullptr && uses_up(*f, *in) && bodies.insert(in->tag).second)
                    added = true;
        }
    }
    for (const Object* f : history)
        if (bodies.count(f->reference) != 0) features.push_back(f->tag);
    masters_as_first_instances(&features);
    return features;
}

// A Boolean of bodies is of type "META" and is named after its operation, as NX names them.
std::string kind_name(const Object& feature)
{
    if (feature.text != NX_FEATURE_BOOLEAN) return feature.text;
    switch (feature.boolean) {
    case NX_FEATURE_BOOLEAN_UNITE: return "UNITE";
    case NX_FEATURE_BOOLEAN_SUBTRACT: return "SUBTRACT";
    case NX_FEATURE_BOOLEAN_INTERSECT: return "INTERSECT";
    default: return feature.text;
    }
}

// The name a feature answers: its own, else an instance set member's "INSTANCE[k](id)/" and its
// master's name, else its kind and id, "BLOCK(3)".
std::string feature_name(const Object& feature)
{
    if (!feature.name.empty()) return feature.name;
    std::string prefix;
    const Object* master = nullptr;
    if (instance_name_prefix(feature, &prefix, &master)) return prefix + feature_name(*master);
    return kind_name(feature) + "(" + std::to_string(feature.id) + ")";
}

// A parent is answered while it is alive, a face or edge while a feature has consumed it, and a
// body a feature made while it is used up (a Boolean's tool body): NX names them by their tags,
// which come back alive when the consuming feature is suppressed or the Boolean rolled back.
bool answered_parent(tag_t parent)
{
    const Object* p = find_object(store(), parent);
    if (p == nullptr) return false;
    if (p->status == UF_OBJ_ALIVE) return true;
    if (is_topology(*p)) return p->status == NX_OBJ_CONSUMED;
    if (p->type != UF_solid_type) return false;
    const Part* part = find_part(store(), p->part);
    if (part == nullptr) return false;
    for (const Object* f : features_in_history(*part))
        if (f->reference == parent ||
            std::find(f->links.begin(), f->links.end(), parent) != f->links.end())
            return true;
    // A sew uses up its tool sheets, however they were made: they are named as a Boolean's tool.
    for (const Object* f : features_in_history(*part))
        if (f->text == NX_FEATURE_SEW &&
            std::find(f->inputs.begin(), f->inputs.end(), parent) != f->inputs.end())
            return true;
    return false;
}

// The answered parents of the features, each once, in order, with their descriptions.
std::vector<Feature_Parent> parents_of(const std::vector<const Object*>& features)
{
    std::vector<Feature_Parent> parents;
    for (const Object* f : features)
        for (const Feature_Parent& p : f->parents) {
            if (!answered_parent(p.parent)) continue;
            const bool seen =
                std::any_of(parents.begin(), parents.end(),
                            [&](const Feature_Parent& q) { return q.parent == p.parent; });
            if (!seen) parents.push_back(p);
        }
    return parents;
}

// The descriptions as a string array of the one allocator, or null when memory runs out.
char** hand_out_texts(const std::vector<Feature_Parent>& parents)
{
    auto** texts =
        static_cast<char**>(allocate(sizeof(char*) * std::max<std::size_t>(1, parents.size())));
    if (texts == nullptr) return nullptr;
    for (std::size_t i = 0; i < parents.size(); ++i) {
        texts[i] = allocate_text(parents[i].description);
        if (texts[i] != nullptr) continue;
        UF_free_string_array(static_cast<int>(i), texts);
        return nullptr;
    }
    return texts;
}

// A WAVE link: one with a source, broken, or whose source's part is not loaded.
bool linked(const Object& feature)
{
    return feature.link_source != NULL_TAG || feature.link_broken || !feature.link_handle.empty();
}

// The checked parents of a feature's data, or false.
bool valid_parents(const Nx_Feature_Data& data, const Object& feature,
                   std::vector<Feature_Parent>* out)
{
    if (data.parent_count < 0 ||
        (data.parent_count > 0 && (data.parents == nullptr || data.descriptions == nullptr)))
        return false;
    for (int i = 0; i < data.parent_count; ++i) {
        const Object* p = alive_object(store(), data.parents[i]);
        const char* text = data.descriptions[i];
        if (p == nullptr || p->part != feature.part || p->tag == feature.tag || text == nullptr ||
            std::strlen(text) > NX_OBJ_NAME_MAX)
            return false;
        out->push_back(Feature_Parent{p->tag, text});
    }
    return true;
}

} // namespace

// A member of an alive instance set at the set's original place (the identity placement):
// NX's instance [0] of a master.
bool nx::first_instance(const Object& f)
{
    static const double identity[instance_placement_value_count] = {1, 0, 0, 0, 1, 0,
                                                                    0, 0, 1, 0, 0, 0};
    if (f.text != NX_FEATURE_INSTANCE || f.inputs.empty() ||
        f.values.size() != static_cast<size_t>(instance_placement_value_count))
        return false;
    const Object* set = alive_object(store(), f.inputs[0]);
    return set != nullptr &&
           (set->text == NX_FEATURE_CIRCULAR_ISET || set->text == NX_FEATURE_LINEAR_ISET) &&
           std::equal(f.values.begin(), f.values.end(), identity);
}

int UF_MODL_ask_body_feats(tag_t body, uf_list_s** features)
{
    Call c("UF_MODL_ask_body_feats");
    c.in_tag("body", body);
    if (!c.proceed()) return c.status();
    if (features == nullptr) return c.finish(NX_status_null_argument);
    *features = nullptr;
    const Object* b = body_of(c, body);
    if (b == nullptr) return c.status();
    if (Part* part = find_part(store(), b->part)) restore_used_up_tools(*part);
    const std::vector<tag_t> found = features_of_body(*b);
    *features = new_object_list(found);
    c.out("count", static_cast<int>(found.size()));
    return c.finish(0);
}

int UF_MODL_ask_feat_type(tag_t feature, char** type)
{
    Call c("UF_MODL_ask_feat_type");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (type == nullptr) return c.finish(NX_status_null_argument);
    *type = nullptr;
    const Object* f = feature_of(c, feature);
    if (f == nullptr) return c.status();
    std::string text = f->text;
    if (const calls::Fault_Entry* e = c.injected();
        e != nullptr && e->kind == calls::Fault_Kind::text)
        text = e->text;
    if ((*type = allocate_text(text)) == nullptr) return c.finish(NX_status_no_memory);
    c.out_text("type", *type);
    return c.finish(0);
}

int UF_MODL_ask_feat_name(tag_t feature, char** name)
{
    Call c("UF_MODL_ask_feat_name");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (name == nullptr) return c.finish(NX_status_null_argument);
    *name = nullptr;
    const Object* f = feature_of(c, feature);
    if (f == nullptr) return c.status();
    if ((*name = allocate_text(feature_name(*f))) == nullptr) return c.finish(NX_status_no_memory);
    c.out_text("name", *name);
    return c.finish(0);
}

int UF_MODL_ask_prom_feat_of_solid(tag_t solid, tag_t* feature)
{
    Call c("UF_MODL_ask_prom_feat_of_solid");
    c.in_tag("solid", solid);
    if (!c.proceed()) return c.status();
    if (feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    const Object* b = body_of(c, solid);
    if (b == nullptr) return c.status();
    for (tag_t t : features_of_body(*b))
        if (alive_object(store(), t)->text == promotion_kind) {
            *feature = t;
            c.out_tag("feature", t);
            return c.finish(0);
        }
    return c.finish(NX_status_not_found);
}

int UF_MODL_ask_references_of_features(const tag_t* features, int feature_count, tag_t** parents,
                                       char*** descriptions, int* count)
{
    Call c("UF_MODL_ask_references_of_features");
    if (features != nullptr && feature_count > 0)
        c.in("features", reinterpret_cast<const int*>(features), feature_count);
    if (!c.proceed()) return c.status();
    if (parents == nullptr || descriptions == nullptr || count == nullptr ||
        (feature_count > 0 && features == nullptr))
        return c.finish(NX_status_null_argument);
    *parents = nullptr;
    *descriptions = nullptr;
    *count = 0;
    if (feature_count < 1) return c.finish(NX_status_bad_value);
    std::vector<const Object*> asked;
    for (int i = 0; i < feature_count; ++i) {
        const Object* f = feature_of(c, features[i]);
        if (f == nullptr) return c.status();
        asked.push_back(f);
    }
    for (const Object* f : asked)
        if (Part* part = find_part(store(), f->part)) restore_used_up_tools(*part);
    const std::vector<Feature_Parent> found = parents_of(asked);
    std::vector<tag_t> tags;
    for (const Feature_Parent& p : found) tags.push_back(p.parent);
    char** texts = hand_out_texts(found);
    if (texts == nullptr) return c.finish(NX_status_no_memory);
    if (!hand_out_tags(tags, parents)) {
        UF_free_string_array(static_cast<int>(found.size()), texts);
        return c.finish(NX_status_no_memory);
    }
    *descriptions = texts;
    *count = static_cast<int>(found.size());
    c.out("count", *count);
    return c.finish(0);
}

int UF_MODL_ask_suppress_feature(tag_t feature, int* suppressed)
{
    Call c("UF_MODL_ask_suppress_feature");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (suppressed == nullptr) return c.finish(NX_status_null_argument);
    const Object* f = feature_of(c, feature);
    if (f == nullptr) return c.status();
    *suppressed = f->suppressed ? 1 : 0;
    c.out("suppressed", *suppressed);
    return c.finish(0);
}

int UF_WAVE_ask_link_source(tag_t feature, logical allow_broken, tag_t* source)
{
    Call c("UF_WAVE_ask_link_source");
    c.in_tag("feature", feature).in("allow_broken", allow_broken);
    if (!c.proceed()) return c.status();
    if (source == nullptr) return c.finish(NX_status_null_argument);
    *source = NULL_TAG;
    const Object* f = feature_of(c, feature);
    if (f == nullptr) return c.status();
    if (!linked(*f)) return c.finish(NX_status_wrong_type);
    // A broken link still names its source when asked to; a source that is gone names none.
    if ((f->link_broken && !allow_broken) || alive_object(store(), f->link_source) == nullptr)
        return c.finish(NX_status_not_found);
    *source = f->link_source;
    c.out_tag("source", *source);
    return c.finish(0);
}

int UF_WAVE_is_link_broken(tag_t feature, logical* broken)
{
    Call c("UF_WAVE_is_link_broken");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (broken == nullptr) return c.finish(NX_status_null_argument);
    const Object* f = feature_of(c, feature);
    if (f == nullptr) return c.status();
    if (!linked(*f)) return c.finish(NX_status_wrong_type);
    *broken = f->link_broken || alive_object(store(), f->link_source) == nullptr ? 1 : 0;
    c.out("broken", *broken);
    return c.finish(0);
}

int nx_set_feature_data(tag_t feature, const Nx_Feature_Data* data)
{
    Call c("nx_set_feature_data");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    Object* f = feature_of(c, feature);
    if (f == nullptr) return c.status();
    if (data->name != nullptr)
        if (const int refused = check_name(data->name); refused != 0) return c.finish(refused);
    std::vector<Feature_Parent> parents;
    if (!valid_parents(*data, *f, &parents)) return c.finish(NX_status_bad_value);
    if (data->link_source != NULL_TAG) {
        const Object* source = alive_object(store(), data->link_source);
        if (source == nullptr || source->type != UF_solid_type ||
            source->subtype != UF_solid_body_subtype)
            return c.finish(NX_status_bad_value);
    }
    if (data->name != nullptr) f->name = data->name;
    f->suppressed = data->suppressed != 0;
    f->parents = std::move(parents);
    f->link_source = data->link_source;
    f->link_handle.clear(); // a source given here is the source
    f->link_broken = data->link_broken != 0;
    mark_modified(store(), *f);
    return c.finish(0);
}
