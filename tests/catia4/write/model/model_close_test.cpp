/*
 * Checks how closing a model turns five temporary streams into one model file. The fixture opens
 * and closes a model and cuts the resulting bytes into 80-byte cards, Data, Index and end blocks,
 * which the tests compare with expected numbers. Options, kind counters and the output model are
 * global: tests change them before the close, and the environment before the initialisation. The
 * fault tests count file operations from the start of the close, so their numbers hold only while
 * the close keeps its order of work.
 */
#include "catia4/write/model/model_close.h"

#include <sys/stat.h>

#include "tests/catia4/write/model/catia4_write_test_support.h"

namespace {

using namespace catia4_write_test;

// Four EBCDIC blanks, expected as filler even when the texts of the model are ASCII.
constexpr uint32_t FILLER = 0x40404040;

class ModelClose : public CatiaWriteTest {
protected:
    // Opens, appends nothing, closes: the model file split into its parts.
    Model_File empty_model(double u = 1.0, double d = 10000.0)
    {
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this method
        // has to return one.
        EXPECT_EQ(open_model(u, d), 0);
        EXPECT_EQ(close_model(), 0);
        return split_model(file_bytes());
    }
    // Cards count from 1 but k from 0: the 80 bytes hold ten doubles, so k = 9 is the last. The
    // caller names the flavour, since an IBM real has other bytes than an IEEE double.
    static double card_real(const Model_File& m, int card, int k, bool mainframe)
    {
        const Bytes c = m.card(card);
        return mainframe ? ibm_double(c, 8 * size_t(k)) : be_double(c, 8 * size_t(k));
    }
    // The index w counts four-byte words from 0, so word 19 is the last of a card and starts at
    // byte 76.
    static uint32_t card_word(const Model_File& m, int card, int w)
    {
        return be32(m.card(card), 4 * size_t(w));
    }
};

TEST_F(ModelClose, AnEmptyModelHasEveryPartOfTheLayout)
{
    const Model_File m = empty_model();
    ASSERT_EQ(m.all.size(), 4640u); // cards 1920, heads 80 + 80, Data 2000, Index 400, end 160
    // The opening wrote 218 doublewords of Data and the close adds the held record of 26, so the
    // next free address is 245. The Index gains no entry and stays at 49.
    EXPECT_EQ(m.data_head, 8u * 245);
    EXPECT_EQ(m.index_head, 8u * 49);
    EXPECT_EQ(m.data.size(), 2000u);
    EXPECT_EQ(m.index.size(), 400u);
    ASSERT_EQ(m.end_blocks.size(), 160u);
    for (size_t b = 0; b < 2; ++b) {
        EXPECT_EQ(be32(m.end_blocks, 80 * b), 0xFFFFFFFFu);
        for (size_t w = 1; w < 20; ++w) EXPECT_EQ(be32(m.end_blocks, 80 * b + 4 * w), FILLER);
    }
    // The heads: 8 × the counter, then blank filler.
    const size_t data_head = 1920, index_head = 1920 + 80 + 2000;
    // These offsets are in the whole file: 24 cards of 80 bytes come before the Data head, and the
    // Index head follows the 80 bytes of that head and the 2000 bytes of Data.
    for (size_t w = 1; w < 20; ++w) {
        EXPECT_EQ(be32(m.all, data_head + 4 * w), FILLER);
        EXPECT_EQ(be32(m.all, index_head + 4 * w), FILLER);
    }
    // 244 doublewords of records end 8 words into a block: 2 zero words, 10 filler words.
    EXPECT_EQ(be32(m.data, 1952), 0u);
    EXPECT_EQ(be32(m.data, 1956), 0u);
    for (size_t at = 1960; at < 2000; at += 4) EXPECT_EQ(be32(m.data, at), FILLER);
    // The 48 doublewords of the Index end at byte 384, 64 bytes into a block. The 16 bytes left
    // take two zero words and two filler words.
    EXPECT_EQ(be32(m.index, 384), 0u);
    EXPECT_EQ(be32(m.index, 396), FILLER);
    // The held master work space record, last in the Data, numbered, and its entry completed.
    EXPECT_EQ(be32(m.data, 8 * 218), 11u);
    EXPECT_EQ(be32(m.data, 8 * 218 + 40), 4u);
    const Bytes mws_entry = m.entry(11);
    // 0x1A is the record's length of 26 doublewords. The next word is its address, which was 0
    // while the record was held back.
    EXPECT_EQ(be32(mws_entry, 16), 0x0100001Au);
    EXPECT_EQ(be32(mws_entry, 20), 219u);
    // The rings: the set alone points to itself, the master work space keeps its tag 7.
    check_rings(m, 49);
    // Both links were 0 after the opening; the close turns them into a ring of one.
    EXPECT_EQ(be32(m.entry(28), 24), 28u);
    EXPECT_EQ(be32(m.entry(28), 28), 28u);
    EXPECT_EQ(be32(m.entry(11), 28), 0x07000022u);
    EXPECT_EQ(be32(m.entry(1), 24), 44u);
    EXPECT_EQ(be32(m.entry(1), 28), 6u);
    // The temporary files are gone and the state released.
    EXPECT_TRUE(temp_files("T").empty());
    // A finished close leaves neither list memory nor a file pointer behind in the global state.
    EXPECT_EQ(catia_output_model.lists[0].entries, nullptr);
    EXPECT_EQ(catia_output_model.model_file, nullptr);
}

TEST_F(ModelClose, EveryRingIsClosedOverManyBlocks)
{
    ASSERT_EQ(open_model(), 0);
    std::vector<int32_t> set_members;
    for (int i = 0; i < 30; ++i) {
        // Read before the append, because the counter holds the address that the next entry will
        // get.
        set_members.push_back(catia_output_model.t5_counter);
        append_element(1);
    }
    append_element(1, 25, CATIA_LIST_ROOT);
    const int32_t lone = catia_output_model.t5_counter;
    // With true as the last argument the entry starts a ring of its own; without it the entry
    // joins the ring begun before. The list thus gains a ring of one and then a ring of two.
    append_element(1, 25, CATIA_LIST_STANDARDS, true);
    const int32_t pair_first = catia_output_model.t5_counter;
    append_element(1, 25, CATIA_LIST_STANDARDS, true);
    const int32_t pair_second = catia_output_model.t5_counter;
    append_element(1, 25, CATIA_LIST_STANDARDS);
    const int32_t index_free = catia_output_model.t5_counter;
    ASSERT_EQ(close_model(), 0);
    const Model_File m = split_model(file_bytes());
    // The nine masters and the 34 elements appended here: 30 + 1 + 1 + 2.
    EXPECT_EQ(check_rings(m, static_cast<uint32_t>(index_free)).size(), 9u + 34u);
    // The set heads the ring of its members: forward leads to the first, back to the last.
    EXPECT_EQ(be32(m.entry(28), 28), uint32_t(set_members.front()));
    EXPECT_EQ(be32(m.entry(28), 24), uint32_t(set_members.back()));
    EXPECT_EQ(be32(m.entry(lone), 24), uint32_t(lone)); // a ring of one, not the first ring
    EXPECT_EQ(be32(m.entry(lone), 28), uint32_t(lone));
    EXPECT_EQ(be32(m.entry(pair_first), 28), uint32_t(pair_second));
    EXPECT_EQ(be32(m.entry(pair_second), 28), uint32_t(pair_first));
}

TEST_F(ModelClose, PaddingFillsTheLastBlockAndAWholeOneAfterABlockEnd)
{
    ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
    struct Case {
        int counter;
        size_t bytes;
    };
    // The counter is the next free address, so counter - 1 doublewords are in place. For 10 that
    // is 72 bytes, and the two zero words just fit. For 11 it is 80, a full block, so a whole
    // block is added to hold the zero words. For 245 it is 1952, 32 bytes into a block, which
    // leaves 48.
    const Case cases[] = {{11, 80}, {10, 8}, {1, 80}, {2, 72}, {245, 48}};
    for (const Case& c : cases) {
        FILE* f = std::tmpfile();
        ASSERT_EQ(pad_section_catia(f, c.counter), 0);
        const std::string got = quillon_test::read_from_start(f);
        std::fclose(f);
        const Bytes pad(got.begin(), got.end());
        ASSERT_EQ(pad.size(), c.bytes) << c.counter;
        EXPECT_EQ(be32(pad, 0), 0u);
        EXPECT_EQ(be32(pad, 4), 0u);
        for (size_t at = 8; at < pad.size(); at += 4) EXPECT_EQ(be32(pad, at), FILLER);
    }
    FILE* f = std::tmpfile();
    ASSERT_EQ(put_section_head_catia(f, 11), 0);
    const std::string head = quillon_test::read_from_start(f);
    std::fclose(f);
    // The head stores bytes, not doublewords: 8 × 11 = 88.
    EXPECT_EQ(be32(Bytes(head.begin(), head.end()), 0), 88u);
}

TEST_F(ModelClose, HeaderCardsWithoutAStartPart)
{
    const Model_File m = empty_model();
    EXPECT_EQ(ebcdic_text(m.card(1), 0, 80), std::string("EMPTY MODEL") + std::string(69, ' '));
    EXPECT_EQ(text(m.card(2), 0, 8), "CATIA   ");
    EXPECT_EQ(card_word(m, 2, 8), 7u);
    EXPECT_EQ(ebcdic_text(m.card(3), 48, 4), "ASCI");
    // In the ASCII flavour without the V3 option these 26 bytes hold a pattern of zeros; with V3
    // on they repeat the date from the start of the card.
    EXPECT_EQ(ebcdic_text(m.card(3), 14, 26), "00.00000.00.0000.00000.000");
    EXPECT_EQ(card_word(m, 3, 13), 120u);
    EXPECT_EQ(card_word(m, 4, 0), 1568u);
    EXPECT_EQ(card_word(m, 4, 19), FILLER);
    // Pairs of word and value. Words 10 and 14 hold the next free Data address, 245, and words 11
    // and 15 that of the Index, 49: the section heads' numbers without the factor 8.
    const std::pair<int, uint32_t> card5[] = {{0, 1568}, {1, 256},  {3, 490}, {4, 98},   {5, 490},
                                              {6, 98},   {7, 1568}, {9, 501}, {10, 245}, {11, 49},
                                              {14, 245}, {15, 49},  {12, 1},  {18, 1},   {19, 191}};
    for (const auto& [w, v] : card5) EXPECT_EQ(card_word(m, 5, w), v) << "card 5 word " << w;
    // Two 16-bit numbers share this word, 86 in the high half and 32192 in the low half.
    EXPECT_EQ(card_word(m, 5, 8), (86u << 16) | 32192u);
    EXPECT_EQ(card_real(m, 6, 0, false), 1.0);
    EXPECT_EQ(card_word(m, 7, 1), 1u); // the master axis system
    EXPECT_EQ(card_word(m, 8, 3), 1u); // the next view number
    EXPECT_EQ(card_word(m, 9, 18), 1u);
    EXPECT_EQ(m.card(11)[45], 'S');
    // Rows of card, word and value. On cards 12 to 14 the values are the Index addresses of
    // masters: 28 is the set, 11 the master work space, 34 the axis system. Card 15 word 10 is 0
    // because this model has no solid chain.
    const int ira_words[][3] = {
        {12, 6, 1},   {12, 8, 17},  {12, 9, 34},    {12, 10, 34}, {12, 11, 39}, {12, 13, 22},
        {12, 17, 28}, {13, 2, 11},  {13, 4, 17},    {13, 14, 11}, {13, 15, 44}, {13, 16, 17},
        {13, 17, 34}, {13, 18, 34}, {13, 19, 39},   {14, 1, 22},  {14, 5, 28},  {15, 18, 6},
        {15, 10, 0},  {16, 0, 1},   {16, 11, 8193}, {16, 15, 3},  {16, 3, 0}};
    for (const auto& c : ira_words)
        EXPECT_EQ(card_word(m, c[0], c[1]), uint32_t(c[2])) << "card " << c[0] << " word " << c[1];
    EXPECT_EQ(m.card(16)[48], 3);
    for (int k : {0, 3, 4, 7}) EXPECT_EQ(card_real(m, 17, k, false), 1.0);
    // These two scale with D: 1e-5 × 10000 = 0.1 and 1e-7 × 10000 = 0.001. The second is written
    // as a product so that the exact comparison sees the same rounding.
    EXPECT_EQ(card_real(m, 18, 8, false), 0.1);
    EXPECT_EQ(card_real(m, 18, 9, false), 1e-7 * 10000.0);
    EXPECT_EQ(card_real(m, 19, 0, false), 100000.0);
    EXPECT_EQ(card_real(m, 19, 9, false), 1e-12);
    EXPECT_EQ(card_real(m, 20, 1, false), 1.0);
    EXPECT_EQ(card_real(m, 20, 2, false), 10000.0);
    EXPECT_EQ(card_word(m, 21, 4), 9u);
    EXPECT_EQ(card_real(m, 21, 9, false), 100000.0);
    EXPECT_EQ(card_real(m, 22, 9, false), 1.0);
    EXPECT_EQ(card_word(m, 24, 2), 9u);
    EXPECT_EQ(card_word(m, 24, 19), FILLER);
}

TEST_F(ModelClose, TheSheetFollowsTheUnit)
{
    struct Case {
        double u, width, height;
    };
    // The sheet is 1188 by 840 divided by the unit. For 25.4 the quotients 46.771653... and
    // 33.070866... are expected rounded to five decimals, and the comparison is exact, so an
    // unrounded quotient would fail.
    const Case cases[] = {{25.4, 46.77165, 33.07087}, {1000.0, 1.188, 0.84}, {1.0, 1188.0, 840.0}};
    for (const Case& c : cases) {
        const Model_File m = empty_model(c.u, 400.0);
        EXPECT_EQ(card_real(m, 20, 3, false), c.width) << c.u;
        EXPECT_EQ(card_real(m, 20, 4, false), c.height) << c.u;
        // Card 23 repeats the width and must agree with card 20.
        EXPECT_EQ(card_real(m, 23, 2, false), c.width) << c.u;
        EXPECT_EQ(card_real(m, 23, 0, false), c.u);
    }
}

TEST_F(ModelClose, TheMainframeFlavourWritesEbcdicAndIbmInTheCards)
{
    mainframe_model = 1;
    const Model_File m = empty_model(1.0, 2000.0);
    EXPECT_EQ(ebcdic_text(m.card(2), 0, 8), "CATIA   ");
    EXPECT_EQ(ebcdic_text(m.card(3), 48, 4), "DATA");
    // The text depends on when the test runs, so the two copies are compared with each other and
    // not with a constant.
    EXPECT_EQ(text(m.card(3), 0, 14), text(m.card(3), 14, 14)); // the date twice
    EXPECT_EQ(card_word(m, 3, 7), 0u);
    EXPECT_EQ(card_word(m, 3, 13), 0u);
    EXPECT_EQ(m.card(11)[45], 0xE2); // "S"
    EXPECT_DOUBLE_EQ(card_real(m, 6, 0, true), 1.0);
    EXPECT_DOUBLE_EQ(card_real(m, 18, 8, true), 1e-5 * 2000.0);
    EXPECT_DOUBLE_EQ(card_real(m, 18, 9, true), 1e-7 * 2000.0);
    EXPECT_DOUBLE_EQ(card_real(m, 23, 2, true), 1188.0);
}

TEST_F(ModelClose, CardThreeFollowsFlavourAndV3)
{
    struct Case {
        bool mvs;
        bool v3;
        uint32_t word10, word11, word13;
    };
    // Both rows have V3 on. Word 13 is 0 and 4 here, against 120 and 0 for the same flavours
    // without V3, so neither setting alone decides it.
    const Case cases[] = {{false, true, 1, 12940, 0}, {true, true, 0, 0, 4}};
    for (const Case& c : cases) {
        mainframe_model = c.mvs ? 1 : 0;
        catia_write_settings.catia_v3_model = c.v3 ? CATIA_V3_MODEL_ON : 0;
        const Model_File m = empty_model();
        EXPECT_EQ(card_word(m, 3, 10), c.word10);
        EXPECT_EQ(card_word(m, 3, 11), c.word11);
        EXPECT_EQ(card_word(m, 3, 13), c.word13);
        if (!c.mvs) {
            // The 26 bytes after the date are filled from it: all 14 characters once, then the
            // first six twice, 14 + 6 + 6.
            EXPECT_EQ(text(m.card(3), 14, 14), text(m.card(3), 0, 14));
            EXPECT_EQ(text(m.card(3), 28, 6), text(m.card(3), 0, 6));
            EXPECT_EQ(text(m.card(3), 34, 6), text(m.card(3), 0, 6));
        }
    }
}

TEST_F(ModelClose, CountsAndSolidvHeadsReachTheirCards)
{
    ASSERT_EQ(open_model(), 0);
    Catia_Output_Model& s = catia_output_model;
    const int counters[][2] = {{CATIA_POINTS, 4}, {CATIA_FACES, 3},  {CATIA_VOLUMES, 2},
                               {CATIA_CST, 6},    {CATIA_SOLIDS, 5}, {CATIA_DITTOS, 9},
                               {CATIA_VIEWS, 3},  {CATIA_DETAILS, 8}};
    // The counters are filled directly, in place of elements that are not appended here, so the
    // cards can be checked without any geometry.
    for (const auto& c : counters) s.kind_counters[c[0]] = c[1];
    s.last_view_number = 12;
    s.ira[CATIA_IRA_SOLIDE_CHAIN] = 77;
    catia_write_settings.solid_mode = CATIA_SOLID_MODE_SOLIDV;
    // Only the list learns of these two addresses; the test appends no entries for them.
    add_element_address_catia(CATIA_LIST_SOLIDE, 60);
    add_element_address_catia(CATIA_LIST_SOLIDE, 65);
    // Switched on after the opening, when misc 1 is already written with the default colours, so
    // the close has to replace the table inside that record.
    catia_write_settings.override_colours = true;
    ASSERT_EQ(close_model(), 0);
    const Model_File m = split_model(file_bytes());
    // Rows of card, word and value. The 12 on card 6 is last_view_number, and the 77 on card 15 is
    // the chain address set above.
    const int words[][3] = {{6, 3, 12}, {6, 14, 3}, {6, 19, 2}, {7, 0, 1},    {7, 7, 5}, {7, 10, 4},
                            {8, 1, 8},  {8, 3, 3},  {9, 18, 8}, {15, 10, 77}, {16, 5, 7}};
    for (const auto& c : words)
        EXPECT_EQ(card_word(m, c[0], c[1]), uint32_t(c[2])) << "card " << c[0] << " word " << c[1];
    EXPECT_EQ(m.card(16)[12], 1); // the colour table is stored
    EXPECT_EQ(m.card(16)[13], 1);
    // ... over the misc 1 record's table, from its byte 456.
    EXPECT_EQ(be32(m.record(24), 456), 0x05000564u);
    EXPECT_EQ(be32(m.record(24), 456 + 32), 0x01010111u);
}

TEST_F(ModelClose, TheSummaryListsTheKindsWritten)
{
    ASSERT_EQ(open_model(), 0);
    // A kind counter holds the next number and starts at 1, so 4 means three points and the
    // summary prints 3. The one axis and the one set are masters.
    catia_output_model.kind_counters[CATIA_POINTS] = 4;
    ASSERT_EQ(close_model(), 0);
    EXPECT_NE(captured().find("\n  Created :-\n     Points    - 3\n     Axis      - 1\n"
                              "     Sets      - 1\n\n"),
              std::string::npos)
        << captured();

    // Moves the log back to its start, so the second summary is written from the front.
    std::rewind(log);
    progress_log.xml_mode = 1;
    // This model has no points, and a kind with nothing created gets no line in the list.
    ASSERT_EQ(open_model(), 0);
    ASSERT_EQ(close_model(), 0);
    // The log settings are global, so the plain mode is restored for what runs later.
    progress_log.xml_mode = 0;
    EXPECT_NE(captured().find("<kw_entities Description= \"List of Created Entities\">\n"
                              "<kw_list Type= \"Axis\"    > 1 </kw_list>\n"
                              "<kw_list Type= \"Sets\"    > 1 </kw_list>\n</kw_entities>\n"),
              std::string::npos)
        << captured();
}

TEST_F(ModelClose, TheExportHeaderFileIsNamedByOptionThenEnvironment)
{
    struct Case {
        const char* option;
        const char* header;
        const char* hdr;
        const char* inst;
        std::string path;
    };
    // Each row takes away the candidate that won the row before, down to the built-in path. An
    // empty option counts as not given, and a null pointer stands for an unset variable. KW_INST
    // names only a directory, to which the rest of the path is added.
    const Case cases[] = {
        {"/o/h", "/e/h", "/e/hdr", "/inst", "/o/h"},
        {"", "/e/h", "/e/hdr", "/inst", "/e/h"},
        {"", nullptr, "/e/hdr", "/inst", "/e/hdr"},
        {"", nullptr, nullptr, "/inst", "/inst/data/catia/export_header"},
        {"", nullptr, nullptr, nullptr, "/opt/quillon/data/catia/export_header"},
    };
    for (const Case& c : cases) {
        catia_write_settings.export_header_text = c.option;
        // Variables that a row leaves out are removed, or a value from the row before or from the
        // caller's environment would win.
        c.header ? setenv("KW_CATIA_EXPORT_HEADER", c.header, 1)
                 : unsetenv("KW_CATIA_EXPORT_HEADER");
        c.hdr ? setenv("KW_CATIA_EXPORT_HDR", c.hdr, 1) : unsetenv("KW_CATIA_EXPORT_HDR");
        c.inst ? setenv("KW_INST", c.inst, 1) : unsetenv("KW_INST");
        ASSERT_EQ(init_model_catia(1.0, 1000.0), 0); // the environment is read here, once
        EXPECT_EQ(export_header_path_catia(), c.path);
    }
}

TEST_F(ModelClose, AnExportFileStartsWithTheHeaderBytes)
{
    const std::string header = dir + "/export_header";
    quillon_test::write_file(header.c_str(), "EXPORT HEADER\n\x01\x02");
    setenv("KW_CATIA_EXPORT_HEADER", header.c_str(), 1);
    catia_write_settings.catia_file_type = CATIA_FILE_EXPORT;
    ASSERT_EQ(open_model(), 0);
    ASSERT_EQ(close_model(), 0);
    const Bytes all = file_bytes();
    // The header is 16 bytes long: 13 characters, the newline and two more bytes.
    ASSERT_EQ(all.size(), 4640u + 16);
    EXPECT_EQ(text(all, 0, 16), "EXPORT HEADER\n\x01\x02");
    // The header moves every part 16 bytes further into the file, but the addresses stored in the
    // heads do not count it.
    EXPECT_EQ(split_model(all, 16).index_head, 8u * 49);
}

TEST_F(ModelClose, AnExportHeaderThatCannotBeCopiedFailsTheClose)
{
    const std::string header = dir + "/export_header";
    quillon_test::write_file(header.c_str(), "EXPORT HEADER");
    catia_write_settings.export_header_text = header;
    catia_write_settings.catia_file_type = CATIA_FILE_EXPORT;
    // The header's first read comes right after the streams are reopened; its
    // write after the 8 section writes and the 24 cards.
    for (const auto& [op, n] : {std::pair{CATIA_OP_READ, 1L}, std::pair{CATIA_OP_WRITE, 33L}}) {
        ASSERT_EQ(open_model(), 0);
        arm_catia_file_fault(op, n);
        // Reading and writing the header share one code, the same as for a failed first write of a
        // plain model. The 33rd write is 8 + 24 + 1.
        EXPECT_EQ(close_model(), 801) << op;
        reset_catia_file_faults();
        // The failed close leaves the streams, the temporary files and the model file in place, so
        // they are released here before the next round opens a model.
        close_temp_streams_catia();
        remove_model_temp_files_catia();
        std::fclose(catia_output_model.model_file);
        catia_output_model.model_file = nullptr;
    }
}

TEST_F(ModelClose, AnUnusableExportHeaderGivesAPlainModelAndThreeWarnings)
{
    const std::string header = dir + "/export_header";
    quillon_test::write_file(header.c_str(), "HEADER");
    // A pipe would hold the copy for ever: it is not opened.
    const std::string pipe = dir + "/export_header_pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        Catia_File_Op op; // CATIA_FILE_OPS: none
        long n;
        const char* reason;
    };
    // The missing file and the pipe are real conditions; the other two rows inject a fault on an
    // existing header. The pipe gives the same message as a failed open.
    const Case cases[] = {
        {dir + "/missing", CATIA_FILE_OPS, 0, "CATIA export header %s doesn't exist"},
        {header, CATIA_OP_ACCESS, 1, "User cannot read CATIA export header %s"},
        {header, CATIA_OP_OPEN, 6, "Unable to open export file header %s"}, // after the 5 reopens
        {pipe, CATIA_FILE_OPS, 0, "Unable to open export file header %s"},
    };
    catia_write_settings.catia_file_type = CATIA_FILE_EXPORT;
    for (const Case& c : cases) {
        catia_write_settings.export_header_text = c.path;
        ASSERT_EQ(open_model(), 0);
        std::rewind(log);
        // Armed after the opening, so that n counts the operations of the close alone.
        if (c.op != CATIA_FILE_OPS) arm_catia_file_fault(c.op, c.n);
        // An unusable header is no error: the close returns 0 and the file has the plain 4640
        // bytes with nothing in front.
        ASSERT_EQ(close_model(), 0);
        reset_catia_file_faults();
        EXPECT_EQ(file_bytes().size(), 4640u);
        char reason[512];
        std::snprintf(reason, sizeof reason, c.reason, c.path.c_str());
        // A plain progress file gets the lines as they are.
        const std::string expected =
            std::string("Warning: Unable to create export file because\n") + "         " + reason +
            "\n\n" + "         Created model file instead\n\n";
        EXPECT_NE(captured().find(expected), std::string::npos) << captured();
    }
}

TEST_F(ModelClose, EveryFailingStepOfTheCloseGivesItsCode)
{
    struct Case {
        Catia_File_Op op;
        long n; // counted from the start of the close
        int status;
        // True when the failure comes before the removal, so all five files must still exist.
        // False makes no check of what is left.
        bool files_left; // the temporary files stay
    };
    // Card n is write n + 8 and fails with 200 + n: write 9 gives 201 and write 32 gives 224.
    // Reopening stream n gives 710 + n and reading it 801 + n. Closes 1 to 5 end the writing, 6 to
    // 10 follow the copy and 11 is the model file, so closes 3 and 8 are the third of their
    // rounds.
    std::vector<Case> cases = {
        {CATIA_OP_WRITE, 1, 4, true},    // the master work space record
        {CATIA_OP_WRITE, 2, -4, true},   // its entry's length word
        {CATIA_OP_WRITE, 3, -4, true},   // its entry's Data address
        {CATIA_OP_WRITE, 4, 610, true},  // the Data padding
        {CATIA_OP_WRITE, 5, 620, true},  // the Data head
        {CATIA_OP_WRITE, 6, 610, true},  // the Index padding
        {CATIA_OP_WRITE, 7, 640, true},  // the Index head
        {CATIA_OP_WRITE, 8, 650, true},  // the end blocks
        {CATIA_OP_WRITE, 9, 201, true},  // card 1
        {CATIA_OP_WRITE, 32, 224, true}, // card 24
        {CATIA_OP_WRITE, 33, 801, true}, // the first block into the model file
        {CATIA_OP_CLOSE, 3, 99, true},   // closing the finished streams
        {CATIA_OP_OPEN, 1, 711, true},
        {CATIA_OP_OPEN, 5, 715, true},
        {CATIA_OP_READ, 1, 802, true},   // T1's cards: each stream is read in one run
        {CATIA_OP_READ, 2, 803, true},   // T2
        {CATIA_OP_READ, 3, 804, true},   // T3
        {CATIA_OP_READ, 4, 805, true},   // T4
        {CATIA_OP_READ, 5, 806, true},   // T5
        {CATIA_OP_CLOSE, 8, 99, true},   // closing the streams after the copy
        {CATIA_OP_REMOVE, 1, 98, false}, // the other four are removed
        {CATIA_OP_CLOSE, 11, 99, false}, // the model file
    };
    // Each row starts from a newly opened model, because a failed close stops at a different point
    // every time.
    for (const Case& c : cases) {
        ASSERT_EQ(open_model(), 0);
        arm_catia_file_fault(c.op, c.n);
        EXPECT_EQ(close_model(), c.status) << c.op << " " << c.n;
        reset_catia_file_faults();
        if (c.files_left) {
            EXPECT_EQ(temp_files("T").size(), 5u) << c.op << " " << c.n;
        }
        // Tidy up what the failure left, as the driver does.
        close_temp_streams_catia();
        remove_model_temp_files_catia();
        // The test matters because fclose must not be given a null pointer, which is what a
        // finished close leaves here.
        if (catia_output_model.model_file) std::fclose(catia_output_model.model_file);
        catia_output_model.model_file = nullptr;
    }
}

TEST_F(ModelClose, WithoutAModelFileTheCopyFails)
{
    ASSERT_EQ(open_model(), 0);
    // Taken away only after the opening, so every step up to the copy succeeds. The code is then
    // that of a failed first write into the model file, and the temporary files stay.
    std::fclose(catia_output_model.model_file);
    catia_output_model.model_file = nullptr;
    EXPECT_EQ(close_model(), 801);
    EXPECT_EQ(temp_files("T").size(), 5u);
}

// A colour table that cannot be written fails the close instead of leaving
// the model with the default colours and reporting success.
TEST_F(ModelClose, AFailedColourTableWriteFailsTheClose)
{
    catia_write_settings.override_colours = true;
    ASSERT_EQ(open_model(), 0);
    // Without the colour option the fourth write is the Data padding and fails with 610; with it
    // the table comes first and gives -4.
    arm_catia_file_fault(CATIA_OP_WRITE, 4); // after the master work space's three writes
    EXPECT_EQ(close_model(), -4);
    reset_catia_file_faults();
    ASSERT_EQ(open_model(), 0);
    // A failed allocation has its own code, 1, and is met before any of the table is written.
    arm_catia_file_fault(CATIA_OP_ALLOC, 1); // the image itself
    EXPECT_EQ(close_model(), 1);
}

} // namespace
