// Heap calls of the whole benchmark process, so that a benchmark can show that
// its loop allocates nothing (evaluation and inversion on built caches must not),
// and the bytes it holds, with their high-water mark since the last reset.
#pragma once

#include <cstddef>

unsigned long bench_heap_calls();
void bench_heap_reset_peak();
size_t bench_heap_live_bytes();
size_t bench_heap_peak_bytes();
