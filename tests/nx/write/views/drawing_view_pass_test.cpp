// The drawing-view pass: a view prepared under its cleaned name, imported as member view one,
// clipped by its depth; a view that shows nothing of the model left out (its entities placed on
// the sheet) unless the run is associative or all views are asked for; the error budget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "nx/write/driver/process_entity.h"
#include "tests/nx/write/views/drawing_views_fixture.h"

using drawing_views_test::Drawing_Views_Test;
using writer_test::has;
using writer_test::occurrences;

namespace {

// Gives every test a sheet that is already written, because views are prepared for and imported
// onto an existing sheet. The sheet's origin is (10, 5), so a view placed at (110, 55) lies at
// (100, 50) on it.
class Drawing_View_Pass_Test : public Drawing_Views_Test {
protected:
    void SetUp() override
    {
        Drawing_Views_Test::SetUp();
        sheet_ = drawing("SHEET1", 1.0, 10, 5, 307, 215);
        written_drawing(sheet_);
    }

    // A written model point at (x, y, z).
    int model_point(double x, double y, double z, char realm = GCO_REALM_MODEL, int realm_id = 0)
    {
        const int id = add(GCO_POINT, create_point(100, x, y, z));
        slot(id).header->realm = realm;
        slot(id).header->realm_id = realm_id;
        const double p[3] = {x, y, z};
        // The NX point gets the same coordinates as the record, and its tag goes into the slot.
        // The pass then finds an entity that counts as already written. A realm of GCO_REALM_VIEW
        // with a realm_id makes it belong to the view of that number.
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        slot(id).tg_id = static_cast<int32_t>(tag);
        return id;
    }

    // Covers all slots of the block, with 0 as the number of extra slots behind num_ents.
    int pass()
    {
        return process_drawing_views_ug("part", 0, block_.num_ents, 0, 1.0, NX_IDENTITY_TRANSFORM,
                                        &block_);
    }

    // Turns a failed lookup into NULL_TAG, so a test can check that a view is absent as simply as
    // that it exists.
    static tag_t view_named(const std::string& name)
    {
        tag_t tag = NULL_TAG;
        return UF_VIEW_ask_tag_of_view_name(name.c_str(), &tag) == 0 ? tag : NULL_TAG;
    }

    // Returns void because ASSERT_EQ needs that; when it fails, the caller's variables keep their
    // starting values. In the cases below, status 1 means no planes were set, 2 planes at given
    // distances and 3 automatic planes.
    static void clipping(const std::string& view, int* front_status, int* back_status,
                         double* front, double* back)
    {
        ASSERT_EQ(uc6436(view.c_str(), front_status, back_status, front, back), 0);
    }

    int sheet_ = -1;
};

TEST_F(Drawing_View_Pass_Test, AViewIsPreparedUnderItsCleanedNameAndImportedAsMemberViewOne)
{
    const int v = view("Detail/1", sheet_, 2, 110, 55);
    // Without a model entity the view would count as showing nothing and be left out under the
    // default settings.
    model_point(0, 0, 0);
    const std::string text = messages([&] { EXPECT_EQ(pass(), 0); });
    // The name is put in capitals, the slash becomes an underscore and "_D" is added: "Detail/1"
    // gives DETAIL_1_D. Importing the view onto the sheet adds "@1" for the member view.
    EXPECT_NE(view_named("DETAIL_1_D"), NULL_TAG) << text;
    const tag_t member = view_named("DETAIL_1_D@1");
    ASSERT_NE(member, NULL_TAG) << text;
    // After the pass the slot refers to the member view on the sheet, not to the prepared view,
    // which still exists as its source.
    EXPECT_EQ(slot(v).tg_id, static_cast<int32_t>(member));
    EXPECT_EQ(nx_write_run.member_view_count, 1);
    EXPECT_EQ(nx_write_run.current_view_name, "DETAIL_1_D@1");
    Nx_Member_View_Data d;
    ASSERT_EQ(nx_member_view_data(member, &d), 0);
    EXPECT_EQ(d.source, view_named("DETAIL_1_D"));
    EXPECT_TRUE(d.perspective); // the perspective style set on
    EXPECT_TRUE(has(text, "Current work view name is ")) << text;
    EXPECT_EQ(nx_write_run.error_count, 0) << text;
}

TEST_F(Drawing_View_Pass_Test, ANameOver27CharactersKeepsItsFirstAndLast13)
{
    const int v = view("abcdefghijklmnopqrstuvwxyz", sheet_, 1, 10, 5); // 28 with "_D"
    tag_t tag = NULL_TAG;
    const std::string text =
        messages([&] { EXPECT_EQ(wr_view_ug(slots(), block_.num_ents, v, &tag), 0); });
    // Of the 28 characters, the first 13 (A to M) and the last 13 (P to Z and "_D") stay. N and O
    // drop out, which leaves 26.
    EXPECT_EQ(nx_write_run.current_view_name, "ABCDEFGHIJKLMPQRSTUVWXYZ_D");
    EXPECT_EQ(nx_write_run.current_view_name.size(), 26u);
    // The messages quote the name after capitals and suffix are applied, since the length is
    // checked on that form.
    EXPECT_TRUE(has(text, "INFO : view name 'ABCDEFGHIJKLMNOPQRSTUVWXYZ_D' too long\n")) << text;
    EXPECT_TRUE(has(text, "INFO : view name shortened to 'ABCDEFGHIJKLMPQRSTUVWXYZ_D'\n")) << text;
    EXPECT_EQ(tag, view_named("ABCDEFGHIJKLMPQRSTUVWXYZ_D"));
    // 27 characters are kept whole.
    const int w = view("abcdefghijklmnopqrstuvwxy", sheet_, 1, 10, 5);
    // 25 letters and "_D" make exactly 27, the longest name that is not shortened.
    ASSERT_EQ(wr_view_ug(slots(), block_.num_ents, w, &tag), 0);
    EXPECT_EQ(nx_write_run.current_view_name, "ABCDEFGHIJKLMNOPQRSTUVWXY_D");
}

TEST_F(Drawing_View_Pass_Test, UnclippedViewsGetAutomaticClippingAndOthersTheirDepthSwappedOnce)
{
    // The front plane comes from zmax and the back plane from zmin. So -5 and 5 give front 5 and
    // back -5, while 5 and -5 give the reversed pair that is refused at first.
    struct Case {
        double zmin, zmax;
        const char* faults;
        int status;
        double front, back;
    } cases[] = {
        {-2e6, 2e6, nullptr, 3, 0, 0}, // unclipped: automatic
        {-5, 5, nullptr, 2, 5, -5},    // the view's depth
        {5, -5, nullptr, 2, 5, -5},    // front behind back: swapped once
        // A scripted 31 on a good pair: swapped once, refused again, left as it was.
        {-5, 5, "uc6437=ifail:31@1", 1, 0, 0},
        {-2e6, 5, nullptr, 2, 5, -2e6}, // only one side beyond: the depth
    };
    int n = 0;
    for (const Case& c : cases) {
        // All the cases share one session, so every view needs a name of its own.
        const int v = view(("V" + std::to_string(++n)).c_str(), sheet_, 1, 10, 5);
        GCO_View* record = static_cast<GCO_View*>(slot(v).entity);
        record->zmin = c.zmin;
        record->zmax = c.zmax;
        tag_t tag = NULL_TAG;
        ASSERT_EQ(wr_view_ug(slots(), block_.num_ents, v, &tag), 0);
        if (c.faults != nullptr) {
            // Armed after the view is prepared, so that its count starts with the calls made by
            // the import.
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        const std::string text =
            messages([&] { EXPECT_EQ(import_view_to_drawing_ug(slots(), block_.num_ents, v), 0); });
        // Must come before the planes are read back, and keeps a scripted fault from reaching the
        // next case.
        nx_clear_faults();
        int front_status = 0, back_status = 0;
        double front = 0, back = 0;
        clipping(nx_write_run.current_view_name, &front_status, &back_status, &front, &back);
        // In the scripted case the good pair 5 and -5 is refused, and the swap makes it -5 and 5.
        // That pair really is reversed and is refused as well, so the status stays 1.
        EXPECT_EQ(front_status, c.status) << n << text;
        EXPECT_EQ(back_status, c.status) << n;
        // Distances are compared for explicit planes; for the other statuses the table's zeros are
        // mere fillers.
        if (c.status == 2) {
            EXPECT_EQ(front, c.front) << n;
            EXPECT_EQ(back, c.back) << n;
        }
        // The swap line appears for reversed depths and for the scripted refusal, and must be
        // absent otherwise. This shows that good pairs are accepted at the first try.
        EXPECT_EQ(has(text, "<INFO> - front plane behind back plane - swapping & retrying\n"),
                  c.zmin > c.zmax || c.faults != nullptr)
            << text;
        EXPECT_EQ(has(text, "<INFO> - view clipping planes set"), c.status != 1) << text;
    }
}

TEST_F(Drawing_View_Pass_Test, AViewShowingNoModelIsLeftOutUnlessAssociativeOrAllViews)
{
    struct Case {
        const char* what;
        int non_assoc;
        int skip_empty_views;
        bool made;
    } cases[] = {
        {"default", NX_NON_ASSOC, 1, false},
        {"assoc", NX_ASSOC, 1, true},
        {"all_views", NX_NON_ASSOC, 0, true},
    };
    for (const Case& c : cases) {
        // A new session for each case, because the same view name is used again and must not be
        // found from the case before.
        TearDown();
        SetUp();
        // Set after SetUp, which puts the writer settings back to their defaults.
        nx_write_settings.non_assoc = c.non_assoc;
        nx_write_settings.skip_empty_views = c.skip_empty_views;
        // The block gets no entity of the model realm, so this view has nothing of the model to
        // show.
        view("Empty", sheet_, 2, 110, 55);
        const int note = model_point(1, 2, 0, GCO_REALM_VIEW, 7); // a note of the view
        const std::string text = messages([&] { pass(); });
        // Its note is offered to the sheet's own view, or to the member view made.
        EXPECT_EQ(has(text, "model_invisible reset to 0, view not deleted\n"),
                  c.non_assoc == NX_ASSOC)
            << text;
        EXPECT_EQ(view_named("EMPTY_D@1") != NULL_TAG, c.made) << c.what;
        if (!c.made) {
            // When the view is left out, the sheet's own view, named with "@0", becomes the
            // current one. The note is then tied to that view instead of to a member view.
            EXPECT_EQ(nx_write_run.current_view_name, "SHEET1@0") << c.what;
            int dependent = 0;
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            ASSERT_EQ(uc6409(static_cast<tag_t>(slot(note).tg_id), &dependent, name), 0);
            EXPECT_EQ(dependent, 1);
            EXPECT_STREQ(name, "SHEET1@0") << "the note is drawn on the sheet itself";
            EXPECT_FALSE(has(text, "to view dependent")) << text;
            // Leaving out an empty view is a normal outcome, so it must not mark the run as
            // failed.
            EXPECT_EQ(run_status.write_status, 0) << text;
        }
    }
}

TEST_F(Drawing_View_Pass_Test, AViewsEntityIsMovedOntoTheSheetByItsScaleRotationAndOrigin)
{
    const int v = view("Empty", sheet_, 2, 110, 55);
    GCO_View* record = static_cast<GCO_View*>(slot(v).entity);
    // A quarter turn: x to y, y to -x.
    record->model_to_draw = Mat3{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    const int note = model_point(1, 2, 0, GCO_REALM_VIEW, 7);
    // Called directly, without the pass, so that the geometry is tested alone. The shift of (100,
    // 50) has to come after the scaling; scaling last would double it to (200, 100).
    EXPECT_EQ(move_view_entity_to_sheet_ug(&block_, note, v, sheet_), 0);
    double p[3] = {0, 0, 0};
    // The slot's tag is read after the move: -4 + 100 gives x = 96 and 2 + 50 gives y = 52.
    ASSERT_EQ(UF_CURVE_ask_point_data(static_cast<tag_t>(slot(note).tg_id), p), 0);
    // Scaled (2, 4, 0), turned (-4, 2, 0), then moved by (110 - 10, 55 - 5).
    EXPECT_NEAR(p[0], 96, 1e-9);
    EXPECT_NEAR(p[1], 52, 1e-9);
    EXPECT_NEAR(p[2], 0, 1e-9);
}

TEST_F(Drawing_View_Pass_Test, EveryFailedViewCountsTheLastTooAndTheBudgetStopsThePass)
{
    view("A", sheet_, 1, 10, 5);
    view("B", sheet_, 1, 10, 5);
    model_point(0, 0, 0);
    // "@1+" refuses the first call and all later ones, so both views fail, and so does the second
    // pass further down.
    ASSERT_EQ(nx_inject_faults("uc6466=ifail:947004@1+"), 0);
    std::string text = messages([&] { pass(); });
    EXPECT_EQ(occurrences(text, "Error in reading layout and work view names- 947004\n"), 2)
        << text;
    EXPECT_EQ(nx_write_run.error_count, 2);

    // The first pass left 2 here. Starting again from 0 lets the budget of 1 be used up by view A,
    // so view B is not tried and its line is missing.
    nx_write_run.error_count = 0;
    nx_write_settings.max_nerr = 1;
    text = messages([&] { pass(); });
    EXPECT_EQ(occurrences(text, "Error in reading layout and work view names- 947004\n"), 1)
        << text;
    EXPECT_EQ(nx_write_run.error_count, 1);
}

} // namespace

namespace {

TEST_F(Drawing_View_Pass_Test, EachFailingPreparationStepEndsTheViewWithItsLine)
{
    // Pairs a refused NX call with the message its step must write. uc6450 appears twice because
    // it serves both the renaming and the later re-saving, told apart by "@1" and "@2". A new step
    // in wr_view_ug that can fail needs a row here.
    struct Case {
        const char* faults;
        const char* line;
    } cases[] = {
        {"UF_DRAW_set_display_state=ifail:947004@1", "Error in setting modelling mode- 947004\n"},
        {"uc6450=ifail:947004@1", "Error in renaming drawing view - 947004\n"},
        {"uc6434=ifail:947004@1", "Error in defining drawing view - 947004\n"},
        {"uc6430=ifail:947004@1", "Error in reading drawing view scale and centre - 947004\n"},
        {"uc6431=ifail:947004@1", "Error in setting drawing view scale - 947004\n"},
        {"uc6432=ifail:947004@1", "Error 947004 in auto max/min view - V"},
        {"uc6450=ifail:947004@2", "Error in re-saving drawing view - 947004\n"},
        {"UF_VIEW_ask_tag_of_view_name=ifail:947004@1", "Error in getting view tag for view V"},
        {"uc6449=ifail:947004@1", "Error 947004 in setting work view %d \n"},
        {"uc6447=ifail:947004@1", "Error 947004 in setting Layer visibility Mask for view %d \n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "V" + std::to_string(++n);
        const int v = view(name.c_str(), sheet_, 1, 10, 5);
        // Put back to 0 so that the 1 checked below comes from this case and not from an earlier
        // one.
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        tag_t tag = 1;
        int result = 0;
        const std::string text =
            messages([&] { result = wr_view_ug(slots(), block_.num_ents, v, &tag); });
        // A fault left armed could refuse a call for the next view and produce the wrong message
        // there.
        nx_clear_faults();
        char line[200];
        // The table's line serves as the format: "%d" becomes the view's slot id, and lines
        // without it ignore the extra argument.
        std::snprintf(line, sizeof line, c.line, v);
        // The preparation returns -1 whichever call was refused; the NX status 947004 is found in
        // the message alone.
        EXPECT_EQ(result, -1) << c.faults;
        EXPECT_TRUE(has(text, line)) << c.faults << "\n" << text;
        EXPECT_EQ(run_status.write_status, 1) << c.faults;
    }
}

TEST_F(Drawing_View_Pass_Test, ASectionViewThatCannotBeMadeIsPreparedAsANormalView)
{
    const int v = view("Cut", sheet_, 1, 10, 5);
    GCO_View* record = static_cast<GCO_View*>(slot(v).entity);
    record->view_type = GCO_VIEW_TYPE_SECTION;
    // Together with the section type this makes the search for the parent fail, as no slot has the
    // id 99.
    record->parent_view = 99; // no parent view
    model_point(0, 0, 0);
    const std::string text = messages([&] { pass(); });
    EXPECT_TRUE(
        has(text, "Error in finding parent view for section view - " + std::to_string(v) + "\n"))
        << text;
    // The fallback rewrites the type in the record itself, so whatever reads the view afterwards
    // treats it as a normal one. The view is still imported and counted as a member view.
    EXPECT_EQ(record->view_type, GCO_VIEW_TYPE_NORMAL);
    EXPECT_NE(view_named("CUT_D@1"), NULL_TAG) << text;
    EXPECT_EQ(nx_write_run.member_view_count, 1);
}

TEST_F(Drawing_View_Pass_Test, WithKwlDebugTheSheetListsItsVisibleLayersAndTypesTenALine)
{
    set_env("KWL_DEBUG", "1");
    const int id = drawing("S2", 1.0, 0, 0, 10, 10);
    GCO_Drawing* d = static_cast<GCO_Drawing*>(slot(id).entity);
    // Layers 1..256 off but 3 and 4.
    d->layer_mask_count = NX_LAYER_MAX + 1;
    // One bit per layer number from 0 to NX_LAYER_MAX, hence the + 1. The words are two bytes
    // each, and calloc clears them, so all layers are off until bits are set.
    d->layer_mask = static_cast<uint16_t*>(std::calloc(draft_mask_words(NX_LAYER_MAX + 1), 2));
    reinterpret_cast<unsigned char*>(d->layer_mask)[0] = 0x18; // bits 3 and 4
    tag_t tag = NULL_TAG;
    // The sheet is written directly, without the pass, because the listing comes from
    // wr_drawing_ug.
    const std::string text =
        messages([&] { EXPECT_EQ(wr_drawing_ug(slots(), block_.num_ents, id, &tag), 0); });
    EXPECT_TRUE(has(text, "<DIAGS> - (Drawing) View name is 'S2@0'\n")) << text;
    EXPECT_TRUE(has(text, "<DIAGS> - visible layers are :-\n     3 4\n")) << text;
    // The count runs on from the layers: the eighth type ends the line of ten.
    EXPECT_TRUE(has(text, "<DIAGS> - visible ent types are :-\n     0 1 2 3 4 5 6 7\n    "))
        << text;
    EXPECT_TRUE(has(text, "<INFO> - Setting Layer vis mask on view 'S2@0'\n")) << text;
    EXPECT_TRUE(has(text, "drawing_info.size_state = 2\n")) << text;
}

} // namespace

namespace {

// The objects dependent on the view.
std::vector<tag_t> dependents(tag_t view)
{
    std::vector<tag_t> out;
    // NULL_TAG starts the cycle. Every call is handed the object found last and replaces it with
    // the next one.
    tag_t object = NULL_TAG;
    // Ends when no object is left. A failed call ends it as well, and the caller then gets what
    // was gathered so far.
    while (UF_VIEW_cycle_objects(view, NX_VIEW_CYCLE_DEPENDENT, &object) == 0 && object != NULL_TAG)
        out.push_back(object);
    return out;
}

TEST_F(Drawing_View_Pass_Test, TheViewsOwnEntitiesAndExtraCopiesBecomeDependentOnTheMemberView)
{
    const int v = view("Front", sheet_, 1, 10, 5);
    model_point(0, 0, 0);
    const int note = model_point(1, 1, 0, GCO_REALM_VIEW, 7);
    // Its number 8 differs from the 7 of the view, so it must not become dependent on the member
    // view.
    const int other = model_point(2, 2, 0, GCO_REALM_VIEW, 8); // another view's
    // An extra slot after num_ents, as the views sharing a number leave them.
    const int count = block_.num_ents;
    // The point goes into the slot at index count, just behind the range that will be passed as
    // regular entities.
    const int copy = model_point(3, 3, 0, GCO_REALM_VIEW, 7);
    // Hides the copy from the normal range again; the pass reaches it through its fourth argument,
    // which gives one extra slot.
    block_.num_ents = count;
    set_env("KWL_DEBUG", "1");
    const std::string text = messages([&] {
        EXPECT_EQ(
            process_drawing_views_ug("part", 0, count, 1, 1.0, NX_IDENTITY_TRANSFORM, &block_), 0);
    });
    block_.num_ents = count + 1; // freed with the block
    const tag_t member = view_named("FRONT_D@1");
    ASSERT_NE(member, NULL_TAG) << text;
    const std::vector<tag_t> own = dependents(member);
    // The order matters in this comparison: the view's regular entities come first and the extra
    // copies follow.
    EXPECT_EQ(own, (std::vector<tag_t>{static_cast<tag_t>(slot(note).tg_id),
                                       static_cast<tag_t>(slot(copy).tg_id)}))
        << text;
    EXPECT_TRUE(has(text, "gco entity " + std::to_string(note) + ", UG tag ")) << text;
    EXPECT_TRUE(
        has(text, "Extra gco entity " + std::to_string(copy) + " moved to view FRONT_D@1\n"))
        << text;
    EXPECT_FALSE(has(text, "gco entity " + std::to_string(other) + ",")) << text;
    EXPECT_TRUE(
        has(text, "<INFO> View id " + std::to_string(v) + ", name = 'Front', visible = y\n"))
        << text;
}

// The same setting that keeps empty views also brings back hidden ones.
TEST_F(Drawing_View_Pass_Test, AHiddenViewIsLeftOutUnlessAllViewsAreAsked)
{
    const int v = view("Hidden", sheet_, 1, 10, 5);
    slot(v).header->visible = 'n';
    model_point(0, 0, 0);
    pass();
    // Not even the prepared view exists, so a hidden view is skipped before any preparation
    // starts.
    EXPECT_EQ(view_named("HIDDEN_D"), NULL_TAG);
    nx_write_settings.skip_empty_views = 0;
    // Runs over the same block again; the first pass must leave the view's slot in a state from
    // which it can still be written.
    pass();
    EXPECT_NE(view_named("HIDDEN_D@1"), NULL_TAG);
}

TEST_F(Drawing_View_Pass_Test, AViewShowingNoModelWithoutItsDrawingIsReportedAndCounted)
{
    const int v = view("Lost", sheet_, 1, 10, 5);
    // A view that shows no model hands its entities over to its sheet, so the pass has to look up
    // the drawing. No slot has the id 99, and the lookup fails.
    static_cast<GCO_View*>(slot(v).entity)->drawing_id = 99;
    const std::string text = messages([&] { pass(); });
    EXPECT_TRUE(has(text, "Error in finding drawing for view - " + std::to_string(v) + "\n"))
        << text;
    // Unlike leaving out an empty view, this counts against the error budget and sets the write
    // status.
    EXPECT_EQ(nx_write_run.error_count, 1);
    EXPECT_EQ(run_status.write_status, 1);
}

} // namespace

namespace {

TEST_F(Drawing_View_Pass_Test, ASolidAskingForHiddenLinesSwitchesTheViewUnlessNoSetViewHlr)
{
    // Hidden lines stay off in one combination alone: qex is 1 and the variable is set. Either one
    // by itself still lets the solid switch the view.
    struct Case {
        int qex;
        bool variable;
        int hidden_line;
    } cases[] = {{0, false, 1}, {1, false, 1}, {0, true, 1}, {1, true, 0}};
    for (const Case& c : cases) {
        // reset_writer_state does not clear this variable, so the loop does. It comes before
        // SetUp, whose reading of the environment must not find it.
        unsetenv("KWL_NO_SET_VIEW_HLR");
        TearDown();
        SetUp();
        // Has to follow SetUp, which resets the writer settings.
        nx_write_settings.qex = c.qex;
        if (c.variable) set_env("KWL_NO_SET_VIEW_HLR", "");
        view("Front", sheet_, 1, 10, 5); // no view parameters: no hidden lines of its own
        const int point = model_point(0, 0, 0);
        // A written solid (its NX object a stand-in's point) drawn with hidden lines in view 7.
        const int solid = add(GCO_BREP, nullptr);
        slot(solid).tg_id = slot(point).tg_id;
        // The integer value 7 is the number of the view in which the solid asks for hidden lines.
        // It matches the number of the view made above.
        GCO_Attributes* row =
            create_attributes(1900, 1, GCO_ATTR_HLRERASE, 'k', "HLRERASE", 'i', 1, 7);
        ASSERT_EQ(add_attribute_record(slots(), solid, row), 0);
        free_attributes(&row);
        const std::string text = messages([&] { pass(); });
        const tag_t member = view_named("FRONT_D@1");
        ASSERT_NE(member, NULL_TAG) << text;
        UF_DRAW_view_display_t d;
        // Read from the member view, since that is the one shown on the sheet.
        ASSERT_EQ(UF_DRAW_ask_view_display(member, &d), 0);
        EXPECT_EQ(d.hidden_line, c.hidden_line) << c.qex << c.variable << text;
    }
}

} // namespace

namespace {

TEST_F(Drawing_View_Pass_Test, AutomaticClippingWiderThanTheViewIsNarrowedToItsDepth)
{
    // The view's depth runs from 5 to -5, and both automatic planes must lie beyond it to be
    // replaced. With 100 and -100 they do, and 5 and -5 are set with status 2. A front at 4 or a
    // back at -4 already lies inside, so the automatic pair stays.
    struct Case {
        double front, back; // the prepared view's automatic planes
        int status;
        double new_front, new_back;
    } cases[] = {{100, -100, 2, 5, -5}, {4, -100, 3, 4, -100}, {100, -4, 3, 100, -4}};
    int n = 0;
    for (const Case& c : cases) {
        const int v = view(("A" + std::to_string(++n)).c_str(), sheet_, 1, 10, 5);
        tag_t tag = NULL_TAG;
        ASSERT_EQ(wr_view_ug(slots(), block_.num_ents, v, &tag), 0);
        // Gives the prepared view known automatic planes before the import, so the outcome depends
        // on the table's numbers and not on the geometry.
        ASSERT_EQ(uc6437(nx_write_run.current_view_name.c_str(), 3, 3, c.front, c.back), 0);
        ASSERT_EQ(import_view_to_drawing_ug(slots(), block_.num_ents, v), 0);
        int front_status = 0, back_status = 0;
        double front = 0, back = 0;
        clipping(nx_write_run.current_view_name, &front_status, &back_status, &front, &back);
        EXPECT_EQ(front_status, c.status) << n;
        EXPECT_EQ(back_status, c.status) << n;
        EXPECT_EQ(front, c.new_front) << n;
        EXPECT_EQ(back, c.new_back) << n;
    }
    // A read that fails changes nothing and leaves the perspective alone.
    const int v = view("R", sheet_, 1, 10, 5);
    tag_t tag = NULL_TAG;
    ASSERT_EQ(wr_view_ug(slots(), block_.num_ents, v, &tag), 0);
    // The import reads the planes before it decides about narrowing them, and this refuses that
    // read.
    ASSERT_EQ(nx_inject_faults("uc6436=ifail:947004@1"), 0);
    // The import still returns 0: failing to read the clipping does not count as a failure of the
    // view.
    ASSERT_EQ(import_view_to_drawing_ug(slots(), block_.num_ents, v), 0);
    nx_clear_faults();
    Nx_Member_View_Data d;
    // The slot's tag leads to the member view, which was made although the read was refused.
    ASSERT_EQ(nx_member_view_data(static_cast<tag_t>(slot(v).tg_id), &d), 0);
    EXPECT_FALSE(d.perspective);
}

} // namespace
