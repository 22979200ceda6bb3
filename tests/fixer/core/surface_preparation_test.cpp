// The surface preparation's conversions and clean-ups on small models with
// hand-computed results: the ruled surface, the srev cut to its face, the
// srev axis and generator, the tcyl circle, the plane origin, and the
// driver's choice of tcyl over srev.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "fixer/core/surface_preparation.h"
#include "fixer/driver/fix_solid.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/conversion/swept_psurfaces.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;

namespace {

// The test data sits on either side of f and T, such as 6e-6 under f against 5e-4 over it, so a
// change to kT means picking those offsets again.
constexpr double kT = 1e-3; // the preparation tolerance: f = 1e-5

// A face on the surface with (u,v) curves round the box and no edges.
int box_face(Model& m, int surface, double u0, double v0, double u1, double v1)
{
    // One loop of four entries, each edge id 0: the face has no edges, so its extent in (u,v) can
    // come only from the four curves set below, which run end to end round the box.
    const int face = m.face(surface, {4}, {0, 0, 0, 0});
    GCO_Face* f = m.rec<GCO_Face>(face);
    f->edgecurve[0] = uv_line(u0, v0, u1, v0);
    f->edgecurve[1] = uv_line(u1, v0, u1, v1);
    f->edgecurve[2] = uv_line(u1, v1, u0, v1);
    f->edgecurve[3] = uv_line(u0, v1, u0, v0);
    return face;
}

// A meridian circle of radius r centred at (R, 0, 0) in the xz plane.
GCO_Conic* meridian_circle(double R, double r)
{
    // The angles cover the whole 2 pi, so a cut of the generator shows up as a shorter sweep.
    GCO_Conic* c = geom1_test::make_conic('a', r, 0, 0, 2 * kPi);
    // The columns are the circle's axes in space: x stays x, y becomes -z and the normal, column
    // 2, is +y. The vertex is given in this frame, so (R, 0, 0) keeps its place, while (3, 0, 0.5)
    // would land at (3, 0.5, 0).
    c->orient = Mat3{{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
    c->vertex = Vec3{R, 0, 0};
    return c;
}

// A column of an orientation matrix is one of the frame's axes in model space; the tests ask for
// column 2, the normal of a circle.
Vec3 column(const Mat3& m, int c)
{
    return Vec3{m.m[0][c], m.m[1][c], m.m[2][c]};
}

} // namespace

// The net must have one row for each generator, and the evaluation at (0,0) shows which end of the
// first one a column starts from.
TEST(RuledSurfaceToPsurface, TwoLinesGiveTheRuledNetAndABadGeneratorFails)
{
    GCO_String* corners = line_string(0, 0, 0, 1, 0, 0);
    GCO_Generator* g1 = generator_of(GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
    GCO_Generator* g2 = generator_of(GCO_STRING, line_string(0, 1, 1, 1, 1, 1));
    GCO_Rsurface* rs = create_rsurface(1400, 1, 0, 0.0, 1.0, &corners, &g1, &g2);
    GCO_Psurface* ps = nullptr;
    ASSERT_EQ(ruled_surface_to_psurface(rs, 1e-4, &ps), 0);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->nrows, 2);
    // jdir 1: curve 1 is reversed, so the corner over (0,1,1) is (1,0,0).
    const double uv[2] = {0.0, 0.0};
    double p[3];
    ASSERT_EQ(eval_psurface_pts(ps, 1, uv, p), 0);
    EXPECT_NEAR(p[0], 1.0, 1e-12);
    // The same pointer is handed to the failing call below, so the good result is released first.
    free_psurface(&ps);
    // A generator holding no curve it can convert.
    rs->generators[1]->curve_type = 0;
    Log_Capture log;
    EXPECT_EQ(ruled_surface_to_psurface(rs, 1e-4, &ps), -1);
    // The type is put back before the surface is freed, so that the record is released in the
    // state in which it was built.
    rs->generators[1]->curve_type = GCO_STRING;
    free_rsurface(&rs);
    free_string(&corners);
    free_generator(&g1);
    free_generator(&g2);
}

// The face's u range is compared with the generator's own range, 0 to 1 here. Touching either end
// counts as not inside and causes a cut; 0.25 to 0.75 leaves everything alone. With a circle the
// angles are cut along with the generator, with a line the generator alone.
TEST(CutSrevToFaceRange, CutsOnlyWhenTheFacesURangeIsNotInside)
{
    struct Case {
        const char* what;
        bool circle;
        double u0, u1;
        bool cut_u, cut_v;
    };
    const Case cases[] = {
        {"circle, u from 0", true, 0.0, 0.5, true, true},
        {"circle, u to 1", true, 0.5, 1.0, true, true},
        {"circle, u inside", true, 0.25, 0.75, false, false},
        {"line, u from 0", false, 0.0, 0.5, true, false},
    };
    for (const Case& c : cases) {
        Model m;
        GCO_Srev* s = c.circle
                          ? srev_about_z(GCO_CONIC, meridian_circle(3, 1), 0, 2 * kPi)
                          : srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 4), 0, 2 * kPi);
        const int sid = m.add(GCO_SREVOLUTION, s);
        // In v, which is the angle of revolution, the box runs from 0.5 to 1.5; these become the
        // start and end angles where the case expects a cut.
        const int face = box_face(m, sid, c.u0, 0.5, c.u1, 1.5);
        EXPECT_EQ(cut_srev_to_face_range(&m.b, face), 0) << c.what;
        // The surface is looked up again by its id, so the checks look at what the slot holds
        // after the call.
        const GCO_Srev* after = m.rec<GCO_Srev>(sid);
        // This check and the next work as a pair: the angles must be exactly the face's or exactly
        // the old full turn, and a surface with just one end changed fails in either kind of case.
        EXPECT_EQ(after->start_angle == 0.5 && after->end_angle == 1.5, c.cut_v) << c.what;
        EXPECT_EQ(after->start_angle == 0.0 && after->end_angle == 2 * kPi, !c.cut_v) << c.what;
        if (c.circle) {
            const GCO_Conic* g = static_cast<const GCO_Conic*>(after->generator->curve);
            EXPECT_EQ(g->end_angle - g->start_angle < 2 * kPi - 1e-9, c.cut_u) << c.what;
        } else {
            const double* q =
                static_cast<const GCO_String*>(after->generator->curve)->sections[0].points;
            // Points are stored as x, y, z, so q[5] is the z of the line's second point, which was
            // 4 before any cut.
            EXPECT_EQ(std::fabs(q[5] - 4.0) > 1e-9, c.cut_u) << c.what;
        }
    }
}

TEST(CutSrevToFaceRange, RefusesOtherSurfacesAndGenerators)
{
    Model m;
    const int plane = m.add(GCO_PLANE, plane_xy());
    GCO_Pcurve* pc = geom1_test::make_pcurve('n', 1, {1, 0, 0, 1, 0, 1}, {}, {0, 1});
    const int srev = m.add(GCO_SREVOLUTION, srev_about_z(GCO_PCURVE, pc, 0, kPi));
    EXPECT_EQ(cut_srev_to_face_range(&m.b, box_face(m, plane, 0, 0, 1, 1)), -1);
    // The same call returns 0 for line and circle generators in the cases above; here the pcurve
    // generator is what makes it refuse.
    EXPECT_EQ(cut_srev_to_face_range(&m.b, box_face(m, srev, 0, 0, 1, 1)), -1);
    EXPECT_EQ(cut_srev_to_face_range(&m.b, srev), -1); // not a face
}

// The plane's u axis is the model's y and its v axis the model's z. The box's centre (100.5, 0.5)
// therefore moves the origin from (1, 2, 3) to (1, 102.5, 3.5), and x, along the normal, does not
// change.
TEST(RecentrePlaneOrigin, FarFaceMovesTheOriginToItsBoxCentre)
{
    Model m;
    const double o[3] = {1, 2, 3}, u[3] = {0, 1, 0}, v[3] = {0, 0, 1};
    const int pid = m.add(GCO_PLANE, create_plane(2500, 1.0, 0.0, 0.0, -1.0, o, u, v));
    const int far = box_face(m, pid, 100, 0, 101, 1);
    EXPECT_EQ(recentre_plane_origin(&m.b, far), 0);
    // The pointer is kept over the later calls, so the plane has to be changed in place.
    const GCO_Plane* p = m.rec<GCO_Plane>(pid);
    EXPECT_EQ(p->org.x, 1.0);
    EXPECT_EQ(p->org.y, 2.0 + 100.5);
    EXPECT_EQ(p->org.z, 3.0 + 0.5);
    const GCO_Face* f = m.rec<GCO_Face>(far);
    for (int k = 0; k < 4; ++k) {
        // The curves must move by the opposite amount, or the face would shift in space. The shift
        // is held in each curve's origin.
        EXPECT_EQ(f->edgecurve[k]->origin.x, -100.5);
        EXPECT_EQ(f->edgecurve[k]->origin.y, -0.5);
    }
    // A face about its own extent from the origin stays where it is.
    const int near = box_face(m, pid, -101, 0, -100.5, 1);
    // Both boxes are in parameters of the origin already moved. This one holds (0, 0) inside it
    // and is tried first, while org.y is still 102.5.
    const int wide = box_face(m, pid, -0.5, -3, 1, 2);
    EXPECT_EQ(recentre_plane_origin(&m.b, wide), 0);
    EXPECT_EQ(p->org.y, 102.5);
    // The box is half a unit wide but about 100 from the origin; its centre is at u = -100.75,
    // which takes org.y from 102.5 to 1.75.
    EXPECT_EQ(recentre_plane_origin(&m.b, near), 0);
    EXPECT_EQ(p->org.y, 102.5 - 100.75);
}

// A tilt of 1e-5 is removed entirely and the normal keeps its sense, ending at exactly +z or -z
// along the sweep line. A tilt of 2e-3 is left as it was.
TEST(FixTcylCircleNormal, NearlySquareCircleBecomesExactlySquare)
{
    struct Case {
        double tilt;
        bool flipped, squared;
    };
    const Case cases[] = {{1e-5, false, true}, {1e-5, true, true}, {2e-3, false, false}};
    for (const Case& c : cases) {
        Model m;
        GCO_Conic* circle = geom1_test::make_conic('a', 1, 0, 0, kPi);
        // Flipping negates both the y axis and the normal, so the frame stays right-handed: column
        // 0 cross column 1 still gives column 2.
        const double s = std::sin(c.tilt), k = std::cos(c.tilt) * (c.flipped ? -1 : 1);
        // x axis tilted towards z; the normal follows.
        circle->orient = Mat3{{{std::cos(c.tilt), 0, -s * (c.flipped ? -1 : 1)},
                               {0, c.flipped ? -1.0 : 1.0, 0},
                               {s, 0, k}}};
        GCO_String* dir = line_string(0, 0, 0, 0, 0, 2);
        GCO_Tcyl* t = create_tcylinder(1100, 0.0, 2.0, static_cast<int>(GCO_STRING), &dir,
                                       static_cast<int>(GCO_CONIC), &circle);
        free_string(&dir);
        free_conic(&circle);
        const int id = m.add(GCO_TCYLINDER, t);
        EXPECT_EQ(fix_tcyl_circle_normal(&m.b, id, kT, kT / 10), 0);
        const Vec3 n = column(static_cast<GCO_Conic*>(t->generator->curve)->orient, 2);
        if (c.squared) {
            EXPECT_EQ(n.x, 0.0);
            EXPECT_EQ(n.y, 0.0);
            EXPECT_EQ(n.z, c.flipped ? -1.0 : 1.0);
        } else {
            EXPECT_NEAR(n.x, -std::sin(c.tilt), 1e-15);
        }
    }
}

// With both ends within f of the circle's plane, the circle turns to contain the axis. With one
// end within f, that end is moved onto the plane and the circle stays. With neither, nothing
// changes.
TEST(FixSrevAxisAndGenerator, CircleNearTheAxisTakesItIntoItsPlane)
{
    // The meridian circle's plane y = 0.5; the axis ends lie off it by the
    // given amounts (f = 1e-5), more than f apart so the axis keeps them.
    struct Case {
        double y0, y1;
        bool turned;
        double end0, end1; // the axis ends' y afterwards
    };
    const Case cases[] = {
        {6e-6, -6e-6, true, 6e-6, -6e-6},
        {3e-6, 5e-4, false, 0.0, 5e-4},
        {5e-4, 3e-6, false, 5e-4, 0.0},
        {5e-4, 6e-4, false, 5e-4, 6e-4},
    };
    for (const Case& c : cases) {
        Model m;
        GCO_Conic* circle = meridian_circle(3, 1);
        circle->vertex = Vec3{3, 0, 0.5}; // centre (3, 0.5, 0)
        GCO_Srev* s = srev_about_z(GCO_CONIC, circle, 0, kPi);
        double* a = s->axis->sections[0].points;
        // The axis is a two-point string, so entries 1 and 4 are the y of its ends.
        a[1] = 0.5 + c.y0, a[4] = 0.5 + c.y1;
        const int id = m.add(GCO_SREVOLUTION, s);
        EXPECT_EQ(fix_srev_axis_and_generator(&m.b, id, kT, kT / 10), 0);
        EXPECT_NEAR(a[1], 0.5 + c.end0, 1e-15);
        EXPECT_NEAR(a[4], 0.5 + c.end1, 1e-15);
        const GCO_Conic* g = static_cast<const GCO_Conic*>(s->generator->curve);
        const Vec3 n = column(g->orient, 2);
        Vec3 centre;
        // The vertex is in the circle's own frame, so turning the frame would also swing the
        // centre; the position in space has to be worked out from both.
        mat3_apply(g->orient, g->vertex, &centre);
        if (!c.turned) {
            EXPECT_EQ(n.y, 1.0);
            continue;
        }
        // Both axis ends now lie in the circle's plane; the centre stays
        // 3 from the axis.
        for (int e = 0; e < 2; ++e) {
            const double* q = a + 3 * e;
            const double w =
                (q[0] - centre.x) * n.x + (q[1] - centre.y) * n.y + (q[2] - centre.z) * n.z;
            EXPECT_NEAR(w, 0.0, 1e-15);
        }
        EXPECT_NEAR(std::hypot(centre.x, centre.z), 3.0, 1e-9);
        EXPECT_NEAR(n.y, 1.0, 1e-9);
    }
}

TEST(FixSrevAxisAndGenerator, LineGeneratorIntoItsMeridianWithRadiiSnapped)
{
    // f = 1e-5, T = 1e-3: the second point lies 4e-6 off the meridian plane
    // and its radius within f of the first's; the third is near the axis.
    Model m;
    GCO_String* gen =
        geom1_test::make_string({{2, 0, 0, 2 + 5e-6, 4e-6, 1, 3e-6, 0, 2, 0.5, 0, 3}});
    // The third point has radius 3e-6, under f, and is expected exactly on the axis; the fourth,
    // at 0.5, is near neither the axis nor another radius and stays.
    GCO_Srev* s = srev_about_z(GCO_STRING, gen, 0, kPi);
    const int id = m.add(GCO_SREVOLUTION, s);
    EXPECT_EQ(fix_srev_axis_and_generator(&m.b, id, kT, kT / 10), 0);
    const double* q = static_cast<GCO_String*>(s->generator->curve)->sections[0].points;
    const double expected[12] = {2, 0, 0, 2, 0, 1, 0, 0, 2, 0.5, 0, 3};
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(q[k], expected[k], 1e-15) << k;

    // Every point within sqrt(T) of the axis: the squared distance is under T.
    Model small;
    GCO_String* near = geom1_test::make_string({{0.03, 0, 0, 0.03 + 5e-6, 4e-6, 1}});
    GCO_Srev* s2 = srev_about_z(GCO_STRING, near, 0, kPi);
    const int id2 = small.add(GCO_SREVOLUTION, s2);
    EXPECT_EQ(fix_srev_axis_and_generator(&small.b, id2, kT, kT / 10), 0);
    const double* r = static_cast<GCO_String*>(s2->generator->curve)->sections[0].points;
    // Here 0.03 squared is 9e-4, under T = 1e-3, so the point 4e-6 off the plane is not flattened
    // as it was in the first model.
    EXPECT_EQ(r[4], 4e-6);
}

// Pole 1 is only 5e-6 from pole 0's radius, yet it is not snapped as a string's second point would
// be. Pole 2, 3e-6 further out, does take pole 1's radius.
TEST(FixSrevAxisAndGenerator, PcurveKeepsItsFirstTwoPolesApart)
{
    Model m;
    GCO_Pcurve* pc = geom1_test::make_pcurve(
        'n', 2, {2, 0, 0, 2 + 5e-6, 0, 1, 2 + 8e-6, 0, 2, 1, 0, 3}, {}, {0, 0, 1, 2, 2});
    pc->origin = Vec3{0, 0, 1};
    GCO_Srev* s = srev_about_z(GCO_PCURVE, pc, 0, kPi);
    const int id = m.add(GCO_SREVOLUTION, s);
    EXPECT_EQ(fix_srev_axis_and_generator(&m.b, id, kT, kT / 10), 0);
    // Poles are stored four numbers apart, so entries 4 and 8 are the x of poles 1 and 2 and entry
    // 10 is the z of pole 2.
    const GCO_Pcurve* g = static_cast<const GCO_Pcurve*>(s->generator->curve);
    EXPECT_NEAR(g->points[4], 2 + 5e-6, 1e-15); // pole 1 kept
    EXPECT_NEAR(g->points[8], 2 + 5e-6, 1e-15); // pole 2 to pole 1's radius
    EXPECT_EQ(g->points[10], 2.0);              // stored without the origin
}

// In x both ends are under f and become 0. In y they differ by 3e-6, so the second takes the
// first's value, 1. In z, 2 and 5 are far apart and stay.
TEST(FixSrevAxisAndGenerator, AxisCoordinatesNearZeroOrEachOtherAreMadeExact)
{
    Model m;
    GCO_Srev* s = srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0, kPi);
    double* a = s->axis->sections[0].points;
    const double before[6] = {4e-6, 1.0, 2.0, 7e-6, 1.0 + 3e-6, 5.0};
    for (int k = 0; k < 6; ++k) a[k] = before[k];
    const int id = m.add(GCO_SREVOLUTION, s);
    EXPECT_EQ(fix_srev_axis_and_generator(&m.b, id, kT, kT / 10), 0);
    const double expected[6] = {0, 1, 2, 0, 1, 5};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(a[k], expected[k]) << k;
}

TEST(FixSolidSurfaces, PsurfaceThatIsBothTcylAndSrevBecomesATcyl)
{
    // A quarter of the unit cylinder as an exact net: an arc swept along z
    // and a line turned about z.
    setenv("DEBUG_FIX_SOLID", "", 1);
    // The switch is read from the environment on this call, so it has to follow setenv.
    read_fix_solid_debug_switch();
    Log_Capture log;
    progress_log.debug_on = 1;
    Model m;
    GCO_Srev* s = srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0, 0.5 * kPi);
    GCO_Psurface* ps = nullptr;
    ASSERT_EQ(srev_to_psurface_rational(s, &ps), 0);
    free_srevolution(&s);
    const int sid = m.add(GCO_PSURFACE, ps);
    const int face = m.face(sid, {0}, {});
    m.solid({face});
    fix_solid_surfaces(&m.b, 0, 1e-6);
    unsetenv("DEBUG_FIX_SOLID");
    // Clearing the variable does not reset the value already read; left on, it would add trace
    // lines to later tests.
    fix_solid_debug = 0;
    EXPECT_EQ(m.type(sid), GCO_TCYLINDER);
    EXPECT_TRUE(log.has("Psurface " + std::to_string(sid) + " defined as tcyl\n"));
}

// The arc needs degree 2 and the line only 1, so the line's degree has to be raised for both to
// share one net.
TEST(RuledSurfaceToPsurface, GeneratorsOfTwoDegreesMeetAtTheHigher)
{
    GCO_String* corners = line_string(1, 0, 0, 1, 0, 1);
    GCO_Generator* g1 = generator_of(GCO_CONIC, geom1_test::make_conic('a', 1, 0, 0, 0.5 * kPi));
    GCO_Generator* g2 = generator_of(GCO_STRING, line_string(1, 0, 1, 0, 1, 1));
    GCO_Rsurface* rs = create_rsurface(1400, 0, 0, 0.0, 1.0, &corners, &g1, &g2);
    GCO_Psurface* ps = nullptr;
    ASSERT_EQ(ruled_surface_to_psurface(rs, 1e-6, &ps), 0);
    EXPECT_GE(ps->degree_u, 2);
    // Row 0 runs on the arc, row 1 on the chord above it.
    const double uv[4] = {0.5, 0.0, 0.5, 1.0};
    double p[6];
    // This is the number of u knots in the stored form, which the next line needs to find the last
    // one. The u range need not be 0 to 1, so the middle is computed and only the v values of uv
    // are used.
    const int nu = ps->ncols + ps->degree_u - 1;
    const double um = 0.5 * (ps->uknots[0] + ps->uknots[nu - 1]);
    const double at[4] = {um, uv[1], um, uv[3]};
    ASSERT_EQ(eval_psurface_pts(ps, 2, at, p), 0);
    EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0, 1e-5);
    EXPECT_NEAR(p[5], 1.0, 1e-12);
    // The chord runs from (1,0,1) to (0,1,1), so x + y = 1 holds at whatever point the middle
    // parameter gives.
    EXPECT_NEAR(p[3] + p[4], 1.0, 1e-9);
    free_psurface(&ps);
    free_rsurface(&rs);
    free_string(&corners);
    free_generator(&g1);
    free_generator(&g2);
}

TEST(RecentrePlaneOrigin, TheShiftIsTracedWithTheDebugSwitch)
{
    fix_solid_debug = 1;
    Log_Capture log;
    progress_log.debug_on = 1;
    Model m;
    const int pid = m.add(GCO_PLANE, plane_xy());
    EXPECT_EQ(recentre_plane_origin(&m.b, box_face(m, pid, 0, 10, 1, 12)), 0);
    fix_solid_debug = 0;
    // The box 0 to 1 by 10 to 12 has its centre at (0.5, 11). The whole text is compared, so an
    // extra line in the log fails the test too.
    EXPECT_EQ(log.text(), "Plane definition - face extents shift of org\n"
                          "                   From 0.00000000, 0.00000000, 0.00000000\n"
                          "                    to  0.50000000, 11.00000000, 0.00000000\n");
}
