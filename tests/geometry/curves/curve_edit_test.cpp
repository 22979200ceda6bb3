/*
 * Checks curve conversion, trimming, reversal, joining and intersection against results known in
 * closed form, or against the source curve evaluated at the same parameters. The tests build
 * records with small local builders or shared fixtures, hand them to the routine, compare and then
 * free them. Routines that may replace a curve take the address of its pointer, so the checks read
 * through that pointer after the call. Refusals are tested by return code, and in the trimming
 * tests also by the logged message and by the curve being left as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/arc_tools.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_trim.h"
#include "geometry/curves/generator_curves.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/scratch_dir.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Circular arc of radius r about the origin in the xy plane, from angle s to angle e in radians.
// The caller frees it.
GCO_Conic* arc(double r, double s, double e)
{
    const double c[3] = {0, 0, 0};
    return create_conic(200, c, r, s, e, kIdentity);
}

// Builds a non-rational curve of degree p from n xyz triples, widening each to a four-value pole
// of weight 1. The knot vector has n + p - 1 values, without the extra knot at each end that some
// conventions add.
GCO_Pcurve* pcurve(int p, int n, const double* xyz, const double* knots)
{
    std::vector<double> poles(4 * n);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) poles[4 * i + c] = xyz[3 * i + c];
        poles[4 * i + 3] = 1.0;
    }
    // The extents span the whole knot range. For the cubic with four poles the last knot is at
    // index 4 + 3 - 2 = 5.
    const double origin[3] = {0, 0, 0}, ext[2] = {knots[0], knots[n + p - 2]};
    return create_pcurve(702, p, n, poles.data(), knots, origin, 0, ext, 0, 0, 0, 0, 0);
}

const double kCubic[12] = {0, 0, 0, 1, 2, 0, 3, 3, 0, 4, 0, 0};
// Three equal knots at each end clamp a cubic, so with four poles this is a single Bezier span
// over 0 to 1.
const double kBez[6] = {0, 0, 0, 1, 1, 1};

// Captures what the message writers put into the run's log around a call.
struct Capture {
    std::string text;
    template <typename F>
    int run(F f)
    {
        reset_progress_log_switches();
        FILE* log = std::tmpfile();
        progress_log.progress_file = log;
        const int rc = f();
        // The global goes back to null before the file is closed, so a later message cannot write
        // to a closed stream.
        progress_log.progress_file = nullptr;
        // The text has to be read before fclose, because a tmpfile is deleted on closing. It is
        // appended, so one Capture collects the output of several runs.
        text += quillon_test::read_from_start(log);
        std::fclose(log);
        return rc;
    }
};

TEST(ConicToPcurveExact, FullCircleSixSegments)
{
    GCO_Conic* c = arc(2.0, 0.0, 2 * kPi);
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(conic_to_pcurve_exact(c, &pc), 0);
    ASSERT_NE(pc, nullptr);
    // Six quadratic segments that share their joint poles need 2 * 6 + 1 = 13 poles, and at degree
    // 2 that makes 13 + 2 - 1 = 14 knots.
    EXPECT_EQ(pc->npoints, 13);
    EXPECT_EQ(pc->npoints + pc->degree - 1, 14);
    EXPECT_EQ(pc->rational, 1);
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        double p[3];
        ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 1, p), 0);
        // The tight bound holds between the joints too, because rational quadratics represent a
        // circle exactly, which polynomial pieces cannot do.
        EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-12);
    }
    free_pcurve(&pc);
    free_conic(&c);
}

TEST(ConicToPcurveExact, SweepTable)
{
    // 6.2831845 lies about 8e-7 below a full turn and is snapped to it, while 6.2832 lies about
    // 1.5e-5 above and is refused. The segment counts agree with pieces of at most pi/3: pi/2
    // takes two, 0.9 takes one and the full turn six.
    const struct {
        double sweep;
        int rc;
        int segments;
        double end;
    } cases[] = {
        {6.2831845, 0, 6, 2 * kPi}, // snapped to exactly 2 pi
        {6.2832, -1, 0, 0},
        {kPi / 2, 0, 2, kPi / 2},
        {0.9, 0, 1, 0.9},
    };
    for (const auto& k : cases) {
        GCO_Conic* c = arc(1.0, 0.0, k.sweep);
        GCO_Pcurve* pc = nullptr;
        EXPECT_EQ(conic_to_pcurve_exact(c, &pc), k.rc) << k.sweep;
        if (k.rc == 0) {
            EXPECT_EQ(pc->npoints, 2 * k.segments + 1) << k.sweep;
            // Compared without a tolerance: the extent must be the exact sweep, which for the
            // first row means 2 pi and not the value passed in.
            EXPECT_EQ(pc->extents[1], k.end);
            free_pcurve(&pc);
        }
        free_conic(&c);
    }
}

// The exact rational quadratics of a hyperbola branch and a parabola arc:
// every point of the pcurve lies on the conic (its inversion distance is
// zero), and the ends are the conic's ends; far from the origin the poles
// are kept about the first pole.
TEST(ConicToPcurveExact, HyperbolaAndParabolaLieOnTheConic)
{
    const double far[3] = {5000, -3000, 20};
    struct {
        const char* what;
        GCO_Conic* conic;
    } cases[] = {
        {"hyperbola", geom1_test::make_conic('h', 2, 1, -0.8, 1.1)},
        {"hyperbola far away", geom1_test::make_conic('h', 3, 0.5, 0.1, 0.9, far, 0.4)},
        {"parabola", geom1_test::make_conic('p', 1.5, 0, -2, 3)},
        {"parabola far away", geom1_test::make_conic('p', 0.5, 0, 0.5, 1.5, far, 1.0)},
    };
    // Taken by reference, so that free_conic at the end of the pass works on the pointer held in
    // the table.
    for (auto& c : cases) {
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(conic_to_pcurve_exact(c.conic, &pc), 0) << c.what;
        EXPECT_EQ(pc->degree, 2) << c.what;
        EXPECT_EQ(pc->npoints, 3) << c.what;
        for (int i = 0; i <= 50; ++i) {
            const double u = i / 50.0;
            double P[3], foot[3], t, d;
            ASSERT_EQ(eval_pcurve_pts(pc, 1, &u, 1, P), 0);
            ASSERT_EQ(project_point_to_conic_tol(c.conic, P, 1e-10, foot, &t, &d), 0) << c.what;
            // The bound grows with the x coordinate, as rounding does: about 1e-8 near the origin,
            // but about 5e-5 for the conics placed at x = 5000.
            EXPECT_LT(d, 1e-8 * (1 + std::fabs(P[0]))) << c.what << " at " << u;
        }
        double ends[6], cend[6];
        // With the normalised flag set, 0 and 1 mean the ends of both curves whatever their own
        // ranges are, so the end points can be compared directly.
        const double un[2] = {0, 1};
        ASSERT_EQ(eval_pcurve_pts(pc, 2, un, 1, ends), 0);
        ASSERT_EQ(eval_conic_pts(c.conic, 2, un, 1, cend), 0);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(ends[k], cend[k], 1e-9 * 5000) << c.what;
        free_pcurve(&pc);
        free_conic(&c.conic);
    }
    // A hyperbola range across an asymptote has no single branch.
    GCO_Conic* across = geom1_test::make_conic('h', 1, 1, 1.0, 2.0);
    // The range from 1.0 to 2.0 contains pi/2, about 1.571, where the branch runs off to infinity,
    // so the conversion must fail instead of joining two branches.
    GCO_Pcurve* pc = nullptr;
    EXPECT_EQ(conic_to_pcurve_exact(across, &pc), -1);
    free_conic(&across);
}

// Generators to pcurves by their curve type: a conic fitted or exact, a
// string as a polyline, a pcurve copied with knots of its own; other types
// refused.
TEST(GeneratorToPcurve, ByCurveType)
{
    GCO_Conic* arc_c = arc(2.0, 0.0, kPi / 2);
    GCO_String* line = geom1_test::make_string({{0, 0, 0, 3, 4, 0}});
    GCO_Pcurve* uniform = geom1_test::make_pcurve('s', 2, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0});
    // The generator only borrows its curve here. The type and the pointer are changed together for
    // the next two cases, and the test frees the three curves itself at the end.
    GCO_Generator g{20, GCO_CONIC, arc_c};
    GCO_Pcurve* out = nullptr;
    // Both converters run on the same generator: the fitted one with a tolerance of 1e-6, then the
    // exact one with 3 as its argument. Each result is freed before out is used again.
    for (int exact = 0; exact < 2; ++exact) {
        ASSERT_EQ(exact ? generator_to_pcurve_exact(&g, 3, &out)
                        : generator_to_pcurve(&g, 1e-6, &out),
                  0);
        for (double u : {0.0, 0.3, 1.0}) {
            double P[3];
            ASSERT_EQ(eval_pcurve_pts(out, 1, &u, 1, P), 0);
            EXPECT_NEAR(std::hypot(P[0], P[1]), 2.0, 1e-6) << exact << " " << u;
        }
        free_pcurve(&out);
    }
    g.curve_type = GCO_STRING;
    g.curve = line;
    for (int exact = 0; exact < 2; ++exact) {
        ASSERT_EQ(exact ? generator_to_pcurve_exact(&g, 3, &out)
                        : generator_to_pcurve(&g, 1e-6, &out),
                  0);
        EXPECT_EQ(out->degree, 1);
        // The middle of the segment from (0,0,0) to (3,4,0) is (1.5,2,0), which also shows that
        // the polyline is parametrised evenly along its single segment.
        const double half = 0.5;
        double P[3];
        ASSERT_EQ(eval_pcurve_pts(out, 1, &half, 1, P), 0);
        EXPECT_NEAR(P[0], 1.5, 1e-12);
        EXPECT_NEAR(P[1], 2.0, 1e-12);
        free_pcurve(&out);
    }
    g.curve_type = GCO_PCURVE;
    g.curve = uniform;
    for (int exact = 0; exact < 2; ++exact) {
        ASSERT_EQ(exact ? generator_to_pcurve_exact(&g, 3, &out)
                        : generator_to_pcurve(&g, 1e-6, &out),
                  0);
        ASSERT_NE(out->knots, nullptr);
        // Four poles at degree 2 need 4 + 2 - 1 = 5 knots: clamped at both ends, with two spans of
        // unit length.
        const double knots[5] = {0, 0, 1, 2, 2};
        for (int k = 0; k < 5; ++k) EXPECT_EQ(out->knots[k], knots[k]);
        free_pcurve(&out);
    }
    // Only the type changes; the pointer still names the pcurve, so both refusals must come from
    // the type.
    g.curve_type = GCO_POINT;
    EXPECT_EQ(generator_to_pcurve(&g, 1e-6, &out), -1);
    EXPECT_EQ(generator_to_pcurve_exact(&g, 3, &out), -1);
    free_conic(&arc_c);
    free_string(&line);
    free_pcurve(&uniform);
}

TEST(ConicToPcurveTol, ParabolaFourSpansWithinTolerance)
{
    const double v[3] = {0, 0, 0};
    GCO_Conic* c = create_conic(208, v, 0.0, 0.25, -1.0, 1.0, kIdentity);
    ASSERT_NE(c, nullptr);
    const double tol = 1e-4;
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(conic_to_pcurve_tol(c, tol, &pc), 0);
    // 4 spans: (d - 1) * 4 + 2 poles
    EXPECT_EQ(pc->npoints, (pc->degree - 1) * 4 + 2);
    for (int i = 0; i <= 1000; ++i) {
        const double t = i / 1000.0;
        double a[3], b[3];
        // Both curves are evaluated at the same normalised parameter, so the test bounds the drift
        // in parameter as well as the distance between the shapes.
        ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0 + 1, a), 0);
        ASSERT_EQ(eval_conic_pts(c, 1, &t, 1, b), 0);
        EXPECT_LT(std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                            (a[2] - b[2]) * (a[2] - b[2])),
                  tol);
    }
    free_pcurve(&pc);
    free_conic(&c);
}

TEST(ConicToPcurveTol, RangesWithoutSpanLayoutRefused)
{
    // The end angle 0 lies before the start angle 1, which is refused and leaves the output null.
    // The range of 3 pi below is longer than a turn and still converts.
    GCO_Conic* rev = arc(1.0, 1.0, 0.0); // reversed range
    GCO_Pcurve* pc = nullptr;
    EXPECT_EQ(conic_to_pcurve_tol(rev, 1e-3, &pc), -1);
    EXPECT_EQ(pc, nullptr);
    GCO_Conic* three_half_turns = arc(1.0, 0.0, 3 * kPi); // more spans than a turn needs
    ASSERT_EQ(conic_to_pcurve_tol(three_half_turns, 1e-3, &pc), 0);
    free_pcurve(&pc);
    free_conic(&rev);
    free_conic(&three_half_turns);
}

TEST(TrimPcurve, CutToMiddleRebasesKnots)
{
    GCO_Pcurve* pc = pcurve(3, 4, kCubic, kBez);
    // The extents describe the wanted part, and the flag marks that the curve still has to be cut
    // to it. Trimming must do the cut and clear the flag.
    pc->trim = 1;
    pc->extents[0] = 0.3;
    pc->extents[1] = 0.7;
    ASSERT_EQ(trim_pcurve(&pc), 0);
    EXPECT_EQ(pc->trim, 0);
    EXPECT_DOUBLE_EQ(pc->knots[0], 0.0);
    // The range 0.3 to 0.7 is shifted to start at zero, so the last knot becomes 0.4, apart from
    // rounding in the subtraction. trim_pcurve_extent, tested further down, keeps the original
    // parameter values instead.
    EXPECT_NEAR(pc->knots[pc->npoints + pc->degree - 2], 0.4, 1e-15);
    EXPECT_DOUBLE_EQ(pc->extents[0], 0.0);
    EXPECT_NEAR(pc->extents[1], 0.4, 1e-15);
    free_pcurve(&pc);
}

TEST(TrimPcurve, RefusalPrintsAndKeepsCurve)
{
    GCO_Pcurve* pc = pcurve(3, 4, kCubic, kBez);
    pc->trim = 1;
    pc->extents[0] = 1.5; // start after the end
    pc->extents[1] = 2.0;
    Capture cap;
    EXPECT_EQ(cap.run([&] { return trim_pcurve(&pc); }), -1);
    EXPECT_NE(cap.text.find("Error in trim - parametric extent too small"), std::string::npos)
        << cap.text;
    EXPECT_NE(cap.text.find("Extent from 1.500000 to 2.000000"), std::string::npos) << cap.text;
    // A refused trim must leave the curve usable, so the pole count, the x coordinates and the
    // knots are compared exactly with the input. Poles are stored four values apart, the input
    // three.
    EXPECT_EQ(pc->npoints, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(pc->points[4 * i], kCubic[3 * i]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(pc->knots[i], kBez[i]);
    free_pcurve(&pc);
}

TEST(TrimPcurve, RepeatedEndPolesNearEndRefusedWithoutDivision)
{
    // last two poles equal: the end leg has no length
    const double xyz[12] = {0, 0, 0, 1, 1, 0, 2, 0, 0, 2, 0, 0};
    GCO_Pcurve* pc = pcurve(3, 4, xyz, kBez);
    pc->trim = 1;
    // The start lies 5e-7 before the last knot, closer than a millionth of the unit range, so the
    // routine treats it as a cut at the end, where it needs the length of the last leg.
    pc->extents[0] = 1.0 - 5e-7;
    pc->extents[1] = 1.0;
    Capture cap;
    EXPECT_EQ(cap.run([&] { return trim_pcurve_extent(&pc); }), -1);
    EXPECT_NE(cap.text.find("parametric extent too small"), std::string::npos);
    EXPECT_EQ(pc->npoints, 4);
    free_pcurve(&pc);
}

TEST(TrimPcurve, AStartCutLeavingOnePoleEndsTheTrim)
{
    // A polyline whose first span is a billion units long: the cut at 5.5 past
    // its start, within the tolerance of a millionth of the range from the
    // last knot, leaves one pole, and the end cut has no last leg to work on.
    const double xyz[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1};
    // A millionth of the range b + 3 is about 1157.6, so the start at b + 1.5, only 1.5 before the
    // last knot, counts as being at the end. All these values are small enough for a double to
    // hold exactly.
    const double b = 1157627904.0;
    const double knots[5] = {0, b, b + 1, b + 2, b + 3};
    GCO_Pcurve* pc = pcurve(1, 5, xyz, knots);
    pc->trim = 1;
    pc->extents[0] = b + 1.5;
    pc->extents[1] = b + 2.5;
    Capture cap;
    EXPECT_EQ(cap.run([&] { return trim_pcurve_extent(&pc); }), -1);
    EXPECT_NE(cap.text.find("parametric extent too small"), std::string::npos) << cap.text;
    EXPECT_EQ(pc->npoints, 5);
    free_pcurve(&pc);
}

TEST(TrimPcurveExtent, BezierMiddleKeepsShape)
{
    GCO_Pcurve* pc = pcurve(3, 4, kCubic, kBez);
    // The copy has to be made before the trim, which changes the curve in place, so that the
    // untrimmed shape is there to compare with.
    GCO_Pcurve* orig = copy_pcurve(&pc);
    pc->trim = 1;
    pc->extents[0] = 0.25;
    pc->extents[1] = 0.75;
    ASSERT_EQ(trim_pcurve_extent(&pc), 0);
    EXPECT_EQ(pc->kind, 'n');
    EXPECT_EQ(pc->npoints, 4);
    // The knots keep the values of the original curve, now clamped at 0.25 and 0.75. The same t
    // therefore names the same point on both curves, which the loop below relies on.
    const double k[6] = {0.25, 0.25, 0.25, 0.75, 0.75, 0.75};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(pc->knots[i], k[i]);
    EXPECT_DOUBLE_EQ(pc->extents[0], 0.25);
    EXPECT_DOUBLE_EQ(pc->extents[1], 0.75);
    for (double t : {0.25, 0.5, 0.75}) {
        double a[3], b[3];
        ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, a), 0);
        ASSERT_EQ(eval_pcurve_pts(orig, 1, &t, 0, b), 0);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 1e-13);
    }
    free_pcurve(&orig);
    free_pcurve(&pc);
}

TEST(ReversePcurve, TwiceRestoresKnotsExtentsAndCache)
{
    // The inner knot is off centre on purpose: one reversal mirrors 1 to 3 - 1 = 2, and only a
    // second one brings it back. A symmetric vector would not show a missing mirror step.
    const double K[7] = {0, 0, 0, 1, 3, 3, 3};
    const double xyz[15] = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 2, 0, 4, 0, 1};
    GCO_Pcurve* pc = pcurve(3, 5, xyz, K);
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    const Pcurve_Eval_Cache* ec = pc->eval_cache;
    // Parameters and samples, six values per sample, are copied out first, since the reversal
    // rewrites the cache they belong to.
    const std::vector<double> params(ec->sample_params, ec->sample_params + ec->sample_count);
    const std::vector<double> samples(ec->samples, ec->samples + 6 * ec->sample_count);
    reverse_pcurve(&pc);
    // reversed once: the curve runs backwards through the same points
    double a[3], b[3];
    const double t0 = 0.0, t3 = 3.0;
    ASSERT_EQ(eval_pcurve_pts(pc, 1, &t0, 0, a), 0);
    EXPECT_NEAR(a[0], 4.0, 1e-14);
    // The cache has to be turned round with the curve and not merely kept: its first sample is now
    // the old end point, at x = 4.
    EXPECT_NEAR(pc->eval_cache->samples[0], 4.0, 1e-14);
    reverse_pcurve(&pc);
    ASSERT_EQ(eval_pcurve_pts(pc, 1, &t3, 0, b), 0);
    EXPECT_NEAR(b[0], 4.0, 1e-14);
    for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(pc->knots[i], K[i]);
    EXPECT_DOUBLE_EQ(pc->extents[0], 0.0);
    EXPECT_DOUBLE_EQ(pc->extents[1], 3.0);
    for (size_t i = 0; i < params.size(); ++i)
        EXPECT_DOUBLE_EQ(pc->eval_cache->sample_params[i], params[i]);
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_DOUBLE_EQ(pc->eval_cache->samples[i], samples[i]);
    free_pcurve(&pc);
}

using geom1_test::One_Slot;

TEST(TrimCurveEntity, StringKeepsTrimmedSubPolyline)
{
    // 4 points, 3 segments; keep normalised 0.5 .. 1: (1.5,0) .. (3,0) via (2,0)
    const double pts[12] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    GCO_String* s = create_string(301, 4, pts, 304);
    ASSERT_NE(s, nullptr);
    One_Slot os(3, s);
    // Half of three equal segments is 1.5 segments, so the cut falls inside the second one, and
    // the inner vertex at x = 2 is kept between the new start and the old end.
    ASSERT_EQ(trim_curve_entity(&os.slot, 0, 0.5, 1.0), 0);
    // The record is read back from the slot and freed through it, because trimming may put a new
    // record in place of the one passed in.
    GCO_String* r = static_cast<GCO_String*>(os.slot.entity);
    ASSERT_EQ(r->sections[0].npts, 3);
    const double expect[3] = {1.5, 2.0, 3.0};
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(r->sections[0].points[3 * i], expect[i]);
    free_string(&r);
    GCO_Point* pt = create_point(100, 1.0, 2.0, 3.0);
    // A point has no range to cut, so the call is refused and the original record is still the one
    // to free.
    One_Slot op(1, pt);
    EXPECT_EQ(trim_curve_entity(&op.slot, 0, 0.0, 1.0), -1);
    free_point(&pt);
}

TEST(PcurveArea, UnitSquareMode1)
{
    const double xyz[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
    const double K[5] = {0, 1, 2, 3, 4};
    GCO_Pcurve* pc = pcurve(1, 5, xyz, K);
    double area = 0.0;
    ASSERT_EQ(pcurve_area_integral(pc, 1, &area), 0);
    // The closed unit square runs counter-clockwise. In mode 1 the result is twice the enclosed
    // area with a negative sign for this direction, so callers must account for both the factor
    // and the sign.
    EXPECT_NEAR(area, -2.0, 1e-12);
    free_pcurve(&pc);
}

TEST(ArcFrom3Points, CentreRadiusEnd)
{
    const double p[9] = {1, 0, 0, 0, 1, 0, -1, 0, 0};
    GCO_Conic* c = nullptr;
    ASSERT_EQ(arc_from_3_points(p, &c), 0);
    EXPECT_NEAR(c->hmajor, 1.0, 1e-14);
    EXPECT_NEAR(c->end_angle, kPi, 1e-14);
    double C[3];
    // The centre is stored in the conic's own frame, so it is multiplied by the orientation matrix
    // to get model coordinates before it is compared with the origin.
    for (int r = 0; r < 3; ++r)
        C[r] = c->orient.m[r][0] * c->vertex.x + c->orient.m[r][1] * c->vertex.y +
               c->orient.m[r][2] * c->vertex.z;
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(C[r], 0.0, 1e-14);
    free_conic(&c);
    // The second point must lie on the arc before the third. From (1,0) through (-1,0) to (0,1)
    // the way is clockwise seen from above, half a turn and then a quarter, giving 1.5 pi rather
    // than pi/2.
    const double q[9] = {1, 0, 0, -1, 0, 0, 0, 1, 0};
    ASSERT_EQ(arc_from_3_points(q, &c), 0);
    EXPECT_NEAR(c->end_angle, 1.5 * kPi, 1e-14);
    free_conic(&c);
    const double line[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    // Points on one line have no finite circle, and two coincident points do not determine one;
    // both are refused.
    EXPECT_EQ(arc_from_3_points(line, &c), -1);
    const double same[9] = {1, 0, 0, 1, 0, 0, 0, 1, 0};
    EXPECT_EQ(arc_from_3_points(same, &c), -1);
}

TEST(TangentJoints, MergeDropsPoleAndCache)
{
    // two cubic spans meeting at (3,0,0) with collinear legs of length 1 and 2
    const double xyz[21] = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 0, 0, 5, 0, 0, 6, 2, 0, 7, 0, 0};
    const double K[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    GCO_Pcurve* pc = pcurve(3, 7, xyz, K);
    // The cache is built only so that its removal can be seen: its samples belong to the old
    // knots, which the merge changes.
    ASSERT_EQ(build_pcurve_eval_cache(pc), 0);
    ASSERT_EQ(merge_tangent_joint_knots(pc, 1e-6), 0);
    EXPECT_EQ(pc->npoints, 6);
    EXPECT_EQ(pc->eval_cache, nullptr);
    // leg ratio e = 2: the span after the joint is stretched to length 2
    const double expect[8] = {0, 0, 0, 1, 1, 3, 3, 3};
    for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(pc->knots[i], expect[i]);
    free_pcurve(&pc);
}

TEST(ThreePlanes, AxesAndNearParallel)
{
    // Each plane is a point and a normal, and with axis normals the planes are x = 1, y = 2 and z
    // = 3. The other coordinates are arbitrary, so a mixed-up point would change the answer.
    const double P1[3] = {1, 5, 6}, P2[3] = {7, 2, 8}, P3[3] = {9, 9, 3};
    const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1};
    double out[3];
    ASSERT_EQ(intersect_3_planes(P1, X, P2, Y, P3, Z, out), 0);
    EXPECT_DOUBLE_EQ(out[0], 1.0);
    EXPECT_DOUBLE_EQ(out[1], 2.0);
    EXPECT_DOUBLE_EQ(out[2], 3.0);
    const double a = 4e-3; // 1 - cos(a) < 5e-5
    // At 0.004 radians 1 - cos is about 8e-6, below the limit of 5e-5, so the two normals count as
    // parallel. The opposite normal further down is refused as well, so the sign does not matter.
    const double Xn[3] = {std::cos(a), std::sin(a), 0};
    EXPECT_EQ(intersect_3_planes(P1, X, P2, Xn, P3, Z, out), -1);
    const double Xm[3] = {-1, 0, 0};
    EXPECT_EQ(intersect_3_planes(P1, X, P2, Y, P3, Xm, out), -1);
}

TEST(LinePlane, PointAndParallel)
{
    // From z = 5 with step -2 the plane z = 1 is reached at parameter 2. Neither the direction nor
    // the normal has unit length, so the routine must not depend on that.
    const double P[3] = {1, 2, 5}, D[3] = {0, 0, -2}, Q[3] = {0, 0, 1}, N[3] = {0, 0, 3};
    double out[3];
    ASSERT_EQ(intersect_line_plane(P, D, Q, N, out), 0);
    EXPECT_DOUBLE_EQ(out[2], 1.0);
    const double Dp[3] = {1, 0, 0};
    EXPECT_EQ(intersect_line_plane(P, Dp, Q, N, out), -1);
}

TEST(CurveIntersections, CircleAndLineThroughCentre)
{
    GCO_Conic* c = arc(1.0, 0.0, 2 * kPi);
    const double seg[6] = {-2, 0, 0, 2, 0, 0};
    GCO_String* s = create_string(303, seg, 304);
    int count = -1;
    double *pa = nullptr, *pb = nullptr;
    ASSERT_EQ(intersect_curves(c, 2, s, 3, 1e-6, &count, &pa, &pb), 0);
    ASSERT_EQ(count, 2);
    // The order of the hits is not part of the result, so the angles are sorted and each string
    // parameter may be either value. On the conic the parameter is an angle; on the string it is
    // normalised, so x = -1 and x = 1 on the line from -2 to 2 give 0.25 and 0.75.
    std::vector<double> angles = {pa[0], pa[1]};
    std::sort(angles.begin(), angles.end());
    EXPECT_NEAR(angles[0], 0.0, 1e-6);
    EXPECT_NEAR(angles[1], kPi, 1e-6);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(std::fabs(pb[i] - 0.25) < 1e-6 || std::fabs(pb[i] - 0.75) < 1e-6);
    std::free(pa);
    std::free(pb);
    // a line far from the circle
    const double far[6] = {-2, 5, 0, 2, 5, 0};
    GCO_String* f = create_string(303, far, 304);
    count = -1;
    // No intersection is a success with count 0, not an error. Both pointers still hold the
    // addresses freed above, so finding null proves that the call sets them.
    ASSERT_EQ(intersect_curves(c, 2, f, 3, 1e-6, &count, &pa, &pb), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(pa, nullptr);
    EXPECT_EQ(pb, nullptr);
    free_string(&f);
    free_string(&s);
    free_conic(&c);
}

TEST(CurveIntersections, LineStrings)
{
    const double a[6] = {0, 0, 0, 2, 0, 0}, b[6] = {1, -1, 0, 1, 1, 0}, c[6] = {5, -1, 0, 5, 1, 0},
                 d[6] = {0, 1, 0, 2, 1, 0};
    GCO_String* A = create_string(303, a, 304);
    GCO_String* B = create_string(303, b, 304);
    GCO_String* C = create_string(303, c, 304);
    GCO_String* D = create_string(303, d, 304);
    int count;
    double *pa, *pb;
    // The strings cross at (1,0,0), halfway along each, and the parameters come back normalised.
    // Finding no crossing within the segments still returns 0, but parallel lines return -1.
    ASSERT_EQ(intersect_string_string(A, B, 1e-6, &count, &pa, &pb), 0);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(pa[0], 0.5, 1e-14);
    EXPECT_NEAR(pb[0], 0.5, 1e-14);
    std::free(pa);
    std::free(pb);
    ASSERT_EQ(intersect_string_string(A, C, 1e-6, &count, &pa, &pb), 0); // beyond an end
    EXPECT_EQ(count, 0);
    EXPECT_EQ(intersect_string_string(A, D, 1e-6, &count, &pa, &pb), -1); // parallel
    for (GCO_String* s : {A, B, C, D}) free_string(&s);
}

TEST(CurveIntersections, NearPointOnCircleConverges)
{
    // pcurve line through the circle: the alternating projection must land
    // on the circle and on the line
    GCO_Conic* c = arc(1.0, 0.0, 2 * kPi);
    GCO_Pcurve* line = nullptr;
    ASSERT_EQ(line_pcurve_from_points(-2, 0.5, 0, 2, 0.5, 0, &line), 0);
    // The start lies on the circle but 0.1 above the line y = 0.5. X is both input and output, and
    // should move to the near crossing at about (0.866, 0.5).
    double X[3] = {0.8, 0.6, 0}, t;
    ASSERT_EQ(intersect_curve_with_conic(line, 6, c, X, 1e-9, &t), 0);
    EXPECT_NEAR(X[1], 0.5, 1e-8);
    EXPECT_NEAR(std::hypot(X[0], X[1]), 1.0, 1e-8);
    free_pcurve(&line);
    free_conic(&c);
}

TEST(RuledPsurface, LineAgainstCubicExpanded)
{
    const double ln[6] = {0, 0, 1, 4, 0, 1};
    const double lk[2] = {0, 1};
    GCO_Pcurve* a = pcurve(1, 2, ln, lk);
    GCO_Pcurve* b = pcurve(3, 4, kCubic, kBez);
    ASSERT_EQ(build_pcurve_eval_cache(a), 0);
    GCO_Psurface* s = nullptr;
    // The two curves become the two rows of one pole net, so they need the same degree and number
    // of poles. The line is therefore raised from two poles to four, while the caller still owns
    // and frees both curves.
    ASSERT_EQ(ruled_psurface_from_pcurves(&a, &b, &s), 0);
    EXPECT_EQ(a->degree, 3);           // re-expressed in place ...
    EXPECT_EQ(a->eval_cache, nullptr); // ... so its old samples are gone
    EXPECT_EQ(s->degree_u, 3);
    EXPECT_EQ(s->degree_v, 1);
    EXPECT_EQ(s->ncols, 4);
    EXPECT_EQ(s->nrows, 2);
    free_psurface(&s);
    free_pcurve(&a);
    free_pcurve(&b);
}

TEST(RefitPcurve, SingleSpanCubicAndDegreeBounds)
{
    GCO_Pcurve* pc = pcurve(3, 4, kCubic, kBez);
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(refit_pcurve_to_degree(pc, 3, &out), 0);
    EXPECT_EQ(out->npoints, 4);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(out->knots[i], kBez[i]);
    free_pcurve(&out);
    // Degree 20 would need 21 poles in the single span, one over the limit. Degree 2, below the
    // curve's own degree 3, is refused too.
    EXPECT_EQ(refit_pcurve_to_degree(pc, 20, &out), -1); // one span holds at most 20 poles
    EXPECT_EQ(refit_pcurve_to_degree(pc, 2, &out), -1);
    free_pcurve(&pc);
}

} // namespace
