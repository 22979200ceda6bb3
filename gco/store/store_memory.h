// Allocation of the store's records. Every record source allocates through these, so that a test
// can make allocations fail from a chosen point on and drive each unwinding path (a copy or a
// create that runs out of memory part-way must release what it made and return null).
#pragma once

#include <cstddef>
#include <cstdlib>

// Allocations still allowed before every further one fails; negative: no limit.
extern long gco_allocations_left;

inline bool gco_allocation_refused()
{
    if (__builtin_expect(gco_allocations_left < 0, 1)) return false;
    if (gco_allocations_left == 0) return true;
    --gco_allocations_left;
    return false;
}

inline void* gco_malloc(size_t bytes)
{
    return gco_allocation_refused() ? nullptr : std::malloc(bytes);
}

inline void* gco_calloc(size_t count, size_t size)
{
    return gco_allocation_refused() ? nullptr : std::calloc(count, size);
}

inline void* gco_realloc(void* p, size_t bytes)
{
    return gco_allocation_refused() ? nullptr : std::realloc(p, bytes);
}

// The next `count` allocations succeed and every later one fails; a negative count lifts the
// limit.
inline void gco_fail_allocations_after(long count)
{
    gco_allocations_left = count;
}
