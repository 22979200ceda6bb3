// A drawing's sheet view ("<name>@0"): asked by drawing and by name, cycled for what depends on
// it, renamed with its drawing, never renamed or deleted on its own; a drawing deleted with its
// sheet view, member views and what depends on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_refsets.h"
#include "platform/nx/nx_uf_views.h"
#include "tests/platform/nx/part/nx_drawing_part_fixture.h"

namespace {

using namespace nx_test;

class Drawing_Rename : public Drawing_Part_Test {
protected:
    void SetUp() override
    {
        Drawing_Part_Test::SetUp();
        open_master();
        d1_ = named(master_, UF_drawing_type, "D1");
        d2_ = named(master_, UF_drawing_type, "D2");
        ASSERT_NE(d1_, NULL_TAG);
    }

    tag_t sheet_of(tag_t drawing)
    {
        tag_t view = NULL_TAG;
        EXPECT_EQ(UF_DRAW_ask_view_of_drawing(drawing, &view), 0);
        return view;
    }

    static tag_t view_named(const char* name)
    {
        tag_t view = NULL_TAG;
        return UF_VIEW_ask_tag_of_view_name(name, &view) == 0 ? view : NULL_TAG;
    }

    // The names of what depends on the view.
    static std::vector<tag_t> dependents(tag_t view)
    {
        std::vector<tag_t> out;
        tag_t o = NULL_TAG;
        while (UF_VIEW_cycle_objects(view, NX_VIEW_CYCLE_DEPENDENT, &o) == 0 && o != NULL_TAG)
            out.push_back(o);
        return out;
    }

    tag_t note() const { return objects_of_type(master_, UF_drafting_entity_type).at(0); }

    tag_t d1_ = NULL_TAG, d2_ = NULL_TAG;
};

TEST_F(Drawing_Rename, TheSheetViewIsAskedByDrawingAndByName)
{
    const tag_t sheet = sheet_of(d1_);
    ASSERT_NE(sheet, NULL_TAG);
    EXPECT_EQ(sheet_of(d1_), sheet) << "one sheet view a drawing";
    EXPECT_NE(sheet_of(d2_), sheet);
    EXPECT_EQ(name_of(sheet), "D1@0");
    EXPECT_EQ(view_named("D1@0"), sheet);
    EXPECT_EQ(view_named("D3@0"), NULL_TAG);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(sheet, &type, &subtype), 0);
    EXPECT_EQ(type, UF_view_type);
    // What depends on the sheet view: the note, and only on D1's.
    EXPECT_EQ(dependents(sheet), std::vector<tag_t>{note()});
    EXPECT_TRUE(dependents(sheet_of(d2_)).empty());
    // Shown on it: the note with the model objects; not on D2's.
    int visible = 0, clipped = 0;
    tag_t *shown = nullptr, *cut = nullptr;
    ASSERT_EQ(UF_VIEW_ask_visible_objects(sheet, &visible, &shown, &clipped, &cut), 0);
    EXPECT_EQ(std::count(shown, shown + visible, note()), 1);
    UF_free(shown);
    UF_free(cut);
    ASSERT_EQ(UF_VIEW_ask_visible_objects(sheet_of(d2_), &visible, &shown, &clipped, &cut), 0);
    EXPECT_EQ(std::count(shown, shown + visible, note()), 0);
    UF_free(shown);
    UF_free(cut);
    // Never cycled among the part's views (the model view and the member view only).
    EXPECT_EQ(objects_of_type(master_, UF_view_type).size(), 2u);

    tag_t view = NULL_TAG;
    EXPECT_EQ(UF_DRAW_ask_view_of_drawing(note(), &view), NX_status_wrong_type);
    EXPECT_EQ(UF_DRAW_ask_view_of_drawing(0xFFFFFFF0u, &view), NX_status_bad_tag);
    EXPECT_EQ(UF_DRAW_ask_view_of_drawing(d1_, nullptr), NX_status_null_argument);
}

TEST_F(Drawing_Rename, TheSheetViewFollowsItsDrawing)
{
    const tag_t sheet = sheet_of(d1_);
    ASSERT_EQ(UF_DRAW_rename_drawing(d1_, "SHT1"), 0);
    EXPECT_EQ(name_of(d1_), "SHT1");
    EXPECT_EQ(name_of(sheet), "SHT1@0");
    EXPECT_EQ(view_named("SHT1@0"), sheet);
    EXPECT_EQ(view_named("D1@0"), NULL_TAG);
    EXPECT_EQ(view_of(note()), "SHT1@0");
    tag_t found = NULL_TAG;
    ASSERT_EQ(uc6494("SHT1"), 0);
    ASSERT_EQ(UF_DRAW_ask_current_drawing(&found), 0);
    EXPECT_EQ(found, d1_);
    // Renamed to its own name: nothing changes.
    EXPECT_EQ(UF_DRAW_rename_drawing(d1_, "SHT1"), 0);
    EXPECT_EQ(name_of(sheet), "SHT1@0");
    // Named as any object, the drawing takes its sheet view's name along too.
    ASSERT_EQ(UF_OBJ_set_name(d1_, "SHT9"), 0);
    EXPECT_EQ(name_of(sheet), "SHT9@0");
    EXPECT_EQ(view_named("SHT9@0"), sheet);
}

TEST_F(Drawing_Rename, ARenameRefusedChangesNothing)
{
    struct Case {
        const char* name;
        int status;
    };
    const std::string long_name(UF_OBJ_NAME_BUFSIZE, 'X');
    const Case cases[] = {
        {"D2", NX_status_bad_value}, // another drawing's
        {"", NX_status_bad_value},
        {long_name.c_str(), NX_status_name_too_long},
        {nullptr, NX_status_null_argument},
    };
    const tag_t sheet = sheet_of(d1_);
    for (const Case& c : cases) {
        EXPECT_EQ(UF_DRAW_rename_drawing(d1_, c.name), c.status) << (c.name ? c.name : "null");
        EXPECT_EQ(name_of(d1_), "D1");
        EXPECT_EQ(name_of(sheet), "D1@0");
    }
    EXPECT_EQ(UF_DRAW_rename_drawing(note(), "X"), NX_status_wrong_type);
    EXPECT_EQ(UF_DRAW_rename_drawing(0xFFFFFFF0u, "X"), NX_status_bad_tag);
    // The sheet view is renamed, edited and deleted only through its drawing.
    EXPECT_EQ(UF_OBJ_set_name(sheet, "OTHER@0"), NX_status_bad_value);
    EXPECT_EQ(UF_VIEW_rename(sheet, "OTHER"), NX_status_wrong_type);
    EXPECT_EQ(UF_VIEW_delete(sheet), NX_status_wrong_type);
    EXPECT_EQ(UF_OBJ_delete_object(sheet), NX_status_in_use);
    UF_DRAW_view_display_t display;
    EXPECT_EQ(UF_DRAW_ask_view_display(sheet, &display), 0);
    EXPECT_EQ(UF_DRAW_set_view_display(sheet, &display), NX_status_wrong_type);
    EXPECT_EQ(name_of(sheet), "D1@0");
}

TEST_F(Drawing_Rename, ADrawingGoesWithItsViewsAndWhatDependsOnThem)
{
    const tag_t sheet = sheet_of(d1_), member = named(master_, UF_view_type, "TOP@1");
    const tag_t model = named(master_, UF_view_type, "TOP"), n = note();
    ASSERT_EQ(uc6494("D1"), 0);
    ASSERT_EQ(UF_OBJ_delete_object(d1_), 0);
    for (tag_t gone : {d1_, sheet, member, n})
        EXPECT_EQ(UF_OBJ_ask_status(gone), NX_OBJ_DELETED) << gone;
    // The model view it was placed from, the other drawing and the model stay.
    for (tag_t kept : {model, d2_, named(master_, UF_line_type, "L2")})
        EXPECT_EQ(UF_OBJ_ask_status(kept), UF_OBJ_ALIVE) << kept;
    tag_t current = 1;
    ASSERT_EQ(UF_DRAW_ask_current_drawing(&current), 0);
    EXPECT_EQ(current, NULL_TAG);
    EXPECT_EQ(view_named("D1@0"), NULL_TAG);
    int count = 0;
    tag_t* drawings = nullptr;
    ASSERT_EQ(UF_DRAW_ask_drawings(&count, &drawings), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(drawings[0], d2_);
    UF_free(drawings);
    // Saved without them, the part reopens.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("master.prt").c_str(), &master_, &status), 0)
        << nx_last_load_error();
    UF_PART_free_load_status(&status);
    EXPECT_EQ(objects_of_type(master_, UF_drawing_type).size(), 1u);
    EXPECT_EQ(objects_of_type(master_, UF_view_type).size(), 1u);
    EXPECT_TRUE(objects_of_type(master_, UF_drafting_entity_type).empty());
}

TEST_F(Drawing_Rename, TheRenameIsSavedAndTheSheetViewFoundAgainAfterReopen)
{
    ASSERT_EQ(UF_DRAW_rename_drawing(d1_, "SHT1"), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("master.prt").c_str(), &master_, &status), 0)
        << nx_last_load_error();
    UF_PART_free_load_status(&status);
    const tag_t sht1 = named(master_, UF_drawing_type, "SHT1");
    ASSERT_NE(sht1, NULL_TAG);
    const tag_t sheet = sheet_of(sht1);
    EXPECT_EQ(name_of(sheet), "SHT1@0");
    EXPECT_EQ(dependents(sheet), std::vector<tag_t>{note()});
}

} // namespace
