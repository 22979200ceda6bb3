// Undo marks: a copy of the object store and a kernel PK mark of every partition, per mark.
#include "platform/nx/ui/undo_marks.h"

#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/core/session.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace nx {
namespace {

struct Undo_Mark {
    unsigned id = 0;
    bool visible = true;
    std::string name;
    Store store;
    std::vector<std::pair<int, int>> kernel_marks; // partition, its PK mark
};

struct Marks {
    unsigned generation = 0;
    unsigned next_id = 1;
    std::vector<Undo_Mark> marks; // in the order set
};

Marks& marks()
{
    static Marks m;
    if (m.generation != session_generation()) {
        m = Marks{};
        m.generation = session_generation();
    }
    return m;
}

// Every partition of the session: the base one, then each loaded part's.
std::vector<int> live_partitions(const Store& store)
{
    std::vector<int> partitions;
    if (store.base_partition != 0) partitions.push_back(store.base_partition);
    for (const Part& part : store.parts)
        for (int p : part.partitions)
            if (std::find(partitions.begin(), partitions.end(), p) == partitions.end())
                partitions.push_back(p);
    return partitions;
}

// A PK mark in each partition, the current one kept: 0, or the kernel's refusal.
int mark_partitions(const std::vector<int>& partitions, std::vector<std::pair<int, int>>* out)
{
    int current = 0;
    kernel_ask_current_partition(&current);
    int failed = 0;
    for (int p : partitions) {
        PK_MARK_t mark = 0;
        failed = kernel_set_current_partition(p);
        if (failed == 0) failed = PK_MARK_create_2(nullptr, &mark);
        if (failed != 0) break;
        out->emplace_back(p, mark);
    }
    kernel_set_current_partition(current);
    return failed;
}

// The session learns which kernel marks the undo marks hold, so that replays keep off them.
void publish_kernel_marks()
{
    if (session() == nullptr) return;
    std::vector<std::pair<int, int>>& held = session()->undo_kernel_marks;
    held.clear();
    for (const Undo_Mark& m : marks().marks)
        held.insert(held.end(), m.kernel_marks.begin(), m.kernel_marks.end());
}

std::vector<Undo_Mark>::iterator find_mark(unsigned id)
{
    auto& all = marks().marks;
    return std::find_if(all.begin(), all.end(), [&](const Undo_Mark& m) { return m.id == id; });
}

// The partitions made since the mark go with the parts the restored store no longer holds.
void drop_later_partitions(const std::vector<int>& before, const Store& restored)
{
    const std::vector<int> kept = live_partitions(restored);
    const Part* work = nullptr;
    for (const Part& part : restored.parts)
        if (part.tag == restored.work_part) work = &part;
    kernel_set_current_partition(work != nullptr && !work->partitions.empty()
                                     ? work->partitions.front()
                                     : restored.base_partition);
    for (int p : before)
        if (std::find(kept.begin(), kept.end(), p) == kept.end()) kernel_delete_partition(p);
}

// The objects whose being differs between the two stores: made in one only, or alive in one and
// deleted in the other.
int differing_objects(const Store& now, const Store& then)
{
    int count = 0;
    for (const auto& [tag, object] : now.objects) {
        const auto it = then.objects.find(tag);
        if (it == then.objects.end() || it->second.status != object.status) ++count;
    }
    for (const auto& [tag, object] : then.objects)
        if (now.objects.find(tag) == now.objects.end()) ++count;
    return count;
}

// Rolls back to the mark at the position; the marks after it go.
int restore(std::size_t position)
{
    auto& all = marks().marks;
    Undo_Mark& mark = all[position];
    Store& store = session()->store;
    const std::vector<int> now = live_partitions(store);
    for (const auto& [partition, pk] : mark.kernel_marks)
        if (std::find(now.begin(), now.end(), partition) == now.end())
            return NX_status_bad_partition;
    for (const auto& [partition, pk] : mark.kernel_marks)
        if (PK_MARK_goto_2(pk, nullptr) != 0) return NX_status_kernel_failed;
    store = mark.store;
    drop_later_partitions(now, store);
    all.resize(position + 1);
    publish_kernel_marks();
    return 0;
}

} // namespace

int set_undo_mark(bool visible, const std::string& name, unsigned* id)
{
    Undo_Mark mark;
    mark.visible = visible;
    mark.name = name;
    const Store& store = session()->store;
    if (mark_partitions(live_partitions(store), &mark.kernel_marks) != 0)
        return NX_status_kernel_failed;
    mark.store = store;
    mark.id = marks().next_id++;
    *id = mark.id;
    marks().marks.push_back(std::move(mark));
    publish_kernel_marks();
    return 0;
}

int undo_to_mark(unsigned id)
{
    const auto it = find_mark(id);
    if (it == marks().marks.end()) return NX_status_not_found;
    return restore(static_cast<std::size_t>(it - marks().marks.begin()));
}

int undo_to_mark_counted(unsigned id, int* changes)
{
    *changes = 0;
    const auto it = find_mark(id);
    if (it == marks().marks.end()) return NX_status_not_found;
    const int differing = differing_objects(session()->store, it->store);
    const int status = restore(static_cast<std::size_t>(it - marks().marks.begin()));
    if (status == 0) *changes = differing;
    return status;
}

std::vector<std::string> undo_mark_names()
{
    std::vector<std::string> names;
    for (const Undo_Mark& m : marks().marks) names.push_back(m.name);
    return names;
}

int delete_undo_mark(unsigned id)
{
    const auto it = find_mark(id);
    if (it == marks().marks.end()) return NX_status_not_found;
    marks().marks.erase(it);
    publish_kernel_marks();
    return 0;
}

void delete_all_undo_marks()
{
    marks().marks.clear();
    publish_kernel_marks();
}

int undo_mark_count()
{
    return static_cast<int>(marks().marks.size());
}

int undo_last_visible_marks(int n, int* undone)
{
    *undone = 0;
    auto& all = marks().marks;
    if (n < 1) return NX_status_bad_value;
    std::size_t position = all.size();
    int seen = 0;
    while (position > 0 && seen < n)
        if (all[--position].visible) ++seen;
    if (seen < n) return NX_status_bad_value;
    if (const int status = restore(position); status != 0) return status;
    all.pop_back(); // the mark itself goes too
    publish_kernel_marks();
    *undone = n;
    return 0;
}

} // namespace nx
