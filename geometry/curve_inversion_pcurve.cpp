// Point inversion on pcurves: a start search over the evaluation cache, then
// a guarded Newton / secant iteration on the exact curve.
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "geometry/curve_inversion.h"
#include "geometry/pcurve_eval.h"
#include "geometry/surface_box.h"
#include "runtime/messages.h"

namespace {

// Model-space distance under which a curve end counts as hit. It is compared squared, as kEtol *
// kEtol, because the search works with squared distances.
constexpr double kEtol = 0.001;

// Non-owning view of sampled curve data, used both for the evaluation cache and for the denser
// resampling in project_point_to_pcurve_tol, so the arrays must outlive it. Span i runs from
// sample i - 1 to sample i; np samples therefore give spans 1 to np - 1.
struct Samples {
    int np;
    const double* tp;
    const double* S; // 6 per sample
    // The first three of the six doubles are the point, the next three the derivative with respect
    // to the parameter.
    const double* P(int i) const { return S + 6 * i; }
    const double* T(int i) const { return S + 6 * i + 3; }
};

// Squared distance; callers compare it with squared tolerances and take the root only for a
// reported distance.
inline double sq3(const double* a, const double* b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
           (a[2] - b[2]) * (a[2] - b[2]);
}
inline double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// Residual (Q - P) . T, whose sign steers the whole search: positive means the foot lies at a
// larger parameter, negative at a smaller one, zero means P is a foot. Divided by T . T it is a
// first-order step in the parameter: with T = (2,0,0) and Q one unit ahead in x, the residual is 2
// and the step 2 / 4 = 0.5.
inline double res(const double* Q, const double* P, const double* T)
{
    return (Q[0] - P[0]) * T[0] + (Q[1] - P[1]) * T[1] + (Q[2] - P[2]) * T[2];
}
inline void set3(double* o, const double* a)
{
    o[0] = a[0];
    o[1] = a[1];
    o[2] = a[2];
}

int eval_one(GCO_Pcurve* pc, double t, double* out6)
{
    return eval_pcurve_pts_derivs(pc, 1, &t, 0, out6);
}

// The start search. done_value is the span index that reports a final
// answer at the end (np - 1 + use_iseg_n).
int start_search(GCO_Pcurve* pc, const double* Q, double tol, double* pt, double* t, double* d,
                 int* iseg, int use_n)
{
    // The cache is built on first use, so this call may modify pc. A return of 0 means only that
    // the search ran: iseg is -1 when no candidate was found, and d is then the root of DBL_MAX.
    if (!pc) return -1;
    if (!pc->eval_cache && build_pcurve_eval_cache(pc) != 0) return -1;
    const Pcurve_Eval_Cache* c = pc->eval_cache;
    if (!c || c->sample_count < 2) return -1;
    const Samples S{c->sample_count, c->sample_params, c->samples};
    const int np = S.np;
    const int done = np - 1 + use_n;

    double best = DBL_MAX;
    int ibest = -1;
    // A rough length is enough here, so about five chords are summed. With np = 23 the step is 4,
    // the samples used are 0, 4, ..., 20, and the remaining chord from 20 to 22 is added after the
    // loop.
    const int step = np >= 10 ? np / 5 : 1;
    double L = 0.0;
    int last = 0;
    for (int i = step; i < np; i += step) {
        L += std::sqrt(sq3(S.P(i - step), S.P(i)));
        last = i;
    }
    if (last < np - 1) L += std::sqrt(sq3(S.P(last), S.P(np - 1)));
    // Squared tenth of the rough length. It keeps the fixed kEtol from swallowing a large part of
    // a very short curve.
    const double lim = 0.01 * L * L;

    double f0 = res(Q, S.P(0), S.T(0));
    // Q is not clearly ahead of the start, so the start point itself is a candidate for the
    // nearest point.
    if (f0 < tol) {
        const double d0 = sq3(Q, S.P(0));
        best = d0;
        // The start is final when Q coincides with it within tol, or when Q lies behind it but
        // within both kEtol and a tenth of the curve length.
        if (d0 < tol * tol || (f0 < 0 && d0 < kEtol * kEtol && d0 < lim)) {
            double q0 = dot3(S.T(0), S.T(0));
            // With a nearly vanishing derivative the step f0 / q0 would explode; the values 0 and
            // 1 make the step zero and keep the sample itself.
            if (std::fabs(q0) < 1e-6 && std::fabs(f0) >= std::fabs(q0)) {
                q0 = 1.0;
                f0 = 0.0;
            }
            // Point and parameter are moved along the tangent by the same first-order step, so for
            // a Q behind the start t can come out slightly below the first sample parameter.
            for (int k = 0; k < 3; ++k) pt[k] = S.P(0)[k] + (f0 / q0) * S.T(0)[k];
            *d = std::sqrt(sq3(pt, Q));
            *t = S.tp[0] + f0 / q0;
            *iseg = 0;
            int closed = 0;
            double range[2];
            // On a closed curve a point just behind the start may belong to the end instead, so
            // the end gets the same test before the start is reported.
            if (f0 < 0 && check_pcurve_closed(pc, &closed, range) == 0 && closed == 1) {
                const double dE = sq3(Q, S.P(np - 1));
                if (dE < kEtol * kEtol) {
                    double fE = res(Q, S.P(np - 1), S.T(np - 1));
                    double qE = dot3(S.T(np - 1), S.T(np - 1));
                    if (std::fabs(qE) < 1e-6 && std::fabs(fE) >= std::fabs(qE)) {
                        qE = 1.0;
                        fE = 0.0;
                    }
                    // The end wins if Q is not past it, so that the foot falls within the
                    // parameter range, or if the end is simply nearer than the start.
                    if (fE <= 0 || d0 > dE) {
                        for (int k = 0; k < 3; ++k)
                            pt[k] = S.P(np - 1)[k] + (fE / qE) * S.T(np - 1)[k];
                        *d = std::sqrt(sq3(pt, Q));
                        *t = S.tp[np - 1] + fE / qE;
                        *iseg = done;
                    }
                }
            }
            return 0;
        }
        // The start is not final, but it stays as the distance to beat, filed under span 1 so that
        // a later refinement has a valid span.
        ibest = 1;
        *t = S.tp[0];
        set3(pt, S.P(0));
    }

    // fp is the residual at the previous sample. r counts the sign-change spans handled so far and
    // returns to 0 when a span is examined only because Q projects inside its chord.
    double fp = f0, fi = f0;
    int r = 0;
    for (int i = 1; i < np; ++i) {
        fi = res(Q, S.P(i), S.T(i));
        double e1[3], e2[3];
        for (int k = 0; k < 3; ++k) {
            e1[k] = S.P(i)[k] - S.P(i - 1)[k];
            e2[k] = -e1[k];
        }
        // a1 and a2 are both positive exactly when Q projects strictly inside the chord. For a
        // chord from x = 0 to 10, Q at x = 3 gives 30 and 70, while Q at x = 12 gives 120 and -20.
        const double a1 = res(Q, S.P(i - 1), e1);
        const double a2 = res(Q, S.P(i), e2);
        if (std::fabs(fi) < tol) {
            const double di = sq3(Q, S.P(i));
            // A sample on which Q lies ends the search at once. The last sample is also accepted
            // for a Q slightly past the end, under the same limits as at the start.
            if (di < tol * tol || (i == np - 1 && fi > 0 && di < kEtol * kEtol && di < lim)) {
                double qi = dot3(S.T(i), S.T(i));
                if (std::fabs(qi) < 1e-10 && std::fabs(qi) <= 1e-4 * std::fabs(fp)) {
                    qi = 1.0;
                    fi = 0.0;
                }
                for (int k = 0; k < 3; ++k) pt[k] = S.P(i)[k] + (fi / qi) * S.T(i)[k];
                *d = std::sqrt(sq3(pt, Q));
                *t = S.tp[i] + fi / qi;
                *iseg = done;
                return 0;
            }
            // The sample is close to a foot but Q is off the curve, so the chord leading up to it
            // is measured as an ordinary candidate.
            if (fp > 0) {
                double foot[3], s, dist;
                project_point_to_segment_clamped(S.P(i - 1), S.P(i), Q, 3, foot, &s, &dist);
                if (dist * dist < best) {
                    best = dist * dist;
                    ibest = i;
                    *t = S.tp[i - 1] + s * (S.tp[i] - S.tp[i - 1]);
                    set3(pt, foot);
                }
            }
            // A residual of uncertain sign is stored as positive, so that the next span still
            // shows a plus-to-minus change and the foot at this sample is looked at from both
            // sides. The last sample keeps its real value for the end test after the loop.
            if (i < np - 1) fi = tol;
        } else if ((fp > 0 && fi < 0) || (a1 > 0 && a2 > 0)) {
            double foot[3], s, dist;
            project_point_to_segment_clamped(S.P(i - 1), S.P(i), Q, 3, foot, &s, &dist);
            // Chord distances are good enough while there is one candidate. With a second one, and
            // a best distance above 0.1 (best is squared), they may rank the spans wrongly, so
            // doubtful ones are refined first.
            if (r > 0 && fp * fi < 0 && best > 0.01) {
                // The end tangents of the span meet at X, whose height above the chord estimates
                // how far the curve can bulge. If that exceeds the distance from Q to the chord,
                // the chord distance says little about the curve. Tangents without a single
                // intersection count as not bulging.
                auto bulges = [&](int j, double chord_dist) {
                    double s1, s2, X[3], fx[3], sx, dx;
                    if (intersect_lines_3d(S.P(j - 1), S.T(j - 1), S.P(j), S.T(j), &s1, &s2, X) !=
                        1)
                        return false;
                    project_point_to_segment_clamped(S.P(j - 1), S.P(j), X, 3, fx, &sx, &dx);
                    return dx > chord_dist;
                };
                // The earlier best is refined once, when its first rival appears. Raising r
                // prevents a repeat on the next sign change.
                if (r == 1 && ibest >= 1 && ibest < np && bulges(ibest, std::sqrt(best))) {
                    const double d_best = std::sqrt(best);
                    double rpt[3], rt = 0, rd = d_best;
                    // Success alone does not mean an improvement: the routine also returns 0 with
                    // rd untouched, hence the second comparison.
                    if (refine_projection_in_span(pc, Q, ibest, rpt, &rt, &rd) == 0 &&
                        rd < d_best) {
                        best = rd * rd;
                        ++r;
                    }
                }
                if (bulges(i, dist)) {
                    double rpt[3], rt = 0, rd = dist;
                    if (refine_projection_in_span(pc, Q, i, rpt, &rt, &rd) == 0 && rd < dist) {
                        dist = rd;
                        set3(foot, rpt);
                        const double len = S.tp[i] - S.tp[i - 1];
                        // The refined parameter is turned back into a fraction of the span, since
                        // t is formed from s below. It may fall outside 0 to 1, and such a result
                        // is taken only if there is no other candidate yet.
                        if (len != 0) s = (rt - S.tp[i - 1]) / len;
                    }
                }
            }
            if (dist * dist < best && ((s >= 0 && s <= 1) || ibest < 0)) {
                best = dist * dist;
                ibest = i;
                *t = S.tp[i - 1] + s * (S.tp[i] - S.tp[i - 1]);
                set3(pt, foot);
            }
            r = (fp > 0 && fi < 0) ? r + 1 : 0;
        }
        fp = fi;
    }

    // Q is level with the end or past it, so the end point competes with the best interior
    // candidate. Close to the end the answer is final; otherwise the last span is handed on for
    // refinement.
    if (fi > -tol) {
        const double dE = sq3(Q, S.P(np - 1));
        if (dE < kEtol * kEtol && dE < best) {
            double f = res(Q, S.P(np - 1), S.T(np - 1));
            double qE = dot3(S.T(np - 1), S.T(np - 1));
            if (std::fabs(qE) < 1e-10 && std::fabs(qE) <= 1e-4 * std::fabs(f)) {
                qE = 1.0;
                f = 0.0;
            }
            *t = S.tp[np - 1] + f / qE;
            for (int k = 0; k < 3; ++k) pt[k] = S.P(np - 1)[k] + (f / qE) * S.T(np - 1)[k];
            best = sq3(pt, Q);
            ibest = done;
        } else if (dE < best) {
            ibest = np - 1;
            best = dE;
            *t = S.tp[np - 1];
            set3(pt, S.P(np - 1));
        }
    }
    // Last resort without any candidate: an end within kEtol is accepted if it is strictly nearer
    // than the other one.
    if (ibest < 0) {
        const double d0 = sq3(Q, S.P(0)), dE = sq3(Q, S.P(np - 1));
        if (d0 < kEtol * kEtol && d0 < dE) {
            *t = S.tp[0];
            set3(pt, S.P(0));
            best = d0;
            ibest = 0;
        } else if (dE < kEtol * kEtol && dE < d0) {
            *t = S.tp[np - 1];
            set3(pt, S.P(np - 1));
            best = dE;
            ibest = done;
        }
    }
    *iseg = ibest;
    *d = std::sqrt(best);
    return 0;
}

} // namespace

int pcurve_projection_start(GCO_Pcurve* pc, const double* Q, double tol, double* pt, double* t,
                            double* d, int* iseg)
{
    // The done value at the end is np: np - 1 names the last span, which the
    // inversion refines like every other span.
    return start_search(pc, Q, tol, pt, t, d, iseg, 1);
}

// Short refinement of one span, with at most four evaluations. On entry d holds the distance to
// beat; on return 0 the outputs are written only if the refined distance is no larger, otherwise
// they keep their values. The evaluation cache must already exist, as nothing here builds it.
int refine_projection_in_span(GCO_Pcurve* pc, const double* Q, int j, double* pt, double* t,
                              double* d)
{
    if (!pc || !pc->eval_cache || j < 1 || j >= pc->eval_cache->sample_count) return -1;
    const Pcurve_Eval_Cache* c = pc->eval_cache;
    const Samples S{c->sample_count, c->sample_params, c->samples};
    double ta = S.tp[j - 1], tb = S.tp[j];
    double fa = res(Q, S.P(j - 1), S.T(j - 1)), fb = res(Q, S.P(j), S.T(j));
    double na = dot3(S.T(j - 1), S.T(j - 1)), nb = dot3(S.T(j), S.T(j));
    // Squared speeds that differ by more than ten mean a strongly uneven parametrisation, for
    // which interpolating between the two ends is a poor first guess.
    const bool unequal = na > 10 * nb || nb > 10 * na;
    double PT[6];
    if (unequal) {
        // Probes just inside the end, at 0.1 percent of the span. If the residual is negative
        // there, this point replaces the end sample and its derivative.
        const double tq = tb - 0.001 * (tb - ta);
        if (eval_one(pc, tq, PT) != 0) return -1;
        const double g = res(Q, PT, PT + 3);
        if (g < 0) {
            tb = tq;
            fb = g;
            nb = dot3(PT + 3, PT + 3);
        }
    }
    double ra = fa / na, rb = fb / nb;
    // Zero of the straight line through the two Newton steps. With ta = 0, tb = 1, ra = 0.3 and rb
    // = -0.1 it gives 0.3 / 0.4 = 0.75. Equal steps would divide by zero, so the midpoint is used.
    auto secant = [&]() { return ra == rb ? 0.5 * (ta + tb) : ta + (tb - ta) * ra / (ra - rb); };
    double tt;
    // Without a plus-to-minus change the start is a Newton step from the end that points into or
    // past the span; with one, it is the midpoint or the secant point.
    if (fb >= 0)
        tt = ta + ra;
    else if (fa <= 0)
        tt = tb + rb;
    else if (unequal)
        tt = 0.5 * (ta + tb);
    else
        tt = secant();
    const double dl = (*d) * (*d);
    double dd = DBL_MAX, lastP[3] = {0, 0, 0};
    for (int m = 0; m <= 3; ++m) {
        if (eval_one(pc, tt, PT) != 0) return -1;
        const double g = res(Q, PT, PT + 3), nn = dot3(PT + 3, PT + 3);
        dd = sq3(Q, PT);
        set3(lastP, PT);
        // Already below a tenth of the distance to beat: skipping ahead leaves just one more
        // evaluation.
        if (dd < 0.01 * dl && m < 2) m = 2;
        if (fa * fb < 0) {
            // The new point replaces the end whose residual has the same sign, so the root stays
            // between ta and tb.
            if ((g < 0) == (fa < 0)) {
                fa = g;
                ta = tt;
                ra = g / nn;
            } else {
                fb = g;
                tb = tt;
                rb = g / nn;
            }
            tt = secant();
        } else if (fa > 0) {
            if (g < 0) {
                fb = g;
                tb = tt;
                rb = g / nn;
                tt = secant();
            } else {
                tt = tt + g / nn;
            }
        } else {
            if (g > 0) {
                fa = g;
                ta = tt;
                ra = g / nn;
            } else {
                tt = tt + g / nn;
            }
        }
    }
    // No gain over the caller's distance, so pt, t and d stay as they were.
    if (dd > dl) return 0;
    set3(pt, lastP);
    *d = std::sqrt(dd);
    *t = tt;
    return 0;
}

void wrap_closed_pcurve_param(GCO_Pcurve* pc, double* t)
{
    // Only a parameter below the lower extent of a trimmed curve is a case for wrapping.
    if (!pc || pc->trim == 0 || *t >= pc->extents[0]) return;
    const int16_t trim = pc->trim;
    const double e0 = pc->extents[0], e1 = pc->extents[1];
    // The closure check runs with trim at 0, and the flag and both extents are put back
    // afterwards. pc is changed for the duration of the call, so nothing else may use it
    // meanwhile.
    pc->trim = 0;
    int closed = 0;
    double range[2] = {0, 0};
    check_pcurve_closed(pc, &closed, range);
    pc->trim = trim;
    pc->extents[0] = e0;
    pc->extents[1] = e1;
    const double e = 1e-4 * (e1 - e0);
    if (closed == 1 && *t < e0 - e) {
        // Shifts by one full period. With extents 0.8 to 1.6, a period of 1 and t = 0.3 the result
        // is 1.3, which lies inside and is taken; a shifted value outside the extents is dropped
        // and t stays.
        const double b = *t + (range[1] - range[0]);
        if (e0 - e <= b && b <= e1 + e) *t = b;
    }
}

int eval_pcurve_pts_derivs_local(GCO_Pcurve* pc, int count, const double* params, int mode,
                                 double* out)
{
    if (eval_pcurve_pts_derivs(pc, count, params, mode, out) != 0) return -1;
    // Only the points are shifted; derivatives do not change under a translation.
    for (int k = 0; k < count; ++k) {
        out[6 * k] -= pc->origin.x;
        out[6 * k + 1] -= pc->origin.y;
        out[6 * k + 2] -= pc->origin.z;
    }
    return 0;
}

namespace {

// Probe of the iteration in the curve's own frame.
int probe_local(GCO_Pcurve* pc, double tt, const double* Ql, double* f, double* n)
{
    // Ql must already be relative to the curve's origin. On failure f and n are not written, so
    // callers keep the values they had.
    double PT[6];
    if (eval_pcurve_pts_derivs_local(pc, 1, &tt, 0, PT) != 0) return -1;
    *f = res(Ql, PT, PT + 3);
    *n = dot3(PT + 3, PT + 3);
    return 0;
}

} // namespace

int project_point_to_pcurve_tol(GCO_Pcurve* pc, const double* Q, double tol, double* pt, double* t,
                                double* d)
{
    int iseg = -1;
    // Every span is refined, the last one included: a chord estimate in the
    // last span is not a converged answer.
    if (start_search(pc, Q, tol, pt, t, d, &iseg, 1) != 0) return -1;
    // A successful start search guarantees a cache with at least two samples.
    const Pcurve_Eval_Cache* cache = pc->eval_cache;
    Samples S{cache->sample_count, cache->sample_params, cache->samples};
    int np = S.np;
    if (iseg == np - 1 && std::getenv("KW_GCO_DEBUG"))
        print_debug_message("iseg==np-1 (recent change to gco)\n");
    // Both values mark a final answer, so only the parameter may still need wrapping.
    if (iseg == 0 || iseg == np) {
        wrap_closed_pcurve_param(pc, t);
        return 0;
    }
    double* dense_t = nullptr;
    double* dense_s = nullptr;
    // Every exit after this point goes through finish, because S may refer to the dense arrays and
    // they must be freed only at the very end. Freeing null pointers is harmless.
    auto finish = [&](int r) {
        free(dense_t);
        free(dense_s);
        return r;
    };
    if (iseg < 0) {
        const double d0 = std::sqrt(sq3(Q, S.P(0))), dE = std::sqrt(sq3(Q, S.P(np - 1)));
        if (d0 < kEtol) {
            set3(pt, S.P(0));
            *t = S.tp[0];
            *d = d0;
            wrap_closed_pcurve_param(pc, t);
            return 0;
        }
        if (dE < kEtol) {
            set3(pt, S.P(np - 1));
            *t = S.tp[np - 1];
            *d = dE;
            return 0;
        }
        const int p = pc->degree;
        // Each span is divided into as many equal parts as the degree: degree 3 with 5 samples
        // gives 3 * 4 + 1 = 13 points.
        const int nd = p * (np - 1) + 1;
        dense_t = (double*)malloc(sizeof(double) * (size_t)nd);
        dense_s = (double*)malloc(sizeof(double) * 6 * (size_t)nd);
        if (!dense_t || !dense_s) return finish(-1);
        int k = 0;
        dense_t[k++] = S.tp[0];
        for (int i = 1; i < np; ++i)
            for (int j = 1; j <= p; ++j)
                dense_t[k++] = S.tp[i - 1] + j * (S.tp[i] - S.tp[i - 1]) / p;
        if (eval_pcurve_pts_derivs(pc, nd, dense_t, 0, dense_s) != 0) return finish(-1);
        const Samples D{nd, dense_t, dense_s};
        double bestd = *d;
        for (int i = 1; i < nd; ++i) {
            const double fa = res(Q, D.P(i - 1), D.T(i - 1)), fb = res(Q, D.P(i), D.T(i));
            // Any sign change counts here, in either direction, and the one with the nearest chord
            // wins.
            if (fa * fb < 0) {
                double foot[3], s, dist;
                project_point_to_segment_clamped(D.P(i - 1), D.P(i), Q, 3, foot, &s, &dist);
                if (dist < bestd) {
                    bestd = dist;
                    iseg = i;
                    *t = D.tp[i - 1] + s * (D.tp[i] - D.tp[i - 1]);
                    set3(pt, foot);
                    *d = dist;
                }
            }
        }
        if (iseg < 0) return finish(-1);
        // From here on iseg and np refer to the dense samples, so the view has to be switched
        // together with them.
        S = D;
        np = nd;
    }

    // iseg now lies between 1 and np - 1, so both samples of the span exist. ta and tb are the
    // bracket, fa and fb its residuals, na and nb the squared speeds.
    double ta = S.tp[iseg - 1], tb = S.tp[iseg];
    double fa = res(Q, S.P(iseg - 1), S.T(iseg - 1)), fb = res(Q, S.P(iseg), S.T(iseg));
    double na = dot3(S.T(iseg - 1), S.T(iseg - 1)), nb = dot3(S.T(iseg), S.T(iseg));
    double R[3];
    // R is the previously evaluated point, against which the iteration measures its step length.
    // It has to follow the lower end whenever the bracket moves.
    set3(R, S.P(iseg - 1));
    double tt = *t;
    const double Lr = S.tp[np - 1] - S.tp[0];

    // The curve turns back inside the span: probe from both ends.
    if (dot3(S.T(iseg - 1), S.T(iseg)) < 0) {
        struct Side {
            // dd and step2 are squared lengths. The last point with a positive residual and the
            // last one with a negative residual are remembered, so that the run can supply a new
            // bracket.
            double dd = 10000, step2 = 0, tlast = 0, P[3] = {0, 0, 0};
            bool has_pos = false, has_neg = false;
            double pf = 0, pn = 0, pt_ = 0, nf = 0, nnn = 0, nt = 0;
        } side[2];
        for (int sd = 0; sd < 2; ++sd) {
            Side& w = side[sd];
            double x = sd == 0 ? ta : tb;
            double Rr[3];
            set3(Rr, Q);
            for (int pass = 0; pass < 20; ++pass) {
                double PT[6];
                if (eval_one(pc, x, PT) != 0) continue;
                const double g = res(Q, PT, PT + 3), nn = dot3(PT + 3, PT + 3);
                const double step2 = sq3(PT, Rr);
                w.dd = sq3(PT, Q);
                set3(Rr, PT);
                if (g > 0) {
                    w.has_pos = true;
                    w.pf = g, w.pn = nn, w.pt_ = x;
                } else {
                    w.has_neg = true;
                    w.nf = g, w.nnn = nn, w.nt = x;
                }
                w.tlast = x;
                // The run stops once its step falls below 0.01 * tol, or at the last pass.
                if (step2 < 1e-4 * tol * tol || pass == 19) {
                    w.step2 = step2;
                    set3(w.P, PT);
                    double PX[6];
                    // If the run saw residuals of one sign only, a step five times the Newton step
                    // tries to land on the other side of the root. If that fails to change the
                    // sign, the matching end of the span is used.
                    if (!w.has_pos) {
                        const double x2 = x + 5 * g / nn;
                        if (eval_one(pc, x2, PX) == 0) {
                            const double g2 = res(Q, PX, PX + 3);
                            if (g2 > 0) {
                                w.pf = g2, w.pn = dot3(PX + 3, PX + 3), w.pt_ = x2;
                            } else {
                                w.pf = fa, w.pn = na, w.pt_ = ta;
                            }
                            w.has_pos = true;
                        }
                    }
                    if (!w.has_neg) {
                        const double x2 = x + 5 * g / nn;
                        if (eval_one(pc, x2, PX) == 0) {
                            const double g2 = res(Q, PX, PX + 3);
                            if (g2 < 0) {
                                w.nf = g2, w.nnn = dot3(PX + 3, PX + 3), w.nt = x2;
                            } else {
                                w.nf = fb, w.nnn = nb, w.nt = tb;
                            }
                            w.has_neg = true;
                        }
                    }
                    break;
                }
                x = x + g / nn;
            }
        }
        if (side[0].dd != side[1].dd) {
            const Side& w = side[0].dd < side[1].dd ? side[0] : side[1];
            // A run that ended on the step test passes here. One that ran out of passes must have
            // a last step of about 0.03 * tol or less; otherwise it only supplies the bracket and
            // start for the main iteration.
            if (w.step2 < 0.001 * tol * tol) {
                *t = w.tlast;
                *d = std::sqrt(w.dd);
                set3(pt, w.P);
                return finish(0);
            }
            tt = w.tlast;
            if (w.has_pos && w.has_neg) {
                ta = w.pt_, fa = w.pf, na = w.pn;
                tb = w.nt, fb = w.nf, nb = w.nnn;
            }
        }
    }

    // The foot lies outside the span: move the bracket along the samples.
    if (fa > 0 && fb > 0 && iseg < np - 1) {
        for (int k = iseg + 1; k <= np - 1; ++k) {
            const double fk = res(Q, S.P(k), S.T(k));
            if (fk < 0) {
                tb = S.tp[k], fb = fk, nb = dot3(S.T(k), S.T(k));
                ta = S.tp[k - 1], fa = res(Q, S.P(k - 1), S.T(k - 1)),
                na = dot3(S.T(k - 1), S.T(k - 1));
                set3(R, S.P(k - 1));
                iseg = k;
                break;
            }
        }
    } else if (fa < 0 && fb < 0 && iseg > 0) {
        for (int k = iseg - 1; k >= 1; --k) {
            const double fk = res(Q, S.P(k - 1), S.T(k - 1));
            if (fk > 0) {
                ta = S.tp[k - 1], fa = fk, na = dot3(S.T(k - 1), S.T(k - 1));
                set3(R, S.P(k - 1));
                tb = S.tp[k], fb = res(Q, S.P(k), S.T(k)), nb = dot3(S.T(k), S.T(k));
                iseg = k;
                break;
            }
        }
    }

    // Beyond the samples: step outwards until the residual changes sign.
    {
        const double h = std::fmin(tb - ta, 0.25 * Lr);
        // Steps start small, to avoid jumping over a nearby root, and grow to the full range. With
        // a span of 1 and Lr = 8 they are 0.1 twice, 0.2 twice, 0.8 twice, 2 twice, 4 twelve
        // times, then 8.
        auto grow = [&](int m) {
            return m < 2    ? 0.1 * h
                   : m < 4  ? 0.2 * h
                   : m < 6  ? 0.1 * Lr
                   : m < 8  ? 0.25 * Lr
                   : m < 20 ? 0.5 * Lr
                            : Lr;
        };
        double PT[6];
        if (fa > 0 && fb > 0) {
            double lf = fb, ln = nb, lt = tb;
            const double ob_t = tb, ob_f = fb, ob_n = nb;
            bool changed = false;
            for (int m = 0; m < 50; ++m) {
                tb += grow(m);
                if (eval_one(pc, tb, PT) != 0) return finish(-1);
                fb = res(Q, PT, PT + 3);
                nb = dot3(PT + 3, PT + 3);
                if (fb <= 0) {
                    // The last point before the sign change becomes the lower end, which keeps the
                    // bracket to a single step.
                    ta = lt, fa = lf, na = ln;
                    changed = true;
                    break;
                }
                lf = fb, ln = nb, lt = tb;
            }
            // Without a sign change the old upper end is restored and the iteration still gets its
            // chance. The search towards smaller parameters gives up instead.
            if (!changed) tb = ob_t, fb = ob_f, nb = ob_n;
        } else if (fa < 0 && fb < 0) {
            double lf = fa, ln = na, lt = ta;
            bool changed = false;
            for (int m = 0; m < 50; ++m) {
                ta -= grow(m);
                if (eval_one(pc, ta, PT) != 0) return finish(-1);
                fa = res(Q, PT, PT + 3);
                na = dot3(PT + 3, PT + 3);
                if (fa >= 0) {
                    tb = lt, fb = lf, nb = ln;
                    set3(R, PT);
                    changed = true;
                    break;
                }
                lf = fa, ln = na, lt = ta;
            }
            if (!changed) return finish(-1);
        }
    }

    // Set-up of the iteration.
    bool newton_ok = true;
    double ra, rb;
    // Both residuals are within noise, so their signs mean nothing. Artificial values of tol and
    // -tol provide a sign change, and the search begins in the middle.
    if (std::fabs(fa) < tol && std::fabs(fb) < tol) {
        newton_ok = false;
        tt = 0.5 * (ta + tb);
        fa = tol;
        fb = -tol;
        // Divides only by a squared speed that is large enough; otherwise the residual itself
        // serves as the step.
        ra = std::fabs(na) > tol ? fa / na : fa;
        rb = std::fabs(nb) > tol ? fb / nb : fb;
    } else {
        ra = fa / na;
        rb = fb / nb;
        if (tt < ta || tt > tb) newton_ok = false;
        double PT[6];
        if (tt < ta) {
            if (fa < 0 && iseg >= 1) {
                // Opens the bracket halfway into the preceding span, or by a fifth of the range if
                // there is no preceding span.
                ta = iseg > 1 ? 0.5 * (ta + S.tp[iseg - 2]) : S.tp[0] - 0.2 * Lr;
                if (eval_one(pc, ta, PT) != 0) return finish(-1);
                fa = res(Q, PT, PT + 3), na = dot3(PT + 3, PT + 3), ra = fa / na;
                set3(R, PT);
            }
            // Still outside, so the start is set one percent inside: for a bracket from 2 to 3
            // that is 2.01.
            if (tt < ta) tt = 0.99 * ta + 0.01 * tb;
        } else if (tt > tb) {
            if (fb > 0) {
                tb = iseg < np - 1 ? 0.5 * (tb + S.tp[iseg + 1]) : S.tp[np - 1] + 0.2 * Lr;
                if (eval_one(pc, tb, PT) != 0) return finish(-1);
                fb = res(Q, PT, PT + 3), nb = dot3(PT + 3, PT + 3), rb = fb / nb;
            }
            if (tt > tb) tt = 0.01 * ta + 0.99 * tb;
        }
    }

    // The iteration, in the frame of the control points.
    const double O[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    // Q and R are moved into the frame in which the iteration evaluates the curve. The origin is
    // added back when the answer is written.
    const double Ql[3] = {Q[0] - O[0], Q[1] - O[1], Q[2] - O[2]};
    for (int k = 0; k < 3; ++k) R[k] -= O[k];
    double kr0, kr1;
    pcurve_param_range(pc, &kr0, &kr1);
    // When knots exist, their range replaces the parameter range. It only sets the scale for tiny,
    // the width below which a bracket counts as collapsed.
    if (pc->knots) {
        kr0 = pc->knots[0];
        kr1 = pc->knots[pc->npoints + pc->degree - 2];
    }
    const double tiny = 1e-7 * (kr1 - kr0);
    // The original ends are kept to recognise, late in the iteration, an end that has hardly
    // moved.
    const double ta0 = ta, tb0 = tb;
    double lastnorm = tol;
    // ka and lb count how often in a row the lower or the upper end was replaced. span carries the
    // evaluator's hint from one pass to the next.
    int ka = 0, lb = 0, span = -1;
    for (int it = 0; it < 50; ++it) {
        double PT[6];
        if (eval_pcurve_point_deriv_hint(pc, tt, &span, PT) != 0) return finish(-1);
        const double step = std::sqrt(sq3(PT, R));
        const double g = res(Ql, PT, PT + 3), nn = dot3(PT + 3, PT + 3), tl = std::sqrt(nn);
        // Tangential offset of Q at this point: zero at a foot.
        const double off = tl > 0 ? std::fabs(g) / tl : DBL_MAX;
        // A step test alone can stop on a point pushed off the root (a
        // stagnation move, or a residual of the wrong sign whose signed norm
        // is small): the offset of the point itself must be small as well.
        const bool at_foot = off < 0.01 * tol;
        const bool settled = step < 0.01 * tol && it > 0 &&
                             (std::fabs(lastnorm) < 0.1 * tol || tb - ta < tiny) && off < tol;
        // In the last passes a collapsed bracket that still has a sign change is accepted, even if
        // the offset test is not met.
        const bool pinched = it > 45 && tb - ta > 0 && tb - ta < tiny && fa * fb <= 0;
        if (at_foot || settled || pinched) {
            for (int k = 0; k < 3; ++k) pt[k] = PT[k] + O[k];
            *d = std::sqrt(sq3(Q, pt));
            *t = tt;
            wrap_closed_pcurve_param(pc, t);
            return finish(0);
        }
        // Must come after the step test, which needs the previous point.
        set3(R, PT);
        const double tprev = tt;
        // A residual opposite to fa replaces the upper end. So does a smaller one while fb is
        // still positive, since the bracket then has no sign change yet and this moves towards
        // one.
        if (fa * g < 0 || (fb > 0 && g < fb)) {
            fb = g, tb = tt, rb = g / nn;
            // Signed Newton step as a length along the curve rather than in the parameter, so that
            // it can be compared with tol.
            lastnorm = -rb * tl;
            ++lb;
            ka = 0;
        } else {
            fa = g, ta = tt, ra = g / nn;
            lastnorm = ra * tl;
            ++ka;
            lb = 0;
        }
        const double sstar = ra == rb ? 0.5 * (ta + tb) : ta + (tb - ta) * ra / (ra - rb);
        const double sum = ta + tb;
        double x;
        if ((std::fabs(fa) < tol && std::fabs(fb) < tol) ||
            (std::fabs(tb - ta) < tol && std::fabs(ra - rb) < tol)) {
            newton_ok = false;
            if (ra > 0 && rb < 0 && ra - rb > 1e-4 * tol) {
                x = sstar;
                // One Newton step is more than ten times the other, so the secant point hugs one
                // end. Blending in the midpoint loosens it: for a bracket 0 to 1 and sstar = 0.02,
                // a pass after the tenth gives 0.015 + 0.125 = 0.14.
                if (ra > -10 * rb || ra < -0.1 * rb) {
                    if (it == 5) x = 0.95 * sstar + 0.025 * sum;
                    if (it > 10) x = 0.75 * sstar + 0.125 * sum;
                }
            } else {
                x = 0.5 * sum;
            }
        } else if (it == 1 && lastnorm > tol) {
            if (newton_ok) {
                // Newton step drawn one percent towards the middle of the bracket; 0.005 * sum is
                // 0.01 times the midpoint.
                x = 0.99 * (tprev + g / nn) + 0.005 * sum;
                if (x < ta || x > tb) {
                    newton_ok = false;
                    x = 0.99 * sstar + 0.005 * sum;
                }
            } else {
                x = 0.99 * sstar + 0.005 * sum;
            }
        } else if (newton_ok) {
            x = tprev + g / nn;
            // A Newton step that leaves the bracket is discarded, and Newton is switched off for
            // the remaining passes.
            if (x < ta || x > tb) {
                newton_ok = false;
                x = sstar;
            }
        } else {
            x = sstar;
        }
        // The lower end has moved three times in a row while the upper one stood still, the usual
        // stall of a secant method. The next point is pushed towards the upper end, so that it may
        // cross the root: x = 0.2 with tb = 1 becomes 0.28.
        if (ka > 2) {
            x = (!newton_ok && x < ta + ra && ta + ra < tb) ? ta + ra : x + 0.1 * (tb - x);
        } else if (lb > 2) {
            x = (!newton_ok && ta < tb + rb && tb + rb < x) ? tb + rb : x - 0.1 * (x - ta);
        }
        tt = x;
        if (it >= 16) {
            double fq, nq;
            // After sixteen passes, an end still at its original place while the iterate sits in
            // the other half is pulled in by one percent and evaluated again, which changes the
            // secant slope.
            if (std::fabs(ta - ta0) < tol && tt - ta > 0.5 * (tb - ta)) {
                ta = 0.99 * ta + 0.01 * tb;
                if (probe_local(pc, ta, Ql, &fq, &nq) == 0) fa = fq, na = nq, ra = fq / nq;
            } else if (std::fabs(tb - tb0) < tol && tb - tt > 0.5 * (tb - ta)) {
                tb = 0.01 * ta + 0.99 * tb;
                if (probe_local(pc, tb, Ql, &fq, &nq) == 0) fb = fq, nb = nq, rb = fq / nq;
            } else if (it > 30 && tt - ta > 0.85 * (tb - ta)) {
                const double tq = 0.8 * ta + 0.2 * tb;
                if (probe_local(pc, tq, Ql, &fq, &nq) == 0) {
                    if (fq * g < 0) {
                        ta = tq, fa = fq, na = nq, ra = fq / nq;
                        tt = 0.5 * (ta + tb);
                    } else if (lb > 5) {
                        tt = 0.5 * (ta + tb);
                    }
                }
            } else if (it > 30 && tb - tt > 0.85 * (tb - ta)) {
                const double tq = 0.2 * ta + 0.8 * tb;
                if (probe_local(pc, tq, Ql, &fq, &nq) == 0) {
                    if (fq * g < 0) {
                        tb = tq, fb = fq, nb = nq, rb = fq / nq;
                        tt = 0.5 * (ta + tb);
                    } else if (ka > 5) {
                        tt = 0.5 * (ta + tb);
                    }
                }
            }
        }
    }
    // No convergence in fifty passes. pt, t and d still hold the starting estimate, so callers
    // must check the return value before using them.
    return finish(-1);
}
