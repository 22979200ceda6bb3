// The creator on created datums: which record it works on, what stops it before any datum is
// made, what a creator must hand back, the NX dimension it makes by kind and sub-type, its
// check and the deletion of a mismatch, and the error line and write status of each failure.
// Point creators are the test's own (they make plain points where told); the angular one is
// the process's own.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/dimensions/datums/datum_creator_table.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "tests/nx/write/dimensions/associative/text_preparation_fixture.h"
#include "tests/nx/write/dimensions/datums/datum_geometry_fixture.h"
#include "tests/nx/write/frames/frame_analysis_fixture.h"

namespace {

using namespace datum_geometry_test;
using quillon_test::add_graphics;
using quillon_test::add_symbol;
using quillon_test::arc_of;
using quillon_test::line_of;

// What the test's point creator makes: a model point each, seen in its view.
struct Fake_Creator {
    // Counts the calls, so a test can tell a refusal before the creator was reached (0) from one
    // after it (1).
    int calls = 0;
    // Handed back after the points are made, so a failing status still leaves its objects in the
    // part.
    int status = 0;
    // Entry k is paired with views[k]: views needs at least as many entries as points, and extra
    // views are ignored.
    std::vector<std::array<double, 3>> points;
    std::vector<tag_t> views;
    int count_after = -1;    // 0 or more: the count a faulty creator leaves
    bool line_first = false; // object 0 a line from the first point 40 up
    bool null_first = false; // object 0 left without an object
};
// The creator is called with nothing but its Created_Datums, so its instructions and its call
// count live in this shared object, which SetUp renews before each test.
Fake_Creator fake;

// Fills one datum object per entry of fake.points and raises the shared count as it goes. The
// faults come in at set places: null_first while object 0 is filled, count_after once the loop is
// done, and status as the return value.
int fake_points(Created_Datums& c)
{
    ++fake.calls;
    for (size_t k = 0; k < fake.points.size(); ++k) {
        UF_DRF_object_s* o = next_datum_object(c);
        // No room for a further object ends the creator at once; neither count_after nor status is
        // applied then.
        if (o == nullptr) return -1;
        tag_t object = NULL_TAG;
        const double* at = fake.points[k].data();
        if (k == 0 && fake.line_first) {
            UF_CURVE_line_t line;
            // Both ends start as the same point and the second is then moved 40 along y: from (20,
            // 30, 0) the line runs to (20, 70, 0).
            for (int i = 0; i < 3; ++i) line.start_point[i] = line.end_point[i] = at[i];
            line.end_point[1] += 40;
            EXPECT_EQ(UF_CURVE_create_line(&line, &object), 0);
        } else {
            EXPECT_EQ(UF_CURVE_create_point(at, &object), 0);
        }
        // With null_first the curve still exists in the part; only its tag is withheld from the
        // datum object.
        o->object_tag = k == 0 && fake.null_first ? NULL_TAG : object;
        o->object_view_tag = fake.views[k];
        o->object_assoc_type = NX_DRF_ASSOC_END_POINT;
        o->object_assoc_modifier = NX_DRF_END_FIRST;
        // Raised after the object is filled, so the count covers finished entries.
        ++*c.object_count;
    }
    // Replaces the true count, so a test can report more objects than were filled; -1 leaves the
    // count alone.
    if (fake.count_after >= 0) *c.object_count = fake.count_after;
    return fake.status;
}

// The tests append the kind's name and the closing quote and bracket to this text.
const std::string NOT_SUPPORTED = "<DIM_INFO> - is not supported for this dimension type ('";
// Followed in the log by the code, a space, the NX text, a space and the line end. A refusal with
// no NX text therefore reads "-1", two spaces and the line end.
const std::string CANNOT_CREATE = "Error - Cannot create UG dimension - return code ";

class Created_Datums_Driver : public Datum_Geometry_Test {
protected:
    // Starts each test from the same state: a fresh fake, four of the table's creators replaced by
    // it, and both options off. The angular creator is left as the default table has it.
    void SetUp() override
    {
        Datum_Geometry_Test::SetUp();
        fake = Fake_Creator{};
        datum_creator_table = default_datum_creator_table();
        datum_creator_table.points = fake_points;
        datum_creator_table.perpendicular = fake_points;
        datum_creator_table.parameters = fake_points;
        datum_creator_table.ordinate = fake_points;
        // With qex and pt_assoc both 0 the driver reads the entity's own record; a test that wants
        // the working copy used must set one of them after this.
        nx_write_settings.qex = 0;
        nx_write_settings.pt_assoc = 0;
    }
    void TearDown() override
    {
        // The table outlives the test, so the fake creators must not stay in it.
        datum_creator_table = default_datum_creator_table();
        // Frees the copy the last write was given; tests that make one per loop pass free the
        // earlier one themselves. Where no copy was made, copy_ is still null here.
        free_dimension2(&copy_);
        // The variables go before the environment is read again below, so the settings taken from
        // them do not reach the next test.
        for (const char* v : {"KW_MASTER_MODEL", "KW_ALLOW_ALL_DATUM_VIEWS"}) unsetenv(v);
        Datum_Geometry_Test::TearDown();
        read_nx_write_environment();
    }

    // A drawing dimension2 of the kind, its value text at (x, y) showing the first value at two
    // places, and two extension lines with an arrow each.
    int drawing_dimension(int kind, int sub_type, std::initializer_list<double> values,
                          double x = 60, double y = 40)
    {
        // Builds the record field by field, then puts it in a slot and returns the slot's id. The
        // value text is the first block added, so tests reach it as text[0].
        GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
        d->dim_type = kind;
        d->sub_type = sub_type;
        d->associative = DRAFT_NO;
        d->appearance->first_value->linear_precision = 2;
        d->appearance->first_value->tolerance_show = DRAFT_NO;
        d->value_factor = 1;
        // The count and the array agree: an empty list gives 0 values and a null array, which is
        // how a test makes a dimension without a value.
        d->nvals = static_cast<int32_t>(values.size());
        d->value = values.size() > 0 ? quillon_test::double_array(values) : nullptr;
        // The text for a dimension without values; otherwise the first value is printed at two
        // places, 40 as "40.00", in line with linear_precision.
        char shown[32] = "0";
        if (values.size() > 0) std::snprintf(shown, sizeof shown, "%.2f", *values.begin());
        Gco_char_block2* t = quillon_test::add_block(d, x, y, 0);
        t->text_type = TEXT_KIND_VALUE;
        text_preparation_test::add_line(t, shown, x, y);
        const int id = add(GCO_DIMENSION2, d);
        // The header exists once the record has been added, so the realm is set last.
        slot(id).header->realm = GCO_REALM_DRAWING;
        return id;
    }
    // Looks the slot up afresh at each call. The cast is unchecked: the id must be one of a
    // dimension2, such as drawing_dimension returns.
    GCO_Dimension2* record(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }
    // Line k stands at x = 20 + 40k from y = 20 to 45, with arrow k on it at y = 40. Two of them
    // stand at x = 20 and 60, 40 apart, to suit a value of 40.
    static void extension_lines(GCO_Dimension2* d, int lines, int arrows)
    {
        for (int k = 0; k < lines; ++k)
            add_graphics(d, line_of(20 + 40 * k, 20, 20 + 40 * k, 45, DIM2_ROLE_EXTENSION));
        for (int k = 0; k < arrows; ++k) add_symbol(d, TERM_ARROW, TERM_FILLED, 20 + 40 * k, 40);
    }
    // A horizontal linear dimension of the value between front's (20, 30) and (60, 30).
    int horizontal(double value, int sub_type = DIM2_LINEAR_HORIZONTAL)
    {
        // The created points are always 40 apart in x, whatever the value: 40 passes the driver's
        // check, 41 does not. Points and views are set anew here, but the fake's other switches
        // keep what the test gave them.
        const int id = drawing_dimension(DIM2_LINEAR, sub_type, {value});
        extension_lines(record(id), 2, 2);
        fake.points = {{20, 30, 0}, {60, 30, 0}};
        fake.views = {front_member_, front_member_};
        return id;
    }

    // The starting result, -7, is none of the results the tests expect, so a result that was not
    // assigned shows up.
    struct Run {
        int result = -7;
        tag_t tag = NULL_TAG;
        std::string log;
    };
    Run write(int id)
    {
        Run r;
        // The tag goes in as 5, so a NULL_TAG afterwards proves that the call cleared it and did
        // not just leave it.
        r.tag = static_cast<tag_t>(5);
        // The call runs inside messages, which hands back the text logged meanwhile; result and
        // tag are filled through the capture.
        r.log = messages([&] {
            r.result = create_dimension2_with_created_datums_ug(slots(), count(), id, drawing_,
                                                                &r.tag, &copy_, &adjustment_);
        });
        return r;
    }

    // Counts over the whole part, so dimensions made by earlier writes of the same test are
    // included.
    int dimensions_in_part() const { return objects_of_type(UF_dimension_type); }
    int alive_points() const { return objects_of_type(UF_point_type); }

    GCO_Dimension2* copy_ = nullptr;
    Dim2_Frame_Adjustment adjustment_;
};

TEST_F(Created_Datums_Driver, KindsWithoutDatumTypeAreNamedAndMakeNothing)
{
    struct Case {
        int kind;
        int sub_type;
        const char* name;
    };
    // The kind alone does not decide: a linear dimension of sub-type 6 is refused too. The text
    // kind has no name to show, so its line ends in an empty pair of quotes.
    const Case cases[] = {{DIM2_RADIAL, 0, "Radius/Diam"},
                          {DIM2_KIND_CHAMFER, 0, "Chamfer"},
                          {DIM2_KIND_THICKNESS, 0, "Thickness"},
                          {DIM2_LINEAR, 6, "Linear"},
                          {DIM2_TEXT, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = drawing_dimension(c.kind, c.sub_type, {10});
        // Two lines and two arrows satisfy the check on their number, so the refusal can come from
        // the kind alone.
        extension_lines(record(id), 2, 2);
        const Run r = write(id);
        EXPECT_EQ(r.result, -1);
        EXPECT_EQ(r.tag, NULL_TAG);
        EXPECT_TRUE(has(r.log, "<DIM_INFO> - Creation of datums based on extension line ends, "
                               "etc\n"))
            << r.log;
        EXPECT_TRUE(has(r.log, NOT_SUPPORTED + c.name + "')\n")) << r.log;
    }
    EXPECT_EQ(fake.calls, 0);
    EXPECT_EQ(alive_points() + objects_of_type(UF_line_type), 0);
    // This refusal is a message and a result of -1; it does not raise the write status, unlike a
    // failure at creation.
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Created_Datums_Driver, PointsNeedTwoExtensionLinesOrTwoArrows)
{
    struct Case {
        int lines, arrows;
        bool insufficient;
    };
    // Lines and arrows are not added together: one of each is too few, while two of either kind
    // are enough.
    for (const Case& c :
         {Case{1, 1, true}, Case{0, 0, true}, Case{1, 2, false}, Case{2, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, " + std::to_string(c.arrows) + " arrows");
        // The count must start again for each case. The fake has no points in this test, so when
        // it is called it returns 0 with no objects.
        fake.calls = 0;
        const int id = drawing_dimension(DIM2_LINEAR, DIM2_LINEAR_HORIZONTAL, {40});
        extension_lines(record(id), c.lines, c.arrows);
        const Run r = write(id);
        EXPECT_EQ(r.result, -1); // the test's creator makes no point here
        EXPECT_EQ(has(r.log, "<DIM_INFO> - There are insufficient extension lines/arrow symbols "
                             "in this dimension\n<DIM_INFO> - Creation of datums is not "
                             "possible\n"),
                  c.insufficient)
            << r.log;
        EXPECT_EQ(fake.calls, c.insufficient ? 0 : 1);
    }
}

TEST_F(Created_Datums_Driver, OneDatumObjectIsTooFewAndItsPointStays)
{
    const int id = horizontal(40);
    // The views keep their two entries; the creator reads just the first.
    fake.points.resize(1);
    const Run r = write(id);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.tag, NULL_TAG);
    EXPECT_TRUE(has(r.log, "Only 1 datum objects populated, 2 (at least) needed\n")) << r.log;
    // The driver does not take back what the creator made: the one point is still in the part
    // after the refusal.
    EXPECT_EQ(alive_points(), 1);
    EXPECT_EQ(dimensions_in_part(), 0);
}

TEST_F(Created_Datums_Driver, AFailingCreatorOrOneCountingPastTheArrayEndsIt)
{
    const int id = horizontal(40);
    // Both points are made and counted before the -1 is returned, so the refusal rests on the
    // status and not on the number of objects.
    fake.status = -1;
    Run r = write(id);
    EXPECT_EQ(r.result, -1);
    // The status is judged before the count, so no message about the number of objects appears.
    EXPECT_FALSE(has(r.log, "datum objects populated")) << r.log;
    // A count beyond the three entries held: nothing is read from it.
    fake.status = 0;
    // CREATED_DATUMS_MAX + 1 is 4, though just two entries were filled; the driver must refuse the
    // count before using it as an index limit.
    fake.count_after = CREATED_DATUMS_MAX + 1;
    r = write(id);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(has(r.log, "Error - 4 datum objects for dimension " + std::to_string(id) +
                               ", at most 3 held\n"))
        << r.log;
    EXPECT_EQ(dimensions_in_part(), 0);
}

TEST_F(Created_Datums_Driver, HorizontalDimensionOnTheCreatedPoints)
{
    set_env("KWL_DEBUG", "1");
    const int id = horizontal(40);
    const Run r = write(id);
    ASSERT_EQ(r.result, 0) << r.log;
    ASSERT_NE(r.tag, NULL_TAG);
    UF_DRF_dim_info_t info;
    ASSERT_EQ(UF_DRF_ask_dim_info(r.tag, &info), 0);
    EXPECT_EQ(info.subtype, UF_dim_horizontal_subtype);
    // The text origin less the drawing's corner (0, 0).
    EXPECT_DOUBLE_EQ(info.origin[0], 60);
    EXPECT_DOUBLE_EQ(info.origin[1], 40);
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - datum_type = 1\n")) << r.log;
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - <PT ASSOC> - dimension created successfully using "
                           "graphic positions\n"))
        << r.log;
    // A success leaves the write status at 0.
    EXPECT_EQ(run_status.write_status, 0);
    EXPECT_EQ(dimensions_in_part(), 1);
}

TEST_F(Created_Datums_Driver, TheSubTypeChoosesTheLinearCreation)
{
    struct Case {
        int sub_type;
        std::array<double, 3> second; // the first point at (20, 30)
        double value;
        int subtype;
    };
    // From (20, 30), the second point (20, 70) lies 40 up. The point (60, 60) lies 40 across and
    // 30 up, a distance of 50, so a value of 50 fits the parallel subtype alone: a horizontal
    // dimension there would measure 40.
    const Case cases[] = {
        {DIM2_LINEAR_VERTICAL, {20, 70, 0}, 40, UF_dim_vertical_subtype},
        {DIM2_LINEAR_POINT_TO_POINT, {60, 60, 0}, 50, UF_dim_parallel_subtype},
        {DIM2_LINEAR_PERPENDICULAR, {60, 60, 0}, 50, UF_dim_parallel_subtype},
        {DIM2_SUB_VARIABLE_AXIS, {60, 60, 0}, 50, UF_dim_parallel_subtype},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub_type);
        const int id = horizontal(c.value, c.sub_type);
        // Replaces the (60, 30) that horizontal set, so it must come after that call.
        fake.points[1] = c.second;
        const Run r = write(id);
        ASSERT_EQ(r.result, 0) << r.log;
        UF_DRF_dim_info_t info;
        ASSERT_EQ(UF_DRF_ask_dim_info(r.tag, &info), 0);
        EXPECT_EQ(info.subtype, c.subtype);
    }
}

TEST_F(Created_Datums_Driver, ALengthFromTheFirstObjectsLine)
{
    // An ordinate entity's datum type takes a line first; its working copy is a length.
    nx_write_settings.pt_assoc = 1;
    const int id = drawing_dimension(DIM2_KIND_ORDINATE, 0, {40});
    extension_lines(record(id), 2, 2);
    fake.points = {{20, 30, 0}, {60, 50, 0}};
    fake.views = {front_member_, front_member_};
    // The first object becomes the line x = 20 from y = 30 to 70. The second point (60, 50) is 40
    // away from it at right angles, which is the value.
    fake.line_first = true;
    GCO_Dimension2* own = record(id);
    copy_ = copy_dimension2(&own);
    copy_->dim_type = DIM2_LINEAR;
    copy_->sub_type = DIM2_LINEAR_PARALLEL;
    Run r = write(id);
    ASSERT_EQ(r.result, 0) << r.log;
    UF_DRF_dim_info_t info;
    ASSERT_EQ(UF_DRF_ask_dim_info(r.tag, &info), 0);
    EXPECT_EQ(info.subtype, UF_dim_perpendicular_subtype);
    // No first object: the error line, the record, and nothing made.
    fake.null_first = true;
    r = write(id);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(has(r.log, "<ERROR> - Dim " + std::to_string(id) + " has null 1st object\n"))
        << r.log;
    EXPECT_TRUE(has(r.log, CANNOT_CREATE + "1 ")) << r.log;
    // The one dimension is that of the first write; the second added none.
    EXPECT_EQ(dimensions_in_part(), 1);
}

TEST_F(Created_Datums_Driver, PreferencesShownAndToleranceOriginUnderTheirOptions)
{
    set_env("KWL_DEBUG", "1");
    set_env("KWL_USE_TOL_ORIGIN", "1");
    nx_write_settings.qex = 1;
    nx_write_settings.dim_diags = NX_DIM_DIAGS_ON;
    const int id = horizontal(40);
    GCO_Dimension2* d = record(id);
    // The tolerance must be shown for its origin to matter; drawing_dimension switches it off.
    d->appearance->first_value->tolerance_show = DRAFT_YES;
    d->appearance->first_value->tolerance_type = TOL_TYPE_UPPER_OVER_LOWER;
    // A quarter-turned text's lines follow each other along x: the upper tolerance on the value's
    // line leaves the dimension at the value.
    Gco_char_block2* upper = quillon_test::add_block(d, 60, 52, 0);
    upper->text_type = TEXT_KIND_UPPER_TOL;
    text_preparation_test::add_line(upper, "1", 60, 52, 2.5);
    // Turns the value block, text[0], and not the tolerance block.
    d->text[0]->params.base_angle = M_PI / 2;
    const Run r = write(id);
    // Unset before the first ASSERT, which would leave the test early and the variable set.
    unsetenv("KWL_USE_TOL_ORIGIN");
    ASSERT_EQ(r.result, 0) << r.log;
    // The adjust 3.5 - 2.5 across the text's quarter turn: x + 1.
    UF_DRF_dim_info_t info;
    ASSERT_EQ(UF_DRF_ask_dim_info(r.tag, &info), 0);
    // The value text's origin (60, 40) moved by the adjust of 1 along x gives (61, 40). Compared
    // with a tolerance, since a turn by M_PI / 2 is not exact in floating point.
    EXPECT_NEAR(info.origin[0], 61, 1e-9);
    EXPECT_NEAR(info.origin[1], 40, 1e-9);
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - Tol origin = (60.000000 52.000000 0.000000), "
                           "tol_adjust = 1.000000"))
        << r.log;
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - drafting parameters :-\n")) << r.log;
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - new drafting parameters :-\n")) << r.log;
}

TEST_F(Created_Datums_Driver, TheProcesssOwnPointsAtTheExtensionLineStarts)
{
    // Prepared from its value text alone, then made on blanked points at (20, 20) and (60, 20)
    // seen through front, where sheet and model agree.
    datum_creator_table = default_datum_creator_table();
    nx_write_settings.pt_assoc = 1;
    const int id = drawing_dimension(DIM2_LINEAR, DIM2_LINEAR_HORIZONTAL, {40});
    GCO_Dimension2* d = record(id);
    // The value array and its count are cleared together; the preparation has to find the 40 in
    // the text "40.00".
    std::free(d->value);
    d->value = nullptr;
    d->nvals = 0;
    extension_lines(d, 2, 2);
    // Fills copy_, which pt_assoc then makes the driver use; the record itself still has no value.
    ASSERT_EQ(prepare_pt_assoc_dimension2(slots(), count(), id, &copy_), 0);
    const Run r = write(id);
    ASSERT_EQ(r.result, 0) << r.log;
    int n = 0;
    UF_DRF_object_p_t objects = nullptr;
    ASSERT_EQ(nx_ask_dimension_objects(r.tag, &n, &objects), 0);
    ASSERT_EQ(n, 2);
    // The starts of the two extension lines: x = 20 + 40k, y = 20.
    const double expected[2][2] = {{20, 20}, {60, 20}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        expect_construction(objects[k].object_tag);
        double at[3] = {0, 0, 0};
        ASSERT_EQ(UF_CURVE_ask_point_data(objects[k].object_tag, at), 0);
        expect_point(at, expected[k][0], expected[k][1], 0);
    }
    // The object list was allocated by the query and is released here with NX's own call.
    UF_free(objects);
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Created_Datums_Driver, AMismatchIsDeletedAndThePointsStay)
{
    // The points are 40 apart, so a value of 41 gets as far as a created dimension and then fails
    // the check.
    const int id = horizontal(41);
    const Run r = write(id);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(r.tag, NULL_TAG);
    // The check's own refusal has no NX text.
    EXPECT_TRUE(has(r.log, CANNOT_CREATE + "-1  \n")) << r.log;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(dimensions_in_part(), 0);
    // Deleting the mismatch takes just the dimension away: both created points remain.
    EXPECT_EQ(alive_points(), 2);
}

TEST_F(Created_Datums_Driver, SubTypesThatCreateNothingShowStatusOne)
{
    // The entity's sub-type gives its datum type; the working copy's chooses the creation.
    struct Case {
        int own, copy;
        bool perpendicular;
    };
    nx_write_settings.pt_assoc = 1;
    // Sub-type 0 on the entity gets past the choice of datum type, and 6 or 9 on the copy then has
    // no creation. In the last case both have 4: a creation is chosen, but the point handed over
    // as first object does not suit it.
    for (const Case& c : {Case{0, 6, false}, Case{0, 9, false}, Case{4, 4, true}}) {
        SCOPED_TRACE(c.copy);
        // The status is kept between writes, so without the reset the second case would pass on
        // the first one's 1.
        run_status.write_status = 0;
        const int id = horizontal(40, c.own);
        GCO_Dimension2* own = record(id);
        // The copy of the previous pass is freed before the pointer is overwritten.
        free_dimension2(&copy_);
        copy_ = copy_dimension2(&own);
        copy_->sub_type = c.copy;
        const Run r = write(id);
        EXPECT_EQ(r.result, -1);
        EXPECT_TRUE(has(r.log, CANNOT_CREATE + "1 " + nx_fail_text_or_unknown(1) + " \n")) << r.log;
        // A length needs a line first: a point is refused for the datum type of two points.
        EXPECT_EQ(has(r.log, "Invalid first object (Tag "), c.perpendicular) << r.log;
        if (c.perpendicular) {
            EXPECT_TRUE(
                has(r.log, "datum type (" + std::to_string(UF_point_type) + ") for perp dim\n"));
        }
        EXPECT_EQ(run_status.write_status, 1);
    }
    EXPECT_EQ(dimensions_in_part(), 0);
}

TEST_F(Created_Datums_Driver, AKindTheEntityDoesNotHaveIsRefusedAtCreation)
{
    nx_write_settings.pt_assoc = 1;
    const int id = horizontal(40);
    GCO_Dimension2* own = record(id);
    copy_ = copy_dimension2(&own);
    // The entity stays linear, so its datums are made as usual; the copy's kind is met at the
    // creation and refused there.
    copy_->dim_type = DIM2_ARC_LENGTH;
    const Run r = write(id);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(has(r.log, "Error - Cannot create pt associative UG dimension - type 3 \n"))
        << r.log;
    EXPECT_TRUE(has(r.log, CANNOT_CREATE + "-1  \n")) << r.log;
}

TEST_F(Created_Datums_Driver, TheWorkingCopyIsUsedOnlyUnderItsOptions)
{
    // The entity reads 99, its working copy 40: only the copy matches the points.
    struct Case {
        int qex, pt_assoc;
        int result;
    };
    // With both options off the entity's 99 is held against points 40 apart and fails; either
    // option alone brings in the copy's 40, which passes.
    for (const Case& c : {Case{0, 0, -1}, Case{0, 1, 0}, Case{1, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.qex) + " " + std::to_string(c.pt_assoc));
        nx_write_settings.qex = c.qex;
        nx_write_settings.pt_assoc = c.pt_assoc;
        const int id = horizontal(40);
        free_dimension2(&copy_);
        GCO_Dimension2* own = record(id);
        copy_ = copy_dimension2(&own);
        // Changed after the copy was taken, so the copy keeps its 40.
        own->value[0] = 99;
        EXPECT_EQ(write(id).result, c.result);
    }
}

TEST_F(Created_Datums_Driver, AFrameAdjustedCopyNeedsItsFramedTexts)
{
    // Horizontal framed texts go onto the dimension; sloped ones are refused, and the dimension
    // would lose them, so it goes.
    for (const double angle : {0.0, 0.5}) {
        SCOPED_TRACE(angle);
        nx_write_settings.pt_assoc = 1;
        const int id = horizontal(40);
        // Set before the record is copied, so the working copy carries the same angle.
        record(id)->text[0]->params.base_angle = angle;
        free_dimension2(&copy_);
        GCO_Dimension2* own = record(id);
        copy_ = copy_dimension2(&own);
        adjustment_ = Dim2_Frame_Adjustment{1, 2, 3};
        // The dimension of the first pass stays in the part, so the second pass is measured
        // against the number before its own write.
        const int before = dimensions_in_part();
        run_status.write_status = 0;
        const Run r = write(id);
        const bool refused = angle != 0;
        EXPECT_EQ(r.result, refused ? -1 : 0) << r.log;
        EXPECT_EQ(has(r.log, "Error - only horiz/vertical appended text supported\n"), refused);
        EXPECT_EQ(has(r.log, "Error - Cannot set appended texts of UG dimension " +
                                 std::to_string(id) + " - dimension deleted\n"),
                  refused)
            << r.log;
        EXPECT_EQ(dimensions_in_part(), before + (refused ? 0 : 1));
        EXPECT_EQ(run_status.write_status, refused ? 1 : 0);
    }
}

TEST_F(Created_Datums_Driver, AnEntityWithoutValueTextIsAFakeDimension)
{
    const int id = horizontal(40);
    // The block and its line remain, but as simple text, so the dimension has no value text; the
    // driver stops before asking for datums.
    record(id)->text[0]->text_type = TEXT_KIND_SIMPLE;
    const Run r = write(id);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(has(r.log, "<DIM_INFO> - Fake dim text - Assorted parts dim to be created\n"))
        << r.log;
    EXPECT_EQ(fake.calls, 0);
}

TEST_F(Created_Datums_Driver, DatumsInDifferentViewsUnderTheMasterModel)
{
    struct Case {
        const char* name;
        int qex;
        bool master, allow_all;
        int datums;
        bool differ;
    };
    // One case has every condition for the difference to be reported: qex on, the master model on
    // and all views not allowed. The last three each change one of these.
    const Case cases[] = {
        {"checked", 1, true, false, 2, true},
        {"five datums: three looked at", 1, true, false, 5, true},
        {"all views allowed", 1, true, true, 2, false},
        {"no master model", 1, false, false, 2, false},
        {"no qex", 0, true, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are cleared first, so a case does not inherit those of the one before.
        unsetenv("KW_MASTER_MODEL");
        unsetenv("KW_ALLOW_ALL_DATUM_VIEWS");
        if (c.master) setenv("KW_MASTER_MODEL", "1", 1);
        if (c.allow_all) setenv("KW_ALLOW_ALL_DATUM_VIEWS", "1", 1);
        // The environment is read after the variables are set, as the settings come from that
        // read; qex is assigned after it, so the case's own value stands.
        read_nx_write_environment();
        nx_write_settings.qex = c.qex;
        const int id = horizontal(40);
        // The two created points are seen in different views, front and top.
        fake.views = {front_member_, top_member_};
        GCO_Dimension2* d = record(id);
        d->ndatum = c.datums;
        // An array of pointers: each datum is allocated on its own in the loop below.
        d->datum = quillon_test::zeroed_array<GCO_Dim2_Datum*>(c.datums);
        for (int k = 0; k < c.datums; ++k) {
            d->datum[k] = quillon_test::zeroed_array<GCO_Dim2_Datum>();
            *d->datum[k] = GCO_Dim2_Datum{-1, 0, 2, 0};
        }
        const Run r = write(id);
        // Only the views-differ result is looked for; in the other cases any other result will do,
        // success or not.
        EXPECT_EQ(r.result == DIM_ASSOC_VIEWS_DIFFER, c.differ) << r.result << "\n" << r.log;
    }
}

TEST_F(Created_Datums_Driver, NoDrawingDisplayNoDimension)
{
    const int id = horizontal(40);
    // The injected code 5 is the number expected in the error line.
    ASSERT_EQ(nx_inject_faults("UF_DRAW_set_display_state=ifail:5@1+"), 0);
    const Run r = write(id);
    // Cleared before the checks, so a failing one cannot leave the fault behind.
    nx_clear_faults();
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(has(r.log, "Error in setting drawing mode - 5\n")) << r.log;
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(dimensions_in_part(), 0);
}

TEST_F(Created_Datums_Driver, NXFailuresOfTheCreationAreShownWithTheirText)
{
    struct Case {
        const char* name;
        const char* faults;
        std::string line;
    };
    const std::string bad_tag = std::to_string(NX_status_bad_tag);
    // The first case fails the creation and has its text found. The second makes the request for
    // the text fail as well, so the fixed replacement text appears after the same code.
    const Case cases[] = {
        {"refused", "UF_DRF_create_horizontal_dim=ifail:947002@1",
         CANNOT_CREATE + bad_tag + " " + nx_fail_text(NX_status_bad_tag) + " \n"},
        {"refused, no text",
         "UF_DRF_create_horizontal_dim=ifail:947002@1;UF_get_fail_message=ifail:1@1",
         CANNOT_CREATE + bad_tag + " Unable to obtain UF error message \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, the 1 left by the first case would satisfy the second.
        run_status.write_status = 0;
        const int id = horizontal(40);
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        const Run r = write(id);
        nx_clear_faults();
        EXPECT_EQ(r.result, -1);
        EXPECT_EQ(r.tag, NULL_TAG);
        EXPECT_TRUE(has(r.log, c.line)) << r.log;
        EXPECT_EQ(run_status.write_status, 1);
    }
    EXPECT_EQ(dimensions_in_part(), 0);
}

TEST_F(Created_Datums_Driver, AppendedTextsGoOntoTheDimension)
{
    // A prefix text: its rows and position code are made, the dimension with them, and the
    // prefix becomes the dimension's before entry.
    const int id = horizontal(40);
    // Placed at x = 50, left of the value text at 60 and on the same height.
    Gco_char_block2* prefix = quillon_test::add_block(record(id), 50, 40, 0);
    prefix->text_type = TEXT_KIND_PREFIX;
    text_preparation_test::add_line(prefix, "2X", 50, 40);
    const Run r = write(id);
    EXPECT_EQ(r.result, 0) << r.log;
    EXPECT_EQ(fake.calls, 1);
    ASSERT_EQ(dimensions_in_part(), 1);
    EXPECT_FALSE(has(r.log, "Error - Cannot set appended texts of UG dimension ")) << r.log;
    std::vector<Nx_Appended_Text> entries;
    ASSERT_EQ(nx_ask_appended_text(r.tag, &entries), 0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].location, NX_APPENDED_TEXT_BEFORE);
    ASSERT_EQ(entries[0].lines.size(), 1u);
    // The text is searched for and not compared whole, so whatever else the line holds does not
    // matter.
    EXPECT_NE(entries[0].lines[0].find("2X"), std::string::npos) << entries[0].lines[0];
}

TEST_F(Created_Datums_Driver, IdsThatNameNoDimensionOrDrawing)
{
    const int id = horizontal(40);
    // A value other than NULL_TAG, so the first call is seen to clear it.
    tag_t tag = static_cast<tag_t>(5);
    // Four refusals: a drawing's id given as the dimension, a dimension's id given as the drawing,
    // an id past the last slot, and no place for the tag. None of them reaches the creator.
    EXPECT_EQ(create_dimension2_with_created_datums_ug(slots(), count(), drawing_, drawing_, &tag,
                                                       &copy_, &adjustment_),
              -1);
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(create_dimension2_with_created_datums_ug(slots(), count(), id, id, &tag, &copy_,
                                                       &adjustment_),
              -1);
    EXPECT_EQ(create_dimension2_with_created_datums_ug(slots(), count(), count() + 3, drawing_,
                                                       &tag, &copy_, &adjustment_),
              -1);
    EXPECT_EQ(create_dimension2_with_created_datums_ug(slots(), count(), id, drawing_, nullptr,
                                                       &copy_, &adjustment_),
              -1);
    EXPECT_EQ(fake.calls, 0);
}

// An angular dimension on the datum lines the process's own creator makes along two extension
// lines in top: (210, 70)-(230, 70) and (220, 60)-(220, 90).
TEST_F(Created_Datums_Driver, TheMajorAngleIsAskedOnlyBeyondAHalfTurn)
{
    struct Case {
        double value;
        const char* kind;
    };
    // The limit itself is not beyond it: 180.0 still asks for kind 1, 180.5 for kind 2.
    for (const Case& c :
         {Case{180.0, "angle_kind=1"}, Case{180.5, "angle_kind=2"}, Case{90.0, "angle_kind=1"}}) {
        SCOPED_TRACE(c.value);
        const int id = drawing_dimension(DIM2_ANGULAR, 0, {c.value}, 230, 80);
        GCO_Dimension2* d = record(id);
        // The arc about (200, 50) with radius 40 runs from (240, 50) to (200, 90), where the two
        // arrows are placed.
        add_graphics(d, arc_of(200, 50, 40, 0, M_PI / 2));
        add_graphics(d, line_of(210, 70, 230, 70, DIM2_ROLE_EXTENSION));
        add_graphics(d, line_of(220, 60, 220, 90, DIM2_ROLE_EXTENSION));
        add_symbol(d, TERM_ARROW, TERM_FILLED, 240, 50);
        add_symbol(d, TERM_ARROW, TERM_FILLED, 200, 90);
        // Taken before each write, since the datum lines of the earlier cases are still in the
        // part.
        const int lines = objects_of_type(UF_line_type);
        // Emptied first, so the angle kind found in the journal is that of this write.
        nx_journal_clear();
        const Run r = write(id);
        const std::string journal = nx_journal_text();
        EXPECT_TRUE(has(journal, std::string("UF_DRF_create_angular_dim(") + c.kind))
            << r.log << journal;
        // The datum lines stay whatever the check says.
        EXPECT_EQ(objects_of_type(UF_line_type), lines + 2);
        // The result is left open, as the datum lines are at right angles and need not fit the
        // value; if the write fails, it must be by the check's refusal with the tag cleared.
        if (r.result != 0) {
            EXPECT_TRUE(has(r.log, CANNOT_CREATE + "-1  \n")) << r.log;
            EXPECT_EQ(r.tag, NULL_TAG);
        }
    }
    // Angular dimensions go to a creator the fixture did not replace.
    EXPECT_EQ(fake.calls, 0);
}

TEST_F(Created_Datums_Driver, AnOrdinateGoesToTheOrdinateCreator)
{
    // Its creator wants three datums: refused there, with its own line, and nothing made.
    const int id = drawing_dimension(DIM2_KIND_ORDINATE, 0, {40});
    extension_lines(record(id), 2, 2);
    // Two points get past the driver's minimum of two; the demand for three is made later, at the
    // creation.
    fake.points = {{20, 30, 0}, {60, 30, 0}};
    fake.views = {front_member_, front_member_};
    const Run r = write(id);
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(fake.calls, 1);
    EXPECT_TRUE(has(r.log, "Error - Cannot create associative UG dimension - type 8 - "
                           "DIM2_ORDINATE \n"))
        << r.log;
    EXPECT_TRUE(has(r.log, CANNOT_CREATE + "-1  \n")) << r.log;
    // The refusal is reported once, by the ordinate's own line, and not by the one for point
    // associative kinds as well.
    EXPECT_FALSE(has(r.log, "Cannot create pt associative")) << r.log;
}

TEST_F(Created_Datums_Driver, AnAngleWithoutValueIsRefused)
{
    // The empty list leaves a count of 0 and a null value array.
    const int id = drawing_dimension(DIM2_ANGULAR, 0, {}, 230, 80);
    GCO_Dimension2* d = record(id);
    add_graphics(d, line_of(210, 70, 230, 70, DIM2_ROLE_EXTENSION));
    add_graphics(d, line_of(220, 60, 220, 90, DIM2_ROLE_EXTENSION));
    nx_journal_clear();
    const Run r = write(id);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(has(r.log, "Error - Angular dimension " + std::to_string(id) + " has no value\n"))
        << r.log;
    // The missing value is noticed before NX is asked for the dimension, so the journal shows no
    // such call.
    EXPECT_FALSE(has(nx_journal_text(), "UF_DRF_create_angular_dim("));
    EXPECT_EQ(run_status.write_status, 1);
}

// The entity's own record with a feature control frame: the call regroups it into a copy of its
// own, the record it goes on with (its framed texts set on the dimension from it), released
// with the call, the record left as it was. A frame the analysis cannot resolve makes no copy:
// the plain path sets the texts, reclassifying the record itself.
TEST_F(Created_Datums_Driver, OwnFramedTextsAreRegroupedIntoTheCallsCopy)
{
    set_env("KWL_DEBUG", "1");
    struct Case {
        bool open_left_edge;
        bool regrouped;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.open_left_edge);
        const int id = horizontal(40);
        frame_analysis_test::add_feature_control_frame(record(id), c.open_left_edge);
        GCO_Dimension2* own = record(id);
        // A snapshot taken before the write, to compare the record with afterwards.
        GCO_Dimension2* given = copy_dimension2(&own);
        const Run r = write(id);
        EXPECT_EQ(r.result, 0) << r.log;
        EXPECT_EQ(has(r.log, "<DEBUG> - Copy of dim after frame adjust\n"), c.regrouped) << r.log;
        EXPECT_EQ(copy_, nullptr) << "the caller's working copy untouched";
        if (c.regrouped) {
            // Compared in the regrouped case alone, because the plain path changes the record it
            // works on.
            EXPECT_TRUE(dimension2_equal(own, given));
        }
        std::vector<Nx_Appended_Text> entries;
        ASSERT_EQ(nx_ask_appended_text(r.tag, &entries), 0);
        EXPECT_FALSE(entries.empty());
        free_dimension2(&given);
    }
    // Both passes made their dimension, with a regrouped copy and without one.
    EXPECT_EQ(dimensions_in_part(), 2);
}

} // namespace

// A variable-axis dimension of three datums whose third is no line is made parallel: its points
// come from the parameter creator, not from the extension line starts.
TEST_F(Created_Datums_Driver, AVariableAxisDimensionWithoutALineDatumTakesTheParameterCreator)
{
    // Static, so the lambda below can use it without a capture.
    static int parameter_calls = 0;
    // A static is initialised once per process, so the count is set back here in case the test
    // runs again.
    parameter_calls = 0;
    // Counts the call and passes it on to the fake, so fake.calls rises with it: 1 there means
    // this was the one creator used. TearDown puts the default table back.
    datum_creator_table.parameters = [](Created_Datums& c) {
        ++parameter_calls;
        return fake_points(c);
    };
    const int id = horizontal(40, DIM2_SUB_VARIABLE_AXIS);
    GCO_Dimension2* d = record(id);
    // Three datums, all of them points, so the third is no line.
    d->ndatum = 3;
    d->datum = quillon_test::zeroed_array<GCO_Dim2_Datum*>(3);
    for (int k = 0; k < 3; ++k) {
        d->datum[k] = quillon_test::zeroed_array<GCO_Dim2_Datum>();
        *d->datum[k] = GCO_Dim2_Datum{100 + k, 0, DATUM_POINT, DATUM_END_1};
    }
    const Run r = write(id);
    EXPECT_EQ(parameter_calls, 1) << r.log;
    EXPECT_EQ(fake.calls, 1) << r.log; // the points creator is not asked besides
}
