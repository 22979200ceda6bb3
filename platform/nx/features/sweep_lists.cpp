// String lists (UF_STRING_s): made, freed and read back. Their arrays come from the stand-in's
// one allocator, so that a list is never read past what it holds.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/features/sweep_model.h"
#include "platform/nx/nx_uf.h"

#include <cstring>

using namespace nx;

namespace {

// The memory comes from allocate, which is what lets holds and UF_MODL_free_string_list recognise
// it later. The caller takes null as out of memory even for a count of 0, so an empty list depends
// on allocate(0) answering non-null.
template <typename T>
T* zeroed(int count)
{
    const std::size_t size = sizeof(T) * static_cast<std::size_t>(count);
    void* data = allocate(size);
    if (data != nullptr) std::memset(data, 0, size);
    return static_cast<T*>(data);
}

// Whether the array holds count items of T (an empty list holds none).
template <typename T>
bool holds(const T* data, std::size_t count)
{
    // Testing the count first lets a null array stand for an empty one.
    return count == 0 || owned_size(data) >= count * sizeof(T);
}

} // namespace

// Arrays the list already points to are overwritten, not released, so a filled list has to go
// through UF_MODL_free_string_list first.
int UF_MODL_init_string_list(UF_STRING_p_t list)
{
    Call c("UF_MODL_init_string_list");
    if (!c.proceed()) return c.status();
    if (list == nullptr) return c.finish(NX_status_null_argument);
    *list = UF_STRING_s{};
    return c.finish(0);
}

// num_objects is the total over all strings: strings of 3 and 1 objects need num_strings 2 and
// num_objects 4. The list is emptied before the counts are checked, so a refused call leaves it
// empty rather than unchanged.
int UF_MODL_create_string_list(int num_strings, int num_objects, UF_STRING_p_t list)
{
    Call c("UF_MODL_create_string_list");
    c.in("num_strings", num_strings).in("num_objects", num_objects);
    if (!c.proceed()) return c.status();
    if (list == nullptr) return c.finish(NX_status_null_argument);
    *list = UF_STRING_s{};
    if (num_strings < 0 || num_objects < 0 || num_strings > NX_STRING_LIST_MAX ||
        num_objects > NX_STRING_LIST_MAX)
        return c.finish(NX_status_bad_value);
    // Built aside, so that *list receives all three arrays or none.
    UF_STRING_s made;
    made.num = num_strings;
    made.string = zeroed<int>(num_strings);
    made.dir = zeroed<int>(num_strings);
    made.id = zeroed<tag_t>(num_objects);
    if (made.string == nullptr || made.dir == nullptr || made.id == nullptr) {
        // At least one of these is null here, so release has to accept null.
        release(made.string), release(made.dir), release(made.id);
        return c.finish(NX_status_no_memory);
    }
    *list = made;
    return c.finish(0);
}

int UF_MODL_free_string_list(UF_STRING_p_t list)
{
    Call c("UF_MODL_free_string_list");
    if (!c.proceed()) return c.status();
    if (list == nullptr) return c.finish(NX_status_null_argument);
    // Arrays this allocator never gave (or gave and took back) are refused whole, not freed.
    for (const void* data :
         {static_cast<const void*>(list->string), static_cast<const void*>(list->dir),
          static_cast<const void*>(list->id)})
        if (data != nullptr && !owns(data)) return c.finish(NX_status_bad_value);
    // All three pointers have passed the check by now, so a refusal releases nothing. The reset
    // that follows leaves only null pointers for a second call on the same list.
    release(list->string), release(list->dir), release(list->id);
    *list = UF_STRING_s{};
    return c.finish(0);
}

// Both outputs are written only after the last check, so a failure leaves *strings and *ids as
// they were. A list of no strings succeeds and adds no ids.
int nx::read_string_list(const UF_STRING_s* list, Sweep_Strings* strings, std::vector<tag_t>* ids)
{
    if (list == nullptr) return NX_status_null_argument;
    if (list->num < 0 || list->num > NX_STRING_LIST_MAX) return NX_status_bad_value;
    const auto num = static_cast<std::size_t>(list->num);
    if (!holds(list->string, num) || !holds(list->dir, num)) return NX_status_bad_value;
    Sweep_Strings s;
    s.counts.assign(list->string, list->string + num);
    s.dirs.assign(list->dir, list->dir + num);
    // Counts of 3 and 1 give a total of 4, and id must hold at least that many tags before any is
    // copied.
    std::size_t total = 0;
    for (int n : s.counts) {
        if (n < 1 || n > NX_STRING_LIST_MAX) return NX_status_bad_value;
        total += static_cast<std::size_t>(n);
    }
    for (int d : s.dirs)
        if (d != NX_STRING_DIR_FORWARD && d != NX_STRING_DIR_REVERSE) return NX_status_bad_value;
    if (!holds(list->id, total)) return NX_status_bad_value;
    // Appending lets several lists share one vector; apply_path_sweep expects the guide's ids
    // ahead of the section's.
    ids->insert(ids->end(), list->id, list->id + total);
    *strings = std::move(s);
    return 0;
}
