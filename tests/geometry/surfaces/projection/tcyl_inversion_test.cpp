/*
 * Checks the building blocks of point inversion on tcyls and rsurfaces one at a time, then whole
 * inversions that depend on them. The blocks come in the order an inversion needs them: point and
 * derivatives, generator samples, a starting (u, v), a damped step, and a snap onto a span end.
 * Expected values are mostly worked out by hand from simple curves, or taken from the batch
 * evaluators. The tests share only the small builders at the top; each test makes its own surfaces
 * and frees them, and where it has altered a curve type it restores that before the free.
 */
#include "geometry/surfaces/projection/tcyl_inversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/support/geometry/surface_inversion_fixtures.h"

using namespace surface_test;

namespace {

// A tcyl along the directrix D0 = (0.5, -1, 2) .. D1 = (1.5, 0, 4), v 1 .. 3.
GCO_Tcyl* slanted(int type, void* curve)
{
    GCO_String* d = line_string(0.5, -1, 2, 1.5, 0, 4);
    // The create call takes arrays of void*, so the string's address has to pass through a void*
    // variable; &d would have the wrong type.
    void* dc = d;
    GCO_Tcyl* t = create_tcylinder(1100, 1.0, 3.0, GCO_STRING, &dc, type, &curve);
    // The string can go at once because the tcyl holds its own copy. The curve passed in is given
    // up in the same way, so a caller must not use or free it afterwards.
    free_string(&d);
    GCO_Generator* g = generator_of(type, curve); // frees the caller's copy
    free_generator(&g);
    return t;
}

// A degree 1 pcurve through the poles (x, y, z), knots 0 1 2 ...
GCO_Pcurve* polyline_pcurve(const std::vector<std::vector<double>>& poles)
{
    std::vector<double> pts, knots;
    for (size_t i = 0; i < poles.size(); ++i) {
        // Poles are stored as x, y, z, weight; a weight of 1 throughout keeps the curve an
        // ordinary polyline.
        pts.insert(pts.end(), {poles[i][0], poles[i][1], poles[i][2], 1.0});
        // Degree 1 needs exactly one knot per pole, so pole i is reached at u = i. Three poles
        // give knots 0 1 2 and the range 0 .. 2, with the corner at u = 1. At least two poles are
        // needed for a segment.
        knots.push_back(double(i));
    }
    const double origin[3] = {0, 0, 0}, ext[2] = {0, double(poles.size() - 1)};
    return create_pcurve(702, 1, int(poles.size()), pts.data(), knots.data(), origin, 0, ext, 0, 0,
                         0, 1, 0);
}

GCO_Pcurve* cubic()
{
    return cubic_pcurve({{0, 0, 0}, {1, 0.5, 0}, {2, -0.3, 0}, {3, 0.2, 0}, {4, 0, 0}});
}

TEST(TcylPointEval, TheBoundsAreTheDirectrixEnds)
{
    GCO_Tcyl* t = slanted(GCO_CONIC, xy_arc());
    // The v range 1 .. 3 is mapped linearly onto D0 .. D1, so the surface is G(u) + D0 + (v - 1) /
    // 2 * (D1 - D0). That makes Sv the constant (0.5, 0.5, 1), while Su is the generator's own
    // derivative.
    const double D0[3] = {0.5, -1, 2}, D1[3] = {1.5, 0, 4};
    for (double u : {0.0, 1.2, 3.0}) {
        const double G[3] = {std::cos(u), std::sin(u), 0}, dG[3] = {-std::sin(u), std::cos(u), 0};
        for (double v : {1.0, 3.0}) {
            const double uv[2] = {u, v};
            double out[9], e[9];
            // A value no span can have, to show that a conic generator leaves the output
            // untouched.
            int span = -7;
            ASSERT_EQ(eval_tcyl_point_derivs(uv, t, out, &span), 0);
            ASSERT_EQ(eval_tcyl_pts_derivs(t, 1, uv, e), 0);
            for (int c = 0; c < 3; ++c) {
                EXPECT_NEAR(out[c], G[c] + (v == 1.0 ? D0[c] : D1[c]), 1e-12) << u << v;
                EXPECT_NEAR(out[3 + c], dG[c], 1e-12);
                EXPECT_NEAR(out[6 + c], (D1[c] - D0[c]) / 2, 1e-12);
            }
            for (int k = 0; k < 9; ++k) EXPECT_NEAR(out[k], e[k], 1e-12);
            EXPECT_EQ(span, -7); // only a pcurve has a span
        }
    }
    free_tcylinder(&t);
}

TEST(TcylPointEval, PcurveSpansAndFailures)
{
    // cubic on 0 0 0 1 2 2 2: past the end the last real span (npoints - 2)
    GCO_Tcyl* t = tcyl_of(GCO_PCURVE, cubic());
    struct Span {
        double u;
        int span;
    };
    // With knots 0 0 0 1 2 2 2, index 2 is the span [0, 1] and index 3 is [1, 2]. u = 2.5 is past
    // the end at 2 but still evaluates, by the last span; only a parameter as far off as the 100
    // below is refused.
    for (const Span c : {Span{0.5, 2}, Span{1.5, 3}, Span{2.5, 3}}) {
        const double uv[2] = {c.u, 0.5};
        double out[9];
        int span = -7;
        ASSERT_EQ(eval_tcyl_point_derivs(uv, t, out, &span), 0);
        EXPECT_EQ(span, c.span) << c.u;
    }
    struct Case {
        const char* name;
        // Damages a good tcyl in place. A plain function pointer is enough because none of the
        // lambdas captures anything.
        void (*spoil)(GCO_Tcyl*);
        double u;
        const char* message;
    };
    const Case cases[] = {
        {"far off the pcurve", [](GCO_Tcyl*) {}, 100.0,
         "Error in evaluation of tcyl generator pcurve\n"},
        {"pcurve without knots",
         [](GCO_Tcyl* x) {
             GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(x->generator->curve);
             std::free(pc->knots);
             // Cleared after the free so that the later free_tcylinder does not release the knots
             // a second time.
             pc->knots = nullptr;
         },
         0.5, "Error in evaluation of tcyl generator pcurve\n"},
        {"a point generator", [](GCO_Tcyl* x) { x->generator->curve_type = GCO_POINT; }, 0.5,
         "  Unsupported Tcylinder generator\n"},
        {"three-point directrix",
         [](GCO_Tcyl* x) {
             GCO_String* s = static_cast<GCO_String*>(x->directrix->curve);
             // The tcyl owns its directrix curve, so the old string is freed before the pointer is
             // replaced; the new one then goes with the tcyl.
             free_string(&s);
             const double p[9] = {0, 0, 0, 0, 0, 1, 0, 0, 2};
             x->directrix->curve = create_string(301, 3, p, 304);
         },
         0.5, "  Tcyl unsupported directrix definition nsegs 1 nlocs 3\n"},
    };
    for (const Case& c : cases) {
        GCO_Tcyl* bad = tcyl_of(GCO_PCURVE, cubic());
        c.spoil(bad);
        // Capture starts after the damage is done, so the text compared is what the evaluator
        // itself logs.
        Log_Capture log;
        const double uv[2] = {c.u, 0.5};
        double out[9];
        int span;
        EXPECT_EQ(eval_tcyl_point_derivs(uv, bad, out, &span), -1) << c.name;
        EXPECT_EQ(log.text(), c.message) << c.name;
        // The curve behind the changed type is still a pcurve, so the type must be put back before
        // the curve is freed by it.
        if (bad->generator->curve_type == GCO_POINT) bad->generator->curve_type = GCO_PCURVE;
        free_tcylinder(&bad);
    }
    free_tcylinder(&t);
}

TEST(TcylEvalData, SamplesOfTheGenerator)
{
    struct Case {
        const char* name;
        GCO_Tcyl* (*make)();
        std::vector<double> params;
    };
    // Curved generators get five evenly spaced samples, 3 / 4 = 0.75 apart on the arc and 2 / 4 =
    // 0.5 apart on the cubic. A line needs only its two ends.
    const Case cases[] = {
        {"arc 0 .. 3", [] { return tcyl_of(GCO_CONIC, xy_arc()); }, {0, 0.75, 1.5, 2.25, 3}},
        {"line", [] { return tcyl_of(GCO_STRING, line_string(0, 0, 0, 1, 1, 0)); }, {0, 1}},
        {"cubic", [] { return tcyl_of(GCO_PCURVE, cubic()); }, {0, 0.5, 1, 1.5, 2}},
    };
    for (const Case& c : cases) {
        GCO_Tcyl* t = c.make();
        ASSERT_EQ(build_tcyl_eval_data(t), 0) << c.name;
        const Tcyl_Eval_Data* d = t->eval_cache;
        // Stops the test on a wrong count, since the loop below indexes the expected list by the
        // cache's count.
        ASSERT_EQ(d->count, int(c.params.size())) << c.name;
        for (int i = 0; i < d->count; ++i) {
            EXPECT_NEAR(d->params[i], c.params[i], 1e-14) << c.name;
            // At v = 0 the directrix adds nothing, so the surface point is the generator point
            // that the sample should hold.
            const double uv[2] = {d->params[i], 0};
            double S[3];
            ASSERT_EQ(eval_tcyl_pts(t, 1, uv, S), 0);
            EXPECT_LT(dist(S, d->points + 3 * i), 1e-12) << c.name; // D0 is the origin
        }
        free_tcylinder(&t);
    }
}

TEST(TcylStart, StripsOfTheGeneratorChords)
{
    GCO_Tcyl* t = slanted(GCO_CONIC, xy_arc());
    const double at[2] = {1.0, 1.7};
    double R[9], P[3], u, v;
    ASSERT_EQ(eval_tcyl_pts_derivs(t, 1, at, R), 0);
    off_surface(R, 0.05, P);
    ASSERT_EQ(tcyl_projection_start(P, t, &u, &v), 0);
    // The start is found on flat strips between neighbouring samples, here those at u = 0.75 and
    // 1.5, and not on the arc itself. It is therefore only near the foot, and the bound is 0.05
    // and not a rounding error.
    EXPECT_NEAR(u, 1.0, 0.05);
    EXPECT_NEAR(v, 1.7, 0.05);
    free_tcylinder(&t);
    // a chord along the directrix spans no strip
    GCO_Tcyl* along = tcyl_of(GCO_STRING, line_string(0, 0, 0, 0, 0, 1));
    EXPECT_EQ(tcyl_projection_start(P, along, &u, &v), -1);
    free_tcylinder(&along);
}

TEST(DampTcylStep, TrustRegionSeamsAndKnotCrossings)
{
    // One step from (u, 0.5) by (du, 0.25), with pdu as the step before it; U and crossed are the
    // expected results. span is the index of the knot span that holds u and matters only for the
    // pcurve.
    struct Case {
        const char* name;
        bool conic;
        int closed, span;
        double u, du, pdu;
        double U;
        int crossed;
    };
    // A step over a knot stops just beyond it: 0.5 + 0.6 = 1.1 is cut to 1.01. On a closed
    // generator a step over the end lands on the opposite end and drops the rest: 1.95 + 0.1 gives
    // 0.0, not 0.05. A u that was already past the end is not wrapped, so 2.05 goes on to 2.15.
    // The circle wraps too but has no knots, so its crossed stays 0.
    const Case cases[] = {
        // a V of two segments on knots 0 1 2
        {"within", false, 0, 0, 0.5, 0.3, 0, 0.8, 0},
        {"up across", false, 0, 0, 0.5, 0.6, 0, 1.01, 1},
        {"down across", false, 0, 1, 1.5, -0.6, 0, 0.99, 1},
        {"reversal", false, 0, 0, 0.5, -0.2, 0.2, 0.4, 0},
        {"closed, past the end", false, 1, 1, 1.95, 0.1, 0, 0.0, 1},
        {"closed, already past", false, 1, 1, 2.05, 0.1, 0, 2.15, 0},
        // a full circle generator
        {"circle, past the end", true, 1, 0, 6.2, 0.2, 0, 0.0, 0},
        {"circle, open", true, 0, 0, 6.2, 0.2, 0, 6.4, 0},
        {"circle, before the start", true, 1, 0, 0.1, -0.2, 0, 2 * kPi, 0},
        {"closed, before the start", false, 1, 0, 0.05, -0.1, 0, 2.0, 1},
    };
    for (const Case& c : cases) {
        GCO_Tcyl* t =
            c.conic ? tcyl_of(GCO_CONIC, xy_arc(0, 2 * kPi))
                    : tcyl_of(GCO_PCURVE, polyline_pcurve({{-1, 1, 0}, {0, 0, 0}, {1, 1, 0}}));
        double uv[2] = {c.u, 0.5};
        // Neither 0 nor 1, so the check below proves that the call writes the flag in every case.
        int crossed = 9;
        ASSERT_EQ(damp_tcyl_uv_step(uv, c.du, 0.25, c.pdu, 0, c.closed, c.span, t, &crossed), 0);
        EXPECT_NEAR(uv[0], c.U, 1e-12) << c.name;
        EXPECT_EQ(crossed, c.crossed) << c.name;
        // A reversed step is halved as a whole, v included, although only u changed sign: u moves
        // by -0.1 and v by 0.125. The reversal row is the only one with a pdu other than 0.
        EXPECT_NEAR(uv[1], 0.5 + (c.pdu != 0 ? 0.125 : 0.25), 1e-12) << c.name;
        free_tcylinder(&t);
    }
}

TEST(TcylSnap, AlongTheStepOntoTheSpanEnd)
{
    GCO_Tcyl* t = tcyl_of(GCO_PCURVE, cubic()); // knots 0 0 0 1 2 2 2, span 3 is [1, 2]
    struct Case {
        double du, dv;
        double u, v;
    };
    // The step is stretched or cut until u meets the span end it points to, and v moves by the
    // same factor. From (1.2, 0.5), du = 0.4 needs 0.8 / 0.4 = 2, so v = 0.5 + 2 * 0.2 = 0.9; du =
    // -0.4 needs 0.2 / 0.4 = 0.5, so v = 0.6. With du = 0 no end lies ahead and uv stays as it
    // was.
    for (const Case c :
         {Case{0.4, 0.2, 2.0, 0.9}, Case{-0.4, 0.2, 1.0, 0.6}, Case{0, 0.2, 1.2, 0.5}}) {
        double uv[2] = {1.2, 0.5}, S[9], E[9];
        ASSERT_EQ(tcyl_snap_u_to_span_end(uv, c.du, c.dv, 3, t, S), 0) << c.du;
        EXPECT_NEAR(uv[0], c.u, 1e-15) << c.du;
        EXPECT_NEAR(uv[1], c.v, 1e-15) << c.du;
        // S must already be the record at the moved uv, so that a caller can go on without
        // evaluating again.
        ASSERT_EQ(eval_tcyl_pts_derivs(t, 1, uv, E), 0);
        for (int k = 0; k < 9; ++k) EXPECT_NEAR(S[k], E[k], 1e-12);
    }
    free_tcylinder(&t);
    GCO_Tcyl* arc = tcyl_of(GCO_CONIC, xy_arc());
    double uv[2] = {1.2, 0.5}, S[9];
    // A conic has no knot spans, so there is no end to snap to.
    EXPECT_EQ(tcyl_snap_u_to_span_end(uv, 0.4, 0.2, 3, arc, S), -1);
    free_tcylinder(&arc);
}

TEST(TcylProjection, AKinkEndsOnItsKnotAndACornerDoesNotConverge)
{
    // below the vertex of a V: every step crosses the knot at the vertex
    GCO_Tcyl* v = tcyl_of(GCO_PCURVE, polyline_pcurve({{-1, 1, 0}, {0, 0, 0}, {1, 1, 0}}));
    // Seen from P, the line of the left segment has its foot at u = 1.25 and the line of the right
    // one at u = 0.75. Each lies on the other side of the knot, so plain steps would jump to and
    // fro for ever.
    const double P[3] = {0, -0.5, 1};
    double uv[2] = {0.3, 0.2}, R[9];
    // The 1 after the tolerance makes the inversion start from the uv passed in.
    ASSERT_EQ(project_point_to_tcyl(P, v, 1e-9, 1, 0, R, uv), 0);
    // Compared exactly: u has to be the knot value itself, not a value that approaches it.
    EXPECT_EQ(uv[0], 1.0);
    EXPECT_NEAR(uv[1], 1.0, 1e-12);
    EXPECT_NEAR(dist(R, P), 0.5, 1e-12);
    free_tcylinder(&v);
    // the same corner in a string has no knots to settle on: 100 steps, -1
    const double pts[9] = {-1, 1, 0, 0, 0, 0, 1, 1, 0};
    GCO_Tcyl* s = tcyl_of(GCO_STRING, create_string(301, 3, pts, 304));
    double uv2[2] = {0.3, 0.2};
    EXPECT_EQ(project_point_to_tcyl(P, s, 1e-9, 1, 0, R, uv2), -1);
    free_tcylinder(&s);
}

TEST(RsurfacePointEval, Jdir1RunsCurve1Backwards)
{
    // curve 1 from (0, 0, 0) to (2, 0, 0), curve 2 from (0, 1, 0) to (2, 1, 1)
    for (int jdir : {0, 1}) {
        GCO_Rsurface* rs = rsurface_of(jdir, GCO_STRING, line_string(0, 0, 0, 2, 0, 0), GCO_STRING,
                                       line_string(0, 1, 0, 2, 1, 1));
        const double uv[2] = {0.0, 0.25};
        double out[9], e[9];
        ASSERT_EQ(eval_rsurface_point_derivs(uv, rs, out), 0);
        // With jdir 1, curve 1 is read from its far end, so u = 0 gives x = 2 and the derivative
        // changes sign. At v = 0.25 the point then has x = 2 - 0.25 * 2 = 1.5 and Su has x = -2 +
        // 0.25 * 4 = -1.
        const double C1[3] = {jdir == 1 ? 2.0 : 0.0, 0, 0}, C2[3] = {0, 1, 0};
        const double d1[3] = {jdir == 1 ? -2.0 : 2.0, 0, 0}, d2[3] = {2, 0, 1};
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(out[c], C1[c] + 0.25 * (C2[c] - C1[c]), 1e-12) << jdir;
            EXPECT_NEAR(out[3 + c], d1[c] + 0.25 * (d2[c] - d1[c]), 1e-12) << jdir;
            EXPECT_NEAR(out[6 + c], C2[c] - C1[c], 1e-12) << jdir;
        }
        // the points are the landed evaluator's, the derivatives are scaled and signed
        ASSERT_EQ(eval_rsurface_pts_derivs(rs, 1, uv, e), 0);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], e[c], 1e-12);
        free_rsurface(&rs);
    }
    GCO_Rsurface* rs = rsurface_of(0, GCO_STRING, line_string(0, 0, 0, 2, 0, 0), GCO_STRING,
                                   line_string(0, 1, 0, 2, 1, 1));
    rs->generators[1]->curve_type = GCO_POINT;
    Log_Capture log;
    const double uv[2] = {0.5, 0.5};
    double out[9];
    EXPECT_EQ(eval_rsurface_point_derivs(uv, rs, out), -1);
    EXPECT_EQ(log.text(), "  Unsupported Rsurface generator\n");
    // The curve is still a string, so its type is restored before the free.
    rs->generators[1]->curve_type = GCO_STRING;
    free_rsurface(&rs);
}

TEST(RsurfaceStart, RulingsGeneratorsAndTheMiddle)
{
    // a twisted sheet: curve 1 runs backwards against curve 2
    GCO_Rsurface* rs = rsurface_of(1, GCO_STRING, line_string(0, 0, 0, 2, 0, 0), GCO_STRING,
                                   line_string(0, 1, 0, 2, 1, 0));
    double u, v, d;
    // on curve 1 at a quarter of its length: u = 1 - 0.25
    const double on1[3] = {0.5, 0, 0};
    ASSERT_EQ(rsurface_projection_start(on1, rs, &u, &v, &d), 0);
    EXPECT_NEAR(u, 0.75, 1e-12);
    // Exact, because a start on curve 1 takes the side v = 0 itself.
    EXPECT_EQ(v, 0.0);
    EXPECT_NEAR(d, 0.0, 1e-12);
    // on the ruling at u = 0.3 (from (1.4, 0, 0) to (0.6, 1, 0)), 40 % along
    const double on_ruling[3] = {1.4 - 0.4 * 0.8, 0.4, 0};
    ASSERT_EQ(rsurface_projection_start(on_ruling, rs, &u, &v, &d), 0);
    EXPECT_NEAR(u, 0.3, 1e-12);
    EXPECT_NEAR(v, 0.4, 1e-12);
    free_rsurface(&rs);
    // beyond the first ruling's line and no nearer generator: the middle
    GCO_Rsurface* sq = rsurface_of(0, GCO_STRING, line_string(0, 0, 0, 1, 0, 0), GCO_STRING,
                                   line_string(0, 1, 0, 1, 1, 0));
    const double beyond[3] = {0, 3, 0};
    // Values that cannot be a result, to show that both are overwritten even when no candidate is
    // found.
    u = v = 9;
    // Finding no candidate still counts as success here, unlike the tcyl start, which returns -1.
    // The large d is what tells the two outcomes apart.
    ASSERT_EQ(rsurface_projection_start(beyond, sq, &u, &v, &d), 0);
    EXPECT_EQ(u, 0.5);
    EXPECT_EQ(v, 0.5);
    EXPECT_EQ(d, 1e5); // no candidate: nothing to stop the iteration early
    free_rsurface(&sq);
}

TEST(DampRsurfaceStep, SeamAndDegenerateSides)
{
    struct Case {
        const char* name;
        // In ucode and vcode, 1 marks the low side as degenerate, 2 the high side and 3 both. A
        // step is held at a marked side and may run past an unmarked one, so v = 0.9 + 0.3 stops
        // at 1.0 with code 2 but reaches 1.2 with code 1.
        int ucode, vcode, closed;
        double u, v, du, dv;
        double U, V;
    };
    // On a closed surface, crossing the seam takes two steps: 0.9 + 0.3 first stops on the end at
    // 1.0, and the next step from there wraps to 0.3. A step down from 0.0 wraps at once, to 0.7.
    const Case cases[] = {
        {"open", 0, 0, 0, 0.9, 0.5, 0.3, 0.7, 1.2, 1.2},
        {"closed, onto the end", 0, 0, 1, 0.9, 0.5, 0.3, 0, 1.0, 0.5},
        {"closed, from the end", 0, 0, 1, 1.0, 0.5, 0.3, 0, 0.3, 0.5},
        {"closed, below", 0, 0, 1, 0.0, 0.5, -0.3, 0, 0.7, 0.5},
        {"degenerate u", 3, 0, 0, 0.1, 0.5, -0.3, 0, 0.0, 0.5},
        {"degenerate v high", 0, 2, 0, 0.5, 0.9, 0, 0.3, 0.5, 1.0},
        {"degenerate v low only", 0, 1, 0, 0.5, 0.9, 0, 0.3, 0.5, 1.2},
        {"degenerate u high", 2, 0, 0, 0.9, 0.5, 0.3, 0, 1.0, 0.5},
        {"degenerate v low", 0, 1, 0, 0.5, 0.1, 0, -0.3, 0.5, 0.0},
    };
    for (const Case& c : cases) {
        const Rsurface_Step_Frame f{c.ucode, c.vcode, c.closed, {0, 0, 1, 1}};
        double uv[2] = {c.u, c.v};
        ASSERT_EQ(damp_rsurface_uv_step(uv, c.du, c.dv, 0, 0, f), 0);
        EXPECT_NEAR(uv[0], c.U, 1e-12) << c.name;
        EXPECT_NEAR(uv[1], c.V, 1e-12) << c.name;
    }
}

TEST(RsurfaceProjection, AStartOnARulingIsTheAnswer)
{
    GCO_Rsurface* rs =
        rsurface_of(0, GCO_STRING, line_string(0, 0, 0, 2, 0, 0), GCO_PCURVE,
                    cubic_pcurve({{0, 1, 0}, {0.7, 1, 0.4}, {1.3, 1.2, -0.3}, {2, 1, 0}}));
    const double at[2] = {0.3, 0.4};
    double S[9], uv[2] = {7, 7}, R[9];
    ASSERT_EQ(eval_rsurface_point_derivs(at, rs, S), 0);
    ASSERT_EQ(project_point_to_rsurface(S, rs, 1e-7, 0, 0, R, uv), 0);
    // The inversion ran with a tolerance of 1e-7, yet uv agrees to 1e-12, as it does when the
    // start is taken over without iterating.
    EXPECT_NEAR(uv[0], 0.3, 1e-12);
    EXPECT_NEAR(uv[1], 0.4, 1e-12);
    free_rsurface(&rs);
}

TEST(RsurfaceProjection, AStartThatCannotSampleTakesThePsurfaceForm)
{
    // curve 2's weights 1, -1, 1 cancel at its middle: its samples fail there
    const double pts[12] = {0, 1, 0, 1, 1, 1.5, 0, -1, 2, 1, 0, 1};
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    GCO_Pcurve* c2 = create_pcurve(702, 2, 3, pts, knots, origin, 0, ext, 0, 1, 0, 1, 0);
    GCO_Rsurface* rs = rsurface_of(0, GCO_STRING, line_string(0, 0, 0, 2, 0, 0), GCO_PCURVE, c2);
    double u, v, d;
    const double P[3] = {0.3, 0.5, 0.2};
    EXPECT_EQ(rsurface_projection_start(P, rs, &u, &v, &d), -1);
    const double at[2] = {0.1, 0.4};
    double S[9], R[9], uv[2] = {7, 7};
    ASSERT_EQ(eval_rsurface_point_derivs(at, rs, S), 0);
    // the caller's (u, v) lies far outside: only the psurface's can lead to the foot
    ASSERT_EQ(project_point_to_rsurface(S, rs, 1e-8, 0, 0, R, uv), 0);
    EXPECT_NEAR(uv[0], 0.1, 1e-7);
    EXPECT_NEAR(uv[1], 0.4, 1e-7);
    EXPECT_LT(dist(R, S), 1e-7);
    free_rsurface(&rs);
}

TEST(TcylProjection, AStartThatFailsBeginsInTheMiddle)
{
    // a flat strip; P beyond a million units has no start from the table
    GCO_Tcyl* t = tcyl_of(GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
    const double P[3] = {2e6, 3, 1.5};
    double u, v;
    EXPECT_EQ(tcyl_projection_start(P, t, &u, &v), -1);
    double uv[2] = {7, 7}, R[9];
    ASSERT_EQ(project_point_to_tcyl(P, t, 1e-6, 0, 0, R, uv), 0);
    // The foot is far beyond the string's end at u = 1: the strip is extended as a plane and u is
    // not held to 0 .. 1. Since x = u and z = v on it, the foot is (2e6, 1.5), and the distance is
    // P's y of 3.
    EXPECT_NEAR(uv[0], 2e6, 1e-3);
    EXPECT_NEAR(uv[1], 1.5, 1e-9);
    EXPECT_NEAR(dist(R, P), 3, 1e-6);
    free_tcylinder(&t);
}

} // namespace
