/*
 * Checks that sorting int keys carries their values along and keeps equal keys in order, and that
 * the lookup in a sorted array finds each key at every length from 1 to 7.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/key_table.h"

TEST(KeyTable, SortCarriesValuesAndKeepsEqualKeysInOrder)
{
    int32_t keys[] = {7, 3, 5, 3};
    int32_t values[] = {70, 30, 50, 31};
    sort_int_pairs(keys, values, 4);
    EXPECT_EQ(std::vector<int32_t>(keys, keys + 4), (std::vector<int32_t>{3, 3, 5, 7}));
    EXPECT_EQ(std::vector<int32_t>(values, values + 4), (std::vector<int32_t>{30, 31, 50, 70}));
}

TEST(KeyTable, SearchFindsEveryKeyAndNoOther)
{
    const int32_t keys[] = {2, 4, 6, 8, 10, 12, 14};
    for (int n = 1; n <= 7; ++n) {
        for (int32_t key = 0; key <= 16; ++key) {
            int index = -5;
            int result = find_sorted_key(key, keys, n, &index);
            // With n=3 the keys are 2, 4 and 6: key 6 gives index 6 / 2 - 1 = 2, while 8 is absent
            // and index keeps -5.
            bool present = key % 2 == 0 && key >= 2 && key <= 2 * n;
            EXPECT_EQ(result, present ? 0 : -1) << "n=" << n << " key=" << key;
            EXPECT_EQ(index, present ? key / 2 - 1 : -5) << "n=" << n << " key=" << key;
        }
    }
    int index = 0;
    EXPECT_EQ(find_sorted_key(3, nullptr, 3, &index), -1);
    EXPECT_EQ(find_sorted_key(3, keys, 0, &index), -1);
}
