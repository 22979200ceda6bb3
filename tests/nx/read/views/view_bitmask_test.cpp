/*
 * Checks the bit layout of a View_Bitmask and how it grows. Bit id lies in byte id / 8, counted
 * from the top bit, and one spare bit after the last answers for the ids past the end. Setting
 * such an id grows the mask and must not change what other ids read, so the tests compare raw
 * bytes as well as answers.
 */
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
    // Id 13, for example: 13 / 8 is byte 1, 13 % 8 is 5, and 0x80 >> 5 is 0x04.
    const Case cases[] = {{0, 0, 0x80}, {7, 0, 0x01}, {8, 1, 0x80}, {13, 1, 0x04}, {23, 2, 0x01}};
    for (const Case& c : cases) {
        View_Bitmask mask = make_view_bitmask(24);
        ASSERT_EQ(mask.bytes.size(), 4u); // 24 bits and the spare bit
        EXPECT_EQ(view_bitmask_set(&mask, c.id), 0);
        for (size_t b = 0; b < 4; ++b)
            EXPECT_EQ(mask.bytes[b], b == c.byte ? c.value : 0) << "id " << c.id;
        EXPECT_EQ(mask.nbits, 24);
        for (int other = 0; other < 30; ++other)
            EXPECT_EQ(view_bitmask_test(mask, other), other == c.id) << c.id << " " << other;
    }
}

TEST(ViewBitmask, IdsPastTheBitsAreMarkedByGrowingTheMask)
{
    // 10 bits in 2 bytes (bit 10 the spare); slots 10 and 17 were made after it was sized.
    View_Bitmask mask = make_view_bitmask(10);
    EXPECT_FALSE(view_bitmask_test(mask, 10));
    EXPECT_EQ(view_bitmask_set(&mask, 10), 0);
    EXPECT_EQ(mask.nbits, 11);
    EXPECT_EQ(mask.bytes, (std::vector<uint8_t>{0x00, 0x20}));
    EXPECT_EQ(view_bitmask_set(&mask, 17), 0);
    EXPECT_EQ(mask.nbits, 18);
    // Id 17 is bit 1 of byte 2, 0x40. The count becomes 17 + 1 = 18, and with the spare bit that
    // takes three bytes.
    EXPECT_EQ(mask.bytes, (std::vector<uint8_t>{0x00, 0x20, 0x40}));
    for (int id = 0; id < 24; ++id)
        EXPECT_EQ(view_bitmask_test(mask, id), id == 10 || id == 17) << id;
}

TEST(ViewBitmask, GrowingKeepsWhatTheSpareBitSaidOfLaterIds)
{
    // A stored 4-bit mask: ids 0 and 2 shown, spare bit (bit 4) on, so every later id shows.
    View_Bitmask mask{4, {0xA8}};
    EXPECT_TRUE(view_bitmask_test(mask, 9));
    EXPECT_FALSE(view_bitmask_test(mask, 1));
    EXPECT_EQ(view_bitmask_set(&mask, 6), 0);
    EXPECT_EQ(mask.nbits, 7);
    // 0xA8 is 1010 1000. Old spare bit 4 was on, so 4 and 5 are filled with ones, 6 is set and bit
    // 7 becomes the new spare, also on: 1010 1111.
    EXPECT_EQ(mask.bytes, (std::vector<uint8_t>{0xAF}));
    for (int id = 0; id < 12; ++id)
        EXPECT_EQ(view_bitmask_test(mask, id), id != 1 && id != 3) << id;
}

TEST(ViewBitmask, BadIdsAndShortBuffersAreRefusedOrReadClear)
{
    View_Bitmask mask{16, {}}; // the bit count claims more than the bytes hold
    EXPECT_FALSE(view_bitmask_test(mask, 3));
    EXPECT_FALSE(view_bitmask_test(mask, 20));
    EXPECT_EQ(view_bitmask_set(&mask, 3), 0);
    // The missing bytes are added as zeros: 16 bits and the spare need three.
    EXPECT_EQ(mask.bytes, (std::vector<uint8_t>{0x10, 0x00, 0x00}));
    EXPECT_TRUE(view_bitmask_test(mask, 3));
    EXPECT_EQ(view_bitmask_set(&mask, -1), -1);
    EXPECT_EQ(view_bitmask_set(nullptr, 0), -1);
    EXPECT_FALSE(view_bitmask_test(mask, -1));
    EXPECT_EQ(mask.nbits, 16);
    View_Bitmask broken{-3, {0xFF}};
    EXPECT_EQ(view_bitmask_set(&broken, 0), -1);
    EXPECT_FALSE(view_bitmask_test(broken, 0));
    EXPECT_EQ(make_view_bitmask(-2).nbits, 0);
    EXPECT_EQ(make_view_bitmask(-2).bytes.size(), 1u);
}
