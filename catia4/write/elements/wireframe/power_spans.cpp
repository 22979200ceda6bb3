#include "catia4/write/elements/wireframe/power_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "geometry/curves/rational_approx.h"
#include "maths/bspline_fit.h"
#include "geometry/splines/knot_insert.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

constexpr double KNOT_TOLERANCE = 1e-7; // of the knot range
constexpr int RATIONAL_LOW_DEGREE = 9;  // spans of a rational curve of degree 1 or 2
constexpr int RATIONAL_HIGH_DEGREE = 11;
constexpr int OPT_START_DEGREE = 3;
constexpr int OPT_TOP_DEGREE = kRationalApproxMaxDegree; // 9

// A copy of the curve with room for the knots the conversion inserts.
struct Span_Work {
    std::vector<double> poles, weights, knots;
    int n = 0, p = 0, dim = 0, rational = 0;
    std::vector<double> breaks; // the distinct knots
    std::vector<int> mults;     // their multiplicities in the stored knots
};

bool usable(const Catia_Bspline_Input& in)
{
    return in.degree >= 1 && in.count >= in.degree + 1 && in.dim >= 1 && in.dim <= 3 &&
           in.poles != nullptr && in.knots != nullptr &&
           (in.rational == 0 || in.weights != nullptr);
}

// Copies the curve with room for `extra` more poles and knots.
void copy_curve(const Catia_Bspline_Input& in, int extra, Span_Work* w)
{
    const int n = in.count, p = in.degree, dim = in.dim;
    w->n = n;
    w->p = p;
    w->dim = dim;
    w->rational = in.rational;
    w->poles.assign(in.poles, in.poles + static_cast<size_t>(n) * dim);
    w->poles.resize(static_cast<size_t>(n + extra) * dim);
    w->knots.assign(in.knots, in.knots + (n + p - 1));
    w->knots.resize(static_cast<size_t>(n + p - 1 + extra));
    if (in.rational != 0) w->weights.assign(in.weights, in.weights + n);
    w->weights.resize(static_cast<size_t>(n + extra), 1.0);
}

// The distinct knots: a knot further than the tolerance from the current
// value, or following p equal ones, starts a new value; nearer ones are
// snapped onto it.
void find_distinct_knots(Span_Work* w)
{
    const int count = w->n + w->p - 1;
    double* k = w->knots.data();
    const double tol = KNOT_TOLERANCE * (k[count - 1] - k[0]);
    w->breaks.assign(1, k[w->p - 1]);
    w->mults.assign(1, w->p);
    int run = w->p;
    for (int i = w->p; i < count; ++i) {
        if (std::fabs(k[i] - w->breaks.back()) > tol || run >= w->p) {
            w->breaks.push_back(k[i]);
            w->mults.push_back(1);
            run = 1;
        } else {
            k[i] = w->breaks.back();
            ++w->mults.back();
            ++run;
        }
    }
}

int distinct_span_count(const Catia_Bspline_Input& in)
{
    Span_Work w;
    copy_curve(in, 0, &w);
    find_distinct_knots(&w);
    return static_cast<int>(w.breaks.size()) - 1;
}

// Every interior distinct knot up to multiplicity p; false when the poles do
// not come out as p m + 1 (a curve whose knots the spans cannot follow).
bool insert_interior_knots(Span_Work* w)
{
    const int m = static_cast<int>(w->breaks.size()) - 1;
    if (m < 1) return false;
    for (int i = 1; i < m; ++i)
        if (w->mults[i] < w->p)
            insert_knot(w->poles.data(), &w->n, w->p, w->knots.data(), w->rational,
                        w->weights.data(), w->dim, w->breaks[i], w->p - w->mults[i]);
    return w->n >= w->p * m + 1;
}

bool allocate_output(int m, int rows, int dim, Catia_Power_Spans* out)
{
    out->coefficients =
        static_cast<double*>(std::calloc(static_cast<size_t>(m) * rows * dim, sizeof(double)));
    out->breaks = static_cast<double*>(std::calloc(static_cast<size_t>(m) + 1, sizeof(double)));
    return out->coefficients != nullptr && out->breaks != nullptr;
}

// Spans at a fixed degree q: Bezier to power basis, or the rational fit.
int spans_at_degree(const Span_Work& w, int q, Catia_Power_Spans* out)
{
    const int m = static_cast<int>(w.breaks.size()) - 1, p = w.p, dim = w.dim;
    if (!allocate_output(m, q + 1, dim, out)) return -1;
    out->m = m;
    out->q = q;
    out->dim = dim;
    std::copy(w.breaks.begin(), w.breaks.end(), out->breaks);
    for (int i = 0; i < m; ++i) {
        const double* poles = w.poles.data() + static_cast<size_t>(i) * p * dim;
        double* to = out->coefficients + static_cast<size_t>(i) * (q + 1) * dim;
        if (w.rational == 0)
            bezier_to_power_basis(poles, p, dim, to);
        else if (rational_span_to_power(poles, w.weights.data() + i * p, p, dim, q, to) != 0)
            return -1;
    }
    return 0;
}

// The work copy of a usable curve with its interior knots inserted.
int prepare_spans(const Catia_Bspline_Input& in, int extra, Span_Work* w)
{
    if (!usable(in)) return -1;
    copy_curve(in, extra, w);
    find_distinct_knots(w);
    return insert_interior_knots(w) ? 0 : -1;
}

int room_for_insertions(const Catia_Bspline_Input& in)
{
    return in.degree * (distinct_span_count(in) + 1);
}

int finish(int status, Catia_Power_Spans* out)
{
    if (status != 0) free_power_spans_catia(out);
    return status;
}

} // namespace

void free_power_spans_catia(Catia_Power_Spans* spans)
{
    std::free(spans->coefficients);
    std::free(spans->breaks);
    *spans = Catia_Power_Spans{};
}

int power_span_degree_catia(int degree, int rational)
{
    if (rational == 0) return degree;
    return degree > 2 ? RATIONAL_HIGH_DEGREE : RATIONAL_LOW_DEGREE;
}

int bspline_to_power_spans(const Catia_Bspline_Input& in, Catia_Power_Spans* out)
{
    *out = Catia_Power_Spans{};
    if (!usable(in)) return -1;
    Span_Work w;
    if (prepare_spans(in, room_for_insertions(in), &w) != 0) return -1;
    return finish(spans_at_degree(w, power_span_degree_catia(in.degree, in.rational), out), out);
}

int rational_span_to_power(const double* poles, const double* weights, int p, int dim, int q,
                           double* out)
{
    std::vector<double> bezier(static_cast<size_t>(q + 1) * dim);
    if (approximate_rational_bezier_at_degree(poles, weights, p, dim, q, bezier.data()) != 0)
        return -1;
    bezier_to_power_basis(bezier.data(), q, dim, out);
    return 0;
}

int rational_span_to_power_tol(const double* poles, const double* weights, int p, int dim, int* q,
                               double tolerance, double* out)
{
    // A span that starts above the top degree keeps its own: the room asked
    // of the caller follows it.
    const int top = std::max(OPT_TOP_DEGREE, *q);
    std::vector<double> bezier(static_cast<size_t>(top + 1) * dim);
    int degree = *q;
    if (approximate_rational_bezier(poles, weights, p, tolerance, top, dim, &degree,
                                    bezier.data()) != 0)
        return -1;
    bezier_to_power_basis(bezier.data(), degree, dim, out);
    *q = degree;
    return 0;
}

int bspline_to_power_spans_opt(const Catia_Bspline_Input& in, double tolerance,
                               Catia_Power_Spans* out)
{
    if (in.rational == 0) return bspline_to_power_spans(in, out);
    *out = Catia_Power_Spans{};
    Span_Work w;
    if (prepare_spans(in, room_for_insertions(in), &w) != 0) return -1;
    const int m = static_cast<int>(w.breaks.size()) - 1, p = w.p, dim = w.dim;
    const int start = std::max(OPT_START_DEGREE, p);
    // Room for the highest degree a span may take: 9, or the curve's own above it.
    const int rows = std::max(OPT_TOP_DEGREE, start) + 1;
    std::vector<double> fitted(static_cast<size_t>(m) * rows * dim);
    std::vector<int> degrees(static_cast<size_t>(m), start);
    for (int i = 0; i < m; ++i)
        if (rational_span_to_power_tol(w.poles.data() + static_cast<size_t>(i) * p * dim,
                                       w.weights.data() + i * p, p, dim, &degrees[i], tolerance,
                                       fitted.data() + static_cast<size_t>(i) * rows * dim) != 0)
            return -1;
    const int q = *std::max_element(degrees.begin(), degrees.end());
    if (std::any_of(degrees.begin(), degrees.end(), [q](int d) { return d != q; }))
        return finish(spans_at_degree(w, q, out), out);
    if (!allocate_output(m, q + 1, dim, out)) return finish(-1, out);
    *out = {out->coefficients, out->breaks, m, q, dim};
    std::copy(w.breaks.begin(), w.breaks.end(), out->breaks);
    for (int i = 0; i < m; ++i)
        std::memcpy(out->coefficients + static_cast<size_t>(i) * (q + 1) * dim,
                    fitted.data() + static_cast<size_t>(i) * rows * dim,
                    sizeof(double) * (q + 1) * dim);
    return 0;
}

// ---------------------------------------------------------------- tiny segments

namespace {

// Segment i of m spans of q + 1 rows of dim doubles.
struct Segments {
    double* c;
    double* breaks;
    int* m;
    int q, dim;
    double* row(int i, int k) const { return c + (static_cast<size_t>(i) * (q + 1) + k) * dim; }
    // The end point of segment i: the next segment's c0, or the sum of its rows.
    void end_of(int i, double* out) const
    {
        if (i + 1 < *m) {
            std::memcpy(out, row(i + 1, 0), sizeof(double) * dim);
            return;
        }
        for (int d = 0; d < dim; ++d) {
            out[d] = 0.0;
            for (int k = 0; k <= q; ++k) out[d] += row(i, k)[d];
        }
    }
    // Removes segment i and break b.
    void remove(int i, int b) const
    {
        const size_t seg = static_cast<size_t>(q + 1) * dim;
        std::memmove(c + i * seg, c + (i + 1) * seg, sizeof(double) * seg * (*m - i - 1));
        std::memmove(breaks + b, breaks + b + 1, sizeof(double) * (*m - b));
        --*m;
    }
    // Segment i takes the next one's higher rows and c1 plus its own chord;
    // it keeps its c0 and the next one's start break goes.
    void merge_into_next(int i, const double* chord) const
    {
        for (int k = 1; k <= q; ++k) std::memcpy(row(i, k), row(i + 1, k), sizeof(double) * dim);
        for (int d = 0; d < dim; ++d) row(i, 1)[d] += chord[d];
        remove(i + 1, i + 1);
    }
    // The previous segment's c1 takes the chord of segment i, which goes.
    void fold_into_previous(int i, const double* chord) const
    {
        for (int d = 0; d < dim; ++d) row(i - 1, 1)[d] += chord[d];
        remove(i, i);
    }
};

double norm(const double* v, int dim)
{
    double s = 0.0;
    for (int d = 0; d < dim; ++d) s += v[d] * v[d];
    return std::sqrt(s);
}

// The chord of segment i (end - start) and whether it is below the tolerance.
bool tiny_chord(const Segments& s, int i, double tolerance, double* chord)
{
    double end[3];
    s.end_of(i, end);
    for (int d = 0; d < s.dim; ++d) chord[d] = end[d] - s.row(i, 0)[d];
    return norm(chord, s.dim) < tolerance;
}

} // namespace

void remove_tiny_poly_segments(double* coefficients, double* breaks, int* m, int q, int dim,
                               double tolerance)
{
    if (q < 1 || dim < 1 || dim > 3) return;
    const Segments s{coefficients, breaks, m, q, dim};
    for (int i = 0; i < *m;) {
        double chord[3];
        if (!tiny_chord(s, i, tolerance, chord) || !(norm(s.row(i, 1), dim) < tolerance)) {
            ++i;
            continue;
        }
        if (*m == 1) {
            *m = 0;
            return;
        }
        if (i > 0)
            s.fold_into_previous(i, chord);
        else
            s.merge_into_next(i, chord);
    }
}

namespace {

// The patch cell of a (u,v) point: the integer parts, truncated toward zero.
bool same_cell(const double* a, const double* b)
{
    return std::trunc(a[0]) == std::trunc(b[0]) && std::trunc(a[1]) == std::trunc(b[1]);
}

// The point a tenth of the way from a towards b, and a + d / 10.
void tenth_towards(const double* a, const double* b, double* out)
{
    for (int d = 0; d < 2; ++d) out[d] = a[d] + 0.1 * (b[d] - a[d]);
}
void tenth_along(const double* a, const double* d1, double* out)
{
    for (int d = 0; d < 2; ++d) out[d] = a[d] + 0.1 * d1[d];
}

} // namespace

void remove_tiny_uv_segments(double* coefficients, double* breaks, int* m, int q, double tolerance)
{
    if (q < 1) return;
    const Segments s{coefficients, breaks, m, q, 2};
    // A single segment has no neighbour to merge with: it stays.
    for (int i = 0; i<*m&& * m> 1;) {
        double chord[2];
        if (!tiny_chord(s, i, tolerance, chord)) {
            ++i;
            continue;
        }
        const double* start = s.row(i, 0);
        double a[2], b[2];
        if (i == *m - 1) {
            --*m; // the curve now ends at this segment's start
        } else if (i > 0) {
            tenth_towards(s.row(i - 1, 0), start, a);
            tenth_along(start, s.row(i, 1), b);
            if (same_cell(a, b))
                s.fold_into_previous(i, chord);
            else
                s.merge_into_next(i, chord);
        } else {
            tenth_towards(start, s.row(1, 0), a);
            tenth_along(s.row(1, 0), s.row(1, 1), b);
            if (same_cell(a, b))
                s.merge_into_next(0, chord);
            else
                s.remove(0, 0);
        }
    }
}

// ---------------------------------------------------------------- turning spans

int find_reversing_spans(const Catia_Bspline_Input& in, int* count, double** parameters)
{
    *count = 0;
    *parameters = nullptr;
    if (!usable(in)) return -1;
    const int n = in.count, p = in.degree, dim = in.dim, stored = n + p - 1;
    const double tol = KNOT_TOLERANCE * (in.knots[stored - 1] - in.knots[0]);
    const int bound = distinct_span_count(in);
    std::vector<double> found;
    double k0 = in.knots[0], at0[6], at1[6];
    if (eval_bspline_curve_derivs(in.poles, n, p, in.knots, in.rational, in.weights, dim, 1, k0,
                                  at0) != 0)
        return -1;
    for (int i = 1; i < stored; ++i) {
        const double k = in.knots[i];
        if (!(std::fabs(k - k0) > tol)) continue;
        if (eval_bspline_curve_derivs(in.poles, n, p, in.knots, in.rational, in.weights, dim, 1, k,
                                      at1) != 0)
            return -1;
        const double *P0 = at0, *D0 = at0 + dim, *P1 = at1, *D1 = at1 + dim;
        double chord_dot = 0.0, tangent_dot = 0.0;
        for (int d = 0; d < dim; ++d) chord_dot += (P1[d] - P0[d]) * D0[d];
        for (int d = 0; d < std::min(dim, 2); ++d) tangent_dot += D0[d] * D1[d];
        if ((chord_dot <= 0.0 || tangent_dot <= 0.0) && static_cast<int>(found.size()) < bound)
            found.push_back(0.5 * (k0 + k));
        k0 = k;
        std::memcpy(at0, at1, sizeof at0);
    }
    if (found.empty()) return 0;
    *parameters = static_cast<double*>(std::malloc(sizeof(double) * found.size()));
    if (*parameters == nullptr) return -1;
    std::copy(found.begin(), found.end(), *parameters);
    *count = static_cast<int>(found.size());
    return 0;
}

int bspline_to_power_spans_split(const Catia_Bspline_Input& in, Catia_Power_Spans* out)
{
    *out = Catia_Power_Spans{};
    if (!usable(in)) return -1;
    // Each turning span adds one knot, then every interior knot is raised to p.
    const int spans = distinct_span_count(in);
    Span_Work w;
    copy_curve(in, spans + in.degree * (2 * spans + 2), &w);
    int count = 0;
    double* turns = nullptr;
    if (find_reversing_spans(in, &count, &turns) == 0)
        for (int t = 0; t < count; ++t)
            insert_knot(w.poles.data(), &w.n, w.p, w.knots.data(), w.rational, w.weights.data(),
                        w.dim, turns[t], 1);
    std::free(turns);
    find_distinct_knots(&w);
    if (!insert_interior_knots(&w)) return -1;
    return finish(spans_at_degree(w, power_span_degree_catia(in.degree, in.rational), out), out);
}
