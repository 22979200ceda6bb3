// The phases of read_ug_part one at a time: the block's capacity bands, the name a part opens
// under, the entry's settings (named reference sets, smart, NOSHOW), the solids pass, the 3D view
// pass's start, translucency as OPACITY, the display part put back in NX, and the clean-up that
// ends NX only after a complete batch read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/output_prep.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "nx/read/driver/part_session.h"
#include "nx/read/driver/read_driver_steps.h"
#include "nx/read/features/feature_suppression.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/nx/read/driver/read_driver_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

namespace {

using read_driver_test::has;

// The factor is 100 below 100, then 10 from 100, 5 from 2000, 4 from 10000, 3 from 25000, 2 from
// 50000 and 1 from 100000. An estimate of zero or less is treated as 1 and gives 100.
TEST(ReadDriverCapacity, EstimateTimesTheFactorOfItsBand)
{
    struct Case {
        long long estimate, capacity;
    };
    // The pairs sit on both sides of each limit. The factor applies to the whole estimate, so
    // capacity can fall as the estimate grows: 99 gives 9900 but 100 gives 1000.
    const Case cases[] = {
        {-1, 100},        {0, 100},         {1, 100},        {99, 9900},      {100, 1000},
        {150, 1500},      {1999, 19990},    {2000, 10000},   {9999, 49995},   {10000, 40000},
        {24999, 99996},   {25000, 75000},   {49999, 149997}, {50000, 100000}, {99999, 199998},
        {100000, 100000}, {250000, 250000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nx_read_block_capacity(c.estimate), c.capacity) << c.estimate;
}

TEST(ReadDriverNames, PrtAddedUnlessTheNameEndsInJtOrPrtOfAnyCase)
{
    const char* cases[][2] = {{"/d/a", "/d/a.prt"},         {"/d/a.JT", "/d/a.JT.prt"},
                              {"/d/a.jt", "/d/a.jt"},       {"/d/a.PRT", "/d/a.PRT"},
                              {"/d/a.Prt", "/d/a.Prt"},     {"/d/a.prt", "/d/a.prt"},
                              {"/d/a.x_t", "/d/a.x_t.prt"}, {"", ".prt"}};
    for (const auto& c : cases) EXPECT_EQ(nx_read_opened_name(c[0]), c[1]) << c[0];
}

// Lets one phase run without the whole read: the NX side is made with real bodies and views, and
// the block side from bare slots that carry only what the phase looks at.
class ReadDriverPhases : public read_driver_test::Read_Driver_Test {
protected:
    // A solid block body of the work part (edges in metres).
    tag_t solid_block(double x)
    {
        // The kernel makes a cube of 0.01 m with its corner at x on the X axis, and NX then wraps
        // the kernel body in an object of the work part. Bodies at x = 0 and x = 1 do not touch.
        const double corner[3] = {x, 0, 0}, xa[3] = {1, 0, 0}, ya[3] = {0, 1, 0};
        const double lengths[3] = {0.01, 0.01, 0.01};
        int kernel_body = 0;
        EXPECT_EQ(kernel_make_block(corner, xa, ya, lengths, &kernel_body), 0);
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel_body), &body), 0);
        return body;
    }

    // A slot of the type at the end of the block (he_id given, usage given).
    int add_slot(int type, int he_id, char usage = 'n')
    {
        // The block starts without slots and grows by eight when it is missing or full, so tests
        // keep ids and look slots up again.
        if (block_.gco_data == nullptr || block_.num_ents >= block_.max_ents) {
            EXPECT_EQ(expand_gco_block(&block_, 8), 0);
        }
        // The first slot added gets id 0. Tests put the GCO_DESIGN slot there, and their own slots
        // start at 1.
        const int id = block_.num_ents++;
        block_.gco_data[id].header =
            create_entity_header(GCO_HEADER_FULL, type, 1, 'm', 'y', 'y', usage);
        block_.gco_data[id].he_id = he_id;
        return id;
    }
};

// begin_nx_read takes the first name as the top reference set, lists them all, empties the option
// and switches ref_set on, though it was 0 before.
TEST_F(ReadDriverPhases, NamedReferenceSetsGiveTheFirstAsTopAndTurnRefSetOn)
{
    addin_options.assembly.ref_sets = {"A", "B"};
    addin_options.assembly.ref_set = 0;
    Nx_Read_Run run;
    const std::string log = messages([&] { begin_nx_read(&run); });
    EXPECT_EQ(run.top_refset, "A");
    EXPECT_TRUE(addin_options.assembly.ref_sets.empty());
    EXPECT_EQ(addin_options.assembly.ref_set, 1);
    EXPECT_TRUE(has(log, "INFO : Named reference sets are :\n    'A'\n    'B'\n")) << log;

    Nx_Read_Run again; // the list is used up: a second read has none
    begin_nx_read(&again);
    EXPECT_EQ(again.top_refset, "None");
}

// The registry is process-wide and outlives a read, so begin_nx_read has to empty it; otherwise
// the entries of one part would be found while the next is read.
TEST_F(ReadDriverPhases, APartsReadStartsWithNoMirrorSetsOfAnEarlierPart)
{
    Mirror_Set_Entry earlier;
    earlier.set = 4242;
    mirror_set_registry.push_back(earlier);
    Nx_Read_Run run;
    begin_nx_read(&run);
    EXPECT_TRUE(mirror_set_registry.empty());
}

// Smart needs reference sets, so the entry changes the user's setting and says so. The change
// stays in the options, which is why the second start has nothing to warn about.
TEST_F(ReadDriverPhases, SmartWithoutRefSetWarnsTwiceAndTurnsItOn)
{
    catia4_driver_settings.smart = 1;
    addin_options.assembly.ref_set = 0;
    Nx_Read_Run run;
    std::string log = messages([&] { begin_nx_read(&run); });
    EXPECT_EQ(addin_options.assembly.ref_set, 1);
    EXPECT_TRUE(has(log, "WARNING : Reference set option HAS to be on when smart\n"
                         "WARNING : Reference set option is now in operation\n"))
        << log;
    log = messages([&] { begin_nx_read(&run); }); // ref_set on already: no warning
    EXPECT_FALSE(has(log, "WARNING")) << log;
}

// Old state is planted first, one solid and one view name, so that the empty checks below prove a
// reset and not merely a fresh process.
TEST_F(ReadDriverPhases, EntryResetsTheStateAndReadBlankAdmitsBlankedObjects)
{
    nx_reader_state.solids.push_back(Solid_Req{5, 0, 1});
    nx_reader_state.default_view_name = "OLD";
    addin_options.assembly.read_blank = 1;
    Nx_Read_Run run;
    begin_nx_read(&run);
    EXPECT_TRUE(nx_reader_state.solids.empty());
    EXPECT_TRUE(nx_reader_state.default_view_name.empty());
    EXPECT_EQ(noshow_option, 1);
}

// A blanked body is not dropped from the table: it stays listed with required 0, so the table has
// an entry for each body of the part.
TEST_F(ReadDriverPhases, SolidsPassListsEveryBodyWithWhetherItIsReadAndCountsEveryObject)
{
    const tag_t part = new_part("s.prt");
    const tag_t shown = solid_block(0);
    const tag_t blanked = solid_block(1);
    ASSERT_EQ(UF_OBJ_set_blank_status(blanked, UF_OBJ_BLANKED), 0);
    point(0, 0, 0);
    Nx_Read_Run run;
    run.part = part;
    // A start value other than zero shows that the pass adds its count to the estimate instead of
    // replacing it.
    run.estimate = 10;
    face_split_diags = 1; // ugdiags: a line per object
    progress_log.debug_on = 1;
    const std::string log = messages([&] { ASSERT_TRUE(run_nx_solids_pass(&run)); });
    EXPECT_TRUE(has(log, "Object " + std::to_string(shown) + " ('') is type 70, subtype 0\n"))
        << log;
    EXPECT_EQ(run.estimate, 23); // 10, three objects and the new part's views, layout and fonts
    ASSERT_EQ(nx_reader_state.solids.size(), 2u);
    EXPECT_EQ(nx_reader_state.solids[0].tag, shown);
    EXPECT_EQ(nx_reader_state.solids[0].required, 1);
    // A body of the part itself is no occurrence: it has no prototype, its iocc entry is 0 and the
    // occurrence count stays at 0.
    EXPECT_EQ(nx_reader_state.solids[0].sol_occ, NULL_TAG);
    EXPECT_EQ(nx_reader_state.solids[1].tag, blanked);
    EXPECT_EQ(nx_reader_state.solids[1].required, 0);
    EXPECT_EQ(nx_reader_state.iocc, (std::vector<char>{0, 0}));
    EXPECT_EQ(nx_reader_state.num_occurrences, 0);
}

TEST_F(ReadDriverPhases, SolidThatIsNotAliveIsNotRead)
{
    const tag_t part = new_part("s.prt");
    const tag_t body = solid_block(0);
    // From the first call on, the status question answers 1 for any object, which the pass does
    // not take as alive.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_status=answer:1@1+"), 0);
    Nx_Read_Run run;
    run.part = part;
    const std::string log = messages([&] { ASSERT_TRUE(run_nx_solids_pass(&run)); });
    // As with a blanked body, the entry stays in the table and only its required flag is cleared.
    ASSERT_EQ(nx_reader_state.solids.size(), 1u);
    EXPECT_EQ(nx_reader_state.solids[0].required, 0);
    EXPECT_TRUE(has(log, "INFO : solid tag " + std::to_string(body) + " has status = 1\n")) << log;
}

// The pass returns false when the read is to stop there, and true when the next phase should
// follow.
TEST_F(ReadDriverPhases, AssemblyScriptEndsTheReadAndAScriptNeverNamedIsAnError)
{
    // Without a root occurrence the list stays empty and the read falls through.
    const tag_t part = new_part("s.prt");
    addin_options.assembly.assy_script = 1;
    Nx_Read_Run run;
    run.part = part;
    EXPECT_TRUE(run_nx_solids_pass(&run));
    EXPECT_EQ(run_status.read_status, 0);
    // With a listed pair the script is written in place of the read; no script file was named,
    // so the run reports the error, never an empty read as success.
    nx_reader_state.valid_refsets.push_back(Valid_Refset{"MODEL", "a.prt", 0, 0});
    EXPECT_FALSE(run_nx_solids_pass(&run));
    // The result stays 0 although the script failed, so read_status is what tells the error from
    // success.
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run_status.read_status, 1);
}

// The pass asks NX for the translucency of the tag in he_id and decides by the type of the slot.
// One translucent point can therefore stand behind the B-rep, the open solid, the face and the
// point slot alike.
TEST_F(ReadDriverPhases, TranslucencyBecomesOpacityOnBrepsOpenSolidsAndFacesOnly)
{
    new_part("t.prt");
    const tag_t clear = point(0, 0, 0), misty = point(1, 0, 0);
    ASSERT_EQ(UF_OBJ_set_translucency(misty, 30), 0);
    add_slot(GCO_DESIGN, 10);
    const int brep = add_slot(GCO_BREP, static_cast<int>(misty));
    const int open = add_slot(GCO_OPEN_SOLID, static_cast<int>(misty));
    const int face = add_slot(GCO_FACE, static_cast<int>(misty));
    const int opaque = add_slot(GCO_BREP, static_cast<int>(clear));
    const int other = add_slot(GCO_POINT, static_cast<int>(misty));
    // A he_id of -1 marks a slot that stands for no NX object any more, so there is nothing to ask
    // about and it gets no row.
    const int retired = add_slot(GCO_BREP, -1);
    add_nx_translucency_attributes(&block_);
    // Material properties share a code range: the row's code is the base plus the number of the
    // property.
    const int code = GCO_MATERIAL_PROPERTY_BASE + GCO_OPACITY;
    for (int id : {brep, open, face}) {
        SCOPED_TRACE(id);
        const GCO_Attribute* a = row(id, code);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->unknown, 'k');
        ASSERT_EQ(a->nvalues, 2);
        EXPECT_EQ(a->values[0].d, 100.0);
        // Translucency is a percentage and opacity a fraction: 30 gives 1 - 30/100 = 0.7.
        EXPECT_DOUBLE_EQ(a->values[1].d, 0.7);
    }
    for (int id : {opaque, other, retired}) EXPECT_EQ(row(id, code), nullptr) << id;
}

// The pass looks for the first 3D view slot that counts as a model view and works from there; when
// there is none it does nothing.
TEST_F(ReadDriverPhases, ViewPassStartsAtTheFirstModelViewAfterSlotZero)
{
    add_slot(GCO_DESIGN, 10);
    // The type is right, but the usage 'g' rules the slot out. The slot added later has the
    // default 'n' and is taken.
    add_slot(GCO_VIEW_3D, 1, 'g'); // not a model view
    std::string log = messages([&] { read_nx_3d_view_passes(&block_); });
    EXPECT_FALSE(has(log, "INFO : Processing top level views\n")) << log;
    add_slot(GCO_VIEW_3D, 2);
    progress_log.debug_on = 1;
    log = messages([&] { read_nx_3d_view_passes(&block_); });
    EXPECT_TRUE(has(log, "INFO : Processing top level views\n")) << log;
    // Slot 0 is the design and slot 1 the view passed over, so the start is 2 of 3 slots.
    EXPECT_TRUE(has(log, "     : Num ents = 3, v_start = 2\n")) << log;
    EXPECT_FALSE(has(log, "Total Model Extents")) << log; // no section views
}

// The box starts inside out, with its minimum at 100000 and its maximum at -100000, so that any
// real point would replace both. The lone point slot does not count towards it, since only B-reps
// and dittos do.
TEST_F(ReadDriverPhases, ModelExtentsWithoutBrepsOrDittosKeepTheResetBox)
{
    add_slot(GCO_DESIGN, 10);
    add_slot(GCO_POINT, 3);
    // The extents are worked out only for section views; with this at 0 the step would be skipped.
    nx_reader_state.num_section_views = 1;
    progress_log.debug_on = 1;
    const std::string log = messages([&] { read_nx_3d_view_passes(&block_); });
    EXPECT_TRUE(has(log, "INFO : Total Model Extents \n")) << log;
    EXPECT_EQ(nx_reader_state.extents_min[0], 100000);
    EXPECT_EQ(nx_reader_state.extents_max[2], -100000);
}

// In internal mode NX belongs to the session the reader was called from, so the part that was read
// must be the displayed one again at the end.
TEST_F(ReadDriverPhases, InternalModePutsTheInputPartBackOnDisplay)
{
    const tag_t input = new_part("in.prt");
    const tag_t other = new_part("other.prt");
    // Another part is put on display first, as reading components may do; otherwise the check
    // would pass without any call.
    ASSERT_EQ(UF_PART_set_display_part(other), 0);
    addin_options.run.internal_mode = 1;
    Nx_Read_Run run;
    run.part = input;
    add_slot(GCO_DESIGN, 10);
    finish_nx_pmi(&run, &block_);
    EXPECT_EQ(UF_PART_ask_display_part(), input);

    addin_options.run.internal_mode = 0; // batch: the display is left as it is
    ASSERT_EQ(UF_PART_set_display_part(other), 0);
    finish_nx_pmi(&run, &block_);
    EXPECT_EQ(UF_PART_ask_display_part(), other);
}

// NX may be ended only when the read is complete and the run is not internal. An incomplete read
// leaves it running in batch as well.
TEST_F(ReadDriverPhases, NxEndsOnlyAfterACompleteBatchRead)
{
    struct Case {
        bool complete;
        int internal;
        bool running_after;
    };
    // The case that ends NX comes last, so the earlier ones share one session.
    const Case cases[] = {{false, 0, true}, {true, 1, true}, {true, 0, false}};
    const std::string audit = path("audit.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.complete) + " " + std::to_string(c.internal));
        if (!nx_started()) {
            Nx_Start_Options options;
            options.ignore_environment = true;
            ASSERT_EQ(nx_start(&options), 0);
        }
        new_part("e" + std::to_string(c.internal) + std::to_string(c.complete) + ".prt");
        // Set before begin_nx_read, which opens the audit file named by this variable; end_nx_read
        // closes it, so each case opens it anew.
        setenv("KW_FEATURE_AUDIT_FILE", audit.c_str(), 1);
        Nx_Read_Run run;
        begin_nx_read(&run);
        EXPECT_NE(feature_audit_file, nullptr);
        // The state is filled by hand so that the clean-up has something to empty, whether the
        // read was complete or not.
        nx_reader_state.solids.push_back(Solid_Req{5, 0, 1});
        nx_reader_state.valid_refsets.push_back(Valid_Refset{"MODEL", "a.prt", 0, 0});
        addin_options.run.internal_mode = c.internal;
        add_slot(GCO_DESIGN, 10);
        const std::string log = messages([&] { end_nx_read(&run, &block_, c.complete); });
        EXPECT_EQ(nx_started(), c.running_after);
        EXPECT_EQ(has(log, "INFO : Terminating NX\n"), !c.running_after) << log;
        EXPECT_TRUE(nx_reader_state.solids.empty());
        EXPECT_TRUE(nx_reader_state.valid_refsets.empty());
        EXPECT_EQ(feature_audit_file, nullptr);
        // Parts can be closed only while NX runs; after the last case there is no session left to
        // ask.
        if (nx_started()) UF_PART_close_all();
    }
    // No memory handed out by NX may be outstanding after the three rounds, including the one that
    // ended the session.
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// With dittos off, the structure must be flattened after the read: each ditto is replaced by
// placed copies of its detail's members.
TEST_F(ReadDriverPhases, FlatReadExplodesItsDittosAndKeepsTheBlocksMode)
{
    ditto = 0;
    addin_options.assembly.ref_set = 0;
    // The mode is set to a known value because the explosion must leave it as it was for the steps
    // that follow.
    block_.block_mode = GCO_BLOCK_NX;
    add_slot(GCO_DESIGN, 10);
    const int detail = add_slot(GCO_DETAIL, 1);
    // The detail has no members, so exploding it adds nothing and simply removes the ditto.
    block_.gco_data[detail].entity = create_detail(GCO_DETAIL_MEMBERS, 0, nullptr);
    // Nine numbers of the axes, here unrotated, then the shift (5, 0, 0).
    const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
    const int placed = add_slot(GCO_DITTO, 2);
    block_.gco_data[placed].entity = create_ditto(GCO_DITTO_FULL, detail, 1.0, placement);
    Nx_Read_Run run;
    EXPECT_TRUE(explode_nx_flat_details(&run, &block_));
    EXPECT_EQ(block_.block_mode, GCO_BLOCK_NX);
    for (int id = 0; id < block_.num_ents; ++id) {
        // The explosion may leave slots without a header, and these must be passed over before the
        // type is read.
        if (block_.gco_data[id].header != nullptr) {
            EXPECT_NE(block_.gco_data[id].header->entity_type, GCO_DITTO) << id;
        }
    }

    // A ditto of a slot that is no detail: the explosion fails and so does the read.
    const int stray = add_slot(GCO_DITTO, 3);
    // The ditto points at slot 0, which is the design and no detail.
    block_.gco_data[stray].entity = create_ditto(GCO_DITTO_FULL, 0, 1.0, placement);
    const std::string log = messages([&] { EXPECT_FALSE(explode_nx_flat_details(&run, &block_)); });
    EXPECT_TRUE(has(log, "ERROR : failure to explode structure \n")) << log;
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run_status.read_status, 1);
}

// Each solid is given as tag, prototype and required flag. For each entry in promos the pass
// counts the solids whose own tag is that prototype; unless there is exactly one, the first solid
// still required with that prototype loses its flag.
TEST_F(ReadDriverPhases, PromotedPrototypeNotExactlyOnceInTheTableLosesItsFirstReadOccurrence)
{
    struct Case {
        std::vector<Solid_Req> solids;
        std::vector<tag_t> promos;
        std::vector<int> required_after;
    };
    const Case cases[] = {
        // The prototype is not in the table itself: its first required occurrence goes.
        {{{100, 7, 1}, {101, 7, 1}}, {7}, {0, 1}},
        // Met through two occurrences: listed twice, both go.
        {{{100, 7, 1}, {101, 7, 1}}, {7, 7}, {0, 0}},
        // An occurrence already not required is passed over.
        {{{100, 7, 0}, {101, 7, 1}}, {7}, {0, 0}},
        // The prototype is one solid of the table: nothing changes.
        {{{7, 0, 1}, {100, 7, 1}}, {7}, {1, 1}},
    };
    // An empty part gives the pass no solids of its own to add, so the table keeps the planted
    // entries in their order.
    const tag_t part = new_part("empty.prt");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        reset_nx_reader_state();
        nx_reader_state.solids = c.solids;
        // iocc runs parallel to solids, so it must have the same length.
        nx_reader_state.iocc.assign(c.solids.size(), 1);
        nx_reader_state.promos = c.promos;
        Nx_Read_Run run;
        run.part = part;
        ASSERT_TRUE(run_nx_solids_pass(&run));
        ASSERT_EQ(nx_reader_state.solids.size(), c.required_after.size());
        for (size_t i = 0; i < c.required_after.size(); ++i)
            EXPECT_EQ(nx_reader_state.solids[i].required, c.required_after[i]) << i;
    }
}

// A drawing member view cannot serve for reading the model, so Top takes its place as the work
// view, while the old one is remembered by name and tag to be put back later.
TEST_F(ReadDriverPhases, WorkViewThatIsNoModelViewIsReplacedByTop)
{
    new_part("v.prt");
    Nx_Model_View_Spec sheet, top;
    sheet.name = "SHEET1";
    sheet.type = NX_VIEW_TYPE_DRAWING_MEMBER;
    tag_t sheet_view = NULL_TAG, top_view = NULL_TAG, layout = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&sheet, &sheet_view), 0);
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("Top", &top_view), 0); // a new part's
    const tag_t views[] = {sheet_view, top_view};
    // The layout holds both views and makes the sheet view the work view; Top has to be in it to
    // be able to take over.
    ASSERT_EQ(nx_create_layout("L1", views, 2, sheet_view, &layout), 0);
    ASSERT_EQ(nx_set_customer_default("UG_viewFittingOption", "1"), 0);
    nx_reader_state.view_fitting = -1; // a process reads it once: unset it for this test
    addin_options.view.read_pmi = PMI_READ_RENDERED;
    Nx_Read_Run run;
    run.this_part = path("v.prt");
    set_up_nx_display_part(&run);
    EXPECT_EQ(nx_reader_state.default_view_name, "SHEET1");
    EXPECT_EQ(nx_reader_state.default_view_tag, sheet_view);
    char work[UF_OBJ_NAME_BUFSIZE] = "";
    // uc6448 writes the name of the current work view into the buffer, so this asks NX itself and
    // not the reader's state.
    ASSERT_EQ(uc6448(work), 0);
    EXPECT_STREQ(work, "Top");
    EXPECT_EQ(nx_reader_state.view_fitting, 1); // read while it was unset
}

// No view answers to the name Top here, so the set-up has to go through the display state before
// it asks for Top.
TEST_F(ReadDriverPhases, WithoutATopViewTheDisplayIsSetToModellingAndTopAskedFor)
{
    new_part("v.prt");
    Nx_Model_View_Spec sheet;
    sheet.name = "SHEET1";
    sheet.type = NX_VIEW_TYPE_DRAWING_MEMBER;
    tag_t view = NULL_TAG, layout = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&sheet, &view), 0);
    ASSERT_EQ(nx_create_layout("L2", &view, 1, view, &layout), 0);
    tag_t top = NULL_TAG; // a new part's Top given another name
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("Top", &top), 0);
    ASSERT_EQ(UF_VIEW_rename(top, "Plan"), 0);
    addin_options.view.read_views = 1;
    // Cleared after the preparations, so that the calls found below were made by the set-up alone.
    nx_journal_clear();
    Nx_Read_Run run;
    run.this_part = path("v.prt");
    set_up_nx_display_part(&run);
    const std::string journal = nx_journal_text();
    EXPECT_TRUE(has(journal, "uc6449")) << journal;
    EXPECT_TRUE(has(journal, "UF_DRAW_set_display_state")) << journal;
    EXPECT_EQ(nx_reader_state.default_view_name, "SHEET1"); // still the view to put back
}

// The work view is replaced only when it is no model view: FRONT stays although Top is in the same
// layout.
TEST_F(ReadDriverPhases, ModelWorkViewIsKeptAndViewsAreLeftAloneWithoutPmiOrViews)
{
    new_part("v.prt");
    Nx_Model_View_Spec front;
    front.name = "FRONT";
    tag_t front_view = NULL_TAG, top_view = NULL_TAG, layout = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&front, &front_view), 0);
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("Top", &top_view), 0); // a new part's
    const tag_t views[] = {front_view, top_view};
    ASSERT_EQ(nx_create_layout("L1", views, 2, front_view, &layout), 0);
    Nx_Read_Run run;
    run.this_part = path("v.prt");
    set_up_nx_display_part(&run); // neither read_pmi nor read_views
    // Without PMI or views to read, the work view is not even recorded, so there is nothing to put
    // back later.
    EXPECT_TRUE(nx_reader_state.default_view_name.empty());
    addin_options.view.read_views = 1;
    set_up_nx_display_part(&run);
    EXPECT_EQ(nx_reader_state.default_view_name, "FRONT");
    char work[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6448(work), 0);
    EXPECT_STREQ(work, "FRONT");
}

// A failed count and an empty one must not be confused: both yield no entities, but only the empty
// one may turn into a drawings-only read.
TEST_F(ReadDriverPhases, CountThatFailsIsAnErrorEvenWhenDrawingsAreRead)
{
    new_part("p.prt");
    const tag_t first = point(0, 0, 0);
    point(1, 0, 0);
    draft = DRAFT_ALL;
    // The cycle never ends: the count gives up at its step limit (-1).
    const std::string fault = "UF_MODL_ask_object=answer:" + std::to_string(first) + "@1+";
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    Nx_Read_Run run;
    // A small limit lets the endless cycle be given up after 100 steps.
    run.count_step_limit = 100;
    const std::string log = messages([&] { EXPECT_FALSE(count_nx_part_entities(&run)); });
    EXPECT_TRUE(has(log, "Error - maximum number of entities exceeded \n")) << log;
    EXPECT_TRUE(has(log, "Error in counting UG entities \n")) << log;
    EXPECT_FALSE(run.drafting_only);
    EXPECT_EQ(run.result, -1);
    EXPECT_EQ(run_status.read_status, 1);
    // The count runs with ditto switched off, and the caller has to put the setting back, after a
    // failure too.
    put_back_count_ditto(&run);
    EXPECT_EQ(ditto, 1);

    // An empty count with drawings asked for: the drawings-only read.
    nx_clear_faults();
    new_part("empty.prt");
    run_status.read_status = 0;
    Nx_Read_Run empty;
    EXPECT_TRUE(count_nx_part_entities(&empty));
    EXPECT_TRUE(empty.drafting_only);
    // An empty part gives no estimate to size the block by, so a fixed one is used.
    EXPECT_EQ(empty.estimate, NX_DRAFTING_ONLY_ESTIMATE);
    EXPECT_EQ(ditto, 0); // until the block is made
    put_back_count_ditto(&empty);
    EXPECT_EQ(ditto, 1);
}

// Two components place the same wheel, so one body must turn up as two occurrences that share a
// prototype.
TEST_F(ReadDriverPhases, SolidsPassListsBodyOccurrencesWithTheirPrototypesAndTheRefsets)
{
    new_part("wheel.prt");
    const tag_t tyre = solid_block(0);
    // The wheel must be on disk and closed, so that opening the car is what loads it.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    nx_test::write_text(
        path("car.prt"),
        nx_test::part_file("car-1", 3,
                           {nx_test::component(1, "wheel.prt", "MODEL", "W1"),
                            nx_test::component(2, "wheel.prt", "MODEL", "W2", "100,0,0")}));
    ASSERT_EQ(start_nx_read_session(), 0); // the reader's load options: components loaded
    tag_t car = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("car.prt").c_str(), &car, &status), 0);
    UF_PART_free_load_status(&status);
    ASSERT_NE(UF_PART_ask_part_tag(path("wheel.prt").c_str()), NULL_TAG); // loaded with it
    // The table must come out the same with smart off and on; the state is reset in between, or
    // the second round would add to the first.
    for (int smart : {0, 1}) {
        SCOPED_TRACE(smart);
        reset_nx_reader_state();
        catia4_driver_settings.smart = smart;
        Nx_Read_Run run;
        run.part = car;
        ASSERT_TRUE(run_nx_solids_pass(&run));
        ASSERT_EQ(nx_reader_state.solids.size(), 2u);
        EXPECT_EQ(nx_reader_state.num_occurrences, 2);
        EXPECT_EQ(nx_reader_state.iocc, (std::vector<char>{1, 1}));
        for (const Solid_Req& s : nx_reader_state.solids) {
            EXPECT_NE(s.tag, tyre); // occurrences, not the child's own body
            // For an occurrence, sol_occ holds the prototype it was placed from; in a body of the
            // part itself it is NULL_TAG.
            EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(s.tag), s.sol_occ);
            EXPECT_NE(s.sol_occ, NULL_TAG);
            EXPECT_EQ(s.required, 1);
        }
        EXPECT_TRUE(nx_reader_state.promos.empty());
        // ref_set on: the (part, reference set) pairs, the child before the root.
        ASSERT_EQ(nx_reader_state.valid_refsets.size(), 2u);
        EXPECT_EQ(nx_reader_state.valid_refsets[0].refset_name, "MODEL");
        EXPECT_EQ(nx_reader_state.valid_refsets[0].part_name, path("wheel.prt"));
    }
}

// A ditto has no geometry of its own, so its extent is that of the detail's members moved by its
// placement; the box must enclose both.
TEST_F(ReadDriverPhases, ModelExtentsTakeEachDittoPlacedByItsDetail)
{
    add_slot(GCO_DESIGN, 10);
    const int member = add_slot(GCO_POINT, 1);
    block_.gco_data[member].entity = create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0);
    const int32_t members[] = {member};
    const int detail = add_slot(GCO_DETAIL, 2);
    block_.gco_data[detail].entity = create_detail(GCO_DETAIL_MEMBERS, 1, members);
    // Both placements leave the axes unrotated and differ only in the last three numbers, the
    // shift.
    const double near[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0};
    const double far[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -7, 10};
    const int a = add_slot(GCO_DITTO, 3), b = add_slot(GCO_DITTO, 4);
    block_.gco_data[a].entity = create_ditto(GCO_DITTO_FULL, detail, 1.0, near);
    block_.gco_data[b].entity = create_ditto(GCO_DITTO_FULL, detail, 1.0, far);
    // The log line of a ditto shows its slot id and this tag, here 3 and W1.
    ASSERT_EQ(add_tag_attribute(block_.gco_data, a, "W1"), 0);
    const int retired = add_slot(GCO_DITTO, -1); // passed over: no record needed
    (void)retired;
    nx_reader_state.num_section_views = 1;
    progress_log.debug_on = 1;
    const std::string log = messages([&] { read_nx_3d_view_passes(&block_); });
    // (1, 2, 3) placed at +(5, 0, 0) and at +(0, -7, 10).
    const double min[3] = {1, -5, 3}, max[3] = {6, 2, 13};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(nx_reader_state.extents_min[k], min[k]) << k;
        EXPECT_DOUBLE_EQ(nx_reader_state.extents_max[k], max[k]) << k;
    }
    EXPECT_TRUE(has(log, "INFO : Ditto (3) 'W1'  extents \n")) << log;
    // The distance is the box diagonal, with sides 5, 7 and 10.
    EXPECT_TRUE(has(log, "INFO : Model Extents dist = 13.190906\n")) << log; // sqrt(25+49+100)
}

// Putting the view back takes several NX calls, and the success message may be written only when
// they have worked.
TEST_F(ReadDriverPhases, DefaultViewNotPutBackIsNeverReportedAsPutBack)
{
    new_part("v.prt");
    Nx_Model_View_Spec front;
    front.name = "FRONT";
    tag_t view = NULL_TAG, layout = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&front, &view), 0);
    ASSERT_EQ(nx_create_layout("L1", &view, 1, view, &layout), 0);
    addin_options.run.internal_mode = 1;
    // Filled in by hand as the display set-up would have left them; an empty name would mean there
    // is no view to put back.
    nx_reader_state.default_view_name = "FRONT";
    nx_reader_state.default_view_tag = view;
    Nx_Read_Run run;
    run.part = UF_PART_ask_display_part();
    add_slot(GCO_DESIGN, 10);
    progress_log.debug_on = 1;
    // The layout cannot be made: its error, and no success line follows.
    ASSERT_EQ(nx_inject_faults("uc6460=ifail:9@1"), 0);
    const std::string log = messages([&] { finish_nx_pmi(&run, &block_); });
    nx_clear_faults();
    EXPECT_TRUE(has(log, "Error 9 from uc6460\n")) << log;
    EXPECT_FALSE(has(log, "Set view back to default")) << log;
}

} // namespace
