#include "geometry/splines/pcurve_bezier.h"

#include <cfloat>
#include <cstring>

#include "maths/bspline_basis.h"

namespace {

bool span_rational(const GCO_Pcurve* pc)
{
    return pc->kind != 's' && pc->rational != 0;
}

// Homogeneous control point i (w x, w y, w z, w) in the curve's frame.
void homogeneous_pole(const GCO_Pcurve* pc, int i, double* H)
{
    const double* q = pc->points + 4 * i;
    const double w = span_rational(pc) ? q[3] : 1.0;
    H[0] = w * q[0];
    H[1] = w * q[1];
    H[2] = w * q[2];
    H[3] = w;
}

} // namespace

double pcurve_knot(const GCO_Pcurve* pc, int i)
{
    if (pc->knots) return pc->knots[i];
    const int p = pc->degree, n = pc->npoints;
    const double v = i - p + 1;
    return v < 0 ? 0.0 : v > n - p ? (double)(n - p) : v;
}

namespace {

// One level r of de Boor's scheme at x on the points d of a span with the
// local knots t, in place.
void de_boor_level(double* d, const double* t, int p, int r, double x)
{
    for (int i = p; i >= r; --i) {
        const double al = (x - t[i - 1]) / (t[i + p - r] - t[i - 1]);
        for (int c = 0; c < 4; ++c)
            d[4 * i + c] = (1 - al) * d[4 * (i - 1) + c] + al * d[4 * i + c];
    }
}

} // namespace

// Bezier form of knot span s, (p + 1) homogeneous points: point j is the
// blossom at (a, ..., a, b, ..., b) with j times b, by de Boor's scheme. The
// levels at a are shared: after r of them, the remaining levels at b give
// point p - r.
int pcurve_span_bezier(const GCO_Pcurve* pc, int s, double* B)
{
    const int p = pc->degree;
    if (p < 1 || p > kBsplineMaxDegree || s < 0 || s > pc->npoints - p - 1) return -1;
    double t[2 * kBsplineMaxDegree], d[4 * (kBsplineMaxDegree + 1)], e[4 * (kBsplineMaxDegree + 1)];
    for (int k = 0; k < 2 * p; ++k) t[k] = pcurve_knot(pc, s + k);
    const double a = t[p - 1], b = t[p];
    for (int i = 0; i <= p; ++i) homogeneous_pole(pc, s + i, d + 4 * i);
    for (int r = 0; r <= p; ++r) {
        if (r > 0) de_boor_level(d, t, p, r, a);
        std::memcpy(e, d, sizeof(double) * 4 * (size_t)(p + 1));
        for (int q = r + 1; q <= p; ++q) de_boor_level(e, t, p, q, b);
        for (int c = 0; c < 4; ++c) B[4 * (p - r) + c] = e[4 * p + c];
    }
    return 0;
}

// Squared distance from Q to the box of the Cartesian points of n
// homogeneous points (origin added); 0 when a weight is not positive (no
// hull to bound the curve by).
double bezier_box_distance2(const double* H, int n, const double* O, const double* Q)
{
    double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX}, hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int i = 0; i < n; ++i) {
        const double w = H[4 * i + 3];
        if (!(w > 0)) return 0.0;
        for (int c = 0; c < 3; ++c) {
            const double x = H[4 * i + c] / w + O[c];
            lo[c] = x < lo[c] ? x : lo[c];
            hi[c] = x > hi[c] ? x : hi[c];
        }
    }
    double d2 = 0;
    for (int c = 0; c < 3; ++c) {
        const double e = Q[c] < lo[c] ? lo[c] - Q[c] : Q[c] > hi[c] ? Q[c] - hi[c] : 0.0;
        d2 += e * e;
    }
    return d2;
}

// Squared distance from Ql (in the curve's frame) to the box of the control
// points of knot span s; 0 when a weight is not positive.
namespace {

// Squared distance from Ql to the box of control points first .. last; 0 when
// a weight among them is not positive.
double pole_range_box_distance2(const GCO_Pcurve* pc, int first, int last, const double* Ql)
{
    const double* q = pc->points + 4 * first;
    double lo[3] = {q[0], q[1], q[2]}, hi[3] = {q[0], q[1], q[2]};
    const bool rational = span_rational(pc);
    for (int i = first; i <= last; ++i, q += 4) {
        if (rational && !(q[3] > 0)) return 0.0;
        for (int c = 0; c < 3; ++c) {
            lo[c] = q[c] < lo[c] ? q[c] : lo[c];
            hi[c] = q[c] > hi[c] ? q[c] : hi[c];
        }
    }
    double d2 = 0;
    for (int c = 0; c < 3; ++c) {
        const double e = Ql[c] < lo[c] ? lo[c] - Ql[c] : Ql[c] > hi[c] ? Ql[c] - hi[c] : 0.0;
        d2 += e * e;
    }
    return d2;
}

// Spans tested together by the box of all their control points first.
constexpr int kSpanGroup = 8;

} // namespace

double pcurve_span_pole_box_distance2(const GCO_Pcurve* pc, int s, const double* Ql)
{
    return pole_range_box_distance2(pc, s, s + pc->degree, Ql);
}

int pcurve_next_span_within(const GCO_Pcurve* pc, int s, const double* Ql, double d2)
{
    const int p = pc->degree, spans = pc->npoints - p;
    while (s < spans) {
        const int end = s + kSpanGroup < spans ? s + kSpanGroup : spans;
        if (pole_range_box_distance2(pc, s, end - 1 + p, Ql) >= d2) {
            s = end;
            continue;
        }
        for (; s < end; ++s) {
            if (!(pcurve_knot(pc, s + p) > pcurve_knot(pc, s + p - 1))) continue;
            if (pole_range_box_distance2(pc, s, s + p, Ql) < d2) return s;
        }
    }
    return -1;
}

// De Casteljau halves of a homogeneous Bezier of degree p.
void split_bezier_half(const double* B, int p, double* L, double* R)
{
    double V[4 * (kBsplineMaxDegree + 1)];
    std::memcpy(V, B, sizeof(double) * 4 * (size_t)(p + 1));
    for (int c = 0; c < 4; ++c) L[c] = V[c], R[4 * p + c] = V[4 * p + c];
    for (int r = 1; r <= p; ++r) {
        for (int i = 0; i <= p - r; ++i)
            for (int c = 0; c < 4; ++c) V[4 * i + c] = 0.5 * (V[4 * i + c] + V[4 * (i + 1) + c]);
        for (int c = 0; c < 4; ++c) L[4 * r + c] = V[c], R[4 * (p - r) + c] = V[4 * (p - r) + c];
    }
}
