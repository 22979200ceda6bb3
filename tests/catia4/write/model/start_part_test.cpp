// The start part reader: where the model lies in the file, its flavour, its
// header cards and STP_IRA, its unit and dimension, its entries, the export
// head it carries, and the codes of every way it can fail.
#include "catia4/write/model/start_part.h"

#include "tests/catia4/write/model/start_part_test_support.h"

#include "runtime/settings.h"
namespace {

using namespace catia4_write_test;

class StartPart : public StartPartTest {};

// Bytes of a file of 80-byte cards: the marker card's first bytes and byte
// 56, then the length at 240 and the cards given from card 5 on.
Bytes cards(const std::string& marker, const std::string& at56, int32_t first_length,
            int more_cards)
{
    Bytes b(80 * (4 + size_t(more_cards)), 0);
    std::copy(marker.begin(), marker.end(), b.begin() + 80);
    std::copy(at56.begin(), at56.end(), b.begin() + 136);
    put_be32(b, 240, static_cast<uint32_t>(first_length));
    return b;
}

TEST_F(StartPart, EveryWayOfFailingHasItsCodeAndOnlyAFlavourMismatchKeepsTheFileOpen)
{
    EXPECT_EQ(read_start_part(nullptr), START_PART_NO_PATH);
    EXPECT_EQ(read_start_part(""), START_PART_NO_PATH);
    EXPECT_EQ(read_start_part((dir + "/none.model").c_str()), START_PART_NOT_OPENED);
    EXPECT_FALSE(start_part_loaded());
    // A model whose sections are empty: its Data length card is card 5, its
    // Index length card card 6, so a file of 6 + n cards ends inside the
    // header cards at card 7 + n: 7 + k for card k + 1.
    struct Case {
        const char* what;
        Bytes bytes;
        int status;
    };
    Bytes no_marker(8000, 0);
    // A structure whose marker names nothing, then the end mark; or a
    // structure ending where the file does.
    Bytes other = cards("XYZ   ", "", 0, 2);
    put_be32(other, 320, 0xFFFFFFFFu);
    put_be32(other, 400, 0xFFFFFFFFu);
    Bytes cut = cards("      ", "PROJECT ", 0, 1);
    put_be32(cut, 320, 0xFFFFFFFFu);
    const std::vector<Case> cases = {
        {"no marker before the end", no_marker, START_PART_NO_MODEL},
        {"no model before the end mark", other, START_PART_NO_MODEL},
        {"a file ending after a structure", cut, START_PART_NO_MODEL},
        {"a length of -80 (a rounded size of 0)", cards("CATIA ", "", -80, 20), 3},
        {"a length of -160 (a negative size)", cards("      ", "", -160, 20), 3},
        {"a spool file", cards("      ", "SPOOL   ", 0, 30), START_PART_NEGATIVE_OFFSET},
        {"too short for its length cards", cards("CATIA ", "", 0, 1), START_PART_NO_MODEL},
        {"ends after card 6", cards("CATIA ", "", 0, 2), 7 + 6},
        {"ends after card 10", cards("CATIA ", "", 0, 6), 7 + 10},
        {"ends after card 24", cards("CATIA ", "", 0, 20), 7 + 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_start_part(start_part_file(c.bytes).c_str()), c.status);
        EXPECT_FALSE(start_part_loaded());
        EXPECT_EQ(close_start_part(), START_PART_NOTHING_OPEN);
    }

    Crafted_Start_Part s;
    add_crafted_masters(s);
    const std::string workstation = start_part_file(s.file(), "ws.model");
    s.flavour = CATIA4_MAINFRAME;
    const std::string mainframe = start_part_file(s.file(), "mvs.model");
    for (bool mvs : {true, false}) {
        mainframe_model = mvs;
        EXPECT_EQ(read_start_part((mvs ? workstation : mainframe).c_str()),
                  START_PART_WRONG_FLAVOUR);
        EXPECT_TRUE(start_part_loaded()); // for the caller to close
        EXPECT_EQ(close_start_part(), START_PART_CLOSED);
        EXPECT_EQ(close_start_part(), START_PART_NOTHING_OPEN);
        EXPECT_EQ(read_start_part((mvs ? mainframe : workstation).c_str()), START_PART_OK);
    }
}

TEST_F(StartPart, AnEmptyModelWrittenWithoutOneGivesItsKindMastersUnitAndDimension)
{
    struct Case {
        bool mvs;
        double u, d;
        int kind, unit;
    };
    const Case cases[] = {{false, 1.0, 10000.0, START_PART_MODEL, CATIA_DIMENSION_MM},
                          {true, 1.0, 500.0, START_PART_MVS_MODEL, CATIA_DIMENSION_MM},
                          {false, 25.4, 400.0, START_PART_MODEL, CATIA_DIMENSION_INCH},
                          {true, 25.4, 400.0, START_PART_MVS_MODEL, CATIA_DIMENSION_INCH},
                          // Neither unit: the units stay as they were.
                          {false, 2.0, 300.0, START_PART_MODEL, CATIA_DIMENSION_PART_UNITS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u);
        mainframe_model = c.mvs;
        model_path = dir + "/written.model";
        ASSERT_EQ(open_model(c.u, c.d), 0);
        ASSERT_EQ(close_model(), 0);
        catia_write_settings.model_dimension = Catia_Model_Dimension{};
        std::string out;
        ASSERT_EQ(read_capturing(model_path, &out), START_PART_OK);
        EXPECT_EQ(out, ""); // every second copy agrees
        EXPECT_TRUE(start_part_loaded());
        EXPECT_EQ(start_part_state.kind, c.kind);
        EXPECT_EQ(start_part_state.file.model_start, 0);
        EXPECT_EQ(start_part_mainframe(), c.mvs);
        const int32_t entries[10] = {1, 6, 11, 17, 22, 28, 34, 39, 44, 0};
        for (int k = 0; k < 10; ++k) EXPECT_EQ(start_part_ira(k), entries[k]) << k;
        const Catia_Model_Dimension& d = catia_write_settings.model_dimension;
        EXPECT_DOUBLE_EQ(d.value, c.d);
        EXPECT_EQ(d.marker, CATIA_DIMENSION_FROM_START_PART);
        EXPECT_EQ(d.unit, c.unit);
        close_start_part();
    }
}

TEST_F(StartPart, ADifferingSecondCopyIsReportedWithItsSlotAndReadingGoesOn)
{
    Bytes model = written_model();
    // Card 13 byte 16 (a copy of the draft's slot 3) and card 14 byte 4 (of
    // the view's slot 4).
    put_be32(model, 12 * 80 + 16, 99);
    put_be32(model, 13 * 80 + 4, 98);
    std::string out;
    ASSERT_EQ(read_capturing(start_part_file(model), &out), START_PART_OK);
    EXPECT_EQ(out, "Error draft STP_IRA 17 99 17\nError view STP_IRA 22 98 4\n");
    EXPECT_EQ(start_part_ira(CATIA_IRA_DRAFT), 17);
    EXPECT_EQ(start_part_ira(CATIA_IRA_VIEW), 22);
}

TEST_F(StartPart, EntriesAreReadWithTheirExtraPointersAndRefusedWhenTheirLengthDisagrees)
{
    Crafted_Start_Part s;
    add_crafted_masters(s);
    const uint32_t three = s.add(7, 9, {{1, Bytes(8, 0)}}, {0x11000005, 0x22000006, 0x33000007});
    const uint32_t after = s.add(4, 0, {{1, Bytes(8, 0)}});
    const uint32_t wrong = s.add(4, 0, {{1, Bytes(8, 0)}}, {1, 2});
    put_be16(s.index, 8 * (size_t(wrong) - 1), 9); // says 9 doublewords, holds 6
    s.set_word(after, 6, 0x05000000 | three);
    s.set_word(after, 7, 0x06000000 | wrong);
    ASSERT_EQ(read_start_part(start_part_file(s.file()).c_str()), START_PART_OK);

    const Start_Part_Bytes e = read_start_part_entry(static_cast<int32_t>(three));
    ASSERT_EQ(e.size(), 56u);
    EXPECT_EQ(start_part_entry_extra_count(e), 3);
    EXPECT_EQ(start_part_extra_pointer(e, 3), 0x33000007u);
    EXPECT_EQ(start_part_extra_pointer(e, 4), 0u); // past its count
    EXPECT_EQ(start_part_next_entry_address(e), static_cast<int32_t>(after));
    const Start_Part_Bytes a = read_start_part_entry(static_cast<int32_t>(after));
    int type = -1, subtype = -1;
    start_part_entry_type(a, &type, &subtype);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(subtype, 0);
    EXPECT_EQ(start_part_entry_previous(a), static_cast<int32_t>(three)); // the tag split off
    EXPECT_EQ(start_part_entry_next(a), static_cast<int32_t>(wrong));
    EXPECT_EQ(start_part_entry_own_address(a), static_cast<int32_t>(after));
    EXPECT_EQ(read_start_part_record(0x7F000000 | start_part_entry_data_address(a)).size(), 32u);
    EXPECT_TRUE(read_start_part_entry(static_cast<int32_t>(wrong)).empty());
    // A Data record shorter than its own head is none.
    put_be32(s.data, 8 * (size_t(s.word(after, 5)) - 1) + 4, 1);
    ASSERT_EQ(read_start_part(start_part_file(s.file()).c_str()), START_PART_OK);
    EXPECT_TRUE(read_start_part_record(s.word(after, 5)).empty());
    // No entry: the fields read 0 and the outputs stay.
    const Start_Part_Bytes none = read_start_part_entry(0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(start_part_entry_data_address(none), 0);
    EXPECT_EQ(start_part_next_entry_address(none), 0);
    // An own address at the top of a word and a length after it: no next entry, no overflow.
    Start_Part_Bytes top(40, 0);
    top[1] = 5;
    for (int k = 0; k < 4; ++k) top[36 + k] = k == 0 ? 0x7F : 0xFF;
    EXPECT_EQ(start_part_entry_own_address(top), INT32_MAX);
    EXPECT_EQ(start_part_next_entry_address(top), 0);
    start_part_entry_type(none, &type, &subtype);
    EXPECT_EQ(type, 4);
    EXPECT_TRUE(read_start_part_entry(static_cast<int32_t>(s.next_index + 100)).empty());
}

TEST_F(StartPart, AModelInsideAnExportFileIsFoundAfterTheProjectHeadWhichIsCopiedExactly)
{
    const Bytes head = export_head({Bytes(200, 7), Bytes(90, 8)});
    for (bool mvs : {false, true}) {
        SCOPED_TRACE(mvs);
        mainframe_model = mvs;
        Bytes file = head;
        const Bytes model = written_model();
        file.insert(file.end(), model.begin(), model.end());
        ASSERT_EQ(read_start_part(start_part_file(file, "export.model").c_str()), START_PART_OK);
        EXPECT_EQ(start_part_state.kind, mvs ? START_PART_MVS_EXPORT : START_PART_EXPORT);
        EXPECT_EQ(start_part_state.file.model_start, static_cast<int>(head.size()));
        EXPECT_EQ(start_part_ira(CATIA_IRA_SET), 28);

        const std::string copied = dir + "/head.bin";
        FILE* out = std::fopen(copied.c_str(), "wb");
        EXPECT_EQ(copy_start_part_export_header(out), START_PART_EXPORT_COPIED);
        std::fclose(out);
        EXPECT_EQ(quillon_test::read_file(copied), std::string(head.begin(), head.end()));
        EXPECT_EQ(copy_start_part_export_header(nullptr), START_PART_EXPORT_NO_OUTPUT);
        close_start_part();
    }

    mainframe_model = false;
    ASSERT_EQ(read_start_part(start_part_file(written_model()).c_str()), START_PART_OK);
    const std::string nothing = dir + "/nothing.bin";
    FILE* out = std::fopen(nothing.c_str(), "wb");
    EXPECT_EQ(copy_start_part_export_header(out), START_PART_EXPORT_NOT_EXPORT);
    std::fclose(out);
    EXPECT_EQ(quillon_test::read_file(nothing), "");
}

TEST_F(StartPart, TheExportHeadCopyReportsMemoryReadAndWriteFailures)
{
    Bytes file = export_head({Bytes(10, 1)});
    const Bytes model = written_model();
    file.insert(file.end(), model.begin(), model.end());
    ASSERT_EQ(read_start_part(start_part_file(file, "export.model").c_str()), START_PART_OK);
    const std::string copied = dir + "/head.bin";
    FILE* out = std::fopen(copied.c_str(), "wb");
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    EXPECT_EQ(copy_start_part_export_header(out), START_PART_EXPORT_NO_MEMORY);
    arm_catia_file_fault(CATIA_OP_WRITE, 1);
    EXPECT_EQ(copy_start_part_export_header(out), START_PART_EXPORT_WRITE_FAILED);
    reset_catia_file_faults();
    std::fclose(out);
    // A file cut short after the walk: the head can no longer be read.
    start_part_state.file.model_start += 1 << 20;
    out = std::fopen(copied.c_str(), "wb");
    EXPECT_EQ(copy_start_part_export_header(out), START_PART_EXPORT_READ_FAILED);
    std::fclose(out);
}

} // namespace
