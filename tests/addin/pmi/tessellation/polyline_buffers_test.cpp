// The polyline buffers: 16-bit ends in a linked list, floats in blocks.
#include "addin/pmi/tessellation/polyline_buffers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::coords_of;
using pmi_test::ends_of;
using quillon_test::stdout_of;

// A default block holds 1000 values. Filling its last slot does not mark it full; that happens
// when the next value arrives and a second block is linked behind it.
TEST(FloatBuffer, TheThousandAndFirstValueMarksTheFirstBlockFullAndStartsASecond)
{
    Generic_Float_Buffer b;
    EXPECT_EQ(b.getCount(), 0u);
    // An index past the end gives -1, the same value that marks an unset slot, so a caller has to
    // compare with getCount to tell it from a stored -1.
    EXPECT_EQ(b.getAt(0), -1.0f);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(b.addTo(static_cast<float>(i)), 1);
    // The pointer stays usable through the next addTo because growth links a new block and does
    // not move the old one.
    const Generic_Float_Buffer::ListBlock* first = b.firstBlock();
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(first->full, 0);
    ASSERT_EQ(b.addTo(1000.0f), 1);
    ASSERT_NE(first->next, nullptr);
    EXPECT_EQ(first->full, 1);
    EXPECT_EQ(first->next->values[0], 1000.0f);
    EXPECT_EQ(first->next->values[1], -1.0f); // a new block's slots are unset
    EXPECT_EQ(b.getCount(), 1001u);
    EXPECT_EQ(b.getAt(999), 999.0f);
    EXPECT_EQ(b.getAt(1000), 1000.0f);
    EXPECT_EQ(b.getAt(1001), -1.0f);
}

// Eight values in blocks of three fill two blocks and two slots of a third. Index 8 falls on the
// third block's last slot, which exists but is unset and so reads -1.
TEST(FloatBuffer, SmallBlocksKeepTheValuesInOrder)
{
    Generic_Float_Buffer b(3u);
    for (int i = 0; i < 8; ++i) b.addTo(i * 0.5f);
    EXPECT_EQ(coords_of(b), (std::vector<float>{0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3.5f}));
    EXPECT_EQ(b.getAt(7), 3.5f);
    EXPECT_EQ(b.getAt(8), -1.0f);
}

// A block size of 0 would give blocks without a slot: the first value would be written past the
// end of a block of no room.
TEST(FloatBuffer, ABlockSizeOfZeroIsTakenAsTheDefault)
{
    // With the default size of 1000, 1001 values need exactly two blocks, so the second has no
    // successor.
    Generic_Float_Buffer b(0u);
    for (int i = 0; i < 1001; ++i) b.addTo(1.0f);
    EXPECT_EQ(b.getCount(), 1001u);
    EXPECT_EQ(b.firstBlock()->full, 1);
    EXPECT_EQ(b.firstBlock()->next->next, nullptr);
}

// The answer is 0 for an empty buffer and 1 when values were dropped. Five values in blocks of two
// make three blocks; afterwards one empty block not marked full remains, so the next addTo starts
// at index 0 again.
TEST(FloatBuffer, ClearAnswersWhetherThereWasAnythingToClear)
{
    Generic_Float_Buffer b(2u);
    EXPECT_EQ(b.clear(), 0);
    const Generic_Float_Buffer::ListBlock* before = b.firstBlock();
    EXPECT_EQ(before, b.firstBlock()); // nothing changed
    for (int i = 0; i < 5; ++i) b.addTo(1.0f);
    EXPECT_EQ(b.clear(), 1);
    EXPECT_EQ(b.getCount(), 0u);
    ASSERT_NE(b.firstBlock(), nullptr);
    EXPECT_EQ(b.firstBlock()->next, nullptr);
    EXPECT_EQ(b.firstBlock()->full, 0);
    b.addTo(7.0f);
    EXPECT_EQ(b.getAt(0), 7.0f);
}

// Pieces are split at commas and empty ones are skipped, not read as 0: "1.5,,2" gives two values.
// Null and empty text add nothing.
TEST(FloatBuffer, AddFromStringTakesEveryNonEmptyPiece)
{
    struct Case {
        const char* text;
        std::vector<float> values;
    } cases[] = {
        {"1.5,,2", {1.5f, 2.0f}},
        {",3,", {3.0f}},
        {"-0.25,1e2", {-0.25f, 100.0f}},
        {"", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        Generic_Float_Buffer b;
        b.addFromString(c.text);
        // A null char pointer must not be streamed, so a word stands in for it in the failure
        // message.
        EXPECT_EQ(coords_of(b), c.values) << (c.text ? c.text : "null");
    }
    Generic_Float_Buffer from_text("4,5");
    EXPECT_EQ(coords_of(from_text), (std::vector<float>{4.0f, 5.0f}));
}

// The count includes the stored -1.0, but the printout leaves it out because that value means an
// unset slot. Hence a size of 3 above two printed values, one line for each block.
TEST(FloatBuffer, PrintShowsEverySetSlotBlockByBlock)
{
    Generic_Float_Buffer b(2u);
    for (float v : {1.0f, -1.0f, 2.5f}) b.addTo(v);
    EXPECT_EQ(stdout_of([&] { b.print(); }),
              "The list size is 3\nValues are ...\n1.000000  \n2.500000  \n");
}

// Callers have to expect null here and cannot rely on an array of length zero.
TEST(FloatBuffer, ToArrayIsNullWhenEmpty)
{
    Generic_Float_Buffer b;
    EXPECT_EQ(b.toArray(), nullptr);
}

TEST(FloatBuffer, AFailedAllocationChangesNothing)
{
    std::string out = stdout_of([] {
        gco_fail_allocations_after(0);
        Generic_Float_Buffer none;
        // The constructor cannot report failure by a return value, so the buffer is left without a
        // block. addTo must cope with that and answer 0.
        EXPECT_EQ(none.firstBlock(), nullptr);
        EXPECT_EQ(none.addTo(1.0f), 0);
        EXPECT_EQ(none.getCount(), 0u);
        gco_fail_allocations_after(-1);
    });
    EXPECT_NE(out.find("ERROR : Generic_Float_Buffer() malloc failed\n"), std::string::npos);

    // One slot to a block makes the second value need a new block at once.
    Generic_Float_Buffer b(1u);
    b.addTo(1.0f);
    gco_fail_allocations_after(1); // the block, but not its values
    out = stdout_of([&] { EXPECT_EQ(b.addTo(2.0f), 0); });
    gco_fail_allocations_after(-1);
    EXPECT_EQ(out, "ERROR : Generic_Float_Buffer::ListBlock() malloc failed\n");
    EXPECT_EQ(b.getCount(), 1u);
    // The old block may be marked full only once its successor exists. Marked earlier, it would
    // leave the retry below with no room and nothing to move on to.
    EXPECT_EQ(b.firstBlock()->full, 0);
    EXPECT_EQ(b.addTo(2.0f), 1);
    EXPECT_EQ(coords_of(b), (std::vector<float>{1.0f, 2.0f}));
}

// The value -1 stands for "no entry" here too, and removing from an empty list answers 0.
TEST(ShortBuffer, AnEmptyListAnswersMinusOneAndRemovesNothing)
{
    Generic_Short_Buffer b;
    EXPECT_EQ(b.getCount(), 0u);
    EXPECT_EQ(b.getAt(0), -1);
    EXPECT_EQ(b.getLast(), -1);
    EXPECT_EQ(b.removeFirst(), 0);
    EXPECT_EQ(b.removeLast(), 0);
    EXPECT_EQ(b.countOf(0), 0);
    EXPECT_EQ(b.clear(), 0);
}

// An entry keeps the low 16 bits: 40000 comes back as 40000 - 65536 = -25536, while 32767 is the
// largest value that survives as it is.
TEST(ShortBuffer, ValuesAreSixteenBitAndReadBackSigned)
{
    Generic_Short_Buffer b;
    b.addTo(40000);
    b.addTo(32767);
    b.addTo(-1);
    EXPECT_EQ(ends_of(b), (std::vector<int>{40000 - 65536, 32767, -1}));
}

// The list must keep its first and last nodes right from both sides: 5, then 5 6 5, then 4 5 6 5.
// Removing one at each end leaves 5 6, and two more removals empty it.
TEST(ShortBuffer, EntriesGoToEitherEndAndLeaveFromEither)
{
    Generic_Short_Buffer b;
    b.addToFront(5); // the first node of an empty list is also its last
    b.addTo(6);
    b.addTo(5);
    b.addToFront(4);
    EXPECT_EQ(ends_of(b), (std::vector<int>{4, 5, 6, 5}));
    EXPECT_EQ(b.getAt(2), 6);
    EXPECT_EQ(b.getAt(4), -1);
    EXPECT_EQ(b.countOf(5), 2);
    EXPECT_EQ(b.getLast(), 5);
    EXPECT_EQ(b.removeLast(), 1);
    EXPECT_EQ(b.getLast(), 6);
    EXPECT_EQ(b.removeFirst(), 1);
    EXPECT_EQ(ends_of(b), (std::vector<int>{5, 6}));
    EXPECT_EQ(b.removeLast(), 1);
    EXPECT_EQ(b.removeLast(), 1);
    EXPECT_EQ(b.removeLast(), 0);
    b.addTo(9); // the list is whole again after being emptied from its end
    EXPECT_EQ(ends_of(b), (std::vector<int>{9}));
    // Unlike the float buffer, this clear answers 0 even though an entry was there; the count is
    // what shows that it worked.
    EXPECT_EQ(b.clear(), 0);
    EXPECT_EQ(b.getCount(), 0u);
}

// One entry more than 65535 would wrap a 16-bit count to 0. Both ends refuse it, and the last
// entry stays the 1 added before.
TEST(ShortBuffer, TheCountIsSixteenBitSoTheListStopsAtItsLimit)
{
    Generic_Short_Buffer b;
    for (unsigned int i = 0; i < Generic_Short_Buffer::MAX_ENTRIES; ++i) ASSERT_EQ(b.addTo(1), 1);
    EXPECT_EQ(b.addTo(2), 0);
    EXPECT_EQ(b.addToFront(2), 0);
    EXPECT_EQ(b.getCount(), 65535u);
    EXPECT_EQ(b.getLast(), 1);
}

// The node is allocated before any link or count changes, so a failure at either end leaves the
// list with its single entry.
TEST(ShortBuffer, AFailedAllocationChangesNothing)
{
    Generic_Short_Buffer b;
    b.addTo(1);
    gco_fail_allocations_after(0);
    EXPECT_EQ(b.addTo(2), 0);
    EXPECT_EQ(b.addToFront(2), 0);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(ends_of(b), (std::vector<int>{1}));
}
