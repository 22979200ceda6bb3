// A model view of a new part read into a view_3d at the counter: centre and scale as NX keeps
// them, matrix rows 1 and 2, the XY clip, the perspective distance only for a perspective view,
// the Z clip from either query, the layer mask; the disclosure filter, the work view NX will
// not set, the queries without which no view is stored, and a block with no room left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/model_views/view_3d_reader.h"
#include "nx/read/views/model_views.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using namespace reader_base_test;
using quillon_test::Model;

// Rows X, Y, Z: the view looks along -X with Y to the right.
constexpr double ROTATED[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
// Three different values, so a swapped coordinate in the record's origin shows up in the checks.
constexpr double CENTRE[3] = {10, 20, 30};
constexpr double SCALE = 2.5;

// Each test starts from a new part holding one user-made view, "Mine", whose matrix, centre, scale
// and visible layers are known, and from a block whose next free slot is 1. Tests then change the
// view or inject a failing NX call, run read() and compare the record, the counter and the logged
// text. The counter passed in is the block's own num_ents, so a view the reader counts is also
// freed with the block.
class View3dReader : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        part_ = saved_part("views.prt");
        model_view_run_notes = Model_View_Run_Notes{};
        // The reader takes its room from this value, so it has to match the block the fixture
        // made; the test of a full block lowers it on purpose.
        nx_reader_state.initial_capacity = m_.block.max_ents;
        // With one slot counted, the first view read goes to slot 1 and moves the counter to 2,
        // which is why many checks below expect id 1.
        m_.block.num_ents = 1; // slot 0 holds the design
        Nx_Model_View_Spec spec;
        spec.name = "Mine";
        spec.matrix = ROTATED;
        // Layer numbers start at 1 and mask positions at 0: layers 1 and 3 turn up as flags 0 and
        // 2 of the mask.
        const int shown[] = {1, 3};
        spec.layers = shown;
        spec.layer_count = 2;
        ASSERT_EQ(nx_create_model_view(&spec, &view_), 0);
        // Centre and scale are no part of the creation spec, so they are set by the view's name
        // once it exists.
        ASSERT_EQ(uc6431("Mine", CENTRE, SCALE), 0);
    }

    // Read_view_3d_UG, or with the filter RD_view_3d_UG, on the view: its result.
    int read(int* counter, bool through_filter = false)
    {
        // A start value that none of the tests expects (they look for -1, 0 or a slot id), so a
        // call that never assigned its result could not pass.
        int result = -5;
        // The text is replaced at each read: checks on text_ after a second read see that read's
        // messages alone.
        text_ = messages([&] {
            result = through_filter ? RD_view_3d_UG(view_, "Mine", m_.slots(), counter)
                                    : Read_view_3d_UG(view_, "Mine", m_.slots(), counter);
        });
        return result;
    }

    // Valid for a slot that holds a view_3d; the id is the slot index the reader returned.
    GCO_View3d* record(int id) { return m_.record<GCO_View3d>(id); }

    tag_t part_ = NULL_TAG;
    tag_t view_ = NULL_TAG;
    Model m_{16};
    std::string text_;
};

TEST_F(View3dReader, CentreScaleMatrixRowsAndXyClipIntoTheNextSlotCountedOnce)
{
    const double clip[4] = {-5, 6, -7, 8};
    ASSERT_EQ(nx_set_view_xy_clip(view_, clip), 0);
    // A reference and not a copy: the reader's increment lands in the block itself. Here it starts
    // at 1, the read returns 1 as the slot used, and the counter ends at 2.
    int& counter = m_.block.num_ents; // the block frees what it counts
    EXPECT_EQ(read(&counter), 1);
    EXPECT_EQ(counter, 2);
    const GCO_Data& slot = m_.slot(1);
    // The slot keeps the NX tag of the view, which ties the stored entity back to its source
    // object.
    EXPECT_EQ(slot.he_id, static_cast<int>(view_));
    EXPECT_EQ(slot.tg_id, 0);
    ASSERT_NE(slot.header, nullptr);
    EXPECT_EQ(slot.header->entity_type, GCO_VIEW_3D);
    EXPECT_EQ(slot.header->layer_number, 0);
    EXPECT_EQ(slot.header->realm, 'm');
    EXPECT_EQ(slot.header->status, 'y');
    EXPECT_EQ(slot.header->visible, 'y');
    EXPECT_EQ(slot.header->usage, 'n');
    EXPECT_EQ(slot.relations, nullptr);
    const GCO_View3d* v = record(1);
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->name, "Mine");
    EXPECT_EQ(v->origin.x, 10);
    EXPECT_EQ(v->origin.y, 20);
    EXPECT_EQ(v->origin.z, 30);
    EXPECT_EQ(v->scale, SCALE);
    // xvec is the first row of ROTATED (0, 1, 0) and yvec the second (0, 0, 1). Reading columns
    // instead would give (0, 0, 1) and (1, 0, 0), so a transposed matrix fails here.
    EXPECT_EQ(v->xvec.x, 0);
    EXPECT_EQ(v->xvec.y, 1);
    EXPECT_EQ(v->xvec.z, 0);
    EXPECT_EQ(v->yvec.x, 0);
    EXPECT_EQ(v->yvec.y, 0);
    EXPECT_EQ(v->yvec.z, 1);
    EXPECT_EQ(v->autofit, 0);
    EXPECT_EQ(v->perspective, 0);
    EXPECT_EQ(v->pdist, 0);
    EXPECT_EQ(v->zclip, 0);
    // The clip array runs xmin, xmax, ymin, ymax; four different values tell a wrong order apart.
    EXPECT_EQ(v->xmin, -5);
    EXPECT_EQ(v->xmax, 6);
    EXPECT_EQ(v->ymin, -7);
    EXPECT_EQ(v->ymax, 8);
    tag_t work = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_work_view(&work), 0);
    EXPECT_EQ(work, view_) << "the view was made the work view";
}

TEST_F(View3dReader, OnlyAPerspectiveViewKeepsItsDistanceAndNoViewIsInPerspective)
{
    struct Case {
        int type;
        double distance;
        const char* faults;
        double pdist;
    };
    // The parallel view keeps 0, the perspective one its 350, and the third case has the same 350
    // in NX but a failing query, so the distance stays 0 and the view is still stored.
    const Case cases[] = {
        {NX_VIEW_PARALLEL, 0, "", 0},
        {NX_VIEW_PERSPECTIVE, 350, "", 350},
        {NX_VIEW_PERSPECTIVE, 350, "UF_VIEW_ask_perspective=ifail:947014@1", 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(nx_set_view_perspective(view_, c.type, c.distance), 0);
        // An injected fault would otherwise carry over into the next case; the view is set up
        // again first because all cases share it.
        nx_clear_faults();
        if (*c.faults != '\0') {
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        int& counter = m_.block.num_ents; // the block frees what it counts
        const int id = read(&counter);
        ASSERT_GT(id, 0);
        EXPECT_EQ(record(id)->pdist, c.pdist) << c.type << c.faults;
        // The flag stays 0 even where pdist is 350: the distance alone records the perspective.
        EXPECT_EQ(record(id)->perspective, 0) << c.type;
        EXPECT_EQ(has(text_, "ERROR : UF_VIEW_ask_perspective - "), *c.faults != '\0') << text_;
    }
}

TEST_F(View3dReader, ZClipActiveWhenNeitherPlaneIsOffFromEitherQueryNearFromTheSecond)
{
    struct Case {
        const char* name;
        int front_status;
        int back_status;
        const char* faults;
        int zclip;
    };
    // Only the OFF status counts as no clip, so a distance in front with an automatic back plane
    // is active. In the last two cases one of the two queries fails and the other must be enough
    // to give zclip 1 and both limits.
    const Case cases[] = {
        {"both off", NX_VIEW_CLIP_OFF, NX_VIEW_CLIP_OFF, "", 0},
        {"front off", NX_VIEW_CLIP_OFF, NX_VIEW_CLIP_AT_DISTANCE, "", 0},
        {"back off", NX_VIEW_CLIP_AT_DISTANCE, NX_VIEW_CLIP_OFF, "", 0},
        {"both on", NX_VIEW_CLIP_AT_DISTANCE, NX_VIEW_CLIP_AUTOMATIC, "", 1},
        {"by name only", NX_VIEW_CLIP_AT_DISTANCE, NX_VIEW_CLIP_AT_DISTANCE,
         "UF_VIEW_ask_Z_clip=ifail:947014@1", 1},
        {"by tag only", NX_VIEW_CLIP_AT_DISTANCE, NX_VIEW_CLIP_AT_DISTANCE, "uc6436=ifail:947014@1",
         1},
    };
    for (const Case& c : cases) {
        // The front plane's 50 becomes zmax and the back plane's -20 becomes zmin.
        ASSERT_EQ(uc6437("Mine", c.front_status, c.back_status, 50, -20), 0) << c.name;
        nx_clear_faults();
        if (*c.faults != '\0') {
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        int& counter = m_.block.num_ents; // the block frees what it counts
        const int id = read(&counter);
        ASSERT_GT(id, 0) << c.name;
        const GCO_View3d* v = record(id);
        EXPECT_EQ(v->zclip, c.zclip) << c.name;
        if (c.zclip == 1) {
            EXPECT_EQ(v->zmin, -20) << c.name;
            EXPECT_EQ(v->zmax, 50) << c.name;
        }
        // Each failing query has its own message, expected in its own case and absent in the
        // others.
        EXPECT_EQ(has(text_, "Error 947014 from uc6436 ( view zclip)\n"),
                  std::string(c.name) == "by tag only")
            << c.name << text_;
        EXPECT_EQ(has(text_, "ERROR : UF_VIEW_ask_Z_clip - "),
                  std::string(c.name) == "by name only")
            << c.name;
    }
}

// The layer flags the slot's mask rows hold, one vector per row.
std::vector<std::vector<int>> masks_of(const GCO_Data& slot)
{
    std::vector<std::vector<int>> masks;
    // A slot without attributes gives an empty list, which is how a view stored without a mask is
    // recognised.
    for (int i = 0; slot.attributes != nullptr && i < slot.attributes->count; ++i) {
        const GCO_Attribute& row = slot.attributes->rows[i];
        if (row.code != KW_GCO_VIEW_3D_LAYMASK) continue;
        std::vector<int> flags;
        for (int k = 0; k < row.nvalues; ++k) flags.push_back(row.values[k].i);
        masks.push_back(flags);
    }
    return masks;
}

TEST_F(View3dReader, TheViewsLayerFlagsAsOneMaskOf256ValuesNoneWhenNxCannotGiveThem)
{
    progress_log.debug_on = 1;
    int& counter = m_.block.num_ents; // the block frees what it counts
    const int id = read(&counter);
    ASSERT_GT(id, 0);
    const std::vector<std::vector<int>> masks = masks_of(m_.slot(id));
    // Exactly one row, with a flag for each of the 256 layers and not just for the two that are
    // visible.
    ASSERT_EQ(masks.size(), 1u);
    ASSERT_EQ(masks[0].size(), 256u);
    EXPECT_EQ(masks[0][0], 1);
    EXPECT_EQ(masks[0][1], 0);
    EXPECT_EQ(masks[0][2], 1);
    EXPECT_EQ(masks[0][255], 0);
    EXPECT_TRUE(has(text_, "INFO : Layer mask added for view 1 'Mine'\n1 0 1 0 0 0 0 0 0 0\n"))
        << text_;
    // Ten values a line: the 26th and last line holds layers 251 to 256.
    EXPECT_TRUE(has(text_, "\n0 0 0 0 0 0\n")) << text_;

    // The @1 fault hits the first uc6446 call after the injection, so the successful read above
    // does not use it up.
    ASSERT_EQ(nx_inject_faults("uc6446=ifail:947014@1"), 0);
    const int second = read(&counter);
    // The failure costs the view its mask but not its slot: the second read still returns a new,
    // higher id.
    ASSERT_GT(second, id);
    EXPECT_TRUE(masks_of(m_.slot(second)).empty());
    EXPECT_TRUE(has(text_, "Error 947014 from uc6446 (layer mask) view Mine\n")) << text_;
}

TEST_F(View3dReader, TheDisclosureFilterLeavesOutAnUnpublishedViewWithoutASlot)
{
    auto* object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(view_));
    ASSERT_NE(object, nullptr);
    // Turns on the Begin and End trace lines that show below which of the two readers was entered.
    addin_options.run.print_routine = 1;
    struct Case {
        int filter;
        int published; // -1: no attribute
        bool read;
    };
    // The cases share one view object, so the one that needs the attribute absent with the filter
    // on has to come before any case that sets it.
    for (const Case c :
         {Case{1, -1, false}, Case{1, 0, false}, Case{1, 1, true}, Case{0, -1, true}}) {
        addin_options.view.pfd_views_filter = c.filter;
        // A value of -1 makes no call and leaves the object as the earlier cases left it.
        if (c.published >= 0) object->SetBooleanUserAttribute("NX_Disclosure", c.published == 1);
        int& counter = m_.block.num_ents; // the block frees what it counts
        const int before = counter;
        const int result = read(&counter, true);
        EXPECT_TRUE(has(text_, "DEBG : Begin RD_view_3d_UG\n"));
        EXPECT_TRUE(has(text_, "DEBG : End RD_view_3d_UG [0]\n")) << "whatever the result";
        if (!c.read) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(counter, before);
            // A view filtered out returns 0, not -1, and its slot is untouched, so the next view
            // can take the same index.
            EXPECT_EQ(m_.slot(before).header, nullptr);
            EXPECT_FALSE(has(text_, "Begin Read_view_3d_UG"));
            continue;
        }
        EXPECT_EQ(result, before) << c.filter << c.published;
        EXPECT_EQ(counter, result + 1);
        EXPECT_TRUE(has(text_, "DEBG : End Read_view_3d_UG [" + std::to_string(result) + "]\n"));
    }
}

TEST_F(View3dReader, AWorkViewNxRefusesTwiceOrAMissingCentreOrMatrixStoresNothing)
{
    progress_log.debug_on = 1;
    // Refused once: the displayed view is tried, then NX takes it.
    ASSERT_EQ(uc6449("Top"), 0);
    // A fault on the first call alone: the second attempt, after the displayed view was changed,
    // succeeds and the view is read into slot 1 as usual.
    ASSERT_EQ(nx_inject_faults("uc6449=ifail:947014@1"), 0);
    int& counter = m_.block.num_ents; // the block frees what it counts
    EXPECT_EQ(read(&counter), 1);
    EXPECT_TRUE(has(text_, "INFO : Unable to change work view to 'Mine', attempting alt method\n"))
        << text_;
    EXPECT_TRUE(has(text_, "INFO : Alt method worked, work view set to 'Mine'\n")) << text_;
    struct Case {
        const char* faults;
        const char* line; // "" none
    };
    // The trailing + keeps uc6449 failing on later calls too, so the second attempt is refused as
    // well. In the second case the work view query fails with 947014 and the message must carry
    // the 947015 of uc6449.
    const Case cases[] = {
        {"uc6449=ifail:947014@1+",
         "ERROR: 947014 from uc6449 (changing work view after 'make_displayed_view') view [Mine] "
         "will be skipped\n"},
        {"UF_VIEW_ask_work_view=ifail:947014@1;uc6449=ifail:947015@1+",
         "ERROR: 947015 from uc6449 (changing work view after 'make_displayed_view') view [Mine] "
         "will be skipped\n"},
        {"uc6430=ifail:947014@1", ""},
        {"uc6433=ifail:947014@1", ""},
    };
    addin_options.run.print_routine = 1;
    for (const Case& c : cases) {
        // Faults go first, since one that is still refusing uc6449 would also refuse the test's
        // own change to "Top" on the next line. That change leaves another view as the work view,
        // so the reader has to switch to "Mine" in each case.
        nx_clear_faults();
        ASSERT_EQ(uc6449("Top"), 0);
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        const int before = counter;
        EXPECT_EQ(read(&counter), -1) << c.faults;
        EXPECT_EQ(counter, before) << c.faults;
        EXPECT_EQ(m_.slot(before).header, nullptr) << c.faults;
        EXPECT_TRUE(has(text_, c.line)) << c.faults << text_;
        EXPECT_TRUE(has(text_, "DEBG : End Read_view_3d_UG [-1]\n")) << c.faults;
    }
}

TEST_F(View3dReader, AnXyClipNxCannotGiveLeavesTheRecordsOwnLimits)
{
    progress_log.debug_on = 1;
    ASSERT_EQ(nx_inject_faults("UF_VIEW_ask_xy_clip=ifail:947014@1"), 0);
    int& counter = m_.block.num_ents; // the block frees what it counts
    const int id = read(&counter);
    ASSERT_EQ(id, 1);
    EXPECT_TRUE(has(text_, "XY CLIP Mine irc 947014\n")) << text_;
    const GCO_View3d* v = record(id);
    // The four limits keep the value the new record was given; the failed query does not stop the
    // view from being stored.
    EXPECT_EQ(v->xmin, -1000);
    EXPECT_EQ(v->xmax, -1000);
    EXPECT_EQ(v->ymin, -1000);
    EXPECT_EQ(v->ymax, -1000);
}

TEST_F(View3dReader, NoRoomLeftInTheBlockIsAnErrorNothingWrittenNothingAsked)
{
    int& counter = m_.block.num_ents; // the block frees what it counts
    // Lowers the limit rather than filling the block: with capacity 1 and the counter at 1, slot 1
    // is the first that no longer fits.
    nx_reader_state.initial_capacity = counter;
    std::string journal;
    int result = 0;
    journal = journal_of([&] { result = read(&counter); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(counter, 1);
    EXPECT_EQ(m_.slot(1).header, nullptr);
    EXPECT_TRUE(
        has(text_, "ERROR : No room in the entity block for Read_view_3d_UG (view gco id 1)\n"))
        << text_;
    // A full block marks the whole read as failed, besides returning -1 for this view.
    EXPECT_EQ(run_status.read_status, RUN_STATUS_FAILED);
    // The room check comes before the NX queries, so the journal holds no uc6430 call.
    EXPECT_FALSE(has(journal, "uc6430")) << journal;
}

TEST_F(View3dReader, NoRecordOrNoHeaderStoresNothingAndKeepsNothing)
{
    // The record and its name are the first two allocations, the header the third.
    for (long allowed : {0L, 2L}) {
        int& counter = m_.block.num_ents;
        gco_fail_allocations_after(allowed);
        const int result = read(&counter);
        // Lifts the limit straight after the read, so that it cannot fail allocations made by the
        // checks or the next round.
        gco_fail_allocations_after(-1);
        EXPECT_EQ(result, -1) << allowed;
        EXPECT_EQ(counter, 1) << allowed;
        EXPECT_EQ(m_.slot(1).header, nullptr) << allowed;
        // No entity may stay on the uncounted slot: the block frees by its count and would not
        // reach it.
        EXPECT_EQ(m_.slot(1).entity, nullptr) << allowed;
    }
}

TEST_F(View3dReader, TheCycleOfAPartsViewsNowReadsThemIntoViewEntities)
{
    // The view cycle calls its readers through this table, so the default set is put in place
    // before read_3d_views runs.
    nx_model_view_readers = default_model_view_readers();
    // Leaves the standard views out, so the user-made view is the only one counted and the counter
    // goes from 1 to 2.
    addin_options.view.ignore_std_views = 1;
    int& counter = m_.block.num_ents; // the block frees what it counts
    text_ = messages([&] { EXPECT_EQ(read_3d_views(part_, m_.slots(), &counter), 0); });
    EXPECT_EQ(counter, 2) << text_;
    EXPECT_STREQ(record(1)->name, "Mine");
    EXPECT_FALSE(has(text_, "not available")) << text_;
}

} // namespace
