// Ruled surfaces as ruled psurfaces, the one-segment cubic of a conic and the
// refinement of rational pcurves with negative weights.
#include "geometry/surfaces/conversion/ruled_surfaces.h"

#include <gtest/gtest.h>

#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/fixer/core2_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace core2_test;
using geom1_test::make_conic;
using geom1_test::make_pcurve;

namespace {

// Builds a ruled surface between two curves given as a kind and a record. The caller frees only
// the surface returned; the quad and the two generators are released here, and the tests go on to
// read rs->generators afterwards.
GCO_Rsurface* ruled(int jdir, int t1, void* c1, int t2, void* c2)
{
    GCO_Generator* g1 = generator_of(t1, c1);
    GCO_Generator* g2 = generator_of(t2, c2);
    // The same unit square goes into each surface whatever its curves, even where they run from x
    // = 0 to 2, so the expected points come from the generators alone.
    const double corners[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    GCO_String* quad = create_string(301, 4, corners, 304);
    GCO_Rsurface* rs = create_rsurface(1400, jdir, 0, 0.0, 1.0, &quad, &g1, &g2);
    free_string(&quad);
    free_generator(&g1);
    free_generator(&g2);
    return rs;
}

// The largest distance between two psurfaces over a grid of (u,v).
double surface_gap(GCO_Psurface* a, GCO_Psurface* b)
{
    // Points are compared at equal (u, v), so two surfaces of the same shape but different
    // parametrisation still show a gap. Steps of 0.25 from 0 to 1 include the edges and corners.
    double worst = 0;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
            const double uv[2] = {0.25 * i, 0.25 * j};
            double A[3], B[3];
            // EXPECT rather than ASSERT, since a fatal assertion returns without a value and
            // cannot stand in a function that returns a double.
            EXPECT_EQ(eval_psurface_pts(a, 1, uv, A), 0);
            EXPECT_EQ(eval_psurface_pts(b, 1, uv, B), 0);
            worst = std::max(worst, dist(A, B));
        }
    return worst;
}

} // namespace

TEST(RsurfaceToRuledPsurface, JdirOneIsTheFirstStringReversed)
{
    GCO_Rsurface* crossed = ruled(1, GCO_STRING, line_string(0, 0, 0, 2, 0, 0), GCO_STRING,
                                  line_string(0, 1, 1, 2, 1, 1));
    // The same segment as in crossed, drawn from (2, 0, 0) back to the origin and used with jdir
    // 0. If jdir were ignored, the two surfaces would differ by 2 at the corner (0, 0).
    GCO_Rsurface* reversed = ruled(0, GCO_STRING, line_string(2, 0, 0, 0, 0, 0), GCO_STRING,
                                   line_string(0, 1, 1, 2, 1, 1));
    GCO_Psurface *a = nullptr, *b = nullptr;
    ASSERT_EQ(rsurface_to_ruled_psurface(crossed, &a), 0);
    ASSERT_EQ(rsurface_to_ruled_psurface(reversed, &b), 0);
    EXPECT_LT(surface_gap(a, b), 1e-12);
    // Its corner (0, 0): the start of curve 1 reversed, (2, 0, 0).
    const double uv[2] = {0, 0};
    double P[3];
    ASSERT_EQ(eval_psurface_pts(a, 1, uv, P), 0);
    // The zero gap alone does not fix the direction: reversing the first string for jdir 0 instead
    // of 1 would also make both surfaces agree, but this x would be 0.
    EXPECT_NEAR(P[0], 2.0, 1e-12);
    free_psurface(&a);
    free_psurface(&b);
    free_rsurface(&crossed);
    free_rsurface(&reversed);
}

TEST(RsurfaceToRuledPsurface, FailuresLeaveNoSurface)
{
    // A generator of another kind.
    GCO_Rsurface* rs = ruled(0, GCO_STRING, line_string(0, 0, 0, 1, 0, 0), GCO_STRING,
                             line_string(0, 1, 0, 1, 1, 0));
    // Only the kind tag changes; the curve behind it is still a string.
    rs->generators[0]->curve_type = GCO_POINT;
    GCO_Psurface* out = nullptr;
    EXPECT_EQ(rsurface_to_ruled_psurface(rs, &out), -1);
    EXPECT_EQ(out, nullptr);
    // The true kind goes back before the free, so that the tag matches the record the generator
    // holds.
    rs->generators[0]->curve_type = GCO_STRING;
    free_rsurface(&rs);
    // Knot ranges too short to merge: the builder's code in the message.
    rs = ruled(0, GCO_PCURVE, make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1e-6}), GCO_STRING,
               line_string(0, 1, 0, 1, 1, 0));
    Log_Capture log;
    EXPECT_EQ(rsurface_to_ruled_psurface(rs, &out), -1);
    // The return value is -1 as for a wrong kind, so only the message tells this failure apart.
    EXPECT_TRUE(log.has("Error in conversion of ruled surface to psurface -3"));
    free_rsurface(&rs);
}

TEST(ConicToCubicPcurve, OneRationalCubicUpToThreePointOneFour)
{
    // a and b are the half axes (b is used for type 'e' only), s and e the start and end angles in
    // radians, theta the tilt within the conic's plane.
    struct Case {
        const char* name;
        char type;
        double a, b, s, e, theta;
    } cases[] = {
        {"half circle less a little", 'a', 2.0, 0.0, 0.0, 3.14, 0.0},
        {"tilted ellipse", 'e', 3.0, 1.0, -1.0, 1.5, 0.4},
        {"short arc", 'a', 1.0, 0.0, 2.0, 2.1, 0.0},
    };
    for (const Case& c : cases) {
        const double centre[3] = {1, -2, 0.5};
        GCO_Conic* conic = make_conic(c.type, c.a, c.b, c.s, c.e, centre, c.theta);
        // Cycles the axes, (x, y, z) to (z, x, y), so a conversion that skipped the orientation
        // would fail the checks below.
        conic->orient = Mat3{{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}};
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(conic_to_cubic_pcurve(conic, &pc), 0) << c.name;
        EXPECT_EQ(pc->kind, 'n');
        EXPECT_EQ(pc->degree, 3);
        EXPECT_EQ(pc->npoints, 4);
        EXPECT_EQ(pc->rational, 1);
        EXPECT_EQ(pc->trim, 0);
        // There are npoints + degree - 1 = 4 + 3 - 1 = 6 knots, with no extra one at either end.
        // Each end value is repeated three times, so the curve's range is the conic's own angle
        // range.
        EXPECT_EQ(std::vector<double>(pc->knots, pc->knots + 6),
                  (std::vector<double>{c.s, c.s, c.s, c.e, c.e, c.e}));
        EXPECT_EQ(pc->points[7], pc->points[11]); // equal inner weights
        // Every sample lies on the conic, inside its angles (the same
        // parametrisation is not promised): in the conic's own frame, turned
        // back by theta, (x / a)^2 + (y / b)^2 = 1 in its plane.
        const double b = c.type == 'a' ? c.a : c.b;
        for (int i = 0; i <= 20; ++i) {
            const double t = c.s + (c.e - c.s) * i / 20.0;
            double P[3];
            ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, P), 0);
            const Mat3& M = conic->orient;
            double q[3];
            // The transpose of the orientation turns P back. The centre is subtracted after that
            // because it is held in the conic's frame: (1, -2, 0.5) stands for (0.5, 1, -2) in
            // space.
            for (int r = 0; r < 3; ++r)
                q[r] = M.m[0][r] * P[0] + M.m[1][r] * P[1] + M.m[2][r] * P[2] - centre[r];
            const double x = q[0] * std::cos(c.theta) + q[1] * std::sin(c.theta);
            const double y = -q[0] * std::sin(c.theta) + q[1] * std::cos(c.theta);
            EXPECT_NEAR(x * x / (c.a * c.a) + y * y / (b * b), 1.0, 1e-12) << c.name << " at " << t;
            EXPECT_NEAR(q[2], 0.0, 1e-12);
            // Dividing by the half axes gives the ellipse's parameter angle, the one s and e are
            // measured in, not the polar angle of the point. The cases stay between -1 and 3.14,
            // inside the range of atan2, so no wrap has to be undone.
            const double phi = std::atan2(y / b, x / c.a);
            EXPECT_GE(phi, c.s - 1e-9);
            EXPECT_LE(phi, c.e + 1e-9);
        }
        free_pcurve(&pc);
        free_conic(&conic);
    }
}

TEST(ConicToCubicPcurve, LongerSweepsAndOtherConicsGoToTheExactForm)
{
    // 3.15 is just past the 3.14 that still gave a cubic above; 6.0 is nearly a full turn.
    for (double e : {3.15, 6.0}) {
        GCO_Conic* conic = make_conic('a', 1.0, 0, 0.0, e);
        GCO_Pcurve *a = nullptr, *b = nullptr;
        ASSERT_EQ(conic_to_cubic_pcurve(conic, &a), 0);
        ASSERT_EQ(conic_to_pcurve_exact(conic, &b), 0);
        EXPECT_EQ(a->degree, b->degree);
        EXPECT_EQ(a->npoints, b->npoints);
        EXPECT_EQ(a->degree, 2);
        free_pcurve(&a);
        free_pcurve(&b);
        free_conic(&conic);
    }
    // Its parameter range is only 2 long, so it is the kind of conic and not the sweep that leads
    // to degree 2.
    GCO_Conic* parabola = make_conic('p', 1.0, 0, -1.0, 1.0);
    GCO_Pcurve* p = nullptr;
    ASSERT_EQ(conic_to_cubic_pcurve(parabola, &p), 0);
    EXPECT_EQ(p->degree, 2);
    free_pcurve(&p);
    free_conic(&parabola);
}

TEST(RsurfaceGeneratorToPcurve, KindsOfGenerator)
{
    // A Bezier pcurve of degree 3: kind n with the uniform knots of 6 values.
    GCO_Generator* g =
        generator_of(GCO_PCURVE, make_pcurve('z', 3, {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0}));
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(rsurface_generator_to_pcurve(g, &pc), 0);
    EXPECT_EQ(pc->kind, 'n');
    EXPECT_EQ(std::vector<double>(pc->knots, pc->knots + 6),
              (std::vector<double>{0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(pc->extents[0], 0.0);
    EXPECT_EQ(pc->extents[1], 1.0);
    EXPECT_EQ(pc->trim, 0);
    free_pcurve(&pc);
    free_generator(&g);
    g = generator_of(GCO_STRING, line_string(0, 0, 0, 1, 2, 3));
    ASSERT_EQ(rsurface_generator_to_pcurve(g, &pc), 0);
    // A string of two points becomes one straight span: degree 1 with its two points as poles.
    EXPECT_EQ(pc->degree, 1);
    EXPECT_EQ(pc->npoints, 2);
    free_pcurve(&pc);
    g->curve_type = GCO_POINT;
    EXPECT_EQ(rsurface_generator_to_pcurve(g, &pc), -1);
    g->curve_type = GCO_STRING;
    free_generator(&g);
}

TEST(RefineNegativeWeightPcurve, MiddlesOfTheSpansInserted)
{
    struct Case {
        std::vector<double> xyz, w, knots;
        // Poles added by the refinement: 2 over the two spans of the first row, 3 over the single
        // span of the second, none in the third, where a weight of 0 does not count as negative.
        int gained;
    } cases[] = {
        {{0, 0, 0, 1, 2, 0, 2, 0, 0, 3, 2, 0, 4, 0, 0},
         {1, -0.5, 1, 2, 1},
         {0, 0, 0, 1, 2, 2, 2},
         2},
        {{0, 0, 0, 1, 2, 0, 2, 2, 0, 3, 0, 0}, {1, -0.3, 2, 1}, {0, 0, 0, 1, 1, 1}, 3},
        {{0, 0, 0, 1, 2, 0, 2, 2, 0, 3, 0, 0}, {1, 0, 2, 1}, {0, 0, 0, 1, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        GCO_Pcurve* pc = make_pcurve('n', 3, c.xyz, c.w, c.knots);
        const int n0 = pc->npoints;
        std::vector<double> before;
        for (int i = 0; i <= 8; ++i) {
            // The knots start at 0, so the last one is the length of the range: samples are 0.25
            // apart in the first row and 0.125 in the others.
            const double t = c.knots.back() * i / 8.0;
            double P[3];
            ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, P), 0);
            before.insert(before.end(), P, P + 3);
        }
        ASSERT_EQ(refine_negative_weight_pcurve(pc), 0);
        EXPECT_EQ(pc->npoints, n0 + c.gained);
        for (int i = 0; i <= 8; ++i) {
            const double t = c.knots.back() * i / 8.0;
            double P[3];
            ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, P), 0);
            // Compared at the same parameter, so the refinement has to keep the parametrisation as
            // well as the shape.
            EXPECT_LT(dist(P, &before[3 * i]), 1e-9);
        }
        free_pcurve(&pc);
    }
    // Not rational: nothing to do.
    GCO_Pcurve* plain = make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1});
    EXPECT_EQ(refine_negative_weight_pcurve(plain), 0);
    EXPECT_EQ(plain->npoints, 2);
    free_pcurve(&plain);
}
