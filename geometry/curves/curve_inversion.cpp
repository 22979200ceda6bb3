#include "geometry/curves/curve_inversion.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gco/store/gco_header.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kTwoPi = 8.0 * std::atan(1.0);

inline double residual(const double* Q, const double* PT)
{
    return (Q[0] - PT[0]) * PT[3] + (Q[1] - PT[1]) * PT[4] + (Q[2] - PT[2]) * PT[5];
}

inline double tangent_sq(const double* PT)
{
    return PT[3] * PT[3] + PT[4] * PT[4] + PT[5] * PT[5];
}

// The sampled range: the conic's own, widened by a little on both sides
// (the fixed variant keeps a hyperbola inside (-pi/2, pi/2)).
void conic_sample_range(const GCO_Conic* conic, bool fixed, double* p0, double* p8)
{
    const double s0 = conic->start_angle, e0 = conic->end_angle;
    const double halfpi = 0.5 * kPi;
    *p0 = s0;
    *p8 = e0;
    if (fixed && conic->type == 'h') {
        if (s0 > -halfpi && s0 < halfpi && e0 > -halfpi && e0 < halfpi) {
            const double w = 0.05 * (e0 - s0);
            *p0 = s0 - w > -halfpi ? s0 - 0.5 * w : 0.5 * (s0 - halfpi);
            *p8 = e0 + w < halfpi ? e0 + 0.5 * w : 0.5 * (e0 + halfpi);
        }
        return;
    }
    const double w = (e0 - s0) * ((!fixed && conic->type == 'h') ? 0.001 : 0.05);
    if (s0 + 6.28 > e0 + w) {
        *p0 = s0 - 0.5 * w;
        *p8 = e0 + 0.5 * w;
    }
}

// The spans of the 8 between the samples S where the residual turns from
// positive to negative or Q is abreast of a sample (within h), each with its
// chord distance, in the
// order found (a span met twice keeps its first place); their count. *t
// receives the chord fraction of every chord tried.
int conic_start_spans(const double* S, const double* Q, double h, double* t, int* spans,
                      double* chord)
{
    int count = 0;
    auto try_chord = [&](int i) {
        double foot[3], s = 0.0, dist = 0.0;
        project_point_to_segment_clamped(S + 6 * (i - 1), S + 6 * i, Q, 3, foot, &s, &dist);
        *t = s;
        for (int k = 0; k < count; ++k)
            if (spans[k] == i) return;
        spans[count] = i;
        chord[count++] = dist;
    };
    double f = residual(Q, S);
    if (f < h) try_chord(1);
    double g = f;
    for (int i = 1; i <= 8; ++i) {
        g = residual(Q, S + 6 * i);
        // a residual turning from negative to positive brackets a farthest
        // point, never a nearest one
        if ((f * g < 0 && f > 0) || std::fabs(g) < h) try_chord(i);
        f = g;
    }
    if (g > -h) try_chord(8);
    return count;
}

// The bracket of the conic iteration: parameter, residual and first-order
// step at each end.
struct Conic_Bracket {
    double ta, fa, ra, tb, fb, rb;
};

// The next parameter: the secant of the ratios, kept off the ends for the
// first `limit` steps; the midpoint for a small bracket.
double conic_next_param(const Conic_Bracket& k, int it, int limit, double tol)
{
    if ((std::fabs(k.fa) < tol && std::fabs(k.fb) < tol) ||
        (std::fabs(k.tb - k.ta) < tol && std::fabs(k.ra - k.rb) < tol) || k.ra == k.rb)
        return 0.5 * (k.ta + k.tb);
    double c = k.ra / (k.ra - k.rb);
    if (it < limit) {
        if (c > 0.95) c = 0.95;
        if (c < 0.05) c = 0.05;
    }
    return k.ta + (k.tb - k.ta) * c;
}

int conic_numeric(GCO_Conic* conic, const double* Q, double tol, bool fixed, double* pt, double* t,
                  double* d);

// The fixed variant on an ellipse whose step left the range by more than pi:
// a full ellipse steps a quarter turn from the end with a negative residual
// (1 with tt moved, or 0 when neither end has one); a partial one is solved
// again over the full turn centred on its range (2, with the result in r).
int ellipse_retry(GCO_Conic* conic, const double* Q, double tol, const Conic_Bracket& k, double* tt,
                  double* pt, double* t, double* d, int* r)
{
    const double s0 = conic->start_angle, e0 = conic->end_angle;
    if (std::fabs(e0 - s0 - kTwoPi) < 1e-5) {
        if (k.fa < 0)
            *tt = k.ta - 0.5 * kPi;
        else if (k.fb < 0)
            *tt = k.tb + 0.5 * kPi;
        return 1;
    }
    const double mid = 0.5 * (s0 + e0);
    conic->end_angle = mid + kPi;
    conic->start_angle = conic->end_angle - kTwoPi;
    *r = conic_numeric(conic, Q, tol, true, pt, t, d);
    conic->start_angle = s0;
    conic->end_angle = e0;
    return 2;
}

// The iteration from the bracket of samples index - 1 and index.
int conic_iterate(GCO_Conic* conic, const double* Q, double tol, bool fixed, const double* p,
                  const double* S, int index, double* pt, double* t, double* d)
{
    const double s0 = conic->start_angle, e0 = conic->end_angle;
    const int limit = conic->type == 'h' ? 10 : 0;
    const double* A = S + 6 * (index - 1);
    const double* B = S + 6 * index;
    Conic_Bracket k{p[index - 1], residual(Q, A), 0, p[index], residual(Q, B), 0};
    k.ra = k.fa / tangent_sq(A);
    k.rb = k.fb / tangent_sq(B);
    double c = k.ra / (k.ra - k.rb);
    if (!(c >= 0.05)) c = 0.05;
    if (c > 0.95) c = 0.95;
    double tt = k.ta + (k.tb - k.ta) * c;
    double R[3] = {A[0], A[1], A[2]};
    for (int it = 0; it < 50; ++it) {
        double PT[6];
        if (eval_conic_pts_derivs(conic, 1, &tt, 0, PT) != 0) return -1;
        if (distance3(PT, R) < 0.01 * tol) {
            pt[0] = PT[0];
            pt[1] = PT[1];
            pt[2] = PT[2];
            *d = distance3(Q, PT);
            *t = tt;
            return 0;
        }
        const double fn = residual(Q, PT), nn = tangent_sq(PT);
        R[0] = PT[0];
        R[1] = PT[1];
        R[2] = PT[2];
        if (fixed ? (k.fa <= 0 || k.fa * fn < 0) : (k.fa * fn < 0))
            k.fb = fn, k.tb = tt, k.rb = fn / nn;
        else
            k.fa = fn, k.ta = tt, k.ra = fn / nn;
        tt = conic_next_param(k, it, limit, tol);
        int r = 0;
        if (fixed && conic->type == 'e' && (tt < s0 - 3.14 || tt > e0 + 3.14) &&
            ellipse_retry(conic, Q, tol, k, &tt, pt, t, d, &r) == 2)
            return r;
    }
    return -1;
}

// The nearest point from the brackets that the nine samples p, S offer:
// every bracket is iterated and the nearest point found wins (equal distances
// keep the bracket of the nearer chord). false when no iteration succeeds.
bool nearest_from_samples(GCO_Conic* conic, const double* Q, double tol, bool fixed,
                          const double* p, const double* S, double* pt, double* t, double* d)
{
    int spans[10];
    double chord[10];
    const int count = conic_start_spans(S, Q, tol * conic->hmajor, t, spans, chord);
    int order[10];
    for (int i = 0; i < count; ++i) order[i] = i;
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && chord[order[j]] < chord[order[j - 1]]; --j)
            std::swap(order[j], order[j - 1]);
    bool found = false;
    for (int i = 0; i < count; ++i) {
        double qt[3] = {0, 0, 0}, qtt = 0, qd = 0;
        if (conic_iterate(conic, Q, tol, fixed, p, S, spans[order[i]], qt, &qtt, &qd) != 0)
            continue;
        if (found && !(qd < *d)) continue;
        found = true;
        pt[0] = qt[0];
        pt[1] = qt[1];
        pt[2] = qt[2];
        *t = qtt;
        *d = qd;
    }
    return found;
}

// ---- the nearest point of a full ellipse

// Columns of the conic's frame of unit length and at right angles: only then
// is a distance in the ellipse's own axes the distance in space.
bool orthonormal_frame(const Mat3& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = i; j < 3; ++j) {
            const double s = m.m[0][i] * m.m[0][j] + m.m[1][i] * m.m[1][j] + m.m[2][i] * m.m[2][j];
            if (!(std::fabs(s - (i == j ? 1.0 : 0.0)) < 1e-12)) return false;
        }
    return true;
}

// Q in the ellipse's own axes: (x, y) from the vertex along the turned major
// and minor axes, z off its plane.
struct Ellipse_Point {
    double x, y, z;
};

Ellipse_Point ellipse_axes_point(const GCO_Conic* c, const double* Q)
{
    const Mat3& m = c->orient;
    double q[3];
    for (int i = 0; i < 3; ++i) q[i] = m.m[0][i] * Q[0] + m.m[1][i] * Q[1] + m.m[2][i] * Q[2];
    const double dx = q[0] - c->vertex.x, dy = q[1] - c->vertex.y;
    const double ct = std::cos(c->theta), st = std::sin(c->theta);
    return {ct * dx + st * dy, ct * dy - st * dx, q[2] - c->vertex.z};
}

// The angle phi in (0, pi/2) of the nearest point (a cos phi, b sin phi) to
// (X, Y), both positive: the one root there of
//   g(phi) = (a^2 - b^2) sin cos - a X sin + b Y cos,
// which falls from b Y at 0 to -a X at pi/2. Newton from the angle of the
// point scaled to the unit circle, kept inside the bracket of the signs of g
// (halving it when a step leaves it), until a step moves the point by less
// than 0.01 tol, as the bracketed iteration stops. false when it does not
// settle.
bool quadrant_nearest(double a, double b, double X, double Y, double tol, double* phi)
{
    const double k = a * a - b * b, aX = a * X, bY = b * Y;
    double lo = 0.0, hi = 0.5 * kPi, f = std::atan2(a * Y, b * X);
    for (int it = 0; it < 100; ++it) {
        const double s = std::sin(f), c = std::cos(f);
        const double g = k * s * c - aX * s + bY * c;
        if (g > 0)
            lo = f;
        else
            hi = f;
        const double dg = k * (c * c - s * s) - aX * c - bY * s;
        double next = f - g / dg;
        if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
        const double speed = std::sqrt(a * a * s * s + b * b * c * c);
        if (std::fabs(next - f) * speed < 0.01 * tol) {
            *phi = next;
            return true;
        }
        f = next;
    }
    return false;
}

// Whether the answer (a ct, b st) of local angle t is no
// farther from P than the nearest of eight samples a quarter of a right angle
// apart from the conic's start, as the bracketed iteration requires of its
// answers.
bool nearer_than_samples(double a, double b, const Ellipse_Point& P, double s0, double ct,
                         double st)
{
    auto dist = [&](double c, double s) {
        const double ex = a * c - P.x, ey = b * s - P.y;
        return std::sqrt(ex * ex + ey * ey + P.z * P.z);
    };
    const double d = dist(ct, st);
    const double h = std::sqrt(0.5);
    double c = std::cos(s0), s = std::sin(s0), dmin = dist(c, s);
    for (int k = 1; k < 8; ++k) {
        const double cn = h * (c - s), sn = h * (c + s);
        c = cn;
        s = sn;
        dmin = std::min(dmin, dist(c, s));
    }
    return d <= dmin + 1e-12 * (1.0 + dmin);
}

// The nearest point of a full ellipse in closed form and a short Newton
// iteration: false (nothing written) where the bracketed iteration is to
// answer instead: a part of a turn, a frame that is not orthonormal, Q on or
// next to an axis (where two nearest points may tie), or no settled root.
bool full_ellipse_nearest(GCO_Conic* conic, const double* Q, double tol, double* pt, double* t,
                          double* d)
{
    const double a = conic->hmajor, b = conic->hminor, s0 = conic->start_angle;
    if (!(std::fabs(conic->end_angle - s0 - kTwoPi) < 1e-5) || !(a > 0.0) || !(b > 0.0) ||
        !orthonormal_frame(conic->orient))
        return false;
    const Ellipse_Point P = ellipse_axes_point(conic, Q);
    const double X = std::fabs(P.x), Y = std::fabs(P.y), near = 1e-9 * (a > b ? a : b);
    double phi = 0.0;
    if (!(X > near && Y > near) || !quadrant_nearest(a, b, X, Y, tol, &phi)) return false;
    // back to the quadrant of Q
    double tl = phi;
    if (P.x < 0)
        tl = P.y < 0 ? kPi + phi : kPi - phi;
    else if (P.y < 0)
        tl = kTwoPi - phi;
    double tt = tl - kTwoPi * std::floor((tl - s0) / kTwoPi);
    if (tt < s0) tt = s0;
    const double c = std::cos(phi), s = std::sin(phi);
    if (!nearer_than_samples(a, b, P, s0, P.x < 0 ? -c : c, P.y < 0 ? -s : s)) return false;
    if (eval_conic_pts(conic, 1, &tt, 0, pt) != 0) return false;
    *t = tt;
    *d = distance3(Q, pt);
    return true;
}

// The secant step of the bracketed iteration is not kept within its bracket,
// so on an ellipse it may settle on the nearest point whole turns away from
// the samples: a parameter outside the range is moved by whole turns onto the
// turn centred on the range (for a whole ellipse, the range itself; for a
// part of one, the turn that holds its widened samples). Others are kept.
double ellipse_param_in_range(const GCO_Conic* conic, double t)
{
    const double s0 = conic->start_angle, e0 = conic->end_angle;
    if (conic->type != 'e' || (t >= s0 && t <= e0)) return t;
    const double lo = 0.5 * (s0 + e0) - kPi;
    return t - kTwoPi * std::floor((t - lo) / kTwoPi);
}

// The numeric inversion on ellipses, hyperbolas and parabolas. fixed: the
// fixed-tolerance variant (with its hyperbola caps, its update rule and the
// ellipse retry); otherwise the caller-tolerance variant.
//
// The chord nearest to Q can lie in the basin of a farther point, and an
// iteration from a bracket without a sign change can wander to any point
// where Q is abreast of the curve: every bracket is iterated, and an answer
// farther than the nearest sample is no answer. The samples are then taken
// again over the two intervals beside the nearest sample, up to three times.
int conic_numeric(GCO_Conic* conic, const double* Q, double tol, bool fixed, double* pt, double* t,
                  double* d)
{
    if (conic->type == 'e' && full_ellipse_nearest(conic, Q, tol, pt, t, d)) return 0;
    double p[9], S[54];
    conic_sample_range(conic, fixed, &p[0], &p[8]);
    for (int level = 0; level < 4; ++level) {
        const double step = (p[8] - p[0]) / 8.0;
        for (int i = 1; i <= 7; ++i) p[i] = p[i - 1] + step;
        if (eval_conic_pts_derivs(conic, 9, p, 0, S) != 0) return -1;
        int nearest = 0;
        double dmin = distance3(Q, S);
        for (int i = 1; i <= 8; ++i)
            if (distance3(Q, S + 6 * i) < dmin) dmin = distance3(Q, S + 6 * (nearest = i));
        double qt[3] = {0, 0, 0}, qtt = 0, qd = 0;
        if (nearest_from_samples(conic, Q, tol, fixed, p, S, qt, &qtt, &qd) &&
            qd <= dmin + 1e-12 * (1.0 + dmin)) {
            const double tt = ellipse_param_in_range(conic, qtt);
            if (tt != qtt) {
                if (eval_conic_pts(conic, 1, &tt, 0, qt) != 0) return -1;
                qtt = tt;
                qd = distance3(Q, qt);
            }
            pt[0] = qt[0];
            pt[1] = qt[1];
            pt[2] = qt[2];
            *t = qtt;
            *d = qd;
            return 0;
        }
        const double lo = p[nearest > 0 ? nearest - 1 : 0], hi = p[nearest < 8 ? nearest + 1 : 8];
        p[0] = lo;
        p[8] = hi;
    }
    return -1;
}

int string_inversion(const GCO_String* string, const double* Q, double* pt, double* t, double* d)
{
    if (!string || !string->sections) return -1;
    double best = 1e10, prev = -1.0;
    int k = 0;
    const bool one_section = string->nsections == 1;
    for (int sct = 0; sct < string->nsections; ++sct) {
        const GCO_String_Section* sec = &string->sections[sct];
        if (!sec->points) continue;
        for (int j = 1; j < sec->npts; ++j) {
            double foot[3], s = 0, e = 0;
            const double* A = sec->points + 3 * (j - 1);
            project_point_to_segment(A, sec->points + 3 * j, Q, 3, foot, &s, &e);
            const double line_s = s;
            const bool outside_corner = s < 0 && prev > 1;
            if (outside_corner) {
                // Beyond the end of the segment before and before the start of this one: the
                // corner itself is the nearest point of the string, not a point on the extension.
                foot[0] = A[0];
                foot[1] = A[1];
                foot[2] = A[2];
                s = 0;
                e = std::sqrt((Q[0] - A[0]) * (Q[0] - A[0]) + (Q[1] - A[1]) * (Q[1] - A[1]) +
                              (Q[2] - A[2]) * (Q[2] - A[2]));
            }
            if (e < best) {
                const bool take =
                    (s >= 0 && s <= 1) || outside_corner ||
                    (one_section && ((j == 1 && s < 0) || (j == sec->npts - 1 && s > 1)));
                if (take) {
                    best = e;
                    pt[0] = foot[0];
                    pt[1] = foot[1];
                    pt[2] = foot[2];
                    *t = k + s;
                    *d = e;
                }
            }
            prev = line_s;
            ++k;
        }
    }
    return best < 9e9 ? 0 : -1;
}

} // namespace

void project_point_to_segment(const double* A, const double* B, const double* P, int dim,
                              double* foot, double* t, double* d)
{
    double dd = 0, dw = 0;
    for (int i = 0; i < dim; ++i) {
        dd += (B[i] - A[i]) * (B[i] - A[i]);
        dw += (B[i] - A[i]) * (P[i] - A[i]);
    }
    if (dd < 1e-13) {
        double pa = 0, pb = 0;
        for (int i = 0; i < dim; ++i) {
            pa += (P[i] - A[i]) * (P[i] - A[i]);
            pb += (P[i] - B[i]) * (P[i] - B[i]);
        }
        const bool use_a = pb > pa;
        for (int i = 0; i < dim; ++i) foot[i] = use_a ? A[i] : B[i];
        *t = use_a ? 0.0 : 1.0;
        *d = std::sqrt(use_a ? pa : pb);
        return;
    }
    const double tt = dw / dd;
    double e = 0;
    for (int i = 0; i < dim; ++i) {
        foot[i] = A[i] + tt * (B[i] - A[i]);
        e += (P[i] - foot[i]) * (P[i] - foot[i]);
    }
    *t = tt;
    *d = std::sqrt(e);
}

void project_point_to_line(const double* A, const double* D, const double* P, int dim, double* foot,
                           double* t, double* d)
{
    // B = A + D; the segment rule then measures t along D.
    double dd = 0, dw = 0;
    for (int i = 0; i < dim; ++i) {
        dd += D[i] * D[i];
        dw += D[i] * (P[i] - A[i]);
    }
    if (dd < 1e-13) {
        double pa = 0, pb = 0;
        for (int i = 0; i < dim; ++i) {
            pa += (P[i] - A[i]) * (P[i] - A[i]);
            pb += (P[i] - A[i] - D[i]) * (P[i] - A[i] - D[i]);
        }
        const bool use_a = pb > pa;
        for (int i = 0; i < dim; ++i) foot[i] = use_a ? A[i] : A[i] + D[i];
        *t = use_a ? 0.0 : 1.0;
        *d = std::sqrt(use_a ? pa : pb);
        return;
    }
    const double tt = dw / dd;
    double e = 0;
    for (int i = 0; i < dim; ++i) {
        foot[i] = A[i] + tt * D[i];
        e += (P[i] - foot[i]) * (P[i] - foot[i]);
    }
    *t = tt;
    *d = std::sqrt(e);
}

void project_point_to_segment_clamped(const double* A, const double* B, const double* Q, int dim,
                                      double* foot, double* s, double* d)
{
    project_point_to_segment(A, B, Q, dim, foot, s, d);
    if (*s < 0 || *s > 1) {
        const double* E = *s < 0 ? A : B;
        double e = 0;
        for (int i = 0; i < dim; ++i) {
            foot[i] = E[i];
            e += (Q[i] - E[i]) * (Q[i] - E[i]);
        }
        *d = std::sqrt(e);
        *s = *s < 0 ? 0.0 : 1.0;
    }
}

int intersect_lines_3d(const double* P1, const double* D1, const double* P2, const double* D2,
                       double* s1, double* s2, double* X)
{
    const Vec3 a{D1[0], D1[1], D1[2]}, b{D2[0], D2[1], D2[2]};
    const double dp[3] = {P2[0] - P1[0], P2[1] - P1[1], P2[2] - P1[2]};
    double t1, t2;
    Vec3 n, e1, e2;
    if (vec_cross_unit(a, b, &n, 1e-6) == 0 && vec_cross_unit(n, a, &e1, 1e-6) == 0 &&
        vec_cross_unit(e1, n, &e2, 1e-6) == 0) {
        // Both lines projected into the plane they are parallel to.
        const double a0 = a.x * e2.x + a.y * e2.y + a.z * e2.z;
        const double a1 = a.x * e1.x + a.y * e1.y + a.z * e1.z;
        const double a3 = b.x * e2.x + b.y * e2.y + b.z * e2.z;
        const double a4 = b.x * e1.x + b.y * e1.y + b.z * e1.z;
        const double b6 = dp[0] * e2.x + dp[1] * e2.y + dp[2] * e2.z;
        const double b7 = dp[0] * e1.x + dp[1] * e1.y + dp[2] * e1.z;
        const double det = a4 * a0 - a1 * a3;
        if (std::fabs(det) < 1e-8) return 0;
        t1 = (a4 * b6 - a3 * b7) / det;
        t2 = (a1 * b6 - a0 * b7) / det;
    } else {
        // Nearly parallel for the frame: the coordinate plane in which the
        // directions differ most.
        const double cz = D1[0] * D2[1] - D1[1] * D2[0];
        const double cx = D1[1] * D2[2] - D1[2] * D2[1];
        const double cy = D1[2] * D2[0] - D1[0] * D2[2];
        const double ax = std::fabs(cx), ay = std::fabs(cy), az = std::fabs(cz);
        double c;
        int i, j;
        if (ax < az && ay < az) {
            c = cz, i = 0, j = 1;
        } else if (ax < az) {
            c = cy, i = 2, j = 0;
        } else if (ay < ax) {
            c = cx, i = 1, j = 2;
        } else {
            c = cy, i = 2, j = 0;
        }
        const double l1 = std::sqrt(D1[0] * D1[0] + D1[1] * D1[1] + D1[2] * D1[2]);
        const double l2 = std::sqrt(D2[0] * D2[0] + D2[1] * D2[1] + D2[2] * D2[2]);
        if (l1 < 1e-6 || l2 < 1e-6 || std::fabs(c) / (l1 * l2) < 1e-8) return 0;
        t1 = (D2[i] * -dp[j] + D2[j] * dp[i]) / c;
        t2 = (D1[j] * dp[i] - D1[i] * dp[j]) / c;
    }
    *s1 = t1;
    *s2 = t2;
    for (int k = 0; k < 3; ++k) X[k] = P1[k] + t1 * D1[k];
    return 1;
}

int project_point_to_arc(const GCO_Conic* c, const double* P, double* pt, double* t, double* d)
{
    if (!c) return -1;
    const double R = c->hmajor;
    const double vx = c->vertex.x, vy = c->vertex.y, vz = c->vertex.z;
    const double start = c->start_angle, end = c->end_angle;
    const double x = P[0] * c->orient.m[0][0] + P[1] * c->orient.m[1][0] + P[2] * c->orient.m[2][0];
    const double y = P[0] * c->orient.m[0][1] + P[1] * c->orient.m[1][1] + P[2] * c->orient.m[2][1];
    double e = 1e-6;
    if (R > 0 && 0.01 * R < e) e = 0.01 * R;
    double phi;
    if (std::fabs(x - vx) < e && std::fabs(y - vy) < e)
        phi = start;
    else
        phi = std::atan2(y - vy, x - vx);
    double tt = phi - c->theta + kTwoPi * std::trunc(start / kTwoPi);
    const double q = (x - vx) * (x - vx) + (y - vy) * (y - vy);
    const double w = end - start;
    double slack = 1e-6;
    if (std::fabs(q - R * R) < 0.1 * R * R) {
        if (w < 0.5 * kPi)
            slack = 0.1 * kPi;
        else if (w < kPi)
            slack = 0.2 * w;
        else if (w < 1.5 * kPi)
            slack = 0.1 * w;
        else if (w < 1.95 * kPi)
            slack = 0.025 * w;
    }
    auto matches = [&](double v) { return start <= v + slack && end >= v - slack; };
    bool found = false, far_side = false;
    if (matches(tt)) {
        found = true;
    } else {
        for (int i = 1; i <= 5 && !found; ++i) {
            if (matches(tt + kTwoPi * i)) {
                tt += kTwoPi * i;
                found = true;
            } else if (matches(tt - kTwoPi * i)) {
                tt -= kTwoPi * i;
                found = true;
            }
        }
        for (int i = 0; i <= 5 && !found; ++i) {
            if (matches(tt + kTwoPi * i + kPi)) {
                tt += kTwoPi * i + kPi;
                found = far_side = true;
            } else if (matches(tt - kTwoPi * i - kPi)) {
                tt -= kTwoPi * i + kPi;
                found = far_side = true;
            }
        }
    }
    if (!found) {
        if (!(std::fabs(q - R * R) < 0.01 * R * R)) return -1;
        if (tt < 0) tt += kTwoPi;
    }
    const double ang = far_side ? phi + kPi : phi;
    const double L[3] = {vx + R * std::cos(ang), vy + R * std::sin(ang), vz};
    for (int r = 0; r < 3; ++r)
        pt[r] = c->orient.m[r][0] * L[0] + c->orient.m[r][1] * L[1] + c->orient.m[r][2] * L[2];
    *d = distance3(pt, P);
    *t = tt;
    return 0;
}

int project_point_to_conic(GCO_Conic* conic, const double* Q, double* pt, double* t, double* d)
{
    if (!conic) return -1;
    switch (conic->type) {
    case 'a': return project_point_to_arc(conic, Q, pt, t, d);
    case 'e':
    case 'h':
    case 'p': return conic_numeric(conic, Q, 1e-6, true, pt, t, d);
    default: return -1;
    }
}

int project_point_to_conic_numeric(GCO_Conic* conic, const double* Q, double* pt, double* t,
                                   double* d)
{
    return project_point_to_conic(conic, Q, pt, t, d);
}

int project_point_to_conic_tol(GCO_Conic* conic, const double* Q, double tol, double* pt, double* t,
                               double* d)
{
    if (!conic) return -1;
    switch (conic->type) {
    case 'a': return project_point_to_arc(conic, Q, pt, t, d);
    case 'e':
    case 'h':
    case 'p': return conic_numeric(conic, Q, tol, false, pt, t, d);
    default: return -1;
    }
}

int project_point_to_conic_tol_by_type(GCO_Conic* conic, const double* Q, double tol, double* pt,
                                       double* t, double* d)
{
    return project_point_to_conic_tol(conic, Q, tol, pt, t, d);
}

int project_point_to_string(const GCO_String* string, const double* Q, double* pt, double* t,
                            double* d)
{
    return string_inversion(string, Q, pt, t, d);
}

int nearest_point_on_string(const GCO_String* string, const double* Q, double* pt, double* t,
                            double* d)
{
    return string_inversion(string, Q, pt, t, d);
}

int project_point_to_pcurve(GCO_Pcurve* pcurve, const double* Q, double* pt, double* t, double* d)
{
    return project_point_to_pcurve_tol(pcurve, Q, 1e-6, pt, t, d);
}

int project_point_to_curve(GCO_Data* slots, int id, const double* Q, double* pt, double* t,
                           double* d)
{
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) return -1;
    void* e = slots[id].entity;
    switch (slots[id].header->entity_type) {
    case GCO_CONIC: return project_point_to_conic((GCO_Conic*)e, Q, pt, t, d);
    case GCO_STRING: return project_point_to_string((GCO_String*)e, Q, pt, t, d);
    case GCO_PCURVE: return project_point_to_pcurve((GCO_Pcurve*)e, Q, pt, t, d);
    default: return -1;
    }
}

int project_point_to_curve_tol(GCO_Data* slots, int id, const double* Q, double tol, double* pt,
                               double* t, double* d)
{
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) return -1;
    void* e = slots[id].entity;
    switch (slots[id].header->entity_type) {
    case GCO_CONIC: return project_point_to_conic_tol_by_type((GCO_Conic*)e, Q, tol, pt, t, d);
    case GCO_STRING: return project_point_to_string((GCO_String*)e, Q, pt, t, d);
    case GCO_PCURVE: return project_point_to_pcurve_tol((GCO_Pcurve*)e, Q, tol, pt, t, d);
    default: return -1;
    }
}

int project_point_to_curve_rec(void* curve, int type, const double* Q, double* pt, double* t,
                               double* d)
{
    if (!curve) return -1;
    switch (type) {
    case GCO_CONIC: return project_point_to_conic((GCO_Conic*)curve, Q, pt, t, d);
    case GCO_STRING: return nearest_point_on_string((GCO_String*)curve, Q, pt, t, d);
    case GCO_PCURVE: return project_point_to_pcurve((GCO_Pcurve*)curve, Q, pt, t, d);
    default: return -1;
    }
}

int project_point_to_curve_by_kind(void* curve, int type, const double* Q, double tol, double* pt,
                                   double* t, double* d)
{
    if (!curve) return -1;
    switch (type) {
    case GCO_CONIC: return project_point_to_conic_tol((GCO_Conic*)curve, Q, tol, pt, t, d);
    case GCO_STRING: return nearest_point_on_string((GCO_String*)curve, Q, pt, t, d);
    case GCO_PCURVE: return project_point_to_pcurve_tol((GCO_Pcurve*)curve, Q, tol, pt, t, d);
    default: return -1;
    }
}

int project_point_to_generator(GCO_Generator* g, const double* Q, double* pt, double* t, double* d)
{
    if (!g || !g->curve) return -1;
    switch (g->curve_type) {
    case GCO_CONIC: return project_point_to_conic((GCO_Conic*)g->curve, Q, pt, t, d);
    case GCO_STRING: return project_point_to_string((GCO_String*)g->curve, Q, pt, t, d);
    case GCO_PCURVE: return project_point_to_pcurve((GCO_Pcurve*)g->curve, Q, pt, t, d);
    default: return -1;
    }
}

int get_generator_extents(const GCO_Generator* g, double* start, double* end)
{
    const int type = g ? g->curve_type : -1;
    if (g && g->curve) {
        switch (type) {
        case GCO_CONIC: {
            const GCO_Conic* c = (const GCO_Conic*)g->curve;
            *start = c->start_angle;
            *end = c->end_angle;
            return 0;
        }
        case GCO_STRING:
            *start = 0.0;
            *end = 1.0;
            return 0;
        case GCO_PCURVE: pcurve_param_range((const GCO_Pcurve*)g->curve, start, end); return 0;
        default: break;
        }
    }
    print_error_message("Error in definition of generator extents");
    print_error_message("- unsupported generator curve type %d\n", type);
    return -1;
}

int eval_generator_points(GCO_Generator* g, int count, const double* params, int mode, double* out)
{
    if (!g || !g->curve) return -1;
    switch (g->curve_type) {
    case GCO_CONIC: return eval_conic_pts((GCO_Conic*)g->curve, count, params, mode, out);
    case GCO_STRING: return eval_string_pts((GCO_String*)g->curve, count, params, mode, out);
    case GCO_PCURVE: return eval_pcurve_pts((GCO_Pcurve*)g->curve, count, params, mode, out);
    default: return -1;
    }
}
