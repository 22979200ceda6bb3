// Part settings: a new part's (tolerance, display parameters, WCS, layers, creation defaults),
// their checks, what new objects are given, and every setting saved and reopened in another
// process; damaged settings records refused with the line at fault.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_describe.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// Adds nothing to Nx_Test but a suite name. GoogleTest does not let TEST and TEST_F share a suite,
// so the plain test that runs in the child process has a suite of its own, NxSettingsChild.
class NxSettings : public Nx_Test {};

// Reads by byte offset and not through the parameters array, so the struct's layout is tested
// along with the value. memcpy avoids reading the struct through a pointer of another type.
int display_parameter_at_byte_72(const UF_DISP_system_params_t& p)
{
    int value = 0;
    std::memcpy(&value, reinterpret_cast<const char*>(&p) + 72, sizeof value);
    return value;
}

TEST_F(NxSettings, ANewPartLiesAboveBothTargetsWithItsOwnAbsoluteWcs)
{
    new_part("mm.prt", UF_PART_METRIC);
    double tolerance = 0;
    ASSERT_EQ(UF_MODL_ask_distance_tolerance(&tolerance), 0);
    // Both limits are checked in both units, so a new part's tolerance lies above them whichever
    // unit it is made in.
    EXPECT_GT(tolerance, 1.001e-5);
    EXPECT_GT(tolerance, 3.94e-7);
    // Making a part moves the work part, so the calls from here on answer for the inch part and no
    // longer for the metric one.
    new_part("inch.prt", UF_PART_ENGLISH); // now the work part
    ASSERT_EQ(UF_MODL_ask_distance_tolerance(&tolerance), 0);
    EXPECT_GT(tolerance, 3.94e-7);
    EXPECT_GT(tolerance, 1.001e-5);

    UF_DISP_system_params_t p;
    ASSERT_EQ(UF_DISP_ask_system_parameters(&p), 0);
    EXPECT_EQ(display_parameter_at_byte_72(p), 1);

    tag_t wcs = NULL_TAG, matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(wcs, &type, &subtype), 0);
    EXPECT_EQ(type, UF_coordinate_system_type);
    EXPECT_EQ(subtype, NX_csys_wcs_subtype);
    // The origin starts at ones, so the zeros expected below must have been written by the call.
    double origin[3] = {1, 1, 1}, m[9] = {};
    ASSERT_EQ(UF_CSYS_ask_csys_info(wcs, &matrix, origin), 0);
    ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, m), 0);
    EXPECT_EQ(nx_test::exact(origin, 3), nx_test::exact(std::vector<double>{0, 0, 0}.data(), 3));
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(nx_test::exact(m, 9), nx_test::exact(identity, 9));
    tag_t cycled = NULL_TAG;
    // The cycle starts from NULL_TAG and gives NULL_TAG back when it finds nothing. The WCS exists
    // and has the type asked for, yet it must not turn up.
    ASSERT_EQ(
        UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_coordinate_system_type, &cycled),
        0);
    EXPECT_EQ(cycled, NULL_TAG) << "the part's own coordinate system is never cycled";
    // The WCS and the matrix it refers to both count as in use, so neither can be deleted from
    // under the part.
    EXPECT_EQ(UF_OBJ_delete_object(wcs), NX_status_in_use);
    EXPECT_EQ(UF_OBJ_delete_object(matrix), NX_status_in_use);
    tag_t csys = NULL_TAG;
    EXPECT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), NX_status_wrong_type)
        << "a saved csys cannot refer to what is never saved";

    int color = 0, font = 0, width = -1;
    ASSERT_EQ(UF_OBJ_ask_def_cre_settings(&color, &font, &width), 0);
    EXPECT_EQ(color, NX_DEFAULT_COLOR);
    EXPECT_EQ(font, NX_DEFAULT_FONT);
    EXPECT_EQ(width, NX_WIDTH_NORMAL);
    int status = 0;
    ASSERT_EQ(UF_LAYER_ask_status(NX_DEFAULT_WORK_LAYER, &status), 0);
    EXPECT_EQ(status, NX_LAYER_STATUS_WORK);
}

TEST_F(NxSettings, TheWcsIsSetAndRestoredAndStaysWhileItIsTheWcs)
{
    new_part("wcs.prt");
    tag_t saved = NULL_TAG, matrix = NULL_TAG, temporary = NULL_TAG, now = NULL_TAG;
    // The tag of the part's own coordinate system is kept so that it can be made the WCS again
    // further down.
    ASSERT_EQ(UF_CSYS_ask_wcs(&saved), 0);
    // The rows are the X, Y and Z axes: X points along (0,1,0) and Y along (-1,0,0), a quarter
    // turn about Z.
    const double axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, origin[3] = {5, 6, 7};
    ASSERT_EQ(UF_CSYS_create_matrix(axes, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &temporary), 0);
    ASSERT_EQ(UF_CSYS_set_wcs(temporary), 0);
    ASSERT_EQ(UF_CSYS_ask_wcs(&now), 0);
    EXPECT_EQ(now, temporary);
    // The refusal lasts only while this is the WCS: the same delete succeeds once the saved one is
    // back.
    EXPECT_EQ(UF_OBJ_delete_object(temporary), NX_status_in_use);
    EXPECT_EQ(UF_CSYS_set_wcs(matrix), NX_status_wrong_type);
    EXPECT_EQ(UF_CSYS_set_wcs(point(1, 2, 3)), NX_status_wrong_type);
    ASSERT_EQ(UF_CSYS_ask_wcs(&now), 0);
    EXPECT_EQ(now, temporary) << "a refused WCS changes nothing";
    ASSERT_EQ(UF_CSYS_set_wcs(saved), 0);
    EXPECT_EQ(UF_OBJ_delete_object(temporary), 0);
    // A csys of another part is not this part's WCS.
    tag_t other = NULL_TAG;
    // The tag is taken while wcs.prt is still the work part; new_part then makes it a tag of
    // another part.
    ASSERT_EQ(UF_CSYS_ask_wcs(&other), 0);
    new_part("other.prt");
    EXPECT_EQ(UF_CSYS_set_wcs(other), NX_status_wrong_type);
}

TEST_F(NxSettings, TheWorkLayerTakesLayersOneTo256Only)
{
    new_part("layers.prt");
    struct Case {
        int layer, status, answer;
    };
    // The rows run in order and build on one another. 256 becomes the work layer, so it cannot
    // then be made invisible; 44 can go from invisible straight to work, and that demotes 256 to
    // selectable. Another order would change the answers.
    const Case cases[] = {
        {0, NX_LAYER_STATUS_WORK, NX_status_bad_value},
        {257, NX_LAYER_STATUS_WORK, NX_status_bad_value},
        {-3, NX_LAYER_STATUS_WORK, NX_status_bad_value},
        {44, 5, NX_status_bad_value},
        {44, 0, NX_status_bad_value},
        {256, NX_LAYER_STATUS_WORK, 0},
        {256, NX_LAYER_STATUS_WORK, 0}, // again: it is the work layer already
        {256, NX_LAYER_STATUS_INVISIBLE, NX_status_in_use},
        {44, NX_LAYER_STATUS_INVISIBLE, 0},
        {44, NX_LAYER_STATUS_WORK, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UF_LAYER_set_status(c.layer, c.status), c.answer) << c.layer << " " << c.status;
    int status = 0;
    ASSERT_EQ(UF_LAYER_ask_status(44, &status), 0);
    EXPECT_EQ(status, NX_LAYER_STATUS_WORK);
    ASSERT_EQ(UF_LAYER_ask_status(256, &status), 0);
    EXPECT_EQ(status, NX_LAYER_STATUS_SELECTABLE) << "the work layer before becomes selectable";
    EXPECT_EQ(UF_LAYER_ask_status(0, &status), NX_status_bad_value);
    UF_OBJ_disp_props_t d;
    // The point is made after the layer changes, so it lands on 44, the last layer made the work
    // layer.
    ASSERT_EQ(UF_OBJ_ask_display_properties(point(0, 0, 0), &d), 0);
    EXPECT_EQ(d.layer, 44) << "new objects go on the work layer";
}

TEST_F(NxSettings, NewObjectsGetTheCreationDefaultsAndTheWidthOfTheirType)
{
    new_part("defaults.prt");
    // The refused values come first, so the 5 and 2 read back below also show that a refusal does
    // not block a later good value.
    EXPECT_EQ(UF_OBJ_set_def_cre_width(3), NX_status_bad_value);
    EXPECT_EQ(UF_OBJ_set_def_cre_line_font(NX_FONT_MAX + 1), NX_status_bad_value);
    ASSERT_EQ(UF_OBJ_set_def_cre_width(5), 0);
    ASSERT_EQ(UF_OBJ_set_def_cre_line_font(2), 0);
    int color = 0, font = 0, width = 0;
    ASSERT_EQ(UF_OBJ_ask_def_cre_settings(&color, &font, &width), 0);
    EXPECT_EQ(font, 2);
    EXPECT_EQ(width, 5);
    // The writer's calls for dimensions and drafting entities; refusals.
    EXPECT_EQ(UF_OBJ_set_cre_width(UF_dimension_type, NX_ANY_SUBTYPE, NX_CRE_WIDTH_MODE, 6), 0);
    EXPECT_EQ(UF_OBJ_set_cre_width(UF_dimension_type, 1, NX_CRE_WIDTH_MODE, 7), 0);
    EXPECT_EQ(UF_OBJ_set_cre_width(UF_drafting_entity_type, 7, NX_CRE_WIDTH_MODE, 8), 0);
    // In order, the refused calls have a mode of 1, the matrix type, a type number of 999, a
    // subtype of -2 and a width of 4.
    EXPECT_EQ(UF_OBJ_set_cre_width(UF_dimension_type, 1, 1, 7), NX_status_bad_value);
    EXPECT_EQ(UF_OBJ_set_cre_width(NX_matrix_type, 0, 0, 7), NX_status_bad_value);
    EXPECT_EQ(UF_OBJ_set_cre_width(999, 0, 0, 7), NX_status_bad_value);
    EXPECT_EQ(UF_OBJ_set_cre_width(UF_dimension_type, -2, 0, 7), NX_status_bad_value);
    EXPECT_EQ(UF_OBJ_set_cre_width(UF_dimension_type, 1, 0, 4), NX_status_bad_value);
    // A datum axis has its own subtype's width over its type's; a point the default.
    ASSERT_EQ(UF_OBJ_set_cre_width(UF_datum_axis_type, NX_ANY_SUBTYPE, 0, 9), 0);
    const double a[3] = {0, 0, 0}, b[3] = {0, 0, 1};
    tag_t axis = NULL_TAG;
    // Only a width for the whole type is set so far, so the axis gets 9 from it and not the
    // default 5. Its font has no such override and comes from the creation default, 2.
    ASSERT_EQ(UF_MODL_create_fixed_daxis(a, b, &axis), 0);
    UF_OBJ_disp_props_t d;
    ASSERT_EQ(UF_OBJ_ask_display_properties(axis, &d), 0);
    EXPECT_EQ(d.line_width, 9);
    EXPECT_EQ(d.font, 2);
    // With both set, the subtype's 10 wins over the type's 9. A second axis is made to show it.
    ASSERT_EQ(UF_OBJ_set_cre_width(UF_datum_axis_type, NX_fixed_datum_axis_subtype, 0, 10), 0);
    ASSERT_EQ(UF_MODL_create_fixed_daxis(a, b, &axis), 0);
    ASSERT_EQ(UF_OBJ_ask_display_properties(axis, &d), 0);
    EXPECT_EQ(d.line_width, 10);
    // No width was set for points or their type, so the lookup ends at the default of 5.
    ASSERT_EQ(UF_OBJ_ask_display_properties(point(1, 1, 1), &d), 0);
    EXPECT_EQ(d.line_width, 5);
    EXPECT_EQ(d.color, color);
}

TEST_F(NxSettings, ValuesOutOfRangeAreRefusedAndChangeNothing)
{
    // The value itself is acceptable; the call is refused only because no part is open yet.
    EXPECT_EQ(UF_MODL_set_distance_tolerance(0.001), NX_status_no_work_part);
    new_part("ranges.prt");
    // NaN compares false with everything and infinity is greater than zero, so a plain test for
    // "not above zero" would miss one or both; each needs to be caught.
    const double bad_tolerances[] = {0, -1e-6, NAN, INFINITY};
    for (double t : bad_tolerances)
        EXPECT_EQ(UF_MODL_set_distance_tolerance(t), NX_status_bad_value);
    UF_DISP_system_params_t p;
    ASSERT_EQ(UF_DISP_ask_system_parameters(&p), 0);
    // The struct is first filled with the part's own values, so parameter 3 is the one thing wrong
    // with it: first one below the range, then one above.
    p.parameters[3] = -1;
    EXPECT_EQ(UF_DISP_set_system_parameters(&p), NX_status_bad_value);
    p.parameters[3] = NX_DISP_PARAMETER_MAX + 1;
    EXPECT_EQ(UF_DISP_set_system_parameters(&p), NX_status_bad_value);
    EXPECT_EQ(UF_DISP_set_system_parameters(nullptr), NX_status_null_argument);
    // The setter refuses 0, although 0 is what a part reports until a standard has been set, as
    // the end of this test shows.
    EXPECT_EQ(UF_GDT_set_tolerancing_standard(0), NX_status_bad_value);
    EXPECT_EQ(UF_GDT_set_non_feature_edge_selection(4), NX_status_bad_value);
    const double a[3] = {1, 2, 3};
    // The tag starts at 7, so finding NULL_TAG afterwards shows that the refused call cleared it.
    tag_t axis = 7;
    // From and to are the same point, which gives the axis no direction.
    EXPECT_EQ(UF_MODL_create_fixed_daxis(a, a, &axis), NX_status_bad_value);
    EXPECT_EQ(axis, NULL_TAG);
    EXPECT_EQ(UF_MODL_create_fixed_daxis(a, nullptr, &axis), NX_status_null_argument);
    double tolerance = 0;
    ASSERT_EQ(UF_MODL_ask_distance_tolerance(&tolerance), 0);
    EXPECT_EQ(tolerance, NX_NEW_PART_TOLERANCE_METRIC);
    // A fresh struct is read, since p still holds the refused value.
    UF_DISP_system_params_t now;
    ASSERT_EQ(UF_DISP_ask_system_parameters(&now), 0);
    EXPECT_EQ(now.parameters[3], 0);
    int standard = -1, selection = -1;
    ASSERT_EQ(nx_gdt_settings(UF_PART_ask_display_part(), &standard, &selection), 0);
    EXPECT_EQ(standard, 0);
    EXPECT_EQ(selection, 0);
}

TEST_F(NxSettings, AnInjectedFailureChangesNothingAndTheJournalShowsTheCall)
{
    new_part("faults.prt");
    // The fault is tied to the first call, so the same call with the same value succeeds the
    // second time.
    ASSERT_EQ(nx_inject_faults("UF_MODL_set_distance_tolerance=ifail:77@1"), 0);
    EXPECT_EQ(UF_MODL_set_distance_tolerance(1e-5), 77);
    double tolerance = 0;
    ASSERT_EQ(UF_MODL_ask_distance_tolerance(&tolerance), 0);
    EXPECT_EQ(tolerance, NX_NEW_PART_TOLERANCE_METRIC);
    EXPECT_EQ(UF_MODL_set_distance_tolerance(1e-5), 0);
    // The journal writes doubles with 17 significant digits, enough to read back the same value.
    // That is why 1e-5 appears as 1.0000000000000001e-05 and 0.0254 as 0.025399999999999999.
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_MODL_set_distance_tolerance(tolerance=1.0000000000000001e-05) -> "
                           "status=77 (injected)"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("UF_MODL_ask_distance_tolerance() -> tolerance=0.025399999999999999 "
                           "status=0"),
              std::string::npos)
        << journal;
    // UF_PART_is_modified answers as scripted.
    ASSERT_EQ(nx_inject_faults("UF_PART_is_modified=answer:0@1"), 0);
    const tag_t part = UF_PART_ask_display_part();
    // The first call gets the scripted 0; the second falls through to the part's real state, which
    // is 1 after the tolerance was changed.
    EXPECT_EQ(UF_PART_is_modified(part), 0);
    EXPECT_EQ(UF_PART_is_modified(part), 1);
}

// Every setting changed from a new part's, and two named axes.
void change_every_setting()
{
    // A failed ASSERT here returns from this helper only, and the calling test goes on; the steps
    // after the failure are then left undone. These assertions also need the function to return
    // void.
    ASSERT_EQ(UF_MODL_set_distance_tolerance(1.001e-5), 0);
    UF_DISP_system_params_t p;
    // The parameters are asked for first, so the entries not changed below go back with the values
    // they had.
    ASSERT_EQ(UF_DISP_ask_system_parameters(&p), 0);
    p.parameters[NX_DISP_PARAMETER_AT_BYTE_72] = 2;
    p.parameters[0] = 9;
    ASSERT_EQ(UF_DISP_set_system_parameters(&p), 0);
    ASSERT_EQ(UF_GDT_set_tolerancing_standard(2), 0);
    ASSERT_EQ(UF_GDT_set_non_feature_edge_selection(3), 0);
    // These three calls give the "layers 5:4 6:3 44:1" that the saving test looks for, as layer
    // and status. Layer 1 stops being the work layer here and is not listed.
    ASSERT_EQ(UF_LAYER_set_status(44, NX_LAYER_STATUS_WORK), 0);
    ASSERT_EQ(UF_LAYER_set_status(5, NX_LAYER_STATUS_INVISIBLE), 0);
    ASSERT_EQ(UF_LAYER_set_status(6, NX_LAYER_STATUS_VISIBLE), 0);
    ASSERT_EQ(UF_OBJ_set_def_cre_width(NX_WIDTH_THIN), 0);
    ASSERT_EQ(UF_OBJ_set_def_cre_line_font(3), 0);
    ASSERT_EQ(UF_OBJ_set_cre_width(UF_dimension_type, NX_ANY_SUBTYPE, 0, 6), 0);
    ASSERT_EQ(UF_OBJ_set_cre_width(UF_dimension_type, 1, 0, 7), 0);
    // X and Y are unit and square to each other: r*r + r*r = 1, s6*s6*(1+1+4) = 1, and -r*s6 +
    // r*s6 = 0. Being irrational, they also need all their digits to survive the save.
    const double r = std::sqrt(0.5), s6 = std::sqrt(1.0 / 6);
    const double iso[6] = {r, r, 0, -s6, s6, 2 * s6};
    ASSERT_EQ(uc6434("", NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, iso), 0);
    const int display[NX_VIEW_DISPLAY_VALUE_COUNT] = {6, 2, 1, 2, 2, 3};
    ASSERT_EQ(uc6445("", display), 0);
    int mpi[NX_DRF_INTEGER_PREFERENCES];
    double mpr[NX_DRF_REAL_PREFERENCES];
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
    // The values are chosen to strain the file's text: negative, very large, and 0.1, which has no
    // exact binary form. The quotes and the backslash in the two symbols must be escaped on
    // writing and restored on reading.
    mpi[43] = 4;
    mpi[99] = -7;
    mpr[0] = 0.1;
    mpr[69] = 1e300;
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, "RAD \"x\"", "\\DIA"), 0);
    // The second axis ends at 1/3, another number that comes back unchanged only if enough digits
    // are written.
    const double from[3] = {0, 0, 0}, to[3] = {0, 0, 10}, to2[3] = {1.0 / 3, 0, 0};
    tag_t axis = NULL_TAG, axis2 = NULL_TAG, matrix = NULL_TAG, csys = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_fixed_daxis(from, to, &axis), 0);
    ASSERT_EQ(UF_OBJ_set_name(axis, "AXIS_A"), 0);
    ASSERT_EQ(UF_MODL_create_fixed_daxis(from, to2, &axis2), 0);
    ASSERT_EQ(UF_OBJ_set_name(axis2, "AXIS_B"), 0);
    // The fit comes after the axes are made, so there is geometry for it to work from.
    ASSERT_EQ(uc6432("", NX_VIEW_FIT), 0);
    const double axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, origin[3] = {5, 6, 7};
    ASSERT_EQ(UF_CSYS_create_matrix(axes, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
    ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
}

// The other process's side: opens the part and writes its description and settings.
TEST(NxSettingsChild, DescribesThePartItIsGiven)
{
    // The text must be put together exactly as the parent does it, part first and settings after,
    // because the parent compares the two as whole strings.
    nx_test::describe_in_child("NxSettings", [](tag_t part) {
        return nx_test::describe_part(part, nullptr) + nx_test::describe_settings(part);
    });
}

TEST_F(NxSettings, EverySettingIsSavedAndReopensInAnotherProcess)
{
    const tag_t part = new_part("settings.prt");
    change_every_setting();
    // The description is taken before the part is closed, while its tag is still good.
    const std::string expected =
        nx_test::describe_part(part, nullptr) + nx_test::describe_settings(part);
    // These checks guard against a description that leaves settings out: two such texts would
    // still compare equal. The "gdt 2 3" is the standard and the edge selection set by the helper.
    EXPECT_NE(expected.find("AXIS_A"), std::string::npos) << expected;
    EXPECT_NE(expected.find("display 44,"), std::string::npos) << expected;
    EXPECT_NE(expected.find("layers 5:4 6:3 44:1\n"), std::string::npos) << expected;
    EXPECT_NE(expected.find("gdt 2 3\n"), std::string::npos) << expected;
    ASSERT_EQ(UF_PART_save(), 0);
    // The child is a separate process and shares no memory with this one, so what it describes can
    // come only from the saved file.
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);

    EXPECT_EQ(
        nx_test::reopened_in_child("NxSettingsChild", path("settings.prt"), path("child.txt")),
        expected);
}

TEST_F(NxSettings, AWorkViewIsOrientedByXAndYAndFittedToTheGeometry)
{
    const tag_t part = new_part("view.prt");
    const double r = std::sqrt(0.5), s6 = std::sqrt(1.0 / 6), s3 = std::sqrt(1.0 / 3);
    const double iso[6] = {r, r, 0, -s6, s6, 2 * s6};
    ASSERT_EQ(uc6434("", NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, iso), 0);
    Nx_View_State v;
    ASSERT_EQ(nx_work_view_state(part, &v), 0);
    // The third row is worked out from the other two: its first term is r*2*s6 = 2*sqrt(1/12) =
    // sqrt(1/3), which is s3.
    const double expected[9] = {r, r, 0, -s6, s6, 2 * s6, s3, -s3, s3}; // Z = X x Y
    // The square roots are rounded, so the rows are compared within a small margin; the
    // whole-number cases below are compared exactly.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(v.matrix[i], expected[i], 1e-15) << i;
    // Axes of any length, Y not square to X: made unit and square.
    const double loose[6] = {2, 0, 0, 1, 1, 0};
    // X (2,0,0) is scaled to (1,0,0). Y (1,1,0) loses its part along X, (1,0,0), and what is left
    // is (0,1,0), so the result is exactly the identity.
    ASSERT_EQ(uc6434(NX_WORK_VIEW_NAME, NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, loose), 0);
    ASSERT_EQ(nx_work_view_state(part, &v), 0);
    const double plain[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_EQ(nx_test::exact(v.matrix, 9), nx_test::exact(plain, 9));
    struct Refused {
        const char* view;
        int option;
        tag_t tag;
        double values[6];
        int answer;
    };
    // The rows fail on an unknown option, a tag given along with axes, an X of no length, a Y
    // parallel to X, a NaN and a view name that does not exist. For the parallel pair, nothing
    // remains of Y once its part along X is removed. The last row's axes are good, so only its
    // name can be at fault.
    const Refused refused[] = {
        {"", 3, NULL_TAG, {1, 0, 0, 0, 1, 0}, NX_status_bad_value},
        {"", NX_VIEW_MATRIX_BY_X_AND_Y, 5, {1, 0, 0, 0, 1, 0}, NX_status_bad_value},
        {"", NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, {0, 0, 0, 0, 1, 0}, NX_status_bad_value},
        {"", NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, {1, 0, 0, -3, 0, 0}, NX_status_bad_value},
        {"", NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, {1, 0, 0, 0, NAN, 0}, NX_status_bad_value},
        {"TOP", NX_VIEW_MATRIX_BY_X_AND_Y, NULL_TAG, {0, 1, 0, 1, 0, 0}, NX_VIEW_STATUS_NO_VIEW},
    };
    for (const Refused& c : refused)
        EXPECT_EQ(uc6434(c.view, c.option, c.tag, c.values), c.answer) << c.view << c.option;
    ASSERT_EQ(nx_work_view_state(part, &v), 0);
    EXPECT_EQ(nx_test::exact(v.matrix, 9), nx_test::exact(plain, 9)) << "refusals change nothing";

    // Fitting: no geometry, then the box of a point, a line and an axis.
    ASSERT_EQ(uc6432("", NX_VIEW_FIT), 0);
    ASSERT_EQ(nx_work_view_state(part, &v), 0);
    EXPECT_EQ(v.size, NX_DEFAULT_VIEW_SIZE);
    point(-10, 0, 0);
    UF_CURVE_line_t l{{0, 0, 0}, {10, 30, 0}};
    tag_t line = NULL_TAG, axis = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    const double a[3] = {0, 0, -4}, b[3] = {0, 0, 4};
    ASSERT_EQ(UF_MODL_create_fixed_daxis(a, b, &axis), 0);
    ASSERT_EQ(uc6432("", NX_VIEW_FIT), 0);
    ASSERT_EQ(nx_work_view_state(part, &v), 0);
    // The box runs from -10 to 10 in X, 0 to 30 in Y and -4 to 4 in Z, so its middle is (0,15,0).
    // The view looks along Z, so the depth of 8 has no say in the size.
    const double centre[3] = {0, 15, 0};
    EXPECT_EQ(nx_test::exact(v.centre, 3), nx_test::exact(centre, 3));
    EXPECT_EQ(v.size, 30) << "the larger of the box's 20 across and 30 up the view";
    EXPECT_EQ(uc6432("", 0), NX_status_bad_value);
    EXPECT_EQ(uc6432("FRONT", NX_VIEW_FIT), NX_VIEW_STATUS_NO_VIEW);
    // An empty name stands for the work view; a null pointer does not and is refused.
    EXPECT_EQ(uc6432(nullptr, NX_VIEW_FIT), NX_status_null_argument);
}

TEST_F(NxSettings, TheSixViewDisplayValuesKeepTheirRanges)
{
    new_part("display.prt");
    int values[NX_VIEW_DISPLAY_VALUE_COUNT] = {};
    // The empty name and NX_WORK_VIEW_NAME reach the same view: values set through the one are
    // read back through the other below.
    ASSERT_EQ(uc6444("", values), 0);
    EXPECT_EQ(nx_test::ints(values, NX_VIEW_DISPLAY_VALUE_COUNT), "1,1,1,1,1,1");
    struct Case {
        int values[NX_VIEW_DISPLAY_VALUE_COUNT];
        int answer;
    };
    // Only the first row is accepted. The others step out of range in one place each: 7 and 0 in
    // the first value, 3 in the second and in the fifth, 4 in the last. As they come after the
    // good row, reading 6,2,2,2,2,3 afterwards shows that they changed nothing.
    const Case cases[] = {
        {{6, 2, 2, 2, 2, 3}, 0},
        {{7, 1, 1, 1, 1, 1}, NX_status_bad_value},
        {{0, 1, 1, 1, 1, 1}, NX_status_bad_value},
        {{1, 3, 1, 1, 1, 1}, NX_status_bad_value},
        {{1, 1, 1, 1, 3, 1}, NX_status_bad_value},
        {{1, 1, 1, 1, 1, 4}, NX_status_bad_value},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uc6445("", c.values), c.answer) << nx_test::ints(c.values, 6);
    ASSERT_EQ(uc6444(NX_WORK_VIEW_NAME, values), 0);
    EXPECT_EQ(nx_test::ints(values, NX_VIEW_DISPLAY_VALUE_COUNT), "6,2,2,2,2,3");
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("uc6445(view=\"\", values=[6, 2, 2, 2, 2, 3]) -> status=0\n"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("uc6444(view=\"MODEL\") -> values=[6, 2, 2, 2, 2, 3] status=0\n"),
              std::string::npos)
        << journal;
    EXPECT_EQ(uc6444("Dummy", values), NX_VIEW_STATUS_NO_VIEW);
    EXPECT_EQ(uc6454("Dummy"), NX_VIEW_STATUS_NO_VIEW);
    // The work view exists but is in use, so it gets a different answer from a name that is no
    // view.
    EXPECT_EQ(uc6454(""), NX_status_in_use);
    EXPECT_EQ(uc6494("SHT1"), NX_status_not_found);
}

// Damaged settings records: the line at fault, and nothing loaded.
TEST_F(NxSettings, DamagedSettingsRecordsAreRefusedWhole)
{
    const std::string zeros24 = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    const std::string settings = "settings display=" + zeros24 +
                                 " gdt_standard=0 gdt_edge_selection=0 work_layer=1 color=1 "
                                 "font=1 width=0\n";
    struct Case {
        std::string text;
        const char* what;
    };
    const std::string p = "QPRT version=1\npart file_id=\"s\" units=1 tolerance=0.001 "
                          "modified=0 next_id=9 objects=";
    // Each text has one fault. For the display range, the last "0" of the 24 is replaced by 256.
    // Layer 1 with status 4 clashes because, without a settings record, layer 1 is the work layer.
    // The WCS case refers to object 2, which exists but is a point.
    const Case cases[] = {
        {p + "0\n" + settings + settings, "line 4: a second settings record"},
        {p + "0\nsettings display=0,0 gdt_standard=0 gdt_edge_selection=0 work_layer=1 "
             "color=1 font=1 width=0\n",
         "line 3: bad value of field \"display\""},
        {p + "0\n" + "settings display=" + zeros24 +
             " gdt_standard=5 gdt_edge_selection=0 work_layer=1 color=1 font=1 width=0\n",
         "line 3: a GD&T setting out of its range"},
        {p + "0\n" + "settings display=" + zeros24 +
             " gdt_standard=0 gdt_edge_selection=0 work_layer=257 color=1 font=1 width=0\n",
         "line 3: bad work layer"},
        {p + "0\n" + "settings display=" + zeros24.substr(0, zeros24.size() - 1) +
             "256 gdt_standard=0 gdt_edge_selection=0 work_layer=1 color=1 font=1 width=0\n",
         "line 3: a display parameter out of its range"},
        {p + "0\n" + "settings display=" + zeros24 +
             " gdt_standard=0 gdt_edge_selection=0 work_layer=1 color=1 font=12 width=0\n",
         "line 3: a creation default out of its range"},
        {p + "0\nlayer number=1 status=4\n", "line 3: the work layer has another status"},
        {p + "0\nlayer number=7 status=1\n", "line 3: bad layer status"},
        {p + "0\nlayer number=7 status=4\nlayer number=7 status=3\n",
         "line 4: a second status of layer 7"},
        {p + "0\ncreate_width type=55 subtype=0 width=5\n", "line 3: bad type of a creation width"},
        {p + "0\ncreate_width type=26 subtype=-1 width=4\n", "line 3: bad creation width"},
        {p + "0\ncolor number=217 name=\"X\" rgb=0,0,0\n", "line 3: bad colour number"},
        {p + "0\ncolor number=3 name=\"\" rgb=0,0,0\n", "line 3: bad colour name or values"},
        {p + "0\ncolor number=3 name=\"X\" rgb=0,1.5,0\n", "line 3: bad colour name or values"},
        {p + "0\nview matrix=1,0,0,0,1,0,0,0,1 centre=0,0,0 size=0 display=1,1,1,1,1,1\n",
         "line 3: bad work view"},
        {p + "0\nview matrix=1,0,0,0,1,0,0,0,1 centre=0,0,0 size=1 display=1,1,1,1,1,7\n",
         "line 3: bad work view"},
        {p + "1\npoint id=2 at=0,0,0\nwcs csys=@2\n", "line 4: @2 names no coordinate system"},
        {p + "1\ndaxis id=2 from=1,1,1 to=1,1,1\n", "line 3: a datum axis of no length"},
    };
    for (const Case& c : cases) {
        // The tag starts at 5, so the NULL_TAG expected below has to be written by the refused
        // load.
        tag_t part = 5;
        std::string message;
        EXPECT_EQ(nx_load_part_text(c.text.data(), c.text.size(), "d.prt", &part, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(message, std::string("d.prt: ") + c.what);
        EXPECT_EQ(part, NULL_TAG);
        // Checked after each case: a damaged file must not leave a half-built part behind as the
        // display part.
        EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG);
    }
    // A part file without settings records loads with a new part's settings.
    const std::string bare = p + "0\n";
    tag_t part = NULL_TAG;
    std::string message;
    // The same prefix without a faulty record loads, so the refusals above come from the added
    // records and not from the two lines they share.
    ASSERT_EQ(nx_load_part_text(bare.data(), bare.size(), "bare.prt", &part, &message), 0)
        << message;
    int status = 0;
    ASSERT_EQ(UF_LAYER_ask_status(NX_DEFAULT_WORK_LAYER, &status), 0);
    EXPECT_EQ(status, NX_LAYER_STATUS_WORK);
}

} // namespace

namespace {

std::string read_fixture(const std::string& name)
{
    return quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/" + name);
}

TEST_F(NxSettings, TheSettingsSeedLoadsWholeAndItsClashIsRefused)
{
    const std::string seed = read_fixture("settings.prt");
    // Stops here if the fixture gave no text; otherwise the loader would be blamed for an empty
    // part.
    ASSERT_FALSE(seed.empty());
    tag_t part = NULL_TAG;
    std::string message;
    // The text is loaded under a name in the scratch folder, because UF_PART_save below writes to
    // the part's own path and must not touch the fixture.
    ASSERT_EQ(
        nx_load_part_text(seed.data(), seed.size(), path("seed.prt").c_str(), &part, &message), 0)
        << message;
    const std::string settings = nx_test::describe_settings(part);
    EXPECT_NE(settings.find("layers 5:4 6:3 44:1\ncreate 6,2,13\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find(" 0:Night:"), std::string::npos) << settings;
    // The symbols appear here with their quotes and backslash as plain characters, already
    // unescaped. 0x1.9p+3 is a hexadecimal double: 1.5625 times 8, or 12.5.
    EXPECT_NE(settings.find(" RAD \"x\" \\DIA\ntext 1,2,3,4,5 0x1.9p+3\n"), std::string::npos)
        << settings;
    char* handle = nullptr;
    tag_t wcs = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_wcs(&wcs), 0);
    // The handle is allocated for the caller, so it is copied into a string for the comparison and
    // then given back through UF_free.
    handle = UF_TAG_ask_handle_of_tag(wcs);
    EXPECT_EQ(std::string(handle), "settings-seed:4");
    UF_free(handle);
    // Saved again, the text is the seed's.
    ASSERT_EQ(UF_PART_save(), 0);
    // The whole text is compared, so a change in the writer's record order, spacing or number
    // format fails here even when the values are right. The seed file then has to change along
    // with the writer.
    EXPECT_EQ(quillon_test::read_all(path("seed.prt")), seed);

    const std::string clash = read_fixture("settings_work_layer_clash.prt");
    // The seed's part is still open at this point; the refusal is read from the status and the
    // message, which counts lines from the top of the file.
    EXPECT_EQ(nx_load_part_text(clash.data(), clash.size(), "clash.prt", &part, &message),
              NX_status_file_damaged);
    EXPECT_EQ(message, "clash.prt: line 24: the work layer has another status");
}

} // namespace
