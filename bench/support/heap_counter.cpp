/*
 * Replaces malloc, calloc, realloc and free for the whole process, passing each on to glibc's own
 * entry while keeping the shared totals that the bench_heap functions read; free lowers the live
 * bytes but is not counted as a call.
 */
#include "bench/support/heap_counter.h"

#include <malloc.h>

#include <cstddef>

static unsigned long g_heap_calls = 0;
// Bytes held (usable sizes) and their high-water mark since the last reset.
static size_t g_heap_live = 0;
static size_t g_heap_peak = 0;

unsigned long bench_heap_calls()
{
    return g_heap_calls;
}

void bench_heap_reset_peak()
{
    g_heap_peak = g_heap_live;
}

size_t bench_heap_live_bytes()
{
    return g_heap_live;
}

size_t bench_heap_peak_bytes()
{
    return g_heap_peak;
}

static void* held(void* p)
{
    if (p != nullptr) {
        g_heap_live += malloc_usable_size(p);
        if (g_heap_live > g_heap_peak) g_heap_peak = g_heap_live;
    }
    return p;
}

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
void* malloc(size_t n)
{
    ++g_heap_calls;
    return held(__libc_malloc(n));
}
void* calloc(size_t n, size_t s)
{
    ++g_heap_calls;
    return held(__libc_calloc(n, s));
}
void* realloc(void* p, size_t n)
{
    ++g_heap_calls;
    // Read before the call, since a successful realloc may already have released p.
    const size_t before = p != nullptr ? malloc_usable_size(p) : 0;
    void* q = __libc_realloc(p, n);
    if (q == nullptr) return q; // p still held
    // The old size goes before held adds the new one: growing 100 bytes to 150 peaks at 150, not
    // 250.
    g_heap_live -= before;
    return held(q);
}
void free(void* p)
{
    if (p != nullptr) g_heap_live -= malloc_usable_size(p);
    __libc_free(p);
}
}
