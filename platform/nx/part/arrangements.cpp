// Arrangements of assembly parts: which components they place and where, the part's default and
// active ones, and the one each part occurrence uses; the occurrence tree is placed by them.
#include "platform/nx/nx_uf_arrangements.h"

#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/part/arrangements.h"

#include <cmath>
#include <string>

using namespace nx;

namespace nx::assembly {
namespace {

// Takes null as well, so callers can pass a lookup's result straight in. A stored tag whose object
// is deleted or of another type fails here, and that failure sends the functions below to their
// fallbacks.
bool is_arrangement(const Object* o)
{
    return o != nullptr && o->status == UF_OBJ_ALIVE && o->type == NX_arrangement_type;
}

// Deleted components stay in part.objects but do not count, so a part whose components are all
// deleted is treated as having none.
bool has_components(Store& store, const Part& part)
{
    for (tag_t t : part.objects)
        if (const Object* o = alive_object(store, t); o != nullptr && o->type == NX_instance_type)
            return true;
    return false;
}

} // namespace

std::vector<tag_t> arrangements_of(Store& store, const Part& part)
{
    // No field records which arrangement is the default: it is whatever stands first in this list.
    // The order of part.objects must therefore be kept, and if the first arrangement is deleted
    // the next alive one takes its place.
    std::vector<tag_t> found;
    for (tag_t t : part.objects)
        if (is_arrangement(alive_object(store, t))) found.push_back(t);
    return found;
}

tag_t ensure_default_arrangement(Store& store, Part& part)
{
    const std::vector<tag_t> found = arrangements_of(store, part);
    // An arrangement that exists is returned even when the part has no components; the test for
    // components only decides whether one may be made.
    if (!found.empty()) return found.front();
    if (!has_components(store, part)) return NULL_TAG;
    // Made when first asked for: it places nothing, so the part is no more changed than before.
    const bool modified = part.modified;
    Object* o = add_object(store, part, NX_arrangement_type, NX_subtype_none);
    // Put back before the null test, so the flag is also restored when no object could be added.
    part.modified = modified;
    if (o == nullptr) return NULL_TAG;
    o->name = NX_DEFAULT_ARRANGEMENT_NAME;
    return o->tag;
}

tag_t active_arrangement(Store& store, const Part& part)
{
    // The stored tag is checked at each call, so an unset one or one whose arrangement was deleted
    // falls back to the first arrangement. Nothing is made here: a part that has none yet gives
    // NULL_TAG until ensure_default_arrangement has run.
    if (is_arrangement(alive_object(store, part.active_arrangement)))
        return part.active_arrangement;
    const std::vector<tag_t> found = arrangements_of(store, part);
    return found.empty() ? NULL_TAG : found.front();
}

tag_t used_arrangement(Store& store, const Object& part_occurrence)
{
    // The fallback is worked out at each call and not stored in the occurrence, so an occurrence
    // without its own arrangement follows later changes of its part's active one.
    if (is_arrangement(alive_object(store, part_occurrence.used_arrangement)))
        return part_occurrence.used_arrangement;
    const Part* part = find_part(store, part_occurrence.prototype);
    return part == nullptr ? NULL_TAG : active_arrangement(store, *part);
}

std::vector<double> placement_in(Store& store, tag_t arrangement, const Object& component)
{
    // Entry i of links names a component, and its placement is the block of 12 values starting at
    // i * 12. For links[2] that is values 24 to 35, so at least 36 values must be there; with
    // fewer, the block is not read and the component's own placement is returned.
    const Object* a = alive_object(store, arrangement);
    if (is_arrangement(a))
        for (size_t i = 0; i < a->links.size(); ++i)
            if (a->links[i] == component.tag &&
                a->values.size() >= (i + 1) * static_cast<size_t>(placement_values)) {
                const auto from = a->values.begin() + static_cast<long>(i * placement_values);
                // The braces hold two iterators, so this builds a vector copied from the range of
                // 12 values, not a vector of two elements.
                return {from, from + placement_values};
            }
    return component.values;
}

// Every loaded tree placed again (an arrangement changed that any of them may use).
void place_all(Store& store)
{
    // A part can occur in the trees of several other parts, so the walk covers the session's parts
    // and not just the one that owns the arrangement. Parts without an alive root occurrence have
    // no tree to place.
    for (const Part& part : store.parts)
        if (alive_object(store, part.root_occurrence) != nullptr)
            place_below(store, part.root_occurrence);
}

} // namespace nx::assembly

namespace {

Store& store()
{
    return session()->store;
}

Object* arrangement_object(tag_t tag)
{
    Object* o = alive_object(store(), tag);
    return o != nullptr && o->type == NX_arrangement_type ? o : nullptr;
}

// The type alone is not enough: the object must also be flagged as an occurrence, since
// used_arrangement and prototype are read from it.
Object* part_occurrence(tag_t tag)
{
    Object* o = alive_object(store(), tag);
    return o != nullptr && o->occurrence && o->type == UF_component_type ? o : nullptr;
}

// The default or the active arrangement of the part into *arrangement.
int ask_part_arrangement(const char* name, tag_t part_tag, tag_t* arrangement, bool active)
{
    Call c(name);
    c.in_tag("part", part_tag);
    // Cleared before the first return, so a caller that ignores the status reads NULL_TAG and not
    // an old value.
    if (arrangement != nullptr) *arrangement = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (arrangement == nullptr) return c.finish(NX_status_null_argument);
    Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part);
    // Run for both questions, because active_arrangement makes nothing and would answer NULL_TAG
    // for a part asked for the first time. A part without components still gives NULL_TAG, with
    // status 0.
    const tag_t first = assembly::ensure_default_arrangement(store(), *part);
    *arrangement = active ? assembly::active_arrangement(store(), *part) : first;
    c.out_tag("arrangement", *arrangement);
    return c.finish(0);
}

bool name_taken(const Part& part, const std::string& name)
{
    // The comparison is exact, upper and lower case being different. Only alive arrangements are
    // looked at, so the name of a deleted one can be used again.
    for (tag_t t : assembly::arrangements_of(store(), part))
        if (store().objects[t].name == name) return true;
    return false;
}

} // namespace

int UF_ASSEM_ask_default_arrangement(tag_t part, tag_t* arrangement)
{
    return ask_part_arrangement("UF_ASSEM_ask_default_arrangement", part, arrangement, false);
}

int UF_ASSEM_ask_active_arrangement(tag_t part, tag_t* arrangement)
{
    return ask_part_arrangement("UF_ASSEM_ask_active_arrangement", part, arrangement, true);
}

int UF_ASSEM_set_active_arrangement(tag_t arrangement)
{
    Call c("UF_ASSEM_set_active_arrangement");
    c.in_tag("arrangement", arrangement);
    if (!c.proceed()) return c.status();
    const Object* a = arrangement_object(arrangement);
    if (a == nullptr) return c.finish(NX_status_bad_tag);
    Part* part = find_part(store(), a->part);
    if (part == nullptr) return c.finish(NX_status_not_part);
    // Setting the arrangement that is already active neither marks the part modified nor places
    // any tree again.
    if (part->active_arrangement != arrangement) {
        part->active_arrangement = arrangement;
        part->modified = true;
        // Any loaded tree may hold an occurrence of this part that has no arrangement of its own
        // and so follows the active one.
        assembly::place_all(store());
    }
    return c.finish(0);
}

int UF_ASSEM_ask_used_arrangement(tag_t part_occ, tag_t* arrangement)
{
    Call c("UF_ASSEM_ask_used_arrangement");
    c.in_tag("part_occ", part_occ);
    if (arrangement != nullptr) *arrangement = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (arrangement == nullptr) return c.finish(NX_status_null_argument);
    // No default arrangement is made here, so a part that has none yet answers NULL_TAG with
    // status 0.
    const Object* occ = part_occurrence(part_occ);
    if (occ == nullptr) return c.finish(NX_status_bad_tag);
    *arrangement = assembly::used_arrangement(store(), *occ);
    c.out_tag("arrangement", *arrangement);
    return c.finish(0);
}

int UF_ASSEM_set_used_arrangement(tag_t part_occ, tag_t arrangement)
{
    Call c("UF_ASSEM_set_used_arrangement");
    c.in_tag("part_occ", part_occ).in_tag("arrangement", arrangement);
    if (!c.proceed()) return c.status();
    Object* occ = part_occurrence(part_occ);
    const Object* a = arrangement_object(arrangement);
    if (occ == nullptr || a == nullptr) return c.finish(NX_status_bad_tag);
    // An occurrence can only use arrangements of the part it is an occurrence of, as those are the
    // ones that place its children.
    if (a->part != occ->prototype) return c.finish(NX_status_bad_value);
    occ->used_arrangement = arrangement;
    // The choice belongs to this one occurrence, so only the tree below it is placed again; other
    // occurrences of the same part keep theirs.
    assembly::place_below(store(), part_occ);
    return c.finish(0);
}

int UF_ASSEM_ask_arrangements_in_part(tag_t part_tag, int* count, tag_t** arrangements)
{
    Call c("UF_ASSEM_ask_arrangements_in_part");
    c.in_tag("part", part_tag);
    if (count != nullptr) *count = 0;
    if (arrangements != nullptr) *arrangements = nullptr;
    if (!c.proceed()) return c.status();
    if (count == nullptr || arrangements == nullptr) return c.finish(NX_status_null_argument);
    Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part);
    // Must come before the list is taken, so that a default made just now is in it.
    assembly::ensure_default_arrangement(store(), *part);
    const std::vector<tag_t> found = assembly::arrangements_of(store(), *part);
    if (!hand_out_tags(found, arrangements)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(found.size());
    c.out("count", *count);
    return c.finish(0);
}

int nx_create_arrangement(tag_t part_tag, const char* name, tag_t* arrangement)
{
    Call c("nx_create_arrangement");
    c.in_tag("part", part_tag).in_text("name", name);
    if (arrangement != nullptr) *arrangement = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (name == nullptr || arrangement == nullptr) return c.finish(NX_status_null_argument);
    Part* part = find_part(store(), part_tag);
    if (part == nullptr) return c.finish(NX_status_not_part);
    const std::string text = name;
    if (text.empty() || text.find('\0') != std::string::npos) return c.finish(NX_status_bad_value);
    // A name of exactly NX_OBJ_NAME_MAX bytes is still accepted.
    if (text.size() > static_cast<size_t>(NX_OBJ_NAME_MAX))
        return c.finish(NX_status_name_too_long);
    // The default has to exist before the new arrangement is added: otherwise the new one would
    // stand first in the part and become the default.
    if (assembly::ensure_default_arrangement(store(), *part) == NULL_TAG)
        return c.finish(NX_status_bad_value); // a part without components arranges nothing
    // Tested after the default was ensured, so the default's name counts as taken too.
    if (name_taken(*part, text)) return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, NX_arrangement_type, NX_subtype_none);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    o->name = text;
    *arrangement = o->tag;
    c.out_tag("arrangement", o->tag);
    return c.finish(0);
}

int nx_set_arrangement_position(tag_t arrangement, tag_t instance, const double origin[3],
                                const double matrix[9])
{
    Call c("nx_set_arrangement_position");
    c.in_tag("arrangement", arrangement).in_tag("instance", instance);
    // The arrays are recorded only when given, since 3 and 9 values are read from them.
    if (origin != nullptr) c.in("origin", origin, 3);
    if (matrix != nullptr) c.in("matrix", matrix, 9);
    if (!c.proceed()) return c.status();
    if (origin == nullptr || matrix == nullptr) return c.finish(NX_status_null_argument);
    Object* a = arrangement_object(arrangement);
    const Object* inst = alive_object(store(), instance);
    if (a == nullptr || inst == nullptr || inst->type != NX_instance_type)
        return c.finish(NX_status_bad_tag);
    if (inst->part != a->part || !valid_matrix(matrix)) return c.finish(NX_status_bad_value);
    // NaN and infinite coordinates are refused. All checks come before the first write, so a
    // refused call leaves the arrangement as it was.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(origin[i])) return c.finish(NX_status_bad_value);
    // A component already placed keeps its slot and has its values replaced, so links holds it
    // once; placement_in would only ever read the first of two entries.
    size_t at = 0;
    while (at < a->links.size() && a->links[at] != instance) ++at;
    // links and values grow together to keep 12 values for each link. With two components placed,
    // a third gets at = 2, values grows from 24 to 36, the origin goes to 24 to 26 and the matrix
    // to 27 to 35.
    if (at == a->links.size()) {
        a->links.push_back(instance);
        a->values.resize(a->links.size() * assembly::placement_values);
    }
    // Taken after the resize, which may move the values to other memory.
    double* slot = a->values.data() + at * assembly::placement_values;
    std::copy(origin, origin + 3, slot);
    std::copy(matrix, matrix + 9, slot + 3);
    mark_modified(store(), *a);
    assembly::place_all(store());
    return c.finish(0);
}
