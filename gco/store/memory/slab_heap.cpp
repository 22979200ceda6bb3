#include "gco/store/memory/slab_heap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

#if defined(__SANITIZE_ADDRESS__)
#define SLAB_POISONING 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLAB_POISONING 1
#endif
#endif
#ifdef SLAB_POISONING
#include <sanitizer/asan_interface.h>
#endif

struct Slab_Span {
    Slab_Span* next; // on its class's list of spans with room
    Slab_Span* prev;
    void* free_list; // released objects, linked through their first word
    uint32_t live;   // objects handed out and not released
    uint32_t bump;   // offset of the first byte never handed out
    uint32_t size;   // of each object
    uint16_t klass;
    bool listed; // on with_room
    bool fresh;  // carved from pages never handed out: its bytes past bump read as zeros
};

namespace {

constexpr size_t SPAN_HEADER = 64;
static_assert(sizeof(Slab_Span) <= SPAN_HEADER, "the span header fits before the objects");
constexpr size_t COMMIT_STEP = size_t(1) << 21;
// Empty spans kept with their pages for the next allocations; more go back to the system.
constexpr size_t KEPT_EMPTY_SPANS = 16;

// A sanitized build follows each object with a poisoned gap that holds the size asked for, and
// hands released objects out again only once their span has emptied, so that overruns and uses
// after release are reported.
#ifdef SLAB_POISONING
constexpr size_t REDZONE = 16;
void poison(const void* p, size_t n)
{
    ASAN_POISON_MEMORY_REGION(p, n);
}
void unpoison(const void* p, size_t n)
{
    ASAN_UNPOISON_MEMORY_REGION(p, n);
}
#else
constexpr size_t REDZONE = 0;
void poison(const void*, size_t) {}
void unpoison(const void*, size_t) {}
#endif

size_t class_size(int k)
{
    return k <= 16 ? 8 * static_cast<size_t>(k) : 128 + 16 * (static_cast<size_t>(k) - 16);
}

int class_of(size_t bytes)
{
    return bytes <= 128 ? static_cast<int>((bytes + 7) / 8)
                        : 16 + static_cast<int>((bytes - 128 + 15) / 16);
}

Slab_Span* span_of(const Slab_Heap* heap, const void* p)
{
    const size_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(heap->base);
    return reinterpret_cast<Slab_Span*>(heap->base + (offset & ~(SLAB_SPAN_BYTES - 1)));
}

uint32_t span_index(const Slab_Heap* heap, const Slab_Span* s)
{
    return static_cast<uint32_t>((reinterpret_cast<const char*>(s) - heap->base) / SLAB_SPAN_BYTES);
}

bool commit_to(Slab_Heap* heap, size_t end)
{
    if (end <= heap->committed) return true;
    size_t target = (end + COMMIT_STEP - 1) / COMMIT_STEP * COMMIT_STEP;
    if (target > heap->reserved) target = heap->reserved;
    if (mprotect(heap->base + heap->committed, target - heap->committed, PROT_READ | PROT_WRITE) !=
        0)
        return false;
#ifdef MADV_POPULATE_WRITE
    // The step is about to be filled: its pages are made in one call rather than one fault
    // each (a system without the call faults them in as before).
    madvise(heap->base + heap->committed, target - heap->committed, MADV_POPULATE_WRITE);
#endif
    heap->committed = target;
    return true;
}

// ---- the lists of spans with room

void link_with_room(Slab_Heap* heap, Slab_Span* s)
{
    Slab_Span*& head = heap->with_room[s->klass];
    s->prev = nullptr;
    s->next = head;
    if (head != nullptr) head->prev = s;
    head = s;
    s->listed = true;
}

void unlink_with_room(Slab_Heap* heap, Slab_Span* s)
{
    if (s->prev != nullptr)
        s->prev->next = s->next;
    else
        heap->with_room[s->klass] = s->next;
    if (s->next != nullptr) s->next->prev = s->prev;
    s->next = s->prev = nullptr;
    s->listed = false;
}

// ---- spans

Slab_Span* new_span(Slab_Heap* heap, int k)
{
    Slab_Span* s;
    const bool fresh = heap->empty_count == 0;
    if (!fresh) {
        s = reinterpret_cast<Slab_Span*>(heap->base +
                                         heap->empty[--heap->empty_count] * SLAB_SPAN_BYTES);
        unpoison(s, SPAN_HEADER);
    } else {
        if (heap->carved + SLAB_SPAN_BYTES > heap->reserved ||
            !commit_to(heap, heap->carved + SLAB_SPAN_BYTES))
            return nullptr;
        s = reinterpret_cast<Slab_Span*>(heap->base + heap->carved);
        heap->carved += SLAB_SPAN_BYTES;
    }
    *s = Slab_Span{nullptr,
                   nullptr,
                   nullptr,
                   0,
                   SPAN_HEADER,
                   static_cast<uint32_t>(class_size(k)),
                   static_cast<uint16_t>(k),
                   false,
                   fresh};
    poison(reinterpret_cast<char*>(s) + SPAN_HEADER, SLAB_SPAN_BYTES - SPAN_HEADER);
    ++heap->spans;
    return s;
}

// An empty span into the pool. Beyond the few kept, its pages go back to the system (they read
// as zeros when the span is carved again).
void pool_span(Slab_Heap* heap, Slab_Span* s)
{
    --heap->spans;
    if (heap->empty_count == heap->empty_capacity) {
        const size_t grown = heap->empty_capacity > 0 ? 2 * heap->empty_capacity : 64;
        void* p = std::realloc(heap->empty, grown * sizeof(uint32_t));
        // Without room in the pool the span's pages still go back; the span itself is not
        // carved again.
        if (p == nullptr) {
            madvise(s, SLAB_SPAN_BYTES, MADV_DONTNEED);
            return;
        }
        heap->empty = static_cast<uint32_t*>(p);
        heap->empty_capacity = grown;
    }
    if (heap->empty_count >= KEPT_EMPTY_SPANS) madvise(s, SLAB_SPAN_BYTES, MADV_DONTNEED);
    poison(s, SLAB_SPAN_BYTES);
    heap->empty[heap->empty_count++] = span_index(heap, s);
}

// An object of the span; *zeroed when it comes from pages never written, which need no clearing.
void* take(Slab_Span* s, bool* zeroed)
{
    if (s->free_list != nullptr) {
        void* p = s->free_list;
        s->free_list = *static_cast<void**>(p);
        *zeroed = false;
        return p;
    }
    if (s->bump + s->size + REDZONE > SLAB_SPAN_BYTES) return nullptr;
    void* p = reinterpret_cast<char*>(s) + s->bump;
    s->bump += static_cast<uint32_t>(s->size + REDZONE);
    *zeroed = s->fresh;
    return p;
}

#ifdef SLAB_POISONING
void note_size(const Slab_Span* s, void* p, size_t bytes)
{
    char* gap = static_cast<char*>(p) + s->size;
    unpoison(gap, sizeof(uint32_t));
    const uint32_t n = static_cast<uint32_t>(bytes);
    std::memcpy(gap, &n, sizeof n);
    poison(gap, sizeof(uint32_t));
}

size_t noted_size(const Slab_Span* s, const void* p)
{
    const char* gap = static_cast<const char*>(p) + s->size;
    unpoison(gap, sizeof(uint32_t));
    uint32_t n;
    std::memcpy(&n, gap, sizeof n);
    poison(gap, sizeof(uint32_t));
    return n;
}
#endif

} // namespace

bool slab_reserve(Slab_Heap* heap, size_t bytes)
{
    for (size_t size = bytes; size >= SLAB_SPAN_BYTES * 16; size /= 4) {
        size -= size % SLAB_SPAN_BYTES;
        void* p =
            mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) continue;
        *heap = Slab_Heap{};
        heap->base = static_cast<char*>(p);
        heap->reserved = size;
        return true;
    }
    return false;
}

void slab_unreserve(Slab_Heap* heap)
{
    if (heap->base != nullptr) {
        unpoison(heap->base, heap->committed);
        munmap(heap->base, heap->reserved);
    }
    std::free(heap->empty);
    *heap = Slab_Heap{};
}

void* slab_alloc(Slab_Heap* heap, size_t bytes)
{
    if (bytes == 0 || bytes > SLAB_LARGEST || heap->base == nullptr) return nullptr;
    const int k = class_of(bytes);
    Slab_Span* s = heap->current[k];
    bool zeroed = false;
    void* p = s != nullptr ? take(s, &zeroed) : nullptr;
    if (p == nullptr) {
        // The current span is full: it joins no list until an object of it is released.
        if (heap->with_room[k] != nullptr) {
            s = heap->with_room[k];
            unlink_with_room(heap, s);
        } else {
            s = new_span(heap, k);
            if (s == nullptr) return nullptr;
        }
        heap->current[k] = s;
        p = take(s, &zeroed);
    }
    ++s->live;
    ++heap->objects;
    unpoison(p, bytes);
#ifdef SLAB_POISONING
    note_size(s, p, bytes);
#endif
    if (!zeroed) std::memset(p, 0, bytes);
    return p;
}

void slab_release(Slab_Heap* heap, void* p)
{
    Slab_Span* s = span_of(heap, p);
#ifdef SLAB_POISONING
    if (__asan_address_is_poisoned(p)) {
        std::fprintf(stderr, "slab_release: %p is not an object in use\n", p);
        std::abort();
    }
    poison(p, s->size);
#else
    *static_cast<void**>(p) = s->free_list;
    s->free_list = p;
#endif
    --s->live;
    --heap->objects;
    if (s == heap->current[s->klass]) return;
    if (s->live == 0) {
        if (s->listed) unlink_with_room(heap, s);
        pool_span(heap, s);
        return;
    }
    if (!s->listed && s->free_list != nullptr) link_with_room(heap, s);
}

size_t slab_capacity(const Slab_Heap* heap, const void* p)
{
    const Slab_Span* s = span_of(heap, p);
#ifdef SLAB_POISONING
    return noted_size(s, p);
#else
    return s->size;
#endif
}
