#include "platform/nx/core/store.h"

#include <unistd.h>

#include <limits>

namespace nx {
namespace {

// Tags start at a value of the process, so that a part reopened in another process does not
// get the tags it had by chance: tags never survive a session.
constexpr tag_t tag_spacing = 4096;
constexpr tag_t tag_starts = 1u << 16;

tag_t first_tag()
{
    const auto pid = static_cast<tag_t>(getpid());
    return 1 + (pid % tag_starts) * tag_spacing;
}

tag_t next_free_tag = 0;

} // namespace

tag_t new_tag()
{
    if (next_free_tag == 0) next_free_tag = first_tag();
    if (next_free_tag == std::numeric_limits<tag_t>::max()) return NULL_TAG;
    return next_free_tag++;
}

Object* find_object(Store& store, tag_t tag)
{
    const auto it = store.objects.find(tag);
    return it == store.objects.end() ? nullptr : &it->second;
}

Object* alive_object(Store& store, tag_t tag)
{
    Object* object = find_object(store, tag);
    return object != nullptr && object->status == UF_OBJ_ALIVE ? object : nullptr;
}

Part* find_part(Store& store, tag_t tag)
{
    for (Part& part : store.parts)
        if (part.tag == tag && tag != NULL_TAG) return &part;
    return nullptr;
}

Part* find_part_by_name(Store& store, const std::string& file_name)
{
    for (Part& part : store.parts)
        if (part.file_name == file_name) return &part;
    return nullptr;
}

Part* find_part_by_identity(Store& store, const std::string& file_id)
{
    for (Part& part : store.parts)
        if (part.file_id == file_id) return &part;
    return nullptr;
}

Object* add_object(Store& store, Part& part, int type, int subtype)
{
    if (part.next_id == std::numeric_limits<int>::max()) return nullptr;
    const tag_t tag = new_tag();
    if (tag == NULL_TAG) return nullptr;
    Object& object = store.objects[tag];
    object.tag = tag;
    object.type = type;
    object.subtype = subtype;
    object.part = part.tag;
    object.id = part.next_id++;
    object.order = part.objects.size();
    part.objects.push_back(tag);
    part.modified = true;
    return &object;
}

void mark_modified(Store& store, const Object& object)
{
    if (Part* part = find_part(store, object.part)) part->modified = true;
}

void remove_part(Store& store, tag_t tag)
{
    Part* part = find_part(store, tag);
    if (part == nullptr) return;
    for (tag_t t : part->objects) store.objects.erase(t);
    store.objects.erase(tag);
    if (store.display_part == tag) store.display_part = NULL_TAG;
    if (store.work_part == tag) store.work_part = NULL_TAG;
    store.parts.erase(store.parts.begin() + (part - store.parts.data()));
}

} // namespace nx
