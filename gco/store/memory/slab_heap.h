// A heap of small objects in slabs: spans of 64 KB, each holding objects of one size class,
// carved out of one reserved address range. An object carries no header: its span (found from
// its address) knows its size, so a record of 20 bytes costs 24, not the 32 of a heap block.
// Freed objects go on their span's free list and are handed out again; a span whose objects are
// all free goes back to the heap's pool of empty spans, and its memory back to the system once
// the pool holds more than a few.
//
// Contracts, stated once: slab_alloc hands out zeroed objects of 1 to SLAB_LARGEST bytes, aligned
// to 8; slab_release and slab_resize take only what slab_owns says the heap handed out and has not
// released. Not thread-safe: a heap serves one thread.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t SLAB_LARGEST = 256;
constexpr size_t SLAB_SPAN_BYTES = size_t(1) << 16;
constexpr int SLAB_CLASSES = 25; // 8 to 128 by 8, then 144 to 256 by 16 (class 0 unused)

struct Slab_Span;

struct Slab_Heap {
    char* base = nullptr;                    // the reserved range
    size_t reserved = 0;                     // its bytes
    size_t committed = 0;                    // bytes from base that may be read and written
    size_t carved = 0;                       // bytes from base handed out as spans
    Slab_Span* current[SLAB_CLASSES] = {};   // the span each class allocates from
    Slab_Span* with_room[SLAB_CLASSES] = {}; // other spans of the class with freed objects
    uint32_t* empty = nullptr;               // indices of empty spans (the pool)
    size_t empty_count = 0, empty_capacity = 0;
    size_t objects = 0; // handed out and not released
    size_t spans = 0;   // spans holding at least one object, or a class's current span
};

// Reserves up to `bytes` of address space (less when the system refuses that much); false when
// nothing can be reserved, the heap then handing out nothing.
bool slab_reserve(Slab_Heap* heap, size_t bytes);
// Unmaps the range; every object of the heap is gone.
void slab_unreserve(Slab_Heap* heap);

inline bool slab_owns(const Slab_Heap* heap, const void* p)
{
    return reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(heap->base) <
           heap->reserved;
}

// A zeroed object of `bytes` (1 to SLAB_LARGEST); null when the range is used up or the system
// refuses more memory.
void* slab_alloc(Slab_Heap* heap, size_t bytes);
void slab_release(Slab_Heap* heap, void* p);
// Bytes the object may hold: its class size (in a sanitized build, the size it was asked with).
size_t slab_capacity(const Slab_Heap* heap, const void* p);
