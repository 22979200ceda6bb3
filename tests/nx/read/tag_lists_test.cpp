// Membership of a tag in a sorted tag list: found, between, before and after every entry, the
// ends, tags above 2^31 (unsigned order), empty and null lists.
#include <gtest/gtest.h>

#include <vector>

#include "nx/read/tag_lists.h"

TEST(TagInSortedList, FoundOnlyWhenEqualToAnEntry)
{
    const std::vector<tag_t> list = {3, 8, 12, 0x7fffffffu, 0x80000000u, 0xfffffffeu};
    struct Case {
        tag_t tag;
        int want;
    } cases[] = {{8, 1},           {5, 0},           {3, 1},           {12, 1},
                 {0, 0},           {2, 0},           {13, 0},          {0x7fffffffu, 1},
                 {0x80000000u, 1}, {0x80000001u, 0}, {0xfffffffeu, 1}, {0xffffffffu, 0}};
    const int n = static_cast<int>(list.size());
    for (const Case& c : cases)
        EXPECT_EQ(tag_in_sorted_list(c.tag, list.data(), n), c.want) << c.tag;
    // Only the first count entries count.
    EXPECT_EQ(tag_in_sorted_list(12, list.data(), 2), 0);
    EXPECT_EQ(tag_in_sorted_list(8, list.data(), 2), 1);
    EXPECT_EQ(tag_in_sorted_list(3, list.data(), 0), 0);
    EXPECT_EQ(tag_in_sorted_list(3, list.data(), -1), 0);
    EXPECT_EQ(tag_in_sorted_list(3, nullptr, 3), 0);
}
