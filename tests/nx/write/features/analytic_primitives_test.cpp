// The analytic primitives as stand-in features, measured against their analytic volumes and
// centroids: spheres, solid and hollow cylinders, cones turned end for end, frustums and tori,
// with their expression texts and failures.
#include <cmath>
#include <string>

#include "nx/write/features/primitives.h"
#include "nx/write/features/profile_sketch.h"
#include "nx/write/settings/nx_write_environment.h"
#include "platform/nx/nx_session.h"
#include "runtime/settings.h"
#include "tests/nx/write/features/analytic_primitives_test_support.h"

namespace {

using creators_test::Creators_Test;
using creators_test::has;
using creators_test::Mass;

// Relative tolerance of the stand-in's mass properties against analytic volumes.
constexpr double kVolumeTolerance = 1e-6;

// Fixture that measures a created feature through mass_of. The volume check is relative and the
// centroid check absolute, so a centroid far from the origin is held to the same distance as one
// near it.
class Analytic_Primitives : public Creators_Test {
protected:
    void expect_volume(tag_t feature, double expected)
    {
        // The margin grows with the size: for a sphere of radius 10, about 4188.79, it is roughly
        // 0.0042.
        EXPECT_NEAR(mass_of(feature).volume, expected, kVolumeTolerance * expected);
    }
    void expect_centroid(tag_t feature, const Vec3& c, double tolerance = 1e-6)
    {
        const Mass m = mass_of(feature);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.centroid[k], c[k], tolerance) << k;
    }
    // Counts the features in the whole part, so a test that creates several compares the number
    // before and after.
    int feature_count() { return count_of(UF_feature_type); }
};

TEST_F(Analytic_Primitives, SphereOfItsRadiusAtItsCentre)
{
    // A sphere has no axis, so both points are the centre; the size is in the second radius and
    // the first stays 0.
    const int id = add_prot(PSOL_SPHERE, {1, 2, 3}, {1, 2, 3}, 0, 10);
    tag_t f = NULL_TAG;
    ASSERT_EQ(create_sphere_feature_ug(slot(id), &f), 0);
    expect_volume(f, 4.0 / 3 * M_PI * 1000);
    expect_centroid(f, {1, 2, 3});
}

TEST_F(Analytic_Primitives, NamedTextsBecomeNamedExpressionsOfTheFeature)
{
    tag_t exp = NULL_TAG;
    // Both expressions exist in the part before the features are made, so the texts given to the
    // records refer to known names.
    ASSERT_EQ(UF_MODL_create_exp_tag("rad=10", &exp), 0);
    ASSERT_EQ(UF_MODL_create_exp_tag("len=30", &exp), 0);
    const int sphere = add_prot(PSOL_SPHERE, {0, 0, 0}, {0, 0, 0}, 0, 10, 0, nullptr, "rad=10");
    const int cylinder =
        add_prot(PSOL_CYLINDER, {50, 0, 0}, {50, 0, 30}, 0, 10, 30, nullptr, "rad=10", "len=30");
    tag_t f = NULL_TAG;
    ASSERT_EQ(create_sphere_feature_ug(slot(sphere), &f), 0);
    bool refers = false;
    // NX takes a diameter where the record holds a radius, so the expression must be twice the
    // name, rad*2, and not the number 20. Only then does the feature follow a change of rad.
    for (const std::string& s : expressions_of(f)) refers = refers || has(s, "=rad*2");
    EXPECT_TRUE(refers) << "the diameter names the model's radius";
    ASSERT_EQ(create_cylinder_feature_ug(slot(cylinder), &f), 0);
    bool height_named = false;
    for (const std::string& s : expressions_of(f)) height_named = height_named || s == "len=30";
    EXPECT_TRUE(height_named) << "len, in no feature yet, is made anew by the cylinder";
    expect_volume(f, M_PI * 100 * 30);
}

TEST_F(Analytic_Primitives, CylinderSolidOrHollowByItsInnerRadius)
{
    struct Case {
        double inner;
        int features;
        int sign;
        double volume;
    };
    // An inner radius of 5e-7 counts as none. Its bore would be far too small for the volume check
    // to notice, so the feature count and the sign are what prove it. With radius 2 the volume is
    // pi * (25 - 4) * 10, about 659.7.
    const Case cases[] = {{0, 1, UF_NULLSIGN, M_PI * 25 * 10},
                          {5e-7, 1, UF_NULLSIGN, M_PI * 25 * 10},
                          {2, 2, UF_NEGATIVE, M_PI * 21 * 10}};
    double x = 0;
    for (const Case& c : cases) {
        // Features of earlier cases stay in the part, so only the increase is compared.
        const int before = feature_count();
        const int id = add_prot(PSOL_CYLINDER, {x, 0, 0}, {x, 0, 10}, c.inner, 5, 10);
        tag_t f = NULL_TAG;
        ASSERT_EQ(create_cylinder_feature_ug(slot(id), &f), 0) << c.inner;
        EXPECT_EQ(feature_count() - before, c.features) << c.inner;
        // For a hollow cylinder the tag returned is that of the inner one, which is subtracted and
        // therefore has the negative sign.
        EXPECT_EQ(sign_of(f), c.sign) << c.inner;
        expect_volume(f, c.volume);
        expect_centroid(f, {x, 0, 5});
        // Moves the next cylinder well clear of the last, whose radius is only 5.
        x += 100;
    }
}

TEST_F(Analytic_Primitives, ConeWithoutABaseIsTurnedEndForEnd)
{
    // Radius 0 at z = 0 and radius 10 at z = 20: the record stands on its tip.
    const int id = add_prot(PSOL_CONE, {0, 0, 0}, {0, 0, 20}, 0, 10, 20);
    // Emptied first, so the cone call found below belongs to this feature.
    nx_journal_clear();
    tag_t f = NULL_TAG;
    ASSERT_EQ(create_cone_feature_ug(slot(id), &f), 0);
    const GCO_Prot* p = prot(id);
    // The turn is made in the record itself, radii and points together. Swapping only one of the
    // pairs would describe a different cone.
    EXPECT_DOUBLE_EQ(p->radius1, 10);
    EXPECT_DOUBLE_EQ(p->radius2, 0);
    EXPECT_DOUBLE_EQ(p->point1.z, 20);
    EXPECT_DOUBLE_EQ(p->point2.z, 0);
    const std::string journal = nx_journal_text();
    const size_t call = journal.find("UF_MODL_create_cone1");
    ASSERT_NE(call, std::string::npos) << journal;
    // Cuts out the single journal line of the call, so the checks below cannot match text from
    // another call.
    const std::string line = journal.substr(call, journal.find('\n', call) - call);
    // Base diameter 20 at the former top, top diameter 0, the direction reversed.
    EXPECT_TRUE(has(line, "origin=[0, 0, 20], height=\"20\"")) << line;
    EXPECT_TRUE(has(line, "=(10)*2\", top=\"p")) << line;
    EXPECT_TRUE(has(line, "=(0)*2\", direction=[0, 0, -1]")) << line;
    expect_volume(f, M_PI * 20 * 100 / 3);
    // A cone's centroid lies a quarter of the height from its base: the base is now at z = 20, so
    // 20 - 20 / 4 = 15.
    expect_centroid(f, {0, 0, 15});
}

TEST_F(Analytic_Primitives, FrustumVolumeAndHeightFromItsAxis)
{
    const int id = add_prot(PSOL_CONE, {0, 0, 0}, {0, 0, 6}, 4, 2, 6);
    tag_t f = NULL_TAG;
    ASSERT_EQ(create_cone_feature_ug(slot(id), &f), 0);
    // Frustum volume is pi * h * (R * R + R * r + r * r) / 3. With R = 4, r = 2 and h = 6 this is
    // 56 * pi, about 175.9.
    expect_volume(f, M_PI * 6 * (16 + 8 + 4) / 3);
    EXPECT_DOUBLE_EQ(prot(id)->radius1, 4) << "a cone with a base stays as it is";
}

TEST_F(Analytic_Primitives, DegenerateAxesFailBeforeAnyNxCall)
{
    struct Case {
        int kind;
        const char* message;
    };
    const Case cases[] = {{PSOL_CYLINDER, "ERROR : in cylinder definition - zero height\n"},
                          {PSOL_CONE, "ERROR : in cone definition - zero height\n"},
                          {PSOL_TORUS, "ERROR : in torus definition - degenerate axis vector"}};
    for (const Case& c : cases) {
        // The points are 1e-5 apart while the stored height is 1, so the refusal shows that the
        // distance between the points is judged and not the height field.
        const int id = add_prot(c.kind, {1, 1, 1}, {1, 1, 1 + 1e-5}, 3, 5, 1);
        tag_t f = 99;
        const std::string out = messages([&] {
            const int r = c.kind == PSOL_CYLINDER ? create_cylinder_feature_ug(slot(id), &f)
                          : c.kind == PSOL_CONE   ? create_cone_feature_ug(slot(id), &f)
                                                  : create_torus_feature_ug(slot(id), &f);
            EXPECT_EQ(r, -1);
        });
        EXPECT_TRUE(has(out, c.message)) << out;
        EXPECT_EQ(f, NULL_TAG);
    }
    EXPECT_EQ(feature_count(), 0);
    // The torus starts with an arc, so counting features alone would not show that it stopped
    // before drawing.
    EXPECT_EQ(count_of(UF_circle_type), 0);
}

TEST_F(Analytic_Primitives, AFailedFeatureCallIsReportedAndReturned)
{
    const int id = add_prot(PSOL_SPHERE, {0, 0, 0}, {0, 0, 0}, 0, 10);
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_sphere1=ifail:947004@1;"
                               "UF_get_fail_message=text:bad value@1+"),
              0);
    // A value other than NULL_TAG, to show that the failing call clears it.
    tag_t f = 99;
    const std::string out =
        messages([&] { EXPECT_EQ(create_sphere_feature_ug(slot(id), &f), 947004); });
    EXPECT_TRUE(has(out, "ERROR : Failure to create sphere solid - bad value\n")) << out;
    EXPECT_EQ(f, NULL_TAG);
    // A slot that holds a point and not a primitive gives the writer's own -1 instead of an NX
    // code.
    const int other = add_point(0, 0, 0);
    EXPECT_EQ(create_sphere_feature_ug(slot(other), &f), -1) << "no sphere record";
}

TEST_F(Analytic_Primitives, AFailedInnerCylinderFailsTheCylinder)
{
    const int id = add_prot(PSOL_CYLINDER, {0, 0, 0}, {0, 0, 10}, 2, 5, 10);
    // The second call creates the inner cylinder. The outer one has succeeded by then, but the
    // whole primitive must still fail and return no tag, or a solid cylinder would pass for a
    // hollow one.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_cyl1=ifail:947004@2;"
                               "UF_get_fail_message=text:bad@1"),
              0);
    tag_t f = 99;
    const std::string out =
        messages([&] { EXPECT_EQ(create_cylinder_feature_ug(slot(id), &f), 947004); });
    EXPECT_TRUE(has(out, "ERROR : Failure to create inner cylinder - bad\n")) << out;
    EXPECT_EQ(f, NULL_TAG);
}

using Torus_Primitive = Analytic_Primitives;

TEST_F(Torus_Primitive, AFailedStepReturnsItsStatus)
{
    struct Case {
        const char* fault;
        int result;
        const char* message;
    };
    // The steps in order are matrix, arc and revolution. A failed matrix is returned as -1, while
    // the other two pass on the NX code; both of these report with the same text.
    const Case cases[] = {
        {"UF_CSYS_create_matrix=ifail:947004@1", -1, "Error 947004 creating matrix - "},
        {"UF_CURVE_create_arc=ifail:947004@1", 947004, "ERROR : Failure to create torus arc - bad"},
        {"UF_MODL_create_revolution=ifail:947004@1", 947004,
         "ERROR : Failure to create torus arc - bad"},
    };
    for (const Case& c : cases) {
        // For a torus the first point is the centre and the second lies along the axis from it.
        // The radii are the major one, 10, and that of the tube, 2.
        const int id = add_prot(PSOL_TORUS, {0, 0, 0}, {0, 0, 1}, 10, 2);
        ASSERT_EQ(
            nx_inject_faults((std::string(c.fault) + ";UF_get_fail_message=text:bad@1").c_str()),
            0);
        tag_t f = 99;
        const std::string out = messages(
            [&] { EXPECT_EQ(create_torus_feature_ug(slot(id), &f), c.result) << c.fault; });
        // Faults are removed after each case, so the next one meets only its own.
        nx_clear_faults();
        EXPECT_TRUE(has(out, c.message)) << c.fault << "\n" << out;
        EXPECT_EQ(f, NULL_TAG) << c.fault;
    }
    EXPECT_EQ(count_of(UF_feature_type), 0);
}

TEST_F(Torus_Primitive, AxisAlongZPutsTheTubeCircleInTheXzPlane)
{
    const int id = add_prot(PSOL_TORUS, {0, 0, 0}, {0, 0, 1}, 10, 2);
    tag_t f = NULL_TAG;
    // Taken just before the call: an equal count afterwards shows that the NX memory obtained on
    // the way has been released.
    const size_t allocated = nx_allocated_count();
    ASSERT_EQ(create_torus_feature_ug(slot(id), &f), 0);
    EXPECT_EQ(nx_allocated_count(), allocated) << "the feature array and the list returned";
    // Torus volume is 2 * pi * pi * R * r * r, here with R = 10 and r * r = 4, about 789.57.
    expect_volume(f, 2 * M_PI * M_PI * 10 * 4);
    expect_centroid(f, {0, 0, 0});
    tag_t arc = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_circle_type, &arc), 0);
    // NX gives an arc's centre in the frame of its matrix and not in absolute coordinates, so the
    // matrix is checked first and the centre is then read against it.
    UF_CURVE_arc_t data;
    ASSERT_EQ(UF_CURVE_ask_arc_data(arc, &data), 0);
    double rows[9] = {};
    ASSERT_EQ(UF_CSYS_ask_matrix_values(data.matrix_tag, rows), 0);
    // x = -A, y = V = (1, 0, 0), z = -W with W = A x V = (0, 1, 0).
    const double expected_rows[9] = {0, 0, -1, 1, 0, 0, 0, -1, 0};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(rows[i], expected_rows[i], 1e-12) << i;
    // The tube centre P = (10, 0, 0) in the matrix's frame: (-P.A, P.V, -P.W) = (0, 10, 0).
    const double centre[3] = {0, 10, 0};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(data.arc_center[i], centre[i], 1e-12) << i;
    EXPECT_DOUBLE_EQ(data.radius, 2);
}

TEST_F(Torus_Primitive, ATiltedAxisKeepsVolumeAndCentre)
{
    // Off-origin centres with the axis along and across the absolute axes: an arc centre given
    // in the wrong frame would move the tube and the centroid with it.
    struct Case {
        Vec3 centre, axis;
        double major, minor;
    };
    // The axes are not unit vectors and one points along -z: only the direction may matter, since
    // the expected volume and centre do not depend on the axis at all.
    const Case cases[] = {
        {{0, 2, 3}, {1, 1, 1}, 6, 1.5},       {{50, 2, 3}, {0, 1, 0}, 6, 1.5},
        {{100, 2, 3}, {1, 0, 0}, 6, 1.5},     {{150, 2, 3}, {-2, 0.5, 0.1}, 6, 1.5},
        {{500, 0, 0}, {0, 0, 1}, 10, 2},      {{500, 0, 0}, {1, 0, 0}, 10, 2},
        {{500, 0, 0}, {0.3, -1, 0.7}, 10, 2}, {{0, 0, 0}, {0, -1, 1}, 10, 2},
        {{-40, 25, -60}, {0, 0, -1}, 10, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "centre " << c.centre.x << " " << c.centre.y << " " << c.centre.z
                     << " axis " << c.axis.x << " " << c.axis.y << " " << c.axis.z);
        // The record stores two points, so the axis is added to the centre to get the second.
        const Vec3 top{c.centre.x + c.axis.x, c.centre.y + c.axis.y, c.centre.z + c.axis.z};
        const int id = add_prot(PSOL_TORUS, c.centre, top, c.major, c.minor);
        tag_t f = NULL_TAG;
        ASSERT_EQ(create_torus_feature_ug(slot(id), &f), 0);
        expect_volume(f, 2 * M_PI * M_PI * c.major * c.minor * c.minor);
        expect_centroid(f, c.centre, 1e-5);
    }
}

TEST_F(Torus_Primitive, ARevolutionOfOtherThanOneFeatureFails)
{
    const int id = add_prot(PSOL_TORUS, {0, 0, 0}, {0, 0, 1}, 10, 2);
    // The call itself succeeds but reports two features. The writer needs exactly one to return as
    // the torus, so it gives -1 and sets the run's status.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_revolution=answer:2@1"), 0);
    tag_t f = 99;
    const std::string out = messages([&] { EXPECT_EQ(create_torus_feature_ug(slot(id), &f), -1); });
    EXPECT_TRUE(has(out, "ERROR : creating torus as revolution\n")) << out;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_EQ(f, NULL_TAG);
}

TEST_F(Torus_Primitive, WithSmartSketchTheTubeCircleIsRevolvedOnItsProfileSketch)
{
    nx_write_settings.smart_sketch = 1;
    // The naming state is shared beyond this test, so it is reset to make the first sketch
    // SKETCH_1 whatever ran before.
    profile_sketch_names = Profile_Sketch_Names{};
    const int id = add_prot(PSOL_TORUS, {0, 0, 0}, {0, 0, 1}, 10, 2);
    tag_t f = NULL_TAG;
    ASSERT_EQ(create_torus_feature_ug(slot(id), &f), 0);
    tag_t sketch = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_sketch_type, &sketch), 0);
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    EXPECT_EQ(UF_OBJ_ask_name(sketch, name), 0);
    EXPECT_STREQ(name, "SKETCH_1");
    int members = 0;
    tag_t* m = nullptr;
    EXPECT_EQ(nx_sketch_members(sketch, &members, &m), 0);
    UF_free(m);
    // The sketch holds the tube circle and nothing else.
    EXPECT_EQ(members, 1);
    expect_volume(f, 2 * M_PI * M_PI * 10 * 4);
}

TEST_F(Torus_Primitive, WithSmartSketchAFailedSketchFallsBackToTheArc)
{
    nx_write_settings.smart_sketch = 1;
    nx_write_environment.debug = true;
    const int id = add_prot(PSOL_TORUS, {0, 0, 0}, {0, 0, 1}, 10, 2);
    // Adding the curve to the sketch fails, so the writer goes back to a plain arc. The call must
    // still return 0 and give the same volume as the version with a sketch.
    ASSERT_EQ(nx_inject_faults("UF_SKET_add_objects=ifail:947004@1"), 0);
    tag_t f = NULL_TAG;
    const std::string out = messages([&] { EXPECT_EQ(create_torus_feature_ug(slot(id), &f), 0); });
    nx_inject_faults("");
    EXPECT_TRUE(has(out, "Error creating sketch - using curve\n")) << out;
    // The plane: origin P = (10, 0, 0), x axis -A, y axis V.
    EXPECT_TRUE(has(out, "INFO : cpln = \n10.000000 0.000000 0.000000\n"
                         "-0.000000 -0.000000 -1.000000\n1.000000 0.000000 -0.000000\n"))
        << out;
    expect_volume(f, 2 * M_PI * M_PI * 10 * 4);
}

} // namespace
