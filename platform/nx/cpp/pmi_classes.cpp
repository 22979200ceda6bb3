// The class interface's PMIs: a part's PMIs with their display instances and associated
// objects, its datum feature symbols and feature control frames, and annotations' associative
// origins; every failure thrown as NXException.
#include "platform/nx/core/call.h"
#include "platform/nx/cpp/annotation_store.h"
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"
#include "platform/nx/part/occurrence_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace NXOpen::Annotations {
namespace {

using frame::check;
using frame::enter;

// The alive object of the tag, or NXException NX_status_bad_tag.
nx::Object& alive_object(nx::Call& c, tag_t tag)
{
    int status = 0;
    nx::Object* o = nx::alive(tag, &status);
    // check throws on the status alive filled in, so the dereference below is reached with a live
    // object.
    if (o == nullptr) check(c, status);
    return *o;
}

// The loaded part, or NXException NX_status_not_part.
nx::Part& loaded_part(nx::Call& c, tag_t tag)
{
    nx::Part* part = nx::find_part(nx::store(), tag);
    if (part == nullptr) check(c, NX_status_not_part);
    return *part;
}

// The tolerance feature a GD&T display instance shows (an instance shows a feature), or null.
const nx::Object* shown_feature(const nx::Object& instance)
{
    // The type is tested before gdt.instance is read. Null therefore means either that this is no
    // GD&T instance or that the feature it showed is no longer alive.
    if (instance.type != UF_gdt_instance_type) return nullptr;
    return nx::alive_object(nx::store(), instance.gdt.instance.object);
}

// A PMI's associated objects in their order: its own objects and the occurrences its keys find
// as the assembly's occurrences stand now (one not built now left out).
std::vector<tag_t> pmi_objects(const nx::Object& pmi)
{
    const nx::Pmi_Kept& p = pmi.gdt.pmi;
    std::map<nx::Object_Occurrence_Key, tag_t> found;
    // The assembly is searched just for a PMI that keeps occurrence keys. If the part is not
    // found, the map stays empty and the kept occurrences drop out of the answer.
    if (nx::Part* part = nx::find_part(nx::store(), pmi.part); part && !p.occurrences.empty())
        found = nx::assembly::occurrences_by_key(nx::store(), *part);
    std::vector<tag_t> out;
    size_t own = 0, occurrence = 0;
    // Merges two lists back into the order the objects were given in. Given face A, occurrence B,
    // face C, the PMI keeps objects {A, C} and B with place 1. Place 0 takes A, place 1 matches B,
    // and place 2 takes C because the occurrences have run out.
    for (size_t place = 0; own < p.objects.size() || occurrence < p.occurrences.size(); ++place) {
        // Once the own objects are used up, the remaining occurrences are taken whatever their
        // place. This also guarantees that the else branch has an own object left to read.
        if (occurrence < p.occurrences.size() &&
            (p.occurrences[occurrence].place == place || own == p.objects.size())) {
            const nx::Pmi_Occurrence& k = p.occurrences[occurrence++];
            // The index has already moved on, so a key with no occurrence now leaves a gap without
            // disturbing the order of the rest.
            if (const auto it = found.find({k.path, k.handle}); it != found.end())
                out.push_back(it->second);
        } else {
            out.push_back(p.objects[own++]);
        }
    }
    return out;
}

// The objects the owner is associated with, as kept (AssociatedObject::GetObjects).
std::vector<tag_t> associated_tags(const nx::Object& owner)
{
    if (owner.type == NX_pmi_type) return pmi_objects(owner);
    // A region's own list wins over the PMI it displays. A region with an empty list falls through
    // to the PMI lookup below.
    if (owner.type == UF_drafting_region_type && !owner.region.associated.empty())
        return owner.region.associated;
    if (const nx::Object* pmi = annotation_store::displayed_pmi(nx::store(), owner))
        return pmi_objects(*pmi);
    // These tags are returned as kept, without a test that they are alive; GetObjects filters them
    // through alive_as.
    if (const nx::Object* feature = shown_feature(owner)) return feature->gdt.faces;
    return {};
}

// Turns tags into class objects in the same order. A tag that is dead, or that object_as gives no
// T for, is dropped silently, so the result can be shorter than the input. Callers use this both
// to skip deleted objects and to pick out one class.
template <typename T>
std::vector<T*> alive_as(const std::vector<tag_t>& tags)
{
    std::vector<T*> out;
    for (tag_t t : tags)
        if (nx::alive_object(nx::store(), t) != nullptr)
            if (T* o = frame::object_as<T>(t)) out.push_back(o);
    return out;
}

// The annotations a new PMI is displayed by, checked: alive annotations or regions of the part,
// each once, displaying no other PMI.
std::vector<tag_t> display_tags(nx::Call& c, tag_t part, const std::vector<Annotation*>& given)
{
    std::vector<tag_t> tags;
    for (Annotation* a : given) {
        // A null pointer is looked up as NULL_TAG instead of being dereferenced.
        const nx::Object& o = alive_object(c, a == nullptr ? NULL_TAG : a->Tag());
        if (!nx::pmi_display_type(o.type)) check(c, NX_status_wrong_type);
        // Comparing with the tags accepted so far catches duplicates: given {a, a}, the second a
        // is found once already and fails.
        if (o.part != part || std::count(tags.begin(), tags.end(), o.tag) != 0 ||
            annotation_store::displayed_pmi(nx::store(), o) != nullptr)
            check(c, NX_status_bad_value);
        tags.push_back(o.tag);
    }
    return tags;
}

// The objects a new PMI is associated with, checked into it: alive objects of the part (each
// once), occurrences of its assembly among them kept by key (the root none).
void associate(nx::Call& c, tag_t part, const std::vector<NXObject*>& given, nx::Pmi_Kept* kept)
{
    // Holds both own objects and occurrences, so it serves the duplicate test and also numbers the
    // places that pmi_objects merges by.
    std::vector<tag_t> seen;
    for (NXObject* object : given) {
        const nx::Object& o = alive_object(c, object == nullptr ? NULL_TAG : object->Tag());
        if (o.part != part || o.type == NX_part_type ||
            std::count(seen.begin(), seen.end(), o.tag) != 0)
            check(c, NX_status_bad_value);
        seen.push_back(o.tag);
        // An ordinary object is kept by its tag. An occurrence is kept by key instead, because
        // pmi_objects looks it up again among the occurrences that stand at that time.
        if (!o.occurrence) {
            kept->objects.push_back(o.tag);
            continue;
        }
        nx::Object_Occurrence_Key key = nx::assembly::any_occurrence_key(nx::store(), o);
        if (key.first.empty()) check(c, NX_status_bad_value);
        // The object is already in seen, so its zero-based place is the size less one: the second
        // object given gets place 1.
        kept->occurrences.push_back({seen.size() - 1, std::move(key.first), std::move(key.second)});
    }
}

// Collects tags for the call record before anything is checked, so it must accept null pointers.
// display_tags makes the real checks later.
std::vector<tag_t> tags_of(const std::vector<Annotation*>& annotations)
{
    std::vector<tag_t> tags;
    for (Annotation* a : annotations) tags.push_back(a == nullptr ? NULL_TAG : a->Tag());
    return tags;
}

} // namespace

std::vector<NXObject*> AssociatedObject::GetObjects()
{
    nx::Call c("NXOpen::Annotations::AssociatedObject::GetObjects");
    c.in_tag("owner", owner_);
    enter(c);
    // A dead owner gives an empty list here, not an exception as in the other getters.
    const nx::Object* owner = nx::alive_object(nx::store(), owner_);
    std::vector<NXObject*> out;
    if (owner != nullptr) out = alive_as<NXObject>(associated_tags(*owner));
    c.out("count", static_cast<int>(out.size()));
    c.finish(0);
    return out;
}

NXString DatumTarget::Label()
{
    nx::Call c("NXOpen::Annotations::DatumTarget::Label");
    c.in_tag("target", Tag());
    enter(c);
    const nx::Object& o = alive_object(c, Tag());
    const nx::Object* pmi = annotation_store::displayed_pmi(nx::store(), o);
    // An annotation that displays no PMI has an empty label, which is not a failure.
    const std::string label = pmi == nullptr ? std::string() : pmi->gdt.pmi.label;
    c.out_text("label", label.c_str());
    c.finish(0);
    return NXString(label);
}

NXString Datum::Label()
{
    nx::Call c("NXOpen::Annotations::Datum::Label");
    c.in_tag("datum", Tag());
    enter(c);
    const nx::Object& o = alive_object(c, Tag());
    std::string label;
    // The displayed PMI's label wins even when it is empty. The feature's label is consulted just
    // when no PMI is displayed.
    if (const nx::Object* pmi = annotation_store::displayed_pmi(nx::store(), o))
        label = pmi->gdt.pmi.label;
    else if (const nx::Object* feature = shown_feature(o))
        label = feature->gdt.label;
    c.out_text("label", label.c_str());
    c.finish(0);
    return NXString(label);
}

std::vector<Annotation*> Pmi::GetDisplayInstances()
{
    nx::Call c("NXOpen::Annotations::Pmi::GetDisplayInstances");
    c.in_tag("pmi", Tag());
    enter(c);
    const nx::Object& o = alive_object(c, Tag());
    // Instances deleted since the PMI was created are skipped, so the count may be lower than the
    // number kept.
    std::vector<Annotation*> out = alive_as<Annotation>(o.gdt.pmi.instances);
    c.out("count", static_cast<int>(out.size()));
    c.finish(0);
    return out;
}

int Pmi::Number()
{
    nx::Call c("NXOpen::Annotations::Pmi::Number");
    c.in_tag("pmi", Tag());
    enter(c);
    const int number = alive_object(c, Tag()).gdt.pmi.number;
    c.out("number", number);
    c.finish(0);
    return number;
}

PmiCollection::iterator PmiCollection::begin()
{
    nx::Call c("NXOpen::Annotations::PmiCollection::begin");
    c.in_tag("part", part_);
    enter(c);
    nx::Part& part = loaded_part(c, part_);
    // Each begin refills pmis_, so iterators from an earlier begin on the same collection must not
    // be used afterwards. PMIs created during a loop are not in the list being walked.
    pmis_ = alive_as<Pmi>(nx::objects_of_type(part, NX_pmi_type, NX_pmi_subtype, false));
    c.out("count", static_cast<int>(pmis_.size()));
    c.finish(0);
    return pmis_.cbegin();
}

Pmi* PmiCollection::CreatePmi(int kind, const std::vector<Annotation*>& instances,
                              const std::vector<NXObject*>& objects, const std::string& label)
{
    nx::Call c("NXOpen::Annotations::PmiCollection::CreatePmi");
    c.in_tag("part", part_).in("kind", kind);
    const std::vector<tag_t> shown = tags_of(instances);
    c.in_raw("instances", std::to_string(shown.size())).in_text("label", label.c_str());
    enter(c);
    nx::Part& part = loaded_part(c, part_);
    if (kind < NX_PMI_KIND_OTHER || kind > NX_PMI_KIND_MAX) check(c, NX_status_bad_value);
    if (label.size() > static_cast<size_t>(NX_GDT_TEXT_MAX)) check(c, NX_status_name_too_long);
    // The new PMI's data is gathered and checked in this local first. A bad kind, label, instance
    // or object therefore throws before the part gains an object or uses up a number.
    nx::Pmi_Kept kept;
    kept.kind = kind;
    kept.instances = display_tags(c, part_, instances);
    associate(c, part_, objects, &kept);
    kept.label = label;
    // Numbers are never given twice in a part: the counter would wrap before they ran out.
    if (part.next_pmi_number == std::numeric_limits<int>::max()) check(c, NX_status_tags_exhausted);
    nx::Object* pmi = nx::add_object(nx::store(), part, NX_pmi_type, NX_pmi_subtype);
    if (pmi == nullptr) check(c, NX_status_tags_exhausted);
    // Taken after add_object has succeeded, so a failed add uses no number. With the counter at 5,
    // this PMI gets 5 and the next gets 6. It must be set before kept is moved from.
    kept.number = part.next_pmi_number++;
    pmi->gdt.pmi = std::move(kept);
    nx::mark_modified(nx::store(), *pmi);
    c.out_tag("pmi", pmi->tag);
    c.finish(0);
    return frame::object_as<Pmi>(pmi->tag);
}

// One body serves datums and feature control frames. It gathers the part's live annotations of the
// PMI types, and alive_as then keeps those whose class is T. As in PmiCollection, each call
// refills the list that the iterators point into.
template <typename T>
typename GdtCollection<T>::iterator GdtCollection<T>::begin()
{
    const bool datums = std::is_same_v<T, Datum>;
    nx::Call c(datums ? "NXOpen::Annotations::DatumCollection::begin"
                      : "NXOpen::Annotations::FcfCollection::begin");
    c.in_tag("part", part_);
    enter(c);
    nx::Part& part = loaded_part(c, part_);
    std::vector<tag_t> candidates;
    for (tag_t t : part.objects) {
        const nx::Object* o = nx::alive_object(nx::store(), t);
        if (o != nullptr && nx::pmi_annotation_type(o->type)) candidates.push_back(t);
    }
    members_ = alive_as<T>(candidates);
    c.out("count", static_cast<int>(members_.size()));
    c.finish(0);
    return members_.cbegin();
}
// The template body lives in this source file, so each member type needs an explicit instantiation
// here to link. The call name in begin also has to be extended for a further type.
template class GdtCollection<Datum>;
template class GdtCollection<Fcf>;

bool Annotation::HasAssociativeOrigin()
{
    nx::Call c("NXOpen::Annotations::Annotation::HasAssociativeOrigin");
    c.in_tag("annotation", Tag());
    enter(c);
    const bool has = alive_object(c, Tag()).gdt.associative_origin.set;
    c.out("has", has ? 1 : 0);
    c.finish(0);
    return has;
}

AssociativeOriginData Annotation::GetAssociativeOrigin(Point3d* origin)
{
    nx::Call c("NXOpen::Annotations::Annotation::GetAssociativeOrigin");
    c.in_tag("annotation", Tag());
    enter(c);
    const nx::Associative_Origin& kept = alive_object(c, Tag()).gdt.associative_origin;
    // Both checks come before the first write, so a call that throws leaves the caller's point
    // untouched.
    if (origin == nullptr) check(c, NX_status_null_argument);
    if (!kept.set) check(c, NX_status_not_found);
    AssociativeOriginData data;
    data.OriginType = kept.type;
    data.AlignmentPosition = kept.alignment;
    // The other annotation may have been deleted since the origin was set. The type, alignment and
    // point are still returned then, and the pointer is simply not filled in.
    if (nx::alive_object(nx::store(), kept.annotation) != nullptr)
        data.OtherAnnotation = frame::object_as<Annotation>(kept.annotation);
    *origin = {kept.origin[0], kept.origin[1], kept.origin[2]};
    c.out("type", data.OriginType).out("alignment", data.AlignmentPosition);
    c.out_tag("other", data.OtherAnnotation == nullptr ? NULL_TAG : data.OtherAnnotation->Tag());
    c.out("origin", kept.origin, 3);
    c.finish(0);
    return data;
}

void Annotation::SetAssociativeOrigin(const AssociativeOriginData& data, const Point3d& origin)
{
    nx::Call c("NXOpen::Annotations::Annotation::SetAssociativeOrigin");
    const tag_t other = data.OtherAnnotation == nullptr ? NULL_TAG : data.OtherAnnotation->Tag();
    const double at[3] = {origin.X, origin.Y, origin.Z};
    c.in_tag("annotation", Tag()).in("type", data.OriginType);
    c.in("alignment", data.AlignmentPosition).in_tag("other", other).in("origin", at, 3);
    enter(c);
    nx::Object& o = alive_object(c, Tag());
    // Type and alignment may run from 0 to their maximum inclusive, and each coordinate must be
    // finite. An annotation cannot be placed relative to itself.
    if (data.OriginType < 0 || data.OriginType > nx::NX_ORIGIN_TYPE_MAX ||
        data.AlignmentPosition < 0 || data.AlignmentPosition > nx::NX_ORIGIN_ALIGNMENT_MAX ||
        !std::all_of(at, at + 3, [](double v) { return std::isfinite(v); }) || other == Tag())
        check(c, NX_status_bad_value);
    // The other annotation is optional. If given, it must be alive, of a PMI annotation type and
    // in the same part.
    if (other != NULL_TAG) {
        const nx::Object& a = alive_object(c, other);
        if (!nx::pmi_annotation_type(a.type) || a.part != o.part) check(c, NX_status_bad_value);
    }
    nx::Associative_Origin& kept = o.gdt.associative_origin;
    // Replaces the whole record, so nothing of an earlier origin survives: setting one without
    // another annotation stores NULL_TAG over the old tag.
    kept = {true, data.OriginType, data.AlignmentPosition, other, {at[0], at[1], at[2]}};
    nx::mark_modified(nx::store(), o);
    c.finish(0);
}

} // namespace NXOpen::Annotations
