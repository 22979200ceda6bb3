// The features of a face, the master of an instance feature and a feature's Boolean kind, as the
// reader asks them when it links faces to the feature primitives that made them.
#include "platform/nx/nx_uf_face_features.h"

#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/features/feature_tools.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <algorithm>

using namespace nx;

namespace {

// Reads and writes two fields of the feature objects in the store, their Boolean kind and their
// master, and finds the features whose links name a face. Each entry point opens a Call, gives it
// the inputs and goes on only if it may proceed, then resolves tags through feature_of or face_of.
// Those helpers finish the Call themselves when they fail, so callers just return its status. Both
// setters make their checks before the first write and end with mark_modified.
bool valid_boolean(int boolean)
{
    return boolean == NX_FEATURE_BOOLEAN_NONE || boolean == NX_FEATURE_BOOLEAN_UNITE ||
           boolean == NX_FEATURE_BOOLEAN_SUBTRACT || boolean == NX_FEATURE_BOOLEAN_INTERSECT;
}

// The alive feature, or null with the call finished.
Object* feature_of(Call& c, tag_t feature)
{
    int status = 0;
    Object* o = alive_of_type(feature, UF_feature_type, &status);
    if (o == nullptr) c.finish(status);
    return o;
}

// The alive face object (a face occurrence stands for its prototype's face), or null with the
// call finished.
const Object* face_of(Call& c, tag_t face)
{
    int status = 0;
    const Object* o = alive_of_type(face, UF_solid_type, &status);
    // The swap comes before the subtype test and the caller's search, so both see the prototype's
    // face and its tag.
    if (o != nullptr && o->occurrence) o = alive_object(store(), o->prototype);
    // Looking up the prototype sets no status, so a dead prototype would otherwise finish the call
    // with 0, as a success.
    if (o == nullptr && status == 0) status = NX_status_bad_tag;
    if (o != nullptr && o->subtype != UF_solid_face_subtype)
        o = nullptr, status = NX_status_wrong_type;
    if (o == nullptr) c.finish(status);
    return o;
}

// Whether some alive feature of the part copies the feature.
bool is_master(const Object& feature)
{
    // The link is kept on the instance only, so finding out takes a scan of the part; suppressed
    // instances count too.
    const std::vector<const Object*> features = alive_features_of_part(feature.part);
    return std::any_of(features.begin(), features.end(),
                       [&](const Object* f) { return f->master == feature.tag; });
}

} // namespace

int UF_MODL_ask_face_feats(tag_t face, uf_list_p_t* features)
{
    Call c("UF_MODL_ask_face_feats");
    c.in_tag("face", face);
    if (!c.proceed()) return c.status();
    if (features == nullptr) return c.finish(NX_status_null_argument);
    *features = nullptr;
    const Object* f = face_of(c, face);
    if (f == nullptr) return c.status();
    // A feature is added once even if its links repeat the face. With links {7, 9} on one feature
    // and {7} on a suppressed one, face 7 answers only the first.
    std::vector<tag_t> found;
    for (const Object* feature : alive_features_of_part(f->part))
        if (!feature->suppressed &&
            std::find(feature->links.begin(), feature->links.end(), f->tag) != feature->links.end())
            found.push_back(feature->tag);
    *features = new_object_list(found);
    if (*features == nullptr) return c.finish(NX_status_no_memory);
    c.out("count", static_cast<int>(found.size()));
    return c.finish(0);
}

int UF_MODL_ask_master(tag_t instance, tag_t* master)
{
    Call c("UF_MODL_ask_master");
    c.in_tag("instance", instance);
    if (!c.proceed()) return c.status();
    if (master == nullptr) return c.finish(NX_status_null_argument);
    *master = NULL_TAG;
    const Object* f = feature_of(c, instance);
    if (f == nullptr) return c.status();
    // A master deleted since leaves an instance of nothing.
    if (f->master == NULL_TAG) return c.finish(NX_status_wrong_type);
    // The field still holds the dead tag, but the caller's output stays NULL_TAG.
    if (alive_object(store(), f->master) == nullptr) return c.finish(NX_status_not_found);
    *master = f->master;
    c.out_tag("master", *master);
    return c.finish(0);
}

int UF_MODL_ask_feature_boolean(tag_t feature, int* boolean)
{
    Call c("UF_MODL_ask_feature_boolean");
    c.in_tag("feature", feature);
    if (!c.proceed()) return c.status();
    if (boolean == nullptr) return c.finish(NX_status_null_argument);
    const Object* f = feature_of(c, feature);
    if (f == nullptr) return c.status();
    // The output is not preset here, so a refused call leaves the caller's value as it was.
    if (f->suppressed) return c.finish(NX_status_wrong_type);
    *boolean = f->boolean;
    c.out("boolean", *boolean);
    return c.finish(0);
}

int nx_set_feature_boolean(tag_t feature, int boolean)
{
    Call c("nx_set_feature_boolean");
    c.in_tag("feature", feature).in("boolean", boolean);
    if (!c.proceed()) return c.status();
    Object* f = feature_of(c, feature);
    if (f == nullptr) return c.status();
    // Checked after the tag, so a bad feature is reported first. A suppressed feature is accepted
    // here, though the query refuses it.
    if (!valid_boolean(boolean)) return c.finish(NX_status_bad_value);
    f->boolean = boolean;
    mark_modified(store(), *f);
    return c.finish(0);
}

int nx_set_instance_master(tag_t instance, tag_t master)
{
    Call c("nx_set_instance_master");
    c.in_tag("instance", instance).in_tag("master", master);
    if (!c.proceed()) return c.status();
    Object* f = feature_of(c, instance);
    if (f == nullptr) return c.status();
    if (master != NULL_TAG) {
        // One level only: a master is no instance, and an instance is no master.
        const Object* m = alive_object(store(), master);
        // If B has master A, giving A a master fails on is_master, and making B the master of C
        // fails on B's own master. The part scan stands last, so it runs only when the cheap tests
        // pass.
        if (m == nullptr || m->type != UF_feature_type || m->part != f->part || m->tag == f->tag ||
            m->master != NULL_TAG || is_master(*f))
            return c.finish(NX_status_bad_value);
    }
    // NULL_TAG skips the checks above and detaches the instance.
    f->master = master;
    mark_modified(store(), *f);
    return c.finish(0);
}

std::vector<const Object*> nx::alive_features_of_part(tag_t part_tag)
{
    // An unknown part gives an empty list, which callers cannot tell from a part without features.
    std::vector<const Object*> features;
    Part* part = find_part(store(), part_tag);
    if (part == nullptr) return features;
    for (tag_t t : objects_of_type(*part, UF_feature_type, NX_feature_subtype, false))
        if (const Object* f = alive_object(store(), t)) features.push_back(f);
    return features;
}
