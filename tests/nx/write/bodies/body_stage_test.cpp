// The body stage of the solid writer: superfluous bodies deleted (and kept with keep_all_bodies),
// the names BASE, BASE#1 .., density converted once, colour, NX healing only after "nocheck",
// tracking and the surface check of live bodies, the mass-property array and its shortage, the
// failures that end the stage, and the heal-state table.
#include "nx/write/bodies/body_stage.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/settings.h"
#include "tests/nx/write/bodies/body_stage_test_support.h"

namespace {

using body_test::Body_Test;
using body_test::has;

class Body_Stage : public Body_Test {
protected:
    void TearDown() override
    {
        memory_shortage_flag = 0;
        Body_Test::TearDown();
    }

    // An open box: the block with its top face taken away, a sheet of five faces.
    tag_t open_box(double x, double a)
    {
        const double axis_x[3] = {1, 0, 0}, axis_y[3] = {0, 1, 0};
        const double corner[3] = {x * metres(), 0, 0},
                     lengths[3] = {a * metres(), a * metres(), a * metres()};
        int kernel = 0;
        EXPECT_EQ(kernel_make_block(corner, axis_x, axis_y, lengths, &kernel), 0);
        const int cls = KI_class_face;
        int list = 0, n = 0, ifail = 0;
        IDCOEN(&kernel, &cls, &list, &n, &ifail);
        for (int i = 1; i <= n; ++i) {
            int face = 0, one = 1;
            GTTGLI(&list, &i, &one, &face, &ifail);
            double box[6] = {};
            ENBXEN(&face, box, &ifail);
            if (std::fabs(box[2] - a * metres()) < 1e-12 &&
                std::fabs(box[5] - a * metres()) < 1e-12) {
                PIERCE(&face, &ifail);
                EXPECT_EQ(ifail, 0);
                break;
            }
        }
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel), &body), 0);
        return body;
    }

    Imported_Solid solid(const std::vector<tag_t>& bodies)
    {
        Imported_Solid s;
        EXPECT_EQ(UF_MODL_create_list(&s.bodies), 0);
        for (tag_t b : bodies) EXPECT_EQ(UF_MODL_put_list_item(s.bodies, b), 0);
        s.body_count = static_cast<int>(bodies.size());
        s.slots = slots();
        s.count = count();
        s.id = 0;
        s.type = GCO_BREP;
        s.lowest = lowest();
        s.highest = highest();
        s.kind_word = "B-Rep";
        return s;
    }

    std::string run(Imported_Solid& s, int* rc, tag_t* first)
    {
        return messages([&] { *rc = process_imported_bodies(s, first); });
    }

    static bool alive(tag_t body) { return UF_OBJ_ask_status(body) == UF_OBJ_ALIVE; }
};

// A solid and a sheet: the sheet goes when its area is below a thousandth of the solid's, unless
// keep_all_bodies; a larger sheet stays.
TEST_F(Body_Stage, SmallSheetIsDeletedUnlessAllBodiesAreKept)
{
    struct Case {
        double sheet; // side of the open box; area 5 side^2 against the cube's 600
        int keep_all;
        bool sheet_stays;
    };
    const Case cases[] = {{0.3, 0, false}, {0.3, 1, true}, {5, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sheet << " " << c.keep_all);
        TearDown();
        SetUp();
        new_part();
        nx_write_settings.keep_all_bodies = c.keep_all;
        const tag_t cube = cube_body(), sheet = open_box(20, c.sheet);
        Imported_Solid s = solid({cube, sheet});
        int rc = -1;
        tag_t first = NULL_TAG;
        const std::string log = run(s, &rc, &first);
        EXPECT_EQ(rc, 0) << log;
        EXPECT_EQ(first, cube);
        EXPECT_TRUE(alive(cube));
        EXPECT_EQ(alive(sheet), c.sheet_stays);
        const std::string deleted =
            "INFO : Deleted (tiny + superfluous) sheet body (tag " + std::to_string(sheet) + ")\n";
        EXPECT_EQ(has(log, deleted), !c.sheet_stays) << log;
        EXPECT_EQ(has(log, "Type SHEET BODY"), c.sheet_stays) << log;
        EXPECT_EQ(s.bodies, nullptr);
        if (!c.keep_all) {
            EXPECT_TRUE(has(log, "INFO : Surface area = 0.0006000000\n")) << log;
            EXPECT_TRUE(has(log, "INFO : No. of solid bodies flagged for keeping = 1\n")) << log;
        }
    }
}

// TAG BRACKET and three live bodies: BRACKET, BRACKET#1, BRACKET#2; without a TAG, ENT<tag>.
TEST_F(Body_Stage, BodiesAreNamedFromTheBaseWithNumberedSuffixes)
{
    new_part();
    const std::vector<tag_t> bodies = {block_body(0, 0, 0, 10, 10, 10),
                                       block_body(20, 0, 0, 10, 10, 10),
                                       block_body(40, 0, 0, 10, 10, 10)};
    Imported_Solid s = solid(bodies);
    s.has_name = true;
    s.name_base = "BRACKET";
    int rc = -1;
    tag_t first = NULL_TAG;
    const std::string log = run(s, &rc, &first);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(name_of(bodies[0]), "BRACKET");
    EXPECT_EQ(name_of(bodies[1]), "BRACKET#1");
    EXPECT_EQ(name_of(bodies[2]), "BRACKET#2");
    EXPECT_TRUE(has(log, "INFO : The following bodies have been imported to NX:-\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Body 3 : Tag " + std::to_string(bodies[2]) +
                             " : Type SOLID BODY : Ident BRACKET#2 : Colour "))
        << log;
    EXPECT_TRUE(has(log, "INFO : A single solid has NOT been created??\n")) << log;

    const tag_t plain = block_body(60, 0, 0, 1, 1, 1);
    Imported_Solid t = solid({plain});
    run(t, &rc, &first);
    EXPECT_EQ(name_of(plain), "ENT" + std::to_string(plain));
}

// A base so long that base and suffix exceed 128 characters is cut to fit exactly.
TEST_F(Body_Stage, LongBaseIsCutSoThatTheNameIsExactly128)
{
    new_part();
    const std::vector<tag_t> bodies = {block_body(0, 0, 0, 1, 1, 1), block_body(5, 0, 0, 1, 1, 1)};
    Imported_Solid s = solid(bodies);
    s.type = GCO_OPEN_SOLID; // no deletion of superfluous bodies
    s.has_name = true;
    s.name_base = std::string(130, 'B');
    int rc = -1;
    tag_t first = NULL_TAG;
    run(s, &rc, &first);
    EXPECT_EQ(name_of(bodies[0]), std::string(128, 'B'));
    EXPECT_EQ(name_of(bodies[1]), std::string(126, 'B') + "#1");
}

// The density is converted once and every body gets it: ×1000 with units code 3 in millimetres,
// unscaled with code 1 in inches. The colour reaches every body too.
TEST_F(Body_Stage, DensityAndColourReachEveryBody)
{
    for (bool inches : {false, true}) {
        SCOPED_TRACE(inches ? "in" : "mm");
        TearDown();
        SetUp();
        new_part(inches);
        const std::vector<tag_t> bodies = {block_body(0, 0, 0, 10, 10, 10),
                                           block_body(20, 0, 0, 10, 10, 10)};
        Imported_Solid s = solid(bodies);
        s.has_density = true;
        s.density = 0.00785;
        s.has_colour = true;
        s.colour = 186;
        int rc = -1;
        tag_t first = NULL_TAG;
        const std::string log = run(s, &rc, &first);
        EXPECT_EQ(rc, 0) << log;
        for (tag_t b : bodies) {
            double density = 0;
            int units = 0;
            ASSERT_EQ(nx_body_density(b, &density, &units), 0);
            EXPECT_DOUBLE_EQ(density, inches ? 0.00785 : 7.85);
            EXPECT_EQ(units, inches ? NX_DENSITY_UNITS_INCH : NX_DENSITY_UNITS_METRE);
            UF_OBJ_disp_props_t props;
            UF_OBJ_ask_display_properties(b, &props);
            EXPECT_EQ(props.color, 186);
        }
    }
}

// A colour NX refuses (out of its range) leaves the bodies their own colour: the refusal is
// reported and the run is no success, while the stage goes on to name and log every body. A
// colour NX takes leaves the status as it was.
TEST_F(Body_Stage, AColourNxRefusesFailsTheRun)
{
    struct Case {
        int colour;
        bool refused;
    };
    for (const Case& c : {Case{100000, true}, Case{186, false}}) {
        SCOPED_TRACE(c.colour);
        TearDown();
        SetUp();
        new_part(false);
        const std::vector<tag_t> bodies = {block_body(0, 0, 0, 10, 10, 10),
                                           block_body(20, 0, 0, 10, 10, 10)};
        Imported_Solid s = solid(bodies);
        s.has_colour = true;
        s.colour = c.colour;
        run_status.write_status = RUN_STATUS_OK;
        int rc = -1;
        tag_t first = NULL_TAG;
        const std::string log = run(s, &rc, &first);
        EXPECT_EQ(rc, 0) << log;
        EXPECT_EQ(run_status.write_status, c.refused ? RUN_STATUS_FAILED : RUN_STATUS_OK);
        EXPECT_EQ(has(log, "ERROR : UF_OBJ_set_color - "), c.refused) << log;
        EXPECT_TRUE(has(log, "INFO : Body 2 : Tag ")) << log;
        for (tag_t b : bodies) {
            UF_OBJ_disp_props_t props;
            UF_OBJ_ask_display_properties(b, &props);
            EXPECT_EQ(props.color == c.colour, !c.refused);
        }
    }
    run_status.write_status = RUN_STATUS_OK;
}

// NX healing runs only when the converter was told "nocheck" and heal_nx is on.
TEST_F(Body_Stage, HealingOnlyAfterNocheckAndWithHealNx)
{
    struct Case {
        int nocheck, heal_nx;
        bool heals;
    };
    for (const Case& c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.nocheck << c.heal_nx);
        TearDown();
        SetUp();
        new_part();
        nocheck = c.nocheck;
        nx_write_settings.heal_nx = c.heal_nx;
        Imported_Solid s = solid({cube_body()});
        int rc = -1;
        tag_t first = NULL_TAG;
        const std::string log = run(s, &rc, &first);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(has(log, "INFO : UF_BREP_heal_body returns 0 problem states\n"), c.heals) << log;
        EXPECT_FALSE(has(log, "consistency issues")) << log;
    }
}

// A body turned inside out: its issue before healing (reported under its object's text with the
// debug channel on) and the state the healing reports, with the table's text.
TEST_F(Body_Stage, HealingReportsIssuesAndStates)
{
    new_part();
    const tag_t body = cube_body();
    const int kernel = ps_of(body);
    int ifail = 0;
    NEGENT(&kernel, &ifail);
    ASSERT_EQ(ifail, 0);
    const std::string log = messages([&] { heal_imported_body_ug(body, 0.0095); });
    EXPECT_TRUE(has(log, "INFO : consistency issues BEFORE healing\n")) << log;
    EXPECT_TRUE(has(log, "INFO : UF_BREP_heal_body returns 1 problem states\n")) << log;
    EXPECT_TRUE(has(log, "INFO: state 0 code 214 (Body inside out) is fixed\n")) << log;
    EXPECT_TRUE(has(log, "ERROR :   Tag " + std::to_string(body) + ", type 70, stype 0 - ")) << log;
    // Healed: no issue is left to list after.
    EXPECT_FALSE(has(log, "consistency issues AFTER healing")) << log;
    // Without the debug channel the issues' codes are not reported.
    NEGENT(&kernel, &ifail);
    progress_log.debug_on = 0;
    const std::string quiet = messages([&] { heal_imported_body_ug(body, 0.0095); });
    EXPECT_FALSE(has(quiet, "ERROR :   Tag ")) << quiet;
}

TEST_F(Body_Stage, HealStateTextsCoverTheirCodesOnly)
{
    EXPECT_STREQ(heal_state_text(209), "Bad loop");
    EXPECT_STREQ(heal_state_text(214), "Body inside out");
    EXPECT_STREQ(heal_state_text(225), "not G1 continuous");
    EXPECT_STREQ(heal_state_text(208), "");
    EXPECT_STREQ(heal_state_text(226), "");
}

// Tracking wanted: the live bodies' faces are linked and checked; a deleted body is not tracked.
TEST_F(Body_Stage, TrackingAndSurfaceCheckOfLiveBodies)
{
    new_part();
    surf_check = 1;
    const tag_t body = cube_body();
    label_body(body);
    const tag_t sheet = open_box(20, 0.3);
    Imported_Solid s = solid({body, sheet});
    s.tracking = true;
    int rc = -1;
    tag_t first = NULL_TAG;
    const std::string log = run(s, &rc, &first);
    EXPECT_EQ(rc, 0) << log;
    for (int id : cube().face_ids) EXPECT_NE(slots()[id].tg_id, GCO_ID_NONE);
    EXPECT_TRUE(has(log, "NOTE. 'KWL/HE_ID' attributes are preserved\n")) << log;
    EXPECT_EQ(driver_test::occurrences(log, "Surface Checking OK for body"), 1) << log;
}

// Mass properties on: the solid bodies alone go to the comparison (the sheet's area is left out).
TEST_F(Body_Stage, MassPropertiesTakeTheSolidBodiesOnly)
{
    new_part();
    mprops = MPROPS_ON;
    Imported_Solid s = solid({cube_body(), open_box(20, 5)});
    s.type = GCO_OPEN_SOLID;
    int rc = -1;
    tag_t first = NULL_TAG;
    const std::string log = run(s, &rc, &first);
    EXPECT_EQ(rc, 0) << log;
    EXPECT_TRUE(has(log, "INFO : MASS PROPERTIES PRINT\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Total volume      : 1000 ")) << log;
    EXPECT_TRUE(has(log, "INFO : Wetted Area       : 600 ")) << log;
}

// Mass properties on without memory for their array: the warning, the run's flag, mprops off.
TEST_F(Body_Stage, MassPropertyArrayShortageTurnsMassPropertiesOff)
{
    new_part();
    mprops = MPROPS_ON;
    Imported_Solid s = solid({cube_body()});
    gco_fail_allocations_after(0);
    int rc = -1;
    tag_t first = NULL_TAG;
    const std::string log = run(s, &rc, &first);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(has(log, "Insufficient space for ValProps Processing\n")) << log;
    EXPECT_EQ(memory_shortage_flag, 1);
    EXPECT_EQ(mprops, 0);
}

// An object among the bodies that is no body: its questions fail, so it is neither kept nor
// deleted (the mismatch is logged), and its failed body type ends the stage.
TEST_F(Body_Stage, ObjectThatIsNoBodyIsNotCountedAndEndsTheStage)
{
    new_part();
    const double at[3] = {1, 2, 3};
    tag_t point = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    const tag_t cube = cube_body();
    Imported_Solid s = solid({cube, point});
    int rc = 0;
    tag_t first = NULL_TAG;
    const std::string log = run(s, &rc, &first);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(first, cube);
    EXPECT_TRUE(alive(point));
    EXPECT_TRUE(has(log, "INFO : Mis-match in processed bodies\n")) << log;
    EXPECT_TRUE(has(log, "INFO : No. of bodies flagged for deleting = 0\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Total No. of bodies = 2\n")) << log;
    EXPECT_TRUE(has(log, "ERROR : in getting body type in B-Rep solid for NX\n")) << log;
    EXPECT_EQ(s.bodies, nullptr);
}

// A list shorter than the count: the stage ends with the list's status after its line.
TEST_F(Body_Stage, ListItemFailureEndsTheStage)
{
    new_part();
    Imported_Solid s = solid({cube_body()});
    s.type = GCO_OPEN_SOLID;
    s.body_count = 2;
    int rc = 0;
    tag_t first = NULL_TAG;
    const std::string log = run(s, &rc, &first);
    EXPECT_NE(rc, 0);
    EXPECT_TRUE(has(log, "ERROR : in Printing bodies in B-Rep solid for NX\n")) << log;
    EXPECT_EQ(s.bodies, nullptr);
}

} // namespace

namespace {

// A name NX refuses falls back to ENT<tag>.
TEST_F(Body_Stage, RefusedNameFallsBackToTheEntName)
{
    new_part();
    const tag_t body = cube_body();
    Imported_Solid s = solid({body});
    s.has_name = true;
    s.name_base = "BRACKET";
    ASSERT_EQ(nx_inject_faults("UF_OBJ_set_name=ifail:947004@1"), 0);
    int rc = -1;
    tag_t first = NULL_TAG;
    run(s, &rc, &first);
    nx_clear_faults();
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(name_of(body), "ENT" + std::to_string(body));
}

} // namespace

namespace {

// Without memory for the body records nothing is deleted.
TEST_F(Body_Stage, RecordShortageDeletesNothing)
{
    new_part();
    const tag_t cube = cube_body(), sheet = open_box(20, 0.3);
    Imported_Solid s = solid({cube, sheet});
    gco_fail_allocations_after(0);
    int rc = -1;
    tag_t first = NULL_TAG;
    const std::string log = run(s, &rc, &first);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(has(log, "INFO : in malloc of body data\n")) << log;
    EXPECT_TRUE(alive(sheet));
}

} // namespace
