// The part finished before its save: groups made from SET names, drawings out of date updated
// (and the part saved only then), the default view read from the design entity, datums and
// sketches blanked, and the one-view layout made.
#include "nx/write/views/part_finish.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/nx/write/driver/driver_test_support.h"

namespace {

using driver_test::Driver_Test;
using driver_test::has;
using driver_test::occurrences;

// Runs the finishing steps one at a time on a fresh metric part and compares the groups, drawings,
// views and blanking left in it, along with the messages and journal. The steps do not build on
// one another, so each test prepares only what its step reads: slots with tags and attribute rows,
// drawings made stale, or a datum. The tests share the part, the block, the run status and the
// global debug and log switches, and those that turn the debug switch on turn it off again
// themselves. Injected faults count calls from the injection, so the set-up before it decides
// which call is hit.
class Part_Finish_Test : public Driver_Test {
protected:
    void SetUp() override
    {
        // The base goes first, and the new part then becomes the display part, so objects made by
        // a test land in it unless the test displays another.
        Driver_Test::SetUp();
        ASSERT_EQ(UF_PART_new(path("finish.prt").c_str(), UF_PART_METRIC, &part_), 0);
        // The tests compare message texts, so the switches for these lines have to be on.
        progress_log.info_on = 1;
        progress_log.write_ents_on = 1;
    }

    // A slot written as an NX point, with a SET attribute of the given row name and text.
    int member(const char* set_name, const char* row_name = ATTR_SET_NAME)
    {
        const int id = add_point(0, 0, 0);
        // The id as x coordinate keeps the points of different slots apart.
        const double p[3] = {static_cast<double>(id), 0, 0};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        slot(id).tg_id = static_cast<int>(tag);
        // A null set name gives a written slot without any SET row, as opposed to one whose row
        // carries another name.
        if (set_name != nullptr) {
            EXPECT_EQ(add_named_text_attribute(slots(), id, ATTR_SET_NAME_CODE, row_name, set_name),
                      0);
        }
        return id;
    }

    // The groups of the part by name, with their members' gco ids.
    std::map<std::string, std::vector<int>> groups()
    {
        std::map<std::string, std::vector<int>> out;
        for (tag_t g = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part_, UF_group_type, &g) == 0 && g != NULL_TAG;) {
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(g, name);
            tag_t* m = nullptr;
            int n = 0;
            EXPECT_EQ(UF_GROUP_ask_group_data(g, &m, &n), 0);
            // The key is the group name, so two groups of the same name would fall into one entry.
            // A test that expects one group per set sees a split one only through the count of
            // "created" messages.
            std::vector<int>& ids = out[name];
            // Members are turned back into gco ids by their tags, keeping the order of the group;
            // a member that no slot points to is left out.
            for (int i = 0; i < n; ++i)
                for (int id = 0; id < block_.num_ents; ++id)
                    if (slot(id).tg_id == static_cast<int>(m[i])) ids.push_back(id);
            // NX allocates the member array, so it goes back through UF_free and not the C
            // library.
            UF_free(m);
        }
        return out;
    }

    std::string group_from_sets()
    {
        // The function returns 0 even when a group fails; failures show in
        // run_status.write_status, which the tests check separately.
        return messages(
            [&] { EXPECT_EQ(create_groups_from_sets_ug(slots(), block_.num_ents), 0); });
    }

    tag_t part_ = NULL_TAG;
};

TEST_F(Part_Finish_Test, EntitiesOfOneSetNameBecomeOneNamedGroup)
{
    const int bolt1 = member("BOLTS");
    const int nut = member("NUTS");
    // The lower-case row name counts as a SET row too, so this point joins the first one in BOLTS.
    const int bolt2 = member("BOLTS", ATTR_SET_NAME_LOWER);
    member(nullptr);
    const int other_row = member("BOLTS", "OTHER");
    const int unwritten = member("NUTS");
    // A tag of -1 marks a slot with no NX object, so NUTS ends up with one member and not two.
    slot(unwritten).tg_id = -1;
    // Only the first 11001 row counts: a SET row after another name is not read.
    const int second_row = member("NUTS", "OTHER");
    ASSERT_EQ(add_named_text_attribute(slots(), second_row, ATTR_SET_NAME_CODE, "SET", "NUTS"), 0);

    const std::string said = group_from_sets();
    const auto made = groups();
    ASSERT_EQ(made.size(), 2u) << said;
    EXPECT_EQ(made.at("BOLTS"), (std::vector<int>{bolt1, bolt2}));
    EXPECT_EQ(made.at("NUTS"), (std::vector<int>{nut}));
    EXPECT_EQ(occurrences(said, " successfully created "), 2) << said;
    EXPECT_TRUE(has(said, "successfully created (2 ents)\n")) << said;
    EXPECT_TRUE(has(said, "successfully created (1 ents)\n")) << said;
    EXPECT_EQ(run_status.write_status, 0);
    (void)other_row;
}

TEST_F(Part_Finish_Test, GroupNamesAreCleanedAndObjectsOfOtherPartsLeftOut)
{
    // The leading blank is dropped, while the inner blank and the star become underscores, giving
    // "HEX_BOLTS_". Messages keep the name as it was read.
    const int here = member(" HEX BOLTS*");
    // An object of another loaded part is not grouped.
    tag_t other_part = NULL_TAG;
    // The new part takes over as display part, so the next point is made in it. Displaying part_
    // again before the third point leaves the middle member in the other part.
    ASSERT_EQ(UF_PART_new(path("other.prt").c_str(), UF_PART_METRIC, &other_part), 0);
    const int there = member(" HEX BOLTS*");
    ASSERT_EQ(UF_PART_set_display_part(part_), 0);
    const int also_here = member(" HEX BOLTS*");
    nx_write_environment.debug = true;
    progress_log.debug_on = 1;
    const std::string said = group_from_sets();
    nx_write_environment.debug = false;
    EXPECT_TRUE(has(said, "INFO : gco_data[" + std::to_string(here) +
                              "] tg_id=" + std::to_string(slot(here).tg_id) +
                              ", has attr SET name ' HEX BOLTS*'\n"))
        << said;
    EXPECT_TRUE(has(said, "INFO : owning part is tag " + std::to_string(other_part) + "\n"))
        << said;
    const auto made = groups();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.begin()->first, "HEX_BOLTS_");
    EXPECT_EQ(made.begin()->second, (std::vector<int>{here, also_here}));
    (void)there;
}

TEST_F(Part_Finish_Test, ASetNameThatCannotBeReadOrAGroupRefusedFailsTheWrite)
{
    const int two_values = member("A");
    int row = 0;
    ASSERT_EQ(find_attribute(slots(), two_values, ATTR_SET_NAME_CODE, &row), 0);
    const char* texts[2] = {"A", "B"};
    // A SET row with two values cannot be read as one name. Its entity is reported and left out,
    // but the loop goes on and the next entity still gets its group.
    ASSERT_EQ(resize_attribute_values(slots(), two_values, row, 2, 't'), 0);
    ASSERT_EQ(set_text_attribute_values(slots(), two_values, row, 2, texts), 0);
    const int fine = member("A");
    std::string said = group_from_sets();
    EXPECT_TRUE(
        has(said, "Error retrieving SET name for entity " + std::to_string(two_values) + "\n"))
        << said;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    auto made = groups();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.at("A"), (std::vector<int>{fine}));

    // A group NX refuses.
    run_status.write_status = 0;
    const int lone = member("LONE");
    // Clearing the earlier tags leaves only LONE to be grouped, so the first UF_GROUP_create_group
    // call after the injection is its own.
    slot(fine).tg_id = -1;
    slot(two_values).tg_id = -1;
    ASSERT_EQ(nx_inject_faults("UF_GROUP_create_group=ifail:77@1"), 0);
    said = group_from_sets();
    nx_clear_faults();
    EXPECT_TRUE(has(said, "Error 77 creating UG Group from SET name LONE\n")) << said;
    EXPECT_FALSE(has(said, "successfully created")) << said;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);

    // A group NX does not let be named is still made, and the write fails.
    run_status.write_status = 0;
    ASSERT_EQ(nx_inject_faults("UF_OBJ_set_name=ifail:78@1"), 0);
    said = group_from_sets();
    nx_clear_faults();
    EXPECT_TRUE(has(said, "Error 78 Naming UG Group from SET name LONE\n")) << said;
    EXPECT_TRUE(has(said, "successfully created (1 ents)\n")) << said;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);

    // An object deleted since it was written joins no group.
    for (tag_t g = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part_, UF_group_type, &g) == 0 && g != NULL_TAG;)
        ASSERT_EQ(UF_OBJ_delete_object(g), 0);
    // The slot keeps its positive tag after the object is gone, so the tag alone does not prove
    // there is something to group; the object itself has to be checked.
    ASSERT_EQ(UF_OBJ_delete_object(static_cast<tag_t>(slot(lone).tg_id)), 0);
    group_from_sets();
    EXPECT_TRUE(groups().empty());
}

TEST_F(Part_Finish_Test, OnlyDrawingsOutOfDateAreUpdatedAndOnlyThenThePartIsSaved)
{
    // No drawing at all.
    EXPECT_EQ(update_out_of_date_drawings_ug(part_), -1);

    tag_t d1 = NULL_TAG, d2 = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHT1", &d1), 0);
    ASSERT_EQ(nx_create_drawing("SHT2", &d2), 0);
    nx_journal_clear();
    // Drawings exist but are current, which gives 0, as against -1 for a part without drawings.
    // Nothing is updated and nothing saved.
    EXPECT_EQ(update_out_of_date_drawings_ug(part_), 0);
    EXPECT_FALSE(has(nx_journal_text(), "UF_PART_save")) << nx_journal_text();
    EXPECT_FALSE(has(nx_journal_text(), "UF_DRF_update_views"));

    const double p[3] = {1, 2, 3};
    tag_t point = NULL_TAG;
    // Adding an object to the part after the drawings were made puts them out of date.
    ASSERT_EQ(UF_CURVE_create_point(p, &point), 0);
    nx_journal_clear();
    nx_write_environment.debug = true;
    progress_log.debug_on = 1;
    // The answer is 1 although two drawings are stale: it says that some were found, not how many.
    // The journal shows one update call per drawing but a single save after them.
    const std::string said = messages([&] { EXPECT_EQ(update_out_of_date_drawings_ug(part_), 1); });
    nx_write_environment.debug = false;
    const std::string journal = nx_journal_text();
    EXPECT_EQ(occurrences(journal, "UF_DRF_update_views"), 2) << journal;
    EXPECT_EQ(occurrences(journal, "UF_PART_save"), 1) << journal;
    EXPECT_EQ(said, "<INFO> - ndraw = 2\n"
                    "<INFO> - draw 'SHT1' is out of date\n"
                    "<INFO> - draw 'SHT1' has 0 views\n"
                    "<INFO> - All views updated\n"
                    "<INFO> - draw 'SHT2' is out of date\n"
                    "<INFO> - draw 'SHT2' has 0 views\n"
                    "<INFO> - All views updated\n");
    logical stale = 1;
    ASSERT_EQ(UF_DRAW_is_object_out_of_date(d1, &stale), 0);
    EXPECT_FALSE(stale);
    // The save came after the updates, so no change is left pending in the part.
    EXPECT_EQ(UF_PART_is_modified(part_), 0);

    // The drawings cannot be listed.
    ASSERT_EQ(nx_inject_faults("UF_DRAW_ask_drawings=ifail:66@1"), 0);
    EXPECT_EQ(update_out_of_date_drawings_ug(part_), -1);
    // A failed out-of-date question ends the loop: what was found so far stands.
    ASSERT_EQ(nx_inject_faults("UF_DRAW_is_object_out_of_date=answer:1@1;"
                               "UF_DRAW_is_object_out_of_date=ifail:66@2"),
              0);
    EXPECT_EQ(update_out_of_date_drawings_ug(part_), 1);
    nx_clear_faults();
}

TEST_F(Part_Finish_Test, TheViewsOfADrawingOutOfDateAreSetToUpdateThemselves)
{
    tag_t d = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHT1", &d), 0);
    Nx_Model_View_Spec spec;
    spec.name = "FRONT_D";
    tag_t model_view = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &model_view), 0);
    UF_DRAW_view_info_t info;
    ASSERT_EQ(UF_DRAW_initialize_view_info(&info), 0);
    const double at[2] = {10, 10};
    tag_t off = NULL_TAG, on = NULL_TAG;
    // The same model view is imported twice at one place. Only the second import is switched to
    // automatic update, so the log should show one view being changed and the other left as it is.
    ASSERT_EQ(UF_DRAW_import_view_nocheck(d, model_view, at, &info, &off), 0);
    ASSERT_EQ(UF_DRAW_import_view_nocheck(d, model_view, at, &info, &on), 0);
    ASSERT_EQ(UF_DRAW_set_auto_update(on, 1), 0);
    const double p[3] = {1, 2, 3};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(p, &point), 0);

    nx_write_environment.debug = true;
    const std::string said = messages([&] { EXPECT_EQ(update_out_of_date_drawings_ug(part_), 1); });
    nx_write_environment.debug = false;
    EXPECT_EQ(said, "<INFO> - ndraw = 1\n"
                    "<INFO> - draw 'SHT1' is out of date\n"
                    "<INFO> - draw 'SHT1' has 2 views\n"
                    "<INFO> -   view 0 'FRONT_D@1' is NOT auto update\n"
                    "<INFO> -   (after set_update) view 0 'FRONT_D@1' is auto update\n"
                    "<INFO> -   view 1 'FRONT_D@2' is auto update\n"
                    "<INFO> - All views updated\n");
    // Both have to be automatic afterwards, whether the function set it or found it so.
    for (tag_t v : {off, on}) {
        logical set = 0;
        ASSERT_EQ(UF_DRAW_ask_auto_update(v, &set), 0);
        EXPECT_EQ(set, 1);
    }

    // Views that cannot be listed end the loop; the drawing is not updated.
    ASSERT_EQ(UF_CURVE_create_point(p, &point), 0);
    ASSERT_EQ(nx_inject_faults("UF_DRAW_ask_views=ifail:66@1"), 0);
    nx_journal_clear();
    // The drawing was stale, but its views could not be listed before any result was reached, so
    // the answer is -1 and the drawing remains out of date.
    EXPECT_EQ(update_out_of_date_drawings_ug(part_), -1);
    nx_clear_faults();
    EXPECT_FALSE(has(nx_journal_text(), "UF_DRF_update_views")) << nx_journal_text();
    logical stale = 0;
    ASSERT_EQ(UF_DRAW_is_object_out_of_date(d, &stale), 0);
    EXPECT_EQ(stale, 1);
}

TEST_F(Part_Finish_Test, TheDrawingsOfAPartNotDisplayedAreUpdatedInIt)
{
    tag_t d = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHT1", &d), 0);
    const double p[3] = {1, 2, 3};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(p, &point), 0);
    tag_t shown = NULL_TAG;
    // Creating this part takes the display away from part_, so the function has to switch to part_
    // for its work.
    ASSERT_EQ(UF_PART_new(path("shown.prt").c_str(), UF_PART_METRIC, &shown), 0);
    ASSERT_EQ(UF_PART_ask_display_part(), shown);
    nx_write_environment.debug = true;
    const std::string said = messages([&] { EXPECT_EQ(update_out_of_date_drawings_ug(part_), 1); });
    nx_write_environment.debug = false;
    EXPECT_TRUE(has(said, "<INFO> - Previous part set (tag " + std::to_string(shown) +
                              ") = " + path("shown.prt") + "\n"))
        << said;
    EXPECT_TRUE(has(said, "<INFO> - Requested part (tag " + std::to_string(part_) +
                              ") = " + path("finish.prt") + "\n"))
        << said;
    // The part displayed before the call is displayed again afterwards, so callers do not find
    // themselves in another part.
    EXPECT_EQ(UF_PART_ask_display_part(), shown);
    logical stale = 1;
    ASSERT_EQ(UF_DRAW_is_object_out_of_date(d, &stale), 0);
    EXPECT_FALSE(stale);
    EXPECT_EQ(UF_PART_is_modified(part_), 0);
}

TEST_F(Part_Finish_Test, TheDefaultViewIsReadFromEitherAttribute)
{
    struct Case {
        const char* what;
        const char* name;
        int he_id; // -1: no row
        int result;
    } cases[] = {
        {"neither", nullptr, -1, 0},
        {"a name", "TOP_VIEW", -1, 1},
        {"an he_id", nullptr, 42, 1},
        {"both", "ISO", 7, 1},
    };
    for (const Case& c : cases) {
        // Each case gets its own design slot, so rows added for earlier cases cannot be found by
        // it.
        const int id = add_design();
        if (c.name != nullptr) {
            ASSERT_EQ(add_named_text_attribute(slots(), id, ATTR_DEFAULT_VIEW_NAME_CODE,
                                               "DEF_VIEW_NAME", c.name),
                      0);
        }
        if (c.he_id >= 0) {
            ASSERT_EQ(add_named_int_attribute(slots(), id, ATTR_DEFAULT_VIEW_HE_ID_CODE,
                                              "DEF_VIEW_HEID", c.he_id),
                      0);
        }
        // Both outputs start with values that are wrong on purpose, which shows that they are
        // written even when no row exists: null for the name and -1 for the he_id.
        char* name = reinterpret_cast<char*>(1);
        int he_id = 5;
        EXPECT_EQ(ask_default_view_attrs(&name, &he_id, slots(), id), c.result) << c.what;
        if (c.name != nullptr) {
            ASSERT_NE(name, nullptr) << c.what;
            EXPECT_STREQ(name, c.name) << c.what;
        } else {
            EXPECT_EQ(name, nullptr) << c.what;
        }
        EXPECT_EQ(he_id, c.he_id) << c.what;
        // The caller owns the returned name and frees it with free, which accepts the null of the
        // cases without a name.
        std::free(name);
    }
    // An unusable first name row gives way to the next.
    const int id = add_design();
    // This row has the right code but holds an integer, so it cannot serve as a name; the search
    // has to go on to the text row behind it.
    ASSERT_EQ(add_named_int_attribute(slots(), id, ATTR_DEFAULT_VIEW_NAME_CODE, "X", 3), 0);
    ASSERT_EQ(add_named_text_attribute(slots(), id, ATTR_DEFAULT_VIEW_NAME_CODE, "X", "RIGHT"), 0);
    char* name = nullptr;
    int he_id = 0;
    EXPECT_EQ(ask_default_view_attrs(&name, &he_id, slots(), id), 1);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "RIGHT");
    std::free(name);
}

TEST_F(Part_Finish_Test, DatumsAndSketchesAreBlanked)
{
    const double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(nx_create_datum_plane(origin, normal, 10.0, &plane), 0);
    const double p[3] = {1, 2, 3};
    // The point is the control: it must still be visible after datums and sketches are blanked.
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(p, &point), 0);
    progress_log.debug_on = 1;
    const std::string said = messages([] { EXPECT_EQ(blank_datums_and_sketches_ug(), 0); });
    // All three kinds are gone through in this order, and a kind with no objects still reports its
    // count of 0.
    EXPECT_EQ(said, "<FEAT> : Blanking all datum planes\n"
                    "<FEAT> : 1 datum planes blanked\n"
                    "<FEAT> : Blanking all datum axes\n"
                    "<FEAT> : 0 datum axes blanked\n"
                    "<FEAT> : Blanking all sketches\n"
                    "<FEAT> : 0 sketches blanked\n");
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(plane, &props), 0);
    EXPECT_EQ(props.blank_status, UF_OBJ_BLANKED);
    ASSERT_EQ(UF_OBJ_ask_display_properties(point, &props), 0);
    EXPECT_EQ(props.blank_status, UF_OBJ_NOT_BLANKED);
}

TEST_F(Part_Finish_Test, TheLayoutIsMadeInModellingDisplay)
{
    tag_t d = NULL_TAG;
    ASSERT_EQ(nx_create_drawing("SHT1", &d), 0);
    // An open drawing takes the display out of modelling, so the function has to change the state
    // before it can make the layout.
    ASSERT_EQ(UF_DRAW_open_drawing(d), 0);
    nx_write_environment.debug = true;
    progress_log.debug_on = 1;
    int r = -1;
    std::string said = messages([&] { r = set_iso_layout_view_ug("Isometric"); });
    nx_write_environment.debug = false;
    EXPECT_EQ(r, 0) << said;
    EXPECT_TRUE(has(said, "<INFO> - State = 2\n")) << said;
    int state = 0;
    ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
    EXPECT_EQ(state, NX_DISPLAY_STATE_MODELLING);
    char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6466(layout, work), 0);
    EXPECT_STREQ(layout, NX_ISO_LAYOUT);
    EXPECT_STREQ(work, "Isometric");
    int front = 0, back = 0;
    double front_distance = 0, back_distance = 0;
    ASSERT_EQ(uc6436("Isometric", &front, &back, &front_distance, &back_distance), 0);
    // Both clipping planes are left automatic, so no fixed distance cuts the model in the default
    // view.
    EXPECT_EQ(front, NX_VIEW_CLIP_AUTOMATIC);
    EXPECT_EQ(back, NX_VIEW_CLIP_AUTOMATIC);

    // A layout of that name already there is no reason to stop; another refusal is.
    nx_journal_clear();
    said = messages([&] { r = set_iso_layout_view_ug("Isometric"); });
    // The second run finds the layout made by the first. Status 14 is still reported, but the
    // layout is opened and fitted all the same, and the result is 0.
    EXPECT_TRUE(has(said, "Error 14 from uc6460\n")) << said;
    EXPECT_TRUE(has(nx_journal_text(), "uc6468")) << nx_journal_text();
    EXPECT_TRUE(has(nx_journal_text(), "uc6432")) << nx_journal_text();
    EXPECT_EQ(r, 0);

    ASSERT_EQ(nx_inject_faults("uc6460=ifail:9@1"), 0);
    nx_journal_clear();
    said = messages([&] { r = set_iso_layout_view_ug("Isometric"); });
    nx_clear_faults();
    // Any status tested here other than 14 ends the function at once with that status, and the
    // layout is never opened.
    EXPECT_EQ(r, 9);
    EXPECT_TRUE(has(said, "Error 9 from uc6460\n")) << said;
    EXPECT_FALSE(has(nx_journal_text(), "uc6468")) << nx_journal_text();

    // The later steps report their own failures and go on; the last one's status is the answer.
    ASSERT_EQ(nx_inject_faults("uc6460=ifail:14@1;uc6468=ifail:5@1;uc6436=ifail:6@1;"
                               "uc6437=ifail:7@1;uc6432=ifail:8@1"),
              0);
    said = messages([&] { r = set_iso_layout_view_ug("Isometric"); });
    nx_clear_faults();
    EXPECT_EQ(r, 8);
    for (const char* line :
         {"Error 5 from uc6468\n", "Error 6 from uc6436, reading  view clipping\n",
          "Error 7 from uc6437, setting  view clipping\n",
          "Error 8 from uc6432, setting auto max/min view\n"})
        EXPECT_TRUE(has(said, line)) << line << said;
    EXPECT_FALSE(has(said, "from uc6449")) << said;
}

} // namespace
