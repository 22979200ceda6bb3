#include <gtest/gtest.h>

#include <vector>

#include "nx/read/views/view_bitmask.h"

TEST(ViewBitmask, IdsLandInTheirByteFromTheTopBit)
{
    struct Case {
        int id;
        size_t byte;
        uint8_t value;
    };
    const Case cases[] = {{0, 0, 0x80}, {7, 0, 0x01}, {8, 1, 0x80}, {13, 1, 0x04}, {23, 2, 0x01}};
    for (const Case& c : cases) {
        View_Bitmask mask{24, std::vector<uint8_t>(3, 0)};
        EXPECT_EQ(view_bitmask_set(&mask, c.id), 0);
        for (size_t b = 0; b < 3; ++b)
            EXPECT_EQ(mask.bytes[b], b == c.byte ? c.value : 0) << "id " << c.id;
        EXPECT_EQ(mask.nbits, 24);
        for (int other = 0; other < 24; ++other)
            EXPECT_EQ(view_bitmask_test(mask, other), other == c.id) << c.id << " " << other;
    }
}

TEST(ViewBitmask, IdsPastTheBitsAreMarkedByGrowingTheMask)
{
    // A 10-bit mask (2 bytes) and a slot made afterwards: id 10 lies in byte 1, id 17 in byte 2.
    View_Bitmask mask{10, std::vector<uint8_t>(2, 0)};
    EXPECT_FALSE(view_bitmask_test(mask, 10));
    EXPECT_EQ(view_bitmask_set(&mask, 10), 0);
    EXPECT_EQ(mask.nbits, 11);
    EXPECT_EQ(mask.bytes, (std::vector<uint8_t>{0x00, 0x20}));
    EXPECT_EQ(view_bitmask_set(&mask, 17), 0);
    EXPECT_EQ(mask.nbits, 18);
    EXPECT_EQ(mask.bytes, (std::vector<uint8_t>{0x00, 0x20, 0x40}));
    EXPECT_TRUE(view_bitmask_test(mask, 10));
    EXPECT_TRUE(view_bitmask_test(mask, 17));
    EXPECT_FALSE(view_bitmask_test(mask, 16));
    EXPECT_FALSE(view_bitmask_test(mask, 18));
}

TEST(ViewBitmask, BadIdsAndShortBuffersAreRefusedOrReadClear)
{
    View_Bitmask mask{16, {}}; // nbits claims more than the bytes hold
    EXPECT_FALSE(view_bitmask_test(mask, 3));
    EXPECT_EQ(view_bitmask_set(&mask, 3), 0);
    EXPECT_EQ(mask.bytes, (std::vector<uint8_t>{0x10, 0x00}));
    EXPECT_TRUE(view_bitmask_test(mask, 3));
    EXPECT_EQ(view_bitmask_set(&mask, -1), -1);
    EXPECT_EQ(view_bitmask_set(nullptr, 0), -1);
    EXPECT_FALSE(view_bitmask_test(mask, -1));
    EXPECT_EQ(mask.nbits, 16);
}
