// Allocation of the store's records. Every record source allocates through these, so that a test
// can make allocations fail from a chosen point on and drive each unwinding path (a copy or a
// create that runs out of memory part-way must release what it made and return null).
//
// The pieces a model holds by the million (entity headers, attribute lists and rows, small
// records and their arrays) come from the store's slabs through gco_slab_calloc: no heap call and
// no per-block overhead. Whatever a record source hands out is released with gco_free and resized
// with gco_realloc, which take slab objects and heap blocks alike - never with free() or
// realloc(), which know nothing of the slabs.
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

// A zeroed block of count x size bytes (at least one): a slab object when small, a heap block
// otherwise or when the slabs are used up; null when refused or out of memory.
void* gco_slab_calloc(size_t count, size_t size);
// realloc of a slab object or a heap block (null: a new heap block). Null when refused or out of
// memory, p then unchanged; with 0 bytes p is released and null returned, as realloc does.
void* gco_realloc(void* p, size_t bytes);
// Releases a slab object or a heap block; null is passed over.
void gco_free(void* p);
// The bytes a slab object or heap block can hold (at least what it was asked for; 0 for null):
// a list grown one entry at a time needs no new block while this holds it.
size_t gco_usable_size(const void* p);
// A copy of the text with its end, from gco_malloc; null for a null text, or when refused or out
// of memory.
char* gco_text_copy(const char* text);

// The next `count` allocations succeed and every later one fails; a negative count lifts the
// limit.
inline void gco_fail_allocations_after(long count)
{
    gco_allocations_left = count;
}

// Objects gco_slab_calloc handed out and gco_free has not released (in slabs or, where the slabs
// are off, on the heap).
size_t gco_slab_objects();
// Slabs on or off for what gco_slab_calloc hands out from now on; the previous setting. A
// sanitized build keeps them off, so that its checks see every record as a heap block, and there
// any release of such a block with free() or realloc() stops the program with a report.
bool gco_use_slabs(bool on);
