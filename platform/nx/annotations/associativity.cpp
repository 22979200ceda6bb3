// What a drafting object is associated with (an associative dimension's associations, a label's
// leader object, or the entries a test gave it) and a smart point's parents.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/dimension_objects.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace nx;

namespace {

bool drafting_object(const Object& o)
{
    return valid_pmi_object(o.type, 0);
}

bool associative_dimension(const Object& o)
{
    return o.type == UF_dimension_type && !o.drafting.associations.empty();
}

bool label(const Object& o)
{
    return o.drafting.label.made;
}

UF_DRF_assoc_data_s entry_of_association(const UF_DRF_object_s& given)
{
    UF_DRF_assoc_data_s e;
    e.assoc_object_1 = given.object_tag;
    e.assoc_object_2 = given.object2_tag;
    e.object_view = given.object_view_tag;
    e.point_type = given.object_assoc_type;
    return e;
}

std::vector<UF_DRF_assoc_data_s> entries_of(const Object& o)
{
    std::vector<UF_DRF_assoc_data_s> entries;
    if (associative_dimension(o)) {
        for (const UF_DRF_object_s& a : o.drafting.associations)
            entries.push_back(entry_of_association(given_record(a)));
    } else if (label(o)) {
        const UF_DRF_object_s& a = o.drafting.label.association;
        if (o.drafting.label.attach_type == NX_LEADER_ATTACH_OBJECT && a.object_tag != NULL_TAG) {
            entries.push_back(entry_of_association(given_record(a)));
            std::copy_n(o.drafting.label.model_position, 3, entries.back().assoc_point);
        }
    } else {
        entries = o.drafting.assoc_entries;
    }
    return entries;
}

std::string real_text(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

std::string tag_list(const tag_t* tags, int count)
{
    std::string text = "[";
    for (int k = 0; k < count; ++k) text += (k > 0 ? ", " : "") + std::to_string(tags[k]);
    return text + "]";
}

void journal_entries(Call& c, bool output, int count, const UF_DRF_assoc_data_s* entries)
{
    std::string text = "[";
    for (int k = 0; entries != nullptr && k < count; ++k) {
        const UF_DRF_assoc_data_s& e = entries[k];
        if (k > 0) text += ", ";
        text += "{" + std::to_string(e.assoc_object_1) + ", " + std::to_string(e.assoc_object_2) +
                ", " + std::to_string(e.object_view) + ", " + std::to_string(e.point_type);
        // The point only when one is given, so that entries without one read as before.
        if (e.assoc_point[0] != 0 || e.assoc_point[1] != 0 || e.assoc_point[2] != 0)
            text += ", (" + real_text(e.assoc_point[0]) + ", " + real_text(e.assoc_point[1]) +
                    ", " + real_text(e.assoc_point[2]) + ")";
        text += "}";
    }
    text += "]";
    if (output)
        c.out_raw("entries", text);
    else
        c.in_raw("entries", text);
}

// An entry object: NULL_TAG, or an alive object of the part.
int check_entry_object(tag_t tag, const Object& owner)
{
    if (tag == NULL_TAG) return 0;
    int status = 0;
    const Object* o = alive(tag, &status);
    if (o == nullptr) return status;
    return o->part == owner.part ? 0 : NX_status_bad_value;
}

int check_entry(const UF_DRF_assoc_data_s& e, const Object& owner)
{
    if (!std::all_of(e.assoc_point, e.assoc_point + 3, [](double v) { return std::isfinite(v); }))
        return NX_status_bad_value;
    if (const int s = check_entry_object(e.assoc_object_1, owner)) return s;
    if (const int s = check_entry_object(e.assoc_object_2, owner)) return s;
    if (e.object_view == NULL_TAG) return 0;
    int status = 0;
    const Object* view = alive(e.object_view, &status);
    if (view == nullptr) return status;
    if (view->type != UF_view_type) return NX_status_wrong_type;
    return view->part == owner.part ? 0 : NX_status_bad_value;
}

int check_parents(const Object& point, int count, const tag_t* parents)
{
    for (int k = 0; k < count; ++k) {
        if (parents[k] == point.tag) return NX_status_bad_value;
        int status = 0;
        const Object* p = alive(parents[k], &status);
        if (p == nullptr) return status;
        if (p->part != point.part) return NX_status_bad_value;
    }
    return 0;
}

} // namespace

int UF_DRF_ask_associativity_data(tag_t object, int* count, UF_DRF_assoc_data_t** entries)
{
    Call c("UF_DRF_ask_associativity_data");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (count == nullptr || entries == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *entries = nullptr;
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    if (!drafting_object(*o)) return c.finish(NX_status_wrong_type);
    const std::vector<UF_DRF_assoc_data_s> given = entries_of(*o);
    if (!hand_out(given, entries)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(given.size());
    journal_entries(c, true, *count, *entries);
    return c.finish(0);
}

int nx_set_associativity_data(tag_t object, int count, const UF_DRF_assoc_data_t* entries)
{
    Call c("nx_set_associativity_data");
    c.in_tag("object", object).in("count", count);
    if (count > 0 && count <= NX_ASSOC_ENTRIES_MAX) journal_entries(c, false, count, entries);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    if (!drafting_object(*o) || associative_dimension(*o) || label(*o))
        return c.finish(NX_status_wrong_type);
    if (count < 0 || count > NX_ASSOC_ENTRIES_MAX) return c.finish(NX_status_bad_value);
    if (count > 0 && entries == nullptr) return c.finish(NX_status_null_argument);
    for (int k = 0; k < count; ++k)
        if (const int s = check_entry(entries[k], *o)) return c.finish(s);
    o->drafting.assoc_entries.assign(entries, entries + count);
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_SO_ask_parents(tag_t object, int selector, int* count, tag_t** parents)
{
    Call c("UF_SO_ask_parents");
    c.in_tag("object", object).in("selector", selector);
    if (!c.proceed()) return c.status();
    if (count == nullptr || parents == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *parents = nullptr;
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    if (o->type != UF_point_type && !is_smart_model_instance(*o))
        return c.finish(NX_status_wrong_type);
    if (selector != UF_SO_ASK_FACES_AND_EDGES) return c.finish(NX_status_bad_value);
    // A smart model instance is made from nothing.
    if (o->type != UF_point_type) return c.finish(NX_status_so_no_parents);
    std::vector<tag_t> given;
    for (tag_t t : o->inputs) {
        int s = 0;
        if (alive_or_consumed(t, &s) != nullptr) given.push_back(t);
    }
    if (!hand_out_tags(given, parents)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(given.size());
    c.out("count", *count).out_raw("parents", tag_list(given.data(), *count));
    return c.finish(0);
}

int UF_SO_ask_children(tag_t object, int selector, int* count, tag_t** children)
{
    Call c("UF_SO_ask_children");
    c.in_tag("object", object).in("selector", selector);
    if (!c.proceed()) return c.status();
    if (count == nullptr || children == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *children = nullptr;
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    if (!is_smart_model_instance(*o)) return c.finish(NX_status_wrong_type);
    if (selector != UF_SO_ASK_CHILDREN_ALL) return c.finish(NX_status_bad_value);
    std::vector<tag_t> given;
    if (const Object* pd = alive_object(store(), o->gdt.product.product_definition)) {
        given.push_back(pd->tag);
        for (tag_t t : pd->gdt.product.attributes)
            if (alive_object(store(), t) != nullptr) given.push_back(t);
    }
    if (!hand_out_tags(given, children)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(given.size());
    c.out("count", *count).out_raw("children", tag_list(given.data(), *count));
    return c.finish(0);
}

int UF_SO_ask_scale_of_xform(tag_t object, double* scale)
{
    Call c("UF_SO_ask_scale_of_xform");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (scale == nullptr) return c.finish(NX_status_null_argument);
    *scale = 0;
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    if (!is_smart_model_instance(*o)) return c.finish(NX_status_wrong_type);
    *scale = 1; // ours are never scaled
    c.out("scale", *scale);
    return c.finish(0);
}

int nx_set_point_parents(tag_t point, int count, const tag_t* parents)
{
    Call c("nx_set_point_parents");
    c.in_tag("point", point).in("count", count);
    if (parents != nullptr && count > 0 && count <= NX_POINT_PARENTS_MAX)
        c.in_raw("parents", tag_list(parents, count));
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = alive_of_type(point, UF_point_type, &status);
    if (o == nullptr) return c.finish(status);
    if (count < 0 || count > NX_POINT_PARENTS_MAX) return c.finish(NX_status_bad_value);
    if (count > 0 && parents == nullptr) return c.finish(NX_status_null_argument);
    if (const int s = check_parents(*o, count, parents)) return c.finish(s);
    o->inputs.assign(parents, parents + count);
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_ASSEM_ask_exploded_object(tag_t shadow, tag_t* part_occ)
{
    Call c("UF_ASSEM_ask_exploded_object");
    c.in_tag("shadow", shadow);
    if (!c.proceed()) return c.status();
    if (part_occ == nullptr) return c.finish(NX_status_null_argument);
    *part_occ = NULL_TAG;
    int status = 0;
    const Object* o = alive(shadow, &status);
    if (o == nullptr) return c.finish(status);
    if (o->type != UF_component_type || o->subtype != NX_shadow_part_occurrence_subtype ||
        !o->occurrence)
        return c.finish(NX_status_wrong_type);
    *part_occ = o->part_occurrence;
    c.out_tag("part_occ", *part_occ);
    return c.finish(0);
}
