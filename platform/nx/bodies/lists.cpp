// Object lists of the session: items in the order put, from index 0. A list is known by its
// address; one never made, deleted, or of an ended session is refused, never followed.
#include "platform/nx/bodies/object_lists.h"
#include "platform/nx/core/call.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <map>
#include <memory>

using namespace nx;

struct uf_list_s {
    std::vector<tag_t> items;
};

namespace {

// The map owns the lists, and its keys are the same addresses that callers hold as handles.
struct Lists {
    unsigned generation = 0;
    std::map<const uf_list_s*, std::unique_ptr<uf_list_s>> made;
};

// Clearing is lazy: the first access after the session generation changes drops the lists of the
// earlier one. Code that reached the map by another way would miss this step.
Lists& lists()
{
    static Lists all;
    if (all.generation != session_generation()) {
        all.made.clear();
        all.generation = session_generation();
    }
    return all;
}

uf_list_s* known(uf_list_p_t list)
{
    // The handle is only compared with the keys, so an arbitrary pointer can be looked up without
    // being read.
    const auto it = lists().made.find(list);
    return it == lists().made.end() ? nullptr : it->second.get();
}

} // namespace

uf_list_p_t nx::new_object_list(const std::vector<tag_t>& items)
{
    auto made = std::make_unique<uf_list_s>();
    made->items = items;
    // The address is taken before the move, as made is empty afterwards. The items are copied as
    // given, repeats included, unlike in append_to_object_list.
    uf_list_p_t list = made.get();
    lists().made.emplace(list, std::move(made));
    return list;
}

bool nx::known_object_list(uf_list_p_t list)
{
    return known(list) != nullptr;
}

int nx::object_list_items(uf_list_p_t list, std::vector<tag_t>* items)
{
    int count = 0;
    // The lookup comes first, so an unknown list is refused before any journalled list call is
    // made. The items are added after whatever the caller's vector already holds.
    if (!known_object_list(list) || UF_MODL_ask_list_count(list, &count) != 0 || count < 1)
        return NX_status_bad_value;
    for (int i = 0; i < count; ++i) {
        tag_t t = NULL_TAG;
        UF_MODL_ask_list_item(list, i, &t);
        items->push_back(t);
    }
    return 0;
}

void nx::append_to_object_list(uf_list_p_t list, const std::vector<tag_t>& items)
{
    uf_list_s* l = known(list);
    if (l == nullptr) return;
    // Each tag is compared with the list as it grows, so repeats within items are dropped too: {7,
    // 7, 9} appended to {9} gives {9, 7}. Tags are not checked for being alive here.
    for (tag_t t : items)
        if (std::find(l->items.begin(), l->items.end(), t) == l->items.end()) l->items.push_back(t);
}

int UF_MODL_create_list(uf_list_p_t* list)
{
    Call c("UF_MODL_create_list");
    if (!c.proceed()) return c.status();
    if (list == nullptr) return c.finish(NX_status_null_argument);
    auto made = std::make_unique<uf_list_s>();
    *list = made.get();
    // std::move is only a cast, and ownership passes inside emplace, so made.get() still yields
    // the address whichever argument is evaluated first.
    lists().made.emplace(made.get(), std::move(made));
    return c.finish(0);
}

int UF_MODL_put_list_item(uf_list_p_t list, tag_t object)
{
    Call c("UF_MODL_put_list_item");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    uf_list_s* l = known(list);
    if (l == nullptr) return c.finish(NX_status_bad_value);
    int status = 0;
    if (alive(object, &status) == nullptr) return c.finish(status);
    // Putting an object that is already there succeeds and changes neither its place nor the
    // count.
    if (std::find(l->items.begin(), l->items.end(), object) == l->items.end())
        l->items.push_back(object);
    c.out("count", static_cast<int>(l->items.size()));
    return c.finish(0);
}

int UF_MODL_ask_list_count(uf_list_p_t list, int* count)
{
    Call c("UF_MODL_ask_list_count");
    if (!c.proceed()) return c.status();
    if (count == nullptr) return c.finish(NX_status_null_argument);
    const uf_list_s* l = known(list);
    // On this path count keeps the value the caller had in it.
    if (l == nullptr) return c.finish(NX_status_bad_value);
    *count = static_cast<int>(l->items.size());
    c.out("count", *count);
    return c.finish(0);
}

int UF_MODL_ask_list_item(uf_list_p_t list, int index, tag_t* object)
{
    Call c("UF_MODL_ask_list_item");
    c.in("index", index);
    if (!c.proceed()) return c.status();
    if (object == nullptr) return c.finish(NX_status_null_argument);
    *object = NULL_TAG;
    const uf_list_s* l = known(list);
    if (l == nullptr) return c.finish(NX_status_bad_value);
    // The negative test must come before the cast, which would turn -1 into a huge size. A list of
    // three accepts 0 to 2.
    if (index < 0 || static_cast<size_t>(index) >= l->items.size())
        return c.finish(NX_status_bad_index);
    *object = l->items[static_cast<size_t>(index)];
    c.out_tag("object", *object);
    return c.finish(0);
}

int UF_MODL_delete_list_item(uf_list_p_t* list, tag_t object)
{
    Call c("UF_MODL_delete_list_item");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (list == nullptr) return c.finish(NX_status_null_argument);
    uf_list_s* l = known(*list);
    if (l == nullptr) return c.finish(NX_status_bad_value);
    // The object need not be alive, so the tag of a deleted one can still be taken out.
    const auto it = std::find(l->items.begin(), l->items.end(), object);
    if (it == l->items.end()) return c.finish(NX_status_not_found);
    // Later items move down: removing 7 from {5, 7, 9} puts 9 at index 1, which matters to a
    // caller looping by index. A list emptied this way stays known.
    l->items.erase(it);
    return c.finish(0);
}

int UF_MODL_delete_list(uf_list_p_t* list)
{
    Call c("UF_MODL_delete_list");
    if (!c.proceed()) return c.status();
    if (list == nullptr) return c.finish(NX_status_null_argument);
    if (known(*list) == nullptr) return c.finish(NX_status_bad_value);
    // Erasing the entry frees the list, since the map owns it. The key is read from *list, so the
    // caller's handle is cleared only afterwards; other copies of it are not touched.
    lists().made.erase(*list);
    *list = nullptr;
    return c.finish(0);
}
