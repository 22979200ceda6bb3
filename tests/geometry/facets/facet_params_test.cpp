// Facet steps of curves and the (u,v) grids of swept, ruled and free-form faces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/facet_params.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using surface_test::Block;
using surface_test::generator_of;
using surface_test::Log_Capture;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The settings these tests change, back to their defaults afterwards.
struct Facet_Settings_Guard {
    // The pcurve step functions take no tolerance argument and read this global instead, so a test
    // that calls distribution_of depends on the guard, or on its own later assignment, for its
    // step counts.
    Facet_Settings_Guard() { surf_facet_tol = 0.01; }
    ~Facet_Settings_Guard()
    {
        // Runs even when an ASSERT leaves the test early. The tests that write force_continuity or
        // source_id_label do not put them back themselves but leave that to this destructor, so a
        // test that changes either needs the guard.
        surf_facet_tol = KVN_FACET_TOL_UNSET;
        reset_facet_settings();
        source_id_label[0] = '\0';
    }
};

// Builds an arc record first and then overwrites its letter and minor size, so hmajor goes in
// where an arc has its radius. That way one helper makes every kind in the step table, even a
// letter that is no conic. The caller frees the result with free_conic.
GCO_Conic* conic(char type, double hmajor, double hminor, double a0, double a1)
{
    const double v[3] = {0, 0, 0};
    GCO_Conic* c = create_conic(GCO_CONIC_ARC, v, hmajor, a0, a1, nullptr);
    c->type = type;
    c->hminor = hminor;
    return c;
}

// A kind-n pcurve of the given degree through the control points (x, y, z), weights 1.
GCO_Pcurve* pcurve(int degree, const std::vector<double>& xyz, const std::vector<double>& knots)
{
    // Whole triples are expected, as a remainder would be dropped by the division. The knot lists
    // passed in hold n + degree - 1 values, without an extra knot at either end: a cubic of 7
    // points has 9, a line of 4 points has 4.
    const int n = static_cast<int>(xyz.size() / 3);
    std::vector<double> pts;
    for (int i = 0; i < n; ++i)
        pts.insert(pts.end(), {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], 1.0});
    // The curve's range is its first to its last knot, so the knot list must not be empty.
    const double origin[3] = {0, 0, 0}, ext[2] = {knots.front(), knots.back()};
    return create_pcurve(GCO_PCURVE_NURBS, degree, n, pts.data(), knots.data(), origin, 0, ext, 0,
                         0, 0, 0, 0);
}

// What pcurve_facet_params writes. The three arrays run in parallel and are filled from 0 to last,
// with four entries to a span, so entry 4 * k is the end of span k. The counts are running totals
// from the curve's start and may be fractional; counts[last] is the number of steps of the whole
// curve. The rc of -1 stands until the call has returned.
struct Distribution {
    std::vector<double> counts, params;
    std::vector<int> flags;
    int last = 0;
    int rc = -1;
};

// Asks for the capacity first because the filling call gets bare pointers and no size. The vectors
// may be longer than the result, so readers stop at last, not at size(). Each call starts afresh
// from the curve and the current settings, which lets a test change either and compare.
Distribution distribution_of(GCO_Pcurve* pc)
{
    Distribution d;
    const int size = pcurve_step_capacity(pc);
    d.counts.resize(size);
    d.params.resize(size);
    d.flags.resize(size);
    d.rc = pcurve_facet_params(pc, d.counts.data(), d.params.data(), d.flags.data(), &d.last);
    return d;
}

// A face record on surface `surf` with no edges (grids that need no face).
Face_Ogl_Record record_on(int surf, int type)
{
    // Zeroing matters: the counts start at 0 and the value pointers at null, which the cylinder
    // test reads back to see that no grid was made.
    Face_Ogl_Record f{};
    f.surfid = surf;
    f.surface_type = type;
    return f;
}

// Releases the two value arrays and nulls their pointers, so the same record can be passed to
// another grid call. The counts nuvals and nvvals stay as they were; the psurface test compares
// g.nuvals after freeing g.
void free_grid(Face_Ogl_Record* f)
{
    free_ogl_work_records(nullptr, nullptr, 0, 0);
    std::free(f->uvals);
    std::free(f->vvals);
    f->uvals = f->vvals = nullptr;
}

} // namespace

TEST(FacetParams, ConicStepCountsFollowTheirCurvature)
{
    struct Case {
        const char* what;
        char type;
        double hmajor, hminor, a0, a1, tol;
        int steps;
    };
    // Each expected count is the parameter range divided by the step and rounded up. For the
    // ellipse across 0 the radius is 10, so the step is 0.0894502 and 1 / 0.0894502 = 11.18 gives
    // 12. The ellipse's radius here is the distance from its centre, not its radius of curvature:
    // at 1.2 it is sqrt((10 cos 1.2)^2 + (sin 1.2)^2) = 3.7419, and 0.3 / 0.14625 = 2.05 gives 3.
    const Case cases[] = {
        // angle step 2 acos(1 - 0.001) = 0.0894502: 70.24 steps round up
        {"full circle R 10", 'a', 10, 0, 0, kTwoPi, 0.01, 71},
        // tol above R: the stored pi / 6 (pi as 3.14159) makes a full turn 12.00001 steps
        {"tol above R", 'a', 10, 0, 0, kTwoPi, 11, 13},
        {"just above a twelfth of a turn", 'a', 10, 0, 0, 0.2618, 11, 3},
        {"below a twelfth of a turn", 'a', 10, 0, 0, 0.26, 11, 2},
        // neither 0 nor pi inside: the radius at 1.2 (larger cosine), 3.7419: step 0.14625
        {"ellipse away from its axes", 'e', 10, 1, 1.2, 1.5, 0.01, 3},
        {"ellipse across angle 0", 'e', 10, 1, -0.5, 0.5, 0.01, 12},
        // k = |2 / 2| = 1, h = sqrt(8 x 0.125) = 1
        {"parabola", 'p', 2, 0, 0, 3.5, 0.125, 4},
        {"degenerate parabola", 'p', 0, 0, 0, 3.5, 0.125, 0},
        // across 0: t = 0 gives k = hmajor = 2, h = 1
        {"hyperbola across 0", 'h', 2, 1, -1, 1.5, 0.25, 3},
        // t = 0.5 (the smaller end): k = 3.9060, h = 0.14311
        {"hyperbola one side", 'h', 2, 1, 0.5, 1.0, 0.01, 4},
        {"unknown letter", 'x', 1, 1, 0, 1, 0.01, 0},
    };
    for (const Case& c : cases) {
        GCO_Conic* k = conic(c.type, c.hmajor, c.hminor, c.a0, c.a1);
        EXPECT_EQ(generator_curve_nsegs(k, GCO_CONIC, c.tol), c.steps) << c.what;
        free_conic(&k);
    }
    GCO_String* s = surface_test::line_string(0, 0, 0, 1, 0, 0);
    // A straight line needs one step however small the tolerance.
    EXPECT_EQ(generator_curve_nsegs(s, GCO_STRING, 1e-9), 1);
    // The type argument, not the record, picks the rule. A type without one gives 0, the same
    // answer as a degenerate curve, so callers have to treat 0 as a failure.
    EXPECT_EQ(generator_curve_nsegs(s, GCO_POINT, 0.01), 0);
    free_string(&s);
}

TEST(FacetParams, StringStepsRunAlongItsFirstSegmentOnly)
{
    // The third point lies far off the first segment, so steps that ran on along the whole string
    // would miss the expected points: two steps over the length of 2 end at x = 1 and x = 2.
    const double p[9] = {0, 0, 0, 2, 0, 0, 9, 9, 9};
    GCO_String* s = create_string(GCO_STRING_POINT_ARRAY, 3, p, GCO_STRING_END);
    // Sized for 2 steps: n steps write n + 1 points of three coordinates and n + 1 fractions.
    double pts[9], f[3];
    ASSERT_EQ(eval_generator_curve_steps(s, GCO_STRING, 2, pts, f), 0);
    EXPECT_DOUBLE_EQ(pts[3], 1.0);
    EXPECT_DOUBLE_EQ(pts[6], 2.0);
    EXPECT_DOUBLE_EQ(f[1], 0.5);
    free_string(&s);
    GCO_Conic* arc = conic('a', 2, 0, 0, 0.5 * M_PI);
    ASSERT_EQ(eval_generator_curve_steps(arc, GCO_CONIC, 2, pts, f), 0);
    // The middle of a quarter arc of radius 2 is at 45 degrees, so its x is 2 cos(pi / 4) =
    // sqrt(2). Entry 7 is the y of the last point.
    EXPECT_NEAR(pts[3], std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(pts[7], 2.0, 1e-12);
    double a, b;
    generator_curve_range(arc, GCO_CONIC, &a, &b);
    EXPECT_DOUBLE_EQ(b, 0.5 * M_PI);
    free_conic(&arc);
}

TEST(FacetParams, DegreeOnePcurvePutsEveryControlPointOnAWholeStep)
{
    Facet_Settings_Guard guard;
    GCO_Pcurve* pc = pcurve(1, {0, 0, 0, 1, 0, 0, 1, 1, 0, 3, 1, 0}, {0, 1, 2, 3});
    const Distribution d = distribution_of(pc);
    ASSERT_EQ(d.rc, 0);
    // Three spans of four entries each, even though every span is straight and counts as one step.
    ASSERT_EQ(d.last, 12);
    for (int span = 1; span <= 3; ++span) {
        EXPECT_EQ(d.flags[4 * span], STEP_FIXED);
        EXPECT_DOUBLE_EQ(d.counts[4 * span], span); // a straight span needs one step
        EXPECT_DOUBLE_EQ(d.params[4 * span], span);
    }
    // a trim range keeps the spans it covers, the first one from the trim start
    pc->trim = 1;
    pc->extents[0] = 0.5;
    pc->extents[1] = 2.0;
    const Distribution t = distribution_of(pc);
    // The range 0.5 to 2 covers the second half of the first span and all of the second, so two
    // spans of four entries remain and the third is gone.
    EXPECT_EQ(t.last, 8);
    EXPECT_DOUBLE_EQ(t.params[0], 0.5);
    EXPECT_DOUBLE_EQ(t.params[8], 2.0);
    free_pcurve(&pc);
}

TEST(FacetParams, RepeatedCubicKnotIsWholeOnlyWithoutForce)
{
    Facet_Settings_Guard guard;
    surf_facet_tol = 0.003;
    // C0 at the triple knot u = 1: two spans, the second turning back
    GCO_Pcurve* pc = pcurve(3, {0, 0, 0, 1, 1, 0, 2, 1, 0, 3, 0, 0, 4, -2, 0, 5, -1, 0, 6, 1, 0},
                            {0, 0, 0, 1, 1, 1, 2, 2, 2});
    // With continuity forced, the break at u = 1 may fall between two steps: its count is
    // fractional and its entry adjustable. Without force the count there is whole, so a facet
    // point lands on the corner where the curve changes direction from (1, -1) to (1, -2).
    const Distribution forced = distribution_of(pc);
    ASSERT_EQ(forced.rc, 0);
    ASSERT_EQ(forced.last, 8);
    EXPECT_EQ(forced.flags[4], STEP_ADJUSTABLE);
    EXPECT_NE(forced.counts[4], std::round(forced.counts[4]));
    // Read by the next distribution call, so it has to be set between the two; the first result is
    // already stored and does not change.
    force_continuity = 0;
    const Distribution whole = distribution_of(pc);
    EXPECT_EQ(whole.flags[4], STEP_FIXED);
    EXPECT_DOUBLE_EQ(whole.counts[4], std::round(whole.counts[4]));
    EXPECT_GT(whole.counts[4], 1.0);
    free_pcurve(&pc);
}

TEST(FacetParams, InvertStretchAndMergeDistributions)
{
    // invert: counts 0, 1, 3 at 0, 1, 2
    {
        const double counts[3] = {0, 1, 3}, params[3] = {0, 1, 2};
        double out[4];
        // Finds the parameter at which the running count reaches each whole step. Count 2 lies
        // halfway between the counts 1 and 3, so its parameter is halfway between 1 and 2. The
        // output holds one value more than there are steps.
        invert_step_distribution(2, counts, params, 3, out);
        const double expected[4] = {0, 1, 1.5, 2};
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(out[i], expected[i]) << i;
    }
    // stretch to 3: the fixed end of span 0 re-rounds to 3, the last span ends on the total
    {
        // Scaling the total from 1.6 to 3 takes the fixed end of span 0 from 1.2 to 2.25, which
        // goes up to 3. The entries inside the span follow their own end: 0.3 / 1.2 of 3 is 0.75.
        // The last span then has nothing left to add and also ends on 3.
        double counts[9] = {0, 0.3, 0.6, 0.9, 1.2, 1.3, 1.4, 1.5, 1.6};
        const int flags[9] = {0, 1, 1, 1, 0, 1, 1, 1, 1};
        stretch_step_distribution(2, 3.0, counts, flags);
        EXPECT_DOUBLE_EQ(counts[1], 0.75);
        EXPECT_DOUBLE_EQ(counts[4], 3.0);
        EXPECT_DOUBLE_EQ(counts[8], 3.0);
    }
    // merge: forwards the count at the sample, backwards the count from the curve's end
    {
        // Both outputs start at zero, so each shows what a single curve puts in. Sample 5 is 0.25;
        // read backwards it is parameter 0.75, where the running count is 8 + 2 / 2 = 9.
        double samples[21], fwd[21] = {}, back[21] = {};
        for (int i = 0; i <= 20; ++i) samples[i] = 0.05 * i;
        const double params[3] = {0, 0.5, 1}, counts[3] = {0, 8, 10};
        merge_step_distribution(samples, fwd, 20, params, counts, 2, 1);
        merge_step_distribution(samples, back, 20, params, counts, 2, -1);
        EXPECT_DOUBLE_EQ(fwd[5], 4.0);  // 0.25: half of the first interval's 8
        EXPECT_DOUBLE_EQ(back[5], 1.0); // 0.75 from the end: 10 - 9
        EXPECT_DOUBLE_EQ(fwd[20], 10.0);
        EXPECT_DOUBLE_EQ(back[20], 10.0);
    }
}

TEST(FacetParams, SurfaceOfRevolutionGridFollowsTheRadiusAndTolerance)
{
    Facet_Settings_Guard guard;
    Block b(2);
    b.put(1, GCO_SREVOLUTION,
          surface_test::srev_about_z(GCO_STRING, surface_test::line_string(10, 0, 0, 10, 0, 5), 0,
                                     kTwoPi));
    Face_Ogl_Record f = record_on(1, GCO_SREVOLUTION);
    ASSERT_EQ(define_srev_uv_grid(&b.b, 0, &f, 0.01), 0);
    EXPECT_EQ(f.nuvals, 2); // a string generator: one step
    // The circle of radius 10 takes 71 steps at this tolerance, as in the conic table, and a grid
    // has one value more than steps.
    EXPECT_EQ(f.nvvals, 72);
    EXPECT_DOUBLE_EQ(f.vvals[71], kTwoPi);
    free_grid(&f);
    ASSERT_EQ(define_srev_uv_grid(&b.b, 0, &f, 0.001), 0);
    // The angle step shrinks with the square root of the tolerance: 2 acos(1 - 0.0001) = 0.02828
    // makes about 222 steps of a full turn.
    EXPECT_GT(f.nvvals, 200);
    free_grid(&f);
    // a generator without a step count
    Log_Capture log;
    std::snprintf(source_id_label, sizeof source_id_label, "%s", "CATIA id");
    GCO_Srev* sr = b.rec<GCO_Srev>(1);
    // A point type has no step count, so the grid call fails. The type is put back before the
    // block goes out of scope, as the generator still holds a string.
    sr->generator->curve_type = GCO_POINT;
    EXPECT_EQ(define_srev_uv_grid(&b.b, 0, &f, 0.01), -1);
    sr->generator->curve_type = GCO_STRING;
    EXPECT_TRUE(log.has("Failure to evaluate nsegs for generator curve of srev CATIA id 1\n"));
}

TEST(FacetParams, TabulatedCylinderGridRunsBetweenItsBounds)
{
    Facet_Settings_Guard guard;
    Block b(2);
    void* dir = surface_test::line_string(0, 0, 0, 0, 0, 1);
    void* arc = conic('a', 10, 0, 0, 1.0);
    b.put(1, GCO_TCYLINDER,
          create_tcylinder(GCO_TCYLINDER_FULL, 2.0, 7.0, GCO_STRING, &dir, GCO_CONIC, &arc));
    free_string(reinterpret_cast<GCO_String**>(&dir));
    free_conic(reinterpret_cast<GCO_Conic**>(&arc));
    Face_Ogl_Record f = record_on(1, GCO_TCYLINDER);
    // The bounds 2 and 7 become the only two v values, since the surface is straight that way; the
    // u values come from the arc.
    ASSERT_EQ(define_tcyl_uv_grid(&b.b, 0, &f, 0.01), 0);
    ASSERT_EQ(f.nvvals, 2);
    EXPECT_DOUBLE_EQ(f.vvals[0], 2.0);
    EXPECT_DOUBLE_EQ(f.vvals[1], 7.0);
    EXPECT_EQ(f.nuvals, 13); // 1.0 / 0.0894502 = 11.2 steps
    EXPECT_DOUBLE_EQ(f.uvals[12], 1.0);
    free_grid(&f);
}

TEST(FacetParams, RuledSurfaceGridIsTheSameForEitherJoin)
{
    Facet_Settings_Guard guard;
    const std::vector<double> bent = {0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0};
    // The first curve is a straight line with evenly spaced control points, so the inner u values
    // come from the bend of the second.
    GCO_Pcurve* a = pcurve(3, {0, 0, 5, 4, 0, 5, 8, 0, 5, 12, 0, 5}, {0, 0, 0, 1, 1, 1});
    GCO_Pcurve* b = pcurve(3, bent, {0, 0, 0, 1, 1, 1});
    // The copy is reversed in place, leaving b as it was for the first surface. Changing the join
    // flag and the direction of the second curve together pairs the same points again, so both
    // records describe one surface and must get one grid.
    GCO_Pcurve* rb = copy_pcurve(&b);
    reverse_pcurve(&rb);
    Block blk(3);
    for (int k = 0; k < 2; ++k) {
        GCO_Generator* g1 = generator_of(GCO_PCURVE, copy_pcurve(&a));
        GCO_Generator* g2 = generator_of(GCO_PCURVE, copy_pcurve(k == 0 ? &b : &rb));
        GCO_String* corners = nullptr;
        blk.put(
            1 + k, GCO_RSURFACE,
            create_rsurface(GCO_RSURFACE_FULL, k == 0 ? 1 : 0, 0, 0.0, 1.0, &corners, &g1, &g2));
        free_generator(&g1);
        free_generator(&g2);
    }
    Face_Ogl_Record f1 = record_on(1, GCO_RSURFACE), f2 = record_on(2, GCO_RSURFACE);
    ASSERT_EQ(define_rsurface_uv_grid(&blk.b, 0, &f1, 0.01), 0);
    ASSERT_EQ(define_rsurface_uv_grid(&blk.b, 0, &f2, 0.01), 0);
    ASSERT_EQ(f1.nuvals, f2.nuvals);
    EXPECT_GT(f1.nuvals, 3);
    // The second grid is worked out from a curve run from its other end, so the values agree to
    // rounding only.
    for (int i = 0; i < f1.nuvals; ++i) EXPECT_NEAR(f1.uvals[i], f2.uvals[i], 1e-9) << i;
    EXPECT_DOUBLE_EQ(f1.uvals[0], 0.0);
    EXPECT_DOUBLE_EQ(f1.uvals[f1.nuvals - 1], 1.0);
    EXPECT_EQ(f1.nvvals, 2);
    free_grid(&f1);
    free_grid(&f2);
    free_pcurve(&a);
    free_pcurve(&b);
    free_pcurve(&rb);
    // a generator of another kind
    Log_Capture log;
    blk.rec<GCO_Rsurface>(1)->generators[1]->curve_type = GCO_POINT;
    EXPECT_EQ(define_rsurface_uv_grid(&blk.b, 0, &f1, 0.01), -1);
    blk.rec<GCO_Rsurface>(1)->generators[1]->curve_type = GCO_PCURVE;
    // Two blanks before the number: the message puts source_id_label between them, and here it is
    // empty. The surface of revolution test shows the same place filled.
    EXPECT_TRUE(log.has("Failure to calculate segment distribution for rsurf  1\n"));
}

TEST(FacetParams, PsurfaceGridFollowsTheSettingNotTheArgument)
{
    Facet_Settings_Guard guard;
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::cubic_psurface_face(Vec3{0, 0, 0}, UvBox{0, 0, 2, 2})}, &m),
              0);
    const int surf = m.rec<GCO_Face>(m.face_ids[0])->surfid;
    Face_Ogl_Record f = record_on(surf, GCO_PSURFACE), g = record_on(surf, GCO_PSURFACE);
    // The two calls differ only in the tolerance argument, 0.01 against 5, and must give equal
    // grids; surf_facet_tol alone decides. Below, the setting changes while the argument stays,
    // and the grid gets finer.
    ASSERT_EQ(define_psurface_uv_grid(&m.block, 0, &f, 0.01), 0);
    ASSERT_EQ(define_psurface_uv_grid(&m.block, 0, &g, 5.0), 0);
    ASSERT_EQ(f.nuvals, g.nuvals);
    ASSERT_EQ(f.nvvals, g.nvvals);
    EXPECT_DOUBLE_EQ(f.uvals[0], 0.0);
    EXPECT_DOUBLE_EQ(f.uvals[f.nuvals - 1], 2.0);
    EXPECT_DOUBLE_EQ(f.vvals[f.nvvals - 1], 2.0);
    // Strictly rising, because a repeated value would make a grid cell of no width.
    for (int i = 1; i < f.nuvals; ++i) EXPECT_GT(f.uvals[i], f.uvals[i - 1]);
    free_grid(&f);
    free_grid(&g);
    surf_facet_tol = 0.001;
    ASSERT_EQ(define_psurface_uv_grid(&m.block, 0, &f, 0.01), 0);
    EXPECT_GT(f.nuvals, g.nuvals);
    free_grid(&f);
}

TEST(FacetParams, CurvedGridDispatchLeavesOtherKindsAlone)
{
    Facet_Settings_Guard guard;
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::cylinder_face(10, Vec3{0, 0, 0}, UvBox{0, 0.1, 5, 2})}, &m),
              0);
    Face_Ogl_Record f = record_on(m.rec<GCO_Face>(m.face_ids[0])->surfid, GCO_CYLINDER);
    // Success does not mean that a grid exists: for a cylinder the call returns 0 and leaves the
    // record untouched. Nothing was allocated, so there is nothing to free here.
    EXPECT_EQ(define_curved_face_uv_grid(&m.block, 0, &f, 0.01), 0);
    EXPECT_EQ(f.nuvals, 0);
    EXPECT_EQ(f.uvals, nullptr);
}

TEST(FacetParams, StrayChordsOfAPolylineEdgeGetMoreSteps)
{
    Facet_Settings_Guard guard;
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::cylinder_face(10, Vec3{0, 0, 0}, UvBox{0, 0.2, 5, 2.0})}, &m),
              0);
    const int face = m.face_ids[0];
    const int edge = m.rec<GCO_Face>(face)->edgeptr[1]; // u = 5, the arc from v 0.2 to 2.0
    const int curve = m.rec<GCO_Edge>(edge)->curvid;
    // the arc replaced by a two-span polyline through its ends and middle
    std::vector<double> xyz;
    for (double v : {0.2, 1.1, 2.0})
        xyz.insert(xyz.end(), {10 * std::cos(v), 10 * std::sin(v), 5.0});
    // The new curve goes into the same slot, so the edge's curvid stays valid. The header outlives
    // the freed record and still names the old kind, so its type has to be changed along with the
    // entity.
    free_gco_entity(m.slots(), curve);
    m.slots()[curve].entity = pcurve(1, xyz, {0, 1, 2});
    m.slots()[curve].header->entity_type = GCO_PCURVE;
    // positions[0] is the edge's index in the face's own edge list, the same 1 used for edgeptr
    // above and edgecurve below. A face number of -1 means that no second face shares the edge.
    Solid_Edge_Ogl_Record r{};
    r.curve_id = curve;
    r.faces[0] = face;
    r.faces[1] = -1;
    r.positions[0] = 1;
    // each chord of 0.9 rad leaves the surface by 10 (1 - cos 0.45) = 0.995: 9 steps more each,
    // with the (u,v) from the face's curve, and by projection when the face has none
    for (bool by_projection : {false, true}) {
        // A reference, so that free_pcurve works on the face's own pointer and not on a local copy
        // of it.
        GCO_Pcurve*& uv = m.rec<GCO_Face>(face)->edgecurve[1];
        if (by_projection) free_pcurve(&uv);
        // Taken anew in each pass because the refinement adds to the counts in place; a second
        // pass over the old ones would start from 20 instead of 2.
        Distribution d = distribution_of(m.rec<GCO_Pcurve>(curve));
        ASSERT_EQ(d.counts[d.last], 2.0);
        ASSERT_EQ(refine_edge_steps_on_faces(&m.block, &r, 0.01, d.last, d.params.data(),
                                             d.counts.data()),
                  0);
        // Each of the two chords goes from 1 step to 10, so the total is 2 + 2 * 9 = 20.
        EXPECT_NEAR(d.counts[d.last], 20.0, 1e-9) << by_projection;
        // Running totals must not fall, or a step number would no longer belong to a single place
        // on the curve.
        for (int k = 1; k <= d.last; ++k) EXPECT_GE(d.counts[k], d.counts[k - 1]);
    }
    Distribution d = distribution_of(m.rec<GCO_Pcurve>(curve));
    // an edge whose curve is no pcurve does not qualify
    r.curve_id = m.rec<GCO_Edge>(m.rec<GCO_Face>(face)->edgeptr[0])->curvid;
    EXPECT_EQ(
        refine_edge_steps_on_faces(&m.block, &r, 0.01, d.last, d.params.data(), d.counts.data()),
        -1);
}

TEST(FacetParams, UniformKindsStepLikeTheirStoredKnots)
{
    Facet_Settings_Guard guard;
    const std::vector<double> xyz = {0, 0, 0, 1, 2, 0, 3, 3, 0, 5, 2, 0, 6, 0, 0};
    GCO_Pcurve* n = pcurve(3, xyz, {0, 0, 0, 1, 2, 2, 2});
    std::vector<double> pts;
    for (size_t i = 0; i < xyz.size(); i += 3)
        pts.insert(pts.end(), {xyz[i], xyz[i + 1], xyz[i + 2], 1.0});
    // Made without knots. Five points of degree 3 make two spans, so the uniform kind must step as
    // if it had the knots 0, 0, 0, 1, 2, 2, 2 given to the other curve.
    GCO_Pcurve* s = create_pcurve(GCO_PCURVE_BSPLINE, 3, 5, pts.data());
    const Distribution dn = distribution_of(n), ds = distribution_of(s);
    ASSERT_EQ(ds.rc, 0);
    ASSERT_EQ(ds.last, dn.last);
    for (int k = 0; k <= dn.last; ++k) {
        EXPECT_DOUBLE_EQ(ds.counts[k], dn.counts[k]) << k;
        EXPECT_DOUBLE_EQ(ds.params[k], dn.params[k]) << k;
    }
    free_pcurve(&n);
    free_pcurve(&s);
}

TEST(FacetParams, TightCurvesStepByTheirTurnNotTheirChord)
{
    // a quarter circle of radius 1 as one cubic: by the chord rule alone 1.6 steps at 0.1 and
    // fewer at 1; the turn of half a radian per step caps it at about pi / 2 / 0.5
    Facet_Settings_Guard guard;
    // The usual control length for a cubic quarter circle, 4 / 3 (sqrt(2) - 1).
    const double k = 0.5522847498;
    GCO_Pcurve* q = pcurve(3, {1, 0, 0, 1, k, 0, k, 1, 0, 0, 1, 0}, {0, 0, 0, 1, 1, 1});
    for (double tol : {0.1, 1.0}) {
        surf_facet_tol = tol;
        const Distribution d = distribution_of(q);
        ASSERT_EQ(d.rc, 0);
        // pi / 2 / 0.5 = 3.14. The same window holds for both tolerances, so the turn and not the
        // tolerance sets the count, and the total need not be whole.
        EXPECT_GT(d.counts[d.last], 2.9) << tol;
        EXPECT_LT(d.counts[d.last], 3.4) << tol;
    }
    free_pcurve(&q);
}

TEST(FacetParams, PcurveGeneratorStepsLandOnItsStretchedDistribution)
{
    Facet_Settings_Guard guard;
    GCO_Pcurve* pc = pcurve(1, {0, 0, 0, 1, 0, 0, 1, 1, 0, 3, 1, 0}, {0, 1, 2, 3});
    // One step for each straight leg. The tolerance of 99 plays no part, as a pcurve steps by the
    // global setting.
    EXPECT_EQ(generator_curve_nsegs(pc, GCO_PCURVE, 99.0), 3); // its own distribution
    double pts[21], f[7];
    // Six steps over a distribution of three stretch each leg to two. Steps are shared by count,
    // not by length: the last leg is twice as long as the others and still gets two, with its
    // middle at (2, 1).
    ASSERT_EQ(eval_generator_curve_steps(pc, GCO_PCURVE, 6, pts, f), 0);
    // two steps on each span: the middles of the three legs
    const double expected[7][2] = {{0, 0}, {0.5, 0}, {1, 0}, {1, 0.5}, {1, 1}, {2, 1}, {3, 1}};
    for (int i = 0; i <= 6; ++i) {
        EXPECT_NEAR(pts[3 * i], expected[i][0], 1e-12) << i;
        EXPECT_NEAR(pts[3 * i + 1], expected[i][1], 1e-12) << i;
        EXPECT_NEAR(f[i], i / 6.0, 1e-12) << i;
    }
    double a, b;
    pc->trim = 1;
    pc->extents[0] = 0.5;
    pc->extents[1] = 2.5;
    generator_curve_range(pc, GCO_PCURVE, &a, &b);
    EXPECT_EQ(a, 0.5);
    EXPECT_EQ(b, 2.5);
    free_pcurve(&pc);
}

TEST(FacetParams, RuledSurfaceOfAnArcAndALineStepsEvenly)
{
    Facet_Settings_Guard guard;
    Block blk(2);
    GCO_Generator* g1 = generator_of(GCO_CONIC, conic('a', 10, 0, 0, 1.0));
    // The line alone would need one step, so the arc's larger count, 1 / 0.0894502 = 11.18 rounded
    // up to 12, sets the grid for both curves.
    GCO_Generator* g2 = generator_of(GCO_STRING, surface_test::line_string(0, 0, 5, 10, 0, 5));
    GCO_String* corners = nullptr;
    blk.put(1, GCO_RSURFACE,
            create_rsurface(GCO_RSURFACE_FULL, 0, 0, 0.0, 2.0, &corners, &g1, &g2));
    free_generator(&g1);
    free_generator(&g2);
    Face_Ogl_Record f = record_on(1, GCO_RSURFACE);
    ASSERT_EQ(define_curved_face_uv_grid(&blk.b, 0, &f, 0.01), 0);
    // the arc's 12 steps, linear in its parameter
    ASSERT_EQ(f.nuvals, 13);
    for (int i = 0; i <= 12; ++i) EXPECT_NEAR(f.uvals[i], i / 12.0, 1e-12) << i;
    EXPECT_EQ(f.vvals[1], 2.0);
    free_grid(&f);
}

TEST(FacetParams, EdgeRunBackwardsByItsFaceGetsTheStepsOfOneRunForwards)
{
    Facet_Settings_Guard guard;
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(
        brep_fixtures::build_one_shell_brep(
            {brep_fixtures::cubic_psurface_face(Vec3{0, 0, 0}, UvBox{0.1, 0.1, 1.9, 1.9})}, &m),
        0);
    const int face = m.face_ids[0];
    GCO_Face* f = m.rec<GCO_Face>(face);
    const int curve = m.rec<GCO_Edge>(f->edgeptr[2])->curvid; // v = 1.9, run backwards
    // its curve replaced by a polyline through the surface at u 0.1, 0.5 and 1.9
    std::vector<double> xyz;
    for (double u : {0.1, 0.5, 1.9}) {
        const double uv[2] = {u, 1.9};
        double P[3];
        // The three points are taken from the surface itself, so only the chords between them can
        // leave it.
        ASSERT_EQ(eval_surface_pts(m.slots(), f->surfid, 1, uv, P), 0);
        xyz.insert(xyz.end(), P, P + 3);
    }
    free_gco_entity(m.slots(), curve);
    // The spans are unequal in both parameter and u, so matching the curve to the face from the
    // wrong end would pair different points and change the counts.
    m.slots()[curve].entity = pcurve(1, xyz, {0, 1, 3});
    m.slots()[curve].header->entity_type = GCO_PCURVE;
    Solid_Edge_Ogl_Record r{};
    r.curve_id = curve;
    r.faces[0] = face;
    r.faces[1] = -1;
    r.positions[0] = 2;
    double total[2];
    for (int forwards = 0; forwards < 2; ++forwards) {
        if (forwards) {
            // The flag and the (u,v) curve change together, since that curve runs the way the face
            // travels the edge. The 3D curve stays the same, so only the face's direction differs
            // between the passes.
            f->direction[2] = 1;
            free_pcurve(&f->edgecurve[2]);
            f->edgecurve[2] = brep_fixtures::uv_segment(0.1, 1.9, 1.9, 1.9);
        }
        Distribution d = distribution_of(m.rec<GCO_Pcurve>(curve));
        ASSERT_EQ(refine_edge_steps_on_faces(&m.block, &r, 0.002, d.last, d.params.data(),
                                             d.counts.data()),
                  0);
        total[forwards] = d.counts[d.last];
    }
    // More than the two steps of the plain polyline shows that refinement took place; without this
    // the equality below would also hold if neither pass had added a step.
    EXPECT_GT(total[1], 2.0);
    EXPECT_DOUBLE_EQ(total[0], total[1]);
}
