// The class interface's features beyond their names: a part's features in creation order and
// by journal name, an instance's container, a feature's children and a feature set's members;
// every failure thrown as NXException.
#include "platform/nx/core/call.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <cstdlib>
#include <string>

namespace NXOpen::Features {
namespace {

using frame::check;
using frame::enter;

// The journal kind of a feature set; every other feature's is its kind.
constexpr const char* feature_set_journal_kind = "FEATURE_SET";

// The alive feature, or NXException (NX_status_bad_tag, NX_status_wrong_type).
const nx::Object& feature_object(nx::Call& c, tag_t tag)
{
    int status = 0;
    const nx::Object* o = nx::alive_of_type(tag, UF_feature_type, &status);
    if (o == nullptr) check(c, status);
    return *o;
}

// The part's alive features in creation order, or NXException (NX_status_not_part).
std::vector<const nx::Object*> part_features(nx::Call& c, tag_t part_tag)
{
    nx::Part* part = nx::find_part(nx::store(), part_tag);
    if (part == nullptr) check(c, NX_status_not_part);
    std::vector<const nx::Object*> features;
    for (tag_t t : nx::objects_of_type(*part, UF_feature_type, NX_feature_subtype, false))
        if (const nx::Object* f = nx::alive_object(nx::store(), t)) features.push_back(f);
    return features;
}

std::vector<Feature*> as_features(const std::vector<tag_t>& tags)
{
    std::vector<Feature*> out;
    for (tag_t t : tags) out.push_back(frame::object_as<Feature>(t));
    return out;
}

// The parents (members of a set) or children of the feature, as UF_MODL_ask_feat_relatives
// gives them; its status thrown.
std::vector<tag_t> relatives_of(nx::Call& c, tag_t feature, bool parents)
{
    int n_parents = 0, n_children = 0;
    tag_t *up = nullptr, *down = nullptr;
    const int status = UF_MODL_ask_feat_relatives(feature, &n_parents, &up, &n_children, &down);
    std::vector<tag_t> out;
    if (status == 0) {
        const tag_t* list = parents ? up : down;
        out.assign(list, list + (parents ? n_parents : n_children));
    }
    UF_free(up);
    UF_free(down);
    if (status != 0) check(c, status);
    return out;
}

// The id of a journal name "KIND(id)" of the kind, or -1.
int journal_id(const std::string& name, const std::string& kind)
{
    if (name.size() < kind.size() + 3 || name.compare(0, kind.size(), kind) != 0 ||
        name[kind.size()] != '(' || name.back() != ')')
        return -1;
    const std::string digits = name.substr(kind.size() + 1, name.size() - kind.size() - 2);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::atoi(digits.c_str());
}

} // namespace

std::vector<Feature*> FeatureCollection::GetFeatures()
{
    nx::Call c("NXOpen::Features::FeatureCollection::GetFeatures");
    c.in_tag("part", part_);
    enter(c);
    std::vector<tag_t> tags;
    for (const nx::Object* f : part_features(c, part_)) tags.push_back(f->tag);
    c.out("count", static_cast<int>(tags.size()));
    check(c, 0);
    return as_features(tags);
}

Feature* FeatureCollection::FindObject(const std::string& journal_name)
{
    nx::Call c("NXOpen::Features::FeatureCollection::FindObject");
    c.in_tag("part", part_).in_text("name", journal_name.c_str());
    enter(c);
    tag_t found = NULL_TAG;
    for (const nx::Object* f : part_features(c, part_)) {
        const bool set = f->text == NX_FEATURE_SET;
        // A master cut's copy body goes by the master cut's number, its name as given.
        const bool by_name = f->text == NX_COPY_BODY_CUT_NAME;
        if (by_name ? f->name == journal_name
                    : journal_id(journal_name, set ? feature_set_journal_kind : f->text) == f->id) {
            found = f->tag;
            break;
        }
    }
    if (found == NULL_TAG) check(c, NX_status_not_found);
    c.out_tag("feature", found);
    check(c, 0);
    return frame::object_as<Feature>(found);
}

Feature* Feature::ContainerFeature() const
{
    nx::Call c("NXOpen::Features::Feature::ContainerFeature");
    c.in_tag("feature", Tag());
    enter(c);
    const nx::Object& f = feature_object(c, Tag());
    tag_t container = NULL_TAG;
    if (f.text == NX_FEATURE_INSTANCE && !f.inputs.empty())
        if (const nx::Object* set = nx::alive_object(nx::store(), f.inputs[0]);
            set != nullptr && set->type == UF_feature_type &&
            (set->text == NX_FEATURE_CIRCULAR_ISET || set->text == NX_FEATURE_LINEAR_ISET))
            container = set->tag;
    c.out_tag("container", container);
    check(c, 0);
    return frame::object_as<Feature>(container);
}

std::vector<Feature*> Feature::GetAllChildren() const
{
    nx::Call c("NXOpen::Features::Feature::GetAllChildren");
    c.in_tag("feature", Tag());
    enter(c);
    const std::vector<tag_t> children = relatives_of(c, Tag(), false);
    c.out("count", static_cast<int>(children.size()));
    check(c, 0);
    return as_features(children);
}

std::vector<Feature*> FeatureGroup::GetMembers() const
{
    nx::Call c("NXOpen::Features::FeatureGroup::GetMembers");
    c.in_tag("set", Tag());
    enter(c);
    if (feature_object(c, Tag()).text != NX_FEATURE_SET) check(c, NX_status_wrong_type);
    const std::vector<tag_t> members = relatives_of(c, Tag(), true);
    c.out("count", static_cast<int>(members.size()));
    check(c, 0);
    return as_features(members);
}

} // namespace NXOpen::Features
