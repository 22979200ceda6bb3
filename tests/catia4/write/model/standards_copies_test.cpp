// The start part's standards: the ring between the set master (28) and the
// master work space (11), each standard's members with their pointers, and
// the visualisation options read from the active standard's members.
#include "catia4/write/model/chain_copies.h"
#include "catia4/write/model/writer_codes.h"
#include "tests/catia4/write/model/start_part_test_support.h"

#include "runtime/settings.h"
namespace {

using namespace catia4_write_test;

struct Visu_Option {
    std::string name;
    std::vector<std::pair<std::string, int>> subs; // name, 1-based value index
};

// A visualisation options sub-record's content (its bytes from 8 on): the
// byte area, the reals, the integers, then the option list.
Bytes visu_content(const Bytes& byte_area, const std::vector<double>& reals,
                   const std::vector<int32_t>& integers, const std::vector<Visu_Option>& options,
                   Catia4Flavour flavour)
{
    Bytes sub(72, 0);
    int count = 0;
    put_be32(sub, 44, static_cast<uint32_t>(byte_area.size()));
    put_be32(sub, 60, static_cast<uint32_t>(reals.size()));
    sub.insert(sub.end(), byte_area.begin(), byte_area.end());
    sub.resize(72 + (byte_area.size() + 7) / 8 * 8, 0);
    for (double r : reals) put_model_double(sub, sub.size(), r, flavour);
    const size_t ints = sub.size();
    for (int32_t i : integers) put_be32(sub, sub.size(), static_cast<uint32_t>(i));
    put_be32(sub, 40, static_cast<uint32_t>((sub.size() - ints) / 4));
    for (const Visu_Option& o : options) {
        const Bytes name = catia4_text(o.name, flavour);
        sub.insert(sub.end(), name.begin(), name.end());
        put_be32(sub, sub.size(), static_cast<uint32_t>(o.subs.size()));
        for (const auto& [s, index] : o.subs) {
            const Bytes n = catia4_text(s, flavour);
            sub.insert(sub.end(), n.begin(), n.end());
            put_be32(sub, sub.size(), static_cast<uint32_t>(index));
            put_be32(sub, sub.size(), 0);
        }
        ++count;
    }
    put_be32(sub, 36, static_cast<uint32_t>(count));
    sub.resize((sub.size() + 7) / 8 * 8, 0);
    return Bytes(sub.begin() + 8, sub.end());
}

// A Data record holding the sub-records.
Bytes record_with(const std::vector<Catia4SubRecord>& subs)
{
    Bytes r;
    const int units = put_data_record(r, 1, 1, subs);
    put_be32(r, 4, static_cast<uint32_t>(units));
    return r;
}

class StandardsCopies : public StartPartTest {
protected:
    Bytes t5() { return stream_bytes(CATIA_T5); }
    static size_t at(int32_t address) { return 8 * (size_t(address) - 1); }
    std::vector<int32_t> list(int row)
    {
        const Catia_Address_List& l = catia_output_model.lists[row];
        return std::vector<int32_t>(l.entries, l.entries + l.last + 1);
    }
    Catia_Visu_Settings& row(int r) { return catia_write_settings.visu_settings_table[r]; }
};

// Masters, a set record X on the set ring, one standard S on the standards
// ring and its members M1 (pointing at M2 and itself) and M2 (at X).
struct Standards_Part {
    Crafted_Start_Part s;
    uint32_t set_record = 0, standard = 0, m1 = 0, m2 = 0;
    explicit Standards_Part(const Bytes& options1 = {}, const Bytes& options2 = {})
    {
        add_crafted_masters(s);
        set_record = s.add(98, 1, {{1, Bytes(8, 'X')}});
        s.ring({s.ira[5], set_record});
        standard =
            s.add(0, 30, {{1, Bytes(8, 'S')}}, {0x31000000 | s.ira[5], 0x32000000 | s.ira[2]});
        std::vector<Catia4SubRecord> subs1 = {{1, Bytes(8, 'A')}}, subs2 = {{1, Bytes(8, 'B')}};
        if (!options1.empty()) subs1.push_back({10384, options1});
        if (!options2.empty()) subs2.push_back({10384, options2});
        m1 = s.add(9, 0, subs1, {0x21000000u | (s.next_index + 6), 0x22000000u | s.next_index});
        m2 = s.add(9, 0, subs2, {0x23000000 | set_record});
        s.ring({standard, m1, m2});
        s.set_word(s.ira[5], 11, 0x7A000000 | standard);
    }
};

TEST_F(StandardsCopies, OneStandardLiesBetweenTheSetMasterAndTheMasterWorkSpaceWithItsMembers)
{
    const Standards_Part p;
    ASSERT_EQ(read_start_part(start_part_file(p.s.file()).c_str()), START_PART_OK);
    ASSERT_EQ(open_model(), 0);
    // X took 49, S 54, M1 60, M2 66.
    EXPECT_EQ(list(CATIA_LIST_SET), std::vector<int32_t>({28, 49}));
    EXPECT_EQ(list(CATIA_LIST_STANDARDS), std::vector<int32_t>({-54, 60, 66}));
    EXPECT_EQ(catia_output_model.active_standard, 54);
    const Bytes x = t5();
    EXPECT_EQ(be32(x, at(28) + 44), 0x7A000036u); // 28 → S
    EXPECT_EQ(be32(x, at(54) + 44), 0x3200000Bu); // S → 11
    EXPECT_EQ(be32(x, at(11) + 40), 0x7A000036u); // 11 → S
    EXPECT_EQ(be32(x, at(54) + 40), 0x3100001Cu); // S → 28
    EXPECT_EQ(be32(x, at(28) + 40), 0x7A00000Bu); // the other pointers as they were
    EXPECT_EQ(be32(x, at(11) + 44), 0x7A00001Cu);
    EXPECT_EQ(be32(x, at(60) + 40), 0x21000042u); // M1 → M2, as far away as before
    EXPECT_EQ(be32(x, at(60) + 44), 0x2200003Cu); // M1 → itself
    EXPECT_EQ(be32(x, at(66) + 40), 0x23000031u); // M2 → X's copy
    ASSERT_EQ(close_model(), 0);
    // The close links the standard's ring through its members.
    const Model_File m = split_model(file_bytes());
    check_rings(m, m.index_head / 8);
    EXPECT_EQ(be32(m.entry(54), 28) & 0xFFFFFF, 60u);
    EXPECT_EQ(be32(m.entry(66), 28) & 0xFFFFFF, 54u);
}

TEST_F(StandardsCopies, AnEmptyStandardsRingLeavesTheSetMasterAndMasterWorkSpaceAsTheyWere)
{
    for (int target : {0, 1}) {
        SCOPED_TRACE(target);
        Standards_Part p;
        // The set master's extra pointer 2 back to itself, or to the master work space.
        p.s.set_word(p.s.ira[5], 11, 0x7A000000 | (target == 0 ? p.s.ira[5] : p.s.ira[2]));
        ASSERT_EQ(read_start_part(start_part_file(p.s.file()).c_str()), START_PART_OK);
        ASSERT_EQ(open_model(), 0);
        EXPECT_TRUE(list(CATIA_LIST_STANDARDS).empty());
        EXPECT_EQ(catia_output_model.active_standard, -1);
        const Bytes x = t5();
        for (int w : {40, 44}) {
            EXPECT_EQ(be32(x, at(28) + size_t(w)), 0x7A00000Bu);
            EXPECT_EQ(be32(x, at(11) + size_t(w)), 0x7A00001Cu);
        }
        close_start_part();
        free_model_state_catia();
        close_temp_streams_catia();
    }
}

TEST_F(StandardsCopies, AMemberPointingAtSomethingNotCopiedEndsTheCopyWithAnError)
{
    Standards_Part p;
    // M2 now names the axis entry, which no copy made.
    p.s.set_word(p.m2, 10, 0x23000000 | p.s.ira[6]);
    ASSERT_EQ(read_start_part(start_part_file(p.s.file()).c_str()), START_PART_OK);
    EXPECT_EQ(open_model(), int(CATIA_SET_CHAIN_BASE) + CATIA_STANDARDS_UNKNOWN_POINTER);
    EXPECT_NE(captured().find("Error found unknown extra pointer on standard chain\n"),
              std::string::npos);
    EXPECT_EQ(list(CATIA_LIST_STANDARDS), std::vector<int32_t>({-54, 60})); // M1 copied before
}

TEST_F(StandardsCopies, AWordOfT5OrAnAppendThatFailsEndsTheCopyWithItsCode)
{
    const Standards_Part p;
    ASSERT_EQ(read_start_part(start_part_file(p.s.file()).c_str()), START_PART_OK);
    ASSERT_EQ(open_model(), 0);
    const std::vector<Catia_Address_Pair> sets = {{int32_t(p.set_record), 49}};
    // The start part is read without the seam: the n-th read or write is the
    // copy's own on T3 and T5 (two words of T5 to link, then the appends).
    struct Case {
        Catia_File_Op op;
        long n;
        int status;
    };
    const Case cases[] = {{CATIA_OP_READ, 1, CATIA_STANDARDS_WORD_UNREAD},
                          {CATIA_OP_WRITE, 1, CATIA_STANDARDS_WORD_UNWRITTEN},
                          {CATIA_OP_WRITE, 3, CATIA_APPEND_FAILED},
                          {CATIA_OP_WRITE, 5, CATIA_APPEND_FAILED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        arm_catia_file_fault(c.op, c.n);
        EXPECT_EQ(copy_standards_chain_catia(catia_stream(CATIA_T3), catia_stream(CATIA_T5), sets,
                                             int32_t(p.standard)),
                  c.status);
        reset_catia_file_faults();
    }
}

TEST_F(StandardsCopies, RingsThatNeverComeBackEndAtTheEntryMetAgain)
{
    Standards_Part p;
    // The standard's extra pointer 2 leads to itself, and its member ring
    // runs M1, M2, M1, ... without coming back to it.
    p.s.set_word(p.standard, 11, 0x32000000 | p.standard);
    p.s.set_word(p.m2, 7, p.m1);
    ASSERT_EQ(read_start_part(start_part_file(p.s.file()).c_str()), START_PART_OK);
    ASSERT_EQ(open_model(), 0);
    EXPECT_EQ(list(CATIA_LIST_STANDARDS), std::vector<int32_t>({-54, 60, 66}));
}

TEST_F(StandardsCopies, OnlyTheFirstMemberWithOptionsFromTheActiveStandardOnIsRead)
{
    const Bytes first =
        visu_content({10, 20}, {}, {}, {{"STDFACE ", {{"ISOSW   ", 1}}}}, CATIA4_WORKSTATION);
    const Bytes second =
        visu_content({10, 20}, {}, {}, {{"STDFACE ", {{"ISOSW   ", 2}}}}, CATIA4_WORKSTATION);
    const Standards_Part p(first, second);
    ASSERT_EQ(read_start_part(start_part_file(p.s.file()).c_str()), START_PART_OK);
    ASSERT_EQ(open_model(), 0);
    EXPECT_EQ(row(CATIA_VISU_STDFACE).options[CATIA_VISU_ISOSW], 10);
}

TEST_F(StandardsCopies, VisualisationOptionsFillTheirRowsFromTheirAreasInEitherFlavour)
{
    const std::vector<Visu_Option> options = {
        {"STDFACE ", {{"ISOSW   ", 3}, {"EDGETYP ", 2}}},
        {"STDBAD  ", {{"AUTOID  ", 1}, {"MASK    ", 2}}}, // stepped over, not stored
        {"STDSURF ", {{"HSAG    ", 2}, {"NSTEP   ", 1}, {"BOGUS   ", 1}}},
        {"STDVOL  ", {{"CPT     ", 99}, {"ISOTYP  ", 100000}}}, // past their areas: not stored
    };
    for (Catia4Flavour f : {CATIA4_WORKSTATION, CATIA4_MAINFRAME}) {
        SCOPED_TRACE(f);
        reset_catia_write_settings();
        debug_level = 19;
        progress_log.screen_on = 1;
        start_part_state.kind = f == CATIA4_MAINFRAME ? START_PART_MVS_MODEL : START_PART_MODEL;
        for (int r : {0, 1, 4, 5, 6, 7}) {
            for (int& o : row(r).options) o = 77;
        }
        const Bytes record = record_with(
            {{1, Bytes(8, 0)},
             {10384, visu_content({10, 20, 30, 40, 50}, {0.5, 2.25}, {7, 8}, options, f)}});
        std::fflush(stdout);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(read_visu_options_catia(record.data(), int(record.size())), 1);
        std::fflush(stdout);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(row(CATIA_VISU_STDFACE).options[CATIA_VISU_ISOSW], 30);
        EXPECT_EQ(row(CATIA_VISU_STDFACE).options[CATIA_VISU_EDGETYP], 8);
        EXPECT_DOUBLE_EQ(row(CATIA_VISU_STDSURF).reals[CATIA_VISU_HSAG], 2.25);
        EXPECT_DOUBLE_EQ(row(CATIA_VISU_STDSURF).reals[CATIA_VISU_STEP], 0.5);
        EXPECT_EQ(row(CATIA_VISU_STDVOL).options[CATIA_VISU_CPT], 77);
        EXPECT_EQ(row(CATIA_VISU_STDVOL).options[CATIA_VISU_ISOTYP], 77);
        EXPECT_EQ(row(CATIA_VISU_STDCPT).options[CATIA_VISU_AUTOID], 77);
        for (int r : {CATIA_VISU_STDFACE, CATIA_VISU_STDSKIN, CATIA_VISU_STDVOL})
            EXPECT_EQ(row(r).options[CATIA_VISU_DISPMODE], 0) << r;
        EXPECT_EQ(row(CATIA_VISU_STDSOL).options[CATIA_VISU_DISPMODE], 77);
        EXPECT_NE(out.find("Unrecognised visu option STDBAD  \n"), std::string::npos) << out;
        EXPECT_NE(out.find("Unrecognised visu sub_option BOGUS    for option STDSURF \n"),
                  std::string::npos);
        EXPECT_NE(out.find("Std option STDFACE  sub option ISOSW   \n"), std::string::npos);
    }
    start_part_state.kind = START_PART_NONE;
    progress_log.screen_on = 0;
}

TEST_F(StandardsCopies, ARecordWithoutOptionsOrWithDamagedOnesChangesNothingItCannotRead)
{
    for (int& o : row(CATIA_VISU_STDFACE).options) o = 5;
    const Bytes plain = record_with({{1, Bytes(8, 0)}, {2, Bytes(24, 1)}});
    EXPECT_EQ(read_visu_options_catia(plain.data(), int(plain.size())), 0);
    EXPECT_EQ(row(CATIA_VISU_STDFACE).options[CATIA_VISU_DISPMODE], 5);

    Bytes damaged =
        visu_content({1, 2, 3}, {}, {}, {{"STDFACE ", {{"ISOSW   ", 3}}}}, CATIA4_WORKSTATION);
    put_be32(damaged, 36 - 8, 0x7FFFFFFF); // options without end
    put_be32(damaged, 44 - 8, 0x7FFFFFF0); // a byte area past the sub-record
    Bytes record = record_with({{10384, damaged}});
    EXPECT_EQ(read_visu_options_catia(record.data(), int(record.size())), 1);
    EXPECT_EQ(row(CATIA_VISU_STDFACE).options[CATIA_VISU_ISOSW], 5);
    // A sub-record claiming more than its record holds is not one.
    put_be32(record, 16 + 4, 1000);
    EXPECT_EQ(read_visu_options_catia(record.data(), int(record.size())), 0);
}

} // namespace
