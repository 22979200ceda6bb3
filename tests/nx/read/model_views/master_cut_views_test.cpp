// A master-cut section view's copy body read as B-rep shown in the view, labelled with the
// view's name and on the last read target's layer, the read targets hidden there; views that
// are no master-cut section left alone; a full block, a missing master cut and NX exceptions;
// the part left as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/bodies/ps_bodies.h"
#include "nx/read/model_views/model_view_sections.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/view_visibility.h"
#include "platform/nx/core/section_symbol.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_body_features.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/model_views/view_slot_test.h"

namespace {

using solid_test::has;
using solid_test::occurrences;

// The two layers differ and neither is 0, so the layer found on a cut body tells which target gave
// it, and 0 tells that no target did.
constexpr int LAYER_A = 3, LAYER_B = 7;
constexpr const char* VIEW_NAME = "SECT";

// The fixture holds two cubes and one view. Targets must be read before the view's slot is added,
// because the helpers tell a target from a cut body by its slot: targets lie below view_slot_, cut
// bodies above it. run then makes the tested call and keeps its log and standard output for the
// checks.
class Master_Cut_Views_Test : public view_slot_test::View_Slot_Test {
protected:
    void SetUp() override
    {
        View_Slot_Test::SetUp();
        cube_a_ = cube(0, 0, 0, 100, 100, 100);
        cube_b_ = cube(200, 0, 0, 100, 100, 100);
        Nx_Model_View_Spec spec;
        spec.name = VIEW_NAME;
        ASSERT_EQ(nx_create_model_view(&spec, &view_), 0);
    }

    void TearDown() override { View_Slot_Test::TearDown(); }

    // The body read as B-rep; its brep slot put on the layer.
    int read_body(tag_t body, int layer)
    {
        int merge = 0;
        // The count before the read limits the search below to the slots this body added, so a
        // target read earlier is not found again.
        const int first = block_.num_ents;
        EXPECT_EQ(RD_ps_solid_UG(body, 0, slots(), block_.max_ents, &block_.num_ents, &merge, 0),
                  0);
        for (int id = first; id < block_.num_ents; ++id)
            if (slot(id).header != nullptr && slot(id).header->entity_type == GCO_BREP) {
                // The layer is written into the header after the read, so a test chooses it
                // without changing the body in the part.
                slot(id).header->layer_number = layer;
                return id;
            }
        // ASSERT macros need a function that returns void, so the failure is recorded and the
        // caller gets -1.
        ADD_FAILURE() << "no brep read";
        return -1;
    }

    // The master cut of the targets at z = 50 (the half below kept).
    void master_cut(std::vector<tag_t> targets)
    {
        Nx_Master_Cut_Spec spec;
        spec.view = view_;
        // The order of the targets is kept and it counts: with cube_a_ before cube_b_, and both
        // read, the cut body takes the layer of cube_b_.
        spec.targets = targets.data();
        spec.target_count = static_cast<int>(targets.size());
        spec.plane_origin[2] = 50;
        tag_t cut = NULL_TAG;
        ASSERT_EQ(nx_create_master_cut_section(&spec, &cut), 0);
    }

    // The view's slot at the count, as the model view reader leaves it.
    void add_view_slot()
    {
        // add counts the new slot and the decrement below takes that back. With 5 slots filled,
        // the view goes into slot 5 and the count is 5 again, so the count equals view_slot_ until
        // the tested call raises it.
        view_slot_ = add(GCO_VIEW_3D, create_view_3d(GCO_MODE_EMPTY));
        slot(view_slot_).he_id = static_cast<int>(view_);
        --block_.num_ents; // the count stays at the view's slot until someone commits it
    }

    int run()
    {
        // The start value is neither of the results the tests expect, 0 and -1, so a result that
        // was never assigned cannot pass for one of them.
        int result = -2;
        out_.clear();
        log_ = messages([&] {
            // Standard output is caught apart from the message log, because the tests look for
            // exception text in the first and for ordinary messages in the second. GoogleTest
            // holds one capture of stdout at a time, so it is ended within the same lambda.
            testing::internal::CaptureStdout();
            result = get_section_view_data(view_, slots(), &block_.num_ents);
            out_ = testing::internal::GetCapturedStdout();
        });
        return result;
    }

    // The search starts behind the view's slot, which leaves out the targets read before it. Slots
    // without a header are passed over, and open solids count as well as B-reps. If the view was
    // not committed, the count still equals view_slot_ and the list is empty.
    std::vector<int> breps_after_view() const
    {
        std::vector<int> ids;
        for (int id = view_slot_ + 1; id < block_.num_ents; ++id) {
            const GCO_Data& s = block_.gco_data[id];
            if (s.header != nullptr &&
                (s.header->entity_type == GCO_BREP || s.header->entity_type == GCO_OPEN_SOLID))
                ids.push_back(id);
        }
        return ids;
    }
    int state(int id) { return get_3d_view_vis_state(slots(), id, view_slot_); }
    std::string tag_text(int id)
    {
        // A failed lookup gives an empty string, so a missing tag shows as a mismatch with the
        // view's name.
        char text[64] = "";
        return get_tag_attribute(slots(), id, text, sizeof text) == 0 ? text : "";
    }
    static std::vector<std::string> marks()
    {
        // Equal lists before and after a run mean that a mark set by the run is gone again and
        // that the older marks are still there.
        return NXOpen::Session::GetSession()->UndoMarkNames();
    }
    int part_bodies() const
    {
        int n = 0;
        // NULL_TAG both starts the cycle and ends it, so the tag has to begin at NULL_TAG for each
        // count.
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, UF_solid_type, &t) == 0 && t != NULL_TAG) ++n;
        return n;
    }

    tag_t cube_a_ = NULL_TAG, cube_b_ = NULL_TAG, view_ = NULL_TAG;
    std::string out_, log_;
};

TEST_F(Master_Cut_Views_Test, TheCutBodyIsShownOnTheSecondTargetsLayerAndBothTargetsAreHidden)
{
    const int a = read_body(cube_a_, LAYER_A);
    const int b = read_body(cube_b_, LAYER_B);
    // Both targets are read by now, and cube_b_ comes last, so LAYER_B is the layer expected on
    // the cut.
    master_cut({cube_a_, cube_b_});
    add_view_slot();
    const int bodies_before = part_bodies();
    const std::vector<std::string> marks_before = marks();
    ASSERT_EQ(run(), 0) << out_ << log_;
    EXPECT_EQ(out_, "");
    const std::vector<int> cut = breps_after_view();
    ASSERT_FALSE(cut.empty()) << log_ << out_;
    EXPECT_GT(block_.num_ents, view_slot_ + 1); // the view committed, the B-rep after it
    for (const int id : cut) {
        EXPECT_EQ(slot(id).header->layer_number, LAYER_B) << id;
        EXPECT_EQ(tag_text(id), VIEW_NAME) << id;
        EXPECT_EQ(state(id), VIEW_VIS_VIEW_DEPENDENT) << id;
    }
    EXPECT_EQ(state(a), VIEW_VIS_HIDDEN);
    EXPECT_EQ(state(b), VIEW_VIS_HIDDEN);
    EXPECT_EQ(state(view_slot_), VIEW_VIS_NO_STATE);
    // The mark "Start" was undone: the part and the session's marks as before.
    EXPECT_EQ(marks(), marks_before);
    EXPECT_EQ(part_bodies(), bodies_before);
    EXPECT_TRUE(has(log_, "INFO :No. of Target bodies before section Cut = 2")) << log_;
}

TEST_F(Master_Cut_Views_Test, ATargetNotReadIsNotHiddenAndLeavesTheLayer)
{
    // Each case says which targets are in the block, and with them the layer the cut body should
    // get. The feature in the part is the same for all three.
    struct Case {
        const char* what;
        bool read_a, read_b;
        int layer;
    } cases[] = {
        {"second not read: the first's layer", true, false, LAYER_A},
        {"first not read: the second's layer", false, true, LAYER_B},
        {"none read: layer 0, the cut still read", false, false, 0},
    };
    // The cut is made once, before the loop. fresh_block renews the entity block only, so each
    // case meets the same part with other targets read.
    master_cut({cube_a_, cube_b_});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_block();
        const int a = c.read_a ? read_body(cube_a_, LAYER_A) : -1;
        const int b = c.read_b ? read_body(cube_b_, LAYER_B) : -1;
        add_view_slot();
        ASSERT_EQ(run(), 0) << out_;
        const std::vector<int> cut = breps_after_view();
        ASSERT_FALSE(cut.empty());
        for (const int id : cut) EXPECT_EQ(slot(id).header->layer_number, c.layer) << id;
        // Each slot below the view is checked, not just the B-reps, so a state set on any other
        // entity would show. A target that was not read has -1 here, which no slot number equals.
        for (int id = 0; id < view_slot_; ++id)
            EXPECT_EQ(state(id), id == a || id == b ? VIEW_VIS_HIDDEN : VIEW_VIS_NO_STATE) << id;
    }
}

TEST_F(Master_Cut_Views_Test, AViewThatIsNoMasterCutSectionIsLeftAlone)
{
    read_body(cube_a_, LAYER_A);
    // A lightweight section whose view lists "SECTION VIEW INPUT" with its own name as value.
    auto* sections =
        NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->PmiLightweightSections();
    NXOpen::Annotations::LightweightSectionBuilder* builder =
        sections->CreateLightweightSectionBuilder(nullptr);
    builder->SetViewName("OTHER");
    builder->SetNormal({0, 0, 1});
    builder->SetListingLabel(nx::SECTION_LISTING_INPUT);
    builder->Commit();
    builder->Destroy();
    tag_t other = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("OTHER", &other), 0);
    // The list takes both tags before the loop changes view_, so the first pass uses the fixture's
    // plain view and the second the lightweight section's view.
    for (const tag_t view : {view_, other}) {
        view_ = view;
        add_view_slot();
        const int count = block_.num_ents;
        const std::vector<std::string> before = marks();
        ASSERT_EQ(run(), 0);
        // The count still stands at the view's own slot, so the call has neither committed the
        // view nor added anything behind it.
        EXPECT_EQ(block_.num_ents, count);
        EXPECT_EQ(out_, "");
        EXPECT_EQ(marks(), before);
        ++block_.num_ents; // the next case's view after this one
    }
}

TEST_F(Master_Cut_Views_Test, AFullBlockReadsNoCutAndHidesNothing)
{
    const int a = read_body(cube_a_, LAYER_A);
    master_cut({cube_a_});
    add_view_slot();
    // The capacity is a number of slots, not the last index. With the view in slot 4 it becomes 5,
    // so the view fits and the first entity of the cut would not.
    nx_reader_state.initial_capacity = view_slot_ + 1; // room for the view alone
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(block_.num_ents, view_slot_ + 1);
    EXPECT_TRUE(has(log_, "ERROR : No room in the entity block for get_section_view_data (view "
                          "gco id " +
                              std::to_string(view_slot_) + ")"))
        << log_;
    // The call itself returns 0 when room runs out; the failure reaches the caller through the
    // read status and the log.
    EXPECT_NE(run_status.read_status, 0);
    EXPECT_EQ(state(a), VIEW_VIS_NO_STATE);
}

TEST_F(Master_Cut_Views_Test, TracingFramesTheRunAndAnExceptionIsWrittenOnStandardOutput)
{
    read_body(cube_a_, LAYER_A);
    master_cut({cube_a_});
    add_view_slot();
    nx_reader_environment.routine_tracing = true;
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(has(log_, "DEBG : Begin get_section_view_data\n")) << log_;
    EXPECT_TRUE(has(log_, "DEBG : End get_section_view_data [0]\n")) << log_;
    nx_reader_environment.routine_tracing = false;

    struct Case {
        const char* what;
        // The number after @ picks the call that fails. The first FindObject is the one for the
        // master cut and the second the one for the copy body, so a change in the order of these
        // lookups would need new numbers here.
        const char* faults;
    } cases[] = {
        {"the master cut not found",
         "NXOpen::Features::FeatureCollection::FindObject=ifail:947002@1"},
        {"the copy body not found",
         "NXOpen::Features::FeatureCollection::FindObject=ifail:947002@2"},
        {"no targets", "NXOpen::Features::MasterCutBuilder::TargetComponents=ifail:947002@1"},
    };
    const int bodies = part_bodies();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_block();
        read_body(cube_a_, LAYER_A);
        add_view_slot();
        const std::vector<std::string> before = marks();
        // The faults are set only after the target and the view's slot are ready, so calls made by
        // the preparation do not use up the count. They are cleared straight after the run, before
        // the part is queried again.
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        EXPECT_EQ(run(), 0);
        nx_clear_faults();
        // rfind with start position 0 can match only at the beginning, so this checks that the
        // output starts with the message.
        EXPECT_EQ(out_.rfind("ERROR : Exception thrown in 'get_section_view_data' for tag " +
                                 std::to_string(view_) + " Message : ",
                             0),
                  0u)
            << out_;
        EXPECT_TRUE(has(out_, " Code : 947002\n")) << out_;
        EXPECT_EQ(breps_after_view().size(), 0u);
        EXPECT_EQ(marks(), before);
        EXPECT_EQ(part_bodies(), bodies);
    }
}

TEST_F(Master_Cut_Views_Test, FailingQueriesLeaveTheTargetShown)
{
    struct Case {
        const char* what;
        const char* faults;
        const char* line;
        // Tells the two failures apart: without a cut body there is nothing to read, while a
        // target of unknown type costs only its layer and its hiding.
        bool cut_read;
    } cases[] = {
        {"no cut body: nothing read", "UF_MODL_ask_feat_body=ifail:947002@1",
         "ERROR : UF_MODL_ask_feat_body for CutBodyCopy feature - ", false},
        // The target passed over: the cut read on layer 0.
        {"the target's type unknown", "UF_OBJ_ask_type_and_subtype=ifail:947002@1",
         "ERROR : UF_OBJ_ask_type_and_subtype for Target Component tag - ", true},
    };
    master_cut({cube_a_});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_block();
        const int a = read_body(cube_a_, LAYER_A);
        add_view_slot();
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        EXPECT_EQ(run(), 0);
        nx_clear_faults();
        EXPECT_TRUE(has(log_, c.line)) << log_;
        EXPECT_EQ(state(a), VIEW_VIS_NO_STATE);
        const std::vector<int> cut = breps_after_view();
        EXPECT_EQ(!cut.empty(), c.cut_read);
        // The target was put on LAYER_A, so 0 shows that its layer was not taken over.
        for (const int id : cut) EXPECT_EQ(slot(id).header->layer_number, 0) << id;
    }
}

TEST_F(Master_Cut_Views_Test, AViewWhoseMasterCutIsNotFoundAnswersMinusOne)
{
    read_body(cube_a_, LAYER_A);
    master_cut({cube_a_});
    // The cut feature is named after the view: renamed, the view's cut is no longer found.
    ASSERT_EQ(UF_OBJ_set_name(view_, "RENAMED"), 0);
    add_view_slot();
    nx_reader_environment.routine_tracing = true;
    const std::vector<std::string> before = marks();
    EXPECT_EQ(run(), -1);
    EXPECT_TRUE(has(log_, "DEBG : End get_section_view_data [-1]\n")) << log_;
    // The count has not moved past the view's slot, so on this way out the view is not committed,
    // unlike in the case of a full block.
    EXPECT_EQ(block_.num_ents, view_slot_);
    EXPECT_EQ(marks(), before); // the mark undone on this way out too
}

} // namespace
