// The start part's rings copied after the master records: the root ring,
// the master work space ring, the draw symbols, the records of type 0/45 and
// the sets with their pointers remapped; and walks the file cannot keep going.
#include "catia4/write/model/chain_copies.h"
#include "catia4/write/model/dim_std.h"

#include <array>

#include "catia4/write/model/writer_codes.h"
#include "tests/catia4/write/model/start_part_test_support.h"

namespace {

using namespace catia4_write_test;

class ChainCopies : public StartPartTest {
protected:
    Bytes t3() { return stream_bytes(CATIA_T3); }
    Bytes t5() { return stream_bytes(CATIA_T5); }
    static size_t at(int32_t address) { return 8 * (size_t(address) - 1); }
    std::vector<int32_t> list(int row)
    {
        const Catia_Address_List& l = catia_output_model.lists[row];
        return std::vector<int32_t>(l.entries, l.entries + l.last + 1);
    }
    // The (type, subtype, number, record number) of the T5 entries from the address on.
    std::vector<std::array<int, 4>> entries_from(int32_t first)
    {
        std::vector<std::array<int, 4>> found;
        const Bytes x = t5(), d = t3();
        for (size_t e = at(first); e + 40 <= x.size(); e += 8 * size_t(be16(x, e))) {
            const size_t r = at(int32_t(be32(x, e + 20)));
            found.push_back({x[e + 4], x[e + 5], be16(x, e + 6), int(be32(d, r + 12))});
        }
        return found;
    }
    void start(const Crafted_Start_Part& s)
    {
        close_start_part();
        free_model_state_catia();
        close_temp_streams_catia();
        ASSERT_EQ(read_start_part(start_part_file(s.file()).c_str()), START_PART_OK);
        ASSERT_EQ(open_model(), 0);
    }
};

TEST_F(ChainCopies, TheRootAndMasterWorkSpaceRingsGiveTheirRecordsByTypeAndDrawings)
{
    Crafted_Start_Part s;
    add_crafted_masters(s);
    const uint32_t shown = s.add(251, 0, {{1, Bytes(8, 0)}});
    const uint32_t self = s.add(201, 129, {{1, Bytes(8, 0)}}, {0x66000000u | s.next_index});
    const uint32_t dim_std = s.add(202, 2, {{1, Bytes(8, 0)}});
    const uint32_t other = s.add(202, 7, {{1, Bytes(8, 0)}});
    s.ring({s.ira[0], s.ira[1], s.ira[8], shown, self, dim_std, other});
    const uint32_t space_record = s.add(83, 129, {{1, Bytes(8, 0)}}, {}, 5);
    const uint32_t space_other = s.add(143, 0, {{1, Bytes(8, 0)}}, {}, 6);
    s.ring({s.ira[2], s.ira[6], s.ira[7], space_record, space_other});
    struct Case {
        int drafting;
        std::vector<std::array<int, 4>> copied; // type, subtype, number, record number
    };
    const Case cases[] = {
        {0, {{251, 0, 0, 4}, {201, 129, 0, 5}, {202, 2, 0, 6}, {83, 129, 5, 7}, {143, 0, 6, 8}}},
        // With drawings: no DIM STD here, the view master's copy, the start
        // part's misc 2 copied, and the ring records' numbers one higher.
        {1,
         {{251, 0, 0, 4},
          {201, 129, 0, 5},
          {30, 0, 8, 6},
          {83, 129, 10, 7},
          {83, 129, 6, 8},
          {143, 0, 7, 9}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drafting);
        catia_write_settings.drafting_mode = c.drafting;
        start(s);
        EXPECT_EQ(entries_from(49), c.copied);
        // A pointer to itself follows the record.
        EXPECT_EQ(be32(t5(), at(54) + 40), 0x66000036u);
        EXPECT_EQ(list(CATIA_LIST_ROOT).size(), c.drafting ? 5u : 6u);
        EXPECT_EQ(list(CATIA_LIST_MASTER_WORK_SPACE).size(), c.drafting ? 6u : 5u);
    }
}

TEST_F(ChainCopies, DrawSymbolsAndType45RecordsComeWithTheirHeads)
{
    Crafted_Start_Part s;
    add_crafted_masters(s);
    const uint32_t head = s.add(0, 38, {{1, text_bytes("CH-SYMBD", s.flavour)}});
    const uint32_t d1 = s.add(41, 0, {{1, Bytes(8, 1)}}), d2 = s.add(41, 0, {{1, Bytes(8, 2)}});
    s.ring({head, d1, d2});
    const uint32_t head45 = s.add(0, 45, {{1, Bytes(8, 0)}});
    const uint32_t t1 = s.add(45, 1, {{1, Bytes(8, 3)}}), t2 = s.add(45, 2, {{1, Bytes(8, 4)}});
    s.ring({head45, t1, t2});
    catia_write_settings.draw_symbols = 1;
    start(s);
    EXPECT_EQ(list(CATIA_LIST_DRAW_SYMBOLS), std::vector<int32_t>({49, 54, 59}));
    const std::vector<Catia_Address_Pair>& table = catia_output_model.draw_symbol_addresses;
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].start_part, int32_t(d1));
    EXPECT_EQ(table[0].copy, 54);
    EXPECT_EQ(table[1].copy, 59);
    EXPECT_EQ(list(CATIA_LIST_TYPE45), std::vector<int32_t>({64, 69, 74}));
    // No default draw-symbol record after them; type-45 members keep their numbers.
    const std::vector<std::array<int, 4>> expected = {{0, 38, 0, 4},
                                                      {41, 0, 0, 5},
                                                      {41, 0, 0, 6},
                                                      {0, 45, 0, 7},
                                                      {45, 1, 0, 100 + int(s.word(t1, 5))},
                                                      {45, 2, 0, 100 + int(s.word(t2, 5))}};
    EXPECT_EQ(entries_from(49), expected);

    // A head whose ring is empty copies nothing; the default record follows.
    s.ring({head});
    start(s);
    EXPECT_TRUE(catia_output_model.draw_symbol_addresses.empty());
    EXPECT_EQ(list(CATIA_LIST_DRAW_SYMBOLS).size(), 1u);
    EXPECT_EQ(
        text(t3(), at(int32_t(be32(t5(), at(list(CATIA_LIST_DRAW_SYMBOLS)[0]) + 20))) + 24, 8),
        "CH-SYMBD");
    EXPECT_EQ(entries_from(list(CATIA_LIST_DRAW_SYMBOLS)[0]).front()[3],
              5); // after the type-45 head
}

// The record number goes into the first draw-symbol record's second
// sub-record, found behind its first: a copied record whose first sub-record
// claims more than the record holds gets nothing written.
TEST_F(ChainCopies, TheDrawSymbolNumberIsWrittenOnlyInsideTheCopiedRecord)
{
    for (int first_length : {2, 40}) {
        SCOPED_TRACE(first_length);
        Crafted_Start_Part s;
        add_crafted_masters(s);
        const uint32_t head = s.add(0, 38, {{1, Bytes(8, 'H')}, {108, Bytes(8, 0)}});
        const uint32_t symbol = s.add(41, 0, {{1, Bytes(8, 0)}});
        s.ring({head, symbol});
        put_be32(s.data, at(int32_t(s.word(head, 5))) + 20, uint32_t(first_length));
        catia_write_settings.draw_symbols = 1;
        start(s);
        catia_output_model.record_number = 321;
        const Bytes before = t3();
        const int status = put_symbol_record_number_catia();
        const Bytes after = t3();
        const size_t record = at(int32_t(be32(t5(), at(49) + 20)));
        if (first_length == 2) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(be32(after, record + 40), 321u);
        } else {
            EXPECT_EQ(status, CATIA_SYMBOL_LENGTH_UNREAD);
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(ChainCopies, SetPointersFollowTheViewsAndDrawSymbolsCopiedAndTheRestIsReportedOnce)
{
    Crafted_Start_Part s;
    add_crafted_masters(s);
    const uint32_t view = s.add(30, 0, {{1, Bytes(8, 0)}}, {}, 2);
    s.ring({s.ira[3], s.ira[4], view});
    const uint32_t lone_view = s.add(30, 0, {{1, Bytes(8, 0)}}); // on no draft's ring
    const uint32_t head = s.add(0, 38, {{1, Bytes(8, 0)}}),
                   symbol = s.add(41, 0, {{1, Bytes(8, 0)}});
    s.ring({head, symbol});
    const uint32_t r1 =
        s.add(98, 1, {{1, Bytes(8, 0)}},
              {0x01000000 | view, 0x02000000 | lone_view, 0x03000000u | s.next_index, 0}, 3);
    const uint32_t r2 = s.add(95, 0, {{1, Bytes(8, 0)}}, {0x04000000 | symbol, 0x05000000 | view});
    const uint32_t r3 = s.add(96, 0, {{1, Bytes(8, 0)}}, {}, 4);
    const uint32_t not_a_set = s.add(97, 0, {{1, Bytes(8, 0)}});
    s.ring({s.ira[5], r1, not_a_set, r2, r3});
    for (int drafting : {0, 1}) {
        SCOPED_TRACE(drafting);
        catia_write_settings.drafting_mode = drafting;
        const size_t logged = captured().size();
        start(s);
        const std::vector<int32_t> sets = list(CATIA_LIST_SET);
        ASSERT_EQ(sets.size(), 4u);
        const int32_t view_copy = list(CATIA_LIST_DRAFTS).back();
        const Bytes x = t5();
        const size_t e1 = at(sets[1]), e2 = at(sets[2]);
        EXPECT_EQ(be32(x, e1 + 40), 0x01000000u | uint32_t(view_copy));
        EXPECT_EQ(be32(x, e1 + 44), 0x02000000u | lone_view); // kept
        EXPECT_EQ(be32(x, e1 + 48), 0x03000000u | uint32_t(sets[1]));
        EXPECT_EQ(be32(x, e1 + 52), 0u);
        EXPECT_EQ(be32(x, e2 + 40),
                  0x04000000u | uint32_t(catia_output_model.draw_symbol_addresses[0].copy));
        EXPECT_EQ(be32(x, e2 + 44), 0x05000000u | view); // a type 95 keeps it silently
        EXPECT_EQ(be16(x, e1 + 6), 3 + drafting);
        EXPECT_EQ(be16(x, at(sets[3]) + 6), 4 + drafting);
        const std::string log_text = captured().substr(logged);
        const std::string message = "Error: found unknown extra pointer in set chain\n";
        const size_t first = log_text.find(message);
        EXPECT_NE(first, std::string::npos) << log_text;
        EXPECT_EQ(log_text.find(message, first + 1), std::string::npos) << log_text;
    }
}

TEST_F(ChainCopies, RingsAndScansTheFileCannotKeepGoingEnd)
{
    Crafted_Start_Part s;
    add_crafted_masters(s);
    // A set ring that runs into a loop of two records, never back to the set
    // master; a root ring likewise; and an entry whose own address leads the
    // file-order scan back to the start.
    const uint32_t a = s.add(98, 1, {{1, Bytes(8, 0)}}), b = s.add(98, 1, {{1, Bytes(8, 0)}});
    s.ring({s.ira[5], a, b});
    s.set_word(b, 7, a);
    const uint32_t c = s.add(251, 0, {{1, Bytes(8, 0)}}), d = s.add(251, 0, {{1, Bytes(8, 0)}});
    s.ring({s.ira[0], s.ira[1], s.ira[8], c, d});
    s.set_word(d, 7, c);
    const uint32_t back = s.add(0, 99, {{1, Bytes(8, 0)}});
    s.set_word(back, 9, 1);
    // No draw-symbol head after it: the scan must end by itself.
    catia_write_settings.draw_symbols = 1;
    start(s);
    EXPECT_EQ(list(CATIA_LIST_SET).size(), 3u);
    EXPECT_EQ(list(CATIA_LIST_ROOT).size(), 5u);
    EXPECT_EQ(list(CATIA_LIST_DRAW_SYMBOLS).size(), 1u); // the default record
}

TEST_F(ChainCopies, AFailedAppendEndsEachCopyWithItsBase)
{
    Crafted_Start_Part s;
    add_crafted_masters(s);
    const uint32_t root_record = s.add(251, 0, {{1, Bytes(8, 0)}});
    s.ring({s.ira[0], s.ira[1], s.ira[8], root_record});
    const uint32_t space_record = s.add(143, 0, {{1, Bytes(8, 0)}});
    s.ring({s.ira[2], s.ira[6], s.ira[7], space_record});
    const uint32_t head = s.add(0, 38, {{1, Bytes(8, 0)}}),
                   symbol = s.add(41, 0, {{1, Bytes(8, 0)}});
    s.ring({head, symbol});
    const uint32_t head45 = s.add(0, 45, {{1, Bytes(8, 0)}}), t = s.add(45, 0, {{1, Bytes(8, 0)}});
    s.ring({head45, t});
    const uint32_t set_record = s.add(98, 1, {{1, Bytes(8, 0)}});
    s.ring({s.ira[5], set_record});
    start(s);
    FILE* t3s = catia_stream(CATIA_T3);
    FILE* t5s = catia_stream(CATIA_T5);
    using Copy = int (*)(FILE*, FILE*);
    // The n-th write fails: on the root ring the first is the root record's
    // number, stored when an entry joins list 2.
    const std::pair<Copy, int> copies[] = {{copy_root_chain_catia, 2},
                                           {copy_master_work_space_chain_catia, 1},
                                           {copy_draw_symbol_chain_catia, 1},
                                           {copy_type45_chain_catia, 1}};
    for (const auto& [copy, n] : copies) {
        arm_catia_file_fault(CATIA_OP_WRITE, n);
        EXPECT_EQ(copy(t3s, t5s), CATIA_APPEND_FAILED);
        reset_catia_file_faults();
    }
    Catia_Address_Map map;
    arm_catia_file_fault(CATIA_OP_WRITE, 1);
    EXPECT_EQ(copy_set_chain_catia(t3s, t5s, map), CATIA_APPEND_FAILED);
    reset_catia_file_faults();
}

} // namespace
