// Edge elements: a chain of polynomial segments in the local parameters of
// a surface's patches, as a planar pcurve in the surface's (u, v), cut at its
// limits.
#include <cmath>
#include <cstring>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/bspline_surfaces.h"
#include "catia4/read/elements/curve_segments.h"
#include "catia4/read/elements/model_values.h"
#include "gco/store/curve_records.h"
#include "maths/vecmath.h"

namespace {

// An edge segment's header: its length and order, then the 1-based patch it
// lies on along U and V; its u and v coefficients follow.
enum { EDGE_HEADER_BYTES = 16, EDGE_PATCH_U_BYTE = 8, EDGE_PATCH_V_BYTE = 10 };
constexpr double SHORT_SQUARED = 1e-6;
constexpr double SHORT_LEG = 1e-6;

double own_length(const double* P, int d)
{
    const double chord = distance3(&P[3 * d], &P[0]);
    if (chord * chord >= SHORT_SQUARED) return chord;
    const double leg = distance3(&P[3 * d], &P[3 * (d - 1)]);
    return leg * leg > SHORT_SQUARED ? d * leg : 1.0;
}

// De Casteljau at t: the left part into poles, the right part into right.
void split_bezier(double t, int degree, double* poles, double* right)
{
    std::vector<double> work(poles, poles + 3 * (degree + 1));
    for (int c = 0; c < 3; ++c) right[3 * degree + c] = work[3 * degree + c];
    for (int r = 1; r <= degree; ++r) {
        for (int i = 0; i <= degree - r; ++i)
            for (int c = 0; c < 3; ++c)
                work[3 * i + c] = (1 - t) * work[3 * i + c] + t * work[3 * (i + 1) + c];
        for (int c = 0; c < 3; ++c) {
            poles[3 * r + c] = work[c];
            right[3 * (degree - r) + c] = work[3 * (degree - r) + c];
        }
    }
}

struct Edge_Work {
    int n = 0, order = 0, degree = 0;
    std::vector<double> u, v, zero;
    double origin[3] = {0.0, 0.0, 0.0};
    int limited = 0, first = 0,
        last = 0; // converted segments first..last (past n: from the start again)
    double t0 = 0.0, t1 = 1.0;
};

// The segments, each moved to its patch's place in the surface's parameters.
bool take_edge_segments(const unsigned char* values, int count, Edge_Work* w)
{
    if (count < CURVE_FIRST_SEGMENT_BYTE / 8) return false;
    w->n = value_word16(values, CURVE_SEGMENT_COUNT_BYTE);
    Segment_Chain_V4 chain;
    if (w->n < 1 || !walk_segments_v4(values, count, CURVE_FIRST_SEGMENT_BYTE, w->n,
                                      EDGE_HEADER_BYTES, 2, &chain))
        return false;
    w->order = chain.largest_order;
    w->degree = w->order - 1;
    if (w->degree < 1 || w->order > MAX_SEGMENT_ORDER_V4) return false;
    const size_t size = static_cast<size_t>(w->n) * w->order;
    w->u.resize(size);
    w->v.resize(size);
    w->zero.assign(size, 0.0);
    std::vector<double> z(size);
    unpack_curve_segments_2d_v4(values, chain, w->order, w->u.data(), w->v.data(), z.data());
    for (int i = 0; i < w->n; ++i) {
        w->u[static_cast<size_t>(i) * w->order] +=
            value_word16(values, chain.starts[i] + EDGE_PATCH_U_BYTE) - 1;
        w->v[static_cast<size_t>(i) * w->order] +=
            value_word16(values, chain.starts[i] + EDGE_PATCH_V_BYTE) - 1;
    }
    for (size_t i = 0; i < size; ++i)
        if (!std::isfinite(w->u[i]) || !std::isfinite(w->v[i])) return false;
    w->origin[0] = w->u[0];
    w->origin[1] = w->v[0];
    return true;
}

bool take_edge_limits(const unsigned char* values, Edge_Work* w)
{
    int start_index = 0, end_number = 0;
    w->limited = curve_limits_v4(values, w->n, w->order, w->u.data(), w->v.data(), &start_index,
                                 &end_number, &w->t0, &w->t1);
    if (w->limited < 0) return false;
    w->first = start_index + 1;
    w->last = end_number - 1;
    // The cuts are local to their segments: outside 0..1 or crossed they cut nothing real.
    if (!(w->t0 >= 0.0 && w->t0 <= 1.0 && w->t1 >= 0.0 && w->t1 <= 1.0)) return false;
    if (w->first == w->last && !(w->t0 < w->t1)) return false;
    return static_cast<long long>(w->degree) * (w->last - w->first + 1) + 1 <= MAX_PCURVE_POLES_V4;
}

// The Bezier poles of every converted segment, cut at the limits, and the
// knots of the segment lengths.
void convert_edge(Edge_Work* w, std::vector<double>* poles, std::vector<double>* knots)
{
    const int d = w->degree, k = w->last - w->first + 1;
    poles->assign(3 * (static_cast<size_t>(d) * k + 1), 0.0);
    knots->assign(static_cast<size_t>(d) * (k + 1), 0.0);
    std::vector<double> P(3 * static_cast<size_t>(d + 1));
    double length = 0.0, last_leg = 0.0, knot = 0.0;
    int kn = d;
    for (int j = w->first; j <= w->last; ++j) {
        const size_t at = static_cast<size_t>(j % w->n) * w->order;
        poly_coeffs_to_poles(&w->u[at], &w->v[at], &w->zero[at], d, w->origin, P.data());
        const double a = j == w->first ? w->t0 : 0.0, b = j == w->last ? w->t1 : 1.0;
        if (a > 0.0 || b < 1.0) bezier_subsegment(a, b, d, P.data());
        // Later segments in proportion to the tangents at their joint; the
        // first, and one that starts without a tangent, by their own poles.
        if (j > w->first)
            length = last_leg > SHORT_LEG ? length * distance3(&P[3], &P[0]) / last_leg : 1.0;
        if (j == w->first || !(length > SHORT_LEG)) length = own_length(P.data(), d);
        last_leg = distance3(&P[3 * d], &P[3 * (d - 1)]);
        std::memcpy(poles->data() + 3 * static_cast<size_t>(d) * (j - w->first), P.data(),
                    sizeof(double) * 3 * (d + 1));
        knot += length;
        for (int i = 0; i < d; ++i) (*knots)[kn++] = knot;
    }
}

} // namespace

void bezier_subsegment(double a, double b, int degree, double* poles)
{
    std::vector<double> right(3 * static_cast<size_t>(degree + 1));
    if (b < 1.0 && b > 0.0) {
        split_bezier(b, degree, poles, right.data());
        a /= b;
    }
    if (a > 0.0) {
        split_bezier(a, degree, poles, right.data());
        std::memcpy(poles, right.data(), sizeof(double) * right.size());
    }
}

void remove_c1_knots(int* poles, double* pole_values, int degree, double* knots, double tolerance)
{
    int count = *poles + degree - 1;
    if (count < 1) return;
    const double eps = 1e-7 * (knots[count - 1] - knots[0]);
    const double tol2 = tolerance * tolerance;
    int i = degree;
    while (i < count - degree) {
        int j = i + 1;
        while (j < count && std::fabs(knots[j] - knots[i]) <= eps) ++j;
        const double span = j < count ? knots[j] - knots[i - 1] : 0.0;
        if (j - i != degree || !(span > 0.0)) {
            i = j;
            continue;
        }
        // The pole at the joint and its neighbours: C1 when it lies where the
        // neighbours' line meets the knot's share of the two spans.
        const double alpha = (knots[i] - knots[i - 1]) / span;
        const double* A = pole_values + 3 * (i - 1);
        const double* P = pole_values + 3 * i;
        const double* B = pole_values + 3 * (i + 1);
        double off = 0.0;
        for (int c = 0; c < 3; ++c) {
            const double e = A[c] + alpha * (B[c] - A[c]) - P[c];
            off += e * e;
        }
        if (off < tol2) {
            std::memmove(pole_values + 3 * i, pole_values + 3 * (i + 1),
                         sizeof(double) * 3 * (*poles - i - 1));
            std::memmove(knots + i, knots + i + 1, sizeof(double) * (count - i - 1));
            --*poles;
            --count;
            i += degree - 1;
        } else {
            i = j;
        }
    }
}

int read_edge_curve_cat(const unsigned char* values, int count, GCO_Pcurve** out)
{
    Edge_Work w;
    if (!take_edge_segments(values, count, &w) || !take_edge_limits(values, &w)) return -1;
    std::vector<double> poles, knots;
    convert_edge(&w, &poles, &knots);
    int npoles = w.degree * (w.last - w.first + 1) + 1;
    if (catia4_driver_settings.cont != 0)
        remove_c1_knots(&npoles, poles.data(), w.degree, knots.data(),
                        catia4_driver_settings.cont_tolerance);
    std::vector<double> points(4 * static_cast<size_t>(npoles));
    for (int i = 0; i < npoles; ++i) {
        points[4 * i] = poles[3 * i];
        points[4 * i + 1] = poles[3 * i + 1];
        points[4 * i + 3] = 1.0;
    }
    const int nknots = npoles + w.degree - 1;
    const double extents[2] = {knots[0], knots[nknots - 1]};
    GCO_Pcurve* p = create_pcurve(GCO_PCURVE_NURBS, w.degree, npoles, points.data(), knots.data(),
                                  w.origin, w.limited, extents, 0, 0, 0, 0, 0);
    if (!p) return -1;
    *out = p;
    return 0;
}
