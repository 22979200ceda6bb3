// The profile sketch: named from the run's counter past names the part already holds, placed on
// the squared plane at its origin, and the session (WCS, temporary coordinate system, open
// sketch) put back on every path, a failure still returned.
#include <cstring>
#include <string>
#include <vector>

#include "nx/write/features/profile_sketch.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_session.h"
#include "runtime/settings.h"
#include "tests/nx/write/features/analytic_primitives_test_support.h"

namespace {

using creators_test::Creators_Test;
using creators_test::has;
using creators_test::occurrences;

// A status NX has a text for, injected into a call.
constexpr int kInjected = 947004;

class Profile_Sketch : public Creators_Test {
protected:
    void SetUp() override
    {
        Creators_Test::SetUp();
        profile_sketch_names = Profile_Sketch_Names{};
    }

    tag_t line(double x0, double y0, double x1, double y1, double z = 0)
    {
        UF_CURVE_line_t l;
        l.start_point[0] = x0;
        l.start_point[1] = y0;
        l.start_point[2] = z;
        l.end_point[0] = x1;
        l.end_point[1] = y1;
        l.end_point[2] = z;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    static std::string name_of(tag_t object)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(object, name);
        return name;
    }

    static std::vector<tag_t> members_of(tag_t sketch)
    {
        int n = 0;
        tag_t* m = nullptr;
        EXPECT_EQ(nx_sketch_members(sketch, &n, &m), 0);
        std::vector<tag_t> out(m, m + n);
        UF_free(m);
        return out;
    }

    // No sketch is left current: ending one finds none.
    static bool no_sketch_open()
    {
        return UF_SKET_terminate_sketch() == NX_status_no_active_sketch;
    }

    const double xy_plane_[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
};

TEST_F(Profile_Sketch, TwoProfilesAreNumberedOneAndTwoWithTheirCurves)
{
    const tag_t wcs_before = wcs();
    const int csys_before = count_of(UF_coordinate_system_type);
    const tag_t first[2] = {line(0, 0, 10, 0), line(10, 0, 10, 5)};
    const tag_t second[1] = {line(0, 0, 0, 7)};
    tag_t a = NULL_TAG, b = NULL_TAG;
    ASSERT_EQ(create_profile_sketch_ug(first, 2, xy_plane_, &a), 0);
    ASSERT_EQ(create_profile_sketch_ug(second, 1, xy_plane_, &b), 0);
    EXPECT_EQ(type_of(a), UF_sketch_type);
    EXPECT_EQ(name_of(a), "SKETCH_1");
    EXPECT_EQ(name_of(b), "SKETCH_2");
    EXPECT_EQ(members_of(a), (std::vector<tag_t>{first[0], first[1]}));
    EXPECT_EQ(members_of(b), (std::vector<tag_t>{second[0]}));
    // The session as it was: the same WCS, no coordinate system left, no sketch open.
    EXPECT_EQ(wcs(), wcs_before);
    EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before);
    EXPECT_TRUE(no_sketch_open());
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Profile_Sketch, ANameAPartSketchHoldsIsPassedOver)
{
    // A sketch written from the model under the name the counter gives next.
    char held[UF_OBJ_NAME_BUFSIZE] = "SKETCH_1";
    tag_t model = NULL_TAG;
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    tag_t objects[2] = {NULL_TAG, NULL_TAG};
    int references[2] = {0, 0};
    ASSERT_EQ(UF_SKET_initialize_sketch(held, &model), 0);
    ASSERT_EQ(UF_SKET_create_sketch(held, UF_SKET_ON_MATRIX, matrix, objects, references,
                                    NX_SKET_PLANE_REVERSED, &model),
              0);
    ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
    EXPECT_TRUE(sketch_name_in_use("SKETCH_1"));
    EXPECT_FALSE(sketch_name_in_use("SKETCH_2"));

    const tag_t curve = line(0, 0, 5, 5);
    tag_t profile = NULL_TAG;
    ASSERT_EQ(create_profile_sketch_ug(&curve, 1, xy_plane_, &profile), 0);
    EXPECT_NE(profile, model);
    EXPECT_EQ(name_of(profile), "SKETCH_2");
    EXPECT_TRUE(members_of(model).empty()) << "the model's sketch is not reopened";
    EXPECT_EQ(profile_sketch_names.last, 2);
}

// Each failing call: what it returns, whether it fails the write, the context reported and what
// of the session stays changed (the coordinate system while it is still the WCS or could not be
// deleted, a sketch that could not be ended).
TEST_F(Profile_Sketch, EveryFailurePutsTheSessionBackAndIsReturned)
{
    struct Case {
        const char* fault;
        const char* text;
        int result;
        int write_status;
        int csys_left;
        bool wcs_back;
        bool sketch_closed;
    };
    const Case cases[] = {
        {"UF_MTX3_initialize", "ERROR : UF_MTX3_initialize - ", -1, 0, 0, true, true},
        {"UF_CSYS_create_csys", "Error 947004 creating CSYS - ", -1, 1, 0, true, true},
        {"UF_CSYS_ask_wcs", "ERROR : UF_CSYS_ask_wcs - ", -1, 1, 0, true, true},
        {"UF_CSYS_set_wcs", "ERROR : UF_CSYS_set_wcs - ", -1, 1, 0, true, true},
        {"UF_SKET_initialize_sketch", "ERROR : calling UF_SKET_initialize_sket - ", -1, 0, 0, true,
         true},
        {"UF_SKET_create_sketch", "ERROR : calling UF_SKET_create_sketch - ", -1, 1, 0, true, true},
        {"UF_SKET_add_objects", "ERROR : calling UF_SKET_add_objects - ", -1, 1, 0, true, true},
        // The status only traces: the sketch is made.
        {"UF_SKET_ask_sketch_status", "ERROR : calling UF_SKET_ask_sketch_status - ", 0, 0, 0, true,
         true},
        {"UF_SKET_terminate_sketch", "ERROR : terminating sketch - ", -1, 1, 0, true, false},
        {"UF_OBJ_delete_object", "ERROR : deleting temporary coordinate system - ", -1, 1, 1, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        run_status.write_status = 0;
        const tag_t wcs_before = wcs();
        const int csys_before = count_of(UF_coordinate_system_type);
        const tag_t curve = line(0, 0, 5, 0);
        const std::string fault =
            std::string(c.fault) + "=ifail:" + std::to_string(kInjected) + "@1";
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        tag_t sketch = 99;
        const std::string out = messages(
            [&] { EXPECT_EQ(create_profile_sketch_ug(&curve, 1, xy_plane_, &sketch), c.result); });
        nx_inject_faults("");
        EXPECT_TRUE(has(out, c.text)) << out;
        EXPECT_EQ(sketch != NULL_TAG, c.result == 0);
        EXPECT_EQ(run_status.write_status, c.write_status);
        EXPECT_EQ(wcs() == wcs_before, c.wcs_back);
        EXPECT_EQ(count_of(UF_coordinate_system_type) - csys_before, c.csys_left);
        EXPECT_EQ(no_sketch_open(), c.sketch_closed);
    }
}

TEST_F(Profile_Sketch, AWcsThatCannotBePutBackKeepsItsCoordinateSystem)
{
    // The second set_wcs is the restore: NX would not delete the WCS, so it is not tried.
    const tag_t wcs_before = wcs();
    const int csys_before = count_of(UF_coordinate_system_type);
    const tag_t curve = line(0, 0, 5, 0);
    ASSERT_EQ(nx_inject_faults("UF_CSYS_set_wcs=ifail:947004@2"), 0);
    tag_t sketch = NULL_TAG;
    const std::string out =
        messages([&] { EXPECT_EQ(create_profile_sketch_ug(&curve, 1, xy_plane_, &sketch), -1); });
    nx_inject_faults("");
    EXPECT_TRUE(has(out, "ERROR : resetting WCSYS 'UF_CSYS_set_wcs' - ")) << out;
    EXPECT_FALSE(has(out, "deleting temporary coordinate system")) << out;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_NE(wcs(), wcs_before);
    EXPECT_EQ(count_of(UF_coordinate_system_type), csys_before + 1);
    EXPECT_TRUE(no_sketch_open());
}

TEST_F(Profile_Sketch, ALeaningPlaneIsSquaredAndPlacedAtItsOwnOrigin)
{
    nx_write_settings.feat_diags = 1;
    // The y axis leans 45 degrees towards x; the placement keeps x and squares y to it.
    const double plane[9] = {1, 2, 3, 2, 0, 0, 1, 1, 0};
    const tag_t curve = line(1, 2, 6, 2, 3);
    tag_t sketch = NULL_TAG;
    const std::string out =
        messages([&] { ASSERT_EQ(create_profile_sketch_ug(&curve, 1, plane, &sketch), 0); });
    EXPECT_TRUE(has(out, "<FEAT> : Sketch matrix : 1.000000 0.000000 0.000000\n"
                         "<FEAT> : Sketch matrix : 0.000000 1.000000 0.000000\n"
                         "<FEAT> : Sketch matrix : 1.000000 2.000000 3.000000\n"))
        << out;
    EXPECT_TRUE(has(out, "<FEAT> : sketch 'SKETCH_1' created OK, tag ")) << out;
    EXPECT_TRUE(has(out, "<FEAT> : 1 objects added to sketch\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> : sketch_status = ")) << out;
}

TEST_F(Profile_Sketch, NoCurvesMakeNoSketch)
{
    const tag_t curve = line(0, 0, 1, 0);
    tag_t sketch = 99;
    const std::string out = messages([&] {
        EXPECT_EQ(create_profile_sketch_ug(nullptr, 1, xy_plane_, &sketch), -1);
        EXPECT_EQ(create_profile_sketch_ug(&curve, 0, xy_plane_, &sketch), -1);
        EXPECT_EQ(create_profile_sketch_ug(&curve, 1, nullptr, &sketch), -1);
    });
    EXPECT_EQ(occurrences(out, "Error creating profile sketch - no curves\n"), 3) << out;
    EXPECT_EQ(sketch, NULL_TAG);
    EXPECT_EQ(count_of(UF_sketch_type), 0);
    EXPECT_EQ(profile_sketch_names.last, 0);
}

} // namespace
