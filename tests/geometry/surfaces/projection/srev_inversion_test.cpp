#include "geometry/surfaces/projection/srev_inversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "geometry/surfaces/projection/psurface_inversion.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/support/geometry/surface_inversion_fixtures.h"

using namespace surface_test;

namespace {

const double kTwoPi = 2 * kPi;

// A cubic srev whose generator has lost its knot array.
GCO_Srev* srev_without_knots()
{
    GCO_Srev* s = srev_cubic();
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(s->generator->curve);
    std::free(pc->knots);
    pc->knots = nullptr;
    return s;
}

// A hyperboloid: a line generator skew to the axis, so Su . Sv is not 0.
GCO_Srev* hyperboloid()
{
    return srev_about_z(GCO_STRING, line_string(1, -0.5, 0, 1, 0.5, 2), 0, kTwoPi);
}

TEST(SrevPointEval, AgreesWithTheRecordEvaluatorAndGivesTheSpan)
{
    struct Case {
        const char* name;
        GCO_Srev* (*make)();
        double u, v;
    };
    const Case cases[] = {
        {"line", [] { return srev_line(1, 0, 1, 2); }, 0.3, 0.7},
        {"arc", srev_torus, -0.4, 2.5},
        {"cubic", srev_cubic, 1.3, 5.0},
        {"skew", hyperboloid, 0.8, -1.0},
    };
    for (const Case& c : cases) {
        GCO_Srev* s = c.make();
        const double uv[2] = {c.u, c.v};
        double a[9], e[9];
        int span = -7;
        ASSERT_EQ(eval_srev_point_derivs(uv, s, a, &span), 0) << c.name;
        ASSERT_EQ(eval_srev_pts_derivs(s, 1, uv, e), 0) << c.name;
        for (int k = 0; k < 9; ++k) EXPECT_NEAR(a[k], e[k], 1e-12) << c.name << k;
        // only a pcurve generator has a span; knots 0 0 0 1 2 2 2
        EXPECT_EQ(span, s->generator->curve_type == GCO_PCURVE ? 3 : -7) << c.name;
        free_srevolution(&s);
    }
    GCO_Srev* s = srev_cubic();
    struct Span {
        double u;
        int span;
    };
    for (const Span c : {Span{-1, 2}, Span{0.5, 2}, Span{1.0, 2}, Span{1.5, 3}, Span{2.5, 5}}) {
        const double uv[2] = {c.u, 0};
        double out[9];
        int span = -7;
        ASSERT_EQ(eval_srev_point_derivs(uv, s, out, &span), 0);
        EXPECT_EQ(span, c.span) << c.u;
    }
    free_srevolution(&s);
}

TEST(SrevPointEval, MessagesAndFailures)
{
    const double uv[2] = {0.5, 0.5};
    double out[9];
    int span;
    // an axis of three points goes to the screen, not the log
    GCO_Srev* s = srev_line(1, 0, 1, 2);
    const double three[9] = {0, 0, 0, 0, 0, 1, 0, 0, 2};
    free_string(&s->axis);
    s->axis = create_string(301, 3, three, 304);
    {
        Log_Capture log;
        testing::internal::CaptureStdout();
        EXPECT_EQ(eval_srev_point_derivs(uv, s, out, &span), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "  Srev evaluation - unsupported axis definition\n");
        EXPECT_EQ(log.text(), "");
    }
    free_srevolution(&s);
    s = srev_line(1, 0, 1, 2);
    s->generator->curve_type = GCO_POINT; // not a curve to turn
    {
        Log_Capture log;
        EXPECT_EQ(eval_srev_point_derivs(uv, s, out, &span), -1);
        EXPECT_EQ(log.text(), "  Unsupported Srevolution generator\n");
        EXPECT_EQ(build_srev_eval_data(s), -1);
        EXPECT_EQ(s->eval_cache, nullptr);
        s->generator->curve_type = GCO_STRING;
    }
    free_srevolution(&s);
    // a pcurve generator without knots: no span to read, no evaluation
    s = srev_without_knots();
    EXPECT_EQ(eval_srev_point_derivs(uv, s, out, &span), -1);
    EXPECT_EQ(build_srev_eval_data(s), -1);
    double u, v;
    const double P[3] = {1, 0, 1};
    EXPECT_EQ(srev_projection_start(P, s, &u, &v), -1);
    double S[9] = {1, 0, 1, 0, 0, 1, 0, 1, 0}, at[2] = {0.5, 0};
    EXPECT_EQ(srev_snap_u_to_span_end(s, at, P, S, 2), -1);
    free_srevolution(&s);
}

TEST(SrevEvalData, CirclesAlongTheGenerator)
{
    GCO_Srev* s = srev_torus();
    ASSERT_EQ(build_srev_eval_data(s), 0);
    const Srev_Eval_Data* d = s->eval_cache;
    ASSERT_EQ(d->count, 5); // 1 + pi steps
    const double first = 0.999 * (-kPi / 2) + 0.001 * (kPi / 2);
    const double last = 0.001 * (-kPi / 2) + 0.999 * (kPi / 2);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(d->params[i], first + i * (last - first) / 4, 1e-14);
        ASSERT_NE(d->circles[i], nullptr);
        EXPECT_NEAR(d->circles[i]->hmajor, 2 + 0.5 * std::cos(d->params[i]), 1e-12);
    }
    free_srevolution(&s);
}

TEST(SrevEvalData, ALineTouchingTheAxisKeepsItsCirclesOffIt)
{
    struct Case {
        const char* name;
        double x0, z0, x1, z1;
        double first, last;
    };
    const Case cases[] = {
        // apex at the start: from the touching parameter + 1e-4
        {"apex first", 0, 1, 1, 0, 1e-4, 1.997},
        // apex at the end: up to the touching parameter - 1e-4
        {"apex last", 1, 0, 0, 1, -0.997, 1 - 1e-4},
        {"no apex", 1, 0, 2, 1, -0.997, 1.997},
    };
    for (const Case& c : cases) {
        GCO_Srev* s = srev_line(c.x0, c.z0, c.x1, c.z1);
        ASSERT_EQ(build_srev_eval_data(s), 0) << c.name;
        const Srev_Eval_Data* d = s->eval_cache;
        ASSERT_EQ(d->count, 4) << c.name;
        // evenly spaced; one that rounds past the touching point is put 0.001 back
        EXPECT_NEAR(d->params[0], c.first, 1e-12) << c.name;
        for (int i = 1; i < 4; ++i) {
            const double even = c.first + i * (c.last - c.first) / 3;
            EXPECT_TRUE(std::fabs(d->params[i] - even) < 1e-12 ||
                        std::fabs(d->params[i] - (c.last - 0.001)) < 1e-12)
                << c.name << i;
            EXPECT_GE(d->params[i], c.first) << c.name;
            EXPECT_LE(d->params[i], c.last + 1e-12) << c.name;
        }
        free_srevolution(&s);
    }
    // a point on the axis above the apex: no start below the apex
    GCO_Srev* cone = srev_line(0, 1, 1, 0);
    const double P[3] = {0, 0, 1.5};
    double u = -9, v = -9;
    ASSERT_EQ(srev_projection_start(P, cone, &u, &v), 0);
    EXPECT_GE(u, 0.0);
    free_srevolution(&cone);
}

TEST(SrevStart, LineArcAndPcurveGenerators)
{
    // the line start in closed form: u along the axis, v the angle
    GCO_Srev* cyl = srev_line(1, 0, 1, 2);
    const double P[3] = {0, 2, 0.5};
    double u, v;
    ASSERT_EQ(srev_projection_start(P, cyl, &u, &v), 0);
    EXPECT_NEAR(u, 0.25, 1e-12);
    EXPECT_NEAR(v, kPi / 2, 1e-12);
    // a point on the axis has no angle
    const double Q[3] = {0, 0, 0.5};
    EXPECT_EQ(srev_projection_start_line(Q, cyl, &u, &v), -1);
    free_srevolution(&cyl);
    struct Case {
        const char* name;
        GCO_Srev* (*make)();
        double u, v;
    };
    const Case cases[] = {{"arc", srev_torus, 0.3, 2.0}, {"cubic", srev_cubic, 1.2, 4.0}};
    for (const Case& c : cases) {
        GCO_Srev* s = c.make();
        const double at[2] = {c.u, c.v};
        double R[9], X[3];
        ASSERT_EQ(eval_srev_pts_derivs(s, 1, at, R), 0);
        off_surface(R, 0.05, X);
        ASSERT_EQ(srev_projection_start(X, s, &u, &v), 0) << c.name;
        EXPECT_NEAR(u, c.u, 0.05) << c.name;
        EXPECT_NEAR(v, c.v, 0.05) << c.name;
        free_srevolution(&s);
    }
}

TEST(SrevIncrement, AngleAboutTheAxisAndTheSharedIncrement)
{
    GCO_Srev* s = srev_line(1, 0, 1, 2);
    const double A[3] = {0, 0, 0}, D[3] = {0, 0, 1}, at[2] = {0.25, 0};
    double S[9];
    ASSERT_EQ(eval_srev_pts_derivs(s, 1, at, S), 0); // (1, 0, 0.5), Su (0, 0, 2), Sv (0, 1, 0)
    struct Case {
        const char* name;
        double P[3];
        double du, dv, step;
    };
    const Case cases[] = {
        {"a quarter turn", {0, 1, 0.5}, 0, kPi / 2, kPi / 2},
        {"on the axis", {0, 0, 0.7}, 0.1, 0, 0.2},
        {"behind", {-3, -1e-9, 0.5}, 0, -kPi, kPi},
    };
    for (const Case& c : cases) {
        double du, dv, step;
        int flag = 9;
        ASSERT_EQ(solve_srev_uv_increment(c.P, S, A, D, &du, &dv, &step, &flag), 0) << c.name;
        EXPECT_NEAR(du, c.du, 1e-12) << c.name;
        EXPECT_NEAR(dv, c.dv, 1e-8) << c.name;
        EXPECT_NEAR(step, c.step, 1e-8) << c.name;
        EXPECT_EQ(flag, 9) << c.name;
    }
    free_srevolution(&s);
    // where Su . Sv is not 0 it is the shared increment
    GCO_Srev* h = hyperboloid();
    const double hat[2] = {0.7, 0.4}, P[3] = {0.3, 1.2, 1.0};
    ASSERT_EQ(eval_srev_pts_derivs(h, 1, hat, S), 0);
    ASSERT_GT(std::fabs(S[3] * S[6] + S[4] * S[7] + S[5] * S[8]), 1e-7);
    double a[3], b[3];
    int fa = 0, fb = 0;
    ASSERT_EQ(solve_srev_uv_increment(P, S, A, D, &a[0], &a[1], &a[2], &fa), 0);
    ASSERT_EQ(solve_uv_increment(P, S, &b[0], &b[1], &b[2], &fb), 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a[k], b[k]);
    free_srevolution(&h);
}

TEST(SrevIncrement, TheRestartShortensFarSteps)
{
    GCO_Srev* s = srev_line(1, 0, 1, 2);
    const double at[2] = {0.25, 0};
    double S[9];
    ASSERT_EQ(eval_srev_pts_derivs(s, 1, at, S), 0);
    struct Case {
        const char* name;
        double P[3];
        double du, dv, step;
    };
    const Case cases[] = {
        {"a quarter turn", {0, 2, 0.5}, 0, kPi / 2, kPi / 2},
        {"clockwise", {0, -2, 0.5}, 0, -kPi / 2, kPi / 2},
        {"on the axis", {0, 0, 0.5}, 0, 0, 0},
        // |w|^2 = 4.25 above 10 a (a = 0.25): a quarter of du = 0.25
        {"far", {3, 0, 1}, 0.0625, 0, 0.125},
        // |w|^2 = 0.89 between 2 a and 10 a: half of it
        {"nearer", {1.8, 0, 1}, 0.125, 0, 0.25},
    };
    for (const Case& c : cases) {
        double du, dv, step;
        ASSERT_EQ(srev_restart_uv_increment(s, c.P, S, &du, &dv, &step), 0) << c.name;
        EXPECT_NEAR(du, c.du, 1e-12) << c.name;
        EXPECT_NEAR(dv, c.dv, 1e-12) << c.name;
        EXPECT_NEAR(step, c.step, 1e-12) << c.name;
    }
    free_srevolution(&s);
}

TEST(DampSrevStep, MirrorsSeamsAndPcurveLimits)
{
    struct Case {
        const char* name;
        GCO_Srev* (*make)();
        int closed_u, closed_v, span;
        double u, v, du, dv, pdu, pdv;
        double U, V;
    };
    const Case cases[] = {
        // a disc: past the centre onto the other side, half a turn on
        {"disc", [] { return srev_line(0, 0, 1, 0); }, 0, 0, 0, 0.1, 1.0, -0.3, 0, 0, 0, 0.2,
         1 + kPi},
        {"disc, far half", [] { return srev_line(0, 0, 1, 0); }, 0, 0, 0, 0.1, 4.0, -0.3, 0, 0, 0,
         0.2, 4 - kPi},
        // not square to the axis within 0.01: no mirror
        {"tilted", [] { return srev_line(0, 0, 1, 0.05); }, 0, 0, 0, 0.1, 1.0, -0.3, 0, 0, 0, -0.2,
         1.0},
        {"reversal", [] { return srev_line(1, 0, 1, 2); }, 0, 0, 0, 0.5, 1.0, -0.2, 0.1, 0.2, -0.1,
         0.4, 1.05},
        {"closed v, onto the start", [] { return srev_line(1, 0, 1, 2); }, 0, 1, 0, 0.5, 6.2, 0,
         0.2, 0, 0, 0.5, 0},
        {"closed v, a turn back", [] { return srev_line(1, 0, 1, 2); }, 0, 1, 0, 0.5, kTwoPi + 0.1,
         0, 0.1, 0, 0, 0.5, 0.2},
        {"closed v, below", [] { return srev_line(1, 0, 1, 2); }, 0, 1, 0, 0.5, 0.1, 0, -0.3, 0, 0,
         0.5, kTwoPi},
        // cubic generator on 0 0 0 1 2 2 2: the span's trust region, then the range
        {"pcurve trust", srev_cubic, 0, 0, 2, 0.5, 0, 2.0, 0, 0, 0, 2.0, 0},
        {"pcurve beyond", srev_cubic, 0, 0, 3, 1.5, 0, 3.5, 0, 0, 0, 3.8, 0},
        {"pcurve below", srev_cubic, 0, 0, 3, 1.5, 0, -3.5, 0, 0, 0, 0.0, 0},
        // from span 2 there is no lower trust bound: 0.9 of the range below
        {"pcurve far below", srev_cubic, 0, 0, 2, 0.5, 0, -3.5, 0, 0, 0, -1.8, 0},
        {"pcurve closed, past the end", srev_cubic, 1, 0, 3, 1.5, 0, 0.7, 0, 0, 0, 0.0, 0},
        {"pcurve closed, past the start", srev_cubic, 1, 0, 2, 0.5, 0, -0.7, 0, 0, 0, 2.0, 0},
        // a full tube: past its end angle onto the start
        {"closed tube",
         [] { return srev_about_z(GCO_CONIC, xz_arc(2, 0, 0.5, 0, kTwoPi), 0, kTwoPi); }, 1, 0, 0,
         6.2, 1.0, 0.2, 0, 0, 0, 0.0, 1.0},
        {"closed tube, below",
         [] { return srev_about_z(GCO_CONIC, xz_arc(2, 0, 0.5, 0, kTwoPi), 0, kTwoPi); }, 1, 0, 0,
         0.1, 1.0, -0.2, 0, 0, 0, kTwoPi, 1.0},
        // a disc whose generator ends on the axis: mirrored past the high side
        {"disc, high side", [] { return srev_line(1, 0, 0, 0); }, 0, 0, 0, 0.9, 4.0, 0.3, 0, 0, 0,
         0.8, 4 - kPi},
    };
    for (const Case& c : cases) {
        GCO_Srev* s = c.make();
        Srev_Step_Frame f{c.closed_u, c.closed_v, 0, {}, c.span};
        int vcode;
        srev_degenerate_flags(s, 0.001, &f.ucode, &vcode, &f.box);
        double uv[2] = {c.u, c.v};
        ASSERT_EQ(damp_srev_uv_step(uv, c.du, c.dv, c.pdu, c.pdv, f, s), 0) << c.name;
        EXPECT_NEAR(uv[0], c.U, 1e-12) << c.name;
        EXPECT_NEAR(uv[1], c.V, 1e-12) << c.name;
        free_srevolution(&s);
    }
}

TEST(SrevSnap, ToTheNearerSpanEnd)
{
    GCO_Srev* s = srev_cubic();
    const double near_end[2] = {0.98, 0.5};
    double P[3], S[9];
    ASSERT_EQ(eval_srev_pts(s, 1, near_end, P), 0);
    double uv[2] = {0.6, 0.5};
    ASSERT_EQ(eval_srev_pts_derivs(s, 1, uv, S), 0);
    ASSERT_EQ(srev_snap_u_to_span_end(s, uv, P, S, 2), 0);
    EXPECT_EQ(uv[0], 1.0);
    const double one[2] = {1.0, 0.5};
    double E[9];
    ASSERT_EQ(eval_srev_pts_derivs(s, 1, one, E), 0);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(S[k], E[k], 1e-12);
    // nearer the start of the span
    const double near_start[2] = {0.03, 0.5};
    double P2[3], low[2] = {0.6, 0.5};
    ASSERT_EQ(eval_srev_pts(s, 1, near_start, P2), 0);
    ASSERT_EQ(eval_srev_pts_derivs(s, 1, low, S), 0);
    ASSERT_EQ(srev_snap_u_to_span_end(s, low, P2, S, 2), 0);
    EXPECT_EQ(low[0], 0.0);
    // already nearer than either end: nothing moves
    double here[2] = {0.6, 0.5}, Q[3];
    ASSERT_EQ(eval_srev_pts(s, 1, here, Q), 0);
    ASSERT_EQ(eval_srev_pts_derivs(s, 1, here, S), 0);
    EXPECT_EQ(srev_snap_u_to_span_end(s, here, Q, S, 2), -1);
    EXPECT_EQ(here[0], 0.6);
    free_srevolution(&s);
    GCO_Srev* line = srev_line(1, 0, 1, 2);
    EXPECT_EQ(srev_snap_u_to_span_end(line, uv, P, S, 2), -1);
    free_srevolution(&line);
}

TEST(SrevRestart, ConvergesFromAPoorStart)
{
    GCO_Srev* s = srev_torus();
    const double at[2] = {0.3, 2.0};
    double R[9], P[3];
    ASSERT_EQ(eval_srev_pts_derivs(s, 1, at, R), 0);
    off_surface(R, 0.1, P);
    // steps a quarter long while far, halved from iteration 26: a coarse tolerance
    double uv[2] = {0.6, 2.3}, S[9];
    ASSERT_EQ(srev_projection_restart(P, s, 1e-3, S, uv), 0);
    EXPECT_NEAR(dist(S, P), 0.1, 1e-3);
    EXPECT_NEAR(uv[0], 0.3, 1e-2);
    EXPECT_NEAR(uv[1], 2.0, 1e-2);
    // too fine a tolerance for 100 such steps
    double far[2] = {0.9, 1.4};
    EXPECT_EQ(srev_projection_restart(P, s, 1e-12, S, far), -1);
    free_srevolution(&s);
}

TEST(SrevProjection, SeamsTurnsAndTheOppositeAngle)
{
    const double tol = 1e-9;
    GCO_Srev* s = srev_torus();
    // near the seam of a full turn: v within [vmin, vmin + 2 pi)
    for (double v0 : {kTwoPi - 0.01, 0.004}) {
        const double at[2] = {0.3, v0};
        double R0[9], P[3], R[9], uv[2] = {0, 0};
        ASSERT_EQ(eval_srev_pts_derivs(s, 1, at, R0), 0);
        off_surface(R0, 0.05, P);
        ASSERT_EQ(project_point_to_srev(P, s, tol, 0, 1, R, uv), 0) << v0;
        EXPECT_GE(uv[1], 0.0);
        EXPECT_LT(uv[1], kTwoPi);
        EXPECT_NEAR(uv[1], v0, 1e-6);
        // a start whole turns away comes back
        uv[0] = 0.31;
        uv[1] = v0 + 2 * kTwoPi;
        ASSERT_EQ(project_point_to_srev(P, s, tol, 1, 1, R, uv), 0);
        EXPECT_NEAR(uv[1], v0, 1e-6);
    }
    free_srevolution(&s);
    // converged on the far side of a skew generator's surface: the opposite
    // angle is nearer and the second pass goes there
    GCO_Srev* h = hyperboloid();
    const double at[2] = {0.5, 0.0};
    double R0[9], P[3], R[9];
    ASSERT_EQ(eval_srev_pts_derivs(h, 1, at, R0), 0);
    off_surface(R0, 0.05, P);
    double uv[2] = {0.5, kPi};
    ASSERT_EQ(project_point_to_srev(P, h, tol, 1, 0, R, uv), 0);
    EXPECT_NEAR(dist(R, P), 0.05, 1e-7);
    EXPECT_LT(dist(R, R0), 1e-7);
    free_srevolution(&h);
}

TEST(SrevProjection, AnAxisThatIsNoLineFails)
{
    GCO_Srev* s = srev_line(1, 0, 1, 2);
    const double three[9] = {0, 0, 0, 0, 0, 1, 0, 0, 2};
    free_string(&s->axis);
    s->axis = create_string(301, 3, three, 304);
    const double P[3] = {2, 0, 1};
    double uv[2] = {0.5, 0}, R[9];
    testing::internal::CaptureStdout();
    EXPECT_EQ(project_point_to_srev(P, s, 1e-7, 1, 0, R, uv), -1);
    testing::internal::GetCapturedStdout();
    free_srevolution(&s);
}

TEST(SrevStart, MiddlesAndTheOppositeCopy)
{
    struct Middle {
        const char* name;
        GCO_Srev* (*make)();
        double middle;
    };
    const Middle middles[] = {{"arc", srev_torus, 0.0},
                              {"cubic", srev_cubic, 1.0},
                              {"line", [] { return srev_line(1, 0, 1, 2); }, 0.5}};
    for (const Middle& m : middles) {
        GCO_Srev* s = m.make();
        EXPECT_NEAR(generator_middle(s->generator), m.middle, 1e-15) << m.name;
        free_srevolution(&s);
    }
    EXPECT_EQ(generator_middle(nullptr), 0.5);
    // the arc generator runs over [-pi/2, pi/2]
    GCO_Srev* arc = srev_torus();
    const double a1 = kPi / 2;
    struct Case {
        const char* name;
        double u, u2, d2, best;
        bool accepted;
    };
    const Case cases[] = {
        {"inside, clearly nearer", 0.3, 0.5, 1.0, 2.0, true},
        {"inside, as near as nothing", 0.3, 0.5, 1e-6, 2.0, false},
        {"into the range", 2.0, 0.5, 1e-6, 2.0, true},
        // read as written: u2 <= a1 counts, u2 > a1 does not
        {"below, nearer than u", -2.5, -1.7, 1e-6, 2.0, true},
        {"below, farther than u", -1.7, -2.5, 1e-6, 2.0, false},
        {"above, nearer than u", 2.5, 1.7, 1e-6, 2.0, false},
        {"both outside, tie", -1.6, a1 + 0.03, 1e-6, 2.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(srev_opposite_start_accepted(arc, c.u, c.u2, c.d2, c.best), c.accepted) << c.name;
    free_srevolution(&arc);
    GCO_Srev* cub = srev_cubic(); // range 0 .. 2
    EXPECT_TRUE(srev_opposite_start_accepted(cub, 5, 1.5, 1e-9, 1));
    EXPECT_FALSE(srev_opposite_start_accepted(cub, 0.5, 2.5, 1, 2));
    free_srevolution(&cub);
    GCO_Srev* line = srev_line(1, 0, 1, 2);
    EXPECT_TRUE(srev_opposite_start_accepted(line, 0.5, 9, 1, 2));
    free_srevolution(&line);
}

TEST(SrevStart, LinesThatCrossTheAxis)
{
    // crossing beyond the table (at u = 2.5): one frame; a point past the
    // crossing sees the generator on the other side of the axis
    GCO_Srev* s = srev_line(1, 0, 0.6, 1);
    const double P[3] = {0.5, 0.5, 3};
    double u, v;
    ASSERT_EQ(srev_projection_start(P, s, &u, &v), 0);
    EXPECT_NEAR(u, 3.0, 1e-12);
    EXPECT_NEAR(v, -3 * kPi / 4, 1e-12);
    free_srevolution(&s);
    // crossing within the table: the circles turn over, the copies decide
    GCO_Srev* x = srev_line(-1, 0, 3, 2);
    const double at[2] = {0.8, 1.0};
    double R[9], Q[3];
    ASSERT_EQ(eval_srev_pts_derivs(x, 1, at, R), 0);
    off_surface(R, 0.01, Q);
    ASSERT_EQ(srev_projection_start(Q, x, &u, &v), 0);
    double S[3];
    const double uv[2] = {u, v};
    ASSERT_EQ(eval_srev_pts(x, 1, uv, S), 0);
    EXPECT_LT(dist(S, Q), 0.02);
    free_srevolution(&x);
}

TEST(SrevProjection, AnOpenSweepKeepsTheTurnAboutItsMiddle)
{
    GCO_Srev* s = srev_line(1, 0, 1, 2, 0, kPi); // v 0 .. pi, open
    const double at[2] = {0.5, 0.5};
    double R0[9], P[3], R[9];
    ASSERT_EQ(eval_srev_pts_derivs(s, 1, at, R0), 0);
    off_surface(R0, 0.1, P);
    for (double turns : {2.0, -3.0}) {
        double uv[2] = {0.5, 0.5 + turns * kTwoPi};
        ASSERT_EQ(project_point_to_srev(P, s, 1e-9, 1, 0, R, uv), 0) << turns;
        EXPECT_NEAR(uv[1], 0.5, 1e-9) << turns;
    }
    free_srevolution(&s);
}

TEST(SrevProjection, PassesThatDoNotConverge)
{
    // above the peak of a roof-shaped generator every step crosses the peak: a
    // pcurve roof settles on its knot, a string roof has no knot and fails
    const double P[3] = {1, 0, 2.0};
    auto v_poles = [] {
        const double pts[12] = {1.5, 0, 0, 1, 0, 1.5, 0.5, 0, 0};
        const double knots[3] = {0, 1, 2}, origin[3] = {0, 0, 0}, ext[2] = {0, 2};
        std::vector<double> p4;
        for (int i = 0; i < 3; ++i)
            p4.insert(p4.end(), {pts[3 * i], pts[3 * i + 1], pts[3 * i + 2], 1});
        return create_pcurve(702, 1, 3, p4.data(), knots, origin, 0, ext, 0, 0, 0, 1, 0);
    };
    GCO_Srev* pv = srev_about_z(GCO_PCURVE, v_poles(), 0, kTwoPi);
    double uv[2] = {0.2, 0}, R[9];
    ASSERT_EQ(project_point_to_srev(P, pv, 1e-9, 1, 1, R, uv), 0);
    EXPECT_EQ(uv[0], 1.0);
    free_srevolution(&pv);
    const double pts[9] = {1.5, 0, 0, 1, 0, 1.5, 0.5, 0, 0};
    GCO_Srev* sv = srev_about_z(GCO_STRING, create_string(301, 3, pts, 304), 0, kTwoPi);
    double uv2[2] = {0.2, 0};
    EXPECT_EQ(project_point_to_srev(P, sv, 1e-9, 1, 1, R, uv2), -1);
    free_srevolution(&sv);
}

TEST(SrevProjection, NoStartBeginsInTheMiddle)
{
    // a million units out no iso-circle gives a start: u from the middle of
    // the arc's angles, v half a turn round
    GCO_Srev* s = srev_torus();
    const double P[3] = {2e6, 0, 0};
    double u, v;
    EXPECT_EQ(srev_projection_start(P, s, &u, &v), -1);
    double uv[2] = {7, 7}, R[9];
    ASSERT_EQ(project_point_to_srev(P, s, 1e-6, 0, 1, R, uv), 0);
    EXPECT_NEAR(uv[0], 0.0, 1e-6);
    EXPECT_NEAR(R[0], 2.5, 1e-9);
    EXPECT_NEAR(R[1], 0.0, 1e-9);
    free_srevolution(&s);
}

} // namespace
