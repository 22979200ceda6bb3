/*
 * Keeps a partition's records under copy-on-write: edit, insert and erase log the old record
 * before they touch the map, and roll_back takes the log back from its end, newest change first.
 * The fresh set holds the tags whose record is already the running call's own, so a second edit of
 * one needs neither a copy nor a log entry.
 */
#include "platform/kernel/core/store.h"

namespace kernel {

const Entity* Partition::find(int tag) const
{
    const auto it = entities.find(tag);
    return it == entities.end() ? nullptr : it->second.get();
}

Entity* Partition::edit(int tag)
{
    const auto it = entities.find(tag);
    if (it == entities.end()) return nullptr;
    if (fresh.count(tag) != 0) return it->second.get();
    // The old record stays as the undo log has it; the call works on a copy.
    auto copy = std::make_shared<Entity>(*it->second);
    undo.emplace_back(tag, it->second);
    it->second = copy;
    fresh.insert(tag);
    return copy.get();
}

Entity& Partition::insert(std::shared_ptr<Entity> entity)
{
    const int tag = entity->tag;
    auto& slot = entities[tag];
    undo.emplace_back(tag, slot);
    slot = std::move(entity);
    fresh.insert(tag);
    return *slot;
}

void Partition::erase(int tag)
{
    const auto it = entities.find(tag);
    if (it == entities.end()) return;
    undo.emplace_back(tag, it->second);
    entities.erase(it);
    fresh.erase(tag);
}

void Partition::roll_back(size_t undo_size)
{
    while (undo.size() > undo_size) {
        auto& [tag, old] = undo.back();
        // A null old record means the tag was free before the change, so undoing it takes the tag
        // out again.
        if (old)
            entities[tag] = old;
        else
            entities.erase(tag);
        undo.pop_back();
    }
    clear_fresh();
}

void Partition::forget_undo()
{
    if (marks.empty()) undo.clear();
    clear_fresh();
}

void Partition::clear_fresh()
{
    constexpr size_t kept_buckets = 1024;
    if (fresh.bucket_count() > kept_buckets)
        std::unordered_set<int>().swap(fresh);
    else if (!fresh.empty())
        fresh.clear();
}

} // namespace kernel
