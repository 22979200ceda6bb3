// The bridge frame: kernel lists, the error and trace lines, the solid summary ids, the keyword
// table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/kernel_lists.h"
#include "parasolid/bridge/solid_summary_ids.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/settings.h"
#include "runtime/solid_summary.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/kernel/kernel_calls.h"

namespace {

// Drives the bridge's shared helpers one at a time and checks their results through what they
// leave behind: the journal of kernel calls, the text in the progress file or on the screen,
// ps_ifail and run_status. Much of that state is global, so the order of steps matters: a test
// empties the journal before the call it examines, clears injected faults after each row, and
// resets run_status between two runs that are judged separately.
class Frame : public Bridge_Test {};

// Reads a kernel integer list back as a vector: COLIST gives the length, then GTINLI copies that
// many values starting at position 1, since kernel lists do not count from 0. An empty list skips
// the copy and gives an empty vector.
std::vector<int> ints_of(int list)
{
    int n = 0, ifail = 0, one = 1;
    COLIST(&list, &n, &ifail);
    std::vector<int> values(static_cast<size_t>(n));
    if (n > 0) GTINLI(&list, &one, &n, values.data(), &ifail);
    return values;
}

TEST_F(Frame, ListsHoldTheValuesFromPositionOne)
{
    const std::vector<int> values = {5, -3, 9};
    int ints = 0, tags = 0;
    ASSERT_EQ(create_ps_int_list(values.data(), 3, &ints), 0);
    EXPECT_EQ(ints_of(ints), values);
    const std::vector<int> made = {kernel_calls::point(0, 0, 0), kernel_calls::point(1, 0, 0)};
    // Drops the lines written by the integer list and the two points, so that the CRLIST found
    // below can only be the one that opens the tag list.
    journal();
    ASSERT_EQ(create_ps_tag_list(made.data(), 2, &tags), 0);
    EXPECT_EQ(kernel_calls::tags_of(tags), made);
    const std::string calls = journal();
    EXPECT_TRUE(has(calls, "CRLIST(type=10003)")) << calls;
    EXPECT_TRUE(has(calls, "PTTGLI(list=" + std::to_string(tags) + ", position=1, count=2"))
        << calls;
    EXPECT_EQ(ps_ifail, 0);
}

TEST_F(Frame, AListThatCannotBeMadeIsReportedWithItsIfail)
{
    // A fault names the kernel call, the ifail it returns and, after the @, which call of that
    // name fails. The rows fail either the opening of the list or the filling of it, for both
    // kinds of list, because each stage has its own message.
    struct Case {
        const char* fault;
        bool tags;
        const char* message;
    } cases[] = {
        {"CRLIST=ifail:24@1", true, "Error 24 in opening list entity\n"},
        {"PTTGLI=ifail:23@1", true, "Error 23 in creating tag list entity\n"},
        {"CRLIST=ifail:21@1", false, "Error 21 in opening list entity\n"},
        {"PTINLI=ifail:20@1", false, "Error 20 in creating integer list entity\n"},
    };
    const int one[1] = {1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        int list = 0, result = 0;
        const std::string log = log_of([&] {
            result = c.tags ? create_ps_tag_list(one, 1, &list) : create_ps_int_list(one, 1, &list);
        });
        EXPECT_EQ(result, -1);
        EXPECT_EQ(log, c.message);
        // atoi stops at the @, so "CRLIST=ifail:24@1" gives 24, the same number the message shows.
        EXPECT_EQ(ps_ifail, std::atoi(std::strchr(c.fault, ':') + 1));
        // Without this a fault could still be set when the next row injects its own.
        kernel_clear_faults();
    }
}

TEST_F(Frame, EntityInputMismatchSetsTheReadStatus)
{
    int result = 0;
    EXPECT_EQ(log_of([&] { result = report_entity_input_mismatch(4, 3); }),
              "Error in entity input - 4 allocated, 3 input\n");
    // The mismatch is reported in three ways at once: the log line, the -1 for the caller, and
    // read_status for the run as a whole. write_status must stay untouched.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Frame, TraceLineOfAnEntityWrittenToTheKernel)
{
    struct Case {
        int map, tag, failed;
        const char* expected;
    } cases[] = {
        {1, 12, 0,
         "GCO_TAG_MAP [face] : ZID Id [5] HeId [7] PS Tag [12]\n"
         "INFO : gco id 5 CATIA id 7 Parasolids tag 12     ent type face\n"},
        {1, 0, 0, "GCO_TAG_MAP [face] : ZID Id [5] HeId [7] PS Tag [??]\n"},
        {1, -1, 0, "GCO_TAG_MAP [face] : ZID Id [5] HeId [7] PS Tag [??]\n"},
        {1, -1, 1,
         "GCO_TAG_MAP [face] : ZID Id [5] HeId [7] PS Tag [??]\n"
         "Error in Parasolids write on gco id 5 CATIA id 7 type face\n"},
        {0, 12, 0, "INFO : gco id 5 CATIA id 7 Parasolids tag 12     ent type face\n"},
        {0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        gco_tag_map = c.map;
        progress_log.info_on = 0; // the trace line forces its channel on for itself
        EXPECT_EQ(log_of([&] { log_gco_tag_map(5, 7, c.tag, c.failed, "face"); }), c.expected);
        EXPECT_EQ(progress_log.info_on, 0);
    }
}

TEST_F(Frame, ALabelThatFillsItsRoomIsPrintedEmpty)
{
    // With no terminator in its 20 characters the label cannot be printed as a string. The call
    // empties it in place, which is why the expected line has two blanks before the 3 and why the
    // first character is checked afterwards.
    std::memset(source_id_label, 'x', SOURCE_ID_LABEL_SIZE); // 20 characters, no end
    EXPECT_EQ(log_of([&] { log_gco_tag_map(2, 3, 4, 0, "edge"); }),
              "INFO : gco id 2  3 Parasolids tag 4     ent type edge\n");
    EXPECT_EQ(source_id_label[0], '\0');
    std::strcpy(source_id_label, "nineteen characters"); // 19 fit
    // Tag 4 is valid, yet failed is 1, so the error line replaces the INFO line.
    EXPECT_EQ(log_of([&] { log_gco_tag_map(2, 3, 4, 1, "edge"); }),
              "Error in Parasolids write on gco id 2 nineteen characters 3 type edge\n");
}

// Makes a header in which only the entity type varies; the caller owns it and releases it with
// free_entity_header.
GCO_Header* header(int type)
{
    return create_entity_header(600, type, 1, 0, 0, 0, 0);
}

TEST_F(Frame, GroupedFacesAttribute)
{
    GCO_Data slots[4] = {};
    GCO_Block block{slots, 4, 4, 0};
    for (GCO_Data& s : slots) s.he_id = -1;
    slots[1].attributes = create_attributes(0, 0); // a list without rows
    // The second argument is the number of rows that follow. The wanted row comes second, so a
    // search that looked only at the first row would miss it. The row of slot 3 differs in both
    // number and name, so this test does not tell which of them decides.
    slots[2].attributes = create_attributes(1900, 2, 1002, 'k', "COLOUR", 'i', 1, 5, 21117, 'k',
                                            "GROUPED", 'i', 1, 1);
    slots[3].attributes = create_attributes(1900, 1, 21116, 'k', "OTHER", 'i', 1, 1);
    EXPECT_EQ(has_grouped_faces_attribute(&block, 0), 0) << "no list";
    EXPECT_EQ(has_grouped_faces_attribute(&block, 1), 0) << "an empty list";
    EXPECT_EQ(has_grouped_faces_attribute(&block, 2), 1);
    EXPECT_EQ(has_grouped_faces_attribute(&block, 3), 0);
    EXPECT_EQ(has_grouped_faces_attribute(&block, 4), 0) << "outside the block";
    for (GCO_Data& s : slots)
        if (s.attributes) free_attributes(&s.attributes);
}

TEST_F(Frame, SummaryRecordsTakeTheFirstSlotOfTheirSolidKind)
{
    // Slots 0 to 3 share he_id 7, so kind and order decide: the brep record must pass over the
    // face and the CSG solid and stop at slot 2, not 3, while the CSG record takes slot 1. Slots 4
    // and 5 carry -1 to show that records with -1 do not pair up with them.
    const int types[] = {GCO_FACE, GCO_CSOL, GCO_BREP, GCO_BREP, GCO_CSOL, GCO_BREP};
    const int he_ids[] = {7, 7, 7, 7, -1, -1};
    GCO_Data slots[6] = {};
    for (int i = 0; i < 6; ++i) {
        slots[i].header = header(types[i]);
        slots[i].he_id = he_ids[i];
    }
    solid_outcomes = {};
    solid_outcomes.bsolids = {{1, 40, 0, 0, 7}, {1, 41, 0, 0, -1}, {1, 42, 0, 0, 99}};
    Csg_Outcome csg;
    csg.he_id = 7;
    solid_outcomes.csgs = {csg};
    csg.he_id = -1;
    csg.gco_id = 43;
    solid_outcomes.csgs.push_back(csg);
    refresh_solid_summary_ids(slots, 0);
    EXPECT_EQ(solid_outcomes.bsolids[0].gco_id, 40) << "an empty block changes nothing";
    refresh_solid_summary_ids(slots, 6);
    EXPECT_EQ(solid_outcomes.bsolids[0].gco_id, 2) << "the first brep solid, not the first slot";
    EXPECT_EQ(solid_outcomes.bsolids[1].gco_id, 41) << "a negative he_id is never matched";
    EXPECT_EQ(solid_outcomes.bsolids[2].gco_id, 42) << "no such slot";
    EXPECT_EQ(solid_outcomes.csgs[0].gco_id, 1);
    EXPECT_EQ(solid_outcomes.csgs[1].gco_id, 43);
    for (GCO_Data& s : slots) free_entity_header(&s.header);
    // solid_outcomes is global and the fixture does not empty it itself, so the records are
    // removed here.
    solid_outcomes = {};
}

// Each keyword through the settings pass reaches its setting.
TEST_F(Frame, KeywordsReachTheirSettings)
{
    // The first row holds the defaults. The last row gives both words of two pairs, and the later
    // one wins: NO_FIX_DEGEN then fix_degen ends at 1, CHECK then nocheck ends at 1.
    struct Case {
        std::vector<std::string> words;
        double scale;
        int pstrim, fix_degen, nocheck, map;
    } cases[] = {
        {{}, 1000, 0, 1, 1, 0},
        {{"scale", "2500"}, 2500, 0, 1, 1, 0},
        {{"SCALE", "0.5"}, 0.5, 0, 1, 1, 0},
        {{"pstrim", "no_fix_degen", "check"}, 1000, 1, 0, 0, 0},
        {{"PSTRIM", "NO_FIX_DEGEN", "fix_degen", "CHECK", "nocheck", "GCO_TAG_MAP"},
         1000,
         1,
         1,
         1,
         1},
    };
    for (const Case& c : cases) {
        std::vector<char*> words = {const_cast<char*>("prog")};
        for (const std::string& w : c.words) words.push_back(const_cast<char*>(w.c_str()));
        setup_run_settings(static_cast<int>(words.size()), words.data(), 1);
        EXPECT_EQ(scale_factor, c.scale);
        EXPECT_EQ(pstrim, c.pstrim);
        EXPECT_EQ(fix_degen, c.fix_degen);
        EXPECT_EQ(nocheck, c.nocheck);
        EXPECT_EQ(gco_tag_map, c.map);
    }
}

TEST_F(Frame, AScaleWithoutAGoodValue)
{
    char prog[] = "prog", scale[] = "scale", bad[] = "-2", pstrim_word[] = "pstrim";
    char* missing[] = {prog, scale};
    std::string screen = quillon_test::stdout_of([&] { setup_run_settings(2, missing, 1); });
    EXPECT_EQ(screen, "Error - Scale option specified but no value supplied\n");
    EXPECT_EQ(run_status.read_status, 1);
    // The missing value has set read_status; cleared here, the 0 expected at the end shows that an
    // invalid value, unlike a missing one, does not mark the run as failed.
    run_status = {0, 0};
    // A bad value is not taken: the word after it is still read as a keyword.
    char* invalid[] = {prog, scale, bad, pstrim_word};
    screen = quillon_test::stdout_of([&] { setup_run_settings(4, invalid, 1); });
    EXPECT_EQ(screen, "Error - Scale value invalid - -2\n");
    EXPECT_EQ(scale_factor, 1000);
    EXPECT_EQ(pstrim, 1);
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Frame, TheOptionTableLineOfTheTrace)
{
    // At the defaults the table gets no line at all, not one that says OFF.
    EXPECT_EQ(log_of(print_bridge_option_lines), "");
    gco_tag_map = 1;
    EXPECT_EQ(log_of(print_bridge_option_lines),
              "| gco_tag_map   | ON                 | GCO_TAG_MAP lines added to log   |\n");
}

} // namespace
