#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/attributes.h"
#include "gco/gco_block.h"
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
            bool present = key % 2 == 0 && key >= 2 && key <= 2 * n;
            EXPECT_EQ(result, present ? 0 : -1) << "n=" << n << " key=" << key;
            EXPECT_EQ(index, present ? key / 2 - 1 : -5) << "n=" << n << " key=" << key;
        }
    }
    int index = 0;
    EXPECT_EQ(find_sorted_key(3, nullptr, 3, &index), -1);
    EXPECT_EQ(find_sorted_key(3, keys, 0, &index), -1);
}

TEST(KeyTable, PartNameAttribute)
{
    char part[] = "/parts/bracket.prt";
    GCO_Value_Cell cells[2];
    cells[0].t = part;
    GCO_Attribute rows[3] = {};
    rows[0].code = 21001;
    rows[0].value_type = 'i'; // wrong type: skipped
    rows[0].nvalues = 1;
    rows[0].values = &cells[1];
    rows[1].code = 21001;
    rows[1].value_type = 't';
    rows[1].nvalues = 1;
    rows[1].values = &cells[0];
    GCO_Attributes list = {2, rows};
    GCO_Data slots[2] = {};
    slots[1].attributes = &list;

    char buffer[64] = "unchanged";
    EXPECT_EQ(get_mpartname_attribute(slots, 1, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "/parts/bracket.prt");
    strcpy(buffer, "unchanged");
    EXPECT_EQ(get_mpartname_attribute(slots, 0, buffer, sizeof buffer), -1); // no list
    EXPECT_EQ(get_mpartname_attribute(slots, 1, buffer, 5), -1);             // does not fit
    EXPECT_STREQ(buffer, "unchanged");
    rows[1].code = 21002;
    EXPECT_EQ(get_mpartname_attribute(slots, 1, buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "unchanged");
}
