// The sketch-based primitive conversions: the profiles against their hand-computed planes and
// curves, the extrusions and revolutions against the analytic volumes of the primitives, and
// each way a conversion stops (bad records, kinds not converted, a failed sketch or sweep, more
// than one feature).
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "nx/write/features/primitive_conversions.h"
#include "nx/write/features/profile_sketch.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_session.h"
#include "runtime/settings.h"
#include "tests/nx/write/features/analytic_primitives_test_support.h"

namespace {

using creators_test::Creators_Test;
using creators_test::has;
using creators_test::Mass;

// Relative: expect_volume multiplies it by the expected volume, so the block's 6000 may be off by
// 0.006.
constexpr double kVolumeTolerance = 1e-6;
// The status that the fault strings below inject. The strings spell the number out, so both must
// change together.
constexpr int kInjected = 947004;

// Fixture for the profile builders and the conversions. profile_ is shared by the tests that look
// at a bare profile; a test that builds it more than once has to free and reset it between cases,
// and TearDown frees the last one.
class Primitive_Conversions : public Creators_Test {
protected:
    void SetUp() override
    {
        Creators_Test::SetUp();
        // Sketch names are numbered through state that outlives a conversion. Without this reset,
        // a test that runs after another could not count on SKETCH_1 for its first sketch.
        profile_sketch_names = Profile_Sketch_Names{};
    }
    void TearDown() override
    {
        // Runs also for tests that never built profile_, so the call must accept an empty profile.
        // It comes before the base class takes its own set-up down.
        free_primitive_profile(&profile_);
        Creators_Test::TearDown();
    }

    void expect_volume(tag_t feature, double expected)
    {
        EXPECT_NEAR(mass_of(feature).volume, expected, kVolumeTolerance * expected);
    }
    void expect_centroid(tag_t feature, const Vec3& c)
    {
        const Mass m = mass_of(feature);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.centroid[k], c[k], 1e-6) << k;
    }
    // The tolerance is absolute, which suits the small coordinates and unit vectors compared here.
    // v may point into a longer array, as plane + 3 does for the second triple.
    static void expect3(const double* v, const Vec3& e, const char* what)
    {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], e[k], 1e-12) << what << " " << k;
    }
    // Holds only for an id returned by add_ppipd: the kind of the slot is not checked.
    GCO_Ppipd* ppipd(int id) { return static_cast<GCO_Psol*>(slot(id).entity)->prim.ppipd; }

    // The one sketch of the part, its name and member count.
    std::string only_sketch(int* members)
    {
        // The cycle starts at NULL_TAG and is stepped once, so this is the first sketch found and
        // a second one would go unnoticed. The member array is allocated by NX and goes back
        // through UF_free.
        tag_t sketch = NULL_TAG;
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_sketch_type, &sketch), 0);
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(sketch, name);
        tag_t* m = nullptr;
        EXPECT_EQ(nx_sketch_members(sketch, members, &m), 0);
        UF_free(m);
        return name;
    }

    Primitive_Profile profile_;
};

// ---- the profiles

TEST_F(Primitive_Conversions, CylinderProfileIsItsOuterCircleSquareToTheAxis)
{
    // d along z: reference x, u = z x x = y, v = z x y = -x. d along x: reference z, u = x x z
    // = -y, v = x x -y = -z.
    struct Case {
        Vec3 p1, p2, x_axis, y_axis;
        const char* end;
    };
    // The second height is 40 - 10 = 30 along x. The third shows that a small height is written as
    // a plain decimal, 0.0025, and not with an exponent.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 50}, {0, 1, 0}, {-1, 0, 0}, "50"},
        {{10, 20, 30}, {40, 20, 30}, {0, -1, 0}, {0, 0, -1}, "30"},
        {{0, 0, 0}, {0, 0, 2.5e-3}, {0, 1, 0}, {-1, 0, 0}, "0.0025"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        const int id = add_prot(PSOL_CYLINDER, c.p1, c.p2, 4, 10);
        // The profile still holds the previous case's curves; they are freed before the assignment
        // overwrites what refers to them.
        free_primitive_profile(&profile_);
        profile_ = Primitive_Profile{};
        ASSERT_EQ(build_cylinder_profile_ug(*prot(id), &profile_), 0);
        ASSERT_EQ(profile_.count, 1);
        expect3(profile_.plane, c.p1, "origin");
        expect3(profile_.plane + 3, c.x_axis, "x axis");
        double y[3];
        // The plane is three triples: the origin, the x axis and a third one whose length is not
        // fixed, so it is normalised and only its direction is compared.
        const double norm = std::hypot(profile_.plane[6], profile_.plane[7], profile_.plane[8]);
        for (int k = 0; k < 3; ++k) y[k] = profile_.plane[6 + k] / norm;
        expect3(y, c.y_axis, "y axis");
        // |p2 - p1| taken from |p2|^2 - 2 p1.p2 + |p1|^2. For the second case that is 2900 - 3400
        // + 1400 = 900, so the length is 30.
        const double length =
            std::sqrt(point_dot(c.p2, c.p2) - 2 * point_dot(c.p1, c.p2) + point_dot(c.p1, c.p1));
        const Vec3 d{(c.p2.x - c.p1.x) / length, (c.p2.y - c.p1.y) / length,
                     (c.p2.z - c.p1.z) / length};
        expect3(profile_.direction, d, "direction");
        EXPECT_STREQ(profile_.taper, "0.0");
        EXPECT_STREQ(profile_.limits[0], "0.0");
        EXPECT_STREQ(profile_.limits[1], c.end);
        EXPECT_STREQ(profile_.offsets[0], "0.0");
        EXPECT_STREQ(profile_.offsets[1], "0.0");
        UF_CURVE_arc_t arc;
        ASSERT_EQ(UF_CURVE_ask_arc_data(profile_.curves[0], &arc), 0);
        EXPECT_DOUBLE_EQ(arc.radius, 10) << "the outer radius; the inner one is not taken";
        // The centre in the arc matrix's frame: rows X, Y and Z = X x Y applied to p1.
        const Vec3 z{c.x_axis.y * c.y_axis.z - c.x_axis.z * c.y_axis.y,
                     c.x_axis.z * c.y_axis.x - c.x_axis.x * c.y_axis.z,
                     c.x_axis.x * c.y_axis.y - c.x_axis.y * c.y_axis.x};
        // NX gives an arc's centre in the frame of its matrix, not in absolute coordinates. In the
        // second case Z = (1, 0, 0), so the centre (10, 20, 30) is expected as (-20, -30, 10).
        expect3(arc.arc_center,
                Vec3{point_dot(c.x_axis, c.p1), point_dot(c.y_axis, c.p1), point_dot(z, c.p1)},
                "centre");
        // Only the sweep is fixed, a whole turn; the start angle is free.
        EXPECT_DOUBLE_EQ(arc.end_angle - arc.start_angle, 2 * M_PI);
    }
}

TEST_F(Primitive_Conversions, BlockProfileIsTheRectangleOfItsFirstTwoEdges)
{
    // The first two lengths span the rectangle, 10 along x and 20 along y; the third, 30, becomes
    // the end limit of the extrusion along z.
    const double lengths[3] = {10, 20, 30};
    const int id = add_ppipd({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, lengths);
    ASSERT_EQ(build_ppipd_profile_ug(*ppipd(id), &profile_), 0);
    ASSERT_EQ(profile_.count, 4);
    // p0 -> p1 -> p3 -> p2 -> p0.
    const Vec3 corners[5] = {{1, 2, 3}, {11, 2, 3}, {11, 22, 3}, {1, 22, 3}, {1, 2, 3}};
    // corners repeats its first point at the end, so i = 3 checks that the last line closes the
    // loop.
    for (int i = 0; i < 4; ++i) {
        UF_CURVE_line_t l;
        ASSERT_EQ(UF_CURVE_ask_line_data(profile_.curves[i], &l), 0);
        expect3(l.start_point, corners[i], "start");
        expect3(l.end_point, corners[i + 1], "end");
    }
    expect3(profile_.direction, {0, 0, 1}, "direction");
    EXPECT_STREQ(profile_.limits[1], "30");
}

TEST_F(Primitive_Conversions, ConeProfileIsTheHalfSectionBesideTheAxis)
{
    struct Case {
        double top;
        std::vector<Vec3> points; // the lines' ends in order
    };
    // Axis z from the origin, height 6, base radius 4: u = z x x = y.
    const Case cases[] = {{2, {{0, 0, 0}, {0, 4, 0}, {0, 2, 6}, {0, 0, 6}}},
                          {0, {{0, 0, 0}, {0, 4, 0}, {0, 0, 6}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        free_primitive_profile(&profile_);
        profile_ = Primitive_Profile{};
        const int id = add_prot(PSOL_CONE, {0, 0, 0}, {0, 0, 6}, 4, c.top, 6);
        ASSERT_EQ(build_cone_profile_ug(*prot(id), &profile_), 0);
        // One line fewer than points, because the side on the axis is not drawn. A top radius of 2
        // gives base, slant and top; with a top radius of 0 the top line would have no length, so
        // only base and slant remain.
        ASSERT_EQ(profile_.count, static_cast<int>(c.points.size()) - 1);
        for (int i = 0; i < profile_.count; ++i) {
            UF_CURVE_line_t l;
            ASSERT_EQ(UF_CURVE_ask_line_data(profile_.curves[i], &l), 0);
            expect3(l.start_point, c.points[i], "start");
            expect3(l.end_point, c.points[i + 1], "end");
        }
        expect3(profile_.axis_point, {0, 0, 0}, "axis point");
        expect3(profile_.direction, {0, 0, 1}, "axis");
        // A cone is revolved, and its builder leaves the extrusion limits unset.
        EXPECT_EQ(profile_.limits[0], nullptr);
    }
}

TEST_F(Primitive_Conversions, SphereProfileIsAFullCircleInTheHorizontalPlaneAboutX)
{
    const int id = add_prot(PSOL_SPHERE, {1, 2, 3}, {1, 2, 3}, 0, 5);
    ASSERT_EQ(build_sphere_profile_ug(*prot(id), &profile_), 0);
    ASSERT_EQ(profile_.count, 1);
    UF_CURVE_arc_t arc;
    ASSERT_EQ(UF_CURVE_ask_arc_data(profile_.curves[0], &arc), 0);
    // arc_center is in the frame of the arc's matrix; it comes out as the record's own centre when
    // that frame runs parallel to the absolute axes.
    expect3(arc.arc_center, {1, 2, 3}, "centre");
    EXPECT_DOUBLE_EQ(arc.radius, 5);
    double m[9];
    ASSERT_EQ(UF_CSYS_ask_matrix_values(arc.matrix_tag, m), 0);
    expect3(m + 6, {0, 0, 1}, "the circle's normal: it lies in z = 3");
    expect3(profile_.axis_point, {1, 2, 3}, "axis point");
    // The axis lies in the circle's plane and passes through its centre, so turning the circle
    // about it sweeps out a ball.
    expect3(profile_.direction, {1, 0, 0}, "axis");
}

TEST_F(Primitive_Conversions, DegenerateRecordsStopTheirBuilderWithTheirReason)
{
    // flat has no third length, so there is nothing to extrude along. thin has no first length, so
    // its x edge shrinks to a point and gives the plane no direction. The two therefore stop with
    // different messages.
    const double flat[3] = {10, 20, 0}, thin[3] = {0, 20, 30};
    const int no_height = add_prot(PSOL_CYLINDER, {0, 0, 0}, {0, 0, 0}, 0, 5);
    // The points lie 10 apart but the recorded height is 0: the builder must go by the recorded
    // height.
    const int cone_zero = add_prot(PSOL_CONE, {0, 0, 0}, {0, 0, 10}, 5, 2, 0);
    const int no_dist = add_ppipd({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, flat);
    const int no_width = add_ppipd({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, thin);
    const int apex_first = add_prot(PSOL_CONE, {0, 0, 0}, {0, 0, 10}, 0, 5, 10);
    const struct {
        std::function<int(Primitive_Profile*)> build;
        const char* text;
    } cases[] = {
        {[&](Primitive_Profile* p) { return build_cylinder_profile_ug(*prot(no_height), p); },
         "ERROR : in cylinder definition - zero height\n"},
        {[&](Primitive_Profile* p) { return build_cone_profile_ug(*prot(cone_zero), p); },
         "ERROR : in cone definition - zero height\n"},
        {[&](Primitive_Profile* p) { return build_ppipd_profile_ug(*ppipd(no_dist), p); },
         "ERROR : in parallelepiped definition - zero dist\n"},
        {[&](Primitive_Profile* p) { return build_ppipd_profile_ug(*ppipd(no_width), p); },
         "Error creating plane for extrusion profile\n"},
        // A cone from its apex: the base radius gives no second point of the plane.
        {[&](Primitive_Profile* p) { return build_cone_profile_ug(*prot(apex_first), p); },
         "Error creating plane for revolved profile\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Primitive_Profile p;
        const std::string out = messages([&] { EXPECT_EQ(c.build(&p), -1); });
        EXPECT_TRUE(has(out, c.text)) << out;
        // These stops come before a curve is listed, and the count after the loop confirms that no
        // line was left in the part either.
        EXPECT_EQ(p.count, 0);
        free_primitive_profile(&p);
    }
    EXPECT_EQ(count_of(UF_line_type), 0);
}

// A failed NX call of a builder: reported with the call's name, the builder stopped.
TEST_F(Primitive_Conversions, AFailedCurveOrMatrixCallStopsTheBuilder)
{
    const double lengths[3] = {10, 20, 30};
    const int sphere = add_prot(PSOL_SPHERE, {0, 0, 0}, {0, 0, 0}, 0, 5);
    const int block = add_ppipd({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, lengths);
    const struct {
        const char* fault;
        bool circle;
        const char* text;
    } cases[] = {
        {"UF_MTX3_initialize=ifail:947004@1", true, "ERROR : UF_MTX3_initialize - "},
        {"UF_CSYS_create_matrix=ifail:947004@1", true, "ERROR : UF_CSYS_create_matrix - "},
        {"UF_CURVE_create_arc=ifail:947004@1", true, "ERROR : UF_CURVE_create_arc - "},
        // The third side of the rectangle.
        {"UF_CURVE_create_line=ifail:947004@3", false, "ERROR : UF_CURVE_create_line - "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Primitive_Profile p;
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        const std::string out = messages([&] {
            EXPECT_EQ(c.circle ? build_sphere_profile_ug(*prot(sphere), &p)
                               : build_ppipd_profile_ug(*ppipd(block), &p),
                      -1);
        });
        nx_inject_faults("");
        EXPECT_TRUE(has(out, c.text)) << out;
        // The circle fails before its only curve exists, the rectangle on its third line, after
        // two were made. The builder does not take those two out of the profile, so a caller has
        // to free the profile on failure too.
        EXPECT_EQ(p.count, c.circle ? 0 : 2) << "the curves made stay listed for the caller";
        free_primitive_profile(&p);
    }
}

// ---- the conversions

TEST_F(Primitive_Conversions, HollowCylinderBecomesAFullExtrusionOfSketchOne)
{
    nx_write_settings.feat_diags = 1;
    const int id = add_prot(PSOL_CYLINDER, {0, 0, 0}, {0, 0, 50}, 4, 10);
    tag_t f = NULL_TAG;
    std::string out;
    out =
        messages([&] { ASSERT_EQ(create_primitive_extrusion_ug(PSOL_CYLINDER, slot(id), &f), 0); });
    // An ASSERT inside the lambda leaves only the lambda, so the tag is checked again here before
    // it is used.
    ASSERT_NE(f, NULL_TAG);
    // pi x 10^2 x 50, the full cylinder. With the bore of radius 4 taken out it would be 4200 pi,
    // so this shows that the inner radius is ignored.
    expect_volume(f, 5000 * M_PI);
    expect_centroid(f, {0, 0, 25});
    int members = 0;
    EXPECT_EQ(only_sketch(&members), "SKETCH_1");
    EXPECT_EQ(members, 1);
    EXPECT_TRUE(has(out, "limits[0] = 0.0, limits[1] = 50\n")) << out;
    EXPECT_TRUE(has(out, "pt1 = 0.000000 0.000000 0.000000\n")) << out;
    EXPECT_TRUE(has(out, "INFO : Extrusion for primtype 3 created OK\n")) << out;
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Primitive_Conversions, EachPrimitiveHasItsAnalyticVolumeAndCentre)
{
    nx_write_settings.feat_diags = 1;
    const double lengths[3] = {10, 20, 30};
    const struct {
        const char* what;
        int kind;
        // Called inside the loop, so each record is added only when its case runs.
        std::function<int()> add;
        double volume;
        Vec3 centre;
    } cases[] = {
        {"cylinder off the origin along x",
         PSOL_CYLINDER,
         [&] {
             return add_prot(PSOL_CYLINDER, {10, 20, 30}, {40, 20, 30}, 0, 5);
         },
         M_PI * 25 * 30,
         {25, 20, 30}},
        {"block",
         PSOL_BOX,
         [&] {
             return add_ppipd({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, lengths);
         },
         6000,
         {6, 12, 18}},
        {"pointed cone",
         PSOL_CONE,
         [&] {
             // A cone's centre of mass lies a quarter of its height above the base: 20 / 4 = 5.
             return add_prot(PSOL_CONE, {0, 0, 0}, {0, 0, 20}, 10, 0, 20);
         },
         M_PI * 100 * 20 / 3,
         {0, 0, 5}},
        {"frustum",
         PSOL_CONE,
         [&] {
             // The volume is pi h (R^2 + R r + r^2) / 3 = 6 x 28 pi / 3 = 56 pi. The centre lies h
             // (R^2 + 2 R r + 3 r^2) / (4 (R^2 + R r + r^2)) = 6 x 44 / 112, about 2.357, above
             // the base at z = 5.
             return add_prot(PSOL_CONE, {5, 5, 5}, {5, 5, 11}, 4, 2, 6);
         },
         M_PI * 6 * (16 + 8 + 4) / 3,
         {5, 5, 5 + 6 * (16 + 2 * 8 + 3 * 4) / (4.0 * 28)}},
        {"sphere r 5 at (1,2,3)",
         PSOL_SPHERE,
         [&] {
             return add_prot(PSOL_SPHERE, {1, 2, 3}, {1, 2, 3}, 0, 5);
         },
         500 * M_PI / 3,
         {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int id = c.add();
        // Boxes and cylinders go through the extrusion, cones and spheres through the revolution.
        // The choice matters: a sphere is refused by the first and a cylinder by the second, as
        // the next test shows.
        const bool extruded = c.kind == PSOL_BOX || c.kind == PSOL_CYLINDER;
        tag_t f = NULL_TAG;
        const std::string out = messages([&] {
            ASSERT_EQ(extruded ? create_primitive_extrusion_ug(c.kind, slot(id), &f)
                               : create_primitive_revolution_ug(c.kind, slot(id), &f),
                      0);
        });
        ASSERT_NE(f, NULL_TAG);
        expect_volume(f, c.volume);
        expect_centroid(f, c.centre);
        // The sweep carries no Boolean: the conversion makes a body of its own.
        EXPECT_EQ(sign_of(f), UF_NULLSIGN);
        char done[64];
        std::snprintf(done, sizeof done, "INFO : %s for primtype %d created OK\n",
                      extruded ? "Extrusion" : "Revolved", c.kind);
        EXPECT_TRUE(has(out, done)) << out;
    }
    // One sketch for each case, as all of them are built in the same part.
    EXPECT_EQ(count_of(UF_sketch_type), 5);
    EXPECT_EQ(run_status.write_status, 0);
}

TEST_F(Primitive_Conversions, KindsNotConvertedAndRecordsMissingAreRefused)
{
    const int sphere = add_prot(PSOL_SPHERE, {0, 0, 0}, {0, 0, 0}, 0, 5);
    // The right kind for a revolution, but with coincident points and zero height, so its own
    // parameters are what stops it.
    const int cone = add_prot(PSOL_CONE, {0, 0, 0}, {0, 0, 0}, 5, 0, 0);
    const struct {
        bool extrude;
        int kind, id;
        const char* text;
    } cases[] = {
        {true, PSOL_SPHERE, sphere, "Unsupported primitive type '1' for conversion to extrude\n"},
        {false, PSOL_CYLINDER, sphere,
         "Unsupported primitive type '3' for conversion to revolve\n"},
        // The slot is a sphere: the record of the kind asked is missing.
        {true, PSOL_CYLINDER, sphere, "Error processing cylinder parms for extrude\n"},
        {false, PSOL_CONE, sphere, "Error processing cone parms for revolve\n"},
        {false, PSOL_CONE, cone, "Error processing cone parms for revolve\n"},
        {false, PSOL_SPHERE, cone, "Error processing sphere parms for revolve\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A start value that is no result: the conversion must overwrite it with NULL_TAG even
        // when it refuses the record.
        tag_t f = 99;
        const std::string out = messages([&] {
            EXPECT_EQ(c.extrude ? create_primitive_extrusion_ug(c.kind, slot(c.id), &f)
                                : create_primitive_revolution_ug(c.kind, slot(c.id), &f),
                      -1);
        });
        EXPECT_TRUE(has(out, c.text)) << out;
        EXPECT_EQ(f, NULL_TAG);
    }
    // The refusal comes before the sketch, which would otherwise leave a feature of its own.
    EXPECT_EQ(count_of(UF_feature_type), 0);
}

// Each later step that fails: the result, the write status and the texts; nothing taken.
TEST_F(Primitive_Conversions, AFailedSketchOrSweepStopsTheConversion)
{
    // An `ifail` fault makes the call fail with the given status, an `answer` fault makes it
    // report the given value. A failed sweep or body query returns NX's status; a failed sketch
    // returns -1 instead, and so does a sweep that reports 0 features without an error.
    const struct {
        bool extrude;
        const char* fault;
        int result;
        int write_status;
        std::vector<std::string> texts;
    } cases[] = {
        {true,
         "UF_SKET_add_objects=ifail:947004@1",
         -1,
         1,
         {"Error creating sketch from curves - using curves\n"}},
        {false,
         "UF_SKET_create_sketch=ifail:947004@1",
         -1,
         1,
         {"Error creating sketch from curves - using curves\n"}},
        {true,
         "UF_MODL_create_extrusion=ifail:947004@1",
         kInjected,
         1,
         {"ERROR : Creating Extruded Solid - "}},
        {false,
         "UF_MODL_create_revolution=ifail:947004@1",
         kInjected,
         1,
         {"ERROR : Creating Revolved Solid - "}},
        {true,
         "UF_MODL_ask_feat_body=ifail:947004@1",
         kInjected,
         1,
         {"ERROR : Failure to ask feature body - "}},
        {false,
         "UF_MODL_ask_body_type=ifail:947004@1",
         kInjected,
         1,
         {"ERROR : Failure to ask feature body type - "}},
        {true,
         "UF_MODL_create_extrusion=answer:0@1",
         -1,
         1,
         {"ERROR : no Extruded solid created\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Without the reset the previous case's failure would stay in write_status and let this
        // case pass without setting it.
        run_status.write_status = 0;
        const int id = c.extrude ? add_prot(PSOL_CYLINDER, {0, 0, 0}, {0, 0, 10}, 0, 5)
                                 : add_prot(PSOL_SPHERE, {0, 0, 0}, {0, 0, 0}, 0, 5);
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        tag_t f = 99;
        const std::string out = messages([&] {
            EXPECT_EQ(c.extrude ? create_primitive_extrusion_ug(PSOL_CYLINDER, slot(id), &f)
                                : create_primitive_revolution_ug(PSOL_SPHERE, slot(id), &f),
                      c.result);
        });
        nx_inject_faults("");
        for (const std::string& t : c.texts) EXPECT_TRUE(has(out, t)) << out;
        EXPECT_EQ(f, NULL_TAG);
        EXPECT_EQ(run_status.write_status, c.write_status);
    }
}

TEST_F(Primitive_Conversions, MoreThanOneFeatureIsReportedAndGivesNoBody)
{
    const struct {
        bool extrude;
        const char* fault;
        const char* text;
    } cases[] = {
        {true, "UF_MODL_create_extrusion=answer:2@1",
         "ERROR : more than 1 Extruded solid created\n"},
        {false, "UF_MODL_create_revolution=answer:2@1",
         "ERROR : more than 1 Revolved solid created\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        run_status.write_status = 0;
        const int id = c.extrude ? add_prot(PSOL_CYLINDER, {0, 0, 0}, {0, 0, 10}, 0, 5)
                                 : add_prot(PSOL_SPHERE, {0, 0, 0}, {0, 0, 0}, 0, 5);
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        tag_t f = 99;
        // The return value is 0 here although no feature is handed out. A caller must look at the
        // tag as well: f is NULL_TAG and write_status says failed.
        const std::string out = messages([&] {
            EXPECT_EQ(c.extrude ? create_primitive_extrusion_ug(PSOL_CYLINDER, slot(id), &f)
                                : create_primitive_revolution_ug(PSOL_SPHERE, slot(id), &f),
                      0);
        });
        nx_inject_faults("");
        EXPECT_TRUE(has(out, c.text)) << out;
        EXPECT_EQ(f, NULL_TAG);
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
}

TEST_F(Primitive_Conversions, ASheetIsDeletedAndLeftToTheDirectCreator)
{
    const struct {
        bool extrude;
        std::vector<std::string> texts;
    } cases[] = {
        {true,
         {"ERROR : Sheet body created as Extruded Feature\n",
          "ERROR : Cylinder primitive processing will be used for this feature\n"}},
        {false,
         {"ERROR : Sheet body created as Revolved Feature\n",
          "ERROR : Primitive processing will be used for this feature\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts[0]);
        run_status.write_status = 0;
        const int id = c.extrude ? add_prot(PSOL_CYLINDER, {0, 0, 0}, {0, 0, 10}, 0, 5)
                                 : add_prot(PSOL_SPHERE, {0, 0, 0}, {0, 0, 0}, 0, 5);
        // Taken after the record is added and before the conversion, so the differences below are
        // the conversion's alone. The part is not emptied between cases, hence the second one
        // starts with the sketch and feature the first one left.
        const int solids = count_of(UF_solid_type), features = count_of(UF_feature_type);
        // NX reports the body a sheet.
        const std::string fault =
            "UF_MODL_ask_body_type=answer:" + std::to_string(NX_BODY_TYPE_SOLID + 1) + "@1";
        ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
        tag_t f = 99;
        const std::string out = messages([&] {
            EXPECT_EQ(c.extrude ? create_primitive_extrusion_ug(PSOL_CYLINDER, slot(id), &f)
                                : create_primitive_revolution_ug(PSOL_SPHERE, slot(id), &f),
                      -1);
        });
        nx_inject_faults("");
        for (const std::string& t : c.texts) EXPECT_TRUE(has(out, t)) << out;
        EXPECT_EQ(f, NULL_TAG);
        EXPECT_EQ(count_of(UF_solid_type), solids) << "the sheet is gone";
        // The sweep went with its sheet; the sketch (and its feature) stay.
        EXPECT_EQ(count_of(UF_feature_type), features + 1);
        // The first case leaves one sketch and the second adds its own, which makes two.
        EXPECT_EQ(count_of(UF_sketch_type), c.extrude ? 1 : 2);
        EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
}

} // namespace
