// A table of integer keys with a value carried along each key, sorted once and
// then searched by key.
#pragma once

#include <cstddef>
#include <cstdint>

// Sorts both arrays by ascending key; equal keys keep their order.
void sort_int_pairs(int32_t* keys, int32_t* values, int count);
// 0 and *index of a position holding the key; -1 (index unchanged) when the key
// is absent, the array is missing or the count is below 1.
int find_sorted_key(int32_t key, const int32_t* keys, int count, int* index);
