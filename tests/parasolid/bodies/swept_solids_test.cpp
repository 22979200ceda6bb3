// Sweep primitives into kernel solids: a rectangle swept along z, profiles turned about the z
// axis, the B-rep route, and the contour helpers' refusals.
#include "parasolid/bodies/swept_solids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "parasolid/bodies/contour_faces.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "tests/parasolid/bodies/body_fixture.h"
#include "tests/parasolid/convert/convert_test_support.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

namespace {

const double kPi = std::acos(-1.0);

using convert_test::contour;
using convert_test::frame;
using convert_test::line;

// Profile curves and a sweep primitive over them in one model.
struct Sweep_Model {
    Slot_Block model;
    // Slot of the sweep primitive, set by linear() or rotational(). One of them has to run before
    // primitive(), which would otherwise index the block's slots at -1.
    int prim = -1;

    int add(int type, void* record) { return model.add(type, record); }
    // One line string per side, returned as slot indices in ring order. Closed, four points give
    // four sides, the last running back to the first point; open, they give three.
    std::vector<int> polygon(const std::vector<Vec3>& p, bool closed = true)
    {
        std::vector<int> ids;
        // Written as i + 1 < size rather than i < size - 1, so that an open polygon of no points
        // gives no sides instead of wrapping the unsigned size.
        for (size_t i = 0; i + (closed ? 0 : 1) < p.size(); ++i) {
            const Vec3& a = p[i];
            const Vec3& b = p[(i + 1) % p.size()];
            ids.push_back(add(GCO_STRING, line(a.x, a.y, a.z, b.x, b.y, b.z)));
        }
        return ids;
    }
    // The nesting is solids, then rings, then curve slots: two outer entries give two bodies. The
    // distances are in mm along z from the profile's plane. With flag 0 the sweep goes straight to
    // the B-rep route; with 1 the kernel methods are tried first.
    GCO_Plswp* linear(const std::vector<std::vector<std::vector<int>>>& solids, double start,
                      double end, int flag = 1)
    {
        GCO_Plswp* r = create_plswp(GCO_MODE_EMPTY);
        r->contour = contour(solids, frame({0, 0, 0}));
        r->direction = Vec3{0, 0, 1};
        r->parallel_limits = 1;
        r->start_dist = start;
        r->end_dist = end;
        // The limits are given twice, as distances and as planes at the same heights, so the two
        // have to be changed together.
        r->start_plane = frame({0, 0, start});
        r->end_plane = frame({0, 0, end});
        r->sweep_flag = flag;
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_PRISM);
        psol->prim.plswp = r;
        prim = add(GCO_PSOL, psol);
        return r;
    }
    // About the z axis; the profile in the xz plane.
    GCO_Prswp* rotational(const std::vector<std::vector<std::vector<int>>>& solids, double a0,
                          double a1, int closed)
    {
        GCO_Prswp* r = create_prswp(GCO_MODE_EMPTY);
        // The frame's axes are x and z, which puts the turning axis in the profile's own plane.
        // The closed flag has to agree with how the polygon was made: 1 for a ring, 0 for a
        // profile with open ends.
        r->contour = contour(solids, frame({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), closed);
        r->axis_point = Vec3{0, 0, 0};
        r->axis_dir = Vec3{0, 0, 1};
        // Angles are in radians, and the turn is the difference of the two.
        r->start_angle = a0;
        r->end_angle = a1;
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_VASE);
        psol->prim.prswp = r;
        prim = add(GCO_PSOL, psol);
        return r;
    }
    GCO_Block* block() { return model.block(); }
    const GCO_Data* primitive() { return &model.block()->gco_data[prim]; }
};

class Swept_Solids : public Body_Test {
protected:
    struct Swept {
        // Neither 0 nor -1, the two results the tests expect, so a sweep that never ran can't pass
        // for either.
        int result = -99;
        std::vector<int> bodies;
        std::string log, calls;
    };
    // Runs one sweep and gathers all that the tests look at: result, bodies, log text and kernel
    // calls.
    Swept sweep(Sweep_Model& m, bool linear)
    {
        // The journal is taken once and dropped before the sweep, so that the second reading holds
        // the sweep's own calls and not those of the setup.
        journal();
        Swept s;
        int n = 0;
        int* bodies = nullptr;
        s.log = log_of([&] {
            s.result =
                linear ? create_ps_linear_swept_solid(m.primitive(), m.block(), &n, &bodies)
                       : create_ps_rotational_swept_solid(m.primitive(), m.block(), &n, &bodies);
        });
        // The bodies are copied out before their array is freed. A refused sweep that leaves n at
        // 0 and the pointer null gives an empty list, and freeing null does nothing.
        s.bodies.assign(bodies, bodies + n);
        std::free(bodies);
        s.calls = journal();
        return s;
    }
};

TEST_F(Swept_Solids, ARectangleSweptAlongZHasItsVolume)
{
    Sweep_Model m;
    m.linear({{m.polygon({{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}})}}, 0, 30);
    const Swept s = sweep(m, true);
    ASSERT_EQ(s.result, 0) << s.log;
    ASSERT_EQ(s.bodies.size(), 1u);
    // The model is in mm and the kernel in metres: 10 x 20 x 30 is 6000 mm3, and at 1e-9 m3 each
    // that is 6e-6.
    EXPECT_NEAR(volume_of(s.bodies[0]), 6e-6, 1e-12);
    EXPECT_TRUE(has(s.log, "Method 2 used to create PS swept solid\n")) << s.log;
    // A start of 0 is not moved before the sweep.
    EXPECT_TRUE(calls_of(s.calls, "CRETRA").empty());
}

const std::vector<Vec3> RECTANGLE = {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}, {0, 20, 0}};

// The routes are tried in the order method 2, method 1, B-rep. Each case refuses the kernel call
// that the earlier routes depend on and expects the same 6e-6 m3 from the route that is left.
TEST_F(Swept_Solids, EachRouteGivesTheSameSolid)
{
    struct Case {
        const char* name;
        int flag;
        // A fault names a kernel call, the answer it gets and which call it hits. With @1 the
        // first CRTOBY alone is refused, so a later route is free to call it again.
        const char* faults;
        std::vector<std::string> lines;
        // Whether SWEENT shows in the journal. It doesn't when both methods fail, because method 1
        // is stopped at building its face, before there is anything to sweep.
        bool kernel_sweep;
    } cases[] = {
        {"method 1 after method 2 failed",
         1,
         "CRMINO=ifail:20@1",
         {"Error 20 in creation of minimum body\n", "Method 1 used to create PS swept solid\n"},
         true},
        {"both failed",
         1,
         "CRMINO=ifail:20@1;CRTOBY=state:15102@1",
         {"Failure to create PS swept solid\n", "Linear sweep solid construction successful\n"},
         false},
        {"kernel methods not allowed",
         0,
         "",
         {"Linear sweep solid construction successful\n"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sweep_Model m;
        m.linear({{m.polygon(RECTANGLE)}}, 0, 30, c.flag);
        ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        const Swept s = sweep(m, true);
        // Cleared before the first assertion, since a failing ASSERT leaves the test at once and
        // would carry the faults into whatever runs next.
        kernel_clear_faults();
        ASSERT_EQ(s.result, 0) << s.log;
        ASSERT_EQ(s.bodies.size(), 1u);
        EXPECT_NEAR(volume_of(s.bodies[0]), 6e-6, 1e-12);
        for (const std::string& line : c.lines) EXPECT_TRUE(has(s.log, line)) << s.log;
        EXPECT_EQ(calls_of(s.calls, "SWEENT").empty(), !c.kernel_sweep);
    }
}

// A ring of pcurves: four rational quarter circles of radius 5 about the origin, or the
// rectangle's four sides as degree-1 pcurves.
std::vector<int> pcurve_ring(Sweep_Model& m, bool circle)
{
    std::vector<int> ids;
    // The middle weight of a rational quadratic quarter circle is the cosine of half its angle,
    // cos 45 degrees.
    const double w = std::sqrt(0.5), r = 5;
    for (int q = 0; q < 4; ++q) {
        if (circle) {
            const double a0 = q * kPi / 2, a1 = a0 + kPi / 2, am = (a0 + a1) / 2;
            // Poles are x, y, z, weight, with the coordinates not multiplied by the weight. For
            // the first quarter the middle pole lies at radius 5 / 0.7071 = 7.071 and 45 degrees,
            // the corner (5, 5), where the end tangents meet.
            const double poles[12] = {r * std::cos(a0),     r * std::sin(a0),     0, 1,
                                      r / w * std::cos(am), r / w * std::sin(am), 0, w,
                                      r * std::cos(a1),     r * std::sin(a1),     0, 1};
            // The knots leave out the extra one at each end: three poles of degree 2 take 3 + 2 -
            // 1 = 4, and the degree-1 sides below take two.
            ids.push_back(
                m.add(GCO_PCURVE, convert_test::nurbs(2, std::vector<double>(poles, poles + 12),
                                                      {0, 0, 1, 1}, 1)));
        } else {
            const Vec3 a = RECTANGLE[static_cast<size_t>(q)],
                       b = RECTANGLE[static_cast<size_t>((q + 1) % 4)];
            // Both poles have weight 1, and the index modulo 4 brings the last side back to the
            // first corner.
            ids.push_back(m.add(
                GCO_PCURVE, convert_test::nurbs(1, {a.x, a.y, a.z, 1, b.x, b.y, b.z, 1}, {0, 1})));
        }
    }
    return ids;
}

TEST_F(Swept_Solids, RingsOfPcurvesAreMadeOfTheirCirclesAndLines)
{
    struct Case {
        const char* name;
        bool circle;
        const char* faults;
        double volume; // mm3, swept 10
        const char* method;
    } cases[] = {
        {"quarter circles, scribed", true, "", kPi * 25 * 10, "Method 2"},
        {"quarter circles, as a face", true, "CRMINO=ifail:20@1", kPi * 25 * 10, "Method 1"},
        {"line pcurves, scribed", false, "", 200 * 10, "Method 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sweep_Model m;
        m.linear({{pcurve_ring(m, c.circle)}}, 0, 10);
        ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        const Swept s = sweep(m, true);
        kernel_clear_faults();
        ASSERT_EQ(s.result, 0) << s.log;
        ASSERT_EQ(s.bodies.size(), 1u);
        // Scaled from m3 to mm3, so the tolerance is a thousandth of a mm3 against about 785 for
        // the cylinder and 2000 for the box.
        EXPECT_NEAR(volume_of(s.bodies[0]) * 1e9, c.volume, 1e-3);
        EXPECT_TRUE(has(s.log, std::string(c.method) + " used to create PS swept solid\n"))
            << s.log;
        // The volume alone would not tell a true circle from a spline of the same shape, so the
        // kernel's circle call is looked for as well.
        if (c.circle) {
            EXPECT_FALSE(calls_of(s.calls, "CRCICU").empty());
        }
    }
}

TEST_F(Swept_Solids, ASweepStartingOffThePlaneIsMovedThere)
{
    struct Case {
        double start;
        double zmin, volume;
    } cases[] = {{5, 5, 5e-6}, {-5, -5, 7e-6}, {0, 0, 6e-6}};
    // The end stays at 30, so the height is 25, 35 or 30 over an area of 200 mm2: 5000, 7000 and
    // 6000 mm3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Sweep_Model m;
        m.linear({{m.polygon(RECTANGLE)}}, c.start, 30);
        const Swept s = sweep(m, true);
        ASSERT_EQ(s.result, 0) << s.log;
        // One move for a start on either side of the plane, and none for a start of 0.
        EXPECT_EQ(calls_of(s.calls, "CRETRA").size(), c.start == 0 ? 0u : 1u);
        EXPECT_NEAR(volume_of(s.bodies[0]), c.volume, 1e-12);
        double box[6] = {};
        int ifail = 0;
        ENBXEN(&s.bodies[0], box, &ifail);
        // Entries 2 and 5 are the lowest and highest z in metres. The volume would be the same for
        // a body of the right height in the wrong place; the box shows where it stands.
        EXPECT_NEAR(box[2], c.zmin / 1000, 1e-9);
        EXPECT_NEAR(box[5], 0.030, 1e-9);
    }
}

// The first two profiles both give the full cylinder of radius 5 and height 10, although the
// second has no bottom side: its open end at radius 5 is closed to the axis. The third is a
// quarter of a ring between radii 2 and 4, 94.2 mm3.
TEST_F(Swept_Solids, ProfilesTurnedAboutTheAxis)
{
    const double pi = kPi;
    struct Case {
        const char* name;
        std::vector<Vec3> profile;
        int closed;
        // The third case starts at 0.5 so that a turn to the start angle, CREROT, has to appear.
        // The volume depends on a1 - a0 alone and would not show a missing start.
        double a0, a1;
        const char* faults;
        double volume; // mm3
        const char* method;
        const char* call; // a call that route makes
    } cases[] = {
        {"open, meeting the axis, a full turn",
         {{0, 0, 0}, {5, 0, 0}, {5, 0, 10}, {0, 0, 10}},
         0,
         0,
         2 * pi,
         "",
         pi * 25 * 10,
         "Method 2",
         "CRSOFA("},
        {"open, one end off the axis, by faces",
         {{5, 0, 0}, {5, 0, 10}, {0, 0, 10}},
         0,
         0,
         2 * pi,
         "CRMINO=ifail:20@1",
         pi * 25 * 10,
         "Method 1",
         "CRTOBY("},
        {"closed ring off the axis, a quarter turn from 0.5",
         {{2, 0, 0}, {4, 0, 0}, {4, 0, 10}, {2, 0, 10}},
         1,
         0.5,
         0.5 + pi / 2,
         "",
         pi / 4 * (16 - 4) * 10,
         "Method 2",
         "CREROT("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sweep_Model m;
        // The same flag decides whether the polygon gets its closing side and whether the contour
        // is marked closed.
        m.rotational({{m.polygon(c.profile, c.closed == 1)}}, c.a0, c.a1, c.closed);
        if (c.faults[0] != '\0') {
            ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        }
        const Swept s = sweep(m, false);
        kernel_clear_faults();
        ASSERT_EQ(s.result, 0) << s.log;
        ASSERT_EQ(s.bodies.size(), 1u);
        EXPECT_NEAR(volume_of(s.bodies[0]), c.volume * 1e-9, 1e-12);
        EXPECT_TRUE(has(s.log, std::string(c.method) + " used to create PS swept solid\n"))
            << s.log;
        EXPECT_TRUE(has(s.calls, c.call)) << s.calls;
    }
}

TEST_F(Swept_Solids, ATurnThatBothKernelMethodsRefuseIsBuiltThroughBrep)
{
    // The closed ring between radii 2 and 4 turned a quarter: no minimum body for method 2, no
    // planar face for method 1; the converted brep gives the same solid.
    Sweep_Model m;
    m.rotational({{m.polygon({{2, 0, 0}, {4, 0, 0}, {4, 0, 10}, {2, 0, 10}})}}, 0, kPi / 2, 1);
    ASSERT_EQ(kernel_inject_faults("CRMINO=ifail:20@1;CRTOBY=state:15102@1"), 0);
    const Swept s = sweep(m, false);
    kernel_clear_faults();
    ASSERT_EQ(s.result, 0) << s.log;
    ASSERT_EQ(s.bodies.size(), 1u);
    // Its faces lie on surfaces of revolution, each against its (u,v) normal: the material
    // stays inside.
    EXPECT_NEAR(volume_of(s.bodies[0]), kPi / 4 * (16 - 4) * 10 * 1e-9, 1e-12);
    EXPECT_TRUE(has(s.log, "Failure to create PS swept solid\n")) << s.log;
    EXPECT_TRUE(has(s.log, "Rotational sweep solid construction successful\n")) << s.log;
    // Both methods were stopped before they reached the kernel's rotational sweep, so the solid
    // can't have come from them.
    EXPECT_TRUE(calls_of(s.calls, "SWIENT").empty());
}

TEST_F(Swept_Solids, AFailedMethodLeavesNothingBehind)
{
    // Two rectangles swept along z. Once the bodies handed back are deleted, the partition holds
    // what the route that made them leaves in any case (the generator curves of swept surfaces
    // on the B-rep route), no more: what a failed method made (its faces, the bodies of the
    // contours it did sweep) went with it.
    if (ps_attribute_types().he_id == 0) define_ps_attribute_types();
    // Returns by how many entities the partition grew over one sweep once its bodies are deleted.
    // The checks inside are EXPECT, as ASSERT returns no value and can't be used in a lambda that
    // returns one.
    auto left_after = [&](int flag, const char* faults, const char* line) {
        Sweep_Model m;
        m.linear({{m.polygon(RECTANGLE)},
                  {m.polygon({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}})}},
                 0, 30, flag);
        // Counted after the model is built and before the faults are set, so that the difference
        // covers the sweep alone.
        const int entities = kernel_entity_count();
        EXPECT_EQ(kernel_inject_faults(faults), 0);
        const Swept s = sweep(m, true);
        kernel_clear_faults();
        EXPECT_EQ(s.result, 0) << s.log;
        EXPECT_TRUE(has(s.log, line)) << s.log;
        EXPECT_EQ(s.bodies.size(), 2u) << s.log;
        double volume = 0;
        for (int body : s.bodies) {
            volume += volume_of(body);
            int ifail = 0;
            DELENT(&body, &ifail);
        }
        // The rectangles have areas of 200 and 100 mm2; swept 30 they make 9000 mm3 together.
        EXPECT_NEAR(volume, 9e-6, 1e-12);
        return kernel_entity_count() - entities;
    };
    const char* const method1 = "Method 1 used";
    const char* const brep = "Linear sweep solid construction successful\n";
    // Routes taken without a failure that makes anything first.
    const int by_method1 = left_after(1, "CRMINO=ifail:20@1;CRMINO=ifail:20@2", method1);
    // The baseline for the B-rep route: flag 0 skips both kernel methods, so no failed method can
    // have added to this count.
    const int by_brep = left_after(0, "", brep);
    // Refusing SWEENT rather than CRMINO lets method 2 make its profile body first, so there is
    // something to clear away when it fails.
    EXPECT_EQ(left_after(1, "SWEENT=ifail:30@1", method1), by_method1) << "method 2 failed";
    EXPECT_EQ(left_after(1, "SWEENT=ifail:30@1+", brep), by_brep) << "both failed";
    // Each method sweeps the two contours in turn: calls 1 and 2 belong to method 2, 3 and 4 to
    // method 1. Refusing 2 and 4 makes each fail with the first contour's body already swept, and
    // that body has to go too.
    EXPECT_EQ(left_after(1, "SWEENT=ifail:30@2;SWEENT=ifail:30@4", brep), by_brep)
        << "both failed on the second contour";

    // B-rep bodies their check refuses are not stored, and not kept either.
    nocheck = 0;
    Sweep_Model m;
    m.linear(
        {{m.polygon(RECTANGLE)}, {m.polygon({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}})}},
        0, 30, 0);
    const int entities = kernel_entity_count();
    // With @1+ every check from the first on reports a fault, so neither body gets past it.
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13818@1+"), 0);
    const Swept s = sweep(m, true);
    kernel_clear_faults();
    EXPECT_EQ(s.result, -1) << s.log;
    EXPECT_TRUE(s.bodies.empty());
    // Here the test deletes nothing itself. Growth equal to the B-rep baseline, which was counted
    // after its bodies were deleted, shows that the refused bodies were removed by the sweep.
    EXPECT_EQ(kernel_entity_count() - entities, by_brep);
}

// The vertex at the end of the inner face's turn lies on the swung surface whose generator was
// turned to its start: the kernel's projection must find it there (it once answered the far
// side, 0.001 of the turn off, and the attachment was refused with 105).
TEST_F(Swept_Solids, TurnsBuiltThroughBrepUnderTheCheckHaveTheirVolumes)
{
    // The rectangle [2, 5] x [0, 10] about z, both kernel methods refused: every face's surface
    // covers its face, and the checked body is accepted.
    nocheck = 0;
    // A quarter, a half and a full turn; in the last the end of the turn falls back on its start.
    for (double turn : {kPi / 2, kPi, 2 * kPi}) {
        SCOPED_TRACE(turn);
        Sweep_Model m;
        m.rotational({{m.polygon({{2, 0, 0}, {5, 0, 0}, {5, 0, 10}, {2, 0, 10}})}}, 0, turn, 1);
        ASSERT_EQ(kernel_inject_faults("CRMINO=ifail:20@1+;CRTOBY=state:15102@1"), 0);
        const Swept s = sweep(m, false);
        kernel_clear_faults();
        ASSERT_EQ(s.result, 0) << s.log;
        ASSERT_EQ(s.bodies.size(), 1u);
        // The area of a sector ring is turn / 2 times the difference of the squared radii: for the
        // quarter turn 0.7854 x 21 x 10 = 164.9 mm3.
        EXPECT_NEAR(volume_of(s.bodies[0]), turn / 2 * (25 - 4) * 10 * 1e-9, 1e-15);
        EXPECT_TRUE(has(s.log, "Rotational sweep solid construction successful\n")) << s.log;
        // Shows that the check did run; without it an accepted body would say nothing about the
        // faces.
        EXPECT_FALSE(calls_of(s.calls, "CHCKEN").empty());
    }
}

TEST_F(Swept_Solids, ProfileCurvesThatCannotBeSeparatedRefuseTheSweep)
{
    // A side whose first two poles coincide and whose third lies within 10 d of them.
    Sweep_Model m;
    std::vector<int> ring = m.polygon(RECTANGLE);
    // The third pole is 5e-5 mm from the first two, inside the limit of 10 d = 1e-4 mm. The curve
    // still runs from (0, 0) to (10, 0), so the ring closes and the poles are the reason for the
    // refusal.
    const int side = m.add(
        GCO_PCURVE,
        convert_test::nurbs(1, {0, 0, 0, 1, 0, 0, 0, 1, 5e-5, 0, 0, 1, 10, 0, 0, 1}, {0, 1, 2, 3}));
    ring[0] = side; // in place of the first side's line
    m.linear({{ring}}, 0, 30);
    const Swept s = sweep(m, true);
    EXPECT_EQ(s.result, -1);
    EXPECT_TRUE(s.bodies.empty());
    EXPECT_TRUE(has(s.log, "Error in contour curves for primitive\n")) << s.log;
    // The refusal comes before any kernel sweep, as the curves are separated first.
    EXPECT_TRUE(calls_of(s.calls, "SWEENT").empty());
}

TEST_F(Swept_Solids, ARingWhoseCurvesCrossIsRefusedWhenScribed)
{
    Sweep_Model m;
    // The first side, (0, 0) to (10, 10), and the third, (10, 0) to (0, 10), cross at (5, 5).
    const std::vector<int> bow_tie = m.polygon({{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}});
    int body = 0, vertex = 0;
    // Scribing needs a body to draw the curves on, and the minimum body is that start.
    ASSERT_EQ(create_ps_minimum_body(&body, &vertex), 0);
    int code = 0;
    const std::string log =
        log_of([&] { code = scribe_contour_curves(body, bow_tie.data(), 4, m.block()); });
    // The kernel's own code comes back instead of -1. Either crossing code is accepted, since the
    // test doesn't fix whether the crossing is met on an edge or at a vertex.
    EXPECT_TRUE(code == KI_crossing_edge || code == KI_crossing_vertex) << code;
    EXPECT_EQ(log, "Error - contour self intersects\n");
}

// A coincident pole is moved a tenth of the way to its next distinct neighbour, but no more than
// 100 d: a gap of 50 d gives 5 d, while 2000 d would give 200 d and is held to 100 d. Where the
// end poles already differ, as 1 and 2 in the first case, they stay put.
TEST_F(Swept_Solids, CoincidentEndPolesAreSeparated)
{
    const double d = 1e-5; // mm, units_factor 1
    struct Case {
        const char* name;
        std::vector<double> x; // pole x values (y = z = 0)
        int result;
        double second, second_last;
    } cases[] = {
        {"third 50 d away: a tenth of the way", {0, 0, 50 * d, 1, 2}, 0, 5 * d, 1},
        {"third 2000 d away: 100 d", {0, 0, 2000 * d, 1, 2}, 0, 100 * d, 1},
        // The third-last 1 - 50 d away from the last: moved 100 d towards it.
        {"the last two too", {0, 0, 50 * d, 1, 1}, 0, 5 * d, 1 - 100 * d},
        {"third within 10 d", {0, 0, 5 * d, 1}, -1, 0, 0},
        {"two poles only", {0, 0}, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sweep_Model m;
        std::vector<double> poles;
        for (double x : c.x) poles.insert(poles.end(), {x, 0, 0, 1});
        std::vector<double> knots;
        // Degree 1 takes as many knots as poles in this form, so they simply count up from 0.
        for (size_t k = 0; k < c.x.size(); ++k) knots.push_back(static_cast<double>(k));
        const int id = m.add(GCO_PCURVE, convert_test::nurbs(1, poles, knots));
        EXPECT_EQ(separate_coincident_end_points(1, &id, m.block()), c.result);
        // A refused curve has no expected positions; the zeros in those cases are fillers.
        if (c.result != 0) continue;
        const GCO_Pcurve* pc = m.model.rec<GCO_Pcurve>(id);
        // Each pole takes four numbers, so entry 4 is the x of the second pole and 4 * (npoints -
        // 2) that of the last but one.
        EXPECT_NEAR(pc->points[4], c.second, 1e-15);
        EXPECT_NEAR(pc->points[4 * (pc->npoints - 2)], c.second_last, 1e-15);
    }
}

TEST_F(Swept_Solids, ABodyBeyondTheRoomThereIsIsRefused)
{
    int bodies[1] = {0}, n = 0;
    // The second argument is the body, the 1 after it the room in the array. The first body fills
    // it and raises n to 1.
    EXPECT_EQ(store_swept_body(41, 1, &n, bodies), 0);
    std::string log = log_of([&] { EXPECT_EQ(store_swept_body(42, 1, &n, bodies), -1); });
    EXPECT_EQ(log, "ERROR : Unexpected no of solids created\n");
    // The refused call leaves the count and the stored body as they were; the failure shows in the
    // result, the log and the shared run status.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(bodies[0], 41);
    EXPECT_EQ(run_status.write_status, 1);
}

} // namespace
