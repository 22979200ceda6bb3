// Heap calls of the whole benchmark process, so that a benchmark can show that
// its loop allocates nothing (evaluation and inversion on built caches must not).
#pragma once

unsigned long bench_heap_calls();
