/*
 * Finds the parameters on a surface of revolution nearest to a point, with u running along the
 * generator and v as the rotation angle. A start comes from a closed form for line generators or
 * from a table of iso-circles, which is built on first use and kept in the surface's eval_cache.
 * project_point_to_srev then runs up to two Newton passes, each repeating the same cycle:
 * evaluate, solve for an increment, damp it, add it. A pass that does not converge goes through
 * recover, which may accept the point, snap it to a knot or restart with a more cautious step.
 * Evaluations fill nine doubles: the point, then the u derivative, then the v derivative.
 */
#include "geometry/surfaces/projection/srev_inversion.h"

#include <cmath>
#include <cstdlib>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/projection/psurface_inversion.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kTwoPi = 8.0 * std::atan(1.0);

inline double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline double dist2(const double* a, const double* b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
           (a[2] - b[2]) * (a[2] - b[2]);
}

// The output is written while the inputs are still being read, so o must not overlap a or b.
inline void cross3(const double* a, const double* b, double* o)
{
    o[0] = a[1] * b[2] - a[2] * b[1];
    o[1] = a[2] * b[0] - a[0] * b[2];
    o[2] = a[0] * b[1] - a[1] * b[0];
}

// Null stands for a missing generator as well as for one of another kind, so callers can pass any
// generator and test the result once.
const GCO_Pcurve* pcurve_generator(const GCO_Generator* g)
{
    return g && g->curve && g->curve_type == GCO_PCURVE ? static_cast<const GCO_Pcurve*>(g->curve)
                                                        : nullptr;
}

// Knots that a span search may read: a pcurve's own, at least two of them.
bool pcurve_knots_usable(const GCO_Pcurve* pc)
{
    return pc && pc->knots && pc->degree >= 1 && pc->npoints >= pc->degree + 1;
}

// The axis: first point and unit direction of a string of one two-point
// section. false for any other axis.
bool srev_axis(const GCO_Srev* srev, double* A, double* d)
{
    const GCO_String* s = srev->axis;
    if (!s || s->nsections != 1 || !s->sections || s->sections[0].npts != 2 ||
        !s->sections[0].points)
        return false;
    const double* p = s->sections[0].points;
    for (int c = 0; c < 3; ++c) {
        // Points are packed as coordinate triples, so the second point of the axis starts at p[3].
        A[c] = p[c];
        d[c] = p[3 + c] - p[c];
    }
    const double len = std::sqrt(dot3(d, d));
    // Written as a negation so that a NaN length is refused along with a zero one, before the
    // division below.
    if (!(len > 0)) return false;
    for (int c = 0; c < 3; ++c) d[c] /= len;
    return true;
}

// Range of the generator that the iso-circle table spans.
bool generator_table_range(const GCO_Generator* g, int* n, double* lo, double* hi)
{
    if (g->curve_type == GCO_CONIC) {
        // A conic gets about one step per unit of angle: a range of 0 to 6.28 gives int(7.28) = 7
        // steps and so 8 circles.
        const GCO_Conic* c = static_cast<const GCO_Conic*>(g->curve);
        *n = static_cast<int>(1 + c->end_angle - c->start_angle);
        *lo = c->start_angle;
        *hi = c->end_angle;
    } else if (g->curve_type == GCO_STRING) {
        *n = 3;
        *lo = 0.0;
        *hi = 1.0;
    } else if (g->curve_type == GCO_PCURVE) {
        const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(g->curve);
        *n = pc->npoints - 1;
        if (!pcurve_generator_range(pc, lo, hi)) return false;
    } else {
        return false;
    }
    // a reversed or empty range still needs one step
    if (*n < 1) *n = 1;
    return true;
}

// Where a line generator meets the axis: 1 at its start, 2 at its end, 0
// nowhere near either; t the generator parameter of the meeting point.
int line_touch(const GCO_Srev* srev, double* t)
{
    const GCO_Generator* g = srev->generator;
    if (!g || g->curve_type != GCO_STRING || !g->curve) return 0;
    double ta, X[3];
    if (intersect_two_line_strings(srev->axis, static_cast<const GCO_String*>(g->curve), &ta, t,
                                   X) != 0)
        return 0;
    // The tests are one-sided. A crossing reported at t = -2 also returns 1 and one at t = 5
    // returns 2, so 0 means a crossing well inside the line or none found.
    if (*t < 1e-4) return 1;
    return *t > 0.9999 ? 2 : 0;
}

// Iso-circle parameters: n + 1 evenly spaced over the range, kept off a
// point where a line generator touches the axis.
void table_params(const GCO_Srev* srev, int n, double first, double last, double* params)
{
    double t = 0;
    const int touch = line_touch(srev, &t);
    // Only meaningful when touch is not 0. It sits 1e-4 beyond the touching point on the
    // generator's side, where the circle still has a radius.
    const double limit = touch == 1 ? t + 1e-4 : t - 1e-4;
    if (touch == 1 && first < limit) first = limit;
    if (touch == 2 && last > limit) last = limit;
    params[0] = first;
    for (int i = 0; i <= n; ++i) {
        // Each value builds on the previous one, so round-off can carry the last ones slightly
        // past the limit; the two checks below put such a value 0.001 back inside. A line touching
        // at t = 0 with last = 1.997 and n = 3 gives 0.0001, 0.6324, 1.2647 and 1.997.
        if (i > 0) params[i] = params[i - 1] + (last - first) / n;
        if (touch == 1 && params[i] < limit) params[i] = limit + 0.001;
        if (touch == 2 && params[i] > limit) params[i] = limit - 0.001;
    }
}

} // namespace

bool pcurve_generator_range(const GCO_Pcurve* pc, double* lo, double* hi)
{
    if (!pc) return false;
    // Kinds other than 'n' have unit spans starting at 0, so 7 points of degree 3 give the range 0
    // to 4 without reading any knots.
    if (pc->kind != 'n') {
        *lo = 0.0;
        *hi = pc->npoints - pc->degree;
    } else if (pc->trim == 1) {
        *lo = pc->extents[0];
        *hi = pc->extents[1];
    } else {
        if (!pcurve_knots_usable(pc)) return false;
        *lo = pc->knots[0];
        *hi = pc->knots[pc->npoints - 1];
    }
    return true;
}

void damp_uv_reversal(double* du, double* dv, double prev_du, double prev_dv)
{
    // g is negative when the new step turns back against the previous one, and c is the squared
    // length of that previous step. On a first iteration the previous step is zero, so nothing is
    // damped.
    const double g = *du * prev_du + *dv * prev_dv;
    const double c = prev_du * prev_du + prev_dv * prev_dv;
    if (!(g < 0 && c > 1e-10)) return;
    // The harder the reversal, the stronger the cut. After a step of (1, 0), a step of -2 is
    // scaled by 0.25 to -0.5, -0.8 by 0.5 to -0.4, and -0.3 by 0.8 to -0.24. A long reversal thus
    // goes back by half the previous step, which stops the iteration from bouncing between two
    // points.
    const double f = g < -c ? -0.5 * c / g : (g < -0.5 * c ? 0.5 : 0.8);
    *du *= f;
    *dv *= f;
}

bool generator_knot_span(const GCO_Generator* g, double u, int fallback, int* span,
                         double* end_offset)
{
    const GCO_Pcurve* pc = pcurve_generator(g);
    if (!pcurve_knots_usable(pc)) return false;
    const double* K = pc->knots;
    // The knot vector is read as npoints + degree - 1 values, so K[m - 1] is the last one.
    const int m = pc->npoints + pc->degree - 1;
    const double eps = 1e-7 * (K[m - 1] - K[0]);
    *span = fallback;
    // The first knot not below u closes the span, so a u lying on a knot belongs to the span
    // before it. With degree 3 and knots 0 0 0 1 2 2 2, both u = 0.5 and u = 1 give span 2, and u
    // = 1.5 gives span 3. A u past the last knot keeps the fallback.
    for (int j = pc->degree; j <= m - 1; ++j)
        if (K[j] > u - eps) {
            *span = j - 1;
            break;
        }
    *end_offset = 0.0;
    // The offset is nonzero only within 1e-10 of the knot range from an end knot; the evaluation
    // uses it for a first-order correction.
    if (std::fabs(u - K[0]) < 0.001 * eps)
        *end_offset = u - K[0];
    else if (std::fabs(u - K[m - 1]) < 0.001 * eps)
        *end_offset = u - K[m - 1];
    return true;
}

double generator_middle(const GCO_Generator* g)
{
    // A missing generator gets the same answer as a line, whose parameter runs from 0 to 1.
    if (!g || !g->curve) return 0.5;
    if (g->curve_type == GCO_CONIC) {
        const GCO_Conic* c = static_cast<const GCO_Conic*>(g->curve);
        return 0.5 * (c->start_angle + c->end_angle);
    }
    if (g->curve_type == GCO_PCURVE) {
        double a, b;
        pcurve_param_range(static_cast<const GCO_Pcurve*>(g->curve), &a, &b);
        return 0.5 * (a + b);
    }
    return 0.5;
}

double limit_to_span_trust_region(const GCO_Pcurve* pc, double U, int span)
{
    if (!pcurve_knots_usable(pc)) return U;
    const double* K = pc->knots;
    const int p = pc->degree, m = pc->npoints + p - 1;
    // Lets U go at most 1% into the knot interval after K[span + p]. With degree 1, knots 0 1 2 3
    // 4 and span 2, U is held between 1.99 and 3.01. The tests on span keep the knot indices
    // inside the array; near the ends of the vector no limit applies on that side.
    if (span >= 0 && span < pc->npoints - 2 && U > 0.99 * K[span + p] + 0.01 * K[span + p + 1])
        return 0.99 * K[span + p] + 0.01 * K[span + p + 1];
    if (span >= p && span <= m - 2 && U < 0.99 * K[span - p + 1] + 0.01 * K[span - p])
        return 0.99 * K[span - p + 1] + 0.01 * K[span - p];
    return U;
}

int eval_srev_point_derivs(const double* uv, const GCO_Srev* srev, double* out, int* span)
{
    if (!srev) return -1;
    double A[3], d[3];
    if (!srev_axis(srev, A, d)) {
        print_screen_message("  Srev evaluation - unsupported axis definition\n");
        return -1;
    }
    const GCO_Generator* g = srev->generator;
    // span is written only for a pcurve generator, so callers must initialise it themselves before
    // relying on it for the other kinds.
    const double u = uv[0], v = uv[1];
    double G[6];
    int rc;
    switch (g && g->curve ? g->curve_type : 0) {
    case GCO_CONIC:
        rc = eval_conic_pts_derivs(static_cast<const GCO_Conic*>(g->curve), 1, &u, 0, G);
        break;
    case GCO_STRING:
        rc = eval_string_pts_derivs(static_cast<const GCO_String*>(g->curve), 1, &u, 0, G);
        break;
    case GCO_PCURVE: {
        // the span and the end correction read the knots: none, no evaluation
        double off = 0;
        const int m = static_cast<const GCO_Pcurve*>(g->curve)->npoints +
                      static_cast<const GCO_Pcurve*>(g->curve)->degree - 1;
        // m - 2 is the last knot interval, used when u lies beyond the last knot.
        if (!generator_knot_span(g, u, m - 2, span, &off)) return -1;
        rc = eval_pcurve_derivs_by_kind(static_cast<GCO_Pcurve*>(g->curve), 1, &u, 0, G);
        for (int c = 0; c < 3; ++c) G[c] += off * G[3 + c];
        break;
    }
    default: print_error_message("  Unsupported Srevolution generator\n"); return -1;
    }
    if (rc != 0) return -1;
    // Splits the generator point into a part along the axis, a, and a radial part r, because only
    // the radial part turns with v.
    const double a = (G[0] - A[0]) * d[0] + (G[1] - A[1]) * d[1] + (G[2] - A[2]) * d[2];
    const double gd = dot3(G + 3, d);
    const double cv = std::cos(v), sv = std::sin(v);
    double r[3], T[3], n[3], dT[3];
    for (int c = 0; c < 3; ++c) {
        r[c] = G[c] - (A[c] + a * d[c]);
        T[c] = G[3 + c] - gd * d[c];
    }
    // n is r turned a quarter turn about the axis, and dT does the same for the radial part of the
    // tangent. With the z axis through the origin, G = (2, 0, 5) and v = pi/2: a = 5, r = (2, 0,
    // 0), n = (0, 2, 0), the point is (0, 2, 5) and the v derivative is (-2, 0, 0). The length of
    // that derivative equals the radius, so it vanishes on the axis.
    cross3(d, r, n);
    cross3(d, T, dT);
    for (int c = 0; c < 3; ++c) {
        out[c] = A[c] + a * d[c] + cv * r[c] + sv * n[c];
        out[3 + c] = gd * d[c] + cv * T[c] + sv * dT[c];
        out[6 + c] = cv * n[c] - sv * r[c];
    }
    return 0;
}

void free_curve_by_kind(void** curve, int type)
{
    // Having nothing to free is allowed, so failure paths can call this without checking whether a
    // curve was produced. A curve of an unknown type is left alone.
    if (!curve || !*curve) return;
    switch (type) {
    case GCO_CONIC: free_conic(reinterpret_cast<GCO_Conic**>(curve)); break;
    case GCO_STRING: free_string(reinterpret_cast<GCO_String**>(curve)); break;
    case GCO_PCURVE: free_pcurve(reinterpret_cast<GCO_Pcurve**>(curve)); break;
    default: break;
    }
}

int build_srev_eval_data(GCO_Srev* srev)
{
    if (!srev) return -1;
    // The old table goes first, so a failed rebuild does not leave circles that belong to an
    // earlier shape of the surface.
    free_srevolution_eval_data(&srev->eval_cache);
    const GCO_Generator* g = srev->generator;
    int n;
    double lo, hi;
    if (!g || !g->curve || !generator_table_range(g, &n, &lo, &hi)) return -1;
    // Pulled in by 0.1% at both ends to stay off the limits of the generator: a range of 0 to 10
    // becomes 0.01 to 9.99.
    double first = 0.999 * lo + 0.001 * hi, last = 0.001 * lo + 0.999 * hi;
    if (g->curve_type == GCO_STRING) {
        // A line is sampled about one length beyond either end. Three steps of 0.998 give -0.997,
        // 0.001, 0.999 and 1.997 when it does not touch the axis.
        first = -0.997;
        last = 1.997;
    }
    auto* data = static_cast<Srev_Eval_Data*>(std::calloc(1, sizeof(Srev_Eval_Data)));
    if (!data) return -1;
    data->count = n + 1;
    data->params = static_cast<double*>(std::malloc(sizeof(double) * (n + 1)));
    // Zeroed so that slots not yet filled are null if a failure below frees the table halfway.
    data->circles = static_cast<GCO_Conic**>(std::calloc(n + 1, sizeof(GCO_Conic*)));
    if (!data->params || !data->circles) {
        free_srevolution_eval_data(&data);
        return -1;
    }
    table_params(srev, n, first, last, data->params);
    for (int i = 0; i <= n; ++i) {
        int type = 0;
        void* curve = nullptr;
        // Mode 1 fixes u and must yield a circle; mode 2, used further down, fixes v and yields a
        // copy of the generator.
        if (extract_srev_iso_curve(srev, 1, data->params[i], 0, &type, &curve) != 0 ||
            type != GCO_CONIC) {
            free_curve_by_kind(&curve, type);
            free_srevolution_eval_data(&data);
            return -1;
        }
        // The table takes over the circle and releases it together with the rest of the data.
        data->circles[i] = static_cast<GCO_Conic*>(curve);
    }
    // Attached only once complete, so the surface does not end up holding a partly filled table.
    srev->eval_cache = data;
    return 0;
}

namespace {

// Whether a generator parameter may be taken when a line generator touches
// the axis: only on the generator's side of the touching point.
struct Touch_Rule {
    int touch; // 0 none, 1 at the start, 2 at the end
    double at;
    // The touching point itself is refused. With touch 1 at 0, u = 0.2 is accepted and u = -0.1,
    // across the axis, is not.
    bool accepts(double u) const { return touch == 0 || (touch == 1 ? u > at : u < at); }
};

// P onto the generator copy at angle v: 0 with its parameter and distance.
int project_on_copy(const double* P, GCO_Srev* srev, double v, double* t, double* d)
{
    int type = 0;
    void* curve = nullptr;
    if (extract_srev_iso_curve(srev, 2, v, 0, &type, &curve) != 0) return -1;
    double foot[3];
    const int rc = project_point_to_curve_by_kind(curve, type, P, 1e-4, foot, t, d);
    // The copy is made for this one projection and freed whether or not it succeeded; only the
    // parameter and distance leave.
    free_curve_by_kind(&curve, type);
    return rc == 0 ? 0 : -1;
}

double gap_to_range(double x, double a0, double a1)
{
    // Meant for an x outside the range. For an x inside, it still gives the distance to the nearer
    // end, not zero.
    return std::fmin(std::fabs(x - a0), std::fabs(x - a1));
}

// The nearest iso-circle of the table. -1 when a circle cannot be projected.
int nearest_circle(const double* P, const Srev_Eval_Data* data, double* u, double* v, double* best)
{
    *best = 1e6;
    // The initial 1e6 doubles as a reach limit: if no circle is nearer than that, u and v stay as
    // the caller set them and best remains 1e6, which the caller reads as no start found.
    for (int i = 0; i < data->count; ++i) {
        double foot[3], t, d;
        if (!data->circles[i] ||
            project_point_to_conic_numeric(data->circles[i], P, foot, &t, &d) != 0)
            return -1;
        if (d < *best) {
            *best = d;
            *u = data->params[i];
            *v = t;
        }
    }
    return 0;
}

} // namespace

bool srev_opposite_start_accepted(const GCO_Srev* srev, double u, double u2, double d2, double best)
{
    // The caller has already found d2 smaller than best, so this decides only whether u2 is an
    // acceptable parameter.
    const GCO_Generator* g = srev->generator;
    if (g->curve_type == GCO_CONIC) {
        const GCO_Conic* c = static_cast<const GCO_Conic*>(g->curve);
        const double a0 = c->start_angle, a1 = c->end_angle;
        // When neither parameter is in range, the gaps to the ends decide: with a range of 0 to 3,
        // u = 3.5 and u2 = -0.2 have gaps of 0.5 and 0.2, so u2 is taken.
        const bool in2 = a0 <= u2 && u2 <= a1, in = a0 <= u && u <= a1;
        if (d2 > 1e-5 * best && in2) return true;
        if (in2 && !in) return true;
        // read as it stands: u2 < a0 or u2 <= a1
        return (u2 < a0 || u2 <= a1) && !in && gap_to_range(u2, a0, a1) < gap_to_range(u, a0, a1);
    }
    if (g->curve_type == GCO_PCURVE) {
        double a, b;
        pcurve_param_range(static_cast<const GCO_Pcurve*>(g->curve), &a, &b);
        return a <= u2 && u2 <= b;
    }
    return true;
}

int srev_projection_start(const double* P, GCO_Srev* srev, double* u, double* v)
{
    if (!P || !srev || !srev->generator || !srev->generator->curve) return -1;
    if (!srev->eval_cache && build_srev_eval_data(srev) != 0) return -1;
    Touch_Rule rule{0, 0.0};
    if (srev->generator->curve_type == GCO_STRING) {
        // The closed form is tried first for a line; the touch rule is needed only when it gives
        // no answer and the general search runs.
        if (srev_projection_start_line(P, srev, u, v) == 0) return 0;
        rule.touch = line_touch(srev, &rule.at);
    }
    double best, uu = 0, vv = 0;
    if (nearest_circle(P, srev->eval_cache, &uu, &vv, &best) != 0) return -1;
    int status = best < 1e6 ? 0 : -1;
    // Writes the best pair so far on every later exit, so a generator copy that cannot be
    // projected still leaves the result of the circles usable.
    auto finish = [&](int rc) {
        *u = uu;
        *v = vv;
        return rc;
    };
    double t, d;
    // The circle fixed the angle well but u only to the spacing of the table, so u is refined on
    // the generator copy at that angle.
    if (project_on_copy(P, srev, vv, &t, &d) != 0) return finish(status);
    if (d < best && rule.accepts(t)) {
        best = d;
        uu = t;
        status = 0;
    }
    // The opposite meridian, reached by turning towards the middle of the angular range. With
    // angles from 0 to 2 pi, v = 4 becomes about 0.86 and v = 1 becomes about 4.14.
    const double vo = vv > 0.5 * (srev->start_angle + srev->end_angle) ? vv - kPi : vv + kPi;
    if (project_on_copy(P, srev, vo, &t, &d) != 0) return finish(status);
    // u and v have to change together here, since this parameter belongs to the copy at the
    // opposite angle.
    if (d < best && rule.accepts(t) && srev_opposite_start_accepted(srev, uu, t, d, best)) {
        best = d;
        uu = t;
        vv = vo;
    }
    return finish(best < 1e6 ? 0 : -1);
}

namespace {

// Whether the first and last iso-circles share one frame.
bool circles_share_frame(const Srev_Eval_Data* data)
{
    // A missing table also answers false, which sends the line start to the slower route through
    // generator copies.
    if (!data || data->count < 2 || !data->circles[0] || !data->circles[data->count - 1])
        return false;
    const Mat3& a = data->circles[0]->orient;
    const Mat3& b = data->circles[data->count - 1]->orient;
    return a.m[0][0] * b.m[0][0] + a.m[0][1] * b.m[0][1] + a.m[0][2] * b.m[0][2] > 0.9999999;
}

// The line start from the circle at u and the generator copies.
int line_start_by_copies(const double* P, GCO_Srev* srev, double u0, double* u, double* v)
{
    int type = 0;
    void* curve = nullptr;
    if (extract_srev_iso_curve(srev, 1, u0, 0, &type, &curve) != 0) return -1;
    double foot[3], vv = 0, e = 0;
    const int rc =
        type == GCO_CONIC
            ? project_point_to_conic_numeric(static_cast<GCO_Conic*>(curve), P, foot, &vv, &e)
            : -1;
    free_curve_by_kind(&curve, type);
    if (rc != 0) return -1;
    *u = u0;
    *v = vv;
    // The point lies on this circle within 1e-4, so no generator copy can improve the start
    // usefully.
    if (e < 1e-4) return 0;
    double best = e;
    const double vo = vv > 0.5 * (srev->start_angle + srev->end_angle) ? vv - kPi : vv + kPi;
    const double at[2] = {vv, vo};
    for (int k = 0; k < 2; ++k) {
        // A valid start is already stored, so a failure from here on ends the search but still
        // reports success.
        if (extract_srev_iso_curve(srev, 2, at[k], 0, &type, &curve) != 0) return 0;
        double t, d;
        const int pr = project_point_to_curve_rec(curve, type, P, foot, &t, &d);
        free_curve_by_kind(&curve, type);
        if (pr != 0) return 0;
        if (d < best) {
            best = d;
            *u = t;
            // The first copy shares the circle's angle, so v changes only when the opposite copy
            // wins.
            if (k == 1) *v = vo;
        }
    }
    return 0;
}

} // namespace

int srev_projection_start_line(const double* P, GCO_Srev* srev, double* u, double* v)
{
    const GCO_Generator* g = srev ? srev->generator : nullptr;
    if (!P || !g || g->curve_type != GCO_STRING || !g->curve || !srev->axis) return -1;
    double ends[6], dir[3];
    if (line_string_direction(static_cast<const GCO_String*>(g->curve), ends, dir) != 0) return -1;
    double F[3], F0[3], F1[3], tP, t0, t1, d;
    // A line square to the axis puts both ends at the same axis parameter, which would make the
    // division below meaningless. Returning -1 passes such flat surfaces on to the general search.
    if (nearest_point_on_string(srev->axis, P, F, &tP, &d) != 0 ||
        nearest_point_on_string(srev->axis, ends, F0, &t0, &d) != 0 ||
        nearest_point_on_string(srev->axis, ends + 3, F1, &t1, &d) != 0 ||
        std::fabs(t0 - t1) < 1e-5)
        return -1;
    // u is read from positions along the axis: ends at 0.2 and 0.6 with the point at 0.5 give
    // 0.75. On a sloping line this is not the nearest point, only a start, and it may fall outside
    // 0 to 1.
    const double uu = (tP - t0) / (t1 - t0);
    if (!circles_share_frame(srev->eval_cache)) return line_start_by_copies(P, srev, uu, u, v);
    const Mat3& o = srev->eval_cache->circles[0]->orient;
    // The first two columns of the circle's frame are the directions from which v is measured.
    const double X[3] = {o.m[0][0], o.m[1][0], o.m[2][0]}, Y[3] = {o.m[0][1], o.m[1][1], o.m[2][1]};
    const double w[3] = {P[0] - F[0], P[1] - F[1], P[2] - F[2]};
    double x = dot3(w, X), y = dot3(w, Y);
    if (std::fabs(x) < 1e-7 && std::fabs(y) < 1e-7) return -1; // P on the axis
    double Q[3];
    // Q runs from the axis foot of P to the generator at uu. If it points against X, the line has
    // crossed the axis there, and turning both coordinates round adds the half turn needed: (1, 1)
    // at 0.785 becomes (-1, -1) at -2.356.
    for (int c = 0; c < 3; ++c) Q[c] = ends[c] + uu * (ends[3 + c] - ends[c]) - F[c];
    if (dot3(Q, X) < 0) {
        x = -x;
        y = -y;
    }
    *u = uu;
    *v = std::atan2(y, x);
    return 0;
}

int solve_srev_uv_increment(const double* P, const double* S, const double* A, const double* d,
                            double* du, double* dv, double* step, int* flag)
{
    const double* Su = S + 3;
    const double* Sv = S + 6;
    // With perpendicular tangents the two unknowns separate and can be solved one at a time.
    // Otherwise the general solver handles them together, and it is the only branch that touches
    // flag.
    if (std::fabs(dot3(Su, Sv)) > 1e-7) return solve_uv_increment(P, S, du, dv, step, flag);
    const double w[3] = {P[0] - S[0], P[1] - S[1], P[2] - S[2]};
    const double su2 = dot3(Su, Su), sv2 = dot3(Sv, Sv);
    *du = su2 > 1e-14 ? dot3(Su, w) / su2 : 0.0;
    const double gv = dot3(Sv, w);
    // This product also vanishes when P is exactly half a turn away, where no turn is made; the
    // driver covers that case by testing the opposite angle after its first pass.
    if (gv * gv > 1e-29) {
        const double a = (S[0] - A[0]) * d[0] + (S[1] - A[1]) * d[1] + (S[2] - A[2]) * d[2];
        double R[3], N[3];
        for (int c = 0; c < 3; ++c) R[c] = S[c] - (A[c] + a * d[c]);
        cross3(d, R, N);
        const double PA[3] = {P[0] - A[0], P[1] - A[1], P[2] - A[2]};
        // R and N have equal length because d is a unit vector, so the angle is exact and not a
        // linear estimate. About the z axis, S = (1, 0, 0) and P = (0, 3, 0) give x = 0, y = 3 and
        // a turn of pi/2 in one step.
        const double x = dot3(PA, R), y = dot3(PA, N);
        *dv = x == 0.0 && y == 0.0 ? 0.0 : std::atan2(y, x);
        *step = std::sqrt(*du * *du * su2 + *dv * *dv * sv2);
    } else {
        *dv = 0.0;
        *step = std::sqrt(*du * *du * su2);
    }
    return 0;
}

int srev_restart_uv_increment(const GCO_Srev* srev, const double* P, const double* S, double* du,
                              double* dv, double* step)
{
    const double* Su = S + 3;
    const double w[3] = {P[0] - S[0], P[1] - S[1], P[2] - S[2]};
    const double su2 = dot3(Su, Su);
    *du = su2 > 1e-22 ? dot3(w, Su) / su2 : 0.0;
    const double a = *du * *du * su2, w2 = dot3(w, w);
    // Compares the whole squared distance with the part along the tangent. When P lies mostly off
    // the tangent, curvature makes the step unreliable: for a = 1, w2 = 12 keeps a quarter of du
    // and w2 = 4 keeps half.
    if (w2 > 10 * a)
        *du *= 0.25;
    else if (w2 > 2 * a)
        *du *= 0.5;
    double ends[6], D[3];
    if (line_string_direction(srev->axis, ends, D) != 0) return -1;
    double FP[3], FS[3], t, rP, rS;
    project_point_to_line(ends, D, P, 3, FP, &t, &rP);
    project_point_to_line(ends, D, S, 3, FS, &t, &rS);
    const double p[3] = {P[0] - FP[0], P[1] - FP[1], P[2] - FP[2]};
    const double s[3] = {S[0] - FS[0], S[1] - FS[1], S[2] - FS[2]};
    const double c = dot3(p, s);
    *dv = 0.0;
    // A point on the axis has no angle, and the last test keeps the cosine strictly inside -1 to 1
    // for acos. Aligned or exactly opposite directions therefore leave dv at 0.
    if (rP > 1e-11 && rS > 1e-11 && std::fabs(c) < rP * rS) {
        double x[3];
        cross3(p, s, x);
        *dv = std::acos(c / (rP * rS));
        // acos gives no sign. If p x s points along the axis, S is already ahead of P in the
        // turning sense and must turn back.
        if (dot3(x, D) > 0) *dv = -*dv;
    }
    const double r = std::fmin(rP, rS);
    *step = std::sqrt(*du * *du * su2 + r * r * *dv * *dv);
    return 0;
}

namespace {

// The range limits of a pcurve generator: the seam of a closed one, else
// no more than 0.9 of the range beyond an end for a long step.
double limit_pcurve_range(const GCO_Pcurve* pc, double U, double du, int closed_u)
{
    const double* K = pc->knots;
    const int m = pc->npoints + pc->degree - 1;
    const double R = K[m - 1] - K[0];
    if (U > K[m - 1]) {
        // A closed generator lands on the other end itself, without carrying over the excess. For
        // an open one with knots from 0 to 10, only steps above 1 are capped, at 19; shorter steps
        // may leave the range freely.
        if (closed_u)
            U = K[0];
        else if (du > 0.1 * R)
            U = std::fmin(U, K[m - 1] + 0.9 * R);
    } else if (U < K[0]) {
        if (closed_u)
            U = K[m - 1];
        else if (du < -0.1 * R)
            U = std::fmax(U, K[0] - 0.9 * R);
    }
    return U;
}

// A line generator may be mirrored across the axis only when it stands
// square to it.
bool mirror_allowed(const GCO_Srev* srev)
{
    const GCO_Generator* g = srev->generator;
    if (g->curve_type != GCO_STRING) return true;
    double ge[6], gd[3], ae[6], ad[3];
    if (line_string_direction(static_cast<const GCO_String*>(g->curve), ge, gd) != 0 ||
        line_string_direction(srev->axis, ae, ad) != 0)
        return false;
    // 0.01 is the cosine between the two directions, which admits about half a degree away from
    // square.
    return std::fabs(dot3(gd, ad)) < 0.01;
}

} // namespace

int damp_srev_uv_step(double* uv, double du, double dv, double prev_du, double prev_dv,
                      const Srev_Step_Frame& f, const GCO_Srev* srev)
{
    // du and dv are copies, so the caller keeps its undamped increments and passes those as the
    // previous step next time.
    damp_uv_reversal(&du, &dv, prev_du, prev_dv);
    double U = uv[0] + du, V = uv[1] + dv;
    const GCO_Generator* g = srev->generator;
    if (g && g->curve && g->curve_type == GCO_CONIC && f.closed_u) {
        const GCO_Conic* c = static_cast<const GCO_Conic*>(g->curve);
        if (U > c->end_angle)
            U = c->start_angle;
        else if (U < c->start_angle)
            U = c->end_angle;
    }
    const GCO_Pcurve* pc = pcurve_generator(g);
    if (pcurve_knots_usable(pc)) {
        // The limit by knot span comes first, because the seam rule may then move U to the far
        // end, well outside that span.
        U = limit_to_span_trust_region(pc, U, f.span);
        U = limit_pcurve_range(pc, U, du, f.closed_u);
    }
    if (f.closed_v) {
        // Crossing the end from inside stops at the seam; starting at or past it takes off a whole
        // turn. With angles from 0 to 2 pi, going from 6 to 7 gives 0, while going from 2 pi to 7
        // gives about 0.72.
        if (V > srev->end_angle)
            V = uv[1] < srev->end_angle ? srev->start_angle : V - kTwoPi;
        else if (V < srev->start_angle)
            V = uv[1] > srev->start_angle ? srev->end_angle : V + kTwoPi;
    }
    if (f.ucode > 0 && g && g->curve && mirror_allowed(srev)) {
        bool mirrored = false;
        // Stepping past a pole means coming down on the other side: u is reflected and v takes a
        // half turn towards the middle of the box. With umin = 0, U = -0.1 and V = 1 become 0.1
        // and about 4.14.
        if (degenerate_low(f.ucode) && U < f.box.umin) {
            U = 2 * f.box.umin - U;
            mirrored = true;
        } else if (degenerate_high(f.ucode) && U > f.box.umax) {
            U = 2 * f.box.umax - U;
            mirrored = true;
        }
        if (mirrored) V += V < 0.5 * (f.box.vmin + f.box.vmax) ? kPi : -kPi;
    }
    uv[0] = U;
    uv[1] = V;
    return 0;
}

int srev_snap_u_to_span_end(const GCO_Srev* srev, double* uv, const double* P, double* S, int span)
{
    const GCO_Pcurve* pc = srev ? pcurve_generator(srev->generator) : nullptr;
    if (!pcurve_knots_usable(pc)) return -1;
    const int m = pc->npoints + pc->degree - 1;
    // Both span and span + 1 are used as knot indices below.
    if (span < 0 || span + 1 > m - 1) return -1;
    const double d0 = dist2(S, P);
    const double a[2] = {pc->knots[span], uv[1]}, b[2] = {pc->knots[span + 1], uv[1]};
    double Sa[9], Sb[9];
    // A scratch span, so these trial evaluations do not disturb the one the caller holds.
    int sp;
    if (eval_srev_point_derivs(a, srev, Sa, &sp) != 0 ||
        eval_srev_point_derivs(b, srev, Sb, &sp) != 0)
        return -1;
    const double da = dist2(Sa, P), db = dist2(Sb, P);
    const double* take = nullptr;
    // An end is taken only if it is strictly nearer than the other end and than the current point.
    // uv[0] and S are then replaced together; on failure both stay untouched.
    if (db > da && da < d0) {
        take = Sa;
        uv[0] = a[0];
    } else if (db < da && db < d0) {
        take = Sb;
        uv[0] = b[0];
    } else {
        return -1;
    }
    for (int k = 0; k < 9; ++k) S[k] = take[k];
    return 0;
}

int srev_projection_restart(const double* P, GCO_Srev* srev, double tol, double* S, double* uv)
{
    // The closed flags stay 0, so a restart does not wrap at a seam.
    Srev_Step_Frame f{0, 0, 0, {}, 0};
    int vcode = 0;
    srev_degenerate_flags(srev, 0.001, &f.ucode, &vcode, &f.box);
    double step = 2 * tol, pdu = 0, pdv = 0;
    for (int k = 0; k < 100; ++k) {
        if (eval_srev_point_derivs(uv, srev, S, &f.span) != 0) return -1;
        // Tested after the evaluation, so on success S belongs to the returned uv. step starts at
        // twice tol to force at least one increment.
        if (tol > step) return 0;
        double du, dv;
        if (srev_restart_uv_increment(srev, P, S, &du, &dv, &step) != 0) return -1;
        // Full steps for 26 iterations, half steps for the next 50 and tenths after that, to
        // settle an iteration that oscillates. step is measured before this scaling, so shorter
        // steps do not pass for convergence.
        const double scale = k >= 76 ? 0.1 : (k >= 26 ? 0.5 : 1.0);
        du *= scale;
        dv *= scale;
        damp_srev_uv_step(uv, du, dv, pdu, pdv, f, srev);
        pdu = du;
        pdv = dv;
    }
    return -1;
}

// ---- the driver

namespace {

// State shared by both passes and the recovery. P and srev are borrowed, A and D are the axis
// point and direction, S holds the latest stored evaluation, and f.span follows the knot span it
// used.
struct Srev_Run {
    const double* P;
    GCO_Srev* srev;
    double tol;
    Srev_Step_Frame f;
    double A[3], D[3];
    double S[9];
};

bool near_degenerate_side(const Srev_Step_Frame& f, double u, double within)
{
    return (degenerate_low(f.ucode) && std::fabs(u - f.box.umin) < within) ||
           (degenerate_high(f.ucode) && std::fabs(u - f.box.umax) < within);
}

// One pass of at most 100 Newton iterations; true when it converged.
bool srev_pass(Srev_Run* r, int pass, double* uv)
{
    double step = 2 * r->tol, pdu = 0, pdv = 0;
    int settle = 1; // iterations that settle the angle first
    for (int k = 0; k < 100; ++k) {
        if (eval_srev_point_derivs(uv, r->srev, r->S, &r->f.span) != 0) return false;
        // The comparison is strict, so a tol of 0 cannot be met and all 100 iterations run.
        if (r->tol > step) return true;
        double du, dv;
        int flag = 0;
        if (solve_srev_uv_increment(r->P, r->S, r->A, r->D, &du, &dv, &step, &flag) != 0)
            return false;
        // While the angle is still far off, the u tangent belongs to the wrong meridian, so only v
        // moves. step was computed with the original du, so holding u back does not look like
        // convergence.
        if (k < settle && std::fabs(dv) > 0.05) du = 0;
        if (pass == 0 && (k == 50 || k == 80) && r->f.ucode > 0 &&
            near_degenerate_side(r->f, uv[0], 0.001) && dv < 1e-7)
            dv = k == 50 ? 1.57 : kPi; // stuck on the pole: try another meridian
        const double v_target = uv[1] + dv;
        damp_srev_uv_step(uv, du, dv, pdu, pdv, r->f, r->srev);
        // If damping or wrapping moved v by more than 5% of the box, about 0.31 for a full turn,
        // the angle has not settled and one more iteration holds u. Only the first two iterations
        // can extend this, so it lasts three at most.
        if (k < 2 && std::fabs(uv[1] - v_target) > 0.05 * (r->f.box.vmax - r->f.box.vmin)) ++settle;
        pdu = du;
        pdv = dv;
    }
    return false;
}

// The opposite angle after a converged first pass: true when it is as near
// and the second pass should start there.
bool opposite_angle_better(Srev_Run* r, double* uv)
{
    const double at[2] = {uv[0], kPi > uv[1] ? uv[1] + kPi : uv[1] - kPi};
    double S2[9];
    int span;
    if (eval_srev_point_derivs(at, r->srev, S2, &span) != 0) return false;
    // Equal distance is enough to try the other side, but not at a pole, where both angles give
    // the same point.
    if (dist2(S2, r->P) > dist2(r->S, r->P) || near_degenerate_side(r->f, uv[0], 1e-6))
        return false;
    // S still describes the old angle here; the second pass evaluates again before using it.
    uv[1] = at[1];
    return true;
}

// A pass that did not converge: 0 accepted, 1 run the next pass from the
// restart, -1 failed.
int recover(Srev_Run* r, double* uv)
{
    // At a pole every angle gives nearly the same point, so v need not converge and the current
    // position is accepted.
    if (near_degenerate_side(r->f, uv[0], 1e-4)) return 0;
    if (pcurve_generator(r->srev->generator) &&
        srev_snap_u_to_span_end(r->srev, uv, r->P, r->S, r->f.span) == 0)
        return 0;
    return srev_projection_restart(r->P, r->srev, r->tol, r->S, uv) == 0 ? 1 : -1;
}

// v into the box by whole turns: a closed box, or the turn centred on it.
void bring_v_into_box(const Srev_Step_Frame& f, double* v)
{
    double lo = f.box.vmin, hi = f.box.vmax;
    // An open surface gets a full turn centred on its box. For a box from 0 to pi/2 that is about
    // -2.36 to 3.93, so v = 4 becomes -2.28, the side nearer to the box.
    if (!f.closed_v) {
        hi = 0.5 * (f.box.vmin + f.box.vmax) + kPi;
        lo = hi - kTwoPi;
    }
    if (*v < lo)
        *v += kTwoPi * (std::floor((lo - *v) / kTwoPi) + 1);
    else if (*v > hi)
        *v -= kTwoPi * (std::floor((*v - hi) / kTwoPi) + 1);
}

int srev_passes(Srev_Run* r, double* uv)
{
    for (int pass = 0; pass < 2; ++pass) {
        if (srev_pass(r, pass, uv)) {
            // Only the first pass may switch to the opposite angle, so the two sides cannot
            // alternate without end.
            if (pass == 0 && opposite_angle_better(r, uv)) continue;
            return 0;
        }
        const int rc = recover(r, uv);
        if (rc <= 0) return rc;
        // The second pass failed but the restart converged, so its uv and S stand as the result.
        if (pass == 1) return 0;
    }
    return 0;
}

} // namespace

int project_point_to_srev(const double* P, GCO_Srev* srev, double tol, int start_given,
                          int periodic, double* result, double* uv)
{
    if (!finite_point(P) || !srev || !result || !uv) return -1;
    // With start_given equal to 1, uv is read as the start. Otherwise a failed search is not
    // fatal: the middle of both ranges serves instead.
    if (start_given != 1 && srev_projection_start(P, srev, &uv[0], &uv[1]) != 0) {
        uv[0] = generator_middle(srev->generator);
        uv[1] = 0.5 * (srev->start_angle + srev->end_angle);
    }
    Srev_Run r{P, srev, tol, {0, 0, 0, {}, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}};
    // Seams are wrapped only on request. Without it the closed flags stay 0 and steps may leave
    // the angular range.
    if (periodic == 1) srev_closed_flags(srev, &r.f.closed_u, &r.f.closed_v, &r.f.box);
    int vcode = 0;
    srev_degenerate_flags(srev, 0.001, &r.f.ucode, &vcode, &r.f.box);
    double ends[6];
    if (line_string_direction(srev->axis, ends, r.D) != 0) return -1;
    for (int c = 0; c < 3; ++c) r.A[c] = ends[c];
    const int rc = srev_passes(&r, uv);
    // Moving v by whole turns leaves the point and its derivatives unchanged, so S needs no new
    // evaluation. This and the copy below also happen when the passes failed, so the return code
    // decides whether the result counts.
    bring_v_into_box(r.f, &uv[1]);
    for (int k = 0; k < 9; ++k) result[k] = r.S[k];
    return rc;
}
