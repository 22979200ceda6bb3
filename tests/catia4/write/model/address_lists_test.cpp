#include "catia4/write/model/address_lists.h"

#include <map>

#include "tests/catia4/write/model/catia4_write_test_support.h"

namespace {

using namespace catia4_write_test;

class AddressLists : public CatiaWriteTest {
protected:
    void SetUp() override
    {
        CatiaWriteTest::SetUp();
        ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
    }

    // A T5 image of entries of 5 doublewords at the addresses, each ring
    // pointer carrying a tag byte (back 0x07, forward 0x5A) over address 0;
    // linked for the row block by block as the close does it.
    static Bytes linked_index(const std::vector<int32_t>& addresses, int row)
    {
        int32_t end = 1;
        for (int32_t a : addresses) end = std::max(end, std::abs(a) + 5);
        Bytes index(80 * ((8 * size_t(end - 1) + 79) / 80), 0);
        for (int32_t a : addresses) {
            const size_t at = 8 * (size_t(std::abs(a)) - 1);
            put_be32_at(index.data(), static_cast<int>(at) + 24, 0x07000000);
            put_be32_at(index.data(), static_cast<int>(at) + 28, 0x5A000000);
        }
        for (int32_t a : addresses) EXPECT_EQ(add_element_address_catia(row, a), 0);
        for (size_t b = 0; b < index.size() / 80; ++b)
            EXPECT_EQ(link_list_rings_catia(index.data() + 80 * b, int64_t(b) + 1, row), 0);
        return index;
    }

    // (back, forward) of the entry at address a, with their tags.
    static std::pair<uint32_t, uint32_t> pointers(const Bytes& index, int32_t a)
    {
        const size_t at = 8 * (size_t(a) - 1);
        return {be32(index, at + 24), be32(index, at + 28)};
    }
};

TEST_F(AddressLists, ListsLinkIntoRingsKeepingTheTagBytes)
{
    struct Case {
        const char* name;
        std::vector<int32_t> addresses;
        std::map<int32_t, std::pair<int32_t, int32_t>> expected; // address -> (back, forward)
    };
    const Case cases[] = {
        {"one entry", {3}, {{3, {3, 3}}}},
        {"one ring", {1, 6, 11}, {{1, {11, 6}}, {6, {1, 11}}, {11, {6, 1}}}},
        {"rings",
         {-1, 6, -11, -16, 21},
         {{1, {6, 6}}, {6, {1, 1}}, {11, {11, 11}}, {16, {21, 21}}, {21, {16, 16}}}},
        // A positive list turned into rings by a later negative address.
        {"turned", {1, 6, -11, 16}, {{1, {6, 6}}, {6, {1, 1}}, {11, {16, 16}}, {16, {11, 11}}}},
        // Six entries over three blocks, each block patched as it passes.
        {"blocks",
         {1, 6, 11, 16, 21, 26},
         {{1, {26, 6}},
          {6, {1, 11}},
          {11, {6, 16}},
          {16, {11, 21}},
          {21, {16, 26}},
          {26, {21, 1}}}},
        {"rings over blocks",
         {-1, 6, 11, -16, -21, 26},
         {{1, {11, 6}},
          {6, {1, 11}},
          {11, {6, 1}},
          {16, {16, 16}},
          {21, {26, 26}},
          {26, {21, 21}}}},
    };
    int row = CATIA_LIST_SOLIDE;
    for (const Case& c : cases) {
        ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
        const Bytes index = linked_index(c.addresses, row);
        for (const auto& [a, ring] : c.expected) {
            const auto [back, forward] = pointers(index, a);
            EXPECT_EQ(back, 0x07000000u | uint32_t(ring.first)) << c.name << " entry " << a;
            EXPECT_EQ(forward, 0x5A000000u | uint32_t(ring.second)) << c.name << " entry " << a;
        }
        EXPECT_EQ(catia_output_model.lists[row].next_to_link, int(c.addresses.size()));
    }
}

TEST_F(AddressLists, ANegativeAddressTurnsEntryZeroNegative)
{
    Catia_Address_List& list = catia_output_model.lists[CATIA_LIST_TYPE45];
    ASSERT_EQ(add_element_address_catia(CATIA_LIST_TYPE45, 5), 0);
    ASSERT_EQ(add_element_address_catia(CATIA_LIST_TYPE45, 10), 0);
    EXPECT_EQ(list.entries[0], 5);
    ASSERT_EQ(add_element_address_catia(CATIA_LIST_TYPE45, -15), 0);
    EXPECT_EQ(list.entries[0], -5);
    EXPECT_EQ(list.entries[1], 10);
    EXPECT_EQ(list.entries[2], -15);
    // An empty list's first address is entry 0 itself.
    ASSERT_EQ(add_element_address_catia(CATIA_LIST_STANDARDS, -20), 0);
    EXPECT_EQ(catia_output_model.lists[CATIA_LIST_STANDARDS].entries[0], -20);
}

TEST_F(AddressLists, ListsDoubleWhenFullAndAFailedGrowthChangesNothing)
{
    Catia_Address_List& list = catia_output_model.lists[CATIA_LIST_SET];
    for (int i = 1; i < 1000; ++i) ASSERT_EQ(add_element_address_catia(CATIA_LIST_SET, 28 + i), 0);
    EXPECT_EQ(list.capacity, 1000);
    ASSERT_EQ(add_element_address_catia(CATIA_LIST_SET, 5000), 0); // the 1000th append
    EXPECT_EQ(list.capacity, 2000);
    EXPECT_EQ(list.last, 1000);
    EXPECT_EQ(list.entries[1000], 5000);

    Catia_Address_List& small = catia_output_model.lists[CATIA_LIST_DRAW_SYMBOLS];
    for (int i = 1; i <= 10; ++i)
        ASSERT_EQ(add_element_address_catia(CATIA_LIST_DRAW_SYMBOLS, i), 0);
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    EXPECT_EQ(add_element_address_catia(CATIA_LIST_DRAW_SYMBOLS, -11), 4);
    EXPECT_EQ(small.capacity, 10);
    EXPECT_EQ(small.last, 9);
    EXPECT_EQ(small.entries[0], 1); // not turned into rings either
    EXPECT_EQ(add_element_address_catia(CATIA_LIST_DRAW_SYMBOLS, 11), 0); // room again
    EXPECT_EQ(small.capacity, 20);
}

TEST_F(AddressLists, RowsOutsideZeroToSevenAreRefused)
{
    unsigned char block[80] = {};
    for (int row : {-1, 8}) {
        EXPECT_EQ(add_element_address_catia(row, 5), -2);
        EXPECT_EQ(grow_element_list_catia(row), nullptr);
        EXPECT_EQ(link_list_rings_catia(block, 1, row), -2);
    }
}

// An address below the cursor's block (out of address order) is passed over
// and does not stop the entries after it.
TEST_F(AddressLists, AnEntryWhoseBlockHasPassedDoesNotHoldUpTheRest)
{
    for (int32_t a : {21, 1, 26}) ASSERT_EQ(add_element_address_catia(CATIA_LIST_SOLIDE, a), 0);
    Bytes index(240, 0);
    for (int b = 0; b < 3; ++b)
        ASSERT_EQ(link_list_rings_catia(index.data() + 80 * b, b + 1, CATIA_LIST_SOLIDE), 0);
    EXPECT_EQ(catia_output_model.lists[CATIA_LIST_SOLIDE].next_to_link, 3);
    EXPECT_EQ(be32(index, 8 * 20 + 24), 26u); // 21: back 26, forward 1
    EXPECT_EQ(be32(index, 8 * 20 + 28), 1u);
    EXPECT_EQ(be32(index, 8 * 25 + 24), 1u); // 26: back 1, forward 21
}

class MasterRecordNumber : public CatiaWriteTest {
protected:
    void SetUp() override
    {
        CatiaWriteTest::SetUp();
        ASSERT_EQ(open_model(), 0);
    }
    static uint32_t t3_word_at(int32_t record, int byte)
    {
        return be32(stream_bytes(CATIA_T3), 8 * (size_t(record) - 1) + size_t(byte));
    }
};

TEST_F(MasterRecordNumber, EachAddToTheRootListNumbersTheRootRecord)
{
    EXPECT_EQ(t3_word_at(1, 24), 4u); // the misc 1 and display entries' adds, in an empty model
    catia_output_model.record_number = 77;
    append_element(1, 25, CATIA_LIST_ROOT);
    EXPECT_EQ(t3_word_at(1, 24), 78u); // the element took 77
    catia_output_model.record_number = 90;
    append_element(1, 25, CATIA_LIST_SET); // other lists leave it
    EXPECT_EQ(t3_word_at(1, 24), 78u);
}

TEST_F(MasterRecordNumber, TheNumberGoesToTheFirstType108SubRecordOnly)
{
    catia_output_model.record_number = 55;
    const Bytes before = stream_bytes(CATIA_T3);
    EXPECT_EQ(find_master_record_catia(6), 0); // misc 1: sub-records 15, 16, 17
    EXPECT_EQ(stream_bytes(CATIA_T3), before);
    EXPECT_EQ(find_master_record_catia(17), 0); // draft: its second sub-record
    EXPECT_EQ(t3_word_at(145, 40), 55u);
}

// A root record copied from a start part may say anything: sub-records of
// length 0, running past the record or counted beyond it are never written.
TEST_F(MasterRecordNumber, OnlySubRecordsInsideTheRecordAreVisited)
{
    catia_output_model.record_number = 66;
    struct Case {
        const char* what;
        int first_length; // of the draft record's first sub-record (2 as built)
        int count;        // of sub-records (2 as built)
    };
    // Past the draft record's 48 bytes lies the view record (T3 151), its
    // first sub-record made to look like a type 108: a walk that left the
    // record would number the view.
    const Case cases[] = {{"a length of 0", 0, 2},
                          {"a length past the record", 6, 2},
                          {"a count beyond the record", 4, 9}};
    FILE* t3 = catia_stream(CATIA_T3);
    const char* path = catia_stream_path(CATIA_T3);
    ASSERT_EQ(write_host_word_catia(t3, path, catia_word_address(151, 16), (1u << 16) | 108u), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The draft record at T3 145: 6 doublewords, sub-records at 16 (name) and 32 (108).
        ASSERT_EQ(write_host_word_catia(t3, path, catia_word_address(145, 8), uint32_t(c.count)),
                  0);
        ASSERT_EQ(
            write_host_word_catia(t3, path, catia_word_address(145, 20), uint32_t(c.first_length)),
            0);
        const Bytes before = stream_bytes(CATIA_T3);
        EXPECT_EQ(find_master_record_catia(17), 0);
        EXPECT_EQ(stream_bytes(CATIA_T3), before);
    }
}

TEST_F(MasterRecordNumber, UnreadableOrUnwritableWordsGiveTheirCodes)
{
    struct Case {
        Catia_File_Op op;
        long n;
        int32_t entry;
        int status;
    };
    const Case cases[] = {
        {CATIA_OP_READ, 1, 6, -2}, // the entry's Data address
        {CATIA_OP_READ, 2, 6, -3}, // the record's length, which bounds the walk
        {CATIA_OP_READ, 3, 6, -3}, // the sub-record count
        {CATIA_OP_READ, 4, 6, -4}, // the first sub-record's type
        {CATIA_OP_READ, 5, 6, -5}, // its length
        {CATIA_OP_WRITE, 1, 1, -6},
    };
    for (const Case& c : cases) {
        arm_catia_file_fault(c.op, c.n);
        EXPECT_EQ(find_master_record_catia(c.entry), c.status) << c.op << " " << c.n;
        reset_catia_file_faults();
    }
}

} // namespace
