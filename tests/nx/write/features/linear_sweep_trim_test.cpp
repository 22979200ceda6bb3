// The linear sweep writer with limits: between its record's own planes the extrusion runs 5000 mm
// past them and each plane splits it, keeping the side its direction names (a tilted plane cuts
// the hand-computed wedge); up to the faces of a 100 mm cube the extrusion takes the operation's
// Boolean over, and while a trimmed extrusion fails it is retried reversed and then untrimmed
// with the Boolean handed back; a failed limit analysis trims nothing.
#include "tests/nx/write/features/linear_sweep_test_support.h"

namespace {

using linear_sweep_test::has;
using linear_sweep_test::Linear_Sweep_Test;
using linear_sweep_test::occurrences;
using linear_sweep_test::Prism;
using linear_sweep_test::Written;

constexpr int kInjected = 947004;
constexpr int kBetweenPlanes = 0; // any limit type but that of limit elements

class Linear_Sweep_Trim : public Linear_Sweep_Test {
protected:
    // The 10 x 10 square at the origin swept along +z between z = 0 and the end plane through
    // (0, 0, 30) whose y axis is turned by `tilt` degrees about x.
    int between_planes(double tilt)
    {
        const double a = tilt * M_PI / 180;
        Prism p;
        p.solids = {square(0, 0, 10)};
        p.limit_type = kBetweenPlanes;
        p.planes_given = true;
        p.start = 0;
        p.end = 30;
        p.start_plane = Plane_Frame{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        p.end_plane = Plane_Frame{{0, 0, 30}, {1, 0, 0}, {0, std::cos(a), std::sin(a)}};
        return add_prism(p);
    }

    // The 10 x 10 square about (50, 50) in z = 50 swept along +z by 20 (its own lengths), with
    // the faces of the cube [0, 100]^3 at z = 100 and z = 0 as limit elements (as many as asked),
    // and the cube as the other operand.
    int through_cube(int faces, tag_t* cube, int operand = 1)
    {
        *cube = nx_block({0, 0, 0}, 100, 100, 100);
        other_bodies({*cube}, operand);
        Prism p;
        p.solids = {square(45, 45, 10, 50, profile_)};
        p.contour_plane = Plane_Frame{{0, 0, 50}, {1, 0, 0}, {0, 1, 0}};
        p.start = 0;
        p.end = 20;
        p.planes_given = true;
        p.start_plane = Plane_Frame{{0, 0, 50}, {1, 0, 0}, {0, 1, 0}};
        p.end_plane = Plane_Frame{{0, 0, 70}, {1, 0, 0}, {0, 1, 0}};
        // The top, the bottom, then the side x = 0.
        const Vec3 centres[3] = {{50, 50, 100}, {50, 50, 0}, {0, 50, 50}};
        const int axes[3] = {2, 2, 0};
        for (int i = 0; i < faces; ++i) p.faces.push_back(add_face(centres[i], axes[i], 100));
        return add_prism(p);
    }
    // The curves of the profile through_cube makes.
    linear_sweep_test::Curves profile_ = linear_sweep_test::Curves::lines;
};

// ---- between the record's planes

TEST_F(Linear_Sweep_Trim, ThePlanesSplitTheExtrusionToTheVolumeBetweenThem)
{
    struct Case {
        double tilt;
        double volume; // 10 x 10 x the mean height over the square, 30 + 5 tan(tilt)
    };
    const Case cases[] = {{0, 3000}, {45, 3500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        const Written w = write(between_planes(c.tilt), CSG_UNION);
        ASSERT_EQ(w.status, 0) << w.log;
        ASSERT_EQ(w.objects.size(), 1u);
        EXPECT_NEAR(volume_of(w.objects[0]), c.volume, 1e-6 * c.volume);
        EXPECT_EQ(occurrences(w.log, "INFO : SPLIT+VE Operation successful - Feature Name "), 1)
            << w.log;
        EXPECT_EQ(occurrences(w.log, "INFO : SPLIT-VE Operation successful - Feature Name "), 1)
            << w.log;
        EXPECT_TRUE(has(w.log, "Feature Name TRIM_BODY(")) << w.log;
        EXPECT_EQ(w.operation, CSG_UNION);
        EXPECT_FALSE(has(w.log, "ERROR")) << w.log;
    }
}

// The extrusion runs 5000 mm (in part units) past each plane; its texts are the limits alone.
TEST_F(Linear_Sweep_Trim, TheExtrusionRunsPastThePlanesByTheOvershoot)
{
    struct Case {
        double units;
        const char* texts;
    };
    const Case cases[] = {{1, "start=\"-5000\", end=\"5030\""},
                          {25.4, "start=\"-196.8503937007874\", end=\"226.8503937007874\""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        units_factor = c.units;
        nx_journal_clear();
        const Written w = write(between_planes(0));
        units_factor = 1;
        const std::vector<std::string> calls = calls_of("UF_MODL_create_extrusion");
        ASSERT_EQ(calls.size(), 1u) << w.log;
        EXPECT_TRUE(has(calls[0], c.texts)) << calls[0];
    }
}

// Planes the analysis could not finish are not split by: the extrusion is the lengths', and the
// plane it made is blanked.
TEST_F(Linear_Sweep_Trim, AFailedPlaneLeavesTheSweepToItsLengths)
{
    const int id = between_planes(45);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_plane=ifail:947004@2"), 0);
    const Written w = write(id, CSG_UNION);
    nx_clear_faults();
    ASSERT_EQ(w.status, 0) << w.log;
    EXPECT_TRUE(has(w.log, "ERROR : Failure to create non-parallel plane 2 - ")) << w.log;
    EXPECT_FALSE(has(w.log, "SPLIT")) << w.log;
    ASSERT_EQ(w.objects.size(), 1u);
    EXPECT_NEAR(volume_of(w.objects[0]), 3000, 1e-3);
    const std::vector<tag_t> planes = objects_of(UF_plane_type);
    ASSERT_EQ(planes.size(), 1u);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(planes[0], &props), 0);
    EXPECT_EQ(props.blank_status, UF_OBJ_BLANKED);
}

// A pcurve profile between planes that NX cannot extrude: the converter's solid is built to the
// planes themselves, so nothing is split and the planes are blanked.
TEST_F(Linear_Sweep_Trim, TheBrepRouteBetweenPlanesIsNotSplit)
{
    const double a = 45 * M_PI / 180;
    Prism p;
    p.solids = {square(0, 0, 10, 0, linear_sweep_test::Curves::pcurves)};
    p.limit_type = kBetweenPlanes;
    p.planes_given = true;
    p.start_plane = Plane_Frame{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    p.end_plane = Plane_Frame{{0, 0, 30}, {1, 0, 0}, {0, std::cos(a), std::sin(a)}};
    const int id = add_prism(p);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_extrusion=ifail:947004@1+"), 0);
    const Written w = write(id, CSG_UNION);
    nx_clear_faults();
    ASSERT_EQ(w.status, 0) << w.log;
    EXPECT_TRUE(has(w.log, "INFO : Linear sweep solid successfully created via Parasolid\n"));
    EXPECT_FALSE(has(w.log, "SPLIT")) << w.log;
    ASSERT_EQ(w.objects.size(), 1u);
    EXPECT_NEAR(volume_of(w.objects[0]), 3500, 1e-3);
    const std::vector<tag_t> planes = objects_of(UF_plane_type);
    EXPECT_EQ(planes.size(), 2u);
    for (tag_t plane : planes) {
        UF_OBJ_disp_props_t props;
        ASSERT_EQ(UF_OBJ_ask_display_properties(plane, &props), 0);
        EXPECT_EQ(props.blank_status, UF_OBJ_BLANKED);
    }
}

TEST_F(Linear_Sweep_Trim, AFailedSplitFailsTheWriteNamingTheSweep)
{
    const int id = between_planes(0);
    ASSERT_EQ(nx_inject_faults("UF_MODL_trim_body=ifail:947004@2"), 0);
    const Written w = write(id, CSG_SUBTRACT);
    EXPECT_EQ(w.status, kInjected);
    EXPECT_TRUE(w.objects.empty());
    EXPECT_TRUE(has(w.log, "ERROR : Failure to trim extrude " + std::to_string(id) +
                               " with trim object = "))
        << w.log;
    EXPECT_EQ(occurrences(w.log, "INFO : SPLIT+VE Operation successful"), 1) << w.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_EQ(w.operation, CSG_SUBTRACT);
}

// ---- up to the other operand's faces

// The cube's faces nearest the limit elements trim the extrusion, which takes the operation's
// Boolean over: one face trims from the start limit (z = 50) up to the top, two between top and
// bottom, three are no trim option (the lengths, 0 to 20).
TEST_F(Linear_Sweep_Trim, TheTrimOptionFollowsTheFaceCountAndTheExtrusionTakesTheBoolean)
{
    struct Case {
        int faces;
        int code, operand;
        int operation_after;
        double cube; // the cube's volume after the write
        double made; // a new body's volume (0: none)
    };
    const Case cases[] = {
        {1, CSG_SUBTRACT, 1, CSG_NULL, 1e6 - 10 * 10 * 50, 0},
        {2, CSG_SUBTRACT, 1, CSG_NULL, 1e6 - 10 * 10 * 100, 0},
        {3, CSG_SUBTRACT, 1, CSG_NULL, 1e6 - 10 * 10 * 20, 0},
        {2, CSG_UNION, 1, CSG_NULL, 1e6, 0},
        {2, CSG_INTERSECT, 0, CSG_NULL, 10 * 10 * 100, 0},
        // The sweep less the cube cannot be a subtracting extrusion: a new body, the operation
        // keeps its Boolean.
        {2, CSG_SUBTRACT, 0, CSG_SUBTRACT, 1e6, 10 * 10 * 100},
        {2, CSG_NULL, 1, CSG_NULL, 1e6, 10 * 10 * 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.faces) + " faces, code " + std::to_string(c.code) +
                     ", operand " + std::to_string(c.operand));
        tag_t cube = NULL_TAG;
        const int id = through_cube(c.faces, &cube, c.operand);
        const Written w = write(id, c.code, c.operand);
        ASSERT_EQ(w.status, 0) << w.log;
        EXPECT_EQ(w.operation, c.operation_after);
        ASSERT_EQ(w.objects.size(), 1u);
        tag_t body = NULL_TAG;
        ASSERT_EQ(UF_MODL_ask_feat_body(w.objects[0], &body), 0);
        EXPECT_NEAR(volume_of(cube), c.cube, 1e-6 * c.cube);
        if (c.made > 0) {
            EXPECT_NE(body, cube);
            EXPECT_NEAR(volume_of(body), c.made, 1e-6 * c.made);
        } else {
            EXPECT_EQ(body, cube) << "the extrusion combines with the trim faces' body";
        }
        EXPECT_FALSE(has(w.log, "WARNING")) << w.log;
        UF_MODL_delete_list(&record_.body_lists[1 - c.operand]);
    }
}

// Limit faces with no body of the other operand to trim by, or whose nearest faces lie on two
// bodies: the analysis's planes through the faces split the extrusion instead, and the
// operation keeps its Boolean.
TEST_F(Linear_Sweep_Trim, WithoutOneTrimBodyTheFacesPlanesSplitTheExtrusion)
{
    for (bool two_bodies : {false, true}) {
        SCOPED_TRACE(two_bodies);
        Prism p;
        p.solids = {square(45, 45, 10, 50)};
        p.contour_plane = Plane_Frame{{0, 0, 50}, {1, 0, 0}, {0, 1, 0}};
        p.faces = {add_face({50, 50, 100}, 2, 100), add_face({50, 50, 0}, 2, 100)};
        if (two_bodies)
            other_bodies(
                {nx_block({0, 0, 100}, 100, 100, 10), nx_block({0, 0, -10}, 100, 100, 10)});
        const Written w = write(add_prism(p), CSG_UNION);
        ASSERT_EQ(w.status, 0) << w.log;
        EXPECT_EQ(w.operation, CSG_UNION);
        ASSERT_EQ(w.objects.size(), 1u);
        EXPECT_NEAR(volume_of(w.objects[0]), 10 * 10 * 100, 1e-3);
        EXPECT_EQ(occurrences(w.log, "Operation successful - Feature Name TRIM_BODY("), 2) << w.log;
        EXPECT_EQ(has(w.log, "WARNING : Trim faces belong to more than one body"), two_bodies)
            << w.log;
        if (record_.body_lists[0] != nullptr) UF_MODL_delete_list(&record_.body_lists[0]);
    }
}

// Trim bodies that cannot be read are none: the faces' planes split the extrusion.
TEST_F(Linear_Sweep_Trim, UnreadTrimBodiesLeaveTheFacesPlanesToSplit)
{
    tag_t cube = NULL_TAG;
    const int id = through_cube(2, &cube);
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_list_item=ifail:947004@1"), 0);
    const Written w = write(id, CSG_SUBTRACT);
    nx_clear_faults();
    ASSERT_EQ(w.status, 0) << w.log;
    EXPECT_TRUE(has(w.log, "ERROR : Failure to ask prism body list item - ")) << w.log;
    EXPECT_EQ(w.operation, CSG_SUBTRACT);
    ASSERT_EQ(w.objects.size(), 1u);
    EXPECT_NEAR(volume_of(w.objects[0]), 10 * 10 * 100, 1e-3);
    EXPECT_NEAR(volume_of(cube), 1e6, 1);
}

// Under feat_diags the faces found and the splits are traced.
TEST_F(Linear_Sweep_Trim, TheTrimFacesAndSplitsAreTracedUnderFeatDiags)
{
    nx_write_settings.feat_diags = 1;
    tag_t cube = NULL_TAG;
    const Written faces = write(through_cube(2, &cube), CSG_SUBTRACT);
    ASSERT_EQ(faces.status, 0) << faces.log;
    EXPECT_EQ(occurrences(faces.log, "<FEAT> : No. of faces in prism trim body = 2\n"), 1)
        << faces.log;
    EXPECT_EQ(occurrences(faces.log, "<FEAT> : Trim face found tag = "), 2) << faces.log;
    const Written planes = write(between_planes(0));
    ASSERT_EQ(planes.status, 0) << planes.log;
    EXPECT_EQ(occurrences(planes.log, "<FEAT> : Trim extrude(s) with trim object = "), 2)
        << planes.log;
}

// A failed analysis leaves its ends untrusted: no faces are chosen, the sweep keeps its lengths
// and the operation its Boolean.
TEST_F(Linear_Sweep_Trim, AFailedLimitAnalysisTrimsNothing)
{
    tag_t cube = NULL_TAG;
    const int id = through_cube(2, &cube);
    ASSERT_EQ(nx_inject_faults("UF_MODL_intersect_objects=ifail:947004@1"), 0);
    const Written w = write(id, CSG_SUBTRACT);
    nx_clear_faults();
    ASSERT_EQ(w.status, 0) << w.log;
    EXPECT_EQ(w.operation, CSG_SUBTRACT);
    ASSERT_EQ(w.objects.size(), 1u);
    EXPECT_NEAR(volume_of(w.objects[0]), 2000, 1e-3) << "a new body of the lengths";
    EXPECT_NEAR(volume_of(cube), 1e6, 1);
    EXPECT_FALSE(has(w.log, "SPLIT")) << w.log;
    const std::vector<std::string> calls = calls_of("UF_MODL_create_extrusion");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(has(calls[0], "sign=0")) << calls[0];
}

// Trimmed extrusions that fail are retried reversed, then untrimmed as a new body with the
// operation's Boolean given back.
TEST_F(Linear_Sweep_Trim, TheLadderRetriesReversedThenUntrimmedWithTheBooleanBack)
{
    struct Case {
        int code;
        int sign; // of the trimmed attempts
    };
    const Case cases[] = {
        {CSG_UNION, UF_POSITIVE}, {CSG_SUBTRACT, UF_NEGATIVE}, {CSG_INTERSECT, UF_UNSIGNED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        nx_journal_clear();
        tag_t cube = NULL_TAG;
        const int id = through_cube(2, &cube);
        ASSERT_EQ(nx_inject_faults("UF_MODL_create_extrusion=ifail:947004@1;"
                                   "UF_MODL_create_extrusion=ifail:947004@2"),
                  0);
        const Written w = write(id, c.code);
        nx_clear_faults();
        ASSERT_EQ(w.status, 0) << w.log;
        EXPECT_EQ(w.operation, c.code);
        const std::string expected = "WARNING : failure creating trimmed extrude feature\n"
                                     "WARNING : retrying with reversed direction\n";
        const size_t first = w.log.find(expected);
        ASSERT_NE(first, std::string::npos) << w.log;
        const size_t second = w.log.find("WARNING : failure creating trimmed extrude feature\n"
                                         "WARNING : retrying without any trimming\n",
                                         first + expected.size());
        EXPECT_NE(second, std::string::npos) << w.log;
        const std::vector<std::string> calls = calls_of("UF_MODL_create_extrusion");
        ASSERT_EQ(calls.size(), 3u);
        const std::string sign = "sign=" + std::to_string(c.sign);
        EXPECT_TRUE(has(calls[0], sign) && has(calls[0], "direction=[0, 0, 1]")) << calls[0];
        EXPECT_TRUE(has(calls[1], sign) && has(calls[1], "direction=[-0, -0, -1]")) << calls[1];
        EXPECT_TRUE(has(calls[2], "sign=0") && has(calls[2], "direction=[0, 0, 1]")) << calls[2];
        ASSERT_EQ(w.objects.size(), 1u);
        EXPECT_NEAR(volume_of(w.objects[0]), 2000, 1e-3) << "untrimmed: the lengths";
        UF_MODL_delete_list(&record_.body_lists[0]);
    }
}

// The trimmed attempts all failing on a profile of lines: the write fails with the Boolean back.
TEST_F(Linear_Sweep_Trim, EveryAttemptFailingFailsTheWriteWithTheBooleanBack)
{
    tag_t cube = NULL_TAG;
    const int id = through_cube(2, &cube);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_extrusion=ifail:947004@1+"), 0);
    const Written w = write(id, CSG_UNION);
    EXPECT_EQ(w.status, kInjected);
    EXPECT_EQ(w.operation, CSG_UNION);
    EXPECT_EQ(calls_of("UF_MODL_create_extrusion").size(), 3u);
    EXPECT_EQ(occurrences(w.log, "WARNING : failure creating trimmed extrude feature\n"), 2);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

// The whole ladder on a pcurve profile: trimmed, reversed, untrimmed (a sheet), without the
// sketch (failing), then the B-rep solid, which takes no Boolean over.
TEST_F(Linear_Sweep_Trim, ThePcurveLadderEndsInTheBrepSolid)
{
    tag_t cube = NULL_TAG;
    profile_ = linear_sweep_test::Curves::pcurves;
    const int id = through_cube(2, &cube);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_extrusion=ifail:947004@1;"
                               "UF_MODL_create_extrusion=ifail:947004@2;"
                               "UF_MODL_ask_body_type=ifail:947004@1;"
                               "UF_MODL_create_extrusion=ifail:947004@4+"),
              0);
    const Written w = write(id, CSG_UNION);
    nx_clear_faults();
    ASSERT_EQ(w.status, 0) << w.log;
    const char* const sequence[] = {
        "WARNING : failure creating trimmed extrude feature\n"
        "WARNING : retrying with reversed direction\n",
        "WARNING : failure creating trimmed extrude feature\n"
        "WARNING : retrying without any trimming\n",
        "ERROR : Sheet body created as Extruded Feature\n",
        "INFO : Removing sketch and retrying\n",
        "INFO : Linear sweep solid successfully created via Parasolid\n",
    };
    size_t at = 0;
    for (const char* text : sequence) {
        const size_t found = w.log.find(text, at);
        ASSERT_NE(found, std::string::npos) << text << "\n" << w.log;
        at = found + 1;
    }
    EXPECT_EQ(calls_of("UF_MODL_create_extrusion").size(), 4u);
    EXPECT_EQ(w.operation, CSG_UNION);
    ASSERT_EQ(w.objects.size(), 1u);
    EXPECT_NEAR(volume_of(w.objects[0]), 10 * 10 * 20, 1e-3) << "the record's lengths";
    EXPECT_NEAR(volume_of(cube), 1e6, 1);
}

// A contour that fails after the faces were chosen hands the Boolean back too.
TEST_F(Linear_Sweep_Trim, AContourErrorAfterTheFacesHandsTheBooleanBack)
{
    tag_t cube = NULL_TAG;
    const int id = through_cube(2, &cube);
    plswp(id)->contour->sols[0]->doms[0]->curve_ids[2] = 9999;
    const Written w = write(id, CSG_UNION);
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "ERROR : in contour curves for prism primitive\n")) << w.log;
    EXPECT_EQ(w.operation, CSG_UNION);
}

} // namespace
