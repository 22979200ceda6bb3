// Surfaces into the kernel: analytic kinds with the model-space guard, surfaces of revolution
// with their record changed on the way, tabulated cylinders, ruled surfaces and psurfaces.
#include "parasolid/bridge/geometry/ps_surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "platform/kernel/kernel_ki.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/kernel/zid_records.h"

namespace {

// Sends surface records through the dispatcher, or straight to one builder, and checks the kernel
// calls, the kind name, the result and the log. The helper wraps a record in a temporary slot and
// frees it after the call, so tests that use it hand over a fresh record each time and must not
// touch it afterwards. Tests that call a builder directly keep the record, which lets them see
// what the builder changed in it, and free it themselves. Lengths go in as millimetres and reach
// the kernel as metres, while angles stay in radians.
class Surfaces : public Bridge_Test {
protected:
    // The surface of a new slot holding the record; its kind name and result.
    int make(int type, void* record, std::string* kind = nullptr)
    {
        GCO_Data slot{};
        slot.header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
        slot.entity = record;
        // A marker instead of null, so that the name can be copied into a string even when the
        // dispatcher does not set it.
        const char* name = "unset";
        int tag = 0;
        const int result = create_ps_surface(&slot, &name, &tag);
        if (kind != nullptr) *kind = name;
        // The lookup can give null for a type that has no free routine, hence the test before the
        // call. Record and header are released whatever the result, so a failing case leaks
        // neither.
        if (gco_free_routine(type) != nullptr) gco_free_routine(type)(&slot.entity);
        free_entity_header(&slot.header);
        return result;
    }
};

GCO_Plane* plane_at(const double* org, const double* u, const double* v)
{
    // The plane goes through org and is spanned by u and v, which together give its normal.
    // Passing the same vector twice makes a plane without a normal.
    return create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, org, u, v);
}

TEST_F(Surfaces, APlaneOutsideTheModelSpaceTakesItsPointNearestTheOrigin)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, z[3] = {0, 0, 1};
    const double far[3] = {600000, -300000, 3000}; // 600 m out, the plane z = 3 m
    std::string kind;
    // The stored point is far outside, but the plane z = 3 m also holds (0, 0, 3), the foot of the
    // perpendicular from the origin. The surface is the same whichever of its points describes it.
    EXPECT_EQ(make(GCO_PLANE, plane_at(far, x, y), &kind), 0);
    EXPECT_EQ(kind, "plane");
    const auto made = calls_of(journal(), "CRPLSU");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(input_of(made[0], "origin"), (std::vector<double>{0, 0, 3}));
    EXPECT_EQ(input_of(made[0], "normal"), (std::vector<double>{0, 0, 1}));
    // The plane x = 600 m has no point inside; a plane without a normal none at all.
    const double out[3] = {600000, 0, 0};
    // No fault is armed for these two: the records themselves cause the errors. For x = 600 m the
    // nearest point to the origin is (600, 0, 0), still outside, so moving the point cannot help.
    EXPECT_EQ(log_of([&] { EXPECT_EQ(make(GCO_PLANE, plane_at(out, y, z)), -1); }),
              "Error 911 in creation of plane - origin is outside modeller space \n");
    EXPECT_EQ(log_of([&] { EXPECT_EQ(make(GCO_PLANE, plane_at(out, y, y)), -1); }),
              "Error in evaluation of plane normal\n");
    ASSERT_EQ(kernel_inject_faults("CRPLSU=ifail:30@1"), 0);
    EXPECT_EQ(log_of([&] { EXPECT_EQ(make(GCO_PLANE, plane_at(far, x, y)), -1); }),
              "Error 30 in creation of plane\n");
}

GCO_Cylinder* cylinder_at(const double* point, const double* axis)
{
    const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    // The reference direction must not run along the axis, so an axis along x takes y as reference
    // and the others take x.
    return create_cylinder(3000, 20.0, point, std::fabs(axis[0]) > 0.5 ? y : x, axis);
}

TEST_F(Surfaces, ACylinderFarOutMovesAlongItsAxisWhenItCan)
{
    const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
    const double along[3] = {0, 0, 800000}, beside[3] = {600000, 0, 5000};
    EXPECT_EQ(make(GCO_CYLINDER, cylinder_at(along, z)), 0);
    const auto made = calls_of(journal(), "CRCYSU");
    ASSERT_EQ(made.size(), 1u);
    // The axis point (0, 0, 800) m slides along z down to the origin, which leaves the cylinder
    // unchanged.
    expect_near(input_of(made[0], "point"), {0, 0, 0}, 1e-9);
    EXPECT_EQ(input_of(made[0], "radius"), std::vector<double>{0.02});
    // Parallel to a coordinate axis but far from it: no point of the axis lies inside.
    EXPECT_EQ(log_of([&] { EXPECT_EQ(make(GCO_CYLINDER, cylinder_at(beside, z)), -1); }),
              "Error 911 in creation of cylinder - origin is outside modeller space \n");
    // The same point with its axis along x can slide: from (600, 0, 5) m it reaches (0, 0, 5),
    // well inside.
    EXPECT_EQ(make(GCO_CYLINDER, cylinder_at(beside, x)), 0) << "its axis passes the origin";
    ASSERT_EQ(kernel_inject_faults("CRCYSU=ifail:30@1"), 0);
    EXPECT_EQ(log_of([&] { EXPECT_EQ(make(GCO_CYLINDER, cylinder_at(along, z)), -1); }),
              "Error 30 in creation of cylinder\n");
}

TEST_F(Surfaces, ConeSphereAndTorusAreScaled)
{
    const double c[3] = {1000, 2000, 3000}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    std::string kind;
    EXPECT_EQ(make(GCO_CONE, create_cone(3100, 40.0, 0.25, c, x, z), &kind), 0);
    EXPECT_EQ(kind, "cone");
    EXPECT_EQ(make(GCO_SPHERE, create_sphere(3200, 30.0, c, x, z), &kind), 0);
    EXPECT_EQ(kind, "sphere");
    EXPECT_EQ(make(GCO_TORUS, create_torus(3300, 50.0, 10.0, c, x, z), &kind), 0);
    EXPECT_EQ(kind, "torus");
    // The journal is read once after all three surfaces, as a read between them would take away
    // the calls made so far.
    const std::string calls = journal();
    const auto cone = calls_of(calls, "CRCOSU");
    ASSERT_EQ(cone.size(), 1u);
    EXPECT_EQ(input_of(cone[0], "point"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(input_of(cone[0], "radius"), std::vector<double>{0.04});
    // The record's angle 0.25 reaches the kernel with its sign turned, while the radius keeps its
    // sign and is only scaled. The angle must not be divided by 1000.
    EXPECT_EQ(input_of(cone[0], "half_angle"), std::vector<double>{-0.25}) << "minus its angle";
    EXPECT_EQ(input_of(calls_of(calls, "CRSPSU").at(0), "radius"), std::vector<double>{0.03});
    const auto torus = calls_of(calls, "CRTOSU").at(0);
    EXPECT_EQ(input_of(torus, "major_radius"), std::vector<double>{0.05});
    EXPECT_EQ(input_of(torus, "minor_radius"), std::vector<double>{0.01});
    // Three faults wait side by side, each for its own routine, so one run of the three builders
    // meets them all. The log must then hold the lines in the order of the calls.
    for (const char* fault : {"CRCOSU=ifail:4@1", "CRSPSU=ifail:925@1", "CRTOSU=ifail:926@1"})
        ASSERT_EQ(kernel_inject_faults(fault), 0);
    EXPECT_EQ(log_of([&] {
                  make(GCO_CONE, create_cone(3100, 40.0, 0.25, c, x, z));
                  make(GCO_SPHERE, create_sphere(3200, 30.0, c, x, z));
                  make(GCO_TORUS, create_torus(3300, 50.0, 10.0, c, x, z));
              }),
              "Error 4 in creation of cone\nError 925 in creation of sphere\n"
              "Error 926 in creation of torus\n");
}

TEST_F(Surfaces, AnUnsupportedKindIsNamedBlank)
{
    const double v[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::string kind;
    int result = 0;
    EXPECT_EQ(log_of([&] {
                  result = make(GCO_CONIC, create_conic(GCO_CONIC_ARC, v, 5.0, 0.0, 1.0, identity),
                                &kind);
              }),
              "Error in creation of unsupported surface type 2\n");
    // For an unsupported kind the result is the 2 that the message gives as the type, not -1, and
    // the name becomes a single blank.
    EXPECT_EQ(result, 2);
    EXPECT_EQ(kind, " ");
    // An empty slot has no type to hand back, and 0 would read as success to the caller.
    GCO_Data empty{};
    const char* name = "unset";
    int tag = 0;
    EXPECT_EQ(create_ps_surface(&empty, &name, &tag), -1) << "an empty slot never answers 0";
}

// A cylinder of radius 10 about the z axis as a surface of revolution: the line x = 10 turned.
GCO_Srev* line_srev(double start, double end)
{
    // The record starts empty and is filled by hand. Axis and generator belong to it from then on,
    // so free_srevolution releases them too. The line lies parallel to the axis and never touches
    // it, which keeps the surface from being degenerate.
    GCO_Srev* s = create_srevolution(GCO_MODE_EMPTY);
    const double axis[6] = {0, 0, 0, 0, 0, 1000}, line[6] = {10, 0, 0, 10, 0, 20};
    s->axis = create_string(GCO_STRING_SEGMENT_ARRAY, axis, GCO_STRING_END);
    s->generator = zid_records::generator(
        GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, line, GCO_STRING_END));
    s->start_angle = start;
    s->end_angle = end;
    return s;
}

TEST_F(Surfaces, TheStartAngleOfASurfaceOfRevolution)
{
    const double turn = 2 * PI;
    // The first row has a start of 5e-8, which is snapped to 0 in the record and needs no
    // rotation. The same amount below zero is kept in the record and turns the generator by -1e-7.
    // In the third row the end is about 3e-6 short of a full turn and still counts as one. The
    // last row is the plain case, where the generator is turned by the start angle of 0.5. The
    // sweep expected for a full turn is a shade below 2 PI, cut off after 14 decimals.
    struct Case {
        double start, end;
        double stored_start;
        int rotations;
        double angle, sweep;
    } cases[] = {
        {5e-8, turn + 5e-8, 0, 0, 0, 6.28318530717958},
        {-5e-8, turn - 5e-8, -5e-8, 1, -1e-7, 6.28318530717958},
        {0, 6.283182, 0, 0, 0, 6.28318530717958},
        {0.5, 0.5 + turn, 0.5, 1, 0.5, 6.28318530717958},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        GCO_Srev* s = line_srev(c.start, c.end);
        int tag = 0;
        // Throws away the calls of the previous pass and of the set-up, so the counts below belong
        // to this build.
        journal();
        ASSERT_EQ(create_ps_srev_surface(s, &tag), 0);
        // The builder works on the caller's record and may rewrite its angles, so the stored start
        // is compared as well as the angle sent to the kernel.
        EXPECT_EQ(s->start_angle, c.stored_start);
        const std::string calls = journal();
        const auto rotation = calls_of(calls, "CREROT");
        ASSERT_EQ(rotation.size(), static_cast<size_t>(c.rotations));
        if (c.rotations == 1) {
            // CREROT only makes the transformation; APPTRA has to follow to move the generator, so
            // the two come as a pair.
            EXPECT_EQ(input_of(rotation[0], "angle"), std::vector<double>{c.angle});
            EXPECT_EQ(calls_of(calls, "APPTRA").size(), 1u);
        }
        const auto swing = calls_of(calls, "CRSIPS");
        ASSERT_EQ(swing.size(), 1u);
        EXPECT_EQ(input_of(swing[0], "angle"), std::vector<double>{c.sweep});
        EXPECT_EQ(input_of(swing[0], "axis_direction"), (std::vector<double>{0, 0, 1}));
        // The string generator is a pcurve afterwards.
        EXPECT_EQ(s->generator->curve_type, GCO_PCURVE);
        free_srevolution(&s);
    }
}

TEST_F(Surfaces, ASurfaceOfRevolutionSlotIsNamedSrev)
{
    std::string kind;
    // Two steps in one: the dispatcher must pick the builder by the slot's type, and the builder
    // must get as far as the kernel's swing.
    EXPECT_EQ(make(GCO_SREVOLUTION, line_srev(0, 2 * PI), &kind), 0);
    EXPECT_EQ(kind, "srev");
    EXPECT_EQ(calls_of(journal(), "CRSIPS").size(), 1u);
}

TEST_F(Surfaces, AnOpenRangeIsWidenedAtItsOpenEnds)
{
    // A quarter turn: the angles widen by 0.1% of the range at each end.
    GCO_Srev* s = line_srev(0, 0.5 * PI);
    int tag = 0;
    ASSERT_EQ(create_ps_srev_surface(s, &tag), 0);
    // The range is 0.5 PI and 0.1% of it is 0.0005 PI. The start goes from 0 to -0.0005 PI, the
    // end from 0.5 PI to 0.5 PI x 1.001, and the sweep sent to the kernel covers both margins, 0.5
    // PI x 1.002. The widened angles stay in the record after the call.
    EXPECT_DOUBLE_EQ(s->start_angle, -0.0005 * PI);
    EXPECT_DOUBLE_EQ(s->end_angle, 0.5 * PI * 1.001);
    const auto swing = calls_of(journal(), "CRSIPS");
    expect_near(input_of(swing.at(0), "angle"), {0.5 * PI * 1.002}, 1e-12);
    free_srevolution(&s);
}

TEST_F(Surfaces, TheRotationToTheStart)
{
    // An ifail of 32 from CREROT is passed over in silence and the build succeeds. Other failures,
    // at the rotation, at its application or at the swing, are logged under their own wording and
    // give -1.
    struct Case {
        const char* fault;
        int result;
        const char* log;
    } cases[] = {
        {"CREROT=ifail:32@1", 0, ""},
        {"CREROT=ifail:30@1", -1, "Error 30 in positioning of srev generator\n"},
        {"APPTRA=ifail:30@1", -1, "Error 30 in transformation of srev generator\n"},
        {"CRSIPS=ifail:30@1", -1, "Error 30 in creation of surface of revolution\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        kernel_clear_faults();
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        // The start of 1.0 is needed to reach CREROT and APPTRA at all, since a start of 0 makes
        // no rotation. The full turn keeps the angles from being widened.
        GCO_Srev* s = line_srev(1.0, 1.0 + 2 * PI);
        int tag = 0, result = 0;
        EXPECT_EQ(log_of([&] { result = create_ps_srev_surface(s, &tag); }), c.log);
        EXPECT_EQ(result, c.result);
        free_srevolution(&s);
    }
}

TEST_F(Surfaces, ATabulatedCylinderIsPlacedByTheWholeDirectrixStart)
{
    // The second number is how often the generator has to be moved. In the middle row the
    // directrix starts on the sweep line itself, at z = 20 m, and the move is still needed, or the
    // surface would begin 20 m too low. A directrix that starts at the origin needs none.
    struct Case {
        std::vector<double> directrix;
        int moves;
    } cases[] = {
        // Off the sweep line through the origin: the whole start places the generator.
        {{0, 50000, 0, 0, 50000, 30000}, 1},
        {{0, 0, 20000, 0, 0, 50000}, 1},
        {{0, 0, 0, 0, 0, 30000}, 0},
    };
    for (const Case& c : cases) {
        GCO_Tcyl* t = create_tcylinder(GCO_MODE_EMPTY);
        const double line[6] = {10, 0, 0, 20, 0, 0};
        t->generator = zid_records::generator(
            GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, line, GCO_STRING_END));
        t->directrix =
            zid_records::generator(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY,
                                                             c.directrix.data(), GCO_STRING_END));
        std::string kind;
        EXPECT_EQ(make(GCO_TCYLINDER, t, &kind), 0);
        EXPECT_EQ(kind, "tcyl");
        const std::string calls = journal();
        const auto move = calls_of(calls, "CRETRA");
        ASSERT_EQ(move.size(), static_cast<size_t>(c.moves));
        const std::vector<double> start = {c.directrix[0] / 1000, c.directrix[1] / 1000,
                                           c.directrix[2] / 1000};
        if (c.moves == 1) {
            // The kernel gets the start point both as the direction, not normalised, and as the
            // distance, its length: the first row gives the vector (0, 50, 0) and the distance 50.
            EXPECT_EQ(input_of(move[0], "vector"), start);
            EXPECT_NEAR(input_of(move[0], "distance").at(0),
                        std::sqrt(start[0] * start[0] + start[1] * start[1] + start[2] * start[2]),
                        1e-12);
        }
        const auto sweep = calls_of(calls, "CRSEPS");
        ASSERT_EQ(sweep.size(), 1u);
        // The sweep is directrix end minus start, for the middle row 50 - 20 = 30 m along z.
        // Sending the end point itself would sweep too far whenever the start is not the origin.
        expect_near(input_of(sweep[0], "vector"), {(c.directrix[3] - c.directrix[0]) / 1000,
                                                   (c.directrix[4] - c.directrix[1]) / 1000,
                                                   (c.directrix[5] - c.directrix[2]) / 1000});
    }
}

// The surface passes where the ZID one does: S(u, v) = G(u) + D0 + f (D1 - D0), here G(0) + D0.
TEST_F(Surfaces, ATabulatedCylinderLiesWhereItsRecordSays)
{
    GCO_Tcyl* t = create_tcylinder(GCO_MODE_EMPTY);
    const double line[6] = {10, 0, 0, 20, 0, 0}, directrix[6] = {0, 50000, 0, 0, 50000, 30000};
    t->generator = zid_records::generator(
        GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, line, GCO_STRING_END));
    t->directrix = zid_records::generator(
        GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, directrix, GCO_STRING_END));
    int surface = 0;
    ASSERT_EQ(create_ps_tcyl_surface(t, &surface), 0);
    // The corner is the generator start plus the directrix start, (10, 0, 0) + (0, 50000, 0) mm.
    // The inner point is the middle of the generator, x = 15 mm, at two thirds of the sweep, 30 x
    // 2/3 = 20 m up.
    const double corner[3] = {0.01, 50, 0}, inside[3] = {0.015, 50, 20};
    for (const double* p : {corner, inside}) {
        double uv[2], foot[3];
        int ifail = 0;
        // The kernel returns the point of the surface nearest to p. It equals p only when p lies
        // on the surface, so this checks the position itself and not just the inputs of the calls.
        ENPAPS(&surface, p, uv, foot, &ifail);
        ASSERT_EQ(ifail, 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(foot[k], p[k], 1e-9) << k;
    }
    free_tcylinder(&t);
}

// Each step of a swept surface that fails is reported and ends the build.
TEST_F(Surfaces, AFailedStepOfASweptSurface)
{
    // The directrix starts away from the origin on purpose: with a zero start CRETRA and APPTRA
    // would not be called and their faults would not be met.
    const double line[6] = {10, 0, 0, 20, 0, 0}, directrix[6] = {0, 5000, 0, 0, 5000, 3000};
    // Builds a fresh record for each case, because a build may change it and the case frees it.
    // Without a directrix there is no sweep direction, and the builder reports error 20 with no
    // fault armed.
    auto tcyl = [&](bool with_directrix) {
        GCO_Tcyl* t = create_tcylinder(GCO_MODE_EMPTY);
        t->generator = zid_records::generator(
            GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, line, GCO_STRING_END));
        if (with_directrix)
            t->directrix = zid_records::generator(
                GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, directrix, GCO_STRING_END));
        return t;
    };
    struct Case {
        const char* fault;
        bool directrix;
        const char* last_line;
    } cases[] = {
        {"CRBSPC=ifail:30@1", true, "Error in creation of tcyl generator curve\n"},
        {"", false, "Error 20 in creation of sweep surface\n"},
        {"CRETRA=ifail:30@1", true, "Error 30 in positioning of tcyl generator\n"},
        {"APPTRA=ifail:30@1", true, "Error 30 in transformation of tcyl generator\n"},
        {"CRSEPS=ifail:30@1", true, "Error 30 in creation of sweep surface\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last_line);
        kernel_clear_faults();
        if (*c.fault != '\0') {
            ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        }
        GCO_Tcyl* t = tcyl(c.directrix);
        int tag = 0, result = 0;
        const std::string log = log_of([&] { result = create_ps_tcyl_surface(t, &tag); });
        EXPECT_EQ(result, -1);
        ASSERT_GE(log.size(), std::string(c.last_line).size());
        // Only the end of the log is compared: when the generator curve fails, the curve builder
        // may have logged a line before this one.
        EXPECT_EQ(log.substr(log.size() - std::string(c.last_line).size()), c.last_line);
        free_tcylinder(&t);
    }
    // A surface of revolution whose generator or axis cannot be made.
    kernel_clear_faults();
    GCO_Srev* s = line_srev(0, 2 * PI);
    // The old axis has to be freed before the pointer is overwritten, since the record would
    // otherwise lose it. The new axis is a string without blocks.
    free_string(&s->axis);
    s->axis = create_string(GCO_MODE_EMPTY);
    int tag = 0;
    // The generator cannot be snapped to a missing axis: reported, and the build goes on to fail.
    EXPECT_EQ(log_of([&] { EXPECT_EQ(create_ps_srev_surface(s, &tag), -1); }),
              "Error in processing for degenerate srev\n"
              "Error 20 in creation of surface of revolution\n");
    free_srevolution(&s);
    // An axis of two equal points has no direction.
    s = line_srev(0, 2 * PI);
    free_string(&s->axis);
    const double point_axis[6] = {0, 0, 0, 0, 0, 0};
    s->axis = create_string(GCO_STRING_SEGMENT_ARRAY, point_axis, GCO_STRING_END);
    const std::string pointless = log_of([&] { EXPECT_EQ(create_ps_srev_surface(s, &tag), -1); });
    // Here the message is searched for anywhere in the log, so other lines around it do not
    // matter.
    EXPECT_NE(pointless.find("Error 20 in creation of surface of revolution\n"), std::string::npos)
        << pointless;
    // The error 20 is raised before the kernel is asked: a swing without a direction must not be
    // sent.
    EXPECT_TRUE(calls_of(journal(), "CRSIPS").empty());
    free_srevolution(&s);
    s = line_srev(0, 2 * PI);
    ASSERT_EQ(kernel_inject_faults("CRBSPC=ifail:30@1"), 0);
    const std::string log = log_of([&] { EXPECT_EQ(create_ps_srev_surface(s, &tag), -1); });
    const std::string last = "Error in creation of srev generator curve\n";
    ASSERT_GE(log.size(), last.size());
    EXPECT_EQ(log.substr(log.size() - last.size()), last);
    free_srevolution(&s);
    ASSERT_EQ(kernel_inject_faults("CRLFPS=ifail:30@1"), 0);
    // The default ruled surface has both of its curves, so the build gets as far as the loft and
    // fails there.
    EXPECT_EQ(log_of([&] { EXPECT_EQ(make(GCO_RSURFACE, create_rsurface(GCO_MODE_DEFAULT)), -1); }),
              "Error 30 in creation of lofted ruled surface\n");
}

TEST_F(Surfaces, ARuledSurfaceIsLoftedBetweenItsCurves)
{
    std::string kind;
    EXPECT_EQ(make(GCO_RSURFACE, create_rsurface(GCO_MODE_DEFAULT), &kind), 0);
    EXPECT_EQ(kind, "rsurf");
    const auto loft = calls_of(journal(), "CRLFPS");
    ASSERT_EQ(loft.size(), 1u);
    // The loft takes exactly the two generator curves. Its option list and value list go together,
    // one value for each option.
    EXPECT_EQ(input_of(loft[0], "ncurves"), std::vector<double>{2});
    EXPECT_EQ(input_of(loft[0], "options"), std::vector<double>{13711});
    EXPECT_EQ(input_of(loft[0], "option_values"), std::vector<double>{0});
    GCO_Rsurface* r = create_rsurface(GCO_MODE_DEFAULT);
    // The second generator is taken out, so the build has to stop at the missing curve and cannot
    // reach the loft. The helper then frees the rest of the record.
    free_generator(&r->generators[1]);
    EXPECT_EQ(log_of([&] { EXPECT_EQ(make(GCO_RSURFACE, r), -1); }),
              "Error in creation of rsurf generator curve\n");
}

// A half cylinder of radius 10 and height 5: two quarter circles in u (degree 2), joined at a
// double knot (full multiplicity) or not at all, linear in v.
GCO_Psurface* half_cylinder(bool joined)
{
    // The weight is the cosine of 45 degrees, half the angle of each quarter circle. It belongs to
    // the two corner poles at odd index, which lie off the circle; the poles at even index lie on
    // it and weigh 1.
    const double w = std::sqrt(0.5);
    const double xy[5][2] = {{10, 0}, {10, 10}, {0, 10}, {-10, 10}, {-10, 0}};
    std::vector<double> net;
    for (double z : {0.0, 5.0})
        for (int i = 0; i < 5; ++i) net.insert(net.end(), {xy[i][0], xy[i][1], z, i % 2 ? w : 1.0});
    // Five poles of degree 2 take 5 + 2 - 1 = 6 knots. With 1 stored twice the multiplicity equals
    // the degree, and the curve splits into two arcs there. With 1 and 1.5 no interior knot is
    // full, and the same poles no longer give exact quarter circles.
    const std::vector<double> u =
        joined ? std::vector<double>{0, 0, 1, 1, 2, 2} : std::vector<double>{0, 0, 1, 1.5, 2, 2};
    return zid_records::psurface(2, 1, 5, 2, net, u, {0, 1}, 1);
}

TEST_F(Surfaces, OnlyAPsurfaceWithAFullInteriorKnotTriesTheRevolutionRoute)
{
    for (bool joined : {true, false}) {
        SCOPED_TRACE(joined);
        GCO_Psurface* ps = half_cylinder(joined);
        // The question has to be asked before the surface is made, because the helper frees the
        // record.
        EXPECT_EQ(psurface_has_full_interior_knot(ps), joined);
        std::string kind;
        EXPECT_EQ(make(GCO_PSURFACE, ps, &kind), 0);
        EXPECT_EQ(kind, "psurf");
        const std::string calls = journal();
        // The joined net is recognised as a surface of revolution and swung, and no B-spline
        // surface is made for it. The other goes to the kernel as a net. The kind name is the same
        // on both routes, so the calls alone tell them apart.
        EXPECT_EQ(calls_of(calls, "CRSIPS").size(), joined ? 1u : 0u);
        EXPECT_EQ(calls_of(calls, "CRBSPS").size(), joined ? 0u : 1u);
    }
}

TEST_F(Surfaces, APsurfacePassesItsNetAndKnots)
{
    GCO_Psurface* ps = half_cylinder(false);
    // The origin is added to the poles before scaling: the first pole at x = 10 becomes (10 +
    // 1000) / 1000 = 1.01.
    ps->origin = Vec3{1000, 0, 0};
    int tag = 0;
    ASSERT_EQ(create_ps_bspline_surface(ps, &tag), 0);
    const auto made = calls_of(journal(), "CRBSPS");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(input_of(made[0], "dimension"), std::vector<double>{4});
    // The stored knots lack one repeat at either end, which is added on the way: 6 become 8 along
    // u, the 5 poles plus order 3, and {0, 1} becomes {0, 0, 1, 1} along v.
    EXPECT_EQ(input_of(made[0], "knots_u"), (std::vector<double>{0, 0, 0, 1, 1.5, 2, 2, 2}));
    EXPECT_EQ(input_of(made[0], "knots_v"), (std::vector<double>{0, 0, 1, 1}));
    const std::vector<double> points = input_of(made[0], "points");
    // Two rows of five poles with four numbers each, 2 x 5 x 4 = 40, so a row is 20 numbers long.
    ASSERT_EQ(points.size(), 40u);
    expect_near({points[0], points[1], points[2], points[3]}, {1.01, 0, 0, 1});
    // Row after row: the second row starts at index 20.
    expect_near({points[20], points[21], points[22]}, {1.01, 0, 0.005});
    // Kinds s and z take the clamped uniform knots.
    ps->kind = 's';
    // The stored knots are ignored for this kind. Five poles of degree 2 make 5 - 2 = 3 spans, so
    // the knots run 0, 1, 2, 3 with both ends threefold.
    ASSERT_EQ(create_ps_bspline_surface(ps, &tag), 0);
    EXPECT_EQ(input_of(calls_of(journal(), "CRBSPS").at(0), "knots_u"),
              (std::vector<double>{0, 0, 0, 1, 2, 3, 3, 3}));
    ps->kind = 'n';
    ASSERT_EQ(kernel_inject_faults("CRBSPS=ifail:30@1"), 0);
    EXPECT_EQ(log_of([&] { EXPECT_EQ(create_ps_bspline_surface(ps, &tag), -1); }),
              "Error 30 in creation of surface\n");
    free_psurface(&ps);
}

} // namespace
