// A table of integer keys with a value carried along each key, sorted once and
// then searched by key; and the part name stored on a detail.
#pragma once

#include <cstddef>
#include <cstdint>

struct GCO_Data;

// Sorts both arrays by ascending key; equal keys keep their order.
void sort_int_pairs(int32_t* keys, int32_t* values, int count);
// 0 and *index of a position holding the key; -1 (index unchanged) when the key
// is absent, the array is missing or the count is below 1.
int find_sorted_key(int32_t key, const int32_t* keys, int count, int* index);

// Attribute code of the part name the NX reader stores on a detail.
constexpr int32_t MPARTNAME_ATTRIBUTE_CODE = 21001;

// Copies the first text of the slot's first MPARTNAME attribute (type 't') into
// text (size bytes) and returns 0; -1 when the slot has no valid attribute list,
// no such attribute, or the name does not fit (text unchanged).
int get_mpartname_attribute(const GCO_Data* slots, int gco_id, char* text, size_t size);
