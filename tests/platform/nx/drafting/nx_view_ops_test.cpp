// Views by name and by tag: a new part's standard views and layout, saving a view under a new
// name or in place, centre and scale, clipping, layouts, copy, rename, delete and zoom; the view
// state kept in the part file, and damaged view records refused.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the view calls on a part that already has its standard views, and reads each change back
// through another call, by the view's name, by its tag or after a reload. An empty name stands for
// the work view, so the tests often write through one spelling and read through the other to show
// that both reach the same state. The helpers wrap the common reads, and matrix_of also switches
// the work view when given a name, which changes what an empty name means afterwards. The later
// tests feed part text straight to the loader to check which view records are taken, refused or
// written back.
class Nx_View_Ops_Test : public Nx_Test {
protected:
    bool bare_new_parts() const override { return false; }

    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("views.prt");
    }

    // EXPECT is used here and in the other helpers that return a value, because a gtest ASSERT can
    // stand only in a function returning void.
    tag_t tag_of(const char* name)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &t), 0) << name;
        return t;
    }

    std::string work_name()
    {
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        EXPECT_EQ(uc6448(name), 0);
        return name;
    }

    // The view's matrix, read by making it the work view ("": the work view's).
    std::vector<double> matrix_of(const char* name)
    {
        // The named view stays the work view after the call. Calls that follow with "" then act on
        // it, not on the view that was the work view before.
        if (name[0] != '\0') {
            EXPECT_EQ(uc6449(name), 0) << name;
        }
        Nx_View_State state;
        EXPECT_EQ(nx_work_view_state(part_, &state), 0);
        // The nine values are the X, Y and Z rows in turn: indices 0 to 2, 3 to 5 and 6 to 8.
        return std::vector<double>(state.matrix, state.matrix + 9);
    }

    // The centre is optional: it is copied out only when the caller passes an array, which must
    // have room for three values.
    double scale_of(const char* name, double* centre = nullptr)
    {
        double c[3] = {}, scale = 0;
        EXPECT_EQ(uc6430(name, c, &scale), 0) << name;
        if (centre != nullptr) std::copy_n(c, 3, centre);
        return scale;
    }

    // Saves, closes every part and opens the file again, so what is read afterwards comes from the
    // file and not from memory. part_ takes the tag of the newly opened part, which matrix_of
    // relies on.
    void reopen()
    {
        ASSERT_EQ(UF_PART_save(), 0);
        ASSERT_EQ(UF_PART_close_all(), 0);
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("views.prt").c_str(), &part_, &status), 0)
            << nx_last_load_error();
        UF_PART_free_load_status(&status);
    }

    tag_t part_ = NULL_TAG;
};

TEST_F(Nx_View_Ops_Test, ANewPartHoldsTheEightStandardViewsAndLayoutL1OnTop)
{
    // Each view's Z row (toward the eye) and X row, as its name says.
    const double r2 = std::sqrt(0.5), r3 = std::sqrt(1.0 / 3);
    struct Case {
        const char* name;
        double z[3];
        double x[3];
    };
    // Seven of the eight views have rows that can be written down directly; Trimetric is worked
    // out after the loop. For Isometric the two rows are square to each other: r3 * -r2 + r3 * r2
    // + r3 * 0 = 0.
    const Case cases[] = {
        {"Top", {0, 0, 1}, {1, 0, 0}},
        {"Bottom", {0, 0, -1}, {1, 0, 0}},
        {"Front", {0, -1, 0}, {1, 0, 0}},
        {"Back", {0, 1, 0}, {-1, 0, 0}},
        {"Right", {1, 0, 0}, {0, 1, 0}},
        {"Left", {-1, 0, 0}, {0, -1, 0}},
        {"Isometric", {r3, r3, r3}, {-r2, r2, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<double> m = matrix_of(c.name);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m[6 + i], c.z[i], 1e-12) << c.name << " z" << i;
            EXPECT_NEAR(m[i], c.x[i], 1e-12) << c.name << " x" << i;
        }
    }
    // Trimetric looks from (1, 2, 1.5), its Y row the model's Z made square to that.
    const std::vector<double> t = matrix_of("Trimetric");
    // The length of (1, 2, 1.5) is sqrt(7.25), about 2.693, so the unit Z row is about (0.371,
    // 0.743, 0.557).
    const double n = std::sqrt(1 + 4 + 2.25);
    EXPECT_NEAR(t[6], 1 / n, 1e-12);
    EXPECT_NEAR(t[7], 2 / n, 1e-12);
    EXPECT_NEAR(t[8], 1.5 / n, 1e-12);
    // Index 5 is the Z component of the Y row. Above 0 it means that the model's Z points up in
    // the view and not down.
    EXPECT_GT(t[5], 0);

    // matrix_of has left Trimetric as the work view of the first part, so the starting layout and
    // work view are read from a fresh one.
    new_part("other.prt");
    char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6466(layout, work), 0);
    EXPECT_STREQ(layout, "L1");
    EXPECT_STREQ(work, "Top");
}

// Fit boxes the model's geometry along the absolute axes: a whole circle of radius 2 on rows
// X (0,1,0), Y (0,0,1), Z (1,0,0) about (1, 2, 3) of that frame, (3, 1, 2) absolute, spans y -1..3
// and z 0..4; a spline's poles count divided by their weight, (20, 0, 0, 2) at x 10. The top view
// centres on x 3..10, y -1..3, z 0..4 and shows the larger of 7 and 4.
TEST_F(Nx_View_Ops_Test, FitCentresTheViewOnTheBoxOfArcsAndSplinesWhereTheyLie)
{
    // The X and Y rows are given and Z follows as their cross product, (0, 0, 1): the view looks
    // down the model's Z.
    const double top[6] = {1, 0, 0, 0, 1, 0};
    ASSERT_EQ(uc6434("", NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, top), 0);
    const double rows[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    UF_CURVE_arc_t a;
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &a.matrix_tag), 0);
    // acos(-1) is pi, so the arc ends at a full turn.
    a.end_angle = 2 * std::acos(-1.0);
    a.arc_center[0] = 1;
    a.arc_center[1] = 2;
    a.arc_center[2] = 3;
    a.radius = 2;
    tag_t arc = NULL_TAG, spline = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_arc(&a, &arc), 0);
    // Each pole is x, y, z already multiplied by its weight, then the weight: (6, 2, 4, 2) is the
    // point (3, 1, 2) and (20, 0, 0, 2) is (10, 0, 0). Without the division the box would reach x
    // 20.
    const double knots[4] = {0, 0, 1, 1}, poles[8] = {6, 2, 4, 2, 20, 0, 0, 2};
    int fix_knots = 0, fix_poles = 0;
    ASSERT_EQ(UF_MODL_create_spline(2, 2, knots, poles, &spline, &fix_knots, &fix_poles), 0);
    ASSERT_EQ(uc6432("", NX_VIEW_FIT), 0);
    double centre[3];
    // The circle lies in the plane x = 3 and adds no width, so x runs from 3 to the spline's end
    // at 10. The width of 7 exceeds the height of 4 and sets the scale; the centre is ((3 + 10) /
    // 2, (-1 + 3) / 2, (0 + 4) / 2).
    EXPECT_NEAR(scale_of("", centre), NX_DEFAULT_VIEW_SIZE / 7, 1e-12);
    const double expected[3] = {6.5, 1, 2};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(centre[i], expected[i], 1e-12) << i;

    // A hyperbola counts by its centre, (-10, 0, 0); a B-surface by its poles, up to z 9: x -10..10,
    // y -1..3, z 0..9, the top view showing 20.
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    UF_CURVE_conic_t h;
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &h.matrix_tag), 0);
    h.conic_type = UF_conic_hyperbola_subtype;
    h.start_param = -0.5;
    h.end_param = 0.7;
    h.center[0] = -10;
    h.k1 = 2;
    h.k2 = 0.5;
    tag_t hyperbola = NULL_TAG, surface = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_conic(&h, &hyperbola), 0);
    const double k[4] = {0, 0, 1, 1};
    // Four poles of weight 1: (0, 0, 0), (1, 0, 0), (0, 1, 9) and (1, 1, 9). They raise the top of
    // the box from z 4 to 9 and leave x and y as they were.
    const double net[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 9, 1, 1, 1, 9, 1};
    ASSERT_EQ(UF_MODL_create_bsurf(2, 2, 2, 2, k, k, net, &surface, &fix_knots, &fix_poles), 0);
    ASSERT_EQ(uc6432("", NX_VIEW_FIT), 0);
    // The hyperbola's centre moves the low x from 3 to -10 while the spline still gives 10, so the
    // width is 20. The middle of z 0..9 is 4.5; that depth moves the centre but does not count for
    // the scale.
    EXPECT_NEAR(scale_of("", centre), NX_DEFAULT_VIEW_SIZE / 20, 1e-12);
    const double wider[3] = {0, 1, 4.5};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(centre[i], wider[i], 1e-12) << i;
}

TEST_F(Nx_View_Ops_Test, FormerNamesOfTheIsometricAndTrimetricViewsFindThem)
{
    new_part("former.prt");
    for (const auto& [former, name] :
         {std::pair{"TFR-ISO", "Isometric"}, std::pair{"TFR-TRI", "Trimetric"}}) {
        tag_t by_former = NULL_TAG, by_name = NULL_TAG;
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name(former, &by_former), 0) << former;
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name(name, &by_name), 0);
        // Both spellings must give the same tag: the former name is another way to find the view,
        // not a second view.
        EXPECT_EQ(by_former, by_name) << former;
        ASSERT_EQ(uc6449(former), 0);
        char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
        ASSERT_EQ(uc6466(layout, work), 0);
        EXPECT_STREQ(work, name) << "the view keeps its own name";
    }
    tag_t none = NULL_TAG;
    EXPECT_NE(UF_VIEW_ask_tag_of_view_name("TFR-TOP", &none), 0) << "no other former name";
    // A layout of the former name holds the standard view itself.
    const char* const views[] = {"TFR-ISO"};
    // The layout is made with the former name, yet the work view read below reports Isometric.
    ASSERT_EQ(uc6460("ISO_LAYOUT", 1, views, 1, 1.0), 0);
    ASSERT_EQ(uc6468("ISO_LAYOUT", 1, 1.0), 0);
    char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6466(layout, work), 0);
    EXPECT_STREQ(layout, "ISO_LAYOUT");
    EXPECT_STREQ(work, "Isometric");
}

TEST_F(Nx_View_Ops_Test, SavingTheWorkViewUnderANameCopiesItsStateAndAnExistingNameIsFour)
{
    const double centre[3] = {10, 20, 30};
    // The scale, clipping and display values are set on the work view before the save, so that a
    // copy which took defaults instead would show up in the reads below.
    ASSERT_EQ(uc6431("", centre, 4.0), 0);
    ASSERT_EQ(uc6437("", NX_VIEW_CLIP_AT_DISTANCE, NX_VIEW_CLIP_AT_DISTANCE, 5, -5), 0);
    const int display[NX_VIEW_DISPLAY_VALUE_COUNT] = {2, 2, 1, 2, 1, 3};
    ASSERT_EQ(uc6445("", display), 0);
    ASSERT_EQ(uc6450("", "Saved", 1, 1), 0);
    EXPECT_EQ(work_name(), "Top"); // saving leaves the work view where it is

    double c[3] = {};
    EXPECT_DOUBLE_EQ(scale_of("Saved", c), 4.0);
    EXPECT_EQ(std::vector<double>(c, c + 3), std::vector<double>(centre, centre + 3));
    int front = 0, back = 0;
    double fd = 0, bd = 0;
    ASSERT_EQ(uc6436("Saved", &front, &back, &fd, &bd), 0);
    EXPECT_EQ(front, NX_VIEW_CLIP_AT_DISTANCE);
    EXPECT_EQ(back, NX_VIEW_CLIP_AT_DISTANCE);
    EXPECT_EQ(fd, 5);
    EXPECT_EQ(bd, -5);
    int values[NX_VIEW_DISPLAY_VALUE_COUNT] = {};
    ASSERT_EQ(uc6444("Saved", values), 0);
    EXPECT_EQ(std::vector<int>(values, values + 6), std::vector<int>(display, display + 6));
    EXPECT_DOUBLE_EQ(scale_of("Front"), 1.0); // other views keep their own

    // The name is refused whether the source is the work view or another view, so a save never
    // overwrites a different view.
    EXPECT_EQ(uc6450("", "Saved", 1, 1), NX_VIEW_STATUS_EXISTS);
    EXPECT_EQ(uc6450("Front", "Saved", 1, 1), NX_VIEW_STATUS_EXISTS);
    EXPECT_EQ(uc6450("", "", 1, 1), 0);    // in place
    EXPECT_EQ(uc6450("", "Top", 1, 1), 0); // its own name: in place too
    EXPECT_EQ(uc6450("Nowhere", "New", 1, 1), NX_VIEW_STATUS_NO_VIEW);
    EXPECT_EQ(uc6450("", "New", 2, 1), NX_status_bad_value);
    // The tag starts at 5 so that the check below proves the failed lookup wrote NULL_TAG. It also
    // shows that neither refused save left a view called New.
    tag_t none = 5;
    EXPECT_NE(UF_VIEW_ask_tag_of_view_name("New", &none), 0);
    EXPECT_EQ(none, NULL_TAG);
}

TEST_F(Nx_View_Ops_Test, AViewByNameKeepsItsStateThroughWorkViewChanges)
{
    const double centre[3] = {1, 2, 3};
    ASSERT_EQ(uc6431("Front", centre, 0.5), 0); // not the work view
    EXPECT_DOUBLE_EQ(scale_of(""), 1.0);
    ASSERT_EQ(uc6449("Front"), 0);
    double c[3] = {};
    EXPECT_DOUBLE_EQ(scale_of("", c), 0.5);
    EXPECT_EQ(c[2], 3);
    // Front is the work view now, so this write through "" must still be there under Front's own
    // name once Top has taken over.
    ASSERT_EQ(uc6431("", centre, 8.0), 0); // the work view's change is Front's
    ASSERT_EQ(uc6449("Top"), 0);
    EXPECT_DOUBLE_EQ(scale_of("Front"), 8.0);
    EXPECT_DOUBLE_EQ(scale_of(""), 1.0);
    // X is (0, 1, 0) and Y is (0, 0, 1); their cross product gives the Z row (1, 0, 0). Left began
    // with (-1, 0, 0), so the change is plain to see.
    const double axes[6] = {0, 1, 0, 0, 0, 1};
    ASSERT_EQ(uc6434("Left", NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, axes), 0);
    const std::vector<double> m = matrix_of("Left");
    EXPECT_EQ(m[6], 1); // its Z row now +X
    EXPECT_EQ(uc6449("Nowhere"), NX_VIEW_STATUS_NO_VIEW);
    EXPECT_EQ(uc6431("Nowhere", centre, 1.0), NX_VIEW_STATUS_NO_VIEW);
}

TEST_F(Nx_View_Ops_Test, ScalesAndClippingOutOfTheirRulesAreRefused)
{
    const double centre[3] = {0, 0, 0}, far[3] = {0, NAN, 0};
    struct Case {
        double scale;
        int status;
    };
    // 1e-320 is above 0 and finite but still refused. A view's extent is 100 over its scale, as
    // size=50 loading as scale 2 shows further down, and 100 / 1e-320 is too large for a double.
    for (const Case c :
         {Case{0, NX_status_bad_value}, Case{-1, NX_status_bad_value},
          Case{INFINITY, NX_status_bad_value}, Case{1e-320, NX_status_bad_value}, Case{2.5, 0}})
        EXPECT_EQ(uc6431("", centre, c.scale), c.status) << c.scale;
    // The scale is good here, so the refusal can only come from the NaN in the centre.
    EXPECT_EQ(uc6431("", far, 1.0), NX_status_bad_value);

    struct Clip {
        int front_status, back_status;
        double front, back;
        int status;
    };
    // The front distance may not be below the back one when both planes are at a distance; equal
    // distances pass. With either plane automatic or off the order of the distances does not
    // matter. All rows act on the same view, one after another.
    const Clip clips[] = {
        {NX_VIEW_CLIP_AT_DISTANCE, NX_VIEW_CLIP_AT_DISTANCE, -5, 5,
         NX_VIEW_STATUS_FRONT_BEHIND_BACK},
        {NX_VIEW_CLIP_AT_DISTANCE, NX_VIEW_CLIP_AT_DISTANCE, 5, 5, 0},
        {NX_VIEW_CLIP_AUTOMATIC, NX_VIEW_CLIP_AUTOMATIC, -5, 5, 0}, // only planes at a distance
        {NX_VIEW_CLIP_OFF, NX_VIEW_CLIP_AT_DISTANCE, -5, 5, 0},
        {0, NX_VIEW_CLIP_OFF, 0, 0, NX_status_bad_value},
        {NX_VIEW_CLIP_OFF, 4, 0, 0, NX_status_bad_value},
        {NX_VIEW_CLIP_AT_DISTANCE, NX_VIEW_CLIP_AT_DISTANCE, NAN, 0, NX_status_bad_value},
    };
    for (const Clip& c : clips)
        EXPECT_EQ(uc6437("Right", c.front_status, c.back_status, c.front, c.back), c.status)
            << c.front_status << " " << c.back_status << " " << c.front << " " << c.back;
    int front = 0, back = 0;
    double fd = 1, bd = 1;
    // The three rows after {OFF, AT_DISTANCE, -5, 5} are refused and must change nothing, so that
    // row is what is read back.
    ASSERT_EQ(uc6436("Right", &front, &back, &fd, &bd), 0); // the last that was taken
    EXPECT_EQ(front, NX_VIEW_CLIP_OFF);
    EXPECT_EQ(bd, 5);
}

TEST_F(Nx_View_Ops_Test, DeletingAViewByNameOrTagSparesTheWorkViewAndViewsOfALayout)
{
    ASSERT_EQ(uc6450("", "Scratch", 1, 1), 0);
    ASSERT_EQ(uc6454("Scratch"), 0);
    tag_t t = NULL_TAG;
    EXPECT_NE(UF_VIEW_ask_tag_of_view_name("Scratch", &t), 0);
    EXPECT_EQ(uc6454("Scratch"), NX_VIEW_STATUS_NO_VIEW);
    // The work view is refused under each of its spellings: the empty name, its own name and its
    // tag.
    EXPECT_EQ(uc6454(""), NX_status_in_use);
    EXPECT_EQ(uc6454("Top"), NX_status_in_use); // the work view by its name
    EXPECT_EQ(UF_VIEW_delete(tag_of("Top")), NX_status_in_use);
    const tag_t front = tag_of("Front");
    // Front can go because it is neither the work view nor held by a layout. Its tag is kept in a
    // variable so that the calls below can use it after the view is gone.
    EXPECT_EQ(UF_VIEW_delete(front), 0);
    EXPECT_NE(UF_VIEW_delete(front), 0); // gone
    EXPECT_EQ(UF_VIEW_update_view(front), NX_status_bad_tag);
    EXPECT_EQ(UF_VIEW_update_view(tag_of("Back")), 0);
}

TEST_F(Nx_View_Ops_Test, CopyRenameAndZoomByTag)
{
    const double centre[3] = {7, 0, 0};
    // Front gets a centre and scale of its own first, so the copy can be told from a view with
    // default state.
    ASSERT_EQ(uc6431("Front", centre, 2.0), 0);
    tag_t copy = NULL_TAG;
    ASSERT_EQ(UF_VIEW_copy_view(tag_of("Front"), "Front_#1", &copy), 0);
    EXPECT_EQ(copy, tag_of("Front_#1"));
    double c[3] = {};
    EXPECT_DOUBLE_EQ(scale_of("Front_#1", c), 2.0);
    EXPECT_EQ(c[0], 7);
    EXPECT_EQ(UF_VIEW_copy_view(tag_of("Front"), "Back", &copy), NX_VIEW_STATUS_EXISTS);
    // A refused copy overwrites the output with NULL_TAG, so the tag of the first copy is no
    // longer in this variable and the view is found by name from here on.
    EXPECT_EQ(copy, NULL_TAG);

    ASSERT_EQ(UF_VIEW_rename(tag_of("Front_#1"), "XXX"), 0);
    EXPECT_NE(tag_of("XXX"), NULL_TAG);
    EXPECT_EQ(UF_VIEW_rename(tag_of("XXX"), "Front"), NX_VIEW_STATUS_EXISTS);
    EXPECT_EQ(UF_VIEW_rename(tag_of("XXX"), ""), NX_status_bad_value);
    // One character over the longest name allowed.
    EXPECT_EQ(UF_VIEW_rename(tag_of("XXX"), std::string(NX_OBJ_NAME_MAX + 1, 'n').c_str()),
              NX_status_name_too_long);

    // The zoom multiplies the scale: by 1 over the scale it comes back to 1.
    const tag_t front = tag_of("Front");
    double scale = 0;
    ASSERT_EQ(UF_VIEW_ask_zoom_scale(front, &scale), 0);
    EXPECT_DOUBLE_EQ(scale, 2.0);
    // 2.0 * 3.0 = 6.0. The factor 1 / 6.0 then brings it back to 1.0, compared with a tolerance
    // because 1 / 6 is rounded.
    ASSERT_EQ(UF_VIEW_zoom_view(front, 3.0), 0);
    EXPECT_DOUBLE_EQ(scale_of("Front"), 6.0);
    ASSERT_EQ(UF_VIEW_zoom_view(front, 1 / 6.0), 0);
    EXPECT_NEAR(scale_of("Front"), 1.0, 1e-12);
    EXPECT_EQ(UF_VIEW_zoom_view(front, 0), NX_status_bad_value);
    EXPECT_EQ(UF_VIEW_zoom_view(front, -2), NX_status_bad_value);
    // The work view by tag is the work view's state.
    ASSERT_EQ(UF_VIEW_zoom_view(tag_of("Top"), 5.0), 0);
    EXPECT_DOUBLE_EQ(scale_of(""), 5.0);
}

TEST_F(Nx_View_Ops_Test, LayoutsAreMadeOnceAndMadeCurrentWithTheirFirstViewAsWorkView)
{
    const char* one[] = {"Isometric"};
    ASSERT_EQ(uc6460("ISO_LAYOUT", NX_LAYOUT_ONE_VIEW, one, 1, 1.0), 0);
    EXPECT_EQ(uc6460("ISO_LAYOUT", NX_LAYOUT_ONE_VIEW, one, 1, 1.0), NX_VIEW_STATUS_LAYOUT_EXISTS);
    // L1 was not made by this test: it comes with the new part, and its name is taken as well.
    EXPECT_EQ(uc6460("L1", NX_LAYOUT_ONE_VIEW, one, 1, 1.0), NX_VIEW_STATUS_LAYOUT_EXISTS);
    const char* two[] = {"Front", "Right"};
    const char* twice[] = {"Front", "Front"};
    const char* unknown[] = {"Front", "Nowhere"};
    // The refusals in turn: two views for a one-view layout, the same view twice, a view that does
    // not exist, a scale of 0 and an empty layout name.
    EXPECT_EQ(uc6460("A", NX_LAYOUT_ONE_VIEW, two, 2, 1.0), NX_status_bad_value);
    EXPECT_EQ(uc6460("A", NX_LAYOUT_TWO_VIEWS_ACROSS, twice, 2, 1.0), NX_status_bad_value);
    EXPECT_EQ(uc6460("A", NX_LAYOUT_TWO_VIEWS_ACROSS, unknown, 2, 1.0), NX_VIEW_STATUS_NO_VIEW);
    EXPECT_EQ(uc6460("A", NX_LAYOUT_TWO_VIEWS_ACROSS, two, 2, 0.0), NX_status_bad_value);
    EXPECT_EQ(uc6460("", NX_LAYOUT_ONE_VIEW, one, 1, 1.0), NX_status_bad_value);
    // The name A is still free, so the refused calls above left no half-made layout behind.
    ASSERT_EQ(uc6460("A", NX_LAYOUT_TWO_VIEWS_DOWN, two, 2, 1.0), 0);

    char layout[UF_OBJ_NAME_BUFSIZE] = "", work[UF_OBJ_NAME_BUFSIZE] = "";
    ASSERT_EQ(uc6466(layout, work), 0);
    EXPECT_STREQ(layout, "L1"); // made, not yet current
    // The type passed must be the one the layout was made with; ISO_LAYOUT holds one view, not
    // four.
    EXPECT_EQ(uc6468("ISO_LAYOUT", NX_LAYOUT_FOUR_VIEWS, 1.0), NX_status_bad_value);
    EXPECT_EQ(uc6468("NONE", NX_LAYOUT_ONE_VIEW, 1.0), NX_status_not_found);
    ASSERT_EQ(uc6468("ISO_LAYOUT", NX_LAYOUT_ONE_VIEW, 1.0), 0);
    ASSERT_EQ(uc6466(layout, work), 0);
    EXPECT_STREQ(layout, "ISO_LAYOUT");
    EXPECT_STREQ(work, "Isometric");
    EXPECT_NEAR(matrix_of("")[8], std::sqrt(1.0 / 3), 1e-12); // its orientation taken
    // A view a layout holds stays.
    EXPECT_EQ(uc6454("Right"), NX_status_in_use);
}

TEST_F(Nx_View_Ops_Test, LayersOfAnyViewFromThePartOrFromFlags)
{
    ASSERT_EQ(UF_LAYER_set_status(3, NX_LAYER_STATUS_INVISIBLE), 0);
    int flags[NX_LAYER_MAX] = {};
    // The flags passed are all 0, yet the read below finds layer 1 on, so in this mode the values
    // come from the part's layer status and not from the array.
    ASSERT_EQ(uc6447("Front", flags, NX_VIEW_LAYERS_FROM_PART), 0);
    ASSERT_EQ(uc6446("Front", flags), 0);
    EXPECT_EQ(flags[0], 1);
    // Layer n is at index n - 1: layer 3, made invisible above, is flags[2], and layer 256 is
    // flags[255].
    EXPECT_EQ(flags[2], 0); // the invisible layer
    EXPECT_EQ(flags[255], 1);
    std::fill_n(flags, NX_LAYER_MAX, 0);
    // Only layer 10 is on. Layer 1 must then read 0, which shows that the flags replace the view's
    // layers and are not added to them.
    flags[9] = 1;
    ASSERT_EQ(uc6447("", flags, NX_VIEW_LAYERS_FROM_FLAGS), 0);
    int back[NX_LAYER_MAX] = {};
    ASSERT_EQ(uc6446("Top", back), 0); // the work view by its name
    EXPECT_EQ(back[9], 1);
    EXPECT_EQ(back[0], 0);
    EXPECT_NE(uc6447("Nowhere", flags, NX_VIEW_LAYERS_FROM_FLAGS), 0);
}

TEST_F(Nx_View_Ops_Test, TheViewsStateIsKeptInThePartFile)
{
    const double centre[3] = {1.5, -2, 0.25};
    ASSERT_EQ(uc6431("Front", centre, 3.0), 0);
    ASSERT_EQ(uc6437("Front", NX_VIEW_CLIP_AT_DISTANCE, NX_VIEW_CLIP_AUTOMATIC, 9, 1), 0);
    const int display[NX_VIEW_DISPLAY_VALUE_COUNT] = {3, 1, 2, 1, 2, 2};
    ASSERT_EQ(uc6445("Front", display), 0);
    ASSERT_EQ(uc6450("", "Mine", 1, 1), 0);
    // Mine becomes the work view before it is clipped through "", so the file has to keep both
    // which view is the work view and the state set while it was.
    ASSERT_EQ(uc6449("Mine"), 0);
    ASSERT_EQ(uc6437("", NX_VIEW_CLIP_AT_DISTANCE, NX_VIEW_CLIP_AT_DISTANCE, 4, 2), 0);
    reopen();
    EXPECT_EQ(work_name(), "Mine");
    double c[3] = {};
    EXPECT_DOUBLE_EQ(scale_of("Front", c), 3.0);
    EXPECT_EQ(std::vector<double>(c, c + 3), std::vector<double>(centre, centre + 3));
    int front = 0, back = 0;
    double fd = 0, bd = 0;
    ASSERT_EQ(uc6436("Front", &front, &back, &fd, &bd), 0);
    EXPECT_EQ(back, NX_VIEW_CLIP_AUTOMATIC);
    EXPECT_EQ(fd, 9);
    int values[NX_VIEW_DISPLAY_VALUE_COUNT] = {};
    ASSERT_EQ(uc6444("Front", values), 0);
    EXPECT_EQ(values[0], 3);
    ASSERT_EQ(uc6436("", &front, &back, &fd, &bd), 0); // the work view's own
    EXPECT_EQ(fd, 4);
    EXPECT_EQ(bd, 2);
    ASSERT_EQ(uc6449("Top"), 0);
    ASSERT_EQ(uc6436("Mine", &front, &back, &fd, &bd), 0); // kept when it stops being it
    EXPECT_EQ(fd, 4);
}

// A part of one model view whose record ends with the fields given.
std::string part_with_view(const std::string& fields)
{
    // The fields are joined straight onto layers=1, so each set must begin with a space. The view
    // record is the third line of the text, which is the line number the load errors have to name.
    return "QPRT version=1\n"
           "part file_id=\"v\" units=1 tolerance=0.01 modified=0 next_id=2 objects=1\n"
           "modelview id=1 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1" +
           fields + "\nname of=@1 text=\"V\"\n";
}

TEST_F(Nx_View_Ops_Test, DamagedViewStateIsRefusedWithItsLine)
{
    struct Case {
        const char* fields;
        const char* error; // "" loads
    };
    // The first two rows load: a record with no state fields at all, and one with all of them.
    // Each other row breaks one rule, so its message can come from that rule alone. The clip rules
    // are the ones uc6437 applies, here met on loading.
    const Case cases[] = {
        {"", ""},
        {" centre=1,2,3 size=50 display=1,1,1,1,1,1 clipping=2,2 clip_distances=5,-5", ""},
        {" centre=1,2", "bad view centre"},
        {" centre=1,nan,3", "bad value of field \"centre\""},
        {" size=0", "the view's extent must be a finite value above 0"},
        {" size=-4", "the view's extent must be a finite value above 0"},
        {" size=1,2", "the view's extent must be a finite value above 0"},
        {" display=1,1,1", "bad view display values"},
        {" display=9,1,1,1,1,1", "bad view display values"},
        {" clipping=2,2", "a view's clipping needs two statuses and two distances"},
        {" clipping=2 clip_distances=1,0",
         "a view's clipping needs two statuses and two distances"},
        {" clipping=0,2 clip_distances=1,0", "bad view clipping status"},
        {" clipping=2,2 clip_distances=-5,5",
         "bad view clip distances (the front plane behind the back one?)"},
        {" clipping=2,2 clip_distances=inf,5", "bad value of field \"clip_distances\""},
    };
    for (const Case& c : cases) {
        const std::string file = path("v.prt");
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // written and closed before it is opened below.
        std::ofstream(file, std::ios::binary) << part_with_view(c.fields);
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        const int opened = UF_PART_open(file.c_str(), &part, &status);
        UF_PART_free_load_status(&status);
        if (c.error[0] == '\0') {
            EXPECT_EQ(opened, 0) << c.fields << nx_last_load_error();
            // A part that loaded is closed again, because the next row writes and opens the same
            // path.
            if (opened == 0) {
                EXPECT_EQ(
                    UF_PART_close(part, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED),
                    0);
            }
            continue;
        }
        EXPECT_EQ(opened, NX_status_file_damaged) << c.fields;
        // The whole message is compared: the file's path, the line and the cause.
        EXPECT_EQ(nx_last_load_error(), file + ": line 3: " + c.error) << c.fields;
    }
}

TEST_F(Nx_View_Ops_Test, TheViewsFuzzSeedLoadsAndIsWrittenBackTheSame)
{
    std::ifstream in(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/views.prt",
                     std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "views.prt", &part, &message), 0)
        << message;
    // The part was loaded from memory; it is made the display part so that the calls by name below
    // act on it.
    ASSERT_EQ(UF_PART_set_display_part(part), 0);
    EXPECT_EQ(work_name(), "Top");
    EXPECT_DOUBLE_EQ(scale_of("Dummy"), 2.0);
    int front = 0, back = 0;
    double fd = 0, bd = 0;
    ASSERT_EQ(uc6436("imp-front", &front, &back, &fd, &bd), 0);
    EXPECT_EQ(bd, -5);
    ASSERT_EQ(UF_PART_save_as(path("again.prt").c_str()), 0);
    std::ifstream again(path("again.prt"), std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(again)),
                              std::istreambuf_iterator<char>());
    // The records must be written with the fields they had and no others: the second has no centre
    // or size, and the third keeps an empty layer list and has no clipping. Each text ends with
    // its newline, so a default added at the end of a record would break the match.
    for (const char* line :
         {"modelview id=1 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1,2,3 centre=1.5,-2,0.25 "
          "size=33.5 display=3,1,2,1,2,2 clipping=2,3 clip_distances=9,1\n",
          "modelview id=2 type=0 matrix=1,0,0,0,0,1,0,-1,0 layers=1 clipping=2,2 "
          "clip_distances=5,-5\n",
          "modelview id=3 type=0 matrix=1,0,0,0,1,0,0,0,1 layers= size=50\n"})
        EXPECT_NE(written.find(line), std::string::npos) << line << written;
}

TEST_F(Nx_View_Ops_Test, TheWorkViewsStateComesFromItsViewRecordOrElseThePartsSettings)
{
    struct Case {
        const char* records;
        double scale;
    };
    // The scale is 100 over the size: 100 / 50 = 2 from the view's own record, and 100 / 25 = 4
    // from the part's settings when the record has no size.
    const Case cases[] = {
        // The view record holds the state: the part's settings follow it.
        {"modelview id=1 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1 size=50\n", 2},
        // A file written before views held their state: the settings give it.
        {"modelview id=1 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1\n"
         "view matrix=1,0,0,0,1,0,0,0,1 centre=0,0,0 size=25 display=1,1,1,1,1,1\n",
         4},
    };
    for (const Case& c : cases) {
        // The layout record names view 1 as its work view and is the current one, which makes W
        // the view that "" reads below.
        const std::string text =
            std::string("QPRT version=1\n"
                        "part file_id=\"w\" units=1 tolerance=0.01 modified=0 next_id=3 "
                        "objects=2\n") +
            c.records +
            "name of=@1 text=\"W\"\nlayout id=2 views=1 work=@1 current=1\n"
            "name of=@2 text=\"L1\"\n";
        tag_t part = NULL_TAG;
        std::string message;
        ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "w.prt", &part, &message), 0)
            << message;
        ASSERT_EQ(UF_PART_set_display_part(part), 0);
        EXPECT_DOUBLE_EQ(scale_of(""), c.scale) << c.records;
        // Saving a copy shows that the state reached the view itself, whichever record it came
        // from: a copy takes the state of its source.
        EXPECT_EQ(uc6450("", "Copy", 1, 1), 0);
        EXPECT_DOUBLE_EQ(scale_of("Copy"), c.scale) << c.records;
        // Saving the copy changed the part, so it is closed with the option that allows this.
        ASSERT_EQ(UF_PART_close(part, NX_PART_CLOSE_ONLY_PART, NX_PART_CLOSE_EVEN_IF_MODIFIED), 0);
    }
}

} // namespace
