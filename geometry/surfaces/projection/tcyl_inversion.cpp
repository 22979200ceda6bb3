/*
 * Evaluates and inverts two kinds of surface: a generator swept along a straight directrix, and
 * the ruled surface between two generators. The drivers at the end take a start from the caller or
 * a search, then repeat one cycle: evaluate at uv, test the previous step against tol, solve a
 * Newton increment, damp it and apply it. Because evaluation comes before the test, a converged
 * result belongs to the uv returned. The swept search works on a table of generator points kept in
 * the surface's eval_cache, which is built when absent and otherwise reused as it stands, so it
 * must be rebuilt after the generator changes.
 */
#include "geometry/surfaces/projection/tcyl_inversion.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/projection/psurface_inversion.h"
#include "geometry/surfaces/projection/srev_inversion.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "runtime/messages.h"

namespace {

inline double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// With these checks the m = npoints + degree - 1 knots number at least two, so K[0] and K[m-1] are
// distinct entries: degree 1 with 2 points gives m = 2.
const GCO_Pcurve* pcurve_with_knots(const GCO_Generator* g)
{
    if (!g || !g->curve || g->curve_type != GCO_PCURVE) return nullptr;
    const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(g->curve);
    return pc->knots && pc->degree >= 1 && pc->npoints >= pc->degree + 1 ? pc : nullptr;
}

// The directrix points D0, D1 of a string of one two-point section; the
// counts for the message otherwise.
const double* directrix_points(const GCO_Tcyl* t, int* nsegs, int* nlocs)
{
    const GCO_String* s = t->directrix && t->directrix->curve_type == GCO_STRING
                              ? static_cast<const GCO_String*>(t->directrix->curve)
                              : nullptr;
    *nsegs = s ? s->nsections : 0;
    *nlocs = s && s->nsections > 0 && s->sections ? s->sections[0].npts : 0;
    // The counts are already written when the directrix is refused, so the caller can print them.
    // The six doubles returned stay the property of the string.
    if (*nsegs != 1 || *nlocs != 2 || !s->sections[0].points) return nullptr;
    return s->sections[0].points;
}

// A generator point and first derivative at one parameter (mode 0 real, 1
// normalised). 1 for an unsupported generator, -1 for a failed evaluation.
int generator_point_deriv(const GCO_Generator* g, double t, int mode, double* G)
{
    if (!g || !g->curve) return 1;
    // A failing evaluator is reduced to -1 whatever it returned, because 1 is reserved for an
    // unsupported kind and makes the callers print a different message.
    switch (g->curve_type) {
    case GCO_CONIC:
        return eval_conic_pts_derivs(static_cast<const GCO_Conic*>(g->curve), 1, &t, mode, G) == 0
                   ? 0
                   : -1;
    case GCO_STRING:
        return eval_string_pts_derivs(static_cast<const GCO_String*>(g->curve), 1, &t, mode, G) == 0
                   ? 0
                   : -1;
    case GCO_PCURVE:
        return eval_pcurve_derivs_by_kind(static_cast<GCO_Pcurve*>(g->curve), 1, &t, mode, G) == 0
                   ? 0
                   : -1;
    default: return 1;
    }
}

} // namespace

int eval_tcyl_point_derivs(const double* uv, const GCO_Tcyl* tcyl, double* out, int* span)
{
    if (!tcyl) return -1;
    int nsegs, nlocs;
    const double* D = directrix_points(tcyl, &nsegs, &nlocs);
    if (!D) {
        print_error_message("  Tcyl unsupported directrix definition nsegs %d nlocs %d\n", nsegs,
                            nlocs);
        return -1;
    }
    const double range = tcyl->high_bound - tcyl->low_bound;
    if (range == 0.0) return -1; // no length along the directrix to divide by
    const GCO_Generator* g = tcyl->generator;
    double G[6], off = 0.0;
    if (g && g->curve && g->curve_type == GCO_PCURVE) {
        const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(g->curve);
        // The span lookup must come first, as it also fills off for the correction below. Conics
        // and strings never write span, so a caller that reads it has to initialise it.
        if (!generator_knot_span(g, uv[0], pc->npoints - 2, span, &off) ||
            generator_point_deriv(g, uv[0], 0, G) != 0) {
            print_error_message("Error in evaluation of tcyl generator pcurve\n");
            return -1;
        }
        // The point is carried along the tangent by the end offset. Only G[0..2] change, so the
        // derivative used here and copied out below is the one evaluated.
        for (int c = 0; c < 3; ++c) G[c] += off * G[3 + c];
    } else {
        const int rc = generator_point_deriv(g, uv[0], 0, G);
        if (rc > 0) print_error_message("  Unsupported Tcylinder generator\n");
        if (rc != 0) return -1;
    }
    // v runs between the bounds while t runs 0 to 1 from D0 to D1. With bounds 2 and 6, v = 3
    // gives t = 0.25, and dS/dv is the directrix vector divided by 4. Nothing clamps t, so v
    // outside the bounds extends the surface in a straight line.
    const double t = (uv[1] - tcyl->low_bound) / range;
    for (int c = 0; c < 3; ++c) {
        const double dv = D[3 + c] - D[c];
        out[c] = G[c] + D[c] + t * dv;
        out[3 + c] = G[3 + c];
        out[6 + c] = dv / range;
    }
    return 0;
}

int eval_rsurface_point_derivs(const double* uv, const GCO_Rsurface* rs, double* out)
{
    if (!rs || !rs->generators || !rs->generators[0] || !rs->generators[1]) return -1;
    const GCO_Generator* g1 = rs->generators[0];
    const GCO_Generator* g2 = rs->generators[1];
    const double u = uv[0], v = uv[1];
    double C1[6], C2[6];
    const int r1 = generator_point_deriv(g1, rs->jdir == 1 ? 1.0 - u : u, 1, C1);
    // An unsupported first generator marks the second as unsupported too without evaluating it, so
    // the message is printed once.
    const int r2 = r1 > 0 ? 1 : generator_point_deriv(g2, u, 1, C2);
    if (r1 > 0 || r2 > 0) {
        print_error_message("  Unsupported Rsurface generator\n");
        return -1;
    }
    double s1, e1, s2, e2;
    if (r1 != 0 || r2 != 0 || get_generator_extents(g1, &s1, &e1) != 0 ||
        get_generator_extents(g2, &s2, &e2) != 0)
        return -1;
    // derivatives along the normalised parameter; curve 1 runs backwards for jdir 1
    const double k1 = (rs->jdir == 1 ? -1.0 : 1.0) * (e1 - s1), k2 = e2 - s2;
    // The evaluator differentiates by the real parameter, hence the chain-rule factors: extents 2
    // to 6 give k = 4, or -4 for curve 1 when jdir is 1. dS/du blends both tangents by v, while
    // dS/dv is the ruling vector and does not depend on v.
    for (int c = 0; c < 3; ++c) {
        const double d1 = k1 * C1[3 + c], d2 = k2 * C2[3 + c];
        out[c] = C1[c] + v * (C2[c] - C1[c]);
        out[3 + c] = d1 + v * (d2 - d1);
        out[6 + c] = C2[c] - C1[c];
    }
    return 0;
}

namespace {

bool tcyl_table_range(const GCO_Generator* g, int* n, double* lo, double* hi)
{
    if (!g || !g->curve) return false;
    if (g->curve_type == GCO_CONIC) {
        // The count is truncated, so a conic gets chords of less than one radian: a full circle
        // gives int(1 + 6.28) = 7 chords.
        const GCO_Conic* c = static_cast<const GCO_Conic*>(g->curve);
        *n = static_cast<int>(1 + c->end_angle - c->start_angle);
        *lo = c->start_angle;
        *hi = c->end_angle;
    } else if (g->curve_type == GCO_STRING) {
        *n = 1;
        *lo = 0.0;
        *hi = 1.0;
    } else if (g->curve_type == GCO_PCURVE) {
        const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(g->curve);
        *n = pc->npoints - 1;
        if (!pcurve_generator_range(pc, lo, hi)) return false;
    } else {
        return false;
    }
    if (*n < 1) *n = 1; // one chord at least
    return true;
}

} // namespace

int build_tcyl_eval_data(GCO_Tcyl* tcyl)
{
    if (!tcyl) return -1;
    free_tcylinder_eval_data(&tcyl->eval_cache);
    int n;
    double lo, hi;
    if (!tcyl_table_range(tcyl->generator, &n, &lo, &hi)) return -1;
    // Zeroed memory keeps both array pointers null until they are allocated, so the clean-up after
    // a failed allocation does not meet an indeterminate pointer.
    auto* data = static_cast<Tcyl_Eval_Data*>(std::calloc(1, sizeof(Tcyl_Eval_Data)));
    if (!data) return -1;
    data->count = n + 1;
    data->params = static_cast<double*>(std::malloc(sizeof(double) * (n + 1)));
    data->points = static_cast<double*>(std::malloc(sizeof(double) * 3 * (n + 1)));
    if (!data->params || !data->points) {
        free_tcylinder_eval_data(&data);
        return -1;
    }
    // n chords need n + 1 evenly spaced parameters with both ends included: 0 to 3 with n = 3
    // gives 0, 1, 2, 3. The start search relies on the even spacing.
    for (int i = 0; i <= n; ++i) data->params[i] = lo + i * (hi - lo) / n;
    if (eval_generator_points(tcyl->generator, n + 1, data->params, 0, data->points) != 0) {
        free_tcylinder_eval_data(&data);
        return -1;
    }
    // The table is attached only when complete, so a failed evaluation cannot leave half-filled
    // points in the cache.
    tcyl->eval_cache = data;
    return 0;
}

namespace {

// w = a e + b Dv in the coordinate pair where e x Dv is largest. false when
// the pair's determinant is below 1e-4.
bool solve_in_plane(const double* w, const double* e, const double* Dv, double* a, double* b)
{
    // x is e x Dv, and its component k equals the determinant of the pair (p, q). Taking the
    // largest component divides by the best conditioned of the three pairs. For e = (1,0,0) and Dv
    // = (0,1,0), k = 2 selects (x, y), det = 1, a = w[0] and b = w[1].
    const double x[3] = {e[1] * Dv[2] - e[2] * Dv[1], e[2] * Dv[0] - e[0] * Dv[2],
                         e[0] * Dv[1] - e[1] * Dv[0]};
    int k = std::fabs(x[0]) >= std::fabs(x[2]) ? 0 : 2;
    if (std::fabs(x[1]) > std::fabs(x[k])) k = 1;
    const int p = (k + 1) % 3, q = (k + 2) % 3; // (y, z), (z, x) or (x, y)
    const double det = e[p] * Dv[q] - e[q] * Dv[p];
    if (std::fabs(det) < 1e-4) return false;
    *a = (w[p] * Dv[q] - w[q] * Dv[p]) / det;
    *b = (e[p] * w[q] - e[q] * w[p]) / det;
    return true;
}

} // namespace

int tcyl_projection_start(const double* P, GCO_Tcyl* tcyl, double* u, double* v)
{
    if (!P || !tcyl) return -1;
    // An existing table is used without comparing it with the generator.
    if (!tcyl->eval_cache && build_tcyl_eval_data(tcyl) != 0) return -1;
    int nsegs, nlocs;
    const double* D = directrix_points(tcyl, &nsegs, &nlocs);
    if (!D) return -1;
    Vec3 Dv{D[3] - D[0], D[4] - D[1], D[5] - D[2]};
    // The length has to be taken before Dv is made a unit vector; it is needed at the end to turn
    // a distance along the directrix into v.
    const double L = vec_length(Dv);
    if (vec_normalise(&Dv) != 0) return -1;
    const Tcyl_Eval_Data* t = tcyl->eval_cache;
    const double dt = t->count > 1 ? t->params[1] - t->params[0] : 0.0;
    const double dv[3] = {Dv.x, Dv.y, Dv.z};
    double best = 1e7, bu = 0, bb = 0;
    // Each chord of the table, swept along the directrix, forms a flat strip. P is split into a
    // height h above the strip's plane, a along the chord and b along the directrix, and the strip
    // with the smallest distance gives the start.
    for (int i = 0; i + 1 < t->count; ++i) {
        const double* G0 = t->points + 3 * i;
        const double* G1 = G0 + 3;
        double w[3] = {P[0] - G0[0] - D[0], P[1] - G0[1] - D[1], P[2] - G0[2] - D[2]};
        Vec3 e{G1[0] - G0[0], G1[1] - G0[1], G1[2] - G0[2]}, n;
        const double len = vec_length(e);
        // A chord of no length, or one nearly parallel to the directrix, spans no strip. It ends
        // the whole search, and the driver then starts from the middle of the surface.
        if (vec_normalise(&e) != 0 || vec_cross_unit(e, Dv, &n, 1e-4) != 0) return -1;
        const double nn[3] = {n.x, n.y, n.z}, ee[3] = {e.x, e.y, e.z};
        const double h = dot3(w, nn);
        // With the normal part removed, w lies in the plane of e and Dv, so solving two of its
        // three coordinates satisfies the third as well.
        for (int c = 0; c < 3; ++c) w[c] -= h * nn[c];
        double a, b;
        if (!solve_in_plane(w, ee, dv, &a, &b)) return -1;
        double d, uu;
        // Beyond an end of the chord, u is held at that end and the overshoot counts in the
        // distance: len = 2, a = 5, h = 4 gives d = 5.
        if (a > len) {
            d = std::sqrt(h * h + (a - len) * (a - len));
            uu = t->params[i + 1];
        } else if (a < 0) {
            d = std::sqrt(h * h + a * a);
            uu = t->params[i];
        } else {
            d = std::fabs(h);
            // Linear interpolation in the chord: a start parameter of 1, dt = 0.5, len = 2 and a =
            // 1 give 1.25.
            uu = t->params[i] + a * dt / len;
        }
        // b takes no part in the distance, so strips count as endless along the directrix and v
        // may start outside its bounds. On a tie the earlier chord stays.
        if (d < best) {
            best = d;
            bu = uu;
            // b is a length along the unit directrix, hence the later division by L: b = 3 with L
            // = 6 and bounds 0 to 1 gives v = 0.5.
            bb = b;
        }
    }
    *u = bu;
    *v = tcyl->low_bound + bb * (tcyl->high_bound - tcyl->low_bound) / L;
    // u and v are written even when this reports failure.
    return best < 1e6 ? 0 : -1;
}

int rsurface_projection_start(const double* P, GCO_Rsurface* rs, double* u, double* v,
                              double* distance)
{
    // Once both generators can be sampled the result is 0, even if no candidate is accepted; a
    // distance of 1e5 then marks the middle as a mere default.
    if (!P || !rs || !rs->generators || !rs->generators[0] || !rs->generators[1]) return -1;
    GCO_Generator* g1 = rs->generators[0];
    GCO_Generator* g2 = rs->generators[1];
    double t[11], C1[33], C2[33];
    for (int k = 0; k <= 10; ++k) t[k] = 0.1 * k;
    if (eval_generator_points(g1, 11, t, 1, C1) != 0 ||
        eval_generator_points(g2, 11, t, 1, C2) != 0)
        return -1;
    // without a ruling or a generator that holds the foot, the middle
    double best = 1e5, bu = 0.5, bv = 0.5;
    bool found = false;
    for (int k = 0; k <= 10; ++k) {
        // For jdir 1 curve 1 is paired backwards, as in the evaluation: k = 2 joins sample 8 of
        // curve 1 to sample 2 of curve 2.
        const double* a = C1 + 3 * (rs->jdir == 1 ? 10 - k : k);
        double foot[3], s, d;
        project_point_to_segment(a, C2 + 3 * k, P, 3, foot, &s, &d);
        // The first ruling sets the distance to beat even if its foot falls outside the ruling.
        // The small margin lets that same ruling pass the strict test below when its foot is
        // inside.
        if (k == 0) best = d + 1e-6;
        if (d < best && s >= 0 && s <= 1) {
            best = d;
            bu = t[k];
            bv = s;
            found = true;
        }
    }
    GCO_Generator* gs[2] = {g1, g2};
    // The two generators are the sides v = 0 and v = 1, which covers a P whose feet fall off the
    // ends of the rulings.
    for (int i = 0; i < 2; ++i) {
        double foot[3], tt, d, s0, s1;
        if (project_point_to_generator(gs[i], P, foot, &tt, &d) != 0 || !(d < best) ||
            get_generator_extents(gs[i], &s0, &s1) != 0 || s1 == s0)
            continue;
        // Real parameter to 0 .. 1: extents 2 to 6 and tt = 3 give 0.25, which becomes u = 0.75 on
        // a reversed curve 1.
        const double f = (tt - s0) / (s1 - s0);
        bu = i == 0 && rs->jdir == 1 ? 1.0 - f : f;
        bv = i;
        best = d;
        found = true;
    }
    if (!found) best = 1e5;
    *u = best < 1e5 ? bu : 0.5;
    *v = best < 1e5 ? bv : 0.5;
    *distance = best;
    return 0;
}

int damp_tcyl_uv_step(double* uv, double du, double dv, double prev_du, double prev_dv,
                      int closed_u, int span, const GCO_Tcyl* tcyl, int* crossed)
{
    // du and dv are copies, so the driver goes on to remember the undamped increment as the
    // previous one.
    damp_uv_reversal(&du, &dv, prev_du, prev_dv);
    const double u = uv[0];
    double U = u + du;
    *crossed = 0;
    const GCO_Generator* g = tcyl->generator;
    if (g && g->curve && g->curve_type == GCO_CONIC && closed_u) {
        const GCO_Conic* c = static_cast<const GCO_Conic*>(g->curve);
        // A step over the seam lands on the seam's other side and drops the excess: on 0 to 6.28,
        // u = 6 with du = 0.5 goes to 0, not 0.22.
        if (U > c->end_angle && u < c->end_angle)
            U = c->start_angle;
        else if (U < c->start_angle && u > c->start_angle)
            U = c->end_angle;
    }
    if (const GCO_Pcurve* pc = pcurve_with_knots(g)) {
        const double* K = pc->knots;
        const int p = pc->degree, m = pc->npoints + p - 1;
        const double eps = 1e-7 * (K[m - 1] - K[0]);
        // The trust region comes first, so the seam tests below see the limited U. The crossing
        // tests use u + du instead, the step before that limit.
        U = limit_to_span_trust_region(pc, U, span);
        if (closed_u && U > K[m - 1] && u < K[m - 1])
            U = K[0];
        else if (closed_u && U < K[0] && u > K[0])
            U = K[m - 1];
        // a knot index the span does not reach is left out
        for (double raise : {0.0, eps}) {
            // Forward, a crossing starts below the span's end and passes knot span + p: with
            // degree 3 and span 4, from below K[5] to beyond K[7]. Backward it goes from above
            // K[4] to below K[2]. The second pass shifts both thresholds by eps, so a u resting on
            // a knot to within rounding is still judged.
            if (du > 0 && span + p <= m - 1 && span + 1 <= m - 1 && u + du > K[span + p] + raise &&
                u < K[span + 1] + raise)
                *crossed = 1;
            if (du < 0 && span - p + 1 >= 0 && span >= 0 && u + du < K[span - p + 1] + raise &&
                u > K[span] + raise)
                *crossed = 1;
        }
    }
    uv[0] = U;
    uv[1] += dv;
    return 0;
}

int damp_rsurface_uv_step(double* uv, double du, double dv, double prev_du, double prev_dv,
                          const Rsurface_Step_Frame& f)
{
    damp_uv_reversal(&du, &dv, prev_du, prev_dv);
    const UvBox& b = f.box;
    const double u = uv[0];
    double U = u + du, V = uv[1] + dv;
    if (f.closed_u) {
        // The first overshoot stops on the seam and only a step starting there wraps: on 0 to 1, u
        // = 0.9 with U = 1.2 gives 1, then U = 1.1 gives 0.1.
        if (U > b.umax)
            U = u < b.umax ? b.umax : U - (b.umax - b.umin);
        else if (U < b.umin)
            U = u > b.umin ? b.umin : U + (b.umax - b.umin);
    }
    // Only degenerate sides hold the step back; across other sides U and V may leave the box.
    if (degenerate_low(f.ucode) && U < b.umin)
        U = b.umin;
    else if (degenerate_high(f.ucode) && U > b.umax)
        U = b.umax;
    if (degenerate_low(f.vcode) && V < b.vmin)
        V = b.vmin;
    else if (degenerate_high(f.vcode) && V > b.vmax)
        V = b.vmax;
    uv[0] = U;
    uv[1] = V;
    return 0;
}

int tcyl_snap_u_to_span_end(double* uv, double du, double dv, int span, const GCO_Tcyl* tcyl,
                            double* S)
{
    const GCO_Pcurve* pc = tcyl ? pcurve_with_knots(tcyl->generator) : nullptr;
    // span + 1 must be a valid index, at most m - 1. On this refusal uv and S are untouched.
    if (!pc || span < 0 || span + 1 > pc->npoints + pc->degree - 2) return -1;
    const double* K = pc->knots;
    if (du > 0) {
        // uv already includes the step, so v is moved back along it to where u meets the knot.
        // With the knot at 2, uv = (2.5, 1.0), du = 1 and dv = 0.4, v becomes 0.8. v goes first
        // because it needs the old u.
        uv[1] -= dv * (uv[0] - K[span + 1]) / du;
        uv[0] = K[span + 1];
    } else if (du < 0) {
        uv[1] -= dv * (uv[0] - K[span]) / du;
        uv[0] = K[span];
    }
    int s;
    return eval_tcyl_point_derivs(uv, tcyl, S, &s);
}

// ---- the drivers

int project_point_to_tcyl(const double* P, GCO_Tcyl* tcyl, double tol, int start_given,
                          int periodic, double* result, double* uv)
{
    if (!finite_point(P) || !tcyl || !result || !uv) return -1;
    if (start_given != 1 && tcyl_projection_start(P, tcyl, &uv[0], &uv[1]) != 0) {
        uv[0] = generator_middle(tcyl->generator);
        uv[1] = 0.5 * (tcyl->low_bound + tcyl->high_bound);
    }
    int closed_u = 0;
    UvBox box{};
    if (periodic == 1) tcyl_closed_flags(tcyl, &closed_u, &box);
    // Starting above tol keeps the first pass from counting as converged before an increment has
    // been solved, for a positive tol.
    double step = 2 * tol, pdu = 0, pdv = 0;
    int span = 0, run = 0;
    for (int k = 0; k < 100; ++k) {
        if (eval_tcyl_point_derivs(uv, tcyl, result, &span) != 0) return -1;
        if (tol > step) return 0;
        double du, dv;
        int parallel = 0, crossed = 0;
        if (solve_uv_increment(P, result, &du, &dv, &step, &parallel) != 0) return -1;
        damp_tcyl_uv_step(uv, du, dv, pdu, pdv, closed_u, span, tcyl, &crossed);
        // Only consecutive crossings count. The eleventh in a row triggers the snap, and if that
        // fails the iteration simply continues.
        run = crossed ? run + 1 : 0;
        // a step that keeps crossing one knot ends on it
        if (run > 10 && tcyl_snap_u_to_span_end(uv, du, dv, span, tcyl, result) == 0) return 0;
        pdu = du;
        pdv = dv;
    }
    return -1;
}

namespace {

// The start from the psurface form when the rsurface's own fails: its (u, v)
// scaled back to 0 .. 1, whatever the projection's result.
void start_from_psurface(const double* P, const GCO_Rsurface* rs, double tol, int periodic,
                         double* uv)
{
    GCO_Psurface* ps = nullptr;
    if (rsurface_to_psurface(rs, &ps) != 0 || !ps) return;
    double S[9], q[2] = {uv[0], uv[1]};
    // The return value is ignored because q only has to serve as a start for the Newton iteration.
    project_point_to_psurface(P, ps, tol, 0, periodic, S, q);
    UvBox b;
    psurface_uv_box(ps, &b);
    // A box from 2 to 6 turns 3 into 0.25. A range too small to divide by leaves the value
    // unscaled.
    if (b.umax - b.umin > 1e-4) q[0] = (q[0] - b.umin) / (b.umax - b.umin);
    if (b.vmax - b.vmin > 1e-4) q[1] = (q[1] - b.vmin) / (b.vmax - b.vmin);
    uv[0] = q[0];
    uv[1] = q[1];
    free_psurface(&ps);
}

} // namespace

int project_point_to_rsurface(const double* P, GCO_Rsurface* rs, double tol, int start_given,
                              int periodic, double* result, double* uv)
{
    if (!finite_point(P) || !rs || !result || !uv) return -1;
    if (start_given != 1) {
        double d = 0;
        // A start found within a hundredth of tol of P is taken as the answer without iterating.
        if (rsurface_projection_start(P, rs, &uv[0], &uv[1], &d) != 0)
            start_from_psurface(P, rs, tol, periodic, uv);
        else if (d < 0.01 * tol && eval_rsurface_point_derivs(uv, rs, result) == 0)
            return 0;
    }
    Rsurface_Step_Frame f{0, 0, 0, {}};
    int closed_v = 0;
    // Closedness in u is read from the surface itself; periodic only reaches the psurface start
    // above.
    rsurface_closed_flags(rs, &f.closed_u, &closed_v, &f.box);
    rsurface_degenerate_flags_default(rs, &f.ucode, &f.vcode, &f.box);
    double step = 2 * tol, pdu = 0, pdv = 0;
    for (int k = 0; k < 100; ++k) {
        if (eval_rsurface_point_derivs(uv, rs, result) != 0) return -1;
        if (tol > step) return 0;
        double du, dv;
        int parallel = 0;
        if (solve_uv_increment(P, result, &du, &dv, &step, &parallel) != 0) return -1;
        damp_rsurface_uv_step(uv, du, dv, pdu, pdv, f);
        pdu = du;
        pdv = dv;
    }
    return -1;
}
