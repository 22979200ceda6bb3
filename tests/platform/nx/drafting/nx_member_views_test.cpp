// Drawing sheets and their member views: a sheet's data as made and asked, model views imported
// in placement order under "<view>@n", their reference point, scale, boundary and perspective,
// simple section views and their display switches; all of it through save and reopen, and
// damaged sheet, member and section records refused with their line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace nx_test;

// A valid sheet unless told otherwise, and nothing is checked here: the refusal cases pass a zero,
// a NaN or an unknown unit straight through to the creator.
UF_DRAW_info_t custom_sheet(double height, double width, int units = NX_DRAW_UNITS_METRIC)
{
    UF_DRAW_info_t info;
    info.size_state = NX_DRAW_SIZE_CUSTOM;
    // Height comes first, then width. The saved record keeps that order, as in size=210,297.
    info.size.custom_size[0] = height;
    info.size.custom_size[1] = width;
    info.drawing_scale = 1;
    info.units = units;
    info.projection_angle = NX_DRAW_PROJECTION_THIRD_ANGLE;
    return info;
}

class NxMemberViews : public Nx_Test {
protected:
    // The info is taken by value, so each call has a copy of its own to pass by address.
    tag_t sheet(const char* name, UF_DRAW_info_t info = custom_sheet(210, 297))
    {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_DRAW_create_drawing(name, &info, &tag), 0) << name;
        return tag;
    }

    // Without a matrix the spec carries a null pointer, and the orientation is left to the
    // creator.
    tag_t model_view(const char* name, const double* matrix = nullptr)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        spec.matrix = matrix;
        tag_t view = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &view), 0);
        return view;
    }

    // Places a view and returns the member view. Since members are numbered across the part as
    // they are placed, the order of these calls in a test decides the names it can expect.
    tag_t import(tag_t drawing, tag_t view, double x, double y, double scale = 1)
    {
        UF_DRAW_view_info_t info;
        EXPECT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        // Set after the initialisation, which would otherwise overwrite it.
        info.view_scale = scale;
        const double reference[2] = {x, y};
        tag_t member = NULL_TAG;
        EXPECT_EQ(UF_DRAW_import_view_nocheck(drawing, view, reference, &info, &member), 0);
        return member;
    }

    static std::string name_of(tag_t object)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        EXPECT_EQ(UF_OBJ_ask_name(object, name), 0);
        return name;
    }

    // Gives the names in the order the drawing lists its views, and checks in passing that the
    // separate count call agrees with the list. The names are copied out before the list is freed,
    // so callers have nothing to release.
    static std::vector<std::string> views_on(tag_t drawing)
    {
        // With -1 as the start, a list call that fails without writing a count makes the loop run
        // no times.
        int count = -1, listed = -1;
        tag_t* list = nullptr;
        EXPECT_EQ(UF_DRAW_ask_num_views(drawing, &count), 0);
        EXPECT_EQ(UF_DRAW_ask_views(drawing, &listed, &list), 0);
        EXPECT_EQ(count, listed);
        std::vector<std::string> names;
        for (int i = 0; i < listed; ++i) names.push_back(name_of(list[i]));
        UF_free(list);
        return names;
    }

    static Nx_Member_View_Data data_of(tag_t view)
    {
        Nx_Member_View_Data d;
        EXPECT_EQ(nx_member_view_data(view, &d), 0);
        return d;
    }

    // A section view of the parent along x, seen along y, its line at (5, 6).
    static int section(tag_t drawing, tag_t parent, tag_t* sx,
                       int assoc = NX_DRF_ASSOC_DRAWING_POSITION)
    {
        // Returns the status instead of checking it, so a test can use the same call for a section
        // that should be refused. The other values are fixed: scale 2, step along x, arrow along
        // y, and the view placed at (100, 50).
        UF_DRF_object_t line;
        EXPECT_EQ(UF_DRF_init_object_structure(&line), 0);
        line.object_assoc_type = assoc;
        line.assoc_dwg_pos[0] = 5;
        line.assoc_dwg_pos[1] = 6;
        const double step[3] = {1, 0, 0}, arrow[3] = {0, 1, 0}, reference[2] = {100, 50};
        return UF_DRAW_create_simple_sxview(drawing, 2, step, arrow, parent, &line, reference, sx);
    }
};

TEST_F(NxMemberViews, ASheetKeepsItsSizeStateSizeScaleUnitsAndProjection)
{
    new_part("d.prt");
    // English units on a custom size differ from the helper's default, so a sheet that lost its
    // units would show.
    const tag_t custom = sheet("A", custom_sheet(210, 297, NX_DRAW_UNITS_ENGLISH));
    // size_state tells which member of size counts: the code for a standard English sheet, the two
    // lengths for a custom one.
    UF_DRAW_info_t standard;
    standard.size_state = NX_DRAW_SIZE_ENGLISH;
    standard.size.english_size_code = 2;
    standard.drawing_scale = 1;
    standard.units = NX_DRAW_UNITS_ENGLISH;
    standard.projection_angle = NX_DRAW_PROJECTION_FIRST_ANGLE;
    const tag_t english = sheet("B", standard);
    tag_t current = NULL_TAG;
    ASSERT_EQ(UF_DRAW_ask_current_drawing(&current), 0);
    EXPECT_EQ(current, english); // a new drawing is the one open

    UF_DRAW_info_t back;
    // Asked while the other sheet is the open one, so the data must follow the tag and not the
    // current drawing.
    ASSERT_EQ(UF_DRAW_ask_drawing_info(custom, &back), 0);
    EXPECT_EQ(back.size_state, NX_DRAW_SIZE_CUSTOM);
    EXPECT_EQ(back.size.custom_size[0], 210);
    EXPECT_EQ(back.size.custom_size[1], 297);
    EXPECT_EQ(back.units, NX_DRAW_UNITS_ENGLISH);
    ASSERT_EQ(UF_DRAW_ask_drawing_info(english, &back), 0);
    EXPECT_EQ(back.size_state, NX_DRAW_SIZE_ENGLISH);
    EXPECT_EQ(back.size.english_size_code, 2);
    EXPECT_EQ(back.projection_angle, NX_DRAW_PROJECTION_FIRST_ANGLE);
    // The sheet's own view "A@0" exists, as the next query shows, but it is not listed among the
    // drawing's views.
    EXPECT_EQ(views_on(custom), std::vector<std::string>{});
    std::vector<int> flags(NX_LAYER_MAX, 0);
    ASSERT_EQ(uc6446("A@0", flags.data()), 0);
    EXPECT_EQ(flags, std::vector<int>(NX_LAYER_MAX, 1)); // its sheet view shows every layer

    // Refused: a name taken or empty, and each value out of its range.
    struct Case {
        const char* what;
        const char* name;
        UF_DRAW_info_t info;
    };
    // The name "C" is free, so in those cases only the info can be the reason for the refusal.
    std::vector<Case> cases = {{"name taken", "A", custom_sheet(1, 1)},
                               {"empty name", "", custom_sheet(1, 1)},
                               {"zero height", "C", custom_sheet(0, 1)},
                               {"NaN width", "C", custom_sheet(1, std::nan(""))}};
    // The remaining cases each start from a valid sheet and change one field. The highest size
    // code taken is 5, so 6 is the first one outside.
    Case code{"size code 6", "C", standard};
    code.info.size.english_size_code = NX_DRAW_SIZE_CODE_MAX + 1;
    Case state{"size state 3", "C", standard};
    state.info.size_state = 3;
    Case units{"units 3", "C", custom_sheet(1, 1, 3)};
    Case scale{"scale 0", "C", custom_sheet(1, 1)};
    scale.info.drawing_scale = 0;
    Case projection{"projection 0", "C", custom_sheet(1, 1)};
    projection.info.projection_angle = 0;
    cases.insert(cases.end(), {code, state, units, scale, projection});
    for (Case& c : cases) {
        // Starts at 1, so NULL_TAG afterwards shows that the refused call cleared it.
        tag_t tag = 1;
        EXPECT_EQ(UF_DRAW_create_drawing(c.name, &c.info, &tag), NX_status_bad_value) << c.what;
        EXPECT_EQ(tag, NULL_TAG) << c.what;
    }
    int count = 0;
    tag_t* list = nullptr;
    ASSERT_EQ(UF_DRAW_ask_drawings(&count, &list), 0);
    UF_free(list);
    // Only "A" and "B" exist: no refused call left a sheet behind.
    EXPECT_EQ(count, 2);
}

TEST_F(NxMemberViews, ImportedViewsAreNamedByTheirPlaceInThePartAndKeepTheModelViewsState)
{
    new_part("d.prt");
    const tag_t a = sheet("A"), b = sheet("B");
    const double side[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    const tag_t front = model_view("FRONT_D"), right = model_view("RIGHT_D", side);
    // Index 4 is layer 5, the only one shown. This and the hidden-line switch below are set on the
    // model view before it is placed, and the member view made from it is checked for both.
    std::vector<int> only(NX_LAYER_MAX, 0);
    only[4] = 1;
    ASSERT_EQ(uc6447("RIGHT_D", only.data(), NX_VIEW_LAYERS_FROM_FLAGS), 0);
    UF_DRAW_view_display_t display;
    display.hidden_line = 1;
    ASSERT_EQ(UF_DRAW_set_view_display(right, &display), 0);

    // The numbers run over both drawings and both model views: 1 on A, 2 on B, 3 on A again. A
    // count per drawing would give m3 the number 2, and a count per model view would give m2 the
    // number 1.
    const tag_t m1 = import(a, front, 10, 20, 2);
    const tag_t m2 = import(b, right, 30, 40);
    const tag_t m3 = import(a, right, 50, 60);
    // The n-th view placed in the part, whichever drawing it is on.
    EXPECT_EQ(name_of(m1), "FRONT_D@1");
    EXPECT_EQ(name_of(m2), "RIGHT_D@2");
    EXPECT_EQ(name_of(m3), "RIGHT_D@3");
    EXPECT_EQ(views_on(a), (std::vector<std::string>{"FRONT_D@1", "RIGHT_D@3"}));
    EXPECT_EQ(views_on(b), (std::vector<std::string>{"RIGHT_D@2"}));
    const Nx_Member_View_Data d1 = data_of(m1);
    EXPECT_EQ(d1.drawing, a);
    EXPECT_EQ(d1.source, front);
    // The order is the number in the name after @.
    EXPECT_EQ(d1.order, 1);
    EXPECT_EQ(d1.reference[0], 10);
    EXPECT_EQ(d1.reference[1], 20);
    EXPECT_EQ(d1.scale, 2);
    // Importing sets no boundary; the flag turns true only once a rectangle is defined.
    EXPECT_FALSE(d1.bounded);
    // The member view shows what its model view showed, and is found by name.
    std::vector<int> flags(NX_LAYER_MAX, -1);
    ASSERT_EQ(uc6446("RIGHT_D@3", flags.data()), 0);
    EXPECT_EQ(flags, only);
    UF_DRAW_view_display_t shown;
    ASSERT_EQ(UF_DRAW_ask_view_display(m3, &shown), 0);
    EXPECT_EQ(shown.hidden_line, 1);
    tag_t found = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("RIGHT_D@3", &found), 0);
    EXPECT_EQ(found, m3);
    int type = -1, subtype = -1;
    ASSERT_EQ(UF_VIEW_ask_type(m3, &type, &subtype), 0);
    EXPECT_EQ(type, NX_VIEW_TYPE_DRAWING_MEMBER);

    // A deleted member view's number is never given again.
    ASSERT_EQ(UF_OBJ_delete_object(m3), 0);
    // Two members are left after the deletion, so numbering by the count of live views would give
    // 3 a second time. The expected 4 needs a number that only goes up.
    EXPECT_EQ(name_of(import(a, front, 0, 0)), "FRONT_D@4");

    // Refused: a member view imported again, a drawing as the view, bad reference or scale.
    UF_DRAW_view_info_t info;
    ASSERT_EQ(UF_DRAW_initialize_view_info(&info), 0);
    const double at[2] = {0, 0}, nowhere[2] = {std::numeric_limits<double>::infinity(), 0};
    tag_t member = NULL_TAG;
    // In turn: a member view used as the source, a drawing used as the source, and a model view
    // used as the drawing.
    EXPECT_EQ(UF_DRAW_import_view_nocheck(a, m1, at, &info, &member), NX_status_wrong_type);
    EXPECT_EQ(UF_DRAW_import_view_nocheck(a, b, at, &info, &member), NX_status_wrong_type);
    EXPECT_EQ(UF_DRAW_import_view_nocheck(front, front, at, &info, &member), NX_status_wrong_type);
    EXPECT_EQ(UF_DRAW_import_view_nocheck(a, front, nowhere, &info, &member), NX_status_bad_value);
    // Changed only now, so the refusals above cannot be put down to the scale.
    info.view_scale = -1;
    EXPECT_EQ(UF_DRAW_import_view_nocheck(a, front, at, &info, &member), NX_status_bad_value);
    // What remains on A is FRONT_D@1 and FRONT_D@4. The five refused imports added nothing.
    EXPECT_EQ(views_on(a).size(), 2u);
}

TEST_F(NxMemberViews, ReferencePointScaleBoundaryAndAngleTakeOnlyValidValues)
{
    new_part("d.prt");
    const tag_t a = sheet("A"), b = sheet("B");
    const tag_t front = model_view("FRONT_D");
    // Any model view keeps a drawing reference point and scale before it is placed.
    double reference[2] = {-1, -1}, scale = 0;
    // An unplaced view starts with scale 1. The variable held 0, so the value comes from the call.
    ASSERT_EQ(uc6442("FRONT_D", reference, &scale), 0);
    EXPECT_EQ(scale, 1);
    const double moved[2] = {3, 4};
    ASSERT_EQ(uc6443("FRONT_D", moved, 0.5), 0);
    ASSERT_EQ(uc6442("FRONT_D", reference, &scale), 0);
    EXPECT_EQ(reference[1], 4);
    EXPECT_EQ(scale, 0.5);
    EXPECT_EQ(uc6443("FRONT_D", moved, 0), NX_status_bad_value);
    EXPECT_EQ(uc6442("NONE", reference, &scale), NX_status_not_found);

    const tag_t member = import(a, front, 10, 20);
    const double here[2] = {7, 8};
    // The view exists on A, so this refusal concerns the drawing it is looked for on.
    EXPECT_EQ(uc6484("B", "FRONT_D@1", here), NX_status_not_found); // not on that drawing
    EXPECT_EQ(uc6484("", "FRONT_D", here), NX_status_wrong_type);   // no member view
    ASSERT_EQ(uc6484("", "FRONT_D@1", here), 0);
    ASSERT_EQ(uc6484("A", "FRONT_D@1", here), 0);
    // The reference given at import, (10, 20), has been replaced.
    EXPECT_EQ(data_of(member).reference[0], 7);

    const double rect[4] = {1, 2, 30, 40};
    ASSERT_EQ(UF_DRAW_define_view_manual_rect(member, rect), 0);
    const Nx_Member_View_Data d = data_of(member);
    EXPECT_TRUE(d.bounded);
    EXPECT_EQ(d.rect[2], 30);
    // A rectangle is x and y of one corner, then x and y of the opposite one, and the second must
    // be greater in both. The cases break this with equal x (5 and 5), with y running from 40 down
    // to 2, and with a NaN, which a plain "greater than" test must not let through.
    struct Case {
        double rect[4];
    } cases[] = {{{5, 2, 5, 40}}, {{1, 40, 30, 2}}, {{1, 2, std::nan(""), 40}}};
    for (const Case& c : cases)
        EXPECT_EQ(UF_DRAW_define_view_manual_rect(member, c.rect), NX_status_bad_value);
    // The earlier rectangle is still whole. The first case would have left 5 here and the last a
    // NaN if values were stored before they were checked.
    EXPECT_EQ(data_of(member).rect[2], 30);
    // The source view is refused although it exists: a boundary belongs to a placed view.
    EXPECT_EQ(UF_DRAW_define_view_manual_rect(front, rect), NX_status_wrong_type);

    ASSERT_EQ(UF_DRAW_set_view_angle(member, 30), 0);
    EXPECT_EQ(data_of(member).angle, 30);
    EXPECT_EQ(UF_DRAW_set_view_angle(member, std::nan("")), NX_status_bad_value);
    EXPECT_EQ(UF_DRAW_set_view_angle(b, 1), NX_status_wrong_type);
}

TEST_F(NxMemberViews, ASimpleSectionViewIsPlacedAfterTheOthersWithItsCutAndDisplaySwitches)
{
    new_part("d.prt");
    const tag_t a = sheet("A"), b = sheet("B");
    // The parent takes number 1, so the section becomes SX@2: section views and imported views
    // share one numbering.
    const tag_t parent = import(a, model_view("FRONT_D"), 10, 20);
    tag_t sx = NULL_TAG;
    ASSERT_EQ(section(a, parent, &sx), 0);
    EXPECT_EQ(name_of(sx), "SX@2");
    EXPECT_EQ(views_on(a), (std::vector<std::string>{"FRONT_D@1", "SX@2"}));
    const Nx_Member_View_Data d = data_of(sx);
    // The values of the section helper come back here: scale 2, arrow (0, 1, 0), line at (5, 6)
    // and view at (100, 50).
    EXPECT_TRUE(d.section);
    EXPECT_EQ(d.parent, parent);
    EXPECT_EQ(d.scale, 2);
    EXPECT_EQ(d.arrow[1], 1);
    EXPECT_EQ(d.point[1], 6);
    EXPECT_EQ(d.reference[0], 100);

    UF_DRAW_sxview_display_t display;
    ASSERT_EQ(UF_DRAW_ask_sxview_display(sx, &display), 0);
    EXPECT_EQ(display.show_background, 1);
    // The background is on for a new section, so switching it off is a change that can be seen
    // when it is read back.
    display.show_background = 0;
    ASSERT_EQ(UF_DRAW_set_sxview_display(sx, &display), 0);
    ASSERT_EQ(UF_DRAW_ask_sxview_display(sx, &display), 0);
    EXPECT_EQ(display.show_background, 0);
    // The switches take 0 or 1, so 2 is the first value above the range.
    display.show_crosshatch = 2;
    EXPECT_EQ(UF_DRAW_set_sxview_display(sx, &display), NX_status_bad_value);
    // The parent is a member view, but only section views have these switches.
    EXPECT_EQ(UF_DRAW_ask_sxview_display(parent, &display), NX_status_wrong_type);

    // Refused: a parent on another drawing, another association, a zero direction.
    tag_t none = NULL_TAG;
    // The same parent was accepted on A above; what is wrong here is the drawing.
    EXPECT_EQ(section(b, parent, &none), NX_status_wrong_type);
    EXPECT_EQ(section(a, parent, &none, 1), NX_status_bad_value);
    UF_DRF_object_t line;
    ASSERT_EQ(UF_DRF_init_object_structure(&line), 0);
    line.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    const double zero[3] = {0, 0, 0}, y[3] = {0, 1, 0}, at[2] = {0, 0};
    // Only the step has no length. The arrow and the line's association are valid, so the refusal
    // is due to the zero direction.
    EXPECT_EQ(UF_DRAW_create_simple_sxview(a, 1, zero, y, parent, &line, at, &none),
              NX_status_bad_value);
    EXPECT_EQ(none, NULL_TAG);
}

TEST_F(NxMemberViews, ThePerspectiveBuilderSetsTheStyleOfABaseViewOnCommit)
{
    new_part("d.prt");
    const tag_t a = sheet("A");
    const tag_t member = import(a, model_view("FRONT_D"), 0, 0);
    // The NXOpen side reaches the same session: the work part is the one just made through the UF
    // calls.
    NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Work();
    ASSERT_NE(part, nullptr);
    // FindObject gives a general drafting view, and the cast yields null if the object found is
    // not a base view.
    auto* view =
        dynamic_cast<NXOpen::Drawings::BaseView*>(part->DraftingViews()->FindObject("FRONT_D@1"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Tag(), member);
    // The collection holds placed views only. The model view's name throws here, although UF calls
    // find a view by that name.
    EXPECT_THROW(part->DraftingViews()->FindObject("FRONT_D"), NXOpen::NXException);
    NXOpen::Drawings::EditViewSettingsBuilder* builder =
        part->SettingsManager()->CreateDrawingEditViewSettingsBuilder({view});
    // The builder goes through this step before its style is read or changed.
    part->SettingsManager()->ProcessForMultipleObjectsSettings({builder});
    NXOpen::Drawings::ViewStylePerspectiveBuilder* style =
        builder->ViewStyle()->ViewStylePerspective();
    EXPECT_FALSE(style->Perspective());
    style->SetPerspective(true);
    EXPECT_FALSE(data_of(member).perspective); // only Commit changes the view
    builder->Commit();
    // Destroy comes last, after Commit has written the style, and the builder is not used again.
    builder->Destroy();
    EXPECT_TRUE(data_of(member).perspective);
    // At least one view is needed to create the builder.
    EXPECT_THROW(part->SettingsManager()->CreateDrawingEditViewSettingsBuilder({}),
                 NXOpen::NXException);
}

TEST_F(NxMemberViews, SheetsMemberAndSectionViewsKeepThroughSaveAndReopen)
{
    new_part("d.prt");
    // The units, the scale of 2 and the angle of 15 all differ from what a newly made sheet or
    // view has in these tests, so a value lost on the way shows up as a default.
    const tag_t a = sheet("A", custom_sheet(210, 297, NX_DRAW_UNITS_ENGLISH));
    const tag_t front = model_view("FRONT_D");
    const tag_t member = import(a, front, 10, 20, 2);
    const double rect[4] = {1, 2, 30, 40};
    ASSERT_EQ(UF_DRAW_define_view_manual_rect(member, rect), 0);
    ASSERT_EQ(UF_DRAW_set_view_angle(member, 15), 0);
    tag_t sx = NULL_TAG;
    ASSERT_EQ(section(a, member, &sx), 0);
    // Background off, crosshatch on. The first is the opposite of what a new section starts with,
    // so it must really be saved.
    UF_DRAW_sxview_display_t display{0, 1};
    ASSERT_EQ(UF_DRAW_set_sxview_display(sx, &display), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    // Closing the part ends the use of the old tags. From here on everything is looked up again by
    // name or through the drawing list.
    ASSERT_EQ(UF_PART_close_all(), 0);

    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("d.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    tag_t drawing = NULL_TAG, view = NULL_TAG, section_view = NULL_TAG, model = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("FRONT_D@1", &view), 0);
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SX@2", &section_view), 0);
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("FRONT_D", &model), 0);
    int count = 0;
    tag_t* list = nullptr;
    ASSERT_EQ(UF_DRAW_ask_drawings(&count, &list), 0);
    ASSERT_EQ(count, 1);
    // The tag is copied out before the list is freed.
    drawing = list[0];
    UF_free(list);
    UF_DRAW_info_t info;
    ASSERT_EQ(UF_DRAW_ask_drawing_info(drawing, &info), 0);
    EXPECT_EQ(info.size.custom_size[1], 297);
    EXPECT_EQ(info.units, NX_DRAW_UNITS_ENGLISH);
    EXPECT_EQ(views_on(drawing), (std::vector<std::string>{"FRONT_D@1", "SX@2"}));
    const Nx_Member_View_Data d = data_of(view);
    EXPECT_EQ(d.drawing, drawing);
    // The links between objects are compared with the tags found after reopening, so they must
    // have been tied again to the reloaded objects, not only kept as numbers.
    EXPECT_EQ(d.source, model);
    EXPECT_EQ(d.scale, 2);
    EXPECT_TRUE(d.bounded);
    EXPECT_EQ(d.rect[3], 40);
    EXPECT_EQ(d.angle, 15);
    const Nx_Member_View_Data s = data_of(section_view);
    EXPECT_TRUE(s.section);
    EXPECT_EQ(s.parent, view);
    EXPECT_EQ(s.step[0], 1);
    EXPECT_EQ(s.point[0], 5);
    ASSERT_EQ(UF_DRAW_ask_sxview_display(section_view, &display), 0);
    EXPECT_EQ(display.show_background, 0);
    EXPECT_EQ(display.show_crosshatch, 1);
    // The next view placed continues the order.
    EXPECT_EQ(name_of(import(drawing, model, 0, 0)), "FRONT_D@3");
}

TEST_F(NxMemberViews, DamagedSheetMemberAndSectionRecordsAreRefusedWithTheirLine)
{
    // The records refer to each other as @ with the id, and each comes after the ones it refers
    // to. The damaged cases replace one record by its index here, so adding or moving a record
    // means renumbering the cases.
    const std::vector<std::string> good = {
        "drawing id=1 layers=1",
        "name of=@1 text=\"SHT1\"",
        "drawing_sheet of=@1 size_state=2 code=0 size=210,297 scale=1 units=1 projection=1",
        "modelview id=2 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
        "name of=@2 text=\"FRONT_D\"",
        "modelview id=3 type=1 matrix=1,0,0,0,1,0,0,0,1 layers=1",
        "name of=@3 text=\"FRONT_D@1\"",
        "member_view of=@3 drawing=@1 view=@2 order=1 reference=10,20 scale=1 bounded=1 "
        "rect=0,0,50,40 angle=0",
        "modelview id=4 type=1 matrix=1,0,0,0,1,0,0,0,1 layers=1",
        "name of=@4 text=\"SX@2\"",
        "member_view of=@4 drawing=@1 order=2 reference=0,0 scale=1 rect=0,0,0,0 angle=0",
        "section_view of=@4 parent=@3 step=1,0,0 arrow=0,1,0 point=5,5 background=1 "
        "crosshatch=0"};
    {
        // The undamaged text is loaded first. Without this, a mistake in the records themselves
        // could make the cases below fail for a reason of their own.
        const std::string text = part_file("w", 5, good);
        tag_t part = NULL_TAG;
        std::string message;
        ASSERT_EQ(
            nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message), 0)
            << message;
        int count = 0;
        tag_t* list = nullptr;
        ASSERT_EQ(UF_DRAW_ask_drawings(&count, &list), 0);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(views_on(list[0]), (std::vector<std::string>{"FRONT_D@1", "SX@2"}));
        UF_free(list);
        // Closed before the damaged texts are tried, since they are loaded under the same path.
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
    // Ends with a space, so that a case can add the rest of the record from scale= on.
    const std::string member = "member_view of=@3 drawing=@1 view=@2 order=1 reference=10,20 ";
    const std::string section = "section_view of=@4 parent=@3 ";
    // Each case swaps one record. The second sheet goes in at index 4, in place of a name, so that
    // the good sheet at index 2 stays and the two clash. In the same way, order=1 at index 10
    // clashes with the placement at index 7. In the last case a section record stands at index 10,
    // where the placement of @4 should be, so the section is read without one.
    struct Case {
        size_t index; // the record of good replaced (its line is index + 3)
        std::string line;
        std::string error;
    } cases[] = {
        {4, "drawing_sheet of=@2 size_state=2 code=0 size=210,297 scale=1 units=1 projection=1",
         "@2 names no drawing"},
        {4, "drawing_sheet of=@1 size_state=2 code=0 size=210,297 scale=1 units=1 projection=1",
         "a second sheet of the drawing"},
        {2, "drawing_sheet of=@1 size_state=2 code=0 size=0,297 scale=1 units=1 projection=1",
         "a sheet value out of its range"},
        {2, "drawing_sheet of=@1 size_state=0 code=9 size=0,0 scale=1 units=1 projection=1",
         "a sheet value out of its range"},
        {2, "drawing_sheet of=@1 size_state=2 code=0 size=210,297 scale=1 units=7 projection=1",
         "a sheet value out of its range"},
        {7, member + "scale=1 bounded=1 rect=50,0,50,40 angle=0", "a member view value out of"},
        {7, member + "scale=0 bounded=1 rect=0,0,50,40 angle=0", "a member view value out of"},
        {7, member + "scale=1 bounded=1 rect=0,0,50,40 angle=nan", "bad value"},
        {7, member + "scale=1 bounded=2 rect=0,0,50,40 angle=0", "a member view value out of"},
        {7, "member_view of=@2 drawing=@1 order=1 reference=0,0 scale=1 rect=0,0,0,0 angle=0",
         "a placement of a view that is no member view"},
        {10, "member_view of=@4 drawing=@1 order=1 reference=0,0 scale=1 rect=0,0,0,0 angle=0",
         "a placement order given twice"},
        {7, "member_view of=@3 drawing=@2 order=1 reference=0,0 scale=1 rect=0,0,0,0 angle=0",
         "@2 names no drawing"},
        {7,
         "member_view of=@3 drawing=@1 view=@4 order=1 reference=0,0 scale=1 rect=0,0,0,0 "
         "angle=0",
         "@4 names no modelling view"},
        {11, section + "step=0,0,0 arrow=0,1,0 point=5,5 background=1 crosshatch=0",
         "a section view value out of its range"},
        {11, section + "step=1,0,0 arrow=0,1,0 point=5,5 background=3 crosshatch=0",
         "a section view value out of its range"},
        {11,
         "section_view of=@4 parent=@4 step=1,0,0 arrow=0,1,0 point=5,5 background=1 "
         "crosshatch=0",
         "a section view's parent is no member view of its drawing"},
        {11,
         "section_view of=@4 parent=@2 step=1,0,0 arrow=0,1,0 point=5,5 background=1 "
         "crosshatch=0",
         "a section view's parent is no member view of its drawing"},
        {10, section + "step=1,0,0 arrow=0,1,0 point=5,5 background=1 crosshatch=0",
         "a section view without its placement before it"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so damage does not add up from one to the next.
        std::vector<std::string> records = good;
        records[c.index] = c.line;
        const std::string text = part_file("w", 5, records);
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message),
            NX_status_file_damaged)
            << c.line;
        const std::string line = ": line " + std::to_string(c.index + 3) + ": ";
        EXPECT_NE(message.find(line + c.error), std::string::npos) << c.line << " -> " << message;
        EXPECT_EQ(part, NULL_TAG);
        // Reached only when a damaged text was loaded after all: the part is closed so that it
        // does not disturb the next case.
        if (part != NULL_TAG) UF_PART_close_all();
    }
}

} // namespace

namespace {

TEST_F(NxMemberViews, TheMemberViewsFuzzSeedLoads)
{
    // Loads a whole part from a file kept with the fixtures, so the seed is known to get through
    // the loader and to reach the member and section view records.
    const std::string text = quillon_test::read_all(std::string(QUILLON_FIXTURES) +
                                                    "/fuzz/nx_part_fuzz/member_views.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "member_views.prt", &part, &message), 0)
        << message;
    tag_t section = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SX@2", &section), 0);
    const Nx_Member_View_Data d = data_of(section);
    EXPECT_TRUE(d.section);
    // The section's angle is not 0, so it must have come from its placement record.
    EXPECT_EQ(d.angle, 30);
}

} // namespace

namespace {

TEST_F(NxMemberViews, AViewDisplayRecordWrittenBeforeTheAddedMembersStillLoads)
{
    // The view_display record lacks the numbered widths, the smooth edge width and the hidden line
    // color. It must load all the same, with those members set to their defaults.
    const std::string text = part_file(
        "w", 3,
        {"modelview id=2 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1", "name of=@2 text=\"TOP\"",
         "view_display of=@2 hidden_line=1 hidden_line_font=0 hidden_line_width=0 "
         "edge_hiding_edge=0 silhouettes=0 smooth=1 tolerance=0 smooth_edge_font=0 "
         "visible_line_font=0 visible_line_color=7 visible_line_width=0 extracted_edges=0 "
         "virtual_intersections=0 auto_update=1"});
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message),
              0)
        << message;
    tag_t top = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("TOP", &top), 0);
    UF_DRAW_view_display_t d;
    ASSERT_EQ(UF_DRAW_ask_view_display(top, &d), 0);
    // Taken from the record, while the next three checks are for members the record does not have.
    EXPECT_EQ(d.hidden_line, 1);
    EXPECT_EQ(d.hidden_line_numbered_width, NX_VIEW_NUMBERED_WIDTH_NONE);
    EXPECT_EQ(d.smooth_edge_width, NX_WIDTH_NORMAL);
    EXPECT_EQ(d.hidden_line_color, 0);
    // Written back, the numbered widths (never 0) are kept and read the same.
    d.smooth_edge_numbered_width = 9;
    ASSERT_EQ(UF_DRAW_set_view_display(top, &d), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    // The part was loaded from memory under this path, so the file read here is the one that
    // saving has just written.
    const std::string saved = quillon_test::read_all(path("w.prt"));
    // Both widths are written side by side: the one never set as -1, and the one changed above as
    // 9.
    EXPECT_NE(saved.find("hidden_line_numbered_width=-1 smooth_edge_numbered_width=9"),
              std::string::npos)
        << saved;
}

} // namespace
