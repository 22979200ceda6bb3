// Running a call under the store's allocation limit, to drive the paths where a record cannot be
// made part-way through.
#pragma once

#include <functional>

#include "gco/store/memory/store_memory.h"

namespace quillon_test {

// The store allocations the call makes when none is refused.
inline long store_allocations_made(const std::function<void()>& call)
{
    constexpr long kPlenty = 1L << 40;
    gco_fail_allocations_after(kPlenty);
    call();
    const long used = kPlenty - gco_allocations_left;
    gco_fail_allocations_after(-1);
    return used;
}

// The call's result with only the first `allowed` store allocations granted.
inline int with_store_allocations(long allowed, const std::function<int()>& call)
{
    gco_fail_allocations_after(allowed);
    const int result = call();
    gco_fail_allocations_after(-1);
    return result;
}

} // namespace quillon_test
