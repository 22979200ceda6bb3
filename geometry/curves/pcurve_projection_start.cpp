// The start search of the pcurve inversion: over the samples of the
// evaluation cache, without evaluating the curve on the common path.
#include <cfloat>
#include <cmath>

#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/curves/pcurve_inversion_parts.h"
#include "geometry/splines/pcurve_eval.h"

using namespace pcurve_inversion;

namespace {

struct Start_Search {
    GCO_Pcurve* pc;
    const double* Q;
    double tol;
    Samples S;
    int done;   // span index that reports a final answer at the end
    double lim; // square of 10 % of the length estimate
    double* pt;
    double* t;
    double* d;
    int* iseg;
    double best = DBL_MAX;
    int ibest = -1;
    int r = 0; // estimates in a row that came from a sign change
};

// Polyline length through every step-th sample and the last.
double length_estimate(const Samples& S)
{
    const int step = S.np >= 10 ? S.np / 5 : 1;
    double L = 0.0;
    int last = 0;
    for (int i = step; i < S.np; i += step) {
        L += std::sqrt(sq3(S.P(i - step), S.P(i)));
        last = i;
    }
    if (last < S.np - 1) L += std::sqrt(sq3(S.P(last), S.P(S.np - 1)));
    return L;
}

// Q's foot on the tangent line of sample i: P + (f / q) T, q = |T|^2.
void foot_on_tangent(const Start_Search& ss, int i, double f, double q)
{
    for (int k = 0; k < 3; ++k) ss.pt[k] = ss.S.P(i)[k] + (f / q) * ss.S.T(i)[k];
    *ss.d = std::sqrt(sq3(ss.pt, ss.Q));
    *ss.t = ss.S.tp[i] + f / q;
}

// Q behind the start of a closed curve: the end competes when Q lies within
// etol of it too.
void closed_end_competes(const Start_Search& ss, double d0)
{
    const Samples& S = ss.S;
    const int e = S.np - 1;
    int closed = 0;
    double range[2];
    if (check_pcurve_closed(ss.pc, &closed, range) != 0 || closed != 1) return;
    const double dE = sq3(ss.Q, S.P(e));
    if (dE >= kEtol * kEtol) return;
    double fE = res(ss.Q, S.P(e), S.T(e));
    double qE = dot3(S.T(e), S.T(e));
    if (std::fabs(qE) < 1e-6 && std::fabs(fE) >= std::fabs(qE)) {
        qE = 1.0;
        fE = 0.0;
    }
    if (fE <= 0 || d0 > dE) {
        foot_on_tangent(ss, e, fE, qE);
        *ss.iseg = ss.done;
    }
}

// Q at or before the start. 1 when that settles the answer.
int start_at_first_sample(Start_Search& ss, double f0)
{
    const Samples& S = ss.S;
    if (f0 >= ss.tol) return 0;
    const double d0 = sq3(ss.Q, S.P(0));
    ss.best = d0;
    if (d0 < ss.tol * ss.tol || (f0 < 0 && d0 < kEtol * kEtol && d0 < ss.lim)) {
        double f = f0, q0 = dot3(S.T(0), S.T(0));
        if (std::fabs(q0) < 1e-6 && std::fabs(f) >= std::fabs(q0)) {
            q0 = 1.0;
            f = 0.0;
        }
        foot_on_tangent(ss, 0, f, q0);
        *ss.iseg = 0;
        if (f0 < 0) closed_end_competes(ss, d0);
        return 1;
    }
    ss.ibest = 1;
    *ss.t = S.tp[0];
    set3(ss.pt, S.P(0));
    return 0;
}

// Whether span j bulges away from its chord by more than chord_dist.
bool span_bulges(const Samples& S, int j, double chord_dist)
{
    double s1, s2, X[3], fx[3], sx, dx;
    if (intersect_lines_3d(S.P(j - 1), S.T(j - 1), S.P(j), S.T(j), &s1, &s2, X) != 1) return false;
    project_point_to_segment_clamped(S.P(j - 1), S.P(j), X, 3, fx, &sx, &dx);
    return dx > chord_dist;
}

// Two sign changes in a row more than 0.1 from Q: the spans that bulge away
// from their chords are judged by a refined point instead of the chord.
void competing_minima(Start_Search& ss, int i, double* foot, double* s, double* dist)
{
    const Samples& S = ss.S;
    if (ss.r == 1 && ss.ibest >= 1 && ss.ibest < S.np &&
        span_bulges(S, ss.ibest, std::sqrt(ss.best))) {
        const double d_best = std::sqrt(ss.best);
        double rpt[3], rt = 0, rd = d_best;
        if (refine_projection_in_span(ss.pc, ss.Q, ss.ibest, rpt, &rt, &rd) == 0 && rd < d_best) {
            ss.best = rd * rd;
            ++ss.r;
        }
    }
    if (span_bulges(S, i, *dist)) {
        double rpt[3], rt = 0, rd = *dist;
        if (refine_projection_in_span(ss.pc, ss.Q, i, rpt, &rt, &rd) == 0 && rd < *dist) {
            *dist = rd;
            set3(foot, rpt);
            const double len = S.tp[i] - S.tp[i - 1];
            if (len != 0) *s = (rt - S.tp[i - 1]) / len;
        }
    }
}

// Span i where the residual changes sign or Q projects inside the chord.
void take_chord(Start_Search& ss, int i, double fp, double fi)
{
    const Samples& S = ss.S;
    double foot[3], s, dist;
    project_point_to_segment_clamped(S.P(i - 1), S.P(i), ss.Q, 3, foot, &s, &dist);
    if (ss.r > 0 && fp * fi < 0 && ss.best > 0.01) competing_minima(ss, i, foot, &s, &dist);
    if (dist * dist < ss.best && ((s >= 0 && s <= 1) || ss.ibest < 0)) {
        ss.best = dist * dist;
        ss.ibest = i;
        *ss.t = S.tp[i - 1] + s * (S.tp[i] - S.tp[i - 1]);
        set3(ss.pt, foot);
    }
    ss.r = (fp > 0 && fi < 0) ? ss.r + 1 : 0;
}

// Q abreast of sample i (|fi| < tol). 1 when the sample settles the answer.
int abreast_of_sample(Start_Search& ss, int i, double fp, double* fi)
{
    const Samples& S = ss.S;
    const int np = S.np;
    const double di = sq3(ss.Q, S.P(i));
    if (di < ss.tol * ss.tol || (i == np - 1 && *fi > 0 && di < kEtol * kEtol && di < ss.lim)) {
        double f = *fi, qi = dot3(S.T(i), S.T(i));
        if (std::fabs(qi) < 1e-10 && std::fabs(qi) <= 1e-4 * std::fabs(fp)) {
            qi = 1.0;
            f = 0.0;
        }
        foot_on_tangent(ss, i, f, qi);
        *ss.iseg = ss.done;
        return 1;
    }
    if (fp > 0) {
        double foot[3], s, dist;
        project_point_to_segment_clamped(S.P(i - 1), S.P(i), ss.Q, 3, foot, &s, &dist);
        if (dist * dist < ss.best) {
            ss.best = dist * dist;
            ss.ibest = i;
            *ss.t = S.tp[i - 1] + s * (S.tp[i] - S.tp[i - 1]);
            set3(ss.pt, foot);
        }
    }
    // The next span counts as entered from ahead.
    if (i < np - 1) *fi = ss.tol;
    return 0;
}

// The walk over the spans. 1 when a sample settled the answer; *f_last is
// the residual of the last sample as the walk left it.
int walk_spans(Start_Search& ss, double f0, double* f_last)
{
    const Samples& S = ss.S;
    double fp = f0, fi = f0;
    for (int i = 1; i < S.np; ++i) {
        fi = res(ss.Q, S.P(i), S.T(i));
        double e1[3], e2[3];
        for (int k = 0; k < 3; ++k) {
            e1[k] = S.P(i)[k] - S.P(i - 1)[k];
            e2[k] = -e1[k];
        }
        const double a1 = res(ss.Q, S.P(i - 1), e1), a2 = res(ss.Q, S.P(i), e2);
        if (std::fabs(fi) < ss.tol) {
            if (abreast_of_sample(ss, i, fp, &fi)) return 1;
        } else if ((fp > 0 && fi < 0) || (a1 > 0 && a2 > 0)) {
            take_chord(ss, i, fp, fi);
        }
        fp = fi;
    }
    *f_last = fi;
    return 0;
}

// Q at or beyond the end, then the ends when no span was found.
void end_of_walk(Start_Search& ss, double f_last)
{
    const Samples& S = ss.S;
    const int e = S.np - 1;
    if (f_last > -ss.tol) {
        const double dE = sq3(ss.Q, S.P(e));
        if (dE < kEtol * kEtol && dE < ss.best) {
            double f = res(ss.Q, S.P(e), S.T(e)), qE = dot3(S.T(e), S.T(e));
            if (std::fabs(qE) < 1e-10 && std::fabs(qE) <= 1e-4 * std::fabs(f)) {
                qE = 1.0;
                f = 0.0;
            }
            foot_on_tangent(ss, e, f, qE);
            ss.best = sq3(ss.pt, ss.Q);
            ss.ibest = ss.done;
        } else if (dE < ss.best) {
            ss.ibest = e;
            ss.best = dE;
            *ss.t = S.tp[e];
            set3(ss.pt, S.P(e));
        }
    }
    if (ss.ibest >= 0) return;
    const double d0 = sq3(ss.Q, S.P(0)), dE = sq3(ss.Q, S.P(e));
    if (d0 < kEtol * kEtol && d0 < dE) {
        *ss.t = S.tp[0];
        set3(ss.pt, S.P(0));
        ss.best = d0;
        ss.ibest = 0;
    } else if (dE < kEtol * kEtol && dE < d0) {
        *ss.t = S.tp[e];
        set3(ss.pt, S.P(e));
        ss.best = dE;
        ss.ibest = ss.done;
    }
}

int start_search(GCO_Pcurve* pc, const double* Q, double tol, double* pt, double* t, double* d,
                 int* iseg)
{
    if (!pc) return -1;
    if (!pc->eval_cache && build_pcurve_eval_cache(pc) != 0) return -1;
    if (!pc->eval_cache || pc->eval_cache->sample_count < 2) return -1;
    const Samples S = cache_samples(pc);
    const double L = length_estimate(S);
    Start_Search ss{pc, Q, tol, S, S.np - 1 + g_use_iseg_n, 0.01 * L * L, pt, t, d, iseg};
    const double f0 = res(Q, S.P(0), S.T(0));
    if (start_at_first_sample(ss, f0)) return 0;
    double f_last = f0;
    if (walk_spans(ss, f0, &f_last)) return 0;
    end_of_walk(ss, f_last);
    // Ties keep the earlier estimate: every comparison above is strict.
    *iseg = ss.ibest;
    *d = std::sqrt(ss.best);
    return 0;
}

// ---------------------------------------------------------------------------
// Refinement inside one span of samples (a few evaluations)

struct Span_Refine {
    double ta, tb, fa, fb, ra, rb;
    double secant() const { return ra == rb ? 0.5 * (ta + tb) : ta + (tb - ta) * ra / (ra - rb); }
    void set_a(double g, double t, double nn) { fa = g, ta = t, ra = g / nn; }
    void set_b(double g, double t, double nn) { fb = g, tb = t, rb = g / nn; }
};

// Next parameter from the residual g at t; the bracket ends move with the
// sign of g.
double refine_step(Span_Refine& w, double g, double t, double nn)
{
    if (w.fa * w.fb < 0) {
        if ((g < 0) == (w.fa < 0))
            w.set_a(g, t, nn);
        else
            w.set_b(g, t, nn);
        return w.secant();
    }
    if (w.fa > 0) {
        if (g >= 0) return t + g / nn;
        w.set_b(g, t, nn);
        return w.secant();
    }
    if (g > 0) {
        w.set_a(g, t, nn);
        return t;
    }
    return t + g / nn;
}

} // namespace

int pcurve_projection_start(GCO_Pcurve* pc, const double* Q, double tol, double* pt, double* t,
                            double* d, int* iseg)
{
    return start_search(pc, Q, tol, pt, t, d, iseg);
}

int refine_projection_in_span(GCO_Pcurve* pc, const double* Q, int j, double* pt, double* t,
                              double* d)
{
    if (!pc || !pc->eval_cache || j < 1 || j >= pc->eval_cache->sample_count) return -1;
    const Samples S = cache_samples(pc);
    double na = dot3(S.T(j - 1), S.T(j - 1)), nb = dot3(S.T(j), S.T(j));
    Span_Refine w{S.tp[j - 1], S.tp[j], res(Q, S.P(j - 1), S.T(j - 1)), res(Q, S.P(j), S.T(j)),
                  0,           0};
    const bool unequal = na > 10 * nb || nb > 10 * na;
    double PT[6];
    if (unequal) {
        const double tq = w.tb - 0.001 * (w.tb - w.ta);
        if (eval_one(pc, tq, PT) != 0) return -1;
        const double g = res(Q, PT, PT + 3);
        if (g < 0) w.tb = tq, w.fb = g, nb = dot3(PT + 3, PT + 3);
    }
    w.ra = w.fa / na;
    w.rb = w.fb / nb;
    double tt = w.fb >= 0   ? w.ta + w.ra
                : w.fa <= 0 ? w.tb + w.rb
                : unequal   ? 0.5 * (w.ta + w.tb)
                            : w.secant();
    const double dl = (*d) * (*d);
    double dd = DBL_MAX, lastP[3] = {0, 0, 0};
    for (int m = 0; m <= 3; ++m) {
        if (eval_one(pc, tt, PT) != 0) return -1;
        const double g = res(Q, PT, PT + 3), nn = dot3(PT + 3, PT + 3);
        dd = sq3(Q, PT);
        set3(lastP, PT);
        if (dd < 0.01 * dl && m < 2) m = 2;
        tt = refine_step(w, g, tt, nn);
    }
    if (dd > dl) return 0;
    set3(pt, lastP);
    *d = std::sqrt(dd);
    *t = tt;
    return 0;
}
