// PMIs and associative origins in the part file: a PMI (NX_pmi_type) with its kind, display
// instances, associated objects and label, and an annotation's associative origin; then a
// drafting object's associativity entries and a smart point's parents. All are checked once
// every object is read, as they may name objects written after them.
#include "platform/nx/part/qprt_check.h"

#include "platform/nx/core/gdt_data.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/part/occurrence_data.h"

#include <set>

namespace nx::qprt {
namespace {

Value id_list(const std::vector<tag_t>& tags, const std::function<long long(tag_t)>& id_of)
{
    Value value;
    for (tag_t t : tags)
        if (const long long id = id_of(t); id > 0) value.integers.push_back(id);
    return value;
}

// A list of file ids, each above 0 and at most once; false with the error.
bool read_ids(Check& c, const Record& r, const char* key, std::vector<tag_t>* out)
{
    std::set<long long> seen;
    for (long long id : field(r, key).integers) {
        // Ids as read lie within 32 bits.
        if (id < 1) return fail(c, std::string("an id out of range in ") + key);
        if (!seen.insert(id).second) return fail(c, std::string("an object twice in ") + key);
        out->push_back(static_cast<tag_t>(id));
    }
    return true;
}

// The object of a file id read before, or null.
Object* object_of(Check& c, long long id)
{
    const auto it = c.object_of_id.find(id);
    return it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
}

bool check_pmi(Check& c, const Record& r)
{
    const long long kind = field(r, "kind").integer;
    if (kind < NX_PMI_KIND_OTHER || kind > NX_PMI_KIND_MAX) return fail(c, "bad PMI kind");
    const std::string& label = field(r, "label").text;
    if (label.size() > static_cast<size_t>(NX_GDT_TEXT_MAX)) return fail(c, "PMI label too long");
    Pmi_Kept kept;
    kept.kind = static_cast<int>(kind);
    kept.label = label;
    if (!read_ids(c, r, "instances", &kept.instances) || !read_ids(c, r, "objects", &kept.objects))
        return false;
    Object* o = new_object(c, r, NX_pmi_type, NX_pmi_subtype);
    if (o == nullptr) return false;
    o->gdt.pmi = std::move(kept);
    return true;
}

bool late_pmi(Check& c, const Record& r)
{
    const Object* pmi = object_of(c, field(r, "id").integer);
    for (tag_t id : pmi->gdt.pmi.instances) {
        const Object* a = object_of(c, id);
        if (a == nullptr || !pmi_annotation_type(a->type))
            return fail(c, reference_text(id) + " names no annotation");
        if (!c.pmi_shown.insert(id).second)
            return fail(c, reference_text(id) + " displays a second PMI");
    }
    for (tag_t id : pmi->gdt.pmi.objects) {
        const Object* o = object_of(c, id);
        if (o == nullptr || o == pmi) return fail(c, reference_text(id) + " names no object");
    }
    return true;
}

// An occurrence among a PMI's objects, after its pmi record: places ascending, its path
// within the tree's bound, its handle as object occurrence records give it, its key once.
bool late_occurrence(Check& c, const Record& r)
{
    Object* pmi = owner_of_type(c, r, NX_pmi_type, "PMI");
    if (pmi == nullptr) return false;
    std::vector<Pmi_Occurrence>& kept = pmi->gdt.pmi.occurrences;
    const long long place = field(r, "place").integer;
    if (place < 0 || (!kept.empty() && place <= static_cast<long long>(kept.back().place)))
        return fail(c, "PMI occurrence places not ascending");
    Pmi_Occurrence k;
    k.place = static_cast<size_t>(place);
    for (long long id : field(r, "path").integers) {
        if (id < 1) return fail(c, "bad PMI occurrence path");
        k.path.push_back(static_cast<int>(id));
    }
    if (k.path.empty() || k.path.size() > assembly::occurrence_path_max)
        return fail(c, "bad PMI occurrence path");
    k.handle = field(r, "object").text;
    if (k.handle.size() > assembly::occurrence_handle_max ||
        (!k.handle.empty() && k.handle.find(':') == std::string::npos))
        return fail(c, "bad PMI occurrence handle");
    for (const Pmi_Occurrence& o : kept)
        if (o.path == k.path && o.handle == k.handle)
            return fail(c, "an occurrence twice in the PMI");
    kept.push_back(std::move(k));
    return true;
}

bool late_origin(Check& c, const Record& r)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return false;
    if (!pmi_annotation_type(o->type))
        return fail(c, reference_text(field(r, "of").integer) + " names no annotation");
    if (!c.origins.insert(o->id).second) return fail(c, "a second assoc_origin of the annotation");
    const long long type = field(r, "type").integer, alignment = field(r, "alignment").integer;
    const long long other = field(r, "annotation").integer;
    if (type < 0 || type > NX_ORIGIN_TYPE_MAX || alignment < 0 ||
        alignment > NX_ORIGIN_ALIGNMENT_MAX)
        return fail(c, "bad associative origin type or alignment");
    // Reals as read are finite.
    const std::vector<double>& at = field(r, "origin").reals;
    if (other != 0) {
        const Object* a = object_of(c, other);
        if (a == nullptr || a == o || !pmi_annotation_type(a->type))
            return fail(c, reference_text(other) + " names no other annotation");
    }
    Associative_Origin& kept = o->gdt.associative_origin;
    kept = {true,
            static_cast<int>(type),
            static_cast<int>(alignment),
            static_cast<tag_t>(other),
            {at[0], at[1], at[2]}};
    return true;
}

} // namespace

void add_pmi_records(std::string* out, const Object& o,
                     const std::function<long long(tag_t)>& id_of)
{
    if (o.type == NX_pmi_type) {
        const Pmi_Kept& p = o.gdt.pmi;
        Value label;
        label.text = p.label;
        add_record(out, Kind::pmi,
                   {integer(o.id), integer(p.kind), id_list(p.instances, id_of),
                    id_list(p.objects, id_of), label});
        for (const Pmi_Occurrence& k : p.occurrences) {
            Value path, handle;
            path.integers.assign(k.path.begin(), k.path.end());
            handle.text = k.handle;
            add_record(out, Kind::pmi_occurrence,
                       {integer(o.id), integer(static_cast<long long>(k.place)), path, handle});
        }
    }
    const Associative_Origin& a = o.gdt.associative_origin;
    if (a.set && pmi_annotation_type(o.type)) {
        Value origin;
        origin.reals.assign(a.origin, a.origin + 3);
        const long long other = a.annotation == NULL_TAG ? 0 : id_of(a.annotation);
        add_record(out, Kind::assoc_origin,
                   {integer(o.id), integer(a.type), integer(a.alignment), integer(other), origin});
    }
}

bool check_pmi_record(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::pmi && !check_pmi(c, r)) return false;
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

bool late_pmi_record(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::pmi) return late_pmi(c, r);
    if (r.kind->kind == Kind::assoc_origin) return late_origin(c, r);
    if (r.kind->kind == Kind::pmi_occurrence) return late_occurrence(c, r);
    return true;
}

void resolve_pmi_links(Object& placed, std::map<int, tag_t>& tag_of_id)
{
    for (tag_t& t : placed.gdt.pmi.instances) t = tag_of_id[static_cast<int>(t)];
    for (tag_t& t : placed.gdt.pmi.objects) t = tag_of_id[static_cast<int>(t)];
    tag_t& other = placed.gdt.associative_origin.annotation;
    if (other != NULL_TAG) other = tag_of_id[static_cast<int>(other)];
}

// ---- associativity entries and point parents
namespace {

bool drafting_owner(const Object& o)
{
    return valid_pmi_object(o.type, 0);
}

// An entry's object field: @0 none, else an object other than the owner; false with the error.
bool entry_object(Check& c, const Record& r, const char* key, const Object& owner, tag_t* out)
{
    const long long id = field(r, key).integer;
    *out = NULL_TAG;
    if (id == 0) return true;
    const Object* o = object_of(c, id);
    if (o == nullptr || o == &owner) return fail(c, reference_text(id) + " names no object");
    *out = static_cast<tag_t>(id);
    return true;
}

bool late_association(Check& c, const Record& r)
{
    Object* o = object_of(c, field(r, "of").integer);
    if (o == nullptr || !drafting_owner(*o))
        return fail(c, reference_text(field(r, "of").integer) + " names no drafting object");
    if (o->drafting.assoc_entries.size() >= static_cast<size_t>(NX_ASSOC_ENTRIES_MAX))
        return fail(c, "too many association records of the object");
    UF_DRF_assoc_data_s e;
    if (!entry_object(c, r, "object1", *o, &e.assoc_object_1) ||
        !entry_object(c, r, "object2", *o, &e.assoc_object_2) ||
        !entry_object(c, r, "view", *o, &e.object_view))
        return false;
    if (e.object_view != NULL_TAG && object_of(c, e.object_view)->type != UF_view_type)
        return fail(c, reference_text(field(r, "view").integer) + " names no view");
    // Integers as read lie within 32 bits.
    e.point_type = integer_field(r, "point_type");
    o->drafting.assoc_entries.push_back(e);
    return true;
}

bool late_point_parents(Check& c, const Record& r)
{
    const long long point = field(r, "of").integer;
    Object* o = object_of(c, point);
    if (o == nullptr || o->type != UF_point_type)
        return fail(c, reference_text(point) + " names no point");
    if (!c.parented_points.insert(point).second)
        return fail(c, "a second point_parents of the point");
    const std::vector<long long>& ids = field(r, "parents").integers;
    if (ids.empty() || ids.size() > static_cast<size_t>(NX_POINT_PARENTS_MAX))
        return fail(c, "bad number of point parents");
    std::vector<tag_t> parents;
    for (long long id : ids) {
        const Object* p = object_of(c, id);
        if (p == nullptr || p == o) return fail(c, reference_text(id) + " names no parent");
        parents.push_back(static_cast<tag_t>(id));
    }
    o->inputs = std::move(parents);
    return true;
}

} // namespace

void add_association_records(std::string* out, const Object& o,
                             const std::function<long long(tag_t)>& id_of)
{
    const auto id = [&id_of](tag_t t) { return t == NULL_TAG ? 0 : id_of(t); };
    if (drafting_owner(o) && o.drafting.associations.empty() && !o.drafting.label.made)
        for (const UF_DRF_assoc_data_s& e : o.drafting.assoc_entries)
            add_record(out, Kind::association,
                       {integer(o.id), integer(id(e.assoc_object_1)), integer(id(e.assoc_object_2)),
                        integer(id(e.object_view)), integer(e.point_type)});
    if (o.type != UF_point_type) return;
    Value parents;
    for (tag_t t : o.inputs)
        if (const long long p = id(t); p > 0) parents.integers.push_back(p);
    if (!parents.integers.empty()) add_record(out, Kind::point_parents, {integer(o.id), parents});
}

bool check_association_record(Check& c, const Record& r)
{
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

bool late_association_record(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::association) return late_association(c, r);
    if (r.kind->kind == Kind::point_parents) return late_point_parents(c, r);
    return true;
}

void resolve_association_links(Object& placed, std::map<int, tag_t>& tag_of_id)
{
    const auto resolve = [&tag_of_id](tag_t& t) {
        if (t != NULL_TAG) t = tag_of_id[static_cast<int>(t)];
    };
    for (UF_DRF_assoc_data_s& e : placed.drafting.assoc_entries) {
        resolve(e.assoc_object_1);
        resolve(e.assoc_object_2);
        resolve(e.object_view);
    }
}

} // namespace nx::qprt
