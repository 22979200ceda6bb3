/*
 * Splits a clamped B-spline into Bezier pieces by raising its inner knots to full multiplicity,
 * then copies the spans as they are or, for a rational curve, fits polynomial pieces to them. The
 * record version unpacks poles, weights and knots, calls the array version, and moves the result
 * by the curve's origin. Work is done in vectors, and the malloc'ed outputs are handed over only
 * once both exist.
 */
#include "geometry/curves/bezier_pieces.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/curves/rational_approx.h"
#include "geometry/splines/knot_groups.h"
#include "geometry/splines/knot_insert.h"
#include "geometry/splines/pcurve_bezier.h"

namespace {

constexpr double kPieceTolerance = 1e-5;
constexpr int kPointDim = 3;

// The rational pieces fitted in order, the running degree carried on; all
// made again at the final degree when a later piece needed more than the
// first. out: m (d + 1) points.
bool approximate_pieces(const std::vector<double>& P, const std::vector<double>& W, int m, int p,
                        double tol, int start_degree, std::vector<double>* out, int* degree)
{
    const int maxd = kRationalApproxMaxDegree;
    // Each fit gets a slot sized for the largest degree, because the final degree is not known
    // until the last piece has been fitted.
    const size_t stride = kPointDim * static_cast<size_t>(maxd + 1);
    std::vector<double> fits(stride * static_cast<size_t>(m));
    int running = start_degree, first = 0;
    for (int l = 0; l < m; ++l) {
        // Neighbouring spans share their joint pole, so span l starts at pole l * p, not l * (p +
        // 1).
        const size_t at = static_cast<size_t>(l) * p;
        if (approximate_rational_bezier(&P[kPointDim * at], &W[at], p, tol, maxd, kPointDim,
                                        &running, &fits[stride * l]) != 0)
            return false;
        if (l == 0) first = running;
    }
    // Pieces fitted before the degree rose have fewer points than the final layout expects, hence
    // the second pass over them all.
    if (running > first)
        for (int l = 0; l < m; ++l) {
            const size_t at = static_cast<size_t>(l) * p;
            if (approximate_rational_bezier_at_degree(&P[kPointDim * at], &W[at], p, kPointDim,
                                                      running, &fits[stride * l]) != 0)
                return false;
        }
    const size_t piece = kPointDim * static_cast<size_t>(running + 1);
    out->resize(piece * m);
    // The copy closes the gaps between slots: at running degree 4 a piece takes 15 doubles.
    for (int l = 0; l < m; ++l)
        std::memcpy(&(*out)[piece * l], &fits[stride * l], sizeof(double) * piece);
    *degree = running;
    return true;
}

double* malloc_copy(const std::vector<double>& v)
{
    // At least one double is requested, so that an empty vector cannot yield a null that the
    // caller would take for a lack of memory.
    double* out = static_cast<double*>(std::malloc(sizeof(double) * (v.empty() ? 1 : v.size())));
    if (out && !v.empty()) std::memcpy(out, v.data(), sizeof(double) * v.size());
    return out;
}

} // namespace

int bspline_to_bezier_pieces(const double* points, int n, int p, const double* knots, int rational,
                             const double* weights, double tol, double** pieces, double** breaks,
                             int* count, int* degree)
{
    *pieces = *breaks = nullptr;
    *count = *degree = 0;
    if (!points || !knots || p < 1 || n < p + 1 || (rational && !weights)) return -1;
    // Phase 1: the degrees; a rational curve's pieces start above its own.
    const int start_degree = rational ? (p >= 3 ? p + 1 : 3) : p;
    if (rational && start_degree > kRationalApproxMaxDegree) return -1;
    // Phase 2: breaks and exact Bezier spans.
    Knot_Groups g;
    std::vector<double> P, W;
    if (!group_knots(knots, n, p, &g)) return -1;
    if (!insert_to_full_multiplicity(points, weights, n, p, rational, &g, &P, &W)) return -1;
    const int m = static_cast<int>(g.breaks.size()) - 1;
    // Phase 3: the pieces, exact or approximated.
    std::vector<double> out;
    int d = p;
    if (!rational) {
        const size_t piece = kPointDim * static_cast<size_t>(p + 1);
        out.resize(piece * m);
        // At degree 3 the pieces start at poles 0, 3 and 6 and take four points each, so every
        // joint point is written twice, once for each side.
        for (int l = 0; l < m; ++l)
            std::memcpy(&out[piece * l], &P[kPointDim * static_cast<size_t>(l) * p],
                        sizeof(double) * piece);
    } else if (!approximate_pieces(P, W, m, p, tol, start_degree, &out, &d)) {
        return -1;
    }
    // Phase 4: the caller's arrays.
    double* pc = malloc_copy(out);
    double* br = malloc_copy(g.breaks);
    // If one copy fails the other is released, and the outputs keep the null and 0 set at the top.
    if (!pc || !br) {
        std::free(pc);
        std::free(br);
        return -1;
    }
    *pieces = pc;
    *breaks = br;
    *count = m;
    *degree = d;
    return 0;
}

int pcurve_to_bezier_pieces(const GCO_Pcurve* pc, double** pieces, double** breaks, int* count,
                            int* degree)
{
    *pieces = *breaks = nullptr;
    *count = *degree = 0;
    if (!pc || !pc->points || pc->degree < 1 || pc->npoints < pc->degree + 1) return -1;
    const int n = pc->npoints, p = pc->degree;
    std::vector<double> P(kPointDim * static_cast<size_t>(n)), W(static_cast<size_t>(n)),
        K(static_cast<size_t>(n + p - 1));
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < kPointDim; ++c) P[kPointDim * i + c] = pc->points[4 * i + c];
        W[i] = pc->points[4 * i + 3];
    }
    for (int i = 0; i < n + p - 1; ++i) K[i] = pcurve_knot(pc, i);
    // The weights are passed in either case; the flag decides whether they are used.
    if (bspline_to_bezier_pieces(P.data(), n, p, K.data(), pc->rational > 0 ? 1 : 0, W.data(),
                                 kPieceTolerance, pieces, breaks, count, degree) != 0)
        return -1;
    // The conversion runs on coordinates relative to the origin. The resulting pieces are
    // polynomial, so moving each control point moves the curve by the same amount.
    const double o[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    const int total = *count * (*degree + 1);
    for (int i = 0; i < total; ++i)
        for (int c = 0; c < kPointDim; ++c) (*pieces)[kPointDim * i + c] += o[c];
    return 0;
}
