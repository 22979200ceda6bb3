// UF_PS_create_partition and UF_PS_set_current_partition: kernel partitions of loaded parts,
// each dropped when its part closes.
#include "platform/kernel/kernel_session.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"

#include <algorithm>

using namespace nx;

namespace {

// Looks through the partitions of every part in the store, so a partition of a part other than the
// work part qualifies too.
bool belongs_to_a_part(int partition)
{
    for (const Part& part : session()->store.parts)
        if (std::find(part.partitions.begin(), part.partitions.end(), partition) !=
            part.partitions.end())
            return true;
    return false;
}

} // namespace

int UF_PS_create_partition(tag_t* partition)
{
    Call c("UF_PS_create_partition");
    if (!c.proceed()) return c.status();
    if (partition == nullptr) return c.finish(NX_status_null_argument);
    *partition = NULL_TAG;
    Part* part = work_part(session()->store);
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    int made = 0;
    // The new partition is also made the current one, and the part records it after both kernel
    // calls have succeeded.
    if (kernel_create_partition(&made) != 0 || kernel_set_current_partition(made) != 0)
        return c.finish(NX_status_bad_partition);
    part->partitions.push_back(made);
    *partition = static_cast<tag_t>(made);
    c.out_tag("partition", *partition);
    return c.finish(0);
}

int UF_PS_set_current_partition(tag_t partition)
{
    Call c("UF_PS_set_current_partition");
    c.in_tag("partition", partition);
    if (!c.proceed()) return c.status();
    const int p = static_cast<int>(partition);
    // The range test comes first because the cast to int does not keep large tags: 4294967295
    // would turn into -1. The kernel is asked last, and just for partitions that a part has
    // recorded.
    if (partition > static_cast<tag_t>(INT32_MAX) || !belongs_to_a_part(p) ||
        kernel_set_current_partition(p) != 0)
        return c.finish(NX_status_bad_partition);
    return c.finish(0);
}

// Runs without a Call, so it tests for a session itself before using the store. A part with
// several partitions answers with the first recorded, one with none with NULL_TAG.
int nx_part_partition(tag_t part_tag, tag_t* partition)
{
    if (session() == nullptr) return NX_status_not_initialized;
    if (partition == nullptr) return NX_status_null_argument;
    const Part* part = find_part(session()->store, part_tag);
    if (part == nullptr) return NX_status_not_part;
    *partition = part->partitions.empty() ? NULL_TAG : static_cast<tag_t>(part->partitions[0]);
    return 0;
}
