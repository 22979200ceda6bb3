// Features of the work part: what each was made from and what it made. Replay is not built, so
// a feature keeps the objects and body it was given when it was made.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstring>

using namespace nx;

namespace {

// The tags of alive objects of the part, in order; false for one that is not.
bool part_objects(const tag_t* tags, int count, tag_t part, std::vector<tag_t>* out)
{
    // A null array is accepted only with a count of 0. On false, out may already hold the tags
    // that came before the bad one, so the caller must drop it.
    if (count < 0 || (count > 0 && tags == nullptr)) return false;
    for (int i = 0; i < count; ++i) {
        const Object* o = alive_object(store(), tags[i]);
        if (o == nullptr || o->part != part || o->type == NX_part_type) return false;
        out->push_back(tags[i]);
    }
    return true;
}

// Checks the whole request before anything is added to the store. The checked tag lists are left
// in made, so the caller moves them from there and does not read the spec's arrays again.
bool valid_spec(const Nx_Feature_Spec& spec, tag_t part, Object* made)
{
    if (spec.kind == nullptr || spec.kind[0] == '\0' || std::strlen(spec.kind) > NX_OBJ_NAME_MAX)
        return false;
    if (spec.parameter_count < 0 || (spec.parameter_count > 0 && spec.parameters == nullptr) ||
        !finite_values(spec.parameters, spec.parameter_count))
        return false;
    if (!part_objects(spec.inputs, spec.input_count, part, &made->inputs) ||
        !part_objects(spec.objects, spec.object_count, part, &made->links))
        return false;
    // A feature without a body is valid; only a tag that is given has to name an alive solid-type
    // object of the same part.
    if (spec.body == NULL_TAG) return true;
    const Object* body = alive_object(store(), spec.body);
    return body != nullptr && body->part == part && body->type == UF_solid_type;
}

// The alive feature, or null with the call finished.
const Object* feature_of(Call& c, tag_t feature, int* status)
{
    // On null the call is already finished here with *status, so callers return that status and
    // must not call finish again.
    const Object* o = alive_of_type(feature, UF_feature_type, status);
    if (o == nullptr) c.finish(*status);
    return o;
}

} // namespace

int nx_create_feature(const Nx_Feature_Spec* spec, tag_t* feature)
{
    Call c("nx_create_feature");
    if (spec != nullptr) c.in_text("kind", spec->kind).in("objects", spec->object_count);
    if (!c.proceed()) return c.status();
    if (spec == nullptr || feature == nullptr) return c.finish(NX_status_null_argument);
    *feature = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    // A scratch object outside the store, so that a refused spec leaves no half-filled feature in
    // the part.
    Object made;
    if (!valid_spec(*spec, part->tag, &made)) return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_feature_type, NX_feature_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->text = spec->kind;
    o->inputs = std::move(made.inputs);
    o->links = std::move(made.links);
    o->values.assign(spec->parameters, spec->parameters + spec->parameter_count);
    // UF_MODL_ask_feat_body answers from reference, UF_MODL_ask_feat_object from links and
    // nx_feature_inputs from inputs.
    o->reference = spec->body;
    *feature = o->tag;
    c.out_tag("feature", *feature);
    return c.finish(0);
}

int UF_MODL_ask_feat_object(tag_t feature, int* count, tag_t** objects)
{
    Call c("UF_MODL_ask_feat_object");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (count == nullptr || objects == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *objects = nullptr;
    int status = 0;
    const Object* o = feature_of(c, feature, &status);
    if (o == nullptr) return status;
    std::vector<tag_t> alive;
    // The feature keeps tags, and an object may have been deleted since: of three links with one
    // deleted, two are handed out and the count is 2.
    for (tag_t t : o->links)
        if (alive_object(store(), t) != nullptr) alive.push_back(t);
    // The count is written only after this succeeds, so a caller told of no memory still reads 0.
    if (!hand_out_tags(alive, objects)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(alive.size());
    c.out("count", *count);
    return c.finish(0);
}

int UF_MODL_ask_feat_body(tag_t feature, tag_t* body)
{
    Call c("UF_MODL_ask_feat_body");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (body == nullptr) return c.finish(NX_status_null_argument);
    *body = NULL_TAG;
    int status = 0;
    const Object* o = feature_of(c, feature, &status);
    if (o == nullptr) return status;
    // A body deleted since answers NULL_TAG with status 0, the same as a feature made without one.
    if (alive_object(store(), o->reference) != nullptr) *body = o->reference;
    c.out_tag("body", *body);
    return c.finish(0);
}

int nx_feature_kind(tag_t feature, char** kind)
{
    // This function and nx_feature_inputs make no Call, so they test for the session themselves
    // before touching the store.
    if (session() == nullptr) return NX_status_not_initialized;
    if (kind == nullptr) return NX_status_null_argument;
    *kind = nullptr;
    int status = 0;
    const Object* o = alive_of_type(feature, UF_feature_type, &status);
    if (o == nullptr) return status;
    *kind = allocate_text(o->text);
    return *kind == nullptr ? NX_status_no_memory : 0;
}

int nx_feature_inputs(tag_t feature, int* count, tag_t** inputs)
{
    if (session() == nullptr) return NX_status_not_initialized;
    if (count == nullptr || inputs == nullptr) return NX_status_null_argument;
    *count = 0;
    *inputs = nullptr;
    int status = 0;
    const Object* o = alive_of_type(feature, UF_feature_type, &status);
    if (o == nullptr) return status;
    // Unlike UF_MODL_ask_feat_object, this hands out the stored list unfiltered, so a tag in it
    // may name an object deleted since.
    if (!hand_out_tags(o->inputs, inputs)) return NX_status_no_memory;
    *count = static_cast<int>(o->inputs.size());
    return 0;
}
