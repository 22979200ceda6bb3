// Drawings written as NX sheets (units, size, name, projection, sheet layers), the display
// settings a view takes from KWC_UG_VIEW_SETTINGS, the import of a prepared view into its sheet,
// the hidden-line removal a solid asks of a view, and the error budget of the drawing-view pass.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/nx/write/views/drawing_views_fixture.h"

using drawing_views_test::Drawing_Import_Test;
using drawing_views_test::Drawing_Views_Test;
using writer_test::has;

namespace {

// Each row passes only units and extents, and the writer derives the rest. A box without width or
// height counts as no size and falls back to the standard sheet of the unit system. Otherwise the
// differences become a custom size: {10, 5, 307, 215} gives height 215 - 5 = 210 and width 307 -
// 10 = 297.
TEST_F(Drawing_Views_Test, UnitsAndExtentsGiveTheSheetsSizeStateAndSize)
{
    struct Case {
        double units;
        double extents[4];
        int state;
        int code;      // standard sizes
        double height; // custom sizes
        double width;
    } cases[] = {
        {25.4, {0, 0, 0, 0}, NX_DRAW_SIZE_ENGLISH, 2, 0, 0},
        {1.0, {0, 0, 0, 0}, NX_DRAW_SIZE_METRIC, 4, 0, 0},
        {1.0 + 5e-7, {10, 5, 10, 50}, NX_DRAW_SIZE_METRIC, 4, 0, 0}, // zero width, no views
        {1.0, {10, 5, 307, 215}, NX_DRAW_SIZE_CUSTOM, 0, 210, 297},
        {25.4, {0, 0, 17, 11}, NX_DRAW_SIZE_CUSTOM, 0, 11, 17},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh name for each row keeps the sheets apart in the one part, labels a failing row
        // and predicts the view name checked at the end of the loop.
        const std::string name = "SHEET" + std::to_string(++n);
        const int id =
            drawing(name.c_str(), c.units, c.extents[0], c.extents[1], c.extents[2], c.extents[3]);
        const UF_DRAW_info_t info = info_of(written_drawing(id));
        EXPECT_EQ(info.size_state, c.state) << name;
        // size_state decides which member of size may be read. A custom sheet holds height first
        // and width second, the reverse of the usual x, y order; the standard sheets, English ones
        // included, are read here through metric_size_code.
        if (c.state == NX_DRAW_SIZE_CUSTOM) {
            EXPECT_EQ(info.size.custom_size[0], c.height) << name;
            EXPECT_EQ(info.size.custom_size[1], c.width) << name;
        } else {
            EXPECT_EQ(info.size.metric_size_code, c.code) << name;
        }
        // The limit of 2 merely separates the two unit values in the table, 25.4 from 1.0 and
        // 1.0000005.
        EXPECT_EQ(info.units, c.units > 2 ? NX_DRAW_UNITS_ENGLISH : NX_DRAW_UNITS_METRIC);
        EXPECT_EQ(info.drawing_scale, 1);
        // Writing a sheet leaves the sheet's own view, its name with "@0" added, as the current
        // view. The layer tests below ask for their flags under the same form of name.
        EXPECT_EQ(nx_write_run.current_view_name, name + "@0");
    }
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Drawing_Views_Test, UnitsNxHasNoneForAreRefusedAndNoDrawingIsMade)
{
    // The last value bounds the tolerance: 1.00001 is off by 1e-5 and is refused, while 1.0 + 5e-7
    // passes as metric in the test above.
    for (double units : {304.8, 0.0, 1.00001}) {
        // The status is cleared on each round, so that the 1 expected below comes from this
        // refusal and not from the one before it.
        run_status.write_status = 0;
        const int id = drawing("FEET", units, 0, 0, 100, 100);
        // Starting from a value that is not NULL_TAG shows that the writer itself clears the
        // output when it refuses.
        tag_t tag = 1;
        const std::string text =
            messages([&] { EXPECT_EQ(wr_drawing_ug(slots(), block_.num_ents, id, &tag), -1); });
        EXPECT_TRUE(has(text, "Error - Drawing units are not handled by UG\n")) << text;
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_EQ(run_status.write_status, 1);
    }
    // The refusal has to come before NX is asked for anything, so the part must still hold no
    // drawing after all three attempts. The -1 would show a count that was not filled in.
    int count = -1;
    tag_t* list = nullptr;
    ASSERT_EQ(UF_DRAW_ask_drawings(&count, &list), 0);
    UF_free(list);
    EXPECT_EQ(count, 0);
}

// The projection is looked for in three steps: the run's default, then the seed part's, then third
// angle. The three drawings reach them in the order second, last, first.
TEST_F(Drawing_Views_Test, TheNameIsCleanedInCapitalsAndTheProjectionFallsBackToTheSeeds)
{
    nx_write_run.default_projection = NX_PROJECTION_NONE;
    nx_write_run.seed_projection = NX_PROJECTION_FIRST_ANGLE;
    // One name covers three cases: the slash turns into an underscore, small letters into
    // capitals, and the blank stays.
    const int id = drawing("Sheet/1 b", 1.0, 0, 0, 100, 50);
    const tag_t tag = written_drawing(id);
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    ASSERT_EQ(UF_OBJ_ask_name(tag, name), 0);
    EXPECT_STREQ(name, "SHEET_1 B");
    EXPECT_STREQ(static_cast<GCO_Drawing*>(slot(id).entity)->name, "SHEET_1 B"); // in place
    EXPECT_EQ(info_of(tag).projection_angle, NX_PROJECTION_FIRST_ANGLE);
    // With the default still NONE from above, clearing the seed as well leaves neither source, and
    // third angle is what remains.
    nx_write_run.seed_projection = NX_PROJECTION_NONE;
    EXPECT_EQ(info_of(written_drawing(drawing("S2", 1.0, 0, 0, 1, 1))).projection_angle,
              NX_PROJECTION_THIRD_ANGLE);
    // The seed stays NONE here, so first angle can only come from the default.
    nx_write_run.default_projection = NX_PROJECTION_FIRST_ANGLE;
    EXPECT_EQ(info_of(written_drawing(drawing("S3", 1.0, 0, 0, 1, 1))).projection_angle,
              NX_PROJECTION_FIRST_ANGLE);
}

TEST_F(Drawing_Views_Test, ACreateFailureIsReportedWithItsCode)
{
    // The fault text names a function, the code it returns and, after the @, which of its calls
    // fails. It is not cleared in this test because the fixture's TearDown does so.
    ASSERT_EQ(nx_inject_faults("UF_DRAW_create_drawing=ifail:947004@1"), 0);
    const int id = drawing("S1", 1.0, 0, 0, 10, 10);
    tag_t tag = 1;
    const std::string text =
        messages([&] { EXPECT_EQ(wr_drawing_ug(slots(), block_.num_ents, id, &tag), -1); });
    EXPECT_TRUE(has(text, "Error - Cannot create UG drawing - return code 947004\n")) << text;
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(Drawing_Views_Test, ThePatternLayerIsShownOnEverySheetOnlyWithQex)
{
    const int id = drawing("S1", 1.0, 0, 0, 10, 10);
    GCO_Drawing* d = static_cast<GCO_Drawing*>(slot(id).entity);
    // Bit k is layer k: 257 bits hold layers 1..256, all off.
    d->layer_mask_count = NX_LAYER_MAX + 1;
    d->layer_mask = static_cast<uint16_t*>(std::calloc(draft_mask_words(NX_LAYER_MAX + 1), 2));
    set_env("KWL_PATTERN_LAYER", "250");
    written_drawing(id);
    EXPECT_EQ(flags("S1@0"), std::vector<int>(NX_LAYER_MAX, 0)); // no qex: the mask alone

    nx_write_settings.qex = 1;
    // The second sheet gets a zeroed mask of its own, so the flags differ from those of the first
    // sheet by the effect of qex alone.
    const int second = drawing("S2", 1.0, 0, 0, 10, 10);
    GCO_Drawing* d2 = static_cast<GCO_Drawing*>(slot(second).entity);
    d2->layer_mask_count = NX_LAYER_MAX + 1;
    d2->layer_mask = static_cast<uint16_t*>(std::calloc(draft_mask_words(NX_LAYER_MAX + 1), 2));
    written_drawing(second);
    std::vector<int> only(NX_LAYER_MAX, 0);
    // Layer n sits at index n - 1 in the flags, so layer 250 is element 249.
    only[250 - 1] = 1;
    EXPECT_EQ(flags("S2@0"), only);
    // A value that is no layer is ignored.
    set_env("KWL_PATTERN_LAYER", "257");
    // This drawing is left without a mask while qex is still on. The variable's bad value must
    // neither fail the write nor hide a layer.
    const int third = drawing("S3", 1.0, 0, 0, 10, 10);
    written_drawing(third);
    EXPECT_EQ(flags("S3@0"), std::vector<int>(NX_LAYER_MAX, 1)); // no mask: every layer
}

// Digit k of the string is meant for display value k, and a string shorter than six leaves the
// rest as they are. The permitted range depends on the position: in "7312x3" the 3 is refused as
// the second digit but taken as the sixth.
TEST_F(Drawing_Views_Test, ViewSettingsChangeOnlyDigitsInRangeThatDiffer)
{
    // A new part's work view: 1,1,1,1,1,1.
    struct Case {
        const char* digits;
        bool silhouette_off;
        std::vector<int> after;
        bool written; // uc6445 called
    } cases[] = {
        {"1122", false, {1, 1, 2, 2, 1, 1}, true},
        {"111111", false, {1, 1, 1, 1, 1, 1}, false},
        {"7312x3", false, {1, 1, 1, 2, 1, 3}, true}, // 7, 3 and x out of range
        {nullptr, true, {1, 1, 1, 1, 2, 1}, true},
        {"11112", true, {1, 1, 1, 1, 2, 1}, true}, // no difference, but silhouettes count
    };
    for (const Case& c : cases) {
        // The rows share one work view, so it is put back to all ones first; otherwise a row would
        // start from what the previous row wrote.
        const int reset[NX_VIEW_DISPLAY_VALUE_COUNT] = {1, 1, 1, 1, 1, 1};
        ASSERT_EQ(uc6445("", reset), 0);
        // Both variables are removed before a row sets its own, because a row with a null string
        // or without the silhouette switch stands for a variable that is absent.
        unsetenv("KWC_UG_VIEW_SETTINGS");
        unsetenv("KWC_UG_SILHOUETTE_OFF");
        if (c.digits != nullptr) setenv("KWC_UG_VIEW_SETTINGS", c.digits, 1);
        if (c.silhouette_off) setenv("KWC_UG_SILHOUETTE_OFF", "", 1);
        // The variables are changed with plain setenv and unsetenv here, so the writer's
        // environment has to be read again before the settings are applied.
        read_nx_write_environment();
        // A refused write shows whether it was tried.
        ASSERT_EQ(nx_inject_faults("uc6445=ifail:947004@1"), 0);
        const int status = apply_view_settings_ug("");
        // When a row writes nothing the fault is still armed. Left in place, it would hit the
        // uc6445 that resets the view for the next row.
        nx_clear_faults();
        EXPECT_EQ(status, c.written ? 947004 : 0) << (c.digits ? c.digits : "-");
        // The first call was refused by the fault and changed nothing, so a second call is needed
        // to carry the values into the view. Rows that write nothing must still show all ones.
        if (c.written) {
            EXPECT_EQ(apply_view_settings_ug(""), 0);
        }
        EXPECT_EQ(display_values(), c.after) << (c.digits ? c.digits : "-");
    }
    // If the current values cannot be read there is nothing to compare the digits with, so the
    // routine gives back the code of the read and reports it.
    ASSERT_EQ(nx_inject_faults("uc6444=ifail:947004@1"), 0);
    const std::string text = messages([] { EXPECT_EQ(apply_view_settings_ug(""), 947004); });
    EXPECT_TRUE(has(text, "Error in reading work view settings- 947004\n")) << text;
}

TEST_F(Drawing_Import_Test, TheViewBecomesMemberViewOneAtItsPlaceScaleAndBoundary)
{
    // Member views are named by a running number after the @. Starting from 0 makes this import
    // number 1 and the expected name DETAIL_1_D@1.
    nx_write_run.member_view_count = 0;
    ASSERT_EQ(import_view_to_drawing_ug(slots(), block_.num_ents, view_), 0);
    EXPECT_EQ(nx_write_run.current_view_name, "DETAIL_1_D@1");
    EXPECT_EQ(nx_write_run.member_view_count, 1);
    tag_t member = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("DETAIL_1_D@1", &member), 0);
    // The slot must hold the member view on the sheet, not the prepared model view, which appears
    // below as the member's source.
    EXPECT_EQ(slot(view_).tg_id, static_cast<int32_t>(member));
    Nx_Member_View_Data d;
    ASSERT_EQ(nx_member_view_data(member, &d), 0);
    EXPECT_EQ(d.drawing, static_cast<tag_t>(slot(sheet_).tg_id));
    EXPECT_EQ(d.source, model_);
    EXPECT_EQ(d.reference[0], 100); // model_origin less the drawing's min_extent
    EXPECT_EQ(d.reference[1], 50);
    EXPECT_EQ(d.scale, 2);
    ASSERT_TRUE(d.bounded);
    // The boundary moves with the same offset as the reference point. Extents (20, 15) to (60, 45)
    // less the sheet's minimum (10, 5) give (10, 10) to (50, 40).
    const double rect[4] = {10, 10, 50, 40};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.rect[i], rect[i]) << i;
    double reference[2] = {0, 0}, scale = 0;
    ASSERT_EQ(uc6442("DETAIL_1_D", reference, &scale), 0);
    EXPECT_EQ(scale, 2); // the prepared view carries the view's scale
    // The import has to leave the session displaying the model again, and the 0 set here is
    // replaced by the state NX reports.
    int state = 0;
    ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
    EXPECT_EQ(state, NX_DISPLAY_STATE_MODELLING);
}

TEST_F(Drawing_Import_Test, BoundaryCornersTheWrongWayRoundBoundTheSameBox)
{
    GCO_View* v = static_cast<GCO_View*>(slot(view_).entity);
    // Only x is swapped; y stays in order. The corners are sorted before the offset is taken off,
    // so the rectangle is again (10, 10) to (50, 40).
    v->extents = {{60, 15}, {20, 45}}; // x the wrong way round
    const std::string text =
        messages([&] { EXPECT_EQ(import_view_to_drawing_ug(slots(), block_.num_ents, view_), 0); });
    EXPECT_TRUE(has(text, "<Warning> - View DETAIL_1_D@1 boundary corners given the wrong way "
                          "round\n"))
        << text;
    tag_t member = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("DETAIL_1_D@1", &member), 0);
    Nx_Member_View_Data d;
    ASSERT_EQ(nx_member_view_data(member, &d), 0);
    const double rect[4] = {10, 10, 50, 40};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.rect[i], rect[i]) << i;
    // Swapped corners are repaired, so they earn a warning but do not fail the write.
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Drawing_Import_Test, ALongMemberNameIsWarnedAbout)
{
    Nx_Model_View_Spec spec;
    // 29 letters plus "@1" make 31 characters, one more than the 30 the message permits. The
    // string is a named variable because spec.name only points into it.
    const std::string prepared(29, 'V');
    spec.name = prepared.c_str();
    tag_t model = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &model), 0);
    nx_write_run.current_view_name = prepared;
    nx_write_run.member_view_count = 0;
    const std::string text =
        messages([&] { EXPECT_EQ(import_view_to_drawing_ug(slots(), block_.num_ents, view_), 0); });
    EXPECT_TRUE(has(text, "<Warning> - Viewname " + prepared +
                              "@1 is longer (31) than max permitted (30)\n"))
        << text;
}

TEST_F(Drawing_Import_Test, FailuresAreReportedWithTheViewAndFailTheWrite)
{
    // Each row breaks a different NX call of the import. The expected line is a printf format
    // filled with the view's id; rows without %d ignore that argument. The row for the boundary
    // stops at the @ because the loop does not reset the member number.
    struct Case {
        const char* faults;
        const char* line;
    } cases[] = {
        {"uc6442=ifail:947004@1",
         "Error 947004 in getting view %d (DETAIL_1_D) drawing parameters\n"},
        {"uc6443=ifail:947004@1", "Error 947004 in scaling view %d (DETAIL_1_D)\n"},
        {"uc6494=ifail:947014@1", "Error 947014 in retrieving drawing SHEET1\n"},
        {"UF_DRAW_import_view_nocheck=ifail:947004@1",
         "Error 947004 in adding view DETAIL_1_D to drawing SHEET1 - "},
        {"UF_DRAW_define_view_manual_rect=ifail:947004@1", "Error setting view DETAIL_1_D@"},
        {"uc6447=ifail:947004@1", "Error 947004 in setting Layer visibility Mask for view %d \n"},
    };
    for (const Case& c : cases) {
        run_status.write_status = 0;
        // An import that gets past its naming step leaves the member's name as the current view.
        // Each row therefore has to name the prepared view again, or the next import would look
        // for the wrong one.
        nx_write_run.current_view_name = "DETAIL_1_D";
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        int result = 0;
        const std::string text =
            messages([&] { result = import_view_to_drawing_ug(slots(), block_.num_ents, view_); });
        nx_clear_faults();
        char line[200];
        std::snprintf(line, sizeof line, c.line, view_);
        EXPECT_EQ(result, -1) << c.faults;
        EXPECT_TRUE(has(text, line)) << c.faults << "\n" << text;
        EXPECT_EQ(run_status.write_status, 1) << c.faults;
    }
    // A view whose drawing is not in the model.
    static_cast<GCO_View*>(slot(view_).entity)->drawing_id = 99;
    // A view finds its sheet by comparing drawing_id with the he_id of the drawings. No slot has
    // 99, so the import stops before it has a sheet to work on.
    const std::string text = messages(
        [&] { EXPECT_EQ(import_view_to_drawing_ug(slots(), block_.num_ents, view_), -1); });
    EXPECT_TRUE(has(text, "Error in finding drawing for view - " + std::to_string(view_) + "\n"))
        << text;
}

TEST_F(Drawing_Import_Test, ASolidsHlreraseRowSwitchesTheViewItNamesToHiddenLines)
{
    // The import comes first because hidden lines are switched on the member view, and that exists
    // only once the view is on its sheet.
    ASSERT_EQ(import_view_to_drawing_ug(slots(), block_.num_ents, view_), 0);
    const int solid = add(GCO_BREP, nullptr);
    const int other = add(GCO_BREP, nullptr);
    // Builds one HLRERASE row of view numbers and hangs it on a slot. It takes one or two numbers:
    // numbers[0] is read without a check, so the list must not be empty.
    const auto hlrerase = [&](int id, std::vector<int> numbers) {
        GCO_Attributes* l = create_attributes(1900, 1, GCO_ATTR_HLRERASE, 'k', "HLRERASE", 'i',
                                              static_cast<int>(numbers.size()), numbers[0],
                                              numbers.size() > 1 ? numbers[1] : 0);
        EXPECT_EQ(add_attribute_record(slots(), id, l), 0);
        free_attributes(&l);
    };
    // The fixture gives the view number 7. This solid matches with its second number, which shows
    // that the whole row is searched and not just its first value; the other solid names 8 and
    // must leave the view alone.
    hlrerase(solid, {3, 7});
    hlrerase(other, {8});
    EXPECT_EQ(check_hlrerase_ug(&block_, view_, other, 0, block_.num_ents), 0);
    tag_t member = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("DETAIL_1_D@1", &member), 0);
    UF_DRAW_view_display_t display;
    ASSERT_EQ(UF_DRAW_ask_view_display(member, &display), 0);
    EXPECT_EQ(display.hidden_line, 0);
    // A result of 1 reports a match, and the display read again below confirms that the member
    // view was really switched.
    EXPECT_EQ(check_hlrerase_ug(&block_, view_, solid, 0, block_.num_ents), 1);
    ASSERT_EQ(UF_DRAW_ask_view_display(member, &display), 0);
    EXPECT_EQ(display.hidden_line, 1);
    // No row: 0; a view without its drawing in the range: -1.
    EXPECT_EQ(check_hlrerase_ug(&block_, view_, sheet_, 0, block_.num_ents), 0);
    // The last two arguments bound the slots that are searched. Starting just after sheet_ leaves
    // the drawing out, so the view's sheet cannot be found although the solid's row matches.
    EXPECT_EQ(check_hlrerase_ug(&block_, view_, solid, sheet_ + 1, block_.num_ents), -1);
}

} // namespace
