// The type index of a part (type_index.h).
#include "platform/nx/objects/type_index.h"

#include "platform/nx/nx_types.h"
#include "platform/nx/objects/access.h"

#include <algorithm>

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

const Object* pmi_displayed_by(Store& store, const Object& annotation)
{
    if (!pmi_annotation_type(annotation.type)) return nullptr;
    Part* part = find_part(store, annotation.part);
    if (part == nullptr) return nullptr;
    for (tag_t t : objects_of_type(*part, NX_pmi_type, NX_pmi_subtype, false)) {
        const Object* pmi = alive_object(store, t);
        if (pmi == nullptr) continue;
        const std::vector<tag_t>& shown = pmi->gdt.pmi.instances;
        if (std::find(shown.begin(), shown.end(), annotation.tag) != shown.end()) return pmi;
    }
    return nullptr;
}

} // namespace nx
