#include "catia4/write/model/dim_std.h"

#include "tests/catia4/write/model/catia4_write_test_support.h"

namespace {

using namespace catia4_write_test;

class DraftingMasters : public CatiaWriteTest {
protected:
    Model_File closed_model()
    {
        EXPECT_EQ(open_model(), 0);
        index_free = catia_output_model.t5_counter;
        EXPECT_EQ(close_model(), 0);
        return split_model(file_bytes());
    }
    // (type, subtype) of every entry of the written Index.
    std::vector<std::pair<int, int>> entry_types(const Model_File& m)
    {
        std::vector<std::pair<int, int>> types;
        for (uint32_t a : check_rings(m, m.index_head / 8))
            types.push_back({m.entry(a)[4], m.entry(a)[5]});
        return types;
    }
    int32_t index_free = 0;
};

TEST_F(DraftingMasters, DrawingsAddTheDimensionStandardAndThe2dParameters)
{
    catia_write_settings.drafting_mode = 1;
    const Model_File m = closed_model();
    EXPECT_EQ(m.all.size(), 14800u);
    struct Entry {
        uint32_t address, data, length_word;
        int subtype;
        uint32_t number;
    };
    const Entry entries[2] = {{49, 219, 0x010004A5, 2, 4}, {54, 1408, 0x01000043, 1, 5}};
    for (const Entry& e : entries) {
        const Bytes entry = m.entry(e.address);
        EXPECT_EQ(be16(entry, 0), 5);
        EXPECT_EQ(entry[4], 202);
        EXPECT_EQ(entry[5], e.subtype);
        EXPECT_EQ(entry[12], 0x67);
        EXPECT_EQ(entry[14], 2);
        EXPECT_EQ(be32(entry, 16), e.length_word);
        EXPECT_EQ(be32(entry, 20), e.data);
        EXPECT_EQ(be32(entry, 36), e.address);
        const Bytes record = m.record(e.data);
        EXPECT_EQ(be32(record, 0), e.address);
        EXPECT_EQ(be32(record, 12), e.number);
    }
    // The root ring now runs 1, 6, 44, 49, 54.
    EXPECT_EQ(be32(m.entry(44), 28), 49u);
    EXPECT_EQ(be32(m.entry(54), 28), 1u);
    EXPECT_EQ(be32(m.entry(1), 24), 54u);
    EXPECT_EQ(be32(m.record(1), 24), 6u);    // the root record numbered by the last add
    EXPECT_EQ(be32(m.record(1475), 40), 6u); // the master work space after them
}

TEST_F(DraftingMasters, DrawSymbolsTakeTheRecordNumberAtTheClose)
{
    catia_write_settings.drafting_mode = 1;
    catia_write_settings.draw_symbols = 1;
    const Model_File m = closed_model();
    EXPECT_EQ(be32(m.record(219), 40), 5u);             // CH-SYMBD
    EXPECT_EQ(be32(m.record(225), 12), 5u);             // DIM STD
    EXPECT_EQ(be32(m.record(225 + 1189), 12), 6u);      // 2DP
    EXPECT_EQ(be32(m.record(225 + 1189 + 67), 0), 11u); // the master work space, last
    EXPECT_EQ(be32(m.record(225 + 1189 + 67), 40), 7u); // its type 108

    // Without drawings the number is not stored.
    catia_write_settings.drafting_mode = 0;
    EXPECT_EQ(be32(closed_model().record(219), 40), 0u);
}

TEST_F(DraftingMasters, The2dpRecordIsLeftOutByTheDrevaOptionsOrTheEnvironment)
{
    struct Case {
        bool dreva;
        const char* include;
        const char* dont;
        bool with_2dp;
    };
    const Case cases[] = {
        {false, nullptr, nullptr, true}, {false, nullptr, "", false},
        {true, nullptr, nullptr, false}, {true, "1", nullptr, true},
        {true, nullptr, "1", false},
    };
    catia_write_settings.drafting_mode = 2;
    for (const Case& c : cases) {
        catia_write_settings.dreva_options = c.dreva;
        c.include ? setenv("KW_INCLUDE_2DP", c.include, 1) : unsetenv("KW_INCLUDE_2DP");
        c.dont ? setenv("KW_DONT_INCLUDE_2DP", c.dont, 1) : unsetenv("KW_DONT_INCLUDE_2DP");
        const Model_File m = closed_model();
        int dim_std = 0, two_dp = 0;
        for (const auto& [type, subtype] : entry_types(m)) {
            if (type != 202) continue;
            dim_std += subtype == 2;
            two_dp += subtype == 1;
        }
        EXPECT_EQ(dim_std, 1);
        EXPECT_EQ(two_dp, c.with_2dp ? 1 : 0) << c.dreva << " " << (c.include != nullptr);
    }
    catia_write_settings.drafting_mode = 0;
    int drafting_entries = 0;
    for (const auto& [type, subtype] : entry_types(closed_model()))
        drafting_entries += type == 202 && subtype != 0;
    EXPECT_EQ(drafting_entries, 0);
}

TEST_F(DraftingMasters, The2dpFieldAtByte100Is3mmInModelUnitsInTheModelsFlavour)
{
    struct Case {
        double u;
        bool mvs;
        uint32_t bits;
    };
    const Case cases[] = {{1.0, false, 0x40400000},
                          {25.4, false, 0x3DF1E3C8},
                          {1.0, true, 0x41300000},
                          {1e40, false, 0}}; // below the smallest single: 0
    Bytes first;
    for (const Case& c : cases) {
        mainframe_model = c.mvs ? 1 : 0;
        ASSERT_EQ(init_model_catia(c.u, 1000.0), 0);
        unsigned char* record = nullptr;
        int length = 0;
        ASSERT_EQ(make_2dp_record_catia(&record, &length), 0);
        ASSERT_EQ(length, 536);
        Bytes r(record, record + length);
        std::free(record);
        EXPECT_EQ(be32(r, 100), c.bits) << c.u << " " << c.mvs;
        EXPECT_EQ(be32(r, 4), 67u);
        EXPECT_EQ(be32(r, 16), 0x00010002u);
        EXPECT_EQ(be32(r, 20), 65u);
        EXPECT_EQ(text(r, 176, 4), "DSJP");
        EXPECT_EQ(text(r, 432, 8), "B[      ");
        EXPECT_EQ(be32(r, 428), 32u);
        EXPECT_EQ(be32(r, 516), 0x3F800000u);
        // Apart from byte 100 every byte is the same in both flavours.
        r[100] = r[101] = r[102] = r[103] = 0;
        if (first.empty())
            first = r;
        else
            EXPECT_EQ(r, first);
    }
}

TEST_F(DraftingMasters, TheDefaultDimensionStandardKeepsItsFrameAndTellingFields)
{
    ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
    catia_output_model.t5_counter = 60;
    catia_output_model.record_number = 9;
    unsigned char* record = nullptr;
    int length = 0;
    ASSERT_EQ(make_dim_std_record_catia(&record, &length), 0);
    const Bytes r(record, record + length);
    std::free(record);
    ASSERT_EQ(r.size(), 9512u);
    EXPECT_EQ(be32(r, 0), 60u);
    EXPECT_EQ(be32(r, 4), 1189u);
    EXPECT_EQ(be16(r, 8), 0x8001);
    EXPECT_EQ(be16(r, 10), 3);
    EXPECT_EQ(be32(r, 12), 9u);
    EXPECT_EQ(catia_output_model.record_number, 10);
    const int frames[3][3] = {{16, 168, 299}, {2408, 169, 783}, {8672, 170, 105}};
    for (const auto& f : frames) {
        EXPECT_EQ(be16(r, size_t(f[0]) + 2), f[1]);
        EXPECT_EQ(be32(r, size_t(f[0]) + 4), uint32_t(f[2]));
    }
    EXPECT_EQ(text(r, 24, 16), "ISO             ");
    EXPECT_EQ(text(r, 40, 16), "   1   *   1   *");
    EXPECT_EQ(text(r, 72, 8), "FAKE DIM");
    EXPECT_EQ(text(r, 112, 8), "FAKE DIM");
    EXPECT_EQ(be32(r, 96), 0x01000000u);
    EXPECT_EQ(text(r, 176, 8), "Min     ");
    EXPECT_EQ(be32(r, 184), 0xBF81DF46u);
    EXPECT_DOUBLE_EQ(be_double(r, 152), -1.0 / 254);
    const uint32_t counts[6] = {1, 6, 1, 3, 9, 1};
    for (size_t g = 0; g < 6; ++g) EXPECT_EQ(be32(r, 240 + 24 * g), counts[g]);
    EXPECT_EQ(text(r, 1384 + 32, 8), "Min     ");
    EXPECT_DOUBLE_EQ(be_double(r, 1496 + 32), double(float(-3.14159265358979323846 / 360)));
    EXPECT_EQ(be32(r, 1608 + 44), 4u);
    EXPECT_EQ(text(r, 1656, 32), "ALL" + std::string(29, ' '));
    EXPECT_EQ(text(r, 1784 + 32 * 6, 16), "Before          ");
    EXPECT_EQ(text(r, 2416, 32), "ISO             ISO             ");
    EXPECT_EQ(text(r, 3928 + 24 * 7 + 16, 8), "SPHERE R");
    EXPECT_EQ(be16(r, 3928 + 24 * 6 + 12), 9);    // "v"
    EXPECT_EQ(be16(r, 3928 + 24 * 3 + 14), 512);  // "R" of the first eleven
    EXPECT_EQ(be16(r, 3928 + 24 * 14 + 14), 256); // and of the second
    EXPECT_EQ(r[3928 + 24 * 4 + 16], 0xF5);
    EXPECT_FLOAT_EQ(be_single(r, 2568 + 32 + 4), float(3.14159265358979323846 / 6));
    for (size_t at = 9152; at < 9512; ++at) ASSERT_EQ(r[at], 0) << at;
}

TEST_F(DraftingMasters, FailuresOfTheDraftingRecordsEndTheClose)
{
    struct Case {
        Catia_File_Op op;
        long n;
        int status;
    };
    const Case cases[] = {
        {CATIA_OP_ALLOC, 1, 1}, // the DIM STD record
        {CATIA_OP_ALLOC, 2, 3}, // its entry
        {CATIA_OP_WRITE, 2, 4}, // its append (after the root record's number)
        {CATIA_OP_ALLOC, 3, 1}, // the 2DP record
        {CATIA_OP_WRITE, 5, 4}, // the 2DP record's append
    };
    catia_write_settings.drafting_mode = 1;
    for (const Case& c : cases) {
        ASSERT_EQ(open_model(), 0);
        arm_catia_file_fault(c.op, c.n);
        EXPECT_EQ(close_model(), c.status) << c.op << " " << c.n;
        reset_catia_file_faults();
        close_temp_streams_catia();
        remove_model_temp_files_catia();
        std::fclose(catia_output_model.model_file);
        catia_output_model.model_file = nullptr;
    }
}

TEST_F(DraftingMasters, TheDrawSymbolNumberNeedsItsWordsAndIsSkippedWithoutARecord)
{
    ASSERT_EQ(open_model(), 0);
    EXPECT_EQ(put_symbol_record_number_catia(), 0); // no draw-symbol record
    ASSERT_EQ(close_temp_streams_catia(), 0);
    catia_write_settings.draw_symbols = 1;
    ASSERT_EQ(open_model(), 0);
    struct Case {
        Catia_File_Op op;
        long n;
        int status;
    };
    const Case cases[] = {{CATIA_OP_READ, 1, -2}, {CATIA_OP_READ, 2, -3}, {CATIA_OP_WRITE, 1, -4}};
    for (const Case& c : cases) {
        arm_catia_file_fault(c.op, c.n);
        EXPECT_EQ(put_symbol_record_number_catia(), c.status);
        reset_catia_file_faults();
    }
    catia_output_model.record_number = 41;
    EXPECT_EQ(put_symbol_record_number_catia(), 0);
    EXPECT_EQ(be32(stream_bytes(CATIA_T3), 8 * 218 + 40), 41u);
}

} // namespace
