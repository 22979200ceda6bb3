// The CSG solid writer on histories of plane operands: results through NULL operations, the
// operation failures that go on or stop (with and without filefail and back-ups), operand
// failures, lists NX refuses, the names, colours and tolerances of the result, the fallback to
// the back-up B-rep solids with the partial result deleted, and the summary record.
#include "tests/nx/write/features/csg_solid_test_support.h"

namespace {

using csg_test::Csg_Test;
using csg_test::has;
using csg_test::occurrences;
using csg_test::Written;

// Adds nothing to Csg_Test but the suite's name. Each test builds its own model and part, but the
// loops inside a test share them, so a loop that checks solid_outcomes or run_status sets them
// back itself on each pass.
class CsgSolid : public Csg_Test {};

// An empty operation list fails before any summary record exists, whereas a history that starts
// and then fails leaves one with success 0.
TEST_F(CsgSolid, NoOperationsFailsWithoutASummaryAndWritesTheBackups)
{
    const int id = add_csol({}, {backup()});
    const Written w = write(id);
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(w.bodies.empty());
    EXPECT_TRUE(solid_outcomes.csgs.empty());
    EXPECT_EQ(brep_writes(), std::vector<int>{backup()});
    // add_csol sets the usage 'g' on the cube before the write, so this checks that the slot still
    // carries it once the back-up write is over.
    EXPECT_EQ(model_slots()[backup()].header->usage, 'g');
    EXPECT_TRUE(has(w.log, "<FEAT> : CSG processing has failed...... \n"));
    EXPECT_TRUE(has(w.log, "<FEAT> : BREP processing beginning...... \n"));
}

TEST_F(CsgSolid, ABackupOutsideTheModelIsPassedOverAndTheOthersWritten)
{
    // The unusable id comes first on purpose: the cube is written only if the loop over the
    // back-ups goes on after reporting it.
    const Written w = write(add_csol({}, {9999, backup()}));
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "ERROR : back-up B-rep solid gco id 9999 is not in the model\n"));
    EXPECT_EQ(brep_writes(), std::vector<int>{backup()});
}

TEST_F(CsgSolid, NoOperationsAndNoBackupsWritesNothing)
{
    const Written w = write(add_csol({}));
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(brep_writes().empty());
    EXPECT_TRUE(solid_outcomes.csgs.empty());
}

TEST_F(CsgSolid, NullOperationsGiveEveryBodyNamedAfterTheTag)
{
    // Operands are coded by sign: a positive number is a gco id, -n is the result of operation n
    // counted from 1, and 0 is no operand. Here operation 1 gives a and b, and operation 2 joins
    // that result (-1) with c, so the bodies come out in the order a, b, c.
    const int a = add_plane(0), b = add_plane(1), c = add_plane(2);
    const int id = add_csol({{CSG_NULL, a, b}, {CSG_NULL, -1, c}}, {}, "BRACKET");
    const Written w = write(id);
    ASSERT_EQ(w.status, 0) << w.log;
    ASSERT_EQ(w.bodies.size(), 3u);
    EXPECT_EQ(name_of(w.bodies[0]), "BRACKET");
    EXPECT_EQ(name_of(w.bodies[1]), "BRACKET#1");
    EXPECT_EQ(name_of(w.bodies[2]), "BRACKET#2");
    ASSERT_EQ(solid_outcomes.csgs.size(), 1u);
    const Csg_Outcome& s = solid_outcomes.csgs[0];
    EXPECT_EQ(s.success, 1);
    EXPECT_EQ(s.gco_id, id);
    // add_slot sets he_id to 1000 + gco id, so a summary that mixed up the two numbers would show
    // here.
    EXPECT_EQ(s.he_id, 1000 + id);
    EXPECT_EQ(s.name, "BRACKET");
    // The operand lines: gco id, he_id, the tags, the label; the operation lines.
    const std::string first = "INFO : Gco id " + std::to_string(a) + " Origid " +
                              std::to_string(1000 + a) + " UG tags " + std::to_string(w.bodies[0]) +
                              "  Plane\n";
    EXPECT_TRUE(has(w.log, first)) << w.log;
    // This line counts operations from 1, but the "processing aborted at operation" messages
    // checked further down count from 0.
    EXPECT_TRUE(has(w.log, "INFO : Operation 2 : NULL : Operand 1 Result of operation 1 : "
                           "Operand 2 UG Tag " +
                               std::to_string(w.bodies[2]) + " \n"))
        << w.log;
    EXPECT_TRUE(has(w.log, "INFO : NULL Operation successful - 3 bodies \n"));
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(CsgSolid, ARefusedNameOrAnEmptyOneGivesTheEntName)
{
    const int a = add_plane(0), b = add_plane(1);
    // The fault hits the second UF_OBJ_set_name call alone, so the first body gets BRACKET and the
    // second, which would have been BRACKET#1, ends up with ENT and its tag number.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_set_name=ifail:947004@2"), 0);
    Written w = write(add_csol({{CSG_NULL, a, b}}, {}, "BRACKET"));
    ASSERT_EQ(w.bodies.size(), 2u);
    EXPECT_EQ(name_of(w.bodies[0]), "BRACKET");
    EXPECT_EQ(name_of(w.bodies[1]), "ENT" + std::to_string(w.bodies[1]));

    nx_clear_faults();
    const int c = add_plane(2);
    // A tag of blanks counts as an empty name and leads to the ENT name. This differs from a solid
    // with no tag at all, whose bodies stay unnamed.
    w = write(add_csol({{CSG_NULL, c, 0}}, {}, "   "));
    ASSERT_EQ(w.bodies.size(), 1u);
    EXPECT_EQ(name_of(w.bodies[0]), "ENT" + std::to_string(w.bodies[0]));
}

TEST_F(CsgSolid, WithoutATagTheBodiesKeepNoNameAndTheSummaryNameIsEmpty)
{
    const int a = add_plane(0);
    // With no name argument add_csol adds no tag attribute, so there is nothing to name the bodies
    // after and the ENT name is not used either.
    const Written w = write(add_csol({{CSG_NULL, a, 0}}));
    ASSERT_EQ(w.bodies.size(), 1u);
    EXPECT_EQ(name_of(w.bodies[0]), "");
    ASSERT_EQ(solid_outcomes.csgs.size(), 1u);
    EXPECT_EQ(solid_outcomes.csgs[0].name, "");
}

TEST_F(CsgSolid, AnNxColourIsKeptAndACatiaColourIsMapped)
{
    struct Case {
        int kind, value;
    };
    for (const Case c : {Case{NX_COLOUR_KIND_NX, 77}, Case{NX_COLOUR_KIND_CATIA, 3}}) {
        const int a = add_plane(0), b = add_plane(1);
        const int id = add_csol({{CSG_NULL, a, b}});
        // The colour goes on the solid's slot and not on the planes, so the check below shows that
        // each result body takes the solid's colour. The slots are asked for after add_csol
        // because adding a slot may expand the block.
        ASSERT_EQ(add_colour_attribute(model_slots(), id, c.kind, c.value), 0);
        const Written w = write(id);
        int expected = c.value;
        // The expected colour comes from the mapping function itself, so the test follows the
        // mapping table instead of repeating a value from it. An NX colour skips this and must
        // come back as 77.
        if (c.kind != NX_COLOUR_KIND_NX) map_catia_colour(c.kind, c.value, &expected);
        ASSERT_EQ(w.bodies.size(), 2u);
        for (tag_t t : w.bodies) EXPECT_EQ(colour_of(t), expected) << c.kind;
    }
}

// The history stops at a failing operation: the code 6 (assemble) is refused by the runner.
struct Stop_Case {
    bool filefail;
    bool backups;
    int status;
    const char* line;
    // Bodies handed back to the caller. Only the row with neither filefail nor back-ups returns
    // the two planes made by operations 1 and 2; with filefail the message leaves them to the
    // output part, and with back-ups alone they are deleted.
    size_t bodies;
    // It is 1 in all four rows: filefail turns the returned status into 0 but does not hide the
    // failure from the run.
    int write_status;
    // True only when back-ups are given and filefail is off, as filefail keeps the failed
    // history's solids instead of the B-reps.
    bool falls_back;
};

TEST_F(CsgSolid, AThirdOperationFailingStopsTheHistoryAsFilefailSays)
{
    // The same failure is numbered in two ways: the abort message gives the index from 0 (2), the
    // filefail message the count from 1 (3).
    const Stop_Case cases[] = {
        {false, false, -1, "ERROR : processing aborted at operation 2\n", 2, 1, false},
        {true, false, 0, "ERROR : solids from failed operation  3 will be in output part\n", 0, 1,
         false},
        {false, true, -1, "ERROR : processing aborted at operation 2\n", 0, 1, true},
        {true, true, 0, "ERROR : solids from failed operation  3 will be in output part\n", 0, 1,
         false},
    };
    for (const Stop_Case& c : cases) {
        // Without this reset the records of earlier rows would add up, and the checks for exactly
        // one csg record and for no B-rep writes would fail on later rows.
        solid_outcomes = Solid_Outcomes{};
        run_status = Run_Status{0, 0};
        nx_write_settings.filefail = c.filefail ? 1 : 0;
        const int a = add_plane(0), b = add_plane(1), p = add_plane(2);
        std::vector<int32_t> breps;
        if (c.backups) breps.push_back(backup());
        // The chain -1, -2 carries plane a through operation 2 into operation 3, so two bodies
        // exist when the assemble is refused.
        const int id = add_csol({{CSG_NULL, a, 0}, {CSG_NULL, -1, b}, {CSG_ASSEMBLE, -2, p}}, breps,
                                "BRACKET");
        const Written w = write(id);
        SCOPED_TRACE(std::string(c.line) + (c.backups ? " with back-ups" : ""));
        EXPECT_EQ(w.status, c.status);
        EXPECT_TRUE(has(w.log, c.line)) << w.log;
        EXPECT_EQ(w.bodies.size(), c.bodies);
        EXPECT_EQ(run_status.write_status, c.write_status);
        EXPECT_EQ(brep_writes().empty(), !c.falls_back);
        ASSERT_EQ(solid_outcomes.csgs.size(), 1u);
        EXPECT_EQ(solid_outcomes.csgs[0].success, 0);
        // A partial result is never named; without filefail beside back-ups it is deleted.
        for (tag_t t : w.bodies) EXPECT_EQ(name_of(t), "");
    }
}

TEST_F(CsgSolid, ThePartialResultIsDeletedBeforeTheBackupsAreWritten)
{
    const int a = add_plane(0), b = add_plane(1);
    const int id = add_csol({{CSG_NULL, a, b}, {CSG_ASSEMBLE, -1, 0}}, {backup()});
    const Written w = write(id);
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(w.bodies.empty());
    int planes = 0;
    // The cycle starts from NULL_TAG and gives NULL_TAG again at its end. It looks at the part
    // itself, as an empty returned list alone would not show that objects were deleted.
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part_, UF_plane_type, &o) == 0 && o != NULL_TAG) ++planes;
    EXPECT_EQ(planes, 0);
    EXPECT_EQ(brep_writes(), std::vector<int>{backup()});
    EXPECT_EQ(model_slots()[backup()].header->usage, 'g');
}

TEST_F(CsgSolid, AFailedFormFeatureGoesOnWithItsBodies)
{
    const int a = add_plane(0), b = add_plane(1);
    // The fillet has no second operand and fails, yet operation 3 can still use its result (-2):
    // plane a passes through unchanged and is joined with b, which makes two bodies.
    const int id =
        add_csol({{CSG_NULL, a, 0}, {CSG_FILLET, -1, 0}, {CSG_NULL, -2, b}}, {backup()}, "BRACKET");
    const Written w = write(id);
    EXPECT_EQ(w.status, 0) << w.log;
    ASSERT_EQ(w.bodies.size(), 2u);
    EXPECT_EQ(name_of(w.bodies[1]), "BRACKET#1");
    EXPECT_TRUE(has(w.log, "ERROR : FILLET Operation has failed\n"));
    EXPECT_FALSE(has(w.log, "solid processing - FILLET failure"));
    // The solid counts as written, with status 0, names and no back-up, but the failed fillet
    // still marks the run's write status.
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_TRUE(brep_writes().empty());
}

// A shell is treated more strictly than the fillet above. Without back-ups the history goes on and
// gives both planes; with one, the solid is given up with its own status, no bodies are returned
// and the B-rep is written.
TEST_F(CsgSolid, AFailedShellGoesOnOnlyWithoutBackups)
{
    for (const bool backups : {false, true}) {
        solid_outcomes = Solid_Outcomes{};
        const int a = add_plane(0), b = add_plane(1);
        std::vector<int32_t> breps;
        if (backups) breps.push_back(backup());
        const Written w =
            write(add_csol({{CSG_NULL, a, 0}, {CSG_SHELL, -1, 0}, {CSG_NULL, -2, b}}, breps));
        SCOPED_TRACE(backups);
        EXPECT_EQ(w.status, backups ? CSG_SHAPE_FEATURE_FAILED : 0);
        // Index 1, counted from 0, is the shell, the second operation in the list.
        EXPECT_EQ(has(w.log, "ERROR : processing aborted at operation 1\n"), backups);
        EXPECT_EQ(w.bodies.size(), backups ? 0u : 2u);
        EXPECT_EQ(brep_writes().size(), backups ? 1u : 0u);
    }
}

TEST_F(CsgSolid, AnOperandThatFailsEndsTheSolidWithTheEarlierResult)
{
    for (const bool filefail : {false, true}) {
        nx_write_settings.filefail = filefail ? 1 : 0;
        // Both passes expect write status 1, so it goes back to 0 first; otherwise the second pass
        // would succeed on the value left by the first.
        run_status = Run_Status{0, 0};
        const int a = add_plane(0), bad = add_bad_plane();
        const int id = add_csol({{CSG_NULL, a, 0}, {CSG_NULL, -1, bad}}, {}, "BRACKET");
        const Written w = write(id);
        SCOPED_TRACE(filefail);
        EXPECT_EQ(w.status, filefail ? 0 : -1);
        EXPECT_TRUE(has(w.log, "ERROR : in Plane creation\n"));
        EXPECT_TRUE(has(w.log, "ERROR : gco id " + std::to_string(bad) + " " +
                                   std::to_string(1000 + bad) + " - primitive write failure\n"));
        // The second operation never reaches its report line, because its operand failed before it
        // could run.
        EXPECT_FALSE(has(w.log, "INFO : Operation 2 :"));
        // The result of operation 1 is returned whatever filefail says, unlike a refused
        // operation, where filefail returns no bodies. It is partial, so it stays unnamed although
        // the solid has a tag.
        ASSERT_EQ(w.bodies.size(), 1u);
        EXPECT_EQ(name_of(w.bodies[0]), "");
        EXPECT_EQ(run_status.write_status, 1);
    }
}

// An entity type the writer cannot use as an operand is logged and adds no bodies, but the solid
// still succeeds with plane a alone. An operand that fails in its own creation ends the solid
// instead.
TEST_F(CsgSolid, AnUnsupportedEntityGivesAnEmptyListAndGoesOn)
{
    const int a = add_plane(0);
    const int point = add_slot(GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    const Written w = write(add_csol({{CSG_NULL, a, point}}));
    EXPECT_EQ(w.status, 0) << w.log;
    EXPECT_TRUE(has(w.log, "ERROR : unsupported entity in CSG \n"));
    EXPECT_EQ(w.bodies.size(), 1u);
}

TEST_F(CsgSolid, AnOperandOutsideTheModelIsAFailureNotARead)
{
    const int a = add_plane(0);
    // Id 5000 lies past the end of the block, so it must be caught by a range check before its
    // slot is read.
    const Written w = write(add_csol({{CSG_NULL, a, 5000}}));
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "ERROR : CSG operand gco id 5000 is not in the model\n"));
}

TEST_F(CsgSolid, AResultOfALaterOperationIsRefusedByTheRunner)
{
    const int a = add_plane(0);
    // The -2 stands in operation 2 and so names that operation's own result, which does not exist
    // yet; -1 is the only earlier result it could use. Plane a from operation 1 is still returned.
    const Written w = write(add_csol({{CSG_NULL, a, 0}, {CSG_NULL, -2, 0}}));
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "ERROR : in history processing for operation 1\n"));
    EXPECT_TRUE(has(w.log, "ERROR : processing aborted at operation 1\n"));
    EXPECT_EQ(w.bodies.size(), 1u);
}

TEST_F(CsgSolid, AListNxRefusesFailsTheSolidAndFallsBackEvenWithFilefail)
{
    struct Case {
        const char* fault;
        const char* context;
    };
    // The number after @ picks the call that fails: the first list made is the one for body tags,
    // the second the one for results. Creating and filling each list are tested apart, as each has
    // its own message.
    const Case cases[] = {
        {"UF_MODL_create_list=ifail:947024@1", "Failure to create body tag list"},
        {"UF_MODL_put_list_item=ifail:947024@1", "Failure to add to body tag list"},
        {"UF_MODL_create_list=ifail:947024@2", "Failure to create results tag list"},
        {"UF_MODL_put_list_item=ifail:947024@2", "Failure to add to results tag list"},
    };
    // With filefail on, a refused operation returns 0 and skips the back-ups. A list failure must
    // not be softened that way, so the status stays an error and the cube is written.
    nx_write_settings.filefail = 1;
    for (const Case& c : cases) {
        solid_outcomes = Solid_Outcomes{};
        run_status = Run_Status{0, 0};
        const int a = add_plane(0);
        const int id = add_csol({{CSG_NULL, a, 0}}, {backup()});
        // The fault is set after the model is built and cleared straight after the write, so it
        // acts on the writer's calls alone.
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        const Written w = write(id);
        nx_clear_faults();
        SCOPED_TRACE(c.context);
        EXPECT_EQ(w.status, NX_status_no_memory);
        EXPECT_TRUE(has(w.log, std::string("ERROR : ") + c.context)) << w.log;
        EXPECT_TRUE(w.bodies.empty());
        EXPECT_EQ(run_status.write_status, 1);
        EXPECT_EQ(brep_writes(), std::vector<int>{backup()});
        EXPECT_EQ(solid_outcomes.csgs[0].success, 0);
    }
}

TEST_F(CsgSolid, TolerancesAreRaisedForTheSolidAndSetBackOnEveryPath)
{
    nx_write_settings.feat_diags = 1;
    nx_write_run.kept_distance_tolerance = 0.05;
    nx_write_run.distance_tolerance_kept = true;
    const int a = add_plane(0);
    // The pass without operations fails early, which shows that the tolerances are set back on the
    // failure path too.
    for (const bool with_ops : {true, false}) {
        ASSERT_EQ(UF_MODL_set_distance_tolerance(0.01), 0);
        ASSERT_EQ(nx_set_angle_tolerance(0.1), 0);
        const int id = with_ops ? add_csol({{CSG_NULL, a, 0}}) : add_csol({});
        // Clears the journal after the test's own tolerance calls, so that the count below holds
        // only the writer's two: one raising 0.01 to 0.05 and one setting 0.01 back.
        nx_journal_clear();
        const Written w = write(id);
        SCOPED_TRACE(with_ops);
        EXPECT_EQ(w.status, with_ops ? 0 : -1);
        EXPECT_TRUE(has(w.log, "<FEAT> : Unigraphics Distance Tolerance = 0.01 reset to 0.05 "
                               "during FEATURE creation\n"))
            << w.log;
        EXPECT_TRUE(has(w.log, "<FEAT> : Unigraphics Angle Tolerance = 0.1 reset to 0.5 during "
                               "EXTRUDE creation\n"));
        double distance = 0, angle = 0;
        ASSERT_EQ(UF_MODL_ask_distance_tolerance(&distance), 0);
        ASSERT_EQ(nx_ask_angle_tolerance(&angle), 0);
        EXPECT_DOUBLE_EQ(distance, 0.01);
        EXPECT_DOUBLE_EQ(angle, 0.1);
        EXPECT_EQ(occurrences(nx_journal_text(), "UF_MODL_set_distance_tolerance"), 2);
    }
}

TEST_F(CsgSolid, TolerancesAlreadyWideEnoughAreOnlySetAgain)
{
    // Diagnostics are on so that the missing "Tolerance =" text means nothing was raised, not that
    // tracing was off.
    nx_write_settings.feat_diags = 1;
    nx_write_run.kept_distance_tolerance = 0.01;
    nx_write_run.distance_tolerance_kept = true;
    ASSERT_EQ(UF_MODL_set_distance_tolerance(0.02), 0);
    ASSERT_EQ(nx_set_angle_tolerance(0.5), 0);
    nx_journal_clear();
    const Written w = write(add_csol({}));
    EXPECT_FALSE(has(w.log, "Tolerance ="));
    // The current 0.02 is already above the kept 0.01, so the raising call drops out and one call
    // is left, against two when the tolerance is raised.
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_MODL_set_distance_tolerance"), 1);
    double distance = 0;
    ASSERT_EQ(UF_MODL_ask_distance_tolerance(&distance), 0);
    EXPECT_DOUBLE_EQ(distance, 0.02);
}

TEST_F(CsgSolid, ToleranceFailuresAreReportedAndOnlyTheAngleSetsTheWriteStatus)
{
    nx_write_run.kept_distance_tolerance = 0.05;
    nx_write_run.distance_tolerance_kept = true;
    ASSERT_EQ(UF_MODL_set_distance_tolerance(0.01), 0);
    ASSERT_EQ(nx_set_angle_tolerance(0.1), 0);
    double distance = 0, angle = 0;
    // The form @1+ fails each call from the first on, so both the set and the reset are refused.
    ASSERT_EQ(nx_inject_faults("UF_MODL_set_distance_tolerance=ifail:947004@1+"), 0);
    std::string log = messages([&] {
        EXPECT_EQ(set_feature_tolerances_ug(&distance, &angle), NX_status_bad_value);
        EXPECT_EQ(reset_feature_tolerances_ug(distance, angle), NX_status_bad_value);
    });
    EXPECT_TRUE(has(log, "ERROR : Setting Distance Tolerance - "));
    EXPECT_TRUE(has(log, "ERROR : Resetting Distance Tolerance - "));
    EXPECT_EQ(run_status.write_status, 0);
    // Even when the set fails, the earlier values are handed back through the pointers, so the
    // caller has something to reset to.
    EXPECT_DOUBLE_EQ(distance, 0.01);
    EXPECT_DOUBLE_EQ(angle, 0.1);
    // The distance fault must go before the angle fault is set, or the second round would not show
    // which of the two raises the write status.
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("nx_set_angle_tolerance=ifail:947004@1+"), 0);
    log = messages([&] {
        EXPECT_EQ(set_feature_tolerances_ug(&distance, &angle), NX_status_bad_value);
        EXPECT_EQ(reset_feature_tolerances_ug(distance, angle), NX_status_bad_value);
    });
    // Setting and resetting the angle share one message text, hence two occurrences, while the
    // distance has a separate text for each.
    EXPECT_EQ(occurrences(log, "ERROR : Setting Angle Tolerance - "), 2) << log;
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(CsgSolid, TheMassPropertiesSwitchIsRestoredOnEveryPath)
{
    const int a = add_plane(0);
    for (const bool with_ops : {true, false}) {
        // Set anew on each pass, as the fixture starts with 0 and a value changed by the first
        // pass must not carry over into the second.
        mprops = MPROPS_ON;
        write(with_ops ? add_csol({{CSG_NULL, a, 0}}) : add_csol({}));
        EXPECT_EQ(mprops, MPROPS_ON) << with_ops;
    }
}

TEST_F(CsgSolid, ANonCsgSlotIsRefused)
{
    const int a = add_plane(0);
    // The id is that of a plane slot. It is refused before any summary record is made, as with an
    // empty operation list.
    const Written w = write(a);
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "is not a CSG solid"));
    EXPECT_TRUE(solid_outcomes.csgs.empty());
}

} // namespace
