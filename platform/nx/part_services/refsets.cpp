// Reference sets of a part: named member lists with a placement, as part files keep them.
#include "platform/nx/nx_uf_refsets.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/session.h"
#include "platform/nx/core/store.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_occurrence_data.h"
#include "platform/nx/objects/access.h"

using namespace nx;

namespace {

// Besides type and life, the number of values is checked, since callers copy the origin from the
// front of values and the matrix from the rest without testing the size again.
bool is_refset(const Object* o)
{
    return o != nullptr && o->status == UF_OBJ_ALIVE && o->type == UF_reference_set_type &&
           o->values.size() == NX_REFSET_ORIGIN_VALUES + NX_REFSET_MATRIX_VALUES;
}

// The part's reference sets holding the object, in the part's order.
std::vector<tag_t> sets_holding(const Object& object)
{
    std::vector<tag_t> sets;
    const Part* part = find_part(store(), object.part);
    if (part == nullptr) return sets;
    for (const tag_t t : part->objects) {
        // A plain lookup is enough here, because is_refset turns away null and objects that are
        // not alive.
        const Object* o = find_object(store(), t);
        if (is_refset(o) &&
            std::find(o->links.begin(), o->links.end(), object.tag) != o->links.end())
            sets.push_back(t);
    }
    return sets;
}

// Names are compared exactly, so case matters. A deleted set no longer counts, which frees its
// name for a new one.
bool name_taken(const Part& part, const std::string& name)
{
    for (const tag_t t : part.objects) {
        const Object* o = find_object(store(), t);
        if (is_refset(o) && o->name == name) return true;
    }
    return false;
}

// Members are alive objects of the part, no occurrence, each once, none already in the list.
bool valid_members(const Part& part, const tag_t* members, int count, std::vector<tag_t>* list)
{
    // The list may already hold members when called, so a tag is checked against those as well as
    // against the ones before it in the array. With a list of {5} and members {7, 7}, the first 7
    // is added and the second refused, leaving {5, 7}. Callers must therefore pass a working list
    // and drop it on failure. A count of 0 is valid and adds nothing.
    for (int i = 0; i < count; ++i) {
        const Object* o = alive_object(store(), members[i]);
        if (o == nullptr || o->part != part.tag || o->type == NX_part_type || o->occurrence)
            return false;
        if (std::find(list->begin(), list->end(), members[i]) != list->end()) return false;
        list->push_back(members[i]);
    }
    return true;
}

// The subtype of a set made under the name: the model set's under the name the customer
// default gives.
int subtype_of_name(const std::string& name)
{
    const auto& defaults = session()->customer_defaults;
    const auto it = defaults.find(NX_MODEL_REFSET_DEFAULT);
    // A default that is missing or empty names no model set, so the ordinary subtype is used.
    return it != defaults.end() && !it->second.empty() && it->second == name
               ? UF_reference_design_model_subtype
               : NX_reference_set_subtype;
}

// A new set of the work part; the call's status.
int make_ref_set(Call& c, const char* name, const double origin[3], const double matrix[9],
                 const tag_t* members, int count, int subtype, tag_t* ref_set)
{
    // A null member array is accepted when there are no members, which allows an empty set. The
    // output is cleared after this test, so later failures leave NULL_TAG in it.
    if (name == nullptr || origin == nullptr || matrix == nullptr || ref_set == nullptr ||
        (count > 0 && members == nullptr))
        return c.finish(NX_status_null_argument);
    *ref_set = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    const std::string text = name;
    std::vector<tag_t> list;
    // All refusals come before add_object, so a bad name or member leaves no half-made set in the
    // part. The negative count is caught first, as valid_members would take it for an empty list.
    if (count < 0 || text.empty() || text.size() > NX_REFSET_NAME_MAX || name_taken(*part, text) ||
        !valid_members(*part, members, count, &list))
        return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_reference_set_type, subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->name = text;
    // Origin first, then matrix: the calls that read a set split the values at
    // NX_REFSET_ORIGIN_VALUES, and is_refset relies on the combined length.
    o->values.assign(origin, origin + NX_REFSET_ORIGIN_VALUES);
    o->values.insert(o->values.end(), matrix, matrix + NX_REFSET_MATRIX_VALUES);
    o->links = std::move(list);
    *ref_set = o->tag;
    c.out_tag("ref_set", *ref_set).out("subtype", subtype);
    return c.finish(0);
}

} // namespace

int UF_ASSEM_is_ref_set_member(tag_t object, logical* member)
{
    Call c("UF_ASSEM_is_ref_set_member");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (member == nullptr) return c.finish(NX_status_null_argument);
    *member = false;
    const Object* o = alive_object(store(), object);
    if (o == nullptr) return c.finish(NX_status_bad_tag);
    *member = !sets_holding(*o).empty();
    c.out("member", *member);
    return c.finish(0);
}

int UF_ASSEM_ask_ref_sets(tag_t object, int* count, tag_t** ref_sets)
{
    Call c("UF_ASSEM_ask_ref_sets");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (count == nullptr || ref_sets == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *ref_sets = nullptr;
    const Object* o = alive_object(store(), object);
    if (o == nullptr) return c.finish(NX_status_bad_tag);
    const std::vector<tag_t> sets = sets_holding(*o);
    // The count is written after the array has been handed out, so when memory runs out it stays
    // 0.
    if (!hand_out_tags(sets, ref_sets)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(sets.size());
    c.out("count", *count);
    return c.finish(0);
}

int UF_ASSEM_ask_ref_set_data(tag_t ref_set, char name[NX_REFSET_NAME_MAX + 1], double origin[3],
                              double matrix[9], int* count, tag_t** members)
{
    Call c("UF_ASSEM_ask_ref_set_data");
    c.in_tag("ref_set", ref_set);
    if (!c.proceed()) return c.status();
    if (name == nullptr || origin == nullptr || matrix == nullptr || count == nullptr ||
        members == nullptr)
        return c.finish(NX_status_null_argument);
    *count = 0;
    *members = nullptr;
    const Object* o = alive_object(store(), ref_set);
    if (o == nullptr) return c.finish(NX_status_bad_tag);
    if (!is_refset(o)) return c.finish(NX_status_wrong_type);
    // A set's links can still name objects deleted since, so they are filtered on reading while
    // the stored list stays as it is. Links of {5, 6, 7} with 6 deleted give a count of 2.
    std::vector<tag_t> alive;
    for (const tag_t t : o->links)
        if (alive_object(store(), t) != nullptr) alive.push_back(t);
    if (!hand_out_tags(alive, members)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(alive.size());
    // Limits the copy to the caller's buffer, which has room for NX_REFSET_NAME_MAX characters and
    // the terminator. New names over that length are refused, but a set's name is not assumed to
    // have come that way.
    const std::size_t n = std::min(o->name.size(), static_cast<std::size_t>(NX_REFSET_NAME_MAX));
    std::memcpy(name, o->name.data(), n);
    name[n] = '\0';
    std::copy(o->values.begin(), o->values.begin() + NX_REFSET_ORIGIN_VALUES, origin);
    std::copy(o->values.begin() + NX_REFSET_ORIGIN_VALUES, o->values.end(), matrix);
    c.out_text("name", name).out("count", *count);
    return c.finish(0);
}

int nx_create_ref_set(const char* name, const double origin[3], const double matrix[9],
                      const tag_t* members, int count, tag_t* ref_set)
{
    Call c("nx_create_ref_set");
    c.in_text("name", name).in("count", count);
    if (!c.proceed()) return c.status();
    // Always makes the ordinary subtype, even under the name that UF_ASSEM_create_ref_set would
    // turn into the model set.
    return make_ref_set(c, name, origin, matrix, members, count, NX_reference_set_subtype, ref_set);
}

int UF_ASSEM_create_ref_set(const char* name, const double origin[3], const double matrix[9],
                            const tag_t* members, int count, tag_t* ref_set)
{
    Call c("UF_ASSEM_create_ref_set");
    c.in_text("name", name).in("count", count);
    if (!c.proceed()) return c.status();
    // A std::string cannot be built from a null name, so the lookup is skipped for it;
    // make_ref_set then reports the null argument.
    const int subtype = name == nullptr ? NX_reference_set_subtype : subtype_of_name(name);
    return make_ref_set(c, name, origin, matrix, members, count, subtype, ref_set);
}

int UF_ASSEM_add_ref_set_members(tag_t ref_set, int count, const tag_t* members)
{
    Call c("UF_ASSEM_add_ref_set_members");
    c.in_tag("ref_set", ref_set).in("count", count);
    if (!c.proceed()) return c.status();
    if (count > 0 && members == nullptr) return c.finish(NX_status_null_argument);
    Object* set = alive_object(store(), ref_set);
    if (set == nullptr) return c.finish(NX_status_bad_tag);
    if (!is_refset(set)) return c.finish(NX_status_wrong_type);
    // Members are checked against the part that owns the set, which need not be the work part.
    const Part* part = find_part(store(), set->part);
    // Works on a copy of the links, because valid_members may have added some tags before it meets
    // a bad one. The set takes the new list after all have passed, so the call adds all members or
    // none.
    std::vector<tag_t> list = set->links;
    if (part == nullptr || count < 0 || !valid_members(*part, members, count, &list))
        return c.finish(NX_status_bad_value);
    set->links = std::move(list);
    mark_modified(store(), *set);
    c.out("members", static_cast<int>(set->links.size()));
    return c.finish(0);
}

int UF_ASSEM_ask_ref_set_members(tag_t ref_set, int* count, tag_t** members)
{
    Call c("UF_ASSEM_ask_ref_set_members");
    c.in_tag("ref_set", ref_set);
    // Both outputs are cleared before the first return, so they read as empty even when the call
    // does not proceed.
    if (count != nullptr) *count = 0;
    if (members != nullptr) *members = nullptr;
    if (!c.proceed()) return c.status();
    if (count == nullptr || members == nullptr) return c.finish(NX_status_null_argument);
    const Object* o = alive_object(store(), ref_set);
    if (o == nullptr) return c.finish(NX_status_bad_tag);
    if (!is_refset(o)) return c.finish(NX_status_wrong_type);
    std::vector<tag_t> alive;
    for (const tag_t t : o->links)
        if (alive_object(store(), t) != nullptr) alive.push_back(t);
    if (!hand_out_tags(alive, members)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(alive.size());
    c.out("count", *count);
    return c.finish(0);
}

int UF_ASSEM_ask_orientation(tag_t ref_set, double origin[3], double matrix[9])
{
    Call c("UF_ASSEM_ask_orientation");
    c.in_tag("ref_set", ref_set);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || matrix == nullptr) return c.finish(NX_status_null_argument);
    const Object* o = alive_object(store(), ref_set);
    if (o == nullptr) return c.finish(NX_status_bad_tag);
    if (!is_refset(o)) return c.finish(NX_status_wrong_type);
    // is_refset has confirmed the length, so both ranges exist and the second fills exactly the
    // matrix.
    std::copy(o->values.begin(), o->values.begin() + NX_REFSET_ORIGIN_VALUES, origin);
    std::copy(o->values.begin() + NX_REFSET_ORIGIN_VALUES, o->values.end(), matrix);
    c.out("origin", origin, 3).out("matrix", matrix, 9);
    return c.finish(0);
}

namespace {

// Any type for next_of_name.
constexpr int ANY_TYPE = -1;

// The part's next object of the name after the one given (NULL_TAG: from the start), of the type
// (or any), occurrences among them when asked; NULL_TAG after the last. *status
// NX_status_bad_tag when the one given is no alive object of the part.
tag_t next_of_name(const Part& part, tag_t after, const char* name, int type, bool occurrences,
                   int* status)
{
    // A null from is accepted just for NULL_TAG, the start of a cycle. Any other tag must still be
    // alive in this part, or there is no position to go on from.
    const Object* from = alive_object(store(), after);
    if (after != NULL_TAG && (from == nullptr || from->part != part.tag))
        return *status = NX_status_bad_tag, NULL_TAG;
    // Relies on an object's order being its index in the part's object list: after an object at
    // order 4 the search resumes at 5. This lets a cycle continue without rescanning from the
    // start.
    for (std::size_t i = from == nullptr ? 0 : from->order + 1; i < part.objects.size(); ++i)
        if (const Object* o = alive_object(store(), part.objects[i]);
            o != nullptr && (type == ANY_TYPE || o->type == type) &&
            (occurrences || !o->occurrence) && !is_topology(*o) && o->name == name)
            return o->tag;
    return NULL_TAG;
}

} // namespace

// The object tag is both input and output: pass NULL_TAG first, then the tag last returned, until
// NULL_TAG comes back. Passing that in again starts over. Occurrences are left out.
int UF_OBJ_cycle_by_name(const char* name, tag_t* object)
{
    Call c("UF_OBJ_cycle_by_name");
    c.in_text("name", name);
    if (object != nullptr) c.in_tag("object", *object);
    if (!c.proceed()) return c.status();
    if (name == nullptr || object == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    int status = 0;
    const tag_t next = next_of_name(*part, *object, name, ANY_TYPE, false, &status);
    // NULL_TAG from the search can mean the end or a bad starting tag, and the status tells them
    // apart. On failure the caller's tag is left as it was.
    if (status != 0) return c.finish(status);
    *object = next;
    c.out_tag("object", next);
    return c.finish(0);
}

int UF_OBJ_cycle_by_name_and_type(tag_t part_tag, const char* name, int type,
                                  logical cycle_in_assembly, tag_t* object)
{
    Call c("UF_OBJ_cycle_by_name_and_type");
    c.in_tag("part", part_tag).in_text("name", name).in("type", type);
    c.in("cycle_in_assembly", cycle_in_assembly);
    if (object != nullptr) c.in_tag("object", *object);
    if (!c.proceed()) return c.status();
    if (name == nullptr || object == nullptr) return c.finish(NX_status_null_argument);
    const Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part);
    int status = 0;
    // The type is handed on unchanged, so -1, the value of ANY_TYPE, matches objects of all types.
    // Here the part is named by the caller instead of being the work part.
    const tag_t next = next_of_name(*part, *object, name, type, cycle_in_assembly != 0, &status);
    if (status != 0) return c.finish(status);
    *object = next;
    c.out_tag("object", next);
    return c.finish(0);
}
