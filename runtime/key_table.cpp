#include "runtime/key_table.h"

#include <cstring>

void sort_int_pairs(int32_t* keys, int32_t* values, int count)
{
    if (keys == nullptr || values == nullptr) return;
    for (int pass = 0; pass < count; ++pass) {
        bool swapped = false;
        for (int j = 0; j + 1 < count - pass; ++j) {
            if (keys[j] > keys[j + 1]) {
                int32_t k = keys[j];
                keys[j] = keys[j + 1];
                keys[j + 1] = k;
                int32_t v = values[j];
                values[j] = values[j + 1];
                values[j + 1] = v;
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

int find_sorted_key(int32_t key, const int32_t* keys, int count, int* index)
{
    if (keys == nullptr || count < 1 || index == nullptr) return -1;
    if (key < keys[0] || key > keys[count - 1]) return -1;
    if (key == keys[0]) {
        *index = 0;
        return 0;
    }
    if (key == keys[count - 1]) {
        *index = count - 1;
        return 0;
    }
    int low = 0, high = count - 1;
    int middle = (low + high) / 2;
    for (int round = 0; round < count && low < middle; ++round) {
        if (keys[middle] == key) {
            *index = middle;
            return 0;
        }
        if (key > keys[middle])
            low = middle;
        else
            high = middle;
        middle = (low + high) / 2;
    }
    return -1;
}
