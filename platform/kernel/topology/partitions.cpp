// Partitions dropped with their part: kernel_delete_partition.
#include "platform/kernel/core/call.h"
#include "platform/kernel/core/session.h"
#include "platform/kernel/kernel_solids.h"

#include <vector>

using namespace kernel;

namespace {

int find_partition(int partition, Partition** found)
{
    Session* s = session();
    if (partition < 1 || partition > static_cast<int>(s->partitions.size())) return KI_bad_argument;
    Partition* p = s->partitions[static_cast<size_t>(partition - 1)].get();
    if (p->dropped) return KI_bad_argument;
    if (p == &current_partition()) return KI_current_partition;
    *found = p;
    return 0;
}

// Every entity goes through the undo log, so that a call that is aborted still puts them back.
// An attribute put on one of them while another partition was current lives in that one: it
// goes too, or it would be left with no owner.
int empty_partition(Partition* p)
{
    std::vector<int> tags;
    tags.reserve(p->entities.size());
    for (const auto& [tag, entity] : p->entities) {
        tags.push_back(tag);
        for (int a : entity->attributes)
            if (p->find(a) == nullptr) tags.push_back(a);
    }
    for (int tag : tags) erase_entity(tag);
    return 0;
}

} // namespace

int kernel_delete_partition(int partition)
{
    Call c("kernel_delete_partition");
    if (!c.check()) return c.code();
    c.in("partition", partition);
    if (!c.proceed()) return c.code();
    Partition* p = nullptr;
    c.run([&]() -> int {
        if (int code = find_partition(partition, &p)) return code;
        return empty_partition(p);
    });
    if (c.code() == 0) {
        // Its marks could only roll back to what is gone.
        p->marks.clear();
        p->undo.clear();
        p->dropped = true;
    }
    return c.code();
}
