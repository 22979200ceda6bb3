// The component tree passes: re-keying, colouring and blanking match a part occurrence by the
// absolute value of its DITTO_ID at every depth, say it at the top level only, stop below a
// blanked occurrence alone, do nothing without components, and keep what was done when the
// class interface throws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_session.h"
#include "tests/nx/write/assemblies/occurrence_fixture.h"

namespace {

using occurrence_test::Occurrence_Test;
using writer_test::has;

// The tests run the component tree passes over the assembly of the shared fixture and look for
// their traces in the tg_id of the gco slots, the display properties of the occurrences, the
// messages and the journal. For a match, open_assembly must come first to supply the occurrences,
// key then writes a gco id on an occurrence, add_dittos makes the slot of that id, and the id list
// handed to the pass chooses which dittos it acts on. The remaining tests call the
// single-occurrence functions directly, with bad tags or injected faults.
class OccurrenceTree : public Occurrence_Test {};

TEST_F(OccurrenceTree, ReKeyingReachesANestedDittoAndSaysOnlyTheTopLevel)
{
    open_assembly();
    // Stored as -17 on C1. The pass takes the absolute value 17, finds it in the list and writes
    // C1's tag into slot 17; the nested occurrence reaches slot 5 in the same way.
    key(c1_, 17);
    key(nested_, 5);
    key(c3_, 8); // a ditto not in the list
    // Makes slots 0 to 17, with dittos at 5, 8 and 17 and points between them, so that a gco id is
    // also its slot index.
    add_dittos({5, 8, 17});
    const int ids[] = {5, 17};
    std::string out =
        messages([&] { EXPECT_EQ(reset_assembly_occ_tg_ids(1, &block_, 2, ids), 0); });
    EXPECT_EQ(slot(17).tg_id, static_cast<int>(c1_));
    EXPECT_EQ(slot(5).tg_id, static_cast<int>(nested_));
    EXPECT_EQ(slot(8).tg_id, GCO_ID_NONE) << "not in the list";
    EXPECT_TRUE(has(out, "INFO : Processing Assembly from Node 'a' (3 child components) \n"))
        << out;
    EXPECT_TRUE(has(out, "tg_id reset for gco id 17]\n")) << out;
    EXPECT_FALSE(has(out, "tg_id reset for gco id 5]")) << "a nested match is not said";
    // One level below the root: four blanks of indentation, the occurrence's instance named.
    const std::string nested_line = "     :     Child 'B_IN_S' Tag " + std::to_string(nested_) +
                                    " Instance (" +
                                    std::to_string(UF_ASSEM_ask_inst_of_part_occ(nested_)) + ")";
    EXPECT_TRUE(has(out, nested_line)) << out;
    EXPECT_TRUE(has(out, "\n>>>>>>>>>>>>>\n")) << out;
}

TEST_F(OccurrenceTree, APartWithoutComponentsIsLeftAloneByEveryPass)
{
    // Slot 1 is a ditto and is in the list, so the lack of components is what keeps its tg_id
    // unset.
    add_dittos({1});
    const int ids[] = {1};
    const std::string out = messages([&] {
        EXPECT_EQ(reset_assembly_occ_tg_ids(part_, &block_, 1, ids), 0);
        EXPECT_EQ(cycle_and_colour_assembly_occs(slots(), ids, 1), 0);
        EXPECT_EQ(cycle_and_blank_assembly_occs(part_, ids, 1), 0);
    });
    EXPECT_EQ(slot(1).tg_id, GCO_ID_NONE);
    EXPECT_FALSE(has(out, "Processing Assembly")) << out;
}

TEST_F(OccurrenceTree, AnOccurrenceKeyedWithoutTheMinusIsMatchedAlike)
{
    open_assembly();
    // Written directly because key would negate the id. The absolute value of 17 and of -17 is the
    // same, so both forms lead to slot 17.
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(c3_, DITTO_ID_TITLE, UF_ATTR_NOT_ARRAY, 17, 1), 0);
    add_dittos({17});
    const int ids[] = {17};
    reset_assembly_occ_tg_ids(1, &block_, 1, ids);
    EXPECT_EQ(slot(17).tg_id, static_cast<int>(c3_));
}

TEST_F(OccurrenceTree, BlankingStopsBelowABlankedOccurrenceOnly)
{
    struct Case {
        const char* what;
        std::vector<int> ids;
        bool c2_blanked, nested_blanked;
    };
    // Both cases key C2 with 9 and its child with 5. With {9, 5} the walk blanks C2 and turns
    // back, so the child keeps its own status although it is listed; with {5} C2 does not match,
    // and the walk goes on down to the child.
    const Case cases[] = {
        {"the sub-assembly blanked: its child is never examined", {9, 5}, true, false},
        {"the sub-assembly not in the list: its child is still visited", {5}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open_assembly();
        key(c2_, 9);
        key(nested_, 5);
        add_dittos({5, 9});
        nx_journal_clear();
        const std::string out = messages([&] {
            EXPECT_EQ(cycle_and_blank_assembly_occs(assembly_, c.ids.data(),
                                                    static_cast<int>(c.ids.size())),
                      0);
        });
        EXPECT_EQ(blank_of(c2_), c.c2_blanked ? UF_OBJ_BLANKED : UF_OBJ_NOT_BLANKED);
        EXPECT_EQ(blank_of(nested_), c.nested_blanked ? UF_OBJ_BLANKED : UF_OBJ_NOT_BLANKED);
        // C1 has no key, so neither list can reach it.
        EXPECT_EQ(blank_of(c1_), UF_OBJ_NOT_BLANKED);
        EXPECT_EQ(has(out, "has been BLANKED in the assembly]"), c.c2_blanked) << out;
        // The child's line in the messages is the sign that it was visited, which its blank status
        // alone would not show.
        EXPECT_EQ(has(out, "Child 'B_IN_S'"), !c.c2_blanked) << out;
        EXPECT_TRUE(has(out, "INFO : Processing Assembly from Node 'a (3 child components) \n"));
        EXPECT_TRUE(has(nx_journal_text(), "NXOpen::ModelingView::FitAfterShowOrHide"));
        // Undoes the round. The assembly is closed so that the next open starts from the written
        // files without the blanking, and the block is freed and then emptied so that add_dittos
        // numbers its slots from 0 again.
        UF_PART_close_all();
        free_gco_block(&block_);
        block_ = GCO_Block{};
    }
}

TEST_F(OccurrenceTree, ColouringSetsTheMappedColourAndTheSpecificColourSwitch)
{
    open_assembly();
    key(c1_, 17);
    key(nested_, 5);
    key(c3_, 8);
    add_dittos({5, 8, 17});
    // The colour belongs to the ditto's slot and not to the occurrence: 12 on slot 17 must arrive
    // at C1, and 31 on slot 5 at the nested occurrence.
    ASSERT_EQ(add_colour_attribute(slots(), 17, NX_COLOUR_KIND_NX, 12), 0);
    ASSERT_EQ(add_colour_attribute(slots(), 5, NX_COLOUR_KIND_NX, 31), 0);
    // 8 has no COLOUR: matched all the same, but nothing to set.
    const int before = colour_of(c3_);
    const int ids[] = {5, 8, 17};
    nx_journal_clear();
    const std::string out = messages([&] { cycle_and_colour_assembly_occs(slots(), ids, 3); });
    EXPECT_EQ(colour_of(c1_), 12);
    EXPECT_EQ(colour_of(nested_), 31);
    EXPECT_EQ(colour_of(c3_), before);
    EXPECT_TRUE(has(out, "INFO : Ditto 17 (tag " + std::to_string(c1_) +
                             ") 'D17' Type (63, 1) has instance colour (12) set OK\n"))
        << out;
    EXPECT_TRUE(has(out, "Type (63 1) has been coloured in the assembly]")) << out;
    const std::string journal = nx_journal_text();
    // The colour alone is not enough: the switch for a specific colour must have been set as well,
    // and the journal is where that can be seen.
    EXPECT_TRUE(has(journal, "NXOpen::Assemblies::AssembliesGeneralPropertiesBuilder::"
                             "SetSpecificColor(specific=1"))
        << journal;
}

TEST_F(OccurrenceTree, AColourIsNotSetWithoutADittoAColourOrAnOccurrence)
{
    open_assembly();
    // Slots 0 to 4, with dittos at 3 and 4. Each call below fails on one condition: slot 4 has a
    // negative colour, slot 2 a good colour but is a point, and slot 3 is a ditto with a good
    // colour but for a while a negative he_id.
    add_dittos({3, 4});
    ASSERT_EQ(add_colour_attribute(slots(), 3, NX_COLOUR_KIND_NX, 12), 0);
    ASSERT_EQ(add_colour_attribute(slots(), 4, NX_COLOUR_KIND_NX, -1), 0);
    ASSERT_EQ(add_colour_attribute(slots(), 2, NX_COLOUR_KIND_NX, 12), 0); // a point
    const int before = colour_of(c1_);
    EXPECT_EQ(set_ditto_occ_colour_ug(slots(), 4, c1_), 0) << "a negative colour";
    EXPECT_EQ(set_ditto_occ_colour_ug(slots(), 2, c1_), 0) << "no ditto";
    slot(3).he_id = -1;
    EXPECT_EQ(set_ditto_occ_colour_ug(slots(), 3, c1_), 0) << "a negative he_id";
    EXPECT_EQ(colour_of(c1_), before);
    // Put back so that the last call gets past the he_id check and is stopped by the zero
    // occurrence tag alone. That case is reported, yet still returns 0.
    slot(3).he_id = 3;
    const std::string out = messages([&] { EXPECT_EQ(set_ditto_occ_colour_ug(slots(), 3, 0), 0); });
    EXPECT_TRUE(has(out, "INFO : Ditto 3 (0) 'D3' Type (0, 0)  has instance colour (12) set, but "
                         "tg_id invalid\n"))
        << out;
}

TEST_F(OccurrenceTree, AnExceptionEndsTheWalkKeepingWhatWasDone)
{
    open_assembly();
    key(c1_, 17);
    key(nested_, 5);
    add_dittos({5, 17});
    const int ids[] = {5, 17};
    // The root's children are asked first, then C1's: that second ask throws.
    ASSERT_EQ(nx_inject_faults("NXOpen::Assemblies::Component::GetChildren=ifail:947014@2"), 0);
    testing::internal::CaptureStdout();
    // The exception does not leave the pass, and the return value is 0 as after a full walk; the
    // message is what tells that the walk was cut short.
    EXPECT_EQ(reset_assembly_occ_tg_ids(1, &block_, 2, ids), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    nx_clear_faults();
    // C1 is matched before its children are asked for, so its slot is already filled when the
    // exception comes. The nested occurrence sits under C2, which the walk would have visited
    // later.
    EXPECT_EQ(slot(17).tg_id, static_cast<int>(c1_)) << "done before the exception";
    EXPECT_EQ(slot(5).tg_id, GCO_ID_NONE) << "never reached";
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'reset_assembly_occ_tg_ids' - Message : Not "
                         "found Code : 947014\n"))
        << out;
}

TEST_F(OccurrenceTree, TheDittoIdOfAnOccurrence)
{
    open_assembly();
    key(c1_, 17);
    // The right title and the text 17, but as a string: the lookup asks for title and type
    // together, so this must not count as an id.
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(c2_, DITTO_ID_TITLE, UF_ATTR_NOT_ARRAY, "17", 1),
              0);
    struct Case {
        const char* what;
        tag_t occurrence;
        const char* faults;
        int expected;
    };
    // 0 stands for no usable id and -1 for attributes that could not be read. A failure of the
    // earlier question, whether the attribute exists at all, gives 0 like an occurrence without a
    // key.
    const Case cases[] = {
        {"-17 reads 17", c1_, nullptr, 17},
        {"no DITTO_ID", c3_, nullptr, 0},
        {"a DITTO_ID that is no integer", c2_, nullptr, 0},
        {"the attributes cannot be read", c1_, "UF_ATTR_ask_part_attrs=ifail:947024@1", -1},
        {"the attribute cannot be asked", c1_,
         "UF_ATTR_has_user_attribute_with_title_and_type=ifail:947024@1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.faults != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        EXPECT_EQ(ask_occ_ditto_id(c.occurrence), c.expected);
        // Runs after the cases without a fault too, so nothing armed in one round can reach the
        // next.
        nx_clear_faults();
    }
}

TEST_F(OccurrenceTree, HidingInTheWorkViewKeepsTheOccurrenceFromIt)
{
    open_assembly();
    nx_journal_clear();
    // The null view tag stands for the work view.
    EXPECT_EQ(hide_instance_in_view(NULL_TAG, c2_), 0);
    EXPECT_TRUE(has(nx_journal_text(), "NXOpen::AssemblyManager::CreateHideComponentBuilder"));
    EXPECT_EQ(blank_of(c2_), UF_OBJ_NOT_BLANKED) << "hidden in the view, not blanked";
    testing::internal::CaptureStdout();
    // A tag without an object makes the class interface throw; the function catches that, prints
    // the message and still returns 0.
    EXPECT_EQ(hide_instance_in_view(NULL_TAG, 0xFFFFFF), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has(out, "ERROR : Exception thown in 'hide_instance_in_view' Message : ")) << out;
}

TEST_F(OccurrenceTree, RoutineTracingFramesEachPass)
{
    open_assembly();
    // No occurrence is keyed, so the passes walk the tree without a match; the framing lines must
    // appear all the same.
    add_dittos({1});
    const int ids[] = {1};
    nx_write_settings.dev_debug = 1;
    const std::string out = messages([&] {
        reset_assembly_occ_tg_ids(1, &block_, 1, ids);
        cycle_and_colour_assembly_occs(slots(), ids, 1);
        cycle_and_blank_assembly_occs(assembly_, ids, 1);
        hide_assembly_occ(c1_);
    });
    // The setting is global and outlives the test, so it is switched off before the checks, or
    // later tests would have tracing lines in their output.
    nx_write_settings.dev_debug = 0;
    for (const char* line :
         {"DEBG : Begin reset_assembly_occ_tg_ids\n", "DEBG : End reset_assembly_occ_tg_ids [0]\n",
          "DEBG : Begin cycle_and_colour_assembly_occs\n",
          "DEBG : End cycle_and_colour_assembly_occs [0]\n",
          "DEBG : Begin cycle_and_blank_assembly_occs(int)\n", "DEBG : Begin hide_assembly_occ\n",
          "DEBG : End hide_assembly_occ [0]\n"})
        EXPECT_TRUE(has(out, line)) << line << out;
    EXPECT_FALSE(has(out, "DEBG : End cycle_and_blank_assembly_occs")) << "only its beginning";
}

TEST_F(OccurrenceTree, AnOccurrenceThatCannotBeBlankedIsReported)
{
    open_assembly();
    testing::internal::CaptureStdout();
    // As with hiding in a view, the failure shows in the printed text and not in the return value.
    EXPECT_EQ(hide_assembly_occ(0xFFFFFF), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'hide_assembly_occ' for inst tag " +
                             std::to_string(0xFFFFFF) + " Message : "))
        << out;
    // The code printed is that of the exception, here the status for a null argument, although the
    // tag passed in is not zero.
    EXPECT_TRUE(has(out, " Code : " + std::to_string(NX_status_null_argument) + "\n")) << out;
}

} // namespace
