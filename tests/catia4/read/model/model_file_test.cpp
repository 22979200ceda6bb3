// The model file: records, pointer records, structures, flavours and blocks.
#include <climits>
#include <cstring>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/reader_codes.h"
#include "tests/support/catia4/catia4_read_test_support.h"

namespace {

// Sizes are in bytes and need not fill whole records. The order Model, Data, Index is the order
// the sections take in the file, and tests rely on it when they index sections.
Catia4Structure sized_model(size_t model_bytes, size_t data_bytes, size_t index_bytes,
                            Catia4Flavour flavour, const std::string& title = "SIZED")
{
    Catia4Structure s;
    s.title = title;
    s.identification = catia4_identification(flavour);
    s.sections = {Bytes(model_bytes, 0), Bytes(data_bytes, 0), Bytes(index_bytes, 0)};
    return s;
}

// Records are 80 bytes and counted from 1, so record 4 starts at byte 240. The first word of a
// pointer record is its section's length.
int32_t word_at_record(const Bytes& file, int record)
{
    return be_int32_v4(file.data() + (static_cast<size_t>(record) - 1) * 80);
}

} // namespace

// Three head records come first. The Model's pointer record is 4 and its 1568 bytes fill 20
// records, 5 to 24; Data has 25 and 100 more; Index has 126 and 51 more, since 4004 bytes round
// up. A -1 record closes the structure at 178 and another closes the file at 179.
TEST_F(Catia4ReadTest, BuilderLaysSectionsOnTheRecordsOfTheExample)
{
    const Bytes file = catia4_file_bytes({sized_model(1568, 8000, 4004, CATIA4_WORKSTATION)});
    ASSERT_EQ(file.size(), 179u * 80u);
    EXPECT_EQ(word_at_record(file, 4), 1568);
    EXPECT_EQ(word_at_record(file, 25), 8000);
    EXPECT_EQ(word_at_record(file, 126), 4004);
    EXPECT_EQ(word_at_record(file, 178), -1);
    EXPECT_EQ(word_at_record(file, 179), -1);
    EXPECT_EQ(std::memcmp(file.data() + 80, "CATIA   ", 8), 0);
    // pointer records are padded with EBCDIC blanks
    EXPECT_EQ(static_cast<uint32_t>(be_int32_v4(file.data() + 3 * 80 + 4)), 0x40404040u);

    // and the reader finds them there
    open_file(file);
    // position is the number of records already passed, so 0 stands before record 1 and 178 means
    // that the structure's own -1 record has been consumed. Meeting the closing record gives 217
    // and leaves position where it was.
    int position = 0, ier = -7;
    find_next_model_v4(&position, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(position, 0);
    skip_model_v4(&position, &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(position, 178);
    find_next_model_v4(&position, &ier);
    EXPECT_EQ(ier, 217);
    EXPECT_EQ(position, 178);
}

// A length is refused when it is negative (4001) or not a multiple of 4 (4002). Otherwise the
// count is the length rounded up to whole records: 164 bytes need 3. The other 19 words may hold
// zeros or 0x40 bytes, but one 0x20 byte among them gives 4003.
TEST(Catia4PointerRecord, LengthsAndPadding)
{
    struct Case {
        int32_t length;
        uint32_t pad;
        int blank_word; // a word of words 1-19 holding 0x20 in one byte, 0 none
        int ier;
        int count;
    };
    const Case cases[] = {
        {160, 0x40404040u, 0, 0, 2},     {164, 0x40404040u, 0, 0, 3},
        {0, 0x40404040u, 0, 0, 0},       {80, 0u, 0, 0, 1},
        {162, 0x40404040u, 0, 4002, -1}, {-80, 0x40404040u, 0, 4001, -1},
        {160, 0x40404040u, 1, 4003, -1}, {160, 0u, 19, 4003, -1},
        {160, 0x40404040u, 7, 4003, -1},
    };
    for (const Case& c : cases) {
        Bytes record(80, 0);
        put_be32(record, 0, static_cast<uint32_t>(c.length));
        for (int w = 1; w < 20; ++w) put_be32(record, 4 * w, c.pad);
        // The blank goes into the third byte of the word, so the check has to look at single bytes
        // and not only at how a word begins. Word 19 tests the end of the record, byte 78.
        if (c.blank_word) record[4 * c.blank_word + 2] = 0x20;
        int count = -1, ier = -7;
        parse_pointer_record_v4(record.data(), &count, &ier);
        EXPECT_EQ(ier, c.ier) << c.length << " pad " << c.pad << " blank " << c.blank_word;
        EXPECT_EQ(count, c.count) << c.length;
    }
}

TEST_F(Catia4ReadTest, BadPointerRecordStopsTheLoadInBothFlavours)
{
    for (Catia4Flavour flavour : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        // Both rounds share one fixture, so the file is closed and the reader state reset;
        // otherwise the second flavour would start with what the first one left.
        close_model_file_v4();
        reset_reader_state_v4();
        Bytes file = catia4_file_bytes({sized_model(1568, 160, 160, flavour)});
        // The Model's 1568 bytes end in record 24, which puts the Data pointer record at byte
        // 1920. Byte 10 lies behind the length word, so the length stays valid and only the
        // padding is bad.
        file[24 * 80 + 10] = 0x20; // in the Data section's pointer record (record 25)
        open_file(file);
        const int model = 1;
        int ier = 0;
        load_model_v4(&model, path.c_str(), nullptr, nullptr, nullptr, &ier);
        EXPECT_EQ(ier, 4003) << flavour;
        // The bad record is found before any Data is kept, so the block still has size 0.
        EXPECT_EQ(get_block_size_v4(DATA_BLOCK_V4), 0);
    }
}

// Running out of records gives 4004, while a proper closing record gives 217. Callers can thus
// tell a cut file from one that has simply no more models.
TEST_F(Catia4ReadTest, EndOfFileAndEndRecord)
{
    // a file that stops where the next structure would begin
    open_file(catia4_file_bytes({sized_model(1568, 80, 80, CATIA4_WORKSTATION)}, true));
    int position = 0, ier = 0;
    find_next_model_v4(&position, &ier);
    ASSERT_EQ(ier, 0);
    skip_model_v4(&position, &ier);
    ASSERT_EQ(ier, 0);
    find_next_model_v4(&position, &ier);
    EXPECT_EQ(ier, 4004);

    // the same with its -1 record
    close_model_file_v4();
    open_file(catia4_file_bytes({sized_model(1568, 80, 80, CATIA4_WORKSTATION)}));
    position = 0;
    find_next_model_v4(&position, &ier);
    skip_model_v4(&position, &ier);
    // Kept to show that finding the closing record does not move the position, so another search
    // would meet the same record.
    const int closing = position;
    find_next_model_v4(&position, &ier);
    EXPECT_EQ(ier, 217);
    EXPECT_EQ(position, closing);
}

TEST_F(Catia4ReadTest, SectionLongerThanTheFileIsRefusedWithoutAllocating)
{
    Bytes file = catia4_file_bytes({sized_model(1568, 160, 160, CATIA4_WORKSTATION)});
    // The value is positive and a multiple of 4, so it passes the pointer record's own checks.
    // Only a comparison with the length of the file can refuse it.
    put_be32(file, 24 * 80, 0x7FFFFFF0u); // Data section claims about 2 GB
    open_file(file);
    const int model = 1;
    int ier = 0;
    load_model_v4(&model, path.c_str(), nullptr, nullptr, nullptr, &ier);
    EXPECT_EQ(ier, 203);
    EXPECT_EQ(get_block_size_v4(DATA_BLOCK_V4), 0);
    // The Model section is sound here, yet its block is empty too: a failed load leaves no part of
    // the model behind.
    EXPECT_EQ(get_block_size_v4(MODEL_BLOCK_V4), 0);
}

// 99999 is the answer when no file is open. Closing again is therefore harmless to the state, and
// a block load reports the same code instead of reading.
TEST_F(Catia4ReadTest, ClosingTwice)
{
    open_file(catia4_file_bytes({sized_model(1568, 80, 80, CATIA4_WORKSTATION)}));
    EXPECT_EQ(close_model_file_v4(), 0);
    EXPECT_EQ(close_model_file_v4(), 99999);
    EXPECT_EQ(load_block_v4(DATA_BLOCK_V4, 4, 1), 99999);
}

TEST_F(Catia4ReadTest, IdentificationRecordSetsTheFlavour)
{
    struct Case {
        Bytes identification;
        int preset;
        int expected;
    };
    const Bytes mainframe = {0xC3, 0xC1, 0xE3, 0xC9, 0xC1, 0x40, 0x40, 0x40};
    const Bytes other_catia = {'C', 'A', 'T', 'I', 'A', 'X', ' ', ' '};
    // In the first two rows the preset is the opposite of the expected flag, so the read itself
    // must change it. The last two rows use both presets to show that it is left alone.
    const Case cases[] = {
        {catia4_identification(CATIA4_WORKSTATION), 1, 0},
        {mainframe, 0, 1},
        {other_catia, 1, 1}, // a model, but no flavour: the flag stays
        {other_catia, 0, 0},
    };
    for (const Case& c : cases) {
        close_model_file_v4();
        reset_reader_state_v4();
        Catia4Structure s = sized_model(1568, 80, 80, CATIA4_WORKSTATION);
        s.identification = c.identification;
        open_file(catia4_file_bytes({s}));
        // The preset goes in after the reset and the opening, so that neither of them can undo it
        // before the section is read.
        mainframe_model = c.preset;
        // Starting from 0, the read passes the 3 head records, the pointer record and 20 records
        // of Model data, which makes 24.
        int position = 0, ier = 0;
        const int section = 1;
        read_model_section_v4(&section, &position, &ier);
        EXPECT_EQ(ier, 0);
        EXPECT_EQ(mainframe_model, c.expected) << "preset " << c.preset;
        EXPECT_EQ(position, 24); // the Model section's last record
    }
}

// The order of the two calls matters: the first turns the flag from 1 to 0, and only because of
// that does the second find a mismatch and print its own line.
TEST_F(Catia4ReadTest, FlavourDebugLineAtLevel4)
{
    capture_debug();
    debug_level = 4;
    mainframe_model = 1;
    set_model_flavour_v4(0);
    set_model_flavour_v4(1);
    EXPECT_EQ(
        captured(),
        "Debug: Part is AIX but MVS was selected\nDebug: Part is MVS and MVS was not selected\n");
}

// Mainframe files store doubles in IBM hexadecimal form and workstation files in big-endian IEEE
// form. The accessors must give the same numbers for both, so nothing after them needs to know the
// flavour.
TEST_F(Catia4ReadTest, ModelHeaderDoublesReadTheSameInBothFlavours)
{
    for (Catia4Flavour flavour : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        close_model_file_v4();
        reset_reader_state_v4();
        Catia4Builder b = catia4_builder(flavour);
        b.header.curve_tolerance = 0.02;
        b.header.point_tolerance = 0.005;
        b.header.unit = 25.4;
        b.header.dimension = 50000.0;
        b.header.current_layer = 7;
        ASSERT_EQ(load_single(b), 0) << flavour;
        EXPECT_EQ(mainframe_model, static_cast<int>(flavour));
        // 0.02 and 0.005 have no exact binary form, so a small difference is allowed here; 50000
        // is exact.
        EXPECT_NEAR(model_curve_tolerance_v4(), 0.02, 1e-15);
        EXPECT_NEAR(model_point_tolerance_v4(), 0.005, 1e-15);
        EXPECT_DOUBLE_EQ(model_dimension_v4(), 50000.0);
        int layer = 0, ws = 0, count = 0;
        get_current_layer_v4(&layer);
        get_workspace_entry_v4(&ws);
        get_index_count_v4(&count);
        EXPECT_EQ(layer, 7);
        EXPECT_EQ(ws, 11);
        // An entry takes at least 5 units, so the count is the free pointer divided by 5, rounded
        // down. It is an upper limit when some entries are longer.
        EXPECT_EQ(count, static_cast<int>(b.header.index_free / 5));
        // These two words are the unit exactly as the file stores it. Unlike the tolerances it is
        // not converted, so the caller has to decode the 8 bytes by flavour, as done below.
        int words[2];
        int ier = 0;
        const int model = 1;
        get_model_unit_words_v4(&model, words, &ier);
        ASSERT_EQ(ier, 0);
        unsigned char bytes[8];
        std::memcpy(bytes, words, 8);
        const double unit =
            flavour == CATIA4_MAINFRAME ? ibm_to_ieee_double(bytes) : read_be_double(bytes);
        EXPECT_DOUBLE_EQ(unit, 25.4);
    }
}

// Two records hold 160 bytes, so the valid word indexes are 0 to 39. A start at 40, just at the
// end, is a warning and 41 an error, though both return 3; a missing block returns 4.
TEST_F(Catia4ReadTest, BlockAccessBounds)
{
    open_file(catia4_file_bytes({sized_model(1568, 160, 80, CATIA4_WORKSTATION)}));
    ASSERT_EQ(load_block_v4(DATA_BLOCK_V4, 25, 2), 0);
    const int n = 160 / 4; // words
    int32_t words[2];
    capture_debug();
    progress_log.debug_on = 0; // the lines are errors: they come through with the debug channel off
    debug_level = 4;
    EXPECT_EQ(get_block_data_v4(DATA_BLOCK_V4, 4, n - 1, 1, words), 0);
    EXPECT_EQ(get_block_data_v4(DATA_BLOCK_V4, 4, n - 1, 2, words),
              3); // only the end outside: no line
    EXPECT_EQ(get_block_data_v4(DATA_BLOCK_V4, 4, n, 1, words), 3);
    EXPECT_EQ(get_block_data_v4(DATA_BLOCK_V4, 4, n + 1, 1, words), 3);
    EXPECT_EQ(get_block_data_v4(INDEX_BLOCK_V4, 4, 0, 1, words), 4);
    EXPECT_EQ(captured(), "Warning: Invalid index for Data block 40 size 1\n"
                          "Error: Invalid index for Data block 41 size 1\n"
                          "Error: Index block doesn't exist\n");
    // The byte calls have codes of their own: -2 for a range that leaves the block (bytes 159 and
    // 160 of 160) and -3 for a missing block.
    EXPECT_EQ(get_block_bytes_v4(DATA_BLOCK_V4, 159, 2, words), -2);
    EXPECT_EQ(get_block_bytes_v4(INDEX_BLOCK_V4, 0, 1, words), -3);
    EXPECT_EQ(get_block_value_v4(DATA_BLOCK_V4, 4, n), -1);
}

TEST_F(Catia4ReadTest, WritingAtTheEndGrowsTheBlockByTenRecords)
{
    open_file(catia4_file_bytes({sized_model(1568, 160, 80, CATIA4_WORKSTATION)}));
    ASSERT_EQ(load_block_v4(DATA_BLOCK_V4, 25, 2), 0);
    // Block data is kept in the file's big-endian order and the put copies bytes as they are, so
    // the caller swaps the value first.
    const int32_t slot[2] = {static_cast<int32_t>(swap_bytes4(0x01020304u)), 0};
    // Word 40 starts at byte 160, exactly at the end of the block. That is the case that grows it,
    // by 10 records of 80 bytes, to 960.
    EXPECT_EQ(put_block_data_v4(DATA_BLOCK_V4, 4, 40, 1, slot), 0);
    EXPECT_EQ(get_block_size_v4(DATA_BLOCK_V4), 160 + 800);
    unsigned char b[4];
    ASSERT_EQ(get_block_bytes_v4(DATA_BLOCK_V4, 160, 4, b), 0);
    EXPECT_EQ(be_int32_v4(b), 0x01020304);
    // a write that starts inside and runs past the end is refused
    EXPECT_EQ(put_block_data_v4(DATA_BLOCK_V4, 4, 239, 2, slot), 3);
    // and one that would end beyond the growth step
    EXPECT_EQ(put_block_data_v4(DATA_BLOCK_V4, 1, 960, 801, slot), 3);
    EXPECT_EQ(get_block_size_v4(DATA_BLOCK_V4), 960);
    // halfwords: the first two bytes of each 32-bit slot
    const int32_t halves[1] = {static_cast<int32_t>(0x0000BBAAu)};
    EXPECT_EQ(put_block_data_v4(DATA_BLOCK_V4, 2, 0, 1, halves), 0);
    ASSERT_EQ(get_block_bytes_v4(DATA_BLOCK_V4, 0, 2, b), 0);
    EXPECT_EQ(b[0], 0xAA);
    EXPECT_EQ(b[1], 0xBB);
    EXPECT_EQ(get_block_value_v4(DATA_BLOCK_V4, 2, 0), static_cast<int16_t>(0xBBAA));
}

// An index out of range is ignored in both directions: the set stores nothing and the get leaves
// the caller's variable as it was.
TEST_F(Catia4ReadTest, ReaderStateAccessorsIgnoreOutOfRangeIndexes)
{
    int v = 42;
    const int seven = 7;
    set_unit_words_v4(2, &seven);
    get_unit_words_v4(2, &v);
    EXPECT_EQ(v, 42);
    set_model_start_record_v4(199, &seven);
    get_model_start_record_v4(199, &v);
    EXPECT_EQ(v, 7);
    set_model_start_record_v4(200, &seven);
    // v holds 7 from the read before, the same value that was just offered to slot 200. Without
    // putting 42 back, a get that wrongly returned it would go unnoticed.
    v = 42;
    get_model_start_record_v4(200, &v);
    EXPECT_EQ(v, 42);
    // 80 characters and the closing null. A null title is stored as one blank, and a longer one is
    // cut to 80.
    char title[81];
    set_model_title_v4(nullptr);
    get_model_title_v4(title);
    EXPECT_STREQ(title, " ");
    const std::string longer(100, 'T');
    set_model_title_v4(longer.c_str());
    get_model_title_v4(title);
    EXPECT_EQ(std::string(title), std::string(80, 'T'));
    get_workspace_entry_v4(&v);
    EXPECT_EQ(v, 11);
}

// Pointers count 8-byte units from 1, so the largest sensible free pointer is the number of units
// plus 1. An 80-byte Index has 10 units: the pointer is brought back to 11 and the count becomes
// 11 / 5 = 2.
TEST_F(Catia4ReadTest, FreePointersBeyondTheBlocksAreBroughtBack)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Structure s = catia4_structure(b);
    Catia4Header h = b.header;
    h.index_free = 0x00FFFFFF; // far beyond the few entries of the Index section
    h.data_free = 0x7FFFFFFF;
    // Only the Model section is replaced, so the header claims far more than the unchanged Data
    // and Index sections hold.
    s.sections[0] = catia4_model_section(h, CATIA4_WORKSTATION);
    open_file(catia4_file_bytes({s}));
    const int model = 1;
    int ier = -1;
    load_model_v4(&model, path.c_str(), nullptr, nullptr, nullptr, &ier);
    ASSERT_EQ(ier, 0);
    int index_free = 0, data_free = 0, count = 0;
    get_index_free_pointer_v4(&index_free);
    get_data_free_pointer_v4(&data_free);
    get_index_count_v4(&count);
    // Taken from the loaded block and not from the section, because blocks are whole records and
    // may be longer.
    const int index_units = get_block_size_v4(INDEX_BLOCK_V4) / 8;
    EXPECT_EQ(index_free, index_units + 1);
    EXPECT_EQ(count, (index_units + 1) / 5);
    EXPECT_EQ(data_free, get_block_size_v4(DATA_BLOCK_V4) / 8 + 1);
}

// Counts and record numbers from the file that run past what 32-bit record
// offsets can address end the step with its status; nothing is allocated.
TEST_F(Catia4ReadTest, CountsBeyondTheAddressableRecordsEndTheStep)
{
    // Byte offsets are 32-bit, and 26843545 * 80 = 2147483600 still fits while one record more
    // does not.
    const int last = INT_MAX / 80; // the last record number an offset can reach
    Bytes file = catia4_file_bytes({sized_model(1568, 160, 160, CATIA4_WORKSTATION)});
    put_be32(file, 3 * 80, 0x7FFFFFF0u); // the Model section claims about 2 GB
    open_file(file);
    int position = 0, ier = 0;
    find_next_model_v4(&position, &ier);
    ASSERT_EQ(ier, 0);
    skip_model_v4(&position, &ier);
    EXPECT_EQ(ier, V4_UNEXPECTED_END);
    // Two records remain before the limit. The sum must be checked before the position moves, so
    // it comes back unchanged.
    position = last - 2; // the structure's own four records do not fit
    skip_model_v4(&position, &ier);
    EXPECT_EQ(ier, V4_UNEXPECTED_END);
    EXPECT_EQ(position, last - 2);

    // Sections are numbered 1 to 3, and a wrong number is refused before anything is read, so the
    // position stays at 3.
    for (int section : {0, 4, -1}) {
        position = 3;
        ier = 0;
        read_model_section_v4(&section, &position, &ier);
        EXPECT_EQ(ier, V4_UNKNOWN_SECTION) << section;
        EXPECT_EQ(position, 3) << section;
    }
    const int data = 2;
    position = last;
    read_model_section_v4(&data, &position, &ier);
    EXPECT_EQ(ier, V4_UNEXPECTED_END);

    // Each row fails in another way and must leave the Data block empty. For the last one, the
    // file has 32 records, so 1000 cannot be there.
    struct {
        int pointer_record, count, status;
    } blocks[] = {
        {1, last + 1, V4_BLOCK_NO_MEMORY}, // more bytes than an offset holds
        {last + 1, 1, V4_BLOCK_NO_MEMORY}, // starts beyond the last offset
        {1, -1, -2},                       // the read error
        {1, 1000, -1},                     // longer than the file: its end found
    };
    for (const auto& b : blocks) {
        EXPECT_EQ(load_block_v4(DATA_BLOCK_V4, b.pointer_record, b.count), b.status)
            << b.pointer_record << " " << b.count;
        EXPECT_EQ(get_block_size_v4(DATA_BLOCK_V4), 0);
    }
}

// A block read from the file, mapped or copied: the same bytes, and the same again once the pages
// the read passed are let go; a written word survives that, and a write at the end grows the
// block with every byte kept.
TEST_F(Catia4ReadTest, BlocksMappedOrCopiedKeepTheFileAndTheirWritesWhenPagesAreLetGo)
{
    Catia4Structure s = sized_model(1568, 160 * 80, 80, CATIA4_WORKSTATION);
    // Neighbouring bytes differ by 7, so data that is shifted by a few bytes or read as zeros
    // would not match.
    for (size_t i = 0; i < s.sections[1].size(); ++i)
        s.sections[1][i] = static_cast<uint8_t>(i * 7 + 3);
    const Bytes section = s.sections[1];
    const Bytes file = catia4_file_bytes({s});
    for (const bool mapped : {true, false}) {
        SCOPED_TRACE(mapped ? "mapped" : "copied");
        // Returns the former setting, which is put back at the end of the round so that later
        // tests are not affected.
        const bool was = map_model_blocks_v4(mapped);
        open_file(file);
        // The section starts on record 25: 1920 bytes into the file, inside a page.
        ASSERT_EQ(load_block_v4(DATA_BLOCK_V4, 25, static_cast<int>(section.size() / 80)), 0);
        const int size = get_block_size_v4(DATA_BLOCK_V4);
        ASSERT_EQ(size, static_cast<int>(section.size()));
        Bytes got(size);
        ASSERT_EQ(get_block_bytes_v4(DATA_BLOCK_V4, 0, size, got.data()), 0);
        EXPECT_EQ(got, section);
        // Letting the pages go frees memory but must not lose data: the next read has to bring
        // back the same bytes.
        drop_block_pages_v4();
        ASSERT_EQ(get_block_bytes_v4(DATA_BLOCK_V4, 0, size, got.data()), 0);
        EXPECT_EQ(got, section);
        // A word in the second page, then the pages let go again.
        const int32_t word[1] = {static_cast<int32_t>(swap_bytes4(0xA1B2C3D4u))};
        // Word 1500 is byte 6000. This value is not in the file, so after the pages are let go
        // again it cannot simply be fetched from there and has to be kept by the block.
        ASSERT_EQ(put_block_data_v4(DATA_BLOCK_V4, 4, 1500, 1, word), 0);
        drop_block_pages_v4();
        unsigned char b[4];
        ASSERT_EQ(get_block_bytes_v4(DATA_BLOCK_V4, 6000, 4, b), 0);
        EXPECT_EQ(static_cast<uint32_t>(be_int32_v4(b)), 0xA1B2C3D4u);
        // At the end: 800 bytes more, the file's bytes and the word kept, zeros after them.
        ASSERT_EQ(put_block_data_v4(DATA_BLOCK_V4, 4, size / 4, 1, word), 0);
        ASSERT_EQ(get_block_size_v4(DATA_BLOCK_V4), size + 800);
        Bytes grown(size + 800);
        ASSERT_EQ(get_block_bytes_v4(DATA_BLOCK_V4, 0, size + 800, grown.data()), 0);
        // The expected block is the section with the word at 6000, the same four bytes again at
        // 12800, and zeros up to 13600.
        Bytes expected = section;
        std::memcpy(expected.data() + 6000, b, 4);
        expected.insert(expected.end(), b, b + 4);
        expected.resize(size + 800, 0);
        EXPECT_EQ(grown, expected);
        // The block is released before the next round, so the copied case cannot pass on what the
        // mapped one left.
        free_block_v4(DATA_BLOCK_V4);
        EXPECT_EQ(get_block_size_v4(DATA_BLOCK_V4), 0);
        map_model_blocks_v4(was);
    }
}
