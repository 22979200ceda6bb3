// The type index of a part (type_index.h).
#include "platform/nx/objects/type_index.h"

#include "platform/nx/nx_types.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace nx {
namespace {

using Type_Key = std::pair<int, int>;

void extend_index(Part& part)
{
    Type_Index& index = part.type_index;
    if (index.covered > part.objects.size()) index = Type_Index{};
    for (; index.covered < part.objects.size(); ++index.covered) {
        Object* o = find_object(store(), part.objects[index.covered]);
        if (o == nullptr || is_topology(*o)) continue;
        std::vector<tag_t>& list = index.lists[Type_Key(o->type, o->subtype)];
        o->type_order = list.size();
        list.push_back(o->tag);
    }
}

std::size_t order_of(tag_t tag)
{
    const Object* o = find_object(store(), tag);
    return o == nullptr ? 0 : o->order;
}

void renumber(std::vector<tag_t>& list, std::size_t from)
{
    for (std::size_t i = from; i < list.size(); ++i)
        if (Object* o = find_object(store(), list[i]); o != nullptr) o->type_order = i;
}

bool retyped(tag_t tag, Type_Key key)
{
    const Object* o = find_object(store(), tag);
    return o != nullptr && (o->type != key.first || o->subtype != key.second);
}

// Surfaces that a trim made sheets since they were indexed (the one change of type an object
// has) move to the list of their type, in its creation order.
void settle_retyped(Part& part)
{
    auto& lists = part.type_index.lists;
    std::vector<tag_t> moved;
    for (auto& [key, list] : lists) {
        if (key.first != UF_bsurf_type && key.first != UF_plane_type) continue;
        const Type_Key k = key;
        const auto gone = std::stable_partition(list.begin(), list.end(),
                                                [&](tag_t t) { return !retyped(t, k); });
        if (gone == list.end()) continue;
        moved.insert(moved.end(), gone, list.end());
        list.erase(gone, list.end());
        renumber(list, 0);
    }
    for (tag_t t : moved) {
        const Object* o = find_object(store(), t);
        std::vector<tag_t>& list = lists[Type_Key(o->type, o->subtype)];
        const auto at =
            std::lower_bound(list.begin(), list.end(), o->order,
                             [](tag_t e, std::size_t order) { return order_of(e) < order; });
        const auto position = static_cast<std::size_t>(at - list.begin());
        list.insert(at, t);
        renumber(list, position);
    }
}

} // namespace

const std::vector<tag_t>& objects_of_type(Part& part, int type, int subtype, bool settle)
{
    extend_index(part);
    if (settle && type == UF_solid_type) settle_retyped(part);
    static const std::vector<tag_t> none;
    const auto it = part.type_index.lists.find(Type_Key(type, subtype));
    return it == part.type_index.lists.end() ? none : it->second;
}

bool shows_lightweight_section(const Object& view)
{
    Part* part = find_part(store(), view.part);
    if (part == nullptr || view.type != UF_view_type) return false;
    for (tag_t t : objects_of_type(*part, NX_lightweight_section_type,
                                   NX_lightweight_section_subtype, false)) {
        const Object* s = alive_object(store(), t);
        if (s != nullptr && s->reference == view.tag) return true;
    }
    return false;
}

bool pmi_display_type(int type)
{
    return pmi_annotation_type(type) || type == UF_drafting_region_type;
}

namespace {

// Which PMIs (alive or not) list each annotation, for one part's PMI list as it was: a PMI's
// display instances never change once it is made, so the index holds until a PMI is made (the
// list grows or, after an undo, ends in another PMI) or another part is asked.
struct Shown_Index {
    tag_t part = NULL_TAG;
    std::size_t count = 0;
    tag_t last = NULL_TAG;
    std::unordered_map<tag_t, std::vector<tag_t>> pmis_of;
};

Shown_Index& shown_index(Store& store, const Part& part, const std::vector<tag_t>& pmis)
{
    static Shown_Index index;
    const tag_t last = pmis.empty() ? NULL_TAG : pmis.back();
    if (index.part == part.tag && index.count == pmis.size() && index.last == last) return index;
    index = Shown_Index{part.tag, pmis.size(), last, {}};
    for (tag_t t : pmis)
        if (const Object* pmi = find_object(store, t))
            for (tag_t shown : pmi->gdt.pmi.instances) index.pmis_of[shown].push_back(t);
    return index;
}

} // namespace

const Object* pmi_displayed_by(Store& store, const Object& annotation)
{
    if (!pmi_display_type(annotation.type)) return nullptr;
    Part* part = find_part(store, annotation.part);
    if (part == nullptr) return nullptr;
    const Shown_Index& index =
        shown_index(store, *part, objects_of_type(*part, NX_pmi_type, NX_pmi_subtype, false));
    const auto it = index.pmis_of.find(annotation.tag);
    if (it == index.pmis_of.end()) return nullptr;
    for (tag_t t : it->second)
        if (const Object* pmi = alive_object(store, t)) return pmi;
    return nullptr;
}

} // namespace nx
