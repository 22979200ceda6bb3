/*
 * Checks the records and Index entries that opening a model writes before any element is appended.
 * The tests put options into the global settings, open a model through the fixture, read the Data
 * stream (T3) and the Index stream (T5) back as bytes, and compare them at fixed offsets, along
 * with the counters and lists in catia_output_model. The two streams refer to each other by
 * doubleword addresses that count from 1. Tests that open several models close the temporary
 * streams after each one. The last test injects faults to pin the status codes.
 */
#include "catia4/write/model/master_records.h"

#include "tests/catia4/write/model/catia4_write_test_support.h"

namespace {

using namespace catia4_write_test;

class MasterRecords : public CatiaWriteTest {
protected:
    Bytes data() { return stream_bytes(CATIA_T3); }
    Bytes index() { return stream_bytes(CATIA_T5); }
    // Turns an address into a byte offset: address 1 is byte 0, address 24 is byte 184. Address 0
    // means "no record" and must not come here, since the unsigned subtraction would wrap.
    static size_t at(int32_t address) { return 8 * (size_t(address) - 1); }
};

TEST_F(MasterRecords, WithoutAStartPartTheNineMastersTakeTheirFixedAddresses)
{
    ASSERT_EQ(open_model(), 0);
    const Catia_Output_Model& m = catia_output_model;
    // Expected fields of one Index entry and of its Data record. Five units are 40 bytes; a sixth
    // makes room for extra words at bytes 40 and 44, so the rows with extras are those with 6
    // units.
    struct Master {
        // Addresses in T5 and T3. Each follows from the row before plus its length: entry 1 + 5 =
        // 6, record 1 + 23 = 24.
        int32_t entry, data;
        int units, type, subtype, flags, low;
        // Ring neighbours as entry addresses. The master work space's forward link has a tag in
        // its top byte: 0x07000022 is tag 7 and entry 34. The set is alone and keeps 0 in both
        // until the close.
        uint32_t back, forward;
        int extras;
        int32_t record_units, record_number;
    };
    const Master masters[9] = {
        {1, 1, 5, 0, 32, 0x67, 0x0200, 44, 6, 0, 23, 1},
        {6, 24, 5, 202, 0, 0x67, 0x0200, 1, 44, 0, 121, 1},
        {11, 0, 6, 0, 35, 0x67, 0x0200, 39, 0x07000022, 2, 26, 2}, // its Data record is held back
        {17, 145, 5, 0, 161, 0x67, 0x0200, 22, 22, 0, 6, 3},
        {22, 151, 6, 30, 128, 0x01, 0x8220, 17, 17, 1, 17, 1},
        {28, 168, 6, 0, 128, 0x67, 0x0200, 0, 0, 2, 4, 1},
        {34, 172, 5, 8, 131, 0x67, 0x0200, 11, 39, 0, 17, 2},
        {39, 189, 5, 83, 129, 0x67, 0x0200, 34, 11, 0, 11, 3},
        {44, 200, 5, 201, 0, 0x67, 0x0200, 6, 1, 0, 19, 2},
    };
    const Bytes t3 = data(), t5 = index();
    // The counters hold the next free address: 44 + 5 = 49 in the Index and 200 + 19 = 219 in the
    // Data. One doubleword less than that has been written, hence the sizes 48 and 218 below.
    EXPECT_EQ(m.t5_counter, 49);
    EXPECT_EQ(m.t3_counter, 219);
    EXPECT_EQ(m.record_number, 4);
    EXPECT_EQ(m.misc1_address, 24);
    ASSERT_EQ(t5.size(), 48u * 8);
    ASSERT_EQ(t3.size(), 218u * 8);
    for (int k = 0; k < 9; ++k) {
        const Master& e = masters[k];
        const size_t i = at(e.entry);
        EXPECT_EQ(m.ira[k], e.entry);
        EXPECT_EQ(be16(t5, i), e.units) << k;
        EXPECT_EQ(be16(t5, i + 2), 191);
        EXPECT_EQ(t5[i + 4], e.type) << k;
        EXPECT_EQ(t5[i + 5], e.subtype) << k;
        EXPECT_EQ(be16(t5, i + 6), k == 4 || k == 7 ? 1 : 0) << k; // the view's and misc 2's number
        EXPECT_EQ(t5[i + 12], e.flags) << k;
        EXPECT_EQ(be16(t5, i + 14), e.low) << k;
        // The low part is the record length, so the view's 17 doublewords give 0x01000011. The
        // held master work space already shows its 26 here, although its Data address is still 0.
        EXPECT_EQ(be32(t5, i + 16), 0x01000000u + uint32_t(e.record_units)) << k;
        EXPECT_EQ(be32(t5, i + 20), uint32_t(e.data)) << k;
        EXPECT_EQ(be32(t5, i + 24), e.back) << k;
        EXPECT_EQ(be32(t5, i + 28), e.forward) << k;
        EXPECT_EQ(be16(t5, i + 32), e.extras) << k;
        EXPECT_EQ(be32(t5, i + 36), uint32_t(e.entry)) << k;
        if (e.data == 0) continue;
        const size_t r = at(e.data);
        EXPECT_EQ(be32(t3, r), uint32_t(e.entry)) << k;
        EXPECT_EQ(be32(t3, r + 4), uint32_t(e.record_units)) << k;
        EXPECT_EQ(be32(t3, r + 12), uint32_t(e.record_number)) << k;
    }
    EXPECT_EQ(be32(t5, at(11) + 40), 0x7A00001Cu); // the master work space names the set
    EXPECT_EQ(be32(t5, at(28) + 44), 0x7A00000Bu); // and the set the master work space
    EXPECT_EQ(be32(t5, at(22) + 40), 0x5000000Bu);
    // The lists stand in ring order: 11 leads to 34, 34 to 39, and 39 back to 11. The member last
    // is an index, not a count, so an empty list has -1.
    const std::vector<std::vector<int32_t>> rows = {{11, 34, 39}, {28}, {1, 6, 44}, {17, 22}};
    for (int row = 0; row < 4; ++row) {
        const Catia_Address_List& list = m.lists[row];
        EXPECT_EQ(std::vector<int32_t>(list.entries, list.entries + list.last + 1), rows[row]);
    }
    for (int row = 4; row < 8; ++row) EXPECT_EQ(m.lists[row].last, -1);
    ASSERT_EQ(m.view_pairs, 1);
    EXPECT_EQ(m.view_table[0].data_address, 151);
    EXPECT_EQ(m.view_table[0].view_number, 1);
    EXPECT_EQ(m.current_view_entry, 22);
    EXPECT_EQ(m.master_work_space_bytes, 208);
    EXPECT_EQ(be32(t3, 24), 4u); // the root record numbered by the adds to its list
}

TEST_F(MasterRecords, DrawSymbolsAddTheDefaultDrawSymbolRecord)
{
    // Symbols of named entities alone ("draw_nfigs") are draw symbols too.
    for (bool mvs : {false, true}) {
        // One pass uses draw_symbols with EBCDIC text, the other draw_nfigs alone with ASCII text;
        // both must give the same record.
        catia_write_settings.draw_symbols = mvs ? 1 : 0;
        catia_write_settings.draw_nfigs = !mvs;
        mainframe_model = mvs ? 1 : 0;
        ASSERT_EQ(open_model(), 0);
        const Catia_Output_Model& m = catia_output_model;
        // The extra entry takes 5 doublewords at 49 and its record 6 at 219, hence 54 and 225. The
        // record gets number 4, the value the counter has without it.
        EXPECT_EQ(m.t5_counter, 54);
        EXPECT_EQ(m.t3_counter, 225);
        EXPECT_EQ(m.record_number, 5);
        const Bytes t3 = data(), t5 = index();
        EXPECT_EQ(be32(t3, at(219)), 49u);
        EXPECT_EQ(be32(t3, at(219) + 12), 4u);
        EXPECT_EQ(be16(t3, at(219) + 8), 0x8001);
        const std::string name = mvs ? ebcdic_text(t3, at(219) + 24, 8) : text(t3, at(219) + 24, 8);
        EXPECT_EQ(name, "CH-SYMBD");
        EXPECT_EQ(t5[at(49) + 4], 0);
        EXPECT_EQ(t5[at(49) + 5], 38);
        EXPECT_EQ(t5[at(49) + 12], 0x67);
        EXPECT_EQ(be32(t5, at(49) + 20), 219u);
        const Catia_Address_List& symbols = m.lists[CATIA_LIST_DRAW_SYMBOLS];
        ASSERT_EQ(symbols.last, 0);
        EXPECT_EQ(symbols.entries[0], 49);
        ASSERT_EQ(close_temp_streams_catia(), 0);
    }
}

TEST_F(MasterRecords, ANoshowOfAxisSystemsHidesTheAxisMaster)
{
    struct Case {
        std::vector<Catia_Noshow_Entry> table;
        int flags;
    };
    // Byte 12 of the axis entry loses the bits 0x40 and 0x04 when hidden, so 0x67 becomes 0x23.
    // Either name works, but an ON row or an OFF row for another kind changes nothing.
    const Case cases[] = {
        {{}, 0x67},
        {{{"AXI", CATIA_NOSHOW_OFF}}, 0x23},
        {{{"*AXS", CATIA_NOSHOW_OFF}}, 0x23},
        {{{"AXI", CATIA_NOSHOW_ON}}, 0x67},
        {{{"*PT", CATIA_NOSHOW_OFF}}, 0x67},
    };
    for (const Case& c : cases) {
        catia_write_settings.noshow_table = c.table;
        ASSERT_EQ(open_model(), 0);
        EXPECT_EQ(index()[at(34) + 12], c.flags);
        ASSERT_EQ(close_temp_streams_catia(), 0);
    }
}

TEST_F(MasterRecords, TheMainframeFlavourWritesEbcdicTextsAndIbmReals)
{
    mainframe_model = 1;
    // The second argument is the D of the view check below: -10 × 500 = -5000.
    ASSERT_EQ(open_model(1.0, 500.0), 0);
    const Bytes t3 = data();
    // Taken from memory, because this record reaches T3 only when the model is closed.
    const Bytes mws(catia_output_model.master_work_space,
                    catia_output_model.master_work_space + 208);
    EXPECT_EQ(ebcdic_text(mws, 24, 8), "*MASTER ");
    EXPECT_EQ(text(mws, 152, 8), "DATAMARK"); // ASCII in both flavours
    EXPECT_EQ(text(mws, 192, 16), "CAT_NLS_SUPPORT ");
    EXPECT_EQ(ibm_double(mws, 64 + 8), 1.0); // the view list's second double
    EXPECT_EQ(ebcdic_text(t3, at(145) + 24, 8), "*DRAFT  ");
    EXPECT_EQ(ebcdic_text(t3, at(151) + 24, 8), "*VU 1   ");
    EXPECT_EQ(ebcdic_text(t3, at(168) + 24, 8), "*SET1   ");
    EXPECT_EQ(ebcdic_text(t3, at(172) + 24, 8), "*AXS1   ");
    EXPECT_EQ(ibm_double(t3, at(172) + 40), 1.0);
    EXPECT_EQ(ibm_double(t3, at(189) + 24), 1.0);
    EXPECT_DOUBLE_EQ(ibm_to_ieee_single(t3.data() + at(151) + 80), -5000.0); // -10 D
    EXPECT_EQ(ebcdic_text(t3, 88, 8), "catia   ");
    EXPECT_EQ(ebcdic_text(t3, 98, 14), catia_output_model.date_stamp_plain);
    EXPECT_EQ(ebcdic_text(t3, 112, 48), catia_output_model.release_text);
    EXPECT_DOUBLE_EQ(ibm_to_ieee_single(t3.data() + 56), 1.0);
}

TEST_F(MasterRecords, TheRootRecordCarriesTheDisplaySettingsAndVisualisationCells)
{
    Catia_Write_Settings& s = catia_write_settings;
    s.display_settings = {5, 7, 2, 3, 4};
    // Each call changes one option, and the notes name the byte it must reach. Some bytes hold the
    // option plus 1 (byte 40: 2 + 1 = 3), some the option itself (byte 50: 6), while bytes 46 and
    // 47 collect options as single bits.
    auto set = [&](int row, int column, int value) {
        s.visu_settings_table[row].options[column] = value;
    };
    set(3, 3, 2);  // byte 40 = 3
    set(3, 12, 4); // byte 41 = 5
    set(2, 3, 1);  // byte 42 = 2
    set(3, 8, 9);  // byte 45 = 10
    set(1, 9, 1);  // byte 46 bit 1
    set(2, 0, 1);  // byte 47 bit 1
    set(6, 9, 1);  // byte 47 bit 6
    set(1, 2, 1);  // byte 47 bit 7
    set(6, 3, 3);  // byte 48 = 4
    set(6, 14, 6); // byte 50
    set(1, 12, 2); // byte 53 = 3
    set(1, 15, 8); // byte 55
    ASSERT_EQ(open_model(), 0);
    const Bytes t3 = data();
    // The surface row keeps its defaults where not set: boundaries shown
    // (byte 47 bit 4), iso-lines dashed (byte 49 = 2 + 1), nv 1 (byte 51); so
    // does the face row: nu 1 (byte 54).
    const int expected[16] = {3, 5, 2, 5, 0, 10, 0x02, 0xD2, 4, 3, 6, 1, 1, 3, 1, 8};
    // Bits count from the lowest: byte 47 has bits 1, 4, 6 and 7 set, 0x02 + 0x10 + 0x40 + 0x80 =
    // 0xD2.
    for (int b = 0; b < 16; ++b) EXPECT_EQ(t3[40 + size_t(b)], expected[b]) << "byte " << 40 + b;
    EXPECT_EQ(be_single(t3, 56), 1.0f);
    EXPECT_EQ(be_single(t3, 60), 1.0f);
    const int draw[8] = {0, 7, 3, 4, 5, 0, 0, 0};
    for (int b = 0; b < 8; ++b) EXPECT_EQ(t3[72 + size_t(b)], draw[b]) << "byte " << 72 + b;
    EXPECT_EQ(text(t3, 88, 10), "catia     ");
    EXPECT_EQ(text(t3, 98, 14), catia_output_model.date_stamp_plain);
    EXPECT_EQ(be16(t3, 162), 200);
    const int codes[8] = {56, 4, 1, 6, 0, 3, 2, 0};
    for (int h = 0; h < 8; ++h) EXPECT_EQ(be16(t3, 168 + 2 * size_t(h)), codes[h]);
}

TEST_F(MasterRecords, Misc1AndDisplayFollowTheUnitsDraftingAndTheDefaultView)
{
    for (bool drafting : {false, true}) {
        catia_write_settings.drafting_mode = drafting ? 1 : 0;
        ASSERT_EQ(open_model(25.4, 400.0), 0);
        const Bytes t3 = data();
        const size_t misc1 = at(24);
        // The sizes are divided by the unit, so 0.1 becomes about 0.003937. The six singles fill
        // bytes 416 to 439, just before the word that follows the drafting mode.
        const double sizes[6] = {0.1, 0.2, 0.4, 0.6, 0.8, 1.0};
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(be_single(t3, misc1 + 416 + 4 * size_t(i)), float(sizes[i] / 25.4));
        EXPECT_EQ(be32(t3, misc1 + 440), drafting ? 1u : 2u);
        EXPECT_EQ(be32(t3, misc1 + 456), 0x01010101u);
        // The last word of the record, whose 121 doublewords are 968 bytes.
        EXPECT_EQ(be32(t3, misc1 + 964), 0x01010101u);
        const size_t display = at(200);
        EXPECT_FLOAT_EQ(be_single(t3, display + 44), float(1.22 * 0.025));
        // Compared as bit patterns, so even a change in the last digit of these values fails.
        EXPECT_EQ(be32(t3, display + 48), 0xBF3504FFu);
        EXPECT_EQ(be32(t3, display + 60), 0xBED105FEu);
        EXPECT_EQ(be_single(t3, display + 84), 1.0f); // the centre
        EXPECT_EQ(be_single(t3, display + 92), 3.0f);
        EXPECT_EQ(be_double(t3, display + 144), 0.025);
        const size_t view = at(151);
        // The bounds are 10 × D to either side, with D = 400.
        EXPECT_EQ(be_single(t3, view + 80), -4000.0f);
        EXPECT_EQ(be_single(t3, view + 84), 4000.0f);
        EXPECT_EQ(be32(t3, view + 104), 0xFFFFFFFFu);
        ASSERT_EQ(close_temp_streams_catia(), 0);
    }
}

TEST_F(MasterRecords, AFailingStepEndsTheWriteWithItsCodePlusTheSlotsBase)
{
    struct Case {
        Catia_File_Op op;
        long n; // counted from the open of the streams
        bool draw_symbols;
        int status;
    };
    std::vector<Case> cases;
    // Each master allocates twice, so slot k uses allocations 2k + 1 and 2k + 2, and its codes
    // start at 410 + 10k. For k = 2, allocation 5 gives 431 and allocation 6 gives 433. The last
    // slot returns 1 above its base for both.
    for (int k = 0; k < 9; ++k) {
        cases.push_back({CATIA_OP_ALLOC, 2 * k + 1, false, 410 + 10 * k + 1}); // the record
        cases.push_back({CATIA_OP_ALLOC, 2 * k + 2, false, 410 + 10 * k + (k == 8 ? 1 : 3)});
    }
    // Writes: the root's record and entry (1, 2), the root record's number
    // as misc 1 joins its list (3, not reported), misc 1 (4, 5), the master
    // work space entry (6), ... the number again (17), the display record
    // and entry (18, 19), the draw-symbol record (20).
    cases.push_back({CATIA_OP_WRITE, 1, false, 414});
    cases.push_back({CATIA_OP_WRITE, 2, false, 414});
    cases.push_back({CATIA_OP_WRITE, 3, false, 0});
    // A failed write adds 4 to the base of its slot: 430 + 4 here and 490 + 4 for the display
    // entry.
    cases.push_back({CATIA_OP_WRITE, 6, false, 434});
    cases.push_back({CATIA_OP_WRITE, 19, false, 494});
    // The draw-symbol record acts as a tenth slot with base 500, so its allocations are numbers 19
    // and 20.
    cases.push_back({CATIA_OP_ALLOC, 19, true, 501});
    cases.push_back({CATIA_OP_ALLOC, 20, true, 503});
    cases.push_back({CATIA_OP_WRITE, 20, true, 504});
    for (const Case& c : cases) {
        catia_write_settings.draw_symbols = c.draw_symbols ? 1 : 0;
        Catia_Output_Model& m = catia_output_model;
        m.model_file = std::fopen(model_path.c_str(), "wb");
        // Initialised by hand and armed only afterwards, so that n counts from the opening of the
        // streams and not from earlier work.
        ASSERT_EQ(init_model_catia(1.0, 1000.0), 0);
        arm_catia_file_fault(c.op, c.n);
        EXPECT_EQ(open_model_streams_catia(), c.status) << c.op << " " << c.n;
        // Disarmed before the tidying, whose own file operations have to succeed.
        reset_catia_file_faults();
        ASSERT_EQ(close_temp_streams_catia(), 0);
        ASSERT_EQ(remove_model_temp_files_catia(), 0);
        std::fclose(m.model_file);
        m.model_file = nullptr;
    }
}

} // namespace
