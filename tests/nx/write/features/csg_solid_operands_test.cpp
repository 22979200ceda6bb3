// The CSG solid writer's operand routes and preparations: sphere sheets that turn a split round,
// dittos and feature primitives of transforms and instances (whose writers answer failure until
// they are built), an instance without a located feature, the CSG preparation and fix passes,
// and the feature audit record of a solid.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "runtime/feature_audit.h"
#include "tests/nx/write/features/csg_solid_test_support.h"

namespace {

using csg_test::Csg_Test;
using csg_test::has;
using csg_test::Written;

// Each test puts operands into model slots, joins them with add_csol into rows of an operation
// code and two operands, and has write produce the solid. The returned Written holds the status,
// the bodies and the log, and the log text tells which route an operand took. Several operands are
// slots with a null entity: their writers fail, and the error message names the writer that was
// chosen. Some writes change the slot's entity in place, so those tests read the geometry back
// from model_slots afterwards.
class CsgOperands : public Csg_Test {
protected:
    // Runs even when an ASSERT ends a test early, so neither an open audit file nor the
    // environment variable reaches the next test.
    void TearDown() override
    {
        close_feature_audit_file();
        unsetenv("KW_FEATURE_AUDIT_FILE");
        Csg_Test::TearDown();
    }

    // A full sphere of radius 5 centred at (x, 0, 0); centres at 0 and 20 therefore give spheres
    // that do not touch.
    int add_sphere(double x)
    {
        const double c[3] = {x, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
        return add_slot(GCO_SPHERE, create_sphere(GCO_SPHERE_FULL, 5.0, c, axis, ref));
    }
};

TEST_F(CsgOperands, ASphereSheetTurnsASplitRoundAndTwoTurnItBack)
{
    struct Case {
        int spheres;
        const char* name;
    };
    // The operation is CSG_SPLIT_POSITIVE both times. One sphere reverses the sense and is logged
    // as SPLIT-VE; a second reverses it again, giving SPLIT+VE.
    for (const Case c : {Case{1, "SPLIT-VE"}, Case{2, "SPLIT+VE"}}) {
        const int first = add_sphere(0);
        const int second = c.spheres == 2 ? add_sphere(20) : add_plane(0);
        const Written w = write(add_csol({{CSG_SPLIT_POSITIVE, second, first}}));
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(has(w.log, std::string("INFO : Operation 1 : ") + c.name + " : ")) << w.log;
        EXPECT_TRUE(has(w.log, " Spherical surface\n")) << w.log;
    }
}

TEST_F(CsgOperands, ASplittingPsurfaceIsWidenedByTwoHundredthsOfAMillimetreInModelUnits)
{
    // With 25.4 mm to the model unit, 0.02 mm becomes 0.02 / 25.4, about 0.000787 units.
    units_factor = 25.4;
    for (const int code : {CSG_NULL, CSG_SPLIT_POSITIVE}) {
        // Four poles of x, y, z and weight: a flat square from 0 to 10 in x and y.
        const double pts[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
        const int a = add_plane(0);
        const int surface =
            add_slot(GCO_PSURFACE, create_psurface(GCO_PSURFACE_BEZIER, 1, 1, 2, 2, pts, 0.0));
        const Written w = write(add_csol({{code, a, surface}}));
        SCOPED_TRACE(code);
        EXPECT_TRUE(has(w.log, " Psurface\n")) << w.log;
        EXPECT_FALSE(has(w.log, "in MERGEN call"));
        // Read after the write, because the widening is done on the slot's own surface.
        const GCO_Psurface* p = static_cast<const GCO_Psurface*>(model_slots()[surface].entity);
        const double expected = code == CSG_NULL ? 0.0 : -0.02 / 25.4;
        // This is x of the first pole. With four values to a pole, rows[1][4] is x of the last
        // one, so a split moves them from 0 and 10 to about -0.000787 and 10.000787, while
        // CSG_NULL leaves them alone.
        EXPECT_NEAR(p->rows[0][0], expected, 1e-12);
        EXPECT_NEAR(p->rows[1][4], code == CSG_NULL ? 10.0 : 10.0 + 0.02 / 25.4, 1e-12);
    }
}

TEST_F(CsgOperands, MassPropertiesAreCheckedOnlyWhenTheSwitchIsOn)
{
    for (const bool on : {false, true}) {
        mprops = on ? MPROPS_ON : 0;
        const int sphere = add_sphere(0);
        const Written w = write(add_csol({{CSG_NULL, sphere, 0}}));
        ASSERT_EQ(w.status, 0) << w.log;
        ASSERT_EQ(w.bodies.size(), 1u);
        EXPECT_EQ(has(w.log, "for Mass Props calculation"), on) << w.log;
        // The write must leave the global switch as it found it.
        EXPECT_EQ(mprops, on ? MPROPS_ON : 0);
    }
}

TEST_F(CsgOperands, ATorusSheetIsLabelledAndAFailedPartitionFailsTheOperand)
{
    const double c[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, ref[3] = {1, 0, 0};
    const int torus = add_slot(GCO_TORUS, create_torus(GCO_TORUS_FULL, 10.0, 2.0, c, axis, ref));
    Written w = write(add_csol({{CSG_NULL, torus, 0}}));
    EXPECT_EQ(w.status, 0) << w.log;
    EXPECT_TRUE(has(w.log, " Toroidal surface\n"));
    ASSERT_EQ(w.bodies.size(), 1u);

    // The same slot has just been written successfully, so the injected partition failure is the
    // only difference between the two writes.
    ASSERT_EQ(nx_inject_faults("UF_PS_create_partition=ifail:947004@1"), 0);
    w = write(add_csol({{CSG_NULL, torus, 0}}));
    EXPECT_EQ(w.status, NX_status_bad_value);
    EXPECT_TRUE(has(w.log, "ERROR : Failure to create Parasolid partition - ")) << w.log;
    EXPECT_TRUE(has(w.log, "ERROR : in Toroidal surface creation\n"));
}

TEST_F(CsgOperands, APrimitiveOrOpenSolidThatFailsIsAnOperandFailure)
{
    // The null entity makes the primitive writer fail. The message prints the slot id and then the
    // original id, 1000 higher: slot 3 would read "3 1003".
    const int primitive = add_slot(GCO_PSOL, nullptr);
    Written w = write(add_csol({{CSG_NULL, primitive, 0}}));
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "ERROR : gco id " + std::to_string(primitive) + " " +
                               std::to_string(1000 + primitive) + " - primitive write failure\n"));
    const int open = add_slot(GCO_OPEN_SOLID, nullptr);
    w = write(add_csol({{CSG_NULL, open, 0}}));
    EXPECT_NE(w.status, 0);
    EXPECT_TRUE(has(w.log, "ERROR : in Sheet body creation\n")) << w.log;
}

TEST_F(CsgOperands, ADittoBeforeATransformGivesNoBodiesAndTheTransformWritesThem)
{
    const int ditto = add_slot(GCO_DITTO, nullptr);
    const int transform = add_slot(GCO_PSOL, nullptr);
    // The ditto comes first and is logged with nothing between "UG tags" and its label. The
    // failure is then reported by the transform, not by the ditto.
    const Written w = write(add_csol({{CSG_TRANSFORM, ditto, transform}}));
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "INFO : Gco id " + std::to_string(ditto) + " Origid " +
                               std::to_string(1000 + ditto) + " UG tags  Macroprimitive\n"))
        << w.log;
    EXPECT_TRUE(has(w.log, "ERROR : in Transform creation\n"));
}

TEST_F(CsgOperands, ADittoOfAnyOtherOperationIsAComponentBody)
{
    const int ditto = add_slot(GCO_DITTO, nullptr);
    // Without a transform to write it, the ditto goes to the macroprimitive writer, whose own
    // failure is logged.
    const Written w = write(add_csol({{CSG_UNION, ditto, 0}}));
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "ERROR : in Macroprimitive creation\n"));
}

TEST_F(CsgOperands, AnInstanceUsesOnlyAFeatureItsOwnOperationLocated)
{
    const int a = add_plane(0);
    const int feature = add_slot(GCO_PSOL, nullptr), instance = add_slot(GCO_PSOL, nullptr);
    // Here the feature itself fails, so the error is about the instanced feature.
    Written w = write(add_csol({{CSG_INSTANCE, feature, instance}}));
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "ERROR : in Instanced Feature creation\n")) << w.log;

    // The first operation makes a plane body, not a feature, so the second has nothing to
    // instance. The message counts operations from one, and the body already made is still
    // returned.
    w = write(add_csol({{CSG_NULL, a, 0}, {CSG_INSTANCE, -1, instance}}));
    EXPECT_EQ(w.status, -1);
    EXPECT_TRUE(has(w.log, "ERROR : no instanced feature located for operation 2\n")) << w.log;
    EXPECT_TRUE(has(w.log, "ERROR : in Instance creation\n"));
    EXPECT_EQ(w.bodies.size(), 1u);
}

TEST_F(CsgOperands, CsgPreparationMovesASubtractedPlaneOnlyWhenAsked)
{
    for (const int prep : {0, 1}) {
        nx_write_settings.csg_prep = prep;
        nx_write_settings.csg_prep_tolerance = 0.5;
        // New planes for each pass, since the preparation moves the tool plane in its slot.
        const int a = add_plane(0), tool = add_plane(10);
        write(add_csol({{CSG_SUBTRACT, a, tool}}));
        const GCO_Plane* p = static_cast<const GCO_Plane*>(model_slots()[tool].entity);
        SCOPED_TRACE(prep);
        if (prep == 0)
            EXPECT_DOUBLE_EQ(p->org.z, 10.0);
        else
            EXPECT_NE(p->org.z, 10.0);
    }
}

TEST_F(CsgOperands, CsgFixRunsFirstUnderItsTrace)
{
    // The order is judged from the <FEAT> trace lines, so the diagnostics are switched on.
    nx_write_settings.feat_diags = 1;
    const int a = add_plane(0);
    for (const bool fix : {false, true}) {
        csgfix = fix ? PS_CSGFIX_ON : 0;
        const Written w = write(add_csol({{CSG_NULL, a, 0}}));
        const size_t healing = w.log.find("<FEAT> : Begin CSG solid healing : ");
        const size_t processing = w.log.find("<FEAT> : Begin CSG solid processing : \n");
        EXPECT_NE(processing, std::string::npos);
        EXPECT_EQ(healing != std::string::npos, fix);
        // Without the fix, healing is npos, the largest size_t, and the order check would fail.
        if (fix) {
            EXPECT_LT(healing, processing);
        }
    }
}

TEST_F(CsgOperands, TheAuditRecordCountsTheOperationsByTheReturnedStatus)
{
    const std::string file = path("audit.txt");
    // Must be set before open_feature_audit_file is called.
    setenv("KW_FEATURE_AUDIT_FILE", file.c_str(), 1);
    ASSERT_EQ(open_feature_audit_file(), 0);
    const int a = add_plane(0), b = add_plane(1);
    // This solid returns 0 even though one of its three operations is counted as failed.
    const int good = add_csol({{CSG_NULL, a, 0}, {CSG_FILLET, -1, 0}, {CSG_NULL, -2, b}});
    const int bad = add_csol({{CSG_NULL, a, 0}, {CSG_NULL, -1, 0}, {CSG_ASSEMBLE, -2, 0}});
    // Each solid gets its body record before it is written, under the original id 1000 + id by
    // which the text is searched below.
    for (const int id : {good, bad})
        ASSERT_EQ(write_body_record(0, "", 1000 + id, 0, 3, 3, 0, 0, 0), 0);
    EXPECT_EQ(write(good).status, 0);
    EXPECT_EQ(write(bad).status, -1);
    // Closed before reading, so that buffered records are in the file.
    close_feature_audit_file();
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Good: 2 of 3 made, 1 counted as failed; bad: stopped with 2 kept, none made.
    EXPECT_TRUE(has(text.str(), "," + std::to_string(1000 + good) + ",")) << text.str();
    // The two numbers before the NA fields are the operations made and failed: 2 and 1 for the
    // good solid, 0 and 2 for the bad one, whose status is -1.
    EXPECT_TRUE(has(text.str(), ",3,3,0,0,0,2,1,NA,NA,NA")) << text.str();
    EXPECT_TRUE(has(text.str(), ",3,3,0,0,0,0,2,NA,NA,NA")) << text.str();
}

} // namespace
