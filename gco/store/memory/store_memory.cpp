/*
 * Decides whether a small block lives in the one slab heap kept here or on the C heap, and later
 * finds its owner again from the address alone. The slab range is reserved on the first small
 * request, and a request the slabs cannot meet falls through to calloc. Release, resize and size
 * queries ask slab_owns first, so blocks made before and after a change of gco_use_slabs can be
 * mixed. Under the address sanitizer the slabs start off and small blocks are kept in a set, by
 * which the free hook knows one that bypassed gco_free.
 */
#include "gco/store/memory/store_memory.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include <malloc.h>

#include "gco/store/memory/slab_heap.h"

long gco_allocations_left = -1;

#if defined(__SANITIZE_ADDRESS__)
#define STORE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STORE_SANITIZED 1
#endif
#endif

#ifdef STORE_SANITIZED
#include <unordered_set>
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

// Address space the slabs may take; the system may grant less.
constexpr size_t SLAB_RESERVE = size_t(1) << 36;

struct Store_Slabs {
    Slab_Heap heap;
    bool reserved = false;
#ifdef STORE_SANITIZED
    bool on = false;
#else
    bool on = true;
#endif
};
Store_Slabs slabs;

Slab_Heap* slab_heap()
{
    if (!slabs.reserved) {
        // Set before the attempt, so a reservation that fails is not tried again; small requests
        // then go to calloc.
        slabs.reserved = true;
        slab_reserve(&slabs.heap, SLAB_RESERVE);
    }
    return &slabs.heap;
}

#ifdef STORE_SANITIZED
// With the slabs off, the heap blocks that stand for slab objects are tracked: releasing one with
// free() or realloc() would break a build whose slabs are on, so the free hook stops the program
// there.
struct Tracked {
    std::unordered_set<const void*> blocks;
    bool busy = false; // the set is being changed (its own frees pass the hook)
};
Tracked* tracked = nullptr;
thread_local bool store_thread = false;

void on_malloc(const volatile void*, size_t) {}

void on_free(const volatile void* p)
{
    // The hook sees frees of every thread. The set has no lock, so only the thread that first
    // tracked a block looks into it.
    if (!store_thread || tracked == nullptr || tracked->busy || p == nullptr) return;
    if (tracked->blocks.count(const_cast<const void*>(p)) == 0) return;
    std::fprintf(stderr,
                 "store memory %p released with free() or realloc(): gco_free and gco_realloc "
                 "release what the store hands out\n",
                 const_cast<const void*>(p));
    std::abort();
}

void track(const void* p)
{
    if (p == nullptr) return;
    if (tracked == nullptr) {
        tracked = new Tracked;
        store_thread = true;
        __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
    }
    tracked->busy = true;
    tracked->blocks.insert(p);
    tracked->busy = false;
}

bool untrack(const void* p)
{
    if (tracked == nullptr) return false;
    tracked->busy = true;
    const bool was = tracked->blocks.erase(p) != 0;
    tracked->busy = false;
    return was;
}

size_t tracked_count()
{
    return tracked != nullptr ? tracked->blocks.size() : 0;
}
#else
void track(const void*) {}
bool untrack(const void*)
{
    return false;
}
size_t tracked_count()
{
    return 0;
}
#endif

// A slab object moved to a block of `bytes`: a slab object again when small, else a heap block.
void* move_out_of_slab(Slab_Heap* heap, void* p, size_t bytes)
{
    const size_t have = slab_capacity(heap, p);
    if (bytes <= have) return p;
    void* q = bytes <= SLAB_LARGEST ? slab_alloc(heap, bytes) : nullptr;
    if (q == nullptr) q = std::malloc(bytes);
    if (q == nullptr) return nullptr;
    // Only the old capacity is copied: growing a 24-byte object to 300 copies 24 bytes, and the
    // rest of the malloc block is left unset.
    std::memcpy(q, p, have);
    slab_release(heap, p);
    return q;
}

} // namespace

void* gco_slab_calloc(size_t count, size_t size)
{
    if (gco_allocation_refused()) return nullptr;
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    size_t bytes = count * size;
    // A request for nothing still gets a block, so null from here means refused or failed.
    if (bytes == 0) bytes = 1;
    if (slabs.on && bytes <= SLAB_LARGEST) {
        void* p = slab_alloc(slab_heap(), bytes);
        if (p != nullptr) return p;
    }
    void* p = std::calloc(bytes, 1);
    if (bytes <= SLAB_LARGEST) track(p);
    return p;
}

size_t gco_usable_size(const void* p)
{
    if (p == nullptr) return 0;
    // Until the range is reserved its size is 0, slab_owns is false for every address, and the
    // query goes to the C heap.
    if (slab_owns(&slabs.heap, p)) return slab_capacity(&slabs.heap, p);
    return malloc_usable_size(const_cast<void*>(p));
}

void* gco_realloc(void* p, size_t bytes)
{
    if (gco_allocation_refused()) return nullptr;
    if (p != nullptr && slab_owns(&slabs.heap, p)) {
        if (bytes == 0) {
            slab_release(&slabs.heap, p);
            return nullptr;
        }
        return move_out_of_slab(&slabs.heap, p, bytes);
    }
    // Untracked before the realloc, which may free the old block and would otherwise trip the
    // hook. A failed resize leaves p alive, so it is tracked again; a block grown past
    // SLAB_LARGEST drops out of the set and of the object count.
    if (!untrack(p)) return std::realloc(p, bytes);
    void* q = std::realloc(p, bytes);
    if (q == nullptr && bytes > 0)
        track(p);
    else if (bytes <= SLAB_LARGEST)
        track(q);
    return q;
}

void gco_free(void* p)
{
    if (p == nullptr) return;
    if (slab_owns(&slabs.heap, p)) {
        slab_release(&slabs.heap, p);
        return;
    }
    untrack(p);
    std::free(p);
}

char* gco_text_copy(const char* text)
{
    if (text == nullptr) return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(gco_malloc(n));
    if (copy != nullptr) std::memcpy(copy, text, n);
    return copy;
}

size_t gco_slab_objects()
{
    return slabs.heap.objects + tracked_count();
}

bool gco_use_slabs(bool on)
{
    const bool was = slabs.on;
    slabs.on = on;
    return was;
}
