// The associative model dimension writer: the record and datums it refuses, the datums resolved
// by gco id, the first text's plane as the WCS on every way out, and the placement from the
// texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/dimensions/associative/associative_3d.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/dimensions/dimension_3d_pieces.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "tests/nx/write/dimensions/associative/kinds_fixture.h"
#include "tests/nx/write/frames/frame_analysis_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace {

using kinds_test::add_datum;
using kinds_test::has;
using kinds_test::identity;
using kinds_test::keep_datums;
using kinds_test::set_value_text;
using quillon_test::add_block;
using quillon_test::add_subtext;

// Far below the 1e-6 height used in the WCS plane test, so an origin of 1e-6 where 0 is expected
// still fails the comparison.
constexpr double TOL = 1e-9;

// Adds to the kinds fixture a record builder, a shortcut to the writer and the session checks.
// Tests put records into the base's slots, call write() with the slot id, and compare the WCS and
// object counts with values taken beforehand.
class ModelDimension : public kinds_test::Kinds_Test {
protected:
    // A horizontal dimension of the value between the two datums' first ends, its value text
    // at (4, 2) in the plane of the frame (columns) at height z.
    static GCO_Dimension2* horizontal(int a, int b, double value, const Mat3& frame, double z = 0)
    {
        // The ids a and b are handed on unchecked, so a test can pass an id that has no written
        // element and leave it to the writer to refuse it.
        return dimension(DIM2_LINEAR, DIM2_LINEAR_HORIZONTAL, a, b, value, 4, 2, frame, z);
    }

    // The cast is unchecked, so the id must come from add(GCO_DIMENSION2, ...). The pointer
    // reaches the stored record itself: a change made through it is what the next write() reads.
    GCO_Dimension2* record(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }

    // Passes the writer's return code through untouched, so tests can tell 0 from -1 and from the
    // DIM_ASSOC_ codes. The entity count is read at the call, so add the records first.
    int write(int id, tag_t* tag, int drawing = -1)
    {
        return create_3d_associative_dimension2_ug(slots(), block_.num_ents, id, drawing, tag);
    }

    // This asks NX itself through UF_CSYS_ask_wcs. Take the value before clearing the journal or
    // injecting faults into that function, or the helper's own call mixes with the writer's.
    tag_t wcs()
    {
        tag_t w = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_wcs(&w), 0);
        return w;
    }

    // The origin of the first coordinate system the journal shows made.
    static bool csys_origin(double origin[3])
    {
        const std::string journal = nx_journal_text();
        const size_t at = journal.find("UF_CSYS_create_csys(");
        if (at == std::string::npos) return false;
        // The search starts at the create call, so an origin printed by some earlier call is
        // passed over. The result counts as found only when sscanf reads all three numbers.
        const size_t p = journal.find("origin=[", at);
        return p != std::string::npos && std::sscanf(journal.c_str() + p, "origin=[%lf, %lf, %lf]",
                                                     &origin[0], &origin[1], &origin[2]) == 3;
    }

    // Every way out: the caller's WCS back, no coordinate system or matrix left.
    void expect_session_as_before(tag_t wcs_before, int csys_before, int matrices_before,
                                  const std::string& what)
    {
        // The counts are compared with the caller's own snapshot and not with zero, since the
        // session may hold such objects before the write.
        EXPECT_EQ(wcs(), wcs_before) << what;
        EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before) << what;
        EXPECT_EQ(count_of(NX_matrix_type), matrices_before) << what;
    }
};

// Four refusals: a slot holding a point, a negative id, a dimension without text, and one with
// four datums. In each the tag is cleared, the run marked failed and no UF_CSYS_ call journalled.
TEST_F(ModelDimension, ARecordItCannotPlaceIsRefusedBeforeNxIsTouched)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    GCO_Dimension2* textless = horizontal(a, b, 10, identity());
    // Releasing the first text is what makes the writer report that there is no text; the datums
    // and the value stay as in a good record.
    free_dimension2_text(&textless->text[0]);
    const int no_text = add(GCO_DIMENSION2, textless);
    GCO_Dimension2* crowded = horizontal(a, b, 10, identity());
    // horizontal() already gives two datums, so these two bring the count to the 4 quoted in the
    // message.
    add_datum(crowded, a, DATUM_POINT, DATUM_END_2);
    add_datum(crowded, b, DATUM_POINT, DATUM_END_2);
    const int four = add(GCO_DIMENSION2, crowded);
    struct Case {
        int id;
        std::string message;
    };
    const Case cases[] = {
        {a, "Error - Entity " + std::to_string(a) + " is not a dimension2 to write\n"},
        {-3, "Error - Entity -3 is not a dimension2 to write\n"},
        {no_text, "Error - No text for associative UG dimension " + std::to_string(no_text)},
        {four, "Error - 4 datums for associative UG dimension " + std::to_string(four)},
    };
    for (const Case& c : cases) {
        // The status is shared by the loop's cases: without the reset, the failure of one case
        // would satisfy the check of the next.
        run_status.write_status = 0;
        const tag_t before = wcs();
        const int csys = count_of(UF_coordinate_system_type);
        // Cleared after wcs(), which makes a UF_CSYS_ call of its own. For the same reason the
        // journal is examined below before wcs() is called again.
        nx_journal_clear();
        // A start value other than NULL_TAG shows that the writer clears the tag itself and does
        // not merely leave it alone.
        tag_t tag = 99;
        const std::string text = messages([&] { EXPECT_EQ(write(c.id, &tag), -1) << c.message; });
        EXPECT_TRUE(has(text, c.message)) << text;
        EXPECT_EQ(tag, NULL_TAG) << c.message;
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED) << c.message;
        EXPECT_FALSE(has(nx_journal_text(), "UF_CSYS_")) << c.message;
        EXPECT_EQ(wcs(), before);
        EXPECT_EQ(count_of(UF_coordinate_system_type), csys);
    }
    // A null out tag is refused alike.
    EXPECT_EQ(create_3d_associative_dimension2_ug(slots(), block_.num_ents, four, -1, nullptr), -1);
}

// The first datum resolves and the second does not: it is a point never written to NX, an id
// beyond the slots in use, or a negative id. Unlike the refusals above, the check here is that the
// session's WCS and counts end as they began.
TEST_F(ModelDimension, ADatumWithoutAnNxObjectFailsWithTheWcsGivenBack)
{
    const int a = written_point(0, 0, 0);
    const int unwritten = add_point(10, 0, 0);
    struct Case {
        int he_id;
        bool debug;
        std::string message;
    };
    // With debug on, the message also names the datum's index and id. The index counts from 0, so
    // the good datum is 0 and the failing one is iobj 1. The debug row stands last because the
    // switch, once set, stays on for the rest of the loop.
    const Case cases[] = {
        {unwritten, false, "<DIM_INFO> - Error - Cannot find datum object for UG dimension "},
        {999, false, "<DIM_INFO> - Error - Cannot find datum object for UG dimension "},
        {-5, true,
         "<DIM_INFO> - Error - Cannot find datum object (iobj 1, datum id '-5')  for UG "
         "dimension "},
    };
    for (const Case& c : cases) {
        if (c.debug) {
            setenv("KWL_DEBUG", "1", 1);
            // Setting the variable is not enough: the writer's settings follow the environment
            // when it is read again here.
            read_nx_write_environment();
        }
        const int id = add(GCO_DIMENSION2, horizontal(a, c.he_id, 10, identity()));
        const tag_t before = wcs();
        const int csys = count_of(UF_coordinate_system_type);
        const int matrices = count_of(NX_matrix_type);
        run_status.write_status = 0;
        tag_t tag = 99;
        const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
        // The message ends in the dimension's own slot id, known only after add(), so it is
        // appended here and not stored in the table.
        EXPECT_TRUE(has(text, c.message + std::to_string(id) + "\n")) << text;
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
        expect_session_as_before(before, csys, matrices, c.message);
    }
}

TEST_F(ModelDimension, TheWcsIsTheFirstTextsPlaneAtItsHeightAndComesBack)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    // Axes X = model Y, Y = model Z, Z = model X: the third column is (1, 0, 0).
    const Mat3 side{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
    struct Case {
        double z;
        double x; // origin = z times the third column
    };
    // A height of 1e-6 must come out as exactly the plane through the origin: tiny heights are
    // dropped, while 4 and -2.5 are kept with their sign.
    const Case cases[] = {{4, 4}, {-2.5, -2.5}, {1e-6, 0}, {0, 0}};
    for (const Case& c : cases) {
        const int id = add(GCO_DIMENSION2, horizontal(a, b, 10, side, c.z));
        const tag_t before = wcs();
        const int csys = count_of(UF_coordinate_system_type);
        const int matrices = count_of(NX_matrix_type);
        nx_journal_clear();
        tag_t tag = NULL_TAG;
        // The return code is left open on purpose of the geometry: both points lie on the model X
        // axis, which is this plane's normal, so they coincide in the plane and cannot measure 10
        // there. Just the coordinate system is under test.
        messages([&] { write(id, &tag); });
        // Starting from 9 keeps an origin that was never filled in from passing as zero.
        double origin[3] = {9, 9, 9};
        ASSERT_TRUE(csys_origin(origin)) << c.z;
        EXPECT_NEAR(origin[0], c.x, TOL) << c.z;
        EXPECT_NEAR(origin[1], 0, TOL) << c.z;
        EXPECT_NEAR(origin[2], 0, TOL) << c.z;
        expect_session_as_before(before, csys, matrices, std::to_string(c.z));
    }
}

// One fault hits the asking of the WCS, the other its setting. In the second, the text's
// coordinate system can already exist, so the object counts show whether the early exit still
// removes it.
TEST_F(ModelDimension, WcsFailuresEndTheCallAndLeaveNothingBehind)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    struct Case {
        const char* faults;
        std::string message;
    };
    const Case cases[] = {
        {"UF_CSYS_ask_wcs=ifail:947004@1", "Error 947004 asking WCS - "},
        {"UF_CSYS_set_wcs=ifail:947004@1", "Error 947004 setting WCS - "},
    };
    for (const Case& c : cases) {
        const int id = add(GCO_DIMENSION2, horizontal(a, b, 10, identity()));
        const tag_t before = wcs();
        const int csys = count_of(UF_coordinate_system_type);
        const int matrices = count_of(NX_matrix_type);
        run_status.write_status = 0;
        // Injected after the snapshot, so that wcs() above does not run into the fault meant for
        // the writer.
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        tag_t tag = 99;
        const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
        // The faults must be cleared before expect_session_as_before(), which asks for the WCS
        // again.
        nx_clear_faults();
        EXPECT_TRUE(has(text, c.message)) << text;
        EXPECT_EQ(tag, NULL_TAG);
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
        expect_session_as_before(before, csys, matrices, c.faults);
    }
}

TEST_F(ModelDimension, WithoutValuesTheDatumsAndDimensionDisagree)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    GCO_Dimension2* d = horizontal(a, b, 10, identity());
    // The text, datums and geometry still agree on 10; the missing value count alone causes the
    // refusal.
    d->nvals = 0;
    const int id = add(GCO_DIMENSION2, d);
    // This switch brings the Begin and End lines, and the End line carries the return code in
    // brackets. Tests below use it to pin the number behind a named code.
    nx_write_settings.dev_debug = 1;
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
    EXPECT_TRUE(has(text, "DEBG : Begin create_3d_associative_dimension2_ug\n")) << text;
    EXPECT_TRUE(has(text, "Error - Datum/Dimension inconsistency for UG dimension " +
                              std::to_string(id) + "\n"))
        << text;
    EXPECT_TRUE(has(text, "DEBG : End create_3d_associative_dimension2_ug [-1]\n")) << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

// Both datum ids resolve to NX objects here, so the failure comes from the datum's type and not
// from the lookup.
TEST_F(ModelDimension, TheDatumsOfAnUnknownTypeFailTheWrite)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    GCO_Dimension2* d = horizontal(a, b, 10, identity());
    d->datum[1]->type = 0;
    const int id = add(GCO_DIMENSION2, d);
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
    EXPECT_TRUE(has(text, "Error - Datum type UNKNOWN for UG dimension " + std::to_string(id)))
        << text;
    EXPECT_EQ(tag, NULL_TAG);
}

// ---- dimensions made, checked and kept or deleted

class ModelDimensionMade : public ModelDimension {
protected:
    // A radius or diameter dimension of the sub-type on the circle slot, its text at (x, y).
    GCO_Dimension2* radial(int circle, int sub_type, double value, double x, double y)
    {
        // The builder wants two datum ids, so the circle is given twice and the record then cut
        // down to one datum, the circle itself with no particular point on it.
        GCO_Dimension2* d = dimension(DIM2_RADIAL, sub_type, circle, circle, value, x, y);
        keep_datums(d, 1);
        d->datum[0]->type = DATUM_ARC;
        d->datum[0]->dim_point = DATUM_NO_POINT;
        return d;
    }
};

// The good case: both points and the value agree on 10. Beyond the return code and sub-type, it
// checks the order of the NX calls from the journal.
TEST_F(ModelDimensionMade, AHorizontalDimensionBetweenTwoPointsIsMadeInTheTextsPlane)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    const int id = add(GCO_DIMENSION2, horizontal(a, b, 10, identity()));
    const tag_t before = wcs();
    const int csys = count_of(UF_coordinate_system_type);
    const int matrices = count_of(NX_matrix_type);
    nx_journal_clear();
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), 0) << text; });
    ASSERT_NE(tag, NULL_TAG) << text;
    EXPECT_EQ(subtype_of(tag), UF_dim_horizontal_subtype);
    EXPECT_TRUE(has(text, "UC6401 for " + std::to_string(tag) + " - return code 0\n")) << text;
    EXPECT_EQ(dimensions(), 1);
    expect_session_as_before(before, csys, matrices, "made");
    // Made while the text's plane was the WCS, freed of its view afterwards, the WCS then back.
    const std::string journal = nx_journal_text();
    const size_t set = journal.find("UF_CSYS_set_wcs(");
    const size_t made = journal.find("UF_DRF_create_horizontal_dim(");
    const size_t freed = journal.find("uc6401(");
    // The search from one past the first hit finds the second set call, the one that gives the
    // caller's WCS back.
    const size_t restored = journal.find("UF_CSYS_set_wcs(", set + 1);
    // A failed find returns the largest size_t, which would let "set before made" pass, so the
    // create call must be shown to exist first.
    ASSERT_NE(made, std::string::npos) << journal;
    EXPECT_LT(set, made);
    EXPECT_LT(made, freed);
    EXPECT_LT(freed, restored);
    // Needed for the same reason: "freed before restored" also holds when the second set call is
    // missing. A missing uc6401 call needs no check, as the comparison just above would then fail.
    EXPECT_NE(restored, std::string::npos);
}

// A feature control frame around the value text: the call writes its regrouped copy, whose
// framed texts go onto the dimension, the record left as it was; without a resolved frame no copy
// is made and the plain path sets the texts, reclassifying the record itself.
TEST_F(ModelDimensionMade, FramedTextsOfManyFrameLinesAreWrittenFromTheRegroupedCopy)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    setenv("KWL_DEBUG", "1", 1);
    read_nx_write_environment();
    int made = 0;
    for (bool open_left_edge : {false, true}) {
        SCOPED_TRACE(open_left_edge);
        const int id = add(GCO_DIMENSION2, horizontal(a, b, 10, identity()));
        frame_analysis_test::add_feature_control_frame(record(id), open_left_edge);
        // This points at the stored record, while the copy below is a snapshot taken before the
        // write. Comparing the two afterwards shows whether the writer changed its input.
        GCO_Dimension2* own = record(id);
        GCO_Dimension2* given = copy_dimension2(&own);
        tag_t tag = 99;
        const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
        EXPECT_EQ(has(text, "<DEBUG> - Copy of dim after frame adjust\n"), !open_left_edge) << text;
        EXPECT_EQ(has(text, "Warning - unable to determine 1st frame separator\n"), open_left_edge);
        ASSERT_NE(tag, NULL_TAG);
        // The dimension of the first pass stays in the session, so the expected count goes 1, then
        // 2.
        EXPECT_EQ(dimensions(), ++made);
        if (!open_left_edge) {
            EXPECT_TRUE(dimension2_equal(own, given));
        }
        std::vector<Nx_Appended_Text> entries;
        ASSERT_EQ(nx_ask_appended_text(tag, &entries), 0);
        EXPECT_FALSE(entries.empty());
        // The snapshot belongs to the test and has to be freed here; the slot keeps the record.
        free_dimension2(&given);
    }
    // The environment belongs to the whole process, so the switch is taken back and read again, or
    // later tests would run with debug on.
    unsetenv("KWL_DEBUG");
    read_nx_write_environment();
}

// The points are 10 apart while the value and its text both say 12, so no choice of datum objects
// can match. The count of 0 shows that nothing made on the way is left behind.
TEST_F(ModelDimensionMade, AValueNoCycleGivesLeavesNoDimension)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    const int id = add(GCO_DIMENSION2, horizontal(a, b, 12, identity()));
    set_value_text(record(id), "12");
    run_status.write_status = 0;
    tag_t tag = 99;
    const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_EQ(dimensions(), 0);
    EXPECT_TRUE(has(text, "<DIM_INFO> - Error - Cannot create UG dimension - return code -1  \n"))
        << text;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

// In both records the value and the geometry agree and the text alone is off by 0.1. A linear
// dimension is kept with code 0, while the diameter gives DIM_ASSOC_REFUSED, shown as -2 in the
// trace.
TEST_F(ModelDimensionMade, ARoundingDifferenceKeepsALinearDimensionAndDeletesAnyOther)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    const int linear = add(GCO_DIMENSION2, horizontal(a, b, 10, identity()));
    set_value_text(record(linear), "9.9");
    tag_t tag = NULL_TAG;
    std::string text = messages([&] { EXPECT_EQ(write(linear, &tag), 0); });
    EXPECT_NE(tag, NULL_TAG) << text;
    EXPECT_EQ(dimensions(), 1);

    // A diameter of 10 on the circle of radius 5, its text 9.9: deleted, and the call says why.
    const int circle = written_arc(5);
    const int diameter = add(GCO_DIMENSION2, radial(circle, DIM2_DIAMETER_OUTER, 10, 8, 1));
    set_value_text(record(diameter), "9.9");
    nx_write_settings.dev_debug = 1;
    tag = 99;
    text = messages([&] { EXPECT_EQ(write(diameter, &tag), DIM_ASSOC_REFUSED); });
    EXPECT_EQ(tag, NULL_TAG);
    // The one dimension left is the linear one made above; the diameter added nothing.
    EXPECT_EQ(dimensions(), 1);
    EXPECT_TRUE(has(text, "DEBG : End create_3d_associative_dimension2_ug [-2]\n")) << text;
    // A refusal for rounding is reported by its code, without the general creation error that a
    // plain -1 brings.
    EXPECT_FALSE(has(text, "Cannot create UG dimension")) << text;
}

// With a single line as datum, the writer has to supply both measuring points itself. The
// dimension ends up with two objects carrying the same tag, told apart by their modifiers: first
// end and last end.
TEST_F(ModelDimensionMade, OneDatumMeasuresBetweenTheTwoEndsOfItsElement)
{
    const int line = written_line(0, 0, 10, 0);
    GCO_Dimension2* d = horizontal(line, line, 10, identity());
    d->sub_type = DIM2_LINEAR_POINT_TO_POINT;
    keep_datums(d, 1);
    d->datum[0]->type = DATUM_LINE;
    // No particular end is named, so the choice of the two ends is left to the writer.
    d->datum[0]->dim_point = 0;
    const int id = add(GCO_DIMENSION2, d);
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
    ASSERT_NE(tag, NULL_TAG) << text;
    int n = 0;
    UF_DRF_object_p_t objects = nullptr;
    ASSERT_EQ(nx_ask_dimension_objects(tag, &n, &objects), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(objects[0].object_tag, objects[1].object_tag);
    EXPECT_EQ(objects[0].object_assoc_modifier, NX_DRF_END_FIRST);
    EXPECT_EQ(objects[1].object_assoc_modifier, NX_DRF_END_LAST);
    // The object array comes from NX and is released with UF_free, not with free or delete.
    UF_free(objects);
}

TEST_F(ModelDimensionMade, APerpendicularDimensionRefusedForItsFirstObjectOnEveryCycleGivesMinus3)
{
    // Oblique angles: a parallel / length dimension is made perpendicular, which a point cannot
    // start.
    const int a = written_point(0, 0, 0), b = written_point(10, 5, 0);
    // The length is sqrt(10*10 + 5*5) = 11.18, so the value fits the points and is not the cause
    // of the failure.
    GCO_Dimension2* d = horizontal(a, b, 11.18, identity());
    d->sub_type = DIM2_LINEAR_PARALLEL;
    // 30 against 0 is the pair of differing angles that turns the parallel dimension into a
    // perpendicular one.
    d->dim_angle = 30;
    d->proj_angle = 0;
    const int id = add(GCO_DIMENSION2, d);
    nx_write_settings.dev_debug = 1;
    tag_t tag = NULL_TAG;
    const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), DIM_ASSOC_NO_LINEAR); });
    EXPECT_TRUE(has(text, "Invalid first Object (Tag ")) << text;
    EXPECT_TRUE(has(text, "DEBG : End create_3d_associative_dimension2_ug [-3]\n")) << text;
    EXPECT_EQ(dimensions(), 0);
}

// The value 5 fits the radius in each case, so the angle of the text decides alone. Offsets of 5
// and -25 degrees from the default direction are kept; 40 and 180 lead to -1 and the dimension is
// deleted.
TEST_F(ModelDimensionMade, ARadiusTextOnTheFarSideOfItsDefaultIsDeleted)
{
    const int circle = written_arc(5);
    double b = 0;
    // The default direction is asked from NX and not written into the test, so the cases hold
    // whatever the preference is.
    ASSERT_EQ(get_text_angle_pref_ug(NULL_TAG, &b), 0);
    struct Case {
        double degrees; // the text's direction from the centre, from the default's
        int result;
    };
    const Case cases[] = {{5, 0}, {-25, 0}, {180, -1}, {40, -1}};
    for (const Case& c : cases) {
        // Converted to radians for cos and sin. The text stands 10 from the centre, outside the
        // circle of radius 5.
        const double a = (b + c.degrees) * std::numbers::pi / 180;
        const int id = add(GCO_DIMENSION2, radial(circle, DIM2_RADIAL_OUTER, 5, 10 * std::cos(a),
                                                  10 * std::sin(a)));
        // Kept dimensions pile up over the loop, so each case is judged by its change: one more
        // when kept, none when deleted.
        const int before = dimensions();
        tag_t tag = NULL_TAG;
        const std::string text =
            messages([&] { EXPECT_EQ(write(id, &tag), c.result) << c.degrees; });
        EXPECT_EQ(dimensions(), before + (c.result == 0 ? 1 : 0)) << c.degrees << "\n" << text;
        if (c.result != 0) {
            EXPECT_TRUE(has(text, "<DIM_INFO> - Warning - radial dim text angle '")) << text;
        }
    }
}

TEST_F(ModelDimensionMade, TheTracesComeWithTheirSwitches)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    struct Case {
        bool debug, diags;
    };
    // The middle case has debug on and the diagnostics off, which shows that the drafting
    // parameter listings follow their own switch and not KWL_DEBUG.
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        if (c.debug)
            setenv("KWL_DEBUG", "1", 1);
        else
            unsetenv("KWL_DEBUG");
        read_nx_write_environment();
        nx_write_settings.dim_diags = c.diags ? NX_DIM_DIAGS_ON : 0;
        const int id = add(GCO_DIMENSION2, horizontal(a, b, 10, identity()));
        tag_t tag = NULL_TAG;
        const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), 0); });
        const std::string debug_lines[] = {
            "<DIM_INFO> : ug_text_pos = 0\n",
            "<DIM_INFO> - Dim origin = (4.000000 2.000000 0.000000)\n",
            "<DATUM INFO> - object.object_tag = " + std::to_string(slot(a).tg_id) + "\n",
            "<DIM_INFO> - Datum objects - cycle_num = 0\n",
            "<DIM_INFO> - return code 0 from check_created_dim\n",
        };
        // Checked both ways: each line must appear with debug on and be absent with it off.
        for (const std::string& line : debug_lines) EXPECT_EQ(has(text, line), c.debug) << line;
        EXPECT_EQ(has(text, "<DIM_INFO> - new drafting parameters :-\n"), c.diags) << text;
        EXPECT_EQ(has(text, "<DIM_INFO> - drafting parameters of created dimension :-\n"), c.diags)
            << text;
    }
}

TEST_F(ModelDimensionMade, ALayerWidthMapSetsTheDimensionWidthFirst)
{
    const int a = written_point(0, 0, 0), b = written_point(10, 0, 0);
    for (const bool mapped : {false, true}) {
        nx_mapping_tables.layer_width_on = mapped;
        // Entered in both passes, so the table's on/off switch makes the difference and not the
        // content. The index is the layer, the entry its width.
        nx_mapping_tables.layer_width[1] = 2; // the dimension's layer
        const int id = add(GCO_DIMENSION2, horizontal(a, b, 10, identity()));
        // Without this the second pass could find calls journalled by the first.
        nx_journal_clear();
        tag_t tag = NULL_TAG;
        messages([&] { EXPECT_EQ(write(id, &tag), 0); });
        const std::string journal = nx_journal_text();
        const size_t width = journal.find("UF_OBJ_set_cre_width(");
        EXPECT_EQ(width != std::string::npos, mapped);
        if (mapped) {
            // The creation width applies to objects made after it is set, so a call following the
            // create would leave this dimension with the old width.
            EXPECT_LT(width, journal.find("UF_DRF_create_horizontal_dim("));
        }
    }
}

TEST_F(ModelDimensionMade, ARadiusNxRefusesIsTracedWithItsObjectUnderDebug)
{
    // The datum is a circle, its NX object a line: NX refuses the radius.
    const int circle = written_arc(5);
    UF_CURVE_line_s l;
    l.end_point[0] = 5;
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    // Replaces the NX tag behind the slot. The record still describes a circle, so the writer asks
    // for a radius and NX itself finds the line.
    slot(circle).tg_id = static_cast<int32_t>(line);
    setenv("KWL_DEBUG", "1", 1);
    read_nx_write_environment();
    const int id = add(GCO_DIMENSION2, radial(circle, DIM2_RADIAL_OUTER, 5, 10, 1));
    // Overrides the DATUM_NO_POINT that radial() set, directly in the stored record.
    record(id)->datum[0]->dim_point = DATUM_END_1;
    tag_t tag = 99;
    const std::string text = messages([&] { EXPECT_EQ(write(id, &tag), -1); });
    EXPECT_EQ(tag, NULL_TAG);
    EXPECT_TRUE(has(text, "<DIM_INFO> - UF_DRF_create_radius_dim failed, rc = " +
                              std::to_string(NX_status_wrong_type) + "\n"))
        << text;
    EXPECT_TRUE(has(text, "<DIM_INFO> - object[0] - type = " + std::to_string(UF_line_type) +
                              ", subtype = "))
        << text;
    EXPECT_FALSE(has(text, "Retry with object_tag")) << text; // no solid edge
    // The message quotes NX's own status, although the call returns -1 to its caller.
    EXPECT_TRUE(has(text, "<DIM_INFO> - Error - Cannot create UG dimension - return code " +
                              std::to_string(NX_status_wrong_type)))
        << text;
    EXPECT_EQ(dimensions(), 0);
}

// ---- the placement from the texts

class TextOrigin : public ::testing::Test {
protected:
    // Tests may free d_ and build a new record in its place; whichever is held at the end is freed
    // here.
    void TearDown() override { free_dimension2(&d_); }

    // Adds a text with one sub-text to d_ and returns a pointer that d_ still owns. The order of
    // the calls is the order of the texts, which matters where the first or last one counts. An
    // empty code list gives a sub-text with an empty string.
    Gco_char_block2* text(int type, double x, double y,
                          std::initializer_list<int32_t> codes = {'1'}, double height = 2)
    {
        Gco_char_block2* t = add_block(d_, x, y, 0);
        t->text_type = type;
        add_subtext(t, codes)->params.height = height;
        return t;
    }

    void place(double* x, double* y)
    {
        // The first text's position is the starting point, so at least one text must have been
        // added. It is taken afresh on each call, so repeated calls in a test do not build on one
        // another.
        double origin[3] = {d_->text[0]->origin.x, d_->text[0]->origin.y, 0};
        EXPECT_EQ(get_dim2_text_origin(d_, origin), 0);
        *x = origin[0];
        *y = origin[1];
        EXPECT_EQ(origin[2], 0);
    }

    GCO_Dimension2* d_ = create_dimension2(GCO_DIM2_LINEAR_STYLED);
};

// x and y are settled apart: x from the value text at (30, 6), y from the lowest row, 5, so the
// result is a point where no text stands. The before text at (25, 40) then changes x alone.
TEST_F(TextOrigin, TheLastValueTextPlacesAndBeforeTextsAndSymbolsPullLeft)
{
    text(TEXT_KIND_PREFIX, 1, 5);
    text(TEXT_KIND_VALUE, 20, 5);
    text(TEXT_KIND_VALUE, 30, 6);
    double x = 0, y = 0;
    place(&x, &y);
    EXPECT_EQ(x, 30); // the last value text; the prefix shows no symbol
    EXPECT_EQ(y, 5);  // the lowest text's row
    text(TEXT_KIND_BEFORE, 25, 40);
    place(&x, &y);
    EXPECT_EQ(x, 25); // a before text wherever it stands
    EXPECT_EQ(y, 5);
}

TEST_F(TextOrigin, ALeadingDiameterOrHoleSymbolOnTheRowMovesTheOriginToIt)
{
    struct Case {
        int code;
        double y;
        double x;
    };
    // The value text is at (20, 6). Symbols at 6.05 and 5.95 still count as on its row and move x
    // to 12; one at 6.2 does not, and x stays 20.
    const Case cases[] = {
        {ZID_CHAR_DIAMETER, 6.05, 12}, {133, 6, 12}, {137, 5.95, 12}, {'M', 6, 20}, // no symbol
        {ZID_CHAR_DIAMETER, 6.2, 20},                                               // another row
    };
    for (const Case& c : cases) {
        free_dimension2(&d_);
        d_ = create_dimension2(GCO_DIM2_LINEAR_STYLED);
        text(TEXT_KIND_VALUE, 20, 6);
        // The code under test comes first and '5' follows, since it is the leading character that
        // makes the prefix a symbol.
        text(TEXT_KIND_PREFIX, 12, c.y, {c.code, '5'});
        double x = 0, y = 0;
        place(&x, &y);
        EXPECT_EQ(x, c.x) << c.code << " at " << c.y;
    }
}

TEST_F(TextOrigin, TheOriginDropsToTheLowestTextAndBelowAFrameOrABasicBox)
{
    text(TEXT_KIND_VALUE, 20, 6, {'1'}, 3);
    Gco_char_block2* low = text(TEXT_KIND_LOWER_TOL, 25, 4, {'1'}, 1);
    double x = 0, y = 0;
    place(&x, &y);
    EXPECT_EQ(y, 4);
    // A framed sub-text reaches half its height lower.
    low->stxt[0]->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
    place(&x, &y);
    EXPECT_EQ(y, 3.5);
    // A basic value: half the first text's height below the value text, no other text counts.
    d_->appearance->first_value->tolerance_type = TOL_TYPE_BASIC;
    place(&x, &y);
    EXPECT_EQ(y, 4.5);
    EXPECT_EQ(x, 20);
}

// Both prefixes stand on the value's row and to its left, at 10 and 11, where a symbol would pull
// the origin. One has no sub-text and the other no characters, so x must stay 20.
TEST_F(TextOrigin, TextsWithoutSubTextsOrStringsAreNoSymbols)
{
    text(TEXT_KIND_VALUE, 20, 6);
    Gco_char_block2* empty = add_block(d_, 10, 6, 0);
    empty->text_type = TEXT_KIND_PREFIX;
    Gco_char_block2* blank = text(TEXT_KIND_PREFIX, 11, 6, {});
    double x = 0, y = 0;
    place(&x, &y);
    EXPECT_EQ(x, 20);
    // Confirms the setup: the string exists but is empty, so this really is the case of no first
    // character.
    EXPECT_EQ(blank->stxt[0]->string->nchars, 0);
    // A basic value whose first text has no sub-text keeps its row.
    free_dimension2(&d_);
    d_ = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    // Without a sub-text there is no height to halve, so the basic value leaves the origin on row
    // 4.
    add_block(d_, 3, 4, 0)->text_type = TEXT_KIND_VALUE;
    d_->appearance->first_value->tolerance_type = TOL_TYPE_BASIC;
    place(&x, &y);
    EXPECT_EQ(y, 4);
}

} // namespace
