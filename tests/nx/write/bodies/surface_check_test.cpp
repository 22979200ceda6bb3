// The surface check of imported bodies against the ZID cube's check points: a clean body's box,
// a split face whose points pass on either piece, the error rows (sorted by face, one per text),
// the tolerance settled once per run (millimetres, inches, the variable), plotting, failures.
#include "nx/write/bodies/face_tracking.h"
#include "nx/write/bodies/surface_check.h"
#include "nx/write/settings/nx_write_environment.h"
#include "tests/nx/write/bodies/body_stage_test_support.h"

namespace {

using body_test::Body_Test;
using body_test::has;

constexpr const char* OK_LINE = "Surface Checking OK for body '";

class Surface_Check : public Body_Test {
protected:
    void TearDown() override
    {
        for (const char* v : {"KWL_SURF_CHCK_TOL", "KWL_CREATE_ERR_PTS", "KWL_CREATE_FACET_PTS"})
            unsetenv(v);
        Body_Test::TearDown();
    }
    void point(int face, double x, double y, double z)
    {
        const double p[3] = {x, y, z}, uv[2] = {0, 0};
        ASSERT_EQ(add_facet_point_attribute(slots(), face, p, uv), 0);
    }
    // A labelled, tracked cube body of side 10 with a check point in the middle of each face.
    tag_t tracked_cube()
    {
        const tag_t body = cube_body();
        label_body(body);
        point(zid_face_at({5, 5, 0}), 5, 5, 0);
        point(zid_face_at({5, 5, 10}), 5, 5, 10);
        point(zid_face_at({0, 5, 5}), 0, 5, 5);
        point(zid_face_at({10, 5, 5}), 10, 5, 5);
        point(zid_face_at({5, 0, 5}), 5, 0, 5);
        point(zid_face_at({5, 10, 5}), 5, 10, 5);
        EXPECT_EQ(track_body_faces_edges_ug(body, he_id_type(), 0, slots(), lowest(), highest()),
                  0);
        return body;
    }
    std::string check(tag_t body, int* rc)
    {
        return messages([&] { *rc = check_body_surfaces_ug(body, slots(), 0, count()); });
    }
};

TEST_F(Surface_Check, CleanBodyGivesTheOkBoxAndTheOptionsBoxOncePerRun)
{
    new_part();
    const tag_t body = tracked_cube();
    UF_OBJ_set_name(body, "CUBE");
    int rc = -1;
    const std::string first = check(body, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(has(first, "<CHCK>+----------------------Surface Checking Options-------------"))
        << first;
    EXPECT_TRUE(has(first, "<CHCK>|                  Surface Checking OK for body '      CUBE'"
                           "     |\n"))
        << first;
    EXPECT_FALSE(has(first, "Surface Checking Errors")) << first;
    EXPECT_FALSE(has(first, "no matching gco face")) << first;
    const std::string second = check(body, &rc);
    EXPECT_FALSE(has(second, "Surface Checking Options")) << second;
    EXPECT_TRUE(has(second, OK_LINE)) << second;
}

// One ZID face made two NX faces of two blocks whose tops lie at z = 10 and z = 12: the face's
// points on either piece pass, from either body, because both pieces are measured (also when
// the piece met first is the one in the split list).
TEST_F(Surface_Check, SplitFacePointsPassOnEitherPiece)
{
    new_part();
    const tag_t left = block_body(0, 0, 0, 5, 10, 10), right = block_body(5, 0, 0, 5, 10, 12);
    auto top_of = [&](tag_t body, double z) {
        for (tag_t f : entities(body, true))
            if (std::fabs(face_middle(f)[2] - z) < 1e-9) return f;
        return NULL_TAG;
    };
    const tag_t a = top_of(left, 10), b = top_of(right, 12);
    const int top = zid_face_at({5, 5, 10});
    point(top, 2, 5, 10);
    point(top, 8, 5, 12);
    slots()[top].tg_id = static_cast<int32_t>(a);
    ASSERT_EQ(add_face_split_tag(slots(), top, static_cast<int>(b)), 0);
    int id = -1, n = 0;
    tag_t* tags = nullptr;
    ASSERT_TRUE(find_gco_face_of_tag(slots(), lowest(), highest(), b, &id, &n, &tags));
    EXPECT_EQ(id, top);
    // Through the split list: the pieces in it, then the piece the slot links (the tag is
    // among the former already).
    ASSERT_EQ(n, 2);
    EXPECT_EQ(tags[0], b);
    EXPECT_EQ(tags[1], a);
    std::free(tags);
    for (tag_t body : {left, right}) {
        int rc = -1;
        const std::string log = check(body, &rc);
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(has(log, OK_LINE)) << log;
        EXPECT_FALSE(has(log, "Surface Checking Errors")) << log;
    }
    // Measured against the left piece alone, the right piece's point fails: 3.6 to the nearest
    // place (the piece's edge), 2 along the surface's normal there.
    Surface_Check_Rows rows;
    int failed = 0;
    messages([&] { EXPECT_EQ(check_face_points_ug(slots(), top, 1, &a, a, &failed, &rows), 1); });
    EXPECT_EQ(failed, 1);
    ASSERT_EQ(rows.count, 1);
    EXPECT_STREQ(rows.texts[0], "  8.000000   5.000000  12.000000 | 2.0000000 |");
    free_surface_check_rows(&rows);
}

// Failing points make rows: sorted by NX face, the same text on the same face once, the body
// name in the first row only, a separator before each further face.
TEST_F(Surface_Check, FailingPointsMakeOneSortedTable)
{
    new_part();
    const tag_t body = tracked_cube();
    UF_OBJ_set_name(body, "BLOCK");
    const int top = zid_face_at({5, 5, 10}), bottom = zid_face_at({5, 5, 0});
    point(top, 5, 5, 10.5);
    point(top, 5, 5, 10.5);
    point(bottom, 1, 2, -0.25);
    nx_write_environment.debug = true;
    int rc = -1;
    const std::string log = check(body, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(has(log, "Min Dist from point to gco face " + std::to_string(top) +
                             ", he_id = " + std::to_string(top) + " (ug_tag = "))
        << log;
    EXPECT_TRUE(has(log, "        Point = 5.000000 5.000000 10.500000\n")) << log;
    EXPECT_TRUE(has(log, "Point on face = 5.000000 5.000000 10.000000\n")) << log;
    const tag_t top_nx = static_cast<tag_t>(slots()[top].tg_id);
    const tag_t bottom_nx = static_cast<tag_t>(slots()[bottom].tg_id);
    const std::string top_row = "  5.000000   5.000000  10.500000 | 0.5000000 |\n";
    const std::string bottom_row = "  1.000000   2.000000  -0.250000 | 0.2500000 |\n";
    EXPECT_EQ(driver_test::occurrences(log, top_row), 1u) << log;
    EXPECT_EQ(driver_test::occurrences(log, bottom_row), 1u) << log;
    const size_t top_at = log.find(top_row), bottom_at = log.find(bottom_row);
    EXPECT_EQ(top_at < bottom_at, top_nx < bottom_nx) << log;
    EXPECT_TRUE(has(log, "<CHCK>| Body Id    | Face Id |       Point                      |  "
                         "Offset   |\n"))
        << log;
    EXPECT_TRUE(has(log, "<CHCK>| BLOCK      | ENT")) << log;
    EXPECT_EQ(driver_test::occurrences(log, "<CHCK>| BLOCK "), 1u) << log;
    // Header two separators, one between the faces, one closing.
    EXPECT_EQ(
        driver_test::occurrences(
            log, "<CHCK>|------------+---------+----------------------------------+-----------+\n"),
        4u)
        << log;
    EXPECT_FALSE(has(log, OK_LINE)) << log;
}

// The tolerance: 0.0001 mm by default, surf_check_tolerance or KWL_SURF_CHCK_TOL otherwise,
// each divided by the unit factor, and shown in the options box.
TEST_F(Surface_Check, ToleranceIsSettledOncePerRunFromOptionVariableOrDefault)
{
    struct Case {
        bool inches;
        double option;
        const char* variable;
        const char* line;
    };
    const Case cases[] = {
        {false, 0, nullptr,
         "Default Surface Offset Tolerance      : 0.0001000000             mm |"},
        {true, 0, nullptr, "Default Surface Offset Tolerance      : 0.0000039370             mm |"},
        {true, 0.05, nullptr,
         "User Surface Offset Tolerance Setting : 0.0019685039             mm |"},
        {false, 0, "0.002",
         "User Surface Offset Tolerance Setting : 0.0020000000             mm |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TearDown();
        SetUp();
        if (c.variable != nullptr) setenv("KWL_SURF_CHCK_TOL", c.variable, 1);
        read_nx_write_environment();
        nx_write_settings.surf_check_tolerance = c.option;
        new_part(c.inches);
        const std::string log = messages([] { settle_surface_check_run(); });
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_EQ(has(log, "(please note environment variable 'KWL_SURF_CHCK_TOL'"),
                  c.variable == nullptr && c.option == 0)
            << log;
        // Later changes are not seen within the run.
        nx_write_settings.surf_check_tolerance = 7;
        EXPECT_EQ(messages([] { settle_surface_check_run(); }), "");
    }
}

// A point 0.001 mm off its face fails at the default tolerance and passes at 0.05.
TEST_F(Surface_Check, TheToleranceDecidesWhetherAPointFails)
{
    for (double option : {0.0, 0.05}) {
        TearDown();
        SetUp();
        nx_write_settings.surf_check_tolerance = option;
        new_part();
        const tag_t body = tracked_cube();
        point(zid_face_at({5, 5, 10}), 3, 3, 10.001);
        int rc = -1;
        const std::string log = check(body, &rc);
        EXPECT_EQ(has(log, OK_LINE), option > 0) << log;
    }
}

// Check points and error points plotted as NX points; the check points in colour 4.
TEST_F(Surface_Check, PlottingMakesPoints)
{
    setenv("KWL_CREATE_FACET_PTS", "1", 1);
    setenv("KWL_CREATE_ERR_PTS", "1", 1);
    read_nx_write_environment();
    new_part();
    const tag_t body = tracked_cube();
    point(zid_face_at({5, 5, 10}), 5, 5, 10.5);
    int rc = -1;
    const std::string log = check(body, &rc);
    EXPECT_TRUE(has(log, "<CHCK>| Error point plotting ENABLED")) << log;
    EXPECT_TRUE(has(log, "<CHCK>| Facet point plotting ENABLED")) << log;
    int points = 0, colour_4 = 0, at_error = 0;
    tag_t t = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part_, UF_point_type, &t) == 0 && t != NULL_TAG) {
        ++points;
        UF_OBJ_disp_props_t props;
        UF_OBJ_ask_display_properties(t, &props);
        if (props.color == 4) ++colour_4;
        double xyz[3] = {};
        UF_CURVE_ask_point_data(t, xyz);
        if (std::fabs(xyz[2] - 10.5) < 1e-9) ++at_error;
    }
    EXPECT_EQ(points, 8); // 7 check points, 1 error point
    EXPECT_EQ(colour_4, 7);
    EXPECT_EQ(at_error, 2); // the check point and its error point
}

TEST_F(Surface_Check, FailuresOfMemoryAndListingGiveMinusOne)
{
    new_part();
    const tag_t body = tracked_cube();
    gco_fail_allocations_after(0);
    int rc = 0;
    std::string log = check(body, &rc);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(rc, -1);
    EXPECT_TRUE(has(log, "<SURF_CHCK> : Error - malloc failed\n")) << log;
    const double at[3] = {1, 2, 3};
    tag_t p = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &p), 0);
    log = check(p, &rc);
    EXPECT_EQ(rc, -1);
    // A face of no ZID face is reported and skipped.
    const tag_t stray = block_body(20, 0, 0, 1, 1, 1);
    log = check(stray, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(has(log, "<SURF_CHCK : ERR> - no matching gco face found for UG face tag ")) << log;
}

} // namespace

namespace {

// A failing kernel routine ends the check of that ZID face (its line, the face's error line);
// the other faces are checked.
TEST_F(Surface_Check, KernelFailureEndsOnlyThatFace)
{
    struct Case {
        const char* fault;
        const char* line;
    };
    const Case cases[] = {
        {"CLPTEN=ifail:5@1", "<INFO> - Error 5 getting min dist from gco face "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        TearDown();
        SetUp();
        new_part();
        const tag_t body = tracked_cube();
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        int rc = -1;
        const std::string log = check(body, &rc);
        kernel_clear_faults();
        EXPECT_EQ(rc, 0);
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_EQ(
            driver_test::occurrences(log, "<SURF_CHCK> : ERROR - evaluating min dist for face "), 1)
            << log;
        EXPECT_TRUE(has(log, OK_LINE)) << log;
    }
}

} // namespace

namespace {

// Two NX faces of one body from one ZID face (the second in its split list): the ZID face's
// points are measured once.
TEST_F(Surface_Check, ZidFaceMetTwiceInOneBodyIsCheckedOnce)
{
    new_part();
    nx_write_environment.debug = true;
    const tag_t body = cube_body();
    tag_t top = NULL_TAG, bottom = NULL_TAG;
    for (tag_t f : entities(body, true)) {
        const double z = face_middle(f)[2];
        if (z > 9) top = f;
        if (z < 1) bottom = f;
    }
    const int zid_top = zid_face_at({5, 5, 10});
    point(zid_top, 5, 5, 10);
    slots()[zid_top].tg_id = static_cast<int32_t>(top);
    ASSERT_EQ(add_face_split_tag(slots(), zid_top, static_cast<int>(bottom)), 0);
    int rc = -1;
    const std::string log = check(body, &rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(driver_test::occurrences(log, "already processed in gco face " +
                                                std::to_string(zid_top) + "\n"),
              1)
        << log;
    EXPECT_EQ(driver_test::occurrences(log, "Successful (1) face point checking for gco face id " +
                                                std::to_string(zid_top)),
              1)
        << log;
    EXPECT_TRUE(has(log, OK_LINE)) << log;
}

// A face whose kernel face cannot be had is left out of the measure: with nothing left to
// measure against, the ZID face's check fails with its line.
TEST_F(Surface_Check, FaceWithoutKernelFaceIsLeftOut)
{
    new_part();
    const tag_t body = tracked_cube();
    ASSERT_EQ(nx_inject_faults("UF_PS_ask_ps_tag_of_object=ifail:947015@1"), 0);
    int rc = -1;
    const std::string log = check(body, &rc);
    nx_clear_faults();
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(has(log, "ERROR : UF_PS_ask_ps_tag_of_object for surface checking - ")) << log;
    EXPECT_EQ(driver_test::occurrences(log, "<SURF_CHCK> : ERROR - evaluating min dist for face "),
              1)
        << log;
}

} // namespace

namespace {

// A point on the face's surface beyond its edge: 2 from the nearest place (the edge), 0 along
// the normal there, so it passes; 0.5 above the surface it fails by the normal distance.
TEST_F(Surface_Check, NormalDistanceDecidesAPointBeyondTheFacesEdge)
{
    for (double lift : {0.0, 0.5}) {
        TearDown();
        SetUp();
        new_part();
        const tag_t body = tracked_cube();
        point(zid_face_at({5, 5, 10}), 12, 5, 10 + lift);
        int rc = -1;
        const std::string log = check(body, &rc);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(has(log, OK_LINE), lift == 0) << log;
        if (lift > 0) {
            EXPECT_TRUE(has(log, " 12.000000   5.000000  10.500000 | 0.5000000 |\n")) << log;
        }
    }
}

} // namespace
