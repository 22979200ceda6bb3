#include "geometry/curves/curve_trim.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_eval.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/knot_insert.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

int trim_psurface_v_knots(double* net, int ncols, int* nrows, int q, double* T, int rational,
                          double* weights, double b, int side)
{
    const int n = *nrows;
    const int m = n + q - 1;
    if (n < 1 || q < 1 || ncols < 1) return -1;
    const double tol = 1e-7 * (T[m - 1] - T[0]);
    const size_t row = static_cast<size_t>(ncols) * 3;
    std::vector<double> P(row * (n + q)), W(static_cast<size_t>(ncols) * (n + q), 1.0), K(m + q);
    std::memcpy(P.data(), net, sizeof(double) * row * n);
    if (rational) std::memcpy(W.data(), weights, sizeof(double) * ncols * n);
    std::memcpy(K.data(), T, sizeof(double) * m);
    int c = 0, j = 0;
    double b0 = b, d = 0.0;
    for (int r = q; r <= n - 2 && K[r] < b + tol; ++r) {
        if (std::fabs(K[r] - b) < tol) {
            b0 = b;
            d = b - K[r];
            b = K[r];
            for (int k = r; k < m && K[k] < b + tol; ++k) ++j;
            break;
        }
        ++c;
    }
    int N = n;
    if (q - j > 0)
        if (insert_psurface_knot_v(P.data(), ncols, &N, q, K.data(), rational, W.data(), b,
                                   q - j) != 0)
            return -1;
    int rows, knots, first_row, first_knot;
    if (side == 1) {
        rows = c + q + 1;
        knots = c + 2 * q;
        first_row = 0;
        first_knot = 0;
    } else {
        rows = N - c - q;
        knots = N - c - 1;
        first_row = N - rows;
        first_knot = q + c;
    }
    if (rows < 1 || rows > n || knots > m || first_knot + knots > N + q - 1) return -1;
    std::memcpy(net, P.data() + row * first_row, sizeof(double) * row * rows);
    if (rational)
        std::memcpy(weights, W.data() + static_cast<size_t>(ncols) * first_row,
                    sizeof(double) * ncols * rows);
    std::memcpy(T, K.data() + first_knot, sizeof(double) * knots);
    if (j > 0) {
        // The cut sat on an existing knot: move the new end row to first order
        // along its tangent by the small offset and give it the asked value.
        if (side == 1) {
            const double den = T[knots - 1] - T[knots - q - 1];
            if (den != 0.0 && rows >= 2) {
                double* last = net + row * (rows - 1);
                const double* prev = net + row * (rows - 2);
                for (size_t k = 0; k < row; ++k) last[k] += q * (last[k] - prev[k]) * d / den;
            }
            for (int k = knots - q; k < knots; ++k) T[k] = b0;
        } else {
            const double den = T[q] - T[0];
            if (den != 0.0 && rows >= 2) {
                double* first = net;
                const double* second = net + row;
                for (size_t k = 0; k < row; ++k) first[k] += q * (second[k] - first[k]) * d / den;
            }
            for (int k = 0; k < q; ++k) T[k] = b0;
        }
    }
    *nrows = rows;
    return 0;
}

int trim_psurface_u_knots(double* net, int* ncols, int nrows, int p, double* uknots, int rational,
                          double* weights, double u, int side)
{
    // Columns of the net are cut as the rows of its transpose.
    const int nc = *ncols;
    std::vector<double> tr(static_cast<size_t>(nc) * nrows * 3),
        tw(static_cast<size_t>(nc) * nrows, 1.0);
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < nc; ++c) {
            for (int k = 0; k < 3; ++k)
                tr[(static_cast<size_t>(c) * nrows + r) * 3 + k] =
                    net[(static_cast<size_t>(r) * nc + c) * 3 + k];
            if (rational)
                tw[static_cast<size_t>(c) * nrows + r] = weights[static_cast<size_t>(r) * nc + c];
        }
    int cols = nc;
    if (trim_psurface_v_knots(tr.data(), nrows, &cols, p, uknots, rational, tw.data(), u, side) !=
        0)
        return -1;
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < cols; ++c) {
            for (int k = 0; k < 3; ++k)
                net[(static_cast<size_t>(r) * cols + c) * 3 + k] =
                    tr[(static_cast<size_t>(c) * nrows + r) * 3 + k];
            if (rational)
                weights[static_cast<size_t>(r) * cols + c] = tw[static_cast<size_t>(c) * nrows + r];
        }
    *ncols = cols;
    return 0;
}

namespace {

int short_extent(double s, double e)
{
    print_error_message("Error in trim - parametric extent too small\n");
    print_error_message("Extent from %f to %f\n", s, e);
    return -1;
}

// The smallest piece a cut near the far end may leave: the piece is
// estimated from the end leg's length; the test is kept free of a division
// so that a leg of zero length (repeated end poles) reads as too small.
bool piece_long_enough(double kept, double span, double chord)
{
    const double g = units_factor;
    const double scale = g > 0.0 ? chord * g : chord;
    return kept * scale > 0.001 * span;
}

// A trimmed pcurve of kind s or z gets knots of its own and becomes kind n.
int give_knots(GCO_Pcurve* pc)
{
    if (pc->kind == 'n') return 0;
    const int n = pc->npoints, p = pc->degree;
    if (!pc->knots) {
        pc->knots = static_cast<double*>(std::malloc(sizeof(double) * (n + p - 1)));
        if (!pc->knots) return -1;
        make_uniform_knots(p, n + p - 1, pc->knots);
    }
    pc->kind = 'n';
    return 0;
}

// How an end moves to its trim value v away from the end knot k: 0 not at
// all, 1 by a cut (knot insertion), 2 by sliding the end knots when v lies
// within rounding of k and well inside the end span of length span.
int end_mode(double v, double k, double span, int p, double eps)
{
    const double dv = std::fabs(v - k);
    if (dv > 0.1 * eps) return 1;
    if (dv > 1e-4 * eps && span > p * dv) return 2;
    return 0;
}

// The poles, weights and knots of a trim in progress.
struct Trim_Work {
    std::vector<double> P, W, K;
    int n, p, rational;
    double eps;
    double leg(int a, int b) const
    {
        double l = 0.0;
        for (int c = 0; c < 3; ++c)
            l += (P[3 * b + c] - P[3 * a + c]) * (P[3 * b + c] - P[3 * a + c]);
        return std::sqrt(l);
    }
};

int cut_failed()
{
    print_error_message("Error in curve definition - trim value outside curve range\n");
    return -1;
}

// Moves the start to s (mode 2: slides the first pole and knots; mode 1: cuts
// off the part before s, refusing a piece too short to keep).
int trim_start(Trim_Work& w, int mode, double s, double e)
{
    const int p = w.p;
    if (mode == 2) {
        const double f = (s - w.K[0]) * p / (w.K[p] - w.K[0]);
        for (int c = 0; c < 3; ++c) w.P[c] += f * (w.P[3 + c] - w.P[c]);
        const double shift = s - w.K[0];
        for (int i = 0; i < p; ++i) w.K[i] += shift;
        return 0;
    }
    if (mode != 1) return 0;
    const int n = w.n;
    const double kl = w.K[n + p - 2];
    if (s > kl - w.eps) {
        if (s >= kl) return short_extent(s, e);
        if (!piece_long_enough(kl - s, kl - w.K[n - 2], w.leg(n - 2, n - 1)))
            return short_extent(s, e);
    }
    if (insert_knot_curve(w.P.data(), &w.n, p, w.K.data(), w.rational, w.W.data(), 3, s, 2) != 0)
        return cut_failed();
    return 0;
}

// Moves the end to e, as trim_start does the start; first_leg is the length
// of the first leg before any cut.
int trim_end(Trim_Work& w, int mode, double s, double e, double first_leg)
{
    const int p = w.p, n = w.n;
    // A start cut that left fewer than two poles leaves no last leg to move or cut.
    if (mode != 0 && n < 2) return short_extent(s, e);
    if (mode == 2) {
        const double kl = w.K[n + p - 2];
        const double diff = e - kl;
        const double g = p * diff / (kl - w.K[n - 2]);
        for (int i = n - 1; i <= n + p - 2; ++i) w.K[i] += diff;
        for (int c = 0; c < 3; ++c)
            w.P[3 * (n - 1) + c] += g * (w.P[3 * (n - 1) + c] - w.P[3 * (n - 2) + c]);
        return 0;
    }
    if (mode != 1) return 0;
    const double k0 = w.K[0];
    if (e < k0 + w.eps) {
        if (e <= k0) return short_extent(s, e);
        if (!piece_long_enough(e - k0, w.K[p] - k0, first_leg)) return short_extent(s, e);
    }
    if (insert_knot_curve(w.P.data(), &w.n, p, w.K.data(), w.rational, w.W.data(), 3, e, 1) != 0)
        return cut_failed();
    return 0;
}

} // namespace

int trim_pcurve_extent(GCO_Pcurve** holder)
{
    if (!holder || !*holder) return -1;
    GCO_Pcurve* pc = *holder;
    if (pc->trim == 0) return 0;
    const int n = pc->npoints, p = pc->degree;
    if (n < 2 || p < 1 || !pc->points) return -1;
    if (give_knots(pc) != 0) return -1;
    const double* T0 = pc->knots;
    const double eps = 1e-6 * (T0[n + p - 2] - T0[0]);
    const double s = pc->extents[0], e = pc->extents[1];
    const int smode = end_mode(s, T0[0], T0[p] - T0[0], p, eps);
    const int emode = end_mode(e, T0[n + p - 2], T0[n + p - 2] - T0[n - 2], p, eps);
    if (smode == 0 && emode == 0) return 0;
    free_pcurve_eval_data(&pc->eval_cache);
    Trim_Work w{std::vector<double>(3 * n),
                std::vector<double>(n),
                std::vector<double>(T0, T0 + n + p - 1),
                n,
                p,
                pc->rational > 0 ? 1 : 0,
                eps};
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) w.P[3 * i + c] = pc->points[4 * i + c];
        w.W[i] = pc->points[4 * i + 3];
    }
    const double first_leg = w.leg(0, 1);
    if (trim_start(w, smode, s, e) != 0 || trim_end(w, emode, s, e, first_leg) != 0) return -1;
    for (int i = 0; i < w.n; ++i) {
        for (int c = 0; c < 3; ++c) pc->points[4 * i + c] = w.P[3 * i + c];
        pc->points[4 * i + 3] = w.W[i];
    }
    std::memcpy(pc->knots, w.K.data(), sizeof(double) * (w.n + p - 1));
    pc->npoints = static_cast<int16_t>(w.n);
    pc->extents[0] = w.K[0];
    pc->extents[1] = w.K[w.n - 1];
    pc->trim = 0;
    return 0;
}

// Replaces the first section of a string by its part between the
// normalised parameters start and end (in that direction).
static int trim_string_section(GCO_String* s, double start, double end)
{
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npts < 2) return -1;
    GCO_String_Section& sec = s->sections[0];
    const int np = sec.npts;
    const double par[2] = {start, end};
    double ends[6];
    if (eval_string_pts(s, 2, par, 1, ends) != 0) return -1;
    // An end beyond the string lies on its end segment's line, which it replaces: the old end
    // point would stay behind as a needless corner (a point beside the new end when the
    // stretch is tiny).
    const double a = start * (np - 1), b = end * (np - 1);
    const double low = std::max(std::min(a, b), 0.0), high = std::min(std::max(a, b), np - 1.0);
    std::vector<double> out(ends, ends + 3);
    if (a <= b) {
        for (int i = 0; i < np; ++i)
            if (i > low && i < high)
                out.insert(out.end(), sec.points + 3 * i, sec.points + 3 * i + 3);
    } else {
        for (int i = np - 1; i >= 0; --i)
            if (i > low && i < high)
                out.insert(out.end(), sec.points + 3 * i, sec.points + 3 * i + 3);
    }
    out.insert(out.end(), ends + 3, ends + 6);
    const size_t count = out.size() / 3;
    if (count > 32767) return -1;
    double* pts = static_cast<double*>(std::malloc(sizeof(double) * out.size()));
    if (!pts) return -1;
    std::memcpy(pts, out.data(), sizeof(double) * out.size());
    gco_free(sec.points);
    sec.points = pts;
    sec.npts = static_cast<int16_t>(count);
    return 0;
}

int trim_curve_entity(GCO_Data* slots, int id, double start, double end)
{
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) return -1;
    switch (slots[id].header->entity_type) {
    case GCO_CONIC: {
        GCO_Conic* c = static_cast<GCO_Conic*>(slots[id].entity);
        c->start_angle = start;
        c->end_angle = end;
        return 0;
    }
    case GCO_STRING:
        return trim_string_section(static_cast<GCO_String*>(slots[id].entity), start, end) == 0
                   ? 0
                   : -1;
    case GCO_PCURVE: {
        GCO_Pcurve** pc = reinterpret_cast<GCO_Pcurve**>(&slots[id].entity);
        (*pc)->extents[0] = start;
        (*pc)->extents[1] = end;
        (*pc)->trim = 1;
        return trim_pcurve_extent(pc);
    }
    default: return -1;
    }
}

int pcurve_area_integral(GCO_Pcurve* pc, int mode, double* area)
{
    if (!pc || !pc->knots || pc->npoints < 1) return -1;
    const int n = pc->npoints, p = pc->degree;
    int k = 3 * n + 2;
    if (k > 500) k = 500;
    double lo, hi;
    if (pc->trim) {
        lo = pc->extents[0];
        hi = pc->extents[1];
    } else {
        lo = pc->knots[0];
        hi = pc->knots[n + p - 2];
    }
    std::vector<double> par(k), pts(3 * k);
    for (int i = 0; i < k; ++i) par[i] = lo + (hi - lo) * i / (k - 1);
    par[k - 1] = hi;
    if (eval_pcurve_n_pts(pc, k, par.data(), 0, pts.data()) != 0) return -1;
    double sum = 0.0;
    for (int i = 1; i < k; ++i) {
        const double x0 = pts[3 * (i - 1)], y0 = pts[3 * (i - 1) + 1];
        const double x1 = pts[3 * i], y1 = pts[3 * i + 1];
        if (mode == 2)
            sum += (y1 - y0) * (x0 + x1);
        else
            sum += (x1 - x0) * (y0 + y1);
    }
    *area = sum;
    return 0;
}
