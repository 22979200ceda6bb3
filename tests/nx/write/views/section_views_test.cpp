// Simple section views cut along a section-line dimension (directions, placement in drawing
// units, display, angle, the refusals that make a normal view instead), and the display
// settings a drawing view takes from its view parameters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "gco/store/records.h"
#include "nx/write/views/section_views.h"
#include "tests/nx/write/views/drawing_views_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using drawing_views_test::Drawing_Import_Test;
using writer_test::has;

namespace {

// The dim_type that makes a dimension a section line; the "no section line" case below writes 0
// over it and expects the line not to be found.
constexpr int SECTION_LINE = 22;

// Each test starts from a drawing that holds just the imported parent view, plus the records of
// one section that is not yet written. A count of 1 view on the sheet therefore means that no
// section was made.
class Section_Views_Test : public Drawing_Import_Test {
protected:
    void SetUp() override
    {
        Drawing_Import_Test::SetUp();
        // The parent: the imported view, centred at (1, 0, 0) in its model view.
        const double centre[3] = {1, 0, 0};
        ASSERT_EQ(uc6431("DETAIL_1_D", centre, 1), 0);
        // The parent must be in NX before a section can be cut from it: the tests compare the
        // section's parent with the tag this import leaves in the view's slot.
        ASSERT_EQ(import_view_to_drawing_ug(slots(), block_.num_ents, view_), 0);
        add_section();
    }

    // A simple section line and its section view of the parent, as the fixture's own.
    void add_section()
    {
        // Every call adds a new pair and points line_ and section_ at it, so the case loops get
        // unspoilt records while the older pairs stay behind in the block.
        line_ = add(GCO_DIMENSION2, create_dimension2(0));
        GCO_Dimension2* d = line();
        d->dim_type = SECTION_LINE;
        d->sub_type = 1;
        // The order counts: the cut becomes graphics[0] and the arrow graphics[1], and the failure
        // cases below spoil them by these indices.
        quillon_test::add_graphics(d, quillon_test::line_of(3, 4, 23, 4)); // the cut
        GCO_Dim2_Term_Symbol* s = quillon_test::add_symbol(d, 0, 0, 23, 4);
        s->angle = 270;
        GCO_Dim2_Graphics* arrow = quillon_test::line_of(23, 4, 23, 9);
        arrow->nsymbols = 1;
        // An index into the dimension's own terminator symbols, not an angle or a count: 0 is the
        // symbol added above. An element with a symbol gives the viewing direction, one without
        // gives the cut.
        arrow->term_symbols = quillon_test::int_array({0});
        quillon_test::add_graphics(d, arrow);

        GCO_View* v = create_view(GCO_MODE_DEFAULT);
        v->number = 8;
        v->view_type = GCO_VIEW_TYPE_SECTION;
        // The three links are he_ids, not slot indices. The writer looks for a slot with that
        // he_id, so a value no slot has, such as 99, is a missing drawing or parent.
        v->drawing_id = slot(sheet_).he_id;
        v->parent_view = slot(view_).he_id;
        v->section_line = slot(line_).he_id;
        v->scale = {2, 2};
        v->model_origin = {110, 55};
        // calloc leaves all other parameters at zero, so hidden lines and crosshatching are the
        // only ones switched on.
        v->parms = static_cast<GCO_View_Parms*>(std::calloc(1, sizeof(GCO_View_Parms)));
        v->parms->hidden_line = 1;
        v->parms->section_xhatch = 1;
        section_ = add(GCO_VIEW, v);
    }

    // Both accessors read the slot again on each call, so they follow the latest add_section.
    GCO_Dimension2* line() { return static_cast<GCO_Dimension2*>(slot(line_).entity); }
    GCO_View* section_view() { return static_cast<GCO_View*>(slot(section_).entity); }

    // Gives 0 when the section is made, -1 or an NX error code when it is not.
    int write(tag_t* tag) { return wr_section_view_ug(slots(), block_.num_ents, section_, tag); }

    static int views_on_sheet()
    {
        int count = 0;
        tag_t drawing = NULL_TAG;
        // EXPECT, as a gtest ASSERT returns without a value and cannot stand in a function that
        // returns one.
        EXPECT_EQ(UF_DRAW_ask_current_drawing(&drawing), 0);
        EXPECT_EQ(UF_DRAW_ask_num_views(drawing, &count), 0);
        return count;
    }

    // Slot indices in the block, -1 until add_section has run.
    int line_ = -1, section_ = -1;
};

TEST_F(Section_Views_Test, ASimpleSectionIsCutAlongTheLineAndSeenAlongItsTerminator)
{
    // The factor applies to the parent's centre but not to the placement, which is in drawing
    // units already: 1 x 25.4 x 2 = 50.8 is added to 100, giving the 150.8 below.
    units_factor = 25.4; // an inch model on a millimetre drawing
    section_view()->draw_data = 1;
    // atan(1) is a quarter of pi, so this is pi / 6. The record holds radians, while the member
    // view read back below gives 30 in degrees.
    section_view()->draw_angle = std::atan(1.0) * 4 / 6; // 30 degrees
    tag_t tag = NULL_TAG;
    ASSERT_EQ(write(&tag), 0);
    EXPECT_EQ(nx_write_run.current_view_name, "SX@2");
    Nx_Member_View_Data d;
    ASSERT_EQ(nx_member_view_data(tag, &d), 0);
    ASSERT_TRUE(d.section);
    EXPECT_EQ(d.parent, static_cast<tag_t>(slot(view_).tg_id));
    // The terminator at 270 degrees: the arrow at 90, (0, 1, 0).
    EXPECT_NEAR(d.arrow[0], 0, 1e-12);
    EXPECT_NEAR(d.arrow[1], 1, 1e-12);
    // The cut runs from (3, 4) to (23, 4), a vector of (20, 0) that comes back at unit length. The
    // point on the section plane is the start of the cut.
    EXPECT_EQ(d.step[0], 1);
    EXPECT_EQ(d.step[1], 0);
    EXPECT_EQ(d.point[0], 3);
    EXPECT_EQ(d.point[1], 4);
    EXPECT_EQ(d.scale, 2);
    // (110 - 10) + centre x 1 x 25.4 x scale 2; y: 55 - 5.
    EXPECT_NEAR(d.reference[0], 150.8, 1e-9);
    EXPECT_NEAR(d.reference[1], 50, 1e-9);
    EXPECT_NEAR(d.angle, 30, 1e-9);
    // Success uses the section line up by clearing its he_id; a section that is not made has to
    // leave it alone.
    EXPECT_EQ(slot(line_).he_id, -1); // no dimension of its own later
    UF_DRAW_sxview_display_t display;
    ASSERT_EQ(UF_DRAW_ask_sxview_display(tag, &display), 0);
    EXPECT_EQ(display.show_background, 0);
    EXPECT_EQ(display.show_crosshatch, 1);
    UF_DRAW_view_display_t shown;
    // The hidden line switch reaches the section through its view parameters, as for any view
    // given to set_view_hlr_ug.
    ASSERT_EQ(UF_DRAW_ask_view_display(tag, &shown), 0);
    EXPECT_EQ(shown.hidden_line, 1);
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Section_Views_Test, OnlyASimpleSectionIsMadeAndAnyOtherIsANormalViewWithoutAFailure)
{
    line()->sub_type = 2;
    // A value other than NULL_TAG, to show that the write itself clears the tag when it makes no
    // section.
    tag_t tag = 1;
    const std::string text = messages([&] { EXPECT_EQ(write(&tag), -1); });
    // The second form lets other output stand between the two warnings.
    EXPECT_TRUE(has(text, "Warning - Only SIMPLE section views currently supported\n"
                          "VIEW will be created as a NORMAL view\n") ||
                (has(text, "Warning - Only SIMPLE section views currently supported\n") &&
                 has(text, "VIEW will be created as a NORMAL view\n")))
        << text;
    EXPECT_EQ(tag, NULL_TAG);
    // The result is -1 as for a real failure, but the write status stays 0: that is how a section
    // to be made as a normal view differs from one with missing parts.
    EXPECT_EQ(run_status.write_status, 0);
    EXPECT_EQ(views_on_sheet(), 1);
    // The line keeps its he_id, so it can still be written as a dimension.
    EXPECT_NE(slot(line_).he_id, -1);
}

TEST_F(Section_Views_Test, MissingPartsAndDirectionsFailTheWriteAndMakeNoSectionView)
{
    // The text in line is a printf format that is filled with the section's slot index, and spoil
    // breaks one thing in an otherwise good pair.
    struct Case {
        const char* what;
        void (*spoil)(GCO_View*, GCO_Dimension2*);
        const char* line;
    } cases[] = {
        {"no drawing", [](GCO_View* v, GCO_Dimension2*) { v->drawing_id = 99; },
         "Error in finding drawing for view - %d\n"},
        {"no parent", [](GCO_View* v, GCO_Dimension2*) { v->parent_view = 99; },
         "Error in finding parent view for section view - %d\n"},
        {"no section line", [](GCO_View*, GCO_Dimension2* d) { d->dim_type = 0; },
         "Error in finding section line for section view - %d\n"},
        {"segments only", [](GCO_View*, GCO_Dimension2* d) { d->graphics[1]->nsymbols = 0; },
         "Error in finding vectors for section view - %d\n"},
        {"no cut",
         [](GCO_View*, GCO_Dimension2* d) {
             // Gives the cut a terminator as well. Both elements are then arrows and none is left
             // to give the cut's direction.
             d->graphics[0]->nsymbols = 1;
             d->graphics[0]->term_symbols = quillon_test::int_array({0});
         },
         "Error in finding vectors for section view - %d\n"},
        // A terminator index the dimension does not hold: that element is skipped.
        {"bad terminator",
         [](GCO_View*, GCO_Dimension2* d) { d->graphics[1]->term_symbols[0] = 1; },
         "Error - terminator 1 of section line "},
        {"negative terminator",
         [](GCO_View*, GCO_Dimension2* d) { d->graphics[1]->term_symbols[0] = -3; },
         "Error in finding vectors for section view - %d\n"},
    };
    for (const Case& c : cases) {
        add_section();
        // The status is shared by the whole run, so without this reset a 1 from the case before
        // would hide a case that fails to set it.
        run_status.write_status = 0;
        c.spoil(section_view(), line());
        tag_t tag = 1;
        const std::string text = messages([&] { EXPECT_EQ(write(&tag), -1) << c.what; });
        char line_text[200];
        // The "bad terminator" text has no %d; the extra argument is then ignored, which printf
        // formats allow.
        std::snprintf(line_text, sizeof line_text, c.line, section_);
        EXPECT_TRUE(has(text, line_text)) << c.what << "\n" << text;
        EXPECT_EQ(tag, NULL_TAG) << c.what;
        EXPECT_EQ(run_status.write_status, 1) << c.what;
        // Still 1 after each case, so no earlier case has left a half-made section behind either.
        EXPECT_EQ(views_on_sheet(), 1) << c.what;
    }
}

TEST_F(Section_Views_Test, NxFailuresAfterTheCutAreReportedAndOnlySomeEndTheSection)
{
    // The cases follow the write in three groups. Failures up to the name and the placement give
    // -1 and a write status of 1, a failed centre read returns the NX code itself, and failed
    // display or angle settings are only reported, since the view exists by then. The lines stop
    // at "SX@", so the view's number does not matter.
    struct Case {
        const char* faults;
        const char* line;
        int result;       // 0 made, else the result
        int write_status; // after
    } cases[] = {
        {"uc6494=ifail:947014@1", "Error 947014 in retrieving drawing SHEET1\n", -1, 1},
        {"UF_DRAW_create_simple_sxview=ifail:947004@1",
         "Error creating simple section view GCOVIEW\nError code 947004, ", -1, 1},
        {"UF_OBJ_ask_name=ifail:947014@1", "Error asking simple section view GCOVIEW name\n", -1,
         1},
        // The centre read: its own status, the write status left alone.
        {"uc6430=ifail:947004@1", "Error 947004 trying to obtain centre and scale for view SX@",
         947004, 0},
        {"uc6484=ifail:947004@1", "Error setting simple section view SX@", -1, 1},
        {"UF_DRAW_ask_sxview_display=ifail:947004@1",
         "Error in reading Section view settings- 947004\n", 0, 0},
        {"UF_DRAW_set_sxview_display=ifail:947004@1",
         "Error in setting Section view settings- 947004\n", 0, 0},
        {"UF_DRAW_set_view_angle=ifail:947004@1", "Error in setting Section view angle- 947004\n",
         0, 0},
    };
    for (const Case& c : cases) {
        add_section();
        section_view()->draw_data = 1;
        // Gives the section an angle to set, which the UF_DRAW_set_view_angle case needs to fail
        // on.
        section_view()->draw_angle = 0.5;
        run_status.write_status = 0;
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        tag_t tag = NULL_TAG;
        // No case expects 1, so a write that was never reached cannot pass.
        int result = 1;
        const std::string text = messages([&] { result = write(&tag); });
        // Cleared before the checks and the next add_section, so that the fault touches nothing
        // but the write.
        nx_clear_faults();
        EXPECT_EQ(result, c.result) << c.faults;
        EXPECT_TRUE(has(text, c.line)) << c.faults << "\n" << text;
        EXPECT_EQ(run_status.write_status, c.write_status) << c.faults;
        // The line is used up exactly when the result is 0, even if a display setting failed on
        // the way.
        EXPECT_EQ(slot(line_).he_id == -1, c.result == 0) << c.faults;
    }
}

TEST_F(Section_Views_Test, APerspectiveThatCannotBeSetIsReportedOnTheStandardOutput)
{
    // This report bypasses the text that messages() collects, so gtest's own capture is needed; it
    // lasts until GetCapturedStdout. The function still returns 0, so the output is the only sign
    // of the failure.
    testing::internal::CaptureStdout();
    EXPECT_EQ(reinstate_view_perspective("NONE@9", NULL_TAG), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has(out, "ERROR : Exception thown in 'reinstate_view_perspective' for view "
                         "NONE@9: Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : 947014\n")) << out;
    // A view already in perspective is switched off and on again: it ends on.
    tag_t member = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("DETAIL_1_D@1", &member), 0);
    EXPECT_EQ(reinstate_view_perspective("DETAIL_1_D@1", member), 0);
    Nx_Member_View_Data d;
    ASSERT_EQ(nx_member_view_data(member, &d), 0);
    EXPECT_TRUE(d.perspective);
    // The debug lines, unlike the error above, do come through messages().
    nx_write_settings.dev_debug = 1;
    const std::string text =
        messages([&] { EXPECT_EQ(reinstate_view_perspective("DETAIL_1_D@1", member), 0); });
    EXPECT_TRUE(has(text, "DEBG : Begin reinstate_view_perspective\n")) << text;
    EXPECT_TRUE(has(text, "DEBG : End reinstate_view_perspective [0]\n")) << text;
}

} // namespace

namespace {

using drawing_views_test::Drawing_Views_Test;

// Works on a bare model view without a drawing import: settings go in through the view's name and
// are read back through its tag.
class View_Display_Test : public Drawing_Views_Test {
protected:
    void SetUp() override
    {
        Drawing_Views_Test::SetUp();
        Nx_Model_View_Spec spec;
        spec.name = "FRONT@1";
        ASSERT_EQ(nx_create_model_view(&spec, &view_), 0);
    }

    // The view's settings after set_view_hlr_ug with the parameters.
    UF_DRAW_view_display_t displayed(const GCO_View_Parms& p)
    {
        EXPECT_EQ(set_view_hlr_ug("FRONT@1", &p), 0);
        UF_DRAW_view_display_t d;
        EXPECT_EQ(UF_DRAW_ask_view_display(view_, &d), 0);
        return d;
    }

    static GCO_View_Parms parms()
    {
        // Positional, so a field added to or moved within GCO_View_Parms shifts these values
        // without a word. The tests set the fields they are about by name afterwards.
        return GCO_View_Parms{0, 0, 0, 1, 0.0, 0, 0, 0, 1, 0.0, 0, 0, 0};
    }

    // An NX tag here, not a slot index as the view_ of the section tests.
    tag_t view_ = NULL_TAG;
};

TEST_F(View_Display_Test, DensitiesAndMillimetreWidthsGiveNxWidths)
{
    // Density 1, 2 or 3 names the width directly and 0 leaves it to the millimetres: 0.1 is thin,
    // 0.2 and 0.35 are normal, 0.5 and 0.7 are thick. The unknown density 9 gives normal, although
    // its 0.7 would be thick by itself.
    struct Case {
        int density;
        double width;
        int nx;
    } cases[] = {{1, 0, NX_WIDTH_NORMAL},    {2, 0, NX_WIDTH_THICK},   {3, 0, NX_WIDTH_THIN},
                 {0, 0.35, NX_WIDTH_NORMAL}, {0, 0.1, NX_WIDTH_THIN},  {0, 0.7, NX_WIDTH_THICK},
                 {0, 0.2, NX_WIDTH_NORMAL},  {0, 0.5, NX_WIDTH_THICK}, {9, 0.7, NX_WIDTH_NORMAL}};
    for (const Case& c : cases) {
        GCO_View_Parms p = parms();
        p.hidden_line_density = c.density;
        p.hidden_line_width = c.width;
        p.smooth_edge_density = c.density;
        p.smooth_edge_width = c.width;
        const UF_DRAW_view_display_t d = displayed(p);
        EXPECT_EQ(d.hidden_line_width, c.nx) << c.density << " " << c.width;
        EXPECT_EQ(d.smooth_edge_width, c.nx) << c.density << " " << c.width;
    }
}

TEST_F(View_Display_Test, FontsSwitchesAndColoursFollowTheParameters)
{
    struct Case {
        int hidden_font, smooth_font;
        int nx_hidden, nx_smooth;
    } cases[] = {{0, 0, 0, 1}, {3, 5, 3, 5}, {8, -1, 1, 0}, {1, 7, 1, 7}, {-1, 2, 1, 2}};
    for (const Case& c : cases) {
        GCO_View_Parms p = parms();
        p.hidden_line_font = c.hidden_font;
        p.smooth_edge_font = c.smooth_font;
        const UF_DRAW_view_display_t d = displayed(p);
        EXPECT_EQ(d.hidden_line_font, c.nx_hidden) << c.hidden_font;
        EXPECT_EQ(d.smooth_edge_font, c.nx_smooth) << c.smooth_font;
    }
    GCO_View_Parms p = parms();
    p.hidden_line = 1;
    // 2 comes back as 1: the value is turned into an on/off switch, not copied.
    p.smooth_edges = 2;
    p.silhouettes = 1;
    UF_DRAW_view_display_t d = displayed(p);
    EXPECT_EQ(d.hidden_line, 1);
    EXPECT_EQ(d.smooth, 1);
    EXPECT_EQ(d.silhouettes, 1);
    EXPECT_EQ(d.hidden_line_color, 0); // no colour given: NX's kept
    // The view still has both switches on from the step before, so reading 0 shows that they are
    // turned off and not just left alone.
    p.smooth_edges = 0;
    p.silhouettes = 0;
    p.hidden_line_colour = 0xFF0000;
    d = displayed(p);
    EXPECT_EQ(d.smooth, 0);
    EXPECT_EQ(d.silhouettes, 0);
    EXPECT_GE(d.hidden_line_color, NX_COLOR_MIN);
}

TEST_F(View_Display_Test, NoSetViewHlrWithQexLeavesHiddenLinesOffUnlessAViewAsksForThem)
{
    // Only hidden_line 2 depends on the surroundings: it gives 1 unless qex and the variable are
    // both set, and then 0. An explicit 1 or 0 holds even then, as the last two cases show.
    struct Case {
        int qex;
        bool variable;
        int hidden_line;
        int nx;
    } cases[] = {{0, false, 2, 1}, {1, false, 2, 1}, {0, true, 2, 1},
                 {1, true, 2, 0},  {1, true, 1, 1},  {1, true, 0, 0}};
    for (const Case& c : cases) {
        nx_write_settings.qex = c.qex;
        unsetenv("KWL_NO_SET_VIEW_HLR");
        if (c.variable) setenv("KWL_NO_SET_VIEW_HLR", "", 1); // set, even empty
        // Has to follow the changes to the variable, so that the settings match the case before
        // the view is written.
        read_nx_write_environment();
        GCO_View_Parms p = parms();
        p.hidden_line = c.hidden_line;
        EXPECT_EQ(displayed(p).hidden_line, c.nx) << c.qex << c.variable << c.hidden_line;
    }
}

TEST_F(View_Display_Test, FailuresAreReportedAndTheirStatusReturned)
{
    const GCO_View_Parms p = parms();
    // A status of 0 means that any non-zero result will do, as for the unknown view name; the
    // others must return the injected code itself.
    struct Case {
        const char* view;
        const char* faults;
        const char* line;
        int status;
    } cases[] = {
        {"NONE", nullptr, "Error in getting Draw view tag- ", 0},
        {"FRONT@1", "UF_DRAW_ask_view_display=ifail:947004@1",
         "Error in reading Draw view settings- 947004\n", 947004},
        {"FRONT@1", "UF_DRAW_set_view_display=ifail:947004@1",
         "Error in Setting Draw view settings- 947004\n", 947004},
    };
    for (const Case& c : cases) {
        if (c.faults != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.faults), 0);
        }
        int status = 0;
        const std::string text = messages([&] { status = set_view_hlr_ug(c.view, &p); });
        nx_clear_faults();
        EXPECT_TRUE(has(text, c.line)) << text;
        if (c.status != 0) {
            EXPECT_EQ(status, c.status);
        } else {
            EXPECT_NE(status, 0);
        }
    }
    // With the diagnostics on, a call that succeeds lists the settings too, so this part needs no
    // fault.
    nx_write_settings.dim_diags = NX_DIM_DIAGS_ON;
    const std::string text = messages([&] { EXPECT_EQ(set_view_hlr_ug("FRONT@1", &p), 0); });
    EXPECT_TRUE(has(text, "DRAW VIEW FRONT@1 SETTINGS:-\n")) << text;
    EXPECT_TRUE(has(text, "Smooth Edge Width          = 0\n")) << text;
}

} // namespace
