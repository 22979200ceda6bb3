#include "bench/support/heap_counter.h"

#include <cstddef>

static unsigned long g_heap_calls = 0;

unsigned long bench_heap_calls()
{
    return g_heap_calls;
}

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* malloc(size_t n)
{
    ++g_heap_calls;
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t s)
{
    ++g_heap_calls;
    return __libc_calloc(n, s);
}
void* realloc(void* p, size_t n)
{
    ++g_heap_calls;
    return __libc_realloc(p, n);
}
}
