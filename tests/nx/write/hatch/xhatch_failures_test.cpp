// The cross hatch writer's ways out: NX failing a call on the way (the modelling state, a
// boundary line, the sheet view, the drawing, the assorted parts dimension), view and drawing
// slots that are not there, boundary entries not found or of a view, a crosshatch without any
// hatch segment, a view hatch compared in its drawing's coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "nx/write/hatch/xhatch.h"
#include "nx/write/settings/nx_write_settings.h"
#include "tests/nx/write/hatch/xhatch_fixture.h"

using writer_test::has;
using xhatch_test::hatch_lines_45;
using xhatch_test::PI;
using xhatch_test::Segment;
using xhatch_test::square;

namespace {

class Xhatch_Failure : public xhatch_test::Xhatch_Test {
protected:
    // A model hatch on the square of side 100 at 45 degrees, distance 5, with its own lines.
    int square_hatch(char realm = GCO_REALM_MODEL, int realm_id = 0, double x0 = 0, double y0 = 0)
    {
        const int id = hatch(2, realm, realm_id, {4}, hatch_lines_45(x0, y0, 100, 5), PI / 4, 5);
        graphics(id, square(x0, y0, 100));
        return id;
    }
};

// A failing NX call on the associative path sends the hatch to the fallback, said; the sheet
// view failing only loses the view.
TEST_F(Xhatch_Failure, NxFailuresOnTheWayEndInTheFallback)
{
    struct Case {
        const char* what;
        const char* fault;
        bool drawing;
        const char* line;
        int subtype;
    } cases[] = {
        {"the modelling state", "UF_DRAW_set_display_state=ifail:947004@1", false,
         "Error 947004 setting modelling state\n", UF_dim_assorted_parts_subtype},
        {"a boundary line", "UF_CURVE_create_line=ifail:947004@2", false,
         "Error 947004 Creating Line - ", UF_dim_assorted_parts_subtype},
        {"the sheet view", "UF_VIEW_ask_tag_of_view_name=ifail:947004@1", true,
         "Error in getting view tag for drawing view SHEET_1@0\nError code 947004, ",
         UF_draft_crosshatch_subtype},
        {"the drawing", "uc6494=ifail:947004@1", true,
         "Error 947004 in retrieving drawing SHEET_1\n", UF_dim_assorted_parts_subtype},
    };
    sheet();
    for (const Case& c : cases) {
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        const int id = c.drawing ? square_hatch(GCO_REALM_DRAWING, xhatch_test::SHEET_NUMBER,
                                                xhatch_test::CORNER_X, xhatch_test::CORNER_Y)
                                 : square_hatch();
        const Written w = write(id);
        nx_clear_faults();
        EXPECT_EQ(w.result, 0) << c.what << w.out;
        EXPECT_TRUE(has(w.out, c.line)) << c.what << w.out;
        EXPECT_EQ(object_subtype(w.tag), c.subtype) << c.what << w.out;
    }
}

// The fallback's own failures: NX refusing the dimension fails the hatch with the write status
// set; a view dependency NX will not remove is said and the dimension kept.
TEST_F(Xhatch_Failure, TheFallbacksOwnFailures)
{
    const int id = hatch(1, GCO_REALM_MODEL, 0, {0}, {{0, 0, 5, 0}});
    tag_t tag = NULL_TAG;
    ASSERT_EQ(nx_inject_faults("UF_DRF_create_assortpart_dim=ifail:947004@1"), 0);
    std::string out = messages([&] {
        EXPECT_EQ(wr_xhatch_assorted_parts_ug(slots(), block_.num_ents, id, -1, &tag), -1);
    });
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(out, "Error creating non-associative UG xhatch \n")) << out;
    EXPECT_EQ(run_status.write_status, 1);

    ASSERT_EQ(nx_inject_faults("uc6401=ifail:947004@1"), 0);
    out = messages(
        [&] { EXPECT_EQ(wr_xhatch_assorted_parts_ug(slots(), block_.num_ents, id, -1, &tag), 0); });
    EXPECT_NE(tag, NULL_TAG);
    EXPECT_TRUE(has(out, "Error 947004 removing view dependency from UG entity " +
                             std::to_string(static_cast<int>(tag)) + " \n"))
        << out;

    // With KWL_DEBUG an oriented hatch says the WCS it leaves.
    nx_clear_faults();
    env("KWL_DEBUG", "1");
    const double orient[10] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 2};
    ASSERT_EQ(add_named_double_array_attribute(slots(), id, GCO_ATTR_MODEL_XHATCH_ORIENT_CODE,
                                               "MODEL_XHATCH_ORIENT", 10, orient),
              0);
    out = messages(
        [&] { EXPECT_EQ(wr_xhatch_assorted_parts_ug(slots(), block_.num_ents, id, -1, &tag), 0); });
    EXPECT_TRUE(has(out, "Current Matrix :\n1.000000 0.000000 0.000000\n")) << out;
}

// The view of a view hatch and its drawing must be there: each missing one is an error line,
// the write status, and the fallback.
TEST_F(Xhatch_Failure, TheViewAndItsDrawingMustBeThere)
{
    sheet();
    const int v = view("front", 4);
    GCO_View* orphan = create_view(GCO_MODE_DEFAULT);
    orphan->number = 5;
    orphan->drawing_id = 9999;
    add(GCO_VIEW, orphan);
    struct Case {
        const char* what;
        int realm_id;
        const char* fault;
        std::string line;
    } cases[] = {
        {"no view", 6, nullptr, "Error - Cannot find view for Entity "},
        {"no drawing", 5, nullptr, "Error - Cannot find drawing for Entity "},
        {"the drawing not opened", 4, "uc6494=ifail:947004@1",
         "Error 947004 in retrieving drawing SHEET_1\n"},
    };
    for (const Case& c : cases) {
        run_status.write_status = 0;
        if (c.fault != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.fault), 0);
        }
        const int id = square_hatch(GCO_REALM_VIEW, c.realm_id);
        const Written w = write(id);
        nx_clear_faults();
        EXPECT_TRUE(has(w.out, c.line)) << c.what << w.out;
        EXPECT_EQ(run_status.write_status, 1) << c.what;
        EXPECT_EQ(object_subtype(w.tag), UF_dim_assorted_parts_subtype) << c.what;
    }
    int drawing = 0;
    tag_t view_tag = NULL_TAG;
    std::string name;
    EXPECT_EQ(
        find_xhatch_view_ug(slots(), block_.num_ents, block_.num_ents, &drawing, &view_tag, &name),
        -1)
        << "an id outside the block";
    (void)v;
}

// A view hatch is made in its view and compared in the drawing's coordinates, as a drawing
// hatch is (a box too small to cover the corner's shift).
TEST_F(Xhatch_Failure, AViewHatchIsComparedInItsDrawingsCoordinates)
{
    sheet();
    view("front", 4);
    setenv("KWL_XHAT_BOX_LENGTH", "0.01", 1);
    read_nx_write_environment();
    nx_write_settings.qex = 1;
    const Written w = write(
        square_hatch(GCO_REALM_VIEW, 4, 100 + xhatch_test::CORNER_X, 100 + xhatch_test::CORNER_Y));
    nx_write_settings.qex = 0;
    EXPECT_EQ(w.result, 0) << w.out;
    EXPECT_EQ(object_subtype(w.tag), UF_draft_crosshatch_subtype) << w.out;
}

// Boundary entries: one not in the block drops out (said with KWL_DEBUG); with one boundary,
// curves of a view next to model curves are left out of it ("adjusted") and the three model
// sides are closed.
TEST_F(Xhatch_Failure, EntriesNotFoundOrOfAViewLeaveTheBoundary)
{
    env("KWL_DEBUG", "1");
    const std::vector<Segment> s = square(0, 0, 100);
    const int a = curve(s[0]), b = curve(s[1]), c = curve(s[2]);
    const int in_view = curve(s[3], GCO_REALM_VIEW);
    const int id = hatch(2, GCO_REALM_MODEL, 0, {5}, hatch_lines_45(0, 0, 100, 5), PI / 4, 5);
    entities(id, {slot(a).he_id, 7777, slot(b).he_id, slot(c).he_id, slot(in_view).he_id});
    const Written w = write(id);
    EXPECT_TRUE(has(w.out, "<DIM_INFO> - Warning - Boundary entity 7777 not found !\n")) << w.out;
    EXPECT_TRUE(has(w.out, "<DIM_INFO> - Warning - No of model boundary lines mismatch - "
                           "adjusted\n<DIM_INFO> - New total = 3\n"))
        << w.out;
    EXPECT_TRUE(has(w.out, " created to close xhatch boundary\n")) << w.out;
    EXPECT_EQ(x(id)->nents, 4);
    EXPECT_EQ(object_subtype(w.tag), UF_draft_crosshatch_subtype) << w.out;
}

// A crosshatch left without hatch segments (a boundary curve deleted) never passes, also when
// the line-count factor would allow the difference: there is no centre to compare.
TEST_F(Xhatch_Failure, ACrosshatchWithoutSegmentsNeverPasses)
{
    std::vector<tag_t> sides;
    for (const Segment& s : square(0, 0, 100))
        sides.push_back(static_cast<tag_t>(slot(curve(s)).tg_id));
    const int id = square_hatch();
    const int counts[1] = {4};
    Preferences p;
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    ASSERT_EQ(UF_DRF_ask_preferences(p.mpi, p.mpr, radius, diameter), 0);
    p.mpi[NX_DRF_MPI_CROSSHATCH_MATERIAL] = 1;
    p.mpi[NX_DRF_MPI_CROSSHATCH_COLOR] = 1;
    p.mpi[NX_DRF_MPI_CROSSHATCH_DENSITY] = 1;
    p.mpr[NX_DRF_MPR_CROSSHATCH_ANGLE] = 45;
    p.mpr[NX_DRF_MPR_CROSSHATCH_DISTANCE] = 5;
    p.mpr[NX_DRF_MPR_CROSSHATCH_TOLERANCE] = 0.001;
    ASSERT_EQ(UF_DRF_set_preferences(p.mpi, p.mpr, radius, diameter), 0);
    tag_t made = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_crosshatch(1, counts, sides.data(), NULL_TAG, &made), 0);
    ASSERT_EQ(UF_OBJ_delete_object(sides[1]), 0);
    env("KWL_DEBUG", "1");
    for (const char* factor : {static_cast<const char*>(nullptr), "2"}) {
        unsetenv("KW_XHAT_NLINE_DIFF_FAC");
        if (factor != nullptr) setenv("KW_XHAT_NLINE_DIFF_FAC", factor, 1);
        read_nx_write_environment();
        nx_write_settings.qex = factor != nullptr ? 1 : 0;
        int result = 0;
        const std::string out =
            messages([&] { result = check_xhatch_lines_ug(slots(), block_.num_ents, id, made); });
        EXPECT_EQ(result, -1) << out;
        EXPECT_TRUE(has(out, "<DIM_INFO> - Error - Xhatch inconsistency (no lines created)\n"))
            << out;
    }
    nx_write_settings.qex = 0;
}

// A drawing hatch on drawing curves: the boundary as written (drawing boundaries are not
// closed: three sides make no crosshatch), the hatch in the drawing's coordinates.
TEST_F(Xhatch_Failure, DrawingBoundaryEntitiesAreTakenAsTheyAre)
{
    sheet();
    ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING), 0);
    std::vector<int> he;
    for (const Segment& s : square(100, 100, 100))
        he.push_back(slot(curve(s, GCO_REALM_DRAWING)).he_id);
    const double x0 = 100 + xhatch_test::CORNER_X, y0 = 100 + xhatch_test::CORNER_Y;
    const int closed = hatch(2, GCO_REALM_DRAWING, xhatch_test::SHEET_NUMBER, {4},
                             hatch_lines_45(x0, y0, 100, 5), PI / 4, 5);
    entities(closed, he);
    const Written w = write(closed);
    EXPECT_EQ(w.result, 0) << w.out;
    EXPECT_EQ(object_subtype(w.tag), UF_draft_crosshatch_subtype) << w.out;

    const int open = hatch(2, GCO_REALM_DRAWING, xhatch_test::SHEET_NUMBER, {3},
                           hatch_lines_45(x0, y0, 100, 5), PI / 4, 5);
    entities(open, {he[0], he[1], he[2]});
    const Written o = write(open);
    EXPECT_FALSE(has(o.out, "created to close")) << o.out;
    EXPECT_EQ(object_subtype(o.tag), UF_dim_assorted_parts_subtype) << o.out;
}

// A closing line NX will not make fails the boundary with NX's status; a model crosshatch whose
// view dependency NX will not remove is kept, said.
TEST_F(Xhatch_Failure, AClosingLineOrAViewDependencyNxRefuses)
{
    const std::vector<Segment> s = square(0, 0, 100);
    std::vector<int> ids = {curve(s[0]), curve(s[1]), curve(s[2])};
    std::vector<tag_t> tags = {1, 2, 3};
    tag_t line = NULL_TAG;
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_line=ifail:947004@1"), 0);
    const std::string out = messages([&] {
        EXPECT_EQ(close_xhatch_boundary_ug(slots(), tags.data(), ids.data(), 3, &line), 947004);
    });
    EXPECT_EQ(line, NULL_TAG);
    EXPECT_TRUE(has(out, "Error 947004 Creating Line - ")) << out;

    ASSERT_EQ(nx_inject_faults("uc6401=ifail:947004@1"), 0);
    const Written w = write(square_hatch());
    EXPECT_EQ(object_subtype(w.tag), UF_draft_crosshatch_subtype) << w.out;
    EXPECT_TRUE(has(w.out, "Error 947004 removing view dependency from UG entity " +
                               std::to_string(static_cast<int>(w.tag)) + " \n"))
        << w.out;
}

// An orientation row of integers is none.
TEST_F(Xhatch_Failure, AnOrientationOfIntegersIsNone)
{
    const int id = hatch(1, GCO_REALM_MODEL, 0, {0}, {{0, 0, 5, 0}});
    const int values[10] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 3};
    ASSERT_EQ(add_named_int_array_attribute(slots(), id, GCO_ATTR_MODEL_XHATCH_ORIENT_CODE,
                                            "MODEL_XHATCH_ORIENT", 10, values),
              0);
    Xhatch_Orient o;
    EXPECT_FALSE(xhatch_model_orient(slots(), id, &o));
}

// What is no cross hatch, or no curve, is refused.
TEST_F(Xhatch_Failure, WhatIsNoHatchOrNoCurveIsRefused)
{
    const int point = add(GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 0.0));
    tag_t tag = NULL_TAG;
    std::string out =
        messages([&] { EXPECT_EQ(wr_xhatch_ug(slots(), block_.num_ents, point, &tag), -1); });
    EXPECT_TRUE(has(out, "Error - gco id " + std::to_string(point) + " is no cross hatch\n"));
    EXPECT_EQ(run_status.write_status, 1);

    int ids[1] = {point};
    tag_t tags[1] = {1};
    out = messages([&] { EXPECT_EQ(close_xhatch_boundary_ug(slots(), tags, ids, 1, &tag), -1); });
    EXPECT_TRUE(has(out, "no end points for curve")) << out;
}

} // namespace
