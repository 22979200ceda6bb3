/*
 * Builds the psurface ruled between the two generators of a ruled surface by turning each
 * generator into a pcurve and handing the pair to the builder. The generator's curve type picks
 * the conversion, and arcs and ellipses become a single rational cubic segment where their sweep
 * allows it. The pcurves made on the way are temporary and are released on success and failure
 * alike. A separate routine splits the spans of a rational pcurve that has a negative weight, and
 * swaps in the new arrays only once they are complete.
 */
#include "geometry/surfaces/conversion/ruled_surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/generator_curves.h"
#include "geometry/curves/record_conversions.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/knot_insert.h"
#include "runtime/messages.h"

namespace {

// Sweeps above this go to the exact conversion of several spans.
constexpr double kOneSegmentSweep = 3.14;

} // namespace

int conic_to_cubic_pcurve(const GCO_Conic* conic, GCO_Pcurve** out)
{
    if (!conic || !out) return -1;
    *out = nullptr;
    const double s = conic->start_angle, e = conic->end_angle;
    const bool round = conic->type == 'a' || conic->type == 'e';
    // The middle weight cos(sweep / 2) falls to 0 as the sweep nears pi and the end tangents turn
    // parallel, so the single segment stops just short of that.
    if (!round || e - s > kOneSegmentSweep) return conic_to_pcurve_exact(conic, out);
    // For each of the two parameters D holds the point and then the first derivative, so the arc's
    // end starts at D[6] and its derivative at D[9].
    double D[12];
    const double params[2] = {s, e};
    if (eval_conic_pts_derivs(conic, 2, params, 0, D) != 0) return -1;
    Vec3 O, x, y, z;
    mat3_apply_axes(conic->vertex, conic->orient, &O, &x, &y, &z);
    // The rational quadratic of the arc has its middle point where the end
    // tangents meet, tan(sweep / 2) derivatives from each end, weight
    // cos(sweep / 2); raised to degree 3 its inner points lie k derivatives
    // from the ends with weight (1 + 2 w) / 3.
    const double half = 0.5 * (e - s), w = std::cos(half);
    // A quarter turn has half = 0.7854 and w = 0.7071, which gives k = 1.4142 / 2.4142 = 0.5858
    // and wi = 0.8047.
    const double k = 2.0 * w * std::tan(half) / (1.0 + 2.0 * w), wi = (1.0 + 2.0 * w) / 3.0;
    const double o[3] = {O.x, O.y, O.z};
    double pts[16];
    for (int q = 0; q < 3; ++q) {
        // Poles are stored relative to O, which goes to create_pcurve as the origin, and their
        // coordinates are not multiplied by the weights.
        pts[q] = D[q] - o[q];
        pts[4 + q] = D[q] + k * D[3 + q] - o[q];
        pts[8 + q] = D[6 + q] - k * D[9 + q] - o[q];
        pts[12 + q] = D[6 + q] - o[q];
    }
    pts[3] = pts[15] = 1.0;
    pts[7] = pts[11] = wi;
    const double knots[6] = {s, s, s, e, e, e}, extents[2] = {s, e};
    *out = create_pcurve(GCO_PCURVE_NURBS, 3, 4, pts, knots, o, 0, extents, 0, 1, 0, 0, 0);
    return *out ? 0 : -1;
}

int rsurface_generator_to_pcurve(const GCO_Generator* g, GCO_Pcurve** out)
{
    if (!g || !g->curve || !out) return -1;
    *out = nullptr;
    switch (g->curve_type) {
    case GCO_CONIC: return conic_to_cubic_pcurve(static_cast<const GCO_Conic*>(g->curve), out);
    case GCO_STRING:
    case GCO_PCURVE: return generator_to_pcurve_direct(g, out);
    default: return -1;
    }
}

int rsurface_to_ruled_psurface(GCO_Rsurface* rs, GCO_Psurface** out)
{
    if (!rs || !rs->generators || !out) return -1;
    *out = nullptr;
    GCO_Pcurve *c1 = nullptr, *c2 = nullptr;
    if (rsurface_generator_to_pcurve(rs->generators[1], &c2) != 0 || !c2 ||
        rsurface_generator_to_pcurve(rs->generators[0], &c1) != 0 || !c1) {
        if (c1) free_pcurve(&c1);
        if (c2) free_pcurve(&c2);
        return -1;
    }
    // Turning the first curve round puts its old start at the same relative parameter as the
    // second curve's end.
    if (rs->jdir == RULED_START_TO_END) reverse_pcurve(&c1);
    const int rc = ruled_psurface_from_pcurves(&c1, &c2, out);
    // The builder gets both holders by address, so each is tested again before it is freed.
    if (c1) free_pcurve(&c1);
    if (c2) free_pcurve(&c2);
    if (rc == 0 && *out) return 0;
    print_error_message("Error in conversion of ruled surface to psurface %d\n", rc);
    return -1;
}

namespace {

bool has_negative_weight(const GCO_Pcurve* pc)
{
    for (int i = 0; i < pc->npoints; ++i)
        if (pc->points[4 * i + 3] < 0.0) return true;
    return false;
}

// The knots to insert: each span's middle, as often as the smaller
// multiplicity at its ends.
std::vector<double> span_middles(const GCO_Pcurve* pc, bool* ok)
{
    int h = 0;
    double* values = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(pc->knots, pc->npoints + pc->degree - 1, &h, &values, &mults);
    std::vector<double> out;
    *ok = h > 0;
    // Knots s, s, s, e, e, e are two distinct values of multiplicity 3, so the middle goes in
    // three times and a cubic of 4 poles grows to 7.
    for (int j = 0; j + 1 < h; ++j)
        for (int r = 0; r < std::min(mults[j], mults[j + 1]); ++r)
            out.push_back(0.5 * (values[j] + values[j + 1]));
    std::free(values);
    std::free(mults);
    return out;
}

} // namespace

int refine_negative_weight_pcurve(GCO_Pcurve* pc)
{
    if (!pc || !pc->rational || !pc->points || pc->npoints < 1 || !has_negative_weight(pc))
        return 0;
    if (!pc->knots) return -1;
    bool ok = false;
    const std::vector<double> inserts = span_middles(pc, &ok);
    if (!ok) return -1;
    const int n0 = pc->npoints, p = pc->degree, extra = static_cast<int>(inserts.size());
    // npoints is stored in 16 bits, so a count that would not fit is refused before anything is
    // built.
    if (n0 + extra > INT16_MAX) return -1;
    // insert_knot grows the arrays in place, so they have room for the final count from the start.
    std::vector<double> P(3 * (n0 + extra)), W(n0 + extra), K(n0 + p - 1 + extra);
    for (int i = 0; i < n0; ++i) {
        for (int q = 0; q < 3; ++q) P[3 * i + q] = pc->points[4 * i + q];
        W[i] = pc->points[4 * i + 3];
    }
    std::copy(pc->knots, pc->knots + n0 + p - 1, K.begin());
    int n = n0;
    for (double u : inserts)
        if (insert_knot(P.data(), &n, p, K.data(), 1, W.data(), 3, u, 1) != 0) return -1;
    double* points = static_cast<double*>(std::malloc(sizeof(double) * 4 * n));
    double* knots = static_cast<double*>(std::malloc(sizeof(double) * (n + p - 1)));
    if (!points || !knots) {
        std::free(points);
        std::free(knots);
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        for (int q = 0; q < 3; ++q) points[4 * i + q] = P[3 * i + q];
        points[4 * i + 3] = W[i];
    }
    std::copy(K.begin(), K.begin() + n + p - 1, knots);
    // The pcurve is untouched up to here, which is what keeps it whole on every earlier failure.
    std::free(pc->points);
    std::free(pc->knots);
    pc->points = points;
    pc->knots = knots;
    pc->npoints = static_cast<int16_t>(n);
    // The cached evaluation data belongs to the old poles and knots and must not outlive them.
    free_pcurve_eval_data(&pc->eval_cache);
    return 0;
}
