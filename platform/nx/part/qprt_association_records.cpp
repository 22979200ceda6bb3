// Drafting objects' associativity entries and smart points' parents in the part file. Both are
// checked once every object is read, as they may name objects written after them.
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf_associativity.h"
#include "platform/nx/part/qprt_check.h"

namespace nx::qprt {
namespace {

// The object of a file id read before, or null.
Object* object_of(Check& c, long long id)
{
    // The map gives an index into the loaded objects. The pointer made from it holds only while no
    // object is added.
    const auto it = c.object_of_id.find(id);
    return it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
}

// The writer and the reader share this test, so a record is written only for an owner that the
// reader accepts.
bool drafting_owner(const Object& o)
{
    return valid_pmi_object(o.type, 0);
}

// An entry's object field: @0 none, else an object other than the owner; false with the error.
bool entry_object(Check& c, const Record& r, const char* key, const Object& owner, tag_t* out)
{
    // What is stored is still the file id in the shape of a tag: @7 becomes tag 7 until
    // resolve_association_links replaces it at commit.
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
    // Tested before the entry is added, so the list can reach NX_ASSOC_ENTRIES_MAX but not pass
    // it.
    if (o->drafting.assoc_entries.size() >= static_cast<size_t>(NX_ASSOC_ENTRIES_MAX))
        return fail(c, "too many association records of the object");
    UF_DRF_assoc_data_s e;
    if (!entry_object(c, r, "object1", *o, &e.assoc_object_1) ||
        !entry_object(c, r, "object2", *o, &e.assoc_object_2) ||
        !entry_object(c, r, "view", *o, &e.object_view))
        return false;
    // A view other than NULL_TAG was found by entry_object just above, so the lookup cannot give
    // null here.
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
    // The insert fails for a point seen before. Without this a second record would silently
    // replace the parents of the first.
    if (!c.parented_points.insert(point).second)
        return fail(c, "a second point_parents of the point");
    const std::vector<long long>& ids = field(r, "parents").integers;
    if (ids.empty() || ids.size() > static_cast<size_t>(NX_POINT_PARENTS_MAX))
        return fail(c, "bad number of point parents");
    // Gathered apart and moved in at the end, so a bad id leaves the point's inputs untouched.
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
    // NULL_TAG and an object that is not written both become 0, which an entry reads back as none.
    const auto id = [&id_of](tag_t t) { return t == NULL_TAG ? 0 : id_of(t); };
    // Entries are written only for an object with neither associations nor a made label.
    if (drafting_owner(o) && o.drafting.associations.empty() && !o.drafting.label.made)
        for (const UF_DRF_assoc_data_s& e : o.drafting.assoc_entries)
            add_record(out, Kind::association,
                       {integer(o.id), integer(id(e.assoc_object_1)), integer(id(e.assoc_object_2)),
                        integer(id(e.object_view)), integer(e.point_type)});
    if (o.type != UF_point_type) return;
    Value parents;
    // Parents without a written id are left out: inputs with ids 4, 0 and 9 give the list 4, 9. If
    // none is left there is no record, as the reader refuses an empty list.
    for (tag_t t : o.inputs)
        if (const long long p = id(t); p > 0) parents.integers.push_back(p);
    if (!parents.integers.empty()) add_record(out, Kind::point_parents, {integer(o.id), parents});
}

bool check_association_record(Check& c, const Record& r)
{
    // The copy carries its own line number, because c.line has moved on by the time the late
    // records are checked.
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

// Another kind of record is no error here, so it answers true.
bool late_association_record(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::association) return late_association(c, r);
    if (r.kind->kind == Kind::point_parents) return late_point_parents(c, r);
    return true;
}

void resolve_association_links(Object& placed, std::map<int, tag_t>& tag_of_id)
{
    const auto resolve = [&tag_of_id](tag_t& t) {
        // NULL_TAG is skipped, as the index operator would add an entry for id 0 to the shared
        // map.
        if (t != NULL_TAG) t = tag_of_id[static_cast<int>(t)];
    };
    for (UF_DRF_assoc_data_s& e : placed.drafting.assoc_entries) {
        resolve(e.assoc_object_1);
        resolve(e.assoc_object_2);
        resolve(e.object_view);
    }
}

} // namespace nx::qprt
