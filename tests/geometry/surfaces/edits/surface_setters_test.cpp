// Range setters of swept surfaces and the fitting of surfaces of revolution
// and tabulated cylinders to their faces.
#include "geometry/surfaces/edits/surface_setters.h"

#include <gtest/gtest.h>

#include "geometry/curves/curve_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "tests/support/fixer/core2_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace core2_test;
using geom1_test::make_conic;
using geom1_test::make_pcurve;

namespace {

GCO_Tcyl* arc_tcyl(double lo, double hi, const std::vector<double>& dir)
{
    // The generator is an arc over 0 .. 2, which is the u range. The directrix runs from the
    // origin to dir, and lo and hi are the v values at its two ends.
    GCO_Conic* arc = make_conic('a', 1.0, 0, 0, 2.0);
    GCO_String* line = line_string(0, 0, 0, dir[0], dir[1], dir[2]);
    GCO_Tcyl* t = create_tcylinder(1100, lo, hi, GCO_STRING, &line, GCO_CONIC, &arc);
    free_conic(&arc);
    free_string(&line);
    return t;
}

const double* line_of(GCO_Generator* g)
{
    // The cast is unchecked, so this may be used only where the curve is a string. Its first
    // section starts with x, y, z of the start, then of the next point.
    return static_cast<GCO_String*>(g->curve)->sections[0].points;
}

// A face on a surface whose (u,v) box is the given rectangle.
int box_face(Model& m, int surf, double u0, double v0, double u1, double v1)
{
    GCO_Face* f = make_face(surf, {4}, {1, 2, 3, 4});
    // The four curves run round the rectangle, each starting where the one before it ended.
    // Together they give the (u, v) range that the fitting functions compare with the surface.
    f->edgecurve[0] = uv_line(u0, v0, u1, v0);
    f->edgecurve[1] = uv_line(u1, v0, u1, v1);
    f->edgecurve[2] = uv_line(u1, v1, u0, v1);
    f->edgecurve[3] = uv_line(u0, v1, u0, v0);
    return m.add(GCO_FACE, f);
}

} // namespace

TEST(SetTcylBounds, CutsTheDirectrixSoTheShapeStays)
{
    GCO_Tcyl* t = arc_tcyl(0, 10, {0, 0, 10});
    // v = 3 lies inside both the old bounds 0 .. 10 and the new 2 .. 5, so the point exists before
    // and after the change.
    const double uv[2] = {0.7, 3.0};
    double before[3], after[3];
    ASSERT_EQ(eval_tcyl_pts(t, 1, uv, before), 0);
    ASSERT_EQ(set_tcyl_bounds(t, 2, 5), 0);
    // Bounds and directrix must change together. With z = 2 .. 5 under the bounds 2 .. 5, v = 3 is
    // a third of the way along and still gives z = 3; new bounds on the old line would give 10 /
    // 3.
    const double* p = line_of(t->directrix);
    EXPECT_EQ(std::vector<double>(p, p + 6), (std::vector<double>{0, 0, 2, 0, 0, 5}));
    EXPECT_EQ(t->low_bound, 2.0);
    EXPECT_EQ(t->high_bound, 5.0);
    ASSERT_EQ(eval_tcyl_pts(t, 1, uv, after), 0);
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(after[q], before[q], 1e-12);
    free_tcylinder(&t);
}

TEST(SetTcylBounds, DirectrixOfOtherShapeIsRefused)
{
    GCO_Tcyl* t = arc_tcyl(0, 10, {0, 0, 10});
    GCO_String* s = static_cast<GCO_String*>(t->directrix->curve);
    const double three[9] = {0, 0, 0, 0, 0, 5, 0, 0, 10};
    modify_string(&s, 1, 3, three); // a second section
    // modify_string gets the address of the local pointer and may change it, so the generator is
    // given the resulting value.
    t->directrix->curve = s;
    Log_Capture log;
    EXPECT_EQ(set_tcyl_bounds(t, 2, 5), -1);
    EXPECT_TRUE(log.has("  Tcyl unsupported directrix definition nsegs 2 nlocs 2"));
    // The refusal has to come before anything is written: the old low bound is still there.
    EXPECT_EQ(t->low_bound, 0.0);
    free_tcylinder(&t);
}

TEST(SetCurveParamLimits, EachCurveKind)
{
    GCO_Generator* conic = generator_of(GCO_CONIC, make_conic('a', 1, 0, 0, 3));
    // A conic takes the limits as its angles, while a line takes them as fractions of its length:
    // 0.25 and 0.75 of 4 give x = 1 and x = 3.
    ASSERT_EQ(set_curve_param_limits(conic, 0.5, 2.5), 0);
    EXPECT_EQ(static_cast<GCO_Conic*>(conic->curve)->start_angle, 0.5);
    GCO_Generator* line = generator_of(GCO_STRING, line_string(0, 0, 0, 4, 0, 0));
    ASSERT_EQ(set_curve_param_limits(line, 0.25, 0.75), 0);
    EXPECT_EQ(line_of(line)[0], 1.0);
    EXPECT_EQ(line_of(line)[3], 3.0);
    GCO_Generator* pc =
        generator_of(GCO_PCURVE, make_pcurve('n', 1, {0, 0, 0, 1, 0, 0, 3, 0, 0}, {}, {0, 1, 2}));
    // The limits of a pcurve are knot values. With x = 0, 1, 3 at the knots 0, 1, 2, the value 0.5
    // gives x = 0.5 and 1.5 gives 1 + 0.5 * 2 = 2.
    ASSERT_EQ(set_curve_param_limits(pc, 0.5, 1.5), 0);
    double ends[6];
    const double f[2] = {0, 1};
    ASSERT_EQ(eval_pcurve_pts(static_cast<GCO_Pcurve*>(pc->curve), 2, f, 1, ends), 0);
    EXPECT_NEAR(ends[0], 0.5, 1e-12);
    EXPECT_NEAR(ends[3], 2.0, 1e-12);
    // This generator borrows the curve of the conic one, which frees it below, so it must not be
    // freed itself.
    GCO_Generator other{GCO_KIND_GENERATOR, GCO_POINT, conic->curve};
    EXPECT_EQ(set_curve_param_limits(&other, 0, 1), -1);
    free_generator(&conic);
    free_generator(&line);
    free_generator(&pc);
}

TEST(SetSrevAngles, DropsACacheWhenThereIsOne)
{
    GCO_Srev* s = srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0, 1);
    // The first call runs without a cache and the second with one; both must leave the pointer
    // null.
    EXPECT_EQ(set_srev_angles(s, 0.5, 2.0), 0);
    EXPECT_EQ(s->eval_cache, nullptr);
    s->eval_cache = static_cast<Srev_Eval_Data*>(std::calloc(1, sizeof(Srev_Eval_Data)));
    EXPECT_EQ(set_srev_angles(s, 0.25, 2.0), 0);
    EXPECT_EQ(s->eval_cache, nullptr);
    EXPECT_EQ(s->start_angle, 0.25);
    free_srevolution(&s);
}

TEST(SnapGeneratorEndsToAxis, EndsWithinTolMoveExactlyOntoTheAxis)
{
    const double tol = 0.001;
    struct Case {
        const char* name;
        int type;
        double off;
        bool trimmed, moves;
    } cases[] = {
        {"string near", GCO_STRING, 0.0005, false, true},
        {"string far", GCO_STRING, 0.002, false, false},
        {"pcurve near", GCO_PCURVE, 0.0005, false, true},
        {"trimmed pcurve", GCO_PCURVE, 0.0005, true, false},
    };
    // Only the start of each curve is near the axis; the other end is at x = 1. The offset 0.0005
    // is within the tolerance 0.001 and 0.002 is not. A trimmed pcurve keeps its points even when
    // near.
    for (const Case& c : cases) {
        void* curve;
        if (c.type == GCO_STRING) {
            curve = line_string(c.off, 0, 1, 1, 0, 0);
        } else {
            GCO_Pcurve* pc = make_pcurve('n', 1, {c.off, 0, 1, 1, 0, 0}, {}, {0, 1});
            pc->trim = c.trimmed ? 1 : 0;
            curve = pc;
        }
        GCO_Srev* s = srev_about_z(c.type, curve, 0, 2 * kPi);
        // The call reports success whether or not an end was moved, so only the coordinates tell
        // the cases apart.
        ASSERT_EQ(snap_generator_ends_to_axis(s, tol), 0) << c.name;
        const double x = c.type == GCO_STRING
                             ? line_of(s->generator)[0]
                             : static_cast<GCO_Pcurve*>(s->generator->curve)->points[0];
        // Compared exactly, because a snapped end must lie on the axis and not merely closer to
        // it.
        EXPECT_EQ(x, c.moves ? 0.0 : c.off) << c.name;
        free_srevolution(&s);
    }
}

TEST(FitFaceSrevGeneratorToAxis, CrossingGeneratorIsCutToItsFace)
{
    // A line crossing the z axis between its ends, neither end near it: cut
    // to the face's u range. One that only reaches the axis at its end is not.
    struct Case {
        std::vector<double> line;
        bool cut;
    } cases[] = {{{-1, 0, 0, 1, 0, 1}, true}, {{0.5, 0, 0, 2.5, 0, 1}, false}};
    for (const Case& c : cases) {
        Model m;
        const auto& p = c.line;
        const int surf = m.add(
            GCO_SREVOLUTION,
            srev_about_z(GCO_STRING, line_string(p[0], p[1], p[2], p[3], p[4], p[5]), 0, 2 * kPi));
        // The first line meets the axis at u = 0.5, so the face over 0.6 .. 0.9 lies wholly on one
        // side of it.
        const int face = box_face(m, surf, 0.6, 0.0, 0.9, 1.0);
        ASSERT_EQ(fit_face_srev_generator_to_axis(&m.b, face, 1e-3), 0);
        const double* g = line_of(m.rec<GCO_Srev>(surf)->generator);
        // For the first line the new start is -1 + 0.6 * 2 = 0.2. The second runs from x = 0.5 to
        // 2.5, never meets the axis, and keeps its start.
        const double x0 = c.cut ? p[0] + 0.6 * (p[3] - p[0]) : p[0];
        EXPECT_NEAR(g[0], x0, 1e-12);
    }
    Model m;
    const int plane = m.add(GCO_PLANE, plane_z(0));
    const int face = box_face(m, plane, 0, 0, 1, 1);
    EXPECT_EQ(fit_face_srev_generator_to_axis(&m.b, face, 1e-3), -1);
}

TEST(ExtendSrevToFace, WidensWithinOnePeriodOfAClosedGenerator)
{
    // A full circle generator (period 2 pi) of a torus-like srev over a
    // quarter turn; the face's u range against it.
    const double P = 2 * kPi;
    // The margin is 5e-5 of the face's width on each side: 1.5e-4 for the width 3. In the second
    // case the upper end also drops from 2 pi to about 2, as keeping it with a start at -1 would
    // span more than one period. In the third, two margins of about 3.1e-4 no longer fit in the
    // 1e-5 left, so exactly one period is used.
    struct Case {
        double f0, f1;
        double lo, hi;
        int rc;
    } cases[] = {
        // inside: untouched
        {1.0, 2.0, 0.0, P, 0},
        // beyond the start, room within a period: the face's range and margins
        {-1.0, 2.0, -1.0 - 1.5e-4, 2.0 + 1.5e-4, 1},
        // a whole period but for less than two margins: one period from the face's start
        {-1.0, P - 1.0 - 1e-5, -1.0, -1.0 + P, 1},
        // more than a period: u left alone
        {-1.0, P, 0.0, P, 0},
    };
    for (const Case& c : cases) {
        Model m;
        const double centre[3] = {3, 0, 0};
        GCO_Conic* circle = make_conic('a', 1.0, 0, 0, P, centre);
        // Turns the circle into the xz plane. With its centre at x = 3 and radius 1 it stays clear
        // of the z axis.
        circle->orient = Mat3{{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}};
        const int surf = m.add(GCO_SREVOLUTION, srev_about_z(GCO_CONIC, circle, 0, 0.5 * kPi));
        // The face's v range 0.1 .. 0.5 lies inside the quarter turn, so the return code depends
        // on u alone and the end angle must come back unchanged.
        const int face = box_face(m, surf, c.f0, 0.1, c.f1, 0.5);
        EXPECT_EQ(extend_srev_to_face(&m.b, face), c.rc) << c.f0 << " " << c.f1;
        UvBox b;
        srev_uv_box(m.rec<GCO_Srev>(surf), &b);
        EXPECT_NEAR(b.umin, c.lo, 1e-9) << c.f0 << " " << c.f1;
        EXPECT_NEAR(b.umax, c.hi, 1e-9) << c.f0 << " " << c.f1;
        EXPECT_EQ(b.vmax, 0.5 * kPi);
    }
}

TEST(ExtendSrevToFace, AnglesWidenOnAnOpenTurn)
{
    Model m;
    const int surf =
        m.add(GCO_SREVOLUTION, srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 1), 0.5, 2.0));
    // The face's angles 0.3 .. 2.5 pass both ends of 0.5 .. 2.0. The width 2.2 gives a margin of
    // 1.1e-4, so the angles become 0.29989 and 2.50011.
    const int face = box_face(m, surf, 0.2, 0.3, 0.8, 2.5);
    ASSERT_EQ(extend_srev_to_face(&m.b, face), 1);
    const GCO_Srev* s = m.rec<GCO_Srev>(surf);
    EXPECT_NEAR(s->start_angle, 0.3 - 5e-5 * 2.2, 1e-12);
    EXPECT_NEAR(s->end_angle, 2.5 + 5e-5 * 2.2, 1e-12);
    const double* g = line_of(s->generator);
    EXPECT_EQ(g[2], 0.0); // u already held the face
    // A face without (u,v) curves, or on another surface.
    GCO_Face* bare = make_face(surf, {1}, {1});
    const int f2 = m.add(GCO_FACE, bare);
    EXPECT_EQ(extend_srev_to_face(&m.b, f2), -1);
    const int plane = m.add(GCO_PLANE, plane_z(0));
    EXPECT_EQ(extend_srev_to_face(&m.b, box_face(m, plane, 0, 0, 1, 1)), -1);
}

TEST(ExtendTcylToFace, GeneratorAndBoundsTogether)
{
    Model m;
    const int surf = m.add(GCO_TCYLINDER, arc_tcyl(0, 10, {0, 0, 10}));
    // u 0 .. 2 of the arc; the face reaches 2.5 in u and -1 in v.
    const int face = box_face(m, surf, 0.5, -1.0, 2.5, 4.0);
    // Each direction has its own margin: 5e-5 * 2 = 1e-4 in u and 5e-5 * 5 = 2.5e-4 in v. Only
    // ends the face passes are moved, so the high bound stays at 10 for a face ending at v = 4.
    ASSERT_EQ(extend_tcyl_to_face(&m.b, face), 1);
    const GCO_Tcyl* t = m.rec<GCO_Tcyl>(surf);
    EXPECT_NEAR(static_cast<GCO_Conic*>(t->generator->curve)->end_angle, 2.5 + 1e-4, 1e-12);
    EXPECT_NEAR(t->low_bound, -1.0 - 2.5e-4, 1e-12);
    EXPECT_EQ(t->high_bound, 10.0);
    // The directrix has to be lengthened by the same amount as the bound, or points at a given v
    // would shift.
    EXPECT_NEAR(line_of(t->directrix)[2], -1.0 - 2.5e-4, 1e-12);
    // The margin is added only when a side has to move, so a repeated call does not make the
    // surface grow again.
    EXPECT_EQ(extend_tcyl_to_face(&m.b, face), 0); // now it holds the face
}

TEST(TrimRsurfaceURange, GeneratorOfAnotherKindChangesNothing)
{
    GCO_Generator* g1 = generator_of(GCO_STRING, line_string(0, 0, 0, 4, 0, 0));
    GCO_Generator* g2 = generator_of(GCO_STRING, line_string(0, 1, 0, 2, 1, 0));
    const double corners[12] = {0, 0, 0, 4, 0, 0, 2, 1, 0, 0, 1, 0};
    GCO_String* quad = create_string(301, 4, corners, 304);
    GCO_Rsurface* rs = create_rsurface(1400, 0, 0, 0.0, 1.0, &quad, &g1, &g2);
    // The second generator is the unsupported one, so the test shows that both kinds are looked at
    // before the first line is cut. Cutting one alone would leave the two sides of the surface out
    // of step.
    rs->generators[1]->curve_type = GCO_POINT;
    Log_Capture log;
    EXPECT_EQ(trim_rsurface_u_range(rs, 0.25, 0.5), -1);
    EXPECT_EQ(line_of(rs->generators[0])[0], 0.0);
    // The true kind is put back before the surface is freed, so that the label matches the curve
    // it holds.
    rs->generators[1]->curve_type = GCO_STRING;
    free_rsurface(&rs);
    free_string(&quad);
    free_generator(&g1);
    free_generator(&g2);
}
