// The master-model drivers on a master part of the stand-in: a drawing part per drawing (or one
// for all), the master as its component, the drawing with its views exported and renamed
// "SHT1", seed drawings deleted; the export switches and modes; partial and failed exports; the
// stops and what the master keeps; drawings numbered alike; a master without drawings.
#include "tests/nx/write/master_model/master_model_fixture.h"

#include <cstdio>

#include "nx/write/master_model/master_model_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/settings.h"

namespace master_model_test {
namespace {

// A master drawing D1 with two member views and a sheet line, D2 with one view.
class Two_Drawings : public Master_Model_Test {
protected:
    // The order of creation is the order the tests expect. D1's export list has five entries: the
    // drawing, its sheet view, FRONT, SIDE and the line. D2's has three: the drawing, its sheet
    // view and TOP.
    void SetUp() override
    {
        Master_Model_Test::SetUp();
        d1_ = drawing("D1");
        front_ = member_view(d1_, "FRONT");
        side_ = member_view(d1_, "SIDE");
        // Without an object of its own on the sheet, D1 would give the switch that leaves out view
        // entities nothing to leave out.
        note_ = sheet_line(d1_, 0, 10);
        d2_ = drawing("D2");
        top_ = member_view(d2_, "TOP");
    }

    tag_t d1_ = NULL_TAG, d2_ = NULL_TAG, front_ = NULL_TAG, side_ = NULL_TAG, top_ = NULL_TAG,
          note_ = NULL_TAG;
};

// The plain course without switches, against which the other tests are read: complete exports,
// write status 0, and the drawings gone from the master because their parts now hold them.
TEST_F(Two_Drawings, EachDrawingGoesIntoItsOwnPartAsSht1WithTheMasterAsComponent)
{
    EXPECT_EQ(run(), 0) << said_;
    EXPECT_EQ(handled_, 2);
    EXPECT_EQ(run_status.write_status, 0) << said_;
    EXPECT_TRUE(has(said_, "<INFO> - Dwg ('D1') => part name = " + path("part_dr01") + "\n"))
        << said_;
    EXPECT_TRUE(has(said_, "<INFO> - Dwg ('D2') => part name = " + path("part_dr02") + "\n"));
    EXPECT_TRUE(master_drawings().empty()) << "the master gives its drawings up";
    // Only the number of views is compared with the drawing parts, not these names: two for D1 and
    // one for D2.
    const std::vector<std::vector<std::string>> views = {{"FRONT@1", "SIDE@2"}, {"TOP@3"}};
    const char* suffixes[] = {"dr01", "dr02"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(suffixes[i]);
        const Drawing_Part_Content c = open_drawing_part(suffixes[i]);
        ASSERT_TRUE(c.opened);
        // Each part holds one drawing, and it no longer bears the master's name for it. Fatal, as
        // the lines below index the lists.
        ASSERT_EQ(c.drawings, std::vector<std::string>{"SHT1"});
        ASSERT_EQ(c.member_views.size(), 1u);
        EXPECT_EQ(c.member_views[0].size(), views[i].size());
        ASSERT_EQ(c.components, std::vector<std::string>{"part"});
        EXPECT_EQ(c.component_files[0], path("part.prt"));
        // The master is placed unrotated at the origin, so its geometry keeps its own coordinates
        // in the drawing part.
        EXPECT_EQ(c.component_transforms[0], IDENTITY_AT_ORIGIN);
    }
}

// The modes cannot be seen in the finished parts, so they are read from the journal line of each
// export call. Both drawings must get the same pair.
TEST_F(Two_Drawings, ExportOptionsOneToFivePassTheirModesAndAnyOtherKeepsBothZero)
{
    set_env("KWL_NO_DEL_MASTER_DWGS", "1"); // the same drawings exported run after run
    set_env("KWL_DEBUG", "1");
    struct Case {
        const char* option;
        int first, second;
    } cases[] = {{nullptr, 0, 0}, {"1", 2, 0}, {"2", 2, 1}, {"3", 0, 1},
                 {"4", 1, 0},     {"5", 1, 1}, {"6", 0, 0}, {"0", 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.option ? k.option : "unset");
        if (k.option != nullptr)
            set_env("KWL_EXPORT_OPTION", k.option);
        else
            unsetenv("KWL_EXPORT_OPTION");
        // Each pass writes the same two drawing parts again. This works because they are only
        // files on disk by then, and such files are replaced.
        ASSERT_EQ(run(), 0) << said_;
        const std::vector<std::string> calls = journal_lines("UF_PART_export_with_options(");
        ASSERT_EQ(calls.size(), 2u) << journal_;
        // The debug line follows the variable and not the modes: 6 is announced as selected though
        // it leaves both at zero, while 0 and an unset variable are not announced.
        EXPECT_EQ(has(said_, std::string("<INFO> - Export option ") + (k.option ? k.option : "") +
                                 " selected\n"),
                  k.option != nullptr && k.option[0] != '0')
            << said_;
        for (const std::string& call : calls) {
            EXPECT_TRUE(has(call, "first_mode=" + std::to_string(k.first))) << call;
            EXPECT_TRUE(has(call, "second_mode=" + std::to_string(k.second))) << call;
        }
    }
    EXPECT_EQ(master_drawings(), (std::vector<std::string>{"D1", "D2"}));
}

TEST_F(Two_Drawings, TheExportSwitchesCutTheListInTheirOrderOfPrecedence)
{
    // D1's list: the drawing, its sheet view, FRONT, SIDE, the sheet line.
    struct Case {
        std::vector<const char*> switches;
        int d1_count; // 0: no export call
        size_t d1_views;
    } cases[] = {
        {{}, 5, 2},
        {{"KWL_NO_EXPORT_VIEW_ENTS"}, 4, 2},
        {{"KWL_NO_EXPORT_VIEWS", "KWL_NO_EXPORT_VIEW_ENTS"}, 1, 0},
        {{"KWL_NO_EXPORT", "KWL_NO_EXPORT_VIEWS", "KWL_NO_EXPORT_VIEW_ENTS"}, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.switches.empty() ? "none" : k.switches[0]);
        // The switches of the case before are removed first. Where several are set the strongest
        // decides: leaving out the view entities cuts D1's list from 5 to 4, leaving out the views
        // cuts it to the drawing alone.
        for (const char* v : {"KWL_NO_EXPORT", "KWL_NO_EXPORT_VIEWS", "KWL_NO_EXPORT_VIEW_ENTS"})
            unsetenv(v);
        // Plain setenv is enough here, since these names are in own_variables and TearDown removes
        // them.
        for (const char* v : k.switches) setenv(v, "1", 1);
        set_env("KWL_NO_DEL_MASTER_DWGS", "1");
        ASSERT_EQ(run(), 0) << said_;
        const std::vector<std::string> calls = journal_lines("UF_PART_export_with_options(");
        // With KWL_NO_EXPORT the export is not called at all, rather than called with an empty
        // list.
        if (k.d1_count == 0) {
            EXPECT_TRUE(calls.empty()) << journal_;
        } else {
            ASSERT_EQ(calls.size(), 2u) << journal_;
            // calls[0] belongs to D1, because the drawings are processed in their order in the
            // master; D2's shorter list would give other counts.
            EXPECT_TRUE(has(calls[0], "count=" + std::to_string(k.d1_count))) << calls[0];
        }
        const Drawing_Part_Content c = open_drawing_part("dr01");
        ASSERT_TRUE(c.opened);
        // Nothing was copied, so the part is made but has no drawing to rename. The run still ends
        // with 0.
        if (k.d1_count == 0) {
            EXPECT_TRUE(c.drawings.empty());
            EXPECT_TRUE(has(said_, "rename skipped")) << said_;
            continue;
        }
        ASSERT_EQ(c.drawings, std::vector<std::string>{"SHT1"});
        EXPECT_EQ(c.member_views[0].size(), k.d1_views);
    }
}

// The master's drawings are deleted only when nothing of them was left behind. Both runs leave the
// views out; the first therefore keeps D1 and D2, and the second deletes them on demand.
TEST_F(Two_Drawings, ADrawingExportedInPartStaysInTheMasterUnlessAlwaysDeleted)
{
    set_env("KWL_NO_EXPORT_VIEWS", "1");
    ASSERT_EQ(run(), 0) << said_;
    EXPECT_EQ(master_drawings(), (std::vector<std::string>{"D1", "D2"}))
        << "its views and objects exist nowhere else";
    EXPECT_EQ(run_status.write_status, 0);

    set_env("KWL_ALWAYS_DEL_MASTER_DWGS", "1");
    // The return value stays 0 even though content is lost. Only run_status carries the failure,
    // so a caller that looks at the return value alone would not learn of it.
    ASSERT_EQ(run(), 0) << said_;
    EXPECT_TRUE(master_drawings().empty());
    EXPECT_TRUE(has(said_, "<INFO> - Error - master drawings deleted after an incomplete "
                           "export\n"))
        << said_;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << "what was left out is lost";
}

TEST_F(Two_Drawings, APartialExportListsWhatWasLeftOutAndKeepsTheMasterDrawings)
{
    // The stand-in's answer scripted after the copy: nothing here is of a refused type.
    ASSERT_EQ(nx_inject_faults("UF_PART_export_with_options=answer:641075@1"), 0);
    EXPECT_EQ(run(), 0) << said_;
    EXPECT_FALSE(has(said_, "Errors processing master model")) << said_;
    // D2 is still exported after D1's partial answer: it is not a stop, and so the message about
    // errors must not appear.
    EXPECT_EQ(journal_lines("UF_PART_export_with_options(").size(), 2u) << "processing goes on";
    // One partial export keeps all the drawings: D2 was exported whole and yet stays beside D1.
    EXPECT_EQ(master_drawings(), (std::vector<std::string>{"D1", "D2"}));
    EXPECT_EQ(run_status.write_status, 0) << "the master still holds what was left out";

    // Injected anew, since the fault above was meant for the first export of the run before.
    ASSERT_EQ(nx_inject_faults("UF_PART_export_with_options=answer:641075@1"), 0);
    set_env("KWL_ALWAYS_DEL_MASTER_DWGS", "1");
    EXPECT_EQ(run(), 0) << said_;
    EXPECT_TRUE(master_drawings().empty());
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

// Calls export_drawing by itself with a run, a work item and a target part put together by hand,
// so that an object the export refuses can be placed in the list.
TEST_F(Two_Drawings, AnObjectOfARefusedTypeIsListedAndTheRestExported)
{
    tag_t expression = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("a=1", &expression), 0);
    tag_t target = NULL_TAG;
    ASSERT_EQ(UF_PART_new(drawing_part_file("dr01").c_str(), UF_PART_METRIC, &target), 0);
    // UF_PART_new made the target the current part. The objects to export are the master's, so the
    // master is put back first.
    ASSERT_EQ(UF_PART_set_display_part(part_), 0);
    Master_Run r;
    r.variant = one_part_per_drawing();
    r.set = master_settings(r.variant);
    Drawing_Id id;
    id.tag = d1_;
    id.name = "D1";
    Drawing_Work w;
    // The work item only points at the id, so id has to outlive w.
    w.id = &id;
    // The refused object stands between two good ones, so the test shows that it neither ends the
    // list nor keeps the drawing from being copied.
    w.exports = {d1_, expression, note_};
    Drawing_Part dp;
    dp.name = path("part_dr01");
    dp.tag = target;
    int s = -1;
    const std::string out = messages([&] { s = export_drawing(r, w, dp); });
    EXPECT_EQ(s, 0) << "not a stop";
    EXPECT_TRUE(has(out, "<INFO> - Object '" + std::to_string(expression) + "', type '" +
                             std::to_string(NX_expression_type) +
                             "' (subtype 0) is not transferable\n"))
        << out;
    // Exactly one line: the drawing and the sheet line are transferable and must not be listed
    // with the expression.
    EXPECT_EQ(occurrences(out, "is not transferable"), 1) << out;
    // The flag belongs to the whole run and not to this drawing, which is how one incomplete
    // export keeps every drawing in the master.
    EXPECT_FALSE(r.delete_master_dwgs);
    tag_t copied = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(target, UF_drawing_type, &copied), 0);
    EXPECT_NE(copied, NULL_TAG) << "the drawing is exported all the same";
}

// The second export fails, so D1 is already finished when D2 stops the run. D1's part stays on
// disk, yet D1 also stays in the master, because drawings are deleted only after a run without a
// stop.
TEST_F(Two_Drawings, AFailedExportStopsAndTheMasterKeepsItsDrawings)
{
    ASSERT_EQ(nx_inject_faults("UF_PART_export_with_options=ifail:947004@2"), 0);
    set_env("KWL_DEBUG", "1");
    // The failing call's own number is what the driver returns.
    EXPECT_EQ(run(), 947004);
    EXPECT_TRUE(has(said_, "ERROR : calling UF_PART_export_with_options - ")) << said_;
    EXPECT_TRUE(has(said_, "<INFO> - Object[0] '" + std::to_string(d2_) + "', type '62'")) << said_;
    EXPECT_TRUE(has(said_, "<INFO> - Errors processing master model - drawings NOT deleted from "
                           "main part\n"));
    EXPECT_EQ(master_drawings(), (std::vector<std::string>{"D1", "D2"}));
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_EQ(handled_, 1) << "D1 was carried before the stop";
    EXPECT_TRUE(file_exists(drawing_part_file("dr01").c_str())) << "earlier parts stay";
    // The master has to be the display part again after a failure as well, or the caller would go
    // on in a half-made drawing part.
    EXPECT_EQ(UF_PART_ask_display_part(), part_);
}

TEST_F(Two_Drawings, EveryStopPointEndsTheLoopWithItsStatusAndKeepsTheMasterDrawings)
{
    // The n-th use of each call in D1's course, and the line its failure is reported with (the
    // part's creation reports on the screen: its journal line).
    // create_new_part_ug's own save is the first save; the display part alternates master (1)
    // drawing part (2, 4), master (3, 5, 6).
    const std::string dr01 = path("part_dr01");
    // A case names a call, the use of it that fails, and the text that shows where the run
    // stopped. Adding a save or a display switch to the driver shifts the later counts, and these
    // cases then have to be counted again.
    struct Case {
        const char* fault;
        std::string context;
    } cases[] = {
        {"UF_DRAW_ask_views=ifail:947004@1", "ERROR : UF_DRAW_ask_views - "},
        {"UF_DRAW_ask_view_of_drawing=ifail:947004@1",
         "ERROR : calling UF_DRAW_ask_view_of_drawing\n - "},
        {"UF_PART_save=ifail:947004@1", "UF_PART_save() -> status=947004"},
        {"UF_PART_set_display_part=ifail:947004@1", "ERROR : Setting dwg file to display part - "},
        {"UF_ASSEM_add_part_to_assembly=ifail:947004@1",
         "ERROR : adding master part to assembly - "},
        {"UF_PART_save=ifail:947004@2", "ERROR : saving part '" + dr01 + "' - "},
        {"UF_PART_set_display_part=ifail:947004@2",
         "ERROR : Setting master part to display part - "},
        {"UF_PART_export_with_options=ifail:947004@1",
         "ERROR : calling UF_PART_export_with_options - "},
        {"UF_PART_set_display_part=ifail:947004@3", "ERROR : Setting dwg file to display part - "},
        {"UF_DRAW_rename_drawing=ifail:947004@1", "ERROR : UF_DRAW_rename_drawing - "},
        {"UF_PART_save=ifail:947004@3",
         "ERROR : saving part '" + dr01 + "' after export (state = "},
        {"UF_PART_set_display_part=ifail:947004@4",
         "ERROR : Setting master part to display part - "},
        {"UF_PART_set_display_part=ifail:947004@5",
         "ERROR : Setting master part to display part - "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fault);
        // Reset for each case: the failed status of the case before would otherwise satisfy the
        // check below by itself.
        run_status = Run_Status{0, 0};
        // Every drawing up to date: no saves of the drawing updates between the counted ones.
        ASSERT_EQ(nx_inject_faults("UF_DRAW_is_object_out_of_date=answer:0@1+"), 0);
        // Added to the answer injected above and not put in its place; both are in force during
        // the run.
        ASSERT_EQ(nx_inject_faults(k.fault), 0);
        const int r = run();
        // Cleared at once, so that a fault the run did not reach cannot strike in the checks or in
        // the next case.
        nx_clear_faults();
        // Only a status other than zero is asked for, not the injected number.
        EXPECT_NE(r, 0) << said_;
        // Messages and journal are searched as one text, because one of the failures is found in
        // its journal line only.
        EXPECT_TRUE(has(said_ + journal_, k.context)) << said_;
        EXPECT_TRUE(has(said_, "<INFO> - Errors processing master model - drawings NOT deleted "
                               "from main part\n"))
            << said_;
        EXPECT_EQ(handled_, 0) << "the stop came in D1";
        // Asking for D2's views would be the first sign that the loop had gone on after the stop.
        EXPECT_FALSE(has(journal_, "UF_DRAW_ask_views(drawing=" + std::to_string(d2_)))
            << "D2 is never reached";
        EXPECT_EQ(master_drawings(), (std::vector<std::string>{"D1", "D2"}));
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
        EXPECT_EQ(UF_PART_ask_display_part(), part_);
        // The failed part must be unloaded again. If it stayed in the session, the next case would
        // be refused for a part already loaded and would never reach its own fault.
        EXPECT_EQ(UF_PART_ask_part_tag((dr01 + ".prt").c_str()), NULL_TAG) << "closed";
    }
}

// --- Drawings numbered alike, empty drawings, seeds.

TEST_F(Master_Model_Test, DrawingsNumberedAlikeGetTwoPartsAndNeitherIsLost)
{
    // The second drawing has two member views, so that its part is told from the first's.
    struct Case {
        const char *first, *second;
        const char *first_suffix, *second_suffix;
    } cases[] = {{"D1", "D01", "dr01", "dr02"}, {"DRAW1", "DRAW2", "dr00", "dr01"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.first);
        // The view names carry the drawing's name, so the second pass does not make a view of the
        // same name again in this master.
        member_view(drawing(k.first), std::string(k.first) + "_FRONT");
        const tag_t b = drawing(k.second);
        member_view(b, std::string(k.second) + "_SIDE");
        member_view(b, std::string(k.second) + "_TOP");
        ASSERT_EQ(run(), 0) << said_;
        // This line would mean that the second drawing had taken the first one's file, and the
        // first would be lost.
        EXPECT_FALSE(has(said_, "Deleting Existing NX part file")) << said_;
        // The second pass relies on this as well: D1 and D01 must be gone for DRAW1 and DRAW2 to
        // be numbered by themselves.
        EXPECT_TRUE(master_drawings().empty());
        const Drawing_Part_Content first = open_drawing_part(k.first_suffix);
        const Drawing_Part_Content second = open_drawing_part(k.second_suffix);
        ASSERT_TRUE(first.opened);
        ASSERT_TRUE(second.opened);
        ASSERT_EQ(first.member_views.size(), 1u);
        ASSERT_EQ(second.member_views.size(), 1u);
        EXPECT_EQ(first.member_views[0].size(), 1u);
        EXPECT_EQ(second.member_views[0].size(), 2u);
        // Both passes make a part with the suffix dr01. Left on disk, the first pass's file would
        // bring the deletion message in the second, and the test would fail for the wrong reason.
        for (const std::string& f :
             {drawing_part_file(k.first_suffix), drawing_part_file(k.second_suffix)})
            std::remove(f.c_str());
    }
}

// An empty drawing still takes part in the numbering, so D2 goes to dr02 and the number 1 is left
// without a file.
TEST_F(Master_Model_Test, ADrawingWithoutViewsOrEntitiesGetsNoPartButLeavesTheMaster)
{
    drawing("EMPTY");
    const tag_t d = drawing("D2");
    member_view(d, "FRONT");
    ASSERT_EQ(run(), 0) << said_;
    EXPECT_TRUE(has(said_, "<INFO> - Dwg 'EMPTY' has no views and no draw entities - ignored\n"))
        << said_;
    // EMPTY (no D-name) takes the first free number, 1.
    EXPECT_FALSE(file_exists(drawing_part_file("dr01").c_str()));
    EXPECT_TRUE(file_exists(drawing_part_file("dr02").c_str()));
    EXPECT_TRUE(master_drawings().empty());
    // Both count as handled, the ignored one too; nothing of it could be lost, so it may leave the
    // master with the other.
    EXPECT_EQ(handled_, 2);
}

// The seed's drawings are sorted by the beginning of their names: SHT1_NOTES stays, while NOTES
// goes, although it ends the same way.
TEST_F(Master_Model_Test, SeedDrawingsNotBeginningSht1AreDeletedAndTheKeptOneRenamed)
{
    drawing_seed({"BORDER", "SHT1_NOTES", "NOTES"});
    const tag_t d = drawing("D1");
    member_view(d, "FRONT");
    set_env("KWL_DEBUG", "1");
    ASSERT_EQ(run(), 0) << said_;
    // The count is of the seed as it was opened, before two of its drawings are deleted.
    EXPECT_TRUE(has(said_, "<INFO> - Seed part contains 3 drawings\n")) << said_;
    EXPECT_TRUE(has(said_, "<INFO> - deleting dwg 'BORDER', tag ")) << said_;
    EXPECT_TRUE(has(said_, "<INFO> - deleting dwg 'NOTES', tag "));
    EXPECT_TRUE(has(said_, "<INFO> - Drawing 'D1'renamed to 'SHT1'\n"));
    const Drawing_Part_Content c = open_drawing_part("dr01");
    ASSERT_TRUE(c.opened);
    // SHT1_NOTES qualifies first; D1, later in the cycle, replaces it as the kept one.
    EXPECT_EQ(c.drawings, (std::vector<std::string>{"SHT1_NOTES", "SHT1"}));
}

// KWL_NO_EXPORT keeps D1 out of the part and the seed's only drawing is deleted, so nothing is
// left to become SHT1.
TEST_F(Master_Model_Test, WithNoDrawingToKeepTheRenameIsSkippedWithAWarningNotAStop)
{
    drawing_seed({"BORDER"});
    const tag_t d = drawing("D1");
    member_view(d, "FRONT");
    set_env("KWL_NO_EXPORT", "1");
    ASSERT_EQ(run(), 0) << said_;
    EXPECT_TRUE(has(said_, "<WARNING> - No drawing of part " + path("part_dr01") +
                               " qualifies to be renamed 'SHT1' - rename skipped\n"))
        << said_;
    EXPECT_FALSE(has(said_, "Errors processing master model"));
    // Skipped means that the call is not made at all, not that it was tried and its failure passed
    // over.
    EXPECT_FALSE(has(journal_, "UF_DRAW_rename_drawing"));
    const Drawing_Part_Content c = open_drawing_part("dr01");
    ASSERT_TRUE(c.opened);
    EXPECT_TRUE(c.drawings.empty());
    EXPECT_EQ(master_drawings(), std::vector<std::string>{"D1"}) << "nothing was exported";
}

// Without drawings the loop has nothing to do, but the steps that end a run on the master must
// still be taken: setting the display state, putting up the view of KW_DEF_MODEL_VIEW, and saving.
TEST_F(Master_Model_Test, AMasterWithoutDrawingsMakesNoPartAndStillFinishesTheMaster)
{
    // The line and the view change the master after the fixture saved it, so finding it unmodified
    // at the end shows that the run saved it.
    line(0, 1);
    Nx_Model_View_Spec spec;
    spec.name = "MINE";
    tag_t mine = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &mine), 0);
    set_env("KW_DEF_MODEL_VIEW", "MINE");
    EXPECT_EQ(run(), 0) << said_;
    EXPECT_EQ(handled_, 0);
    EXPECT_FALSE(has(journal_, "UF_PART_export_with_options"));
    EXPECT_TRUE(has(journal_, "UF_DRAW_set_display_state(state=1")) << journal_;
    EXPECT_TRUE(has(journal_, "uc6449(view=\"MINE\") -> status=0")) << journal_;
    EXPECT_EQ(UF_PART_is_modified(part_), 0) << "saved when modified";
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Master_Model_Test, DrawingsThatCannotBeCycledEndTheRunWithMinusOne)
{
    const tag_t d = drawing("D1");
    member_view(d, "FRONT");
    // The first cycles are the model drafting objects' and the groups'; the drawings' follow.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_objs_in_part=ifail:947004@1+"), 0);
    // Here the driver gives its own -1 and not the number of the failed call.
    EXPECT_EQ(run(), -1);
    // The checks below cycle the master's drawings with the very call that was made to fail, so
    // the fault has to go first.
    nx_clear_faults();
    EXPECT_EQ(handled_, 0);
    EXPECT_FALSE(file_exists(drawing_part_file("dr01").c_str()));
    EXPECT_EQ(master_drawings(), std::vector<std::string>{"D1"});
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(Master_Model_Test, ALoadedPartOfTheDrawingPartsNameIsNeverReplaced)
{
    const tag_t d = drawing("D1");
    member_view(d, "FRONT");
    tag_t other = NULL_TAG;
    // Stays loaded under the very name D1's part will need. Its line and the save give it content
    // that must not be lost.
    ASSERT_EQ(UF_PART_new(drawing_part_file("dr01").c_str(), UF_PART_METRIC, &other), 0);
    line(0, 5, "KEEP");
    ASSERT_EQ(UF_PART_save(), 0);
    // UF_PART_new made the other part current; the run has to start from the master.
    ASSERT_EQ(UF_PART_set_display_part(part_), 0);
    // The run is stopped rather than given another file name, so the drawing also stays in the
    // master.
    EXPECT_EQ(run(), -1);
    EXPECT_TRUE(has(said_, "ERROR : Drawing part " + drawing_part_file("dr01") +
                               " already made or loaded in this run - not replaced\n"))
        << said_;
    EXPECT_TRUE(file_exists(drawing_part_file("dr01").c_str()));
    EXPECT_EQ(master_drawings(), std::vector<std::string>{"D1"});
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

// Calls the steps directly with one Master_Run, since the driver's own numbering keeps two
// drawings from sharing a name. The second call must be refused because of what the run remembers.
TEST_F(Master_Model_Test, ADrawingPartMadeEarlierInTheRunIsNeverDeletedForALaterDrawing)
{
    member_view(drawing("D1"), "FRONT");
    Master_Run r;
    r.variant = one_part_per_drawing();
    r.master = part_;
    ASSERT_EQ(prepare_master_run(r), 0);
    ASSERT_EQ(r.drawings.size(), 1u);
    Drawing_Work w;
    // Points into r.drawings, which prepare_master_run has filled; the vector must not grow or be
    // replaced while w is in use.
    w.id = &r.drawings[0];
    Drawing_Part made;
    ASSERT_EQ(make_drawing_part(r, w, made), 0);
    // Closed on purpose: no part of that name is loaded any more, so only the run's own record of
    // the parts it made can bring the refusal.
    ASSERT_EQ(UF_PART_close(made.tag, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
    ASSERT_EQ(UF_PART_set_display_part(part_), 0);
    // A later drawing given the same part name (the numbering never does so).
    Drawing_Part again;
    std::string out;
    int s = 0;
    out = messages([&] { s = make_drawing_part(r, w, again); });
    EXPECT_NE(s, 0);
    EXPECT_TRUE(has(out, "ERROR : Drawing part " + drawing_part_file("dr01") +
                             " already made or loaded in this run - not replaced\n"))
        << out;
    EXPECT_FALSE(has(out, "Deleting Existing NX part file")) << out;
    const Drawing_Part_Content c = open_drawing_part("dr01");
    ASSERT_TRUE(c.opened);
    // The component was put in by the first call; finding it shows that the second neither deleted
    // nor overwrote the file.
    EXPECT_EQ(c.components, std::vector<std::string>{"part"}) << "the first part is whole";
    // No driver ends this run, so the colour table held in r is released here.
    free_colour_table(&r.colours);
}

TEST_F(Master_Model_Test, ADrawingPartOfAnEarlierRunIsDeletedWithAWarning)
{
    const tag_t d = drawing("D1");
    member_view(d, "FRONT");
    // Plain text under the name of D1's part: what an old file holds does not matter, as it is
    // deleted and not built upon.
    file("part_dr01.prt", "left by an earlier run\n");
    ASSERT_EQ(run(), 0) << said_;
    EXPECT_EQ(occurrences(said_, "WARNING : Deleting Existing NX part file " +
                                     drawing_part_file("dr01") + " \n"),
              1)
        << said_;
    // The text written above is no part, so a file that opens must be the newly made one.
    EXPECT_TRUE(open_drawing_part("dr01").opened);
}

// --- All drawings in one part.

TEST_F(Two_Drawings, AllDrawingsInOnePartGoIntoTopDr)
{
    // In one part the suffix is the bare prefix, so the file is part_dr.prt.
    EXPECT_EQ(run(true), 0) << said_;
    EXPECT_EQ(handled_, 2);
    EXPECT_TRUE(has(said_, "<INFO> - Dwg ('D1') => part name = " + path("part_dr") + "\n"))
        << said_;
    EXPECT_FALSE(has(said_, "Dwg ('D2')")) << "the part is made once";
    // One part, but still one export call for each drawing.
    EXPECT_EQ(journal_lines("UF_PART_export_with_options(").size(), 2u);
    EXPECT_TRUE(master_drawings().empty());
    const Drawing_Part_Content c = open_drawing_part("dr");
    ASSERT_TRUE(c.opened);
    EXPECT_EQ(c.drawings, (std::vector<std::string>{"D1", "D2"})) << "no rename in one part";
    // The master is added once when the part is made, not again for the second drawing.
    EXPECT_EQ(c.components, std::vector<std::string>{"part"});
}

TEST_F(Two_Drawings, InOnePartAFailedExportDoesNotStopTheOthersButIsReported)
{
    ASSERT_EQ(nx_inject_faults("UF_PART_export_with_options=ifail:947004@1"), 0);
    // The status of D1's failed export is kept and returned although D2's export succeeds after
    // it.
    EXPECT_EQ(run(true), 947004) << said_;
    // This message goes with a stop. A failed export in one part is none, whereas with a part per
    // drawing it ends the loop.
    EXPECT_FALSE(has(said_, "Errors processing master model")) << said_;
    EXPECT_EQ(journal_lines("UF_PART_export_with_options(").size(), 2u);
    // D2 now exists in both parts: a single failed export keeps every drawing in the master.
    EXPECT_EQ(master_drawings(), (std::vector<std::string>{"D1", "D2"}));
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << "D1 was not carried";
    const Drawing_Part_Content c = open_drawing_part("dr");
    ASSERT_TRUE(c.opened);
    EXPECT_EQ(c.drawings, std::vector<std::string>{"D2"});
}

TEST_F(Two_Drawings, InOnePartTheDrawingsOwnViewCanBeLeftOutOfTheExport)
{
    set_env("KWL_NO_EXPORT_DRAW_VIEW", "1");
    ASSERT_EQ(run(true), 0) << said_;
    const std::vector<std::string> calls = journal_lines("UF_PART_export_with_options(");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(has(calls[0], "count=4")) << calls[0]; // D1, FRONT, SIDE, the sheet line
    EXPECT_TRUE(has(calls[1], "count=2")) << calls[1]; // D2, TOP
    // Leaving out the drawing's own view does not count as an incomplete export, unlike
    // KWL_NO_EXPORT_VIEWS, so the master still gives its drawings up.
    EXPECT_TRUE(master_drawings().empty()) << "the whole list was exported";
}

} // namespace
} // namespace master_model_test

namespace master_model_test {
namespace {

// --- Settings that count only with qex, or with the equipment id.

TEST_F(Master_Model_Test, QexOnlyVariablesCountOnlyWithQex)
{
    const tag_t d = drawing("D1");
    member_view(d, "FRONT");
    // The variables stay the same for both runs and only qex changes, so each difference below
    // comes from qex.
    set_env("KWL_VIEW_VIS", "1");
    set_env("KWL_SILHOETTE", "0");
    set_env("KWL_ASSY_LAYER", "5");
    set_env("KWL_DEBUG", "1");
    set_env("KWL_NO_DEL_MASTER_DWGS", "1");
    const std::string warning = "<WARNING> - View visibility control via env var 'KWL_VIEW_VIS'\n"
                                "<WARNING> -    this functionality is NOT yet implemented\n";
    struct Case {
        int qex;
        bool warned;
        const char* layer;
    } cases[] = {{0, false, "layer=-1"}, {1, true, "layer=5"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.qex);
        nx_write_settings.qex = k.qex;
        ASSERT_EQ(run(), 0) << said_;
        EXPECT_EQ(has(said_, warning), k.warned) << said_;
        // Only the first variable is set, to 0; the other two are unset and are shown as 1.
        EXPECT_EQ(
            has(said_, "<INFO> - KWL_SILHOETTE = 0, KWL_HIDDENEDGE = 1, KWL_SMOOTHEDGE = 1\n"),
            k.warned);
        const std::vector<std::string> adds = journal_lines("UF_ASSEM_add_part_to_assembly(");
        ASSERT_EQ(adds.size(), 1u) << journal_;
        // Without qex the 5 of KWL_ASSY_LAYER is not used and the call gets -1.
        EXPECT_TRUE(has(adds[0], k.layer)) << adds[0];
    }
}

// Either setting is enough by itself. The map line "sht 2 d x" turns D4 into sht04; with neither
// setting the file is not used and the suffix stays dr04.
TEST_F(Master_Model_Test, ThePrefixMapIsReadOnlyWithTheEquipmentIdOrQex)
{
    const tag_t d = drawing("D4");
    member_view(d, "FRONT");
    set_env("KW_DWG_PREFIX_MAP_FILE", file("map.txt", "sht 2 d x\n"));
    set_env("KWL_NO_DEL_MASTER_DWGS", "1");
    struct Case {
        int qex;
        const char* equip_id;
        const char* suffix;
    } cases[] = {{0, "", "dr04"}, {1, "", "sht04"}, {0, "/proj/pump", "sht04"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.suffix);
        nx_write_settings.qex = k.qex;
        nx_write_settings.equip_id = k.equip_id;
        ASSERT_EQ(run(), 0) << said_;
        EXPECT_TRUE(
            has(said_, "<INFO> - Dwg ('D4') => part name = " + path("part_") + k.suffix + "\n"))
            << said_;
    }
}

TEST_F(Master_Model_Test, AnUnreadablePrefixMapMeansNoMap)
{
    const tag_t d = drawing("D4");
    member_view(d, "FRONT");
    set_env("KW_DWG_PREFIX_MAP_FILE", path("missing.txt"));
    // Needed for the file to be tried at all; without it the run would succeed and prove nothing.
    nx_write_settings.qex = 1;
    ASSERT_EQ(run(), 0) << said_;
    EXPECT_TRUE(has(said_, "Error opening user specified dwg prefix mapping file (" +
                               path("missing.txt") + ")\n"))
        << said_;
    // The run goes on as if no map had been given: the prefix is dr again and D4 keeps its 4.
    EXPECT_TRUE(has(said_, "<INFO> - Dwg ('D4') => part name = " + path("part_dr04") + "\n"));
}

} // namespace
} // namespace master_model_test

namespace master_model_test {
namespace {

// --- What the drawing part takes besides the export: groups, attributes, layers.

// D1 with a member view and the sheet lines L1 and L2, grouped in the master as G.
class Grouped_Sheet : public Master_Model_Test {
protected:
    void SetUp() override
    {
        Master_Model_Test::SetUp();
        d1_ = drawing("D1");
        member_view(d1_, "FRONT");
        // Both members lie on D1's sheet, so they go with D1's export and a group in the drawing
        // part can hold them again.
        const tag_t members[2] = {sheet_line(d1_, 0, 1), sheet_line(d1_, 2, 3)};
        // The names are needed because the group can be made again by name, and the copies in the
        // drawing part are other objects than these.
        ASSERT_EQ(UF_OBJ_set_name(members[0], "L1"), 0);
        ASSERT_EQ(UF_OBJ_set_name(members[1], "L2"), 0);
        ASSERT_EQ(UF_GROUP_create_group(members, 2, &group_), 0);
        ASSERT_EQ(UF_OBJ_set_name(group_, "G"), 0);
    }

    tag_t d1_ = NULL_TAG, group_ = NULL_TAG;
};

// The group has to reach the drawing part in three ways: with its tag in the export list, with the
// tag held back, and with the group dissolved in the master before the export.
TEST_F(Grouped_Sheet, TheMastersGroupIsMadeAgainInTheDrawingPartWhateverCarriesItsTag)
{
    struct Case {
        const char* variable;
        bool tag_exported, dissolved;
    } cases[] = {{nullptr, true, false},
                 {"KW_NO_EXPORT_GROUPS", false, false},
                 {"KW_UNGROUP_OBJS", false, true}};
    // The cases run on the same master, so D1 must survive each of them.
    set_env("KWL_NO_DEL_MASTER_DWGS", "1");
    // The order counts: the case that dissolves the group comes last, since no group G is left in
    // the master after it.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.variable ? k.variable : "none");
        for (const char* v : {"KW_NO_EXPORT_GROUPS", "KW_UNGROUP_OBJS"}) unsetenv(v);
        if (k.variable != nullptr) setenv(k.variable, "1", 1);
        ASSERT_EQ(run(), 0) << said_;
        const std::vector<std::string> calls = journal_lines("UF_PART_export_with_options(");
        ASSERT_EQ(calls.size(), 1u);
        const std::vector<tag_t> listed = exported_tags(calls[0]);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), group_), k.tag_exported ? 1 : 0)
            << calls[0];
        EXPECT_EQ(has(journal_, "UF_GROUP_ungroup_all("), k.dissolved);
        const Drawing_Part_Content c = open_drawing_part("dr01");
        ASSERT_TRUE(c.opened);
        // Exported with the drawing or made again by name, the group is there once.
        const std::vector<std::pair<std::string, int>> expected{{"G", 2}};
        // One group with both members. A second G would mean that it was exported and then made
        // again as well.
        EXPECT_EQ(c.groups, expected);
    }
    EXPECT_EQ(UF_OBJ_ask_status(group_), NX_OBJ_DELETED) << "dissolved in the master";
}

// Here the drivers differ: with a part per drawing a dissolved group is made again, in one part it
// is gone.
TEST_F(Grouped_Sheet, InOnePartDissolvedGroupsAreNotMadeAgain)
{
    set_env("KW_UNGROUP_OBJS", "1");
    ASSERT_EQ(run(true), 0) << said_;
    const Drawing_Part_Content c = open_drawing_part("dr");
    ASSERT_TRUE(c.opened);
    EXPECT_TRUE(c.groups.empty());
}

// The equipment id alone is not enough: with it set in both runs, the attributes appear only in
// the run that has valid_attrs_read on.
TEST_F(Master_Model_Test, TheEquipmentIdGivesTheDrawingPartItsAttributesWithTheTitleBlockOn)
{
    const tag_t d = drawing("D1");
    member_view(d, "FRONT");
    nx_write_settings.equip_id = "/proj/parts/pump17_main";
    set_env("KWL_NO_DEL_MASTER_DWGS", "1");
    for (const bool title_block : {false, true}) {
        SCOPED_TRACE(title_block);
        // Off comes first. The drawing part is made anew in each run, so the attributes found in
        // the second cannot stem from the first.
        nx_mapping_tables.valid_attrs_read = title_block;
        ASSERT_EQ(run(), 0) << said_;
        const Drawing_Part_Content c = open_drawing_part("dr01");
        ASSERT_TRUE(c.opened);
        // The first attribute of the title decides; a later one with the same title is not looked
        // at.
        const auto has_attr = [&](const std::string& title, const std::string& value) {
            for (const auto& a : c.attributes)
                if (a.first == title) return a.second == value;
            return false;
        };
        // The value is the name of the master, part.prt, and not the last piece of the equipment
        // id.
        EXPECT_EQ(has_attr("DB_PART_NUMBER", "part"), title_block);
        EXPECT_EQ(has_attr("JX_CDF_DOC_NUMBER", "part"), title_block);
    }
}

TEST_F(Master_Model_Test, TheLayerMapSwitchesLayersOffInTheDrawingPartsDrawings)
{
    // The name begins with SHT1, so this seed drawing is kept and the part ends up with two
    // drawings for the layer map to go over.
    drawing_seed({"SHT1_BORDER"});
    const tag_t d = drawing("D1");
    member_view(d, "FRONT");
    set_env("KW_LAY_VIS_FILE", file("vis.txt", "25 0\n7 2\n"));
    ASSERT_EQ(run(), 0) << said_;
    const Drawing_Part_Content c = open_drawing_part("dr01");
    ASSERT_TRUE(c.opened);
    ASSERT_EQ(c.drawings, (std::vector<std::string>{"SHT1_BORDER", "SHT1"}));
    // The seed's drawing and the exported one are both checked. The flags count from 0 and the
    // layers from 1, so layer 25 is at index 24.
    for (const std::vector<int>& flags : c.sheet_layers) {
        EXPECT_EQ(flags[25 - 1], 0);
        EXPECT_EQ(flags[7 - 1], 1) << "only 0 switches a layer off";
    }
}

// The first run shows that the copy leaves a trace in the journal; without that, finding none in
// the second would prove nothing.
TEST_F(Master_Model_Test, TheColourTableIsCopiedUnlessSwitchedOff)
{
    const tag_t d = drawing("D1");
    member_view(d, "FRONT");
    set_env("KWL_NO_DEL_MASTER_DWGS", "1");
    ASSERT_EQ(run(), 0) << said_;
    EXPECT_TRUE(has(journal_, "UF_DISP_set_color(")) << journal_;
    set_env("KW_NO_MASTER_COL", "1");
    ASSERT_EQ(run(), 0) << said_;
    EXPECT_FALSE(has(journal_, "UF_DISP_set_color("));
    // Switched off, the master's colours are not even asked for.
    EXPECT_FALSE(has(journal_, "UF_DISP_ask_color("));
}

// --- The end of the run.

TEST_F(Master_Model_Test, AMasterDrawingThatCannotBeDeletedIsReportedAndTheNextStillGoes)
{
    member_view(drawing("D1"), "FRONT");
    member_view(drawing("D2"), "SIDE");
    // No seed and no title block: the first deletion is the master's D1.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_delete_object=ifail:947004@1"), 0);
    set_env("KWL_DEBUG", "1");
    // A deletion that fails is reported but does not change the result: by then the drawing parts
    // are written.
    ASSERT_EQ(run(), 0) << said_;
    EXPECT_TRUE(has(said_, "<INFO> - Unable to delete Drawing (tag ")) << said_;
    EXPECT_TRUE(has(said_, "', is type 62, stype ") || has(said_, " is type 62, stype ")) << said_;
    // The success line comes once, for D2: the loop went on after D1.
    EXPECT_EQ(occurrences(said_, "deleted from master part\n"), 1);
    EXPECT_EQ(master_drawings(), std::vector<std::string>{"D1"});
}

TEST_F(Two_Drawings, InOnePartAStopIsReportedOnTheErrorChannel)
{
    // The first use of this call is for the first drawing's own view, while its export list is
    // being put together.
    ASSERT_EQ(nx_inject_faults("UF_VIEW_ask_tag_of_view_name=ifail:947004@1"), 0);
    EXPECT_EQ(run(true), 947004);
    EXPECT_TRUE(has(said_, "ERROR : calling UF_VIEW_ask_tag_of_view_name for dwg view - "))
        << said_;
    EXPECT_TRUE(has(said_, "<INFO> - Errors processing master model - drawings NOT deleted from "
                           "main part\n"));
    // The stop comes before the part is made, so no half-filled file is left behind.
    EXPECT_FALSE(file_exists(drawing_part_file("dr").c_str()));
    EXPECT_EQ(master_drawings(), (std::vector<std::string>{"D1", "D2"}));
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

} // namespace
} // namespace master_model_test

namespace master_model_test {
namespace {

// A failed listing is treated as an empty one, not as a stop: of D1's five entries only the sheet
// line drops out.
TEST_F(Two_Drawings, ASheetViewWhoseObjectsCannotBeListedHasNone)
{
    ASSERT_EQ(nx_inject_faults("UF_VIEW_cycle_objects=ifail:947004@1"), 0);
    ASSERT_EQ(run(), 0) << said_;
    const std::vector<std::string> calls = journal_lines("UF_PART_export_with_options(");
    ASSERT_EQ(calls.size(), 2u);
    const std::vector<tag_t> listed = exported_tags(calls[0]);
    EXPECT_EQ(listed.size(), 4u) << calls[0]; // D1, its sheet view, FRONT, SIDE
    EXPECT_EQ(std::count(listed.begin(), listed.end(), note_), 0);
}

// A drawing whose name cannot be read cannot be given a part. The write is marked as failed and
// the drawing stays, so that nothing is deleted without having been carried over.
TEST_F(Master_Model_Test, DrawingsWhoseNamesCannotBeReadStayInTheMasterAndFailTheWrite)
{
    member_view(drawing("D1"), "FRONT");
    // The numbering's first name asked is D1's: no drawing is read.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_name=ifail:947004@1"), 0);
    EXPECT_EQ(run(), 947004) << said_;
    EXPECT_TRUE(has(said_, "ERROR : Only 0 of 1 drawings read from the master part - the others "
                           "stay in it\n"))
        << said_;
    EXPECT_EQ(master_drawings(), std::vector<std::string>{"D1"});
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

// The map file is named in both runs, but the migration starts only with qex. Its message that the
// pattern part cannot be found is the sign that it was tried.
TEST_F(Master_Model_Test, WithQexTheKeptDrawingTakesTheMigratedPatterns)
{
    member_view(drawing("D1"), "FRONT");
    set_env("KW_MIGRATE_PATT_MAP_FILE", path("no_such_map.txt"));
    for (const int qex : {0, 1}) {
        SCOPED_TRACE(qex);
        nx_write_settings.qex = qex;
        set_env("KWL_NO_DEL_MASTER_DWGS", "1");
        ASSERT_EQ(run(), 0) << said_;
        // No pattern part "migrated" exists: the migration says so and the part is finished.
        EXPECT_EQ(has(said_, "pattern part migrated.prt is not found or no read access"), qex == 1)
            << said_;
        // A migration that finds no pattern part must not keep the drawing part from being
        // completed.
        EXPECT_TRUE(open_drawing_part("dr01").opened);
    }
}

TEST_F(Two_Drawings, InOnePartTheLayerMapGoesOverEveryDrawingAndAFinishingFailureStops)
{
    set_env("KW_LAY_VIS_FILE", file("vis.txt", "25 0\n"));
    set_env("KWL_DEBUG", "1");
    set_env("KWL_NO_DEL_MASTER_DWGS", "1");
    ASSERT_EQ(run(true), 0) << said_;
    // The count is of the member views, FRONT and SIDE; the sheet view is not among them.
    EXPECT_TRUE(has(said_, "<INFO> - dwg 'D1' has 2 views\n")) << said_;
    const Drawing_Part_Content c = open_drawing_part("dr");
    ASSERT_TRUE(c.opened);
    // One entry for each drawing: in one part the layer map has to reach D2 as well as D1.
    ASSERT_EQ(c.sheet_layers.size(), 2u);
    for (const std::vector<int>& flags : c.sheet_layers) EXPECT_EQ(flags[25 - 1], 0);

    // The part's save after the export: the creation's and the first save come before it.
    std::remove(drawing_part_file("dr").c_str());
    unsetenv("KWL_DEBUG");
    // The two faults are parted by a semicolon. With every drawing reported as up to date, no
    // update adds a save of its own, so the third save is the one after the export.
    ASSERT_EQ(nx_inject_faults("UF_DRAW_is_object_out_of_date=answer:0@1+;"
                               "UF_PART_save=ifail:947004@3"),
              0);
    // A failed export lets the run into one part go on, but a part that cannot be saved ends it.
    EXPECT_EQ(run(true), 947004);
    EXPECT_TRUE(has(said_, "ERROR : saving part '" + path("part_dr") + "' after export (state = "))
        << said_;
    EXPECT_TRUE(has(said_, "<INFO> - Errors processing master model - drawings NOT deleted from "
                           "main part\n"));
    EXPECT_EQ(master_drawings(), (std::vector<std::string>{"D1", "D2"}));
}

} // namespace
} // namespace master_model_test

namespace master_model_test {
namespace {

TEST_F(Grouped_Sheet, TheMastersGroupsAreListedWithTheirPatternNames)
{
    // The smallest file that serves: a part header that declares no objects.
    const std::string pattern_file = file("valve.prt", "QPRT version=1\n"
                                                       "part file_id=\"pat\" units=1 "
                                                       "tolerance=0.01 modified=0 next_id=1 "
                                                       "objects=0\n");
    ASSERT_EQ(UF_DRAW_open_drawing(d1_), 0);
    const double p[NX_PATTERN_PARAMETER_COUNT] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t valve = NULL_TAG;
    ASSERT_EQ(uc5823(pattern_file.c_str(), "VALVE", NX_PATTERN_AUTOSCALE_KEEP, p, &valve), 0);
    // The pattern gets a group of its own, so its name is found only if the listing looks at the
    // members of each group.
    tag_t patterns = NULL_TAG;
    ASSERT_EQ(UF_GROUP_create_group(&valve, 1, &patterns), 0);
    set_env("KWL_DEBUG", "1");
    ASSERT_EQ(run(), 0) << said_;
    EXPECT_TRUE(
        has(said_, "<INFO> - Group 'G' (tag " + std::to_string(group_) + ") has 2 members\n"))
        << said_;
    // Once only: the members of G are lines, which have no pattern name.
    EXPECT_EQ(occurrences(said_, "<INFO> - Pattern name = 'VALVE'\n"), 1) << said_;
}

} // namespace
} // namespace master_model_test

namespace master_model_test {
namespace {

// A master read from its part file: D1, a title-block note "PUMP" marked as JX_CDF_TITLE on
// D1's sheet, and a line drawn there.
std::string title_block_master()
{
    // Joins the numbers 1 to NX_LAYER_MAX with commas and none in front: "1,2,3" and so on.
    std::string layers;
    for (int l = 1; l <= NX_LAYER_MAX; ++l) layers += (l > 1 ? "," : "") + std::to_string(l);
    // The records refer to one another by id, so @1 is the drawing and @2 the note. The header has
    // to agree with them: three objects with the ids 1 to 3 make 4 the next id.
    return "QPRT version=1\n"
           "part file_id=\"notes\" units=1 tolerance=0.01 modified=0 next_id=4 objects=3\n"
           "drawing id=1 layers=" +
           layers +
           "\n"
           "name of=@1 text=\"D1\"\n"
           "note id=2\n"
           "note_text of=@2 type=1 font=0 origin=5,5,0 size=1 height=1 gap=0 line_spacing=0 "
           "lines=\"PUMP\"\n"
           "view_dependent of=@2 view=@1\n"
           "attribute of=@2 title=\"AUTOANN\" type=5 index=-3 value=\"JX_CDF_TITLE\"\n"
           "line id=3 start=0,0,0 end=10,0,0\n"
           "view_dependent of=@3 view=@1\n";
}

// A note marked for the title block turns into an attribute of the drawing part and leaves the
// master. Switched off, it stays a note and is exported with the drawing.
TEST_F(Master_Model_Test, TitleBlockNotesBecomeTheDrawingPartsAttributesUnlessSwitchedOff)
{
    // It takes the place of the fixture's master, so that its drawing part is part_dr01.
    ASSERT_EQ(UF_PART_close(part_, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
    // Written over the file of the master just closed, so the path the drawing part refers to
    // stays the same.
    const std::string master = file("part.prt", title_block_master());
    UF_PART_load_status_t status;
    // part_ takes the new tag, so that run(), the other helpers and the tear-down work on this
    // master from here on.
    ASSERT_EQ(UF_PART_open(master.c_str(), &part_, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    nx_mapping_tables.valid_attrs_read = true;
    set_env("KWL_NO_DEL_MASTER_DWGS", "1");
    // Counts the drafting entities left in the master; the note is the only one in the file, so
    // the answer is 1 or 0.
    const auto notes = [&] {
        int n = 0;
        for (tag_t t = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part_, UF_drafting_entity_type, &t) == 0 && t != NULL_TAG;)
            ++n;
        return n;
    };
    // The order counts: the run that converts the note also takes it out of the master, so the
    // case that leaves it there must come first.
    struct Case {
        bool switched_off;
        bool attribute;
        int notes_left;
    } cases[] = {{true, false, 1}, {false, true, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.switched_off);
        if (k.switched_off)
            set_env("KW_NOAUTOANN_PROPS", "1");
        else
            unsetenv("KW_NOAUTOANN_PROPS");
        ASSERT_EQ(run(), 0) << said_;
        const Drawing_Part_Content c = open_drawing_part("dr01");
        ASSERT_TRUE(c.opened);
        // Title and value are compared as a pair, so the attribute must carry the note's text
        // "PUMP" and not merely exist.
        const bool found = std::find(c.attributes.begin(), c.attributes.end(),
                                     std::pair<std::string, std::string>{"JX_CDF_TITLE", "PUMP"}) !=
                           c.attributes.end();
        EXPECT_EQ(found, k.attribute) << said_;
        EXPECT_EQ(notes(), k.notes_left) << "the note leaves the master";
        const std::vector<std::string> calls = journal_lines("UF_PART_export_with_options(");
        ASSERT_EQ(calls.size(), 1u);
        // D1, its sheet view, the line, and the note while it stays.
        EXPECT_EQ(exported_tags(calls[0]).size(), k.notes_left ? 4u : 3u) << calls[0];
    }
}

} // namespace
} // namespace master_model_test
