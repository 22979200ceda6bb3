// The start part's drafts and views carried into the model, and the first
// view slot opened in the master work space's view list.
#include "catia4/write/model/chain_copies.h"
#include "catia4/write/model/master_records.h"
#include "catia4/write/model/writer_codes.h"
#include "tests/catia4/write/model/start_part_test_support.h"

#include "runtime/settings.h"
namespace {

using namespace catia4_write_test;

class DraftCopies : public StartPartTest {
protected:
    Bytes t3() { return stream_bytes(CATIA_T3); }
    Bytes t5() { return stream_bytes(CATIA_T5); }
    static size_t at(int32_t address) { return 8 * (size_t(address) - 1); }
    void open_with(const Crafted_Start_Part& s)
    {
        ASSERT_EQ(read_start_part(start_part_file(s.file()).c_str()), START_PART_OK);
        ASSERT_EQ(open_model(), 0);
    }
    void reopen(const Crafted_Start_Part& s)
    {
        close_start_part();
        free_model_state_catia();
        close_temp_streams_catia();
        open_with(s);
    }
    std::vector<int32_t> list(int row)
    {
        const Catia_Address_List& l = catia_output_model.lists[row];
        return std::vector<int32_t>(l.entries, l.entries + l.last + 1);
    }
};

// The draft master (subtype 161, "ABCDE" and blanks) with the view master
// (number 7), a view (subtype 0, number 3) and a second view of subtype 128
// (number 4) on its ring.
struct Master_Draft {
    Crafted_Start_Part s;
    uint32_t view = 0, second = 0;
    Master_Draft()
    {
        add_crafted_masters(s);
        s.ira[3] = s.add(0, 161, {{1, text_bytes("ABCDE   ", s.flavour)}});
        view = s.add(30, 0, {{1, text_bytes("*VU 3   ", s.flavour)}}, {0x50000000 | s.ira[2]}, 3);
        second = s.add(30, 128, {{1, text_bytes("*VU 4   ", s.flavour)}}, {0x51000000 | 999}, 4);
        s.ring({s.ira[3], s.ira[4], view, second});
    }
};

TEST_F(DraftCopies, TheDraftMastersViewsAreCopiedAndRenumberedButNotTheDraftMasterItself)
{
    const Master_Draft d;
    struct Case {
        int drafting;
        std::vector<int> numbers;  // of the views copied, in ring order
        std::vector<int32_t> row3; // the draft ring
    };
    // With drawings the view master is copied too, every number one higher.
    const Case cases[] = {{0, {3, 4}, {17, 22, 49, 55}}, {1, {8, 4, 5}, {17, 22, 49, 55, 61}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drafting);
        catia_write_settings.drafting_mode = c.drafting;
        reopen(d.s);
        const Catia_Output_Model& m = catia_output_model;
        EXPECT_EQ(m.draft_names, std::vector<std::string>({"ABCDE"}));
        EXPECT_EQ(list(CATIA_LIST_DRAFTS), c.row3);
        const Bytes x = t5(), data = t3();
        ASSERT_EQ(m.view_pairs, 1 + int(c.numbers.size()));
        for (size_t k = 0; k < c.numbers.size(); ++k) {
            const size_t e = at(c.row3[k + 2]);
            EXPECT_EQ(x[e + 4], 30);
            EXPECT_EQ(x[e + 5], 0) << k; // subtype 128 becomes 0 under a subtype-161 draft
            EXPECT_EQ(be16(x, e + 6), c.numbers[k]);
            EXPECT_EQ(be32(x, e + 36), uint32_t(c.row3[k + 2]));
            const uint32_t record = be32(x, e + 20);
            EXPECT_EQ(be32(data, at(int32_t(record))), uint32_t(c.row3[k + 2]));
            EXPECT_EQ(be32(data, at(int32_t(record)) + 12), uint32_t(4 + k)); // new numbers
            EXPECT_EQ(m.view_table[k + 1].data_address, int32_t(record));
            EXPECT_EQ(m.view_table[k + 1].view_number, c.numbers[k]);
        }
        // A pointer to the master work space leads to the new one; another keeps its word.
        const size_t first = at(c.row3[c.drafting ? 3 : 2]);
        EXPECT_EQ(be32(x, first + 40), 0x5000000Bu);
        EXPECT_EQ(be32(x, at(c.row3.back()) + 40), 0x51000000u | 999);
    }
}

TEST_F(DraftCopies, ASubtype33DraftIsCopiedWithItsViewsKeepingTheirNumbers)
{
    Master_Draft d;
    Crafted_Start_Part& s = d.s;
    const uint32_t draft =
        s.add(0, 33, {{1, text_bytes("        ", s.flavour)}}, {0x44000000 | s.ira[2]});
    const uint32_t view = s.add(30, 0, {{1, text_bytes("*VU 9   ", s.flavour)}}, {}, 9);
    s.ring({draft, view});
    open_with(s);
    const Catia_Output_Model& m = catia_output_model;
    EXPECT_EQ(m.draft_names, std::vector<std::string>({"ABCDE", ""}));
    // The draft starts a ring of its own after the master's views.
    EXPECT_EQ(list(CATIA_LIST_DRAFTS), std::vector<int32_t>({-17, 22, 49, 55, -61, 67}));
    const Bytes x = t5(), data = t3();
    EXPECT_EQ(x[at(61) + 5], 33);
    EXPECT_EQ(be32(x, at(61) + 40), 0x4400000Bu);
    EXPECT_EQ(be32(data, at(int32_t(be32(x, at(61) + 20))) + 12), 6u); // the draft numbered
    EXPECT_EQ(be16(x, at(67) + 6), 9);
    EXPECT_EQ(be32(data, at(int32_t(be32(x, at(67) + 20))) + 12), 100u + s.word(view, 5));
    EXPECT_EQ(m.record_number, 7);
}

TEST_F(DraftCopies, DraftNamesLoseTrailingBlanksAndNulsInEitherFlavour)
{
    struct Case {
        Catia4Flavour flavour;
        std::string stored, listed;
    };
    const Case cases[] = {{CATIA4_WORKSTATION, "ABCDE   ", "ABCDE"},
                          {CATIA4_WORKSTATION, "        ", ""},
                          {CATIA4_WORKSTATION, std::string("AB\0\0\0\0\0\0", 8), "AB"},
                          {CATIA4_WORKSTATION, "A B C   X       ", "A B C   X"},
                          {CATIA4_MAINFRAME, "DRAWING1", "DRAWING1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        Crafted_Start_Part s;
        s.flavour = c.flavour;
        add_crafted_masters(s);
        s.ira[3] = s.add(0, 161, {{1, text_bytes(c.stored, c.flavour)}});
        s.ring({s.ira[3], s.ira[4]});
        mainframe_model = c.flavour == CATIA4_MAINFRAME;
        reopen(s);
        EXPECT_EQ(catia_output_model.draft_names, std::vector<std::string>({c.listed}));
    }
}

TEST_F(DraftCopies, TheFirstViewSlotOpensAtTheFrontOfTheViewListWithDrawings)
{
    // A view list of three elements numbered 1, 0 and 2 between two other
    // sub-records.
    Bytes list(240, 0);
    put_be16(list, 0, 1);
    put_be16(list, 160, 2);
    put_be32(list, 8, 0x11223344);
    Crafted_Start_Part s;
    add_crafted_masters(s);
    s.ira[2] = s.add(0, 35, {{1, Bytes(8, 'M')}, {9, list}, {108, Bytes(8, 0)}},
                     {0x7A000000 | s.ira[5], 0x7A000000 | s.ira[5]});
    s.set_word(s.ira[5], 11, 0x7A000000 | s.ira[2]);
    s.ring({s.ira[2], s.ira[6], s.ira[7]});
    ASSERT_EQ(read_start_part(start_part_file(s.file()).c_str()), START_PART_OK);
    for (int drafting : {0, 1}) {
        SCOPED_TRACE(drafting);
        catia_write_settings.drafting_mode = drafting;
        Catia_Output_Model& m = catia_output_model;
        std::free(m.master_work_space);
        const Start_Part_Bytes read = read_start_part_ira_record(CATIA_IRA_MASTER_WORK_SPACE);
        m.master_work_space = static_cast<unsigned char*>(std::malloc(read.size()));
        std::memcpy(m.master_work_space, read.data(), read.size());
        m.master_work_space_bytes = int(read.size());
        m.view_list_position = 0;
        ASSERT_EQ(insert_first_view_slot_catia(), 0);
        EXPECT_EQ(m.view_list_position, 32);
        const Bytes r(m.master_work_space, m.master_work_space + m.master_work_space_bytes);
        if (drafting == 0) {
            EXPECT_EQ(r, read);
            continue;
        }
        ASSERT_EQ(r.size(), read.size() + 80);
        EXPECT_EQ(be32(r, 4), be32(read, 4) + 10);
        EXPECT_EQ(be32(r, 36), 31u + 10); // the list's length
        EXPECT_EQ(be16(r, 40), 0);        // the open slot
        EXPECT_EQ(be16(r, 120), 2);
        EXPECT_EQ(be32(r, 128), 0x11223344u);
        EXPECT_EQ(be16(r, 200), 0);
        EXPECT_EQ(be16(r, 280), 3);
        EXPECT_EQ(subrecord_type_at(r.data(), 360), 108); // moved unchanged
        put_first_view_slot_catia();
        EXPECT_EQ(be16_at(m.master_work_space, 40), 1);
    }
    // Memory refused: the record as it was.
    Catia_Output_Model& m = catia_output_model;
    const Bytes before(m.master_work_space, m.master_work_space + m.master_work_space_bytes);
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    EXPECT_EQ(insert_first_view_slot_catia(), -1);
    reset_catia_file_faults();
    EXPECT_EQ(Bytes(m.master_work_space, m.master_work_space + m.master_work_space_bytes), before);
    // A record without a view list is left as it is.
    const unsigned char no_list[32] = {0, 0, 0, 11, 0, 0, 0, 4, 0, 1, 0, 1,
                                       0, 0, 0, 2,  0, 1, 0, 1, 0, 0, 0, 2};
    std::memcpy(m.master_work_space, no_list, 32);
    m.master_work_space_bytes = 32;
    m.view_list_position = 0;
    EXPECT_EQ(insert_first_view_slot_catia(), 0);
    EXPECT_EQ(m.master_work_space_bytes, 32);
    EXPECT_EQ(m.view_list_position, 0);
}

TEST_F(DraftCopies, TheAddressMapGrowsByTenAndARingThatNeverComesBackEnds)
{
    Crafted_Start_Part s;
    add_crafted_masters(s);
    std::vector<uint32_t> ring = {s.ira[3]};
    for (int k = 0; k < 10; ++k) ring.push_back(s.add(30, 0, {{1, Bytes(8, 0)}}, {}, k + 2));
    s.ring(ring);
    // A second draft whose ring runs into a loop of two views.
    const uint32_t draft = s.add(0, 33, {{1, Bytes(8, 'D')}});
    const uint32_t a = s.add(30, 0, {{1, Bytes(8, 0)}}), b = s.add(30, 0, {{1, Bytes(8, 0)}});
    s.ring({draft, a, b});
    s.set_word(b, 7, a);
    open_with(s);
    Catia_Address_Map map;
    map.pairs.resize(10);
    EXPECT_EQ(copy_start_part_draft_catia(catia_stream(CATIA_T3), catia_stream(CATIA_T5),
                                          static_cast<int32_t>(s.ira[3]), map),
              0);
    EXPECT_EQ(map.capacity, 20);
    ASSERT_EQ(map.pairs.size(), 20u);
    EXPECT_EQ(map.pairs[10].start_part, int32_t(ring[1]));
    const int32_t before = catia_output_model.t5_counter;
    EXPECT_EQ(copy_start_part_draft_catia(catia_stream(CATIA_T3), catia_stream(CATIA_T5),
                                          static_cast<int32_t>(draft), map),
              0);
    EXPECT_EQ(catia_output_model.t5_counter, before + 5 + 5 + 5); // the draft, a and b once
    // An address that is no draft changes nothing.
    EXPECT_EQ(copy_start_part_draft_catia(catia_stream(CATIA_T3), catia_stream(CATIA_T5),
                                          static_cast<int32_t>(a), map),
              0);
    EXPECT_EQ(catia_output_model.t5_counter, before + 15);
}

TEST_F(DraftCopies, AFailedAppendEndsTheDraftCopyWithItsCode)
{
    const Master_Draft d;
    catia_write_settings.drafting_mode = 0;
    ASSERT_EQ(read_start_part(start_part_file(d.s.file()).c_str()), START_PART_OK);
    ASSERT_EQ(open_model(), 0);
    Catia_Address_Map map;
    arm_catia_file_fault(CATIA_OP_WRITE, 1);
    EXPECT_EQ(copy_start_part_draft_catia(catia_stream(CATIA_T3), catia_stream(CATIA_T5),
                                          static_cast<int32_t>(d.s.ira[3]), map),
              CATIA_APPEND_FAILED);
    // In the chain copies the drafts' base is added.
    arm_catia_file_fault(CATIA_OP_WRITE, 1);
    EXPECT_EQ(copy_start_part_chains_catia(catia_stream(CATIA_T3), catia_stream(CATIA_T5), map),
              int(CATIA_DRAFTS_BASE) + CATIA_APPEND_FAILED);
}

} // namespace
